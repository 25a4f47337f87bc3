// The world's camera, its projections and the world cells: placing the
// camera of a frame, world-to-screen and screen-to-ray, and the 16 x 16 grid
// of cells into which props, trees and decals are sorted.
#include "PL3D_World.h"
#include "TV3D_SpeedTree.h"
#include "PL3D_WorldFrame.h"

#include "MapRenderer.h"
#include "PL3D_Environment.h"
#include "PL3D_Rep.h"

#include "QR_Camera.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_View.h"

#include "QI_Time.h"

#include <algorithm>
#include <cmath>

namespace
{
	// The render target's size: the renderer's settings, else the set-up's
	// screen size, else the camera's viewport.
	void locRenderSize(const QR_Camera& aCamera, f32& aWidthOut, f32& aHeightOut)
	{
		// Neither branch can yield a zero size, which matters because locScreen divides by the
		// result. A setting with only one positive dimension is passed over as a whole.
		if (QR_Render::ourRenderer && QR_Render::ourRenderer->mySettings.myWidth > 0 &&
			QR_Render::ourRenderer->mySettings.myHeight > 0)
		{
			aWidthOut = f32(QR_Render::ourRenderer->mySettings.myWidth);
			aHeightOut = f32(QR_Render::ourRenderer->mySettings.myHeight);
		}
		else if (PL3D_World::ourScreenWidth > 0 && PL3D_World::ourScreenHeight > 0)
		{
			aWidthOut = f32(PL3D_World::ourScreenWidth);
			aHeightOut = f32(PL3D_World::ourScreenHeight);
		}
		else
		{
			aWidthOut = f32(std::max(aCamera.myViewportWidth, 1));
			aHeightOut = f32(std::max(aCamera.myViewportHeight, 1));
		}
	}

	// The screen position (0..1 over the render target, origin top left) of
	// a clip-space point with w not 0, through the camera's viewport.
	void locScreen(const QR_Camera& aCamera, const f32 (&aClip)[4], f32 (&aScreenOut)[2])
	{
		f32 width = 0.0f;
		f32 height = 0.0f;
		locRenderSize(aCamera, width, height);
		const f32 x = aClip[0] / aClip[3];
		const f32 y = aClip[1] / aClip[3];
		// A viewport 800 wide starting at 100 in a target 1000 wide maps the middle of clip space
		// to 0.8 * 0.5 + 0.1 = 0.5. The vertical axis is flipped, since clip space points up and
		// the screen runs down.
		aScreenOut[0] = (f32(aCamera.myViewportWidth) / width) * (x + 1.0f) * 0.5f + f32(aCamera.myViewportX) / width;
		aScreenOut[1] = (1.0f - y) * (f32(aCamera.myViewportHeight) / height) * 0.5f + f32(aCamera.myViewportY) / height;
	}

	void locTransform(const QC_Matrix44& aMatrix, const f32 (&aPosition)[3], f32 (&aClipOut)[4])
	{
		const f32 point[4] = {aPosition[0], aPosition[1], aPosition[2], 1.0f};
		aMatrix.MultiplyVector4(point, aClipOut);
	}
}

// The view matrix is the inverse of the camera's rigid world matrix: the
// transposed rotation with the translation -(p . right, p . up, p . forward).
void PL3D_World::BuildViewMatrices(QR_View& aView)
{
	const QC_Matrix44& world = aView.myCamera.myWorldMatrix;
	const f32* position = world.m[3];
	for (s32 axis = 0; axis < 3; ++axis)
	{
		// Row 0 is right, row 1 up and row 2 forward; each becomes a column of the view matrix.
		// This inverts the camera only while those rows are unit length and perpendicular.
		const f32* row = world.m[axis];
		aView.myViewMatrix.m[0][axis] = row[0];
		aView.myViewMatrix.m[1][axis] = row[1];
		aView.myViewMatrix.m[2][axis] = row[2];
		aView.myViewMatrix.m[3][axis] = -(position[0] * row[0] + position[1] * row[1] + position[2] * row[2]);
		aView.myViewMatrix.m[axis][3] = 0.0f;
	}
	aView.myViewMatrix.m[3][3] = 1.0f;
	QC_Matrix44::Multiply(aView.myViewProjection, aView.myViewMatrix, aView.myCamera.myProjection);
	// While culling is locked, the cull matrix keeps its last value and the view itself goes on
	// moving.
	if (!QR_Camera::ourLockCullingFlag)
		aView.myCullViewProjection = aView.myViewProjection;
}

void PL3D_World::PrivSetSkyPlanes()
{
	const PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	if (!mySkyView || !environment || environment->mySkyRadius <= 0.0f)
		return;
	const f32 far = 2.0f * environment->mySkyRadius;
	// A sky radius of 5000 gives a far plane of 10000 and a near plane of 10; the near plane stops
	// growing at 100. Without a usable radius the sky view keeps the planes of the frame's camera.
	mySkyView->myCamera.SetNearFar(std::min(far * 0.001f, 100.0f), far);
}

void PL3D_World::RunCameras(QR_Camera& aFrameCamera)
{
	if (!myCameras || !ourCameraHooks.myUpdate)
		return;
	// Once a frame: a second call in the same frame takes the pose the
	// first one made.
	const u32 frame = QI_Time::ourFrameCounter;
	// The hook advances its cameras when called, so it runs once for each frame number. If it did
	// not take over, a repeated call leaves the caller's camera as it was.
	if (myCamerasRanFlag && myCamerasFrame == frame)
	{
		if (myCamerasDriveFlag)
			aFrameCamera = *myCamerasCamera;
		return;
	}
	myCamerasRanFlag = true;
	myCamerasFrame = frame;
	myCamerasDriveFlag = ourCameraHooks.myUpdate(myCameras, aFrameCamera);
	if (myCamerasDriveFlag)
	{
		// Created the first time the hook takes over, then reused for the poses of later frames.
		if (!myCamerasCamera)
			myCamerasCamera = std::make_unique<QR_Camera>();
		*myCamerasCamera = aFrameCamera;
	}
}

void PL3D_World::SetCamera(const QR_Camera& aCamera)
{
	if (!myView || !mySkyView)
		return;
	// The hook works on a copy, because the caller's camera is const and may be overridden for
	// this frame.
	QR_Camera frameCamera(aCamera);
	RunCameras(frameCamera);
	myView->myCamera = frameCamera;
	mySkyView->myCamera = frameCamera;
	if (const PL3D_Environment* environment = PL3D_Environment::ourEnvironment)
		myView->myAmbientColor = environment->myAmbientColor;
	ApplyFogSettings();
	// The planes replace those the camera arrived with and are set before BuildViewMatrices, which
	// folds the camera's projection into the combined matrix.
	myView->myCamera.SetNearFar(ourGlobals.myNearPlane, ourGlobals.myFarPlane);
	BuildViewMatrices(*myView);
	PrivSetSkyPlanes();
}

// Only the stored planes change here; the view picks them up at the next SetCamera. The near plane
// is about a 1500th of the far one: 3000 gives 2, while 10000 would give 6.7 and is held at 4. The
// unclamped flag frees the far plane only.
void PL3D_World::SetViewDistance(f32 aFar, bool anUnclampedFlag)
{
	if (!anUnclampedFlag)
		aFar = std::clamp(aFar, 100.0f, 10000.0f);
	ourGlobals.myFarPlane = aFar;
	ourGlobals.myNearPlane = std::clamp(aFar * 0.000666667f, 0.1f, 4.0f);
}

// The outputs are written only for SCREEN_ON and SCREEN_FAR, so callers must check the result
// before using them.
s32 PL3D_World::WorldToScreen(const f32 (&aPosition)[3], f32 (&aScreenOut)[2], f32& aDepthOut) const
{
	if (!myView)
		return SCREEN_NEAR;
	f32 clip[4];
	locTransform(myView->myViewProjection, aPosition, clip);
	const QR_Camera& camera = myView->myCamera;
	const auto [cx, cy, cz, cw] = clip;
	if (cz < camera.myNearPlane)
		return SCREEN_NEAR;
	// A negative w fails one of these two tests whatever x is: with w = -2 and x = 0, 0 < 2
	// reports left. Points behind the eye are thus never divided through.
	if (cx < -cw)
		return SCREEN_LEFT;
	if (cx > cw)
		return SCREEN_RIGHT;
	if (cy < -cw)
		return SCREEN_BELOW;
	if (cy > cw)
		return SCREEN_ABOVE;
	// Only a point with x and y both 0 gets this far with a zero w, and the division in locScreen
	// must not see it.
	if (cw == 0.0f)
		return SCREEN_NEAR;
	locScreen(camera, clip, aScreenOut);
	aDepthOut = cz;
	return cz > camera.myFarPlane ? SCREEN_FAR : SCREEN_ON;
}

// Unlike WorldToScreen, this gives a position for points outside the view as well, so the result
// can lie outside 0 to 1. Outputs stay unwritten only without a view or with a zero w.
s32 PL3D_World::ProjectToScreen(const f32 (&aPosition)[3], f32 (&aScreenOut)[2], f32& aDepthOut) const
{
	if (!myView)
		return SCREEN_NEAR;
	f32 clip[4];
	locTransform(myView->myViewProjection, aPosition, clip);
	const QR_Camera& camera = myView->myCamera;
	const auto [cx, cy, cz, cw] = clip;
	s32 side = SCREEN_ON;
	if (cy < -cw)
		side = SCREEN_BELOW;
	else if (cy > cw)
		side = SCREEN_ABOVE;
	// The horizontal test comes second and overrides the vertical one. With w = 2, x = 3 and y = 5
	// the side is right, not above, and in a viewport filling the target the screen x is 1.25.
	if (cx < -cw)
		side = SCREEN_LEFT;
	else if (cx > cw)
		side = SCREEN_RIGHT;
	if (cw == 0.0f)
		return SCREEN_NEAR;
	locScreen(camera, clip, aScreenOut);
	aDepthOut = cz;
	return cz < camera.myNearPlane ? SCREEN_FAR : side;
}

void PL3D_World::ScreenToWorldRay(f32 (&aDirectionOut)[3], f32 aX, f32 aY) const
{
	if (!myView)
	{
		aDirectionOut[0] = 0.0f;
		aDirectionOut[1] = 0.0f;
		aDirectionOut[2] = 1.0f;
		return;
	}
	const QR_Camera& camera = myView->myCamera;
	// Points off the target are pulled to its edge, so they yield the edge's ray.
	aX = std::clamp(aX, 0.0f, 1.0f);
	aY = std::clamp(aY, 0.0f, 1.0f);
	f32 width = 0.0f;
	f32 height = 0.0f;
	locRenderSize(camera, width, height);
	// The screen point back into the viewport's normalised device range, the
	// inverse of WorldToScreen's mapping (the viewport offset is taken off
	// before the scale, not added to the slopes).
	const f32 viewportWidth = f32(std::max(camera.myViewportWidth, 1));
	const f32 viewportHeight = f32(std::max(camera.myViewportHeight, 1));
	// Undoes the mapping of locScreen: with a viewport 800 wide at 100 in a target of 1000, 0.5
	// becomes (500 - 100) / 800 * 2 - 1 = 0.
	const f32 ndcX = (aX * width - f32(camera.myViewportX)) / viewportWidth * 2.0f - 1.0f;
	const f32 ndcY = 1.0f - (aY * height - f32(camera.myViewportY)) / viewportHeight * 2.0f;
	// Dividing by the projection's diagonal turns the device position into sideways and upward
	// slopes for one unit forward. The centre of the view gives 0 for both and so the plain
	// forward direction.
	const f32 a = ndcX / camera.myProjection.m[0][0];
	const f32 b = ndcY / camera.myProjection.m[1][1];
	const QC_Matrix44& world = camera.myWorldMatrix;
	f32 length = 0.0f;
	for (s32 i = 0; i < 3; ++i)
	{
		aDirectionOut[i] = a * world.m[0][i] + b * world.m[1][i] + world.m[2][i];
		length += aDirectionOut[i] * aDirectionOut[i];
	}
	length = std::sqrt(length);
	for (f32& value : aDirectionOut)
		value /= length;
}

// The point is measured straight ahead of the camera at the distance of the given position, not at
// the position itself. An offset therefore has the same screen width wherever the object stands in
// the view. The result is a fraction of the target's width, and 0 when the shifted point is not on
// screen.
f32 PL3D_World::SideOffsetToScreenX(f32 anOffset, const f32 (&aPosition)[3]) const
{
	if (!myView)
		return 0.0f;
	const QC_Matrix44& world = myView->myCamera.myWorldMatrix;
	const f32 distance = std::hypot(aPosition[0] - world.m[3][0], aPosition[1] - world.m[3][1], aPosition[2] - world.m[3][2]);
	f32 point[3];
	for (s32 i = 0; i < 3; ++i)
		point[i] = world.m[3][i] + world.m[2][i] * distance + world.m[0][i] * anOffset;
	f32 screen[2] = {};
	f32 depth = 0.0f;
	if (WorldToScreen(point, screen, depth) != SCREEN_ON)
		return 0.0f;
	return screen[0] - 0.5f;
}

// Positions off the map land in the nearest border cell, so the index is valid whenever cells
// exist. With cells of 100 units in a 16 by 16 grid, x = 250 and z = 1700 give column 2, row 15
// and index 242.
s32 PL3D_World::GetCellIndex(const f32 (&aPosition)[3]) const
{
	if (!myCells || myCellSizeX <= 0.0f || myCellSizeZ <= 0.0f)
		return 0;
	const s32 column = aPosition[0] <= 0.0f ? 0 : std::min(s32(aPosition[0] / myCellSizeX), myCellCountX - 1);
	const s32 row = aPosition[2] <= 0.0f ? 0 : std::min(s32(aPosition[2] / myCellSizeZ), myCellCountZ - 1);
	return column + row * myCellCountX;
}

PL3D_WorldCell* PL3D_World::GetCell(const f32 (&aPosition)[3])
{
	return myCells ? &myCells[GetCellIndex(aPosition)] : nullptr;
}

// Coordinates off the grid give null here, whereas GetCell moves a position to the border.
PL3D_WorldCell* PL3D_World::GetCellAt(s32 aColumn, s32 aRow)
{
	if (!myCells || aColumn < 0 || aRow < 0 || aColumn >= myCellCountX || aRow >= myCellCountZ)
		return nullptr;
	return &myCells[aColumn + aRow * myCellCountX];
}

void PL3D_World::UpdateCellRadius(PL3D_WorldCell& aCell)
{
	// A rectangle holds min x, min z, max x, max z. Rectangle 0 is the current bounds, 1 the fixed
	// base and 2 the tree bounds.
	const f32* bounds = aCell.myRects[0];
	const f32 toMin = std::hypot(aCell.myCenter[0] - bounds[0], aCell.myCenter[2] - bounds[1]);
	const f32 toMax = std::hypot(aCell.myCenter[0] - bounds[2], aCell.myCenter[2] - bounds[3]);
	aCell.myRadius = std::max(toMin, toMax);
}

// Besides the cell's bounds, this raises the world's margins, the farthest any object has stuck
// out of its base rectangle. With a base edge at 100, an object at 105 with radius 20 moves the
// edge to 85 and makes the margin at least 15. Margins never shrink here; UpdateCellVisibility
// relies on them to reach cells whose props overhang.
bool PL3D_World::GrowCellBounds(PL3D_WorldCell& aCell, const f32 (&aPosition)[3], f32 aRadius)
{
	f32* bounds = aCell.myRects[0];
	const f32* base = aCell.myRects[1];
	bool grownFlag = false;
	const auto lower = [&](f32& aBound, f32 aValue, f32 aBase, f32& aMargin) {
		if (aValue < aBound)
		{
			aBound = aValue;
			aMargin = std::max(aMargin, aBase - aValue);
			grownFlag = true;
		}
	};
	const auto raise = [&](f32& aBound, f32 aValue, f32 aBase, f32& aMargin) {
		if (aValue > aBound)
		{
			aBound = aValue;
			aMargin = std::max(aMargin, aValue - aBase);
			grownFlag = true;
		}
	};
	lower(bounds[0], aPosition[0] - aRadius, base[0], myCellMarginX);
	lower(bounds[1], aPosition[2] - aRadius, base[1], myCellMarginZ);
	raise(bounds[2], aPosition[0] + aRadius, base[2], myCellMarginX);
	raise(bounds[3], aPosition[2] + aRadius, base[3], myCellMarginZ);
	if (grownFlag)
		UpdateCellRadius(aCell);
	return grownFlag;
}

void PL3D_World::UpdateCellBounds(PL3D_WorldCell& aCell)
{
	// The trees of a cell come with the forest; until it places some, the
	// tree bounds are the base rectangle. They are computed once.
	if (!aCell.myTreeBoundsValidFlag)
	{
		std::copy(aCell.myRects[1], aCell.myRects[1] + 4, aCell.myRects[2]);
		aCell.myTreeBoundsValidFlag = true;
	}
	// Starting again from the tree bounds lets the rectangle shrink once a prop has left the cell.
	std::copy(aCell.myRects[2], aCell.myRects[2] + 4, aCell.myRects[0]);
	for (const PL3D_Rep* rep : aCell.myReps)
	{
		if (!rep || !rep->myModel)
			continue;
		const f32* row = rep->myModel->myMatrix.m[3];
		// GrowCellBounds takes a reference to an array of three, which a pointer into the matrix
		// cannot bind to.
		const f32 position[3] = {row[0], row[1], row[2]};
		(void)GrowCellBounds(aCell, position, rep->myModel->myBoundingRadius);
	}
}

void PL3D_World::UpdateCellVisibility()
{
	PL3D_ReadyList(myVisibleCells, 256);
	(void)myVisibleCells.SetSize(0);
	// The list was emptied first, so without cells or a view no stale cells remain visible.
	if (!myCells || !myView)
		return;
	const QR_Camera& camera = myView->myCamera;
	const f32* eye = camera.myWorldMatrix.m[3];
	const s32 cellCount = myCellCountX * myCellCountZ;
	for (s32 i = 0; i < cellCount; ++i)
	{
		PL3D_WorldCell& cell = myCells[i];
		cell.myFlag = false;
		(void)cell.myLists[0].SetSize(0);
		(void)cell.myLists[1].SetSize(0);
		const f32* base = cell.myRects[1];
		const f32 centerX = (base[0] + base[2]) * 0.5f;
		const f32 centerZ = (base[1] + base[3]) * 0.5f;
		// The distance runs to the middle of the base rectangle at height 0, so the eye's height
		// is the vertical leg: 3 across, 12 up and 4 deep give 13.
		cell.myCameraDistance = std::hypot(centerX - eye[0], eye[1], centerZ - eye[2]);
	}

	// The landscape's visible footprint of this frame; a landscape that does
	// not tell one gives the whole map.
	f32 rect[4] = {0.0f, 0.0f, myCellSizeX * f32(myCellCountX), myCellSizeZ * f32(myCellCountZ)};
	if (MapRenderer* landscape = myMapRenderer)
		(void)landscape->GetVisibleRect(rect);
	// Widening by the margins brings in cells whose base lies outside the footprint but whose
	// contents reach into it.
	rect[0] -= myCellMarginX;
	rect[1] -= myCellMarginZ;
	rect[2] += myCellMarginX;
	rect[3] += myCellMarginZ;
	const s32 firstColumn = std::clamp(s32(rect[0] * myInverseCellSizeX), 0, myCellCountX - 1);
	const s32 lastColumn = std::clamp(s32(rect[2] * myInverseCellSizeX), 0, myCellCountX - 1);
	const s32 firstRow = std::clamp(s32(rect[1] * myInverseCellSizeZ), 0, myCellCountZ - 1);
	const s32 lastRow = std::clamp(s32(rect[3] * myInverseCellSizeZ), 0, myCellCountZ - 1);

	for (s32 row = firstRow; row <= lastRow; ++row)
	{
		for (s32 column = firstColumn; column <= lastColumn; ++column)
		{
			PL3D_WorldCell& cell = myCells[column + row * myCellCountX];
			const f32* bounds = cell.myRects[0];
			// The margins come from the worst cell of the map, so the range above is generous;
			// this test checks each cell's own bounds. Touching edges count as overlap.
			if (bounds[2] < rect[0] || bounds[0] > rect[2] || bounds[3] < rect[1] || bounds[1] > rect[3])
				continue;
			if (!IsCellInView(cell))
				continue;
			cell.myFlag = true;
			(void)myVisibleCells.Add(&cell);
		}
	}

	// Bounds are rebuilt after the test above, so a prop that moved affects its cell's visibility
	// from the next call on, unless GrowCellBounds was called for it meanwhile.
	for (s32 i = 0; i < cellCount; ++i)
		UpdateCellBounds(myCells[i]);
	// The trees' fallback cells outside the map, by the same test.
	if (TV3D_SpeedTree::ourInstance)
		TV3D_SpeedTree::ourInstance->CullFallbackCells();
}

bool PL3D_World::IsCellInView(const PL3D_WorldCell& aCell) const
{
	if (!myView)
		return false;
	const QR_Camera& camera = myView->myCamera;
	const f32 scaleX = camera.myProjection.m[0][0];
	const f32 scaleY = camera.myProjection.m[1][1];
	f32 center[4];
	// The current view matrix is used, not the cull matrix, so locking the culling does not freeze
	// the cells. SetCamera has to have built it for this frame.
	locTransform(myView->myViewMatrix, aCell.myCenter, center);
	const f32 radius = aCell.myRadius * 1.42f * myCellCullScale;
	const f32 x = center[0] * scaleX;
	const f32 y = center[1] * scaleY;
	const f32 z = center[2];
	const f32 sideX = radius * scaleX;
	const f32 sideY = radius * scaleY;
	// At depth z the view reaches from -z to z once x and y are scaled by the projection. With z =
	// 100, scale 1 and a final radius of 10, a centre at x = 105 is kept (95) and one at 115 is
	// dropped (105).
	if (x + sideX < -z || x - sideX > z || y + sideY < -z || y - sideY > z)
		return false;
	return !(z + radius < camera.myNearPlane || z - radius > camera.myFarPlane);
}

// Each pointer is sought only in its own list, the first in list 0 and the second in list 1, and
// null skips that list. At most one entry per list and cell goes, the one added last. Every cell
// also loses its visible flag, while myVisibleCells stays as it is.
void PL3D_World::RemoveFromCellLists(const void* aFirst, const void* aSecond)
{
	if (!myCells)
		return;
	const auto removeLast = [](QC_GrowingArray<void*>& aList, const void* anEntry) {
		if (!anEntry)
			return;
		for (s32 i = aList.Count() - 1; i >= 0; --i)
		{
			if (aList[i] == anEntry)
			{
				(void)aList.RemoveAtIndex(i);
				return;
			}
		}
	};
	for (s32 i = 0; i < myCellCountX * myCellCountZ; ++i)
	{
		myCells[i].myFlag = false;
		removeLast(myCells[i].myLists[0], aFirst);
		removeLast(myCells[i].myLists[1], aSecond);
	}
}
