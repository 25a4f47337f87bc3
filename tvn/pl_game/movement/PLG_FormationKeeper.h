// Formation keepers: a keeper leads a group of units along a shared row of
// path points, each unit at its own offset from the group's point. It places
// every unit's slot (the group point plus the unit's offset, moved onto
// passable ground of its path type), sends each unit there with
// PLG_Mover::MoveToPosition, watches them arrive and steps the whole group on
// to the next point; with no point left it releases the units. A unit takes
// part only while the first order of its queue is a waiting order
// (PLG_Unit::QueuedOrder::WAIT) that carries the keeper's id.
//
// PLG_FormationKeeperContainer is the match's one container of keepers; the
// game runs its Update once per step after the avoidance and the units. Only
// a loaded save makes keepers: nothing in a running match creates one.
//
// Persistence. "PLG_FormationKeeperContainer" stores "myLastId" (4 bytes)
// and one dynamic member "PLG_FormationKeeper" per keeper, keyed by the
// keeper's id, with the integer parameter "key" (the same id).
// "PLG_FormationKeeper" (instance id = formation id) stores, in this order:
//
//   member                 bytes  meaning
//   "myPathUnit"            4     kept for the stream; not read
//   "myPathDestination"     8     kept for the stream (x, z); not read
//   "myPathType"            4     path type of the slots and of every move
//                                 (0 infantry .. 4 steering vehicles)
//   "myId"                  4     the id the units' waiting orders carry
//   "myState"               4     0 waiting, 1 placing, 2 moving
//   "myMoveBackwardsFlag"   1     passed to every move
//   "mySpeed"               4     passed to every move (0: the unit's own)
//   "myHeading"             4     kept for the stream; not read
//   "myTimer"               4     seconds the group has waited for stragglers
//
// and its lists as dynamic members, each with keys 1 to n in list order:
//   "DEST"         "d_x", "d_z"                        kept, not read
//   "PATH_WP"      "pw_x", "pw_z"                      the path points left
//   "RELPOS"       "rp_x", "rp_z"                      offset of list place i
//   "FK_UnitData"  "m_id", "m_targetset" (0 or 1), "m_heading",
//                  "m_target_x", "m_target_z"          the units, in order
//
// A loaded keeper is checked: a path type outside 0 to 4, a state outside
// 0 to 2, a unit id outside 16 bits, fewer offsets than units or a number
// that is not finite refuses it (logged), and the load fails. Simulation
// thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"

class PLG_Unit;

class PLG_FormationKeeper : public PLCO_Persistent<PLG_FormationKeeper>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_FormationKeeper";

	enum State : s32
	{
		WAITING = 0,
		PLACING = 1,
		MOVING = 2,
	};
	enum : s32
	{
		NUM_PATH_TYPES = 5,
	};
	// A step waits no longer than this for its stragglers (seconds).
	static constexpr f32 ourStragglerTime = 0.5f;

	struct UnitEntry
	{
		u16 myId = 0;
		bool myTargetSetFlag = false;
		f32 myTargetX = 0.0f;
		f32 myTargetZ = 0.0f;
		f32 myHeading = 0.0f;
	};

	// The keeper of formation anId; while a load runs it takes its members
	// and lists from the stream (check IsValid afterwards).
	explicit PLG_FormationKeeper(u32 anId);

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;
	// Whether the loaded keeper can be run (see above); logs the first fault.
	bool IsValid() const;

	// One step by the state: WaitForOrders, PlaceStep or MonitorMove.
	void Update();
	// Takes the first entry of the unit out; the later units move up one
	// place and so take the offsets of the places they move into.
	void RemoveUnit(u16 aUnitId);
	// The point itself when it is free ground of the keeper's path type;
	// otherwise moved onto the nearest such ground (itself when there is
	// none, or the map has no mesh of that type).
	QC_Vector2f ProjectSlot(const QC_Vector2f& aPoint) const;

	void WaitForOrders();
	void PlaceStep();
	void MonitorMove();

	s32 GetId() const { return myId; }
	s32 GetState() const { return myState; }
	s32 GetPathType() const { return myPathType; }
	f32 GetTimer() const { return myTimer; }
	bool IsEmpty() const { return myUnits.Count() == 0; }
	const QC_GrowingArray<UnitEntry>& GetUnits() const { return myUnits; }
	const QC_GrowingArray<QC_Vector2f>& GetPathPoints() const { return myPathPoints; }
	const QC_GrowingArray<QC_Vector2f>& GetOffsets() const { return myOffsets; }

private:
	// The unit of the entry when it exists and its first order is this
	// keeper's waiting order.
	PLG_Unit* PrivFollowingUnit(const UnitEntry& anEntry) const;
	void PrivReleaseUnits();

	QC_GrowingArray<QC_Vector2f> myDestinations;
	QC_GrowingArray<UnitEntry> myUnits;
	s32 myPathUnit;
	QC_Vector2f myPathDestination;
	s32 myPathType;
	s32 myId;
	QC_GrowingArray<QC_Vector2f> myPathPoints;
	QC_GrowingArray<QC_Vector2f> myOffsets;
	s32 myState;
	bool myMoveBackwardsFlag;
	f32 mySpeed;
	f32 myHeading;
	f32 myTimer;
	bool myUnderWayFlag;
	// Every member and list record of the save was taken back.
	bool myLoadedFlag;
};

class PLG_FormationKeeperContainer : public PLCO_Persistent<PLG_FormationKeeperContainer>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_FormationKeeperContainer";

	// Becomes the match's container (ourInstance); takes its keepers from
	// the stream while a load runs.
	PLG_FormationKeeperContainer();
	// Deletes the keepers, the last first.
	~PLG_FormationKeeperContainer() override;
	PLG_FormationKeeperContainer(const PLG_FormationKeeperContainer&) = delete;
	PLG_FormationKeeperContainer& operator=(const PLG_FormationKeeperContainer&) = delete;

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// Every keeper's step in list order; a keeper left without units goes,
	// the later ones moving up.
	void Update();
	// Takes the unit out of every keeper; a keeper left without units goes,
	// the last keeper taking its place.
	void RemoveUnit(u16 aUnitId);

	s32 GetKeeperCount() const { return myKeepers.Count(); }
	PLG_FormationKeeper* GetKeeper(s32 anIndex) const { return myKeepers[anIndex]; }

	static PLG_FormationKeeperContainer* ourInstance;

private:
	QC_GrowingArray<PLG_FormationKeeper*> myKeepers;
	s32 myLastId;
};
