/*
 * Places the collision shape of a prop type in the world and answers sight and hit tests with it
 * until the object is marked destroyed. Create runs the constructor and then Init, which must come
 * before the tests because it sets the shape; the three tests check the state first and then hand
 * over to the base class.
 */
#include "TVNP_VirtualProp.h"

#include "TVNO_PropType.h"

TVNP_VirtualProp* TVNP_VirtualProp::Create(TVNO_PropType& aType, const QC_Matrix33& aRotation, s32 anId, const QC_Vector3f& aPosition)
{
	TVNP_VirtualProp* prop = new TVNP_VirtualProp(aType, anId);
	if (prop->Init(aPosition, aRotation))
		return prop;
	delete prop;
	return nullptr;
}

TVNP_VirtualProp::TVNP_VirtualProp(TVNO_PropType& aType, s32 anId)
	: PLCO_Named<int>(anId)
	, TVNP_GameObject_Meshed(nullptr)
	, myType(aType)
{
}

bool TVNP_VirtualProp::Init(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation)
{
	myCollision.SetObject(PropTypeShape(myType));
	Place(aPosition, aRotation);
	return true;
}

bool TVNP_VirtualProp::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	// Once destroyed, the base class is not asked, so aHit and aNormal stay as the caller left
	// them.
	return myVirtualState != STATE_DESTROYED && TVNP_GameObject_Meshed::IntersectSegment(aStart, anEnd, aHit, aNormal);
}

bool TVNP_VirtualProp::IntersectRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
	u32& aMaterial, u32 aFlags) const
{
	return myVirtualState != STATE_DESTROYED && TVNP_GameObject_Meshed::IntersectRay(aStart, anEnd, aHit, aNormal, aMaterial, aFlags);
}

bool TVNP_VirtualProp::IsSegmentBlocked(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags) const
{
	return myVirtualState != STATE_DESTROYED && TVNP_GameObject_Meshed::IsSegmentBlocked(aStart, anEnd, aFlags);
}
