// A computer player's platoon: a working group of the bot's AI units with at
// most one mission at a time, carried out through one mission state
// (PL_CAI_Platoon_State). The military brain creates the platoons when the
// AI starts, hands units to them, offers missions on its mission posts
// (key 1), reads the platoons' bids (key 2), assigns (SetMission, key 5),
// and learns of finished missions (key 3) and of each platoon's view of its
// mission (key 4, every update). The commander updates every active
// platoon each AI step (Update, then UpdateTransports).
//
// Units: the platoon does not own its AI units (the AI's object container
// does). myUnits, myUnitsId, myUnitsSquadIds, myUnitsCreationTimes and
// myUnitsMaxHealth run index for index; removal moves the last entry into
// the gap. One unit per squad is commanded (myUnitsToCommand) or, while it
// carries a squad of the platoon, a transporter (myUnitsTransporters): the
// first unit of that squad in myUnits. UpdateMyUnits keeps the lists
// consistent with the commander data's unit registry (the bot's own units).
// Every unit id that comes from outside the AI is refused at 512 or above.
//
// Platoon ids: unique within the bots of a match, from a counter of the
// match that the bot container resets to 0; the id 1000 is never given out.
//
// Movement (PL_CAI_PlatoonMoves.cpp): group moves in a grid formation of
// slots around the target, single units walking, riding or entering a
// building, squads facing a point and an even spread over positions; the
// orders reach the game through the bot container's move-order queue.
// Transports (PL_CAI_PlatoonTransport.cpp): one relation per transporter
// carrying one of the platoon's squads, driven through loading, driving,
// unloading and release each update (UpdateTransports).
// Mission states whose work does not exist yet are null states
// (PL_CAI_Platoon_MissionStates.h): made and replaced as the real ones.
// Main thread only.
#pragma once

#include "PL_CAI_MissionEvaluation.h"
#include "PL_CAI_MissionPost.h"
#include "PL_CAI_TransportRelation.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <memory>
#include <string>
#include <vector>

class Ice;
class PL_CAI_CommanderAI_Data;
class PL_CAI_GameWrapper;
class PL_CAI_PostLists;
class PL_CAI_Platoon_State;
class PL_CAI_WatchGrid;
struct PL_CAI_InfluenceMapView;
class PL_CAI_GameUnit;
class PL_CAI_Zone;
struct PL_CAI_PerimeterPoint;

// What the platoon's state makes of its strength each update.
struct PL_CAI_PlatoonStrength
{
	f32 myWeight = 1.0f;
	// Mean squared fire power M of the units.
	f32 myMeanSquaredFirePower = 0.0f;
	// S = M x F (a defend mission of an own unit scales it).
	f32 myStrength = 0.0f;
	f32 myRangeStrength = 0.0f;
	f32 mySpeedStrength = 0.0f;
	f32 mySpeedToViewRatio = 0.0f;
	f32 myStrengthCopy = 0.0f;
	f32 mySpare = 0.0f;
	// F, the fire-power sum.
	f32 myFirePower = 0.0f;
	bool myFlag = false;
};

// A danger record the platoon hands the commander's position map: an enemy
// group the platoon cannot engage in one target class.
struct PL_CAI_DangerRecord
{
	f32 myX = 0.0f;
	f32 myY = 0.0f;
	f32 myZ = 0.0f;
	f32 myRadius = 0.0f;
	s32 myTargetClass = 0;
	f32 myMeanSpeed = 0.0f;
	f32 myMeanHeadingSin = 0.0f;
	f32 myMeanHeadingCos = 0.0f;
};

class PL_CAI_Platoon
{
public:
	enum : s32
	{
		NO_MISSION = -1,
		NO_STATE_MISSION = -2,
		NUM_TARGET_CLASSES = 3,
		MAX_UNIT_ID = 512,
	};
	// Mission types (PL_CAI_Mission::myMissionType).
	enum : s32
	{
		MISSION_ATTACK = 1,
		MISSION_CAPTURE = 2,
		MISSION_BREAK = 3,
		MISSION_DEFEND = 4,
		MISSION_5 = 5,
		MISSION_OBJECTIVE = 6,
		MISSION_AIR_ESCORT = 7,
		MISSION_HEALING_SUPPORT = 8,
		MISSION_FIRE_SUPPORT = 9,
		MISSION_ANTI_AIR_SUPPORT = 10,
		MISSION_BACKUP = 11,
		MISSION_ATTACK_POSITION = 12,
		MISSION_HOLD_AREA = 13,
		MISSION_HOLD_AREA_SP = 14,
		MISSION_HOLD_AREA_SP_LINE = 15,
	};
	// Target kinds (PL_CAI_Mission::myTargetType).
	enum : s32
	{
		TARGET_ZONE = 0,
		TARGET_LIST_ID = 1,
		TARGET_POSITION = 3,
		TARGET_ENEMY_GROUP = 4,
		TARGET_REQUEST = 6,
		TARGET_REQUEST_AREAS = 7,
	};
	// The state kind of a mission whose hold-area wrapper state was built.
	static constexpr s32 ourHoldWrapperStateKind = 13;
	// The radius of a position attack bound to no area.
	static constexpr f32 ourUnboundRadius = 10000.0f;
	// The id never given out (the counter skips it).
	static constexpr s32 ourSkippedId = 1000;

	// A danger point of AssessEnemyGroups: a circle and the target classes
	// (bits 0 air, 1 ground, 2 infantry) that cannot engage it.
	struct DangerPoint
	{
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		f32 myRadius = 0.0f;
		u8 myClasses = 0;
		bool myAliveFlag = true;
	};

	// Constructs and initialises a platoon; null when Init fails (no
	// commander data). anAIFile: the bot's AI file node (borrowed).
	static PL_CAI_Platoon* Create(PL_CAI_CommanderAI_Data* aCommanderData, const Ice* anAIFile, PL_CAI_PostLists* someMissionPosts,
		PL_CAI_GameWrapper* aGameWrapper);
	// The match's platoon id counter (per match: matches may run side by
	// side); the bot container resets it when it is initialised.
	static void ResetIdCounter() { ourNextPlatoonId = 0; }
	static s32 GetNextId() { return ourNextPlatoonId; }

	virtual ~PL_CAI_Platoon();
	PL_CAI_Platoon(const PL_CAI_Platoon&) = delete;
	PL_CAI_Platoon& operator=(const PL_CAI_Platoon&) = delete;

	// --- Update and units ---
	// The per-update work; the current state's result (true when there is
	// nothing to do).
	bool Update();
	// --- Transports ---
	// One step of every transport relation (loading, driving, unloading,
	// aborted), then the release of the finished ones; the number of
	// relations left. The commander calls it after Update.
	s32 UpdateTransports();
	// A relation for the squad in the transporter, after the game took the
	// load order; nothing when it refused.
	void StartTransport(PL_CAI_GameUnit* aTransporter, s32 aSquadId, const QC_Vector3f& aDestination);
	// Moves the drop-off point of the squad's relation (aborted without
	// one).
	void SetTransportTargetMoveToPosition(s32 aSquadId, const QC_Vector3f& aPosition);
	void AbortTransport(s32 aTransporterId);
	bool IsSquadTransported(const PL_CAI_GameUnit& aUnit) const;
	// The nearest empty transporter of another squad; null when none.
	PL_CAI_GameUnit* FindFreeTransporter(const PL_CAI_GameUnit& aUnit) const;
	void MoveTransporter(const QC_Vector3f& aPosition, PL_CAI_GameUnit* aTransporter);
	// Sends the unit (with its squad) to the position: by transport when far
	// and riding is quicker, else into a building there, else directly (to
	// the building's door when the building does not take the squad).
	void MoveUnitTo(PL_CAI_GameUnit* aUnit, const QC_Vector3f& aPosition);
	// The drop-off point near aPosition for a transporter of that terrain
	// id and movement class: the terrain's nearest valid position; (-1,
	// -1) when none.
	static QC_Vector3f FindDropOffPoint(const QC_Vector3f& aPosition, s32 aTerrainId, s32 aMovementClass);
	// A unit joins. A unit whose id is already in the platoon replaces the
	// old entry (logged). aReplacementFlag: the unit takes no command of
	// its own.
	void AddUnit(PL_CAI_GameUnit* aUnit, bool aReplacementFlag);
	// Appends the unit's entries to the unit lists without touching the
	// command lists (a load re-attaching saved members).
	void AppendUnitRecord(PL_CAI_GameUnit* aUnit);
	// Appends a unit of the platoon to the commanded units (a load restoring
	// the saved commanded units); false when the id is not a unit of the
	// platoon.
	bool AppendUnitToCommand(s32 aUnitId);
	// UpdateMyUnits, then FindEnemiesInRange; true.
	bool RefreshUnits();
	// Removes the first entry with that id from the five unit lists (not
	// the command lists); its squad id, -1 when the id is not there.
	s32 RemoveUnitById(s32 aUnitId);
	// Removes every entry of that id, from the command lists too; the squad
	// id when it was a commanded unit or a transporter, else -1.
	s32 RemoveUnit(s32 aUnitId);
	// RemoveUnit, then another unit of its squad takes over the command.
	void ReleaseUnit(s32 aUnitId);
	// Every unit stops: its transport relation dropped and its passengers
	// unloaded, orders cleared.
	void ReleaseAllUnits();
	// Empties every unit list and zeroes the evaluation's own strength and
	// live ratio.
	void ClearUnits();
	// For each squad id in turn, its first unit in myUnits is commanded.
	void CommandSquads(const std::vector<s32>& someSquadIds);
	// Every unit of the squad: orders cleared, "IDLE", idle.
	void IdleSquad(s32 aSquadId);
	// Keeps the lists consistent with the commander data's unit registry.
	void UpdateMyUnits();

	// --- Movement ---
	// Places the units on formation slots around the target and logs their
	// moves (squads of several units as one tight group each). Without
	// anAllUnitsFlag transporting units stay.
	void MoveUnitsTo(const QC_Vector3f& aTarget, bool aQueueFlag, bool aMoveBackwardsFlag, const std::vector<PL_CAI_GameUnit*>& someUnits,
		bool aTightFlag, bool anAllUnitsFlag);
	void MoveUnitsToIfAny(const QC_Vector3f& aTarget, bool aQueueFlag, bool aMoveBackwardsFlag, const std::vector<PL_CAI_GameUnit*>& someUnits,
		bool aTightFlag, bool anAllUnitsFlag);
	// One unit: directly (aDirectFlag or not infantry) or through
	// MoveUnitTo; nothing for a unit without a mover or one transporting.
	void MoveUnit(const QC_Vector3f& aPoint, PL_CAI_GameUnit* aUnit, bool aDirectFlag);
	// Infantry through MoveUnitTo, the others together in one MoveUnitsTo.
	void MoveUnitsToPosition(const QC_Vector3f& aPoint, const std::vector<PL_CAI_GameUnit*>& someUnits);
	// Every commanded shooter attacks the target with its squad.
	void AttackWithUnits(const PL_CAI_GameUnit* aTarget);
	// The unit's squad stays where it is and turns towards the point.
	void FaceSquadTowards(const QC_Vector3f& aPoint, const PL_CAI_GameUnit* aUnit);
	// The units' mean position when it is on the first unit's ground and
	// passable, else the first passable unit's position.
	QC_Vector3f GetReferencePoint() const;
	// Per unit the index of the position it takes (-1: none within 4000);
	// positions as points or as (x, z) pairs.
	std::vector<s32> DistributeUnits(const std::vector<QC_Vector3f>& somePositions, const std::vector<PL_CAI_GameUnit*>& someUnits) const;
	std::vector<QC_Vector3f> DistributeUnitsToPoints(const std::vector<QC_Vector3f>& somePositions,
		const std::vector<PL_CAI_GameUnit*>& someUnits) const;
	// The terrain id of a position for a movement class (1 for class 3, 0
	// outside the terrain layer or without terrain data).
	static s32 GetTerrainId(const QC_Vector3f& aPosition, s32 aMovementClass);
	// Whether a unit of the movement class can stand there.
	static bool IsPassable(const QC_Vector3f& aPosition, s32 aMovementClass);

	// --- Missions ---
	// Takes a mission; the next Update builds its state.
	void SetMission(const PL_CAI_Mission& aMission);
	// Drops the mission without a report.
	void ClearMission();
	// Scores the offered missions and posts the best bid (key 2); true when
	// a bid was posted.
	virtual bool BidForMissions();
	// Makes sure the state fits the assigned mission; ends it when its
	// target vanished.
	void UpdateMissionState();
	// Reports the mission finished (key 3) and goes idle.
	void MissionFinished();
	// Whether an offered mission's target is one the platoon bids on.
	bool IsMissionTargetValid(const PL_CAI_Mission& aMission) const;

	// --- Situation analysis ---
	void AnalyzeEnemies(TroopRequest& anAnalysis) const;
	// Refreshes myMission from the assigned copy and re-evaluates it.
	void AssesSituation();
	// Rebuilds myEnemiesNear and myEnemiesInFireRange.
	void FindEnemiesInRange();
	// Judges every enemy group of the commander; appends a danger record
	// per group and class the platoon cannot engage, and fills the first
	// set of forbidden circles.
	void AssessEnemyGroups(const std::vector<s32>& someRequestedUnitIds, std::vector<PL_CAI_DangerRecord>& someDangerRecords);
	// Merges overlapping danger points of the same class set until a pass
	// merges nothing (dropped points lose their alive flag).
	static void MergeDangerPoints(std::vector<DangerPoint>& somePoints);
	// The ratio stored for a class: the previous one stays while it exceeds
	// the new one by less than 0.03.
	static f32 KeepRatio(f32 aPrevious, f32 aNew);
	// The enemy's lack of awareness near a point, (F - A) / F with F the
	// scout map's full value and A its mean there; 1 when F is not above 0
	// (the scout map tells nothing).
	static f32 AwarenessFactor(f32 aFullValue, f32 anAverage);
	// Whether (x, z) lies in a forbidden circle of the target class, of
	// either set.
	bool IsForbidden(s32 aTargetClass, f32 anX, f32 aZ) const;
	// The same for the first set alone.
	bool IsForbiddenInFirstSet(s32 aTargetClass, f32 anX, f32 aZ) const;
	bool CompareForces(const std::vector<PL_CAI_GameUnit*>& someOwn, const std::vector<PL_CAI_GameUnit*>& someEnemies, f32 anOwnResult[3],
		f32 anEnemyResult[3]) const;
	f32 TargetForces(const PL_CAI_Mission& aMission, f32& anEnemyStrength) const;
	f32 GetFirePowerSum() const;
	// Not defined for a platoon without units (0 then).
	f32 GetMeanSquaredFirePower() const;
	f32 GetBallisticFirePower(f32 aRange) const;
	f32 GetMissionFirePower(const PL_CAI_Mission& aMission) const;
	f32 GetAlliedFirePowerNearTarget(const PL_CAI_Mission& aMission) const;
	QC_Vector3f GetFirePowerCentre(f32& aTotal) const;
	bool GetFirePowerCentreAndRadius(QC_Vector3f& aCentre, f32& aRadius) const;

	// --- Mission fitness ---
	// The evaluation of a mission by its type; types without a function
	// give an all-zero record.
	PL_CAI_MissionEvaluation EvaluateMission(const PL_CAI_Mission& aMission) const;

	// --- Queries ---
	QC_Vector3f GetMeanPosition() const;
	f32 GetSlowestSpeed() const;
	f32 GetLongestViewRange() const;
	f32 GetLongestRange() const;
	f32 GetShortestRange() const;
	f32 GetLongestBallisticRange() const;
	// Not defined for a platoon without units (0 then).
	f32 GetMeanSpeedToViewRatio() const;
	s32 GetRepairRate() const;
	s32 GetFirstUnitMovementClass() const;
	bool HasBallisticUnit() const;
	bool HasRepairer() const;
	bool AnyUnitCanHit(s32 aTargetClass) const;
	bool AllUnitsCanHit(s32 aTargetClass) const;
	s32 GetDominantTargetClass() const;
	bool IsNearAnyPoint(const std::vector<QC_Vector3f>& somePoints) const;
	s32 FindNearestCommandedUnit(f32 anX, f32 aZ) const;
	s32 FindNearestCommandedUnitTo(const QC_Vector3f& aPoint, QC_Vector3f& aPosition) const;
	bool FindNearestRallyZone(QC_Vector3f& aPoint) const;
	f32 GetZoneDistance(const PL_CAI_Zone& aZone) const;
	f32 GetZoneCoverDistance(const PL_CAI_Zone& aZone) const;
	f32 GetZoneArrival(const PL_CAI_Zone& aZone, s32 aMode, f32& aDistance) const;
	s32 FindNearestSubAreaForUnit(const PL_CAI_Zone& aZone, const PL_CAI_GameUnit& aUnit) const;
	// The sub-area with the smallest path distance from any commanded unit,
	// and that distance; null and 1e30 when none has one.
	const PL_CAI_PerimeterPoint* FindNearestSubArea(const PL_CAI_Zone& aZone, f32& aDistance) const;
	// The index into someAreas of the area nearest (by the units' zone
	// distance tables) to any unit of someUnits (the commanded units when
	// null); -1 for no areas or when no unit knows its way to one.
	s32 FindNearestAreaForUnits(const std::vector<const PL_CAI_PerimeterPoint*>& someAreas,
		const std::vector<PL_CAI_GameUnit*>* someUnits = nullptr) const;
	// Ground positions (x, z in x and z of each vector); aRadius -1 when the
	// target is gone.
	void GetTargetPositions(const PL_CAI_Mission& aMission, std::vector<QC_Vector3f>& somePositions, f32& aRadius) const;
	void GetPositionsAroundTarget(const PL_CAI_Mission& aMission, std::vector<QC_Vector3f>& somePositions) const;
	f32 GetEnemyGroupTravelTime(const PL_CAI_Mission& aMission, f32& aDistance) const;

	// --- Readers ---
	s32 GetId() const { return myId; }
	s32 GetMissionId() const { return myMissionId; }
	bool IsActive() const { return myActiveFlag; }
	bool IsTargetSafeForGround() const { return myTargetSafeFlags[1]; }
	s32 GetUnitsToCommandCount() const { return s32(myUnitsToCommand.size()); }
	bool HasUnitId(s32 aUnitId) const;
	bool HasUnit(const PL_CAI_GameUnit* aUnit) const;
	PL_CAI_GameUnit* FindUnit(s32 aUnitId) const;
	PL_CAI_Platoon_State* GetState() const { return myState.get(); }
	PL_CAI_WatchGrid* GetWatchGrid() const { return myWatchGrid.get(); }
	// The platoon's descriptor of the commander data's forbidden circles
	// (null before Init).
	const PL_CAI_InfluenceMapView* GetInfluenceMap() const { return myInfluenceMap.get(); }
	PL_CAI_CommanderAI_Data* GetCommanderData() const { return myCommanderData; }
	PL_CAI_GameWrapper* GetGameWrapper() const { return myGameWrapper; }
	PL_CAI_PostLists* GetMissionPosts() const { return myMissionPosts; }

	s32 myId = 0;
	std::vector<PL_CAI_GameUnit*> myEnemiesNear;
	std::vector<PL_CAI_GameUnit*> myEnemiesInFireRange;
	std::vector<PL_CAI_GameUnit*> myEnemiesInView;
	PL_CAI_Mission myMission = PL_CAI_Mission();
	std::vector<PL_CAI_GameUnit*> myUnits;
	std::vector<PL_CAI_GameUnit*> myUnitsToCommand;
	std::vector<PL_CAI_GameUnit*> myUnitsTransporters;
	std::vector<s32> myUnitsToCommandIds;
	std::vector<s32> myUnitsTransportersIds;
	std::vector<f32> myUnitsCreationTimes;
	std::vector<s32> myUnitsSquadIds;
	std::vector<s16> myUnitsId;
	std::vector<s32> myUnitsMaxHealth;
	std::vector<PL_CAI_GameUnit*> myUnitsToRelease;
	f32 myPlatoonEngageSucessProbability = 0.0f;
	bool myActiveFlag = false;
	// Per target class: the mission's first target position lies outside
	// every forbidden circle of the class.
	bool myTargetSafeFlags[NUM_TARGET_CLASSES] = {};
	f32 myPlatoonDeviationWillingness = 0.0f;
	f32 myDefendFitnessDistanceNormalisationValue = 0.0f;
	f32 myFormationColumnSpacing = 10.0f;
	f32 myFormationRowSpacing = 10.0f;
	s32 myEnemiesNearPreviousCount = 0;
	PL_CAI_MissionEvaluation myEvaluation = PL_CAI_MissionEvaluation();
	s32 myMissionId = NO_MISSION;
	f32 myFitnessMaxValue = 0.0f;
	f32 myAttackFitnessDistanceNormalisationValue = 0.0f;
	f32 myClassStrengthRatios[NUM_TARGET_CLASSES] = {};
	s32 myStateMissionId = NO_STATE_MISSION;
	// A load's record of the state built for mission myLoadedStateMissionId
	// (PL_CAI_Platoon_State::WriteRecord): the state built next takes it
	// when it is built for that mission; then it goes, as it does when the
	// mission ends first.
	s32 myLoadedStateMissionId = NO_MISSION;
	std::string myLoadedStateRecord;
	f32 myRallyAreaWidth = 0.0f;
	f32 myReactionTimeToEnemyMovement = 0.0f;
	// 0 to 4, one step per Update.
	s32 myFrameCounter = 0;
	// The influence resolution of the AI's constants (cells per map side).
	s32 myInfluenceResolution = 0;
	PL_CAI_PlatoonStrength myStrength;
	// One per transporter carrying (or about to carry) a squad of the
	// platoon; saved by the commander data.
	std::vector<PL_CAI_TransportRelation> myTransportRelations;

private:
	PL_CAI_Platoon(PL_CAI_PostLists* someMissionPosts, PL_CAI_GameWrapper* aGameWrapper);
	[[nodiscard]] bool PrivInit(PL_CAI_CommanderAI_Data* aCommanderData, const Ice* anAIFile);
	// Deletes the state and installs a new Idle state with its idle mark.
	void PrivBecomeIdle();
	// Forgets a load's state record no state took (the mission ended).
	void PrivDropLoadedState();
	// PrivBecomeIdle, then the new state's first orders (true without
	// units).
	bool PrivRunNewIdleState();
	void PrivInstallState(PL_CAI_Platoon_State* aState);
	void PrivRebuildEnemiesInView();
	void PrivRefreshTargetSafeFlags();
	void PrivDumpCommandLists(bool aFailedFlag, const std::vector<s32>& someSquads) const;
	// The relation's transporter leaves it: not transporting, idle.
	void PrivReleaseTransporter(PL_CAI_GameUnit& aTransporter);
	// The relations of vanished transporters (their passengers idle) and
	// their vanished passengers go.
	void PrivCheckTransportRelations();
	// The building at aPosition (the commander data's building list finds
	// it) and its entry nearest aUnit into anEntryOut; -1 (the entry
	// untouched) when there is no building there or it has no entry.
	s32 PrivFindEntry(const PL_CAI_GameUnit& aUnit, const QC_Vector3f& aPosition, QC_Vector3f& anEntryOut) const;
	// The squad of aUnit enters aBuilding: each of its units that is neither
	// inside nor ordered into it and that the building takes, with the
	// building's entry nearest it as its destination; false when none of
	// the squad is inside, on its way in or taken in now.
	bool PrivEnterBuilding(const PL_CAI_GameUnit& aUnit, s32 aBuilding);
	// Logs the units' moves to their targets (owner the wrapper's player).
	void PrivLogMoves(const std::vector<PL_CAI_GameUnit*>& someUnits, const std::vector<QC_Vector3f>& someTargets, bool aQueueFlag,
		bool aMoveBackwardsFlag, f32 anEarliestMoveTime, f32 aHeading) const;

	static inline thread_local s32 ourNextPlatoonId = 0;

	std::unique_ptr<PL_CAI_Platoon_State> myState;
	std::unique_ptr<PL_CAI_WatchGrid> myWatchGrid;
	// The platoon's access to the commander data's forbidden circles.
	std::unique_ptr<PL_CAI_InfluenceMapView> myInfluenceMap;
	PL_CAI_PostLists* myMissionPosts;
	PL_CAI_GameWrapper* myGameWrapper;
	PL_CAI_CommanderAI_Data* myCommanderData = nullptr;
};
