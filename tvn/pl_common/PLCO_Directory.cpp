/*
 * Works out where the game keeps its user files and builds the paths as base folder, product
 * folder, sub folder. Documents paths start from an environment variable, the desktop's user-dirs
 * file or the home folder, in that order; mods start from the shared data folder or the system
 * data folders. The folder getters write into static strings and return their text, so the product
 * names must be set before them. Base folders are created when missing, but building a path does
 * not create the folders below them.
 */
#include "PLCO_Directory.h"

#include "QC_Ascii.h"
#include "QC_Crash.h"
#include "QC_Debug.h"
#include "QC_StaticString.h"
#include "QC_Str.h"
#include "QC_System.h"
#include "QF_File.h"
#include "QF_Path.h"
#include "QF_UserFolders.h"

#include <cstdlib>
#include <cstring>

namespace
{
	QC_StaticString<PLCO_Directory::TITLE_CAPACITY> ourApplicationTitle;
	QC_Str<char> ourProductFolderName;

	// One string per folder getter, alive for the whole run.
	QC_Str<char> ourCustomMapsDirectory;
	QC_Str<char> ourScreenShotsDirectory;
	QC_Str<char> ourReplayDirectory;
	QC_Str<char> ourContentDownloadDirectory;
	QC_Str<char> ourSaveGameDirectory;
	QC_Str<char> ourModDirectory;

	// Empty text counts as having no separator; testing the length first keeps the index from
	// going below 0.
	bool PrivEndsWithSeparator(const QC_Str<char>& aText)
	{
		u32 length = aText.GetLength();
		return length && QF_Path::IsSeparator(aText.GetText()[length - 1]);
	}

	// Adds "Mods/" to "/data" or to "/data/" with the same result, "/data/Mods/".
	void PrivAppendSeparated(QC_Str<char>& aOut, const char* aPart)
	{
		if (!PrivEndsWithSeparator(aOut))
			aOut += "/";
		aOut += aPart;
	}

	// The value of one line XDG_DOCUMENTS_DIR="..." of user-dirs.dirs: the text
	// between the quotes with shell escapes undone, "$HOME/" at its start
	// replaced by the home folder. Only absolute results and those relative to
	// the home folder count, as for xdg-user-dir.
	bool PrivParseUserDirsLine(const char* aLine, const QC_Str<char>& aHome, QC_Str<char>& aOut)
	{
		static const char KEY[] = "XDG_DOCUMENTS_DIR=";
		while (QC_IsSpaceOrTab(*aLine))
			++aLine;
		// The length leaves out the terminating zero but includes the equals sign, so a longer
		// variable name with the same beginning does not match.
		if (std::strncmp(aLine, KEY, sizeof(KEY) - 1) != 0)
			return false;
		const char* text = aLine + sizeof(KEY) - 1;
		if (*text++ != '"')
			return false;
		QC_Str<char> value;
		for (; *text && *text != '"'; ++text)
		{
			// An escaped quote is taken as text and does not end the value. The test of the next
			// character keeps a backslash at the end of the line from stepping over the
			// terminator.
			if (*text == '\\' && text[1])
				++text;
			value.AppendChar(*text);
		}
		// The loop stopped at the end of the line without a closing quote, so the value is
		// incomplete.
		if (*text != '"')
			return false;
		const char* raw = value.GetText();
		// The character after $HOME must be a slash or the end: "$HOMEWORK/x" falls through and is
		// rejected as relative.
		if (std::strncmp(raw, "$HOME", 5) == 0 && (raw[5] == '/' || raw[5] == 0))
		{
			// With the home folder "/home/user", "$HOME/Docs" becomes "/home/user/Docs", and
			// "$HOME" alone the home folder itself.
			aOut = aHome.GetText();
			aOut += raw + 5;
		}
		else if (raw[0] == '/')
			aOut = raw;
		else
			return false;
		u32 length = aOut.GetLength();
		// Drops trailing slashes but stops at one character, so the root folder "/" survives.
		while (length > 1 && aOut.GetText()[length - 1] == '/')
			--length;
		aOut.SetLength(length);
		return true;
	}

	bool PrivReadUserDirsFile(const QC_Str<char>& aHome, QC_Str<char>& aOut)
	{
		QC_Str<char> fileName;
		if (const char* config = QF_UserFolders::GetAbsoluteVariable("XDG_CONFIG_HOME"))
			fileName = config;
		else
			(fileName = aHome.GetText()) += "/.config";
		fileName += "/user-dirs.dirs";
		// A missing file is an ordinary case: the caller then falls back to Documents in the home
		// folder.
		if (!QC_FileExists(fileName))
			return false;
		QF_File file;
		if (!file.Open(fileName, QF_File::MODE_READ))
			return false;
		char line[QF_Path::MAX_DISK_PATH];
		bool foundFlag = false;
		while (file.ReadLineRaw(line, sizeof(line)))
		{
			// A later line overrides an earlier one, as when the shell reads it.
			QC_Str<char> candidate;
			if (PrivParseUserDirsLine(line, aHome, candidate))
			{
				// aOut is written only for a line that parses, so it is unchanged when the result
				// is false.
				aOut = candidate.GetText();
				foundFlag = true;
			}
		}
		return foundFlag;
	}

	// Creates a base folder when it is missing; false when it cannot be made.
	bool PrivEnsureFolder(const QC_Str<char>& aFolder)
	{
		if (QF_File::IsFolder(aFolder))
			return true;
		QC_Str<char> path(aFolder.GetText());
		path += "/";
		// Testing the folder again after CreatePath also catches a path that exists but is not a
		// folder.
		if (!QF_File::CreatePath(path) || !QF_File::IsFolder(aFolder))
		{
			QC_ERROR("Could not create the folder '%s'", aFolder.GetText());
			return false;
		}
		return true;
	}
}

void PLCO_Directory::SetProductNames()
{
	SetProductNames("Torvane - Pressvane", "Torvane");
}

// Needed before any path is built: while the folder name is empty, MakePath leaves that level out
// and the sub folders land directly in the base folder.
void PLCO_Directory::SetProductNames(const char* aTitle, const char* aProductFolder)
{
	ourApplicationTitle.Assign(aTitle);
	ourProductFolderName = aProductFolder;
}

const char* PLCO_Directory::GetApplicationTitle()
{
	return ourApplicationTitle;
}

const char* PLCO_Directory::GetProductFolderName()
{
	return ourProductFolderName;
}

// Only joins text and always returns true; whether the folder exists is not tested. Base
// "/home/user/Documents", product folder "P" and sub folder "Replay/" give
// "/home/user/Documents/P/Replay/".
bool PLCO_Directory::MakePath(const char* aBase, QC_Str<char>& aOut, const char* aSubFolder)
{
	// aBase may be aOut's own text: copy before overwriting.
	QC_Str<char> base(aBase);
	aOut = base;
	if (!ourProductFolderName.IsEmpty())
		PrivAppendSeparated(aOut, ourProductFolderName);
	if (aSubFolder)
		PrivAppendSeparated(aOut, aSubFolder);
	return true;
}

// Failure gives empty text, not null. The returned pointer is aOut's own text, so it is valid only
// as long as aOut lives unchanged.
const char* PLCO_Directory::GetDocumentsFilePath(QC_Str<char>& aOut, const char* aFileName)
{
	QC_Str<char> documents;
	if (!PrivGetDocumentsFolder(documents))
	{
		aOut = "";
		return aOut;
	}
	MakePath(documents, aOut, nullptr);
	PrivAppendSeparated(aOut, aFileName ? aFileName : "");
	return aOut;
}

bool PLCO_Directory::GetDocumentsPath(QC_Str<char>& aOut, const char* aSubFolder)
{
	QC_Str<char> documents;
	if (!PrivGetDocumentsFolder(documents))
		return false;
	return MakePath(documents, aOut, aSubFolder);
}

// Leaves its result in ourModDirectory, which GetModDirectory returns. Mods go below the shared
// data folder, unlike the other user folders, which go below documents.
bool PLCO_Directory::GetCommonModsPath()
{
	QC_Str<char> shared;
	if (!PrivGetSharedDataFolder(shared))
		return false;
	return MakePath(shared, ourModDirectory, "Mods/");
}

const char* PLCO_Directory::GetCustomMapsDirectory()
{
	return PrivGetUserFolder(ourCustomMapsDirectory, "Custom maps/", "PLCO_Directory::GetCustomMapsDirectory: Unable to find/create directory");
}

const char* PLCO_Directory::GetScreenShotsDirectory()
{
	return PrivGetUserFolder(ourScreenShotsDirectory, "Screenshots/", "PLCO_Directory::GetScreenShotsDirectory: Unable to find/create directory");
}

const char* PLCO_Directory::GetReplayDirectory()
{
	return PrivGetUserFolder(ourReplayDirectory, "Replay/", "PLCO_Directory::GetReplayDirectory: Unable to find/create directory");
}

const char* PLCO_Directory::GetContentDownloadDirectory()
{
	return PrivGetUserFolder(ourContentDownloadDirectory, "Downloaded/",
		"PLCO_Directory::GetContentDownloadDirectory: Unable to find/create directory for downloaded");
}

const char* PLCO_Directory::GetSaveGameDirectory()
{
	return PrivGetUserFolder(ourSaveGameDirectory, "Savegames/", "PLCO_Directory::GetSaveGameDirectory: Unable to find/create directory for savegames");
}

const char* PLCO_Directory::GetModDirectory()
{
	if (!GetCommonModsPath())
	{
		QC_ERROR("PLCO_Directory::GetModDirectory: Unable to find/create directory for mods");
		return nullptr;
	}
	return ourModDirectory;
}

// Splits the colon-separated list in order and returns how many entries of aOut were filled, at
// most aCapacity. "/opt/share:rel:/usr/share" gives two, as relative and empty parts are skipped.
// The folders need not exist, and repeated ones are kept.
u32 PLCO_Directory::GetSystemModDirectories(QC_Str<char>* aOut, u32 aCapacity)
{
	const char* list = std::getenv("XDG_DATA_DIRS");
	if (!list || !list[0])
		list = "/usr/local/share/:/usr/share/";
	u32 count = 0;
	while (*list && count < aCapacity)
	{
		const char* end = std::strchr(list, ':');
		if (!end)
			end = list + std::strlen(list);
		if (list[0] == '/')
		{
			QC_Str<char> base = QC_Str<char>::FromSpan(list, s32(end - list));
			MakePath(base, aOut[count++], "Mods/");
		}
		// Steps over the colon, or stays on the terminator, which ends the loop.
		list = *end ? end + 1 : end;
	}
	return count;
}

bool PLCO_Directory::HasExpansionCampaign()
{
	return QF_File::GetFileInfo("ironfall.dat");
}

bool PLCO_Directory::SetUpDiagnosticsFolder(QC_Str<char>& aDebugLogName)
{
	// Cleared first, so every failure below leaves the caller with an empty name.
	aDebugLogName = "";
	QC_Str<char> userFolder;
	if (!GetDocumentsPath(userFolder, nullptr))
	{
		QC_ERROR("PLCO_Directory::SetUpDiagnosticsFolder: the documents folder cannot be found");
		return false;
	}
	// A copy, because the crash folder and the log name below still need the path without
	// "Debug/".
	QC_Str<char> debugFolder(userFolder.GetText());
	PrivAppendSeparated(debugFolder, "Debug/");
	if (!QF_File::CreatePath(debugFolder) || !QF_File::IsFolder(debugFolder))
	{
		QC_ERROR("PLCO_Directory::SetUpDiagnosticsFolder: could not create '%s'", debugFolder.GetText());
		return false;
	}
	// Takes effect before the log name is made, so the crash folder stays set even if that last
	// step fails.
	if (!QC_SetCrashFolder(userFolder))
		return false;
	char name[QF_Path::MAX_DISK_PATH];
	if (!QC_Debug::MakeDebugLogFileName(userFolder, QC_GetComputerName(), name, sizeof(name)))
	{
		QC_ERROR("PLCO_Directory::SetUpDiagnosticsFolder: the debug log name does not fit");
		return false;
	}
	aDebugLogName = name;
	return true;
}

bool PLCO_Directory::PrivGetDocumentsFolder(QC_Str<char>& aOut)
{
	QC_Str<char> home;
	// The result is only kept for now: without a home folder the call still succeeds when the
	// variable names an absolute folder.
	bool homeFlag = QF_UserFolders::GetHome(home);
	if (const char* documents = QF_UserFolders::GetAbsoluteVariable("XDG_DOCUMENTS_DIR"))
		aOut = documents;
	else if (!homeFlag)
		return false;
	else if (!PrivReadUserDirsFile(home, aOut))
		(aOut = home.GetText()) += "/Documents";
	return PrivEnsureFolder(aOut);
}

bool PLCO_Directory::PrivGetSharedDataFolder(QC_Str<char>& aOut)
{
	if (!QF_UserFolders::GetBase("XDG_DATA_HOME", "/.local/share", aOut))
		return false;
	return PrivEnsureFolder(aOut);
}

// aPath is one of the static strings, so a later call of the same getter rewrites the text that an
// earlier call returned.
const char* PLCO_Directory::PrivGetUserFolder(QC_Str<char>& aPath, const char* aSubFolder, const char* anError)
{
	if (!GetDocumentsPath(aPath, aSubFolder))
	{
		QC_ERROR("%s", anError);
		return nullptr;
	}
	return aPath;
}
