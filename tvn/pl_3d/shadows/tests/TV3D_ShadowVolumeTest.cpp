// Stencil shadow volumes of the fixture cube (2 x 2 x 2, standing on y = 0
// of its part): the fast path's cap and silhouette triangles to the far
// point, the full path's cap and side counts, the terrain-limited extrusion
// after five unchanged updates, and the manager's threaded updates (batches
// of eight on the worker pool) building byte for byte what the unthreaded
// updates build.
#include "QC_Matrix44.h"
#include "QT_PooledThread.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowStencilInstance.h"
#include "TV3D_ShadowStencilTemplate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
	const std::string locCube = std::string(TVN_SHADOW_FIXTURES) + "/cube_low.sdw";

	// Flat ground at y = 0: the first point of the segment below it.
	bool locFlatGround(const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHit)[3])
	{
		if ((aFrom[1] >= 0.0f) == (aTo[1] >= 0.0f))
			return false;
		const f32 t = aFrom[1] / (aFrom[1] - aTo[1]);
		for (s32 k = 0; k < 3; ++k)
			aHit[k] = aFrom[k] + (aTo[k] - aFrom[k]) * t;
		return true;
	}

	class TV3D_ShadowVolumeTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			mySavedSettings = TV3D_ShadowManager::ourSettings;
			mySavedLight = TV3D_ShadowManager::ourFrameLight;
			TV3D_ShadowManager::ourGroundSegment = &locFlatGround;
		}
		void TearDown() override
		{
			myInstances.clear();
			TV3D_ShadowManager::ourSettings = mySavedSettings;
			TV3D_ShadowManager::ourFrameLight = mySavedLight;
			TV3D_ShadowManager::ourGroundSegment = nullptr;
			EXPECT_EQ(TV3D_ShadowTemplate::GetFirst(), nullptr);
			EXPECT_EQ(TV3D_ShadowManager::ourInstanceMemory, 0);
		}

		// An instance of the cube following aMatrix (no model).
		TV3D_ShadowStencilInstance& MakeCube(const QC_Matrix44& aMatrix, bool aSoftFlag = false)
		{
			TV3D_ShadowTemplate* shadow = TV3D_ShadowTemplate::Get(locCube.c_str(), "cube.qrb");
			EXPECT_NE(shadow, nullptr);
			auto* stencil = static_cast<TV3D_ShadowStencilTemplate*>(shadow);
			myMatrices.push_back(std::make_unique<QC_Matrix44>(aMatrix));
			auto instance = std::make_unique<TV3D_ShadowStencilInstance>(nullptr, stencil, aSoftFlag);
			instance->GetPartStates()[0].mySource = myMatrices.back().get();
			myInstances.push_back(std::move(instance));
			return *myInstances.back();
		}

		static void SetLight(f32 aX, f32 aY, f32 aZ, s32 aFullPath)
		{
			TV3D_ShadowFrameLight& light = TV3D_ShadowManager::ourFrameLight;
			const f32 length = std::sqrt(aX * aX + aY * aY + aZ * aZ);
			light.myLightDirection[0] = aX / length;
			light.myLightDirection[1] = aY / length;
			light.myLightDirection[2] = aZ / length;
			light.myPointFlag = false;
			light.myFullPath = aFullPath;
			light.myStamp = &locCube;
			light.myCamera[0] = 0.0f;
			light.myCamera[1] = 50.0f;
			light.myCamera[2] = -80.0f;
		}

		static f32 Distance(const f32* aA, const f32* aB)
		{
			const f32 d[3] = {aA[0] - aB[0], aA[1] - aB[1], aA[2] - aB[2]};
			return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
		}

		TV3D_ShadowSettings mySavedSettings;
		TV3D_ShadowFrameLight mySavedLight;
		std::vector<std::unique_ptr<QC_Matrix44>> myMatrices;
		std::vector<std::unique_ptr<TV3D_ShadowStencilInstance>> myInstances;
	};
}

TEST_F(TV3D_ShadowVolumeTest, TheFastPathUnderALightStraightDownCapsTheTopAndExtrudesFourEdgesToTheFarPoint)
{
	SetLight(0.0f, -1.0f, 0.0f, -1);
	TV3D_ShadowStencilInstance& cube = MakeCube(QC_Matrix44());
	cube.Update(-1);
	const TV3D_ShadowStencilPartState& state = cube.GetPartStates()[0];
	// The far point, then the four top corners.
	ASSERT_EQ(state.myVertexCount, 5);
	EXPECT_FLOAT_EQ(state.myVertices[1], -200.0f);
	ASSERT_EQ(state.myIndexCount, 18);
	s32 capTriangles = 0;
	s32 edgeTriangles = 0;
	for (s32 t = 0; t < 6; ++t)
	{
		const u16* triangle = &state.myIndices[std::size_t(t) * 3];
		if (triangle[2] == 0)
			++edgeTriangles;
		else
		{
			++capTriangles;
			for (s32 k = 0; k < 3; ++k)
				EXPECT_FLOAT_EQ(state.myVertices[std::size_t(triangle[k]) * 3 + 1], 2.0f);
		}
	}
	EXPECT_EQ(capTriangles, 2);
	EXPECT_EQ(edgeTriangles, 4);
	// The same light and rotation again: nothing is rebuilt.
	TV3D_ShadowStencilPartState& writable = cube.GetPartStates()[0];
	std::memset(writable.myIndices.data(), 0, sizeof(u16) * 18);
	cube.Update(-1);
	EXPECT_EQ(writable.myIndices[0], 0);
	// Soft shadows switched on: the same light and rotation build the full
	// path's volume (its cache keeps the path it was built by).
	TV3D_ShadowManager::ourFrameLight.myFullPath = 0;
	cube.Update(-1);
	EXPECT_EQ(writable.myCapIndexCount, 12);
	EXPECT_EQ(writable.mySideIndexCount, 24);
	EXPECT_EQ(writable.myVertexCount, 8);
}

TEST_F(TV3D_ShadowVolumeTest, TheFullPathPairsNearAndFarVerticesAndCountsCapAndSideIndices)
{
	struct Case
	{
		f32 myLight[3];
		s32 myLitFaces;
		s32 mySilhouetteEdges;
		s32 myLitVertices;
	};
	// Straight down: the top (2 faces, 4 edges, 4 corners). From above and
	// along x: the top and the side facing the light (4 faces, 6 edges, 6
	// corners).
	const Case cases[] = {{{0.0f, -1.0f, 0.0f}, 2, 4, 4}, {{-1.0f, -1.0f, 0.0f}, 4, 6, 6}};
	for (const Case& c : cases)
	{
		SetLight(c.myLight[0], c.myLight[1], c.myLight[2], 0);
		TV3D_ShadowStencilInstance& cube = MakeCube(QC_Matrix44());
		cube.Update(-1);
		const TV3D_ShadowStencilPartState& state = cube.GetPartStates()[0];
		EXPECT_EQ(state.myCapIndexCount, c.myLitFaces * 6);
		EXPECT_EQ(state.mySideIndexCount, c.mySilhouetteEdges * 6);
		EXPECT_EQ(state.myIndexCount, state.myCapIndexCount + state.mySideIndexCount);
		ASSERT_EQ(state.myVertexCount, c.myLitVertices * 2);
		// Each far vertex lies the shadow length along the light from its near one.
		for (s32 pair = 0; pair < c.myLitVertices; ++pair)
			EXPECT_NEAR(Distance(&state.myVertices[std::size_t(pair) * 6], &state.myVertices[std::size_t(pair) * 6 + 3]),
				200.0f, 1e-3f);
	}
}

TEST_F(TV3D_ShadowVolumeTest, AStillCubeIsRebuiltOnceThenAfterFiveUnchangedUpdatesWithTerrainLimitedExtrusion)
{
	// A sun at 45 degrees; the cube's foot 0.05 above flat ground.
	SetLight(-1.0f, -1.0f, 0.0f, 0);
	QC_Matrix44 matrix;
	matrix.m[3][1] = 0.05f;
	TV3D_ShadowStencilInstance& cube = MakeCube(matrix);
	const TV3D_ShadowStencilPartState& state = cube.GetPartStates()[0];
	std::vector<f32> first;
	for (s32 update = 1; update <= 7; ++update)
	{
		cube.Update(-1);
		if (update == 1)
			first.assign(state.myVertices.begin(), state.myVertices.begin() + state.myVertexCount * 3);
		if (update <= 5)
		{
			EXPECT_EQ(std::memcmp(first.data(), state.myVertices.data(), first.size() * sizeof(f32)), 0) << update;
			EXPECT_FLOAT_EQ(cube.myExtrusionLength, 200.0f) << update;
		}
		else
			EXPECT_LT(cube.myExtrusionLength, 30.0f) << update;
	}
	EXPECT_EQ(state.myUnchangedCount, 6);
	// Corners at the foot extrude 20; the top ones to the ground and 20 on.
	s32 footCorners = 0;
	for (s32 pair = 0; pair * 2 < state.myVertexCount; ++pair)
	{
		const f32* nearVertex = &state.myVertices[std::size_t(pair) * 6];
		const f32 length = Distance(nearVertex, nearVertex + 3);
		if (nearVertex[1] < 0.1f)
		{
			EXPECT_NEAR(length, 20.0f, 1e-4f);
			++footCorners;
		}
		else
			EXPECT_NEAR(length, (nearVertex[1] + 0.05f) * std::sqrt(2.0f) + 20.0f, 1e-3f);
	}
	EXPECT_EQ(footCorners, 2);
	// Terrain culling off: the terrain pass never comes.
	TV3D_ShadowManager::ourSettings.myCullAgainstTerrainFlag = false;
	TV3D_ShadowStencilInstance& other = MakeCube(matrix);
	for (s32 update = 0; update < 7; ++update)
		other.Update(-1);
	EXPECT_FLOAT_EQ(other.myExtrusionLength, 200.0f);
}

TEST_F(TV3D_ShadowVolumeTest, ThreadedUpdatesPostBatchesOfEightAndBuildWhatUnthreadedUpdatesBuild)
{
	const bool ownPoolFlag = QT_PooledThread::CreatePool();
	SetLight(-0.3f, -1.0f, 0.4f, 0);
	TV3D_ShadowManager::ourSettings.mySoftEnabledFlag = true;
	std::vector<std::vector<u8>> built[2];
	for (s32 threaded = 0; threaded < 2; ++threaded)
	{
		TV3D_ShadowManager::ourSettings.myThreadedUpdateFlag = threaded == 1;
		TV3D_ShadowManager manager;
		ASSERT_TRUE(manager.Init());
		std::vector<TV3D_ShadowStencilInstance*> cubes;
		for (s32 i = 0; i < 19; ++i)
		{
			QC_Matrix44 matrix;
			const f32 a = 0.3f * f32(i);
			matrix.m[0][0] = std::cos(a);
			matrix.m[0][2] = -std::sin(a);
			matrix.m[2][0] = std::sin(a);
			matrix.m[2][2] = std::cos(a);
			matrix.m[3][0] = 4.0f * f32(i);
			cubes.push_back(&MakeCube(matrix, true));
			TV3D_ShadowManager::AddForRendering(cubes.back(), &manager, -1);
		}
		TV3D_ShadowLight light;
		std::memcpy(light.myDirection, TV3D_ShadowManager::ourFrameLight.myLightDirection, sizeof(light.myDirection));
		TV3D_ShadowManager::RenderStencil_Start(&manager, light);
		EXPECT_EQ(s32(manager.GetRenderList().size()), 19);
		manager.FinishUpdates();
		EXPECT_EQ(manager.myPostedJobs, threaded ? 2 : 0);
		EXPECT_EQ(manager.myFinishedEntries, threaded ? 3 : 0);
		for (const TV3D_ShadowStencilInstance* cube : cubes)
		{
			const TV3D_ShadowStencilPartState& state = cube->GetPartStates()[0];
			EXPECT_GT(state.myIndexCount, 0);
			std::vector<u8> bytes;
			auto add = [&](const void* aData, std::size_t aSize) {
				const u8* data = static_cast<const u8*>(aData);
				bytes.insert(bytes.end(), data, data + aSize);
			};
			add(state.myVertices.data(), state.myVertices.size() * sizeof(f32));
			add(state.mySoftVertices.data(), state.mySoftVertices.size() * sizeof(f32));
			add(state.myIndices.data(), state.myIndices.size() * sizeof(u16));
			add(&state.myIndexCount, sizeof(s32));
			add(&state.myCapIndexCount, sizeof(s32));
			add(&cube->myPass, sizeof(s32));
			built[threaded].push_back(bytes);
		}
		myInstances.clear();
		manager.Release();
	}
	ASSERT_EQ(built[0].size(), built[1].size());
	for (std::size_t i = 0; i < built[0].size(); ++i)
		EXPECT_EQ(built[0][i], built[1][i]) << i;
	if (ownPoolFlag)
		QT_PooledThread::ShutdownPool();
}
