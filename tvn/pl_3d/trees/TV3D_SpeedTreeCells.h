// What the trees read of the 3D world: its cells (the tree's cell, the
// manager's fallback grid of cells) and its tree LOD factor. The one place
// of the trees that knows the world's types.
#pragma once

#include "QC_Types.h"

class TV3D_SpeedTreeObject;
struct PL3D_WorldCell;

// The cell that holds a tree at (x, z): the manager's fallback grid's when
// x or z lies outside [0, s] of the map's size s, else the world's cell
// (null without a world or a manager).
PL3D_WorldCell* TV3D_SpeedTreeCellAt(f32 anX, f32 aZ);
// The world's tree LOD factor (the graphics option, as the world copied it).
f32 TV3D_SpeedTreeWorldLodFactor();
// The fallback grid's cells: aCount world cells, freed with the second.
PL3D_WorldCell* TV3D_SpeedTreeNewCells(s32 aCount);
void TV3D_SpeedTreeDeleteCells(PL3D_WorldCell* aCells);
// Sets a cell's bounds to [min x, max x] x [min z, max z] with its centre
// at height 0 and the larger distance to the first or last corner as its
// radius.
void TV3D_SpeedTreeSetCellBounds(PL3D_WorldCell& aCell, f32 aMinX, f32 aMinZ, f32 aMaxX, f32 aMaxZ);
// The world's cell size (50 without a world).
f32 TV3D_SpeedTreeWorldCellSize();
// The map's world size along x and z (height-grid width and height - 1,
// times 3), 1536 without a map.
void TV3D_SpeedTreeMapSize(f32 (&aSizeOut)[2]);
// The world's main camera: position and view direction; false without a
// world view.
bool TV3D_SpeedTreeWorldCamera(f32 (&aPositionOut)[3], f32 (&aDirectionOut)[3]);
// The world sun's direction and colour (0 to 1) and the map light's
// overbright factor; false without a sun light.
bool TV3D_SpeedTreeWorldSun(f32 (&aDirectionOut)[3], f32 (&aColorOut)[3], f32& anOverbrightOut);
// The world camera's rotation (rows: right, up, forward), half its field of
// view (radians) and the view's ambient colour (0x00RRGGBB); false without a
// world view.
bool TV3D_SpeedTreeWorldView(f32 (&aRotationOut)[3][3], f32& aHalfFieldOfViewOut, u32& anAmbientOut);
// The environment's shadow strength in force (0.5 without one).
f32 TV3D_SpeedTreeEnvironmentShadowStrength();
// The environment's wind direction (x, z) and strength; zeros without one.
void TV3D_SpeedTreeEnvironmentWind(f32& aDirectionXOut, f32& aDirectionZOut, f32& aStrengthOut);
// Appends the tree to the cell's tree list and grows the cell's tree
// bounds (and with them its bounds and radius) to the tree's circle.
void TV3D_SpeedTreeRegisterInCell(PL3D_WorldCell& aCell, TV3D_SpeedTreeObject* aTree);
// Grows the cell's tree bounds (and with them its bounds and radius) to the
// square around a circle: a world cell through the world's growth, which
// keeps its largest overhang.
void TV3D_SpeedTreeGrowCell(PL3D_WorldCell& aCell, const f32 (&aPosition)[3], f32 aRadius);
// Takes the tree off the cell's tree list.
void TV3D_SpeedTreeUnregisterFromCell(PL3D_WorldCell& aCell, TV3D_SpeedTreeObject* aTree);
// Cell anIndex of an array of cells.
PL3D_WorldCell* TV3D_SpeedTreeCellAtIndex(PL3D_WorldCell* aCells, s32 anIndex);
// The tree distance scale setting ("Autolod.mySpeedTreeDistanceScale"; 1
// without a world).
f32 TV3D_SpeedTreeDistanceScale();
// The graphics option of the high-quality tree shaders, as the world has it.
bool TV3D_SpeedTreeHighQualityOption();
// Whether the world's visibility update found the cell in view (true for
// no cell: a tree outside every cell is culled by its own test).
bool TV3D_SpeedTreeCellVisible(const PL3D_WorldCell* aCell);
// The cell's distance to the camera as the world's culling left it (0 for
// no cell).
f32 TV3D_SpeedTreeCellCameraDistance(const PL3D_WorldCell* aCell);
// A fallback cell's visible byte by the world's own cell test of its main
// view (not visible without a world) and its distance to the camera.
void TV3D_SpeedTreeCullCell(PL3D_WorldCell& aCell);
