// The three-dimensional route of a helicopter from its position to its next
// waypoint: 30 route points with a heading each, planned as a straight
// line, as a straight line after a short lead-in (five points toward a lead
// point ahead of the copter), or as a cubic curve that leaves along the
// present direction of travel. Finish gives the points their headings and
// raises them above the ground, the forest and the objects; the copter then
// flies from point to point.
//
// Persistent type "PLG_MovementSpline", registered in this order:
//
//   member                 bytes  meaning
//   "myCurrentWaypointId"   4     the route point flown to; 30 or more: the end
//   "myWaypoints"         600     the 30 route points (RoutePoint), little-endian
//   "myYSpeed"              4     kept for the stored layout; unused
//
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"

#include <bit>

class PLG_PathHandler;
class PLG_Unit;

// The height a flyer keeps above the ground at (aX, aZ): the largest of the
// ground objects' top, the height field and the water level; 5 more over a
// forest cell; then raised to the highest top of the match's objects within
// aRadius. 0 without a map.
[[nodiscard]] f32 PLG_FlyingGroundHeight(const PLG_Unit* aUnit, f32 aX, f32 aZ, f32 aRadius);

class PLG_MovementSpline : public PLCO_Persistent<PLG_MovementSpline>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_MovementSpline";
	static constexpr s32 ourPointCount = 30;
	static constexpr s32 ourLeadInCount = 5;

	// One stored route point: 20 bytes, the flag byte followed by three
	// bytes that are always zero.
	struct RoutePoint
	{
		f32 myX = 0.0f;
		f32 myY = 0.0f;
		f32 myZ = 0.0f;
		f32 myHeading = 0.0f;
		u8 myLeadInFlag = 0;
		u8 myPadding[3] = {0, 0, 0};

		QC_Vector3f GetPosition() const { return QC_Vector3f(myX, myY, myZ); }
		void SetPosition(const QC_Vector3f& aPosition);
		bool IsLeadIn() const { return myLeadInFlag != 0; }
	};
	static_assert(sizeof(RoutePoint) == 20, "a stored route point is 20 bytes");
	static_assert(offsetof(RoutePoint, myLeadInFlag) == 16, "the lead-in flag follows the four floats");
	static_assert(std::endian::native == std::endian::little, "route points are stored as little-endian bytes");

	// aPathHandler (borrowed, may be null) answers the leg checks; its unit
	// gives the map for the heights.
	PLG_MovementSpline(u32 anInstanceId, PLG_PathHandler* aPathHandler, f32 aSpeed);

	bool PlanStraight(const QC_Vector3f& aStart, const QC_Vector3f& aTarget);
	void PlanWithLeadIn(const QC_Vector3f& aStart, const QC_Vector3f& aLead, const QC_Vector3f& aTarget);
	// A cubic curve of radius aRadius leaving aStart along aStartHeading; with
	// aCheckFlag false when a leg of the curve is not free (the route is then
	// partly overwritten).
	bool PlanCurve(f32 aRadius, const QC_Vector3f& aStart, f32 aStartHeading, const QC_Vector3f& aTarget, bool aCheckFlag);
	// Headings along the legs, heights above the ground; starts the route.
	void Finish();

	const RoutePoint& GetCurrentPoint() const;
	const RoutePoint& GetPoint(s32 anIndex) const { return myWaypoints[anIndex]; }
	s32 GetCurrentIndex() const { return myCurrentWaypointId; }
	bool IsFinished() const { return myCurrentWaypointId >= ourPointCount; }
	// To the next point; refused (false, index kept) from a lead-in point to
	// a normal one unless aForceFlag. Else whether points are left.
	bool Advance(bool aForceFlag);
	// Advances past the points within 5 of aPosition (planar).
	const RoutePoint& AdvanceNear(const QC_Vector3f& aPosition);
	void SkipLeadIn();
	f32 GetHighestPointAhead() const;
	bool IsLegFree(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const;
	void DebugDraw() const;

private:
	f32 PrivRouteHeight(const QC_Vector3f& aPoint) const;
	const PLG_Unit* PrivUnit() const;

	RoutePoint myWaypoints[ourPointCount];
	s32 myCurrentWaypointId;
	PLG_PathHandler* myPathHandler;
	f32 mySpeed;
	f32 myYSpeed;
};
static_assert(sizeof(PLG_MovementSpline::RoutePoint[PLG_MovementSpline::ourPointCount]) == 600, "the stored route is 600 bytes");
