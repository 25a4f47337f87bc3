// PL3D_Primitives: immediate-mode drawing of simple coloured shapes in the 3D
// world (boxes, spheres, circles and rings on the ground or the terrain,
// bands on the terrain, camera-facing thick lines, quads, corner brackets).
// Shapes append their vertices and indices to CPU-side batches; the renderer
// owner (PL3D_Render, which owns one and offers the shapes under its own
// names) draws and empties every batch once per rendered world view, after
// the world and before the GUI. No shape survives from one frame to the next.
//
// Batches are allocated on demand and kept for the owner's life; an empty
// batch is free for any surface. A shape whose request cannot be had is
// dropped; one that could not fit even an empty batch is refused with an
// error line (an empty batch would otherwise take it and overrun).
//
// Main thread only; no lock. The camera is the owner's main camera.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

class QC_Matrix33;
class QC_Matrix44;
class QR_Camera;
class QR_SurfaceInstance;

// The vertex of every shape, copied unchanged into the dynamic vertex
// buffer (stride 24): x, y, z (float32, y up), colour (ARGB), u, v (float32).
struct PL3D_PrimitiveVertex
{
	f32 myX, myY, myZ;
	u32 myColor;
	f32 myU, myV;
};
static_assert(sizeof(PL3D_PrimitiveVertex) == 24, "the primitive vertex is 24 bytes");

struct PL3D_PrimitiveBatch
{
	static constexpr u32 MAX_VERTICES = 4096;
	static constexpr u32 MAX_INDICES = 6144;
	u32 myVertexCount = 0;
	u32 myIndexCount = 0;
	PL3D_PrimitiveVertex myVertices[MAX_VERTICES];
	u16 myIndices[MAX_INDICES]; // relative to the batch's first vertex
	QR_SurfaceInstance* mySurface = nullptr; // not owned
};

class PL3D_Primitives
{
public:
	explicit PL3D_Primitives(const QR_Camera& aCamera);
	~PL3D_Primitives();
	PL3D_Primitives(const PL3D_Primitives&) = delete;
	PL3D_Primitives& operator=(const PL3D_Primitives&) = delete;

	// Reserves room for a shape; false (the shape is dropped) when the
	// request does not fit an empty batch.
	bool AllocPrimitiveBatch(u32 aVertexCount, u32 anIndexCount, bool anOnTopFlag, QR_SurfaceInstance* aSurface,
		PL3D_PrimitiveVertex*& aVerticesOut, u16*& anIndicesOut, u32& aBaseVertexOut);
	// Draws and empties both lists (through the renderer; without one they
	// are only emptied). The fill mode is solid afterwards.
	void RenderPrimitiveBatches();
	void ClearPrimitiveBatches();

	void DrawBox(u32 aColor, const QC_Vector3f& aHalfExtents, const QC_Matrix44& aTransform, bool aDoubleSidedFlag);
	void DrawSphere(u32 aColor, f32 aX, f32 aY, f32 aZ, f32 aRadius, bool aDoubleSidedFlag);
	void DrawGroundCircle(u32 aColor, f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aHalfWidth, s32 aSegments);
	// aSurface: the ring's texture (null: the default surface).
	void DrawTerrainCircle(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aHalfWidth, u32 aColor, QR_SurfaceInstance* aSurface = nullptr);
	void DrawGroundCorners(const QC_Matrix33& anOrientation, const QC_Vector3f& aHalfExtents, f32 aX, f32 aY, f32 aZ,
		f32 aBracketSize, u32 aColor);
	void DrawGroundLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aColor,
		QR_SurfaceInstance* aSurface, bool aTileFlag);
	void DrawThickLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aStartColor, u32 anEndColor,
		bool anOnTopFlag);
	void DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aColor);
	void DrawQuad(u32 aColor, const QC_Vector3f& aA, const QC_Vector3f& aB, const QC_Vector3f& aC, const QC_Vector3f& aD);

	// The terrain height at (aX, aZ): the highest of the ground objects, the
	// height grid and the water (0 without a map).
	static f32 TerrainHeight(f32 aX, f32 aZ);

	// The surface of shapes that name none (the owner's; may be null).
	QR_SurfaceInstance* myDefaultSurface = nullptr;
	std::vector<PL3D_PrimitiveBatch*> myBatches; // owned, drawn with the depth test
	std::vector<PL3D_PrimitiveBatch*> myOnTopBatches; // owned, drawn over everything

private:
	void PrivDrawList(std::vector<PL3D_PrimitiveBatch*>& aList);
	void PrivEmpty(std::vector<PL3D_PrimitiveBatch*>& aList);
	f32 PrivCameraDistance(f32 aX, f32 aY, f32 aZ) const;

	const QR_Camera& myCamera;
};
