/*
 * Swaps the set of global service pointers and counters that game code works through, so that
 * several matches can take turns on one thread. PrivTake reads the whole set, PrivInstall writes
 * it, and PrivSwitchTo parks the outgoing set with its owner before it installs the next.
 * ourInstalled names the match whose set is in place, or null for the thread's own. ourCurrent
 * names that same match only while it answers queries. Scope nests such switches, and the entry
 * methods bracket a match's construction and destruction.
 */
#include "PLG_MatchContext.h"

#include "PLCO_Map.h"
#include "PLCO_PeriodicTimers.h"
#include "PLCO_PersistenceManager.h"
#include "PLG_CloudContainer.h"
#include "PLG_CopterMover.h"
#include "PLG_FormationKeeper.h"
#include "PLG_ObjectGrid.h"
#include "PLG_ISupportProjectiles.h"
#include "PLG_PendingSupportReports.h"
#include "PLG_ShooterServices.h"
#include "PLG_StatisticsReporter.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PLG_UnitOrderParts.h"
#include "PL_AIPlayerContainer.h"
#include "PL_CAI_TerrainData.h"
#include "QC_Random.h"
#include "TVNG_AgentContainer.h"
#include "TVNG_BuildingContainer.h"
#include "TVNG_GameObjectTable.h"
#include "TVNG_NavMeshManager.h"
#include "TVNG_PathManager.h"
#include "TVNG_Python.h"
#include "TVNG_SupportMarkerManager.h"
#include "TVNG_TimedGroundEffectList.h"
#include "TVNG_VoipServer.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_PolygonSearch.h"
#include "TVNO_Request.h"
#include "TVNO_StateManager.h"
#include "TVNR_IClientFactory.h"

#include <cstring>
#include <type_traits>

static_assert(std::is_same_v<PLG_ObjectGrid, PLG_ObjectGridOf<TVNG_GameObject::GRID_SLOT_OBJECTS>>, "the context names the objects' grid");
// Guards the memcpy in PrivTake and PrivInstall: with unequal sizes one of them would write past
// its target.
static_assert(sizeof(QC_Random::State) == sizeof(PLG_MatchContext::Services::myThreadRandom), "the match keeps the thread generator's state as its words");

// Copies pointers and plain values and changes nothing, so no ownership moves. Each field read
// here needs its counterpart in PrivInstall; a service added to only one of the two would stay
// behind from one match into the next.
PLG_MatchContext::Services PLG_MatchContext::PrivTake()
{
	Services services;
	services.myUnits = PLG_UnitContainer::ourInstance;
	services.myAgents = TVNG_AgentContainer::ourInstance;
	services.myGameObjects = TVNG_GameObjectTable::ourInstance;
	services.myPathManager = TVNG_PathManager::ourInstance;
	services.myNavMeshManager = TVNG_NavMeshManager::ourInstance;
	services.myBuildings = TVNG_BuildingContainer::ourInstance;
	services.myBuildingLookup = PLG_OrderBuildingLookup::ourInstance;
	services.myPendingSupportReports = PLG_PendingSupportReports::ourInstance;
	services.myTimedGroundEffects = TVNG_TimedGroundEffectList::ourInstance;
	services.mySupportMarkers = TVNG_SupportMarkerManager::ourInstance;
	services.myClouds = PLG_CloudContainer::ourInstance;
	services.myAltitudeSlots = PLG_AltitudeSlots::ourInstance;
	services.myFormationKeepers = PLG_FormationKeeperContainer::ourInstance;
	services.myShooterProjectiles = PLG_IShooterProjectiles::ourInstance;
	services.mySupportProjectiles = PLG_ISupportProjectiles::ourInstance;
	services.myForestMap = PLG_Unit::ourForestMap;
	services.myScriptHost = TVNG_Python::ourInstance;
	services.myStatsTracking = PLG_IStatsTracking::ourInstance;
	services.myBots = PL_AIPlayerContainer::ourInstance;
	services.myTerrainData = PL_CAI_TerrainData::ourInstance;
	services.myVoiceServer = TVNG_VoipServer::ourInstance;
	services.myClientFactory = TVNR_IClientFactory::ourInstance;
	services.myMap = PLCO_Map::GetInstance();
	services.myGroundMesh = TVNO_NavMeshManager::GetInstance();
	services.myUnitStates = TVNO_StateManager::GetInstance();
	services.myDeploymentZones = TVNO_DeploymentZoneManager::GetExisting();
	services.myPathSearch = TVNO_PolygonSearch::GetInstance();
	services.myPersistentInstances = PLCO_PersistenceManager::GetCurrentInstances();
	services.myPeriodicTimers = PLCO_PeriodicTimers::ourInstance;
	// From here on values are kept, not pointers: with its own request counter and random states a
	// match continues its sequences where it left them, whatever other matches drew in between.
	services.myLastRequestId = TVNO_Request::GetLastRequestId();
	services.myRandSeed = QC_GetRandSeed();
	const QC_Random::State random = QC_Random::GetState();
	std::memcpy(services.myThreadRandom, &random, sizeof(random));
	return services;
}

// Overwrites the whole set without saving it, so the caller must have taken the outgoing values
// first.
void PLG_MatchContext::PrivInstall(const Services& someServices)
{
	PLG_UnitContainer::ourInstance = someServices.myUnits;
	TVNG_AgentContainer::ourInstance = someServices.myAgents;
	TVNG_GameObjectTable::ourInstance = someServices.myGameObjects;
	TVNG_PathManager::ourInstance = someServices.myPathManager;
	TVNG_NavMeshManager::ourInstance = someServices.myNavMeshManager;
	TVNG_BuildingContainer::ourInstance = someServices.myBuildings;
	PLG_OrderBuildingLookup::ourInstance = someServices.myBuildingLookup;
	PLG_PendingSupportReports::ourInstance = someServices.myPendingSupportReports;
	TVNG_TimedGroundEffectList::ourInstance = someServices.myTimedGroundEffects;
	TVNG_SupportMarkerManager::ourInstance = someServices.mySupportMarkers;
	PLG_CloudContainer::ourInstance = someServices.myClouds;
	PLG_AltitudeSlots::ourInstance = someServices.myAltitudeSlots;
	PLG_FormationKeeperContainer::ourInstance = someServices.myFormationKeepers;
	PLG_IShooterProjectiles::ourInstance = someServices.myShooterProjectiles;
	PLG_ISupportProjectiles::ourInstance = someServices.mySupportProjectiles;
	PLG_Unit::ourForestMap = someServices.myForestMap;
	TVNG_Python::ourInstance = someServices.myScriptHost;
	PLG_IStatsTracking::ourInstance = someServices.myStatsTracking;
	PL_AIPlayerContainer::ourInstance = someServices.myBots;
	PL_CAI_TerrainData::ourInstance = someServices.myTerrainData;
	TVNG_VoipServer::ourInstance = someServices.myVoiceServer;
	TVNR_IClientFactory::ourInstance = someServices.myClientFactory;
	(void)PLCO_Map::ExchangeCurrent(someServices.myMap);
	(void)TVNO_NavMeshManager::ExchangeCurrent(someServices.myGroundMesh);
	(void)TVNO_StateManager::ExchangeCurrent(someServices.myUnitStates);
	(void)TVNO_DeploymentZoneManager::ExchangeCurrent(someServices.myDeploymentZones);
	(void)TVNO_PolygonSearch::ExchangeCurrent(someServices.myPathSearch);
	(void)PLCO_PersistenceManager::SetCurrentInstances(someServices.myPersistentInstances);
	PLCO_PeriodicTimers::ourInstance = someServices.myPeriodicTimers;
	TVNO_Request::SetLastRequestId(someServices.myLastRequestId);
	QC_SeedRand(someServices.myRandSeed);
	QC_Random::State random;
	std::memcpy(&random, someServices.myThreadRandom, sizeof(random));
	// The words were taken from the generator itself, so they are in range.
	(void)QC_Random::SetState(random);
}

// ---------------------------------------------------------------------------
// Entering and leaving

namespace
{
	// The thread's own values while a match is installed.
	thread_local PLG_MatchContext::Services locThreadServices;
}

// Null stands for the thread's own set. From match A to match B, the live values go into A's
// myServices and B's are installed, while locThreadServices keeps what it held since the thread
// last left its own set.
void PLG_MatchContext::PrivSwitchTo(PLG_MatchContext* aMatch)
{
	if (ourInstalled == aMatch)
		return;
	// Taken afresh at each switch, because the services and counters may have changed since the
	// set was installed.
	if (ourInstalled)
		ourInstalled->myServices = PrivTake();
	else
		locThreadServices = PrivTake();
	PrivInstall(aMatch ? aMatch->myServices : locThreadServices);
	ourInstalled = aMatch;
	// A match that does not answer yet is installed all the same; only ourCurrent stays null for
	// it.
	ourCurrent = aMatch && aMatch->myAnsweringFlag ? aMatch : nullptr;
}

void PLG_MatchContext::LeaveCurrent()
{
	PrivSwitchTo(nullptr);
}

PLG_MatchContext::Scope::Scope(PLG_MatchContext& aMatch)
	: myPrevious(ourInstalled)
{
	PrivSwitchTo(&aMatch);
}

// Without a previous match the scope's match stays installed, so a following Scope on it returns
// early in PrivSwitchTo. LeaveCurrent brings the thread's own set back. A previous match must
// still exist here.
PLG_MatchContext::Scope::~Scope()
{
	if (myPrevious)
		PrivSwitchTo(myPrevious);
}

// ---------------------------------------------------------------------------
// The implementation's life

PLG_MatchContext::PLG_MatchContext()
	: myBuiltFrom(ourInstalled)
{
	// Back to the thread's own set first; otherwise a match built from within another would start
	// with copies of that one's service pointers.
	PrivSwitchTo(nullptr);
	myServices = PrivTake();
	PrivSwitchTo(this);
}

PLG_MatchContext::~PLG_MatchContext()
{
	// The thread keeps what the services left; nothing more to install.
	if (ourInstalled == this)
	{
		// No set is taken or installed here, so the live values simply become the thread's own,
		// and the next PrivSwitchTo saves them as such.
		ourInstalled = nullptr;
		ourCurrent = nullptr;
	}
}

// Returns to the match that was installed when construction began. Without one, the new match
// stays installed.
void PLG_MatchContext::EndConstructionEntry()
{
	if (myBuiltFrom)
		PrivSwitchTo(myBuiltFrom);
}

// Comes before the services are torn down, so that they find and clear their own match's pointers
// and not another's.
void PLG_MatchContext::BeginDestructionEntry()
{
	PrivSwitchTo(this);
}

void PLG_MatchContext::AnswerQueries(bool anAnsweringFlag)
{
	myAnsweringFlag = anAnsweringFlag;
	// While another set is installed only the flag changes, and PrivSwitchTo applies it on the
	// next entry.
	if (ourInstalled == this)
		ourCurrent = anAnsweringFlag ? this : nullptr;
}
