// The landscape's GPU buffers on the recording renderer: made at load in the
// file modes, filled at the first draw that needs them, written in the mode's
// vertex layout, refilled after the renderer reports them lost, and released
// with the landscape.
#include "MapLandscapeTestSupport.h"

#include "QR_RecordingRender.h"

#include <cstring>

namespace
{
	s32 GpuCountVertexBuffers(const QR_Render& aRender)
	{
		s32 count = 0;
		for (const QR_VertexBuffer* buffer = aRender.myVertexBuffers; buffer; buffer = buffer->myNext)
			++count;
		return count;
	}

	// What the renderer does when the device comes back: every buffer's
	// refill callback.
	void GpuReportDeviceLoss(QR_Render& aRender)
	{
		for (QR_VertexBuffer* buffer = aRender.myVertexBuffers; buffer; buffer = buffer->myNext)
			if (buffer->myFillFunction)
				(void)buffer->myFillFunction(buffer->myUserValue);
		for (QR_IndexBuffer* buffer = aRender.myIndexBuffers; buffer; buffer = buffer->myNext)
			if (buffer->myFillFunction)
				(void)buffer->myFillFunction(buffer->myUserValue);
	}

	// A view from above tile 0's corner looking along +x over row 0.
	MapView GpuViewOverRowZero()
	{
		MapView view;
		view.myPosition[0] = 1.0f;
		view.myPosition[1] = 300.0f;
		view.myPosition[2] = 96.0f;
		view.myForward[0] = 0.8f;
		view.myForward[1] = -0.6f;
		view.myForward[2] = 0.0f;
		view.myUp[0] = 0.6f;
		view.myUp[1] = 0.8f;
		view.myUp[2] = 0.0f;
		view.myRight[0] = 0.0f;
		view.myRight[1] = 0.0f;
		view.myRight[2] = -1.0f;
		view.myFarDistance = 600.0f;
		view.myFieldOfView = 0.5f;
		return view;
	}
}

// The recording renderer whose dynamic colour buffers (4 bytes a vertex)
// refuse their locks while asked to.
class MapGpuRender : public QR_RecordingRender
{
public:
	bool LockVertexBuffer(QR_VertexBuffer* aBuffer, void** aPointerOut, s32 aFirstVertex, s32 aCount, bool anAppendFlag) override
	{
		if (myFailColorLocksFlag && aBuffer->myStride == 4 && !aBuffer->myStaticFlag)
			return false;
		return QR_RecordingRender::LockVertexBuffer(aBuffer, aPointerOut, aFirstVertex, aCount, anAppendFlag);
	}

	bool myFailColorLocksFlag = false;
};

class MapLandscapeGpuTest : public MapLandscapeTest
{
protected:
	void SetUp() override
	{
		MapLandscapeTest::SetUp();
		QR_Render::ourRenderer = &myRender;
		myBuffersBefore = GpuCountVertexBuffers(myRender);
	}
	void TearDown() override
	{
		MapLandscapeTest::TearDown();
		EXPECT_EQ(GpuCountVertexBuffers(myRender), myBuffersBefore);
		QR_Render::ourRenderer = nullptr;
	}

	MapGpuRender myRender;
	s32 myBuffersBefore = 0;
};

TEST_F(MapLandscapeGpuTest, PatchBuffersAreMadeFilledAndRefilledAfterADeviceLoss)
{
	MapRenderer& landscape = LoadHarbor(HarborDesc(1));
	ASSERT_NE(landscape.myGridIndexBuffer, nullptr);
	ASSERT_NE(landscape.mySubGridIndexBuffer, nullptr);
	ASSERT_NE(landscape.myNeutralColorBuffer, nullptr);
	EXPECT_EQ(landscape.myNeutralColorBuffer->mySize, 4 * (4225 + 1089));
	const MapPatch& tile0 = landscape.myPatches[0];
	ASSERT_NE(tile0.myVertexBuffer, nullptr);
	EXPECT_EQ(tile0.myVertexBuffer->myStride, 40);
	EXPECT_EQ(tile0.myVertexBuffer->mySize, 40 * (4225 + 1089));
	EXPECT_EQ(tile0.myIndexBuffer->myIndexCount, tile0.myLevels[1].myIndexCount + tile0.myLevels[2].myIndexCount);
	EXPECT_EQ(landscape.myPatches[9].myVertexBuffer, nullptr);
	EXPECT_NE(landscape.myPatches[9].mySubPatches[0].myVertexBuffer, nullptr);
	// 61 tiles and 12 sub-tiles, three buffers each, and the neutral colours.
	EXPECT_EQ(GpuCountVertexBuffers(myRender) - myBuffersBefore, 2 * (61 + 12) + 1);
	// A patch whose buffers exist is not made again.
	EXPECT_TRUE(landscape.CreatePatchBuffers(landscape.myPatches[0]));
	EXPECT_EQ(GpuCountVertexBuffers(myRender) - myBuffersBefore, 2 * (61 + 12) + 1);

	landscape.SetView(GpuViewOverRowZero());
	landscape.Render(false);
	EXPECT_FALSE(landscape.mySharedBuffersNeedRefillFlag);
	ASSERT_GT(landscape.myDrawnPatchCount, 0);
	// The patches drawn are uploaded, the others wait for their first draw.
	const MapPatch* drawn = nullptr;
	for (const MapPatch& patch : landscape.myPatches)
	{
		if (patch.myVisibleFrame == landscape.myFrameNumber && patch.mySubPatches.empty())
		{
			EXPECT_FALSE(patch.myGpuDataLostFlag);
			drawn = drawn ? drawn : &patch;
		}
		else if (patch.mySubPatches.empty())
		{
			EXPECT_TRUE(patch.myGpuDataLostFlag);
		}
	}
	ASSERT_NE(drawn, nullptr);
	EXPECT_TRUE(landscape.myPatches[63].myGpuDataLostFlag);
	// Vertex 70 of a drawn patch in the low-end layout.
	const auto* buffer = static_cast<const QR_RecordingVertexBuffer*>(drawn->myVertexBuffer);
	const MapVertex& v = drawn->myLevels[0].myVertices[70];
	f32 position[3];
	std::memcpy(position, buffer->myData.data() + 70 * 40, 12);
	EXPECT_EQ(position[2], v.myPosition[2]);
	f32 weight = 0.0f;
	std::memcpy(&weight, buffer->myData.data() + 70 * 40 + 24, 4);
	EXPECT_FLOAT_EQ(weight, f32(v.myWeightsB & 0xFFu) / 127.5f - 1.0f);
	u32 weightsA = 0;
	std::memcpy(&weightsA, buffer->myData.data() + 70 * 40 + 36, 4);
	EXPECT_EQ(weightsA, v.myWeightsA);
	// The coarser levels' indices point past level 0's vertices.
	const auto* indices = static_cast<const QR_RecordingIndexBuffer*>(drawn->myIndexBuffer);
	EXPECT_EQ(indices->myData[0], u16(drawn->myLevels[1].myIndices[0] + 4225));
	EXPECT_EQ(drawn->myLevel2StartIndex, drawn->myLevels[1].myIndexCount);

	GpuReportDeviceLoss(myRender);
	EXPECT_TRUE(landscape.mySharedBuffersNeedRefillFlag);
	EXPECT_TRUE(drawn->myGpuDataLostFlag);
	landscape.Render(false);
	EXPECT_FALSE(landscape.mySharedBuffersNeedRefillFlag);
	EXPECT_FALSE(drawn->myGpuDataLostFlag);
	EXPECT_TRUE(landscape.myPatches[63].myGpuDataLostFlag);
	const auto* grid = static_cast<const QR_RecordingIndexBuffer*>(landscape.myGridIndexBuffer);
	EXPECT_EQ(grid->myData[1], landscape.myGridIndices[1]);
}

TEST_F(MapLandscapeGpuTest, HighEndPatchesUseTheTangentLayoutAndBuiltOnTheFlyNoBuffers)
{
	MapRenderer& landscape = LoadHarbor(HarborDesc(2));
	ASSERT_EQ(landscape.myLandscapeMode, 2);
	EXPECT_EQ(landscape.myPatches[0].myVertexBuffer->myStride, 28);
	EXPECT_GT(landscape.myGpuMeshBytes, 0u);
	MapRenderer& editor = LoadHarbor(HarborDesc(0));
	EXPECT_EQ(editor.myPatches[0].myVertexBuffer, nullptr);
	EXPECT_EQ(editor.myGridIndexBuffer, nullptr);
}

// A colour buffer that cannot be locked ends the frame's draw where it
// failed; the next frame uploads and draws what was left.
TEST_F(MapLandscapeGpuTest, AFailedColourLockEndsTheFramesDraw)
{
	MapRenderer& landscape = LoadHarbor(HarborDesc(1));
	landscape.SetView(GpuViewOverRowZero());
	landscape.myUpdateAllDynVertsFlag = true;
	myRender.myFailColorLocksFlag = true;
	landscape.Render(false);
	EXPECT_TRUE(landscape.myColorLockFailedFlag);
	EXPECT_EQ(landscape.myDrawnPatchCount, 0);
	EXPECT_EQ(landscape.myColorUploadCount, 0);
	EXPECT_EQ(landscape.myDrawCount, 0);
	myRender.myFailColorLocksFlag = false;
	landscape.Render(false);
	EXPECT_FALSE(landscape.myColorLockFailedFlag);
	EXPECT_GT(landscape.myDrawnPatchCount, 0);
	EXPECT_GE(landscape.myColorUploadCount, landscape.myDrawnPatchCount);
}
