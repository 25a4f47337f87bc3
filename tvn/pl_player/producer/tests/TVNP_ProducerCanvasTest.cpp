// The producer's canvas on the recording renderer: the geometry of strokes,
// dots and arrows, the segments that pile up while the texture cannot be
// made and are then drawn in batches the dynamic buffers hold, the texture
// that Clear drops while the dragged arrow stays, and what Draw draws.
#include "TVNP_ProducerCanvas.h"

#include "QG_GuiDrawer.h"
#include "QR_RecordingRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
	using Canvas = TVNP_ProducerCanvas;

	class TVNP_ProducerCanvasTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			myRender.mySettings.myWidth = 1024;
			myRender.mySettings.myHeight = 768;
			myRender.myMaxTextureSize = 4096;
			ASSERT_TRUE(myRender.ReserveDynamicIndexBuffer(QR_RecordingRender::DYNAMIC_INDEX_COUNT));
			ASSERT_TRUE(myRender.ReserveDynamicVertexBuffer(QR_RecordingRender::DYNAMIC_VERTEX_BYTES));
			QR_Render::ourRenderer = &myRender;
			// The canvas takes the renderer's size without a GUI drawer.
			myPreviousDrawer = QG_GuiDrawer::GetInstance();
			QG_GuiDrawer::SetInstance(nullptr);
		}
		void TearDown() override
		{
			QG_GuiDrawer::SetInstance(myPreviousDrawer);
			QR_Render::ourRenderer = nullptr;
		}
		// The logged calls that start with aPrefix.
		std::vector<std::string> Calls(const std::string& aPrefix)
		{
			std::vector<std::string> found;
			for (const std::string& call : myRender.Calls())
				if (call.rfind(aPrefix, 0) == 0)
					found.push_back(call);
			return found;
		}
		static std::string Draw(s32 aVertices, s32 aPrimitives)
		{
			return "vertices=" + std::to_string(aVertices) + " primitives=" + std::to_string(aPrimitives);
		}
		static bool EndsWith(const std::string& aText, const std::string& anEnd)
		{
			return aText.size() >= anEnd.size() && aText.compare(aText.size() - anEnd.size(), anEnd.size(), anEnd) == 0;
		}

		QR_RecordingRender myRender;
		QG_GuiDrawer* myPreviousDrawer = nullptr;
	};

	struct Built
	{
		Canvas::Vertex myVertices[Canvas::VERTICES_PER_SEGMENT];
		u16 myIndices[Canvas::INDICES_PER_SEGMENT];
	};

	Built locBuild(const Canvas::Segment& aSegment)
	{
		Built built = {};
		Canvas::BuildSegment(aSegment, 100.0f, 100.0f, built.myVertices, built.myIndices, 40);
		return built;
	}

	f32 locDistance(const Canvas::Vertex& aVertex, f32 anX, f32 aY) { return std::hypot(aVertex.myX - anX, aVertex.myY - aY); }

	TEST(TVNP_ProducerCanvasGeometryTest, StrokesAreCapsulesAClickADotAndAShortArrowNothing)
	{
		// A click without movement: a round dot of the pencil's width around
		// the point (pixel centres are offset by half a pixel).
		const Built dot = locBuild({0.5f, 0.5f, 0.5f, 0.5f, 0xFF00FF00u, 10.0f, 0});
		EXPECT_FLOAT_EQ(dot.myVertices[0].myX, 49.5f);
		for (s32 v = 1; v < Canvas::VERTICES_PER_SEGMENT; ++v)
			EXPECT_NEAR(locDistance(dot.myVertices[v], 49.5f, 49.5f), 5.0f, 1e-4f) << v;
		for (s32 k = 0; k < 16; ++k)
		{
			EXPECT_EQ(dot.myIndices[3 * k], 40);
			EXPECT_EQ(dot.myIndices[3 * k + 1], 41 + k);
			EXPECT_EQ(dot.myIndices[3 * k + 2], 42 + k);
		}
		// A stroke to the right: the half circle towards the end lies around
		// the end point, the other around the start.
		const Built stroke = locBuild({0.1f, 0.5f, 0.9f, 0.5f, 0xFFFF0000u, 4.0f, 0});
		for (s32 v = 1; v < Canvas::VERTICES_PER_SEGMENT; ++v)
		{
			const bool endFlag = stroke.myVertices[v].myX > 50.0f;
			EXPECT_NEAR(locDistance(stroke.myVertices[v], endFlag ? 89.5f : 9.5f, 49.5f), 2.0f, 1e-4f) << v;
			EXPECT_EQ(stroke.myVertices[v].myColor, 0xFFFF0000u);
		}
		// An arrow shorter than its width draws nothing: every index equal.
		const Built shortArrow = locBuild({0.5f, 0.5f, 0.52f, 0.5f, 0xFFFFFFFFu, 8.0f, 1});
		EXPECT_EQ(std::set<u16>(shortArrow.myIndices, shortArrow.myIndices + Canvas::INDICES_PER_SEGMENT).size(), 1u);
		// A long arrow: the tip at the end, the head three times the shaft's
		// half width off the axis, five triangles and the rest empty.
		const Built arrow = locBuild({0.1f, 0.5f, 0.9f, 0.5f, 0xFFFFFFFFu, 4.0f, 1});
		EXPECT_FLOAT_EQ(arrow.myVertices[6].myX, 89.5f);
		EXPECT_FLOAT_EQ(arrow.myVertices[4].myX, 89.5f - 6.0f);
		EXPECT_NEAR(std::fabs(arrow.myVertices[4].myY - 49.5f), 6.0f, 1e-4f);
		EXPECT_NEAR(std::fabs(arrow.myVertices[0].myY - 49.5f), 2.0f, 1e-4f);
		for (s32 t = 0; t < 16; ++t)
		{
			const u16* triangle = arrow.myIndices + 3 * t;
			const bool emptyFlag = triangle[0] == triangle[1] && triangle[1] == triangle[2];
			EXPECT_EQ(emptyFlag, t >= 5) << t;
		}
	}

	// While the texture cannot be made the segments stay; once it can, all
	// of them are drawn, in draw calls the dynamic buffers hold.
	TEST_F(TVNP_ProducerCanvasTest, SegmentsPiledUpWithoutATextureAreDrawnInBatches)
	{
		myRender.myMaxTextureSize = 256;
		Canvas canvas;
		ASSERT_EQ(canvas.GetWidth(), 1024);
		const s32 total = 2 * Canvas::MAX_BATCH_SEGMENTS + 452;
		for (s32 frame = 0; frame < 10; ++frame)
		{
			for (s32 i = 0; i < total / 10; ++i)
				canvas.AddSegment(0.001f * f32(i), 0.5f, 0.001f * f32(i) + 0.01f, 0.6f, 0xFF0000FFu, 6.0f);
			EXPECT_FALSE(canvas.RenderToTexture());
			EXPECT_EQ(canvas.GetTexture(), nullptr);
		}
		ASSERT_EQ(canvas.GetSegmentCount(), total);
		myRender.Calls().clear();
		myRender.myMaxTextureSize = 4096;
		ASSERT_TRUE(canvas.RenderToTexture());
		ASSERT_NE(canvas.GetTexture(), nullptr);
		EXPECT_EQ(canvas.GetSegmentCount(), 0);
		// The fresh texture is cleared to transparent black first.
		EXPECT_EQ(Calls("Clear ").size(), 1u);
		const std::vector<std::string> draws = Calls("DrawIndexedVertexBuffer");
		ASSERT_EQ(draws.size(), 3u);
		EXPECT_TRUE(EndsWith(draws[0], Draw(18 * Canvas::MAX_BATCH_SEGMENTS, 16 * Canvas::MAX_BATCH_SEGMENTS))) << draws[0];
		EXPECT_TRUE(EndsWith(draws[1], Draw(18 * Canvas::MAX_BATCH_SEGMENTS, 16 * Canvas::MAX_BATCH_SEGMENTS))) << draws[1];
		EXPECT_TRUE(EndsWith(draws[2], Draw(18 * 452, 16 * 452))) << draws[2];
		// Into the texture, then back to the back buffer.
		const std::vector<std::string> targets = Calls("SetRenderTarget");
		ASSERT_EQ(targets.size(), 2u);
		EXPECT_EQ(targets[0].rfind("SetRenderTarget texture", 0), 0u);
		EXPECT_EQ(targets[1].rfind("SetRenderTarget null", 0), 0u);
		// Nothing new: nothing drawn.
		myRender.Calls().clear();
		EXPECT_TRUE(canvas.RenderToTexture());
		EXPECT_TRUE(myRender.Calls().empty());
	}

	TEST_F(TVNP_ProducerCanvasTest, ClearKeepsTheDraggedArrowWhichGoesIntoAFreshTexture)
	{
		Canvas canvas;
		canvas.BeginArrow(0.1f, 0.1f, 0xFFFF0000u, 8.0f);
		canvas.UpdateArrow(0.5f, 0.4f, 0xFF00FF00u, 6.0f);
		canvas.AddSegment(0.1f, 0.1f, 0.2f, 0.2f, 0xFFFFFFFFu, 10.0f);
		ASSERT_TRUE(canvas.RenderToTexture());
		ASSERT_NE(canvas.GetTexture(), nullptr);
		canvas.Clear();
		EXPECT_EQ(canvas.GetTexture(), nullptr);
		EXPECT_EQ(canvas.GetSegmentCount(), 0);
		ASSERT_TRUE(canvas.HasPendingArrow());
		EXPECT_EQ(canvas.GetPendingArrow()->myColor, 0xFF00FF00u);
		EXPECT_FLOAT_EQ(canvas.GetPendingArrow()->myEndX, 0.5f);
		// Releasing the button commits it; the next frame makes a fresh
		// texture for it.
		canvas.CommitArrow();
		EXPECT_FALSE(canvas.HasPendingArrow());
		ASSERT_EQ(canvas.GetSegmentCount(), 1);
		myRender.Calls().clear();
		ASSERT_TRUE(canvas.RenderToTexture());
		EXPECT_NE(canvas.GetTexture(), nullptr);
		EXPECT_EQ(Calls("Clear ").size(), 1u);
		// A commit or an update without a pending arrow does nothing.
		canvas.CommitArrow();
		canvas.UpdateArrow(0.9f, 0.9f, 0, 1.0f);
		EXPECT_EQ(canvas.GetSegmentCount(), 0);
	}

	TEST_F(TVNP_ProducerCanvasTest, DrawShowsTheTextureAndThePendingArrowOnTop)
	{
		Canvas canvas;
		const f32 screen[4] = {0.0f, 0.0f, 1.0f, 1.0f};
		// No texture yet: only the pending arrow.
		canvas.BeginArrow(0.1f, 0.1f, 0xFFFF0000u, 8.0f);
		canvas.UpdateArrow(0.6f, 0.6f, 0xFFFF0000u, 8.0f);
		canvas.Draw(screen);
		std::vector<std::string> draws = Calls("DrawIndexedVertexBuffer");
		ASSERT_EQ(draws.size(), 1u);
		EXPECT_TRUE(EndsWith(draws[0], Draw(18, 16))) << draws[0];
		// With strokes in the texture: one quad, then the arrow.
		canvas.AddSegment(0.3f, 0.3f, 0.4f, 0.4f, 0xFFFFFFFFu, 10.0f);
		ASSERT_TRUE(canvas.RenderToTexture());
		myRender.Calls().clear();
		canvas.Draw(screen);
		draws = Calls("DrawIndexedVertexBuffer");
		ASSERT_EQ(draws.size(), 2u);
		EXPECT_TRUE(EndsWith(draws[0], Draw(4, 2))) << draws[0];
		EXPECT_TRUE(EndsWith(draws[1], Draw(18, 16))) << draws[1];
		// A resize drops the texture and takes the new size.
		canvas.Resize(800, 600);
		EXPECT_EQ(canvas.GetTexture(), nullptr);
		EXPECT_EQ(canvas.GetWidth(), 800);
		EXPECT_EQ(canvas.GetHeight(), 600);
	}
}
