/*
 * Runs the visible side of boarding and leaving a carrier. A unit is carried when the relation
 * store's carried list holds a pair with its carrier first. AddRelation stores the pair and then
 * calls the carrier's AddUnit, while RemoveRelations drops the pair and then calls RemoveUnit, so
 * the containers read a store that has already changed. Seats are a second record beside the
 * store: the plain container clears a seat when its unit leaves, and the control point container
 * checks its seats against the store instead.
 */
#include "PLP_Container.h"

#include "Ice.h"
#include "PLCO_SlotFile.h"
#include "PLCO_UnitType.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitRelations.h"
#include "PLP_VisualRep.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Matrix33.h"
#include "QR_MainObject.h"

#include <cmath>
#include <cstdio>

namespace
{
	// Indices into the store's lists. The order inside a pair differs: a carried pair has the
	// carrier first, a leaving pair has the leaving unit first.
	enum : u32
	{
		LIST_LEAVING = 1,
		LIST_CARRIED = 2,
		LIST_REPAIR = 4,
	};

	// Looks the id up anew on each call. The result is null when there is no current unit table,
	// so callers check it.
	PLP_Unit* locUnit(u16 anId)
	{
		const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
		return table ? table->GetUnit(anId) : nullptr;
	}

	// Plays an animation of the shared table on a unit that may play one.
	void locPlayIndex(PLP_Unit* aUnit, s32 anIndex)
	{
		if (aUnit && aUnit->GetVisualRep())
			aUnit->GetVisualRep()->PlayAnimationByIndex(anIndex);
	}
}

// ---------------------------------------------------------------------------
// Container

PLP_Container* PLP_Container::Create(const Ice* aData, PLP_Unit& aCarrier)
{
	// A type given in the data is shifted up by one and a missing one becomes 0, so entry 0
	// (stored as 1) stays distinct from no entry at all.
	const Ice* typeMember = Ice::GetMember(aData, "myContainerType", Ice::FAIL_SILENT);
	const s32 containerType = typeMember ? Ice::GetValueInt(typeMember) + 1 : 0;
	return new PLP_Container(aCarrier, u32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myCapacity", aData)), containerType,
		Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "mySplineMaxTime", aData), Ice::GetMemberValue(aData, "mySlotFile", Ice::FAIL_SILENT),
		Ice::GetMemberValue(aData, "mySplineModel", Ice::FAIL_SILENT));
}

PLP_Container::PLP_Container(PLP_Unit& aCarrier, u32 aCapacity, s32 aContainerType, f32 aSplineMaxTime, const char* aSlotFile,
	const char* aSplineModel)
	: PLP_UnitParasite(aCarrier)
	, myCapacity(aCapacity)
	, myContainerType(aContainerType)
	, mySplineModel(aSplineModel ? aSplineModel : "")
	, mySplineMaxTime(aSplineMaxTime)
{
	// Without a slot file mySeats stays empty. Units can still be carried, since the store and not
	// the seats says who is aboard.
	if (!aSlotFile || !aSlotFile[0])
		return;
	mySlotFile.reset(PLCO_SlotFile::Load(aSlotFile));
	if (!mySlotFile)
	{
		QC_ERROR("PLP_Container::PLP_Container(): Failed to load slot file %s", aSlotFile);
		return;
	}
	// RemoveUnit indexes the slots by seat number, so each seat needs a slot: capacity 4 with 3
	// slots is refused and leaves the carrier without seats, while 6 slots are accepted and the
	// last two stay unused.
	if (u32(mySlotFile->GetSlots().Count()) < myCapacity)
	{
		QC_ERROR("PLP_Container::PLP_Container(): Illegal slot file: %s", aSlotFile);
		mySlotFile.reset();
		return;
	}
	// Seats are made only here, after the file has passed. A seat found later therefore implies
	// that mySlotFile is set.
	mySeats.assign(myCapacity, nullptr);
}

// Defined here because the header only forward-declares PLCO_SlotFile, and the unique_ptr needs
// the complete type to delete it.
PLP_Container::~PLP_Container() = default;

bool PLP_Container::CanContain(const PLP_Unit& aUnit) const
{
	// One carried unit is enough to refuse another, whatever the capacity.
	if (aUnit.myBuildingId != PLP_Unit::NO_BUILDING || HoldsAnyUnit())
		return false;
	return myContainerType == aUnit.myContainableType;
}

QC_Vector3f PLP_Container::GetSeatPosition(const PLP_Unit& /*aUnit*/) const
{
	return myUnit.myPosition;
}

f32 PLP_Container::GetSeatHeading(const PLP_Unit& /*aUnit*/) const
{
	return 0.0f;
}

// The result is a member that the next call refills, so a caller must not keep the reference
// across calls. Ids without a unit are skipped, which can make it shorter than the carried list.
const std::vector<PLP_Unit*>& PLP_Container::CollectUnits()
{
	myUnits.clear();
	if (myUnit.myRelations)
		for (const PLP_UnitRelations::Pair& pair : myUnit.myRelations->GetList(LIST_CARRIED))
			if (pair.first == myUnit.myId)
				if (PLP_Unit* unit = locUnit(pair.second))
					myUnits.push_back(unit);
	return myUnits;
}

bool PLP_Container::HoldsAnyUnit() const
{
	return myUnit.myRelations && myUnit.myRelations->IsFirst(LIST_CARRIED, myUnit.myId);
}

s32 PLP_Container::FindSeat(const PLP_Unit& aUnit) const
{
	for (size_t i = 0; i < mySeats.size(); ++i)
		if (mySeats[i] == &aUnit)
			return s32(i);
	return -1;
}

void PLP_Container::AddUnit(PLP_Unit& aUnit)
{
	// 1. All aboard when every member of the unit's squad that exists is
	// held by this carrier.
	bool allAboardFlag = false;
	// The pair for aUnit is already stored when AddRelation leads here, so the last member to
	// board completes the squad. Members that no longer exist do not count against it: in a squad
	// of four with one gone, the third boarding reports. A unit without a squad never does.
	if (const PLP_PredefinedSquad* squad = aUnit.GetSquad())
	{
		allAboardFlag = true;
		for (u32 i = 0; i < squad->GetMemberCount(); ++i)
		{
			const PLP_Unit* member = squad->GetMemberUnit(i);
			if (member && !(myUnit.myRelations && myUnit.myRelations->Has(LIST_CARRIED, myUnit.myId, member->myId)))
				allAboardFlag = false;
		}
	}
	// 2.
	aUnit.SetHidden(true);
	// 3.
	for (PLP_Unit*& seat : mySeats)
	{
		// The first free seat is taken. With no free seat the unit is still hidden and carried,
		// and FindSeat gives -1 for it.
		if (!seat)
		{
			seat = &aUnit;
			break;
		}
	}
	// 4. The squad's report.
	if (allAboardFlag && myUnit.IsLocalPlayers() && myUnit.myRelations)
	{
		++myUnit.myRelations->myAllAboardReports;
		if (myUnit.myRelations->myAllAboardVoice)
			myUnit.myRelations->myAllAboardVoice(aUnit);
	}
	// 5.
	PrivTellPlayerAction(PLP_UnitRelations::ACTION_ENTER_VEHICLE);
}

void PLP_Container::PrivTellPlayerAction(u32 anAction) const
{
	if (myUnit.IsLocalPlayers() && myUnit.myRelations && myUnit.myRelations->myPlayerAction)
		myUnit.myRelations->myPlayerAction(anAction);
}

void PLP_Container::RemoveUnit(PLP_Unit& aUnit)
{
	// 1.
	aUnit.SetHidden(false);
	// 2. The seat's record turned by the carrier's heading.
	QC_Vector3f offset(0.0f, 0.0f, 0.0f);
	f32 orientation[3] = { 0.0f, 0.0f, 0.0f };
	const s32 seat = FindSeat(aUnit);
	if (seat >= 0)
	{
		// The seat is freed at once, so the next unit to board can take it.
		mySeats[size_t(seat)] = nullptr;
		const PLCO_SlotFile::Slot& slot = mySlotFile->GetSlots()[seat];
		const f32 h = myUnit.myHeading;
		const QC_Vector3f& p = slot.myPosition;
		// Turns the slot's place about the vertical axis. With a heading of a quarter turn, a slot
		// at (0, y, 2) gives (2, y, 0). The carrier's position is not added.
		offset = QC_Vector3f(p.x * std::cos(h) + p.z * std::sin(h), p.y, p.z * std::cos(h) - p.x * std::sin(h));
		orientation[0] = slot.myRotation.x;
		orientation[1] = slot.myRotation.y;
		orientation[2] = slot.myRotation.z;
	}
	// 3. A unit that leaves with its unload animation.
	if (myUnit.myRelations && myUnit.myRelations->Has(LIST_LEAVING, aUnit.myId, myUnit.myId))
	{
		// This needs the leaving pair to be still in the store when the carried pair goes. Without
		// it the unit is only shown again, with no unload animation and no drop model.
		aUnit.PlayUnload(orientation[0], orientation[1]);
		myUnit.AddSplineDropModel(mySplineModel.c_str(), offset, orientation[0], orientation[1]);
	}
	// 4.
	PrivTellPlayerAction(PLP_UnitRelations::ACTION_EXIT_VEHICLE);
}

// ---------------------------------------------------------------------------
// Control point container

PLP_ControlPointContainer::PLP_ControlPointContainer(PLP_Unit& aCarrier)
	: PLP_Container(aCarrier, NUM_SEATS, 0, 0.0f, nullptr, nullptr)
{
}

PLP_ControlPointContainer* PLP_ControlPointContainer::Create(PLP_Unit& aCarrier, const Ice* aData)
{
	PLP_ControlPointContainer* part = new PLP_ControlPointContainer(aCarrier);
	part->myCPCContainerType = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myCPC_ContainerType", aData) + 1;
	part->myIsMoveableFlag = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myIsMoveableFlag", aData) != 0;
	if (const Ice* offset = Ice::GetMember(aData, "myGlobalSlotOffset", Ice::FAIL_SILENT))
		part->myGlobalSlotOffset = Ice::GetVector3(offset);
	// The data counts slots from 1 and the records from 0, so "mySlot1" fills record 0.
	for (s32 n = 1; n <= NUM_SEATS; ++n)
	{
		Seat& seat = part->mySeatRecords[n - 1];
		char name[48];
		std::snprintf(name, sizeof(name), "mySlot%d.myPos", n);
		if (const Ice* position = Ice::GetMember(aData, name, Ice::FAIL_SILENT))
			seat.myPosition = Ice::GetVector3(position);
		std::snprintf(name, sizeof(name), "mySlot%d.myHeadingOffset", n);
		// Degrees in the data become radians: 90 gives about 1.571.
		seat.myHeadingOffset = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, name, aData) * 0.017453292f;
		std::snprintf(name, sizeof(name), "mySlot%d.myType", n);
		const char* type = Ice::GetMemberValue(aData, name, Ice::FAIL_SILENT);
		seat.myType = QC_HashString(type ? type : "");
	}
	return part;
}

void PLP_ControlPointContainer::ValidateSeats()
{
	for (Seat& seat : mySeatRecords)
	{
		if (seat.myOccupant == FREE_SEAT)
			continue;
		// FREE_SEAT lies just past the ids looked up here, so an occupant of 512 or more is never
		// taken for a unit.
		const PLP_Unit* unit = seat.myOccupant < FREE_SEAT ? locUnit(seat.myOccupant) : nullptr;
		const u16 holder = unit && unit->myRelations ? unit->myRelations->FindFirstOf(LIST_CARRIED, unit->myId)
													 : u16(PLP_UnitRelations::ANY_UNIT);
		// The seat is kept only if the carrier found for the unit is this one. A unit that moved
		// to another carrier loses its seat here although it still exists.
		if (!unit || holder != myUnit.myId)
			seat.myOccupant = FREE_SEAT;
	}
}

bool PLP_ControlPointContainer::CanContain(const PLP_Unit& aUnit) const
{
	// Unlike the base class, this ignores buildings and units already held; only the type decides.
	return myCPCContainerType == aUnit.myCPCContainableType;
}

const PLP_ControlPointContainer::Seat* PLP_ControlPointContainer::PrivSeatOf(const PLP_Unit& aUnit) const
{
	for (const Seat& seat : mySeatRecords)
		if (seat.myOccupant == aUnit.myId)
			return &seat;
	return nullptr;
}

QC_Vector3f PLP_ControlPointContainer::GetSeatPosition(const PLP_Unit& aUnit) const
{
	const Seat* seat = PrivSeatOf(aUnit);
	if (!seat)
		return myUnit.myPosition;
	const PLP_VisualRep* rep = myUnit.GetVisualRep();
	const QR_MainObject* model = rep ? rep->GetMainObject() : nullptr;
	// Prefers the place of the drawn model over the unit's position, so that a seated unit stays
	// with what is on screen.
	const QC_Vector3f translation = model ? QC_Vector3f(model->myMatrix.m[3][0], model->myMatrix.m[3][1], model->myMatrix.m[3][2])
										  : myUnit.myPosition;
	const QC_Matrix33 r = rep ? rep->GetRotation() : QC_Matrix33();
	const QC_Vector3f& p = seat->myPosition;
	// Row vectors: the seat's place in the carrier's frame.
	const QC_Vector3f turned(p.x * r.m[0][0] + p.y * r.m[1][0] + p.z * r.m[2][0], p.x * r.m[0][1] + p.y * r.m[1][1] + p.z * r.m[2][1],
		p.x * r.m[0][2] + p.y * r.m[1][2] + p.z * r.m[2][2]);
	// The global offset is subtracted along the world axes and does not turn with the carrier. A
	// model at (100, 0, 50), an offset of (0, 1, 0) and a turned seat of (2, 0, 0) give (102, -1,
	// 50).
	return translation - myGlobalSlotOffset + turned;
}

f32 PLP_ControlPointContainer::GetSeatHeading(const PLP_Unit& aUnit) const
{
	const Seat* seat = PrivSeatOf(aUnit);
	return seat ? seat->myHeadingOffset : 0.0f;
}

void PLP_ControlPointContainer::AddUnit(PLP_Unit& aUnit)
{
	// Must come before the search, so that seats given up since the last update are free for this
	// unit.
	ValidateSeats();
	for (Seat& seat : mySeatRecords)
	{
		// The seat must be free and of the unit's preferred type. Without a match the unit is
		// carried unseated, and GetSeatPosition falls back to the carrier's position.
		if (seat.myOccupant == FREE_SEAT && seat.myType == aUnit.myPreferredCPCSlotHash)
		{
			seat.myOccupant = aUnit.myId;
			break;
		}
	}
	aUnit.SetHidden(true);
}

void PLP_ControlPointContainer::RemoveUnit(PLP_Unit& aUnit)
{
	// The seat record is left alone. The pair is already out of the store, so the next
	// ValidateSeats frees the seat.
	aUnit.SetHidden(false);
}

// ---------------------------------------------------------------------------
// The relation store's steps that show

bool PLP_UnitRelations::AddRelation(u32 aList, u16 aFirst, u16 aSecond)
{
	// The pair goes in before any step runs, because AddUnit's squad check reads it. A pair that
	// is not added triggers nothing.
	if (!Add(aList, aFirst, aSecond))
		return false;
	PLP_Unit* first = locUnit(aFirst);
	PLP_Unit* second = locUnit(aSecond);
	if (aList == LIST_CARRIED && first && second)
		PrivBoard(*first, *second);
	else if (aList == LIST_REPAIR)
	{
		locPlayIndex(first, PLP_VisualRep::ANIM_ENRM);
		locPlayIndex(second, PLP_VisualRep::ANIM_HEAL);
	}
	return true;
}

void PLP_UnitRelations::PrivBoard(PLP_Unit& aCarrier, PLP_Unit& aUnit)
{
	// 1. The selection follows with the in-game interface.
	++myBoardings;
	// 2.
	if (PLP_Container* container = aCarrier.GetContainer())
		container->AddUnit(aUnit);
	// 3.
	if (PLP_Unit* holder = aUnit.GetContainerOf())
	{
		const PLP_Container* container = holder->GetContainer();
		// Kept on the unit because PrivLeave reads it later to decide whether to show the unit.
		aUnit.myHiddenByContainerFlag = container && container->IsStationary();
		if (!aUnit.myHiddenByContainerFlag)
			aUnit.SetHidden(true);
	}
	// 4.
	if (PLP_VisualRep* rep = aUnit.GetVisualRep())
		rep->SwitchOff();
}

void PLP_UnitRelations::PrivLeave(u32 aList, u16 aFirst, u16 aSecond)
{
	PLP_Unit* first = locUnit(aFirst);
	PLP_Unit* second = locUnit(aSecond);
	if (aList == LIST_REPAIR)
	{
		locPlayIndex(first, PLP_VisualRep::ANIM_ERPM);
		locPlayIndex(second, PLP_VisualRep::ANIM_NHEL);
		return;
	}
	if (aList != LIST_CARRIED || !first || !second)
		return;
	++myLeavings;
	if (PLP_Container* container = first->GetContainer())
		container->RemoveUnit(*second);
	// Matters for a carrier without a container part, where no RemoveUnit has shown the unit.
	if (!second->myHiddenByContainerFlag)
		second->SetHidden(false);
	if (PLP_VisualRep* rep = second->GetVisualRep())
		rep->SetShownOutsideContainer(true);
}

u32 PLP_UnitRelations::RemoveRelations(u32 aList, u16 aFirst, u16 aSecond)
{
	if (aList >= NUM_LISTS)
		return 0;
	std::vector<Pair>& list = myLists[aList];
	u32 removed = 0;
	for (size_t i = 0; i < list.size();)
	{
		// A copy, because the slot is overwritten below while PrivLeave still needs both ids.
		const Pair pair = list[i];
		if ((aFirst == ANY_UNIT || pair.first == aFirst) && (aSecond == ANY_UNIT || pair.second == aSecond))
		{
			// The last pair takes the freed place.
			list[i] = list.back();
			list.pop_back();
			// The index stays put after a removal, so the moved pair is tested too: removing A
			// from A, B, C leaves C, B and looks at C next. List order is therefore not boarding
			// order.
			PrivLeave(aList, pair.first, pair.second);
			++removed;
		}
		else
			++i;
	}
	return removed;
}

void PLP_UnitRelations::RemoveAllRelationsOf(u16 aUnit)
{
	// Lists go in ascending order, so leaving pairs are gone before carried ones, and units
	// dropped this way play no unload animation.
	for (u32 l = 0; l < NUM_LISTS; ++l)
	{
		(void)RemoveRelations(l, aUnit, ANY_UNIT);
		(void)RemoveRelations(l, ANY_UNIT, aUnit);
	}
}
