// The stencil shadows on the recording renderer: the fill's three bands and
// colours with the screen fade, the volume batch's draws without two-sided
// stencil and its refusal of oversized parts, the post effects' blur
// targets and kernel passes with the cloud shadows, and the overdraw view and
// the scissor bands' line.
#include "QR_RecordingRender.h"
#include "QR_Texture.h"
#include "TV3D_PostFX.h"
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowStencilInstance.h"
#include "TV3D_ShadowStencilRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
	struct locFillVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
	};

	class TV3D_ShadowRenderTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			mySavedSettings = TV3D_ShadowManager::ourSettings;
			QR_Render::ourRenderer = &myRender;
			myRender.mySettings.myWidth = 640;
			myRender.mySettings.myHeight = 480;
			ASSERT_TRUE(myRender.ReserveDynamicVertexBuffer(QR_RecordingRender::DYNAMIC_VERTEX_BYTES));
			ASSERT_TRUE(myRender.ReserveDynamicIndexBuffer(QR_RecordingRender::DYNAMIC_INDEX_COUNT));
		}
		void TearDown() override
		{
			QR_Render::ourRenderer = nullptr;
			TV3D_ShadowManager::ourSettings = mySavedSettings;
			TV3D_ShadowStencilRenderer::ourTwoSidedFlag = true;
		}
		s32 Count(const char* aPrefix) const
		{
			return s32(std::count_if(myRender.myLog.myLines.begin(), myRender.myLog.myLines.end(),
				[&](const std::string& aLine) { return aLine.rfind(aPrefix, 0) == 0; }));
		}
		const locFillVertex* FillVertices() const
		{
			auto* buffer = static_cast<QR_RecordingVertexBuffer*>(myRender.myDynamicVertexBuffer);
			return reinterpret_cast<const locFillVertex*>(buffer->myData.data());
		}

		QR_RecordingRender myRender;
		TV3D_ShadowSettings mySavedSettings;
	};
}

TEST_F(TV3D_ShadowRenderTest, TheHardFillIsWhiteAboveTheFadeBandAndTheBlendedShadowColourBelow)
{
	u32 colours[4];
	TV3D_ShadowStencilRenderer::GetFillColors(0x80000000u, -1, colours);
	EXPECT_EQ(colours[0], 0xFFFFFFFFu);
	EXPECT_EQ(colours[1], 0xFFFFFFFFu);
	EXPECT_EQ(colours[2], 0xFF7F7F7Fu);
	EXPECT_EQ(colours[3], 0xFF7F7F7Fu);
	// The soft targets carry the colour unchanged.
	TV3D_ShadowStencilRenderer::GetFillColors(0x10203040u, 1, colours);
	EXPECT_EQ(colours[0], 0x10203040u);
	EXPECT_EQ(colours[3], 0x10203040u);

	// The fade off: the white rows collapse onto the top edge.
	TV3D_ShadowManager::ourSettings.myScreenFadeEnableFlag = false;
	TV3D_ShadowStencilRenderer renderer(nullptr);
	renderer.FillShadow(0x80000000u, true, false, -1);
	const locFillVertex* vertices = FillVertices();
	for (s32 k = 0; k < 4; ++k)
		EXPECT_FLOAT_EQ(vertices[k].myY, -0.5f) << k;
	EXPECT_FLOAT_EQ(vertices[6].myY, 479.5f);
	EXPECT_EQ(vertices[4].myColor, 0xFF7F7F7Fu);
	EXPECT_EQ(Count("DrawIndexedVertexBuffer dynvb dynib type=0 vertices=8 primitives=6"), 1);

	// Looking straight down there is no fade band; level, it starts at the
	// fractions of "Shadows.ScreenFadeStart" and "Shadows.ScreenFadeStop".
	f32 start = 1.0f;
	f32 stop = 1.0f;
	TV3D_ShadowManager::GetScreenFadeFor({0.0f, -1.0f, 0.0f}, 100.0f, false, 0.0f, start, stop);
	EXPECT_FLOAT_EQ(start, 0.0f);
	EXPECT_FLOAT_EQ(stop, 0.0f);
	TV3D_ShadowManager::GetScreenFadeFor({0.0f, 0.0f, 1.0f}, 100.0f, true, 0.0f, start, stop);
	EXPECT_FLOAT_EQ(start, 1.0f);
	EXPECT_FLOAT_EQ(stop, 0.677f);
}

TEST_F(TV3D_ShadowRenderTest, VolumesDrawTwiceOrFourTimesWithoutTwoSidedStencilAndOversizedPartsAreRefused)
{
	TV3D_ShadowStencilPartState part;
	part.myVertices.assign(9, 1.0f);
	part.myVertexCount = 3;
	part.myIndices = {0, 1, 2};
	part.myIndexCount = 3;
	part.myCapIndexCount = 3;
	const f32 position[3] = {10.0f, 0.0f, 0.0f};
	TV3D_ShadowStencilRenderer::ourTwoSidedFlag = false;
	TV3D_ShadowStencilRenderer renderer(nullptr);
	struct Case
	{
		s32 myPass;
		s32 myDraws;
	};
	for (const Case& c : {Case{0, 2}, Case{1, 4}})
	{
		renderer.myDrawCount = 0;
		renderer.BeginVolumes();
		renderer.myPassFlag = c.myPass;
		renderer.AppendVolume(part, -1, myRender, position, 1.0f);
		renderer.FlushVolumes();
		EXPECT_EQ(renderer.myDrawCount, c.myDraws) << c.myPass;
	}
	// A fading volume shrinks towards its origin.
	renderer.BeginVolumes();
	renderer.AppendVolume(part, -1, myRender, position, 0.5f);
	renderer.FlushVolumes();
	EXPECT_FLOAT_EQ(reinterpret_cast<const f32*>(
		static_cast<QR_RecordingVertexBuffer*>(myRender.myDynamicVertexBuffer)->myData.data())[0], 10.5f);
	EXPECT_EQ(renderer.myErrorCode, TV3D_ShadowStencilRenderer::ERROR_NONE);
	// 16385 volume vertices: never drawn, error code 1.
	part.myVertices.assign(std::size_t(16385) * 3, 0.0f);
	part.myVertexCount = 16385;
	renderer.myDrawCount = 0;
	renderer.BeginVolumes();
	renderer.AppendVolume(part, -1, myRender, position, 1.0f);
	renderer.FlushVolumes();
	EXPECT_EQ(renderer.myDrawCount, 0);
	EXPECT_EQ(renderer.myErrorCode, TV3D_ShadowStencilRenderer::ERROR_TOO_LARGE);
}

TEST_F(TV3D_ShadowRenderTest, TheBlurTargetsFollowTheScreenAndTheKernelPassesTheBlurCount)
{
	s32 width = 0;
	s32 height = 0;
	TV3D_PostFX::GetBlurSize(1920, 1080, width, height);
	EXPECT_EQ(width, 464);
	EXPECT_EQ(height, 261);

	// The module reads its surface from the data folder.
	const std::filesystem::path previous = std::filesystem::current_path();
	std::filesystem::current_path(std::filesystem::path(TVN_DEMO_MAP_FOLDER) / ".." / "..");
	{
		TV3D_PostFX::ourCapabilityFlag = true;
		TV3D_PostFX postFX;
		ASSERT_TRUE(postFX.Create());
		ASSERT_TRUE(postFX.IsCreated());
		const s32 savedBlurs = TV3D_PostFX::ourSoftNumBlurs;
		struct Case
		{
			s32 myBlurs;
			s32 myPasses;
			s32 myResult;
		};
		for (const Case& c : {Case{0, 1, 2}, Case{1, 2, 1}, Case{2, 3, 2}, Case{5, 3, 2}})
		{
			TV3D_PostFX::ourSoftNumBlurs = c.myBlurs;
			myRender.myLog.myLines.clear();
			postFX.RenderSoftShadows(false, {0.0f, 0.0f, 0.0f, 0.5f});
			EXPECT_EQ(postFX.GetLastKernelPasses(), c.myPasses) << c.myBlurs;
			EXPECT_EQ(postFX.GetLastResultTarget(), c.myResult) << c.myBlurs;
			// The downsample, the kernels and the composite.
			EXPECT_EQ(Count("DrawIndexedVertexBuffer"), c.myPasses + 2) << c.myBlurs;
		}
		// With the cloud shadows the composite blends their term, and with
		// the cloud-to-blur flag one more pass draws them into blur 1.
		postFX.myCloudShadowTexture = postFX.GetBlurTarget(2);
		postFX.myCloudToBlurFlag = true;
		myRender.myLog.myLines.clear();
		postFX.RenderSoftShadows(false, {0.0f, 0.0f, 0.0f, 0.5f});
		EXPECT_EQ(Count("DrawIndexedVertexBuffer"), 3 + 2 + 1);
		EXPECT_FLOAT_EQ(myRender.myCustomConstants[TV3D_PostFX::CONSTANT_CLOUD][3], 0.7f);
		postFX.myCloudShadowTexture = nullptr;
		postFX.myCloudToBlurFlag = false;
		TV3D_PostFX::ourSoftNumBlurs = savedBlurs;
		// Without the capability nothing is made.
		TV3D_PostFX::ourCapabilityFlag = false;
		TV3D_PostFX none;
		EXPECT_TRUE(none.Create());
		EXPECT_FALSE(none.IsCreated());
		TV3D_PostFX::ourCapabilityFlag = true;
	}
	std::filesystem::current_path(previous);
}

TEST_F(TV3D_ShadowRenderTest, TheOverdrawViewAddsLayersInAlphaAndTheScissorBandsAreCounted)
{
	// The soft surface (its overdraw passes) comes from the data folder.
	const std::filesystem::path previous = std::filesystem::current_path();
	std::filesystem::current_path(std::filesystem::path(TVN_DEMO_MAP_FOLDER) / ".." / "..");
	{
		TV3D_ShadowManager manager;
		ASSERT_TRUE(manager.Init());
		myRender.myLog.myLines.clear();
		TV3D_ShadowManager::RenderOverdrawDebug(&manager, TV3D_ShadowLight(), 0.25f, 4, nullptr);
		// The alpha cleared, the result quad drawn over it; 256 / 4 per layer.
		EXPECT_EQ(Count("DrawIndexedVertexBuffer"), 2);
		const f32* overdraw = myRender.myCustomConstants[TV3D_ShadowStencilRenderer::CONSTANT_OVERDRAW];
		EXPECT_FLOAT_EQ(overdraw[0], 64.0f);
		EXPECT_FLOAT_EQ(overdraw[3], 0.25f);
		EXPECT_FALSE(manager.GetRenderer()->myOverdrawDebugFlag);

		char line[128];
		manager.FormatScissorStats(line, s32(sizeof(line)));
		EXPECT_STREQ(line, "");
		manager.myScissorCounts[6] = 2;
		manager.myScissorCounts[9] = 1;
		manager.FormatScissorStats(line, s32(sizeof(line)));
		EXPECT_STREQ(line, "(6: 2), (9: 1), ");
	}
	std::filesystem::current_path(previous);
}
