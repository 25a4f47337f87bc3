// Helpers of the data library's tests (log lines are caught with the
// framework's LogCapture): a working folder for a test, and the folder of the
// fixture files written by tools/fixtures/make_ice.py.
//
// Compiled data names are lower-cased before they are opened, so tests work
// inside the folder that holds their files and use relative lower-case names.
#pragma once

#include "QC_CommandLine.h"
#include "LogCapture.h"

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

	inline std::string FixtureFolder() { return TVN_DATA_FIXTURES; }
}
