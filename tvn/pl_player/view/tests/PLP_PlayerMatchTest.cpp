// The player view in whole matches of the harbor, built as the game builds
// one (the match builder with the mission's server script, computer players
// of the lobby's even-teams option), stepped headless: every game event the
// player container sends the view reaches the handler its event table names,
// is recorded first when a replay keeps it, and the view is never removed.
// A recording spectator beside the view counts what the game sends.
#include "PLP_PhysRep.h"
#include "PLP_Player.h"
#include "PLP_SpringManager.h"
#include "PLP_CameraManager.h"
#include "PLP_DirectControlCamera.h"

#include "PLP_HarborMatchTestSupport.h"

#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_PlayerTestAccess.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_Pose.h"
#include "PLP_VisualRep.h"

#include "PL3D_ModelDesc.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_Map.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_Profile.h"
#include "PLCO_StartingUnitSet.h"
#include "PLCO_TeamDefinitions.h"
#include "PLG_GameTestSupport.h"
#include "PLG_ShooterKinds.h"
#include "PLG_UnitRelations.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_HarborBotTest.h"
#include "QC_CommandLine.h"
#include "QC_Hash.h"
#include "QC_Random.h"
#include "QR_MeshTestSupport.h"
#include "QR_RecordingRender.h"
#include "QR_TemplateObject.h"
#include "TVNG_MatchBuilder.h"
#include "TVNG_PythonC.h"
#include "TVNO_BotOptions.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PythonC.h"
#include "TVNO_SupportManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
	constexpr f32 locMatchStep = 0.25f;

	// The view, noting the unit type (its index) of every unit the game
	// creates: the models the match shows.
	class PLP_CountingView : public PLP_Player
	{
	public:
		using PLP_Player::PLP_Player;
		bool UnitCreate(u32 aPersistenceKey, u8 aPlayer, s32 aTeam, u16 aUnit, s32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading,
			s32 aCurrentHealth, s32 aCurrentFireBehaviour, f32 aCurrentExperience, u8 aNumShooters, s32 aSquadId,
			s32 aFortificationId, u8 aDirectFirePlayerSlot, bool anIsReplacementUnitFlag, s32 aSpawnSource) override
		{
			myCreatedTypes.insert(aType);
			return PLP_Player::UnitCreate(aPersistenceKey, aPlayer, aTeam, aUnit, aType, aX, aY, aZ, aHeading, aCurrentHealth,
				aCurrentFireBehaviour, aCurrentExperience, aNumShooters, aSquadId, aFortificationId, aDirectFirePlayerSlot,
				anIsReplacementUnitFlag, aSpawnSource);
		}
		std::set<s32> myCreatedTypes;
	};

	class PLP_PlayerMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			ReleaseViewAndMatch(myView, myBots, myBotOptions);
			myWatcher.reset();
			if (myWorld)
			{
				myWorld.reset();
				QR_Render::ourRenderer = nullptr;
				PLCO_MissionInfo::SetCurrent(nullptr);
			}
			PLP_HarborMatchTest::TearDown();
		}

		// The visual world of the built match, over the recording renderer,
		// that the next view joined preloads its models into.
		void MakeWorld()
		{
			QR_Render::ourRenderer = &myRender;
			PLCO_MissionInfo::SetCurrent(&myBuilder->GetMission());
			myWorld = std::make_unique<PL3D_World>();
			ASSERT_TRUE(myWorld->Init(PLCO_Map::GetInstance(), nullptr, nullptr)) << myLog.Joined();
		}
		// The model a unit of aType shows ("" for none).
		static std::string ModelOf(const PLCO_UnitType& aType)
		{
			PL3D_ModelDesc desc;
			PLP_VisualRep::ReadModelDesc(aType, desc);
			return desc.myModelFile;
		}

		// The harbor's match with its server script; with aBotsPerSide bots
		// of each team when above 0.
		PLG_Game* BuildMatch(bool aSinglePlayerFlag, s32 aBotsPerSide)
		{
			myStep = 0;
			if (!BuildHarborMatch(aSinglePlayerFlag))
				return nullptr;
			if (aBotsPerSide > 0)
			{
				myBotOptions = std::make_unique<TVNO_BotOptions>();
				myBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
				myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = aBotsPerSide;
				myBots.reset(PL_CAI_MakeTestBots(myBuilder->GetGame(), &myBuilder->GetMission(), &myBuilder->GetTeams(), myBotOptions.get()));
				EXPECT_NE(myBots, nullptr) << myLog.Joined();
			}
			return myBuilder->GetGame();
		}

		// The view in aSlot, joined and loaded (its models preloaded first,
		// as its loading does), without a team: it watches. aPlayingTeams:
		// the match's when null; without the mission when given.
		PLP_Player& JoinView(u8 aSlot, bool aSinglePlayerFlag, const PLCO_TeamPair* aPlayingTeams = nullptr)
		{
			PLP_Player::Setup setup;
			setup.myPlayerTable = &myBuilder->GetMission().GetPlayerTable();
			setup.myPlayingTeams = aPlayingTeams ? aPlayingTeams : &myBuilder->GetTeams();
			setup.mySlot = aSlot;
			setup.myGame = myBuilder->GetGame();
			setup.myNetworkPlayFlag = !aSinglePlayerFlag;
			setup.myMultiplayerFlag = !aSinglePlayerFlag;
			setup.myMission = aPlayingTeams ? nullptr : &myBuilder->GetMission();
			setup.myUnitTypes = myBuilder->GetUnitTypes();
			setup.myCloudTypes = &myBuilder->GetCloudTypes();
			myView = std::make_unique<PLP_CountingView>(setup);
			if (myWorld)
				PLP_PlayerTestAccess::SetRenderWorld(*myView, myWorld.get());
			const s32 templates = QR_TemplateObject::GetTemplateCount();
			EXPECT_TRUE(myView->PrecacheObjects()) << myLog.Joined();
			myPreloadedTemplates = QR_TemplateObject::GetTemplateCount() - templates;
			// The effects' tables, as the loading builds them (the map's
			// hit effects come with the mission).
			if (!aPlayingTeams)
			{
				EXPECT_TRUE(myView->InitEffects()) << myLog.Joined();
			}
			EXPECT_TRUE(myBuilder->GetGame()->AddPlayer(myView.get()));
			EXPECT_TRUE(myBuilder->GetGame()->PlayerHaveFinishedLoading(myView.get()));
			return *myView;
		}
		// A recording spectator in aSlot: what the game sends a watcher.
		PLCO_RecordingPlayer& JoinWatcher(u8 aSlot)
		{
			myWatcher = std::make_unique<PLCO_RecordingPlayer>(myBuilder->GetMission().GetPlayerTable(), aSlot, myBuilder->GetTeams(), -1.0f);
			EXPECT_TRUE(myBuilder->GetGame()->AddPlayer(myWatcher.get()));
			EXPECT_TRUE(myBuilder->GetGame()->PlayerHaveFinishedLoading(myWatcher.get()));
			return *myWatcher;
		}

		// Steps until the match ends or aSeconds have passed; the last step code.
		s32 Play(f32 aSeconds)
		{
			s32 code = PLG_Game::GAME_RUNNING;
			for (s32 step = 1; code == PLG_Game::GAME_RUNNING && f32(step) * locMatchStep <= aSeconds; ++step)
			{
				++myStep;
				QI_Time::ourElapsedTime = locMatchStep;
				QI_Time::ourCurrentTime = f32(myStep) * locMatchStep;
				code = myBuilder->GetGame()->Update();
				if (myBots)
				{
					EXPECT_TRUE(myBots->Update());
				}
			}
			return code;
		}

		void PlayBotMatchAndCheckEveryEvent(bool aSinglePlayerFlag, bool aFightFlag);
		void PlayBotMatchAndCompareUnits(bool aSinglePlayerFlag, s32 aCompareSteps);
		void SpawnMovingUnits(PLG_Game& aGame);

		// The hosted match without bots, the view spectating in slot 0 and a
		// recording player of team 1 in slot 1, a second played; null when the
		// match is not built.
		PLCO_RecordingPlayer* StartMatchWithOwner()
		{
			PLG_Game* game = BuildMatch(false, 0);
			if (!game)
				return nullptr;
			(void)JoinView(0, false);
			PLCO_RecordingPlayer& owner = JoinWatcher(1);
			EXPECT_TRUE(game->PlayerJoinTeam(&owner, 1, false, false));
			EXPECT_EQ(Play(1.0f), PLG_Game::GAME_RUNNING);
			return &owner;
		}

		// "Name count" for every operation that reached the view.
		std::string ArrivalTable() const
		{
			std::string table;
			for (u32 slot = 0; slot < PLP_EventTable::NUM_OPERATIONS; ++slot)
			{
				if (myView->GetArrivals(slot) > 0)
					table += std::string(PLP_EventTable::GetRow(slot).myOperation) + " " + std::to_string(myView->GetArrivals(slot)) + "\n";
			}
			return table;
		}

		// The steps played since the match was built.
		s32 myStep = 0;
		// Persistent, as the lobby's options are: made on the heap and gone
		// before the persistent types shut down.
		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		std::unique_ptr<PLP_CountingView> myView;
		// The templates the view's preloading read.
		s32 myPreloadedTemplates = 0;
		QR_RecordingRender myRender;
		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{ &myShaderLog, "NORMAL_MESH" };
		std::unique_ptr<PL3D_World> myWorld;
		std::unique_ptr<PLCO_RecordingPlayer> myWatcher;
	};
}

// The bot match of aSinglePlayerFlag's kind to its end, with the view
// spectating in slot 0 and a recording spectator in slot 15; every event of
// the match checked. aFightFlag: units must be made, fight and die.
void PLP_PlayerMatchTest::PlayBotMatchAndCheckEveryEvent(bool aSinglePlayerFlag, bool aFightFlag)
{
	ASSERT_NE(BuildMatch(aSinglePlayerFlag, 2), nullptr) << myLog.Joined();
	ASSERT_EQ(myBots->GetBots().size(), 4u) << myLog.Joined();
	ASSERT_NO_FATAL_FAILURE(MakeWorld());
	PLP_Player& view = JoinView(0, aSinglePlayerFlag);
	PLCO_RecordingPlayer& watcher = JoinWatcher(15);
	const u32 preloadedReads = myWorld->GetModelReads();
	const s32 code = Play(1800.0f);
	std::printf("%s", ArrivalTable().c_str());

	// The match was played to its end: a team won.
	EXPECT_NE(code, PLG_Game::GAME_RUNNING) << "the match did not end";
	EXPECT_EQ(view.GetArrivals(PLP_EventTable::FindOperation("TeamWins")), 1u);
	if (aFightFlag)
	{
		for (const char* name : { "UnitCreate", "UnitDestroy", "ProjectileStraightCreate", "SetCommandPointOwner" })
			EXPECT_GT(view.GetArrivals(PLP_EventTable::FindOperation(name)), 0u) << name;
	}
	// The view stayed in the match: no event failed.
	EXPECT_TRUE(myBuilder->GetGame()->GetPlayers().IsConnected(0));
	EXPECT_FALSE(myBuilder->GetGame()->GetPlayers().IsLeavePending(0));
	EXPECT_EQ(view.GetExitRequest(), PLP_Player::PLAYER_OK);
	for (const std::string& line : myLog.Lines())
		EXPECT_EQ(line.find("RemovePlayer"), std::string::npos) << line;

	for (u32 slot = 1; slot < PLP_EventTable::NUM_OPERATIONS; ++slot)
	{
		const PLP_EventTable::Row& row = PLP_EventTable::GetRow(slot);
		SCOPED_TRACE(row.myOperation);
		// A kept event went to the recorder once per arrival, before its
		// handler; the others never.
		// (Unit frames only in a multiplayer view.)
		const bool keptFlag = PLP_EventTable::IsRecorded(slot) && (view.IsMultiplayer() || std::string(row.myOperation) != "UnitFrame");
		EXPECT_EQ(view.GetDemoRecorder().GetCount(slot), keptFlag ? view.GetArrivals(slot) : 0u);
		// The game sent the view what it sent the other watcher (each
		// learned of every player in the match once it had loaded, itself
		// included; the view learned of the watcher when it came).
		const u32 sent = u32(CountCalls(watcher, row.myOperation));
		if (sent > 0)
		{
			EXPECT_EQ(view.GetArrivals(slot), sent);
		}
	}
	EXPECT_EQ(view.GetDemoRecorder().GetFieldMismatches(), 0u);

	// Every unit the match made shows a model the loading read (its
	// template kept in the cache by the world), and no model file was read
	// by the preloading after the loading.
	u32 notPreloaded = 0;
	for (s32 index : myView->myCreatedTypes)
	{
		const PLCO_UnitType* type = myBuilder->GetUnitTypes()->GetUnitTypeByIndex(index);
		ASSERT_NE(type, nullptr) << index;
		const std::string model = ModelOf(*type);
		if (!model.empty() && !QR_TemplateObject::FindCached(model.c_str()))
		{
			++notPreloaded;
			ADD_FAILURE() << "not preloaded: type " << index << " " << model;
		}
	}
	EXPECT_EQ(notPreloaded, 0u);
	EXPECT_EQ(myWorld->GetModelReads(), preloadedReads);
	if (aFightFlag)
	{
		EXPECT_FALSE(myView->myCreatedTypes.empty());
	}
}

TEST_F(PLP_PlayerMatchTest, ASpectatingViewHearsAHostedBotMatchToItsEndWithEveryEventHandledAndKeptEventsRecordedFirst)
{
	PlayBotMatchAndCheckEveryEvent(false, true);
}

TEST_F(PLP_PlayerMatchTest, ASpectatingViewHearsASinglePlayerBotMatchToItsEndWithEveryEventHandled)
{
	// In a single-player match of the harbor the lobby's bots buy and drop
	// nothing (as matchsim --single shows): the match ends on the ticks.
	PlayBotMatchAndCheckEveryEvent(true, false);
}

// The harbor's types, preloaded into the match's visual world by a view
// whose second playing team is one no type belongs to (without the
// mission, whose allowed teams would name the factions the teams play,
// each team plays its own number): the dune raiders' types are of a third
// team and get no model set; the coast guard's do (a hidden unit each, the
// infantry's with the extra variants 6), with their smoke canister's cloud
// model and their hulls' physics data. Each model file is read once
// however many types show it. A network game does not read the mission's
// script-model list.
TEST_F(PLP_PlayerMatchTest, PreloadingLoadsThePlayingTeamsUnitTypesOnceEachAndSkipsAThirdTeams)
{
	ASSERT_NE(BuildMatch(false, 0), nullptr) << myLog.Joined();
	ASSERT_NO_FATAL_FAILURE(MakeWorld());
	const PLCO_UnitTypeSet& types = *myBuilder->GetUnitTypes();
	PLCO_TeamPair coastGuardOnly;
	coastGuardOnly.myFirstTeam = types.GetUnitTypeByName("pierRifles")->GetTeam();
	coastGuardOnly.mySecondTeam = 100;
	PLP_PhysRep::PurgeCache();
	QC_GrowingArray<PLCO_UnitType*> all;
	types.CollectUnitTypes(all);
	std::set<std::string> models;
	std::map<u32, s32> expectedValues;
	u32 skipped = 0;
	for (s32 i = 0; i < all.Count(); ++i)
	{
		const PLCO_UnitType& type = *all[i];
		const std::string model = ModelOf(type);
		if (type.GetTeam() != coastGuardOnly.myFirstTeam && type.GetTeam() != 0)
		{
			++skipped;
			continue;
		}
		if (model.empty())
			continue;
		models.insert(model);
		++expectedValues[type.GetKind() == KIND_INFANTRY ? 6u : 0u];
	}
	ASSERT_GT(skipped, 0u) << "no type of a third team";
	ASSERT_LT(models.size(), size_t(expectedValues[0] + expectedValues[6])) << "no model shared by two types";
	for (const std::string& model : models)
		ASSERT_EQ(QR_TemplateObject::FindCached(model.c_str()), nullptr) << model << " is read before the loading";

	(void)JoinView(0, false, &coastGuardOnly);
	// A hidden unit per type with a model, out of the frame's units.
	std::map<u32, s32> values;
	for (const PL3D_World::PrecachedUnit& unit : myWorld->GetPrecachedUnits())
	{
		++values[unit.myValue];
		ASSERT_NE(unit.myRep, nullptr);
		EXPECT_FALSE(unit.myRep->IsVisibleFlag());
	}
	EXPECT_EQ(values, expectedValues);
	EXPECT_EQ(myWorld->GetUnitReps().Count(), 0);
	// Every model is in the cache, read once: the templates the loading
	// made are the files it read.
	for (const std::string& model : models)
		EXPECT_NE(QR_TemplateObject::FindCached(model.c_str()), nullptr) << model;
	EXPECT_NE(QR_TemplateObject::FindCached("clouds/smoke_canister.qrb"), nullptr);
	EXPECT_GE(myWorld->GetModelReads(), u32(models.size()));
	EXPECT_EQ(s32(myWorld->GetModelReads()), myPreloadedTemplates);
	const char* hull = Ice::GetMemberValue(types.GetUnitTypeByName("quayTank")->GetRep(), "myPhysFile", Ice::FAIL_SILENT);
	ASSERT_NE(hull, nullptr);
	// The hull's physics data is in the physical representations' cache:
	// asking for it again makes no entry.
	const s32 cached = PLP_PhysRep::GetCacheCount();
	EXPECT_GT(cached, 0);
	EXPECT_NE(PLP_PhysRep::FindOrCreateCacheEntry(hull, nullptr), nullptr) << hull;
	EXPECT_EQ(PLP_PhysRep::GetCacheCount(), cached) << hull;
	for (const std::string& line : myLog.Lines())
		EXPECT_EQ(line.find("Failed to precache"), std::string::npos) << line;
}

// A unit type whose model file is missing: the world logs the model, the
// view the type, and the preloading (and so the loading) fails; the view
// and the world go on and are released whole.
TEST_F(PLP_PlayerMatchTest, AUnitTypesMissingModelIsALoggedFailureOfThePreloading)
{
	ASSERT_NE(BuildMatch(false, 0), nullptr) << myLog.Joined();
	ASSERT_NO_FATAL_FAILURE(MakeWorld());
	const PLCO_UnitType* tank = myBuilder->GetUnitTypes()->GetUnitTypeByName("quayTank");
	ASSERT_NE(tank, nullptr);
	const std::string model = ModelOf(*tank);
	ASSERT_FALSE(model.empty());
	std::string path = model;
	std::replace(path.begin(), path.end(), '\\', '/');
	const std::filesystem::path file = std::filesystem::path(myFolder.Path()) / "data" / path;
	ASSERT_TRUE(std::filesystem::exists(file)) << file;
	const std::filesystem::path aside = file.string() + ".aside";
	std::filesystem::rename(file, aside);
	PLP_Player::Setup setup = HostedViewSetup(0);
	myView = std::make_unique<PLP_CountingView>(setup);
	PLP_PlayerTestAccess::SetRenderWorld(*myView, myWorld.get());
	const bool preloadedFlag = myView->PrecacheObjects();
	std::filesystem::rename(aside, file);
	EXPECT_FALSE(preloadedFlag);
	EXPECT_TRUE(myLog.Contains(model.c_str())) << myLog.Joined();
	EXPECT_EQ(myLog.CountContaining("Failed to precache type"), 1) << myLog.Joined();
	EXPECT_EQ(QR_TemplateObject::FindCached(model.c_str()), nullptr);
}

TEST_F(PLP_PlayerMatchTest, ASinglePlayerGamesPreloadingLoadsItsUnitTypesScriptModelsAndMovie)
{
	ASSERT_NE(BuildMatch(true, 0), nullptr) << myLog.Joined();
	ASSERT_NO_FATAL_FAILURE(MakeWorld());
	(void)JoinView(0, true);
	// The unit types were loaded before the script models.
	EXPECT_GT(myWorld->GetPrecachedUnits().Count(), 0);
	const char* movie = myBuilder->GetMission().GetQMBFileToPreload();
	EXPECT_STREQ(myWorld->GetPreloadedMovieName(), movie ? movie : "");
}

// The host's own view joins the second team and takes a role before the
// hosted match starts (its start delay played): the game asks it for its
// starting units, and it deploys the profile's list of the faction its team
// plays (the harbor's second team plays USSR), as the match's unit types
// know them; the game makes those it can pay for, for its slot.
TEST_F(PLP_PlayerMatchTest, TheHostsOwnViewDeploysItsTeamsStartingUnitsWhenTheMatchStarts)
{
	PLG_Game* game = BuildMatch(false, 0);
	ASSERT_NE(game, nullptr) << myLog.Joined();
	const PLCO_Profile profile(nullptr);
	PLP_Player::SetProfile(const_cast<PLCO_Profile*>(&profile));
	PLP_Player& view = JoinView(0, false);
	PLCO_RecordingPlayer& other = JoinWatcher(1);
	ASSERT_TRUE(game->PlayerJoinTeam(&other, 1, false, false));
	ASSERT_TRUE(game->PlayerJoinTeam(&view, 2, false, true));
	ASSERT_TRUE(game->PlayerSetRole(&view, QC_HashString("ROLE_INFANTRY"), 0)) << myLog.Joined();
	EXPECT_EQ(game->GetUnits().CountUnitsOfPlayer(&view), 0) << "nothing before the start";
	EXPECT_EQ(Play(12.0f), PLG_Game::GAME_RUNNING);
	PLP_Player::SetProfile(nullptr);

	QC_GrowingArray<PLCO_UnitType*> listed;
	profile.GetStartingUnits().GetStartingUnits(PLCO_GetTeamIndex("USSR"), listed, *myBuilder->GetUnitTypes());
	ASSERT_GT(listed.Count(), 0);
	std::multiset<u32> expected;
	for (s32 i = 0; i < listed.Count(); ++i)
		expected.insert(listed[i]->GetNameHash());
	std::multiset<u32> made;
	for (const PLG_Unit* unit : game->GetUnits().GetUnitSlots())
		if (unit && unit->GetOwnerPlayer() == &view)
			made.insert(unit->GetType()->GetNameHash());
	EXPECT_FALSE(made.empty()) << myLog.Joined();
	EXPECT_TRUE(std::includes(expected.begin(), expected.end(), made.begin(), made.end()));
	EXPECT_EQ(CountCalls(other, "RequestStartingUnits"), 0) << "the watcher chose no role";
}

TEST_F(PLP_PlayerMatchTest, TheBuildingRelationStoreHoldsTheGamesRelationsWhileUnitsGarrisonAndLeave)
{
	// No computer player enters a building: riflemen of slot 1 are sent into
	// the fish market and the harbormaster's office, one leaves again.
	PLCO_RecordingPlayer* started = StartMatchWithOwner();
	ASSERT_NE(started, nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& owner = *started;
	PLG_Game* game = myBuilder->GetGame();
	PLP_Player& view = *myView;
	// The view's client buildings take the occupants of the relations.
	PLP_PlayerTestAccess::CreateBuildings(view);
	ASSERT_NE(view.GetBuildingContainer(), nullptr);
	std::vector<u16> riflemen;
	{
		const PLG_MatchContext::Scope entered(*game);
		for (f32 x : { 160.0f, 162.0f, 164.0f, 120.0f })
		{
			PLG_Unit::CreateArgs args;
			args.myOwner = game->GetPlayers().GetSlot(1);
			args.myType = myBuilder->GetUnitTypes()->GetUnitTypeByName("pierRifles");
			args.myPosition.Set(x, 0.0f, 660.0f);
			args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
			PLG_Unit* unit = game->GetUnits().CreateUnit(args);
			ASSERT_NE(unit, nullptr) << myLog.Joined();
			riflemen.push_back(unit->GetUnitId());
		}
	}
	// As a script's units, they stand a step before their orders.
	ASSERT_EQ(Play(0.5f), PLG_Game::GAME_RUNNING);
	const u32 market = QC_HashString("fishMarket");
	const u32 office = QC_HashString("harborOffice");
	for (size_t i = 0; i < riflemen.size(); ++i)
		EXPECT_TRUE(game->ResidentEnterBuilding(&owner, riflemen[i], i < 3 ? market : office, false, false));
	ASSERT_EQ(Play(15.0f), PLG_Game::GAME_RUNNING);
	EXPECT_TRUE(game->MoveToPosition(&owner, riflemen[1], 160.0f, 0.0f, 620.0f, 0.0f, 0.0f, false, 0));

	// After every step the view's pairs are the game's, kind by kind.
	u32 garrisoned = 0;
	for (s32 step = 0; step < 120; ++step)
	{
		ASSERT_EQ(Play(locMatchStep), PLG_Game::GAME_RUNNING);
		for (u32 kind = 0; kind < 2; ++kind)
		{
			std::vector<std::pair<u16, s32>> expected;
			for (const PLG_BuildingRelation::Relation* relation : game->GetBuildingRelations().GetRelations(kind))
				expected.emplace_back(relation->myUnit, relation->myBuilding);
			std::vector<std::pair<u16, s32>> held;
			for (const PLP_BuildingRelations::Pair& pair : view.GetBuildingRelations().GetPairs(kind))
				held.emplace_back(pair.myUnit, pair.myBuilding);
			std::sort(expected.begin(), expected.end());
			std::sort(held.begin(), held.end());
			ASSERT_EQ(held, expected) << "kind " << kind << " after step " << step;
			if (kind == 1)
				garrisoned = std::max(garrisoned, u32(held.size()));
		}
		// Each client building holds the units inside it, no others.
		for (const PLP_Building* building : view.GetBuildingContainer()->GetBuildings())
		{
			std::vector<u16> inside;
			for (const PLG_BuildingRelation::Relation* relation : game->GetBuildingRelations().GetRelations(1))
				if (relation->myBuilding == building->GetName())
					inside.push_back(relation->myUnit);
			std::vector<u16> occupants(building->GetOccupants().begin(), building->GetOccupants().end());
			std::sort(inside.begin(), inside.end());
			std::sort(occupants.begin(), occupants.end());
			ASSERT_EQ(occupants, inside) << building->GetPropName() << " after step " << step;
			EXPECT_EQ(building->IsOccupied(), !inside.empty());
		}
		// A rifleman inside knows his building; one outside none and is
		// not hidden by a building's slot.
		for (u16 id : riflemen)
		{
			const PLP_Unit* unit = view.GetUnitTable().GetUnit(id);
			ASSERT_NE(unit, nullptr);
			s32 building = PLP_Unit::NO_BUILDING;
			for (const PLG_BuildingRelation::Relation* relation : game->GetBuildingRelations().GetRelations(1))
				building = relation->myUnit == id ? relation->myBuilding : building;
			EXPECT_EQ(unit->myBuildingId, building) << id << " after step " << step;
			if (building == PLP_Unit::NO_BUILDING)
			{
				EXPECT_EQ(unit->GetBuildingSlot(), -1) << id << " after step " << step;
			}
		}
	}
	EXPECT_GE(garrisoned, 2u) << "no squad got into a building";
	EXPECT_GT(view.GetArrivals(PLP_EventTable::FindOperation("CreateBuildingRelation")), 0u);
	EXPECT_GT(view.GetArrivals(PLP_EventTable::FindOperation("DestroyBuildingRelations")), 0u);
}

// The direct-control camera on a unit of the match: a tank of slot 1 drives
// across the harbor; the view, spectating, keeps it in its client unit
// table, which the cameras read; the camera stays behind it along its view
// and goes where it goes. (The tank's direct-fire-mode part, which the
// cameras ask for, comes with the unit parts; the test says it has one.)
TEST_F(PLP_PlayerMatchTest, TheDirectControlCameraFollowsAMovingUnitOfTheMatch)
{
	PLCO_RecordingPlayer* started = StartMatchWithOwner();
	ASSERT_NE(started, nullptr) << myLog.Joined();
	PLCO_RecordingPlayer& owner = *started;
	PLG_Game* game = myBuilder->GetGame();
	PLP_Player& view = *myView;
	u16 tankId = 0;
	{
		const PLG_MatchContext::Scope entered(*game);
		PLG_Unit::CreateArgs args;
		args.myOwner = game->GetPlayers().GetSlot(1);
		args.myType = myBuilder->GetUnitTypes()->GetUnitTypeByName("quayTank");
		args.myPosition.Set(300.0f, 0.0f, 640.0f);
		args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
		PLG_Unit* unit = game->GetUnits().CreateUnit(args);
		ASSERT_NE(unit, nullptr) << myLog.Joined();
		tankId = unit->GetUnitId();
	}
	ASSERT_EQ(Play(0.5f), PLG_Game::GAME_RUNNING);
	EXPECT_TRUE(game->MoveToPosition(&owner, tankId, 520.0f, 0.0f, 700.0f, 0.0f, 0.0f, false, 0));

	// The cameras of the player data, reading the units the test copies.
	PLP_CameraUnitTable units;
	PLP_Cursor cursor(nullptr, nullptr, false);
	PLP_TvnCamera::Context context;
	context.myUnits = &units;
	context.myCursor = &cursor;
	context.myMapMax[0] = PLCO_Map::GetInstance()->GetLargestX();
	context.myMapMax[1] = PLCO_Map::GetInstance()->GetLargestZ();
	const Ice* settings = Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myPlayer.myCameraManager", Ice::FAIL_SILENT);
	std::unique_ptr<PLP_CameraManager> cameras(PLP_CameraManager::Create(settings, context, PLP_CameraManager::ViewLinks(), ""));
	ASSERT_NE(cameras, nullptr);
	auto copyTank = [&]() -> QC_Vector3f {
		view.FillCameraUnits(units);
		PLP_CameraUnitTable::Unit& slot = units.Slot(tankId);
		EXPECT_TRUE(slot.myPresentFlag);
		// Its weapon set is there for the crosshair to read.
		EXPECT_TRUE(slot.myMultipleShooterFlag);
		slot.myDirectFireModeFlag = true;
		// The client unit stands where the game's does.
		const QC_Vector3f position(slot.myPosition[0], slot.myPosition[1], slot.myPosition[2]);
		if (const PLG_Unit* tank = game->GetUnits().GetUnit(tankId))
		{
			EXPECT_LT((position - *tank->GetPosition()).Length(), 2.0f);
		}
		return position;
	};
	const QC_Vector3f start = copyTank();
	cameras->GetMainCamera()->SetPosition(QC_Vector3f(start.x, start.y + 30.0f, start.z - 30.0f), false, false, false);
	cameras->TakeDirectControl(tankId);
	ASSERT_EQ(cameras->GetCurrentCamera(), cameras->GetDirectControlCamera());
	QC_Vector3f last = start;
	for (s32 step = 0; step < 120; ++step)
	{
		ASSERT_EQ(Play(locMatchStep), PLG_Game::GAME_RUNNING);
		last = copyTank();
		QI_Time::ourRealElapsedTime = locMatchStep;
		cameras->Update();
		cameras->UpdateCurrentCamera();
		if (step >= 20)
		{
			const f32 distance = (last - cameras->GetCurrentCamera()->GetPosition()).Length();
			ASSERT_LT(distance, 25.0f) << "step " << step;
		}
	}
	EXPECT_GT((last - start).Length(), 40.0f) << "the tank did not drive";
	EXPECT_EQ(cameras->GetCurrentCamera()->GetFollowedUnit(), s32(tankId));
	QI_Time::ourRealElapsedTime = 0.0;
}

namespace
{
	// Into [-pi, pi).
	f32 locWrapped(f32 anAngle)
	{
		constexpr f32 twoPi = 6.2831853f;
		f32 a = std::fmod(anAngle + 3.14159265f, twoPi);
		if (a < 0.0f)
			a += twoPi;
		return a - 3.14159265f;
	}
}

// Units of the first player present (a script's), each sent 60 m on.
void PLP_PlayerMatchTest::SpawnMovingUnits(PLG_Game& aGame)
{
	const PLG_MatchContext::Scope entered(aGame);
	PLG_Player* owner = nullptr;
	for (u32 slot = 1; slot < PLG_PlayerContainer::NUM_SLOTS && !owner; ++slot)
		owner = aGame.GetPlayers().GetSlot(slot);
	ASSERT_NE(owner, nullptr);
	struct Spawn
	{
		const char* myType;
		f32 myX;
		f32 myZ;
	};
	s32 squadId = 0;
	for (const Spawn& spawn : { Spawn{ "pierSquad", 160.0f, 660.0f }, Spawn{ "pierSquad", 163.0f, 660.0f },
			 Spawn{ "pierSquad", 166.0f, 660.0f }, Spawn{ "breakwaterTank", 180.0f, 640.0f }, Spawn{ "tideRunner", 200.0f, 620.0f } })
	{
		PLG_Unit::CreateArgs args;
		args.myOwner = owner;
		args.myType = myBuilder->GetUnitTypes()->GetUnitTypeByName(spawn.myType);
		args.myPosition.Set(spawn.myX, 0.0f, spawn.myZ);
		args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
		args.mySquadId = std::string(spawn.myType) == "pierSquad" ? squadId : 0;
		PLG_Unit* unit = aGame.GetUnits().CreateUnit(args);
		ASSERT_NE(unit, nullptr) << spawn.myType << myLog.Joined();
		if (args.mySquadId == 0 && std::string(spawn.myType) == "pierSquad")
			squadId = unit->GetSquadId();
		const QC_Vector3f target(spawn.myX + 40.0f, 0.0f, spawn.myZ - 45.0f);
		EXPECT_TRUE(unit->MoveToPosition(target, 0.0f, 0.0f, false, PLG_Unit::NO_PATH_TYPE, true, target)) << spawn.myType;
	}
}

// The bot match of aSinglePlayerFlag's kind with the view in slot 0: every
// aCompareSteps steps the view runs its units' frame, and every unit of the
// game has its client unit, standing where the game's stands with the
// game's heading (to the 256ths the frames carry), its model there too;
// every client squad has the game's members, centre, movers and residents.
// After the match the game removes its units and the table is empty.
void PLP_PlayerMatchTest::PlayBotMatchAndCompareUnits(bool aSinglePlayerFlag, s32 aCompareSteps)
{
	PLG_Game* game = BuildMatch(aSinglePlayerFlag, 2);
	ASSERT_NE(game, nullptr) << myLog.Joined();
	PLP_Player& view = JoinView(0, aSinglePlayerFlag);
	const PLP_UnitContainer& table = view.GetUnitTable();
	u32 compared = 0;
	u32 squadsCompared = 0;
	u32 mostUnits = 0;
	s32 code = PLG_Game::GAME_RUNNING;
	for (s32 step = 1; code == PLG_Game::GAME_RUNNING && step <= s32(1800.0f / locMatchStep); ++step)
	{
		code = Play(locMatchStep);
		// The single-player bots buy nothing: a squad of three, a tank and a
		// boat of the first player are sent off across the harbor.
		if (aSinglePlayerFlag && step == 4)
			SpawnMovingUnits(*game);
		if (step % aCompareSteps != 0)
			continue;
		QI_Time::ourElapsedTime = locMatchStep;
		view.GetUnitTable().Update();
		const PLG_UnitContainer& units = game->GetUnits();
		u32 count = 0;
		for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
		{
			const PLG_Unit* unit = units.GetUnit(id);
			const PLP_Unit* client = table.GetUnit(id);
			ASSERT_EQ(client != nullptr, unit != nullptr) << "unit " << id << " at step " << step;
			if (!unit)
				continue;
			++count;
			ASSERT_EQ(client->myUnitType->GetIndex(), unit->GetType()->GetIndex()) << id;
			EXPECT_EQ(client->mySquadId, unit->GetSquadId()) << id;
			const QC_Vector3f& position = *unit->GetPosition();
			EXPECT_EQ(client->myPosition, position) << "unit " << id << " at step " << step;
			EXPECT_LE(std::fabs(locWrapped(client->myHeading - unit->GetBodyHeading())), 3.1415927f / 256.0f + 1e-4f)
				<< "unit " << id << " at step " << step;
			const PLP_Pose& pose = client->GetModelPose();
			EXPECT_EQ(pose.myPosition[0], position.x) << id;
			EXPECT_EQ(pose.myPosition[2], position.z) << id;
			if (!client->myHasInfantryMoverFlag)
			{
				EXPECT_FLOAT_EQ(pose.myHeading, client->myHeading) << id;
			}
			++compared;
		}
		EXPECT_EQ(table.GetUnitCount(), count);
		mostUnits = std::max(mostUnits, count);
		const PLP_SquadContainer& squads = view.GetSquads();
		for (u32 i = 0; i < squads.GetSquadCount(); ++i)
		{
			const PLP_PredefinedSquad& squad = squads.GetSquadAt(i);
			QC_GrowingArray<PLG_Unit*> members;
			members.Init(8, 8);
			(void)units.GetUnitsInSquad(members, squad.mySquadId);
			std::vector<u16> expected;
			QC_Vector3f sum(0.0f, 0.0f, 0.0f);
			bool allMoveFlag = members.Count() > 0;
			bool allResidentsFlag = members.Count() > 0;
			bool anyLeaderFlag = false;
			for (const PLG_Unit* member : members)
			{
				expected.push_back(member->GetUnitId());
				sum += *member->GetPosition();
				allMoveFlag = allMoveFlag && member->GetOrderMover() != nullptr;
				allResidentsFlag = allResidentsFlag && member->GetOrderResident() != nullptr;
				anyLeaderFlag = anyLeaderFlag || member->GetType()->FindParasiteData("Squad") != nullptr;
			}
			std::vector<u16> held;
			for (u32 m = 0; m < squad.GetMemberCount(); ++m)
				held.push_back(squad.GetMemberId(m));
			std::sort(expected.begin(), expected.end());
			std::sort(held.begin(), held.end());
			ASSERT_EQ(held, expected) << "squad " << squad.mySquadId << " at step " << step;
			if (members.Count() == 0)
				continue;
			const QC_Vector3f centre = squad.GetCenter();
			const QC_Vector3f gameCentre = sum * (1.0f / f32(members.Count()));
			EXPECT_NEAR(centre.x, gameCentre.x, 1e-3f);
			EXPECT_NEAR(centre.z, gameCentre.z, 1e-3f);
			const PLP_Unit* leader = squad.GetLeader();
			ASSERT_NE(leader, nullptr);
			EXPECT_TRUE(squad.HasMember(leader->myId));
			EXPECT_EQ(squad.HasLeader(), anyLeaderFlag) << squad.mySquadId;
			EXPECT_EQ(squad.AllCanMove(), allMoveFlag) << squad.mySquadId;
			EXPECT_EQ(squad.AllAreResidents(), allResidentsFlag) << squad.mySquadId;
			++squadsCompared;
		}
	}
	EXPECT_NE(code, PLG_Game::GAME_RUNNING) << "the match did not end";
	EXPECT_TRUE(game->GetPlayers().IsConnected(0));
	for (const std::string& line : myLog.Lines())
		EXPECT_EQ(line.find("Failed to create unit"), std::string::npos) << line;
	std::printf("compared %u client units at most %u at once, %u squads\n", compared, mostUnits, squadsCompared);
	EXPECT_GT(compared, 0u);
	EXPECT_GT(squadsCompared, 0u);
	// The game's units go (as between two rounds): so do the client units.
	{
		const PLG_MatchContext::Scope entered(*game);
		game->GetUnits().RemoveAllUnits();
	}
	EXPECT_EQ(table.GetUnitCount(), 0u);
	table.ForEach([](const PLP_Unit& aUnit) { ADD_FAILURE() << "unit " << aUnit.myId << " stayed"; });
	EXPECT_EQ(view.GetSquads().GetSquadCount(), 0u);
	// Every spring vehicle went with its unit.
	const PLP_SpringManager* springs = PLP_SpringManager::GetInstance();
	ASSERT_NE(springs, nullptr);
	for (s32 i = 0; i < springs->GetVehicleCount(); ++i)
		EXPECT_LT(springs->GetVehicle(i) ? springs->GetVehicle(i)->myAxles : -1, 0) << "vehicle " << i;
}

TEST_F(PLP_PlayerMatchTest, TheClientUnitsFollowTheGamesUnitsThroughAHostedBotMatch)
{
	PlayBotMatchAndCompareUnits(false, 4);
}

TEST_F(PLP_PlayerMatchTest, TheClientUnitsFollowTheGamesUnitsThroughASinglePlayerBotMatch)
{
	PlayBotMatchAndCompareUnits(true, 4);
}
