// PLG_Death: the "Death" part of a unit, whose block lists what happens
// where the unit dies, entry by entry in data order: "PP_BlastDamage" queues
// a blast of the static world objects around the wreck (the match's object
// blast queue, "myDamage" truncated, "myBlastRadius"), "PP_Cloud" leaves a
// cloud of that entry (the match's cloud container), "PP_UnitSpawner" puts a
// unit of "myUnitType" for the dead unit's player on a free 6 m cell next to
// the wreck. Other members of the block are skipped.
//
// The spawn looks at the eight cells around the wreck's cell of a 513 x 513
// grid of 6 m cells and picks one at random among those that pass the
// placement test (inside the playable area, free for the type's movers);
// from the tenth spawn of one death on it takes the first that passes.
//
// Not saved: a loaded unit makes it again from its type. The cloud
// container and the object blast queue are the current game's. Main thread
// only.
#pragma once

#include "PLG_UnitParasite.h"
#include "QC_Vector3.h"

class Ice;
class PLCO_UnitType;

class PLG_Death : public PLG_UnitParasite
{
public:
	enum : s32
	{
		SPAWN_GRID_CELLS = 513,
		NUM_NEIGHBOURS = 8,
		// Spawns of one death that pick at random; later ones take the
		// first free cell.
		RANDOM_SPAWNS = 10,
	};
	static constexpr f32 ourSpawnCellSize = 6.0f;

	PLG_Death(PLG_Unit& aUnit, const Ice* aBlock);

	// Runs the entries (the answer is not used).
	void OnUnitKilled() override { (void)ExecuteDeathParasites(); }

	// Runs every entry in order; false (and the later entries are not run)
	// when a cloud or a unit cannot be made.
	bool ExecuteDeathParasites();

	// The centres of the eight cells around aPosition's cell, in the order
	// -514, -513, -512, -1, +1, +512, +513, +514 of the cell index (cells
	// off the grid give points off the map).
	static void GetNeighbourPoints(const QC_Vector3f& aPosition, QC_Vector3f (&somePoints)[NUM_NEIGHBOURS]);

	static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);

private:
	// The placement test of a spawned unit of aType at aPoint.
	static bool PrivCanSpawnAt(const PLCO_UnitType& aType, const QC_Vector3f& aPoint);
	bool PrivSpawn(const Ice* anEntry, s32& aSpawnCount);

	const Ice* myBlock;
};
