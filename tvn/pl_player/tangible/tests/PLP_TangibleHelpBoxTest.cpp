// The help box the in-world interface asks for: hidden at the start of each
// frame, then the line of the order mode that has one (the stack order's
// only while "STACK" is not held).
#include "PLP_TangibleTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	class PLP_TangibleHelpBoxTest : public PLP_TangibleTest
	{
	protected:
		void ChangeLinks(PLP_TangibleUI::Links& someLinks) override
		{
			someLinks.myShowHelpBox = [this](const char* anEntry) { myCalls.push_back(anEntry); };
			someLinks.myHideHelpBox = [this]() { myCalls.push_back("hide"); };
		}
		std::vector<std::string> myCalls;
	};
}

TEST_F(PLP_TangibleHelpBoxTest, EachFrameHidesTheHelpBoxThenShowsTheLineOfItsOrderMode)
{
	struct Case
	{
		s32 myMode;
		const char* myHeld;
		std::vector<std::string> myCalls;
	};
	const Case cases[] = {
		{ PLP_TangibleUI::NO_ORDER_MODE, nullptr, { "hide" } },
		{ PLP_TangibleUI::ORDER_MODE_MOVE, nullptr, { "hide", "myHelpBoxes.myMoveOrder" } },
		{ PLP_TangibleUI::ORDER_MODE_MOVE_BACKWARDS, nullptr, { "hide", "myHelpBoxes.myMoveBackwardsOrder" } },
		{ PLP_TangibleUI::ORDER_MODE_FORCE_ATTACK, nullptr, { "hide", "myHelpBoxes.myForceAttackOrder" } },
		{ PLP_TangibleUI::ORDER_MODE_STACK, nullptr, { "hide", "myHelpBoxes.myStackOrder" } },
		{ PLP_TangibleUI::ORDER_MODE_STACK, "STACK", { "hide" } },
		{ PLP_TangibleUI::ORDER_MODE_RALLY_POINT, nullptr, { "hide" } },
		{ PLP_TangibleUI::ORDER_MODE_OFFENSIVE_ABILITY, nullptr, { "hide", "myHelpBoxes.myOffensiveSpecialAbilityOrder" } },
		{ PLP_TangibleUI::ORDER_MODE_DEFENSIVE_ABILITY, nullptr, { "hide" } },
	};
	for (const Case& c : cases)
	{
		myOrderMode = c.myMode;
		myHeld.clear();
		if (c.myHeld)
			myHeld.push_back(c.myHeld);
		myCalls.clear();
		(void)myUI->Update();
		EXPECT_EQ(myCalls, c.myCalls) << c.myMode;
	}
}
