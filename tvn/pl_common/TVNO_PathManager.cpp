/*
 * Keeps paths in a map from id to pointer and serves way points from the end of each path's list.
 * New paths, found or copied, go through PrivStore, which takes the next id and hands over to
 * AddPath. The way point methods look the path up, test straight lines with IsLineClear on the
 * path's own type as the layer, and differ in how much they consume. An unknown id gives a default
 * answer, not an error.
 */
#include "TVNO_PathManager.h"

#include "QC_Debug.h"

#include "TVNAI_Path.h"
#include "TVNO_NavMeshManager.h"

#include <algorithm>

// Frees the paths but leaves their pointers in the map, which goes with the store right after.
TVNO_PathManager::~TVNO_PathManager()
{
	std::vector<s32> ids;
	GetPathIds(ids);
	for (const s32 id : ids)
		delete GetPath(id);
}

void TVNO_PathManager::GetPathIds(std::vector<s32>& aIdsOut) const
{
	aIdsOut.clear();
	for (u32 slot = 0; slot < myPathsById.GetSize(); ++slot)
	{
		if (myPathsById.IsUsed(slot))
			aIdsOut.push_back(myPathsById.GetKey(slot));
	}
	// Slots follow the hash map's layout, so sorting is what makes the order depend on the ids
	// alone.
	std::sort(aIdsOut.begin(), aIdsOut.end());
}

s32 TVNO_PathManager::PrivStore(TVNAI_Path* aPath)
{
	// A path the store cannot take is released and answered as no path.
	s32 id = myNextId++;
	if (!AddPath(aPath, id))
	{
		QC_ERROR("TVNO_PathManager: path %d cannot be stored", id);
		delete aPath;
		return -1;
	}
	return id;
}

bool TVNO_PathManager::AddPath(TVNAI_Path* aPath, s32 anId)
{
	u32 slot;
	// Refused rather than overwritten: the map holds the owning pointer, and replacing it would
	// leak the earlier path. On false the caller still owns aPath.
	if (myPathsById.FindSlot(anId, slot))
		return false;
	myPathsById.GetOrAdd(anId) = aPath;
	return true;
}

s32 TVNO_PathManager::CreatePath(const QC_Vector2f& aFrom, const QC_Vector2f& aTo, s32 aLayer)
{
	TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	if (!mesh)
		return -1;
	TVNAI_Path* path = mesh->FindPath(QC_Vector3f(aFrom.x, 0.0f, aFrom.y), QC_Vector3f(aTo.x, 0.0f, aTo.y), aLayer);
	return path ? PrivStore(path) : -1;
}

s32 TVNO_PathManager::CopyPath(s32 anId, const QC_Vector2f& aLast, const QC_Vector2f& aFirst)
{
	const TVNAI_Path* stored = GetPath(anId);
	if (!stored)
		return -1;
	TVNAI_Path* copy = new TVNAI_Path(0, stored->GetPathType());
	// Stored points a, b become aFirst, a, b, aLast. As paths are consumed from the end, a
	// follower of the copy is given aLast first.
	copy->AddWaypoint(aFirst);
	for (s32 i = 0; i < stored->GetWaypointCount(); ++i)
		copy->AddWaypoint(stored->GetWaypoint(i));
	copy->AddWaypoint(aLast);
	return PrivStore(copy);
}

float TVNO_PathManager::GetPathLength(s32 anId) const
{
	const TVNAI_Path* path = GetPath(anId);
	return path ? path->GetLength() : 0.0f;
}

void TVNO_PathManager::DeletePath(s32 anId)
{
	TVNAI_Path* path = nullptr;
	if (myPathsById.Find(anId, path))
	{
		(void)myPathsById.RemoveKey(anId);
		delete path;
	}
}

TVNAI_Path* TVNO_PathManager::GetPath(s32 anId) const
{
	TVNAI_Path* path = nullptr;
	return myPathsById.Find(anId, path) ? path : nullptr;
}

bool TVNO_PathManager::AddWaypoint(s32 anId, const QC_Vector2f& aPoint)
{
	TVNAI_Path* path = GetPath(anId);
	if (!path)
		return false;
	path->AddWaypoint(aPoint);
	return true;
}

void TVNO_PathManager::PopReachableWaypoint(QC_Vector2f& aOut, s32 anId, const QC_Vector2f& aFrom, const QC_Vector2f& aDefault)
{
	// Written before anything else so that the early return answers the default; aOut must
	// therefore not be the same object as aFrom.
	aOut = aDefault;
	TVNAI_Path* path = GetPath(anId);
	if (!path || path->GetWaypointCount() == 0)
		return;
	// The last way point is taken without a line test, so a path that is not empty always yields a
	// point. For A, B, C, D with C visible and B hidden, the answer is C and A, B remain; A is not
	// tested, even if it could be seen.
	aOut = path->GetWaypointFromEnd(0);
	path->RemoveLastWaypoint();
	while (path->GetWaypointCount() > 0 && IsLineClear(aFrom, path->GetWaypointFromEnd(0), path->GetPathType()))
	{
		aOut = path->GetWaypointFromEnd(0);
		path->RemoveLastWaypoint();
	}
}

s32 TVNO_PathManager::PrivFindVisible(const TVNAI_Path& aPath, const QC_Vector2f& aFrom, QC_Vector2f& aOut) const
{
	// Tries the farthest candidate first. The last way point (k = 0) is not tested, which leaves 0
	// free to mean that none is visible.
	for (s32 k = 5; k >= 1; --k)
	{
		const QC_Vector2f& candidate = aPath.GetWaypointFromEnd(k);
		if (IsLineClear(aFrom, candidate, aPath.GetPathType()))
		{
			aOut = candidate;
			return k;
		}
	}
	return 0;
}

void TVNO_PathManager::SkipToVisibleWaypoint(QC_Vector2f& aOut, s32 anId, const QC_Vector2f& aFrom, const QC_Vector2f& aDefault)
{
	aOut = aDefault;
	TVNAI_Path* path = GetPath(anId);
	if (!path || path->GetWaypointCount() == 0)
		return;
	s32 k = PrivFindVisible(*path, aFrom, aOut);
	// Removes the k points after the chosen one, which itself stays as the new last point. With
	// eight way points and k = 3, points 5, 6 and 7 (from 0) go and point 4 is kept.
	if (k > 0)
		path->RemoveLastWaypoints(k);
}

void TVNO_PathManager::PeekVisibleWaypoint(QC_Vector2f& aOut, s32 anId, const QC_Vector2f& aFrom, const QC_Vector2f& aDefault)
{
	aOut = aDefault;
	const TVNAI_Path* path = GetPath(anId);
	if (!path || path->GetWaypointCount() == 0)
		return;
	PrivFindVisible(*path, aFrom, aOut);
}

bool TVNO_PathManager::IsLineClear(const QC_Vector2f& aFrom, const QC_Vector2f& aTo, s32 aLayer) const
{
	const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	// The manager tests its segments from the second point to the first.
	return !mesh || !mesh->CrossesBlockingEdge(QC_Vector3f(aTo.x, 0.0f, aTo.y), QC_Vector3f(aFrom.x, 0.0f, aFrom.y), aLayer);
}
