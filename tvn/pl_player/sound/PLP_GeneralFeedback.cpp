/*
 * Turns match state and single events into spoken announcements. Groups and nuke names are first
 * read per row; Update then compares the remaining second, the balance and the assault round with
 * what earlier calls stored, so that a change triggers a sound and not each frame. Every
 * announcement goes through PrivPlay, which draws an entry from the local row's group. The start
 * of an assault round also releases the time announcements and silences the next ready call of the
 * drop ship.
 */
#include "PLP_GeneralFeedback.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"

#include <cmath>

// Indexed by Group, so the order must match the enum entry for entry; a name added in one place
// only would make later groups read another group's sounds.
const char* const PLP_GeneralFeedback::ourGroupNames[NUM_GROUPS] = {
	"myDropshipAtBase",
	"myDropshipDropcomplete",
	"myDropshipGoingToLZ",
	"myYouWonSounds",
	"myYouLostSounds",
	"myYouWonSoundsSP",
	"myYouLostSoundsSP",
	"myDominationGoingUp",
	"myDominationGoingDown",
	"myDomination90percentGoingUp",
	"myDomination75percentGoingUp",
	"myDomination25percentGoingDown",
	"myDomination10percentGoingDown",
	"myDomination90percentGoingDown",
	"myDomination75percentGoingDown",
	"myDomination25percentGoingUp",
	"myDomination10percentGoingUp",
	"my10minRemainSound",
	"my5minRemainSound",
	"my3minRemainSound",
	"my1minRemainSound",
	"my10secremainSound",
	"my09secremainSound",
	"my08secremainSound",
	"my07secremainSound",
	"my06secremainSound",
	"my05secremainSound",
	"my04secremainSound",
	"my03secremainSound",
	"my02secremainSound",
	"my01secremainSound",
	"myArtilleryBarrageDetectedSounds",
	"myUnitKilledSounds",
	"myKothStartsSound",
	"myAssaultRound1DefenderStartUpSounds",
	"myAssaultRound1AttackerStartUpSounds",
	"myAssaultRound2DefenderStartUpSounds",
	"myAssaultRound2AttackerStartUpSounds",
	"myNukeDetectedSounds",
};

namespace
{
	// A group's entries: the member's own file, or the files of its
	// elements (each a file name or a node with "mySound" or "myFile").
	void locReadGroup(const Ice* aMember, std::vector<std::string>& someEntries)
	{
		someEntries.clear();
		if (!aMember)
			return;
		const u32 count = Ice::GetNumMembers(aMember, true);
		if (count == 0)
		{
			const char* file = Ice::GetValue(aMember);
			if (file && *file)
				someEntries.push_back(file);
			return;
		}
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* entry = Ice::GetMemberAtIndex(aMember, i);
			const char* file = Ice::GetMemberValue(entry, "mySound", Ice::FAIL_SILENT);
			if (!file)
				file = Ice::GetMemberValue(entry, "myFile", Ice::FAIL_SILENT);
			if (!file && Ice::GetNumMembers(entry, true) == 0)
				file = Ice::GetValue(entry);
			if (file && *file)
				someEntries.push_back(file);
		}
	}
}

// The fixed seed repeats the same picks for the same sequence of announcements. The 120 seconds
// before the first trend announcement last only while the balance falls from the first update on;
// any other step sets the timer to 60.
PLP_GeneralFeedback::PLP_GeneralFeedback(f32 aNow)
	: myLastSecond(s32(aNow + 3600.0f))
	, myNextTrendTime(aNow + 120.0f)
	, myRandom(0x5eed)
{
}

PLP_GeneralFeedback::~PLP_GeneralFeedback() = default;

void PLP_GeneralFeedback::ReadFeedbackData(s32 aRow, const Ice* aFeedbackData)
{
	const s32 row = aRow == 1 ? 1 : 0;
	for (s32 group = 0; group < NUM_GROUPS; ++group)
		locReadGroup(Ice::GetMember(aFeedbackData, ourGroupNames[group], Ice::FAIL_SILENT), myGroups[size_t(row)][size_t(group)]);
	std::vector<std::string> nukes;
	locReadGroup(Ice::GetMember(aFeedbackData, "myNukeNames", Ice::FAIL_SILENT), nukes);
	myNukeNames[size_t(row)].clear();
	for (const std::string& name : nukes)
		myNukeNames[size_t(row)].push_back(QC_HashString(name.c_str()));
}

void PLP_GeneralFeedback::PrivPlay(s32 aGroup)
{
	const std::vector<std::string>& entries = myGroups[size_t(myRow)][size_t(aGroup)];
	// Without this test size() - 1 would wrap around. An empty group is neither played nor
	// recorded.
	if (entries.empty())
		return;
	std::uniform_int_distribution<size_t> pick(0, entries.size() - 1);
	const std::string& sound = entries[pick(myRandom)];
	myPlayed.push_back({ aGroup, sound });
	(void)PLP_2DAudio::PlaySound(mySlot, sound.c_str());
}

void PLP_GeneralFeedback::Update(f32 aRemainingTime, f32 aBalance, const MatchState& aState, f32 aNow)
{
	const s32 second = s32(aRemainingTime);
	if (second < 1)
		return;
	const bool assaultFlag = aState.myGameModeType == 1;
	// The remaining time.
	if ((!assaultFlag || myRoundAnnouncedFlag) && second != myLastSecond && myAllowedFlag)
	{
		switch (second)
		{
		case 600:
			PrivPlay(REMAIN_10_MIN);
			break;
		case 300:
			PrivPlay(REMAIN_5_MIN);
			break;
		case 180:
			PrivPlay(REMAIN_3_MIN);
			break;
		case 60:
			PrivPlay(REMAIN_1_MIN);
			break;
		default:
			// Second 7 gives REMAIN_10_SEC + 3, the group my07secremainSound. This relies on the
			// ten groups being consecutive and on second being at least 1 here.
			if (second <= 10)
				PrivPlay(REMAIN_10_SEC + (10 - second));
			break;
		}
	}
	// The domination trend.
	constexpr f32 interval = 60.0f;
	// One update with an unchanged balance restarts the 60 seconds, as does a change of direction,
	// so a trend is announced only after moving one way at every update for that long.
	if (aBalance == myLastBalance)
		myNextTrendTime = aNow + interval;
	else if (myTrendUpFlag)
	{
		if (aBalance < myLastBalance)
		{
			myTrendUpFlag = false;
			myNextTrendTime = aNow + interval;
		}
		else if (aNow > myNextTrendTime)
		{
			PrivPlay(DOMINATION_GOING_UP);
			myNextTrendTime = aNow + interval;
		}
	}
	else
	{
		if (aBalance > myLastBalance)
		{
			myTrendUpFlag = true;
			myNextTrendTime = aNow + interval;
		}
		else if (aNow > myNextTrendTime)
		{
			PrivPlay(DOMINATION_GOING_DOWN);
			myNextTrendTime = aNow + interval;
		}
	}
	// The domination thresholds.
	if (aState.myGameModeType == 0)
	{
		// In double, 0.1f lies slightly above 0.1 and 0.9f slightly below 0.9, so a balance
		// resting exactly on either float counts as not yet crossed and the next step outward
		// announces it.
		const double last = myLastBalance;
		const double now = aBalance;
		if (aBalance < myLastBalance)
		{
			// The outer threshold is tested first: a fall from 0.3 to 0.08 in one update plays
			// only the 10 percent line.
			if (last > 0.1 && now < 0.1)
				PrivPlay(DOMINATION_10_DOWN);
			else if (myLastBalance > 0.25f && aBalance < 0.25f)
				PrivPlay(DOMINATION_25_DOWN);
		}
		else if (aBalance > myLastBalance)
		{
			if (last < 0.9 && now > 0.9)
				PrivPlay(DOMINATION_90_UP);
			else if (myLastBalance < 0.75f && aBalance > 0.75f)
				PrivPlay(DOMINATION_75_UP);
		}
	}
	// The assault rounds.
	if (assaultFlag)
	{
		const bool runningFlag = aState.myRoundState == 1 || aState.myRoundState == 3;
		if (runningFlag && !myRoundAnnouncedFlag && aState.myRoundAnnouncementAllowedFlag)
		{
			const bool secondTeamFlag = aState.myTeamIndex == 1;
			// The teams swap roles between rounds: team index 1 attacks in state 1 and defends in
			// state 3. Any other index gets the first team's line.
			if (aState.myRoundState == 1)
				PrivPlay(secondTeamFlag ? ASSAULT_1_ATTACKER : ASSAULT_1_DEFENDER);
			else
				PrivPlay(secondTeamFlag ? ASSAULT_2_DEFENDER : ASSAULT_2_ATTACKER);
			myRoundAnnouncedFlag = true;
			mySkipReadyFlag = true;
		}
		else if (aState.myRoundState == 2)
		{
			// The pause rearms the round announcement and holds the time announcements back until
			// the next round has been announced.
			myRoundAnnouncedFlag = false;
			mySkipReadyFlag = true;
		}
	}
	myLastSecond = second;
	myLastBalance = aBalance;
}

void PLP_GeneralFeedback::PlaySpawnerReady()
{
	if (!myAllowedFlag)
		return;
	// Swallows one ready call, at the start of the match and again after a round start or pause.
	// While announcements are not allowed the flag stays set, as the return above comes first.
	if (mySkipReadyFlag)
	{
		mySkipReadyFlag = false;
		return;
	}
	QC_LOG("PLP_GeneralFeedback::PlaySpawnerReady()");
	PrivPlay(DROPSHIP_AT_BASE);
}

void PLP_GeneralFeedback::PlaySpawnerDeploying()
{
	if (!myAllowedFlag)
		return;
	QC_LOG("PLP_GeneralFeedback::PlaySpawnerDeploying()");
	PrivPlay(DROPSHIP_GOING_TO_LZ);
}

void PLP_GeneralFeedback::PlaySpawnerSpawning()
{
	if (!myAllowedFlag)
		return;
	QC_LOG("PLP_GeneralFeedback::PlaySpawnerSpawning()");
	PrivPlay(DROPSHIP_DROP_COMPLETE);
}

void PLP_GeneralFeedback::PlayWon()
{
	PrivPlay(YOU_WON_SP);
}

void PLP_GeneralFeedback::PlayLost()
{
	PrivPlay(YOU_LOST_SP);
}

void PLP_GeneralFeedback::PlayUnitKilled()
{
	PrivPlay(UNIT_KILLED);
}

bool PLP_GeneralFeedback::IsNuke(u32 aNameHash) const
{
	for (const std::vector<u32>& names : myNukeNames)
		for (u32 name : names)
			if (name == aNameHash)
				return true;
	return false;
}

bool PLP_GeneralFeedback::PlayNukeDetected(u32 aSupportWeaponNameHash, s32 /*aTeam*/)
{
	// The empty group is tested here because PrivPlay would return silently and the caller would
	// still be told that the announcement played.
	if (!IsNuke(aSupportWeaponNameHash) || myGroups[size_t(myRow)][NUKE_DETECTED].empty() || !myAllowedFlag)
		return false;
	PrivPlay(NUKE_DETECTED);
	return true;
}
