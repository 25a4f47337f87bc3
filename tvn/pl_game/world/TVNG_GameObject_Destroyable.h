// A prop of the map that can be damaged and destroyed (fences, walls,
// houses without residents): health, an armour value that swallows the part
// of a hit up to it, and a damage state 0 intact, 1 damaged, 2 badly damaged,
// 3 destroyed, recomputed after every hit from health h and maximum m as
// h > 0.66 m -> 0, h > 0.33 m -> 1, h > 0 -> 2, else 3 (final). Every
// recomputation tells every player PropDamaged(object id, state, 1), also
// when the state did not change; the change to 3 first runs OnDestroyed,
// which raises the script event "OnDestroyableObjectDestroyed" (object id).
// While destroyed the object answers no segment test.
//
// The object id is the name hash of the map's prop instance (or the running
// number of a deployable). The script bindings find objects by it and set
// the invulnerable flag, under which damage is ignored and nothing is sent.
//
// Persistent type "TVNG_GameObject_Destroyable" with the raw members
// "myIsInvurnableFlag" (1 byte), "myHealth" (4) and "myState" (4), loaded at
// construction while a load runs. The container makes the objects in map
// order on every match, so the instance ids match between save and load.
//
// Angles in radians (heading, pitch, bank). Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "TVNG_GameObject_Static.h"

class PLCO_IPlayer;

class TVNG_GameObject_Destroyable : public TVNG_GameObject_Static, public PLCO_Persistent<TVNG_GameObject_Destroyable>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_GameObject_Destroyable";

	enum : s32
	{
		STATE_INTACT = 0,
		STATE_DAMAGED = 1,
		STATE_BADLY_DAMAGED = 2,
		STATE_DESTROYED = 3,
	};

	// Takes a reference on aShape (may be null), state 0, placed at
	// aPosition with the orientation of aAngles, not invulnerable; then
	// takes its saved members while a load runs. anInstanceId: the
	// persistent id (0: the next free one); the container numbers the map's
	// objects from 1 in creation order, so a load finds each one's record.
	// Without aLoadNowFlag the saved members are left for the derived class
	// to take (LoadMembers) once it is built, so that its own handling of
	// the saved dynamic members runs.
	TVNG_GameObject_Destroyable(TVNO_CollisionObject* aShape, s32 anArmour, s32 aHealth, s32 aMaxHealth, const QC_Vector3f& aPosition,
		const QC_Vector3f& aAngles, u32 anObjectId, u32 anInstanceId = 0, bool aLoadNowFlag = true);
	~TVNG_GameObject_Destroyable() override = default;

	// No hit while destroyed; otherwise the static object's tests.
	bool IntersectThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, QC_Vector3f& aHit,
		QC_Vector3f& aNormal, u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
		u32 aFlags, const TVNO_GameObject* anAsker) const override;
	bool TouchesThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, u32 aFlags,
		const TVNO_GameObject* anAsker) const override;
	bool TouchesSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNO_GameObject* anAsker) const override;
	// Unless invulnerable: health -= max(0, amount - armour), then the state
	// is recomputed. True.
	bool TakeDamage(u16 anAttackerId, s32 aShooterIndex, PLCO_IPlayer* anAttackingPlayer, s32 anAmount, f32 anExplosionForce,
		f32 anArmourPiercing, s32 aHitZone, const QC_Vector3f& aToTarget, const QC_Vector3f& anOrigin, u32 anUnused,
		s32 aTacticalAidId, bool anIgnoreForestReductionFlag, f32 aDelay, bool aNoWreckFlag) override;
	// As TakeDamage.
	void TakeDirectDamage(s32 anAmount, u16 anAttackerId, s32 aShooterIndex, const QC_Vector3f& aVector,
		PLCO_IPlayer* anAttackingPlayer, bool aFlag) override;
	f32 GetHeading() const override { return myAngles.x; }

	// The damage state (0 to 3) of aHealth out of aMaxHealth, by the
	// thresholds above.
	static s32 DamageStateFor(s32 aHealth, s32 aMaxHealth);

	// PropDamaged(object id, state, 0) to aPlayer alone; its result.
	virtual bool SendStateTo(PLCO_IPlayer& aPlayer);
	// PropDamaged(object id, state, aFlag) to every player.
	virtual void DivizizarState(s32 aFlag);
	// The move into state 3.
	virtual void OnDestroyed();

	// Lowers health by int(maximum x aFraction), not below 0, and
	// recomputes the state; nothing for a fraction not above 0. Run once the
	// object is built, so that OnDestroyed reaches the most derived class.
	void ApplyHealthLost(f32 aFraction);

	s32 GetState() const { return myState; }
	s32 GetHealth() const { return myHealth; }
	s32 GetMaxHealth() const { return myMaxHealth; }
	s32 GetArmour() const { return myArmour; }
	u32 GetObjectId() const { return myObjectId; }
	bool IsInvulnerable() const { return myIsInvulnerableFlag != 0; }
	void SetInvulnerable(bool aFlag) { myIsInvulnerableFlag = aFlag ? 1 : 0; }

protected:
	// The state from the health after a change (see the class comment).
	void UpdateDamageState();
	// Raises "OnDestroyableObjectDestroyed" with the object id when a server
	// script host exists.
	void RaiseDestroyedEvent() const;

	s32 myState;
	// Heading, pitch, bank.
	QC_Vector3f myAngles;
	s32 myArmour;
	s32 myHealth;
	s32 myMaxHealth;
	u32 myObjectId;
	u8 myIsInvulnerableFlag;
};
