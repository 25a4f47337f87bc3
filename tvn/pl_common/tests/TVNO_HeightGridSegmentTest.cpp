// The terrain's segment query through the max-height pyramid, on a 129 x 129
// grid of hills with a plateau and a post, against the nearest crossings that
// an independent reference finds by testing every triangle
// (tools/fixtures/ground_reference.py, which also writes the grid).
#include "TVNO_CollisionObject_Heightfield.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
	struct GridCase
	{
		const char* myLabel;
		QC_Vector3f myStart;
		QC_Vector3f myEnd;
		bool myHitFlag;
		QC_Vector3f myHit;
		QC_Vector3f myNormal;
		bool myNormalFlag; // false: the crossing lies on a cell side
	};

#include "grid_cases.inc"

	// Little-endian 16-bit samples, row-major by z.
	std::vector<u16> ReadGrid()
	{
		std::ifstream file(std::string(TVN_GROUND_FIXTURES) + "/grid.raw", std::ios::binary);
		std::vector<u16> samples(size_t(locGridSide) * size_t(locGridSide));
		for (u16& sample : samples)
		{
			unsigned char bytes[2] = {};
			file.read(reinterpret_cast<char*>(bytes), 2);
			sample = u16(bytes[0] | (bytes[1] << 8));
		}
		EXPECT_TRUE(file.good());
		return samples;
	}
}

TEST(TVNO_HeightGridSegment, FirstHitsAgreeWithEveryTriangleTestedInTurn)
{
	const std::vector<u16> samples = ReadGrid();
	const float largest = float(locGridSide - 1) * 3.0f;
	TVNO_CollisionObject_Heightfield* field = new TVNO_CollisionObject_Heightfield(samples.data(), locGridSide, locGridSide, largest, largest);
	field->AddReference();
	ASSERT_EQ(field->GetPyramid().GetLevelCount(), 2) << "the walk descends from a coarser level";
	for (const GridCase& c : locGridCases)
	{
		QC_Vector3f hit(-1.0f, -1.0f, -1.0f);
		QC_Vector3f normal;
		ASSERT_EQ(field->IntersectSegment(c.myStart, c.myEnd, hit, normal), c.myHitFlag) << c.myLabel;
		if (!c.myHitFlag)
			continue;
		EXPECT_NEAR(hit.x, c.myHit.x, 2e-3f) << c.myLabel;
		EXPECT_NEAR(hit.y, c.myHit.y, 2e-3f) << c.myLabel;
		EXPECT_NEAR(hit.z, c.myHit.z, 2e-3f) << c.myLabel;
		if (c.myNormalFlag)
		{
			EXPECT_NEAR(normal.x, c.myNormal.x, 1e-4f) << c.myLabel;
			EXPECT_NEAR(normal.y, c.myNormal.y, 1e-4f) << c.myLabel;
			EXPECT_NEAR(normal.z, c.myNormal.z, 1e-4f) << c.myLabel;
		}
	}
	field->Release();
}
