// The mission timers on the demo's "Singleplayer_Timer" GUI with a stepped
// clock: counting down and up, the timers outside single player and of a
// wrong index, and both timers through a save game halfway.
#include "PLP_ObjectiveTimerHandler.h"

#include "TVNP_GuidanceTestSupport.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistentStateDump.h"
#include "QG_TextLabel.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
	class PLP_ObjectiveTimerHandlerTest : public TVNP_MessagesDemoTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myGuis.IsLoaded()) << myLog.Joined();
			QI_Time::ourCurrentTime = 50.0f;
			Make();
		}
		void TearDown() override
		{
			myTimers.reset();
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourElapsedTime = 0.0f;
		}
		void Make()
		{
			myTimers.reset();
			myTimers = std::make_unique<PLP_ObjectiveTimerHandler>(myGuis.GetManager(), [this]() { return mySingleFlag; });
			ASSERT_TRUE(myGuis.Activate("Singleplayer_Timer")) << myLog.Joined();
		}
		void Step(f32 aSeconds)
		{
			TVNP_StepClock(aSeconds);
			ASSERT_TRUE(myTimers->Update());
		}
		s32 State(const char* aWidget) { return myGuis.Widget("Singleplayer_Timer", aWidget)->GetState(); }
		std::u16string Counter(s32 aTimer) { return myTimers->GetCounterText(aTimer); }

		LogCapture myLog;
		TVNP_MessagesGuis myGuis;
		std::unique_ptr<PLP_ObjectiveTimerHandler> myTimers;
		bool mySingleFlag = true;
	};
}

// Timer 0 at 90 s shows 1:30 and hides 90 s later; timer 1 at -90 s counts
// up from 0:00 and hides when it reaches 1:30.
TEST_F(PLP_ObjectiveTimerHandlerTest, ATimerCountsDownOrUpAndHidesWhenItsTimeIsUp)
{
	for (const char* widget : { "myText_TimerHeader0", "myText_TimerCounter0", "myPlate_BG0", "myPlate_Clock0", "myPlate_BG1" })
		EXPECT_EQ(State(widget), QG_Widget::STATE_HIDDEN) << widget;
	ASSERT_TRUE(myTimers->ShowTimer(0, u"Hold the pier", 90.0f));
	ASSERT_TRUE(myTimers->ShowTimer(1, u"Reinforcements", -90.0f));
	Step(0.0f);
	EXPECT_EQ(Counter(0), u"1:30");
	EXPECT_EQ(Counter(1), u"0:00");
	for (const char* widget : { "myText_TimerHeader1", "myText_TimerCounter1", "myPlate_BG1", "myPlate_Clock1" })
		EXPECT_EQ(State(widget), QG_Widget::STATE_NORMAL) << widget;
	const auto* header = dynamic_cast<QG_TextLabel*>(myGuis.Widget("Singleplayer_Timer", "myText_TimerHeader0"));
	EXPECT_EQ(std::u16string(header->GetText()), u"Hold the pier");

	Step(30.5f);
	EXPECT_EQ(Counter(0), u"0:59");
	EXPECT_EQ(Counter(1), u"0:31");
	Step(58.0f);
	EXPECT_EQ(Counter(0), u"0:01");
	EXPECT_EQ(Counter(1), u"1:29");
	EXPECT_TRUE(myTimers->IsRunning(0));
	// Less than a whole second left: the time is up.
	Step(1.0f);
	EXPECT_FALSE(myTimers->IsRunning(0));
	EXPECT_FALSE(myTimers->IsRunning(1));
	EXPECT_EQ(State("myPlate_BG0"), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(State("myText_TimerCounter1"), QG_Widget::STATE_HIDDEN);
}

// Outside single player nothing shows; an index other than 0 and 1 is
// refused with its line.
TEST_F(PLP_ObjectiveTimerHandlerTest, OnlySinglePlayerAndTheTwoTimersShow)
{
	mySingleFlag = false;
	EXPECT_TRUE(myTimers->ShowTimer(0, u"Hold", 30.0f));
	EXPECT_FALSE(myTimers->IsRunning(0));
	EXPECT_EQ(State("myPlate_BG0"), QG_Widget::STATE_HIDDEN);
	mySingleFlag = true;
	for (s32 index : { 2, -1, 255 })
	{
		EXPECT_FALSE(myTimers->ShowTimer(index, u"Hold", 30.0f)) << index;
		myTimers->HideTimer(index);
	}
	EXPECT_EQ(myLog.CountEndingWith("No objective timer 2 (0 or 1)."), 1) << myLog.Joined();
	EXPECT_FALSE(myTimers->IsRunning(0));
	EXPECT_FALSE(myTimers->IsRunning(1));
}

// Both timers saved halfway go on from where they stood after the load:
// the count-up timer keeps its total.
TEST_F(PLP_ObjectiveTimerHandlerTest, BothTimersGoOnFromWhereTheyStoodAfterASaveGame)
{
	ASSERT_TRUE(myTimers->ShowTimer(0, u"Hold the pier", 90.0f));
	ASSERT_TRUE(myTimers->ShowTimer(1, u"Reinforcements", -90.0f));
	Step(45.0f);
	ASSERT_EQ(Counter(0), u"0:45");
	ASSERT_EQ(Counter(1), u"0:45");
	const std::vector<std::string> before = TVNP_DumpLinesOf("PLP_ObjectiveTimerHandler");
	ASSERT_EQ(before.size(), 6u);
	const std::string path = (std::filesystem::temp_directory_path() / "objective_timers_save.bin").string();
	ASSERT_NO_FATAL_FAILURE(TVNP_MessagesGuis::SaveAndStartLoad(path, [this]() {
		myTimers.reset();
		(void)myGuis.GetManager()->DeactivateAllGuis();
	}));
	Make();
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << myLog.Joined();
	std::remove(path.c_str());
	EXPECT_EQ(PLCO_PersistentStateDump::Compare(before, TVNP_DumpLinesOf("PLP_ObjectiveTimerHandler")), std::vector<std::string>{});
	Step(0.0f);
	EXPECT_EQ(Counter(0), u"0:45");
	EXPECT_EQ(Counter(1), u"0:45");
	const auto* header = dynamic_cast<QG_TextLabel*>(myGuis.Widget("Singleplayer_Timer", "myText_TimerHeader1"));
	EXPECT_EQ(std::u16string(header->GetText()), u"Reinforcements");
	Step(30.0f);
	EXPECT_EQ(Counter(0), u"0:15");
	EXPECT_EQ(Counter(1), u"1:15");
	Step(15.5f);
	EXPECT_FALSE(myTimers->IsRunning(0));
	EXPECT_FALSE(myTimers->IsRunning(1));
}

// A damaged saved timer (another index, no time, a total out of range) is
// refused with its line; a record of the older form without its total
// comes back counting up the time that had passed; a script's time that is
// no number is refused, a huge one held.
TEST_F(PLP_ObjectiveTimerHandlerTest, DamagedSavedTimersAndTimesThatAreNoNumberAreRefused)
{
	struct Case
	{
		u32 myKey;
		const char* myTimeLeft;
		const char* myTotal;
		bool myTakenFlag;
	};
	const Case cases[] = {
		{ 2, "10", "0", false },
		{ 0, nullptr, "0", false },
		{ 0, "nan", "0", false },
		{ 1, "10", "-5", false },
		{ 1, "10", "2147483647", false },
		{ 0, "3e38", "0", false },
		{ 0, "42", "0", true },
	};
	for (const Case& c : cases)
	{
		PLCO_PersistentDynamicMember record("PLP_ObjectiveTimerHandler::Timer", c.myKey);
		if (c.myTimeLeft)
			record.AddStringParameter("myTimeLeft", c.myTimeLeft);
		record.AddStringParameter("myTotal", c.myTotal);
		record.AddLocStringParameter("myText", u"Hold");
		EXPECT_EQ(myTimers->CreateDynamicMember(record), c.myTakenFlag) << c.myKey << " " << (c.myTimeLeft ? c.myTimeLeft : "-");
	}
	EXPECT_EQ(myLog.CountEndingWith("Saved objective timer 2 is damaged."), 1) << myLog.Joined();

	// The older form: "myTimeLeft" less the 30 s that had passed, no total.
	myTimers.reset();
	(void)myGuis.GetManager()->DeactivateAllGuis();
	myTimers = std::make_unique<PLP_ObjectiveTimerHandler>(myGuis.GetManager(), [this]() { return mySingleFlag; });
	PLCO_PersistentDynamicMember older("PLP_ObjectiveTimerHandler::Timer", 1);
	older.AddFloatParameter("myTimeLeft", -30.0f);
	older.AddLocStringParameter("myText", u"Reinforcements");
	ASSERT_TRUE(myTimers->CreateDynamicMember(older));
	ASSERT_TRUE(myGuis.Activate("Singleplayer_Timer")) << myLog.Joined();
	Step(10.0f);
	EXPECT_EQ(Counter(1), u"0:10");

	EXPECT_FALSE(myTimers->ShowTimer(0, u"Hold", std::numeric_limits<f32>::quiet_NaN()));
	EXPECT_FALSE(myTimers->ShowTimer(0, u"Hold", std::numeric_limits<f32>::infinity()));
	ASSERT_TRUE(myTimers->ShowTimer(0, u"Hold", -3.0e38f));
	Step(1.0f);
	EXPECT_TRUE(myTimers->IsRunning(0)) << "held at the longest time";
	EXPECT_FALSE(Counter(0).empty());
}
