/*
 * Holds a unit in a named state and ends the mode from either of two sides. Activate sets the
 * state, then registers as a listener; EndProcessing and OnStateChanged both lead to
 * StartRecharge, which unregisters, restores the default state and hands over to the base
 * recharge. myListeningFlag mirrors the registration, so that the destructor and ReadSaved know
 * whether there is one.
 */
#include "TVNG_ModeAbility.h"

#include "Ice.h"
#include "PLG_Unit.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNO_State.h"
#include "TVNO_StateManager.h"

TVNG_AbstractAbility* TVNG_ModeAbility::Create(PLG_Unit& aUnit, const Ice* aData)
{
	TVNG_ModeAbility* ability = PrivMake<TVNG_ModeAbility>(aUnit, aData);
	if (!ability)
		return nullptr;
	const char* name = Ice::GetMemberValue(aData, "myStateName", Ice::FAIL_LOG);
	ability->myStateName = name ? name : "";
	ability->myStateNameHash = QC_HashString(ability->myStateName.GetText());
	return ability;
}

TVNG_ModeAbility::TVNG_ModeAbility(PLG_Unit& aUnit)
	: TVNG_AbstractAbility(aUnit)
	, myStateNameHash(0)
	, myListeningFlag(false)
{
}

TVNG_ModeAbility::~TVNG_ModeAbility()
{
	// The unit would otherwise keep a pointer to a destroyed listener.
	if (myListeningFlag)
		myUnit.RemoveStateChangeListener(this);
}

bool TVNG_ModeAbility::Activate()
{
	if (myState != READY)
		return false;
	TVNO_StateManager* states = TVNO_StateManager::GetInstance();
	TVNO_State* state = states ? states->FindState(myStateNameHash) : nullptr;
	if (!state || !myUnit.SetStateByName(myStateNameHash))
	{
		QC_ERROR("DESIGNTEAM: Invalid state name %s scripted in mode special ability parasite", myStateName.GetText());
		return false;
	}
	myState = PROCESSING;
	PrivTellProcessing(state->GetDuration());
	// Registered only after the unit has taken the new state, so that this ability's own change is
	// not reported back as the end of the mode.
	myUnit.AddStateChangeListener(this);
	myListeningFlag = true;
	return true;
}

bool TVNG_ModeAbility::EndProcessing()
{
	StartRecharge();
	return true;
}

void TVNG_ModeAbility::OnStateChanged(TVNO_GameObject* /*anObject*/, TVNO_State* /*aState*/, f32 /*aTransitionTime*/)
{
	StartRecharge();
}

void TVNG_ModeAbility::StartRecharge()
{
	// In other states there is no registration to undo and no unit state to restore, so the call
	// goes straight to the base class.
	if (myState == PROCESSING)
	{
		myUnit.RemoveStateChangeListener(this);
		myListeningFlag = false;
		// Recharging before the unit's state changes back, so that the
		// change does not end the mode a second time.
		myState = RECHARGING;
		(void)myUnit.SetDefaultState();
	}
	TVNG_AbstractAbility::StartRecharge();
}

bool TVNG_ModeAbility::ReadSaved(const PLCO_PersistentDynamicMember& aRecord)
{
	if (!TVNG_AbstractAbility::ReadSaved(aRecord))
		return false;
	// A mode restored in the middle of Processing must listen again, or a later state change would
	// not end it. The flag prevents a second registration.
	if (myState == PROCESSING && !myListeningFlag)
	{
		myUnit.AddStateChangeListener(this);
		myListeningFlag = true;
	}
	return true;
}
