// The side choice of a view in a hosted harbor match, clicked through the
// GUI manager's own input pass (the demo's "SelectTeam"): the screen stays
// open frame after frame until a person clicks a team, the click reaches
// the host, and the host's answer closes the screen; "forceteam1" joins the
// first team without showing it; the automatic choice takes the smaller
// side; an empty message of the day hides the server panel.
#include "TVNP_MatchScreensTestSupport.h"

#include "TVNP_ChoseTeamHandler.h"
#include "TVNP_MessagesTestSupport.h"

#include "PLCO_TeamPair.h"
#include "PLG_Game.h"
#include "QC_CommandLine.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_Widget.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	// PlayerJoinedTeam's slot in the event table.
	constexpr u32 locJoinedArrival = 1;

	class TVNP_ChoseTeamHandlerMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			myScreen.reset();
			for (std::unique_ptr<PLP_Player>* view : { &myOther, &myView })
				if (*view)
					(*view)->GetUnitTable().DeleteAllUnits();
			myBuilder.reset();
			myOther.reset();
			myView.reset();
			myGuis.reset();
			QC_CommandLine::Destroy();
			(void)QC_CommandLine::Parse("tvn");
			PLP_HarborMatchTest::TearDown();
		}
		// The match with a view in slot 1 that has no team yet, and its side
		// choice on the demo's GUIs.
		void BuildMatch(const char* aCommandLine = "tvn")
		{
			QC_CommandLine::Destroy();
			ASSERT_TRUE(QC_CommandLine::Parse(aCommandLine));
			ASSERT_NE(BuildHarborMatch(false), nullptr) << myLog.Joined();
			myGuis = std::make_unique<TVNP_MessagesGuis>();
			ASSERT_TRUE(myGuis->IsLoaded()) << myLog.Joined();
			myView = std::make_unique<PLP_Player>(HostedViewSetup(1));
			PLG_Game* game = myBuilder->GetGame();
			ASSERT_TRUE(game->AddPlayer(myView.get()));
			ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
			myView->SetGuiManager(myGuis->GetManager());
			myScreen = std::make_unique<TVNP_ChoseTeamHandler>(myGuis->GetManager(), *myView, nullptr);
		}
		// One frame of the manager's input pass, then the screen's update.
		void Frame()
		{
			(void)myGuis->GetManager()->Update(&myPointer, true);
			if (myGuis->IsActive("SelectTeam"))
			{
				EXPECT_TRUE(myScreen->Update());
			}
		}
		// A left click (down, then up) at the centre of a widget.
		void Click(const char* aWidget)
		{
			QG_Widget* widget = myGuis->Widget("SelectTeam", aWidget);
			ASSERT_NE(widget, nullptr) << aWidget;
			TVNP_ClickWidget(*widget, myPointer, [this] { Frame(); });
		}
		const PLCO_PlayerInfo& Record() const { return *myView->GetPlayerTable().GetPlayer(1); }

		std::unique_ptr<TVNP_MessagesGuis> myGuis;
		std::unique_ptr<PLP_Player> myView;
		std::unique_ptr<PLP_Player> myOther;
		std::unique_ptr<TVNP_ChoseTeamHandler> myScreen;
		PLP_TestPointer myPointer;
	};
}

TEST_F(TVNP_ChoseTeamHandlerMatchTest, TheScreenWaitsForAClickOnATeamWhoseChoiceReachesTheHost)
{
	BuildMatch();
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_TRUE(myGuis->Activate("SelectTeam")) << myLog.Joined();
	ASSERT_TRUE(myScreen->AreWidgetsFound());
	// Frames without a click: nobody chose, the screen stays, the player is
	// no spectator.
	myPointer.myX = 0.01f;
	myPointer.myY = 0.01f;
	for (s32 i = 0; i < 5; ++i)
		Frame();
	EXPECT_TRUE(myGuis->IsActive("SelectTeam"));
	EXPECT_FALSE(myScreen->IsChoiceSent());
	EXPECT_EQ(myView->GetArrivals(locJoinedArrival), 0u);

	const s32 first = myView->GetPlayingTeams().myFirstTeam;
	Click("myButton_Team1");
	EXPECT_EQ(myScreen->GetRequestedTeam(), first);
	// The host took the choice and answered it: the screen closed.
	EXPECT_EQ(myView->GetArrivals(locJoinedArrival), 1u) << myLog.Joined();
	EXPECT_EQ(Record().myTeam, first);
	EXPECT_FALSE(Record().mySpectatorFlag);
	EXPECT_TRUE(myScreen->IsChoiceAnswered());
	EXPECT_FALSE(myGuis->IsActive("SelectTeam"));
}

TEST_F(TVNP_ChoseTeamHandlerMatchTest, ForceTeamOneJoinsWithoutTheScreen)
{
	BuildMatch("tvn -forceteam1");
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_FALSE(myGuis->Activate("SelectTeam"));
	EXPECT_FALSE(myGuis->IsActive("SelectTeam"));
	EXPECT_EQ(myView->GetArrivals(locJoinedArrival), 1u) << myLog.Joined();
	EXPECT_EQ(Record().myTeam, myView->GetPlayingTeams().myFirstTeam);
}

TEST_F(TVNP_ChoseTeamHandlerMatchTest, SpectatingAllAutomaticChoiceAndTheServerPanel)
{
	BuildMatch();
	ASSERT_FALSE(HasFatalFailure());
	// A second player on the first team: the automatic choice is the second.
	myOther = std::make_unique<PLP_Player>(HostedViewSetup(2));
	PLG_Game* game = myBuilder->GetGame();
	ASSERT_TRUE(game->AddPlayer(myOther.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myOther.get()));
	const PLCO_TeamPair& teams = myView->GetPlayingTeams();
	ASSERT_TRUE(game->PlayerJoinTeam(myOther.get(), teams.myFirstTeam, false, false));
	EXPECT_EQ(myScreen->CountPlayers(teams.myFirstTeam), 1);
	EXPECT_EQ(myScreen->ChooseAutomaticTeam(), teams.mySecondTeam);

	// No message of the day: the server panel is hidden; with one it shows.
	ASSERT_TRUE(myGuis->Activate("SelectTeam")) << myLog.Joined();
	EXPECT_EQ(myGuis->Widget("SelectTeam", "myTextList_ServerInformationText")->GetState(), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(myGuis->Widget("SelectTeam", "myPlate_ServerInformationBG")->GetState(), QG_Widget::STATE_HIDDEN);
	(void)myGuis->GetManager()->DeactivateGui(s32(QC_HashString("SelectTeam")));
	myScreen->SetMessageOfTheDay("Welcome to the harbor");
	ASSERT_TRUE(myGuis->Activate("SelectTeam"));
	EXPECT_EQ(myGuis->Widget("SelectTeam", "myTextList_ServerInformationText")->GetState(), QG_Widget::STATE_NORMAL);

	// Spectating everything: the host hears it, the screen closes.
	Click("myButton_SpectateAll");
	EXPECT_TRUE(Record().mySpectatorFlag);
	EXPECT_TRUE(myScreen->IsChoiceSent());
	EXPECT_FALSE(myGuis->IsActive("SelectTeam"));
}
