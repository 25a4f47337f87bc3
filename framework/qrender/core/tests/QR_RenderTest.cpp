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
			myRender.Calls().clear();
		}

		QR_RecordingRender myRender;
	};
}

TEST_F(QR_RenderFrameTest, BeginClearIndexedDrawOfTwoTrianglesEndRecordsTheseCalls)
{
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
	const u16 triangles[6] = {0, 1, 2, 0, 2, 3};
	std::memcpy(indexData, triangles, sizeof(triangles));
	myRender.UnlockIndexBuffer(indices);

	ASSERT_TRUE(myRender.BeginDraw(true));
	const s32 whole[4] = {0, 0, 640, 480};
	myRender.Clear(whole, QR_CLEAR_COLOR | QR_CLEAR_DEPTH | QR_CLEAR_STENCIL, 0, 1.0f, 127);
	QR_VertexBuffer* streams[1] = {vertices};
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
