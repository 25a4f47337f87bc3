/*
 * Starts the PC program, runs it and ends it. WinMain_PC takes the steps in a fixed order: command
 * line, instance check, worker threads, working folder, debug log, content archives and launcher,
 * then window, hardware tests, application and parental check, and last the message loop. Early
 * steps that fail record a number in TVN_StartupCode and let the preparations go on; the final
 * chain runs only while that code is still OK. A failed start ends in locFailStart, which turns
 * the code into a message and stops what was started.
 */
#include "TVN_PC.h"

#include "Ice.h"
#include "PL3D_HardwareTests.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DefaultSettings.h"
#include "PLCO_Directory.h"
#include "PLP_Cursor.h"
#include "PL_App.h"
#include "QC_CommandLine.h"
#include "QC_Crash.h"
#include "QC_CrashDesktop.h"
#include "QC_Debug.h"
#include "QC_Fatal.h"
#include "QC_Memory.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QC_System.h"
#include "QC_SystemInfo.h"
#include "QF_File.h"
#include "QF_UserFolders.h"
#include "QI_InputDInput.h"
#include "QI_SdlInputSource.h"
#include "QN_AdHoc.h"
#include "QN_DNSCache.h"
#include "QN_Message.h"
#include "QN_WinsockNet.h"
#include "QR_SdlAppWindow.h"
#include "QSYS_System.h"
#include "QT_PooledThread.h"
#include "QT_Supervisor.h"
#include "QVH_StatsTracking.h"
#include "TVNO_ContentArchives.h"
#include "TVN_Launcher.h"
#include "TVN_LauncherWindow.h"
#include "TVN_PCWindow.h"
#include "TVN_StartupCode.h"
#include "TVN_StaticRegistrations.h"
#include "ZadivToIce.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	// The build the banner names.
	constexpr s32 locBuildNumber = 34;
	constexpr s32 locBuildMinor = 1;
	constexpr s32 locProtocolVersion = 126;

	// Acquired in WinMain_PC and released by locFailStart; code outside reaches it through
	// GetInstanceGuard_PC.
	QSYS_InstanceGuard locInstanceGuard;

	// The whole path of the executable; empty when it cannot be read.
	std::string locExecutablePath()
	{
		std::string path(256, '\0');
		for (;;)
		{
			const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
			if (length < 0)
				return std::string();
			// readlink neither terminates the text nor reports that it was cut. A length equal to
			// the buffer's may therefore be a cut path, and only a shorter one is accepted: a path
			// of exactly 256 bytes is read again with 512.
			if (size_t(length) < path.size())
			{
				path.resize(size_t(length));
				return path;
			}
			path.resize(path.size() * 2);
		}
	}

	// UTF-8 to a wide buffer of TVN_ERROR_TEXT_SIZE, cut at 1023 characters.
	void locCopyText(char16_t* aOut, const char* aText)
	{
		QC_Utf8ToWide(aOut, TVN_ERROR_TEXT_SIZE, aText ? aText : "");
	}

	void locCopyText(char16_t* aOut, const char16_t* aText)
	{
		// A null text gives an empty string. The loop stops one short of the buffer size, so the
		// closing zero always has room.
		u32 length = 0;
		if (aText)
			while (aText[length] && length < TVN_ERROR_TEXT_SIZE - 1)
			{
				aOut[length] = aText[length];
				++length;
			}
		aOut[length] = 0;
	}

	// The debug log's name: in the user folder's "Debug" folder, or without
	// a documents folder in the settings folder's (never in "/Debug").
	bool locMakeDebugLogName(QC_Str<char>& aName)
	{
		if (PLCO_Directory::SetUpDiagnosticsFolder(aName))
			return true;
		QC_Str<char> settings;
		if (!QF_UserFolders::GetBase("XDG_CONFIG_HOME", "/.config", settings))
			return false;
		QC_Str<char> userFolder;
		PLCO_Directory::MakePath(settings, userFolder, nullptr);
		QC_Str<char> debugFolder;
		PLCO_Directory::MakePath(settings, debugFolder, "Debug/");
		// The folder is checked after its creation too, so a name is made only for a folder that
		// is really there. On failure aName is not assigned here, and InitDebug_PC goes on without
		// a log.
		if (!QF_File::CreatePath(debugFolder) || !QF_File::IsFolder(debugFolder))
			return false;
		(void)QC_SetCrashFolder(userFolder);
		char name[1024];
		if (!QC_Debug::MakeDebugLogFileName(userFolder, QC_GetComputerName(), name, sizeof(name)))
			return false;
		aName = name;
		std::fprintf(stderr, "No documents folder: the logs go to %s\n", debugFolder.GetText());
		return true;
	}

	// The banner's lines about the executable.
	void locLogExecutable()
	{
		const std::string path = locExecutablePath();
		struct statx status;
		if (path.empty() || statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME | STATX_CTIME, &status) != 0)
		{
			QC_ERROR("Error getting file information: %d (%s)", errno, path.c_str());
			return;
		}
		// The creation time where the file system keeps one, else the time of
		// the last change of the file's status.
		const time_t created = time_t((status.stx_mask & STATX_BTIME) ? status.stx_btime.tv_sec : status.stx_ctime.tv_sec);
		const time_t modifiedAt = time_t(status.stx_mtime.tv_sec);
		char changed[64];
		char modified[64];
		// ctime returns one static buffer that the next call overwrites, so the first text is
		// copied out before the second is made. Each text also brings its own newline.
		std::snprintf(changed, sizeof(changed), "%s", std::ctime(&created));
		std::snprintf(modified, sizeof(modified), "%s", std::ctime(&modifiedAt));
		QC_LOG("Starting path:       %s", path.c_str());
		QC_LOG("Executable Created:  %s", changed);
		QC_LOG("Executable Modified: %s\n", modified);
	}

	// "Hardware Test.dat": the error and the warning bits of the last run,
	// two unsigned 32-bit little-endian numbers.
	//   offset 0  4  error bits (bit i: test i reported an error)
	//   offset 4  4  warning bits (bit i: test i reported a warning)
	// Missing or short: zeros.
	void locReadHardwareTestFile(u32& anErrors, u32& aWarnings)
	{
		anErrors = 0;
		aWarnings = 0;
		QC_Str<char> path;
		PLCO_Directory::GetDocumentsFilePath(path, "Hardware Test.dat");
		std::FILE* file = path.IsEmpty() ? nullptr : std::fopen(path, "rb");
		if (!file)
			return;
		u8 bytes[8];
		if (std::fread(bytes, 1, sizeof(bytes), file) == sizeof(bytes))
		{
			// Built byte by byte, so the result does not depend on the machine's byte order. The
			// bytes 05 00 00 00 give 5, which is bits 0 and 2: tests 0 and 2 reported an error.
			anErrors = u32(bytes[0]) | u32(bytes[1]) << 8 | u32(bytes[2]) << 16 | u32(bytes[3]) << 24;
			aWarnings = u32(bytes[4]) | u32(bytes[5]) << 8 | u32(bytes[6]) << 16 | u32(bytes[7]) << 24;
		}
		std::fclose(file);
	}

	void locWriteHardwareTestFile(u32 anErrors, u32 aWarnings)
	{
		QC_Str<char> path;
		PLCO_Directory::GetDocumentsFilePath(path, "Hardware Test.dat");
		std::FILE* file = path.IsEmpty() ? nullptr : std::fopen(path, "wb");
		if (!file)
		{
			QC_ERROR("'Hardware Test.dat' cannot be written");
			return;
		}
		// The cast to u8 keeps the lowest byte after each shift, in the order the reader expects:
		// 0x0102 is stored as 02 01 00 00.
		const u8 bytes[8] = {u8(anErrors), u8(anErrors >> 8), u8(anErrors >> 16), u8(anErrors >> 24), u8(aWarnings),
			u8(aWarnings >> 8), u8(aWarnings >> 16), u8(aWarnings >> 24)};
		if (std::fwrite(bytes, 1, sizeof(bytes), file) != sizeof(bytes))
			QC_ERROR("'Hardware Test.dat' cannot be written");
		std::fclose(file);
	}

	// Stops the task supervisor, then the worker pool.
	void locStopThreads()
	{
		QT_Supervisor::DestroyProcessSupervisor();
		QT_PooledThread::ShutdownPool();
	}

	// The failure path: the window hidden, the cursor freed and shown, the
	// code's text shown (not for 24), the threads stopped, the lock released.
	int locFailStart()
	{
		TVN_WindowState& window = GetWindowState_PC();
		QR_HideAppWindow(window.myWindow);
		QR_ClipCursorToAppWindow(window.myWindow, false);
		if (window.myWindow)
			QR_ShowSystemCursor(true);
		const s32 code = TVN_StartupCode::Get();
		if (code != TVN_STARTUP_LAUNCHER_OK)
		{
			// Zeroed because GetStartupErrorText_PC returns without writing when the code is OK;
			// the conversions below then still read terminated strings.
			char16_t caption[TVN_ERROR_TEXT_SIZE] = {};
			char16_t text[TVN_ERROR_TEXT_SIZE] = {};
			GetStartupErrorText_PC(caption, text);
			QC_Str<char> captionText;
			QC_Str<char> bodyText;
			QC_WideToUtf8(captionText, caption);
			QC_WideToUtf8(bodyText, text);
			QC_ERROR("Start-up failed with code %d: %s: %s", code, captionText.GetText(), bodyText.GetText());
			QSYS_ShowMessageBox(captionText, bodyText, QSYS_BOX_ERROR, !IsHeadless_PC());
		}
		QC_Debug::FlushAll();
		// The threads the start left running (the socket teardown thread, the
		// ad-hoc support, the worker pool) are stopped and joined before the
		// exit's clean-ups run.
		QN_AdHoc::Unload();
		QN_DNSCache::Destroy();
		(void)QN_WinsockNet::Destroy();
		locStopThreads();
		locInstanceGuard.Release();
		return -1;
	}
}

QSYS_InstanceGuard& GetInstanceGuard_PC()
{
	return locInstanceGuard;
}

bool IsHeadless_PC()
{
	// The switch is read from the parsed command line, so the answer holds only after
	// InitCommandLine_PC. A machine without a display counts as headless even when the switch is
	// not given.
	return QC_CommandLine::IsPresent("headless") || !QSYS_HasDisplay();
}

namespace
{
	// What "-help" prints after the switches given.
	const char* const locUsage =
		"Usage: tvn [-switch [value]]...\n"
		"  -help                 print the switches given and these, and end\n"
		"  -headless             no window: draw on the device without a display\n"
		"  -window, -fullscreen  a window, or the whole desktop, whatever the options say\n"
		"  -frames N             end after N frames (a match's loading frames do not count)\n"
		"  -map NAME             play a custom single-player match of the map (MAP/MISSION: another\n"
		"                        mission of the map's folder, e.g. harbor/harbor_assault)\n"
		"  -mmap NAME            host a match of the map\n"
		"  -join ADDRESS         join the match hosted there\n"
		"  -bots N               computer players a side in a custom or hosted match\n"
		"  -noinitialdelay       start a hosted match without its start delay\n"
		"  -exitaftermatch       leave once the match is over\n"
		"  -quickreplay          keep the replay when the local player leaves\n"
		"  -events FILE          write the events the local player hears to FILE\n"
		"  -console              the console (and the console file tvnautoexec.txt)\n"
		"  -debug                write the debug log in the user folder's Debug folder\n"
		"  -nointro              no intro movies\n"
		"  -multi                no single-instance check\n"
		"  -keepworkdir          stay in the working folder (else the program's folder)\n"
		"  -options FILE         the game options file's name in the user folder\n"
		"  -benchmark NAME       replay benchmark/NAME.tvndemo along benchmark/NAME.campath\n"
		"  -benchmarkautoexit    end after the benchmark\n"
		"  -benchmarkshots LIST  write the benchmark's frames of the list (1,60,...) as PNG\n"
		"  -playonline           the online login; -headless logs in with the saved log-in, or\n"
		"  -vornholdemail ADDR   with this account and the password on standard input's first line\n"
		"  -vornholdhost, -vornholdport  the online service's account host and port\n";
}

bool InitCommandLine_PC(int aArgCount, const char* const* aArgs)
{
	QC_Str<char> userFolder;
	// Without a documents folder the parser gets null for the folder instead of an empty string,
	// and the start goes on.
	if (!PLCO_Directory::GetDocumentsPath(userFolder, nullptr))
		userFolder.Clear();
	if (!QC_CommandLine::ParseArguments(aArgCount, aArgs, userFolder.IsEmpty() ? nullptr : userFolder.GetText()))
	{
		std::fprintf(stderr, "The command-line file 'tvncmdline.txt' could not be read\n");
		return false;
	}
	return true;
}

void SetWorkingDirectoryToExe_PC()
{
	std::string path = locExecutablePath();
	const size_t slash = path.find_last_of("/\\");
	if (slash == std::string::npos)
		return;
	// Cuts the file name together with its slash, "/opt/game/tvn" giving "/opt/game". For a
	// program directly in the root the slash is kept, since an empty path could not be entered.
	path.resize(slash == 0 ? 1 : slash);
	if (chdir(path.c_str()) != 0)
		std::fprintf(stderr, "Could not move to the program's folder %s\n", path.c_str());
}

bool InitDebug_PC()
{
	const bool debugFlag = QC_CommandLine::IsPresent("debug");
	QC_Str<char> debugLogName;
	// The name is made even without "-debug", because the fallback inside also sets the crash
	// folder. A missing name is no failure: Init gets null, and only its own result can fail this
	// step.
	if (!locMakeDebugLogName(debugLogName))
		std::fprintf(stderr, "No user folder: the debug log is not written\n");
	char buildLine[64];
	std::snprintf(buildLine, sizeof(buildLine), "TVN build %d by ", locBuildNumber);
	QC_SetCrashLogHeader(buildLine);
	if (!QC_Debug::Init(debugFlag && !debugLogName.IsEmpty() ? debugLogName.GetText() : nullptr))
		return false;
	if (!debugFlag || debugLogName.IsEmpty())
		return true;
	std::printf("Debug log: %s\n", debugLogName.GetText());
	// The minor number is padded to four digits, so 34 and 1 are logged as "34.0001".
	QC_LOG("TvN version %d.%04d, protocol %d.", locBuildNumber, locBuildMinor, locProtocolVersion);
	QC_LOG("TVN build %d by Torvane %s (64-bit Linux)", locBuildNumber, TVN_VERSION);
	locLogExecutable();
	QC_LOG("Current User:        %s", QC_GetUserName());
	QC_LOG("Current Computer:    %s\n", QC_GetComputerName());
	QC_Debug::Divizizar(QC_GetSystemInfoText());
	return true;
}

bool RunHardwareTests_PC()
{
	PL3D_HardwareTests tests;
	if (!tests.RunTests())
	{
		// This code makes GetStartupErrorText_PC skip errors.ice and use its built-in text about
		// missing game data.
		TVN_StartupCode::Set(TVN_STARTUP_NO_ERROR_TEXTS);
		return false;
	}
	const u32 errorBits = tests.GetErrorBits();
	const u32 warningBits = tests.GetWarningBits();
	u32 storedErrors = 0;
	u32 storedWarnings = 0;
	// The old bits have to be read before the new ones are written, since the write empties the
	// file. They are what tells a new warning from one already known.
	locReadHardwareTestFile(storedErrors, storedWarnings);
	locWriteHardwareTestFile(errorBits, warningBits);
	const bool boxFlag = !GetWindowState_PC().myHeadlessFlag;
	std::string header;
	std::string body;
	if (errorBits != 0)
	{
		// The system's message box has no Cancel: the start ends here.
		tests.GetErrorTexts(header, body);
		// Bit i belongs to test i, so error bits of 0x5 append the messages of tests 0 and 2 to
		// the general text.
		for (s32 i = 0; i < PL3D_HardwareTests::TEST_COUNT; ++i)
			if (errorBits & (1u << i))
				body += "\n\n" + tests.GetMessageText(i);
		QC_ERROR("Hardware tests failed (errors 0x%x): %s", errorBits, body.c_str());
		QSYS_ShowMessageBox(header.c_str(), body.c_str(), QSYS_BOX_ERROR, boxFlag);
		TVN_StartupCode::Set(TVN_STARTUP_HARDWARE_REFUSED);
		return false;
	}
	// New warnings are shown once.
	if ((warningBits & ~storedWarnings) != 0)
	{
		// With stored bits 0x2 and present bits 0x6, bit 2 is new and the box appears, listing
		// tests 1 and 2 because the loop goes over the present bits. The file holds just the last
		// run, so a warning that was absent for one run counts as new when it returns.
		tests.GetWarningTexts(header, body);
		for (s32 i = 0; i < PL3D_HardwareTests::TEST_COUNT; ++i)
			if (warningBits & (1u << i))
				body += "\n\n" + tests.GetMessageText(i);
		QC_LOG("Hardware tests warn (warnings 0x%x): %s", warningBits, body.c_str());
		QSYS_ShowMessageBox(header.c_str(), body.c_str(), QSYS_BOX_WARNING, boxFlag);
	}
	return true;
}

bool InitApplication_PC()
{
	TVN_WindowState& window = GetWindowState_PC();
	QC_Debug::Divizizar(QN_WinsockNet::BuildNetworkReport());
	QN_WinsockNet::PostInitialize();
	QN_DNSCache::Create();
	QN_AdHoc::Load();
	QN_Message::SetCompression(true);
	QN_Message::SetTypeChecking(false);

	PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	if (!directory)
	{
		TVN_StartupCode::Set(TVN_STARTUP_DIRECTORY);
		QC_ERROR("Failed to load directory file 'directory.ice'");
		return false;
	}

	window.mySystemCursorFlag = !QC_CommandLine::IsPresent("oldmouse");
	if (window.myWindow)
		QR_ShowSystemCursor(window.mySystemCursorFlag);

	// The input reads the window's events; headless there is none.
	if (window.myWindow)
	{
		// Static, so that the pointer handed to SetSource stays valid after this function returns.
		static QI_SdlInputSource ourInputSource;
		QI_InputDInput::SetSource(&ourInputSource);
		if (!QI_InputDInput::Create(window.myWindow))
		{
			TVN_StartupCode::Set(TVN_STARTUP_INPUT);
			QC_ERROR("QI_InputDInput: Failed to init.");
			return false;
		}
	}
	else
		QC_LOG("Headless: no window, no input devices");
	// The view's cursor follows the system pointer over the window.
	static SDL_Window* ourPointerWindow = nullptr;
	// The callback below captures nothing and finds the window through this static, so the static
	// is set before the callback is installed. Headless the callback stays null.
	ourPointerWindow = window.myWindow;
	PLP_Cursor::ourWindowPointer = nullptr;
	if (window.myWindow)
		PLP_Cursor::ourWindowPointer = [](s32& aXOut, s32& aYOut, s32& aWidthOut, s32& aHeightOut) {
			return QR_GetAppWindowPointer(ourPointerWindow, aXOut, aYOut, aWidthOut, aHeightOut);
		};

	// Stored before the crash callback is set, so a crash from that point on finds the desktop's
	// speed already recorded in the window state.
	window.myDesktopMouseSpeed = QSYS_GetMouseSpeed();
	QC_SetCrashCallback(RestoreDesktopOnCrash_PC);

	// The default settings file is named by the data root ("TvnData"), as
	// the profile manager that owns it reads the root.
	if (const char* defaults = Ice::GetMemberValue(directory->GetDataRoot(), "myDefaultSettingsFile", Ice::FAIL_SILENT))
		PLCO_DefaultSettings::Set(Ice::Create(defaults));

	// The default settings are set before this call, so they are in place while the application is
	// built. A non-null result is not enough to go on: creation can return an application that did
	// not initialise, which is why IsInitialised is asked as well.
	PL_App* app = PL_App::Create(directory->GetDataRoot(), window.myWindow);
	if (!app)
		return false;
	if (!app->IsInitialised())
	{
		// The application stays uninitialised: its first frame would only
		// quit, and the run would end as a success.
		if (TVN_StartupCode::Get() == TVN_STARTUP_OK)
			TVN_StartupCode::Set(TVN_STARTUP_GENERAL);
		return false;
	}
	// Takes effect from eight processors up; with seven or fewer the thread is left as it is.
	if (!QC_CommandLine::IsPresent("noaffinitymasking") && QSYS_GetProcessorCount() > 7)
		QSYS_RestrictThreadToFirstTwoProcessors();
	return true;
}

bool ForceDesktopColorDepth32_PC()
{
	return QSYS_ForceDesktopColorDepth32();
}

bool CheckParentalControls_PC()
{
	char folder[1024];
	// A working folder that cannot be read counts as access refused. The path checked is "tvn" in
	// the working folder, which is the program's own folder unless "-keepworkdir" was given.
	if (!getcwd(folder, sizeof(folder)))
		return false;
	const std::string path = std::string(folder) + "/tvn";
	return QSYS_IsParentalAccessAllowed(path.c_str());
}

void GetStartupErrorText_PC(char16_t* aCaption, char16_t* aText)
{
	// Picks between two sources: the localized texts of errors.ice, or a built-in English text
	// when that file does not load or the code says there are no error texts. With an OK code or a
	// null buffer nothing is written.
	const s32 code = TVN_StartupCode::Get();
	if (code == TVN_STARTUP_OK || !aCaption || !aText)
		return;
	if (code != TVN_STARTUP_NO_ERROR_TEXTS)
	{
		if (Ice* texts = Ice::Create("errors.ice"))
		{
			locCopyText(aCaption, Ice::GetMemberValueLocString(texts, "myErrors.Header", Ice::FAIL_SILENT));
			// Emptied first, so a code without a name still leaves a terminated text under the
			// caption.
			aText[0] = 0;
			if (const char* name = TVN_StartupCode::GetName(code))
			{
				const std::string member = std::string("myErrors.") + name;
				locCopyText(aText, Ice::GetMemberValueLocString(texts, member.c_str(), Ice::FAIL_SILENT));
			}
			// Both strings have been copied into the caller's buffers by now; the tree they were
			// read from can go.
			Ice::Delete(texts);
			return;
		}
	}
	char caption[TVN_ERROR_TEXT_SIZE];
	std::snprintf(caption, sizeof(caption), "%s: Error!", PLCO_Directory::GetApplicationTitle());
	char folder[4096];
	if (!getcwd(folder, sizeof(folder)))
		folder[0] = 0;
	char text[TVN_ERROR_TEXT_SIZE];
	// A folder too long for the buffer is cut by snprintf, and the result stays terminated.
	std::snprintf(text, sizeof(text), "Could not locate game data!\r\nGame directory is %s", folder);
	locCopyText(aCaption, caption);
	locCopyText(aText, text);
}

int WinMain_PC(int aArgCount, char** aArgs)
{
	if (!TVN_AreStaticRegistrationsDone())
		std::fprintf(stderr, "The static registrations did not run before the entry\n");
	// Only the time category follows the user's locale. Numbers keep the "C" rules, so a decimal
	// point stays a point when they are printed or parsed.
	std::setlocale(LC_TIME, "");
	TVN_StartupCode::Clear();
	PLCO_Directory::SetProductNames();
	std::printf("Torvane tvn %s (64-bit Linux)\n", TVN_VERSION);

	// A failure here does not return. The code is recorded and the preparations continue, so that
	// the log and the content archives have been set up by the time locFailStart looks up the
	// message.
	if (!InitCommandLine_PC(aArgCount, aArgs))
		TVN_StartupCode::Set(TVN_STARTUP_GENERAL);
	QC_CommandLine::PrintSwitches();
	// "-help" (also written "--help"): the switches given and the usual
	// ones, then the program ends before it starts anything.
	if (QC_CommandLine::IsPresent("help"))
	{
		std::printf("%s", locUsage);
		std::fflush(stdout);
		return 0;
	}
	std::fflush(stdout);

	if (!QC_CommandLine::IsPresent("multi"))
	{
		QC_Str<char> userFolder;
		if (!PLCO_Directory::GetDocumentsPath(userFolder, nullptr))
			userFolder.Clear();
		// Only a lock held by another instance stops the start; any other result, such as a lock
		// that could not be taken for lack of a folder, lets it continue.
		if (locInstanceGuard.Acquire(userFolder.IsEmpty() ? nullptr : userFolder.GetText())
			== QSYS_InstanceGuard::RESULT_HELD_ELSEWHERE)
			TVN_StartupCode::Set(TVN_STARTUP_ALREADY_RUNNING);
	}
	s32 affinity = 0;
	// A value of 0 is treated as if the switch were absent.
	if (QC_CommandLine::GetIntValue("affinity", affinity) && affinity != 0)
		(void)QSYS_SetProcessAffinity(u32(affinity));
	if (!QC_CommandLine::IsPresent("notempmem"))
		QC_EnableTempMemory();
	if (QC_CommandLine::IsPresent("noboom"))
	{
		QC_LOG("Disabling BOOOM box.");
		QC_SetNoCrashBoxFlag(true);
	}
	QC_SetFaultReporterDisabledFlag(false);

	// The pool comes first and the supervisor second, the reverse of locStopThreads. If the pool
	// fails the supervisor is not created, and the start continues with a message on stderr.
	if (!QT_PooledThread::CreatePool() || !QT_Supervisor::CreateProcessSupervisor())
		std::fprintf(stderr, "The worker threads could not be started\n");
	// Has to come before CheckParentalControls_PC and the built-in error text, which both read the
	// working folder.
	if (!QC_CommandLine::IsPresent("keepworkdir"))
		SetWorkingDirectoryToExe_PC();
	if (!InitDebug_PC())
		TVN_StartupCode::Set(TVN_STARTUP_DEBUG);

	ZadivToIce::Install();
	if (!TVNO_ContentArchives::MountContentArchives())
		QC_LOG("No content archives mounted; reading loose files");

	// The launcher, in its own window, unless the start has already failed;
	// closing it ends the program quietly.
	if (QSYS_IsRemoteSession())
		TVN_StartupCode::Set(TVN_STARTUP_REMOTE_SESSION);
	else if (TVN_StartupCode::Get() == TVN_STARTUP_OK)
	{
		// Both hooks are set before Run, so the launcher has its dialog and its language receiver
		// from the beginning.
		TVN_Launcher::ourShowDialog = &TVN_LauncherWindow::ShowDialog;
		TVN_Launcher::ourSetTrackerLanguage = [](const std::string& aCode) {
			QVH_StatsTracking::GetInstance()->SetExtraText(aCode.c_str());
		};
		if (TVN_Launcher::Run() == TVN_Launcher::RESULT_CLOSED)
			TVN_StartupCode::Set(TVN_STARTUP_LAUNCHER_OK);
	}
	(void)ForceDesktopColorDepth32_PC();
	(void)PL3D_HardwareTests::DoEarlyTests();

	// The order matters and the first failure skips the rest: the hardware tests and
	// InitApplication_PC both read the window state, so InitWindow_PC precedes them. A closed
	// launcher has changed the code from OK, so it goes straight to locFailStart, which shows no
	// box for it but still returns -1.
	if (TVN_StartupCode::Get() == TVN_STARTUP_OK && InitWindow_PC() && RunHardwareTests_PC() && InitApplication_PC()
		&& CheckParentalControls_PC())
	{
		// The loop's result passes through FinishAfterLoop_PC, whose value becomes the exit code.
		// The worker threads are stopped only after it returns, so they still exist during that
		// final work.
		const s32 quitCode = FinishAfterLoop_PC(RunMessageLoop_PC());
		locStopThreads();
		return quitCode;
	}
	return locFailStart();
}
