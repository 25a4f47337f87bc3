// The map list: maps found by path and identifier, each listed once with one
// reference, and the references given back with the list.
#include "TVNO_MapList.h"

#include "PLCO_CampaignTestSupport.h"
#include "PLCO_MissionMetaInfo.h"

#include <gtest/gtest.h>

namespace
{
	class TVNO_MapListTest : public PLCO_CampaignData::Fixture
	{
	};
}

TEST_F(TVNO_MapListTest, AMapIsListedOnceAndFoundByItsPathAndIdentifier)
{
	PLCO_MissionMetaInfo* dunes = nullptr;
	{
		TVNO_MapList list;
		EXPECT_EQ(list.FindMapByName("maps/dunes/dunes.ice"), nullptr);
		EXPECT_EQ(list.FindMapByHash(0, 0), nullptr);
		dunes = list.FindOrAddMap("maps/dunes/dunes.ice");
		ASSERT_NE(dunes, nullptr);
		EXPECT_EQ(dunes->GetReferenceCount(), 1);
		// Listed already: the same record, no further reference.
		EXPECT_EQ(list.FindOrAddMap("maps/dunes/dunes.ice"), dunes);
		EXPECT_EQ(dunes->GetReferenceCount(), 1);
		EXPECT_EQ(list.Count(), 1);
		// The path is compared byte for byte.
		EXPECT_EQ(list.FindMapByName("maps/dunes/Dunes.ice"), nullptr);
		const u64 id = dunes->GetContentId();
		EXPECT_EQ(list.FindMapByHash(static_cast<u32>(id), static_cast<u32>(id >> 32)), dunes);
		EXPECT_EQ(list.FindMapByHash(static_cast<u32>(id >> 32), static_cast<u32>(id)), nullptr);
		// A map that does not load leaves the list as it was.
		EXPECT_EQ(list.FindOrAddMap("maps/nowhere/nowhere.ice"), nullptr);
		EXPECT_EQ(list.Count(), 1);

		// Someone else holds the map too; the list's end gives its own back.
		ASSERT_EQ(PLCO_MissionMetaInfo::Get("maps/dunes/dunes.ice"), dunes);
	}
	EXPECT_EQ(dunes->GetReferenceCount(), 1);
	PLCO_MissionMetaInfo::Release(dunes);
}
