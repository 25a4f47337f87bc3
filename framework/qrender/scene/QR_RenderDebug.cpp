// The renderer's debug primitives: coloured lines and triangles in world
// space queued during a frame and drawn in one pass through the dynamic
// vertex buffer with the current view's matrix.
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_View.h"

#include "QC_Vector3.h"

#include <cstring>

namespace
{
	// Whole triangles per batch: the most a 16-bit vertex count keeps whole.
	constexpr s32 DEBUG_TRIANGLE_BATCH_VERTICES = 32766;
	constexpr s32 DEBUG_VERTEX_STRIDE = 16;
	constexpr s32 DEBUG_LINE_SHADER_ENTRY = 2; // position and colour (format 0x11)
	constexpr u32 DEBUG_OPAQUE_WHITE = 0xFFFFFFFFu;

	QR_LineVertex QR_MakeLineVertex(const QC_Vector3<f32>& aPosition, u32 aColor)
	{
		return QR_LineVertex{aPosition.x, aPosition.y, aPosition.z, aColor};
	}
}

static_assert(sizeof(QR_LineVertex) == DEBUG_VERTEX_STRIDE, "debug vertices are 16 bytes");

// Two vertices go in together, since RenderLines draws the queue as a list of separate pairs.
void QR_Render::AddLine(const QC_Vector3<f32>& aStart, const QC_Vector3<f32>& anEnd, u32 aStartColor, u32 anEndColor)
{
	myLineVertices.push_back(QR_MakeLineVertex(aStart, aStartColor));
	myLineVertices.push_back(QR_MakeLineVertex(anEnd, anEndColor));
}

void QR_Render::AddTriangle(const QC_Vector3<f32>& aCornerA, const QC_Vector3<f32>& aCornerB,
	const QC_Vector3<f32>& aCornerC, u32 aColor)
{
	// The three corners are added together, so the queue's length stays a multiple of 3, which the
	// batches in RenderLines rely on.
	myTriangleVertices.push_back(QR_MakeLineVertex(aCornerA, aColor));
	myTriangleVertices.push_back(QR_MakeLineVertex(aCornerB, 0));
	myTriangleVertices.push_back(QR_MakeLineVertex(aCornerC, 0));
}

// Draws and empties both queues, triangles first. If the dynamic buffer cannot be locked it
// returns at once, and whatever was not drawn stays queued for the next call.
void QR_Render::RenderLines(const QR_RenderStates* aStates)
{
	const QR_RenderStates defaults;
	QR_VertexShader* shader = QR_VertexShader::GetDefaultShader();
	if (shader)
		shader->Activate(myDefaultShaders[DEBUG_LINE_SHADER_ENTRY]);
	// The queued vertices are already in world space, so the view matrix alone serves as the
	// world-view matrix. It is set before SetConstants is called.
	if (QR_View::ourCurrentView)
		QR_View::ourCurrentWorldView = &QR_View::ourCurrentView->myViewMatrix;
	if (shader)
		shader->SetConstants(nullptr);
	SetRenderStates(aStates ? *aStates : defaults, -1);
	SetObjectConstants(nullptr, DEBUG_OPAQUE_WHITE, -1.0f, -1);

	QR_VertexBuffer* streams[1] = {myDynamicVertexBuffer};
	while (!myTriangleVertices.empty() && myDynamicVertexBuffer)
	{
		const size_t queued = myTriangleVertices.size();
		// Batches are taken from the end of the queue, so removing one moves no vertices. With
		// 32,769 queued, the first batch copies from index 3 onwards and the second draws the
		// remaining 3.
		const s32 count = queued < size_t(DEBUG_TRIANGLE_BATCH_VERTICES) ? s32(queued) : DEBUG_TRIANGLE_BATCH_VERTICES;
		// The stride has to be set before the lock, which is given only a vertex count.
		myDynamicVertexBuffer->myStride = DEBUG_VERTEX_STRIDE;
		void* vertices = nullptr;
		if (!LockDynamicVertexBuffer(myDynamicVertexBuffer, &vertices, count, nullptr) || !vertices)
			return;
		std::memcpy(vertices, myTriangleVertices.data() + (queued - size_t(count)), size_t(count) * sizeof(QR_LineVertex));
		DrawVertexBuffer(streams, QR_PRIM_TRIANGLE_LIST, count);
		// Shrinks the queue only after the draw, and this is also what ends the loop.
		myTriangleVertices.resize(queued - size_t(count));
	}
	if (!myLineVertices.empty() && myDynamicVertexBuffer)
	{
		const s32 count = s32(myLineVertices.size());
		myDynamicVertexBuffer->myStride = DEBUG_VERTEX_STRIDE;
		void* vertices = nullptr;
		if (!LockDynamicVertexBuffer(myDynamicVertexBuffer, &vertices, count, nullptr) || !vertices)
			return;
		std::memcpy(vertices, myLineVertices.data(), size_t(count) * sizeof(QR_LineVertex));
		DrawVertexBuffer(streams, QR_PRIM_LINE_LIST, count);
		myLineVertices.clear();
	}
}
