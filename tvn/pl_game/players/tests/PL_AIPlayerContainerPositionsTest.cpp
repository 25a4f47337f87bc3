// The bot container's formation and approach positions on the harbor's
// navigation data: the shapes on open ground, and how they give way to the
// lake.
#include "PL_AIPlayerContainer.h"

#include "LogCapture.h"
#include "QC_ImageFactory.h"
#include "TVNO_NavMeshManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
	constexpr s32 locInfantry = 0;

	// Each test gets freshly loaded navigation data and measures the shoreline itself, so
	// expectations near the water are relative to myShore instead of fixed coordinates. A failed
	// assertion in SetUp skips the test body, but gtest still runs TearDown.
	class PL_AIPlayerContainerPositionsTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(QC_ImageFactory::Create());
			const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
			ASSERT_NE(TVNO_NavMeshManager::Create(harbor.c_str()), nullptr) << myLog.Joined();
			// The lake's west shore on the line z = 1200.
			myShore = 200.0f;
			// The scan looks one unit ahead and stops when that point is blocked, leaving myShore
			// + 1 as the first wet point found. The loop has no limit of its own and depends on
			// the map having blocked ground to the east.
			while (!PL_AIPlayerContainer::IsPositionBlocked(QC_Vector3f(myShore + 1.0f, 0.0f, 1200.0f), locInfantry))
				myShore += 1.0f;
			// The lake case below uses x = 360, so the shore has to lie west of it.
			ASSERT_LT(myShore, 360.0f);
		}
		void TearDown() override
		{
			// Teardown runs in the reverse order of SetUp.
			TVNO_NavMeshManager::Destroy();
			QC_ImageFactory::Destroy();
		}

		static void ExpectAllFree(const std::vector<QC_Vector3f>& somePositions)
		{
			for (size_t i = 0; i < somePositions.size(); ++i)
				EXPECT_FALSE(PL_AIPlayerContainer::IsPositionBlocked(somePositions[i], locInfantry)) << i;
		}
		static void ExpectAt(const QC_Vector3f& aPosition, f32 anX, f32 aZ, size_t anIndex)
		{
			EXPECT_FLOAT_EQ(aPosition.x, anX) << anIndex;
			EXPECT_FLOAT_EQ(aPosition.z, aZ) << anIndex;
		}

		LogCapture myLog;
		// The last free x before the water.
		f32 myShore = 0.0f;
		// The position functions receive a bare pointer and a count, so a test may ask for at most
		// eight positions unless this grows.
		const std::vector<s32> myTypes = std::vector<s32>(8, locInfantry);
	};
}

TEST_F(PL_AIPlayerContainerPositionsTest, GridsAndLinesOnOpenGroundKeepTheirShape)
{
	// The height is not zero, so that the check on y can show it being carried into the results.
	const QC_Vector3f centre(800.0f, 5.0f, 800.0f);
	// The results are written through a raw pointer, so the vector needs its full size before the
	// call.
	std::vector<QC_Vector3f> grid(5);
	PL_AIPlayerContainer::GetGridFormationPositions(5, centre, grid.data(), myTypes.data(), 8.0f, 0.0f, 1.0f);
	// Two rows of three: columns to the left (-x), rows ahead (+z).
	const f32 expectedGrid[5][2] = {{800, 800}, {792, 800}, {784, 800}, {800, 808}, {792, 808}};
	for (size_t i = 0; i < grid.size(); ++i)
		ExpectAt(grid[i], expectedGrid[i][0], expectedGrid[i][1], i);
	EXPECT_EQ(grid[4].y, 5.0f);

	std::vector<QC_Vector3f> line(4);
	// Unlike the grid, the line grows from the centre to alternating sides, +x first: 0, +8, -8,
	// +16.
	PL_AIPlayerContainer::GetLineFormationPositions(4, centre, line.data(), myTypes.data(), 8.0f, 0.0f, 1.0f);
	const f32 expectedLine[4][2] = {{800, 800}, {808, 800}, {792, 800}, {816, 800}};
	for (size_t i = 0; i < line.size(); ++i)
		ExpectAt(line[i], expectedLine[i][0], expectedLine[i][1], i);
}

TEST_F(PL_AIPlayerContainerPositionsTest, AFormationInTheWaterMovesBackAlongItsDirectionInStepsOfThree)
{
	// Four units past the last free x is water. One step of three back gives myShore + 1, which
	// the scan found blocked, so the shift has to be at least 6.
	const QC_Vector3f centre(myShore + 4.0f, 0.0f, 1200.0f);
	std::vector<QC_Vector3f> line(3);
	// Facing west, away from the lake.
	PL_AIPlayerContainer::GetLineFormationPositions(3, centre, line.data(), myTypes.data(), 6.0f, -1.0f, 0.0f);
	ExpectAllFree(line);
	// The first position has no offset within the line, so its displacement is that of the whole
	// formation.
	const f32 shift = centre.x - line[0].x;
	EXPECT_GT(shift, 0.0f);
	EXPECT_FLOAT_EQ(std::fmod(shift, 3.0f), 0.0f);
	EXPECT_EQ(line[0].z, 1200.0f);
	// The smallest such shift: one step less is still wet.
	std::vector<QC_Vector3f> offsets = {{0, 0, 0}, {0, 0, 6}, {0, 0, -6}};
	// Facing west spreads the line along z, so these offsets rebuild it at spacing 6. Adding 3 to
	// x undoes the last step back, and at least one of the three places must then be blocked.
	EXPECT_FALSE(PL_AIPlayerContainer::ArePositionsFree(offsets.data(), QC_Vector3f(line[0].x + 3.0f, 0.0f, 1200.0f), 3, myTypes.data()));
}

TEST_F(PL_AIPlayerContainerPositionsTest, ApproachRowsFillBothSidesUntilASideMeetsTheWater)
{
	struct Case
	{
		const char* myName;
		QC_Vector3f myDestination;
		std::vector<std::vector<f32>> myExpected;
	};
	const f32 shore = myShore;
	// The rows hold x and z only. On open ground the sides alternate as 800, 805, 795, 810, 790.
	// With a blocked destination, no row is built and the destination is repeated.
	const Case cases[] = {
		{"open ground", QC_Vector3f(800, 0, 900), {{800, 900}, {805, 900}, {795, 900}, {810, 900}, {790, 900}}},
		// The east side closes at the water; the west side goes on.
		{"on the shore", QC_Vector3f(shore, 0, 1200), {{shore, 1200}, {shore - 5, 1200}, {shore - 10, 1200}, {shore - 15, 1200}, {shore - 20, 1200}}},
		{"in the lake: all at the destination", QC_Vector3f(360, 0, 1200), {{360, 1200}, {360, 1200}, {360, 1200}, {360, 1200}, {360, 1200}}},
	};
	for (const Case& c : cases)
	{
		std::vector<QC_Vector3f> positions(c.myExpected.size());
		// The start lies 100 units behind the destination along z, in agreement with the direction
		// (0, 1) passed below.
		const QC_Vector3f start(c.myDestination.x, 0.0f, c.myDestination.z - 100.0f);
		PL_AIPlayerContainer::GetApproachPositions(start, s32(positions.size()), c.myDestination, positions.data(), myTypes.data(), 5.0f, 0.0f, 1.0f);
		for (size_t i = 0; i < positions.size(); ++i)
		{
			EXPECT_FLOAT_EQ(positions[i].x, c.myExpected[i][0]) << c.myName << " " << i;
			EXPECT_FLOAT_EQ(positions[i].z, c.myExpected[i][1]) << c.myName << " " << i;
		}
	}
}

TEST_F(PL_AIPlayerContainerPositionsTest, SpreadingMovesAWetPositionAshoreAwayFromTheOthers)
{
	// The two points start 35 apart, one on land and one in the water, so only the second has a
	// reason to move.
	const QC_Vector3f reference(myShore - 20.0f, 0.0f, 1200.0f);
	const QC_Vector3f wet(myShore + 15.0f, 0.0f, 1200.0f);
	// Without this the test could pass with nothing to move.
	ASSERT_TRUE(PL_AIPlayerContainer::IsPositionBlocked(wet, locInfantry));
	std::vector<QC_Vector3f> positions = {reference, wet};
	PL_AIPlayerContainer::SpreadPositions(positions.data(), 2, myTypes.data());
	ExpectAt(positions[0], reference.x, reference.z, 0);
	ExpectAllFree(positions);
	// Distance is measured on the ground plane, leaving out y. The limit of 8 rules out a result
	// that comes ashore right beside the reference.
	const f32 apart = std::sqrt((positions[1].x - reference.x) * (positions[1].x - reference.x) + (positions[1].z - reference.z) * (positions[1].z - reference.z));
	EXPECT_GE(apart, 8.0f);
	// Helicopters stand anywhere.
	EXPECT_FALSE(PL_AIPlayerContainer::IsPositionBlocked(wet, 3));
}
