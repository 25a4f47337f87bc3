// An oriented collision box: half sizes along its own axes, placed by its
// rotation and position (the box's centre). Queries bring the segment into
// the box's frame and run the slab test there; the sweep queries grow the box
// by the sweep radius on every axis, so the corners of a swept box are
// square, not rounded, and report the moving sphere's centre. A start inside
// the box or on its surface hits at once, at the start, with the box's up
// axis as the normal. See TVNO_CollisionObject.h for ownership and threads.
#pragma once

#include "TVNO_CollisionObject_Sphere.h"

class TVNO_CollisionObject_BB : public TVNO_CollisionObject_Sphere
{
public:
	// The radius is the length of the half sizes, which also become the
	// half extents.
	TVNO_CollisionObject_BB(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, float aHalfSizeX, float aHalfSizeY, float aHalfSizeZ, u32 aMaterial);

	// Also keeps the transpose as the inverse rotation.
	void SetRotation(const QC_Matrix33& aRotation) override;
	const QC_Matrix33& GetInverseRotation() const { return myInverseRotation; }

	[[nodiscard]] bool IntersectSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const override;
	// The sweep's answer, not the sphere's own test.
	[[nodiscard]] bool TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const override;

	// A box of the half extents with the world matrix.
	void DebugDraw(TVNO_DebugRenderer* aRenderer, const QC_Vector3f& anInstancePosition, const QC_Matrix33& anInstanceRotation) const override;

protected:
	QC_Matrix33 myInverseRotation;
};
