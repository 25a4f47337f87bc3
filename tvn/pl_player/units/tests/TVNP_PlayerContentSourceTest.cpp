// Which picture a player's units wear: the online client's picture cache
// must be active; without an options record the owner's picture is looked
// up; the master switch off shows none; a friend's picture follows the
// friends switch and anybody else's the switch of everybody else's.
#include "TVNP_FakePlayerContent.h"

#include <gtest/gtest.h>

namespace
{
	constexpr u32 FRIEND = 8002;
	constexpr u32 STRANGER = 9003;
	constexpr u32 NO_PICTURE = 9004;
}

TEST(TVNP_PlayerContentSourceTest, TheOnlineOptionsDecideInTheirOrderWhosePictureIsShown)
{
	EXPECT_EQ(TVNP_PlayerContentSource::FindUnitContent(FRIEND), nullptr) << "no online client";

	const struct
	{
		const char* myCase;
		bool myCacheActiveFlag;
		bool myHasOptionsFlag;
		bool myShowContentFlag;
		bool myShowFriendsFlag;
		bool myShowOthersFlag;
		u32 myOwner;
		const char* myPicture; // null: none
		bool myLooksUpFlag; // the cache is asked
	} cases[] = {
		{ "the cache is disabled", false, true, true, true, true, FRIEND, nullptr, false },
		{ "no options record", true, false, false, false, false, STRANGER, "stranger.dds", true },
		{ "everything shown, a friend", true, true, true, true, true, FRIEND, "friend.dds", true },
		{ "everything shown, anybody else", true, true, true, true, true, STRANGER, "stranger.dds", true },
		{ "everything shown, no picture cached", true, true, true, true, true, NO_PICTURE, nullptr, true },
		{ "the master switch off", true, true, false, true, true, FRIEND, nullptr, false },
		{ "friends' pictures off, a friend", true, true, true, false, true, FRIEND, nullptr, false },
		{ "friends' pictures off, anybody else", true, true, true, false, true, STRANGER, "stranger.dds", true },
		{ "everybody else's off, anybody else", true, true, true, true, false, STRANGER, nullptr, false },
		{ "everybody else's off, a friend", true, true, true, true, false, FRIEND, "friend.dds", true },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myCase);
		TVNP_FakePlayerContent online;
		online.myCacheActiveFlag = c.myCacheActiveFlag;
		online.myHasOptionsFlag = c.myHasOptionsFlag;
		online.mySwitches.myShowContentFlag = c.myShowContentFlag;
		online.mySwitches.myShowFriendsContentFlag = c.myShowFriendsFlag;
		online.mySwitches.myShowOthersContentFlag = c.myShowOthersFlag;
		online.myFriends = { FRIEND };
		online.myPictures = { { FRIEND, "friend.dds" }, { STRANGER, "stranger.dds" } };
		const char* picture = TVNP_PlayerContentSource::FindUnitContent(c.myOwner);
		if (c.myPicture)
		{
			ASSERT_NE(picture, nullptr);
			EXPECT_STREQ(picture, c.myPicture);
		}
		else
			EXPECT_EQ(picture, nullptr);
		// A look-up asks once for the owner's profile picture; a switch that
		// hides the picture, or an inactive cache, asks nothing.
		EXPECT_EQ(online.myLookUps.size(), c.myLooksUpFlag ? 1u : 0u);
		for (const auto& lookUp : online.myLookUps)
		{
			EXPECT_EQ(lookUp.first, c.myOwner);
			EXPECT_EQ(lookUp.second, TVNP_PlayerContentSource::CONTENT_PROFILE);
		}
	}
	EXPECT_EQ(TVNP_PlayerContentSource::GetSource(), nullptr);
}
