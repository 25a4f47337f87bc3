/*
 * Keeps the pairs of each relation type in an unsorted array that is searched from front to back.
 * Changes to occupant pairs are also passed on to the Occupants object when there is one, while
 * link pairs stay inside the store.
 */
#include "PLP_BuildingRelations.h"

#include "QC_Debug.h"

PLP_BuildingRelations::PLP_BuildingRelations(Occupants* anOccupants)
	: myOccupants(anOccupants)
{
	for (QC_GrowingArray<Pair>& pairs : myPairs)
		(void)pairs.Init(INITIAL_ROOM, GROW_STEP);
}

bool PLP_BuildingRelations::AddBuildingRelation(u32 aType, s32 aBuilding, u16 aUnit)
{
	if (aType >= NUM_TYPES)
	{
		QC_ERROR("PLP_BuildingRelations::AddBuildingRelation(): relation type %u refused", aType);
		return false;
	}
	// If the array cannot take the pair, the building and the input hear nothing, so they never
	// learn of an occupant the store lacks.
	if (!myPairs[aType].Add(Pair{ aUnit, aBuilding }))
		return false;
	if (aType == TYPE_OCCUPANT && myOccupants)
	{
		myOccupants->AddOccupants(aBuilding, 1, &aUnit);
		myOccupants->UnitEnteredBuilding(aUnit, aBuilding);
	}
	return true;
}

bool PLP_BuildingRelations::RemoveBuildingRelations(u32 aType, s32 aBuilding, u16 aUnit)
{
	if (aType >= NUM_TYPES)
	{
		QC_ERROR("PLP_BuildingRelations::RemoveBuildingRelations(): relation type %u refused", aType);
		return false;
	}
	const bool anyUnitFlag = aUnit >= NO_UNIT;
	const bool anyBuildingFlag = aBuilding == NO_BUILDING;
	QC_GrowingArray<Pair>& pairs = myPairs[aType];
	// The index advances only past a pair that stays, since a removal puts an unexamined pair at
	// i.
	for (s32 i = 0; i < pairs.Count();)
	{
		const Pair& pair = pairs[i];
		if ((anyUnitFlag || pair.myUnit == aUnit) && (anyBuildingFlag || pair.myBuilding == aBuilding))
			PrivRemoveAt(pairs, i);
		else
			++i;
	}
	// Releasing needs both the building and the unit; without either there
	// is nothing to release.
	if (aType == TYPE_OCCUPANT && myOccupants && !anyUnitFlag && !anyBuildingFlag)
		myOccupants->RemoveOccupant(aBuilding, aUnit);
	return true;
}

void PLP_BuildingRelations::RemoveUnitBuildingRelations(u16 aUnit)
{
	for (u32 type = 0; type < NUM_TYPES; ++type)
	{
		QC_GrowingArray<Pair>& pairs = myPairs[type];
		for (s32 i = 0; i < pairs.Count();)
		{
			if (pairs[i].myUnit != aUnit)
			{
				++i;
				continue;
			}
			// Must come before the removal, which overwrites or cuts off the pair that names the
			// building.
			if (type == TYPE_OCCUPANT && myOccupants)
				myOccupants->RemoveOccupantQuiet(pairs[i].myBuilding, aUnit);
			PrivRemoveAt(pairs, i);
		}
	}
}

bool PLP_BuildingRelations::HasBuildingRelation(u32 aType, u16 aUnit) const
{
	// A mere query, so an unknown type answers false without logging.
	if (aType >= NUM_TYPES)
		return false;
	for (const Pair& pair : myPairs[aType])
	{
		if (pair.myUnit == aUnit)
			return true;
	}
	return false;
}

void PLP_BuildingRelations::PrivRemoveAt(QC_GrowingArray<Pair>& somePairs, s32 anIndex)
{
	// With four pairs, removing index 1 copies pair 3 into place 1 and shrinks the array to three.
	const s32 last = somePairs.Count() - 1;
	if (anIndex != last)
		somePairs[anIndex] = somePairs[last];
	(void)somePairs.SetSize(last);
}
