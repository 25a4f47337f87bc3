// The developer debug menu: its lines and tree, the toggles with their
// links, groups and radio options, the presets of the developer keys, the
// clicks on the laid-out panel, the drawn texts and colours, and the values
// kept in the profile across a restart.
#include "PLP_DebugMenu.h"

#include "LogCapture.h"
#include "PLCO_Profile.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	std::string Narrow(const char16_t* aText)
	{
		std::string text;
		for (; *aText; ++aText)
			text += char(*aText);
		return text;
	}

	// One hundredth of the screen per character, lines two hundredths high.
	f32 locWidth(const char16_t* aText, void*)
	{
		f32 width = 0.0f;
		for (; *aText; ++aText)
			width += 0.01f;
		return width;
	}
	const PLP_DebugMenu::Measure locMeasure{ 0.02f, &locWidth, nullptr };

	// The lines that are on.
	std::vector<s32> OnLines(const PLP_DebugMenu& aMenu)
	{
		std::vector<s32> on;
		for (s32 i = 0; i < PLP_DebugMenu::ourNumItems; ++i)
		{
			if (aMenu.GetValue(i) == 1 && aMenu.GetItem(i).myKind != PLP_DebugMenu::KIND_COUNTER)
				on.push_back(i);
		}
		return on;
	}

	class PLP_DebugMenuTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
			myKeptDocuments = documents ? documents : "";
			myHadDocumentsFlag = documents != nullptr;
			ASSERT_EQ(setenv("XDG_DOCUMENTS_DIR", myDocuments.Path().c_str(), 1), 0);
			ASSERT_TRUE(myMenu.Build(nullptr, nullptr));
		}
		void TearDown() override
		{
			if (myHadDocumentsFlag)
				(void)setenv("XDG_DOCUMENTS_DIR", myKeptDocuments.c_str(), 1);
			else
				(void)unsetenv("XDG_DOCUMENTS_DIR");
		}

		LogCapture myLog;
		TestTempFolder myDocuments;
		std::string myKeptDocuments;
		bool myHadDocumentsFlag = false;
		PLP_DebugMenu myMenu;
	};
}

// The lines as built: texts, kinds, the tree, the links of the radio options
// and of the art team's unit lines.
TEST_F(PLP_DebugMenuTest, BuildMakesTheFiftySevenLinesOfTheTree)
{
	const struct
	{
		s32 myIndex;
		const char* myText;
		s32 myKind;
		s32 myParent;
		s32 myLink;
		s32 myLinkValue;
	} lines[] = {
		{ 0, "=Effects=", PLP_DebugMenu::KIND_TOGGLE, 57, 57, 0 },
		{ 1, "=Game=", PLP_DebugMenu::KIND_TOGGLE, 32, 57, 0 },
		{ 8, "command points", PLP_DebugMenu::KIND_TOGGLE, 2, 57, 0 },
		{ 22, "More Info", PLP_DebugMenu::KIND_TOGGLE, 21, 57, 0 },
		{ 28, "3D/2D Sound Usage", PLP_DebugMenu::KIND_TOGGLE, 27, 57, 0 },
		{ 31, "Toggle Mode", PLP_DebugMenu::KIND_COUNTER, 30, 57, 0 },
		{ 33, "=Toggle all in Player=", PLP_DebugMenu::KIND_GROUP, 57, 57, 0 },
		{ 36, "None", PLP_DebugMenu::KIND_RADIO, 35, 31, 2 },
		{ 40, "Forest", PLP_DebugMenu::KIND_RADIO, 35, 31, 8 },
		{ 45, "Physical Rep", PLP_DebugMenu::KIND_TOGGLE, 44, 19, -1 },
		{ 46, "Visual Rep", PLP_DebugMenu::KIND_TOGGLE, 44, 18, -1 },
		{ 56, "Unit phys box", PLP_DebugMenu::KIND_TOGGLE, 53, 57, 0 },
	};
	for (const auto& line : lines)
	{
		const PLP_DebugMenu::Item& item = myMenu.GetItem(line.myIndex);
		EXPECT_EQ(Narrow(item.myText), line.myText) << line.myIndex;
		EXPECT_EQ(item.myKind, line.myKind) << line.myIndex;
		EXPECT_EQ(item.myParent, line.myParent) << line.myIndex;
		EXPECT_EQ(item.myLink, line.myLink) << line.myIndex;
		EXPECT_EQ(item.myLinkValue, line.myLinkValue) << line.myIndex;
	}
	EXPECT_EQ(myMenu.GetItem(31).myCount, 9);
	EXPECT_EQ(myMenu.GetItem(38).myRadioGroup, 35);
	EXPECT_EQ(myMenu.GetFont(), 0);
	EXPECT_FALSE(myMenu.IsActive());
	EXPECT_TRUE(myMenu.IsShown());
	// The counter counts as on; nothing else is.
	EXPECT_TRUE(myMenu.IsOn(31));
	EXPECT_EQ(OnLines(myMenu), std::vector<s32>{});
}

// Visibility, depth and children: closed headings hide their lines, group
// lines never do.
TEST_F(PLP_DebugMenuTest, ClosedHeadingsHideTheirLinesGroupLinesDoNot)
{
	const struct
	{
		s32 myIndex;
		bool myVisibleFlag;
		s32 myDepth;
		s32 myChildren;
	} closed[] = {
		{ 0, true, 0, 0 }, { 1, true, 0, 4 }, { 14, true, 0, 8 }, { 2, false, 1, 7 }, { 3, false, 2, 0 }, { 31, false, 1, 0 },
		{ 32, true, 0, 1 }, { 35, false, 1, 5 }, { 49, false, 3, 0 },
	};
	for (const auto& line : closed)
	{
		EXPECT_EQ(myMenu.IsItemVisible(line.myIndex), line.myVisibleFlag) << line.myIndex;
		EXPECT_EQ(myMenu.GetDepth(line.myIndex), line.myDepth) << line.myIndex;
		EXPECT_EQ(myMenu.CountChildren(line.myIndex), line.myChildren) << line.myIndex;
	}
	myMenu.SetValue(1, 1);
	EXPECT_TRUE(myMenu.IsItemVisible(2));
	EXPECT_FALSE(myMenu.IsItemVisible(3));
	myMenu.SetValue(2, 1);
	EXPECT_TRUE(myMenu.IsItemVisible(3));
}

// A toggle flips (2 or more becomes 1), writes its link, a group line sets
// its leaves, a radio option clears its group and writes the map mode.
TEST_F(PLP_DebugMenuTest, TogglesFollowTheirLinksGroupsAndRadioGroups)
{
	EXPECT_EQ(myMenu.ToggleItem(45), 1);
	EXPECT_EQ(myMenu.GetValue(19), 1);
	EXPECT_EQ(myMenu.ToggleItem(45), 0);
	EXPECT_EQ(myMenu.GetValue(19), 0);
	myMenu.SetValue(13, 2);
	EXPECT_EQ(myMenu.ToggleItem(13), 1);

	// The group turns every leaf below it on, headings keep their state.
	EXPECT_EQ(myMenu.ToggleItem(32), 1);
	EXPECT_EQ(OnLines(myMenu), (std::vector<s32>{ 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 32 }));
	EXPECT_EQ(myMenu.ToggleItem(32), 0);
	EXPECT_EQ(OnLines(myMenu), std::vector<s32>{ 13 });

	EXPECT_EQ(myMenu.ToggleItem(37), 1);
	EXPECT_EQ(myMenu.GetMapViewMode(), 3);
	EXPECT_EQ(myMenu.ToggleItem(40), 1);
	EXPECT_EQ(myMenu.GetMapViewMode(), 8);
	EXPECT_EQ(myMenu.GetValue(37), 0);
	EXPECT_EQ(myMenu.GetValue(40), 1);
	// The counter wraps after its ninth value.
	myMenu.SetValue(31, 7);
	myMenu.CycleMapViewMode();
	EXPECT_EQ(myMenu.GetMapViewMode(), 8);
	myMenu.CycleMapViewMode();
	EXPECT_EQ(myMenu.GetMapViewMode(), 0);
}

// The presets of the developer keys: each opens its headings and sets its
// group to the toggled line's new state; the panel is active and hidden and
// the profile holds the values.
TEST_F(PLP_DebugMenuTest, PresetsSetTheirGroupsAndKeepThePanelHidden)
{
	PLCO_Profile profile(nullptr);
	const struct
	{
		s32 myPreset;
		std::vector<s32> myOn;
	} cases[] = {
		{ 2, { 14, 15, 16, 17, 18, 19, 20, 21, 23, 24, 25 } },
		// The same again turns the group off; the headings stay open.
		{ 2, { 14, 16 } },
		{ 0, { 1, 2, 3, 4, 5, 14, 16 } },
		{ 1, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 16 } },
		{ 3, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 16, 27, 28, 29 } },
		{ 4, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 21, 22, 27, 28, 29 } },
		{ 5, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 21, 22, 27, 28, 29, 30 } },
		{ 9, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 21, 22, 27, 28, 29, 30 } },
	};
	for (const auto& entry : cases)
	{
		myMenu.SetActive(false);
		myMenu.SetShown(true);
		myMenu.ApplyPreset(entry.myPreset, &profile);
		EXPECT_EQ(OnLines(myMenu), entry.myOn) << entry.myPreset;
		EXPECT_TRUE(myMenu.IsActive());
		EXPECT_FALSE(myMenu.IsShown());
		for (s32 i = 0; i < PLP_DebugMenu::ourNumItems; ++i)
			ASSERT_EQ(profile.GetDebugViewFlags()[i], myMenu.GetValue(i) ? 1u : 0u) << entry.myPreset << ": " << i;
	}
	EXPECT_EQ(myMenu.GetMapViewMode(), 1);
}

// Clicks land on the line whose box (indented by depth, as wide as its
// text) holds the pointer; a long list goes on in a new column; every frame
// of the shown panel saves the values, a hidden or inactive panel does
// nothing.
TEST_F(PLP_DebugMenuTest, AClickTogglesTheLineUnderThePointerAndTheValuesAreKept)
{
	PLCO_Profile profile(nullptr);
	// Inactive: nothing.
	myMenu.Update(locMeasure, 0.06f, 0.055f, true, &profile);
	EXPECT_EQ(myMenu.GetValue(0), 0);
	myMenu.SetActive(true);
	// Line 0 "=Effects=" at (0.05, 0.05), 0.09 wide.
	myMenu.Update(locMeasure, 0.06f, 0.055f, true, &profile);
	EXPECT_EQ(myMenu.GetValue(0), 1);
	EXPECT_EQ(profile.GetDebugViewFlags()[0], 1u);
	// Past its text, or without a click: nothing.
	myMenu.Update(locMeasure, 0.145f, 0.055f, true, &profile);
	myMenu.Update(locMeasure, 0.06f, 0.055f, false, &profile);
	EXPECT_EQ(myMenu.GetValue(0), 1);
	// "=Game=" is the second visible line: it opens.
	myMenu.Update(locMeasure, 0.06f, 0.075f, true, &profile);
	EXPECT_EQ(myMenu.GetValue(1), 1);
	EXPECT_TRUE(myMenu.IsItemVisible(2));
	// "Game stuff" below it, indented.
	PLP_DebugMenu::Box boxes[PLP_DebugMenu::ourNumItems];
	myMenu.Layout(locMeasure, true, boxes);
	EXPECT_FLOAT_EQ(boxes[2].myLeft, 0.08f);
	EXPECT_FLOAT_EQ(boxes[2].myTop, 0.09f);
	EXPECT_FLOAT_EQ(boxes[2].myRight, 0.18f);
	myMenu.Update(locMeasure, 0.081f, 0.091f, true, &profile);
	EXPECT_EQ(myMenu.GetValue(2), 1);
	// Everything open: the lines run into a second column after y 0.75.
	for (s32 i = 0; i < PLP_DebugMenu::ourNumItems; ++i)
	{
		if (myMenu.GetItem(i).myKind == PLP_DebugMenu::KIND_TOGGLE)
			myMenu.SetValue(i, 1);
	}
	myMenu.Layout(locMeasure, false, boxes);
	s32 secondColumn = 0;
	for (const PLP_DebugMenu::Box& box : boxes)
		secondColumn += box.myLeft >= 0.3f ? 1 : 0;
	EXPECT_GT(secondColumn, 0);
	EXPECT_FLOAT_EQ(boxes[0].myRight - boxes[0].myLeft, 0.2f);
	// Hidden: no clicks.
	myMenu.SetShown(false);
	myMenu.Update(locMeasure, 0.06f, 0.055f, true, &profile);
	EXPECT_EQ(myMenu.GetValue(0), 1);
}

// The drawn lines: "+" before headings, the counter's value after it, and
// the four colours by heading and state.
TEST_F(PLP_DebugMenuTest, TheDrawnTextAndColourOfALine)
{
	myMenu.SetValue(31, 3);
	myMenu.SetValue(14, 1);
	const struct
	{
		s32 myIndex;
		const char* myText;
		u32 myColor;
	} lines[] = {
		{ 31, "Toggle Mode=3", 0xFFFFFFFFu },
		{ 14, "+=Player=", 0xFFFFFF40u },
		{ 1, "+=Game=", 0xFFA0A040u },
		{ 0, "=Effects=", 0xFFA0A0A0u },
	};
	for (const auto& line : lines)
	{
		char16_t text[48];
		myMenu.GetDrawnText(line.myIndex, text, 48);
		EXPECT_EQ(Narrow(text), line.myText);
		EXPECT_EQ(myMenu.GetColor(line.myIndex), line.myColor) << line.myIndex;
	}
}

// The values survive a restart in the profile's file; the map mode starts
// at 0 again.
TEST_F(PLP_DebugMenuTest, TheValuesComeBackFromTheSavedProfile)
{
	{
		PLCO_Profile profile(nullptr);
		myMenu.ApplyPreset(3, &profile);
		myMenu.ApplyPreset(5, &profile);
		ASSERT_TRUE(profile.Save()) << myLog.Joined();
	}
	PLCO_Profile profile(nullptr);
	ASSERT_TRUE(profile.Load()) << myLog.Joined();
	ASSERT_TRUE(profile.GetDebugViewFlagsLoadedFlag());
	PLP_DebugMenu menu;
	ASSERT_TRUE(menu.Build(nullptr, &profile));
	EXPECT_EQ(OnLines(menu), (std::vector<s32>{ 14, 27, 28, 29, 30 }));
	EXPECT_EQ(menu.GetMapViewMode(), 0);
}
