// TVNG_GameObject_Blastable: a world object that blasts can damage and
// destroy but that has no shape of its own: a sphere of its radius (0 unless
// a derived class sets one) at its position answers the segment tests. It
// keeps the damage state of the destroyable objects (0 intact to 3
// destroyed, see TVNG_GameObject_Destroyable::DamageStateFor), recomputed
// after every hit; each recomputation tells every player PropDamaged(object
// id, state, 1), also when the state did not change; the move into state 3
// runs OnDestroyed first and is final.
//
// Main thread only.
#pragma once

#include "QC_Matrix33.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TVNG_GameObject.h"

class TVNG_GameObject_Blastable : public TVNG_GameObject
{
public:
	TVNG_GameObject_Blastable(s32 anArmour, s32 aHealth, s32 aMaxHealth, u32 anObjectId, const QC_Vector3f& aPosition);
	~TVNG_GameObject_Blastable() override;

	s32 GetObjectType() const override { return 0; }
	f32 GetRadius() const override { return myRadius; }
	const QC_Vector3f* GetPosition() const override { return &myPosition; }
	void SetPosition(const QC_Vector3f& aPosition) override { myPosition = aPosition; }
	bool IsSimpleObject() const override { return true; }
	QC_Vector3f GetHalfExtents() const override { return QC_Vector3f(0.0f, 0.0f, 0.0f); }
	const QC_Matrix33* GetOrientation() const override { return &myOrientation; }
	QC_Vector3f GetWorldCentre() const override { return myPosition; }
	// No hit when aFlags has bit 0 or bit 1 set; otherwise the segment
	// (grown by aThickness for the thick tests) against the sphere.
	bool IntersectThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, QC_Vector3f& aHit,
		QC_Vector3f& aNormal, u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
		u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool TouchesThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, u32 aFlags,
		const TVNO_GameObject* anAsker) const override;
	bool TouchesSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNO_GameObject* anAsker) const override;
	// health -= max(0, amount - armour), then UpdateDamageState; true.
	bool TakeDamage(u16 anAttackerId, s32 aShooterIndex, PLCO_IPlayer* anAttackingPlayer, s32 anAmount, f32 anExplosionForce,
		f32 anArmourPiercing, s32 aHitZone, const QC_Vector3f& aToTarget, const QC_Vector3f& anOrigin, u32 anUnused,
		s32 aTacticalAidId, bool anIgnoreForestReductionFlag, f32 aDelay, bool aNoWreckFlag) override;
	// As TakeDamage.
	void TakeDirectDamage(s32 anAmount, u16 anAttackerId, s32 aShooterIndex, const QC_Vector3f& aVector,
		PLCO_IPlayer* anAttackingPlayer, bool aFlag) override;
	PLCO_IPlayer* GetPlayer() const override { return nullptr; }
	f32 GetHeading() const override { return 0.0f; }
	bool IsDisabled() const override { return false; }

	// Does nothing here.
	virtual void OnDestroyed();
	// The state from the health after a hit (see the class comment).
	virtual void UpdateDamageState();
	// PropDamaged(object id, state, aFlag) to every player.
	virtual void DivizizarState(s32 aFlag);

	s32 GetState() const { return myState; }
	s32 GetHealth() const { return myHealth; }
	s32 GetMaxHealth() const { return myMaxHealth; }
	u32 GetObjectId() const { return myObjectId; }

private:
	bool PrivTestsSkipped(u32 aFlags) const { return (aFlags & 3u) != 0; }
	void PrivDamage(s32 anAmount);

	s32 myState;
	s32 myArmour;
	s32 myHealth;
	s32 myMaxHealth;
	u32 myObjectId;
	f32 myRadius;
	QC_Vector3f myPosition;
	QC_Matrix33 myOrientation;
};
