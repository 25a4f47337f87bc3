// The collision shape of a model built from its physics description: a set
// of oriented boxes (children, in the hierarchy's frame) answered together,
// with an aim centre, the point shooters aim at.
//
// Queries first reject by the hierarchy's bounding sphere (its position and
// radius), then bring the segment into the hierarchy's frame and ask every
// child: the hit nearest to the start wins and gives the point, the normal
// and, for the material queries, the material; the boolean queries answer
// true at the first child that touches. Without children every query
// misses. The hierarchy's own material is 0.
//
// Bounds: the half extents are measured from the hierarchy's origin over the
// two diagonal corners (centre -+ half extents turned by the rotation) of
// each child, so a turned child can reach outside them; the radius is their
// length.
//
// Ownership: Create returns a hierarchy with the reference count 0 (see
// TVNO_CollisionObject.h); the hierarchy owns its children and deletes them
// with itself. One thread at a time.
#pragma once

#include "QC_GrowingArray.h"
#include "TVNO_CollisionObject_BB.h"

class Ice;

class TVNO_CollisionObject_Hierarchy : public TVNO_CollisionObject_BB
{
public:
	// Builds the boxes of the elements meant for collision tests from a
	// physics description: a node holding "myRigidBodies", such as the root
	// of a loaded physics file (see the source for the members read). The
	// hierarchy keeps nothing of the description. Missing members are logged by the data layer and read as 0 or
	// empty; an element of an unknown type is logged and left out. Never
	// null: a description without usable elements gives a hierarchy without
	// children.
	[[nodiscard]] static TVNO_CollisionObject_Hierarchy* Create(const Ice* aDescription);
	// The rotation of a description's heading, pitch and bank (radians), rows
	// as row vectors: the frame of a box of the description.
	static QC_Matrix33 RotationFromHeadingPitchBank(float aHeading, float aPitch, float aBank);

	// Takes over the child pointers of aChildren (the list itself stays the
	// caller's). The centre offset is anAimCentre with anAimFlag, else the
	// centre of the children's bounds.
	TVNO_CollisionObject_Hierarchy(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, const QC_GrowingArray<TVNO_CollisionObject*>& aChildren, const QC_Vector3f& anAimCentre, bool anAimFlag);
	~TVNO_CollisionObject_Hierarchy() override;

	QC_Vector3f GetCenter() const override;
	QC_Vector3f GetCenterOffset() const override;

	[[nodiscard]] bool IntersectSphereSweepWithMaterial(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial) const override;
	[[nodiscard]] bool IntersectSegmentWithMaterial(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial) const override;
	[[nodiscard]] bool IntersectSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const override;
	[[nodiscard]] bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const override;
	[[nodiscard]] bool TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const override;
	[[nodiscard]] bool TestSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd) const override;

	// Every child, placed by the hierarchy's transform and then the
	// instance's.
	void DebugDraw(TVNO_DebugRenderer* aRenderer, const QC_Vector3f& anInstancePosition, const QC_Matrix33& anInstanceRotation) const override;

	s32 GetChildCount() const { return myChildren.Count(); }
	const TVNO_CollisionObject* GetChild(s32 anIndex) const { return myChildren[anIndex]; }

private:
	struct Bounds
	{
		QC_Vector3f myHalfExtents;
		QC_Vector3f myCentre;
	};
	enum class Query
	{
		SWEEP,
		SEGMENT,
	};

	TVNO_CollisionObject_Hierarchy(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, const QC_GrowingArray<TVNO_CollisionObject*>& aChildren, const QC_Vector3f& anAimCentre, bool anAimFlag, const Bounds& aBounds);
	static Bounds PrivComputeBounds(const QC_GrowingArray<TVNO_CollisionObject*>& aChildren);
	static void PrivAddBodyBoxes(const Ice* aBody, QC_GrowingArray<TVNO_CollisionObject*>& aBoxes, QC_Vector3f& anAimCentre, bool& anAimFlag);
	static void PrivWarnIfMoving(const Ice* aBody, const Ice* anElements, const char* aName);

	// The nearest child hit of one query kind; aMaterial may be null.
	bool PrivNearest(Query aQuery, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32* aMaterial) const;
	bool PrivAny(Query aQuery, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const;

	QC_GrowingArray<TVNO_CollisionObject*> myChildren;
	QC_Vector3f myCenterOffset;
};
