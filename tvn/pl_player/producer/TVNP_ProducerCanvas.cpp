/*
 * Collects line segments and arrows in screen fractions and keeps them as strokes in a texture
 * that is laid over the picture. New segments wait in a list until RenderToTexture draws them into
 * the texture and empties the list, so the cost of a frame does not grow with the strokes already
 * made. An arrow still being pulled is held apart, drawn directly by Draw, and joins the list when
 * it is committed. Both passes borrow the renderer: they activate the canvas's own view, then
 * restore the blending states and the view that was current.
 */
#include "TVNP_ProducerCanvas.h"

#include "QG_GuiDrawer.h"
#include "QR_Camera.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

// A capsule writes 18 vertices and 48 indices. At that size the index limit is the tighter one:
// 65536 / 48 allows 1365 segments, 65536 / 18 allows 3640 for the vertices.
static_assert(TVNP_ProducerCanvas::MAX_BATCH_SEGMENTS * TVNP_ProducerCanvas::VERTICES_PER_SEGMENT <= 65536,
	"a batch's vertices are addressed by 16-bit indices");
static_assert(TVNP_ProducerCanvas::MAX_BATCH_SEGMENTS * TVNP_ProducerCanvas::INDICES_PER_SEGMENT <= 65536,
	"a batch's indices fit the dynamic index buffer");
static_assert(TVNP_ProducerCanvas::MAX_BATCH_SEGMENTS * TVNP_ProducerCanvas::VERTICES_PER_SEGMENT
			* s32(sizeof(TVNP_ProducerCanvas::Vertex)) <= 524288,
	"a batch's vertices fit the dynamic vertex buffer");

namespace
{
	// The screen's size in whole pixels: the GUI drawer's, else the
	// renderer's.
	void locScreenSize(s32& aWidthOut, s32& aHeightOut)
	{
		// With neither a drawer nor a renderer the size is 0 x 0, and RenderToTexture then refuses
		// to work until Resize gives a real one.
		const QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
		const QR_Render* renderer = QR_Render::ourRenderer;
		aWidthOut = drawer ? drawer->GetScreenWidth() : renderer ? renderer->mySettings.myWidth : 0;
		aHeightOut = drawer ? drawer->GetScreenHeight() : renderer ? renderer->mySettings.myHeight : 0;
	}

	void locSet(TVNP_ProducerCanvas::Vertex& aVertex, f32 anX, f32 aY, u32 aColor)
	{
		aVertex = {anX, aY, 0.0f, 1.0f, aColor};
	}

	// Screen-space drawing without depth. Into the texture (aTargetFlag) the
	// colour is written as it is, alpha included, so that the texture keeps
	// the strokes' coverage; over the picture it blends by its alpha.
	void locScreenStates(QR_Render& aRenderer, bool aTexturedFlag, bool aTargetFlag)
	{
		(void)aRenderer.SetScreenSpaceMode(aTexturedFlag);
		QR_RenderStates states;
		states.myCullMode = QR_CULL_NONE;
		states.myDepthTestFlag = false;
		states.myDepthFunction = QR_CMP_ALWAYS;
		states.myDepthWriteFlag = false;
		// 15 includes the alpha channel and 7 leaves it out. One and zero as factors replace what
		// is there, so strokes that cross in the texture do not add up their alpha; the later one
		// wins.
		states.myColorWriteMask = aTargetFlag ? 15 : 7;
		states.mySrcBlend = aTargetFlag ? QR_BLEND_ONE : QR_BLEND_SRC_ALPHA;
		states.myDestBlend = aTargetFlag ? QR_BLEND_ZERO : QR_BLEND_INV_SRC_ALPHA;
		states.myBlendOverrideFlag = true;
		(void)aRenderer.SetRenderStates(states, QR_RENDERSTATES_SCREEN_MASK | QR_RENDERSTATES_COLOR_WRITE);
	}

	// The colour writes and the blending go back to the surface passes.
	void locRestoreStates(QR_Render& aRenderer)
	{
		(void)aRenderer.SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_COLOR_WRITE | QR_RENDERSTATES_BLEND);
	}
}

TVNP_ProducerCanvas::TVNP_ProducerCanvas()
	: myView(new QR_View(nullptr))
{
	s32 width = 0, height = 0;
	locScreenSize(width, height);
	Resize(width, height);
}

TVNP_ProducerCanvas::~TVNP_ProducerCanvas()
{
	Clear();
	delete myView;
}

// The texture has the old size, so it is dropped with the strokes in it and the waiting segments;
// the next RenderToTexture makes a new one. Negative sizes become 0.
void TVNP_ProducerCanvas::Resize(s32 aWidth, s32 aHeight)
{
	Clear();
	myWidth = std::max(aWidth, 0);
	myHeight = std::max(aHeight, 0);
	if (myView)
	{
		myView->myCamera.SetViewport(0, 0, myWidth, myHeight, -1.0f);
		myView->myCamera.UpdateProjection(-1.0f);
	}
}

// The surface instance draws with the texture, so it goes before the texture is released. The
// pending arrow is not touched, and an arrow being pulled outlasts a clear or a resize.
void TVNP_ProducerCanvas::Clear()
{
	delete mySurface;
	mySurface = nullptr;
	if (myTexture)
		myTexture->Release();
	myTexture = nullptr;
	mySegments.RemoveAll();
}

// The points are fractions of the canvas, but the width is in pixels: BuildSegment scales only the
// points.
void TVNP_ProducerCanvas::AddSegment(f32 aStartX, f32 aStartY, f32 anEndX, f32 anEndY, u32 aColor, f32 aWidth)
{
	mySegments.Add({aStartX, aStartY, anEndX, anEndY, aColor, aWidth, 0});
}

// Replaces any arrow already pending, so the list holds one at most. Start and end coincide at
// first, and BuildSegment shows nothing for an arrow shorter than its width.
void TVNP_ProducerCanvas::BeginArrow(f32 anX, f32 aY, u32 aColor, f32 aWidth)
{
	myPendingArrow.RemoveAll();
	myPendingArrow.Add({anX, aY, anX, aY, aColor, aWidth, 1});
}

void TVNP_ProducerCanvas::UpdateArrow(f32 anX, f32 aY, u32 aColor, f32 aWidth)
{
	// Without BeginArrow, or after CommitArrow, there is nothing to move and the call is ignored.
	// The start point stays where BeginArrow put it.
	if (myPendingArrow.Count() == 0)
		return;
	Segment& arrow = myPendingArrow[0];
	arrow.myEndX = anX;
	arrow.myEndY = aY;
	arrow.myColor = aColor;
	arrow.myWidth = aWidth;
}

// Hands the arrow to the waiting segments, where the next RenderToTexture makes it a permanent
// stroke.
void TVNP_ProducerCanvas::CommitArrow()
{
	if (myPendingArrow.Count() == 0)
		return;
	mySegments.Add(myPendingArrow[0]);
	myPendingArrow.RemoveAll();
}

void TVNP_ProducerCanvas::BuildSegment(const Segment& aSegment, f32 aWidth, f32 aHeight, Vertex* someVertices,
	u16* someIndices, u16 aBase)
{
	// The half pixel taken off lines positions up with pixel centres: 0.5 on a canvas 1024 wide
	// becomes 511.5.
	const f32 x0 = aSegment.myStartX * aWidth - 0.5f;
	const f32 y0 = aSegment.myStartY * aHeight - 0.5f;
	const f32 x1 = aSegment.myEndX * aWidth - 0.5f;
	const f32 y1 = aSegment.myEndY * aHeight - 0.5f;
	const f32 r = aSegment.myWidth * 0.5f;
	const u32 color = aSegment.myColor;
	const f32 dx = x1 - x0;
	const f32 dy = y1 - y0;
	if (!aSegment.myArrowFlag)
	{
		// A capsule: a fan from the start point over a circle whose half
		// towards the end lies around the end point.
		locSet(someVertices[0], x0, y0, color);
		// 17 rim points in steps of 22.5 degrees; the last repeats the first and closes the fan. A
		// point goes around the end when its direction has a positive dot product with the
		// segment's. For a segment of zero length that product is 0 throughout, so a plain round
		// dot remains.
		for (s32 k = 0; k <= 16; ++k)
		{
			const f32 angle = f32(k) * -std::numbers::pi_v<f32> / 8.0f;
			const f32 c = std::cos(angle);
			const f32 s = std::sin(angle);
			const bool endFlag = c * dx + s * dy > 0.0f;
			locSet(someVertices[1 + k], (endFlag ? x1 : x0) + r * c, (endFlag ? y1 : y0) + r * s, color);
		}
		for (s32 k = 1; k <= 16; ++k)
		{
			u16* triangle = someIndices + 3 * (k - 1);
			triangle[0] = aBase;
			triangle[1] = u16(aBase + k);
			triangle[2] = u16(aBase + k + 1);
		}
		return;
	}
	// An arrow: a shaft of the full width and a head three times as wide.
	const f32 lengthSquared = dx * dx + dy * dy;
	// An arrow needs 7 vertices and 15 indices, but each segment fills a slot of fixed size in the
	// batch. The rest is preset to the tip and to one index, which gives triangles without area.
	// The early return below relies on this too: an arrow shorter than its width draws nothing.
	for (s32 v = 0; v < VERTICES_PER_SEGMENT; ++v)
		locSet(someVertices[v], x1, y1, color);
	for (s32 i = 0; i < INDICES_PER_SEGMENT; ++i)
		someIndices[i] = aBase;
	if (aSegment.myWidth * aSegment.myWidth > lengthSquared)
		return;
	const f32 length = lengthSquared > 0.00001f ? std::sqrt(lengthSquared) : 0.0f;
	const f32 ux = length > 0.0f ? dx / length : 0.0f;
	const f32 uy = length > 0.0f ? dy / length : 0.0f;
	const f32 nx = -uy;
	const f32 ny = ux;
	// (bx, by) is where the head meets the shaft. For a width of 4, r is 2: the head starts 6
	// pixels before the tip and is 12 pixels wide on a shaft of 4.
	const f32 bx = x1 - 3.0f * r * ux;
	const f32 by = y1 - 3.0f * r * uy;
	locSet(someVertices[0], x0 + r * nx, y0 + r * ny, color);
	locSet(someVertices[1], x0 - r * nx, y0 - r * ny, color);
	locSet(someVertices[2], bx + r * nx, by + r * ny, color);
	locSet(someVertices[3], bx - r * nx, by - r * ny, color);
	locSet(someVertices[4], bx + 3.0f * r * nx, by + 3.0f * r * ny, color);
	locSet(someVertices[5], bx - 3.0f * r * nx, by - 3.0f * r * ny, color);
	locSet(someVertices[6], x1, y1, color);
	// Shaft (0 1 2, 2 1 3), the head's wings (4 2 6, 3 5 6) and its middle
	// (2 3 6).
	static constexpr u16 triangles[15] = {0, 1, 2, 2, 1, 3, 4, 2, 6, 3, 5, 6, 2, 3, 6};
	for (s32 i = 0; i < 15; ++i)
		someIndices[i] = u16(aBase + triangles[i]);
}

// False means the renderer gave no buffer space, and the caller then keeps its segments for
// another try. Nothing to draw, or no renderer, counts as success.
bool TVNP_ProducerCanvas::PrivDrawSegments(const Segment* aSegments, s32 aCount) const
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || aCount <= 0)
		return true;
	const f32 width = f32(myWidth);
	const f32 height = f32(myHeight);
	// The device's untextured screen pass colours by the object constant:
	// one draw call per run of segments of one colour, in order, so that
	// the later lie on top. Segments that piled up while the texture could
	// not be made may be more than one draw call holds: a run goes in
	// batches the dynamic buffers hold.
	for (s32 first = 0; first < aCount;)
	{
		const u32 color = aSegments[first].myColor;
		s32 count = 1;
		// Only neighbours of one colour are joined, as sorting would change which stroke lies on
		// top: red, red, blue, red takes three draw calls.
		while (first + count < aCount && count < MAX_BATCH_SEGMENTS && aSegments[first + count].myColor == color)
			++count;
		renderer->SetObjectConstants(nullptr, color, -1.0f, -1);
		void* vertexPointer = nullptr;
		u16* indices = nullptr;
		s32 base = 0;
		if (!renderer->DrawWithBaseIndex(s32(sizeof(Vertex)), &vertexPointer, count * VERTICES_PER_SEGMENT, &indices,
				count * INDICES_PER_SEGMENT, &base)
			|| !vertexPointer || !indices)
			return false;
		Vertex* vertices = static_cast<Vertex*>(vertexPointer);
		for (s32 i = 0; i < count; ++i)
			BuildSegment(aSegments[first + i], width, height, vertices + i * VERTICES_PER_SEGMENT,
				indices + i * INDICES_PER_SEGMENT, u16(base + i * VERTICES_PER_SEGMENT));
		renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, count * VERTICES_PER_SEGMENT,
			count * INDICES_PER_SEGMENT / 3);
		first += count;
	}
	return true;
}

// Returns false when the strokes could not be drawn; they then stay in the list for the next call.
// The target and view in use are remembered first and put back at the end, since the caller goes
// on drawing with them.
bool TVNP_ProducerCanvas::RenderToTexture()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (mySegments.Count() == 0)
		return true;
	if (!renderer || !myView || myWidth <= 0 || myHeight <= 0)
		return false;
	// 1.
	bool createdFlag = false;
	if (!myTexture)
	{
		QR_TexturePicture picture;
		picture.myWidth = myWidth;
		picture.myHeight = myHeight;
		picture.myBitsPerPixel = 32;
		picture.myParameter = 28; // 8-bit red, green, blue and alpha
		myTexture = QR_Texture::GetTexture(TEXTURE_NAME, nullptr, QR_ALPHA_BLEND,
			QR_TEXTURE_RENDER_TARGET | QR_TEXTURE_EXACT_SIZE, &picture, -1);
		if (!myTexture)
			return false;
		// The instance's texture is the render target, found by its name.
		mySurface = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", TEXTURE_NAME);
		createdFlag = true;
	}
	// 2.
	QR_Texture* previous = renderer->myRenderTarget;
	if (!renderer->SetRenderTarget(myTexture, false, false))
	{
		(void)renderer->SetRenderTarget(previous, true, false);
		return false;
	}
	QR_View* current = QR_View::ourCurrentView;
	myView->BeginFrame(false, 0);
	myView->Activate();
	// Only the pass that made the texture clears it, to transparent black. Clearing in later
	// passes would wipe strokes whose segments have already left the list.
	if (createdFlag)
	{
		const s32 rect[4] = {0, 0, myWidth, myHeight};
		renderer->Clear(rect, QR_CLEAR_COLOR, 0, 1.0f, 0);
	}
	// 3.
	locScreenStates(*renderer, false, true);
	const bool drawnFlag = PrivDrawSegments(mySegments.GetData(), mySegments.Count());
	locRestoreStates(*renderer);
	// 4.
	if (drawnFlag)
		mySegments.RemoveAll();
	myView->EndFrame(true);
	(void)renderer->SetRenderTarget(previous, true, false);
	if (current)
		current->Activate();
	return drawnFlag;
}

// aRect is left, top, right, bottom in screen fractions and places only the texture. The pending
// arrow is positioned by the full canvas size and is drawn after it, so it lies on top.
void TVNP_ProducerCanvas::Draw(const f32 aRect[4])
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !myView)
		return;
	QR_View* current = QR_View::ourCurrentView;
	myView->BeginFrame(false, 0);
	myView->Activate();
	const f32 width = f32(myWidth);
	const f32 height = f32(myHeight);
	if (myTexture && mySurface)
	{
		locScreenStates(*renderer, true, false);
		renderer->SetObjectConstants(mySurface, 0xFFFFFFFFu, -1.0f, -1);
		// The vertices are copied as raw bytes with this struct's size as the stride, so the order
		// of the fields is part of the format: position, colour, texture coordinates.
		struct TexturedVertex
		{
			f32 myX, myY, myZ, myW;
			u32 myColor;
			f32 myU, myV;
		};
		const f32 left = aRect[0] * width - 0.5f;
		const f32 right = aRect[2] * width - 0.5f;
		const f32 top = aRect[1] * height - 0.5f;
		const f32 bottom = aRect[3] * height - 0.5f;
		const TexturedVertex quad[4] = {{left, top, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f},
			{right, top, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 0.0f}, {left, bottom, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 1.0f},
			{right, bottom, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 1.0f}};
		void* vertices = nullptr;
		u16* indices = nullptr;
		s32 base = 0;
		if (renderer->DrawWithBaseIndex(s32(sizeof(TexturedVertex)), &vertices, 4, &indices, 6, &base) && vertices
			&& indices)
		{
			std::memcpy(vertices, quad, sizeof(quad));
			static constexpr u16 strip[6] = {0, 1, 2, 2, 1, 3};
			// The indices handed out start at base within the shared buffer, so each has to be
			// shifted by it.
			for (s32 k = 0; k < 6; ++k)
				indices[k] = u16(strip[k] + base);
			renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, 4, 2);
		}
	}
	if (myPendingArrow.Count() > 0)
	{
		locScreenStates(*renderer, false, false);
		(void)PrivDrawSegments(myPendingArrow.GetData(), myPendingArrow.Count());
	}
	// Restored on both paths, with or without an arrow; otherwise the blending and the closed
	// alpha channel would leak into the passes that follow.
	locRestoreStates(*renderer);
	myView->EndFrame(true);
	// The pass that called goes on in its own view.
	if (current && current != myView)
		current->Activate();
}
