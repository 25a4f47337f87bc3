/*
 * Wraps reads of a unit's members and searches of the commander data in free functions that keep
 * no state. Idle, ComputeZoneDistances and SetLastValidTerrainId change a unit, while the others
 * only read. The unit lookups check the id's range before narrowing it; the zone lookups hand the
 * id on as it is.
 */
#include "PL_CAI_PlatoonUnit.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_UnitRelation.h"
#include "PL_CAI_Zone.h"
#include "QI_Time.h"

#include <algorithm>

namespace PL_CAI_PlatoonUnit
{
	s32 Id(const PL_CAI_GameUnit& aUnit)
	{
		return s32(aUnit.myId);
	}

	s32 SquadId(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.mySquadId;
	}

	f32 CreationTime(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.myCreatationTimeStamp;
	}

	const PL_CAI_Type* Type(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.myType;
	}

	s32 TypeId(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.myTypeId;
	}

	s32 MaxHealth(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.GetMaxHealth();
	}

	QC_Vector3f Position(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.myPosition;
	}

	s32 Health(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.myHealth;
	}

	f32 Speed(const PL_CAI_GameUnit& aUnit)
	{
		// A unit without a type counts as standing still, with speed 0.
		return aUnit.myType ? aUnit.myType->mySpeed : 0.0f;
	}

	f32 Heading(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.myHeading;
	}

	bool IsVisible(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.myIsVisibleFlag;
	}

	bool IsTransporting(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.myIsTransporting;
	}

	bool IsReserved(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.myIsReservedFlag;
	}

	s32 ReservedObjective(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.myReservedObjective;
	}

	// Answers from the relations rather than the order state; a unit without a relation container
	// counts as outside.
	bool IsContained(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_UnitRelation* relations = aUnit.myRelations;
		if (!relations)
			return false;
		// The contained unit is the second side of the relation, so a passenger matches here and
		// its transporter does not.
		if (relations->FindAsSecond(PL_CAI_UnitRelation::ourContainerKind, aUnit.myId))
			return true;
		// A unit still entering a building counts as contained as well. UpdateMyUnits then leaves
		// its last valid terrain id alone.
		for (const s32 kind : { PL_CAI_UnitRelation::ourEnteringBuildingKind, PL_CAI_UnitRelation::ourInsideBuildingKind })
		{
			for (const PL_CAI_UnitRelation::BuildingRelation& relation : relations->GetBuildingRelations(kind))
			{
				if (relation.myUnit == aUnit.myId)
					return true;
			}
		}
		return false;
	}

	s32 FortificationId(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.myFortificaitonId;
	}

	f32 FirePower(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.GetFirePower();
	}

	f32 ZoneDistance(const PL_CAI_GameUnit& aUnit, s32 anIndex)
	{
		// An index outside the list gives -1. With four distances index 3 is the last valid one,
		// and index 4 or a negative index returns -1 without touching the list.
		return anIndex >= 0 && size_t(anIndex) < aUnit.myZoneDistances.size() ? aUnit.myZoneDistances[size_t(anIndex)] : -1.0f;
	}

	// Callers that end a transport reset myIsTransporting themselves, beside this call.
	void Idle(PL_CAI_GameUnit& aUnit)
	{
		(void)aUnit.ClearOrders();
		aUnit.myStateText = "IDLE";
		aUnit.myStepCounter = 0;
		aUnit.myCurrentOrder = PL_CAI_BaseUnit::ORDER_IDLE;
	}

	void ComputeZoneDistances(PL_CAI_GameUnit& aUnit, PL_CAI_CommanderAI_Data& aData)
	{
		std::vector<QC_Vector3f> positions;
		positions.reserve(aData.myPerimeterPoints.size());
		// The positions keep the order of myPerimeterPoints, one for each entry, so an index means
		// the same point in both lists.
		for (const PL_CAI_PerimeterPoint* point : aData.myPerimeterPoints)
			positions.push_back(point->myPosition);
		aUnit.ComputeZoneDistances(positions);
	}

	void SetLastValidTerrainId(PL_CAI_GameUnit& aUnit, s32 anId)
	{
		// Stored as s16, so the id must fit that range; UpdateMyUnits passes 1 or a value that is
		// s16 already.
		aUnit.myLastValidTerrainId = s16(anId);
	}

	// Unit ids from outside the AI are refused at 512 and above.
	PL_CAI_GameUnit* FindOwnUnit(const PL_CAI_CommanderAI_Data& aData, s32 anId)
	{
		// The range test has to precede the cast: 65541 narrowed to u16 is 5 and would find an
		// unrelated unit.
		return anId >= 0 && anId < 512 ? aData.FindOwnUnit(u16(anId)) : nullptr;
	}

	PL_CAI_GameUnit* FindEnemyUnit(const PL_CAI_CommanderAI_Data& aData, s32 anId)
	{
		return anId >= 0 && anId < 512 ? aData.FindEnemyUnit(u16(anId)) : nullptr;
	}

	PL_CAI_GameUnit* FindAnyUnit(const PL_CAI_CommanderAI_Data& aData, s32 anId)
	{
		return anId >= 0 && anId < 512 ? aData.FindUnit(u16(anId)) : nullptr;
	}

	PL_CAI_Zone* FindZone(const PL_CAI_CommanderAI_Data& aData, s32 anId)
	{
		return aData.FindVictoryLocation(anId);
	}

	PL_CAI_Zone* FindOwnZone(const PL_CAI_CommanderAI_Data& aData, s32 anId)
	{
		return aData.FindOwnVictoryLocation(anId);
	}

	PL_CAI_Zone* FindNeutralZone(const PL_CAI_CommanderAI_Data& aData, s32 anId)
	{
		return aData.FindNeutralVictoryLocation(anId);
	}

	PL_CAI_Zone* FindEnemyZone(const PL_CAI_CommanderAI_Data& aData, s32 anId)
	{
		return aData.FindEnemyVictoryLocation(anId);
	}

	bool HasObjective(const PL_CAI_CommanderAI_Data& aData, s32 anObjectiveName)
	{
		// Only active objectives are searched; null entries are passed over, and an empty list
		// gives false.
		for (const PL_CAI_Objective* objective : aData.myActiveObjectives)
		{
			if (objective && objective->myObjectiveName == anObjectiveName)
				return true;
		}
		return false;
	}

	f32 Now()
	{
		return QI_Time::ourCurrentTime;
	}
}
