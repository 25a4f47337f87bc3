// The water's vertex lighting on a synthetic ground (a round island and a
// ridge in shallow water, a 64 x 64 grid of vertices 3 units apart),
// against a numpy model of the rules (tools/fixtures/water_reference.py):
// each channel within 1. And the re-creation on a small map: both meshes
// built, lit and put in vertex-cache order (the same triangles), and a
// cancelled lighting pass leaving no mesh.
#include "TV3D_Water.h"

#include "TV3D_ProgressObject.h"
#include "TV3D_WaterMeshBuilder.h"
#include "TV3D_WaterGetGroundYObject.h"

#include "LogCapture.h"
#include "TV3D_WaterReference.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
	// The model's ground (water_reference.py's ground(), in float).
	class IslandAndRidgeGround : public TV3D_WaterGetGroundYObject
	{
	public:
		f32 GetGroundY(f32 aX, f32 aZ, bool /*anIncludeObjectsFlag*/) override
		{
			const f32 dx = aX - 100.0f;
			const f32 dz = aZ - 100.0f;
			const f32 island = 14.0f - 0.004f * (dx * dx + dz * dz);
			const f32 rx = aX - 150.0f;
			const f32 ridge = 9.0f - 0.05f * (rx * rx);
			return std::max(std::max(0.0f, island), ridge);
		}
	};


	// Stops the computation at its aCancelAtCall-th step.
	class CancelWhileLighting : public TV3D_ProgressObject
	{
	public:
		void WaterProgressCallback() override
		{
			if (++myCalls == myCancelAtCall)
				myCancelFlag = true;
		}
		s32 myCalls = 0;
		s32 myCancelAtCall = -1;
	};
}

TEST(TV3D_WaterLightingTest, EveryVertexOfA64By64GridIsLitAsTheNumpyModelLightsIt)
{
	TestTempFolder folder;
	IslandAndRidgeGround ground;
	TV3D_Water water;
	water.myGroundYObject = &ground;
	// A low sun from the east: its rays end part-way down the far point.
	QC_Vector3f light(-0.9f, -0.1f, 0.3f);
	light = light * (1.0f / light.Length());
	const f32 level = 4.0f;
	const std::string path = folder.Path() + "/lighting.txt";
	{
		std::ofstream out(path);
		char line[96];
		std::snprintf(line, sizeof(line), "%.9g %.9g %.9g %.9g\n", double(light.x), double(light.y), double(light.z), double(level));
		out << line;
		for (s32 j = 0; j < 64; ++j)
			for (s32 i = 0; i < 64; ++i)
			{
				const f32 x = 10.0f + 3.0f * f32(i);
				const f32 z = 10.0f + 3.0f * f32(j);
				std::snprintf(line, sizeof(line), "%.9g %.9g %08x\n", double(x), double(z), water.LightVertex(x, z, level, light));
				out << line;
			}
	}
	const std::string verdict = TV3D_RunWaterReference("lighting", path);
	EXPECT_EQ(verdict.rfind("OK:", 0), 0u) << verdict;
	// Open water far from the shore: full light and openness; the shoreline
	// of a flat bed at the water level's depth gives alpha 127.
	EXPECT_EQ(water.LightVertex(20.0f, 190.0f, level, QC_Vector3f(0.0f, -1.0f, 0.0f)), 0xE5FFFFFFu);
	EXPECT_EQ(water.LightVertex(20.0f, 190.0f, 0.0f, QC_Vector3f(0.0f, -1.0f, 0.0f)) >> 24, 127u);
}

TEST(TV3D_WaterLightingTest, ReCreationLightsTheFullMeshOrdersBothForTheCacheAndACancelLeavesNoMesh)
{
	LogCapture log;
	IslandAndRidgeGround ground;
	TV3D_Water water;
	water.myGroundYObject = &ground;
	const QC_Vector3f light(0.0f, -1.0f, 0.0f);
	ASSERT_TRUE(water.ReCreateWaterMesh(4.0f, light)) << log.Joined();
	EXPECT_TRUE(log.Contains("Entire water mesh built.  Verts: ")) << log.Joined();
	ASSERT_GT(water.myMeshVerts.Count(), 0);
	ASSERT_GT(water.myLowMeshVerts.Count(), 0);
	EXPECT_EQ(water.myProgressObject, &water.myDefaultProgressObject);
	// Each full vertex has the colour its lighting gives; the low ones are
	// white.
	for (s32 i = 0; i < water.myMeshVerts.Count(); i += 97)
	{
		const TV3D_WaterVertex& v = water.myMeshVerts[i];
		EXPECT_EQ(v.myColor, water.LightVertex(v.myX, v.myZ, 4.0f, light)) << i;
		EXPECT_EQ(v.myY, 4.0f);
	}
	for (s32 i = 0; i < water.myLowMeshVerts.Count(); ++i)
		ASSERT_EQ(water.myLowMeshVerts[i].myColor, 0xFFFFFFFFu);
	// The reordered list holds the builder's triangles (as sets of corners).
	TV3D_WaterMeshBuilder builder(water, 4.0f);
	builder.Reset(true, 4.0f, 0.5f);
	ASSERT_TRUE(builder.BuildWaterMesh());
	TV3D_Water plain;
	ASSERT_TRUE(builder.CopyMesh(plain.myMeshVerts, plain.myMeshIndices));
	const auto triangles = [](const QC_GrowingArray<u16>& anIndices) {
		std::multiset<std::array<u16, 3>> result;
		for (s32 t = 0; t + 2 < anIndices.Count(); t += 3)
		{
			std::array<u16, 3> corners = {anIndices[t], anIndices[t + 1], anIndices[t + 2]};
			std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
			result.insert(corners);
		}
		return result;
	};
	EXPECT_EQ(triangles(water.myMeshIndices), triangles(plain.myMeshIndices));
	EXPECT_NE(std::vector<u16>(water.myMeshIndices.GetData(), water.myMeshIndices.GetData() + water.myMeshIndices.Count()),
		std::vector<u16>(plain.myMeshIndices.GetData(), plain.myMeshIndices.GetData() + plain.myMeshIndices.Count()))
		<< "the order changed";

	// Cancelled while lighting (after the first build's reports): both
	// meshes go and the result is false.
	CancelWhileLighting progress;
	progress.myCancelAtCall = 130;
	water.myProgressObject = &progress;
	EXPECT_FALSE(water.ReCreateWaterMesh(4.0f, light));
	EXPECT_EQ(water.myMeshVerts.Count(), 0);
	EXPECT_EQ(water.myLowMeshVerts.Count(), 0);
	EXPECT_EQ(water.GetNumReflections(), 0);
}
