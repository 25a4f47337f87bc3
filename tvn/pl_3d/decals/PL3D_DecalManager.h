// PL3D_DecalManager: the game side of decals (scorch marks and bullet holes
// that lie on the ground and fade). It owns the decal atlas (named
// rectangles of one decal texture), registers that texture as a decal set
// with the renderer's decal manager (QR_DecalManager) and turns game
// requests into its geometry requests: a ground decal is laid on the map's
// height grid under a square around its centre, a mesh decal is projected
// onto the meshes of a model that was hit. Clipping, fading by age and
// distance and drawing are the renderer decal manager's.
//
// One instance between a successful Create and Destroy (the 3D world's
// initialisation and teardown); the renderer's decal manager lives with it.
// Main thread only.
//
// Atlas description (Ice): the root's list "myAtlasImage", each item
// "myName" (text) and "myX", "myY", "myWidth", "myHeight" (texels; a
// missing one reads 0).
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class Ice;
class QR_MainObject;

struct PL3D_DecalAtlasEntry
{
	std::string myName;
	u32 myHash = 0; // QC_HashString of the name
	f32 myU = 0.0f, myV = 0.0f; // the rectangle's lower corner
	f32 myWidth = 0.0f, myHeight = 0.0f; // in texture coordinates
};

// Entries sorted by name hash, found by binary search.
class PL3D_DecalAtlas
{
public:
	const PL3D_DecalAtlasEntry* Find(u32 aHash) const;
	std::vector<PL3D_DecalAtlasEntry> myEntries;
};

class PL3D_DecalManager
{
public:
	static constexpr s32 GROUND_GROUP = 100000;
	static constexpr s32 MAX_GROUND_VERTICES = 256;
	static constexpr s32 MAX_GROUND_INDICES = 1536;

	// True when the renderer's decal manager, the decal set and the atlas
	// exist afterwards; every failure is logged and answers false (the
	// renderer's decal manager then stays).
	static bool Create();
	static void Destroy();
	// The last step of Create: the instance around an atlas (owned from
	// here) and a decal set of the renderer's decal manager.
	static bool CreateInstance(PL3D_DecalAtlas* anAtlas, s32 aSurfaceIndex);
	static PL3D_DecalManager* GetInstance() { return ourInstance; }

	// A new atlas from the description for a texture of the given size in
	// texels, or null (file missing, no or an empty "myAtlasImage" list).
	static PL3D_DecalAtlas* LoadAtlas(const char* aFileName, s32 aTextureWidth, s32 aTextureHeight);
	static PL3D_DecalAtlas* LoadAtlasFrom(const Ice* aRoot, s32 aTextureWidth, s32 aTextureHeight);

	// One ground decal of the atlas entry aHash centred at aPosition, half
	// size aHalfSize (world units), living aLifetime seconds. Too small,
	// unknown or too large squares are dropped.
	void CreateGroundDecal(u32 aHash, const f32 (&aPosition)[3], f32 aHalfSize, f32 aLifetime);
	// One decal of the atlas entry aHash, half size aHalfSize, projected
	// onto aModel's meshes along the shot from aStart to anEnd (a segment
	// that crosses the model's surface from outside; the surface nearest
	// aStart takes the decal), at level of detail aLevel (1 the finest),
	// in group aGroup (the renderer removes decals by group), living
	// "DecalLifeTimeMeshed" seconds. Only the bones shown both in "STND"
	// and in the model's current state take part; a skin group is one
	// request. A normal steeper than |y| 0.9 is bent half way towards up.
	// Nothing for a half size of 0.1 or less, level 0, an unknown entry or
	// no hit; a mesh whose vertices cannot be had ends the call (logged).
	void CreateDecal(QR_MainObject* aModel, const f32 (&aStart)[3], const f32 (&anEnd)[3], f32 aHalfSize, u32 aHash,
		s32 aGroup, s32 aLevel);
	// The camera test shot (once a rendered frame).
	void ShootFromCamera();
	// ShootFromCamera, then the renderer decal manager's fading and drawing.
	void Update();
	// Every decal whose centre is nearer than aRadius plus half its size
	// starts fading out now.
	static void FadeOutAround(const f32 (&aPosition)[3], f32 aRadius);
	static void ReleaseBuffers();

	const PL3D_DecalAtlas& GetAtlas() const { return *myAtlas; }
	s32 GetSurfaceIndex() const { return mySurfaceIndex; }

	// The global render data ("myRenderFiles": "myDecalsAtlasImage",
	// "myDecalsAtlasIce"), given by the renderer owner's engine creation.
	static inline const Ice* ourRenderFiles = nullptr;
	// The world cell that holds a position (the world installs it; cell 0
	// without one).
	static inline s32 (*ourCellIndexHook)(const f32 (&aPosition)[3]) = nullptr;
	// Console variables "DecalShootFromCamera", "DecalLifeTimeMeshed",
	// "DecalLifeTimeGround" (registered by the world).
	static inline bool ourShootFromCameraFlag = false;
	static inline f32 ourLifeTimeMeshed = 30.0f;
	static inline f32 ourLifeTimeGround = 60.0f;
	// Half size of the camera test shot's scorch mark: just above the
	// ground decal's lower limit of 0.5, which places nothing.
	static constexpr f32 SHOT_HALF_SIZE = 0.6f;

private:
	PL3D_DecalManager(PL3D_DecalAtlas* anAtlas, s32 aSurfaceIndex);
	~PL3D_DecalManager();

	static inline PL3D_DecalManager* ourInstance = nullptr;

	PL3D_DecalAtlas* myAtlas;
	s32 mySurfaceIndex;
	u32 myLastFrame = 0;
	f32 myLastShotTime = -1000.0f;
};
