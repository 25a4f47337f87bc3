/*
 * Exercises QF_File against real files in a temporary folder: reading, seeking, writing, line and
 * word readers, time stamps, folders and listings. Tests put bytes on the disk with MakeFile, work
 * on them through QF_File, and then look at the disk again with helpers that do not go through the
 * object under test. Written data shows on the disk only after Close or the destructor, so many
 * tests look both before and after closing. The line reader's address flag is static and shared by
 * all files, so the test that changes it sets it back.
 */
#include "QF_File.h"

#include "QF_FileList.h"
#include "QF_FileLock.h"
#include "QF_Path.h"
#include "QF_TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace
{
	// A disk file with the given bytes, opened for reading.
	std::string MakeFile(const QF_TestFolder& aFolder, const std::string& aName, const std::string& aBytes)
	{
		std::string path = aFolder.Join(aName);
		QF_TestWriteDiskFile(path, aBytes);
		return path;
	}

	// Collects lines until ReadLine fails, and checks that the failing call leaves an empty string
	// and not the previous line. The capacity includes the terminator, so 5 allows four characters
	// a line.
	std::vector<std::string> ReadAllLines(QF_File& aFile, u32 aCapacity)
	{
		std::vector<std::string> lines;
		std::vector<char> buffer(aCapacity);
		while (aFile.ReadLine(buffer.data(), aCapacity))
			lines.push_back(buffer.data());
		EXPECT_STREQ(buffer.data(), "");
		return lines;
	}

	// tm counts years from 1900 and months from 0. timegm takes the parts as UTC, so the expected
	// stamps do not depend on the time zone of the machine, as they would with mktime.
	s64 UtcSeconds(int aYear, int aMonth, int aDay, int aHour, int aMinute, int aSecond)
	{
		struct tm parts = {};
		parts.tm_year = aYear - 1900;
		parts.tm_mon = aMonth - 1;
		parts.tm_mday = aDay;
		parts.tm_hour = aHour;
		parts.tm_min = aMinute;
		parts.tm_sec = aSecond;
		return s64(timegm(&parts));
	}
}

TEST(QF_FileLock, IsAliveWhileTheProgramRuns)
{
	EXPECT_EQ(QF_FileLockState.load(), QF_FILE_LOCK_ALIVE);
	EXPECT_NE(QF_GetFileLock(), nullptr);
}

TEST(QF_File, ReadAcrossTheEndDeliversTheRestAndTheNextReadFails)
{
	QF_TestFolder folder;
	QF_File file(MakeFile(folder, "ten.bin", "0123456789").c_str(), QF_File::MODE_READ);
	ASSERT_TRUE(file.IsOpen());
	ASSERT_EQ(file.GetSize(), 10u);
	ASSERT_TRUE(file.Seek(8, 0));
	char bytes[4] = {};
	// Only two of the four bytes are left at position 8, yet the read succeeds and stops at 10. A
	// true result therefore does not mean that the whole request was filled; just a read that
	// starts at the end fails.
	EXPECT_TRUE(file.Read(bytes, 4));
	EXPECT_EQ(std::string(bytes, 2), "89");
	EXPECT_EQ(file.GetPosition(), 10u);
	EXPECT_FALSE(file.Read(bytes, 1));
	EXPECT_TRUE(QC_FileAtEnd(file));

	ASSERT_TRUE(file.Seek(7, 0));
	// The count goes in as the request and comes back as the bytes delivered. From 7 of 10 that is
	// three, which is why the four-byte array is enough for a request of 100.
	u32 count = 100;
	EXPECT_TRUE(file.ReadAvailable(bytes, count));
	EXPECT_EQ(count, 3u);
	// The position is at the end again, where even a read of no bytes fails.
	EXPECT_FALSE(file.Read(bytes, 0));
}

TEST(QF_File, SeekOfAReadFileStaysWithinItsSize)
{
	struct Case
	{
		s32 myOffset;
		s32 myOrigin;
		bool myResult;
		u32 myPosition;
	};
	// Origin 0 counts from the start, 1 from the current position and 2 backwards from the end, so
	// {10, 2} lands on 0 and {-1, 2} would be 11 and is refused. Both ends are valid positions, 0
	// and the size 10. Each case starts at 4, so a position of 4 afterwards shows that a refused
	// seek moved nothing.
	const Case cases[] = {
		{0, 0, true, 0},
		{10, 0, true, 10},
		{11, 0, false, 4},
		{-1, 0, false, 4},
		{3, 1, true, 7},
		{-4, 1, true, 0},
		{-5, 1, false, 4},
		{7, 1, false, 4},
		{0, 2, true, 10},
		{10, 2, true, 0},
		{11, 2, false, 4},
		{-1, 2, false, 4},
		{0, 3, false, 4},
	};
	QF_TestFolder folder;
	QF_File file(MakeFile(folder, "ten.bin", "0123456789").c_str(), QF_File::MODE_READ);
	for (const Case& test : cases)
	{
		SCOPED_TRACE(testing::Message() << test.myOffset << " from " << test.myOrigin);
		ASSERT_TRUE(file.Seek(4, 0));
		EXPECT_EQ(file.Seek(test.myOffset, test.myOrigin), test.myResult);
		EXPECT_EQ(file.GetPosition(), test.myPosition);
	}
}

TEST(QF_File, WritingPastTheEndZeroFillsTheGap)
{
	QF_TestFolder folder;
	std::string path = folder.Join("gap.bin");
	QF_File file(path.c_str(), QF_File::MODE_WRITE);
	ASSERT_TRUE(file.IsOpen());
	ASSERT_TRUE(file.Write("ab", 2));
	// Unlike a read file, a file being written may seek beyond its size. The two bytes end at 2,
	// so the next write at 6 leaves bytes 2 to 5 to be filled with zeros and makes the size 8.
	ASSERT_TRUE(file.Seek(6, 0));
	ASSERT_TRUE(file.Write("cd", 2));
	EXPECT_EQ(file.GetSize(), 8u);
	EXPECT_TRUE(file.Close());
	// The length is given because the expected text contains zeros, which would end a plain C
	// string after "ab".
	EXPECT_EQ(QF_TestDiskFile(path), std::string("ab\0\0\0\0cd", 8));
}

TEST(QF_File, WrittenContentReachesTheDiskOnClose)
{
	QF_TestFolder folder;
	std::string path = folder.Join("made/in/folders/out.txt");
	{
		QF_File file(path.c_str(), QF_File::MODE_WRITE);
		ASSERT_TRUE(file.IsOpen());
		std::string big(200000, 'x');
		ASSERT_TRUE(file.Write(big.data(), u32(big.size())));
		// The write only filled memory; nothing may be seen on the disk before Close.
		EXPECT_EQ(QF_TestDiskFile(path), "");
		EXPECT_TRUE(file.Close());
		// The size can still be asked for after the file is closed.
		EXPECT_EQ(file.GetSize(), 200000u);
		EXPECT_EQ(QF_TestDiskFile(path), big);
	}
	{
		// The destructor closes a file left open.
		QF_File file(path.c_str(), QF_File::MODE_WRITE);
		// Opening for plain writing drops the 200000 bytes from the block above, so these five are
		// all that remains.
		ASSERT_TRUE(file.Write("short", 5));
	}
	EXPECT_EQ(QF_TestDiskFile(path), "short");
}

// Room made ahead takes the pieces written up to it without moving the
// buffer; more than the room still grows it; the content is what was written.
TEST(QF_File, RoomMadeAheadTakesThePiecesWithoutMovingTheBuffer)
{
	QF_TestFolder folder;
	const std::string path = folder.Join("reserved.bin");
	QF_File file(path.c_str(), QF_File::MODE_WRITE);
	ASSERT_TRUE(file.Write("head", 4));
	// The loop below writes 1000 pieces of 299 bytes, 299000 in all, which stays within the room.
	// The 2000 bytes after it bring that to 301000 and force the buffer to grow.
	ASSERT_TRUE(file.Reserve(300000));
	EXPECT_TRUE(file.Reserve(10)) << "less than the room: nothing";
	EXPECT_EQ(file.GetSize(), 4u);
	// This pointer is good only as long as the room lasts, so it is compared before the write that
	// outgrows it.
	const u8* buffer = file.GetData();
	std::string expected = "head";
	for (s32 i = 0; i < 1000; ++i)
	{
		const std::string piece(299, char('a' + i % 26));
		ASSERT_TRUE(file.Write(piece.data(), u32(piece.size())));
		expected += piece;
	}
	EXPECT_EQ(file.GetData(), buffer);
	const std::string more(2000, 'z');
	ASSERT_TRUE(file.Write(more.data(), u32(more.size())));
	expected += more;
	EXPECT_EQ(file.GetSize(), u32(expected.size()));
	EXPECT_TRUE(file.Close());
	EXPECT_EQ(QF_TestDiskFile(path), expected);

	// A streamed file keeps no whole copy in memory, so there is no buffer in which to make room.
	QF_File streamed(MakeFile(folder, "ten.bin", "0123456789").c_str(), QF_File::MODE_READ | QF_File::MODE_STREAM);
	EXPECT_FALSE(streamed.Reserve(100));
}

TEST(QF_File, AppendKeepsTheContentAndPlainWritingTruncatesAtOpen)
{
	QF_TestFolder folder;
	std::string path = MakeFile(folder, "log.txt", "hello");
	{
		// Append mode starts at the end of the five bytes already there, so the write needs no
		// seek.
		QF_File file(path.c_str(), QF_File::MODE_APPEND);
		ASSERT_TRUE(file.IsOpen());
		EXPECT_EQ(file.GetPosition(), 5u);
		ASSERT_TRUE(file.Write(" world", 6));
		EXPECT_TRUE(file.Close());
	}
	EXPECT_EQ(QF_TestDiskFile(path), "hello world");
	{
		// With MODE_KEEP the old content stays but the position is 0, so the two bytes overwrite
		// "he" in place and the rest survives.
		QF_File file(path.c_str(), QF_File::MODE_WRITE | QF_File::MODE_KEEP);
		EXPECT_EQ(file.GetPosition(), 0u);
		ASSERT_TRUE(file.Write("HE", 2));
		EXPECT_TRUE(file.Close());
	}
	EXPECT_EQ(QF_TestDiskFile(path), "HEllo world");
	{
		QF_File file(path.c_str(), QF_File::MODE_WRITE);
		EXPECT_EQ(file.GetSize(), 0u);
		// The disk file is already empty here, before any write or Close, so opening in this mode
		// loses the old content even if nothing is written.
		EXPECT_EQ(QF_TestDiskFile(path), "");
	}
}

TEST(QF_File, CloseReportsAFailedWrite)
{
	// On Linux, writes to this device fail as if the disk were full. On systems without it the
	// test is skipped.
	if (!QF_TestDiskFileExists("/dev/full"))
		GTEST_SKIP() << "no /dev/full";
	QF_File file("/dev/full", QF_File::MODE_WRITE);
	ASSERT_TRUE(file.IsOpen());
	// Write succeeds because it only fills memory. The failure first shows in the result of Close,
	// so a caller that ignores that result would not learn of the loss; the object ends up closed
	// all the same.
	ASSERT_TRUE(file.Write("lost", 4));
	EXPECT_FALSE(file.Close());
	EXPECT_FALSE(file.IsOpen());
}

TEST(QF_File, ReplaceModeKeepsTheOldFileUntilCloseAndLeavesNoTemporary)
{
	QF_TestFolder folder;
	std::string path = MakeFile(folder, "profile.txt", "old content");
	QF_File file(path.c_str(), QF_File::MODE_WRITE | QF_File::MODE_REPLACE);
	ASSERT_TRUE(file.IsOpen());
	ASSERT_TRUE(file.Write("new", 3));
	// In replace mode the old file stays complete until Close puts the new one in its place, so a
	// reader never finds it half written before then.
	EXPECT_EQ(QF_TestDiskFile(path), "old content");
	EXPECT_TRUE(file.Close());
	EXPECT_EQ(QF_TestDiskFile(path), "new");

	// A single node in the listing proves that no temporary was left beside the file. The caller
	// has to release the list with Clear.
	QF_FileList* list = nullptr;
	ASSERT_TRUE(QF_File::FindFiles(folder.Path().c_str(), &list));
	ASSERT_NE(list, nullptr);
	EXPECT_STREQ(list->myName, "profile.txt");
	EXPECT_EQ(list->myNext, nullptr);
	QF_FileList::Clear(&list);
}

TEST(QF_File, ReplaceModeThatCannotRenameReportsItAndRemovesItsTemporary)
{
	QF_TestFolder folder;
	// A folder with content stands where the file should go.
	std::string path = folder.Join("taken");
	// A file cannot be renamed over a folder. Open and Write still succeed, as neither touches the
	// final name, and Close is where the failure comes out.
	ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
	MakeFile(folder, "taken/inside.txt", "keep");
	QF_File file(path.c_str(), QF_File::MODE_WRITE | QF_File::MODE_REPLACE);
	ASSERT_TRUE(file.IsOpen());
	ASSERT_TRUE(file.Write("new", 3));
	EXPECT_FALSE(file.Close());
	EXPECT_EQ(QF_TestDiskFile(folder.Join("taken/inside.txt")), "keep");

	QF_FileList* list = nullptr;
	ASSERT_TRUE(QF_File::FindFiles(folder.Path().c_str(), &list));
	ASSERT_NE(list, nullptr);
	// Only the folder may be listed: a failed rename must also clean up the temporary.
	EXPECT_STREQ(list->myName, "taken");
	EXPECT_EQ(list->myNext, nullptr);
	QF_FileList::Clear(&list);
}

TEST(QF_File, OpenFailsForMissingAndEmptyNamesAndLeavesTheObjectClosed)
{
	QF_TestFolder folder;
	QF_File file;
	EXPECT_FALSE(file.Open(folder.Join("missing.txt").c_str(), QF_File::MODE_READ));
	EXPECT_FALSE(file.IsOpen());
	EXPECT_FALSE(file.Open("", QF_File::MODE_READ));
	EXPECT_FALSE(file.Open(nullptr, QF_File::MODE_READ));
	// A folder exists on the disk but cannot be opened as a file.
	EXPECT_FALSE(file.Open(folder.Path().c_str(), QF_File::MODE_READ));
	EXPECT_FALSE(file.IsOpen());
	// Closing an object that is not open reports false.
	EXPECT_FALSE(file.Close());
}

TEST(QF_File, DiskNamesAreFoundIgnoringCaseAndSeparatorStyle)
{
	QF_TestFolder folder;
	// The trailing slash matters: CreatePath makes folders up to the last separator, so without it
	// "Maps" would be taken for a file name and not be created.
	ASSERT_TRUE(QF_File::CreatePath(folder.Join("Data/Maps/").c_str()));
	MakeFile(folder, "Data/Maps/File.TXT", "found");

	// On a disk that tells case apart, these spellings open only if each part of the path is
	// matched against the names really there, and backslashes are taken as separators.
	for (const char* spelling : {"data/maps/file.txt", "DATA\\MAPS\\FILE.TXT", "Data/maps\\File.txt"})
	{
		SCOPED_TRACE(spelling);
		QF_File file(folder.Join(spelling).c_str(), QF_File::MODE_READ);
		ASSERT_TRUE(file.IsOpen());
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize()), "found");
	}

	// A new file must land in the existing "Data/Maps", not in a second folder spelled like the
	// request.
	QF_File file(folder.Join("DATA/maps/new.txt").c_str(), QF_File::MODE_WRITE);
	ASSERT_TRUE(file.Write("x", 1));
	ASSERT_TRUE(file.Close());
	EXPECT_EQ(QF_TestDiskFile(folder.Join("Data/Maps/new.txt")), "x");
}

TEST(QF_File, ReadLineSkipsBlankAndCommentLinesAndTrimsEachLine)
{
	struct Case
	{
		const char* myName;
		std::string myText;
		u32 myCapacity;
		bool myUrlFlag;
		std::vector<std::string> myLines;
	};
	// Lines left empty after the comment is cut and blanks are trimmed are skipped, not returned
	// as empty strings. A capacity of 5 splits "abcdefgh" into "abcd" and "efgh" with nothing
	// lost. A comment that runs to the end of the file without a line end leaves the blank before
	// it, so "value " is expected there while "word  // comment" gives "word". Byte 0xA0, a
	// no-break space in Latin-1, is not trimmed.
	const Case cases[] = {
		{"comment after a word", "word  // comment\r\nnext\r\n", 256, false, {"word", "next"}},
		{"comment-only and empty lines", "// only a comment\r\n\r\n   \r\nvalue\r\n", 256, false, {"value"}},
		{"bare line feeds end lines", "first\nsecond\n", 256, false, {"first", "second"}},
		{"leading and trailing blanks", "  lead and trail \t\r\n", 256, false, {"lead and trail"}},
		{"address kept with the flag", "http://x.org/a // note\r\n", 256, true, {"http://x.org/a"}},
		{"address cut without the flag", "http://x.org/a // note\r\n", 256, false, {"http:"}},
		{"long line continues", "abcdefgh\r\nnext\r\n", 5, false, {"abcd", "efgh", "next"}},
		{"last line without an end", "one\r\nlast words", 256, false, {"one", "last words"}},
		{"comment at the end of the file", "value //comment", 256, false, {"value "}},
		{"single slashes stay", "a/b\r\n", 256, false, {"a/b"}},
		{"a lone carriage return stays", "a\rb\r\n", 256, false, {"a\rb"}},
		{"high bytes are not blanks", "\xa0word\xa0\r\n", 256, false, {"\xa0word\xa0"}},
	};
	QF_TestFolder folder;
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		QF_File::ourCommentUrlFlag = test.myUrlFlag;
		QF_File file(MakeFile(folder, "lines.txt", test.myText).c_str(), QF_File::MODE_READ);
		EXPECT_EQ(ReadAllLines(file, test.myCapacity), test.myLines);
	}
	// The flag outlives this test, so it is put back for whatever reads lines next in this
	// process.
	QF_File::ourCommentUrlFlag = false;
}

TEST(QF_File, RawWideStringAndWordReadersSplitTheirText)
{
	QF_TestFolder folder;
	char buffer[256];
	{
		QF_File file(MakeFile(folder, "raw.txt", "a b // c\r\n\r\nx\ny").c_str(), QF_File::MODE_READ);
		std::vector<std::string> lines;
		// The raw reader keeps comments and empty lines, takes both kinds of line end, and also
		// delivers a last line that has none.
		while (file.ReadLineRaw(buffer, sizeof(buffer)))
			lines.push_back(buffer);
		EXPECT_EQ(lines, (std::vector<std::string>{"a b // c", "", "x", "y"}));
	}
	{
		// Eight 16-bit characters with the low byte first. The zeros inside mean the length must
		// be passed on, and the - 1 drops the terminator that the literal adds.
		const char wide[] = "h\0\xe9\0\r\0\n\0w\0i\0d\0e\0";
		QF_File file(MakeFile(folder, "wide.txt", std::string(wide, sizeof(wide) - 1)).c_str(), QF_File::MODE_READ);
		// ReadLineWide is given no capacity, so the caller must provide room for the longest line
		// and its terminator.
		char16_t line[QF_File::WIDE_LINE_LENGTH + 1];
		ASSERT_TRUE(file.ReadLineWide(line));
		EXPECT_EQ(std::u16string(line), u"h\u00e9");
		ASSERT_TRUE(file.ReadLineWide(line));
		EXPECT_EQ(std::u16string(line), u"wide");
		EXPECT_FALSE(file.ReadLineWide(line));
	}
	{
		QF_File file(MakeFile(folder, "strings.bin", std::string("abc\0de\0fghij", 12)).c_str(), QF_File::MODE_READ);
		std::vector<std::string> strings;
		// The limit of 5 counts the terminator, so "fghij" comes back as "fghi" and then "j". The
		// last string ends with the file instead of a zero.
		while (file.ReadString(5, buffer))
			strings.push_back(buffer);
		EXPECT_EQ(strings, (std::vector<std::string>{"abc", "de", "fghi", "j"}));
	}
	{
		QF_File file(MakeFile(folder, "words.txt", "alpha  beta\r\n\tgamma").c_str(), QF_File::MODE_READ);
		std::vector<std::string> words;
		// A run of blanks, tabs and line ends separates words just once, so no empty words appear.
		while (file.ReadWord(buffer))
			words.push_back(buffer);
		EXPECT_EQ(words, (std::vector<std::string>{"alpha", "beta", "gamma"}));
	}
}

TEST(QF_File, WordHelpersSwapOnlyInSwappedMode)
{
	QF_TestFolder folder;
	// One integer, then 1.0, 2.0 and 3.0 as little-endian floats (0x3F800000, 0x40000000,
	// 0x40400000). The 16 bytes are used up exactly, so one more read has to fail.
	const std::string bytes("\x01\x02\x03\x04\x00\x00\x80\x3f\x00\x00\x00\x40\x00\x00\x40\x40", 16);
	std::string path = MakeFile(folder, "words.bin", bytes);
	{
		QF_File file(path.c_str(), QF_File::MODE_READ);
		u32 value = 0;
		ASSERT_TRUE(QC_FileReadU32(file, &value));
		EXPECT_EQ(value, 0x04030201u);
		f32 vector[3];
		ASSERT_TRUE(QC_FileReadVector3(file, vector));
		EXPECT_EQ(vector[0], 1.0f);
		EXPECT_EQ(vector[1], 2.0f);
		EXPECT_EQ(vector[2], 3.0f);
		EXPECT_FALSE(QC_FileReadU32(file, &value));
	}
	{
		QF_File file(path.c_str(), QF_File::MODE_READ | QF_File::MODE_SWAPPED);
		u32 value = 0;
		ASSERT_TRUE(QC_FileReadU32(file, &value));
		EXPECT_EQ(value, 0x01020304u);
	}
	std::string written = folder.Join("swapped.bin");
	{
		QF_File file(written.c_str(), QF_File::MODE_WRITE | QF_File::MODE_SWAPPED);
		u32 value = 0x01020304u;
		// The value is swapped on its way to the file only; the caller's variable must come back
		// unchanged. The file is closed at the end of this block, before the disk is checked.
		ASSERT_TRUE(QC_FileWriteU32(file, &value));
		EXPECT_EQ(value, 0x01020304u);
	}
	EXPECT_EQ(QF_TestDiskFile(written), std::string("\x01\x02\x03\x04", 4));
}

TEST(QF_File, StreamedReadsMatchTheFileWhateverTheRequestSizes)
{
	QF_TestFolder folder;
	// With i * 31 alone the pattern would repeat every 256 bytes, and data shifted by 16384 would
	// look right. The slow i / 7 term stretches the repeat to 896 bytes, so such a shift shows.
	std::string bytes(50000, 0);
	for (size_t i = 0; i < bytes.size(); ++i)
		bytes[i] = char((i * 31 + i / 7) & 0xFF);
	QF_File file(MakeFile(folder, "stream.bin", bytes).c_str(), QF_File::MODE_READ | QF_File::MODE_STREAM);
	ASSERT_TRUE(file.IsOpen());
	EXPECT_EQ(file.GetData(), nullptr);
	EXPECT_EQ(file.GetSize(), 50000u);

	std::string got;
	// The first seven requests add up to 49878 bytes, so the last one asks for 100000 and receives
	// the remaining 122. Sizes just at and above 16384 are mixed with tiny ones so that reads
	// begin at uneven positions.
	for (u32 request : {1u, 100u, 16384u, 16385u, 3u, 17000u, 5u, 100000u})
	{
		std::string chunk(request, 0);
		u32 count = request;
		if (!file.ReadAvailable(chunk.data(), count))
			break;
		got.append(chunk.data(), count);
	}
	EXPECT_EQ(got, bytes);

	ASSERT_TRUE(file.Seek(40000, 0));
	char byte = 0;
	ASSERT_TRUE(file.Read(&byte, 1));
	EXPECT_EQ(byte, bytes[40000]);
	// The one-byte read moved on to 40001, so this goes back to 39999 and rereads a byte already
	// delivered.
	ASSERT_TRUE(file.Seek(-2, 1));
	char two[2];
	ASSERT_TRUE(file.Read(two, 2));
	EXPECT_EQ(std::string(two, 2), bytes.substr(39999, 2));
}

TEST(QF_File, TimeStampCountsSecondsOnAThirtyOneDayCalendarFrom2000)
{
	struct Case
	{
		int myYear, myMonth, myDay, myHour, myMinute, mySecond;
		u32 myStamp;
	};
	// Every month counts 31 days: 1 February 2000 is 31 * 86400 = 2678400, and dates before 2000
	// or after 2133 give 0. The end of 2133 comes to 4306867199, more than 32 bits hold, so the
	// unsigned arithmetic wraps to 11899903; late stamps therefore do not sort after earlier ones.
	const Case cases[] = {
		{2000, 1, 1, 0, 0, 0, 0},
		{1999, 12, 31, 23, 59, 59, 0},
		{2000, 1, 1, 0, 0, 1, 1},
		{2000, 2, 1, 0, 0, 0, 31u * 86400u},
		{2008, 2, 29, 23, 59, 59, ((((8u * 12 + 1) * 31 + 28) * 24 + 23) * 60 + 59) * 60 + 59},
		{2133, 12, 31, 23, 59, 59, ((((133u * 12 + 11) * 31 + 30) * 24 + 23) * 60 + 59) * 60 + 59},
		{2134, 1, 1, 0, 0, 0, 0},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(testing::Message() << test.myYear << "-" << test.myMonth << "-" << test.myDay);
		EXPECT_EQ(QF_File::FileTimeToStamp(UtcSeconds(test.myYear, test.myMonth, test.myDay, test.myHour, test.myMinute, test.mySecond)),
			test.myStamp);
	}
}

TEST(QF_File, TimeStampTextHasTheDateHourAndMinute)
{
	char text[QF_File::TIME_STAMP_TEXT_CAPACITY];
	for (bool secondsFlag : {false, true})
	{
		QF_File::MakeTimeStampText(text, secondsFlag);
		// The text holds the current time, so only its shape can be checked. A 'd' stands for a
		// digit and the other characters must appear as they are. The equal lengths asserted below
		// keep the loop within the text.
		const char* shape = secondsFlag ? "dddddddd_ddhddmdds" : "dddddddd_ddhddm";
		ASSERT_EQ(std::strlen(text), std::strlen(shape)) << text;
		for (size_t i = 0; shape[i]; ++i)
		{
			if (shape[i] == 'd')
				EXPECT_TRUE(text[i] >= '0' && text[i] <= '9') << text;
			else
				EXPECT_EQ(text[i], shape[i]) << text;
		}
	}
}

TEST(QF_File, FoldersAreCreatedAlongAPath)
{
	QF_TestFolder folder;
	std::string file = folder.Join("one/two/three.txt");
	// Only "one" and "two" are made; the last part is taken for a file name and is not created.
	EXPECT_TRUE(QF_File::CreatePath(file.c_str()));
	EXPECT_TRUE(QF_File::IsFolder(folder.Join("one/two").c_str()));
	EXPECT_FALSE(QF_File::IsFolder(file.c_str()));
	EXPECT_TRUE(QF_IsDirectory(folder.Join("ONE").c_str()));

	EXPECT_TRUE(QF_File::CreateFolderOf(folder.Join("four\\five\\six.txt").c_str()));
	EXPECT_TRUE(QF_File::IsFolder(folder.Join("four/five").c_str()));

	// A file where a folder should be stops the walk.
	MakeFile(folder, "blocker", "");
	EXPECT_FALSE(QF_File::CreatePath(folder.Join("blocker/inside/x.txt").c_str()));
	EXPECT_FALSE(QF_File::CreateFolderOf(folder.Join("blocker/inside/x.txt").c_str()));
}

TEST(QF_File, TemporaryNamesAreFreeAndKeepTheFolderAsGiven)
{
	QF_TestFolder folder;
	// The dot in the folder name shows that the extension goes on the generated name and does not
	// replace part of the folder.
	std::string dotted = folder.Join("my.folder");
	ASSERT_EQ(mkdir(dotted.c_str(), 0777), 0);
	char name[QF_Path::MAX_DISK_PATH];
	ASSERT_TRUE(QF_File::MakeTempFileName(name, sizeof(name), "tmp", dotted.c_str()));
	std::string text = name;
	// A match at position 0 means the name starts with the folder exactly as it was given.
	EXPECT_EQ(text.rfind(dotted + "/", 0), 0u) << text;
	EXPECT_EQ(text.substr(text.size() - 4), ".tmp");
	// The first dot after the folder is the one before "tmp", so the generated part contains none
	// itself.
	EXPECT_EQ(text.find('.', dotted.size() + 1), text.size() - 4) << text;
	// The function only finds a free name; it does not create the file.
	EXPECT_FALSE(QF_TestDiskFileExists(text));

	ASSERT_TRUE(QF_File::MakeTempFileName(name, sizeof(name), nullptr, dotted.c_str()));
	EXPECT_EQ(std::string(name).find('.', dotted.size() + 1), std::string::npos) << name;
}

TEST(QF_File, FindFirstFileMatchesAPatternIgnoringCase)
{
	QF_TestFolder folder;
	MakeFile(folder, "Beta.TXT", "12345");
	MakeFile(folder, "alpha.txt", "1");
	MakeFile(folder, "gamma.bin", "");
	QF_FindData data;
	// Two files match. Ignoring case, "alpha.txt" would sort first, so the expected "Beta.TXT"
	// shows that the first match is not chosen in that order.
	ASSERT_TRUE(QF_FindFirstFile(folder.Join("*.txt").c_str(), data));
	EXPECT_STREQ(data.myName, "Beta.TXT");
	EXPECT_EQ(data.mySize, 5u);
	EXPECT_FALSE(data.myFolderFlag);
	// With a trailing slash and no pattern, the folder itself is the result.
	ASSERT_TRUE(QF_FindFirstFile((folder.Path() + "/").c_str(), data));
	EXPECT_TRUE(data.myFolderFlag);
	EXPECT_FALSE(QF_FindFirstFile(folder.Join("*.dds").c_str(), data));
}

TEST(QF_File, FileInfoAndFolderListingSeeTheDisk)
{
	QF_TestFolder folder;
	MakeFile(folder, "a.txt", "abc");
	ASSERT_TRUE(QF_File::CreatePath(folder.Join("sub/").c_str()));
	u32 stamp = 0;
	u32 size = 0;
	// The text set here must be gone afterwards: an empty archive name is how a file found on the
	// disk is told from one in an archive.
	char archive[64] = "unset";
	EXPECT_TRUE(QF_File::GetFileInfo(folder.Join("A.TXT").c_str(), &stamp, &size, archive, sizeof(archive)));
	EXPECT_EQ(size, 3u);
	EXPECT_NE(stamp, 0u);
	EXPECT_STREQ(archive, "");
	EXPECT_TRUE(QC_FileExists(folder.Join("a.txt").c_str()));
	EXPECT_FALSE(QC_FileExists(folder.Join("b.txt").c_str()));

	QF_FileList* list = nullptr;
	ASSERT_TRUE(QF_File::FindFiles(folder.Path().c_str(), &list));
	// Collecting the names in a set keeps the check free of the order in which they are listed.
	std::set<std::string> names;
	for (QF_FileList* node = list; node; node = node->myNext)
	{
		names.insert(node->myName);
		EXPECT_EQ(node->myFolderFlag, std::string(node->myName) == "sub");
	}
	EXPECT_EQ(names, (std::set<std::string>{"a.txt", "sub"}));
	QF_FileList::Clear(&list);
	// Clear also resets the pointer, so the same variable can be used for another search.
	EXPECT_EQ(list, nullptr);
}
