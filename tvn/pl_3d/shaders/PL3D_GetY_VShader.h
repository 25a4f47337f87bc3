// PL3D_GetY_VShader: the vertex shader named "GETY", which lays a mesh on the
// ground. Every vertex keeps the x and z that the object's transform gives
// it; its height becomes its own y (its height above ground) plus the ground
// height under the placed x and z: the higher of the map's ground objects
// and its height field, and, unless the mesh format has flag 0x800, at least
// the water level. The vertices are rewritten on the processor and drawn
// through the renderer's dynamic buffers; everything about the shader
// program itself is the normal-mesh shader's ("NORMAL_MESH"), to which the
// other operations are handed.
//
// Ground heights of meshes of more than four vertices are kept per placement
// (mesh, range, exact transform) until the placement has not been drawn for
// more than two frames (PurgeCache, every frame) or the map's heights change.
//
// One process-wide instance (CreateInstance / DestroyInstance), registered
// under "GETY" with the define "PELRANE_GETY". Render thread only.
#pragma once

#include "QC_Types.h"
#include "QR_Render.h"

#include <vector>

class PLCO_Map;
class QR_Mesh;
struct QR_MeshLod;

// One placed mesh range and its vertices' heights.
struct PL3D_GetYCacheEntry
{
	const QR_Mesh* myMesh = nullptr; // not owned
	const QR_MeshLod* myRange = nullptr; // not owned
	f32 myTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	std::vector<f32> myHeights; // one per vertex of the range
	u32 myLastUsedFrame = 0;
};

class PL3D_GetY_VShader : public QR_VertexShader
{
public:
	static inline PL3D_GetY_VShader* ourInstance = nullptr;
	// Set: nothing is drawn by this shader (the world's water reflection
	// switches it on while it renders).
	static inline bool ourSuppressFlag = false;

	// Creates the instance when there is none; true.
	static bool CreateInstance();
	static void DestroyInstance();

	PL3D_GetY_VShader();
	~PL3D_GetY_VShader() override;

	QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& aKey) override;
	void ReleaseCompiledShader(QR_VertexShaderEntry* anEntry) override;
	// The normal-mesh shader's activation; then this shader is current again.
	bool Activate(QR_VertexShaderEntry* anEntry) override;
	bool SetConstants(const QR_DrawObjectRecord* anObject) override;
	// The key of an uncompressed mesh: DrawMesh hands the shader the mesh's
	// own vertices, unpacked and already in world space.
	void PrepareKey(const u8* anOutputCodes, QR_VertexShaderKey& aKey) override;
	bool AddMesh(QR_Mesh* aMesh) override;
	// Draws the range of key aKey (the last range from its key on, else the
	// first whose key is not below aKey, else the first) at time aTime (the
	// variant of a range of kind 1) with its vertices on the ground.
	bool DrawMesh(QR_Mesh* aMesh, f32 aKey, u32 aTime) override;
	void GetVertexPosition(const QR_Mesh* aMesh, s32 anIndex, f32 aPositionOut[3]) override;

	// Frees every entry not used in the last two frames (the last entry
	// moves into a freed one's place).
	void PurgeCache();

	// The world transform of the object drawn next (16 floats, row vectors,
	// row 3 the translation); the model drawing sets it before each mesh.
	void SetObjectTransform(const f32 aTransform[16]);
	// The map's last height change (seconds); a change more than 2 seconds
	// after the cache was last emptied empties it.
	void SetHeightChangeTime(f32 aTime) { myHeightChangeTime = aTime; }
	// The ground the vertices follow; null: the current map.
	void SetMap(const PLCO_Map* aMap) { myMap = aMap; }

	s32 GetCacheCount() const { return s32(myCache.size()); }
	const PL3D_GetYCacheEntry& GetCacheEntry(s32 anIndex) const { return *myCache[size_t(anIndex)]; }

private:
	f32 PrivGroundHeight(const PLCO_Map* aMap, f32 anX, f32 aZ, bool aWaterFlag) const;
	void PrivClearCache();

	QR_VertexShader* myNormalMeshShader = nullptr; // one reference
	std::vector<PL3D_GetYCacheEntry*> myCache; // owned
	f32 myLastHeightChangeTime = 0.0f;
	f32 myHeightChangeTime = 0.0f;
	f32 myTransform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	const PLCO_Map* myMap = nullptr;
};
