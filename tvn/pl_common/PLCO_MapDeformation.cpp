// The map's terrain deformation: explosion brush templates, craters, their
// application to both height grids in eight steps, and the depth of the
// deformed ground. Ground wrecks are in PLCO_MapWreck.cpp.
#include "PLCO_Map.h"

#include "PLCO_MapOverlay.h"
#include "QC_Image.h"
#include "QC_StringUtil.h"
#include "QI_Time.h"
#include "TVNO_CollisionInstance.h"
#include "TVNO_CollisionObject_Heightfield.h"

#include <algorithm>
#include <mutex>
#include <cmath>
#include <cstdio>

namespace
{
	// Builds explosion craters and sinks them into the map step by step. A caller takes a brush
	// template from GetExplosionBrush, cuts a crater from it with GetCrater and registers that
	// with AddOverlay; UpdateDeformations then steps the active overlays until PrivStepOverlay
	// reports the last step. A step moves samples of myGrid and myDeformedGrid through
	// PrivApplyStep, then adds the move to myOffsetMap. That map holds the running offset of each
	// cell and so bounds later changes, whichever overlay makes them.
	s32 locDeformationLimit = PLCO_Map::ourDefaultDeformationLimit;
	constexpr float locStepInterval = 0.1f;
	// The vertical a cell is tested along against a collision object, and the
	// radius of the sphere swept down it.
	constexpr float locObjectTestHeight = 300.0f;
	constexpr float locObjectTestRadius = 7.5f;
}

void PLCO_Map::SetDeformationLimit(s32 aLimit)
{
	locDeformationLimit = std::clamp(aLimit, 0, ourDefaultDeformationLimit);
}

s32 PLCO_Map::GetDeformationLimit()
{
	return locDeformationLimit;
}

PLCO_MapOverlay* PLCO_Map::GetExplosionBrush(s32 aBrushIndex, float aRadius)
{
	if (aBrushIndex < 0 || aBrushIndex >= s32(myBrushes.size()) || !(aRadius > 0.0f) || aRadius > 10000.0f)
		return nullptr;
	char name[96];
	// The radius enters the key with one decimal, so 10.02 and 10.04 share whichever template was
	// built first.
	QC_Format(name, sizeof(name), "expl_rad(%.1f)_brush(%d)", double(aRadius), aBrushIndex);
	if (PLCO_MapOverlay* cached = PLCO_MapOverlay::FindCached(name))
		return cached;
	// The diameter in whole units over 3 units a cell, rounded down: radius 10 gives 20 / 3 = 6
	// cells, and a radius below 1.5 gives none, hence no template.
	const s32 size = s32(float(s32(aRadius * 2.0f)) * 0.33333334f);
	if (size <= 0)
		return nullptr;
	QC_Image* scaled = QC_Image::ScaledCopy(myBrushes[size_t(aBrushIndex)].myHeights, size, size);
	if (!scaled)
		return nullptr;
	PLCO_MapOverlay* overlay = PLCO_MapOverlay::CreateCached(name, PLCO_MapOverlay::KIND_BRUSH_TEMPLATE, size, size);
	s8* changes = overlay->GetOwnChanges();
	// Full strength starts at radius 30. At radius 15 it is a half, so a brush value of 28, which
	// is 100 below the neutral 128, becomes a change of -50.
	const float strength = std::min(aRadius * 0.033333335f, 1.0f);
	s32 greatest = -128;
	s32 smallest = 127;
	for (s32 k = 0; k < size * size; ++k)
	{
		const s32 change = s32(float(s32(scaled->myData[k]) - 128) * strength);
		changes[k] = s8(change);
		greatest = std::max(greatest, change);
		smallest = std::min(smallest, change);
	}
	QC_Image::Delete(scaled);
	overlay->myNegligibleFlag = greatest <= 7 && smallest >= -7;
	overlay->myLargestChange = std::clamp(std::max(greatest, -smallest), 0, 126);
	return overlay;
}

PLCO_MapOverlay* PLCO_Map::GetCrater(float aRadius, s32 aBrushIndex, const QC_Vector3f& aPosition, PLCO_MapOverlay* aTemplate)
{
	if (!aTemplate)
		return nullptr;
	s32 cell[2];
	if (!WorldToCell(QC_Vector3f(aPosition.x - aRadius, 0.0f, aPosition.z - aRadius), cell))
		return nullptr;
	// The far edges have to end before the last column and row: on a 513-wide map a 6-wide crater
	// may start at column 506 but not at 507.
	if (cell[0] + aTemplate->myWidth >= myWidth || cell[1] + aTemplate->myHeight >= myHeight)
		return nullptr;
	char name[128];
	// The key holds the cell, not the exact position. A second equal explosion in that cell finds
	// the same crater, which AddOverlay ignores while it is registered, so the hole gets no
	// deeper.
	QC_Format(name, sizeof(name), "expl_rad(%.1f)_brush(%d)_pos(%d,%d)", double(aRadius), aBrushIndex, cell[0], cell[1]);
	if (PLCO_MapOverlay* cached = PLCO_MapOverlay::FindCached(name))
		return cached;
	PLCO_MapOverlay* crater = PLCO_MapOverlay::CreateCached(name, PLCO_MapOverlay::KIND_CRATER, aTemplate->myWidth, aTemplate->myHeight);
	crater->myFirstColumn = cell[0];
	crater->myFirstRow = cell[1];
	crater->myChanges = aTemplate->myChanges;
	crater->myLargestChange = aTemplate->myLargestChange;
	crater->myNegligibleFlag = aTemplate->myNegligibleFlag;
	crater->myTemplate = aTemplate;
	// The crater reads the template's changes, so it holds a reference of its own until its
	// destructor; the caller's reference is not used up.
	aTemplate->AddReference();
	return crater;
}

void PLCO_Map::AddOverlay(PLCO_MapOverlay* anOverlay)
{
	// A finished overlay has myApplied back at null, so only the search of myAllOverlays keeps it
	// from being applied twice.
	if (!anOverlay || anOverlay->myNegligibleFlag || anOverlay->myApplied
		|| std::find(myAllOverlays.begin(), myAllOverlays.end(), anOverlay) != myAllOverlays.end())
		return;
	// This reference belongs to myAllOverlays; myActiveOverlays borrows the pointer, so dropping
	// an overlay from it releases nothing.
	anOverlay->AddReference();
	anOverlay->myApplied = new s8[size_t(anOverlay->myWidth) * size_t(anOverlay->myHeight)]();
	anOverlay->myLastStepTime = 0.0f;
	myAllOverlays.push_back(anOverlay);
	myActiveOverlays.push_back(anOverlay);
}

// A rigidity map of n texels a side over a grid of W samples: cell x lies
// in texel x n / (W - 1), so a 513-wide map is read cell for cell and a map
// of half size (or the coarse 256) takes cells 2t and 2t + 1 from texel t;
// the grid's last cell reads the last texel.
s32 PLCO_Map::PrivRigidity(s32 aX, s32 aZ) const
{
	const s32 x = std::min(s32(s64(aX) * myRigidityWidth / std::max(myWidth - 1, 1)), myRigidityWidth - 1);
	const s32 z = std::min(s32(s64(aZ) * myRigidityHeight / std::max(myHeight - 1, 1)), myRigidityHeight - 1);
	return myRigidity[size_t(x) + size_t(z) * size_t(myRigidityWidth)];
}

s32 PLCO_Map::PrivCoarseRigidity(s32 aX, s32 aZ) const
{
	const s32 x = std::min(s32(s64(aX) * 256 / std::max(myWidth - 1, 1)), 255);
	const s32 z = std::min(s32(s64(aZ) * 256 / std::max(myHeight - 1, 1)), 255);
	return myCoarseRigidity[size_t(x) + size_t(z) * 256];
}

// Runs the current step on one grid. Both grids are done before myOffsetMap changes, so they
// settle on the same h for a cell and differ only through the water test and the clamp. Only one
// of the two calls records, so the move is counted once.
void PLCO_Map::PrivApplyStep(PLCO_MapOverlay& anOverlay, u16* aGrid, bool aRecordFlag)
{
	// Compared as a float: a water level between two samples keeps the ground
	// above it, not one sample below.
	const float waterFloor = (myWaterLevel + 1.5f) * 512.0f;
	for (s32 row = 0; row < anOverlay.myHeight; ++row)
	{
		const s32 z = anOverlay.myFirstRow + row;
		if (z < 0 || z >= myHeight)
			continue;
		for (s32 column = 0; column < anOverlay.myWidth; ++column)
		{
			const s32 x = anOverlay.myFirstColumn + column;
			if (x < 0 || x >= myWidth)
				continue;
			const s32 k = column + row * anOverlay.myWidth;
			s32 h = PLCO_MapOverlay::StepPart(anOverlay.myChanges[k], anOverlay.myStepCount);
			if (h == 0)
				continue;
			s32 limit = anOverlay.myLargestChange;
			if (anOverlay.myKind == PLCO_MapOverlay::KIND_CRATER)
				limit -= PrivRigidity(x, z);
			limit -= PrivCoarseRigidity(x, z);
			// Rigidity uses up the limit: a largest change of 96 with rigidities 30 and 10 leaves
			// 56, or locDeformationLimit if that is lower. A negative rest counts as 0.
			const s32 m = limit >= 0 ? std::min(limit, locDeformationLimit) : 0;
			const s32 offset = myOffsetMap[size_t(x) + size_t(z) * size_t(myWidth)];
			// Shortens the move until the total offset fits. With m at 56 and an offset of -50, an
			// h of -16 shrinks to -6; at -56 already, it shrinks to 0 and the cell is left alone.
			while (h != 0 && (offset + h < -m || offset + h > m))
				h += h > 0 ? -1 : 1;
			if (h == 0)
				continue;
			u16& sample = aGrid[size_t(x) + size_t(z) * size_t(myWidth)];
			// One unit of change is 32 sample steps, or 1/16 world unit, the factor
			// GetDeformationDepth divides by.
			const s32 moved = s32(sample) + 32 * h;
			if (float(moved) < waterFloor)
				continue;
			sample = u16(std::clamp(moved, 0, 65535));
			if (aRecordFlag)
				anOverlay.myApplied[k] = s8(anOverlay.myApplied[k] + h);
		}
	}
}

void PLCO_Map::UpdateDeformations()
{
	const float now = QI_Time::ourCurrentTime.load();
	for (size_t i = 0; i < myActiveOverlays.size();)
	{
		PLCO_MapOverlay& overlay = *myActiveOverlays[i];
		// The order of the tests matters: PrivStepOverlay runs only when a step is due, and its
		// true result, the last step, leads to the erase below. An overlay takes at most one step
		// per call, so a long gap is not caught up.
		if (overlay.myFinishedFlag || now - overlay.myLastStepTime < locStepInterval || !PrivStepOverlay(overlay, now))
		{
			++i;
			continue;
		}
		myActiveOverlays.erase(myActiveOverlays.begin() + s64(i));
	}
}

void PLCO_Map::RestoreOverlay(PLCO_MapOverlay* anOverlay, s32 aStepCount, float aLastStepTime)
{
	AddOverlay(anOverlay);
	const auto active = std::find(myActiveOverlays.begin(), myActiveOverlays.end(), anOverlay);
	if (active == myActiveOverlays.end())
		return;
	// Replays the steps at once, without the interval. For a newly added overlay eight or more
	// finish it; after fewer, UpdateDeformations goes on from aLastStepTime.
	for (s32 step = 0; step < aStepCount; ++step)
	{
		if (PrivStepOverlay(*anOverlay, aLastStepTime))
		{
			myActiveOverlays.erase(active);
			return;
		}
	}
}

bool PLCO_Map::PrivStepOverlay(PLCO_MapOverlay& anOverlay, float aNow)
{
	// The heights change under the change lock.
	std::unique_lock<std::shared_mutex> lock(myChangeLock);
	const s32 fromX = anOverlay.myFirstColumn;
	const s32 fromZ = anOverlay.myFirstRow;
	const s32 toX = anOverlay.myFirstColumn + anOverlay.myWidth;
	const s32 toZ = anOverlay.myFirstRow + anOverlay.myHeight;
	PrivApplyStep(anOverlay, myGrid, false);
	myField->Refresh(fromX, fromZ, toX, toZ);
	PrivApplyStep(anOverlay, myDeformedGrid, true);
	myDeformedField->Refresh(fromX, fromZ, toX, toZ);
	const s32 limit = locDeformationLimit;
	for (s32 row = 0; row < anOverlay.myHeight; ++row)
		for (s32 column = 0; column < anOverlay.myWidth; ++column)
		{
			const s32 x = anOverlay.myFirstColumn + column;
			const s32 z = anOverlay.myFirstRow + row;
			s8& applied = anOverlay.myApplied[column + row * anOverlay.myWidth];
			if (x >= 0 && z >= 0 && x < myWidth && z < myHeight && applied != 0)
			{
				s8& offset = myOffsetMap[size_t(x) + size_t(z) * size_t(myWidth)];
				offset = s8(std::clamp(s32(offset) + s32(applied), -limit, limit));
			}
			// Cleared after every step, or the next one would add this move to myOffsetMap again.
			applied = 0;
		}
	myLastStepTime = aNow;
	anOverlay.myLastStepTime = aNow;
	if (++anOverlay.myStepCount < PLCO_MapOverlay::ourStepCount)
		return false;
	anOverlay.myFinishedFlag = true;
	delete[] anOverlay.myApplied;
	anOverlay.myApplied = nullptr;
	if (anOverlay.myKind == PLCO_MapOverlay::KIND_CRATER)
	{
		s32 deepest = 127;
		for (s32 row = 0; row < anOverlay.myHeight; ++row)
			for (s32 column = 0; column < anOverlay.myWidth; ++column)
			{
				const s32 x = anOverlay.myFirstColumn + column;
				const s32 z = anOverlay.myFirstRow + row;
				if (x < myWidth && z < myHeight)
					deepest = std::min(deepest, s32(GetOffset(x, z)));
			}
		anOverlay.myDeepestOffset = s8(deepest);
	}
	myLastChangeTime = aNow;
	myLastChangeFrame = QI_Time::ourFrameCounter.load();
	return true;
}

float PLCO_Map::GetDeformationDepth(const QC_Vector3f& aPosition, float aRadius, const s32 aRect[4], const TVNO_CollisionInstance* anObject) const
{
	if (!std::isfinite(aPosition.x) || !std::isfinite(aPosition.z))
		return 0.0f;
	s32 cell[2];
	WorldToCell(aPosition, cell);
	// A radius that is not a number reaches one cell, as a small one does.
	const s32 reach = aRadius / 3.0f > 1.0f ? s32(std::min(aRadius / 3.0f, 1000.0f)) : 1;
	const s32 x0 = std::max({cell[0] - reach, aRect[0], 0});
	const s32 z0 = std::max({cell[1] - reach, aRect[1], 0});
	const s32 x1 = std::min({cell[0] + reach, aRect[2], myWidth - 1});
	const s32 z1 = std::min({cell[1] + reach, aRect[3], myHeight - 1});
	const float originY = anObject ? anObject->GetPosition().y : 0.0f;
	bool anyFlag = false;
	s32 smallest = 0;
	for (s32 z = z0; z <= z1; ++z)
		for (s32 x = x0; x <= x1; ++x)
		{
			if (anObject)
			{
				// With an object given, a cell counts only when a sphere swept from 300 above the
				// object's position down to its height hits the object.
				const QC_Vector3f top(3.0f * float(x), originY + locObjectTestHeight, 3.0f * float(z));
				const QC_Vector3f bottom(top.x, originY, top.z);
				if (!anObject->IntersectSphere(top, bottom, locObjectTestRadius))
					continue;
			}
			const s32 offset = GetOffset(x, z);
			if (!anyFlag || offset < smallest)
				smallest = offset;
			anyFlag = true;
		}
	// Depth is positive downwards: a lowest offset of -40 gives 2.5 world units, and ground raised
	// by 16 in every counted cell gives -1.
	return anyFlag ? float(-smallest) / 16.0f : 0.0f;
}

bool PLCO_Map::GetExplosionBrushAtlasRect(s32 aBrushIndex, float (&aRectOut)[4]) const
{
	if (aBrushIndex < 0 || aBrushIndex >= s32(myBrushes.size()) || myAtlasColumns <= 0 || myAtlasRows <= 0)
		return false;
	const s32* cells = myBrushes[size_t(aBrushIndex)].myAtlasCells;
	aRectOut[0] = float(cells[0]) / float(myAtlasColumns);
	aRectOut[1] = float(cells[1]) / float(myAtlasRows);
	aRectOut[2] = float(cells[2]) / float(myAtlasColumns);
	aRectOut[3] = float(cells[3]) / float(myAtlasRows);
	return true;
}
