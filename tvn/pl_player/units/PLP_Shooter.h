// PLP_Shooter: the presentation of one weapon of a client unit. It never
// decides to fire: the simulation's aim frames turn its turret and barrel
// bones, and each projectile the game creates for it plays the fire
// animation and sound, pushes the mover back, keeps the magazine and asks
// the effect container for the projectile. It answers the order
// interface's geometric questions (muzzle, barrel direction, range, line of
// fire, spread).
//
// The unit's multiple shooter creates, owns, updates and deletes it (it is
// not in the unit's parasite list). Angles in radians (the aim heading
// relative to the unit's aim heading, the pitch growing downwards), times
// in seconds of the frame clock. Main thread only.
#pragma once

#include "PLP_UnitParasite.h"
#include "QC_GrowingArray.h"
#include "QC_Matrix33.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>
#include <vector>

class Ice;
class PLP_UnitEffects;
class QS2_SoundInstance;
class TVNO_CollisionInstance;
class TVNO_GameObject;

// Plays aFile into aSlot (category 4: unit feedback): nothing, and true,
// without a sound engine or while sounds are held; a sound still playing in
// the slot is kept unless aRestartFlag; false when the sound cannot be
// made.
bool PLP_PlaySoundInSlot(QS2_SoundInstance*& aSlot, const char* aFile, bool aRestartFlag);

// The sound lists of a shooter's target reports: file names from a data
// list, played one at random into the slot all shooters of the view share.
class PLP_FeedbackSoundList
{
public:
	// Null when the list has no entry.
	static PLP_FeedbackSoundList* Create(const Ice* aList);
	// The file it chose (none when empty); playing goes through the shared
	// slot.
	const char* PlayRandom();
	u32 GetCount() const { return u32(myFiles.size()); }

private:
	std::vector<std::string> myFiles;
};

class PLP_Shooter : public PLP_UnitParasite
{
public:
	enum : s32
	{
		KIND_PRIMARY = 1,
		KIND_SECONDARY = 4,
		KIND_SPECIAL = 5,
		NUM_FIRE_ANIMATIONS = 5,
	};
	struct AmmoType
	{
		f32 myMinRange = 0.0f;
		f32 myMaxRange = 0.0f;
		f32 myAccuracy = 0.0f;
		s32 myMagazineCapacity = 0;
		f32 myReloadTime = 0.0f;
		const Ice* myParasites = nullptr;
		const Ice* myProjectile = nullptr;
		f32 myBlastRadius = 0.0f;
		f32 myExplosionForce = 0.0f;
		u32 myNameHash = 0;
		// The ammunition's own node (the projectile effects read it whole).
		const Ice* myNode = nullptr;
	};
	struct AimBone
	{
		s32 myBone = -1;
		f32 myPitchWeight = 0.0f;
		f32 myHeadingWeight = 0.0f;
		QC_Matrix33 myTemplateRotation;
	};
	// What was shown of the shots (for the presentation's checks).
	struct ShotCounts
	{
		u32 myShots = 0;
		u32 mySounds = 0;
		u32 myProjectiles = 0;
		u32 myAnimations = 0;
	};

	// aFireAnimations: five four-character names (plain, crouched companion,
	// walking, standing, crouched). Null (logged) when the data is refused.
	static PLP_Shooter* Create(PLP_Unit& aUnit, PLP_UnitEffects* anEffects, const Ice* aData,
		const char* const (&aFireAnimations)[NUM_FIRE_ANIMATIONS], s32 aKind);
	~PLP_Shooter() override;

	[[nodiscard]] bool Init(const Ice* aData);
	[[nodiscard]] bool Reload(const Ice* aData);
	void Update() override;
	void ShiftTimes(f32 aDuration) override;

	// The aim frames.
	void SetAim(f32 aHeading, f32 aPitch);
	void SetTargetInfo(bool aHasTargetFlag, u8 aTargetPlayerIndex);

	// The game's shots: true when the effect container made the projectile.
	bool FireStraight(u32 aProjectileId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection);
	bool FireBallistic(u32 aProjectileId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection);
	bool FireHomingAtUnit(u32 aProjectileId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, f32 aTrackFactor,
		u16 aTargetUnit);
	bool FireHomingAtTarget(u32 aProjectileId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, f32 aTrackFactor,
		const QC_Vector3f& aTarget);

	// Magazine and ammunition.
	void SetNumRounds(s32 aRounds);
	bool ChangeAmmoTypeByIndex(u32 anIndex);
	bool SetAmmoTypeByName(u32 aNameHash);
	void OnAcquiredTarget(u8 aTargetPlayerIndex);
	f32 GetReloadFraction();
	f32 GetScaledReloadTime() const;

	// Queries.
	bool IsInRange(f32 aDistance) const;
	bool IsInRange(const QC_Vector3f& aPoint) const;
	bool CanTarget(s32 aTargetType) const;
	bool CanTargetUnit(const PLP_Unit* aUnit) const;
	QC_Vector3f GetFirePosition() const;
	QC_Vector3f GetAimDirection() const;
	// The spread of a shot at aPoint (radians): the current ammunition's
	// accuracy widened by the unit's speed ratio and the movement penalty
	// multipliers.
	f32 GetSpread(const QC_Vector3f& aPoint) const;
	// Whether nothing of the world blocks the segment from the muzzle to
	// aPoint (segment test kind LINE_OF_FIRE_TEST). A client unit has no
	// collision object of its own, so the unit is left out by having none.
	// Without a world test installed nothing blocks: true.
	bool HasLineOfFire(const QC_Vector3f& aPoint) const;
	// The same towards anObject's bound centre (the centre of aPlace's
	// shape, placed by aPlace), with anObject's line tests switched off
	// meanwhile so that the object does not block its own shot.
	bool HasLineOfFireToObject(TVNO_GameObject& anObject, const TVNO_CollisionInstance& aPlace) const;
	const AmmoType* GetCurrentAmmo() const;

	// The weapon range factor of the match's weather (1 when not above 0);
	// set by the view's weather.
	static inline f32 ourWeaponRangeFactor = 1.0f;
	// The segment test kind of the line of fire.
	enum : u32
	{
		LINE_OF_FIRE_TEST = 2,
	};
	// The world's segment test: true when something blocks the segment
	// (objects whose line tests are off never do); aKind the test kind. Set
	// by the view while its object container exists, null otherwise.
	static inline bool (*ourWorldSegmentTest)(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aKind) = nullptr;
	// The slot all shooters' target reports share.
	static inline QS2_SoundInstance* ourFeedbackSlot = nullptr;
	// The in-game interface's and message box's sound hold.
	static inline bool ourSoundHoldFlag = false;
	// The acquired-target report plays at most every 10 s across all units.
	static inline f32 ourNextAcquiredTargetFeedbackTime = 0.0f;

	s32 myDataNameHash = -1;
	s32 myKind = KIND_PRIMARY;
	char myFireAnimations[NUM_FIRE_ANIMATIONS][5] = {};
	u32 myFireSounds[3] = { 0, 0, 0 };
	u8 myNextFireSound = 0;
	PLP_FeedbackSoundList* myAcquiredTargetFeedback = nullptr; // owned
	PLP_FeedbackSoundList* myKilledEnemyFeedback = nullptr; // owned
	s32 myHeadingBone = -1;
	s32 myPitchBone = -1;
	f32 myPitchOffset = 0.0f;
	s32 myRoundsLeft = 0;
	f32 myReloadEndTime = 0.0f;
	f32 myReloadStartTime = 0.0f;
	f32 myLastShotTime = 0.0f;
	f32 myFiringImpulse = 0.0f;
	f32 myHeading = 0.0f;
	f32 myPitch = 0.0f;
	f32 myTurretSpeed = 0.0f;
	f32 myAngleLimitCos = 1.0f;
	f32 myLastHeadingSample = 0.0f;
	f32 myNextHeadingCheckTime = 0.0f;
	bool myTurretMovingFlag = false;
	bool myHasTargetFlag = false;
	u8 myTargetPlayerIndex = 16;
	bool myUseMovementSpecificFireAnimationFlag = false;
	bool myOneShotFlag = false;
	bool myCanAttackGroundFlag = false;
	bool myCanMoveAndFireFlag = false;
	bool myUseBurstSoundFlag = false;
	bool myUseSmoothAimingFlag = false;
	bool myCanTarget[4] = { false, false, false, false };
	bool myBurstSoundPlayedFlag = false;
	s32 myGroupId = -1;
	QC_Vector3f myShooterOffset{ 0.0f, 0.0f, 0.0f };
	QC_Vector3f myBarrelOffset{ 0.0f, 0.0f, 0.0f };
	QC_Vector3f myFireOffset{ 0.0f, 0.0f, 0.0f };
	std::vector<QC_Vector3f> myFireOffsets;
	f32 myMinVisualCannonPitch = 0.0f;
	u32 myTypeHash = 0;
	std::vector<AmmoType> myAmmoTypes;
	s32 myCurrentAmmo = -1;
	std::vector<AimBone> myAimBones;
	ShotCounts myCounts;

private:
	PLP_Shooter(PLP_Unit& aUnit, PLP_UnitEffects* anEffects, s32 aKind);
	void PrivBuildAimBones(const Ice* aData);
	void PrivStartReload();
	void PrivBeforeProjectile(const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, bool aStraightFlag);
	bool PrivCreate(s32 aKind, u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, f32 aTrackFactor,
		u16 aTargetUnit, const QC_Vector3f& aTarget);
	void PrivPlayFireAnimation();
	void PrivOnFired();
	f32 PrivReloadMultiplier() const;
	f32 PrivMovementPenaltyMultiplier() const;

	PLP_UnitEffects* myEffectContainer = nullptr;
};
