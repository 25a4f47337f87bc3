#include "PLG_Game.h"

#include "TVNG_BuildingContainer.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IPlayer.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamDefinitions.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Avoidance.h"
#include "PLG_FormationKeeper.h"
#include "PLG_CloudContainer.h"
#include "PLG_GameStatics.h"
#include "PLG_PathStoreQueries.h"
#include "PLG_UnitParasiteRegistry.h"
#include "PL_AIPlayerContainer.h"
#include "TVNG_PropContainer.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "QF_Path.h"
#include "QI_Time.h"
#include "TVNG_DifficultyModifiers.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_GameObject_DestroyableContainer.h"
#include "TVNG_GameMode.h"
#include "TVNG_VoteHandler.h"
#include "TVNG_ModeDomination.h"
#include "TVNG_ModeTDM.h"
#include "TVNG_ModeAssault.h"
#include "TVNG_ModeTOW.h"
#include "TVNG_PathManager.h"
#include "TVNG_Python.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNO_GameSetup.h"
#include "TVNO_MapList.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PresetTeamInfo.h"
#include "TVNO_Request.h"
#include "TVNO_StateManager.h"

#include <algorithm>
#include <cstring>

namespace
{
	// The game's own copy of the two maximum action points, saved as one
	// raw member.
	static_assert(sizeof(TVNO_GameSetup::myMaxAp) == 8, "myMaxAPs is saved as 8 bytes");

	// A map list entry's 64-bit hash as its two words, low word first.
	TVNO_IGameInfo::MapId locMapId(u64 aHash)
	{
		TVNO_IGameInfo::MapId id;
		id.myLow = static_cast<u32>(aHash);
		id.myHigh = static_cast<u32>(aHash >> 32);
		return id;
	}
}

PLG_Game* PLG_Game::Create(const Setup& aSetup)
{
	if (!aSetup.myMission || !aSetup.myMission->GetGameSettings())
	{
		QC_ERROR("PLG_Game::Create(): no mission or no match settings");
		return nullptr;
	}
	PLG_Game* game = new PLG_Game(aSetup);
	if (!game->Init())
	{
		delete game;
		return nullptr;
	}
	return game;
}

PLG_Game::PLG_Game(const Setup& aSetup)
	: PLCO_IGame(true)
	, myCoverGrid(&myUnits)
	, myPlayers(aSetup.myMission->GetPlayerTable())
	, myUnitRelations(&myPlayers)
	, myBuildingRelations(&myPlayers, nullptr)
	, myObjectGrid(QC_Vector3f(PLG_ObjectGrid::ourMin, 0.0f, PLG_ObjectGrid::ourMin), QC_Vector3f(PLG_ObjectGrid::ourMax, 0.0f, PLG_ObjectGrid::ourMax),
		  ourObjectGridCells)
	, myDeployables(aSetup.myDeployableTypes, &myObjectGrid, &myPlayers)
	, myObjectBlasts(&myObjectGrid)
	, myAltitudeSlots(PLG_ObjectGrid::ourMin, PLG_ObjectGrid::ourMin, (PLG_ObjectGrid::ourMax - PLG_ObjectGrid::ourMin) / f32(ourAltitudeSlotCells), ourAltitudeSlotCells)
	, myUnits(PLG_UnitContainer::Services{aSetup.myDamageModel, &myPlayers, aSetup.myUnitTypes, nullptr, &myUnitRelations, &myBuildingRelations})
	, myAgents(myGameObjects, &myUnits)
	, myProjectiles(PLG_ProjectileServices{this, &myPlayers, aSetup.myUnitTypes, nullptr}, aSetup.myMission)
	, myDifficultyModifiers(TVNG_DifficultyModifiers::Create(aSetup.mySinglePlayerFlag ? 0 : 1,
		  aSetup.myUnitTypes ? Ice::GetMember(aSetup.myUnitTypes->GetFile(), "DifficultyModifiers", Ice::FAIL_SILENT) : nullptr))
	, myUnitTypes(aSetup.myUnitTypes)
	, myGlobalUnitValues(aSetup.myGlobalUnitValues)
	, myBuildingTypes(aSetup.myBuildingTypes)
	, myPropTypes(aSetup.myPropTypes)
	, myDamageModel(aSetup.myDamageModel)
	, myMapList(aSetup.myMapList)
	, myGameMode(nullptr)
	, mySupportMarkers(myPlayers)
	, myGameModeMaker(aSetup.myGameModeMaker)
	, myScriptedModeMaker(aSetup.myScriptedModeMaker)
	, myCampaignItem(aSetup.myCampaignItem)
	, myNextLiveUnitListTime(QI_Time::ourCurrentTime + 10.0f)
	, myElapsedTime(0.0f)
	, myNavMeshManager(&myPlayers)
	, myDestroyables(nullptr)
	, myGameState(GAME_RUNNING)
	, myWaitingForMatchStartFlag(true)
	, myPausedFlag(false)
	, myFirstUpdateFlag(true)
	, myMissionInfo(aSetup.myMission)
	, mySettings(aSetup.myMission->GetGameSettings())
	, myDisableAllUnitsFlag(false)
	, myRestartRequestedFlag(false)
	, myRestartAndLoadRequestedFlag(false)
	, myLoadedFromSaveFlag(false)
	, myScriptHostStarter(aSetup.myScriptHostStarter)
	, myScriptHostStartedFlag(false)
	, myPresetTeams(aSetup.myPresetTeams)
	, myPlayerPenalties(nullptr)
	, myMatchStartTime(0.0f)
	, myMatchModeStartedFlag(false)
	, mySpawnersDisabledFlag(false)
	, myNumAllowedPlayersPerRole(-1)
	, myDevFlag(false)
	, myFreeRoleHolders{ -1, -1 }
	, myLastRequestId(0)
	, myRandomState{}
{
	myCloudTypes = aSetup.myCloudTypes;
	// Both generators start from the match settings' seed, so that a match
	// is the same each time it is played with it; a load then puts back the
	// saved state below.
	QC_SeedRand(mySettings->myRandomSeed);
	QC_Random::Seed(mySettings->myRandomSeed);
	PrivTakeRandomState();
	mySinglePlayerFlag = aSetup.mySinglePlayerFlag;
	myRequests.Init(8, 8);
	myUnitTypeCopies.Init(4, 4);
	myTargetScratchList.Init(100, 100);
	aSetup.myMission->GetPlayerTable().myGameSetup = mySettings;

	// The members are built: the game is the current match from here on.
	AnswerQueries(true);
	TVNG_NavMeshManager::ourInstance = &myNavMeshManager;
	// The forests of the map loaded with the navigation mesh: the ground
	// grid's forest bit, which burning clears (null: no forest anywhere).
	if (const TVNO_NavMeshManager* ground = TVNO_NavMeshManager::GetInstance())
		PLG_Unit::ourForestMap = ground->GetGroundGrid();
	// The match's path store; a match without one moves no unit along paths.
	if (!TVNG_PathManager::Create())
		QC_ERROR("PLG_Game::PLG_Game(): no path store");
	myUnits.SetAgentContainer(&myAgents);
	myUnits.SetObjectGrid(&myObjectGrid);
	PLG_AltitudeSlots::ourInstance = &myAltitudeSlots;
	PLCO_PeriodicTimers::ourInstance = &myPeriodicTimers;
	PLCO_PeriodicTimers::SetGameTimeReader([] { return f64(QI_Time::ourCurrentTime); });

	myPlayers.myStats = &myStats;
	myPlayers.myMapList = myMapList;
	myPlayers.myUnitTypes = myUnitTypes;
	myPlayers.myDifficultyModifiers = myDifficultyModifiers;
	myPlayers.myEndGame = [this] { myExitFlag = true; };
	AddMemoryMember("myElapsedTime", &myElapsedTime);
	AddMemoryMember("myMaxAPs", &mySettings->myMaxAp);
	// The match flow, so that a match saved at any step goes on from there
	// after a load. The start time is a moment of the frame clock, 0 while
	// no start delay runs, and is kept as it is: a loaded match runs on the
	// frame clock of the save.
	AddMemoryMember("myGameState", &myGameState);
	AddMemoryMember("myWaitingForMatchStartFlag", &myWaitingForMatchStartFlag);
	AddMemoryMember("myPausedFlag", &myPausedFlag);
	AddMemoryMember("myFirstUpdateFlag", &myFirstUpdateFlag);
	AddMemoryMember("myMatchStartTime", &myMatchStartTime);
	AddMemoryMember("myMatchModeStartedFlag", &myMatchModeStartedFlag);
	AddMemoryMember("myRestartRequestedFlag", &myRestartRequestedFlag);
	AddMemoryMember("myRestartAndLoadRequestedFlag", &myRestartAndLoadRequestedFlag);
	AddMemoryMember("mySpawnersDisabledFlag", &mySpawnersDisabledFlag);
	AddMemoryMember("myDisableAllUnitsFlag", &myDisableAllUnitsFlag);
	AddMemoryMember("myExitFlag", &myExitFlag);
	AddTimeMember("myNextLiveUnitListTime", &myNextLiveUnitListTime);
	AddMemoryMember("myFreeRoleHolders", &myFreeRoleHolders);
	AddMemoryMember("myLastRequestId", &myLastRequestId);
	AddMemoryMember("myMatchReadyToStartFlag", &mySettings->myMatchReadyToStartFlag);
	// The match settings a passed vote changes (the vote handler): a loaded
	// match keeps its teams locked, its spectators' limits and its match
	// mode. A save without them keeps the values the match was made with.
	AddMemoryMember("myTeamsAreLockedFlag", &mySettings->myTeamsAreLockedFlag);
	AddMemoryMember("myAllowSpectatingFlag", &mySettings->myAllowSpectatingFlag);
	AddMemoryMember("myAllowFreeSpectatingFlag", &mySettings->myAllowFreeSpectatingFlag);
	AddMemoryMember("myLockedSpectatorTeams", &mySettings->myLockedSpectatorTeams);
	AddMemoryMember("mySpectatorChatFlag", &mySettings->mySpectatorChatFlag);
	AddMemoryMember("myMatchModeFlag", &mySettings->myMatchModeFlag);
	AddMemoryMember("myRandomState", &myRandomState);
	AddMemoryMember("mySupportMarkerNextId", mySupportMarkers.GetNextIdField());
	AddCheckedMemoryMember("myPeriodicTimers", &myPeriodicTimers.GetTable(),
		[](const PLCO_PeriodicTimers::Table& someTimers) { return PLCO_PeriodicTimers::IsValidTable(someTimers); });
	(void)LoadMembers();
	QC_SeedRand(myRandomState.myRandSeed);
	if (!QC_Random::SetState(myRandomState.myThreadState))
	{
		QC_ERROR("PLG_Game::PLG_Game(): the saved random state is damaged; the generator starts from the match seed");
		QC_Random::Seed(mySettings->myRandomSeed);
	}

	myLoadedFromSaveFlag = PLCO_PersistenceManager::IsLoading();
	// The match's deployment zones start empty, or as the save left them.
	TVNO_DeploymentZoneManager::DestroyInstance();
	(void)TVNO_DeploymentZoneManager::GetInstance();
	// Request ids count from the match's start.
	TVNO_Request::SetLastRequestId(myLastRequestId);
	// A match saved while paused is loaded paused: the frame clock stands.
	if (myLoadedFromSaveFlag && myPausedFlag)
	{
		if (QI_Time* clock = QI_Time::GetInstance())
			clock->myPausedFlag = true;
	}
	myDevFlag = QC_CommandLine::IsPresent("dev");
	if (mySettings->myRoleSelectionValue >= 1)
		myNumAllowedPlayersPerRole = mySettings->myRoleSelectionValue;
	else
		myNumAllowedPlayersPerRole = static_cast<s32>(PrivGlobalFloat("myNumAllowedPlayersPerRole"));
	EndConstructionEntry();
}

PLG_Game::~PLG_Game()
{
	BeginDestructionEntry();
	myExitFlag = true;
	// The bot container may outlive the match: it lets go of it here.
	if (PL_AIPlayerContainer* bots = PL_AIPlayerContainer::ourInstance)
		bots->DetachFromMatch();
	myClouds.reset();
	myNukeGroundEffects.SetPropContainer(nullptr);
	myProps.reset();
	delete myCommandPoints;
	myCommandPoints = nullptr;
	delete myFormationKeepers;
	myFormationKeepers = nullptr;
	delete myAvoidance;
	myAvoidance = nullptr;
	delete myGameMode;
	myGameMode = nullptr;
	delete myBuildings;
	myBuildings = nullptr;
	delete myDestroyables;
	myDestroyables = nullptr;
	// The members go as parts of no match: what they ask of the current
	// match finds none, while its services stay installed.
	AnswerQueries(false);
	if (PLG_AltitudeSlots::ourInstance == &myAltitudeSlots)
		PLG_AltitudeSlots::ourInstance = nullptr;
	if (PLCO_PeriodicTimers::ourInstance == &myPeriodicTimers)
		PLCO_PeriodicTimers::ourInstance = nullptr;
	if (QI_Time* clock = QI_Time::GetInstance())
		clock->myPausedFlag = false;
	TVNO_DeploymentZoneManager::DestroyInstance();
	if (TVNG_NavMeshManager::ourInstance == &myNavMeshManager)
		TVNG_NavMeshManager::ourInstance = nullptr;
	PLG_Unit::ourForestMap = nullptr;
	PLG_PathStore::DestroyPathStore();
	myRequests.DeleteAll();
	myPresetTeams = nullptr;
	// The agent container goes before the units.
	myUnits.SetAgentContainer(nullptr);
	myPlayers.myDifficultyModifiers = nullptr;
	delete myDifficultyModifiers;
	myDifficultyModifiers = nullptr;
	// The members go in the reverse order of their construction; the
	// published lists and tables clear their own pointers.
}

PLG_Game* PLG_Game::GetCurrent()
{
	// The game is the only implementation of the match context.
	return static_cast<PLG_Game*>(PLG_MatchContext::Current());
}

PLG_Game::StateManagerOwner::~StateManagerOwner()
{
	if (myOwnedFlag)
		TVNO_StateManager::Destroy();
}

bool PLG_Game::Init()
{
	const Scope enteredMatch(*this);
	// A unit type's block that makes no part and that no other reader takes
	// would leave its units without it (a weapon, a mover): the match does
	// not start on such content.
	for (s32 i = 0; myUnitTypes && i < myUnitTypes->GetCount(); ++i)
	{
		const PLCO_UnitType* type = myUnitTypes->GetUnitTypeByIndex(i);
		if (type && !PLG_UnitParasiteRegistry::CheckUnitTypeEntries(type->GetNameHash(), type->GetParasites()))
		{
			QC_ERROR("PLG_Game::Init(): the unit types name a block that makes no part");
			return false;
		}
	}
	// The units take their states from the mission's states file; a match
	// without it cannot run.
	if (!TVNO_StateManager::Create(myMissionInfo->GetUnitStatesFile()))
	{
		QC_ERROR("PLG_Game::Init(): the unit states could not be made");
		return false;
	}
	myStateManager.myOwnedFlag = true;
	const PLCO_TeamDefinitions* teams = PLG_GameStatics::ourTeamDefinitions;
	TVNO_StateManager::GetInstance()->SetTeamIds(teams ? teams->GetTeam1Id() : 1, teams ? teams->GetTeam2Id() : 2);
	if (!myPlayers.CreateScriptPlayerRecord())
		return false;
	// A save's line-of-sight areas with the players that own the list.
	if (!myPlayers.GetLOSAreas().Load())
		return false;
	// A save's running vote and vote cooldowns.
	if (myLoadedFromSaveFlag && !PrivVoteHandler())
		return false;
	// A save's script units find their classes in the server script module,
	// so its host runs before they come back.
	if (myLoadedFromSaveFlag && !StartScriptHost())
	{
		QC_ERROR("PLG_Game::Init(): the server script host did not start; the save's script units cannot be made");
		return false;
	}
	if (!myUnits.LoadMembers())
		return false;
	delete myAvoidance;
	myAvoidance = new PLG_Avoidance(myUnits);
	// A save's formation keepers come back with the container.
	delete myFormationKeepers;
	myFormationKeepers = new PLG_FormationKeeperContainer();
	// The command points (and a save's points) after the units, whose ids
	// the fortifications keep.
	delete myCommandPoints;
	myCommandPoints = new TVNG_CommandPointContainer();
	// The clouds (and a save's clouds) after the players, whose records
	// their owners are.
	const PLCO_Map* map = PLCO_Map::GetInstance();
	myClouds.reset();
	myClouds = std::make_unique<PLG_CloudContainer>(myCloudTypes, myPlayers, &myObjectGrid, map ? map->GetWorldSizeX() : ourDefaultMapSize,
		map ? map->GetWorldSizeZ() : ourDefaultMapSize);
	if (!PrivCreateWorld())
		return false;
	// A save's craters once the map and the props are there.
	if (!myNukeGroundEffects.LoadMembers())
		return false;
	// A missing or short cover file leaves the grid as far as it was read.
	// The name comes from the mission's data, so it stays inside the data
	// folder.
	const QC_Str<char> coverFile = PrivCoverFileName();
	char confined[QF_Path::MAX_DISK_PATH];
	if (QF_Path::JoinConfined(myMissionInfo->GetDataFolder(), coverFile.GetText(), confined, sizeof(confined)))
		(void)myCoverGrid.Load(confined, QF_File::MODE_READ);
	mySettings->myMapCycleFlag = false;
	// A loaded match keeps the ready flag of its save.
	if (!myLoadedFromSaveFlag)
		mySettings->myMatchReadyToStartFlag = false;
	return true;
}

bool PLG_Game::StartScriptHost()
{
	const Scope enteredMatch(*this);
	if (!myScriptHostStarter || myScriptHostStartedFlag)
		return true;
	myScriptHostStartedFlag = myScriptHostStarter();
	return myScriptHostStartedFlag;
}

QC_Str<char> PLG_Game::PrivCoverFileName() const
{
	// The folder is the path file's, up to and including its last separator;
	// a path file without one lies in the mission's folder.
	const char* pathFile = myMissionInfo->GetPathFile();
	const char* folderOf = pathFile && (std::strchr(pathFile, '/') || std::strchr(pathFile, '\\')) ? pathFile
		: myMissionInfo->GetMissionFileName();
	std::size_t folderLength = 0;
	for (std::size_t i = 0; folderOf && folderOf[i]; ++i)
	{
		if (QF_Path::IsSeparator(folderOf[i]))
			folderLength = i + 1;
	}
	QC_Str<char> folder;
	if (folderLength > 0)
		folder = QC_Str<char>(folderOf).Left(static_cast<s32>(folderLength));
	QC_Str<char> name;
	name.Format("%scoverfile.nnn", folder.GetText());
	return name;
}

f32 PLG_Game::PrivGlobalFloat(const char* aMember) const
{
	// The data directory is loaded by start-up; without it the values are 0.
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* root = directory ? directory->GetDataRoot() : nullptr;
	return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aMember, root);
}

s32 PLG_Game::PrivSideOfTeam(s32 aTeam) const
{
	return PLG_GameStatics::SideOfTeam(aTeam);
}

bool PLG_Game::PrivIsGameModeOver() const
{
	return myGameMode && myGameMode->IsGameOver();
}

bool PLG_Game::PrivIsGameModeRunning() const
{
	return myGameMode && myGameMode->IsGameRunning();
}

void PLG_Game::PrivFillMatchView()
{
	PLG_PlayerContainer::MatchView& match = myPlayers.myMatch;
	match.myHostedFlag = myHostedFlag;
	match.mySinglePlayerFlag = mySinglePlayerFlag;
	match.myGameModeRunningFlag = PrivIsGameModeRunning();
	match.myGameModeOverFlag = PrivIsGameModeOver();
	match.myGameEndedFlag = myExitFlag;
	match.myMatchStartedFlag = myMatchModeStartedFlag;
	match.myMatchStartTime = myMatchStartTime;
	match.myElapsedTime = myElapsedTime;
	match.myNow = QI_Time::ourCurrentTime;
	match.myIdleKickTime = mySettings->myIdleKickTime;
	match.myChatFloodWindow = mySettings->myChatFloodWindow;
	match.myChatFloodMaxLines = mySettings->myChatFloodMaxLines;
	match.myChatFloodMuteTime = mySettings->myChatFloodMuteTime;
	match.myUnitOwnerSlots = 0;
	for (const PLG_Unit* unit : myUnits.GetUnitSlots())
	{
		const PLCO_IPlayer* owner = unit ? unit->GetOwnerPlayer() : nullptr;
		const u32 slot = owner ? u32(owner->GetPlayerIndex()) : u32(PLG_PlayerContainer::NUM_SLOTS);
		if (slot < PLG_PlayerContainer::NUM_SLOTS)
			match.myUnitOwnerSlots = static_cast<u16>(match.myUnitOwnerSlots | (1u << slot));
	}
}

u32 PLG_Game::PrivSenderSlot(const PLCO_IPlayer* aPlayer) const
{
	const u32 slot = myPlayers.FindSlot(aPlayer);
	return slot < PLG_PlayerContainer::NUM_SLOTS && myPlayers.IsActive(slot) ? slot : PLG_PlayerContainer::NUM_SLOTS;
}

// ---------------------------------------------------------------------------
// The step

s32 PLG_Game::Update()
{
	const Scope enteredMatch(*this);
	if (myFirstUpdateFlag)
		return PrivFirstUpdate();

	TVNG_Python* script = TVNG_Python::ourInstance;
	if (script)
		script->Update(QI_Time::ourCurrentTime);
	if (script && script->CallScriptedEventArgs("OnUpdate", "") == TVNG_Python::CALL_FAILED)
	{
		QC_ERROR("Python main update failed.");
		return GAME_SHUTDOWN;
	}
	PrivFillMatchView();
	if (!myPlayers.CheckPlayerStatus())
	{
		myExitFlag = true;
		return GAME_SHUTDOWN;
	}
	if (mySinglePlayerFlag)
	{
		const PLG_Player* local = myPlayers.GetSlot(0);
		if (local && !local->myActiveFlag)
			return myGameState;
		if (myRestartRequestedFlag)
		{
			myExitFlag = true;
			return GAME_RESTART;
		}
		if (myRestartAndLoadRequestedFlag)
		{
			myExitFlag = true;
			return GAME_RESTART_AND_LOAD;
		}
	}
	// Nothing below runs while the local player loads or the match is paused.
	if (myPausedFlag)
		return myGameState;

	const f32 frameStep = QI_Time::ourElapsedTime;
	if (myCommandPoints && !PrivIsGameModeOver() && !myWaitingForMatchStartFlag)
		myCommandPoints->Update();
	PrivRemoveExpiredRequests();
	if (myHostedFlag && mySettings->myIdleKickTime != 0.0f)
		myPlayers.RemoveIdlePlayers();
	if (!PrivIsGameModeOver() && !mySinglePlayerFlag)
		PrivEnforceSpectatorLOS();
	myProjectiles.Update();
	(void)myDeployables.Update();
	if (myProps)
		myProps->Update();
	if (myClouds)
		myClouds->Update();
	myObjectBlasts.Update();
	// After the blasts, so that what a barrage's shells did this step is
	// reported in it.
	myPendingSupportReports.UpdateReports();
	if (myBuildings)
		myBuildings->Update();
	myResupply.Update();
	if (PrivIsGameModeRunning())
	{
		myPlayers.UpdateSpawners(true);
		(void)myPlayers.UpdateSpawnerQueues();
		myPlayers.UpdateTimePlayed(frameStep);
	}
	// What each team sees, rebuilt every half second before the units act.
	myPlayers.GetLOSAreas().UpdateTeamVisibility(myUnits, QI_Time::ourCurrentTime, frameStep);
	if (myAvoidance)
		myAvoidance->Update();

	if (!myUnits.Update())
	{
		QC_ERROR("myUnits.Update() failed");
		myExitFlag = true;
		return GAME_SHUTDOWN;
	}
	// The live units' list: the unit states' timers every step, their
	// proximity pass once a second.
	PLG_Unit::RefreshStates(&myNextLiveUnitListTime, myUnits.GetUnitSlots(), PLG_UnitContainer::MAX_UNITS);
	if (myFormationKeepers)
		myFormationKeepers->Update();
	mySupportMarkers.Update(frameStep);
	myTimedGroundEffects.Update(frameStep);
	if (!myPlayers.UpdateSupport(mySettings->myMatchReadyToStartFlag))
	{
		QC_ERROR("myPlayers.UpdateSupport() failed");
		myExitFlag = true;
		return GAME_SHUTDOWN;
	}
	myPlayers.ReportStartUnitFrames();
	myUnits.ReportFrames(frameStep);
	if (PrivIsGameModeRunning())
	{
		if (myMatchModeStartedFlag && !mySpawnersDisabledFlag)
		{
			if (mySettings->myAPRegrowthRate <= 0)
			{
				QC_ERROR("MISSION STATS ERROR: AP Regrowth rate is ZERO!!!");
				mySettings->myAPRegrowthRate = 1;
			}
			myPlayers.RegrowAP(static_cast<u32>(mySettings->myAPRegrowthRate), frameStep);
		}
		myPlayers.DivizizarScores();
	}
	if (!myPlayers.CheckPlayerStatus())
	{
		QC_ERROR("Check player status.");
		myExitFlag = true;
		return GAME_SHUTDOWN;
	}

	if (myGameMode && !myGameMode->IsGameRunning() && !myMatchModeStartedFlag && !myGameMode->IsGameOver())
		PrivStartGameLogic();
	if (!PrivIsGameModeOver())
		PrivMatchFlow();
	if (!myWaitingForMatchStartFlag && myGameMode && !myGameMode->IsGameOver())
		myGameMode->Update();
	if (!PrivIsGameModeOver() && mySettings->myFPMModeFlag && myWaitingForMatchStartFlag)
		PrivWalkOver();
	if (PrivIsGameModeOver())
		PrivGameOverAccounting();
	PrivBalanceTeams();
	if (myVoteHandler)
		myVoteHandler->Update();

	myElapsedTime += frameStep;
	return myGameState;
}

s32 PLG_Game::PrivFirstUpdate()
{
	myFirstUpdateFlag = false;
	TVNG_Python* script = TVNG_Python::ourInstance;
	if (!script)
		return myGameState;
	if (!mySinglePlayerFlag && mySettings->myFPMModeFlag)
		(void)script->CallScriptedEventArgs("OnFPMModeStarted", "");
	// The starting data of computer players reaches them with the joining
	// commands; a game loaded from a save asks for it here.
	return myGameState;
}

void PLG_Game::PrivBalanceTeams()
{
	if (!myMatchModeStartedFlag || !PrivIsGameModeRunning() || !mySettings->myTeamBalanceFlag ||
		QI_Time::ourCurrentTime <= myMatchStartTime + mySettings->myTeamBalanceDelay)
		return;
	myPlayers.BalanceTeams([this](PLCO_IPlayer& aPlayer, s32 aTeam) {
		const PLCO_PlayerInfo* record = aPlayer.GetPlayerInfo();
		const u32 role = record ? record->myRoleId : 0;
		(void)PlayerJoinTeam(&aPlayer, aTeam, true, true);
		(void)PlayerSetRole(&aPlayer, role, 0);
	});
}

void PLG_Game::PrivTakeRandomState()
{
	myRandomState.myRandSeed = QC_GetRandSeed();
	myRandomState.myThreadState = QC_Random::GetState();
}

void PLG_Game::PrivRemoveExpiredRequests()
{
	const f32 now = QI_Time::ourCurrentTime;
	for (s32 i = myRequests.Count() - 1; i >= 0; --i)
	{
		if (myRequests[i]->myExpiryTime > now)
			continue;
		delete myRequests[i];
		myRequests.RemoveAtIndex(i);
	}
}

void PLG_Game::PrivEnforceSpectatorLOS()
{
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		const PLG_Player* slot = myPlayers.GetSlot(i);
		PLCO_PlayerInfo* record = myPlayers.GetRecord(i);
		if (!PrivIsActiveSlot(i) || !slot->myActiveFlag || !record || !record->mySpectatorFlag)
			continue;
		if (slot->myPlayer->GetSpectatorMode() == 0)
			continue;
		const s32 side = PrivSideOfTeam(record->myTeam);
		bool forceFlag = false;
		if (!mySettings->myAllowSpectatingFlag)
			forceFlag = true;
		else if (!mySettings->myAllowFreeSpectatingFlag && record->myTeam == 0)
			forceFlag = true;
		else if (side < 2 && mySettings->myLockedSpectatorTeams[side])
			forceFlag = true;
		if (!forceFlag)
			continue;
		QC_LOG("FORCING SPECTATOR %u TO SPECLOS_NONE DURING RUNTIME", i);
		record->myTeam = 1;
		slot->myPlayer->SetSpectatorMode(0);
	}
}

bool PLG_Game::PrivSendRunningGameLogic(PLCO_IPlayer& aPlayer)
{
	return aPlayer.StartGameLogic() && aPlayer.SetGameModeData_Float(TVNO_GameMode::DATA_TIME_LEFT, myGameMode->myTimeLeft) &&
		aPlayer.SetGameModeData_Int(TVNO_GameMode::DATA_GAME_STATE, myGameMode->GetGameState()) &&
		myGameMode->SendTeamDeploymentZones(aPlayer);
}

void PLG_Game::PrivStartGameLogic()
{
	myGameMode->StartGameLogic();
	myPlayers.StartGameLogic();
	myPlayers.SetGameModeData(TVNO_GameMode::DATA_TIME_LEFT, myGameMode->myTimeLeft);
	myPlayers.SetGameModeData(TVNO_GameMode::DATA_GAME_STATE, myGameMode->GetGameState());
	if (TVNG_Python* script = TVNG_Python::ourInstance)
	{
		(void)script->CallScriptedEventArgs("OnGameStarted", "");
		script->AutogenGameStarted();
		if (!mySinglePlayerFlag && mySettings->myFPMModeFlag)
			(void)script->CallScriptedEventArgs("OnFPMModeStarted", "");
	}
	myGameMode->InitDeploymentZones();
	(void)myGameMode->InitCommandPoints();
	myGameMode->OnGameLogicStarted();
}

void PLG_Game::PrivMatchFlow()
{
	if (myWaitingForMatchStartFlag && mySettings->myMatchReadyToStartFlag)
	{
		PrivStartMatch();
		return;
	}
	PrivEnforcePresetTeams();
	if (myWaitingForMatchStartFlag)
		PrivCheckStartConditions();
	else if (myMatchModeStartedFlag && PrivIsGameModeRunning())
		myPlayers.SetGameModeData(TVNO_GameMode::DATA_TIME_LEFT, myGameMode->myTimeLeft);
}

void PLG_Game::PrivStartMatch()
{
	myWaitingForMatchStartFlag = false;
	myMatchModeStartedFlag = true;
	if (myGameMode)
		myGameMode->StartGameTime();
	myPlayers.StartGameTime();
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		if (PrivIsActiveSlot(i) && !myPlayers.IsLeavePending(i))
			(void)myPlayers.GetSlot(i)->GetSupport().StartAllCooldowns();
	}
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		PLG_Player* slot = myPlayers.GetSlot(i);
		if (!PrivIsActiveSlot(i) || slot->myPlayer->IsSpectator() || !slot->myRoleChosenFlag)
			continue;
		// A player that cannot take the start leaves the match at the next
		// status check.
		(void)PrivStartPlayer(i);
	}
}

void PLG_Game::PrivCheckStartConditions()
{
	const f32 now = QI_Time::ourCurrentTime;
	if (myMatchStartTime != 0.0f)
	{
		if (now >= myMatchStartTime)
		{
			mySettings->myMatchReadyToStartFlag = true;
			QC_LOG("setting match mode ready to start");
		}
		return;
	}

	s32 teamPlayers[2] = { 0, 0 };
	s32 readyPlayers[2] = { 0, 0 };
	s32 nonSpectators = 0;
	bool humanFlag = false;
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		const PLCO_PlayerInfo* record = myPlayers.GetRecord(i);
		if (!myPlayers.IsPresent(i) || !record || record->mySpectatorFlag)
			continue;
		++nonSpectators;
		humanFlag = humanFlag || record->myPlayerType != PLCO_PlayerInfoTable::PLAYER_AI;
		const s32 side = PrivSideOfTeam(record->myTeam);
		if (side > 1)
			continue;
		++teamPlayers[side];
		if (myPlayers.GetSlot(i)->myMatchReadyFlag || record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_AI)
			++readyPlayers[side];
	}
	const s32 minimum = mySettings->myMinPlayersPerTeam;
	const bool bothSidesFlag = teamPlayers[0] >= minimum && teamPlayers[1] >= minimum;
	const f32 startDelay = PrivGlobalFloat("myMatchStartDelayTime");

	if (mySettings->myMatchModeFlag)
	{
		const s32 ready = readyPlayers[0] + readyPlayers[1];
		const bool allReadyFlag = mySettings->myFPMModeFlag ? ready == mySettings->myMaxPlayers : ready == nonSpectators;
		if (teamPlayers[0] + teamPlayers[1] > 0 && bothSidesFlag && allReadyFlag)
		{
			myMatchStartTime = now + startDelay;
			// The players' countdowns start now: none of it has gone yet.
			myPlayers.MatchStarting(0.0f);
		}
	}
	else if (mySinglePlayerFlag || QC_CommandLine::IsPresent("noinitialdelay"))
	{
		mySettings->myMatchReadyToStartFlag = true;
	}
	else if (humanFlag && bothSidesFlag)
	{
		myMatchStartTime = now + startDelay;
		myPlayers.MatchStarting(0.0f);
	}
}

bool PLG_Game::ValidatePresetTeam(const PLCO_IPlayer& aPlayer, s32 aTeam) const
{
	const PLCO_PlayerInfo* record = aPlayer.GetPlayerInfo();
	const s32 profileId = record ? record->myProfileId : 0;
	if (aTeam < 0)
	{
		QC_LOG("CODETEAM: ValidatePresetTeam failed. Retrieved team: %i, vornhold id: %i, player id: %i", aTeam, profileId,
			static_cast<s32>(aPlayer.GetPlayerIndex()));
		return false;
	}
	if (aTeam == 1 || aTeam == 2)
		return true;
	QC_LOG("CODETEAM: ValidatePresetTeam failed. TeamNone. Retrieved team: %i, vornhold id: %i, player id: %i", aTeam,
		profileId, static_cast<s32>(aPlayer.GetPlayerIndex()));
	return false;
}

void PLG_Game::PrivWalkOver()
{
	s32 players[2] = { 0, 0 };
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		const PLCO_PlayerInfo* record = myPlayers.GetRecord(i);
		if (!myPlayers.IsPresent(i) || !record)
			continue;
		const bool countedFlag = (!record->mySpectatorFlag && record->myTeam != 0) ||
			record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_AI;
		const s32 side = PrivSideOfTeam(record->myTeam);
		if (countedFlag && side < 2)
			++players[side];
	}
	if (players[0] == 0)
		myGameMode->GameOver(TVNG_GameMode::WINNER_TEAM_2, TVNG_GameMode::REASON_WALK_OVER);
	else if (players[1] == 0)
		myGameMode->GameOver(TVNG_GameMode::WINNER_TEAM_1, TVNG_GameMode::REASON_WALK_OVER);
}

void PLG_Game::PrivGameOverAccounting()
{
	if (myGameState != GAME_OVER)
	{
		PrivReportMatchResult();
		for (s32 i = 0; i < static_cast<s32>(PLG_PlayerContainer::NUM_SLOTS); ++i)
		{
			const TVNO_StatsManager::Stats* stats = myStats.GetStatsForPlayer(i);
			if (stats && stats->IsConnected())
				myStats.ArchivePlayerStats(i);
		}
		PrivSendEndOfMatchReports();
	}
	myGameState = GAME_OVER;
	myExitFlag = true;
}

// ---------------------------------------------------------------------------
// Information

bool PLG_Game::GetGameInfo(GameInfo& anInfo)
{
	anInfo.myPlayerTable = myPlayers.GetPlayerTable();
	std::memcpy(anInfo.myServerName, mySettings->myGameName, sizeof(anInfo.myServerName));
	anInfo.myServerName[sizeof(anInfo.myServerName) / sizeof(anInfo.myServerName[0]) - 1] = 0;
	// The map list gives the map's id; a map it lacks has both words 0.
	const PLCO_MissionMetaInfo* map = myMapList ? myMapList->FindMapByName(myMissionInfo->GetMissionFileName()) : nullptr;
	anInfo.myMapId = map ? locMapId(map->GetContentId()) : MapId();
	anInfo.myGameModeValue = myGameMode ? myGameMode->myTimeLeft : 0.0f;
	anInfo.myNumPlayers = static_cast<u8>(myPlayers.CountPresent());
	anInfo.myMaxPlayers = static_cast<u8>(mySettings->myMaxPlayers);
	// Every map of the map list, by the high word and then the low word.
	anInfo.myMapCycle.Clear();
	for (s32 i = 0; myMapList && i < myMapList->GetCount(); ++i)
		(void)anInfo.myMapCycle.Add(locMapId(myMapList->GetMap(i)->GetContentId()));
	std::sort(anInfo.myMapCycle.begin(), anInfo.myMapCycle.end(), [](const MapId& aFirst, const MapId& aSecond) {
		return aFirst.myHigh != aSecond.myHigh ? aFirst.myHigh < aSecond.myHigh : aFirst.myLow < aSecond.myLow;
	});
	return true;
}

bool PLG_Game::IsClanMatch()
{
	return mySettings->myIsClanMatchFlag;
}

bool PLG_Game::IsMatchMode()
{
	return mySettings->myMatchModeFlag;
}

bool PLG_Game::IsFPMMode()
{
	return mySettings->myFPMModeFlag;
}

s32 PLG_Game::PickWinner(s32 aFirstParticipant, s32 aSecondParticipant)
{
	if (aFirstParticipant == 0 || aSecondParticipant == 0)
		return 0;
	const s32 winner = myGameMode ? myGameMode->GetCurrentWinner() : 0;
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		const PLCO_PlayerInfo* record = myPlayers.GetRecord(i);
		if (!myPlayers.IsPresent(i) || !myPlayers.GetSlot(i)->myActiveFlag || !record ||
			record->myParticipantId != aSecondParticipant)
			continue;
		return record->myTeam == winner ? aSecondParticipant : aFirstParticipant;
	}
	return aFirstParticipant;
}

// ---------------------------------------------------------------------------
// Commands

bool PLG_Game::AddPlayer(PLCO_IPlayer* aPlayer, s32 aSkillLevel)
{
	const Scope enteredMatch(*this);
	// A player added back while a save loads finds the saved match and tells
	// nobody.
	const bool loadingFlag = PLCO_PersistenceManager::IsLoading();
	if (!loadingFlag)
		PrivFillMatchView();
	if (!myPlayers.AddPlayer(aPlayer, aSkillLevel))
		return false;
	if (!loadingFlag)
	{
		PrivReportPlayerAdded(aPlayer->GetPlayerIndex());
		// Every player starts the match as a spectator who sees everything.
		if (PLCO_PlayerInfo* record = aPlayer->GetPlayerInfo())
		{
			record->mySpectatorFlag = 1;
			record->mySpectatorMode = 2;
		}
	}
	return true;
}

void PLG_Game::ForceGameOver()
{
	const Scope enteredMatch(*this);
	if (mySinglePlayerFlag && myGameMode)
		myGameMode->GameOver(TVNG_GameMode::WINNER_TEAM_1, TVNG_GameMode::REASON_WALK_OVER);
}

void PLG_Game::WinGame()
{
	const Scope enteredMatch(*this);
	if (mySinglePlayerFlag && myGameMode)
		myGameMode->GameOver(TVNG_GameMode::WINNER_TEAM_1, TVNG_GameMode::REASON_WINNING_TEAM_SET);
}

void PLG_Game::RestartMap()
{
	const Scope enteredMatch(*this);
	// The step after this one ends the match for its restart (single
	// player only).
	myRestartRequestedFlag = true;
	if (mySinglePlayerFlag)
		PLG_StatisticsReporter::ReportMissionEnd();
}

void PLG_Game::LoadGame()
{
	const Scope enteredMatch(*this);
	myRestartAndLoadRequestedFlag = true;
}

void PLG_Game::NotifyProgramExit()
{
	const Scope enteredMatch(*this);
	if (mySinglePlayerFlag)
		PLG_StatisticsReporter::ReportMissionEnd();
}

bool PLG_Game::PlayerSetMatchReady(PLCO_IPlayer* aPlayer)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCheckedSenderSlot(aPlayer, "PlayerSetMatchReady");
	PLG_Player* entry = myPlayers.GetSlot(slot);
	if (!entry)
		return true;
	if (entry->myMatchReadyFlag)
		return PrivIgnore("PlayerSetMatchReady", "a player who is ready already ignored");
	entry->myMatchReadyFlag = true;
	QC_LOG("PLG_Game::PlayerSetMatchReady(): player %u is ready", slot);
	myPlayers.SetPlayerReady(slot);
	return true;
}

bool PLG_Game::ExitGame(PLCO_IPlayer* aPlayer)
{
	const Scope enteredMatch(*this);
	const u32 slot = myPlayers.FindSlot(aPlayer);
	if (!myPlayers.IsConnected(slot))
	{
		QC_LOG("PLG_Game::ExitGame(): a player not in the match asked to leave");
		return true;
	}
	myPlayers.CountCommand(aPlayer, 31);
	PrivFillMatchView();
	if (myHostedFlag || slot != 0)
	{
		myPlayers.RemovePlayer(slot, "Requested Exit", true);
		return myPlayers.CheckPlayerStatus();
	}
	// The local player of a game that is not hosted ends the game for all.
	myExitFlag = true;
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		if (!myPlayers.IsPresent(i) || myPlayers.IsLeavePending(i))
			continue;
		if (i != 0)
			(void)myPlayers.GetSlot(i)->myPlayer->ShowSystemMessage(24, 0, true, nullptr);
		myPlayers.RemovePlayer(i, "Server shutdown", true);
	}
	if (mySinglePlayerFlag)
		PLG_StatisticsReporter::ReportMissionEnd();
	return myPlayers.CheckPlayerStatus();
}

bool PLG_Game::PlayerHaveFinishedLoading(PLCO_IPlayer* aPlayer)
{
	const Scope enteredMatch(*this);
	// A human becomes active, and receives events, once it has loaded.
	const u32 slot = myPlayers.FindSlot(aPlayer);
	if (myPlayers.IsConnected(slot))
		myPlayers.GetSlot(slot)->myActiveFlag = true;
	else
		(void)PrivIgnore("PlayerHaveFinishedLoading", "a player not in the match ignored");
	// The player learns of everyone in the match, itself included: names,
	// teams and voice keys (a joined client's view knows them only so).
	for (u32 other = 0; aPlayer && myPlayers.IsConnected(slot) && other < PLG_PlayerContainer::NUM_SLOTS; ++other)
	{
		const PLCO_PlayerInfo* record = myPlayers.IsPresent(other) ? myPlayers.GetRecord(other) : nullptr;
		if (record && !aPlayer->PlayerEntersGame(static_cast<u8>(other), *record))
		{
			QC_ERROR("PLG_Game::PlayerHaveFinishedLoading(): PlayerEntersGame() failed");
			return false;
		}
		// The pictures the others' records hold.
		if (record)
			PLG_PlayerContainer::SendContentOf(*record, *aPlayer);
	}
	if (aPlayer && myGameMode && myPlayers.IsConnected(slot) && !myGameMode->SendPlayerStartData(*aPlayer))
	{
		QC_ERROR("myGameMode.SendPlayerStartData() failed");
		return false;
	}
	if (aPlayer && myCommandPoints && !myCommandPoints->ReportCreation(*aPlayer))
	{
		QC_ERROR("PLG_Game::PlayerHaveFinishedLoading(): the command points could not be described to the player");
		return false;
	}
	if (!myPlayers.IsConnected(slot))
		return true;
	if (!PrivSendWorldState(*aPlayer))
		return false;
	// A player who loads into a match whose game logic runs missed its start:
	// it learns it now, with the mode's clock and state and the zones each
	// team holds.
	if (PrivIsGameModeRunning() && !PrivSendRunningGameLogic(*aPlayer))
	{
		QC_ERROR("PLG_Game::PlayerHaveFinishedLoading(): the running game logic could not be told to the player");
		return false;
	}
	// A player who loads while the start's countdown runs, or once the match
	// has started, was not there when the countdown was announced: it learns
	// how far the countdown has gone (once while it runs).
	PLG_Player* entry = myPlayers.GetSlot(slot);
	const bool countdownFlag = !mySinglePlayerFlag && myWaitingForMatchStartFlag && myMatchStartTime != 0.0f &&
		!PrivIsGameModeOver() && !entry->myMatchStartSentFlag;
	const bool startedFlag = PrivIsGameModeRunning() && myMatchModeStartedFlag;
	if (countdownFlag || startedFlag)
	{
		const f32 elapsed = PrivGlobalFloat("myMatchStartDelayTime") - (myMatchStartTime - QI_Time::ourCurrentTime);
		if (!aPlayer->MatchStarting(elapsed))
		{
			QC_ERROR("PLG_Game::PlayerHaveFinishedLoading(): the match's start could not be told to the player");
			return false;
		}
		entry->myMatchStartSentFlag = true;
	}
	// The server script hears of the player once it has its starting data,
	// and then that it is ready.
	if (TVNG_Python* script = TVNG_Python::ourInstance)
	{
		const PLCO_PlayerInfo* info = myPlayers.GetRecord(slot);
		const s32 team = info ? info->myTeam : 0;
		(void)script->CallScriptedEventArgs("OnPlayerConnected", "ii", static_cast<s32>(slot), team);
		(void)script->CallScriptedEventArgs("OnPlayerReady", "ii", static_cast<s32>(slot), team);
	}
	return true;
}

void PLG_Game::ReportMatchEnd()
{
	const Scope enteredMatch(*this);
	// The restart request; a single-player game also reports the end of the
	// mission to the statistics service.
	myRestartRequestedFlag = true;
	if (mySinglePlayerFlag)
		PLG_StatisticsReporter::ReportMissionEnd();
}

void PLG_Game::ReportToStatsTracking()
{
	const Scope enteredMatch(*this);
	if (mySinglePlayerFlag)
		PLG_StatisticsReporter::ReportMissionEnd();
}

void PLG_Game::SetMatchEndFlag()
{
	const Scope enteredMatch(*this);
	myRestartAndLoadRequestedFlag = true;
}

bool PLG_Game::CreateGameMode()
{
	const Scope enteredMatch(*this);
	const char* name = nullptr;
	if (mySinglePlayerFlag)
	{
		name = Ice::GetMemberValue(myMissionInfo->GetSinglePlayerMissionStats(), "myGameModeSinglePlayer", Ice::FAIL_SILENT);
		if (!name || !name[0])
			name = "Domination";
	}
	else
	{
		name = myMissionInfo->GetGameMode();
		if (name && !name[0])
			name = nullptr;
	}
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* modeList = directory ? directory->GetGameModes() : nullptr;
	const Ice* settings = name ? Ice::GetMember(modeList, name, Ice::FAIL_SILENT) : nullptr;
	delete myGameMode;
	// The four built-in modes by name ("Domination" also for no name); any
	// other name is a scripted mode, made by the scripted-mode maker (the
	// match builder gives one), and without one it plays by the base rules.
	// A harness's own maker takes the place of all of them.
	const s32 modeType = TVNO_GameMode::GetModeTypeForName(name ? name : "Domination");
	if (myGameModeMaker)
		myGameMode = myGameModeMaker(modeList);
	else if (modeType == TVNO_GameMode::MODE_OTHER && myScriptedModeMaker)
		myGameMode = myScriptedModeMaker(settings);
	else if (modeType == TVNO_GameMode::MODE_DOMINATION)
		myGameMode = new TVNG_ModeDomination(settings);
	else if (modeType == TVNO_GameMode::MODE_TEAM_DEATHMATCH)
		myGameMode = new TVNG_ModeTDM(settings);
	else if (modeType == TVNO_GameMode::MODE_TUG_OF_WAR)
		myGameMode = new TVNG_ModeTOW(settings);
	else if (modeType == TVNO_GameMode::MODE_ASSAULT)
		myGameMode = new TVNG_ModeAssault(settings);
	else
		myGameMode = new TVNG_GameMode(modeType, settings);
	if (!myGameMode)
		return false;
	return myGameMode->Init(*myMissionInfo, modeList, name ? name : "Domination", !mySinglePlayerFlag);
}

void PLG_Game::ShutdownGame()
{
	const Scope enteredMatch(*this);
	myExitFlag = true;
	for (u32 i = myHostedFlag ? 0 : 1; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		if (PrivIsActiveSlot(i))
			(void)myPlayers.GetSlot(i)->myPlayer->Error(); // the host-shutdown event, slot 198
	}
}

bool PLG_Game::MoveSquadToPosition(PLCO_IPlayer* /*aPlayer*/, u32 /*aSquadId*/, f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aHeading*/, f32 /*aSpeed*/, u16 /*someFlags*/)
{
	const Scope enteredMatch(*this);
	return true;
}

bool PLG_Game::AttackUnitWithSquad(PLCO_IPlayer* /*aPlayer*/, u16 /*aUnitId*/, u16 /*aTargetUnitId*/)
{
	const Scope enteredMatch(*this);
	return true;
}
