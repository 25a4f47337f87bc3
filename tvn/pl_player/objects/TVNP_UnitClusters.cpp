/*
 * Groups each player's units into clusters in two stages. BuildClusters empties all lists and
 * sorts the usable units into one unit list per player entry; PrivClusterEntry then makes
 * single-unit clusters from each filled list, and PrivMerge joins those of equal key that lie near
 * each other. PrivRecompute derives centre and radius from a cluster's units and runs again after
 * each join, since the next distance test depends on them.
 */
#include "TVNP_UnitClusters.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitType.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"

#include <algorithm>
#include <cmath>

namespace
{
	s32 locKey(const PLP_Unit& aUnit)
	{
		return aUnit.myUnitType ? s32(aUnit.myUnitType->GetCombinedType()) : -1;
	}

	// A member of a squad of soldiers.
	bool locIsSquadMember(const PLP_Unit& aUnit)
	{
		return aUnit.myUnitType && aUnit.myUnitType->GetKind() == KIND_INFANTRY;
	}

	bool locIsHeld(const PLP_Unit& aUnit)
	{
		return aUnit.GetContainerOf() != nullptr || aUnit.myBuildingId != PLP_Unit::NO_BUILDING;
	}

	// Within the merge distance: max(r1, 15) + max(r2, 15) + 30.
	bool locNear(f32 anX1, f32 aZ1, f32 aRadius1, f32 anX2, f32 aZ2, f32 aRadius2)
	{
		// Small clusters count as radius 15, so two lone units (radius 0) merge up to 15 + 15 + 30
		// = 60 apart, that distance included. Comparing squares, 3600 here, spares the root.
		const f32 reach = std::max(aRadius1, TVNP_UnitClusters::ourMinMergeRadius) + std::max(aRadius2, TVNP_UnitClusters::ourMinMergeRadius) +
			TVNP_UnitClusters::ourMergeGap;
		const f32 dx = anX1 - anX2;
		const f32 dz = aZ1 - aZ2;
		return dx * dx + dz * dz <= reach * reach;
	}
}

TVNP_UnitClusters::TVNP_UnitClusters(const PLCO_PlayerInfoTable& aPlayers, const PLCO_PlayerInfo* aLocalPlayer)
	: myPlayers(aPlayers)
	, myLocalPlayer(aLocalPlayer)
{
	for (QC_GrowingArray<TVNP_UnitCluster>& list : myClusters)
		(void)list.Init(8, 8);
	for (QC_GrowingArray<PLP_Unit*>& list : myUnits)
		(void)list.Init(32, 16);
}

s32 TVNP_UnitClusters::PrivEntryOf(const PLCO_PlayerInfo* aPlayer) const
{
	// A null player and a record the table does not know both end at 16, so the result is a valid
	// index into the 17 lists.
	const u32 index = aPlayer ? myPlayers.GetIndex(aPlayer) : PLCO_PlayerInfoTable::ourNotFoundIndex;
	return index < PLCO_PlayerInfoTable::ourNumPlayers ? s32(index) : ourObserverList;
}

const QC_GrowingArray<TVNP_UnitCluster>& TVNP_UnitClusters::GetClusterList(const PLCO_PlayerInfo* aPlayer) const
{
	return myClusters[size_t(PrivEntryOf(aPlayer))];
}

void TVNP_UnitClusters::ClearClusters()
{
	for (QC_GrowingArray<TVNP_UnitCluster>& list : myClusters)
		(void)list.SetSize(0);
	for (QC_GrowingArray<PLP_Unit*>& list : myUnits)
		(void)list.SetSize(0);
}

// Two passes are needed because the radius is the largest distance from the finished mean: units
// at x 0 and 50 give centre 25 and radius 25. An empty cluster is left as it is, which avoids a
// division by zero.
void TVNP_UnitClusters::PrivRecompute(TVNP_UnitCluster& aCluster)
{
	const s32 count = aCluster.myUnitCount;
	if (count <= 0)
		return;
	f32 x = 0.0f;
	f32 z = 0.0f;
	f32 third = 0.0f;
	f32 secondaryX = 0.0f;
	f32 secondaryZ = 0.0f;
	for (s32 i = 0; i < count; ++i)
	{
		const PLP_Unit& unit = *aCluster.myUnits[i];
		x += unit.myPosition.x;
		z += unit.myPosition.z;
		third += unit.myPosition.y;
		secondaryX += unit.myLongMoveTarget[0];
		secondaryZ += unit.myLongMoveTarget[1];
	}
	aCluster.myCentreX = x / f32(count);
	aCluster.myCentreZ = z / f32(count);
	aCluster.myThirdAverage = third / f32(count);
	// The first unit decides for the whole cluster, while the averages take in the targets of all
	// its units.
	aCluster.myHasSecondaryFlag = aCluster.myUnits[0]->myIsLongMoveFlag;
	if (aCluster.myHasSecondaryFlag)
	{
		aCluster.mySecondaryX = secondaryX / f32(count);
		aCluster.mySecondaryZ = secondaryZ / f32(count);
	}
	f32 radius2 = 0.0f;
	for (s32 i = 0; i < count; ++i)
	{
		const PLP_Unit& unit = *aCluster.myUnits[i];
		const f32 dx = unit.myPosition.x - aCluster.myCentreX;
		const f32 dz = unit.myPosition.z - aCluster.myCentreZ;
		radius2 = std::max(radius2, dx * dx + dz * dz);
	}
	aCluster.myRadius = std::sqrt(radius2);
}

void TVNP_UnitClusters::BuildClusters(const PLP_UnitContainer& aUnits, const PLP_SquadContainer* aSquads, bool anIncludeAllFlag)
{
	// 1. - 2.
	ClearClusters();
	u32 seen = 0;
	for (u32 slot = 0; slot < PLP_UnitContainer::NUM_SLOTS && seen < aUnits.GetUnitCount(); ++slot)
	{
		PLP_Unit* unit = aUnits.GetUnit(u16(slot));
		if (!unit)
			continue;
		// Counted before the filter below, so the scan can stop at the last occupied slot even
		// when units are skipped.
		++seen;
		if (!unit->myOwner || !unit->myUnitType || !(anIncludeAllFlag || unit->myIsVisibleFlag))
			continue;
		(void)myUnits[size_t(PrivEntryOf(unit->myOwner))].Add(unit);
	}
	// 3. - 5.
	for (s32 entry = 0; entry < ourPlayerLists; ++entry)
	{
		if (myUnits[size_t(entry)].Count() != 0)
			PrivClusterEntry(entry, aSquads);
	}
}

void TVNP_UnitClusters::PrivClusterEntry(s32 anEntry, const PLP_SquadContainer* aSquads)
{
	const PLCO_PlayerInfo* player = anEntry < ourObserverList ? myPlayers.GetPlayer(u32(anEntry)) : nullptr;
	const bool localTeamFlag = !myLocalPlayer || (player && player->myTeam == myLocalPlayer->myTeam);
	QC_GrowingArray<TVNP_UnitCluster>& list = myClusters[size_t(anEntry)];
	for (PLP_Unit* unit : myUnits[size_t(anEntry)])
	{
		if (locIsHeld(*unit))
			continue;
		TVNP_UnitCluster cluster;
		cluster.myUnits[0] = unit;
		cluster.myUnitCount = 1;
		cluster.myKey = locKey(*unit);
		PrivRecompute(cluster);
		const PLP_PredefinedSquad* squad = locIsSquadMember(*unit) && aSquads ? aSquads->GetSquad(unit->mySquadId) : nullptr;
		if (squad)
		{
			// Only the squad's representative (its leader, else its first
			// member) makes a cluster, at the squad's mean position.
			const u32 members = squad->GetMemberCount();
			const PLP_Unit* representative = squad->GetLeader();
			if (!representative && members != 0)
				representative = squad->GetMemberUnit(0);
			// The other members drop their cluster here, or the squad would get a marker for each
			// soldier.
			if (members == 0 || representative != unit)
				continue;
			f32 x = 0.0f;
			f32 z = 0.0f;
			for (u32 i = 0; i < members; ++i)
			{
				// An empty member slot counts as the origin.
				if (const PLP_Unit* member = squad->GetMemberUnit(i))
				{
					x += member->myPosition.x;
					z += member->myPosition.z;
				}
			}
			// Only the centre moves to the squad's mean; the radius of 0, the height and the
			// long-move target stay the representative's.
			cluster.myCentreX = x / f32(members);
			cluster.myCentreZ = z / f32(members);
		}
		(void)list.Add(cluster);
	}
	PrivMerge(list, localTeamFlag);
}

// Joins later records into record i until none is near enough. Each join moves the centre and can
// widen the radius, so records refused before must be tried again: with units of one key at x 0,
// 90 and 50, 90 is beyond the reach of 60, 50 joins (centre 25, radius 25), and 90 is then 65 away
// with a reach of 70 and joins too. The list shrinks with each join, so the restarts end.
void TVNP_UnitClusters::PrivMerge(QC_GrowingArray<TVNP_UnitCluster>& aList, bool aLocalTeamFlag)
{
	for (s32 i = 0; i < aList.Count(); ++i)
	{
		for (s32 j = i + 1; j < aList.Count();)
		{
			TVNP_UnitCluster& a = aList[i];
			const TVNP_UnitCluster& b = aList[j];
			bool mergeFlag = a.myKey == b.myKey && locNear(a.myCentreX, a.myCentreZ, a.myRadius, b.myCentreX, b.myCentreZ, b.myRadius);
			// For the local team the places the clusters are heading for must be near as well, so
			// units side by side with targets far apart keep separate markers.
			if (mergeFlag && aLocalTeamFlag)
			{
				const f32 ax = a.myHasSecondaryFlag ? a.mySecondaryX : a.myCentreX;
				const f32 az = a.myHasSecondaryFlag ? a.mySecondaryZ : a.myCentreZ;
				const f32 bx = b.myHasSecondaryFlag ? b.mySecondaryX : b.myCentreX;
				const f32 bz = b.myHasSecondaryFlag ? b.mySecondaryZ : b.myCentreZ;
				mergeFlag = locNear(ax, az, a.myRadius, bx, bz, b.myRadius);
			}
			if (!mergeFlag)
			{
				++j;
				continue;
			}
			// The surplus beyond 64 units is dropped.
			for (s32 k = 0; k < b.myUnitCount && a.myUnitCount < TVNP_UnitCluster::ourMaxUnits; ++k)
				a.myUnits[a.myUnitCount++] = b.myUnits[k];
			PrivRecompute(a);
			// The last record fills the gap, so the order of the list is not kept. b refers to
			// this slot, so its units must be copied out first.
			aList[j] = aList[aList.Count() - 1];
			(void)aList.SetSize(aList.Count() - 1);
			// Record i is compared again from the record after it.
			j = i + 1;
		}
	}
}
