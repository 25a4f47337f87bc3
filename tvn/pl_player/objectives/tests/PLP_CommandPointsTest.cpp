// The command point events of the player view on the harbor: points built
// from the map data (refused without their definition or type), perimeter
// points with their five minimap markers, owners with the capture flash and
// the last event position, fortification zones and round times.
#include "PLP_PlayerViewTestSupport.h"

#include "PLCO_PlayerInfo.h"
#include "PLP_CameraManager.h"
#include "PLP_TvnCamera.h"
#include "PLP_ViewWidgets.h"
#include "QC_Hash.h"
#include "QG_Factory.h"
#include "QG_Manager.h"
#include "TVNP_CNMH_Container.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_GameEventsHandler.h"
#include "TVNP_PerimeterPoint.h"
#include "TVNP_Request.h"
#include "TVNP_TimedMarkers.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNP_VisualConfig.h"

class PLP_CommandPointsTest : public PLP_PlayerViewTest
{
protected:
	void TearDown() override
	{
		PLP_PlayerViewTest::TearDown();
		TVNO_DeploymentZoneManager::DestroyInstance();
	}
	static s32 Hash(const char* aName) { return s32(QC_HashString(aName)); }
};

TEST_F(PLP_CommandPointsTest, CommandPointsAreBuiltFromTheMapDataAndRefusedWithoutIt)
{
	PLP_Player& view = LoadView(true);
	const s32 warehouse = Hash("cpWarehouse");
	EXPECT_TRUE(view.AddCommandPoint(warehouse, "cpWarehouse", 300.0f, 5.0f, 300.0f, 1, true)) << myLog.Joined();
	// A second report keeps the first point.
	EXPECT_TRUE(view.AddCommandPoint(warehouse, "cpWarehouse", 0.0f, 0.0f, 0.0f, 2, false));
	const TVNP_CommandPointContainer& points = *view.GetClientCommandPoints();
	ASSERT_EQ(points.Count(), 1);
	const TVNP_CommandPoint& point = *points.Get(0);
	EXPECT_EQ(point.GetOwner(), 1);
	EXPECT_EQ(point.GetPosition().x, 300.0f);
	EXPECT_EQ(point.GetAssaultCaptureOrder(), 1);
	EXPECT_TRUE(point.IsCapturable());

	struct Refusal
	{
		const char* myDefinition;
		s32 myName;
		const char* myLine;
	};
	const Refusal refusals[] = {
		{ "noSuchArea", 11, "failed to find Command Point ('noSuchArea')" },
		// An area instance that is no command point has no type.
		{ "cpWarehouse", Hash("lighthouseHill"), "Could not retrieve prop definition from Command Point file." },
	};
	for (const Refusal& refusal : refusals)
	{
		EXPECT_FALSE(view.AddCommandPoint(refusal.myName, refusal.myDefinition, 0.0f, 0.0f, 0.0f, 0, true));
		EXPECT_EQ(myLog.CountContaining(refusal.myLine), 1) << myLog.Joined();
	}
	EXPECT_EQ(points.Count(), 1);
}

TEST_F(PLP_CommandPointsTest, PerimeterPointsShowTheMarkerOfTheirOwner)
{
	PLP_Player& view = LoadView(true);
	myTable->GetPlayer(0)->myTeam = 1;
	const s32 warehouse = Hash("cpWarehouse");
	ASSERT_TRUE(view.AddCommandPoint(warehouse, "cpWarehouse", 300.0f, 5.0f, 300.0f, 0, true)) << myLog.Joined();
	// Without its parent a perimeter point is ignored, and the event still
	// succeeds.
	EXPECT_TRUE(view.AddPerimeterPoint(warehouse, 99, 300.0f, 5.0f, 300.0f, 40.0f, 0));
	EXPECT_EQ(myLog.CountContaining("Could not find parent Command Point ('99')"), 1) << myLog.Joined();
	EXPECT_EQ(view.GetMapMarkers().GetCount(), 0);

	EXPECT_TRUE(view.AddPerimeterPoint(warehouse, warehouse, 300.0f, 5.0f, 300.0f, 40.0f, 0)) << myLog.Joined();
	const TVNP_PerimeterPoint* perimeter = view.FindPerimeterPoint(warehouse);
	ASSERT_NE(perimeter, nullptr);
	EXPECT_EQ(&perimeter->GetCommandPoint(), view.FindCommandPoint(warehouse));
	ASSERT_EQ(view.GetMapMarkers().GetCount(), 5);
	const PLP_MapMarker* ours = view.GetMapMarkers().Find(QC_HashString(("pp_" + std::to_string(warehouse) + "_ours").c_str()));
	ASSERT_NE(ours, nullptr);
	EXPECT_EQ(ours->myColor, TVNP_VisualConfig::GetInstance().myFriendlyCommandPointColor);
	EXPECT_EQ(ours->myRadius, 6.0f);
	EXPECT_EQ(ours->myNumFlashes, 3);

	struct Change
	{
		s32 myTeam;
		s32 myMarker;
	};
	const Change changes[] = { { 0, PLP_CommandPoints::MARKER_NEUTRAL }, { 1, PLP_CommandPoints::MARKER_OURS },
		{ 2, PLP_CommandPoints::MARKER_ENEMY }, { 0, PLP_CommandPoints::MARKER_NEUTRAL } };
	for (const Change& change : changes)
	{
		EXPECT_TRUE(view.SetPerimeterPointOwner(warehouse, change.myTeam));
		EXPECT_EQ(PLP_CommandPoints::GetActiveMarker(view.GetMapMarkers(), warehouse), change.myMarker) << change.myTeam;
		EXPECT_EQ(perimeter->GetOwner(), change.myTeam);
		view.GetMapMarkers().UpdateAndDraw(false);
		EXPECT_EQ(view.GetMapMarkers().GetDrawnIcons().size(), 1u);
	}
	// The own team's change shows the same owner as ours.
	EXPECT_TRUE(view.SetPerimeterPointOwner(warehouse, 2));
	EXPECT_EQ(PLP_CommandPoints::GetActiveMarker(view.GetMapMarkers(), warehouse), PLP_CommandPoints::MARKER_ENEMY);
	EXPECT_TRUE(view.PlayerJoinedTeam(0, 2, 0)) << myLog.Joined();
	EXPECT_EQ(PLP_CommandPoints::GetActiveMarker(view.GetMapMarkers(), warehouse), PLP_CommandPoints::MARKER_OURS);
	EXPECT_FALSE(view.SetPerimeterPointOwner(12345, 1));
	EXPECT_EQ(myLog.CountContaining("Failed to find perimeter point for name(12345)"), 1);
}

TEST_F(PLP_CommandPointsTest, OwnerChangesFlashAndMoveTheLastEventPosition)
{
	PLP_Player& view = LoadView(true);
	myTable->GetPlayer(0)->myTeam = 2;
	const s32 breakwater = Hash("cpBreakwater");
	ASSERT_TRUE(view.AddCommandPoint(breakwater, "cpBreakwater", 500.0f, 7.0f, 300.0f, 0, true)) << myLog.Joined();
	EXPECT_FALSE(view.SetCommandPointOwner(4, 1));
	const TVNP_CommandPoint* client = view.FindCommandPoint(breakwater);
	ASSERT_NE(client, nullptr);
	view.SetLastEventPosition(1.0f, 2.0f, 3.0f);
	// The same owner shows nothing; team 0 moves the position without a
	// flash; a capture flashes friendly for the own team, else enemy.
	struct Step
	{
		s32 myTeam;
		std::vector<s32> myFlashes;
		f32 myEventX;
	};
	const Step steps[] = { { 0, {}, 1.0f }, { 2, { 1 }, 500.0f }, { 1, { 1, 2 }, 500.0f } };
	for (const Step& step : steps)
	{
		EXPECT_TRUE(view.SetCommandPointOwner(breakwater, step.myTeam));
		EXPECT_EQ(view.GetCaptureFlashes(), step.myFlashes) << step.myTeam;
		EXPECT_EQ(view.GetLastEventPosition()[0], step.myEventX) << step.myTeam;
	}
	EXPECT_EQ(client->GetOwner(), 1);
	view.SetLastEventPosition(1.0f, 2.0f, 3.0f);
	EXPECT_TRUE(view.SetCommandPointOwner(breakwater, 0));
	EXPECT_EQ(view.GetLastEventPosition()[0], 500.0f);
	EXPECT_EQ(view.GetCaptureFlashes().size(), 2u);

	// Inactive also means not capturable; an unknown point is accepted.
	EXPECT_TRUE(view.SetCommandPointActive(breakwater, false));
	EXPECT_FALSE(client->IsCapturable());
	EXPECT_FALSE(client->IsActive());
	EXPECT_TRUE(view.SetCommandPointActive(4, true));
	EXPECT_TRUE(view.SetCommandPointCapturable(breakwater, true));
	EXPECT_TRUE(client->IsCapturable());
	EXPECT_FALSE(view.SetCommandPointCapturable(4, true));
}

// A team request's place reads as the strategic map's grid cell, with the
// name of the command point there (the demo data names no ranges: only the
// point's own place or a perimeter point's counts).
TEST_F(PLP_CommandPointsTest, ARequestsGridReferenceNamesTheCommandPointAtItsPlace)
{
	PLP_Player& view = LoadView(true);
	const s32 breakwater = Hash("cpBreakwater");
	ASSERT_TRUE(view.AddCommandPoint(breakwater, "cpBreakwater", 500.0f, 7.0f, 300.0f, 0, true)) << myLog.Joined();
	ASSERT_TRUE(view.AddPerimeterPoint(breakwater, breakwater, 560.0f, 7.0f, 320.0f, 40.0f, 0)) << myLog.Joined();
	ASSERT_NE(view.GetMegaMap(), nullptr);
	ASSERT_NE(view.GetRequests(), nullptr);
	const std::u16string name = view.FindCommandPoint(breakwater)->GetUiName();
	ASSERT_FALSE(name.empty());
	const auto& gridText = view.GetRequests()->GetLinks().myGridText;
	ASSERT_TRUE(gridText);
	// The default grid of 4: x 500 is column 1 ("3"), z 300 row 0 ("D").
	EXPECT_EQ(gridText(QC_Vector3f(500.0f, 0.0f, 300.0f)), u"D3 - " + name);
	EXPECT_EQ(gridText(QC_Vector3f(560.0f, 0.0f, 320.0f)), u"D3 - " + name);
	EXPECT_EQ(gridText(QC_Vector3f(510.0f, 0.0f, 300.0f)), u"D3");
	EXPECT_EQ(gridText(QC_Vector3f(1400.0f, 0.0f, 1400.0f)), u"A1");
}

TEST_F(PLP_CommandPointsTest, FortificationZonesTakeTheirStatesAndRoundTimesAreKept)
{
	PLP_Player& view = LoadView(true);
	const s32 warehouse = Hash("cpWarehouse");
	ASSERT_TRUE(view.AddCommandPoint(warehouse, "cpWarehouse", 300.0f, 5.0f, 300.0f, 0, true));
	ASSERT_TRUE(view.AddPerimeterPoint(warehouse, warehouse, 300.0f, 5.0f, 300.0f, 40.0f, 0));
	// The zone events name a zone by its id (the game's fortification
	// point), whatever order the zones were added in.
	const s32 nest = Hash("fortWarehouseNest");
	EXPECT_TRUE(view.AddOffensiveFortificationPoint(1.0f, 2.0f, 3.0f, 72, 9));
	EXPECT_TRUE(view.AddCNMH_Zone(warehouse, nest, 2));
	// A zone of an unknown perimeter point is not made.
	EXPECT_TRUE(view.AddCNMH_Zone(5, Hash("fortWarehousePit"), 1));
	const TVNP_CNMH_Container& zones = *view.GetFortifications();
	ASSERT_EQ(zones.GetZoneCount(), 2);
	ASSERT_NE(zones.FindZone(nest), nullptr);
	EXPECT_EQ(zones.FindZone(nest)->myPerimeterPoint, view.FindPerimeterPoint(warehouse));
	EXPECT_EQ(zones.FindZone(nest)->myLevel, 2);

	struct Step
	{
		bool (PLP_Player::*myEvent)(s32, s32);
		s32 myPhase;
	};
	const Step steps[] = { { &PLP_Player::StartCNMH_Timer, TVNP_CNMH_Container::PHASE_TIMER },
		{ &PLP_Player::StartCNMH_Arrival, TVNP_CNMH_Container::PHASE_ARRIVAL },
		{ &PLP_Player::StartCNMH_Delivery, TVNP_CNMH_Container::PHASE_DELIVERY } };
	for (const Step& step : steps)
	{
		EXPECT_TRUE((view.*step.myEvent)(nest, 4));
		EXPECT_EQ(zones.FindZone(nest)->myPhase, step.myPhase);
		EXPECT_EQ(zones.FindZone(72)->myPhase, TVNP_CNMH_Container::PHASE_NONE);
	}
	EXPECT_TRUE(view.UpdateCNMH_BuildPercentage(72, 40, true));
	EXPECT_TRUE(view.OffensiveFortificationSetOwner(72, 3));
	EXPECT_EQ(zones.FindZone(72)->myBuildPercentage, 40);
	EXPECT_TRUE(zones.FindZone(72)->myShownFlag);
	EXPECT_EQ(zones.FindZone(72)->myOwner, 3);
	EXPECT_EQ(zones.FindZone(nest)->myOwner, 0);
	// Unknown zones are accepted and change nothing.
	EXPECT_TRUE(view.StartCNMH_Timer(9, 0));
	EXPECT_TRUE(view.AbortCNMH(-1, 0));

	const f32 first[] = { 60.0f, 120.0f };
	const f32 second[] = { 90.0f };
	EXPECT_TRUE(view.SetRoundInfo(2, first, 1, second));
	EXPECT_EQ(view.GetCommandPoints().myRound1Times, (std::vector<f32>{ 60.0f, 120.0f }));
	EXPECT_EQ(view.GetCommandPoints().myRound2Times, std::vector<f32>{ 90.0f });
}

TEST_F(PLP_CommandPointsTest, ScriptEventsShowTimedMinimapIconsMoveTheCameraAndRaiseScriptEvents)
{
	PLP_Player& view = LoadView(true);
	QI_Time::ourCurrentTime = 100.0f;
	// No minimap shows (the view has no in-game screens): the icon is
	// accepted and shows nowhere (PLP_PlayerScreensTest shows it).
	const s32 before = view.GetMapMarkers().GetCount();
	EXPECT_TRUE(view.ShowMinimapIcon("gui/minimap/ping.tga", 40.0f, 0.0f, 60.0f, 8.0f, 0.5f, 3.0f));
	EXPECT_EQ(view.GetTimedMarkers()->Count(), 0);
	EXPECT_EQ(view.GetMapMarkers().GetCount(), before);
	QI_Time::ourCurrentTime = 103.5f;

	ASSERT_NE(view.GetCameraManager(), nullptr);
	EXPECT_TRUE(view.SetCameraFromScript(300.0f, 80.0f, 320.0f, 300.0f, 0.0f, 400.0f));
	EXPECT_EQ(view.GetCameraManager()->GetMainCamera()->GetPosition().x, 300.0f);
	// A state for a model no object has changes nothing.
	EXPECT_TRUE(view.SetQrbState("noSuchProp", "DEAD"));

	// Without the in-game GUIs there is no game events screen to show a
	// script event: it is accepted all the same.
	EXPECT_TRUE(view.AddScriptEvent(11, 22));
	// Requests of other players flash; their acceptance is kept.
	EXPECT_TRUE(view.RequestSent(PLP_GameModeData::REQ_ATTENTION, 9, 3, 20.0f, -1, 1.0f, 2.0f, 0, u"here"));
	EXPECT_TRUE(view.RequestSent(PLP_GameModeData::REQ_SORRY, 10, 0, 20.0f, -1, 1.0f, 2.0f, 0, nullptr));
	EXPECT_EQ(view.GetRequestFlashes(), 1u);
	EXPECT_TRUE(view.RequestAccepted(9, 4));
	ASSERT_EQ(view.GetGameModeData().GetRequests().size(), 2u);
	EXPECT_EQ(view.GetGameModeData().GetRequests()[0].myExpiryTime, 123.5f);
	EXPECT_EQ(view.GetGameModeData().GetRequests()[0].myAcceptedBy, 1u << 4);

	// Over the in-game GUIs the game events screen shows a script event the
	// data names, as a plain message of the instance; one no data names is
	// refused with its line.
	QG_Factory factory;
	factory.RegisterDefaultKinds();
	PLP_RegisterViewWidgets(factory);
	QG_Manager manager(factory);
	EXPECT_TRUE(manager.LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
	view.SetGuiManager(&manager);
	const TVNP_GameEventsHandler* events = view.GetGameEvents();
	EXPECT_NE(events, nullptr);
	EXPECT_TRUE(view.AddScriptEvent(Hash("onMatchStart"), 22));
	EXPECT_TRUE(view.AddScriptEvent(11, 23));
	EXPECT_TRUE(myLog.Contains("Invalid script event 11")) << myLog.Joined();
	if (events)
	{
		EXPECT_EQ(events->GetScriptEventCount(), 1u);
		EXPECT_EQ(events->GetScriptEvent(0).myInstanceName, 22u);
		EXPECT_EQ(events->GetScriptEvent(0).myKind, u32(TVNP_GameEventsHandler::KIND_PLAIN));
	}
	view.SetGuiManager(nullptr);
}
