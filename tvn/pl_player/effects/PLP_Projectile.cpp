/*
 * Flies the view's copy of a projectile and turns what it meets into effects. The Create functions
 * build a mover and hand it to CreateProjectile, which needs a model to succeed. The first Update
 * only places the model; later ones run PrivFlightStep, which moves the mover, looks for a hit
 * along the segment just flown and finishes the projectile on impact. Each placement goes through
 * PrivPlace, which sets the model's position and angles, then decides whether fog hides it, and
 * last adjusts the flight sound, because the sound depends on that decision.
 */
#include "PLP_Projectile.h"

#include "PLP_EffectContainer.h"
#include "PLP_EffectContext.h"
#include "PLP_EffectSound.h"
#include "PLP_EffectWorld.h"
#include "PLP_ProjectileEffect.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"

#include "PL3D_Rep.h"
#include "PLCO_Map.h"
#include "PLCO_ProjectileMover.h"
#include "PLCO_UnitType.h"
#include "QC_Debug.h"
#include "QG_GuiDrawer.h"
#include "QR_TemplateObject.h"
#include "QS2_Engine.h"

#include <cmath>
#include <vector>

namespace
{
	constexpr f32 locFadeSeconds = 1.0f;
	constexpr f32 locSoundFadeInSeconds = 0.3f;

	QC_Vector3f locDirection(const QC_Vector3f& aFrom, const QC_Vector3f& aTo)
	{
		const QC_Vector3f delta = aTo - aFrom;
		// Two equal points give the zero vector instead of a division by zero, so callers can
		// receive a direction without length.
		return delta.Length2() > 0.0f ? delta.GetNormalized() : delta;
	}
}

bool PLP_HomingProjectileMover::UnitTarget::GetPosition(QC_Vector3f& aPositionOut)
{
	// Valid ids run from 0 to 511; the test keeps NO_UNIT and anything above it out of the lookup.
	const PLP_Unit* unit = myUnits && myUnitId < PLP_Projectile::NO_UNIT ? myUnits->GetUnit(myUnitId) : nullptr;
	if (!unit)
		return false;
	// A unit the local team sees gives where it is; one hidden in the fog
	// of war, where it was last seen.
	if (unit->myIsVisibleFlag || !myKnownFlag)
	{
		// The first query takes the position even of a hidden unit, as there is no earlier
		// sighting to fall back on. After that a hidden unit's entry stays frozen until it is
		// visible again.
		myLastKnown = unit->myPosition;
		myKnownFlag = true;
	}
	aPositionOut = myLastKnown;
	return true;
}

PLP_Projectile::PLP_Projectile(PLCO_ProjectileMover* aMover, PLP_EffectContainer& aContainer, PLP_Player* aCreator, const Values& someValues,
	bool aHidesInFogFlag)
	: PLP_Effect(KIND_PROJECTILE)
	, myContainer(aContainer)
	, myCreator(aCreator)
	, myValues(someValues)
	, myMover(aMover)
	, myHidesInFogFlag(aHidesInFogFlag)
{
	// A running maximum over the whole process: ids 7, 3 and 9 leave 9. It rises even when
	// PrivInit fails afterwards.
	if (someValues.myId > ourHighestId)
		ourHighestId = someValues.myId;
	// Reads the mover untested; CreateProjectile has already turned a null one away.
	myPlacedPosition = aMover->GetPosition();
}

PLP_Projectile::~PLP_Projectile()
{
	PLP_EffectSound::Release(myFlightSound);
	delete myMover;
	if (myRep)
	{
		myRep->SetAnimationState(QR_MakeAnimationId("DEAD"), -1.0f);
		PLP_EffectWorld* world = myContainer.GetContext().myWorld;
		// The model outlives the projectile by this time, so that its "DEAD" animation can be
		// seen.
		const f32 linger = myValues.myEffect ? myValues.myEffect->GetPostHitTimeToLive() : 0.0f;
		if (world)
			world->ReleaseRep(myRep, linger);
		else
			delete myRep;
	}
}

PLP_Projectile* PLP_Projectile::CreateProjectile(PLCO_ProjectileMover* aMover, PLP_EffectContainer& aContainer, PLP_Player* aCreator,
	const Values& someValues, bool aHidesInFogFlag)
{
	if (!aMover)
	{
		QC_ERROR("PLP_Projectile::CreateProjectile() - aMover == NULL");
		return nullptr;
	}
	PLP_Projectile* projectile = new PLP_Projectile(aMover, aContainer, aCreator, someValues, aHidesInFogFlag);
	if (!projectile->PrivInit())
	{
		QC_ERROR("PLP_Projectile::CreateProjectile() - PLP_Projectile::Init() failed");
		// Deletes the mover as well, so the caller must not touch it after a failure.
		delete projectile;
		return nullptr;
	}
	return projectile;
}

PLP_Projectile* PLP_Projectile::CreateStraight(PLP_EffectContainer& aContainer, PLP_Player* aCreator, const Values& someValues,
	const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// Without a map the mover is null, and CreateProjectile logs that and returns null. The other
	// Create functions rely on the same path.
	PLCO_ProjectileMover* mover = map ? new PLCO_StraightProjectileMover(aPosition, aVelocity, *map) : nullptr;
	return CreateProjectile(mover, aContainer, aCreator, someValues, false);
}

PLP_Projectile* PLP_Projectile::CreateBallistic(PLP_EffectContainer& aContainer, PLP_Player* aCreator, const Values& someValues,
	const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	PLCO_ProjectileMover* mover = map ? new PLCO_BallisticProjectileMover(aPosition, aVelocity, *map) : nullptr;
	// A shot without a shooter unit is never hidden, since there is no unit whose team could be
	// compared.
	return CreateProjectile(mover, aContainer, aCreator, someValues, someValues.myShooterUnitId != NO_UNIT);
}

PLP_Projectile* PLP_Projectile::CreateHomingToUnit(PLP_EffectContainer& aContainer, PLP_Player* aCreator, const Values& someValues,
	const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity, f32 aTrackFactor, u16 aTargetUnit)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	PLCO_ProjectileMover* mover = map ? new PLP_HomingProjectileMover(aPosition, aVelocity, *map, aTrackFactor,
		new PLP_HomingProjectileMover::UnitTarget(aContainer.GetContext().myUnits, aTargetUnit)) : nullptr;
	return CreateProjectile(mover, aContainer, aCreator, someValues, false);
}

PLP_Projectile* PLP_Projectile::CreateHomingToPosition(PLP_EffectContainer& aContainer, PLP_Player* aCreator, const Values& someValues,
	const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity, f32 aTrackFactor, const QC_Vector3f& aTarget)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	PLCO_ProjectileMover* mover = map ? new PLP_HomingProjectileMover(aPosition, aVelocity, *map, aTrackFactor,
		new PLCO_HomingProjectileMover::PositionTarget(aTarget)) : nullptr;
	return CreateProjectile(mover, aContainer, aCreator, someValues, false);
}

bool PLP_Projectile::PrivInit()
{
	const PLP_EffectContext& context = myContainer.GetContext();
	// 1. - 2.
	if (context.myWorld && myValues.myEffect)
		myRep = context.myWorld->CreateProjectile(myValues.myEffect->GetModelFile().c_str(), myMover->GetPosition());
	// Also reached without a world or an effect. Past this point myEffect is known to be set, and
	// the sound below reads it untested.
	if (!myRep)
	{
		QC_ERROR("PLP_Projectile::Init() - myRep not created.");
		return false;
	}
	myRep->SetAnimationState(QR_MakeAnimationId("LIVE"), -1.0f);
	// 3.
	myFlightSound = PLP_EffectSound::Create(myValues.myEffect->GetSound());
	// 4.
	if (!context.myReplayFlag && myHidesInFogFlag && !PrivIsFriendlyShooter())
	{
		// Starts hidden without a fade; PrivPlace shows it once it is seen. The flight sound
		// exists already but waits for myShownFlag.
		myRep->SetVisible(false);
		myShownFlag = false;
	}
	return true;
}

bool PLP_Projectile::PrivIsFriendlyShooter() const
{
	const PLP_EffectContext& context = myContainer.GetContext();
	if (context.mySeesAllFlag)
		return true;
	const PLP_Unit* shooter = context.myUnits && myValues.myShooterUnitId < NO_UNIT ? context.myUnits->GetUnit(myValues.myShooterUnitId) : nullptr;
	// A shooter that can no longer be found counts as not friendly, so its projectile then depends
	// on PrivIsSeen.
	return shooter && shooter->GetTeam() == context.myLocalTeam;
}

bool PLP_Projectile::Update()
{
	switch (myState)
	{
	case STATE_CREATED:
		PrivPlace(myMover->GetPosition());
		myState = STATE_FLYING;
		return true;
	case STATE_FLYING:
		PrivFlightStep();
		return true;
	// The step that hits still answers true, so the projectile stays at its point of impact until
	// the next update.
	default:
		return false;
	}
}

// The order decides who takes the hit: a world object in front of the unit, then the unit, then
// the ground. Each impact ends the step, so one projectile never strikes two things.
void PLP_Projectile::PrivFlightStep()
{
	// 1.
	QC_Vector3f groundHit;
	const s32 status = myMover->Update(groundHit);
	// 2.
	if (status == PLCO_ProjectileMover::GONE)
	{
		PrivPlace(myMover->GetPosition());
		myState = STATE_FINISHED;
		return;
	}
	// 3. - 4.
	const QC_Vector3f from = myMover->GetPreviousPosition();
	// Ends the segment at the point of impact, so that units beyond it are not hit.
	const QC_Vector3f to = status == PLCO_ProjectileMover::FLYING ? myMover->GetPosition() : groundHit;
	QC_Vector3f objectHit;
	PLP_Unit* unit = PrivFindUnitHit(from, to, objectHit);
	// A world object before the unit (or on the whole flight) takes the
	// impact.
	const PLP_EffectContext& context = myContainer.GetContext();
	QC_Vector3f propHit;
	if (context.myObjectImpact && context.myObjectImpact(*this, from, unit ? objectHit : to, propHit))
	{
		PrivPlace(propHit);
		myContainer.ApplyImpactParasites(myValues.myParasites, propHit);
		myState = STATE_FINISHED;
		return;
	}
	if (unit)
	{
		PrivPlace(objectHit);
		// Points from the unit's position to the hit, not along its surface: a unit at the origin
		// hit at (0, 0, 2) gives (0, 0, 1).
		const QC_Vector3f normal = locDirection(unit->myPosition, objectHit);
		PrivImpact(unit->myUnitType ? unit->myUnitType->GetMaterial() : 0, objectHit, normal);
		// The unit learns who shot it (a support weapon's shot: no one).
		const PLP_UnitContainer* units = context.myUnits;
		unit->OnShotAt(units && myValues.myShooterUnitId < NO_UNIT ? units->GetUnit(myValues.myShooterUnitId) : nullptr);
		myContainer.ApplyImpactParasites(myValues.myParasites, objectHit);
		myState = STATE_FINISHED;
		return;
	}
	// 5.
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (status == PLCO_ProjectileMover::HIT_GROUND)
	{
		PrivPlace(groundHit);
		if (map)
		{
			// Preset to straight up because the result of the height query is not checked.
			QC_Vector3f normal(0.0f, 1.0f, 0.0f);
			(void)map->GetYAndNormal(map->GetDeformedHeightMap(), groundHit.x, groundHit.z, &normal, false, false);
			const u32 material = PLP_EffectContainer::GetGroundMaterial(groundHit);
			PrivImpact(material, groundHit, normal);
			// The ground keeps a scorch mark of the hit.
			myContainer.AddGroundScorchMark(myValues.myEffect, material, groundHit);
			myContainer.ApplyImpactParasites(myValues.myParasites, groundHit);
			PrivCrater(groundHit);
		}
		myState = STATE_FINISHED;
		return;
	}
	// 6. - 7.
	PrivPlace(myMover->GetPosition());
	if (status == PLCO_ProjectileMover::HIT_WATER)
		myState = STATE_FINISHED;
}

PLP_Unit* PLP_Projectile::PrivFindUnitHit(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, QC_Vector3f& aHitOut) const
{
	const PLP_UnitContainer* units = myContainer.GetContext().myUnits;
	if (!units)
		return nullptr;
	const PLP_Unit* shooter = myValues.myShooterUnitId < NO_UNIT ? units->GetUnit(myValues.myShooterUnitId) : nullptr;
	// The shot begins at the shooter or at what holds it, and would otherwise hit them at once.
	const PLP_Unit* holder = shooter ? shooter->GetContainerOf() : nullptr;
	const QC_Vector3f middle = (aFrom + aTo) * 0.5f;
	const f32 reach = (aTo - aFrom).Length() * 0.5f;
	std::vector<PLP_Unit*> near;
	// The circle around the middle of the segment covers all of it, with 20 more for units
	// standing beside it. A flight from x 0 to x 10 searches 25 around x 5.
	units->GetUnitsInRadius(middle.x, middle.z, reach + 20.0f, near);
	PLP_Unit* best = nullptr;
	// Starts just above the squared length so that a hit at the very end counts: over 10 units,
	// 100 is still below 101.
	f32 bestDistance2 = (aTo - aFrom).Length2() + 1.0f;
	for (PLP_Unit* unit : near)
	{
		if (unit == shooter || unit == holder || !unit->myUnitType)
			continue;
		// The unit's own collision object (its type's box or sphere, placed
		// where it stands).
		QC_Vector3f hit;
		QC_Vector3f normal;
		if (!unit->IntersectSegment(aFrom, aTo, hit, normal))
			continue;
		const f32 distance2 = (hit - aFrom).Length2();
		if (distance2 < bestDistance2)
		{
			best = unit;
			bestDistance2 = distance2;
			// Written only for a hit; when null is returned the caller's point is unchanged.
			aHitOut = hit;
		}
	}
	return best;
}

void PLP_Projectile::PrivImpact(u32 aMaterial, const QC_Vector3f& aPoint, const QC_Vector3f& aNormal)
{
	// The direction of the mover's whole last step, not of the shortened way to the hit.
	const QC_Vector3f direction = locDirection(myMover->GetPreviousPosition(), myMover->GetPosition());
	myContainer.SpawnImpactEffects(myValues.myEffect, aMaterial, aPoint, direction, aNormal);
}

void PLP_Projectile::PrivCrater(const QC_Vector3f& aPoint)
{
	// Replays from version 83 on, and live matches, get their craters from
	// the explosion events.
	const PLP_EffectContext& context = myContainer.GetContext();
	// A replay of version 82 gets its crater here; one of version 83 returns.
	if (!context.myReplayFlag || context.myReplayVersion >= 83 || !myValues.myEffect)
		return;
	(void)myContainer.AddMapCrater(myValues.myEffect->GetHitEffectIndex(), aPoint);
}

void PLP_Projectile::PrivPlace(const QC_Vector3f& aPosition)
{
	const PLP_EffectContext& context = myContainer.GetContext();
	const QC_Vector3f& velocity = myMover->GetVelocity();
	const f32 speed = velocity.Length();
	// Must be set before the fog test, because PrivIsSeen measures from it.
	myPlacedPosition = aPosition;
	myPlacedHeading = std::atan2(velocity.x, velocity.z);
	// Climbing gives a negative pitch: velocity (0, 3, 4) has speed 5 and a pitch of -asin(0.6),
	// about -0.64 radians. A projectile at rest gets 0 instead of a division by zero.
	myPlacedPitch = speed > 0.0f ? -std::asin(velocity.y / speed) : 0.0f;
	if (myRep && context.myWorld)
		context.myWorld->PlaceRep(*myRep, aPosition, myPlacedHeading, myPlacedPitch, 0.0f);
	if (!context.myReplayFlag && myHidesInFogFlag && myRep)
	{
		const bool seenFlag = PrivIsFriendlyShooter() || PrivIsSeen();
		// Acts only when the answer changes, so that a fade is not started again every frame.
		if (seenFlag && !myShownFlag)
		{
			myRep->SetVisible(true);
			myRep->SetAlpha(255);
			myShownFlag = true;
		}
		else if (!seenFlag && myShownFlag)
		{
			myShownFlag = false;
			(void)myRep->FadeOut(false, locFadeSeconds);
		}
	}
	PrivPlaceFlightSound(speed);
}

void PLP_Projectile::PrivPlaceFlightSound(f32 aSpeed)
{
	if (!myFlightSound || !QS2_Engine::ourEngine)
		return;
	// The position is kept current even while hidden, so the sound starts in the right place when
	// the model appears.
	PLP_EffectSound::Follow(myFlightSound, myMover->GetPosition(), aSpeed);
	if (myShownFlag && !myFlightSound->IsPlaying())
		(void)myFlightSound->Play(false, locSoundFadeInSeconds, 1);
	else if (!myShownFlag && myFlightSound->IsPlaying())
		myFlightSound->Stop();
}

bool PLP_Projectile::PrivIsSeen() const
{
	const PLP_EffectContext& context = myContainer.GetContext();
	if (!context.myUnits)
		return false;
	std::vector<PLP_Unit*> near;
	context.myUnits->GetUnitsInRadius(myPlacedPosition.x, myPlacedPosition.z, ourSightQueryRadius, near);
	for (const PLP_Unit* unit : near)
	{
		if (!context.mySeesAllFlag && unit->GetTeam() != context.myLocalTeam)
			continue;
		// Height plays no part, and the edge itself is outside: a range of 100 with factor 0.5
		// gives 50, and a unit 30 and 40 away does not see it, as 2500 is not below 2500.
		const f32 range = unit->myViewRange * context.myViewRangeFactor;
		const f32 dx = unit->myPosition.x - myPlacedPosition.x;
		const f32 dz = unit->myPosition.z - myPlacedPosition.z;
		if (dx * dx + dz * dz < range * range)
			return true;
	}
	return false;
}

void PLP_Projectile::DebugDraw()
{
	// The lines of the overlay wait for the world's line drawing.
}
