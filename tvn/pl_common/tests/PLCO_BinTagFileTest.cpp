/*
 * Exercises a tagged chunk format in memory, on disk and against files from an independent writer.
 * A chunk is a 13-byte header followed by its payload; the first chunk is the root, and its extent
 * marks the end of all data. Searches run forward from a cursor, so many tests rewind with
 * SetCursor(0) or use a FromStart read before looking for an earlier tag. Saving splits the stream
 * into zlib pages of 16384 bytes, and loading checks them against the root. Reported problems are
 * counted as log lines through the inherited fixture.
 */
#include "PLCO_BinTagFile.h"
#include "PLCO_PersistenceTestSupport.h"
#include "QC_Hash.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

namespace
{
	class PLCO_BinTagFileTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		static std::string Fixture(const char* aName) { return std::string(TVN_BINTAG_FIXTURES) + "/" + aName; }

		// The chunk header fields at anOffset of the logical stream.
		struct Header
		{
			// The QC_HashString value of the tag; the text itself is not in the header.
			u32 myName;
			// Header and payload together, so 17 for a four-byte value.
			u32 mySize;
			s8 myType;
			// The chunk plus all that is nested behind it. Without nested chunks it equals mySize;
			// for the root it is the end of the data.
			u32 myExtent;
		};
		static Header HeaderAt(PLCO_BinTagFile& aFile, u32 anOffset)
		{
			// Fields are read one at a time because the header is packed: the one-byte type at 8
			// puts the extent at the unaligned offset 9, where a plain struct copy would miss it.
			PLCO_BinTagFile::DataBook& book = aFile.GetDataBook();
			u8 type = 0;
			book.Read(anOffset + 8, &type, 1);
			return {book.ReadU32(anOffset), book.ReadU32(anOffset + 4), s8(type), book.ReadU32(anOffset + 9)};
		}

		// What the independent reader prints for a file; empty when it fails.
		static std::string PythonListing(const std::string& aPath)
		{
			std::string command = std::string(TVN_SYSTEM_PYTHON) + " " + TVN_BINTAG_SCRIPT + " --dump '" + aPath + "'";
			FILE* pipe = popen(command.c_str(), "r");
			if (!pipe)
				return "";
			std::string output;
			char buffer[4096];
			size_t count = 0;
			while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
				output.append(buffer, count);
			// A script that exits with an error yields its output behind "FAILED:", so the
			// comparison fails and shows the reason. An empty result means that the pipe did not
			// open.
			return pclose(pipe) == 0 ? output : "FAILED:\n" + output;
		}

		// Byte i is (7i + seed) modulo 256, so neighbouring bytes differ and the run repeats after
		// 256. Seed 3 with 40000 bytes matches the blob in the multipage and padded fixtures.
		static std::string Pattern(u32 aCount, u32 aSeed)
		{
			std::string bytes(aCount, 0);
			for (u32 i = 0; i < aCount; ++i)
				bytes[i] = char((i * 7 + aSeed) & 0xFF);
			return bytes;
		}
	};
}

TEST_F(PLCO_BinTagFileTest, ANewObjectFindsNothingAndHasNothingToCut)
{
	PLCO_BinTagFile file;
	EXPECT_EQ(file.ReadInt("Any"), 0);
	EXPECT_FALSE(file.ReadBool("Any"));
	// A missing chunk reads as "<empty>", which keeps it apart from a chunk that holds an empty
	// text.
	EXPECT_STREQ(file.ReadString("Any"), "<empty>");
	EXPECT_TRUE(file.ReadWideString("Any", u"fallback") == u"fallback");
	EXPECT_EQ(CountLines("Error - Failed to find CHUNK - Any"), 4) << AllLines();
	PLCO_BinTagFile target;
	EXPECT_FALSE(file.GetChunkForTag("Any", target));
	EXPECT_EQ(CountLines("Error! No file open and zero data in chunk"), 1) << AllLines();
	EXPECT_EQ(file.GetEndOffset(), 0u);
	EXPECT_EQ(file.GetRootType(), 0);
	EXPECT_EQ(file.GetRootInt(), 0);
	// GetRootInt alone reports the missing payload; asking for the root type of an empty object
	// logs nothing.
	EXPECT_EQ(CountLines("Error - NULL DATA - Wanted type 0"), 1) << AllLines();
	// An object without data already owns one page.
	EXPECT_EQ(file.GetDataBook().GetPageCount(), 1);
}

TEST_F(PLCO_BinTagFileTest, TheFirstChunkIsTheRootAndItsExtentIsTheEndOfData)
{
	PLCO_BinTagFile file;
	ASSERT_TRUE(file.WriteInt("A", 1));
	ASSERT_TRUE(file.WriteInt("B", 2));
	Header a = HeaderAt(file, 0);
	Header b = HeaderAt(file, 17);
	EXPECT_EQ(a.myName, QC_HashString("A"));
	EXPECT_EQ(a.mySize, 17u);
	// Writing B extended the root: A's extent grew from 17 to 34 while its size stayed 17.
	EXPECT_EQ(a.myExtent, 34u);
	EXPECT_EQ(b.myName, QC_HashString("B"));
	EXPECT_EQ(b.mySize, 17u);
	EXPECT_EQ(b.myExtent, 17u);
	EXPECT_EQ(file.GetEndOffset(), 34u);
	EXPECT_EQ(file.GetRootDataSize(), 4u);

	// The cursor only moves forward: A lies behind B.
	EXPECT_EQ(file.ReadInt("B"), 2);
	EXPECT_EQ(file.ReadInt("B"), 2) << "a typed read leaves the cursor on its chunk";
	// The search starts at B and runs to the end, so it misses A and falls back to 0.
	EXPECT_EQ(file.ReadInt("A"), 0);
	file.SetCursor(0);
	EXPECT_EQ(file.ReadInt("A"), 1);
	EXPECT_EQ(file.ReadIntFromStart("B"), 2);
}

TEST_F(PLCO_BinTagFileTest, EveryTypedValueReadsBackAndAWrongTypeOrEmptyPayloadIsReported)
{
	PLCO_BinTagFile file;
	const u8 raw[5] = {9, 8, 7, 6, 5};
	ASSERT_TRUE(file.WriteInt("Int", -123456));
	ASSERT_TRUE(file.WriteUInt("UInt", 0xFEDCBA98u));
	ASSERT_TRUE(file.WriteFloat("Float", -0.15625f));
	ASSERT_TRUE(file.WriteBool("Bool", true));
	ASSERT_TRUE(file.WriteString("Text", "maps/river.map"));
	// A null text still writes a chunk, which reads back as "" and not as "<empty>".
	ASSERT_TRUE(file.WriteString("NoText", nullptr));
	ASSERT_TRUE(file.WriteWideString("Wide", u"Fl\u00fcss \u6cb3"));
	ASSERT_TRUE(file.WriteWideString("EmptyWide", u""));
	ASSERT_TRUE(file.WriteData("NoRaw", nullptr, 0));
	ASSERT_TRUE(file.WriteData("Raw", raw, sizeof(raw)));

	// The reads follow the order of the writes, since a search does not go back.
	EXPECT_EQ(file.ReadIntFromStart("Int"), -123456);
	EXPECT_EQ(file.ReadUInt("UInt"), 0xFEDCBA98u);
	EXPECT_EQ(file.ReadFloat("Float"), -0.15625f);
	EXPECT_TRUE(file.ReadBool("Bool"));
	EXPECT_STREQ(file.ReadString("Text"), "maps/river.map");
	EXPECT_STREQ(file.ReadString("NoText"), "");
	EXPECT_TRUE(file.ReadWideString("Wide", u"x") == u"Fl\u00fcss \u6cb3");
	u8 buffer[8] = {};
	// A buffer smaller than the payload gets what fits, here 3 of 5 bytes, and the return value is
	// the count copied.
	EXPECT_EQ(file.ReadData("Raw", buffer, 3), 3u);
	EXPECT_EQ(std::memcmp(buffer, raw, 3), 0);

	file.SetCursor(0);
	EXPECT_TRUE(file.ReadWideString("EmptyWide", u"none") == u"none") << "an empty wide text writes no chunk";
	file.SetCursor(0);
	// The tag is found but holds another type, so the read gives 0 and logs a line instead of
	// reinterpreting the bits.
	EXPECT_EQ(file.ReadInt("UInt"), 0);
	EXPECT_EQ(CountLines("Error - Wrong Type - Wanted 0 for tag UInt"), 1) << AllLines();
	file.SetCursor(0);
	// The empty chunk is found because Raw lies behind it. It is reported as having zero size, not
	// as missing.
	EXPECT_EQ(file.ReadData("NoRaw", buffer, 8), 0u);
	EXPECT_EQ(CountLines("Error - Zero size for tag NoRaw with type 6"), 1) << AllLines();
}

TEST_F(PLCO_BinTagFileTest, ReadDataStepsToTheNextChunkOfTheSameTag)
{
	PLCO_BinTagFile file;
	ASSERT_TRUE(file.WriteInt("Head", 0));
	for (u32 i = 1; i <= 3; ++i)
		ASSERT_TRUE(file.WriteData("Event", &i, sizeof(i)));
	u32 value = 0;
	for (u32 i = 1; i <= 3; ++i)
	{
		// Unlike ReadInt, ReadData moves the cursor past the chunk it read; without that, this
		// loop would get the first event three times.
		EXPECT_EQ(file.ReadData("Event", &value, sizeof(value)), 4u);
		EXPECT_EQ(value, i);
	}
	EXPECT_EQ(file.ReadData("Event", &value, sizeof(value)), 0u);
}

TEST_F(PLCO_BinTagFileTest, NestedObjectsAreCutOutAgainOneGroupAtATime)
{
	PLCO_BinTagFile replay;
	ASSERT_TRUE(replay.WriteInt("DemoFile", 34));
	for (s32 type = 0; type < 2; ++type)
	{
		PLCO_BinTagFile stream;
		ASSERT_TRUE(stream.WriteInt("StreamType", type));
		for (s32 e = 0; e < 3; ++e)
		{
			PLCO_BinTagFile event;
			ASSERT_TRUE(event.WriteData("Event", &e, sizeof(e)));
			ASSERT_TRUE(event.WriteInt("Detail", 10 * type + e));
			// The event's root has an extent of 34, covering its Detail chunk, so both are
			// appended to the stream as one group.
			ASSERT_TRUE(PLCO_BinTagFile::CopyChunkTo(event, stream));
		}
		ASSERT_TRUE(PLCO_BinTagFile::CopyChunkTo(stream, replay));
	}
	ASSERT_TRUE(replay.WriteFloat("TotalTime", 60.0f));
	EXPECT_EQ(replay.GetTotalTime(), 60.0f);

	// Reading the total time moved the cursor behind both groups.
	replay.SetCursor(0);
	PLCO_BinTagFile stream;
	for (s32 type = 0; type < 2; ++type)
	{
		ASSERT_TRUE(replay.GetChunkForTag("StreamType", stream));
		EXPECT_EQ(stream.GetRootInt(), type);
		// A 17-byte root and three events of 34 bytes each make 119. A larger value would mean
		// that the cut ran into the next group.
		EXPECT_EQ(stream.GetEndOffset(), 17u + 3u * (17u + 17u));
		PLCO_BinTagFile event;
		for (s32 e = 0; e < 3; ++e)
		{
			ASSERT_TRUE(stream.GetChunkForTag("Event", event));
			u8 record[8] = {};
			EXPECT_EQ(event.ReadRootData(record), 4u);
			s32 index = 0;
			std::memcpy(&index, record, sizeof(index));
			EXPECT_EQ(index, e);
			EXPECT_EQ(event.ReadInt("Detail"), 10 * type + e);
		}
		// The search ends at the group's own end; it does not reach the events of the next stream.
		EXPECT_FALSE(stream.GetChunkForTag("Event", event));
	}
	EXPECT_EQ(replay.ReadFloat("TotalTime"), 60.0f) << "the cursor went past both groups, not into them";
	EXPECT_FALSE(replay.GetChunkForTag("StreamType", stream));
}

TEST_F(PLCO_BinTagFileTest, CopyReplacesOnlyAnObjectThatHoldsNothing)
{
	PLCO_BinTagFile source;
	ASSERT_TRUE(source.WriteInt("S", 5));

	struct Case
	{
		const char* myName;
		void (*myPrepare)(PLCO_BinTagFile&);
		u32 myEnd;
		u32 myRootName;
	};
	// The source is 17 bytes and an empty Marker is 13. A destination with no chunk, or just a
	// root without payload, is overwritten and ends at 17. Otherwise the source is appended: 17 +
	// 17 = 34 behind a root with a payload, and 13 + 17 + 17 = 47 where a chunk follows the empty
	// root.
	const Case cases[] = {
		{"a new object", [](PLCO_BinTagFile&) {}, 17, QC_HashString("S")},
		{"a cleared object", [](PLCO_BinTagFile& aFile) { aFile.WriteInt("Old", 1); aFile.Clear(); }, 17, QC_HashString("S")},
		{"a root with an empty payload", [](PLCO_BinTagFile& aFile) { aFile.WriteData("Marker", nullptr, 0); }, 17, QC_HashString("S")},
		{"a root with a payload", [](PLCO_BinTagFile& aFile) { aFile.WriteInt("Root", 1); }, 34, QC_HashString("Root")},
		{"an empty root with chunks behind it",
			[](PLCO_BinTagFile& aFile) { aFile.WriteData("Marker", nullptr, 0); aFile.WriteInt("Kept", 1); }, 47, QC_HashString("Marker")},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		PLCO_BinTagFile destination;
		test.myPrepare(destination);
		ASSERT_TRUE(PLCO_BinTagFile::CopyChunkTo(source, destination));
		EXPECT_EQ(destination.GetEndOffset(), test.myEnd);
		EXPECT_EQ(HeaderAt(destination, 0).myName, test.myRootName);
		EXPECT_EQ(destination.ReadIntFromStart("S"), 5);
	}
}

TEST_F(PLCO_BinTagFileTest, AnEmptyChunkAtTheVeryEndIsNeverFound)
{
	PLCO_BinTagFile file;
	ASSERT_TRUE(file.WriteInt("Head", 1));
	ASSERT_TRUE(file.WriteData("Tail", nullptr, 0));
	EXPECT_EQ(file.GetEndOffset(), 30u);
	// Tail's header fills bytes 17 to 29 and nothing follows it, so the search ends before
	// accepting it. An empty chunk with another one behind it is found.
	EXPECT_FALSE(file.SeekTag("Tail"));
	file.SetCursor(0);
	EXPECT_TRUE(file.SeekTag("Head"));
}

TEST_F(PLCO_BinTagFileTest, ASavedFileReadsBackWholeAndPythonsZlibReadsItsPages)
{
	struct Case
	{
		const char* myName;
		u32 myBlobSize;
		std::vector<u32> myPageSizes;
	};
	// First takes 17 bytes, Blob 13 plus its data, After 17. 100 gives 147; 40000 gives 40047,
	// which is two full pages and 7279. The last case fills page 0 exactly, and the stream then
	// carries a second page of length 0.
	const Case cases[] = {
		{"one page", 100, {147}},
		{"three pages", 40000, {16384, 16384, 7279}},
		{"data ending on a page boundary", 16384 - 30, {16384, 0}},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		std::string path = myFolder.File("saved.bintag");
		const std::string blob = Pattern(test.myBlobSize, 3);
		{
			PLCO_BinTagFile file(path.c_str());
			ASSERT_TRUE(file.WriteInt("First", -5));
			ASSERT_TRUE(file.WriteData("Blob", blob.data(), u32(blob.size())));
			// After is left out of the boundary case, as its 17 bytes would move the end off the
			// page boundary.
			if (test.myBlobSize != 16384 - 30)
			{
				ASSERT_TRUE(file.WriteInt("After", 5));
			}
			EXPECT_EQ(file.GetDataBook().GetPageCount(), s32(test.myPageSizes.size()));
			ASSERT_TRUE(file.Save());
		}

		// The independent reader's view: pages, then every chunk in walk order.
		u32 end = 0;
		for (u32 size : test.myPageSizes)
			end += size;
		std::ostringstream expected;
		expected << "version BinTagFormat2\n";
		for (size_t i = 0; i < test.myPageSizes.size(); ++i)
			expected << "page " << i << " " << test.myPageSizes[i] << "\n";
		u32 blobSum = 0;
		for (char c : blob)
			blobSum += u8(c);
		char line[256];
		// A chunk line holds offset, name hash, size, type, extent, payload length and the sum of
		// the payload bytes. The value -5 is stored as FB FF FF FF, hence the sum for First, whose
		// extent is the end of all data.
		std::snprintf(line, sizeof(line), "end %u\nchunk 0 %08x 17 0 %u 4 %u\nchunk 17 %08x %u 6 %u %u %u\n", end, QC_HashString("First"), end,
			0xFBu + 0xFFu * 3, QC_HashString("Blob"), 13 + test.myBlobSize, 13 + test.myBlobSize, test.myBlobSize, blobSum);
		expected << line;
		if (test.myBlobSize != 16384 - 30)
		{
			std::snprintf(line, sizeof(line), "chunk %u %08x 17 0 17 4 5\n", 30 + test.myBlobSize, QC_HashString("After"));
			expected << line;
		}
		EXPECT_EQ(PythonListing(path), expected.str());

		PLCO_BinTagFile loaded(path.c_str());
		ASSERT_TRUE(loaded.Load()) << AllLines();
		EXPECT_EQ(loaded.GetEndOffset(), end);
		std::string bytes(end, 0);
		// The blob's payload starts at 30, behind the 17 bytes of First and its own 13-byte
		// header. Reading by offset leaves the cursor out of this check.
		EXPECT_TRUE(loaded.GetDataBook().Read(30, bytes.data(), test.myBlobSize));
		EXPECT_EQ(bytes.substr(0, test.myBlobSize), blob);
		EXPECT_EQ(loaded.ReadIntFromStart("First"), -5);
	}
}

TEST_F(PLCO_BinTagFileTest, FilesOfAnIndependentWriterReadBack)
{
	PLCO_BinTagFile nested(Fixture("nested.bintag").c_str());
	ASSERT_TRUE(nested.Load()) << AllLines();
	EXPECT_EQ(nested.ReadIntFromStart("DemoFile"), 34);
	EXPECT_EQ(nested.GetVersion(), 7u);
	EXPECT_STREQ(nested.GetMapFile(), "maps/hill.map");
	EXPECT_EQ(nested.GetTotalTime(), 123.5f);
	EXPECT_TRUE(nested.ReadWideStringFromStart("ReplayName", u"") == u"Hill \u00e9\u4e00");
	EXPECT_TRUE(nested.ReadBool("Ranked"));

	// The reads above moved the cursor past the groups, so it is rewound before they are cut out.
	nested.SetCursor(0);
	const struct
	{
		s32 myStreamType;
		std::vector<std::pair<f32, u32>> myEvents;
	} streams[] = {{2, {{1.25f, 0xCAFE}, {2.5f, 0xBEEF}}}, {1, {{3.75f, 0xF00D}}}};
	for (const auto& expected : streams)
	{
		PLCO_BinTagFile stream;
		ASSERT_TRUE(nested.GetChunkForTag("StreamType", stream));
		EXPECT_EQ(stream.GetRootInt(), expected.myStreamType);
		for (const auto& event : expected.myEvents)
		{
			PLCO_BinTagFile record;
			ASSERT_TRUE(stream.GetChunkForTag("Event", record));
			u8 bytes[8] = {};
			// Besides returning the size, this call copies the root payload into the buffer: four
			// bytes of time, then four of name.
			ASSERT_EQ(record.GetChunkDataSize(bytes), 8u);
			f32 time = 0.0f;
			u32 name = 0;
			std::memcpy(&time, bytes, 4);
			std::memcpy(&name, bytes + 4, 4);
			EXPECT_EQ(time, event.first);
			EXPECT_EQ(name, event.second);
		}
	}

	PLCO_BinTagFile multipage(Fixture("multipage.bintag").c_str());
	ASSERT_TRUE(multipage.Load()) << AllLines();
	std::string blob(40000, 0);
	EXPECT_EQ(multipage.ReadData("Blob", blob.data(), u32(blob.size())), 40000u);
	EXPECT_EQ(blob, Pattern(40000, 3));
	EXPECT_EQ(multipage.ReadInt("After"), 5);

	PLCO_BinTagFile boundary(Fixture("boundary.bintag").c_str());
	ASSERT_TRUE(boundary.Load()) << AllLines();
	EXPECT_EQ(boundary.GetEndOffset(), 16384u);
	EXPECT_EQ(boundary.GetDataBook().GetPageCount(), 2);

	PLCO_BinTagFile empty(Fixture("empty.bintag").c_str());
	// Loading replaces what the object held, even when the file has no data, so this chunk must be
	// gone afterwards.
	ASSERT_TRUE(empty.WriteInt("Stale", 1));
	ASSERT_TRUE(empty.Load()) << AllLines();
	EXPECT_EQ(empty.GetEndOffset(), 0u);
	EXPECT_EQ(empty.ReadIntFromStart("Stale"), 0);
}

TEST_F(PLCO_BinTagFileTest, PagesMayCarryBytesBehindTheirZlibStream)
{
	PLCO_BinTagFile padded(Fixture("padded.bintag").c_str());
	ASSERT_TRUE(padded.Load()) << AllLines();
	// The record length in the file exceeds the zlib stream, yet the surplus adds no page: the
	// count is the same three as for 40047 bytes without padding.
	EXPECT_EQ(padded.GetDataBook().GetPageCount(), 3);
	std::string blob(40000, 0);
	EXPECT_EQ(padded.ReadData("Blob", blob.data(), u32(blob.size())), 40000u);
	EXPECT_EQ(blob, Pattern(40000, 3));
	EXPECT_EQ(padded.ReadInt("After"), 5);

	PLCO_BinTagFile trailing(Fixture("trailing.bintag").c_str());
	ASSERT_TRUE(trailing.Load()) << AllLines();
	EXPECT_EQ(trailing.ReadIntFromStart("DemoFile"), 34);
}

TEST_F(PLCO_BinTagFileTest, TheLoadEndsWithTheEofLineOfWhatEndedIt)
{
	const struct
	{
		const char* myFile;
		const char* myLine;
		// Zero means that the end offset is not checked for that row.
		u32 myEnd;
	} cases[] = {
		{"nested.bintag", "eof (1)", 0},
		{"boundary.bintag", "eof (3)", 16384},
		{"empty.bintag", "eof (3)", 0},
		{"zerolength.bintag", "eof (3)", 0},
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.myFile);
		// Cleared for each row, so that the count of exactly one eof line belongs to this load.
		myLog->Clear();
		PLCO_BinTagFile file(Fixture(test.myFile).c_str());
		ASSERT_TRUE(file.Load()) << AllLines();
		EXPECT_EQ(CountLines("eof ("), 1) << AllLines();
		EXPECT_EQ(CountLines(test.myLine), 1) << AllLines();
		if (test.myEnd)
		{
			EXPECT_EQ(file.GetEndOffset(), test.myEnd);
		}
	}
	PLCO_BinTagFile zero(Fixture("zerolength.bintag").c_str());
	ASSERT_TRUE(zero.Load());
	EXPECT_EQ(zero.ReadIntFromStart("DemoFile"), 34) << "the pages before the empty record are kept";
}

TEST_F(PLCO_BinTagFileTest, StalePagesAreSavedWholeAndTheLastHoldsTheEndOfDataWithinItsPage)
{
	std::string path = myFolder.File("stale.bintag");
	const std::string blob = Pattern(60000, 1);
	const std::string small = Pattern(20000, 2);
	{
		PLCO_BinTagFile file(path.c_str());
		ASSERT_TRUE(file.WriteInt("First", 1));
		ASSERT_TRUE(file.WriteData("Blob", blob.data(), u32(blob.size())));
		// 60030 bytes need four pages, while the 20030 written after Clear need two. Clear drops
		// the data but keeps the pages, so the save still writes all four.
		ASSERT_EQ(file.GetDataBook().GetPageCount(), 4);
		file.Clear();
		ASSERT_TRUE(file.WriteInt("First", 2));
		ASSERT_TRUE(file.WriteData("Blob", small.data(), u32(small.size())));
		ASSERT_TRUE(file.Save());
	}
	const u32 end = 17 + 13 + 20000;
	std::string listing = PythonListing(path);
	char expected[128];
	// The last page is stored with 20030 modulo 16384 = 3646 bytes, although the data ends in page
	// 1.
	std::snprintf(expected, sizeof(expected), "page 0 16384\npage 1 16384\npage 2 16384\npage 3 %u\nend %u\n", end % 16384, end);
	EXPECT_NE(listing.find(expected), std::string::npos) << listing;

	PLCO_BinTagFile loaded(path.c_str());
	ASSERT_TRUE(loaded.Load()) << AllLines();
	// The end comes from the root's extent, not from adding up the pages, which would give 52798.
	EXPECT_EQ(loaded.GetEndOffset(), end);
	EXPECT_EQ(loaded.ReadIntFromStart("First"), 2);
	std::string read(small.size(), 0);
	EXPECT_EQ(loaded.ReadData("Blob", read.data(), u32(read.size())), u32(small.size()));
	EXPECT_EQ(read, small);
}

TEST_F(PLCO_BinTagFileTest, ShortWrongOrDamagedFilesAreRefused)
{
	const struct
	{
		const char* myFile;
		const char* myLine; // null: refused without a line
	} cases[] = {
		{"short.bintag", nullptr},
		{"missing.bintag", nullptr},
		{"version.bintag", "Incompatible bintag version! (got BinTagFormat3 expected BinTagFormat2)"},
		{"longversion.bintag", "Incompatible bintag version! (got a version text of 300 bytes expected BinTagFormat2)"},
		{"bigpage.bintag", "a page length above 18432 bytes"},
		{"cutpage.bintag", "a page is cut short"},
		{"cutlength.bintag", "a page length is cut short"},
		{"badzlib.bintag", "a page does not inflate"},
		{"shortmiddle.bintag", "a page follows a page that is not whole"},
		{"missingpage.bintag", "the data ends beyond the pages"},
		{"rootmismatch.bintag", "the root chunk's size and extent disagree"},
	};
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.myFile);
		myLog->Clear();
		PLCO_BinTagFile file(Fixture(test.myFile).c_str());
		EXPECT_FALSE(file.Load());
		if (test.myLine)
		{
			EXPECT_EQ(CountLines(test.myLine), 1) << AllLines();
		}
		else
		{
			// A missing or too short file is refused without being reported as damaged.
			EXPECT_EQ(CountLines("damaged"), 0) << AllLines();
		}
	}
}

TEST_F(PLCO_BinTagFileTest, DamagedChunksStopTheWalkInsteadOfLoopingOrReadingPastTheData)
{
	PLCO_BinTagFile tiny(Fixture("tinysize.bintag").c_str());
	ASSERT_TRUE(tiny.Load()) << AllLines();
	EXPECT_EQ(tiny.ReadIntFromStart("Later"), 0);
	// A size of 5 is less than the 13-byte header, so no next chunk can be derived from it. The
	// walk stops, and the cursor stays on the chunk at 17, right behind the root.
	EXPECT_EQ(CountLines("Error - Damaged chunk at 17: size 5"), 1) << AllLines();
	EXPECT_FALSE(tiny.NextChunk());
	EXPECT_EQ(tiny.GetCursor(), 17u);

	PLCO_BinTagFile wide(Fixture("bigextent.bintag").c_str());
	ASSERT_TRUE(wide.Load()) << AllLines();
	PLCO_BinTagFile target;
	EXPECT_FALSE(wide.GetChunkForTag("Group", target));
	EXPECT_EQ(CountLines("Error - Damaged chunk at 17: extent 1000"), 1) << AllLines();
	// The extent is checked before anything is copied, so a refused cut leaves the target empty.
	EXPECT_EQ(target.GetEndOffset(), 0u);

	// A chunk whose extent does not even cover its own size.
	PLCO_BinTagFile poked;
	ASSERT_TRUE(poked.WriteInt("First", 1));
	ASSERT_TRUE(poked.WriteInt("Group", 2));
	const u32 extent = 13;
	// Overwrites the extent of the second chunk, at offset 9 of the header that starts at 17. 13
	// is less than the chunk's own size of 17.
	ASSERT_TRUE(poked.GetDataBook().Write(17 + 9, &extent, sizeof(extent)));
	EXPECT_FALSE(poked.GetChunkForTag("Group", target));
	EXPECT_EQ(CountLines("Error - Damaged chunk at 17: extent 13"), 1) << AllLines();
}

TEST_F(PLCO_BinTagFileTest, ALimitedLoadInflatesOnlyTheLeadingPages)
{
	std::string whole = TestTempFolder::Read(Fixture("multipage.bintag"));
	ASSERT_GT(whole.size(), 19u);
	// The first page's length is stored in four little-endian bytes at 15 to 18, behind the
	// version text.
	u32 firstPage = u8(whole[15]) | (u8(whole[16]) << 8) | (u8(whole[17]) << 16) | (u32(u8(whole[18])) << 24);

	std::string path = myFolder.File("multipage.bintag");
	TestTempFolder::Write(path, whole);
	PLCO_BinTagFile file(path.c_str());
	// The limit counts file bytes: the 15 before the length, the length itself and the compressed
	// page, so it ends exactly behind the first page.
	ASSERT_TRUE(file.Load(-1, s32(15 + 4 + firstPage))) << AllLines();
	EXPECT_EQ(file.GetDataBook().GetPageCount(), 1);
	EXPECT_EQ(file.ReadIntFromStart("First"), -5);
	// The root's extent lies in the first page, so the object knows the full length of the data
	// although most of it is not loaded.
	EXPECT_EQ(file.GetEndOffset(), 40047u);
	std::string blob(40000, 0);
	EXPECT_EQ(file.ReadData("Blob", blob.data(), u32(blob.size())), 16384u - 30u) << "only the loaded bytes are read";
	// After starts at 40030, far beyond the one loaded page.
	EXPECT_FALSE(file.SeekTag("After"));

	PLCO_BinTagFile other;
	EXPECT_FALSE(PLCO_BinTagFile::CopyChunkTo(file, other)) << "nor copied into another";
	EXPECT_EQ(other.GetDataBook().GetPageCount(), 1);
	EXPECT_FALSE(file.Save()) << "a stream whose data lies beyond its pages is not written";
	// The refused save must leave the file untouched; writing a single page over it would have
	// lost the rest.
	EXPECT_EQ(TestTempFolder::Read(path), whole);
}

TEST_F(PLCO_BinTagFileTest, ALoadCanStartBehindTheCallersOwnBytes)
{
	const std::string prefix = "caller's header, 29 bytes ...";
	ASSERT_EQ(prefix.size(), 29u);
	std::string path = myFolder.File("behind.bintag");
	TestTempFolder::Write(path, prefix + TestTempFolder::Read(Fixture("nested.bintag")));
	PLCO_BinTagFile file(path.c_str());
	// The argument is the byte offset at which the version text begins, here the length of the
	// prefix.
	ASSERT_TRUE(file.Load(29)) << AllLines();
	EXPECT_EQ(file.ReadIntFromStart("DemoFile"), 34);
	EXPECT_FALSE(file.Load()) << "from the start the version text is not there";
}

TEST_F(PLCO_BinTagFileTest, SavingNeedsAName)
{
	PLCO_BinTagFile file;
	ASSERT_TRUE(file.WriteInt("A", 1));
	// The object was made without a path, so there is nowhere to write; the save fails and logs
	// one line.
	EXPECT_FALSE(file.Save());
	EXPECT_EQ(CountLines("Error! No File associated with chunk"), 1) << AllLines();
}
