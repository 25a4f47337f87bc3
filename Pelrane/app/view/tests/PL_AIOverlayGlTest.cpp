// The match's developer overlay on GL (headless, llvmpipe) over the harbor:
// the game renderer's primitives (a ground circle, lines, a sphere, a box
// and a world text) drawn by the world renderer, and the AI label table
// printed through the overlay's GUI drawer, with the "dev" switch. With
// TVN_GOLDEN_FOLDER set the frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL_AIOverlayDrawer.h"
#include "PL_AIPlayerContainer.h"
#include "PL_AIPlayerRenderer.h"
#include "PL_GameRenderer.h"
#include "PL_RecordingDebugViews.h"
#include "PLG_IdleBotContainer.h"
#include "PL3D_Primitives.h"
#include "QC_Matrix44.h"
#include "QR_Surface.h"

#include <string>

TEST_F(PL3D_RenderFrameTest, TheAIOverlayDrawsItsPrimitivesAndLabelsOverTheHarbor)
{
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -dev"));
	// The render data's line texture: opaque white.
	myRender->GetPrimitives()->myDefaultSurface =
		QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", (std::string(TVN_DECAL_FIXTURES) + "/line_white.tga").c_str());
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {330.0f, 60.0f, 1150.0f}, 0.6f, 0.6f);
	myRender->UpdateCamera(false);
	QC_Vector3f ground;
	ASSERT_TRUE(GroundAtViewCentre(ground));

	PL_GameRenderer game;
	PL_AIPlayerRenderer overlay(game);
	PL_AIOverlayDrawer drawer;
	overlay.SetDrawer(&drawer);
	// The AI overlay switched on as the debug menu's Delete key does.
	PL_RecordingDebugMenu menu;
	PL_RecordingKeys keys;
	PLP_RecordingPlayerView view;
	menu.myActiveFlag = true;
	keys.myDeleteFlag = true;
	overlay.SetDebugMenu(&menu);
	overlay.SetKeys(&keys);
	overlay.UpdateDebugToggles(&view);
	ASSERT_TRUE(overlay.IsAIOverlayOn());
	ASSERT_TRUE(overlay.AddLabel(1, "Harbor basin"));
	ASSERT_TRUE(overlay.AddLabel(2, "North pier"));
	ASSERT_TRUE(overlay.SetLabel(1, "0.80  12  3  1  0  2  easy  0.55  61% yes", 0xFF00FF00u));
	ASSERT_TRUE(overlay.SetLabel(2, "0.35   4  1  0  1  0  hard  0.20  18% no", 0xFFFF4040u));

	// What the simulation and the computer players draw, through the
	// program's debug renderer.
	TVNO_DebugRenderer* debug = TVNO_DebugRenderer::GetCurrent();
	ASSERT_EQ(debug, &game);
	debug->DrawGroundCircle(ground, 14.0f, 1.0f, 0xFF00FF00u);
	debug->DrawLine(ground + QC_Vector3f(0.0f, 2.0f, 0.0f), ground + QC_Vector3f(30.0f, 12.0f, -10.0f), 1.0f, 0xFFFF0000u, 0xFFFFFF00u, false);
	debug->DrawLine(ground + QC_Vector3f(-25.0f, 2.0f, 5.0f), ground + QC_Vector3f(0.0f, 2.0f, 0.0f), 0.6f, 0xFF00FFFFu);
	debug->DrawSphere(ground.x + 18.0f, ground.y + 6.0f, ground.z + 12.0f, 4.0f, 0xFF3060FFu, 0u);
	QC_Matrix44 place;
	place.m[3][0] = ground.x - 20.0f;
	place.m[3][1] = ground.y + 4.0f;
	place.m[3][2] = ground.z + 10.0f;
	debug->DrawBox(place, QC_Vector3f(4.0f, 4.0f, 4.0f), 0xFFFF00FFu, 0u);
	debug->DrawText(ground + QC_Vector3f(0.0f, 16.0f, 0.0f), "target");

	IdleBotContainer root;
	PL_AIPlayerContainer::ourInstance = &root;
	QC_GrowingArray<PL_AIPlayerRenderer::ComputerPlayer*> bots;
	(void)bots.Init(1, 1);
	overlay.DrawGameDebug(nullptr, nullptr, &bots);
	PL_AIPlayerContainer::ourInstance = nullptr;

	myRender->Render(true, false);
	EXPECT_TRUE(SaveFrameForGolden("ai_overlay")) << myLog.Joined();
}
