// TV3D_Water: the map's water. This is its mesh data: the full mesh (refined
// along the shore, coloured per vertex) and the low-detail mesh (white), as
// read from the map's watermesh file, and their copies on the graphics
// device, filled again before the next draw whenever the device lost them.
//
// The watermesh file (XML): a root "watermesh" with "version" exactly "1";
// "verts" (attribute "count", at least 1) with 3 x count numbers; "colors"
// with 4 x count integers (red, green, blue, alpha; their low 8 bits);
// "tris" ("count" at least 1) with 3 x count vertex indices; optional
// "lowverts" and "lowtris" alike for the low-detail mesh. Every number ends
// with a blank or a line break. A file is outside input: besides the format,
// a count the text cannot hold, more than 65536 vertices, or an index past
// its mesh's vertices refuse it; a refused file leaves both meshes empty.
//
// The mesh builder (TV3D_WaterMeshBuilder) takes the module's ground query
// and progress object.
//
// Main thread; the device buffers are made, filled and released under the
// renderer's device lock.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "TV3D_ProgressObject.h"
#include "TV3D_WaterGetGroundYObject.h"
#include "TV3D_WaterVertex.h"

namespace QC_Xml
{
	class Element;
}
class QR_IndexBuffer;
class QR_VertexBuffer;

class TV3D_Water
{
public:
	enum : s32
	{
		MAX_MESH_VERTICES = 65536, // 16-bit indices
	};

	TV3D_Water();
	// Releases the device buffers.
	~TV3D_Water();
	TV3D_Water(const TV3D_Water&) = delete;
	TV3D_Water& operator=(const TV3D_Water&) = delete;

	// Replaces both meshes from the file and makes and fills the device
	// buffers (when a renderer exists). False, with both meshes empty, when
	// the file is missing, does not parse or is refused (the caller logs).
	bool LoadWaterMesh(const char* aFileName);
	// The same from a text in memory (the file's reader and the tests).
	bool LoadWaterMeshText(const char* aText, u32 aLength);

	// Device buffers of each mesh whose vertices and indices are not empty.
	void CreateBuffers();
	// Copies the meshes into their buffers; a lock that fails stops at once
	// and leaves the buffers dirty, so the next draw tries again.
	void FillBuffers();
	void ReleaseBuffers();
	// The device lost a buffer's contents: refill before the next draw.
	static bool OnBuffersLost(void* aWater);

	// Progress and cancelling of the mesh builds (null: none; the mesh
	// re-creation puts the default one in); the ground they build on (the
	// embedded query over the current map unless another is put in place).
	TV3D_ProgressObject* myProgressObject = nullptr;
	TV3D_WaterGetGroundYObject myGroundYQuery;
	TV3D_WaterGetGroundYObject* myGroundYObject = &myGroundYQuery;
	TV3D_ProgressObject myDefaultProgressObject;

	QC_GrowingArray<TV3D_WaterVertex> myMeshVerts;
	QC_GrowingArray<u16> myMeshIndices;
	QC_GrowingArray<TV3D_WaterVertex> myLowMeshVerts;
	QC_GrowingArray<u16> myLowMeshIndices;
	bool myBuffersDirtyFlag = true;
	QR_VertexBuffer* myVertexBuffer = nullptr;
	QR_IndexBuffer* myIndexBuffer = nullptr;
	QR_VertexBuffer* myLowVertexBuffer = nullptr;
	QR_IndexBuffer* myLowIndexBuffer = nullptr;

private:
	// Reads the meshes (both stay empty when it fails); no buffers.
	bool PrivLoad(const QC_Xml::Element* aRoot);
	bool PrivFinish(bool aLoadedFlag);
	void PrivEmptyMeshes();
};
