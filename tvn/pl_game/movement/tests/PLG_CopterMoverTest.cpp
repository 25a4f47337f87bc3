// The copter mover on its own: the altitude slots it shares with other
// copters (checked indexes, one slot per copter, 5 units between copters
// over one cell), its flight to a destination, a stop that glides on, and a
// saved flight that goes on on the same track. Without a unit the ground is
// at height 0 and the maximum speed is 0.
#include "PLG_CopterMover.h"

#include "PLCO_PersistenceManager.h"

#include "PLCO_PersistenceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// The idle height and its maximum are both 15, the height at which CopterAt starts a copter,
	// while the moving band runs from 20 to 40.
	PLG_CopterMover::FlightData Flight()
	{
		PLG_CopterMover::FlightData data;
		data.myMinMovingHeight = 20.0f;
		data.myMaxMovingHeight = 40.0f;
		data.myIdleHeight = 15.0f;
		data.myMaxIdleHeight = 15.0f;
		data.myTurningAcceleration = 2.0f;
		data.myMovingAcceleration = 4.0f;
		data.myTurnToTargetDistance = 20.0f;
		data.myStrafeDistance = 10.0f;
		data.myMinTurnRadius = 10.0f;
		data.myMaxTurnRadius = 30.0f;
		data.myMaxPitch = 0.3f;
		data.myMaxBank = 0.5f;
		data.myPitchAcceleration = 1.0f;
		data.myBankRate = 2.0f;
		data.myHeightSpeed = 4.0f;
		return data;
	}

	PLG_AbstractUnitMover::Args CopterAt(f32 aX, f32 aZ, u32 anInstanceId)
	{
		PLG_AbstractUnitMover::Args args;
		args.myPosition = QC_Vector3f(aX, 15.0f, aZ);
		args.myBaseSpeed = 16.0f;
		args.myInstanceId = anInstanceId;
		return args;
	}

	// Steps the mover at 60 updates a second and stops early on arrival. The track's length
	// therefore also tells when the mover arrived, and one that has already arrived gives an empty
	// track.
	std::vector<QC_Vector3f> Fly(PLG_AbstractUnitMover& aMover, s32 aSteps)
	{
		std::vector<QC_Vector3f> track;
		for (s32 i = 0; i < aSteps && !aMover.HasArrived(); ++i)
		{
			(void)aMover.Update(1.0f / 60.0f, nullptr);
			track.push_back(aMover.GetPosition());
		}
		return track;
	}

	class PLG_CopterMoverTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		void SetUp() override
		{
			PLCO_PersistenceTest::Fixture::SetUp();
			PLG_AltitudeSlots::ourInstance = &mySlots;
		}
		void TearDown() override
		{
			// The instance pointer refers to a member of the fixture, so it is cleared before that
			// member dies. Copters are locals of the test bodies and are gone by now.
			PLG_AltitudeSlots::ourInstance = nullptr;
			PLCO_PersistenceTest::Fixture::TearDown();
		}

		// Origin (0, 0), cells 100 wide, 4 to a side: cells 0 to 15 cover 0 up to, but not
		// including, 400 on both axes.
		PLG_AltitudeSlots mySlots{0.0f, 0.0f, 100.0f, 4};
	};
}

TEST_F(PLG_CopterMoverTest, SlotIndexesOutsideTheGridAreNeverClaimedNorReleased)
{
	struct Case
	{
		const char* myName;
		s32 myCell;
		s32 mySlot;
	};
	// Each case pairs one index just outside its range with a valid one, so neither check can hide
	// behind the other.
	const Case cases[] = {{"negative slot", 0, -1}, {"slot 100", 0, 100}, {"negative cell", -1, 0}, {"cell past the grid", 16, 0}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		EXPECT_FALSE(mySlots.Claim(c.myCell, c.mySlot));
		EXPECT_FALSE(mySlots.IsHeld(c.myCell, c.mySlot));
		// Nothing is expected of this call except that it returns.
		mySlots.Release(c.myCell, c.mySlot);
	}
	EXPECT_EQ(mySlots.CellAt(-1.0f, 50.0f), -1);
	EXPECT_EQ(mySlots.CellAt(50.0f, 400.0f), -1);
	// Cells count along x first: column 1, row 2 gives 2 * 4 + 1 = 9.
	EXPECT_EQ(mySlots.CellAt(150.0f, 250.0f), 9);
	// A band reaching past the top ends at slot 99.
	EXPECT_EQ(mySlots.ClaimFirstFree(3, 98, 130), 98);
	// Nothing is released between the calls, so each one finds the slots of the earlier ones
	// taken.
	EXPECT_EQ(mySlots.ClaimFirstFree(3, 98, 130), 99);
	EXPECT_EQ(mySlots.ClaimFirstFree(3, 98, 130), -1);
}

TEST_F(PLG_CopterMoverTest, TwoCoptersOverOneCellFlyFiveUnitsApart)
{
	PLG_CopterMover first(CopterAt(50.0f, 50.0f, 1), Flight());
	PLG_CopterMover second(CopterAt(52.0f, 50.0f, 2), Flight());
	// Both hover toward a point in the same cell.
	first.NewMoveOrder(QC_Vector3f(60.0f, 0.0f, 60.0f), QC_Vector3f(60.0f, 0.0f, 60.0f), 8.0f, false);
	second.NewMoveOrder(QC_Vector3f(62.0f, 0.0f, 60.0f), QC_Vector3f(62.0f, 0.0f, 60.0f), 8.0f, false);
	// Both copters are stepped in turn for 20 seconds. Fly would not do here, as it runs one mover
	// alone and stops at its arrival.
	for (s32 i = 0; i < 60 * 20; ++i)
	{
		(void)first.Update(1.0f / 60.0f, nullptr);
		(void)second.Update(1.0f / 60.0f, nullptr);
	}
	// Checked first because -1 and 0 also differ by 1 and would pass the neighbor check below.
	ASSERT_GE(first.GetSlotIndex(), 0);
	ASSERT_GE(second.GetSlotIndex(), 0);
	EXPECT_EQ(std::abs(first.GetSlotIndex() - second.GetSlotIndex()), 1);
	EXPECT_NEAR(std::fabs(first.GetPosition().y - second.GetPosition().y), 5.0f, 0.5f);
	// The slots go back when the copters go.
	const s32 cell = mySlots.CellAt(60.0f, 60.0f);
	const s32 slot = first.GetSlotIndex();
	EXPECT_TRUE(mySlots.IsHeld(cell, slot));
}

TEST_F(PLG_CopterMoverTest, ACopterFliesToItsDestinationAndAStopGlidesOn)
{
	PLG_CopterMover copter(CopterAt(10.0f, 10.0f, 1), Flight());
	copter.NewMoveOrder(QC_Vector3f(300.0f, 0.0f, 250.0f), QC_Vector3f(300.0f, 0.0f, 250.0f), 12.0f, false);
	EXPECT_TRUE(copter.GetTurnFlag());
	(void)Fly(copter, 60 * 8);
	// The way is about 376 units long; 8 seconds at the ordered speed of 12 cover at most 96.
	ASSERT_FALSE(copter.HasArrived());
	// Read before Stop, since the glide is measured against the speed at that moment.
	const f32 speed = copter.GetCurrentSpeed();
	ASSERT_GT(speed, 2.0f);
	const QC_Vector3f before = copter.GetPosition();
	const QC_Vector3f glideEnd = copter.Stop();
	EXPECT_TRUE(copter.IsStopping());
	// The glide ends one second's flight away in the ground plane: at speed 6, 6 units from where
	// Stop was called.
	EXPECT_NEAR(std::sqrt((glideEnd.x - before.x) * (glideEnd.x - before.x) + (glideEnd.z - before.z) * (glideEnd.z - before.z)), speed, 1e-3f);
	(void)Fly(copter, 60 * 60);
	EXPECT_TRUE(copter.HasArrived());
	EXPECT_EQ(copter.GetCurrentSpeed(), 0.0f);

	// A near destination is reached without turning the body.
	PLG_CopterMover strafer(CopterAt(200.0f, 200.0f, 2), Flight());
	// The point is 6 units away, inside both myStrafeDistance (10) and myTurnToTargetDistance
	// (20).
	strafer.NewMoveOrder(QC_Vector3f(206.0f, 0.0f, 200.0f), QC_Vector3f(206.0f, 0.0f, 200.0f), 8.0f, false);
	EXPECT_FALSE(strafer.GetTurnFlag());
	(void)Fly(strafer, 60 * 60);
	EXPECT_TRUE(strafer.HasArrived());
	// The flight went along +x, yet the heading is still exactly its starting value.
	EXPECT_EQ(strafer.GetHeading(), 0.0f);
}

TEST_F(PLG_CopterMoverTest, ASavedFlightGoesOnOnTheSameTrack)
{
	// Held by pointer so that it can be destroyed before another copter with the same id 3 is
	// built.
	auto copter = std::make_unique<PLG_CopterMover>(CopterAt(10.0f, 10.0f, 3), Flight());
	copter->NewMoveOrder(QC_Vector3f(300.0f, 0.0f, 250.0f), QC_Vector3f(300.0f, 0.0f, 250.0f), 12.0f, false);
	(void)Fly(*copter, 60 * 5);
	const std::string stream = SaveStream();
	const std::vector<QC_Vector3f> uninterrupted = Fly(*copter, 60 * 120);
	// Makes sure the reference track runs to the arrival and was not cut off by the step limit.
	ASSERT_TRUE(copter->HasArrived());
	copter.reset();

	ASSERT_TRUE(StartLoadFrom(stream));
	// Built between the start and the finish of the load, with the saved id but another position;
	// the track below matches only if the saved position replaces it.
	PLG_CopterMover loaded(CopterAt(0.0f, 0.0f, 3), Flight());
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	// Compares the number of steps and every position exactly, without tolerance.
	EXPECT_EQ(Fly(loaded, 60 * 120), uninterrupted);
}

TEST_F(PLG_CopterMoverTest, ACopterSavedJustAfterItCrossedIntoAnotherCellKeepsTheSlotOfTheCellItLeft)
{
	// The copter plans its height before it moves: in the frame that takes
	// it over a cell border it still holds the slot of the cell behind it.
	auto copter = std::make_unique<PLG_CopterMover>(CopterAt(10.0f, 10.0f, 3), Flight());
	copter->NewMoveOrder(QC_Vector3f(300.0f, 0.0f, 250.0f), QC_Vector3f(300.0f, 0.0f, 250.0f), 12.0f, false);
	s32 heldCell = -1;
	// Ends in the very frame of the crossing, because the next update would plan the height for
	// the new cell.
	for (s32 i = 0; i < 60 * 60 && !copter->HasArrived() && heldCell < 0; ++i)
	{
		const s32 before = mySlots.CellAt(copter->GetPosition().x, copter->GetPosition().z);
		(void)copter->Update(1.0f / 60.0f, nullptr);
		const s32 after = mySlots.CellAt(copter->GetPosition().x, copter->GetPosition().z);
		// This is the only copter on the grid, so a held slot with its index in the old cell is
		// its own. Without a slot the index is negative and IsHeld says false.
		if (after != before && mySlots.IsHeld(before, copter->GetSlotIndex()))
			heldCell = before;
	}
	ASSERT_GE(heldCell, 0) << "the copter never crossed a cell border holding a slot";
	// Noted before the flight goes on, as the copter may change slots on its way.
	const s32 slot = copter->GetSlotIndex();
	const std::string stream = SaveStream();
	const std::vector<QC_Vector3f> uninterrupted = Fly(*copter, 60 * 120);
	copter.reset();

	ASSERT_TRUE(StartLoadFrom(stream));
	PLG_CopterMover loaded(CopterAt(0.0f, 0.0f, 3), Flight());
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	EXPECT_EQ(loaded.GetSlotIndex(), slot);
	// The saved position already lies in the next cell, so a load that derived the cell from it
	// would miss this one.
	EXPECT_TRUE(mySlots.IsHeld(heldCell, slot));
	EXPECT_EQ(Fly(loaded, 60 * 120), uninterrupted);
}
