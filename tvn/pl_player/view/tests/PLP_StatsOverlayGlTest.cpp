// The player view's "Stats" overlay drawn on GL (headless, llvmpipe) over
// the harbor: with "dev" and the debug menu active, the view's frame prints
// the place under the cursor, the effects and the sound channels in the
// right half of the screen. With TVN_GOLDEN_FOLDER set the frame goes there
// for check_golden_images.py. Its lines, without a frame, are checked
// against the view's state too.
#include "PL3D_RenderFrameFixture.h"

#include "PLCO_PlayerInfoTable.h"
#include "PLP_Player.h"
#include "QS2_Engine.h"
#include "PLCO_TeamPair.h"

#include <memory>

namespace
{
	class PLP_StatsOverlayGlTest : public PL3D_RenderFrameTest
	{
	protected:
		void TearDown() override
		{
			myView.reset();
			PL3D_RenderFrameTest::TearDown();
		}
		PLP_Player& MakeView()
		{
			PLP_Player::Setup setup;
			setup.myPlayerTable = &myTable;
			myTeams.myFirstTeam = 1;
			myTeams.mySecondTeam = 2;
			setup.myPlayingTeams = &myTeams;
			setup.mySlot = 0;
			setup.myMission = ourMission;
			setup.myDeveloperFlag = true;
			myView = std::make_unique<PLP_Player>(setup);
			myView->SetLoadingDone();
			return *myView;
		}

		PLCO_PlayerInfoTable myTable;
		PLCO_TeamPair myTeams;
		std::unique_ptr<PLP_Player> myView;
	};
}

// The view has no camera yet, so the cursor's place is "outside world";
// no effects are alive; the sound engine was not started.
TEST_F(PLP_StatsOverlayGlTest, TheStatsOverlayPrintsItsThreeLinesOverTheHarbor)
{
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {330.0f, 60.0f, 1150.0f}, 0.6f, 0.6f);
	myRender->UpdateCamera(false);
	ASSERT_EQ(QS2_Engine::ourEngine, nullptr);

	PLP_Player& view = MakeView();
	view.GetCursor().SetPosition(0.5f, 0.5f);
	const PLP_Player::StatsLines lines = view.GetStatsLines();
	EXPECT_EQ(lines.myPlace, "outside world");
	EXPECT_EQ(lines.myEffects, "Effects: 0");
	EXPECT_EQ(lines.mySound, "Sound disabled.");

	// "Stats" on, the menu active and hidden (as a preset leaves it).
	view.GetDebugMenu().SetValue(15, 1);
	view.GetDebugMenu().SetActive(true);
	view.GetDebugMenu().SetShown(false);
	view.Render();
	myRender->Render(true, false);
	EXPECT_TRUE(SaveFrameForGolden("harbor_stats_overlay")) << myLog.Joined();
}
