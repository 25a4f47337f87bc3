/*
 * Splits a selection of squads into groups that can share one order, then issues attack and move
 * orders for them. Create takes squads out of the caller's remaining list, so repeated calls
 * divide the whole selection. A group gathers squads by path type and distance, and then fixes the
 * path type and speed its moves use. It stores squad ids rather than pointers and looks them up in
 * the squad container at each use, skipping those that no longer resolve.
 */
#include "PLP_OrderSubGroup.h"

#include "PLCO_IGame.h"
#include "PLCO_UnitType.h"
#include "PLP_MultipleShooter.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_Shooter.h"
#include "PLP_SquadContainer.h"
#include "PLP_Unit.h"
#include "QI_Time.h"

#include <algorithm>

namespace
{
	constexpr u32 locBit(s32 aPathType) { return 1u << u32(aPathType); }

	// The path types a unit of each path type can follow.
	constexpr u32 locFollowMasks[PLP_OrderSubGroup::NUM_PATH_TYPES] = {
		locBit(0) | locBit(1) | locBit(4),
		locBit(1) | locBit(4),
		locBit(1) | locBit(2) | locBit(4),
		locBit(0) | locBit(1) | locBit(2) | locBit(4) | locBit(3) | locBit(5),
		locBit(4),
		locBit(5),
	};
	// Order of preference when several path types suit the whole group; the first match wins.
	constexpr s32 locChoiceOrder[PLP_OrderSubGroup::NUM_PATH_TYPES] = { 3, 0, 2, 1, 4, 5 };

	// An attack's helicopter candidate joins within 40 units, every other
	// within 20 (squared distances).
	constexpr f32 locNearSquared = 400.0f;
	constexpr f32 locHelicopterNearSquared = 1600.0f;
}

// An unknown path type follows nothing, so its zero mask makes any group mask it enters zero.
u32 PLP_OrderSubGroup::GetFollowMask(s32 aPathType)
{
	return aPathType >= 0 && aPathType < NUM_PATH_TYPES ? locFollowMasks[aPathType] : 0u;
}

PLP_OrderSubGroup::PLP_OrderSubGroup()
{
	mySquadIds.Init(16, 16);
}

// The caller owns the returned group. Null means that no squads remained, which ends a loop over
// the selection.
PLP_OrderSubGroup* PLP_OrderSubGroup::Create(const PLP_SquadContainer& aSquads, QC_GrowingArray<PLP_PredefinedSquad*>& someRemaining,
	bool aSameTypeFlag)
{
	PLP_OrderSubGroup* group = new PLP_OrderSubGroup();
	if (group->Fill(aSquads, someRemaining, aSameTypeFlag))
		return group;
	delete group;
	return nullptr;
}

bool PLP_OrderSubGroup::Fill(const PLP_SquadContainer& aSquads, QC_GrowingArray<PLP_PredefinedSquad*>& someRemaining, bool aSameTypeFlag)
{
	if (someRemaining.Count() == 0)
		return false;
	mySquadIds.SetSize(0);
	(void)mySquadIds.Add(someRemaining[0]->mySquadId);
	// Removal moves the last squad into the gap, so the order of the caller's list is not kept.
	someRemaining[0] = someRemaining[someRemaining.Count() - 1];
	someRemaining.SetSize(someRemaining.Count() - 1);
	const PLP_PredefinedSquad* first = aSquads.GetSquad(mySquadIds[0]);
	// In same-type mode a squad with several members forms a group of its own.
	if (aSameTypeFlag && first && first->GetMemberCount() > 1)
		return true;
	for (s32 i = 0; i < someRemaining.Count();)
	{
		const PLP_PredefinedSquad* candidate = someRemaining[i];
		if (!CanTake(aSquads, *candidate, aSameTypeFlag))
		{
			++i;
			continue;
		}
		const f32 near = aSameTypeFlag && candidate->GetPathType() == 3 ? locHelicopterNearSquared : locNearSquared;
		bool takenFlag = false;
		// Being near any one member is enough, so a group can stretch far beyond the limit as a
		// chain.
		for (s32 g = 0; g < mySquadIds.Count() && !takenFlag; ++g)
		{
			const PLP_PredefinedSquad* member = aSquads.GetSquad(mySquadIds[g]);
			if (member && member->IsNear(*candidate, near))
				takenFlag = true;
		}
		if (!takenFlag)
		{
			++i;
			continue;
		}
		(void)mySquadIds.Add(candidate->mySquadId);
		someRemaining[i] = someRemaining[someRemaining.Count() - 1];
		someRemaining.SetSize(someRemaining.Count() - 1);
		// Starts over because the newcomer may bring squads passed over earlier into reach. With
		// squads at 0, 15 and 30 and a limit of 20, the list after taking 0 is 30, 15: 30 is too
		// far, 15 joins, and on the second pass 30 joins through 15. Each restart follows a
		// removal, so the loop ends.
		i = 0;
	}
	// Path type and speed depend on all members, so they are computed once the group is complete.
	myPathType = ChoosePathType(aSquads);
	mySpeed = GetSpeed(aSquads);
	return true;
}

// Intersects what each member can follow. Types 0 and 2 allow 0, 1, 4 and 1, 2, 4, which leaves 1
// and 4, and ChoosePathType() then picks 1. With no resolvable squad all bits stay set.
u32 PLP_OrderSubGroup::PrivCommonMask(const PLP_SquadContainer& aSquads) const
{
	u32 mask = ~0u;
	for (s32 i = 0; i < mySquadIds.Count(); ++i)
		if (const PLP_PredefinedSquad* squad = aSquads.GetSquad(mySquadIds[i]))
			mask &= GetFollowMask(squad->GetPathType());
	return mask;
}

// Tests against the mask common to all members, since fitting each one separately would not ensure
// one shared path type. A candidate without a path type never joins, though Fill() accepts such a
// squad as the first, and it then stays alone.
bool PLP_OrderSubGroup::CanTake(const PLP_SquadContainer& aSquads, const PLP_PredefinedSquad& aCandidate, bool aSameTypeFlag) const
{
	const s32 pathType = aCandidate.GetPathType();
	if (pathType < 0)
		return false;
	if (aSameTypeFlag)
	{
		const PLP_PredefinedSquad* first = mySquadIds.Count() > 0 ? aSquads.GetSquad(mySquadIds[0]) : nullptr;
		return first && first->GetPathType() == pathType;
	}
	return (PrivCommonMask(aSquads) & GetFollowMask(pathType)) != 0;
}

// Type 3 comes first but is in its own follow mask only, so one member of another type rules it
// out.
s32 PLP_OrderSubGroup::ChoosePathType(const PLP_SquadContainer& aSquads) const
{
	const u32 mask = PrivCommonMask(aSquads);
	for (s32 pathType : locChoiceOrder)
		if (mask & locBit(pathType))
			return pathType;
	return NO_PATH_TYPE;
}

// The group moves at the pace of its slowest squad that has members; 0 when there is none.
f32 PLP_OrderSubGroup::GetSpeed(const PLP_SquadContainer& aSquads) const
{
	f32 speed = 0.0f;
	bool anyFlag = false;
	for (s32 i = 0; i < mySquadIds.Count(); ++i)
		if (const PLP_PredefinedSquad* squad = aSquads.GetSquad(mySquadIds[i]); squad && squad->GetMemberCount() > 0)
		{
			const f32 slowest = squad->GetSlowestSpeed();
			// The first value is taken as it is, because the initial 0 would win every minimum.
			speed = anyFlag ? std::min(speed, slowest) : slowest;
			anyFlag = true;
		}
	return speed;
}

// Collects the units that can attack, and has a side effect: copters with a pending reload start
// it now. Call it once per order.
std::vector<u16> PLP_OrderSubGroup::PrivCollectUnits(const PLP_SquadContainer& aSquads) const
{
	std::vector<u16> units;
	const f32 now = QI_Time::ourCurrentTime;
	for (s32 i = 0; i < mySquadIds.Count(); ++i)
	{
		const PLP_PredefinedSquad* squad = aSquads.GetSquad(mySquadIds[i]);
		for (u32 m = 0; squad && m < squad->GetMemberCount(); ++m)
		{
			const PLP_Unit* unit = squad->GetMemberUnit(m);
			PLP_MultipleShooter* shooters = unit ? unit->GetMultipleShooter() : nullptr;
			// Units without shooters get no attack order.
			if (!shooters)
				continue;
			units.push_back(unit->myId);
			// Only a reload that ends in the future and has no start time yet is started; one
			// already running keeps its start.
			if (unit->myUnitType && unit->myUnitType->GetUnitCategory() == CATEGORY_COPTERS)
				if (PLP_Shooter* shooter = shooters->GetCurrentShooter();
					shooter && shooter->myReloadEndTime > now && shooter->myReloadStartTime == 0.0f)
					shooter->myReloadStartTime = now;
		}
	}
	return units;
}

// Two or more units attack as one sub-group. Queued orders and single units go unit by unit, and
// only those calls carry anOrderValue. The result tells whether there was a unit to order, not
// whether the game accepted it.
bool PLP_OrderSubGroup::AttackBuilding(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const PLP_SquadContainer& aSquads, u32 aBuildingId,
	bool aQueuedFlag, bool anOrderValue) const
{
	const std::vector<u16> units = PrivCollectUnits(aSquads);
	if (units.size() >= 2 && !aQueuedFlag)
		(void)aGame.AttackBuildingAsSubGroup(aPlayer, u32(units.size()), units.data(), aBuildingId, false);
	else
		for (u16 unit : units)
			(void)aGame.AttackBuildings(aPlayer, unit, 1, &aBuildingId, aQueuedFlag, anOrderValue);
	return !units.empty();
}

bool PLP_OrderSubGroup::AttackUnits(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const PLP_SquadContainer& aSquads,
	const std::vector<u16>& someTargets, bool aQueuedFlag, bool anOrderValue) const
{
	const std::vector<u16> units = PrivCollectUnits(aSquads);
	// The sub-group call gets this copy, so the caller's target list stays as it was.
	const std::vector<u16> targets(someTargets);
	if (units.size() >= 2 && !aQueuedFlag)
		(void)aGame.AttackUnitsAsSubGroup(aPlayer, u32(units.size()), units.data(), u32(targets.size()), targets.data());
	else
		for (u16 unit : units)
			(void)aGame.AttackUnits(aPlayer, unit, u32(someTargets.size()), someTargets.data(), aQueuedFlag, anOrderValue);
	return !units.empty();
}

// Either lets each squad move to its own slots or sends all units in one formation order. Both use
// the group's speed, so that squads arrive together rather than each at its own pace.
void PLP_OrderSubGroup::Move(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const PLP_SquadContainer& aSquads, bool aPerSquadFlag,
	u32 someFlags) const
{
	if (aPerSquadFlag)
	{
		for (s32 i = 0; i < mySquadIds.Count(); ++i)
			if (const PLP_PredefinedSquad* squad = aSquads.GetSquad(mySquadIds[i]))
				squad->MoveToPositions(aGame, aPlayer, (someFlags & PLCO_IGame::ORDER_QUEUED) != 0, someFlags, mySpeed);
		return;
	}
	std::vector<u16> units;
	std::vector<f32> targets;
	std::vector<f32> headings;
	for (s32 i = 0; i < mySquadIds.Count(); ++i)
	{
		const PLP_PredefinedSquad* squad = aSquads.GetSquad(mySquadIds[i]);
		if (!squad)
			continue;
		const std::vector<PLP_PredefinedSquad::FormationSlot>& slots = squad->GetSlots();
		const PLP_PredefinedSquad::FormationSlot* last = nullptr;
		// Stops at the shorter of members and slots, so a member without a slot gets no target.
		for (u32 m = 0; m < squad->GetMemberCount() && m < slots.size(); ++m)
		{
			units.push_back(squad->GetMemberId(m));
			// Two floats per unit, x then z, beside one heading: 3 units make 6 targets and 3
			// headings. The arrays must grow together, as the game matches them by position.
			targets.push_back(slots[m].myPosition.x);
			targets.push_back(slots[m].myPosition.z);
			headings.push_back(slots[m].myHeading);
			last = &slots[m];
		}
		// The leader also gets a long move to the last slot used, sent before the formation order.
		if (const PLP_Unit* leader = squad->GetLeader(); leader && last && squad->HasLeader())
			(void)aGame.DivizizarLongMove(aPlayer, leader->myId, last->myPosition.x, last->myPosition.z);
	}
	(void)aGame.MoveFormationToPosition(aPlayer, u32(units.size()), units.data(), headings.data(), targets.data(), mySpeed, someFlags);
}
