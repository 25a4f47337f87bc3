// The triangle mesh of one ground model file (a bridge deck, a building top,
// a wreck), loaded once and shared by every placed ground-height object
// (TVNO_GetYObject) that uses the file. Everything is in model space.
//
// Acquire finds the mesh in a process-wide cache keyed by the model file name
// in lower case with every '\' made '/', or builds it from the file's first
// LightWave layer: its points in order, and for each polygon of n >= 3
// corners e0 .. e(n-1) the fan triangles (e0, e(k-1), ek), k = 2 .. n - 1.
// Each Acquire takes one reference and each Release gives one back; the last
// Release takes the mesh out of the cache and frees it. The cache holds no
// reference of its own.
//
// A model file that cannot be read, has more points than 16-bit indices can
// address (65,536), a corner index outside its points or no triangle at all
// gives no mesh (Acquire returns null, with an error line for the last
// three). The arrays belong to the mesh and stay valid while a reference is
// held. Not synchronised: the cache is used by one thread at a time.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

// A triangle's footprint on the model's x-z plane, used to skip triangles
// quickly: the centre is the three vertices' sum times 0.33333334, the radius
// the distance to the farthest vertex, and the box the triangle's x-z bounds.
struct TVNO_GetYObjectCell
{
	float myCentreX;
	float myCentreZ;
	float myRadius2;
	float myMinX;
	float myMinZ;
	float myMaxX;
	float myMaxZ;
};

class TVNO_GetYObjectShared
{
public:
	// Corners of a model that 16-bit indices can address.
	static constexpr s32 ourMaxVertices = 65536;

	// One reference to the mesh of aModelFile, loaded when no placed object
	// holds it yet; null when the file gives no mesh.
	[[nodiscard]] static TVNO_GetYObjectShared* Acquire(const char* aModelFile);
	// Gives back one reference; the last one frees the mesh. Null is ignored.
	static void Release(TVNO_GetYObjectShared* aShared);
	// Whether the cache holds a mesh for the file name (normalised as above).
	[[nodiscard]] static bool IsCached(const char* aModelFile);

	s32 GetVertexCount() const { return myVertices.Count(); }
	s32 GetTriangleCount() const { return myCells.Count(); }
	// GetVertexCount() positions.
	const QC_Vector3f* GetVertices() const { return myVertices.GetData(); }
	// Three vertex indices per triangle, triangles in order.
	const u16* GetIndices() const { return myIndices.GetData(); }
	// One record per triangle, in triangle order.
	const TVNO_GetYObjectCell* GetCells() const { return myCells.GetData(); }
	s32 GetReferenceCount() const { return myReferenceCount; }

private:
	TVNO_GetYObjectShared();
	~TVNO_GetYObjectShared() = default;
	TVNO_GetYObjectShared(const TVNO_GetYObjectShared&) = delete;
	TVNO_GetYObjectShared& operator=(const TVNO_GetYObjectShared&) = delete;

	[[nodiscard]] bool PrivBuild(const char* aModelFile);
	[[nodiscard]] bool PrivAddTriangle(u16 aFirst, u16 aSecond, u16 aThird);

	QC_GrowingArray<QC_Vector3f> myVertices;
	QC_GrowingArray<u16> myIndices;
	QC_GrowingArray<TVNO_GetYObjectCell> myCells;
	s32 myReferenceCount;
};
