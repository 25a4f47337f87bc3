// A single-player harbor match whose view's world has a crater and felled
// trees, saved halfway: loaded into a new match, view and world (the world
// taking its changes back where the player view's loading does, after its
// trees and grass), the whole persistent state is the saved one, the
// world's trees and marks among it, and played on it stays the state and
// the event stream of the match that never stopped. Each change takes the
// game's own road: the crater through the map's hit effect and the game's
// ground effects, then the event to every player; the blasts through the
// game's trees, then the event. The clock is stepped. Beside it, the marks
// of craters a view hears of before it joins.
#include "PLP_HarborMatchTestSupport.h"

#include "MapRenderer.h"
#include "PL3D_World.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentStateDump.h"
#include "PLG_Game.h"
#include "PLG_RecordingPlayer.h"
#include "PLG_Unit.h"
#include "PLP_EffectContainer.h"
#include "PLP_PlayerTestAccess.h"
#include "PLP_UnitContainer.h"
#include "QF_File.h"
#include "QI_Time.h"
#include "QR_MeshTestSupport.h"
#include "QR_RecordingRender.h"
#include "TV3D_GrassLayerDesc.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_WarFilter.h"
#include "TVNG_NukeGroundEffectManager.h"
#include "TVNG_SpeedTreeContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr f32 locWorldSaveStep = 0.25f;
	constexpr s32 locSaveStep = 12;
	constexpr s32 locGoOnSteps = 8;

	struct WorldSaveBlast
	{
		s32 myStep;
		f32 myPosition[3];
		f32 mySize;
	};

	// Through the east forest's pines, blasts of type 1 (sizes .1): they
	// destroy the trees within their size and push over those within three
	// times it.
	const WorldSaveBlast locBlasts[] = {
		{4, {985.0f, 46.0f, 390.0f}, 10.1f},
		{6, {1035.0f, 49.0f, 428.0f}, 10.1f},
	};
	// The crater of the map's big shells on the meadow, away from the units.
	constexpr s32 locCraterStep = 8;
	const f32 locCraterAt[3] = {700.0f, 30.0f, 900.0f};

	class PLP_PlayerWorldSaveTest : public PLP_HarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PLP_HarborMatchTest::SetUp();
			QR_Render::ourRenderer = &myRender;
		}
		void TearDown() override
		{
			Release();
			QR_Render::ourRenderer = nullptr;
			PLCO_MissionInfo::SetCurrent(nullptr);
			PLP_HarborMatchTest::TearDown();
		}

		// The match, the view in slot 0 on team 1 over its world with the
		// map's forests, the event stream in slot 15. aLoadFlag: a load has
		// started, the match and its players come from the save.
		void Build(bool aLoadFlag)
		{
			PLG_Game* game = BuildHarborMatch(true);
			ASSERT_NE(game, nullptr) << myLog.Joined();
			PLCO_MissionInfo& mission = myBuilder->GetMission();
			PLCO_MissionInfo::SetCurrent(&mission);
			// The view's own world, loaded as the view's loading loads it.
			PLP_Player::Setup setup = HostedViewSetup(0);
			setup.myNetworkPlayFlag = false;
			setup.myMultiplayerFlag = false;
			myView = std::make_unique<PLP_Player>(setup);
			auto world = std::make_unique<PL3D_World>();
			myWorld = world.get();
			PLP_PlayerTestAccess::PutOwnWorld(*myView, std::move(world));
			ASSERT_TRUE(myWorld->Init(PLCO_Map::GetInstance(), nullptr, nullptr)) << myLog.Joined();
			ASSERT_TRUE(myWorld->InitAndLoadSpeedTrees(mission.GetSpeedTreeForest()));
			ASSERT_NE(TV3D_SpeedTree::ourInstance, nullptr);
			QC_GrowingArray<TV3D_GrassLayerDesc> grass;
			(void)grass.Init(2, 2);
			ASSERT_TRUE(myWorld->LoadGrassLayers(grass));
			myWorld->RestoreSavedChanges();
			ASSERT_TRUE(myView->InitEffects()) << myLog.Joined();
			myStream = std::make_unique<PLG_RecordingPlayer>(mission.GetPlayerTable(), u8(15), myBuilder->GetTeams(), -1.0f);
			ASSERT_TRUE(game->AddPlayer(myView.get()));
			ASSERT_TRUE(game->AddPlayer(myStream.get()));
			if (aLoadFlag)
				return;
			ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
			ASSERT_TRUE(game->PlayerHaveFinishedLoading(myStream.get()));
			ASSERT_TRUE(game->PlayerJoinTeam(myView.get(), 1, false, true));
		}
		// The view's units take their states from the match; the players go
		// after it, the world with the view.
		void Release()
		{
			ReleaseViewAndMatch(myView, myHarborBots, myHarborBotOptions);
			myWorld = nullptr;
			myStream.reset();
			TVNO_NavMeshManager::Destroy();
			PLCO_Map::Release();
		}

		// Plays steps up to aLastStep: the blasts and the crater at their
		// steps, each step the view's units and effects and the trees' frame.
		void PlayTo(s32 aLastStep)
		{
			PLG_Game* game = myBuilder->GetGame();
			while (myStep < aLastStep)
			{
				++myStep;
				QI_Time::ourElapsedTime = locWorldSaveStep;
				QI_Time::ourCurrentTime = f32(myStep) * locWorldSaveStep;
				ASSERT_EQ(game->Update(), PLG_Game::GAME_RUNNING) << myLog.Joined();
				for (const WorldSaveBlast& blast : locBlasts)
				{
					if (blast.myStep != myStep)
						continue;
					const f32* p = blast.myPosition;
					game->GetSpeedTrees().ApplyExplosion(QC_Vector3f(p[0], p[1], p[2]), blast.mySize);
					game->GetPlayers().SpawnExplosion(p[0], p[1], p[2], 5.0f, 100.0f, 300.0f, blast.mySize);
				}
				if (myStep == locCraterStep)
				{
					// As an exploding shell of the big shells' hit effect does.
					const QC_Vector3f at(locCraterAt[0], locCraterAt[1], locCraterAt[2]);
					PLCO_Map::HitEffectResult hit{};
					ASSERT_TRUE(PLCO_Map::GetInstance()->GetHitEffect(0, at, hit));
					TVNG_NukeGroundEffectManager::Effect effect;
					effect.myPosition = hit.myPosition;
					effect.myHitEffectIndex = hit.myHitEffectIndex;
					effect.myBrushIndex = hit.myBrushIndex;
					effect.myRadius = hit.myRadius;
					effect.myOuterRadius = hit.myOuterRadius;
					ASSERT_TRUE(game->GetNukeGroundEffects().NukeExplosionOccurred(effect)) << myLog.Joined();
					game->GetPlayers().SpawnExplosionWithCrater(at.x, at.y, at.z, 5.0f, 100.0f, 300.0f, 0.0f, 0);
				}
				myView->GetUnitTable().Update();
				myView->GetEffects().Update();
				TV3D_SpeedTree::ourInstance->Update();
				myWorld->LoadPendingModels();
			}
		}

		// Drops the match with its view and world and builds them again from
		// the save, the clock where it stands.
		void Load(const std::string& aPath)
		{
			Release();
			QF_File file;
			ASSERT_TRUE(file.Open(aPath.c_str(), QF_File::MODE_READ));
			ASSERT_TRUE(PLCO_PersistenceManager::StartLoad(aPath.c_str(), file)) << myLog.Joined();
			file.Close();
			ASSERT_NO_FATAL_FAILURE(Build(true));
			ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
			for (PLG_Unit* unit : myBuilder->GetGame()->GetUnits().GetUnitSlots())
			{
				if (unit)
					unit->RestoreOwnerInterface();
			}
		}

		// The view's trees with a damage state, and how many are pushed over.
		s32 ChangedTrees(s32* aPushedOverOut) const
		{
			s32 changed = 0;
			*aPushedOverOut = 0;
			const TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance;
			for (s32 f = 0; f < trees->GetForestCount(); ++f)
			{
				for (s32 t = 0; t < trees->GetForest(f)->GetTreeCount(); ++t)
				{
					const TV3D_SpeedTreeObject* tree = trees->GetForest(f)->GetTree(t);
					changed += tree && (tree->myFlags & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK) ? 1 : 0;
					*aPushedOverOut += tree && (tree->myFlags & TV3D_SpeedTreeObject::FLAG_PUSHED_OVER) ? 1 : 0;
				}
			}
			return changed;
		}
		// The lines of the world's save records.
		static std::vector<std::string> WorldLines(const std::vector<std::string>& someLines)
		{
			std::vector<std::string> lines;
			for (const std::string& line : someLines)
			{
				if (line.rfind("TV3D_SinglePlayerLoadAndSaver ", 0) == 0)
					lines.push_back(line);
			}
			return lines;
		}

		QR_RecordingRender myRender;
		// The models the world loads take the renderer's mesh shader.
		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
		std::unique_ptr<PLP_Player> myView;
		// The view's world.
		PL3D_World* myWorld = nullptr;
		// The program's event stream of the match (the "-events" file).
		std::unique_ptr<PLG_RecordingPlayer> myStream;
		s32 myStep = 0;
	};
}

TEST_F(PLP_PlayerWorldSaveTest, ASinglePlayerHarborSaveWithACraterAndFelledTreesLoadsAndGoesOnAsTheMatchThatNeverStopped)
{
	ASSERT_NO_FATAL_FAILURE(Build(false));
	ASSERT_NO_FATAL_FAILURE(PlayTo(locSaveStep));
	s32 pushedOver = 0;
	const s32 changed = ChangedTrees(&pushedOver);
	EXPECT_GT(pushedOver, 0);
	ASSERT_EQ(myWorld->GetMapRenderer()->myGroundDarkenings.size(), 1u);
	const std::vector<std::string> saved = PLCO_PersistentStateDump::Lines();
	// The world's records: one per changed tree (its id, flags and packed
	// values), one for the mark (seven values).
	const std::vector<std::string> savedWorld = WorldLines(saved);
	EXPECT_EQ(savedWorld.size(), size_t(changed) * 3 + 7) << PLCO_PersistentStateDump::Text(savedWorld);

	const std::string path = myFolder.Path() + "/world_changes.save";
	{
		QF_File file;
		ASSERT_TRUE(file.Open(path.c_str(), QF_File::MODE_WRITE));
		ASSERT_TRUE(PLCO_PersistenceManager::Save(path.c_str(), file)) << myLog.Joined();
		ASSERT_TRUE(file.Close());
	}
	// The match that never stopped.
	const size_t streamAtSave = myStream->myLines.size();
	ASSERT_NO_FATAL_FAILURE(PlayTo(locSaveStep + locGoOnSteps));
	const std::vector<std::string> goneOn = PLCO_PersistentStateDump::Lines();
	const std::vector<std::string> goneOnStream(myStream->myLines.begin() + std::ptrdiff_t(streamAtSave), myStream->myLines.end());

	// The save, loaded where it was made.
	myStep = locSaveStep;
	QI_Time::ourCurrentTime = f32(myStep) * locWorldSaveStep;
	ASSERT_NO_FATAL_FAILURE(Load(path));
	std::filesystem::remove(path);
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, PLCO_PersistentStateDump::Lines()), std::vector<std::string>{});
	s32 pushedOverAgain = 0;
	EXPECT_EQ(ChangedTrees(&pushedOverAgain), changed);
	EXPECT_EQ(pushedOverAgain, pushedOver);
	EXPECT_EQ(myWorld->GetMapRenderer()->myGroundDarkenings.size(), 1u);
	EXPECT_EQ(myWorld->GetMapRenderer()->myCraters.size(), 1u);

	ASSERT_NO_FATAL_FAILURE(PlayTo(locSaveStep + locGoOnSteps));
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(goneOn, PLCO_PersistentStateDump::Lines()), std::vector<std::string>{});
	EXPECT_EQ(myStream->myLines, goneOnStream);
}

// A crater a view hears of before it joins (as every crater of the match
// reaches a joining view) leaves its mark with both radii; only a mark of
// the map's nuclear hit effect puts the "nuke" war-filter area over it.
TEST_F(PLP_PlayerWorldSaveTest, ACraterHeardBeforeJoiningKeepsItsRadiiAndOnlyANuclearOneGetsTheNukeArea)
{
	ASSERT_NO_FATAL_FAILURE(Build(false));
	TV3D_WarFilter filter;
	const char presets[] = "[nuke]\ngrade 1\n";
	filter.ReadPresets(presets, u32(sizeof(presets) - 1));
	const s32 nuke = PLCO_Map::GetInstance()->GetNukeHitEffect();
	ASSERT_GT(nuke, 0);
	EXPECT_TRUE(myView->NukeGroundEffectBeforeJoin(700.0f, 30.0f, 900.0f, 10.0f, 15.0f, 0, 0));
	EXPECT_EQ(filter.myAreas.Count(), 0);
	EXPECT_TRUE(myView->NukeGroundEffectBeforeJoin(400.0f, 30.0f, 500.0f, 20.0f, 30.0f, nuke, 1));
	EXPECT_EQ(filter.myAreas.Count(), 1);
	const std::vector<MapGroundDarkening>& marks = myWorld->GetMapRenderer()->myGroundDarkenings;
	ASSERT_EQ(marks.size(), 2u);
	EXPECT_EQ(marks[0].myInnerRadius, 10.0f);
	EXPECT_EQ(marks[0].myOuterRadius, 15.0f);
	EXPECT_EQ(marks[0].myHitEffectIndex, 0);
	EXPECT_EQ(marks[1].myOuterRadius, 30.0f);
	EXPECT_EQ(marks[1].myHitEffectIndex, nuke);
	EXPECT_EQ(marks[1].myCraterBrush, 1);
}
