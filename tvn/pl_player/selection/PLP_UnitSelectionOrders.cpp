// The selection's group move and its orders to the game.
#include "PLP_UnitSelection.h"

#include "PLCO_IGame.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"
#include "PLP_BridgeLayer.h"
#include "PLP_Container.h"
#include "PLP_Formation.h"
#include "PLP_MapDrawer.h"
#include "PLP_MultipleShooter.h"
#include "PLP_OrderSubGroup.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitFeedback.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
	// Every point walkable and free: the ground of a view without a map.
	class OpenGround : public PLP_FormationGround
	{
	public:
		bool IsBlocked(s32, const QC_Vector3f&) const override { return false; }
		bool CrossesObstacle(s32, const QC_Vector3f&, const QC_Vector3f&) const override { return false; }
		bool IsPlayable(const QC_Vector3f&) const override { return true; }
		bool IsOccupied(const QC_Vector3f&, const QC_GrowingArray<PLP_FormationUnit>&, const PLP_FormationUnit&) const override
		{
			return false;
		}
	};

	PLP_Unit* locFirstAliveUnit(const PLP_PredefinedSquad& aSquad)
	{
		for (u32 i = 0; i < aSquad.GetMemberCount(); ++i)
			if (PLP_Unit* unit = aSquad.GetMemberUnit(i); unit && unit->myHealth > 0)
				return unit;
		return aSquad.GetMemberCount() > 0 ? aSquad.GetMemberUnit(0) : nullptr;
	}

	// Slot assignment entry: its index, row and sort key.
	struct Entry
	{
		s32 myIndex;
		s32 myRow;
		f32 myKey;
	};

	// Sorts the entries of the points by the formation kind's rows and keys.
	std::vector<Entry> locSortedEntries(const std::vector<QC_Vector3f>& somePoints, s32 aKind, f32 aDirectionX, f32 aDirectionZ)
	{
		auto forward = [&](const QC_Vector3f& aPoint) { return aPoint.x * aDirectionX + aPoint.z * aDirectionZ; };
		auto sideways = [&](const QC_Vector3f& aPoint) { return aPoint.x * aDirectionZ - aPoint.z * aDirectionX; };
		auto byRowAndKey = [](const Entry& anA, const Entry& aB) {
			return anA.myRow != aB.myRow ? anA.myRow < aB.myRow : anA.myKey < aB.myKey;
		};
		std::vector<Entry> entries;
		entries.reserve(somePoints.size());
		for (size_t i = 0; i < somePoints.size(); ++i)
			entries.push_back({ s32(i), 0, sideways(somePoints[i]) });
		if (aKind != PLP_UnitSelection::FORMATION_BOX)
		{
			std::stable_sort(entries.begin(), entries.end(), byRowAndKey);
			return entries;
		}
		const s32 n = s32(somePoints.size());
		const s32 columns = std::max(1, s32(std::ceil(std::sqrt(f32(n)))));
		const s32 offset = columns - n % columns;
		std::stable_sort(entries.begin(), entries.end(), [&](const Entry& anA, const Entry& aB) {
			return forward(somePoints[size_t(anA.myIndex)]) < forward(somePoints[size_t(aB.myIndex)]);
		});
		for (s32 j = 0; j < n; ++j)
			entries[size_t(j)].myRow = (offset + j) / columns;
		std::stable_sort(entries.begin(), entries.end(), byRowAndKey);
		return entries;
	}

	void locAddUnit(QC_GrowingArray<PLP_FormationUnit>& someUnits, const PLP_Unit& aUnit, f32 aSize)
	{
		PLP_FormationUnit unit;
		unit.mySize = aSize;
		unit.myMovementClass = aUnit.myMoverClass;
		unit.myPathType = aUnit.myPathType;
		unit.myAirFlag = aUnit.myPathType == 3;
		unit.myId = aUnit.myId;
		(void)someUnits.Add(unit);
	}
}

// ---------------------------------------------------------------------------
// The group move

void PLP_UnitSelection::AssignFormationSlots(const QC_Vector3f& aClick, const std::vector<QC_Vector3f>& someSquadCentres,
	const std::vector<QC_Vector3f>& someSlots, s32 aFormationKind, std::vector<s32>& someSlotsOut)
{
	const size_t n = someSquadCentres.size();
	someSlotsOut.assign(n, -1);
	f32 dx = 0.0f;
	f32 dz = 0.0f;
	for (const QC_Vector3f& centre : someSquadCentres)
	{
		dx += aClick.x - centre.x;
		dz += aClick.z - centre.z;
	}
	dx /= f32(std::max<size_t>(n, 1));
	dz /= f32(std::max<size_t>(n, 1));
	const f32 lengthSquared = dx * dx + dz * dz;
	if (lengthSquared > 0.00001f)
	{
		const f32 length = std::sqrt(lengthSquared);
		dx /= length;
		dz /= length;
	}
	else
	{
		dx = 0.0f;
		dz = 0.0f;
	}
	const std::vector<Entry> squads = locSortedEntries(someSquadCentres, aFormationKind, dx, dz);
	const std::vector<Entry> slots = locSortedEntries(someSlots, aFormationKind, dx, dz);
	for (size_t j = 0; j < squads.size() && j < slots.size(); ++j)
		someSlotsOut[size_t(squads[j].myIndex)] = slots[j].myIndex;
}

void PLP_UnitSelection::AssignFormationSlots(const QC_Vector3f& aClick)
{
	std::vector<QC_Vector3f> centres;
	centres.reserve(myMovingSquads.size());
	for (const PLP_PredefinedSquad* squad : myMovingSquads)
		centres.push_back(squad->GetCenter());
	AssignFormationSlots(aClick, centres, mySquadSlotPositions, myFormationKind, myAssignedSlots);
}

bool PLP_UnitSelection::PlanGroupMove(const QC_Vector3f& aClick, const QC_Vector3f& aDragEnd, s32 aKind, f32 aSpacing,
	bool aFormationFlag, bool aCoverFlag, f32 aCoverRadius)
{
	myMovingSquads.clear();
	myAssignedSlots.clear();
	mySquadSlotPositions.clear();
	s32 pathType = -1;
	for (s32 id : myCurrentSelection.mySquads)
	{
		PLP_PredefinedSquad* squad = PrivSquad(id);
		if (!squad || !squad->AnyCanMove() || s32(myMovingSquads.size()) >= ourMaxSquads)
			continue;
		if (myMovingSquads.empty())
			pathType = squad->GetPathType();
		myMovingSquads.push_back(squad);
	}
	if (myMovingSquads.empty() || pathType < 0)
		return true;

	// The direction: along the drag, else from the selection's centre.
	QC_Vector3f direction(0.0f, 0.0f, 0.0f);
	const QC_Vector3f drag = aDragEnd - aClick;
	bool coverFlag = aCoverFlag;
	if (drag.x * drag.x + drag.y * drag.y + drag.z * drag.z > 1.0f)
	{
		const f32 length = std::sqrt(drag.x * drag.x + drag.z * drag.z);
		direction = length > 0.0f ? QC_Vector3f(drag.x / length, 0.0f, drag.z / length) : QC_Vector3f(0.0f, 0.0f, 1.0f);
		myGroupMoveFacing = std::atan2(direction.x, direction.z);
		coverFlag = false;
	}
	else
	{
		const QC_Vector3f centre = GetSelectionCenter();
		direction = QC_Vector3f(aClick.x - centre.x, 0.0f, aClick.z - centre.z);
		const f32 length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
		if (length > 0.0f)
			direction = direction * (1.0f / length);
		myGroupMoveFacing = ourNoFacing;
	}
	const OpenGround openGround;
	const PLP_FormationGround& ground = myContext.myGround ? *myContext.myGround : openGround;
	const s32 kind = aKind == FORMATION_NONE ? PLP_Formation::TYPE_CURRENT : aKind;

	// One slot per squad.
	QC_GrowingArray<PLP_FormationUnit> squadUnits;
	squadUnits.Init(ourMaxSquads, ourMaxSquads);
	for (const PLP_PredefinedSquad* squad : myMovingSquads)
	{
		const PLP_Unit* first = locFirstAliveUnit(*squad);
		locAddUnit(squadUnits, *first, squad->GetFormationWidth() * aSpacing);
	}
	(void)PLP_Formation::Compute(squadUnits, aClick, direction, kind, myFormationKind, ground);
	for (const PLP_FormationSlot& slot : PLP_Formation::GetSlots())
		mySquadSlotPositions.push_back(slot.myPosition);
	AssignFormationSlots(aClick);

	// The units of each squad around its slot.
	const PLP_PredefinedSquad::GroundHeight height = myContext.myGroundHeight ? myContext.myGroundHeight : &PLP_MapDrawer::GetGroundHeight;
	for (size_t i = 0; i < myMovingSquads.size(); ++i)
	{
		PLP_PredefinedSquad* squad = myMovingSquads[i];
		const s32 slot = myAssignedSlots[i];
		if (slot < 0)
			continue;
		QC_GrowingArray<PLP_FormationUnit> units;
		units.Init(8, 8);
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m))
				locAddUnit(units, *unit, unit->myUnitType ? unit->myUnitType->GetRadius() * aSpacing : aSpacing);
		PLP_Formation::ClearSlots();
		(void)PLP_Formation::Compute(units, mySquadSlotPositions[size_t(slot)], direction, kind, myFormationKind, ground,
			coverFlag && !aFormationFlag, aCoverRadius);
		QC_GrowingArray<PLP_FormationSlot> places(PLP_Formation::GetSlots());
		if (places.Count() == 1)
			places[0].myHeading = myGroupMoveFacing;
		squad->AssignFormationSlots(places, height);
	}
	myLastGroupMoveX = aClick.x;
	myLastGroupMoveZ = aClick.z;
	return true;
}

const QC_GrowingArray<PLP_FormationSlot>& PLP_UnitSelection::GetSquadSlots() const
{
	return PLP_Formation::GetSlots();
}

// ---------------------------------------------------------------------------
// Orders

void PLP_UnitSelection::Stop()
{
	if (!myContext.myGame)
		return;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		squad->Stop(*myContext.myGame, myContext.myPlayer, myContext.myLocalPlayer);
}

void PLP_UnitSelection::MoveTo(bool aQueuedFlag, bool aBackwardsFlag, f32 /*aSpeed*/)
{
	std::vector<PLP_PredefinedSquad*> squads = PrivSelectedSquads();
	if (squads.empty() || !myContext.myGame || !myContext.mySquads)
		return;
	if (PLP_Unit* first = GetFirstUnit(); first && myContext.myFeedback)
	{
		const bool coverFlag = std::any_of(squads.begin(), squads.end(), [](const PLP_PredefinedSquad* aSquad) { return aSquad->HasMarkedSlot(); });
		if (coverFlag)
			myContext.myFeedback->PlayCoverMoveFeedback(*first);
		else
			myContext.myFeedback->PlayMoveFeedback(*first);
	}
	QC_GrowingArray<PLP_PredefinedSquad*> remaining;
	remaining.Init(ourMaxSquads, ourMaxSquads);
	for (PLP_PredefinedSquad* squad : squads)
		(void)remaining.Add(squad);
	PLP_OrderSubGroup group;
	while (group.Fill(*myContext.mySquads, remaining, false))
	{
		u32 flags = (aQueuedFlag ? u32(PLCO_IGame::ORDER_QUEUED) : 0u) | (aBackwardsFlag ? u32(PLCO_IGame::ORDER_BACKWARDS) : 0u);
		if (group.GetPathType() != PLP_OrderSubGroup::NO_PATH_TYPE)
			flags |= u32(group.GetPathType()) << PLCO_IGame::ORDER_PATH_TYPE_SHIFT;
		group.Move(*myContext.myGame, myContext.myPlayer, *myContext.mySquads, aQueuedFlag, flags);
	}
}

void PLP_UnitSelection::SetPatrolRoute(const std::vector<std::vector<f32>>& aRoutes, bool aQueuedFlag, bool aBackwardsFlag, f32 aSpeed)
{
	if (!myContext.myGame)
		return;
	// A member past the end of the route list gets no route.
	const u32 flags = aBackwardsFlag ? u32(PLCO_IGame::ORDER_BACKWARDS) : 0u;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		squad->SetPatrolRoutes(*myContext.myGame, myContext.myPlayer, aRoutes, aQueuedFlag, flags, aSpeed);
}

void PLP_UnitSelection::AttackUnits(const std::vector<u16>& someTargets, bool aQueuedFlag, bool aFromListFlag)
{
	if (someTargets.empty() || !myContext.myGame || !myContext.mySquads)
		return;
	const std::vector<PLP_PredefinedSquad*> squads = PrivSelectedSquads();
	QC_GrowingArray<PLP_PredefinedSquad*> remaining;
	remaining.Init(ourMaxSquads, ourMaxSquads);
	for (PLP_PredefinedSquad* squad : squads)
		(void)remaining.Add(squad);
	bool anyGroupFlag = false;
	PLP_OrderSubGroup group;
	while (group.Fill(*myContext.mySquads, remaining, true))
	{
		anyGroupFlag = true;
		(void)group.AttackUnits(*myContext.myGame, myContext.myPlayer, *myContext.mySquads, someTargets, aQueuedFlag, aFromListFlag);
	}
	if (!anyGroupFlag || !myContext.myFeedback)
		return;
	const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
	const PLP_Unit* target = table ? table->GetUnit(someTargets.front()) : nullptr;
	for (const PLP_PredefinedSquad* squad : squads)
		if (PLP_Unit* unit = locFirstAliveUnit(*squad); unit && unit->GetMultipleShooter())
		{
			myContext.myFeedback->PlayAttackFeedback(*unit, target);
			return;
		}
}

void PLP_UnitSelection::AttackBuilding(u32 aBuildingKey, bool aQueuedFlag, bool aFromListFlag)
{
	if (!myContext.myGame || !myContext.mySquads)
		return;
	const std::vector<PLP_PredefinedSquad*> squads = PrivSelectedSquads();
	QC_GrowingArray<PLP_PredefinedSquad*> remaining;
	remaining.Init(ourMaxSquads, ourMaxSquads);
	for (PLP_PredefinedSquad* squad : squads)
		(void)remaining.Add(squad);
	bool takenFlag = false;
	PLP_OrderSubGroup group;
	while (group.Fill(*myContext.mySquads, remaining, true))
		takenFlag = group.AttackBuilding(*myContext.myGame, myContext.myPlayer, *myContext.mySquads, aBuildingKey, aQueuedFlag, aFromListFlag)
			|| takenFlag;
	if (takenFlag && myContext.myFeedback && !squads.empty())
		if (PLP_Unit* unit = locFirstAliveUnit(*squads.front()))
			myContext.myFeedback->PlayAttackBuildingFeedback(*unit);
}

void PLP_UnitSelection::AttackPosition(const QC_Vector3f& aPosition, bool aQueuedFlag, f32 /*aMarkerRadius*/)
{
	if (!myContext.myGame)
		return;
	bool firstFlag = true;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
	{
		if (firstFlag && myContext.myFeedback)
			if (PLP_Unit* unit = locFirstAliveUnit(*squad))
				myContext.myFeedback->PlayAttackFeedback(*unit, nullptr);
		firstFlag = false;
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m); unit && unit->GetMultipleShooter())
				(void)myContext.myGame->AttackPosition(myContext.myPlayer, unit->myId, aQueuedFlag, aPosition.x, aPosition.y, aPosition.z);
	}
}

void PLP_UnitSelection::Follow(const PLP_Unit& aTarget)
{
	if (!myContext.myGame)
		return;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		squad->FollowUnit(*myContext.myGame, myContext.myPlayer, aTarget);
}

bool PLP_UnitSelection::PrivLoadOrder(const PLP_Unit* aUnit, const PLP_Unit* aTransport, bool aQueuedFlag, bool aContainerFlag)
{
	if (!aUnit || !aTransport || aUnit == aTransport || !myContext.myGame || !aUnit->myUnitType || !aUnit->myUnitType->IsSelectable())
		return false;
	if (!aTransport->GetContainer() || !aTransport->GetContainer()->CanContain(*aUnit))
		return false;
	if (!myContext.myLocalPlayer || aUnit->GetTeam() != myContext.myLocalPlayer->myTeam)
		return false;
	if (myContext.myFeedback)
		myContext.myFeedback->PlayEnterContainerFeedback(*const_cast<PLP_Unit*>(aUnit));
	if (!aContainerFlag)
		return myContext.myGame->SquadLoadContainer(myContext.myPlayer, u16(aUnit->mySquadId), aTransport->myId, aQueuedFlag);
	if (PrivIsOwn(aUnit))
		PrivPlayerAction(26);
	return myContext.myGame->ContainerLoad(myContext.myPlayer, aTransport->myId, u16(aUnit->mySquadId), aQueuedFlag);
}

bool PLP_UnitSelection::SquadLoadContainer(const PLP_Unit* aUnit, const PLP_Unit* aTransport, bool aQueuedFlag)
{
	return PrivLoadOrder(aUnit, aTransport, aQueuedFlag, false);
}

bool PLP_UnitSelection::ContainerLoad(const PLP_Unit* aUnit, const PLP_Unit* aTransport, bool aQueuedFlag)
{
	return PrivLoadOrder(aUnit, aTransport, aQueuedFlag, true);
}

void PLP_UnitSelection::Repair(const std::vector<u16>& someTargets, bool aQueuedFlag)
{
	// No target: nobody is ordered (the targets are dealt out in turn).
	if (someTargets.empty() || !myContext.myGame)
		return;
	std::vector<PLP_Unit*> repairers;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount() && repairers.size() < 4; ++m)
			if (PLP_Unit* unit = squad->GetMemberUnit(m); unit && unit->myIsRepairerFlag)
				repairers.push_back(unit);
	const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
	const s32 localTeam = myContext.myLocalPlayer ? myContext.myLocalPlayer->myTeam : 0;
	bool feedbackFlag = true;
	for (size_t k = 0; k < repairers.size(); ++k)
	{
		PLP_Unit* repairer = repairers[k];
		const u16 targetId = someTargets[k % someTargets.size()];
		const PLP_Unit* target = table ? table->GetUnit(targetId) : nullptr;
		if (!target || target == repairer || !target->myOwner || (target->GetTeam() != localTeam && target->GetTeam() != 0))
			continue;
		if (feedbackFlag && myContext.myFeedback)
			myContext.myFeedback->PlayRepairFeedback(*repairer);
		feedbackFlag = false;
		(void)myContext.myGame->RepairerRepair(myContext.myPlayer, repairer->myId, targetId, aQueuedFlag);
	}
}

void PLP_UnitSelection::LayBridge(f32 anX, f32 aY, f32 aZ, f32 aHeading)
{
	if (!myContext.myGame)
		return;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m);
				unit && unit->myUnitType == myActiveUnitType && unit->GetBridgeLayer())
			{
				(void)myContext.myGame->LayBridge(myContext.myPlayer, unit->myId, anX, aY, aZ, aHeading, true);
				return;
			}
}

bool PLP_UnitSelection::PrivEnterSquad(const PLP_PredefinedSquad& aSquad, u32 aBuildingKey, bool aQueuedFlag) const
{
	return myContext.myGame && aSquad.EnterBuilding(*myContext.myGame, myContext.myPlayer, aBuildingKey, aQueuedFlag);
}

bool PLP_UnitSelection::EnterBuilding(u32 aBuildingKey, bool aQueuedFlag)
{
	const std::vector<PLP_PredefinedSquad*> squads = PrivSelectedSquads();
	bool orderedFlag = false;
	for (const PLP_PredefinedSquad* squad : squads)
		orderedFlag = PrivEnterSquad(*squad, aBuildingKey, aQueuedFlag) || orderedFlag;
	if (orderedFlag && myContext.myFeedback && !squads.empty())
		if (PLP_Unit* unit = locFirstAliveUnit(*squads.front()))
			myContext.myFeedback->PlayEnterBuildingFeedback(*unit);
	return orderedFlag;
}

bool PLP_UnitSelection::EnterBuildingWithUnit(const PLP_Unit* aUnit, const SquadSet& aSet, u32 aBuildingKey, bool aQueuedFlag)
{
	if (!aUnit || !aUnit->myUnitType || !aUnit->myUnitType->IsSelectable() || !aUnit->myIsResidentFlag)
		return false;
	if (aUnit->myBuildingId != PLP_Unit::NO_BUILDING && !aUnit->GetMover())
		return false;
	if (!myContext.myLocalPlayer || aUnit->GetTeam() != myContext.myLocalPlayer->myTeam)
		return false;
	for (s32 id : aSet.mySquads)
		if (const PLP_PredefinedSquad* squad = PrivSquad(id); squad && squad->HasMember(aUnit->myId))
		{
			(void)PrivEnterSquad(*squad, aBuildingKey, aQueuedFlag);
			return true;
		}
	return false;
}
