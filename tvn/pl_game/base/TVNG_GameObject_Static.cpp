/*
 * Answers radius, extent, centre and segment questions by passing them to the object's placed
 * collision instance, and turns map angles into the orientation that instance holds. Radius,
 * extents and centre check for a missing shape here, while the segment tests leave that case to
 * the instance. Damage calls end here without effect unless a derived class overrides them.
 */
#include "TVNG_GameObject_Static.h"

#include "TVNO_CollisionObject.h"
#include "TVNO_CollisionObject_Hierarchy.h"
#include "TVNO_CollisionObject_AABB.h"
#include "TVNO_DebugRenderer.h"
#include "TVNO_PropType.h"

#include <cmath>

TVNG_GameObject_Static::TVNG_GameObject_Static(TVNO_CollisionObject* aShape)
	: myCollision(aShape)
{
}

QC_Vector3f TVNG_GameObject_Static::MapRadians(const QC_Vector3f& aHeadingPitchBank)
{
	// The products run from left to right: 90 degrees becomes 0.5, then 1.57. A finer pi or
	// another grouping would turn objects slightly away from their stored placement.
	constexpr f32 inverse180 = 1.0f / 180.0f;
	constexpr f32 mapPi = 3.14f;
	return QC_Vector3f(aHeadingPitchBank.x * inverse180 * mapPi, aHeadingPitchBank.y * inverse180 * mapPi,
		aHeadingPitchBank.z * inverse180 * mapPi);
}

QC_Matrix33 TVNG_GameObject_Static::OrientationFromRadians(const QC_Vector3f& aHeadingPitchBank)
{
	// With pitch and bank 0 the rows come down to (ch, 0, -sh), (0, 1, 0) and (sh, 0, ch), a plain
	// turn about the y axis.
	const f32 ch = std::cos(aHeadingPitchBank.x);
	const f32 sh = std::sin(aHeadingPitchBank.x);
	const f32 cp = std::cos(aHeadingPitchBank.y);
	const f32 sp = std::sin(aHeadingPitchBank.y);
	const f32 cb = std::cos(aHeadingPitchBank.z);
	const f32 sb = std::sin(aHeadingPitchBank.z);
	// The elements in storage order; each product as the maps were placed.
	return QC_Matrix33(sp * sh * sb + cb * ch, cp * sb, sp * ch * sb - cb * sh,
		sp * cb * sh - ch * sb, cp * cb, sp * cb * ch + sh * sb,
		cp * sh, -sp, cp * ch);
}

QC_Matrix33 TVNG_GameObject_Static::OrientationFromDegrees(const QC_Vector3f& aHeadingPitchBank)
{
	return OrientationFromRadians(MapRadians(aHeadingPitchBank));
}

void TVNG_GameObject_Static::DrawDebugSphere(const QC_Vector3f& aPosition, f32 aRadius, u32 aColour)
{
	if (TVNO_DebugRenderer* renderer = TVNO_DebugRenderer::GetCurrent())
		renderer->DrawSphere(aPosition.x, aPosition.y, aPosition.z, aRadius, aColour, 0);
}

TVNO_CollisionObject* TVNG_GameObject_Static::PropTypeShape(TVNO_PropType& aType)
{
	if (!aType.GetCollision().GetObject())
		aType.SetCollisionObject(new TVNO_CollisionObject_AABB(aType.GetBoundingHalfExtents(), QC_Vector3f(0.0f, 0.0f, 0.0f), aType.GetMaterial()));
	// Read back from the type, so that the caller gets the shape the type really holds.
	return aType.GetCollision().GetObject();
}

f32 TVNG_GameObject_Static::GetRadius() const
{
	const TVNO_CollisionObject* shape = myCollision.GetObject();
	return shape ? shape->GetRadius() : 0.0f;
}

QC_Vector3f TVNG_GameObject_Static::GetHalfExtents() const
{
	const TVNO_CollisionObject* shape = myCollision.GetObject();
	return shape ? shape->GetHalfExtents() : QC_Vector3f(0.0f, 0.0f, 0.0f);
}

QC_Vector3f TVNG_GameObject_Static::GetWorldCentre() const
{
	const TVNO_CollisionObject* shape = myCollision.GetObject();
	// Without a shape there is no centre offset, so the position itself serves as the centre.
	if (!shape)
		return myCollision.GetPosition();
	// The offset is in the shape's own space and needs the rotation as well as the position.
	return TVNO_CollisionObject::PointToParent(shape->GetCenterOffset(), myCollision.GetRotation(), myCollision.GetPosition());
}

bool TVNG_GameObject_Static::IntersectThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness,
	QC_Vector3f& aHit, QC_Vector3f& aNormal, u32, const TVNO_GameObject*) const
{
	// This level applies neither the flags nor the asking object, hence the unnamed parameters.
	return myCollision.IntersectRayWithLength(aStart, anEnd, aThickness, aHit, aNormal);
}

bool TVNG_GameObject_Static::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit,
	QC_Vector3f& aNormal, u32, const TVNO_GameObject*) const
{
	return myCollision.IntersectSegment(aStart, anEnd, aHit, aNormal);
}

bool TVNG_GameObject_Static::TouchesThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, u32,
	const TVNO_GameObject*) const
{
	return myCollision.IntersectSphere(aStart, anEnd, aThickness);
}

bool TVNG_GameObject_Static::TouchesSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32, const TVNO_GameObject*) const
{
	// In spite of its name this call takes both segment ends; it gives no hit point.
	return myCollision.ContainsPoint(aStart, anEnd);
}

bool TVNG_GameObject_Static::TakeDamage(u16, s32, PLCO_IPlayer*, s32, f32, f32, s32, const QC_Vector3f&, const QC_Vector3f&, u32,
	s32, bool, f32, bool)
{
	// True although nothing changed, so the result does not tell a caller that health was lost.
	return true;
}

void TVNG_GameObject_Static::TakeDirectDamage(s32, u16, s32, const QC_Vector3f&, PLCO_IPlayer*, bool)
{
}
