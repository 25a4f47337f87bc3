// Helpers of the user-folder, data-directory, mod and content-archive tests:
// a private temporary folder that HOME and the XDG variables point into, a
// scoped current folder, file copies, and cleanup of what these tests leave
// in the process (mounted archives, the mod list, the data directory). Log
// lines are caught with LogCapture.
#pragma once

#include "LogCapture.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_Directory.h"
#include "PLCO_ModList.h"
#include "QC_Debug.h"
#include "QF_PackedFile.h"
#include "ScopedVariable.h"
#include "TVNO_ContentArchives.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline std::string FixturePath(const std::string& aRelative)
{
	return std::string(TVN_USER_DATA_FIXTURES) + "/" + aRelative;
}

// A fresh folder with HOME at "<folder>/home", XDG_DATA_DIRS at
// "<folder>/system" and the other XDG variables that the user folders read
// unset, and the current folder at "<folder>/work". The
// product names are the program's. Everything the tests mount or create in
// the process is undone at the end.
class PLCO_UserFolderTest : public testing::Test
{
protected:
	void SetUp() override
	{
		myFolder.emplace();
		ASSERT_FALSE(myFolder->Path().empty());
		myRoot = myFolder->Path();
		fs::create_directories(Home());
		fs::create_directories(Work());
		myHome.Set(Home().c_str());
		myDataDirs.Set(System().c_str());
		char old[PATH_MAX];
		ASSERT_NE(getcwd(old, sizeof(old)), nullptr);
		myOldFolder = old;
		ASSERT_EQ(chdir(Work().c_str()), 0);
		PLCO_Directory::SetProductNames();
	}

	void TearDown() override
	{
		PLCO_ModList::Destroy();
		PLCO_DataDirectory::Destroy();
		TVNO_ContentArchives::SetMapHashReader(nullptr);
		QF_PackedFile::Unmount(nullptr);
		PLCO_Directory::SetProductNames();
		EXPECT_EQ(chdir(myOldFolder.c_str()), 0);
		myFolder.reset();
	}

	std::string Home() const { return myRoot + "/home"; }
	std::string Work() const { return myRoot + "/work"; }
	std::string System() const { return myRoot + "/system"; }
	std::string Documents() const { return Home() + "/Documents"; }
	std::string UserFolder() const { return Documents() + "/Torvane"; }
	std::string ModsFolder() const { return Home() + "/.local/share/Torvane/Mods/"; }

	static void WriteFile(const std::string& aPath, const std::string& aText)
	{
		fs::create_directories(fs::path(aPath).parent_path());
		std::ofstream(aPath, std::ios::binary) << aText;
	}
	static void CopyFile(const std::string& aFrom, const std::string& aTo)
	{
		fs::create_directories(fs::path(aTo).parent_path());
		fs::copy_file(aFrom, aTo, fs::copy_options::overwrite_existing);
	}
	static void CopyFolder(const std::string& aFrom, const std::string& aTo)
	{
		fs::create_directories(aTo);
		fs::copy(aFrom, aTo, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
	}

	std::optional<TestTempFolder> myFolder;
	std::string myRoot;
	std::string myOldFolder;
	ScopedVariable myHome{"HOME", nullptr};
	ScopedVariable myDocuments{"XDG_DOCUMENTS_DIR", nullptr};
	ScopedVariable myConfigHome{"XDG_CONFIG_HOME", nullptr};
	ScopedVariable myDataHome{"XDG_DATA_HOME", nullptr};
	ScopedVariable myDataDirs{"XDG_DATA_DIRS", nullptr};
};
