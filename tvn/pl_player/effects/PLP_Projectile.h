// PLP_Projectile: the player view's picture of one projectile in flight
// (kind 4). The simulation decides where projectiles fly and what they hit;
// the view learns that one was fired (id, start, velocity, kind) and runs its
// own copy of the flight with the common movers (straight, ballistic,
// homing), so that the model flies as the game's projectile does. Every frame
// the segment flown is tested against the client units; an impact on a unit
// or the ground spawns the effect type's explosion for the material hit (the
// water ends a projectile without effects). An enemy's ballistic projectile
// hides in the fog of war until a unit of the local team sees it. The
// flight sound of the projectile effect follows it while it is shown.
//
// States: 0 created, 1 flying (from the first update), 2 finished (the next
// update answers false and the container deletes it). Owned by the effect
// container; owns its mover and representation. Main thread only.
#pragma once

#include "PLP_Effect.h"

#include "PLCO_HomingProjectileMover.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>

class Ice;
class PL3D_Rep;
class PLCO_ProjectileMover;
class PLP_EffectContainer;
class PLP_Player;
class PLP_ProjectileEffect;
class PLP_UnitContainer;
class QS2_SoundInstance;

// The client's homing mover: the common one with a target that is a client
// unit.
class PLP_HomingProjectileMover : public PLCO_HomingProjectileMover
{
public:
	using PLCO_HomingProjectileMover::PLCO_HomingProjectileMover;

	// A client unit as the target: while the local team sees it, its aim
	// point; otherwise its last known position. Gone (false) for an id of
	// 512 or more or an empty slot.
	class UnitTarget : public Target
	{
	public:
		UnitTarget(const PLP_UnitContainer* aUnits, u16 aUnitId) : myUnits(aUnits), myUnitId(aUnitId) {}
		bool GetPosition(QC_Vector3f& aPositionOut) override;

	private:
		const PLP_UnitContainer* myUnits;
		u16 myUnitId;
		QC_Vector3f myLastKnown;
		bool myKnownFlag = false;
	};
};

class PLP_Projectile : public PLP_Effect
{
public:
	enum : u16
	{
		NO_UNIT = 512,
	};
	enum State : s32
	{
		STATE_CREATED = 0,
		STATE_FLYING = 1,
		STATE_FINISHED = 2,
	};

	// What a projectile is made with besides its mover.
	struct Values
	{
		u32 myId = 0;
		u16 myShooterUnitId = NO_UNIT;
		const PLP_ProjectileEffect* myEffect = nullptr;
		f32 myBlastRadius = 0.0f;
		f32 myExplosionForce = 0.0f;
		// The ammunition's (or support weapon's) "myParasites" node.
		const Ice* myParasites = nullptr;
		std::string myName;
	};

	// Takes aMover over (deleted when creation fails); null, logged, when
	// there is no mover or the model cannot be made.
	[[nodiscard]] static PLP_Projectile* CreateProjectile(PLCO_ProjectileMover* aMover, PLP_EffectContainer& aContainer, PLP_Player* aCreator,
		const Values& someValues, bool aHidesInFogFlag);
	[[nodiscard]] static PLP_Projectile* CreateStraight(PLP_EffectContainer& aContainer, PLP_Player* aCreator, const Values& someValues,
		const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity);
	// Hides in the fog of war when a unit fired it.
	[[nodiscard]] static PLP_Projectile* CreateBallistic(PLP_EffectContainer& aContainer, PLP_Player* aCreator, const Values& someValues,
		const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity);
	// aTrackFactor: the turn rate in degrees a second.
	[[nodiscard]] static PLP_Projectile* CreateHomingToUnit(PLP_EffectContainer& aContainer, PLP_Player* aCreator, const Values& someValues,
		const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity, f32 aTrackFactor, u16 aTargetUnit);
	[[nodiscard]] static PLP_Projectile* CreateHomingToPosition(PLP_EffectContainer& aContainer, PLP_Player* aCreator, const Values& someValues,
		const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity, f32 aTrackFactor, const QC_Vector3f& aTarget);
	~PLP_Projectile() override;

	bool Update() override;
	void DebugDraw() override;

	u32 GetId() const { return myValues.myId; }
	const std::string& GetName() const { return myValues.myName; }
	u16 GetShooterUnitId() const { return myValues.myShooterUnitId; }
	State GetState() const { return myState; }
	bool IsShown() const { return myShownFlag; }
	bool HidesInFog() const { return myHidesInFogFlag; }
	f32 GetBlastRadius() const { return myValues.myBlastRadius; }
	f32 GetExplosionForce() const { return myValues.myExplosionForce; }
	const PLP_ProjectileEffect* GetProjectileEffect() const { return myValues.myEffect; }
	PLCO_ProjectileMover* GetMover() const { return myMover; }
	PL3D_Rep* GetRep() const { return myRep; }
	// The flight sound: null without a sound engine or a sound of the effect.
	const QS2_SoundInstance* GetFlightSound() const { return myFlightSound; }
	// Where the model was placed last, and with which heading and pitch.
	const QC_Vector3f& GetPlacedPosition() const { return myPlacedPosition; }
	f32 GetPlacedHeading() const { return myPlacedHeading; }
	f32 GetPlacedPitch() const { return myPlacedPitch; }

	// The highest projectile id any projectile of the process was made with.
	static inline u32 ourHighestId = 0;
	// The radius within which a unit of the local team may see a projectile.
	static constexpr f32 ourSightQueryRadius = 200.0f;

private:
	PLP_Projectile(PLCO_ProjectileMover* aMover, PLP_EffectContainer& aContainer, PLP_Player* aCreator, const Values& someValues,
		bool aHidesInFogFlag);
	[[nodiscard]] bool PrivInit();
	void PrivFlightStep();
	// Places the model at aPosition along the mover's velocity and applies
	// the fog of war.
	void PrivPlace(const QC_Vector3f& aPosition);
	// The flight sound at the mover's position with the speed aSpeed, playing
	// while the model is shown.
	void PrivPlaceFlightSound(f32 aSpeed);
	bool PrivIsSeen() const;
	bool PrivIsFriendlyShooter() const;
	// The first client unit (other than the shooter and what holds it) on
	// the segment, with the hit point.
	class PLP_Unit* PrivFindUnitHit(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, QC_Vector3f& aHitOut) const;
	void PrivImpact(u32 aMaterial, const QC_Vector3f& aPoint, const QC_Vector3f& aNormal);
	void PrivCrater(const QC_Vector3f& aPoint);

	PLP_EffectContainer& myContainer;
	PLP_Player* myCreator;
	Values myValues;
	PLCO_ProjectileMover* myMover;
	PL3D_Rep* myRep = nullptr;
	QS2_SoundInstance* myFlightSound = nullptr;
	State myState = STATE_CREATED;
	bool myShownFlag = true;
	bool myHidesInFogFlag;
	QC_Vector3f myPlacedPosition;
	f32 myPlacedHeading = 0.0f;
	f32 myPlacedPitch = 0.0f;
};
