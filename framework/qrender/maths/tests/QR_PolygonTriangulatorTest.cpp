// Ear clipping of planar polygons: which ear goes first, the positions the
// output holds, concave outlines covered exactly, and polygons in any plane.
#include "QR_PolygonTriangulator.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// Triangulates the outline (x, y) in the plane z = 0 with the vertex
	// numbers 0 to n - 1.
	std::vector<s32> TriangulateOutline(const std::vector<QC_Vector3f>& aPoints)
	{
		std::vector<s32> numbers;
		for (s32 i = 0; i < s32(aPoints.size()); ++i)
			numbers.push_back(i);
		QR_PolygonTriangulator triangulator;
		QC_GrowingArray<s32> output;
		output.Init(16, 16);
		triangulator.Triangulate(&aPoints[0].x, numbers.data(), s32(numbers.size()), output);
		return std::vector<s32>(output.begin(), output.end());
	}

	struct TriangulationCase
	{
		const char* myName;
		std::vector<QC_Vector3f> myPoints;
		std::vector<s32> myExpected;
	};

	TEST(QR_PolygonTriangulator, CutsTheShortestDiagonalFirst)
	{
		const TriangulationCase cases[] = {
			{"triangle", {{0, 0, 0}, {3, 0, 0}, {0, 2, 0}}, {0, 1, 2}},
			{"collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {}},
			{"two corners", {{0, 0, 0}, {1, 0, 0}}, {}},
			// Equal diagonals: the first candidate wins.
			{"unit square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3}},
			// The diagonal 1-3 is the shorter: corner 2 is cut first.
			{"kite", {{0, 0, 0}, {2, -1, 0}, {4, 0, 0}, {2, 1, 0}}, {1, 2, 3, 0, 1, 3}},
			// Clockwise seen from +z: the normal turns, the winding is kept.
			{"clockwise square", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3}},
		};
		for (const TriangulationCase& entry : cases)
			EXPECT_EQ(TriangulateOutline(entry.myPoints), entry.myExpected) << entry.myName;
	}

	// Twice the signed area of the triangle, seen from +z.
	float TriangleArea2(const QC_Vector3f& aA, const QC_Vector3f& aB, const QC_Vector3f& aC)
	{
		return (aB.x - aA.x) * (aC.y - aA.y) - (aC.x - aA.x) * (aB.y - aA.y);
	}

	TEST(QR_PolygonTriangulator, LShapedHexagonIsCoveredExactly)
	{
		const std::vector<QC_Vector3f> outline = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
		float shoelace2 = 0.0f;
		for (size_t i = 0; i < outline.size(); ++i)
		{
			const QC_Vector3f& a = outline[i];
			const QC_Vector3f& b = outline[(i + 1) % outline.size()];
			shoelace2 += a.x * b.y - b.x * a.y;
		}
		ASSERT_EQ(shoelace2, 6.0f);

		const std::vector<s32> triangles = TriangulateOutline(outline);
		ASSERT_EQ(triangles.size(), 12u);
		float sum2 = 0.0f;
		for (size_t i = 0; i < triangles.size(); i += 3)
		{
			const float area2 = TriangleArea2(outline[triangles[i]], outline[triangles[i + 1]], outline[triangles[i + 2]]);
			// Every triangle keeps the outline's winding: none is folded over.
			EXPECT_GT(area2, 0.0f) << i / 3;
			sum2 += area2;
		}
		EXPECT_FLOAT_EQ(sum2, shoelace2);

		// The same outline in the plane x = 5 gives the same triangles.
		std::vector<QC_Vector3f> turned;
		for (const QC_Vector3f& point : outline)
			turned.push_back(QC_Vector3f(5.0f, point.x, point.y));
		EXPECT_EQ(TriangulateOutline(turned), triangles);
	}

	TEST(QR_PolygonTriangulator, OutputHoldsPositionsInTheGivenList)
	{
		std::vector<QC_Vector3f> points(100);
		points[40] = QC_Vector3f(0, 0, 0);
		points[17] = QC_Vector3f(1, 0, 0);
		points[99] = QC_Vector3f(0, 1, 0);
		const s32 numbers[] = {40, 17, 99};
		QR_PolygonTriangulator triangulator;
		QC_GrowingArray<s32> output;
		output.Init(16, 16);
		triangulator.Triangulate(&points[0].x, numbers, 3, output);
		ASSERT_EQ(output.Count(), 3);
		EXPECT_EQ(output[0], 0);
		EXPECT_EQ(output[1], 1);
		EXPECT_EQ(output[2], 2);
		// Reused for the next polygon, appending to the same output; too few
		// corners add nothing.
		triangulator.Triangulate(&points[0].x, numbers, 3, output);
		triangulator.Triangulate(&points[0].x, numbers, 2, output);
		ASSERT_EQ(output.Count(), 6);
		EXPECT_EQ(output[3], 0);
		EXPECT_EQ(output[5], 2);
	}
}
