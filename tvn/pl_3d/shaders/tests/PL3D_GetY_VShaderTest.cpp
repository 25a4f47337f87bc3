/*
 * Checks the ground-following shader by drawing small meshes over a demo map with a recording
 * renderer, then reading back the vertices and the logged draw calls. The fixture points the
 * process-wide renderer, shader instance and frame counter at test values and resets them
 * afterwards. Tests build meshes with MakeMesh or MakeStrip, set the transform with Place, draw,
 * and inspect the outcome through Drawn and Draws. The last test leaves Place out and lets
 * SetConstants find the transform.
 */
#include "PL3D_GetY_VShader.h"

#include "QI_Time.h"
#include "QR_Mesh.h"
#include "QR_RecordingRender.h"
#include "QR_VertexFormat.h"
#include "QR_View.h"

#include "PLCO_DemoMapFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
	// The harbor's ground under the "GETY" shader, drawn on the recording
	// renderer; the vertices it hands over are read back from the dynamic
	// vertex buffer.
	class PL3D_GetY_VShaderTest : public DemoMap
	{
	protected:
		void SetUp() override
		{
			DemoMap::SetUp();
			QR_Render::ourRenderer = &myRender;
			// DrawMesh writes its vertices and indices into these two buffers, so they must exist
			// before the first draw.
			ASSERT_TRUE(myRender.ReserveDynamicVertexBuffer(1 << 16));
			ASSERT_TRUE(myRender.ReserveDynamicIndexBuffer(1 << 12));
			ASSERT_TRUE(PL3D_GetY_VShader::CreateInstance());
			myShader = PL3D_GetY_VShader::ourInstance;
			// The cache test counts its frames on from this number.
			QI_Time::ourFrameCounter = 100;
		}
		void TearDown() override
		{
			for (QR_Mesh* mesh : myMeshes)
				QR_Mesh::Release(mesh);
			PL3D_GetY_VShader::DestroyInstance();
			// A failed assertion can end a test while the switch is still on, which would silence
			// the draws of later tests.
			PL3D_GetY_VShader::ourSuppressFlag = false;
			QR_Render::ourRenderer = nullptr;
			QI_Time::ourFrameCounter = 0;
			DemoMap::TearDown();
		}

		// A mesh of the positions (the rest of each vertex 0), one range over
		// all of it.
		QR_Mesh* MakeMesh(const std::vector<std::array<f32, 3>>& somePositions, const std::vector<u16>& someIndices,
			u32 aPrimitiveType = QR_PRIM_TRIANGLE_LIST, u32 aFormat = QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1)
		{
			QR_Mesh* mesh = QR_Mesh::Create(("getytest_" + std::to_string(myMeshes.size())).c_str());
			myMeshes.push_back(mesh);
			mesh->myVertexFormat = aFormat;
			mesh->myVertexSize = u32(QR_GetVertexSize(aFormat));
			mesh->myVertexCount = u32(somePositions.size());
			mesh->myVertexData = new u8[somePositions.size() * mesh->myVertexSize]();
			// The position goes into the first 12 bytes of each vertex, where DrawMesh reads it
			// whatever the rest of the format holds.
			for (size_t v = 0; v < somePositions.size(); ++v)
				std::memcpy(mesh->myVertexData + v * mesh->myVertexSize, somePositions[v].data(), 12);
			mesh->myIndexCount = u32(someIndices.size());
			mesh->myIndexData = new u16[someIndices.size() + 1];
			std::memcpy(mesh->myIndexData, someIndices.data(), someIndices.size() * sizeof(u16));
			mesh->myPrimitiveType = aPrimitiveType;
			mesh->myLodCount = 1;
			mesh->myLods = new QR_MeshLod[1];
			mesh->myLods[0].myVertexCount = mesh->myVertexCount;
			mesh->myLods[0].myIndexCount = mesh->myIndexCount;
			return mesh;
		}
		// A strip of aCount x 2 vertices along x, 2 units apart, 1 unit wide,
		// aLift above the ground.
		QR_Mesh* MakeStrip(s32 aCount, f32 aLift)
		{
			std::vector<std::array<f32, 3>> positions;
			std::vector<u16> indices;
			// The indices simply count up, so aCount pairs give 2 x aCount indices and two
			// triangles fewer: 5 pairs make 10 indices and 8 triangles.
			for (s32 i = 0; i < aCount; ++i)
			{
				positions.push_back({f32(i) * 2.0f, aLift, 0.0f});
				positions.push_back({f32(i) * 2.0f, aLift, 1.0f});
				indices.push_back(u16(2 * i));
				indices.push_back(u16(2 * i + 1));
			}
			return MakeMesh(positions, indices, QR_PRIM_TRIANGLE_STRIP);
		}
		void Place(f32 anX, f32 aZ)
		{
			// Row-vector layout, with x and z of the translation in elements 12 and 14. A height
			// in element 13 would make no difference, as DrawMesh replaces the placed y.
			const f32 transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, anX, 0, aZ, 1};
			myShader->SetObjectTransform(transform);
		}
		// The position of vertex anIndex as drawn (stride aStride).
		std::array<f32, 3> Drawn(s32 anIndex, u32 aStride) const
		{
			// Counts from the start of the dynamic buffer and adds no base vertex, so index 0 is
			// the buffer's first vertex.
			const auto* buffer = static_cast<const QR_RecordingVertexBuffer*>(myRender.myDynamicVertexBuffer);
			std::array<f32, 3> position;
			std::memcpy(position.data(), buffer->myData.data() + size_t(anIndex) * aStride, 12);
			return position;
		}
		std::vector<std::string> Draws()
		{
			std::vector<std::string> draws;
			for (const std::string& call : myRender.Calls())
			{
				if (call.rfind("DrawIndexedVertexBuffer", 0) == 0)
					draws.push_back(call);
			}
			// Emptying the log means that the next call reports just the draws made since this
			// one.
			myRender.Calls().clear();
			return draws;
		}

		QR_RecordingRender myRender;
		PL3D_GetY_VShader* myShader = nullptr;
		std::vector<QR_Mesh*> myMeshes;
	};
}

TEST_F(PL3D_GetY_VShaderTest, AStripOverTheHillLiesOnTheGround)
{
	// Over the harbor's hill (cells around (300, 200)), along its slope.
	QR_Mesh* strip = MakeStrip(8, 0.5f);
	// The eight pairs run from x = 860 to x = 874.
	Place(860.0f, 590.0f);
	ASSERT_TRUE(myShader->DrawMesh(strip, 0.0f, 0));
	ASSERT_EQ(Draws().size(), 1u);
	f32 lowest = 1e9f, highest = -1e9f;
	for (s32 v = 0; v < 16; ++v)
	{
		const std::array<f32, 3> p = Drawn(v, strip->myVertexSize);
		// Two vertices share each x: vertex 5 belongs to pair 2, at x = 864 and z = 591.
		EXPECT_FLOAT_EQ(p[0], 860.0f + f32(v / 2) * 2.0f);
		EXPECT_FLOAT_EQ(p[2], 590.0f + f32(v % 2));
		EXPECT_NEAR(p[1], myMap->GetGroundY(p[0], p[2], true, true) + 0.5f, 1e-3f) << v;
		lowest = std::min(lowest, p[1]);
		highest = std::max(highest, p[1]);
	}
	// On flat ground the checks above would also pass if one height were used for the whole strip.
	EXPECT_GT(highest - lowest, 1.0f) << "the strip should follow a slope";
}

TEST_F(PL3D_GetY_VShaderTest, WaterLiftsVerticesUnlessTheFormatHasFlag0x800)
{
	// The lake (cells around (120, 400)) lies below the water level 4.
	const f32 x = 360.0f, z = 1200.0f;
	const f32 ground = PLCO_Map::SampleHeightField(myMap->GetHeightMap(), myMap->GetWidth(), myMap->GetHeight(), x, z);
	// If the ground were not under water, both formats would give the same height and the test
	// would show nothing.
	ASSERT_LT(ground, myMap->GetWaterLevel());
	// The first format is lifted to the water level, 4 + 0.5 = 4.5; the second, which has the
	// extra flag, keeps to the lake's bed.
	const struct
	{
		u32 myFormat;
		f32 myExpected;
	} cases[] = {
		{QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1, myMap->GetWaterLevel() + 0.5f},
		{QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_INDICES | QR_VERTEXFLAG_NORMAL | QR_VERTEXFLAG_UV1, ground + 0.5f},
	};
	for (const auto& c : cases)
	{
		// Three vertices are too few for the cache, so the heights are worked out in the draw
		// itself. They share one point because just the height of the first is looked at.
		QR_Mesh* quad = MakeMesh({{0, 0.5f, 0}, {0, 0.5f, 0}, {0, 0.5f, 0}}, {0, 1, 2}, QR_PRIM_TRIANGLE_LIST, c.myFormat);
		Place(x, z);
		ASSERT_TRUE(myShader->DrawMesh(quad, 0.0f, 0));
		EXPECT_NEAR(Drawn(0, quad->myVertexSize)[1], c.myExpected, 1e-3f) << c.myFormat;
	}
}

TEST_F(PL3D_GetY_VShaderTest, PlacementsOfLargerMeshesAreCachedUntilUnusedOrTheGroundChanges)
{
	QR_Mesh* strip = MakeStrip(4, 0.0f); // 8 vertices
	QR_Mesh* quad = MakeStrip(2, 0.0f); // 4 vertices: never cached
	Place(600.0f, 600.0f);
	ASSERT_TRUE(myShader->DrawMesh(quad, 0.0f, 0));
	EXPECT_EQ(myShader->GetCacheCount(), 0);
	ASSERT_TRUE(myShader->DrawMesh(strip, 0.0f, 0));
	// The same placement one frame later finds its entry: the count stays at 1 and the entry's
	// last use becomes frame 101.
	QI_Time::ourFrameCounter = 101;
	ASSERT_TRUE(myShader->DrawMesh(strip, 0.0f, 0));
	EXPECT_EQ(myShader->GetCacheCount(), 1);
	// Moved by any amount: a second entry; the first goes once unused for
	// more than two frames.
	Place(600.0f, 600.001f);
	ASSERT_TRUE(myShader->DrawMesh(strip, 0.0f, 0));
	EXPECT_EQ(myShader->GetCacheCount(), 2);
	// The first entry was last used in frame 101. The limit is 100 in frame 102 and 101 in frame
	// 103, which both keep it, and 102 in frame 104, which frees it. The moved strip is drawn in
	// each of these frames and so stays.
	for (u32 frame = 102; frame <= 104; ++frame)
	{
		QI_Time::ourFrameCounter = frame;
		ASSERT_TRUE(myShader->DrawMesh(strip, 0.0f, 0));
		myShader->PurgeCache();
	}
	ASSERT_EQ(myShader->GetCacheCount(), 1);
	EXPECT_FLOAT_EQ(myShader->GetCacheEntry(0).myTransform[14], 600.001f);
	// A height change 1.5 seconds on keeps the cache; 2.5 seconds empties it.
	myShader->SetHeightChangeTime(1.5f);
	ASSERT_TRUE(myShader->DrawMesh(strip, 0.0f, 0));
	EXPECT_EQ(myShader->GetCacheCount(), 1);
	// Counted from the last emptying at 0: 1.5 is within the 2 seconds, 2.5 is beyond them.
	myShader->SetHeightChangeTime(2.5f);
	Place(610.0f, 600.0f);
	ASSERT_TRUE(myShader->DrawMesh(strip, 0.0f, 0));
	// Had the old entry been kept, the new placement would have made the count 2.
	ASSERT_EQ(myShader->GetCacheCount(), 1);
	EXPECT_FLOAT_EQ(myShader->GetCacheEntry(0).myTransform[12], 610.0f);
}

TEST_F(PL3D_GetY_VShaderTest, PrimitiveCountsAndRangesFollowTheMeshAndGuardSmallCounts)
{
	Place(600.0f, 600.0f);
	QR_Mesh* strip = MakeStrip(5, 0.0f); // 10 indices
	ASSERT_TRUE(myShader->DrawMesh(strip, 0.0f, 0));
	// A strip of 10 indices gives 10 - 2 = 8 primitives.
	EXPECT_EQ(Draws(), std::vector<std::string>{"DrawIndexedVertexBuffer dynvb dynib type=1 vertices=10 primitives=8"});
	// Strips of fewer than three indices and empty variant lists draw nothing.
	QR_Mesh* stub = MakeMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}, QR_PRIM_TRIANGLE_STRIP);
	ASSERT_TRUE(myShader->DrawMesh(stub, 0.0f, 0));
	QR_Mesh* variants = MakeStrip(3, 0.0f);
	// The sub-range count stays 0, so DrawMesh has to return before it takes time 7 modulo that
	// count.
	variants->myLods[0].myKind = QR_MESHLOD_SUBRANGES;
	variants->myLods[0].myInverseSubRangeDistance = 1.0f;
	ASSERT_TRUE(myShader->DrawMesh(variants, 0.0f, 7));
	EXPECT_TRUE(Draws().empty());
	// The suppress switch draws nothing.
	PL3D_GetY_VShader::ourSuppressFlag = true;
	ASSERT_TRUE(myShader->DrawMesh(strip, 0.0f, 0));
	EXPECT_TRUE(Draws().empty());
	PL3D_GetY_VShader::ourSuppressFlag = false;
	// A key below every range's draws the first range.
	QR_Mesh* ranges = MakeStrip(5, 0.0f);
	// MakeMesh allocated this array with new[]. The count has to change along with it, since the
	// choice of range reads the last element through myLodCount.
	delete[] ranges->myLods;
	ranges->myLods = new QR_MeshLod[2];
	ranges->myLodCount = 2;
	ranges->myLods[0] = {10.0f, QR_MESHLOD_PLAIN, 10, 0, 10, 0};
	ranges->myLods[1] = {50.0f, QR_MESHLOD_PLAIN, 6, 0, 6, 0};
	const struct
	{
		// The ranges have keys 10 and 50. Key 1 lies below both and takes the first; 20 takes the
		// second, the first range whose key is not below it; 60 is past the last key and takes the
		// last.
		f32 myKey;
		s32 myVertices;
	} keys[] = {{1.0f, 10}, {20.0f, 6}, {60.0f, 6}};
	for (const auto& k : keys)
	{
		ASSERT_TRUE(myShader->DrawMesh(ranges, k.myKey, 0));
		const std::vector<std::string> draws = Draws();
		ASSERT_EQ(draws.size(), 1u) << k.myKey;
		// The two ranges differ in vertex count, 10 against 6, so the logged count tells which one
		// was drawn.
		EXPECT_NE(draws[0].find("vertices=" + std::to_string(k.myVertices)), std::string::npos) << draws[0];
	}
}

TEST_F(PL3D_GetY_VShaderTest, TheObjectsPlaceComesFromItsWorldViewMatrix)
{
	// The model's mesh preparation publishes the object's world-view matrix;
	// taken back through the camera it places the mesh.
	QR_View view(nullptr);
	view.myCamera.myWorldMatrix.m[3][0] = 10.0f;
	view.myCamera.myWorldMatrix.m[3][2] = 20.0f;
	QC_Matrix44 worldView;
	// Without rotation the two translations add up: 850 + 10 = 860 and 570 + 20 = 590, the place
	// used in the hill test.
	worldView.m[3][0] = 850.0f;
	worldView.m[3][2] = 570.0f;
	// Both pointers are process-wide and are about to point at locals of this test, so the old
	// values are kept to be put back after the draw.
	QR_View* savedView = QR_View::ourCurrentView;
	const QC_Matrix44* savedWorldView = QR_View::ourCurrentWorldView;
	QR_View::ourCurrentView = &view;
	QR_View::ourCurrentWorldView = &worldView;
	QR_Mesh* strip = MakeStrip(8, 0.5f);
	(void)myShader->SetConstants(nullptr);
	// The transform can have come from SetConstants alone, as Place is not called here; the new
	// shader instance started with the identity.
	ASSERT_TRUE(myShader->DrawMesh(strip, 0.0f, 0));
	QR_View::ourCurrentView = savedView;
	QR_View::ourCurrentWorldView = savedWorldView;
	ASSERT_EQ(Draws().size(), 1u);
	const std::array<f32, 3> first = Drawn(0, strip->myVertexSize);
	EXPECT_FLOAT_EQ(first[0], 860.0f);
	EXPECT_FLOAT_EQ(first[2], 590.0f);
	EXPECT_NEAR(first[1], myMap->GetGroundY(860.0f, 590.0f, true, true) + 0.5f, 1e-3f);
}
