#include "TVNO_GameObject.h"

#include "QI_Time.h"
#include "TVNO_State.h"

namespace
{
	f32 locNow()
	{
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
	if (myState)
		myState->GetObjects().RemoveInOrder(this);
}

void TVNO_GameObject::SetState(TVNO_State* aState, f32 aTransitionTime)
{
	if (myState)
	{
		myState->GetObjects().RemoveInOrder(this);
		myPreviousState = myState;
	}
	if (aState->GetObjects().AddUnique(this) < 0)
		QC_ERROR("TVNO_GameObject::SetState(): no room to list the object in its state");
	myState = aState;
	const f32 now = locNow();
	myTransitionEndTime = now + aTransitionTime;
	myStateEndTime = aState->GetDuration() + now;
	for (s32 i = 0; i < myStateChangeListeners.Count(); ++i)
		myStateChangeListeners[i]->OnStateChanged(this, myState, aTransitionTime);
}

void TVNO_GameObject::RestorePreviousState(f32 aTransitionTime)
{
	if (!myPreviousState)
		return;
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

void TVNO_SpeedTracker::Reset()
{
	mySpeed = 0.0f;
	myLastUpdateTime = locNow();
}

void TVNO_SpeedTracker::Update(const QC_Vector3f& aPreviousPosition, const QC_Vector3f& aNewPosition)
{
	const f32 now = locNow();
	if (aPreviousPosition == aNewPosition)
	{
		mySpeed = 0.0f;
		myLastUpdateTime = now;
		return;
	}
	const f32 elapsed = now - myLastUpdateTime;
	myLastUpdateTime = now;
	if (elapsed <= 0.0f)
		return;
	mySpeed = (aNewPosition - aPreviousPosition).Length() / elapsed;
}
