// An infinite collision plane through its position with a unit normal (the
// normal is kept as given). A segment hits when its ends lie on different
// sides, the front side including the plane itself: a segment lying in the
// plane, or ending on it coming from the front, misses; one ending on it
// coming from behind hits at its end. The sweep queries move the plane by
// the sweep radius along its normal first, so the hit is the moving sphere's
// centre. Radius and half extents are 1e30. The shifted plane point of the
// last query is kept as a working value: one plane is queried by one thread
// at a time. See TVNO_CollisionObject.h for ownership.
#pragma once

#include "TVNO_CollisionObject.h"

class TVNO_CollisionObject_Plane : public TVNO_CollisionObject
{
public:
	TVNO_CollisionObject_Plane(const QC_Vector3f& aNormal, const QC_Vector3f& aPoint, u32 aMaterial);

	QC_Vector3f GetCenter() const override;
	QC_Vector3f GetCenterOffset() const override;
	const QC_Vector3f& GetNormal() const { return myNormal; }

	[[nodiscard]] bool IntersectSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const override;
	[[nodiscard]] bool TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const override;

private:
	// Sets the working plane point for a sweep of aRadius; true when the
	// ends lie on different sides of it.
	bool PrivCrosses(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const;

	mutable QC_Vector3f myShiftedPoint;
	QC_Vector3f myNormal;
};
