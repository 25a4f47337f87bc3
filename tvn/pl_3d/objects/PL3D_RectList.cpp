/*
 * Sorts the given corners into lowest and highest, then filters the list in place.
 */
#include "PL3D_RectList.h"

#include <algorithm>

void PL3D_RectList::RemoveMatching(const f32 aRect[4], PL3D_RectList& aList)
{
	const f32 minX = std::min(aRect[0], aRect[2]);
	const f32 minZ = std::min(aRect[1], aRect[3]);
	const f32 maxX = std::max(aRect[0], aRect[2]);
	const f32 maxZ = std::max(aRect[1], aRect[3]);
	QC_GrowingArray<PL3D_RectRecord>& rects = aList.myRects;
	// The walk runs downwards, so the last record moved into slot i has already been compared.
	for (s32 i = rects.Count() - 1; i >= 0; --i)
	{
		const PL3D_RectRecord& record = rects[i];
		if (record.myMinX == minX && record.myMinZ == minZ && record.myMaxX == maxX && record.myMaxZ == maxZ)
		{
			rects[i] = rects[rects.Count() - 1];
			(void)rects.SetSize(rects.Count() - 1);
		}
	}
}
