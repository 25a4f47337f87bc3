#include "PL_CAI_MilitaryBrain_Parameters.h"

#include "Ice.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"

#include <algorithm>
#include <cstring>

namespace
{
	constexpr const char* locTAZoneType = "PL_CAI_AI_AllowedTAZones";
	constexpr const char* locArtilleryZoneType = "PL_CAI_AI_AllowedArtilleryZones";

	// AI-file values: a missing member reads 0 and logs nothing.
	const Ice* locFind(const Ice* aSection, const char* aName)
	{
		return Ice::GetMember(aSection, aName, Ice::FAIL_SILENT);
	}
	s32 locInt(const Ice* aSection, const char* aName)
	{
		return Ice::GetValueInt(locFind(aSection, aName));
	}
	f32 locFloat(const Ice* aSection, const char* aName)
	{
		return Ice::GetValueFloat(locFind(aSection, aName));
	}
	// A switch is on exactly when its integer value is 1.
	bool locSwitch(const Ice* aSection, const char* aName)
	{
		return locInt(aSection, aName) == 1;
	}
}

PL_CAI_MilitaryBrain_Parameters::PL_CAI_MilitaryBrain_Parameters(u32 anId)
	: PLCO_Persistent<PL_CAI_MilitaryBrain_Parameters>(anId)
{
	AddMemoryMember("myFireTaOnlyOnRequest", &myFireTaOnlyOnRequest);
	AddMemoryMember("myArtilleryBarrageTimeInSeconds", &myArtilleryBarrageTimeInSeconds);
	AddMemoryMember("myHoldAreaTimeInSeconds", &myHoldAreaTimeInSeconds);
	AddMemoryMember("myAntiAirTimeInSeconds", &myAntiAirTimeInSeconds);
	AddMemoryMember("myHealingTimeInSeconds", &myHealingTimeInSeconds);
	AddMemoryMember("myArtilleryTargetBlindEnemyPerimiterPoints", &myArtilleryTargetBlindEnemyPerimiterPoints);
	AddMemoryMember("myArtilleryTargetSlowTargets", &myArtilleryTargetSlowTargets);
	AddMemoryMember("myArtilleryTargetFastTargets", &myArtilleryTargetFastTargets);
	AddMemoryMember("myArtilleryBarrageAreaRadius", &myArtilleryBarrageAreaRadius);
	AddMemoryMember("myAICanBuy", &myAICanBuy);
	AddMemoryMember("myAIScriptStance", &myAIScriptStance);
	AddMemoryMember("myAICanUseOffensiveSpecialAbility", &myAICanUseOffensiveSpecialAbility);
	AddMemoryMember("myAICanUseDefensiveSpecialAbility", &myAICanUseDefensiveSpecialAbility);
	AddMemoryMember("mySpecialAbilityOffensiveFactor", &mySpecialAbilityOffensiveFactor);
	AddMemoryMember("mySpecialAbilityDefensiveFactor", &mySpecialAbilityDefensiveFactor);
	AddMemoryMember("myLeadSkillSuckageFactor", &myLeadSkillSuckageFactor);
	AddMemoryMember("myGoIntoHousesWithInf", &myGoIntoHousesWithInf);
	AddMemoryMember("myBaseObedienceFactor", &myBaseObedienceFactor);
	AddMemoryMember("myAttackBehavior", &myAttackBehavior);
	AddMemoryMember("myShouldBlock", &myShouldBlock);
	AddMemoryMember("myStrengthFactorCap", &myStrengthFactorCap);
	AddMemoryMember("myShouldBlockForArtillerySP", &myShouldBlockForArtillerySP);
	LoadMembers();
}

bool PL_CAI_MilitaryBrain_Parameters::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	const std::vector<PL_CAI_Simple_Zone>* lists[] = { &myAllowedTAZones, &myAllowedArtilleryZones };
	const char* types[] = { locTAZoneType, locArtilleryZoneType };
	for (s32 list = 0; list < 2; ++list)
	{
		for (size_t i = 0; i < lists[list]->size(); ++i)
		{
			PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(types[list], GetInstanceId() * 100u + u32(i));
			if (!record)
				return false;
			const PL_CAI_Simple_Zone& zone = (*lists[list])[i];
			record->AddFloatParameter("myX", zone.myX);
			record->AddFloatParameter("myY", zone.myY);
			record->AddFloatParameter("radius", zone.myRadius);
		}
	}
	return true;
}

bool PL_CAI_MilitaryBrain_Parameters::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	std::vector<PL_CAI_Simple_Zone>* list = nullptr;
	if (std::strcmp(aMember.GetTypeName(), locTAZoneType) == 0)
		list = &myAllowedTAZones;
	else if (std::strcmp(aMember.GetTypeName(), locArtilleryZoneType) == 0)
		list = &myAllowedArtilleryZones;
	if (!list)
		return false;
	PL_CAI_Simple_Zone zone;
	zone.myX = aMember.GetFloatParameter("myX");
	zone.myY = aMember.GetFloatParameter("myY");
	zone.myRadius = aMember.GetFloatParameter("radius");
	list->push_back(zone);
	return true;
}

void PL_CAI_MilitaryBrain_Parameters::ReadFromAIFile(const Ice* anAIFile)
{
	if (const Ice* mission = locFind(anAIFile, "myMissionParameters"))
	{
		myFireTaOnlyOnRequest = locSwitch(mission, "myFireTaOnlyOnRequest");
		// A missing time reads 0 here, not the default.
		myArtilleryBarrageTimeInSeconds = locInt(mission, "myArtilleryBarrageTimeInSeconds");
		myHoldAreaTimeInSeconds = locInt(mission, "myHoldAreaTimeInSeconds");
		myAntiAirTimeInSeconds = locInt(mission, "myAntiAirTimeInSeconds");
		myHealingTimeInSeconds = locInt(mission, "myHealingTimeInSeconds");
		myArtilleryTargetBlindEnemyPerimiterPoints = locSwitch(mission, "myArtilleryTargetBlindEnemyPerimiterPoints");
		myArtilleryTargetSlowTargets = locSwitch(mission, "myArtilleryTargetSlowTargets");
		myArtilleryTargetFastTargets = locSwitch(mission, "myArtilleryTargetFastTargets");
		myArtilleryBarrageAreaRadius = locFloat(mission, "myArtilleryBarrageAreaRadius");
		if (locFind(mission, "myStrengthFactorCap") && locFloat(mission, "myStrengthFactorCap") > 0.0f)
			myStrengthFactorCap = locFloat(mission, "myStrengthFactorCap");
	}

	const Ice* advanced = locFind(anAIFile, "Advanced");
	if (locFind(advanced, "mySpecialAbilityOffensiveFactor"))
		mySpecialAbilityOffensiveFactor = locFloat(advanced, "mySpecialAbilityOffensiveFactor");
	if (locFind(advanced, "mySpecialAbilityDefensiveFactor"))
		mySpecialAbilityDefensiveFactor = std::clamp(locFloat(advanced, "mySpecialAbilityDefensiveFactor"), 0.0f, 1.0f);
	if (locFind(advanced, "myLeadSkillSuckageFactor"))
		myLeadSkillSuckageFactor = std::clamp(locFloat(advanced, "myLeadSkillSuckageFactor"), 0.0f, 1500.0f);
	if (locFind(advanced, "myObedienceFactor") && locFloat(advanced, "myObedienceFactor") > 0.0f)
		myBaseObedienceFactor = locFloat(advanced, "myObedienceFactor");
	myShouldBlock = !locSwitch(advanced, "myIgnoresThreatsFlag");
	if (locFind(advanced, "myAttackBehavior") && locInt(advanced, "myAttackBehavior") > 0)
		myAttackBehavior = std::max(locInt(advanced, "myAttackBehavior"), 3);
}
