/*
 * Holds the state of one vote: the constructor sets default settings and then lets the game data
 * replace them, and CastBallot fills one ballot per slot. The message keys are a fixed table
 * indexed by vote type and need no vote object.
 */
#include "TVNO_Vote.h"

#include "Ice.h"

namespace
{
	// The position is the vote type, so entries must not be reordered. A key left out would shift
	// those after it and leave a null at the end without a compile error.
	const char* const locMessageKeys[TVNO_Vote::NUM_VOTE_TYPES] = {
		"myVoteMessages.myVoteNoSpectating",
		"myVoteMessages.myVoteAllowSpectating",
		"myVoteMessages.myVoteLockFreeSpec",
		"myVoteMessages.myVoteAllowFreeSpec",
		"myVoteMessages.myVoteLockTeamFromSpec",
		"myVoteMessages.myVoteUnlockTeamFromSpec",
		"myVoteMessages.myVoteSetMatchMode",
		"myVoteMessages.myVoteExitMatchMode",
		"myVoteMessages.myVoteLockTeams",
		"myVoteMessages.myVoteUnlockTeams",
		"myVoteMessages.myVoteKickBanFromServer",
		"myVoteMessages.myVotePause",
		"myVoteMessages.myVoteResume",
		"myVoteMessages.myVoteKickClientFromServer",
		"myVoteMessages.myVoteChangeMap",
		"myVoteMessages.myVoteLockChatFromSpec ", // the clients' key ends in a blank
		"myVoteMessages.myVoteUnlockChatFromSpec",
		"myVoteMessages.myVoteTimeLimit",
		"myVoteMessages.myVoteInvitePlayer",
		"myVoteMessages.myVoteServerGameOver",
	};

	// Must stay the index of the kick-and-ban entry in the table above.
	const s32 locKickBanType = 10;
}

TVNO_Vote::TVNO_Vote(const TVNO_VoteParams& aParams, s32 aVoteType, s32 anInitiator, f32 aStartTime,
	const Ice* aGameDataRoot)
	: myVoteType(aVoteType)
	, myParams(aParams)
	, myInitiator(anInitiator)
	, myTeamRestriction(0)
	, myStartTime(aStartTime)
	, myDuration(60.0f)
	, myPlayerCooldown(120.0f)
	, myYesWeight(1.0f)
	, myNoWeight(-1.0f)
	, myBlankWeight(-0.5f)
	, myKickTeamExtraWeight(0.5f)
{
	// Must run after the defaults are set, as it overwrites them.
	PrivReadSettings(aGameDataRoot);
}

TVNO_Vote::~TVNO_Vote() = default;

void TVNO_Vote::PrivReadSettings(const Ice* aGameDataRoot)
{
	if (!aGameDataRoot)
		return;
	const Ice* settings = Ice::GetMember(aGameDataRoot, "myPlayState.myVoteSettings", Ice::FAIL_SILENT);
	// Every setting is assigned once there is a root, so the defaults do not fill gaps: data with
	// only "myDuration" 30 gives a cooldown of 0, not 120.
	myDuration = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDuration", settings);
	myPlayerCooldown = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPlayerCooldown", settings);
	myYesWeight = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myYesWeight", settings);
	myNoWeight = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myNoWeight", settings);
	myBlankWeight = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myBlankWeight", settings);
	myKickTeamExtraWeight = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myKickTeamExtraWeight", settings);
}

bool TVNO_Vote::CastBallot(s32 aPlayerSlot, bool aYesFlag)
{
	if (aPlayerSlot < 0 || aPlayerSlot >= NUM_BALLOTS)
		return false;
	Ballot& ballot = myBallots[aPlayerSlot];
	// The first ballot stands. CanVote is not consulted here.
	if (ballot.myVotedFlag)
		return false;
	// Kept apart from the answer, so that a cast no differs from an empty slot.
	ballot.myVotedFlag = 1;
	ballot.myYesFlag = aYesFlag ? 1 : 0;
	return true;
}

const char* TVNO_Vote::GetMessageKey(s32 aVoteType, bool aKickOnlyFlag)
{
	if (aVoteType < 0 || aVoteType >= NUM_VOTE_TYPES)
		return nullptr;
	// The flag matters for type 10 alone; type 13 with it set still gives its table key.
	if (aVoteType == locKickBanType && aKickOnlyFlag)
		return "myVoteMessages.myVoteKickBanFromServer_KickOnly";
	return locMessageKeys[aVoteType];
}
