// The developer overlays: they exist only under the "dev" switch, follow the
// developer menu and keys, and draw their panels (relations, local line of
// sight, unit ids, players and their command counts) into the GUI drawer
// and the relation lines into the debug line renderer.
#include "PLG_IdleBotContainer.h"
#include "PL_AIPlayerRenderer.h"

#include "PLCO_PlayerInfo.h"
#include "PLG_GameTestSupport.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitRelations.h"
#include "PL_AIPlayerContainer.h"
#include "PL_RecordingDebugViews.h"
#include "QC_CommandLine.h"
#include "TVNO_DebugRenderer.h"

#include <cstdio>

namespace
{
	// The ruled line under a panel's heading; the comparisons need exactly 30 dashes.
	const std::string locDashes(30, '-');

	class PL_AIPlayerRendererTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			(void)JoinInTeam(0, 1);
			(void)JoinInTeam(1, 2);
			SetDeveloperMode(true);
			// The renderer is given a reference to myGameRenderer and pointers to the other
			// recorders, so all of them must outlive it.
			myRenderer.reset(new PL_AIPlayerRenderer(myGameRenderer));
			myRenderer->SetDrawer(&myDrawer);
			myRenderer->SetDebugMenu(&myMenu);
			myRenderer->SetKeys(&myKeys);
			myRenderer->SetMapDrawers(&myMapDrawers);
		}
		void TearDown() override
		{
			// The renderer goes first, and then the globals are put back: the container pointer
			// and the command line are shared by the whole process and would reach into the next
			// test.
			myRenderer.reset();
			PL_AIPlayerContainer::ourInstance = nullptr;
			QC_CommandLine::Destroy();
			PLG_GameTest::TearDown();
		}

		static void SetDeveloperMode(bool aFlag)
		{
			// The command line is global and SetUp has already parsed one with -dev, so the old
			// one is dropped before each parse.
			QC_CommandLine::Destroy();
			ASSERT_TRUE(QC_CommandLine::Parse(aFlag ? "tvn -dev" : "tvn -windowed"));
		}

		// The menu shows the three panels' entries on and is open.
		void OpenMenuWithEverythingOn()
		{
			myMenu.myActiveFlag = true;
			myMenu.myEntries = {{PL_AIPlayerRenderer::MENU_GAME_STUFF, true}, {PL_AIPlayerRenderer::MENU_PLAYERS, true},
				{PL_AIPlayerRenderer::MENU_RELATIONS, true}};
		}

		// The drawer's lines from the one equal to aFirst on, up to (not
		// including) the next line equal to anEnd or the end.
		std::vector<std::string> Panel(const std::string& aFirst, const std::string& anEnd = std::string()) const
		{
			std::vector<std::string> panel;
			bool inFlag = false;
			for (const std::string& line : myDrawer.Lines())
			{
				// The end is tested before the start, so the heading itself cannot close the panel
				// it opens.
				if (inFlag && line == anEnd)
					break;
				inFlag = inFlag || line == aFirst;
				if (inFlag)
					panel.push_back(line);
			}
			return panel;
		}

		// Finds the first text that matches exactly, or null. The pointer leads into the drawer's
		// own list, so use it before anything more is drawn or the list is cleared.
		const QG_RecordingGuiDrawer::Text* FindText(const std::string& aText) const
		{
			for (const QG_RecordingGuiDrawer::Text& text : myDrawer.myTexts)
			{
				if (text.myText == aText)
					return &text;
			}
			return nullptr;
		}

		PL_RecordingGameRenderer myGameRenderer;
		QG_RecordingGuiDrawer myDrawer;
		PL_RecordingDebugMenu myMenu;
		PL_RecordingKeys myKeys;
		PLP_RecordingMapDrawers myMapDrawers;
		PLP_RecordingPlayerView myView;
		std::unique_ptr<PL_AIPlayerRenderer> myRenderer;
	};
}

TEST_F(PL_AIPlayerRendererTest, WithoutTheDevSwitchNeitherTheTogglesNorTheDrawingRun)
{
	SetDeveloperMode(false);
	OpenMenuWithEverythingOn();
	myKeys = {};
	// Shift, L and Delete are all held and the menu is open, so every toggle would react if the
	// switch did not hold them back.
	myKeys.myShiftFlag = true;
	myKeys.myLFlag = true;
	myKeys.myDeleteFlag = true;
	myRenderer->UpdateDebugToggles(&myView);
	EXPECT_FALSE(myView.IsRevealAll());
	EXPECT_FALSE(myRenderer->IsRelationsOn());
	EXPECT_FALSE(myRenderer->IsAIOverlayOn());
	myRenderer->DrawGameDebug(myGame.get(), &myView, nullptr);
	EXPECT_TRUE(myDrawer.myTexts.empty());
	EXPECT_TRUE(myMapDrawers.myCalls.empty());
}

TEST_F(PL_AIPlayerRendererTest, TheMenuSetsThePanelsWhileActiveDeleteNeedsItShiftLDoesNot)
{
	// The menu is closed: nothing but Shift+L, which flips the reveal-all.
	myMenu.myEntries = {{PL_AIPlayerRenderer::MENU_RELATIONS, true}};
	// Delete is held while the menu is closed and must have no effect; Shift+L in the same update
	// must work.
	myKeys.myDeleteFlag = true;
	myKeys.myShiftFlag = true;
	myKeys.myLFlag = true;
	myRenderer->UpdateDebugToggles(&myView);
	EXPECT_FALSE(myRenderer->IsRelationsOn());
	EXPECT_FALSE(myRenderer->IsAIOverlayOn());
	EXPECT_TRUE(myView.IsRevealAll());
	EXPECT_TRUE(myMapDrawers.myCalls.empty());

	// Open: the entries are copied, the map view chosen, Delete flips.
	myMenu.myActiveFlag = true;
	myMenu.myMapView = 3;
	// L is released so that this update leaves the reveal-all as it is and shows the menu's effect
	// alone.
	myKeys.myLFlag = false;
	myRenderer->UpdateDebugToggles(&myView);
	EXPECT_TRUE(myRenderer->IsRelationsOn());
	EXPECT_FALSE(myRenderer->IsPlayersOn());
	EXPECT_FALSE(myRenderer->IsGameStuffOn());
	EXPECT_TRUE(myRenderer->IsAIOverlayOn());
	EXPECT_TRUE(myView.IsRevealAll());
	// A single entry also shows that the update with the closed menu selected no map view.
	EXPECT_EQ(myMapDrawers.myCalls, std::vector<std::string>{"Select 3"});

	// L without Shift does nothing; Shift+L flips back.
	myKeys = {};
	myKeys.myLFlag = true;
	myRenderer->UpdateDebugToggles(&myView);
	EXPECT_TRUE(myView.IsRevealAll());
	myKeys.myShiftFlag = true;
	myRenderer->UpdateDebugToggles(&myView);
	EXPECT_FALSE(myView.IsRevealAll());

	// An input handler in another state, or none, blocks everything.
	for (const bool handlerFlag : {true, false})
	{
		myView.myHandlerFlag = handlerFlag;
		// The two rounds are a handler present in state 1 and no handler at all.
		myView.myHandlerState = handlerFlag ? 1 : 0;
		// With the entries gone, an update that ran would switch the relations off, and Shift+L,
		// still held from above, would flip the reveal-all. Both staying as they were shows that
		// nothing was read.
		myMenu.myEntries.clear();
		myRenderer->UpdateDebugToggles(&myView);
		EXPECT_TRUE(myRenderer->IsRelationsOn());
		EXPECT_FALSE(myView.IsRevealAll());
	}
}

TEST_F(PL_AIPlayerRendererTest, TheRelationPanelsListEveryKindInItsColourAndTheLinesJoinTheUnits)
{
	PLG_Unit* a = MakeUnitAt("pierRifles", 0, 300.0f);
	PLG_Unit* b = MakeUnitAt("tideRunner", 0, 320.0f);
	ASSERT_TRUE(a && b);
	PLG_UnitRelation& units = myGame->GetUnitRelations();
	// The following relation, kind 5, is made before the loading one, kind 0, so the expected
	// order below comes from the kinds and not from the order of creation.
	ASSERT_TRUE(units.CreateRelation(PLG_UnitRelation::Following, a, b));
	ASSERT_TRUE(units.CreateRelation(0, b, a));
	// No building 77 exists in this match. The panel prints the id all the same, but no line can
	// be drawn to it.
	ASSERT_TRUE(myGame->GetBuildingRelations().CreateRelation(PLG_BuildingRelation::ResidentOf, a, 77));
	// The index is the relation's kind: 2 prints as CONTAINER_PASSENGER in the player's panel, and
	// building kind 0 as ENTERING_BUILDING.
	myView.myUnitRelations[2].Add({b->GetUnitId(), a->GetUnitId()});
	myView.myBuildingRelations[0].Add({a->GetUnitId(), 77});
	OpenMenuWithEverythingOn();
	myMenu.myEntries[PL_AIPlayerRenderer::MENU_PLAYERS] = false;
	// The units' own debug lines stay out of this.
	myMenu.myEntries[PL_AIPlayerRenderer::MENU_GAME_STUFF] = false;
	myRenderer->UpdateDebugToggles(&myView);
	myRenderer->DrawGameDebug(myGame.get(), &myView, nullptr);

	// Instance ids are read back from the game, so the expected texts do not depend on how they
	// are handed out.
	const auto instance = [&](u32 aKind) { return std::to_string(units.GetRelations(aKind)[0]->GetInstanceId()); };
	const std::string ida = std::to_string(a->GetUnitId());
	const std::string idb = std::to_string(b->GetUnitId());
	const std::string resident = std::to_string(myGame->GetBuildingRelations().GetRelations(1)[0]->GetInstanceId());
	EXPECT_EQ(Panel("Game Relations", "Player Relations"),
		(std::vector<std::string>{"Game Relations", locDashes, "(" + instance(0) + ")CONTAINER_LOADING " + idb + " " + ida,
			"(" + instance(5) + ")MOVER_FOLLOWING " + ida + " " + idb, "(" + resident + ")INSIDE_BUILDING " + ida + " 77"}));
	// The player's own relations are plain pairs of ids, so their lines have no instance number in
	// front.
	EXPECT_EQ(Panel("Player Relations"),
		(std::vector<std::string>{"Player Relations", locDashes, "CONTAINER_PASSENGER " + idb + " " + ida, "ENTERING_BUILDING " + ida + " 77"}));

	// Places, scale and colours.
	const QG_RecordingGuiDrawer::Text* heading = FindText("Game Relations");
	ASSERT_NE(heading, nullptr);
	EXPECT_EQ(heading->myX, 0.0f);
	EXPECT_FLOAT_EQ(heading->myY, 0.05f);
	EXPECT_EQ(heading->myColour, 0u);
	EXPECT_EQ(heading->myScaleX, 1.0f);
	EXPECT_EQ(heading->myScaleY, 1.0f);
	const QG_RecordingGuiDrawer::Text* loading = FindText("(" + instance(0) + ")CONTAINER_LOADING " + idb + " " + ida);
	ASSERT_NE(loading, nullptr);
	// Heading and dashes take the first two lines, so the first relation stands two line heights
	// below 0.05.
	EXPECT_FLOAT_EQ(loading->myY, 0.05f + 2.0f * myDrawer.myLineHeight);
	EXPECT_EQ(loading->myColour, 0xFFFF0000u);
	EXPECT_EQ(FindText("(" + instance(5) + ")MOVER_FOLLOWING " + ida + " " + idb)->myColour, 0x00000000u);
	EXPECT_EQ(FindText("(" + resident + ")INSIDE_BUILDING " + ida + " 77")->myColour, 0xFFFF00FFu);
	EXPECT_EQ(FindText("Player Relations")->myX, 0.5f);
	EXPECT_EQ(FindText("CONTAINER_PASSENGER " + idb + " " + ida)->myColour, 0xFF0000FFu);

	// The lines: the unit relations in kind order; the building of the
	// resident relation is not in the match, so it has no line.
	ASSERT_EQ(myGameRenderer.myLines.size(), 2u);
	EXPECT_EQ(myGameRenderer.myLines[0].myColour, 0xFFFF0000u);
	// A line runs from the relation's first unit to its second; this one was created as (b, a), so
	// it starts at b.
	EXPECT_EQ(myGameRenderer.myLines[0].myStart.x, b->GetPosition()->x);
	EXPECT_EQ(myGameRenderer.myLines[0].myEnd.x, a->GetPosition()->x);
	EXPECT_EQ(myGameRenderer.myLines[1].myColour, 0x00000000u);
	EXPECT_EQ(myGameRenderer.myLines[1].myWidth, 1.0f);
	// The map overlay is drawn first, every frame.
	EXPECT_EQ(myMapDrawers.myCalls.back(), "DrawSelected");
}

TEST_F(PL_AIPlayerRendererTest, TheUnitsPanelMarksEveryIdAndSumsUpEachPlayersCommands)
{
	PLG_Unit* a = MakeUnitAt("pierRifles", 0, 300.0f);
	PLG_Unit* b = MakeUnitAt("duneRifles", 1, 500.0f);
	ASSERT_TRUE(a && b);
	// The steps let match time pass, as the command rates are divided by it.
	for (s32 i = 0; i < 8; ++i)
		(void)Step();
	PLG_PlayerContainer& players = myGame->GetPlayers();
	players.GetRecord(0)->SetName(u"Ada");
	players.GetRecord(1)->SetName(u"Bot");
	players.GetRecord(1)->myPlayerType = 1;
	PLG_Player& first = *players.GetSlot(0);
	// Cleared so that nothing counted while joining or stepping mixes with the numbers set below.
	std::fill(std::begin(first.myCommandCounts), std::end(first.myCommandCounts), 0u);
	std::fill(std::begin(players.GetSlot(1)->myCommandCounts), std::end(players.GetSlot(1)->myCommandCounts), 0u);
	// The indices are those of the counters. Index 11 is filled before index 3 with the same 3, so
	// the tie shows that Stop, index 3, comes first by index and not by time.
	first.myCommandCounts[4] = 6;
	first.myCommandCounts[11] = 3;
	first.myCommandCounts[3] = 3;
	first.myCommandCounts[12] = 1;
	OpenMenuWithEverythingOn();
	myMenu.myEntries[PL_AIPlayerRenderer::MENU_RELATIONS] = false;
	myRenderer->UpdateDebugToggles(&myView);
	myRenderer->DrawGameDebug(myGame.get(), &myView, nullptr);

	const std::vector<std::string> panel = Panel("Game Units");
	// The slice from panel.begin() + 7 further down needs at least seven lines.
	ASSERT_GE(panel.size(), 7u) << testing::PrintToString(myDrawer.Lines());
	const s32 nextFree = myGame->GetUnits().GetNextFreeId();
	std::string ids;
	// One mark for each of the 512 ids: a bar for the next free one, which wins over the rest, a
	// quote for a unit in use, a dot for an empty id. The panel prints them as two rows of 256.
	for (s32 id = 0; id < 512; ++id)
		ids += id == nextFree ? '|' : (myGame->GetUnits().GetUnit(u16(id)) ? '\'' : '.');
	EXPECT_EQ(panel[2], "2 units, next free id " + std::to_string(nextFree));
	EXPECT_EQ(panel[3], ids.substr(0, 256));
	EXPECT_EQ(panel[4], ids.substr(256));
	EXPECT_EQ(panel[5], "Player Info");
	const f32 elapsed = myGame->GetElapsedTime();
	// The expected rates divide by this value, so it must not be zero.
	ASSERT_GT(elapsed, 0.0f);
	const auto count = [&](const char* aLabel, s32 aCount) {
		char text[96];
		// With 6 commands in 2 s, for example, this gives "MoveToPosition: 6 (3.0 / sec)".
		std::snprintf(text, sizeof(text), "%s: %d (%.1f / sec)", aLabel, aCount, f64(aCount) / f64(elapsed));
		return std::string(text);
	};
	const auto player = [&](const char* aFormat, s32 aSlot, const char* aName) {
		char text[96];
		// The closing 1 is the unit count, as each player was given one unit above.
		std::snprintf(text, sizeof(text), aFormat, aSlot, aName, players.GetSlot(u32(aSlot))->myPlayer->GetAP(), 1);
		return std::string(text);
	};
	// Highest count first, equal counts in counter order; the second player
	// issued nothing and gets its line alone.
	EXPECT_EQ(std::vector<std::string>(panel.begin() + 7, panel.end()),
		(std::vector<std::string>{player("Player %d(HUMAN, %s): %d AP, %d units", 0, "Ada"), count("MoveToPosition", 6), count("Stop", 3),
			count("AttackUnit", 3), count("AttackUnits", 1), player("Player %d(AI, %s): %d AP, %d units", 1, "Bot")}));
	EXPECT_FLOAT_EQ(FindText("Game Units")->myY, 0.15f);
	EXPECT_EQ(FindText(count("Stop", 3))->myX, 0.1f);
	// Two blank lines before the players.
	EXPECT_FLOAT_EQ(FindText("Player Info")->myY, 0.15f + 7.0f * myDrawer.myLineHeight);
}

TEST_F(PL_AIPlayerRendererTest, ADrawerWithoutAFontPrintsEveryLineInPlace)
{
	ASSERT_NE(MakeUnitAt("pierRifles", 0, 300.0f), nullptr);
	// With a height of 0 each line adds nothing to its start, so all of them stay at 0.15.
	myDrawer.myLineHeight = 0.0f;
	// Called directly, so neither the menu nor the toggles play a part.
	myRenderer->DrawGameUnits(*myGame);
	// Without this an empty list would let the loop below pass without checking anything.
	ASSERT_FALSE(myDrawer.myTexts.empty());
	for (const QG_RecordingGuiDrawer::Text& text : myDrawer.myTexts)
		EXPECT_FLOAT_EQ(text.myY, 0.15f) << text.myText;
}

TEST_F(PL_AIPlayerRendererTest, TheLocalLineOfSightPanelShowsOneMarkPerUnitId)
{
	myView.myLineOfSight[0] = 0x05;  // ids 0 and 2
	// Byte n holds the ids 8n to 8n + 7, lowest bit first: byte 63 with bit 7 is 63 x 8 + 7 = 511,
	// the last mark of the second row (511 - 256 = 255).
	myView.myLineOfSight[63] = 0x80; // id 511
	myMenu.myActiveFlag = true;
	myMenu.myEntries = {{PL_AIPlayerRenderer::MENU_PLAYERS, true}};
	myRenderer->UpdateDebugToggles(&myView);
	// The panel draws from the view alone, so no game is passed.
	myRenderer->DrawGameDebug(nullptr, &myView, nullptr);
	std::string first(256, '.');
	first[0] = '\'';
	first[2] = '\'';
	std::string second(256, '.');
	second[255] = '\'';
	EXPECT_EQ(myDrawer.Lines(), (std::vector<std::string>{"Local LOS", locDashes, first, second}));
}

TEST_F(PL_AIPlayerRendererTest, TheComputerPlayersDrawOnlyWithTheOverlayOnAndTheirRootPresent)
{
	PL_RecordingComputerPlayer bot;
	QC_GrowingArray<PL_AIPlayerRenderer::ComputerPlayer*> bots;
	(void)bots.Init(1, 1);
	(void)bots.Add(&bot);
	myMenu.myActiveFlag = true;
	myKeys.myDeleteFlag = true;
	myRenderer->UpdateDebugToggles(&myView);
	ASSERT_TRUE(myRenderer->IsAIOverlayOn());
	myRenderer->DrawGameDebug(myGame.get(), &myView, &bots);
	// The overlay is on, but the container pointer is still null, and that alone keeps the bot
	// from being drawn.
	EXPECT_EQ(bot.myDrawCount, 0);
	IdleBotContainer root;
	PL_AIPlayerContainer::ourInstance = &root;
	myRenderer->DrawGameDebug(myGame.get(), &myView, &bots);
	EXPECT_EQ(bot.myDrawCount, 1);
	// Cleared before root, a local object, goes out of scope and leaves the global pointing at it.
	PL_AIPlayerContainer::ourInstance = nullptr;
}

// The AI's label table: rows by id in the order they came, a second row of
// an id refused, values and colours set by id; drawn under its heading, one
// line lower each, with the overlay.
TEST_F(PL_AIPlayerRendererTest, TheLabelTableKeepsOneRowAnIdAndDrawsThemInOrderUnderItsHeading)
{
	EXPECT_TRUE(myRenderer->AddLabel(7, "Harbor"));
	EXPECT_TRUE(myRenderer->AddLabel(3, "Bridge"));
	// The refused row must not change the first one either: entry 0 is still called Harbor below.
	EXPECT_FALSE(myRenderer->AddLabel(7, "Again"));
	EXPECT_TRUE(myRenderer->SetLabel(3, "0.75 far", 0xFF00FF00u));
	// Setting a value does not create a row, so an id that was never added is refused and the
	// table keeps two.
	EXPECT_FALSE(myRenderer->SetLabel(9, "none", 0xFFFF0000u));
	ASSERT_EQ(myRenderer->GetLabels().size(), 2u);
	EXPECT_EQ(myRenderer->GetLabels()[0].myName, "Harbor");

	myMenu.myActiveFlag = true;
	myKeys.myDeleteFlag = true;
	myRenderer->UpdateDebugToggles(&myView);
	ASSERT_TRUE(myRenderer->IsAIOverlayOn());
	myMenu.myEntries.clear();
	IdleBotContainer root;
	PL_AIPlayerContainer::ourInstance = &root;
	QC_GrowingArray<PL_AIPlayerRenderer::ComputerPlayer*> bots;
	(void)bots.Init(1, 1);
	myDrawer.myTexts.clear();
	// The table needs neither game nor view; an empty list of bots and a container are enough.
	myRenderer->DrawGameDebug(nullptr, nullptr, &bots);
	PL_AIPlayerContainer::ourInstance = nullptr;

	// Each row is the name, a blank and the value, so Harbor, which never got a value, ends in the
	// blank.
	const std::vector<std::string> lines{"Target   Importance TF  AF  OF  FL  WE  Diffic  AVG Strength W% Fit", "Harbor ", "Bridge 0.75 far"};
	// Asserted rather than expected, because the loop indexes myTexts by these three lines.
	ASSERT_EQ(myDrawer.Lines(), lines);
	// The heading and a row whose colour was never set are drawn with 0.
	const u32 colours[] = {0u, 0u, 0xFF00FF00u};
	for (size_t i = 0; i < lines.size(); ++i)
	{
		EXPECT_FLOAT_EQ(myDrawer.myTexts[i].myX, 0.36f) << i;
		EXPECT_FLOAT_EQ(myDrawer.myTexts[i].myY, 0.04f + f32(i) * myDrawer.myLineHeight) << i;
		EXPECT_EQ(myDrawer.myTexts[i].myColour, colours[i]) << i;
	}
}

TEST_F(PL_AIPlayerRendererTest, TheRendererIsTheProgramsDebugRendererWhileItLives)
{
	// Nothing in the test registers it: creating the renderer in SetUp made myGameRenderer
	// current, and destroying the renderer must take it back so that no stale pointer remains.
	EXPECT_EQ(TVNO_DebugRenderer::GetCurrent(), &myGameRenderer);
	myRenderer.reset();
	EXPECT_EQ(TVNO_DebugRenderer::GetCurrent(), nullptr);
}
