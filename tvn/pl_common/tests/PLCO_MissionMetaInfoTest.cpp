/*
 * Reads map files into PLCO_MissionMetaInfo objects and checks their texts, numbers, digest and
 * content identifier. An object is filled either directly by Init or through Get, which keeps one
 * counted object per path until Release has been called for each Get. The identifier comes from
 * the digest over the map's files or, when that digest is empty, from the map path; ExpectedId
 * computes it separately for comparison. Map paths are relative to the current folder, so the
 * tests that alter maps first copy them to the fixture's own folder and then make that the current
 * one.
 */
#include "PLCO_MissionMetaInfo.h"

#include "PLCO_CampaignTestSupport.h"
#include "QVH_Tiger.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
	class PLCO_MissionMetaInfoTest : public PLCO_CampaignData::Fixture
	{
	};

	// The identifier computed the documented way from a text: the text and
	// its terminator at the start of 128 bytes of 0x01, the first 8 bytes of
	// the block's Tiger digest, low word first.
	u64 ExpectedId(const std::string& aText)
	{
		// The text must be at most 127 characters long, since its terminator has to fit into the
		// 128 bytes as well. The filling comes first, so that the bytes after the terminator keep
		// the value 0x01.
		u8 block[128];
		std::memset(block, 0x01, sizeof(block));
		std::memcpy(block, aText.c_str(), aText.size() + 1);
		QVH_CryptoHash hash = QVH_Tiger::Hash(block, sizeof(block));
		u64 id = 0;
		// Runs from the last byte to the first, so byte 0 ends up lowest: the digest bytes 01 02
		// 03 04 05 06 07 08 give 0x0807060504030201.
		for (int i = 7; i >= 0; --i)
			id = id << 8 | hash.myData[i];
		return id;
	}

	// A string must not be built from a null pointer, so null turns into an empty text. The checks
	// that use this therefore accept null and empty alike.
	std::u16string MetaWide(const char16_t* aText) { return aText ? aText : u""; }
}

TEST_F(PLCO_MissionMetaInfoTest, ReadsTheMapsNamesPlayfieldTeamsAndSettings)
{
	PLCO_MissionMetaInfo info;
	ASSERT_TRUE(info.Init("maps/dunes/dunes.ice"));
	EXPECT_EQ(std::string(info.GetMapFile()), "maps/dunes/dunes.ice");
	EXPECT_EQ(MetaWide(info.GetName()), u"Dunes");
	// The placeholder stays in the text; the number is not filled in by the object.
	EXPECT_EQ(MetaWide(info.GetSPName()), u"Operation %d: Dunes");
	EXPECT_EQ(MetaWide(info.GetDescription()), u"Dunes in full.");
	EXPECT_EQ(MetaWide(info.GetSPDescription()), u"Briefing: Dunes");
	EXPECT_EQ(MetaWide(info.GetLoadingScreenText()), u"Sand everywhere.");
	EXPECT_EQ(std::string(info.GetOverviewMapFile()), "maps/dunes/overview.dds");
	EXPECT_FLOAT_EQ(info.GetPlayfieldMinX(), -250.5f);
	EXPECT_FLOAT_EQ(info.GetPlayfieldMinZ(), -100.0f);
	EXPECT_FLOAT_EQ(info.GetPlayfieldMaxX(), 1500.0f);
	EXPECT_FLOAT_EQ(info.GetPlayfieldMaxZ(), 1250.25f);
	EXPECT_EQ(info.GetAllowedTeam1(), 1);
	EXPECT_EQ(info.GetAllowedTeam2(), 3);
	EXPECT_EQ(info.GetInitialAp(), 1200);
	EXPECT_EQ(info.GetMaxAp(), 4000);
	EXPECT_EQ(info.GetInitialTickets(), 350);
	EXPECT_EQ(std::string(info.GetGameMode()), "Domination");
	EXPECT_EQ(std::string(info.GetMapListName()), "dunes");
	// An object filled by Init, without Get, counts as held once.
	EXPECT_EQ(info.GetReferenceCount(), 1);
}

TEST_F(PLCO_MissionMetaInfoTest, EmptySinglePlayerTextsFallBackToTheNameAndDescription)
{
	PLCO_MissionMetaInfo info;
	ASSERT_TRUE(info.Init("maps/harbor/harbor.ice"));
	EXPECT_EQ(MetaWide(info.GetSPName()), u"Harbor");
	EXPECT_EQ(MetaWide(info.GetSPDescription()), u"Hold the harbor.");
	// The loading screen text is looked up silently.
	EXPECT_EQ(MetaWide(info.GetLoadingScreenText()), u"");
	EXPECT_EQ(CountLines("myLoadingScreenText"), 0) << AllLines();
}

TEST_F(PLCO_MissionMetaInfoTest, DigestsAndIdentifiersMatchAnIndependentComputation)
{
	// Digests from Python's hashlib; identifiers from the digest text, or
	// from the map path when one of the map's files is missing or named
	// outside the data root.
	const std::map<std::string, std::string> expected = PLCO_CampaignData::ExpectedDigests();
	// Guards the loop below, which would pass without checking anything if the list were empty.
	ASSERT_EQ(expected.size(), 9u);
	for (const auto& [path, digest] : expected)
	{
		myLog->Clear();
		PLCO_MissionMetaInfo info;
		ASSERT_TRUE(info.Init(path.c_str())) << path;
		EXPECT_EQ(std::string(info.GetDigest()), digest) << path;
		// An empty expected digest marks a map that could not be digested, and its path then takes
		// the place of the digest text.
		EXPECT_EQ(info.GetContentId(), ExpectedId(digest.empty() ? path : digest)) << path;
		// The line ending in " (2)" belongs to the fallback: it is logged once when the path is
		// used and not at all otherwise. It carries the identifier as a decimal number.
		EXPECT_EQ(CountLines(" (2)"), digest.empty() ? 1 : 0) << path << "\n" << AllLines();
		if (digest.empty())
		{
			EXPECT_EQ(CountLines(" - " + std::to_string(info.GetContentId()) + " (2)"), 1) << AllLines();
		}
	}
}

TEST_F(PLCO_MissionMetaInfoTest, IdenticalMapsShareTheIdentifierOnlyWhenAllTheirFilesExist)
{
	PLCO_MissionMetaInfo twinA, twinB, lostA, lostB;
	ASSERT_TRUE(twinA.Init("maps/twin_a/twin.ice"));
	ASSERT_TRUE(twinB.Init("maps/twin_b/twin.ice"));
	ASSERT_TRUE(lostA.Init("maps/lost_a/lost.ice"));
	ASSERT_TRUE(lostB.Init("maps/lost_b/lost.ice"));
	// The twins differ only in their path, and the path plays no part once a digest exists. The
	// other two have no digest, so their different paths give different identifiers.
	EXPECT_EQ(twinA.GetContentId(), twinB.GetContentId());
	EXPECT_NE(lostA.GetContentId(), lostB.GetContentId());
}

TEST_F(PLCO_MissionMetaInfoTest, AZeroByteAppendedWithinTheLastChunkLeavesTheIdentifier)
{
	// A copy of the harbor map whose 713-byte path file then gains a zero.
	std::filesystem::copy("maps", myFolder.Path() + "/maps", std::filesystem::copy_options::recursive);
	// Comes after the copy, because "maps" in the line above is still looked up from the old
	// current folder.
	std::filesystem::current_path(myFolder.Path());
	PLCO_MissionMetaInfo before;
	ASSERT_TRUE(before.Init("maps/harbor/harbor.ice"));
	// Without a digest the identifier would depend on the path alone, and the comparisons below
	// would say nothing about the file's content.
	ASSERT_STRNE(before.GetDigest(), "");
	// The stream is a temporary that is closed at the end of the statement, so the byte is in the
	// file before the map is read again.
	std::ofstream("maps/harbor/h1.p3b", std::ios::binary | std::ios::app).put('\0');
	PLCO_MissionMetaInfo after;
	ASSERT_TRUE(after.Init("maps/harbor/harbor.ice"));
	EXPECT_STREQ(after.GetDigest(), before.GetDigest());
	EXPECT_EQ(after.GetContentId(), before.GetContentId());

	// A byte that is not zero does change it.
	std::ofstream("maps/harbor/h1.p3b", std::ios::binary | std::ios::app).put('\1');
	PLCO_MissionMetaInfo changed;
	ASSERT_TRUE(changed.Init("maps/harbor/harbor.ice"));
	EXPECT_NE(changed.GetContentId(), before.GetContentId());
}

TEST_F(PLCO_MissionMetaInfoTest, StartingApSetsTheMaximumAndTheStartTwoThousandBelow)
{
	// Parsed before Init, which applies the option. It replaces the map's own 4000 and 1200: the
	// maximum becomes 5000 and the start 5000 - 2000 = 3000. The tickets stay as the map has them.
	ASSERT_TRUE(QC_CommandLine::Parse("tvn.exe -startingap 5000"));
	PLCO_MissionMetaInfo info;
	ASSERT_TRUE(info.Init("maps/dunes/dunes.ice"));
	EXPECT_EQ(info.GetMaxAp(), 5000);
	EXPECT_EQ(info.GetInitialAp(), 3000);
	EXPECT_EQ(info.GetInitialTickets(), 350);
}

TEST_F(PLCO_MissionMetaInfoTest, MissingMembersReadAsEmptyAndZero)
{
	PLCO_MissionMetaInfo info;
	ASSERT_TRUE(info.Init("maps/nostats/nostats.ice"));
	EXPECT_EQ(MetaWide(info.GetName()), u"");
	EXPECT_EQ(MetaWide(info.GetSPName()), u"");
	EXPECT_EQ(info.GetMaxAp(), 0);
	EXPECT_EQ(info.GetAllowedTeam1(), 0);
	EXPECT_FLOAT_EQ(info.GetPlayfieldMaxX(), 0.0f);
	// The overview path is still filled in, within the map's own folder, although the other texts
	// of this map read as empty.
	EXPECT_EQ(std::string(info.GetOverviewMapFile()), "maps/nostats/overview.dds");
	EXPECT_STREQ(info.GetDigest(), "");
	EXPECT_EQ(info.GetContentId(), ExpectedId("maps/nostats/nostats.ice"));
}

TEST_F(PLCO_MissionMetaInfoTest, AMapThatDoesNotLoadGivesNoObjectAndOneError)
{
	PLCO_MissionMetaInfo info;
	EXPECT_FALSE(info.Init("maps/nowhere/nowhere.ice"));
	EXPECT_EQ(CountLines("Failed to read mission meta data for file maps/nowhere/nowhere.ice"), 1) << AllLines();
	EXPECT_EQ(PLCO_MissionMetaInfo::Get("maps/nowhere/nowhere.ice"), nullptr);
	// Nothing was cached: a second attempt fails again.
	EXPECT_EQ(PLCO_MissionMetaInfo::Get("maps/nowhere/nowhere.ice"), nullptr);
	// One line from Init and one from each of the two calls of Get: a failed load is tried again
	// and not remembered.
	EXPECT_EQ(CountLines("Failed to read mission meta data"), 3);
}

TEST_F(PLCO_MissionMetaInfoTest, ThePathKeepsOneSharedCountedObject)
{
	PLCO_MissionMetaInfo* first = PLCO_MissionMetaInfo::Get("maps/dunes/dunes.ice");
	ASSERT_NE(first, nullptr);
	PLCO_MissionMetaInfo* second = PLCO_MissionMetaInfo::Get("maps/dunes/dunes.ice");
	EXPECT_EQ(second, first);
	EXPECT_EQ(first->GetReferenceCount(), 2);
	// Another spelling of the path is another object.
	PLCO_MissionMetaInfo* other = PLCO_MissionMetaInfo::Get("maps/dunes/Dunes.ice");
	// The file is found under this spelling as well, so it is the comparison of the paths, which
	// heeds case, that keeps the two objects apart.
	ASSERT_NE(other, nullptr);
	EXPECT_NE(other, first);
	PLCO_MissionMetaInfo::Release(other);

	PLCO_MissionMetaInfo::Release(second);
	EXPECT_EQ(first->GetReferenceCount(), 1);
	// Gives up the last reference; first and second must not be used from here on.
	PLCO_MissionMetaInfo::Release(first);
	// The last release removed it: the next Get builds a new object.
	PLCO_MissionMetaInfo* fresh = PLCO_MissionMetaInfo::Get("maps/dunes/dunes.ice");
	ASSERT_NE(fresh, nullptr);
	// The count is checked and not the address, because a new object may be given the memory of
	// the old one.
	EXPECT_EQ(fresh->GetReferenceCount(), 1);
	PLCO_MissionMetaInfo::Release(fresh);
}

TEST_F(PLCO_MissionMetaInfoTest, ALongMapPathIsCutToTheDigestBlock)
{
	// A map whose files are missing and whose path is longer than the block.
	const std::string folder = "maps/" + std::string(140, 'x');
	// 5 + 140 + 9 = 154 characters, more than the 128 bytes of the block.
	const std::string path = folder + "/long.ice";
	std::filesystem::create_directories(myFolder.Path() + "/" + folder);
	std::filesystem::copy_file("maps/nostats/nostats.ice", myFolder.Path() + "/" + path);
	// Changed only after the map was copied, since the source path is relative to the old folder.
	std::filesystem::current_path(myFolder.Path());
	PLCO_MissionMetaInfo info;
	ASSERT_TRUE(info.Init(path.c_str()));
	EXPECT_STREQ(info.GetDigest(), "");
	// The block holds 127 characters and the terminator, so paths of this length that agree in
	// their first 127 characters would share an identifier.
	EXPECT_EQ(info.GetContentId(), ExpectedId(path.substr(0, 127)));
}
