#include "QKH_Log.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
	const char* const ourLevelNames[] = {"zero", "one", "warn", "close"};

	class RecordingSink : public QKH_LogSink
	{
	public:
		RecordingSink(bool aTimeStampFlag, bool aFileAndLineFlag, s32 aMaxLineLength)
			: QKH_LogSink(aTimeStampFlag, aFileAndLineFlag, aMaxLineLength, ourLevelNames, 4)
		{
		}
		void Output(const char* aText) override { myLines.push_back(aText); }
		s32 Format(char* aBuffer, u32 aSize, const char* aTimeText, u32, const char* aLevelName, const char* aFileAndLine,
			const char* aMessage) override
		{
			myTimeTexts.push_back(aTimeText);
			return std::snprintf(aBuffer, aSize, "%s|%s|%s", aLevelName, aFileAndLine, aMessage);
		}

		std::vector<std::string> myLines;
		std::vector<std::string> myTimeTexts;
	};
}

TEST(QKH_Log, EachSinkFramesTheLineWithItsLevelNameFileAndLine)
{
	QKH_Log log;
	RecordingSink plain(false, false, 0);
	RecordingSink framed(true, true, 0);
	log.AddSink(&plain);
	log.AddSink(&framed);
	log.Log(3, "src\\net\\QKH_TCPConnection.cpp", 42, "Closing %s", "QKH_TCPConnection");
	log.Log(1, "QKH_Log.cpp", 7, "bare");
	ASSERT_EQ(plain.myLines.size(), 2u);
	EXPECT_EQ(plain.myLines[0], "close||Closing QKH_TCPConnection");
	EXPECT_EQ(plain.myTimeTexts[0], "");
	ASSERT_EQ(framed.myLines.size(), 2u);
	EXPECT_EQ(framed.myLines[0], "close|QKH_TCPConnection.cpp (42)|Closing QKH_TCPConnection");
	// A name without a path separator gives an empty name.
	EXPECT_EQ(framed.myLines[1], "one| (7)|bare");
	EXPECT_EQ(framed.myTimeTexts[0].size(), 19u);
}

TEST(QKH_Log, AnOversizedMessageBecomesTheRefusalAtWarningLevel)
{
	QKH_Log log;
	RecordingSink sink(false, false, 0);
	log.AddSink(&sink);
	std::string huge(40000, 'x');
	log.Log(0, "a.cpp", 1, "%s", huge.c_str());
	ASSERT_EQ(sink.myLines.size(), 1u);
	EXPECT_EQ(sink.myLines[0], "warn||Got logging request for something larger than buffer, refusing to log it");
}

TEST(QKH_Log, ASinksMaximumLengthEndsLongerLinesInDots)
{
	QKH_Log log;
	RecordingSink cut(false, false, 10);
	RecordingSink tooSmallToCut(false, false, 4);
	log.AddSink(&cut);
	log.AddSink(&tooSmallToCut);
	log.Log(0, "a.cpp", 1, "%s", "abcdefghijklmnopqrstuvwxy");
	EXPECT_EQ(cut.myLines[0], "zero||a...");
	EXPECT_EQ(tooSmallToCut.myLines[0], "zero||abcdefghijklmnopqrstuvwxy");
}

TEST(QKH_Log, TheProcessLogSendsWarningsToTheDebugLogAndNothingAboveThem)
{
	LogCapture capture;
	QKH_LOG(2, "Outgoing buffer exceeded max length ( %d bytes )", 5);
	QKH_LOG(6, "Closing socket; socket=%p", static_cast<void*>(nullptr));
	EXPECT_EQ(capture.CountContaining("Keelhost warning: QKH_LogTest.cpp ("), 1);
	EXPECT_EQ(capture.CountContaining("Outgoing buffer exceeded max length ( 5 bytes )"), 1);
	EXPECT_EQ(capture.CountContaining("Closing socket"), 0);
}
