/*
 * Builds one collision shape from many oriented boxes read out of a data tree, and answers queries
 * by asking those boxes. Create collects the boxes body by body, and the constructor derives
 * bounds from them and takes the boxes over. A query is first tried against the shape's sphere,
 * then brought into the shape's frame and passed to the children, keeping either the nearest hit
 * or stopping at the first. Children are placed relative to the shape, so moving or turning the
 * whole leaves them untouched.
 */
#include "TVNO_CollisionObject_Hierarchy.h"

#include "Ice.h"
#include "QC_Geometry.h"
#include "QC_Hash.h"
#include "TVNO_DebugRenderer.h"

#include <cmath>
#include <cstring>

// The physics description read by Create (a compiled data node):
//
//   member                 where    kind               lookup  use
//   myRigidBodies          root     list of bodies     logged  the bodies, in order
//   myElements             body     list of elements   logged  the body's elements, in order
//   myObjectIsCg           body     integer            logged  read only
//   myName                 body     text               logged  named in the moving-body warning
//   myIsDynamic            body     integer            logged  non-zero: the body can move
//   myInteractionLayer     body     integer            logged  2: a moving body raises no warning
//   myRootPosition         body     {myX, myY, myZ}    silent  added to every element position
//   myUseForCollisions     element  integer            silent  present: a box only when non-zero
//   myPathingHullFlag      element  integer            silent  without myUseForCollisions, 1 = no box
//   myIsAimTarget          element  integer            silent  1: the box's centre is the aim centre
//   myType                 element  integer            logged  0 box; 2 box with y half size = x's
//   myRotHPB.myX/myY/myZ   element  floats (radians)   logged  heading, pitch, bank
//   myPos.myX/myY/myZ      element  floats             logged  box centre within the body
//   myExtents.myX/myY/myZ  element  floats             logged  half sizes (myY not read for type 2)
//   myMaterial             element  text               silent  name hash of the box's material; 0 without

namespace
{
	const s32 locChildGrowStep = 4;
	// Starting corners for the bounds, the minimum high and the maximum low, so that the first
	// child within this range replaces both.
	const float locBoundsStart = 100000.0f;
	// Compared with squared distances, so it stands for a length of 1e15.
	const float locFarAway = 1.0e30f;
	const s32 locTypeBox = 0;
	const s32 locTypeUprightBox = 2;
	const s32 locQuietLayer = 2;
	const char* const locQuietBodyName = "Null01";

	float Component(const QC_Vector3f& aVector, s32 anAxis) { return anAxis == 0 ? aVector.x : (anAxis == 1 ? aVector.y : aVector.z); }
	float& Component(QC_Vector3f& aVector, s32 anAxis) { return anAxis == 0 ? aVector.x : (anAxis == 1 ? aVector.y : aVector.z); }

	QC_Vector3f ReadVector(const Ice* aNode, const char* anX, const char* aY, const char* aZ)
	{
		const float x = Ice::GetMemberValueFloat(Ice::FAIL_LOG, anX, aNode);
		const float y = Ice::GetMemberValueFloat(Ice::FAIL_LOG, aY, aNode);
		const float z = Ice::GetMemberValueFloat(Ice::FAIL_LOG, aZ, aNode);
		return QC_Vector3f(x, y, z);
	}

	// The element's myUseForCollisions, when present.
	bool FindUseForCollisions(const Ice* anElement, s32& aValue)
	{
		// Presence and value are reported apart, because an element without the member falls back
		// to another rule than one that holds 0. aValue is left alone when the member is absent.
		const Ice* use = Ice::GetMember(anElement, "myUseForCollisions", Ice::FAIL_SILENT);
		if (!use)
			return false;
		aValue = Ice::GetValueInt(use);
		return true;
	}
}

// The local array only gathers pointers; the new object becomes the owner of the boxes, and the
// caller gets the new object. A description that yields no boxes still gives an object, one whose
// queries hit nothing.
TVNO_CollisionObject_Hierarchy* TVNO_CollisionObject_Hierarchy::Create(const Ice* aDescription)
{
	QC_GrowingArray<TVNO_CollisionObject*> boxes;
	boxes.Init(locChildGrowStep, locChildGrowStep);
	QC_Vector3f aimCentre;
	bool aimFlag = false;
	const Ice* bodies = Ice::GetMember(aDescription, "myRigidBodies", Ice::FAIL_LOG);
	const u32 bodyCount = Ice::GetNumMembers(bodies, true);
	for (u32 i = 0; i < bodyCount; ++i)
		PrivAddBodyBoxes(Ice::GetMemberAtIndex(bodies, i), boxes, aimCentre, aimFlag);
	return new TVNO_CollisionObject_Hierarchy(QC_Vector3f(0.0f, 0.0f, 0.0f), QC_Matrix33(), boxes, aimCentre, aimFlag);
}

// Only reports: the body's boxes are made whether or not it warns. The checks run from the body's
// own members to the walk over its elements, so a body that cannot move costs one lookup.
void TVNO_CollisionObject_Hierarchy::PrivWarnIfMoving(const Ice* aBody, const Ice* anElements, const char* aName)
{
	if (Ice::GetMemberValueInt(Ice::FAIL_LOG, "myIsDynamic", aBody) == 0)
		return;
	const Ice* layer = Ice::GetMember(aBody, "myInteractionLayer", Ice::FAIL_LOG);
	// A body without the layer member is not exempt and goes on to the next checks.
	if (layer && Ice::GetValueInt(layer) == locQuietLayer)
		return;
	if (std::strcmp(aName, locQuietBodyName) == 0)
		return;
	const u32 elementCount = Ice::GetNumMembers(anElements, true);
	for (u32 i = 0; i < elementCount; ++i)
	{
		s32 use = 0;
		// Only an explicit non-zero member counts here. An element that gets its box because the
		// member is absent raises no warning.
		if (FindUseForCollisions(Ice::GetMemberAtIndex(anElements, i), use) && use != 0)
		{
			QC_ERROR("ARTTEAM: Physics prop '%s' has LOS/LOF boxes, but can move! This is not right.", aName);
			// One message per body is enough, however many of its elements match.
			return;
		}
	}
}

// Appends to what earlier bodies left in aBoxes. The aim centre and its flag are also carried from
// body to body, so the last aim target in the whole description wins.
void TVNO_CollisionObject_Hierarchy::PrivAddBodyBoxes(const Ice* aBody, QC_GrowingArray<TVNO_CollisionObject*>& aBoxes, QC_Vector3f& anAimCentre, bool& anAimFlag)
{
	const Ice* elements = Ice::GetMember(aBody, "myElements", Ice::FAIL_LOG);
	(void)Ice::GetMemberValueInt(Ice::FAIL_LOG, "myObjectIsCg", aBody);
	const char* name = Ice::GetMemberValue(aBody, "myName", Ice::FAIL_LOG);
	// The name goes to strcmp and to a %s, which both need a real string.
	if (!name)
		name = "";
	PrivWarnIfMoving(aBody, elements, name);

	QC_Vector3f rootOffset;
	const Ice* root = Ice::GetMember(aBody, "myRootPosition", Ice::FAIL_SILENT);
	if (root)
		rootOffset = ReadVector(root, "myX", "myY", "myZ");

	const u32 elementCount = Ice::GetNumMembers(elements, true);
	for (u32 i = 0; i < elementCount; ++i)
	{
		const Ice* element = Ice::GetMemberAtIndex(elements, i);
		s32 use = 0;
		if (FindUseForCollisions(element, use))
		{
			// When present, this member decides alone. With myUseForCollisions 1 and
			// myPathingHullFlag 1 the box is made; with only myPathingHullFlag 1 it is not; with
			// neither it is.
			if (use == 0)
				continue;
		}
		else
		{
			const Ice* pathingHull = Ice::GetMember(element, "myPathingHullFlag", Ice::FAIL_SILENT);
			if (pathingHull && Ice::GetValueInt(pathingHull) == 1)
				continue;
		}
		const Ice* aimTarget = Ice::GetMember(element, "myIsAimTarget", Ice::FAIL_SILENT);
		const bool aimTargetFlag = aimTarget && Ice::GetValueInt(aimTarget) == 1;
		const s32 type = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myType", element);
		// Checked before the logged lookups of rotation, position and extents, so an unsupported
		// element leaves just this one line in the log.
		if (type != locTypeBox && type != locTypeUprightBox)
		{
			QC_LOG("Unknown element type %d, no collision object generated", type);
			continue;
		}
		const QC_Vector3f angles = ReadVector(element, "myRotHPB.myX", "myRotHPB.myY", "myRotHPB.myZ");
		const QC_Matrix33 rotation = TVNO_CollisionObject_Hierarchy::RotationFromHeadingPitchBank(angles.x, angles.y, angles.z);
		// The root offset is added as it is, not turned by the element's rotation: an element at
		// (1, 0, 0) under a root at (0, 2, 0) lands at (1, 2, 0).
		const QC_Vector3f position = ReadVector(element, "myPos.myX", "myPos.myY", "myPos.myZ") + rootOffset;
		QC_Vector3f halfSizes;
		if (type == locTypeBox)
			halfSizes = ReadVector(element, "myExtents.myX", "myExtents.myY", "myExtents.myZ");
		else
		{
			// An x half size of 0.5 and a z half size of 2 give (0.5, 0.5, 2).
			halfSizes.x = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myExtents.myX", element);
			halfSizes.y = halfSizes.x;
			halfSizes.z = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myExtents.myZ", element);
		}
		const char* materialName = Ice::GetMemberValue(element, "myMaterial", Ice::FAIL_SILENT);
		const u32 material = materialName ? QC_HashString(materialName) : 0;
		TVNO_CollisionObject_BB* box = new TVNO_CollisionObject_BB(position, rotation, halfSizes.x, halfSizes.y, halfSizes.z, material);
		// A box the array did not take has no owner, so it is deleted here. The continue also
		// keeps it from becoming the aim centre.
		if (!aBoxes.Add(box))
		{
			delete box;
			continue;
		}
		if (aimTargetFlag)
		{
			anAimCentre = box->GetCenter();
			anAimFlag = true;
		}
	}
}

// Bank is applied first, then pitch, then heading, for row vectors; each row is where one local
// axis ends up. A heading of pi/2 alone turns the z axis (0, 0, 1) to (1, 0, 0), and a pitch of
// pi/2 alone turns it to (0, -1, 0). The result is a pure rotation, as the box's use of the
// transpose as inverse requires.
QC_Matrix33 TVNO_CollisionObject_Hierarchy::RotationFromHeadingPitchBank(float aHeading, float aPitch, float aBank)
{
	const float ch = std::cos(aHeading);
	const float sh = std::sin(aHeading);
	const float cp = std::cos(aPitch);
	const float sp = std::sin(aPitch);
	const float cb = std::cos(aBank);
	const float sb = std::sin(aBank);
	return QC_Matrix33(
		ch * cb + sh * sp * sb, cp * sb, -sh * cb + ch * sp * sb,
		-ch * sb + sh * sp * cb, cp * cb, sh * sb + ch * sp * cb,
		sh * cp, -sp, ch * cp);
}

// Yields two separate things: the midpoint of the children, and half extents measured from the
// frame's origin instead of from that midpoint. One unrotated child at (10, 0, 0) with half
// extents (1, 1, 1) has corners (9, -1, -1) and (11, 1, 1), giving the centre (10, 0, 0) but half
// extents (11, 1, 1). The origin matters because the queries' first test puts its sphere at
// myPosition.
TVNO_CollisionObject_Hierarchy::Bounds TVNO_CollisionObject_Hierarchy::PrivComputeBounds(const QC_GrowingArray<TVNO_CollisionObject*>& aChildren)
{
	Bounds bounds;
	QC_Vector3f minimum(locBoundsStart, locBoundsStart, locBoundsStart);
	QC_Vector3f maximum(-locBoundsStart, -locBoundsStart, -locBoundsStart);
	for (s32 i = 0; i < aChildren.Count(); ++i)
	{
		const TVNO_CollisionObject* child = aChildren[i];
		const QC_Vector3f turned = DirectionToParent(child->GetHalfExtents(), child->GetRotation());
		const QC_Vector3f a = child->GetPosition() - turned;
		const QC_Vector3f z = child->GetPosition() + turned;
		for (s32 axis = 0; axis < 3; ++axis)
		{
			if (Component(a, axis) < Component(minimum, axis))
				Component(minimum, axis) = Component(a, axis);
			if (Component(z, axis) > Component(maximum, axis))
				Component(maximum, axis) = Component(z, axis);
			const float reach = std::fabs(Component(a, axis)) > std::fabs(Component(z, axis)) ? std::fabs(Component(a, axis)) : std::fabs(Component(z, axis));
			if (reach > Component(bounds.myHalfExtents, axis))
				Component(bounds.myHalfExtents, axis) = reach;
		}
	}
	// Without children the two starting corners cancel out and the centre is (0, 0, 0).
	bounds.myCentre = (minimum + maximum) * 0.5f;
	return bounds;
}

// Delegates so that the bounds are computed once, before the base class is built: the base needs
// the half extents and myCenterOffset needs the centre.
TVNO_CollisionObject_Hierarchy::TVNO_CollisionObject_Hierarchy(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, const QC_GrowingArray<TVNO_CollisionObject*>& aChildren, const QC_Vector3f& anAimCentre, bool anAimFlag)
	: TVNO_CollisionObject_Hierarchy(aPosition, aRotation, aChildren, anAimCentre, anAimFlag, PrivComputeBounds(aChildren))
{
}

// An aim centre, when there is one, replaces the midpoint of the bounds as the centre offset; the
// half extents stay the same either way.
TVNO_CollisionObject_Hierarchy::TVNO_CollisionObject_Hierarchy(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, const QC_GrowingArray<TVNO_CollisionObject*>& aChildren, const QC_Vector3f& anAimCentre, bool anAimFlag, const Bounds& aBounds)
	: TVNO_CollisionObject_BB(aPosition, aRotation, aBounds.myHalfExtents.x, aBounds.myHalfExtents.y, aBounds.myHalfExtents.z, 0)
	, myCenterOffset(anAimFlag ? anAimCentre : aBounds.myCentre)
{
	// The pointers are copied, not the boxes. From here on this object owns them, so the same
	// array must not be given to a second hierarchy, or both destructors would delete the same
	// boxes.
	myChildren.Init(aChildren.Count(), locChildGrowStep);
	for (s32 i = 0; i < aChildren.Count(); ++i)
		myChildren.Add(aChildren[i]);
}

TVNO_CollisionObject_Hierarchy::~TVNO_CollisionObject_Hierarchy()
{
	myChildren.DeleteAll();
}

QC_Vector3f TVNO_CollisionObject_Hierarchy::GetCenter() const
{
	return myPosition + myCenterOffset;
}

QC_Vector3f TVNO_CollisionObject_Hierarchy::GetCenterOffset() const
{
	return myCenterOffset;
}

// Serves all four intersect queries. A null aMaterial selects the children's plain queries, and
// aRadius is 0 for segments. aHit, aNormal and aMaterial are written only when a child was hit.
bool TVNO_CollisionObject_Hierarchy::PrivNearest(Query aQuery, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32* aMaterial) const
{
	// A segment that stays clear of this sphere, grown by the sweep radius, ends here without a
	// transform or a child being asked.
	if (!QC_IntersectSegmentSphere(anEnd, myPosition, myRadius + aRadius, aStart))
		return false;
	const QC_Vector3f start = PointToLocal(aStart, myInverseRotation, myPosition);
	const QC_Vector3f end = PointToLocal(anEnd, myInverseRotation, myPosition);
	float nearest = locFarAway;
	bool hitFlag = false;
	QC_Vector3f bestHit;
	QC_Vector3f bestNormal;
	u32 bestMaterial = 0;
	// The children are in no order of distance, so the loop cannot stop at the first hit.
	for (s32 i = 0; i < myChildren.Count(); ++i)
	{
		const TVNO_CollisionObject* child = myChildren[i];
		QC_Vector3f hit;
		QC_Vector3f normal;
		u32 material = 0;
		bool childHitFlag;
		if (aQuery == Query::SWEEP)
		{
			childHitFlag = aMaterial ? child->IntersectSphereSweepWithMaterial(start, end, aRadius, hit, normal, material)
				: child->IntersectSphereSweep(start, end, aRadius, hit, normal);
		}
		else
		{
			childHitFlag = aMaterial ? child->IntersectSegmentWithMaterial(start, end, hit, normal, material)
				: child->IntersectSegment(start, end, hit, normal);
		}
		if (!childHitFlag)
			continue;
		// Measured in the local frame. A rotation and a move keep lengths, so the order of the
		// hits is the same as in the outer frame, and squares compare like the distances: hits 3
		// and 2 away give 9 and 4, and the second wins. On a tie the earlier child stays.
		const float distance2 = (hit - start).Length2();
		if (distance2 < nearest)
		{
			nearest = distance2;
			bestHit = hit;
			bestNormal = normal;
			bestMaterial = material;
			hitFlag = true;
		}
	}
	if (!hitFlag)
		return false;
	// Only the winning hit is turned back, once, after the loop.
	aHit = PointToParent(bestHit, myRotation, myPosition);
	aNormal = DirectionToParent(bestNormal, myRotation);
	if (aMaterial)
		*aMaterial = bestMaterial;
	return true;
}

// Yes or no only, so the first child that is hit settles it and nothing has to be turned back. It
// uses the same sphere test and the same local segment as PrivNearest.
bool TVNO_CollisionObject_Hierarchy::PrivAny(Query aQuery, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const
{
	if (!QC_IntersectSegmentSphere(anEnd, myPosition, myRadius + aRadius, aStart))
		return false;
	const QC_Vector3f start = PointToLocal(aStart, myInverseRotation, myPosition);
	const QC_Vector3f end = PointToLocal(anEnd, myInverseRotation, myPosition);
	for (s32 i = 0; i < myChildren.Count(); ++i)
	{
		const TVNO_CollisionObject* child = myChildren[i];
		if (aQuery == Query::SWEEP ? child->TestSphereSweep(start, end, aRadius) : child->TestSegment(start, end))
			return true;
	}
	return false;
}

bool TVNO_CollisionObject_Hierarchy::IntersectSphereSweepWithMaterial(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial) const
{
	return PrivNearest(Query::SWEEP, aStart, anEnd, aRadius, aHit, aNormal, &aMaterial);
}

bool TVNO_CollisionObject_Hierarchy::IntersectSegmentWithMaterial(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial) const
{
	// The radius of 0 leaves the sphere of the first test at its own size.
	return PrivNearest(Query::SEGMENT, aStart, anEnd, 0.0f, aHit, aNormal, &aMaterial);
}

bool TVNO_CollisionObject_Hierarchy::IntersectSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	return PrivNearest(Query::SWEEP, aStart, anEnd, aRadius, aHit, aNormal, nullptr);
}

bool TVNO_CollisionObject_Hierarchy::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	return PrivNearest(Query::SEGMENT, aStart, anEnd, 0.0f, aHit, aNormal, nullptr);
}

bool TVNO_CollisionObject_Hierarchy::TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const
{
	return PrivAny(Query::SWEEP, aStart, anEnd, aRadius);
}

bool TVNO_CollisionObject_Hierarchy::TestSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd) const
{
	return PrivAny(Query::SEGMENT, aStart, anEnd, 0.0f);
}

// Draws the children and nothing for the hierarchy's own bounds.
void TVNO_CollisionObject_Hierarchy::DebugDraw(TVNO_DebugRenderer* aRenderer, const QC_Vector3f& anInstancePosition, const QC_Matrix33& anInstanceRotation) const
{
	if (!aRenderer)
		return;
	// Its own placement is combined with the instance's here, and each child then combines its own
	// placement with the result, so the order from the inside out is child, hierarchy, instance.
	const QC_Matrix33 rotation = myRotation * anInstanceRotation;
	const QC_Vector3f position = PointToParent(myPosition, anInstanceRotation, anInstancePosition);
	for (s32 i = 0; i < myChildren.Count(); ++i)
		myChildren[i]->DebugDraw(aRenderer, position, rotation);
}
