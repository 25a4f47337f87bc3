// The buildings of a match: one TVNG_Building per prop instance whose type
// has a slot file, made from the single-player, the mission's and the
// cinematics instance data, in that order, each "myPropInstances" list in
// order; an instance is a building only when its position lies strictly
// inside the playfield. Its health starts at the type's health times
// 1 - "myHealthLostPercentage". Each building is registered with the agent
// container (its agent id) and listed in the match's building grid.
//
// The container also keeps the exit spots of the doors: per building agent
// id and door index, the distance already taken in each of eight directions
// around the door and whether the door was used, so that units leaving one
// after the other fan out around it (PLG_Resident).
//
// While it lives it is the match's building lookup for orders and commands
// (PLG_OrderBuildingLookup::ourInstance) and ourInstance. The game makes it
// in its set-up, after the agent container, updates it once per step and
// deletes it with the match; the buildings are deleted last to first. Main
// thread only. The exit records are saved with the match (persistent type
// "TVNG_BuildingContainer", instance id 1).
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_UnitOrderParts.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLCO_IPlayer;
class PLCO_MissionInfo;
class PLG_BuildingRelation;
class TVNG_AgentContainer;
class TVNG_Building;
class TVNO_BuildingType;
class TVNO_BuildingTypeSet;

class TVNG_BuildingContainer : public PLG_OrderBuildingLookup, public PLCO_Persistent<TVNG_BuildingContainer>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_BuildingContainer";
	static constexpr const char* ourExitRecordName = "TVNG_BuildingContainer::ExitRecord";

	enum : s32
	{
		NUM_EXIT_DIRECTIONS = 8,
	};

	// The exit spots of one door.
	struct ExitRecord
	{
		f32 myDistances[NUM_EXIT_DIRECTIONS];
		u16 myBuilding;
		u16 myDoor;
		u8 myUsedFlag;
	};

	TVNG_BuildingContainer(PLG_BuildingRelation* aRelations, TVNG_AgentContainer* anAgents);
	~TVNG_BuildingContainer() override;
	TVNG_BuildingContainer(const TVNG_BuildingContainer&) = delete;
	TVNG_BuildingContainer& operator=(const TVNG_BuildingContainer&) = delete;

	// Makes the mission's buildings; false (logged) when an instance names
	// an unknown prop type or a building type missing from aTypes.
	[[nodiscard]] bool Init(const PLCO_MissionInfo& aMission, const TVNO_BuildingTypeSet& aTypes);
	// One building; whether it was made. aBounds: the playfield (x, z) min
	// and max; a building outside is not listed in the grid.
	bool CreateBuilding(const TVNO_BuildingType& aType, u32 anObjectId, const QC_Vector3f& aPosition, const QC_Vector3f& anAngles,
		f32 aHealthFactor);
	void Update();
	// The debug view of every building.
	void DebugDraw();
	// BuildingDamaged(id, health, state, 0) of every building to aPlayer;
	// false at the first refusal.
	bool ReportCreation(PLCO_IPlayer& aPlayer) const;

	TVNG_Building* GetBuilding(s32 anId) const;
	TVNG_Building* GetBuildingByAgentId(u16 anAgentId) const;
	// The record of the door (appended zeroed when new).
	ExitRecord& GetExitRecord(u16 aBuildingAgentId, u16 aDoor);
	s32 Count() const { return myBuildings.Count(); }
	TVNG_Building* GetBuildingAt(s32 anIndex) const { return myBuildings[anIndex]; }

	// PLG_OrderBuildingLookup.
	PLG_OrderBuilding* FindOrderBuilding(s32 aBuildingId) const override;
	TVNO_GameObject* FindGameObject(u16 anObjectId) const override;

	// The exit records are saved (one "TVNG_BuildingContainer::ExitRecord"
	// each), so that a loaded match sends leavers where the one that never
	// stopped would; a damaged record is refused.
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	static TVNG_BuildingContainer* ourInstance;

private:
	[[nodiscard]] bool PrivWalkInstances(const PLCO_MissionInfo& aMission, const TVNO_BuildingTypeSet& aTypes, const Ice* anInstances);

	QC_GrowingArray<ExitRecord> myExitRecords;
	QC_GrowingArray<TVNG_Building*> myBuildings;
	PLG_BuildingRelation* myRelations;
	TVNG_AgentContainer* myAgents;
	f32 myMinX = 0.0f;
	f32 myMinZ = 0.0f;
	f32 myMaxX = 0.0f;
	f32 myMaxZ = 0.0f;
};
