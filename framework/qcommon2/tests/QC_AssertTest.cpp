/*
 * Runs the crash helper in its "assert" mode over a folder that already holds a crash log, then
 * reads the two logs it leaves. The first assertion must replace the old crash log and the second
 * append to it. The helper has to exit with 0, so a failed assertion lets the program go on.
 */
#include "QC_Assert.h"

#include "CrashHelperRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

TEST(QC_Assert, AssertionsReplaceTheLastRunsCrashLogThenAppendWithTheirTrace)
{
	TestTempFolder folder;
	std::filesystem::create_directories(folder.File("Debug"));
	TestTempFolder::Write(folder.File("Debug/boom.txt"), "a report of the previous run\r\n");

	CrashHelperRun run = RunCrashHelper("assert", folder);
	ASSERT_TRUE(run.ExitedWith(0)) << run.myStatus << run.myErr;

	std::string crashLog = TestTempFolder::Read(folder.File("Debug/boom.txt"));
	std::regex expected("Helper crash log\r\nBuilt by [^\r]*\\.\r\n"
						"helper\\.cpp\\(10\\): Assert failed \\(first\\)\r\n"
						"helper\\.cpp\\(20\\): Assert failed \\(second\\)\r\n");
	// The whole file must match, so any remains of the old report fail here.
	EXPECT_TRUE(std::regex_match(crashLog, expected)) << crashLog;

	std::string log = TestTempFolder::Read(folder.File("Debug/tvn_helper_debug.txt"));
	EXPECT_NE(log.find("QC_Assert(): Error helper.cpp(10): Assert failed (first)\r\n"), std::string::npos) << log;
	// Each assertion: the trace as an error, then as a plain line.
	std::regex trace("QC_Assert\\(\\): Error [^\r]*QC_Assert\\.cpp \\([0-9]+\\): QC_Assert\\(char const\\*, int, char const\\*\\)\r\n"
					 "[^\r]*QC_CrashHelper\\.cpp \\([0-9]+\\): [^\r]*CrashHelperAsserts\\(\\)\r\n");
	EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), trace), std::sregex_iterator()), 2) << log;
	// No colon may stand between the bracket and the path, which keeps the "QC_Assert(): Error"
	// lines from being counted as plain ones.
	std::regex plainTrace("\\] [^\r:]*QC_Assert\\.cpp \\([0-9]+\\): QC_Assert\\(char const\\*, int, char const\\*\\)\r\n"
						  "[^\r]*QC_CrashHelper\\.cpp \\([0-9]+\\): [^\r]*CrashHelperAsserts\\(\\)\r\n");
	EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), plainTrace), std::sregex_iterator()), 2) << log;
}
