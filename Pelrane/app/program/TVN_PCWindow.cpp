/*
 * Runs the program's main window from creation to exit. InitWindow_PC picks the size and mode and
 * opens the window, RunMessageLoop_PC alternates between waiting messages and application updates,
 * and FinishAfterLoop_PC takes the program down and starts whatever the online session left
 * behind. Window messages go through WndProc, which ends the loop by posting a quit rather than by
 * leaving it directly. All of these steps share one state object, whose quit, active and
 * shutting-down flags carry decisions from the message handlers to the loop and the shutdown.
 */
#include "TVN_PCWindow.h"

#include "PLCO_DataDirectory.h"
#include "PLCO_Directory.h"
#include "PLCO_GameOptions.h"
#include "PLP_Cursor.h"
#include "PLVORN_Client.h"
#include "PL_App.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QG_BinkMovie.h"
#include "QF_PackedFile.h"
#include "QI_Input.h"
#include "QN_AdHoc.h"
#include "QN_DNSCache.h"
#include "QN_Packet.h"
#include "QN_WinsockNet.h"
#include "QR_Render.h"
#include "QR_SdlAppWindow.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"
#include "QSYS_System.h"
#include "QT_Thread.h"
#include "TVN_PC.h"
#include "TVN_StartupCode.h"

#include <filesystem>
#include <string>

namespace
{
	// The single state behind every function here. GetWindowState_PC hands out a reference to it,
	// so code elsewhere can read and change the same object.
	TVN_WindowState locWindowState;

	// The default procedure of the messages the program passes on: a close
	// destroys the window (the window goes at the end of the shutdown, after
	// the renderer that draws into it), which sends DESTROY.
	s64 locDefaultWindowProc(const QR_AppMessage& aMessage)
	{
		// The shutting-down test also prevents endless recursion: WndProc sends every message here
		// during shutdown, so a close then just returns 0.
		if (aMessage.myMessage == QR_MSG_CLOSE && !locWindowState.myShuttingDownFlag)
		{
			QR_AppMessage destroy;
			destroy.myMessage = QR_MSG_DESTROY;
			destroy.myWindowId = locWindowState.myWindowId;
			return WndProc(destroy);
		}
		return 0;
	}

	// Queues a button press or release for the game's cursor. Button 1 is the right one and 0 the
	// left, so QR_MSG_RBUTTONDOWN queues button 1 with the down flag set. Clicks that arrive while
	// no application or cursor exists are dropped.
	void locForwardClick(const QR_AppMessage& aMessage)
	{
		PL_App* app = PL_App::GetInstance();
		PLP_Cursor* cursor = app ? app->GetCursor() : nullptr;
		if (!cursor)
			return;
		const bool rightFlag = aMessage.myMessage == QR_MSG_RBUTTONDOWN || aMessage.myMessage == QR_MSG_RBUTTONUP;
		const bool downFlag = aMessage.myMessage == QR_MSG_LBUTTONDOWN || aMessage.myMessage == QR_MSG_RBUTTONDOWN;
		// In the drawable's pixels, as the cursor reads the pointer.
		s32 x = s32(aMessage.myX);
		s32 y = s32(aMessage.myY);
		(void)QR_ScaleAppWindowPoint(locWindowState.myWindow, x, y);
		(void)cursor->QueueClick(x, y, rightFlag ? 1 : 0, downFlag);
	}

	// Switches renderer, sound, movies, pointer and mouse speed between game and desktop. The
	// active flag set at the end makes RunMessageLoop_PC slow down while another program is in
	// front.
	void locActivateApp(bool anActiveFlag)
	{
		if (QR_Render::ourRenderer)
			QR_Render::ourRenderer->AltTabApp(anActiveFlag);
		PL_App* app = PL_App::GetInstance();
		if (anActiveFlag)
		{
			if (locWindowState.myFullscreenFlag)
				QR_ClipCursorToAppWindow(locWindowState.myWindow, true);
			// The game is heard only while its window is active.
			if (QS2_Engine::ourEngine)
				QS2_Engine::ourEngine->Unmute();
			QG_BinkMovie::PauseAll(false);
			if (app)
				app->AppMinimized(false);
			// ResetWindowState_PC leaves the speed at -1, so the first activation changes nothing;
			// a value exists only once the game has been left or other code has stored one.
			if (locWindowState.myGameMouseSpeed >= 1)
				QSYS_SetMouseSpeed(locWindowState.myGameMouseSpeed);
			QC_LOG("ALTTAB: return to game");
		}
		else
		{
			if (QS2_Engine::ourEngine)
				QS2_Engine::ourEngine->Mute();
			QG_BinkMovie::PauseAll(true);
			QR_ClipCursorToAppWindow(locWindowState.myWindow, false);
			if (app)
				app->AppMinimized(true);
			// The game's speed must be read before the desktop's is put back, or the next return
			// to the game would restore the desktop's speed.
			locWindowState.myGameMouseSpeed = QSYS_GetMouseSpeed();
			if (locWindowState.myDesktopMouseSpeed >= 1)
				QSYS_SetMouseSpeed(locWindowState.myDesktopMouseSpeed);
			QC_LOG("ALTTAB: leave game!");
		}
		locWindowState.myActiveFlag = anActiveFlag;
	}

	// Dispatches the waiting messages of the window system; false when none
	// waited.
	bool locPumpMessage()
	{
		// Takes one message per call. A message of type QR_MSG_NONE is not dispatched but still
		// counts as taken, so a caller that loops until false goes on to the messages behind it.
		QR_AppMessage message;
		if (!QR_PollAppMessage(message))
			return false;
		if (message.myMessage != QR_MSG_NONE)
			(void)WndProc(message);
		return true;
	}

	// Starts the patch or opens the page that the online session left, in
	// their safe forms.
	void locStartPendingHandover(bool aMediaCenterFlag)
	{
		// One action at most is taken: a patch comes before a web page, and a page before the
		// media center. A patch that is refused or fails to start still blocks the other two. The
		// caller runs this after the logs are shut down, which is why it reports on standard
		// error.
		const std::string patch = PLVORN_Client::GetPendingPatchFile();
		const std::string address = PLVORN_Client::GetPendingWebAddress();
		if (!patch.empty() && !PLVORN_Client::IsPendingPatchProven())
			// Downloaded code runs only when its list vouched for it.
			std::fprintf(stderr, "The patch '%s' has no matching digest from its list: it is kept, not started\n", patch.c_str());
		else if (!patch.empty())
		{
			const char* downloads = PLCO_Directory::GetContentDownloadDirectory();
			// The command is built before the file's permissions are touched, so a patch that
			// yields no command never becomes executable.
			const std::vector<std::string> command = QSYS_BuildPatchCommand(patch.c_str(), downloads);
			if (command.empty())
			{
				std::fprintf(stderr, "The patch '%s' is not a file in the download folder: it is not started\n", patch.c_str());
				return;
			}
			// The download is kept 0600; only a patch its list vouched for
			// becomes its owner's to run, just before it runs.
			std::error_code error;
			std::filesystem::permissions(patch, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add, error);
			// A failed permission change skips the start and counts as a failed start.
			const bool startedFlag = !error && QSYS_StartCommand(command);
			// 33 and 2 follow the ShellExecute convention, in which values above 32 mean success.
			std::fprintf(stderr, "ShellExecute %s return %d\n", patch.c_str(), startedFlag ? 33 : 2);
			if (!startedFlag)
				QSYS_ShowMessageBox("Error", "Failed to start patch with 2 errorcode", QSYS_BOX_WARNING, !locWindowState.myHeadlessFlag);
		}
		else if (!address.empty())
		{
			const std::vector<std::string> command = QSYS_BuildWebCommand(address.c_str());
			if (command.empty())
				std::fprintf(stderr, "The address '%s' is not an http or https page: it is not opened\n", address.c_str());
			else
				(void)QSYS_StartCommand(command);
		}
		else if (aMediaCenterFlag)
			(void)ReturnToMediaCenter_PC();
	}
}

TVN_WindowState& GetWindowState_PC()
{
	return locWindowState;
}

void ResetWindowState_PC()
{
	// These values matter to later steps: 320 x 200 stays when the options give no usable size,
	// and a mouse speed of -1 fails the tests for 1 or more, so nothing is restored from it.
	locWindowState.myWindow = nullptr;
	locWindowState.myWindowId = 0;
	locWindowState.myHeadlessFlag = false;
	locWindowState.myWidth = 320;
	locWindowState.myHeight = 200;
	locWindowState.myFullscreenFlag = true;
	locWindowState.myActiveFlag = true;
	locWindowState.mySystemCursorFlag = false;
	locWindowState.myDesktopMouseSpeed = -1;
	locWindowState.myGameMouseSpeed = -1;
	locWindowState.myShuttingDownFlag = false;
	locWindowState.myWindowClosingFlag = false;
	locWindowState.myQuitPostedFlag = false;
	locWindowState.myQuitCode = 0;
}

bool InitWindow_PC()
{
	// A missing network does not stop the start.
	if (!QN_WinsockNet::Create())
		QC_LOG("The network could not be started; going on without it");
	QSYS_WatchSessionEnd();

	// A file without a size (or with a size of 0) keeps the default size.
	PLCO_GameOptions options;
	if (options.Load())
	{
		// Width and height are taken together or not at all: 1920 x 0 or 20000 x 1080 leaves both
		// at their earlier values. The full-screen choice is taken from the file either way.
		if (options.myWidth > 0 && options.myHeight > 0 && options.myWidth <= 16384 && options.myHeight <= 16384)
		{
			locWindowState.myWidth = s32(options.myWidth);
			locWindowState.myHeight = s32(options.myHeight);
		}
		locWindowState.myFullscreenFlag = options.myFullscreenFlag;
	}
	if (QC_CommandLine::IsPresent("fullscreen"))
		locWindowState.myFullscreenFlag = true;
	// Tested after "fullscreen", so "window" wins when both are given.
	if (QC_CommandLine::IsPresent("window"))
		locWindowState.myFullscreenFlag = false;

	locWindowState.myHeadlessFlag = IsHeadless_PC();
	// Headless runs succeed here with no window and a window id of 0; RunMessageLoop_PC then skips
	// the message pump.
	if (locWindowState.myHeadlessFlag)
	{
		QC_LOG("Headless: no window, %d x %d on the headless device", locWindowState.myWidth, locWindowState.myHeight);
		return true;
	}

	if (QR_OpenAppWindowSystem())
		locWindowState.myWindow = QR_CreateAppWindow(PLCO_Directory::GetApplicationTitle(), locWindowState.myWidth,
			locWindowState.myHeight, locWindowState.myFullscreenFlag);
	if (!locWindowState.myWindow)
	{
		TVN_StartupCode::Set(TVN_STARTUP_GENERAL);
		return false;
	}
	locWindowState.myWindowId = QR_GetAppWindowId(locWindowState.myWindow);
	QR_SetAppWindowTitle(locWindowState.myWindow, PLCO_Directory::GetApplicationTitle());
	QR_ShowSystemCursor(locWindowState.mySystemCursorFlag);
	// Full screen covers the desktop at its size, whatever the options ask.
	s32 size[2] = {locWindowState.myWidth, locWindowState.myHeight};
	// The desktop's size is fetched for the log line only; the state keeps the requested size.
	if (locWindowState.myFullscreenFlag)
		QR_GetAppWindowSize(locWindowState.myWindow, size[0], size[1]);
	QC_LOG("Window of %d x %d (%s)", size[0], size[1], locWindowState.myFullscreenFlag ? "full screen" : "windowed");

	// Handles everything that creating the window queued before the start goes on. A quit posted
	// by one of these messages makes the function return false.
	while (locPumpMessage())
	{
	}
	return !locWindowState.myQuitPostedFlag;
}

void PostQuitMessage_PC(s32 aCode)
{
	// The first quit wins, so a later post cannot replace its code.
	if (locWindowState.myQuitPostedFlag)
		return;
	locWindowState.myQuitPostedFlag = true;
	locWindowState.myQuitCode = aCode;
}

bool IsSecondaryScreenWindow_PC(u32 aWindowId)
{
	// Id 0 counts as the main window. With a main id of 3, ids 0 and 3 give false and 5 gives
	// true.
	return aWindowId != 0 && aWindowId != locWindowState.myWindowId;
}

s64 WndProc(const QR_AppMessage& aMessage)
{
	// Must come before anything else: during shutdown the application and renderer are being
	// destroyed, and the cases below use both.
	if (locWindowState.myShuttingDownFlag)
		return locDefaultWindowProc(aMessage);
	PL_App* app = PL_App::GetInstance();
	const bool secondaryFlag = IsSecondaryScreenWindow_PC(aMessage.myWindowId);
	switch (aMessage.myMessage)
	{
	case QR_MSG_SETCURSOR:
		if (!locWindowState.mySystemCursorFlag)
			QR_ShowSystemCursor(false);
		return 1;
	case QR_MSG_DESTROY:
		if (secondaryFlag)
			return 0;
		locWindowState.myWindowClosingFlag = true;
		QC_LOG("Window closed");
		PostQuitMessage_PC(0);
		return 0;
	case QR_MSG_MOVE:
	case QR_MSG_SIZE:
		// A move is only logged; a change of size also makes the renderer update its placement.
		if (QR_Render::ourRenderer && !secondaryFlag)
		{
			QC_LOG("move or size");
			if (aMessage.myMessage == QR_MSG_SIZE)
				QR_Render::ourRenderer->UpdateWindowPlacement();
		}
		return 0;
	case QR_MSG_CLOSE:
		// A close during loading is ignored and the window stays. Otherwise the default procedure
		// turns it into QR_MSG_DESTROY, which posts quit code 0.
		if (app && app->IsLoading())
			return 0;
		locWindowState.myWindowClosingFlag = true;
		QC_LOG("Close requested");
		return locDefaultWindowProc(aMessage);
	case QR_MSG_QUERYENDSESSION:
		return aMessage.myParameter == 1 ? 1 : locDefaultWindowProc(aMessage);
	case QR_MSG_ENDSESSION:
		if (aMessage.myParameter == 1)
		{
			// Set before the loop ends, because FinishAfterLoop_PC reads it to choose the short
			// exit.
			if (app)
				app->myEndSessionFlag = true;
			PostQuitMessage_PC(0);
		}
		return locDefaultWindowProc(aMessage);
	case QR_MSG_ACTIVATEAPP:
		locActivateApp(aMessage.myParameter != 0);
		return 0;
	case QR_MSG_NCACTIVATE:
		// Only the renderer hears of this one; sound, movies and mouse speed change with
		// QR_MSG_ACTIVATEAPP.
		if (QR_Render::ourRenderer)
			QR_Render::ourRenderer->AltTabApp(aMessage.myParameter == 1);
		return locDefaultWindowProc(aMessage);
	case QR_MSG_LBUTTONUP:
		if (secondaryFlag)
			return 0;
		// Releasing a button over the main window asks for the pointer to be confined to it in
		// windowed mode too, whereas activation does so only in full screen. Losing activation
		// lifts it.
		QR_ClipCursorToAppWindow(locWindowState.myWindow, true);
		locForwardClick(aMessage);
		return locDefaultWindowProc(aMessage);
	case QR_MSG_LBUTTONDOWN:
	case QR_MSG_RBUTTONDOWN:
		locForwardClick(aMessage);
		return locDefaultWindowProc(aMessage);
	case QR_MSG_RBUTTONUP:
		locForwardClick(aMessage);
		if (!secondaryFlag)
			QR_ClipCursorToAppWindow(locWindowState.myWindow, true);
		return locDefaultWindowProc(aMessage);
	default:
		return locDefaultWindowProc(aMessage);
	}
}

s32 RunMessageLoop_PC()
{
	QC_LOG("Entering the message loop");
	for (;;)
	{
		PL_App* app = PL_App::GetInstance();
		if (QR_Render::ourRenderer)
			QR_Render::ourRenderer->SetLoading(app && app->IsLoading());
		// Checked before the quit flag, so a session end leaves the loop in the same pass.
		if (QSYS_TakeSessionEnd())
		{
			QR_AppMessage sessionEnd;
			sessionEnd.myMessage = QR_MSG_ENDSESSION;
			sessionEnd.myParameter = 1;
			(void)WndProc(sessionEnd);
		}
		if (locWindowState.myQuitPostedFlag)
			break;
		// Each dispatched message restarts the pass, so the application updates only when no
		// message waits, and a quit posted by a message is seen before another update.
		if (!locWindowState.myHeadlessFlag && locPumpMessage())
			continue;
		// A missing application or a false result from Update posts the quit; the next pass leaves
		// the loop.
		if (!app || !app->Update())
			PostQuitMessage_PC(0);
		if (!locWindowState.myActiveFlag)
			QT_Sleep(100);
	}
	QC_LOG("Left the message loop (%d)", locWindowState.myQuitCode);
	return locWindowState.myQuitCode;
}

s32 FinishAfterLoop_PC(s32 aQuitCode)
{
	// Released before the shutdown and the handover, so a program started from there does not find
	// the lock still held by this run.
	GetInstanceGuard_PC().Release();
	if (locWindowState.myDesktopMouseSpeed >= 1)
		QSYS_SetMouseSpeed(locWindowState.myDesktopMouseSpeed);
	RestoreDisplaySettings_PC();
	QN_AdHoc::Unload();

	PL_App* app = PL_App::GetInstance();
	if (app && app->myEndSessionFlag)
	{
		// The session ends now: the profile and its options are kept, nothing
		// else runs.
		QC_LOG("End of session: profile saved %s", app->SaveProfile() ? "yes" : "no");
		QC_Debug::FlushAll();
		return aQuitCode;
	}
	// Read now because ShutdownApplication_PC destroys the option list.
	const bool mediaCenterFlag = QC_CommandLine::IsPresent("mce");
	ShutdownApplication_PC();
	locStartPendingHandover(mediaCenterFlag);
	return aQuitCode;
}

void ShutdownApplication_PC()
{
	// Set first, so that messages arriving from here on reach only the default procedure.
	locWindowState.myShuttingDownFlag = true;
	QC_LOG("Shutdown: the application");
	PL_App::Destroy();
	QC_LOG("Shutdown: the renderer");
	QR_Render::DestroyRenderer();
	// The managed sounds, then the engine, which closes its audio device:
	// a device left open at the exit fails OpenAL's own clean-up.
	QC_LOG("Shutdown: the sound");
	QS2_Utility::DestroyAll();
	QS2_Engine::Shutdown();
	QC_LOG("Shutdown: the input devices");
	QI_Input::Destroy();
	QC_LOG("Shutdown: the network");
	QN_DNSCache::Destroy();
	QN_PacketPool::DeleteAll();
	QN_WinsockNet::Destroy();
	QC_LOG("Shutdown: the option list and the data directory");
	QC_CommandLine::Destroy();
	PLCO_DataDirectory::Destroy();
	QC_LOG("Shutdown: the logs and the archives");
	// The log lines end here; the steps below write none.
	QC_Debug::Shutdown();
	QF_PackedFile::Unmount(nullptr);
	QR_ClipCursorToAppWindow(locWindowState.myWindow, false);
	QR_DestroyAppWindow(locWindowState.myWindow);
	locWindowState.myWindow = nullptr;
	QR_CloseAppWindowSystem();
}

void RestoreDisplaySettings_PC()
{
	QSYS_RestoreDisplayModes();
}

bool ReturnToMediaCenter_PC()
{
	return QSYS_ReturnToMediaCenter();
}
