// The player side's physics never changes the match: the harbor's hosted bot
// match played twice, once with the view's physics world (which takes every
// explosion event of the view) leaving a wreck for every destroyed unit,
// once without it, gives a second watcher the same events and ends in the
// same state.
//
// In a view with its visual world, the match's dead leave their death
// models: a destroyed vehicle's wreck breaks into its physics parts, which
// fall and settle on the harbor's ground with their contact sounds; a killed
// soldier's ragdoll comes to rest; the tanks drive on their bodies.
#include "PLP_HarborMatchTestSupport.h"
#include "PLP_PlayerTestAccess.h"

#include "PL3D_DeathObjects.h"
#include "PL3D_World.h"
#include "PLCO_MissionInfo.h"
#include "PLP_VisualRep.h"
#include "QR_MeshTestSupport.h"
#include "QR_RecordingRender.h"

#include "PLCO_PersistentStateDump.h"
#include "PLG_RecordingPlayer.h"
#include "PLP_PhysPart.h"
#include "PLP_PhysRep.h"
#include "PLP_Physics.h"
#include "PLP_Player.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_HarborBotTest.h"
#include "QP_RigidBody.h"
#include "QR_MainObject.h"
#include "QR_View.h"
#include "TVNO_BotOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr f32 locPhysicsMatchStep = 0.25f;

	// The view whose explosion events are watched reaching its physics
	// world, and whose deaths leave wrecks in it as the world's death
	// objects will.
	class PLP_PhysicsView : public PLP_Player
	{
	public:
		using PLP_Player::PLP_Player;
		~PLP_PhysicsView() override
		{
			myWrecks.clear();
			myModels.clear();
		}
		bool SpawnExplosion(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 aForce, f32 aForestRadius) override
		{
			const s32 before = GetPhysics() ? GetPhysics()->GetPendingExplosions().Count() : 0;
			const bool doneFlag = PLP_Player::SpawnExplosion(aX, aY, aZ, aRadius, aStrength, aForce, aForestRadius);
			// A new request, or one merged into the last one.
			if (GetPhysics() && aRadius >= 0.5f && aForce >= 100.0f)
				myExplosions += GetPhysics()->GetPendingExplosions().Count() > before ? 1 : 0;
			return doneFlag;
		}
		bool UnitDestroy(u16 aUnit, u16 aKiller, u32 anExperience, f32 aX, f32 aY, f32 aZ, f32 aForce) override
		{
			const PLP_Unit* unit = GetUnitTable().GetUnit(aUnit);
			if (GetPhysics() && unit)
			{
				auto model = std::unique_ptr<QR_MainObject>(QR_MainObject::Create("models/wreck.qrb", 0));
				if (model)
				{
					const QC_Vector3f& place = *unit->GetPosition();
					model->myMatrix.m[3][0] = place.x;
					model->myMatrix.m[3][1] = place.y;
					model->myMatrix.m[3][2] = place.z;
					++QR_MainObject::ourRenderFrame;
					model->Update(model->myMatrix, false);
					PLP_DeathInfo info;
					info.myPhysFile = "maps/harbor/vehicle_wreck.ice";
					info.myVelocity = QC_Vector3f(aX, aY + 3.0f, aZ);
					QR_MainObject* slot = model.get();
					if (PLP_PhysRep* wreck = PLP_PhysRep::CreateDeathEffect(PLP_PhysRep::DEATH_PHYSICS, &slot, info))
					{
						myWrecks.emplace_back(wreck);
						myModels.push_back(std::move(model));
					}
				}
			}
			return PLP_Player::UnitDestroy(aUnit, aKiller, anExperience, aX, aY, aZ, aForce);
		}

		s32 myExplosions = 0;
		std::vector<std::unique_ptr<QR_MainObject>> myModels;
		std::vector<std::unique_ptr<PLP_PhysRep>> myWrecks; // go before their models
	};

	struct Outcome
	{
		std::vector<std::string> myLines;
		u32 myStateHash = 0;
		s32 myExplosions = 0;
		s32 myWrecks = 0;
		u64 mySteps = 0;
	};

	class PLP_PlayerPhysicsMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PLP_HarborMatchTest::SetUp();
			const std::string folder = myFolder.Path() + "/data/maps/harbor/";
			for (const char* name : {"vehicle_wreck.ice", "infantry_ragdoll.ice"})
				std::filesystem::copy_file(std::string(TVN_DEMO_MAP_FOLDER) + "/" + name, folder + name,
					std::filesystem::copy_options::overwrite_existing);
			// The harbor's blasts carry no explosion force, which the physics
			// world would ignore: here they push with 3000 (enough to throw a
			// wreck of 800 kg).
			const std::string agents = folder + "agenttypes.zadiv";
			std::string text;
			{
				std::ifstream in(agents, std::ios::binary);
				text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
			}
			size_t blasts = 0;
			for (size_t at = text.find("myBlastRadius"); at != std::string::npos; at = text.find("myBlastRadius", at + 1))
			{
				at = text.find('\n', at);
				text.insert(at + 1, "myExplosionForce 3000.0\n");
				++blasts;
			}
			ASSERT_GT(blasts, 0u);
			std::ofstream(agents, std::ios::binary) << text;
		}

		// The hosted match of two bots a side for aSeconds, the view in slot 0
		// (with its physics world when asked) and a recording watcher in 15.
		Outcome Play(bool aPhysicsFlag, f32 aSeconds)
		{
			Outcome outcome;
			if (!BuildHarborMatch(false))
			{
				ADD_FAILURE() << myLog.Joined();
				return outcome;
			}
			// Persistent, as the lobby's options are: made on the heap.
			auto options = std::make_unique<TVNO_BotOptions>();
			options->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
			options->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
			std::unique_ptr<PL_CAI_BotContainer> bots(
				PL_CAI_MakeTestBots(myBuilder->GetGame(), &myBuilder->GetMission(), &myBuilder->GetTeams(), options.get()));
			PLP_Player::Setup setup;
			setup.myPlayerTable = &myBuilder->GetMission().GetPlayerTable();
			setup.myPlayingTeams = &myBuilder->GetTeams();
			setup.mySlot = 0;
			setup.myGame = myBuilder->GetGame();
			setup.myNetworkPlayFlag = true;
			setup.myMultiplayerFlag = true;
			setup.myMission = &myBuilder->GetMission();
			setup.myUnitTypes = myBuilder->GetUnitTypes();
			auto view = std::make_unique<PLP_PhysicsView>(setup);
			if (aPhysicsFlag)
			{
				EXPECT_TRUE(view->StartPhysics()) << myLog.Joined();
				EXPECT_NE(view->GetPhysics(), nullptr) << myLog.Joined();
			}
			PLP_Physics* physics = view->GetPhysics();
			PLG_RecordingPlayer watcher(myBuilder->GetMission().GetPlayerTable(), 15, myBuilder->GetTeams(), -1.0f);
			EXPECT_TRUE(myBuilder->GetGame()->AddPlayer(view.get()));
			EXPECT_TRUE(myBuilder->GetGame()->PlayerHaveFinishedLoading(view.get()));
			EXPECT_TRUE(myBuilder->GetGame()->AddPlayer(&watcher));
			EXPECT_TRUE(myBuilder->GetGame()->PlayerHaveFinishedLoading(&watcher));
			s32 code = PLG_Game::GAME_RUNNING;
			for (s32 step = 1; code == PLG_Game::GAME_RUNNING && f32(step) * locPhysicsMatchStep <= aSeconds; ++step)
			{
				QI_Time::ourElapsedTime = locPhysicsMatchStep;
				QI_Time::ourCurrentTime = f32(step) * locPhysicsMatchStep;
				code = myBuilder->GetGame()->Update();
				EXPECT_TRUE(bots->Update());
				if (physics)
					physics->Update();
			}
			outcome.myLines = watcher.myLines;
			outcome.myStateHash = PLCO_PersistentStateDump::Hash(PLCO_PersistentStateDump::Lines());
			outcome.myExplosions = view->myExplosions;
			outcome.myWrecks = s32(view->myWrecks.size());
			outcome.mySteps = physics ? physics->GetTotalStepCount() : 0;
			view->GetUnitTable().DeleteAllUnits();
			bots.reset();
			myBuilder.reset();
			options.reset();
			view.reset();
			TVNO_NavMeshManager::Destroy();
			PLCO_Map::Release();
			return outcome;
		}
	};
}

TEST_F(PLP_PlayerPhysicsMatchTest, TheMatchIsTheSameWithAndWithoutThePhysicsWorld)
{
	const Outcome without = Play(false, 600.0f);
	const Outcome with = Play(true, 600.0f);
	// The physics world had work: shells, wrecks, steps.
	EXPECT_GT(with.myExplosions, 0);
	EXPECT_GT(with.myWrecks, 0);
	EXPECT_GT(with.mySteps, 0u);
	EXPECT_GT(without.myLines.size(), 1000u);
	ASSERT_EQ(with.myLines.size(), without.myLines.size());
	for (size_t i = 0; i < with.myLines.size(); ++i)
		ASSERT_EQ(with.myLines[i], without.myLines[i]) << "event " << i;
	EXPECT_EQ(with.myStateHash, without.myStateHash);
}

namespace
{
	// The lowest and highest height-map samples under a box body of half
	// extents aHalf, and the body's lowest point.
	void GroundUnder(QP_RigidBody& aBody, const QC_Vector3f& aHalf, f32& aLow, f32& aHigh, f32& aBottom)
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		auto ground = [map](f32 aX, f32 aZ) { return PLCO_Map::SampleHeightField(map->GetHeightMap(), map->GetWidth(), map->GetHeight(), aX, aZ); };
		const QC_Matrix44& pose = aBody.GetTransform();
		aBottom = pose.m[3][1] - std::fabs(pose.m[0][1]) * aHalf.x - std::fabs(pose.m[1][1]) * aHalf.y - std::fabs(pose.m[2][1]) * aHalf.z;
		const f32 reach = std::max({aHalf.x, aHalf.y, aHalf.z});
		aLow = aHigh = ground(pose.m[3][0], pose.m[3][2]);
		for (const f32 dx : {-reach, reach})
			for (const f32 dz : {-reach, reach})
			{
				const f32 h = ground(pose.m[3][0] + dx, pose.m[3][2] + dz);
				aLow = std::min(aLow, h);
				aHigh = std::max(aHigh, h);
			}
	}

	class PLP_PlayerDeathPhysicsMatchTest : public PLP_PlayerPhysicsMatchTest
	{
	protected:
		void TearDown() override
		{
			// The view's units, death models and physics go before the
			// renderer they were made on.
			ReleaseViewAndMatch(myView, myBots, myBotOptions);
			QR_Render::ourRenderer = nullptr;
			PLCO_MissionInfo::SetCurrent(nullptr);
			PLP_PlayerPhysicsMatchTest::TearDown();
		}

		QR_RecordingRender myRender;
		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		std::unique_ptr<PLP_Player> myView;
	};
}

// A physics part queued with the view's world is made by the world's frame
// with its physics through the view's maker: a death effect of the part's
// physics file (the harbor's wreck hull here).
TEST_F(PLP_PlayerDeathPhysicsMatchTest, AQueuedPhysicsPartIsMadeWithThePhysicsOfItsFile)
{
	PLG_Game* game = BuildHarborMatch(false);
	ASSERT_NE(game, nullptr) << myLog.Joined();
	PLCO_MissionInfo::SetCurrent(&myBuilder->GetMission());
	QR_Render::ourRenderer = &myRender;
	myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
	ASSERT_TRUE(PLP_PlayerTestAccess::CreateVisualWorld(*myView)) << myLog.Joined();
	ASSERT_TRUE(myView->StartPhysics()) << myLog.Joined();
	ASSERT_TRUE(myView->InitEffects()) << myLog.Joined();
	PL3D_World& world = *myView->GetVisualWorld();
	ASSERT_NE(PL3D_PhysPartQueue::ourQueue, nullptr);
	PL3D_PhysPartDefinition hull;
	hull.myModelFile = "models/wreck.qrb";
	hull.myPhysFile = "maps/harbor/vehicle_wreck.ice";
	hull.myLifeTime = 8.0f;
	// In front of the world's camera, so that it lives its whole time.
	ASSERT_NE(world.GetView(), nullptr);
	const QC_Matrix44& camera = world.GetView()->GetCamera().myWorldMatrix;
	PL3D_RenderInstance record;
	for (s32 k = 0; k < 3; ++k)
		record.myTransform[3][k] = camera.m[3][k] + camera.m[2][k] * 20.0f;
	record.myPart = &hull;
	const s32 before = world.GetDeathObjects().Count();
	PL3D_PhysPartQueue::ourQueue(record);
	world.UpdateDeathObjects();
	ASSERT_EQ(world.GetDeathObjects().Count(), before + 1) << myLog.Joined();
	const auto* rep = static_cast<const PLP_PhysRep*>(world.GetDeathObjects()[before]->myPhysRep);
	ASSERT_NE(rep, nullptr) << myLog.Joined();
	EXPECT_TRUE(rep->IsDeathEffect());
	EXPECT_EQ(rep->GetParts().Count(), 2) << "the hull and its mast";
}

TEST_F(PLP_PlayerDeathPhysicsMatchTest, DestroyedVehiclesBreakIntoPartsAndKilledSoldiersRagdollsSettleOnTheGround)
{
	PLG_Game* game = BuildHarborMatch(false);
	ASSERT_NE(game, nullptr) << myLog.Joined();
	PLCO_MissionInfo::SetCurrent(&myBuilder->GetMission());
	QR_Render::ourRenderer = &myRender;
	myBotOptions = std::make_unique<TVNO_BotOptions>();
	myBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
	myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
	myBots.reset(PL_CAI_MakeTestBots(game, &myBuilder->GetMission(), &myBuilder->GetTeams(), myBotOptions.get()));
	ASSERT_NE(myBots, nullptr) << myLog.Joined();
	myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
	ASSERT_TRUE(PLP_PlayerTestAccess::CreateVisualWorld(*myView)) << myLog.Joined();
	ASSERT_TRUE(myView->StartPhysics()) << myLog.Joined();
	ASSERT_TRUE(myView->InitEffects()) << myLog.Joined();
	ASSERT_TRUE(game->AddPlayer(myView.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
	PL3D_World& world = *myView->GetVisualWorld();
	PLP_Physics& physics = *myView->GetPhysics();
	PLP_PhysPart::ourSoundRequests = 0;

	// Five minutes of the match (or until it ends); then the match stands
	// still while the physics runs on for 40 s, and every death object left
	// is looked at: its parts (or its ragdoll's figure) still, on the
	// ground.
	s32 drivenTanks = 0;
	s32 made = 0;
	const f32 step = 0.25f;
	for (s32 k = 1; k <= 1200; ++k)
	{
		QI_Time::ourElapsedTime = step;
		QI_Time::ourCurrentTime = f32(k) * step;
		if (game->Update() != PLG_Game::GAME_RUNNING)
			break;
		EXPECT_TRUE(myBots->Update());
		myView->GetUnitTable().Update();
		world.UpdateDeathObjects();
		physics.Update();
		// The tanks' models (when the bots field any) stand on their driven
		// main bodies.
		for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS && k % 40 == 0; ++id)
		{
			const PLP_Unit* unit = myView->GetUnitTable().GetUnit(id);
			const PLP_PhysRep* body = unit ? unit->GetPhysRep() : nullptr;
			if (!body || !body->GetMainBody())
				continue;
			EXPECT_EQ(body->GetMainPart()->GetKind(), PLP_PhysPart::KIND_DRIVEN);
			const QC_Matrix44& model = unit->GetVisualRep()->GetModel()->myModel->myMatrix;
			EXPECT_NEAR(model.m[3][0], unit->myPosition.x, 1e-3f) << "unit " << id;
			EXPECT_NEAR(model.m[3][2], unit->myPosition.z, 1e-3f) << "unit " << id;
			++drivenTanks;
		}
		made = std::max(made, world.GetDeathObjects().Count());
	}
	const u32 sounds = PLP_PhysPart::ourSoundRequests;
	QI_Time::ourElapsedTime = 0.05f;
	for (s32 frame = 0; frame < 800; ++frame)
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.05f;
		physics.Update();
	}
	s32 wrecks = 0;
	s32 ragdolls = 0;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	auto ground = [map](f32 aX, f32 aZ) { return PLCO_Map::SampleHeightField(map->GetHeightMap(), map->GetWidth(), map->GetHeight(), aX, aZ); };
	for (const PL3D_DeathObject* object : world.GetDeathObjects())
	{
		auto* rep = static_cast<PLP_PhysRep*>(object->myPhysRep);
		if (!rep)
			continue;
		SCOPED_TRACE(testing::Message() << "death object " << wrecks + ragdolls);
		if (rep->GetParts().Count() != 0)
		{
			++wrecks;
			for (PLP_PhysPart* part : rep->GetParts())
			{
				const TV3D_PhysicsData& data = rep->GetCacheEntry()->myData;
				QC_Vector3f half;
				for (const TV3D_PhysicsData::Body& definition : data.myRigidBodies)
					if (definition.myName == part->GetName())
						half = definition.myElements[0].myHalfExtents;
				f32 low = 0.0f, high = 0.0f, bottom = 0.0f;
				GroundUnder(*part->GetBody(), half, low, high, bottom);
				EXPECT_LT(part->GetBody()->GetLinearVelocity().Length(), 0.1f) << part->GetName();
				EXPECT_GE(bottom, low - 0.1f) << part->GetName() << " sank into the ground";
				// On the ground, or leaning on the hull.
				EXPECT_LE(bottom, high + (part == rep->GetMainPart() ? 0.1f : 4.0f)) << part->GetName() << " floats";
			}
		}
		else if (rep->HasRagdoll())
		{
			// The head end of the figure, a second apart.
			++ragdolls;
			QR_MainObject& model = *object->myModel;
			auto head = [&model]() {
				++QR_MainObject::ourRenderFrame;
				model.Update(model.myMatrix, false);
				QC_Matrix44 bone;
				EXPECT_TRUE(model.GetBoneMatrix(model.GetBoneIndex("b30"), bone));
				return QC_Vector3f(bone.m[3][0], bone.m[3][1], bone.m[3][2]);
			};
			const QC_Vector3f before = head();
			for (s32 frame = 0; frame < 20; ++frame)
			{
				QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.05f;
				physics.Update();
			}
			const QC_Vector3f after = head();
			EXPECT_LT((after - before).Length(), 0.02f) << "still moving";
			EXPECT_GT(after.y, ground(after.x, after.z) - 0.05f);
		}
	}
	std::printf("death objects %d (at most), wrecks %d, ragdolls %d, tank frames %d, contact sounds %u\n", made, wrecks, ragdolls, drivenTanks,
		sounds);
	EXPECT_GT(wrecks, 0) << "no destroyed vehicle left its wreck";
	EXPECT_GT(ragdolls, 0) << "no killed soldier left his ragdoll";
	// The wrecks' hard landings and knocks sounded.
	EXPECT_GT(sounds, 0u);
}
