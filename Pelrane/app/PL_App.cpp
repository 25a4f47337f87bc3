/*
 * Builds, runs and tears down the single application object on the main thread. Create runs Init
 * and drops its result, so a failed start shows only when the first Update returns false. Each
 * Update services the online session, then InitializedUpdate takes the delays, the cursor and the
 * pending event, and RenderFrame draws while the application thread makes one pass. The
 * navigator's event ties these together: it decides whether the loop goes on, whether loading
 * slows it and whether physics results are applied.
 */
#include "PL_App.h"

#include "PL_AppState.h"
#include "PL_AppThread2.h"
#include "PL3D_Render_StandIn.h"
#include "PL_FrontEndScreens_StandIn.h"
#include "PLP_SoundTrack_StandIn.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "PLCO_ProfileManager.h"
#include "PLP_ClientPhysics_StandIn.h"
#include "PLP_Cursor_StandIn.h"
#include "PLVORN_Client_StandIn.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QT_Thread.h"
#include "QR_Error.h"
#include "QR_ModelEmitterHook.h"
#include "QR_ModelItemDrawer.h"
#include "QR_Render.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderFactory.h"
#include "TVNO_SaveGameManager.h"
#include "TVN_PCWindow.h"
#include "TVN_StartupCode.h"

#include <cstdio>
#include <string>

PL_App* PL_App::Create(const Ice* aRoot, SDL_Window* aWindow)
{
	// A later call ignores its arguments and does not run Init again.
	if (ourInstance)
		return ourInstance;
	// The pointer is set before Init runs, so code reached from Init can already use GetInstance.
	ourInstance = new PL_App(aRoot, aWindow);
	(void)ourInstance->Init();
	return ourInstance;
}

void PL_App::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

PL_App::PL_App(const Ice* aRoot, SDL_Window* aWindow)
	: myRoot(aRoot)
	, myWindow(aWindow)
{
	mySaveGames = std::make_unique<TVNO_SaveGameManager>();
	mySoundTrack = std::make_unique<PLP_SoundTrack_StandIn>();
	// The profile manager receives a raw pointer to the save game manager, so that one is created
	// first and released after it.
	myProfiles = std::make_unique<PLCO_ProfileManager>(mySaveGames.get(),
		Ice::GetMemberValue(aRoot, "myCampaignFile", Ice::FAIL_SILENT),
		Ice::GetMemberValueLocString(aRoot, "myDefaultProfileName", Ice::FAIL_SILENT),
		Ice::GetMemberValueLocString(aRoot, "myDefaultGameName", Ice::FAIL_SILENT));
	myConsoleFlag = QC_CommandLine::IsPresent("console") || QC_CommandLine::IsPresent("dev");
	s32 frames = 0;
	// A value of zero or less leaves the limit at 0, which Update takes as no limit.
	if (QC_CommandLine::GetIntValue("frames", frames) && frames > 0)
		myFrameLimit = frames;
}

PL_App::~PL_App()
{
	// The thread ends before any service is released, so no pass can run during the teardown.
	// SaveProfile follows while the profile manager still exists.
	if (myAppThread)
	{
		QC_LOG("Stopping locThread2");
		PL_AppThread2::Destroy(myAppThread);
		myAppThread = nullptr;
		QC_LOG("locThread2 stopped");
	}
	(void)SaveProfile();
	myAppState.reset();
	myFrontEndScreens.reset();
	myCursor.reset();
	myOnlineSession.reset();
	myProfiles.reset();
	mySaveGames.reset();
	mySoundTrack.reset();
	myRender.reset();
}

bool PL_App::PrivFail(s32 aCode)
{
	TVN_StartupCode::Set(aCode);
	return false;
}

bool PL_App::SaveProfile()
{
	// False without a log line means that no profile was loaded; a failed write is logged.
	if (!myProfiles || !myProfiles->IsInitialised())
		return false;
	if (!myProfiles->SaveIfInitialised())
	{
		QC_ERROR("The profile and its options could not be saved");
		return false;
	}
	return true;
}

bool PL_App::Init()
{
	QC_LOG("Loading profiles...");
	// Profiles come before the graphics because SetupGraphics reads the mesh options from them.
	if (!myProfiles->Init())
	{
		QC_ERROR("Failed to load/init profiles");
		return PrivFail(TVN_STARTUP_PROFILES);
	}
	if (!SetupGraphics())
		return false;
	PrivLogWelcome();
	if (!Ice::HasName(myRoot, "TvnData"))
	{
		QC_ERROR("Directory root of wrong type!");
		return PrivFail(TVN_STARTUP_GENERAL);
	}
	myOnlineSession.reset(PLVORN_Client_StandIn::Create());
	if (!myOnlineSession)
		return PrivFail(TVN_STARTUP_VORNHOLD);
	myCursor.reset(PLP_Cursor_StandIn::Create());
	if (!myCursor)
	{
		QC_ERROR("failed to create input device");
		return PrivFail(TVN_STARTUP_GENERAL);
	}
	// The thread starts before the application counts as initialised: one
	// that cannot start leaves it uninitialised, so the first frame ends the
	// program instead of waiting for the thread's pass.
	myAppThread = PL_AppThread2::Create(&myNavigator);
	if (!myAppThread)
		return PrivFail(TVN_STARTUP_GENERAL);
	myInitialisedFlag = true;
	QC_LOG("Application initialised");
	return true;
}

void PL_App::PrivLogWelcome() const
{
	QC_LOG("Welcome to Torvane (build %d.%04d), %s", 34, 1, TVN_VERSION);
	std::string options;
	const u32 count = QC_CommandLine::GetSwitchCount();
	for (u32 i = 0; i < count; ++i)
	{
		char name[256];
		char value[256];
		bool hasValueFlag = false;
		if (!QC_CommandLine::GetSwitch(i, name, sizeof(name), value, sizeof(value), hasValueFlag))
			continue;
		// The switches "dev" and "frames 10" are joined as "-dev -frames 10".
		if (!options.empty())
			options += ' ';
		options += '-';
		options += name;
		if (hasValueFlag)
		{
			options += ' ';
			options += value;
		}
	}
	QC_LOG("Command line: %s", options.c_str());
	QC_LOG("Loading...");
}

void PL_App::AppMinimized(bool /*aMinimizedFlag*/)
{
	// No app state exists yet to pass the change to.
}

bool PL_App::Update()
{
	// The session is updated ahead of the initialised check, so its quit request ends the loop
	// first.
	if (myOnlineSession && !myOfflineMatchFlag)
	{
		PrivRecordStep("online session");
		switch (myOnlineSession->Update())
		{
		case PLVORN_Client_StandIn::UPDATE_QUIT:
			return false;
		case PLVORN_Client_StandIn::UPDATE_START_MATCH:
			// Cleared before the event is set, so no campaign choice made earlier goes along with
			// an online match.
			myNavigator.myCampaignStep = nullptr;
			myNavigator.myOldSaveFlag = false;
			myNavigator.SetEvent(EVENT_SET_PLAY_STATE);
			if (!HandleEvent())
				return false;
			break;
		default:
			break;
		}
	}
	if (!myInitialisedFlag)
	{
		QC_LOG("failed to initialize application, click to exit");
		return false;
	}
	if (!InitializedUpdate())
		return false;
	++myFrameCount;
	if (myFrameCount == 1)
	{
		QC_LOG("First frame drawn");
		std::printf("First frame drawn\n");
		std::fflush(stdout);
	}
	// With "frames 3" the first two frames return true (1 < 3, 2 < 3) and the third returns false.
	return myFrameLimit == 0 || myFrameCount < u32(myFrameLimit);
}

bool PL_App::InitializedUpdate()
{
	// Read again each frame, so a change made with the StabilityFactor command works from the next
	// frame on.
	const s32 stabilityFactor = myProfiles->GetGameOptions().myStabilityFactor;
	if (stabilityFactor != 0)
	{
		PrivRecordStep("frame delay");
		QT_Sleep(stabilityFactor < 0 ? 0 : stabilityFactor);
	}
	QT_Sleep(s32(mySecondFrameDelay));
	const bool loadingFlag = IsLoading();
	// Sampled before the events are handled, so a load that ends in this frame still counts as
	// loading until the next one. Relaxed order is enough, as the flag guards no other data.
	ourLoadingFlag.store(loadingFlag, std::memory_order_relaxed);
	if (loadingFlag)
	{
		PrivRecordStep("loading delay");
		QT_Sleep(30);
	}
	PrivRecordStep("enter device lock");
	// The sleeps are all above this line, so the lock is not held through them. Every return below
	// has to leave the lock first.
	QR_Render::EnterDeviceLock();
	const QI_Time* clock = QI_Time::GetInstance();
	if (clock)
	{
		const f32 frameTime = f32(QI_Time::ourRealElapsedTime.load(std::memory_order_relaxed));
		// An elapsed time of 0.02 seconds gives 50. A zero or negative time keeps the last value
		// and avoids the division.
		if (frameTime > 0.0f)
			myFps = 1.0f / frameTime;
	}
	if (myCursor)
	{
		PrivRecordStep("cursor");
		myCursor->Update();
	}
	PrivRecordStep("event");
	if (!HandleEvent())
	{
		QR_Render::LeaveDeviceLock();
		return false;
	}
	PrivRecordStep("event");
	if (!HandleEvent())
	{
		QR_Render::LeaveDeviceLock();
		return false;
	}
	RenderFrame();
	PrivRecordStep("leave device lock");
	QR_Render::LeaveDeviceLock();
	return true;
}

void PL_App::RenderFrame()
{
	if (!myRendererFlag || !myRender)
		return;
	// InitializedUpdate already holds this lock when it calls here, so the same thread must be
	// able to enter it twice, with one leave for each enter.
	QR_Render::EnterDeviceLock();
	// The application thread runs its pass while this thread draws.
	if (myAppThread)
	{
		PrivRecordStep("start application thread");
		// Must be paired with EndPass below: an EndPass without a started pass would block for
		// ever.
		PL_AppThread2::BeginPass();
	}
	PrivRecordStep("draw");
	if (myAppState)
		myAppState->Render();
	myRender->Render(myNavigator.GetEvent() == EVENT_OK);
	if (myAppThread)
	{
		PrivRecordStep("wait for application thread");
		PL_AppThread2::EndPass();
	}
	QR_Render::LeaveDeviceLock();
	// Results are applied only after EndPass, when the thread's pass is over, and not while a
	// loading event is pending.
	if (myNavigator.GetEvent() == EVENT_OK)
	{
		if (PLP_ClientPhysics_StandIn* physics = PLP_ClientPhysics_StandIn::GetInstance())
			physics->ApplyStepResults();
	}
}

void PL_App::PrivRecordStep(const char* aStep)
{
	if (ourFrameRecord)
		ourFrameRecord->push_back(aStep);
}
