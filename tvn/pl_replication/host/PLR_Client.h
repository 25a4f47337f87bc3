// The host's object for one connected remote player: the outgoing message to
// that client (everything its PLR_Player writes goes there and leaves with
// Send), the reader of its commands (Parse, ids 232 to 320 of
// PLR_MessageTable) and the owner of its PLR_Player.
//
// Every command is read whole first, then checked as a host must before the
// game sees it: the unit ids (below 512, present, and owned by the sender
// where the order moves, attacks or changes a unit), the lists (kept entries
// only, at most 255), player indexes (16 to 254 name no record and are
// refused), PlayerInfo only for the client's own slot. A command that fails
// a check is ignored; one whose game call fails (or an unknown command, or a
// command cut short) fails the parse, and the connection factory then drops
// this client, never the host.
//
// The frame gate opens at most 3.33 times a second (every 0.3 s): unit
// frames are written only while it is open.
//
// Created by the host connection factory after the handshake (it owns the
// connection from then on), deleted by it. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QN_WriteMessage.h"

#include <string>

class PLG_Game;
class PLR_Player;
class PLR_WireMessage;
class PLCO_IPlayer;
class PLCO_PlayerInfoTable;
class QN_Connection;
class QN_ReadMessage;
class TVNR_ClientFactory;

class PLR_Client
{
public:
	static constexpr u32 ourMessageSize = 1364;
	static constexpr f64 ourFrameRate = 3.3333333;
	static constexpr u32 ourMotdSegmentChars = 512;

	// Takes ownership of aConnection (closed and deleted with the client).
	// aFactory may be null (tests); then there is no player table.
	PLR_Client(const char16_t* aName, u8 aSlot, u32 aSerial, QN_Connection* aConnection, s32 aVoiceKey, TVNR_ClientFactory* aFactory);
	~PLR_Client();
	PLR_Client(const PLR_Client&) = delete;
	PLR_Client& operator=(const PLR_Client&) = delete;

	// Reads once from the connection and parses what came: false for a
	// broken connection or a failed parse.
	[[nodiscard]] bool Receive(PLG_Game* aGame);
	// The command loop over one received message; false ends the client.
	[[nodiscard]] bool Parse(PLG_Game* aGame, QN_ReadMessage& aMessage);
	// Flushes the outgoing message (the scores whose deadline passed first)
	// and moves the frame gate; false when the send failed.
	[[nodiscard]] bool Send(PLG_Game* aGame);
	// Creates the player object and adds it to the game; false when there
	// is one already or the game refuses it. Without a game: true, nothing
	// made.
	[[nodiscard]] bool CreatePlayer(PLG_Game* aGame);
	// Message 181 and the message of the day as 183 segments.
	[[nodiscard]] bool SendGameStart(PLG_Game* aGame);
	// Hands the player object to the factory, which deletes it once the
	// game's player container no longer holds it (one owner at a time);
	// without a factory it is deleted at once.
	void ReleasePlayer();

	PLCO_IPlayer* GetPlayer() const;
	PLR_Player* GetRemotePlayer() const { return myPlayer; }
	QN_WriteMessage& GetMessage() { return myMessage; }
	bool IsFrameGateOpen() const { return myFrameGateFlag; }
	PLG_Game* GetGame() const { return myGame; }
	const char* GetAddress() const;
	u8 GetSlot() const { return mySlot; }
	u32 GetSerial() const { return mySerial; }
	s32 GetVoiceKey() const { return myVoiceKey; }
	u32 GetOutstandingGameStarts() const { return myOutstandingGameStarts; }
	const std::u16string& GetName() const { return myName; }

	// Set when the client reported it finished loading while no game
	// existed; the factory delivers it once there is one.
	bool myFinishedLoadingFlag = false;

private:
	// One command after its fields were read; false fails the parse.
	bool PrivDispatch(PLG_Game& aGame, const PLR_WireMessage& aCommand);
	bool PrivPlayerInfo(const PLR_WireMessage& aCommand);
	bool PrivFinishedLoading(PLG_Game* aGame);
	PLCO_PlayerInfoTable* PrivPlayerTable() const;

	QN_WriteMessage myMessage;
	PLR_Player* myPlayer = nullptr;
	QN_Connection* myConnection;
	TVNR_ClientFactory* myFactory;
	PLG_Game* myGame = nullptr;
	std::u16string myName;
	f64 myNextFrameTime = 0.0;
	u32 mySerial;
	u32 myOutstandingGameStarts = 0;
	s32 myVoiceKey;
	u8 mySlot;
	bool myFrameGateFlag = false;
};
