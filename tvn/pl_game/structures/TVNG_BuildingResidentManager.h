// The residents of one building and the firing slots they sit on: every
// building (TVNG_Building) embeds one. It seats each new resident on the
// first free slot, looks every 2 s for enemies in front of the slots
// (within 300 of the building, a free line from the slot's eye point and,
// for units, the sight of a resident placed at the slot; a unit so seen is
// marked seen by the owner team until the next sight rebuild), moves idle
// residents to the free slots with the best targets and gives them their
// targets. Moving and targeting are small deferred jobs (TVNG_SlotTask)
// run by the update until they report that they are done.
//
// A slot is "Free", "Assigned" (a resident is on its way), "Used" (a
// resident sits there) or "Used targetting failed"; a resident is "IDLE",
// "ENGAGED", "ENGAGED FAILED" or "MOVING". Players learn the slots in use
// through BuildingSetSlotState (building id, slot id, occupied, unit id).
// A slot's priority test ranks targets by priority / max(d^2, 0.001), d
// the horizontal-and-vertical distance from the slot.
//
// Persistence: the type "TVNG_BuildingResidentManager" shares its
// building's instance id. Members "myLastUpdateTime" (time member),
// "myAnyGuyLeftInside" (1 byte) and "myResidentInfo" (the raw OwnerInfo
// record, 12 bytes, padding zero); dynamic members: one
// "TVNG_BuildingResidentManager::myUserAssignedTargets" per user-assigned
// target, one "TVNG_BuildingResidentManager::myResidents" per resident,
// and, so that a loaded building goes on as the one that never stopped,
// one "TVNG_BuildingResidentManager::mySquadsInside" per squad inside (in
// order), one "TVNG_BuildingResidentManager::mySlots" per slot that is not
// free or has a best target (its state and best target) and one
// "TVNG_BuildingResidentManager::myTasks" per pending task. A loaded
// record naming a slot the building does not have, a unit id of 512 or
// more, a state out of range or a squad twice is refused (logged) and
// fails the load.
//
// The building owns the manager; the manager owns its tasks. Units are
// looked up by id every time; agents are borrowed for one update only.
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_IPlayer;
class PLCO_SlotFile;
class PLG_Player;
class PLG_Unit;
class TVNG_Agent;
class TVNG_Building;
class TVNG_BuildingResidentManager;

class TVNG_SlotTask
{
public:
	enum Kind : s32
	{
		MOVE = 0,
		ASSIGN_TARGET = 1,
	};
	virtual ~TVNG_SlotTask() = default;
	// True when the task is finished and can be deleted.
	virtual bool Execute(TVNG_BuildingResidentManager& aManager) = 0;
	virtual s32 GetKind() const = 0;

	// The resident's unit id (its record is found by it) and the slots.
	u16 myUnitId = 512;
	s32 mySlot = -1;
};

class TVNG_MoveResidentTask : public TVNG_SlotTask
{
public:
	bool Execute(TVNG_BuildingResidentManager& aManager) override;
	s32 GetKind() const override { return MOVE; }

	f32 myCreationTime = 0.0f;
	u8 myDelayedFlag = 0;
	// -1: none.
	s32 myPreviousSlot = -1;
};

class TVNG_AssignTargetTask : public TVNG_SlotTask
{
public:
	bool Execute(TVNG_BuildingResidentManager& aManager) override;
	s32 GetKind() const override { return ASSIGN_TARGET; }

	u16 myTargetId = 65535;
};

class TVNG_BuildingResidentManager : public PLCO_Persistent<TVNG_BuildingResidentManager>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_BuildingResidentManager";
	static constexpr f32 ourUpdateInterval = 2.0f;
	static constexpr f32 ourSearchRadius = 300.0f;
	static constexpr f32 ourEyeHeight = 1.8f;
	static constexpr f32 ourMoveDelay = 3.0f;

	enum SlotState : s32
	{
		SLOT_FREE = 0,
		SLOT_ASSIGNED = 1,
		SLOT_USED = 2,
		SLOT_USED_TARGETTING_FAILED = 3,
		NUM_SLOT_STATES = 4,
	};
	enum ResidentState : s32
	{
		IDLE = 0,
		ENGAGED = 1,
		ENGAGED_FAILED = 2,
		MOVING = 3,
		NUM_RESIDENT_STATES = 4,
	};

	struct Slot
	{
		s32 myIndex = 0;
		s32 myBuildingId = 0;
		u8 myTargetSetFlag = 0;
		f32 myHeading = 0.0f;
		QC_Vector3f myPosition;
		QC_Vector3f myDirection;
		f32 myBestDistanceSquared = 1000.0f;
		u16 myBestId = 0;
		f32 myBestPriority = 0.0f;
		u8 myTargetSeenFlag = 0;
		s32 myState = SLOT_FREE;
	};

	struct Resident
	{
		u8 myMarkedForDeletionFlag = 0;
		s32 mySlotId = -1;
		u16 myUnitId = 512;
		s32 myState = MOVING;
	};

	// The owner of the building while residents are inside: saved as its
	// bytes ("myResidentInfo"), so its layout is fixed and its padding zero.
	struct OwnerInfo
	{
		u8 myOwnerFlag;
		u8 myPadding[3];
		s32 myOwnerSquad;
		s32 myOwnerTeam;
	};
	static_assert(sizeof(OwnerInfo) == 12, "myResidentInfo is saved as 12 bytes");

	// Registers the members under the building's instance id; they are
	// taken back by LoadSavedState once the slots exist.
	TVNG_BuildingResidentManager(TVNG_Building& aBuilding, u32 anInstanceId);
	~TVNG_BuildingResidentManager() override;
	TVNG_BuildingResidentManager(const TVNG_BuildingResidentManager&) = delete;
	TVNG_BuildingResidentManager& operator=(const TVNG_BuildingResidentManager&) = delete;

	// One slot record per slot of the file, in order, placed by the
	// building's position and orientation.
	void BuildSlots(const PLCO_SlotFile& aSlotFile);
	// While a load runs: the saved members and records (see the class
	// comment); false when one is refused.
	bool LoadSavedState();

	// Seats the unit on the first free slot (false when none is free: the
	// unit stays inside without a record).
	bool AddResident(PLG_Unit& aUnit);
	// Whether the id was a resident's; see the source for the squads.
	bool RemoveResident(u16 aUnitId);
	bool IsDisabled() const;
	bool ContainsSquad(s32 aSquadId) const;
	void Update();
	// The commands: the targets the residents shall attack.
	void SetUserTargetUnits(const QC_GrowingArray<u16>& someUnitIds);
	void SetUserTargetBuilding(const TVNG_Agent& aBuilding);
	void KillResidents(u16 aKillerId, PLCO_IPlayer* aKillerPlayer);
	void DamageResidents(s32 anAmount, PLCO_IPlayer* aPlayer, s32 aTacticalAidId);
	// Frees every slot (told to the players), deletes the tasks and forgets
	// targets, records and owner.
	void Clear();

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// Queries.
	bool HasOwner() const { return myResidentInfo.myOwnerFlag != 0; }
	bool IsAnyoneInside() const { return myAnyGuyLeftInside != 0; }
	s32 GetOwnerTeam() const { return myResidentInfo.myOwnerTeam; }
	s32 GetOwnerSquad() const { return myResidentInfo.myOwnerSquad; }
	s32 GetResidentCount() const { return myResidents.Count(); }
	s32 GetSlotCount() const { return mySlots.Count(); }
	const QC_GrowingArray<Slot>& GetSlots() const { return mySlots; }
	const QC_GrowingArray<Resident>& GetResidents() const { return myResidents; }
	const QC_GrowingArray<s32>& GetSquadsInside() const { return mySquadsInside; }
	const QC_GrowingArray<u16>& GetUserAssignedTargets() const { return myUserAssignedTargets; }
	s32 GetTaskCount() const { return myTasks.Count(); }
	f32 GetLastUpdateTime() const { return myLastUpdateTime; }
	// The debug view (nothing without a debug renderer): a sphere of the
	// search radius around the building; per slot its state text at its eye
	// point, two lines of 10 along its direction (from the eye and from the
	// slot) and, once after a target was seen from it, a small sphere;
	// per resident its state text 3 above its slot.
	void DebugDraw();
	// The state texts of the debug view.
	static const char* SlotStateText(s32 aState);
	static const char* ResidentStateText(s32 aState);

	// For the tasks.
	Resident* FindResident(u16 aUnitId);
	Slot* GetSlot(s32 anIndex) { return anIndex >= 0 && anIndex < mySlots.Count() ? &mySlots[anIndex] : nullptr; }
	// Sets the slot's state and tells the players when it becomes or stops
	// being occupied.
	void SetSlotState(Slot& aSlot, s32 aState, u16 aUnitId);
	PLG_Unit* GetUnit(u16 aUnitId) const;
	// A unit below 512, else an agent of the agent container.
	static TVNG_Agent* ResolveAgent(u16 anId);

private:
	void PrivCleanup();
	bool PrivFindTargets();
	void PrivAssignTargets();
	void PrivOffer(Slot& aSlot, f32 aDistanceSquared, u16 anId, f32 aPriority);
	bool PrivIsInFront(const Slot& aSlot, const QC_Vector3f& aPoint) const;
	bool PrivIsLineFree(const Slot& aSlot, const QC_Vector3f& aTarget) const;
	void PrivQueueMove(Resident& aResident, Slot& aSlot, bool aDelayedFlag, s32 aPreviousSlot);
	void PrivDeleteTasks();
	void PrivRebuildSquads();

	u8 myAnyGuyLeftInside;
	TVNG_Building& myBuilding;
	QC_Vector3f myPosition;
	OwnerInfo myResidentInfo;
	QC_GrowingArray<Slot> mySlots;
	QC_GrowingArray<Resident> myResidents;
	QC_GrowingArray<TVNG_SlotTask*> myTasks;
	QC_GrowingArray<s32> mySquadsInside;
	QC_GrowingArray<TVNG_Agent*> myCandidates;
	QC_GrowingArray<u16> myUserAssignedTargets;
	f32 myLastUpdateTime;
};
