/*
 * Checks how PLCO_Directory turns environment variables, the user-dirs.dirs file and the product
 * names into folder paths, and which folders exist afterwards. A test steers the lookup through
 * fixture members such as myDocuments, myConfigHome and myDataDirs, calls the functions and
 * compares their text with paths built from the fixture's own folders. Product names given to
 * SetProductNames hold for the calls that follow, so they are set before a path is asked for.
 * Depending on the function, failure shows as a null pointer, a false return or a blank text.
 */
#include "PLCO_UserFolderFixture.h"

#include "PLCO_Directory.h"
#include "QC_Crash.h"
#include "QC_Str.h"
#include "QC_System.h"

#include <cstdio>

namespace
{
	class PLCO_DirectoryTest : public PLCO_UserFolderTest
	{
	};

	// Constructing a std::string from a null pointer is undefined behaviour, so a failed getter is
	// turned into a visible text and ends as a failed comparison.
	std::string TextOrNull(const char* aText)
	{
		return aText ? aText : "<null>";
	}
}

TEST_F(PLCO_DirectoryTest, UserFoldersLieInTheProductFolderOfTheDocumentsFolder)
{
	struct Case
	{
		const char* (*myGetter)();
		const char* mySubFolder;
	};
	const Case cases[] = {
		{PLCO_Directory::GetCustomMapsDirectory, "Custom maps/"},
		{PLCO_Directory::GetScreenShotsDirectory, "Screenshots/"},
		{PLCO_Directory::GetReplayDirectory, "Replay/"},
		{PLCO_Directory::GetContentDownloadDirectory, "Downloaded/"},
		{PLCO_Directory::GetSaveGameDirectory, "Savegames/"},
	};
	for (const Case& test : cases)
	{
		std::string path = TextOrNull(test.myGetter());
		std::printf("user folder: %s\n", path.c_str());
		EXPECT_EQ(path, UserFolder() + "/" + test.mySubFolder);
		// Only the base folder is made; the folders below it are the writers'.
		EXPECT_FALSE(fs::exists(path)) << path;
	}
	std::string mods = TextOrNull(PLCO_Directory::GetModDirectory());
	std::printf("mods folder: %s\n", mods.c_str());
	EXPECT_EQ(mods, ModsFolder());
	// After the calls above both base folders exist, but the product folder itself does not: code
	// that writes a file there has to create it first.
	EXPECT_TRUE(fs::is_directory(Documents()));
	EXPECT_TRUE(fs::is_directory(Home() + "/.local/share"));
	EXPECT_FALSE(fs::exists(UserFolder()));

	QC_Str<char> file;
	EXPECT_EQ(TextOrNull(PLCO_Directory::GetDocumentsFilePath(file, "Player Profile.txt")), UserFolder() + "/Player Profile.txt");
	QC_Str<char> user;
	// A null subfolder asks for the user folder itself, and the result then has no trailing slash,
	// unlike the getters in the table.
	ASSERT_TRUE(PLCO_Directory::GetDocumentsPath(user, nullptr));
	EXPECT_EQ(TextOrNull(user), UserFolder());
}

TEST_F(PLCO_DirectoryTest, TheDocumentsFolderComesFromTheEnvironmentThenTheUserDirsFile)
{
	struct Case
	{
		const char* myName;
		const char* myVariable; // XDG_DOCUMENTS_DIR, relative to the test folder
		const char* myUserDirs; // content of user-dirs.dirs, null for none
		bool myConfigHomeFlag; // the file lies in $XDG_CONFIG_HOME, not ~/.config
		const char* myExpected; // relative to the test folder
	};
	// The user-dirs.dirs rows also cover the parsing: $HOME is expanded, \" becomes a plain quote,
	// the CR before LF is dropped, and "$HOME/Second/" loses its trailing slash. A path that is
	// not absolute counts as no entry, so "Papers" ends in the same fallback as a missing file.
	const Case cases[] = {
		{"variable wins", "/docs from env", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", false, "/docs from env"},
		{"home relative", nullptr, "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", false, "/home/Papers"},
		{"config home", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Elsewhere\"\n", true, "/home/Elsewhere"},
		{"escapes and CR LF", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\r\n", false, "/home/My \"Docs\""},
		{"last line wins", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/First\"\nXDG_DOCUMENTS_DIR=\"$HOME/Second/\"\n", false, "/home/Second"},
		{"relative refused", nullptr, "XDG_DOCUMENTS_DIR=\"Papers\"\n", false, "/home/Documents"},
		{"no file", nullptr, nullptr, false, "/home/Documents"},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		// The home folder is emptied for each case; otherwise the user-dirs.dirs of an earlier row
		// would still be found by "no file".
		fs::remove_all(Home());
		fs::create_directories(Home());
		std::string variable = test.myVariable ? myRoot + test.myVariable : "";
		myDocuments.Set(test.myVariable ? variable.c_str() : nullptr);
		std::string configHome = myRoot + "/config";
		myConfigHome.Set(test.myConfigHomeFlag ? configHome.c_str() : nullptr);
		if (test.myUserDirs)
			WriteFile((test.myConfigHomeFlag ? configHome : Home() + "/.config") + "/user-dirs.dirs", test.myUserDirs);
		std::string expected = myRoot + test.myExpected;
		QC_Str<char> user;
		ASSERT_TRUE(PLCO_Directory::GetDocumentsPath(user, nullptr));
		EXPECT_EQ(TextOrNull(user), expected + "/Torvane");
		// Nothing in this loop creates the documents folder, so it exists here because
		// GetDocumentsPath made it.
		EXPECT_TRUE(fs::is_directory(expected));
	}
}

TEST_F(PLCO_DirectoryTest, MakePathAddsOneSeparatorBeforeTheProductFolderAndTheSubFolder)
{
	struct Case
	{
		const char* myProduct;
		const char* myBase;
		const char* mySubFolder;
		const char* myExpected;
	};
	// A base that already ends in a slash or a backslash gets no further separator, so "C:\Docs\"
	// gives "C:\Docs\Torvane". With neither a product nor a subfolder the base comes back
	// unchanged, without a slash added.
	const Case cases[] = {
		{"", "/base", "Replay/", "/base/Replay/"},
		{"", "/base/", "Replay/", "/base/Replay/"},
		{"", "/base", nullptr, "/base"},
		{"Torvane", "/base", "Replay/", "/base/Torvane/Replay/"},
		{"Torvane", "/base/", "Replay/", "/base/Torvane/Replay/"},
		{"Torvane", "C:\\Docs\\", nullptr, "C:\\Docs\\Torvane"},
		{"Torvane", "/base", nullptr, "/base/Torvane"},
	};
	for (const Case& test : cases)
	{
		PLCO_Directory::SetProductNames("title", test.myProduct);
		// The old text shows that MakePath replaces the content of the out string and does not
		// append to it.
		QC_Str<char> out("old text");
		EXPECT_TRUE(PLCO_Directory::MakePath(test.myBase, out, test.mySubFolder));
		EXPECT_EQ(TextOrNull(out), test.myExpected) << test.myBase << " + " << test.myProduct;
	}
	// The base may be the out string itself.
	PLCO_Directory::SetProductNames("title", "Torvane");
	QC_Str<char> same("/base");
	// An implementation that cleared the out string before reading the base would lose "/base"
	// here.
	PLCO_Directory::MakePath(same, same, "Savegames/");
	EXPECT_EQ(TextOrNull(same), "/base/Torvane/Savegames/");
}

TEST_F(PLCO_DirectoryTest, AnEmptyProductFolderPutsFilesDirectlyIntoTheDocumentsFolder)
{
	// The first name is the title alone and the second the folder, so the two can differ. Without
	// a folder name its separator goes as well: the replay path has one slash between the
	// documents folder and "Replay/".
	PLCO_Directory::SetProductNames("Torvane - Pressvane", "");
	QC_Str<char> file;
	EXPECT_EQ(TextOrNull(PLCO_Directory::GetDocumentsFilePath(file, "Player Profile.txt")), Documents() + "/Player Profile.txt");
	EXPECT_EQ(TextOrNull(PLCO_Directory::GetReplayDirectory()), Documents() + "/Replay/");
	EXPECT_STREQ(PLCO_Directory::GetApplicationTitle(), "Torvane - Pressvane");
}

TEST_F(PLCO_DirectoryTest, AGetterReturnsTheSameStringOnEveryCall)
{
	const char* first = PLCO_Directory::GetSaveGameDirectory();
	// The text is copied before the second call, so a getter that changed its buffer in between
	// would be noticed. Comparing the pointers as well shows that a kept pointer stays the one in
	// use.
	std::string firstText = TextOrNull(first);
	const char* second = PLCO_Directory::GetSaveGameDirectory();
	EXPECT_EQ(first, second);
	EXPECT_EQ(TextOrNull(second), firstText);
}

TEST_F(PLCO_DirectoryTest, ABaseFolderThatCannotBeMadeFailsEveryUserFolder)
{
	// A documents folder below a plain file can never be created.
	WriteFile(myRoot + "/plain", "x");
	std::string impossible = myRoot + "/plain/Documents";
	myDocuments.Set(impossible.c_str());
	// Mods lie below the data folder and the other user folders below the documents folder, so
	// both bases have to be blocked to make all these calls fail.
	std::string impossibleData = myRoot + "/plain/share";
	myDataHome.Set(impossibleData.c_str());
	LogCapture log;

	EXPECT_EQ(PLCO_Directory::GetReplayDirectory(), nullptr);
	EXPECT_TRUE(log.Contains("PLCO_Directory::GetReplayDirectory: Unable to find/create directory"));
	EXPECT_EQ(PLCO_Directory::GetSaveGameDirectory(), nullptr);
	EXPECT_TRUE(log.Contains("PLCO_Directory::GetSaveGameDirectory: Unable to find/create directory for savegames"));
	EXPECT_EQ(PLCO_Directory::GetModDirectory(), nullptr);
	EXPECT_TRUE(log.Contains("PLCO_Directory::GetModDirectory: Unable to find/create directory for mods"));
	QC_Str<char> out("kept?");
	// This failure does not come back as null, which would read "<null>" here, and the old content
	// of the string is not returned either.
	EXPECT_EQ(TextOrNull(PLCO_Directory::GetDocumentsFilePath(out, "Player Profile.txt")), "");
	EXPECT_FALSE(PLCO_Directory::GetDocumentsPath(out, "Replay/"));
	EXPECT_FALSE(PLCO_Directory::GetCommonModsPath());
	QC_Str<char> logName;
	EXPECT_FALSE(PLCO_Directory::SetUpDiagnosticsFolder(logName));
	EXPECT_TRUE(logName.IsEmpty());
}

TEST_F(PLCO_DirectoryTest, SystemModFoldersFollowXdgDataDirsAndSkipRelativeEntries)
{
	// The entries are separated by colons and keep their order. The middle one is dropped because
	// it is relative, and the slash at the end of the last one is not doubled.
	myDataDirs.Set("/opt/data:relative/share:/usr/share/");
	QC_Str<char> folders[4];
	ASSERT_EQ(PLCO_Directory::GetSystemModDirectories(folders, 4), 2u);
	EXPECT_EQ(TextOrNull(folders[0]), "/opt/data/Torvane/Mods/");
	EXPECT_EQ(TextOrNull(folders[1]), "/usr/share/Torvane/Mods/");
	// The second argument limits how many folders are written: two qualify, but only one is stored
	// and counted.
	EXPECT_EQ(PLCO_Directory::GetSystemModDirectories(folders, 1), 1u);

	// Without the variable the two default folders of the XDG specification are used, in the
	// specification's order.
	myDataDirs.Set(nullptr);
	ASSERT_EQ(PLCO_Directory::GetSystemModDirectories(folders, 4), 2u);
	EXPECT_EQ(TextOrNull(folders[0]), "/usr/local/share/Torvane/Mods/");
	EXPECT_EQ(TextOrNull(folders[1]), "/usr/share/Torvane/Mods/");
}

TEST_F(PLCO_DirectoryTest, DiagnosticsGoIntoTheDebugFolderOfTheUserFolder)
{
	QC_Str<char> logName;
	ASSERT_TRUE(PLCO_Directory::SetUpDiagnosticsFolder(logName));
	EXPECT_TRUE(fs::is_directory(UserFolder() + "/Debug"));
	EXPECT_EQ(TextOrNull(logName), UserFolder() + "/Debug/tvn_" + QC_GetComputerName() + "_debug.txt");
	char dump[4096];
	// The dump name is asked for after SetUpDiagnosticsFolder, and it has to lie in the same
	// folder as the debug log.
	ASSERT_TRUE(QC_MakeCrashDumpName(dump, sizeof(dump)));
	// With a start position of 0, rfind can match only at the very beginning, which makes this a
	// prefix test.
	EXPECT_EQ(std::string(dump).rfind(UserFolder() + "/Debug/", 0), 0u) << dump;
}

TEST_F(PLCO_DirectoryTest, TheExpansionCampaignIsThereWhenItsDataFileIs)
{
	EXPECT_FALSE(PLCO_Directory::HasExpansionCampaign());
	WriteFile(Work() + "/ironfall.dat", "installed");
	// The file appeared after the first call, so the answer must not be remembered from that call.
	EXPECT_TRUE(PLCO_Directory::HasExpansionCampaign());
}
