// TVNAI_Path: a path for the computer AI and for path-following units: way
// points (x, z) in order, their running length and the navigation layer the
// path belongs to. The navigation mesh's path query builds paths, the path
// manager keeps them, movers consume them from the front or the back, and the
// persistence framework saves them (the way points as dynamic members
// "TVNAI_Waypoint" keyed 1 ... n with the parameters "wp_x" and "wp_z").
//
// One thread at a time.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Vector2f.h"

class TVNAI_Path : public PLCO_Persistent<TVNAI_Path>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNAI_Path";

	// anId 0 takes the next free id of the type. While a save is being loaded
	// the path takes its members and way points from it.
	TVNAI_Path(u32 anId, s32 aPathType);
	~TVNAI_Path() override;
	TVNAI_Path(const TVNAI_Path&) = delete;
	TVNAI_Path& operator=(const TVNAI_Path&) = delete;

	// Appends the point; the length grows by its distance from the last way point.
	void AddWaypoint(const QC_Vector2f& aPoint);
	// Drops the last way point; the length drops by the last segment (0 with
	// fewer than two way points). Nothing happens on an empty path.
	void RemoveLastWaypoint();
	void RemoveLastWaypoints(s32 aCount);
	// Drops the first aCount way points (order kept); the length is unchanged.
	void RemoveFirstWaypoints(s32 aCount);
	// The way point aFromEnd places before the last one (0: the last); the
	// first one when the path is shorter. The path must not be empty.
	const QC_Vector2f& GetWaypointFromEnd(s32 aFromEnd) const;

	s32 GetWaypointCount() const { return myWaypoints.Count(); }
	const QC_Vector2f& GetWaypoint(s32 anIndex) const { return myWaypoints[anIndex]; }
	s32 GetPathType() const { return myPathType; }
	f32 GetLength() const { return myLength; }

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	s32 myPathType;
	QC_GrowingArray<QC_Vector2f> myWaypoints;
	f32 myLength;
};
