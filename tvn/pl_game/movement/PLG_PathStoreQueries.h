// The operations on the match's path store (TVNG_PathManager) that path
// following uses to consume a unit's path point by point and to cut corners.
// A stored path keeps its final point first and its next point last; a path
// id that is not stored counts as an empty path.
//
// The allowed-point test is the unit's path handler's IsClearOfHull: from the
// mover's predicted position in FindShortcutPoint and
// FindFurthestVisiblePathPoint, from the unit's position in
// SkipVisiblePathPoints and AdvanceAlongPath. The line test is the store's
// straight-line test on the path's layer. A query that leaves the path as it
// is asks once whether a detour lies ahead, and tests the hull (the cheaper
// test) before the line. Points are (x, z). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector2f.h"

class PLG_PathHandler;
class TVNG_PathManager;

namespace PLG_PathStore
{
	// Some stored point equals the point exactly.
	bool PathContainsPoint(const TVNG_PathManager& aStore, s32 aPathId, const QC_Vector2f& aPoint);
	// The next point (the last stored one), taken out of the path; aDefault
	// when the path is empty.
	QC_Vector2f PopNextPathPoint(TVNG_PathManager& aStore, s32 aPathId, const QC_Vector2f& aDefault);
	// The furthest of the up to five points before aCurrent (or before the
	// end when aCurrent is not stored) that is allowed and clear from aFrom;
	// else aCurrent. The path is left as it is.
	QC_Vector2f FindShortcutPoint(const TVNG_PathManager& aStore, s32 aPathId, const PLG_PathHandler& aHandler, const QC_Vector2f& aCurrent,
		const QC_Vector2f& aFrom);
	// The furthest of the up to five points beyond the next one that is
	// allowed and clear from the unit; the points before it are taken out
	// (it becomes the next point). aStart when there is none.
	QC_Vector2f SkipVisiblePathPoints(TVNG_PathManager& aStore, const QC_Vector2f& aStart, s32 aPathId, const PLG_PathHandler& aHandler);
	// The farthest point reachable straight from aFrom, walking on from the
	// point after aWaypoint. The path is left as it is.
	QC_Vector2f FindFurthestVisiblePathPoint(const TVNG_PathManager& aStore, s32 aPathId, const PLG_PathHandler& aHandler, const QC_Vector2f& aWaypoint,
		const QC_Vector2f& aFrom);
	// Takes the next point out (when it is allowed, or the unit stands on
	// aCurrent), then every following point that is allowed and clear from
	// the unit; answers the last one taken, aCurrent when none.
	QC_Vector2f AdvanceAlongPath(TVNG_PathManager& aStore, s32 aPathId, const PLG_PathHandler& aHandler, const QC_Vector2f& aCurrent);

	// Takes a reference on the process-wide path-search workspace, making it
	// when there is none. False (and no workspace) when it cannot be made.
	bool CreatePathSearchWorkspace();
	// Deletes the match's path store and releases one reference of the
	// workspace (the last frees it).
	void DestroyPathStore();
}
