// The replay list's reading of a replay's header: the members it shows,
// their defaults, the line made of them and the length of a damaged file.
#include "PL_ReplayHeader.h"

#include "PLCO_BinTagFile.h"
#include "QC_StrConvert.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
	std::string locNarrow(const QC_Str<char16_t>& aText)
	{
		QC_Str<char> text;
		QC_WideToUtf8(text, aText.GetText());
		return text.GetText();
	}

	struct HeaderCase
	{
		const char* myName;
		const char16_t* mySaveName;  // null: no member
		const char16_t* myReplayName; // null: no member
		bool myTimeFlag;
		f32 myTotalTime;
		const char* myFileName;
		const char* myLine;
	};
}

// Each case writes a replay's leading members and reads back the list line:
// missing names fall back to the file name and to nothing, the length is
// whole minutes and seconds, and a length that is no usable number of
// seconds (a damaged or hostile file) shows as none.
TEST(PL_ReplayHeaderTest, TheLineShowsTheNamesAndTheLengthWithTheirDefaults)
{
	const f32 infinity = std::numeric_limits<f32>::infinity();
	const HeaderCase cases[] = {
		{"all members", u"Harbor - 2007-09-18 - 14:05", u"Pier fight", true, 125.5f, "demo01.tvndemo",
			"Pier fight - Harbor - 2007-09-18 - 14:05(2m5s) - [demo01.tvndemo]"},
		{"no replay name", u"Harbor", nullptr, true, 59.9f, "demo02.tvndemo", "demo02 - Harbor(0m59s) - [demo02.tvndemo]"},
		{"no save name", nullptr, u"Night", true, 3600.0f, "night.tvndemo", "Night - (60m0s) - [night.tvndemo]"},
		{"no length", nullptr, nullptr, false, 0.0f, "a.b.tvndemo", "a.b - (0m0s) - [a.b.tvndemo]"},
		{"negative length", nullptr, u"R", true, -30.0f, "r.tvndemo", "R - (0m0s) - [r.tvndemo]"},
		{"no number", nullptr, u"R", true, std::nanf(""), "r.tvndemo", "R - (0m0s) - [r.tvndemo]"},
		{"infinite length", nullptr, u"R", true, infinity, "r.tvndemo", "R - (0m0s) - [r.tvndemo]"},
		{"length past 32 bits", nullptr, u"R", true, 3.0e9f, "r.tvndemo", "R - (0m0s) - [r.tvndemo]"},
	};
	LogCapture log;
	TestTempFolder folder;
	for (const HeaderCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		const std::string path = folder.File(c.myFileName);
		PLCO_BinTagFile file(path.c_str());
		file.WriteInt("DemoFile", 1);
		if (c.mySaveName)
			file.WriteWideString("SaveName", c.mySaveName);
		if (c.myTimeFlag)
			file.WriteFloat("TotalTime", c.myTotalTime);
		file.WriteInt("FileVersion", 1);
		if (c.myReplayName)
			file.WriteWideString("ReplayName", c.myReplayName);
		ASSERT_TRUE(file.Save());

		PL_ReplayHeader header;
		ASSERT_TRUE(header.Read(path.c_str())) << log.Joined();
		EXPECT_TRUE(header.IsPlayable());
		QC_Str<char16_t> line;
		header.FormatLine(c.myFileName, line);
		EXPECT_EQ(c.myLine, locNarrow(line));
	}
}

// Only the file's first pages are read: a replay whose match streams fill
// many pages gives its header all the same, and a file that is no bin-tag
// file, or is cut inside its first page, gives none.
TEST(PL_ReplayHeaderTest, OnlyTheFirstPagesAreReadAndADamagedFileHasNoHeader)
{
	LogCapture log;
	TestTempFolder folder;
	const std::string path = folder.File("long.tvndemo");
	{
		PLCO_BinTagFile file(path.c_str());
		file.WriteInt("DemoFile", 1);
		file.WriteWideString("SaveName", u"Long");
		file.WriteFloat("TotalTime", 10.0f);
		file.WriteInt("FileVersion", 2);
		// Incompressible stream bytes over many pages.
		std::string noise(200000, '\0');
		u32 state = 12345;
		for (char& c : noise)
		{
			state = state * 1103515245u + 12345u;
			c = char(state >> 24);
		}
		file.WriteData("Stream", noise.data(), u32(noise.size()));
		ASSERT_TRUE(file.Save());
	}
	PL_ReplayHeader header;
	ASSERT_TRUE(header.Read(path.c_str())) << log.Joined();
	EXPECT_EQ("Long", locNarrow(header.mySaveName));
	EXPECT_EQ(2, header.myFileVersion);
	EXPECT_FALSE(header.IsPlayable());
	EXPECT_FLOAT_EQ(10.0f, header.myTotalTime);

	const std::string whole = TestTempFolder::Read(path);
	const std::string cut = folder.File("cut.tvndemo");
	TestTempFolder::Write(cut, whole.substr(0, 40));
	EXPECT_FALSE(header.Read(cut.c_str()));
	const std::string text = folder.File("text.tvndemo");
	TestTempFolder::Write(text, "not a replay at all, only some words");
	EXPECT_FALSE(header.Read(text.c_str()));
	EXPECT_FALSE(header.Read(folder.File("missing.tvndemo").c_str()));
}
