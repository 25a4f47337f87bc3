// One object state as the states file describes it (an infantry squad's
// normal, feared, shelled, crouching or lying state ...): what entering it
// changes about an object (movement speed, view and perception range,
// collision, animation, healing, ammunition, targeting), how long it lasts,
// its transitions on the state inputs, and the game objects currently in it.
//
// The state manager (TVNO_StateManager) owns every state and reads them once
// per mission; a state never changes after Init except for its object list,
// which TVNO_GameObject keeps (SetState and destruction). Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "TVNO_CollisionInstance.h"

class Ice;
class TVNO_GameObject;

// The inputs that move objects between states; data names them by the texts
// in the comments. Any other name reads as STATE_INPUT_UNKNOWN, on which no
// transition is ever taken.
enum TVNO_StateInput : s32
{
	STATE_INPUT_SELF_UNDER_FIRE = 0, // "SELF_UNDER_FIRE"
	STATE_INPUT_ALLY_UNDER_FIRE = 1, // "ALLY_UNDER_FIRE"
	STATE_INPUT_ENEMY_NEAR = 2, // "ENEMY_NEAR"
	STATE_INPUT_ENEMY_FAR = 3, // "ENEMY_FAR"
	STATE_INPUT_NO_ENEMY_IN_RANGE = 4, // "NO_ENEMY_IN_RANGE"
	STATE_INPUT_EXPLOSION_NEAR = 5, // "EXPLOSION_NEAR"
	STATE_INPUT_ON_USER_ORDER = 6, // "ON_USER_ORDER"
	STATE_INPUT_ON_USER_ATTACKORDER = 7, // "ON_USER_ATTACKORDER"
	STATE_INPUT_FULL_HEALTH = 8, // "FULL_HEALTH"
	STATE_INPUT_GAME_STAND = 9, // "GAME_STAND"
	STATE_INPUT_GAME_CROUCH = 10, // "GAME_CROUCH"
	STATE_INPUT_GAME_LAY = 11, // "GAME_LAY"
	STATE_INPUT_UNKNOWN = 12,
	STATE_NUM_INPUTS = 12,
};

// The animation an object takes on entering a state ("myAnimationState").
enum TVNO_StateAnimation : s32
{
	STATE_ANIMATION_NORMAL = 0, // "NORMAL"
	STATE_ANIMATION_CROUCH = 1, // "CROUCH"
	STATE_ANIMATION_LAY = 2, // "LAY"
	STATE_ANIMATION_UNCHANGED = 3, // a state without an animation modifier
	STATE_ANIMATION_UNKNOWN = 4, // any other text, an empty one included
};

// A building's collision on entering a state ("myBuildingCollisionState").
enum TVNO_StateBuildingCollision : s32
{
	STATE_BUILDING_COLLISION_NORMAL = 0, // "NORMAL"
	STATE_BUILDING_COLLISION_DESTROYED = 1, // "DESTROYED"
	STATE_BUILDING_COLLISION_UNCHANGED = 2, // a state without the modifier
	STATE_BUILDING_COLLISION_UNKNOWN = 3, // any other text
};

class TVNO_State
{
public:
	// One entry of "myTransitions".
	struct Transition
	{
		s32 myInput; // TVNO_StateInput, 0 to 12
		u32 myTargetState; // name hash of the target state's "myName"
		f32 myTransitionTime; // seconds
	};

	// Every modifier at its "no change" value, no transitions, no objects.
	TVNO_State();
	// Frees the transitions and releases the collision shape. The objects must
	// have left (the manager goes after every object of the match).
	~TVNO_State();
	TVNO_State(const TVNO_State&) = delete;
	TVNO_State& operator=(const TVNO_State&) = delete;

	// Reads the state from its "State" instance of the states file. False
	// means the state cannot be used; a collision file that fails is logged
	// and leaves the state without collision, which is no failure.
	[[nodiscard]] bool Init(const Ice* anInstance);

	// The first transition on anInput, or null.
	const Transition* FindTransition(s32 anInput) const;

	// The input of a data name (STATE_INPUT_UNKNOWN for any other, null too).
	static s32 GetInputIndex(const char* aName);

	// The objects currently in the state, in the order they entered (kept by
	// TVNO_GameObject).
	QC_GrowingArray<TVNO_GameObject*>& GetObjects() { return myObjects; }
	const QC_GrowingArray<TVNO_GameObject*>& GetObjects() const { return myObjects; }
	const QC_GrowingArray<Transition*>& GetTransitions() const { return myTransitions; }

	u32 GetName() const { return myName; }
	f32 GetDuration() const { return myDuration; }
	f32 GetReturnTransitionTime() const { return myReturnTransitionTime; }
	bool GetIsBlockingStateFlag() const { return myIsBlockingStateFlag; }
	bool GetStopUnitFlag() const { return myStopUnitFlag; }
	bool GetDropTargetFlag() const { return myDropTargetFlag; }
	const TVNO_CollisionInstance& GetCollision() const { return myCollision; }
	f32 GetMovementSpeedMultiplier() const { return myMovementSpeedMultiplier; }
	const QC_Str<char>& GetPhysFile() const { return myPhysFile; }
	s32 GetAnimationState() const { return myAnimationState; }
	bool GetHasCollisionFlag() const { return myHasCollisionFlag; }
	s32 GetBuildingCollisionState() const { return myBuildingCollisionState; }
	f32 GetViewRangeMultiplier() const { return myViewRangeMultiplier; }
	f32 GetPerceptionRangeMultiplier() const { return myPerceptionRangeMultiplier; }
	f32 GetHealingRate() const { return myHealingRate; }
	f32 GetHealAmountPerTick() const { return myHealAmountPerTick; }
	bool GetHasAmmoTypeFlag() const { return myHasAmmoTypeFlag; }
	const QC_Str<char>& GetShooterName() const { return myShooterName; }
	const QC_Str<char>& GetAmmoName() const { return myAmmoName; }
	bool GetHasTargetingFlagsFlag() const { return myHasTargetingFlagsFlag; }
	const QC_Str<char>& GetTargetingShooterName() const { return myTargetingShooterName; }
	bool GetCanTargetAirFlag() const { return myCanTargetAirFlag; }
	bool GetCanTargetGroundFlag() const { return myCanTargetGroundFlag; }
	bool GetCanTargetInfantryFlag() const { return myCanTargetInfantryFlag; }
	bool GetCanTargetHeavyArmorFlag() const { return myCanTargetHeavyArmorFlag; }
	bool GetCanAttackGroundFlag() const { return myCanAttackGroundFlag; }
	bool GetCanAutoAcquireFlag() const { return myCanAutoAcquireFlag; }

private:
	// One entry of "myModifiers", by its type; other types are skipped.
	// aStateName ("myName") names the state in the log.
	void PrivReadModifier(const Ice* aModifier, const char* aStateName);
	void PrivReadCollision(const Ice* aModifier, const char* aStateName);
	void PrivReadTargetingFlags(const Ice* aModifier);
	[[nodiscard]] bool PrivReadTransitions(const Ice* anInstance);

	QC_GrowingArray<TVNO_GameObject*> myObjects;
	QC_GrowingArray<Transition*> myTransitions;
	u32 myName;
	f32 myDuration; // seconds; 0: the state does not time out
	f32 myReturnTransitionTime; // seconds
	bool myIsBlockingStateFlag;
	bool myStopUnitFlag;
	bool myDropTargetFlag;
	TVNO_CollisionInstance myCollision;
	f32 myMovementSpeedMultiplier;
	QC_Str<char> myPhysFile;
	s32 myAnimationState;
	bool myHasCollisionFlag;
	s32 myBuildingCollisionState;
	f32 myViewRangeMultiplier;
	f32 myPerceptionRangeMultiplier;
	f32 myHealingRate;
	f32 myHealAmountPerTick;
	bool myHasAmmoTypeFlag;
	QC_Str<char> myShooterName;
	QC_Str<char> myAmmoName;
	bool myHasTargetingFlagsFlag;
	QC_Str<char> myTargetingShooterName;
	bool myCanTargetAirFlag;
	bool myCanTargetGroundFlag;
	bool myCanTargetInfantryFlag;
	bool myCanTargetHeavyArmorFlag;
	bool myCanAttackGroundFlag;
	bool myCanAutoAcquireFlag;
};
