/*
 * Keeps the id of one path in the shared store and answers waypoint, passability and length
 * questions from that path and the navigation mesh. A detour runs as one chain from SetDetourHull:
 * find where the way enters and leaves the hull, make both points outline vertices, drop needless
 * corners, walk the outline in both directions, then push the chosen way onto the path while the
 * follower is steered along. What remains is the hull and the exit node, which restrict later
 * waypoints as long as the path holds that node. A path and a follower must be in place before a
 * hull is handed in.
 */
#include "PLG_PathHandler.h"

#include "PLCO_Map.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_PathStoreQueries.h"
#include "PLG_Unit.h"
#include "QC_AABBHull2f.h"
#include "QC_Debug.h"
#include "QC_CommandLine.h"
#include "QC_Geometry.h"
#include "QC_HybridArray.h"
#include "TVNAI_Path.h"
#include "TVNG_PathManager.h"
#include "TVNO_DebugRenderer.h"
#include "TVNO_NavMeshManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// These type names are the keys by which CreateDynamicMember recognises saved records. A
	// renamed one is not matched in an existing save, and its records are then skipped without an
	// error.
	const char* const locDetourPointType = "QC_Vector3f";
	// A detour's obstacle hull under way: its exit node, its merged boxes
	// and its outline points (keys 1 to n in order).
	const char* const locExitNodeType = "PLG_PathHandler::ExitNode";
	const char* const locHullBoxType = "QC_AABBHull2f::Box";
	const char* const locHullPointType = "QC_AABBHull2f::Point";
	// Most boxes or outline points a loaded hull takes.
	constexpr s32 locMaxSavedHullParts = 4096;
	// A detour asked to keep its direction stays within this angle (radians)
	// of the way from the unit to its predicted waypoint.
	constexpr f32 locMaxDetourAngle = 1.0f;

	constexpr u32 locPathColour = 0xFF00FF00;
	constexpr u32 locHullColour = 0xFFFF8000;
	constexpr u32 locWorkColour = 0xFF00FFFF;
	constexpr u32 locDetourColour = 0xFFFF00FF;

	// The y of a planar point carries the world z, here and wherever a 3-D point is built back
	// from one.
	QC_Vector2f locFlat(const QC_Vector3f& aPoint) { return QC_Vector2f(aPoint.x, aPoint.z); }

	// Zero when the two vectors are parallel or one of them is null; locAddContacts tells crossing
	// from parallel edges by it.
	f32 locCross(const QC_Vector2f& aU, const QC_Vector2f& aV) { return aU.x * aV.y - aU.y * aV.x; }

	// Contacts of a segment with an outline, as parameters along it: two an
	// edge at most and the segment's ends, inside the array for the common
	// outlines.
	using Contacts = QC_HybridArray<f32, 64>;

	// Where the segment a-b touches the edge p-q, as parameters along a-b
	// (ends included; both ends of an overlap when they run along each other).
	void locAddContacts(const QC_Vector2f& aA, const QC_Vector2f& aB, const QC_Vector2f& aP, const QC_Vector2f& aQ, Contacts& someContacts)
	{
		const QC_Vector2f ab = aB - aA;
		const QC_Vector2f pq = aQ - aP;
		const QC_Vector2f ap = aP - aA;
		const f32 denominator = locCross(ab, pq);
		const f32 lengthSquared = ab.x * ab.x + ab.y * ab.y;
		if (denominator != 0.0f)
		{
			// Solves a + t * ab = p + s * pq by crossing both sides with pq and with ab. For a (0,
			// 0), b (10, 0), p (4, -2), q (4, 2) the denominator is 40, t = 16 / 40 = 0.4 and s =
			// 20 / 40 = 0.5, so the edge is hit in its middle at x = 4.
			const f32 t = locCross(ap, pq) / denominator;
			const f32 s = locCross(ap, ab) / denominator;
			if (t >= 0.0f && t <= 1.0f && s >= 0.0f && s <= 1.0f)
				someContacts.Add(t);
		}
		else if (locCross(ap, ab) == 0.0f && lengthSquared > 0.0f)
		{
			// Both lie on one line: each end of the edge is projected onto a-b. The length test
			// above keeps a segment of zero length out of this division.
			for (const QC_Vector2f& end : {aP, aQ})
			{
				const f32 t = ((end.x - aA.x) * ab.x + (end.y - aA.y) * ab.y) / lengthSquared;
				if (t >= 0.0f && t <= 1.0f)
					someContacts.Add(t);
			}
		}
	}

	// The segment runs through the inside of the hull: some piece of it
	// between two of its contacts with the outline has its middle inside a
	// box (edges excluded). Touching a corner or running along an edge does
	// not count.
	bool locCrossesHull(const QC_AABBHull2f& aHull, const QC_Vector2f& aA, const QC_Vector2f& aB)
	{
		// The parameters 0 and 1 go in as well, so that the pieces before the first and after the
		// last contact are tested too, and a segment that never meets the outline still gets its
		// middle tested. With contacts at 0.4 and 0.6 the middles are 0.2, 0.5 and 0.8, and a box
		// between the contacts is found at 0.5.
		const s32 count = aHull.GetOutlinePointCount();
		Contacts contacts;
		contacts.Add(0.0f);
		contacts.Add(1.0f);
		for (s32 i = 0; i < count; ++i)
			locAddContacts(aA, aB, aHull.GetOutlinePoint((i + count - 1) % count), aHull.GetOutlinePoint(i), contacts);
		std::sort(contacts.GetData(), contacts.GetData() + contacts.Count());
		for (s32 i = 1; i < contacts.Count(); ++i)
		{
			// A corner that is touched gives the same parameter from both of its edges; such an
			// empty piece is skipped by the comparison below.
			const f32 middle = 0.5f * (contacts[i - 1] + contacts[i]);
			if (contacts[i] > contacts[i - 1] && aHull.IsInsideOpen(aA + (aB - aA) * middle))
				return true;
		}
		return false;
	}

	// Exact on purpose of use: it finds points again that were copied, such as the entry and exit
	// among the outline vertices. A recomputed point that differs in the last bit would not match.
	bool locEquals(const QC_Vector2f& aA, const QC_Vector2f& aB) { return aA.x == aB.x && aA.y == aB.y; }

	s32 locFindVertex(const QC_GrowingArray<QC_Vector2f>& somePoints, const QC_Vector2f& aPoint)
	{
		for (s32 i = 0; i < somePoints.Count(); ++i)
		{
			if (locEquals(somePoints[i], aPoint))
				return i;
		}
		return -1;
	}

	// Heading of the horizontal vector (dx, dz).
	f32 locHeading(const QC_Vector2f& aVector) { return std::atan2(aVector.x, aVector.y); }

	// Whether the navigation mesh has the layer; a missing layer (or mesh)
	// blocks nothing.
	const TVNO_NavMeshManager* locMesh(s32 aLayer)
	{
		const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
		return mesh && mesh->HasLayer(aLayer) ? mesh : nullptr;
	}
}

PLG_PathHandler::PLG_PathHandler(u32 anId, PLG_Unit* aUnit, s32 aPathType)
	: PLCO_Persistent<PLG_PathHandler>(anId)
	, myUnit(aUnit)
	, myPathId(ourNoPath)
	, myPathType(aPathType)
	, myOverridePathType(ourNoPathType)
	, myUseAvoidanceDebugFlag(QC_CommandLine::IsPresent("avoidance_debug"))
	, myAvoidanbleFlag(true)
	, myDetourFinishedFlag(true)
	, myExitNode(0.0f, 0.0f)
	, myHull(nullptr)
	, myFollower(nullptr)
{
	// Both arrays, like the null hull above, must be ready before LoadMembers, since a load
	// appends detour points and creates the hull through CreateDynamicMember. The finished flag is
	// not stored and starts true, so a loaded hull can be dropped once its exit node has left the
	// path.
	myDetour.Init(2, 1);
	myWorkPolygon.Init(20, 10);
	AddMemoryMember("myPathId", &myPathId);
	AddMemoryMember("myPathType", &myPathType);
	AddMemoryMember("myOverridePathType", &myOverridePathType);
	AddMemoryMember("myUseAvoidanceDebugFlag", &myUseAvoidanceDebugFlag);
	AddMemoryMember("myAvoidanbleFlag", &myAvoidanbleFlag);
	// Kept over the path id and type as the saved stream has it.
	AddMemoryMember("myExitNode", &myPathId, u32(2 * sizeof(s32)));
	// Comes after the registrations, as the load fills the members registered by then.
	LoadMembers();
	// Saved flags are bytes: any value but 0 is set.
	for (bool* flag : {&myUseAvoidanceDebugFlag, &myAvoidanbleFlag})
	{
		// The byte is read by copy because a bool holding something other than 0 or 1 must not be
		// read as a bool. A stored 2 becomes true.
		u8 byte = 0;
		std::memcpy(&byte, flag, 1);
		*flag = byte != 0;
	}
}

PLG_PathHandler::~PLG_PathHandler()
{
	// Frees the hull alone; giving the path back to the store is the work of ClearPath.
	delete myHull;
}

TVNAI_Path* PLG_PathHandler::GetPath() const
{
	// The path is looked up by id at each call and belongs to the store. A non-null answer also
	// proves that the store exists, which the callers rely on when they dereference its instance
	// without a test.
	const TVNG_PathManager* store = TVNG_PathManager::ourInstance;
	return store && myPathId != ourNoPath ? store->GetPath(myPathId) : nullptr;
}

// The old path goes first, even when the new search then fails; in that case the waypoint methods
// answer the destination itself.
bool PLG_PathHandler::RequestPath(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, s32 aPathTypeOverride, s32 aPathIndex)
{
	TVNG_PathManager* store = TVNG_PathManager::ourInstance;
	if (store && myPathId != ourNoPath)
		store->DeletePath(myPathId);
	myPathId = ourNoPath;
	// Set before the search, because GetCurrentPathType picks the layer from it: a unit of type 1
	// with override 0 searches layer 0, with override -1 layer 1.
	myOverridePathType = aPathTypeOverride;
	if (store)
	{
		// The store keeps a path's final point first: the search runs from
		// the destination back to the unit, and a copy gets the destination
		// as its first point and the unit's position as its last.
		if (aPathIndex < 0)
			myPathId = store->CreatePath(locFlat(aTo), locFlat(aFrom), GetCurrentPathType());
		else
			myPathId = store->CopyPath(aPathIndex, locFlat(aFrom), locFlat(aTo));
	}
	// The hull's exit node was a point of the old path, so the hull has no meaning for the new
	// one.
	delete myHull;
	myHull = nullptr;
	return myPathId != ourNoPath;
}

// The override path type stays as the last order set it, and IsStraightLineFree goes on using its
// layer until the next RequestPath. Calling this without a path is harmless to the store, as no
// delete is sent for the id -1.
void PLG_PathHandler::ClearPath()
{
	if (myPathId != ourNoPath)
	{
		if (TVNG_PathManager* store = TVNG_PathManager::ourInstance)
			store->DeletePath(myPathId);
	}
	myPathId = ourNoPath;
	delete myHull;
	myHull = nullptr;
}

// For a stored path D, C, B the unit is walking to B. Advancing takes B out and answers C; without
// advancing, C is read as the second point from the end and B stays. With B alone left, the call
// without advancing answers aTo.
QC_Vector2f PLG_PathHandler::NextPathPoint(const QC_Vector3f& aTo, bool anAdvanceFlag)
{
	TVNAI_Path* path = GetPath();
	QC_Vector2f next = locFlat(aTo);
	if (!path)
		return next;
	if (anAdvanceFlag)
	{
		(void)PLG_PathStore::PopNextPathPoint(*TVNG_PathManager::ourInstance, myPathId, next);
		if (path->GetWaypointCount() > 0)
			next = path->GetWaypointFromEnd(0);
	}
	else if (path->GetWaypointCount() > 1)
		next = path->GetWaypointFromEnd(1);
	return next;
}

QC_Vector3f PLG_PathHandler::NextWaypoint(const QC_Vector3f& /*aFrom*/, const QC_Vector3f& aTo, bool anAdvanceFlag)
{
	// Tested here as well so that a unit without a path gets aTo with its own height, not the
	// ground height.
	if (!GetPath())
		return aTo;
	const QC_Vector2f next = NextPathPoint(aTo, anAdvanceFlag);
	return QC_Vector3f(next.x, GetGroundHeight(next.x, next.y), next.y);
}

// aFrom matters only without advancing. The handler passes itself along so that the store query
// can put its tests to the unit's layer and hull.
QC_Vector2f PLG_PathHandler::OptimizedPathPoint(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, bool anAdvanceFlag)
{
	if (!GetPath())
		return locFlat(aTo);
	TVNG_PathManager& store = *TVNG_PathManager::ourInstance;
	return anAdvanceFlag ? PLG_PathStore::SkipVisiblePathPoints(store, locFlat(aTo), myPathId, *this)
						 : PLG_PathStore::FindFurthestVisiblePathPoint(store, myPathId, *this, locFlat(aTo), locFlat(aFrom));
}

QC_Vector3f PLG_PathHandler::OptimizedWaypoint(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, bool anAdvanceFlag)
{
	if (!GetPath())
		return aTo;
	const QC_Vector2f point = OptimizedPathPoint(aFrom, aTo, anAdvanceFlag);
	return QC_Vector3f(point.x, GetGroundHeight(point.x, point.y), point.y);
}

// Without a map no point is outside.
bool PLG_PathHandler::PrivIsInsideMap(const QC_Vector2f& aPoint) const
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	return !map || map->IsInsidePlayableArea(aPoint.x, aPoint.y);
}

bool PLG_PathHandler::IsPassable(const QC_Vector3f& aPosition) const
{
	if (!PrivIsInsideMap(locFlat(aPosition)))
		return false;
	// Tests the unit's own layer even under an override, unlike IsStraightLineFree, which follows
	// the override.
	const TVNO_NavMeshManager* mesh = locMesh(myPathType);
	return !mesh || mesh->IsPositionFree(aPosition, myPathType);
}

bool PLG_PathHandler::IsStraightLineFree(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const
{
	const s32 layer = GetCurrentPathType();
	const TVNO_NavMeshManager* mesh = locMesh(layer);
	return !mesh || mesh->IsSegmentClear(aFrom, aTo, layer);
}

// Leaves the current path alone: the searched one has its own id and is deleted before returning.
// The override is not considered, so the answer holds for the unit's own path type. Callers must
// tell the -1 from a length.
f32 PLG_PathHandler::PathLength(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const
{
	const TVNO_NavMeshManager* mesh = locMesh(myPathType);
	if (!mesh || mesh->IsSegmentClear(aFrom, aTo, myPathType))
		return (aTo - aFrom).Length();
	TVNG_PathManager* store = TVNG_PathManager::ourInstance;
	const s32 id = store ? store->CreatePath(locFlat(aTo), locFlat(aFrom), myPathType) : ourNoPath;
	if (id == ourNoPath)
		return -1.0f;
	const f32 length = store->GetPathLength(id);
	store->DeletePath(id);
	return length;
}

bool PLG_PathHandler::PathContainsPoint(const QC_Vector2f& aPoint) const
{
	const TVNG_PathManager* store = TVNG_PathManager::ourInstance;
	return store && myPathId != ourNoPath && PLG_PathStore::PathContainsPoint(*store, myPathId, aPoint);
}

QC_Vector2f PLG_PathHandler::PrivUnitPosition() const
{
	// The origin stands in when there is no unit.
	return myUnit ? locFlat(*myUnit->GetPosition()) : QC_Vector2f(0.0f, 0.0f);
}

QC_Vector2f PLG_PathHandler::PrivPredictedPosition() const
{
	return myFollower ? locFlat(myFollower->GetPredictedPosition()) : PrivUnitPosition();
}

// Not a plain query: it deletes the hull once the exit node has left the path, so pointers from
// GetHull do not outlast it. IsDetourAhead gives the same answer without the deletion.
bool PLG_PathHandler::IsDetourActive()
{
	if (!myHull)
		return false;
	if (PathContainsPoint(myExitNode))
		return true;
	// False only while SetDetourHull builds. The new exit node is not on the path then, and
	// without this test a call made from the follower's operations would delete the hull the build
	// is still using.
	if (myDetourFinishedFlag)
	{
		delete myHull;
		myHull = nullptr;
	}
	return false;
}

bool PLG_PathHandler::IsClearOfHull(const QC_Vector2f& aPoint) const
{
	return IsClearOfHull(aPoint, IsDetourAhead());
}

bool PLG_PathHandler::IsClearOfHull(const QC_Vector2f& aFrom, const QC_Vector2f& aTo) const
{
	return IsClearOfHull(aFrom, aTo, IsDetourAhead());
}

bool PLG_PathHandler::IsDetourAhead() const
{
	return myHull && PathContainsPoint(myExitNode);
}

bool PLG_PathHandler::IsClearOfHull(const QC_Vector2f& aPoint, bool aDetourAheadFlag) const
{
	return IsClearOfHull(PrivPredictedPosition(), aPoint, aDetourAheadFlag);
}

// The flag must be the current answer of IsDetourAhead: with true and no hull the null pointer
// would be used.
bool PLG_PathHandler::IsClearOfHull(const QC_Vector2f& aFrom, const QC_Vector2f& aTo, bool aDetourAheadFlag) const
{
	// Only a detour that still lies ahead restricts the way.
	if (!aDetourAheadFlag)
		return true;
	// An end inside settles the matter without walking the outline.
	if (myHull->IsInsideOpen(aFrom) || myHull->IsInsideOpen(aTo))
		return false;
	return !locCrossesHull(*myHull, aFrom, aTo);
}

// The held hull is deleted first, so aHull must not be the one GetHull answers. After a failed
// build the new hull is still held; IsDetourActive drops it as soon as it finds that the path
// lacks the stored exit node.
bool PLG_PathHandler::SetDetourHull(QC_AABBHull2f* aHull, bool aSameDirectionFlag)
{
	delete myHull;
	myHull = aHull;
	if (!myHull)
		return false;
	myDetourFinishedFlag = false;
	const bool builtFlag = PrivBuildDetour(aSameDirectionFlag);
	myDetourFinishedFlag = true;
	return builtFlag;
}

// Chooses by which ends lie inside the hull. With both outside, the segment's near and far hits
// serve, and a way that misses the hull needs no detour and fails. An end exactly on an edge
// counts as outside here.
bool PLG_PathHandler::PrivFindEntryAndExit(const QC_Vector2f& aUnit, const QC_Vector2f& aWaypoint, QC_Vector2f& anEntry, QC_Vector2f& anExit)
{
	const bool unitInsideFlag = myHull->IsInsideOpen(aUnit);
	const bool waypointInsideFlag = myHull->IsInsideOpen(aWaypoint);
	if (!unitInsideFlag && !waypointInsideFlag)
		return myHull->IntersectSegmentNearFar(aUnit, aWaypoint, anEntry, anExit);
	// A unit inside leaves by the nearest outline point; one outside enters where its way to the
	// waypoint meets the outline.
	if (unitInsideFlag ? !myHull->ClosestPoint(aUnit, anEntry) : !myHull->IntersectSegment(aUnit, aWaypoint, anEntry))
		return false;
	// The segment is given in reverse, from the waypoint to the unit, to get the hit on the
	// waypoint's side.
	if (!waypointInsideFlag)
		return myHull->IntersectSegment(aWaypoint, aUnit, anExit);
	// The waypoint lies in the hull: leave it where the path comes out,
	// between the first path point (from the next one on) outside every box
	// and the point before it.
	const TVNAI_Path* path = GetPath();
	// Runs from the next point, stored last, towards the final point at index 0. For a stored path
	// D, C, B with B and C in the hull, inside ends as C and the exit is sought between D and C.
	// When the whole path lies inside, the exit does not exist and the build fails.
	QC_Vector2f inside = aWaypoint;
	for (s32 i = path->GetWaypointCount() - 1; i >= 0; --i)
	{
		const QC_Vector2f& point = path->GetWaypoint(i);
		// Edges count as inside here, so a path point lying on the outline is passed over.
		if (myHull->IsInsideClosed(point))
		{
			inside = point;
			continue;
		}
		if (!myHull->IntersectSegment(point, inside, anExit))
			return myHull->ClosestPoint(aWaypoint, anExit);
		return true;
	}
	return false;
}

// Drops corners that can be cut without running through the hull, which are its notches and points
// along straight edges. In an L of the boxes (0, 0)-(10, 4) and (0, 0)-(4, 10) the notch (4, 4)
// goes, since (10, 4)-(4, 10) stays outside, while (10, 4) stays, since (10, 0)-(4, 4) cuts a box.
void PLG_PathHandler::PrivSimplify(const QC_Vector2f& anEntry, const QC_Vector2f& anExit)
{
	myWorkPolygon.SetSize(0);
	for (s32 i = 0; i < myHull->GetOutlinePointCount(); ++i)
		myWorkPolygon.Add(myHull->GetOutlinePoint(i));
	bool removedFlag = true;
	while (removedFlag && myWorkPolygon.Count() > 3)
	{
		// Each pass removes at most one vertex and starts again, because a removal gives its
		// neighbours new neighbours. A pass that removes nothing ends the loop.
		removedFlag = false;
		const s32 count = myWorkPolygon.Count();
		for (s32 i = 0; i < count; ++i)
		{
			const QC_Vector2f& vertex = myWorkPolygon[i];
			// PrivChooseWay looks for these two in the polygon, so they must survive.
			if (locEquals(vertex, anEntry) || locEquals(vertex, anExit))
				continue;
			const QC_Vector2f& before = myWorkPolygon[(i + count - 1) % count];
			const QC_Vector2f& after = myWorkPolygon[(i + 1) % count];
			if (locCrossesHull(*myHull, before, after))
				continue;
			(void)myWorkPolygon.RemoveAtIndex(i);
			removedFlag = true;
			break;
		}
	}
}

// Collects the vertices from aFrom to aTo, both included, and the length between them. A blocked
// piece only clears the answer; the walk goes on, so that the length is complete for the
// comparison. Of four points P0 to P3, the edge P1-P2 and the vertices P1 and P2 are tested.
bool PLG_PathHandler::PrivWalk(s32 aFrom, s32 aTo, s32 aStep, QC_GrowingArray<QC_Vector2f>& aWay, f32& aLength) const
{
	const s32 count = myWorkPolygon.Count();
	aWay.SetSize(0);
	aLength = 0.0f;
	bool validFlag = true;
	// Adding count keeps the index from going negative: from 0 with step -1 and 5 vertices it
	// becomes 4.
	for (s32 i = aFrom;; i = (i + aStep + count) % count)
	{
		const QC_Vector2f& point = myWorkPolygon[i];
		if (aWay.Count() > 0)
		{
			const QC_Vector2f& last = aWay[aWay.Count() - 1];
			aLength += (point - last).Length();
			// Every edge but the first and the last must be free.
			if (aWay.Count() > 1 && i != aTo && !IsStraightLineFree(QC_Vector3f(last.x, 0.0f, last.y), QC_Vector3f(point.x, 0.0f, point.y)))
				validFlag = false;
		}
		// Every vertex but the first and the last must be inside and passable.
		if (aWay.Count() > 0 && i != aTo && !IsPassable(QC_Vector3f(point.x, 0.0f, point.y)))
			validFlag = false;
		// Added before the end test so that aTo belongs to the way. The count limit ends the walk
		// if aTo is never met.
		aWay.Add(point);
		if (i == aTo || aWay.Count() > count)
			break;
	}
	return validFlag;
}

// Takes the shorter of the two ways that hold, the second when they are equally long. With 30 free
// and 20 blocked the way of 30 is taken. The earlier detour points are replaced only on success.
bool PLG_PathHandler::PrivChooseWay(const QC_Vector2f& anEntry, const QC_Vector2f& anExit)
{
	const s32 entry = locFindVertex(myWorkPolygon, anEntry);
	const s32 exit = locFindVertex(myWorkPolygon, anExit);
	// When entry and exit coincide, both searches give the same index and there is nothing to walk
	// around.
	if (entry < 0 || exit < 0 || entry == exit)
		return false;
	QC_GrowingArray<QC_Vector2f> first;
	QC_GrowingArray<QC_Vector2f> second;
	first.Init(myWorkPolygon.Count() + 1, 4);
	second.Init(myWorkPolygon.Count() + 1, 4);
	f32 firstLength = 0.0f;
	f32 secondLength = 0.0f;
	// Both walks start at the exit, as the path stores later points first: the detour can then be
	// pushed in list order.
	const bool firstValidFlag = PrivWalk(exit, entry, 1, first, firstLength);
	const bool secondValidFlag = PrivWalk(exit, entry, -1, second, secondLength);
	if ((firstLength <= 0.0f && secondLength <= 0.0f) || (!firstValidFlag && !secondValidFlag))
		return false;
	const bool takeFirstFlag =
		(firstLength > 0.0f && firstValidFlag && firstLength < secondLength) || secondLength <= 0.0f || !secondValidFlag;
	// A way chosen only because the other one fails must hold itself.
	if (takeFirstFlag ? (firstLength <= 0.0f || !firstValidFlag) : (secondLength <= 0.0f || !secondValidFlag))
		return false;
	const QC_GrowingArray<QC_Vector2f>& way = takeFirstFlag ? first : second;
	myDetour.SetSize(0);
	for (s32 i = 0; i < way.Count(); ++i)
		myDetour.Add(way[i]);
	return true;
}

bool PLG_PathHandler::PrivBuildDetour(bool aSameDirectionFlag)
{
	// Everything that can refuse the detour comes before the first change to the path, so a failed
	// build leaves the path and the mover's waypoint as they were.
	TVNG_PathManager* store = TVNG_PathManager::ourInstance;
	TVNAI_Path* path = GetPath();
	if (!path || !myFollower || myHull->GetOutlinePointCount() < 3)
		return false;
	const QC_Vector2f unit = PrivUnitPosition();
	const QC_Vector2f waypoint = myFollower->GetPredictedWaypoint();

	QC_Vector2f entry;
	QC_Vector2f exit;
	if (!PrivFindEntryAndExit(unit, waypoint, entry, exit))
		return false;
	// Entry and exit usually lie within an edge; inserting them makes them vertices that the walks
	// can start and end at.
	QC_Vector2f unused;
	s32 edge = 0;
	if (myHull->ClosestPoint(entry, unused, &edge))
		(void)myHull->InsertPoint(entry, edge);
	// Searched only after the entry went in, because that insertion may have moved the edge
	// numbers.
	if (myHull->ClosestPoint(exit, unused, &edge))
		(void)myHull->InsertPoint(exit, edge);

	PrivSimplify(entry, exit);
	if (!PrivChooseWay(entry, exit))
		return false;

	if (aSameDirectionFlag)
	{
		// Both headings point from the target back to the unit, which leaves the angle between
		// them unchanged. A point 0.8 rad off the way passes, one 1.5 rad off refuses the detour
		// as a whole.
		const f32 wayHeading = locHeading(unit - waypoint);
		for (s32 i = 0; i < myDetour.Count(); ++i)
		{
			if (QC_AngleDifference(locHeading(unit - myDetour[i]), wayHeading) > locMaxDetourAngle)
			{
				myDetour.SetSize(0);
				return false;
			}
		}
	}

	// Path points inside the hull are given up first; left in place, they would lead the unit back
	// into the obstacle after the detour. This goes through the follower so that the mover's
	// waypoint keeps up with the path.
	if (myHull->IsInsideOpen(waypoint) && path->GetWaypointCount() > 0)
	{
		// Each advance takes one point; stop when the mover takes none.
		for (s32 count = path->GetWaypointCount(); count > 0 && myHull->IsInsideOpen(path->GetWaypointFromEnd(0));)
		{
			myFollower->AdvanceWaypoint();
			const s32 left = path->GetWaypointCount();
			if (left >= count)
				break;
			count = left;
		}
	}
	else
		myFollower->SetWaypoint(waypoint);

	// The exit is pushed first and therefore reached last, so its presence on the path shows that
	// the detour is not yet passed.
	myExitNode = myDetour[0];
	for (s32 i = 0; i < myDetour.Count(); ++i)
	{
		const QC_Vector2f& point = myDetour[i];
		(void)store->AddWaypoint(myPathId, point);
		// Each call replaces the point before, so the mover ends up heading for the last point
		// pushed.
		myFollower->SetDetourWaypoint(point);
		// Stops at the first point the unit can reach straight, which saves the rest of the
		// outline. For the way exit, A, B, entry with A in reach, only the exit and A are pushed,
		// and the unit walks to A, then to the exit. A unit in the hull or on its edge gets the
		// full way.
		if (!myHull->IsInsideClosed(unit) && !locCrossesHull(*myHull, unit, point) &&
			IsStraightLineFree(QC_Vector3f(point.x, 0.0f, point.y), QC_Vector3f(unit.x, 0.0f, unit.y)))
			break;
	}
	return true;
}

f32 PLG_PathHandler::GetGroundHeight(f32 aX, f32 aZ)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	return map ? map->GetGroundY(aX, aZ, true, true) : 0.0f;
}

void PLG_PathHandler::DebugDraw() const
{
	TVNO_DebugRenderer* renderer = TVNO_DebugRenderer::GetCurrent();
	if (!renderer)
		return;
	// Raises a point above the ground; the differing heights keep path and hull lines apart where
	// they coincide.
	auto lift = [](const QC_Vector2f& aPoint, f32 aHeight) { return QC_Vector3f(aPoint.x, GetGroundHeight(aPoint.x, aPoint.y) + aHeight, aPoint.y); };
	if (const TVNAI_Path* path = GetPath())
	{
		for (s32 i = 1; i < path->GetWaypointCount(); ++i)
			renderer->DrawLine(lift(path->GetWaypoint(i - 1), 4.0f), lift(path->GetWaypoint(i), 4.0f), 1.0f, locPathColour);
		if (path->GetWaypointCount() > 0)
		{
			const QC_Vector3f final = lift(path->GetWaypoint(0), 0.0f);
			renderer->DrawSphere(final.x, final.y, final.z, 0.6f, locPathColour, 0);
		}
	}
	// Joins each point to the one before it and the first to the last. With no points the loop
	// does not run, so the remainder by zero is never formed.
	auto drawLoop = [&](s32 aCount, auto aPoint, u32 aColour) {
		for (s32 i = 0; i < aCount; ++i)
			renderer->DrawLine(lift(aPoint((i + aCount - 1) % aCount), 10.0f), lift(aPoint(i), 10.0f), 1.0f, aColour);
	};
	if (myHull)
		drawLoop(myHull->GetOutlinePointCount(), [this](s32 anIndex) { return myHull->GetOutlinePoint(anIndex); }, locHullColour);
	// The work polygon and the detour are left from the last build and are drawn even after the
	// hull is gone.
	drawLoop(myWorkPolygon.Count(), [this](s32 anIndex) { return myWorkPolygon[anIndex]; }, locWorkColour);
	const f32 unitHeight = (myUnit ? myUnit->GetPosition()->y : 0.0f) + 5.0f;
	for (s32 i = 1; i < myDetour.Count(); ++i)
	{
		renderer->DrawLine(QC_Vector3f(myDetour[i - 1].x, unitHeight, myDetour[i - 1].y), QC_Vector3f(myDetour[i].x, unitHeight, myDetour[i].y), 1.0f,
			locDetourColour);
	}
}

// Stops at the first record that cannot be made and answers false; records written up to then are
// not taken back.
bool PLG_PathHandler::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myDetour.Count(); ++i)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locDetourPointType, u32(i + 1));
		if (!member)
			return false;
		member->AddFloatParameter("x", myDetour[i].x);
		member->AddFloatParameter("y", myDetour[i].y);
		member->AddFloatParameter("z", myDetour[i].y);
	}
	// The hull and the exit node decide whether the detour still lies ahead
	// and which waypoints it leaves open: a loaded unit goes on around the
	// same obstacle.
	// The exit node outlives its hull: a detour that fails to build keeps
	// the one before.
	PLCO_PersistentDynamicMember* exit = aLump.PersistDynamicMember(locExitNodeType, 0);
	if (!exit)
		return false;
	exit->AddFloatParameter("x", myExitNode.x);
	exit->AddFloatParameter("z", myExitNode.y);
	if (!myHull)
		return true;
	for (s32 i = 0; i < myHull->GetMergedBoxCount(); ++i)
	{
		const QC_AABBHull2f::Box& box = myHull->GetMergedBox(i);
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locHullBoxType, u32(i + 1));
		if (!member)
			return false;
		member->AddFloatParameter("minX", box.minX);
		member->AddFloatParameter("minY", box.minY);
		member->AddFloatParameter("maxX", box.maxX);
		member->AddFloatParameter("maxY", box.maxY);
	}
	for (s32 i = 0; i < myHull->GetOutlinePointCount(); ++i)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locHullPointType, u32(i + 1));
		if (!member)
			return false;
		member->AddFloatParameter("x", myHull->GetOutlinePoint(i).x);
		member->AddFloatParameter("y", myHull->GetOutlinePoint(i).y);
	}
	return true;
}

// Rebuilds the lists by appending and does not look at the keys, so records have to arrive in the
// order they were saved for the outline to keep its shape.
bool PLG_PathHandler::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const char* type = aMember.GetTypeName();
	if (std::strcmp(type, locDetourPointType) == 0)
	{
		myDetour.Add(QC_Vector2f(aMember.GetFloatParameter("x"), aMember.GetFloatParameter("z")));
		return true;
	}
	const bool exitFlag = std::strcmp(type, locExitNodeType) == 0;
	const bool boxFlag = std::strcmp(type, locHullBoxType) == 0;
	const bool pointFlag = std::strcmp(type, locHullPointType) == 0;
	// A type not known here is no error, and the load goes on.
	if (!exitFlag && !boxFlag && !pointFlag)
		return true;
	if (exitFlag)
	{
		myExitNode = QC_Vector2f(aMember.GetFloatParameter("x"), aMember.GetFloatParameter("z"));
		return true;
	}
	// Made by the first box or outline point to arrive; a save without a hull thus leaves it null.
	if (!myHull)
		myHull = new QC_AABBHull2f();
	// Boxes and outline points are counted separately: with 4096 boxes held, the next box is
	// refused, while outline points are still taken.
	if ((boxFlag ? myHull->GetMergedBoxCount() : myHull->GetOutlinePointCount()) >= locMaxSavedHullParts)
	{
		QC_ERROR("PLG_PathHandler::CreateDynamicMember(): more than %d %s records", locMaxSavedHullParts, type);
		return false;
	}
	if (boxFlag)
		myHull->AddMergedBox(QC_AABBHull2f::Box{ aMember.GetFloatParameter("minX"), aMember.GetFloatParameter("minY"),
			aMember.GetFloatParameter("maxX"), aMember.GetFloatParameter("maxY") });
	else
		myHull->AddOutlinePoint(QC_Vector2f(aMember.GetFloatParameter("x"), aMember.GetFloatParameter("y")));
	return true;
}
