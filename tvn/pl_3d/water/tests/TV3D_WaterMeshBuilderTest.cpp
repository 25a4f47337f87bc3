// The water mesh builder on small synthetic grounds: the plain grid under
// deep water, nothing inside the map where the ground stands above it, a
// shore refined without T-junctions (read back by numpy), subdivision off,
// cancelling, progress, and the vertex cap; and the ground queries the
// builder and the lighting walk over.
#include "TV3D_WaterMeshBuilder.h"
#include "PL3D_ScriptVerdict.h"

#include "PLCO_Map.h"
#include "TV3D_ProgressObject.h"
#include "TV3D_Water.h"
#include "TV3D_WaterGetGroundYObject.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
	constexpr f32 locWaterY = 4.0f;
	constexpr s32 locGridSide = 513;

	// A height grid of the map's size (one sample every 3 units), sampled as
	// the map samples its own, with an optional ground object raising a box.
	class GridGround : public TV3D_WaterGetGroundYObject
	{
	public:
		explicit GridGround(const std::function<f32(f32, f32)>& aHeight)
			: myGrid(std::size_t(locGridSide) * locGridSide)
		{
			for (s32 z = 0; z < locGridSide; ++z)
				for (s32 x = 0; x < locGridSide; ++x)
				{
					const f32 height = std::clamp(aHeight(f32(x) * 3.0f, f32(z) * 3.0f), 0.0f, 127.0f);
					myGrid[std::size_t(z) * locGridSide + std::size_t(x)] = u16(std::lround(height * 512.0f));
				}
		}
		f32 GetGroundY(f32 aX, f32 aZ, bool anIncludeObjectsFlag) override
		{
			const f32 x = std::clamp(aX, 0.0f, 1536.0f);
			const f32 z = std::clamp(aZ, 0.0f, 1536.0f);
			const f32 ground = PLCO_Map::SampleHeightField(myGrid.data(), locGridSide, locGridSide, x, z);
			const bool onObjectFlag = x >= myObjectBox[0] && x <= myObjectBox[2] && z >= myObjectBox[1] && z <= myObjectBox[3];
			if (anIncludeObjectsFlag && onObjectFlag && myObjectTop > ground)
				return myObjectTop;
			return ground;
		}

		std::vector<u16> myGrid;
		f32 myObjectBox[4] = {1.0f, 1.0f, 0.0f, 0.0f};
		f32 myObjectTop = 0.0f;
	};

	// Sets the cancel flag at its aCancelAtCall-th report.
	class CancellingProgress : public TV3D_ProgressObject
	{
	public:
		void WaterProgressCallback() override
		{
			++myCalls;
			if (myCalls == myCancelAtCall)
				myCancelFlag = true;
		}
		s32 myCalls = 0;
		s32 myCancelAtCall = -1;
	};

	f32 locDistanceToCentre(f32 aX, f32 aZ)
	{
		return std::sqrt((aX - 768.0f) * (aX - 768.0f) + (aZ - 768.0f) * (aZ - 768.0f));
	}

	// An island at the map's centre: 8 at its top, the shore 160 units out.
	f32 locIsland(f32 aX, f32 aZ)
	{
		return 8.0f - locDistanceToCentre(aX, aZ) / 40.0f;
	}

	struct Mesh
	{
		std::vector<TV3D_WaterMeshPoint> myVerts;
		std::vector<s32> myIndices;
	};

	Mesh locMesh(const TV3D_WaterMeshBuilder& aBuilder)
	{
		Mesh mesh;
		mesh.myVerts.resize(std::size_t(aBuilder.myWelder.GetVertexCount()));
		aBuilder.myWelder.CopyVertices(mesh.myVerts.data());
		for (s32 i = 0; i < aBuilder.myWelder.GetIndexCount(); ++i)
			mesh.myIndices.push_back(aBuilder.myWelder.GetIndex(i));
		return mesh;
	}

	s32 locTrianglesInsideMap(const Mesh& aMesh)
	{
		s32 inside = 0;
		for (std::size_t t = 0; t + 2 < aMesh.myIndices.size(); t += 3)
		{
			f32 x = 0.0f;
			f32 z = 0.0f;
			for (std::size_t k = 0; k < 3; ++k)
			{
				x += aMesh.myVerts[std::size_t(aMesh.myIndices[t + k])].myX / 3.0f;
				z += aMesh.myVerts[std::size_t(aMesh.myIndices[t + k])].myZ / 3.0f;
			}
			if (x > 0.0f && x < 1536.0f && z > 0.0f && z < 1536.0f)
				++inside;
		}
		return inside;
	}

	// The numpy reader's verdict on the mesh ("OK: ..." or "FAIL: ...").
	std::string locCheckTJunctions(const Mesh& aMesh, const std::string& aPath)
	{
		{
			std::ofstream out(aPath);
			out << aMesh.myVerts.size() << ' ' << aMesh.myIndices.size() / 3 << '\n';
			char line[64];
			for (const TV3D_WaterMeshPoint& v : aMesh.myVerts)
			{
				std::snprintf(line, sizeof(line), "%.9g %.9g\n", double(v.myX), double(v.myZ));
				out << line;
			}
			for (std::size_t t = 0; t + 2 < aMesh.myIndices.size(); t += 3)
				out << aMesh.myIndices[t] << ' ' << aMesh.myIndices[t + 1] << ' ' << aMesh.myIndices[t + 2] << '\n';
		}
		return PL3D_ScriptVerdict(std::string(TVN_SYSTEM_PYTHON) + " " + TVN_WATER_MESH_CHECK + " '" + aPath + "'");
	}

	class TV3D_WaterMeshBuilderTest : public ::testing::Test
	{
	protected:
		// Builds over aGround with subdivision on or off; the mesh in myMesh.
		bool Build(GridGround& aGround, bool aSubdivideFlag)
		{
			myWater.myGroundYObject = &aGround;
			TV3D_WaterMeshBuilder builder(myWater, locWaterY);
			builder.Reset(aSubdivideFlag, locWaterY, 0.5f);
			const bool builtFlag = builder.BuildWaterMesh();
			myMesh = locMesh(builder);
			myTriangleCount = builder.myTriangles.Count();
			if (builtFlag)
			{
				EXPECT_TRUE(builder.CopyMesh(myWater.myMeshVerts, myWater.myMeshIndices));
			}
			return builtFlag;
		}

		LogCapture myLog;
		TV3D_Water myWater;
		Mesh myMesh;
		s32 myTriangleCount = 0;
	};
}

TEST_F(TV3D_WaterMeshBuilderTest, GroundDeepBelowTheWaterGivesThePlainGridIntoTheWatersArrays)
{
	GridGround ground([](f32, f32) { return locWaterY - 2.0f; });
	TV3D_ProgressObject progress;
	myWater.myProgressObject = &progress;
	ASSERT_TRUE(Build(ground, true)) << myLog.Joined();

	EXPECT_EQ(myMesh.myVerts.size(), 161u * 161u);
	EXPECT_EQ(myMesh.myIndices.size(), 3u * 51200u);
	EXPECT_EQ(myTriangleCount, 51200) << "nothing split";
	EXPECT_EQ(myLog.CountContaining("WATER - Removed 0 of 51200 triangles "), 1) << myLog.Joined();
	// The phases' shares add up to the build's share (less what the many
	// small 32-bit steps lose).
	EXPECT_NEAR(progress.myProgress, 0.5f, 2e-3f);
	EXPECT_TRUE(myLog.Contains("    2% completed")) << myLog.Joined();

	ASSERT_EQ(myWater.myMeshVerts.Count(), 161 * 161);
	ASSERT_EQ(myWater.myMeshIndices.Count(), 3 * 51200);
	// Row by row, 12 units apart over the map; the ring pushed outwards.
	const TV3D_WaterVertex& corner = myWater.myMeshVerts[0];
	EXPECT_EQ(corner.myY, locWaterY);
	EXPECT_EQ(corner.myColor, 0xFFFFFFFFu);
	bool mapCornerFlag = false;
	for (const TV3D_WaterVertex& v : myWater.myMeshVerts)
		mapCornerFlag = mapCornerFlag || (v.myX == 0.0f && v.myZ == 0.0f);
	EXPECT_TRUE(mapCornerFlag);
	f32 farthest = 0.0f;
	for (const TV3D_WaterVertex& v : myWater.myMeshVerts)
		farthest = std::max(farthest, std::abs(v.myX - 768.0f));
	EXPECT_NEAR(farthest, 768.0f + 192.0f + 6.0f * std::pow(16.35f, 2.2f), 1.0f) << "the outermost ring";
}

TEST_F(TV3D_WaterMeshBuilderTest, GroundAboveTheWaterLeavesNothingInsideTheMapAndStillSucceeds)
{
	GridGround ground([](f32, f32) { return locWaterY + 3.0f; });
	ASSERT_TRUE(Build(ground, true)) << myLog.Joined();
	EXPECT_EQ(locTrianglesInsideMap(myMesh), 0);
}

TEST_F(TV3D_WaterMeshBuilderTest, AShoreIsRefinedWithoutTJunctions)
{
	GridGround ground(locIsland);
	ASSERT_TRUE(Build(ground, true)) << myLog.Joined();
	EXPECT_GT(myTriangleCount, 51200) << "the shore split";
	EXPECT_GT(myMesh.myVerts.size(), 161u * 161u);
	EXPECT_LT(myMesh.myVerts.size(), 60000u);
	EXPECT_TRUE(myLog.Contains("  Water: Fixing T-Junctions ")) << myLog.Joined();

	// Refined to the smallest side along the shore, and no triangle on dry
	// land around the top.
	f32 shortest = 1e9f;
	for (std::size_t t = 0; t < myMesh.myIndices.size(); t += 3)
	{
		const TV3D_WaterMeshPoint& a = myMesh.myVerts[std::size_t(myMesh.myIndices[t])];
		const TV3D_WaterMeshPoint& b = myMesh.myVerts[std::size_t(myMesh.myIndices[t + 1])];
		shortest = std::min(shortest, std::hypot(b.myX - a.myX, b.myZ - a.myZ));
		EXPECT_GT(locDistanceToCentre(a.myX, a.myZ), 150.0f) << "a vertex high on the island";
	}
	EXPECT_NEAR(shortest, 3.0f, 1e-4f);

	const TestTempFolder folder;
	const std::string verdict = locCheckTJunctions(myMesh, folder.Path() + "/shore_mesh.txt");
	EXPECT_EQ(verdict.rfind("OK:", 0), 0u) << verdict;
}

TEST_F(TV3D_WaterMeshBuilderTest, WithoutSubdivisionTheDryTrianglesGoAndNothingIsSplit)
{
	GridGround ground(locIsland);
	ASSERT_TRUE(Build(ground, false)) << myLog.Joined();
	EXPECT_EQ(myTriangleCount, 51200);
	EXPECT_LT(myMesh.myIndices.size(), 3u * 51200u) << "the island's triangles removed";
	EXPECT_FALSE(myLog.Contains("Fixing T-Junctions")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("  Water: Subdividing Triangles (No Subdivide)")) << myLog.Joined();
	for (const TV3D_WaterMeshPoint& v : myMesh.myVerts)
	{
		if (v.myX >= 0.0f && v.myX <= 1536.0f && v.myZ >= 0.0f && v.myZ <= 1536.0f)
		{
			ASSERT_EQ(std::fmod(v.myX, 12.0f) + std::fmod(v.myZ, 12.0f), 0.0f) << v.myX << " " << v.myZ;
		}
	}
}

TEST_F(TV3D_WaterMeshBuilderTest, GroundObjectsOverShallowFlatGroundStillSplit)
{
	// Flat ground 2 below the water is never split (the plain grid above);
	// a bridge standing over it is.
	GridGround bridged([](f32, f32) { return locWaterY - 2.0f; });
	bridged.myObjectBox[0] = 600.0f;
	bridged.myObjectBox[1] = 700.0f;
	bridged.myObjectBox[2] = 900.0f;
	bridged.myObjectBox[3] = 720.0f;
	bridged.myObjectTop = locWaterY + 1.0f;
	ASSERT_TRUE(Build(bridged, true));
	EXPECT_GT(myTriangleCount, 51200);
}

TEST_F(TV3D_WaterMeshBuilderTest, TheCancelFlagStopsTheBuildAtItsNextStep)
{
	GridGround ground(locIsland);
	// Before the build, at the first report, and late in the subdivision.
	for (const s32 cancelAt : {0, 1, 40})
	{
		CancellingProgress progress;
		progress.Reset();
		progress.myCancelAtCall = cancelAt;
		progress.myCancelFlag = cancelAt == 0;
		myWater.myProgressObject = &progress;
		myLog.Clear();
		EXPECT_FALSE(Build(ground, true)) << cancelAt;
		EXPECT_EQ(progress.myCalls, cancelAt) << "no report after the cancel";
		EXPECT_FALSE(myLog.Contains("Removing identical vertices")) << cancelAt;
	}
}

TEST_F(TV3D_WaterMeshBuilderTest, PastSixtyThousandVerticesTheRestIsDroppedAndLogged)
{
	// A rough band crossing the water over a large square of the map.
	GridGround ground([](f32 aX, f32 aZ) {
		const bool roughFlag = aX > 300.0f && aX < 1000.0f && aZ > 300.0f && aZ < 1000.0f;
		return roughFlag ? locWaterY + 1.5f * std::sin(aX * 0.9f) * std::cos(aZ * 0.7f) : locWaterY - 2.0f;
	});
	ASSERT_TRUE(Build(ground, true)) << myLog.Joined();
	EXPECT_EQ(myLog.CountContaining("WATER - stopping because of too many verts "), 1) << myLog.Joined();
	EXPECT_GT(myMesh.myVerts.size(), 60000u);
	EXPECT_LE(myMesh.myVerts.size(), 60003u);
	EXPECT_EQ(myWater.myMeshVerts.Count(), s32(myMesh.myVerts.size()));
}

TEST_F(TV3D_WaterMeshBuilderTest, AnArrayThatCannotGrowFailsTheBuild)
{
	// Room for the grid's triangles and a few splits, and no growing.
	GridGround ground(locIsland);
	myWater.myGroundYObject = &ground;
	TV3D_WaterMeshBuilder builder(myWater, locWaterY);
	ASSERT_TRUE(builder.myTriangles.Init(52000, 0));
	EXPECT_FALSE(builder.BuildWaterMesh());
	EXPECT_EQ(myLog.CountContaining("WATER - out of memory at "), 1) << myLog.Joined();
	EXPECT_FALSE(myLog.Contains("Removing identical vertices"));
	EXPECT_LE(builder.myTriangles.Count(), 52000);
}

TEST(TV3D_WaterGetGroundYObject, SegmentAndFreeDistanceQueriesWalkTheGround)
{
	// A wall 6 high from x = 300 on.
	GridGround ground([](f32 aX, f32) { return aX >= 300.0f ? 6.0f : 1.0f; });
	EXPECT_FALSE(ground.IsSegmentBlocked(QC_Vector3f(100.0f, 4.0f, 500.0f), QC_Vector3f(290.0f, 4.0f, 500.0f), false));
	EXPECT_TRUE(ground.IsSegmentBlocked(QC_Vector3f(100.0f, 4.0f, 500.0f), QC_Vector3f(400.0f, 4.0f, 500.0f), false));
	EXPECT_FALSE(ground.IsSegmentBlocked(QC_Vector3f(100.0f, 4.0f, 500.0f), QC_Vector3f(400.0f, 8.0f, 500.0f), false));

	const f32 free = ground.GetFreeDistance(QC_Vector3f(100.0f, 4.0f, 500.0f), QC_Vector3f(1.0f, 0.0f, 0.0f), 500.0f);
	EXPECT_GE(free, 197.0f);
	EXPECT_LE(free, 201.5f);
	EXPECT_EQ(ground.GetFreeDistance(QC_Vector3f(100.0f, 4.0f, 500.0f), QC_Vector3f(-1.0f, 0.0f, 0.0f), 90.0f), 90.0f);
	// Straight up never leaves the origin: answered, not walked forever.
	EXPECT_EQ(ground.GetFreeDistance(QC_Vector3f(100.0f, 4.0f, 500.0f), QC_Vector3f(0.0f, 1.0f, 0.0f), 90.0f), 90.0f);

	// The water's own query without a map: flat ground at 0.
	TV3D_WaterGetGroundYObject mapGround;
	EXPECT_EQ(mapGround.GetGroundY(10.0f, 10.0f, true), 0.0f);
}
