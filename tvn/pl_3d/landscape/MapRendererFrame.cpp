// The landscape's frame: the visible rectangle, the tiles the view pyramid
// holds and the level of detail of each.
#include "MapRenderer.h"

#include "PLCO_Map.h"
#include "QC_Vector3.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_Render.h"
#include "QR_View.h"

#include <algorithm>
#include <cstring>
#include <cmath>

namespace
{
	// Points p with normal · p + distance of zero or more lie on the inner side. When no normal
	// can be found, both parts are zero, and locBehind then rejects nothing.
	struct locPlane
	{
		f32 myNormal[3];
		f32 myDistance;
	};

	// The field of view is horizontal and in radians: half of it gives the half-width w, and the
	// aspect turns that into the half-height h. With a far distance of 1000, a field of view of pi
	// / 2 and an aspect of 2, w is 1000 and h is 500. The corners run round the far rectangle, so
	// neighbours in the array share an edge; SelectVisiblePatches needs that order to build its
	// side planes.
	void locFarCorners(const MapView& aView, f32 (&aCorners)[4][3])
	{
		const f32 w = aView.myFarDistance * std::tan(aView.myFieldOfView / 2.0f);
		const f32 h = w / (aView.myAspect > 0.0f ? aView.myAspect : 1.0f);
		const f32 signs[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
		for (s32 c = 0; c < 4; ++c)
		{
			for (s32 k = 0; k < 3; ++k)
			{
				aCorners[c][k] = aView.myPosition[k] + aView.myFarDistance * aView.myForward[k]
					+ signs[c][0] * w * aView.myRight[k] + signs[c][1] * h * aView.myUp[k];
			}
		}
	}

	// The plane through the camera and two far corners, its normal inward.
	locPlane locSidePlane(const MapView& aView, const f32 (&aA)[3], const f32 (&aB)[3], const f32 (&anInside)[3])
	{
		const f32* p = aView.myPosition;
		const f32 e1[3] = {aA[0] - p[0], aA[1] - p[1], aA[2] - p[2]};
		const f32 e2[3] = {aB[0] - p[0], aB[1] - p[1], aB[2] - p[2]};
		locPlane plane;
		plane.myNormal[0] = e1[1] * e2[2] - e1[2] * e2[1];
		plane.myNormal[1] = e1[2] * e2[0] - e1[0] * e2[2];
		plane.myNormal[2] = e1[0] * e2[1] - e1[1] * e2[0];
		const f32 length = std::sqrt(plane.myNormal[0] * plane.myNormal[0] + plane.myNormal[1] * plane.myNormal[1]
			+ plane.myNormal[2] * plane.myNormal[2]);
		// Two parallel edges have a cross product of zero. The normal then stays zero instead of
		// becoming NaN through a division by zero.
		for (f32& c : plane.myNormal)
			c = length > 0.0f ? c / length : 0.0f;
		plane.myDistance = -(plane.myNormal[0] * p[0] + plane.myNormal[1] * p[1] + plane.myNormal[2] * p[2]);
		const f32 side = plane.myNormal[0] * anInside[0] + plane.myNormal[1] * anInside[1] + plane.myNormal[2] * anInside[2]
			+ plane.myDistance;
		// The cross product may point either way, depending on the order of the corners and the
		// handedness of the axes, so a point inside the view settles the sign. Normal and distance
		// flip together; flipping one alone would move the plane.
		if (side < 0.0f)
		{
			for (f32& c : plane.myNormal)
				c = -c;
			plane.myDistance = -plane.myDistance;
		}
		return plane;
	}

	// True when the box lies wholly behind the plane.
	bool locBehind(const locPlane& aPlane, const f32 (&aMin)[3], const f32 (&aMax)[3])
	{
		// Only the box corner farthest along the normal is tested: the maximum on axes where the
		// normal is positive or zero, the minimum on the others. If that corner is behind, the
		// seven others are too. A box that crosses the plane is kept.
		f32 best = aPlane.myDistance;
		for (s32 k = 0; k < 3; ++k)
			best += aPlane.myNormal[k] * (aPlane.myNormal[k] >= 0.0f ? aMax[k] : aMin[k]);
		return best < 0.0f;
	}
}

void MapRenderer::UpdateVisibleArea()
{
	f32 corners[4][3];
	locFarCorners(myView, corners);
	// The rectangle starts as the camera's own point and grows to take in the four far corners.
	// Without that start, a camera looking level would lose the ground between itself and the far
	// plane. Heights play no part, so the rectangle may be wider than the ground really seen.
	myVisibleMinX = myVisibleMaxX = myView.myPosition[0];
	myVisibleMinZ = myVisibleMaxZ = myView.myPosition[2];
	for (const auto& corner : corners)
	{
		myVisibleMinX = std::min(myVisibleMinX, corner[0]);
		myVisibleMaxX = std::max(myVisibleMaxX, corner[0]);
		myVisibleMinZ = std::min(myVisibleMinZ, corner[2]);
		myVisibleMaxZ = std::max(myVisibleMaxZ, corner[2]);
	}
}

// The cases are in order of priority: a debug level from 0 to 2 beats everything, then come the
// switches that fix a level for the whole pass, and the distance to the patch's centre decides
// last. Level 0 is the finest and 2 the coarsest.
s32 MapRenderer::ChooseLevel(s32 aTile) const
{
	if (myDebugLodLevel >= 0 && myDebugLodLevel <= 2)
		return myDebugLodLevel;
	if (myLodLevels < 1)
		return 0;
	if (myReflectionPassFlag)
		return 2;
	if (myMegamap3DFlag && (myLandscapeMode == 1 || myLandscapeMode == 2))
		return 2;
	const MapPatch& patch = myPatches[aTile];
	const f32 dx = patch.myCentre[0] - myView.myPosition[0];
	const f32 dy = patch.myCentre[1] - myView.myPosition[1];
	const f32 dz = patch.myCentre[2] - myView.myPosition[2];
	const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
	// The view's scale stretches the distance from 136.32 outwards, not from zero. With a factor
	// of 2, a patch at 236.32 counts as 336.32 away, while one at 136.32 stays where it is.
	const f32 scaled = (d - 136.32f) * myView.myLodScaleFactor + 136.32f;
	f32 l1 = myLodDistance1;
	f32 l2 = myLodDistance2;
	// A changed tile with a small crater keeps level 0 for longer: l1 moves two thirds of the way
	// to l2, so 100 and 400 become about 300 and 400. The other changed tiles stretch both limits,
	// provided the wreck directions are off. The general distance scale applies to neither case.
	if (myChangedTiles[aTile] && myWreckDirectionsFlag && myCraterCells[aTile].mySmallCraterFlag)
		l1 = l1 + 0.667f * (l2 - l1);
	else if (myChangedTiles[aTile] && !myWreckDirectionsFlag)
	{
		l1 *= myVeryLowQualityFlag ? 1.25f : 1.5f;
		l2 *= myVeryLowQualityFlag ? 1.75f : 2.0f;
	}
	else
	{
		l1 *= myLodDistanceScale;
		l2 *= myLodDistanceScale;
	}
	if (scaled >= l2)
		return 2;
	return scaled >= l1 ? 1 : 0;
}

// Copies the grid's colours for one level into the patch's CPU array, then sends that range to its
// colour buffer. Array and buffer share one layout: the level-0 vertices first, the reduced
// vertices after them. It returns true when colours were refreshed, so false can mean there was
// nothing to do as well as a failed lock.
bool MapRenderer::UploadPatchColors(MapPatch& aPatch, s32 aTile, s32 aSubTile, s32 aLevel)
{
	if (myLandscapeMode != 1 && myLandscapeMode != 2)
		return false;
	MapPatch::Level& level = aPatch.myLevels[aLevel];
	// The upload frame is kept per level, so a patch that changes level still gets the colours of
	// its new range.
	if (!myTilesToUpload[aTile] || myNoLightColorUploadsFlag || level.myUploadFrame == myFrameNumber)
		return false;
	const s32 side = aPatch.myIsSubTileFlag ? 33 : 65;
	const s32 level0Count = side * side;
	// The patch's first grid point. With 64 cells to a tile, tile 10 starts at column 128 and row
	// 64, and its sub-tile 3 starts at column 160 and row 96.
	const s32 column0 = (aTile % 8) * TILE_CELLS + (aSubTile >= 0 ? 32 * (aSubTile % 2) : 0);
	const s32 row0 = (aTile / 8) * TILE_CELLS + (aSubTile >= 0 ? 32 * (aSubTile / 2) : 0);
	const s32 reduced = aPatch.myLevels[1].myVertexCount;
	if (aPatch.myColors.size() != size_t(level0Count + reduced))
		aPatch.myColors.assign(size_t(level0Count + reduced), NEUTRAL_COLOR);
	// Turns a level-0 vertex number into a grid point, row by row. The clamp repeats the last
	// column or row where a patch reaches past the grid.
	auto gridColor = [&](s32 aVertex) {
		const s32 column = std::min(column0 + aVertex % side, myGridWidth - 1);
		const s32 row = std::min(row0 + aVertex / side, myGridHeight - 1);
		return myVertexColors[size_t(row) * size_t(myGridWidth) + size_t(column)];
	};
	if (aLevel == 0)
	{
		for (s32 k = 0; k < level0Count; ++k)
			aPatch.myColors[size_t(k)] = gridColor(k);
	}
	else
	{
		// Levels 1 and 2 use the first V1 or V2 of the shared reduced vertices.
		const s32 count = std::min(level.myVertexCount, s32(aPatch.myReducedToGrid.size()));
		for (s32 k = 0; k < count; ++k)
			aPatch.myColors[size_t(level0Count + k)] = gridColor(aPatch.myReducedToGrid[size_t(k)]);
	}
	// The part of the colour buffer the level uses.
	QR_Render* render = QR_Render::ourRenderer;
	if (render && aPatch.myColorBuffer)
	{
		const s32 first = aLevel == 0 ? 0 : level0Count;
		const s32 count = aLevel == 0 ? level0Count : std::min(level.myVertexCount, reduced);
		void* memory = nullptr;
		// A failed lock ends the frame's draw (Render stops at the flag).
		if (!render->LockVertexBuffer(aPatch.myColorBuffer, &memory, first, count, false))
		{
			myColorLockFailedFlag = true;
			return false;
		}
		std::memcpy(memory, aPatch.myColors.data() + first, size_t(count) * 4);
		render->UnlockVertexBuffer(aPatch.myColorBuffer);
	}
	// Set only after the copy, so a patch whose lock failed is not taken for uploaded.
	level.myUploadFrame = myFrameNumber;
	++myColorUploadCount;
	return true;
}

// The list is rebuilt for each tile and starts with the base pass; the others follow in the order
// they are drawn. A split tile's four parts share the one list.
void MapRenderer::PlanPasses(s32 aTile, s32 aLevel, std::vector<MapPass>& aPasses) const
{
	aPasses.clear();
	aPasses.push_back(MapPass());
	// The modes built on the fly stream the base pass alone.
	if (myLandscapeMode == 0 || myLandscapeMode == 3)
		return;
	if (myWreckDirectionsFlag && myTilesToUpload[aTile])
	{
		if (myRenderWreckPassFlag)
			aPasses.push_back(MapPass{MapPass::WRECK, 0, 0});
		if (!myMegamap3DFlag)
		{
			const MapCraterCell& cell = myCraterCells[aTile];
			s32 active = 0;
			for (const auto& crater : cell.myCraters)
				active += crater->myActiveFlag ? 1 : 0;
			// Craters go out in groups of up to ten, in four passes at most, so no more than 40
			// are drawn on a tile. With 23 active craters the passes are (0, 10), (10, 10) and
			// (20, 3), and the fourth is skipped because its count is zero.
			for (s32 pass = 0, first = 0; pass < 4; ++pass)
			{
				const s32 count = std::min(10, active - first);
				if (aLevel == 2 || !myRenderExplosionPassesFlag || count <= 0)
					continue;
				aPasses.push_back(MapPass{MapPass::CRATERS, first, count});
				first += count;
			}
		}
	}
	if (myDeployHighlight > 0.0f && myDeploymentMaskTiles[aTile])
		aPasses.push_back(MapPass{MapPass::DEPLOYMENT, 0, 0});
}

void MapRenderer::BuildVertexConstants(f32 (&aConstants)[43][4]) const
{
	std::memset(aConstants, 0, sizeof(aConstants));
	auto set = [&](s32 aRegister, f32 aX, f32 aY, f32 aZ, f32 aW) {
		aConstants[aRegister][0] = aX;
		aConstants[aRegister][1] = aY;
		aConstants[aRegister][2] = aZ;
		aConstants[aRegister][3] = aW;
	};
	// The first two values turn a distance into a fog factor by multiply and add. With fog from
	// 100 to 500 they are -0.0025 and 1.25, which gives 1 at 100 and 0 at 500. The lower limit of
	// 1 avoids a division by zero when start and end meet.
	const f32 fogRange = std::max(1.0f, myView.myFogEnd - myView.myFogStart);
	set(8, -1.0f / fogRange, myView.myFogEnd / fogRange, 1.0f, 2.0f);
	f32 sun[3] = {0.0f, -1.0f, 0.0f};
	if (myMapData)
	{
		const QC_Vector3f& direction = myMapData->GetDirectionalLight().myDirection;
		sun[0] = direction.x;
		sun[1] = direction.y;
		sun[2] = direction.z;
	}
	set(9, -sun[0], -sun[1], -sun[2], 8.0f * myHouseWreckGetYFactor);
	set(10, myView.myPosition[0], myView.myPosition[1], myView.myPosition[2], 0.0f);
	set(11, myView.myNearDistance, 1.0f / myView.myFarDistance, -1.0f, 0.0f);
	set(12, 1.0f / (3.0f * f32(myGridWidth - 1)), 1.0f / (3.0f * f32(myGridHeight - 1)), 1.0f / 24.0f, 0.0f);
	set(13, myDetailTilings[0], myDetailTilings[1], myDeploymentTiling, myMegamapDeploymentTiling);
	if (myMapData)
	{
		// The playable rectangle in cells: first column, first row, last
		// column, last row.
		const s32* area = myMapData->GetPlayableArea();
		const f32 width = f32(std::max(1, area[2] - area[0]));
		const f32 depth = f32(std::max(1, area[3] - area[1]));
		set(14, 3.0f * f32(area[0]), 3.0f * f32(area[1]), 1.0f / (3.0f * width), 1.0f / (3.0f * depth));
	}
	const f32 threshold = std::clamp(myView.myFogThreshold, 0.0f, 1.0f);
	set(15, threshold, 1.0f - threshold, myView.myFogExponent, myExplosionFillOptimize);
	for (s32 row = 0; row < 3; ++row)
		set(16 + row, myDetail3Mapping[row][0], myDetail3Mapping[row][1], myDetail3Mapping[row][2], myDetail3Mapping[row][3]);
	set(19, myDetail3Tilings[0], myDetail3Tilings[1], myDetail3Tilings[2], myDetail3Tilings[3]);
	set(20, myLodDistance2 - 138.24f, 0.01f, 0.0f, 0.0f);
	set(21, 1.2f * myLodDistance2 - 138.24f, 0.01f, 0.0f, 0.0f);
	// Marks the ten crater slots, registers 23 to 42, as empty in the same form WriteCraterSlots
	// uses: w is 1 in the first register and the second is zero from the memset.
	for (s32 slot = 0; slot < 10; ++slot)
		set(23 + 2 * slot, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Fills the ten slots, two registers each, for one crater pass. The active craters are gathered in
// the same order in which PlanPasses counted them, because myFirstCrater is an index among active
// craters, not into the cell's whole list.
void MapRenderer::WriteCraterSlots(s32 aTile, const MapPass& aPass, f32 (&aConstants)[43][4]) const
{
	std::vector<const MapCrater*> active;
	for (const auto& crater : myCraterCells[aTile].myCraters)
	{
		if (crater->myActiveFlag)
			active.push_back(crater.get());
	}
	for (s32 slot = 0; slot < 10; ++slot)
	{
		f32* first = aConstants[23 + 2 * slot];
		f32* second = aConstants[24 + 2 * slot];
		const s32 at = aPass.myFirstCrater + slot;
		// Slots beyond the pass's count are written as well, so nothing is left over from the tile
		// or pass before.
		if (slot >= aPass.myCraterCount || at >= s32(active.size()))
		{
			first[0] = first[1] = first[2] = 0.0f;
			first[3] = 1.0f;
			second[0] = second[1] = second[2] = second[3] = 0.0f;
			continue;
		}
		const MapCrater& crater = *active[size_t(at)];
		first[0] = crater.myU;
		first[1] = crater.myV;
		first[2] = crater.mySize > 0.0f ? 1.0f / crater.mySize : 0.0f;
		first[3] = 0.0f;
		for (s32 k = 0; k < 4; ++k)
			second[k] = crater.myAtlasRect[k];
	}
}

// Takes the tiles under the visible rectangle, drops those outside one of the four side planes,
// and gives the rest their level. It needs the rectangle from UpdateVisibleArea for the same view.
// There is no near or far plane here; the rectangle alone limits the distance.
void MapRenderer::SelectVisiblePatches(std::vector<s32>& aVisibleTiles)
{
	aVisibleTiles.clear();
	myCulledTileCount = 0;
	if (myGridWidth < 2 || myGridHeight < 2)
		return;
	f32 corners[4][3];
	locFarCorners(myView, corners);
	f32 inside[3];
	for (s32 k = 0; k < 3; ++k)
		inside[k] = myView.myPosition[k] + myView.myFarDistance * 0.5f * myView.myForward[k];
	const locPlane planes[4] = {locSidePlane(myView, corners[0], corners[1], inside),
		locSidePlane(myView, corners[1], corners[2], inside), locSidePlane(myView, corners[2], corners[3], inside),
		locSidePlane(myView, corners[3], corners[0], inside)};
	const s32 c0 = std::clamp(s32(myVisibleMinX / 3.0f), 0, myGridWidth - 1);
	const s32 c1 = std::clamp(s32(std::ceil(myVisibleMaxX / 3.0f)), 0, myGridWidth - 1);
	const s32 r0 = std::clamp(s32(myVisibleMinZ / 3.0f), 0, myGridHeight - 1);
	const s32 r1 = std::clamp(s32(std::ceil(myVisibleMaxZ / 3.0f)), 0, myGridHeight - 1);
	const s32 tileColumn0 = c0 / TILE_CELLS;
	// The end is exclusive. A rectangle from x = 100 to 500 covers grid columns 33 to 167, hence
	// tile columns 0 to 2. Off the map's left or right side, both ends clamp to the same grid line
	// and the range comes out empty.
	const s32 tileColumn1 = std::min((c1 + TILE_CELLS - 1) / TILE_CELLS, 8);
	const s32 tileRow0 = r0 / TILE_CELLS;
	const s32 tileRow1 = std::min((r1 + TILE_CELLS - 1) / TILE_CELLS, 8);
	for (s32 r = tileRow0; r < tileRow1; ++r)
	{
		for (s32 c = tileColumn0; c < tileColumn1; ++c)
		{
			const s32 tile = r * 8 + c;
			MapPatch& patch = myPatches[tile];
			const f32 boxMin[3] = {f32(c * 192), patch.myMinHeight, f32(r * 192)};
			const f32 boxMax[3] = {f32(c * 192 + 192), patch.myMaxHeight, f32(r * 192 + 192)};
			bool culledFlag = false;
			for (const locPlane& plane : planes)
				culledFlag = culledFlag || locBehind(plane, boxMin, boxMax);
			if (culledFlag)
			{
				++myCulledTileCount;
				continue;
			}
			patch.myLevel = ChooseLevel(tile);
			patch.myVisibleFrame = myFrameNumber;
			aVisibleTiles.push_back(tile);
		}
	}
}

// The pass flags hold only during the call, and Render() reads them to choose between the normal
// and the reflection path. Calling Render() directly leaves both off, so PrepareFrame does not
// run.
void MapRenderer::Render(bool aReflectionFlag)
{
	myReflectionPassFlag = aReflectionFlag;
	myNormalPassFlag = !aReflectionFlag;
	// The reflection draws level 2 only: the full-resolution count of a
	// frame starts with its normal pass.
	if (!aReflectionFlag)
		myFullResDrawCount = 0;
	++(aReflectionFlag ? myReflectionRenderCount : myMainRenderCount);
	Render();
	myReflectionPassFlag = false;
	myNormalPassFlag = false;
}

// Returns false and leaves the output alone until a normal pass has been started. The order is
// minimum x, minimum z, maximum x, maximum z.
bool MapRenderer::GetVisibleRect(f32 (&aRectOut)[4]) const
{
	if (myMainRenderCount == 0)
		return false;
	aRectOut[0] = myVisibleMinX;
	aRectOut[1] = myVisibleMinZ;
	aRectOut[2] = myVisibleMaxX;
	aRectOut[3] = myVisibleMaxZ;
	return true;
}

// Rows 0 to 2 of the camera's world matrix are its right, up and forward axes, and row 3 its
// position. Without a current view nothing is written, so Render() goes on with the view it had
// before.
bool MapView::ReadCurrentView(MapView& aView)
{
	const QR_View* view = QR_View::ourCurrentView;
	if (!view)
		return false;
	const QR_Camera& camera = view->GetCamera();
	for (s32 k = 0; k < 3; ++k)
	{
		aView.myRight[k] = camera.myWorldMatrix.m[0][k];
		aView.myUp[k] = camera.myWorldMatrix.m[1][k];
		aView.myForward[k] = camera.myWorldMatrix.m[2][k];
		aView.myPosition[k] = camera.myWorldMatrix.m[3][k];
	}
	aView.myFarDistance = camera.myFarPlane;
	aView.myNearDistance = camera.myNearPlane;
	aView.myFieldOfView = camera.myFieldOfView;
	aView.myAspect = camera.myViewportHeight > 0 ? f32(camera.myViewportWidth) / f32(camera.myViewportHeight) : 1.0f;
	aView.myLodScaleFactor = view->myLodScale > 0.0f ? view->myLodScale : 1.0f;
	// The view's fog (the environment's, as the world applies it).
	aView.myFogStart = view->myFogStart;
	aView.myFogEnd = view->myFogEnd;
	aView.myFogThreshold = view->myFogMinimum;
	aView.myFogExponent = view->myFogExponent;
	return true;
}

void MapRenderer::Render()
{
	(void)MapView::ReadCurrentView(myView);
	++myFrameNumber;
	myDrawnPatchCount = 0;
	const f32 saved[4] = {myVisibleMinX, myVisibleMaxX, myVisibleMinZ, myVisibleMaxZ};
	// The reflection leaves the rectangle of the normal view.
	auto restoreRect = [&]() {
		if (!myReflectionPassFlag)
			return;
		myVisibleMinX = saved[0];
		myVisibleMaxX = saved[1];
		myVisibleMinZ = saved[2];
		myVisibleMaxZ = saved[3];
	};
	UpdateVisibleArea();
	if (myNormalPassFlag)
	{
		const s32 columns[2] = {std::max(0, s32(myVisibleMinX / 3.0f)), std::min(myGridWidth - 1, s32(std::ceil(myVisibleMaxX / 3.0f)))};
		const s32 rows[2] = {std::max(0, s32(myVisibleMinZ / 3.0f)), std::min(myGridHeight - 1, s32(std::ceil(myVisibleMaxZ / 3.0f)))};
		PrepareFrame(columns, rows);
	}
	if (!myDeployHighlightFlag)
		myDeployHighlightTarget = 0.0f;
	// The highlight moves towards its target by twice the elapsed time and stops exactly on it:
	// from 0.95 with a step of 0.1 and a target of 1 it becomes 1, not 1.05.
	const f32 step = 2.0f * QI_Time::ourElapsedTime.load(std::memory_order_relaxed);
	myDeployHighlight = myDeployHighlight < myDeployHighlightTarget ? std::min(myDeployHighlight + step, myDeployHighlightTarget)
																	: std::max(myDeployHighlight - step, myDeployHighlightTarget);
	BuildVertexConstants(myVertexConstants);
	// The whole-map mesh stands in for the patches where its pass's switch
	// is on (or it is forced).
	const bool bamLodFlag = myReflectionPassFlag ? myBamLodInReflectionsFlag : myBamLodInNormalViewFlag;
	if (myBamLodInstance && (bamLodFlag || myForceBamLodFlag))
	{
		myDrawCount = 0;
		RenderBamLod();
		restoreRect();
		return;
	}
	std::vector<s32> visible;
	SelectVisiblePatches(visible);
	if ((myLandscapeMode == 1 || myLandscapeMode == 2) && mySharedBuffersNeedRefillFlag && myGridIndexBuffer)
		(void)FillSharedBuffers();
	std::vector<MapPass> passes;
	myDrawCount = 0;
	myColorUploadCount = 0;
	// PlanPasses reads the same flags, so this also turns on the wreck and crater passes for these
	// tiles, not just their colour uploads.
	if (myNormalPassFlag && myUpdateAllDynVertsFlag)
		std::fill(std::begin(myTilesToUpload), std::end(myTilesToUpload), true);
	// The modes built on the fly have no overview of their own.
	if (myLandscapeMode == 0 || myLandscapeMode == 3)
		myMegamap3DFlag = false;
	const bool drawFlag = PrivBeginDraw();
	myColorLockFailedFlag = false;
	const bool streamedFlag = myLandscapeMode == 0 || myLandscapeMode == 3;
	for (s32 tile : visible)
	{
		MapPatch& patch = myPatches[tile];
		const s32 parts = patch.myHasSubTilesFlag ? 4 : 1;
		PlanPasses(tile, patch.myLevel, passes);
		// Restores lost data first, then refreshes colours, then draws. The uploads run even when
		// the draw could not begin. A part in the file modes whose vertices are still lost is
		// skipped, while a streamed part does not depend on that flag. Sub-patches use the whole
		// tile's level, as SelectVisiblePatches sets none on them.
		auto drawPart = [&](MapPatch& aPart, s32 aSubTile) {
			// A failed upload leaves the flag set: it is tried again next time.
			if (aPart.myGpuDataLostFlag && aPart.myVertexBuffer)
				(void)UploadPatchVertices(aPart);
			(void)UploadPatchColors(aPart, tile, aSubTile, patch.myLevel);
			if (!drawFlag || myColorLockFailedFlag)
				return;
			if (streamedFlag)
				PrivDrawStreamed(aPart, tile, aSubTile, patch.myLevel);
			else if (!aPart.myGpuDataLostFlag)
			{
				for (const MapPass& pass : passes)
					PrivDrawPass(aPart, tile, aSubTile, patch.myLevel, pass);
			}
		};
		if (patch.mySubPatches.empty())
			drawPart(patch, -1);
		for (size_t k = 0; k < patch.mySubPatches.size() && !myColorLockFailedFlag; ++k)
			drawPart(patch.mySubPatches[k], s32(k));
		// A colour buffer that could not be locked ends the frame's draw.
		if (myColorLockFailedFlag)
			break;
		myDrawnPatchCount += parts;
		myDrawCount += parts * s32(passes.size());
		if (patch.myLevel < 2)
			myFullResDrawCount += parts * s32(passes.size());
	}
	// Reached after a failed colour lock too, so a draw that began is still ended.
	if (drawFlag)
		PrivEndDraw();
	restoreRect();
}
