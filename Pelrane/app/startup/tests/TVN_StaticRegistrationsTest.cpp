// The registrations made before main: the persistent types in the saved
// stream's order, the data language's loaders (".zadiv" before ".ice") and
// built-in types, the fixed name hashes, each equal to the hash of its
// name, and the makers of the built-in shooter kinds.
#include "PLCO_PersistenceManager.h"
#include "PLG_Shooter.h"
#include "QC_BagImplFactory.h"
#include "QC_Hash.h"
#include "TVN_NameHashes.h"
#include "TVN_StaticRegistrations.h"
#include "ZadivTypeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
	// Every persistent type of the saved stream, in its order (the program
	// registers those that exist).
	const char* const locStreamOrder[] = {
		"PL_CAI_Simple_Zone", "PL_CAI_Vector2f_Persistent", "PL_CAI_StrategicMap_Order",
		"PL_CAI_MilitaryBrain_Parameters", "PL_SinglePlayerMode", "TVN_SaveGameLoader",
		"TV3D_SinglePlayerLoadAndSaver", "TreeLS", "TV3D_GroundDarkeningSave",
		"TVNO_BotOptions", "TVNO_DeploymentZoneManager", "TVNO_StatsManager",
		"TVNO_DeploymentZone", "PLCO_UnitType", "TVNAI_Path",
		"PLP_UIHandler", "PLP_ObjectiveTimerHandler", "PLP_Player",
		"PLP_TvnCamera", "PLP_Unit::QueuedOrder", "PLP_Unit",
		"PLP_UnitSelection", "PLP_PlayerSoundTrackManager", "PLP_Objectives",
		"PLP_PredefinedSquad", "PLP_SquadContainer", "TVNP_GameEventsHandler",
		"PLP_EffectContainer", "PLP_CombatGuiHandler", "TVNP_MatchMode_StartingScreenHandler",
		"TVNP_MiniMapHandler", "PLP_SoundSourceContainer", "PLP_MessageBoxHandler",
		"PLP_MessageBoxHandler::Message", "PLP_MessageBoxHandler::MessageQueue", "TVNP_MatchMode_ReadyScreenHandler",
		"PLP_MapMarker", "PLP_SoundSource", "PL_AIPlayerContainer",
		"PL_AIPlayer", "PL_CAI_AI", "PL_CAI_GameUnit",
		"PL_CAI_CommanderAI", "PL_CAI_Objective", "PL_CAI_Zone",
		"PL_CAI_CommanderAI_Data", "TVNG_Python", "TVNG_Python_Autogen",
		"PLG_Game", "TVNG_PathManager", "PLG_Player",
		"PLG_UnitRelation::Relation", "PLG_UnitRelation", "PLG_BuildingRelation::Relation",
		"PLG_BuildingRelation", "PLG_UnitContainer", "TVNG_CommandPoint",
		"TVNG_ModeAssault", "TVNG_ModeTOW", "PLG_Container",
		"PLG_Support", "PLG_Spawner", "TVNG_CommandPointContainer",
		"PLG_Unit", "PLG_Unit::QueuedOrder", "PLG_FormationKeeperContainer",
		"TVNG_SquadDefinition", "TVNG_SquadDefinitionManager", "PLG_Weather",
		"PLG_Mover", "PLG_CloudContainer", "TVNG_NavMeshManager",
		"TVNG_NavMeshManager::PathHull", "TVNG_ResupplySquadsManager::TVNG_ResupplySquadTask", "TVNG_ResupplySquadsManager",
		"TVNG_Building", "TVNG_ModeDomination", "TVNG_ModeTDM",
		"PLG_PathHandler", "TVNG_SquadContainer", "PLG_Resident",
		"PLG_Blower", "TVNG_PerimeterPoint", "PLG_Cloud",
		"PLG_TickBalance", "TVNG_FortificationPoint", "PLG_MultipleShooter",
		"PLG_MovementHandler", "PLG_Shooter", "PLG_SupportBarrage",
		"PLG_Regenerator", "PLG_FormationKeeper", "PLG_PositionUnitMoverTarget",
		"PLG_UnitUnitMoverTarget", "TVNG_Deployable", "TVNG_Bridge",
		"TVNG_GameObject_Destroyable", "TVNG_BuildingResidentManager", "PLG_Protector",
		"PLG_Healer", "PLG_CarMover", "PLG_VehicleMover",
		"PLG_InfantryMover", "PLG_CopterMover", "PLG_SteeringMover",
		"TVNG_PythonMover", "PLG_PositionShooterTarget", "TVNG_MultiAgentShooterTarget",
		"PLG_MovementSpline", "TVNG_AgentShooterTarget",
	};

	// The manager's list as the run starts, before any test: a match's
	// fixture ends the types in its tear-down, which would leave the list
	// empty for the tests after it when the whole binary runs in one process.
	class TVN_RegistrationsAtStart : public testing::Environment
	{
	public:
		void SetUp() override
		{
			for (s32 i = 0; i < PLCO_PersistenceManager::GetDatabaseCount(); ++i)
				ourTypeNames.emplace_back(PLCO_PersistenceManager::GetDatabase(i)->GetTypeName());
		}

		static std::vector<std::string> ourTypeNames;
	};
	std::vector<std::string> TVN_RegistrationsAtStart::ourTypeNames;
	[[maybe_unused]] testing::Environment* const locRegistrationsAtStart = testing::AddGlobalTestEnvironment(new TVN_RegistrationsAtStart);

	TEST(TVN_StaticRegistrations, RanBeforeMainAndRegisteredThePersistentTypesInTheStreamOrder)
	{
		ASSERT_TRUE(TVN_AreStaticRegistrationsDone());
		const std::vector<std::string> order(std::begin(locStreamOrder), std::end(locStreamOrder));
		const std::vector<std::string>& registered = TVN_RegistrationsAtStart::ourTypeNames;
		ASSERT_GE(registered.size(), size_t(TVN_GetPersistentTypeCount()));
		size_t previous = 0;
		for (u32 i = 0; i < TVN_GetPersistentTypeCount(); ++i)
		{
			// The manager's list starts with the program's registrations, in
			// their order, and that order follows the stream's.
			const std::string& name = registered[i];
			EXPECT_EQ(std::string(TVN_GetPersistentTypeName(i)), name) << i;
			const auto at = std::find(order.begin(), order.end(), name);
			ASSERT_NE(order.end(), at) << name << " is no type of the stream";
			const size_t position = size_t(at - order.begin());
			EXPECT_TRUE(i == 0 || position > previous) << name << " comes too early";
			previous = position;
		}
		// The simulation's own types are all there.
		for (const char* name : {"PLG_Game", "PLG_Unit", "PLG_Player", "TVNO_BotOptions", "PL_CAI_AI", "TVNG_PythonMover"})
		{
			bool foundFlag = false;
			for (u32 i = 0; i < TVN_GetPersistentTypeCount(); ++i)
				foundFlag = foundFlag || std::string(TVN_GetPersistentTypeName(i)) == name;
			EXPECT_TRUE(foundFlag) << name;
		}
	}

	TEST(TVN_StaticRegistrations, TheZadivLoaderComesBeforeTheIceLoaderAndTheBuiltInTypesExist)
	{
		ASSERT_GE(QC_BagImplFactory::GetFactoryCount(), 2u);
		EXPECT_STREQ(".zadiv", QC_BagImplFactory::GetFactory(0)->GetExtension());
		EXPECT_STREQ(".ice", QC_BagImplFactory::GetFactory(1)->GetExtension());
		ZadivTypeManager manager;
		for (const char* name : {"NUMBER", "DECIMAL", "TEXT", "FILE", "LOCTEXT"})
			EXPECT_NE(nullptr, manager.FindType(name)) << name;
	}

	// The program's units make their weapons through these makers: without
	// them every weapon set is left empty and no match fires a shot. (ctest
	// runs each test in a process of its own, so that no test's own
	// registration stands in for the program's.)
	TEST(TVN_StaticRegistrations, EveryBuiltInShooterKindHasItsMakerBeforeMain)
	{
		ASSERT_TRUE(TVN_AreStaticRegistrationsDone());
		for (const char* name : {"StraightShooter", "BallisticShooter", "HomingShooter", "RandomShooter"})
			EXPECT_NE(nullptr, PLG_Shooter::FindKind(QC_HashString(name))) << name;
	}

	TEST(TVN_NameHashes, EveryGlobalHoldsTheHashOfItsName)
	{
		struct Group
		{
			const char* const* myNames;
			const u32* myHashes;
			u32 myCount;
		};
		const Group groups[] = {
			{&TVN_NameHashes::ourGenericErrorDialogName, &TVN_NameHashes::ourGenericErrorDialog, 1},
			{TVN_NameHashes::ourRecordedEventNames, TVN_NameHashes::ourRecordedEvents, TVN_NameHashes::RECORDED_EVENT_COUNT},
			{&TVN_NameHashes::ourNoGuiName, &TVN_NameHashes::ourNoGuiForScreens, 1},
			{&TVN_NameHashes::ourNoGuiName, &TVN_NameHashes::ourNoGuiForButton, 1},
			{&TVN_NameHashes::ourNoGuiName, &TVN_NameHashes::ourNoGuiForHandlers, 1},
			{TVN_NameHashes::ourRoleNames, TVN_NameHashes::ourRoles, TVN_NameHashes::ROLE_COUNT},
			{TVN_NameHashes::ourUnitBehaviourNames, TVN_NameHashes::ourUnitBehaviours, TVN_NameHashes::UNIT_BEHAVIOUR_COUNT},
			{TVN_NameHashes::ourSoundCategoryNames, TVN_NameHashes::ourSoundCategories, TVN_NameHashes::SOUND_CATEGORY_COUNT},
			{&TVN_NameHashes::ourNullName, &TVN_NameHashes::ourNull, 1},
			{&TVN_NameHashes::ourIceVersionName, &TVN_NameHashes::ourIceVersion, 1},
			{TVN_NameHashes::ourKeyBuildingBehaviourNames, TVN_NameHashes::ourKeyBuildingBehaviours,
				TVN_NameHashes::KEY_BUILDING_BEHAVIOUR_COUNT},
		};
		for (const Group& group : groups)
			for (u32 i = 0; i < group.myCount; ++i)
				EXPECT_EQ(QC_HashString(group.myNames[i]), group.myHashes[i]) << group.myNames[i];

		// The recorded events are told apart by their hashes alone.
		const std::set<u32> distinct(std::begin(TVN_NameHashes::ourRecordedEvents), std::end(TVN_NameHashes::ourRecordedEvents));
		EXPECT_EQ(size_t(TVN_NameHashes::RECORDED_EVENT_COUNT), distinct.size());
		// "NULL" is four letters: not 0, not the empty name's hash; the hash
		// is case-sensitive.
		EXPECT_STREQ("NULL", TVN_NameHashes::ourNullName);
		EXPECT_NE(0u, TVN_NameHashes::ourNull);
		EXPECT_NE(QC_HashString(""), TVN_NameHashes::ourNull);
		EXPECT_STREQ("Armor", TVN_NameHashes::ourUnitBehaviourNames[21]);
		EXPECT_NE(QC_HashString("ARMOR"), TVN_NameHashes::ourUnitBehaviours[21]);
	}
}
