// A fresh working folder into which a test writes Zadiv sources and text
// files, with the conversion from ".zadiv" to ".ice" installed, so
// Ice::Create("x.ice") compiles "x.zadiv" on the way. Log lines are caught
// with LogCapture.
#pragma once

#include "PLCO_UserFolderFixture.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class PLCO_DataFolder
{
public:
	PLCO_DataFolder()
	{
		const char* root = std::getenv("TVN_TEST_TMP");
		std::filesystem::path base = root && root[0] ? root : "/tmp";
		std::filesystem::create_directories(base);
		std::string pattern = (base / "plcoXXXXXX").string();
		if (mkdtemp(pattern.data()))
			myPath = pattern;
		myOldFolder = std::filesystem::current_path();
		std::filesystem::current_path(myPath);
		ZadivToIce::Install();
	}
	~PLCO_DataFolder()
	{
		ZadivToIce::Uninstall();
		std::error_code ignored;
		std::filesystem::current_path(myOldFolder, ignored);
		if (!myPath.empty())
			std::filesystem::remove_all(myPath, ignored);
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
	std::string myPath;
	std::filesystem::path myOldFolder;
};
