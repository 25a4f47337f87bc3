// The harbor's landscape drawn on the GL back end (llvmpipe through EGL,
// every GL debug message a failure) at 640 x 480: one frame per quality
// mode, the same view before and after explosions scorch and sink the
// ground, and the frame after a device reset, which must equal the one
// before it byte for byte. Frames go as BMPs into TVN_GOLDEN_FOLDER for
// check_golden_images.py (tvn/pl_3d/CMakeLists.txt); run alone the test
// checks what it can see without the goldens. The ground textures are the
// fixtures of tools/fixtures/make_landscape.py.
#include "MapRenderer.h"

#include "PLCO_DemoMapFixture.h"
#include "QR_D3D10TestDrawing.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
	constexpr s32 theGroundWidth = 640;
	constexpr s32 theGroundHeight = 480;
	constexpr u32 theGroundBackground = 0xff304060u;

	std::string GroundFixture(const std::string& aName) { return std::string(TVN_LANDSCAPE_FIXTURES) + "/" + aName; }

	const QC_Image* GroundBrush(s32 /*aBrushIndex*/)
	{
		static QC_Image* brush = QC_ImageFactory::LoadImage(TVN_LANDSCAPE_FIXTURES "/brush.tga", 32, -1, -1);
		return brush;
	}
}

class MapLandscapeGlTest : public DemoMap
{
protected:
	void SetUp() override
	{
		DemoMap::SetUp();
		ASSERT_NO_FATAL_FAILURE(QR_GlMakeFactoryRender(myRender, myOldSettings));
		mySettings.myWidth = theGroundWidth;
		mySettings.myHeight = theGroundHeight;
		// The surfaces come from the demo data's copy, the map's folder.
		ASSERT_TRUE(myRender->Init(mySettings)) << QR_Error::GetLastError() << " " << QR_Error::GetErrorDetails();
		Map::ourBrushImageHook = GroundBrush;
	}
	void TearDown() override
	{
		myLandscape.reset();
		Map::ourBrushImageHook = nullptr;
		QR_View::ourCurrentView = nullptr;
		QR_GlReleaseFactoryRender(myOldSettings);
		DemoMap::TearDown();
	}

	// The harbor with the fixtures' ground textures in aMode: a tile texture
	// per tile (four for the sub-tiled ones) and every ground texture.
	static MapLandscapeDesc GroundDesc(s32 aMode)
	{
		MapLandscapeDesc desc;
		desc.myMode = aMode;
		desc.myCratersFlag = true;
		desc.myDetailMaps[0] = GroundFixture("detail1.tga");
		desc.myDetailMaps[1] = GroundFixture("detail2.tga");
		desc.mySpecularWeightMap = GroundFixture("specweight.tga");
		desc.myHeightmapLodFile = GroundFixture("harbor_lods.bin");
		desc.mySubTiledTiles = {9, 18, 45};
		for (s32 tile = 0; tile < 64; ++tile)
		{
			const bool subTiledFlag = tile == 9 || tile == 18 || tile == 45;
			for (s32 sub = 0; sub < (subTiledFlag ? 4 : 1); ++sub)
				desc.myTileTextures.push_back(GroundFixture("ground/proctex" + std::to_string(tile) + "_" + std::to_string(sub) + ".tga"));
		}
		desc.myDetailTextures[0] = GroundFixture("ground/detail_a");
		desc.myDetailTextures[1] = GroundFixture("ground/detail_b");
		desc.myDetailTextures[2] = GroundFixture("ground/detail3");
		for (s32 k = 0; k < 3; ++k)
			desc.myHighendWeightMaps[k] = GroundFixture("ground/weights" + std::to_string(k + 1));
		desc.myWreckTexture = GroundFixture("ground/wreck");
		desc.myWreckObjectsTexture = GroundFixture("ground/wreckobjects");
		desc.myExplosionTexture = GroundFixture("ground/explosion_atlas");
		desc.myDeploymentTexture = GroundFixture("ground/deploy");
		desc.myMegamapDeploymentTexture = GroundFixture("ground/deploy");
		desc.myDetailTilings[0] = 4.0f;
		desc.myDetailTilings[1] = 2.0f;
		return desc;
	}

	MapRenderer& LoadGround(s32 aMode) { return LoadGround(GroundDesc(aMode)); }
	MapRenderer& LoadGround(const MapLandscapeDesc& aDesc)
	{
		myLandscape.reset();
		myLandscape = std::make_unique<MapRenderer>();
		EXPECT_TRUE(myLandscape->Load(aDesc, myMap, MapRendererCaps::OfRenderer(myRender))) << myLog.Joined();
		return *myLandscape;
	}

	// The camera at myEye looking at myTarget (by default over the harbor's
	// south-west, looking north-east and down).
	void PlaceCamera(QR_View& aView) const
	{
		const f32* eye = myEye;
		const f32* target = myTarget;
		f32 forward[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
		const f32 length = std::sqrt(forward[0] * forward[0] + forward[1] * forward[1] + forward[2] * forward[2]);
		for (f32& c : forward)
			c /= length;
		// Left-handed: right = up x forward, up = forward x right.
		f32 right[3] = {forward[2], 0.0f, -forward[0]};
		const f32 rightLength = std::sqrt(right[0] * right[0] + right[2] * right[2]);
		right[0] /= rightLength;
		right[2] /= rightLength;
		const f32 up[3] = {forward[1] * right[2] - forward[2] * right[1], forward[2] * right[0] - forward[0] * right[2],
			forward[0] * right[1] - forward[1] * right[0]};
		QC_Matrix44& world = aView.myCamera.myWorldMatrix;
		for (s32 k = 0; k < 3; ++k)
		{
			world.m[0][k] = right[k];
			world.m[1][k] = up[k];
			world.m[2][k] = forward[k];
			world.m[3][k] = eye[k];
		}
		aView.myCamera.SetViewport(0, 0, theGroundWidth, theGroundHeight, 0.0f);
		aView.myCamera.SetNearFar(2.0f, 1400.0f);
		aView.myCamera.SetFieldOfView(1.2f);
		aView.myCamera.UpdateProjection(0.0f);
		aView.myFogStart = 600.0f;
		aView.myFogEnd = 1600.0f;
		aView.myFogColor = 0xff8090a0u;
	}

	// One frame of the landscape's normal pass (or its reflection pass),
	// read back.
	std::vector<u32> DrawFrame(bool aReflectionFlag = false)
	{
		QR_View view(nullptr);
		PlaceCamera(view);
		view.BeginFrame(false, 0);
		view.Activate();
		std::vector<u32> pixels(size_t(theGroundWidth) * size_t(theGroundHeight));
		EXPECT_TRUE(myRender->BeginScene());
		myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, theGroundBackground, 1.0f, 0);
		myLandscape->Render(aReflectionFlag);
		myRender->EndScene();
		EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
		view.EndFrame(false);
		QR_View::ourCurrentView = nullptr;
		return pixels;
	}

	// The share of pixels the ground covers, and how many colours it shows.
	static void ExpectGround(const std::vector<u32>& somePixels, const char* aWhat)
	{
		size_t ground = 0;
		std::set<u32> colours;
		for (u32 pixel : somePixels)
		{
			if (pixel != theGroundBackground)
			{
				++ground;
				colours.insert(pixel);
			}
		}
		EXPECT_GT(ground, somePixels.size() / 2) << aWhat;
		EXPECT_GT(colours.size(), 200u) << aWhat;
	}

	f32 myEye[3] = {260.0f, 330.0f, 180.0f};
	f32 myTarget[3] = {760.0f, 20.0f, 760.0f};
	QR_RenderD3D10* myRender = nullptr;
	QR_RenderSettings mySettings;
	QR_VertexShaderSettings myOldSettings;
	std::unique_ptr<MapRenderer> myLandscape;
};

// Each quality mode loads the harbor with its shaders, surface and tile
// textures and draws it; the tiles behind the camera are not drawn; each
// mode's frame has its golden picture.
TEST_F(MapLandscapeGlTest, EachQualityModeDrawsTheHarbor)
{
	const char* const names[4] = {"harbor_landscape_mode0", "harbor_landscape_mode1", "harbor_landscape_mode2",
		"harbor_landscape_mode3"};
	for (s32 mode = 0; mode < 4; ++mode)
	{
		SCOPED_TRACE(testing::Message() << "mode " << mode);
		MapRenderer& landscape = LoadGround(mode);
		ASSERT_EQ(landscape.myLandscapeMode, mode);
		ASSERT_TRUE(landscape.IsDrawable()) << myLog.Joined();
		// The crater shader and its variants exist in mode 2 only.
		EXPECT_EQ(landscape.myShaders[MapRenderer::SHADER_CRATERS] != nullptr, mode == 2);
		EXPECT_EQ(landscape.myCraterInstances[9] != nullptr, mode == 2);
		EXPECT_NE(landscape.myTileTextures[0], nullptr);
		EXPECT_NE(landscape.myTileTextures[9 * 4 + 3], nullptr);
		const u32 drawsBefore = myRender->myDrawCallCount;
		const std::vector<u32> pixels = DrawFrame();
		ExpectGround(pixels, names[mode]);
		EXPECT_GT(landscape.myCulledTileCount, 0);
		EXPECT_EQ(s32(myRender->myDrawCallCount - drawsBefore), landscape.myDrawCount);
		QR_GlSaveForGolden(pixels, theGroundWidth, theGroundHeight, names[mode]);
	}
}

// Craters of 10, 14 and 60 m scorch the ground: in mode 2 the wreck pass
// draws the scorch from the wreck directions the blasts pushed, so the
// frame after them is darker where they hit.
TEST_F(MapLandscapeGlTest, ExplosionsScorchTheGroundInThePicture)
{
	MapRenderer& landscape = LoadGround(2);
	ASSERT_TRUE(landscape.IsDrawable());
	const std::vector<u32> before = DrawFrame();
	QR_GlSaveForGolden(before, theGroundWidth, theGroundHeight, "harbor_darkening_before");
	const f32 craters[3][3] = {{300.0f, 420.0f, 10.0f}, {520.0f, 600.0f, 14.0f}, {900.0f, 900.0f, 60.0f}};
	for (const f32* crater : craters)
	{
		const MapCraterRequest request = {{crater[0], 10.0f, crater[1]}, 0, 0, crater[2], 6};
		EXPECT_NE(landscape.AddCrater(request), nullptr);
	}
	QI_Time::ourCurrentTime = 1.0f;
	myMap->UpdateDeformations();
	landscape.UpdateDarkening();
	const std::vector<u32> after = DrawFrame();
	QR_GlSaveForGolden(after, theGroundWidth, theGroundHeight, "harbor_darkening_after");
	size_t changed = 0;
	size_t darker = 0;
	for (size_t i = 0; i < before.size(); ++i)
	{
		if (before[i] == after[i])
			continue;
		++changed;
		const u32 b = ((before[i] >> 16) & 0xff) + ((before[i] >> 8) & 0xff) + (before[i] & 0xff);
		const u32 a = ((after[i] >> 16) & 0xff) + ((after[i] >> 8) & 0xff) + (after[i] & 0xff);
		darker += a < b ? 1 : 0;
	}
	// The wreck pass lays the scorch where the blasts pushed the ground.
	EXPECT_GT(changed, 300u);
	EXPECT_GT(darker, changed * 3 / 4);
}

// A device reset releases and rebuilds the device; the landscape's buffers
// report their loss, are filled again at the next draw, and that frame
// equals the one before the reset.
TEST_F(MapLandscapeGlTest, AFrameAfterADeviceResetEqualsTheOneBefore)
{
	for (s32 mode : {1, 2})
	{
		SCOPED_TRACE(testing::Message() << "mode " << mode);
		MapRenderer& landscape = LoadGround(mode);
		ASSERT_TRUE(landscape.IsDrawable());
		const std::vector<u32> before = DrawFrame();
		ASSERT_TRUE(myRender->Update(mySettings)) << QR_Error::GetLastError();
		EXPECT_TRUE(landscape.mySharedBuffersNeedRefillFlag);
		EXPECT_TRUE(landscape.myPatches[0].myGpuDataLostFlag);
		const std::vector<u32> after = DrawFrame();
		EXPECT_TRUE(before == after);
		EXPECT_FALSE(landscape.mySharedBuffersNeedRefillFlag);
	}
}

// The published ground textures on the device: the masks as the RGBA form
// of DXT1 (their transparent black texels stay transparent), the ground
// shadow as DXT5; a changed deployment mask is what the device holds, also
// after a device reset.
TEST_F(MapLandscapeGlTest, GroundTexturesHoldTheirBlocksThroughADeviceReset)
{
	MapRenderer& landscape = LoadGround(2);
	struct Published
	{
		QR_Texture* myTexture;
		s32 myFormat;
	};
	for (const Published& published : {Published{landscape.myRoadMaskTexture, 71}, Published{landscape.myDeploymentMaskTexture, 71},
			 Published{landscape.myGroundShadowTexture, 77}})
	{
		ASSERT_NE(published.myTexture, nullptr);
		EXPECT_EQ(published.myTexture->myFormat, published.myFormat) << published.myTexture->myName.GetText();
	}
	ASSERT_NE(landscape.myWreckDirectionTexture, nullptr);
	EXPECT_TRUE(landscape.myWreckDirectionsFlag);
	// The landscape's surface binds the wreck directions by name.
	ASSERT_GT(landscape.myMainInstance->mySlots.size(), 12u);
	EXPECT_EQ(landscape.myMainInstance->GetCurrentTexture(12, 0.0f), landscape.myWreckDirectionTexture);

	// The own zone (values from 100 up) in the map's upper-left quarter.
	std::vector<u8> zones(256 * 256, 0);
	for (s32 z = 0; z < 128; ++z)
		for (s32 x = 0; x < 128; ++x)
			zones[size_t(z) * 256 + size_t(x)] = 200;
	landscape.UpdateDeploymentMask(zones.data(), 100);
	auto deviceBlocks = [&]() {
		s32 pitch = 0;
		void* pointer = nullptr;
		std::vector<u8> blocks;
		if (myRender->LockTextureForRead(landscape.myDeploymentMaskTexture, &pitch, &pointer))
		{
			blocks.assign(static_cast<const u8*>(pointer), static_cast<const u8*>(pointer) + 64 * pitch);
			myRender->UnlockTextureForRead(landscape.myDeploymentMaskTexture);
		}
		return blocks;
	};
	EXPECT_TRUE(deviceBlocks() == landscape.myDeploymentMaskBlocks);
	EXPECT_FALSE(landscape.myDeploymentMaskTiles[0]);
	EXPECT_TRUE(landscape.myDeploymentMaskTiles[63]);
	ASSERT_TRUE(myRender->Update(mySettings)) << QR_Error::GetLastError();
	EXPECT_TRUE(deviceBlocks() == landscape.myDeploymentMaskBlocks);
}

// With the low-resolution ground texture named, the reflection draws the
// whole-map mesh in one draw; a device reset has it built again before its
// next draw, which equals the one before. Without the texture the load logs
// it and the reflection draws the patches.
TEST_F(MapLandscapeGlTest, TheReflectionDrawsTheWholeMapMeshAndRebuildsItAfterAReset)
{
	MapLandscapeDesc desc = GroundDesc(1);
	desc.myLowResGroundTexture = GroundFixture("ground/lowres.tga");
	MapRenderer& landscape = LoadGround(desc);
	ASSERT_NE(landscape.myBamLodInstance, nullptr) << myLog.Joined();
	u32 draws = myRender->myDrawCallCount;
	const std::vector<u32> before = DrawFrame(true);
	EXPECT_EQ(myRender->myDrawCallCount - draws, 1u);
	EXPECT_FALSE(landscape.myBamLodNeedsBuildingFlag);
	ExpectGround(before, "whole-map mesh");
	ASSERT_TRUE(myRender->Update(mySettings)) << QR_Error::GetLastError();
	EXPECT_TRUE(landscape.myBamLodNeedsBuildingFlag);
	myLog.Clear();
	EXPECT_TRUE(DrawFrame(true) == before);
	EXPECT_TRUE(myLog.Contains("Creating landscape bam lod with ")) << myLog.Joined();

	myLog.Clear();
	MapRenderer& patches = LoadGround(1);
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Texture missing for bam LOD, to fix this DO A FULL TEXTURE GENERATION IN TVNEd!"));
	EXPECT_EQ(patches.myBamLodInstance, nullptr);
	draws = myRender->myDrawCallCount;
	ExpectGround(DrawFrame(true), "patches in the reflection");
	EXPECT_GT(myRender->myDrawCallCount - draws, 1u);
	EXPECT_EQ(patches.myFullResDrawCount, 0);
}

// While the deployment highlight is on, the tiles the deployment mask marks
// get the deployment pass in the deployment colour over the ground outside
// the own zone; switched off, the highlight fades and the pass goes.
TEST_F(MapLandscapeGlTest, TheDeploymentZoneIsDrawnOverItsTilesWhileHighlighted)
{
	MapLandscapeDesc desc = GroundDesc(1);
	desc.myDeploymentColor[1] = 40.0f;
	desc.myDeploymentColor[2] = 40.0f;
	MapRenderer& landscape = LoadGround(desc);
	// The own zone everywhere but a square around (600, 600) in the world.
	std::vector<u8> zones(256 * 256, 200);
	for (s32 z = 90; z < 112; ++z)
		for (s32 x = 90; x < 112; ++x)
			zones[size_t(z) * 256 + size_t(x)] = 0;
	landscape.UpdateDeploymentMask(zones.data(), 100);
	const std::vector<u32> plain = DrawFrame();
	const f32 elapsed = QI_Time::ourElapsedTime.load();
	QI_Time::ourElapsedTime = 0.5f;
	landscape.myDeployHighlightFlag = true;
	landscape.myDeployHighlightTarget = 1.0f;
	const std::vector<u32> highlighted = DrawFrame();
	EXPECT_EQ(landscape.myDeployHighlight, 1.0f);
	EXPECT_GT(landscape.myDrawCount, landscape.myDrawnPatchCount);
	size_t redder = 0;
	for (size_t i = 0; i < plain.size(); ++i)
	{
		const s32 red = s32((highlighted[i] >> 16) & 0xff) - s32((plain[i] >> 16) & 0xff);
		const s32 green = s32((highlighted[i] >> 8) & 0xff) - s32((plain[i] >> 8) & 0xff);
		redder += red > green + 8 ? 1 : 0;
	}
	EXPECT_GT(redder, 300u);
	landscape.myDeployHighlightFlag = false;
	EXPECT_TRUE(DrawFrame() == plain);
	EXPECT_EQ(landscape.myDeployHighlight, 0.0f);
	EXPECT_EQ(landscape.myDrawCount, landscape.myDrawnPatchCount);
	QI_Time::ourElapsedTime = elapsed;
}

// The strategic overview draws modes 1 and 2 at level 2 with the overview
// shader and surface (no full-resolution draws); the modes built on the fly
// switch the overview off and draw as usual.
TEST_F(MapLandscapeGlTest, TheOverviewDrawsTheCoarsestLevelWithItsOwnSurface)
{
	for (s32 mode : {1, 2, 3})
	{
		SCOPED_TRACE(testing::Message() << "mode " << mode);
		MapRenderer& landscape = LoadGround(mode);
		const std::vector<u32> normal = DrawFrame();
		EXPECT_GT(landscape.myFullResDrawCount, 0);
		landscape.myMegamap3DFlag = true;
		const std::vector<u32> overview = DrawFrame();
		ExpectGround(overview, "overview");
		if (mode == 3)
		{
			EXPECT_FALSE(landscape.myMegamap3DFlag);
			EXPECT_TRUE(overview == normal);
			continue;
		}
		EXPECT_EQ(landscape.myFullResDrawCount, 0);
		for (const MapPatch& patch : landscape.myPatches)
		{
			if (patch.myVisibleFrame == landscape.myFrameNumber)
			{
				EXPECT_EQ(patch.myLevel, 2);
			}
		}
		EXPECT_FALSE(overview == normal);
	}
}

// Close to the camera a crater's tile draws a textured crater pass: the
// brush's cell of the explosion atlas laid over the crater's square, which
// darkens the ground there beyond what the wreck pass does.
TEST_F(MapLandscapeGlTest, TheCraterPassLaysTheBrushOverTheCrater)
{
	MapRenderer& landscape = LoadGround(2);
	const f32 eye[3] = {300.0f, 70.0f, 330.0f};
	const f32 target[3] = {300.0f, 10.0f, 420.0f};
	std::copy(std::begin(eye), std::end(eye), myEye);
	std::copy(std::begin(target), std::end(target), myTarget);
	QI_Time::ourCurrentTime = 1.0f;
	const MapCraterRequest request = {{300.0f, 10.0f, 420.0f}, 0, 0, 10.0f, 6};
	ASSERT_NE(landscape.AddCrater(request), nullptr);
	myMap->UpdateDeformations();
	landscape.UpdateDarkening();
	const s32 tile = Map::TileOf(100, 140);
	landscape.myRenderExplosionPassesFlag = false;
	const std::vector<u32> withoutCraters = DrawFrame();
	const s32 drawsWithout = landscape.myDrawCount;
	landscape.myRenderExplosionPassesFlag = true;
	const std::vector<u32> withCraters = DrawFrame();
	ASSERT_LT(landscape.myPatches[tile].myLevel, 2);
	std::vector<MapPass> passes;
	landscape.PlanPasses(tile, landscape.myPatches[tile].myLevel, passes);
	ASSERT_EQ(passes.size(), 3u);
	EXPECT_EQ(passes[2].myKind, MapPass::CRATERS);
	EXPECT_EQ(passes[2].myCraterCount, 1);
	EXPECT_GT(landscape.myDrawCount, drawsWithout);
	size_t darker = 0;
	for (size_t i = 0; i < withCraters.size(); ++i)
	{
		const u32 a = ((withCraters[i] >> 16) & 0xff) + ((withCraters[i] >> 8) & 0xff) + (withCraters[i] & 0xff);
		const u32 b = ((withoutCraters[i] >> 16) & 0xff) + ((withoutCraters[i] >> 8) & 0xff) + (withoutCraters[i] & 0xff);
		darker += a + 30 < b ? 1 : 0;
	}
	EXPECT_GT(darker, 100u);
}

// Forced, the whole-map mesh draws in one draw with the depth shader and the
// depth surface (grey by depth) in place of the patches, in the normal view
// too.
TEST_F(MapLandscapeGlTest, TheForcedWholeMapMeshDrawsTheDepth)
{
	MapLandscapeDesc desc = GroundDesc(2);
	desc.myLowResGroundTexture = GroundFixture("ground/lowres.tga");
	MapRenderer& landscape = LoadGround(desc);
	ASSERT_NE(landscape.myBamLodInstance, nullptr);
	landscape.myForceBamLodFlag = true;
	const u32 draws = myRender->myDrawCallCount;
	const std::vector<u32> depth = DrawFrame();
	EXPECT_EQ(myRender->myDrawCallCount - draws, 1u);
	// Grey (z / w, near 1 at these distances): red, green and blue alike
	// over most of the picture.
	size_t grey = 0;
	for (u32 pixel : depth)
	{
		const u32 red = (pixel >> 16) & 0xff;
		grey += pixel != theGroundBackground && red == ((pixel >> 8) & 0xff) && red == (pixel & 0xff) ? 1 : 0;
	}
	EXPECT_GT(grey, depth.size() / 2);
}
