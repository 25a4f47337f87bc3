/*
 * Holds back the bots' move orders and hands them to the game in portions. Logging checks an
 * order, drops the unit's older one and appends the new one; the per-frame update works out a
 * quota, then takes due orders and issues each one's whole squad as a batch. A unit id appears at
 * most once in the shared list, and both logging and restoring keep it so.
 */
#include "PL_CAI_MoveOrderQueue.h"

#include "PLCO_IGame.h"
#include "QC_Debug.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
	constexpr const char* locUpdateName = "PL_AIPlayerContainer::UpdateAIMoveOrders";
	constexpr f32 locNoSpeed = 999999.0f;
	constexpr s32 locNumSlots = 16;
	// The path type argument of the moves: the unit's own.
	constexpr u32 locOwnPathType = 0;

	bool locIsDue(const PL_CAI_MoveOrder& anOrder, f32 aNow)
	{
		// The comparison is strict: an order for time 10 still waits at exactly 10 and is due in
		// the first frame after it.
		return anOrder.myEarliestMoveTime < 0.0f || anOrder.myEarliestMoveTime < aNow;
	}

	u32 locFlags(bool aMoveBackwardsFlag)
	{
		return (aMoveBackwardsFlag ? u32(PLCO_IGame::ORDER_BACKWARDS) : 0u) | (locOwnPathType << PLCO_IGame::ORDER_PATH_TYPE_SHIFT);
	}
}

PL_CAI_MoveOrderQueue::PL_CAI_MoveOrderQueue()
{
	myOrders.reserve(ourGrowStep);
}

f32 PL_CAI_MoveOrderQueue::GetSlowestSpeed(const PL_CAI_MoveOrderUnit* someUnits, s32 aCount)
{
	f32 slowest = locNoSpeed;
	for (s32 i = 0; i < aCount; ++i)
		slowest = std::min(slowest, someUnits[i].mySpeed);
	return slowest;
}

void PL_CAI_MoveOrderQueue::LogGroupMove(const PL_CAI_MoveOrderUnit* someUnits, const QC_Vector3f* someTargets, s32 aCount, bool aQueueFlag,
	bool aMoveBackwardsFlag, s32 anOwnerSlot, f32 anEarliestMoveTime, f32 aHeading, f32 aNow)
{
	if (aCount <= 0 || !someUnits || !someTargets)
		return;
	// Units of speed 12, 8 and 10 all get 8.
	const f32 speed = aCount == 1 ? someUnits[0].mySpeed : GetSlowestSpeed(someUnits, aCount);
	for (s32 i = 0; i < aCount; ++i)
		LogMoveOrder(someUnits[i], someTargets[i], aQueueFlag, aMoveBackwardsFlag, anOwnerSlot, speed, aHeading, anEarliestMoveTime, aNow);
}

// A negative heading is resolved here, once: atan2 of the x and z differences gives 0 towards +z
// and about 1.57 towards +x. The result can itself be negative, so a negative heading in a stored
// order is a real direction.
void PL_CAI_MoveOrderQueue::LogMoveOrder(const PL_CAI_MoveOrderUnit& aUnit, const QC_Vector3f& aTarget, bool aQueueFlag, bool aMoveBackwardsFlag,
	s32 anOwnerSlot, f32 aMoveSpeed, f32 aHeading, f32 anEarliestMoveTime, f32 aNow)
{
	if (aUnit.myId >= ourMaxUnitIds || anOwnerSlot < 0 || anOwnerSlot >= locNumSlots)
	{
		QC_ERROR("PL_AIPlayerContainer::LogMoveOrder(): the order of unit %u by slot %d is refused", u32(aUnit.myId), anOwnerSlot);
		return;
	}
	// The old order goes before the limit is tested, so replacing one cannot fail on a full queue.
	// The new order joins at the end and does not inherit the old place.
	const s32 queued = PrivFind(aUnit.myId);
	if (queued >= 0)
		PrivRemoveAt(queued);
	if (myOrders.size() >= ourMaxUnitIds)
	{
		QC_ERROR("PL_AIPlayerContainer::LogMoveOrder(): the queue is full, the order of unit %u is dropped", u32(aUnit.myId));
		return;
	}
	PL_CAI_MoveOrder order;
	order.myUnitId = aUnit.myId;
	order.mySquadId = aUnit.mySquadId;
	order.myLoggedTime = aNow;
	order.myTarget = aTarget;
	// A negative heading: the unit faces its direction of travel.
	order.myHeading = aHeading < 0.0f ? std::atan2(aTarget.x - aUnit.myPosition.x, aTarget.z - aUnit.myPosition.z) : aHeading;
	order.myQueueFlag = aQueueFlag;
	order.myMoveBackwardsFlag = aMoveBackwardsFlag;
	order.myOwnerSlot = s8(anOwnerSlot);
	order.myEarliestMoveTime = anEarliestMoveTime;
	order.myMoveSpeed = aMoveSpeed;
	if (myOrders.size() == myOrders.capacity())
		myOrders.reserve(myOrders.size() + ourGrowStep);
	myOrders.push_back(order);
}

void PL_CAI_MoveOrderQueue::RemoveUnitMoveOrders(u16 aUnitId)
{
	const auto found = std::find_if(myOrders.begin(), myOrders.end(), [aUnitId](const PL_CAI_MoveOrder& anOrder) { return u16(anOrder.myUnitId) == aUnitId; });
	if (found != myOrders.end())
		myOrders.erase(found);
}

bool PL_CAI_MoveOrderQueue::Restore(const PL_CAI_MoveOrder& anOrder)
{
	const bool finiteFlag = std::isfinite(anOrder.myTarget.x) && std::isfinite(anOrder.myTarget.y) && std::isfinite(anOrder.myTarget.z) &&
		std::isfinite(anOrder.myHeading) && std::isfinite(anOrder.myMoveSpeed);
	if (anOrder.myUnitId < 0 || u32(anOrder.myUnitId) >= ourMaxUnitIds || anOrder.myOwnerSlot < 0 || anOrder.myOwnerSlot >= locNumSlots ||
		PrivFind(anOrder.myUnitId) >= 0 || !finiteFlag)
	{
		QC_ERROR("PL_AIPlayerContainer::CreateDynamicMember(): a saved move order of unit %d by slot %d is refused", anOrder.myUnitId,
			s32(anOrder.myOwnerSlot));
		return false;
	}
	PL_CAI_MoveOrder order = anOrder;
	order.myLoggedTime = ourRestoredLoggedTime;
	// A time that is not a number or is positive infinity fails both tests of locIsDue, so the
	// order would not become due by itself; -1 makes it due at once. A finite time is kept.
	if (!std::isfinite(order.myEarliestMoveTime))
		order.myEarliestMoveTime = -1.0f;
	myOrders.push_back(order);
	return true;
}

s32 PL_CAI_MoveOrderQueue::GetQuota(s32 aCount, f32 aNow, f32 aLastBotCreationTime)
{
	if (aCount <= ourMaxMoveOrdersPerFrame)
		return aCount;
	// A clock behind the last creation (a load) counts as the creation's
	// frame.
	const f32 since = std::clamp(aNow - aLastBotCreationTime, 0.0f, ourOverdueAge);
	// The product is truncated: 20 orders 0.2 seconds after a bot's creation give 0.8, so none go
	// out; after 1 second it is 4, after 2 seconds 8, cut to 6.
	return std::min(ourMaxMoveOrdersPerFrame, s32(f32(aCount) * since * 0.2f));
}

void PL_CAI_MoveOrderQueue::UpdateAIMoveOrders(Issuer& anIssuer, f32 aNow, f32 aLastBotCreationTime)
{
	if (myOrders.empty())
		return;
	s32 overdue = 0;
	for (const PL_CAI_MoveOrder& order : myOrders)
	{
		if (locIsDue(order, aNow) && order.myLoggedTime < aNow - ourOverdueAge)
			++overdue;
	}
	if (overdue > 0)
		PrivLogOverload(overdue, aNow);

	const s32 quota = GetQuota(s32(myOrders.size()), aNow, aLastBotCreationTime);
	s32 issued = 0;
	std::vector<PL_CAI_MoveOrder> batch;
	size_t place = 0;
	// The quota is checked between batches, not within one: with 6 allowed, a squad of 9 goes out
	// whole. Each pass either skips an order or removes at least one, so the loop ends.
	while (place < myOrders.size() && issued < quota)
	{
		if (!locIsDue(myOrders[place], aNow))
		{
			++place;
			continue;
		}
		batch.clear();
		issued += PrivTakeBatch(myOrders[place].mySquadId, batch);
		PrivIssue(anIssuer, batch);
		// Taking the batch moved orders from the end into gaps, possibly before place, so the scan
		// starts over.
		place = 0;
	}
}

s32 PL_CAI_MoveOrderQueue::PrivTakeBatch(s32 aSquadId, std::vector<PL_CAI_MoveOrder>& someBatch)
{
	s32 taken = 0;
	// Walking backwards lets the removal swap in the last order without skipping one, as the
	// orders behind i have been looked at already. Squads 9, 7, 9, 5 lose index 2, then index 0,
	// and leave 5, 7. Due times are not tested here.
	for (size_t i = myOrders.size(); i-- > 0;)
	{
		if (myOrders[i].mySquadId != aSquadId)
			continue;
		someBatch.push_back(myOrders[i]);
		PrivRemoveAt(s32(i));
		++taken;
	}
	return taken;
}

void PL_CAI_MoveOrderQueue::PrivIssue(Issuer& anIssuer, const std::vector<PL_CAI_MoveOrder>& someBatch) const
{
	// The batch must not be empty. Its first entry is the squad's rearmost queued order, and the
	// owner, speed and backwards flag for the whole batch come from it.
	const PL_CAI_MoveOrder& first = someBatch.front();
	// The owner is looked up now: the bot that logged the order may have
	// left since, and a command never goes out in a missing player's name.
	PLCO_IPlayer* owner = anIssuer.GetOwner(first.myOwnerSlot);
	if (!owner)
	{
		QC_LOG("%s: the %u move orders of squad %d are dropped: slot %d has no player", locUpdateName, u32(someBatch.size()), first.mySquadId,
			s32(first.myOwnerSlot));
		return;
	}
	PLCO_IGame& commands = anIssuer.GetCommands();
	// The game's answers are not waited on: a refused move is not queued
	// again.
	if (someBatch.size() == 1)
	{
		(void)commands.MoveToPosition(owner, u16(first.myUnitId), first.myTarget.x, first.myTarget.y, first.myTarget.z, first.myHeading,
			first.myMoveSpeed, first.myQueueFlag, locFlags(first.myMoveBackwardsFlag));
	}
	else
	{
		std::vector<u16> ids;
		std::vector<f32> targets;
		std::vector<f32> headings;
		ids.reserve(someBatch.size());
		targets.reserve(someBatch.size() * 2);
		headings.reserve(someBatch.size());
		// The arrays run in parallel, with two floats per unit in targets: units bound for (10,
		// 30) and (20, 40) give 10, 30, 20, 40. Heights are not passed on.
		for (const PL_CAI_MoveOrder& order : someBatch)
		{
			ids.push_back(u16(order.myUnitId));
			targets.push_back(order.myTarget.x);
			targets.push_back(order.myTarget.z);
			headings.push_back(order.myHeading);
		}
		// The formation move has no queued form in the command interface.
		(void)commands.MoveFormationToPosition(owner, u32(ids.size()), ids.data(), headings.data(), targets.data(), first.myMoveSpeed,
			locFlags(first.myMoveBackwardsFlag));
	}
	(void)commands.DivizizarLongMove(owner, u16(first.myUnitId), first.myTarget.x, first.myTarget.z);
}

void PL_CAI_MoveOrderQueue::PrivLogOverload(s32 anOverdueCount, f32 aNow) const
{
	QC_LOG("%s: ", locUpdateName);
	QC_LOG("%s: ", locUpdateName);
	QC_LOG("%s: **** Overload Timestamp: %f", locUpdateName, aNow);
	QC_LOG("%s: %s", locUpdateName, std::string(size_t(anOverdueCount), '#').c_str());
	QC_LOG("%s: ", locUpdateName);
	QC_LOG("%s: ", locUpdateName);
}

s32 PL_CAI_MoveOrderQueue::PrivFind(s32 aUnitId) const
{
	for (size_t i = 0; i < myOrders.size(); ++i)
	{
		if (myOrders[i].myUnitId == aUnitId)
			return s32(i);
	}
	return -1;
}

void PL_CAI_MoveOrderQueue::PrivRemoveAt(s32 anIndex)
{
	// The order of the queue is not kept, and anIndex must be valid.
	myOrders[size_t(anIndex)] = myOrders.back();
	myOrders.pop_back();
}
