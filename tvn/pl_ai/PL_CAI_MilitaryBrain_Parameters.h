// The military settings of one computer player that scripts may change
// during a match and that saves keep (tactical aid and artillery, buying,
// special abilities, blocking, and the allowed tactical-aid and artillery
// zones), with the reading of these and the brain's other settings from
// the player's AI file. The commander data owns one instance.
//
// Saved: the members below by name in the order of the class, and each
// allowed zone as a dynamic member of type "PL_CAI_AI_AllowedTAZones" or
// "PL_CAI_AI_AllowedArtilleryZones", key = instance id x 100 + the zone's
// index in its list, with the parameters "myX", "myY" and "radius".
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Types.h"

#include <vector>

class Ice;

// A circle on the ground plane.
struct PL_CAI_Simple_Zone
{
	f32 myX = 0.0f;
	f32 myY = 0.0f;
	f32 myRadius = 0.0f;
};

class PL_CAI_MilitaryBrain_Parameters : public PLCO_Persistent<PL_CAI_MilitaryBrain_Parameters>
{
public:
	static constexpr const char* ourPersistentTypeName = "PL_CAI_MilitaryBrain_Parameters";

	// anId 0: the next free id.
	explicit PL_CAI_MilitaryBrain_Parameters(u32 anId = 0);

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// Reads the settings of "myMissionParameters" (when the AI file has the
	// section) and of "Advanced" from the AI file; a missing member reads 0
	// or keeps the default as each member says. Called only when no save
	// is being loaded: a loaded match keeps its saved values.
	void ReadFromAIFile(const Ice* anAIFile);

	bool myFireTaOnlyOnRequest = false;
	s32 myArtilleryBarrageTimeInSeconds = 120;
	s32 myHoldAreaTimeInSeconds = 180;
	s32 myAntiAirTimeInSeconds = 120;
	s32 myHealingTimeInSeconds = 120;
	bool myArtilleryTargetBlindEnemyPerimiterPoints = true;
	bool myArtilleryTargetSlowTargets = true;
	bool myArtilleryTargetFastTargets = true;
	f32 myArtilleryBarrageAreaRadius = 100.0f;
	bool myAICanBuy = true;
	s32 myAIScriptStance = 2;
	bool myAICanUseOffensiveSpecialAbility = true;
	bool myAICanUseDefensiveSpecialAbility = true;
	std::vector<PL_CAI_Simple_Zone> myAllowedTAZones;
	std::vector<PL_CAI_Simple_Zone> myAllowedArtilleryZones;
	f32 mySpecialAbilityOffensiveFactor = 0.0f;
	f32 mySpecialAbilityDefensiveFactor = 0.3f;
	// Largest random aim error of support weapons, metres; below 0.1 none.
	f32 myLeadSkillSuckageFactor = 0.0f;
	bool myGoIntoHousesWithInf = true;
	f32 myBaseObedienceFactor = 1.0f;
	s32 myAttackBehavior = 1;
	bool myShouldBlock = true;
	f32 myStrengthFactorCap = 10.0f;
	bool myShouldBlockForArtillerySP = false;
};
