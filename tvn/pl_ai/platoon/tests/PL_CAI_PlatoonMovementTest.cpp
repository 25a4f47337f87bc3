// The movement rules without a game: formation slots and their column
// growth, the even spread of units over positions, the ride decision, the
// damage test and the steps of a transport relation.
#include "PL_CAI_PlatoonMovement.h"

#include "PL_CAI_TransportRelation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace Movement = PL_CAI_PlatoonMovement;

namespace
{
	// Slots 10 apart across (x) and back (z falling) from (100, 0, 100).
	const QC_Vector3f locTarget(100.0f, 0.0f, 100.0f);
	const QC_Vector3f locColumnAxis(10.0f, 0.0f, 0.0f);
	const QC_Vector3f locRowAxis(0.0f, 0.0f, 10.0f);

	QC_Vector3f locSlot(s32 aColumn, s32 aRow)
	{
		return locTarget + locColumnAxis * f32(aColumn) - locRowAxis * f32(aRow);
	}
}

TEST(PL_CAI_PlatoonMovementTest, FormationSlotsGrowAColumnOnceTheTriesPassTheSquare)
{
	struct Case
	{
		const char* myName;
		s32 myCount;
		// Positions that fail the slot test.
		std::vector<QC_Vector3f> myBlocked;
		// Per unit: the try, the column count then, and column and row.
		std::vector<std::vector<s32>> mySlots;
	};
	const Case cases[] = {
		{ "nine units form three columns", 9, {},
			{ { 0, 3, 0, 0 }, { 1, 3, 1, 0 }, { 2, 3, 2, 0 }, { 3, 3, 0, 1 }, { 4, 3, 1, 1 }, { 5, 3, 2, 1 }, { 6, 3, 0, 2 }, { 7, 3, 1, 2 },
				{ 8, 3, 2, 2 } } },
		// sqrt(10) + 0.5 gives 3 columns; the tenth unit's try 9 is still
		// laid out on three, the counter then passes 9 and opens a fourth.
		{ "the tenth unit opens a fourth column", 10, { locSlot(0, 3) },
			{ { 0, 3, 0, 0 }, { 1, 3, 1, 0 }, { 2, 3, 2, 0 }, { 3, 3, 0, 1 }, { 4, 3, 1, 1 }, { 5, 3, 2, 1 }, { 6, 3, 0, 2 }, { 7, 3, 1, 2 },
				{ 8, 3, 2, 2 }, { 10, 4, 2, 2 } } },
		// Two units: one column (1.41 + 0.5), growing to two after the
		// second try.
		{ "a blocked first slot moves the unit on", 2, { locSlot(0, 0) }, { { 1, 1, 0, 1 }, { 2, 2, 0, 1 } } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		const std::vector<Movement::Slot> slots = Movement::PlaceFormationSlots(locTarget, locColumnAxis, locRowAxis, c.myCount,
			[&](s32, const QC_Vector3f& aPosition)
			{
				for (const QC_Vector3f& blocked : c.myBlocked)
				{
					if (blocked == aPosition)
						return false;
				}
				return true;
			});
		ASSERT_EQ(slots.size(), c.mySlots.size());
		for (size_t i = 0; i < slots.size(); ++i)
		{
			SCOPED_TRACE(i);
			EXPECT_EQ(slots[i].myTry, c.mySlots[i][0]);
			EXPECT_EQ(slots[i].myColumns, c.mySlots[i][1]);
			EXPECT_EQ(slots[i].myPosition, locSlot(c.mySlots[i][2], c.mySlots[i][3]));
		}
	}
}

TEST(PL_CAI_PlatoonMovementTest, WithoutAValidSlotEveryUnitEndsOnTheTargetAfterFiftyTries)
{
	struct Case
	{
		const char* myName;
		QC_Vector3f myTarget;
		bool myAllBlocked;
	};
	const Case cases[] = {
		{ "a target at x 0", QC_Vector3f(0.0f, 0.0f, 0.0f), false },
		{ "a target at negative z", QC_Vector3f(50.0f, 0.0f, -400.0f), false },
		{ "no passable ground", QC_Vector3f(500.0f, 0.0f, 500.0f), true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		s32 tries = 0;
		// Row steps go away from the target along -z and columns along -x,
		// so a target at or below 0 never yields a slot with x and z above 0.
		const std::vector<Movement::Slot> slots = Movement::PlaceFormationSlots(c.myTarget, QC_Vector3f(-10.0f, 0.0f, 0.0f), locRowAxis, 4,
			[&](s32, const QC_Vector3f&)
			{
				++tries;
				return !c.myAllBlocked;
			});
		ASSERT_EQ(slots.size(), 4u);
		for (const Movement::Slot& slot : slots)
		{
			EXPECT_EQ(slot.myTry, -1);
			EXPECT_EQ(slot.myPosition, c.myTarget);
		}
		// The first unit tries up to the counter's 51; each later unit once.
		if (c.myAllBlocked)
		{
			EXPECT_EQ(tries, 51 + 3);
		}
	}
	// Later units fall back on the first unit's slot, not the target.
	const std::vector<Movement::Slot> slots = Movement::PlaceFormationSlots(locTarget, locColumnAxis, locRowAxis, 3,
		[](s32 anIndex, const QC_Vector3f&) { return anIndex == 0; });
	EXPECT_EQ(slots[0].myPosition, locSlot(0, 0));
	EXPECT_EQ(slots[1].myPosition, locSlot(0, 0));
	EXPECT_EQ(slots[2].myPosition, locSlot(0, 0));
}

TEST(PL_CAI_PlatoonMovementTest, FormationAxesTurnTheDirectionAQuarterRight)
{
	QC_Vector3f column;
	QC_Vector3f row;
	// Moving along +z: the rows step along z, the columns along +x.
	Movement::GetFormationAxes(QC_Vector3f(100.0f, 0.0f, 100.0f), QC_Vector3f(100.0f, 0.0f, 300.0f), 10.0f, 5.0f, column, row);
	EXPECT_NEAR(column.x, 10.0f, 1e-4f);
	EXPECT_NEAR(column.z, 0.0f, 1e-4f);
	EXPECT_NEAR(row.z, 5.0f, 1e-4f);
	// Moving along +x: the columns point along -z.
	Movement::GetFormationAxes(QC_Vector3f(0.0f, 0.0f, 0.0f), QC_Vector3f(50.0f, 0.0f, 0.0f), 5.0f, 5.0f, column, row);
	EXPECT_NEAR(column.x, 0.0f, 1e-4f);
	EXPECT_NEAR(column.z, -5.0f, 1e-4f);
	EXPECT_NEAR(row.x, 5.0f, 1e-4f);
	// A target on the reference point still gives finite axes.
	Movement::GetFormationAxes(QC_Vector3f(7.0f, 0.0f, 7.0f), QC_Vector3f(7.0f, 0.0f, 7.0f), 10.0f, 10.0f, column, row);
	EXPECT_TRUE(std::isfinite(column.x) && std::isfinite(column.z) && std::isfinite(row.x) && std::isfinite(row.z));
}

TEST(PL_CAI_PlatoonMovementTest, DistributeUnitsFillsTheQuotaFromTheCheapestDonor)
{
	const QC_Vector3f a(0.0f, 0.0f, 0.0f);
	const QC_Vector3f b(1000.0f, 0.0f, 0.0f);
	const QC_Vector3f c(0.0f, 0.0f, 1000.0f);
	const QC_Vector3f d(1000.0f, 0.0f, 1000.0f);
	struct Case
	{
		const char* myName;
		std::vector<QC_Vector3f> myPositions;
		std::vector<QC_Vector3f> myUnits;
		std::vector<f32> mySpeeds;
		std::vector<s32> myChoice;
	};
	const Case cases[] = {
		// Quota 5 / 2 = 2: the third unit at a stays, for b is not short.
		{ "five units over two positions", { a, b },
			{ QC_Vector3f(10, 0, 0), QC_Vector3f(20, 0, 0), QC_Vector3f(30, 0, 0), QC_Vector3f(990, 0, 0), QC_Vector3f(980, 0, 0) },
			{ 1, 1, 1, 1, 1 }, { 0, 0, 0, 1, 1 } },
		{ "three units on three of four positions stay", { a, b, c, d }, { QC_Vector3f(5, 0, 5), QC_Vector3f(995, 0, 5), QC_Vector3f(5, 0, 995) },
			{ 1, 1, 1 }, { 0, 1, 2 } },
		// Two units at a, none at c and d: c, the first short position,
		// takes the unit with the smaller squared distance / speed: the
		// farther unit when it is quick enough.
		{ "the quicker donor goes", { a, b, c, d }, { QC_Vector3f(10, 0, 100), QC_Vector3f(10, 0, 300), QC_Vector3f(990, 0, 0) }, { 4, 1, 1 },
			{ 2, 0, 1 } },
		{ "the nearer donor goes at equal speed", { a, b, c, d }, { QC_Vector3f(10, 0, 100), QC_Vector3f(10, 0, 300), QC_Vector3f(990, 0, 0) },
			{ 1, 1, 1 }, { 0, 2, 1 } },
		{ "a unit 4000 or more from every position takes none", { a, b }, { QC_Vector3f(10, 0, 0), QC_Vector3f(6000, 0, 0) }, { 1, 1 },
			{ 0, -1 } },
		// A short position and no position above the quota: the balancing
		// stops (it used to wait for a donor for ever).
		{ "a short position without a donor", { a, b, c },
			{ QC_Vector3f(10, 0, 0), QC_Vector3f(990, 0, 0), QC_Vector3f(90000, 0, 0) }, { 1, 1, 1 }, { 0, 1, -1 } },
		{ "a unit with speed 0 still counts", { a, b }, { QC_Vector3f(10, 0, 0), QC_Vector3f(20, 0, 0) }, { 0, 0 }, { 0, 1 } },
		{ "one unit stays", { a, b }, { QC_Vector3f(10, 0, 0) }, { 1 }, { 0 } },
		{ "no positions", {}, { QC_Vector3f(10, 0, 0) }, { 1 }, { -1 } },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		EXPECT_EQ(Movement::DistributeUnits(c.myPositions, c.myUnits, c.mySpeeds), c.myChoice);
	}
}

TEST(PL_CAI_PlatoonMovementTest, DistributeUnitsTakesMoreThanThirtyUnitsAndPositions)
{
	// 40 units all next to the first of 40 positions spread on a line: each
	// position ends with one unit.
	std::vector<QC_Vector3f> positions;
	std::vector<QC_Vector3f> units;
	for (s32 i = 0; i < 40; ++i)
	{
		positions.push_back(QC_Vector3f(f32(i) * 50.0f, 0.0f, 0.0f));
		units.push_back(QC_Vector3f(f32(i) * 0.1f, 0.0f, 1.0f));
	}
	const std::vector<s32> choice = Movement::DistributeUnits(positions, units, std::vector<f32>(40, 5.0f));
	EXPECT_EQ(std::set<s32>(choice.begin(), choice.end()).size(), 40u);
}

TEST(PL_CAI_PlatoonMovementTest, TheSquadRidesWhenWalkingTakesTenSecondsMoreThanRiding)
{
	struct Case
	{
		const char* myName;
		f32 myUnitSpeed;
		f32 myWalk;
		f32 myTransporterAway;
		f32 myTransporterSpeed;
		bool myRide;
	};
	const Case cases[] = {
		// 400 / 4 = 100 s against (100 + 400) / 10 = 50 s.
		{ "100 s walk against 50 s ride", 4.0f, 400.0f, 100.0f, 10.0f, true },
		// 240 / 4 = 60 against (260 + 240) / 10 = 50: not more than 60.
		{ "exactly ten seconds more", 4.0f, 240.0f, 260.0f, 10.0f, false },
		{ "the transporter is slower", 4.0f, 400.0f, 100.0f, 4.0f, false },
		// Speeds below 0.1 count as 0.1.
		{ "a unit that cannot walk", 0.0f, 100.0f, 100.0f, 10.0f, true },
		{ "a transporter that cannot drive", 4.0f, 400.0f, 100.0f, 0.0f, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		const QC_Vector3f unit(1000.0f, 0.0f, 1000.0f);
		const QC_Vector3f target(1000.0f + c.myWalk, 0.0f, 1000.0f);
		const QC_Vector3f transporter(1000.0f, 0.0f, 1000.0f - c.myTransporterAway);
		EXPECT_EQ(Movement::ShouldRide(unit, c.myUnitSpeed, target, transporter, c.myTransporterSpeed), c.myRide);
	}
}

TEST(PL_CAI_PlatoonMovementTest, ATransporterBelowSixtyPercentThatStillLosesHealthIsDamaged)
{
	EXPECT_TRUE(Movement::IsTransportDamaged(59, 70, 100));
	EXPECT_FALSE(Movement::IsTransportDamaged(59, 59, 100));
	EXPECT_FALSE(Movement::IsTransportDamaged(61, 70, 100));
	// Before the first update the last health is 0: nothing is lost.
	EXPECT_FALSE(Movement::IsTransportDamaged(10, 0, 100));
}

TEST(PL_CAI_PlatoonMovementTest, TransportStatesLoadDriveUnloadAndEnd)
{
	struct Case
	{
		const char* myName;
		s32 myState;
		Movement::TransportView myView;
		s32 myNewState;
		s32 myOrders;
		f32 myCreationTime;
	};
	const s32 move = Movement::TRANSPORT_MOVE;
	const s32 unload = Movement::TRANSPORT_UNLOAD;
	const s32 load = Movement::TRANSPORT_LOAD;
	// View: passengers, inside, outsider without squad, destination
	// offset, transporter distance, moving, now. Loaded at time 100.
	const Case cases[] = {
		{ "all aboard, the transporter heads elsewhere", 0, { 2, 2, false, 10.0f, 300.0f, true, 101.0f }, 1, move, 100.0f },
		{ "all aboard, already moving there", 0, { 2, 2, false, 2.0f, 300.0f, true, 101.0f }, 1, 0, 100.0f },
		{ "all aboard, standing", 0, { 2, 2, false, 2.0f, 300.0f, false, 101.0f }, 1, move, 100.0f },
		{ "boarding, within 15 s", 0, { 2, 1, false, 2.0f, 300.0f, false, 115.0f }, 0, 0, 100.0f },
		{ "boarding, past 15 s: ordered in again", 0, { 2, 1, false, 2.0f, 300.0f, false, 116.0f }, 0, unload | load, 116.0f },
		{ "an outsider without a squad waits", 0, { 2, 1, true, 2.0f, 300.0f, false, 200.0f }, 0, 0, 100.0f },
		{ "loading without passengers", 0, { 0, 0, false, 10.0f, 300.0f, false, 101.0f }, 1, 0, 100.0f },
		{ "driving, nobody inside", 1, { 2, 0, false, 2.0f, 300.0f, true, 101.0f }, 3, 0, 100.0f },
		{ "driving, some got out", 1, { 2, 1, false, 2.0f, 300.0f, true, 101.0f }, 2, 0, 100.0f },
		{ "driving, the destination moved", 1, { 2, 2, false, 20.0f, 300.0f, true, 101.0f }, 1, move, 100.0f },
		{ "driving, on the way", 1, { 2, 2, false, 2.0f, 300.0f, true, 101.0f }, 1, 0, 100.0f },
		{ "driving, arrived within 5", 1, { 2, 2, false, 2.0f, 4.0f, true, 101.0f }, 2, unload, 100.0f },
		{ "driving without passengers", 1, { 0, 0, false, 2.0f, 300.0f, true, 101.0f }, 3, 0, 100.0f },
		{ "unloading, some still inside", 2, { 2, 1, false, 2.0f, 4.0f, false, 101.0f }, 2, 0, 100.0f },
		{ "unloading, all out", 2, { 2, 0, false, 2.0f, 4.0f, false, 101.0f }, 3, 0, 100.0f },
		{ "done stays for the release", 3, { 2, 0, false, 2.0f, 4.0f, false, 101.0f }, 3, 0, 100.0f },
		{ "aborted unloads", 4, { 2, 2, false, 2.0f, 300.0f, true, 101.0f }, 2, unload, 100.0f },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PL_CAI_TransportRelation relation;
		relation.myTransportState = c.myState;
		relation.myCreationTime = 100.0f;
		EXPECT_EQ(Movement::StepTransport(relation, c.myView), c.myOrders);
		EXPECT_EQ(relation.myTransportState, c.myNewState);
		EXPECT_FLOAT_EQ(relation.myCreationTime, c.myCreationTime);
	}
}
