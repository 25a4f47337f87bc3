// The bot container of one match: the implementation behind the
// simulation's PL_AIPlayerContainer (its ourInstance while the container
// lives). It exists in the authoritative game only, made when the match's
// players are set up (Create) and stepped once per frame after the game
// (Update). It
//
// - reads the skirmish AI definitions (the game data's "mySkirmishAIDefs":
//   their first entry's order texts and active-platoon counts);
// - decides which bots the match has (the roster: CreatePlayer,
//   ApplyBotOptions, ChangeBotOptions, ChangeBotCountOnTeams,
//   CreateAdvancedBots, AddAdvancedBot, ConnectBotIfApplicable,
//   KickBotForJoiningPlayer, KickBot, RemovePlayer, DisableBot), creates,
//   owns and deletes them (PL_AIPlayer) in creation order;
// - runs each bot's AI once per frame and, every 20 game seconds, asks every
//   bot to replan and recomputes the two team factors;
// - keeps the AI's view of the support weapons and the deployment regions
//   of both teams;
// - owns the match-wide picture the bots share: the AI unit types (built
//   from the match's unit types at Init), and, made when the first bot is
//   made (the AI constants its AI file names give the resolutions), the
//   map's sample grid with its influence-cell index (N the constants'
//   "myInfluenceMapResolution", the extent the map's world size) and the
//   terrain data (PL_CAI_TerrainData::Create with the constants'
//   influence and scout resolutions: the user's cache copy, else the
//   map's analysis file (its "myTerrainAnalysisFile"), else computed from the map's
//   navigation mesh and cached), installed as the match's
//   PL_CAI_TerrainData::ourInstance while the container lives.
//
// Teams: a team value is a player record's team (1 the first team, 2 the
// second); its faction (the AI definition files of a role are per faction)
// is the mission's allowed team of that side. Every random choice (a bot's
// role, its AI definition file) draws from the engine's seeded generator.
// Slots above 15 and ids at or above 512 are refused at every entry.
//
// Saved (persistent type "PL_AIPlayerContainer"): the members
// "myLastReviewTime" (f32, game seconds) and "myTeamFactors" (two f32), so
// that the review keeps its phase, "myPeakPlatoonStrength" (f32), then
// dynamic records in this order:
//   "PL_AIPlayer" key = the bot's instance id (its slot, 16 for slot 0):
//       myAIDefinitionFile (text), myTeam, myRole, mySkillLevel (int);
//       the player container does not save a slot's kind and AI file, so
//       the bot's record carries what its re-creation needs
//   "PL_CAI_DestroyedBuildings" key = container id x 100 + i: myBuildingId,
//       the buildings gone from the terrain data, taken out of the new
//       terrain data again when a load makes it
//   "PL_CAI_UnitMoveOrders" key = container id x 100 + i, one per queued
//       move order in queue order: myOwner (int, the owner's slot),
//       myUnitId, myUnitSquadId (int), myLoggedTimeStamp (float, always
//       1000000000), myX, myY, myZ, myHeading (float), myQueueFlag,
//       myMoveBackwardsFlag (int 0/1), myEarliestMoveTime (float, game
//       seconds, -1 at once), myMoveSpeed (float); a restored order keeps
//       its earliest time (a record without one is due at once)
//   "PL_CAI_BridgeState" key = container id x 100 + i, one per bridge:
//       myPropId, myState (int, 0 intact, 1 destroyed)
//   "PL_CAI_PPDistance" key = container id x 100 + i, the last measured
//       perimeter-point distances in order: myPerimeterPointId (int),
//       myCost0, myCost1, myChange0, myChange1 (float), myGrew0, myGrew1
//       (int 0/1)
//   "PL_CAI_BridgeReport" key = container id x 100 + i, in order: myPropId
//       (int), myShare0, myShare1, mySum0, mySum1 (float), myUnreachable0,
//       myUnreachable1, myRepairable (int)
//   "PL_CAI_SharedPost" key = container id x 100000 + i, the posts of the
//       shared lists 7 to 9 in list order: myKey (int), myRecord (the
//       record's bytes in hexadecimal)
//   "PL_CAI_ZoneRegions" key = container id x 100 + team index x 4 +
//       layer, the deployment regions read last: myIds (the s16 ids in
//       hexadecimal), myZonesRead (int 0/1: the zones had not changed
//       since; a load then takes the zones' own changes of the load as
//       read)
// and the member "myForceBridgeUpdateFlag" (bool): a load goes on with the
// bridges as the bots last measured them.
// A load re-creates the saved bots in their slots, in saved order, before
// the match goes on; their step timers are the match's saved ones.
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PL_AIPlayerContainer.h"
#include "PL_CAI_BridgeTracker.h"
#include "PL_CAI_MoveOrderQueue.h"
#include "PL_CAI_PostLists.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TVNO_BotOptions.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNO_RoleManager.h"

#include <memory>
#include <string>
#include <vector>
#include <utility>

class Ice;
class PLCO_IPlayer;
class PL_CAI_BaseUnit;
class PLCO_MissionInfo;
class PLCO_PlayerInfo;
class PLG_Game;
class PL_AIPlayer;
class PL_CAI_BaseTypeContainer;
class PL_CAI_InfluenceCellIndex;
class PL_CAI_MapSampleGrid;
class PL_CAI_TerrainData;
struct PLCO_TeamPair;

// One support weapon as the AI sees it (built from the support catalogue
// when the container is made).
struct PL_CAI_SupportWeapon
{
	struct Payload
	{
		f32 myArmorPiercing = 0.0f;
		s32 myDamage = 0;
		f32 myRadius = 0.0f;
	};
	// A circle the bot's units avoid while the weapon strikes: its radius
	// and its centre's distance from the target along the weapon's
	// direction (world units).
	struct Circle
	{
		f32 myAlong = 0.0f;
		f32 myRadius = 0.0f;
	};

	u32 myId = 0;
	s32 myDeviationRadius = 0;
	s32 myProjectileCount = 0;
	f32 myStartHeight = 0.0f;
	f32 mySpeed = 0.0f;
	f32 myRateOfFire = 0.0f;
	f32 myMarkerTimeToLive = 0.0f;
	f32 myTargetAreaLength = 0.0f;
	f32 myTargetAreaWidth = 0.0f;
	f32 myBlastEfficiency = 0.0f;
	f32 myDirectEfficiency = 0.0f;
	f32 myLargestBlastRadius = 0.0f;
	s32 myProjectileType = 0;
	// The unit type a unit-spawner payload drops; null for none.
	const char* mySpawnedUnitType = nullptr;
	bool myInUseFlag = false;
	bool myAvailableFlag = true;
	bool myReadyFlag = false;
	std::vector<Payload> myPayloads;

	// The target area length L: not positive, one circle of the larger of
	// the deviation and the largest blast radius; below 61, one of radius
	// L; below 151, three of radius L / 6 at 0.5, 2.5, 4.5 radii along;
	// else seven of radius L / 10 at -2.5, -0.5, ... 9.5 radii along.
	std::vector<Circle> GetDangerCircles() const;
};

// An object that unit-targeted support weapons may strike: per team index
// (0 the first team, 1 the second, 2 any other) a value and a count that
// the bots compare between the two sides. Its position is kept apart, in
// the container's list of object positions.
struct PL_CAI_TargetableObject
{
	s32 myId = -1;
	bool myFlag = false;
	f32 myValues[3] = { 0.0f, 0.0f, 0.0f };
	s32 myCounts[3] = { 0, 0, 0 };
};

struct PL_CAI_TargetablePosition
{
	s32 myId = -1;
	QC_Vector3f myPosition;
};

class PL_CAI_BotContainer final : public PL_AIPlayerContainer, public PLCO_Persistent<PL_CAI_BotContainer>
{
public:
	static constexpr const char* ourPersistentTypeName = "PL_AIPlayerContainer";
	static constexpr u32 ourNumSlots = 16;
	static constexpr f32 ourReviewPeriod = 20.0f;
	static constexpr u32 ourNumOrderTexts = 9;

	struct Setup
	{
		PLG_Game* myGame = nullptr;
		// The match information: the 16 player records and the mission.
		PLCO_MissionInfo* myMission = nullptr;
		// The team pair of the match's player objects.
		const PLCO_TeamPair* myTeams = nullptr;
		// The skill level of bots made from the player records (campaign).
		s32 mySkillLevel = 0;
		// The lobby's bot options; null in a campaign match (the bots are
		// the player records' own).
		const TVNO_BotOptions* myBotOptions = nullptr;
	};

	// Deletes the current container, then makes one, installs it as
	// ourInstance and initialises it; while a save loads it re-creates the
	// saved bots. Null (none installed) when Init fails.
	static PL_CAI_BotContainer* Create(const Setup& aSetup);
	// Deletes the current container.
	static void Destroy();
	~PL_CAI_BotContainer() override;

	const char* GetTypeName() const override { return ourPersistentTypeName; }
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// Once per frame after the game's step: every bot's AI in creation
	// order (false at once when a bot reported an error), then the review
	// every 20 game seconds.
	bool Update();
	void RequestReplanning();
	// Asks every bot's commander data for a peak report (the review does).
	void RequestPeakReports();
	// The strongest platoon strength any bot has reported (0 until one
	// does); raised by a larger positive report.
	f32 GetPeakPlatoonStrength() const { return myPeakPlatoonStrength; }
	void RaisePeakPlatoonStrength(f32 aStrength);
	// Per team: (humans + bots) / humans when both are positive, else 1.
	void UpdateTeamFactors();
	f32 GetTeamFactor(s32 aTeamIndex) const { return aTeamIndex == 0 || aTeamIndex == 1 ? myTeamFactors[aTeamIndex] : 1.0f; }

	// 0 for the first team, 1 for the second, 2 for any other value.
	s32 GetTeamIndex(s32 aTeam) const;
	// The home position of the first bot with that AI number; false
	// (-1, -1) when none.
	bool GetBotPosition(s32 anAINumber, f32& anX, f32& aZ) const;
	bool IsBotNear(s32 aTeam, f32 anX, f32 aZ) const;
	// A bot of the team of index aTeamIndex (0 the first team, 1 the
	// second) dropped within a Manhattan distance below 60 of (x, z).
	bool IsNearTeamDrop(s32 aTeamIndex, f32 anX, f32 aZ) const override;
	// The air-support position report of list 7 for aTargetId (a bot of
	// aTeam asks for an escort there): where and which unit.
	bool FindPositionReport(s32 aTeam, s32 aTargetId, f32& anX, f32& aZ, s32& aValue) const override;
	bool HasZoneStatusPost(s32 aTeam, s32 aZoneId) const override { return mySharedPosts.FindZoneStatusPost(aTeam, aZoneId) != nullptr; }
	// The region ids of each team's deployment zones, per terrain layer
	// (the zones' own reading, TVNO_DeploymentZoneManager::
	// ComputeTeamZoneValues, over the terrain data), when the zones changed;
	// then the bridges are measured again for the bot of aBotSlot. Nothing
	// before the terrain data exists (the zones stay marked changed).
	void UpdateDeploymentRegions(u32 aBotSlot);
	// The brain's first step and the spawn searches: the regions of the
	// zones as they are now, the bridges measured for the first bot of
	// aTeam.
	void RefreshTeamZoneValues(s32 aTeam) override;
	bool IsInDeploymentRegion(s32 aLayer, const QC_Vector3f& aPosition, s32 aTeamIndex) const;
	const QC_GrowingArray<s16>& GetDeploymentRegions(s32 aTeamIndex, s32 aLayer) const { return myZoneValues.myIds[aTeamIndex][aLayer]; }
	// Takes the current mission away from every bot's platoons.
	void ResetOrderLists();
	const PL_CAI_SupportWeapon* FindSupportWeapon(u32 anId) const;
	// The targetable objects of the unit-targeted support weapons and their
	// positions, each searched by the object's id (null when not listed).
	// Nothing in the match lists objects yet: both lists stay empty, and
	// no bot fires a unit-targeted weapon.
	const PL_CAI_TargetableObject* FindTargetableObject(s32 anId) const;
	const PL_CAI_TargetablePosition* FindTargetablePosition(s32 anId) const;
	// The object a bot of the side of team index anOwnIndex strikes with a
	// unit-targeted weapon: among the flagged objects, the one its side
	// counts most of (a count of 0 never qualifies) and no less than the
	// other side does; else the one whose own value is positive, no less
	// than the other side's and largest against it. Null when none.
	const PL_CAI_TargetableObject* ChooseTargetableObject(s32 anOwnIndex) const;
	std::vector<PL_CAI_TargetableObject> myTargetableObjects;
	std::vector<PL_CAI_TargetablePosition> myTargetablePositions;

	// The move-order queue (see PL_CAI_MoveOrderQueue.h). anOwner is the
	// bot that gives the orders; an owner the game does not list is
	// refused (logged). The platoons log their AI units (one target each,
	// in the same order); the speed is the unit type's, the slowest of a
	// group's.
	void LogGroupMove(const std::vector<const PL_CAI_BaseUnit*>& someUnits, const std::vector<QC_Vector3f>& someTargets, bool aQueueFlag,
		bool aMoveBackwardsFlag, const PLCO_IPlayer* anOwner, f32 anEarliestMoveTime, f32 aHeading);
	static PL_CAI_MoveOrderUnit MoveOrderUnitOf(const PL_CAI_BaseUnit& aUnit);
	void LogGroupMove(const PL_CAI_MoveOrderUnit* someUnits, const QC_Vector3f* someTargets, s32 aCount, bool aQueueFlag, bool aMoveBackwardsFlag,
		const PLCO_IPlayer* anOwner, f32 anEarliestMoveTime, f32 aHeading);
	void RemoveUnitMoveOrders(u16 aUnitId);
	// Once per frame from Update, outside campaign matches.
	void UpdateAIMoveOrders();
	const PL_CAI_MoveOrderQueue& GetMoveOrders() const { return myMoveOrders; }

	// The bridges (see PL_CAI_BridgeTracker.h): listed by Init outside
	// campaign matches; a bot's bridge events (aState 0 repaired, 1
	// destroyed) and the deployment-region updates measure them.
	void SetupBridges();
	void ReportBridgeState(s32 aPropId, s32 aState, const PL_AIPlayer& aBot);
	void RefreshBridgeDistances(u32 aBotSlot);
	bool IsBridge(s32 aPropId) const { return myBridges.IsBridge(aPropId); }
	const std::vector<PL_CAI_BridgeReport>& GetBridgeReports() const { return myBridges.GetBridgeReports(); }
	const PL_CAI_BridgeTracker& GetBridgeTracker() const { return myBridges; }

	// The roster.
	PL_AIPlayer* CreatePlayer(u8 aSlot, s32 aTeam, s32 aSkillLevel, const char* anAIFile, u32 aRole);
	[[nodiscard]] bool ApplyBotOptions();
	[[nodiscard]] bool ChangeBotOptions(const TVNO_BotOptions& someOptions);
	[[nodiscard]] bool ChangeBotCountOnTeams(s32 aFirstChange, s32 aSecondChange, const TVNO_BotOptions& someOptions);
	[[nodiscard]] bool CreateAdvancedBots(const TVNO_BotOptions& someOptions);
	[[nodiscard]] bool AddAdvancedBot(s32 aTeam, s32 aRoleIndex, s32 aSkillLevel, s32 aDefinitionIndex);
	// The slot of the bot made to even the teams, -1 for none.
	s32 ConnectBotIfApplicable(s32 aTeam, bool aSpectatorFlag) override;
	// The slot of the bot that left for the joining player, -1 for none.
	s32 KickBotForJoiningPlayer(s32 aTeam, bool aSpectatorFlag) override;
	bool KickBot(u32 aSlot);
	bool RemovePlayer(u32 aSlot);
	bool DisableBot(u32 aSlot);

	// The simulation's calls.
	void SlotVacating(u32 aSlot) override;
	void SlotFreed(u32 aSlot) override;
	void UnitGone(u16 aUnit) override;
	void UnitChangedOwner(u16 aUnit) override;
	void ConnectBotIfApplicable(u32 aSlot, s32 aPlayerType) override;
	void DetachFromMatch() override;

	const std::vector<std::unique_ptr<PL_AIPlayer>>& GetBots() const { return myBots; }
	// The match's AI unit types; null when the match has no unit types.
	const PL_CAI_BaseTypeContainer* GetTypes() const { return myTypes.get(); }
	// Null until the first bot is made.
	const PL_CAI_InfluenceCellIndex* GetInfluenceIndex() const { return myInfluenceIndex.get(); }
	const PL_CAI_TerrainData* GetTerrain() const { return myTerrain.get(); }
	PL_AIPlayer* GetBot(u32 aSlot) const;
	// The match's script debug list: the AI roots (by their slots) whose
	// decisions a mission script traces. Not saved.
	bool IsScriptDebugged(u32 aSlot) const;
	void AddScriptDebugged(u32 aSlot);
	// The last entry takes the removed one's place.
	void RemoveScriptDebugged(u32 aSlot);
	const TVNO_BotOptions& GetBotOptions() const { return myBotOptions; }
	// Bot options were given at Init (a LAN match with bot options).
	bool HasBotOptions() const { return myHasBotOptionsFlag; }
	const std::u16string& GetOrderText(u32 anIndex) const { return myOrderTexts[anIndex < ourNumOrderTexts ? anIndex : 0]; }
	s32 GetActivePlatoonCount(u32 aMode) const { return aMode < 4 ? myActivePlatoonCounts[aMode] : 0; }
	// The post lists all bots of the match share (keys 7 to 9: position
	// reports, platoon status posts, claims on victory locations).
	PL_CAI_PostLists& GetSharedPosts() { return mySharedPosts; }

private:
	explicit PL_CAI_BotContainer(const Setup& aSetup);
	[[nodiscard]] bool PrivInit(const Setup& aSetup);
	void PrivReadAIDefinitionTexts(const Ice* aDefinition);
	void PrivBuildSupportWeaponTable();
	void PrivRecreateSavedBots();
	// The sample grid, its index and the terrain data from the AI constants
	// anAIFile names, once per match; false (logged) when they cannot be
	// made.
	[[nodiscard]] bool PrivSetUpMap(const Ice* anAIFile);

	PLCO_PlayerInfo* PrivRecord(u32 aSlot) const;
	bool PrivIsCounted(const PLCO_PlayerInfo& aRecord) const;
	// The role the roster gives a bot of aTeam: the free role with the
	// match's free-role flag, else the selectable role at aRoleIndex; null
	// when none.
	const TVNO_RoleManager::PlayerRole* PrivRole(s32 aRoleIndex) const;
	// The AI definition files of aRole for aTeam's faction; null when none.
	const QC_GrowingArray<QC_Str<char>>* PrivRoleFiles(const TVNO_RoleManager::PlayerRole* aRole, s32 aTeam) const;
	// The index of the armour role among the selectable roles.
	s32 PrivArmourRoleIndex() const;
	s32 PrivSelectableRoleIndex(u32 aRoleKey) const;
	// A value of the engine's seeded generator modulo aCount (aCount > 0).
	static u32 PrivRandom(u32 aCount);
	void PrivDeleteBot(u32 aSlot);
	void PrivTellBotMode();
	s32 PrivMaxPlayers() const;
	bool PrivFreeRoleFlag() const;

	[[nodiscard]] bool PrivRestoreMoveOrder(const PLCO_PersistentDynamicMember& aMember);
	[[nodiscard]] bool PrivPersistBridges(PLCO_PersistenceDatabaseWriteLump& aLump);
	[[nodiscard]] bool PrivRestoreBridgeRecord(const PLCO_PersistentDynamicMember& aMember);
	[[nodiscard]] bool PrivPersistZoneRegions(PLCO_PersistenceDatabaseWriteLump& aLump);
	[[nodiscard]] bool PrivRestoreZoneRegions(const PLCO_PersistentDynamicMember& aMember);
	// The slot of a move order's giver; -1 (logged) when the game lists none.
	s32 PrivOwnerSlot(const PLCO_IPlayer* anOwner) const;
	// The perimeter points of the bot's shown victory locations, in order.
	static std::vector<PL_CAI_MeasuredPoint> PrivMeasuredPoints(const PL_AIPlayer& aBot);

	PLG_Game* myGame;
	PLCO_MissionInfo* myMission;
	const PLCO_TeamPair* myTeams;
	std::unique_ptr<PL_CAI_BaseTypeContainer> myTypes;
	std::unique_ptr<PL_CAI_MapSampleGrid> mySampleGrid;
	std::unique_ptr<PL_CAI_InfluenceCellIndex> myInfluenceIndex;
	std::unique_ptr<PL_CAI_TerrainData> myTerrain;
	std::vector<std::unique_ptr<PL_AIPlayer>> myBots;
	std::vector<s32> myScriptDebugList;
	std::vector<PL_CAI_SupportWeapon> mySupportWeapons;
	TVNO_DeploymentZoneManager::TeamZoneValues myZoneValues;
	// A load's word on the zones: the regions were read from the zones as
	// saved (the load's own zone changes are then no news), -1 without one.
	s32 myLoadedZonesReadFlag = -1;
	bool myIsCampaignFlag = true;
	f32 myLastReviewTime;
	s32 mySkillLevel;
	TVNO_BotOptions myBotOptions;
	bool myHasBotOptionsFlag = false;
	// Set once the match's game went: its records are no longer ours to
	// write (they may be gone before the container).
	bool myDetachedFlag = false;
	// The factions of the first and second team (PLCO_GetTeamIndex values).
	s32 myFactions[2] = {0, 0};
	f32 myLastBotCreationTime = 0.0f;
	std::vector<s32> myDestroyedBuildings;
	PL_CAI_MoveOrderQueue myMoveOrders;
	PL_CAI_BridgeTracker myBridges;
	// The bridge states of a save being loaded, applied once the bridges
	// are listed: prop id, state.
	std::vector<std::pair<s32, s32>> mySavedBridgeStates;
	f32 myTeamFactors[2] = {1.0f, 1.0f};
	f32 myPeakPlatoonStrength = 0.0f;
	std::u16string myOrderTexts[ourNumOrderTexts];
	s32 myActivePlatoonCounts[4] = {4, 1, 1, 1};
	// The bots of a save being loaded: instance id, file, team, role, skill.
	struct SavedBot
	{
		u32 myId = 0;
		std::string myFile;
		s32 myTeam = 0;
		u32 myRole = 0;
		s32 mySkillLevel = 0;
	};
	std::vector<SavedBot> mySavedBots;
	PL_CAI_PostLists mySharedPosts;
};
