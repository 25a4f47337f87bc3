// The root of one computer player's AI. The bot player creates one, feeds
// it the game events that concern the AI (command points and perimeter
// points, fortifications, clouds, forced objectives, ...) and calls Update
// every frame. The root owns the commander (and through it the commander
// data), the game wrapper through which every command leaves, and the AI's
// mirror of the map's victory locations.
//
// Timing: the commander's step runs at most once per frame and only when
// the bot's periodic timer (index slot + 3; StartStepTimer: 0.2 per second,
// phase slot x 0.3125 s) reports a due step; steps missed while the game
// was slow are dropped, so a stall brings one step, not a burst. The very
// first Update only joins the bot's team and announces its role; a root
// restored from a save sends neither again (the loaded match holds both, and
// sending them again would change the loaded players' state).
//
// The AI's unit view (PL_CAI_GameObjectContainer, 512 unit slots) is what
// the bot player learnt of the match's units from the game's events; the
// root keeps the unit and building relations beside it
// (PL_CAI_UnitRelation) and applies the relation events to both. Each
// frame the units' seen flags follow the sight set; each commander step
// first sorts the units into the commander data's unit lists.
//
// Saved (persistent type "PL_CAI_AI"): "myEnabledFlag" (1 byte), the game
// wrapper's drop being put together ("myPayload", 272 bytes: 64 AI type ids
// (s32, -1 unused), the count (s32), budget and cost (u32), the ready and
// submitted flags (u8) and 2 bytes of 0), and as
// dynamic members (the other types keyed by the record's position among
// the records of that type in this object, so keys never collide):
//   "PL_CAI_Objective"      (key: the objective's instance id; the
//                           objective saves its own members)
//   "PL_CAI_Zone"           list ("vl", "lz" or "disregarded"; key: the
//                           zone's instance id; the zone saves its own
//                           members)
//   "PL_CAI_UnitState"      one per AI unit (key: its position among
//                           them): myId (0 to 511), the unit's creation
//                           values myTypeId (its AI type, -1 none),
//                           myGameType, myOwner, myTeam, myHealth, myX,
//                           myY, myZ, myHeading, myExperience, mySquadId,
//                           myFortificationId; the order bookkeeping
//                           mySpecialAbilityDefensiveReady,
//                           mySpecialAbilityOffensiveReady,
//                           myCreatationTimeStamp, myCurrentOrder,
//                           myIsTransporting,
//                           mySpecialAbilityPendingFallbackTimestamp,
//                           myOrderResponse, myTargetId,
//                           myLastValidTerrainId, myIsMovingFlag; and what
//                           the state machine goes on with: myOrderX/Y/Z,
//                           myOrderBuilding, myDestX/Y/Z, myPassengers
//                           (unit ids, comma-separated, at most the type's
//                           capacity), myLastHealth, myRecentlyHitFlag,
//                           myLastHitTime, myStepCounter, myLastSeenTime,
//                           myLastFireTime, myLastFrameTime,
//                           myMeasuredSpeed, myIsFiringFlag,
//                           myHomingThreatFlag, myIsVisibleFlag,
//                           myStateText, mySpeed, myForcedObjective,
//                           myZoneAreaKey, myZoneDistances (hexadecimal
//                           of the floats), myFirePower (hexadecimal of
//                           the rating the unit got when it was made).
//                           The units are made again from
//                           these records when the root is built (each
//                           unit then takes its own saved members, see
//                           PL_CAI_GameUnit.h), so the events after a load
//                           find them
//   "PL_CAI_UnitRelation"   myKind (0 to 5), myFirst, mySecond (unit ids);
//                           in list order, restored after the units
//   "PL_CAI_BuildingRelation" myKind (0 or 1), myUnit, myBuilding
//   "PL_CAI_CommandPoint"   myName (the zone's id), myTeam,
//                           myIsCapturableFlag, myX, myY, myZ
//   "PL_CAI_PerimiterPoint" myName (point id), myTeam, myParent (the
//                           zone's id), myX, myY, myZ, myRadius
//   "PL_CAI_Fortification"  myPerimiterPointName (point id), myName
//                           (fortification id)
// A restored root has its victory locations back at once (the events after
// a load name them): each zone under its saved instance id with its saved
// members, its areas and fortifications rebuilt from these records; so a
// zone made later never takes an id another bot's saved zone holds. A point
// the game announces again starts afresh in the zone of the same id (which
// keeps its instance id). Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PL_CAI_GameObjectContainer.h"
#include "PL_CAI_UnitRelation.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Zone.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class PLCO_IGame;
class PLCO_MissionInfo;
class TVNO_BuildingTypeSet;
class PLCO_IPlayer;
class PLCO_PersistentDynamicMember;
class PL_CAI_BaseTypeContainer;
class PL_CAI_CommanderAI;

class PL_CAI_AI : public PLCO_Persistent<PL_CAI_AI>
{
public:
	static constexpr const char* ourPersistentTypeName = "PL_CAI_AI";
	static constexpr u32 ourFirstTimer = 3;
	static constexpr f64 ourStepRate = 0.2;
	static constexpr f64 ourSlotPhase = 0.3125;
	static constexpr f32 ourMinCloudTime = 3.0f;

	struct Cloud
	{
		QC_Vector3f myPosition;
		f32 myRadius = 0.0f;
		f32 myTimeLeft = 0.0f;
	};
	// A record read back from a save: its type name and parameters.
	struct SavedRecord
	{
		std::string myType;
		std::vector<std::pair<std::string, std::string>> myParameters;
	};

	struct CreateArgs
	{
		// The persistent instance id of the root and its commander: the
		// bot's (0: the next free ones).
		u32 myInstanceId = 0;
		s32 myAIIndex = 0;
		u8 mySlot = 0;
		// The bot's player object, the first argument of every command.
		PLCO_IPlayer* myPlayer = nullptr;
		PLCO_IGame* myGame = nullptr;
		// The bot's role key (name hash of the role's "myRole").
		u32 myRole = 0;
		const char* myAIFileName = nullptr;
		const PLCO_MissionInfo* myMission = nullptr;
		// The match's building types (null: the AI knows no buildings).
		const TVNO_BuildingTypeSet* myBuildingTypes = nullptr;
		PL_CAI_BotPlayerCallback* myCallback = nullptr;
		// The match's AI unit types (null: units have no AI type).
		const PL_CAI_BaseTypeContainer* myTypes = nullptr;
		s32 mySkillLevel = 0;
		// The skirmish AI definitions' platoon counts and the FPM flag.
		bool myFPMFlag = false;
		s32 myPlatoonsForFPM = 4;
		s32 myPlatoonsForToW = 1;
		s32 myPlatoonsForAssault = 1;
		s32 myPlatoonsForTeamDeathMatch = 1;
	};

	// Builds the root and its commander from the AI file; null (logged)
	// when the file name is missing or any step fails.
	static PL_CAI_AI* Create(const CreateArgs& someArgs);
	// Starts the bot's step timer (the bot container does it when it makes
	// the bot); false for a slot whose timer index is outside the table.
	[[nodiscard]] static bool StartStepTimer(u8 aSlot);
	~PL_CAI_AI() override;

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// Events of the bot player. False when an id finds nothing (no change).
	bool AddCommandPoint(s32 anId, const QC_Vector3f& aPosition, s32 aTeam, bool aCapturableFlag);
	bool AddPerimeterPoint(s32 aPointId, s32 aZoneId, const QC_Vector3f& aPosition, f32 aRadius, s32 anOwnerTeam);
	bool AddCNMH_Zone(s32 aPointId, s32 aFortificationId);
	bool SetCommandPointOwner(s32 aZoneId, s32 aTeam);
	bool SetCommandPointCapturable(s32 aZoneId, bool aFlag);
	bool SetPerimeterPointOwner(s32 aPointId, s32 aTeam);
	bool SetCommandPointHidden(s32 aZoneId, bool anActiveFlag);
	void FortificationDestroyed(s32 aFortificationId);
	// anObjectiveId is matched against the objectives' myObjectiveName.
	// True also when nothing changes: with "noforcedai", or for an objective
	// that does not exist (a hint for mission designers is logged); else
	// whether the unit has an AI unit (which keeps a forced objective it
	// already has).
	bool AddForcedObjective(u16 aUnit, s32 anObjectiveId);
	// A new objective (the game makes none: objectives come back from save
	// games; tests and tools give a root its objectives this way).
	void AddObjective(s32 anObjectiveName, s32 anObjectiveType);
	const std::vector<std::unique_ptr<PL_CAI_Objective>>& GetObjectives() const { return myObjectives; }
	// The AI unit of a unit the bot heard of (UnitCreate); null for an id
	// at or above 512 or a unit that cannot be made. A unit made takes one
	// entry of its type off the commander data's awaited unit types.
	PL_CAI_GameUnit* CreateUnit(const PL_CAI_GameObjectContainer::CreateArgs& someArgs);

	// The game's relation events. Unit relations: false for a kind out of
	// range, or when a unit the event names (an id below 512) has no AI
	// unit; in a removal an id of 512 or more leaves that side open.
	bool CreateUnitRelation(s32 aKind, u16 aFirst, u16 aSecond);
	bool DestroyUnitRelations(s32 aKind, u16 aFirst, u16 aSecond);
	bool DestroyUnitRelationsOfUnit(u16 aUnit);
	// Building relations: the building is looked up in the commander
	// data's building list (an unknown one adds nothing); the unit's order
	// state follows (10 entering, 11 inside, 2 once a relation ended).
	// False as for the unit relations.
	bool CreateBuildingRelation(s32 aKind, u16 aUnit, s32 aBuilding);
	bool DestroyBuildingRelations(s32 aKind, u16 aUnit, s32 aBuilding);
	bool DestroyBuildingRelationsOfUnit(u16 aUnit);
	PL_CAI_UnitRelation& GetRelations() { return myRelations; }
	const PL_CAI_UnitRelation& GetRelations() const { return myRelations; }
	void RemoveZone(s32 aZoneId);
	// aRadius: the cloud type's radius; nothing for no type or a time to
	// live of 3 s or less.
	void AddCloud(u32 aCloudType, const QC_Vector3f& aPosition, f32 aRadius, f32 aTimeToLive);
	// A building's state event (the bot player hands each one on): the
	// commander data's building list keeps it; false for an unknown building.
	bool ReportBuildingState(s32 aBuildingId, s32 aValue);
	void SetPayloadReady(bool aFlag) { myWrapper.SetPayloadReady(aFlag); }

	// The AI step, once per frame (frame time from the frame clock).
	void Update();

	PL_CAI_CommanderAI* GetCommander() const { return myCommander.get(); }
	PL_CAI_GameObjectContainer& GetObjects() { return myObjects; }
	const PL_CAI_GameObjectContainer& GetObjects() const { return myObjects; }
	// The bot's role key; the bot player changes it when its role changes.
	u32 GetRole() const { return myRole; }
	void SetRole(u32 aRole) { myRole = aRole; }
	PL_CAI_GameWrapper& GetWrapper() { return myWrapper; }
	const std::vector<std::unique_ptr<PL_CAI_Zone>>& GetZones() const { return myZones; }
	const std::vector<std::unique_ptr<PL_CAI_Zone>>& GetDisregardedZones() const { return myDisregardedZones; }
	const std::vector<Cloud>& GetClouds() const { return myClouds; }
	const std::vector<SavedRecord>& GetSavedRecords() const { return mySavedRecords; }
	bool IsEnabled() const { return myEnabledFlag != 0; }
	void SetEnabled(bool aFlag) { myEnabledFlag = aFlag ? 1 : 0; }
	// Commander steps run so far in this process (not saved).
	s32 GetStepCount() const { return myStepCount; }

private:
	explicit PL_CAI_AI(const CreateArgs& someArgs);
	[[nodiscard]] bool PrivInit(const CreateArgs& someArgs);
	[[nodiscard]] bool PrivRestoreUnit(const PLCO_PersistentDynamicMember& aMember);
	// The units and relations of the saved records (once the commander
	// exists).
	void PrivRestoreUnits();
	[[nodiscard]] bool PrivSaveUnits(PLCO_PersistenceDatabaseWriteLump& aLump) const;
	// A unit the event names exists; an open id (512 or more) passes when
	// anOpenFlag.
	bool PrivKnowsUnit(u16 aUnit, bool anOpenFlag, const char* anEvent) const;
	// The checks of a relation event: every unit known (PrivKnowsUnit) and
	// aKind within 0 to aKindCount - 1; the first that fails is logged in
	// the event's name.
	bool PrivIsRelationEvent(const char* anEvent, std::initializer_list<u16> someUnits, bool anOpenFlag, s32 aKind, s32 aKindCount) const;
	// A restored root's victory locations from its saved records, so that
	// the events after a load find them.
	void PrivRestoreZones();
	static void PrivSetUpZone(PL_CAI_Zone& aZone, s32 anId, const QC_Vector3f& aPosition, s32 aTeam, bool aCapturableFlag);
	void PrivFirstStep();
	void PrivPublishZones();
	void PrivAgeClouds(f32 aTimeStep);
	PL_CAI_Zone* PrivFindZone(s32 anId) const;
	PL_CAI_PerimeterPoint* PrivFindPoint(s32 anId) const;
	void PrivFillLayerCells(PL_CAI_PerimeterPoint& aPoint) const;
	static void PrivComputeNeighbourDistances(PL_CAI_Zone& aZone);

	s32 myAIIndex;
	u8 mySlot;
	PLCO_IGame* myGame;
	u32 myRole;
	std::vector<Cloud> myClouds;
	std::vector<std::unique_ptr<PL_CAI_Zone>> myZones;
	std::vector<std::unique_ptr<PL_CAI_Zone>> myOtherZones;
	std::vector<std::unique_ptr<PL_CAI_Zone>> myDisregardedZones;
	std::vector<std::unique_ptr<PL_CAI_Objective>> myObjectives;
	std::unique_ptr<PL_CAI_CommanderAI> myCommander;
	PL_CAI_GameWrapper myWrapper;
	PL_CAI_GameObjectContainer myObjects;
	PL_CAI_UnitRelation myRelations{ myObjects };
	// Unit and relation records of a save, made into units once the
	// commander exists.
	std::vector<SavedRecord> mySavedUnits;
	u8 myEnabledFlag = 1;
	bool myInCommanderUpdateFlag = false;
	bool myFirstStepFlag = true;
	// Built while a save loads: the match already holds the bot's team and
	// role.
	bool myRestoredFlag = false;
	std::vector<SavedRecord> mySavedRecords;
	s32 myStepCount = 0;
};
