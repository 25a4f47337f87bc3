/*
 * Picks the waypoint a unit should steer at next and uses up its stored path from the last index
 * down to index 0. The queries look the path up by id and treat a null path as having no points.
 * Some only read it, while PopNextPathPoint, SkipVisiblePathPoints and AdvanceAlongPath also
 * remove the points passed. Shortcuts are judged by the handler's hull test and the store's line
 * test. The last two functions handle the lifetime of the store and of the search workspace, which
 * is shared by reference count.
 */
#include "PLG_PathStoreQueries.h"

#include "PLG_PathHandler.h"
#include "PLG_Unit.h"
#include "TVNAI_Path.h"
#include "TVNG_PathManager.h"
#include "TVNO_PolygonSearch.h"

namespace
{
	// A unit this close (squared, planar) to its waypoint stands on it.
	constexpr f32 locOnWaypointSquared = 0.4f;
	// How far beyond a point a shortcut looks.
	constexpr s32 locMaxLookAhead = 5;

	const TVNAI_Path* locPath(const TVNG_PathManager& aStore, s32 aPathId)
	{
		return aStore.GetPath(aPathId);
	}

	// The height is dropped, so the y of the result holds the world z.
	QC_Vector2f locUnitPosition(const PLG_PathHandler& aHandler)
	{
		const QC_Vector3f& position = *aHandler.GetUnit()->GetPosition();
		return QC_Vector2f(position.x, position.z);
	}

	f32 locDistanceSquared(const QC_Vector2f& aA, const QC_Vector2f& aB)
	{
		const QC_Vector2f d = aA - aB;
		return d.x * d.x + d.y * d.y;
	}

	s32 locMin(s32 aA, s32 aB) { return aA < aB ? aA : aB; }
	s32 locMax(s32 aA, s32 aB) { return aA > aB ? aA : aB; }
}

bool PLG_PathStore::PathContainsPoint(const TVNG_PathManager& aStore, s32 aPathId, const QC_Vector2f& aPoint)
{
	const TVNAI_Path* path = locPath(aStore, aPathId);
	for (s32 i = 0; path && i < path->GetWaypointCount(); ++i)
	{
		const QC_Vector2f& point = path->GetWaypoint(i);
		// The comparison is exact, so it finds points copied unchanged from the path; a recomputed
		// coordinate may miss.
		if (point.x == aPoint.x && point.y == aPoint.y)
			return true;
	}
	return false;
}

QC_Vector2f PLG_PathStore::PopNextPathPoint(TVNG_PathManager& aStore, s32 aPathId, const QC_Vector2f& aDefault)
{
	TVNAI_Path* path = aStore.GetPath(aPathId);
	if (!path || path->GetWaypointCount() == 0)
		return aDefault;
	// Taken as a copy, so the answer does not depend on the path's storage once the point is
	// removed.
	const QC_Vector2f next = path->GetWaypointFromEnd(0);
	path->RemoveLastWaypoint();
	return next;
}

QC_Vector2f PLG_PathStore::FindShortcutPoint(const TVNG_PathManager& aStore, s32 aPathId, const PLG_PathHandler& aHandler, const QC_Vector2f& aCurrent,
	const QC_Vector2f& aFrom)
{
	const TVNAI_Path* path = locPath(aStore, aPathId);
	const s32 count = path ? path->GetWaypointCount() : 0;
	s32 k = count - 1;
	for (s32 i = 0; i < count; ++i)
	{
		const QC_Vector2f& point = path->GetWaypoint(i);
		if (point.x == aCurrent.x && point.y == aCurrent.y)
		{
			k = i - 1;
			break;
		}
	}
	// Nothing is left to cut when aCurrent sits at index 0 or 1, or when it is not stored and the
	// path has at most one point.
	if (k <= 0)
		return aCurrent;
	const s32 tries = locMin(count - 1, locMaxLookAhead);
	for (s32 t = 0; t < tries; ++t)
	{
		// The lowest index comes first, so the first candidate to pass is the furthest. Near the
		// end of the path the index is clamped: with k = 3 and tries = 5 the loop looks at 0, 0,
		// 0, 1, 2.
		const QC_Vector2f& candidate = path->GetWaypoint(locMax(0, k - tries + t));
		if (aStore.IsLineClear(aFrom, candidate, path->GetPathType()) && aHandler.IsClearOfHull(candidate))
			return candidate;
	}
	return aCurrent;
}

QC_Vector2f PLG_PathStore::SkipVisiblePathPoints(TVNG_PathManager& aStore, const QC_Vector2f& aStart, s32 aPathId, const PLG_PathHandler& aHandler)
{
	TVNAI_Path* path = aStore.GetPath(aPathId);
	const s32 count = path ? path->GetWaypointCount() : 0;
	if (count <= 1)
		return aStart;
	const QC_Vector2f unit = locUnitPosition(aHandler);
	const bool detourAheadFlag = aHandler.IsDetourAhead();
	// Goes from the furthest candidate back to the nearest, so a blocked point in between does not
	// stop a longer jump. With 8 points i starts at 5 and tests index 2.
	for (s32 i = locMin(count - 1, locMaxLookAhead); i >= 1; --i)
	{
		const QC_Vector2f candidate = path->GetWaypoint(locMax(0, count - i - 1));
		if (aHandler.IsClearOfHull(unit, candidate, detourAheadFlag) && aStore.IsLineClear(unit, candidate, path->GetPathType()))
		{
			// Removing i points leaves the candidate as the last one: 8 points less 5 leaves
			// indices 0 to 2, and the candidate was index 2.
			path->RemoveLastWaypoints(i);
			return candidate;
		}
	}
	return aStart;
}

QC_Vector2f PLG_PathStore::FindFurthestVisiblePathPoint(const TVNG_PathManager& aStore, s32 aPathId, const PLG_PathHandler& aHandler,
	const QC_Vector2f& aWaypoint, const QC_Vector2f& aFrom)
{
	const TVNAI_Path* path = locPath(aStore, aPathId);
	const s32 count = path ? path->GetWaypointCount() : 0;
	if (count == 0)
		return aWaypoint;
	const bool onWaypointFlag = locDistanceSquared(aFrom, aWaypoint) < locOnWaypointSquared;
	const bool detourAheadFlag = aHandler.IsDetourAhead();
	// The walk restarts at the waypoint's first place in the path (the
	// waypoint may be stored more than once), or at the point after it.
	s32 restart = count - 1;
	for (s32 i = 0; i < count; ++i)
	{
		const QC_Vector2f& point = path->GetWaypoint(i);
		if (point.x != aWaypoint.x || point.y != aWaypoint.y)
			continue;
		// Only the hull is tested here; the line to the chosen point is tested in the walk below.
		restart = i > 0 && (onWaypointFlag || aHandler.IsClearOfHull(path->GetWaypoint(i - 1), detourAheadFlag)) ? i - 1 : i;
		break;
	}
	if (restart <= 0)
		return aWaypoint;
	// Stays the answer even if this point fails the tests in the first pass of the loop.
	QC_Vector2f answer = path->GetWaypoint(restart);
	// Walks outward and stops at the first point that fails, so unlike SkipVisiblePathPoints it
	// never jumps over a blocked one.
	for (s32 i = restart; i >= 0; --i)
	{
		const QC_Vector2f& point = path->GetWaypoint(i);
		if (!aHandler.IsClearOfHull(point, detourAheadFlag) || !aStore.IsLineClear(aFrom, point, path->GetPathType()))
			break;
		answer = point;
	}
	return answer;
}

QC_Vector2f PLG_PathStore::AdvanceAlongPath(TVNG_PathManager& aStore, s32 aPathId, const PLG_PathHandler& aHandler, const QC_Vector2f& aCurrent)
{
	TVNAI_Path* path = aStore.GetPath(aPathId);
	if (!path || path->GetWaypointCount() == 0)
		return aCurrent;
	const QC_Vector2f unit = locUnitPosition(aHandler);
	QC_Vector2f answer = aCurrent;
	const QC_Vector2f& next = path->GetWaypointFromEnd(0);
	// The first point needs no line test: a clear hull is enough, or the unit standing on
	// aCurrent, without which it could wait there for good.
	if (aHandler.IsClearOfHull(unit, next) || locDistanceSquared(unit, aCurrent) < locOnWaypointSquared)
	{
		// Copied before the removal, because next may refer into the path.
		answer = next;
		path->RemoveLastWaypoint();
	}
	// May empty the path, in which case the answer is its final point.
	while (path->GetWaypointCount() > 0)
	{
		const QC_Vector2f& point = path->GetWaypointFromEnd(0);
		if (!aStore.IsLineClear(unit, point, path->GetPathType()) || !aHandler.IsClearOfHull(unit, point))
			break;
		answer = point;
		path->RemoveLastWaypoint();
	}
	return answer;
}

bool PLG_PathStore::CreatePathSearchWorkspace()
{
	// An existing workspace gains one reference per call, which DestroyPathStore later gives back.
	if (TVNO_PolygonSearch* search = TVNO_PolygonSearch::GetInstance())
	{
		search->AddReference();
		return true;
	}
	return TVNO_PolygonSearch::Create() != nullptr;
}

void PLG_PathStore::DestroyPathStore()
{
	// Only a store that was made holds a reference of the workspace.
	if (!TVNG_PathManager::ourInstance)
		return;
	delete TVNG_PathManager::ourInstance;
	// Cleared so that a second call stops at the guard above and does not release the workspace
	// twice.
	TVNG_PathManager::ourInstance = nullptr;
	if (TVNO_PolygonSearch* search = TVNO_PolygonSearch::GetInstance())
		search->Release();
}
