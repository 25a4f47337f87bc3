// Helpers of the data library's tests (log lines are caught with the
// framework's LogCapture): a working folder for a test, a fresh temporary
// one, and the folder of the fixture files written by
// tools/fixtures/make_ice.py.
//
// Compiled data names are lower-cased before they are opened, so tests work
// inside the folder that holds their files and use relative lower-case names.
#pragma once

#include "QC_CommandLine.h"
#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace DataTest
{
	typedef std::vector<std::string> Lines;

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

	// A fresh TestTempFolder that is the working folder while the object
	// lives, since data files name each other relative to the data root.
	class TempWorkingFolder : public TestTempFolder, private WorkingFolder
	{
	public:
		TempWorkingFolder() : WorkingFolder(Path()) {}
		~TempWorkingFolder()
		{
			// A test may have taken the folder's own rights away.
			std::error_code ignored;
			if (!Path().empty())
				std::filesystem::permissions(Path(), std::filesystem::perms::owner_all, ignored);
		}

		// Writes aText as the whole content of aName (relative to the
		// folder), making the folders on its way.
		static void Write(const std::string& aName, const std::string& aText)
		{
			std::filesystem::path path(aName);
			if (path.has_parent_path())
				std::filesystem::create_directories(path.parent_path());
			TestTempFolder::Write(aName, aText);
		}
		static bool Exists(const std::string& aName) { return std::filesystem::exists(aName); }
	};

	inline std::string FixtureFolder() { return TVN_DATA_FIXTURES; }
}
