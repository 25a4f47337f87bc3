/*
 * Reads cells, camera, sun, wind, options and map size from the world's shared objects and hands
 * them to the trees as plain values. The sources are looked up again on each call, and a missing
 * one gives a fixed fallback or a false return that leaves the outputs untouched. Cells are either
 * the world's own or the manager's fallback cells, and the position decides which kind a tree
 * gets. Registering a tree lists it in its cell and grows the cell's rectangles; culling a
 * fallback cell writes the flag and distance that the visibility queries read later.
 */
#include "TV3D_SpeedTreeCells.h"

#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"

#include "PL3D_Environment.h"
#include "PL3D_World.h"
#include "PL3D_WorldLod.h"
#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "QR_Camera.h"
#include "QR_Light.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>

PL3D_WorldCell* TV3D_SpeedTreeCellAt(f32 anX, f32 aZ)
{
	const TV3D_SpeedTree* manager = TV3D_SpeedTree::ourInstance;
	// Without a manager the 1536 default still decides which positions are looked up in the world;
	// those outside it get no cell.
	const f32 sx = manager ? manager->GetMapSize(0) : 1536.0f;
	const f32 sz = manager ? manager->GetMapSize(1) : 1536.0f;
	if (!(anX >= 0.0f && anX <= sx && aZ >= 0.0f && aZ <= sz)) // also a position that is not a number
		return manager ? manager->GetFallbackCell(anX, aZ) : nullptr;
	PL3D_World* world = PL3D_World::ourInstance;
	if (!world || !world->GetCells())
		return nullptr;
	const f32 position[3] = {anX, 0.0f, aZ};
	return world->GetCell(position);
}

f32 TV3D_SpeedTreeWorldLodFactor()
{
	return PL3D_World::ourGlobals.mySpeedTreeLodFactor;
}

PL3D_WorldCell* TV3D_SpeedTreeNewCells(s32 aCount)
{
	// At least one cell is allocated, so a count of 0 or less still gives an array for the
	// matching delete[].
	return new PL3D_WorldCell[size_t(std::max(aCount, 1))];
}

void TV3D_SpeedTreeDeleteCells(PL3D_WorldCell* aCells)
{
	delete[] aCells;
}

void TV3D_SpeedTreeSetCellBounds(PL3D_WorldCell& aCell, f32 aMinX, f32 aMinZ, f32 aMaxX, f32 aMaxZ)
{
	// The rectangles start out equal, but TV3D_SpeedTreeGrowCell uses them apart: 1 as the
	// starting base, 2 as the stored tree bounds and 0 as the bounds being grown.
	for (f32(&rect)[4] : aCell.myRects)
	{
		rect[0] = aMinX;
		rect[1] = aMinZ;
		rect[2] = aMaxX;
		rect[3] = aMaxZ;
	}
	aCell.myCenter[0] = (aMinX + aMaxX) * 0.5f;
	aCell.myCenter[1] = 0.0f;
	aCell.myCenter[2] = (aMinZ + aMaxZ) * 0.5f;
	// The centre is the midpoint, so the two distances agree but for rounding: a 50 by 50 cell
	// gives hypot(25, 25), about 35.4.
	const f32 first = std::hypot(aMinX - aCell.myCenter[0], aMinZ - aCell.myCenter[2]);
	const f32 last = std::hypot(aMaxX - aCell.myCenter[0], aMaxZ - aCell.myCenter[2]);
	aCell.myRadius = std::max(first, last);
}

f32 TV3D_SpeedTreeWorldCellSize()
{
	const PL3D_World* world = PL3D_World::ourInstance;
	return world && world->GetCellSizeX() > 0.0f ? world->GetCellSizeX() : 50.0f;
}

void TV3D_SpeedTreeMapSize(f32 (&aSizeOut)[2])
{
	aSizeOut[0] = aSizeOut[1] = 1536.0f;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// A grid one point wide or high would give a size of 0, so it keeps the default. A width of
	// 513 gives 512 * 3 = 1536.
	if (map && map->GetWidth() > 1 && map->GetHeight() > 1)
	{
		aSizeOut[0] = f32(map->GetWidth() - 1) * 3.0f;
		aSizeOut[1] = f32(map->GetHeight() - 1) * 3.0f;
	}
}

bool TV3D_SpeedTreeWorldCamera(f32 (&aPositionOut)[3], f32 (&aDirectionOut)[3])
{
	const PL3D_World* world = PL3D_World::ourInstance;
	const QR_View* view = world ? world->GetView() : nullptr;
	if (!view)
		return false;
	const QC_Matrix44& camera = view->myCamera.myWorldMatrix;
	// Row 3 of the matrix holds the position, row 2 the forward axis.
	for (s32 k = 0; k < 3; ++k)
	{
		aPositionOut[k] = camera.m[3][k];
		aDirectionOut[k] = camera.m[2][k];
	}
	return true;
}

bool TV3D_SpeedTreeWorldSun(f32 (&aDirectionOut)[3], f32 (&aColorOut)[3], f32& anOverbrightOut)
{
	const PL3D_World* world = PL3D_World::ourInstance;
	const QR_Light* sun = world ? world->GetSunLight() : nullptr;
	if (!sun)
		return false;
	for (s32 k = 0; k < 3; ++k)
	{
		aDirectionOut[k] = sun->myDirection[k];
		aColorOut[k] = sun->myColor[k];
	}
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// A sun without a map still counts as success, with a neutral factor of 1.
	anOverbrightOut = map ? map->GetDirectionalLight().myOverbrightFactor : 1.0f;
	return true;
}

bool TV3D_SpeedTreeWorldView(f32 (&aRotationOut)[3][3], f32& aHalfFieldOfViewOut, u32& anAmbientOut)
{
	const PL3D_World* world = PL3D_World::ourInstance;
	const QR_View* view = world ? world->GetView() : nullptr;
	if (!view)
		return false;
	for (s32 row = 0; row < 3; ++row)
		for (s32 k = 0; k < 3; ++k)
			aRotationOut[row][k] = view->myCamera.myWorldMatrix.m[row][k];
	aHalfFieldOfViewOut = view->myCamera.myFieldOfView * 0.5f;
	// The mask drops the top byte: 0xFF336699 becomes 0x00336699.
	anAmbientOut = view->myAmbientColor & 0x00FFFFFFu;
	return true;
}

f32 TV3D_SpeedTreeEnvironmentShadowStrength()
{
	const PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	return environment ? environment->myCurrent.myShadowFactor : 0.5f;
}

void TV3D_SpeedTreeEnvironmentWind(f32& aDirectionXOut, f32& aDirectionZOut, f32& aStrengthOut)
{
	aDirectionXOut = aDirectionZOut = aStrengthOut = 0.0f;
	const PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	if (!environment)
		return;
	aDirectionXOut = environment->myWindDirectionX;
	aDirectionZOut = environment->myWindDirectionZ;
	aStrengthOut = environment->myWindStrength;
}

void TV3D_SpeedTreeRegisterInCell(PL3D_WorldCell& aCell, TV3D_SpeedTreeObject* aTree)
{
	// The cell's third list holds its trees.
	(void)aCell.myLists[2].Add(aTree);
	if (!aTree)
		return;
	// Its tree bounds (the rectangle the world's bounds update starts from
	// each frame) grow to the square around the tree's circle.
	f32 centre[3];
	aTree->GetScaledCenter(centre);
	const f32 position[3] = {aTree->myPosition[0] + centre[0], aTree->myPosition[1] + centre[1],
		aTree->myPosition[2] + centre[2]};
	const TV3D_SpeedTreeTemplateData* shared = aTree->GetTemplate();
	// Without a template the radius is 0, and the cell grows only as far as the tree's centre
	// point.
	const f32 radius = shared ? shared->myRadius * aTree->mySizeFactor : 0.0f;
	TV3D_SpeedTreeGrowCell(aCell, position, radius);
}

void TV3D_SpeedTreeGrowCell(PL3D_WorldCell& aCell, const f32 (&aPosition)[3], f32 aRadius)
{
	const f32(&position)[3] = aPosition;
	const f32 radius = aRadius;
	// Only the first growth seeds rectangle 2 from rectangle 1. Later ones go on from rectangle 2,
	// so trees added earlier stay covered.
	if (!aCell.myTreeBoundsValidFlag)
	{
		std::copy(aCell.myRects[1], aCell.myRects[1] + 4, aCell.myRects[2]);
		aCell.myTreeBoundsValidFlag = true;
	}
	// The growth works on rectangle 0, so it has to start from the stored tree bounds and not from
	// what rectangle 0 holds at the moment. The copy at the end stores the result.
	std::copy(aCell.myRects[2], aCell.myRects[2] + 4, aCell.myRects[0]);
	PL3D_World* world = PL3D_World::ourInstance;
	const s32 cells = world && world->GetCells() ? world->GetCellCountX() * world->GetCellCountX() : 0;
	const bool worldCellFlag = cells > 0 && &aCell >= world->GetCells() && &aCell < world->GetCells() + cells;
	if (worldCellFlag)
		// The world's growth keeps its largest overhang past the cells.
		(void)world->GrowCellBounds(aCell, position, radius);
	else
	{
		// With x bounds 0 to 50, a circle at x = 48 of radius 5 moves the maximum to 53 and leaves
		// the minimum at 0. The radius is updated afterwards because it depends on the rectangle.
		f32* bounds = aCell.myRects[0];
		bounds[0] = std::min(bounds[0], position[0] - radius);
		bounds[1] = std::min(bounds[1], position[2] - radius);
		bounds[2] = std::max(bounds[2], position[0] + radius);
		bounds[3] = std::max(bounds[3], position[2] + radius);
		PL3D_World::UpdateCellRadius(aCell);
	}
	std::copy(aCell.myRects[0], aCell.myRects[0] + 4, aCell.myRects[2]);
}

// Only the list changes; the bounds keep the size they have grown to.
void TV3D_SpeedTreeUnregisterFromCell(PL3D_WorldCell& aCell, TV3D_SpeedTreeObject* aTree)
{
	(void)aCell.myLists[2].RemoveCyclic(aTree);
}

PL3D_WorldCell* TV3D_SpeedTreeCellAtIndex(PL3D_WorldCell* aCells, s32 anIndex)
{
	return aCells ? aCells + anIndex : nullptr;
}

bool TV3D_SpeedTreeHighQualityOption()
{
	const PLCO_GameOptions* options = PL3D_World::ourGraphicsOptions;
	return options && options->mySpeedtreeHQShadersFlag.myValue;
}

f32 TV3D_SpeedTreeDistanceScale()
{
	return PL3D_World::ourInstance ? PL3D_AutolodSettings::ourSettings.mySpeedTreeDistanceScale : 1.0f;
}

bool TV3D_SpeedTreeCellVisible(const PL3D_WorldCell* aCell)
{
	return !aCell || aCell->myFlag;
}

f32 TV3D_SpeedTreeCellCameraDistance(const PL3D_WorldCell* aCell)
{
	return aCell ? aCell->myCameraDistance : 0.0f;
}

void TV3D_SpeedTreeCullCell(PL3D_WorldCell& aCell)
{
	const PL3D_World* world = PL3D_World::ourInstance;
	const QR_View* view = world ? world->GetView() : nullptr;
	aCell.myFlag = world && world->IsCellInView(aCell);
	if (view)
	{
		const f32* eye = view->myCamera.myWorldMatrix.m[3];
		// Height counts too: a centre at height 0, 40 units away on the ground from an eye at
		// height 30, is 50 away. Without a view the previous distance stays.
		aCell.myCameraDistance =
			std::sqrt((aCell.myCenter[0] - eye[0]) * (aCell.myCenter[0] - eye[0]) + (aCell.myCenter[1] - eye[1]) * (aCell.myCenter[1] - eye[1])
				+ (aCell.myCenter[2] - eye[2]) * (aCell.myCenter[2] - eye[2]));
	}
}
