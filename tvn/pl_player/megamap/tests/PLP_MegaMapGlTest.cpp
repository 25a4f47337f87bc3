// The strategic map's overlay drawn on GL (headless, llvmpipe) at 1280 x 720
// over the harbor seen from an overview camera south of the map: the grid
// with its columns 4 to 1 from x = 0 and rows "D" to "A" from z = 0, the
// command point names, the own drop zone with its text, the squads' icons
// with the own squad's destination arrow, and a request with its blinking
// cell, as the overlay is handed them; a second frame with the 10 cells an
// options file gives; the producer's corner form with the camera's outline;
// a squad's row of full unit icons. (The golden pictures are the match's
// own, from PLP_MegaMapMatchGlTest.)
#include "PLP_MegaMapFrameReadBack.h"

#include "PL3D_World.h"
#include "PLCO_DataDirectory.h"
#include "PLP_MegaMapOverlay.h"
#include "PLP_MegaMapState.h"
#include "PLP_UnitWorldIcons.h"
#include "TVNP_VisualConfig.h"

#include <fstream>
#include <memory>

namespace
{
	constexpr s32 locMapFrameWidth = 1280;
	constexpr s32 locMapFrameHeight = 720;

	class PLP_MegaMapGlTest : public DemoMap
	{
	protected:
		void SetUp() override
		{
			DemoMap::SetUp();
			PLCO_MissionInfo::SetCurrent(ourMission);
			setenv("XDG_CACHE_HOME", (myHome.Path() + "/cache").c_str(), 1);
			setenv("XDG_CONFIG_HOME", (myHome.Path() + "/config").c_str(), 1);
			QC_CommandLine::Destroy();
			ASSERT_TRUE(QC_CommandLine::Parse("tvn"));
			SetHeadlessGlMachine(myOptions, locMapFrameWidth, locMapFrameHeight);
			ASSERT_TRUE(PL3D_Render::CreateEngine(nullptr, &myOptions, "console", "14", nullptr)) << myLog.Joined();
			myRender = PL3D_Render::GetInstance();
			ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
			ASSERT_TRUE(PL3D_RenderFrameTest::InitEnvironment()) << myLog.Joined();
			QG_GuiDrawer::SetInstance(nullptr);
			myDrawer = QG_GuiDrawer::Create("gui/skins/demo.ice");
			ASSERT_NE(myDrawer, nullptr) << myLog.Joined();
			myState.reset(PLP_MegaMapState::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot(), nullptr, PLP_MegaMapState::Links()));
			ASSERT_NE(myState, nullptr) << myLog.Joined();
			// The overview: high above the south edge, looking north and down.
			PL3D_Render::PlaceCamera(myRender->GetCamera(), {768.0f, 1300.0f, -420.0f}, 0.0f, 1.0f);
			myRender->UpdateCamera(false);
		}
		void TearDown() override
		{
			myState.reset();
			QG_GuiDrawer::Destroy();
			DestroyGlEngine();
			PLCO_MissionInfo::SetCurrent(nullptr);
			DemoMap::TearDown();
		}

		// The overlay queued over the world's frame, drawn and read back;
		// the pixels (0xAARRGGBB).
		std::vector<u32> DrawMap()
		{
			PLP_MegaMapOverlayLinks links;
			links.myDrawer = myDrawer;
			links.myWorld = myRender->GetWorld();
			links.myScreenSize[0] = f32(locMapFrameWidth);
			links.myScreenSize[1] = f32(locMapFrameHeight);
			links.myPointNames = [](std::vector<PLP_MegaMapOverlayLinks::PointName>& aNames) {
				aNames.push_back({u"Harbor", {700.0f, 0.0f, 760.0f}, 0xFFFFFFFFu});
				aNames.push_back({u"Fish market", {420.0f, 0.0f, 1100.0f}, 0xFF40A0FFu});
			};
			// The own drop zone with its text, an own squad of infantry and
			// tanks on its way north-east, an enemy squad, and a request
			// whose cell blinks.
			links.myDropZones = [](std::vector<PLP_MegaMapOverlayLinks::DropZone>& aZones) {
				PLP_MegaMapOverlayLinks::DropZone zone;
				zone.mySlot = 1;
				zone.myLocalFlag = true;
				zone.myPosition[0] = 300.0f;
				zone.myPosition[2] = 250.0f;
				zone.myIcon = "TitlePlate";
				zone.myColor = 0xFF40A0FFu;
				zone.myText = u"Typer (Armor)\nNext drop in 12 s";
				aZones.push_back(zone);
			};
			links.mySquads = [](std::vector<PLP_MegaMapOverlayLinks::Squad>& aSquads) {
				PLP_MegaMapOverlayLinks::Squad own;
				own.mySlot = 1;
				own.myOwnFlag = own.myAlliedFlag = own.myFollowFlag = own.myMovingFlag = true;
				own.myPosition[0] = 500.0f;
				own.myPosition[2] = 450.0f;
				own.myDestination[0] = 1000.0f;
				own.myDestination[2] = 900.0f;
				for (s32 category : { 0, 2 })
				{
					PLP_MegaMapOverlayLinks::SquadIcon icon;
					icon.myCategory = category;
					icon.myCount = category == 0 ? 4 : 1;
					icon.myColor = 0xC040A0FFu;
					icon.myHighlightColor = 0xFF80C0FFu;
					icon.myUnits[0] = 100 + category;
					icon.myUnitCount = 1;
					own.myIcons.push_back(icon);
				}
				aSquads.push_back(own);
				PLP_MegaMapOverlayLinks::Squad enemy;
				enemy.mySlot = 3;
				enemy.myPosition[0] = 1100.0f;
				enemy.myPosition[2] = 1250.0f;
				enemy.myOwnerName = u"Raider";
				PLP_MegaMapOverlayLinks::SquadIcon icon;
				icon.myColor = icon.myHighlightColor = 0xFFFF4040u;
				icon.myUnits[0] = 300;
				icon.myUnitCount = 1;
				enemy.myIcons.push_back(icon);
				aSquads.push_back(enemy);
			};
			links.myRequests = [](std::vector<PLP_MegaMapOverlayLinks::Request>& aRequests) {
				PLP_MegaMapOverlayLinks::Request request;
				request.myId = 7;
				request.myPosition[0] = 1300.0f;
				request.myPosition[2] = 300.0f;
				request.myPrefab = "ButtonDown";
				request.myColor = 0xFFFFFF00u;
				request.myText = u"Need support at D1";
				request.myBlinks = 3;
				aRequests.push_back(request);
			};
			PLP_MegaMapUpdate(*myState, links);
			PLP_DrawMegaMap(*myState, links);
			myRender->Render(true, false);
			return PLP_ReadBackMegaMapFrame(locMapFrameWidth, locMapFrameHeight, nullptr);
		}

		TestTempFolder myHome;
		PLCO_GameOptions myOptions;
		PL3D_Render* myRender = nullptr;
		QG_GuiDrawer* myDrawer = nullptr;
		std::unique_ptr<PLP_MegaMapState> myState;
	};
}

TEST_F(PLP_MegaMapGlTest, TheGridAndTheCommandPointNamesLieOverTheHarbor)
{
	// Closed: nothing is drawn over the world.
	const std::vector<u32> closed = DrawMap();
	PLP_ToggleMegaMap(myState.get(), true, 0.0f, true);
	ASSERT_TRUE(myState->IsShown());
	const std::vector<u32> open = DrawMap();
	EXPECT_NE(open, closed) << "the overlay drew nothing";
	// The squads' icons are the frame's icon groups: the own squad's two in
	// slot 1, side by side.
	ASSERT_EQ(myState->GetIconGroups(1).size(), 2u);
	ASSERT_EQ(myState->GetIconGroups(3).size(), 1u);
	const PLP_MegaMapIconGroup& infantry = myState->GetIconGroups(1)[0];
	const PLP_MegaMapIconGroup& tanks = myState->GetIconGroups(1)[1];
	EXPECT_FLOAT_EQ(infantry.myRect[2], tanks.myRect[0]);
	EXPECT_EQ(myState->FindIconUnit(1, (tanks.myRect[0] + tanks.myRect[2]) * 0.5f, (tanks.myRect[1] + tanks.myRect[3]) * 0.5f), 102);
	EXPECT_EQ(myState->FindIconUnit(3, (tanks.myRect[0] + tanks.myRect[2]) * 0.5f, (tanks.myRect[1] + tanks.myRect[3]) * 0.5f), -1);

	// 10 cells from the options file.
	const std::string options = myHome.Path() + "/options.txt";
	std::ofstream(options, std::ios::binary) << "FILTER_NUM_GRID_ELEMENTS 10\r\n";
	myState->LoadOptions(options.c_str());
	ASSERT_EQ(myState->GetGridSize(), 10);
	const std::vector<u32> ten = DrawMap();
	EXPECT_NE(ten, open);
}

// The overlay's clicks: a right click on another player's drop zone opens
// the colour picker for him, on the own zone it does not; a left click on
// another player's request accepts it and marks the request hovered (which
// blocks the map's double click); one's own request is not accepted.
TEST_F(PLP_MegaMapGlTest, ClicksOnDropZonesAndRequestsOpenThePickerAndAcceptOnlyOtherPlayers)
{
	PLP_ToggleMegaMap(myState.get(), true, 0.0f, true);
	const f32 zone[3] = {300.0f, 0.0f, 250.0f};
	const f32 request[3] = {1300.0f, 0.0f, 300.0f};
	f32 zoneScreen[2] = {0.0f, 0.0f};
	f32 requestScreen[2] = {0.0f, 0.0f};
	f32 depth = 0.0f;
	ASSERT_NE(myRender->GetWorld()->ProjectToScreen(zone, zoneScreen, depth), PL3D_World::SCREEN_NEAR);
	ASSERT_NE(myRender->GetWorld()->ProjectToScreen(request, requestScreen, depth), PL3D_World::SCREEN_NEAR);
	std::vector<s32> pickers;
	std::vector<u32> accepted;
	auto draw = [&](const f32 (&aCursor)[2], bool aLocalZoneFlag, bool anOwnRequestFlag) {
		PLP_MegaMapOverlayLinks links;
		links.myDrawer = myDrawer;
		links.myWorld = myRender->GetWorld();
		links.myCursor[0] = aCursor[0];
		links.myCursor[1] = aCursor[1];
		links.myLeftPressedFlag = links.myRightPressedFlag = true;
		links.myDropZones = [&](std::vector<PLP_MegaMapOverlayLinks::DropZone>& aZones) {
			PLP_MegaMapOverlayLinks::DropZone entry;
			entry.mySlot = 4;
			entry.myLocalFlag = aLocalZoneFlag;
			std::copy(std::begin(zone), std::end(zone), entry.myPosition);
			entry.myIcon = "TitlePlate";
			aZones.push_back(entry);
		};
		links.myOpenColorPicker = [&](s32 aSlot) { pickers.push_back(aSlot); };
		links.myRequests = [&](std::vector<PLP_MegaMapOverlayLinks::Request>& aRequests) {
			PLP_MegaMapOverlayLinks::Request entry;
			entry.myId = 9;
			std::copy(std::begin(request), std::end(request), entry.myPosition);
			entry.myPrefab = "ButtonDown";
			entry.myAcceptableFlag = !anOwnRequestFlag;
			aRequests.push_back(entry);
		};
		links.myAcceptRequest = [&](u32 anId) { accepted.push_back(anId); };
		PLP_DrawMegaMap(*myState, links);
		QG_GuiDrawer::GetInstance()->Flush();
	};
	draw(zoneScreen, false, false);
	EXPECT_EQ(pickers, std::vector<s32>{4});
	EXPECT_FALSE(myState->IsRequestHovered());
	draw(zoneScreen, true, false);
	EXPECT_EQ(pickers, std::vector<s32>{4}) << "the own zone opens no picker";
	draw(requestScreen, false, false);
	EXPECT_EQ(accepted, std::vector<u32>{9});
	EXPECT_TRUE(myState->IsRequestHovered());
	draw(requestScreen, false, true);
	EXPECT_EQ(accepted, std::vector<u32>{9}) << "one's own request is not accepted";
	// Off both: nothing hovered.
	const f32 away[2] = {0.02f, 0.98f};
	draw(away, false, false);
	EXPECT_FALSE(myState->IsRequestHovered());
	EXPECT_EQ(pickers.size(), 1u);
}

// A moving squad's destination arrow: none for a destination 199 units
// away, one at 200; none for a squad the viewer may not follow.
TEST_F(PLP_MegaMapGlTest, ADestinationArrowShowsFromTwoHundredUnitsForSquadsTheViewerFollows)
{
	PLP_ToggleMegaMap(myState.get(), true, 0.0f, true);
	auto frame = [&](f32 aDistance, bool aFollowFlag) {
		PLP_MegaMapOverlayLinks links;
		links.myDrawer = myDrawer;
		links.myWorld = myRender->GetWorld();
		links.mySquads = [&](std::vector<PLP_MegaMapOverlayLinks::Squad>& aSquads) {
			PLP_MegaMapOverlayLinks::Squad squad;
			squad.myOwnFlag = squad.myAlliedFlag = squad.myMovingFlag = true;
			squad.myFollowFlag = aFollowFlag;
			squad.myPosition[0] = 400.0f;
			squad.myPosition[2] = 400.0f;
			squad.myDestination[0] = 400.0f + aDistance;
			squad.myDestination[2] = 400.0f;
			PLP_MegaMapOverlayLinks::SquadIcon icon;
			squad.myIcons.push_back(icon);
			aSquads.push_back(squad);
		};
		PLP_DrawMegaMap(*myState, links);
		myRender->Render(true, false);
		std::vector<u32> pixels(size_t(locMapFrameWidth) * locMapFrameHeight);
		EXPECT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(pixels.data(), false));
		return pixels;
	};
	const std::vector<u32> still = frame(0.0f, true);
	EXPECT_EQ(frame(199.0f, true), still);
	EXPECT_NE(frame(200.0f, true), still);
	EXPECT_EQ(frame(400.0f, false), still);
}

// The producer's corner form (the mini flags): the grid's shadows without
// its lines, the main camera's outline (four lines through the corners of
// its view on the ground, no shadows) and the names, but no drop zones,
// squads or requests; the full map has no outline.
TEST_F(PLP_MegaMapGlTest, TheCornerFormShowsTheGridShadowsTheCameraOutlineAndTheNamesOnly)
{
	auto queued = [&](bool aMiniFlag) {
		PLP_MegaMapOverlayLinks links;
		links.myDrawer = myDrawer;
		links.myWorld = myRender->GetWorld();
		links.myPointNames = [](std::vector<PLP_MegaMapOverlayLinks::PointName>& aNames) {
			aNames.push_back({u"Harbor", {700.0f, 0.0f, 760.0f}, 0xFFFFFFFFu});
		};
		links.mySquads = [](std::vector<PLP_MegaMapOverlayLinks::Squad>& aSquads) {
			PLP_MegaMapOverlayLinks::Squad squad;
			squad.myOwnFlag = true;
			squad.myPosition[0] = 500.0f;
			squad.myPosition[2] = 450.0f;
			squad.myIcons.emplace_back();
			aSquads.push_back(squad);
		};
		links.myCameraOutlineFlag = true;
		links.myCameraGround[0] = 768.0f;
		links.myCameraGround[1] = 600.0f;
		links.myCameraFov = 45.0f;
		myState->SetMini(aMiniFlag, aMiniFlag);
		if (!aMiniFlag)
			PLP_ToggleMegaMap(myState.get(), true, 0.0f, true);
		PLP_DrawMegaMap(*myState, links);
		std::vector<QG_DrawCommand> commands = myDrawer->GetQueuedCommands(false);
		myRender->Render(true, false);
		return commands;
	};
	auto count = [](const std::vector<QG_DrawCommand>& someCommands, u32 aKind, u32 aColor) {
		return std::count_if(someCommands.begin(), someCommands.end(),
			[&](const QG_DrawCommand& aCommand) { return aCommand.myKind == aKind && aCommand.myColor == aColor; });
	};
	const std::vector<QG_DrawCommand> corner = queued(true);
	// Heading 0 looks along +z: the near edge 50 k wide at z = 600, the far
	// one 250 k wide 250 ahead (k = 0.5, no tilt).
	std::vector<QG_DrawCommand> outline;
	for (const QG_DrawCommand& command : corner)
		if (command.myKind == QG_DrawCommand::KIND_LINE && command.myColor == PLP_MegaMapOverlayStyle::CAMERA_OUTLINE)
			outline.push_back(command);
	ASSERT_EQ(outline.size(), 4u);
	for (s32 i = 0; i < 4; ++i)
	{
		EXPECT_FLOAT_EQ(outline[i].myRect[2], outline[(i + 1) % 4].myRect[0]);
		EXPECT_FLOAT_EQ(outline[i].myRect[3], outline[(i + 1) % 4].myRect[1]);
	}
	// The far edge (corners 2 and 3) is wider on screen than the near one.
	EXPECT_GT(std::abs(outline[2].myRect[2] - outline[2].myRect[0]), std::abs(outline[0].myRect[2] - outline[0].myRect[0]));
	EXPECT_EQ(count(corner, QG_DrawCommand::KIND_LINE, PLP_MegaMapOverlayStyle::GRID_LINE), 0);
	EXPECT_EQ(count(corner, QG_DrawCommand::KIND_LINE, PLP_MegaMapOverlayStyle::LINE_SHADOW), 10);
	EXPECT_EQ(count(corner, QG_DrawCommand::KIND_TEXT, 0xFFFFFFFFu), 1) << "the name";
	EXPECT_EQ(count(corner, QG_DrawCommand::KIND_PREFAB, 0xFFFFFFFFu) + count(corner, QG_DrawCommand::KIND_TEXTURE, 0xFFFFFFFFu),
		0) << "no squad icons";
	const std::vector<QG_DrawCommand> full = queued(false);
	EXPECT_EQ(count(full, QG_DrawCommand::KIND_LINE, PLP_MegaMapOverlayStyle::CAMERA_OUTLINE), 0);
	EXPECT_EQ(count(full, QG_DrawCommand::KIND_LINE, PLP_MegaMapOverlayStyle::GRID_LINE), 10);
}

// A squad's row drawn with the HUD's full unit icons (the demo's
// "myPlayState.myUnitWorldIcons" over the GL drawer): one icon per
// category side by side, each with its combined type's picture, its health
// bar that share of the icon's width and, from two units up, the count at
// its top left; the icon groups are the icons' rectangles. A category whose
// combined type a request asks for takes the highlighted colour; a talker's
// icon the voice colour at full alpha; the icon under the pointer full
// alpha.
TEST_F(PLP_MegaMapGlTest, ASquadsRowShowsFullUnitIconsWithHealthCountsHighlightAndVoiceColour)
{
	PLP_ToggleMegaMap(myState.get(), true, 0.0f, true);
	// No grid: its labels are texts too.
	myState->SetFilter(PLP_MegaMapState::FILTER_SHOW_GRID, 0);
	PLP_UnitWorldIcons::Links iconLinks;
	iconLinks.myDrawer = myDrawer;
	iconLinks.myIsMegaMapOpen = [this] { return myState->IsOpen(); };
	const Ice* data = Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myUnitWorldIcons", Ice::FAIL_SILENT);
	std::unique_ptr<PLP_UnitWorldIcons> icons = PLP_UnitWorldIcons::Create(iconLinks, data);
	ASSERT_NE(icons, nullptr) << myLog.Joined();
	TVNP_VisualConfig& config = TVNP_VisualConfig::GetInstance();
	const u32 voiceBefore = config.myVOIPColor;
	config.myVOIPColor = 0x0000FF00u;
	const f32 squadAt[3] = {500.0f, 0.0f, 450.0f};
	f32 squadScreen[2] = {0.0f, 0.0f};
	f32 depth = 0.0f;
	ASSERT_NE(myRender->GetWorld()->ProjectToScreen(squadAt, squadScreen, depth), PL3D_World::SCREEN_NEAR);
	// Infantry (four men at 60 %, combined type 5) and a tank (combined type
	// 0) that a request asks for.
	auto frame = [&](bool aTalkingFlag, const f32 (&aCursor)[2]) {
		PLP_MegaMapOverlayLinks links;
		links.myDrawer = myDrawer;
		links.myWorld = myRender->GetWorld();
		links.myCursor[0] = aCursor[0];
		links.myCursor[1] = aCursor[1];
		links.mySquads = [&](std::vector<PLP_MegaMapOverlayLinks::Squad>& aSquads) {
			PLP_MegaMapOverlayLinks::Squad squad;
			squad.mySlot = 1;
			squad.myOwnFlag = squad.myAlliedFlag = true;
			std::copy(std::begin(squadAt), std::end(squadAt), squad.myPosition);
			for (s32 category : {0, 2})
			{
				PLP_MegaMapOverlayLinks::SquadIcon icon;
				icon.myCategory = category;
				icon.myCombinedType = category == 0 ? 5 : 0;
				icon.myCount = category == 0 ? 4 : 1;
				icon.myHealth = category == 0 ? 0.6f : 1.0f;
				icon.myHighlightFlag = category == 2;
				icon.myTalkingFlag = aTalkingFlag;
				icon.myColor = 0x8040A0FFu;
				icon.myHighlightColor = 0xFF80C0FFu;
				icon.myUnits[0] = 100 + category;
				icon.myUnitCount = 1;
				squad.myIcons.push_back(icon);
			}
			aSquads.push_back(squad);
		};
		icons->LinkMegaMap(links);
		PLP_MegaMapUpdate(*myState, links);
		PLP_DrawMegaMap(*myState, links);
		std::vector<QG_DrawCommand> commands = myDrawer->GetQueuedCommands(false);
		std::vector<std::u16string> texts;
		for (const QG_DrawCommand& command : commands)
			texts.emplace_back(command.myKind == QG_DrawCommand::KIND_TEXT ? myDrawer->GetCommandText(command).GetText() : u"");
		myDrawer->Flush();
		return std::make_pair(commands, texts);
	};
	auto prefabs = [&](const std::vector<QG_DrawCommand>& someCommands, const char* aName) {
		std::vector<QG_DrawCommand> found;
		for (const QG_DrawCommand& command : someCommands)
			if (command.myKind == QG_DrawCommand::KIND_PREFAB && command.myPrefab == myDrawer->GetPrefabIndex(aName))
				found.push_back(command);
		return found;
	};
	const f32 away[2] = {0.02f, 0.98f};
	const auto [commands, texts] = frame(false, away);
	const std::vector<QG_DrawCommand> backs = prefabs(commands, "UnitIconBack");
	const std::vector<QG_DrawCommand> bars = prefabs(commands, "UnitIconHealth");
	ASSERT_EQ(backs.size(), 2u);
	ASSERT_EQ(bars.size(), 2u);
	ASSERT_EQ(prefabs(commands, "UnitTypeInfantry").size(), 1u);
	ASSERT_EQ(prefabs(commands, "UnitTypeTank").size(), 1u);
	// The icon groups are the drawn icons, side by side about the squad's
	// point.
	const std::vector<PLP_MegaMapIconGroup>& groups = myState->GetIconGroups(1);
	ASSERT_EQ(groups.size(), 2u);
	for (size_t i = 0; i < 2; ++i)
		for (s32 k = 0; k < 4; ++k)
			EXPECT_NEAR(backs[i].myRect[k], groups[i].myRect[k], 1e-5f) << i << " " << k;
	EXPECT_NEAR(groups[0].myRect[2], groups[1].myRect[0], 1e-5f);
	EXPECT_NEAR(groups[0].myRect[2], squadScreen[0], 1e-5f);
	// The health bars: 60 % and the whole of the bar's width; the normal
	// colour (at its alpha) for the infantry, the highlighted one for the
	// asked-for tank.
	EXPECT_NEAR(bars[0].myRect[2] - bars[0].myRect[0], (bars[1].myRect[2] - bars[1].myRect[0]) * 0.6f, 1e-5f);
	EXPECT_EQ(bars[0].myColor, 0x8040A0FFu);
	EXPECT_EQ(bars[1].myColor, 0xFF80C0FFu);
	// The infantry's count inside its icon's top left; the lone tank none.
	std::vector<size_t> counts;
	for (size_t i = 0; i < texts.size(); ++i)
		if (!texts[i].empty())
			counts.push_back(i);
	ASSERT_EQ(counts.size(), 1u);
	EXPECT_EQ(texts[counts[0]], u"4");
	const QG_DrawCommand& count = commands[counts[0]];
	EXPECT_GT(count.myRect[0], groups[0].myRect[0]);
	EXPECT_LT(count.myRect[0], groups[0].myRect[2]);
	EXPECT_GT(count.myRect[1], groups[0].myRect[1]);
	EXPECT_LT(count.myRect[1], groups[0].myRect[3]);
	EXPECT_EQ(count.myColor, 0x8040A0FFu);

	// Talking: both icons in the voice colour at full alpha.
	const auto [talking, talkingTexts] = frame(true, away);
	for (const QG_DrawCommand& bar : prefabs(talking, "UnitIconHealth"))
		EXPECT_EQ(bar.myColor, 0xFF00FF00u);
	// The pointer on the infantry's icon: its layers at full alpha.
	const f32 onInfantry[2] = {(groups[0].myRect[0] + groups[0].myRect[2]) * 0.5f, (groups[0].myRect[1] + groups[0].myRect[3]) * 0.5f};
	const auto [hovered, hoveredTexts] = frame(false, onInfantry);
	const std::vector<QG_DrawCommand> hoveredBars = prefabs(hovered, "UnitIconHealth");
	ASSERT_EQ(hoveredBars.size(), 2u);
	EXPECT_EQ(hoveredBars[0].myColor, 0xFF40A0FFu);
	EXPECT_EQ(prefabs(hovered, "UnitIconBack")[0].myColor, 0xFFFFFFFFu);
	config.myVOIPColor = voiceBefore;
}
