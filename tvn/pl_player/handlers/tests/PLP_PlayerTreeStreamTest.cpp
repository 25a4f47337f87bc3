// The view's trees never change the match: a short single-player harbor
// match on a stepped clock, played twice, once with the view's world loading
// the map's forests and once loading none (as for a map without a tree
// file), with explosions through both forests and the harbor barrage over
// the east one (its shells' spread drawn from the match's generator between
// the blasts), gives the program's event stream (the "-events" watcher in
// the last slot) and the whole persistent state, the match's two random
// generators among it, byte for byte the same. Each explosion takes the
// game's own road: the game's tree container, then the event to every
// player; each step runs the trees' part of the view's frame (update, units,
// visibility walk, the models it spawns); halfway the game's tree records
// ("SpeedTreeStateChange") reach the view as well.
#include "PLP_HarborMatchTestSupport.h"

#include "PL3D_Render.h"
#include "PL3D_World.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistentStateDump.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_Support.h"
#include "PLG_RecordingPlayer.h"
#include "PLP_EffectContainer.h"
#include "PLP_Player.h"
#include "PLP_UnitContainer.h"
#include "QC_Hash.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "QR_MeshTestSupport.h"
#include "QR_RecordingRender.h"
#include "QR_View.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeVisibilityJob.h"
#include "TVNG_SpeedTreeContainer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
	constexpr f32 locTreeStreamStep = 0.25f;
	constexpr s32 locStateRecordsStep = 20;
	constexpr s32 locBarrageStep = 2;

	struct TreeStreamBlast
	{
		s32 myStep;
		f32 myPosition[3];
		f32 mySize;
	};

	// Through the east forest's pines and the palm grove, every kind of
	// blast (sizes .1 and .2 are types 1 and 2), the later ones over trees
	// an earlier one changed.
	const TreeStreamBlast locBlasts[] = {
		{4, {1100.0f, 39.4f, 421.0f}, 4.0f},
		{6, {1005.0f, 47.0f, 395.0f}, 25.0f},
		{8, {1030.0f, 49.0f, 430.0f}, 30.0f},
		{10, {1010.0f, 60.0f, 455.0f}, 20.2f},
		{12, {940.0f, 45.0f, 370.0f}, 12.1f},
		{14, {1000.0f, 47.0f, 400.0f}, 45.0f},
		{16, {640.0f, 32.0f, 770.0f}, 30.1f},
		{18, {660.0f, 34.0f, 790.0f}, 30.2f},
	};

	struct TreeStreamOutcome
	{
		std::vector<std::string> myLines;
		std::vector<std::string> myState;
		u32 myRandSeed = 0;
		QC_Random::State myThreadRandom{};
		s32 myViewTrees = 0;
		s32 myVisibleViewTrees = 0;
		s32 myChangedViewTrees = 0;
		s32 myChangedGameTrees = 0;
		// The trees the world's save records keep.
		s32 mySavedViewTrees = 0;
	};

	class PLP_PlayerTreeStreamTest : public PLP_HarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PLP_HarborMatchTest::SetUp();
			QR_Render::ourRenderer = &myRender;
		}
		void TearDown() override
		{
			TV3D_SpeedTree::Destroy();
			QR_Render::ourRenderer = nullptr;
			PLCO_MissionInfo::SetCurrent(nullptr);
			PLP_HarborMatchTest::TearDown();
		}

		// The single-player match of aSeconds, the view in slot 0 on team 1
		// over its world (with the map's forests when asked), the event
		// stream in slot 15.
		TreeStreamOutcome Play(bool aTreesFlag, f32 aSeconds)
		{
			TreeStreamOutcome outcome;
			PLG_Game* game = BuildHarborMatch(true);
			if (!game)
			{
				ADD_FAILURE() << myLog.Joined();
				return outcome;
			}
			PLCO_MissionInfo& mission = myBuilder->GetMission();
			PLCO_MissionInfo::SetCurrent(&mission);
			auto world = std::make_unique<PL3D_World>();
			EXPECT_TRUE(world->Init(PLCO_Map::GetInstance(), nullptr, nullptr)) << myLog.Joined();
			const char* forest = mission.GetSpeedTreeForest();
			EXPECT_TRUE(world->InitAndLoadSpeedTrees(aTreesFlag && forest && forest[0] ? forest : nullptr));
			TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance;
			EXPECT_NE(trees, nullptr);
			// The world's camera looking north over the east forest, its view
			// volume the one the trees' visibility walk tests.
			if (QR_View* worldView = world->GetView())
			{
				PL3D_Render::PlaceCamera(worldView->myCamera, {1000.0f, 60.0f, 300.0f}, 0.0f, 0.3f);
				worldView->myCamera.SetNearFar(1.5f, 2500.0f);
				PL3D_World::BuildViewMatrices(*worldView);
				if (trees)
				{
					const f32* m = worldView->myCamera.myWorldMatrix.m[2];
					trees->SetCamera({1000.0f, 60.0f, 300.0f}, {m[0], m[1], m[2]});
				}
			}

			PLP_Player::Setup setup = HostedViewSetup(0);
			setup.myNetworkPlayFlag = false;
			setup.myMultiplayerFlag = false;
			auto view = std::make_unique<PLP_Player>(setup);
			EXPECT_TRUE(view->InitEffects()) << myLog.Joined();
			PLG_RecordingPlayer watcher(mission.GetPlayerTable(), 15, myBuilder->GetTeams(), -1.0f);
			EXPECT_TRUE(game->AddPlayer(view.get()));
			EXPECT_TRUE(game->AddPlayer(&watcher));
			EXPECT_TRUE(game->PlayerHaveFinishedLoading(view.get()));
			EXPECT_TRUE(game->PlayerHaveFinishedLoading(&watcher));
			EXPECT_TRUE(game->PlayerJoinTeam(view.get(), 1, false, true));

			std::atomic<s32> pending{0};
			s32 code = PLG_Game::GAME_RUNNING;
			for (s32 step = 1; code == PLG_Game::GAME_RUNNING && f32(step) * locTreeStreamStep <= aSeconds; ++step)
			{
				QI_Time::ourElapsedTime = locTreeStreamStep;
				QI_Time::ourCurrentTime = f32(step) * locTreeStreamStep;
				code = game->Update();
				// The harbor barrage over the east forest: its shells' spread is
				// drawn from the match's generator as they fire, between the
				// blasts, so any draw of the view's moves where they land.
				if (step == locBarrageStep)
				{
					PLG_Player* owner = game->GetPlayers().GetSlot(0);
					EXPECT_TRUE(owner && owner->GetSupport().UseAsSpecialAbility(QC_HashString("harborBarrage"),
						QC_Vector3f(1000.0f, 45.0f, 420.0f), QC_Vector3f(0.0f, 0.0f, 1.0f), false)) << myLog.Joined();
				}
				for (const TreeStreamBlast& blast : locBlasts)
				{
					if (blast.myStep != step)
						continue;
					const f32* p = blast.myPosition;
					game->GetSpeedTrees().ApplyExplosion(QC_Vector3f(p[0], p[1], p[2]), blast.mySize);
					game->GetPlayers().SpawnExplosion(p[0], p[1], p[2], 5.0f, 100.0f, 300.0f, blast.mySize);
				}
				// Halfway, the game's records of the changed trees reach the view
				// ("SpeedTreeStateChange", as a joining player's or a replay's
				// start gets them).
				if (step == locStateRecordsStep)
				{
					EXPECT_TRUE(game->GetSpeedTrees().SendChangedDataToPlayer(*view));
				}
				// The view's frame: its units and effects, then the trees' part
				// of the world's frame.
				view->GetUnitTable().Update();
				view->GetEffects().Update();
				world->UpdateCellVisibility();
				if (trees)
				{
					trees->Update();
					trees->RegisterUnits();
					(void)TV3D_SpeedTreeVisibilityJob::Start(*trees, world->GetView(), nullptr, pending);
					TV3D_SpeedTreeVisibilityJob::Wait(*trees, pending);
				}
				world->LoadPendingModels();
			}
			EXPECT_EQ(code, PLG_Game::GAME_RUNNING) << myLog.Joined();

			outcome.myLines = watcher.myLines;
			// The game's state: the world's own save records (the view's trees
			// among them) apart.
			for (std::string& line : PLCO_PersistentStateDump::Lines())
			{
				if (line.rfind("TV3D_SinglePlayerLoadAndSaver ", 0) != 0)
					outcome.myState.push_back(std::move(line));
				else if (line.find(" TreeLS#") != std::string::npos && line.find(".id = ") != std::string::npos)
					++outcome.mySavedViewTrees;
			}
			outcome.myRandSeed = QC_GetRandSeed();
			outcome.myThreadRandom = QC_Random::GetState();
			for (s32 f = 0; trees && f < trees->GetForestCount(); ++f)
			{
				const TV3D_SpeedTreeForest& shown = *trees->GetForest(f);
				for (s32 t = 0; t < shown.GetTreeCount(); ++t)
				{
					const TV3D_SpeedTreeObject* tree = shown.GetTree(t);
					outcome.myViewTrees += tree ? 1 : 0;
					outcome.myVisibleViewTrees += tree && tree->myVisibleFlag ? 1 : 0;
					outcome.myChangedViewTrees += tree && (tree->myFlags & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK) != 0 ? 1 : 0;
				}
			}
			const TVNG_SpeedTreeContainer& gameTrees = game->GetSpeedTrees();
			for (s32 f = 0; f < gameTrees.GetForestCount(); ++f)
				for (const TVNG_SpeedTreeContainer::Tree& tree : gameTrees.GetForest(f).myTrees)
					outcome.myChangedGameTrees += tree.GetState() != 0 ? 1 : 0;

			// The view's units take their states from the match; the players
			// go after it, the world after the view.
			view->GetUnitTable().DeleteAllUnits();
			myBuilder.reset();
			view.reset();
			world.reset();
			TVNO_NavMeshManager::Destroy();
			PLCO_Map::Release();
			PLCO_MissionInfo::SetCurrent(nullptr);
			return outcome;
		}

		QR_RecordingRender myRender;
		// The models the world loads take the renderer's mesh shader.
		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
	};
}

TEST_F(PLP_PlayerTreeStreamTest, ASinglePlayerMatchsEventStreamAndStateAreTheSameWithAndWithoutTheViewsTrees)
{
	const TreeStreamOutcome without = Play(false, 8.0f);
	ASSERT_FALSE(HasFailure());
	const TreeStreamOutcome with = Play(true, 8.0f);
	ASSERT_FALSE(HasFailure());
	// The view had its trees, and the blasts changed some of them as they
	// changed the game's.
	EXPECT_EQ(without.myViewTrees, 0);
	EXPECT_GT(with.myViewTrees, 0);
	EXPECT_GT(with.myVisibleViewTrees, 0);
	EXPECT_GT(with.myChangedViewTrees, 0);
	EXPECT_EQ(with.myChangedViewTrees, with.myChangedGameTrees);
	EXPECT_EQ(with.mySavedViewTrees, with.myChangedViewTrees);
	EXPECT_EQ(with.myChangedGameTrees, without.myChangedGameTrees);
	// Every blast is in the stream, and the first barrage shells.
	s32 blasts = 0;
	for (const std::string& line : with.myLines)
		blasts += line.find("SpawnExplosion(") != std::string::npos ? 1 : 0;
	EXPECT_GT(blasts, s32(std::size(locBlasts)));

	ASSERT_EQ(with.myLines.size(), without.myLines.size());
	for (size_t i = 0; i < with.myLines.size(); ++i)
		ASSERT_EQ(with.myLines[i], without.myLines[i]) << "event " << i;
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(without.myState, with.myState), std::vector<std::string>{});
	EXPECT_TRUE(with.myState == without.myState);
	EXPECT_EQ(with.myRandSeed, without.myRandSeed);
	EXPECT_EQ(std::memcmp(&with.myThreadRandom, &without.myThreadRandom, sizeof(QC_Random::State)), 0);
}
