// The team-mates' screen of a view in a hosted harbor match (the demo's
// "Team"): one row a player of the own team, the local player's included,
// the other rows hidden; without a selected squad no give button takes a
// click, and the local player's own row never does.
#include "TVNP_MatchScreensTestSupport.h"

#include "PLP_TeamHandler.h"

#include "PLCO_TeamPair.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{
	class PLP_TeamHandlerMatchTest : public TVNP_MatchScreensTest
	{
	protected:
		void DropScreens() override { myScreen.reset(); }

		std::unique_ptr<PLP_TeamHandler> myScreen;
	};

	std::string locRow(const char* aFormat, s32 aRow)
	{
		char name[32];
		std::snprintf(name, sizeof(name), aFormat, aRow);
		return name;
	}
}

TEST_F(PLP_TeamHandlerMatchTest, OneRowATeamMateAndNoButtonWithoutASelectedSquad)
{
	BuildMatch();
	ASSERT_FALSE(HasFatalFailure());
	const PLCO_TeamPair& teams = myView->GetPlayingTeams();
	ASSERT_TRUE(myBuilder->GetGame()->PlayerJoinTeam(myView.get(), teams.myFirstTeam, false, true));
	AddOther(2, teams.myFirstTeam);
	ASSERT_FALSE(HasFatalFailure());
	myScreen = std::make_unique<PLP_TeamHandler>(myGuis->GetManager(), *myView, myView->GetUnitSelection());
	ASSERT_TRUE(myGuis->Activate("Team")) << myLog.Joined();

	// The two players of the first team, in slot order; the rest hidden.
	ASSERT_EQ(myScreen->CountShownRows(), 2);
	for (s32 row = 1; row <= 2; ++row)
	{
		EXPECT_EQ(State("Team", locRow("PlayerName%d", row).c_str()), QG_Widget::STATE_NORMAL) << row;
		// No squad selected: shown, not clickable.
		EXPECT_EQ(State("Team", locRow("GiveUnits%d", row).c_str()), QG_Widget::STATE_DISABLED) << row;
	}
	for (s32 row = 3; row <= 16; ++row)
	{
		EXPECT_EQ(State("Team", locRow("PlayerName%d", row).c_str()), QG_Widget::STATE_HIDDEN) << row;
		EXPECT_EQ(State("Team", locRow("GiveUnits%d", row).c_str()), QG_Widget::STATE_HIDDEN) << row;
	}
	// A click on a disabled button gives nothing.
	Click("Team", "GiveUnits2");
	EXPECT_FALSE(myScreen->GiveUnits(nullptr));

	// A player of the other team adds no row.
	AddOther(3, teams.mySecondTeam);
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_TRUE(myScreen->Update());
	EXPECT_EQ(myScreen->CountShownRows(), 2);
}
