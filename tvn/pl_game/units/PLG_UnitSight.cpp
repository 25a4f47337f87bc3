// The unit's side of sight: directional view, forest and building cover,
// and its bit in its teams' visibility sets.
#include "PLG_Unit.h"

#include "PLCO_DamageModel.h"
#include "PLG_MultipleShooter.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Shooter.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"

const u8* PLG_Unit::ourForestMap = nullptr;

namespace
{
	// The ground map's cells are the height grid's: 3 world units, 513 a row.
	constexpr f32 locCellSize = 3.0f;
	constexpr u32 locGridWidth = 513;

	bool locOnForest(const PLG_Unit& aUnit)
	{
		const QC_Vector3f& position = *aUnit.GetPosition();
		// Negated so that NaN is refused along with negative values, before the conversion to u32,
		// which is undefined for NaN.
		if (!(position.x >= 0.0f && position.z >= 0.0f))
			return false;
		const u32 column = static_cast<u32>(position.x / locCellSize);
		const u32 row = static_cast<u32>(position.z / locCellSize);
		if (column >= locGridWidth || row >= locGridWidth)
			return false;
		// Cells are numbered row by row along x: a unit at x 10, z 7 is in column 3, row 2, so its
		// cell is 2 * 513 + 3 = 1029.
		return PLCO_DamageModel::IsForestCell(row * locGridWidth + column, PLG_Unit::ourForestMap);
	}
}

void PLG_Unit::SetDirectionalView(bool anOnFlag, f32 aConeCosine)
{
	myDirectionalViewFlag = anOnFlag;
	myViewConeCosine = aConeCosine;
}

void PLG_Unit::SetInsideBuilding(bool anInsideFlag)
{
	// A unit inside a building fires out of a half space.
	constexpr f32 locInsideFiringCone = 0.0f;
	myInsideBuildingCount += anInsideFlag ? 1 : -1;
	if (anInsideFlag)
	{
		myFiringConeOverrideFlag = true;
		myFiringConeCosine = locInsideFiringCone;
		return;
	}
	myFiringConeOverrideFlag = false;
	const PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(*this);
	const PLG_Shooter* current = weapons ? weapons->GetCurrentShooter() : nullptr;
	// The cone goes back to the current shooter's own limit; with no shooter the cosine is 1, an
	// angle of zero.
	myFiringConeCosine = current ? current->GetAngleLimitCos() : 1.0f;
}

bool PLG_Unit::IsInForest() const
{
	// Until a forest map is set, no unit counts as in forest, whatever its squad.
	if (!ourForestMap)
		return false;
	const PLG_UnitContainer* units = myServices.myUnitContainer;
	QC_GrowingArray<PLG_Unit*> squad;
	squad.Init(8, 8);
	// Without a unit container, a squad id or listed members, the unit's own cell decides.
	if (!units || mySquadId == 0 || units->GetUnitsInSquad(squad, mySquadId) == 0)
		return locOnForest(*this);
	s32 inForest = 0;
	for (const PLG_Unit* member : squad)
		inForest += locOnForest(*member) ? 1 : 0;
	// Strictly more than half of the squad must stand in forest: 3 of 4 gives 6 > 4 and is true, 2
	// of 4 gives 4 > 4 and is false.
	return inForest * 2 > squad.Count();
}

bool PLG_Unit::IsInsideBuilding() const
{
	const PLG_BuildingRelation* relations = myServices.myUnitContainer ? myServices.myUnitContainer->GetBuildingRelations() : nullptr;
	return relations && relations->HasRelation(PLG_BuildingRelation::ResidentOf, this, PLG_BuildingRelation::NO_BUILDING);
}

bool PLG_Unit::IsSeenByTeam(s32 aTeam) const
{
	return myServices.myPlayerContainer && myServices.myPlayerContainer->GetLOSAreas().IsSeenByTeam(aTeam, myAgentId);
}
