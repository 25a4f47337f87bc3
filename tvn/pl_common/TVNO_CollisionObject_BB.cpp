/*
 * Answers sweeps against a rotated box by turning the segment into the box's frame, where the box
 * is axis-aligned and centred on the origin, and turning the result back. The rotation and its
 * transpose are stored as a pair, and both are needed for each sweep that hits.
 */
#include "TVNO_CollisionObject_BB.h"

#include "QC_Geometry.h"
#include "QC_Matrix44.h"
#include "TVNO_DebugRenderer.h"

namespace
{
	// Alpha 53, red 240, green 15, blue 0.
	const u32 locBoxColour = 0x35F00F00u;
}

TVNO_CollisionObject_BB::TVNO_CollisionObject_BB(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, float aHalfSizeX, float aHalfSizeY, float aHalfSizeZ, u32 aMaterial)
	: TVNO_CollisionObject_Sphere(aPosition, QC_Vector3f(aHalfSizeX, aHalfSizeY, aHalfSizeZ).Length(), aMaterial)
{
	myHalfExtents.Set(aHalfSizeX, aHalfSizeY, aHalfSizeZ);
	myRotation = aRotation;
	// The transpose undoes the matrix only while it is a pure rotation; a scaled or sheared one
	// would break PointToLocal.
	myInverseRotation = aRotation.GetTranspose();
}

void TVNO_CollisionObject_BB::SetRotation(const QC_Matrix33& aRotation)
{
	myRotation = aRotation;
	myInverseRotation = aRotation.GetTranspose();
}

bool TVNO_CollisionObject_BB::IntersectSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	const QC_Vector3f start = PointToLocal(aStart, myInverseRotation, myPosition);
	const QC_Vector3f end = PointToLocal(anEnd, myInverseRotation, myPosition);
	const QC_Vector3f halfExtents(myHalfExtents.x + aRadius, myHalfExtents.y + aRadius, myHalfExtents.z + aRadius);
	QC_Vector3f hit;
	QC_Vector3f normal;
	if (!QC_IntersectSegmentBox(halfExtents, QC_Vector3f(0.0f, 0.0f, 0.0f), start, end, hit, normal))
		return false;
	// The hit is a point, so it is turned and moved; the normal is a direction and is only turned.
	// Neither output is written on a miss.
	aHit = PointToParent(hit, myRotation, myPosition);
	aNormal = DirectionToParent(normal, myRotation);
	return true;
}

bool TVNO_CollisionObject_BB::TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const
{
	return TVNO_CollisionObject::TestSphereSweep(aStart, anEnd, aRadius);
}

void TVNO_CollisionObject_BB::DebugDraw(TVNO_DebugRenderer* aRenderer, const QC_Vector3f& anInstancePosition, const QC_Matrix33& anInstanceRotation) const
{
	if (!aRenderer)
		return;
	// The box's own rotation comes first and the instance's second, matching the row-vector layout
	// below, where the translation sits in row 3.
	const QC_Matrix33 rotation = myRotation * anInstanceRotation;
	const QC_Vector3f position = PointToParent(myPosition, anInstanceRotation, anInstancePosition);
	QC_Matrix44 world;
	for (s32 row = 0; row < 3; ++row)
	{
		for (s32 column = 0; column < 3; ++column)
			world.m[row][column] = rotation.m[row][column];
	}
	world.m[3][0] = position.x;
	world.m[3][1] = position.y;
	world.m[3][2] = position.z;
	aRenderer->DrawBox(world, myHalfExtents, locBoxColour, 0);
}
