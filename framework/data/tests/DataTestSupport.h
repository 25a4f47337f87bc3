// Helpers of the data library's tests: a logger that records every line
// (log lines with their position prefix, errors as their bare message), a
// working folder for a test, and the folder of the fixture files written by
// tools/fixtures/make_ice.py.
//
// Compiled data names are lower-cased before they are opened, so tests work
// inside the folder that holds their files and use relative lower-case names.
#pragma once

#include "QC_CommandLine.h"
#include "QC_Debug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace DataTest
{
	typedef std::vector<std::string> Lines;

	class RecordingListener : public QC_DebugListener
	{
	public:
		explicit RecordingListener(Lines* aLines) : myLines(aLines) { mySkipErrorFramingFlag = true; }
		void DebugMessage(const char* aText) override { myLines->push_back(aText); }
		void Close() override {}
		void Flush() override {}

	private:
		Lines* myLines;
	};

	// Starts the logger with one recording listener in both tables; stops it
	// when it goes.
	class LogCapture
	{
	public:
		LogCapture()
		{
			QC_CommandLine::Destroy();
			EXPECT_TRUE(QC_Debug::Init(nullptr));
			RecordingListener* listener = new RecordingListener(&myLines);
			EXPECT_TRUE(QC_Debug::AddDebugListener(listener));
			EXPECT_TRUE(QC_Debug::AddErrorListener(listener));
		}
		~LogCapture() { QC_Debug::Shutdown(); }

		const Lines& GetLines() const { return myLines; }
		void Clear() { myLines.clear(); }
		// Lines that contain aText.
		s32 Count(const std::string& aText) const
		{
			s32 count = 0;
			for (const std::string& line : myLines)
				count += line.find(aText) != std::string::npos ? 1 : 0;
			return count;
		}
		std::string Joined() const
		{
			std::string all;
			for (const std::string& line : myLines)
				all += line + "\n";
			return all;
		}

	private:
		Lines myLines;
	};

	// Makes aFolder the working folder for the object's life.
	class WorkingFolder
	{
	public:
		explicit WorkingFolder(const std::string& aFolder) : myPrevious(std::filesystem::current_path())
		{
			std::filesystem::current_path(aFolder);
		}
		~WorkingFolder()
		{
			std::error_code ignored;
			std::filesystem::current_path(myPrevious, ignored);
		}

	private:
		std::filesystem::path myPrevious;
	};

	inline std::string FixtureFolder() { return TVN_DATA_FIXTURES; }
}
