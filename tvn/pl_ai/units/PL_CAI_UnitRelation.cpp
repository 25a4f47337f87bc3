#include "PL_CAI_UnitRelation.h"

#include "PL_CAI_GameObjectContainer.h"

namespace
{
	const std::vector<PL_CAI_UnitRelation::Relation> locNoRelations;
	const std::vector<PL_CAI_UnitRelation::BuildingRelation> locNoBuildingRelations;

	// Removes every record aTest picks, the last record taking a removed
	// one's place; the number removed.
	template <typename R, typename F>
	s32 locSwapRemove(std::vector<R>& aList, F aTest)
	{
		s32 removed = 0;
		for (size_t i = 0; i < aList.size();)
		{
			if (!aTest(aList[i]))
			{
				++i;
				continue;
			}
			aList[i] = aList.back();
			aList.pop_back();
			++removed;
		}
		return removed;
	}
}

PL_CAI_UnitRelation::PL_CAI_UnitRelation(const PL_CAI_GameObjectContainer& aUnits)
	: myUnits(aUnits)
{
}

bool PL_CAI_UnitRelation::PrivExists(u32 aUnit) const
{
	return myUnits.GetUnit(aUnit) != nullptr;
}

bool PL_CAI_UnitRelation::AddRelation(s32 aKind, u32 aFirst, u32 aSecond)
{
	if (aKind < 0 || aKind >= ourNumKinds || !PrivExists(aFirst) || !PrivExists(aSecond))
		return false;
	std::vector<Relation>& list = myRelations[aKind];
	list.insert(list.begin(), Relation{ u16(aFirst), u16(aSecond) });
	return true;
}

s32 PL_CAI_UnitRelation::RemoveRelations(s32 aKind, u32 aFirst, u32 aSecond)
{
	if (aKind < 0 || aKind >= ourNumKinds)
		return 0;
	// An id that names no unit leaves that side open.
	const bool anyFirstFlag = !PrivExists(aFirst);
	const bool anySecondFlag = !PrivExists(aSecond);
	std::vector<Relation>& list = myRelations[aKind];
	const size_t before = list.size();
	std::erase_if(list, [&](const Relation& aRelation) {
		return (anyFirstFlag || aRelation.myFirst == aFirst) && (anySecondFlag || aRelation.mySecond == aSecond);
	});
	return s32(before - list.size());
}

s32 PL_CAI_UnitRelation::RemoveUnitRelations(u32 aUnit)
{
	if (aUnit >= ourAnyUnit)
		return 0;
	s32 removed = 0;
	for (std::vector<Relation>& list : myRelations)
	{
		const size_t before = list.size();
		std::erase_if(list, [aUnit](const Relation& aRelation) { return aRelation.myFirst == aUnit || aRelation.mySecond == aUnit; });
		removed += s32(before - list.size());
	}
	return removed;
}

s32 PL_CAI_UnitRelation::CountAsFirst(s32 aKind, u32 aUnit) const
{
	s32 count = 0;
	for (const Relation& relation : GetRelations(aKind))
		count += relation.myFirst == aUnit ? 1 : 0;
	return count;
}

const PL_CAI_UnitRelation::Relation* PL_CAI_UnitRelation::FindAsSecond(s32 aKind, u32 aUnit) const
{
	for (const Relation& relation : GetRelations(aKind))
	{
		if (relation.mySecond == aUnit)
			return &relation;
	}
	return nullptr;
}

const std::vector<PL_CAI_UnitRelation::Relation>& PL_CAI_UnitRelation::GetRelations(s32 aKind) const
{
	return aKind >= 0 && aKind < ourNumKinds ? myRelations[aKind] : locNoRelations;
}

bool PL_CAI_UnitRelation::AddBuildingRelation(s32 aKind, u32 aUnit, s32 aBuilding)
{
	if (aKind < 0 || aKind >= ourNumBuildingKinds || !PrivExists(aUnit))
		return false;
	myBuildingRelations[aKind].push_back(BuildingRelation{ u16(aUnit), aBuilding });
	return true;
}

s32 PL_CAI_UnitRelation::RemoveBuildingRelations(s32 aKind, u32 aUnit, s32 aBuilding)
{
	if (aKind < 0 || aKind >= ourNumBuildingKinds)
		return 0;
	return locSwapRemove(myBuildingRelations[aKind], [aUnit, aBuilding](const BuildingRelation& aRelation) {
		return (aUnit >= ourAnyUnit || aRelation.myUnit == aUnit) && (aBuilding == ourAnyBuilding || aRelation.myBuilding == aBuilding);
	});
}

s32 PL_CAI_UnitRelation::RemoveUnitBuildingRelations(u32 aUnit)
{
	if (aUnit >= ourAnyUnit)
		return 0;
	s32 removed = 0;
	for (s32 kind = 0; kind < ourNumBuildingKinds; ++kind)
		removed += RemoveBuildingRelations(kind, aUnit, ourAnyBuilding);
	return removed;
}

bool PL_CAI_UnitRelation::HasBuildingRelation(s32 aKind, u32 aUnit, s32 aBuilding) const
{
	for (const BuildingRelation& relation : GetBuildingRelations(aKind))
	{
		if (relation.myUnit == aUnit && relation.myBuilding == aBuilding)
			return true;
	}
	return false;
}

const std::vector<PL_CAI_UnitRelation::BuildingRelation>& PL_CAI_UnitRelation::GetBuildingRelations(s32 aKind) const
{
	return aKind >= 0 && aKind < ourNumBuildingKinds ? myBuildingRelations[aKind] : locNoBuildingRelations;
}

void PL_CAI_UnitRelation::Clear()
{
	for (std::vector<Relation>& list : myRelations)
		list.clear();
	for (std::vector<BuildingRelation>& list : myBuildingRelations)
		list.clear();
}
