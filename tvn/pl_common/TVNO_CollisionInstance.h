// Places a shared collision shape (TVNO_CollisionObject) in the world: holds
// one counted reference to the shape and its own rotation and position,
// moves each query's segment into the shape's frame, asks the shape and
// moves the answer (hit point, normal) back into the world. Game objects,
// unit types, object states and prop types keep one each.
//
// Frame: a point p of the shape's frame lies at position + p.x * row0 +
// p.y * row1 + p.z * row2 of the rotation; the inverse rotation is always
// the rotation's transpose.
//
// Queries without a shape answer false. Out-parameters are written only
// when a query answers true.
//
// Ownership: the instance holds one reference on its shape from SetObject
// (or construction, or a copy) until it sets another shape or goes; copying
// an instance shares the shape. Shapes' counts are plain counters: the
// instances sharing a shape are used on one thread.
#pragma once

#include "QC_Matrix33.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class TVNO_CollisionObject;

class TVNO_CollisionInstance
{
public:
	// No shape; identity rotation; position (0, 0, 0).
	TVNO_CollisionInstance();
	// Takes a reference on anObject (null: no shape); identity rotation and
	// position (0, 0, 0), for the caller to set.
	explicit TVNO_CollisionInstance(TVNO_CollisionObject* anObject);
	// Shares the other's shape (one more reference) and copies its placement.
	TVNO_CollisionInstance(const TVNO_CollisionInstance& anOther);
	// As CopyTransform.
	TVNO_CollisionInstance& operator=(const TVNO_CollisionInstance& anOther);
	// Releases the shape held.
	~TVNO_CollisionInstance();

	// Copies the other's rotation, inverse rotation and position; takes the
	// other's shape when it differs from the own one.
	void CopyTransform(const TVNO_CollisionInstance& anOther);
	// A different shape (or null) replaces the one held and resets the
	// placement to identity at (0, 0, 0); the same shape again changes
	// nothing.
	void SetObject(TVNO_CollisionObject* anObject);
	// Sets the rotation (and its transpose); the position stays.
	void SetTransform(const QC_Matrix33& aRotation);

	TVNO_CollisionObject* GetObject() const { return myObject; }
	const QC_Matrix33& GetRotation() const { return myRotation; }
	const QC_Matrix33& GetInverseRotation() const { return myInverseRotation; }
	// Game objects move the instance through the position directly.
	QC_Vector3f& GetPosition() { return myPosition; }
	const QC_Vector3f& GetPosition() const { return myPosition; }
	void SetPosition(const QC_Vector3f& aPosition) { myPosition = aPosition; }

	// Start and end are world points; radius and material pass unchanged.
	// The shape's IntersectSegmentWithMaterial.
	[[nodiscard]] bool IntersectRay(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal, u32& aMaterial) const;
	// The shape's IntersectSphereSweep.
	[[nodiscard]] bool IntersectRayWithLength(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius, QC_Vector3f& aHit, QC_Vector3f& aNormal) const;
	// The shape's IntersectSegment.
	[[nodiscard]] bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const;
	// The shape's TestSphereSweep.
	[[nodiscard]] bool IntersectSphere(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aRadius) const;
	// The shape's TestSegment.
	[[nodiscard]] bool ContainsPoint(const QC_Vector3f& aStart, const QC_Vector3f& anEnd) const;

	// Draws the shape with the program's debug renderer (none: nothing).
	void DebugDraw() const;

private:
	void PrivHold(TVNO_CollisionObject* anObject);
	// The segment in the shape's frame; false when there is no shape.
	bool PrivToLocal(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aLocalStart, QC_Vector3f& aLocalEnd) const;
	// A shape's hit moved back into the world; the outputs are written only
	// when aHitFlag is set. Returns aHitFlag.
	bool PrivHitToWorld(bool aHitFlag, const QC_Vector3f& aHit, const QC_Vector3f& aNormal, QC_Vector3f& aHitOut, QC_Vector3f& aNormalOut) const;

	TVNO_CollisionObject* myObject;
	QC_Matrix33 myRotation;
	QC_Matrix33 myInverseRotation;
	QC_Vector3f myPosition;
};
