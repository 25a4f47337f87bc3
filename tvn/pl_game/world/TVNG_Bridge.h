// A bridge: a destroyable path object that engineers can rebuild. Its prop
// type lists, per faction, a repair prop ("myRepairLinks", each "myFaction"
// and "myRepairProp"). Destroying the bridge cuts its deck (the blocking hull
// of its ruin) out of the navigation meshes of the path types 0 to 2 and
// kills the units on it; repairing it (Repair, from a bridge-repair support
// barrage) brings it back to state 0 with the repair prop's health and
// armour and adds the repair prop's walkable area (the footprints of the
// cutting boxes of its "myPhysModel") to the same meshes. The maximum
// health stays the bridge type's, so a repaired bridge's damage states are
// computed against it. A destroyed bridge still answers the collision tests.
//
// Players hear of it as RepairablePropDamaged(object id, state, health,
// faction id of the last repair or -1, flag) instead of PropDamaged.
// Faction ids: 0 "Neutral", 1 "US", 2 "NATO", 3 "USSR", 4 "TEAM4" to 8
// "TEAM8" (an unknown name gives 0).
//
// Persistence: the destroyable's record ("TVNG_GameObject_Destroyable")
// and the bridge's own, type "TVNG_Bridge":
//   member             size  meaning
//   "myHealth"         4     the same health field as the destroyable's
//   "myRepairIndex"    4     the entry of the repair list the last repair
//                            used, -1 while never repaired
// Each record also saves one dynamic member "myName" whose key is the object
// id; a load accepts only the record of this bridge's id (anything else is
// refused) and recomputes a damaged bridge's state. The navigation mesh
// changes are restored by the navigation mesh manager itself. The container
// makes the bridges in map order on every match, so the instance ids match.
//
// Ownership: the bridge owns its repair list and the repair hull; the prop
// types are the match's. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "TVNG_GameObject_Destroyable_Path.h"

class TVNO_PropTypeSet;

class TVNG_Bridge : public TVNG_GameObject_Destroyable_Path, public PLCO_Persistent<TVNG_Bridge>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_Bridge";
	static constexpr s32 ourObjectType = 5;
	// A repair barrage repairs the first bridge within this distance of its
	// target (world units).
	static constexpr f32 ourRepairReach = 15.0f;

	// One way of repairing the bridge.
	struct RepairProperty
	{
		const TVNO_PropType* myRepairType = nullptr;
		// The bridge's own blocking hull (the same for every entry; may be
		// null).
		const TVNO_Hull* myBlockingHull = nullptr;
		// The repair prop's walkable area (shared by every entry; may be
		// null).
		const TVNO_Hull* myRepairHull = nullptr;
		s32 myFactionId = 0;
		s32 myArmour = 0;
		s32 myHealth = 0;
	};

	// A bridge of aType (which has at least one repair link) at aPosition,
	// turned by anAngles (heading, pitch, bank in radians); the repair props
	// are found in aTypes. Null (logged by the caller) when no repair link
	// names a known prop type or the first one's physics file cannot be
	// read. anInstanceId as for the destroyable.
	[[nodiscard]] static TVNG_Bridge* Create(const TVNO_PropType& aType, const TVNO_PropTypeSet& aTypes, u32 anObjectId,
		const QC_Vector3f& aPosition, const QC_Vector3f& anAngles, TVNO_CollisionObject* aShape, u32 anInstanceId = 0);
	~TVNG_Bridge() override;

	s32 GetObjectType() const override { return ourObjectType; }
	// The collision instance's tests, also while destroyed.
	bool IntersectThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, QC_Vector3f& aHit,
		QC_Vector3f& aNormal, u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
		u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool TouchesThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, u32 aFlags,
		const TVNO_GameObject* anAsker) const override;
	bool TouchesSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNO_GameObject* anAsker) const override;

	// RepairablePropDamaged(id, state, health, faction or -1, 0) to aPlayer.
	bool SendStateTo(PLCO_IPlayer& aPlayer) override;
	// RepairablePropDamaged(id, state, health, faction or -1, aFlag) to all.
	void DivizizarState(s32 aFlag) override;
	// A bridge repaired before: kills the units on it and cuts its deck
	// (not while a load runs); otherwise the path object's destruction.
	// Then the script event "OnBridgeDestroyed" (object id).
	void OnDestroyed() override;

	// Only a destroyed bridge is repaired: state 0, the repair hull added
	// to the meshes of the path types 0 to 2, then ReportRepair. False (and
	// nothing changed) in any other state. A faction without an entry of
	// its own uses the first entry (logged).
	[[nodiscard]] bool Repair(s32 aFactionId);
	// Makes the faction's entry current, takes its armour and health and
	// tells every player RepairablePropDamaged(id, 0, health, faction, 1).
	void ReportRepair(s32 aFactionId);

	// -1 before the first repair.
	s32 GetRepairFactionId() const { return myCurrentRepair ? myCurrentRepair->myFactionId : -1; }
	s32 GetRepairPropertyCount() const { return myRepairProperties.Count(); }
	const RepairProperty& GetRepairProperty(s32 anIndex) const { return myRepairProperties[anIndex]; }
	const TVNO_Hull* GetRepairHull() const { return myRepairHull; }

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	TVNG_Bridge(const TVNO_PropType& aType, u32 anObjectId, const QC_Vector3f& aPosition, const QC_Vector3f& anAngles,
		TVNO_CollisionObject* aShape, u32 anInstanceId);
	// False when no entry could be made or the repair hull's file failed.
	[[nodiscard]] bool PrivBuildRepairProperties(const TVNO_PropTypeSet& aTypes);
	// The entry of aFactionId, else the first one (logged).
	const RepairProperty* PrivFindRepairProperty(s32 aFactionId) const;
	// Takes both saved records once the bridge is whole.
	void PrivLoad();

	QC_GrowingArray<RepairProperty> myRepairProperties;
	const RepairProperty* myCurrentRepair;
	TVNO_Hull* myRepairHull;
	s32 myRepairIndex;
};
