/*
 * Checks the text of ZadivLog's error and progress lines by capturing the engine log while calling
 * it. The logging flag is shared by the whole process, so the test that turns it on also turns it
 * off again.
 */
#include "ZadivLog.h"

#include "LogCapture.h"
#include "ParseTool.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <string>

TEST(ZadivLog, AnErrorIsOneLogLineStartingWithError)
{
	LogCapture capture(LogCapture::LOG_TABLE);
	ZadivLog::Error("Unknown type '%s'", "Tank");
	ASSERT_EQ(capture.Lines().size(), 1u);
	EXPECT_EQ(capture.CountEndingWith("Error(): ERROR: Unknown type 'Tank'"), 1);
}

TEST(ZadivLog, AnErrorAtATokenizerNamesItsFileAndTheNumberOfTheLineRead)
{
	TestTempFolder folder;
	std::string path = folder.File("units.zadiv");
	// "five" is the seventh line of this text, but the blank line and the comment are not handed
	// out by ReadLine(). Counting the returned lines from 0 gives one 0, two 1, three 2, four 3
	// and five 4, the number expected in the message.
	TestTempFolder::Write(path, "one\r\ntwo\r\n\r\n// skipped\r\nthree\r\nfour\r\nfive\r\nsix\r\n");
	ParseTool tool;
	ASSERT_TRUE(tool.Open(path.c_str()));
	QC_Str<char> line;
	for (int i = 0; i < 5; ++i)
		ASSERT_TRUE(tool.ReadLine(line));
	ASSERT_EQ(line, "five");

	LogCapture capture(LogCapture::LOG_TABLE);
	ZadivLog::ErrorAt(tool, "Unknown type '%s'", line.GetText());
	EXPECT_EQ(capture.CountEndingWith("ERROR: (" + path + ", line 4) Unknown type 'five'"), 1);
}

TEST(ZadivLog, ProgressLinesAppearOnlyWhileZadivLoggingIsOn)
{
	LogCapture capture(LogCapture::LOG_TABLE);
	ASSERT_FALSE(ZadivLog::GetLoggingFlag());
	ZadivLog::Log("ZadivCompiler::Compile(): Compiling %s", "a.zadiv");
	EXPECT_TRUE(capture.Lines().empty());

	ZadivLog::SetLoggingFlag(true);
	ZadivLog::Log("ZadivCompiler::Compile(): Compiling %s", "a.zadiv");
	ZadivLog::SetLoggingFlag(false);
	EXPECT_EQ(capture.CountEndingWith("Log(): LOG: ZadivCompiler::Compile(): Compiling a.zadiv"), 1);
	EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST(ZadivLog, AMessageIsCutAt1023Characters)
{
	LogCapture capture(LogCapture::LOG_TABLE);
	std::string longText(3000, 'x');
	ZadivLog::Error("%s", longText.c_str());
	ASSERT_EQ(capture.Lines().size(), 1u);
	// The limit applies to the message without its "ERROR: " prefix: of 3000 characters 1023
	// remain, and no run of 1024 may appear.
	EXPECT_EQ(capture.CountEndingWith("ERROR: " + std::string(1023, 'x')), 1);
	EXPECT_EQ(capture.CountContaining(std::string(1024, 'x')), 0);
}
