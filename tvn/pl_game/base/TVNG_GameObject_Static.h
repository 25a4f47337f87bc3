// A simulation world object placed with a collision shape: one placed
// collision instance (the shared shape, the orientation, its inverse and the
// position, which is the object's position). Radius, extents and the segment
// tests come from the shape; without a shape the tests miss and the radius
// and extents are zero. Damage does nothing, no player acts through it and
// its heading is 0.
//
// Map objects give their orientation as heading, pitch and bank in degrees
// ("myHPB"); OrientationFromDegrees turns them into the instance's matrix.
//
// Ownership: the object holds one reference on its shape from construction
// and releases it when it goes (the shape goes with its last reference).
// Main thread only.
#pragma once

#include "QC_Matrix33.h"
#include "TVNG_GameObject.h"
#include "TVNO_CollisionInstance.h"

class TVNO_CollisionObject;
class TVNO_PropType;

class TVNG_GameObject_Static : public TVNG_GameObject
{
public:
	// Takes a reference on aShape (may be null); identity orientation at
	// (0, 0, 0).
	explicit TVNG_GameObject_Static(TVNO_CollisionObject* aShape);
	~TVNG_GameObject_Static() override = default;

	// The one rule by which destroyable objects, bridges, props and
	// buildings are oriented from their map angles (x heading, y pitch,
	// z bank):
	// - MapRadians: each angle in degrees becomes (degrees x (1/180)) x 3.14
	//   radians, with 3.14 for pi as the stored maps were placed;
	// - OrientationFromRadians: the matrix of the three angles, each element
	//   a product in the order the maps were placed with;
	// - OrientationFromDegrees: both in turn.
	static QC_Vector3f MapRadians(const QC_Vector3f& aHeadingPitchBank);
	static QC_Matrix33 OrientationFromRadians(const QC_Vector3f& aHeadingPitchBank);
	static QC_Matrix33 OrientationFromDegrees(const QC_Vector3f& aHeadingPitchBank);
	// Draws a sphere of aRadius (world units) around aPosition in aColour
	// (ARGB; translucent red unless given) through the program's debug
	// renderer; nothing without one.
	static void DrawDebugSphere(const QC_Vector3f& aPosition, f32 aRadius, u32 aColour = 0x80FF0000u);
	// The shape of a prop type; a type without one first gets an
	// axis-aligned box of its half extents and material, which its later
	// props share. Null only when the type refuses the box.
	static TVNO_CollisionObject* PropTypeShape(TVNO_PropType& aType);
	// Sets the orientation (and its inverse); the position stays.
	void SetOrientation(const QC_Matrix33& anOrientation) { myCollision.SetTransform(anOrientation); }

	s32 GetObjectType() const override { return 0; }
	// Copies the placement (and the shape, when it differs) of aCollision.
	void SetCollision(const TVNO_CollisionInstance& aCollision) override { myCollision.CopyTransform(aCollision); }
	f32 GetRadius() const override;
	const QC_Vector3f* GetPosition() const override { return &myCollision.GetPosition(); }
	void SetPosition(const QC_Vector3f& aPosition) override { myCollision.SetPosition(aPosition); }
	bool IsSimpleObject() const override { return true; }
	QC_Vector3f GetHalfExtents() const override;
	const QC_Matrix33* GetOrientation() const override { return &myCollision.GetRotation(); }

	QC_Vector3f GetWorldCentre() const override;
	bool IntersectThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, QC_Vector3f& aHit,
		QC_Vector3f& aNormal, u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
		u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool TouchesThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, u32 aFlags,
		const TVNO_GameObject* anAsker) const override;
	bool TouchesSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool TakeDamage(u16 anAttackerId, s32 aShooterIndex, PLCO_IPlayer* anAttackingPlayer, s32 anAmount, f32 anExplosionForce,
		f32 anArmourPiercing, s32 aHitZone, const QC_Vector3f& aToTarget, const QC_Vector3f& anOrigin, u32 anUnused,
		s32 aTacticalAidId, bool anIgnoreForestReductionFlag, f32 aDelay, bool aNoWreckFlag) override;
	void TakeDirectDamage(s32 anAmount, u16 anAttackerId, s32 aShooterIndex, const QC_Vector3f& aVector,
		PLCO_IPlayer* anAttackingPlayer, bool aFlag) override;
	PLCO_IPlayer* GetPlayer() const override { return nullptr; }
	f32 GetHeading() const override { return 0.0f; }

	const TVNO_CollisionInstance& GetCollision() const { return myCollision; }

protected:
	TVNO_CollisionInstance myCollision;
};
