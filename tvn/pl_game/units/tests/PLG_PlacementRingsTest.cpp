#include "PLG_PlacementRings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
	f32 DistanceOnPlane(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		return std::sqrt((aA.x - aB.x) * (aA.x - aB.x) + (aA.z - aB.z) * (aA.z - aB.z));
	}
}

TEST(PLG_PlacementRings, TheBasePointComesFirstAtHeightZero)
{
	s32 offered = 0;
	const QC_Vector3f found = PLG_SearchPlacementRings(QC_Vector3f(50, 7, 60), 10.0f, [&](const QC_Vector3f&) { return ++offered > 0; });
	EXPECT_EQ(found, QC_Vector3f(50, 0, 60));
	EXPECT_EQ(offered, 1);
}

TEST(PLG_PlacementRings, RingsGrowByTheStepAndGainFourPointsUpTo101)
{
	const QC_Vector3f base(200, 0, 300);
	for (f32 step : {PLG_PlacementRings::ourRingStep, PLG_PlacementRings::ourSquadRingStep})
	{
		SCOPED_TRACE(step);
		std::vector<QC_Vector3f> offered;
		const QC_Vector3f found = PLG_SearchPlacementRings(base, step, [&](const QC_Vector3f& aPoint)
		{
			offered.push_back(aPoint);
			return false;
		});
		// Nothing accepted: the base point.
		EXPECT_EQ(found, base);

		// Split the candidates into rings by their distance.
		ASSERT_FALSE(offered.empty());
		EXPECT_EQ(offered[0], base);
		std::size_t next = 1;
		s32 expectedPoints = 1;
		s32 rings = 0;
		for (f32 radius = step; radius <= 1500.0f; radius += step, ++rings)
		{
			if (expectedPoints < 100)
				expectedPoints += 4;
			ASSERT_LE(next + std::size_t(expectedPoints), offered.size());
			for (s32 point = 0; point < expectedPoints; ++point)
			{
				const QC_Vector3f& candidate = offered[next + std::size_t(point)];
				ASSERT_NEAR(DistanceOnPlane(candidate, base), radius, radius * 1e-4f) << "ring " << rings << " point " << point;
				EXPECT_EQ(candidate.y, 0.0f);
			}
			// The ring's last point is back at angle 0 (direction +x).
			const QC_Vector3f& last = offered[next + std::size_t(expectedPoints) - 1];
			EXPECT_NEAR(last.z, base.z, radius * 1e-3f);
			EXPECT_GT(last.x, base.x);
			next += std::size_t(expectedPoints);
		}
		EXPECT_EQ(next, offered.size());
		EXPECT_EQ(rings, step == 10.0f ? 150 : 375);
	}
}

TEST(PLG_PlacementRings, TheFirstAcceptedCandidateOfTheNearestRingWins)
{
	const QC_Vector3f base(0, 0, 0);
	// Everything within 25 units is taken: the 10-unit rings find their
	// spot on the ring of 30, the squad rings on the ring of 28.
	auto farEnough = [&](const QC_Vector3f& aPoint) { return DistanceOnPlane(aPoint, base) >= 25.0f; };
	EXPECT_NEAR(DistanceOnPlane(PLG_SearchPlacementRings(base, 10.0f, farEnough), base), 30.0f, 1e-3f);
	EXPECT_NEAR(DistanceOnPlane(PLG_SearchPlacementRings(base, 4.0f, farEnough), base), 28.0f, 1e-3f);
	// The first point of a ring is one angle step past +x, turning toward +z.
	const QC_Vector3f first = PLG_SearchPlacementRings(base, 10.0f, farEnough);
	const f32 step = 6.2830338f / 13.0f;
	EXPECT_NEAR(first.x, 30.0f * std::cos(step), 1e-3f);
	EXPECT_NEAR(first.z, 30.0f * std::sin(step), 1e-3f);
}
