// A frame of a seeded bot match of the harbor on GL (headless, llvmpipe): the
// renderer owner's world with the harbor's environment, a spectating view
// whose client units make their models in that world, the match played to a
// fixed step and the units seen from a strategy camera. With
// TVN_GOLDEN_FOLDER set the frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PLP_HarborMatchTestSupport.h"
#include "PLP_Player.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_VisualRep.h"

#include "PL3D_Environment.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_HarborBotTest.h"
#include "QI_Time.h"
#include "TVNO_BotOptions.h"

#include <memory>

namespace
{
	class PLP_HarborUnitsGlTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			// The client units' models go before the world.
			ReleaseViewAndMatch(myView, myBots, myBotOptions);
			DestroyGlEngine();
			PLCO_MissionInfo::SetCurrent(nullptr);
			PLP_HarborMatchTest::TearDown();
		}

		TestTempFolder myHome;
		PLCO_GameOptions myOptions;
		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		std::unique_ptr<PL_CAI_BotContainer> myBots;
		std::unique_ptr<PLP_Player> myView;
	};
}

TEST_F(PLP_HarborUnitsGlTest, AFrameOfTheMatchShowsItsUnitsOnTheHarborsGround)
{
	PLG_Game* game = BuildHarborMatch(false);
	ASSERT_NE(game, nullptr) << myLog.Joined();
	PLCO_MissionInfo& mission = myBuilder->GetMission();
	PLCO_MissionInfo::SetCurrent(&mission);
	myBotOptions = std::make_unique<TVNO_BotOptions>();
	myBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
	myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
	myBots.reset(PL_CAI_MakeTestBots(game, &mission, &myBuilder->GetTeams(), myBotOptions.get()));
	ASSERT_NE(myBots, nullptr) << myLog.Joined();

	// The world and its environment, as the view's loading makes them.
	const char* failed = CreateGlWorld(myOptions, myHome, mission, "tests -noinitialdelay", false);
	ASSERT_EQ(failed, nullptr) << failed << "\n" << myLog.Joined();
	PL3D_Render* render = PL3D_Render::GetInstance();

	// The view spectating in slot 0.
	PLP_Player::Setup setup;
	setup.myPlayerTable = &mission.GetPlayerTable();
	setup.myPlayingTeams = &myBuilder->GetTeams();
	setup.mySlot = 0;
	setup.myGame = game;
	setup.myNetworkPlayFlag = true;
	setup.myMultiplayerFlag = true;
	setup.myMission = &mission;
	setup.myUnitTypes = myBuilder->GetUnitTypes();
	myView = std::make_unique<PLP_Player>(setup);
	EXPECT_TRUE(myView->PrecacheObjects()) << myLog.Joined();
	ASSERT_TRUE(game->AddPlayer(myView.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));

	// 40 s of the match at a quarter of a second a step: the first units
	// have been dropped and set off.
	const f32 step = 0.25f;
	for (s32 k = 1; k <= 160; ++k)
	{
		QI_Time::ourElapsedTime = step;
		QI_Time::ourCurrentTime = f32(k) * step;
		ASSERT_EQ(game->Update(), PLG_Game::GAME_RUNNING);
		EXPECT_TRUE(myBots->Update());
	}
	QI_Time::ourElapsedTime = step;
	myView->GetUnitTable().Update();

	// The models of the client units, and where the first team's stand.
	const PLP_UnitContainer& table = myView->GetUnitTable();
	s32 models = 0;
	s32 shown = 0;
	f32 centre[3] = {0.0f, 0.0f, 0.0f};
	for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
	{
		const PLP_Unit* unit = table.GetUnit(id);
		const PL3D_Rep* model = unit && unit->GetVisualRep() ? unit->GetVisualRep()->GetModel() : nullptr;
		if (!model)
			continue;
		++models;
		if (!model->IsVisibleFlag())
			continue;
		if (shown++ == 0)
		{
			centre[0] = unit->myPosition.x;
			centre[1] = unit->myPosition.y;
			centre[2] = unit->myPosition.z;
		}
	}
	ASSERT_GT(models, 0) << myLog.Joined();
	EXPECT_GT(shown, 0);

	// The strategy camera 90 south of and 60 above the first unit shown,
	// looking north and down.
	PL3D_Render::PlaceCamera(render->GetCamera(), {centre[0], centre[1] + 60.0f, centre[2] - 90.0f}, 0.0f, 0.55f);
	render->UpdateCamera(false);
	render->Render(true, false);
	EXPECT_TRUE(PL3D_RenderFrameTest::SaveFrameForGolden("harbor_match_units")) << myLog.Joined();
}
