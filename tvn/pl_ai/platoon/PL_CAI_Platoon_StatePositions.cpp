// The mission state's position search entries: they read the platoon's AI
// units into the search's records and ask the position map of the state (or
// the one on the match's terrain data).
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_Platoon_State.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_UnitRelation.h"

namespace
{
	// Copies into one record what the search needs to know of a unit. Fields that depend on a
	// missing type or carrier keep the record's defaults.
	PL_CAI_PlatoonPositions::Unit locRecord(const PL_CAI_GameUnit& aUnit, const PL_CAI_CommanderAI_Data* aData)
	{
		PL_CAI_PlatoonPositions::Unit record;
		record.myId = PL_CAI_PlatoonUnit::Id(aUnit);
		record.myPosition = PL_CAI_PlatoonUnit::Position(aUnit);
		record.myTerrainId = aUnit.myLastValidTerrainId;
		if (const PL_CAI_Type* type = PL_CAI_PlatoonUnit::Type(aUnit))
		{
			record.myMovementClass = type->myMovementClass;
			record.myTargetClass = type->myTargetClass;
			record.myViewRange = type->myViewRange;
			record.myMaxRange = type->GetMaxRange();
			record.myCategory = type->myMetaCategory;
		}
		// In a container relation the carried unit is the second and its carrier the first, so the
		// lookup by this unit's id leads to whoever carries it.
		const PL_CAI_UnitRelation::Relation* carried =
			aUnit.myRelations ? aUnit.myRelations->FindAsSecond(PL_CAI_UnitRelation::ourContainerKind, aUnit.myId) : nullptr;
		// The carrier is looked up among the commander's own units only; without commander data
		// the unit is treated as not carried.
		const PL_CAI_GameUnit* carrier = carried && aData ? aData->FindOwnUnit(carried->myFirst) : nullptr;
		if (const PL_CAI_Type* type = carrier ? PL_CAI_PlatoonUnit::Type(*carrier) : nullptr)
		{
			record.myCarrierMovementClass = type->myMovementClass;
			record.myCarrierTargetClass = type->myTargetClass;
			record.myCarrierPosition = PL_CAI_PlatoonUnit::Position(*carrier);
		}
		return record;
	}

	// Gathers the settings that are the same for all units of a search. Without commander data
	// both flags are false, and without a platoon the mission fields keep their defaults.
	PL_CAI_PlatoonPositions::Search locSearch(const PL_CAI_Platoon_State& aState, const PL_CAI_PlatoonPositions::PositionMap* aMap)
	{
		PL_CAI_PlatoonPositions::Search search;
		search.myMap = aMap;
		search.mySinglePlayerFlag = aState.myCommanderData && aState.myCommanderData->GetSetup().mySinglePlayerFlag;
		search.myGoIntoHousesFlag = aState.myCommanderData && aState.myCommanderData->myParameters.myGoIntoHousesWithInf;
		if (aState.myPlatoon)
		{
			search.myMissionType = aState.myPlatoon->myMission.myMissionType;
			search.myTargetKind = aState.myPlatoon->myMission.myTargetType;
		}
		return search;
	}
}

// The answer in someOut is matched to someUnits by index, so both must have the same length and
// order.
bool PL_CAI_Platoon_State::GetPositionsForUnits(const std::vector<PL_CAI_GameUnit*>& someUnits, std::vector<QC_Vector2f>& someOut,
	const PL_CAI_PositionSetup::Rule& aSetup, const QC_Vector3f& aCentre, f32 aFarRadius, f32 aNearRadius, const QC_Vector2f& aReference)
{
	std::vector<PL_CAI_PlatoonPositions::Unit> records;
	for (const PL_CAI_GameUnit* unit : someUnits)
		if (unit)
			records.push_back(locRecord(*unit, myCommanderData));
	// The scope object must live until the search returns, because the search works on the map it
	// hands out.
	const PL_CAI_PlatoonPositions::MapScope map(myPositionMap, myGameWrapper ? myGameWrapper->GetGame() : nullptr,
		myCommanderData ? &myCommanderData->myForbiddenCircles : nullptr, myCommanderData ? &myCommanderData->myBuildings : nullptr);
	// A null unit leaves the records one short, and every later position would go to the wrong
	// unit. The whole request is refused instead: three units with one null give three unset
	// positions and false.
	if (records.size() != someUnits.size())
	{
		someOut.assign(someUnits.size(), QC_Vector2f(-1.0f, -1.0f));
		return false;
	}
	return PL_CAI_PlatoonPositions::GetPositionsForUnits(locSearch(*this, map.Get()), records, someOut, aSetup, aCentre, aFarRadius, aNearRadius,
		aReference);
}

// Same search with points in the ground plane, where the 2D y becomes z and the height is 0. The
// success flag is dropped, so callers must look for entries of -1, -1, as GiveOutPositions does. A
// null aReference is passed on as that same mark.
std::vector<QC_Vector3f> PL_CAI_Platoon_State::GetPositionsForUnits(const std::vector<PL_CAI_GameUnit*>& someUnits,
	const PL_CAI_PositionSetup::Rule& aSetup, const QC_Vector3f& aCentre, f32 aFarRadius, f32 aNearRadius, const QC_Vector3f* aReference)
{
	std::vector<QC_Vector2f> places;
	(void)GetPositionsForUnits(someUnits, places, aSetup, aCentre, aFarRadius, aNearRadius,
		aReference ? QC_Vector2f(aReference->x, aReference->z) : QC_Vector2f(-1.0f, -1.0f));
	std::vector<QC_Vector3f> points;
	for (const QC_Vector2f& p : places)
		points.push_back(QC_Vector3f(p.x, 0.0f, p.y));
	return points;
}

// Searches for a single unit around aCentre. Unlike the search for several units, this one gives
// the map scope the forbidden circles but not the buildings.
bool PL_CAI_Platoon_State::GetPositionForUnit(const PL_CAI_GameUnit& aUnit, const QC_Vector3f& aCentre, f32 aRadius, QC_Vector2f& anOut)
{
	const PL_CAI_PlatoonPositions::MapScope map(myPositionMap, myGameWrapper ? myGameWrapper->GetGame() : nullptr,
		myCommanderData ? &myCommanderData->myForbiddenCircles : nullptr);
	return PL_CAI_PlatoonPositions::GetPositionForUnit(locSearch(*this, map.Get()), locRecord(aUnit, myCommanderData), aCentre, aRadius, anOut);
}

// Null without commander data, so the caller must test the result before using the rule.
const PL_CAI_PositionSetup::Rule* PL_CAI_Platoon_State::FindPositionSetup(s32 aCategoryKey, s32 aKind, s32 aTargetKey) const
{
	if (!myCommanderData)
		return nullptr;
	return PL_CAI_PlatoonPositions::FindPositionSetup(myCommanderData->myPositionSetup, aCategoryKey, aKind, aTargetKey);
}
