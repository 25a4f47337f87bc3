// The selection's group move and its orders to the game, its special
// abilities among them.
#include "PLP_UnitSelection.h"

#include "TVNP_FeedbackMarkerContainer.h"

#include "PLCO_IGame.h"
#include "PLCO_Map.h"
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
#include "TVNO_NavMeshManager.h"
#include "TVNP_SpecialAbility.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>

namespace
{
	// Player actions: an ability was set off, a defensive one without target.
	constexpr u32 locUsedAbilityAction = 23;
	// UseAbility reports this on top of the general action above. The targeted uses that go
	// through PrivUseChosen report the general one alone.
	constexpr u32 locDefenseAction = 40;

	// Folds a missing unit, a unit without abilities and an unknown key into one null, so callers
	// need a single test before they use the result.
	TVNP_AbstractAbility* locAbility(const PLP_Unit* aUnit, u32 aKey)
	{
		TVNP_SpecialAbility* abilities = aUnit ? static_cast<TVNP_SpecialAbility*>(aUnit->GetSpecialAbility()) : nullptr;
		return abilities ? abilities->Find(aKey) : nullptr;
	}

	// The ability's used line, defensive or offensive.
	void locPlayUsed(PLP_UnitFeedback& aFeedback, PLP_Unit& aUnit, const TVNP_AbstractAbility& anAbility)
	{
		if (anAbility.IsDefensive())
			aFeedback.PlayDefensiveAbilityFeedback(aUnit, PLP_UnitFeedback::ABILITY_USED);
		else
			aFeedback.PlayOffensiveAbilityFeedback(aUnit, PLP_UnitFeedback::ABILITY_USED);
	}

	// A pending ability may be used as well as a ready one. PrivChooseAbilitySquad tells the two
	// apart and turns to pending ones when no squad has a ready one.
	bool locReadyOrPending(const TVNP_AbstractAbility& anAbility)
	{
		return anAbility.GetState() == TVNP_AbstractAbility::STATE_READY || anAbility.GetState() == TVNP_AbstractAbility::STATE_PENDING;
	}

	// The ground the group move fits its slots to when the view gives none
	// of its own: the obstacles of the current navigation mesh's layer of a
	// unit's movement class (water and piers for the land layers), the
	// map's playable rectangle, the shown units outside the group, and the
	// view's cover points.
	class MapGround : public PLP_FormationGround
	{
	public:
		// Keeps the bare pointer and does not own the map, which must outlive this object.
		explicit MapGround(PLP_CoverMap* aCoverMap) : myCoverMap(aCoverMap) {}
		bool IsBlocked(s32 aMovementClass, const QC_Vector3f& aPoint) const override
		{
			// With no mesh, or no layer for the movement class, nothing is blocked, so a formation
			// can still be laid out.
			const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
			return mesh && mesh->HasLayer(aMovementClass) && !mesh->IsPositionFree(aPoint, aMovementClass);
		}
		bool CrossesObstacle(s32 aMovementClass, const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const override
		{
			// Answers no when the mesh or the layer is missing, as IsBlocked does.
			const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
			return mesh && mesh->HasLayer(aMovementClass) && mesh->CrossesBlockingEdge(aFrom, aTo, aMovementClass);
		}
		bool IsPlayable(const QC_Vector3f& aPoint) const override
		{
			const PLCO_Map* map = PLCO_Map::GetInstance();
			if (!map)
				return true;
			// The four integers are the least x, least z, greatest x and greatest z, each scaled
			// by 3. An area of 10, 20, 100, 120 allows x from 30 to 300 and z from 60 to 360,
			// borders included.
			const s32* area = map->GetPlayableArea();
			return aPoint.x >= f32(area[0]) * 3.0f && aPoint.z >= f32(area[1]) * 3.0f && aPoint.x <= f32(area[2]) * 3.0f
				&& aPoint.z <= f32(area[3]) * 3.0f;
		}
		// Tests the point against the circle of each unit that counts, on the ground plane with
		// height ignored. Without a unit table the loop ends at once and the point is free.
		bool IsOccupied(const QC_Vector3f& aPoint, const QC_GrowingArray<PLP_FormationUnit>& someUnits, const PLP_FormationUnit& aUnit) const override
		{
			const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
			for (u16 i = 0; table && i < PLP_UnitContainer::NUM_SLOTS; ++i)
			{
				const PLP_Unit* unit = table->GetUnit(i);
				// Path type 3 is air. Air units take up room for air units alone and the others
				// for the others, so a helicopter over the spot does not push a ground unit aside.
				if (!unit || !unit->myIsVisibleFlag || unit->IsHidden() || (unit->myPathType == 3) != aUnit.myAirFlag)
					continue;
				// Units that are being placed do not count, or their present positions would keep
				// them from slots close by.
				if (std::any_of(someUnits.begin(), someUnits.end(), [i](const PLP_FormationUnit& aMember) { return aMember.myId == i; }))
					continue;
				// Compares squares to avoid a root. Radius 2 and size 3 give a reach of 5: a unit
				// 4 and 2 away has 20 against 25 and occupies the point, while one exactly 5 away
				// does not.
				const f32 reach = unit->GetRadius() + aUnit.mySize;
				const f32 dx = unit->myPosition.x - aPoint.x;
				const f32 dz = unit->myPosition.z - aPoint.z;
				if (dx * dx + dz * dz < reach * reach)
					return true;
			}
			return false;
		}
		PLP_CoverMap* GetCoverMap() const override { return myCoverMap; }

	private:
		PLP_CoverMap* myCoverMap;
	};

	// The squads an order splits into its groups.
	QC_GrowingArray<PLP_PredefinedSquad*> locRemaining(const std::vector<PLP_PredefinedSquad*>& someSquads)
	{
		// A list of its own, as the order loops use it up group by group while the caller's vector
		// still serves the feedback afterwards.
		QC_GrowingArray<PLP_PredefinedSquad*> remaining;
		remaining.Init(PLP_UnitSelection::ourMaxSquads, PLP_UnitSelection::ourMaxSquads);
		for (PLP_PredefinedSquad* squad : someSquads)
			(void)remaining.Add(squad);
		return remaining;
	}

	// Slot assignment entry: its index, row and sort key.
	struct Entry
	{
		// Index into the points that were passed in. It travels with the entry through the sorts,
		// so the sorted order can be led back to the input.
		s32 myIndex;
		s32 myRow;
		f32 myKey;
	};

	// Sorts the entries of the points by the formation kind's rows and keys.
	std::vector<Entry> locSortedEntries(const std::vector<QC_Vector3f>& somePoints, s32 aKind, f32 aDirectionX, f32 aDirectionZ)
	{
		// The two axes of the move: how far a point lies along the direction, and how far across
		// it. For direction (0, 1) they are plain z and x; for (1, 0) they are x and minus z.
		auto forward = [&](const QC_Vector3f& aPoint) { return aPoint.x * aDirectionX + aPoint.z * aDirectionZ; };
		auto sideways = [&](const QC_Vector3f& aPoint) { return aPoint.x * aDirectionZ - aPoint.z * aDirectionX; };
		auto byRowAndKey = [](const Entry& anA, const Entry& aB) {
			return anA.myRow != aB.myRow ? anA.myRow < aB.myRow : anA.myKey < aB.myKey;
		};
		std::vector<Entry> entries;
		entries.reserve(somePoints.size());
		for (size_t i = 0; i < somePoints.size(); ++i)
			entries.push_back({ s32(i), 0, sideways(somePoints[i]) });
		// Kinds other than the box keep row 0 throughout, so their order is purely from side to
		// side.
		if (aKind != PLP_UnitSelection::FORMATION_BOX)
		{
			std::stable_sort(entries.begin(), entries.end(), byRowAndKey);
			return entries;
		}
		const s32 n = s32(somePoints.size());
		// The box is as near to square as it can be, and the offset puts the short row first.
		// Seven points give 3 columns and offset 2, so the rows hold 1, 3 and 3 points. Nine
		// points give offset 3 and three full rows numbered from 1; only the order of the numbers
		// matters.
		const s32 columns = std::max(1, s32(std::ceil(std::sqrt(f32(n)))));
		const s32 offset = columns - n % columns;
		// First from back to front, since the rows are cut from this order. It has to come before
		// the rows are set, and the sort by row and key after them. The stable sorts keep points
		// with equal values in their input order.
		std::stable_sort(entries.begin(), entries.end(), [&](const Entry& anA, const Entry& aB) {
			return forward(somePoints[size_t(anA.myIndex)]) < forward(somePoints[size_t(aB.myIndex)]);
		});
		for (s32 j = 0; j < n; ++j)
			entries[size_t(j)].myRow = (offset + j) / columns;
		std::stable_sort(entries.begin(), entries.end(), byRowAndKey);
		return entries;
	}

	// The size is the caller's: a scaled squad width when one entry stands for a whole squad, a
	// scaled unit radius when it stands for one unit. The list must have been initialised.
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
	// Sorts squads and slots by the same rule along the same direction and pairs them rank by
	// rank, so squads on the left get slots on the left. The result holds a slot index for each
	// squad, or -1. For a click at z 10 with squads at x 5 and -5 on z 0, the direction is (0, 1);
	// slots at x -3 and 3 then give the result 1, 0.
	const size_t n = someSquadCentres.size();
	someSlotsOut.assign(n, -1);
	f32 dx = 0.0f;
	f32 dz = 0.0f;
	for (const QC_Vector3f& centre : someSquadCentres)
	{
		dx += aClick.x - centre.x;
		dz += aClick.z - centre.z;
	}
	// The divisor is at least 1, so an empty list gives zero and not a division by zero.
	dx /= f32(std::max<size_t>(n, 1));
	dz /= f32(std::max<size_t>(n, 1));
	const f32 lengthSquared = dx * dx + dz * dz;
	// The mean way to the click may be nearly zero, as with squads standing all round it, and
	// cannot be scaled to length 1 then. With a zero direction all keys are equal, and the stable
	// sorts pair squad 0 with slot 0, squad 1 with slot 1 and so on.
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
	// Stops at the shorter list; squads beyond the last slot keep their -1.
	for (size_t j = 0; j < squads.size() && j < slots.size(); ++j)
		someSlotsOut[size_t(squads[j].myIndex)] = slots[j].myIndex;
}

// Works on the squads and slot positions that PlanGroupMove has just stored, so both must be
// filled before the call. Squad i of myMovingSquads finds its slot at index i of myAssignedSlots.
void PLP_UnitSelection::AssignFormationSlots(const QC_Vector3f& aClick)
{
	std::vector<QC_Vector3f> centres;
	centres.reserve(myMovingSquads.size());
	for (const PLP_PredefinedSquad* squad : myMovingSquads)
		centres.push_back(squad->GetCenter());
	AssignFormationSlots(aClick, centres, mySquadSlotPositions, myFormationKind, myAssignedSlots);
}

// Runs the formation twice: once with an entry for each squad, to spread the squads about the
// click, then once for each squad, to spread its units about the squad's slot. The outcome is
// stored in the squads themselves and no order is sent. It also returns true when no squad can
// move.
bool PLP_UnitSelection::PlanGroupMove(const QC_Vector3f& aClick, const QC_Vector3f& aDragEnd, s32 aKind, f32 aSpacing,
	bool aFormationFlag, bool aCoverFlag, f32 aCoverRadius)
{
	// Cleared before the early return below, so that a plan without squads does not leave the last
	// plan's squads and slots behind.
	myMovingSquads.clear();
	myAssignedSlots.clear();
	mySquadSlotPositions.clear();
	s32 pathType = -1;
	for (s32 id : myCurrentSelection.mySquads)
	{
		PLP_PredefinedSquad* squad = PrivSquad(id);
		// Ids without a squad, squads that cannot move and squads beyond ourMaxSquads are passed
		// over. Those left out keep the slots they had.
		if (!squad || !squad->AnyCanMove() || s32(myMovingSquads.size()) >= ourMaxSquads)
			continue;
		// The first movable squad's path type decides alone whether there is a plan: a negative
		// one ends it below.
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
	// More than one unit of length makes it a drag; a shorter one is taken as a plain click. The
	// test includes height but the direction does not, so a purely vertical drag has length 0 here
	// and falls back to positive z.
	if (drag.x * drag.x + drag.y * drag.y + drag.z * drag.z > 1.0f)
	{
		const f32 length = std::sqrt(drag.x * drag.x + drag.z * drag.z);
		direction = length > 0.0f ? QC_Vector3f(drag.x / length, 0.0f, drag.z / length) : QC_Vector3f(0.0f, 0.0f, 1.0f);
		// Heading 0 looks along positive z, and a drag along positive x gives a quarter turn, pi /
		// 2.
		myGroupMoveFacing = std::atan2(direction.x, direction.z);
		// A drag states where the units shall stand and face, so it turns the cover search off.
		coverFlag = false;
	}
	else
	{
		// A click right on the selection's centre leaves the direction zero, since there is no
		// length to divide by.
		const QC_Vector3f centre = GetSelectionCenter();
		direction = QC_Vector3f(aClick.x - centre.x, 0.0f, aClick.z - centre.z);
		const f32 length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
		if (length > 0.0f)
			direction = direction * (1.0f / length);
		myGroupMoveFacing = ourNoFacing;
	}
	// Must stay a local of the whole function: the reference below may be bound to it and is used
	// until the last squad is placed.
	const MapGround mapGround(myContext.myCoverMap);
	const PLP_FormationGround& ground = myContext.myGround ? *myContext.myGround : mapGround;
	const s32 kind = aKind == FORMATION_NONE ? PLP_Formation::TYPE_CURRENT : aKind;

	// One slot per squad.
	QC_GrowingArray<PLP_FormationUnit> squadUnits;
	// Added in the order of myMovingSquads. The first living unit lends its movement class, path
	// type and id to the entry, and the width is the whole squad's.
	squadUnits.Init(ourMaxSquads, ourMaxSquads);
	for (const PLP_PredefinedSquad* squad : myMovingSquads)
	{
		const PLP_Unit* first = squad->GetFirstAliveUnit();
		locAddUnit(squadUnits, *first, squad->GetFormationWidth() * aSpacing);
	}
	(void)PLP_Formation::Compute(squadUnits, aClick, direction, kind, myFormationKind, ground);
	// Copied out at once, because the formation keeps one shared slot list and the passes for the
	// units below replace its content.
	for (const PLP_FormationSlot& slot : PLP_Formation::GetSlots())
		mySquadSlotPositions.push_back(slot.myPosition);
	AssignFormationSlots(aClick);

	// The units of each squad around its slot.
	const PLP_PredefinedSquad::GroundHeight height = myContext.myGroundHeight ? myContext.myGroundHeight : &PLP_MapDrawer::GetGroundHeight;
	for (size_t i = 0; i < myMovingSquads.size(); ++i)
	{
		PLP_PredefinedSquad* squad = myMovingSquads[i];
		const s32 slot = myAssignedSlots[i];
		// With fewer slots than squads, a squad without one keeps its earlier places.
		if (slot < 0)
			continue;
		QC_GrowingArray<PLP_FormationUnit> units;
		units.Init(8, 8);
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m))
				locAddUnit(units, *unit, unit->myUnitType ? unit->myUnitType->GetRadius() * aSpacing : aSpacing);
		// The list still holds the places of the squads or of the squad before, so it is emptied
		// ahead of this squad's units. Cover is searched in this pass alone, and just when there
		// was no drag and no formation was asked for.
		PLP_Formation::ClearSlots();
		(void)PLP_Formation::Compute(units, mySquadSlotPositions[size_t(slot)], direction, kind, myFormationKind, ground,
			coverFlag && !aFormationFlag, aCoverRadius);
		// A copy, as the heading is changed below and the shared list is read-only from here.
		QC_GrowingArray<PLP_FormationSlot> places(PLP_Formation::GetSlots());
		// A lone unit takes the facing of the drag, or ourNoFacing after a plain click. Squads of
		// several units keep the headings the formation worked out.
		if (places.Count() == 1)
			places[0].myHeading = myGroupMoveFacing;
		squad->AssignFormationSlots(places, height);
	}
	myLastGroupMoveX = aClick.x;
	myLastGroupMoveZ = aClick.z;
	return true;
}

// The formation's shared list, not one of this selection: after PlanGroupMove it holds the places
// of the squad placed last. The reference shows new content as soon as another formation is
// computed.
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

// Takes no position: the places are the slots the squads already hold, so PlanGroupMove has to
// come first. One spoken line is played for the whole selection, then one order goes out for each
// group.
void PLP_UnitSelection::MoveTo(bool aQueuedFlag, bool aBackwardsFlag, f32 /*aSpeed*/)
{
	std::vector<PLP_PredefinedSquad*> squads = PrivSelectedSquads();
	if (squads.empty() || !myContext.myGame || !myContext.mySquads)
		return;
	if (PLP_Unit* first = GetFirstUnit(); first && myContext.myFeedback)
	{
		// One slot at a perimeter point is enough, and it outranks cover: a selection with both
		// plays the perimeter line. Without the context's callback the test is false.
		const bool perimeterFlag = myContext.myPerimeterPointFlag
			&& std::any_of(squads.begin(), squads.end(), [this](const PLP_PredefinedSquad* aSquad) {
				   return std::any_of(aSquad->GetSlots().begin(), aSquad->GetSlots().end(),
					   [this](const PLP_PredefinedSquad::FormationSlot& aSlot) { return myContext.myPerimeterPointFlag(aSlot.myPosition); });
			   });
		const bool coverFlag = std::any_of(squads.begin(), squads.end(), [](const PLP_PredefinedSquad* aSquad) { return aSquad->HasMarkedSlot(); });
		if (perimeterFlag)
			myContext.myFeedback->PlayPPMoveFeedback(*first);
		else if (coverFlag)
			myContext.myFeedback->PlayCoverMoveFeedback(*first);
		else
			myContext.myFeedback->PlayMoveFeedback(*first);
	}
	QC_GrowingArray<PLP_PredefinedSquad*> remaining = locRemaining(squads);
	PLP_OrderSubGroup group;
	// Fill takes the next group out of the remaining squads and returns false when no more can be
	// formed, which ends the loop.
	while (group.Fill(*myContext.mySquads, remaining, false))
	{
		// The group's shared path type goes in the game's own encoding, so
		// that the game reads back the type the group chose.
		const u32 flags = PLCO_IGame::MakeOrderFlags(aBackwardsFlag, aQueuedFlag, group.GetPathType());
		group.Move(*myContext.myGame, myContext.myPlayer, *myContext.mySquads, aQueuedFlag, flags);
	}
}

// Each selected squad is handed the whole route list. Queueing goes as an argument of its own, so
// the flags carry nothing but the backwards bit.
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
	QC_GrowingArray<PLP_PredefinedSquad*> remaining = locRemaining(squads);
	// Set as soon as a group was formed, whatever the game answers to its order. AttackBuilding
	// differs here: it shows its marker and plays its line when an order was taken.
	bool anyGroupFlag = false;
	PLP_OrderSubGroup group;
	while (group.Fill(*myContext.mySquads, remaining, true))
	{
		anyGroupFlag = true;
		(void)group.AttackUnits(*myContext.myGame, myContext.myPlayer, *myContext.mySquads, someTargets, aQueuedFlag, aFromListFlag);
	}
	if (!anyGroupFlag)
		return;
	PrivMarkUnits(TVNP_FeedbackMarkerContainer::ATTACK, someTargets, false);
	if (!myContext.myFeedback)
		return;
	const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
	const PLP_Unit* target = table ? table->GetUnit(someTargets.front()) : nullptr;
	// The first squad whose first living unit can shoot speaks, and the others stay silent. The
	// line refers to the first target, which may be null if that unit is gone.
	for (const PLP_PredefinedSquad* squad : squads)
		if (PLP_Unit* unit = squad->GetFirstAliveUnit(); unit && unit->GetMultipleShooter())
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
	QC_GrowingArray<PLP_PredefinedSquad*> remaining = locRemaining(squads);
	bool takenFlag = false;
	PLP_OrderSubGroup group;
	// The call stands to the left of the || so that each group gets its order. The other way
	// round, the first group to succeed would keep the rest from being ordered.
	while (group.Fill(*myContext.mySquads, remaining, true))
		takenFlag = group.AttackBuilding(*myContext.myGame, myContext.myPlayer, *myContext.mySquads, aBuildingKey, aQueuedFlag, aFromListFlag)
			|| takenFlag;
	if (takenFlag && myContext.myFeedback && !squads.empty())
		if (PLP_Unit* unit = squads.front()->GetFirstAliveUnit())
			myContext.myFeedback->PlayAttackBuildingFeedback(*unit);
	if (takenFlag)
		PrivMarkBuilding(TVNP_FeedbackMarkerContainer::ATTACK_BUILDING, aBuildingKey);
}

// Orders single units and not groups: each member with a shooter gets the position, and members
// without one are passed over.
void PLP_UnitSelection::AttackPosition(const QC_Vector3f& aPosition, bool aQueuedFlag, f32 aMarkerRadius)
{
	if (!myContext.myGame)
		return;
	bool firstFlag = true;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
	{
		if (firstFlag && myContext.myFeedback)
			if (PLP_Unit* unit = squad->GetFirstAliveUnit())
				myContext.myFeedback->PlayAttackFeedback(*unit, nullptr);
		// Cleared after the first squad even if it had no living unit to speak, so the line never
		// moves on to a later squad.
		firstFlag = false;
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m); unit && unit->GetMultipleShooter())
				(void)myContext.myGame->AttackPosition(myContext.myPlayer, unit->myId, aQueuedFlag, aPosition.x, aPosition.y, aPosition.z);
	}
	// A radius of 0 is the caller's way to ask for no marker.
	if (aMarkerRadius != 0.0f)
		PrivMarkPlace(TVNP_FeedbackMarkerContainer::ATTACK_POSITION, aPosition, aMarkerRadius, 0.0f);
}

void PLP_UnitSelection::Follow(const PLP_Unit& aTarget)
{
	if (!myContext.myGame)
		return;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		squad->FollowUnit(*myContext.myGame, myContext.myPlayer, aTarget);
	PrivMarkUnits(TVNP_FeedbackMarkerContainer::MOVE_FOLLOW, {aTarget.myId}, false);
}

// Shared by both ways to load, which differ in the final game call. The order names the unit's
// squad, so one unit stands for all of its squad. The marker and the line come before the game's
// answer and appear even when it refuses.
bool PLP_UnitSelection::PrivLoadOrder(const PLP_Unit* aUnit, const PLP_Unit* aTransport, bool aQueuedFlag, bool aContainerFlag)
{
	if (!aUnit || !aTransport || aUnit == aTransport || !myContext.myGame || !aUnit->myUnitType || !aUnit->myUnitType->IsSelectable())
		return false;
	if (!aTransport->GetContainer() || !aTransport->GetContainer()->CanContain(*aUnit))
		return false;
	// Compares teams and not owners, so a unit of another player on the same team passes. Without
	// a local player nothing is loaded.
	if (!myContext.myLocalPlayer || aUnit->GetTeam() != myContext.myLocalPlayer->myTeam)
		return false;
	PrivMarkUnits(TVNP_FeedbackMarkerContainer::ENTER_UNIT, {aTransport->myId}, false);
	if (myContext.myFeedback)
		myContext.myFeedback->PlayEnterContainerFeedback(*const_cast<PLP_Unit*>(aUnit));
	if (!aContainerFlag)
		return myContext.myGame->SquadLoadContainer(myContext.myPlayer, u16(aUnit->mySquadId), aTransport->myId, aQueuedFlag);
	// Reported for the player's own units and on this path alone; SquadLoadContainer returns
	// before it.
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

// Gathers repairers from the selection and deals the targets out to them in turn, each repairer
// getting one order at most.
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
		// Wraps round when there are more repairers than targets: three repairers and targets 7
		// and 8 get 7, 8 and 7. The early return on an empty list keeps this from dividing by
		// zero.
		const u16 targetId = someTargets[k % someTargets.size()];
		const PLP_Unit* target = table ? table->GetUnit(targetId) : nullptr;
		// A target must have an owner and be of the local team or team 0, and a repairer cannot
		// repair itself. A repairer whose target fails is left without an order; it does not get
		// the next one.
		if (!target || target == repairer || !target->myOwner || (target->GetTeam() != localTeam && target->GetTeam() != 0))
			continue;
		if (feedbackFlag && myContext.myFeedback)
			myContext.myFeedback->PlayRepairFeedback(*repairer);
		feedbackFlag = false;
		(void)myContext.myGame->RepairerRepair(myContext.myPlayer, repairer->myId, targetId, aQueuedFlag);
	}
	// Marks the whole target list, turned to each unit's heading, including targets that were
	// passed over above.
	PrivMarkUnits(TVNP_FeedbackMarkerContainer::REPAIR, someTargets, true);
}

// One bridge needs one layer, so the first fitting unit of the active type gets the order and the
// search ends there. No marker appears if there is none.
void PLP_UnitSelection::LayBridge(f32 anX, f32 aY, f32 aZ, f32 aHeading)
{
	if (!myContext.myGame)
		return;
	for (const PLP_PredefinedSquad* squad : PrivSelectedSquads())
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m);
				unit && unit->myUnitType == myActiveUnitType && unit->GetBridgeLayer())
			{
				PrivMarkPlace(TVNP_FeedbackMarkerContainer::LAYBRIDGE, QC_Vector3f(anX, aY, aZ), 10.0f, aHeading);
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
	// The squad's call comes first in the ||, so the later squads are still ordered after one has
	// succeeded.
	for (const PLP_PredefinedSquad* squad : squads)
		orderedFlag = PrivEnterSquad(*squad, aBuildingKey, aQueuedFlag) || orderedFlag;
	// The first squad's living unit is needed for the marker as well as for the line; without one
	// neither appears, though the result is still true.
	if (orderedFlag && !squads.empty())
		if (PLP_Unit* unit = squads.front()->GetFirstAliveUnit())
		{
			PrivMarkBuilding(TVNP_FeedbackMarkerContainer::ENTER_BUILDING, aBuildingKey);
			if (myContext.myFeedback)
				myContext.myFeedback->PlayEnterBuildingFeedback(*unit);
		}
	return orderedFlag;
}

// Looks in the given set and not in the current selection, and orders the whole squad that holds
// the unit. True means that such a squad was found, not that the game accepted the order. No
// marker or line is given here.
bool PLP_UnitSelection::EnterBuildingWithUnit(const PLP_Unit* aUnit, const SquadSet& aSet, u32 aBuildingKey, bool aQueuedFlag)
{
	if (!aUnit || !aUnit->myUnitType || !aUnit->myUnitType->IsSelectable() || !aUnit->myIsResidentFlag)
		return false;
	// A unit already inside a building can be sent to another only if it has a mover.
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

// ---------------------------------------------------------------------------
// Special abilities

std::vector<PLP_PredefinedSquad*> PLP_UnitSelection::PrivAbilitySquads(bool anAllTypesFlag) const
{
	// The selected squads, cut down to those of the active unit type unless all types are asked
	// for. Both the untargeted and the targeted uses start from this list.
	std::vector<PLP_PredefinedSquad*> squads = PrivSelectedSquads();
	if (!anAllTypesFlag)
		std::erase_if(squads, [this](const PLP_PredefinedSquad* aSquad) { return aSquad->myUnitType != myActiveUnitType; });
	return squads;
}

// Sets the ability off on all able members of all qualifying squads, whereas the uses with a
// target pick one squad through PrivUseChosen.
void PLP_UnitSelection::UseAbility(u32 aKey, bool anAllTypesFlag)
{
	bool feedbackFlag = true;
	for (const PLP_PredefinedSquad* squad : PrivAbilitySquads(anAllTypesFlag))
	{
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
		{
			PLP_Unit* unit = squad->GetMemberUnit(m);
			TVNP_AbstractAbility* ability = locAbility(unit, aKey);
			if (!ability || !locReadyOrPending(*ability))
				continue;
			(void)ability->Use();
			// Counted for each unit: three units with a defensive ability report three of each
			// action. The spoken line is played once for the whole call.
			PrivPlayerAction(locUsedAbilityAction);
			if (ability->IsDefensive())
				PrivPlayerAction(locDefenseAction);
			if (feedbackFlag && myContext.myFeedback)
			{
				locPlayUsed(*myContext.myFeedback, *unit, *ability);
				feedbackFlag = false;
			}
		}
	}
}

// Two passes: the nearest squad with a ready member wins, and only if there is none does the
// longest pending one. Null means that no qualifying squad can use the ability.
PLP_PredefinedSquad* PLP_UnitSelection::PrivChooseAbilitySquad(u32 aKey, const QC_Vector3f& aPosition, bool anAllTypesFlag) const
{
	// A squad's weapon that shares the ability would make it busy; no
	// ability of this build shares a weapon, so every candidate is idle.
	PLP_PredefinedSquad* nearest = nullptr;
	f32 nearestDistance = FLT_MAX;
	const std::vector<PLP_PredefinedSquad*> qualifying = PrivAbilitySquads(anAllTypesFlag);
	for (PLP_PredefinedSquad* squad : qualifying)
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
		{
			const TVNP_AbstractAbility* ability = locAbility(squad->GetMemberUnit(m), aKey);
			if (!ability || ability->GetState() != TVNP_AbstractAbility::STATE_READY)
				continue;
			const QC_Vector3f centre = squad->GetCenter();
			const f32 dx = centre.x - aPosition.x;
			const f32 dz = centre.z - aPosition.z;
			const f32 distance = dx * dx + dz * dz;
			// Squared distances keep the same order as real ones. From a target at the origin,
			// centres at (3, 4) and (6, 0) give 25 and 36, so the first wins; on a tie the earlier
			// squad stays.
			if (distance < nearestDistance)
			{
				nearestDistance = distance;
				nearest = squad;
			}
			// The distance is measured from the squad's centre and is the same for all its
			// members, so one ready member settles it.
			break;
		}
	if (nearest)
		return nearest;
	// Every ability pending: the squad that has waited longest.
	const f32 now = GetNow();
	// Starts below any possible wait, so even one of 0 counts. At time 50, abilities pending since
	// 42 and 47 have waited 8 and 3, and the squad of the first is taken.
	f32 longest = -FLT_MAX;
	for (PLP_PredefinedSquad* squad : qualifying)
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
		{
			const TVNP_AbstractAbility* ability = locAbility(squad->GetMemberUnit(m), aKey);
			if (ability && ability->GetState() == TVNP_AbstractAbility::STATE_PENDING && now - ability->GetStateTime() > longest)
			{
				longest = now - ability->GetStateTime();
				nearest = squad;
			}
		}
	return nearest;
}

// Common path of the uses with a target: picks one squad by the position, then lets aUse trigger
// the ability of each member that is ready or pending. Without a squad the loop does not start and
// nothing is reported.
void PLP_UnitSelection::PrivUseChosen(u32 aKey, const QC_Vector3f& aPosition, bool anAllTypesFlag,
	const std::function<void(TVNP_AbstractAbility&)>& aUse)
{
	PLP_PredefinedSquad* squad = PrivChooseAbilitySquad(aKey, aPosition, anAllTypesFlag);
	bool feedbackFlag = true;
	for (u32 m = 0; squad && m < squad->GetMemberCount(); ++m)
	{
		PLP_Unit* unit = squad->GetMemberUnit(m);
		TVNP_AbstractAbility* ability = locAbility(unit, aKey);
		if (!ability || !locReadyOrPending(*ability))
			continue;
		aUse(*ability);
		PrivPlayerAction(locUsedAbilityAction);
		if (feedbackFlag && myContext.myFeedback)
		{
			locPlayUsed(*myContext.myFeedback, *unit, *ability);
		}
		// Cleared even without a feedback object; the first unit to use the ability is the one
		// that may speak.
		feedbackFlag = false;
	}
}

// The position serves twice, to choose the squad and as the ability's target.
void PLP_UnitSelection::UseAbilityAtPosition(u32 aKey, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, bool anAllTypesFlag)
{
	PrivUseChosen(aKey, aPosition, anAllTypesFlag, [&](TVNP_AbstractAbility& anAbility) { (void)anAbility.UseOnPosition(aPosition, aDirection); });
}

// The unit's position at the time of the call chooses the squad, while the ability gets the id and
// not the unit itself.
void PLP_UnitSelection::UseAbilityOnUnit(u32 aKey, const PLP_Unit& aTarget, bool anAllTypesFlag)
{
	PrivUseChosen(aKey, aTarget.myPosition, anAllTypesFlag, [&](TVNP_AbstractAbility& anAbility) { (void)anAbility.UseOnUnit(aTarget.myId); });
}

// The position is used for the choice of the squad alone; the ability finds its target by the key.
void PLP_UnitSelection::UseAbilityOnBuilding(u32 aKey, u32 aBuildingKey, const QC_Vector3f& aBuildingPosition, bool anAllTypesFlag)
{
	PrivUseChosen(aKey, aBuildingPosition, anAllTypesFlag,
		[&](TVNP_AbstractAbility& anAbility) { (void)anAbility.UseOnBuilding(aBuildingKey); });
}

// As with a building, the position picks the squad and the key names the target.
void PLP_UnitSelection::UseAbilityOnProp(u32 aKey, u32 aPropKey, const QC_Vector3f& aPropPosition, bool anAllTypesFlag)
{
	PrivUseChosen(aKey, aPropPosition, anAllTypesFlag, [&](TVNP_AbstractAbility& anAbility) { (void)anAbility.UseOnProp(aPropKey); });
}

// Second step of an ability that is still processing: ends that state for each such member.
// Members in any other state are left alone, so a call at the wrong moment changes nothing.
void PLP_UnitSelection::DeployAbilities(u32 aKey, bool anAllTypesFlag)
{
	for (const PLP_PredefinedSquad* squad : PrivAbilitySquads(anAllTypesFlag))
	{
		for (u32 m = 0; m < squad->GetMemberCount(); ++m)
		{
			PLP_Unit* unit = squad->GetMemberUnit(m);
			TVNP_AbstractAbility* ability = locAbility(unit, aKey);
			if (!ability || ability->GetState() != TVNP_AbstractAbility::STATE_PROCESSING)
				continue;
			(void)ability->EndProcessing();
			if (!myContext.myFeedback)
				continue;
			// The defensive line is played for each unit at each deployment. The offensive one
			// first looks for the unit's id among those that have already spoken.
			if (ability->IsDefensive())
				myContext.myFeedback->PlayDefensiveAbilityFeedback(*unit, PLP_UnitFeedback::ABILITY_DEPLOYED);
			else if (std::find(myDeployedFeedbackUnits.begin(), myDeployedFeedbackUnits.end(), unit->myId) == myDeployedFeedbackUnits.end())
			{
				// The offensive deployed line: once a match for each unit.
				myContext.myFeedback->PlayOffensiveAbilityFeedback(*unit, PLP_UnitFeedback::ABILITY_DEPLOYED);
				// Remembered by id and outside this call, so a later deployment by the same unit
				// stays silent.
				myDeployedFeedbackUnits.push_back(unit->myId);
			}
		}
	}
}
