/*
 * Flies the straight, ballistic and homing projectile movers over a simple sloped ground with a
 * water plane and checks where and why each flight ends. The movers take their step length and
 * their age from the static game clock, so the fixture sets that clock by hand and puts it back
 * afterwards. Each Update moves a projectile one step, asks the ground whether the step crossed
 * anything, and returns flying, a hit or gone. Further tests compare positions, headings and
 * velocities with values worked out here.
 */
#include "PLCO_HomingProjectileMover.h"
#include "PLCO_IMapGround.h"
#include "PLCO_ProjectileMover.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
	// Ground y = myHeight + mySlope * x with a water plane, as the map answers
	// for flags 1 (ground) and 8 (water).
	class PlaneGround : public PLCO_IMapGround
	{
	public:
		PlaneGround(float aHeight, float aSlope, float aWaterLevel) : myHeight(aHeight), mySlope(aSlope), myWaterLevel(aWaterLevel) {}

		// Finds the first downward crossing of ground or water on the segment, as a share of its
		// length from 0 to 1. A segment that starts below a surface does not hit it.
		bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& aEnd, u32 aFlags, QC_Vector3f& aHitOut) const override
		{
			myLastFlags = aFlags;
			// Any value above 1 means no hit yet, since a crossing has a share of at most 1.
			float best = 2.0f;
			if (aFlags & INTERSECT_GROUND)
			{
				float startAbove = aStart.y - (myHeight + mySlope * aStart.x);
				float endAbove = aEnd.y - (myHeight + mySlope * aEnd.x);
				// The height above the ground changes evenly along the segment, so a start 3 above
				// and an end 1 below cross at 3 / (3 + 1) = 0.75. The condition also keeps the
				// divisor above zero.
				if (startAbove >= 0.0f && endAbove < 0.0f)
					best = startAbove / (startAbove - endAbove);
			}
			// Both ends are compared strictly, so a step that ends exactly on the water level is
			// no crossing, and neither is the next one that starts there.
			if ((aFlags & INTERSECT_WATER) && aStart.y > myWaterLevel && aEnd.y < myWaterLevel)
			{
				float share = (aStart.y - myWaterLevel) / (aStart.y - aEnd.y);
				// The smaller share is met first on the way; on a tie the ground stays the hit.
				if (share < best)
					best = share;
			}
			if (best > 1.0f)
				return false;
			aHitOut = aStart + (aEnd - aStart) * best;
			return true;
		}
		float GetWaterLevel() const override { return myWaterLevel; }

		// Mutable because the const query records the flags it was asked with.
		mutable u32 myLastFlags = 0;

	private:
		float myHeight;
		float mySlope;
		float myWaterLevel;
	};

	// A target that can be taken away.
	class MovableTarget : public PLCO_HomingProjectileMover::Target
	{
	public:
		MovableTarget(const QC_Vector3f& aPosition, bool* aAliveFlag) : myPosition(aPosition), myAliveFlag(aAliveFlag) {}
		bool GetPosition(QC_Vector3f& aPositionOut) override
		{
			// The position is written even when the target is gone; the return value alone tells
			// whether it counts.
			aPositionOut = myPosition;
			return *myAliveFlag;
		}

	private:
		QC_Vector3f myPosition;
		// Points to a flag of the test, which must live as long as a mover may ask for the target.
		bool* myAliveFlag;
	};

	// Drives the game clock by hand, a frame at a time.
	class ProjectileMoverTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The clock is static and shared by the whole test program, so its old values are kept
			// for TearDown.
			mySavedCurrent = QI_Time::ourCurrentTime.load();
			mySavedElapsed = QI_Time::ourElapsedTime.load();
			QI_Time::ourCurrentTime = 100.0f;
			QI_Time::ourElapsedTime = ourDt;
		}
		void TearDown() override
		{
			QI_Time::ourCurrentTime = mySavedCurrent;
			QI_Time::ourElapsedTime = mySavedElapsed;
		}

		// Frames until the mover stops flying (at most aMaxFrames); the last
		// result and the frame count go out.
		s32 Fly(PLCO_ProjectileMover& aMover, s32 aMaxFrames, s32& aFramesOut, QC_Vector3f& aHitOut)
		{
			// If the mover is still flying after the last frame, aFramesOut ends at aMaxFrames +
			// 1.
			for (aFramesOut = 1; aFramesOut <= aMaxFrames; ++aFramesOut)
			{
				// The clock moves before the update, so the first frame runs at one step past the
				// current time.
				QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + ourDt;
				s32 result = aMover.Update(aHitOut);
				if (result != PLCO_ProjectileMover::FLYING)
					return result;
			}
			return PLCO_ProjectileMover::FLYING;
		}

		static constexpr float ourDt = 0.1f;
		float mySavedCurrent = 0.0f;
		float mySavedElapsed = 0.0f;
	};

	enum MoverKind
	{
		STRAIGHT,
		BALLISTIC,
		HOMING,
	};

	std::unique_ptr<PLCO_ProjectileMover> MakeMover(MoverKind aKind, const QC_Vector3f& aStart, const QC_Vector3f& aVelocity,
		const PLCO_IMapGround& aGround)
	{
		switch (aKind)
		{
		case STRAIGHT:
			return std::make_unique<PLCO_StraightProjectileMover>(aStart, aVelocity, aGround);
		case BALLISTIC:
			return std::make_unique<PLCO_BallisticProjectileMover>(aStart, aVelocity, aGround);
		case HOMING:
			break;
		}
		// Aimed at a point straight ahead, far away, so it flies as fired.
		QC_Vector3f ahead = aStart + aVelocity * 1000.0f;
		// The turn rate is in degrees per second; with the target dead ahead there is nothing to
		// turn towards.
		return std::make_unique<PLCO_HomingProjectileMover>(aStart, aVelocity, aGround, 90.0f,
			new PLCO_HomingProjectileMover::PositionTarget(ahead));
	}
}

TEST_F(ProjectileMoverTest, BallisticMoverFallsByTheSumOfItsStepsAndHitsFlatGround)
{
	PlaneGround ground(0.0f, 0.0f, -50.0f);
	PLCO_BallisticProjectileMover mover(QC_Vector3f(100.0f, 100.0f, 100.0f), QC_Vector3f(10.0f, 0.0f, 0.0f), ground);
	QC_Vector3f hit;
	s32 n = 0;
	for (n = 1; n <= 40; ++n)
	{
		ASSERT_EQ(mover.Update(hit), PLCO_ProjectileMover::FLYING) << "frame " << n;
		// The position moves before gravity changes the speed, so the first step falls by nothing
		// and step n adds n - 1 times 9.81 * dt * dt. After 40 steps that is 0.0981 * 780 = 76.5,
		// which leaves the mover at about 23.5, still above the ground.
		float fallen = 9.81f * ourDt * ourDt * float(n * (n - 1)) / 2.0f;
		EXPECT_NEAR(mover.GetPosition().y, 100.0f - fallen, 1e-3f) << "frame " << n;
		EXPECT_NEAR(mover.GetPosition().x, 100.0f + 10.0f * ourDt * float(n), 1e-3f);
	}
	// Goes on with the same mover. The fall passes 100 at step 46 (0.0981 * 1035 = 101.5), so the
	// hit comes in the sixth frame here.
	s32 frames = 0;
	EXPECT_EQ(Fly(mover, 100, frames, hit), PLCO_ProjectileMover::HIT_GROUND);
	EXPECT_NEAR(hit.y, 0.0f, 1e-3f);
	EXPECT_GT(mover.GetPreviousPosition().y, 0.0f);
	// The mover is not moved back to the surface: its position stays below the ground, and the
	// crossing point is given in hit.
	EXPECT_LT(mover.GetPosition().y, 0.0f);
	EXPECT_EQ(ground.myLastFlags, u32(PLCO_IMapGround::INTERSECT_GROUND | PLCO_IMapGround::INTERSECT_WATER));
}

TEST_F(ProjectileMoverTest, EachMoverEndsOnGroundInWaterOrByLeavingOrExpiring)
{
	struct Case
	{
		const char* myName;
		MoverKind myKind;
		QC_Vector3f myStart;
		QC_Vector3f myVelocity;
		float myGroundHeight;
		float mySlope;
		float myWaterLevel;
		s32 myResult;
		s32 myMaxFrames;
	};
	// With 0.1 seconds a frame, 100 frames are 10 seconds, too short to expire, so GONE in those
	// rows means leaving the area. The rows with 300 frames allow 30 seconds and reach the age
	// limit of 25. The start height 20.5 makes the dive pass the water level 10 in mid-step, from
	// 10.5 to 9.5; from 20 it would land on the level, which the ground class does not count as a
	// crossing.
	const Case cases[] = {
		{"straight dives into flat ground", STRAIGHT, {100, 20, 100}, {0, -10, 5}, 0, 0, -10, PLCO_ProjectileMover::HIT_GROUND, 100},
		{"straight dives into water above the ground", STRAIGHT, {100, 20.5f, 100}, {0, -10, 5}, 0, 0, 10, PLCO_ProjectileMover::HIT_WATER, 100},
		{"straight hits a slope above the water", STRAIGHT, {100, 20, 100}, {10, -1, 0}, -90, 1, 5, PLCO_ProjectileMover::HIT_GROUND, 100},
		{"ballistic falls into water", BALLISTIC, {100, 30, 100}, {10, 0, 0}, -20, 0, 5, PLCO_ProjectileMover::HIT_WATER, 100},
		{"ballistic lands on a slope", BALLISTIC, {100, 30, 100}, {10, 0, 0}, 0, 0.1f, -50, PLCO_ProjectileMover::HIT_GROUND, 100},
		{"homing dives at a point under the water", HOMING, {100, 30.5f, 100}, {0, -20, 0}, -20, 0, 0, PLCO_ProjectileMover::HIT_WATER, 100},
		{"straight leaves the area moving away", STRAIGHT, {2030, 50, 768}, {100, 0, 0}, 0, 0, -10, PLCO_ProjectileMover::GONE, 100},
		{"ballistic leaves the area over -500", BALLISTIC, {-490, 500, 768}, {-100, 50, 0}, 0, 0, -10, PLCO_ProjectileMover::GONE, 100},
		{"straight fired up expires", STRAIGHT, {768, 10, 768}, {0, 1, 0}, 0, 0, -10, PLCO_ProjectileMover::GONE, 300},
		{"homing without a way down expires", HOMING, {768, 10, 768}, {0, 1, 0}, -1e6f, 0, -2e6f, PLCO_ProjectileMover::GONE, 300},
	};
	for (const Case& c : cases)
	{
		PlaneGround ground(c.myGroundHeight, c.mySlope, c.myWaterLevel);
		std::unique_ptr<PLCO_ProjectileMover> mover = MakeMover(c.myKind, c.myStart, c.myVelocity, ground);
		// A start value on none of the tested surfaces, so a hit point that was never written
		// fails the height checks.
		QC_Vector3f hit(-1, -1, -1);
		s32 frames = 0;
		EXPECT_EQ(Fly(*mover, c.myMaxFrames, frames, hit), c.myResult) << c.myName;
		if (c.myResult == PLCO_ProjectileMover::HIT_WATER)
		{
			EXPECT_NEAR(hit.y, c.myWaterLevel, 1e-3f) << c.myName;
		}
		if (c.myResult == PLCO_ProjectileMover::HIT_GROUND)
		{
			EXPECT_NEAR(hit.y, c.myGroundHeight + c.mySlope * hit.x, 1e-3f) << c.myName;
		}
	}
}

TEST_F(ProjectileMoverTest, EveryMoverIsGoneOnlyAfterTwentyFiveSeconds)
{
	PlaneGround ground(-1e6f, 0.0f, -2e6f);
	for (MoverKind kind : {STRAIGHT, BALLISTIC, HOMING})
	{
		// Reset before each mover is made, because its age counts from the time of its creation.
		QI_Time::ourCurrentTime = 100.0f;
		std::unique_ptr<PLCO_ProjectileMover> mover = MakeMover(kind, QC_Vector3f(768, 0, 768), QC_Vector3f(0, 0, 1), ground);
		QC_Vector3f hit;
		// Exactly 25 seconds old still flies; the limit has to be passed. Only the current time
		// jumps, the step length stays 0.1, so the mover barely moves and cannot leave the area
		// first.
		QI_Time::ourCurrentTime = 125.0f;
		EXPECT_EQ(mover->Update(hit), PLCO_ProjectileMover::FLYING) << kind;
		QI_Time::ourCurrentTime = 125.01f;
		EXPECT_EQ(mover->Update(hit), PLCO_ProjectileMover::GONE) << kind;
	}
}

TEST_F(ProjectileMoverTest, OutsideTheAreaOnlyMovingAwayFromItsCentreEndsTheFlight)
{
	struct Case
	{
		QC_Vector3f myStart;
		QC_Vector3f myVelocity;
		s32 myResult;
	};
	// Pairs of one start with opposite directions show that being outside is not enough. The last
	// two rows start outside on both axes: standing still goes on flying, while a slight move away
	// from the centre ends the flight.
	const Case cases[] = {
		{{2100, 50, 768}, {-10, 0, 0}, PLCO_ProjectileMover::FLYING},
		{{2100, 50, 768}, {10, 0, 0}, PLCO_ProjectileMover::GONE},
		{{768, 50, -600}, {0, 0, 10}, PLCO_ProjectileMover::FLYING},
		{{768, 50, -600}, {0, 0, -10}, PLCO_ProjectileMover::GONE},
		{{-600, 50, 2100}, {10, 0, -10}, PLCO_ProjectileMover::FLYING},
		{{2039, 50, 2039}, {0, 0, 0}, PLCO_ProjectileMover::FLYING},
		{{2039, 50, 2039}, {1, 0, 0}, PLCO_ProjectileMover::GONE},
	};
	PlaneGround ground(0.0f, 0.0f, -10.0f);
	for (const Case& c : cases)
	{
		PLCO_StraightProjectileMover mover(c.myStart, c.myVelocity, ground);
		QC_Vector3f hit;
		EXPECT_EQ(mover.Update(hit), c.myResult) << c.myStart.x << ", " << c.myStart.z;
	}
}

TEST_F(ProjectileMoverTest, OnlyTheHomingMoverCanBeStoppedFromHoming)
{
	PlaneGround ground(0.0f, 0.0f, -10.0f);
	for (MoverKind kind : {STRAIGHT, BALLISTIC, HOMING})
	{
		std::unique_ptr<PLCO_ProjectileMover> mover = MakeMover(kind, QC_Vector3f(768, 50, 768), QC_Vector3f(0, 0, 10), ground);
		// The call returns false for the homing mover and true for the two kinds that have no
		// homing to stop.
		EXPECT_EQ(mover->StopHoming(), kind != HOMING) << kind;
	}
}

TEST_F(ProjectileMoverTest, HomingMoverWithItsTargetAheadKeepsItsHeadingAndSpeed)
{
	PlaneGround ground(-100.0f, 0.0f, -200.0f);
	QC_Vector3f start(300, 50, 300);
	QC_Vector3f velocity(30, 0, 40);
	PLCO_HomingProjectileMover mover(start, velocity, ground, 90.0f, new PLCO_HomingProjectileMover::PositionTarget(start + velocity * 100.0f));
	float heading = mover.GetHeading();
	// The heading is atan2(x, z), so 0 points along +z and it grows towards +x. The velocity (30,
	// 0, 40) has length 50, the speed checked below.
	EXPECT_NEAR(heading, std::atan2(30.0f, 40.0f), 1e-6f);
	QC_Vector3f hit;
	for (s32 frame = 0; frame < 50; ++frame)
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + ourDt;
		ASSERT_EQ(mover.Update(hit), PLCO_ProjectileMover::FLYING);
		EXPECT_NEAR(mover.GetHeading(), heading, 1e-5f);
		EXPECT_NEAR(mover.GetVelocity().Length(), 50.0f, 1e-3f);
	}
	QC_Vector3f travelled = mover.GetPosition() - start;
	// The cross product of the path with the direction (30, 40) is zero when the mover stayed on
	// its line.
	EXPECT_NEAR(travelled.x * 40.0f - travelled.z * 30.0f, 0.0f, 1e-1f);
	EXPECT_NEAR(travelled.y, 0.0f, 1e-3f);
}

TEST_F(ProjectileMoverTest, HomingMoverTurnsTowardsATargetBehindNoFasterThanItsRates)
{
	PlaneGround ground(-100.0f, 0.0f, -200.0f);
	QC_Vector3f start(768, 50, 768);
	const float turnRate = 90.0f;
	// The rate in radians, with 3.14 for pi: 90 * 3.14 / 180 = 1.57.
	const float turn = turnRate * 3.14f / 180.0f;
	// The target lies almost straight behind; the 2 units to the side in x make one way round the
	// shorter one.
	PLCO_HomingProjectileMover mover(start, QC_Vector3f(0, 0, 20), ground, turnRate,
		new PLCO_HomingProjectileMover::PositionTarget(QC_Vector3f(770, 50, 500)));
	QC_Vector3f hit;
	float previousHeading = mover.GetHeading();
	float previousSpeed = 0.0f;
	bool turnedFlag = false;
	for (s32 frame = 0; frame < 60; ++frame)
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + ourDt;
		ASSERT_EQ(mover.Update(hit), PLCO_ProjectileMover::FLYING);
		float speed = mover.GetAngularSpeed().y;
		// Angular speed grows by at most 1.57 per second and never passes the
		// turn rate; the heading moves by at most speed x turn x dt.
		EXPECT_LE(std::fabs(speed - previousSpeed), ourDt * 1.57f + 1e-5f) << frame;
		EXPECT_LE(speed, turn + 1e-5f) << frame;
		// Takes the difference the short way round. From 6.2 to 0.1 the plain difference is -6.1,
		// but the real turn over the wrap at 2 pi is about 0.18.
		float step = std::remainder(mover.GetHeading() - previousHeading, QC_2PI);
		EXPECT_LE(std::fabs(step), speed * turn * ourDt + 1e-5f) << frame;
		EXPECT_GE(mover.GetHeading(), 0.0f);
		EXPECT_LT(mover.GetHeading(), QC_2PI);
		// The checks above are upper limits that a mover which never turns would pass too, so some
		// turn has to be seen.
		turnedFlag = turnedFlag || std::fabs(step) > 0.0f;
		previousHeading = mover.GetHeading();
		previousSpeed = speed;
	}
	EXPECT_TRUE(turnedFlag);
	// After turning round it flies towards the target (decreasing z).
	EXPECT_LT(mover.GetVelocity().z, 0.0f);
}

TEST_F(ProjectileMoverTest, HomingMoverDriftsWhenStoppedTargetLostOrHomingTimeOver)
{
	enum Way
	{
		STOPPED,
		TARGET_LOST,
		AFTER_TEN_SECONDS,
		NO_TARGET,
	};
	PlaneGround ground(-1e6f, 0.0f, -2e6f);
	for (Way way : {STOPPED, TARGET_LOST, AFTER_TEN_SECONDS, NO_TARGET})
	{
		QI_Time::ourCurrentTime = 100.0f;
		// Declared before the mover, so the flag is still there whenever the mover asks its
		// target.
		bool aliveFlag = way != TARGET_LOST;
		QC_Vector3f start(768, 50, 768);
		QC_Vector3f velocity(0, 0, 20);
		// The target lies dead ahead, where steering would leave the velocity alone, so the values
		// below can come only from drifting. A null target is allowed and drifts from the first
		// update.
		PLCO_HomingProjectileMover mover(start, velocity, ground, 90.0f,
			way == NO_TARGET ? nullptr : new MovableTarget(start + velocity * 1000.0f, &aliveFlag));
		if (way == STOPPED)
		{
			EXPECT_FALSE(mover.StopHoming());
		}
		if (way == AFTER_TEN_SECONDS)
			QI_Time::ourCurrentTime = 110.0f;
		QC_Vector3f hit;
		ASSERT_EQ(mover.Update(hit), PLCO_ProjectileMover::FLYING) << way;
		// One drift step from rest: speed slows by a tenth per second, then
		// gravity, lift and the wobble of phase 20 + dt act on it.
		float dt = ourDt;
		// The distance flown in one step at speed 20, here 2, which scales lift and wobble.
		float l = dt * 20.0f;
		float p = 20.0f + dt;
		// Gravity gives -0.4905, lift 0.06 and the wobble about -0.015, so vy is about -0.446.
		float vy = 0.0f - 9.81f * dt * dt * 5.0f + dt * l * 0.3f + std::sin(p * 0.3f) * dt * l * 0.305f;
		float vx = std::sin(p * 0.58f) * dt * l * 0.341f + std::sin(p * 2.7f) * dt * l * 0.153f;
		float vz = 20.0f - 20.0f * dt * 0.1f + std::sin(p * 0.61f) * dt * l * 0.342f + std::sin(p * 2.9f) * dt * l * 0.154f;
		EXPECT_NEAR(mover.GetVelocity().x, vx, 1e-4f) << way;
		EXPECT_NEAR(mover.GetVelocity().y, vy, 1e-4f) << way;
		EXPECT_NEAR(mover.GetVelocity().z, vz, 1e-4f) << way;
		// The drift step moves with the new velocity, unlike the ballistic mover, which moves
		// first.
		EXPECT_NEAR(mover.GetPosition().z, 768.0f + vz * dt, 1e-3f) << way;
	}
}

TEST_F(ProjectileMoverTest, HomingMoverFliesStraightForItsFirstMomentThenSteers)
{
	PlaneGround ground(-100.0f, 0.0f, -200.0f);
	QC_Vector3f start(768, 50, 768);
	// The target lies to the side: only the part of the first frame after the
	// straight time turns the mover.
	PLCO_HomingProjectileMover mover(start, QC_Vector3f(0, 0, 20), ground, 90.0f,
		new PLCO_HomingProjectileMover::PositionTarget(QC_Vector3f(868, 50, 768)));
	// A shorter step than usual, so that the first update ends within the straight time and the
	// second passes its end.
	QI_Time::ourElapsedTime = 0.02f;
	QC_Vector3f hit;
	ASSERT_EQ(mover.Update(hit), PLCO_ProjectileMover::FLYING);
	// Compared without tolerance: the first step is start plus velocity times elapsed time, with
	// no turning mixed in.
	EXPECT_EQ(mover.GetPosition(), QC_Vector3f(768, 50, 768.0f + 20.0f * 0.02f));
	EXPECT_EQ(mover.GetAngularSpeed(), QC_Vector3f(0, 0, 0));
	ASSERT_EQ(mover.Update(hit), PLCO_ProjectileMover::FLYING);
	EXPECT_GT(mover.GetAngularSpeed().y, 0.0f);
	EXPECT_GT(mover.GetPosition().z, 768.0f + 20.0f * 0.03f);
}
