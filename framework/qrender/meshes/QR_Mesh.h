// QR_Mesh: one piece of renderable geometry (vertices in one vertex format,
// 16-bit indices, levels of detail, a surface and a vertex shader with the
// key that selects the shader's compiled entry), and QR_MeshBufferGroup, the
// shared vertex and index buffers of several meshes.
//
// Meshes are registered under unique lower-cased names so that models share
// them and are reference counted (interlocked). Every mesh is linked into the
// list of all meshes (newest first) from creation; it enters the name table
// when it is first prepared. The table, the list and the mesh-memory counter
// change under the resource lock; Release, ReleaseAll, ReloadAll and CopyFrom
// take the device lock and then the resource lock.
//
// Life: Create (empty, named) -> filled (read from a model file, copied or
// built) -> Prepare (key, compiled entry, device buffers through the vertex
// shader; entered in the table) -> ReleaseAll before a device reset and
// ReloadAll after it -> destroyed at the last Release. A vertex shader may
// drop the vertex data after upload; GetVertexData reads them back from the
// model file.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QR_DrawObjectRecord.h"
#include "QR_VertexShaderKey.h"

#include <atomic>

class QR_IndexBuffer;
class QR_Mesh;
class QR_SplinePath;
class QR_Surface;
class QR_VertexBuffer;
class QR_VertexShader;
struct QR_VertexShaderEntry;

// Mesh flags: the model file's (version 14 and later) and those the code sets.
enum : u32
{
	QR_MESHFLAG_KEEP_GEOMETRY = 0x04, // never replaced or trimmed
	QR_MESHFLAG_ONE_BONE = 0x08, // every vertex is skinned to one bone
	QR_MESHFLAG_ONE_BONE_TESTED = 0x10,
	// Optional-mesh classes of the model file: details (the settings'
	// myRenderDetails) and windows (myRenderWindows).
	QR_MESHFLAG_OPTIONAL_A = 0x80,
	QR_MESHFLAG_OPTIONAL_B = 0x100,
	QR_MESHFLAG_FINEST_DROPPED = 0x400,
	QR_MESHFLAG_READ_BACK = 0x2000, // the vertex data came back from the file: keep them
};

// State bits of the texture-layer data.
enum : u32
{
	QR_MESHLAYERS_ANIMATED = 0x01, // some layer is animated
	QR_MESHLAYERS_BONE_COLOR = 0x02, // some output code is QR_VSOUT_BONECOLOR
};

// Level kinds.
enum : u32
{
	QR_MESHLOD_PLAIN = 0,
	QR_MESHLOD_SUBRANGES = 1, // drawn as sub-ranges of its index range
};

// One sub-range of a level of kind QR_MESHLOD_SUBRANGES.
struct QR_MeshSubRange
{
	u32 myWords[2] = {0, 0};
	u32 myFirstIndex = 0; // relative to the level's first index
	u32 myIndexCount = 0;
};

// One level of detail; a mesh's levels go by increasing distance.
struct QR_MeshLod
{
	f32 myDistance = 0.0f;
	u32 myKind = QR_MESHLOD_PLAIN;
	u32 myVertexCount = 0;
	u32 myFirstVertex = 0;
	u32 myIndexCount = 0;
	u32 myFirstIndex = 0;
	u32 myReserved = 0;
	QR_MeshSubRange* mySubRanges = nullptr; // owned (new[])
	u32 mySubRangeCount = 0;
	f32 myInverseSubRangeDistance = 0.0f;
};

// What one draw of a mesh covers: a level of detail, or one alternative of
// a level of kind 1.
struct QR_MeshDrawRange
{
	u32 myFirstVertex = 0; // within the mesh
	u32 myVertexCount = 0;
	u32 myFirstIndex = 0; // within the mesh
	u32 myIndexCount = 0;
	s32 myPrimitiveCount = 0;
};

// The animation values of texture layers 0 and 1.
struct QR_MeshLayerAnimation
{
	f32 myScale = 0.0f; // 1 after Prepare
	f32 myScrollU = 0.0f;
	f32 myScrollV = 0.0f;
	f32 myRotationSpeed = 0.0f;
	f32 myValues[3] = {0.0f, 0.0f, 0.0f};
	u16 myWord = 0;
	f32 myValue = 0.0f;
};

// What the vertex shaders read of the mesh's texture layers and lighting.
struct QR_MeshLayerData
{
	enum : s32
	{
		PATH_SLOTS = 8,
		ANIMATED_LAYERS = 2,
	};

	f32 myDescriptionValues[2] = {0.25f, 0.25f};
	u8 myDescriptionBytes[4] = {255, 255, 255, 255};
	// A layer's texture animation path; the mesh owns its paths (a copy
	// clones them) and frees them when destroyed.
	QR_SplinePath* myPaths[PATH_SLOTS] = {};
	QR_SplinePath* myFurtherPaths[PATH_SLOTS] = {};
	QR_MeshLayerAnimation myLayers[ANIMATED_LAYERS];
	u32 myLightingWord = 0;
	f32 myLightingValue = 0.0f; // 0 or less becomes 16 in Prepare
	u32 myStateFlags = 0; // QR_MESHLAYERS_...
};

// Shared device vertex and index buffers of several meshes. The vertex
// shaders make and fill them; this record keeps the meshes in order with the
// totals, and each mesh's place (QR_Mesh::myBaseVertex, myFirstIndex).
class QR_MeshBufferGroup
{
public:
	QR_MeshBufferGroup();
	// Takes the remaining meshes out (their group becomes null) and deletes
	// the device buffers.
	~QR_MeshBufferGroup();
	QR_MeshBufferGroup(const QR_MeshBufferGroup&) = delete;
	QR_MeshBufferGroup& operator=(const QR_MeshBufferGroup&) = delete;

	// Appends the mesh and lays the group out.
	static void AddMesh(QR_MeshBufferGroup* aGroup, QR_Mesh* aMesh);
	// Puts the last mesh in the removed one's place, clears the removed
	// mesh's group and lays the group out; a mesh not in the group changes
	// nothing.
	static void RemoveMesh(QR_MeshBufferGroup* aGroup, QR_Mesh* aMesh);
	// Deletes the device buffers (the back end creates them again when it
	// needs them), then places every mesh in order: first index = the index
	// total; base vertex = the vertex bytes so far, rounded up to a multiple
	// of the mesh's vertex size, divided by it.
	static void Layout(QR_MeshBufferGroup* aGroup);

	QC_GrowingArray<QR_Mesh*> myMeshes; // no references
	QR_VertexBuffer* myVertexBuffer = nullptr; // owned through QR_Render
	QR_IndexBuffer* myIndexBuffer = nullptr;
	u32 myVertexBytes = 0;
	u32 myIndexCount = 0;
};

class QR_Mesh
{
public:
	enum : s32
	{
		MAX_NAME_LENGTH = 255,
		MAX_DYNAMIC_VERTICES = 65535,
	};

	QR_Mesh(const QR_Mesh&) = delete;
	QR_Mesh& operator=(const QR_Mesh&) = delete;

	// A new empty mesh with one reference, linked into the list of all
	// meshes; null when the lower-cased name (cut to 255 characters) is in
	// the table. It enters the table when first prepared.
	static QR_Mesh* Create(const char* aName);
	// The mesh of the lower-cased name with one more reference; null.
	static QR_Mesh* GetMesh(const char* aName);
	static void AddRef(QR_Mesh* aMesh);
	// Drops one reference; the last destroys the mesh (device lock, then
	// resource lock).
	static void Release(QR_Mesh* aMesh);
	// Builds the key, gets the compiled entry and the device buffers through
	// the vertex shader and enters the mesh in the table. False when the
	// vertex shader cannot prepare the mesh (logged); a missing compiled
	// entry is logged and the mesh is still prepared.
	[[nodiscard]] static bool Prepare(QR_Mesh* aMesh);
	// Prepares every mesh again after a device restore; false at the first
	// failure ("ReloadAll failed!").
	[[nodiscard]] static bool ReloadAll();
	// Before a device reset or shutdown: releases every mesh's compiled entry
	// and takes it out of its buffer group.
	static void ReleaseAll();
	// The vertex bytes; read back from the model file when the vertex shader
	// dropped them (the device-format copy is freed then and the mesh memory
	// counts the vertex bytes again). Null without a source file or when the
	// read fails.
	static const u8* GetVertexData(QR_Mesh* aMesh);
	// Frees the device-format vertex copy and lowers the mesh memory by its
	// bytes.
	static void FreeDeviceVertexData(QR_Mesh* aMesh);
	// Makes aMesh a copy of aSource named aName. The identity (serial, list
	// links, references, buffer-group place) stays; the copy has no compiled
	// entry and no group until prepared. Its texture-layer paths are clones
	// of the source's (QR_SplinePath::Clone), its own.
	static void CopyFrom(QR_Mesh* aMesh, const QR_Mesh* aSource, const char* aName);
	// 0.1 for a replaced mesh; else half the diagonal of the box of its
	// vertex positions.
	static f32 GetRadius(QR_Mesh* aMesh);
	// Gives a mesh without vertex colours one constant ARGB colour.
	static void AddVertexColour(QR_Mesh* aMesh, u32 aColour);
	// Sorts anIndexCount / 3 triangles from aFirstIndex in place. aMode is a
	// direction (by decreasing projection of the centroid), null (outward
	// facing first by decreasing distance from the range's centre, then the
	// others by increasing distance) or SORT_TRANSLUCENT (the triangles with a
	// vertex alpha below 255 moved to the end and only those sorted as null).
	static void SortTriangles(u32 aFirstIndex, const f32* aMode, QR_Mesh* aMesh, u32 anIndexCount);
	// Sorts level 0: each sub-range of a level of kind 1, else its whole range.
	static void SortAllTriangles(QR_Mesh* aMesh, const f32* aMode);
	// The dynamic buffers of the renderer hold the mesh's indices and (up to
	// 65535 of) its vertices; false when a reservation fails.
	[[nodiscard]] static bool ReserveDynamicBuffers(QR_Mesh* aMesh);
	// What a vertex shader draws of the mesh at aDistance: the first level
	// whose distance is not below it, else the last; of a level of kind 1 its
	// sub-range number (integer part of the level's 1 / sub-range distance x
	// aRandom) modulo their count. Primitives: index count / 3 for a triangle
	// list, index count - 2 for a strip. False (nothing to draw) without
	// levels, for another primitive type, without primitives and for a range
	// outside the mesh's vertices or indices.
	[[nodiscard]] static bool GetDrawRange(const QR_Mesh* aMesh, f32 aDistance, u32 aRandom,
		QR_MeshDrawRange& aRangeOut);
	// Removes level 0 when the mesh may lose it (at least two levels, none of
	// kind 1, geometry not kept): its vertices and indices are the first ones;
	// the rest are rebased. Checks first that the levels and indices agree
	// with that; false (logged, mesh unchanged) when they do not or nothing
	// is to drop.
	[[nodiscard]] static bool DropFinestLevel(QR_Mesh* aMesh);

	// Meshes alive, memory counter (bytes of vertex and index data; never
	// below 0) and the count of meshes prepared for one-bone skinning. Mesh
	// creators add the vertex and index bytes they fill; a vertex shader that
	// trades the vertex data for a device-format copy adds the difference;
	// destruction takes off what the mesh then holds.
	static s32 GetMeshCount();
	static s64 GetMeshMemory();
	static void AddMeshMemory(s64 aBytes);

	// The mode value of SortTriangles that sorts the translucent triangles.
	static const f32* const SORT_TRANSLUCENT;

	// Reads the mesh block at the file position again into the mesh (without
	// preparing it or counting its memory: GetVertexData counts the vertex
	// data); set by the model reader. Null: read-back fails.
	typedef bool (*ReadBackFunction)(QR_Mesh* aMesh, const char* aFileName, u32 aVersion, u32 aFilePosition);
	static inline ReadBackFunction ourReadBackFunction = nullptr;
	// On: model loading drops the finest level of detail of meshes that may
	// lose it (DropFinestLevel).
	static inline bool ourDropFinestLevelFlag = false;
	// Meshes prepared for one-bone skinning, the console variable
	// "QRMeshNum1BoneVertSkinnedMeshes" (resource lock).
	static inline s32 ourOneBoneSkinnedMeshCount = 0;

	u32 mySerial = 0; // 8-bit, wraps
	char* myName = nullptr; // owned, lower case
	char* mySourceFile = nullptr; // owned
	char* myLabel = nullptr; // owned
	QR_MeshBufferGroup* myBufferGroup = nullptr;
	u32 myBaseVertex = 0;
	u32 myFirstIndex = 0;
	QR_VertexShaderEntry* myCompiledEntry = nullptr; // one reference
	QR_VertexShaderKey myKey;
	QR_MeshLayerData myLayerData;
	QR_Surface* mySurface = nullptr; // one reference
	QR_VertexShader* myVertexShader = nullptr; // one reference
	f32 myRadius = 1.0f;
	u32 myVertexSize = 0;
	u8* myVertexData = nullptr; // owned (new[])
	u32 myVertexCount = 0;
	u32 myVertexFormat = 0x49; // position, normal, one texture set
	u16* myIndexData = nullptr; // owned (new[])
	u32 myIndexCount = 0;
	u8* myDeviceVertexData = nullptr; // owned (new[]): the vertex shader's layout
	u32 myDeviceVertexBytes = 0; // of myDeviceVertexData, counted in the mesh memory
	u32 myDeviceVertexLayout = 0; // the vertex shader's word for the layout of myDeviceVertexData
	u32 myPrimitiveType = 0; // 0 triangle list, 1 strip
	u32 myFlags = 0; // QR_MESHFLAG_...
	QR_MeshLod* myLods = nullptr; // owned (new[])
	u32 myLodCount = 0;
	u32 myBoneMaskLength = 0;
	u8** myBoneMasks = nullptr; // owned: one owned array (new[]) per level
	std::atomic<s32> myRefCount{1};
	QR_Mesh* myPrevious = nullptr; // list of all meshes
	QR_Mesh* myNext = nullptr;
	bool myNormalMapFlag = false; // the vertex shader's name contains "NORMAL_MAP"
	bool myReplacedFlag = false; // geometry replaced by degenerate triangles
	u32 myFileVersion = 0;
	u32 myFilePosition = 0;
	// The per-object block of the last immediate draw (light set and
	// animation time), read by the vertex shader's object constants.
	QR_DrawObjectRecord myObjectRecord;

private:
	// Create makes meshes and the last Release destroys them.
	QR_Mesh();
	~QR_Mesh();
};
