// The colour lookups by relation to the viewer: players by record and slot,
// shades by team, command points, health, the custom colours of the
// viewer's own team, and the players' online name colours.
#include "TVNP_VisualConfig.h"

#include "TVNP_FakeOnlineColors.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"

#include <gtest/gtest.h>

namespace
{
	class TVNP_VisualConfigColorsTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			myOriginal = TVNP_VisualConfig::GetInstance();
			TVNP_VisualConfig& c = TVNP_VisualConfig::GetInstance();
			// Every colour names its set and shade: 0xSS00000H.
			c.mySelfPlayerColors = {0x10000000, 0x10000001, 0x10000002};
			c.myFriendlyPlayerColors = {0x20000000, 0x20000001, 0x20000002};
			c.myEnemyPlayerColors = {0x30000000, 0x30000001, 0x30000002};
			c.mySecondEnemyPlayerColors = {0x40000000, 0x40000001, 0x40000002};
			c.myNeutralPlayerColors = {0x50000000, 0x50000001, 0x50000002};
			c.myNeutralCommandPointColor = 0x5000000C;
			c.myHealthAbove75Color = 75;
			c.myHealthAbove50Color = 50;
			c.myHealthAbove25Color = 25;
			c.myHealthBelow25Color = 0;
			c.myOwnTeam = 1;
			c.ClearCustomColors();
			for (u32 slot = 0; slot < 16; ++slot)
				myTable.GetPlayer(slot)->myTeam = slot < 8 ? 1 : 2;
			myTable.GetPlayer(7)->myTeam = 0;
		}
		void TearDown() override
		{
			TVNP_VisualConfig::GetInstance() = myOriginal;
			TVNP_VisualConfig::SetOnlineColorSource(nullptr);
		}

		TVNP_VisualConfig& Config() { return TVNP_VisualConfig::GetInstance(); }

		TVNP_VisualConfig myOriginal = TVNP_VisualConfig::GetInstance();
		PLCO_PlayerInfoTable myTable;
	};
}

TEST_F(TVNP_VisualConfigColorsTest, ColoursFollowTheRelationToTheViewersTeam)
{
	const struct
	{
		s32 myTeam;
		u32 myShade;
		u32 myColor;
		u32 myCommandPointColor;
	} relations[] = {
		{1, 0, 0x20000000, 0x20000002}, {1, 1, 0x20000001, 0x20000002}, {1, 2, 0x20000002, 0x20000002},
		{2, 0, 0x30000000, 0x30000002}, {2, 2, 0x30000002, 0x30000002}, {3, 1, 0x30000001, 0x30000002},
		{0, 0, 0x50000000, 0x5000000C}, {0, 2, 0x50000002, 0x5000000C},
	};
	for (const auto& r : relations)
	{
		EXPECT_EQ(Config().GetRelationColor(r.myShade, r.myTeam), r.myColor) << r.myTeam << " " << r.myShade;
		EXPECT_EQ(Config().GetCommandPointColor(r.myTeam), r.myCommandPointColor) << r.myTeam;
	}
	EXPECT_EQ(Config().GetNeutralColor(1), 0x50000001u);
	EXPECT_EQ(Config().GetSelfHighlight(), 0x10000002u);
	EXPECT_EQ(Config().GetEnemyHighlight(), 0x30000002u);
	EXPECT_EQ(Config().GetSecondEnemyHighlight(), 0x40000002u);

	const struct
	{
		u32 mySlot;
		u32 myColor;
	} slots[] = {{0, 0x20000002}, {7, 0x50000002}, {9, 0x30000002}, {16, 0x50000002}, {200, 0x50000002}, {255, 0x50000002}};
	for (const auto& s : slots)
		EXPECT_EQ(Config().GetPlayerColorBySlot(myTable, s.mySlot), s.myColor) << s.mySlot;
	myTable.GetPlayer(PLCO_PlayerInfoTable::ourObserverIndex)->myTeam = 2;
	EXPECT_EQ(Config().GetPlayerColorBySlot(myTable, 255), 0x30000002u);

	// The comparisons are strict.
	const struct
	{
		f32 myFraction;
		u32 myColor;
	} health[] = {{1.0f, 75}, {0.76f, 75}, {0.75f, 50}, {0.5f, 25}, {0.26f, 25}, {0.25f, 0}, {0.0f, 0}};
	for (const auto& h : health)
		EXPECT_EQ(Config().GetHealthColor(h.myFraction), h.myColor) << h.myFraction;
}

TEST_F(TVNP_VisualConfigColorsTest, CustomColoursTakeEightPlayersAndShowOnlyToTheirOwnTeam)
{
	// A player's second colour replaces the first in the same entry.
	const s32 first = Config().SetCustomColor(myTable, *myTable.GetPlayer(1), 0x11);
	EXPECT_GE(first, 0);
	EXPECT_EQ(Config().SetCustomColor(myTable, *myTable.GetPlayer(1), 0x22), first);
	EXPECT_EQ(Config().GetCustomColor(myTable, *myTable.GetPlayer(1), 0), 0x22);
	// Nine players: eight are stored, the ninth gets -1.
	s32 stored = 1;
	for (u32 slot = 2; slot <= 9; ++slot)
		stored += Config().SetCustomColor(myTable, *myTable.GetPlayer(slot), s32(0x100 + slot)) >= 0 ? 1 : 0;
	EXPECT_EQ(stored, 8);
	EXPECT_EQ(Config().GetCustomColor(myTable, *myTable.GetPlayer(9), 8), -1);
	// Another team's player shows none to the viewer of team 1, although one
	// is stored; its own team sees it.
	EXPECT_EQ(Config().GetCustomColor(myTable, *myTable.GetPlayer(8), 0), -1);
	EXPECT_EQ(Config().GetCustomColor(myTable, *myTable.GetPlayer(8), 9), 0x108);
	// Colour 0 frees the entry, which the ninth player then takes.
	EXPECT_GE(Config().SetCustomColor(myTable, *myTable.GetPlayer(1), 0), 0);
	EXPECT_EQ(Config().GetCustomColor(myTable, *myTable.GetPlayer(1), 0), -1);
	EXPECT_GE(Config().SetCustomColor(myTable, *myTable.GetPlayer(9), 0x109), 0);
	Config().ClearCustomColors();
	EXPECT_EQ(Config().GetCustomColor(myTable, *myTable.GetPlayer(9), 8), -1);
}

// The online name colours are taken only while the master connection is
// connected, only for the players whose profiles the service holds; every
// other slot, and every slot while the connection is down, keeps its last
// colour. A record without a profile (0) is never looked up.
TEST_F(TVNP_VisualConfigColorsTest, OnlineNameColoursAreTakenForFoundProfilesWhileConnected)
{
	constexpr u32 SELF = 1001, FRIEND = 1002, CLAN_MATE = 1003, UNKNOWN = 4444;
	myTable.GetPlayer(0)->myProfileId = s32(SELF);
	myTable.GetPlayer(3)->myProfileId = s32(FRIEND);
	myTable.GetPlayer(5)->myProfileId = s32(UNKNOWN);
	myTable.GetPlayer(15)->myProfileId = s32(CLAN_MATE);
	u32 expected[16];
	for (u32 slot = 0; slot < 16; ++slot)
		Config().myOnlineNameColors[slot] = expected[slot] = 0xAA0000 + slot;
	const auto expectColours = [&](const char* aStage) {
		for (u32 slot = 0; slot < 16; ++slot)
			EXPECT_EQ(Config().myOnlineNameColors[slot], expected[slot]) << aStage << ", slot " << slot;
	};

	// No online session: nothing changes.
	Config().UpdateOnlineColors(myTable);
	expectColours("without a source");

	TVNP_FakeOnlineColors online;
	online.myColors = {{SELF, 0xFFDC60}, {FRIEND, 0x60E060}, {CLAN_MATE, 0x60B0FF}, {0, 0xBAD}};
	online.myConnectedFlag = false;
	Config().UpdateOnlineColors(myTable);
	expectColours("not connected");

	online.myConnectedFlag = true;
	Config().UpdateOnlineColors(myTable);
	expected[0] = 0xFFDC60;
	expected[3] = 0x60E060;
	expected[15] = 0x60B0FF;
	expectColours("connected");

	// A profile the cache no longer holds keeps its colour; a changed one
	// takes the new one.
	online.myColors.erase(FRIEND);
	online.myColors[SELF] = 0x123456;
	Config().UpdateOnlineColors(myTable);
	expected[0] = 0x123456;
	expectColours("a profile gone");
	online.myConnectedFlag = false;
	online.myColors[FRIEND] = 0x111111;
	Config().UpdateOnlineColors(myTable);
	expectColours("connection lost");

	// One record's lookup answers the same, and leaves the colour alone
	// when it finds nothing.
	u32 colour = 7;
	EXPECT_FALSE(TVNP_VisualConfig::FindOnlineNameColor(*myTable.GetPlayer(3), colour));
	online.myConnectedFlag = true;
	EXPECT_TRUE(TVNP_VisualConfig::FindOnlineNameColor(*myTable.GetPlayer(3), colour));
	EXPECT_EQ(colour, 0x111111u);
	colour = 7;
	EXPECT_FALSE(TVNP_VisualConfig::FindOnlineNameColor(*myTable.GetPlayer(5), colour));
	EXPECT_FALSE(TVNP_VisualConfig::FindOnlineNameColor(*myTable.GetPlayer(9), colour));
	EXPECT_EQ(colour, 7u);
}
