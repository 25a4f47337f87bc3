/*
 * Plays a recorded match back through a local player view, from opening the file to the end of
 * playback. Create reads the header and starts a worker task, which builds the mission, unit
 * types, object states, map, view and replayer. Update passes on the loading events until loading
 * is over and from then on runs one replay frame per call. The state manager and the map are
 * reached through a current-instance slot, so they are taken out of the worker's slot, installed
 * on the main thread at the first frame and swapped out again at destruction.
 */
#include "PL_DemoReplayMode.h"
#include "TVNO_SupportManager.h"
#include "TVNO_TypeLists.h"
#include "PLCO_CloudType.h"

#include "PL_AppStateNavigator.h"
#include "PL_DemoReplayer.h"
#include "PL_LoadingScreenHandler.h"

#include "PLCO_BinTagFile.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "TVNO_StateManager.h"
#include "PLP_Player.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_Render.h"
#include "TVNG_MatchBuilder.h"
#include "TVNG_QPycAIControl.h"

std::atomic<s32> PL_DemoReplayMode::ourLoadingGuard{0};

// A null replay path becomes an empty string, because std::string cannot be built from null. The
// other pointers are kept as given, so what they point to must stay alive while the mode uses it.
PL_DemoReplayMode::PL_DemoReplayMode(const Setup& aSetup)
	: PL_IPlayMode(aSetup.myNavigator, aSetup.myGuiManager)
	, myGuiFlags(aSetup.myGuiFlags)
	, myFileName(aSetup.myReplayFile ? aSetup.myReplayFile : "")
	, myPlayerData(aSetup.myPlayerData)
	, myMusicTrack(aSetup.myMusicTrack)
	, myControllerOptions(aSetup.myControllerOptions)
	, myGameOptions(aSetup.myGameOptions)
{
}

PL_DemoReplayMode* PL_DemoReplayMode::Create(const Setup& aSetup)
{
	PL_DemoReplayMode* mode = new PL_DemoReplayMode(aSetup);
	if (!mode->PrivStart())
	{
		// The destructor also undoes what PrivStart published, so a failed start leaves
		// ourPlayingFlag false and ourReplayVersion 0.
		delete mode;
		return nullptr;
	}
	return mode;
}

PL_DemoReplayMode::~PL_DemoReplayMode()
{
	// The worker writes the members freed below, so nothing is torn down until it has ended.
	WaitForLoadingTask();
	// The client script host goes before the view it reaches.
	myClientScript.Stop();
	// The view holds a plain pointer to the replayer, and the replayer holds references to the
	// view and to the builder's player table. Hence the order: detach, replayer, view, and the
	// builder further down.
	if (myPlayer)
		myPlayer->SetGame(nullptr);
	myReplayer.reset();
	myPlayer.reset();
	PrivDestroyStates();
	DestroyUnitTypes(myUnitTypes);
	// Cleared only while it is still this replay's mission; another mission made current since
	// then stays.
	if (myBuilder && PLCO_MissionInfo::GetCurrent() == &myBuilder->GetMission())
		PLCO_MissionInfo::SetCurrent(nullptr);
	myBuilder.reset();
	myFile.reset();
	ourPlayingFlag = false;
	ourReplayVersion = 0;
}

// Every check comes before the first write to aHeader, so a refused file leaves it untouched.
bool PL_DemoReplayMode::ReadHeader(PLCO_BinTagFile& aFile, Header& aHeader)
{
	if (!aFile.Load())
		return false;
	PLCO_BinTagFile header;
	aFile.SetCursor(0);
	if (!aFile.GetChunkForTag("DemoHeader", header))
		return false;
	const s32 slot = header.ReadIntFromStart("RecordingPlayerSlot");
	// The check works on the full s32, because narrowing first would hide bad values: 256 would
	// become slot 0 and -1 would become 255.
	if (!(slot >= 0 && slot < 16) && slot != 255)
	{
		QC_ERROR("PL_DemoReplayMode::ReadHeader(): recording player slot %d refused", slot);
		return false;
	}
	aHeader.myRecordingSlot = u8(slot);
	// Rewound before this read and the next one, so each starts at the front of the chunk wherever
	// the read before it left the cursor.
	header.SetCursor(0);
	aHeader.myMapFile = header.ReadString("MapFile").GetText();
	header.SetCursor(0);
	aHeader.myVersion = header.ReadUInt("myVersion");
	// Only a stored 1 counts as set; a 2 reads as false. The same holds for the three flags below.
	aHeader.myFPMModeFlag = header.ReadIntFromStart("myFPMModeFlag") == 1;
	aHeader.myMatchModeFlag = header.ReadIntFromStart("myMatchModeFlag") == 1;
	aHeader.myTournamentMatchFlag = header.ReadIntFromStart("myIsTournamentMatchFlag") == 1;
	aHeader.myClanMatchFlag = header.ReadIntFromStart("myIsClanMatchFlag") == 1;
	aHeader.myGameName = header.ReadWideStringFromStart("myGameName", u"").GetText();
	aFile.SetCursor(0);
	return true;
}

void PL_DemoReplayMode::PrivDestroyStates()
{
	if (myMap)
	{
		// Release works on the current map, so this one is made current first. Once the map is
		// installed the exchange returns myMap itself, which is about to go, so the saved
		// myPreviousMap is put back instead. The states below follow the same pattern.
		PLCO_Map* current = PLCO_Map::ExchangeCurrent(myMap);
		PLCO_Map::Release();
		(void)PLCO_Map::ExchangeCurrent(myStatesInstalledFlag ? myPreviousMap : current);
		myMap = nullptr;
	}
	if (!myStates)
		return;
	TVNO_StateManager* current = TVNO_StateManager::ExchangeCurrent(myStates);
	TVNO_StateManager::Destroy();
	(void)TVNO_StateManager::ExchangeCurrent(myStatesInstalledFlag ? myPreviousStates : current);
	myStates = nullptr;
	// Cleared last, because both restores above read it.
	myStatesInstalledFlag = false;
}

bool PL_DemoReplayMode::CreateUnitTypes(PLCO_MissionInfo& aMission, UnitTypes& aTypes)
{
	aTypes.myGlobals = PLCO_GlobalUnitValues::Create(aMission.GetAgentTypesFile());
	// Without the globals no type set is attempted, so either failure ends in the one branch
	// below.
	aTypes.myTypes = aTypes.myGlobals ? PLCO_UnitTypeSet::Create(&aMission, nullptr, aTypes.myGlobals, true) : nullptr;
	if (!aTypes.myTypes)
	{
		QC_ERROR("PL_DemoReplayMode: the unit types of the replay's mission do not load");
		DestroyUnitTypes(aTypes);
		return false;
	}
	// Missing cloud types are logged and tolerated; the unit types alone decide the result.
	if (!TVNO_CreateCloudTypes(aTypes.myCloudTypes, *aTypes.myTypes, TVNO_SupportManager::GetInstance()))
		QC_ERROR("PL_DemoReplayMode: the cloud types of the replay's mission do not load");
	return true;
}

void PL_DemoReplayMode::DestroyUnitTypes(UnitTypes& aTypes)
{
	// Freed in reverse order of creation: the cloud types were made from the type set, and the
	// type set from the globals.
	aTypes.myCloudTypes.DeleteAll();
	PLCO_UnitTypeSet::Destroy(aTypes.myTypes);
	delete aTypes.myGlobals;
	// Nulled because the destructor runs this again on the same struct after a failed
	// CreateUnitTypes.
	aTypes.myGlobals = nullptr;
	aTypes.myTypes = nullptr;
}

bool PL_DemoReplayMode::PrivStart()
{
	myFile = std::make_unique<PLCO_BinTagFile>(myFileName.c_str());
	if (!ReadHeader(*myFile, myHeader))
		return false;
	// Both values are published before the task starts, so they already hold while the worker
	// loads.
	ourReplayVersion = myHeader.myVersion;
	ourPlayingFlag = true;
	return StartLoadingTask(&PL_DemoReplayMode::PrivLoadingTask, this);
}

void PL_DemoReplayMode::PrivLoadingTask(QT_PooledThread* /*aThread*/, void* anArgument)
{
	PL_DemoReplayMode* mode = static_cast<PL_DemoReplayMode*>(anArgument);
	mode->RunLoadingTask(ourLoadingGuard, [](PL_IPlayMode& aMode) {
		PL_DemoReplayMode& self = static_cast<PL_DemoReplayMode&>(aMode);
		const PLCO_ScopedInstanceSet instances(self.myInstances);
		return self.PrivLoad();
	});
}

// Runs on the worker. A false return may leave members half filled; they stay until the destructor
// frees them.
bool PL_DemoReplayMode::PrivLoad()
{
	ReportLoadingProgress(5);
	myBuilder = std::make_unique<TVNG_MatchBuilder>();
	if (!myBuilder->LoadMission(myHeader.myMapFile.c_str()))
	{
		QC_ERROR("failed to load mission info '%s'", myHeader.myMapFile.c_str());
		return false;
	}
	// The replay's mission is the current one: the 3D world reads its map
	// settings through it.
	PLCO_MissionInfo::SetCurrent(&myBuilder->GetMission());
	if (!CreateUnitTypes(myBuilder->GetMission(), myUnitTypes))
		return false;
	// The units' object states, as the game makes them for a match; they
	// leave this thread for the main thread, which replays.
	TVNO_StateManager* const threadStates = TVNO_StateManager::ExchangeCurrent(nullptr);
	// Create fills the slot emptied above, so the worker's own manager is not touched. Both
	// outcomes put that manager back, and on success the same exchange hands over the new one.
	if (!TVNO_StateManager::Create(myBuilder->GetMission().GetUnitStatesFile()))
	{
		(void)TVNO_StateManager::ExchangeCurrent(threadStates);
		return false;
	}
	myStates = TVNO_StateManager::ExchangeCurrent(threadStates);
	// With a renderer the view's 3D world reads the mission's map, made on
	// this thread while the view loads and then handed to the main thread.
	PLCO_Map* const threadMap = PLCO_Map::ExchangeCurrent(nullptr);
	const bool mapFlag = myPlayerData && QR_Render::ourRenderer && PLCO_Map::Create(myBuilder->GetMission());
	ReportLoadingProgress(50);
	PLP_Player::Setup setup;
	// The view gets pointers into myBuilder and myUnitTypes, so both must outlive it.
	setup.myPlayerTable = &myBuilder->GetMission().GetPlayerTable();
	setup.myPlayingTeams = &myBuilder->GetTeams();
	setup.mySlot = myHeader.myRecordingSlot;
	// The FPM role when the recorded match was an FPM match, else none.
	setup.myPlayerRole = myHeader.myFPMModeFlag ? PLCO_UnitType::GetFPMRoleHash() : 0u;
	setup.myMultiplayerFlag = true;
	setup.myReplayFlag = true;
	setup.myReplayVersion = s32(myHeader.myVersion);
	setup.myMatchModeFlag = myHeader.myMatchModeFlag;
	setup.myMapFile = myHeader.myMapFile;
	setup.myMission = &myBuilder->GetMission();
	setup.myUnitTypes = myUnitTypes.myTypes;
	setup.myCloudTypes = &myUnitTypes.myCloudTypes;
	setup.myMusicTrack = myMusicTrack;
	setup.myControllerOptions = myControllerOptions;
	// The developer view and keys: the "dev" switch.
	setup.myDeveloperFlag = QC_CommandLine::IsPresent("dev");
	setup.myGameOptions = myGameOptions;
	setup.myGuiManager = myGuiManager;
	setup.myGuiFlags = myGuiFlags;
	if (myPlayerData && QR_Render::ourRenderer)
	{
		myPlayer.reset(PLP_Player::Create(setup, myPlayerData, nullptr, false, true));
		if (!myPlayer)
			QC_ERROR("PL_IPlayMode::InitPlayer(): failed to create player");
	}
	else
	{
		myPlayer = std::make_unique<PLP_Player>(setup);
		if (!myPlayer->InitEffects())
			QC_ERROR("Failed to init effects!");
	}
	// The worker's own map goes back into its slot before the null-player return below, so a
	// failed view still leaves the new map in myMap for PrivDestroyStates.
	myMap = mapFlag ? PLCO_Map::ExchangeCurrent(threadMap) : nullptr;
	if (!mapFlag)
		(void)PLCO_Map::ExchangeCurrent(threadMap);
	if (!myPlayer)
		return false;
	// The transport bar reads the replay's length from its file.
	myPlayer->SetReplayFileName(myFileName);
	QC_LOG("PL_DemoReplayMode::AddPlayerToGame(): adding player to slot %d...", 0);
	myReplayer = std::make_unique<PL_DemoReplayer>(*myPlayer, myBuilder->GetMission().GetPlayerTable());
	// The view's commands (its leave request above all) go to the replayer.
	myPlayer->SetGame(myReplayer.get());
	if (!myReplayer->LoadStreams(*myFile))
		QC_LOG("PL_DemoReplayMode: the replay holds no streams");
	ReportLoadingProgress(100);
	return true;
}

void PL_DemoReplayMode::Render()
{
	// The loading test comes first because the worker may still be assigning myPlayer.
	if (!IsLoading() && myPlayer)
		myPlayer->Render();
}

s32 PL_DemoReplayMode::Update(bool aConsoleClosedFlag)
{
	const s32 loading = PrivLoadingDone(CheckLoading());
	// The finished event is returned too, so the first replay frame runs in a later Update.
	if (loading != EVENT_OK)
		return loading;
	return PrivReplayFrame(aConsoleClosedFlag);
}

s32 PL_DemoReplayMode::PrivLoadingDone(s32 aLoading)
{
	if (aLoading != EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL || !myBuilder)
		return aLoading;
	if (!TVNG_QPycAIControl::Register() || !myClientScript.StartWithInterpreter(myBuilder->GetMission()))
		return EVENT_GAME_EXIT;
	myClientScript.OnLoadingDone();
	// The loading screen (its stand-in) ends: the view draws from now on,
	// with its in-game screens.
	if (myPlayer)
		(void)PL_LoadingScreenHandler::FinishView(*myPlayer);
	return aLoading;
}

s32 PL_DemoReplayMode::PrivReplayFrame(bool aConsoleClosedFlag)
{
	if (!myPlayer || !myReplayer)
		return EVENT_GAME_EXIT;
	// Done once, in the first frame, because it must happen on the main thread. The instances
	// replaced here are kept for PrivDestroyStates.
	if (myStates && !myStatesInstalledFlag)
	{
		myPreviousStates = TVNO_StateManager::ExchangeCurrent(myStates);
		myPreviousMap = myMap ? PLCO_Map::ExchangeCurrent(myMap) : nullptr;
		myStatesInstalledFlag = true;
	}
	// The due events go in before the view updates, so the view works on this frame's state. The
	// answer 1 means an event failed.
	if (myReplayer->Replay(QI_Time::ourCurrentTime.load(std::memory_order_relaxed)) == 1)
	{
		QC_LOG("PL_DemoReplayerMode::Update() myGame->Update() returned GAME_OVER");
		return EVENT_GAME_EXIT;
	}
	switch (myPlayer->Update(aConsoleClosedFlag))
	{
	case PLP_Player::PLAYER_ERROR:
		QC_ERROR("PL_DemoReplayerMode::Update() myPlayer->Update() returned PLAYER_ERROR");
		return EVENT_GAME_EXIT;
	case PLP_Player::PLAYER_EXIT:
		QC_LOG("PL_DemoReplayerMode::Update() myPlayer->Update() returned PLAYER_EXIT");
		return EVENT_GAME_EXIT;
	case PLP_Player::PLAYER_EXIT_APP:
		QC_LOG("PL_DemoReplayerMode::Update() myPlayer->Update() returned PLAYER_EXIT_APP");
		return EVENT_EXIT_APP;
	default:
		break;
	}
	// Paused (the clock's pause or a time scale of 0; a paused clock still
	// publishes a tiny step): the units hold their frames.
	const QI_Time* clock = QI_Time::GetInstance();
	const bool pausedFlag =
		clock && (clock->myPausedFlag.load(std::memory_order_relaxed) || clock->myTimeScale.load(std::memory_order_relaxed) == 0.0f);
	// A step of 0 also skips the smoothing, even when the clock is not paused.
	if (!pausedFlag && QI_Time::ourElapsedTime.load(std::memory_order_relaxed) > 0.0f)
		myReplayer->Smooth();
	return EVENT_OK;
}
