// The player side's physics never changes the match: the harbor's hosted bot
// match played twice, once with the view's physics world (which takes every
// explosion event of the view) leaving a wreck for every destroyed unit,
// once without it, gives a second watcher the same events and ends in the
// same state.
#include "PLP_HarborMatchTestSupport.h"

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
#include "QR_MainObject.h"
#include "TVNO_BotOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
			std::filesystem::copy_file(std::string(TVN_DEMO_MAP_FOLDER) + "/vehicle_wreck.ice", folder + "vehicle_wreck.ice",
				std::filesystem::copy_options::overwrite_existing);
			// The harbor's blasts carry no explosion force, which the physics
			// world would ignore: here they push with 400.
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
				text.insert(at + 1, "myExplosionForce 400.0\n");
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
