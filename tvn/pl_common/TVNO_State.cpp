/*
 * Turns one "State" instance into an object state and answers which transition an input takes.
 * Init hashes the name, lets modifiers overwrite the constructor's "no change" values, collects
 * the transitions, and reads the duration and flags last. Names become hashes or enum values while
 * reading, so later lookups compare integers. When Init returns false the state is half filled,
 * and the destructor still frees the transitions read so far. The name and hash tables are built
 * on first use and shared by all states.
 */
#include "TVNO_State.h"

#include "Ice.h"
#include "PLCO_EnumTable.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QF_Path.h"
#include "TVNO_CollisionObject_Hierarchy.h"

// The "State" instance of the states file (names compared by hash):
//
//   member                     kind      read as
//   myName                     text      name hash; required, not empty
//   myModifiers                members   each by its type, below; optional
//   myTransitions              members   each {myInput text (input name),
//                                        myTargetState text (state name),
//                                        myTransitionTime float, 0 missing};
//                                        myInput and myTargetState required,
//                                        not empty
//   myDuration                 float     seconds, 0 missing (no time-out)
//   myReturnTransitionTime     float     seconds, 0 missing
//   myIsBlockingStateFlag, myStopUnitFlag, myDropTargetFlag
//                              integer   not 0: true; missing: false
//
// Modifier types and their members:
//   StateModifier_Movement          myMovementSpeedMultiplier (0 missing)
//   StateModifier_Collision         myPhysFile (a physics data file)
//   StateModifier_Animation         myAnimationState (NORMAL, CROUCH, LAY)
//   StateModifier_BuildingCollision myBuildingCollisionState (NORMAL, DESTROYED)
//   StateModifier_ViewRange         myViewRangeMultiplier (0 missing)
//   StateModifier_PerceptionRange   myPerceptionRangeMultiplier (0 missing)
//   StateModifier_Restoration       myHealingRate, myHealAmountPerTick
//   StateModifier_AmmoType          myShooterName, myAmmoName
//   StateModifier_TargetingFlags    myShooterName and the integers
//                                   myCanTargetAirFlag, myCanTargetGroundFlag,
//                                   myCanTargetInfantryFlag,
//                                   myCanTargetHeavyArmorFlag,
//                                   myCanAttackGroundFlag, myCanAutoAcquireFlag
// A later modifier of a type overwrites an earlier one; other types are
// skipped.

namespace
{
	const s32 locObjectCapacity = 20;
	const s32 locObjectStep = 40;
	const s32 locTransitionStep = 2;

	// A new input needs a row here, a larger template argument, and higher STATE_INPUT_UNKNOWN and
	// STATE_NUM_INPUTS values, since the state manager refuses any input from STATE_NUM_INPUTS on.
	const PLCO_EnumTable<12>& locInputs()
	{
		static const PLCO_EnumName names[] = {
			{ "SELF_UNDER_FIRE", STATE_INPUT_SELF_UNDER_FIRE },
			{ "ALLY_UNDER_FIRE", STATE_INPUT_ALLY_UNDER_FIRE },
			{ "ENEMY_NEAR", STATE_INPUT_ENEMY_NEAR },
			{ "ENEMY_FAR", STATE_INPUT_ENEMY_FAR },
			{ "NO_ENEMY_IN_RANGE", STATE_INPUT_NO_ENEMY_IN_RANGE },
			{ "EXPLOSION_NEAR", STATE_INPUT_EXPLOSION_NEAR },
			{ "ON_USER_ORDER", STATE_INPUT_ON_USER_ORDER },
			{ "ON_USER_ATTACKORDER", STATE_INPUT_ON_USER_ATTACKORDER },
			{ "FULL_HEALTH", STATE_INPUT_FULL_HEALTH },
			{ "GAME_STAND", STATE_INPUT_GAME_STAND },
			{ "GAME_CROUCH", STATE_INPUT_GAME_CROUCH },
			{ "GAME_LAY", STATE_INPUT_GAME_LAY },
		};
		static const PLCO_EnumTable<12> table(names);
		return table;
	}

	const PLCO_EnumTable<3>& locAnimations()
	{
		static const PLCO_EnumName names[] = {
			{ "NORMAL", STATE_ANIMATION_NORMAL },
			{ "CROUCH", STATE_ANIMATION_CROUCH },
			{ "LAY", STATE_ANIMATION_LAY },
		};
		static const PLCO_EnumTable<3> table(names);
		return table;
	}

	// Separate from the animation table because "NORMAL" stands in both and has to yield a value
	// of the matching enum.
	const PLCO_EnumTable<2>& locBuildingCollisions()
	{
		static const PLCO_EnumName names[] = {
			{ "NORMAL", STATE_BUILDING_COLLISION_NORMAL },
			{ "DESTROYED", STATE_BUILDING_COLLISION_DESTROYED },
		};
		static const PLCO_EnumTable<2> table(names);
		return table;
	}

	// Hashes of the type names, made once with the single shared instance, so PrivReadModifier
	// compares integers instead of hashing nine strings for each modifier.
	struct ModifierTypes
	{
		u32 myMovement = QC_HashString("StateModifier_Movement");
		u32 myCollision = QC_HashString("StateModifier_Collision");
		u32 myAnimation = QC_HashString("StateModifier_Animation");
		u32 myBuildingCollision = QC_HashString("StateModifier_BuildingCollision");
		u32 myViewRange = QC_HashString("StateModifier_ViewRange");
		u32 myPerceptionRange = QC_HashString("StateModifier_PerceptionRange");
		u32 myRestoration = QC_HashString("StateModifier_Restoration");
		u32 myAmmoType = QC_HashString("StateModifier_AmmoType");
		u32 myTargetingFlags = QC_HashString("StateModifier_TargetingFlags");
	};

	const ModifierTypes& locModifierTypes()
	{
		static const ModifierTypes types;
		return types;
	}

	// A missing member gives 0 without a log entry, not the constructor's default: a movement
	// modifier without its multiplier sets the speed multiplier to 0, not 1.
	f32 locFloat(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aNode);
	}

	bool locStateFlag(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValueInt(Ice::FAIL_SILENT, aName, aNode) != 0;
	}

	// A missing member becomes an empty text, so the table lookups and the string members filled
	// from it never receive null.
	const char* locText(const Ice* aNode, const char* aName)
	{
		const char* text = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		return text ? text : "";
	}
}

// Multipliers start at 1 and both enum members at UNCHANGED, so a state without modifiers alters
// nothing. 0xFFFFFFFF fills myName until Init has hashed the real name.
TVNO_State::TVNO_State()
	: myName(0xFFFFFFFFu)
	, myDuration(0.0f)
	, myReturnTransitionTime(0.0f)
	, myIsBlockingStateFlag(false)
	, myStopUnitFlag(false)
	, myDropTargetFlag(false)
	, myMovementSpeedMultiplier(1.0f)
	, myAnimationState(STATE_ANIMATION_UNCHANGED)
	, myHasCollisionFlag(false)
	, myBuildingCollisionState(STATE_BUILDING_COLLISION_UNCHANGED)
	, myViewRangeMultiplier(1.0f)
	, myPerceptionRangeMultiplier(1.0f)
	, myHealingRate(0.0f)
	, myHealAmountPerTick(0.0f)
	, myHasAmmoTypeFlag(false)
	, myHasTargetingFlagsFlag(false)
	, myCanTargetAirFlag(false)
	, myCanTargetGroundFlag(false)
	, myCanTargetInfantryFlag(false)
	, myCanTargetHeavyArmorFlag(false)
	, myCanAttackGroundFlag(false)
	, myCanAutoAcquireFlag(false)
{
	myObjects.Init(locObjectCapacity, locObjectStep);
	myTransitions.Init(locTransitionStep, locTransitionStep);
}

// The transitions were allocated by this state and are freed here; myObjects merely lists objects
// and frees none of them.
TVNO_State::~TVNO_State()
{
	myTransitions.DeleteAll();
}

s32 TVNO_State::GetInputIndex(const char* aName)
{
	s32 input = STATE_INPUT_UNKNOWN;
	// The return value of Find decides, not what a miss may leave in input. "ENEMY_FAR" gives 3, a
	// name outside the table 12.
	return locInputs().Find(aName, input) ? input : s32(STATE_INPUT_UNKNOWN);
}

// Meant for one call on a fresh state: a second call would append its transitions behind the first
// ones, where FindTransition reaches them last.
bool TVNO_State::Init(const Ice* anInstance)
{
	const char* name = Ice::GetMemberValue(anInstance, "myName", Ice::FAIL_LOG);
	if (!name || !name[0])
	{
		QC_ERROR("TVNO_State::Init(): a state has no name");
		return false;
	}
	myName = QC_HashString(name);

	const Ice* modifiers = Ice::GetMember(anInstance, "myModifiers", Ice::FAIL_SILENT);
	const u32 numModifiers = Ice::GetNumMembers(modifiers, true);
	// PrivReadModifier reports nothing back, so a bad modifier cannot make Init fail, while an
	// incomplete transition does.
	for (u32 i = 0; i < numModifiers; ++i)
		PrivReadModifier(Ice::GetMemberAtIndex(modifiers, i), name);

	if (!PrivReadTransitions(anInstance))
		return false;

	myDuration = locFloat(anInstance, "myDuration");
	myReturnTransitionTime = locFloat(anInstance, "myReturnTransitionTime");
	myIsBlockingStateFlag = locStateFlag(anInstance, "myIsBlockingStateFlag");
	myStopUnitFlag = locStateFlag(anInstance, "myStopUnitFlag");
	myDropTargetFlag = locStateFlag(anInstance, "myDropTargetFlag");
	return true;
}

// Walks in file order, so of two transitions on one input the second is never returned.
// STATE_INPUT_UNKNOWN would match entries with unknown input names; TVNO_StateManager::DoInput
// refuses that value before it gets here.
const TVNO_State::Transition* TVNO_State::FindTransition(s32 anInput) const
{
	for (const Transition* transition : myTransitions)
	{
		if (transition->myInput == anInput)
			return transition;
	}
	return nullptr;
}

void TVNO_State::PrivReadModifier(const Ice* aModifier, const char* aStateName)
{
	const ModifierTypes& types = locModifierTypes();
	const u32 type = Ice::GetType(aModifier);
	if (type == types.myMovement)
		myMovementSpeedMultiplier = locFloat(aModifier, "myMovementSpeedMultiplier");
	else if (type == types.myCollision)
		PrivReadCollision(aModifier, aStateName);
	else if (type == types.myAnimation)
	{
		// A text outside the table ends as UNKNOWN, which stays distinct from UNCHANGED, the value
		// of a state without this modifier.
		s32 animation = STATE_ANIMATION_UNKNOWN;
		myAnimationState = locAnimations().Find(locText(aModifier, "myAnimationState"), animation) ? animation : s32(STATE_ANIMATION_UNKNOWN);
	}
	else if (type == types.myBuildingCollision)
	{
		s32 collision = STATE_BUILDING_COLLISION_UNKNOWN;
		myBuildingCollisionState = locBuildingCollisions().Find(locText(aModifier, "myBuildingCollisionState"), collision) ? collision : s32(STATE_BUILDING_COLLISION_UNKNOWN);
	}
	else if (type == types.myViewRange)
		myViewRangeMultiplier = locFloat(aModifier, "myViewRangeMultiplier");
	else if (type == types.myPerceptionRange)
		myPerceptionRangeMultiplier = locFloat(aModifier, "myPerceptionRangeMultiplier");
	else if (type == types.myRestoration)
	{
		myHealingRate = locFloat(aModifier, "myHealingRate");
		myHealAmountPerTick = locFloat(aModifier, "myHealAmountPerTick");
	}
	else if (type == types.myAmmoType)
	{
		myShooterName = locText(aModifier, "myShooterName");
		myAmmoName = locText(aModifier, "myAmmoName");
		// Tells a present modifier from an absent one, since both names may be empty either way.
		myHasAmmoTypeFlag = true;
	}
	else if (type == types.myTargetingFlags)
		PrivReadTargetingFlags(aModifier);
}

// Goes from file name to description to shape and clears myHasCollisionFlag at the step that
// fails, so the flag is true only if the last collision modifier yielded a shape. Test the flag
// before using the shape or the file name: myPhysFile keeps its text after a failure.
void TVNO_State::PrivReadCollision(const Ice* aModifier, const char* aStateName)
{
	myPhysFile = locText(aModifier, "myPhysFile");
	myHasCollisionFlag = !myPhysFile.IsEmpty();
	if (!myHasCollisionFlag)
		return;
	char path[QF_Path::MAX_DISK_PATH];
	// A refused path leaves the owner with null, so one error branch covers both a bad path and an
	// unreadable file.
	IceOwner description(QF_Path::JoinConfined("", myPhysFile, path, sizeof(path)) ? Ice::Create(path) : nullptr);
	if (!description.Get())
	{
		QC_ERROR("Failed to init Ice %s for physics object %s", myPhysFile.GetText(), aStateName);
		myHasCollisionFlag = false;
		return;
	}
	TVNO_CollisionObject_Hierarchy* hierarchy = TVNO_CollisionObject_Hierarchy::Create(description);
	if (!hierarchy)
	{
		QC_ERROR("Failed to init physics object %s from Ice for state %s", myPhysFile.GetText(), aStateName);
		myHasCollisionFlag = false;
		return;
	}
	myCollision.SetObject(hierarchy);
}

// Replaces all six flags, not just those present in the data: a modifier that sets only
// myCanTargetAirFlag to 1 makes the other five false.
void TVNO_State::PrivReadTargetingFlags(const Ice* aModifier)
{
	myTargetingShooterName = locText(aModifier, "myShooterName");
	myCanTargetAirFlag = locStateFlag(aModifier, "myCanTargetAirFlag");
	myCanTargetGroundFlag = locStateFlag(aModifier, "myCanTargetGroundFlag");
	myCanTargetInfantryFlag = locStateFlag(aModifier, "myCanTargetInfantryFlag");
	myCanTargetHeavyArmorFlag = locStateFlag(aModifier, "myCanTargetHeavyArmorFlag");
	myCanAttackGroundFlag = locStateFlag(aModifier, "myCanAttackGroundFlag");
	myCanAutoAcquireFlag = locStateFlag(aModifier, "myCanAutoAcquireFlag");
	myHasTargetingFlagsFlag = true;
}

bool TVNO_State::PrivReadTransitions(const Ice* anInstance)
{
	const Ice* transitions = Ice::GetMember(anInstance, "myTransitions", Ice::FAIL_SILENT);
	const u32 count = Ice::GetNumMembers(transitions, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(transitions, i);
		const char* input = Ice::GetMemberValue(entry, "myInput", Ice::FAIL_LOG);
		const char* target = Ice::GetMemberValue(entry, "myTargetState", Ice::FAIL_LOG);
		if (!input || !input[0] || !target || !target[0])
		{
			QC_ERROR("TVNO_State::Init(): transition %u of a state lacks its input or target state", i);
			return false;
		}
		// The target stays a hash because its state may come later in the file; DoInput looks it
		// up when the transition is taken. An unknown input name is no error here: the entry is
		// stored with input 12 and never taken.
		Transition* transition = new Transition{ GetInputIndex(input), QC_HashString(target), locFloat(entry, "myTransitionTime") };
		if (!myTransitions.Add(transition))
		{
			// The list did not take the entry, so the destructor would not free it.
			delete transition;
			return false;
		}
	}
	return true;
}
