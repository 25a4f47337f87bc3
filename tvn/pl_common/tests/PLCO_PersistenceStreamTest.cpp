/*
 * Pins down the byte layout of a saved stream and how the loader treats good, odd and damaged
 * input. Streams are either produced by SaveStream and compared with bytes put together from U32
 * and Text, or put together by hand and fed to the loader. The layout nests: a count of databases,
 * one per type; in each a count of lumps, one per object; in each lump member records and then
 * dynamic records. Failed loads must also leave the manager out of its loading state, so that the
 * next case can start.
 */
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_Persistent.h"
#include "PLCO_PersistenceTestSupport.h"

#include <cstring>
#include <memory>

namespace
{
	using PLCO_PersistenceTest::Text;
	using PLCO_PersistenceTest::U32;

	// A type whose members the test chooses.
	class StreamThing : public PLCO_Persistent<StreamThing>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "StreamThing";

		// With aWithMembersFlag false nothing is registered here, so a test can add members of its
		// own afterwards and know exactly what gets saved. With true the object has one raw and
		// one text member, which a running load can fill.
		explicit StreamThing(u32 anId = 0, bool aWithMembersFlag = true)
			: PLCO_Persistent<StreamThing>(anId)
		{
			if (aWithMembersFlag)
			{
				AddMemoryMember("abc", &myValue);
				AddStringMember("myText", &myText);
			}
			LoadMembers();
		}

		u32 myValue = 0;
		QC_Str<char> myText;
	};

	// Registers no members, so its objects have nothing to save.
	class StreamEmptyThing : public PLCO_Persistent<StreamEmptyThing>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "StreamEmptyThing";
	};

	// Serves as a type that is registered while no object of it exists.
	class StreamUnusedThing : public PLCO_Persistent<StreamUnusedThing>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "StreamUnusedThing";
	};

	class PLCO_PersistenceStreamTest : public PLCO_PersistenceTest::Fixture
	{
	};

	// A small valid stream with every member kind and a dynamic record.
	std::string EveryKindStream()
	{
		// The lump starts with its id, 1, and its count of member records, 6. Each record is a
		// tag, a name and a value: 0 wide text, 1 raw bytes, 2 reference, 3 narrow text, 4 time, 5
		// past time. A wide text has a two-byte count of units. Strings with zero bytes pass an
		// explicit length, as they would otherwise end at the first zero, and the literals are
		// split because "\x00B" would be read as one hex escape.
		std::string lump = U32(1) + U32(6)
			+ U32(0) + Text("myTitle") + std::string("\x02\x00" "A\x00" "B\x00", 6)
			+ U32(1) + Text("abc") + U32(4) + std::string("\x2a\x00\x00\x00", 4)
			+ U32(2) + Text("myOwner") + Text("StreamThing") + U32(1)
			+ U32(3) + Text("myText") + Text("hello")
			+ U32(4) + Text("myTime") + std::string("\x00\x00\x80\x3f", 4)
			+ U32(5) + Text("myPast") + std::string("\x00\x00\x80\xbf", 4)
			+ U32(1) + Text("Order") + U32(3)
			+ U32(1) + Text("myKind") + Text("7")
			+ U32(1) + Text("myText") + std::string("\x01\x00" "Z\x00", 4)
			+ U32(1) + Text("myTarget") + Text("StreamThing") + U32(1);
		// One database, its type name and one lump in front of the lump's own bytes. The outer
		// counts have to agree with what follows.
		return U32(1) + Text("StreamThing") + U32(1) + lump;
	}
}

TEST_F(PLCO_PersistenceStreamTest, OneObjectWithOneRawMemberGivesTheDocumentedBytes)
{
	StreamThing thing(0, false);
	// Each byte differs, so the expected 01 02 03 04 also proves that the low byte comes first.
	// The variable is registered by address and read at the save, so it must still be alive then.
	u32 value = 0x04030201;
	thing.AddMemoryMember("abc", &value);
	// In order: one database, its name, one lump, lump id 1, one member, tag 1 for raw bytes, the
	// name, the size 4, the bytes, and no dynamic records.
	const std::string expected = U32(1) + Text("StreamThing") + U32(1) + U32(1) + U32(1) + U32(1) + Text("abc")
		+ U32(4) + std::string("\x01\x02\x03\x04", 4) + U32(0);
	EXPECT_EQ(SaveStream(), expected);
}

TEST_F(PLCO_PersistenceStreamTest, TypesWithoutObjectsOrMembersAreLeftOutOfTheStream)
{
	PLCO_PersistentInstanceManager<StreamUnusedThing>::Register();
	StreamEmptyThing empty;
	StreamThing silent(0, false);
	// The only object here with members to save. The silent one shares its type, which shows that
	// objects are left out one by one and not only by type.
	StreamThing counted(0, true);
	counted.myValue = 9;
	const std::string stream = SaveStream();
	ASSERT_GE(stream.size(), 8u);
	EXPECT_EQ(stream.substr(0, 4), U32(1));
	EXPECT_EQ(stream.substr(4, 4 + std::strlen("StreamThing")), Text("StreamThing"));
	// Offset 19 is the database count (4), the name's length (4) and the 11 characters of
	// "StreamThing". The eight bytes there are the lump count and the id of the first lump.
	EXPECT_EQ(stream.substr(19, 8), U32(1) + U32(counted.GetInstanceId())) << "only the object with members has a lump";
	EXPECT_EQ(stream.find("StreamEmptyThing"), std::string::npos);
	EXPECT_EQ(stream.find("StreamUnusedThing"), std::string::npos);
}

TEST_F(PLCO_PersistenceStreamTest, AHandMadeStreamWithEveryRecordKindLoads)
{
	const std::string stream = EveryKindStream();
	std::string path = myFolder.File("kinds.bin");
	TestTempFolder::Write(path, stream);
	QF_File file;
	ASSERT_TRUE(file.Open(path.c_str(), QF_File::MODE_READ));
	// Calls the parser directly, without opening a load, so no type needs registering and the
	// result belongs to the test. The unique_ptr frees it, and the lump and record pointers below
	// are valid only as long as it lives.
	std::unique_ptr<PLCO_PersistenceLoadedDatabases> databases(PLCO_PersistenceManager::LoadDatabases(file));
	ASSERT_NE(databases, nullptr) << AllLines();
	const PLCO_PersistenceDatabaseRead* database = PLCO_PersistenceManager::FindDatabaseRead(*databases, "StreamThing");
	ASSERT_NE(database, nullptr);
	// Type names are matched with regard to case.
	EXPECT_EQ(PLCO_PersistenceManager::FindDatabaseRead(*databases, "streamthing"), nullptr);
	const PLCO_PersistenceDatabaseReadLump* lump = database->FindLump(1);
	ASSERT_NE(lump, nullptr);
	EXPECT_EQ(database->FindLump(2), nullptr);

	ASSERT_NE(lump->FindLocStringRecord("myTitle"), nullptr);
	EXPECT_TRUE(lump->FindLocStringRecord("myTitle")->myText == u"AB");
	ASSERT_NE(lump->FindMemoryRecord("abc"), nullptr);
	EXPECT_EQ(lump->FindMemoryRecord("abc")->myByteCount, 4);
	// 42 is the 0x2a written as the first of the four bytes.
	EXPECT_EQ(lump->FindMemoryRecord("abc")->myBytes[0], 42);
	ASSERT_NE(lump->FindPointerRecord("myOwner"), nullptr);
	EXPECT_STREQ(lump->FindPointerRecord("myOwner")->myTypeName, "StreamThing");
	EXPECT_EQ(lump->FindPointerRecord("myOwner")->myId, 1u);
	ASSERT_NE(lump->FindStringRecord("myText"), nullptr);
	EXPECT_STREQ(lump->FindStringRecord("myText")->myText, "hello");
	ASSERT_NE(lump->FindTimeRecord("myTime"), nullptr);
	EXPECT_EQ(lump->FindTimeRecord("myTime")->myTime, 1.0f);
	// Both time records carry a plain float; the flag comes from the tag, 4 for myTime and 5 for
	// myPast. Without it a marker of -1 would look like an offset of one second back.
	EXPECT_FALSE(lump->FindTimeRecord("myTime")->myPastFlag);
	ASSERT_NE(lump->FindTimeRecord("myPast"), nullptr);
	EXPECT_TRUE(lump->FindTimeRecord("myPast")->myPastFlag);
	EXPECT_EQ(lump->FindStringRecord("abc"), nullptr) << "a record of another kind is not seen";

	ASSERT_EQ(lump->GetDynamicMemberCount(), 1);
	const PLCO_PersistentDynamicMember* order = lump->GetDynamicMember(0);
	EXPECT_STREQ(order->GetTypeName(), "Order");
	EXPECT_EQ(order->GetKey(), 3u);
	EXPECT_EQ(order->GetIntParameter("myKind"), 7);
	// Wrapped in a string so that the texts are compared and not the pointers.
	EXPECT_TRUE(QC_Str<char16_t>(order->GetTextParameter()) == u"Z");
	ASSERT_NE(order->GetPointer("myTarget"), nullptr);
	EXPECT_EQ(order->GetPointer("myTarget")->myId, 1u);
}

TEST_F(PLCO_PersistenceStreamTest, EveryCutOfAValidStreamFailsTheLoadWithoutReadingPastTheEnd)
{
	PLCO_PersistentInstanceManager<StreamThing>::Register();
	const std::string stream = EveryKindStream();
	// The whole stream has to load first; otherwise the cuts below could fail for some other
	// reason and prove nothing. FinishLoad closes that load before the loop starts new ones.
	ASSERT_TRUE(StartLoadFrom(stream)) << AllLines();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad());
	// Runs from the empty stream to the one that lacks just its last byte, so each field is cut at
	// its start and inside.
	for (size_t length = 0; length < stream.size(); ++length)
	{
		SCOPED_TRACE(length);
		EXPECT_FALSE(StartLoadFrom(stream.substr(0, length)));
		EXPECT_FALSE(PLCO_PersistenceManager::IsLoading());
	}
}

TEST_F(PLCO_PersistenceStreamTest, DamagedCountsAndTagsFailTheLoadWithoutHugeAllocations)
{
	PLCO_PersistentInstanceManager<StreamThing>::Register();
	// Ends right after the lump id, so a case goes on with the member count.
	const std::string head = U32(1) + Text("StreamThing") + U32(1) + U32(1);
	struct Case
	{
		const char* myName;
		std::string myStream;
		const char* myLine;
	};
	// Each case breaks one value and names the log line it must cause. Tag 6 is the first past the
	// known 0 to 5. 0x80000000 is negative as an s32, so a signed comparison with the bytes left
	// would let it through. The wide text claims 65535 units, or 131070 bytes, where only 6
	// follow.
	const Case cases[] = {
		{"a member tag of 6", head + U32(1) + U32(6) + Text("x") + U32(0) + U32(0), "invalid member type encountered (6)"},
		{"four billion databases", U32(0xFFFFFFFFu) + Text("StreamThing") + U32(0), "damaged stream"},
		{"four billion lumps", U32(1) + Text("StreamThing") + U32(0xFFFFFFFFu) + U32(1) + U32(0) + U32(0), "damaged stream"},
		{"four billion members", head + U32(0xFFFFFFFFu) + U32(3) + Text("a") + Text("b"), "damaged stream"},
		{"a raw block of 2 GB", head + U32(1) + U32(1) + Text("abc") + U32(0x7FFFFFF0u) + "abcd" + U32(0), "longer than the bytes left"},
		{"a negative raw block", head + U32(1) + U32(1) + Text("abc") + U32(0x80000000u) + "abcd" + U32(0), "longer than the bytes left"},
		{"a name of 4 GB", head + U32(1) + U32(3) + U32(0xFFFFFFFFu) + "abc", "longer than the bytes left"},
		{"a wide text of 65535 units", head + U32(1) + U32(0) + Text("t") + std::string("\xff\xff" "ab", 4) + U32(0), "longer than the bytes left"},
		{"four billion parameters", head + U32(0) + U32(1) + Text("Order") + U32(1) + U32(0xFFFFFFFFu) + Text("a") + Text("b"), "damaged stream"},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		// Cleared for each case, so that the counts of 1 below cannot include lines from an
		// earlier one.
		myLog->Clear();
		EXPECT_FALSE(StartLoadFrom(test.myStream));
		EXPECT_FALSE(PLCO_PersistenceManager::IsLoading());
		EXPECT_EQ(CountLines(test.myLine), 1) << AllLines();
		EXPECT_EQ(CountLines("nothing is loaded"), 1) << AllLines();
	}
}

TEST_F(PLCO_PersistenceStreamTest, ACountOfMoreEntriesThanTheBytesLeftHoldIsRefusedWhereItIsRead)
{
	PLCO_PersistentInstanceManager<StreamThing>::Register();
	using namespace PLCO_PersistenceStream;
	const std::string lumpHead = U32(1) + Text("StreamThing") + U32(1) + U32(1);
	// Continues the lump with no member records and one dynamic record, up to where its parameter
	// count belongs.
	const std::string dynamicHead = lumpHead + U32(0) + U32(1) + Text("Order") + U32(1);
	// Each stream is aBefore, a count one entry more than aAfter can hold at
	// the entries' smallest, and aAfter: the count itself is refused.
	struct Case
	{
		const char* myName;
		std::string myBefore;
		std::string myAfter;
		u32 myMinEntryBytes;
	};
	const Case cases[] = {
		{"databases", "", Text("StreamThing") + U32(0), MIN_DATABASE_BYTES},
		{"lumps", U32(1) + Text("StreamThing"), U32(1) + U32(0) + U32(0), MIN_LUMP_BYTES},
		{"member records", lumpHead, U32(3) + Text("a") + Text("b") + U32(0), MIN_MEMBER_BYTES},
		{"dynamic records", lumpHead + U32(0), Text("Order") + U32(1) + U32(0) + U32(0) + U32(0), MIN_DYNAMIC_BYTES},
		{"parameters", dynamicHead, Text("a") + Text("b") + U32(0) + U32(0), MIN_PARAMETER_BYTES},
		{"wide-text parameters", dynamicHead + U32(0), Text("t") + std::string("\0\0", 2) + U32(0), MIN_LOC_PARAMETER_BYTES},
		{"references", dynamicHead + U32(0) + U32(0), Text("") + Text("") + U32(0), MIN_POINTER_BYTES},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		myLog->Clear();
		// The division gives the most entries the remaining bytes could hold, and one more is the
		// smallest count to refuse. With 12 bytes left and entries of 12 bytes, that is 12 / 12 +
		// 1 = 2.
		const u32 count = u32(test.myAfter.size()) / test.myMinEntryBytes + 1;
		EXPECT_FALSE(StartLoadFrom(test.myBefore + U32(count) + test.myAfter));
		EXPECT_FALSE(PLCO_PersistenceManager::IsLoading());
		// The position reported is just past the four-byte count: byte 4 for the databases, and 19
		// + 4 = 23 for the lumps. The closing " of" keeps "byte 4" from matching "byte 45".
		const std::string line = "damaged stream at byte " + std::to_string(test.myBefore.size() + 4) + " of";
		EXPECT_EQ(CountLines(line), 1) << AllLines();
		EXPECT_EQ(CountLines("a count of " + std::to_string(count) + " entries, more than the bytes left hold"), 1) << AllLines();
	}

	// References of the smallest size that fill the stream to its last byte
	// fit their count.
	myLog->Clear();
	// Two references of 12 bytes each, two empty texts and an id, are the last 24 bytes of the
	// stream. A check that refused an exact fit would fail here.
	ASSERT_TRUE(StartLoadFrom(dynamicHead + U32(0) + U32(0) + U32(2) + Text("") + Text("") + U32(0) + Text("") + Text("") + U32(0))) << AllLines();
	const PLCO_PersistenceDatabaseReadLump* lump = PLCO_PersistenceManager::GetDatabaseRead("StreamThing")->FindLump(1);
	ASSERT_NE(lump, nullptr);
	ASSERT_EQ(lump->GetDynamicMemberCount(), 1);
	EXPECT_EQ(lump->GetDynamicMember(0)->GetPointerCount(), 2);
}

TEST_F(PLCO_PersistenceStreamTest, AnUnknownTypeIsKeptAndIgnoredAndTheFirstRecordOfANameWins)
{
	// Two records share each name. Both texts are well formed, so only the order decides between
	// them; of the raw blocks the first has the wrong size and the second the right one.
	const std::string lump = U32(1) + U32(4)
		+ U32(3) + Text("myText") + Text("first")
		+ U32(3) + Text("myText") + Text("second")
		+ U32(1) + Text("abc") + U32(0) // an empty block of another size
		+ U32(1) + Text("abc") + U32(4) + U32(77)
		+ U32(0);
	// The unknown type comes first, so its lump must be read through correctly for the loader to
	// reach StreamThing at all.
	const std::string stream = U32(2) + Text("NoSuchType") + U32(1) + U32(1) + U32(1) + U32(3) + Text("x") + Text("y") + U32(0)
		+ Text("StreamThing") + U32(1) + lump;
	PLCO_PersistentInstanceManager<StreamThing>::Register();
	ASSERT_TRUE(StartLoadFrom(stream)) << AllLines();
	EXPECT_NE(PLCO_PersistenceManager::GetDatabaseRead("NoSuchType"), nullptr);
	// Id 1 picks the lump above, and the values are there as soon as the constructor returns.
	StreamThing thing(1);
	EXPECT_STREQ(thing.myText, "first");
	EXPECT_EQ(thing.myValue, 0u) << "the first raw record has 0 bytes, not 4";
	// The size mismatch does not stop the object from being built; it is reported when the load is
	// finished. The matching second block is not used as a fallback.
	EXPECT_FALSE(PLCO_PersistenceManager::FinishLoad());
	EXPECT_EQ(CountLines("was saved with 0 bytes but holds 4"), 1) << AllLines();
}

TEST_F(PLCO_PersistenceStreamTest, EmptyTextsAndEmptyBlocksAreWrittenAsZeroCounts)
{
	StreamThing thing(0, false);
	QC_Str<char> narrow;
	QC_Str<char16_t> wide;
	thing.AddStringMember("n", &narrow);
	thing.AddLocStringMember("w", &wide);
	// A size of 0 means that nothing of the object behind the address is saved, so narrow can
	// serve here too.
	thing.AddMemoryMember("m", &narrow, 0);
	// Records follow the order of registration. An empty narrow text is a four-byte zero, while an
	// empty wide text is a two-byte zero.
	const std::string expected = U32(1) + Text("StreamThing") + U32(1) + U32(1) + U32(3)
		+ U32(3) + Text("n") + U32(0)
		+ U32(0) + Text("w") + std::string("\0\0", 2)
		+ U32(1) + Text("m") + U32(0)
		+ U32(0);
	EXPECT_EQ(SaveStream(), expected);
}

TEST_F(PLCO_PersistenceStreamTest, AWideTextTooLongForItsCountFailsTheSave)
{
	StreamThing thing(0, false);
	QC_Str<char16_t> wide;
	// 70000 units do not fit a two-byte count. Cut to 16 bits the count would be 70000 - 65536 =
	// 4464, and a reader would take the rest of the text for the next records, so the save has to
	// fail as a whole.
	std::u16string text(70000, u'x');
	wide = text.c_str();
	thing.AddLocStringMember("w", &wide);
	SaveStream(false);
	EXPECT_EQ(CountLines("longer than the 65535"), 1) << AllLines();
	EXPECT_EQ(CountLines("failed to persist"), 1) << AllLines();
}
