// The domination bar's screen over the demo's GUIs: the segments of the
// side whose active points outweigh the other's (none in the assault and
// tug-of-war modes, none while the plates are hidden, at most 20), the
// match clock, and the divider at the bar's split.
#include "TVNP_RoundScreensTestSupport.h"

#include "PLP_DominationBar.h"
#include "TVNP_DominationBarHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	class TVNP_DominationBarHandlerTest : public TVNP_RoundScreensTest
	{
	protected:
		void DropScreens() override { myScreen.reset(); }
		void MakeScreen(bool aSetupFlag = true)
		{
			myScreen = std::make_unique<TVNP_DominationBarHandler>(myGuis->GetManager(), myTexts, mySource,
				[aSetupFlag](PLP_DominationBar&) { return aSetupFlag; });
		}
		// Active points of these weights: the first team's, then the
		// second's.
		void SetWeights(s32 aFirst, s32 aSecond)
		{
			myFacts.myPoints.clear();
			for (const auto& [owner, weight] : { std::pair(1, aFirst), std::pair(2, aSecond), std::pair(0, 7) })
			{
				TVNP_RoundPoint point;
				point.myOwner = owner;
				point.myWeight = weight;
				point.myActiveFlag = true;
				myFacts.myPoints.push_back(point);
			}
			// An inactive point counts for nobody.
			TVNP_RoundPoint idle;
			idle.myOwner = 1;
			idle.myWeight = 9;
			myFacts.myPoints.push_back(idle);
		}
		s32 Shown(const char* aSide)
		{
			s32 shown = 0;
			for (s32 i = 0; i < 20; ++i)
				shown += State("DominationBar", (aSide + std::to_string(i)).c_str()) == QG_Widget::STATE_NORMAL ? 1 : 0;
			return shown;
		}

		std::unique_ptr<TVNP_DominationBarHandler> myScreen;
	};
}

TEST_F(TVNP_DominationBarHandlerTest, TheSideThatOutweighsTheOtherShowsTheDifferenceUpToTwenty)
{
	struct Case
	{
		const char* myWhat;
		s32 myLocalTeam;
		s32 myFirst;
		s32 mySecond;
		s32 myKind;
		bool myPlatesFlag;
		s32 myLeft;
		s32 myRight;
	};
	const Case cases[] = {
		{ "three more for the local team", 1, 5, 2, 0, true, 3, 0 },
		{ "equal weights", 1, 4, 4, 0, true, 0, 0 },
		{ "twenty-five more for the other team", 1, 0, 25, 0, true, 0, 20 },
		{ "a player of no team: the second team on the left", 0, 1, 3, 0, true, 2, 0 },
		{ "the assault mode", 1, 5, 2, 1, true, 0, 0 },
		{ "the tug-of-war mode", 1, 5, 2, 2, true, 0, 0 },
		{ "the plates hidden", 1, 5, 2, 0, false, 0, 0 },
	};
	MakeScreen();
	ASSERT_TRUE(myGuis->Activate("DominationBar")) << myLog.Joined();
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(entry.myWhat);
		myFacts.myLocalTeam = entry.myLocalTeam;
		myFacts.myModeKind = entry.myKind;
		myFacts.myPlatesShownFlag = entry.myPlatesFlag;
		SetWeights(entry.myFirst, entry.mySecond);
		ASSERT_TRUE(myScreen->Update());
		EXPECT_EQ(Shown("DominationLeft"), entry.myLeft);
		EXPECT_EQ(Shown("DominationRight"), entry.myRight);
		EXPECT_EQ(myScreen->GetLeft(), entry.myLeft);
		EXPECT_EQ(myScreen->GetRight(), entry.myRight);
	}
}

TEST_F(TVNP_DominationBarHandlerTest, TheClockShowsTheTimeLeftWhileItRuns)
{
	struct Case
	{
		bool myRunningFlag;
		bool mySinglePlayerFlag;
		f32 myTime;
		const char* myText;
	};
	const Case cases[] = {
		// (The demo's game text has no clock label.)
		{ true, false, 754.8f, " 12:34" },
		{ true, false, 0.5f, "0:00" },
		{ true, true, 0.5f, "" },
		// The clock stopped: nothing, though time is left.
		{ false, false, 754.8f, "" },
	};
	MakeScreen();
	ASSERT_TRUE(myGuis->Activate("DominationBar")) << myLog.Joined();
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(entry.myText);
		myFacts.myClockRunningFlag = entry.myRunningFlag;
		myFacts.mySinglePlayerFlag = entry.mySinglePlayerFlag;
		myFacts.myTimeValue = entry.myTime;
		ASSERT_TRUE(myScreen->Update());
		EXPECT_EQ(Label("DominationBar", "MapTime"), entry.myText);
	}
	// The divider stays where it lies until the bar has drawn a split.
	EXPECT_FLOAT_EQ(myGuis->Widget("DominationBar", "myPlate_FlagDivider")->myX, 508.0f / 1024.0f);
}

TEST_F(TVNP_DominationBarHandlerTest, ABarThatCannotBeSetUpFailsTheOneActivation)
{
	MakeScreen(false);
	EXPECT_FALSE(myGuis->Activate("DominationBar"));
	EXPECT_TRUE(myLog.Contains("The domination bar could not be set up")) << myLog.Joined();
	// The look-ups are not tried again.
	myLog.Clear();
	EXPECT_FALSE(myGuis->Activate("DominationBar"));
	EXPECT_FALSE(myLog.Contains("The domination bar could not be set up"));
}
