// One running vote of a multiplayer match: its type, its parameters, one
// ballot per player slot and the vote settings (duration, cooldown and the
// weights that decide it). The simulation's vote derives from it and
// implements counting and execution; the base answers "nothing cast, not
// passed".
//
// Vote types 0 to 12 may only be started by an administrator
// (IsAdminOnlyType); GetMessageKey gives the localised text key the clients
// show for a type.
//
// The settings are read from "myPlayState.myVoteSettings" of the game data's
// root node given to the constructor: with a root, a missing setting reads 0;
// without one (null) the defaults stay. Times are game seconds. Main thread
// only.
#pragma once

#include "QC_Types.h"
#include "TVNO_VoteParams.h"

class Ice;

class TVNO_Vote
{
public:
	enum : s32
	{
		NUM_BALLOTS = 16,
		NUM_VOTE_TYPES = 20,
		LAST_ADMIN_ONLY_TYPE = 12,
	};

	struct Ballot
	{
		u8 myVotedFlag = 0;
		u8 myYesFlag = 0;
	};

	TVNO_Vote(const TVNO_VoteParams& aParams, s32 aVoteType, s32 anInitiator, f32 aStartTime, const Ice* aGameDataRoot);
	TVNO_Vote(const TVNO_Vote&) = delete;
	TVNO_Vote& operator=(const TVNO_Vote&) = delete;

	/* 0 */ virtual ~TVNO_Vote();
	/* 1 */ virtual bool Execute() { return true; }
	/* 2 */ virtual s32 GetNumVotesCast() { return 0; }
	/* 3 */ virtual bool IsPassed() { return false; }
	/* 4 */ virtual bool HaveAllVoted() { return false; }
	/* 5 */ virtual bool CanVote(s32 /*aPlayerSlot*/) { return false; }

	// Records the slot's ballot; false, nothing changed, when that ballot is
	// already cast or the slot is not 0..15.
	bool CastBallot(s32 aPlayerSlot, bool aYesFlag);

	static bool IsAdminOnlyType(s32 aVoteType) { return aVoteType >= 0 && aVoteType <= LAST_ADMIN_ONLY_TYPE; }
	// The message key of a vote type ("myVoteMessages.…"); null for a type
	// outside 0..19. With aKickOnlyFlag the kick-and-ban type gives its
	// kick-only key.
	static const char* GetMessageKey(s32 aVoteType, bool aKickOnlyFlag);

	s32 myVoteType;
	TVNO_VoteParams myParams;
	s32 myInitiator;
	s32 myTeamRestriction;
	f32 myStartTime;
	f32 myDuration;
	f32 myPlayerCooldown;
	f32 myYesWeight;
	f32 myNoWeight;
	f32 myBlankWeight;
	f32 myKickTeamExtraWeight;
	Ballot myBallots[NUM_BALLOTS];

private:
	void PrivReadSettings(const Ice* aGameDataRoot);
};
