/*
 * Checks the player record and the table that holds the records. The record tests fill public
 * fields directly or through Set, call CopyFrom or Release, and compare field by field, which
 * fixes what each call touches and what it leaves. The table test maps index to record and back
 * again. Each test builds its own objects, so their order does not matter.
 */
#include "PLCO_PlayerInfo.h"

#include "PLCO_PlayerInfoTable.h"

#include <gtest/gtest.h>

#include <memory>

TEST(PLCO_PlayerInfo, ANewRecordIsASpectatorWithoutTeam)
{
	PLCO_PlayerInfo record;
	EXPECT_TRUE(record.mySpectatorFlag);
	EXPECT_EQ(record.myTeam, 0);
	EXPECT_EQ(record.myName[0], 0);
	EXPECT_TRUE(record.myText.empty());
	EXPECT_TRUE(record.myPlayerList.empty());
	EXPECT_EQ(record.myVoiceKey, -1);
	EXPECT_EQ(record.mySpectatorMode, 0);
	EXPECT_EQ(record.myTeamChangesLeft, -1);
	EXPECT_FALSE(record.myAdminFlag);
}

TEST(PLCO_PlayerInfo, SetFillsTheRecordAndCutsTheNameTo24Characters)
{
	PLCO_PlayerInfo record;
	// The name has 30 characters, A to Z and then 0123, so the cut after 24 leaves A to X.
	record.Set(1, 2, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ai/easy.ice", 1, 0x1234u, 7, true);
	EXPECT_EQ(record.myReadyFlag, 1);
	EXPECT_EQ(record.myTeam, 2);
	EXPECT_EQ(std::u16string(record.myName), u"ABCDEFGHIJKLMNOPQRSTUVWX");
	EXPECT_EQ(record.myText, "ai/easy.ice");
	EXPECT_EQ(record.myPlayerType, 1);
	EXPECT_EQ(record.myRoleId, 0x1234u);
	EXPECT_EQ(record.myVoiceKey, 7);
	EXPECT_TRUE(record.myAdminFlag);

	// A null name is accepted and clears the name left by Set.
	record.SetName(nullptr);
	EXPECT_EQ(record.myName[0], 0);
}

TEST(PLCO_PlayerInfo, CopyFromLeavesTheListAndTextsAlone)
{
	PLCO_PlayerInfo source;
	source.Set(1, 2, u"Anna", "source text", 0, 5u, 9, true);
	source.myProfileId = 77;
	source.myParticipantId = 88;
	source.mySpectatorFlag = 0;
	source.mySpectatorMode = 2;
	source.myPlayerList = { 1, 2 };

	PLCO_PlayerInfo copy;
	// Values unlike the source's show that CopyFrom keeps them rather than clearing or merging
	// them.
	copy.myText = "own text";
	copy.myPlayerList = { 3 };
	copy.CopyFrom(source);

	EXPECT_EQ(copy.myTeam, 2);
	EXPECT_EQ(std::u16string(copy.myName), u"Anna");
	EXPECT_EQ(copy.myProfileId, 77);
	EXPECT_EQ(copy.myParticipantId, 88);
	EXPECT_FALSE(copy.mySpectatorFlag);
	EXPECT_EQ(copy.mySpectatorMode, 2);
	EXPECT_EQ(copy.myRoleId, 5u);
	EXPECT_EQ(copy.myVoiceKey, 9);
	EXPECT_TRUE(copy.myAdminFlag);
	EXPECT_EQ(copy.myText, "own text");
	EXPECT_EQ(copy.myPlayerList, (std::vector<u32>{ 3 }));
}

TEST(PLCO_PlayerInfo, ReleaseEmptiesTheListTextsAndContentEntries)
{
	PLCO_PlayerInfo record;
	record.Set(1, 2, u"Anna", "text", 0, 5u, 9, false);
	record.myPlayerList = { 1, 2 };
	record.myOwnContent.myId = 3;
	record.myOwnContent.myLocation = "content/a";
	record.Release();
	EXPECT_TRUE(record.myPlayerList.empty());
	EXPECT_EQ(record.myName[0], 0);
	EXPECT_TRUE(record.myText.empty());
	EXPECT_EQ(record.myOwnContent.myId, 0u);
	EXPECT_TRUE(record.myOwnContent.myLocation.empty());
	// The team from Set stays, so Release is not a full reset to a new record.
	EXPECT_EQ(record.myTeam, 2);
}

TEST(PLCO_PlayerInfoTable, IndexesMapToTheSixteenRecordsAndTheObserver)
{
	auto table = std::make_unique<PLCO_PlayerInfoTable>();
	// 0 to 15 are players and 255 is the observer; 16, 200, 254 and 256 have no record and give
	// null.
	const struct
	{
		u32 myIndex;
		const PLCO_PlayerInfo* myExpected;
	} cases[] = {
		{ 0, &table->myPlayers[0] },
		{ 15, &table->myPlayers[15] },
		{ 16, nullptr },
		{ 200, nullptr },
		{ 254, nullptr },
		{ 255, &table->myObserver },
		{ 256, nullptr },
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(table->GetPlayer(c.myIndex), c.myExpected) << c.myIndex;
		// A null pointer has no index of its own, so the way back is checked just for real
		// records.
		if (c.myExpected)
		{
			EXPECT_EQ(table->GetIndex(c.myExpected), c.myIndex) << c.myIndex;
		}
	}
	PLCO_PlayerInfo stranger;
	EXPECT_EQ(table->GetIndex(&stranger), PLCO_PlayerInfoTable::ourNotFoundIndex);
	EXPECT_EQ(table->GetIndex(nullptr), PLCO_PlayerInfoTable::ourNotFoundIndex);
}
