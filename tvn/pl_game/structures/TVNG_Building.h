// A map prop that infantry enters and fights from: an agent with health, an
// armour value, a damage state (0 intact, 1 damaged, 2 badly damaged, 3
// destroyed; h > 0.66 m -> 0, h > 0.33 m -> 1, h > 0 -> 2, else 3, final),
// doors (access points: each door of the type's slot file, turned and moved
// with the building, then the first spot of the first navigation mesh on
// rings of radius 2, 4, ... 18 around it), residents seated on the slot
// file's firing slots (TVNG_BuildingResidentManager), the key-building
// parasites of its type ("myParasites": KBP_Healer, KBP_Protector,
// KBP_UnitUnlocker) and, for types with "myDeathAffectsPathFindingFlag",
// the hulls its ruin cuts out of and opens in the ground meshes 0 to 2.
//
// It belongs to whoever is inside: team and owner are the first resident's
// while any resident is inside, else none. A resident is a unit with an
// INSIDE_BUILDING relation to the building's id (PLG_BuildingRelation);
// a unit on its way in has an ENTERING_BUILDING relation. "myMaxNumSquads"
// squads fit in; a squad that is inside may always bring more of its units
// while slots are left.
//
// Damage: a hit goes through the match's damage model with the building's
// armour on all six sides; a delayed hit is kept and applied once its time
// has come (while the building is vulnerable). Residents take the damage
// times the model's building factor (the full damage from a shooter with
// "myIgnoreBuildingDamageReductionFlag"). The fall to state 3 kills the
// residents, stops the units on their way in, cuts the blocking hull from
// the ground meshes and opens the opening hull, and raises
// "OnBuildingDestroyed"; from then on the building answers no segment test.
// Every state update tells the players BuildingDamaged(id, health, state,
// x), x 1 only for the fall into state 3 without the no-wreck flag.
//
// The key-building parasites run in the building's update, each in turn;
// a protector applies its factor to units entering and takes it back from
// units leaving.
//
// Persistence: the type "TVNG_Building", instance ids numbered from 1 in
// creation order by the building container; members "myHealth", "myState",
// "myIsVulnerable" and the pointer "myGameOwner"; dynamic members one
// "TVNG_Building::ResidentsIds" per resident id and one
// "TVNG_Building::TVNG_DelayedDamage" per delayed hit (its explode time
// relative to the match clock). Loaded values out of range (health above
// the maximum, a state outside 0..3, a unit id of 512 or more, a
// non-finite number) are refused (logged) and fail the load.
//
// The building container owns the buildings; the building owns its
// parasites and hulls and borrows the match's services. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_UnitOrderParts.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TVNG_Agent.h"
#include "TVNG_BuildingResidentManager.h"

class PLG_BuildingRelation;
class PLG_KeyBuildingParasite;
class PLG_Mover;
class PLG_PlayerContainer;
class PLG_Unit;
class PLCO_MapOverlay;
class TVNO_BuildingType;
class TVNO_Hull;

class TVNG_Building : public TVNG_Agent, public PLCO_Persistent<TVNG_Building>, public PLG_OrderBuilding
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_Building";

	enum : s32
	{
		OBJECT_TYPE = 2,
		STATE_INTACT = 0,
		STATE_DAMAGED = 1,
		STATE_BADLY_DAMAGED = 2,
		STATE_DESTROYED = 3,
		// The ground meshes a ruin changes.
		DEATH_HULL_PATH_TYPES = 3,
	};

	struct DelayedDamage
	{
		s32 myAmount;
		u16 myUnit;
		s32 myShooterIndex;
		QC_Vector3f myVector;
		// 255: no player.
		u8 myPlayer;
		s32 myTAId;
		f32 myExplodeTime;
		u8 myNoWreckKill;
	};

	// Builds and initialises a building of aType at aPosition turned by
	// anAngles (heading, pitch, bank in radians); null (logged) when the
	// type has no slot, no door is reachable, a key-building parasite
	// cannot be made or the ruin's physics file does not load.
	// anInstanceId is the persistent id, anObjectId the prop instance's
	// name hash (the building id).
	[[nodiscard]] static TVNG_Building* Create(const TVNO_BuildingType& aType, PLG_BuildingRelation* aRelations, u32 anInstanceId,
		u32 anObjectId, const QC_Vector3f& aPosition, const QC_Vector3f& anAngles);
	~TVNG_Building() override;
	TVNG_Building(const TVNG_Building&) = delete;
	TVNG_Building& operator=(const TVNG_Building&) = delete;

	// Game object.
	s32 GetObjectType() const override { return OBJECT_TYPE; }
	f32 GetRadius() const override;
	bool IntersectThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, QC_Vector3f& aHit,
		QC_Vector3f& aNormal, u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
		u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool TouchesThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, u32 aFlags,
		const TVNO_GameObject* anAsker) const override;
	bool TouchesSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool TakeDamage(u16 anAttackerId, s32 aShooterIndex, PLCO_IPlayer* anAttackingPlayer, s32 anAmount, f32 anExplosionForce,
		f32 anArmourPiercing, s32 aHitZone, const QC_Vector3f& aToTarget, const QC_Vector3f& anOrigin, u32 anUnused,
		s32 aTacticalAidId, bool anIgnoreForestReductionFlag, f32 aDelay, bool aNoWreckFlag) override;
	bool IsDisabled() const override;
	f32 GetHeading() const override { return myAngles.x; }
	PLCO_IPlayer* GetPlayer() const override { return GetOwnerPlayer(); }

	// Agent.
	f32 GetRadiusSquared() const override;
	f32 GetFacing() const override { return myAngles.x; }
	void SetFacing(f32 aFacing) override { myAngles.x = aFacing; }
	bool IsAvailable(s32) const override { return true; }
	bool IsBuilding() const override { return true; }
	bool IsNeutral() const override { return GetOwnerPlayer() == nullptr; }
	s32 GetUnitType() const override { return 1; }
	PLCO_IPlayer* GetOwnerPlayer() const override;
	void SetOwner(PLG_Player* anOwner) override;
	bool IsVisibleToTeam(s32 aTeam) const override;

	// PLG_OrderBuilding.
	s32 GetBuildingId() const override { return GetId(); }
	s32 GetBuildingTeam() const override { return GetTeam(); }
	PLG_Player* GetBuildingOwner() const override;
	s32 GetBuildingState() const override { return myState; }
	// The reachable door nearest aPosition for any mover (the building's own
	// position when it has none).
	QC_Vector3f GetAccessPoint(const QC_Vector3f& aPosition) const override;
	PLCO_PersistentBase* GetPersistentBuilding() override { return static_cast<PLCO_Persistent<TVNG_Building>*>(this); }
	TVNO_GameObject* GetBuildingObject() override { return this; }

	// Doors. The door nearest aPosition (squared 3-D distance, the first
	// among equals) among those aMover can pass (null: every door) into
	// aPoint, its index into anIndex when given; false (logged, aPoint
	// unchanged) when no door passes.
	bool GetAccessPoint(const QC_Vector3f& aPosition, const PLG_Mover* aMover, QC_Vector3f& aPoint, s32* anIndex) const;
	bool IsNearAccessPoint(const PLG_Unit& aUnit) const;
	// The debug view (nothing without a debug renderer): "MY TEAM : %d" 10
	// above the building, a line to every access point, "Key building" and
	// the key-building parts' labels, "b(agent id), h(health), a(armour)"
	// with "LOS" while the line-of-sight flag is set 2 above it, then the
	// resident manager's view.
	void DebugDraw();
	bool IsAnyAccessPointPassable(const PLG_Mover& aMover) const;
	// Sends the unit (from its squad's first unit when the squad has more)
	// to its door, along the match's path manager's path when it finds one,
	// else by the mover's own search, else to any flagged door; whether a
	// move started.
	bool MoveToBuilding(PLG_Unit& aUnit);

	// Residents.
	bool CanAcceptResident(const PLG_Unit& aUnit) const;
	bool AddResident(PLG_Unit& aUnit);
	// A resident leaves (its view is given back) or dies (ForgetResident).
	void RemoveResident(PLG_Unit& aUnit);
	void ForgetResident(u16 aUnitId);
	void StopUnitsEntering(bool anAllFlag);

	// The per-frame step (from the building container).
	void Update();
	// Health (the script bindings): clamped to 0..maximum, then the state.
	void SetHealth(s32 aHealth);
	void SetVulnerable(bool aFlag) { myIsVulnerable = aFlag ? 1 : 0; }
	// The state from the health; aFlag 1: a fall to 3 leaves no wreck.
	void UpdateDamageState(s32 aFlag);

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// Queries.
	const TVNO_BuildingType& GetBuildingType() const { return myType; }
	s32 GetState() const { return myState; }
	s32 GetMaxHealth() const { return myMaxHealth; }
	s32 GetArmour() const { return myArmour; }
	bool IsVulnerable() const { return myIsVulnerable != 0; }
	bool IsKeyBuilding() const { return myKeyBuildingFlag; }
	const QC_GrowingArray<QC_Vector3f>& GetAccessPoints() const { return myAccessPoints; }
	const QC_GrowingArray<u16>& GetResidentIds() const { return myResidentIds; }
	const QC_GrowingArray<DelayedDamage>& GetDelayedDamage() const { return myDelayedDamage; }
	const QC_GrowingArray<PLG_KeyBuildingParasite*>& GetParasites() const { return myParasites; }
	TVNG_BuildingResidentManager& GetResidentManager() { return myResidentManager; }
	const TVNG_BuildingResidentManager& GetResidentManager() const { return myResidentManager; }
	PLG_BuildingRelation* GetRelations() const { return myRelations; }
	const TVNO_Hull* GetBlockingDeathHull() const { return myBlockingDeathHull; }
	const TVNO_Hull* GetOpeningDeathHull() const { return myOpeningDeathHull; }
	// The ruin's ground, which the map takes up when the building falls.
	const PLCO_MapOverlay* GetRuinOverlay() const { return myRuinOverlay; }
	u16 GetKillerId() const { return myKillerId; }
	// The residents' units (INSIDE_BUILDING relations of this building, in
	// table order) into aUnits, emptied first.
	void CollectResidents(QC_GrowingArray<PLG_Unit*>& aUnits) const;

	// The match's services, from the game (null where none).
	static PLG_PlayerContainer* Players();

private:
	TVNG_Building(const TVNO_BuildingType& aType, PLG_BuildingRelation* aRelations, u32 anInstanceId, u32 anObjectId,
		const QC_Vector3f& aPosition, const QC_Vector3f& anAngles);
	[[nodiscard]] bool PrivInit();
	[[nodiscard]] bool PrivCalcAccessPoints();
	[[nodiscard]] bool PrivInfest();
	[[nodiscard]] bool PrivBuildDeathHulls();
	// Looks up the ruin's prepared ground under "<visual model>_pos(x,z)"
	// (the building's map cell) and keeps a reference.
	void PrivFindRuinOverlay();
	// Gives the ruin's ground to the map (once; nothing without either).
	void PrivRegisterRuinOverlay();
	bool PrivIgnoresSegments(const TVNO_GameObject* anAsker) const;
	void PrivApplyDamage(u16 anAttackerId, s32 aFlag, s32 anAmount, s32 aShooterIndex, PLCO_IPlayer* aPlayer, s32 aTacticalAidId);
	void PrivOnDestroyed();
	// The unit is marked as inside (or no longer) a building.
	static void PrivMarkInside(PLG_Unit& aUnit, bool anInsideFlag);
	void PrivApplyProtection(PLG_Unit& aUnit, bool anEnterFlag) const;
	// The team is the residents' owner team while anyone is inside, else 0.
	void PrivRefreshTeam();

	QC_Vector3f myAngles;
	u16 myKillerId;
	PLCO_IPlayer* myKillerPlayer;
	const TVNO_BuildingType& myType;
	QC_Vector3f myBoundsMin;
	QC_Vector3f myBoundsMax;
	QC_GrowingArray<QC_Vector3f> myAccessPoints;
	QC_GrowingArray<u8> myAccessPointFlags;
	PLG_BuildingRelation* myRelations;
	bool myKeyBuildingFlag;
	QC_GrowingArray<PLG_KeyBuildingParasite*> myParasites;
	s32 myState;
	s32 myArmour;
	u8 myIsVulnerable;
	s32 myMaxHealth;
	QC_GrowingArray<DelayedDamage> myDelayedDamage;
	TVNO_Hull* myBlockingDeathHull;
	TVNO_Hull* myOpeningDeathHull;
	// The map's prepared ground of the ruin (one reference held), or null.
	PLCO_MapOverlay* myRuinOverlay;
	TVNG_BuildingResidentManager myResidentManager;
	QC_GrowingArray<u16> myResidentIds;
};
