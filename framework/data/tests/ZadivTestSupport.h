// Test helpers of the data library: a fresh working folder for data files,
// and a capture of the engine log lines.
#pragma once

#include "DataTestSupport.h"
#include "QC_Debug.h"
#include "ZadivLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// A fresh folder under $TVN_TEST_TMP (or /tmp) that is the working folder
// while the object lives, since data files name each other relative to the
// data root. Removed with everything in it at the end.
class ZadivTestFolder
{
public:
	ZadivTestFolder()
	{
		const char* root = std::getenv("TVN_TEST_TMP");
		std::filesystem::path base = root && root[0] ? root : "/tmp";
		std::filesystem::create_directories(base);
		std::string pattern = (base / "zadivXXXXXX").string();
		if (mkdtemp(pattern.data()))
			myPath = pattern;
		myOldFolder = std::filesystem::current_path();
		std::filesystem::current_path(myPath);
	}
	~ZadivTestFolder()
	{
		std::error_code ignored;
		std::filesystem::current_path(myOldFolder, ignored);
		if (!myPath.empty())
		{
			std::filesystem::permissions(myPath, std::filesystem::perms::owner_all, ignored);
			std::filesystem::remove_all(myPath, ignored);
		}
	}
	ZadivTestFolder(const ZadivTestFolder&) = delete;
	ZadivTestFolder& operator=(const ZadivTestFolder&) = delete;

	const std::string& Path() const { return myPath; }

	// Writes aText as the whole content of aName (relative to the folder).
	static void Write(const std::string& aName, const std::string& aText)
	{
		std::filesystem::path path(aName);
		if (path.has_parent_path())
			std::filesystem::create_directories(path.parent_path());
		std::ofstream(aName, std::ios::binary) << aText;
	}
	static std::string Read(const std::string& aName)
	{
		std::ifstream in(aName, std::ios::binary);
		std::ostringstream text;
		text << in.rdbuf();
		return text.str();
	}
	static bool Exists(const std::string& aName) { return std::filesystem::exists(aName); }

private:
	std::string myPath;
	std::filesystem::path myOldFolder;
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
