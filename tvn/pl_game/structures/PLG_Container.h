// PLG_Container: the "Container" part of a transport. It boards one squad
// at a time, carries the passengers along every step and lets them out at
// free spots behind it (or at the seats of its slot file); when the
// transport dies, the passengers of its own player die with it.
//
// Who rides is kept in the match's unit relations, never here: QueuedLoad
// (container, unit told to board), Contained (container, passenger) and
// Exiting (unit on its exit spline, container). A load of the container's
// own squad runs in three phases: the container drives to a meeting point
// found near the squad, the squad follows the container once one of its
// units is within the meeting distance, and each unit that comes close
// enough while the container stands still enters. A squad of another
// player (an allied load) follows at once. The load gives up after the
// wait time ("myWaitTime", 100 s when 0), or when the container drives off
// and leaves a boarder behind; the units that had entered are then put back
// where they entered.
//
// Settings are the "my" members of the type's "Container" block (absent:
// 0). A slot file ("mySlotFile") holds one 36-byte record per seat whose
// first three floats are the seat's position in the container's frame; a
// file with fewer seats than the capacity is dropped, and a capacity above
// MAX_SEATS with a slot file is refused (the part is not made). An exit
// spline ("mySplinePathFile") makes every leaving unit "exiting" for
// "mySplineMaxTime" seconds.
//
// Persistent type "PLG_Container" under the unit's instance id; it saves
// the game owner's player slot ("myGameOwner": 0..15, 255 the script
// player, -1 none), the seat of each passenger ("myUnitSlotDoorMapping":
// MAX_SEATS unit ids, -1 free) and the load in progress (its flags,
// deadline and meeting distance, and each entry position as a dynamic
// member "PLG_Container::EntryPosition" whose "x", "y" and "z" carry the
// float's bits), so that a match saved while a squad boards goes on
// boarding. A loaded value outside its range (a slot, a unit id, a number
// that is not finite, more than MAX_ENTRY_POSITIONS entries) is refused
// (logged, the load noted as failed) and the defaults are kept.
//
// Distances are horizontal world units, times game seconds of QI_Time.
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_UnitOrderParts.h"
#include "PLG_UnitOwnParts.h"
#include "PLG_UnitParasite.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class Ice;
class PLG_Player;
class PLG_Unit;
class PLG_UnitRelation;
class TVNG_Agent;
class TVNO_SplinePath;

class PLG_Container : public PLG_UnitParasite,
					  public PLCO_Persistent<PLG_Container>,
					  public PLG_OrderContainer,
					  public PLG_ContainerPart
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Container";

	enum : s32
	{
		// The seats a slot file may give.
		MAX_SEATS = 20,
		// A free seat.
		FREE_SEAT = -1,
		// The game owner's slot when there is no owner.
		NO_OWNER_SLOT = -1,
		// The bytes of one seat record of a slot file.
		SEAT_RECORD_SIZE = 36,
		// Entry positions a save may hold.
		MAX_ENTRY_POSITIONS = 512,
	};

	// What the "Container" block sets.
	struct Settings
	{
		u32 myCapacity = 0;
		bool myClaimableFlag = false;
		// "myContainerType" plus one: the containable type it admits.
		s32 myContainerType = 1;
		bool myHidePassengersFlag = false;
		const char* mySlotFile = "";
		const char* mySplinePathFile = "";
		f32 mySplineMaxTime = 0.0f;
		f32 myWaitTime = 0.0f;
		f32 myFollowDistance = 0.0f;
		f32 myStopDistance = 0.0f;
		f32 myForceLoadDistance = 0.0f;

		// The members of aBlock; the text members point into it.
		static Settings Read(const Ice* aBlock);
	};

	// The part factory of the registry: null (logged) when the block's
	// settings are refused.
	[[nodiscard]] static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);
	// The same with the settings read; null (logged) for a slot file with a
	// capacity above MAX_SEATS.
	[[nodiscard]] static PLG_Container* CreateWith(PLG_Unit& aUnit, u32 anInstanceId, const Settings& aSettings);
	// The unit's container part, or null when it has none.
	static PLG_Container* Of(const PLG_Unit& aUnit);

	// Zero wait, follow and stop distances take their defaults (100 s, 70
	// and 20). The slot file and the spline are loaded here (a missing or
	// short slot file is logged and dropped, as is a missing spline).
	PLG_Container(PLG_Unit& aUnit, u32 anInstanceId, const Settings& aSettings);
	~PLG_Container() override;

	// Parasite operations. The kill lets the passengers of other players
	// out where it can (not for a claimable container), then kills every
	// passenger left and every unit still on its exit spline.
	void OnUnitKilled() override;
	// The claim, the load in progress, then CarryPassengers. Always true.
	[[nodiscard]] bool Update() override;
	// With a debug renderer: per unit told to board, 5 m marks at the
	// container and at the unit and a line between them 5 m up.
	void DebugDraw() override;

	// Boards the squad: at once with anInstantFlag (as many as fit),
	// otherwise through the meeting point. False when the container is not
	// empty, the squad has no units or one of them may not ride, or no
	// meeting point is found or reached.
	bool Load(s32 aSquadId, bool anInstantFlag);
	// Lets one passenger out: at the exit position around the container's
	// move target (aUseDestinationFlag) or its position. False (logged) when
	// the unit is no passenger or no good exit position is found.
	bool Unload(PLG_Unit* aPassenger, bool aUseDestinationFlag);
	// Lets every passenger out; false (logged), nobody out, when one of them
	// finds no good exit position.
	bool UnloadAll() override;
	// Whether the unit may board: its containable type is the container's,
	// a passenger already inside belongs to its squad, and no unit of its
	// squad rides elsewhere.
	virtual bool CanLoad(const PLG_Unit& aUnit) const;
	bool IsFull() const;
	// Lets the unit in (nothing when full): passenger relation, seat, the
	// script event "OnUnitEnterContainer".
	virtual void Enter(PLG_Unit& aUnit);
	// Enter, keeping the place the unit stood as an entry position (where
	// unloading every passenger puts one back).
	void EnterFromWhereItStands(PLG_Unit& aUnit);
	// Counts the unit in (or out): its collision-ignore count and its
	// in-container count.
	virtual void SetInside(PLG_Unit& aUnit, bool anInsideFlag);
	// Every passenger stands at the container's position and heading.
	virtual void CarryPassengers();

	// The gun-seat operations of a control-point container; a plain
	// container answers false and does nothing. The Passenger ones order
	// the weapon of that passenger's seat, the others every manned seat.
	virtual bool IsControlPointContainer() const { return false; }
	virtual bool PassengerAttackPosition(const PLG_Unit& /*aPassenger*/, const QC_Vector3f& /*aPosition*/) { return false; }
	virtual bool PassengerAttackUnit(const PLG_Unit& /*aPassenger*/, TVNG_Agent* /*aTarget*/) { return false; }
	virtual bool PassengerAttackUnits(const PLG_Unit& /*aPassenger*/, const QC_GrowingArray<TVNG_Agent*>& /*someTargets*/, bool /*aFlag*/)
	{
		return false;
	}
	bool SetPassengerFireBehaviour(s32 /*aBehaviour*/) override { return false; }
	bool IsHeldInPlace() const override { return false; }
	virtual bool AttackPosition(const QC_Vector3f& /*aPosition*/) { return false; }
	virtual bool AttackUnit(TVNG_Agent* /*aTarget*/) { return false; }
	virtual bool AttackUnits(const QC_GrowingArray<TVNG_Agent*>& /*someTargets*/, bool /*aFlag*/) { return false; }
	virtual void StopPassengers() {}
	// Whether a passenger belongs to the record.
	bool HasPassengerOf(const PLG_Player* aRecord) const;
	// The owner is the first passenger's player, or the script player when
	// empty; a change is given to the container unit.
	void UpdateClaimOwner();
	// Frees the unit's seat; true without a slot file.
	bool FreeSeat(const PLG_Unit& aUnit) override;

	// PLG_OrderContainer. A plain transport takes no attack orders and
	// keeps loading when it is stopped.
	bool TakeAttackOrder(const PLG_OrderTargets* /*someTargets*/, const QC_Vector3f* /*aPosition*/) override { return false; }
	bool Unload(PLG_Unit* aPassenger) override { return Unload(aPassenger, true); }
	bool LoadSquad(s32 aSquadId, s32 aValue) override { return Load(aSquadId, aValue != 0); }
	bool HidesPassengers() const override { return myHidePassengersFlag; }
	bool MovesWithPassengers() const override { return true; }
	bool IsFixed() const override { return false; }
	bool IsWaitingForBoarders() const override;
	// The container drives off on an order: the units told to board stop
	// and are no longer boarders.
	void CancelWaitingForBoarders() override;
	void StopLoading() override {}

	// Queries.
	u32 GetCapacity() const { return myCapacity; }
	// The passengers in relation order (appended to aResult after emptying
	// it).
	void GetPassengers(QC_GrowingArray<PLG_Unit*>& aResult) const;
	void GetLoadTargets(QC_GrowingArray<PLG_Unit*>& aResult) const;
	// The seat of the unit, or -1.
	s32 GetSeatOf(const PLG_Unit& aUnit) const;
	s32 GetGameOwnerSlot() const { return myGameOwnerSlot; }
	bool IsSquadFollowing() const { return mySquadFollowingFlag; }
	bool IsLoadingStarted() const { return myLoadingStartedFlag; }
	bool HasSlotFile() const { return mySeatCount > 0; }
	f32 GetMeetingDistance() const { return myMeetingDistance; }
	f32 GetLoadDeadline() const { return myLoadDeadline; }
	const QC_GrowingArray<QC_Vector3f>& GetEntryPositions() const { return myEntryPositions; }

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// The exit position of aPassenger as the i-th to leave; false when it is
	// not good for the passenger's mover.
	bool FindExitPosition(PLG_Unit& aPassenger, s32 anIndex, bool aUseDestinationFlag, QC_Vector3f& aPosition) const;

protected:
	// With aDeferLoadFlag the saved members are taken by LoadSaved, once a
	// derived part has added its own.
	PLG_Container(PLG_Unit& aUnit, u32 anInstanceId, const Settings& aSettings, bool aDeferLoadFlag);
	// Takes the saved members while a load runs (refusing values out of
	// range).
	void LoadSaved();
	// A unit entering (anExitingFlag false) or leaving: seats, the exit
	// spline, the inside counts and the script event.
	virtual void OnEnterExit(PLG_Unit& aUnit, bool anExitingFlag);
	PLG_Unit* PrivUnit(u16 anId) const;
	s32 PrivPassengerCount() const;
	PLG_UnitRelation* PrivRelations() const;

private:
	// The units of the relations of aKind with the container as first
	// (aContainerFirstFlag) or second unit.
	void PrivCollect(u32 aKind, bool aContainerFirstFlag, QC_GrowingArray<PLG_Unit*>& aResult) const;
	// Own squad and allied loads.
	void PrivTestLoadTargets(bool anAlliedFlag);
	void PrivForcedFinish();
	void PrivAbort();
	// Stops a unit's movement at once; nothing without a mover.
	static void PrivHalt(PLG_Unit& aUnit);
	// Drops every load target (halted, relation removed).
	void PrivDropLoadTargets();
	bool PrivIsMoving() const;
	// The sum of both units' type radii.
	f32 PrivRadii(const PLG_Unit& aUnit) const;
	bool PrivCloseEnoughToEnter(const PLG_Unit& aUnit) const;
	// Makes aUnit a load target of this container (any other removed).
	void PrivMakeLoadTarget(PLG_Unit& aUnit);
	// The meeting point search around aReference; false when it ends
	// without a point valid for both movers.
	bool PrivFindMeetingPoint(const PLG_Unit& aSquadUnit, const QC_Vector3f& aReference, QC_Vector3f& aPoint) const;
	// The seat position rotated by the container's heading.
	QC_Vector3f PrivSeatOffset(s32 aSeat) const;
	QC_Vector3f PrivFreeSpotNear(const PLG_Unit& aUnit, const QC_Vector3f& aPoint) const;
	void PrivRaiseScriptEvent(const char* anEvent, const PLG_Unit& aPassenger) const;
	bool PrivLoadSlotFile(const char* aFileName);
	// The slot of a player record (255 the script player's); NO_OWNER_SLOT
	// for none.
	s32 PrivSlotOf(const PLG_Player* aRecord) const;
	// Refuses loaded values outside their ranges (logged).
	void PrivValidateLoaded();
	// No load in progress.
	void PrivClearLoad();

	QC_GrowingArray<QC_Vector3f> myEntryPositions;
	bool myHidePassengersFlag;
	u32 myCapacity;
	bool myClaimableFlag;
	s32 myGameOwnerSlot;
	s32 myContainerType;
	// The seats of the slot file (mySeatCount of them; 0: no slot file).
	QC_Vector3f mySeats[MAX_SEATS];
	s32 mySeatCount;
	TVNO_SplinePath* myExitSpline;
	f32 mySplineMaxTime;
	s32 mySeatDoorMapping[MAX_SEATS];
	bool myLoadingStartedFlag;
	f32 myWaitTime;
	f32 myFollowDistance;
	f32 myStopDistance;
	f32 myForceLoadDistance;
	f32 myLoadDeadline;
	f32 myMeetingDistance;
	bool mySquadFollowingFlag;
	bool myAlliedLoadFlag;
};
