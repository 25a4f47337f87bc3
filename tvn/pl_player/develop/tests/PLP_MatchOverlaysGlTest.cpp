// The player view's developer overlays of a match's objects drawn on GL
// (headless, llvmpipe) over the harbor: a hosted harbor match's view in
// developer mode with its client buildings (and, for the units' overlay,
// the match played with bots until the first units are out), the debug
// menu open and hidden with its lines on, the frame seen from a camera
// south of the harbormaster's office and the fish market, or of the first
// unit that shows. With TVN_GOLDEN_FOLDER set
// the frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PLP_HarborMatchTestSupport.h"
#include "PLP_PlayerTestAccess.h"

#include "PL3D_Environment.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_DebugMenu.h"
#include "PLP_Player.h"
#include "PL3D_Rep.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_VisualRep.h"
#include "PL3D_Primitives.h"
#include "QG_GuiDrawer.h"
#include "QR_Surface.h"
#include "QI_Time.h"

#include <memory>
#include <string>

namespace
{
	class PLP_MatchOverlaysGlTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			QG_GuiDrawer::Destroy();
			// The client units' models go before the world, the players
			// after the match.
			if (myView)
				myView->GetUnitTable().DeleteAllUnits();
			myHarborBots.reset();
			myBuilder.reset();
			myView.reset();
			DestroyGlEngine();
			PLCO_MissionInfo::SetCurrent(nullptr);
			PLP_HarborMatchTest::TearDown();
		}

		// The hosted match's view in developer mode over the harbor's world
		// on GL, with the match's client buildings; the camera 60 south of
		// and 45 above the place between the harbor's two buildings at the
		// end of the list, looking north and down. With
		// aUnitsFlag the view watches 40 s of the match with two bots a side
		// and the camera looks at the first unit that shows instead. Null
		// when any of it cannot be made.
		PLP_Player* MakeView(bool aUnitsFlag = false)
		{
			if (!BuildHarborMatch(false))
				return Failed("the match");
			PLCO_MissionInfo& mission = myBuilder->GetMission();
			PLCO_MissionInfo::SetCurrent(&mission);
			if (const char* failed = CreateGlWorld(myOptions, myHome, mission, "tests -dev -noinitialdelay", true))
				return Failed(failed);
			PL3D_Render* render = PL3D_Render::GetInstance();
			PLP_Player::Setup setup = HostedViewSetup(0);
			setup.myDeveloperFlag = true;
			myView = std::make_unique<PLP_Player>(setup);
			PLP_PlayerTestAccess::SetRenderWorld(*myView, render->GetWorld());
			PLP_PlayerTestAccess::CreateBuildings(*myView);
			// The debug lines' texture: opaque white (a 2 x 2 true-colour
			// image).
			std::string white = { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8 };
			white += std::string(16, char(0xFF));
			TestTempFolder::Write("line_white_match_overlay.tga", white);
			render->GetPrimitives()->myDefaultSurface = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", "line_white_match_overlay.tga");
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
			PL3D_Render::PlaceCamera(render->GetCamera(), {target.x, target.y + 45.0f, target.z - 60.0f}, 0.0f, 0.6f);
			render->UpdateCamera(false);
			return myView.get();
		}

		PLP_Player* Failed(const char* aWhat)
		{
			ADD_FAILURE() << "could not make " << aWhat;
			return nullptr;
		}

		// 40 s of the match with two bots a side, a quarter of a second a
		// step, the view in it; aFirstShown: where the first unit whose
		// model shows stands (false without one).
		bool PlayWithBots(QC_Vector3f& aFirstShown)
		{
			PLG_Game* game = myBuilder->GetGame();
			if (!AddEvenTeamBots(2) || !game->AddPlayer(myView.get()) || !game->PlayerHaveFinishedLoading(myView.get()))
				return false;
			const f32 step = 0.25f;
			for (s32 k = 1; k <= 160; ++k)
			{
				QI_Time::ourElapsedTime = step;
				QI_Time::ourCurrentTime = f32(k) * step;
				if (game->Update() != PLG_Game::GAME_RUNNING || !myHarborBots->Update())
					return false;
			}
			QI_Time::ourElapsedTime = step;
			myView->GetUnitTable().Update();
			for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
			{
				const PLP_Unit* unit = myView->GetUnitTable().GetUnit(id);
				const PL3D_Rep* model = unit && unit->GetVisualRep() ? unit->GetVisualRep()->GetModel() : nullptr;
				if (model && model->IsVisibleFlag())
				{
					aFirstShown = unit->myPosition;
					return true;
				}
			}
			return false;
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

		TestTempFolder myHome;
		PLCO_GameOptions myOptions;
		std::unique_ptr<PLP_Player> myView;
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
