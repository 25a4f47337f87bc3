// A collision shape that answers geometric queries: does a segment, or a
// sphere swept along a segment, touch the shape, and if so where first, with
// which surface normal and which material. The concrete shapes are the
// sphere, the oriented box (BB), the axis-aligned box (AABB), the plane, the
// terrain height field and the hierarchy of boxes built from data.
//
// Frames: a shape has a rotation (row-major, identity unless set) and a
// position in the frame that holds it. A point p of the shape's own frame
// lies at position + p.x * row0 + p.y * row1 + p.z * row2 of the holding
// frame; a point w of the holding frame is local.x = row0 . (w - position),
// and so on. Normals turn the same way without the position. Every query
// takes its segment in the holding frame and answers in it.
//
// Out-parameters (hit, normal, material) are written only when the query
// answers true. A miss, a degenerate segment or an empty hierarchy simply
// answers false; no query logs or fails otherwise, and none allocates.
//
// Ownership: a shape starts with the reference count 0. Whoever keeps a
// pointer to it calls AddReference when it takes the pointer and Release
// when it lets go; the Release that brings the count to 0 or below deletes
// the shape. Nothing else deletes a shape that is held.
//
// Threads: none of its own. The count is a plain counter, so the holders of
// one shape change it on one thread; a plane writes a working value in its
// queries, so one plane is not queried from two threads at once.
#pragma once

#include "QC_Matrix33.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class TVNO_DebugRenderer;

class TVNO_CollisionObject
{
public:
	virtual void SetRotation(const QC_Matrix33& aRotation);
	virtual const QC_Matrix33& GetRotation() const;
	// Radius of a sphere around the position that encloses the shape.
	virtual float GetRadius() const;
	virtual const QC_Vector3f& GetPosition() const;
	virtual void SetPosition(const QC_Vector3f& aPosition);
	// The point shooters aim at, in the holding frame.
	virtual QC_Vector3f GetCenter() const = 0;
	// The offset of GetCenter from the position: zero for every shape but
	// the hierarchy.
	virtual QC_Vector3f GetCenterOffset() const = 0;

	// IntersectSphereSweep / IntersectSegment that also report the material
	// of the surface hit.
	[[nodiscard]] virtual bool IntersectSphereSweepWithMaterial(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial) const;
	[[nodiscard]] virtual bool IntersectSegmentWithMaterial(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial) const;
	// First contact of a sphere of aRadius moved from aStart to anEnd. Where
	// the hit lies (the moving sphere's centre, or the touched surface point)
	// depends on the shape; see each one.
	[[nodiscard]] virtual bool IntersectSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const = 0;
	// First point of the segment on the shape; unless a shape answers it
	// otherwise, the sweep of radius 0.
	[[nodiscard]] virtual bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const;
	// Whether the sweep / the segment touches the shape, without hit data;
	// unless a shape answers them otherwise, the sweep's answer and the test
	// of a sweep of radius 0.
	[[nodiscard]] virtual bool TestSphereSweep(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const;
	[[nodiscard]] virtual bool TestSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd) const;

	virtual u32 GetMaterial() const;
	// Draws the shape placed by an instance at anInstancePosition with
	// anInstanceRotation (the shape's own transform first, then the
	// instance's). A null renderer draws nothing; so do planes and height
	// fields.
	virtual void DebugDraw(TVNO_DebugRenderer* aRenderer, const QC_Vector3f& anInstancePosition, const QC_Matrix33& anInstanceRotation) const;
	virtual ~TVNO_CollisionObject();

	const QC_Vector3f& GetHalfExtents() const { return myHalfExtents; }

	void AddReference() { ++myReferenceCount; }
	// Drops one reference; deletes the shape when the count falls below 1.
	void Release();
	s32 GetReferenceCount() const { return myReferenceCount; }

	// The frame convention above, summed left to right as written there.
	// aRotation is the frame's rotation; anInverseRotation its transpose.
	static QC_Vector3f PointToParent(const QC_Vector3f& aPoint, const QC_Matrix33& aRotation, const QC_Vector3f& aPosition);
	static QC_Vector3f PointToLocal(const QC_Vector3f& aPoint, const QC_Matrix33& anInverseRotation, const QC_Vector3f& aPosition);
	static QC_Vector3f DirectionToParent(const QC_Vector3f& aDirection, const QC_Matrix33& aRotation);
	static QC_Vector3f DirectionToLocal(const QC_Vector3f& aDirection, const QC_Matrix33& anInverseRotation);

	TVNO_CollisionObject(const TVNO_CollisionObject&) = delete;
	TVNO_CollisionObject& operator=(const TVNO_CollisionObject&) = delete;

protected:
	// Identity rotation; the half extents become (aRadius, aRadius, aRadius).
	TVNO_CollisionObject(const QC_Vector3f& aPosition, float aRadius, u32 aMaterial);

	QC_Matrix33 myRotation;
	QC_Vector3f myPosition;
	float myRadius;
	QC_Vector3f myHalfExtents;
	u32 myMaterial;
	s32 myReferenceCount;
};
