/*
 * Moves a front along a line of command points ordered around 0, with positive orders on the first
 * team's side and negative ones on the second's. InitDeploymentZones makes the point of order 0
 * the front; UpdateFront then reacts to changes of owner by opening and closing points, moving
 * deployment zones and telling the teams their objectives. Running off an end of the line wins at
 * once; otherwise Update judges the front's position when the time is up. Points are kept as ids,
 * and the team indices 0 and 1 used for zones and objectives are not the team ids that GetTeam
 * returns.
 */
#include "TVNG_ModeTOW.h"

#include "PLCO_IPlayer.h"
#include "PLG_Game.h"
#include "PLG_PlayerContainer.h"
#include "QI_Time.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_PerimeterPoint.h"

namespace
{
	const char* const locModeName = "TugOfWar";

	PLG_PlayerContainer* locPlayers()
	{
		PLG_Game* game = PLG_Game::GetCurrent();
		return game ? &game->GetPlayers() : nullptr;
	}
}

TVNG_ModeTOW::TVNG_ModeTOW(const Ice* aSettings)
	: TVNG_GameMode(MODE_TUG_OF_WAR, aSettings)
	, myFront(NO_POINT)
	, mySecondPoint(NO_POINT)
	, myEndTime(0.0f)
	, myAttackObjectives{ NO_POINT, NO_POINT }
	, myDefendObjectives{ NO_POINT, NO_POINT }
	, myTeam1AdvancedFlag(false)
	, myTeam2AdvancedFlag(false)
	, myBreakthroughFlag(false)
	, myEndOrder(0)
	, myEndTeam1Count(0)
	, myEndTeam2Count(0)
{
	// The end order and the perimeter counts are not registered, since PrivNoteEnd fills them anew
	// before Update reads them.
	AddMemoryMember("myFront", &myFront);
	AddMemoryMember("mySecondPoint", &mySecondPoint);
	AddTimeMember("myEndTime", &myEndTime);
	AddMemoryMember("myAttackObjectives", &myAttackObjectives);
	AddMemoryMember("myDefendObjectives", &myDefendObjectives);
	AddMemoryMember("myTeam1AdvancedFlag", &myTeam1AdvancedFlag);
	AddMemoryMember("myTeam2AdvancedFlag", &myTeam2AdvancedFlag);
	AddMemoryMember("myBreakthroughFlag", &myBreakthroughFlag);
}

bool TVNG_ModeTOW::Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* /*aModeName*/,
	bool aMultiplayerFlag)
{
	return TVNG_GameMode::Init(aMission, aModeList, locModeName, aMultiplayerFlag);
}

bool TVNG_ModeTOW::StartGameLogic()
{
	myEndTime = QI_Time::ourCurrentTime + myMaxGameLength;
	myTimeLeft = 0.0f;
	PrivSendToAll(DATA_TIME_LEFT, 0.0f);
	myTeam1AdvancedFlag = false;
	myTeam2AdvancedFlag = false;
	myBreakthroughFlag = false;
	myGameState = STATE_RUNNING;
	return true;
}

bool TVNG_ModeTOW::StartGameTime()
{
	TVNO_GameMode::StartGameTime();
	// Starts the full length again, so time spent before this call does not count: with 900 s and
	// a call at 40 s the match ends at 940 s.
	myEndTime = QI_Time::ourCurrentTime + myMaxGameLength;
	myTimeLeft = 0.0f;
	PrivSendToAll(DATA_TIME_LEFT, 0.0f);
	return true;
}

void TVNG_ModeTOW::InitDeploymentZones()
{
	PLG_Game* game = PLG_Game::GetCurrent();
	if (!game || game->IsSinglePlayer())
		return;
	TVNG_GameMode::InitDeploymentZones();
	const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	for (s32 i = 0; points && i < points->GetCount(); ++i)
	{
		TVNG_CommandPoint& point = *points->GetCommandPoint(i);
		const s32 order = point.GetToWCaptureOrder();
		if (order == 0)
		{
			// The middle point is neither side's home, so neither may deploy there and both have
			// to attack it. The slots are written without a message; OnPlayerJoinsTeam tells each
			// player.
			RemoveCommandPointZoneFromTeam(point, 0);
			RemoveCommandPointZoneFromTeam(point, 1);
			myFront = point.GetId();
			myAttackObjectives[0] = myFront;
			myAttackObjectives[1] = myFront;
			continue;
		}
		// The side whose home the point is.
		const s32 home = order > 0 ? 0 : 1;
		AddCommandPointZoneToTeam(home, point);
		RemoveCommandPointZoneFromTeam(point, 1 - home);
		PrivActivate(point, false);
	}
}

TVNG_CommandPoint* TVNG_ModeTOW::PrivPointOfOrder(s32 anOrder)
{
	const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	return points ? points->FindByToWCaptureOrder(anOrder) : nullptr;
}

void TVNG_ModeTOW::PrivActivate(TVNG_CommandPoint& aPoint, bool anActiveFlag)
{
	aPoint.SetActive(anActiveFlag);
	aPoint.SetCapturable(anActiveFlag);
}

void TVNG_ModeTOW::PrivSetObjective(s32* aSlots, s32 aTeamIndex, const TVNG_CommandPoint* aPoint, s32 aState)
{
	const s32 id = aPoint ? aPoint->GetId() : NO_POINT;
	// Setting the objective a team already has sends nothing; a null point always goes on, so that
	// the old one is withdrawn.
	if (aPoint && aSlots[aTeamIndex] == id)
		return;
	const s32 team = TeamOfWinnerIndex(aTeamIndex);
	if (const TVNG_CommandPoint* previous = FindPoint(aSlots[aTeamIndex]))
	{
		// The owner at this moment decides between achieved and lost, so ownership must be settled
		// before the slot changes.
		TellObjectiveToTeam(team, *previous, previous->GetTeam() == team ? OBJECTIVE_ACHIEVED : OBJECTIVE_LOST, aState);
		TellObjectiveToTeam(team, *previous, OBJECTIVE_WITHDRAWN, aState);
	}
	aSlots[aTeamIndex] = id;
	if (aPoint)
		TellObjectiveToTeam(team, *aPoint, OBJECTIVE_CURRENT, aState);
}

void TVNG_ModeTOW::PrivSendBalance() const
{
	const TVNG_CommandPoint* front = GetFront();
	const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	PLG_PlayerContainer* players = locPlayers();
	if (!front || !points || !players)
		return;
	const s32 count = points->GetCount();
	const s32 order = front->GetToWCaptureOrder();
	if (order == 0)
	{
		players->UpdateBalance(1.0f, 1.0f, 0);
		return;
	}
	// The front's distance from the middle plus half the line. With 5 points and the front at
	// order 1, k is 1 + 2 = 3 and the balance is 2 to 3; at order -1 it is 3 to 2.
	const s32 k = (order > 0 ? order : -order) + (count - 1) / 2;
	if (order > 0)
		players->UpdateBalance(f32(count - k), f32(k), 0);
	else
		players->UpdateBalance(f32(k), f32(count - k), 0);
}

// Works as a state machine with one or two contested points. A single front waits until a team
// owns it; then a neighbour joins it, and in such a pair the front lies one step farther from
// order 0 than the second point. When one of the pair goes neutral, the other closes and the
// neutral one stays as the single front. For example, the second team takes 0, so 0 becomes the
// second point and 1 the front; if 1 then goes neutral, 0 closes and 1 is fought over alone. False
// means there is no front, or none is left to move to.
bool TVNG_ModeTOW::UpdateFront()
{
	TVNG_CommandPoint* front = GetFront();
	if (!front)
		return false;
	TVNG_CommandPoint* second = GetSecondPoint();
	const s32 order = front->GetToWCaptureOrder();
	if (!second)
	{
		const s32 owner = front->GetTeam();
		if (owner == PLG_PlayerContainer::TEAM_2 && order >= 0)
		{
			// The second team took it: the front moves toward the first
			// team's end.
			mySecondPoint = front->GetId();
			second = front;
			front = PrivPointOfOrder(order + 1);
			myFront = front ? front->GetId() : NO_POINT;
			// The line has ended. mySecondPoint still names the point just taken, and Update reads
			// the winner from its owner.
			if (!front)
				return false;
			// The new front needs an owner: a neutral one would make the pair collapse on the next
			// update.
			front->SetOwner(PLG_PlayerContainer::TEAM_1);
			PrivActivate(*front, true);
			PrivSetAttack(1, front);
			PrivSetDefend(1, second);
			PrivSetDefend(0, front);
			myTeam2AdvancedFlag = true;
			RemoveCommandPointZoneFromTeam(*front, 0);
		}
		else if (owner == PLG_PlayerContainer::TEAM_1 && order > 0)
		{
			// The first team holds a home point: the point before it is
			// fought over.
			second = PrivPointOfOrder(order - 1);
			if (!second)
				return true;
			mySecondPoint = second->GetId();
			PrivActivate(*second, true);
			PrivSetAttack(0, second);
			PrivSetDefend(1, second);
			myTeam1AdvancedFlag = true;
			RemoveCommandPointZoneFromTeam(*second, 1);
		}
		else if (owner == PLG_PlayerContainer::TEAM_1)
		{
			// The first team took it: the front moves toward the second
			// team's end.
			mySecondPoint = front->GetId();
			// Orders above 0 went to the branch before, so this is the middle or a point on the
			// second team's side: from 0 the front moves to -1.
			second = front;
			front = PrivPointOfOrder(order - 1);
			myFront = front ? front->GetId() : NO_POINT;
			if (!front)
				return false;
			front->SetOwner(PLG_PlayerContainer::TEAM_2);
			PrivActivate(*front, true);
			PrivSetAttack(0, front);
			PrivSetAttack(1, second);
			PrivSetDefend(0, second);
			PrivSetDefend(1, front);
			myTeam1AdvancedFlag = true;
			RemoveCommandPointZoneFromTeam(*front, 1);
		}
		else if (owner == PLG_PlayerContainer::TEAM_2)
		{
			// Only orders below 0 get here, as the first branch takes the rest. If the second team
			// wins back -1, point 0 opens again as the second point.
			second = PrivPointOfOrder(order + 1);
			if (!second)
				return true;
			mySecondPoint = second->GetId();
			PrivActivate(*second, true);
			PrivSetAttack(1, second);
			PrivSetDefend(0, second);
			myTeam2AdvancedFlag = true;
			RemoveCommandPointZoneFromTeam(*second, 0);
		}
		else
		{
			return true;
		}
	}
	else if (front->GetTeam() == 0)
	{
		// The front point went neutral: the pair collapses onto it.
		PrivActivate(*second, false);
		// The closed point's zone goes to the side that was pushing: with the front at 1 and the
		// second point at 0, index 1, the second team, gets it.
		AddCommandPointZoneToTeam(order >= second->GetToWCaptureOrder() ? 1 : 0, *second);
		mySecondPoint = NO_POINT;
		if (order < 0)
		{
			PrivSetAttack(1, nullptr);
			PrivSetDefend(1, front);
			PrivSetDefend(0, nullptr);
		}
		else if (order > 0)
		{
			PrivSetAttack(0, nullptr);
			PrivSetDefend(0, front);
			PrivSetDefend(1, nullptr);
		}
	}
	else if (second->GetTeam() == 0)
	{
		// The second point went neutral: the front moves back onto it.
		PrivActivate(*front, false);
		if (front->GetTeam() == PLG_PlayerContainer::TEAM_1)
		{
			PrivSetDefend(1, second);
			PrivSetAttack(1, nullptr);
			PrivSetDefend(0, nullptr);
		}
		else
		{
			PrivSetDefend(0, second);
			PrivSetAttack(0, nullptr);
			PrivSetDefend(1, nullptr);
		}
		// Here the front closes and its zone returns to its home side: with the front at 1 and the
		// second point at 0 that is index 0, the first team.
		AddCommandPointZoneToTeam(order < second->GetToWCaptureOrder() ? 1 : 0, *front);
		myFront = mySecondPoint;
		mySecondPoint = NO_POINT;
	}
	else
	{
		return true;
	}
	PrivSendBalance();
	return true;
}

void TVNG_ModeTOW::PrivNoteEnd(const TVNG_CommandPoint& aPoint)
{
	myEndOrder = aPoint.GetToWCaptureOrder();
	myEndTeam1Count = 0;
	myEndTeam2Count = 0;
	for (s32 i = 0; i < aPoint.GetNumPerimeterPoints(); ++i)
	{
		const s32 team = aPoint.GetPerimeterPoint(i)->GetTeam();
		myEndTeam1Count += team == PLG_PlayerContainer::TEAM_1 ? 1 : 0;
		myEndTeam2Count += team == PLG_PlayerContainer::TEAM_2 ? 1 : 0;
	}
}

void TVNG_ModeTOW::Update()
{
	if (myHoldFlag)
		return;
	const f32 now = QI_Time::ourCurrentTime;
	if (myGameTimeStartedFlag)
	{
		myTimeLeft = myEndTime - now;
	}
	else
	{
		// Until the game time starts the end slides along with the clock, so time cannot run out,
		// though a breakthrough can still end the match.
		myEndTime = now + myMaxGameLength;
		myTimeLeft = 0.0f;
	}
	if (!UpdateFront())
	{
		if (const TVNG_CommandPoint* second = GetSecondPoint())
		{
			myBreakthroughFlag = true;
			PrivNoteEnd(*second);
			myGameState = STATE_ENDING;
			GameOver(second->GetTeam() == PLG_PlayerContainer::TEAM_1 ? WINNER_TEAM_1 : WINNER_TEAM_2, REASON_RULES);
		}
	}
	const TVNG_CommandPoint* front = GetFront();
	// The state test keeps a match that a breakthrough has just ended from being judged again on
	// time.
	if (now <= myEndTime || !front || myGameState != STATE_RUNNING)
		return;
	PrivNoteEnd(*front);
	s32 winner = WINNER_NONE;
	if (myEndOrder > 0)
		winner = WINNER_TEAM_2;
	else if (myEndOrder < 0)
		winner = WINNER_TEAM_1;
	else if (myEndTeam1Count != myEndTeam2Count)
		winner = myEndTeam1Count > myEndTeam2Count ? WINNER_TEAM_1 : WINNER_TEAM_2;
	// With the front at 0 and equal perimeter counts the match plays on, and later updates judge
	// it again until, say, 3 perimeter points stand against 2 or the front has moved.
	if (winner == WINNER_NONE)
		return;
	myGameState = STATE_ENDING;
	GameOver(winner, REASON_RULES);
}

s32 TVNG_ModeTOW::GetCurrentWinner()
{
	const TVNG_CommandPoint* front = GetFront();
	const TVNG_CommandPoint* second = GetSecondPoint();
	// With the front at 1 and the second point at 0 the second team is pushing, so it leads.
	if (second)
		return front && second->GetToWCaptureOrder() < front->GetToWCaptureOrder() ? PLG_PlayerContainer::TEAM_2 : PLG_PlayerContainer::TEAM_1;
	return front && front->GetTeam() == PLG_PlayerContainer::TEAM_2 ? PLG_PlayerContainer::TEAM_2 : PLG_PlayerContainer::TEAM_1;
}

bool TVNG_ModeTOW::WasFlawlessVictory()
{
	// Exactly one team may have advanced. Winning back a home point and so reopening the next one
	// also counts as an advance, so a loser that managed this spoils the flawless win.
	return myBreakthroughFlag && myTeam1AdvancedFlag != myTeam2AdvancedFlag;
}

bool TVNG_ModeTOW::OnPlayerJoinsTeam(s32 aSlot, s32 aTeam)
{
	PrivSendObjectives(aSlot, aTeam == PLG_PlayerContainer::TEAM_1 ? 0 : 1, OBJECTIVE_CURRENT);
	return true;
}

bool TVNG_ModeTOW::OnPlayerChangedTeam(s32 aSlot, s32 aTeam)
{
	// The indices are swapped compared with OnPlayerJoinsTeam: aTeam is taken as the new team, and
	// the objectives of the other one are withdrawn.
	PrivSendObjectives(aSlot, aTeam == PLG_PlayerContainer::TEAM_1 ? 1 : 0, OBJECTIVE_WITHDRAWN);
	return true;
}

bool TVNG_ModeTOW::SendPlayerStartData(PLCO_IPlayer& aPlayer)
{
	if (!SendGameModeData(aPlayer))
		return false;
	(void)aPlayer.SetGameModeData_Float(DATA_TIME_LEFT, myTimeLeft);
	return true;
}

void TVNG_ModeTOW::PrivSendObjectives(s32 aSlot, s32 aTeamIndex, s32 aKind) const
{
	if (const TVNG_CommandPoint* point = FindPoint(myAttackObjectives[aTeamIndex]))
		TellObjectiveToSlot(aSlot, *point, aKind, OBJECTIVE_ATTACK);
	if (const TVNG_CommandPoint* point = FindPoint(myDefendObjectives[aTeamIndex]))
		TellObjectiveToSlot(aSlot, *point, aKind, OBJECTIVE_DEFEND);
}
