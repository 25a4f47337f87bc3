// TVNP_UnitClusters: the cluster table the overview displays draw units
// with (the strategic map and the view's markers): each player's units
// grouped so that nearby units of one kind share a marker, and a squad of
// soldiers drawn as one marker at the squad's mean position.
//
// 34 lists in one table: 0 to 16 the cluster lists of player slots 0 to 15
// and of the observer (16, also for a record that is none of them); 17 to
// 33 the unit lists of the same slots. Rebuilt once a frame by the player
// view (or only emptied while clustering is off).
//
// What the client unit gives (until its presentation offers its own
// values): the key of a unit is its type's combined type (units of one
// kind share it), the averaged third value is its height, its secondary
// position the target of its long move (taken when the cluster's first
// unit has one), and it is seen when the fog of war shows it.
//
// The units are the unit table's; the table holds pointers to them only
// until the next rebuild. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <array>

class PLCO_PlayerInfo;
class PLCO_PlayerInfoTable;
class PLP_SquadContainer;
class PLP_Unit;
class PLP_UnitContainer;

struct TVNP_UnitCluster
{
	static constexpr s32 ourMaxUnits = 64;

	f32 myCentreX = 0.0f;
	f32 myCentreZ = 0.0f;
	f32 myRadius = 0.0f;
	f32 myThirdAverage = 0.0f;
	f32 mySecondaryX = 0.0f;
	f32 mySecondaryZ = 0.0f;
	bool myHasSecondaryFlag = false;
	PLP_Unit* myUnits[ourMaxUnits] = {};
	s32 myUnitCount = 0;
	s32 myKey = -1;
};

class TVNP_UnitClusters
{
public:
	static constexpr s32 ourPlayerLists = 17;
	static constexpr s32 ourObserverList = 16;
	// Two clusters merge when their centres lie no farther apart than
	// max(r1, 15) + max(r2, 15) + 30.
	static constexpr f32 ourMinMergeRadius = 15.0f;
	static constexpr f32 ourMergeGap = 30.0f;

	// aPlayers: the match's player table; aLocalPlayer: the local player's
	// record (null: every entry counts as the local team).
	TVNP_UnitClusters(const PLCO_PlayerInfoTable& aPlayers, const PLCO_PlayerInfo* aLocalPlayer);

	// The cluster list of a player's record.
	const QC_GrowingArray<TVNP_UnitCluster>& GetClusterList(const PLCO_PlayerInfo* aPlayer) const;
	const QC_GrowingArray<TVNP_UnitCluster>& GetClusterList(s32 anEntry) const { return myClusters[size_t(anEntry)]; }
	const QC_GrowingArray<PLP_Unit*>& GetUnitList(s32 anEntry) const { return myUnits[size_t(anEntry)]; }
	void ClearClusters();
	// Rebuilds every list from the unit table (aSquads finds squads by the
	// squad leaders' ids); anIncludeAllFlag takes units the fog hides too.
	void BuildClusters(const PLP_UnitContainer& aUnits, const PLP_SquadContainer* aSquads, bool anIncludeAllFlag);

private:
	s32 PrivEntryOf(const PLCO_PlayerInfo* aPlayer) const;
	static void PrivRecompute(TVNP_UnitCluster& aCluster);
	void PrivClusterEntry(s32 anEntry, const PLP_SquadContainer* aSquads);
	static void PrivMerge(QC_GrowingArray<TVNP_UnitCluster>& aList, bool aLocalTeamFlag);

	const PLCO_PlayerInfoTable& myPlayers;
	const PLCO_PlayerInfo* myLocalPlayer;
	std::array<QC_GrowingArray<TVNP_UnitCluster>, ourPlayerLists> myClusters;
	std::array<QC_GrowingArray<PLP_Unit*>, ourPlayerLists> myUnits;
};
