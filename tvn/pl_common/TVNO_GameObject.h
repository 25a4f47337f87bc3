// The base of every world object of a match, on the simulation's side and on
// the client's: a timed state (current and previous TVNO_State, the game time
// at which the transition into the current state ends and the game time at
// which the current state runs out), a team, a counted switch that takes the
// object out of segment tests, two flags written by the simulation (took
// damage, enemy near) and a list of state-change listeners. The spatial
// queries (position, orientation, radius, extents) are the derived classes'.
//
// Times are game seconds of QI_Time::ourCurrentTime. The base holds no
// geometry and is not persistent by itself; derived classes that are saved
// register their own members and keep the timed state and the two flags in
// a dynamic member record (WriteStateRecord, ReadStateRecord), since states
// are saved by name.
//
// Ownership: the states belong to the state manager (TVNO_StateManager) and
// outlive every object of the match; the listeners belong to their callers,
// who remove them before they go. While the object has a state it is listed
// exactly once in that state's object list; destruction unlists it.
//
// Main thread only. Nothing is locked.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_PersistentDynamicMember;
class QC_Matrix33;
class TVNO_CollisionInstance;
class TVNO_State;

class TVNO_GameObject
{
public:
	// Told of every SetState, after the object's state and times changed.
	class StateChangeListener
	{
	public:
		virtual void OnStateChanged(TVNO_GameObject* anObject, TVNO_State* aState, f32 aTransitionTime) = 0;

	protected:
		~StateChangeListener() = default;
	};

	// No state, not in transition (the transition ended a second ago), team 0,
	// both flags clear, no listeners.
	TVNO_GameObject();
	// Unlists the object from its state; the listeners are not told.
	virtual ~TVNO_GameObject();
	TVNO_GameObject(const TVNO_GameObject&) = delete;
	TVNO_GameObject& operator=(const TVNO_GameObject&) = delete;

	// A constant per class: simulation unit 3, building 2, client prop and
	// virtual prop 4, bridge 5, cloud 6, every other class 0.
	virtual s32 GetObjectType() const = 0;
	// Moves the object into aState (never null: callers check), the transition
	// ending aTransitionTime seconds from now, and tells the listeners. The
	// state is not compared with the current one: entering the current state
	// again re-lists the object at the end of its list and restarts the times.
	// Overrides call this first.
	virtual void SetState(TVNO_State* aState, f32 aTransitionTime);
	// Returns to the state left by the last SetState (through SetState, so the
	// overrides run) and forgets it; nothing without one.
	virtual void RestorePreviousState(f32 aTransitionTime);
	// True while the transition into the current state has not ended.
	virtual bool IsInTransition() const;
	// Static objects take the placed collision; the base does nothing.
	virtual void SetCollision(const TVNO_CollisionInstance& aCollision);
	// World units.
	virtual f32 GetRadius() const = 0;
	// World position (x, y up, z); lives as long as the object.
	virtual const QC_Vector3f* GetPosition() const = 0;
	virtual void SetPosition(const QC_Vector3f& aPosition) = 0;
	// True: an object grid takes ± GetRadius around the position as the
	// object's extent; false: ± the x and z of GetHalfExtents.
	virtual bool IsSimpleObject() const = 0;
	virtual QC_Vector3f GetHalfExtents() const = 0;
	// Team id; 0 means no team.
	virtual s32 GetTeam() const;
	virtual const QC_Matrix33* GetOrientation() const = 0;
	// Calls come in pairs (true before work that must not hit the object,
	// false after); the object is ignored while more trues than falses came.
	virtual void SetIgnoreLineTests(bool anIgnoreFlag);

	// The timed state and the two flags as parameters of a saved record:
	// "state" and "previousState" (name hashes; left out without a state),
	// "transitionEnd" and "stateEnd" (game times), "enemyNear" and "damaged".
	void WriteStateRecord(PLCO_PersistentDynamicMember& aRecord) const;
	// Takes them back from such a record with the states of the state
	// manager, the object listed in its state as after SetState (the
	// listeners are not told). False (logged), nothing changed, when the
	// record names a state the manager does not have.
	bool ReadStateRecord(const PLCO_PersistentDynamicMember& aRecord);

	// Appends aListener (a listener added twice is told twice).
	void AddStateChangeListener(StateChangeListener* aListener);
	// Removes every entry of aListener; the order of the others is not kept.
	void RemoveStateChangeListener(StateChangeListener* aListener);

	TVNO_State* GetState() const { return myState; }
	TVNO_State* GetPreviousState() const { return myPreviousState; }
	f32 GetTransitionEndTime() const { return myTransitionEndTime; }
	f32 GetStateEndTime() const { return myStateEndTime; }
	bool GetIgnoreLineTestsFlag() const { return myIgnoreLineTestsFlag; }
	s32 GetIgnoreLineTestsCount() const { return myIgnoreLineTestsCount; }
	bool GetDamagedFlag() const { return myDamagedFlag; }
	void SetDamagedFlag(bool aFlag) { myDamagedFlag = aFlag; }
	bool GetEnemyNearFlag() const { return myEnemyNearFlag; }
	void SetEnemyNearFlag(bool aFlag) { myEnemyNearFlag = aFlag; }
	s32 GetNumStateChangeListeners() const { return myStateChangeListeners.Count(); }

protected:
	s32 myIgnoreLineTestsCount;
	TVNO_State* myState;
	TVNO_State* myPreviousState;
	f32 myTransitionEndTime;
	f32 myStateEndTime;
	s32 myTeam;
	bool myIgnoreLineTestsFlag;
	bool myDamagedFlag;
	bool myEnemyNearFlag;
	QC_GrowingArray<StateChangeListener*> myStateChangeListeners;
};

// Estimates how fast an object moves between two updates, in world units per
// game second, from its previous and new positions. The caller keeps the
// previous position (stores the new one after each Update).
class TVNO_SpeedTracker
{
public:
	TVNO_SpeedTracker() : mySpeed(0.0f), myLastUpdateTime(0.0f) {}

	// Speed 0, measured from now.
	void Reset();
	// An unmoved object has speed 0. Otherwise the distance over the game time
	// since the last Reset or Update; when no game time has passed, the
	// estimate stays and only the time is taken.
	void Update(const QC_Vector3f& aPreviousPosition, const QC_Vector3f& aNewPosition);

	f32 GetSpeed() const { return mySpeed; }
	f32 GetLastUpdateTime() const { return myLastUpdateTime; }

private:
	f32 mySpeed;
	f32 myLastUpdateTime;
};
