// The player view's developer overlays drawn on GL (headless, llvmpipe) over
// the harbor: with "dev" and the debug menu active, the view's frame prints
// the place under the cursor, the effects and the sound channels in the
// right half of the screen. With TVN_GOLDEN_FOLDER set the frame goes there
// for check_golden_images.py. Its lines, without a frame, are checked
// against the view's state too.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_Primitives.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLP_DebugMenu.h"
#include "PLP_MapDrawerContainer.h"
#include "PLP_Cursor.h"
#include "PLP_Player.h"
#include "QR_Surface.h"
#include "PLP_SilentSoundEngine.h"
#include "QS2_Engine.h"
#include "TVNO_NavMeshManager.h"
#include "PLCO_TeamPair.h"

#include <memory>
#include <string>

namespace
{
	class PLP_DebugOverlaysGlTest : public PL3D_RenderFrameTest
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

		// The frame with the debug menu's line anItem on, the menu active and
		// hidden (as a preset leaves it), saved as aGoldenName.
		bool DrawOverlay(PLP_Player& aView, s32 anItem, const char* aGoldenName)
		{
			aView.GetDebugMenu().SetValue(anItem, 1);
			aView.GetDebugMenu().SetActive(true);
			aView.GetDebugMenu().SetShown(false);
			aView.Render();
			myRender->Render(true, false);
			return SaveFrameForGolden(aGoldenName);
		}
		// The debug lines' texture: opaque white (a 2 x 2 true-colour image).
		void UseWhiteLines()
		{
			std::string white = { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8 };
			white += std::string(16, char(0xFF));
			TestTempFolder::Write("line_white_overlay.tga", white);
			myRender->GetPrimitives()->myDefaultSurface = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", "line_white_overlay.tga");
		}

		PLCO_PlayerInfoTable myTable;
		PLCO_TeamPair myTeams;
		std::unique_ptr<PLP_Player> myView;
	};
}

// The view has no camera yet, so the cursor's place is "outside world";
// no effects are alive; the sound engine was not started.
TEST_F(PLP_DebugOverlaysGlTest, TheStatsOverlayPrintsItsThreeLinesOverTheHarbor)
{
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {330.0f, 60.0f, 1150.0f}, 0.6f, 0.6f);
	myRender->UpdateCamera(false);
	ASSERT_EQ(QS2_Engine::ourEngine, nullptr);

	PLP_Player& view = MakeView();
	// The program's cursor in the middle of the screen.
	PLP_Cursor cursor(nullptr, nullptr, false);
	ASSERT_EQ(view.GetCursor(), &cursor);
	cursor.SetPosition(0.5f, 0.5f);
	const PLP_Player::StatsLines lines = view.GetStatsLines();
	EXPECT_EQ(lines.myPlace, "outside world");
	EXPECT_EQ(lines.myEffects, "Effects: 0");
	EXPECT_EQ(lines.mySound, "Sound disabled.");

	EXPECT_TRUE(DrawOverlay(view, 15, "harbor_stats_overlay")) << myLog.Joined();
}

// The map view's blocked-cell borders (mode 8, the debug menu's "Forest"),
// chosen through the debug menu's radio line and drawn by the map drawer
// container as the game renderer draws it each frame: red ground lines
// around the harbor's blocked cells seen from a strategy camera.
TEST_F(PLP_DebugOverlaysGlTest, TheBlockedCellBordersFollowTheHarborsGround)
{
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -dev"));
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	ASSERT_NE(TVNO_NavMeshManager::Create("maps/harbor/"), nullptr) << myLog.Joined();
	UseWhiteLines();
	// The camera looks at the first border between a blocked and a free
	// cell of the harbor's path grid.
	const u8* grid = TVNO_NavMeshManager::GetInstance()->GetGroundGrid();
	ASSERT_NE(grid, nullptr);
	s32 border = -1;
	for (s32 cell = 1; cell < 512 * 512 && border < 0; ++cell)
		border = (grid[cell] >= 128) != (grid[cell - 1] >= 128) ? cell : -1;
	ASSERT_GE(border, 0);
	const QC_Vector3f target(3.0f * f32(border % 512), 0.0f, 3.0f * f32(border / 512));

	PLP_Player& view = MakeView();
	PLP_DebugMenu& menu = view.GetDebugMenu();
	ASSERT_TRUE(menu.Build(nullptr, nullptr));
	(void)menu.ToggleItem(40);
	ASSERT_EQ(menu.GetMapViewMode(), PLP_MapDrawerContainer::MODE_BLOCKED_CELLS);
	PLP_MapDrawerContainer drawers;
	drawers.SelectMode(menu.GetMapViewMode());
	ASSERT_EQ(drawers.GetMode(), PLP_MapDrawerContainer::MODE_BLOCKED_CELLS);

	PL3D_Render::PlaceCamera(myRender->GetCamera(), {target.x, 70.0f, target.z - 60.0f}, 0.0f, 0.8f);
	myRender->UpdateCamera(false);
	drawers.Draw(*myRender);
	myRender->Render(true, false);
	EXPECT_TRUE(SaveFrameForGolden("harbor_blocked_cells")) << myLog.Joined();
	TVNO_NavMeshManager::Destroy();
}


// With a sound engine that plays one two-channel sound (nearby, in a budget
// group of two) and loads another: "Stats" counts the playing channels, and
// the "3D/2D Sound Usage" overlay shows the figures and the group.
TEST_F(PLP_DebugOverlaysGlTest, TheSoundOverlaysShowThePlayingChannelsAndTheBudgetGroup)
{
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {330.0f, 60.0f, 1150.0f}, 0.6f, 0.6f);
	myRender->UpdateCamera(false);

	PLP_SilentSoundEngine engine;
	static const u8 bytes[8] = {};
	const QS2_ChannelSpec twoChannels[] = { { "overlay/gun_l.wav", bytes, 8 }, { "overlay/gun_r.wav", bytes, 8 } };
	const QS2_ChannelSpec oneChannel[] = { { "overlay/engine.wav", bytes, 8 } };
	QS2_Sound* playing = engine.CreateSound({ 0, twoChannels, 2, 1 }, QS2_Engine::CREATE_3D);
	QS2_Sound* idle = engine.CreateSound({ 0, oneChannel, 1, 1 }, QS2_Engine::CREATE_3D);
	ASSERT_TRUE(playing && idle);
	playing->myPlayingCount = 1;
	QS2_SoundInstance near;
	near.mySound = playing;
	near.myX = 13.0f;
	QS2_BudgetGroup* group = new QS2_BudgetGroup;
	group->myLimit = 2;
	ASSERT_TRUE(group->myActive.Init(2, 2) && group->myWaiting.Init(2, 2));
	ASSERT_TRUE(group->myActive.Add({ &near, 1 }));
	ASSERT_TRUE(engine.myBudgetGroups.Add(group));
	QS2_Engine::ourEngine = &engine;

	PLP_Player& view = MakeView();
	EXPECT_EQ(view.GetStatsLines().mySound, "Sound channels: 2");
	EXPECT_TRUE(DrawOverlay(view, 28, "harbor_sound_overlays")) << myLog.Joined();

	QS2_Engine::ourEngine = nullptr;
	QS2_ReleaseSound(playing);
	QS2_ReleaseSound(idle);
}
