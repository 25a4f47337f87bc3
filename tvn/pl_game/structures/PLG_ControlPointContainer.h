// PLG_ControlPointContainer: the "ControlPointContainer" part of an
// emplacement whose gun seats infantry mans. It is a container (boarding,
// unloading, the death of its passengers as PLG_Container) with fixed
// settings: 8 places, claimable (the first gunner's player owns it), wait
// 100 s, follow distance 100, stop and force-load distance 15, no slot file
// and no exit spline. A unit may man it when its "myCPC_ContainableType"
// equals the part's "myCPC_ContainerType".
//
// Seats: up to SEAT_COUNT, "mySlot1" to "mySlot8" of the part's block, each
// a position in the container's frame ("myPos") and a seat type ("myType",
// kept as its name hash). An entering unit takes the first empty seat of its
// preferred type ("myPrefferedCPC_SlotType"), else the last empty one; a
// unit that finds none rides without a seat. Every step each gunner stands
// at its seat, turned as the container. The n-th passenger (from 1, in the
// order of the passenger relations) works the container unit's weapon whose
// "myCPC_SlotID" is n; the container-wide attacks use the passenger's own
// current weapon when there is no such weapon. A container that is not
// movable ("myIsMoveableFlag" clear) is held in place while manned.
//
// Persistence: as PLG_Container, and "myCPC_SeatOccupants" (the unit id of
// each seat's gunner, NO_OCCUPANT when empty; an id out of range is refused
// and the seats start empty). Main thread only.
#pragma once

#include "PLG_Container.h"

class PLG_Shooter;

class PLG_ControlPointContainer : public PLG_Container
{
public:
	enum : s32
	{
		SEAT_COUNT = 8,
	};
	// An empty seat.
	static constexpr u16 NO_OCCUPANT = 512;

	struct Seat
	{
		QC_Vector3f myPosition;
		u32 myType = 0;
	};

	// The part factory of the registry.
	[[nodiscard]] static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);
	// The unit's control-point container part, or null.
	static PLG_ControlPointContainer* Of(const PLG_Unit& aUnit);

	// someSeats holds SEAT_COUNT seats; aContainerType is the block's
	// "myCPC_ContainerType" plus one.
	PLG_ControlPointContainer(PLG_Unit& aUnit, u32 anInstanceId, const Seat* someSeats, s32 aContainerType, bool aMovableFlag);

	// The plain update, then the gunners once more to their seats.
	[[nodiscard]] bool Update() override;
	bool CanLoad(const PLG_Unit& aUnit) const override;
	// Lets the unit in and seats it.
	void Enter(PLG_Unit& aUnit) override;
	// Gunners are not counted inside: nothing.
	void SetInside(PLG_Unit& /*aUnit*/, bool /*anInsideFlag*/) override {}
	void CarryPassengers() override;

	bool IsControlPointContainer() const override { return true; }
	bool PassengerAttackPosition(const PLG_Unit& aPassenger, const QC_Vector3f& aPosition) override;
	bool PassengerAttackUnit(const PLG_Unit& aPassenger, TVNG_Agent* aTarget) override;
	bool PassengerAttackUnits(const PLG_Unit& aPassenger, const QC_GrowingArray<TVNG_Agent*>& someTargets, bool aFlag) override;
	bool SetPassengerFireBehaviour(s32 aBehaviour) override;
	bool IsHeldInPlace() const override;
	// Every manned seat weapon attacks the position (forced); when none took
	// it and one was out of range, the emplacement moves there. True.
	bool AttackPosition(const QC_Vector3f& aPosition) override;
	bool AttackUnit(TVNG_Agent* aTarget) override;
	bool AttackUnits(const QC_GrowingArray<TVNG_Agent*>& someTargets, bool aFlag) override;
	void StopPassengers() override;

	// PLG_OrderContainer: an attack order given to the emplacement or to a
	// gunner goes to every manned seat weapon.
	bool TakeAttackOrder(const PLG_OrderTargets* someTargets, const QC_Vector3f* aPosition) override;
	bool MovesWithPassengers() const override { return myMovableFlag; }
	bool IsFixed() const override { return !myMovableFlag; }

	// Queries.
	const Seat& GetSeat(s32 aSeat) const { return mySeats[aSeat]; }
	u16 GetOccupant(s32 aSeat) const { return myOccupants[aSeat]; }
	// The seat weapon of the passenger, or null.
	PLG_Shooter* GetSeatWeapon(const PLG_Unit& aPassenger) const;

protected:
	// Only the in-container count, and only while passengers are hidden.
	void OnEnterExit(PLG_Unit& aUnit, bool anExitingFlag) override;

private:
	// Empties the seats whose gunner is no passenger any more.
	void PrivEmptyStaleSeats();
	// The passenger's number from 1 among the passengers; 0 when none.
	s32 PrivPassengerNumber(const PLG_Unit& aPassenger) const;
	// The container unit's weapon of seat number aNumber, or null.
	PLG_Shooter* PrivWeaponOfSeat(s32 aNumber) const;
	// The weapon of each manned seat (the passenger's own current weapon
	// when the seat has none), in passenger order.
	void PrivMannedWeapons(QC_GrowingArray<PLG_Shooter*>& aResult) const;

	Seat mySeats[SEAT_COUNT];
	u16 myOccupants[SEAT_COUNT];
	s32 myCPCType;
	bool myMovableFlag;
};
