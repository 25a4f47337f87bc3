// The team-mates' screen of a view in a hosted harbor match (the demo's
// "Team"): one row a player of the own team, the local player's included,
// the other rows hidden; without a selected squad no give button takes a
// click, and the local player's own row never does; a click on a
// team-mate's button makes that player the owner of the selected squad's
// units in this client's unit table.
#include "TVNP_MatchScreensTestSupport.h"

#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_TeamHandler.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitSelection.h"

#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"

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
		// The match with the view (slot 1) and a team-mate (slot 2) on the
		// first team.
		void BuildTeamOfTwo()
		{
			BuildMatch();
			ASSERT_FALSE(HasFatalFailure());
			const s32 first = myView->GetPlayingTeams().myFirstTeam;
			ASSERT_TRUE(myBuilder->GetGame()->PlayerJoinTeam(myView.get(), first, false, true));
			AddOther(2, first);
		}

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
	BuildTeamOfTwo();
	ASSERT_FALSE(HasFatalFailure());
	const PLCO_TeamPair& teams = myView->GetPlayingTeams();
	myScreen = std::make_unique<PLP_TeamHandler>(myGuis->GetManager(), *myView, myView->GetUnitSelection());
	myView->GetUIHandler()->CarryOutLayoutRequest();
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
	EXPECT_FALSE(myScreen->GiveUnits(myView->GetPlayerTable().GetPlayer(2)));

	// A player of the other team adds no row.
	AddOther(3, teams.mySecondTeam);
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_TRUE(myScreen->Update());
	EXPECT_EQ(myScreen->CountShownRows(), 2);
}

TEST_F(PLP_TeamHandlerMatchTest, ASelectedSquadGoesToTheClickedTeamMateInThisClientOnly)
{
	BuildTeamOfTwo();
	ASSERT_FALSE(HasFatalFailure());
	const PLCO_TeamPair& teams = myView->GetPlayingTeams();
	// A rifleman of the local player in squad 7, selected.
	const PLCO_UnitType* rifles = myBuilder->GetUnitTypes()->GetUnitTypeByName("pierRifles");
	ASSERT_NE(rifles, nullptr);
	constexpr u16 unitId = 300;
	ASSERT_TRUE(myView->UnitCreate(0, 1, u8(teams.myFirstTeam), unitId, rifles->GetIndex(), 40.0f, 0.0f, 40.0f, 0.0f,
		rifles->GetHealth(), 2, 0.0f, 1, 7, 0, 255, false, 0))
		<< myLog.Joined();
	const PLP_PredefinedSquad* squad = myView->GetSquads().GetSquad(7);
	ASSERT_NE(squad, nullptr) << myLog.Joined();
	myView->GetUnitSelection()->GetCurrentSelection().AddSquad(squad, false);

	myScreen = std::make_unique<PLP_TeamHandler>(myGuis->GetManager(), *myView, myView->GetUnitSelection());
	myUpdate = [this] {
		if (myGuis->IsActive("Team"))
		{
			EXPECT_TRUE(myScreen->Update());
		}
	};
	// The role layout the host's team answer asked for comes first.
	myView->GetUIHandler()->CarryOutLayoutRequest();
	ASSERT_TRUE(myGuis->Activate("Team")) << myLog.Joined();
	// The own row (slot 1) takes no click, the team-mate's (slot 2) does.
	EXPECT_EQ(State("Team", "GiveUnits1"), QG_Widget::STATE_DISABLED);
	EXPECT_EQ(State("Team", "GiveUnits2"), QG_Widget::STATE_NORMAL);
	Click("Team", "GiveUnits2");
	const PLP_Unit* unit = myView->GetUnitTable().GetUnit(unitId);
	ASSERT_NE(unit, nullptr);
	EXPECT_EQ(unit->myOwner, myView->GetPlayerTable().GetPlayer(2));
}
