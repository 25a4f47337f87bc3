// PLCO_Directory: the user's folders.
//
// Everything that belongs to the user (profile and option files, save games,
// replays, screenshots, custom maps, downloaded content) lives under the
// product folder "Torvane" inside the user's documents folder; mods live in
// the product folder of the shared data folder. On Linux:
//
//   documents    $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR line of
//                $XDG_CONFIG_HOME/user-dirs.dirs (~/.config), else ~/Documents
//   shared data  $XDG_DATA_HOME (else ~/.local/share); read-only copies of
//                mods may also lie in <each folder of $XDG_DATA_DIRS>/Torvane/Mods
//
// The two base folders are asked for on every call and created when missing;
// the folders below them are never created here: a caller that writes into
// one creates the path first (QF_File::CreatePath). Every folder path handed
// out ends with '/'.
//
// The six folder getters each keep one string for the whole run: every call
// recomputes the path into it and returns its text, so callers copy it before
// another call of the same getter. They return null after logging an error
// when the base folder cannot be found.
//
// Threads: main thread only (no lock).
#pragma once

#include "QC_StrFwd.h"
#include "QC_Types.h"

class PLCO_Directory
{
public:
	enum : u32
	{
		TITLE_CAPACITY = 128,
	};

	// Sets the application title "Torvane - Pressvane" and the product folder
	// "Torvane". Runs first in the process entry, before any path is asked for.
	static void SetProductNames();
	// The same with other names (the title is cut at 127 characters). An empty
	// product folder puts everything directly into the base folders.
	static void SetProductNames(const char* aTitle, const char* aProductFolder);
	static const char* GetApplicationTitle();
	static const char* GetProductFolderName();

	// aOut = aBase, then (product folder set) a '/' unless aOut ends with a
	// separator and the product folder, then (aSubFolder not null) a '/' unless
	// aOut ends with one and aSubFolder. Always true.
	static bool MakePath(const char* aBase, QC_Str<char>& aOut, const char* aSubFolder);

	// The documents folder, the product folder and aFileName; the empty text
	// when the documents folder cannot be found. Returns aOut's text.
	static const char* GetDocumentsFilePath(QC_Str<char>& aOut, const char* aFileName);
	// MakePath on the documents folder; with a null sub folder the result is
	// the user folder itself (without a final '/'). False when the documents
	// folder cannot be found.
	[[nodiscard]] static bool GetDocumentsPath(QC_Str<char>& aOut, const char* aSubFolder);
	// Fills the mods folder's string (see GetModDirectory); false when the
	// shared data folder cannot be found.
	[[nodiscard]] static bool GetCommonModsPath();

	static const char* GetCustomMapsDirectory();
	static const char* GetScreenShotsDirectory();
	static const char* GetReplayDirectory();
	static const char* GetContentDownloadDirectory();
	static const char* GetSaveGameDirectory();
	// The user's own mods folder: <shared data>/Torvane/Mods/.
	static const char* GetModDirectory();
	// The read-only mods folders of the system, in the order of
	// $XDG_DATA_DIRS (default /usr/local/share, /usr/share), each
	// "<folder>/Torvane/Mods/"; relative entries are ignored. Returns the count.
	static u32 GetSystemModDirectories(QC_Str<char>* aOut, u32 aCapacity);

	// True when the expansion campaign's data file "ironfall.dat" exists in a
	// mounted archive or on disk.
	static bool HasExpansionCampaign();

	// Start-up, once the product names are set: creates the user folder and
	// its "Debug" folder, sends crash reports there (QC_SetCrashFolder) and
	// puts the debug log's name "<user folder>/Debug/tvn_<computer>_debug.txt"
	// into aDebugLogName for QC_Debug::Init. False, logged, when the documents
	// folder cannot be found or the folders cannot be made; crash reports and
	// the log then keep their defaults.
	[[nodiscard]] static bool SetUpDiagnosticsFolder(QC_Str<char>& aDebugLogName);

private:
	static bool PrivGetDocumentsFolder(QC_Str<char>& aOut);
	static bool PrivGetSharedDataFolder(QC_Str<char>& aOut);
	static const char* PrivGetUserFolder(QC_Str<char>& aPath, const char* aSubFolder, const char* anError);
};
