// The program entry. It grows with the project: for now it starts the
// framework, compiles and loads the game data (converting ".zadiv" sources
// whose ".ice" is missing or stale) and reports what it loaded, headless.
//
// The data root is the working folder: the program moves to its own folder
// unless "keepworkdir" is given (`make run` starts it in data/ with it).
#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_Directory.h"
#include "QC_CommandLine.h"
#include "QC_Crash.h"
#include "QC_CrashDesktop.h"
#include "QC_Debug.h"
#include "QC_Fatal.h"
#include "QC_Memory.h"
#include "QC_Str.h"
#include "QF_PackedFile.h"
#include "TVNO_ContentArchives.h"
#include "ZadivToIce.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
	void PrintOptions()
	{
		u32 count = QC_CommandLine::GetSwitchCount();
		std::printf("Options (%u):\n", count);
		for (u32 i = 0; i < count; ++i)
		{
			char name[256];
			char value[256];
			bool hasValueFlag = false;
			if (!QC_CommandLine::GetSwitch(i, name, sizeof(name), value, sizeof(value), hasValueFlag))
				continue;
			if (hasValueFlag)
				std::printf("  -%s \"%s\"\n", name, value);
			else
				std::printf("  -%s\n", name);
		}
	}

	// Moves to the program's own folder, where its data lies.
	bool ChangeToProgramFolder(const char* aProgramPath)
	{
		char path[4096];
		ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
		if (length <= 0)
		{
			std::snprintf(path, sizeof(path), "%s", aProgramPath ? aProgramPath : "");
			length = ssize_t(std::strlen(path));
		}
		path[length] = 0;
		char* slash = std::strrchr(path, '/');
		if (!slash)
			return true;
		*slash = 0;
		return chdir(path) == 0;
	}

	void PrintMembers(const char* aTitle, const Ice* aNode)
	{
		u32 count = Ice::GetNumMembers(aNode, true);
		std::printf("  %-24s %u members\n", aTitle, count);
	}

	void PrintDataSummary(const PLCO_DataDirectory& aDirectory)
	{
		std::printf("Game data loaded:\n");
		PrintMembers("directory.ice", aDirectory.GetRootFile());
		PrintMembers("data root", aDirectory.GetDataRoot());
		PrintMembers("general feedback", aDirectory.GetFeedbackData());
		PrintMembers("unit feedback", aDirectory.GetGenericUnitFeedback());
		PrintMembers("spawners", aDirectory.GetSpawnerDefinitions());
		PrintMembers("teams", aDirectory.GetTeams());
		PrintMembers("game modes", aDirectory.GetGameModes());
		PrintMembers("script events", aDirectory.GetGlobalScriptEvents());
	}

	// The start-up steps that need their own shutdown; false on a failure
	// that ends the program (already reported).
	bool Run()
	{
		QC_Str<char> debugLogName;
		if (!PLCO_Directory::SetUpDiagnosticsFolder(debugLogName))
			std::fprintf(stderr, "The user folder could not be prepared\n");
		if (!QC_Debug::Init(QC_CommandLine::IsPresent("debug") ? debugLogName.GetText() : nullptr))
		{
			std::fprintf(stderr, "The debug log could not be started\n");
			return false;
		}
		if (QC_CommandLine::IsPresent("debug"))
			std::printf("Debug log: %s\n", debugLogName.GetText());

		ZadivToIce::Install();
		if (!TVNO_ContentArchives::MountContentArchives())
			QC_LOG("No content archives mounted; reading loose files");

		PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		if (!directory)
		{
			std::fprintf(stderr, "Failed to load directory file 'directory.ice'\n");
			return false;
		}
		PrintDataSummary(*directory);
		return true;
	}
}

int main(int aArgCount, char** aArgs)
{
	std::printf("Torvane tvn %s (built %s %s, 64-bit Linux)\n", TVN_VERSION, __DATE__, __TIME__);
	// Without arguments the options come from "tvncmdline.txt" in the
	// working folder, then in the user folder.
	PLCO_Directory::SetProductNames();
	QC_Str<char> userFolder;
	if (!PLCO_Directory::GetDocumentsPath(userFolder, nullptr))
		userFolder.Clear();
	if (!QC_CommandLine::ParseArguments(aArgCount, aArgs, userFolder.IsEmpty() ? nullptr : userFolder.GetText()))
	{
		std::fprintf(stderr, "The options could not be read\n");
		return -1;
	}
	PrintOptions();
	// The crash handler is in place since before main; settle how it ends.
	if (QC_CommandLine::IsPresent("noboom"))
	{
		QC_LOG("Disabling BOOOM box.");
		QC_SetNoCrashBoxFlag(true);
	}
	QC_SetFaultReporterDisabledFlag(false);
	QC_SetCrashCallback(RestoreDesktopOnCrash_PC);
	if (!QC_CommandLine::IsPresent("notempmem"))
		QC_EnableTempMemory();
	if (!QC_CommandLine::IsPresent("keepworkdir") && !ChangeToProgramFolder(aArgs[0]))
		std::fprintf(stderr, "Could not move to the program's folder\n");

	bool runFlag = Run();

	PLCO_DataDirectory::Destroy();
	ZadivToIce::Uninstall();
	QF_PackedFile::Unmount(nullptr);
	QC_Debug::Shutdown();
	QC_CommandLine::Destroy();
	return runFlag ? 0 : -1;
}
