/*
 * Builds an order group from a list of unit ids, then gives its members either separate attack
 * places around a target or a leader to follow. The armed flag ties the two together: assigning
 * followers sets it and a completed spread clears it, so each arming allows one spread. A spread
 * group starts armed and can spread at once, while a squad group is armed by its first target or
 * by a target that moves. Members are kept as ids and looked up again at each use, so an id that
 * no longer names a unit is skipped.
 */
#include "PLG_AttackSubGroup.h"

#include "PLG_Mover.h"
#include "PLG_MultipleShooter.h"
#include "PLG_PathHandler.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "PL_AIPlayerContainer.h"
#include "TVNG_AgentContainer.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"

namespace
{
	// A move order's heading that means none.
	constexpr f32 locNoHeading = 100.0f;

	// Left squared because the results are only compared with each other, which needs no square
	// root.
	f32 locDistanceSquared(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		return (aA - aB).Length2();
	}
}

PLG_AttackSubGroup::PLG_AttackSubGroup(PLG_UnitContainer& aUnits, bool aSpreadArmedFlag, bool aFollowModeFlag)
	: myUnits(aUnits)
	, mySpreadArmedFlag(aSpreadArmedFlag)
	, myFollowModeFlag(aFollowModeFlag)
{
	(void)myMemberIds.Init(INITIAL_CAPACITY, 1);
}

PLG_AttackSubGroup* PLG_AttackSubGroup::CreateSpreadGroup(PLG_UnitContainer& aUnits, u32 aCount, const u16* someUnitIds)
{
	return PrivCreate(aUnits, aCount, someUnitIds, true, false);
}

PLG_AttackSubGroup* PLG_AttackSubGroup::CreateSquadGroup(PLG_UnitContainer& aUnits, u32 aCount, const u16* someUnitIds,
	u32 aTargetCount, const u16* someTargetIds)
{
	PLG_AttackSubGroup* group = PrivCreate(aUnits, aCount, someUnitIds, false, true);
	if (!group || aTargetCount == 0 || !someTargetIds)
		return group;
	// Only the first target decides who follows; the others have no influence on the group.
	const u16 targetId = someTargetIds[0];
	// A building arrives here as an agent id, but the building container is searched by building
	// id, so the two cases need different calls.
	const TVNG_Building* building = dynamic_cast<const TVNG_Building*>(group->PrivFindAgent(targetId));
	if (building)
		group->AssignFollowersForBuilding(building->GetBuildingId());
	else
		group->AssignFollowersForUnit(targetId);
	return group;
}

PLG_AttackSubGroup* PLG_AttackSubGroup::PrivCreate(PLG_UnitContainer& aUnits, u32 aCount, const u16* someUnitIds, bool aSpreadArmedFlag,
	bool aFollowModeFlag)
{
	PLG_AttackSubGroup* group = nullptr;
	for (u32 i = 0; someUnitIds && i < aCount; ++i)
	{
		PLG_Unit* unit = aUnits.GetUnit(someUnitIds[i]);
		if (!unit)
			continue;
		// The group is made at the first id that names a unit. A list without such an id makes no
		// group, which would have no member to own and delete it.
		if (!group)
			group = new PLG_AttackSubGroup(aUnits, aSpreadArmedFlag, aFollowModeFlag);
		// Joining sets the unit's pointer to the group as well as its place in the member list, so
		// the list follows the order of the ids given.
		unit->JoinOrderGroup(group);
	}
	return group;
}

void PLG_AttackSubGroup::AddUnit(u16 aUnitId)
{
	(void)myMemberIds.Add(aUnitId);
}

void PLG_AttackSubGroup::RemoveUnit(u16 aUnitId)
{
	(void)myMemberIds.RemoveInOrder(aUnitId);
}

void PLG_AttackSubGroup::OnTargetMoving(PLG_Unit& aMember, u16 aTargetId)
{
	if (aMember.myOrderGroup)
		aMember.myOrderGroup->AssignFollowersForUnit(aTargetId);
}

bool PLG_AttackSubGroup::RequestSpread(PLG_Unit& aMember, u16 aTargetId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection)
{
	return aMember.myOrderGroup && aMember.myOrderGroup->SpreadAround(aPosition, aDirection, aTargetId);
}

f32 PLG_AttackSubGroup::GetSpacing(s32 aPathType)
{
	if (aPathType == PATH_TYPE_INFANTRY)
		return ourInfantrySpacing;
	if (aPathType == PATH_TYPE_HELICOPTERS)
		return ourHelicopterSpacing;
	return ourOtherSpacing;
}

s32 PLG_AttackSubGroup::GetMemberPathType(const PLG_Unit& aMember)
{
	const PLG_Mover* mover = PLG_Mover::Of(aMember);
	if (!mover)
		return PLG_PathHandler::ourNoPathType;
	const PLG_PathHandler* handler = mover->GetPathHandler();
	return handler ? handler->GetCurrentPathType() : mover->GetPathType();
}

TVNG_Agent* PLG_AttackSubGroup::PrivFindAgent(u16 anId) const
{
	// This id is also above the unit range, so it has to be caught before the container lookup
	// below.
	if (anId == NO_TARGET)
		return nullptr;
	if (anId < FIRST_OTHER_AGENT_ID)
		return myUnits.GetUnit(anId);
	const TVNG_AgentContainer* agents = TVNG_AgentContainer::ourInstance;
	return agents ? agents->GetAgent(anId) : nullptr;
}

// ---------------------------------------------------------------------------
// Following

bool PLG_AttackSubGroup::PrivArmForFollowing()
{
	// While armed, repeated calls from a moving target end here, so followers are not ordered
	// again until a spread has cleared the flag.
	if (mySpreadArmedFlag)
		return false;
	mySpreadArmedFlag = true;
	// The flag is set even when follow mode is off: a spread group gets no followers from this,
	// but it may spread again after its target has moved.
	return myFollowModeFlag;
}

void PLG_AttackSubGroup::AssignFollowersForUnit(u16 aTargetId)
{
	if (!PrivArmForFollowing())
		return;
	// The group is armed by now whether or not the target is found. An id of 512 or more arms it
	// without assigning anyone.
	if (const PLG_Unit* target = aTargetId < FIRST_OTHER_AGENT_ID ? myUnits.GetUnit(aTargetId) : nullptr)
		PrivAssignFollowers(*target);
}

void PLG_AttackSubGroup::AssignFollowersForBuilding(s32 aBuildingId)
{
	if (!PrivArmForFollowing())
		return;
	const TVNG_BuildingContainer* buildings = TVNG_BuildingContainer::ourInstance;
	if (const TVNG_Building* building = buildings ? buildings->GetBuilding(aBuildingId) : nullptr)
		PrivAssignFollowers(*building);
}

void PLG_AttackSubGroup::PrivAssignFollowers(const TVNG_Agent& aTarget)
{
	// A member without a weapon set cannot hurt the target either.
	const PLG_Unit* leader = nullptr;
	QC_GrowingArray<PLG_Unit*> followers;
	(void)followers.Init(myMemberIds.Count() > 0 ? myMemberIds.Count() : 1, 1);
	for (const u16 id : myMemberIds)
	{
		PLG_Unit* member = myUnits.GetUnit(id);
		if (!member)
			continue;
		const PLG_MultipleShooter* weapons = PLG_MultipleShooter::Of(*member);
		// A later member that can hurt the target replaces an earlier leader, and the earlier one
		// does not join the followers. With members 10, 11 and 12, of which 10 and 11 can hurt it,
		// 11 leads, 12 follows and 10 gets no order here.
		if (weapons && weapons->CanAnyPrimaryTarget(aTarget))
			leader = member;
		else
			(void)followers.Add(member);
	}
	// When nobody can hurt the target there is no one to follow, and all members keep the orders
	// they have.
	if (!leader)
		return;
	for (PLG_Unit* follower : followers)
	{
		if (PLG_Mover* mover = PLG_Mover::Of(*follower))
			(void)mover->Follow(*leader, ourFollowRange, 0.0f, PLG_PathHandler::ourNoPathType);
	}
}

// ---------------------------------------------------------------------------
// Spreading

QC_Vector3f PLG_AttackSubGroup::PrivTargetPoint(const TVNG_Agent& aTarget, const PLG_Unit& aLastMember) const
{
	// For a building the places are searched around the access point found for the last member, if
	// one is passable. Otherwise its centre is used, put at height zero.
	const TVNG_Building* building = dynamic_cast<const TVNG_Building*>(&aTarget);
	if (!building)
		return *aTarget.GetPosition();
	const PLG_Mover* mover = PLG_Mover::Of(aLastMember);
	QC_Vector3f point = *aLastMember.GetPosition();
	if (mover && building->IsAnyAccessPointPassable(*mover) && building->GetAccessPoint(*aLastMember.GetPosition(), mover, point, nullptr))
		return point;
	// The navigation mesh has no nearest-polygon query: a centre inside a
	// blocked polygon stays where it is, and the line-up search moves the
	// places off the blocked ground.
	point = building->GetWorldCentre();
	point.y = 0.0f;
	return point;
}

bool PLG_AttackSubGroup::SpreadAround(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, u16 aTargetId)
{
	if (!mySpreadArmedFlag)
		return false;
	TVNG_Agent* target = PrivFindAgent(aTargetId);
	if (!target)
		return false;
	// Only the members that can move take places.
	QC_GrowingArray<PLG_Unit*> movers;
	QC_GrowingArray<s32> pathTypes;
	const s32 capacity = myMemberIds.Count() > 0 ? myMemberIds.Count() : 1;
	(void)movers.Init(capacity, 1);
	(void)pathTypes.Init(capacity, 1);
	for (const u16 id : myMemberIds)
	{
		// Members are skipped before either array grows, so movers and pathTypes stay in step and
		// one index serves both.
		PLG_Unit* member = myUnits.GetUnit(id);
		if (!member || !PLG_Mover::Of(*member))
			continue;
		(void)movers.Add(member);
		(void)pathTypes.Add(GetMemberPathType(*member));
	}
	const s32 count = movers.Count();
	if (count == 0)
		return false;
	// The last member that can move stands for the whole group: its path type sets the spacing and
	// its position picks a building's access point. If it is a helicopter, all places are 20
	// apart, even for infantry in the same group.
	const PLG_Unit& last = *movers[count - 1];
	const f32 spacing = GetSpacing(pathTypes[count - 1]);
	const QC_Vector3f targetPoint = PrivTargetPoint(*target, last);

	QC_GrowingArray<QC_Vector3f> places;
	(void)places.Init(count, 1);
	(void)places.SetSize(count);
	PL_AIPlayerContainer::GetApproachPositions(targetPoint, count, aPosition, places.GetData(), pathTypes.GetData(), spacing, aDirection.x,
		aDirection.z);

	// Nearest place to the target first, then the nearest member to it.
	const QC_Vector3f targetPosition = *target->GetPosition();
	QC_GrowingArray<bool> placeUsed;
	QC_GrowingArray<bool> memberUsed;
	(void)placeUsed.Init(count, 1);
	(void)memberUsed.Init(count, 1);
	for (s32 i = 0; i < count; ++i)
	{
		(void)placeUsed.Add(false);
		(void)memberUsed.Add(false);
	}
	// Each round uses up one place and one member. There are equally many of both, so neither
	// search can come back with -1. The comparisons are strict, so on equal distances the lower
	// index wins. With places 10 and 14 from the target, the one at 10 is filled first by the
	// member closest to it, and the other member takes the one at 14.
	for (s32 round = 0; round < count; ++round)
	{
		s32 place = -1;
		for (s32 i = 0; i < count; ++i)
		{
			// Measured to the target's own position, which for a building can differ from the
			// point the places were laid out around.
			if (!placeUsed[i] && (place < 0 || locDistanceSquared(places[i], targetPosition) < locDistanceSquared(places[place], targetPosition)))
				place = i;
		}
		s32 member = -1;
		for (s32 k = 0; k < count; ++k)
		{
			if (!memberUsed[k] &&
				(member < 0 || locDistanceSquared(*movers[k]->GetPosition(), places[place]) < locDistanceSquared(*movers[member]->GetPosition(), places[place])))
				member = k;
		}
		placeUsed[place] = true;
		memberUsed[member] = true;
		PrivSendToAttackPlace(*movers[member], *target, places[place], pathTypes[member]);
	}
	// Cleared only after all places are handed out. The early returns above leave the group armed,
	// so a later request can still spread it.
	mySpreadArmedFlag = false;
	return true;
}

// The move is ordered first and the attack queued behind it, so that the member reaches its place
// before it attacks. The path type is the one its place was searched with.
void PLG_AttackSubGroup::PrivSendToAttackPlace(PLG_Unit& aMember, TVNG_Agent& aTarget, const QC_Vector3f& aPlace, s32 aPathType)
{
	(void)aMember.MoveToPosition(aPlace, locNoHeading, 0.0f, false, aPathType, true, aPlace);
	(void)aMember.QueueAttackUnit(&aTarget);
}
