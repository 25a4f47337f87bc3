// The metered queue of the computer players' move orders. The platoons do
// not send their moves to the game at once: they log them here (through the
// bot container's LogGroupMove), and once per frame Update issues the due
// ones through the command interface, no more than six a frame, all queued
// orders of one squad together as one formation move, each batch followed
// by a long-move notice for its first unit.
//
// - One order per unit id: a newer order for a unit replaces its queued one.
// - An order may carry an earliest time (game seconds; negative: at once).
//   An order of a squad that is not due yet goes along with a due order of
//   the same squad.
// - The quota of a frame: c queued orders, c when c <= 6, else min(6,
//   trunc(c * min(now - last bot creation, 5) * 0.2)): none in the frame a
//   bot is made, six five seconds later.
// - The owner is kept as its player slot, never as a pointer: the player is
//   looked up when the order is issued, so an order whose bot left is
//   dropped (logged) instead of reaching the game with a deleted owner.
// - Orders of unit ids at or above 512 are refused (logged); so the queue
//   never holds more than 512 orders, and an order that would pass that is
//   dropped with a log line.
//
// Saved by the bot container, one record per order (see
// PL_CAI_BotContainer.h); restored orders keep their earliest time and
// never count as overdue. Game time is the caller's (game seconds). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

class PLCO_IGame;
class PLCO_IPlayer;

struct PL_CAI_MoveOrder
{
	// Game unit id (16-bit value).
	s32 myUnitId = 0;
	// Orders of one squad id are issued together.
	s32 mySquadId = 0;
	// When the order was logged (game seconds); restored orders carry
	// ourRestoredLoggedTime.
	f32 myLoggedTime = 0.0f;
	QC_Vector3f myTarget;
	// Facing at the destination (radians).
	f32 myHeading = 0.0f;
	bool myQueueFlag = false;
	bool myMoveBackwardsFlag = false;
	// The giving bot's player slot (0 to 15).
	s8 myOwnerSlot = 0;
	// Not issued before this game time; negative: at once.
	f32 myEarliestMoveTime = -1.0f;
	// Handed to the game unchanged.
	f32 myMoveSpeed = 0.0f;
};

// A unit as a logged order needs it.
struct PL_CAI_MoveOrderUnit
{
	u16 myId = 0;
	s32 mySquadId = 0;
	QC_Vector3f myPosition;
	// The mySpeed of the unit's AI type.
	f32 mySpeed = 0.0f;
};

class PL_CAI_MoveOrderQueue
{
public:
	static constexpr s32 ourMaxMoveOrdersPerFrame = 6;
	static constexpr u32 ourMaxUnitIds = 512;
	static constexpr f32 ourOverdueAge = 5.0f;
	static constexpr f32 ourRestoredLoggedTime = 1000000000.0f;
	static constexpr s32 ourGrowStep = 100;

	// Who issues the orders: the command interface and the player of a
	// slot (null when the slot holds none or its player is leaving).
	class Issuer
	{
	public:
		virtual ~Issuer() = default;
		virtual PLCO_IGame& GetCommands() = 0;
		virtual PLCO_IPlayer* GetOwner(s32 aSlot) = 0;
	};

	PL_CAI_MoveOrderQueue();

	// Logs one order for each unit (targets in the same order): one speed
	// for all (the unit's own for one unit, else the slowest), one heading
	// and earliest time. Nothing for an empty list.
	void LogGroupMove(const PL_CAI_MoveOrderUnit* someUnits, const QC_Vector3f* someTargets, s32 aCount, bool aQueueFlag, bool aMoveBackwardsFlag,
		s32 anOwnerSlot, f32 anEarliestMoveTime, f32 aHeading, f32 aNow);
	// Replaces the unit's queued order, if any, by this one. A negative
	// heading faces from the unit's position to the target.
	void LogMoveOrder(const PL_CAI_MoveOrderUnit& aUnit, const QC_Vector3f& aTarget, bool aQueueFlag, bool aMoveBackwardsFlag, s32 anOwnerSlot,
		f32 aMoveSpeed, f32 aHeading, f32 anEarliestMoveTime, f32 aNow);
	// The smallest speed of the units, 999999 for none.
	static f32 GetSlowestSpeed(const PL_CAI_MoveOrderUnit* someUnits, s32 aCount);
	// Removes the unit's queued order (compared as 16-bit ids); the orders
	// behind it keep their order.
	void RemoveUnitMoveOrders(u16 aUnitId);
	// One frame: issues due orders within the frame's quota.
	void UpdateAIMoveOrders(Issuer& anIssuer, f32 aNow, f32 aLastBotCreationTime);
	// An order read from a save: due at once, never overdue; false (logged)
	// for a unit id at or above 512, an owner slot outside 0 to 15, a unit
	// already queued or a value that is not finite.
	[[nodiscard]] bool Restore(const PL_CAI_MoveOrder& anOrder);

	const std::vector<PL_CAI_MoveOrder>& GetOrders() const { return myOrders; }
	void Clear() { myOrders.clear(); }

	// The frame's quota for aCount queued orders.
	static s32 GetQuota(s32 aCount, f32 aNow, f32 aLastBotCreationTime);

private:
	s32 PrivFind(s32 aUnitId) const;
	void PrivRemoveAt(s32 anIndex);
	void PrivLogOverload(s32 anOverdueCount, f32 aNow) const;
	// Moves every order of aSquadId into someBatch (last to first); their
	// count.
	s32 PrivTakeBatch(s32 aSquadId, std::vector<PL_CAI_MoveOrder>& someBatch);
	void PrivIssue(Issuer& anIssuer, const std::vector<PL_CAI_MoveOrder>& someBatch) const;

	std::vector<PL_CAI_MoveOrder> myOrders;
};
