// TV3D_SpeedTreeObject: one tree standing in the world. A forest loads one
// source object per tree type (Load: the kit tree from the model file, the
// type's template) and makes every further tree of the type an instance of
// it (MakeInstance: the source's kit geometry and template, its own
// position, heading, size, colours and state).
//
// Random numbers (the phase, the size factor) come from the tree manager's
// own sequence (TV3D_SpeedTree::NextRandom), never from the match's
// generator; without a manager the object draws from a sequence of its own.
//
// Headings are radians; SetPosition takes a heading only below 100 (100 or
// more means none). Map data's headings are degrees: callers convert
// (HeadingFromDegrees).
//
// Main thread only.
#pragma once

#include "QC_Matrix44.h"
#include "QC_Types.h"

#include <memory>
#include <vector>

class CSpeedTreeRT;
class PL3D_Rep;
class TV3D_SpeedTreeForest;
struct TV3D_SpeedTreeDamage;
struct TV3D_SpeedTreeFall;
class TV3D_SpeedTreeTemplateData;
struct PL3D_WorldCell;
struct TV3D_SpeedTreeGroundShadow;
struct TV3D_SpeedTreeGroundShadowVertex;

class TV3D_SpeedTreeObject
{
public:
	// Flag bits.
	enum : u32
	{
		FLAG_NO_GROUND_SHADOW = 1u << 0,
		FLAG_SMALL = 1u << 1,
		FLAG_KNOCKABLE = 1u << 4,
		FLAG_GROUND_SHADOW = 1u << 7,
		FLAG_BIRD_READY = 1u << 8,
		FLAG_NO_WIND = 1u << 10,
		FLAG_FALL_FADES = 1u << 11,
		FLAG_TALL = 1u << 12,
		FLAG_NO_BILLBOARDS = 1u << 13,
		FLAG_PUSH_OVER_SPAWNED = 1u << 15,
		FLAG_PUSH_OVER_STARTED = 1u << 25,
		FLAG_FIXED_LOD = 1u << 27,
		// Damage (bits 24 to 27 are the damage state the game also keeps:
		// destroyed, knocked, burnt, pushed over).
		FLAG_DESTROYABLE = 1u << 2,
		FLAG_BURNABLE = 1u << 3,
		FLAG_CAN_FALL = 1u << 9,
		FLAG_FALLEN = FLAG_NO_WIND,
		FLAG_NEVER_KNOCKED = FLAG_TALL,
		FLAG_DESTROYED = 1u << 24,
		FLAG_KNOCKED = FLAG_PUSH_OVER_STARTED,
		FLAG_BURNT = 1u << 26,
		FLAG_PUSHED_OVER = FLAG_FIXED_LOD,
		DAMAGE_STATE_MASK = 0x0F000000u,
	};
	// The forest's state word's mode bits the deformation update reads.
	enum : u32
	{
		MODE_EFFECTS = 1u << 0,
		MODE_SQUASH = 1u << 2,
		MODE_NO_EFFECTS = 1u << 3,
	};
	// One corner of a billboard in the forest's own billboard list.
	struct BillboardVertex
	{
		f32 myPosition[3];
		u32 myColor;
		f32 myTexCoords[2];
		u32 myMask; // all bits set
	};
	static_assert(sizeof(BillboardVertex) == 28, "the list's vertex layout");

	// SetPosition's heading for "keep the heading".
	static constexpr f32 NO_HEADING = 100.0f;

	TV3D_SpeedTreeObject();
	// A source object destroys its template; then the kit tree.
	~TV3D_SpeedTreeObject();
	TV3D_SpeedTreeObject(const TV3D_SpeedTreeObject&) = delete;
	TV3D_SpeedTreeObject& operator=(const TV3D_SpeedTreeObject&) = delete;

	// Loads the model file and makes the type's template. False on a
	// missing file ("TV3D_SpeedTreeObject::Load(\"%s\"): file not found"), a
	// refused model, a failed computation or a leaf cluster table past the
	// vertex registers (logged). The forest sets myIndex first.
	bool Load(const char* aFileName, TV3D_SpeedTreeForest* anOwnerForest, const char* aBranchTexture,
		const char* aSideTexture, const char* aSideTextureMulti, const char* aSideNormalMap,
		const char* aSideNormalMapMulti, const char* aTopTexture, const char* aTopNormalMap, f32 aSize,
		f32 aSizeVariance);
	// The model from bytes in memory (Load's second half; the tests').
	bool LoadFromMemory(const char* aName, const u8* aData, u32 aDataSize, TV3D_SpeedTreeForest* anOwnerForest,
		const char* aBranchTexture, f32 aSize, f32 aSizeVariance);
	// A new instance of aSource, or null ("TV3D_SpeedTreeObject:MakeInstance()
	// failed."). A non-zero seed restarts the trees' sequence first.
	static TV3D_SpeedTreeObject* MakeInstance(u32 aSeed, TV3D_SpeedTreeObject& aSource);

	// Instances: 1 + (variance / size) x (random x 2 / 32767 - 1); source
	// objects keep 1.
	void RandomizeScale();
	// Places the tree (heading in radians, NO_HEADING or more keeps it) and
	// snaps the heading to whole eighths unless FLAG_NO_BILLBOARDS is set.
	void SetPosition(f32 aHeading, f32 anX, f32 anY, f32 aZ);
	// The near and far distances from the world's tree LOD factor x aFactor
	// (the factor clamped to [0.01, 100], far at least 1 above near).
	void SetLodDistances(bool aForceFlag, f32 aFactor);
	void Reset();
	// The game's flag word of the tree's place (the place's "myBitFlags" as
	// the game reads it; without a burn model it cannot burn), by which
	// explosions damage the tree as they damage it in the game. Reset
	// restores it.
	void SetGameFlags(u32 aGameFlags, bool aBurnModelFlag);
	// The flag word explosions test: the game's, or the tree's own flags
	// when none was set.
	u32& GetDamageFlags() { return myGameFlags != ~0u ? myGameFlags : myFlags; }
	void SetBurnState(f32 anAmount);
	// The billboard's four corners in the world (in the manager's top view
	// laid flat above the tree), coloured from the forest's first colour
	// array; false (nothing written) with aSkipFlag, a colour of alpha 0 or
	// the kit's billboard hidden.
	bool GetBillboardCorners(const TV3D_SpeedTreeTemplateData& aTemplate, BillboardVertex (&someCornersOut)[4],
		bool aSkipFlag) const;

	// The frame's update, run by the forest's visibility walk.
	// The unclamped LOD from the horizontal distance to the manager's
	// camera, the height difference and the shadowing bytes.
	f32 ComputeLod() const;
	// myLod (0 in the secondary view, else ComputeLod clamped to [0, 1]),
	// also the kit tree's LOD level.
	void UpdateLod();
	// Stores and answers the visible flag: the object's flags and its cell,
	// then with LOD above 0 the view-volume test of the current view.
	bool IsVisible();
	bool TestViewVolume() const;
	// The wind vector from the manager's wind and the swayed world matrix.
	void UpdateWind();
	// The world matrix from the base matrix (mode bits from the forest).
	void UpdateDeformation(u32 aMode);
	// Draw alphas in [0, 1].
	f32 GetFrondAlpha() const;
	f32 GetBranchAlpha() const;
	f32 GetBillboardAlpha() const;

	// A map heading in degrees as SetPosition's radians.
	static f32 HeadingFromDegrees(f32 aDegrees) { return aDegrees * 0.0174532925f; }
	// A heading in radians as degrees in [0, 360] (a whole turn stays 360).
	static f32 HeadingInDegrees(f32 aRadians);

	f32 GetWidth() const;
	f32 GetHeight(bool aScaledFlag) const;
	void GetScaledCenter(f32 (&aCenterOut)[3]) const;

	// --- Falls and effect models (TV3D_SpeedTreeDamage.cpp) ---

	// Starts the fall along heading aHeading (radians; with aGroundFlag
	// towards the ground half the tree's height away) from myFallStartTime
	// over myFallDuration.
	void StartFall(f32 aHeading, bool aGroundFlag);
	// The same away from a point (the heading kept in whole degrees).
	void StartFallFrom(const f32 (&aSource)[3], bool aGroundFlag);
	bool HasFallMotion() const { return myFallMotion != nullptr; }
	const TV3D_SpeedTreeFall* GetFallMotion() const { return myFallMotion; }
	// The effect models' record, made on the first call.
	TV3D_SpeedTreeDamage& GetDamage();
	TV3D_SpeedTreeDamage* FindDamage() const { return myDamage; }
	// Fades the slot models the mask selects (bit 3 slot 0, 4 slot 1, 2
	// slot 2, 8 slot 3) out over 0.5 s; true when any was selected and held.
	bool FadeDamageModels(u32 aMask);
	bool HasDamageModel(u32 aMask) const;
	// Empties the slot holding aModel (emptying the birds' slot readies the
	// birds again); true when one held it.
	bool RemoveDamageModel(const PL3D_Rep* aModel);
	void DeleteDamageModels();
	enum : u32
	{
		SLOTS_ALL = (1u << 3) | (1u << 4) | (1u << 2) | (1u << 8),
	};

	// The disturbance impulse (a sway wave's push, played out by UpdateWind).
	f32 myImpulseStartTime = 0.0f;
	f32 myImpulseMagnitude = 0.0f;
	f32 myImpulseDuration = 0.0f;
	f32 myImpulseDirection[3] = {};
	bool myImpulseActiveFlag = false;
	// UpdateWind's shadow wind offset (x, y).
	f32 myShadowWindOffset[2] = {};

	CSpeedTreeRT* GetKitTree() const { return myKitTree; }
	TV3D_SpeedTreeTemplateData* GetTemplate() const { return myTemplate; }
	TV3D_SpeedTreeObject* GetSource() const { return mySource; }
	bool IsInstance() const { return myIsInstanceFlag; }

	QC_Matrix44 myBaseMatrix;
	QC_Matrix44 myWorldMatrix;
	QC_Matrix44 mySwayedWorldMatrix;
	f32 myPosition[3] = {};
	f32 myHeading = 0.0f;
	f32 mySquash = 1.0f;
	f32 myFallStartTime = 0.0f;
	f32 myFallDuration = -1.0f;
	f32 myLodNear = 0.0f;
	f32 myLodFar = 0.0f;
	f32 mySizeFactor = 1.0f;
	u8 myWindSource = 0;
	PL3D_WorldCell* myCell = nullptr;
	u32 myFlags = 0;
	u32 myGameFlags = ~0u; // ~0: none
	u32 myLoadedGameFlags = ~0u;
	s32 mySerialNumber = 0;
	u32 myPackedColor = 0xFFFFFFFFu;
	u32 myBillboardColor = 0xFFFFFFFFu;
	s32 myIndex = 0;
	f32 myRandomPhase = 0.0f;
	f32 myLod = 1.0f;
	f32 myFade = 1.0f;
	f32 myLeafAmount = 1.0f;
	s16 myFallHeading = 0;
	u8 myShadowingTop = 255;
	u8 myShadowingBottom = 255;
	f32 myWind[3] = {};
	bool myUpdatedThisFrameFlag = false;
	bool myVisibleFlag = false;
	bool myMayBeVisibleFlag = true;
	bool myMatrixStaleFlag = false;

	// The tree's ground shadow (TV3D_SpeedTreeShadows.cpp): a grid on the
	// ground from the foot of the tree along the light's horizontal
	// direction as far as the shadow of its top reaches, built from aLight
	// (a unit vector along which the light travels) and aSide (horizontal,
	// across it) with the caller's scratch lists. A tree whose shadow finds
	// no ground, or whose grid is empty or passes the 16-bit indices, casts
	// none: flag bit 7 cleared, bit 0 set, no record.
	bool BuildGroundShadow(std::vector<TV3D_SpeedTreeGroundShadowVertex>& someVertices, std::vector<u16>& someIndices,
		const f32 (&aLight)[3], const f32 (&aSide)[3]);
	std::unique_ptr<TV3D_SpeedTreeGroundShadow> myGroundShadow;
	// The grid of a shadow whose top's shadow lies aHitDistance from the
	// foot and whose half width is aHalfWidth: its length 1.25 max(10, F),
	// rows every 6 units from 0 while below length + 6.06 frac(length / 6),
	// columns every 6 from -half width alike; false when it would pass the
	// 16-bit indices (or is not a number).
	static bool GroundShadowGrid(f32 aHitDistance, f32 aHalfWidth, f32& aLengthOut, s32& aRowsOut, s32& aColumnsOut);

private:
	s32 PrivRandom();

	CSpeedTreeRT* myKitTree = nullptr;
	TV3D_SpeedTreeFall* myFallMotion = nullptr; // owned
	TV3D_SpeedTreeDamage* myDamage = nullptr; // owned
	TV3D_SpeedTreeObject* mySource = nullptr;
	TV3D_SpeedTreeTemplateData* myTemplate = nullptr;
	bool myIsInstanceFlag = false;
};
