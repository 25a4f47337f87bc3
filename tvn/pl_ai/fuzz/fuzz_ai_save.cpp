// libFuzzer target: any bytes as a saved match holding a computer player's
// AI root (its enabled flag and its records: objectives, removed zones, unit
// states, unit and building relations, command points, perimeter points,
// fortifications) with its units' own members, its military
// settings (members and allowed zones), its military brain (members,
// assigned missions, open troop requests, posts), and its objectives and zones with
// their members. Loads them into a root made from a
// small AI file, takes a first step, saves what is left and loads that
// again. Every unit state kept is a unit of the unit view's 512 slots. Built
// only with -DTVN_FUZZ=ON (make fuzz).
#include "Ice.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_MilitaryBrain.h"
#include "PL_CAI_MilitaryBrain_Parameters.h"
#include "ZadivToIce.h"

#include "FuzzPersistence.h"
#include "PLCO_RecordingGame.h"
#include "PLCO_RecordingPlayer.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace
{
	const char* const locTypes =
		"CLASS Values\n{\n\tTEXT myInfluenceMapResolution\n\tTEXT myScoutMapResolution\n}\n"
		"CLASS Brain\n{\n\tTEXT myLZBaseValue\n\tTEXT myEnemyLZBaseValue\n\tTEXT myNeutralLZBaseValue\n\tTEXT myVLBaseValue\n"
		"\tTEXT myEnemyVLBaseValue\n\tTEXT myNeutralVLBaseValue\n}\n"
		"CLASS Root\n{\n\tTEXT myNodeType\n\tDECIMAL myWeight\n}\n"
		"SCRIPTCLASS RootList\n{\n\tRoot\n}\n"
		"CLASS Roots\n{\n\tRootList myChilds\n}\n"
		"CLASS Trees\n{\n\tRoots myTree\n\tRoots mySupportWeaponTree\n}\n";
	const char* const locAIFile =
		"INCLUDE types.zadiv\n"
		"FILE ConstantsFile bot.ice\n"
		"Values Constants\n{\n\tmyInfluenceMapResolution 16\n\tmyScoutMapResolution 8\n}\n"
		"Brain myBrain\n{\n\tmyLZBaseValue 200\n\tmyEnemyLZBaseValue 200\n\tmyNeutralLZBaseValue 200\n\tmyVLBaseValue 200\n"
		"\tmyEnemyVLBaseValue 200\n\tmyNeutralVLBaseValue 200\n}\n"
		"Trees myTrees\n{\n\tmyTree\n\t{\n\t\tmyChilds\n\t\t{\n\t\t\tRoot\n\t\t\t{\n\t\t\t\tmyNodeType BRANCHING_NODE\n\t\t\t\tmyWeight 1\n"
		"\t\t\t}\n\t\t}\n\t}\n\tmySupportWeaponTree\n\t{\n\t\tmyChilds\n\t\t{\n\t\t\tRoot\n\t\t\t{\n\t\t\t\tmyNodeType BRANCHING_NODE\n"
		"\t\t\t\tmyWeight 1\n\t\t\t}\n\t\t}\n\t}\n}\n";

	// Compiles the AI file once, in the fuzz folder.
	bool WriteAIFile()
	{
		FuzzWorkingFolder folder;
		std::ofstream(FuzzFolder() + "/types.zadiv") << locTypes;
		std::ofstream(FuzzFolder() + "/bot.zadiv") << locAIFile;
		ZadivToIce::Install();
		IceOwner file(Ice::Create("bot.ice"));
		ZadivToIce::Uninstall();
		return file.Get() != nullptr;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static const bool ourReadyFlag = [] {
		FuzzSetFixedClock(10.0f);
		PLCO_PersistentInstanceManager<PL_CAI_AI>::Register();
		PLCO_PersistentInstanceManager<PL_CAI_CommanderAI>::Register();
		PLCO_PersistentInstanceManager<PL_CAI_CommanderAI_Data>::Register();
		PLCO_PersistentInstanceManager<PL_CAI_StrategicMap_Order>::Register();
		PLCO_PersistentInstanceManager<PL_CAI_MilitaryBrain_Parameters>::Register();
		PLCO_PersistentInstanceManager<PL_CAI_MilitaryBrain>::Register();
		PLCO_PersistentInstanceManager<PL_CAI_Objective>::Register();
		PLCO_PersistentInstanceManager<PL_CAI_Zone>::Register();
		PLCO_PersistentInstanceManager<PL_CAI_GameUnit>::Register();
		return WriteAIFile();
	}();
	if (!ourReadyFlag)
		std::abort();
	static PLCO_PlayerInfoTable ourTable;
	static PLCO_TeamPair ourTeams;

	FuzzWorkingFolder folder;
	if (!FuzzStartLoad(aData, aSize))
		return 0;
	PLCO_RecordingPlayer player(ourTable, 2, ourTeams, -1.0f);
	PLCO_RecordingGame game(true);
	PL_CAI_AI::CreateArgs args;
	args.mySlot = 2;
	args.myPlayer = &player;
	args.myGame = &game;
	args.myAIFileName = "bot.ice";
	std::unique_ptr<PL_CAI_AI> ai(PL_CAI_AI::Create(args));
	(void)PLCO_PersistenceManager::FinishLoad();
	if (!ai)
		return 0;
	// A restored objective never claims more areas than it holds.
	for (const std::unique_ptr<PL_CAI_Objective>& objective : ai->GetObjectives())
	{
		if (objective->myNrOfAreas < 0 || objective->myNrOfAreas > PL_CAI_Objective::MAX_AREAS)
			std::abort();
	}
	// Restored orders keep their bounds.
	if (const PL_CAI_CommanderAI* commander = ai->GetCommander())
	{
		for (const std::unique_ptr<PL_CAI_StrategicMap_Order>& order : commander->GetData()->myStrategicMapOrders)
		{
			if (order->myKillZones.size() > PL_CAI_StrategicMap_Order::ourMaxAreas || order->myMoveStripes.size() > PL_CAI_StrategicMap_Order::ourMaxAreas ||
				order->mySpOrderType < 0 || order->mySpOrderType > PL_CAI_StrategicMap_Order::SP_NONE)
				std::abort();
		}
	}
	// Unit states go into the unit view's 512 slots, each under its id, with
	// no more passengers than the type carries and only ids of the slots;
	// relations name units that exist.
	for (u32 id = 0; id < PL_CAI_GameObjectContainer::ourNumUnitSlots; ++id)
	{
		const PL_CAI_GameUnit* unit = ai->GetObjects().GetUnit(id);
		if (unit && (unit->myId != id || s32(unit->myPassengers.size()) > unit->GetPassengerCapacity()))
			std::abort();
		for (s16 passenger : unit ? unit->myPassengers : std::vector<s16>())
		{
			if (passenger < 0 || passenger >= 512)
				std::abort();
		}
	}
	for (s32 kind = 0; kind < PL_CAI_UnitRelation::ourNumKinds; ++kind)
	{
		for (const PL_CAI_UnitRelation::Relation& relation : ai->GetRelations().GetRelations(kind))
		{
			if (!ai->GetObjects().GetUnit(relation.myFirst) || !ai->GetObjects().GetUnit(relation.mySecond))
				std::abort();
		}
	}
	ai->Update();
	// A restored root sends no join or role again.
	if (!game.myCalls.empty())
		std::abort();
	ai->Update();
	FuzzCheckSaveLoads(FuzzSave());
	return 0;
}
