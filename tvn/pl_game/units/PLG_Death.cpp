/*
 * Walks a killed unit's effect block entry by entry and passes each one to the system that carries
 * it out: the game's object blast queue, the cloud container, or the unit container of the dead
 * unit's services. Entries are told apart by the hash of their type name. A spawn counter local to
 * one run is handed by reference to every spawn, so it starts at zero for each death. A cloud or
 * unit that fails to be created cuts the run short, while a spawn with no usable type or no free
 * cell is merely skipped.
 */
#include "PLG_Death.h"

#include "Ice.h"
#include "PLCO_Map.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_CloudContainer.h"
#include "PLG_Game.h"
#include "PLG_ObjectBlastQueue.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Random.h"

namespace
{
	// A spawned unit's heading: a random share of this.
	constexpr f32 locFullTurn = 6.28f;
	// Spawn source of a unit made by a death effect.
	constexpr s32 locDeathEffectSource = 1;
	// Any placement mode but the search puts the unit on the point.
	constexpr s32 locExactPlacement = 0;

	struct EntryTypes
	{
		u32 myBlast = QC_HashString("PP_BlastDamage");
		u32 myCloud = QC_HashString("PP_Cloud");
		u32 mySpawner = QC_HashString("PP_UnitSpawner");
	};

	const EntryTypes& locTypes()
	{
		// Built on the first call and kept, so the names are hashed once and not at every death.
		static const EntryTypes ourTypes;
		return ourTypes;
	}
}

PLG_UnitParasite* PLG_Death::Create(PLG_Unit& aUnit, u32 /*anInstanceId*/, const Ice* aBlock)
{
	return new PLG_Death(aUnit, aBlock);
}

PLG_Death::PLG_Death(PLG_Unit& aUnit, const Ice* aBlock)
	: PLG_UnitParasite(&aUnit)
	, myBlock(aBlock)
{
}

void PLG_Death::GetNeighbourPoints(const QC_Vector3f& aPosition, QC_Vector3f (&somePoints)[NUM_NEIGHBOURS])
{
	const s32 cells = SPAWN_GRID_CELLS;
	// Cells are numbered row by row along x: x 10, z 20 gives column 1, row 3, cell 1 + 3 * 513 =
	// 1540. Its +1 neighbour 1541 turns back into column 2, row 3, centre (15, 21).
	const s32 cell = s32(aPosition.x * 0.16666667f) + s32(aPosition.z * 0.16666667f) * cells;
	const s32 offsets[NUM_NEIGHBOURS] = {-cells - 1, -cells, -cells + 1, -1, 1, cells - 1, cells, cells + 1};
	for (s32 i = 0; i < NUM_NEIGHBOURS; ++i)
	{
		const s32 index = cell + offsets[i];
		somePoints[i].Set((f32(index % cells) + 0.5f) * ourSpawnCellSize, 0.0f, (f32(index / cells) + 0.5f) * ourSpawnCellSize);
	}
}

bool PLG_Death::PrivCanSpawnAt(const PLCO_UnitType& aType, const QC_Vector3f& aPoint)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	return (!map || map->IsInsidePlayableArea(aPoint.x, aPoint.z)) && PLG_UnitContainer::CanPlaceUnitTypeAt(aType, aPoint);
}

bool PLG_Death::ExecuteDeathParasites()
{
	const EntryTypes& types = locTypes();
	PLG_Game* game = PLG_Game::GetCurrent();
	s32 spawns = 0;
	const u32 count = Ice::GetNumMembers(myBlock, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(myBlock, i);
		const u32 type = Ice::GetType(entry);
		if (type == types.myBlast)
		{
			const f32 damage = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDamage", entry);
			if (game)
				game->GetObjectBlasts().Add(*myUnit->GetPosition(), s32(damage),
					Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myBlastRadius", entry), myUnit->GetOwner());
		}
		else if (type == types.myCloud)
		{
			PLG_CloudContainer* clouds = PLG_CloudContainer::ourInstance;
			// A missing container counts as a failure here, whereas a blast without a game is
			// dropped and the run goes on.
			if (!clouds || !clouds->CreateCloud(entry, *myUnit->GetPosition(), myUnit->GetOwner(), -1))
				return false;
		}
		else if (type == types.mySpawner && !PrivSpawn(entry, spawns))
			return false;
	}
	return true;
}

bool PLG_Death::PrivSpawn(const Ice* anEntry, s32& aSpawnCount)
{
	const char* name = Ice::GetMemberValue(anEntry, "myUnitType", Ice::FAIL_SILENT);
	const PLCO_UnitTypeSet* types = myUnit->myServices.myUnitTypes;
	PLCO_UnitType* type = types && name ? types->GetUnitTypeByName(name) : nullptr;
	PLG_UnitContainer* units = myUnit->myServices.myUnitContainer;
	if (!type || !units)
		return true;
	QC_Vector3f points[NUM_NEIGHBOURS];
	GetNeighbourPoints(*myUnit->GetPosition(), points);
	s32 passing[NUM_NEIGHBOURS];
	s32 numPassing = 0;
	for (s32 i = 0; i < NUM_NEIGHBOURS; ++i)
	{
		if (PrivCanSpawnAt(*type, points[i]))
			passing[numPassing++] = i;
	}
	// A crowded wreck is reported but is no failure, so later entries still run.
	if (numPassing == 0)
	{
		QC_ERROR("PLG_Projectile::ExecuteDeathParasites(PP_UNITSPAWNER): No valid positions to spawn units at.");
		return true;
	}
	// Only the cells that passed are drawn from.
	s32 pick = 0;
	if (aSpawnCount < RANDOM_SPAWNS)
	{
		// With 3 passing cells a draw of 0.5 picks index 1; the clamp below keeps a draw of 1.0
		// from indexing past the last one.
		pick = s32(f32(numPassing) * QC_Random::GetFloat());
		pick = pick < numPassing ? pick : numPassing - 1;
	}
	// Raised only once a cell is found, so skipped spawns do not use up the random picks.
	++aSpawnCount;
	PLG_Unit::CreateArgs args;
	args.myOwner = myUnit->GetOwner();
	args.myType = type;
	args.myPosition = points[passing[pick]];
	args.myHeading = QC_Random::GetFloat() * locFullTurn;
	args.mySpawnSource = locDeathEffectSource;
	args.myPlacementMode = locExactPlacement;
	if (!units->CreateUnit(args))
	{
		QC_ERROR("PLG_Projectile::ExecuteDeathParasites(PP_UNITSPAWNER): failed to create unit type '%s'", name);
		return false;
	}
	return true;
}
