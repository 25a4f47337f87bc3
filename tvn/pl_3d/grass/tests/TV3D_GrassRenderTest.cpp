// The grass layer's draw on the recording renderer: a cell of more quads
// than a lock holds split over batches below the lock, the height fade (no
// lock above it), the beatdown texture of the unit tracks bound to stage 4
// while the tracks are on, the vertex stream of a quad, the camera's speed
// factor, "GrassOnlyLayer" and "GrassDebugView". A flat world without a map;
// the view sees every cell.
#include "TV3D_GrassLayer.h"
#include "TV3D_GrassLayerDesc.h"
#include "TV3D_GrassManager.h"

#include "LogCapture.h"
#include "PLCO_DemoMapFixture.h"
#include "PLCO_Map.h"
#include "QI_Time.h"
#include "QR_CustomShader.h"
#include "QR_RecordingRender.h"
#include "QR_RenderD3D.h"
#include "QR_Surface.h"
#include "QR_View.h"
#include "TV3D_GrassWind.h"
#include "TV3D_UnitTracks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	constexpr s32 locFlatSamples = 129; // 384 units a side

	class locGrassTestShader : public QR_CustomShader
	{
	public:
		bool Init(const char*, const char*, const QR_VertexElement*, s32, bool) override { return true; }
		void Activate() override {}
		void Deactivate() override {}
		void SetConstants(s32, s32 aRegisterCount, const f32*) override { ourLastRegisterCount = aRegisterCount; }
		static QR_CustomShader* Make() { return new locGrassTestShader(); }
		static inline s32 ourLastRegisterCount = 0;
	};

	class locGrassTestRender : public QR_RecordingRender
	{
	public:
		locGrassTestRender()
		{
			(void)ReserveDynamicIndexBuffer(DYNAMIC_INDEX_COUNT);
			(void)ReserveDynamicVertexBuffer(DYNAMIC_VERTEX_BYTES);
			QR_Render::ourRenderer = this;
		}
		~locGrassTestRender() override { QR_Render::ourRenderer = nullptr; }
		// The surfaces read from their files (the grass surface's slots).
		bool LoadSurface(QR_Surface* aSurface) override { return QR_RenderD3D::LoadSurfaceFile(aSurface); }

		// The vertex counts of the draws, and the locks.
		std::vector<s32> Draws(s32* aLocksOut)
		{
			std::vector<s32> draws;
			*aLocksOut = 0;
			for (const std::string& line : Calls())
			{
				s32 vertices = 0;
				if (line.rfind("LockDynamicBuffers", 0) == 0)
					++*aLocksOut;
				const size_t at = line.find("vertices=");
				if (line.rfind("DrawIndexedVertexBuffer", 0) == 0 && at != std::string::npos
					&& std::sscanf(line.c_str() + at, "vertices=%d", &vertices) == 1)
					draws.push_back(vertices);
			}
			return draws;
		}
	};

	// In the demo data's copy (the grass surface and textures), without its
	// map.
	class TV3D_GrassRenderTest : public DemoMap
	{
	protected:
		void SetUp() override
		{
			DemoMap::SetUp();
			PLCO_Map::Release();
			myMap = nullptr;
			ASSERT_EQ(PLCO_Map::GetInstance(), nullptr);
			mySaved[0] = QR_CustomShader::ourD3D9Constructor;
			mySaved[1] = QR_CustomShader::ourD3D10Constructor;
			QR_CustomShader::ourD3D9Constructor = &locGrassTestShader::Make;
			QR_CustomShader::ourD3D10Constructor = &locGrassTestShader::Make;
			// Every cell in view: the culling's product puts each centre in
			// the middle of the picture.
			std::memset(&myView.myCullViewProjection, 0, sizeof(myView.myCullViewProjection));
			myView.myCullViewProjection.m[3][2] = 0.5f;
			myView.myCullViewProjection.m[3][3] = 1.0f;
			std::memset(&myView.myCamera.myRenderProjection, 0, sizeof(myView.myCamera.myRenderProjection));
			PlaceCamera(10.0f);
			QR_View::ourCurrentView = &myView;
			QI_Time::ourRealElapsedTime = 1.0 / 30.0;
		}
		void TearDown() override
		{
			TV3D_GrassManager::DestroyAll();
			QR_View::ourCurrentView = nullptr;
			QR_CustomShader::ourD3D9Constructor = mySaved[0];
			QR_CustomShader::ourD3D10Constructor = mySaved[1];
			TV3D_GrassManager::ourOnlyLayer = -1;
			TV3D_GrassManager::ourDebugView = -1;
			DemoMap::TearDown();
		}

		// The camera at aHeight over the flat ground at (20, 20), looking
		// down the z axis and a little down.
		void PlaceCamera(f32 aHeight)
		{
			QC_Matrix44& m = myView.myCamera.myWorldMatrix;
			std::memset(&m, 0, sizeof(m));
			m.m[0][0] = 1.0f;
			m.m[1][1] = 0.9f;
			m.m[1][2] = -0.44f;
			m.m[2][1] = -0.44f;
			m.m[2][2] = 0.9f;
			m.m[3][0] = 20.0f;
			m.m[3][1] = aHeight;
			m.m[3][2] = 20.0f;
			m.m[3][3] = 1.0f;
		}

		// A layer over the flat world with weights aWeights (aSide x aSide),
		// with the harbor's grass textures.
		TV3D_GrassLayer* MakeLayer(const std::vector<u8>& aWeights, s32 aSide)
		{
			TV3D_GrassLayer* layer = new TV3D_GrassLayer(locFlatSamples, locFlatSamples);
			// The shared wind texture, as Create acquires it.
			layer->myWindFlag = TV3D_GrassWind::Acquire() != nullptr;
			layer->BuildTexcoordTable(4);
			layer->BuildFromWeights(aWeights.data(), aSide, aSide, 1, 0.0f);
			TV3D_GrassLayerDesc desc = {};
			std::snprintf(desc.myGrassTextureFile, sizeof(desc.myGrassTextureFile), "textures/grass/grass_blades.tga");
			std::snprintf(desc.myFadeTextureFile, sizeof(desc.myFadeTextureFile), "textures/grass/grass_fade.tga");
			layer->MakeMaterial(desc);
			return layer;
		}

		locGrassTestRender myRender;
		QR_View myView{nullptr};
		QR_CustomShader::Constructor mySaved[2] = {};
	};
}

TEST_F(TV3D_GrassRenderTest, ACellOfMoreQuadsThanALockHoldsIsSplitOverBatches)
{
	// A 2048-pixel weight map whose first cell is all grass: 102 x 102
	// blades in cell 0.
	const s32 side = 2048;
	std::vector<u8> weights(size_t(side) * side, 0);
	for (s32 i = 0; i < 102; ++i)
		for (s32 j = 0; j < 102; ++j)
			weights[size_t(i) * side + size_t(j)] = 255;
	TV3D_GrassLayer* layer = MakeLayer(weights, side);
	ASSERT_NE(layer->myMaterial, nullptr) << myLog.Joined();
	ASSERT_EQ(layer->myCells[0].myQuads.Count(), 102 * 102);
	myRender.Calls().clear();
	layer->Render(false);
	EXPECT_EQ(layer->myQuadsDrawn, 102 * 102);
	s32 locks = 0;
	const std::vector<s32> draws = myRender.Draws(&locks);
	ASSERT_EQ(draws.size(), 2u);
	EXPECT_EQ(locks, 2);
	EXPECT_EQ(layer->myLocks, 2);
	EXPECT_EQ(layer->myDrawCalls, 2);
	s32 vertices = 0;
	for (s32 count : draws)
	{
		EXPECT_LT(count, TV3D_GrassLayer::BATCH_LIMIT);
		EXPECT_EQ(count % 4, 0);
		vertices += count;
	}
	EXPECT_EQ(vertices, 4 * 102 * 102);
	// The registers up to the table of 4 variants.
	EXPECT_EQ(locGrassTestShader::ourLastRegisterCount, 26 + 8 * 4);
}

TEST_F(TV3D_GrassRenderTest, TheHeightFadeHalvesTheReachAt40AndDrawsNothingFrom50)
{
	TV3D_GrassLayer* layer = MakeLayer(std::vector<u8>(256 * 256, 255), 256);
	ASSERT_NE(layer->myMaterial, nullptr) << myLog.Joined();
	layer->myFarDistance = 100.0f;
	const struct
	{
		f32 myHeight;
		f32 myVisibility;
	} cases[] = {{10.0f, 1.0f}, {40.0f, 0.5f}, {50.0f, 0.0f}, {80.0f, 0.0f}};
	for (const auto& c : cases)
	{
		PlaceCamera(c.myHeight);
		myRender.Calls().clear();
		layer->Render(false);
		EXPECT_FLOAT_EQ(layer->myVisibility, c.myVisibility) << c.myHeight;
		s32 locks = 0;
		(void)myRender.Draws(&locks);
		if (c.myVisibility == 0.0f)
		{
			EXPECT_EQ(locks, 0) << c.myHeight;
			EXPECT_EQ(layer->myLocks, 0);
			EXPECT_EQ(layer->myQuadsDrawn, 0);
			continue;
		}
		// The cells drawn are those within (radius + far) x (0.5 + 0.5 v).
		const f32 reach = (layer->myCellRadius + 100.0f) * (0.5f + 0.5f * c.myVisibility);
		s32 expected = 0;
		for (s32 i = 0; i < TV3D_GrassLayer::CELL_COUNT; ++i)
			if (TV3D_GrassLayer::GetCellDistance2(i) <= reach * reach)
				expected += layer->myCells[i].myQuads.Count();
		EXPECT_EQ(layer->myQuadsDrawn, expected) << c.myHeight;
		EXPECT_GT(locks, 0);
	}
}

TEST_F(TV3D_GrassRenderTest, TheBeatdownTextureIsBoundToStageFourWhileTheTracksAreOn)
{
	TV3D_UnitTracks tracks(1);
	ASSERT_TRUE(tracks.Init());
	ASSERT_NE(tracks.GetCurrentTexture(), nullptr);
	TV3D_GrassLayer* layer = MakeLayer(std::vector<u8>(64 * 64, 255), 64);
	ASSERT_NE(layer->myMaterial, nullptr) << myLog.Joined();
	const QR_Texture* black = layer->myMaterial->GetCurrentTexture(TV3D_GrassLayer::BEATDOWN_STAGE, 0.0f);
	EXPECT_NE(black, tracks.GetCurrentTexture());
	TV3D_GrassManager* manager = TV3D_GrassManager::GetInstance();
	manager->Render(false);
	EXPECT_EQ(layer->myMaterial->GetCurrentTexture(TV3D_GrassLayer::BEATDOWN_STAGE, 0.0f), black);
	manager->Render(true);
	EXPECT_EQ(layer->myMaterial->GetCurrentTexture(TV3D_GrassLayer::BEATDOWN_STAGE, 0.0f), tracks.GetCurrentTexture());
	EXPECT_GT(layer->myQuadsDrawn, 0);
	// The wind texture in stage 5 is the shared one.
	const QR_Texture* wind = layer->myMaterial->GetCurrentTexture(5, 0.0f);
	ASSERT_NE(wind, nullptr);
	EXPECT_STREQ(wind->myName.GetText(), "pl_grasswind_tex");
	delete layer;
}

TEST_F(TV3D_GrassRenderTest, OnlyLayerAndDebugViewChooseWhatIsDrawn)
{
	TV3D_GrassLayer* layer = MakeLayer(std::vector<u8>(64 * 64, 255), 64);
	TV3D_GrassManager* manager = TV3D_GrassManager::GetInstance();
	TV3D_GrassManager::ourOnlyLayer = 1;
	manager->Render(false);
	EXPECT_EQ(layer->myQuadsDrawn, 0) << "one layer: layer 1 draws nothing";
	TV3D_GrassManager::ourOnlyLayer = 0;
	TV3D_GrassManager::ourDebugView = TV3D_GrassLayer::TEXTURE_COUNT;
	manager->Render(false);
	EXPECT_GT(layer->myQuadsDrawn, 0);
	EXPECT_EQ(TV3D_GrassManager::ourDebugView, -1);
	EXPECT_FALSE(manager->myDirtyFlag);
}

TEST_F(TV3D_GrassRenderTest, AStandingCameraLetsTheSpeedFactorFallInTwoThirdsOfASecond)
{
	TV3D_GrassLayer* layer = MakeLayer(std::vector<u8>(64 * 64, 255), 64);
	TV3D_GrassManager* manager = TV3D_GrassManager::GetInstance();
	layer->Render(false);
	manager->mySpeedFactor = 1.0f;
	for (s32 frame = 1; frame <= 20; ++frame)
	{
		layer->Render(false);
		if (frame == 19)
			EXPECT_GT(manager->mySpeedFactor, 0.0f);
	}
	EXPECT_EQ(manager->mySpeedFactor, 0.0f);
	// 25 units a second: the factor climbs towards 1 by 2.5 a second on top
	// of its fall of 1.5 (from 0 the first frame only climbs).
	for (s32 frame = 1; frame <= 3; ++frame)
	{
		myView.myCamera.myWorldMatrix.m[3][0] += 25.0f / 30.0f;
		layer->Render(false);
	}
	EXPECT_NEAR(manager->mySpeedFactor, (2.5f + 2.0f * 1.0f) / 30.0f, 1e-4f);
}

TEST(TV3D_GrassVertexTest, AQuadBecomesFourVerticesOfItsCorners)
{
	TV3D_GrassQuad quad = {100, 200, 300, 16, 10, 20, 30, 40, 34, 0};
	u8 vertices[64];
	TV3D_GrassLayer::ExpandQuad(quad, vertices);
	for (s32 j = 0; j < 4; ++j)
	{
		s16 position[4];
		s16 texcoord[2];
		std::memcpy(position, vertices + 16 * j, 8);
		std::memcpy(texcoord, vertices + 16 * j + 12, 4);
		EXPECT_EQ(position[0], 100);
		EXPECT_EQ(position[1], 200);
		EXPECT_EQ(position[2], 300);
		EXPECT_EQ(position[3], 16 + j);
		EXPECT_EQ(vertices[16 * j + 8], 10);
		EXPECT_EQ(vertices[16 * j + 10], 30);
		EXPECT_EQ(vertices[16 * j + 11], 40);
		EXPECT_EQ(texcoord[0], 34 + j);
		EXPECT_EQ(texcoord[1], 0);
	}
}
