// What the platoon reads of and orders to an AI unit, in one place, and the
// commander data's lists it searches: the platoon's sources use these and
// never the unit's members directly. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

class PL_CAI_CommanderAI_Data;
class PL_CAI_GameUnit;
class PL_CAI_Zone;
struct PL_CAI_Type;

namespace PL_CAI_PlatoonUnit
{
	// Identity.
	s32 Id(const PL_CAI_GameUnit& aUnit);
	// -1 while the unit belongs to no squad.
	s32 SquadId(const PL_CAI_GameUnit& aUnit);
	// Game seconds.
	f32 CreationTime(const PL_CAI_GameUnit& aUnit);
	// Null for a unit whose AI type the match does not have.
	const PL_CAI_Type* Type(const PL_CAI_GameUnit& aUnit);
	s32 TypeId(const PL_CAI_GameUnit& aUnit);
	s32 MaxHealth(const PL_CAI_GameUnit& aUnit);

	// State.
	QC_Vector3f Position(const PL_CAI_GameUnit& aUnit);
	s32 Health(const PL_CAI_GameUnit& aUnit);
	// World units per second.
	f32 Speed(const PL_CAI_GameUnit& aUnit);
	// Radians.
	f32 Heading(const PL_CAI_GameUnit& aUnit);
	bool IsVisible(const PL_CAI_GameUnit& aUnit);
	bool IsTransporting(const PL_CAI_GameUnit& aUnit);
	bool IsReserved(const PL_CAI_GameUnit& aUnit);
	s32 ReservedObjective(const PL_CAI_GameUnit& aUnit);
	// Inside a transport or a building.
	bool IsContained(const PL_CAI_GameUnit& aUnit);
	s32 FortificationId(const PL_CAI_GameUnit& aUnit);
	// The unit's fire power (only for comparing units).
	f32 FirePower(const PL_CAI_GameUnit& aUnit);
	// The path distance to zone area anIndex of the commander's zone-area
	// list; negative when the unit has none.
	f32 ZoneDistance(const PL_CAI_GameUnit& aUnit, s32 anIndex);

	// Orders.
	// Orders cleared, state text "IDLE", step counter 0, order state idle.
	void Idle(PL_CAI_GameUnit& aUnit);
	void ComputeZoneDistances(PL_CAI_GameUnit& aUnit, PL_CAI_CommanderAI_Data& aData);
	void SetLastValidTerrainId(PL_CAI_GameUnit& aUnit, s32 anId);

	// The commander data's lists. Null when nothing matches.
	PL_CAI_GameUnit* FindOwnUnit(const PL_CAI_CommanderAI_Data& aData, s32 anId);
	PL_CAI_GameUnit* FindEnemyUnit(const PL_CAI_CommanderAI_Data& aData, s32 anId);
	PL_CAI_GameUnit* FindAnyUnit(const PL_CAI_CommanderAI_Data& aData, s32 anId);
	PL_CAI_Zone* FindZone(const PL_CAI_CommanderAI_Data& aData, s32 anId);
	PL_CAI_Zone* FindOwnZone(const PL_CAI_CommanderAI_Data& aData, s32 anId);
	PL_CAI_Zone* FindNeutralZone(const PL_CAI_CommanderAI_Data& aData, s32 anId);
	PL_CAI_Zone* FindEnemyZone(const PL_CAI_CommanderAI_Data& aData, s32 anId);
	bool HasObjective(const PL_CAI_CommanderAI_Data& aData, s32 anObjectiveName);
	// Game seconds of the match.
	f32 Now();
}
