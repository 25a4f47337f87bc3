#include "PL_App.h"

#include "PL_AppState.h"
#include "PL_AppThread2.h"
#include "PL3D_ClientMetrics.h"
#include "PL3D_Render.h"
#include "QC_System.h"
#include "PL_CreditsScreenHandler.h"
#include "PL_LaptopOverlay.h"
#include "PL_GlobalGui.h"
#include "PLP_ChatManager.h"
#include "TV3D_RAdeziPlayer.h"
#include "QG_GuiModel.h"
#include "PLP_Log.h"
#include "PLR_Player.h"
#include "PLP_ViewWidgets.h"
#include "PLP_SoundTrack.h"
#include "PLP_VoiceChat.h"
#include "TVNG_SpeexVoipServices.h"
#include "PL_StatsTrackingEvents.h"
#include "QVH_StatsTracking.h"
#include "TVNP_ProducerGuiHandler.h"
#include "PL_ProducerStatsPlayers.h"
#include "TVNP_Root.h"

#include "Ice.h"
#include "PLCO_Campaign.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_Directory.h"
#include "PLCO_GameActions.h"
#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "PLCO_OptionList.h"
#include "PLCO_ModList.h"
#include "PLCO_ProfileManager.h"
#include "PLG_GameStatics.h"
#include "PLP_Cursor.h"
#include "PLVORN_Client.h"
#include "QC_Ascii.h"
#include "QC_ClockSource.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_ImageFactory.h"
#include "PL_FrameShot.h"
#include "QF_File.h"
#include "QG_Factory.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "PLP_Physics.h"
#include "PLP_Player.h"
#include "QI_Input.h"
#include "QI_Time.h"
#include "QN_NetRequester.h"
#include "QVH_ServerBannerDownloader.h"
#include "QR_Console.h"
#include "QR_Render.h"
#include "QS2_Engine.h"
#include "QT_Thread.h"
#include "TVNO_Request.h"
#include "TVNO_RoleManager.h"
#include "TVNO_SaveGameManager.h"
#include "TVNO_SupportManager.h"
#include "TVN_PC.h"
#include "TVN_PCWindow.h"
#include "TVN_StartupCode.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

PL_App* PL_App::Create(const Ice* aRoot, SDL_Window* aWindow)
{
	if (ourInstance)
		return ourInstance;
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
	// The lists are empty, the pointers null, the flags clear but the two
	// draw flags (the members' initialisers).
	// The one power reader answers every question of the power state (the
	// profile's defaults among them).
	QC_SetPowerStatusHook(&PL3D_ClientMetrics::ReadPowerStatusHook);
	myGuiFactory = std::make_unique<QG_Factory>();
	myGuiManager = std::make_unique<QG_Manager>(*myGuiFactory);
	mySoundTrack = std::make_unique<PLP_SoundTrack>();
	mySaveGames = std::make_unique<TVNO_SaveGameManager>();
	myProfiles = std::make_unique<PLCO_ProfileManager>(mySaveGames.get(),
		Ice::GetMemberValue(aRoot, "myCampaignFile", Ice::FAIL_SILENT),
		Ice::GetMemberValueLocString(aRoot, "myDefaultProfileName", Ice::FAIL_SILENT),
		Ice::GetMemberValueLocString(aRoot, "myDefaultGameName", Ice::FAIL_SILENT));
	myConsoleFlag = QC_CommandLine::IsPresent("console") || QC_CommandLine::IsPresent("dev");
	myGuiFactory->RegisterDefaultKinds();
	PLP_RegisterViewWidgets(*myGuiFactory);
	// The GUI drawer's model list (the domination bar's models) loads its
	// models through the GUI model registry.
	QG_GuiModel::Install();
	s32 frames = 0;
	if (QC_CommandLine::GetIntValue("frames", frames) && frames > 0)
		myFrameLimit = frames;
}

PL_App::~PL_App()
{
	TVNG_VoipServer::SetServices(nullptr);
	if (myHostMessageLog)
	{
		if (PLR_Player::ourMessageLog == myHostMessageLog)
			PLR_Player::ourMessageLog = nullptr;
		std::fclose(myHostMessageLog);
	}
	// Only a thread that was started is stopped.
	if (myAppThread)
	{
		QC_LOG("Stopping locThread2");
		PLP_Physics::SetPhysicsThreadPresent(false);
		PL_AppThread2::Destroy(myAppThread);
		myAppThread = nullptr;
		QC_LOG("locThread2 stopped");
	}
	// The banner downloader holds a reference of the requester.
	QVH_ServerBannerDownloader::DestroyInstance();
	if (myNetRequester)
	{
		// The last reference also cleans up the transfer library.
		QN_NetRequester::Destroy();
		myNetRequester = nullptr;
	}
	myPlayerLog.reset();
	myAppState.reset();
	(void)SaveProfile();
	myOnlineSession.reset();
	// The statistics tracking closes its connection (a later application
	// makes it again).
	QVH_StatsTracking::Destroy();
	myGlobalGui.reset();
	myCursor.reset();
	PLG_GameStatics::Destroy();
	TVNP_Root::Destroy();
	myGameText = nullptr;
	myGameTextFile.Reset(nullptr);
	PLP_ChatManager::Destroy();
	TVNO_RoleManager::Destroy();
	TVNO_SupportManager::Destroy();
	if (myImageFactoryFlag)
	{
		QC_ImageFactory::Destroy();
		myImageFactoryFlag = false;
	}
	PLP_Player::ourApplicationMessageBox = nullptr;
	PLCO_OptionList::DestroyInstance();
	if (PLCO_ModList* mods = PLCO_ModList::GetInstance())
		(void)mods->SetCurrentMod(0);
	myNavigator.myText.clear();
	myBackdropFile.clear();
	// A list gives its references back once: emptied after its release,
	// its own destruction has nothing left to give back.
	if (ourMatchMapList == &myMatchMaps)
		ourMatchMapList = nullptr;
	if (ourGlobalMatchMapList == &myMatchMaps)
		ourGlobalMatchMapList = nullptr;
	myMatchMaps.EmptyWithoutRelease();
	myCustomMaps.ReleaseMaps();
	myCustomMaps.EmptyWithoutRelease();
	PLP_Player::SetProfile(nullptr);
	myProfiles.reset();
	mySaveGames.reset();
	mySoundTrack->StopSound();
	myGuiManager.reset();
	myGuiFactory.reset();
	if (ourSinglePlayerMapList == &mySinglePlayerMaps)
		ourSinglePlayerMapList = nullptr;
	mySinglePlayerMaps.ReleaseMaps();
	mySinglePlayerMaps.EmptyWithoutRelease();
	myGameSetup.Clear();
	// The bot options leave persistence with their destruction.
	mySoundTrack.reset();
	myMoviePlayer.reset();
	PLP_VoiceChat::SetAudioDevice(nullptr);
	myVoiceDevice.reset();
	PL3D_Render::StopWorldThreads();
	myRender.reset();
	if (myOwnGameClockFlag)
		QI_Time::Destroy();
}

bool PL_App::PrivFail(s32 aCode)
{
	TVN_StartupCode::Set(aCode);
	return false;
}

bool PL_App::SaveProfile()
{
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
	// 1. The error handler: the application's error list, where the play
	// modes and the online session leave the messages the front end shows.
	if (!PLCO_OptionList::CreateInstance())
	{
		QC_ERROR("Failed to create error handler");
		return PrivFail(TVN_STARTUP_GENERAL);
	}
	// A match's pop-up system messages are the application's message box:
	// they join that list, with their code, for the front end to show.
	PLP_Player::ourApplicationMessageBox = [](const char16_t* aText, s32 aKind) {
		(void)PLCO_OptionList::AddItem(aText, PLCO_OptionList::GetInstance(), aKind);
	};
	// 2. The download system: the program runs without it.
	myNetRequester = QN_NetRequester::Create();
	if (!myNetRequester)
		QC_ERROR("Failed to initialize download system");
	// 3. The profiles.
	QC_LOG("Loading profiles...");
	if (!myProfiles->Init())
	{
		QC_ERROR("Failed to load/init profiles");
		return PrivFail(TVN_STARTUP_PROFILES);
	}
	// 4. The image factory.
	if (!myImageFactoryFlag)
	{
		if (!QC_ImageFactory::Create())
		{
			QC_ERROR("Failed to init QC_ImageFactory");
			return false;
		}
		myImageFactoryFlag = true;
	}
	// 5. The request types.
	TVNO_Request::Init(myRoot);
	// 6. Graphics, then sound; a hosted match's voice server is made with
	// the Speex codecs.
	if (!SetupGraphics() || !SetupSound())
		return false;
	if (!myVoipServices)
		myVoipServices = std::make_unique<TVNG_SpeexVoipServices>();
	TVNG_VoipServer::SetServices(myVoipServices.get());
	// 7. Roles, then support weapons.
	if (!TVNO_RoleManager::Create(myRoot) || !TVNO_SupportManager::Create(myRoot))
		return false;
	// 8. The GUI drawer with its skin, and the player log.
	const char* skinFile = Ice::GetMemberValue(myRoot, "myPlayState.myPlayer.myEffects.myDrawerSkinFile", Ice::FAIL_LOG);
	myPlayerLog.reset(skinFile ? PLP_Log::Create(skinFile) : nullptr);
	if (!myPlayerLog)
		return PrivFail(TVN_STARTUP_GENERAL);
	// 9. The welcome lines.
	PrivLogWelcome();
	// 10. The root's type.
	if (!Ice::HasName(myRoot, "TvnData"))
	{
		QC_ERROR("Directory root of wrong type!");
		return PrivFail(TVN_STARTUP_GENERAL);
	}
	// 11. The game text.
	const char* gameTextFile = Ice::GetMemberValue(myRoot, "myGameTextFile", Ice::FAIL_LOG);
	myGameTextFile.Reset(gameTextFile ? Ice::Create(gameTextFile) : nullptr);
	myGameText = Ice::GetMember(myGameTextFile, "myGameText", Ice::FAIL_LOG);
	if (!myGameText)
		return PrivFail(TVN_STARTUP_GENERAL);
	// 12. The maps.
	if (!SetupMaps())
		return false;
	// 13. Chat.
	if (!PLP_ChatManager::Create(myGameText))
	{
		QC_ERROR("Failed to init PLP_ChatManager");
		return false;
	}
	// 14. The game-rules root (the game statics: the two playing teams'
	// definitions every match reads) and the player-side root.
	if (!myRoot || !PLG_GameStatics::GetInstance())
	{
		QC_ERROR("PLD_DedicatedServer::Init() - Failed to create TVNG_Root");
		return false;
	}
	if (!TVNP_Root::Create())
	{
		QC_ERROR("PLD_DedicatedServer::Init() - Failed to create TVNP_Root");
		return false;
	}
	// 15. The single-player map list for everyone, and the online session.
	ourSinglePlayerMapList = &mySinglePlayerMaps;
	myOnlineSession.reset(PrivCreateOnlineSession());
	if (!myOnlineSession)
		return PrivFail(TVN_STARTUP_VORNHOLD);
	// The player view presses the profile's actions ("FakeActionPress") and
	// keeps its debug view flags.
	PLP_Player::SetProfile(myProfiles.get());
	// 16. The cursor.
	// With "oldmouse", and headless, the program draws its own pointer.
	const TVN_WindowState& window = GetWindowState_PC();
	myCursor.reset(PLP_Cursor::Create(QR_Render::ourRenderer, &myProfiles->GetControllerOptions(),
		Ice::GetMember(myRoot, "myGuiMouse", Ice::FAIL_SILENT), window.mySystemCursorFlag && window.myWindow));
	if (!myCursor)
	{
		QC_ERROR("failed to create input device");
		return PrivFail(TVN_STARTUP_GENERAL);
	}
	// 17. The console's commands and variables; the producer statistics'
	// reader of the game's players.
	PrivCreateClockAndConsole();
	PL_InstallProducerStatsPlayers();
	if (QR_Console::ourConsole)
		RegisterConsoleCommands(*QR_Console::ourConsole);
	// 18. The first GUIs and the save games.
	QC_LOG("loading guis...");
	if (!InitInitialGuis())
		return PrivFail(TVN_STARTUP_INITIAL_GUI);
	if (!SetupSaveGames())
		return false;
	// 19. The texture environment ("env"): the renderer has no environment
	// textures to switch yet; the option is read where they come.
	// 20. The renderer's reloading text.
	if (myRender)
	{
		const char16_t* reloading =
			Ice::GetMemberValueLocString(myGameText, "myPlayer.myReloadingResources", Ice::FAIL_SILENT);
		if (reloading)
			myRender->SetReloadingText(std::wstring(reloading, reloading + std::char_traits<char16_t>::length(reloading)));
	}
	// 21. The first state.
	bool stopFlag = false;
	if (!PrivChooseFirstState(stopFlag))
		return false;
	if (stopFlag)
		return true;
	// 22. The current save-game record is the profile's current campaign
	// (its entries, current and furthest entry), which the save-game
	// manager writes. The application counts as initialised only once its
	// thread runs (23): one that cannot start leaves it uninitialised, so
	// the first frame ends the program instead of waiting for the thread's
	// pass.
	myAppThread = PL_AppThread2::Create(&myNavigator);
	if (!myAppThread)
		return PrivFail(TVN_STARTUP_GENERAL);
	// The thread's passes run inside the frame's drawing, which only a
	// renderer makes: without one a match's view steps its physics itself.
	PLP_Physics::SetPhysicsThreadPresent(myRendererFlag && myRender);
	myInitialisedFlag = true;
	QC_LOG("Application initialised");
	// 24. A mod from the options.
	char modName[256];
	if (QC_CommandLine::GetStringValue("mod", modName, sizeof(modName)) && modName[0])
		(void)ChangeMod(QC_HashString(modName), false);
	return true;
}

bool PL_App::PrivEnterInitialIdleMenu()
{
	if (!SetIdleState(Ice::GetMember(myRoot, "myGUISong", Ice::FAIL_SILENT),
			Ice::GetMemberValue(myRoot, "myIdleBackdrop", Ice::FAIL_SILENT),
			Ice::GetMemberValue(myRoot, "myInitialGui", Ice::FAIL_SILENT), nullptr, true))
		return PrivFail(TVN_STARTUP_START_STATE);
	return true;
}

std::string PL_App::PrivMapFile(const char* aName)
{
	const std::string name = aName;
	const std::string file = "maps/" + name + "/" + name + ".ice";
	const std::string custom = "custom_maps/" + name + "/" + name + ".ice";
	if (!QC_FileExists(file.c_str()) && QC_FileExists(custom.c_str()))
		return custom;
	return file;
}

bool PL_App::PrivIsLockedMission(const char* aMapFile) const
{
	// Locked in a campaign that lists it and open in none.
	const PLCO_CampaignList& campaigns = myProfiles->GetCampaigns();
	bool lockedFlag = false;
	for (u32 i = 0; i < campaigns.myCount; ++i)
	{
		const PLCO_Campaign* campaign = campaigns.GetCampaign(i);
		if (!campaign || !campaign->GetItemSet().FindItem(aMapFile))
			continue;
		if (!campaign->IsLockedMission(aMapFile))
			return false;
		lockedFlag = true;
	}
	return lockedFlag;
}

bool PL_App::PrivStartMapOption(const char* aName)
{
	const std::string file = PrivMapFile(aName);
	if (!QC_FileExists("ironfall.dat") && PrivIsLockedMission(file.c_str()))
		return PrivEnterInitialIdleMenu();
	myGameSetup.myMapName = file;
	myGameSetup.myPlayType = TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER;
	PrivSetUpCustomMatchOption();
	static const char* const difficulties[] = {"easy", "normal", "hard"};
	for (s32 i = 0; i < 3; ++i)
	{
		if (QC_CommandLine::IsPresent(difficulties[i]))
		{
			myProfiles->SetLastSelectedDifficulty(i);
			break;
		}
	}
	if (!StartGlobalGui("Menu_Main", nullptr))
		return PrivFail(TVN_STARTUP_INITIAL_GUI);
	myNavigator.myCampaignStep = nullptr;
	myNavigator.myOldSaveFlag = false;
	myNavigator.SetEvent(EVENT_SET_PLAY_STATE);
	return true;
}

bool PL_App::PrivStartHostedMapOption(const char* aName)
{
	myGameSetup.myMapName = PrivMapFile(aName);
	myGameSetup.myPlayType = TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER;
	myProfiles->SetPlayerName(u"PLAYER");
	// The bot slots: the first table is team 1, the second team 2.
	myBotOptions = TVNO_BotOptions();
	myBotOptions.myBotMode = TVNO_BotOptions::BOT_MODE_ADVANCED;
	auto setSlot = [this](s32 aSlot, s32 aValue) {
		TVNO_BotOptions::AdvancedEntry& entry =
			myBotOptions.myAdvancedOptions.myEntries[aSlot / TVNO_BotOptions::ourNumAdvancedEntries]
													[aSlot % TVNO_BotOptions::ourNumAdvancedEntries];
		entry.myEnabledFlag = 1;
		entry.myFirstValue = 2;
		entry.mySecondValue = aValue;
	};
	if (QC_CommandLine::IsPresent("easy"))
	{
		const s32 values[8] = {1, 2, 0, 3, 0, 1, 2, 3};
		const s32 slots[8] = {0, 1, 2, 3, 8, 9, 10, 11};
		for (s32 i = 0; i < 8; ++i)
			setSlot(slots[i], values[i]);
	}
	else if (QC_CommandLine::IsPresent("hard"))
		setSlot(8, 2);
	else if (!QC_CommandLine::IsPresent("noai"))
	{
		setSlot(0, 2);
		setSlot(1, 0);
		setSlot(8, 2);
		setSlot(9, 3);
	}
	PrivSetUpHostedMatchOption();
	myGameSetup.myPlayType = TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST;
	char server[128];
	if (!QC_CommandLine::GetStringValue("server", server, sizeof(server)))
		std::strcpy(server, "SERVER");
	u32 length = 0;
	for (; server[length] && length + 1 < 128; ++length)
		myGameSetup.myGameName[length] = char16_t(u8(server[length]));
	myGameSetup.myGameName[length] = 0;
	// "serverpassword <text>" (a switch of ours): the game's password, up
	// to 15 characters.
	char password[64] = {};
	myGameSetup.myJoinPassword[0] = 0;
	if (QC_CommandLine::GetStringValue("serverpassword", password, sizeof(password)))
	{
		u32 used = 0;
		for (; password[used] && used + 1 < sizeof(myGameSetup.myJoinPassword) / sizeof(char16_t); ++used)
			myGameSetup.myJoinPassword[used] = char16_t(u8(password[used]));
		myGameSetup.myJoinPassword[used] = 0;
	}
	myGameSetup.myHostSettings = TVNO_GameSetup::HostSettings();
	// "matchmode" (a switch of ours): the match starts once every player on
	// a team has answered the ready check.
	myGameSetup.myMatchModeFlag = QC_CommandLine::IsPresent("matchmode");
	if (!StartGlobalGui(nullptr, nullptr))
		return PrivFail(TVN_STARTUP_INITIAL_GUI);
	myNavigator.myCampaignStep = nullptr;
	myNavigator.myOldSaveFlag = false;
	myNavigator.SetEvent(EVENT_SET_PLAY_STATE);
	return true;
}

bool PL_App::PrivStartJoinOption(const char* anAddress)
{
	const std::string address = anAddress;
	const size_t colon = address.rfind(':');
	const std::string host = colon == std::string::npos ? address : address.substr(0, colon);
	s32 port = 48000;
	if (colon != std::string::npos)
		port = std::atoi(address.c_str() + colon + 1);
	if (host.empty() || host.size() >= sizeof(myGameSetup.myJoinAddress) || port <= 0 || port > 65535)
	{
		QC_ERROR("join: '%.64s' is no address and port", anAddress);
		return PrivEnterInitialIdleMenu();
	}
	std::memcpy(myGameSetup.myJoinAddress, host.c_str(), host.size() + 1);
	myGameSetup.myJoinPort = u16(port);
	myGameSetup.myJoinPassword[0] = 0;
	myGameSetup.myPlayType = TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_JOIN;
	char text[256];
	if (QC_CommandLine::GetStringValue("joinname", text, sizeof(text)) && text[0])
	{
		myJoinPlayerName.clear();
		for (u32 i = 0; text[i] && i < 24; ++i)
			myJoinPlayerName += char16_t(u8(text[i]));
	}
	char log[1024];
	if (QC_CommandLine::GetStringValue("messagelog", log, sizeof(log)) && log[0])
		myJoinMessageLog = log;
	if (QC_CommandLine::GetStringValue("joinorders", log, sizeof(log)) && log[0])
		myJoinOrders = log;
	if (!StartGlobalGui(nullptr, nullptr))
		return PrivFail(TVN_STARTUP_INITIAL_GUI);
	myNavigator.myCampaignStep = nullptr;
	myNavigator.myOldSaveFlag = false;
	myNavigator.SetEvent(EVENT_SET_PLAY_STATE);
	return true;
}

bool PL_App::PrivLoadGameOption(const char* aPath, bool& aStopOut)
{
	if (!StartGlobalGui(nullptr, nullptr))
		return PrivFail(TVN_STARTUP_INITIAL_GUI);
	const TVNO_SaveGameManager::SaveGame* save = mySaveGames->FindSaveGameByFileName(aPath);
	if (!save)
	{
		const char* slash = std::strrchr(aPath, '/');
		const char* backslash = std::strrchr(aPath, '\\');
		const char* fileName = slash > backslash ? slash + 1 : backslash ? backslash + 1 : aPath;
		save = mySaveGames->FindSaveGameByFileName(fileName);
	}
	if (!save)
	{
		QC_LOG("Could not find file %s", aPath);
		return false;
	}
	const std::u16string saveName(save->mySaveName);
	const s32 version = save->myVersion;
	const s32 difficulty = save->myDifficulty;
	// The save's campaign becomes the profile's (and the manager's, which
	// finds saves by name within it).
	(void)myProfiles->SetCampaignName(save->myCampaignName);
	mySaveGames->SetCampaignName(save->myCampaignName);
	const s32 result = mySaveGames->StartLoadingGame(*myProfiles, saveName.c_str());
	if (result == 0)
	{
		QC_LOG("Could not load file %s", aPath);
		return false;
	}
	if (result != 1 && result != 2)
		return true;
	if (!mySaveGames->SelectSaveGame(saveName.c_str(), *myProfiles))
	{
		QC_LOG("Could not load file %s", aPath);
		aStopOut = true;
		return true;
	}
	myNavigator.myCampaignStep = myProfiles->GetNextItemForSaveGame(saveName.c_str());
	myNavigator.myOldSaveFlag = version < 8;
	myProfiles->SetLastSelectedDifficulty(difficulty);
	myGameSetup.myDifficultyLevel = difficulty;
	myGameSetup.myPlayType = TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER;
	myCurrentSaveName = saveName;
	if (myNavigator.myCampaignStep)
		myNavigator.SetEvent(EVENT_SET_CAMPAIGN_STATE);
	else if (myGlobalGui)
		myGlobalGui->SwitchGui("Menu_Singleplayer", "Singleplayer_MyCampaign");
	return true;
}

bool PL_App::PrivChooseFirstState(bool& aStopOut)
{
	char value[1024];
	if (QC_CommandLine::GetStringValue("replay", value, sizeof(value)) && value[0])
	{
		if (!StartGlobalGui("Menu_Main", nullptr))
			return PrivFail(TVN_STARTUP_INITIAL_GUI);
		myGameSetup.myPlayType = TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER_REPLAY;
		myNavigator.myText = value;
		if (!QC_FileExists(value))
		{
			const char* folder = PLCO_Directory::GetReplayDirectory();
			myNavigator.myText = std::string(folder ? folder : "") + value;
		}
		myNavigator.SetEvent(EVENT_SET_REPLAY_STATE);
		return true;
	}
	if (QC_CommandLine::GetStringValue("map", value, sizeof(value)) && value[0])
		return PrivStartMapOption(value);
	if (QC_CommandLine::GetStringValue("mmap", value, sizeof(value)) && value[0])
	{
		// The host's messages to its clients, one line each, for a test that
		// compares them with what a client's view was given.
		char log[1024];
		if (QC_CommandLine::GetStringValue("messagelog", log, sizeof(log)) && log[0] && !myHostMessageLog)
		{
			myHostMessageLog = std::fopen(log, "w");
			if (myHostMessageLog)
				std::setvbuf(myHostMessageLog, nullptr, _IOLBF, 0);
			PLR_Player::ourMessageLog = myHostMessageLog;
		}
		return PrivStartHostedMapOption(value);
	}
	if (QC_CommandLine::GetStringValue("join", value, sizeof(value)) && value[0])
		return PrivStartJoinOption(value);
	if (QC_CommandLine::GetStringValue("loadgame", value, sizeof(value)) && value[0])
		return PrivLoadGameOption(value, aStopOut);
	if (QC_CommandLine::IsPresent("benchmark") || QC_CommandLine::IsPresent("benchmarksaveandexit"))
	{
		if (!StartGlobalGui("Menu_Main", nullptr))
			return PrivFail(TVN_STARTUP_INITIAL_GUI);
		myGameSetup.myPlayType = TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER_BENCHMARK;
		const char* benchmark = Ice::GetMemberValue(myRoot, "myBenchmarkFile", Ice::FAIL_LOG);
		myNavigator.myText = benchmark ? benchmark : "";
		myNavigator.SetEvent(EVENT_SET_REPLAY_STATE);
		return true;
	}
	if (!QC_CommandLine::IsPresent("nointro") &&
		SetCutsceneState(Ice::GetMember(myRoot, "myIntroMovies", Ice::FAIL_SILENT)))
		return true;
	if (!PrivEnterInitialIdleMenu())
		return false;
	PrivShowOnlineLogin();
	return true;
}

void PL_App::PrivShowOnlineLogin()
{
	if (!QC_CommandLine::IsPresent("playonline") || !myGlobalGui)
		return;
	myGlobalGui->SwitchGui("Menu_Multiplayer", "New_TvN_Login_WIP");
	if (IsHeadless_PC() && myOnlineSession)
		myOnlineSession->LoginWithoutWindow();
}

void PL_App::PrivLogWelcome() const
{
	std::string build = TVN_VERSION;
	while (!build.empty() && std::isspace(u8(build.back())))
		build.pop_back();
	QC_LOG("Welcome to Torvane (build %d.%04d), %s", 34, 1, build.c_str());
	std::string options;
	const u32 count = QC_CommandLine::GetSwitchCount();
	for (u32 i = 0; i < count; ++i)
	{
		char name[256];
		char value[256];
		bool hasValueFlag = false;
		if (!QC_CommandLine::GetSwitch(i, name, sizeof(name), value, sizeof(value), hasValueFlag))
			continue;
		if (!options.empty())
			options += ' ';
		options += '-';
		options += name;
		if (hasValueFlag)
		{
			options += ' ';
			// The game's password stays out of the log.
			options += QC_EqualsNoCase(name, "serverpassword") ? "*****" : value;
		}
	}
	QC_LOG("Command line: %s", options.c_str());
	QC_LOG("Loading...");
}

void PL_App::AppMinimized(bool aMinimizedFlag)
{
	if (myAppState)
		myAppState->AppMinimized(aMinimizedFlag);
	// The performance statistics for the online service come with the 3D
	// world's render layer.
}

bool PL_App::UpdateSelfTest_PC()
{
	if (!mySelfTestReadFlag)
	{
		mySelfTestReadFlag = true;
		mySelfTestSeconds = 0;
		(void)QC_CommandLine::GetIntValue("selftest", mySelfTestSeconds);
		if (mySelfTestSeconds > 0)
			mySelfTestStartTime = PrivClock().ReadMilliseconds();
	}
	if (mySelfTestSeconds <= 0)
		return false;
	const u32 elapsedSeconds = (PrivClock().ReadMilliseconds() - mySelfTestStartTime) / 1000;
	if (elapsedSeconds <= u32(mySelfTestSeconds))
		return false;
	PostQuitMessage_PC(0);
	return true;
}

QC_ClockSource& PL_App::PrivClock()
{
	return ourClock ? *ourClock : QC_ClockSource::GetSystemClock();
}

bool PL_App::Update()
{
	PrivRecordStep("self test");
	(void)UpdateSelfTest_PC();
	PrivRecordStep("input");
	if (QI_Input* input = QI_Input::GetInstance())
		input->Update();
	else if (QI_Time* time = QI_Time::GetInstance())
		time->Update();
	myProfiles->GetControllerOptions().Update();
	if (myOnlineSession && !myOfflineMatchFlag)
	{
		PrivRecordStep("online session");
		switch (myOnlineSession->Update())
		{
		case PLVORN_Client::UPDATE_QUIT:
			return false;
		case PLVORN_Client::UPDATE_START_MATCH:
			myNavigator.myCampaignStep = nullptr;
			myNavigator.myOldSaveFlag = false;
			myNavigator.SetEvent(EVENT_SET_PLAY_STATE);
			if (!HandleEvent())
				return false;
			break;
		case PLVORN_Client::UPDATE_DISCONNECTED:
			myOnlineSession->DisplayConnectionErrorMessageIfNeeded();
			if (!SetIdleState(Ice::GetMember(myRoot, "myGUISong", Ice::FAIL_SILENT),
					Ice::GetMemberValue(myRoot, "myIdleBackdrop", Ice::FAIL_SILENT), "Menu_Multiplayer",
					"New_TvN_Login_WIP", true))
				return false;
			break;
		default:
			break;
		}
		// Without a window no loading screen tells the session of the
		// loading map: the frame clock does; the match's start ends it.
		if (myOnlineSession->IsLoggedIn())
		{
			const bool loadingFlag = myFrameClock.IsMatchLoading();
			if (loadingFlag && !myWindow)
				myOnlineSession->SetIsLoadingMap();
			else if (!loadingFlag && myOnlineSession->IsLoadingMap())
				myOnlineSession->SetMapLoadFinished();
		}
		// The frame statistics the system report started.
		if (PL3D_ClientMetrics::ourStartedFlag)
		{
			PL3D_MetricsFrame frame;
			frame.myFrameTime = f32(QI_Time::ourRealElapsedTime.load());
			frame.myLoadingEventFlag = myFrameClock.IsMatchLoading();
			frame.myPlayingFlag = myFrameClock.IsMatchRunning();
			PL3D_ClientMetrics::Update(frame);
		}
	}
	PrivRecordStep("statistics");
	QVH_StatsTracking* tracking = QVH_StatsTracking::GetInstance();
	if (!myStatsStartReportedFlag)
	{
		myStatsStartReportedFlag = true;
		tracking->ReportStart();
		PL_StatsTrackingEvents::Install();
	}
	tracking->Update();
	if (!myInitialisedFlag)
	{
		QC_ERROR("failed to initialize application, click to exit");
		return false;
	}
	if (!InitializedUpdate())
		return false;
	++myFrameCount;
	if (myFrameClock.IsMatchLoading())
		++myLoadingFrameCount;
	if (myFrameCount == 1)
	{
		QC_LOG("First frame drawn");
		std::printf("First frame drawn\n");
		std::fflush(stdout);
	}
	return myFrameLimit == 0 || myFrameCount - myLoadingFrameCount < u32(myFrameLimit);
}

void PL_App::PrivUpdateConsoleKey()
{
	QR_Console* console = QR_Console::ourConsole;
	PLCO_ControllerOptions& controls = myProfiles->GetControllerOptions();
	if (!myConsoleFlag || !console || !controls.IsPressed(PLCO_GameActions::TOGGLE_CONSOLE))
		return;
	PrivRecordStep("console");
	console->SetToggleKey(controls.GetConsoleToggleKey());
	const s32 mode = (s32(console->GetDisplayMode()) + 1) % 3;
	console->SetDisplayMode(QR_ConsoleMode(mode));
	if (mode != QR_CONSOLE_HIDDEN && console->GetInputLine()[0])
		console->ClearInputLine();
}

bool PL_App::PrivTakeScreenshotIfAsked()
{
	if (!myProfiles->GetControllerOptions().IsPressed(PLCO_GameActions::GRAB_SCREENSHOT))
		return true;
	PrivRecordStep("screenshot");
	const char* folder = PLCO_Directory::GetScreenShotsDirectory();
	if (!folder)
	{
		QC_ERROR("Unable to find/create directory for screenshots");
		return false;
	}
	// The folder's path ends in its separator: every folder of it is made.
	(void)QF_File::CreatePath(folder);
	const bool qualityFlag = myProfiles->GetGameOptions().myQualityScreenShotsFlag;
	const char* format = !qualityFlag ? "jpg" : QR_Render::ourRendererType == QR_RENDERER_D3D10 ? "bmp" : "tga";
	s32& counter = qualityFlag ? myQualityScreenshotCounter : myJpgScreenshotCounter;
	// The next free number after the last one used. When every number up to
	// the last is taken, no screenshot is written rather than one written
	// over an earlier file.
	char path[1024];
	s32 number = counter;
	do
	{
		++number;
		std::snprintf(path, sizeof(path), "%sscreen%04d.%s", folder, number, format);
	} while (number <= MAX_SCREENSHOT_NUMBER && QC_FileExists(path));
	if (number > MAX_SCREENSHOT_NUMBER)
	{
		QC_ERROR("No free screenshot number left in %s (screen%04d is the last)", folder, MAX_SCREENSHOT_NUMBER);
		counter = MAX_SCREENSHOT_NUMBER;
		return true;
	}
	counter = number;
	bool savedFlag = false;
	if (qualityFlag)
		savedFlag = QR_Render::ourRenderer && QR_Render::ourRenderer->SaveScreenshot(path, false, true);
	else
		savedFlag = myRender && myRender->TakeScreenshot(path, true, true);
	if (!savedFlag)
		QC_ERROR("The screenshot %s could not be written", path);
	return true;
}

bool PL_App::PrivUpdateGui(bool aConsoleClosedFlag)
{
	if (!aConsoleClosedFlag)
		return true;
	PrivRecordStep("gui");
	bool mouseFlag = true;
	// The producer draws with the mouse before the GUI sees it.
	if (TVNP_ProducerGuiHandler* producer = TVNP_ProducerGuiHandler::GetInstance())
	{
		PrivRecordStep("producer");
		producer->UpdateDrawing(myCursor.get());
		mouseFlag = producer->WantsMouse();
	}
	s32 result = myGuiManager->Update(myCursor.get(), mouseFlag);
	if (result == QG_Manager::UPDATE_ERROR)
		result = myGuiManager->Update(myCursor.get(), mouseFlag);
	if (result == QG_Manager::UPDATE_ERROR)
	{
		QC_ERROR("gui error");
		return false;
	}
	return true;
}

bool PL_App::InitializedUpdate()
{
	// 1. The frame delays.
	const s32 stabilityFactor = myProfiles->GetGameOptions().myStabilityFactor;
	if (stabilityFactor != 0)
	{
		PrivRecordStep("frame delay");
		QT_Sleep(stabilityFactor < 0 ? 0 : stabilityFactor);
	}
	QT_Sleep(s32(mySecondFrameDelay));
	// 2. The loading flag.
	const bool loadingFlag = IsLoading();
	ourLoadingFlag.store(loadingFlag, std::memory_order_relaxed);
	if (loadingFlag)
	{
		PrivRecordStep("loading delay");
		QT_Sleep(30);
	}
	// 3. The device lock, left on every way out.
	PrivRecordStep("enter device lock");
	QR_Render::EnterDeviceLock();
	// 4. The frame rate.
	PrivRecordStep("frame rate");
	if (QI_Time::GetInstance())
	{
		const f32 frameTime = f32(QI_Time::ourRealElapsedTime.load(std::memory_order_relaxed));
		if (frameTime > 0.0f)
			myFps = 1.0f / frameTime;
	}
	// 5. The console's key.
	PrivUpdateConsoleKey();
	// 6. Typed characters and the screenshot key while the console is not
	// fully open.
	const QR_Console* console = QR_Console::ourConsole;
	const bool consoleClosedFlag = !console || s32(console->GetDisplayMode()) < QR_CONSOLE_HALF;
	if (consoleClosedFlag)
	{
		PrivRecordStep("typed keys");
		if (const QI_Input* input = QI_Input::GetInstance())
		{
			for (const char16_t* typed = input->GetTypedText(); *typed; ++typed)
				myGuiManager->AddKey(QG_Manager::TranslateKey(s32(*typed)));
		}
		if (!PrivTakeScreenshotIfAsked())
		{
			QR_Render::LeaveDeviceLock();
			return false;
		}
	}
	// 7. The cursor and its pointer device.
	if (myCursor)
	{
		PrivRecordStep("cursor");
		myCursor->Update();
		if (!myCursor->IsButtonDown(0))
			myCursor->myDragWidget = nullptr;
	}
	// 8. Downloads.
	if (myNetRequester)
	{
		PrivRecordStep("downloads");
		(void)QN_NetRequester::Update(myNetRequester);
	}
	// 9. The app state's update and the event it returns.
	if (myAppState && myNavigator.GetEvent() != EVENT_EXIT_APP)
	{
		PrivRecordStep("app state");
		myNavigator.SetEvent(PrivUpdateAppStateByClock(consoleClosedFlag));
	}
	// 10. The pending event.
	PrivRecordStep("event");
	if (!HandleEvent())
	{
		QR_Render::LeaveDeviceLock();
		return false;
	}
	// 11. The GUI.
	if (!PrivUpdateGui(consoleClosedFlag))
	{
		QR_Render::LeaveDeviceLock();
		return false;
	}
	// 12. The pending event again.
	PrivRecordStep("event");
	if (!HandleEvent())
	{
		QR_Render::LeaveDeviceLock();
		return false;
	}
	// 13. Sound.
	PrivRecordStep("sound engine");
	if (QS2_Engine* engine = QS2_Engine::ourEngine)
		engine->Update();
	// 14. Music.
	PrivRecordStep("sound track");
	mySoundTrack->Update();
	// 15. The map's changed areas.
	if (!IsLoading())
	{
		PrivRecordStep("map");
		if (PLCO_Map* map = PLCO_Map::GetInstance())
			map->UpdateDeformations();
	}
	// 16. The drawing.
	RenderFrame();
	PrivRecordStep("leave device lock");
	QR_Render::LeaveDeviceLock();
	return true;
}

void PL_App::RenderFrame()
{
	if (!myRendererFlag || !myRender)
		return;
	QR_Render::EnterDeviceLock();
	const s32 event = myNavigator.GetEvent();
	const bool loadingFlag = IsLoading();
	// The credits draw while shown, and only over their own GUI (a text that
	// could not be read leaves it closed).
	PL_CreditsScreenHandler* credits = myCreditsFlag && myGlobalGui ? myGlobalGui->Find<PL_CreditsScreenHandler>("Credits") : nullptr;
	if (credits && myGuiManager && myGuiManager->FindActiveGui(credits->GetGuiId()))
	{
		PrivRecordStep("credits");
		myGuiManager->Draw();
		credits->DrawCredits();
	}
	else if (!(event == EVENT_OK && myLoadedFlag && !loadingFlag))
	{
		// Not a plain game frame: the GUIs and the cursor as flagged.
		if (myPresentationFlags[0])
		{
			PrivRecordStep("draw guis");
			myGuiManager->Draw();
		}
		if (myPresentationFlags[1] && myCursor)
		{
			PrivRecordStep("draw cursor");
			myCursor->Draw();
		}
	}
	// The application thread runs its pass while this thread draws.
	PrivRecordStep("start application thread");
	PL_AppThread2::BeginPass();
	PrivRecordStep("overlay");
	if (myGlobalGui && myGlobalGui->GetLaptopOverlay())
		myGlobalGui->GetLaptopOverlay()->Draw();
	// The hardware pointer follows the program's own pointer. A cursor that
	// follows the system pointer reads it from the window system, whose
	// motion arrives between frames: moving the pointer to the frame's
	// reading would pull it back against the user's (or an X driver's) motion.
	if (myCursor && !myCursor->IsSystemPointer() && QG_GuiDrawer::GetInstance())
		QG_GuiDrawer::GetInstance()->SetCursorPosition(myCursor->GetX(), myCursor->GetY());
	PrivRecordStep("draw");
	if (myAppState)
		myAppState->Render();
	if (myMoviePlayer)
		myMoviePlayer->Update();
	myRender->Render(event == EVENT_OK, loadingFlag);
	// A frame asked for as a picture, read back once drawn.
	(void)PL_FrameShot::WritePending();
	PrivRecordStep("wait for application thread");
	PL_AppThread2::EndPass();
	QR_Render::LeaveDeviceLock();
	// The step's results are the view's from here on: its next physics
	// update (PLP_Physics::Update, in the play mode's update) moves the
	// parts of the bodies the step moved.
}

void PL_App::PrivRecordStep(const char* aStep)
{
	if (ourFrameRecord)
		ourFrameRecord->push_back(aStep);
}
