// The remote administration console: one plain-text TCP connection (a
// telnet-style terminal) on the host's admin port. It asks for the admin
// password, greets the administrator, then runs slash commands on the
// running match; any other line is shown to every player as the
// administrator's message. Bytes travel as typed (no framing); every line
// the host sends ends with CR LF, as 8-bit text or, after /toggleunicode, as
// UTF-16LE.
//
// Input is bounded: more than 512 characters without CR is discarded with
// "Stop spamming.". The password is compared in constant time, one guess per
// prompt: a wrong one closes the console without an answer, so a read that
// carries many guesses (or a command after a later right one) gets nowhere.
// The password is never logged.
//
// The host connection factory creates one per accepted connection and calls
// Receive every frame. Main thread only.
#pragma once

#include "QC_Types.h"
#include "TVNR_Handshake.h"

#include <string>
#include <vector>

class QN_Connection;
class PLR_AdminMatch;

class PLR_Admin
{
public:
	static constexpr u32 ourMaxLineChars = 512;
	static constexpr u32 ourMaxQueuedLines = 10;

	// Takes ownership of aConnection; sends "Enter password".
	PLR_Admin(QN_Connection* aConnection, const char16_t* anAdminPassword);
	~PLR_Admin();
	PLR_Admin(const PLR_Admin&) = delete;
	PLR_Admin& operator=(const PLR_Admin&) = delete;

	// One frame: reads what arrived and handles every finished line.
	// aMatch is null between matches. False: the console is finished.
	[[nodiscard]] bool Receive(PLR_AdminMatch* aMatch);
	// Handles text as if it had arrived (Receive's work after the read).
	void HandleInput(const u8* someBytes, u32 aCount, PLR_AdminMatch* aMatch);

	void SendLine(const char16_t* aText);
	void SendLine(const char* aText);
	// "Chat: name: text" (or "Chat: text" without a name); held back while
	// the administrator is typing a line.
	void ForwardChat(const char16_t* aText, const char16_t* aSenderName);
	void SendSettings(PLR_AdminMatch* aMatch);
	void NotifyMapStarted(PLR_AdminMatch* aMatch);

	bool IsLoggedIn() const { return myLoggedInFlag; }
	bool IsWide() const { return myWideFlag; }
	bool GetKeepFlag() const { return myKeepFlag; }
	const std::u16string& GetNickname() const { return myNickname; }

	// The build banner line sent after the login; set by start-up.
	static void SetBuildBanner(const char* aText);
	static void SetCommandLine(const char* aText);

private:
	// One pass over the input: true when a line was ended by CR (and
	// handled), false when no complete line is left.
	bool PrivProcessLine(PLR_AdminMatch* aMatch);
	void PrivCheckPassword(const std::u16string& aLine);
	void PrivExecute(const std::u16string& aLine, PLR_AdminMatch* aMatch);
	void PrivSendSlotLine(PLR_AdminMatch& aMatch, u32 aSlot);
	void PrivListPlayerSlots(PLR_AdminMatch& aMatch);
	void PrivSend(const std::u16string& aLine);

	QN_Connection* myConnection;
	char16_t myPassword[TVNR_Handshake::ourPasswordChars] = {};
	std::vector<std::u16string> myQueuedLines;
	// The bytes received and not yet handled, and the unfinished line they
	// read as.
	std::vector<u8> myRawInput;
	std::u16string myInput;
	std::u16string myNickname;
	bool myLoggedInFlag = false;
	bool myWideFlag = false;
	bool myKeepFlag = true;
};

// What the console needs of the running match; PLR_GameAdminMatch gives it
// over the game, tests give their own.
class PLR_AdminMatch
{
public:
	virtual ~PLR_AdminMatch() {}
	struct SlotInfo
	{
		std::u16string myName;
		std::u16string myRole; // empty: "undefined"
		s32 myScore = 0;
		s32 myTeam = 0;        // 1 or 2; 0 none
		bool mySpectatorFlag = false;
	};
	// False when the slot holds no present player.
	virtual bool GetSlot(u32 aSlot, SlotInfo& anInfoOut) = 0;
	virtual std::u16string GetTeamName(u32 aTeamIndex) = 0;
	virtual u32 GetNumMaps() = 0;
	virtual std::u16string GetMapName(u32 anIndex) = 0;
	// The map's file name, which the map vote takes.
	virtual std::string GetMapFile(u32 anIndex) = 0;
	// Carries out a vote at once as the server (types as the console's
	// commands give them); aText and the values are the vote's parameters.
	virtual bool ExecuteVote(s32 aType, u32 aValueUInt, s32 aValueInt, const std::string& aText) = 0;
	virtual void ShowSystemMessage(const char16_t* aText) = 0;
	virtual void NotifyRankedChange(bool aRankedFlag) = 0;
	virtual bool ExportMap() = 0;
	// The settings listing's lines; empty when the match has no player
	// table yet.
	virtual std::vector<std::string> GetSettingsLines() = 0;
};
