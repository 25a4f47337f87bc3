// The assault rounds' screens over the demo's GUIs and game text: the round
// start (phase, side and round length, closing after 4 s), the wait for
// round two (its countdown, or the unknown time that never closes) and the
// summary (a row a command point: captured, held or not reached, and when;
// round two only in phase two; its close hands over to the wait screen or
// the game end).
#include "TVNP_RoundScreensTestSupport.h"

#include "TVNP_AssaultRoundStartHandler.h"
#include "TVNP_AssaultSummaryHandler.h"
#include "TVNP_AssaultWaitHandler.h"

#include "QC_Hash.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	class TVNP_AssaultRoundScreensTest : public TVNP_RoundScreensTest
	{
	protected:
		void DropScreens() override
		{
			myRoundStart.reset();
			mySummary.reset();
			myWait.reset();
		}
		void MakeScreens()
		{
			myRoundStart.reset(TVNP_AssaultRoundStartHandler::Create(myGuis->GetManager(), myTexts, mySource));
			myWait.reset(TVNP_AssaultWaitHandler::Create(myGuis->GetManager(), myTexts, mySource));
			mySummary.reset(TVNP_AssaultSummaryHandler::Create(myGuis->GetManager(), myTexts, mySource, myWait.get()));
			ASSERT_TRUE(myRoundStart && myWait && mySummary) << myLog.Joined();
		}
		// Three points: 1 "Pier", 2 "Market", 3 "Gate".
		void AddPoints()
		{
			const char16_t* names[] = { u"Pier", u"Market", u"Gate" };
			for (s32 i = 0; i < 3; ++i)
			{
				TVNP_RoundPoint point;
				point.myIndex = i + 1;
				point.myOrder = i + 1;
				point.myName = names[i];
				myFacts.myPoints.push_back(point);
			}
		}

		std::unique_ptr<TVNP_AssaultRoundStartHandler> myRoundStart;
		std::unique_ptr<TVNP_AssaultSummaryHandler> mySummary;
		std::unique_ptr<TVNP_AssaultWaitHandler> myWait;
	};
}

TEST_F(TVNP_AssaultRoundScreensTest, TheRoundStartTellsThePhaseTheSideAndTheLengthForFourSeconds)
{
	struct Case
	{
		s32 myState;
		s32 mySide;
		const char* myHeading;
		const char* myTitle;
		const char* myInfo;
	};
	const Case cases[] = {
		{ 1, 2, "Round 1", "You are attacking", "Take the command points in their order before the time runs out" },
		{ 1, 1, "Round 1", "You are defending", "Hold the command points until the time runs out" },
		{ 3, 1, "Round 2", "You are attacking", "Beat the time to take them: 3:05" },
		{ 3, 2, "Round 2", "You are defending", "Hold them longer than 3:05" },
		// A player of neither side defends.
		{ 1, 0, "Round 1", "You are defending", "Hold the command points until the time runs out" },
	};
	MakeScreens();
	ASSERT_FALSE(HasFatalFailure());
	myFacts.myRound1Times = { 250.0f, 40.0f };
	myFacts.myTimeValue = 185.7f;
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(entry.myTitle);
		myFacts.myState = entry.myState;
		myFacts.myLocalSide = entry.mySide;
		myRoundStart->Open();
		ASSERT_TRUE(myGuis->IsActive("MatchMode_AssaultRound1")) << myLog.Joined();
		EXPECT_EQ(Label("MatchMode_AssaultRound1", "Heading"), entry.myHeading);
		EXPECT_EQ(Label("MatchMode_AssaultRound1", "title"), entry.myTitle);
		EXPECT_EQ(Label("MatchMode_AssaultRound1", "info"), entry.myInfo);
	}
	// Open again while shown: its four seconds start again.
	const f32 opened = QI_Time::ourCurrentTime;
	QI_Time::ourCurrentTime = opened + 4.0f;
	ASSERT_TRUE(myRoundStart->Update());
	EXPECT_TRUE(myGuis->IsActive("MatchMode_AssaultRound1"));
	QI_Time::ourCurrentTime = opened + 4.1f;
	ASSERT_TRUE(myRoundStart->Update());
	EXPECT_FALSE(myGuis->IsActive("MatchMode_AssaultRound1"));
}

TEST_F(TVNP_AssaultRoundScreensTest, TheWaitCountsDownToItsEndUnlessTheTimeIsUnknown)
{
	MakeScreens();
	ASSERT_FALSE(HasFatalFailure());
	const f32 now = QI_Time::ourCurrentTime;
	// The unknown time: the waiting text alone, and it stays.
	myWait->SetUnknownTime(true);
	myWait->SetEndTime(now);
	ASSERT_TRUE(myGuis->Activate("MatchMode_AssaultRound2")) << myLog.Joined();
	ASSERT_TRUE(myWait->Update());
	EXPECT_EQ(Label("MatchMode_AssaultRound2", "myText_StatusText"), "Waiting for round 2");
	EXPECT_EQ(Label("MatchMode_AssaultRound2", "myText_Counter"), "");
	EXPECT_EQ(State("MatchMode_AssaultRound2", "myText_StatusTextSmall"), QG_Widget::STATE_HIDDEN);
	EXPECT_TRUE(myGuis->IsActive("MatchMode_AssaultRound2"));
	// A known end: whole seconds rounded up; the small pair while the
	// strategic map is shown.
	myWait->SetUnknownTime(false);
	myWait->SetEndTime(now + 12.2f);
	myFacts.myStrategicMapFlag = true;
	ASSERT_TRUE(myWait->Update());
	EXPECT_EQ(Label("MatchMode_AssaultRound2", "myText_StatusTextSmall"), "Round 2 starts in");
	EXPECT_EQ(Label("MatchMode_AssaultRound2", "myText_CounterSmall"), "13");
	EXPECT_EQ(State("MatchMode_AssaultRound2", "myText_Counter"), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(State("MatchMode_AssaultRound2", "myText_CounterSmall"), QG_Widget::STATE_NORMAL);
	QI_Time::ourCurrentTime = now + 12.2f;
	ASSERT_TRUE(myWait->Update());
	EXPECT_FALSE(myGuis->IsActive("MatchMode_AssaultRound2"));
}

TEST_F(TVNP_AssaultRoundScreensTest, TheSummaryGivesEachPointItsStateAndTimeInEachRound)
{
	struct Row
	{
		s32 myIndex;
		const char* myName;
		const char* myRound1;
		const char* myRound1Time;
		const char* myRound2;
		const char* myRound2Time;
	};
	struct Case
	{
		const char* myWhat;
		s32 myState;
		s32 mySide;
		Row myRows[3];
	};
	// Round one: point 1 fell at 0:40, point 2 held when the round ended
	// (float item 4: 1:50), point 3 not reached. Round two (its time 3:20
	// only): point 1, taken in round one, held for round one's time (4:10).
	const Case cases[] = {
		{ "the pause, attacking in round one", 2, 2,
			{ { 1, "Pier", "Captured", "at 0:40", "", "" }, { 2, "Market", "Held by the enemy", "for 1:50", "", "" },
				{ 3, "Gate", "Not reached", "-", "", "" } } },
		{ "the end, defending in round one", 4, 1,
			{ { 1, "Pier", "Lost", "for 0:40", "Held by the enemy", "for 4:10" },
				{ 2, "Market", "Held", "at 1:50", "Not reached", "-" }, { 3, "Gate", "Not reached", "-", "Not reached", "-" } } },
		{ "round two, attacking in round one", 3, 2,
			{ { 1, "Pier", "Captured", "at 0:40", "Held", "at 4:10" }, { 2, "Market", "Held by the enemy", "for 1:50", "Not reached", "-" },
				{ 3, "Gate", "Not reached", "-", "Not reached", "-" } } },
	};
	MakeScreens();
	ASSERT_FALSE(HasFatalFailure());
	AddPoints();
	// Point 4 is missing from the view's list.
	myFacts.myRound1Times = { 250.0f, 40.0f };
	myFacts.myRound2Times = { 200.0f };
	myFacts.myFloat4 = 110.0f;
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(entry.myWhat);
		myFacts.myState = entry.myState;
		myFacts.myLocalSide = entry.mySide;
		mySummary->SetEndTime(QI_Time::ourCurrentTime + 20.0f);
		ASSERT_TRUE(myGuis->Activate("Summary")) << myLog.Joined();
		const bool attackedFlag = entry.mySide == 2;
		EXPECT_EQ(Label("Summary", "PHASE_ONE_TEAM"), attackedFlag ? "Attacking" : "Defending");
		EXPECT_EQ(Label("Summary", "PHASE_TWO_TEAM"), attackedFlag ? "Defending" : "Attacking");
		for (const Row& row : entry.myRows)
		{
			SCOPED_TRACE(row.myName);
			const std::string n = std::to_string(row.myIndex);
			EXPECT_EQ(Label("Summary", ("CPNAME0" + n).c_str()), row.myName);
			EXPECT_EQ(Label("Summary", ("ROUND_ONE_CPSTATUS_0" + n).c_str()), row.myRound1);
			EXPECT_EQ(Label("Summary", ("ROUND_ONE_CAPTURETIME_0" + n).c_str()), row.myRound1Time);
			const bool roundTwoFlag = entry.myState > 2;
			EXPECT_EQ(State("Summary", ("ROUND_TWO_CPSTATUS_0" + n).c_str()),
				roundTwoFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_HIDDEN);
			if (roundTwoFlag)
			{
				EXPECT_EQ(Label("Summary", ("ROUND_TWO_CPSTATUS_0" + n).c_str()), row.myRound2);
				EXPECT_EQ(Label("Summary", ("ROUND_TWO_CAPTURETIME_0" + n).c_str()), row.myRound2Time);
			}
		}
		for (const char* widget : { "CPNAME04", "ROUND_ONE_CPSTATUS_04", "ROUND_TWO_CAPTURETIME_04" })
			EXPECT_EQ(State("Summary", widget), QG_Widget::STATE_HIDDEN) << widget;
		EXPECT_EQ(Label("Summary", "RoundTime01"), "Round time 4:10");
		EXPECT_EQ(Label("Summary", "RoundTime02"), "Round time 3:20");
		EXPECT_EQ(Label("Summary", "StatusString"),
			entry.myState == 2 ? "The next round starts in 20 s" : "Click to continue");
		myGuis->GetManager()->DeactivateGui(s32(QC_HashString("Summary")));
	}
}

TEST_F(TVNP_AssaultRoundScreensTest, AClickClosesTheSummaryOntoTheWaitOrTheGameEnd)
{
	MakeScreens();
	ASSERT_FALSE(HasFatalFailure());
	AddPoints();
	myFacts.myRound1Times = { 250.0f };
	const f32 end = QI_Time::ourCurrentTime + 20.0f;
	// The pause: the countdown, then a click hands the end time over.
	myFacts.myState = 2;
	mySummary->SetEndTime(end);
	ASSERT_TRUE(myGuis->Activate("Summary")) << myLog.Joined();
	QI_Time::ourCurrentTime += 7.5f;
	ASSERT_TRUE(mySummary->Update());
	EXPECT_EQ(Label("Summary", "StatusString"), "The next round starts in 13 s");
	EXPECT_EQ(State("Summary", "RoundTime02"), QG_Widget::STATE_HIDDEN);
	myWait->SetUnknownTime(true);
	EXPECT_TRUE(Press(*mySummary, "Summary", nullptr, QG_Event::FLAG_POINTER_OVER));
	EXPECT_TRUE(myGuis->IsActive("Summary"));
	EXPECT_TRUE(Press(*mySummary, "Summary", nullptr, QG_Event::FLAG_BUTTON_DOWN));
	EXPECT_FALSE(myGuis->IsActive("Summary"));
	EXPECT_FALSE(myWait->IsTimeUnknown());
	EXPECT_EQ(UI().GetLayoutRequest(), PLP_UIHandler::LAYOUT_ASSAULT_ROUND_2);
	// The end: the game end's screen (when the GUIs have it), no wait.
	UI().RequestLayout(PLP_UIHandler::LAYOUT_NONE);
	myFacts.myState = 4;
	ASSERT_TRUE(myGuis->Activate("Summary")) << myLog.Joined();
	EXPECT_TRUE(Press(*mySummary, "Summary", nullptr, QG_Event::FLAG_BUTTON_DOWN));
	EXPECT_FALSE(myGuis->IsActive("Summary"));
	EXPECT_EQ(UI().GetLayoutRequest(), PLP_UIHandler::LAYOUT_NONE);
	if (myGuis->GetGui("GameEnd"))
	{
		EXPECT_TRUE(myGuis->IsActive("GameEnd"));
	}
}
