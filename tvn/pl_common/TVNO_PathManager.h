// TVNO_PathManager: the store of movement routes that units and computer
// players refer to by a small integer id. It finds paths on the navigation
// mesh (TVNO_NavMeshManager::FindPath), stores them under the next id (ids
// start at 0 and are never reused), hands out, extends, copies and deletes
// them, and serves the follow logic: way points are consumed from the end of
// a path's list (the last way point is the next one to reach), skipping way
// points that can be reached in a straight line. Points are (x, z).
//
// The store owns its paths. One thread at a time.
#pragma once

#include "QC_HashMap.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"

#include <vector>

class TVNAI_Path;

class TVNO_PathManager
{
public:
	TVNO_PathManager() = default;
	TVNO_PathManager(const TVNO_PathManager&) = delete;
	TVNO_PathManager& operator=(const TVNO_PathManager&) = delete;

	// The id of a new path found on the layer; -1 when none is found (or there
	// is no navigation mesh).
	virtual s32 CreatePath(const QC_Vector2f& aFrom, const QC_Vector2f& aTo, s32 aLayer);
	// A new path of the stored one's type: aFirst, its way points, aLast; -1
	// when the id is not stored.
	virtual s32 CopyPath(s32 anId, const QC_Vector2f& aLast, const QC_Vector2f& aFirst);
	// The stored path's length; 0 for an id that is not stored.
	virtual float GetPathLength(s32 anId) const;
	// Deletes the path; an id that is not stored is ignored.
	virtual void DeletePath(s32 anId);
	virtual TVNAI_Path* GetPath(s32 anId) const;
	// Appends the point; false when the id is not stored.
	virtual bool AddWaypoint(s32 anId, const QC_Vector2f& aPoint);
	// aOut = the farthest way point of the run at the end of the path that is
	// reachable in a straight line from aFrom (at least the last one); all of
	// them are consumed. aDefault when the id is not stored or the path is empty.
	virtual void PopReachableWaypoint(QC_Vector2f& aOut, s32 anId, const QC_Vector2f& aFrom, const QC_Vector2f& aDefault);
	// aOut = the first way point visible from aFrom among the 6th, 5th, ...
	// 2nd from the end (the path's first when it is shorter); the way points
	// after it are consumed. aDefault and no change when none is visible.
	virtual void SkipToVisibleWaypoint(QC_Vector2f& aOut, s32 anId, const QC_Vector2f& aFrom, const QC_Vector2f& aDefault);
	// SkipToVisibleWaypoint without consuming anything.
	virtual void PeekVisibleWaypoint(QC_Vector2f& aOut, s32 anId, const QC_Vector2f& aFrom, const QC_Vector2f& aDefault);
	virtual ~TVNO_PathManager();
	// No blocking edge of the layer crosses the segment (true without a
	// navigation mesh, and, with an error line, for a layer it lacks).
	virtual bool IsLineClear(const QC_Vector2f& aFrom, const QC_Vector2f& aTo, s32 aLayer) const;

	s32 GetPathCount() const { return s32(myPathsById.Count()); }

protected:
	// Stores aPath under anId (the store then owns it); false when the id is
	// stored already.
	[[nodiscard]] bool AddPath(TVNAI_Path* aPath, s32 anId);

	// The stored paths' ids in increasing order (a persistent store saves
	// them in that order), emptying aIdsOut first.
	void GetPathIds(std::vector<s32>& aIdsOut) const;

	// A persistent store saves and restores the paths under their ids and
	// the next free id. Every change goes through AddPath and DeletePath.
	QC_HashMap<s32, TVNAI_Path*> myPathsById;
	s32 myNextId = 0;

private:
	s32 PrivStore(TVNAI_Path* aPath);
	// The visible candidate's k (5 ... 1) and point; 0 when none is visible.
	s32 PrivFindVisible(const TVNAI_Path& aPath, const QC_Vector2f& aFrom, QC_Vector2f& aOut) const;
};
