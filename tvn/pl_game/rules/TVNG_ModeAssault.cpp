/*
 * Plays a match of two rounds in which the sides swap: team 2 attacks the points of team 1 first,
 * then team 1 attacks those of team 2, one point at a time in rising capture order. Update picks
 * the step for myRoundState, which runs from the first round over a pause to the second round and
 * the end. UpdateCommandPoints moves the target on and logs each capture time; the two lists of
 * times decide the winner. Much of the code derives attacker, defender or owner from myRoundState,
 * so the place where a step changes it matters.
 */
#include "TVNG_ModeAssault.h"

#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_TickBalance.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_FortificationPoint.h"
#include "TVNG_PerimeterPoint.h"
#include "TVNO_DeploymentZoneManager.h"

#include <cmath>
#include <cstring>

namespace
{
	const char* const locModeName = "Assault";
	const char* const locRoundTimesMember = "TVNG_ModeAssault::myRoundTimes";

	PLG_Game* locGame()
	{
		return PLG_Game::GetCurrent();
	}

	PLG_PlayerContainer* locPlayers()
	{
		PLG_Game* game = locGame();
		return game ? &game->GetPlayers() : nullptr;
	}

	// The cast makes the comparisons unsigned: an order of -1 would become 4294967295 and sort
	// last.
	u32 locOrder(const TVNG_CommandPoint& aPoint)
	{
		return u32(aPoint.GetAssaultCaptureOrder());
	}
}

TVNG_ModeAssault::TVNG_ModeAssault(const Ice* aSettings)
	: TVNG_GameMode(MODE_ASSAULT, aSettings)
	, myRoundState(ROUND_NOT_STARTED)
	, myRoundEndTime(0.0f)
	, myRoundClockStart(0.0f)
	, myFirstRoundDuration(0.0f)
	, myTickBalance(nullptr)
	, myTarget(NO_POINT)
	, myRoundBeginPendingFlag(true)
	, myObjectiveTime(-1.0f)
	, myRoundStartTime(0.0f)
{
	myRound1Times.Init(8, 8);
	myRound2Times.Init(8, 8);
	// The two lists of round times are not registered here, as their length varies;
	// PersistDynamicMembers saves them one record per entry.
	AddMemoryMember("myRoundState", &myRoundState);
	AddTimeMember("myRoundEndTime", &myRoundEndTime);
	AddTimeMember("myRoundClockStart", &myRoundClockStart);
	AddMemoryMember("myFirstRoundDuration", &myFirstRoundDuration);
	AddMemoryMember("myTarget", &myTarget);
	AddMemoryMember("myRoundBeginPendingFlag", &myRoundBeginPendingFlag);
	AddMemoryMember("myObjectiveTime", &myObjectiveTime);
	AddTimeMember("myRoundStartTime", &myRoundStartTime);
}

TVNG_ModeAssault::~TVNG_ModeAssault()
{
	delete myTickBalance;
}

bool TVNG_ModeAssault::Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* /*aModeName*/,
	bool aMultiplayerFlag)
{
	const bool loadingFlag = PLCO_PersistenceManager::IsLoading();
	if (!TVNG_GameMode::Init(aMission, aModeList, locModeName, aMultiplayerFlag))
		return false;
	if (loadingFlag && !IsSavedStateValid())
	{
		QC_ERROR("TVNG_ModeAssault::Init(): saved round state refused (round %d, first round %.3f s, %d and %d round times)",
			myRoundState, myFirstRoundDuration, myRound1Times.Count(), myRound2Times.Count());
		PLCO_PersistenceManager::NoteLoadFailure();
		return false;
	}
	// A repeated Init would leak the former balance without this; on the first call the pointer is
	// null and delete does nothing.
	delete myTickBalance;
	myTickBalance = MakeTickBalance(aMission);
	// The callback holds this, so the balance must not outlive the mode, which owns it and deletes
	// it in its destructor.
	myTickBalance->SetDisplayValues([this](s32& aTeam1Value, s32& aTeam2Value, s32& aDelta) {
		aTeam1Value = GetTeam1Ticks();
		aTeam2Value = GetTeam2Ticks();
		aDelta = GetDeltaTick();
	});
	return true;
}

// Checks that state and lists fit together. A second round with an empty first list, for example,
// would count 0 - 1 = -1 captures for team 2 and hand team 1 the match at once.
bool TVNG_ModeAssault::IsSavedStateValid() const
{
	if (myRoundState < ROUND_NOT_STARTED || myRoundState > ROUND_OVER)
		return false;
	// The finite test is needed beside the sign test, because a NaN is not below zero and would
	// pass it.
	if (!std::isfinite(myFirstRoundDuration) || myFirstRoundDuration < 0.0f || !std::isfinite(myObjectiveTime))
		return false;
	// A finished first round leads its list with its length; so does a
	// finished second round.
	if (myRoundState >= ROUND_PAUSE && myRound1Times.Count() == 0)
		return false;
	if (myRoundState == ROUND_OVER && myRound2Times.Count() == 0)
		return false;
	// Before the second round its list must still be empty: a pause with one second-round time is
	// refused.
	return myRoundState >= ROUND_SECOND || myRound2Times.Count() == 0;
}

bool TVNG_ModeAssault::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	// The key runs on across both rounds, so that no two records share one: 4 times in the first
	// round and 2 in the second take keys 1 to 6.
	u32 key = 1;
	for (s32 round = 1; round <= 2; ++round)
	{
		for (f32 time : GetRoundTimes(round))
		{
			PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locRoundTimesMember, key++);
			if (!member)
				return false;
			member->AddIntParameter("round", round);
			member->AddFloatParameter("time", time);
		}
	}
	return true;
}

// Times are appended in the order the records arrive. That order has to be the saved one, since
// the first entry of a finished round is its length and the last is its latest capture.
bool TVNG_ModeAssault::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locRoundTimesMember) != 0)
	{
		QC_ERROR("TVNG_ModeAssault::CreateDynamicMember(): unknown member type %s", aMember.GetTypeName());
		return false;
	}
	const s32 round = aMember.GetIntParameter("round");
	const f32 time = aMember.GetFloatParameter("time");
	QC_GrowingArray<f32>* times = round == 1 ? &myRound1Times : (round == 2 ? &myRound2Times : nullptr);
	if (!times || !std::isfinite(time) || time < 0.0f || times->Count() >= MAX_SAVED_ROUND_TIMES)
	{
		QC_ERROR("TVNG_ModeAssault::CreateDynamicMember(): saved round time %u refused (round %d, %f s)", aMember.GetKey(),
			round, double(time));
		return false;
	}
	return times->Add(time);
}

bool TVNG_ModeAssault::StartGameLogic()
{
	myRoundState = myRoundState == ROUND_NOT_STARTED ? ROUND_FIRST : ROUND_SECOND;
	const f32 now = QI_Time::ourCurrentTime;
	myRoundEndTime = now + myMaxGameLength;
	myTimeLeft = 0.0f;
	myRoundClockStart = now;
	myTarget = NO_POINT;
	PrivSendToAll(DATA_ROUND_STATE, 0);
	myGameState = STATE_RUNNING;
	return true;
}

bool TVNG_ModeAssault::StartGameTime()
{
	TVNO_GameMode::StartGameTime();
	const f32 now = QI_Time::ourCurrentTime;
	myRoundEndTime = now + myMaxGameLength;
	myTimeLeft = 0.0f;
	myRoundClockStart = now;
	PrivSendToAll(DATA_TIME_LEFT, 0.0f);
	return true;
}

// Each state but the first round gives team 2, so the pause already hands the points to the
// defender of the coming round.
s32 TVNG_ModeAssault::GetDefaultCommandPointOwner()
{
	return myRoundState == ROUND_FIRST ? PLG_PlayerContainer::TEAM_1 : PLG_PlayerContainer::TEAM_2;
}

s32 TVNG_ModeAssault::PrivAttacker() const
{
	return myRoundState == ROUND_FIRST ? PLG_PlayerContainer::TEAM_2 : PLG_PlayerContainer::TEAM_1;
}

s32 TVNG_ModeAssault::PrivDefender() const
{
	return myRoundState == ROUND_FIRST ? PLG_PlayerContainer::TEAM_1 : PLG_PlayerContainer::TEAM_2;
}

// Finds the lowest capture order, or with the flag the lowest one strictly above anOrder; null
// when there is none. Ties go to the first in the container: with orders 1, 2, 2, 3 the step from
// 1 gives the first 2 and the step from 2 gives 3, so points need distinct orders for each to have
// its turn.
TVNG_CommandPoint* TVNG_ModeAssault::PrivNextPoint(u32 anOrder, bool anAboveFlag)
{
	const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	TVNG_CommandPoint* best = nullptr;
	for (s32 i = 0; points && i < points->GetCount(); ++i)
	{
		TVNG_CommandPoint* point = points->GetCommandPoint(i);
		if (anAboveFlag && locOrder(*point) <= anOrder)
			continue;
		if (!best || locOrder(*point) < locOrder(*best))
			best = point;
	}
	return best;
}

bool TVNG_ModeAssault::InitCommandPoints()
{
	const TVNG_CommandPoint* lowest = PrivNextPoint(0, false);
	const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	const s32 owner = GetDefaultCommandPointOwner();
	for (s32 i = 0; points && i < points->GetCount(); ++i)
	{
		TVNG_CommandPoint& point = *points->GetCommandPoint(i);
		point.SetOwner(owner);
		// The loop body runs only when a point exists, so lowest is not null here. Orders are
		// compared, not pointers, so points tied for the lowest all open.
		const bool openFlag = locOrder(point) == locOrder(*lowest);
		point.SetCapturable(openFlag);
		point.SetActive(openFlag);
	}
	return true;
}

void TVNG_ModeAssault::InitDeploymentZones()
{
	PLG_Game* game = locGame();
	const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
	if (!mission || game->IsSinglePlayer())
		return;
	TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetInstance();
	zones->SetZonesEnabled(true);
	// The first team's starting area goes to the coming round's defender.
	const bool swappedFlag = myRoundState == ROUND_PAUSE;
	// At the match start side 0 goes to team index 0 and side 1 to 1. In the pause defender is 1,
	// so side 0 goes to 1 and side 1 to 0.
	const s32 defender = swappedFlag ? 1 : 0;
	PLG_PlayerContainer& players = game->GetPlayers();
	for (s32 side = 0; side < TVNO_DeploymentZoneManager::NUM_TEAMS; ++side)
	{
		const char* mask = mission->GetStartingDeploymentAreaMask(side);
		if (!mask)
			continue;
		const s32 index = zones->AddZone(mask);
		players.AddDeploymentZone(mask);
		// Both teams lose the area first, because after the first round it still belongs to its
		// former holder.
		for (s32 team = 0; team < TVNO_DeploymentZoneManager::NUM_TEAMS; ++team)
			players.LoseDeploymentZone(mask, team);
		const s32 receiver = side == 0 ? defender : 1 - defender;
		zones->AddZoneToTeam(index, receiver);
		players.AddDeploymentZoneToTeam(mask, TeamOfWinnerIndex(receiver));
	}
	const TVNG_CommandPoint* lowest = PrivNextPoint(0, false);
	const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	for (s32 i = 0; points && i < points->GetCount(); ++i)
	{
		const TVNG_CommandPoint& point = *points->GetCommandPoint(i);
		// The defender may deploy at its points except the first one to be attacked; the attacker
		// starts with none of them and earns each by capture.
		if (&point == lowest)
			RemoveCommandPointZoneFromTeam(point, defender);
		else
			AddCommandPointZoneToTeam(defender, point);
		RemoveCommandPointZoneFromTeam(point, 1 - defender);
	}
}

void TVNG_ModeAssault::Update()
{
	if (myHoldFlag)
		return;
	// Until the game time starts, each update pushes the end of the round ahead, so that waiting
	// uses up no playing time.
	if (!myGameTimeStartedFlag)
	{
		const f32 now = QI_Time::ourCurrentTime;
		myRoundEndTime = now + myMaxGameLength;
		myTimeLeft = 0.0f;
		myRoundClockStart = now;
	}
	switch (myRoundState)
	{
	case ROUND_FIRST: PrivUpdateFirstRound(); break;
	case ROUND_PAUSE: PrivUpdatePause(); break;
	case ROUND_SECOND: PrivUpdateSecondRound(); break;
	default: break;
	}
}

void TVNG_ModeAssault::PrivUpdateFirstRound()
{
	const f32 now = QI_Time::ourCurrentTime;
	const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	const s32 count = points ? points->GetCount() : 0;
	// Runs once, on the first update of the round. It closes the points; UpdateCommandPoints then
	// finds no target further down and opens the lowest.
	if (myRoundBeginPendingFlag)
	{
		for (s32 i = 0; i < count; ++i)
		{
			TVNG_CommandPoint& point = *points->GetCommandPoint(i);
			point.SetActive(false);
			point.SetOwner(PLG_PlayerContainer::TEAM_1);
			point.SetCapturable(false);
		}
		myRoundBeginPendingFlag = false;
		myRoundStartTime = now;
	}
	// Counted before UpdateCommandPoints, which in the same update still logs the time of the last
	// capture, so the list is complete when the round ends.
	const bool secondHoldsAllFlag = count > 0 && points->CountOwnedBy(PLG_PlayerContainer::TEAM_2) == count;
	myTimeLeft = myRoundEndTime - now;
	myTickBalance->Step();
	if (!UpdateCommandPoints())
		return;
	if (!secondHoldsAllFlag && now <= myRoundEndTime)
		return;

	// The first round is over.
	if (const TVNG_CommandPoint* target = GetTarget())
		PrivTellCompleted(*target);
	// Placed in front of the capture times below: captures at 60, 130 and 200 s in a round of 200
	// s give 200, 60, 130, 200. The count of a finished round is therefore its captures plus one.
	myFirstRoundDuration = now - myRoundClockStart;
	// Must precede the calls below: InitDeploymentZones swaps the areas only in the pause, and
	// InitCommandPoints takes the owner from this state.
	myRoundState = ROUND_PAUSE;
	(void)myRound1Times.InsertFirst(myFirstRoundDuration);
	PLG_Game* game = locGame();
	if (game)
		game->ResetForNextRound();
	// During the pause this member holds the end of the pause, not of a round.
	myRoundEndTime = now + ourPauseLength;
	myTarget = NO_POINT;
	InitDeploymentZones();
	// Closes the points for their new owner; InitCommandPoints then opens the lowest again.
	for (s32 i = 0; i < count; ++i)
	{
		TVNG_CommandPoint& point = *points->GetCommandPoint(i);
		point.SetOwner(PLG_PlayerContainer::TEAM_2);
		point.SetCapturable(false);
		point.SetActive(false);
	}
	(void)InitCommandPoints();
	// Stays in force until the first update of the second round lifts it.
	if (game)
		game->SetSpawnersDisabled(true);
	PrivSendRoundInfo();
	PrivSendToAll(DATA_TIME_LEFT, myTimeLeft);
	PrivSendToAll(DATA_ROUND_STATE, myRoundState);
	myRoundBeginPendingFlag = true;
}

void TVNG_ModeAssault::PrivUpdatePause()
{
	const f32 now = QI_Time::ourCurrentTime;
	if (now > myRoundEndTime)
	{
		myRoundState = ROUND_SECOND;
		PrivSendToAll(DATA_ROUND_STATE, myRoundState);
		// Team 1 gets as long as team 2 used: a first round of 480 s sets the end 480 s after the
		// pause.
		myRoundEndTime = now + myFirstRoundDuration;
		myRoundClockStart = now;
	}
	// Does nothing while the pause lasts, but in the update that has just entered the second round
	// it already picks the first target.
	if (!UpdateCommandPoints())
		return;
	myTimeLeft = myFirstRoundDuration;
	PrivSendToAll(DATA_TIME_LEFT, myTimeLeft);
}

void TVNG_ModeAssault::PrivUpdateSecondRound()
{
	const f32 now = QI_Time::ourCurrentTime;
	if (myRoundBeginPendingFlag)
	{
		myRoundBeginPendingFlag = false;
		myRoundStartTime = now;
		if (PLG_Game* game = locGame())
			game->SetSpawnersDisabled(false);
	}
	myTimeLeft = myRoundEndTime - now;
	myTickBalance->Step();
	if (!UpdateCommandPoints())
		return;
	// The second team's captures of the first round and the first team's
	// of this one.
	const s32 secondTeamCaptures = myRound1Times.Count() - 1;
	// No correction by one here: the length of the second round is inserted only when it ends.
	const s32 firstTeamCaptures = myRound2Times.Count();
	// On equal captures the earlier last one wins: 3 each, with the third at 200 s for team 2 and
	// 170 s for team 1, ends the match for team 1. The test for more than zero also keeps index -1
	// from being read when neither side captured a point.
	const bool firstTeamWonFlag = firstTeamCaptures > secondTeamCaptures ||
		(firstTeamCaptures == secondTeamCaptures && firstTeamCaptures > 0 &&
			myRound1Times[myRound1Times.Count() - 1] > myRound2Times[firstTeamCaptures - 1]);
	const bool timeUpFlag = now >= myRoundEndTime;
	if (!timeUpFlag && !firstTeamWonFlag)
		return;

	// From here the state and the list agree for a finished round. Inserted before the comparison
	// above, the length would count as a capture.
	myRoundState = ROUND_OVER;
	(void)myRound2Times.InsertFirst(now - myRoundStartTime);
	PrivSendRoundInfo();
	PrivSendToAll(DATA_TIME_LEFT, myTimeLeft);
	PrivSendToAll(DATA_ROUND_STATE, myRoundState);
	// Time has precedence: if it runs out in the same update in which team 1 gets ahead, team 2
	// wins.
	GameOver(timeUpFlag ? WINNER_TEAM_2 : WINNER_TEAM_1, REASON_RULES);
	myTarget = NO_POINT;
}

bool TVNG_ModeAssault::UpdateCommandPoints()
{
	if (myRoundState != ROUND_FIRST && myRoundState != ROUND_SECOND)
		return true;
	const f32 now = QI_Time::ourCurrentTime;
	if (TVNG_CommandPoint* target = GetTarget())
	{
		// A capture is noticed by the target's team having become the attacker's; the capturing
		// itself happens in the point.
		if (target->GetTeam() == PrivAttacker())
		{
			const s32 attackerIndex = WinnerIndexOfTeam(PrivAttacker());
			AddCommandPointZoneToTeam(attackerIndex, *target);
			PrivTellCompleted(*target);
			TVNG_CommandPoint* next = PrivNextPoint(locOrder(*target), true);
			// After the last point there is no next one and the target is cleared, so the end of
			// the first round does not report that point as completed again.
			myTarget = next ? next->GetId() : NO_POINT;
			if (next && next != target)
			{
				target->SetCapturable(false);
				target->SetActive(false);
				PrivOpen(*next);
				PrivMakeTarget(*next);
			}
			// Times count from the round's first update: a start at 100 and a capture at 160 store
			// 60.
			QC_GrowingArray<f32>& times = myRoundState == ROUND_FIRST ? myRound1Times : myRound2Times;
			(void)times.Add(now - myRoundStartTime);
		}
	}
	else
	{
		// Reached at the start of a round, when no target is set yet.
		TVNG_CommandPoint* lowest = PrivNextPoint(0, false);
		if (!lowest)
		{
			QC_ERROR("No command points found while updating Command Points! No active command points scripted??");
			return false;
		}
		myTarget = lowest->GetId();
		lowest->SetActive(true);
		lowest->SetCapturable(true);
		lowest->SetActive(true);
		PrivMakeTarget(*lowest);
	}
	RefreshObjectives();
	return true;
}

void TVNG_ModeAssault::PrivOpen(TVNG_CommandPoint& aPoint)
{
	aPoint.SetCapturable(true);
	aPoint.SetActive(true);
}

void TVNG_ModeAssault::PrivMakeTarget(TVNG_CommandPoint& aPoint)
{
	for (s32 i = 0; i < aPoint.GetNumPerimeterPoints(); ++i)
	{
		// The fortifications go up for the team that holds the point at this moment, so the owner
		// has to be set before the point becomes the target.
		const TVNG_PerimeterPoint& perimeter = *aPoint.GetPerimeterPoint(i);
		for (s32 k = 0; k < perimeter.GetNumFortificationPoints(); ++k)
			perimeter.GetFortificationPoint(k)->SpawnNow(aPoint.GetTeam());
	}
	// The defender can no longer deploy at the point under attack.
	RemoveCommandPointZoneFromTeam(aPoint, WinnerIndexOfTeam(PrivDefender()));
	myObjectiveTime = QI_Time::ourCurrentTime;
}

void TVNG_ModeAssault::RefreshObjectives()
{
	const f32 now = QI_Time::ourCurrentTime;
	// Negative means nothing is waiting. A target chosen at 50.0 is not announced in that same
	// update, but in the first one with a later clock, which then resets the time to -1 so that it
	// is told once.
	if (myObjectiveTime < 0.0f || myObjectiveTime >= now)
		return;
	myObjectiveTime = -1.0f;
	if (const TVNG_CommandPoint* target = GetTarget())
	{
		TellObjectiveToTeam(PrivAttacker(), *target, OBJECTIVE_CURRENT, OBJECTIVE_ATTACK);
		TellObjectiveToTeam(PrivDefender(), *target, OBJECTIVE_CURRENT, OBJECTIVE_DEFEND);
	}
}

// Takes both roles from the current round, so it has to be called before myRoundState moves on;
// otherwise the two teams would get each other's message.
void TVNG_ModeAssault::PrivTellCompleted(const TVNG_CommandPoint& aPoint) const
{
	TellObjectiveToTeam(PrivAttacker(), aPoint, OBJECTIVE_ACHIEVED, OBJECTIVE_ATTACK);
	TellObjectiveToTeam(PrivDefender(), aPoint, OBJECTIVE_LOST, OBJECTIVE_DEFEND);
}

void TVNG_ModeAssault::PrivSendRoundInfo() const
{
	if (PLG_PlayerContainer* players = locPlayers())
	{
		// An empty list is passed as null, since it has no first element to take the address of.
		players->SetRoundInfo(u32(myRound1Times.Count()), myRound1Times.Count() ? &myRound1Times[0] : nullptr,
			u32(myRound2Times.Count()), myRound2Times.Count() ? &myRound2Times[0] : nullptr);
	}
}

// Falls back to team 1 when there is no game or no leading team, so the caller does not get
// NO_WINNER.
s32 TVNG_ModeAssault::GetCurrentWinner()
{
	const PLG_PlayerContainer* players = locPlayers();
	const s32 leader = players ? players->GetBestTeam().myTeam : NO_WINNER;
	return leader != NO_WINNER ? leader : s32(PLG_PlayerContainer::TEAM_1);
}

// For finished rounds a count of 1 means the length alone, hence no capture. Counts of 1 and 3 are
// flawless, as one side took two points and the other none; 1 and 1 are not.
bool TVNG_ModeAssault::WasFlawlessVictory()
{
	const s32 first = myRound1Times.Count();
	const s32 second = myRound2Times.Count();
	return (first == 1 && second > 1) || (second == 1 && first > 1);
}

// Points not owned by the attacker count for the defender, neutral ones included. Of 5 points with
// 2 taken by team 2, the first round shows 3 to 2; outside the rounds both teams show 1, a level
// balance.
s32 TVNG_ModeAssault::GetTeam1Ticks()
{
	const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	const s32 count = points ? points->GetCount() : 0;
	if (myRoundState == ROUND_FIRST)
		return count - (points ? points->CountOwnedBy(PLG_PlayerContainer::TEAM_2) : 0);
	if (myRoundState == ROUND_SECOND)
		return points ? points->CountOwnedBy(PLG_PlayerContainer::TEAM_1) : 0;
	return 1;
}

s32 TVNG_ModeAssault::GetTeam2Ticks()
{
	const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	const s32 count = points ? points->GetCount() : 0;
	if (myRoundState == ROUND_FIRST)
		return points ? points->CountOwnedBy(PLG_PlayerContainer::TEAM_2) : 0;
	if (myRoundState == ROUND_SECOND)
		return count - (points ? points->CountOwnedBy(PLG_PlayerContainer::TEAM_1) : 0);
	return 1;
}

bool TVNG_ModeAssault::OnPlayerJoinsTeam(s32 aSlot, s32 aTeam)
{
	PrivSendRoundInfo();
	PLG_PlayerContainer* players = locPlayers();
	const PLG_Player* record = players && aSlot >= 0 ? players->GetSlot(u32(aSlot)) : nullptr;
	if (!record || !record->myPlayer)
		return true;
	(void)record->myPlayer->SetGameModeData_Int(DATA_ROUND_STATE, myRoundState);
	const TVNG_CommandPoint* target = GetTarget();
	// Between the rounds there is nothing to attack or defend, so a joining player gets no
	// objective then.
	if (target && (myRoundState == ROUND_FIRST || myRoundState == ROUND_SECOND))
		TellObjectiveToSlot(aSlot, *target, OBJECTIVE_CURRENT, aTeam == PrivDefender() ? OBJECTIVE_DEFEND : OBJECTIVE_ATTACK);
	return true;
}

bool TVNG_ModeAssault::OnPlayerChangedTeam(s32 aSlot, s32 aTeam)
{
	if (const TVNG_CommandPoint* target = GetTarget())
	{
		// A player now on the defending side left the attackers.
		const bool leftAttackersFlag = (myRoundState == ROUND_FIRST && aTeam == PLG_PlayerContainer::TEAM_1) ||
			(myRoundState == ROUND_SECOND && aTeam == PLG_PlayerContainer::TEAM_2);
		// aTeam is the new team, so the objective withdrawn is that of the side left: moving to
		// team 2 in the first round withdraws the defence.
		TellObjectiveToSlot(aSlot, *target, OBJECTIVE_WITHDRAWN, leftAttackersFlag ? OBJECTIVE_ATTACK : OBJECTIVE_DEFEND);
	}
	return true;
}

bool TVNG_ModeAssault::SendPlayerStartData(PLCO_IPlayer& aPlayer)
{
	// Only a failure here is reported to the caller; the results of the two sends below are
	// ignored. The round state goes out as 0 and is replaced by the real one in OnPlayerJoinsTeam.
	if (!SendGameModeData(aPlayer))
		return false;
	(void)aPlayer.SetGameModeData_Int(DATA_ROUND_STATE, 0);
	(void)aPlayer.SetGameModeData_Float(DATA_TIME_LEFT, myTimeLeft);
	return true;
}
