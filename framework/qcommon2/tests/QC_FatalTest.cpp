/*
 * Runs fatal errors in a helper process, since they may end the process, and checks its exit
 * status, its output and the log files it leaves in a temporary folder.
 */
#include "QC_Fatal.h"

#include "CrashHelperRun.h"

#include <gtest/gtest.h>

TEST(QC_Fatal, AFatalErrorGoesToTheBoxHookTheErrorOutputOrWithNoboomOnlyTheLog)
{
	struct Case
	{
		const char* myScenario;
		const char* myOut;
		const char* myErr;
		bool myLoggedFlag;
	};
	// The text goes to one place per scenario: the box hook, the error output or, with noboom, the
	// log. In all three the crashing flag is printed as 1 and the helper still exits with 0.
	const Case cases[] = {
		{"fatal-hook", "box: Torvane - Fatal Error|Disk D: failed\ncrashing flag 1\n", "", false},
		{"fatal-output", "crashing flag 1\n", "Torvane - Fatal Error\nDisk D: failed\n", false},
		{"fatal-noboom", "crashing flag 1\n", "", true},
	};
	for (const Case& c : cases)
	{
		TestTempFolder folder;
		CrashHelperRun run = RunCrashHelper(c.myScenario, folder);
		EXPECT_TRUE(run.ExitedWith(0)) << c.myScenario << " " << run.myStatus;
		EXPECT_EQ(run.myOut, c.myOut) << c.myScenario;
		EXPECT_EQ(run.myErr, c.myErr) << c.myScenario;
		std::string log = TestTempFolder::Read(folder.File("Debug/tvn_helper_debug.txt"));
		// The "] " closes the time stamp, so the text must be a whole line.
		EXPECT_EQ(log.find("] Disk D: failed\r\n") != std::string::npos, c.myLoggedFlag) << c.myScenario << "\n" << log;
	}
}

TEST(QC_Fatal, RunningOutOfMemoryShowsTheFatalTextThenCrashes)
{
	TestTempFolder folder;
	CrashHelperRun run = RunCrashHelper("out-of-memory", folder);
	// Here the process really dies, by abort, and leaves a crash log besides the error text.
	EXPECT_TRUE(run.KilledBy(SIGABRT)) << run.myStatus;
	EXPECT_EQ(run.myErr, "Torvane - Fatal Error\nThere is not enough memory available to run this program. "
						 "Quit one or more programs, and then try again.\n");
	std::string crashLog = TestTempFolder::Read(folder.File("Debug/boom.txt"));
	EXPECT_NE(crashLog.find(".\r\nAbort at 0x"), std::string::npos) << crashLog;
}
