/*
 * Adds health, armour, a damage state and a saved record to a static collision object. TakeDamage
 * and ApplyHealthLost change the health and then call UpdateDamageState, which derives the state,
 * runs OnDestroyed on the move to destroyed and finally informs the players. Those last steps are
 * virtual, so a derived class can replace the consequences and the message while keeping the
 * damage rules.
 */
#include "TVNG_GameObject_Destroyable.h"

#include "PLCO_IPlayer.h"
#include "PLG_Game.h"
#include "TVNG_Python.h"
#include "TVNG_Root.h"

namespace
{
	// The state thresholds, as fractions of the maximum health.
	constexpr f32 locDamagedFraction = 0.66f;
	constexpr f32 locBadlyDamagedFraction = 0.33f;
}

TVNG_GameObject_Destroyable::TVNG_GameObject_Destroyable(TVNO_CollisionObject* aShape, s32 anArmour, s32 aHealth, s32 aMaxHealth,
	const QC_Vector3f& aPosition, const QC_Vector3f& aAngles, u32 anObjectId, u32 anInstanceId, bool aLoadNowFlag)
	: TVNG_GameObject_Static(aShape)
	, PLCO_Persistent<TVNG_GameObject_Destroyable>(anInstanceId)
	, myState(STATE_INTACT)
	, myAngles(aAngles)
	, myArmour(anArmour)
	, myHealth(aHealth)
	, myMaxHealth(aMaxHealth)
	, myObjectId(anObjectId)
	, myIsInvulnerableFlag(0)
{
	SetOrientation(OrientationFromRadians(aAngles));
	SetPosition(aPosition);
	AddMemoryMember("myIsInvurnableFlag", &myIsInvulnerableFlag);
	AddMemoryMember("myHealth", &myHealth);
	AddMemoryMember("myState", &myState);
	// Loading has to follow the registrations above, which tell it where to put the values. A
	// derived class that must finish its own setup first passes false and calls LoadMembers
	// itself.
	if (aLoadNowFlag)
		(void)LoadMembers();
}

bool TVNG_GameObject_Destroyable::IntersectThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness,
	QC_Vector3f& aHit, QC_Vector3f& aNormal, u32 aFlags, const TVNO_GameObject* anAsker) const
{
	// A destroyed object no longer blocks anything. The state is tested first, so the shape is not
	// queried and the output vectors are left untouched; the three tests below follow the same
	// rule.
	return myState != STATE_DESTROYED && TVNG_GameObject_Static::IntersectThickSegment(aStart, anEnd, aThickness, aHit, aNormal, aFlags, anAsker);
}

bool TVNG_GameObject_Destroyable::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit,
	QC_Vector3f& aNormal, u32 aFlags, const TVNO_GameObject* anAsker) const
{
	return myState != STATE_DESTROYED && TVNG_GameObject_Static::IntersectSegment(aStart, anEnd, aHit, aNormal, aFlags, anAsker);
}

bool TVNG_GameObject_Destroyable::TouchesThickSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aThickness, u32 aFlags,
	const TVNO_GameObject* anAsker) const
{
	return myState != STATE_DESTROYED && TVNG_GameObject_Static::TouchesThickSegment(aStart, anEnd, aThickness, aFlags, anAsker);
}

bool TVNG_GameObject_Destroyable::TouchesSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aFlags,
	const TVNO_GameObject* anAsker) const
{
	return myState != STATE_DESTROYED && TVNG_GameObject_Static::TouchesSegment(aStart, anEnd, aFlags, anAsker);
}

bool TVNG_GameObject_Destroyable::TakeDamage(u16, s32, PLCO_IPlayer*, s32 anAmount, f32, f32, s32, const QC_Vector3f&, const QC_Vector3f&,
	u32, s32, bool, f32, bool)
{
	// An invulnerable object still reports the hit as taken, but its state is not recomputed and
	// no message goes out.
	if (IsInvulnerable())
		return true;
	const s32 counted = anAmount - myArmour;
	if (counted > 0)
		myHealth -= counted;
	// This runs even when the armour absorbed the whole hit, so players get a message for that hit
	// too.
	UpdateDamageState();
	return true;
}

// Direct damage goes through the virtual TakeDamage, so armour and the invulnerable flag still
// count here unless a derived class overrides this.
void TVNG_GameObject_Destroyable::TakeDirectDamage(s32 anAmount, u16 anAttackerId, s32 aShooterIndex, const QC_Vector3f& aVector,
	PLCO_IPlayer* anAttackingPlayer, bool)
{
	(void)TakeDamage(anAttackerId, aShooterIndex, anAttackingPlayer, anAmount, 0.0f, 0.0f, 0, aVector, aVector, 0, -1, false, 0.0f, false);
}

void TVNG_GameObject_Destroyable::ApplyHealthLost(f32 aFraction)
{
	if (aFraction <= 0.0f)
		return;
	// The loss is a share of the maximum, not of the current health, and is rounded down: 0.25 of
	// 150 takes 37. Neither armour nor the invulnerable flag is consulted.
	const s32 lost = s32(f32(myMaxHealth) * aFraction);
	myHealth = myHealth - lost > 0 ? myHealth - lost : 0;
	UpdateDamageState();
}

s32 TVNG_GameObject_Destroyable::DamageStateFor(s32 aHealth, s32 aMaxHealth)
{
	const f32 health = f32(aHealth);
	const f32 maximum = f32(aMaxHealth);
	// The highest threshold is tested first, so each later test can assume the earlier ones
	// failed. For a maximum of 100, health 70 is intact, 50 damaged, 20 badly damaged and 0 or
	// less destroyed.
	if (health > locDamagedFraction * maximum)
		return STATE_INTACT;
	if (health > locBadlyDamagedFraction * maximum)
		return STATE_DAMAGED;
	return health > 0.0f ? STATE_BADLY_DAMAGED : STATE_DESTROYED;
}

void TVNG_GameObject_Destroyable::UpdateDamageState()
{
	// Destroyed is final here: later calls neither repeat OnDestroyed nor send another message,
	// even if the health has changed.
	if (myState == STATE_DESTROYED)
		return;
	myState = DamageStateFor(myHealth, myMaxHealth);
	// OnDestroyed runs before the players are told, so its effects are already in place when the
	// message goes out.
	if (myState == STATE_DESTROYED)
		OnDestroyed();
	DivizizarState(1);
}

bool TVNG_GameObject_Destroyable::SendStateTo(PLCO_IPlayer& aPlayer)
{
	// This sends the current state to one player with the flag false, whereas a recomputation
	// passes 1 to every player.
	return aPlayer.PropDamaged(s32(myObjectId), myState, false);
}

void TVNG_GameObject_Destroyable::DivizizarState(s32 aFlag)
{
	if (PLG_Game* game = TVNG_Root::ourGame)
		game->GetPlayers().PropDamaged(s32(myObjectId), myState, aFlag != 0);
}

void TVNG_GameObject_Destroyable::OnDestroyed()
{
	RaiseDestroyedEvent();
}

void TVNG_GameObject_Destroyable::RaiseDestroyedEvent() const
{
	// The event is dropped when there is no script instance, and the script's result does not
	// affect the destruction.
	if (TVNG_Python* script = TVNG_Python::ourInstance)
		(void)script->CallScriptedEventArgs("OnDestroyableObjectDestroyed", "i", s32(myObjectId));
}
