/*
 * Connects one computer player's settings with the save system and the AI file. The constructor
 * registers the plain members and loads them, while the two zone lists, whose length varies,
 * travel as dynamic members: PersistDynamicMembers writes one record per zone and
 * CreateDynamicMember turns a record back into a zone. ReadFromAIFile writes into the same plain
 * members, so running it on a loaded object would replace saved values.
 */
#include "PL_CAI_MilitaryBrain_Parameters.h"

#include "Ice.h"
#include "PL_CAI_AIFileValues.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"

#include <algorithm>
#include <cstring>

namespace
{
	// Written as the record type and compared again on loading, so the text belongs to the save
	// format: after a change here, zones saved under the former text are refused by
	// CreateDynamicMember.
	constexpr const char* locTAZoneType = "PL_CAI_AI_AllowedTAZones";
	constexpr const char* locArtilleryZoneType = "PL_CAI_AI_AllowedArtilleryZones";
}

PL_CAI_MilitaryBrain_Parameters::PL_CAI_MilitaryBrain_Parameters(u32 anId)
	: PLCO_Persistent<PL_CAI_MilitaryBrain_Parameters>(anId)
{
	// The quoted name is what the save knows the member by, so renaming a C++ member must leave
	// its string alone.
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
	// Has to follow the registrations, which tell it what members there are to fill.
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
			// Zone 3 of instance 7 gets key 703. Both lists count from 0, so the type name keeps
			// their records apart. Keys stay distinct while a list holds at most 100 zones: index
			// 100 of instance 7 would give 800, the first key of instance 8.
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
	// A record of another type leaves both lists untouched and is reported as not handled.
	if (!list)
		return false;
	PL_CAI_Simple_Zone zone;
	zone.myX = aMember.GetFloatParameter("myX");
	zone.myY = aMember.GetFloatParameter("myY");
	zone.myRadius = aMember.GetFloatParameter("radius");
	// The index held in the key is not read back, so the list order after loading is the order in
	// which the records arrive.
	list->push_back(zone);
	return true;
}

void PL_CAI_MilitaryBrain_Parameters::ReadFromAIFile(const Ice* anAIFile)
{
	if (const Ice* mission = PL_CAI_FindValue(anAIFile, "myMissionParameters"))
	{
		myFireTaOnlyOnRequest = PL_CAI_SwitchValue(mission, "myFireTaOnlyOnRequest");
		// A missing time reads 0 here, not the default.
		myArtilleryBarrageTimeInSeconds = PL_CAI_IntValue(mission, "myArtilleryBarrageTimeInSeconds");
		myHoldAreaTimeInSeconds = PL_CAI_IntValue(mission, "myHoldAreaTimeInSeconds");
		myAntiAirTimeInSeconds = PL_CAI_IntValue(mission, "myAntiAirTimeInSeconds");
		myHealingTimeInSeconds = PL_CAI_IntValue(mission, "myHealingTimeInSeconds");
		myArtilleryTargetBlindEnemyPerimiterPoints = PL_CAI_SwitchValue(mission, "myArtilleryTargetBlindEnemyPerimiterPoints");
		myArtilleryTargetSlowTargets = PL_CAI_SwitchValue(mission, "myArtilleryTargetSlowTargets");
		myArtilleryTargetFastTargets = PL_CAI_SwitchValue(mission, "myArtilleryTargetFastTargets");
		myArtilleryBarrageAreaRadius = PL_CAI_FloatValue(mission, "myArtilleryBarrageAreaRadius");
		// A cap that is absent, zero or negative keeps the current value, 10 on a fresh object.
		if (PL_CAI_FindValue(mission, "myStrengthFactorCap") && PL_CAI_FloatValue(mission, "myStrengthFactorCap") > 0.0f)
			myStrengthFactorCap = PL_CAI_FloatValue(mission, "myStrengthFactorCap");
	}

	const Ice* advanced = PL_CAI_FindValue(anAIFile, "Advanced");
	// Taken as written, without limits, unlike the next two factors.
	if (PL_CAI_FindValue(advanced, "mySpecialAbilityOffensiveFactor"))
		mySpecialAbilityOffensiveFactor = PL_CAI_FloatValue(advanced, "mySpecialAbilityOffensiveFactor");
	// Limited to 0..1: a file value of 1.5 is stored as 1, while an absent one leaves the default
	// 0.3.
	if (PL_CAI_FindValue(advanced, "mySpecialAbilityDefensiveFactor"))
		mySpecialAbilityDefensiveFactor = std::clamp(PL_CAI_FloatValue(advanced, "mySpecialAbilityDefensiveFactor"), 0.0f, 1.0f);
	if (PL_CAI_FindValue(advanced, "myLeadSkillSuckageFactor"))
		myLeadSkillSuckageFactor = std::clamp(PL_CAI_FloatValue(advanced, "myLeadSkillSuckageFactor"), 0.0f, 1500.0f);
	// The file's name for this value differs from the member's name, which is also its name in the
	// save.
	if (PL_CAI_FindValue(advanced, "myObedienceFactor") && PL_CAI_FloatValue(advanced, "myObedienceFactor") > 0.0f)
		myBaseObedienceFactor = PL_CAI_FloatValue(advanced, "myObedienceFactor");
	// The file states the opposite of the member, hence the negation. There is no test for
	// presence, so this line overwrites the member on each read.
	myShouldBlock = !PL_CAI_SwitchValue(advanced, "myIgnoresThreatsFlag");
	if (PL_CAI_FindValue(advanced, "myAttackBehavior") && PL_CAI_IntValue(advanced, "myAttackBehavior") > 0)
		myAttackBehavior = std::max(PL_CAI_IntValue(advanced, "myAttackBehavior"), 3);
}
