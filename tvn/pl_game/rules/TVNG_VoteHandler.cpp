/*
 * Runs the match's votes, one at a time, from the request to the effect. MakeVote creates the
 * vote, RegisterVote adds ballots, and Update finishes it once everyone has voted or the time is
 * up; FinishVote then counts, tells the players and executes a passed vote. TVNG_Vote knows who
 * may vote, how ballots weigh and what a vote changes, while the handler owns the running vote and
 * one cooldown for each slot plus one for the observer. Saves hold ages and remaining times
 * instead of clock values, and loaded cooldowns are tied to the slots' players by the first Update
 * or MakeVote.
 */
#include "TVNG_VoteHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLG_MatchContext.h"
#include "PLG_PlayerContainer.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNG_GameMode.h"
#include "TVNO_GameSetup.h"

#include <cmath>
#include <cstring>

namespace
{
	constexpr s32 locComputerPlayerType = 1;
	// The game over reason of a match ended without a winner.
	constexpr s32 locNoWinnerReason = 1;
	constexpr f32 locServerGameOverDuration = 20.0f;
	constexpr u32 locVoteSlots = PLG_PlayerContainer::NUM_SLOTS;

	// Null for a slot out of range, so a slot taken from vote parameters can be passed in
	// unchecked: 0xFFFFFFFF turns into -1 and finds no one. The observer is not among the slots
	// and comes from the player table.
	const PLCO_PlayerInfo* locRecord(PLG_MatchContext& aGame, s32 aSlot)
	{
		PLCO_PlayerInfoTable* table = aGame.GetPlayers().GetPlayerTable();
		if (aSlot == TVNG_Vote::OBSERVER_SLOT)
			return table ? table->GetPlayer(PLCO_PlayerInfoTable::ourObserverIndex) : nullptr;
		return aSlot >= 0 && u32(aSlot) < locVoteSlots ? aGame.GetPlayers().GetRecord(u32(aSlot)) : nullptr;
	}

	// A slot 0..15 holding a player, or the observer record.
	bool locIsPresent(PLG_MatchContext& aGame, s32 aSlot)
	{
		if (aSlot == TVNG_Vote::OBSERVER_SLOT)
			return locRecord(aGame, aSlot) != nullptr;
		// Tests both the player and the record, because callers use the record without a null test
		// after this has said yes.
		return aSlot >= 0 && aGame.GetPlayers().IsPresent(u32(aSlot)) && locRecord(aGame, aSlot);
	}

	// The game data that holds the vote settings; null (the defaults) when
	// it has none.
	const Ice* locVoteData()
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const Ice* root = directory ? directory->GetDataRoot() : nullptr;
		// Returns the root, not the member found. The lookup is silent, as game data without vote
		// settings is a normal case.
		return root && Ice::GetMember(root, "myPlayState.myVoteSettings", Ice::FAIL_SILENT) ? root : nullptr;
	}

	f32 locVoteNow()
	{
		return QI_Time::ourCurrentTime;
	}

	// Both names are written into saves and compared on loading, so a changed name no longer
	// matches older saves.
	const char* const locVoteMember = "TVNG_VoteHandler::myVote";
	const char* const locCooldownMember = "TVNG_VoteHandler::myCooldowns";
	constexpr u32 locHandlerId = 1;
	// One cooldown for each slot and a last one for the observer, at index locVoteSlots.
	constexpr u32 locNumCooldowns = locVoteSlots + 1;
	// No saved time or weight of a vote lies beyond a day of game time.
	constexpr f32 locMaxSavedValue = 86400.0f;

	// Refuses NaN and infinity. Negative values pass, since a weight may be negative; an age or a
	// remaining time gets its own sign test from the caller.
	bool locIsSavedTime(f32 aValue)
	{
		return std::isfinite(aValue) && std::fabs(aValue) <= locMaxSavedValue;
	}
}

// aHost may be null; Execute tests it before each use. The settings come from the game data and
// may be overwritten afterwards by MakeVote or a load.
TVNG_Vote::TVNG_Vote(PLG_MatchContext& aGame, TVNG_IVoteHost* aHost, const TVNO_VoteParams& aParams, s32 aVoteType, s32 anInitiator,
	f32 aStartTime)
	: TVNO_Vote(aParams, aVoteType, anInitiator, aStartTime, locVoteData())
	, myGame(aGame)
	, myHost(aHost)
{
}

// The constructor reads the settings from the data again, so each one is copied over it: MakeVote
// may have changed the duration or the team. A new field has to be added here, or FinishVote
// executes a vote without it. The caller owns the copy.
TVNG_Vote* TVNG_Vote::Clone() const
{
	TVNG_Vote* copy = new TVNG_Vote(myGame, myHost, myParams, myVoteType, myInitiator, myStartTime);
	copy->myTeamRestriction = myTeamRestriction;
	copy->myDuration = myDuration;
	copy->myPlayerCooldown = myPlayerCooldown;
	copy->myYesWeight = myYesWeight;
	copy->myNoWeight = myNoWeight;
	copy->myBlankWeight = myBlankWeight;
	copy->myKickTeamExtraWeight = myKickTeamExtraWeight;
	for (s32 i = 0; i < NUM_BALLOTS; ++i)
		copy->myBallots[i] = myBallots[i];
	copy->myLevelLimit = myLevelLimit;
	copy->myValue = myValue;
	copy->myFlag = myFlag;
	return copy;
}

bool TVNG_Vote::CanVote(s32 aPlayerSlot)
{
	const PLCO_PlayerInfo* record = locRecord(myGame, aPlayerSlot);
	if (!record)
		return false;
	// A restriction of 0 lets every team vote.
	if (myTeamRestriction != 0 && record->myTeam != myTeamRestriction)
		return false;
	// Tested before the player type: for a spectator the match setting alone decides.
	if (record->mySpectatorFlag)
		return myGame.GetSettings().mySpectatorVoteFlag;
	// Computer players do not vote. The level limit is never set by this
	// match's votes, so it admits everyone.
	return record->myPlayerType != locComputerPlayerType;
}

s32 TVNG_Vote::GetNumVotesCast()
{
	s32 count = 0;
	// Ballots stay in the array when a player leaves, so the slot must still be occupied for its
	// ballot to count.
	for (s32 slot = 0; slot < NUM_BALLOTS; ++slot)
		count += locIsPresent(myGame, slot) && myBallots[slot].myVotedFlag ? 1 : 0;
	return count;
}

// The admin with the lowest slot among those who have voted: with ballots from admins in slots 2
// and 5, slot 2 decides. -1 when no admin has voted, or when the server ends the game, which no
// admin can overrule.
s32 TVNG_Vote::PrivDecidingAdmin()
{
	if (myVoteType == TYPE_SERVER_GAME_OVER)
		return -1;
	for (s32 slot = 0; slot < NUM_BALLOTS; ++slot)
	{
		const PLCO_PlayerInfo* record = locIsPresent(myGame, slot) ? locRecord(myGame, slot) : nullptr;
		if (record && record->myAdminFlag && myBallots[slot].myVotedFlag)
			return slot;
	}
	return -1;
}

bool TVNG_Vote::IsPassed()
{
	if (myVoteType == TYPE_SERVER_GAME_OVER)
		return true;
	const s32 admin = PrivDecidingAdmin();
	// One admin's ballot outweighs all others, whatever the sum would be.
	if (admin >= 0)
		return myBallots[admin].myYesFlag != 0;
	const bool kickFlag = myVoteType == TYPE_KICK_BAN || myVoteType == TYPE_KICK;
	// For a kick the parameter is the target's slot. If the target has no record any more,
	// nobody's ballot gets extra weight.
	const PLCO_PlayerInfo* target = kickFlag ? locRecord(myGame, s32(myParams.myValueUInt)) : nullptr;
	f32 sum = 0.0f;
	for (s32 slot = 0; slot < NUM_BALLOTS; ++slot)
	{
		if (!locIsPresent(myGame, slot) || !CanVote(slot))
			continue;
		const PLCO_PlayerInfo* voter = locRecord(myGame, slot);
		// Ballots from the target's own team weigh more, both for and against. Say yes is 1, no is
		// -1 and the extra is 0.5: two yes from the target's team give 3, three no from the other
		// team give -3, and the sum of 0 does not pass.
		const f32 extra = target && target->myTeam == voter->myTeam ? myKickTeamExtraWeight : 0.0f;
		const Ballot& ballot = myBallots[slot];
		// Someone who has not voted still counts with the blank weight, so silence can help or
		// hurt depending on its sign.
		if (!ballot.myVotedFlag)
			sum += myBlankWeight;
		else if (ballot.myYesFlag)
			sum += myYesWeight + extra;
		else
			sum += myNoWeight - extra;
	}
	// Strictly above zero: a tie fails.
	return sum > 0.0f;
}

bool TVNG_Vote::HaveAllVoted()
{
	const s32 admin = PrivDecidingAdmin();
	// An admin's yes ends the vote at once. An admin's no settles the result too, but the vote
	// runs on until the others have voted or the time is up.
	if (admin >= 0 && myBallots[admin].myYesFlag)
		return true;
	s32 allowed = 0;
	s32 voted = 0;
	// Counted afresh on each call, so a player who leaves no longer holds up the vote.
	for (s32 slot = 0; slot < NUM_BALLOTS; ++slot)
	{
		if (!locIsPresent(myGame, slot) || !CanVote(slot))
			continue;
		++allowed;
		voted += myBallots[slot].myVotedFlag ? 1 : 0;
	}
	// With nobody who may vote the vote runs to its end.
	return allowed > 0 && voted == allowed;
}

void TVNG_Vote::PrivKick(bool aBanFlag)
{
	const s32 slot = s32(myParams.myValueUInt);
	PLG_PlayerContainer& players = myGame.GetPlayers();
	PLCO_IPlayer* player = slot >= 0 && u32(slot) < locVoteSlots ? players.GetConnectedPlayer(u32(slot)) : nullptr;
	// The target may have left while the vote ran; then there is nobody to remove and the vote has
	// no effect.
	const PLCO_PlayerInfo* record = player ? locRecord(myGame, slot) : nullptr;
	if (!record)
		return;
	// The player container tells the player and removes it; a ban also
	// goes to the host's client connections.
	if (!aBanFlag)
	{
		if (!record->myAdminFlag)
			players.KickByVote(player);
		return;
	}
	players.KickBanByVote(player, myParams.myValueInt, myParams.myText.c_str());
}

bool TVNG_Vote::Execute()
{
	TVNO_GameSetup& settings = myGame.GetSettings();
	TVNG_GameMode* mode = myGame.GetGameMode();
	// Just the value 2 means the second team; 0, 1 and the rest select the first, index 0.
	const bool secondTeamFlag = myParams.myValueUInt == 2;
	switch (myVoteType)
	{
	case TYPE_NO_SPECTATING: settings.myAllowSpectatingFlag = false; break;
	case TYPE_ALLOW_SPECTATING: settings.myAllowSpectatingFlag = true; break;
	case TYPE_LOCK_FREE_SPEC: settings.myAllowFreeSpectatingFlag = false; break;
	case TYPE_ALLOW_FREE_SPEC: settings.myAllowFreeSpectatingFlag = true; break;
	case TYPE_LOCK_TEAM_FROM_SPEC: settings.myLockedSpectatorTeams[secondTeamFlag ? 1 : 0] = true; break;
	case TYPE_UNLOCK_TEAM_FROM_SPEC: settings.myLockedSpectatorTeams[secondTeamFlag ? 1 : 0] = false; break;
	case TYPE_SET_MATCH_MODE:
	case TYPE_EXIT_MATCH_MODE:
	{
		const bool matchModeFlag = myVoteType == TYPE_SET_MATCH_MODE;
		settings.myMatchModeFlag = matchModeFlag;
		if (myHost)
			myHost->SetMatchMode(matchModeFlag);
		// A change of match mode ends the running game without a winner. The setting and the host
		// are up to date before the game mode hears of it.
		if (mode)
			mode->GameOver(TVNG_GameMode::NO_WINNER, locNoWinnerReason);
		break;
	}
	case TYPE_LOCK_TEAMS: settings.myTeamsAreLockedFlag = true; break;
	case TYPE_UNLOCK_TEAMS: settings.myTeamsAreLockedFlag = false; break;
	case TYPE_KICK_BAN: PrivKick(true); break;
	case TYPE_PAUSE:
	case TYPE_RESUME:
		// The vote may pass and still change nothing: pausing needs the host's consent and match
		// mode. A time scale of 0 stops the clock, 1 lets it run at normal speed.
		if (myHost && myHost->IsPauseAllowed() && settings.myMatchModeFlag)
		{
			if (QI_Time* clock = QI_Time::GetInstance())
				clock->myTimeScale = myVoteType == TYPE_PAUSE ? 0.0f : 1.0f;
		}
		break;
	case TYPE_KICK: PrivKick(false); break;
	case TYPE_CHANGE_MAP:
		if (myHost)
			myHost->SetNextMap(myParams.myText.c_str());
		if (mode)
			mode->GameOver(TVNG_GameMode::NO_WINNER, locNoWinnerReason);
		break;
	case TYPE_LOCK_CHAT_FROM_SPEC: settings.mySpectatorChatFlag = true; break;
	case TYPE_INVITE_PLAYER:
	{
		// The invited player joins myTeamRestriction, which MakeVote set to the initiator's team.
		// The range test comes before the cast to u8, which would turn slot 256 into 0.
		const s32 slot = s32(myParams.myValueUInt);
		if (slot >= 0 && u32(slot) < locVoteSlots && myGame.GetPlayers().IsPresent(u32(slot)))
			(void)myGame.GetCommands().MovePlayerToTeam(u8(slot), myTeamRestriction);
		break;
	}
	case TYPE_SERVER_GAME_OVER:
		if (myHost)
			myHost->SetServerGameOver();
		break;
	default:
		// Unlocking spectator chat and the time limit change nothing.
		break;
	}
	// Reported after each type, also after one that changed no setting.
	if (myHost)
		myHost->ReportServerSettings();
	return true;
}

// The members are set before LoadMembers runs, since a saved vote is accepted just while myVote is
// null.
TVNG_VoteHandler::TVNG_VoteHandler(PLG_MatchContext& aGame, TVNG_IVoteHost* aHost)
	: PLCO_Persistent<TVNG_VoteHandler>(locHandlerId)
	, myGame(aGame)
	, myHost(aHost)
	, myVote(nullptr)
	, myCooldowns{}
{
	(void)LoadMembers();
}

bool TVNG_VoteHandler::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	// Read once, so that all saved ages and remaining times refer to the same moment.
	const f32 now = locVoteNow();
	if (myVote)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locVoteMember, 1);
		if (!member)
			return false;
		// The ballots are packed into two masks with one bit for each slot: a yes in slot 0 and a
		// no in slot 3 give voted 9 and yes 1.
		u32 voted = 0;
		u32 yes = 0;
		for (u32 slot = 0; slot < TVNO_Vote::NUM_BALLOTS; ++slot)
		{
			voted |= myVote->myBallots[slot].myVotedFlag ? 1u << slot : 0u;
			yes |= myVote->myBallots[slot].myYesFlag ? 1u << slot : 0u;
		}
		member->AddIntParameter("type", myVote->myVoteType);
		member->AddIntParameter("initiator", myVote->myInitiator);
		member->AddIntParameter("teamRestriction", myVote->myTeamRestriction);
		member->AddUIntParameter("valueUInt", myVote->myParams.myValueUInt);
		member->AddIntParameter("valueInt", myVote->myParams.myValueInt);
		member->AddFloatParameter("valueFloat", myVote->myParams.myValueFloat);
		member->AddStringParameter("text", myVote->myParams.myText.c_str());
		// An age survives a clock that starts anew: a vote begun at 100 and saved at 112 has age
		// 12, and loaded at 5 it begins at -7, still 12 seconds old.
		member->AddFloatParameter("age", now - myVote->myStartTime);
		member->AddFloatParameter("duration", myVote->myDuration);
		member->AddFloatParameter("cooldown", myVote->myPlayerCooldown);
		member->AddFloatParameter("yesWeight", myVote->myYesWeight);
		member->AddFloatParameter("noWeight", myVote->myNoWeight);
		member->AddFloatParameter("blankWeight", myVote->myBlankWeight);
		member->AddFloatParameter("kickWeight", myVote->myKickTeamExtraWeight);
		member->AddIntParameter("levelLimit", myVote->myLevelLimit);
		member->AddIntParameter("value", myVote->myValue);
		member->AddIntParameter("flag", myVote->myFlag);
		member->AddIntParameter("voted", s32(voted));
		member->AddIntParameter("yes", s32(yes));
	}
	for (u32 index = 0; index < locNumCooldowns; ++index)
	{
		const s32 slot = index == locVoteSlots ? s32(TVNG_Vote::OBSERVER_SLOT) : s32(index);
		const f32 end = PrivCooldownEnd(slot);
		// Cooldowns that have run out, or whose player has left (end 0), are not written; the
		// loader refuses a remaining time of 0.
		if (end <= now)
			continue;
		// Keys start at 1, so the loader takes 1 off to get back to the index.
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locCooldownMember, index + 1);
		if (!member)
			return false;
		member->AddFloatParameter("timeLeft", end - now);
	}
	return true;
}

bool TVNG_VoteHandler::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locVoteMember) == 0)
		return PrivLoadVote(aMember);
	if (std::strcmp(aMember.GetTypeName(), locCooldownMember) == 0)
		return PrivLoadCooldown(aMember);
	return PLCO_Persistent<TVNG_VoteHandler>::CreateDynamicMember(aMember);
}

bool TVNG_VoteHandler::PrivLoadVote(const PLCO_PersistentDynamicMember& aMember)
{
	s32 type = 0;
	s32 initiator = 0;
	s32 voted = 0;
	s32 yes = 0;
	s32 flag = 0;
	f32 age = 0.0f;
	TVNO_VoteParams params;
	s32 valueUInt = 0;
	const char* text = aMember.GetParameter("text");
	// The key must be 1 and no vote may be running, so a second saved vote is refused. The chain
	// stops at the first missing parameter.
	bool wholeFlag = !myVote && aMember.GetKey() == 1 && text && aMember.FindIntParameter("type", type) &&
		aMember.FindIntParameter("initiator", initiator) && aMember.FindIntParameter("valueUInt", valueUInt) &&
		aMember.FindIntParameter("valueInt", params.myValueInt) && aMember.FindFloatParameter("valueFloat", params.myValueFloat) &&
		aMember.FindFloatParameter("age", age) && aMember.FindIntParameter("voted", voted) && aMember.FindIntParameter("yes", yes) &&
		aMember.FindIntParameter("flag", flag);
	const bool initiatorFlag = (initiator >= 0 && initiator < s32(locVoteSlots)) || initiator == TVNG_Vote::OBSERVER_SLOT ||
		initiator == TVNG_Vote::SERVER_INITIATOR;
	// A yes bit needs its voted bit: voted 9 with yes 1 is accepted, yes 2 is not. The cast to u32
	// makes a negative mask too large, so it is refused as well, and the flag has to fit the u8 it
	// is stored in.
	wholeFlag = wholeFlag && type >= 0 && type < TVNO_Vote::NUM_VOTE_TYPES && initiatorFlag && age >= 0.0f && locIsSavedTime(age) &&
		u32(voted) < (1u << TVNO_Vote::NUM_BALLOTS) && (u32(yes) & ~u32(voted)) == 0 && flag >= 0 && flag <= 255;
	if (!wholeFlag)
	{
		QC_ERROR("TVNG_VoteHandler: the saved vote is not whole or out of range");
		return false;
	}
	params.myValueUInt = u32(valueUInt);
	params.myText = text;
	TVNG_Vote* vote = new TVNG_Vote(myGame, myHost, params, type, initiator, locVoteNow() - age);
	// The saved settings replace those the constructor took from the game data, so the vote goes
	// on under the rules it began with.
	const bool valuesFlag = aMember.FindIntParameter("teamRestriction", vote->myTeamRestriction) &&
		aMember.FindFloatParameter("duration", vote->myDuration) && aMember.FindFloatParameter("cooldown", vote->myPlayerCooldown) &&
		aMember.FindFloatParameter("yesWeight", vote->myYesWeight) && aMember.FindFloatParameter("noWeight", vote->myNoWeight) &&
		aMember.FindFloatParameter("blankWeight", vote->myBlankWeight) &&
		aMember.FindFloatParameter("kickWeight", vote->myKickTeamExtraWeight) && aMember.FindIntParameter("levelLimit", vote->myLevelLimit) &&
		aMember.FindIntParameter("value", vote->myValue);
	const bool rangeFlag = vote->myTeamRestriction >= 0 && vote->myTeamRestriction <= 255 && locIsSavedTime(vote->myDuration) &&
		locIsSavedTime(vote->myPlayerCooldown) && locIsSavedTime(vote->myYesWeight) && locIsSavedTime(vote->myNoWeight) &&
		locIsSavedTime(vote->myBlankWeight) && locIsSavedTime(vote->myKickTeamExtraWeight);
	if (!valuesFlag || !rangeFlag)
	{
		QC_ERROR("TVNG_VoteHandler: the saved vote's settings are not whole or out of range");
		// Not yet handed to myVote, so it is freed here and the handler stays without a vote.
		delete vote;
		return false;
	}
	vote->myFlag = u8(flag);
	for (u32 slot = 0; slot < TVNO_Vote::NUM_BALLOTS; ++slot)
	{
		vote->myBallots[slot].myVotedFlag = (u32(voted) >> slot) & 1u;
		vote->myBallots[slot].myYesFlag = (u32(yes) >> slot) & 1u;
	}
	myVote = vote;
	return true;
}

bool TVNG_VoteHandler::PrivLoadCooldown(const PLCO_PersistentDynamicMember& aMember)
{
	f32 timeLeft = 0.0f;
	const u32 key = aMember.GetKey();
	// Written as a negated comparison so that NaN is refused along with zero and negative times.
	// The key is tested before it is used as an index.
	if (key < 1 || key > locNumCooldowns || !aMember.FindFloatParameter("timeLeft", timeLeft) || !(timeLeft > 0.0f) ||
		!locIsSavedTime(timeLeft))
	{
		QC_ERROR("TVNG_VoteHandler: saved vote cooldown %u is not whole or out of range", key);
		return false;
	}
	Cooldown& cooldown = myCooldowns[key - 1];
	// The player is not known yet; the flag keeps the cooldown valid until
	// PrivAdoptLoadedCooldowns fills in the holder.
	cooldown.myHolder = nullptr;
	cooldown.myEnd = locVoteNow() + timeLeft;
	cooldown.myLoadedFlag = true;
	return true;
}

void TVNG_VoteHandler::PrivAdoptLoadedCooldowns()
{
	for (u32 index = 0; index < locNumCooldowns; ++index)
	{
		Cooldown& cooldown = myCooldowns[index];
		if (!cooldown.myLoadedFlag)
			continue;
		const s32 slot = index == locVoteSlots ? s32(TVNG_Vote::OBSERVER_SLOT) : s32(index);
		// Takes whoever holds the slot now, so the players must be back in their slots before the
		// first Update or MakeVote. An empty slot gives null, and a player who joins it later does
		// not inherit the cooldown.
		cooldown.myHolder = PrivSlotHolder(slot);
		cooldown.myLoadedFlag = false;
	}
}

TVNG_VoteHandler::~TVNG_VoteHandler()
{
	delete myVote;
}

// Expects a slot in range or the observer; MakeVote makes sure of it with locIsPresent before it
// asks for a cooldown.
u32 TVNG_VoteHandler::PrivCooldownIndex(s32 aSlot) const
{
	return aSlot == TVNG_Vote::OBSERVER_SLOT ? locVoteSlots : u32(aSlot);
}

// Identifies a holder by address for comparison and never reads through it. The observer has no
// slot, so the game's address is used, which stays the same for the whole match.
const void* TVNG_VoteHandler::PrivSlotHolder(s32 aSlot) const
{
	// The slot's player record, made anew for each player that joins.
	return aSlot == TVNG_Vote::OBSERVER_SLOT ? static_cast<const void*>(&myGame) : myGame.GetPlayers().GetSlot(u32(aSlot));
}

f32 TVNG_VoteHandler::PrivCooldownEnd(s32 aSlot) const
{
	// A cooldown belongs to the player who started the vote: none once that
	// player has left, also when a load's cooldown is adopted after the
	// player left (an empty slot holds no one).
	const Cooldown& cooldown = myCooldowns[PrivCooldownIndex(aSlot)];
	// A loaded cooldown counts even before it is adopted, so a save made right after a load writes
	// it again.
	return cooldown.myLoadedFlag || (cooldown.myHolder && cooldown.myHolder == PrivSlotHolder(aSlot)) ? cooldown.myEnd : 0.0f;
}

void TVNG_VoteHandler::PrivSetCooldownEnd(s32 aSlot, f32 anEnd)
{
	Cooldown& cooldown = myCooldowns[PrivCooldownIndex(aSlot)];
	cooldown.myHolder = PrivSlotHolder(aSlot);
	cooldown.myEnd = anEnd;
	cooldown.myLoadedFlag = false;
}

bool TVNG_VoteHandler::MakeVote(s32 aSlot, s32 aType, const TVNO_VoteParams& aParams)
{
	const bool serverFlag = aSlot == TVNG_Vote::SERVER_INITIATOR;
	// Comes first, so a request of an unknown type does not abort a running vote, even from an
	// admin.
	if (aType < 0 || aType >= TVNO_Vote::NUM_VOTE_TYPES)
	{
		QC_LOG("TVNG_VoteHandler::MakeVote(): unknown vote type %d", aType);
		return false;
	}
	// Has to run before the cooldown test below, which compares holders.
	PrivAdoptLoadedCooldowns();
	if (!serverFlag)
	{
		const PLCO_PlayerInfo* record = locIsPresent(myGame, aSlot) ? locRecord(myGame, aSlot) : nullptr;
		if (!record)
		{
			QC_LOG("TVNG_VoteHandler::MakeVote(): no player in slot %d", aSlot);
			return false;
		}
		if (!record->myAdminFlag && TVNO_Vote::IsAdminOnlyType(aType))
		{
			QC_LOG("Non-admin %u inited admin-only 'vote' type %u", u32(aSlot), u32(aType));
			return false;
		}
		// An admin's vote replaces the running one and ignores the cooldown; other players wait
		// for both.
		if (record->myAdminFlag)
			AbortVote();
		else if (PrivCooldownEnd(aSlot) > locVoteNow())
		{
			QC_LOG("Player %u cooldown is still running.", u32(aSlot));
			return false;
		}
	}
	// Reached with a running vote by players who are not admins and by the server, whose callers
	// abort the old vote first.
	if (myVote)
	{
		QC_LOG("Another Vote in progress");
		return false;
	}
	myVote = new TVNG_Vote(myGame, myHost, aParams, aType, aSlot, locVoteNow());
	if (!serverFlag)
	{
		// The initiator's own ballot is cast as yes right away. If nobody else may vote, one
		// allowed and one voted end the vote at the next Update.
		PrivSetCooldownEnd(aSlot, locVoteNow() + myVote->myPlayerCooldown);
		(void)myVote->CastBallot(aSlot, true);
	}
	const TVNO_GameSetup& settings = myGame.GetSettings();
	if ((aType == TVNG_Vote::TYPE_SET_MATCH_MODE || aType == TVNG_Vote::TYPE_EXIT_MATCH_MODE) &&
		(settings.myIsClanMatchFlag || settings.myIsTournamentMatchFlag))
	{
		// The vote was already created and is dropped again; the players get no VoteEnded for it,
		// just the caller's false.
		CancelVote(aType == TVNG_Vote::TYPE_SET_MATCH_MODE ? "Cannot (re)set match mode - Clan match or tournament server"
														   : "Cannot exit match mode - Clan match or tournament server");
		return false;
	}
	if (aType == TVNG_Vote::TYPE_INVITE_PLAYER && !serverFlag)
	{
		const PLCO_PlayerInfo* record = locRecord(myGame, aSlot);
		// Limits the vote to the initiator's team, which is also the team the invited player is
		// moved to.
		myVote->myTeamRestriction = record ? record->myTeam : 0;
	}
	if (aType == TVNG_Vote::TYPE_SERVER_GAME_OVER)
	{
		// An end of now means no cooldown, because MakeVote tests for an end later than now.
		if (!serverFlag)
			PrivSetCooldownEnd(aSlot, locVoteNow());
		myVote->myDuration = locServerGameOverDuration;
	}
	return true;
}

bool TVNG_VoteHandler::RegisterVote(s32 aSlot, bool aYesFlag)
{
	if (!myVote || aSlot < 0 || aSlot >= TVNO_Vote::NUM_BALLOTS)
		return false;
	if (myVote->myTeamRestriction != 0)
	{
		const PLCO_PlayerInfo* record = locRecord(myGame, aSlot);
		// With a team restriction, a slot without a record is turned away like one from another
		// team.
		if (!record || record->myTeam != myVote->myTeamRestriction)
			return false;
	}
	return myVote->CastBallot(aSlot, aYesFlag);
}

void TVNG_VoteHandler::Update()
{
	PrivAdoptLoadedCooldowns();
	if (!myVote)
		return;
	// A duration of 0 or less sets no time limit. A vote begun at 100 with duration 30 ends at the
	// first Update at 130 or later.
	const bool timeUpFlag = myVote->myDuration > 0.0f && locVoteNow() - myVote->myStartTime >= myVote->myDuration;
	if (myVote->HaveAllVoted() || timeUpFlag)
	{
		(void)FinishVote();
		return;
	}
	// Tested after the finish, so a vote that is complete in this step still counts although its
	// initiator has left.
	if (myVote->myInitiator != TVNG_Vote::SERVER_INITIATOR && !locIsPresent(myGame, myVote->myInitiator))
		AbortVote();
}

bool TVNG_VoteHandler::FinishVote()
{
	if (!myVote)
		return false;
	// Counted before anyone is told or anything changes, since executing may remove players or
	// move them between teams.
	const bool passedFlag = myVote->IsPassed();
	const TVNO_VoteParams& params = myVote->myParams;
	myGame.GetPlayers().VoteEnded(myVote->myVoteType, params.myValueUInt, params.myValueInt, params.myValueFloat, params.myText.c_str(),
		passedFlag);
	// The handler lets go of the vote before Execute runs, so a game over or host call that starts
	// or aborts a vote cannot delete the one being executed. The parameters refer into myVote and
	// are not used after the delete.
	TVNG_Vote* finished = myVote->Clone();
	delete myVote;
	myVote = nullptr;
	// A failed vote is not executed; the return value is true when the vote passed and its
	// execution succeeded.
	const bool resultFlag = !passedFlag || finished->Execute();
	delete finished;
	return passedFlag && resultFlag;
}

void TVNG_VoteHandler::AbortVote()
{
	if (!myVote)
		return;
	const TVNO_VoteParams& params = myVote->myParams;
	// The players hear the type TYPE_ABORTED in place of the vote's own, with its parameters and
	// not passed. The parameters are read before the vote is deleted.
	myGame.GetPlayers().VoteEnded(TVNG_Vote::TYPE_ABORTED, params.myValueUInt, params.myValueInt, params.myValueFloat, params.myText.c_str(),
		false);
	delete myVote;
	myVote = nullptr;
}

// Drops the vote without a message to the players, unlike AbortVote; the reason goes to the log.
void TVNG_VoteHandler::CancelVote(const char* aMessage)
{
	delete myVote;
	myVote = nullptr;
	QC_LOG("%s", aMessage ? aMessage : "");
}

bool TVNG_VoteHandler::ExecuteVoteNow(s32 aType, const TVNO_VoteParams& aParams)
{
	// Comes before the type test, so a running vote ends even when the new type is unknown.
	AbortVote();
	if (aType < 0 || aType >= TVNO_Vote::NUM_VOTE_TYPES)
		return false;
	// Lives on the stack and never becomes myVote: no ballots are counted and no cooldown starts.
	// The players hear its start and a passed end before it takes effect.
	TVNG_Vote vote(myGame, myHost, aParams, aType, TVNG_Vote::SERVER_INITIATOR, locVoteNow());
	myGame.GetPlayers().MakeServerVote(vote);
	myGame.GetPlayers().VoteEnded(aType, aParams.myValueUInt, aParams.myValueInt, aParams.myValueFloat, aParams.myText.c_str(), true);
	return vote.Execute();
}

void TVNG_VoteHandler::StartServerGameOverVote(const TVNO_VoteParams& aParams)
{
	// Needed because MakeVote refuses the server while another vote runs.
	AbortVote();
	// After a true result myVote is set, so it can be used without a null test.
	if (MakeVote(TVNG_Vote::SERVER_INITIATOR, TVNG_Vote::TYPE_SERVER_GAME_OVER, aParams))
		myGame.GetPlayers().MakeServerVote(*myVote);
}
