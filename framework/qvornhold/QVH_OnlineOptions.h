// The online options of the user: what player-created content is shown, the
// automatic-match preferences, who may send messages and invitations, the
// connection and download settings and the pings per second the service
// sets. One process-wide record, made by the session when it makes its
// screens and kept until logout; main thread only.
//
// Part of it travels to the service as the communication-options word
// (u32, 14 bits; a field counts as set when it is not 0):
//
//   bit  field
//   0    show player-created content (master switch of bits 1-3)
//   1    show my content
//   2    show friends' content
//   3    show everybody else's content
//   4    show clan content
//   5    messages from friends
//   6    messages from clan members
//   7    messages from acquaintances
//   8    messages from everyone
//   9    messages while playing
//   10   messages by e-mail
//   11   group invitations only from friends or clan members
//   12   clan invitations only from friends
//   13   server invitations only from friends
#pragma once

#include "QC_HybridArray.h"
#include "QC_Types.h"

class QVH_OnlineOptions
{
public:
	// Characters of the last server name, terminator excluded.
	static constexpr u32 SERVER_NAME_LENGTH = 64;
	// Bounds of the pings per second, as the "pingspersec" option has them.
	static constexpr u32 MIN_PINGS_PER_SECOND = 1;
	static constexpr u32 MAX_PINGS_PER_SECOND = 100;

	enum RankBalance : u8
	{
		RANK_BALANCE_ANY = 0,
		RANK_BALANCE_ONLY = 1,
		RANK_BALANCE_NOT = 2,
	};

	// Makes the record with every field at its default unless it exists;
	// returns it.
	static QVH_OnlineOptions* Create();
	static void Destroy();
	// Null before Create and after Destroy.
	static QVH_OnlineOptions* GetInstance();

	QVH_OnlineOptions() { ResetAll(); }

	// The default groups of the options screen's reset buttons.
	void ResetGeneralDefaults();
	void ResetMessagingDefaults();
	void ResetNetworkDefaults();
	// Every field at its default (pings per second and the last server name
	// included).
	void ResetAll();

	u32 GetCommunicationOptions() const;
	void SetCommunicationOptions(u32 aWord);
	// aValue clamped to 1..100.
	void SetPingsPerSecond(s32 aValue);

	// 64-bit map hashes the automatic match avoids.
	QC_HybridArray<u64, 64> myDislikedMaps;
	bool myShowContentFlag;
	bool myShowMyContentFlag;
	bool myShowFriendsContentFlag;
	bool myShowOthersContentFlag;
	bool myShowClanContentFlag;
	bool myAnyGameModeFlag;
	bool myDominationFlag;
	bool myAssaultFlag;
	bool myTugOfWarFlag;
	u8 myRankBalance;
	// 0..1: low values weigh friends, high ones the number of players.
	f32 myPreferenceSlider;
	bool myNetworkFlag;
	// Index + 1 of the download and connection choices.
	u32 myDownloadSetting;
	u32 myConnectionSetting;
	char16_t myLastServerName[SERVER_NAME_LENGTH + 1];
	u32 myMessagesFromFriends;
	u32 myMessagesFromClanMembers;
	u32 myMessagesFromAcquaintances;
	u32 myMessagesFromEveryone;
	u32 myMessagesWhilePlaying;
	u32 myMessagesByEmail;
	u32 myGroupInvitesFromFriendsOnly;
	u32 myClanInvitesFromFriendsOnly;
	u32 myServerInvitesFromFriendsOnly;
	u32 myPingsPerSecond;

private:
	static QVH_OnlineOptions* ourInstance;
};
