// The selection's markers drawn on GL (headless, llvmpipe) over the harbor:
// a hosted harbor match's view played 40 s with two bots a side, a squad of
// four of the harbor's riflemen beside the first unit that shows selected, a move ordered
// to a point ahead of it, and the paused frame (the clock stands still) seen
// from south of the squad: the green outline around the squad's members,
// the demo's move marker on the target and the order buoy standing on it.
// With TVN_GOLDEN_FOLDER set the frame goes there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PLP_HarborMatchTestSupport.h"
#include "PLP_PlayerTestAccess.h"

#include "Ice.h"
#include "PL3D_Primitives.h"
#include "PL3D_Rep.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_UnitType.h"
#include "PLP_EffectContext.h"
#include "PLP_EffectWorld3D.h"
#include "PLP_MapDrawer.h"
#include "PLP_Player.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SelectionMarkers.h"
#include "PLP_SquadContainer.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_VisualRep.h"
#include "QC_Matrix33.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "QR_Surface.h"

#include <memory>
#include <string>

namespace
{
	class PLP_SelectionMarkersPictureTest : public PLP_HarborMatchTest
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

		// The hosted view in slot 0 over the harbor's world on GL, 40 s of
		// the match played with two bots a side at a quarter of a second a
		// step. False when any of it cannot be made.
		bool PlayView()
		{
			if (!BuildHarborMatch(false))
				return false;
			PLCO_MissionInfo& mission = myBuilder->GetMission();
			PLCO_MissionInfo::SetCurrent(&mission);
			if (const char* failed = CreateGlWorld(myOptions, myHome, mission, "tests -noinitialdelay", true))
			{
				ADD_FAILURE() << failed;
				return false;
			}
			PL3D_Render* render = PL3D_Render::GetInstance();
			myView = std::make_unique<PLP_Player>(HostedViewSetup(0));
			PLP_PlayerTestAccess::SetRenderWorld(*myView, render->GetWorld());
			// The lines' texture: opaque white (a 2 x 2 true-colour image),
			// so that the outline shows its own colour.
			std::string white = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8};
			white += std::string(16, char(0xFF));
			TestTempFolder::Write("line_white_selection.tga", white);
			render->GetPrimitives()->myDefaultSurface = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", "line_white_selection.tga");
			myView->SetLoadingDone();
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
			return true;
		}

		// Where the first unit whose model shows stands (on the harbor's
		// land); false without one.
		bool FirstShown(QC_Vector3f& aPositionOut) const
		{
			const PLP_UnitContainer& table = myView->GetUnitTable();
			for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
			{
				const PLP_Unit* unit = table.GetUnit(id);
				const PL3D_Rep* model = unit && unit->GetVisualRep() ? unit->GetVisualRep()->GetModel() : nullptr;
				if (model && model->IsVisibleFlag())
				{
					aPositionOut = unit->myPosition;
					return true;
				}
			}
			return false;
		}

		// A squad of the local player's pierRifles, one at each offset from
		// aPlace on the ground, in the view's table from slot 500 on.
		const PLP_PredefinedSquad* MakeSquad(const QC_Vector3f& aPlace, const std::vector<std::pair<f32, f32>>& someOffsets)
		{
			PLP_UnitContainer& table = myView->GetUnitTable();
			u16 id = 500;
			for (const std::pair<f32, f32>& offset : someOffsets)
			{
				PLP_UnitContainer::CreateInfo info;
				info.myId = id++;
				info.myOwner = myBuilder->GetMission().GetPlayerTable().GetPlayer(0);
				info.myTeam = info.myOwner ? info.myOwner->myTeam : 1;
				info.myType = myBuilder->GetUnitTypes()->GetUnitTypeByName("pierRifles");
				if (!info.myType)
					return nullptr;
				info.myPosition = QC_Vector3f(aPlace.x + offset.first, 0.0f, aPlace.z + offset.second);
				info.myPosition.y = PLP_MapDrawer::GetGroundHeight(info.myPosition.x, info.myPosition.z);
				info.myHealth = info.myType->GetHealth();
				info.mySquadId = 900;
				PLP_Unit* unit = table.CreateUnit(info);
				if (!unit)
					return nullptr;
				(void)myView->GetSquads().AddUnit(*unit);
			}
			table.Update();
			return myView->GetSquads().GetSquad(900);
		}

		TestTempFolder myHome;
		PLCO_GameOptions myOptions;
		std::unique_ptr<PLP_Player> myView;
	};
}

TEST_F(PLP_SelectionMarkersPictureTest, APausedFrameShowsTheSelectedSquadsOutlineTheMoveMarkerAndTheBuoy)
{
	ASSERT_TRUE(PlayView()) << myLog.Joined();
	QC_Vector3f place;
	ASSERT_TRUE(FirstShown(place)) << myLog.Joined();
	// Four riflemen 12 east of it: three close together, one a little
	// apart, so that the outline closes around the three and rings the
	// fourth.
	place.x += 12.0f;
	const PLP_PredefinedSquad* squad = MakeSquad(place, {{0.0f, 0.0f}, {2.6f, 0.4f}, {1.2f, 2.4f}, {6.5f, -1.0f}});
	ASSERT_NE(squad, nullptr) << myLog.Joined();
	ASSERT_EQ(squad->GetMemberCount(), 4u);
	PL3D_Render* render = PL3D_Render::GetInstance();

	// The selection's markers from the demo data, in the view's world.
	PLP_EffectWorld3D effects(render->GetWorld());
	PLP_EffectContext context;
	context.myWorld = &effects;
	const Ice* root = PLCO_DataDirectory::GetInstance()->GetDataRoot();
	PLP_SelectionMarkers markers;
	ASSERT_TRUE(markers.Init(Ice::GetMember(root, "myPlayState.myPlayer.myTangibleUI", Ice::FAIL_SILENT), root, context)) << myLog.Joined();

	// The move 11 north of the squad's centre, on the ground: its marker and
	// the buoy on it.
	const QC_Vector3f centre = squad->GetCenter();
	QC_Vector3f target(centre.x + 3.0f, 0.0f, centre.z + 11.0f);
	target.y = PLP_MapDrawer::GetGroundHeight(target.x, target.z);
	markers.ShowMoveMarker(target);
	ASSERT_TRUE(markers.GetFeedbackMarkers()->IsShowing(TVNP_FeedbackMarkerContainer::MOVE));
	const std::string& buoyFile = PLP_SelectionMarkers::GetPublishedBuoys().myOrderBuoy;
	PL3D_Rep* buoy = effects.CreateModel(buoyFile.c_str(), target + QC_Vector3f(0.0f, markers.myBuoyHeight, 0.0f), QC_Matrix33(), 0.0f);
	ASSERT_NE(buoy, nullptr) << myLog.Joined();
	ASSERT_NE(buoy->myModel, nullptr) << myLog.Joined();

	// The outline: every member's circle sampled, its arcs joined.
	std::vector<PLP_SelectionMarkers::Line> lines;
	PLP_SelectionMarkers::BuildOutline(markers.GetSquadCircles(*squad), markers.myNumSegments, lines);
	EXPECT_GE(lines.size(), markers.myNumSegments);

	// Paused: the clock stands still while the frame is drawn.
	QI_Time::ourElapsedTime = 0.0f;
	PL3D_Render::PlaceCamera(render->GetCamera(), {centre.x + 1.0f, centre.y + 12.0f, centre.z - 14.0f}, 0.0f, 0.55f);
	render->UpdateCamera(false);
	markers.DrawSelectionOutlines({squad});
	render->Render(true, false);
	EXPECT_TRUE(PL3D_RenderFrameTest::SaveFrameForGolden("harbor_selection_markers")) << myLog.Joined();
	delete buoy;
}
