// The selection's markers drawn on GL (headless, llvmpipe) over the harbor:
// a hosted harbor match's view played 40 s with two bots a side, a squad of
// four of the harbor's riflemen beside the first unit that shows selected,
// a move ordered to a point ahead of it, and the paused frame (the clock
// stands still) seen from south of the squad: the green outline around the squad's members,
// the demo's move marker on the target and the order buoy standing on it;
// then, seen from higher up, the in-world interface's group-select marker
// around the squad's first member. With TVN_GOLDEN_FOLDER set the frames go
// there for check_golden_images.py.
#include "PLP_HarborGlViewTestSupport.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_UnitType.h"
#include "PLP_EffectContext.h"
#include "PLP_EffectWorld3D.h"
#include "PLP_MapDrawer.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SelectionMarkers.h"
#include "PLP_SquadContainer.h"
#include "PLP_TangibleUI.h"
#include "QC_Matrix33.h"

#include <memory>
#include <utility>
#include <vector>

namespace
{
	class PLP_SelectionMarkersPictureTest : public PLP_HarborGlViewTest
	{
	protected:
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
	};
}

TEST_F(PLP_SelectionMarkersPictureTest, APausedFrameShowsTheSelectedSquadsOutlineTheMoveMarkerAndTheBuoy)
{
	ASSERT_NE(MakeGlView("tests -noinitialdelay", "line_white_selection.tga"), nullptr) << myLog.Joined();
	myView->SetLoadingDone();
	QC_Vector3f place;
	ASSERT_TRUE(PlayWithBots(place)) << myLog.Joined();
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

	// A group select of the first member: the demo's marker, green, across
	// the group-select radius on the ground under the unit.
	PLP_TangibleUI::Links links;
	links.myUnits = &myView->GetUnitTable();
	links.mySquads = &myView->GetSquads();
	links.myLocalPlayer = myBuilder->GetMission().GetPlayerTable().GetPlayer(0);
	links.myEffects = &context;
	const Ice* tangibleData = Ice::GetMember(root, "myPlayState.myPlayer.myTangibleUI", Ice::FAIL_SILENT);
	const f32 radius = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myGroupSelectRadius", tangibleData);
	std::unique_ptr<PLP_TangibleUI> tangible = PLP_TangibleUI::Create(links, tangibleData, root,
		Ice::GetMemberValue(tangibleData, "myGroupSelectMarkerFile", Ice::FAIL_SILENT), "building", radius);
	ASSERT_NE(tangible, nullptr) << myLog.Joined();
	ASSERT_NE(tangible->GetGroupSelectMarker(), nullptr);
	ASSERT_NE(tangible->GetGroupSelectMarker()->myModel, nullptr) << myLog.Joined();
	markers.ClearMoveMarkers();
	tangible->ShowGroupSelectMarker(*squad->GetMemberUnit(0));
	ASSERT_TRUE(tangible->GetGroupSelectMarker()->IsVisibleFlag());
	PL3D_Render::PlaceCamera(render->GetCamera(), {centre.x, centre.y + 40.0f, centre.z - 45.0f}, 0.0f, 0.7f);
	render->UpdateCamera(false);
	render->Render(true, false);
	EXPECT_TRUE(PL3D_RenderFrameTest::SaveFrameForGolden("harbor_group_select_marker")) << myLog.Joined();
}
