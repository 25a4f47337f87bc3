// The system layer: the single-instance lock, and the commands that start a
// downloaded patch or open a web page, which must refuse anything outside
// the download folder and any address that is not http or https.
#include "QSYS_System.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
	std::filesystem::path QSYS_TestFolder(const char* aName)
	{
		const char* base = std::getenv("TVN_TEST_TMP");
		std::filesystem::path folder = std::filesystem::path(base ? base : "/tmp") / "qsys" / aName;
		std::filesystem::remove_all(folder);
		std::filesystem::create_directories(folder);
		return folder;
	}

	// A box that is not shown leaves its line in the log: an error box's as
	// an error, the others' as plain lines.
	TEST(QSYS_MessageBox, WithoutAWindowTheBoxIsALogLineAndAnErrorBoxAnError)
	{
		LogCapture errors(LogCapture::ERROR_TABLE);
		QSYS_ShowMessageBox("Torvane", "The second screen could not be created.", QSYS_BOX_ERROR, false);
		QSYS_ShowMessageBox("Torvane", "Only a warning.", QSYS_BOX_WARNING, false);
		ASSERT_EQ(errors.Lines().size(), 1u) << errors.Joined();
		EXPECT_EQ(errors.CountContaining("Torvane: The second screen could not be created."), 1);
	}

	TEST(QSYS_MessageBox, WithoutAWindowAWarningBoxIsAPlainLogLine)
	{
		LogCapture lines(LogCapture::LOG_TABLE);
		QSYS_ShowMessageBox("Torvane", "Only a warning.", QSYS_BOX_WARNING, false);
		EXPECT_EQ(lines.CountEndingWith("Torvane: Only a warning."), 1) << lines.Joined();
	}

	TEST(QSYS_InstanceGuard, ASecondGuardIsRefusedWhileTheFirstHoldsTheLockAndTakesItAfterwards)
	{
		const std::filesystem::path folder = QSYS_TestFolder("guard");
		const char* runtime = std::getenv("XDG_RUNTIME_DIR");
		const std::string savedRuntime = runtime ? runtime : "";
		setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);

		QSYS_InstanceGuard first;
		QSYS_InstanceGuard second;
		EXPECT_EQ(QSYS_InstanceGuard::RESULT_ACQUIRED, first.Acquire(nullptr));
		EXPECT_EQ((folder / QSYS_InstanceGuard::ourLockFileName).string(), first.GetPath());
		EXPECT_EQ(QSYS_InstanceGuard::RESULT_HELD_ELSEWHERE, second.Acquire(nullptr));
		EXPECT_FALSE(second.IsHeld());
		first.Release();
		EXPECT_EQ(QSYS_InstanceGuard::RESULT_ACQUIRED, second.Acquire(nullptr));

		// Without the runtime folder the caller's folder holds the lock; a
		// folder that does not exist gives no guard, and the start goes on.
		unsetenv("XDG_RUNTIME_DIR");
		QSYS_InstanceGuard fallback;
		EXPECT_EQ(QSYS_InstanceGuard::RESULT_ACQUIRED, fallback.Acquire((folder / "..").c_str()));
		QSYS_InstanceGuard missing;
		EXPECT_EQ(QSYS_InstanceGuard::RESULT_FAILED, missing.Acquire((folder / "no" / "such").c_str()));
		if (runtime)
			setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
	}

	TEST(QSYS_Commands, APatchStartsOnlyAsARegularFileInsideTheDownloadFolder)
	{
		const std::filesystem::path folder = QSYS_TestFolder("patch");
		std::filesystem::create_directories(folder / "downloads" / "sub");
		std::ofstream(folder / "downloads" / "patch.run") << "#!/bin/sh\n";
		std::ofstream(folder / "downloads" / "sub" / "inner.run") << "#!/bin/sh\n";
		std::ofstream(folder / "outside.run") << "#!/bin/sh\n";
		std::filesystem::create_symlink(folder / "outside.run", folder / "downloads" / "link.run");
		const std::string downloads = (folder / "downloads").string();

		struct Case
		{
			std::string myPath;
			bool myStartsFlag;
		};
		const Case cases[] = {
			{downloads + "/patch.run", true},
			{downloads + "/sub/inner.run", true},
			{downloads + "/../outside.run", false},
			{(folder / "outside.run").string(), false},
			{downloads + "/link.run", false},
			{downloads + "/missing.run", false},
			{downloads + "/sub", false},
			{"", false},
		};
		for (const Case& entry : cases)
		{
			const std::vector<std::string> command = QSYS_BuildPatchCommand(entry.myPath.c_str(), downloads.c_str());
			EXPECT_EQ(entry.myStartsFlag, !command.empty()) << entry.myPath;
			if (!command.empty())
			{
				EXPECT_EQ(std::filesystem::canonical(entry.myPath).string(), command[0]);
			}
		}
		// A download folder named as a prefix of another folder does not
		// take the other folder's files.
		std::filesystem::create_directories(folder / "downloads2");
		std::ofstream(folder / "downloads2" / "x.run") << "#!/bin/sh\n";
		EXPECT_TRUE(QSYS_BuildPatchCommand((folder / "downloads2" / "x.run").c_str(), downloads.c_str()).empty());
	}

	TEST(QSYS_Commands, AWebPageOpensOnlyForHttpAndHttpsAddresses)
	{
		struct Case
		{
			const char* myAddress;
			bool myOpensFlag;
		};
		const Case cases[] = {
			{"http://example.org/news", true},
			{"HTTPS://example.org/", true},
			{"file:///etc/passwd", false},
			{"/usr/bin/xterm", false},
			{"javascript:alert(1)", false},
			{"-e http://example.org", false},
			{"http://example.org/a b", false},
			{"http://example.org/\nrm", false},
			{"", false},
			{nullptr, false},
		};
		for (const Case& entry : cases)
		{
			const std::vector<std::string> command = QSYS_BuildWebCommand(entry.myAddress);
			EXPECT_EQ(entry.myOpensFlag, !command.empty()) << (entry.myAddress ? entry.myAddress : "(null)");
			if (!command.empty())
			{
				EXPECT_EQ((std::vector<std::string>{"xdg-open", entry.myAddress}), command);
			}
		}
	}
}
