// The assault strip over the demo's GUIs: its items centred for the points,
// the arrows before, on and after the point fought over, the disabled flags
// and the instant-win mark of the pause and round two, the time to beat,
// the flash moving to a new point, the points it cannot place, and the
// tooltips of a hovered flag.
#include "TVNP_RoundScreensTestSupport.h"

#include "PLP_RecordPointer.h"
#include "TVNP_AssultBarHandler.h"

#include "QG_Device.h"
#include "QG_Gui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
	struct Flash
	{
		QG_Widget* myWidget;
		f32 mySeconds;
	};

	class TVNP_AssultBarHandlerTest : public TVNP_RoundScreensTest
	{
	protected:
		void DropScreens() override { myBar.reset(); }
		void MakeBar()
		{
			myBar = std::make_unique<TVNP_AssultBarHandler>(myGuis->GetManager(), PLCO_DataDirectory::GetInstance()->GetDataRoot(),
				&myPointer, mySource, [this](QG_Widget* aWidget, f32 aSeconds, f32) { myFlashes.push_back({ aWidget, aSeconds }); });
			ASSERT_TRUE(myGuis->Activate("AssaultBar")) << myLog.Joined();
		}
		// n points in order 5, 6, ... owned by the first team (the
		// defenders of round one), aActive fought over (-1 none).
		void SetPoints(s32 aCount, s32 anActive)
		{
			myFacts.myPoints.clear();
			for (s32 i = 0; i < aCount; ++i)
			{
				TVNP_RoundPoint point;
				point.myIndex = i + 1;
				point.myOrder = 5 + i;
				point.myOwner = 1;
				point.myActiveFlag = i == anActive;
				point.myName = u"Point " + std::u16string(1, char16_t(u'A' + i));
				myFacts.myPoints.push_back(point);
			}
			myFacts.myFlagPrefabs[0] = "flag_coastal";
			myFacts.myFlagPrefabs[1] = "flag_inland";
		}
		QG_Widget* W(const char* aFormat, s32 anIndex)
		{
			char name[32];
			std::snprintf(name, sizeof(name), aFormat, anIndex);
			return myGuis->Widget("AssaultBar", name);
		}
		s32 S(const char* aFormat, s32 anIndex) { return W(aFormat, anIndex)->GetState(); }
		std::string Tip(s32 anItem)
		{
			QG_Event event(myGuis->GetManager(), &myPointer);
			event.myWidgetId = W("myPlate_Flag%d", anItem)->GetId();
			event.myFlags = QG_Event::FLAG_POINTER_OVER;
			myPointer.myInfo.SetTexts(u"", u"", nullptr);
			EXPECT_TRUE(myBar->HandleEvent(event));
			QC_Str<char> title;
			QC_Str<char> text;
			QC_WideToUtf8(title, myPointer.myInfo.myText1.GetText() ? myPointer.myInfo.myText1.GetText() : u"");
			QC_WideToUtf8(text, myPointer.myInfo.myText2.GetText() ? myPointer.myInfo.myText2.GetText() : u"");
			return std::string(title.GetText() ? title.GetText() : "") + ": " + (text.GetText() ? text.GetText() : "");
		}

		PLP_RecordPointer myPointer;
		std::vector<Flash> myFlashes;
		std::unique_ptr<TVNP_AssultBarHandler> myBar;
	};
}

TEST_F(TVNP_AssultBarHandlerTest, ThePointsLieCentredWithTheArrowsBeforeOnAndAfterTheFoughtOverPoint)
{
	MakeBar();
	ASSERT_FALSE(HasFatalFailure());
	myFacts.myState = 1;
	myFacts.myLocalSide = 2;
	myFacts.myTimeValue = 605.9f;
	SetPoints(4, 1);
	ASSERT_TRUE(myBar->Update());
	// Centred: the arrow and flag widths of the demo (16 and 40 units).
	const f32 a = 16.0f / 1024.0f;
	const f32 f = 40.0f / 1024.0f;
	const f32 total = 2.0f * a + 4.0f * (a + f);
	const f32 x0 = a + 0.5f - total / 2.0f;
	EXPECT_NEAR(W("myPlate_Arrow%d", 2)->myX, x0 + 2.0f * (a + f), 1e-5f);
	EXPECT_NEAR(W("myPlate_Flag%d", 2)->myX, a + x0 + 2.0f * (a + f), 1e-5f);
	EXPECT_NEAR(myGuis->Widget("AssaultBar", "myPlate_Background")->myWidth, total, 1e-5f);
	EXPECT_NEAR(myGuis->Widget("AssaultBar", "myPlate_Border")->myX, x0 - a, 1e-5f);
	EXPECT_EQ(S("myPlate_Arrow%d", 0), QG_Widget::STATE_DISABLED);
	EXPECT_EQ(S("myPlate_Arrow%d", 1), QG_Widget::STATE_NORMAL);
	EXPECT_EQ(S("myPlate_Arrow%d", 2), QG_Widget::STATE_HIDDEN);
	for (s32 v = 0; v < 4; ++v)
	{
		EXPECT_EQ(S("myPlate_Flag%d", v), QG_Widget::STATE_NORMAL) << v;
		EXPECT_EQ(S("myPlate_Overlay%d", v), QG_Widget::STATE_HIDDEN) << v;
		EXPECT_EQ(S("myText_Time%d", v), QG_Widget::STATE_HIDDEN) << v;
	}
	for (s32 v = 4; v < 10; ++v)
		EXPECT_EQ(S("myPlate_Flag%d", v), QG_Widget::STATE_HIDDEN) << v;
	EXPECT_EQ(W("myPlate_Flag%d", 0)->myPrefab, QG_Widget::PrefabNameToIndex("flag_coastal"));
	EXPECT_EQ(W("myPlate_Arrow%d", 1)->myPrefab, QG_Widget::PrefabNameToIndex("AssaultArrowAttack"));
	EXPECT_EQ(Label("AssaultBar", "myText_RoundTime"), "10:05");
	// The fought-over arrow flashes without end; a new one takes the flash
	// and the old one stops within 0.1 s.
	ASSERT_EQ(myFlashes.size(), 1u);
	EXPECT_EQ(myFlashes[0].myWidget, W("myPlate_Arrow%d", 1));
	EXPECT_EQ(myFlashes[0].mySeconds, 0.0f);
	SetPoints(4, 2);
	ASSERT_TRUE(myBar->Update());
	ASSERT_EQ(myFlashes.size(), 3u);
	EXPECT_EQ(myFlashes[1].myWidget, W("myPlate_Arrow%d", 1));
	EXPECT_FLOAT_EQ(myFlashes[1].mySeconds, 0.1f);
	EXPECT_EQ(myFlashes[2].myWidget, W("myPlate_Arrow%d", 2));
	EXPECT_EQ(myBar->GetFlashingItem(), 2);
	// Without a fought-over point every arrow counts as before it.
	SetPoints(4, -1);
	ASSERT_TRUE(myBar->Update());
	for (s32 v = 0; v < 4; ++v)
		EXPECT_EQ(S("myPlate_Arrow%d", v), QG_Widget::STATE_DISABLED) << v;
}

TEST_F(TVNP_AssultBarHandlerTest, ThePauseAndRoundTwoShowTheDecidingPointsAndTheTimeToBeat)
{
	struct Case
	{
		const char* myWhat;
		std::vector<f32> myRound1;
		f32 myTimeValue;
		// The item with the time, its text ("" hidden).
		s32 myTimeItem;
		const char* myTime;
	};
	// Four points; round one took two (the list holds the round's time and
	// two capture times): item 1 holds the time, item 2 wins at once, item 3
	// is not in play.
	const Case cases[] = {
		{ "the time left on the deciding point", { 300.0f, 20.0f, 150.5f }, 250.0f, 1, "-1:40" },
		{ "nothing left, the point not yet taken", { 300.0f, 20.0f, 40.0f }, 200.0f, 1, "-0:00" },
	};
	MakeBar();
	ASSERT_FALSE(HasFatalFailure());
	myFacts.myLocalSide = 1;
	SetPoints(4, 1);
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(entry.myWhat);
		myFacts.myState = 3;
		myFacts.myRound1Times = entry.myRound1;
		myFacts.myTimeValue = entry.myTimeValue;
		ASSERT_TRUE(myBar->Update());
		EXPECT_EQ(Label("AssaultBar", "myText_Time1"), entry.myTime);
		EXPECT_EQ(S("myText_Time%d", 1), QG_Widget::STATE_NORMAL);
		EXPECT_EQ(S("myPlate_Overlay%d", 2), QG_Widget::STATE_NORMAL);
		EXPECT_EQ(W("myPlate_Overlay%d", 2)->myPrefab, QG_Widget::PrefabNameToIndex("AssaultInstantWin"));
		EXPECT_EQ(S("myPlate_Flag%d", 3), QG_Widget::STATE_DISABLED);
		EXPECT_EQ(W("myPlate_Flag%d", 3)->myPrefab, QG_Widget::PrefabNameToIndex("AssaultFlagDisabled"));
		EXPECT_EQ(S("myPlate_Arrow%d", 3), QG_Widget::STATE_HIDDEN);
	}
	// Every point fell in round one: the time to beat is the clock itself.
	myFacts.myRound1Times = { 300.0f, 20.0f, 40.0f, 60.0f, 80.0f };
	myFacts.myTimeValue = 75.0f;
	SetPoints(4, 3);
	ASSERT_TRUE(myBar->Update());
	EXPECT_EQ(Label("AssaultBar", "myText_Time3"), "-1:15");
}

TEST_F(TVNP_AssultBarHandlerTest, PointsBeyondTheTenItemsOrAfterAGapAreNotShown)
{
	MakeBar();
	ASSERT_FALSE(HasFatalFailure());
	myFacts.myState = 1;
	// Twelve points: the first ten are shown.
	SetPoints(12, 11);
	ASSERT_TRUE(myBar->Update());
	for (s32 v = 0; v < 10; ++v)
		EXPECT_EQ(S("myPlate_Flag%d", v), QG_Widget::STATE_NORMAL) << v;
	// The fought-over point lies beyond them: every shown point is before
	// it.
	EXPECT_EQ(S("myPlate_Arrow%d", 9), QG_Widget::STATE_DISABLED);
	// Three points with a gap (orders 5, 6 and 9): the one after the gap
	// has no item of its own.
	SetPoints(3, -1);
	myFacts.myPoints[2].myOrder = 9;
	ASSERT_TRUE(myBar->Update());
	EXPECT_EQ(S("myPlate_Flag%d", 0), QG_Widget::STATE_NORMAL);
	EXPECT_EQ(S("myPlate_Flag%d", 1), QG_Widget::STATE_NORMAL);
	EXPECT_EQ(S("myPlate_Flag%d", 2), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(Tip(2), ": ");
	EXPECT_EQ(S("myPlate_Flag%d", 4), QG_Widget::STATE_HIDDEN);
}

TEST_F(TVNP_AssultBarHandlerTest, AHoveredFlagGivesThePointsNameAndState)
{
	MakeBar();
	ASSERT_FALSE(HasFatalFailure());
	myFacts.myLocalTeam = 1;
	myFacts.myLocalSide = 1;
	SetPoints(5, 2);
	myFacts.myPoints[0].myOwner = 2;
	myFacts.myState = 1;
	ASSERT_TRUE(myBar->Update());
	EXPECT_EQ(Tip(0), "Point A: Taken by the enemy");
	EXPECT_EQ(Tip(1), "Point B: Taken by your team");
	EXPECT_EQ(Tip(2), "Point C: Fought over now");
	EXPECT_EQ(Tip(3), "Point D: Held by your team");
	// The pause draws the deciding points but hovering keeps round one's
	// texts; round two names them.
	myFacts.myState = 2;
	myFacts.myRound1Times = { 300.0f, 20.0f, 40.0f, 60.0f };
	EXPECT_EQ(Tip(3), "Point D: Held by your team");
	myFacts.myState = 3;
	EXPECT_EQ(Tip(2), "Point C: Hold it longer than the time shown");
	EXPECT_EQ(Tip(3), "Point D: Lost at once when taken");
	EXPECT_EQ(Tip(4), "Point E: Not in play this round");
}
