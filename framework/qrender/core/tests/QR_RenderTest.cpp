// The renderer base through the recording renderer: a frame's calls,
// immediate drawing, buffer restore, the renderer's end and the aspect ratio.
#include "QR_RecordingRender.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	struct QR_RenderTestVertex
	{
		f32 myPosition[3];
	};

	// A renderer made and initialised with the default settings; its call log
	// starts empty after Init.
	class QR_RenderFrameTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QR_RenderSettings settings;
			ASSERT_TRUE(myRender.Init(settings));
			// Init makes calls of its own, among them those for the dynamic buffers, which the
			// expected lists of the tests leave out.
			myRender.Calls().clear();
		}

		QR_RecordingRender myRender;
	};
}

TEST_F(QR_RenderFrameTest, BeginClearIndexedDrawOfTwoTrianglesEndRecordsTheseCalls)
{
	// The log numbers buffers per kind in the order they are made, so these two become vb1 and
	// ib1. The renderer's own dynamic buffers go by dynvb and dynib and do not shift the numbers.
	QR_VertexBuffer* vertices = myRender.CreateVertexBuffer(sizeof(QR_RenderTestVertex), 4, true, nullptr, nullptr);
	QR_IndexBuffer* indices = myRender.CreateIndexBuffer(6, true, nullptr, nullptr);
	ASSERT_NE(vertices, nullptr);
	ASSERT_NE(indices, nullptr);
	void* vertexData = nullptr;
	ASSERT_TRUE(myRender.LockVertexBuffer(vertices, &vertexData, 0, -1, false));
	const QR_RenderTestVertex quad[4] = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}, {{0, 1, 0}}};
	std::memcpy(vertexData, quad, sizeof(quad));
	myRender.UnlockVertexBuffer(vertices);
	u16* indexData = nullptr;
	ASSERT_TRUE(myRender.LockIndexBuffer(indices, &indexData, 0, -1));
	// Two triangles that share the corners 0 and 2, so six indices need only four vertices.
	const u16 triangles[6] = {0, 1, 2, 0, 2, 3};
	std::memcpy(indexData, triangles, sizeof(triangles));
	myRender.UnlockIndexBuffer(indices);

	ASSERT_TRUE(myRender.BeginDraw(true));
	const s32 whole[4] = {0, 0, 640, 480};
	// The three flags together appear as the 7 after the rectangle in the expected Clear line.
	myRender.Clear(whole, QR_CLEAR_COLOR | QR_CLEAR_DEPTH | QR_CLEAR_STENCIL, 0, 1.0f, 127);
	QR_VertexBuffer* streams[1] = {vertices};
	// The 4 is the number of vertices the indices may refer to, not the number of indices; six
	// indices of a triangle list make 6 / 3 = 2 primitives.
	myRender.DrawIndexedVertexBuffer(streams, indices, QR_PRIM_TRIANGLE_LIST, 4, QR_GetPrimitiveCount(QR_PRIM_TRIANGLE_LIST, 6));
	myRender.EndDraw(true);

	const std::vector<std::string> expected = {
		"Setup vb1",
		"Setup ib1",
		"LockVertexBuffer vb1 0 -1 0",
		"UnlockVertexBuffer vb1",
		"LockIndexBuffer ib1 0 -1",
		"UnlockIndexBuffer ib1",
		"BeginDraw 1",
		"BeginScene",
		"Clear 0 0 640 480 7 0x00000000 1 127",
		"DrawIndexedVertexBuffer vb1 ib1 type=0 vertices=4 primitives=2",
		"EndDraw 1",
		"EndScene",
	};
	EXPECT_EQ(myRender.Calls(), expected);
}

namespace
{
	struct QR_ImmediateDrawCase
	{
		s32 myType;
		s32 myIndexCount;
		s32 myPrimitiveCount;
	};
}

TEST_F(QR_RenderFrameTest, IndexedImmediateDrawCountsPrimitivesFromTheIndexCount)
{
	// A triangle list has n / 3 primitives, a strip or fan n - 2, a line list n / 2 and a line
	// strip n - 1. So six indices give 2, 4 or 3 depending on the type, while the vertex count
	// stays at 4.
	const QR_ImmediateDrawCase cases[] = {
		{QR_PRIM_TRIANGLE_LIST, 6, 2},
		{QR_PRIM_TRIANGLE_STRIP, 6, 4},
		{QR_PRIM_TRIANGLE_FAN, 5, 3},
		{QR_PRIM_LINE_LIST, 6, 3},
		{QR_PRIM_LINE_STRIP, 5, 4},
	};
	for (const QR_ImmediateDrawCase& drawCase : cases)
	{
		SCOPED_TRACE(drawCase.myType);
		// All cases share the fixture's renderer, so the log is emptied to compare each one's two
		// lines alone.
		myRender.Calls().clear();
		void* vertices = nullptr;
		u16* indices = nullptr;
		ASSERT_TRUE(myRender.BeginIndexedPrimitives(drawCase.myType, 4, 24, &vertices, drawCase.myIndexCount, &indices));
		ASSERT_NE(vertices, nullptr);
		ASSERT_NE(indices, nullptr);
		// Takes no arguments: the type and the counts in the draw line are those given to
		// BeginIndexedPrimitives, which the renderer keeps until this call.
		myRender.EndIndexedPrimitives();
		const std::vector<std::string> expected = {
			"LockDynamicBuffers dynvb dynib 4 " + std::to_string(drawCase.myIndexCount) + " stride=24",
			"DrawIndexedVertexBuffer dynvb dynib type=" + std::to_string(drawCase.myType)
				+ " vertices=4 primitives=" + std::to_string(drawCase.myPrimitiveCount),
		};
		EXPECT_EQ(myRender.Calls(), expected);
	}
}

TEST_F(QR_RenderFrameTest, ImmediateDrawWithoutIndicesDrawsTheAnnouncedVertices)
{
	void* vertices = nullptr;
	ASSERT_TRUE(myRender.BeginPrimitives(QR_PRIM_TRIANGLE_STRIP, 4, 20, &vertices));
	ASSERT_NE(vertices, nullptr);
	myRender.EndPrimitives();
	const std::vector<std::string> expected = {
		"LockDynamicVertexBuffer dynvb 4",
		"DrawVertexBuffer dynvb type=1 vertices=4",
	};
	EXPECT_EQ(myRender.Calls(), expected);
	// The lock line without indices does not mention the stride, so it is read from the dynamic
	// buffer itself.
	EXPECT_EQ(myRender.myDynamicVertexBuffer->myStride, 20);
}

TEST(QR_RenderImmediate, FailsWithoutDynamicBuffers)
{
	// Init is not called, so there are no dynamic buffers to lock.
	QR_RecordingRender render;
	// Starts as a non-null address so that the check below can tell a pointer reset by the failed
	// call from one left untouched.
	void* vertices = &render;
	u16* indices = nullptr;
	EXPECT_FALSE(render.BeginIndexedPrimitives(QR_PRIM_TRIANGLE_LIST, 3, 12, &vertices, 3, &indices));
	EXPECT_EQ(vertices, nullptr);
	EXPECT_FALSE(render.BeginPrimitives(QR_PRIM_TRIANGLE_LIST, 3, 12, &vertices));
	EXPECT_TRUE(render.Calls().empty());
}

namespace
{
	// Fill callback of the restore tests: logs the buffer's name and answers
	// the buffer's wish.
	struct QR_RestoreFill
	{
		QR_RecordingLog* myLog;
		const char* myName;
		bool myResultFlag;
	};

	// The user value is the buffer's entry in myFills. The line is logged before answering, so a
	// failed fill is visible too, and a false answer ends the reload.
	bool QR_RestoreFillBuffer(void* aUserValue)
	{
		auto* fill = static_cast<QR_RestoreFill*>(aUserValue);
		fill->myLog->Add("Fill %s", fill->myName);
		return fill->myResultFlag;
	}

	// Two index and two vertex buffers with fill callbacks, made in the order
	// ib1, ib2, vb1, vb2.
	class QR_RenderRestoreTest : public QR_RenderFrameTest
	{
	protected:
		void SetUp() override
		{
			QR_RenderFrameTest::SetUp();
			// The renderer keeps the address of the fill entry and hands it back on reload, so the
			// entries have to stay in place as long as buffers may be refilled. The index in
			// myFills follows the order of creation.
			ASSERT_NE(myRender.CreateIndexBuffer(6, true, QR_RestoreFillBuffer, &myFills[0]), nullptr);
			ASSERT_NE(myRender.CreateIndexBuffer(6, true, QR_RestoreFillBuffer, &myFills[1]), nullptr);
			ASSERT_NE(myRender.CreateVertexBuffer(12, 4, true, QR_RestoreFillBuffer, &myFills[2]), nullptr);
			ASSERT_NE(myRender.CreateVertexBuffer(12, 4, true, QR_RestoreFillBuffer, &myFills[3]), nullptr);
			myRender.Calls().clear();
		}

		// The renderer belongs to the base fixture and is therefore constructed before this array,
		// so the address of its log can be taken here.
		QR_RestoreFill myFills[4] = {
			{&myRender.myLog, "ib1", true},
			{&myRender.myLog, "ib2", true},
			{&myRender.myLog, "vb1", true},
			{&myRender.myLog, "vb2", true},
		};
	};
}

TEST_F(QR_RenderRestoreTest, ReleaseThenReloadVisitsTheBuffersInTheirOrderAndRefillsTheListedOnes)
{
	// Both lists run newest first, so ib2 comes before ib1 and vb2 before vb1. The dynamic pair
	// leads in both directions, index buffer first on release and vertex buffer first on reload,
	// and has no Fill line since it has no callback.
	myRender.ReleaseAllBuffers();
	EXPECT_TRUE(myRender.ReloadAllVertexBuffers());
	const std::vector<std::string> expected = {
		"Release dynib", "Release dynvb", "Release ib2", "Release ib1", "Release vb2", "Release vb1",
		"Setup dynvb", "Setup dynib",
		"Setup ib2", "Fill ib2", "Setup ib1", "Fill ib1",
		"Setup vb2", "Fill vb2", "Setup vb1", "Fill vb1",
	};
	EXPECT_EQ(myRender.Calls(), expected);
}

TEST_F(QR_RenderRestoreTest, ReloadSkipsBuffersThatKeptTheirDeviceBuffer)
{
	// The list starts at the newest buffer. The other three and the dynamic pair still have their
	// device buffers, so the reload logs neither a Setup nor a Fill for them.
	myRender.myIndexBuffers->Release(); // ib2 only
	myRender.Calls().clear();
	EXPECT_TRUE(myRender.ReloadAllVertexBuffers());
	const std::vector<std::string> expected = {"Setup ib2", "Fill ib2"};
	EXPECT_EQ(myRender.Calls(), expected);
}

TEST_F(QR_RenderRestoreTest, ReloadStopsAtTheFirstFailedFill)
{
	// The list gives ib2 first, so it is set up and filled before ib1 fails. The index buffers
	// come before the vertex buffers, so neither vb2 nor vb1 is reached.
	myFills[0].myResultFlag = false; // ib1
	myRender.ReleaseAllBuffers();
	myRender.Calls().clear();
	EXPECT_FALSE(myRender.ReloadAllVertexBuffers());
	const std::vector<std::string> expected = {
		"Setup dynvb", "Setup dynib", "Setup ib2", "Fill ib2", "Setup ib1", "Fill ib1",
	};
	EXPECT_EQ(myRender.Calls(), expected);
}

TEST_F(QR_RenderRestoreTest, ReloadStopsAtTheFirstFailedSetupWithoutFilling)
{
	myRender.ReleaseAllBuffers();
	// The head of the vertex list is the newest buffer. The cast relies on the recording renderer
	// having made it as a QR_RecordingVertexBuffer.
	static_cast<QR_RecordingVertexBuffer*>(myRender.myVertexBuffers)->mySetupResultFlag = false; // vb2
	myRender.Calls().clear();
	EXPECT_FALSE(myRender.ReloadAllVertexBuffers());
	ASSERT_FALSE(myRender.Calls().empty());
	// Being the last line, it shows that vb2 was not filled after its failed setup and that vb1
	// was not tried.
	EXPECT_EQ(myRender.Calls().back(), "Setup vb2");
}

namespace
{
	// Notes what DestroyRenderer did by the time it called Shutdown.
	class QR_DestroyWatchRender : public QR_RecordingRender
	{
	public:
		void Shutdown() override
		{
			++ourShutdownCount;
			// Has to be noted at this moment, because the renderer is gone by the time the test
			// can look.
			ourTaskStoppedAtShutdownFlag = myTextureTask == nullptr;
		}

		// Static, since DestroyRenderer deletes the object and the test reads the values
		// afterwards.
		static inline s32 ourShutdownCount = 0;
		static inline bool ourTaskStoppedAtShutdownFlag = false;
	};
}

TEST(QR_RenderDestroy, DestroysOnceStoppingTheTextureTaskBeforeShutdown)
{
	// Made with new because DestroyRenderer deletes it. The texture task already exists after
	// construction, without Init.
	QR_Render::ourRenderer = new QR_DestroyWatchRender;
	EXPECT_NE(QR_Render::ourRenderer->myTextureTask, nullptr);
	// The count also includes renderers that other tests have destroyed, so only the difference is
	// checked.
	const s32 destroyedBefore = QR_RecordingRender::ourDestroyedCount;
	QR_Render::DestroyRenderer();
	EXPECT_EQ(QR_Render::ourRenderer, nullptr);
	EXPECT_EQ(QR_DestroyWatchRender::ourShutdownCount, 1);
	EXPECT_TRUE(QR_DestroyWatchRender::ourTaskStoppedAtShutdownFlag);
	EXPECT_EQ(QR_RecordingRender::ourDestroyedCount, destroyedBefore + 1);
	// With ourRenderer already null the second call does nothing, so neither count moves.
	QR_Render::DestroyRenderer();
	EXPECT_EQ(QR_DestroyWatchRender::ourShutdownCount, 1);
	EXPECT_EQ(QR_RecordingRender::ourDestroyedCount, destroyedBefore + 1);
}

namespace
{
	struct QR_AspectCase
	{
		bool myRendererFlag;
		bool myFullscreenFlag;
		s32 myWidth;
		s32 myHeight;
		f32 myConfigured;
		f32 myExpected;
	};
}

TEST(QR_RenderAspect, GetAspectRatioTakesTheRenderSizeWhenWindowedOrTheConfiguredRatioIsWide)
{
	// Windowed, 1280 / 720 = 1.78 replaces the configured 4:3; fullscreen, 4:3 stays. In the rows
	// configured at 3.0 and 3.5 the smaller ratio wins: 1920x1080 gives 1.78, but 4000x1000 would
	// be 4.0, so 3.5 stays. Without a renderer the configured value is returned.
	const QR_AspectCase cases[] = {
		{true, false, 1280, 720, 4.0f / 3.0f, 1.7777778f},
		{true, true, 1280, 720, 4.0f / 3.0f, 1.3333334f},
		{true, true, 1920, 1080, 3.0f, 1.7777778f},
		{true, true, 1920, 1080, 3.5f, 1.7777778f},
		{true, true, 4000, 1000, 3.5f, 3.5f},
		{false, true, 1920, 1080, 1.6f, 1.6f},
	};
	// The configured ratio is shared by the whole process, so it is put back after the loop.
	const f32 configuredBefore = QR_Render::ourDisplayAspectRatio;
	for (const QR_AspectCase& aspectCase : cases)
	{
		SCOPED_TRACE(::testing::Message() << aspectCase.myWidth << "x" << aspectCase.myHeight << " fullscreen "
										  << aspectCase.myFullscreenFlag << " configured " << aspectCase.myConfigured);
		QR_RecordingRender render;
		render.mySettings.myFullscreen = aspectCase.myFullscreenFlag;
		render.mySettings.myWidth = aspectCase.myWidth;
		render.mySettings.myHeight = aspectCase.myHeight;
		QR_Render::ourDisplayAspectRatio = aspectCase.myConfigured;
		QR_Render::ourRenderer = aspectCase.myRendererFlag ? &render : nullptr;
		// A check that does not return on failure, so the pointer is still cleared below before
		// this round's renderer goes out of scope.
		EXPECT_FLOAT_EQ(QR_Render::GetAspectRatio(), aspectCase.myExpected);
		QR_Render::ourRenderer = nullptr;
	}
	QR_Render::ourDisplayAspectRatio = configuredBefore;
}
