// The role choice of a view in a hosted harbor match, clicked through the
// GUI manager's own input pass (the demo's "SelectRole"): the host's answer
// to the team opens it with the demo's roles; it stays open frame after
// frame until a person clicks a role, whose choice reaches the host, and the
// host's answer closes it and brings the combat screen back; the team button
// goes back to the team choice; a role that already has as many team-mates
// as one role takes is shown but takes no click.
#include "TVNP_MatchScreensTestSupport.h"

#include "TVNP_ChoseTeamHandler.h"
#include "TVNP_SelectRoleHandler.h"

#include "PLCO_TeamPair.h"
#include "QC_Hash.h"
#include "TVNO_GameSetup.h"
#include "TVNO_RoleManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	class TVNP_SelectRoleHandlerMatchTest : public TVNP_MatchScreensTest
	{
	protected:
		void DropScreens() override
		{
			myScreen.reset();
			myTeamScreen.reset();
		}
		// The match with the two choice screens of the view.
		void BuildRoleMatch()
		{
			BuildMatch();
			ASSERT_FALSE(HasFatalFailure());
			myTeamScreen = std::make_unique<TVNP_ChoseTeamHandler>(myGuis->GetManager(), *myView, PlayerData());
			myScreen = std::make_unique<TVNP_SelectRoleHandler>(myGuis->GetManager(), *myView, PlayerData());
			myUpdate = [this] {
				if (myGuis->IsActive("SelectRole"))
				{
					EXPECT_TRUE(myScreen->Update());
				}
			};
		}
		// The view joins the first team; the host's answer asks for the role
		// layout, which the next frame shows.
		void JoinFirstTeam()
		{
			ASSERT_TRUE(myBuilder->GetGame()->PlayerJoinTeam(myView.get(), myView->GetPlayingTeams().myFirstTeam, false, true));
			Frame();
			ASSERT_TRUE(myGuis->IsActive("SelectRole")) << myLog.Joined();
			ASSERT_TRUE(myScreen->AreWidgetsFound());
		}
		void Click(const char* aWidget, f32 anX = 0.5f, f32 aY = 0.5f) { TVNP_MatchScreensTest::Click("SelectRole", aWidget, anX, aY); }
		std::string Label(const char* aWidget) { return TVNP_MatchScreensTest::Label("SelectRole", aWidget); }
		s32 State(const char* aWidget) { return TVNP_MatchScreensTest::State("SelectRole", aWidget); }
		const PLCO_PlayerInfo& Record() const { return *myView->GetPlayerTable().GetPlayer(1); }

		std::unique_ptr<TVNP_ChoseTeamHandler> myTeamScreen;
		std::unique_ptr<TVNP_SelectRoleHandler> myScreen;
	};
}

TEST_F(TVNP_SelectRoleHandlerMatchTest, TheDemosRolesAreListedAndAClickedRoleReachesTheHost)
{
	BuildRoleMatch();
	ASSERT_FALSE(HasFatalFailure());
	// Before a team the screen is refused.
	EXPECT_FALSE(myGuis->Activate("SelectRole"));
	JoinFirstTeam();
	ASSERT_FALSE(HasFatalFailure());

	// The demo's four roles, each with its team-mates, and six hidden slots.
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	ASSERT_NE(roles, nullptr);
	ASSERT_EQ(roles->GetNumRoles(), 4);
	EXPECT_EQ(Label("myLabel_Role000"), "Armor (0 players)");
	EXPECT_EQ(Label("myLabel_Role001"), "Infantry (0 players)");
	EXPECT_EQ(Label("myLabel_DescriptionRole001"), "Riflemen and engineers.");
	for (const char* widget : { "myButton_RoleBG000", "myButton_RoleBG003", "myLabel_Role003" })
	{
		EXPECT_EQ(State(widget), QG_Widget::STATE_NORMAL) << widget;
	}
	for (const char* widget : { "myButton_RoleBG004", "myLabel_Role009", "myLabel_DescriptionRole005", "myLabel_RecommendedRole000" })
	{
		EXPECT_EQ(State(widget), QG_Widget::STATE_HIDDEN) << widget;
	}
	// No message of the day, no free roles: the panel and the box are hidden.
	EXPECT_EQ(State("myTextList_ServerInformationText"), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(State("myCheckBox_ESLFreeRole"), QG_Widget::STATE_HIDDEN);

	// Frames without a click: the screen stays, the team choice does not
	// come back.
	myPointer.myX = 0.01f;
	myPointer.myY = 0.01f;
	for (s32 i = 0; i < 5; ++i)
		Frame();
	EXPECT_TRUE(myGuis->IsActive("SelectRole"));
	EXPECT_FALSE(myGuis->IsActive("SelectTeam"));
	EXPECT_FALSE(myView->GetUIHandler()->HasChosenRole());

	// A click on the infantry's slot: the host takes the role and answers,
	// the screen closes and the combat screen is back.
	Click("myButton_RoleBG001", 0.97f, 0.15f);
	const u32 infantry = QC_HashString("ROLE_INFANTRY");
	const PLCO_PlayerInfo* hostRecord = myBuilder->GetMission().GetPlayerTable().GetPlayer(1);
	EXPECT_EQ(hostRecord->myRoleId, infantry) << myLog.Joined();
	EXPECT_EQ(Record().myRoleId, infantry);
	EXPECT_TRUE(myView->GetUIHandler()->HasChosenRole());
	EXPECT_FALSE(myGuis->IsActive("SelectRole"));
	EXPECT_TRUE(myGuis->IsActive("Combat")) << myLog.Joined();
}

TEST_F(TVNP_SelectRoleHandlerMatchTest, TheTeamButtonGoesBackToTheTeamChoice)
{
	BuildRoleMatch();
	ASSERT_FALSE(HasFatalFailure());
	JoinFirstTeam();
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_EQ(State("myButton_SelectTeam"), QG_Widget::STATE_NORMAL);
	Click("myButton_SelectTeam");
	EXPECT_TRUE(myGuis->IsActive("SelectTeam"));
	EXPECT_FALSE(myGuis->IsActive("SelectRole"));
	EXPECT_FALSE(myView->GetUIHandler()->HasChosenRole());
}

TEST_F(TVNP_SelectRoleHandlerMatchTest, AFullRoleIsShownButTakesNoClick)
{
	BuildRoleMatch();
	ASSERT_FALSE(HasFatalFailure());
	// One player a role; a team-mate in slot 2 holds the armor.
	myBuilder->GetSettings().myRoleSelectionValue = 1;
	AddOther(2, myView->GetPlayingTeams().myFirstTeam);
	ASSERT_FALSE(HasFatalFailure());
	const u32 armor = QC_HashString("ROLE_ARMOR");
	ASSERT_TRUE(myBuilder->GetGame()->PlayerSetRole(myOthers.back().get(), armor, 0));
	JoinFirstTeam();
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_EQ(myScreen->GetPlayersAllowedPerRole(), 1);
	EXPECT_EQ(myScreen->CountTeamMatesInRole(armor), 1) << myLog.Joined();
	EXPECT_EQ(Label("myLabel_Role000"), "Armor (1 players)");
	EXPECT_EQ(State("myButton_RoleBG000"), QG_Widget::STATE_DISABLED);
	EXPECT_EQ(State("myButton_RoleBG001"), QG_Widget::STATE_NORMAL);
	Click("myButton_RoleBG000", 0.97f, 0.15f);
	EXPECT_TRUE(myGuis->IsActive("SelectRole"));
	EXPECT_FALSE(myView->GetUIHandler()->HasChosenRole());
	EXPECT_FALSE(myLog.Contains("Role chosen"));
}
