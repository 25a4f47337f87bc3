// The metered move-order queue: which commands a frame gives, in what form,
// and when; the command receiver records each command with its arguments.
#include "PL_CAI_MoveOrderQueue.h"

#include "LogCapture.h"
#include "PLCO_RecordingGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// The move commands with their arguments, one line each.
	class locQueueCommands final : public PLCO_RecordingGame
	{
	public:
		locQueueCommands() : PLCO_RecordingGame(true) {}

		// Targets come as x, z pairs, two floats for each unit, while ids and headings have one.
		// Each unit is written as id@x:z followed by h and its heading.
		bool MoveFormationToPosition(PLCO_IPlayer* aPlayer, u32 aCount, const u16* someUnitIds, const f32* someHeadings, const f32* someTargets, f32 aSpeed,
			u32 someFlags) override
		{
			std::ostringstream line;
			line << "formation owner=" << Owner(aPlayer) << " speed=" << aSpeed << " flags=" << someFlags << " units=";
			for (u32 i = 0; i < aCount; ++i)
				line << (i ? "," : "") << someUnitIds[i] << "@" << someTargets[2 * i] << ":" << someTargets[2 * i + 1] << "h" << someHeadings[i];
			myLines.push_back(line.str());
			return true;
		}
		bool MoveToPosition(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed, bool aQueuedFlag, u32 someFlags) override
		{
			std::ostringstream line;
			// The stream prints whole floats without decimals and bools as 0 or 1, so the expected
			// lines read "speed=10" and "queued=0".
			line << "move owner=" << Owner(aPlayer) << " unit=" << aUnitId << " to=" << aX << ":" << aY << ":" << aZ << " h" << aHeading << " speed=" << aSpeed
				 << " queued=" << aQueuedFlag << " flags=" << someFlags;
			myLines.push_back(line.str());
			return true;
		}
		bool DivizizarLongMove(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aTargetX, f32 aTargetZ) override
		{
			std::ostringstream line;
			line << "long owner=" << Owner(aPlayer) << " unit=" << aUnitId << " to=" << aTargetX << ":" << aTargetZ;
			myLines.push_back(line.str());
			return true;
		}

		// The owners stand for players by their slot's address below.
		PLCO_IPlayer* myPlayers[16] = {};
		std::vector<std::string> myLines;

	private:
		// Turns the player pointer back into its slot, so that expected lines can name slots; -1
		// stands for null or an unknown pointer. The null check matters because an emptied slot
		// holds null too: without it a command sent with no owner would pass as one of that slot.
		s32 Owner(const PLCO_IPlayer* aPlayer) const
		{
			for (s32 slot = 0; slot < 16; ++slot)
				if (aPlayer && myPlayers[slot] == aPlayer)
					return slot;
			return -1;
		}
	};

	// Slots 0 to 15 hold players unless a test empties one.
	class locQueueIssuer final : public PL_CAI_MoveOrderQueue::Issuer
	{
	public:
		locQueueIssuer()
		{
			for (s32 slot = 0; slot < 16; ++slot)
				myCommands.myPlayers[slot] = reinterpret_cast<PLCO_IPlayer*>(&myStandIns[slot]);
		}
		PLCO_IGame& GetCommands() override { return myCommands; }
		// Null for a slot outside 0 to 15 or one that a test emptied. The pointers come from the
		// table that the recorder searches, so emptying an entry there changes both sides
		// together.
		PLCO_IPlayer* GetOwner(s32 aSlot) override { return aSlot >= 0 && aSlot < 16 ? myCommands.myPlayers[aSlot] : nullptr; }

		locQueueCommands myCommands;

	private:
		// Distinct addresses, never dereferenced.
		char myStandIns[16] = {};
	};

	// The unit stands at the origin, so its direction of travel is simply the target's x and z.
	PL_CAI_MoveOrderUnit locQueueUnit(u16 anId, s32 aSquad, f32 aSpeed = 10.0f)
	{
		PL_CAI_MoveOrderUnit unit;
		unit.myId = anId;
		unit.mySquadId = aSquad;
		unit.myPosition = QC_Vector3f(0.0f, 0.0f, 0.0f);
		unit.mySpeed = aSpeed;
		return unit;
	}

	// The target's x is the unit id, so a recorded position shows whose order it was. The heading
	// is given as 0 and is therefore kept, not worked out from the travel; an earliest time of -1
	// makes the order due at once.
	void locQueueLog(PL_CAI_MoveOrderQueue& aQueue, u16 anId, s32 aSquad, f32 anEarliest, f32 aNow, s32 anOwner = 3)
	{
		aQueue.LogMoveOrder(locQueueUnit(anId, aSquad), QC_Vector3f(f32(anId), 0.0f, 100.0f), false, false, anOwner, 10.0f, 0.0f, anEarliest, aNow);
	}

	// Runs one frame with a new issuer, so the lines returned are those of this frame alone, while
	// the queue carries its remaining orders on to the next call.
	std::vector<std::string> locQueueFrame(PL_CAI_MoveOrderQueue& aQueue, f32 aNow, f32 aLastCreation)
	{
		locQueueIssuer issuer;
		aQueue.UpdateAIMoveOrders(issuer, aNow, aLastCreation);
		return issuer.myCommands.myLines;
	}
}

TEST(PL_CAI_MoveOrderQueueTest, TheQuotaIsEveryOrderUpToSixAndGrowsOverFiveSecondsAfterABotIsMade)
{
	struct Case
	{
		s32 myCount;
		f32 mySinceCreation;
		s32 myQuota;
	};
	// Above six orders the rows fit count x seconds since creation / 5, cut to a whole number and
	// capped at 6: 7 orders after 2 seconds give 2.8, so 2; 20 orders after 2 seconds give 8, so
	// 6.
	const Case cases[] = {
		{0, 0.0f, 0}, {6, 0.0f, 6}, {7, 0.0f, 0}, {7, 1.0f, 1}, {7, 2.0f, 2}, {20, 1.0f, 4}, {20, 2.0f, 6}, {7, 5.0f, 6}, {7, 100.0f, 6},
		// A clock behind the last creation counts as its frame.
		{7, -3.0f, 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(PL_CAI_MoveOrderQueue::GetQuota(c.myCount, 50.0f + c.mySinceCreation, 50.0f), c.myQuota) << c.myCount << " " << c.mySinceCreation;
}

TEST(PL_CAI_MoveOrderQueueTest, TenOrdersOfOneSquadLeaveAsOneFormationMoveAndOneLongMove)
{
	LogCapture log;
	PL_CAI_MoveOrderQueue queue;
	// Ten orders are more than the quota of 6 that applies long after a creation, yet they leave
	// in one frame: a squad's batch is not split by the quota.
	for (u16 id = 1; id <= 10; ++id)
		locQueueLog(queue, id, 7, -1.0f, 100.0f);
	const std::vector<std::string> lines = locQueueFrame(queue, 100.0f, 0.0f);
	ASSERT_EQ(lines.size(), 2u);
	// The batch is taken from the queue's end: the last logged first.
	EXPECT_EQ(lines[0], "formation owner=3 speed=10 flags=0 units=10@10:100h0,9@9:100h0,8@8:100h0,7@7:100h0,6@6:100h0,5@5:100h0,4@4:100h0,"
						"3@3:100h0,2@2:100h0,1@1:100h0");
	// One long move follows for the whole batch. It names the batch's first unit, 10, with that
	// unit's own target.
	EXPECT_EQ(lines[1], "long owner=3 unit=10 to=10:100");
	EXPECT_TRUE(queue.GetOrders().empty());
	EXPECT_EQ(log.CountContaining("Overload"), 0);
}

TEST(PL_CAI_MoveOrderQueueTest, SevenSquadsOneSecondAfterABotWasMadeGiveOneOrderAFrame)
{
	PL_CAI_MoveOrderQueue queue;
	for (u16 id = 1; id <= 7; ++id)
		locQueueLog(queue, id, id, -1.0f, 10.0f);
	// One second after the creation 7 orders give 7 x 1 / 5 = 1.4, so a quota of 1, and the order
	// logged first goes. A lone order makes two lines, a move and a long move, which is why six
	// orders make 12 further down.
	std::vector<std::string> lines = locQueueFrame(queue, 10.0f, 9.0f);
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0], "move owner=3 unit=1 to=1:0:100 h0 speed=10 queued=0 flags=0");
	EXPECT_EQ(lines[1], "long owner=3 unit=1 to=1:100");
	EXPECT_EQ(queue.GetOrders().size(), 6u);
	// Six left: all of them, even in the frame a bot is made.
	EXPECT_EQ(locQueueFrame(queue, 10.0f, 10.0f).size(), 12u);
	EXPECT_TRUE(queue.GetOrders().empty());
	// Seven in that frame: none.
	for (u16 id = 1; id <= 7; ++id)
		locQueueLog(queue, id, id, -1.0f, 10.0f);
	// A quota of 0 only delays: the seven orders stay queued for a later frame.
	EXPECT_TRUE(locQueueFrame(queue, 10.0f, 10.0f).empty());
	EXPECT_EQ(queue.GetOrders().size(), 7u);
}

TEST(PL_CAI_MoveOrderQueueTest, LoggingKeepsOneOrderPerUnitAndFacesTheWayOfTravel)
{
	struct Case
	{
		const char* myName;
		QC_Vector3f myTarget;
		f32 myHeading;
		f32 myExpected;
	};
	const f32 pi = 3.1415927f;
	// A negative heading asks for the direction of travel, measured from +z towards +x: north is
	// 0, east pi / 2, west -pi / 2. Both -1 and -0.5 count as negative; 1.25 is taken as given.
	const Case cases[] = {
		{"east", QC_Vector3f(10, 0, 0), -1.0f, pi / 2.0f},
		{"north", QC_Vector3f(0, 0, 10), -1.0f, 0.0f},
		{"west", QC_Vector3f(-10, 0, 0), -0.5f, -pi / 2.0f},
		{"given", QC_Vector3f(10, 0, 0), 1.25f, 1.25f},
	};
	for (const Case& c : cases)
	{
		PL_CAI_MoveOrderQueue queue;
		queue.LogMoveOrder(locQueueUnit(4, 1), QC_Vector3f(50, 0, 50), false, false, 2, 5.0f, 0.0f, -1.0f, 0.0f);
		queue.LogMoveOrder(locQueueUnit(5, 1), QC_Vector3f(60, 0, 60), false, false, 2, 5.0f, 0.0f, -1.0f, 0.0f);
		// The second order for unit 4 replaces its first one, flags, target and heading included,
		// so two orders remain and not three.
		queue.LogMoveOrder(locQueueUnit(4, 1), c.myTarget, true, true, 2, 5.0f, c.myHeading, -1.0f, 0.0f);
		ASSERT_EQ(queue.GetOrders().size(), 2u) << c.myName;
		// The replaced order's place went to the last one.
		EXPECT_EQ(queue.GetOrders()[0].myUnitId, 5) << c.myName;
		const PL_CAI_MoveOrder& order = queue.GetOrders()[1];
		EXPECT_EQ(order.myUnitId, 4) << c.myName;
		EXPECT_NEAR(order.myHeading, c.myExpected, 1e-6f) << c.myName;
		EXPECT_TRUE(order.myQueueFlag && order.myMoveBackwardsFlag) << c.myName;
	}
}

TEST(PL_CAI_MoveOrderQueueTest, AGroupMoveSharesTheSlowestSpeedAndOneUnitKeepsItsOwn)
{
	PL_CAI_MoveOrderQueue queue;
	const PL_CAI_MoveOrderUnit units[3] = {locQueueUnit(1, 1, 12.0f), locQueueUnit(2, 1, 7.5f), locQueueUnit(3, 1, 9.0f)};
	const QC_Vector3f targets[3] = {QC_Vector3f(1, 0, 1), QC_Vector3f(2, 0, 2), QC_Vector3f(3, 0, 3)};
	// A count of 0 logs nothing, even though the arrays hold units.
	queue.LogGroupMove(units, targets, 0, false, false, 1, -1.0f, 0.0f, 0.0f);
	EXPECT_TRUE(queue.GetOrders().empty());
	queue.LogGroupMove(units, targets, 3, false, false, 1, -1.0f, 0.0f, 0.0f);
	ASSERT_EQ(queue.GetOrders().size(), 3u);
	for (const PL_CAI_MoveOrder& order : queue.GetOrders())
		EXPECT_EQ(order.myMoveSpeed, 7.5f);
	// Unit 1 already has an order from the group move. The new one replaces it at the back of the
	// queue, so back() is the order to look at, now with the unit's own 12 and not the shared 7.5.
	queue.LogGroupMove(units, targets, 1, false, false, 1, -1.0f, 0.0f, 0.0f);
	EXPECT_EQ(queue.GetOrders().back().myMoveSpeed, 12.0f);
	// With no units the result is this large figure and not 0, so it must not be used as a speed
	// without checking the count.
	EXPECT_EQ(PL_CAI_MoveOrderQueue::GetSlowestSpeed(units, 0), 999999.0f);
}

TEST(PL_CAI_MoveOrderQueueTest, ALaterOrderWaitsForItsTimeUnlessItsSquadGoesFirst)
{
	PL_CAI_MoveOrderQueue queue;
	// Units 1 and 2 may not move before 20. Unit 3 is due at once and shares its squad with unit
	// 2.
	locQueueLog(queue, 1, 1, 20.0f, 10.0f);
	locQueueLog(queue, 2, 2, 20.0f, 10.0f);
	locQueueLog(queue, 3, 2, -1.0f, 10.0f);
	// Unit 3 is due and takes unit 2 of its squad along; unit 1 waits.
	std::vector<std::string> lines = locQueueFrame(queue, 10.0f, 0.0f);
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0], "formation owner=3 speed=10 flags=0 units=3@3:100h0,2@2:100h0");
	// The comparison is strict: at exactly 20 the order still waits, at 20.5 it goes.
	EXPECT_TRUE(locQueueFrame(queue, 20.0f, 0.0f).empty());
	lines = locQueueFrame(queue, 20.5f, 0.0f);
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[1], "long owner=3 unit=1 to=1:100");
}

TEST(PL_CAI_MoveOrderQueueTest, OrdersDueLongAfterTheyWereLoggedAreCountedInTheOverloadLines)
{
	struct Case
	{
		f32 myLoggedAt;
		f32 myEarliest;
		const char* myMarks;
	};
	// The frame runs at 20. Orders logged at 10 have waited 10 seconds and get one mark each, two
	// in all; those logged at 16 have waited 4 and get none. With an earliest time of 30 they are
	// not due yet, so their wait since 10 does not count.
	const Case cases[] = {{10.0f, -1.0f, "##"}, {16.0f, -1.0f, nullptr}, {10.0f, 30.0f, nullptr}};
	for (const Case& c : cases)
	{
		LogCapture log;
		PL_CAI_MoveOrderQueue queue;
		locQueueLog(queue, 1, 1, c.myEarliest, c.myLoggedAt);
		locQueueLog(queue, 2, 2, c.myEarliest, c.myLoggedAt);
		(void)locQueueFrame(queue, 20.0f, 0.0f);
		if (!c.myMarks)
		{
			EXPECT_EQ(log.CountContaining("Overload"), 0) << log.Joined();
			continue;
		}
		EXPECT_TRUE(log.Contains("**** Overload Timestamp: 20.000000")) << log.Joined();
		EXPECT_TRUE(log.Contains(std::string("PL_AIPlayerContainer::UpdateAIMoveOrders: ") + c.myMarks)) << log.Joined();
		// The check above would also match a longer row of marks; this one rules out a third.
		EXPECT_FALSE(log.Contains(std::string("PL_AIPlayerContainer::UpdateAIMoveOrders: ") + c.myMarks + "#")) << log.Joined();
	}
}

TEST(PL_CAI_MoveOrderQueueTest, RemovingAUnitsOrderKeepsTheOthersInOrder)
{
	PL_CAI_MoveOrderQueue queue;
	for (u16 id = 1; id <= 4; ++id)
		locQueueLog(queue, id, id, -1.0f, 0.0f);
	queue.RemoveUnitMoveOrders(2);
	// Unit 99 has no order, and removing it changes nothing.
	queue.RemoveUnitMoveOrders(99);
	ASSERT_EQ(queue.GetOrders().size(), 3u);
	EXPECT_EQ(queue.GetOrders()[0].myUnitId, 1);
	// Unit 3 moves up and stays ahead of unit 4. Filling the gap with the last order would give 1,
	// 4, 3.
	EXPECT_EQ(queue.GetOrders()[1].myUnitId, 3);
	EXPECT_EQ(queue.GetOrders()[2].myUnitId, 4);
}

TEST(PL_CAI_MoveOrderQueueTest, AnOrderWhoseOwnerLeftIsDroppedWithALogLineNeverSentWithoutAnOwner)
{
	LogCapture log;
	PL_CAI_MoveOrderQueue queue;
	locQueueLog(queue, 1, 1, -1.0f, 0.0f, 5);
	locQueueLog(queue, 2, 2, -1.0f, 0.0f, 6);
	locQueueIssuer issuer;
	// The slot is emptied after the order was logged, so the owner is missing only when the order
	// is issued.
	issuer.myCommands.myPlayers[5] = nullptr;
	queue.UpdateAIMoveOrders(issuer, 1.0f, 0.0f);
	ASSERT_EQ(issuer.myCommands.myLines.size(), 2u);
	EXPECT_EQ(issuer.myCommands.myLines[0], "move owner=6 unit=2 to=2:0:100 h0 speed=10 queued=0 flags=0");
	// The dropped order leaves the queue as well; otherwise it would come up again in later
	// frames.
	EXPECT_TRUE(queue.GetOrders().empty());
	EXPECT_TRUE(log.Contains("the 1 move orders of squad 1 are dropped: slot 5 has no player")) << log.Joined();
}

TEST(PL_CAI_MoveOrderQueueTest, OrdersOfUnitIdsOrSlotsOutOfRangeAreRefusedWithALogLine)
{
	struct Case
	{
		u16 myUnit;
		s32 mySlot;
	};
	// Each row breaks one limit only: 512 is the first unit id too large, -1 and 16 are the slots
	// just outside 0 to 15.
	const Case cases[] = {{512, 0}, {600, 3}, {5, -1}, {5, 16}};
	for (const Case& c : cases)
	{
		LogCapture log;
		PL_CAI_MoveOrderQueue queue;
		locQueueLog(queue, c.myUnit, 1, -1.0f, 0.0f, c.mySlot);
		EXPECT_TRUE(queue.GetOrders().empty()) << c.myUnit;
		EXPECT_TRUE(log.Contains("is refused")) << log.Joined();
	}
	// Every id below 512 fits: the queue is never full.
	PL_CAI_MoveOrderQueue queue;
	for (u16 id = 0; id < 512; ++id)
		locQueueLog(queue, id, 1, -1.0f, 0.0f);
	EXPECT_EQ(queue.GetOrders().size(), 512u);
}

TEST(PL_CAI_MoveOrderQueueTest, RestoredOrdersKeepTheirEarliestTimeAndAreNeverOverdue)
{
	LogCapture log;
	PL_CAI_MoveOrderQueue queue;
	PL_CAI_MoveOrder order;
	order.myUnitId = 9;
	order.mySquadId = 4;
	order.myOwnerSlot = 2;
	order.myTarget = QC_Vector3f(5, 1, 6);
	order.myEarliestMoveTime = 500.0f;
	order.myLoggedTime = 0.0f;
	order.myMoveSpeed = 3.0f;
	ASSERT_TRUE(queue.Restore(order));
	// Restoring refuses a second order for a unit, where logging would replace the first.
	EXPECT_FALSE(queue.Restore(order)) << "a unit twice";
	struct Refused
	{
		const char* myName;
		void (*myChange)(PL_CAI_MoveOrder& anOrder);
	};
	const Refused refused[] = {
		{"unit 700", [](PL_CAI_MoveOrder& o) { o.myUnitId = 700; }},
		{"slot 16", [](PL_CAI_MoveOrder& o) { o.myOwnerSlot = 16; }},
		{"no target", [](PL_CAI_MoveOrder& o) { o.myTarget.x = std::nanf(""); }},
		{"infinite speed", [](PL_CAI_MoveOrder& o) { o.myMoveSpeed = INFINITY; }},
	};
	for (const Refused& r : refused)
	{
		PL_CAI_MoveOrder changed = order;
		// The copy gets a unit id not yet queued. With unit 9 it would be refused as a duplicate,
		// whatever the changed field.
		changed.myUnitId = 10;
		r.myChange(changed);
		EXPECT_FALSE(queue.Restore(changed)) << r.myName;
	}
	// Not before its earliest time, as the saved match would have issued
	// it; then at once, however long ago it was logged.
	EXPECT_TRUE(locQueueFrame(queue, 100.0f, 0.0f).empty());
	const std::vector<std::string> lines = locQueueFrame(queue, 500.5f, 0.0f);
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0], "move owner=2 unit=9 to=5:1:6 h0 speed=3 queued=0 flags=0");
	// The order went 500.5 seconds after its logged time. A logged order due at once is marked
	// after a wait of 10 seconds, a restored one is not.
	EXPECT_EQ(log.CountContaining("Overload"), 0) << log.Joined();
}
