/*
 * Owns the command points of a match and is the place where they are made, stepped, searched,
 * counted and saved. AddCommandPoint makes a point for a running match and announces it, whereas
 * CreateDynamicMember makes one silently while a save loads; both refuse to make a second point
 * with the same id. Lookups for perimeter and fortification points pass through the points to what
 * they own. The static helpers serve the points in turn: they raise script events and describe
 * units for scoring.
 */
#include "TVNG_CommandPointContainer.h"

#include "PLCO_DataDirectory.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_UnitType.h"
#include "PLG_MatchContext.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "QC_Debug.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_GameMode.h"
#include "TVNG_PerimeterPoint.h"
#include "TVNG_Python.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// The least delay before a perimeter point near a breaking blast looks
	// at its owner again (seconds).
	constexpr f32 locMinRecheckDelay = 3.0f;
	// Stored in save games and checked by CreateDynamicMember, so the writing and the reading side
	// have to agree on it.
	const char* const locPointMember = "TVNG_CommandPoint";
	const char* const locContainerNameParameter = "myName";
	const s32 locContainerListRoom = 8;
	const s32 locContainerListStep = 8;
}

TVNG_CommandPointContainer::TVNG_CommandPointContainer()
	: myFortificationTypesReadFlag(false)
{
	(void)myCommandPoints.Init(locContainerListRoom, locContainerListStep);
	// Comes after Init because loading appends the saved points to myCommandPoints.
	LoadMembers();
}

TVNG_CommandPointContainer::~TVNG_CommandPointContainer()
{
	myCommandPoints.DeleteAll();
}

bool TVNG_CommandPointContainer::AddCommandPoint(s32 anId, const char* aDefinition, const QC_Vector3f& aPosition,
	f32 aTicketTime, s32 aTeam, const char* aDeploymentZoneName)
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	TVNG_GameMode* mode = game ? game->GetGameMode() : nullptr;
	const s32 defaultOwner = mode ? mode->GetDefaultCommandPointOwner() : 0;
	// A known id counts as success and changes nothing, so adding a point again keeps its present
	// owner and sends no second announcement.
	if (FindCommandPoint(anId))
		return true;
	const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
	const char* definition = aDefinition ? aDefinition : "";
	// A found mission also proves that game is not null, which the unguarded use of game further
	// down relies on.
	if (!mission || !mission->FindInstance(PLCO_MissionInfo::INSTANCES_AREA, definition))
	{
		QC_ERROR("Tried to add Command Point with unknown definition ('%s')", definition);
		return false;
	}
	// A default owner set by the mode overrides the caller's team: default 2 with team 1 gives 2,
	// default 0 with team 1 gives 1.
	const s32 owner = defaultOwner > 0 ? defaultOwner : aTeam;
	TVNG_CommandPoint* point = new TVNG_CommandPoint(anId, definition, aPosition, aTicketTime, owner, aDeploymentZoneName);
	(void)myCommandPoints.Add(point);
	game->GetPlayers().AddCommandPoint(anId, definition, aPosition.x, aPosition.y, aPosition.z, owner, true);
	// The mode hears of the point last, when it is already in the list and can be found by its id.
	if (mode)
		(void)mode->OnAddCommandPoint(point);
	return true;
}

void TVNG_CommandPointContainer::Update()
{
	for (TVNG_CommandPoint* point : myCommandPoints)
		point->Update();
}

void TVNG_CommandPointContainer::DebugDraw() const
{
	for (const TVNG_CommandPoint* point : myCommandPoints)
		point->DebugDraw();
}

bool TVNG_CommandPointContainer::ReportCreation(PLCO_IPlayer& aPlayer) const
{
	for (const TVNG_CommandPoint* point : myCommandPoints)
	{
		if (!point->ReportCreation(aPlayer))
			return false;
	}
	return true;
}

// Schedules owner re-checks for perimeter points within reach of a blast, leaving out command
// points that are inactive, not capturable or held by the blast's own team. Nothing changes owner
// here; the re-check happens later in the points' own update.
void TVNG_CommandPointContainer::BreakingBlast(const QC_Vector3f& aPosition, f32 aRadius, s32 aBlastTeam, f32 aNewsSpeed)
{
	for (s32 c = 0; c < GetCount(); ++c)
	{
		const TVNG_CommandPoint* point = GetCommandPoint(c);
		if (!point || !point->IsActive() || !point->IsCapturable() || point->GetTeam() == aBlastTeam)
			continue;
		for (s32 k = 0; k < point->GetNumPerimeterPoints(); ++k)
		{
			TVNG_PerimeterPoint* perimeter = point->GetPerimeterPoint(k);
			if (!perimeter)
				continue;
			const f32 dx = perimeter->GetPosition().x - aPosition.x;
			const f32 dz = perimeter->GetPosition().z - aPosition.z;
			// Measured on the ground plane, without height, from the blast to the rim of the
			// circle; a blast inside the circle gives a negative value.
			const f32 edge = std::sqrt(dx * dx + dz * dz) - perimeter->GetRadius();
			// The delay grows with the distance, as if news travelled at aNewsSpeed, which must be
			// above zero. At distance 50 and radius 10 the rim is 40 away, so a speed of 10 gives
			// 4 seconds; a rim 20 away would give 2 and is raised to 3.
			if (edge < aRadius)
				perimeter->RequestOwnerRecheck(QI_Time::ourCurrentTime + std::max(locMinRecheckDelay, edge / aNewsSpeed));
		}
	}
}

TVNG_CommandPoint* TVNG_CommandPointContainer::GetCommandPoint(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < myCommandPoints.Count() ? myCommandPoints[anIndex] : nullptr;
}

TVNG_CommandPoint* TVNG_CommandPointContainer::FindCommandPoint(s32 anId) const
{
	for (TVNG_CommandPoint* point : myCommandPoints)
	{
		if (point->GetId() == anId)
			return point;
	}
	return nullptr;
}

TVNG_PerimeterPoint* TVNG_CommandPointContainer::FindPerimeterPoint(s32 anId) const
{
	for (const TVNG_CommandPoint* point : myCommandPoints)
	{
		if (TVNG_PerimeterPoint* found = point->FindPerimeterPoint(anId))
			return found;
	}
	return nullptr;
}

// Asks each point in turn, and the first match wins, so fortification ids need to be unique across
// the whole map and not just within one point.
TVNG_FortificationPoint* TVNG_CommandPointContainer::FindFortificationPoint(s32 anId) const
{
	for (const TVNG_CommandPoint* point : myCommandPoints)
	{
		if (TVNG_FortificationPoint* found = point->FindFortificationPoint(anId))
			return found;
	}
	return nullptr;
}

// Returns the first point with that order. A point whose definition was not found keeps order 0,
// so a search for 0 can return one that has no real place in the sequence.
TVNG_CommandPoint* TVNG_CommandPointContainer::FindByToWCaptureOrder(s32 anOrder) const
{
	for (TVNG_CommandPoint* point : myCommandPoints)
	{
		if (point->GetToWCaptureOrder() == anOrder)
			return point;
	}
	return nullptr;
}

s32 TVNG_CommandPointContainer::CountActiveCapturable() const
{
	s32 count = 0;
	for (const TVNG_CommandPoint* point : myCommandPoints)
	{
		if (point->IsActive() && point->IsCapturable())
			++count;
	}
	return count;
}

s32 TVNG_CommandPointContainer::CountOwnedBy(s32 aTeam) const
{
	// Team 0 means no filter: the result is the number of all points, not of the neutral ones.
	if (aTeam == 0)
		return myCommandPoints.Count();
	s32 count = 0;
	for (const TVNG_CommandPoint* point : myCommandPoints)
	{
		if (point->GetTeam() == aTeam)
			++count;
	}
	return count;
}

const TVNO_FortificationTypes& TVNG_CommandPointContainer::GetFortificationTypes()
{
	if (!myFortificationTypesReadFlag)
	{
		// Set before the attempt, so a failed read is logged once and not tried again on later
		// calls; the table is then returned as the failed read left it.
		myFortificationTypesReadFlag = true;
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		if (!directory || !myFortificationTypes.Init(directory->GetDataRoot()))
			QC_ERROR("TVNG_CommandPointContainer::GetFortificationTypes(): the fortification types could not be read");
	}
	return myFortificationTypes;
}

// Saves just the list of ids; the state of a point is registered by the point itself.
bool TVNG_CommandPointContainer::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myCommandPoints.Count(); ++i)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locPointMember, u32(i + 1));
		if (!member)
			return false;
		member->AddIntParameter(locContainerNameParameter, myCommandPoints[i]->GetId());
	}
	return true;
}

bool TVNG_CommandPointContainer::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locPointMember) != 0)
	{
		QC_ERROR("TVNG_CommandPointContainer::CreateDynamicMember(): unknown member type %s", aMember.GetTypeName());
		return false;
	}
	const s32 id = aMember.GetIntParameter(locContainerNameParameter);
	if (FindCommandPoint(id))
	{
		QC_ERROR("TVNG_CommandPointContainer::CreateDynamicMember(): command point %d saved twice", id);
		return false;
	}
	// The blank arguments are starting values. The point's constructor loads its own saved
	// members, including the definition name, and then reads the capture orders from it. Neither
	// the players nor the mode are told at this stage.
	return myCommandPoints.Add(new TVNG_CommandPoint(id, "", QC_Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 0, ""));
}

TVNG_CommandPointContainer* TVNG_CommandPointContainer::GetCurrent()
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	return game ? game->GetCommandPoints() : nullptr;
}

void TVNG_CommandPointContainer::RaiseScriptEvent(const char* anEventName, s32 aFirst, s32 aSecond)
{
	// Without a script instance the event is dropped. The format string must match the arguments
	// in number and type, hence one overload for two integers and one for three.
	if (TVNG_Python* script = TVNG_Python::ourInstance)
		(void)script->CallScriptedEventArgs(anEventName, "ii", aFirst, aSecond);
}

void TVNG_CommandPointContainer::RaiseScriptEvent(const char* anEventName, s32 aFirst, s32 aSecond, s32 aThird)
{
	if (TVNG_Python* script = TVNG_Python::ourInstance)
		(void)script->CallScriptedEventArgs(anEventName, "iii", aFirst, aSecond, aThird);
}

// Fills aScoredOut with one entry per unit, in the order of someUnits, and returns the battle
// honour multiplier. The output is emptied first, so an early return leaves no entries from a
// previous use.
f32 TVNG_CommandPointContainer::DescribeScoredUnits(const QC_GrowingArray<PLG_Unit*>& someUnits,
	QC_GrowingArray<PLG_PlayerContainer::ScoredUnit>& aScoredOut)
{
	(void)aScoredOut.SetSize(0);
	PLG_MatchContext* game = PLG_MatchContext::Current();
	if (!game || someUnits.Count() == 0)
		return 0.0f;
	const PLG_PlayerContainer& players = game->GetPlayers();
	for (const PLG_Unit* unit : someUnits)
		(void)aScoredOut.Add({players.FindSlot(unit->GetPlayer()), unit->GetType()->GetIndex(), unit->GetSquadId()});
	// The multiplier is taken from the first unit's type and applies to the whole list; without
	// global values it is 0.
	const PLCO_GlobalUnitValues* globals = someUnits[0]->GetType()->GetGlobalValues();
	return globals ? globals->myScoreToBattleHonorMultiplier : 0.0f;
}
