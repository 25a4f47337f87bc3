// What the trees' damage and sway need of the 3D world: its effect models
// (spawned, faded out and removed by the world), the ground's height and the
// world's unit representations. With TV3D_SpeedTreeCells the only place of
// the trees that knows the world's types.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PL3D_Rep;
struct PL3D_WorldCell;
struct TV3D_SpeedTreeUnit;

// A model of the world at a place facing aDirection across the ground,
// queued for the next frame; null without a world or a name.
PL3D_Rep* TV3D_SpeedTreeSpawnModel(const char* aFile, const f32 (&aPosition)[3], const f32 (&aDirection)[3]);
// Fades the model out over aSeconds; the world deletes it at the end (and
// tells the trees, TV3D_SpeedTree::OnModelRemoved).
void TV3D_SpeedTreeFadeOutModel(PL3D_Rep& aModel, f32 aSeconds);
// The model casts no shadow.
void TV3D_SpeedTreeModelCastsNoShadow(PL3D_Rep& aModel);
// The model's alpha, 0 to 255.
u32 TV3D_SpeedTreeModelAlpha(const PL3D_Rep& aModel);
// Deletes the model at once.
void TV3D_SpeedTreeDeleteModel(PL3D_Rep* aModel);
// Loads a model into the world's model cache ahead of its use (nothing for
// an empty name or without a world).
void TV3D_SpeedTreePrecacheModel(const char* aFile);
// The map's ground height at (x, z) from its height grid (0 without a map).
f32 TV3D_SpeedTreeGroundHeight(f32 anX, f32 aZ);
// The world's unit representations as unit records: vehicles (classes 4
// and 5) bend trees, the others do not; the radius is the unit's, or its
// model's bounding radius. aPrevious: last frame's records, whose places
// become the previous places. The count written.
s32 TV3D_SpeedTreeCollectUnits(TV3D_SpeedTreeUnit* someUnitsOut, s32 aCapacity, const TV3D_SpeedTreeUnit* somePrevious,
	s32 aPreviousCount);
// The number of the world's unit representations.
s32 TV3D_SpeedTreeUnitCount();
// Whether the world has its cell grid (without one the trees' walks visit
// every tree).
bool TV3D_SpeedTreeHasWorldCells();
// List aList of a cell (0 sway waves, 1 units, 2 trees); null for no cell.
QC_GrowingArray<void*>* TV3D_SpeedTreeCellList(PL3D_WorldCell* aCell, s32 aList);
const QC_GrowingArray<void*>* TV3D_SpeedTreeCellList(const PL3D_WorldCell* aCell, s32 aList);
// Appends anEntry to list aList of every world cell of the rectangle whose
// corners are the cells containing (min x, min z) and (max x, max z).
void TV3D_SpeedTreeAddToCells(f32 aMinX, f32 aMinZ, f32 aMaxX, f32 aMaxZ, s32 aList, void* anEntry);
