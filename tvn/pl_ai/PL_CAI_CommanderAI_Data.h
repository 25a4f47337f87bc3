// The blackboard of one computer player's AI: the tuning values read from
// its AI file and the constants file that file names, its decision trees,
// its positioning rule table, the per-step lists of its zones, the managers
// the trees ask, its platoons, and the military settings that saves keep
// (PL_CAI_MilitaryBrain_Parameters). The commander creates it and every
// other piece of the AI reads and writes it.
//
// Files read by Init (a missing member reads 0):
//   AI file         "ConstantsFile" (the constants file's name);
//                   "Advanced": myDefaultAwareness, the zone radii, the
//                   awareness modifier, mySquadCohesionValue,
//                   myEnemyGroupDistance;
//                   "NearConstants": the death, scout, assumed-enemy,
//                   opponent-activity and formation values;
//                   "myBrain": the six base values (each at least 150), the
//                   six maximum bonuses, myEnemyGroupAttackWillingness,
//                   myMaxNrOfUnits, myEnforcedBuyDelay;
//                   "myTrees"."myTree"."myChilds" and
//                   "myTrees"."mySupportWeaponTree"."myChilds": the trees.
//   constants file  "Constants": myInfluenceMapResolution and
//                   myScoutMapResolution (cells per map side; both 1 to
//                   1024), myStealthCompenstationFactor,
//                   myInfluenceUpdateStep.
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PL_CAI_BuildingContainer.h"
#include "PL_CAI_CommanderRecords.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_ForbiddenCircles.h"
#include "PL_CAI_MilitaryBrain_Parameters.h"
#include "PL_CAI_OpponentActivityMap.h"
#include "PL_CAI_PositionSetup.h"
#include "PL_CAI_StepAnalyser.h"
#include "PL_CAI_StrategicMapOrder.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <memory>
#include <vector>

class Ice;
class PLCO_MissionInfo;
class TVNO_BuildingTypeSet;
class PL_CAI_Analyser;
class PL_CAI_DecisionTree;
class PL_CAI_GameWrapper;
class PL_CAI_Manager;
class PL_CAI_GameObjectContainer;
class PL_CAI_GameUnit;
class PL_CAI_Platoon;
class PL_CAI_CoarseMapBlock;
class PL_CAI_ScoutMap;
class PL_CAI_Zone;
class PL_CAI_Objective;
struct PL_CAI_PerimeterPoint;
struct PL_CAI_Type;
struct PL_CAI_UnitStatistics;

class PL_CAI_CommanderAI_Data : public PLCO_Persistent<PL_CAI_CommanderAI_Data>
{
public:
	static constexpr const char* ourPersistentTypeName = "PL_CAI_CommanderAI_Data";
	static constexpr f32 ourMinBaseValue = 150.0f;
	// Cells per map side of the AI's grids; the map's own analysis grid has
	// 513.
	static constexpr s32 ourMaxMapResolution = 1024;

	// What the commander's creation hands over.
	struct Setup
	{
		// The persistent instance id of the commander, its data and its
		// military settings (the bot's, so that a load finds them whatever
		// bots came and went before); 0: the next free ones.
		u32 myInstanceId = 0;
		s32 myAIIndex = 0;
		// The bot's number for messages.
		s32 myAINumber = 0;
		// The bot's role (its key, the name hash of the role's "myRole").
		u32 myRole = 0;
		const PLCO_MissionInfo* myMission = nullptr;
		// The match's building types (null: the AI knows no buildings).
		const TVNO_BuildingTypeSet* myBuildingTypes = nullptr;
		PL_CAI_GameWrapper* myWrapper = nullptr;
		bool mySinglePlayerFlag = false;
		// The bot's skill level (3: hard).
		s32 mySkillLevel = 0;
		// A save is being loaded: the saved military settings stay.
		bool myLoadingFlag = false;
		// The match runs in FPM mode.
		bool myFPMFlag = false;
		// Platoon counts of the skirmish AI definitions (the bot
		// container's), by game mode.
		s32 myPlatoonsForFPM = 4;
		s32 myPlatoonsForToW = 1;
		s32 myPlatoonsForAssault = 1;
		s32 myPlatoonsForTeamDeathMatch = 1;
	};

	// The mission-generation switches, in their order.
	enum MissionSwitch : s32
	{
		GENERATE_REQUEST,
		GENERATE_ONLY_REQUEST,
		GENERATE_CAPTURE,
		GENERATE_BREAK,
		GENERATE_DEFEND,
		GENERATE_BACKUP,
		GENERATE_FIRE_SUPPORT,
		GENERATE_ANTI_AIR,
		GENERATE_HEALING,
		GENERATE_AIR_ESCORT,
		GENERATE_ENEMY_GROUP,
		GENERATE_ENEMY_GROUP_BACKUP,
		GENERATE_FORTIFY_AREA,
		GENERATE_ATTACK_AREA,
		GENERATE_HOLD_AREA,
		NUM_MISSION_SWITCHES,
	};

	explicit PL_CAI_CommanderAI_Data(const Setup& aSetup);
	~PL_CAI_CommanderAI_Data() override;

	// Reads the AI file and its constants file and builds the trees and the
	// rule table. False (the first problem logged) when the constants file
	// does not load, a map resolution is not above 0, a tree cannot be
	// built or a base value is below 150.
	[[nodiscard]] bool Init(const Ice* anAIFile);
	// The military settings of the AI file (the military brain reads them
	// at its start): the brain settings, the number of platoons, the
	// mission-generation switches and, unless a save is being loaded, the
	// saved military settings.
	void ReadBrainSettings(const Ice* anAIFile);

	// Takes the manager (owned from now on) into the per-step manager list
	// and lets it do its first bookkeeping.
	void AddStepObject(PL_CAI_Manager* aManager);
	// The per-step analysis of one due AI step (commander/PL_CAI_CommanderAI_DataStep.cpp):
	// danger sets, map services, assumed enemies, enemy groups, influence
	// steps, analysers, platoon analysis, perimeter points, unit analysis,
	// own units' update, managers, free units, group centres, order expiry,
	// the peak report.
	void Step();
	// The free units rebuilt from the own units (step 16 of Step); the
	// military brain calls it when it hands new units to its platoons.
	void CollectFreeUnits() { PrivRebuildFreeUnits(); }
	// Every manager's bookkeeping (step 15 of Step; the analysers are told
	// at step 8).
	void Update();

	// Empties the per-step unit and zone lists.
	void ClearPerStepLists();

	// Danger points (sets 1 and 2) and the impact of a ballistic
	// projectile launched with aVelocity (world units per second) from
	// aPosition: a danger point where it lands, alive until it lands.
	void AddDangerPoint(f32 anX, f32 aZ, f32 aRadius, f32 anExpiry);
	void PredictImpact(const QC_Vector3f& aVelocity, const QC_Vector3f& aPosition);
	// Builds the record of the support weapon aName (nothing when the bot
	// has it already or no type has that name).
	void AddSupportWeapon(const char* aName);

	// Lookups (commander/PL_CAI_CommanderAI_DataLookups.cpp). Null, -1 or
	// false when nothing matches.
	PL_CAI_Zone* GetVictorylocationIfCloseToPosition(f32 anX, f32 aZ) const;
	PL_CAI_Zone* GetVictoryLocationClosestToPosition(f32 anX, f32 aZ) const;
	PL_CAI_Zone* FindVictoryLocation(s32 anId) const;
	PL_CAI_Zone* FindOwnVictoryLocation(s32 anId) const;
	PL_CAI_Zone* FindNeutralVictoryLocation(s32 anId) const;
	PL_CAI_Zone* FindEnemyVictoryLocation(s32 anId) const;
	PL_CAI_Zone* FindNeutralLZZone(s32 anId) const;
	static PL_CAI_Zone* ClosestVictoryLocation(f32 anX, f32 aZ, const std::vector<PL_CAI_Zone*>& someZones);
	s32 MaxPerimeterPointCount() const;
	s32 CountFriendlyFortifications(const PL_CAI_PerimeterPoint& aPoint) const;
	s32 FindPerimeterPointIndex(s32 anId) const;
	PL_CAI_GameUnit* FindUnit(u16 anId) const;
	PL_CAI_GameUnit* FindEnemyUnit(u16 anId) const;
	PL_CAI_GameUnit* FindOwnUnit(u16 anId) const;
	PL_CAI_Platoon* FindPlatoon(u16 anId) const;
	PL_CAI_Platoon* FindPlatoonOfUnit(const PL_CAI_GameUnit& aUnit) const;
	PL_CAI_EnemyGroup* FindEnemyGroupOfUnit(u16 anId) const;
	PL_CAI_EnemyGroup* FindEnemyGroupTouchingUnits(const std::vector<u16>& someIds) const;
	bool UnitTouchesGroup(PL_CAI_EnemyGroup& aGroup, const PL_CAI_GameUnit& aUnit) const;
	static bool UnitTouchesGroupCircle(const PL_CAI_EnemyGroup& aGroup, const PL_CAI_GameUnit& aUnit, f32 aRadius, f32 aCentreX, f32 aCentreZ);
	// Queries: each appends to aResult.
	void GetEnemyFortificationsInSet(std::vector<PL_CAI_GameUnit*>& aResult, const std::vector<s32>& someFortificationIds) const;
	void GetFortificationsInSet(std::vector<PL_CAI_GameUnit*>& aResult, const std::vector<s32>& someFortificationIds) const;
	void GetEnemyGroupsNear(std::vector<PL_CAI_EnemyGroup*>& aResult, f32 anX, f32 aZ, f32 aDistance) const;
	void GetCategory0EnemiesNear(std::vector<PL_CAI_GameUnit*>& aResult, f32 anX, f32 aZ) const;
	void GetEnemiesNear(std::vector<PL_CAI_GameUnit*>& aResult, f32 anX, f32 aZ, f32 aDistance) const;
	void GetEnemiesInCircles(std::vector<PL_CAI_GameUnit*>& aResult, const std::vector<PL_CAI_Simple_Zone>& someCircles) const;
	// Strength near a position (1 + the sums).
	f32 EnemyGroupStrengthNear(f32 aRadius, f32 anX, f32 aZ) const;
	f32 EnemyUnitStrengthNear(f32 aRadius, f32 anX, f32 aZ) const;
	// Whether a zone-capturing unit of another of this bot's platoons, or of
	// a teammate, stands within aRadius (x, z; the edge counts) of the point:
	// the zone is covered by others (PL_CAI_CommanderAI_DataZoneQueries.cpp).
	bool FriendlyCapturerNear(f32 anX, f32 aZ, f32 aRadius, s32 anExcludedPlatoonId) const;
	f32 StrongestPlatoonStrength() const;
	void RaisePeakPlatoonStrength();
	// Moves (x, z) by the bot's aim error within the playable rectangle.
	void ScatterPosition(f32& anX, f32& aZ) const;
	// A unit's combat strength with this bot's statistics.
	f32 GetUnitStrength(const PL_CAI_GameUnit& aUnit) const;

	// Bookkeeping. The ability state of the bot's unit aUnitId (in the unit
	// view): its type's first special ability when anAbilityId names it,
	// else its second.
	void SetSpecialAbilityPending(u16 aUnitId, s32 anAbilityId);
	void SetSpecialAbilityResetting(u16 aUnitId, s32 anAbilityId);
	void SetSpecialAbilityReady(u16 aUnitId, s32 anAbilityId);
	void StopAwaitingUnit(s32 aTypeId);
	bool HasSupportWeapon(const char* aName) const;
	void SupportWeaponReady(u32 aTypeHash);
	void SupportWeaponNotUsed(u32 aTypeHash);
	void SupportWeaponUsed(u32 aTypeHash);
	void ClearOrdersOfSquad(s32 aSquadId);
	void SetAllowedTAZones(const std::vector<PL_CAI_Simple_Zone>& someCircles);
	void UpdateTacticalAidWait();

	// Strategic-map orders (commander/PL_CAI_CommanderAI_DataOrders.cpp).
	// A teammate's request (RequestSent): false (logged) when the bot is
	// not a skirmish AI (stance 2) or the named unit does not exist; true
	// when an order was made or the request is ignored (no victory
	// locations, duplicates, barrages at units, other types).
	bool StrategicMapCreateOrder(s32 aRequestType, s32 anOrderId, u8 aSenderSlot, f32 anAcceptWindow, s32 aTargetUnitId, f32 anX, f32 aZ,
		u32 aTacticalAidName);
	// The scripts' hold orders: each replaces every order.
	void HoldAreaLine(s32 aStance, const std::vector<PL_CAI_StrategicMap_Order::Point>& someStripes, f32 aStripeWidth,
		const std::vector<PL_CAI_StrategicMap_Order::Point>& someKillZoneCentres, const std::vector<f32>& someKillZoneRadii, bool aSpreadOutFlag,
		bool aHeightAdvantageFlag, bool aFlankingFlag);
	void HoldZone(s32 aStance, const std::vector<PL_CAI_StrategicMap_Order::Point>& someKillZoneCentres, const std::vector<f32>& someKillZoneRadii,
		f32 aRadius, f32 anX, f32 aZ);
	void HoldCommandPointArea(s32 aStance, f32 anX, f32 aZ);
	// The game's RequestAccepted: accepted by this bot's slot marks its
	// orders of that id accepted, by another player removes them.
	void OnRequestAccepted(s32 anOrderId, u8 aPlayerSlot);
	// The first order with the sender's request id anOrderId, or null.
	PL_CAI_StrategicMap_Order* FindOrder(s32 anOrderId) const;
	// End of each step: drops orders not accepted in time and orders past
	// their expiry (scripted orders never expire).
	void ExpireOrders();
	void RemoveOrders(s32 anOrderId);
	void ClearOrders();

	// Map refreshes of influence step B.
	void RefreshOpponentActivity();
	void RebuildInfluenceGrid();
	// The influence work itself: aGrid (aRes x aRes) set to the city-block
	// distance in cells from the given unit positions (x, z pairs; those
	// off the grid mark nothing) and zone circles (x, z, radius each).
	static void BuildInfluenceGrid(std::vector<u16>& aGrid, s32 aRes, f32 aCellSizeX, f32 aCellSizeZ, const std::vector<f32>& someUnitPositions,
		const std::vector<PL_CAI_Simple_Zone>& someZones);
	// The influence grid's value at (x, z); 65535 off the map.
	u16 GetInfluenceAt(f32 anX, f32 aZ) const;

	// Persistence of the platoons' unit and transport state and the
	// influence counters (commander/PL_CAI_CommanderAI_DataPersistence.cpp).
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;
	// A load's saved platoon members, commanded units, mission-state
	// records and enemy lists back into the platoons (records naming a
	// platoon that does not exist are logged and skipped), then
	// RestoreTransportRelations (AI root, first step after a load, when the
	// bot's units are back).
	void RestorePlatoonUnits();
	// A unit of the bot's view is gone before the first step after a load
	// gave the platoons their saved members: the saved records let it go as
	// each platoon that holds it would (PL_CAI_Platoon::ReleaseUnit: the last
	// record of the platoon takes its place, and when it was commanded the
	// first other member of its squad takes the command), so the platoons
	// get their members in the order of the match that never stopped.
	void ForgetUnitOfLoad(s32 anId);
	// Gives each platoon its saved transport relations.
	void RestoreTransportRelations();
	// The saved scout map, opponent activity map and influence grid back
	// (Init, once it has made the maps): the missions are weighed by them.
	// A saved map whose rows do not fit the map the constants make is logged
	// and the map stays as made.
	void RestoreMaps();
	// The saved state of the support-weapon managers back into the managers
	// the trees made (Init, after RestoreMaps): each record to the manager
	// of its index among the support-weapon managers, in the order the
	// trees made them. A record whose index names no such manager, or whose
	// name is not that manager's weapon, is logged and dropped.
	void RestoreSupportWeapons();
	// Most support-weapon records a load takes, and the bound of their
	// indices.
	static constexpr s32 ourMaxSavedSupportWeapons = 256;
	// Bounds of a load: platoon indices below ourMaxSavedPlatoons, at most
	// ourMaxSavedRecords records of the four kinds together.
	static constexpr s32 ourMaxSavedPlatoons = 1000;
	static constexpr size_t ourMaxSavedRecords = 100000;

	// Setup values.
	const Setup& GetSetup() const { return mySetup; }
	s32 GetGameMode() const { return myGameMode; }
	s32 GetAIRoleType() const { return myAIRoleType; }
	// The role type as the role gives it (Init); tests set it directly.
	void SetAIRoleType(s32 aRoleType) { myAIRoleType = aRoleType; }

	PL_CAI_MilitaryBrain_Parameters myParameters;
	PL_CAI_PositionSetup myPositionSetup;
	// The map's enterable buildings, filled by Init.
	PL_CAI_BuildingContainer myBuildings;
	std::unique_ptr<PL_CAI_DecisionTree> myMainTree;
	std::unique_ptr<PL_CAI_DecisionTree> mySupportWeaponTree;
	std::vector<std::unique_ptr<PL_CAI_Manager>> myManagers;
	// The analysers told each step before the maps are refreshed (the
	// military brain makes them).
	std::vector<std::unique_ptr<PL_CAI_StepAnalyser>> myAnalysers;
	// The mission ids the platoons check their current mission against;
	// the military brain empties it each update.
	std::vector<s32> myCheckedMissionIds;
	// The circles the platoons' units keep out of (each platoon fills the
	// first set anew in its update).
	PL_CAI_ForbiddenCircles myForbiddenCircles;
	// Platoons (owned); none until the platoons of the military brain exist.
	std::vector<std::unique_ptr<PL_CAI_Platoon>> myPlatoons;

	// Per-step lists (not owned), emptied by ClearPerStepLists and filled
	// by the unit view's sorting and the AI root's zone publishing. What
	// the bot knows of the enemy is what its team sees.
	std::vector<PL_CAI_GameUnit*> myOwnUnits;
	std::vector<PL_CAI_GameUnit*> myTeammateUnits;
	std::vector<PL_CAI_GameUnit*> myTeammateFortifications;
	std::vector<PL_CAI_GameUnit*> myVisibleEnemies;
	std::vector<PL_CAI_GameUnit*> myEnemyFortifications;
	std::vector<PL_CAI_GameUnit*> myVisibleNeutrals;
	std::vector<PL_CAI_GameUnit*> myRememberedEnemies;
	std::vector<PL_CAI_GameUnit*> myRememberedNeutrals;
	std::vector<PL_CAI_Zone*> myOwnVictoryLocations;
	std::vector<PL_CAI_Zone*> myNeutralVictoryLocations;
	std::vector<PL_CAI_Zone*> myEnemyVictoryLocations;
	std::vector<PL_CAI_Zone*> myOwnLZZones;
	std::vector<PL_CAI_Zone*> myNeutralLZZones;
	std::vector<PL_CAI_Zone*> myEnemyLZZones;
	std::vector<PL_CAI_Objective*> myActiveObjectives;

	// Rebuilt by Step.
	std::vector<PL_CAI_PerimeterPoint*> myPerimeterPoints;
	std::vector<s32> myVictoryLocationIds;
	std::vector<PL_CAI_GameUnit*> myFreeUnits;
	std::vector<PL_CAI_GameUnit*> myFreeUnitsWithObjective;
	std::vector<std::unique_ptr<PL_CAI_EnemyGroup>> myEnemyGroups;
	// Indices into mySupportWeapons.
	std::vector<s32> mySupportWeaponsWithSpawners;

	// Kept across steps.
	std::vector<PL_CAI_AssumedEnemy> myAssumedEnemies;
	std::vector<PL_CAI_UnseenShot> myUnseenShots;
	std::vector<PL_CAI_SupportWeaponRecord> mySupportWeapons;
	std::vector<s32> myAwaitedUnitTypeIds;
	// Sets 0, 1 and 2; set 1 is what the commander's danger marking uses.
	PL_CAI_DangerSet myDangerSets[3];
	// The copy of the three sets that the path costs read.
	PL_CAI_DangerSet mySharedDangerSets[3];
	std::unique_ptr<PL_CAI_OpponentActivityMap> myOpponentActivityMap;
	// How lately each part of the map was seen by the bot's units (made by
	// Init; null when the match has no map).
	std::unique_ptr<PL_CAI_ScoutMap> myScoutMap;
	// The coarse per-map buffers (made by Init, released and deleted with
	// the data).
	struct CoarseMapBlockDeleter
	{
		void operator()(PL_CAI_CoarseMapBlock* aBlock) const;
	};
	std::unique_ptr<PL_CAI_CoarseMapBlock, CoarseMapBlockDeleter> myCoarseMapBlock;
	// The bot's unit view (the AI root's), through which the analysis asks
	// whether a unit still exists (null: none does).
	PL_CAI_GameObjectContainer* myObjects = nullptr;
	// The unit statistics of the match (null: not built).
	const PL_CAI_UnitStatistics* myUnitStatistics = nullptr;
	// The mean myAPsPerSecond of the victory locations, set once.
	f32 myAverageAPsPerSecond = 0.0f;
	bool myPeakReportRequestFlag = false;
	bool myWaitForTacticalAidFlag = false;
	// Support-weapon use (the support-weapon managers): the game time of the
	// last order the game did not confirm (tactical aid waits 30 s after
	// it; saved), and whether a manager holds a unit-targeted weapon.
	f32 myLastSupportWeaponUseTime = 0.0f;
	bool myHasUnitTargetedWeaponFlag = false;
	// The saved platoon state of a load, until applied.
	std::vector<PL_CAI_SavedTransportRelation> mySavedTransportRelations;
	std::vector<PL_CAI_SavedTransportedUnit> mySavedTransportedUnits;
	std::vector<PL_CAI_SavedPlatoonUnit> mySavedPlatoonUnits;
	std::vector<PL_CAI_SavedUnitToCommand> mySavedUnitsToCommand;
	std::vector<PL_CAI_SavedPlatoonState> mySavedPlatoonStates;
	PL_CAI_SavedMaps mySavedMaps;
	// The support-weapon managers' saved state of a load, until Init has
	// made the managers.
	std::vector<PL_CAI_SavedSupportWeapon> mySavedSupportWeapons;

	// Constants.
	s32 myInfluenceMapResolution = 0;
	s32 myScoutMapResolution = 0;
	f32 myStealthCompenstationFactor = 0.0f;
	s32 myInfluenceUpdateStep = 0;
	f32 myInfluenceCellSizeX = 0.0f;
	f32 myInfluenceCellSizeZ = 0.0f;
	// The influence grid, res x res values: per cell the city-block
	// distance in cells from the bot's own presence (65535 far).
	std::vector<u16> myInfluenceGrid;
	s32 myInfluenceStepCounter = 10000;
	bool myFirstUpdateFlag = true;
	f32 myMissionTuningValue = 0.5f;
	s32 myStrategicMapOrderCounter = 0;
	// The strategic-map orders, oldest first (a removal moves the last one
	// into the freed place).
	std::vector<std::unique_ptr<PL_CAI_StrategicMap_Order>> myStrategicMapOrders;
	// Most orders a load takes.
	static constexpr size_t ourMaxSavedOrders = 1000;
	// A load brought orders back.
	bool myOrdersLoadedFlag = false;
	// The hold mark: while set, a single-player hold keeps every unit on
	// the positions of its area. Nothing sets it yet.
	bool myHoldMark = false;

	// "Advanced".
	f32 myDefaultAwareness = 0.0f;
	f32 myEnemyVLRadius = 0.0f, myNeutralVLRadius = 0.0f, myVLRadius = 0.0f;
	f32 myEnemyLZRadius = 0.0f, myNeutralLZRadius = 0.0f, myLZRadius = 0.0f;
	f32 myAwarnessModifierRadius = 0.0f, myAwarnessModifierBase = 0.0f;
	f32 mySquadCohesionValue = 0.0f, myEnemyGroupDistance = 0.0f;
	// "NearConstants".
	f32 myDeathMapDecayRate = 0.0f, myDeathMapForbiddenTilesThreshold = 0.0f, myDeathMapInfluenceDistance = 0.0f;
	f32 myOpponentActivityMapDecayRate = 0.0f, myScoutMapThresHold = 0.0f;
	f32 myAssumedEnemyHistoryTime = 0.0f, myAssumedEnemyDistance = 0.0f, myAssumedEnemyRememberTime = 0.0f;
	f32 myFormationColumnDistance = 0.0f, myFormationRowDistance = 0.0f;
	// "myBrain".
	f32 myEnemyVLBaseValue = 0.0f, myNeutralVLBaseValue = 0.0f, myVLBaseValue = 0.0f;
	f32 myEnemyLZBaseValue = 0.0f, myNeutralLZBaseValue = 0.0f, myLZBaseValue = 0.0f;
	f32 myEnemyVLMaxBonus = 0.0f, myNeutralVLMaxBonus = 0.0f, myVLMaxBonus = 0.0f;
	f32 myEnemyLZMaxBonus = 0.0f, myNeutralLZMaxBonus = 0.0f, myLZMaxBonus = 0.0f;
	f32 myEnemyGroupAttackWillingness = 0.0f;
	s32 myMaxNrOfUnits = 0;
	f32 myEnforcedBuyDelay = 0.0f;

	// Brain settings.
	f32 myFitnessMaxValue = 0.0f;
	f32 myMilitaryAllowTakeOverMissionFactor = 0.0f;
	f32 myUnitReassignmentFactor = 0.0f;
	f32 myDefendUnitPriority = 0.0f;
	f32 mySADPriority = 0.0f;
	s32 myNumberOfActivePlatoons = 0;
	bool myMissionSwitches[NUM_MISSION_SWITCHES] = {};

	// What the bot player tells the commander (not saved: the game sends
	// the action points and honors again, the review its requests): its
	// action points (current, the player's maximum, the team's limit), its
	// honors, the balance factor, the container's replanning request, and
	// the circles its units avoid until a support weapon has struck (world
	// units, game seconds).
	struct DangerCircle
	{
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		f32 myRadius = 0.0f;
		f32 myUntil = 0.0f;
	};
	s32 myCurrentAP = 0;
	s32 myMaxAP = 0;
	s32 myAPLimit = 0;
	// The player's honors, which the game charges tactical aid to: the
	// bot's tactical-aid points.
	f32 myHonors = 0.0f;
	f32 myBalanceFactor = 1.0f;
	bool myReplanningRequestFlag = false;
	std::vector<DangerCircle> myDangerCircles;

private:
	void PrivExpireDangerSets();
	void PrivUpdateAssumedEnemies();
	void PrivBuildEnemyGroups();
	void PrivRebuildPerimeterPoints();
	void PrivAnalyseUnits();
	void PrivRebuildFreeUnits();
	void PrivNoteSpawnerWeapons();
	f32 PrivObedienceFactor() const;
	[[nodiscard]] bool PrivLoadOrder(u32 anInstanceId);
	s32 PrivWantedRoleHelpOf(u8 aSenderSlot) const;
	bool PrivRequestPosition(s32 aTargetUnitId, f32& anX, f32& aZ) const;
	// The map layers' records (commander/PL_CAI_CommanderAI_DataPersistence.cpp).
	[[nodiscard]] bool PrivPersistMaps(PLCO_PersistenceDatabaseWriteLump& aLump) const;
	[[nodiscard]] bool PrivLoadMapRow(const PLCO_PersistentDynamicMember& aMember);
	[[nodiscard]] bool PrivPersistHeardEnemies(PLCO_PersistenceDatabaseWriteLump& aLump) const;
	[[nodiscard]] bool PrivLoadHeardEnemies(const PLCO_PersistentDynamicMember& aMember);
	[[nodiscard]] bool PrivPersistSupportWeapons(PLCO_PersistenceDatabaseWriteLump& aLump) const;
	[[nodiscard]] bool PrivLoadSupportWeapon(const PLCO_PersistentDynamicMember& aMember);
	// The bot's unit of that id when it is an enemy's (another team than
	// the bot's, not team 0); null otherwise (a load's saved enemy lists).
	PL_CAI_GameUnit* PrivFindEnemyOfLoad(s32 anId) const;
	PL_CAI_StrategicMap_Order& PrivNewOrder();
	PL_CAI_StrategicMap_Order& PrivNewScriptedOrder(s32 aStance);
	static void PrivSetKillZones(PL_CAI_StrategicMap_Order& anOrder, const std::vector<PL_CAI_StrategicMap_Order::Point>& someCentres,
		const std::vector<f32>& someRadii);
	[[nodiscard]] bool PrivReadConstants(const Ice* anAIFile, const Ice* aConstants);
	[[nodiscard]] bool PrivCheckBaseValues() const;
	void PrivReadNumberOfPlatoons(const Ice* aBrain);
	void PrivReadMissionSwitches(const Ice* anAIFile);

	Setup mySetup;
	s32 myGameMode = PL_CAI_PositionSetup::MODE_NONE;
	s32 myAIRoleType = -1;
};
