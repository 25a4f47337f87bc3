/*
 * Keeps the live support markers and decides which players are told of them. A new marker goes to
 * its own team, and to the others if an observer outside that team has it in range; observers that
 * come or go later cause further sends or stops. Observers are stored as unit ids and looked up at
 * each test, so range and position are current. Update only counts time down and sends nothing.
 */
#include "TVNG_SupportMarkerManager.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_SupportThing.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Seer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"

TVNG_SupportMarkerManager* TVNG_SupportMarkerManager::ourInstance = nullptr;

namespace
{
	f32 locPlanarDistance2(const QC_Vector3f& aFrom, const QC_Vector3f& aTo)
	{
		const f32 dx = aTo.x - aFrom.x;
		const f32 dz = aTo.z - aFrom.z;
		return dx * dx + dz * dz;
	}

	const PLG_Seer* locSeerOf(const PLG_Unit& aUnit)
	{
		// Null when the unit has no seer or one of another class; callers must test for it.
		return dynamic_cast<const PLG_Seer*>(aUnit.mySeer);
	}
}

TVNG_SupportMarkerManager::TVNG_SupportMarkerManager(PLG_PlayerContainer& aPlayers)
	: myPlayers(aPlayers)
	, myNextId(0)
{
	(void)myObservers.Init(50, 50);
	(void)myMarkers.Init(8, 8);
	ourInstance = this;
}

TVNG_SupportMarkerManager::~TVNG_SupportMarkerManager()
{
	myMarkers.DeleteAll();
	// Only the published manager clears the pointer, so an old one destroyed after its successor
	// was made does not hide the new one.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNG_SupportMarkerManager::PrivActiveTeam(u32 aSlot, s32& aTeam) const
{
	if (!myPlayers.IsPresent(aSlot) || myPlayers.IsLeavePending(aSlot))
		return false;
	const PLCO_PlayerInfo* info = myPlayers.GetRecord(aSlot);
	// A present player without a record counts as team 0.
	aTeam = info ? info->myTeam : 0;
	return true;
}

bool TVNG_SupportMarkerManager::PrivSendMarker(u32 aSlot, const Marker& aMarker) const
{
	PLCO_IPlayer* player = myPlayers.GetSlot(aSlot)->myPlayer;
	return player && player->SupportThingMarker(aMarker.myId, aMarker.mySupport ? aMarker.mySupport->GetNameHash() : 0, aMarker.myPosition.x,
		aMarker.myPosition.y, aMarker.myPosition.z, aMarker.myValue, aMarker.myTeam, aMarker.myDirection.x, aMarker.myDirection.y,
		aMarker.myDirection.z, aMarker.myTimeLeft);
}

bool TVNG_SupportMarkerManager::IsSeenByOtherTeam(s32 aTeam, const QC_Vector3f& aPosition) const
{
	const PLG_UnitContainer* units = PLG_UnitContainer::ourInstance;
	// Without a unit container the loop never starts, and nothing counts as seen.
	for (s32 i = 0; units && i < myObservers.Count(); ++i)
	{
		const PLG_Unit* unit = units->GetUnit(myObservers[i]);
		const PLG_Seer* seer = unit ? locSeerOf(*unit) : nullptr;
		if (!seer || unit->GetTeam() == aTeam)
			continue;
		// Strictly inside: with range 50, an offset of 30 and 40 gives 2500 against 2500 and is
		// not seen.
		if (seer->GetViewRange() * seer->GetViewRange() > locPlanarDistance2(*unit->GetPosition(), aPosition))
			return true;
	}
	return false;
}

void TVNG_SupportMarkerManager::AddMarker(const Marker& aMarker)
{
	// Worked out once for all slots: a single observer from any other team opens the marker to the
	// players of every team.
	const bool seenFlag = IsSeenByOtherTeam(aMarker.myTeam, aMarker.myPosition);
	for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
	{
		s32 team = 0;
		if (PrivActiveTeam(slot, team) && (team == aMarker.myTeam || seenFlag))
			(void)PrivSendMarker(slot, aMarker);
	}
	Marker* stored = new Marker(aMarker);
	if (!myMarkers.Add(stored))
	{
		QC_ERROR("TVNG_SupportMarkerManager::AddMarker(): no room for marker %u", aMarker.myId);
		delete stored;
	}
}

void TVNG_SupportMarkerManager::AddObserver(const PLG_Unit& aUnit, const PLG_Seer& aSeer)
{
	if (!myObservers.Add(aUnit.GetUnitId()))
		QC_ERROR("TVNG_SupportMarkerManager::AddObserver(): no room for unit %u", u32(aUnit.GetUnitId()));
	const f32 range2 = aSeer.GetViewRange() * aSeer.GetViewRange();
	for (const Marker* marker : myMarkers)
	{
		// Only markers of other teams that carry a player slot are announced to a new observer;
		// those with NO_PLAYER_SLOT are passed over.
		if (marker->myTeam == aUnit.GetTeam() || !(locPlanarDistance2(*aUnit.GetPosition(), marker->myPosition) < range2)
			|| marker->myPlayerSlot == NO_PLAYER_SLOT)
			continue;
		for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
		{
			s32 team = 0;
			if (PrivActiveTeam(slot, team) && team != marker->myTeam)
				(void)PrivSendMarker(slot, *marker);
		}
	}
}

void TVNG_SupportMarkerManager::RemoveObserver(u16 aUnitId)
{
	(void)myObservers.RemoveCyclic(aUnitId);
	// The unit is already off the list, so the test below counts only the observers that remain.
	for (const Marker* marker : myMarkers)
	{
		if (IsSeenByOtherTeam(marker->myTeam, marker->myPosition))
			continue;
		for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
		{
			s32 team = 0;
			if (PrivActiveTeam(slot, team) && team != marker->myTeam)
				(void)myPlayers.GetSlot(slot)->myPlayer->SupportThingMarkerStopped(marker->myId);
		}
	}
}

void TVNG_SupportMarkerManager::Update(f32 aFrameStep)
{
	// The last marker fills the gap and is handled at the same index, so each marker is counted
	// down exactly once per call; the order is not kept.
	for (s32 i = 0; i < myMarkers.Count();)
	{
		myMarkers[i]->myTimeLeft -= aFrameStep;
		if (myMarkers[i]->myTimeLeft > 0.0f)
		{
			++i;
			continue;
		}
		delete myMarkers[i];
		myMarkers[i] = myMarkers[myMarkers.Count() - 1];
		(void)myMarkers.SetSize(myMarkers.Count() - 1);
	}
}
