/*
 * Keeps a squad as a list of unit ids and looks the units up in the current unit table at each
 * use, so a member can be listed and yet have no unit. Most questions loop over the members, skip
 * those without a unit and combine the rest. Orders go out through the game interface, mostly one
 * per member, and several methods first check the owner against the local player. For a formation
 * move, AssignFormationSlots must run first: it fills mySlots in member order, which
 * MoveToPositions and GetRoute then read.
 */
#include "PLP_PredefinedSquad.h"

#include "PLCO_IGame.h"
#include "PLCO_UnitType.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitRelations.h"
#include "PLP_Formation.h"
#include "PL3D_Render.h"
#include "PLP_UnitParts.h"
#include "QS2_Engine.h"

#include <cfloat>
#include <cmath>

// The members to persist are registered by name and address before LoadMembers runs; a new one
// belongs above that call. The list of member ids is not registered.
PLP_PredefinedSquad::PLP_PredefinedSquad(s32 aSquadId, u32 anId)
	: PLCO_Persistent<PLP_PredefinedSquad>(anId)
	, mySquadId(aSquadId)
{
	myMembers.Init(6, 1);
	(void)AddMemoryMember("myInitialMemberCount", &myInitialMemberCount);
	(void)AddMemoryMember("mySquadName", &mySquadName);
	(void)AddMemoryMember("myIsResupplying", &myIsResupplying);
	(void)AddMemoryMember("myMaxHealth", &myMaxHealth);
	(void)LoadMembers();
}

PLP_PredefinedSquad::~PLP_PredefinedSquad()
{
	for (QS2_SoundInstance*& sound : myLeaderSounds)
	{
		// Once the sound engine is gone the instance is not touched, only the pointer is dropped.
		if (sound && QS2_Engine::ourEngine)
			sound->Destroy();
		sound = nullptr;
	}
}

void PLP_PredefinedSquad::SetLeaderSound(s32 aWhich, const Ice* aDescription)
{
	if (aWhich < 0 || aWhich >= NUM_LEADER_SOUNDS)
		return;
	PLCO_SoundDescription description;
	// A null description leaves the default one, which then goes through the same comparison and
	// replacement as any other.
	if (aDescription)
		(void)PLCO_SoundDescription::Read(aDescription, description);
	QS2_SoundInstance*& sound = myLeaderSounds[aWhich];
	// Every member's data names the squad's sounds again: the same sound
	// keeps its instance (and a line it is saying).
	const bool sameFlag = sound && description.mySound == myLeaderSoundDescriptions[aWhich].mySound;
	// Stored even when the instance is kept, so the stored description can be newer than the one
	// the instance was made from.
	myLeaderSoundDescriptions[aWhich] = description;
	if (sameFlag)
		return;
	if (sound && QS2_Engine::ourEngine)
		sound->Destroy();
	// Both results are required by the call and ignored here. A sound that could not be made stays
	// null, and PlayLeaderSound then returns false.
	u32 missing = 0;
	bool noInstanceFlag = false;
	sound = PLP_CreateSoundInstance(description, missing, noInstanceFlag);
}

bool PLP_PredefinedSquad::PlayLeaderSound(s32 aWhich, const QC_Vector3f& aPosition)
{
	QS2_SoundInstance* sound = aWhich >= 0 && aWhich < NUM_LEADER_SOUNDS ? myLeaderSounds[aWhich] : nullptr;
	if (!sound)
		return false;
	// The instance is shared by all calls for this sound, so the position has to be set before
	// each Play.
	sound->myX = aPosition.x;
	sound->myY = aPosition.y;
	sound->myZ = aPosition.z;
	return sound->Play(false, 0.3f, 1);
}

// ---------------------------------------------------------------------------
// Member access

void PLP_PredefinedSquad::AddMember(const PLP_Unit& aUnit)
{
	(void)myMembers.Add(u32(aUnit.myId));
	// Until a leader has joined, each new member overwrites the squad's type; the leader's type
	// then stays. A squad without a leader ends up with the type of the member added last.
	if (!myLeaderFlag)
	{
		myUnitType = aUnit.myUnitType;
		myLeaderFlag = aUnit.mySquadLeaderFlag;
	}
	// The initial count is a high-water mark, and maximum health grows only with it. Four members
	// of 100 health give 400; if one is removed and another added, the count is back at 4, which
	// is not above 4, and the sum stays 400.
	if (myMembers.Count() > myInitialMemberCount)
	{
		myMaxHealth += f32(aUnit.myUnitType->GetHealth());
		myInitialMemberCount = myMembers.Count();
	}
}

// Null means either an index past the end or an id the current table has no unit for, so callers
// must test the result even inside the member count.
PLP_Unit* PLP_PredefinedSquad::GetMemberUnit(u32 anIndex) const
{
	if (anIndex >= u32(myMembers.Count()))
		return nullptr;
	const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
	return table ? table->GetUnit(GetMemberId(anIndex)) : nullptr;
}

bool PLP_PredefinedSquad::HasMember(u16 aUnit) const
{
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (GetMemberId(i) == aUnit)
			return true;
	return false;
}

void PLP_PredefinedSquad::RemoveMember(u16 aUnit)
{
	// Walks backwards so that a removal doesn't shift entries still to be visited, and takes out
	// every copy of the id. The initial count, maximum health and formation slots stay as they
	// were.
	for (s32 i = myMembers.Count() - 1; i >= 0; --i)
		if (myMembers[i] == u32(aUnit))
			myMembers.RemoveAtIndex(i);
}

void PLP_PredefinedSquad::SetOwner(const PLCO_PlayerInfo* aRecord)
{
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (PLP_Unit* unit = GetMemberUnit(i))
			unit->myOwner = aRecord;
}

// ---------------------------------------------------------------------------
// Who and where

PLP_Unit* PLP_PredefinedSquad::GetLeader() const
{
	if (GetMemberCount() == 0)
		return nullptr;
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (PLP_Unit* unit = GetMemberUnit(i); unit && unit->mySquadLeaderFlag)
			return unit;
	// Without a flagged leader the first member stands in. This is null if that member has no
	// unit, even when later members do.
	return GetMemberUnit(0);
}

PLP_Unit* PLP_PredefinedSquad::GetFirstAliveUnit() const
{
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (PLP_Unit* unit = GetMemberUnit(i); unit && unit->myHealth > 0)
			return unit;
	// The fallback may be dead, so a result that isn't null does not prove that anyone is alive.
	return GetMemberCount() > 0 ? GetMemberUnit(0) : nullptr;
}

bool PLP_PredefinedSquad::HasLeader() const
{
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i); unit && unit->mySquadLeaderFlag)
			return true;
	return false;
}

QC_Vector3f PLP_PredefinedSquad::GetCenter() const
{
	QC_Vector3f sum(0.0f, 0.0f, 0.0f);
	u32 count = 0;
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i))
		{
			sum += unit->myPosition;
			++count;
		}
	// The mean covers only members with a unit. With none, the result is the world origin, which
	// can't be told from a real centre there.
	return count > 0 ? sum * (1.0f / f32(count)) : sum;
}

// The first member with a unit answers for the whole squad; GetPathTypeMask covers mixed squads.
s32 PLP_PredefinedSquad::GetPathType() const
{
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i))
			return unit->myPathType;
	return -1;
}

s32 PLP_PredefinedSquad::GetPathTypeMask() const
{
	s32 mask = 0;
	// One bit per path type: members of types 0 and 3 give 1 | 8 = 9. Masking with 31 keeps the
	// shift within the width of the integer.
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i))
			mask |= 1 << (unit->myPathType & 31);
	return mask;
}

// Compares squares to avoid a root, so for 10 units pass 100. Height is ignored, a distance
// exactly at the limit is not near, and one close pair is enough.
bool PLP_PredefinedSquad::IsNear(const PLP_PredefinedSquad& anOther, f32 aSquaredDistance) const
{
	for (u32 i = 0; i < GetMemberCount(); ++i)
	{
		const PLP_Unit* unit = GetMemberUnit(i);
		for (u32 j = 0; unit && j < anOther.GetMemberCount(); ++j)
		{
			const PLP_Unit* other = anOther.GetMemberUnit(j);
			if (!other)
				continue;
			const f32 dx = unit->myPosition.x - other->myPosition.x;
			const f32 dz = unit->myPosition.z - other->myPosition.z;
			if (dx * dx + dz * dz < aSquaredDistance)
				return true;
		}
	}
	return false;
}

bool PLP_PredefinedSquad::IsAllCarriedBy(const PLP_Unit& aCarrier, const PLP_UnitRelations& aRelations) const
{
	if (GetMemberCount() == 0)
		return false;
	// Works on ids alone, so a member without a unit still has to be carried for the answer to be
	// true.
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (aRelations.FindFirstOf(2, GetMemberId(i)) != aCarrier.myId)
			return false;
	return true;
}

bool PLP_PredefinedSquad::IsMostlyInForest() const
{
	s32 hits = 0;
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i); unit && unit->IsInForest())
			++hits;
	// Needs more than half of all listed members, including those without a unit. Of six, three
	// give 6 > 6, which is false, and four give 8 > 6.
	return GetMemberCount() > 0 && hits * 2 > s32(GetMemberCount());
}

// ---------------------------------------------------------------------------
// Sizes and sums

f32 PLP_PredefinedSquad::GetFormationWidth() const
{
	const PLP_Unit* leader = GetLeader();
	if (!leader)
		return 0.0f;
	const f32 r = leader->myUnitType->GetRadius();
	// The initial count keeps the width from shrinking as members are lost.
	const s32 n = myInitialMemberCount;
	// Infantry count half their number, rounded up: five men of radius 0.5 give 3 * 0.5 + 2 = 3.5.
	// Other kinds count in full: four of radius 3 give (3 + 1) * 4 = 16.
	if (leader->myUnitType->GetKind() == KIND_INFANTRY)
		return f32((n + 1) / 2) * r + 2.0f;
	return (r + 1.0f) * f32(n);
}

f32 PLP_PredefinedSquad::GetTotalHealth() const
{
	f32 total = 0.0f;
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i))
			total += f32(unit->myHealth);
	return total;
}

f32 PLP_PredefinedSquad::GetSlowestSpeed() const
{
	// The start value must lie above any speed, and the flag keeps it from leaking out as the
	// answer when no member has a unit.
	f32 slowest = FLT_MAX;
	bool anyFlag = false;
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i))
		{
			slowest = std::fmin(slowest, unit->GetSpeed());
			anyFlag = true;
		}
	return anyFlag ? slowest : 0.0f;
}

u32 PLP_PredefinedSquad::GetMaxQueuedOrderCount() const
{
	u32 most = 0;
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i); unit && unit->GetQueuedOrderCount() > most)
			most = unit->GetQueuedOrderCount();
	return most;
}

f32 PLP_PredefinedSquad::GetHitFlashValue() const
{
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (PLP_Unit* unit = GetMemberUnit(i))
		{
			const f32 value = unit->GetHitFlashValue();
			// -1 means that a unit has no flash value, so the first member with one speaks for the
			// squad and the exact comparison is intended.
			if (value != -1.0f)
				return value;
		}
	return -1.0f;
}

// ---------------------------------------------------------------------------
// Members with a part, tests over the members

PLP_Unit* PLP_PredefinedSquad::GetFreeContainableUnit() const
{
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (PLP_Unit* unit = GetMemberUnit(i); unit && unit->IsContainableAndFree())
			return unit;
	return nullptr;
}

PLP_Unit* PLP_PredefinedSquad::GetRepairerUnit() const
{
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (PLP_Unit* unit = GetMemberUnit(i); unit && unit->myIsRepairerFlag)
			return unit;
	return nullptr;
}

// One unit without a mover makes this false. Members without a unit are skipped, but at least one
// must be found, so an empty squad can't move.
bool PLP_PredefinedSquad::AllCanMove() const
{
	u32 count = 0;
	for (u32 i = 0; i < GetMemberCount(); ++i)
	{
		const PLP_Unit* unit = GetMemberUnit(i);
		if (!unit)
			continue;
		if (!unit->GetMover())
			return false;
		++count;
	}
	return count > 0;
}

bool PLP_PredefinedSquad::AnyCanMove() const
{
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i); unit && unit->GetMover())
			return true;
	return false;
}

bool PLP_PredefinedSquad::AllAreResidents() const
{
	u32 count = 0;
	for (u32 i = 0; i < GetMemberCount(); ++i)
	{
		const PLP_Unit* unit = GetMemberUnit(i);
		if (!unit)
			continue;
		if (!unit->myIsResidentFlag)
			return false;
		++count;
	}
	return count > 0;
}

bool PLP_PredefinedSquad::WasHit() const
{
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i); unit && unit->myWasHitFlag)
			return true;
	return false;
}

bool PLP_PredefinedSquad::HasForeignMember(const PLCO_PlayerInfo* aLocalPlayer) const
{
	// Owners are compared by address, so aLocalPlayer has to be the very record the units point
	// to, not a copy of it.
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i); unit && unit->myOwner != aLocalPlayer)
			return true;
	return false;
}

bool PLP_PredefinedSquad::CanAttackUnit(const PLP_Unit* aTarget) const
{
	// The answer comes from the members' client shooters, which are not
	// built yet: no member has one.
	(void)aTarget;
	return false;
}

// ---------------------------------------------------------------------------
// Squad-wide commands

void PLP_PredefinedSquad::Stop(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const PLCO_PlayerInfo* aLocalPlayer) const
{
	if (GetMemberCount() == 0)
		return;
	// A lone member is stopped by its unit id, a larger squad by one order for the squad.
	if (GetMemberCount() == 1)
	{
		if (const PLP_Unit* unit = GetMemberUnit(0); unit && unit->myOwner == aLocalPlayer)
			(void)aGame.Stop(aPlayer, unit->myId);
		return;
	}
	const PLP_Unit* first = nullptr;
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i))
		{
			// The squad order would reach every member, so a single one owned by another player
			// cancels it before anything is sent.
			if (unit->myOwner != aLocalPlayer)
				return;
			if (!first)
				first = unit;
		}
	if (first)
		(void)aGame.StopSquad(aPlayer, u16(first->mySquadId));
}

void PLP_PredefinedSquad::FollowUnit(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const PLP_Unit& aLeader) const
{
	// All followers get the same speed, that of the slowest member, so that faster ones don't pull
	// ahead. The minimum also covers members that get no order: those without a mover and aLeader
	// itself.
	const f32 speed = GetSlowestSpeed();
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i); unit && unit->GetMover() && unit != &aLeader)
			(void)aGame.MoverFollow(aPlayer, unit->myId, aLeader.myId, speed);
}

bool PLP_PredefinedSquad::SetFireBehaviour(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const PLCO_PlayerInfo* aLocalPlayer, u8 aBehaviour) const
{
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i); unit && unit->myOwner == aLocalPlayer)
			if (!aGame.SetUnitFireBehaviour(aPlayer, unit->myId, aBehaviour))
				return false;
	return true;
}

void PLP_PredefinedSquad::Disband(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const PLCO_PlayerInfo* aLocalPlayer) const
{
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i); unit && unit->myOwner == aLocalPlayer)
			(void)aGame.DisbandUnit(aPlayer, unit->myId);
}

bool PLP_PredefinedSquad::EnterBuilding(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, u32 aBuildingId, bool aFlag) const
{
	// All conditions are checked before the first order, so the squad never enters in part because
	// one member can't move or isn't a resident.
	if (GetMemberCount() == 0 || !AllCanMove() || !AllAreResidents())
		return false;
	for (u32 i = 0; i < GetMemberCount(); ++i)
		if (const PLP_Unit* unit = GetMemberUnit(i))
			(void)aGame.ResidentEnterBuilding(aPlayer, unit->myId, aBuildingId, aFlag, false);
	// Tells that the orders were sent, not that the game accepted them: its answers are dropped.
	return true;
}

void PLP_PredefinedSquad::SetPatrolRoutes(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, const std::vector<std::vector<f32>>& aRoutes,
	bool aFlag, u32 anInteger, f32 aFloat) const
{
	if (aRoutes.empty())
		return;
	// Routes are paired with members by index. Surplus routes or members are left out, and the
	// route of a member that can't move is not handed to the next one.
	for (u32 i = 0; i < GetMemberCount() && i < aRoutes.size(); ++i)
	{
		PLP_Unit* unit = GetMemberUnit(i);
		if (!unit || !unit->GetMover())
			continue;
		// A route that is not queued replaces the unit's earlier orders, so those listed on the
		// client are cleared first.
		if (!aFlag)
			unit->ClearQueuedOrders();
		// The numbers are x, y, z triples: twelve of them make four points.
		const std::vector<f32> points(aRoutes[i]);
		(void)aGame.SetPatrolRoute(aPlayer, unit->myId, u32(points.size() / 3), points.data(), -1.0f, aFloat, anInteger | (aFlag ? u32(PLCO_IGame::ORDER_QUEUED) : 0u));
	}
}

// ---------------------------------------------------------------------------
// Formation slots and routes

void PLP_PredefinedSquad::AssignFormationSlots(const QC_GrowingArray<PLP_FormationSlot>& someSlots, GroundHeight aGroundHeight)
{
	// Cleared before any check, so a refused call leaves no slots and MoveToPositions then sends
	// nothing, rather than using an older formation.
	mySlots.clear();
	myMarkedSlotFlag = false;
	const QC_Vector3f centre = GetCenter();
	const u32 count = GetMemberCount();
	if (someSlots.Count() == 0 || u32(someSlots.Count()) < count)
		return;
	// The centroid covers all offered slots, including those that stay unused when there are more
	// slots than members.
	f32 centroidX = 0.0f;
	f32 centroidZ = 0.0f;
	for (s32 i = 0; i < someSlots.Count(); ++i)
	{
		centroidX += someSlots[i].myPosition.x;
		centroidZ += someSlots[i].myPosition.z;
	}
	centroidX /= f32(someSlots.Count());
	centroidZ /= f32(someSlots.Count());
	std::vector<s32> remaining(size_t(someSlots.Count()));
	for (s32 i = 0; i < someSlots.Count(); ++i)
		remaining[size_t(i)] = i;
	// Members choose in list order, each taking the nearest slot still free. Early members get the
	// better choice, and the total distance is not always the smallest possible.
	for (u32 m = 0; m < count; ++m)
	{
		// A member that is no longer in the unit table stands at the centre.
		const PLP_Unit* unit = GetMemberUnit(m);
		const QC_Vector3f position = unit ? unit->myPosition : centre;
		const f32 offsetX = position.x - centre.x;
		const f32 offsetZ = position.z - centre.z;
		size_t best = 0;
		f32 bestDistance = FLT_MAX;
		for (size_t r = 0; r < remaining.size(); ++r)
		{
			const PLP_FormationSlot& slot = someSlots[remaining[r]];
			// Compares places within the group, not in the world. With the squad's centre at x
			// 100, a member at 104 has offset 4; with the slot centroid at 200, a slot at 203
			// gives 203 - 200 - 4 = -1. Members thus keep their relative places.
			const f32 dx = slot.myPosition.x - centroidX - offsetX;
			const f32 dz = slot.myPosition.z - centroidZ - offsetZ;
			const f32 distance = dx * dx + dz * dz;
			if (distance < bestDistance)
			{
				bestDistance = distance;
				best = r;
			}
		}
		const PLP_FormationSlot& picked = someSlots[remaining[best]];
		FormationSlot slot;
		slot.myPosition = picked.myPosition;
		slot.myPosition.y = aGroundHeight ? aGroundHeight(picked.myPosition.x, picked.myPosition.z) : picked.myPosition.y;
		// A member without a unit borrows the radius of the squad's type, or 0 when that isn't
		// known either.
		slot.myRadius = unit && unit->myUnitType ? unit->myUnitType->GetRadius() : (myUnitType ? myUnitType->GetRadius() : 0.0f);
		slot.myHeading = picked.myHeading;
		slot.myOnCoverFlag = picked.myOnCover;
		if (picked.myOnCover)
			myMarkedSlotFlag = true;
		// Pushed once per member, so slot i belongs to member i; MoveToPositions depends on this
		// pairing.
		mySlots.push_back(slot);
		// Fills the hole with the last entry, so removal takes no shifting. There are at least as
		// many slots as members, so one is left for every pass.
		remaining[best] = remaining.back();
		remaining.pop_back();
	}
}

void PLP_PredefinedSquad::MoveToPositions(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer, bool aQueuedFlag, u32 someFlags, f32 aSpeed) const
{
	const u32 count = GetMemberCount();
	if (count == 0 || mySlots.empty())
		return;
	const u32 flags = someFlags;
	// A lone member takes the first slot, even if more are stored, and gets the long move whatever
	// its kind.
	if (count == 1)
	{
		const FormationSlot& slot = mySlots[0];
		const u16 unit = GetMemberId(0);
		(void)aGame.MoveToPosition(aPlayer, unit, slot.myPosition.x, slot.myPosition.y, slot.myPosition.z, slot.myHeading, aSpeed,
			aQueuedFlag, flags);
		(void)aGame.DivizizarLongMove(aPlayer, unit, slot.myPosition.x, slot.myPosition.z);
		return;
	}
	// After a member has joined or left, the slots no longer pair up with the list, so no one is
	// ordered until AssignFormationSlots has run again.
	if (mySlots.size() != count)
		return;
	for (u32 i = 0; i < count; ++i)
	{
		const FormationSlot& slot = mySlots[i];
		(void)aGame.MoveToPosition(aPlayer, GetMemberId(i), slot.myPosition.x, slot.myPosition.y, slot.myPosition.z, slot.myHeading,
			aSpeed, aQueuedFlag, flags);
	}
	// In a larger squad only infantry adds a long move, and just one: for the leader, towards the
	// first slot, which need not be the leader's own. The first member decides the kind, and
	// without its unit nothing is added.
	const PLP_Unit* first = GetMemberUnit(0);
	if (first && first->myUnitType && first->myUnitType->GetKind() == KIND_INFANTRY)
		if (const PLP_Unit* leader = GetLeader())
			(void)aGame.DivizizarLongMove(aPlayer, leader->myId, mySlots[0].myPosition.x, mySlots[0].myPosition.z);
}

std::vector<QC_Vector3f> PLP_PredefinedSquad::GetRoute(GroundHeight aGroundHeight) const
{
	std::vector<QC_Vector3f> route;
	const PLP_Unit* leader = GetLeader();
	if (!leader)
		return route;
	// Sets a point on the ground when a height function is given, otherwise at its own height, and
	// lifts it by the route height.
	auto onGround = [&](const QC_Vector3f& aPoint) {
		return QC_Vector3f(aPoint.x, (aGroundHeight ? aGroundHeight(aPoint.x, aPoint.z) : aPoint.y) + myRouteHeight, aPoint.z);
	};
	// The start uses the leader's actual height, not the ground's. The leader's queued orders
	// follow in sequence.
	route.push_back(leader->myPosition + QC_Vector3f(0.0f, myRouteHeight, 0.0f));
	for (u32 i = 0; i < leader->GetQueuedOrderCount(); ++i)
		route.push_back(onGround(leader->GetQueuedOrder(i).myPosition));
	// The route ends at the last member's slot. Without enough slots that point is left out, and
	// the result may be the start alone.
	if (GetMemberCount() > 0 && mySlots.size() >= GetMemberCount())
		route.push_back(onGround(mySlots[GetMemberCount() - 1].myPosition));
	return route;
}

u32 PLP_PredefinedSquad::DrawRoute(u32 aColor, GroundHeight aGroundHeight) const
{
	const std::vector<QC_Vector3f> route = GetRoute(aGroundHeight);
	PL3D_Render* render = PL3D_Render::GetInstance();
	// A line needs two points. The return value counts lines: four points give three.
	if (!render || route.size() < 2)
		return 0;
	for (size_t i = 1; i < route.size(); ++i)
		render->DrawGroundLine(route[i - 1], route[i], 1.0f, aColor, nullptr, false);
	return u32(route.size() - 1);
}
