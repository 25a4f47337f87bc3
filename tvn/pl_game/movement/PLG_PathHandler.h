// A unit's link to path finding. It asks the match's path store
// (TVNG_PathManager) for a path of the unit's path type, holds the id of that
// path, hands the movement handler the next or the optimised waypoint through
// the path store queries (PLG_PathStoreQueries.h), answers straight-line and
// path-length questions for its path type, and gives the path back when the
// order ends. A stored path keeps its final point first and its next point
// last; the point the unit mover walks to stays stored as the next point
// until the unit reaches it (NextWaypoint with advancing then takes it out).
//
// Detours: when the avoidance finds units in the way it hands over an
// obstacle hull made of boxes (SetDetourHull). The handler builds a way
// around that hull, pushes it onto the front of the path and keeps the hull
// until the unit has passed the detour's exit node (IsDetourActive).
//
// One path handler belongs to each unit's movement handler (which owns it);
// the unit's predicted movement handlers share it. The mover side that a
// detour steers is reached through the Follower the movement handler
// installs. Path types and navigation layers are the same numbers
// (0 infantry, 1 vehicles, 2 amphibians, 3 helicopters, 4 steering
// vehicles). Points are (x, z) for 2-D arguments; world units. Main thread
// only.
//
// Stored members, in registration order (the persistent type
// "PLG_PathHandler"):
//   "myPathId"                 s32   4 bytes  the path in the store; -1 none
//   "myPathType"               s32   4 bytes  the unit's path type
//   "myOverridePathType"       s32   4 bytes  the order's path type; -1 none
//   "myUseAvoidanceDebugFlag"  bool  1 byte   the "avoidance_debug" option
//   "myAvoidanbleFlag"         bool  1 byte   the avoidance tests the unit
//   "myExitNode"               8 bytes over "myPathId" and "myPathType": the
//                              two values are stored a second time; the
//                              exit node is a dynamic member.
// Dynamic members: each detour point i (keys 1 to n in list order) as a
// "QC_Vector3f" record with the floats "x" (x), "y" (z) and "z" (z); on load
// a point is taken from "x" and "z". The exit node as a
// "PLG_PathHandler::ExitNode" record (key 0, floats "x" and "z"); with an
// obstacle hull, its merged boxes as "QC_AABBHull2f::Box" records (keys 1 to
// n, floats "minX", "minY", "maxX", "maxY") and its outline points as
// "QC_AABBHull2f::Point" records (keys 1 to n, floats "x" and "y"), each in
// order, at most 4096 of each: a detour under way at a save goes on around
// the same obstacle after the load. Other records are ignored.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"

class PLG_Unit;
class QC_AABBHull2f;
class TVNAI_Path;

class PLG_PathHandler : public PLCO_Persistent<PLG_PathHandler>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_PathHandler";
	static constexpr s32 ourNoPath = -1;
	static constexpr s32 ourNoPathType = -1;

	// The mover side of a detour (the mover parasite and its movement
	// handler). Without one the detour tests use the unit's position and the
	// detour cannot steer: SetDetourHull refuses.
	class Follower
	{
	public:
		// The mover's predicted position and waypoint (the avoidance has
		// just filled the predicted state).
		virtual QC_Vector3f GetPredictedPosition() const = 0;
		virtual QC_Vector2f GetPredictedWaypoint() const = 0;
		// The mover takes the path's next point as its waypoint
		// (PLG_Mover::AdvanceWaypoint).
		virtual void AdvanceWaypoint() = 0;
		// The mover's waypoint is now (x, z) (PLG_Mover::SetWaypoint).
		virtual void SetWaypoint(const QC_Vector2f& aWaypoint) = 0;
		// A detour point becomes the unit mover's waypoint and the movement
		// handler optimises its waypoint at its next update
		// ("myOptimizePathOverrideFlag").
		virtual void SetDetourWaypoint(const QC_Vector2f& aWaypoint) = 0;

	protected:
		~Follower() = default;
	};

	// anId: the movement handler's instance id. While a load runs the stored
	// members and detour points are taken back.
	PLG_PathHandler(u32 anId, PLG_Unit* aUnit, s32 aPathType);
	~PLG_PathHandler() override;

	void SetFollower(Follower* aFollower) { myFollower = aFollower; }
	PLG_Unit* GetUnit() const { return myUnit; }

	// Gives the current path back and asks for a new one from aFrom to aTo:
	// with aPathIndex below 0 a search on the override's layer (when it is not
	// -1) or the unit's; otherwise the store's copy of the stored path
	// aPathIndex between the two points (whatever the path types). Drops the
	// obstacle hull. False when no path was found (the handler then has none).
	bool RequestPath(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, s32 aPathTypeOverride, s32 aPathIndex);
	// Gives the path back to the store and drops the obstacle hull.
	void ClearPath();

	// Without a path: aTo. With a path: advancing takes the reached next
	// point out of the path and answers the new next point (aTo when the
	// path is empty); without advancing the same point is answered and the
	// path is left as it is. y is the ground height there.
	QC_Vector3f NextWaypoint(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, bool anAdvanceFlag);
	// Without a path: aTo. With a path, aTo being the current waypoint: the
	// farthest point reachable straight. Advancing skips the path to it
	// (SkipVisiblePathPoints, tested from the unit); without advancing the
	// path is left as it is (FindFurthestVisiblePathPoint, tested from aFrom).
	// y is the ground height there.
	QC_Vector3f OptimizedWaypoint(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, bool anAdvanceFlag);
	// The same two on the ground plane (x, z), without the ground height:
	// the unit movers steer to a planar waypoint, and their sub-steps ask
	// for one every few frames.
	QC_Vector2f NextPathPoint(const QC_Vector3f& aTo, bool anAdvanceFlag);
	QC_Vector2f OptimizedPathPoint(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, bool anAdvanceFlag);

	// False outside the map's cells; otherwise whether the unit's layer is
	// free at the position.
	bool IsPassable(const QC_Vector3f& aPosition) const;
	// No blocking edge of the current path type's layer (the override when
	// set) crosses the segment.
	bool IsStraightLineFree(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const;
	// The 3-D distance when the straight line is free for the unit's path
	// type; else the length of a searched path (given back at once); -1 when
	// there is no path.
	f32 PathLength(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const;
	// Whether the point is exactly one of the path's points; false without a
	// path.
	bool PathContainsPoint(const QC_Vector2f& aPoint) const;

	// Takes over the avoidance's obstacle hull (built; null: none) and builds
	// a detour around it. False when the hull is null or no detour exists;
	// the handler owns the hull in either case.
	bool SetDetourHull(QC_AABBHull2f* aHull, bool aSameDirectionFlag);
	// While a hull is held: true while the path still holds the exit node;
	// once it does not, the hull is dropped (when the detour is finished).
	bool IsDetourActive();
	// True when no detour is active; otherwise false when an end lies inside
	// a box of the hull (edges excluded) or the segment runs through the
	// hull's inside (touching a corner or running along an edge does not
	// count: the detour's points lie on the outline). The point form tests
	// from the mover's predicted position (the unit's position without a
	// follower).
	bool IsClearOfHull(const QC_Vector2f& aPoint) const;
	bool IsClearOfHull(const QC_Vector2f& aFrom, const QC_Vector2f& aTo) const;
	// Whether a detour still lies ahead: a hull is held and the path still
	// holds its exit node (the tests above pass everything otherwise).
	bool IsDetourAhead() const;
	// The same tests with IsDetourAhead's answer given, for a query that
	// tests many points on a path it leaves as it is.
	bool IsClearOfHull(const QC_Vector2f& aPoint, bool aDetourAheadFlag) const;
	bool IsClearOfHull(const QC_Vector2f& aFrom, const QC_Vector2f& aTo, bool aDetourAheadFlag) const;

	// Draws the path and the detour when a debug renderer is installed.
	void DebugDraw() const;

	s32 GetPathId() const { return myPathId; }
	s32 GetPathType() const { return myPathType; }
	s32 GetOverridePathType() const { return myOverridePathType; }
	// The override when set, else the unit's path type.
	s32 GetCurrentPathType() const { return myOverridePathType != ourNoPathType ? myOverridePathType : myPathType; }
	bool IsAvoidable() const { return myAvoidanbleFlag; }
	void SetAvoidable(bool aFlag) { myAvoidanbleFlag = aFlag; }
	bool UsesAvoidanceDebug() const { return myUseAvoidanceDebugFlag; }
	const QC_GrowingArray<QC_Vector2f>& GetDetour() const { return myDetour; }
	const QC_AABBHull2f* GetHull() const { return myHull; }
	// The stored path; null without one.
	TVNAI_Path* GetPath() const;

	// The ground height at (x, z): the largest of the map's ground objects,
	// its height field and its water level; 0 without a map.
	static f32 GetGroundHeight(f32 aX, f32 aZ);

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	// The detour build's steps (see SetDetourHull).
	bool PrivBuildDetour(bool aSameDirectionFlag);
	bool PrivFindEntryAndExit(const QC_Vector2f& aUnit, const QC_Vector2f& aWaypoint, QC_Vector2f& anEntry, QC_Vector2f& anExit);
	void PrivSimplify(const QC_Vector2f& anEntry, const QC_Vector2f& anExit);
	bool PrivChooseWay(const QC_Vector2f& anEntry, const QC_Vector2f& anExit);
	bool PrivWalk(s32 aFrom, s32 aTo, s32 aStep, QC_GrowingArray<QC_Vector2f>& aWay, f32& aLength) const;
	bool PrivIsInsideMap(const QC_Vector2f& aPoint) const;
	QC_Vector2f PrivPredictedPosition() const;
	QC_Vector2f PrivUnitPosition() const;

	PLG_Unit* myUnit;
	s32 myPathId;
	s32 myPathType;
	s32 myOverridePathType;
	bool myUseAvoidanceDebugFlag;
	bool myAvoidanbleFlag;
	bool myDetourFinishedFlag;
	QC_Vector2f myExitNode;
	QC_GrowingArray<QC_Vector2f> myDetour;
	QC_GrowingArray<QC_Vector2f> myWorkPolygon;
	QC_AABBHull2f* myHull;
	Follower* myFollower;
};
