// One player's record in the shared player table: who the player is (kind,
// online identity, participant), its team, name, role, spectator state and
// administrator right, and the list of values (unlocked unit types) that the
// player-list events change.
//
// Records live in a PLCO_PlayerInfoTable and are not copied as a whole:
// CopyFrom copies what a record shares with another (not its list). A new
// record is a spectator without team, with empty names and an empty list.
// Main thread only, like the table that holds it.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class PLCO_PlayerInfo
{
public:
	// A player-created-content entry (the player's own and its clan's).
	struct ContentEntry
	{
		u32 myId = 0;
		u32 mySequence = 0;
		u8 myType = 0;
		std::string myLocation;
	};

	static constexpr u32 ourMaxNameLength = 24;

	PLCO_PlayerInfo();
	PLCO_PlayerInfo(const PLCO_PlayerInfo&) = delete;
	PLCO_PlayerInfo& operator=(const PLCO_PlayerInfo&) = delete;

	// Fills the record for a player taking the slot; the name is cut to 24
	// characters. The other fields keep their values.
	void Set(u8 aReadyFlag, s32 aTeam, const char16_t* aName, const char* aText, s32 aPlayerType, u32 aRoleId,
		s32 aVoiceKey, bool anAdminFlag);
	// Cuts the name to 24 characters; null gives an empty name.
	void SetName(const char16_t* aName);
	// Copies the identity values, team, name, flags, role and the values after
	// it from aSource; the list, the content entries and the texts stay.
	void CopyFrom(const PLCO_PlayerInfo& aSource);
	// Frees the list and both texts and clears the content entries.
	void Release();
	// Takes every element equal to aValue out of the player list; each is
	// replaced by the last element (the order is not kept).
	void RemoveFromPlayerList(u32 aValue);

	u8 myReadyFlag;                 // the slot is in use
	u8 myInGameFlag;
	s32 myPlayerType;               // identity 1, given at set-up: 0 human, 1 computer player, 2 script
	s32 myProfileId;                // identity 2: online profile id
	s32 myRankIndex;                // identity 3
	s32 myParticipantId;            // identity 4: compared by the game information's winner pick
	u8 myIdentityFlag;
	ContentEntry myOwnContent;
	ContentEntry myClanContent;
	s32 myStateValue;
	s32 myTeam;                     // 0 = none
	char16_t myName[ourMaxNameLength + 1];
	std::string myText;             // given at set-up (a computer player's configuration file)
	s32 myEntryValues[3];           // 0 at construction
	f32 myEntryFloat;               // 0 at construction
	s32 myEntryFloatValue;          // 0 at construction
	s32 myEntryValue;               // 0 at construction
	std::vector<u32> myPlayerList;  // changed by the player-list events
	u8 mySpectatorFlag;             // true at construction
	u32 myRoleId;                   // name hash of the role; 0 = none
	s32 myVoiceKey;                 // -1 at construction
	s32 mySpectatorMode;            // 0 sees nothing, 1 the own team, 2 all teams
	s32 myTeamChangesLeft;          // -1 at construction
	u8 myAdminFlag;                 // set by the game for the right administrator password
};
