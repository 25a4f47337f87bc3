/*
 * Tests the listener that writes log lines to a file, first on its own and then as the file the
 * QC_Debug logger opens in Init. The files are read back and split into lines, with patterns for
 * the time stamps, whose values vary. Covered as well are a file that cannot be opened, a path
 * given in another case, and the crash copy of the log.
 */
#include "QC_FileDebugListener.h"

#include "QC_CommandLine.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace
{
	// The file's lines, split at CR LF; a bare LF stays inside its line.
	std::vector<std::string> ReadLines(const std::string& aPath)
	{
		std::string text = TestTempFolder::Read(aPath);
		std::vector<std::string> lines;
		std::size_t start = 0;
		for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
			lines.push_back(text.substr(start, end - start));
		// Keeps a last line without CR LF. Text that ends in CR LF adds no empty line here.
		if (start < text.size())
			lines.push_back(text.substr(start));
		return lines;
	}

	// "Www Mmm dd hh:mm:ss" as the C library writes it.
	const std::string TIME = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2}";

	bool StartsWithStamp(const std::string& aLine, const std::string& aText)
	{
		// The whole line must match, and aText is itself a pattern: dots, brackets and stars in
		// the expected text need a backslash.
		return std::regex_match(aLine, std::regex("\\[" + TIME + "\\.[0-9]{3}\\] " + aText));
	}
}

TEST(QC_FileDebugListener, WritesAHeaderThenOneStampedLinePerMessage)
{
	TestTempFolder folder;
	ASSERT_FALSE(folder.Path().empty());
	std::string path = folder.File("tvn_box_debug.txt");
	QC_FileDebugListener listener(path.c_str());
	ASSERT_TRUE(listener.IsOpen());
	listener.DebugMessage("first");
	listener.DebugMessage("two\nparts");
	listener.Flush();
	listener.Close();
	// Must leave no trace; the count of six lines below would show it.
	listener.DebugMessage("after close");

	std::vector<std::string> lines = ReadLines(path);
	// Three header lines, one line for "first" and two for the message with a line feed. The feed
	// becomes CR LF in the file, and only the first part carries a stamp.
	ASSERT_EQ(lines.size(), 6u);
	EXPECT_EQ(lines[0], "# Debugfile " + path);
	EXPECT_TRUE(std::regex_match(lines[1], std::regex("# Created at localtime " + TIME + " \\(" + TIME + " UTC\\)"))) << lines[1];
	EXPECT_EQ(lines[2], "# Comment: ");
	EXPECT_TRUE(StartsWithStamp(lines[3], "first")) << lines[3];
	EXPECT_TRUE(StartsWithStamp(lines[4], "two")) << lines[4];
	EXPECT_EQ(lines[5], "parts");
	EXPECT_EQ(TestTempFolder::Read(path).back(), '\n');
}

TEST(QC_FileDebugListener, AFileThatDoesNotOpenIgnoresEveryCall)
{
	TestTempFolder folder;
	ASSERT_FALSE(folder.Path().empty());
	// The listener does not create missing folders, so opening fails.
	std::string path = folder.File("missing/folder/log.txt");
	QC_FileDebugListener listener(path.c_str());
	EXPECT_FALSE(listener.IsOpen());
	listener.DebugMessage("lost");
	listener.Flush();
	listener.Close();

	// The logger refuses to start on a log it cannot write.
	EXPECT_FALSE(QC_Debug::Init(path.c_str()));
	// After a failed Init the logging calls, the crash copy and Shutdown can still be made; they
	// have no log to work on.
	QC_LOG("lost too");
	QC_ERROR("lost as well");
	EXPECT_FALSE(QC_Debug::CopyLogAsCrashLog());
	QC_Debug::Shutdown();
}

TEST(QC_FileDebugListener, ALogPathIsFoundIgnoringCaseAsEveryFileIs)
{
	// The folder on disk has capitals; the name given has not (as a folder
	// name written in another case would reach the logger).
	TestTempFolder folder;
	ASSERT_FALSE(folder.Path().empty());
	ASSERT_TRUE(std::filesystem::create_directories(folder.File("MyLogs/Debug")));
	std::string given = folder.File("mylogs/debug/tvn_box_debug.txt");
	std::string onDisk = folder.File("MyLogs/Debug/tvn_box_debug.txt");

	ASSERT_TRUE(QC_Debug::Init(given.c_str()));
	QC_LOG("reached the disk");
	EXPECT_TRUE(QC_Debug::CopyLogAsCrashLog());
	QC_Debug::Shutdown();

	std::vector<std::string> lines = ReadLines(onDisk);
	// Three header lines and the one logged line.
	ASSERT_EQ(lines.size(), 4u);
	// The header names the path as found on disk, not as it was given.
	EXPECT_EQ(lines[0], "# Debugfile " + onDisk);
	EXPECT_NE(lines[3].find("reached the disk"), std::string::npos) << lines[3];
	EXPECT_EQ(TestTempFolder::Read(folder.File("MyLogs/Debug/CRASHLOG_tvn_box_debug.txt")), TestTempFolder::Read(onDisk));
	// A second folder in lower case would mean the name had been created instead of found.
	EXPECT_FALSE(std::filesystem::exists(folder.File("mylogs")));
}

TEST(QC_FileDebugListener, TheLoggersFileGetsLinesAndErrorsAndACrashCopy)
{
	TestTempFolder folder;
	ASSERT_FALSE(folder.Path().empty());
	std::string path = folder.File("tvn_box_debug.txt");
	ASSERT_TRUE(QC_Debug::Init(path.c_str()));
	QC_Debug::InternalPosTracer(QC_Debug::KIND_LOG, "a/Start.cpp", "Start", 3)("Started %d", 1);
	QC_Debug::InternalPosTracer(QC_Debug::KIND_ERROR, "a/Start.cpp", "Start", 4)("Broken");
	QC_Debug::FlushAll();
	// The copy is made while the logger still has the file open. It equals the final log below, so
	// Shutdown adds nothing to the file.
	EXPECT_TRUE(QC_Debug::CopyLogAsCrashLog());
	QC_Debug::Shutdown();

	std::vector<std::string> lines = ReadLines(path);
	// Header, log line, the seven lines of the error frame, and an empty line from the line feed
	// that ends the frame.
	ASSERT_EQ(lines.size(), 3u + 1u + 7u + 1u);
	EXPECT_TRUE(StartsWithStamp(lines[3], "start\\.cpp\\(3\\): Start\\(\\): Started 1")) << lines[3];
	EXPECT_TRUE(StartsWithStamp(lines[4], "\\*+  ERROR START \\*+")) << lines[4];
	EXPECT_TRUE(StartsWithStamp(lines[5], "start\\.cpp\\(4\\): Start\\(\\): Error Broken")) << lines[5];
	EXPECT_TRUE(StartsWithStamp(lines[10], "\\*+  ERROR END \\*+")) << lines[10];
	EXPECT_EQ(lines[11], "");

	std::string copy = TestTempFolder::Read(folder.File("CRASHLOG_tvn_box_debug.txt"));
	EXPECT_EQ(copy, TestTempFolder::Read(path));
}
