// Test helpers of the data library: a fresh working folder for data files,
// and a capture of the engine log lines.
#pragma once

#include "DataTestSupport.h"
#include "QC_Debug.h"
#include "TestTempFolder.h"
#include "ZadivLog.h"

#include <filesystem>
#include <string>

// A fresh folder under $TVN_TEST_TMP (or /tmp) that is the working folder
// while the object lives, since data files name each other relative to the
// data root. Removed with everything in it at the end.
class ZadivTestFolder : public TestTempFolder, private DataTest::WorkingFolder
{
public:
	ZadivTestFolder()
		: DataTest::WorkingFolder(Path())
	{
	}
	~ZadivTestFolder()
	{
		// A test may have taken the folder's own rights away.
		std::error_code ignored;
		if (!Path().empty())
			std::filesystem::permissions(Path(), std::filesystem::perms::owner_all, ignored);
	}

	// Writes aText as the whole content of aName (relative to the folder),
	// making the folders on its way.
	static void Write(const std::string& aName, const std::string& aText)
	{
		std::filesystem::path path(aName);
		if (path.has_parent_path())
			std::filesystem::create_directories(path.parent_path());
		TestTempFolder::Write(aName, aText);
	}
	static bool Exists(const std::string& aName) { return std::filesystem::exists(aName); }
};

// A LogCapture of both tables with Zadiv's own progress lines switched on
// while it lives.
class ZadivTestLog : public LogCapture
{
public:
	ZadivTestLog()
		: myOldLoggingFlag(ZadivLog::GetLoggingFlag())
	{
		ZadivLog::SetLoggingFlag(true);
	}
	~ZadivTestLog() { ZadivLog::SetLoggingFlag(myOldLoggingFlag); }

private:
	bool myOldLoggingFlag;
};
