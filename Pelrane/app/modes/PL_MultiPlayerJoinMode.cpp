#include "PL_MultiPlayerJoinMode.h"

#include "Ice.h"
#include "PL_AppStateNavigator.h"
#include "PL_LoadingScreenHandler.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_OptionList.h"
#include "PLCO_UnitType.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_Directory.h"
#include "PLCO_UnitTypeSet.h"
#include "PLP_Formation.h"
#include "PLP_OrderSubGroup.h"
#include "PLP_Player.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_Unit.h"
#include "PLP_TextFormat.h"
#include "PLP_UnitContainer.h"
#include "PLR_Game.h"
#include "PLVORN_Client.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QI_Time.h"
#include "QF_File.h"
#include "QR_Console.h"
#include "QR_Render.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "TVNP_VoteHandler.h"
#include "TVNG_MatchBuilder.h"
#include "TVNG_QPycAIControl.h"
#include "TVNO_GameSetup.h"
#include "TVNO_PropTypeSet.h"
#include "TVNO_StateManager.h"
#include "TVNO_SupportManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

std::atomic<s32> PL_MultiPlayerJoinMode::ourLoadingGuard{0};

namespace
{
	// Error codes of the application's error list.
	constexpr s32 locMissingMapCode = 15;
	constexpr s32 locPlayerCode = 16;
	constexpr s32 locModCode = 17;
	constexpr s32 locConnectionLostCode = 3;
	// The view ends the match after this long without a word from the host.
	constexpr f32 locConnectionTimeout = 30.0f;

	// A support weapon a host message names: none (0) or one of the
	// catalogue's (by its name hash).
	bool locIsKnownSupportThing(s32 aTypeId)
	{
		const TVNO_SupportManager* supports = TVNO_SupportManager::GetInstance();
		return aTypeId == 0 || (supports && supports->FindSupportThingById(u32(aTypeId)));
	}
}

PL_MultiPlayerJoinMode* PL_MultiPlayerJoinMode::Create(const Setup& aSetup)
{
	auto* mode = new PL_MultiPlayerJoinMode(aSetup);
	if (!mode->Init())
	{
		delete mode;
		return nullptr;
	}
	return mode;
}

PL_MultiPlayerJoinMode::PL_MultiPlayerJoinMode(const Setup& aSetup)
	: PL_IPlayMode(aSetup.myNavigator, aSetup.myGuiManager), mySetup(aSetup),
	  myServerFactory(&myParameters, aSetup.myPlayerName.c_str(), aSetup.myErrorTexts, aSetup.myErrors)
{
	myServerFactory.SetClient(this, this);
	myMatchSettings = std::make_unique<TVNO_GameSetup>();
	if (aSetup.myGameSetup)
		(void)myMatchSettings->AssignSettings(*aSetup.myGameSetup);
	ourLobbyFlag = 1;
	PublishVoiceChat();
}

PL_MultiPlayerJoinMode::~PL_MultiPlayerJoinMode()
{
	WaitForLoadingTask();
	if (QVH_ServerBannerDownloader* downloader = QVH_ServerBannerDownloader::GetInstance())
		downloader->Forget(this);
	myPendingBannerFile.clear();
	myServerFactory.SetLocalPlayer(nullptr, nullptr);
	PrivDestroyMatch();
	myServerFactory.Disconnect();
	std::memset(myHostAddress, 0, sizeof(myHostAddress));
	std::memset(myParameters.myPassword, 0, sizeof(myParameters.myPassword));
	if (myMessageLog)
		std::fclose(myMessageLog);
	ourLobbyFlag = 0;
}

bool PL_MultiPlayerJoinMode::Init()
{
	TVNO_GameSetup* setup = mySetup.myGameSetup;
	if (!setup)
		return false;
	std::memcpy(myParameters.myServerAddress, setup->myJoinAddress, sizeof(setup->myJoinAddress));
	myParameters.myServerAddress[sizeof(setup->myJoinAddress) - 1] = 0;
	myParameters.myPort = setup->myJoinPort;
	myParameters.myPeerId = setup->myPeerId;
	// An online join's profile and its slots: a reserved slot is asked for
	// as a group member (no slots, the cookie as the gang id). The values
	// are taken once, so that a later join by address sends none of them.
	const TVNO_GameSetup::OnlineJoin& online = setup->myOnlineJoin;
	myParameters.myProfileId = online.myProfileId;
	myParameters.myRank = online.myRank;
	myParameters.myClanId = online.myClanId;
	myParameters.myClanRank = online.myClanRank;
	myParameters.mySlotCount = online.mySlotCookie != 0 ? 0 : (online.mySlotCount > 0 ? online.mySlotCount : 1);
	myParameters.myGangId = online.mySlotCookie;
	if (online.myProfileId != 0)
		QC_LOG("PL_MultiPlayerJoinMode: online join of profile %u, %u slots, cookie %u, peer %u",
			unsigned(online.myProfileId), unsigned(myParameters.mySlotCount), unsigned(online.mySlotCookie),
			unsigned(setup->myPeerId));
	setup->myOnlineJoin = TVNO_GameSetup::OnlineJoin();
	setup->myPeerId = 0;
	std::memcpy(myParameters.myPassword, setup->myJoinPassword, sizeof(setup->myJoinPassword));
	myParameters.myPassword[TVNR_Handshake::ourPasswordChars - 1] = 0;
	if (mySetup.myMessageLogFile && !(myMessageLog = std::fopen(mySetup.myMessageLogFile, "w")))
		QC_ERROR("PL_MultiPlayerJoinMode: cannot write the host's messages to '%s'", mySetup.myMessageLogFile);
	if (myMessageLog)
		std::setvbuf(myMessageLog, nullptr, _IOLBF, 0);
	myServerFactory.SetMessageLog(myMessageLog);
	if (!myServerFactory.Connect(&myParameters))
	{
		QC_ERROR("myServerFactory.Connect(%s, %d) failed", setup->myJoinAddress, s32(setup->myJoinPort));
		return false;
	}
	std::memcpy(myHostAddress, setup->myJoinAddress, sizeof(myHostAddress));
	myHostAddress[sizeof(myHostAddress) - 1] = 0;
	return true;
}

void PL_MultiPlayerJoinMode::PrivAddError(s32 aCode, const char* aKey)
{
	const char16_t* text = mySetup.myErrorTexts ? Ice::GetMemberValueLocString(mySetup.myErrorTexts, aKey, 0) : nullptr;
	(void)PLCO_OptionList::AddItem(text ? text : u"", mySetup.myErrors, aCode);
}

bool PL_MultiPlayerJoinMode::IsMapInMapFolder(const char* aMapName)
{
	if (!aMapName || !PLR_Server::IsConfinedFileName(aMapName))
		return false;
	const std::string_view name(aMapName);
	for (std::string_view folder : {std::string_view("maps/"), std::string_view("custom_maps/")})
		if (name.size() > folder.size() && name.substr(0, folder.size()) == folder)
			return true;
	return false;
}

// --- The host's game start ---

bool PL_MultiPlayerJoinMode::ReceiveGame(PLR_Game* aGame, u8 aClientId, const char* aMapName, const char16_t* aMissionName, TVNO_GameSetup& aSetup)
{
	QC_LOG("Received game interface, creating player using id %d...", s32(aClientId));
	// The slot is one of the table's sixteen or the observer's.
	if (aClientId > 15 && aClientId != 255)
	{
		QC_ERROR("PL_MultiPlayerJoinMode::ReceiveGame(): player id %d refused", s32(aClientId));
		return false;
	}
	if (!IsMapInMapFolder(aMapName))
	{
		QC_ERROR("PL_MultiPlayerJoinMode::ReceiveGame(): the map '%.64s' is not in the map folder", aMapName ? aMapName : "");
		return false;
	}
	// No mod list in this build: a match that runs with a mod cannot be
	// joined.
	if (aSetup.myModId != 0)
	{
		QC_ERROR("PL_MultiPlayerJoinMode::ReceiveGame(): the host's mod %d cannot be activated", aSetup.myModId);
		PrivAddError(locModCode, "myErrors.myModNotFound");
		return false;
	}
	// The host approved the join with the key of the slots it keeps for
	// the player's group (0: none); the session hands it to the group.
	if (mySetup.myOnlineSession)
		mySetup.myOnlineSession->SetGroupSlotsKey(myParameters.myGangId);
	TVNO_GameSetup& settings = *myMatchSettings;
	(void)settings.AssignSettings(aSetup);
	settings.myMapFlag = aSetup.myMapFlag;
	settings.myFPMModeFlag = aSetup.myFPMModeFlag;
	std::memcpy(settings.myLongText, aSetup.myLongText, sizeof(settings.myLongText));
	settings.myLongText[sizeof(settings.myLongText) - 1] = 0;
	ourLobbyFlag = 0;
	// The host's new game start ends its map cycle: the connection is
	// watched again.
	PLP_Player::ourMapCycleFlag = false;
	myMatchOverFlag = false;
	// A new map of the host's cycle: the view goes and the match loads again.
	if (myPlayer)
	{
		if (myNavigator)
			myNavigator->SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
		WaitForLoadingTask();
		myServerFactory.SetLocalPlayer(nullptr, nullptr);
		PrivDestroyMatch();
	}
	// The host's banner, downloaded into the content download folder's
	// "banners/" (only from an http or https address).
	if (aMapName[0])
	{
		myPendingBannerFile.clear();
		if (PLR_Server::IsWebAddress(settings.myLongText) && std::strlen(settings.myLongText) > 0)
		{
			if (QVH_ServerBannerDownloader* downloader = QVH_ServerBannerDownloader::GetInstance())
			{
				const char* downloads = PLCO_Directory::GetContentDownloadDirectory();
				downloader->SetFolder((std::string(downloads ? downloads : "") + "banners/").c_str());
				downloader->Start(settings.myLongText, this);
			}
		}
	}
	// The host sends the new match's message of the day after this.
	myPendingMessageOfTheDay.clear();
	myMessageOfTheDayPendingFlag = false;
	myGame = aGame;
	mySlot = aClientId;
	myMapFile = aMapName;
	myMissionName = aMissionName ? aMissionName : u"";
	myMatchModeFlag = aSetup.myMatchModeFlag;
	myAttachedFlag = false;
	return StartLoadingTask(&PL_MultiPlayerJoinMode::PrivPlayerLoadingThread, this);
}

bool PL_MultiPlayerJoinMode::ReceiveMotd(const char16_t* aText)
{
	myMessageOfTheDay = aText ? aText : u"";
	// The view's choice screens show it; before they exist it waits for the
	// view's first update.
	QC_Str<char> text;
	QC_WideToUtf8(text, myMessageOfTheDay.c_str());
	myPendingMessageOfTheDay = text.GetText() ? text.GetText() : "";
	myMessageOfTheDayPendingFlag = !(myAttachedFlag && myPlayer && myPlayer->SetMessageOfTheDay(myPendingMessageOfTheDay.c_str()));
	if (!myMessageOfTheDayPendingFlag)
		myPendingMessageOfTheDay.clear();
	return true;
}

// --- Loading ---

void PL_MultiPlayerJoinMode::PrivPlayerLoadingThread(QT_PooledThread* /*aThread*/, void* anArgument)
{
	auto* mode = static_cast<PL_MultiPlayerJoinMode*>(anArgument);
	mode->RunLoadingTask(ourLoadingGuard, [](PL_IPlayMode& aMode) {
		PL_MultiPlayerJoinMode& self = static_cast<PL_MultiPlayerJoinMode&>(aMode);
		const PLCO_ScopedInstanceSet instances(self.myInstances);
		return self.PrivLoad();
	});
}

bool PL_MultiPlayerJoinMode::PrivLoad()
{
	ReportLoadingProgress(5);
	myBuilder = std::make_unique<TVNG_MatchBuilder>();
	(void)myBuilder->GetSettings().AssignSettings(*myMatchSettings);
	if (!myBuilder->LoadMission(myMapFile.c_str()))
	{
		// A map this client has not installed is named by its display name.
		if (QC_FileExists(myMapFile.c_str()))
			PrivAddError(locMissingMapCode, "myErrors.myErrorWhileLoading");
		else
		{
			const std::u16string format = PLP_LocText(mySetup.myErrorTexts, "myErrors.myMissingMapError");
			(void)PLCO_OptionList::AddItem(PLP_FormatText(format, {PLP_TextArg(myMissionName)}).c_str(), mySetup.myErrors, locMissingMapCode);
		}
		QC_ERROR("InitMission() failed for map %s", myMapFile.c_str());
		return false;
	}
	PLCO_MissionInfo& mission = myBuilder->GetMission();
	PublishLoadingBriefing(mission, true);
	PLCO_MissionInfo::SetCurrent(&mission);
	if (!PL_DemoReplayMode::CreateUnitTypes(mission, myUnitTypes))
	{
		QC_ERROR("failed to create unit type database");
		return false;
	}
	// The map's buildings and props, from the tables the host's game makes
	// them from: the host's messages name them by these.
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* dataRoot = directory ? directory->GetDataRoot() : nullptr;
	myBuildingTypes = TVNO_BuildingTypeSet::Create(&mission, dataRoot);
	myPropTypes = TVNO_PropTypeSet::Create(&mission, dataRoot);
	if (!myBuildingTypes || !myPropTypes)
		QC_LOG("PL_MultiPlayerJoinMode: the map's building or prop types did not load: the host's buildings and props are not checked");
	ReportLoadingProgress(30);
	// The units' object states, as the host's game has them, flagged as a
	// client's; made here and handed to the main thread.
	TVNO_StateManager* const threadStates = TVNO_StateManager::ExchangeCurrent(nullptr);
	if (!TVNO_StateManager::Create(mission.GetUnitStatesFile()))
	{
		(void)TVNO_StateManager::ExchangeCurrent(threadStates);
		QC_ERROR("InitMission() failed for map %s", myMapFile.c_str());
		return false;
	}
	// The client ends timed states (taking cover) itself: the host sends
	// no state change back.
	TVNO_StateManager::GetInstance()->SetClientTimersFlag(true);
	myStates = TVNO_StateManager::ExchangeCurrent(threadStates);
	// The client's part of the mission's scripts.
	const char* clientScript = mission.GetPythonClientScript();
	QC_LOG("PL_MultiPlayerJoinMode: client script '%s'", clientScript ? clientScript : "");
	PLCO_Map* const threadMap = PLCO_Map::ExchangeCurrent(nullptr);
	const bool mapFlag = PLCO_Map::Create(mission);
	ReportLoadingProgress(60);
	PLP_Player::Setup setup;
	setup.myPlayerTable = &mission.GetPlayerTable();
	setup.myPlayingTeams = &myBuilder->GetTeams();
	setup.mySlot = mySlot;
	// The FPM role when the host's game information says FPM, else none.
	setup.myPlayerRole = myMatchSettings->myFPMModeFlag ? PLCO_UnitType::GetFPMRoleHash() : 0u;
	setup.myGame = myGame;
	setup.myNetworkPlayFlag = true;
	setup.myMultiplayerFlag = true;
	setup.myMatchModeFlag = myMatchModeFlag;
	setup.myMission = &mission;
	setup.myUnitTypes = myUnitTypes.myTypes;
	setup.myMapFile = myMapFile;
	setup.myMusicTrack = mySetup.myMusicTrack;
	setup.myControllerOptions = mySetup.myControllerOptions;
	// The developer view and keys: the "dev" switch.
	setup.myDeveloperFlag = QC_CommandLine::IsPresent("dev");
	setup.myGameOptions = mySetup.myGameOptions;
	setup.myGuiManager = myGuiManager;
	setup.myGuiFlags = mySetup.myGuiFlags;
	if (mySetup.myPlayerData && QR_Render::ourRenderer)
		myPlayer.reset(PLP_Player::Create(setup, mySetup.myPlayerData, nullptr, false, true));
	else
	{
		myPlayer = std::make_unique<PLP_Player>(setup);
		myPlayer->InitCoreConsole();
	}
	myMap = mapFlag ? PLCO_Map::ExchangeCurrent(threadMap) : nullptr;
	if (!mapFlag)
		(void)PLCO_Map::ExchangeCurrent(threadMap);
	if (!myPlayer)
	{
		PrivAddError(locPlayerCode, "myErrors.myErrorWhileLoading");
		QC_ERROR("InitPlayer() failed for (own) player %u", u32(mySlot));
		return false;
	}
	QC_LOG("(Own) player created: %u...", u32(mySlot));
	ReportLoadingProgress(100);
	return true;
}

void PL_MultiPlayerJoinMode::PrivDestroyMatch()
{
	// The client script host goes before the view it reaches.
	myClientScript.Stop();
	if (myPlayer)
		myPlayer->GetUnitTable().DeleteAllUnits();
	myPlayer.reset();
	if (myMap)
	{
		PLCO_Map* current = PLCO_Map::ExchangeCurrent(myMap);
		PLCO_Map::Release();
		(void)PLCO_Map::ExchangeCurrent(myInstalledFlag ? myPreviousMap : current);
		myMap = nullptr;
	}
	if (myStates)
	{
		TVNO_StateManager* current = TVNO_StateManager::ExchangeCurrent(myStates);
		TVNO_StateManager::Destroy();
		(void)TVNO_StateManager::ExchangeCurrent(myInstalledFlag ? myPreviousStates : current);
		myStates = nullptr;
	}
	myInstalledFlag = false;
	PL_DemoReplayMode::DestroyUnitTypes(myUnitTypes);
	myServerFactory.SetMapTypes(nullptr, nullptr);
	TVNO_BuildingTypeSet::Delete(myBuildingTypes);
	TVNO_PropTypeSet::Delete(myPropTypes);
	myBuildingTypes = nullptr;
	myPropTypes = nullptr;
	if (myBuilder && PLCO_MissionInfo::GetCurrent() == &myBuilder->GetMission())
		PLCO_MissionInfo::SetCurrent(nullptr);
	myBuilder.reset();
}

// --- The frame ---

s32 PL_MultiPlayerJoinMode::Update(bool aConsoleClosedFlag)
{
	const s32 loading = CheckLoading();
	// The mission's client script starts on this thread once the view has
	// loaded; a script that does not start ends the match.
	if (loading == EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL && myBuilder)
	{
		if (!TVNG_QPycAIControl::Register() || !myClientScript.StartWithInterpreter(myBuilder->GetMission()))
			return EVENT_GAME_EXIT;
		myClientScript.OnLoadingDone();
	}
	// The loading ends for the view (the loading screen finishes it while it runs): it draws from now on,
	// with its in-game screens.
	if (loading == EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL && myPlayer)
		(void)PL_LoadingScreenHandler::FinishView(*myPlayer);
	if (loading != EVENT_OK)
		return loading;
	// The loaded match's world goes to the main thread, and the view to the
	// connection; the host hears the client has loaded.
	if (myPlayer && !myAttachedFlag)
	{
		if (!myInstalledFlag)
		{
			myPreviousStates = TVNO_StateManager::ExchangeCurrent(myStates);
			myPreviousMap = myMap ? PLCO_Map::ExchangeCurrent(myMap) : nullptr;
			myInstalledFlag = true;
		}
		myServerFactory.SetLocalPlayer(myPlayer.get(), myUnitTypes.myTypes);
		myServerFactory.SetMapTypes(myBuildingTypes, myPropTypes, TVNO_SupportManager::GetInstance() ? &locIsKnownSupportThing : nullptr);
		myAttachedFlag = true;
		if (myGame)
			(void)myGame->PlayerHaveFinishedLoading(myPlayer.get());
		PrivReadOrders();
	}
	if (!myServerFactory.Receive())
	{
		myServerFactory.Disconnect();
		if (mySetup.myOnlineSession && myServerFactory.GetDenial() == CONN_DENIED_SERVER_FULL)
			mySetup.myOnlineSession->ServerFull();
		if (mySetup.myOnlineSession)
			mySetup.myOnlineSession->OnGameConnectionLost();
		QC_ERROR("myServerFactory.Receive() failed");
		return EVENT_GAME_EXIT;
	}
	PrivStartVoice();
	UpdateVoiceChat(mySetup.myGameOptions);
	if (myMatchOverFlag && myPlayer && myAttachedFlag)
	{
		PrivLeaveMatch();
		return EVENT_EXIT_APP;
	}
	if (myNavigator)
	{
		const s32 pending = myNavigator->GetEvent();
		if (pending == EVENT_PLAY_STATE_LOADING_INTERNAL || pending == EVENT_REPLAY_STATE_LOADING_INTERNAL)
			return pending;
	}
	if (myPlayer && myAttachedFlag)
	{
		if (!myPendingBannerFile.empty())
		{
			(void)myPlayer->SetServerBanner(myPendingBannerFile.c_str());
			myPendingBannerFile.clear();
		}
		if (myMessageOfTheDayPendingFlag)
		{
			(void)myPlayer->SetMessageOfTheDay(myPendingMessageOfTheDay.c_str());
			myPendingMessageOfTheDay.clear();
			myMessageOfTheDayPendingFlag = false;
		}
		// A view still loading waits behind the loading screen for the
		// user's continue.
		switch (myPlayer->IsLoading() ? s32(PLP_Player::PLAYER_OK) : myPlayer->Update(aConsoleClosedFlag))
		{
		case PLP_Player::PLAYER_ERROR:
			// The view's connection watch gave up on a silent host: the
			// front end shows why.
			if (myLatestHostMessageTime > 0.0f && QI_Time::ourCurrentTime - myLatestHostMessageTime > locConnectionTimeout)
				PrivAddError(locConnectionLostCode, "myErrors.myServerConnectionLost");
			QC_ERROR("myPlayer->Update() returned PLAYER_ERROR");
			return EVENT_GAME_EXIT;
		case PLP_Player::PLAYER_EXIT:
			QC_LOG("myPlayer->Update() returned PLAYER_EXIT");
			return EVENT_GAME_EXIT;
		case PLP_Player::PLAYER_EXIT_APP:
			QC_LOG("myPlayer->Update() returned PLAYER_EXIT_APP");
			return EVENT_EXIT_APP;
		default:
			break;
		}
		myServerFactory.UpdateUnitFrames();
		PrivGiveOrders();
	}
	if (!myServerFactory.Send())
	{
		QC_ERROR("myServerFactory.Send() failed");
		return EVENT_GAME_EXIT;
	}
	return EVENT_OK;
}

void PL_MultiPlayerJoinMode::Render()
{
	// While loading the loading screen's GUI is all there is to draw.
	if (IsLoading())
		return;
	if (myPlayer && myAttachedFlag)
		myPlayer->Render();
}

void PL_MultiPlayerJoinMode::PrivStartVoice()
{
	const TVNR_Handshake::Approval& approval = myServerFactory.GetApproval();
	if (myVoiceStartedFlag || approval.mySerial == 0)
		return;
	myVoiceStartedFlag = true;
	if (approval.myVoicePort == 0 || approval.myVoiceKey == 0 || s32(approval.myVoiceKey) == -1)
	{
		QC_LOG("PL_MultiPlayerJoinMode: the host has no voice chat (port %u)", u32(approval.myVoicePort));
		return;
	}
	// A client without voice plays on.
	if (!StartVoiceChat(myHostAddress, s32(approval.myVoiceKey), approval.myVoicePort, mySetup.myGameOptions))
		QC_LOG("PL_MultiPlayerJoinMode: no voice chat with %s:%u", myHostAddress, u32(approval.myVoicePort));
	else
		QC_LOG("PL_MultiPlayerJoinMode: voice chat with %s:%u", myHostAddress, u32(approval.myVoicePort));
}

void PL_MultiPlayerJoinMode::PrivReadOrders()
{
	if (myOrdersReadFlag || !mySetup.myOrdersFile)
		return;
	myOrdersReadFlag = true;
	std::ifstream file(mySetup.myOrdersFile);
	if (!file)
	{
		QC_ERROR("PL_MultiPlayerJoinMode: no orders file '%s'", mySetup.myOrdersFile);
		return;
	}
	for (std::string line; std::getline(file, line);)
		if (line.find_first_not_of(" \t\r") != std::string::npos)
			myOrders.push_back(line);
}

void PL_MultiPlayerJoinMode::PrivGiveOrders()
{
	while (myGame && myPlayer && myNextOrder < myOrders.size() && PrivGiveOrder(myOrders[myNextOrder]))
		++myNextOrder;
}

bool PL_MultiPlayerJoinMode::PrivGiveOrder(const std::string& anOrder)
{
	char word[64] = {};
	s32 read = 0;
	if (std::sscanf(anOrder.c_str(), "%63s%n", word, &read) != 1)
		return true;
	const char* rest = anOrder.c_str() + read;
	if (PrivGiveConsoleOrder(word, rest))
		return myConsoleOrderDoneFlag;
	// The player's own units that move (not its drop point's).
	auto forOwnUnits = [&](auto&& aFunction) {
		myPlayer->GetUnitTable().ForEach([&](PLP_Unit& aUnit) {
			if (aUnit.IsLocalPlayers() && aUnit.GetMover())
				aFunction(aUnit);
		});
	};
	if (std::strcmp(word, "team") == 0)
	{
		s32 team = 0;
		if (std::sscanf(rest, "%d", &team) == 1)
			(void)myGame->PlayerJoinTeam(myPlayer.get(), team, false, true);
	}
	else if (std::strcmp(word, "role") == 0)
	{
		char role[64] = {};
		if (std::sscanf(rest, "%63s", role) == 1)
			(void)myGame->PlayerSetRole(myPlayer.get(), QC_HashString(role), 0);
	}
	else if (std::strcmp(word, "payload") == 0)
	{
		std::vector<u32> types;
		char name[128];
		s32 used = 0;
		while (std::sscanf(rest, "%127s%n", name, &used) == 1 && types.size() < 255)
		{
			rest += used;
			if (const PLCO_UnitType* type = myUnitTypes.myTypes ? myUnitTypes.myTypes->GetUnitTypeByName(name) : nullptr)
				types.push_back(type->GetNameHash());
			else
				QC_LOG("PL_MultiPlayerJoinMode: no unit type '%s'", name);
		}
		(void)myGame->SpawnerSetPayload(myPlayer.get(), u8(types.size()), types.data());
	}
	else if (std::strcmp(word, "drop") == 0)
	{
		f32 x = 0.0f;
		f32 z = 0.0f;
		if (std::sscanf(rest, "%f %f", &x, &z) == 2)
		{
			(void)myGame->SpawnerSetSpawnPosition(myPlayer.get(), x, 0.0f, z);
			(void)myGame->SpawnerStartSpawn(myPlayer.get(), true);
		}
	}
	else if (std::strcmp(word, "wait") == 0)
	{
		char what[16] = {};
		if (std::sscanf(rest, "%15s", what) == 1 && std::strcmp(what, "enemy") == 0)
		{
			// "wait enemy": until the view shows a unit of the other team.
			const PLCO_PlayerInfo* own = myPlayer->GetPlayerTable().GetPlayer(mySlot);
			bool enemyFlag = false;
			myPlayer->GetUnitTable().ForEach([&](PLP_Unit& aUnit) {
				if (own && aUnit.myOwner && aUnit.myOwner->myTeam != 0 && aUnit.myOwner->myTeam != own->myTeam)
					enemyFlag = true;
			});
			return enemyFlag;
		}
		// "wait units": until a unit of the player's own that moves has
		// reached the view.
		bool ownFlag = false;
		forOwnUnits([&](PLP_Unit&) { ownFlag = true; });
		return ownFlag;
	}
	else if (std::strcmp(word, "move") == 0)
	{
		char unit[16] = {};
		f32 x = 0.0f;
		f32 z = 0.0f;
		if (std::sscanf(rest, "%15s %f %f", unit, &x, &z) != 3)
			return true;
		const u32 flags = PLCO_IGame::MakeOrderFlags(false, false, -1);
		if (std::strcmp(unit, "own") == 0)
		{
			forOwnUnits([&](PLP_Unit& aUnit) {
				QC_LOG("PL_MultiPlayerJoinMode: unit %u moves to %.1f, %.1f", u32(aUnit.myId), double(x), double(z));
				(void)myGame->MoveToPosition(myPlayer.get(), aUnit.myId, x, 0.0f, z, 0.0f, 0.0f, false, flags);
			});
		}
		else if (const u32 id = u32(std::strtoul(unit, nullptr, 10)); id < 512)
			(void)myGame->MoveToPosition(myPlayer.get(), u16(id), x, 0.0f, z, 0.0f, 0.0f, false, flags);
	}
	else if (!PrivGiveSquadOrder(word, rest) && !PrivGiveTalkOrder(word, rest))
		QC_LOG("PL_MultiPlayerJoinMode: unknown order '%s'", word);
	return true;
}

// The orders of the order palette to every squad of the player's own (a
// squad whose members are all the player's): "stop"; "fire <behaviour>";
// "follow" (the members follow their squad's leader); "patrol <x> <z>..."
// (every member along the route); "formation <line|block|circle> <x> <z>
// [each]" (the squads' members to the formation's slots in one formation
// command per sub-group, or each squad to its own slots); "attack enemies
// [queued]" (the sub-groups at every unit of the other team the view shows,
// queued after their other orders) or
// "attack <x> <z>" (every armed unit at the point); "queue <x> <z>" (a
// queued move of every unit); "clear" (the units' queued orders);
// "resupply" and "cancelresupply" (each squad); "stopattack" (every armed
// unit stops attacking); "squadmove <x> <z>" (each squad as a whole).
bool PL_MultiPlayerJoinMode::PrivGiveSquadOrder(const char* aWord, const char* aRest)
{
	static const char* const words[] = {"stop", "fire", "follow", "patrol", "formation", "attack", "queue", "clear", "resupply",
		"cancelresupply", "stopattack", "squadmove"};
	if (std::none_of(std::begin(words), std::end(words), [&](const char* aKnown) { return std::strcmp(aWord, aKnown) == 0; }))
		return false;
	const PLP_SquadContainer& squads = myPlayer->GetSquads();
	PLCO_IPlayer* player = myPlayer.get();
	// The squads of the player's own units (the view's record of the
	// player is the one its units name as the local player's).
	const PLCO_PlayerInfo* own = nullptr;
	QC_GrowingArray<PLP_PredefinedSquad*> ownSquads;
	(void)ownSquads.Init(16, 16);
	myPlayer->GetUnitTable().ForEach([&](PLP_Unit& aUnit) {
		PLP_PredefinedSquad* squad = aUnit.IsLocalPlayers() ? aUnit.GetSquad() : nullptr;
		own = aUnit.myLocalPlayerRecord;
		if (squad && !squad->HasForeignMember(own))
			(void)ownSquads.AddUnique(squad);
	});
	auto forOwnMembers = [&](auto&& aFunction) {
		for (s32 i = 0; i < ownSquads.Count(); ++i)
			for (u32 m = 0; m < ownSquads[i]->GetMemberCount(); ++m)
				if (PLP_Unit* unit = ownSquads[i]->GetMemberUnit(m))
					aFunction(*unit);
	};
	// The sub-groups of the squads, each given its order.
	auto forSubGroups = [&](bool aSameTypeFlag, auto&& aFunction) {
		QC_GrowingArray<PLP_PredefinedSquad*> remaining(ownSquads);
		while (std::unique_ptr<PLP_OrderSubGroup> group{PLP_OrderSubGroup::Create(squads, remaining, aSameTypeFlag)})
			aFunction(*group);
	};
	f32 x = 0.0f;
	f32 z = 0.0f;
	const bool pointFlag = std::sscanf(aRest, "%f %f", &x, &z) == 2;
	if (std::strcmp(aWord, "stop") == 0)
	{
		for (s32 i = 0; i < ownSquads.Count(); ++i)
			ownSquads[i]->Stop(*myGame, player, own);
	}
	else if (std::strcmp(aWord, "fire") == 0)
	{
		s32 behaviour = 0;
		if (std::sscanf(aRest, "%d", &behaviour) == 1)
			for (s32 i = 0; i < ownSquads.Count(); ++i)
				(void)ownSquads[i]->SetFireBehaviour(*myGame, player, own, u8(behaviour));
	}
	else if (std::strcmp(aWord, "follow") == 0)
	{
		for (s32 i = 0; i < ownSquads.Count(); ++i)
			if (const PLP_Unit* leader = ownSquads[i]->GetLeader())
				ownSquads[i]->FollowUnit(*myGame, player, *leader);
	}
	else if (std::strcmp(aWord, "patrol") == 0)
	{
		std::vector<f32> route;
		f32 pointX = 0.0f;
		f32 pointZ = 0.0f;
		s32 used = 0;
		for (const char* at = aRest; std::sscanf(at, "%f %f%n", &pointX, &pointZ, &used) == 2 && route.size() < 3 * 16; at += used)
			route.insert(route.end(), {pointX, 0.0f, pointZ});
		if (!route.empty())
			for (s32 i = 0; i < ownSquads.Count(); ++i)
				ownSquads[i]->SetPatrolRoutes(*myGame, player,
					std::vector<std::vector<f32>>(ownSquads[i]->GetMemberCount(), route), false, 0u, 0.0f);
	}
	else if (std::strcmp(aWord, "formation") == 0)
	{
		char shape[16] = {};
		char each[8] = {};
		if (std::sscanf(aRest, "%15s %f %f %7s", shape, &x, &z, each) < 3)
			return true;
		const QC_Vector3f target(x, 0.0f, z);
		QC_GrowingArray<PLP_FormationUnit> units;
		(void)units.Init(32, 32);
		QC_Vector3f centre(0.0f, 0.0f, 0.0f);
		forOwnMembers([&](PLP_Unit& aUnit) {
			PLP_FormationUnit unit;
			unit.mySize = aUnit.myUnitType ? std::max(2.0f * aUnit.myUnitType->GetRadius(), 1.0f) : 1.0f;
			unit.myId = aUnit.myId;
			(void)units.Add(unit);
			centre = centre + aUnit.myPosition;
		});
		if (units.Count() == 0)
			return true;
		centre = centre * (1.0f / f32(units.Count()));
		QC_Vector3f direction(x - centre.x, 0.0f, z - centre.z);
		const f32 length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
		direction = length > 0.0f ? direction * (1.0f / length) : QC_Vector3f(0.0f, 0.0f, 1.0f);
		PLP_Formation::ClearSlots();
		if (std::strcmp(shape, "block") == 0)
			PLP_Formation::Block(units, target, direction);
		else if (std::strcmp(shape, "circle") == 0)
			PLP_Formation::Circle(units, target, direction);
		else
			PLP_Formation::Line(units, target, direction);
		for (s32 i = 0; i < ownSquads.Count(); ++i)
			ownSquads[i]->AssignFormationSlots(PLP_Formation::GetSlots(), nullptr);
		const bool eachFlag = std::strcmp(each, "each") == 0;
		forSubGroups(false, [&](const PLP_OrderSubGroup& aGroup) {
			aGroup.Move(*myGame, player, squads, eachFlag, PLCO_IGame::MakeOrderFlags(false, false, aGroup.GetPathType()));
		});
	}
	else if (std::strcmp(aWord, "attack") == 0)
	{
		if (pointFlag)
		{
			forOwnMembers([&](PLP_Unit& aUnit) {
				if (aUnit.GetMultipleShooter())
					(void)myGame->AttackPosition(player, aUnit.myId, false, x, 0.0f, z);
			});
			return true;
		}
		std::vector<u16> targets;
		myPlayer->GetUnitTable().ForEach([&](PLP_Unit& aUnit) {
			if (own && aUnit.myOwner && aUnit.myOwner->myTeam != 0 && aUnit.myOwner->myTeam != own->myTeam && targets.size() < 255)
				targets.push_back(aUnit.myId);
		});
		const bool queuedFlag = std::strstr(aRest, "queued") != nullptr;
		if (!targets.empty())
			forSubGroups(true, [&](const PLP_OrderSubGroup& aGroup) {
				(void)aGroup.AttackUnits(*myGame, player, squads, targets, queuedFlag, false);
			});
	}
	else if (std::strcmp(aWord, "queue") == 0)
	{
		if (pointFlag)
			forOwnMembers([&](PLP_Unit& aUnit) {
				if (aUnit.GetMover())
					(void)myGame->MoveToPosition(player, aUnit.myId, x, 0.0f, z, 0.0f, 0.0f, true, PLCO_IGame::MakeOrderFlags(false, true, -1));
			});
	}
	else if (std::strcmp(aWord, "clear") == 0)
		forOwnMembers([&](PLP_Unit& aUnit) { (void)myGame->UnitClearOrderQueue(player, aUnit.myId); });
	else if (std::strcmp(aWord, "stopattack") == 0)
	{
		forOwnMembers([&](PLP_Unit& aUnit) {
			if (aUnit.GetMultipleShooter())
				(void)myGame->StopAttacking(player, aUnit.myId);
		});
	}
	else if (std::strcmp(aWord, "squadmove") == 0)
	{
		if (pointFlag)
			for (s32 i = 0; i < ownSquads.Count(); ++i)
				(void)myGame->MoveSquadToPosition(player, u32(ownSquads[i]->mySquadId), x, 0.0f, z, 0.0f, 0.0f,
					u16(PLCO_IGame::MakeOrderFlags(false, false, -1)));
	}
	else
	{
		// The game names the squad by its id.
		const bool cancelFlag = std::strcmp(aWord, "cancelresupply") == 0;
		for (s32 i = 0; i < ownSquads.Count(); ++i)
		{
			const u16 squad = u16(ownSquads[i]->mySquadId);
			(void)(cancelFlag ? myGame->CancelResupplySquad(player, squad) : myGame->ResupplySquad(player, squad));
		}
	}
	return true;
}

// "chat <text>", "teamchat <text>", "whisper <slot> <text>" (UTF-8);
// "signal <x> <z>" (a map signal to the team); "ballot yes|no" (in the
// running vote); "ready" (the match-ready check); "rally <x> <z>" (the
// drop point's rally point); "support <name> <x> <z>"
// (the tactical aid of that name at the point, facing north); "giveta
// <slot> <points>" (tactical aid points to a team mate).
bool PL_MultiPlayerJoinMode::PrivGiveTalkOrder(const char* aWord, const char* aRest)
{
	PLCO_IPlayer* player = myPlayer.get();
	while (*aRest == ' ' || *aRest == '\t')
		++aRest;
	auto wide = [](const char* aText) {
		QC_Str<char16_t> text;
		QC_Utf8ToWide(text, aText);
		return std::u16string(text.GetText() ? text.GetText() : u"");
	};
	f32 x = 0.0f;
	f32 z = 0.0f;
	if (std::strcmp(aWord, "chat") == 0 || std::strcmp(aWord, "teamchat") == 0)
		(void)myGame->SendChat(player, wide(aRest).c_str(), aWord[0] == 't');
	else if (std::strcmp(aWord, "whisper") == 0)
	{
		u32 slot = 0;
		s32 used = 0;
		if (std::sscanf(aRest, "%u %n", &slot, &used) >= 1 && slot < 256)
			(void)myGame->SendChatPrivate(player, wide(aRest + used).c_str(), u8(slot));
	}
	else if (std::strcmp(aWord, "signal") == 0)
	{
		if (std::sscanf(aRest, "%f %f", &x, &z) == 2)
			(void)myGame->MapSignal(player, x, 0.0f, z);
	}
	else if (std::strcmp(aWord, "ballot") == 0)
		(void)myGame->Vote(player, std::strncmp(aRest, "yes", 3) == 0);
	else if (std::strcmp(aWord, "ready") == 0)
		(void)myGame->PlayerSetMatchReady(player);
	else if (std::strcmp(aWord, "rally") == 0)
	{
		if (std::sscanf(aRest, "%f %f", &x, &z) == 2)
			(void)myGame->SpawnerSetRallyPoint(player, x, 0.0f, z);
	}
	else if (std::strcmp(aWord, "support") == 0)
	{
		char name[64] = {};
		if (std::sscanf(aRest, "%63s %f %f", name, &x, &z) == 3)
			(void)myGame->UseSupportThing(player, QC_HashString(name), x, 0.0f, z, 0.0f, 0.0f, 1.0f);
	}
	else if (std::strcmp(aWord, "giveta") == 0)
	{
		u32 slot = 0;
		u32 points = 0;
		if (std::sscanf(aRest, "%u %u", &slot, &points) == 2 && slot < 16 && points < 256)
			(void)myGame->GiveAllyTA(player, u8(slot), u8(points));
	}
	else
		return false;
	return true;
}

// The orders that act through the player's console and votes: "console
// <line>" runs the line as typed into the console; "vote <type> <target>
// <second> [text]" asks the game for a vote directly (as a client without
// the console's checks would); "wait admin" / "wait notadmin" until the host
// has reported the player's administrator flag so; "wait vote" until a vote
// has ended since the last "console" or "vote" order; "wait ballot" until
// the host has announced a vote (a ballot before one is ignored); "wait
// orders" until the orders file has grown by further orders, which follow.
bool PL_MultiPlayerJoinMode::PrivGiveConsoleOrder(const char* aWord, const char* aRest)
{
	myConsoleOrderDoneFlag = true;
	if (std::strcmp(aWord, "console") == 0)
	{
		while (*aRest == ' ' || *aRest == '\t')
			++aRest;
		myVotesEndedAtOrder = myPlayer->GetVoteHandler().GetEndedCount();
		// As typed: the console logs the line (a password's command without
		// its arguments).
		if (QR_Console* console = QR_Console::ourConsole)
			console->ExecCommand(aRest, true);
		return true;
	}
	if (std::strcmp(aWord, "vote") == 0)
	{
		s32 type = 0;
		u32 target = 0;
		s32 second = 0;
		s32 used = 0;
		if (std::sscanf(aRest, "%d %u %d%n", &type, &target, &second, &used) == 3)
		{
			const char* text = aRest + used;
			while (*text == ' ')
				++text;
			myVotesEndedAtOrder = myPlayer->GetVoteHandler().GetEndedCount();
			QC_LOG("PL_MultiPlayerJoinMode: vote %d %u %d '%s'", type, target, second, text);
			(void)myGame->MakeVote(myPlayer.get(), type, target, second, 0.0f, text);
		}
		return true;
	}
	if (std::strcmp(aWord, "wait") != 0)
		return false;
	char what[16] = {};
	if (std::sscanf(aRest, "%15s", what) != 1)
		return false;
	const PLCO_PlayerInfo* record = myPlayer->GetPlayerTable().GetPlayer(mySlot);
	if (std::strcmp(what, "orders") == 0)
	{
		// Until the file holds more orders than were read: they follow.
		const size_t known = myOrders.size();
		myOrders.clear();
		myOrdersReadFlag = false;
		PrivReadOrders();
		myConsoleOrderDoneFlag = myOrders.size() > known;
	}
	else if (std::strcmp(what, "admin") == 0 || std::strcmp(what, "notadmin") == 0)
		myConsoleOrderDoneFlag = record && bool(record->myAdminFlag) == (what[0] == 'a');
	else if (std::strcmp(what, "vote") == 0)
		myConsoleOrderDoneFlag = myPlayer->GetVoteHandler().GetEndedCount() > myVotesEndedAtOrder;
	else if (std::strcmp(what, "ballot") == 0)
		myConsoleOrderDoneFlag = myPlayer->GetVoteHandler().GetStartedCount() > 0;
	else
		return false;
	return true;
}

void PL_MultiPlayerJoinMode::PrivLeaveMatch()
{
	QC_LOG("the match is over: the player leaves");
	if (myGame)
		(void)myGame->ExitGame(myPlayer.get());
	(void)myServerFactory.Send();
	(void)myPlayer->PlayerLeavesGame(mySlot, myPlayer->GetElapsedPlayingTimeOnMap());
}

// --- The view's unit table ---

bool PL_MultiPlayerJoinMode::UnitExists(u16 aUnit) const
{
	return myPlayer && myAttachedFlag && myPlayer->GetUnitTable().GetUnit(aUnit) != nullptr;
}

bool PL_MultiPlayerJoinMode::UnitHasMover(u16 aUnit) const
{
	const PLP_Unit* unit = UnitExists(aUnit) ? myPlayer->GetUnitTable().GetUnit(aUnit) : nullptr;
	return unit && unit->GetMover();
}

bool PL_MultiPlayerJoinMode::UnitHasShooter(u16 aUnit) const
{
	// The client units keep no shooter parts yet: a unit that exists may
	// fire.
	return UnitExists(aUnit);
}

bool PL_MultiPlayerJoinMode::TakeSnapRequest(u16 /*aUnit*/)
{
	return false;
}

void PL_MultiPlayerJoinMode::HeardFromHost(f32 aNow)
{
	myLatestHostMessageTime = aNow;
	if (myPlayer)
		myPlayer->HeardFromHost(aNow);
}

void PL_MultiPlayerJoinMode::ReceiveBanner(u32 aStatus, const char* aFileName)
{
	QC_LOG("PL_MultiPlayerJoinMode: the host's banner, status %u, file '%s'", aStatus, aFileName ? aFileName : "");
	if (aStatus != 0)
	{
		myPendingBannerFile.clear();
		return;
	}
	const std::string file = aFileName ? aFileName : "";
	// The view shows it at once when it is there with its choice screens;
	// else it waits for the view's next update.
	if (myPlayer && myAttachedFlag && myPlayer->SetServerBanner(file.c_str()))
		myPendingBannerFile.clear();
	else if (myPendingBannerFile != file)
		myPendingBannerFile = file;
}

void PL_MultiPlayerJoinMode::ShowMapCycleNotice()
{
	PLP_Player::ourMapCycleFlag = true;
	if (mySetup.myExitAfterMatchFlag)
		myMatchOverFlag = true;
}
