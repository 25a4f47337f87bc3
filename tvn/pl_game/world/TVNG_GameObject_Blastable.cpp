/*
 * Gives objects without a collision shape a sphere for segment tests and a health-based damage
 * state. Both damage entry points lead to PrivDamage, which subtracts armour and then has
 * UpdateDamageState derive the state, run OnDestroyed if needed and notify the players. The
 * thresholds come from the destroyable class, so both kinds of object change state at the same
 * fractions of health.
 */
#include "TVNG_GameObject_Blastable.h"

#include "PLG_Game.h"
#include "QC_Geometry.h"
#include "TVNG_GameObject_Destroyable.h"
#include "TVNG_Root.h"

TVNG_GameObject_Blastable::TVNG_GameObject_Blastable(s32 anArmour, s32 aHealth, s32 aMaxHealth, u32 anObjectId, const QC_Vector3f& aPosition)
	: myState(TVNG_GameObject_Destroyable::STATE_INTACT)
	, myArmour(anArmour)
	, myHealth(aHealth)
	, myMaxHealth(aMaxHealth)
	, myObjectId(anObjectId)
	, myRadius(0.0f)
	, myPosition(aPosition)
{
}

TVNG_GameObject_Blastable::~TVNG_GameObject_Blastable() = default;

bool TVNG_GameObject_Blastable::IntersectThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, QC_Vector3f& aHit,
	QC_Vector3f& aNormal, u32 aFlags, const TVNO_GameObject*) const
{
	// The flags are checked before any geometry: 4 is tested, while 1, 2 and 5 are skipped.
	// Thickness is added to the radius, which turns the thick segment into a thin one against a
	// larger sphere.
	if (PrivTestsSkipped(aFlags) || !QC_SegmentSphereEntry(myPosition, anEnd, aHit, myRadius + aThickness, aStart))
		return false;
	// The normal runs from the centre to the hit point and is not scaled to unit length.
	aNormal = aHit - myPosition;
	return true;
}

bool TVNG_GameObject_Blastable::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal,
	u32 aFlags, const TVNO_GameObject* anAsker) const
{
	return IntersectThickSegment(aStart, anEnd, 0.0f, aHit, aNormal, aFlags, anAsker);
}

bool TVNG_GameObject_Blastable::TouchesThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, u32 aFlags,
	const TVNO_GameObject*) const
{
	return !PrivTestsSkipped(aFlags) && QC_IntersectSegmentSphere(anEnd, myPosition, myRadius + aThickness, aStart);
}

bool TVNG_GameObject_Blastable::TouchesSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags, const TVNO_GameObject* anAsker) const
{
	return TouchesThickSegment(aStart, anEnd, 0.0f, aFlags, anAsker);
}

void TVNG_GameObject_Blastable::PrivDamage(s32 anAmount)
{
	const s32 damage = anAmount - myArmour;
	// Without the lower limit of 0, a hit weaker than the armour would add health. With armour 20,
	// a hit of 50 costs 30 and a hit of 15 costs nothing.
	myHealth -= damage > 0 ? damage : 0;
	UpdateDamageState();
}

bool TVNG_GameObject_Blastable::TakeDamage(u16, s32, PLCO_IPlayer*, s32 anAmount, f32, f32, s32, const QC_Vector3f&, const QC_Vector3f&, u32, s32,
	bool, f32, bool)
{
	PrivDamage(anAmount);
	return true;
}

void TVNG_GameObject_Blastable::TakeDirectDamage(s32 anAmount, u16, s32, const QC_Vector3f&, PLCO_IPlayer*, bool)
{
	PrivDamage(anAmount);
}

void TVNG_GameObject_Blastable::OnDestroyed()
{
}

void TVNG_GameObject_Blastable::UpdateDamageState()
{
	// Further hits still lower the health, but this return keeps OnDestroyed from running twice.
	if (myState == TVNG_GameObject_Destroyable::STATE_DESTROYED)
		return;
	myState = TVNG_GameObject_Destroyable::DamageStateFor(myHealth, myMaxHealth);
	if (myState == TVNG_GameObject_Destroyable::STATE_DESTROYED)
		OnDestroyed();
	DivizizarState(1);
}

void TVNG_GameObject_Blastable::DivizizarState(s32 aFlag)
{
	if (PLG_Game* game = TVNG_Root::ourGame)
		game->GetPlayers().PropDamaged(s32(myObjectId), myState, aFlag != 0);
}
