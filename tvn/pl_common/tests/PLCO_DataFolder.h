// A fresh working folder into which a test writes Zadiv sources and text
// files, with the conversion from ".zadiv" to ".ice" installed, so
// Ice::Create("x.ice") compiles "x.zadiv" on the way. Log lines are caught
// with LogCapture.
#pragma once

#include "PLCO_UserFolderFixture.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class PLCO_DataFolder
{
public:
	PLCO_DataFolder()
	{
		myOldFolder = std::filesystem::current_path();
		std::filesystem::current_path(myFolder.Path());
		ZadivToIce::Install();
	}
	// The folder itself goes with myFolder, after the working folder is back.
	~PLCO_DataFolder()
	{
		ZadivToIce::Uninstall();
		std::error_code ignored;
		std::filesystem::current_path(myOldFolder, ignored);
	}
	PLCO_DataFolder(const PLCO_DataFolder&) = delete;
	PLCO_DataFolder& operator=(const PLCO_DataFolder&) = delete;

	// Writes aText as the whole of aName, relative to the folder.
	static void Write(const std::string& aName, const std::string& aText)
	{
		std::filesystem::path path(aName);
		if (path.has_parent_path())
			std::filesystem::create_directories(path.parent_path());
		std::ofstream(aName, std::ios::binary) << aText;
	}

private:
	TestTempFolder myFolder;
	std::filesystem::path myOldFolder;
};
