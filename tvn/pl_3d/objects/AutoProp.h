// AutoProp: the automatic props, small decorative models (stones, bushes,
// debris) scattered over the ground around the camera every frame without
// any per-prop object. Where props stand is decided by 8-bit weight maps
// covering the map, one per prop type, and by a seed that depends only on
// the ground cell, so the same props come back at the same places. The
// props are batched into the renderer's dynamic buffers and drawn with one
// shared surface.
//
// The world owns one (PL3D_World::InitAutoProps makes it with Create from
// the map's creation data and deletes it with the world), draws it once per
// frame with Render and thins it where craters and ground darkening land
// (RemoveAroundCrater, ClearUnderDarkening). Main thread only.
//
// Ground grid: the height grid of PLCO_Map, W x H cells of 3 world units;
// the weight maps use the same cells and must have the grid's size (a map
// of another size is refused at Init).
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class Ice;
class PLCO_Map;
class QC_Image;
class QR_Mesh;
class QR_SurfaceInstance;
class QR_View;

// One entry of the creation data: a prop type of the set and where it grows.
struct AutoPropCreateEntry
{
	std::string myWeightMap; // "myWeightMap"
	std::string myTypeName = "ERROR_TYPE_NAME"; // "myTypeName"
	bool myUseGroundColorFlag = true; // "myUseGroundColorFlag" (true unless FALSE)
	s32 myTint[3] = {0, 0, 0}; // "myColorTint.myR", ".myG", ".myB"
};

// What the map data gives the automatic props. Map data layout (Ice):
//   myAutoPropFile      text  the type-set file ("ERR_PROP_SET" when empty)
//   myAutoPropSetName   text  the set inside it
//   myAutoPropTypeList  list  up to 32 entries of AutoPropCreateEntry;
//                             entries without a weight map are skipped
struct AutoPropCreateData
{
	enum : s32
	{
		MAX_ENTRIES = 32,
	};

	// Fills the data from the map data, or from its entry list alone (as the
	// player view hands it over): then the file and set names are the
	// current mission's. Null gives an empty record.
	static void Read(const Ice* aNode, AutoPropCreateData& aDataOut);

	std::string myFileName = "ERR_PROP_SET";
	std::string mySetName;
	AutoPropCreateEntry myEntries[MAX_ENTRIES];
	s32 myEntryCount = 0;
};

struct AutoPropType
{
	enum : u32
	{
		ALIGN_TERRAIN = 1,
		ALIGN_CAMERA_HEADING = 2,
		ALIGN_CAMERA_PITCH = 4,
	};
	enum : s32
	{
		SPREAD = 0,
		EVEN = 1,
		SNAP = 2,
	};

	AutoPropType() = default;
	// Drops the variation meshes' references.
	~AutoPropType();
	AutoPropType(const AutoPropType&) = delete;
	AutoPropType& operator=(const AutoPropType&) = delete;

	// At most 32 props per tile, at most 4 for SNAP.
	void SetPropsPerTile(s32 aCount);
	// Sets the fade distances and the values derived from them.
	void SetFadeDistances(f32 aFadeDistance, f32 aFadeDistanceY, f32 aFadeInDistance);

	std::vector<QR_Mesh*> myMeshes; // one reference each
	u32 myPropsPerTile = 0; // at most 32, at most 4 for SNAP
	s32 myDistribution = EVEN;
	s32 myWeightMapIndex = -1;
	s32 myDrawType = 0; // 0 normal, 1 sways in the wind
	f32 myFadeDistance = 0.0f;
	f32 myFadeDistanceSquared = 0.0f;
	f32 myFadeDistanceY = 0.0f;
	f32 myFadeInDistanceSquared = 0.0f;
	f32 myInverseFadeDistanceSquared = 0.0f;
	f32 myInverseFadeDistanceYSquared = 0.0f;
	u32 myAlignFlags = 0;
	bool myUseGroundColorFlag = true;
	bool myAlphaTestFlag = false;
	s32 myTint[3] = {255, 255, 255};
	std::string myName;
};

// One prop of the frame (44 bytes in the original layout).
struct AutoPropInstance
{
	f32 myPosition[3];
	f32 myNormal[3];
	QR_Mesh* myMesh;
	const AutoPropType* myType;
	f32 myDistanceSquared; // 3D, to the camera
	f32 myHorizontalDistanceSquared;
	f32 myWeightedDistanceSquared; // (0.25 dx)^2 + (0.25 dz)^2 + dy^2
};

class AutoProp
{
public:
	enum : s32
	{
		MAX_INSTANCES = 1024, // per list
		BATCH_VERTICES = 2048,
		BATCH_INDICES = 8192,
		VERTEX_SIZE = 24, // position, ARGB colour, one texture pair
		SNAP_SLOTS = 13,
		LIST_BLENDED = 0, // list A
		LIST_ALPHA_TESTED = 1, // list B
	};

	// The process-wide statistics ("AutoPropStats").
	struct Statistics
	{
		s32 myProps;
		s32 myVertices;
		s64 myMeshMemory;
		s64 myTextureMemory;
	};
	static inline Statistics ourStatistics = {0, 0, 0, 0};
	// The wind field's strength that sways props of draw type 1; the world
	// sets it from its wind (0: still).
	static inline f32 ourWindStrength = 0.0f;
	// The colour of the ground under world (x, z) as 0xAARRGGBB, for the
	// types that take the ground's colour; the player side installs it.
	// Without it such props are tinted as on white ground.
	using GroundColourLookup = u32 (*)(f32 anX, f32 aZ);
	static inline GroundColourLookup ourGroundColour = nullptr;

	// The console command "AutoPropStats": the statistics into the buffer
	// (QR_Console::TEXT_SIZE bytes); true.
	static bool StatisticsCommand(char* anArguments);

	// Allocates, constructs and initialises; null (object deleted) when Init
	// fails.
	static AutoProp* Create(const AutoPropCreateData* aCreateData);

	AutoProp();
	virtual ~AutoProp();
	AutoProp(const AutoProp&) = delete;
	AutoProp& operator=(const AutoProp&) = delete;

	// Reads the type set, loads the weight maps and the variation models and
	// makes the shared surface. False (logged) on the failures the header
	// of each step names.
	[[nodiscard]] bool Init(const AutoPropCreateData* aCreateData);
	// The index of the weight map of that exact name, loaded now when new
	// (8 bits); -1, logged, when it cannot be loaded or its size differs from
	// the height grid's.
	s32 AddUniqueWeightmap(const char* aFileName);
	// Takes an 8-bit weight map under aName; -1 (image deleted, logged) when
	// its size differs from the height grid's.
	s32 AddWeightmap(QC_Image* anImage, const char* aName);
	// Adds the mesh of the model file's first bone to the type's variations;
	// false (logged) when the model is missing, its mesh has another vertex
	// format than position, normal and one texture pair, or it is larger
	// than one batch, or the shared surface cannot be made.
	[[nodiscard]] bool AddVariation(AutoPropType& aType, const char* aModelFile);

	// Collects the frame's props around the current view's camera and draws
	// them; returns the number drawn.
	s32 Render();
	// Collects the props around aCamera (world units) into the two lists;
	// with aView, blocks outside its view volume are skipped. Returns the
	// number collected.
	s32 Collect(const f32 aCamera[3], const QR_View* aView);
	// Draws the collected props through the renderer's dynamic buffers;
	// returns the number drawn.
	s32 Draw(const f32 aCamera[3], const f32 aCameraDirection[3]);

	// Clears the weights under dark ground: for each of the 8 x 8 blocks of
	// 64 x 64 texels of the 512 x 512 darkness map whose flag is set, every
	// weight texel of the block whose darkness is above 32 becomes 0.
	void ClearUnderDarkening(const u8* aDarkness, s32 aRowLength, const u8* aChangedFlags);
	// Thins the weights around a crater: aCrater is position (x, y, z),
	// inner radius, outer radius.
	void RemoveAroundCrater(const f32 aCrater[5]);

	// For tests and the world.
	s32 GetTypeCount() const { return s32(myTypes.size()); }
	const AutoPropType* GetType(s32 anIndex) const { return myTypes[size_t(anIndex)]; }
	s32 GetInstanceCount(s32 aList) const { return myInstanceCounts[aList]; }
	const AutoPropInstance& GetInstance(s32 aList, s32 anIndex) const { return myInstances[aList][anIndex]; }
	QC_Image* GetWeightMap(s32 anIndex) const { return myWeightMaps[size_t(anIndex)].myImage; }
	f32 GetLargestFadeDistance() const { return myLargestFadeDistance; }
	// Adds a type made elsewhere (the object takes it) and keeps the types
	// sorted by fade distance, largest first.
	void AddType(AutoPropType* aType);
	// Takes the ground grid of the map (Init does it from the current map).
	void SetGround(const PLCO_Map* aMap);
	// The ground grid itself (not owned): heights, size, water level and the
	// playable cells (min x, min z, max x, max z).
	void SetGround(const u16* aHeights, s32 aWidth, s32 aHeight, f32 aWaterLevel, const s32 aPlayableArea[4]);
	static const f32 (&GetSnapPositions())[SNAP_SLOTS][2];
	static const s32 (&GetSnapOrders())[2][SNAP_SLOTS];

private:
	struct WeightMap
	{
		QC_Image* myImage;
		std::string myName;
	};
	struct Block;

	bool PrivReadTypes(const AutoPropCreateData& aData, const Ice* aSet);
	bool PrivReadSubType(const AutoPropCreateEntry& anEntry, const Ice* aSubType);
	void PrivSortTypes();
	f32 PrivWeight(s32 aMap, s32 aColumn, s32 aRow) const;
	// Places the props of one block; false once a list is full.
	bool PrivCollectBlock(s32 aColumn, s32 aRow, const f32 aCamera[3], const QR_View* aView);
	void PrivPlace(Block& aBlock, s32 aColumn, s32 aRow, const f32 aCamera[3]);
	u32 PrivColor(const AutoPropInstance& anInstance) const;

	std::vector<AutoPropType*> myTypes; // owned, largest fade distance first
	AutoPropInstance myInstances[2][MAX_INSTANCES];
	s32 myInstanceCounts[2] = {0, 0};
	f32 myLargestFadeDistance = 0.0f;
	f32 myLargestMeshRadius = 0.0f;
	s32 mySeedMultiplier = 0;
	s32 myAlphaTestValue = 32;
	std::string myCompositeTexture;
	QR_SurfaceInstance* mySurface = nullptr; // owned
	std::vector<WeightMap> myWeightMaps; // images owned
	const u16* myHeights = nullptr; // the map's height grid (not owned)
	s32 myGridWidth = 0;
	s32 myGridHeight = 0;
	f32 myExtent[2] = {0.0f, 0.0f}; // (W - 1) x 3, (H - 1) x 3
	s32 myPlayableArea[4] = {0, 0, 0, 0}; // cells: min x, min z, max x, max z
	f32 myWaterLevel = 0.0f;
};
