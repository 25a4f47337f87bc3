/*
 * Turns the units standing in a circle into an owner, capture values per player slot and progress
 * for the area's fortifications. Evaluate gathers the units, counts teams and values, then either
 * settles an unowned area or updates the fortifications and looks for a change of owner. The slot
 * values are working data shared between these steps: ReportBuildProgress divides scores by them,
 * and an owned area wipes them after the update. Blasts take a separate path, where
 * RequestOwnerRecheck notes a time and RecheckOwner acts on it later. Saved fortifications come
 * back through CreateDynamicMember.
 */
#include "TVNG_PerimeterPoint.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"
#include "PLG_MatchContext.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_FortificationPoint.h"

#include <algorithm>
#include <cstring>

namespace
{
	const char* const locFortificationMember = "TVNG_FortificationPoint";
	const char* const locIdParameter = "myId";
	const char* const locLevelParameter = "myLevel";
	const s32 locListRoom = 8;
	const s32 locListStep = 8;
	// Any negative time means that no re-check is pending; both re-check methods test for below 0,
	// not for this exact value.
	const f32 locNoRecheck = -1.0f;
	// What one unit that may capture adds to the capture value.
	const s32 locUnitCaptureValue = 1;
	const s32 locHumanPlayer = 0;

	PLG_PlayerContainer* locPerimeterPlayers()
	{
		PLG_MatchContext* game = PLG_MatchContext::Current();
		return game ? &game->GetPlayers() : nullptr;
	}

	// A finished fortification counts as well, so a point with a completed one cannot change hands
	// in Evaluate, is not cleared by RecheckOwner and is not released when its command point turns
	// neutral.
	bool locIsBuilding(const TVNG_FortificationPoint& aPoint)
	{
		const s32 state = aPoint.GetState();
		return state == TVNG_FortificationPoint::STATE_REPAIRING || state == TVNG_FortificationPoint::STATE_DROPPING ||
			   state == TVNG_FortificationPoint::STATE_DONE;
	}

	bool locIsWaiting(const TVNG_FortificationPoint& aPoint)
	{
		const s32 state = aPoint.GetState();
		return state == TVNG_FortificationPoint::STATE_IDLE || state == TVNG_FortificationPoint::STATE_TIMER;
	}
}

TVNG_PerimeterPoint::TVNG_PerimeterPoint(s32 anId, TVNG_CommandPoint* aCommandPoint, const QC_Vector3f& aPosition, f32 aRadius, s32 aTeam)
	: PLCO_Persistent<TVNG_PerimeterPoint>(u32(anId))
	, myId(anId)
	, myCommandPoint(aCommandPoint)
	, myPosition(aPosition)
	, myRadius(aRadius)
	, myTeam(aTeam)
	, myInternalState(aTeam != 0 ? 1 : 0)
	, myIsOccupiedFlag(false)
	, myIsFortifiedFlag(false)
	, myMaxFortificationLevel(0)
	, myCurrentLevel(1)
	, myOwnerRecheckTime(locNoRecheck)
	, myFortificationsFrozenFlag(false)
	, myTeamCount(0)
	, myCaptureTotal(0)
{
	(void)myFortificationPoints.Init(locListRoom, locListStep);
	(void)myUnits.Init(locListRoom, locListStep);
	(void)myOwners.Init(locListRoom, locListStep);
	AddMemoryMember("myPosition", &myPosition);
	AddMemoryMember("myRadius", &myRadius);
	AddMemoryMember("myTeam", &myTeam);
	AddMemoryMember("myInternalState", &myInternalState);
	AddMemoryMember("myIsOccupiedFlag", &myIsOccupiedFlag);
	AddMemoryMember("myIsFortifiedFlag", &myIsFortifiedFlag);
	AddMemoryMember("myMaxFortificationLevel", &myMaxFortificationLevel);
	// The lists are initialised and the members registered before this call, since loading writes
	// into both. The slot values and the current level are not among the registered members and
	// are therefore set up afterwards.
	LoadMembers();
	PrivClearSlotValues();
	if (PLCO_PersistenceManager::IsLoading())
	{
		// The highest level is that of the points the save holds.
		myMaxFortificationLevel = 0;
		// The saved maximum is dropped and counted again, so that SelectCurrentLevel, which
		// ignores levels above it, works with the fortifications that are really in the list.
		for (const TVNG_FortificationPoint* fortification : myFortificationPoints)
			myMaxFortificationLevel = std::max(myMaxFortificationLevel, fortification->GetLevel());
		SelectCurrentLevel(false);
	}
}

TVNG_PerimeterPoint::~TVNG_PerimeterPoint()
{
	myFortificationPoints.DeleteAll();
}

// The list is emptied first, so without a match, or while all units are disabled, the callers see
// an area with nobody in it and not the units of an earlier call.
void TVNG_PerimeterPoint::PrivCollectUnits(QC_GrowingArray<PLG_Unit*>& aUnits) const
{
	(void)aUnits.SetSize(0);
	PLG_MatchContext* game = PLG_MatchContext::Current();
	if (!game || game->AreAllUnitsDisabled())
		return;
	for (PLG_Unit* unit : game->GetUnits().GetUnitsInRadius(myPosition, myRadius))
	{
		if (unit->IsAlive() && !unit->myRemovedFlag)
			(void)aUnits.Add(unit);
	}
}

// Runs in a fixed order: reset the results, collect the units, derive flags and values, then act
// by internal state. State 0 can only gain a first owner; state 1 updates the fortifications and
// may be released or captured. While the command point is inactive no units are looked at, yet the
// fortifications of an owned area are still updated.
void TVNG_PerimeterPoint::Evaluate()
{
	myIsOccupiedFlag = false;
	myIsFortifiedFlag = false;
	myCaptureTotal = 0;
	myTeamCount = 0;
	(void)myOwners.SetSize(0);
	if (!myCommandPoint->IsActive())
	{
		(void)myUnits.SetSize(0);
		if (myTeam != 0)
			PrivUpdateFortifications();
		PrivClearSlotValues();
		return;
	}

	PrivCollectUnits(myUnits);
	// A fortification counts as a unit of its team.
	for (const TVNG_FortificationPoint* fortification : myFortificationPoints)
	{
		if (!locIsBuilding(*fortification))
			continue;
		// The unit of a fortification may already be in the list because it stands within the
		// radius; adding it twice would be wasted work and would distort the unit list used for
		// scoring.
		if (PLG_Unit* unit = fortification->GetUnit())
			(void)myUnits.AddUnique(unit);
	}

	PLG_PlayerContainer* players = locPerimeterPlayers();
	s32 presentTeam = 0;
	s32 previousTeam = -1;
	for (s32 i = 0; i < myUnits.Count();)
	{
		PLG_Unit* unit = myUnits[i];
		// Units that can neither capture nor are fortifications leave the list for good, so
		// GetUnits and the score code never see them. The index stays where it is, because another
		// unit now fills that place.
		if (!unit->myPointCapturerFlag && !unit->myIsFortificationUnitFlag)
		{
			(void)myUnits.RemoveAtIndex(i);
			continue;
		}
		const s32 team = unit->GetTeam();
		// Counts changes of team between neighbours in the list: teams 1, 1, 2 give 2, but 1, 2, 1
		// give 3. The code below only tells 0, 1 and more apart, and 1 does mean that a single
		// team is present.
		if (myTeamCount == 0 || team != previousTeam)
			++myTeamCount;
		previousTeam = team;
		presentTeam = team;
		myIsOccupiedFlag = true;
		// A fortification's unit occupies the area for its team but neither fortifies it nor adds
		// capture value; only the owner's other units do.
		if (team == myTeam && !unit->myIsFortificationUnitFlag)
		{
			myIsFortifiedFlag = true;
			myCaptureTotal += locUnitCaptureValue;
			const u32 slot = players ? players->FindSlot(unit->GetPlayer()) : u32(NUM_PLAYER_SLOTS);
			if (slot < u32(NUM_PLAYER_SLOTS))
				mySlotValues[slot] += locUnitCaptureValue;
		}
		if (PLCO_IPlayer* owner = unit->GetPlayer())
			(void)myOwners.AddUnique(owner);
		++i;
	}
	// The flag was set by a unit of the owning team, so with a team count of 1 that team is alone
	// here. A contested area or a neutral command point takes the flag back.
	if (myTeamCount != 1 || myCommandPoint->GetTeam() == 0)
		myIsFortifiedFlag = false;

	if (myInternalState == 0)
	{
		// Anyone present stops the running timers, but only a single team becomes the owner. With
		// teams 1 and 2 both inside, the count is 2 and the area stays neutral.
		if (myCommandPoint->IsCapturable() && myTeamCount >= 1)
		{
			PrivResetTimers();
			if (myTeamCount == 1)
			{
				SetOwner(presentTeam);
				PrivResetTimers();
			}
		}
		return;
	}

	// The update has to come before the wipe, because ReportBuildProgress and GetPlayerSlotValue
	// read the slot values. Once Evaluate has returned, an owned area answers 0 for every player.
	PrivUpdateFortifications();
	PrivClearSlotValues();
	if (myCommandPoint->GetTeam() == 0)
	{
		// Under a neutral command point the area keeps its owner only while that team stands in it
		// alone or a fortification is in progress. An empty area has a team count of 0 and is
		// released.
		const bool ownTeamAloneFlag = myTeamCount == 1 && presentTeam == myTeam;
		if (!ownTeamAloneFlag && !IsFortificationInProgress())
			PrivRelease();
		return;
	}
	if (!myCommandPoint->IsCapturable() || myTeamCount != 1 || IsFortificationInProgress())
		return;
	myInternalState = 1;
	if (presentTeam != myTeam)
		TVNG_CommandPointContainer::RaiseScriptEvent("OnPerimeterPointCaptured", myId, presentTeam);
	// Units without a player cannot take the area over: at least one unit in the list must have
	// one before myTeam changes.
	const bool ownedUnitFlag = std::any_of(myUnits.begin(), myUnits.end(), [](const PLG_Unit* aUnit) { return aUnit->GetPlayer() != nullptr; });
	if (ownedUnitFlag && presentTeam != myTeam)
	{
		myTeam = presentTeam;
		if (players)
			players->SetPerimeterPointOwner(myId, presentTeam);
	}
}

// Unlike SetOwner(0), this tells the players but raises no script event.
void TVNG_PerimeterPoint::PrivRelease()
{
	myInternalState = 0;
	myTeam = 0;
	if (PLG_PlayerContainer* players = locPerimeterPlayers())
		players->SetPerimeterPointOwner(myId, 0);
}

void TVNG_PerimeterPoint::PrivUpdateFortifications()
{
	for (TVNG_FortificationPoint* fortification : myFortificationPoints)
		fortification->UpdateLevel(myCurrentLevel);
}

void TVNG_PerimeterPoint::PrivClearSlotValues()
{
	std::fill(mySlotValues, mySlotValues + NUM_PLAYER_SLOTS, 0);
}

void TVNG_PerimeterPoint::PrivResetTimers()
{
	for (TVNG_FortificationPoint* fortification : myFortificationPoints)
	{
		if (fortification->GetState() == TVNG_FortificationPoint::STATE_TIMER)
			fortification->Reset();
	}
}

void TVNG_PerimeterPoint::RecheckOwner()
{
	if (myOwnerRecheckTime < 0.0f || myOwnerRecheckTime >= QI_Time::ourCurrentTime)
		return;
	// Cleared before the checks, so one request leads to one re-check even when a fortification in
	// progress ends it early.
	myOwnerRecheckTime = locNoRecheck;
	if (IsFortificationInProgress())
		return;
	// A local list is used so that the units of the last evaluation, which GetUnits hands out,
	// stay untouched between evaluations.
	QC_GrowingArray<PLG_Unit*> units;
	(void)units.Init(locListRoom, locListStep);
	PrivCollectUnits(units);
	const s32 holder = myCommandPoint->GetTeam();
	if (std::none_of(units.begin(), units.end(), [holder](const PLG_Unit* aUnit) { return aUnit->GetTeam() == holder; }))
		myTeam = 0;
}

void TVNG_PerimeterPoint::RequestOwnerRecheck(f32 aTime)
{
	// The earliest request wins: with 50 pending, a request for 48 replaces it and one for 52 is
	// dropped.
	if (myOwnerRecheckTime < 0.0f || aTime < myOwnerRecheckTime)
		myOwnerRecheckTime = aTime;
}

bool TVNG_PerimeterPoint::AddFortificationPoint(const char* aName, s32 aLevel)
{
	const char* name = aName ? aName : "";
	for (const TVNG_FortificationPoint* fortification : myFortificationPoints)
	{
		if (fortification->GetLevel() == aLevel)
		{
			QC_ERROR("MAPTEAM: Fortification %s with level %u exists already", name, u32(aLevel));
			return false;
		}
	}
	TVNG_FortificationPoint* fortification = new TVNG_FortificationPoint(s32(QC_HashString(name)), aLevel, this);
	if (!fortification->Init())
	{
		QC_ERROR("MAPTEAM: Failed to create fortification %s with level %u", name, u32(aLevel));
		delete fortification;
		return false;
	}
	// Only a fortification whose Init succeeded enters the list, which owns it from here on; a
	// failed one has been deleted above.
	PrivAppend(fortification);
	if (PLG_PlayerContainer* players = locPerimeterPlayers())
		players->AddCNMH_Zone(myId, fortification->GetId(), aLevel);
	return true;
}

void TVNG_PerimeterPoint::PrivAppend(TVNG_FortificationPoint* aPoint)
{
	(void)myFortificationPoints.Add(aPoint);
	myMaxFortificationLevel = std::max(myMaxFortificationLevel, aPoint->GetLevel());
}

// There is no test for an unchanged owner, so each call tells the players and raises the event
// again.
void TVNG_PerimeterPoint::SetOwner(s32 aTeam)
{
	myTeam = aTeam;
	myInternalState = aTeam != 0 ? 1 : 0;
	if (PLG_PlayerContainer* players = locPerimeterPlayers())
		players->SetPerimeterPointOwner(myId, aTeam);
	TVNG_CommandPointContainer::RaiseScriptEvent("OnPerimeterPointCaptured", myId, aTeam);
}

bool TVNG_PerimeterPoint::IsFortificationInProgress() const
{
	return std::any_of(myFortificationPoints.begin(), myFortificationPoints.end(),
		[](const TVNG_FortificationPoint* aPoint) { return locIsBuilding(*aPoint); });
}

void TVNG_PerimeterPoint::SelectCurrentLevel(bool aStartTimersFlag)
{
	if (myFortificationsFrozenFlag)
		return;
	// The lowest level from 1 to the highest that still waits.
	s32 level = 0;
	// With level 1 done and levels 2 and 3 idle the result is 2. When nothing waits the level
	// stays 0, and the current level is kept.
	for (const TVNG_FortificationPoint* fortification : myFortificationPoints)
	{
		const s32 candidate = fortification->GetLevel();
		if (candidate >= 1 && candidate <= myMaxFortificationLevel && locIsWaiting(*fortification) && (level == 0 || candidate < level))
			level = candidate;
	}
	if (level == 0)
		return;
	if (level != myCurrentLevel)
	{
		for (const TVNG_FortificationPoint* fortification : myFortificationPoints)
		{
			// A fortification still dropping on another level holds the change back. If level 1 is
			// dropping and level 2 idle, level 2 is the candidate but the current level remains 1
			// until a later call.
			if (fortification->GetLevel() != level && fortification->GetState() == TVNG_FortificationPoint::STATE_DROPPING)
				return;
		}
	}
	myCurrentLevel = level;
	if (!aStartTimersFlag)
		return;
	for (TVNG_FortificationPoint* fortification : myFortificationPoints)
	{
		if (fortification->GetLevel() == level && locIsWaiting(*fortification))
			fortification->StartTimer();
	}
}

void TVNG_PerimeterPoint::OnFortificationDestroyed(s32 aLevel, s32 aFortificationId)
{
	const bool otherBuildingFlag = std::any_of(myFortificationPoints.begin(), myFortificationPoints.end(),
		[aLevel, aFortificationId](const TVNG_FortificationPoint* aPoint) {
			return aPoint->GetLevel() == aLevel && aPoint->GetId() != aFortificationId && locIsBuilding(*aPoint);
		});
	// Going back to a lower level needs another fortification in progress there, and none dropping
	// on the current level. The current level's fortifications are reset first, so that none of
	// them goes on building after the switch.
	if (otherBuildingFlag && aLevel < myCurrentLevel)
	{
		const s32 current = myCurrentLevel;
		const bool droppingFlag = std::any_of(myFortificationPoints.begin(), myFortificationPoints.end(), [current](const TVNG_FortificationPoint* aPoint) {
			return aPoint->GetLevel() == current && aPoint->GetState() == TVNG_FortificationPoint::STATE_DROPPING;
		});
		if (!droppingFlag)
		{
			for (TVNG_FortificationPoint* fortification : myFortificationPoints)
			{
				if (fortification->GetLevel() == current)
					fortification->Reset();
			}
			myCurrentLevel = aLevel;
		}
	}
	SelectCurrentLevel(true);
	// Has to follow SelectCurrentLevel, which may just have started timers: afterwards only the
	// destroyed fortification can still have one running.
	for (TVNG_FortificationPoint* fortification : myFortificationPoints)
	{
		if (fortification->GetId() != aFortificationId && fortification->GetState() == TVNG_FortificationPoint::STATE_TIMER)
			fortification->Reset();
	}
	TVNG_CommandPointContainer::RaiseScriptEvent("OnFortificationDestroyed", myId, myTeam, aLevel);
}

void TVNG_PerimeterPoint::ReportBuildProgress(s32 aFortificationId, s32 aPercentage, s32 anOwner, f32 aProgressStep)
{
	if (myFortificationsFrozenFlag)
		return;
	PLG_MatchContext* game = PLG_MatchContext::Current();
	if (!game)
		return;
	PLG_PlayerContainer& players = game->GetPlayers();
	const TVNG_FortificationPoint* timer = nullptr;
	// The score comes from the first fortification in the timer state, which need not be the one
	// named by aFortificationId.
	for (const TVNG_FortificationPoint* fortification : myFortificationPoints)
	{
		if (fortification->GetState() == TVNG_FortificationPoint::STATE_TIMER)
		{
			timer = fortification;
			break;
		}
	}
	// A capture total above 0 also guards the division below.
	if (!PLG_Unit::IsMatchOver() && timer && aProgressStep > 0.0f && myCaptureTotal > 0 && myUnits.Count() > 0)
	{
		QC_GrowingArray<PLG_PlayerContainer::ScoredUnit> scored;
		(void)scored.Init(myUnits.Count());
		const f32 factor = TVNG_CommandPointContainer::DescribeScoredUnits(myUnits, scored);
		for (PLCO_IPlayer* owner : myOwners)
		{
			const u32 slot = players.FindSlot(owner);
			const PLCO_PlayerInfo* record = players.GetRecord(slot);
			if (slot >= u32(NUM_PLAYER_SLOTS) || !players.IsActive(slot) || !record || record->myPlayerType != locHumanPlayer)
				continue;
			const s32 value = mySlotValues[slot];
			if (value <= 0)
				continue;
			// Each player gets a share by capture value. With 2 of 3 units, a fortification score
			// of 60 and a step of 0.5, this gives 2 / 3 * 60 * 0.5 = 20.
			const f32 score = f32(value) / f32(myCaptureTotal) * f32(timer->GetScore()) * aProgressStep;
			players.AddFortificationScore(owner, score, factor, scored.GetData(), u32(scored.Count()));
		}
	}
	// Sent even when no score was given. The callback marks the players who have capture value in
	// this evaluation, so it also depends on the slot values not being wiped yet.
	players.UpdateCNMH_BuildPercentage(aFortificationId, s8(aPercentage), anOwner,
		[this](const PLCO_IPlayer& aPlayer) { return GetPlayerSlotValue(&aPlayer) > 0; });
}

s32 TVNG_PerimeterPoint::GetPlayerSlotValue(const PLCO_IPlayer* aPlayer) const
{
	PLG_PlayerContainer* players = locPerimeterPlayers();
	const u32 slot = players && aPlayer ? players->FindSlot(aPlayer) : u32(NUM_PLAYER_SLOTS);
	return slot < u32(NUM_PLAYER_SLOTS) ? mySlotValues[slot] : 0;
}

void TVNG_PerimeterPoint::ReleaseFortifications()
{
	// Only timers are reset; fortifications that are repairing, dropping or done keep their state.
	PrivResetTimers();
}

void TVNG_PerimeterPoint::DebugDraw() const
{
	for (const TVNG_FortificationPoint* fortification : myFortificationPoints)
		fortification->DebugDraw();
}

TVNG_FortificationPoint* TVNG_PerimeterPoint::GetFortificationPoint(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < myFortificationPoints.Count() ? myFortificationPoints[anIndex] : nullptr;
}

TVNG_FortificationPoint* TVNG_PerimeterPoint::FindFortificationPoint(s32 anId) const
{
	for (TVNG_FortificationPoint* fortification : myFortificationPoints)
	{
		if (fortification->GetId() == anId)
			return fortification;
	}
	return nullptr;
}

bool TVNG_PerimeterPoint::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myFortificationPoints.Count(); ++i)
	{
		// Members are numbered from 1 by their place in the list. The identity lies in the id
		// parameter, so a different order in the list does no harm when loading.
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locFortificationMember, u32(i + 1));
		if (!member)
			return false;
		member->AddIntParameter(locIdParameter, myFortificationPoints[i]->GetId());
		member->AddIntParameter(locLevelParameter, myFortificationPoints[i]->GetLevel());
	}
	return true;
}

bool TVNG_PerimeterPoint::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locFortificationMember) != 0)
	{
		QC_ERROR("TVNG_PerimeterPoint::CreateDynamicMember(): unknown member type %s", aMember.GetTypeName());
		return false;
	}
	const s32 id = aMember.GetIntParameter(locIdParameter);
	const s32 level = aMember.GetIntParameter(locLevelParameter);
	// Ids have to be unique within the area, because FindFortificationPoint returns the first
	// match and a second one could never be reached.
	if (FindFortificationPoint(id))
	{
		QC_ERROR("TVNG_PerimeterPoint::CreateDynamicMember(): fortification point %d saved twice", id);
		return false;
	}
	PrivAppend(new TVNG_FortificationPoint(id, level, this));
	return true;
}
