// An axis-aligned collision box: half extents around its position (the
// centre), in the holding frame; its rotation plays no part in the queries.
// The sweep queries grow the box by the sweep radius on every axis and
// report the moving sphere's centre. A start inside the box or on its
// surface hits at once, at the start, with the normal (0, 1, 0). See
// TVNO_CollisionObject.h for ownership and threads.
#pragma once

#include "TVNO_CollisionObject_Sphere.h"

class TVNO_CollisionObject_AABB : public TVNO_CollisionObject_Sphere
{
public:
	// The radius is the length of the half extents.
	TVNO_CollisionObject_AABB(const QC_Vector3f& aHalfExtents, const QC_Vector3f& aCentre, u32 aMaterial);

	[[nodiscard]] bool IntersectSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const override;
	// The sweep's answer, not the sphere's own test.
	[[nodiscard]] bool TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const override;
};
