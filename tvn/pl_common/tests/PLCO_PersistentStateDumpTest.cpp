#include "PLCO_PersistenceStream.h"
#include "PLCO_Persistent.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistenceTestSupport.h"
#include "PLCO_PersistentStateDump.h"

#include <memory>

// The state dump: every kind of member and a dynamic member written as one
// line each, equal again after a save and load, and a changed value named by
// type, id and member.
namespace
{
	using PLCO_PersistenceTest::ourClock;

	class DumpedCrate : public PLCO_Persistent<DumpedCrate>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "DumpedCrate";

		explicit DumpedCrate(u32 anId)
			: PLCO_Persistent<DumpedCrate>(anId)
		{
			AddMemoryMember("myCount", &myCount);
			AddTimeMember("myOpenTime", &myOpenTime);
			AddPointerMember("myOther", &myOther);
			AddStringMember("myLabel", &myLabel);
			AddLocStringMember("myTitle", &myTitle);
			LoadMembers();
		}

		bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override
		{
			if (myItemCount == 0)
				return true;
			PLCO_PersistentDynamicMember* item = aLump.PersistDynamicMember("DumpedItem", 7);
			item->AddIntParameter("myWeight", myItemCount);
			item->AddLocStringParameter("myText", u"caf\u00e9");
			item->AddPointer("myOwner", "DumpedCrate", GetInstanceId());
			return true;
		}
		bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override
		{
			myItemCount = aMember.GetIntParameter("myWeight");
			return true;
		}

		u16 myCount = 0;
		f32 myOpenTime = -1.0f;
		PLCO_PersistentBase* myOther = nullptr;
		QC_Str<char> myLabel;
		QC_Str<char16_t> myTitle;
		s32 myItemCount = 0;
	};

	// One record longer than the dump writes as hex.
	class DumpedLedger : public PLCO_Persistent<DumpedLedger>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "DumpedLedger";

		explicit DumpedLedger(u32 anId)
			: PLCO_Persistent<DumpedLedger>(anId)
		{
			AddMemoryMember("myPages", &myPages);
			LoadMembers();
		}

		u8 myPages[1000] = {};
	};

	class PLCO_PersistentStateDumpTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		// The crates leave before their type list is shut down; left to the
		// fixture's destructor, the next test met the last one's crates.
		void TearDown() override
		{
			myFirst.reset();
			mySecond.reset();
			PLCO_PersistenceTest::Fixture::TearDown();
		}
		void MakeCrates()
		{
			myFirst = std::make_unique<DumpedCrate>(3);
			mySecond = std::make_unique<DumpedCrate>(1);
		}
		void FillCrates()
		{
			myFirst->myCount = 0x0102;
			myFirst->myOpenTime = 12.5f;
			myFirst->myOther = mySecond.get();
			myFirst->myLabel = "a \"red\" crate";
			myFirst->myTitle = u"Kiste";
			myFirst->myItemCount = 40;
		}

		std::unique_ptr<DumpedCrate> myFirst;
		std::unique_ptr<DumpedCrate> mySecond;
	};
}

TEST_F(PLCO_PersistentStateDumpTest, WritesEveryMemberOfEveryObjectByTypeAndId)
{
	ourClock = 10.0f;
	MakeCrates();
	FillCrates();
	const std::vector<std::string> expected = {
		"DumpedCrate 1 myCount = bytes 0000",
		"DumpedCrate 1 myOpenTime = time -1",
		"DumpedCrate 1 myOther = ref none",
		"DumpedCrate 1 myLabel = text \"\"",
		"DumpedCrate 1 myTitle = loctext \"\"",
		"DumpedCrate 3 myCount = bytes 0201",
		"DumpedCrate 3 myOpenTime = time 12.5",
		"DumpedCrate 3 myOther = ref DumpedCrate:1",
		"DumpedCrate 3 myLabel = text \"a \\\"red\\\" crate\"",
		"DumpedCrate 3 myTitle = loctext \"Kiste\"",
		"DumpedCrate 3 DumpedItem#7.myWeight = value \"40\"",
		"DumpedCrate 3 DumpedItem#7.myText = loctext \"caf\\u00E9\"",
		"DumpedCrate 3 DumpedItem#7.myOwner = ref DumpedCrate:3",
	};
	EXPECT_EQ(PLCO_PersistentStateDump::Lines(), expected);
}

TEST_F(PLCO_PersistentStateDumpTest, ALoadedStateDumpsAsSavedAndAChangedValueIsNamed)
{
	ourClock = 10.0f;
	MakeCrates();
	FillCrates();
	const std::vector<std::string> saved = PLCO_PersistentStateDump::Lines();
	const std::string stream = SaveStream();
	myFirst.reset();
	mySecond.reset();

	ASSERT_TRUE(StartLoadFrom(stream)) << AllLines();
	// Built in the other order: the dump sorts objects by id.
	mySecond = std::make_unique<DumpedCrate>(1);
	myFirst = std::make_unique<DumpedCrate>(3);
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	const std::vector<std::string> loaded = PLCO_PersistentStateDump::Lines();
	EXPECT_TRUE(PLCO_PersistentStateDump::Compare(saved, loaded).empty());
	EXPECT_EQ(PLCO_PersistentStateDump::Hash(saved), PLCO_PersistentStateDump::Hash(loaded));

	myFirst->myOpenTime = 13.0f;
	myFirst->myItemCount = 0;
	const std::vector<std::string> changed = PLCO_PersistentStateDump::Lines();
	const std::vector<std::string> expected = {
		"DumpedCrate 3 DumpedItem#7.myOwner: ref DumpedCrate:3 / absent",
		"DumpedCrate 3 DumpedItem#7.myText: loctext \"caf\\u00E9\" / absent",
		"DumpedCrate 3 DumpedItem#7.myWeight: value \"40\" / absent",
		"DumpedCrate 3 myOpenTime: time 12.5 / time 13",
	};
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(saved, changed), expected);
	EXPECT_NE(PLCO_PersistentStateDump::Hash(saved), PLCO_PersistentStateDump::Hash(changed));
}

// matchsim's form: the snapshot of a dump gives the lines, hash and
// differences of the lines, also where a text holds a line break.
TEST_F(PLCO_PersistentStateDumpTest, ASnapshotGivesTheLinesHashAndDifferencesOfItsLines)
{
	ourClock = 10.0f;
	MakeCrates();
	FillCrates();
	PLCO_PersistentStateDump::Snapshot before;
	PLCO_PersistentStateDump::Write(before);
	const std::vector<std::string> beforeLines = PLCO_PersistentStateDump::Lines();
	EXPECT_EQ(PLCO_PersistentStateDump::Lines(before), beforeLines);
	EXPECT_EQ(PLCO_PersistentStateDump::Hash(before), PLCO_PersistentStateDump::Hash(beforeLines));

	PLCO_PersistentStateDump::Snapshot same;
	PLCO_PersistentStateDump::Write(same);
	EXPECT_TRUE(PLCO_PersistentStateDump::Compare(before, same).empty());

	myFirst->myLabel = "two\nlines";
	PLCO_PersistentStateDump::Snapshot after;
	PLCO_PersistentStateDump::Write(after);
	const std::vector<std::string> afterLines = PLCO_PersistentStateDump::Lines(after);
	ASSERT_EQ(afterLines.size(), beforeLines.size());
	EXPECT_EQ(afterLines[8], "DumpedCrate 3 myLabel = text \"two\nlines\"");
	EXPECT_EQ(PLCO_PersistentStateDump::Hash(after), PLCO_PersistentStateDump::Hash(afterLines));
	const std::vector<std::string> expected = {"DumpedCrate 3 myLabel: text \"a \\\"red\\\" crate\" / text \"two\nlines\""};
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(before, after), expected);

	// Written again into the same snapshot: only the new state.
	PLCO_PersistentStateDump::Write(after);
	EXPECT_EQ(PLCO_PersistentStateDump::Lines(after), afterLines);

	// The snapshot's records are made again of those of its last dump: a
	// record that went, and came back, is written as a new dump writes it.
	myFirst->myItemCount = 0;
	PLCO_PersistentStateDump::Write(after);
	EXPECT_EQ(PLCO_PersistentStateDump::Lines(after), PLCO_PersistentStateDump::Lines());
	EXPECT_EQ(PLCO_PersistentStateDump::Lines(after).size(), afterLines.size() - 3);
	myFirst->myItemCount = 41;
	PLCO_PersistentStateDump::Write(after);
	EXPECT_EQ(PLCO_PersistentStateDump::Lines(after), PLCO_PersistentStateDump::Lines());
}

// A lump emptied for another object holds only the records asked for since,
// each with only the entries added since, and refuses no record the last
// object had.
TEST(PLCO_PersistentStateDump, AReusedLumpHoldsOnlyWhatWasAddedSince)
{
	PLCO_PersistenceDatabaseWriteLump lump(3);
	PLCO_PersistentDynamicMember* order = lump.PersistDynamicMember("Order", 1);
	ASSERT_NE(order, nullptr);
	order->AddIntParameter("myX", 5);
	order->AddStringParameter("myName", "a long name");
	order->AddLocStringParameter("myText", u"t");
	order->AddPointer("myUnit", "Unit", 9);
	ASSERT_NE(lump.PersistDynamicMember("Order", 2), nullptr);

	lump.Reuse(4);
	EXPECT_EQ(lump.GetInstanceId(), 4u);
	EXPECT_EQ(lump.GetDynamicMemberCount(), 0);
	PLCO_PersistentDynamicMember* again = lump.PersistDynamicMember("Move", 1);
	ASSERT_NE(again, nullptr);
	again->AddStringParameter("myName", "b");
	again->AddPointer("myTarget", "Building", 2);
	ASSERT_EQ(lump.GetDynamicMemberCount(), 1);
	EXPECT_STREQ(again->GetTypeName(), "Move");
	EXPECT_EQ(again->GetKey(), 1u);
	ASSERT_EQ(again->GetParameterCount(), 1);
	EXPECT_STREQ(again->GetParameterAt(0).myName, "myName");
	EXPECT_STREQ(again->GetParameterAt(0).myValue, "b");
	EXPECT_EQ(again->GetParameter("myX"), nullptr);
	EXPECT_EQ(again->GetLocStringParameterCount(), 0);
	ASSERT_EQ(again->GetPointerCount(), 1);
	EXPECT_STREQ(again->GetPointerAt(0).myName, "myTarget");
	EXPECT_STREQ(again->GetPointerAt(0).myTypeName, "Building");
	EXPECT_EQ(again->GetPointerAt(0).myId, 2u);
	EXPECT_NE(lump.PersistDynamicMember("Order", 1), nullptr);
	EXPECT_EQ(lump.PersistDynamicMember("Move", 1), nullptr) << "a duplicate of a record asked for since";
}

// A long record is its size and a hash of its bytes, which a change of any
// one byte changes: in each of the hash's lanes and in the bytes past its
// last full block of 32.
TEST_F(PLCO_PersistentStateDumpTest, ALongRecordIsItsSizeAndAHashThatAnyChangedByteChanges)
{
	auto ledger = std::make_unique<DumpedLedger>(5);
	for (u32 i = 0; i < sizeof(ledger->myPages); ++i)
		ledger->myPages[i] = u8(i * 7);
	const std::vector<std::string> lines = PLCO_PersistentStateDump::Lines();
	ASSERT_EQ(lines.size(), 1u);
	ASSERT_EQ(lines[0].rfind("DumpedLedger 5 myPages = bytes[1000] hash ", 0), 0u) << lines[0];
	EXPECT_EQ(lines[0].size(), std::string("DumpedLedger 5 myPages = bytes[1000] hash ").size() + 8);
	for (const u32 at : {0u, 8u, 16u, 31u, 500u, 992u, 999u})
	{
		ledger->myPages[at] ^= 1;
		EXPECT_NE(PLCO_PersistentStateDump::Lines(), lines) << "byte " << at;
		ledger->myPages[at] ^= 1;
	}
	EXPECT_EQ(PLCO_PersistentStateDump::Lines(), lines);
}
