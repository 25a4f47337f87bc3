/*
 * Checks, without opening a dialog, how the launcher finds a button by id or by widget and whether
 * it accepts a command from a widget. A table of buttons goes into one launcher, and the expected
 * results are indices into that table.
 */
#include "TVN_Launcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
	struct LauncherLookupCase
	{
		const char* myName;
		s32 myId;
		u32 myWidget;
		// Index of the record found, -1 none.
		s32 myById;
		s32 myByWidget;
		// False only where the widget's button is greyed or hidden; a widget with no button is
		// accepted.
		bool myAcceptedFlag;
	};
}

TEST(TVN_Launcher, ButtonLookupsFindTheFirstMatchAndCommandsOfInactiveButtonsAreIgnored)
{
	// Ids 1115, 1116 (twice), 1117, 1118 on widgets 7, 8, 9, 0, 10.
	TVN_Launcher launcher;
	const struct
	{
		s32 myId;
		u32 myWidget;
		TVN_LauncherButton::State myState;
	} records[] = {
		{1115, 7, TVN_LauncherButton::STATE_NORMAL},
		{1116, 8, TVN_LauncherButton::STATE_HOVER},
		{1116, 9, TVN_LauncherButton::STATE_GREYED},
		{1117, 0, TVN_LauncherButton::STATE_NORMAL},
		{1118, 10, TVN_LauncherButton::STATE_HIDDEN},
	};
	std::vector<TVN_LauncherButton*> buttons;
	for (const auto& record : records)
	{
		auto button = std::make_unique<TVN_LauncherButton>();
		button->myId = record.myId;
		button->myWidget = record.myWidget;
		button->myState = record.myState;
		// The launcher takes the button over, and the returned pointer is kept to compare lookups
		// by identity.
		buttons.push_back(launcher.AddButton(std::move(button)));
	}

	// Widget 9 shows the difference: id 1116 finds record 1, the first with that id, while the
	// widget finds record 2, which is greyed and so refused.
	const LauncherLookupCase cases[] = {
		{"normal", 1115, 7, 0, 0, true},
		{"hover", 1116, 8, 1, 1, true},
		{"greyed, second of its id", 1116, 9, 1, 2, false},
		{"hidden", 1118, 10, 4, 4, false},
		{"no widget matches nothing", 1117, 0, 3, -1, true},
		{"neither", 9999, 99, -1, -1, true},
	};
	for (const LauncherLookupCase& testCase : cases)
	{
		SCOPED_TRACE(testCase.myName);
		EXPECT_EQ(launcher.FindButtonById(testCase.myId), testCase.myById < 0 ? nullptr : buttons[size_t(testCase.myById)]);
		EXPECT_EQ(launcher.FindButtonByWindow(testCase.myWidget),
			testCase.myByWidget < 0 ? nullptr : buttons[size_t(testCase.myByWidget)]);
		EXPECT_EQ(launcher.AcceptsCommandFrom(testCase.myWidget), testCase.myAcceptedFlag);
	}

	TVN_Launcher empty;
	EXPECT_EQ(empty.FindButtonById(1115), nullptr);
	EXPECT_EQ(empty.FindButtonByWindow(7), nullptr);
	EXPECT_TRUE(empty.AcceptsCommandFrom(7));
}
