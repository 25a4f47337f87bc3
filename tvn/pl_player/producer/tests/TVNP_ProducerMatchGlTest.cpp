// The producer's control room over a hosted harbor match with bots, drawn on
// GL (headless, llvmpipe) at 1024 x 768 by the loaded view itself: the view
// of slot 0 over the demo's in-game GUIs with the producer's two GUIs (the
// program started with "-producer" and the broadcast on a second screen),
// spectating every unit. Each frame is the producer's screen, then the
// broadcast picture as the second screen's pass draws it. Two pictures: the
// camera array once every picture in it is rendered (two stored camera
// positions, the strategic map, the command points, the broadcast picture),
// and the broadcast picture with the miniature strategic map, the
// domination bar, the statistics table and a stroke and an arrow drawn by
// the window's pointer events. With TVN_GOLDEN_FOLDER set the frames go
// there for check_golden_images.py (pl_player.ProducerMatchesItsGoldenImages).
#include "PLP_HarborGlViewTestSupport.h"

#include "PLP_MegaMapFrameReadBack.h"
#include "PLP_TangibleTestSupport.h"

#include "PL3D_Render.h"
#include "PLCO_DataDirectory.h"
#include "PLG_Game.h"
#include "PLP_CameraManager.h"
#include "PLP_TvnCamera.h"
#include "PLP_UIHandler.h"
#include "QC_Hash.h"
#include "QG_Manager.h"
#include "TVNP_ProducerCameraManager.h"
#include "TVNP_ProducerCameraWidget.h"
#include "TVNP_ProducerGuiHandler.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
	constexpr s32 locWidth = 1024;
	constexpr s32 locHeight = 768;
	constexpr f32 locStep = 0.25f;

	class TVNP_ProducerMatchGlTest : public PLP_HarborGlViewTest
	{
	protected:
		void TearDown() override
		{
			PL3D_Render::ourProducerBeforeRenderHook = nullptr;
			PL3D_Render::ourProducerOverlaysHook = nullptr;
			PLP_HarborGlViewTest::TearDown();
			TVNP_ProducerGuiHandler::EditSettings() = TVNP_ProducerSettings();
		}

		// The hosted match, the renderer owner on GL, the demo's in-game GUIs
		// and the view of slot 0 loaded over them as the game loads it, its
		// screens set up for a producer; the program's passes reach the
		// producer screen through the renderer's hooks, as the program's
		// set-up installs them.
		void LoadProducerView()
		{
			ASSERT_NO_FATAL_FAILURE(LoadMatchGuis(locWidth, locHeight, "tests -noinitialdelay -producer", u"Producer"));
			myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
			myView->SetGuiManager(myGuiManager.get());
			const Ice* playerData =
				Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myPlayer", Ice::FAIL_SILENT);
			ASSERT_TRUE(myView->Init(playerData, nullptr, false, true)) << myLog.Joined();
			myView->SetLoadingDone();
			// A producer's screens: the renderer has its second screen. The
			// frames here draw the broadcast themselves (BroadcastPass), so the
			// renderer stays on its one headless screen.
			PL3D_Render* render = PL3D_Render::GetInstance();
			render->ExtraViewPort = true;
			const bool noMonitorFlag = PL3D_Render::ourNoMonitorFlag;
			PL3D_Render::ourNoMonitorFlag = false;
			const bool screensFlag = myView->SetUpGuis();
			PL3D_Render::ourNoMonitorFlag = noMonitorFlag;
			ASSERT_TRUE(screensFlag) << myLog.Joined();
			myProducer = TVNP_ProducerGuiHandler::GetInstance();
			ASSERT_NE(myProducer, nullptr);
			PL3D_Render::ourProducerBeforeRenderHook = [] {
				if (TVNP_ProducerGuiHandler* producer = TVNP_ProducerGuiHandler::GetInstance())
					producer->UpdateBeforeRender();
			};
			PL3D_Render::ourProducerOverlaysHook = [](bool aBroadcastFlag) {
				TVNP_ProducerGuiHandler* producer = TVNP_ProducerGuiHandler::GetInstance();
				if (producer && aBroadcastFlag)
					producer->DrawDivizizarOverlays();
				else if (producer)
				{
					producer->DrawCameras();
					producer->DrawLocalOverlays();
				}
			};
			PLG_Game* game = myBuilder->GetGame();
			ASSERT_TRUE(game->AddPlayer(myView.get()));
			ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
			ASSERT_NE(AddEvenTeamBots(2), nullptr) << myLog.Joined();
			// The producer watches every unit.
			myProducer->SpectateTeam(0);
			PLP_UIHandler* handler = myView->GetUIHandler();
			ASSERT_NE(handler, nullptr);
			handler->SetTeamJoined();
			handler->SetRoleChosen();
		}

		// The main camera looking along aHeading, down at aPitch, at the
		// ground point (x, z) from aDistance.
		void LookAt(f32 anX, f32 aZ, f32 aHeading, f32 aPitch, f32 aDistance)
		{
			PLP_TvnCamera& camera = *myView->GetCameraManager()->GetCurrentCamera();
			camera.SetPitchAndHeading(aPitch, aHeading);
			const f32 back = aDistance * std::cos(aPitch);
			const f32 x = anX - std::sin(aHeading) * back;
			const f32 z = aZ - std::cos(aHeading) * back;
			camera.SetPosition(QC_Vector3f(x, camera.GetGround(anX, aZ) + aDistance * std::sin(aPitch), z), false, false, true);
			myView->UpdateCameras();
		}
		// One frame of the program: the match's step and its bots, the
		// producer draws with the pointer, the view runs; then the
		// producer's screen is drawn (saved as aScreenName), and the
		// broadcast picture as the second screen's pass draws it (saved as
		// aBroadcastName).
		void Frame(const char* aScreenName = nullptr, const char* aBroadcastName = nullptr)
		{
			PLG_Game* game = myBuilder->GetGame();
			QI_Time::ourElapsedTime = locStep;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + locStep;
			QI_Time::ourLastUpdateStamp = u32(QI_Time::ourCurrentTime * 1000.0f);
			ASSERT_EQ(game->Update(), PLG_Game::GAME_RUNNING) << myLog.Joined();
			ASSERT_TRUE(myHarborBots->Update());
			myProducer->UpdateDrawing(&myPointer);
			ASSERT_EQ(myView->Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
			myView->Render();
			PL3D_Render::GetInstance()->Render(true, false);
			(void)PLP_ReadBackMegaMapFrame(locWidth, locHeight, aScreenName);
			myBroadcast = BroadcastPass(aBroadcastName);
			myPointer.Settle();
		}
		// The second screen's pass: the world from the main camera, then the
		// producer's broadcast overlays (which hand the finished picture to
		// the broadcast camera's picture); the pixels, saved as aName for the
		// golden check.
		std::vector<u32> BroadcastPass(const char* aName)
		{
			QR_Render* device = QR_Render::ourRenderer;
			EXPECT_TRUE(device->BeginDraw(true));
			PL3D_Render::GetInstance()->RenderWorld();
			if (PL3D_Render::ourProducerOverlaysHook)
				PL3D_Render::ourProducerOverlaysHook(true);
			std::vector<u32> pixels = PLP_ReadBackMegaMapFrame(locWidth, locHeight, aName);
			device->EndDraw(true);
			return pixels;
		}
		// A drag with button aButton through the points (x, y pairs):
		// pressed at the first, held through the others, released at the
		// last; a frame each.
		void Drag(u32 aButton, const std::vector<f32>& somePoints)
		{
			const size_t count = somePoints.size() / 2;
			for (size_t i = 0; i < count; ++i)
			{
				myPointer.myX = somePoints[2 * i];
				myPointer.myY = somePoints[2 * i + 1];
				if (i == 0)
					myPointer.Press(aButton);
				ASSERT_NO_FATAL_FAILURE(Frame());
			}
			myPointer.Release(aButton);
			ASSERT_NO_FATAL_FAILURE(Frame());
		}

		PLP_TestPointer myPointer;
		TVNP_ProducerGuiHandler* myProducer = nullptr;
		std::vector<u32> myBroadcast;
	};
}

TEST_F(TVNP_ProducerMatchGlTest, TheCameraArrayAndTheBroadcastPictureShowTheMatch)
{
	ASSERT_NO_FATAL_FAILURE(LoadProducerView());
	// 40 s of the match: the bots' units are out.
	ASSERT_NO_FATAL_FAILURE(Play(160));
	QC_Vector3f unit;
	ASSERT_TRUE(FindShownUnit(unit)) << "a unit shows after 40 s";
	// Two stored camera positions over the harbor, the main camera on the
	// first unit that shows.
	PLP_CameraManager* cameras = myView->GetCameraManager();
	LookAt(500.0f, 500.0f, 0.8f, 0.7f, 160.0f);
	cameras->StorePosition(0);
	LookAt(1000.0f, 900.0f, 3.6f, 0.9f, 140.0f);
	cameras->StorePosition(1);
	LookAt(unit.x, unit.z, 0.4f, 0.6f, 90.0f);

	// The play layout shows the producer's screen in place of the HUD; its
	// first activation makes the camera array over the whole screen.
	for (s32 k = 0; k < 4; ++k)
		ASSERT_NO_FATAL_FAILURE(Frame());
	ASSERT_TRUE(myProducer->IsGuiActive()) << myLog.Joined();
	TVNP_ProducerCameraManager* array = myProducer->GetCameraManager();
	ASSERT_NE(array, nullptr);
	EXPECT_FALSE(myGuiManager->FindActiveGui(s32(QC_HashString("Combat"))));

	// Every picture rendered once (a frame renders one of them).
	auto allRendered = [array] {
		for (const TVNP_ProducerCameraWidget* widget : array->GetWidgets())
			if (!widget->HasFrameCache())
				return false;
		return true;
	};
	for (s32 k = 0; k < 40 && !allRendered(); ++k)
		ASSERT_NO_FATAL_FAILURE(Frame());
	ASSERT_TRUE(allRendered());
	// The stored positions, the strategic map, the two command points and
	// the broadcast picture.
	EXPECT_EQ(array->GetWidgetCount(), 6);
	ASSERT_NO_FATAL_FAILURE(Frame("producer_camera_array"));

	// The broadcast picture: the statistics on it, drawing shown on it.
	myProducer->myDivizizarStatsFlag = true;
	myProducer->ToggleDrawing();
	myProducer->ToggleDrawing();
	ASSERT_TRUE(myProducer->myDrawLocalFlag && myProducer->myDivizizarCanvasFlag);
	ASSERT_NO_FATAL_FAILURE(Frame());
	ASSERT_NE(myProducer->GetStatsOverlay(), nullptr);
	// A stroke along the left edge of the table, an arrow beside its right
	// edge, drawn in the team colours the pencil takes.
	myProducer->myPencilColour = TVNP_ProducerGuiHandler::BLUE_TEAM_COLOUR;
	ASSERT_NO_FATAL_FAILURE(Drag(0, { 0.05f, 0.35f, 0.08f, 0.40f, 0.11f, 0.47f, 0.13f, 0.55f, 0.12f, 0.62f, 0.09f, 0.68f }));
	myProducer->myPencilColour = TVNP_ProducerGuiHandler::RED_TEAM_COLOUR;
	ASSERT_NO_FATAL_FAILURE(Drag(1, { 0.95f, 0.65f, 0.92f, 0.55f, 0.89f, 0.42f }));
	ASSERT_NE(myProducer->GetCanvas(), nullptr);
	ASSERT_NO_FATAL_FAILURE(Frame(nullptr, "producer_broadcast"));
	// The stroke's blue and the arrow's red where the pointer drew them.
	auto at = [this](f32 anX, f32 aY) {
		return myBroadcast[size_t(aY * f32(locHeight - 1) + 0.5f) * size_t(locWidth) + size_t(anX * f32(locWidth - 1) + 0.5f)] &
			0xFFFFFFu;
	};
	EXPECT_EQ(at(0.11f, 0.47f), TVNP_ProducerGuiHandler::BLUE_TEAM_COLOUR & 0xFFFFFFu);
	EXPECT_EQ(at(0.92f, 0.535f), TVNP_ProducerGuiHandler::RED_TEAM_COLOUR & 0xFFFFFFu);
}
