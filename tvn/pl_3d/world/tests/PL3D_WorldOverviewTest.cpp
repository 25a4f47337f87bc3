// The 3D overview (megamap) state, the fog blend, the void polygons, the
// per-cell decal fades, craters and the tuning commands, on the loaded harbor.
#include "PL3D_WorldTestSupport.h"

#include "AutoProp.h"
#include "QC_Image.h"
#include "QR_MeshTestSupport.h"
#include "PL3D_Environment.h"
#include "PL3D_WorldConsole.h"
#include "QI_Time.h"
#include "TV3D_FogOfWar.h"
#include "TV3D_GrassLayer.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeCraterList.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"

#include "PL3D_DecalManager.h"
#include "QR_DecalManager.h"
#include "QR_Light.h"
#include "QR_Mesh.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
	// The fixture owns an environment for the world to read and lends it out through the static
	// ourEnvironment pointer, so a test can change fog and light values directly in myEnvironment.
	class PL3D_WorldOverviewTest : public PL3D_WorldTest
	{
	protected:
		void SetUp() override
		{
			PL3D_WorldTest::SetUp();
			PL3D_Environment::ourEnvironment = &myEnvironment;
		}
		void TearDown() override
		{
			// The base class tears down first, while ourEnvironment still points at a live object.
			// Clearing the pointer afterwards keeps it from dangling once the fixture and its
			// member are gone.
			PL3D_WorldTest::TearDown();
			PL3D_Environment::ourEnvironment = nullptr;
		}

		PL3D_Environment myEnvironment;
	};

	// A mesh of aVertexCount positions (x = the vertex number) and a fan of
	// triangles over them (3 x (aVertexCount - 2) indices).
	QR_Mesh* locFanMesh(s32 aVertexCount)
	{
		// The caller owns the mesh and gives it back with QR_Mesh::Release. aVertexCount has to be
		// at least 3 for a triangle to come out, and small enough for the vertex numbers to fit
		// the u16 indices.
		QR_Mesh* mesh = QR_Mesh::Create("void");
		mesh->myVertexSize = 12;
		mesh->myVertexCount = u32(aVertexCount);
		mesh->myVertexData = new u8[size_t(aVertexCount) * 12];
		for (s32 v = 0; v < aVertexCount; ++v)
		{
			const f32 p[3] = {f32(v), 1.0f, 2.0f};
			std::memcpy(mesh->myVertexData + size_t(v) * 12, p, 12);
		}
		// A fan has two triangles fewer than vertices: 6 vertices give 4 triangles and 12 indices,
		// 2500 give 7494 indices, 5000 give 14994. The void polygon tests write these counts into
		// their records by hand.
		mesh->myIndexCount = u32(3 * (aVertexCount - 2));
		mesh->myIndexData = new u16[mesh->myIndexCount];
		for (s32 t = 0; t < aVertexCount - 2; ++t)
		{
			// Each triangle starts at vertex 0, so six vertices give 0 1 2, 0 2 3, 0 3 4, 0 4 5. A
			// record that starts later in the mesh therefore still refers to vertex 0, which the
			// rebasing test relies on.
			mesh->myIndexData[3 * t] = 0;
			mesh->myIndexData[3 * t + 1] = u16(t + 1);
			mesh->myIndexData[3 * t + 2] = u16(t + 2);
		}
		return mesh;
	}
}

TEST_F(PL3D_WorldOverviewTest, TheOverviewOverridesThePlanesAndFogAndRestoresThemInPairs)
{
	PL3D_World& world = LoadWorld();
	MapRenderer* landscape = world.GetMapRenderer();
	ASSERT_NE(landscape, nullptr);
	// Switching on twice keeps the values from before the overview, so the
	// closing switch restores the normal planes.
	const struct
	{
		// The switches are applied in order and only the state after the last one is compared. The
		// sequences cover a repeated opening, a closing without an opening and a repeated closing.
		std::vector<bool> mySwitches;
		f32 myNear;
		f32 myFar;
		f32 myFogStart;
		bool myOnFlag;
	} cases[] = {
		{{true}, 10.0f, 4000.0f, 500.0f, true},
		{{true, false}, 1.5f, 2500.0f, 120.0f, false},
		{{true, true, false}, 1.5f, 2500.0f, 120.0f, false},
		{{false}, 1.5f, 2500.0f, 120.0f, false},
		{{true, false, false}, 1.5f, 2500.0f, 120.0f, false},
	};
	for (const auto& c : cases)
	{
		// The normal values are set again for each case while the overview is closed, so that the
		// next opening has 1.5, 2500 and 120 to save.
		PL3D_World::ourGlobals.myNearPlane = 1.5f;
		PL3D_World::ourGlobals.myFarPlane = 2500.0f;
		myEnvironment.myFogStart = 120.0f;
		world.GetView()->myFogStart = 120.0f;
		world.GetView()->myLodDivisor = 0.0f;
		for (bool on : c.mySwitches)
			world.SetMegamap3DState(on);
		SCOPED_TRACE(c.mySwitches.size());
		EXPECT_FLOAT_EQ(PL3D_World::ourGlobals.myNearPlane, c.myNear);
		EXPECT_FLOAT_EQ(PL3D_World::ourGlobals.myFarPlane, c.myFar);
		EXPECT_FLOAT_EQ(myEnvironment.myFogStart, c.myFogStart);
		EXPECT_FLOAT_EQ(world.GetView()->myLodDivisor, c.myOnFlag ? 0.1f : 0.0f);
		EXPECT_EQ(world.myMegamap3DFlag, c.myOnFlag);
		EXPECT_EQ(landscape->myMegamap3DFlag, c.myOnFlag);
		// Cases that end open are closed here. Otherwise the next case's first opening would count
		// as a repeated one and would keep the values saved earlier.
		world.SetMegamap3DState(false);
	}
	// The overview's fog.
	world.SetMegamap3DState(true);
	// With the start at 500 from the table above, the overview's fog is complete at 3750, which is
	// 250 short of its far plane at 4000.
	EXPECT_FLOAT_EQ(myEnvironment.myFogEnd, 3750.0f);
	EXPECT_FLOAT_EQ(myEnvironment.myFogThreshold, 0.1f);
	EXPECT_FLOAT_EQ(myEnvironment.myFogExponent, 1.0f);
	world.SetMegamap3DState(false);
}

TEST_F(PL3D_WorldOverviewTest, TheFogOfWarFollowsTheOverviewAndRestartsItsScanLinesOnEachOpening)
{
	PL3D_World& world = LoadWorld();
	const PLCO_MissionInfo::Bounds& bounds = ourMission->GetPlayfieldBounds();
	// The area is given as minimum x, minimum z, maximum x, maximum z.
	const f32 area[4] = {bounds.myMinX, bounds.myMinZ, bounds.myMaxX, bounds.myMaxZ};
	TV3D_FogOfWar* fog = TV3D_FogOfWar::Create(area, nullptr);
	ASSERT_NE(fog, nullptr);
	ASSERT_TRUE(fog->IsMegamapColoringEnabled()) << myLog.Joined();
	QR_View::ourCurrentView = world.GetView();
	const f32 elapsed = QI_Time::ourElapsedTime;
	// A fixed frame time makes the drift predictable: the steps of 0.125 expected below are half
	// of 0.25. The old value was saved because this static outlives the test.
	QI_Time::ourElapsedTime = 0.25f;
	// The scan lines' drift as the interlace draw hands it to its surface.
	auto drawnDrift = [&]() {
		// The constant is preset to -1, which no expectation below uses, so a draw that fails to
		// write it can't pass on the value left by the draw before.
		myRender.myCustomConstants[4][0] = -1.0f;
		fog->RenderInterlace();
		return myRender.myCustomConstants[4][0];
	};
	const struct
	{
		std::vector<bool> mySwitches;
		bool myOnFlag;
		// The entering flag holds only directly after the change from closed to open. A second
		// opening without a closing in between leaves the overview on but clears the flag.
		bool myEnteringFlag;
	} cases[] = {
		{{true}, true, true},
		{{true, true}, true, false},
		{{true, false}, false, false},
		{{false}, false, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.mySwitches.size());
		for (bool on : c.mySwitches)
			world.SetMegamap3DState(on);
		EXPECT_EQ(fog->IsMegamapOn(), c.myOnFlag);
		EXPECT_EQ(fog->IsEnteringMegamap(), c.myEnteringFlag);
		world.SetMegamap3DState(false);
	}
	// Open: the lines drift from the top; they drift on while the overview
	// stays open and start from the top again at the next opening.
	world.SetMegamap3DState(true);
	// The first draw after an opening shows drift 0 and uses up the entering flag. Later draws add
	// 0.125 each, and the reopening below returns to 0 although the drift had already reached
	// 0.25.
	EXPECT_FLOAT_EQ(drawnDrift(), 0.0f);
	EXPECT_FALSE(fog->IsEnteringMegamap());
	EXPECT_FLOAT_EQ(drawnDrift(), 0.125f);
	EXPECT_FLOAT_EQ(drawnDrift(), 0.25f);
	world.SetMegamap3DState(false);
	world.SetMegamap3DState(true);
	EXPECT_FLOAT_EQ(drawnDrift(), 0.0f);
	EXPECT_FLOAT_EQ(drawnDrift(), 0.125f);
	world.SetMegamap3DState(false);
	// The frame time, the current view and the fog of war are static state, so they are put back
	// here for the tests that follow.
	QI_Time::ourElapsedTime = elapsed;
	QR_View::ourCurrentView = nullptr;
	TV3D_FogOfWar::Destroy();
}

TEST_F(PL3D_WorldOverviewTest, TheFogColourFollowsHowFarTheCameraLooksTowardsTheSun)
{
	PL3D_World& world = LoadWorld();
	QR_View* view = world.GetView();
	QR_Light* sun = world.GetSunLight();
	ASSERT_NE(sun, nullptr);
	// Stored blue, green, red.
	const u8 plain[3] = {0, 0, 200};
	const u8 towardsSun[3] = {100, 0, 0};
	myEnvironment.myFogColor = u32(plain[2]) << 16 | u32(plain[1]) << 8 | plain[0];
	myEnvironment.mySunFogColor = u32(towardsSun[2]) << 16 | u32(towardsSun[1]) << 8 | towardsSun[0];
	const struct
	{
		// The direction is the way the light travels: (-1, 0, 0) shines towards -x, so the sun
		// stands on the +x side and a camera facing +x looks at it. Opposed directions give the
		// full sun colour, equal ones the plain colour, and perpendicular ones half.
		f32 mySun[3]; // the sun light's direction
		f32 myForward[3]; // the camera's forward axis
		u32 myColor;
	} cases[] = {
		{{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0x000064u}, // straight at the sun
		{{-1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 0xC80000u}, // away from it
		{{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0x640032u}, // sideways: half
		{{-1.0f, 0.0f, 0.0f}, {0.7f, -0.7f, 0.0f}, 0x000064u}, // pitch does not count
		{{0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0x640032u}, // sun overhead: half
		{{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, 0x640032u},
		{{0.0f, -1.0f, 0.0f}, {-0.6f, 0.0f, 0.8f}, 0x640032u},
	};
	for (const auto& c : cases)
	{
		// The sun light keeps its direction in myPosition, and the camera's forward axis is row 2
		// of its world matrix. Both are written directly, so no camera or sun update is needed
		// before ApplyFogSettings.
		std::memcpy(sun->myPosition, c.mySun, sizeof(c.mySun));
		for (s32 k = 0; k < 3; ++k)
			view->myCamera.myWorldMatrix.m[2][k] = c.myForward[k];
		world.ApplyFogSettings();
		EXPECT_EQ(view->myFogColor, c.myColor) << c.myForward[0] << " " << c.myForward[2];
	}
	// Threshold and exponent are clamped, start and end kept.
	const struct
	{
		// The threshold is held to 0..1 and the exponent to 0.2..8. The first two rows fall
		// outside on either side, and the third passes unchanged.
		f32 myThreshold, myExponent, myViewThreshold, myViewExponent;
	} clamps[] = {{-0.5f, 0.1f, 0.0f, 0.2f}, {1.5f, 9.0f, 1.0f, 8.0f}, {0.3f, 2.0f, 0.3f, 2.0f}};
	for (const auto& c : clamps)
	{
		// The start lies beyond the end on purpose: ApplyFogSettings hands both on as they are. It
		// is the SetFogDistances command, tested further down, that limits the start to the end.
		myEnvironment.myFogStart = 700.0f;
		myEnvironment.myFogEnd = 300.0f;
		myEnvironment.myFogThreshold = c.myThreshold;
		myEnvironment.myFogExponent = c.myExponent;
		world.ApplyFogSettings();
		EXPECT_FLOAT_EQ(view->myFogMinimum, c.myViewThreshold);
		EXPECT_FLOAT_EQ(view->myFogExponent, c.myViewExponent);
		EXPECT_FLOAT_EQ(view->myFogStart, 700.0f);
		EXPECT_FLOAT_EQ(view->myFogEnd, 300.0f);
	}
}

TEST_F(PL3D_WorldOverviewTest, DecalCellsFadeOverTheLastFifteenPercentOfTheCullDistance)
{
	PL3D_World& world = LoadWorld();
	// With a cull distance of 300 the fade begins at 0.85 x 300 = 255 and runs over the last 45
	// units, so a cell at 270 has (300 - 270) / 45 = 2/3 left.
	world.myDecalGridCellCullDist = 300.0f;
	const struct
	{
		f32 myDistance;
		bool myVisibleFlag;
		// At exactly 300 the fade is 0.0001 and not 0; it drops to 0 only beyond the cull distance
		// or when the cell isn't visible, however near it is.
		f32 myFade;
	} cases[] = {{10.0f, true, 1.0f}, {255.0f, true, 1.0f}, {270.0f, true, 2.0f / 3.0f}, {300.0f, true, 0.0001f},
		{300.5f, true, 0.0f}, {10.0f, false, 0.0f}};
	for (const auto& c : cases)
	{
		PL3D_WorldCell& cell = world.GetCells()[7];
		cell.myCameraDistance = c.myDistance;
		cell.myFlag = c.myVisibleFlag;
		world.UpdateDecalCellFades();
		// The tolerance has to stay well below 0.0001, or the cell at the cull distance could no
		// longer be told from a culled one.
		EXPECT_NEAR(world.GetCellDecalFades()[7], c.myFade, 1e-6f) << c.myDistance << " " << c.myVisibleFlag;
	}
}

TEST_F(PL3D_WorldOverviewTest, RemovingCellDecalsWithoutTheDecalManagerIsAnErrorLine)
{
	PL3D_World& world = LoadWorld();
	PL3D_DecalManager::Destroy();
	// Destroying the PL3D manager must also have cleared the QR_DecalManager pointer; otherwise
	// the call below would not meet the missing manager at all.
	ASSERT_EQ(QR_DecalManager::ourManager, nullptr);
	world.RemoveCellDecals();
	EXPECT_TRUE(myLog.Contains("TECHTEAM: QR_DecalManager was destroyed too early!")) << myLog.Joined();
}

TEST_F(PL3D_WorldOverviewTest, VoidPolygonBatchesNeverExceedTheLockAndOversizedOnesAreRefused)
{
	PL3D_World& world = LoadWorld();
	// RenderVoidPolygons writes into the render's dynamic vertex and index buffers, so both are
	// reserved before it is called.
	ASSERT_TRUE(myRender.ReserveDynamicVertexBuffer(QR_RecordingRender::DYNAMIC_VERTEX_BYTES));
	ASSERT_TRUE(myRender.ReserveDynamicIndexBuffer(QR_RecordingRender::DYNAMIC_INDEX_COUNT));
	QR_Mesh* big = locFanMesh(5000);
	QR_Mesh* part = locFanMesh(2500);
	QR_Mesh* small = locFanMesh(10);
	// Records of 2500 / 7494, 2500 / 7494, 5000 / 14994 (refused), 10 / 24,
	// and one reaching past its mesh (refused).
	QC_GrowingArray<PL3D_VoidPolygon>& queue = world.GetVoidPolygons();
	// The queue stores records by value, so this one local is edited and added again. Fields that
	// aren't rewritten carry over, such as the shift of 100 along x.
	PL3D_VoidPolygon record;
	record.myMesh = part;
	record.myVertexCount = 2500;
	record.myIndexCount = 7494;
	record.myMatrix.m[3][0] = 100.0f; // moved 100 along x
	ASSERT_TRUE(queue.Add(record));
	ASSERT_TRUE(queue.Add(record));
	record.myMesh = big;
	record.myVertexCount = 5000;
	record.myIndexCount = 14994;
	ASSERT_TRUE(queue.Add(record));
	record.myMesh = small;
	record.myVertexCount = 10;
	record.myIndexCount = 24;
	ASSERT_TRUE(queue.Add(record));
	// The small mesh has 24 indices. Reading 24 of them from index 1 would end at 25, one past the
	// end, so the record is refused although its counts are within the batch limits.
	record.myFirstIndex = 1;
	ASSERT_TRUE(queue.Add(record));
	// Calls recorded while the world was loading are dropped, so the count below sees only the
	// void polygons' draws.
	myRender.Calls().clear();

	world.RenderVoidPolygons();

	s32 drawnVertices = 0;
	s32 drawnPrimitives = 0;
	s32 draws = 0;
	for (const std::string& line : myRender.Calls())
	{
		s32 vertices = 0;
		s32 primitives = 0;
		// The scan gives 2 only when the fixed text and both numbers match, so other recorded
		// calls are skipped.
		if (std::sscanf(line.c_str(), "DrawIndexedVertexBuffer dynvb dynib type=0 vertices=%d primitives=%d", &vertices,
				&primitives)
			!= 2)
			continue;
		++draws;
		EXPECT_LE(vertices, PL3D_World::VOID_BATCH_VERTICES) << line;
		EXPECT_LE(primitives * 3, PL3D_World::VOID_BATCH_INDICES) << line;
		drawnVertices += vertices;
		drawnPrimitives += primitives;
	}
	// The three accepted records together hold 5010 vertices and 15012 indices. Two draws for
	// three records show that a batch is split at the limit but still shared where records fit.
	EXPECT_EQ(draws, 2);
	EXPECT_EQ(drawnVertices, 2500 + 2500 + 10);
	EXPECT_EQ(drawnPrimitives, 2498 + 2498 + 8);
	EXPECT_TRUE(myLog.Contains("RenderVoidPolygons: a void polygon of 5000 vertices and 14994 indices exceeds"))
		<< myLog.Joined();
	EXPECT_TRUE(myLog.Contains("RenderVoidPolygons: a void polygon reaches outside its mesh")) << myLog.Joined();
	// Rendering empties the queue, refused records included, so they are not reported again in the
	// next frame.
	EXPECT_EQ(queue.Count(), 0);
	// The records only point at these meshes, so the meshes are released after the queue has been
	// drawn and emptied.
	QR_Mesh::Release(big);
	QR_Mesh::Release(part);
	QR_Mesh::Release(small);
}

TEST_F(PL3D_WorldOverviewTest, VoidPolygonsAreWrittenInWorldSpaceWithRebasedIndices)
{
	// They draw through the default shader's world-space entry.
	QR_RecordingLog shaderLog;
	// The test shader is made before the world is loaded, so that the models loaded with it can
	// take it up.
	QR_MeshTestShader normalMesh(&shaderLog, "NORMAL_MESH");
	PL3D_World& world = LoadWorld();
	ASSERT_TRUE(myRender.ReserveDynamicVertexBuffer(QR_RecordingRender::DYNAMIC_VERTEX_BYTES));
	ASSERT_TRUE(myRender.ReserveDynamicIndexBuffer(QR_RecordingRender::DYNAMIC_INDEX_COUNT));
	QR_Mesh* mesh = locFanMesh(6);
	// Vertices 0..3 (the first two triangles) moved by (100, 0, -5), then
	// vertices 2..5 with the last two triangles' indices, which name vertex 0
	// outside the record: drawn as the record's first vertex.
	PL3D_VoidPolygon record;
	record.myMesh = mesh;
	record.myVertexCount = 4;
	record.myIndexCount = 6;
	record.myMatrix.m[3][0] = 100.0f;
	record.myMatrix.m[3][2] = -5.0f;
	ASSERT_TRUE(world.GetVoidPolygons().Add(record));
	// Indices 6 to 11 of the fan are 0 3 4 0 4 5, while this record covers only vertices 2 to 5.
	// The matrix stays that of the first record.
	record.myFirstVertex = 2;
	record.myFirstIndex = 6;
	ASSERT_TRUE(world.GetVoidPolygons().Add(record));
	world.RenderVoidPolygons();

	const auto* vertices = static_cast<QR_RecordingVertexBuffer*>(myRender.myDynamicVertexBuffer);
	const auto* indices = static_cast<QR_RecordingIndexBuffer*>(myRender.myDynamicIndexBuffer);
	// A mesh vertex is (v, 1, 2), so the shift gives (100 + v, 1, -3). The first four rows are
	// vertices 0 to 3, the last four are vertices 2 to 5 of the second record.
	const f32 expected[8][3] = {{100, 1, -3}, {101, 1, -3}, {102, 1, -3}, {103, 1, -3}, {102, 1, -3}, {103, 1, -3},
		{104, 1, -3}, {105, 1, -3}};
	for (s32 v = 0; v < 8; ++v)
	{
		f32 p[3];
		u32 color = 0;
		// A written vertex takes 24 bytes, with the position in the first 12 and the colour right
		// after it. This differs from the 12-byte vertices of the source mesh.
		std::memcpy(p, vertices->myData.data() + v * 24, 12);
		std::memcpy(&color, vertices->myData.data() + v * 24 + 12, 4);
		EXPECT_FLOAT_EQ(p[0], expected[v][0]) << v;
		EXPECT_FLOAT_EQ(p[1], expected[v][1]) << v;
		EXPECT_FLOAT_EQ(p[2], expected[v][2]) << v;
		EXPECT_EQ(color, 0xFFFFFFFFu);
	}
	std::vector<u16> drawn(12);
	std::memcpy(drawn.data(), indices->myData.data(), 24);
	// The second record's vertices start at 4 in the batch, so an index becomes index - 2 + 4: 3,
	// 4 and 5 turn into 5, 6 and 7. Vertex 0 lies before the record and becomes 4.
	EXPECT_EQ(drawn, (std::vector<u16>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
	EXPECT_NE(std::find(shaderLog.myLines.begin(), shaderLog.myLines.end(), "Activate NORMAL_MESH entry"),
		shaderLog.myLines.end());
	EXPECT_EQ(normalMesh.myLastKey.myStreamFormats[0], 0x51u);
	QR_Mesh::Release(mesh);
	// The world's models hold the test's shader: they go before it.
	myWorld.reset();
}

namespace
{
	// The console's output lines joined by "|" since aFirst.
	std::string locOutputSince(const QR_Console& aConsole, s32 aFirst)
	{
		// aFirst is the line count taken before a command ran, so the text holds only that
		// command's answer and stays empty when it printed nothing.
		std::string text;
		for (s32 i = aFirst; i < aConsole.GetOutputLineCount(); ++i)
			text += std::string(aConsole.GetOutputLine(i)) + "|";
		return text;
	}
}

TEST_F(PL3D_WorldOverviewTest, TheTuningCommandsStoreClampedValuesAndAnswerThroughTheConsole)
{
	PL3D_World& world = LoadWorld();
	// The rows depend on their order, since the environment isn't reset between them. The
	// incomplete "SetFogDistances 1 2" must leave the 10 and 900 of the row before, and the bare
	// SetGlobalSpecModifier must leave the 32.
	const struct
	{
		const char* myLine;
		const char* myAnswer; // part of the output, or empty
		// A pointer to member picks the environment field to compare after the command, so one
		// loop can serve commands that set different fields.
		f32 PL3D_Environment::*myField;
		f32 myValue;
	} cases[] = {
		{"SetFogDistances 500 100 0 10", "current values: start=100.0, end=100.0 thres=0.00 exp=8.00",
			&PL3D_Environment::myFogStart, 100.0f},
		{"SetFogDistances 10 900 0.5 0.1", "start=10.0, end=900.0 thres=0.50 exp=0.20",
			&PL3D_Environment::myFogExponent, 0.2f},
		{"SetFogDistances 1 2", "current values: start=10.0, end=900.0", &PL3D_Environment::myFogStart, 10.0f},
		{"SetGlobalSpecModifier -5", "", &PL3D_Environment::myGlobalSpecModifier, -1.0f},
		{"SetGlobalSpecModifier 50", "", &PL3D_Environment::myGlobalSpecModifier, 32.0f},
		{"SetGlobalSpecModifier", "usage: SetGlobalSpecStrength <-1.0 - 10.0> (art default is 0.0)",
			&PL3D_Environment::myGlobalSpecModifier, 32.0f},
		{"SetSkyboxMoveFactor 0.25", "", &PL3D_Environment::mySkyboxMoveFactor, 0.25f},
	};
	for (const auto& c : cases)
	{
		const s32 first = myConsole.GetOutputLineCount();
		myConsole.ExecCommand(c.myLine, false);
		const std::string output = locOutputSince(myConsole, first);
		// An empty answer means the output isn't checked; the stored value still is.
		if (*c.myAnswer)
		{
			EXPECT_NE(output.find(c.myAnswer), std::string::npos) << c.myLine << ": " << output;
		}
		EXPECT_FLOAT_EQ(myEnvironment.*c.myField, c.myValue) << c.myLine;
	}

	// The command reaches the same state as SetMegamap3DState, seen here by the overview's far
	// plane of 4000.
	myConsole.ExecCommand("Megamap3DState 1", false);
	EXPECT_TRUE(world.myMegamap3DFlag);
	EXPECT_FLOAT_EQ(PL3D_World::ourGlobals.myFarPlane, 4000.0f);
	myConsole.ExecCommand("Megamap3DState 0", false);
	EXPECT_FALSE(world.myMegamap3DFlag);
	s32 first = myConsole.GetOutputLineCount();
	myConsole.ExecCommand("Megamap3DState", false);
	EXPECT_NE(locOutputSince(myConsole, first).find("usage: Megamap3DState 0/1"), std::string::npos);

	first = myConsole.GetOutputLineCount();
	myConsole.ExecCommand("PL3DOverrideDeathEffectLifeTime 2.5", false);
	EXPECT_NE(locOutputSince(myConsole, first).find("Set override to 2.500000"), std::string::npos);

	// The camera holds its field of view in radians and the command prints degrees: 1 radian is
	// 57.295780 degrees.
	world.GetView()->myCamera.myFieldOfView = 1.0f;
	first = myConsole.GetOutputLineCount();
	myConsole.ExecCommand("PL3DWorldFovAndLodScale", false);
	EXPECT_NE(locOutputSince(myConsole, first).find("PL3D_World::myView.myCamera.myFov 57.295780"), std::string::npos)
		<< locOutputSince(myConsole, first);
	// The override of 2.5 was stored in static tuning data, so it is set back to 0 before other
	// tests run.
	PL3D_RenderTuning::ourTuning.myOverrideDeathEffectLifeTime = 0.0f;
}

TEST_F(PL3D_WorldOverviewTest, ACraterWithoutAGroundMarkStillBeatsTheGrassAndRemovesAutomaticProps)
{
	// The props' models name the normal-mesh vertex shader.
	QR_RecordingLog shaderLog;
	QR_MeshTestShader normalMesh(&shaderLog, "NORMAL_MESH");
	PL3D_World& world = LoadWorld();
	// From the map data, and from the entry list alone as the player view
	// hands it over.
	ASSERT_TRUE(world.InitAutoProps(ourMission->GetMapData()));
	ASSERT_NE(world.GetAutoProps(), nullptr) << myLog.Joined();
	ASSERT_TRUE(world.InitAutoProps(ourMission->GetAutoPropTypeList()));
	ASSERT_NE(world.GetAutoProps(), nullptr) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("InitAutoProp success!")) << myLog.Joined();
	// A layer of grass everywhere (the world deletes it).
	TV3D_GrassLayer* grass = new TV3D_GrassLayer();
	const std::vector<u8> meadow(size_t(256) * 256, 255);
	grass->BuildFromWeights(meadow.data(), 256, 256, 1, 0.0f);
	// This is a reference to the layer's own cell, so its quad count can be read again after the
	// crater; only the count before is copied.
	const TV3D_GrassCell& grassCell = grass->CellAt(600.0f, 900.0f);
	const s32 bladesBefore = grassCell.myQuads.Count();
	// In the middle of the harbor's patch of stones (cells around (200, 300)).
	const QC_Image* weights = world.GetAutoProps()->GetWeightMap(0);
	ASSERT_NE(weights, nullptr);
	// The map is stored row by row and a cell spans 3 world units: (600, 900) is column 200 in row
	// 300.
	const size_t centre = size_t(300) * size_t(weights->myWidth) + 200;
	// There must be weight here beforehand, or the zero expected after the crater would prove
	// nothing.
	ASSERT_GT(weights->myData[centre], 0);
	PL3D_Crater crater;
	crater.myPosition[0] = 600.0f;
	crater.myPosition[1] = PLCO_Map::GetInstance()->GetGroundY(600.0f, 900.0f, false, false);
	crater.myPosition[2] = 900.0f;
	crater.myRadius = 6.0f;
	world.AddCrater(crater);
	EXPECT_LT(grassCell.myQuads.Count(), bladesBefore);
	EXPECT_EQ(weights->myData[centre], 0);
	// Ten cells along the row are 30 units away, well outside the crater's radius of 6, so the
	// weight there must survive.
	EXPECT_GT(weights->myData[centre + 10], 0);
	// The world goes while the local test shader still exists; left to TearDown, its models would
	// outlive the shader they use.
	myWorld.reset();
}

// A crater whose ground mark reaches a tree hands the mark and the tree to
// the forest, whose damage takes the tree once the ground has changed; a
// crater far from every tree hands nothing.
TEST_F(PL3D_WorldOverviewTest, ACraterUnderATreeHandsItToTheForestsDamage)
{
	PL3D_World& world = LoadWorld();
	ASSERT_TRUE(world.InitAndLoadSpeedTrees("maps/harbor/speedtree.ice")) << myLog.Joined();
	TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance;
	ASSERT_NE(trees, nullptr);
	// The tree's own position is used for the first crater, so the ground mark is sure to reach
	// it.
	const TV3D_SpeedTreeObject* tree = trees->GetForest(0)->GetTree(4);
	ASSERT_NE(tree, nullptr);
	auto crater = [](f32 anX, f32 aZ) {
		// The crater is zeroed first, so fields not set below have a known value.
		PL3D_Crater c = {};
		c.myPosition[0] = anX;
		c.myPosition[1] = PLCO_Map::GetInstance()->GetGroundY(anX, aZ, false, false);
		c.myPosition[2] = aZ;
		c.myRadius = 12.0f;
		c.myOuterRadius = 18.0f;
		return c;
	};
	world.AddCrater(crater(tree->myPosition[0], tree->myPosition[2]));
	ASSERT_EQ(world.GetMapRenderer()->myCraters.size(), 1u) << myLog.Joined();
	// One list is made for the crater that reaches a tree. It carries both the ground mark and the
	// trees to be damaged.
	ASSERT_EQ(trees->myCraterLists.Count(), 1);
	const TV3D_SpeedTreeCraterList& list = *trees->myCraterLists[0];
	EXPECT_NE(list.myMark, nullptr);
	EXPECT_NE(std::find(list.myTrees.begin(), list.myTrees.end(), tree), list.myTrees.end());
	// The harbor's forests stand away from its south-west corner.
	world.AddCrater(crater(60.0f, 60.0f));
	// The second crater still marks the ground, so the renderer counts two, while the forest's
	// lists stay at one.
	EXPECT_EQ(world.GetMapRenderer()->myCraters.size(), 2u);
	EXPECT_EQ(trees->myCraterLists.Count(), 1);
	myWorld.reset();
}
