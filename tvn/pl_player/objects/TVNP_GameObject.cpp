/*
 * Gives world objects their basic behaviour: unlisted grid records at first, then position, size
 * and hit tests passed on to a collision instance that may have no shape. The static helpers
 * prepare map data: degrees go through MapRadians before RotationFromAngles, which expects
 * radians, and PropTypeShape supplies the shape kept on a prop type.
 */
#include "TVNP_GameObject.h"
#include "TVNP_GameObject_Meshed.h"

#include "PL3D_Rep.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"
#include "TVNO_CollisionObject.h"
#include "TVNO_CollisionObject_AABB.h"
#include "TVNO_PropType.h"

#include <cmath>

TVNP_GameObject::TVNP_GameObject()
{
	for (s32 slot = 0; slot < NUM_GRID_SLOTS; ++slot)
	{
		myExclusiveCells[slot][0] = -1;
		myExclusiveCells[slot][1] = -1;
		myGridCellRanges[slot] = QM_GridFrame::ourEmptyRange;
	}
}

// The id is taken before the shared counter moves on. After ourLastId the counter returns to
// ourFirstId, so ids are unique only until the range wraps.
TVNP_GameObject_Static::TVNP_GameObject_Static(TVNO_CollisionObject* aShape)
	: myCollision(aShape)
	, myObjectId(ourNextObjectId)
{
	ourNextObjectId = ourNextObjectId >= ourLastId ? ourFirstId : ourNextObjectId + 1;
}

// An object without a shape has radius 0.
f32 TVNP_GameObject_Static::GetRadius() const
{
	const TVNO_CollisionObject* shape = myCollision.GetObject();
	return shape ? shape->GetRadius() : 0.0f;
}

QC_Vector3f TVNP_GameObject_Static::GetHalfExtents() const
{
	const TVNO_CollisionObject* shape = myCollision.GetObject();
	return shape ? shape->GetHalfExtents() : QC_Vector3f(0.0f, 0.0f, 0.0f);
}

void TVNP_GameObject_Static::Place(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation)
{
	myCollision.SetTransform(aRotation);
	myCollision.SetPosition(aPosition);
}

bool TVNP_GameObject_Static::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	return myCollision.IntersectSegment(aStart, anEnd, aHit, aNormal);
}

bool TVNP_GameObject_Static::IntersectRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
	u32& aMaterial, u32 /*aFlags*/) const
{
	return myCollision.IntersectRay(aStart, anEnd, aHit, aNormal, aMaterial);
}

bool TVNP_GameObject_Static::IsSegmentBlocked(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 /*aFlags*/) const
{
	return myCollision.ContainsPoint(aStart, anEnd);
}

const char* TVNP_GameObject_Meshed::GetMaterialName() const
{
	const PL3D_Rep* model = GetModel();
	if (!model || !model->myModel || !model->myModel->myTemplate)
		return nullptr;
	return model->myModel->myTemplate->myName;
}

QC_Vector3f TVNP_GameObject_Static::MapRadians(const QC_Vector3f& aDegrees)
{
	constexpr f32 inverse180 = 1.0f / 180.0f;
	// With this value 180 degrees becomes exactly 3.14, about 0.09 degrees short of a true half
	// turn.
	constexpr f32 mapPi = 3.14f;
	return QC_Vector3f(aDegrees.x * inverse180 * mapPi, aDegrees.y * inverse180 * mapPi, aDegrees.z * inverse180 * mapPi);
}

// The nine values, read as three rows, are bank times pitch times heading, so a row vector is
// turned by bank first and heading last. All angles 0 give the identity; a heading of a quarter
// turn alone makes the third row (1, 0, 0).
QC_Matrix33 TVNP_GameObject_Static::RotationFromAngles(f32 aHeading, f32 aPitch, f32 aBank)
{
	const f32 ch = std::cos(aHeading);
	const f32 sh = std::sin(aHeading);
	const f32 cp = std::cos(aPitch);
	const f32 sp = std::sin(aPitch);
	const f32 cb = std::cos(aBank);
	const f32 sb = std::sin(aBank);
	return QC_Matrix33(ch * cb + sp * sh * sb, cp * sb, sp * ch * sb - sh * cb,
		sp * sh * cb - ch * sb, cp * cb, sh * sb + sp * ch * cb,
		sh * cp, -sp, ch * cp);
}

TVNO_CollisionObject* TVNP_GameObject_Static::PropTypeShape(TVNO_PropType& aType)
{
	// The box is made on first use and stored in the type, so later calls return the same shape. A
	// minimum of -1 and a maximum of 3 on an axis give half-size 2 and centre 1.
	if (!aType.GetCollision().GetObject())
	{
		const QC_Vector3f& minimum = aType.GetBoundingMin();
		const QC_Vector3f& maximum = aType.GetBoundingMax();
		const QC_Vector3f half = (maximum - minimum) * 0.5f;
		const QC_Vector3f centre = (maximum + minimum) * 0.5f;
		aType.SetCollisionObject(new TVNO_CollisionObject_AABB(half, centre, aType.GetMaterial()));
	}
	return aType.GetCollision().GetObject();
}
