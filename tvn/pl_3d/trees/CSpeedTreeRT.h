// CSpeedTreeRT: the tree kit. One kit tree is one model read from a tree
// model file (the format is written out in tools/fixtures/make_tree_models.py)
// and computed at its size; instances share the computed model and keep
// their own position and level of detail (LOD). The kit answers geometry per
// part and level (GetGeometry) in model space scaled to the tree's size.
//
// A model file is outside input: LoadTree reads it with every count bounded
// by its limits below and by the bytes left, every index and cluster below
// what it names, every float finite, and nothing after the last section;
// any other form is refused with the reason in the last-error text.
//
// Levels of detail: the LOD level runs from 1 (full detail, at the near
// distance or closer) to 0 (at the far distance or beyond). A part with n
// levels shows level min(n - 1, int((1 - LOD) x n)); the billboard shows
// while the LOD is below 0.25.
//
// Shared state (camera, time, wind-matrix count, light) is kit-wide, as the
// trees of a map see one camera. Main thread only.
#pragma once

#include "QC_Types.h"

#include <memory>

class CSpeedTreeRT
{
public:
	enum : s32
	{
		GEOMETRY_BRANCHES = 1,
		GEOMETRY_FRONDS = 2,
		GEOMETRY_LEAVES = 4,
		GEOMETRY_BILLBOARDS = 8,
		GEOMETRY_ALL = 15,
	};
	// The model file's limits.
	static constexpr u32 MAX_VERTICES = 65535;
	static constexpr u32 MAX_LODS = 8;
	static constexpr u32 MAX_LEVEL_INDICES = 65535; // 16-bit counts
	static constexpr u32 MAX_LEAF_LODS = 4;
	static constexpr u32 MAX_LEAVES = 16383; // in all leaf levels together
	static constexpr u32 MAX_CLUSTERS = 1024;
	static constexpr u32 MAX_SECTORS = 8;
	static constexpr u32 VERSION = 1;

	// Branches or fronds of one level: the part's vertices (all levels share
	// them) and the level's triangle list (its "strip"); no strip when the
	// level does not exist.
	struct Strips
	{
		s32 myVertexCount = 0;
		const f32* myPositions = nullptr; // x, y, z per vertex
		const f32* myNormals = nullptr;
		const f32* myTexCoords = nullptr; // u, v per vertex
		s32 myStripCount = 0; // 0 or 1
		s32 myStripLength = 0;
		const u16* myStrip = nullptr;
	};
	// The leaves of one level.
	struct Leaves
	{
		s32 myLeafCount = 0;
		const f32* myCentres = nullptr; // x, y, z per leaf
		const s32* myClusterIndices = nullptr;
		const f32* myTexCoords = nullptr; // four corners' u, v per leaf
		f32 mySizeAdjustment = 1.0f;
	};
	// The camera-facing side billboard (corners top left, top right, bottom
	// right, bottom left, relative to the tree's position) with the texture
	// rectangle of the sector the camera sees, and the top billboard's.
	struct Billboard
	{
		bool myVisibleFlag = false;
		f32 myCoords[12] = {};
		f32 myTexCoords[8] = {};
		f32 myTopTexCoords[8] = {};
		s32 mySector = 0;
	};
	struct Geometry
	{
		Strips myBranches;
		Strips myFronds;
		Leaves myLeaves; // the requested leaf level
		Billboard myBillboard;
	};

	CSpeedTreeRT();
	~CSpeedTreeRT();
	CSpeedTreeRT(const CSpeedTreeRT&) = delete;
	CSpeedTreeRT& operator=(const CSpeedTreeRT&) = delete;

	// Reads a model from aSize bytes. False, with the reason in the error
	// text, when the bytes are not a model.
	bool LoadTree(const u8* aData, u32 aSize);
	// Scales the loaded model to the tree size and computes its bounds.
	// False without a loaded model.
	bool Compute();
	// An instance of a computed tree, or null.
	CSpeedTreeRT* MakeInstance() const;
	// Frees what only Compute needs (the unscaled model); instances can
	// still be made and drawn.
	void DeleteTransientData();

	// Settings before Compute (kept; our kit lights and sways in the
	// drawing code, so they change no geometry).
	void SetBranchLightingMethod(s32 aMethod) { mySettings.myBranchLighting = aMethod; }
	void SetFrondLightingMethod(s32 aMethod) { mySettings.myFrondLighting = aMethod; }
	void SetLeafLightingMethod(s32 aMethod) { mySettings.myLeafLighting = aMethod; }
	void SetStaticLightingStyle(s32 aStyle) { mySettings.myStaticLightingStyle = aStyle; }
	void SetLeafLightingAdjustment(f32 anAdjustment) { mySettings.myLeafLightingAdjustment = anAdjustment; }
	void SetLeafMaterial(const f32 (&aMaterial)[13]);
	void SetBranchWindMethod(s32 aMethod) { mySettings.myBranchWind = aMethod; }
	void SetFrondWindMethod(s32 aMethod) { mySettings.myFrondWind = aMethod; }
	void SetLeafWindMethod(s32 aMethod) { mySettings.myLeafWind = aMethod; }
	void SetNumLeafRockingGroups(s32 aCount) { mySettings.myLeafRockingGroups = aCount; }
	void SetLocalMatrices(s32 aStart, s32 aCount);
	// The tree's size in world units; the kit's own variance is 0 here.
	void SetTreeSize(f32 aSize, f32 aVariance = 0.0f);

	void SetTreePosition(f32 anX, f32 anY, f32 aZ);
	const f32* GetTreePosition() const { return myPosition; }
	// Clamped to [0, 1].
	void SetLodLevel(f32 aLevel);
	f32 GetLodLevel() const { return myLodLevel; }
	void SetLodLimits(f32 aNear, f32 aFar);
	void GetLodLimits(f32& aNearOut, f32& aFarOut) const;
	// The LOD level from the kit camera's distance to the tree.
	void ComputeLodLevel();

	// Bounds of the computed tree: minimum x, y, z, maximum x, y, z.
	void GetBoundingBox(f32 (&aBoxOut)[6]) const;
	// The model's own size (its height as modelled).
	f32 GetOwnSize() const;
	s32 GetNumBranchLodLevels() const;
	s32 GetNumFrondLodLevels() const;
	s32 GetNumLeafLodLevels() const;
	// The leaf cluster table: per cluster four corners of four floats.
	const f32* GetLeafBillboardTable(u32& aFloatCountOut) const;
	// The size adjustment of each leaf level (GetNumLeafLodLevels values).
	const f32* GetLeafLodSizeAdjustments() const;
	bool IsBillboardVisible() const { return myLodLevel < 0.25f; }

	// Fills aGeometry for the parts in aMask at the given levels (-1: the
	// tree's current level).
	void GetGeometry(Geometry& aGeometry, s32 aMask, s32 aBranchLevel = -1, s32 aFrondLevel = -1,
		s32 aLeafLevel = -1) const;

	// Kit-wide state.
	static void SetNumWindMatrices(s32 aCount) { ourWindMatrixCount = aCount; }
	static s32 GetNumWindMatrices() { return ourWindMatrixCount; }
	static void SetTime(f32 aSeconds) { ourTime = aSeconds; }
	static f32 GetTime() { return ourTime; }
	// The camera position and the direction from the scene towards the
	// camera (the negated view direction).
	static void SetCamera(const f32 (&aPosition)[3], const f32 (&aDirection)[3]);
	static void GetCamera(f32 (&aPositionOut)[3], f32 (&aDirectionOut)[3]);
	static const char* GetCurrentError();
	static void ResetError();

	struct Model; // the file's content and its computed form

private:
	struct Settings
	{
		s32 myBranchLighting = 0, myFrondLighting = 0, myLeafLighting = 0, myStaticLightingStyle = 0;
		f32 myLeafLightingAdjustment = 0.0f;
		f32 myLeafMaterial[13] = {};
		s32 myBranchWind = 0, myFrondWind = 0, myLeafWind = 0, myLeafRockingGroups = 0;
		s32 myLocalMatrixStart = 0, myLocalMatrixCount = 0;
	};

	s32 PrivLevel(s32 aRequested, s32 aCount) const;

	std::shared_ptr<Model> myModel;
	Settings mySettings;
	f32 mySize = 0.0f;
	f32 myPosition[3] = {};
	f32 myLodLevel = 1.0f;
	f32 myLodNear = 100.0f;
	f32 myLodFar = 400.0f;

	static inline s32 ourWindMatrixCount = 1;
	static inline f32 ourTime = 0.0f;
	static inline f32 ourCameraPosition[3] = {0.0f, 0.0f, 0.0f};
	static inline f32 ourCameraDirection[3] = {0.0f, 0.0f, 1.0f};
};
