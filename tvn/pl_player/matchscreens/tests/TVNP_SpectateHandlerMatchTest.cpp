// The spectator's choice of a view in a hosted harbor match, clicked through
// the GUI manager's own input pass (the demo's "Spectator" over the team
// choice "SelectTeam"): each of the three buttons reaches the host as
// SpectatorJoinTeam with everybody (0), the first or the second team, whose
// answer makes the view a spectator of it, and closes both screens; the back
// button closes the spectator's choice only.
#include "TVNP_MatchScreensTestSupport.h"

#include "TVNP_ChoseTeamHandler.h"
#include "TVNP_SpectateHandler.h"

#include "PLCO_TeamPair.h"
#include "TVNO_GameSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	class TVNP_SpectateHandlerMatchTest : public TVNP_MatchScreensTest
	{
	protected:
		void DropScreens() override
		{
			myScreen.reset();
			myTeamScreen.reset();
		}
		// The match, spectating allowed, and the two screens.
		void OpenScreens()
		{
			BuildMatch();
			ASSERT_FALSE(HasFatalFailure());
			myBuilder->GetSettings().myAllowSpectatingFlag = true;
			myBuilder->GetSettings().myAllowFreeSpectatingFlag = true;
			myTeamScreen = std::make_unique<TVNP_ChoseTeamHandler>(myGuis->GetManager(), *myView, PlayerData());
			myScreen = std::make_unique<TVNP_SpectateHandler>(myGuis->GetManager(), *myView);
		}

		std::unique_ptr<TVNP_ChoseTeamHandler> myTeamScreen;
		std::unique_ptr<TVNP_SpectateHandler> myScreen;
	};
}

TEST_F(TVNP_SpectateHandlerMatchTest, EachButtonSpectatesItsTeamsAndClosesBothScreens)
{
	struct Case
	{
		const char* myButton;
		// 0 everybody, 1 the first team, 2 the second.
		s32 mySide;
	};
	OpenScreens();
	ASSERT_FALSE(HasFatalFailure());
	// One after the other in the same match, the screens shown again.
	const Case cases[] = { { "mySpec1Btn", 1 }, { "mySpecAllBtn", 0 }, { "mySpec2Btn", 2 } };
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(entry.myButton);
		ASSERT_TRUE(myGuis->Activate("SelectTeam")) << myLog.Joined();
		ASSERT_TRUE(myGuis->Activate("Spectator")) << myLog.Joined();
		myLog.Clear();
		const PLCO_TeamPair& teams = myView->GetPlayingTeams();
		const s32 team = entry.mySide == 0 ? 0 : entry.mySide == 1 ? teams.myFirstTeam : teams.mySecondTeam;
		Click("Spectator", entry.myButton);
		EXPECT_TRUE(myLog.Contains(("Spectating team " + std::to_string(team)).c_str())) << myLog.Joined();
		const PLCO_PlayerInfo& record = *myView->GetPlayerTable().GetPlayer(1);
		EXPECT_TRUE(record.mySpectatorFlag);
		EXPECT_EQ(record.myTeam, team) << myLog.Joined();
		EXPECT_FALSE(myGuis->IsActive("Spectator"));
		EXPECT_FALSE(myGuis->IsActive("SelectTeam"));
	}
}

TEST_F(TVNP_SpectateHandlerMatchTest, TheBackButtonLeavesTheTeamChoiceOpen)
{
	OpenScreens();
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_TRUE(myGuis->Activate("SelectTeam")) << myLog.Joined();
	ASSERT_TRUE(myGuis->Activate("Spectator")) << myLog.Joined();
	Click("Spectator", "myBackBtn");
	EXPECT_FALSE(myGuis->IsActive("Spectator"));
	EXPECT_TRUE(myGuis->IsActive("SelectTeam"));
	EXPECT_FALSE(myLog.Contains("Spectating team"));
}
