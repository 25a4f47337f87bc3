// A collision sphere around its position. Its rotation plays no part in the
// queries. The sweep queries grow the radius by the sweep radius and report
// the moving sphere's centre at first contact; the normal points from the
// sphere's centre to the hit (left as it is when the two coincide). A start
// inside the sphere hits at once, at the start; a segment shorter than about
// 3e-4 otherwise misses. See TVNO_CollisionObject.h for ownership and
// threads.
#pragma once

#include "TVNO_CollisionObject.h"

class TVNO_CollisionObject_Sphere : public TVNO_CollisionObject
{
public:
	TVNO_CollisionObject_Sphere(const QC_Vector3f& aCentre, float aRadius, u32 aMaterial);

	QC_Vector3f GetCenter() const override;
	QC_Vector3f GetCenterOffset() const override;

	[[nodiscard]] bool IntersectSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const override;
	[[nodiscard]] bool TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const override;

	// A sphere of the radius at the world centre.
	void DebugDraw(TVNO_DebugRenderer* aRenderer, const QC_Vector3f& anInstancePosition, const QC_Matrix33& anInstanceRotation) const override;

private:
	bool PrivIntersect(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const;
};
