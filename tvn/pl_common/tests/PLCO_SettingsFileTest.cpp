/*
 * Checks that settings files are written, read back and parsed exactly. The tests compare raw
 * bytes through Read, or tokens through Lines, which uses the reader under test itself. New
 * content reaches the target path only when Close succeeds, so the tests check a written file
 * after Close or after the writer's scope ends. The number parsers are static and need no open
 * file.
 */
#include "PLCO_SettingsFile.h"
#include "PLCO_UserFolderFixture.h"

#include <gtest/gtest.h>

#include "GermanLocale.h"

#include <cfloat>

namespace
{
	class PLCO_SettingsFileTest : public PLCO_UserFolderTest
	{
	protected:
		std::string Path(const char* aName) const { return Work() + "/" + aName; }

		static std::string Read(const std::string& aPath)
		{
			// Binary mode keeps "\r\n" intact, so the tests can compare line endings exactly.
			std::ifstream in(aPath, std::ios::binary);
			std::ostringstream text;
			text << in.rdbuf();
			return text.str();
		}

		// Every line of a file with its tokens joined by '|'.
		static std::vector<std::string> Lines(const std::string& aPath)
		{
			std::vector<std::string> lines;
			PLCO_SettingsFile file;
			// EXPECT rather than ASSERT, because a fatal assertion cannot return from a function
			// with a result.
			EXPECT_TRUE(file.OpenForReading(aPath.c_str()));
			while (file.ReadLine())
			{
				std::string line;
				for (u32 i = 0; i < file.GetTokenCount(); ++i)
					line += (i ? "|" : "") + std::string(file.GetToken(i));
				lines.push_back(line);
			}
			return lines;
		}
	};
}

TEST_F(PLCO_SettingsFileTest, NumbersAreWrittenAndReadWithAPointUnderAnyLocale)
{
	// With a decimal comma in force, plain C formatting would give "0,076000", and plain C parsing
	// of "0.076000" would stop at the point and give 0.
	GermanLocale german;
	if (!german.IsActive())
		GTEST_SKIP() << "no German locale could be made";
	PLCO_SettingsFile file;
	ASSERT_TRUE(file.OpenForWriting(Path("numbers.txt").c_str()));
	EXPECT_TRUE(file.WriteLine("myVoipThreshold %f", 0.076));
	ASSERT_TRUE(file.Close());
	EXPECT_EQ(Read(Path("numbers.txt")), "myVoipThreshold 0.076000\r\n");
	EXPECT_FLOAT_EQ(PLCO_SettingsFile::ParseFloat("0.076000"), 0.076f);
	EXPECT_FLOAT_EQ(PLCO_SettingsFile::ParseFloat("1.5"), 1.5f);
}

TEST_F(PLCO_SettingsFileTest, LinesAreReadWholeWithTwoSlashesKept)
{
	WriteFile(Path("lines.txt"),
		"myPlayerName a//b\r\n"
		"// a comment line\r\n"
		"\r\n"
		"  key\tvalue  third \r\n"
		"last line without end");
	EXPECT_EQ(Lines(Path("lines.txt")), (std::vector<std::string>{"myPlayerName|a//b", "//|a|comment|line", "", "key|value|third", "last|line|without|end"}));
}

TEST_F(PLCO_SettingsFileTest, TheLongestLineReadIsWrittenBackUnchanged)
{
	// The prefix is 10 characters, so the line totals LINE_CAPACITY - 1; a line of LINE_CAPACITY
	// characters is refused on writing.
	std::string longest = "bind chat " + std::string(PLCO_SettingsFile::LINE_CAPACITY - 1 - 10, 'x');
	WriteFile(Path("long.txt"), longest + "\r\n");
	PLCO_SettingsFile in;
	ASSERT_TRUE(in.OpenForReading(Path("long.txt").c_str()));
	ASSERT_TRUE(in.ReadLine());
	EXPECT_EQ(std::string(in.GetLine()), longest);

	PLCO_SettingsFile out;
	ASSERT_TRUE(out.OpenForWriting(Path("copy.txt").c_str()));
	EXPECT_TRUE(out.WriteLine("%s", in.GetLine()));
	ASSERT_TRUE(out.Close());
	EXPECT_EQ(Read(Path("copy.txt")), longest + "\r\n");
}

TEST_F(PLCO_SettingsFileTest, AFailedWriteLeavesTheOldFileWhole)
{
	WriteFile(Path("keep.txt"), "old content\r\n");
	{
		PLCO_SettingsFile file;
		ASSERT_TRUE(file.OpenForWriting(Path("keep.txt").c_str()));
		EXPECT_TRUE(file.WriteLine("new %d", 1));
		// One refused line spoils the whole write: Close must then fail too, although the line
		// before was accepted.
		EXPECT_FALSE(file.WriteLine("%s", std::string(PLCO_SettingsFile::LINE_CAPACITY, 'y').c_str()));
		EXPECT_FALSE(file.Close());
	}
	EXPECT_EQ(Read(Path("keep.txt")), "old content\r\n");
	{
		// Never closed: nothing reaches the disk.
		PLCO_SettingsFile file;
		ASSERT_TRUE(file.OpenForWriting(Path("keep.txt").c_str()));
		EXPECT_TRUE(file.WriteLine("new %d", 2));
	}
	EXPECT_EQ(Read(Path("keep.txt")), "old content\r\n");

	WriteFile(Path("plain"), "a file where a folder should be");
	PLCO_SettingsFile blocked;
	// "plain" is a file, so no folder of that name can be made for options.txt.
	EXPECT_FALSE(blocked.OpenForWriting(Path("plain/options.txt").c_str()));
	EXPECT_FALSE(blocked.OpenForWriting(""));
}

TEST_F(PLCO_SettingsFileTest, MissingFoldersOfANewFileAreCreated)
{
	PLCO_SettingsFile file;
	ASSERT_TRUE(file.OpenForWriting(Path("new/folder/options.txt").c_str()));
	EXPECT_TRUE(file.WriteLine("%s", "x 1"));
	ASSERT_TRUE(file.Close());
	EXPECT_EQ(Read(Path("new/folder/options.txt")), "x 1\r\n");
}

TEST(PLCO_SettingsFile, NumbersParseAsTheCLibraryReadsThem)
{
	struct IntCase
	{
		const char* myText;
		s32 myValue;
	};
	// 4294967295 is 0xFFFFFFFF, which is -1 as s32. The twenty-digit number exceeds 64 bits and
	// must also give -1, which keeping just its low 32 bits would not.
	const IntCase ints[] = {
		{"12", 12}, {"12abc", 12}, {"  -5", -5}, {"+7", 7}, {"abc", 0}, {"", 0},
		{"4294967295", -1}, {"2147483648", s32(0x80000000u)}, {"99999999999999999999", -1},
	};
	for (const IntCase& c : ints)
		EXPECT_EQ(PLCO_SettingsFile::ParseInt(c.myText), c.myValue) << c.myText;
	EXPECT_EQ(PLCO_SettingsFile::ParseInt(nullptr), 0);

	struct FloatCase
	{
		const char* myText;
		f32 myValue;
	};
	// 1e400 is beyond even a double, and the result must be the largest finite float, not
	// infinity.
	const FloatCase floats[] = {
		{"0.076000", 0.076f}, {"1.0", 1.0f}, {"-2.5x", -2.5f}, {"x", 0.0f}, {"1e400", FLT_MAX}, {"-1e400", -FLT_MAX},
	};
	for (const FloatCase& c : floats)
		EXPECT_FLOAT_EQ(PLCO_SettingsFile::ParseFloat(c.myText), c.myValue) << c.myText;
}
