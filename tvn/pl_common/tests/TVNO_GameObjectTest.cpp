/*
 * Checks how game objects move between states, how nested requests to ignore line tests are
 * counted, and how speed is estimated from positions. An object that enters a state is taken off
 * the old state's list, put at the end of the new one's, and its listeners are told. Times are
 * measured against the global game clock, which the tests set by hand and put back to 0, so they
 * do not depend on real time.
 */
#include "QI_Time.h"
#include "TVNO_GameObject.h"
#include "TVNO_State.h"

#include "TVNO_TestGameObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	struct Notice
	{
		TVNO_GameObject* myObject;
		TVNO_State* myState;
		f32 myTransitionTime;
	};

	class RecordingListener : public TVNO_GameObject::StateChangeListener
	{
	public:
		void OnStateChanged(TVNO_GameObject* anObject, TVNO_State* aState, f32 aTransitionTime) override
		{
			myNotices.push_back({ anObject, aState, aTransitionTime });
		}
		std::vector<Notice> myNotices;
	};

	// Copies the state's list in its own order, so comparing the result checks the order of the
	// objects as well as which ones are there.
	std::vector<TVNO_GameObject*> locListed(const TVNO_State& aState)
	{
		return std::vector<TVNO_GameObject*>(aState.GetObjects().begin(), aState.GetObjects().end());
	}

	// The game clock at a chosen time, back at 0 afterwards.
	class TVNO_GameObjectTest : public testing::Test
	{
	protected:
		// Runs before the test body, so objects made there already see the clock at 100; the
		// expected times below build on that.
		TVNO_GameObjectTest() { SetTime(100.0f); }
		~TVNO_GameObjectTest() override { SetTime(0.0f); }
		static void SetTime(f32 aTime) { QI_Time::ourCurrentTime.store(aTime); }

		// As members of the fixture, the states outlive the objects declared inside a test. That
		// order matters, because an object takes itself off its state's list when it is destroyed.
		TVNO_State myNormal;
		TVNO_State myFeared;
	};
}

TEST_F(TVNO_GameObjectTest, ANewObjectHasNoStateAndIsNotInTransition)
{
	TVNO_TestGameObject object;
	EXPECT_EQ(object.GetState(), nullptr);
	EXPECT_EQ(object.GetPreviousState(), nullptr);
	EXPECT_FALSE(object.IsInTransition());
	// One second before the current time of 100, so a new object counts as having finished its
	// transition.
	EXPECT_FLOAT_EQ(object.GetTransitionEndTime(), 99.0f);
	EXPECT_EQ(object.GetTeam(), 0);
	EXPECT_FALSE(object.GetDamagedFlag());
	EXPECT_FALSE(object.GetEnemyNearFlag());
	EXPECT_FALSE(object.GetIgnoreLineTestsFlag());
}

TEST_F(TVNO_GameObjectTest, SetStateMovesTheObjectBetweenListsAndTimesTheTransition)
{
	TVNO_TestGameObject object;
	RecordingListener listener;
	object.AddStateChangeListener(&listener);

	object.SetState(&myNormal, 0.0f);
	EXPECT_EQ(object.GetState(), &myNormal);
	EXPECT_EQ(object.GetPreviousState(), nullptr);
	EXPECT_EQ(locListed(myNormal), std::vector<TVNO_GameObject*>{ &object });
	EXPECT_FALSE(object.IsInTransition());
	EXPECT_FLOAT_EQ(object.GetStateEndTime(), 100.0f);

	// The transition ends at 100 + 1.5 = 101.5. At 101.4 it is still running, and at exactly 101.5
	// it is over, so the end time itself no longer belongs to it.
	object.SetState(&myFeared, 1.5f);
	EXPECT_EQ(object.GetState(), &myFeared);
	EXPECT_EQ(object.GetPreviousState(), &myNormal);
	EXPECT_TRUE(locListed(myNormal).empty());
	EXPECT_EQ(locListed(myFeared), std::vector<TVNO_GameObject*>{ &object });
	EXPECT_TRUE(object.IsInTransition());
	SetTime(101.4f);
	EXPECT_TRUE(object.IsInTransition());
	SetTime(101.5f);
	EXPECT_FALSE(object.IsInTransition());

	ASSERT_EQ(listener.myNotices.size(), 2u);
	EXPECT_EQ(listener.myNotices[1].myObject, &object);
	EXPECT_EQ(listener.myNotices[1].myState, &myFeared);
	EXPECT_FLOAT_EQ(listener.myNotices[1].myTransitionTime, 1.5f);
}

TEST_F(TVNO_GameObjectTest, EnteringTheCurrentStateAgainRelistsItAtTheEndAndMakesItThePreviousOne)
{
	TVNO_TestGameObject first;
	TVNO_TestGameObject second;
	first.SetState(&myNormal, 0.0f);
	second.SetState(&myNormal, 0.0f);

	// Entering the same state is not skipped: the object is taken off the list and added again
	// behind second, and a new transition starts.
	first.SetState(&myNormal, 2.0f);
	EXPECT_EQ(locListed(myNormal), (std::vector<TVNO_GameObject*>{ &second, &first }));
	EXPECT_EQ(first.GetPreviousState(), &myNormal);
	EXPECT_TRUE(first.IsInTransition());
}

TEST_F(TVNO_GameObjectTest, RestoreReturnsOnceToThePreviousStateThroughTheOverride)
{
	TVNO_TestGameObject object;
	RecordingListener listener;
	object.AddStateChangeListener(&listener);

	// With no previous state the call does nothing, and listeners are not told.
	object.RestorePreviousState(1.0f);
	EXPECT_EQ(object.GetState(), nullptr);
	EXPECT_TRUE(listener.myNotices.empty());

	object.SetState(&myNormal, 0.0f);
	object.SetState(&myFeared, 0.0f);
	object.RestorePreviousState(0.5f);
	EXPECT_EQ(object.GetState(), &myNormal);
	EXPECT_EQ(object.GetPreviousState(), nullptr);
	// Two direct calls and one made by the restore: going back passes through the overridable
	// SetState, so a derived class sees it too.
	EXPECT_EQ(object.myNumSetStates, 3);
	EXPECT_TRUE(object.IsInTransition());

	// The first restore cleared the previous state. Had it kept myFeared there, this call would
	// switch the object back again.
	object.RestorePreviousState(0.5f);
	EXPECT_EQ(object.GetState(), &myNormal);
	EXPECT_EQ(object.myNumSetStates, 3);
	EXPECT_EQ(listener.myNotices.size(), 3u);
}

TEST_F(TVNO_GameObjectTest, DestroyingAnObjectUnlistsItAndKeepsTheOthersInOrder)
{
	TVNO_TestGameObject first;
	TVNO_TestGameObject third;
	first.SetState(&myNormal, 0.0f);
	{
		// Enters the list between first and third, so leaving the block removes an entry from the
		// middle. The third object is declared outside to outlive it.
		TVNO_TestGameObject second;
		second.SetState(&myNormal, 0.0f);
		third.SetState(&myNormal, 0.0f);
		EXPECT_EQ(myNormal.GetObjects().Count(), 3);
	}
	EXPECT_EQ(locListed(myNormal), (std::vector<TVNO_GameObject*>{ &first, &third }));
}

TEST_F(TVNO_GameObjectTest, AListenerAddedTwiceIsToldTwiceAndRemovedAtOnce)
{
	TVNO_TestGameObject object;
	RecordingListener twice;
	RecordingListener once;
	object.AddStateChangeListener(&twice);
	object.AddStateChangeListener(&once);
	object.AddStateChangeListener(&twice);

	object.SetState(&myNormal, 0.0f);
	EXPECT_EQ(twice.myNotices.size(), 2u);
	EXPECT_EQ(once.myNotices.size(), 1u);

	// One call takes out both entries of this listener, which leaves 1 of the 3.
	object.RemoveStateChangeListener(&twice);
	EXPECT_EQ(object.GetNumStateChangeListeners(), 1);
	object.SetState(&myFeared, 0.0f);
	EXPECT_EQ(twice.myNotices.size(), 2u);
	EXPECT_EQ(once.myNotices.size(), 2u);
}

TEST(TVNO_GameObjectIgnoreLineTests, TheSwitchCountsNestedCalls)
{
	struct Case
	{
		const char* myName;
		std::vector<bool> myCalls;
		s32 myCount;
		bool myIgnoredFlag;
	};
	// True adds one and false takes one away, and line tests are ignored only while the count is
	// above 0. The count may go below 0: after a lone false it is -1, and the next true merely
	// brings it back to 0, so the object is still not ignored.
	const Case cases[] = {
		{ "one pair", { true, false }, 0, false },
		{ "two trues, one false", { true, true, false }, 1, true },
		{ "two trues, two falses", { true, true, false, false }, 0, false },
		{ "an unmatched false", { false }, -1, false },
		{ "a true after an unmatched false", { false, true }, 0, false },
	};
	for (const Case& c : cases)
	{
		TVNO_TestGameObject object;
		for (bool call : c.myCalls)
			object.SetIgnoreLineTests(call);
		EXPECT_EQ(object.GetIgnoreLineTestsCount(), c.myCount) << c.myName;
		EXPECT_EQ(object.GetIgnoreLineTestsFlag(), c.myIgnoredFlag) << c.myName;
	}
}

TEST(TVNO_SpeedTracker, EstimatesTheSpeedBetweenUpdates)
{
	const QC_Vector3f origin(0.0f, 0.0f, 0.0f);
	// The distance from the origin is the square root of 3 * 3 + 4 * 4, which is 5.
	const QC_Vector3f moved(3.0f, 0.0f, 4.0f);
	QI_Time::ourCurrentTime.store(10.0f);
	TVNO_SpeedTracker tracker;
	tracker.Reset();
	EXPECT_FLOAT_EQ(tracker.GetSpeed(), 0.0f);

	// Five units in two seconds.
	QI_Time::ourCurrentTime.store(12.0f);
	tracker.Update(origin, moved);
	EXPECT_FLOAT_EQ(tracker.GetSpeed(), 2.5f);

	// No game time has passed: the earlier estimate stays.
	tracker.Update(moved, origin);
	// With the clock unchanged the elapsed time is 0 and no speed can be worked out, so the 2.5
	// must survive.
	EXPECT_FLOAT_EQ(tracker.GetSpeed(), 2.5f);
	EXPECT_FLOAT_EQ(tracker.GetLastUpdateTime(), 12.0f);

	// An unmoved object stands, however long it took.
	QI_Time::ourCurrentTime.store(20.0f);
	tracker.Update(origin, origin);
	EXPECT_FLOAT_EQ(tracker.GetSpeed(), 0.0f);
	EXPECT_FLOAT_EQ(tracker.GetLastUpdateTime(), 20.0f);

	// Measured from the last update, not from the reset.
	QI_Time::ourCurrentTime.store(21.0f);
	// 5 units in 21 - 20 = 1 second. Measured from the reset at 10 it would be 5 / 11, about 0.45.
	tracker.Update(origin, moved);
	EXPECT_FLOAT_EQ(tracker.GetSpeed(), 5.0f);
	QI_Time::ourCurrentTime.store(0.0f);
}
