/*
 * Seats infantry at an emplacement and passes attack orders on to the weapons they man. Create()
 * reads the block into a seat table for the constructor, which then loads the saved occupants.
 * Enter() gives a boarding unit a seat, and Update() puts the gunners back at their seats through
 * CarryPassengers(). Attack orders arrive for one passenger or, through TakeAttackOrder(), for the
 * whole emplacement; both ways find weapons by passenger number, not by seat index. The occupant
 * ids can lag behind the passenger relations, so stale ones are cleared before seating or
 * carrying.
 */
#include "PLG_ControlPointContainer.h"

#include "Ice.h"
#include "PLCO_PersistenceManager.h"
#include "PLG_MultipleShooter.h"
#include "PLG_Mover.h"
#include "PLG_Shooter.h"
#include "PLG_Unit.h"
#include "PLG_UnitRelations.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNG_Agent.h"

#include <cmath>
#include <cstdio>

namespace
{
	// The fixed container settings of an emplacement.
	PLG_Container::Settings locFixedSettings()
	{
		PLG_Container::Settings settings;
		settings.myCapacity = u32(PLG_ControlPointContainer::SEAT_COUNT);
		settings.myClaimableFlag = true;
		settings.myContainerType = 0;
		settings.myHidePassengersFlag = false;
		settings.myWaitTime = 100.0f;
		settings.myFollowDistance = 100.0f;
		settings.myStopDistance = 15.0f;
		settings.myForceLoadDistance = 15.0f;
		return settings;
	}

	// x' = x cos h + z sin h, z' = z cos h - x sin h.
	QC_Vector3f locPointRotate(const QC_Vector3f& aVector, f32 aHeading)
	{
		// Heading 0 faces along z. After a quarter turn c is 0 and s is 1, so a seat at (0, 0, 1)
		// moves to (1, 0, 0) and one at (1, 0, 0) to (0, 0, -1). The height is kept.
		const f32 c = std::cos(aHeading);
		const f32 s = std::sin(aHeading);
		return QC_Vector3f(aVector.x * c + aVector.z * s, aVector.y, aVector.z * c - aVector.x * s);
	}

	f32 locMember(const Ice* aBlock, s32 aSeat, const char* aName)
	{
		// aSeat counts from 1 as the block does, while the seat arrays count from 0: array index 2
		// is read from "mySlot3.myPos.myX".
		char name[64];
		std::snprintf(name, sizeof(name), "mySlot%d.myPos.%s", aSeat, aName);
		return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, name, aBlock);
	}

	// The passenger's own current weapon.
	PLG_Shooter* locOwnWeapon(const PLG_Unit& aPassenger)
	{
		const PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(aPassenger);
		return weapons ? weapons->GetCurrentShooter() : nullptr;
	}
}

PLG_UnitParasite* PLG_ControlPointContainer::Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock)
{
	Seat seats[SEAT_COUNT];
	for (s32 i = 0; i < SEAT_COUNT; ++i)
	{
		seats[i].myPosition.Set(locMember(aBlock, i + 1, "myX"), locMember(aBlock, i + 1, "myY"), locMember(aBlock, i + 1, "myZ"));
		char name[32];
		std::snprintf(name, sizeof(name), "mySlot%d.myType", i + 1);
		const char* type = aBlock ? Ice::GetMemberValue(aBlock, name, Ice::FAIL_SILENT) : nullptr;
		seats[i].myType = QC_HashString(type ? type : "");
	}
	// The type is kept one above the block's number: a block value of 2 becomes 3, and CanLoad()
	// then admits units whose myCPC_ContainableType is 3.
	const s32 containerType = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myCPC_ContainerType", aBlock) + 1;
	const bool movableFlag = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myIsMoveableFlag", aBlock) != 0;
	return new PLG_ControlPointContainer(aUnit, anInstanceId, seats, containerType, movableFlag);
}

PLG_ControlPointContainer* PLG_ControlPointContainer::Of(const PLG_Unit& aUnit)
{
	return dynamic_cast<PLG_ControlPointContainer*>(aUnit.myContainer);
}

PLG_ControlPointContainer::PLG_ControlPointContainer(PLG_Unit& aUnit, u32 anInstanceId, const Seat* someSeats, s32 aContainerType,
	bool aMovableFlag)
	: PLG_Container(aUnit, anInstanceId, locFixedSettings(), true)
	, myCPCType(aContainerType)
	, myMovableFlag(aMovableFlag)
{
	for (s32 i = 0; i < SEAT_COUNT; ++i)
	{
		// The seats are copied, since Create() passes an array that lives on its own stack.
		mySeats[i] = someSeats[i];
		myOccupants[i] = NO_OCCUPANT;
	}
	// The occupants must hold their empty defaults and be registered before LoadSaved() runs;
	// setting the defaults afterwards would wipe the restored gunners.
	AddMemoryMember("myCPC_SeatOccupants", &myOccupants);
	LoadSaved();
	// 512 passes because it is the empty mark itself, while 513 is refused. One bad entry empties
	// all the seats, not just its own.
	bool validFlag = true;
	for (u16 occupant : myOccupants)
		validFlag = validFlag && occupant <= NO_OCCUPANT;
	if (!validFlag)
	{
		QC_ERROR("PLG_ControlPointContainer::PLG_ControlPointContainer(): unit %u: saved seat occupants out of range, refused",
			u32(aUnit.GetUnitId()));
		PLCO_PersistenceManager::NoteLoadFailure();
		for (u16& occupant : myOccupants)
			occupant = NO_OCCUPANT;
	}
}

bool PLG_ControlPointContainer::Update()
{
	(void)PLG_Container::Update();
	if (PrivPassengerCount() > 0)
		CarryPassengers();
	return true;
}

bool PLG_ControlPointContainer::CanLoad(const PLG_Unit& aUnit) const
{
	return aUnit.myCPC_ContainableType == myCPCType;
}

void PLG_ControlPointContainer::PrivEmptyStaleSeats()
{
	// An id alone does not prove that the gunner is still aboard, so the unit must exist and have
	// a Contained relation to this container. Without a relation table no gunner can be confirmed
	// and all seats are emptied.
	const PLG_UnitRelation* relations = PrivRelations();
	for (u16& occupant : myOccupants)
	{
		if (occupant == NO_OCCUPANT)
			continue;
		s32 index = 0;
		const PLG_Unit* unit = PrivUnit(occupant);
		if (!unit || !relations || !relations->FindRelation(PLG_UnitRelation::Contained, unit, myUnit, index))
			occupant = NO_OCCUPANT;
	}
}

void PLG_ControlPointContainer::Enter(PLG_Unit& aUnit)
{
	PLG_Container::Enter(aUnit);
	// The base Enter() returns nothing, so the relation is what shows whether the unit was let in.
	// A unit that was not must take no seat.
	const PLG_UnitRelation* relations = PrivRelations();
	s32 index = 0;
	if (!relations || !relations->FindRelation(PLG_UnitRelation::Contained, &aUnit, myUnit, index))
		return;
	PrivEmptyStaleSeats();
	s32 chosen = -1;
	// Preferred seats are searched from the front, the rest from the back. If indices 0 and 3 have
	// the preferred type and 0 is taken, the unit gets 3; if both are taken and 5 and 7 are empty,
	// it gets 7. The second loop does not run once a seat is chosen.
	for (s32 i = 0; i < SEAT_COUNT && chosen < 0; ++i)
	{
		if (myOccupants[i] == NO_OCCUPANT && mySeats[i].myType == aUnit.myPreferredCPC_SlotType)
			chosen = i;
	}
	for (s32 i = SEAT_COUNT - 1; i >= 0 && chosen < 0; --i)
	{
		if (myOccupants[i] == NO_OCCUPANT)
			chosen = i;
	}
	if (chosen >= 0)
		myOccupants[chosen] = aUnit.GetUnitId();
}

void PLG_ControlPointContainer::OnEnterExit(PLG_Unit& aUnit, bool anExitingFlag)
{
	// Entry adds one and exit takes it away, so the count balances only if the hiding setting is
	// the same at both calls.
	if (HidesPassengers())
		aUnit.myInContainerCount += anExitingFlag ? -1 : 1;
}

void PLG_ControlPointContainer::CarryPassengers()
{
	PrivEmptyStaleSeats();
	const f32 heading = myUnit->GetBodyHeading();
	for (s32 i = 0; i < SEAT_COUNT; ++i)
	{
		PLG_Unit* gunner = myOccupants[i] != NO_OCCUPANT ? PrivUnit(myOccupants[i]) : nullptr;
		if (!gunner)
			continue;
		// Seat positions are in the container's frame, so the offset is turned before the
		// container's position is added. Turning the sum instead would swing the seat around the
		// world's origin.
		gunner->SetPosition(*myUnit->GetPosition() + locPointRotate(mySeats[i].myPosition, heading));
		gunner->SetBodyHeading(heading);
		if (PLG_Mover* mover = PLG_Mover::Of(*gunner))
			mover->SetHeading(heading);
	}
}

// The number is the current place in the passenger list plus one, not an index into myOccupants.
// It can change as passengers come and go, so look it up for each order instead of storing it.
s32 PLG_ControlPointContainer::PrivPassengerNumber(const PLG_Unit& aPassenger) const
{
	QC_GrowingArray<PLG_Unit*> passengers;
	GetPassengers(passengers);
	for (s32 i = 0; i < passengers.Count(); ++i)
	{
		if (passengers[i] == &aPassenger)
			return i + 1;
	}
	return 0;
}

PLG_Shooter* PLG_ControlPointContainer::PrivWeaponOfSeat(s32 aNumber) const
{
	// Number 0, the answer for a unit that is no passenger, leaves weapons null and skips the
	// loop. A weapon whose slot id is 0 is therefore not handed out.
	const PLG_MultipleShooter* weapons = aNumber > 0 ? PLG_MultipleShooter::Of(*myUnit) : nullptr;
	for (s32 i = 0; weapons && i < weapons->GetShooterCount(); ++i)
	{
		PLG_Shooter* weapon = weapons->GetShooter(i);
		if (weapon && weapon->GetCPCSlotId() == aNumber)
			return weapon;
	}
	return nullptr;
}

PLG_Shooter* PLG_ControlPointContainer::GetSeatWeapon(const PLG_Unit& aPassenger) const
{
	return PrivWeaponOfSeat(PrivPassengerNumber(aPassenger));
}

void PLG_ControlPointContainer::PrivMannedWeapons(QC_GrowingArray<PLG_Shooter*>& aResult) const
{
	if (aResult.GetGrowStep() == 0)
		(void)aResult.Init(SEAT_COUNT, SEAT_COUNT);
	(void)aResult.SetSize(0);
	QC_GrowingArray<PLG_Unit*> passengers;
	GetPassengers(passengers);
	for (s32 i = 0; i < passengers.Count(); ++i)
	{
		PLG_Shooter* weapon = PrivWeaponOfSeat(i + 1);
		// The fallback to the passenger's own weapon exists only here, for the container-wide
		// attacks. A passenger with neither weapon adds nothing, so an index in aResult is not a
		// passenger number.
		if (!weapon)
			weapon = locOwnWeapon(*passengers[i]);
		if (weapon)
			(void)aResult.Add(weapon);
	}
}

bool PLG_ControlPointContainer::PassengerAttackPosition(const PLG_Unit& aPassenger, const QC_Vector3f& aPosition)
{
	// False means that no mounted weapon belongs to this passenger's number. True means only that
	// the order was passed on, as the weapon's own answer is dropped; the two methods below work
	// the same way.
	PLG_Shooter* weapon = GetSeatWeapon(aPassenger);
	if (!weapon)
		return false;
	weapon->ResetTarget();
	(void)weapon->AttackPosition(aPosition, false, false, nullptr, false);
	return true;
}

bool PLG_ControlPointContainer::PassengerAttackUnit(const PLG_Unit& aPassenger, TVNG_Agent* aTarget)
{
	PLG_Shooter* weapon = GetSeatWeapon(aPassenger);
	if (!weapon)
		return false;
	weapon->ResetTarget();
	(void)weapon->AttackUnit(aTarget, false, false, nullptr, false, false);
	return true;
}

bool PLG_ControlPointContainer::PassengerAttackUnits(const PLG_Unit& aPassenger, const QC_GrowingArray<TVNG_Agent*>& someTargets, bool aFlag)
{
	PLG_Shooter* weapon = GetSeatWeapon(aPassenger);
	if (!weapon)
		return false;
	weapon->ResetTarget();
	(void)weapon->AttackAgents(someTargets, false, false, false, aFlag);
	return true;
}

bool PLG_ControlPointContainer::SetPassengerFireBehaviour(s32 aBehaviour)
{
	QC_GrowingArray<PLG_Unit*> passengers;
	GetPassengers(passengers);
	for (PLG_Unit* passenger : passengers)
	{
		// Living passengers that already have this behaviour are skipped and so keep their
		// targets. The others lose their targets before the change.
		if (passenger->GetLifeState() != PLG_Unit::ALIVE || passenger->myFireBehaviour == aBehaviour)
			continue;
		if (PLG_OrderShooter* shooter = passenger->GetOrderShooter())
			shooter->ClearTargets();
		// The unit tells every player and passes it on to its own container.
		(void)passenger->SetFireBehaviour(aBehaviour);
	}
	return true;
}

bool PLG_ControlPointContainer::IsHeldInPlace() const
{
	return !myMovableFlag && PrivPassengerCount() > 0;
}

bool PLG_ControlPointContainer::AttackPosition(const QC_Vector3f& aPosition)
{
	QC_GrowingArray<PLG_Shooter*> weapons;
	PrivMannedWeapons(weapons);
	bool takenFlag = false;
	bool outOfRangeFlag = false;
	for (PLG_Shooter* weapon : weapons)
	{
		weapon->ResetTarget();
		outOfRangeFlag = outOfRangeFlag || !weapon->IsInRange(aPosition);
		// The call stands left of the || so that it runs for each weapon. The other way round, the
		// weapons after the first one that took the order would not be asked.
		takenFlag = weapon->AttackPosition(aPosition, true, false, nullptr, false) || takenFlag;
	}
	// One weapon that took the order keeps the emplacement where it is, even if others are out of
	// range. With no manned weapon both flags stay false and nothing moves.
	if (!takenFlag && outOfRangeFlag)
	{
		if (PLG_Mover* mover = PLG_Mover::Of(*myUnit))
			(void)mover->MoveToPosition(aPosition, 0.0f, 0.0f, false, PLG_Unit::NO_PATH_TYPE);
	}
	return true;
}

bool PLG_ControlPointContainer::AttackUnit(TVNG_Agent* aTarget)
{
	QC_GrowingArray<PLG_Shooter*> weapons;
	PrivMannedWeapons(weapons);
	for (PLG_Shooter* weapon : weapons)
	{
		weapon->ResetTarget();
		(void)weapon->AttackUnit(aTarget, false, false, nullptr, false, false);
	}
	return true;
}

bool PLG_ControlPointContainer::AttackUnits(const QC_GrowingArray<TVNG_Agent*>& someTargets, bool aFlag)
{
	QC_GrowingArray<PLG_Shooter*> weapons;
	PrivMannedWeapons(weapons);
	for (PLG_Shooter* weapon : weapons)
	{
		weapon->ResetTarget();
		(void)weapon->AttackAgents(someTargets, false, false, false, aFlag);
	}
	return true;
}

void PLG_ControlPointContainer::StopPassengers()
{
	QC_GrowingArray<PLG_Unit*> passengers;
	GetPassengers(passengers);
	for (PLG_Unit* passenger : passengers)
		(void)passenger->Stop();
}

bool PLG_ControlPointContainer::TakeAttackOrder(const PLG_OrderTargets* someTargets, const QC_Vector3f* aPosition)
{
	// A position wins over targets when both are given.
	if (aPosition)
		return AttackPosition(*aPosition);
	if (!someTargets || someTargets->Count() == 0)
		return false;
	QC_GrowingArray<TVNG_Agent*> agents;
	(void)agents.Init(someTargets->Count(), 4);
	for (TVNO_GameObject* target : *someTargets)
	{
		if (TVNG_Agent* agent = dynamic_cast<TVNG_Agent*>(target))
			(void)agents.Add(agent);
	}
	// Targets that are no agents have been dropped by now. Three targets with one agent among them
	// end in AttackUnit(), and with none the order is refused.
	if (agents.Count() == 0)
		return false;
	return agents.Count() == 1 ? AttackUnit(agents[0]) : AttackUnits(agents, false);
}
