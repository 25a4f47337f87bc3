/*
 * Pins the list of game actions: ids run from 0 to 102 without gaps, and GetName and FindId are
 * inverse to each other over that range.
 */
#include "PLCO_GameActions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(PLCO_GameActions, EveryIdHasOneNameThatLeadsBackToIt)
{
	std::set<std::string> names;
	for (s32 id = 0; id < PLCO_GameActions::COUNT; ++id)
	{
		const char* name = PLCO_GameActions::GetName(id);
		ASSERT_NE(name, nullptr) << id;
		// The insert reports false for a name already in the set, so two ids sharing a name fail
		// here.
		EXPECT_TRUE(names.insert(name).second) << name;
		EXPECT_EQ(PLCO_GameActions::FindId(name), id) << name;
	}
	EXPECT_EQ(names.size(), 103u);
}

TEST(PLCO_GameActions, IdsAreTheFixedPositionsOfTheList)
{
	struct Case
	{
		s32 myId;
		const char* myName;
	};
	// Literal ids catch an action inserted in the middle of the list: it would move CHAT from 63
	// to 64.
	const Case cases[] = {
		{PLCO_GameActions::CONTROL_FORWARD, "CONTROL_FORWARD"},
		{8, "SWITCH_MOUSELOOK"},
		{PLCO_GameActions::SELECT_SQUAD_3, "SELECT_SQUAD_3"},
		{28, "SHORTCUT_1"},
		{37, "SHORTCUT_10"},
		{63, "CHAT"},
		{PLCO_GameActions::GRAB_SCREENSHOT, "GRAB_SCREENSHOT"},
		{71, "CLOSE_OR_SKIP"},
		{72, "TOGGLE_CONSOLE"},
		{102, "RESTORE_CAMERA_8"},
	};
	for (const Case& c : cases)
		EXPECT_STREQ(PLCO_GameActions::GetName(c.myId), c.myName) << c.myId;
	EXPECT_EQ(PLCO_GameActions::GRAB_SCREENSHOT, 69);
}

TEST(PLCO_GameActions, UnknownNamesAndIdsFindNothing)
{
	EXPECT_EQ(PLCO_GameActions::GetName(-1), nullptr);
	EXPECT_EQ(PLCO_GameActions::GetName(103), nullptr);
	// Names match exactly, so a different case or one trailing space is enough to find nothing.
	EXPECT_EQ(PLCO_GameActions::FindId("control_forward"), PLCO_GameActions::NONE);
	EXPECT_EQ(PLCO_GameActions::FindId("CONTROL_FORWARD "), PLCO_GameActions::NONE);
	EXPECT_EQ(PLCO_GameActions::FindId(""), PLCO_GameActions::NONE);
	EXPECT_EQ(PLCO_GameActions::FindId(nullptr), PLCO_GameActions::NONE);
}
