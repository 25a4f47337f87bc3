// The profile record's wire form, the profile cache and the id sets of the
// profile requests.
#include "QVH_Profile.h"
#include "QVH_ProfileCache.h"
#include "QVH_ProfileIdSet.h"
#include "QVH_TestMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
QVH_Profile MakeProfile(const char16_t* aName, u32 anId, u32 aClanId)
{
	return QVH_Test::MakeProfile(aName, anId, aClanId, 3, 7, QVH_Profile::CLAN_RANK_OFFICER);
}
} // namespace

TEST(QVH_Profile, TravelsAsNameIdClanStatusRankAndClanRank)
{
	QVH_Test::BareValues bare;
	QN_WriteMessage message(QVH_Test::CAPACITY);
	message.WriteDelimiter(25);
	MakeProfile(u"Ansgar", 0x01020304, 77).ToStream(message);

	QVH_Test::Payload expected;
	expected.U16(25).Wide(u"Ansgar").U32(0x01020304).U32(77).U32(3).U8(7).U8(2);
	EXPECT_EQ(QVH_Test::BytesOf(message), expected.Packet());

	std::unique_ptr<QN_ReadMessage> reader = expected.Reader();
	u16 number = 0;
	ASSERT_TRUE(reader->ReadDelimiter(number));
	QVH_Profile read;
	ASSERT_TRUE(read.FromStream(*reader));
	EXPECT_EQ(read, MakeProfile(u"Ansgar", 0x01020304, 77));
	EXPECT_TRUE(reader->AtEnd());
}

TEST(QVH_Profile, RefusesANameOfMoreThan24CharactersAndMissingFields)
{
	QVH_Test::BareValues bare;
	struct Case
	{
		const char* myWhat;
		QVH_Test::Payload myPayload;
		bool myReadFlag;
	};
	const std::u16string longest(24, u'x');
	Case cases[] = {
		{"24 characters", QVH_Test::Payload().Wide(longest).U32(1).U32(0).U32(0).U8(0).U8(0), true},
		{"empty name", QVH_Test::Payload().Wide(u"").U32(1).U32(0).U32(0).U8(0).U8(0), true},
		{"25 characters", QVH_Test::Payload().Wide(longest + u"y").U32(1).U32(0).U32(0).U8(0).U8(0), false},
		{"no clan rank", QVH_Test::Payload().Wide(u"a").U32(1).U32(0).U32(0).U8(0), false},
		{"no name count", QVH_Test::Payload().U8(0), false},
	};
	for (Case& c : cases)
	{
		QVH_Profile profile;
		EXPECT_EQ(profile.FromStream(*c.myPayload.Reader()), c.myReadFlag) << c.myWhat;
	}
	QVH_Profile profile;
	ASSERT_TRUE(profile.FromStream(*cases[0].myPayload.Reader()));
	EXPECT_EQ(std::u16string(profile.myName.GetText()), longest);
}

TEST(QVH_ProfileCache, MissLeavesTheCallersRecordAndAHitCopiesIt)
{
	QVH_ProfileCache cache;
	cache.AddOrUpdateProfile(MakeProfile(u"one", 5, 0));
	QVH_Profile out = MakeProfile(u"mine", 9, 9);
	EXPECT_FALSE(cache.GetProfile(6, out));
	EXPECT_EQ(out, MakeProfile(u"mine", 9, 9));
	EXPECT_TRUE(cache.GetProfile(5, out));
	EXPECT_EQ(out, MakeProfile(u"one", 5, 0));
}

TEST(QVH_ProfileCache, AppendsUnsortedSortsOnLookupAndUpdatesInPlace)
{
	QVH_ProfileCache cache;
	EXPECT_TRUE(cache.IsSorted());
	const u32 ids[] = {40, 0xFFFFFFF0u, 7, 300, 1};
	for (u32 id : ids)
		cache.AddOrUpdateProfile(MakeProfile(u"p", id, 0));
	EXPECT_FALSE(cache.IsSorted());

	// An update of an unsorted cache finds its record by scanning.
	cache.AddOrUpdateProfile(MakeProfile(u"renamed", 300, 12));
	EXPECT_EQ(cache.Count(), 5);

	QVH_Profile out;
	ASSERT_TRUE(cache.GetProfile(300, out));
	EXPECT_TRUE(cache.IsSorted());
	EXPECT_EQ(std::u16string(out.myName.GetText()), u"renamed");
	EXPECT_EQ(out.myClanId, 12u);
	for (u32 id : ids)
		EXPECT_TRUE(cache.GetProfile(id, out)) << id;

	// In place: the cache stays sorted; a new id makes the next lookup sort.
	cache.AddOrUpdateProfile(MakeProfile(u"again", 7, 1));
	EXPECT_TRUE(cache.IsSorted());
	EXPECT_EQ(cache.Count(), 5);
	cache.AddOrUpdateProfile(MakeProfile(u"new", 2, 0));
	EXPECT_FALSE(cache.IsSorted());
	ASSERT_TRUE(cache.GetProfile(2, out));
	EXPECT_EQ(std::u16string(out.myName.GetText()), u"new");

	cache.Clear();
	EXPECT_EQ(cache.Count(), 0);
	EXPECT_TRUE(cache.IsSorted());
	EXPECT_FALSE(cache.GetProfile(2, out));
	cache.AddOrUpdateProfile(MakeProfile(u"after", 2, 0));
	EXPECT_TRUE(cache.GetProfile(2, out));
}

TEST(QVH_ProfileCache, HoldsMoreThanItsFirstRoom)
{
	QVH_ProfileCache cache;
	for (u32 id = 3000; id > 0; --id)
		cache.AddOrUpdateProfile(MakeProfile(u"p", id, id));
	QVH_Profile out;
	for (u32 id = 1; id <= 3000; id += 97)
	{
		ASSERT_TRUE(cache.GetProfile(id, out)) << id;
		EXPECT_EQ(out.myClanId, id);
	}
	EXPECT_EQ(cache.Count(), 3000);
}

TEST(QVH_ProfileIdSet, KeepsIdsAscendingWithoutDuplicates)
{
	QVH_ProfileIdSet set(2, 2);
	const u32 ids[] = {9, 0x80000000u, 3, 9, 1, 0xFFFFFFFFu, 3};
	for (u32 id : ids)
		(void)set.Insert(id);
	ASSERT_EQ(set.Count(), 5);
	const u32 expected[] = {1, 3, 9, 0x80000000u, 0xFFFFFFFFu};
	for (s32 i = 0; i < 5; ++i)
		EXPECT_EQ(set[i], expected[i]);
	EXPECT_FALSE(set.Insert(9));
	EXPECT_TRUE(set.Remove(9));
	EXPECT_FALSE(set.Remove(9));
	EXPECT_FALSE(set.Contains(9));
	EXPECT_TRUE(set.Contains(0xFFFFFFFFu));
	set.RemoveLargest(2);
	EXPECT_EQ(set.Count(), 2);
	EXPECT_EQ(set[1], 3u);

	QVH_ProfileIdSet other(2, 2);
	(void)other.Insert(2);
	(void)other.Insert(3);
	set.TakeAll(other);
	EXPECT_TRUE(other.IsEmpty());
	EXPECT_EQ(set.Count(), 3);
	set.RemoveLargest(10);
	EXPECT_TRUE(set.IsEmpty());
}
