// The player view's developer overlays of a match's objects drawn on GL
// (headless, llvmpipe) over the harbor: a hosted harbor match's view in
// developer mode with its client buildings (and, for the units' overlay,
// the match played with bots until the first units are out), the debug
// menu open and hidden with its lines on, the frame seen from a camera
// south of the harbormaster's office and the fish market, or of the first
// unit that shows. With TVN_GOLDEN_FOLDER set
// the frame goes there for check_golden_images.py.
#include "PLP_HarborGlViewTestSupport.h"

#include "PL3D_Environment.h"
#include "PLCO_Map.h"
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_DebugMenu.h"

namespace
{
	class PLP_MatchOverlaysGlTest : public PLP_HarborGlViewTest
	{
	protected:
		// The hosted match's view in developer mode over the harbor's world
		// on GL, with the match's client buildings; the camera 60 south of
		// and 45 above the place between the harbor's two buildings at the
		// end of the list, looking north and down. With
		// aUnitsFlag the view watches 40 s of the match with two bots a side
		// and the camera looks at the first unit that shows instead. Null
		// when any of it cannot be made.
		PLP_Player* MakeView(bool aUnitsFlag = false)
		{
			if (!MakeGlView("tests -dev -noinitialdelay", "line_white_match_overlay.tga", true))
				return nullptr;
			PLP_PlayerTestAccess::CreateBuildings(*myView);
			myView->SetLoadingDone();
			const PLP_BuildingContainer* buildings = myView->GetBuildingContainer();
			if (!buildings || buildings->GetBuildings().Count() == 0)
				return Failed("the client buildings");
			// The harbormaster's office and the fish market stand side by
			// side at the end of the list.
			const PLP_Building* last = buildings->GetBuildings()[buildings->GetBuildings().Count() - 1];
			QC_Vector3f target = *last->GetPosition() - QC_Vector3f(20.0f, 0.0f, 0.0f);
			if (aUnitsFlag && !PlayWithBots(target))
				return Failed("the match with bots");
			PL3D_Render* render = PL3D_Render::GetInstance();
			PL3D_Render::PlaceCamera(render->GetCamera(), {target.x, target.y + 45.0f, target.z - 60.0f}, 0.0f, 0.6f);
			render->UpdateCamera(false);
			return myView.get();
		}

		// The frame with the debug menu's line anItem on, the menu open and
		// hidden (as a preset leaves it), saved as aGoldenName.
		bool DrawOverlay(PLP_Player& aView, s32 anItem, const char* aGoldenName)
		{
			PLP_DebugMenu& menu = aView.GetDebugMenu();
			menu.SetValue(anItem, 1);
			menu.SetActive(true);
			menu.SetShown(false);
			aView.Render();
			PL3D_Render::GetInstance()->Render(true, false);
			return PL3D_RenderFrameTest::SaveFrameForGolden(aGoldenName);
		}
	};
}

// "More Info": each client building's model name where it stands on the
// screen.
TEST_F(PLP_MatchOverlaysGlTest, TheMoreInfoViewNamesEachBuildingsModel)
{
	PLP_Player* view = MakeView();
	ASSERT_NE(view, nullptr) << myLog.Joined();
	EXPECT_TRUE(DrawOverlay(*view, 22, "harbor_building_names")) << myLog.Joined();
}

// "Buildings": each client building's collision box where it stands, the
// harbormaster's office and the fish market on the ground beside the road.
TEST_F(PLP_MatchOverlaysGlTest, TheBuildingsOverlayDrawsEachBuildingsCollisionBox)
{
	PLP_Player* view = MakeView();
	ASSERT_NE(view, nullptr) << myLog.Joined();
	EXPECT_TRUE(DrawOverlay(*view, 21, "harbor_building_boxes")) << myLog.Joined();
}

// The units' overlay with "Unit Visual Rep" and "Unit Crouching" on: each
// squad leader's red mark above it, every unit's collision sphere (or box)
// with its mover's state, and the white circle of its radius raised above
// it.
TEST_F(PLP_MatchOverlaysGlTest, TheUnitsOverlayMarksEachUnitsCollisionAndMoverState)
{
	PLP_Player* view = MakeView(true);
	ASSERT_NE(view, nullptr) << myLog.Joined();
	view->GetDebugMenu().SetValue(20, 1);
	EXPECT_TRUE(DrawOverlay(*view, 18, "harbor_unit_overlay")) << myLog.Joined();
}
