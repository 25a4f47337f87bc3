// QR_DecalManager: the decals of the 3D world, small textured patches
// (scorch and impact marks) cut once out of the triangles under the impact
// point and afterwards only faded, carried along by their model and drawn in
// large batches once per frame.
//
// One manager in the process (ourManager, Create to Destroy). It holds sets
// (one surface instance with the atlas texture each), a set holds groups
// sorted by key (a landscape cell + 100000 for ground decals, the game
// object's key for mesh decals), a group holds decals. Everything runs on the
// rendering thread; the drawing takes the device lock through the renderer.
//
// Times are seconds of the frame clock (QI_Time::ourCurrentTime); a lifetime
// of -1 never expires. A decal fades linearly to 0 over its last
// min(2.5, 0.85 x lifetime) seconds and by camera distance between
// size x DecalFadeDistScale + DecalFadeDistBase and that plus
// 0.2 x size x DecalFadeDistScale + DecalFadeDistBase.
//
// A decal on a model goes with it: the manager hooks the model's
// destruction and destroys every group and decal that refers to it.
#pragma once

#include "QC_Types.h"

#include <vector>

class QC_Matrix44;
class QR_MainObject;
class QR_SurfaceInstance;
class QR_VertexShader;
class QR_View;
struct QR_VertexShaderEntry;
struct QR_TextureOverride;

// 28 bytes, also the stride of the stream that draws decals.
struct QR_DecalVertex
{
	f32 myX, myY, myZ;
	u32 myColor; // white, alpha = fade
	f32 myU, myV; // atlas coordinates
	s32 myBone; // rigid mesh decals: the mesh's bone; skinned: the palette entry
};

struct QR_DecalSet;

struct QR_Decal
{
	s32 myKey = 0;
	QR_DecalSet* mySet = nullptr;
	QR_MainObject* myModel = nullptr;
	s32 myFirstBone = -1; // rigid mesh decals: the bone that carries the mesh
	s32 myLastBone = -1;
	f32 mySize = 0.0f; // edge of the cube cut out, world units
	f32 myStartTime = 0.0f; // seconds
	f32 myLifetime = -1.0f; // seconds, -1 forever
	bool myHiddenFlag = false;
	f32 myPosition[3] = {0.0f, 0.0f, 0.0f}; // the impact point
	// World space for ground decals, the bone's local space for rigid mesh
	// decals, the mesh's bind space for skinned ones.
	std::vector<QR_DecalVertex> myVertices;
	std::vector<u16> myIndices; // triangle list
};

struct QR_DecalGroup
{
	s32 myKey = 0;
	u8 myKind = 0; // 0 ground or rigid mesh, 1 skinned mesh
	s32 myFirstBone = -1;
	s32 myLastBone = -1;
	QR_MainObject* myModel = nullptr; // the model its decals sit on, or null
	bool myVisibleFlag = true;
	f32 myFadeFactor = 1.0f;
	std::vector<QR_Decal*> myDecals; // owned
};

struct QR_DecalSet
{
	s32 myId = 0;
	s32 myMaxDecalCount = 2048;
	s32 myDecalCount = 0;
	QR_VertexShader* myVertexShader = nullptr; // one reference, or null
	// The shader's entry for decal vertices (position, colour, one texture
	// set, fog), one reference; rigid and skinned decals arrive at it in
	// world space alike.
	QR_VertexShaderEntry* myVariant = nullptr;
	QR_SurfaceInstance* myInstance = nullptr; // owned, or null
	std::vector<QR_DecalGroup*> myGroups; // owned, sorted by key
};

// The hit of a ray on a triangle list: point, normal and tangent.
struct QR_DecalHit
{
	f32 myPoint[3];
	f32 myNormal[3];
	f32 myTangent[3];
};

class QR_DecalManager
{
public:
	// True also when the manager exists.
	static bool Create();
	static void Destroy();
	static inline QR_DecalManager* ourManager = nullptr;

	// A set around "surfaces/game/decal.sur" instanced with the overrides
	// (the atlas first); -1 when it cannot be instanced.
	s32 AddDecalSet(s32 anOverrideCount, const QR_TextureOverride* someOverrides);
	// The set around an instance that is already made (owned from here; may
	// be null, then the set draws nothing) and an optional vertex shader (its
	// reference owned from here; the set asks it for the decal entry).
	s32 AddDecalSetWithInstance(QR_SurfaceInstance* anInstance, QR_VertexShader* aShader);
	QR_DecalSet* FindSet(s32 aSetId) const;

	// A decal on a landscape patch: float triples (12-byte stride, world
	// space) and a triangle list; the nearest hit of the ray. False when the
	// set is unknown, nothing is hit or nothing is left after clipping.
	bool AddGroundDecal(s32 aSetId, const f32 aRayStart[3], const f32 aRayEnd[3], const f32* aVertices,
		const u16* anIndices, s32 anIndexCount, s32 aKey, f32 aSize, const f32 anAtlasOrigin[2],
		const f32 anAtlasEnd[2], f32 aLifetime);
	// A decal on the rigid mesh carried by aBone of aModel (vertices of
	// aStride bytes, position first, in the bone's space). The hit-only call
	// writes the hit and returns; the use-given-hit call clips around aHit.
	bool AddMeshDecal(s32 aSetId, const f32 aRayStart[3], const f32 aRayEnd[3], QR_MainObject* aModel, s32 aBone,
		const void* aVertices, s32 aStride, const u16* anIndices, s32 anIndexCount, s32 aKey, f32 aSize,
		const f32 anAtlasOrigin[2], const f32 anAtlasEnd[2], f32 aLifetime, bool aHitOnlyFlag,
		bool aUseGivenHitFlag, QR_DecalHit* aHit);

	// A decal on a skinned mesh of aModel whose bones aFirstBone..aLastBone
	// make the palette (palette[i] = the inverse rest matrix of bone
	// aFirstBone + i times its current world matrix); each vertex of aStride
	// bytes names its palette entry in the byte at aBoneByteOffset. A mesh
	// with a byte outside the palette is refused with a log line. Hit-only
	// and use-given-hit calls as AddMeshDecal.
	bool AddSkinnedMeshDecal(const f32 aRayStart[3], const f32 aRayEnd[3], QR_MainObject* aModel,
		const void* aVertices, s32 aStride, s32 aBoneByteOffset, const u16* anIndices, s32 anIndexCount, s32 aFirstBone,
		s32 aLastBone, s32 aSetId, s32 aKey, f32 aSize, const f32 anAtlasOrigin[2], const f32 anAtlasEnd[2],
		f32 aLifetime, bool aHitOnlyFlag, bool aUseGivenHitFlag, QR_DecalHit* aHit);

	void SetKeyState(s32 aKey, bool aVisibleFlag, f32 aFadeFactor);
	void RemoveKey(QR_DecalSet* aSet, s32 aKey);
	void RemoveKeyFromAllSets(s32 aKey);
	// Every group and decal on the model, in every set.
	void RemoveModel(const QR_MainObject* aModel);
	void FreeWorkArrays();

	// Fade update (at most once per renderer frame) and drawing; aView is
	// the active view (its camera's planes are moved while decals draw).
	void Render(QR_View* aView);
	void UpdateFades(const f32 aCameraPosition[3]);

	// 1 for a lifetime of -1; else 1 until the last fade length of the
	// lifetime, then linearly to 0.
	static f32 GetFade(const QR_Decal& aDecal);
	// The decal is 0.001 s into its fade-out.
	static void StartFadeOut(QR_Decal& aDecal);
	// Every decal whose centre is nearer to aPoint than aRadius plus half
	// its size starts its fade-out.
	void FadeOutNear(const f32 aPoint[3], f32 aRadius);
	// 28 bytes per vertex, 2 per index and 80 per decal, over all decals.
	s64 GetMemoryUsage() const;
	static f32 GetFadeLength(f32 aLifetime);

	// Tunables (console variables registered by the 3D world).
	static inline s32 ourVertexReuseMaxTraverse = 30;
	static inline f32 ourFadeDistBase = 50.0f;
	static inline f32 ourFadeDistScale = 40.0f;
	static inline f32 ourZPlaneZBias = 0.000666667f;
	static inline bool ourCullDisplayFlag = false;
	static inline s32 ourVertexCount = 0;
	static inline s32 ourTriangleCount = 0;
	static inline s32 ourTotalCount = 0;

	static constexpr s32 MAX_BATCH_VERTICES = 16384;
	static constexpr s32 MAX_BATCH_INDICES = 65536;
	static constexpr s32 GROUND_KEY_OFFSET = 100000;

	std::vector<QR_DecalSet*> mySets; // owned

private:
	QR_DecalManager();
	~QR_DecalManager();

	// Ground and rigid mesh groups match on key and kind 0, skinned ones
	// (aModel not null) also on model and bone range.
	QR_DecalGroup* PrivFindOrAddGroup(QR_DecalSet& aSet, s32 aKey, QR_MainObject* aModel = nullptr,
		s32 aFirstBone = -1, s32 aLastBone = -1);
	// The palette of aModel's bones aFirstBone..aLastBone into myPalette;
	// false when the range is not within the model's bones.
	bool PrivBuildPalette(const QR_MainObject& aModel, s32 aFirstBone, s32 aLastBone);
	void PrivRecycleOldestDecal(QR_DecalSet& aSet);
	// Clips the triangles (corners through aMatrix when given) to the cube
	// of edge aSize around the hit into the output arrays.
	// With aBoneByteOffset >= 0 the corners go through myPalette and each
	// output vertex gets the bind-space position and the bone of its nearest
	// corner.
	void PrivClipToBox(const QR_DecalHit& aHit, f32 aSize, const u8* aVertices, s32 aStride, const u16* anIndices,
		s32 anIndexCount, const QC_Matrix44* aMatrix, s32 aBoneByteOffset = -1);
	void PrivAddOutputVertex(const QR_DecalVertex& aVertex);
	QR_Decal* PrivMakeDecal(QR_DecalSet& aSet, QR_DecalGroup& aGroup, s32 aKey, f32 aSize, const f32 aPoint[3],
		const f32 anAtlasOrigin[2], const f32 anAtlasEnd[2], f32 aLifetime);
	void PrivDestroySet(QR_DecalSet* aSet);
	void PrivDrawSet(QR_DecalSet& aSet);

	s32 myNextSetId = 0;
	std::vector<QR_DecalVertex> myWorkPolygon;
	std::vector<QR_DecalVertex> myClipOutput;
	std::vector<QR_DecalVertex> myOutputVertices;
	std::vector<u16> myOutputIndices;
	std::vector<QC_Matrix44> myPalette; // skinned decals: the bone matrices last built
	s32 myPaletteSize = 0;
	u32 myLastFadedFrame = 0;
	bool myFadedOnceFlag = false;
};
