// TV3D_WaterMeshBuilder: the water's mesh from the map's ground. A fixed
// grid of 161 x 161 vertices covers the map square (0..1536, steps of 12)
// with a widening ring of 16 around it reaching far past the edge; far
// triangles that no viewpoint over the map sees are removed, triangles whose
// ground crosses the water level are split (down to 4.5 units inside the
// square, coarser the farther outside), triangles wholly above the water are
// removed, the T-junctions that splitting leaves are cut away, and the live
// triangles are welded into unique (x, z) vertices and an index list of at
// most about 60000 vertices, so that 16-bit indices hold them.
//
// Triangles and edges are never deleted: a split, cut or removed triangle
// is marked not live and its replacements appended. An array that cannot
// grow fails the build (the later steps refer to the element's index).
//
// Made on the stack by the water's mesh re-creation; main thread. Progress
// and cancelling go through the water module's progress object (none: no
// steps, no cancelling), the ground through its ground query.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QR_VertexWelder.h"

class TV3D_ProgressObject;
class TV3D_Water;
class TV3D_WaterGetGroundYObject;
struct TV3D_WaterVertex;

// An edge from its start vertex to its end; a split edge keeps its place
// and has two children, start to midpoint and midpoint to end (-1 unsplit).
struct TV3D_WaterMeshEdge
{
	s32 myStart;
	s32 myEnd;
	s32 myFirstChild;
	s32 mySecondChild;
};

// Three edge indices; grid triangles and split children list them as a
// closed chain (each edge's end is the next one's start).
struct TV3D_WaterMeshTriangle
{
	s32 myEdges[3];
	bool myLiveFlag;
};

// A vertex position in the x-z plane; the welder compares them byte for byte.
struct TV3D_WaterMeshPoint
{
	f32 myX;
	f32 myZ;
};
static_assert(sizeof(TV3D_WaterMeshPoint) == 8, "the welder's vertices");

class TV3D_WaterMeshBuilder
{
public:
	enum : s32
	{
		GRID_SIDE = 161,
		MAX_WELDED_VERTICES = 60000,
	};

	// Takes the water module's ground query and progress object.
	TV3D_WaterMeshBuilder(const TV3D_Water& aWater, f32 aWaterY);
	~TV3D_WaterMeshBuilder();
	TV3D_WaterMeshBuilder(const TV3D_WaterMeshBuilder&) = delete;
	TV3D_WaterMeshBuilder& operator=(const TV3D_WaterMeshBuilder&) = delete;

	// The settings of the next build; welder and arrays emptied (storage
	// kept). aShare is the part of the progress bar one build covers.
	void Reset(bool aSubdivideFlag, f32 aWaterY, f32 aShare);
	// False when a phase fails (an array could not grow, no triangles) or the
	// build was cancelled. On true the welder holds the mesh.
	bool BuildWaterMesh();

	// The welded mesh as water vertices at the water level, white with full
	// alpha, and 16-bit indices; both arrays replaced. False, both emptied,
	// when an array cannot grow.
	bool CopyMesh(QC_GrowingArray<TV3D_WaterVertex>& aVertsOut, QC_GrowingArray<u16>& anIndicesOut) const;

	QR_VertexWelder myWelder;
	f32 myWaterY = 0.0f;
	f32 myProgressShare = 0.5f;
	bool mySubdivideFlag = true;
	TV3D_WaterGetGroundYObject* myGroundYObject = nullptr;
	TV3D_ProgressObject* myProgressObject = nullptr;
	QC_GrowingArray<TV3D_WaterMeshPoint> myVerts;
	QC_GrowingArray<TV3D_WaterMeshEdge> myEdges;
	QC_GrowingArray<TV3D_WaterMeshTriangle> myTriangles;

private:
	bool PrivAddVerts();
	bool PrivAddEdgesAndTriangles();
	void PrivRemoveDistantHiddenTriangles();
	bool PrivSubdivideTriangles();
	bool PrivSubdivideTriangle(s32 aTriangle);
	bool PrivFixTJunctions();
	bool PrivFixTJunction(s32 aTriangle);
	bool PrivAddTrianglesToMeshBuilder();
	bool PrivReserveSpace();
	// A progress step; false when the build must stop (cancelled).
	bool PrivStep(f32 aStep);
	// The third corner of a triangle: of its second edge's start and end and
	// its third edge's start and end, the first that is neither end of its
	// first edge.
	s32 PrivThirdCorner(const TV3D_WaterMeshTriangle& aTriangle) const;
	void PrivGetHeightRange(const TV3D_WaterMeshPoint& aA, const TV3D_WaterMeshPoint& aB, const TV3D_WaterMeshPoint& aC,
		f32& aLowestOut, f32& aHighestOut, bool& anObjectsFlagOut);
	f32 PrivGetGroundHeight(f32 aX, f32 aZ, bool& anObjectsFlag);
	// Appends; -1 when the array cannot grow.
	s32 PrivAddVert(f32 aX, f32 aZ);
	s32 PrivAddEdge(s32 aStart, s32 anEnd);
	bool PrivAddTriangle(s32 anEdge0, s32 anEdge1, s32 anEdge2);
	const char* PrivSubdivideText() const;
};
