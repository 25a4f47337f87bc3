// The mission state of a helicopter platoon: it covers a zone, an own unit
// or a position (mission type 7), or goes after an enemy group (types 1 and
// 11 of an air bot). Each update it first hunts the enemy ground units that
// can shoot only at aircraft when a helicopter is near enough to them,
// otherwise fights the enemies around what it covers, and keeps reloading
// helicopters out of the reach of the enemy's anti-air fire (first-set
// forbidden circles of the air class, emptied at every platoon update).
// Main thread only.
#pragma once

#include "PL_CAI_Platoon_State.h"

#include <vector>

class PL_CAI_Platoon_State_Air_Escort : public PL_CAI_Platoon_State
{
public:
	static constexpr s32 ourKind = KIND_DEFAULT;
	// A helicopter whose best shooter reloads longer than this (seconds)
	// counts as reloading after it fired.
	static constexpr f32 ourShortReload = 10.0f;
	// An anti-air enemy is hunted only within this factor of its reach.
	static constexpr f32 ourHuntFactor = 1.2f;
	// The circle kept around an anti-air enemy while a helicopter reloads,
	// as a factor of its reach.
	static constexpr f32 ourAvoidFactor = 1.1f;
	// The circle covered around an own unit or a support position.
	static constexpr f32 ourCoverRadius = 150.0f;
	// Arrival: nearer than ourArrivalDistance or due within ourArrivalTime
	// seconds.
	static constexpr f32 ourArrivalDistance = 200.0f;
	static constexpr f32 ourArrivalTime = 7.0f;

	// Both lists get the platoon's unit count as capacity.
	PL_CAI_Platoon_State_Air_Escort(PL_CAI_GameWrapper* aGameWrapper, PL_CAI_Platoon* aPlatoon);

	bool ExecuteState() override;
	s32 UpdateState() override;

	// The executing step: hunt, fight, or circle the protected point.
	void UpdateEscort();
	// Keeps the reloading helicopters out of reach of the anti-air threats
	// among someThreats (the list is filtered in place).
	void AvoidAntiAir(std::vector<PL_CAI_GameUnit*>& someThreats);

	// Whether the unit is reloading at game time aNow: its offensive ability
	// is not ready, its best shooter reloads longer than ourShortReload and
	// its last shot is not older than that reload time.
	static bool IsReloading(const PL_CAI_GameUnit& aUnit, f32 aNow);

	// Rebuilt at every ExecuteState: the reloading helicopters and the
	// other units of the commanded units.
	std::vector<PL_CAI_GameUnit*> myReloadingUnits;
	std::vector<PL_CAI_GameUnit*> myActiveUnits;

private:
	// The enemies around what the platoon covers (target kind 0: an own
	// unit or support position and the zone's sub-areas; kind 4: near the
	// first target unit).
	void PrivCollectAreaEnemies(std::vector<PL_CAI_GameUnit*>& anOut) const;
};
