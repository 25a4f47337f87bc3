// PLP_Player: preloading the models a match can show while it loads, so that
// no model file is read during play.
#include "PLP_Player.h"

#include "Ice.h"
#include "PL3D_ModelDesc.h"
#include "PL3D_World.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_SupportThing.h"
#include "PLCO_TeamDefinitions.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLP_PhysRep.h"
#include "PLP_VisualRep.h"
#include "QC_Debug.h"
#include "QC_GrowingArray.h"
#include "TVNO_SupportManager.h"

#include <cstring>

namespace
{
	// The model set of an infantry type is loaded with its extra variants.
	constexpr u32 locInfantryVariants = 6;

	// A null and an empty name both count as "no model". Callers ask this before they precache, so
	// an optional member left blank is skipped and not reported as a failed load.
	bool locNamesModel(const char* aName)
	{
		return aName && aName[0];
	}
}

// True means "loaded, or nothing to load". The caller decides what false means:
// PrecacheEnvironment stops on it, while the splash, cloud, spawn, support and script models
// discard it.
bool PLP_Player::PrivPrecacheModel(const char* aModel)
{
	// A view without a visual world (a headless one) shows no model.
	PL3D_World* world = GetVisualWorld();
	return !world || world->PrecacheQRB(aModel);
}

// Takes a type's whole model set, not one file. Without a visual world it succeeds like
// PrivPrecacheModel, so PrecacheUnitType goes on with the type's other files.
bool PLP_Player::PrivPrecacheModelSet(const PLCO_UnitType& aType, u32 aVariantFlags)
{
	PL3D_World* world = GetVisualWorld();
	if (!world)
		return true;
	// The model the type's units show, as they make it.
	PL3D_ModelDesc desc;
	PLP_VisualRep::ReadModelDesc(aType, desc);
	return world->PrecacheUnitType(desc, aVariantFlags);
}

PLCO_TeamPair PLP_Player::PrivPlayingFactions() const
{
	// Unit types and support things belong to factions (1 US, 3 USSR, ...):
	// the one each playing team plays is the mission's allowed team, as the
	// game reads it (the playing team's own number without one).
	PLCO_TeamPair factions;
	// The playing teams go in first because they are the fallback: without a mission the pair is
	// returned just as it is filled here.
	factions.myFirstTeam = myPlayingTeams.myFirstTeam;
	factions.mySecondTeam = myPlayingTeams.mySecondTeam;
	if (myMission)
		(void)PLCO_TeamDefinitions::ReadAllowedTeams(factions, myMission->GetMissionStats(), myMultiplayerFlag);
	return factions;
}

PLCO_TeamPair PLP_Player::GetPlayingFactions() const
{
	return PrivPlayingFactions();
}

// Gives the faction, not the playing team, of the local player. The tactical aid and reinforcement
// screens get it through callbacks, so a later change of team reaches them.
s32 PLP_Player::PrivOwnFaction() const
{
	const u32 side = PrivTeamIndex(PrivOwnTeam());
	const PLCO_TeamPair factions = PrivPlayingFactions();
	// Side 0 is the first playing team and side 1 the second. Any other index gives 0, which
	// stands for no faction.
	return side == 0 ? factions.myFirstTeam : side == 1 ? factions.mySecondTeam : 0;
}

// Compares a faction with the two in play, which are read anew on each call. With factions 1 and 3
// playing, 1 and 3 pass and 2 does not.
bool PLP_Player::PrivIsPlayingFaction(s32 aTeam) const
{
	const PLCO_TeamPair factions = PrivPlayingFactions();
	return aTeam == factions.myFirstTeam || aTeam == factions.mySecondTeam;
}

bool PLP_Player::PrecacheObjects()
{
	// The chain stops at the first step that fails, so after a failed environment neither unit
	// types nor support things are loaded. Script models follow in single player, and only when
	// all three steps passed.
	bool precachedFlag = PrecacheEnvironment() && PrecacheUnitTypes() && PrecacheSupportThings();
	if (precachedFlag && !myMultiplayerFlag)
		precachedFlag = PrecacheScriptModels();

	// The water splash and the mission's movie, also after a failed step.
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const char* splash = Ice::GetMemberValue(directory ? directory->GetDataRoot() : nullptr,
		"myPlayState.myPlayer.myPhysicsWaterSplashQRB", Ice::FAIL_SILENT);
	if (locNamesModel(splash))
		(void)PrivPrecacheModel(splash);
	if (!myMultiplayerFlag)
	{
		// A mission without a movie still makes the call, with an empty name in place of null.
		const char* movie = myMission ? myMission->GetQMBFileToPreload() : nullptr;
		if (PL3D_World* world = GetVisualWorld())
			(void)world->PreloadMovie(movie ? movie : "");
	}
	return precachedFlag;
}

// Here a model that is named but cannot be loaded is fatal: the first one ends the step, and
// through PrecacheObjects the steps after it are skipped as well.
bool PLP_Player::PrecacheEnvironment()
{
	const Ice* environment = myMission ? myMission->GetEnvironment() : nullptr;
	const u32 count = Ice::GetNumMembers(environment, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(environment, i);
		// An entry may name any of these four models. Each is read silently and a missing one is
		// passed over, so an entry with just a cloud model is valid.
		for (const char* member : { "myFogBorderQRB", "myCloudQRB", "myCameraEffectQRB", "myWorldSpawnQRB" })
		{
			const char* model = Ice::GetMemberValue(entry, member, Ice::FAIL_SILENT);
			if (locNamesModel(model) && !PrivPrecacheModel(model))
				return false;
		}
	}
	return true;
}

bool PLP_Player::PrecacheUnitTypes()
{
	// Without unit types there is nothing to load, which counts as success.
	if (!myUnitTypes)
		return true;
	QC_GrowingArray<PLCO_UnitType*> types;
	myUnitTypes->CollectUnitTypes(types);
	for (s32 i = 0; i < types.Count(); ++i)
	{
		if (!PrecacheUnitType(*types[i]))
			return false;
	}
	return true;
}

// Only a failed model set makes this return false. The ability clouds, the physics file and the
// spawn model are extras whose results are dropped, so a type still passes without them.
bool PLP_Player::PrecacheUnitType(const PLCO_UnitType& aType)
{
	// Team 0 belongs to no faction and is loaded in every match. Otherwise, with factions 1 and 3
	// playing, a type of team 2 returns here as a success with nothing loaded.
	if (aType.GetTeam() != 0 && !PrivIsPlayingFaction(aType.GetTeam()))
		return true;
	if (!PrivPrecacheModelSet(aType, aType.GetKind() == KIND_INFANTRY ? locInfantryVariants : 0))
	{
		QC_ERROR("Failed to precache type %d", aType.GetIndex());
		return false;
	}
	// The clouds of the special abilities.
	const Ice* parts = aType.GetParasites();
	const u32 numParts = Ice::GetNumMembers(parts, true);
	for (u32 i = 0; i < numParts; ++i)
	{
		const Ice* part = Ice::GetMemberAtIndex(parts, i);
		if (!Ice::IsType(part, "SpecialAbility"))
			continue;
		const Ice* abilities = Ice::GetMember(part, "mySpecialAbilities", Ice::FAIL_SILENT);
		const u32 numAbilities = Ice::GetNumMembers(abilities, true);
		for (u32 j = 0; j < numAbilities; ++j)
		{
			const Ice* ability = Ice::GetMemberAtIndex(abilities, j);
			// An ability of another kind yields null, which the name test below turns into a skip.
			const char* model = Ice::IsType(ability, "CloudAbility") ? Ice::GetMemberValue(ability, "myQRB", Ice::FAIL_SILENT) : nullptr;
			if (locNamesModel(model))
				(void)PrivPrecacheModel(model);
		}
	}
	const char* physics = Ice::GetMemberValue(aType.GetRep(), "myPhysFile", Ice::FAIL_SILENT);
	// The name needs at least five characters; one of four or fewer is passed over before a cache
	// entry is made for it.
	if (physics && std::strlen(physics) > 4)
		(void)PLP_PhysRep::FindOrCreateCacheEntry(physics, nullptr);
	// The extra model: the spawn model a type arrives in along its paths.
	if (aType.GetSpawnModelPaths().Count() > 0 && locNamesModel(aType.GetSpawnModelName()))
		(void)PrivPrecacheModel(aType.GetSpawnModelName());
	return true;
}

// Reports success whatever happens to the single models. Unlike unit types, things of team 0 have
// no exemption: a thing is loaded when its team is one of the two playing factions.
bool PLP_Player::PrecacheSupportThings()
{
	const TVNO_SupportManager* manager = TVNO_SupportManager::GetInstance();
	const s32 count = manager ? manager->GetCount() : 0;
	for (s32 i = 0; i < count; ++i)
	{
		const PLCO_SupportThing* thing = manager->GetSupportWeaponForIndex(u32(i));
		if (!thing || !PrivIsPlayingFaction(thing->GetTeam()))
			continue;
		for (const char* model : { thing->GetMarkerModel(), thing->GetSupportAnimation() })
		{
			if (locNamesModel(model))
				(void)PrivPrecacheModel(model);
		}
		const char* projectile = Ice::GetMemberValue(thing->GetProjectile(), "myModelFile", Ice::FAIL_SILENT);
		if (locNamesModel(projectile))
			(void)PrivPrecacheModel(projectile);
	}
	return true;
}

// Runs in single player only. A mission without the list fails the step and so PrecacheObjects,
// whereas a list that is present but empty succeeds.
bool PLP_Player::PrecacheScriptModels()
{
	const Ice* list = Ice::GetMember(myMission ? myMission->GetSinglePlayerMissionStats() : nullptr, "myScriptModelsToPreload", Ice::FAIL_SILENT);
	if (!list)
		return false;
	const u32 count = Ice::GetNumMembers(list, true);
	for (u32 i = 0; i < count; ++i)
	{
		const char* name = Ice::GetValue(Ice::GetMemberAtIndex(list, i));
		// The list holds names of unit types, not model files, so each is looked up and its model
		// read from the type's node. An unknown name leaves the model null and is skipped.
		const PLCO_UnitType* type = name && myUnitTypes ? myUnitTypes->GetUnitTypeByName(name) : nullptr;
		const char* model = type ? Ice::GetMemberValue(type->GetNode(), "myQRB", Ice::FAIL_SILENT) : nullptr;
		if (locNamesModel(model))
			(void)PrivPrecacheModel(model);
	}
	return true;
}
