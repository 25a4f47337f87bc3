// datatool mission FILE: loads the mission FILE (a mission ".ice" name below
// the working folder, the data root) with the data directory "directory.ice",
// its upkeep levels and player roles, the unit-type file and the global unit
// values the mission names, and the starting units of "startingunits.ice",
// then prints:
//
//   the playfield and camera bounds and the playfield cells,
//   the starting drop zones of both teams,
//   the upkeep levels and the economy written into the match settings,
//   every unit type (key order) with its team, kind, health, cost and the 11
//   order slots of its order palette,
//   per allowed team and per role named in the unit types' role lists, the
//   types that role may buy with their price and price type (as seen by the
//   mission's first player, whose unlocks decide the disallowed types),
//   the starting units of each allowed team.
//
// Unit type names come from the ".hash" report beside the compiled unit-type
// file.
#include "datatool_mission.h"
#include "datatool_names.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_StartingUnitSet.h"
#include "PLCO_TeamDefinitions.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "QC_Hash.h"
#include "TVNO_GameSetup.h"
#include "TVNO_RoleManager.h"
#include "ZadivToIce.h"

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace
{
	const char* const locPriceTypeNames[] = {"REBATE_UNIQUE", "REBATE_REBATED", "REBATE_NORMAL", "REBATE_PREMIUM", "REBATE_LIMITED"};
	const char* const locKindNames[] = {"AIR", "GROUND", "INFANTRY", "HEAVYARMOR"};

	void PrintBounds(const char* aLabel, const PLCO_MissionInfo::Bounds& aBounds)
	{
		std::printf("%s %g %g %g %g\n", aLabel, aBounds.myMinX, aBounds.myMinZ, aBounds.myMaxX, aBounds.myMaxZ);
	}

	void PrintUnitTypes(const PLCO_UnitTypeSet& aSet, const std::map<u32, std::string>& aNames)
	{
		QC_GrowingArray<PLCO_UnitType*> types;
		aSet.CollectUnitTypes(types);
		std::printf("unit types %d\n", types.Count());
		for (s32 i = 0; i < types.Count(); ++i)
		{
			const PLCO_UnitType& type = *types[i];
			std::printf("  %s index %d team %d kind %s health %d cost %d orders", DataToolNameOf(aNames, type.GetNameHash()).c_str(),
				type.GetIndex(), type.GetTeam(), locKindNames[type.GetKind()], type.GetHealth(), type.GetCost());
			for (s32 slot = 0; slot < PLCO_UnitType::NUM_ORDER_SLOTS; ++slot)
				std::printf(" %d", type.GetOrderSlot(slot));
			std::printf("\n");
		}
	}

	// Every role a unit type prices or refuses, by the names its data uses.
	std::set<std::string> CollectRoles(const PLCO_UnitTypeSet& aSet)
	{
		std::set<std::string> roles;
		QC_GrowingArray<PLCO_UnitType*> types;
		aSet.CollectUnitTypes(types);
		for (s32 i = 0; i < types.Count(); ++i)
		{
			const Ice* costs = Ice::GetMember(types[i]->GetNode(), "myRoleCosts", Ice::FAIL_SILENT);
			for (u32 j = 0; j < Ice::GetNumMembers(costs, true); ++j)
			{
				if (const char* role = Ice::GetMemberValue(Ice::GetMemberAtIndex(costs, j), "myRole", Ice::FAIL_SILENT))
					roles.insert(role);
			}
			const Ice* blackList = Ice::GetMember(types[i]->GetNode(), "myRoleBlackList", Ice::FAIL_SILENT);
			for (u32 j = 0; j < Ice::GetNumMembers(blackList, true); ++j)
			{
				if (const char* role = Ice::GetValue(Ice::GetMemberAtIndex(blackList, j)))
					roles.insert(role);
			}
		}
		return roles;
	}

	void PrintPurchasable(PLCO_MissionInfo& aMission, const PLCO_UnitTypeSet& aSet, const s32* someTeams, const char* const* someTeamNames,
		const std::map<u32, std::string>& aNames)
	{
		const PLCO_PlayerInfo* player = aMission.GetPlayerTable().GetPlayer(0);
		const std::set<std::string> roles = CollectRoles(aSet);
		for (s32 side = 0; side < 2; ++side)
		{
			for (const std::string& role : roles)
			{
				const u32 roleHash = QC_HashString(role.c_str());
				QC_GrowingArray<PLCO_UnitType*> types;
				aSet.CollectPurchasableUnitTypes(player, someTeams[side], roleHash, true, types);
				std::printf("buy team %s (%d) role %s:", someTeamNames[side], someTeams[side], role.c_str());
				for (s32 i = 0; i < types.Count(); ++i)
				{
					std::printf(" %s %d %s", DataToolNameOf(aNames, types[i]->GetNameHash()).c_str(), types[i]->GetCostForRole(roleHash),
						locPriceTypeNames[types[i]->GetPriceTypeForRole(roleHash)]);
					if (i + 1 < types.Count())
						std::printf(",");
				}
				std::printf("\n");
			}
		}
	}

	void PrintStartingUnits(const PLCO_UnitTypeSet& aSet, const s32* someTeams, const char* const* someTeamNames,
		const std::map<u32, std::string>& aNames)
	{
		const PLCO_StartingUnitSet startingUnits;
		for (s32 side = 0; side < 2; ++side)
		{
			QC_GrowingArray<PLCO_UnitType*> types;
			startingUnits.GetStartingUnits(someTeams[side], types, aSet);
			std::printf("starting units team %s (%d):", someTeamNames[side], someTeams[side]);
			for (s32 i = 0; i < types.Count(); ++i)
				std::printf(" %s", DataToolNameOf(aNames, types[i]->GetNameHash()).c_str());
			std::printf("\n");
		}
	}
}

DataToolLoadedMission::DataToolLoadedMission()
	: myMission(&mySettings)
{
}

DataToolLoadedMission::~DataToolLoadedMission()
{
	PLCO_UnitTypeSet::Destroy(myUnitTypes);
	myUnitTypes = nullptr;
	myGlobals.reset();
	myMission.Clear();
	TVNO_RoleManager::Destroy();
	PLCO_DataDirectory::Destroy();
	ZadivToIce::Uninstall();
}

bool DataToolLoadedMission::Load(const char* aMissionFile)
{
	ZadivToIce::Install();
	myDirectory = PLCO_DataDirectory::GetInstance();
	if (!myDirectory)
	{
		std::fprintf(stderr, "datatool: the data directory 'directory.ice' did not load\n");
		return false;
	}
	if (!TVNO_RoleManager::Create(myDirectory->GetDataRoot()))
	{
		std::fprintf(stderr, "datatool: the player roles did not load\n");
		return false;
	}
	if (!myMission.InitFromData(aMissionFile))
	{
		std::fprintf(stderr, "datatool: the mission '%s' did not load\n", aMissionFile);
		return false;
	}
	myUnitTypeFile = myMission.GetAgentTypesFile() ? myMission.GetAgentTypesFile() : "";
	myGlobals.reset(PLCO_GlobalUnitValues::Create(myUnitTypeFile.c_str()));
	if (!myGlobals)
	{
		std::fprintf(stderr, "datatool: failed to create global unit values\n");
		return false;
	}
	myUnitTypes = PLCO_UnitTypeSet::Create(&myMission, nullptr, myGlobals.get(), true);
	if (!myUnitTypes)
	{
		std::fprintf(stderr, "datatool: failed to create unit type database\n");
		return false;
	}
	myUnitTypeNames = DataToolReadNames(myUnitTypeFile);
	return true;
}

int DataToolPrintMission(const char* aMissionFile)
{
	DataToolLoadedMission loaded;
	if (!loaded.Load(aMissionFile))
		return 1;
	PLCO_MissionInfo& mission = loaded.myMission;
	TVNO_GameSetup& settings = loaded.mySettings;
	PLCO_UnitTypeSet* set = loaded.myUnitTypes;
	const std::map<u32, std::string>& names = loaded.myUnitTypeNames;

	std::printf("mission %s\n", mission.GetMissionFileName());
	PrintBounds("playfield", mission.GetPlayfieldBounds());
	std::printf("playfield cells %d %d %d %d\n", mission.GetPlayfieldMinCellX(), mission.GetPlayfieldMinCellZ(),
		mission.GetPlayfieldMaxCellX(), mission.GetPlayfieldMaxCellZ());
	PrintBounds("camera", mission.GetCameraBounds());
	for (s32 team = 0; team < PLCO_MissionInfo::NUM_DROP_ZONE_TEAMS; ++team)
	{
		std::printf("drop zones team %d: %d\n", team + 1, mission.GetNumStartingDropZones(team));
		for (s32 i = 0; i < mission.GetNumStartingDropZones(team); ++i)
		{
			const QC_Vector3f position = mission.GetStartingDropZone(team, i);
			std::printf("  %g %g %g\n", position.x, position.y, position.z);
		}
	}
	std::printf("upkeep");
	for (s32 i = 0; i < mission.GetUpkeepLevels().Count(); ++i)
		std::printf(" %d:%g", mission.GetUpkeepLevels()[i].myMaintenance, mission.GetUpkeepLevels()[i].myAPFactor);
	std::printf("\n");
	std::printf("economy initial ap %d %d, max ap %d %d, tickets %d, regrowth %d\n", settings.myInitialAp[0], settings.myInitialAp[1],
		settings.myMaxAp[0], settings.myMaxAp[1], settings.myInitialTickets, settings.myAPRegrowthRate);

	PrintUnitTypes(*set, names);
	const Ice* stats = Ice::GetMember(mission.GetMapData(), "myMissionStats", Ice::FAIL_LOG);
	PLCO_TeamPair teams;
	PLCO_TeamDefinitions::ReadAllowedTeams(teams, stats, true);
	const s32 teamIndices[2] = {teams.myFirstTeam, teams.mySecondTeam};
	const char* teamNames[2] = {Ice::GetMemberValue(stats, "myAllowedTeam1", Ice::FAIL_LOG), Ice::GetMemberValue(stats, "myAllowedTeam2", Ice::FAIL_LOG)};
	for (const char*& name : teamNames)
		name = name ? name : "?";
	PrintPurchasable(mission, *set, teamIndices, teamNames, names);
	PrintStartingUnits(*set, teamIndices, teamNames, names);
	return 0;
}
