// PLG_MatchContext: one match as the code below the game sees it, and which
// match the calling thread runs.
//
// The queries: what the units, rules, world and combat files ask of their
// match (its players and containers, the mission, the flags of the match
// flow, the command interface). PLG_Game implements them; those files
// include this header, never the game's, and reach the match through
// Current().
//
// The services: each per-match service keeps its process-wide name
// (PLG_UnitContainer::ourInstance and the others listed in Services) as a
// thread-local pointer, read as cheaply as a plain static. A match keeps its
// own values of them and installs them on its thread at every entry into it
// (a Scope: its construction, Init, each step, each command, its
// destruction); a service made while the match is entered
// registers in it, the way it registered in the process before. The match
// entered last stays installed until another is entered, LeaveCurrent is
// called or it is destroyed, so that a process of one match (the program,
// matchsim, the tests) reaches it between two entries as before. Entering
// another match first keeps the values of the one installed. Code that runs
// with no match (a container built alone in a test) sees the thread's own
// values. Two matches can so live in one process and be stepped alternately
// on one thread, or each on a thread of its own (but see QC_Rand15 below).
//
// A match starts from what its thread holds with no match installed: the
// map, the navigation mesh and the persistent instance set are the caller's
// world (PLCO_Map, TVNO_NavMeshManager, PLCO_PersistentInstanceSet), and a
// caller that builds a second match first leaves the current one
// (LeaveCurrent) and gives the thread a world of its own. A match's
// persistent objects live in its instance set, so saving it, dumping its
// state or finishing its load runs with it installed. Both random
// generators (QC_Rand15's seed and the thread's QC_Random) are part of the
// match as well; QC_Rand15 draws from one process-wide seed, so matches on
// two threads at once must not draw from it. A destroyed match leaves its
// thread what its services left behind (its world, for the caller to
// release), as the one match of a process always did. What stays per
// process: the statics the application makes once (PLG_GameStatics, the
// roles and support catalogues, the persistent type registry and the load
// in progress, the script interpreter) and the frame clock, which the
// caller sets before each step.
//
// One thread enters a match at a time. Ownership: the implementation owns
// its services; the context owns nothing.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_DamageModel;
class PLCO_IGame;
class PLCO_Map;
class PLCO_MissionInfo;
class PLCO_PeriodicTimers;
class PLCO_PersistentInstanceSet;
class PLCO_UnitTypeSet;
class PLG_AltitudeSlots;
class PLG_BuildingRelation;
class PLG_CloudContainer;
class PLG_DeployableContainer;
class PLG_FormationKeeperContainer;
class PLG_IBlastListener;
class PLG_IShooterProjectiles;
class PLG_IStatsTracking;
class PLG_ISupportProjectiles;
class PLG_ObjectBlastQueue;
template <s32 N>
class PLG_ObjectGridOf;
// The objects' grid (TVNG_GameObject::GRID_SLOT_OBJECTS, checked where the
// context is built).
using PLG_ObjectGrid = PLG_ObjectGridOf<1>;
class PLG_OrderBuildingLookup;
class PLG_PendingSupportReports;
class PLG_PlayerContainer;
class PLG_ProjectileContainer;
class PLG_UnitContainer;
class PLG_UnitRelation;
class PLG_Weather;
class PL_AIPlayerContainer;
class PL_CAI_TerrainData;
class TVNG_Agent;
class TVNG_AgentContainer;
class TVNG_BuildingContainer;
class TVNG_CommandPointContainer;
class TVNG_DifficultyModifiers;
class TVNG_GameMode;
class TVNG_GameObjectTable;
class TVNG_GameObject_DestroyableContainer;
class TVNG_NavMeshManager;
class TVNG_NukeGroundEffectManager;
class TVNG_PathManager;
class TVNG_PropContainer;
class TVNG_Python;
class TVNG_ResupplySquadsManager;
class TVNG_SpeedTreeContainer;
class TVNG_SquadDefinitionManager;
class TVNG_SupportMarkerManager;
class TVNG_TimedGroundEffectList;
class TVNG_VoipServer;
class TVNO_DeploymentZoneManager;
class TVNO_GameSetup;
class TVNO_NavMeshManager;
class TVNO_PolygonSearch;
class TVNO_StateManager;
class TVNR_IClientFactory;
template <typename T>
class QC_GrowingArray;

class PLG_MatchContext
{
public:
	// The match installed on the calling thread; null when none is, and
	// while the installed one is still being built or already torn down
	// (see AnswerQueries).
	static PLG_MatchContext* Current() { return ourCurrent; }
	// Keeps the installed match's values in it and gives the thread back
	// its own; nothing when no match is installed.
	static void LeaveCurrent();

	// The players and the match's containers.
	virtual PLG_PlayerContainer& GetPlayers() = 0;
	virtual PLG_UnitContainer& GetUnits() = 0;
	virtual TVNG_AgentContainer& GetAgents() = 0;
	virtual PLG_ObjectGrid& GetObjectGrid() = 0;
	virtual PLG_DeployableContainer& GetDeployables() = 0;
	virtual PLG_ObjectBlastQueue& GetObjectBlasts() = 0;
	virtual PLG_ProjectileContainer& GetProjectiles() = 0;
	virtual PLG_UnitRelation& GetUnitRelations() = 0;
	virtual PLG_BuildingRelation& GetBuildingRelations() = 0;
	virtual TVNG_SquadDefinitionManager& GetSquadDefinitions() = 0;
	virtual TVNG_ResupplySquadsManager& GetResupply() = 0;
	virtual TVNG_SpeedTreeContainer& GetSpeedTrees() = 0;
	virtual TVNG_NavMeshManager& GetNavMeshManager() = 0;
	virtual TVNG_NukeGroundEffectManager& GetNukeGroundEffects() = 0;
	virtual const PLG_Weather& GetWeather() const = 0;
	// The agent list the weapon sets' target searches fill and empty again;
	// one user at a time.
	virtual QC_GrowingArray<TVNG_Agent*>& GetTargetScratchList() = 0;
	// Null while the match has none (see the game's accessors).
	virtual TVNG_GameObject_DestroyableContainer* GetDestroyables() const = 0;
	virtual TVNG_BuildingContainer* GetBuildings() const = 0;
	virtual TVNG_CommandPointContainer* GetCommandPoints() const = 0;
	// What a breaking blast tells (null before the match's Init).
	virtual PLG_IBlastListener* GetBlastListener() const = 0;
	virtual PLG_CloudContainer* GetClouds() const = 0;
	virtual TVNG_PropContainer* GetProps() const = 0;
	virtual TVNG_GameMode* GetGameMode() const = 0;
	virtual const TVNG_DifficultyModifiers* GetDifficultyModifiers() const = 0;
	// The segment meets a game object of the match (the computer players'
	// approach positions).
	virtual bool LineHitsGameObject(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) = 0;

	// The mission and its data.
	virtual const PLCO_MissionInfo* GetMissionInfo() const = 0;
	virtual TVNO_GameSetup& GetSettings() const = 0;
	virtual PLCO_UnitTypeSet* GetUnitTypes() const = 0;
	virtual PLCO_DamageModel* GetDamageModel() const = 0;

	// The match flow.
	virtual bool AreAllUnitsDisabled() const = 0;
	virtual bool IsSinglePlayer() const = 0;
	virtual bool IsPaused() const = 0;
	virtual bool IsMatchMode() = 0;
	// Seconds the match has run.
	virtual f32 GetElapsedTime() const = 0;
	virtual void SetSpawnersDisabled(bool aFlag) = 0;
	virtual void ResetForNextRound() = 0;
	// The match's command interface, for the rules that command as a player.
	virtual PLCO_IGame& GetCommands() = 0;

	// The values of the per-match process-wide names while the match is not
	// entered; installed on the thread while it is.
	struct Services
	{
		// The match's own services.
		PLG_UnitContainer* myUnits = nullptr;
		TVNG_AgentContainer* myAgents = nullptr;
		TVNG_GameObjectTable* myGameObjects = nullptr;
		TVNG_PathManager* myPathManager = nullptr;
		TVNG_NavMeshManager* myNavMeshManager = nullptr;
		TVNG_BuildingContainer* myBuildings = nullptr;
		PLG_OrderBuildingLookup* myBuildingLookup = nullptr;
		PLG_PendingSupportReports* myPendingSupportReports = nullptr;
		TVNG_TimedGroundEffectList* myTimedGroundEffects = nullptr;
		TVNG_SupportMarkerManager* mySupportMarkers = nullptr;
		PLG_CloudContainer* myClouds = nullptr;
		PLG_AltitudeSlots* myAltitudeSlots = nullptr;
		PLG_FormationKeeperContainer* myFormationKeepers = nullptr;
		PLG_IShooterProjectiles* myShooterProjectiles = nullptr;
		PLG_ISupportProjectiles* mySupportProjectiles = nullptr;
		const u8* myForestMap = nullptr;
		// The neighbours of the match: null until their subsystems exist.
		TVNG_Python* myScriptHost = nullptr;
		PLG_IStatsTracking* myStatsTracking = nullptr;
		PL_AIPlayerContainer* myBots = nullptr;
		PL_CAI_TerrainData* myTerrainData = nullptr;
		TVNG_VoipServer* myVoiceServer = nullptr;
		TVNR_IClientFactory* myClientFactory = nullptr;
		// The match's values of pl_common's per-thread managers.
		PLCO_Map* myMap = nullptr;
		TVNO_NavMeshManager* myGroundMesh = nullptr;
		TVNO_StateManager* myUnitStates = nullptr;
		TVNO_DeploymentZoneManager* myDeploymentZones = nullptr;
		// The path store's search context, made on the thread that built
		// the match: the one that runs or ends it uses and frees it.
		TVNO_PolygonSearch* myPathSearch = nullptr;
		PLCO_PersistentInstanceSet* myPersistentInstances = nullptr;
		PLCO_PeriodicTimers* myPeriodicTimers = nullptr;
		s32 myLastRequestId = 0;
		// Both generators' state (QC_GetRandSeed, QC_Random::State).
		u32 myRandSeed = 0;
		u32 myThreadRandom[13] = {};
	};

	// Enters aMatch on the calling thread: installs the match's services
	// (the installed match keeps its own) and makes it Current(). The end of
	// a scope entered from another match installs that one again; entered
	// from no match, the match stays installed.
	class Scope
	{
	public:
		explicit Scope(PLG_MatchContext& aMatch);
		~Scope();
		Scope(const Scope&) = delete;
		Scope& operator=(const Scope&) = delete;

	private:
		PLG_MatchContext* myPrevious;
	};

	PLG_MatchContext(const PLG_MatchContext&) = delete;
	PLG_MatchContext& operator=(const PLG_MatchContext&) = delete;

protected:
	// Starts from the thread's own values and enters the match for the
	// implementation's construction, which ends it with
	// EndConstructionEntry. The implementation's destructor enters the
	// match first (BeginDestructionEntry); its members go while the match's
	// services are installed, and the thread keeps what they left.
	PLG_MatchContext();
	virtual ~PLG_MatchContext();
	void EndConstructionEntry();
	void BeginDestructionEntry();
	// Whether Current() names this match while it is installed: from the
	// point of its construction where it can answer, to the point of its
	// destruction where its members start to go (before and after, it is
	// a match that does not exist yet or any more, while its services stay
	// installed for its members).
	void AnswerQueries(bool anAnsweringFlag);

private:
	static Services PrivTake();
	static void PrivInstall(const Services& someServices);
	// Installs aMatch (null: the thread's own values).
	static void PrivSwitchTo(PLG_MatchContext* aMatch);

	// The match whose services are installed, and the one Current() names.
	static inline thread_local PLG_MatchContext* ourInstalled = nullptr;
	static inline thread_local PLG_MatchContext* ourCurrent = nullptr;

	Services myServices;
	bool myAnsweringFlag = false;
	// The match installed when the construction began.
	PLG_MatchContext* myBuiltFrom;
};
