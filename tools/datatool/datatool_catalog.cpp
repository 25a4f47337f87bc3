// datatool catalog FILE: loads the mission FILE as the mission mode does,
// then builds what a match builds from the game data and the mission and
// prints, every list in key order (or catalogue order where that is the
// order that counts):
//
//   the building templates, then the prop types and building types of the
//   mission (key order) with their template values, material, shape,
//   flags, hurt-state times, repair links and slots;
//   the support weapon catalogue (index order) and its things per team;
//   per player role, each support weapon's price at the three levels or
//   that the role may not call it;
//   the fortification types (data order) and the lookup of each by name,
//   plus that of a name that is not there;
//   the cloud types and deployable types with their ids;
//   the map list of the data directory's "myMaps" and the first picks of its
//   random draw from a fixed seed.
//
// Names come from the ".hash" reports beside the compiled files; a hash
// without a name is shown as "#" and eight hex digits.
#include "datatool_catalog.h"
#include "datatool_mission.h"
#include "datatool_names.h"

#include "Ice.h"
#include "PLCO_CloudType.h"
#include "PLCO_DataFile.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLCO_SlotFile.h"
#include "PLCO_SupportThing.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_Hash.h"
#include "QC_Random.h"
#include "QC_StrConvert.h"
#include "TVNO_CollisionObject.h"
#include "TVNO_DeployableType.h"
#include "TVNO_FortificationTypes.h"
#include "TVNO_MapList.h"
#include "TVNO_PropTypeSet.h"
#include "TVNO_RoleManager.h"
#include "TVNO_SupportManager.h"
#include "TVNO_TypeLists.h"

#include <cstdio>
#include <map>
#include <string>

namespace
{
	// Maps a name hash to its text. Entries are added with merge and emplace, which leave a key
	// that is already there alone, so the first text entered for a hash is the one printed.
	typedef std::map<u32, std::string> Names;

	// With the seed and the number of picks fixed, the "map picks" line can be compared between
	// runs; changing either one changes that line.
	const u32 locMapPickSeed = 24;
	const s32 locMapPicks = 5;

	// Names of the reports beside every file the catalogues read.
	Names ReadAllNames(const DataToolLoadedMission& aLoaded)
	{
		// Starts from the unit type names, which therefore win over a report that gives another
		// text for the same hash.
		Names names = aLoaded.myUnitTypeNames;
		const Ice* root = aLoaded.myDirectory->GetDataRoot();
		// Four of the paths are members of the data root, the last one of the mission's own map
		// data. A path that is not there comes back as null without a log line, and the loop below
		// skips it.
		const char* files[] = {
			Ice::GetMemberValue(root, "mySupportWeaponDatabase", Ice::FAIL_SILENT),
			Ice::GetMemberValue(root, "myDefensiveFortificationTypeFile", Ice::FAIL_SILENT),
			Ice::GetMemberValue(root, "myBuildingTemplateFile", Ice::FAIL_SILENT),
			Ice::GetMemberValue(root, "myPlayerRolesDefinitionFile", Ice::FAIL_SILENT),
			Ice::GetMemberValue(aLoaded.myMission.GetMapData(), "myPropTypeDatabase", Ice::FAIL_SILENT),
		};
		for (const char* file : files)
		{
			// A file without a readable report yields an empty map, so its hashes are later shown
			// in the "#" form instead of stopping the run.
			if (file)
				names.merge(DataToolReadNames(file));
		}
		return names;
	}

	// Value texts are not in the reports: name the hashes of the texts the
	// catalogues keep as hashes by hashing the texts of their members.
	void AddValueNames(const Ice* aNode, const char* aMember, Names& someNames)
	{
		// Goes through the direct members of aNode and enters the text of each one's aMember under
		// its hash. Members without aMember add nothing, and a name already known from a report
		// stays.
		const u32 count = Ice::GetNumMembers(aNode, true);
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* member = Ice::GetMemberAtIndex(aNode, i);
			if (const char* text = Ice::GetMemberValue(member, aMember, Ice::FAIL_SILENT))
				someNames.emplace(QC_HashString(text), text);
		}
	}

	// Puts "-" in place of a null or empty text, so that printf gets a real string for "%s" and
	// the column is still filled.
	const char* Text(const char* aText) { return aText && aText[0] ? aText : "-"; }

	// Writes one type as a single line, built up by several printf calls and closed by the last.
	// Prop types and building types both go through it; for a building the caller adds a second,
	// deeper indented line.
	void PrintPropType(const TVNO_PropType& aType, const Names& someNames)
	{
		// A material hash of 0 means no material and prints "-"; passed to DataToolNameOf it would
		// show as "#00000000". The strings made here live until the printf call is over, so their
		// c_str() pointers hold that long.
		std::printf("  %s armor %d health %d material %s visual %s shadow %s", DataToolNameOf(someNames, aType.GetName()).c_str(),
			aType.GetArmor(), aType.GetHealth(), aType.GetMaterial() ? DataToolNameOf(someNames, aType.GetMaterial()).c_str() : "-",
			Text(aType.GetVisualModel()), Text(aType.GetShadowModel()));
		std::printf(" shape %s", aType.GetCollision().GetObject() ? "yes" : "none");
		std::printf(" destroyable %d blastable %d fall-over %g dont-move-down %d force-visible %d", aType.IsDestroyable(),
			aType.IsBlastable(), aType.GetFallOverRadius(), aType.DoesNotMoveDown(), aType.IsForcedVisibleOnVeryLow());
		std::printf(" hurt %g %g wreckable %d", aType.GetTimeToSecondHurtState(), aType.GetTimeToThirdHurtState(), aType.IsWreckable());
		// Each link adds its team and the name of the repairing prop type to the same line; a type
		// without links adds nothing.
		for (const TVNO_PropType::RepairLink& link : aType.GetRepairLinks())
			std::printf(" repaired-by team %d %s", link.myTeam, DataToolNameOf(someNames, link.myRepairPropType).c_str());
		std::printf("\n");
	}

	void PrintPropTypes(const DataToolLoadedMission& aLoaded, const Names& someNames, const Ice* aDataRoot)
	{
		// Declared outside the loop because it is the owner handed to the loader, and list is read
		// until the loop ends.
		IceOwner templates;
		const Ice* list = PLCO_LoadNamedDataList(aDataRoot, "myBuildingTemplateFile", "myBuildingTemplates", templates);
		std::printf("building templates %u\n", Ice::GetNumMembers(list, true));
		for (u32 i = 0; i < Ice::GetNumMembers(list, true); ++i)
		{
			const Ice* entry = Ice::GetMemberAtIndex(list, i);
			std::printf("  %s armor %d health %d\n", Text(Ice::GetMemberValue(entry, "myBuildingTemplateType", Ice::FAIL_SILENT)),
				Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myArmor", entry), Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myHealth", entry));
		}

		// The two sets are created and reported independently: one that cannot be created prints a
		// failure line in place of its list, and the other is still printed.
		TVNO_PropTypeSet* props = TVNO_PropTypeSet::Create(&aLoaded.myMission, aDataRoot);
		TVNO_BuildingTypeSet* buildings = TVNO_BuildingTypeSet::Create(&aLoaded.myMission, aDataRoot);
		QC_GrowingArray<TVNO_PropType*> types;
		if (props)
		{
			props->CollectTypes(types);
			std::printf("prop types %d\n", types.Count());
			for (const TVNO_PropType* type : types)
				PrintPropType(*type, someNames);
		}
		else
		{
			std::printf("prop types: failed to create prop type database\n");
		}
		if (buildings)
		{
			buildings->CollectTypes(types);
			std::printf("building types %d\n", types.Count());
			for (const TVNO_PropType* type : types)
			{
				PrintPropType(*type, someNames);
				// The downcast holds because this list is gathered from the building set; the slot
				// file, slots and squad limit are read through the derived type.
				const TVNO_BuildingType& building = *static_cast<const TVNO_BuildingType*>(type);
				// A building without loaded slots prints 0 slots and 0 doors.
				std::printf("    slot file %s slots %d doors %d squads %d\n", Text(building.GetSlotFile()),
					building.GetSlots() ? building.GetSlots()->GetSlots().Count() : 0,
					building.GetSlots() ? building.GetSlots()->GetDoors().Count() : 0, building.GetMaxNumSquads());
			}
		}
		else
		{
			std::printf("building types: failed to create building type database\n");
		}
		// Deleted only now, since types holds pointers to the types collected from these sets.
		TVNO_PropTypeSet::Delete(props);
		TVNO_BuildingTypeSet::Delete(buildings);
	}

	void PrintSupportThings(const TVNO_SupportManager& aManager, const Names& someNames, const s32* someTeams, const char* const* someTeamNames)
	{
		std::printf("support things %d\n", aManager.GetCount());
		for (s32 i = 0; i < aManager.GetCount(); ++i)
		{
			const PLCO_SupportThing* thing = aManager.GetSupportWeaponForIndex(u32(i));
			// The first number is looked up from the thing itself rather than taken from i, so a
			// line whose number differs from its position shows that the two index calls disagree.
			// The category is printed one higher than it is stored: 0 shows as 1.
			std::printf("  %d %s team %d category %d cost %g %g %g recharge %g\n", aManager.IndexOfSupportThing(thing),
				DataToolNameOf(someNames, thing->GetNameHash()).c_str(), thing->GetTeam(), s32(thing->GetCategory()) + 1,
				thing->GetCost(0), thing->GetCost(1), thing->GetCost(2), thing->GetRechargeTime(1.0f));
		}
		for (s32 side = 0; side < 2; ++side)
		{
			std::printf("support things team %s (%d):", someTeamNames[side], someTeams[side]);
			// n counts within the team, not within the whole catalogue; the null returned after
			// the team's last thing ends the loop. A team without things prints just its heading.
			for (s32 n = 0; const PLCO_SupportThing* thing = aManager.GetSupportThingForTeam(someTeams[side], n); ++n)
				std::printf(" %s", DataToolNameOf(someNames, thing->GetNameHash()).c_str());
			std::printf("\n");
		}
	}

	void PrintRoles(const TVNO_SupportManager& aManager, const Names& someNames)
	{
		// The role manager is not created in this function or its caller's own steps, and it is
		// used without a check, so it has to exist by the time this runs.
		const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
		std::printf("roles %d\n", roles->GetNumRoles());
		for (s32 id = 0; id < roles->GetNumRoles(); ++id)
		{
			// Roles are fetched by the loop counter, which takes the ids to run from 0 to
			// GetNumRoles() - 1 without gaps.
			const TVNO_RoleManager::PlayerRole* role = roles->GetRoleById(id);
			std::printf("  role %s (id %d):", DataToolNameOf(someNames, role->myKey).c_str(), role->myId);
			for (s32 i = 0; i < aManager.GetCount(); ++i)
			{
				const PLCO_SupportThing* thing = aManager.GetSupportWeaponForIndex(u32(i));
				std::printf(" %s", DataToolNameOf(someNames, thing->GetNameHash()).c_str());
				// Permission and prices are keyed by the role's name hash, not its id. With level
				// values 10, 8 and 6 the entry reads "name 10/8/6"; a role that may not call the
				// thing gets "name refused".
				if (thing->IsRoleAllowed(role->myKey))
					std::printf(" %g/%g/%g", thing->GetLevelValue(0, role->myKey), thing->GetLevelValue(1, role->myKey),
						thing->GetLevelValue(2, role->myKey));
				else
					std::printf(" refused");
				if (i + 1 < aManager.GetCount())
					std::printf(",");
			}
			std::printf("\n");
		}
	}

	// Starts with a space and writes no line end, because it continues the line of the
	// fortification type twice, for the dropper and for the timer.
	void PrintFortificationModel(const char* aLabel, const TVNO_FortificationTypes::Model& aModel)
	{
		std::printf(" %s %s %s %g %g", aLabel, Text(aModel.myModelFile), Text(aModel.mySplineFile), aModel.myTimeToLive, aModel.myFadeOutTime);
	}

	void PrintFortifications(const TVNO_FortificationTypes& aTypes, const Ice* aDataRoot, const Names& someNames)
	{
		std::printf("fortification types %d (slots %d)\n", aTypes.GetCount(), aTypes.GetNumSlots());
		// The names in data order, with one more that is not there.
		IceOwner file;
		const Ice* list = PLCO_LoadNamedDataList(aDataRoot, "myDefensiveFortificationTypeFile", "myDefensiveFortificationTypeList", file);
		const u32 count = Ice::GetNumMembers(list, true);
		// The bound is inclusive to make room for the absent name: with three types i runs from 0
		// to 3, and pass 3 looks up "noSuchFortification" without touching the list. An empty list
		// still gets that one lookup.
		for (u32 i = 0; i <= count; ++i)
		{
			const u32 key = i < count ? Ice::GetName(Ice::GetMemberAtIndex(list, i)) : QC_HashString("noSuchFortification");
			const TVNO_FortificationTypes::Type* type = aTypes.Find(key);
			std::printf("  %s:", i < count ? DataToolNameOf(someNames, key).c_str() : "noSuchFortification");
			// The names come from the data file and the types from aTypes, so a listed type that
			// did not reach the table shows up here as well.
			if (!type)
			{
				std::printf(" not found\n");
				continue;
			}
			std::printf(" level %d delays %g %g score %d", type->myLevel, type->myInitialDelay, type->myDropDelay, type->myFortificationScore);
			// A team without an agent type has the hash of an empty text.
			for (s32 team = 0; team < TVNO_FortificationTypes::NUM_TEAMS; ++team)
			{
				// A hash of 0 is skipped too, so only teams with an agent type of their own are
				// named.
				if (type->mySpawnedAgentTypes[team] && type->mySpawnedAgentTypes[team] != QC_HashString(""))
					std::printf(" team %d %s", team, DataToolNameOf(someNames, type->mySpawnedAgentTypes[team]).c_str());
			}
			PrintFortificationModel("dropper", type->myDropper);
			PrintFortificationModel("timer", type->myTimer);
			std::printf("\n");
		}
	}

	void PrintCloudsAndDeployables(const DataToolLoadedMission& aLoaded, const TVNO_SupportManager& aManager, const Names& someNames)
	{
		QC_GrowingArray<PLCO_CloudType*> clouds;
		// A failure is reported but does not end the listing: the count and the loop below work on
		// whatever the array holds. The deployables are handled the same way.
		if (!TVNO_CreateCloudTypes(clouds, *aLoaded.myUnitTypes, &aManager))
			std::printf("failed to create cloud types\n");
		std::printf("cloud types %d\n", clouds.Count());
		for (const PLCO_CloudType* cloud : clouds)
		{
			// The number is the cloud's id, while the readable name comes from the data node the
			// cloud refers to.
			std::printf("  %u %s ttl %g radius %g health %d every %g los %d radar %d speed %g model %s\n", cloud->GetName(),
				DataToolNameOf(someNames, Ice::GetName(cloud->myData)).c_str(), cloud->myTimeToLive, cloud->myRadius, cloud->myHealthChange,
				cloud->myHealthChangeInterval, cloud->myBlockLOSFlag, cloud->myBlockRadarFlag, cloud->myMaxSpeedMultiplier,
				Text(cloud->myModelFile));
		}
		QC_GrowingArray<TVNO_DeployableType*> deployables;
		if (!TVNO_CreateDeployableTypes(deployables, *aLoaded.myUnitTypes))
			std::printf("failed to create deployable types\n");
		std::printf("deployable types %d\n", deployables.Count());
		for (const TVNO_DeployableType* deployable : deployables)
		{
			// The radius is read as the x half extent, which for a sphere equals its radius;
			// without a collision object 0 is printed.
			const TVNO_CollisionObject* sphere = deployable->GetCollision().GetObject();
			std::printf("  %u health %g radius %g model %s\n", deployable->GetName(), deployable->GetHealth(),
				sphere ? sphere->GetHalfExtents().x : 0.0f, Text(deployable->GetModelFile()));
		}
		TVNO_DeleteTypeList(clouds);
		TVNO_DeleteTypeList(deployables);
	}

	void PrintMapList(const DataToolLoadedMission& aLoaded)
	{
		// Read from the directory's root file by its full path, not from the data root that the
		// other catalogues use.
		const Ice* maps = Ice::GetMember(aLoaded.myDirectory->GetRootFile(), "directory.myMaps", Ice::FAIL_LOG);
		TVNO_MapList list;
		for (u32 i = 0; i < Ice::GetNumMembers(maps, true); ++i)
		{
			// A missing "myFile" becomes "-" here, which keeps the string from being built from
			// null.
			std::string path = Text(Ice::GetMemberValue(Ice::GetMemberAtIndex(maps, i), "myFile", Ice::FAIL_LOG));
			// Turns "maps\a\b.ice" into "maps/a/b.ice", as a backslash does not separate folders
			// on POSIX systems.
			for (char& c : path)
				c = c == '\\' ? '/' : c;
			if (!list.FindOrAddMap(path.c_str()))
				std::printf("map %s did not load\n", path.c_str());
		}
		std::printf("maps %d\n", list.GetCount());
		for (s32 i = 0; i < list.GetCount(); ++i)
		{
			const PLCO_MissionMetaInfo* map = list.GetMap(i);
			QC_Str<char> name;
			QC_WideToUtf8(name, map->GetName());
			// The 64-bit id is printed and looked up as two halves, low one first:
			// 0x1122334455667788 shows as "55667788 11223344". Swapping the halves would make the
			// lookup below miss.
			const u64 hash = map->GetContentId();
			// Both lookups are compared by pointer, so 1 means that this very entry came back. Two
			// maps sharing a display name cannot both print 1 for the name.
			std::printf("  %s \"%s\" list name %s hash %08X %08X found by hash %d by name %d\n", map->GetMapFile(), Text(name),
				Text(map->GetMapListName()), u32(hash), u32(hash >> 32), list.FindMapByHash(u32(hash), u32(hash >> 32)) == map,
				list.FindMapByDisplayName(map->GetName()) == map);
		}
		// Seeded directly before the draws, so that random numbers used earlier cannot shift the
		// picks. The picks also depend on which maps are in the list.
		QC_Random::Seed(locMapPickSeed);
		std::printf("map picks:");
		for (s32 i = 0; i < locMapPicks; ++i)
		{
			// A draw that yields no map prints "-", so the line has the same number of entries
			// either way.
			const PLCO_MissionMetaInfo* pick = list.PickRandomMap();
			std::printf(" %s", pick ? pick->GetMapFile() : "-");
		}
		std::printf("\n");
	}
}

// Loads the mission, sets up the support manager and the fortification types, collects the names
// and only then prints, so a failed load leaves no partial catalogue on the standard output.
// Returns 0 when done, or 1 when one of these three does not load; a section that fails later
// prints its own message and does not change the result.
int DataToolPrintCatalog(const char* aMissionFile)
{
	DataToolLoadedMission loaded;
	if (!loaded.Load(aMissionFile))
		return 1;
	const Ice* dataRoot = loaded.myDirectory->GetDataRoot();
	if (!TVNO_SupportManager::Create(dataRoot))
	{
		std::fprintf(stderr, "datatool: the support weapon database did not load\n");
		return 1;
	}
	TVNO_FortificationTypes fortifications;
	if (!fortifications.Init(dataRoot))
	{
		std::fprintf(stderr, "datatool: the fortification types did not load\n");
		// The manager already exists at this point, so this early return has to destroy it as the
		// normal end does.
		TVNO_SupportManager::Destroy();
		return 1;
	}
	// The reports go in before the value texts below, so a report's spelling is kept where both
	// know a hash.
	Names names = ReadAllNames(loaded);
	IceOwner roles(PLCO_LoadNamedDataFile(dataRoot, "myPlayerRolesDefinitionFile"));
	// Role names and materials are values in the data, kept by the catalogues as hashes; without
	// these two calls they would print as "#" numbers unless a report happened to hold the same
	// text.
	AddValueNames(Ice::GetMember(roles, "Roles", Ice::FAIL_LOG), "myRole", names);
	IceOwner propTypes(PLCO_LoadNamedDataFile(loaded.myMission.GetMapData(), "myPropTypeDatabase"));
	AddValueNames(Ice::GetMember(propTypes, "myPropTypes", Ice::FAIL_LOG), "myMaterial", names);
	const TVNO_SupportManager& manager = *TVNO_SupportManager::GetInstance();

	std::printf("catalogues of %s\n", aMissionFile);
	PrintPropTypes(loaded, names, dataRoot);
	const Ice* stats = Ice::GetMember(loaded.myMission.GetMapData(), "myMissionStats", Ice::FAIL_LOG);
	const char* teamNames[2] = {Ice::GetMemberValue(stats, "myAllowedTeam1", Ice::FAIL_LOG), Ice::GetMemberValue(stats, "myAllowedTeam2", Ice::FAIL_LOG)};
	// A team the mission does not name becomes "?", so that the index lookup and the headings
	// below both get a text.
	for (const char*& name : teamNames)
		name = name ? name : "?";
	// Same order as teamNames: PrintSupportThings pairs the two arrays by position.
	const s32 teams[2] = {PLCO_GetTeamIndex(teamNames[0]), PLCO_GetTeamIndex(teamNames[1])};
	PrintSupportThings(manager, names, teams, teamNames);
	PrintRoles(manager, names);
	PrintFortifications(fortifications, dataRoot, names);
	PrintCloudsAndDeployables(loaded, manager, names);
	PrintMapList(loaded);

	// Comes after the last section, since manager refers to the instance destroyed here.
	TVNO_SupportManager::Destroy();
	return 0;
}
