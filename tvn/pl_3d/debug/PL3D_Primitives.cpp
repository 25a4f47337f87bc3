/*
 * Turns debug shapes into indexed triangles in world space and hands them to the renderer in
 * batches. A Draw method settles its vertex and index counts, reserves them with
 * AllocPrimitiveBatch, then writes exactly that many through the returned pointers; DrawLine does
 * so by way of DrawThickLine. Detail, fading and facing are taken from the camera at the time of
 * the call, not at the time of drawing. RenderPrimitiveBatches later copies the batches into
 * dynamic buffers and empties them. Batches fill from the front of each list, and the tests of the
 * first batch and the early exit from drawing depend on that.
 */
#include "PL3D_Primitives.h"
#include "PL3D_WorldSpaceVertices.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_Matrix33.h"
#include "QC_Matrix44.h"
#include "QC_Vector3.h"
#include "QR_Camera.h"
#include "QR_MathUtil.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// Rims and rings close by wrapping their indices to the first vertex, so no vertex is computed
	// at the full turn and the rounding of this constant leaves no gap.
	constexpr f32 locPrimitiveTwoPi = 6.283184f;
	constexpr f32 locPi = 3.141592f;
	constexpr u32 locOpaqueWhite = 0xFFFFFFFFu;

	PL3D_PrimitiveVertex locVertex(f32 aX, f32 aY, f32 aZ, u32 aColor, f32 aU, f32 aV)
	{
		return {aX, aY, aZ, aColor, aU, aV};
	}

	PL3D_PrimitiveVertex locVertex(const QC_Vector3f& aPoint, u32 aColor, f32 aU, f32 aV)
	{
		return {aPoint.x, aPoint.y, aPoint.z, aColor, aU, aV};
	}

	// Replaces the alpha byte and keeps the colour: 0xFF336699 with alpha 0x80 gives 0x80336699.
	// Higher bits of the alpha are masked off so they cannot be shifted into the result.
	u32 locWithAlpha(u32 aColor, u32 anAlpha)
	{
		return (aColor & 0x00FFFFFFu) | ((anAlpha & 0xFFu) << 24);
	}

	// Triangle i of a disc of n rim vertices after its centre.
	void locDiscTriangle(u16* anOut, s32 anI, s32 aCount, u32 aBase)
	{
		// With 8 rim vertices, triangle 0 is base, base + 1, base + 2, and the last one, 7, is
		// base, base + 8, base + 1, which closes the disc.
		anOut[3 * anI] = u16(aBase);
		anOut[3 * anI + 1] = u16(aBase + u32(anI) + 1);
		anOut[3 * anI + 2] = u16(aBase + (anI + 1 == aCount ? 1u : u32(anI) + 2));
	}

	// Segment i of a ring of four vertices a segment: the flat band, then
	// the upright one.
	void locRingSegment(u16* anOut, s32 anI, s32 aCount, u32 aBase)
	{
		const u32 S = aBase + u32(4 * anI);
		// The last segment joins back to segment 0. Within a segment, vertices 0 and 1 are the
		// edges of the flat band and 2 and 3 those of the upright band, so callers must write them
		// in that order.
		const u32 N = aBase + (anI + 1 == aCount ? 0u : u32(4 * (anI + 1)));
		const u16 quad[12] = {u16(S), u16(S + 1), u16(N), u16(N), u16(S + 1), u16(N + 1), u16(S + 2), u16(S + 3),
			u16(N + 2), u16(N + 2), u16(S + 3), u16(N + 3)};
		std::memcpy(anOut + 12 * anI, quad, sizeof(quad));
	}

	// The indices of a list of triangles, offset by the base vertex.
	void locTriangles(u16* anOut, const u16* someTriangles, s32 aCount, u32 aBase)
	{
		// The count is of indices, not triangles: a quad drawn from both sides passes 12.
		for (s32 i = 0; i < aCount; ++i)
			anOut[i] = u16(someTriangles[i] + aBase);
	}
}

PL3D_Primitives::PL3D_Primitives(const QR_Camera& aCamera)
	: myCamera(aCamera)
{
}

PL3D_Primitives::~PL3D_Primitives()
{
	// Both lists own their batches through raw pointers; the deleted copy operations in the class
	// keep two objects from deleting the same ones.
	for (std::vector<PL3D_PrimitiveBatch*>* list : {&myBatches, &myOnTopBatches})
		for (PL3D_PrimitiveBatch* batch : *list)
			delete batch;
}

bool PL3D_Primitives::AllocPrimitiveBatch(u32 aVertexCount, u32 anIndexCount, bool anOnTopFlag,
	QR_SurfaceInstance* aSurface, PL3D_PrimitiveVertex*& aVerticesOut, u16*& anIndicesOut, u32& aBaseVertexOut)
{
	// A request that an empty batch cannot hold would overrun it.
	if (aVertexCount > PL3D_PrimitiveBatch::MAX_VERTICES || anIndexCount > PL3D_PrimitiveBatch::MAX_INDICES)
	{
		QC_ERROR("PL3D_Render::AllocPrimitiveBatch: a shape of %u vertices and %u indices is over one batch; not drawn",
			aVertexCount, anIndexCount);
		return false;
	}
	std::vector<PL3D_PrimitiveBatch*>& list = anOnTopFlag ? myOnTopBatches : myBatches;
	QR_SurfaceInstance* surface = aSurface ? aSurface : myDefaultSurface;
	PL3D_PrimitiveBatch* taken = nullptr;
	// First fit from the front. Draw order is therefore batch order, not call order: for shapes
	// with surfaces A, B, A, the third joins the first batch and is drawn before the second.
	for (PL3D_PrimitiveBatch* batch : list)
	{
		const bool emptyFlag = batch->myVertexCount == 0 && batch->myIndexCount == 0;
		// An empty batch may change surface and can take a request of exactly MAX_INDICES. A used
		// batch must match the surface and stay below MAX_INDICES: with 6000 indices in it, a
		// request for 144 moves on to another batch.
		if (emptyFlag
			|| (batch->mySurface == surface && batch->myVertexCount + aVertexCount <= PL3D_PrimitiveBatch::MAX_VERTICES
				&& batch->myIndexCount + anIndexCount < PL3D_PrimitiveBatch::MAX_INDICES))
		{
			taken = batch;
			break;
		}
	}
	if (!taken)
	{
		taken = new PL3D_PrimitiveBatch();
		list.push_back(taken);
	}
	// The arrays live inside the heap-allocated batch, so these pointers stay valid when the list
	// grows. They point just past the shapes already stored.
	aVerticesOut = taken->myVertices + taken->myVertexCount;
	anIndicesOut = taken->myIndices + taken->myIndexCount;
	aBaseVertexOut = taken->myVertexCount;
	// The room counts as used from here on, before the caller has written anything. A caller that
	// fills only part of it would have stale vertices or indices drawn.
	taken->myVertexCount += aVertexCount;
	taken->myIndexCount += anIndexCount;
	taken->mySurface = surface;
	return true;
}

void PL3D_Primitives::PrivEmpty(std::vector<PL3D_PrimitiveBatch*>& aList)
{
	for (PL3D_PrimitiveBatch* batch : aList)
	{
		// Only the counts and the surface are reset; the memory stays allocated for the next
		// shapes.
		batch->myVertexCount = 0;
		batch->myIndexCount = 0;
		batch->mySurface = myDefaultSurface;
	}
}

void PL3D_Primitives::ClearPrimitiveBatches()
{
	// Looking at the first batch is enough: allocation takes the first empty batch it meets, so if
	// the first is empty the rest of that list is too.
	const bool usedFlag = (!myBatches.empty() && myBatches[0]->myVertexCount != 0)
		|| (!myOnTopBatches.empty() && myOnTopBatches[0]->myVertexCount != 0);
	if (!usedFlag)
		return;
	PrivEmpty(myBatches);
	PrivEmpty(myOnTopBatches);
}

void PL3D_Primitives::PrivDrawList(std::vector<PL3D_PrimitiveBatch*>& aList)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	for (PL3D_PrimitiveBatch* batch : aList)
	{
		// Batches are used from the front, so the first empty one ends the used part of the list.
		if (batch->myVertexCount == 0)
			break;
		void* vertices = nullptr;
		u16* indices = nullptr;
		s32 base = 0;
		// The surface is set once per batch, which is why a batch can hold shapes of one surface
		// only.
		renderer->SetObjectConstants(batch->mySurface, locOpaqueWhite, -1.0f, -1);
		if (renderer->DrawWithBaseIndex(s32(sizeof(PL3D_PrimitiveVertex)), &vertices, s32(batch->myVertexCount),
				&indices, s32(batch->myIndexCount), &base))
		{
			std::memcpy(vertices, batch->myVertices, sizeof(PL3D_PrimitiveVertex) * batch->myVertexCount);
			// Stored indices count from the start of the batch, while the dynamic buffer may place
			// the vertices further in: with a base of 1000, index 5 becomes 1005. The sum has to
			// fit in 16 bits.
			for (u32 i = 0; i < batch->myIndexCount; ++i)
				indices[i] = u16(batch->myIndices[i] + u32(base));
			renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, s32(batch->myVertexCount), s32(batch->myIndexCount / 3));
		}
		// Done even when no buffer space was obtained; that batch's shapes are then dropped and
		// not carried into the next frame.
		batch->myVertexCount = 0;
		batch->myIndexCount = 0;
		batch->mySurface = myDefaultSurface;
	}
}

void PL3D_Primitives::RenderPrimitiveBatches()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	const bool normalFlag = !myBatches.empty() && myBatches[0]->myVertexCount != 0;
	const bool onTopFlag = !myOnTopBatches.empty() && myOnTopBatches[0]->myVertexCount != 0;
	if (!renderer)
	{
		// Shapes are discarded so they do not pile up while there is no renderer. The return also
		// keeps the SetWireframe call at the end from going through a null pointer.
		PrivEmpty(myBatches);
		PrivEmpty(myOnTopBatches);
		return;
	}
	if (normalFlag || onTopFlag)
	{
		// 1. World-space vertices with a colour and one texture set (format
		// 0x51) through the default vertex shader, the view matrix alone.
		QR_RenderStates states;
		QR_VertexShaderEntry* entry = PL3D_BeginWorldSpaceVertices();
		// 2. - 3.
		if (normalFlag)
		{
			// With culling off, winding does not decide what is visible. Discs, rings and ground
			// lines are given one winding only and depend on this to show from both sides.
			states.myCullMode = QR_CULL_NONE;
			// Shapes do not write depth, so they never hide one another through the depth buffer;
			// where they overlap, the order of drawing decides.
			states.myDepthWriteFlag = false;
			states.myFilterMethod = 3;
			states.myMipMapLodBias = -0.5f;
			(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL & ~QR_RENDERSTATES_STENCIL);
			PrivDrawList(myBatches);
		}
		// 4.
		if (onTopFlag)
		{
			// A fresh state object, so nothing set for the normal list, such as the mip bias,
			// carries over. The depth comparison that always passes is what puts these shapes over
			// the world.
			QR_RenderStates onTop;
			onTop.myCullMode = QR_CULL_NONE;
			onTop.myDepthWriteFlag = false;
			onTop.myFilterMethod = 3;
			onTop.myDepthFunction = QR_CMP_ALWAYS;
			(void)renderer->SetRenderStates(onTop, QR_RENDERSTATES_ALL & ~QR_RENDERSTATES_STENCIL);
			PrivDrawList(myOnTopBatches);
		}
		PL3D_EndWorldSpaceVertices(entry);
	}
	// 6.
	(void)renderer->SetWireframe(false);
}

f32 PL3D_Primitives::PrivCameraDistance(f32 aX, f32 aY, f32 aZ) const
{
	// Row 3 of the camera's world matrix holds its position.
	const f32 dx = aX - myCamera.myWorldMatrix.m[3][0];
	const f32 dy = aY - myCamera.myWorldMatrix.m[3][1];
	const f32 dz = aZ - myCamera.myWorldMatrix.m[3][2];
	return std::sqrt(dx * dx + dy * dy + dz * dz);
}

f32 PL3D_Primitives::TerrainHeight(f32 aX, f32 aZ)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
		return 0.0f;
	f32 objects = 0.0f;
	// Without an object height, this very low value loses the maximum below, so only the ground
	// and the water count.
	if (!map->GetObjectY(aX, aZ, objects))
		objects = -1e30f;
	// The deformed height map is preferred, so shapes follow the changed ground where there is
	// one.
	const u16* grid = map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
	const f32 ground = PLCO_Map::SampleHeightField(grid, map->GetWidth(), map->GetHeight(), aX, aZ);
	return std::max({objects, ground, map->GetWaterLevel()});
}

// --- Shapes ---

void PL3D_Primitives::DrawBox(u32 aColor, const QC_Vector3f& aHalfExtents, const QC_Matrix44& aTransform,
	bool aDoubleSidedFlag)
{
	// The first 36 indices are the six faces with one winding, the last 36 the same faces
	// reversed. Taking 36 or 72 from the front is all the double-sided flag does, so the order of
	// the two halves matters.
	static const u16 triangles[72] = {3, 2, 1, 3, 1, 0, 4, 5, 6, 4, 6, 7, 2, 3, 7, 2, 7, 6, 0, 1, 5, 0, 5, 4, 4, 7, 3, 4,
		3, 0, 1, 2, 6, 1, 6, 5, 0, 1, 2, 0, 2, 3, 7, 6, 5, 7, 5, 4, 6, 7, 3, 6, 3, 2, 4, 5, 1, 4, 1, 0, 0, 3, 7, 0, 7, 4, 5,
		6, 2, 5, 2, 1};
	static const f32 signs[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1},
		{1, 1, 1}, {-1, 1, 1}};
	const s32 indexCount = aDoubleSidedFlag ? 72 : 36;
	PL3D_PrimitiveVertex* vertices;
	u16* indices;
	u32 base;
	if (!AllocPrimitiveBatch(8, u32(indexCount), false, nullptr, vertices, indices, base))
		return;
	for (s32 k = 0; k < 8; ++k)
	{
		// The fourth component of 1 makes the transform's translation apply to the corner.
		const f32 local[4] = {signs[k][0] * aHalfExtents.x, signs[k][1] * aHalfExtents.y, signs[k][2] * aHalfExtents.z,
			1.0f};
		f32 world[4];
		aTransform.MultiplyVector4(local, world);
		vertices[k] = locVertex(world[0], world[1], world[2], aColor, 0.5f - 0.0001f * f32(k), 0.4999f);
	}
	locTriangles(indices, triangles, indexCount, base);
}

void PL3D_Primitives::DrawSphere(u32 aColor, f32 aX, f32 aY, f32 aZ, f32 aRadius, bool aDoubleSidedFlag)
{
	// Detail follows the apparent size: radius 2 at distance 20 gives t = 0.25 and n = 8. A camera
	// exactly at the centre would divide by zero, so t becomes 1 there.
	f32 t = PrivCameraDistance(aX, aY, aZ) * 0.0125f;
	if (t == 0.0f)
		t = 1.0f;
	const s32 n = std::clamp(s32(aRadius / t), 3, 12);
	// Two poles plus n - 2 rings of n vertices. For n = 8 that is 50 vertices and 96 triangles, so
	// 288 indices, or 576 when double sided. The lower limit of 3 on n guarantees at least one
	// ring between the poles.
	const s32 vertexCount = n * (n - 2) + 2;
	const s32 triangleCount = 2 * n * (n - 2);
	const s32 indexCount = (aDoubleSidedFlag ? 6 : 3) * triangleCount;
	PL3D_PrimitiveVertex* vertices;
	u16* indices;
	u32 base;
	if (!AllocPrimitiveBatch(u32(vertexCount), u32(indexCount), false, nullptr, vertices, indices, base))
		return;
	s32 v = 0;
	vertices[v++] = locVertex(aX, aY + aRadius, aZ, aColor, 0.5f, 0.5f);
	for (s32 j = 1; j <= n - 2; ++j)
	{
		// Angle down from the top pole. The poles would be j = 0 and j = n - 1; they are single
		// vertices written outside this loop.
		const f32 theta = f32(j) * locPi / f32(n - 1);
		for (s32 k = 0; k < n; ++k)
		{
			const f32 phi = f32(k) * locPrimitiveTwoPi / f32(n);
			vertices[v++] = locVertex(aX + aRadius * std::sin(theta) * std::sin(phi), aY + aRadius * std::cos(theta),
				aZ + aRadius * std::sin(theta) * std::cos(phi), aColor, 0.5f, 0.5f);
		}
	}
	vertices[v++] = locVertex(aX, aY - aRadius, aZ, aColor, 0.5f, 0.5f);
	const u32 b = base;
	s32 i = 0;
	auto triangle = [&](u32 a0, u32 a1, u32 a2, u32 r0, u32 r1, u32 r2) {
		indices[i++] = u16(a0);
		indices[i++] = u16(a1);
		indices[i++] = u16(a2);
		// The reversed triangle is written only when indexCount has reserved room for it, so this
		// test must agree with the factor of 6 or 3 above.
		if (aDoubleSidedFlag)
		{
			indices[i++] = u16(r0);
			indices[i++] = u16(r1);
			indices[i++] = u16(r2);
		}
	};
	// Index of the first vertex of ring j, counted from 1 because the top pole takes the slot
	// before ring 1.
	auto row = [&](s32 j) { return b + 1 + u32((j - 1) * n); };
	auto next = [&](s32 k) { return u32(k == n - 1 ? 0 : k + 1); };
	for (s32 k = 0; k < n; ++k)
		triangle(b, row(1) + u32(k), row(1) + next(k), b, row(1) + next(k), row(1) + u32(k));
	// Two triangles per quad between neighbouring rings. For n = 3 there is a single ring, this
	// loop does nothing, and both caps share that ring.
	for (s32 j = 1; j <= n - 3; ++j)
		for (s32 k = 0; k < n; ++k)
		{
			triangle(row(j) + u32(k), row(j + 1) + u32(k), row(j) + next(k), row(j) + u32(k), row(j) + next(k),
				row(j + 1) + u32(k));
			triangle(row(j) + next(k), row(j + 1) + u32(k), row(j + 1) + next(k), row(j) + next(k),
				row(j + 1) + next(k), row(j + 1) + u32(k));
		}
	const u32 a = row(n - 2);
	// The bottom pole, stored after all the rings.
	const u32 p = b + 1 + u32(n * (n - 2));
	for (s32 k = 0; k < n; ++k)
		triangle(a + u32(k), p, a + next(k), a + u32(k), a + next(k), p);
}

void PL3D_Primitives::DrawGroundCircle(u32 aColor, f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aHalfWidth, s32 aSegments)
{
	const f32 distance = PrivCameraDistance(aX, aY, aZ);
	s32 n = aSegments;
	// Zero asks for automatic detail: radius 5 at distance 180 gives 7.5 / 0.5 = 15 segments. The
	// clamp also applies to explicit counts, so a request for 4 yields 8.
	if (n == 0)
		n = s32(1.5f * aRadius / (distance / 360.0f));
	n = std::clamp(n, 8, 32);
	PL3D_PrimitiveVertex* vertices;
	u16* indices;
	u32 base;
	// A half width that is not positive, or that would leave no hole, gives a filled disc.
	if (aHalfWidth <= 0.0f || aHalfWidth >= aRadius)
	{
		if (!AllocPrimitiveBatch(u32(n + 1), u32(3 * n), false, nullptr, vertices, indices, base))
			return;
		vertices[0] = locVertex(aX, aY, aZ, aColor, 0.5f, 0.5f);
		for (s32 i = 0; i < n; ++i)
		{
			const f32 a = f32(i) * locPrimitiveTwoPi / f32(n);
			vertices[i + 1] = locVertex(aX + aRadius * std::sin(a), aY, aZ + aRadius * std::cos(a), aColor, 0.5f, 1.0f);
			locDiscTriangle(indices, i, n, base);
		}
		return;
	}
	if (!AllocPrimitiveBatch(u32(4 * n), u32(12 * n), false, nullptr, vertices, indices, base))
		return;
	const u32 alpha = aColor >> 24;
	const f32 inner = aRadius - aHalfWidth;
	for (s32 i = 0; i < n; ++i)
	{
		const f32 a = f32(i) * locPrimitiveTwoPi / f32(n);
		const f32 s = std::sin(a), c = std::cos(a);
		const f32 innerPoint[3] = {aX + inner * s, aY, aZ + inner * c};
		const f32 toInner = PrivCameraDistance(innerPoint[0], innerPoint[1], innerPoint[2]);
		// Sine of the angle at which the camera looks down on this point: 1 from straight above, 0
		// from the same height. The zero test avoids a division by zero when the camera is on the
		// point.
		const f32 h = toInner != 0.0f ? std::fabs(aY - myCamera.myWorldMatrix.m[3][1]) / toInner : 0.0f;
		// The two bands fade against each other so the ring stays visible from any height. With
		// alpha 255, h = 1 gives flat 255 and upright 0, h = 0 the reverse, and h = 0.5 gives 191
		// for both. The factor 255.9 lets full strength reach 255 after truncation.
		const u32 flat = u32(s32(std::clamp(3.0f * h * h, 0.0f, 1.0f) * (f32(alpha) / 255.0f) * 255.9f));
		const u32 upright = u32(s32(std::clamp(3.0f * (1.0f - h) * (1.0f - h), 0.0f, 1.0f) * (f32(alpha) / 255.0f) * 255.9f));
		vertices[4 * i] = locVertex(innerPoint[0], aY, innerPoint[2], locWithAlpha(aColor, flat), 0.5f, 0.0f);
		vertices[4 * i + 1] = locVertex(aX + (aRadius + aHalfWidth) * s, aY, aZ + (aRadius + aHalfWidth) * c,
			locWithAlpha(aColor, flat), 0.5f, 1.0f);
		vertices[4 * i + 2] = locVertex(aX + aRadius * s, aY - aHalfWidth, aZ + aRadius * c, locWithAlpha(aColor, upright),
			0.5f, 0.0f);
		vertices[4 * i + 3] = locVertex(aX + aRadius * s, aY + aHalfWidth, aZ + aRadius * c, locWithAlpha(aColor, upright),
			0.5f, 1.0f);
		locRingSegment(indices, i, n, base);
	}
}

void PL3D_Primitives::DrawTerrainCircle(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aHalfWidth, u32 aColor,
	QR_SurfaceInstance* aSurface)
{
	const f32 distance = PrivCameraDistance(aX, aY, aZ);
	// Same rule as the ground circle but with up to 120 segments, as every rim point samples the
	// terrain: radius 20 at distance 180 gives 60.
	const s32 n = std::clamp(s32(1.5f * aRadius / (distance / 360.0f)), 8, 120);
	// At least the half width, so the lower edge of the upright band, one half width below the
	// lifted mean, does not drop under the mean terrain height.
	const f32 lift = std::max(aHalfWidth, 0.6f);
	PL3D_PrimitiveVertex* vertices;
	u16* indices;
	u32 base;
	if (aHalfWidth <= 0.0f || aHalfWidth >= aRadius)
	{
		if (!AllocPrimitiveBatch(u32(n + 1), u32(3 * n), false, aSurface, vertices, indices, base))
			return;
		// The centre stays at the caller's height; only the rim follows the terrain.
		vertices[0] = locVertex(aX, aY, aZ, aColor, 0.5f, 0.5f);
		for (s32 i = 0; i < n; ++i)
		{
			const f32 a = f32(i) * locPrimitiveTwoPi / f32(n);
			const f32 x = aX + aRadius * std::sin(a), z = aZ + aRadius * std::cos(a);
			vertices[i + 1] = locVertex(x, TerrainHeight(x, z) + lift, z, aColor, 0.5f, 1.0f);
			locDiscTriangle(indices, i, n, base);
		}
		return;
	}
	if (!AllocPrimitiveBatch(u32(4 * n), u32(12 * n), false, aSurface, vertices, indices, base))
		return;
	for (s32 i = 0; i < n; ++i)
	{
		const f32 a = f32(i) * locPrimitiveTwoPi / f32(n);
		const f32 s = std::sin(a), c = std::cos(a);
		const f32 ix = aX + (aRadius - aHalfWidth) * s, iz = aZ + (aRadius - aHalfWidth) * c;
		const f32 ox = aX + (aRadius + aHalfWidth) * s, oz = aZ + (aRadius + aHalfWidth) * c;
		const f32 innerY = TerrainHeight(ix, iz) + lift;
		const f32 outerY = TerrainHeight(ox, oz) + lift;
		// The upright band stands on the middle radius, at the average of the two edge heights,
		// which saves a third terrain sample per segment.
		const f32 mean = (innerY + outerY) * 0.5f;
		vertices[4 * i] = locVertex(ix, innerY, iz, aColor, 0.5f, 0.0f);
		vertices[4 * i + 1] = locVertex(ox, outerY, oz, aColor, 0.5f, 1.0f);
		vertices[4 * i + 2] = locVertex(aX + aRadius * s, mean - aHalfWidth, aZ + aRadius * c, 0u, 0.5f, 0.0f);
		vertices[4 * i + 3] = locVertex(aX + aRadius * s, mean + aHalfWidth, aZ + aRadius * c, 0u, 0.5f, 1.0f);
		locRingSegment(indices, i, n, base);
	}
}

void PL3D_Primitives::DrawGroundCorners(const QC_Matrix33& anOrientation, const QC_Vector3f& aHalfExtents, f32 aX,
	f32 /*aY*/, f32 aZ, f32 aBracketSize, u32 aColor)
{
	PL3D_PrimitiveVertex* vertices;
	u16* indices;
	u32 base;
	if (!AllocPrimitiveBatch(36, 96, false, nullptr, vertices, indices, base))
		return;
	// Rows 0 and 2 are the box's x and z axes. Only their x and z components are used below, since
	// heights come from the terrain and the caller's y is ignored.
	const f32* X = anOrientation.m[0];
	const f32* Z = anOrientation.m[2];
	const f32 hx = aHalfExtents.x, hz = aHalfExtents.z, d = aBracketSize;
	// One bracket per sign pair, all from the same offsets. The mirrored pairs come out with the
	// opposite winding, which works because culling is off when batches are drawn.
	const f32 signs[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
	static const u16 triangles[24] = {1, 3, 2, 1, 0, 3, 0, 5, 3, 5, 4, 3, 7, 6, 5, 7, 5, 0, 8, 7, 0, 8, 0, 1};
	for (s32 c = 0; c < 4; ++c)
	{
		const f32 e = signs[c][0], f = signs[c][1];
		// Six points of a flat L around one corner. For half extents 2 and 3 and size 0.5, the
		// first corner has its outer tip at (2.5, 3.5), its inner tip at (2, 3), and arms reaching
		// back to x = 1 and z = 1.5.
		const f32 offsets[6][2] = {{(hx + d) * e, (hz + d) * f}, {(hx * 0.5f) * e, (hz + d) * f}, {(hx * 0.5f) * e, hz * f},
			{hx * e, hz * f}, {hx * e, (hz * 0.5f) * f}, {(hx + d) * e, (hz * 0.5f) * f}};
		PL3D_PrimitiveVertex* out = vertices + 9 * c;
		for (s32 k = 0; k < 6; ++k)
		{
			const f32 x = aX + X[0] * offsets[k][0] + Z[0] * offsets[k][1];
			const f32 z = aZ + X[2] * offsets[k][0] + Z[2] * offsets[k][1];
			const f32 y = TerrainHeight(x, z) + 0.25f;
			out[k] = locVertex(x, y, z, aColor, 0.5f, (k == 0 || k == 3) ? 0.5f : 1.0f);
		}
		// The outer edge of the L is copied and raised by the bracket size to form a low wall; the
		// last four triangles of the table join it to the originals.
		out[6] = out[5];
		out[7] = out[0];
		out[8] = out[1];
		for (s32 k = 6; k < 9; ++k)
		{
			out[k].myY += d;
			out[k].myV = k == 7 ? 0.5f : 1.0f;
		}
		for (s32 t = 0; t < 24; ++t)
			indices[24 * c + t] = u16(base + u32(9 * c) + triangles[t]);
	}
}

void PL3D_Primitives::DrawGroundLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aColor,
	QR_SurfaceInstance* aSurface, bool aTileFlag)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const f32 dx = aStart.x - anEnd.x, dz = aStart.z - anEnd.z;
	const f32 length = std::sqrt(dx * dx + dz * dz);
	if (length == 0.0f || aWidth == 0.0f || !map)
		return;
	// Unit direction from the end point towards the start; distances along the line below are
	// measured from the end point.
	const f32 D[2] = {dx / length, dz / length};
	const f32 side[2] = {-D[1] * aWidth * 0.5f, D[0] * aWidth * 0.5f};
	f32 repeat = 1.0f;
	if (aTileFlag && aSurface)
	{
		const QR_Texture* texture = aSurface->GetCurrentTexture(0, 0.0f);
		if (texture && texture->myWidth > 0 && texture->myHeight > 0)
			repeat = (f32(texture->myHeight) * length) / (f32(texture->myWidth) * aWidth);
	}
	static const f32 thresholds[6] = {0.0f, 30.0f, 60.0f, 120.0f, 200.0f, 320.0f};
	static const f32 densities[6] = {2.0f / 3.0f, 1.0f / 3.0f, 1.0f / 6.0f, 1.0f / 9.0f, 1.0f / 18.0f, 1.0f / 24.0f};
	const QC_Vector3f eye(myCamera.myWorldMatrix.m[3][0], myCamera.myWorldMatrix.m[3][1], myCamera.myWorldMatrix.m[3][2]);
	// 1. Chunks of at most 60 units from P1, each with its level.
	struct Chunk
	{
		f32 myFrom, myTo;
		s32 myLevel;
	};
	std::vector<Chunk> chunks;
	for (f32 from = 0.0f; from < length; from += 60.0f)
	{
		const f32 to = std::min(from + 60.0f, length);
		const QC_Vector3f a(anEnd.x + D[0] * from, 0.0f, anEnd.z + D[1] * from);
		const QC_Vector3f b(anEnd.x + D[0] * to, 0.0f, anEnd.z + D[1] * to);
		// The chunk is taken at height 0 but the eye keeps its own height, so a high camera also
		// lowers the detail. The highest threshold reached wins: distance 100 gives level 2.
		const f32 distance = QR_MathUtil::DistancePointToSegment(b, a, eye);
		s32 level = 0;
		for (s32 k = 0; k < 6; ++k)
			if (distance >= thresholds[k])
				level = k;
		// Neighbouring chunks of equal level merge into one run, which saves requests and
		// duplicated rows of vertices.
		if (!chunks.empty() && chunks.back().myLevel == level)
			chunks.back().myTo = to;
		else
			chunks.push_back({from, to, level});
	}
	// 2. - 5. One request per run.
	f32 u = 0.0f;
	// The length is above zero here, so there is at least one chunk to read.
	f32 previousLift = 0.5f + 0.25f * f32(chunks.front().myLevel);
	for (const Chunk& run : chunks)
	{
		const f32 runLength = run.myTo - run.myFrom;
		// Segments per unit of length fall with the level: a run of 60 gets 40 segments at level 0
		// and 10 at level 2. A short run still gets one.
		const s32 n = std::max(1, s32(densities[run.myLevel] * runLength));
		// Coarser levels float higher, which leaves more room over ground that rises between their
		// sparser samples.
		const f32 lift = 0.5f + 0.25f * f32(run.myLevel);
		PL3D_PrimitiveVertex* vertices;
		u16* indices;
		u32 base;
		if (!AllocPrimitiveBatch(u32(2 * n + 2), u32(6 * n), false, aSurface, vertices, indices, base))
		{
			previousLift = lift;
			continue;
		}
		for (s32 k = 0; k <= n; ++k)
		{
			const f32 along = run.myFrom + f32(k) * (runLength / f32(n));
			const f32 x = anEnd.x + D[0] * along, z = anEnd.z + D[1] * along;
			// The first row takes the lift of the run before it, so a change of level slopes over
			// one segment and does not jump at the join.
			const f32 y = k == 0 ? map->GetGroundY(x, z, false, true) + previousLift : TerrainHeight(x, z) + lift;
			vertices[2 * k] = locVertex(x - side[0], y, z - side[1], aColor, u, 0.0f);
			vertices[2 * k + 1] = locVertex(x + side[0], y, z + side[1], aColor, u, 1.0f);
			u += (runLength / length) * repeat / f32(n);
		}
		// The loop advances u once per row, one time more than there are segments. Taking one step
		// back lets the next run start with the u of this run's last row: with 25 repeats, a run
		// of 60 out of 100 ends at 15 and the next begins there.
		u -= (runLength / length) * repeat / f32(n);
		for (s32 k = 0; k < n; ++k)
		{
			const u32 B = base + u32(2 * k);
			const u16 pair[6] = {u16(B), u16(B + 1), u16(B + 3), u16(B), u16(B + 3), u16(B + 2)};
			std::memcpy(indices + 6 * k, pair, sizeof(pair));
		}
		previousLift = lift;
	}
}

void PL3D_Primitives::DrawThickLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aStartColor,
	u32 anEndColor, bool anOnTopFlag)
{
	const f32 d[3] = {anEnd.x - aStart.x, anEnd.y - aStart.y, anEnd.z - aStart.z};
	// A line without length has no direction to build a strip from.
	if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] == 0.0f)
		return;
	const f32* F = myCamera.myWorldMatrix.m[2];
	// Cross product of the camera's third axis and the line, so the strip widens at right angles
	// to both and turns its flat side to the camera.
	f32 s[3] = {F[1] * d[2] - F[2] * d[1], F[2] * d[0] - F[0] * d[2], F[0] * d[1] - F[1] * d[0]};
	const f32 length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
	// A line parallel to that camera axis gives a zero vector; the test avoids dividing by zero,
	// and the strip collapses to no width.
	for (f32& c : s)
		c = (length > 0.0f ? c / length : c) * aWidth * 0.5f;
	PL3D_PrimitiveVertex* vertices;
	u16* indices;
	u32 base;
	if (!AllocPrimitiveBatch(4, 12, anOnTopFlag, nullptr, vertices, indices, base))
		return;
	vertices[0] = locVertex(aStart.x - s[0], aStart.y - s[1], aStart.z - s[2], aStartColor, 0.0f, 0.0f);
	vertices[1] = locVertex(aStart.x + s[0], aStart.y + s[1], aStart.z + s[2], aStartColor, 0.0f, 1.0f);
	vertices[2] = locVertex(anEnd.x + s[0], anEnd.y + s[1], anEnd.z + s[2], anEndColor, 1.0f, 1.0f);
	vertices[3] = locVertex(anEnd.x - s[0], anEnd.y - s[1], anEnd.z - s[2], anEndColor, 1.0f, 0.0f);
	static const u16 triangles[12] = {0, 1, 2, 0, 2, 3, 3, 2, 1, 3, 1, 0};
	locTriangles(indices, triangles, 12, base);
}

void PL3D_Primitives::DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aColor)
{
	DrawThickLine(aStart, anEnd, aWidth, aColor, aColor, false);
}

void PL3D_Primitives::DrawQuad(
	u32 aColor, const QC_Vector3f& aA, const QC_Vector3f& aB, const QC_Vector3f& aC, const QC_Vector3f& aD)
{
	PL3D_PrimitiveVertex* vertices;
	u16* indices;
	u32 base;
	if (!AllocPrimitiveBatch(4, 12, false, nullptr, vertices, indices, base))
		return;
	// All corners sample the same texture point, so the surface adds no pattern. Corners must be
	// given in order around the edge, as the quad is split along the diagonal from the first to
	// the third.
	vertices[0] = locVertex(aA, aColor, 0.5f, 0.5f);
	vertices[1] = locVertex(aB, aColor, 0.5f, 0.5f);
	vertices[2] = locVertex(aC, aColor, 0.5f, 0.5f);
	vertices[3] = locVertex(aD, aColor, 0.5f, 0.5f);
	static const u16 triangles[12] = {0, 1, 2, 0, 2, 3, 3, 2, 1, 3, 1, 0};
	locTriangles(indices, triangles, 12, base);
}
