/*
 * Keeps an object's timed state in step with the object list of the state it is in, and measures
 * speed from position changes. SetState is the normal path: it moves the object between lists,
 * sets both end times from one clock reading and then tells the listeners. RestorePreviousState
 * goes through it, whereas ReadStateRecord sets the members directly so that saved times survive
 * and no listener is called.
 */
#include "TVNO_GameObject.h"

#include "PLCO_PersistentDynamicMember.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNO_State.h"
#include "TVNO_StateManager.h"

namespace
{
	f32 locNow()
	{
		// Relaxed order is enough because only the time value is read and no other data depends on
		// it.
		return QI_Time::ourCurrentTime.load(std::memory_order_relaxed);
	}
}

TVNO_GameObject::TVNO_GameObject()
	: myIgnoreLineTestsCount(0)
	, myState(nullptr)
	, myPreviousState(nullptr)
	, myTransitionEndTime(locNow() - 1.0f)
	, myStateEndTime(0.0f)
	, myTeam(0)
	, myIgnoreLineTestsFlag(false)
	, myDamagedFlag(false)
	, myEnemyNearFlag(false)
{
	myStateChangeListeners.Init(1, 1);
}

TVNO_GameObject::~TVNO_GameObject()
{
	// Without this the state's list would keep a pointer to a destroyed object.
	if (myState)
		myState->GetObjects().RemoveInOrder(this);
}

void TVNO_GameObject::SetState(TVNO_State* aState, f32 aTransitionTime)
{
	if (myState)
	{
		myState->GetObjects().RemoveInOrder(this);
		// Entering the current state again makes the previous state equal to the current one.
		myPreviousState = myState;
	}
	if (aState->GetObjects().AddUnique(this) < 0)
		QC_ERROR("TVNO_GameObject::SetState(): no room to list the object in its state");
	myState = aState;
	const f32 now = locNow();
	myTransitionEndTime = now + aTransitionTime;
	// Both times count from now, so the duration includes the transition: at 100, a transition of
	// 2 and a duration of 10 give 102 and 110.
	myStateEndTime = aState->GetDuration() + now;
	for (s32 i = 0; i < myStateChangeListeners.Count(); ++i)
		myStateChangeListeners[i]->OnStateChanged(this, myState, aTransitionTime);
}

void TVNO_GameObject::WriteStateRecord(PLCO_PersistentDynamicMember& aRecord) const
{
	// A state that is not set writes no parameter, which ReadStateRecord takes as null.
	if (myState)
		aRecord.AddUIntParameter("state", myState->GetName());
	if (myPreviousState)
		aRecord.AddUIntParameter("previousState", myPreviousState->GetName());
	aRecord.AddFloatParameter("transitionEnd", myTransitionEndTime);
	aRecord.AddFloatParameter("stateEnd", myStateEndTime);
	aRecord.AddIntParameter("enemyNear", myEnemyNearFlag ? 1 : 0);
	aRecord.AddIntParameter("damaged", myDamagedFlag ? 1 : 0);
}

bool TVNO_GameObject::ReadStateRecord(const PLCO_PersistentDynamicMember& aRecord)
{
	const TVNO_StateManager* manager = TVNO_StateManager::GetInstance();
	TVNO_State* found[2] = { nullptr, nullptr };
	const char* const names[2] = { "state", "previousState" };
	// Both names are resolved before the object is touched, so an unknown second state cannot
	// leave it half restored.
	for (s32 i = 0; i < 2; ++i)
	{
		if (!aRecord.GetParameter(names[i]))
			continue;
		const u32 name = u32(aRecord.GetIntParameter(names[i]));
		found[i] = manager ? manager->FindState(name) : nullptr;
		if (!found[i])
		{
			QC_ERROR("TVNO_GameObject::ReadStateRecord(): the saved state %u is unknown", name);
			return false;
		}
	}
	if (myState)
		myState->GetObjects().RemoveInOrder(this);
	if (found[0] && found[0]->GetObjects().AddUnique(this) < 0)
		QC_ERROR("TVNO_GameObject::ReadStateRecord(): no room to list the object in its state");
	myState = found[0];
	myPreviousState = found[1];
	myTransitionEndTime = aRecord.GetFloatParameter("transitionEnd");
	myStateEndTime = aRecord.GetFloatParameter("stateEnd");
	myEnemyNearFlag = aRecord.GetBoolParameter("enemyNear");
	myDamagedFlag = aRecord.GetBoolParameter("damaged");
	return true;
}

void TVNO_GameObject::RestorePreviousState(f32 aTransitionTime)
{
	if (!myPreviousState)
		return;
	// SetState records the state being left as the previous one, so the clearing must come after
	// it. A second restore then does nothing instead of switching back.
	SetState(myPreviousState, aTransitionTime);
	myPreviousState = nullptr;
}

bool TVNO_GameObject::IsInTransition() const
{
	return myTransitionEndTime > locNow();
}

void TVNO_GameObject::SetCollision(const TVNO_CollisionInstance&)
{
}

s32 TVNO_GameObject::GetTeam() const
{
	return myTeam;
}

void TVNO_GameObject::SetIgnoreLineTests(bool anIgnoreFlag)
{
	// Nested pairs add up: true, true, false leaves 1, and the object is still ignored. An
	// unpaired false takes the count to -1, and the next true would then only bring it to 0.
	myIgnoreLineTestsCount += anIgnoreFlag ? 1 : -1;
	myIgnoreLineTestsFlag = myIgnoreLineTestsCount > 0;
}

void TVNO_GameObject::AddStateChangeListener(StateChangeListener* aListener)
{
	if (!myStateChangeListeners.Add(aListener))
		QC_ERROR("TVNO_GameObject::AddStateChangeListener(): no room for the listener");
}

void TVNO_GameObject::RemoveStateChangeListener(StateChangeListener* aListener)
{
	while (myStateChangeListeners.RemoveCyclic(aListener))
	{
	}
}

// Call this before the first Update: the constructor leaves the last time at 0, so the first speed
// would otherwise be averaged over the whole game time so far.
void TVNO_SpeedTracker::Reset()
{
	mySpeed = 0.0f;
	myLastUpdateTime = locNow();
}

void TVNO_SpeedTracker::Update(const QC_Vector3f& aPreviousPosition, const QC_Vector3f& aNewPosition)
{
	const f32 now = locNow();
	// Tested before the elapsed time, so an unmoved object drops to 0 even when no time has
	// passed.
	if (aPreviousPosition == aNewPosition)
	{
		mySpeed = 0.0f;
		myLastUpdateTime = now;
		return;
	}
	const f32 elapsed = now - myLastUpdateTime;
	myLastUpdateTime = now;
	// Avoids dividing by zero when two updates share a clock value.
	if (elapsed <= 0.0f)
		return;
	// A move of 6 units in 0.5 seconds gives 12.
	mySpeed = (aNewPosition - aPreviousPosition).Length() / elapsed;
}
