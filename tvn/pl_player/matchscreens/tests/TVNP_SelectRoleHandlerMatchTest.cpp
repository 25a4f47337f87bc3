// The role choice of a view in a hosted harbor match, clicked through the
// GUI manager's own input pass (the demo's "SelectRole"): the host's answer
// to the team opens it with the demo's roles; it stays open frame after
// frame until a person clicks a role, whose choice reaches the host, and the
// host's answer closes it and brings the combat screen back; the team button
// goes back to the team choice; a role that already has as many team-mates
// as one role takes is shown but takes no click.
#include "PLP_BarModelFake.h"
#include "PLP_HarborMatchTestSupport.h"
#include "PLP_TangibleTestSupport.h"

#include "PLP_PlayerTestAccess.h"
#include "PLP_UIHandler.h"
#include "TVNP_ChoseTeamHandler.h"
#include "TVNP_MessagesTestSupport.h"
#include "TVNP_SelectRoleHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_TeamPair.h"
#include "PLG_Game.h"
#include "QC_CommandLine.h"
#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"
#include "TVNO_GameSetup.h"
#include "TVNO_RoleManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	class TVNP_SelectRoleHandlerMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			for (std::unique_ptr<PLP_Player>* view : { &myOther, &myView })
				if (*view)
					(*view)->GetUnitTable().DeleteAllUnits();
			myScreen.reset();
			myTeamScreen.reset();
			myBuilder.reset();
			myOther.reset();
			myView.reset();
			myGuis.reset();
			QG_DrawerModel::ourGetModel = nullptr;
			PLP_HarborMatchTest::TearDown();
		}
		// The match with a view in slot 1 over the demo's GUIs, with its
		// unit selection, its UI handler and the two choice screens; no team
		// yet.
		void BuildMatch()
		{
			ASSERT_NE(BuildHarborMatch(false), nullptr) << myLog.Joined();
			myGuis = std::make_unique<TVNP_MessagesGuis>();
			ASSERT_TRUE(myGuis->IsLoaded()) << myLog.Joined();
			// The UI handler's domination-bar models.
			PLP_BarModelFake::Install();
			myView = std::make_unique<PLP_Player>(HostedViewSetup(1));
			myView->SetGuiManager(myGuis->GetManager());
			const Ice* data =
				Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myPlayer", Ice::FAIL_SILENT);
			PLP_PlayerTestAccess::SetPlayerData(*myView, data);
			ASSERT_TRUE(PLP_PlayerTestAccess::CreateUnitSelection(*myView)) << myLog.Joined();
			ASSERT_TRUE(PLP_PlayerTestAccess::CreateUIHandler(*myView)) << myLog.Joined();
			ASSERT_NE(myView->GetUIHandler(), nullptr);
			myTeamScreen = std::make_unique<TVNP_ChoseTeamHandler>(myGuis->GetManager(), *myView, data);
			myScreen = std::make_unique<TVNP_SelectRoleHandler>(myGuis->GetManager(), *myView, data);
			PLG_Game* game = myBuilder->GetGame();
			ASSERT_TRUE(game->AddPlayer(myView.get()));
			ASSERT_TRUE(game->PlayerHaveFinishedLoading(myView.get()));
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
		// One frame: the manager's input pass and the shown screens' update,
		// then the UI handler's pending layout request.
		void Frame()
		{
			(void)myGuis->GetManager()->Update(&myPointer, true);
			if (myGuis->IsActive("SelectRole"))
				EXPECT_TRUE(myScreen->Update());
			myView->GetUIHandler()->CarryOutLayoutRequest();
		}
		// A left click (down, then up) at a point of a widget (fractions of
		// its size).
		void Click(const char* aWidget, f32 anX = 0.5f, f32 aY = 0.5f)
		{
			QG_Widget* widget = myGuis->Widget("SelectRole", aWidget);
			ASSERT_NE(widget, nullptr) << aWidget;
			myPointer.myX = widget->myX + widget->myWidth * anX;
			myPointer.myY = widget->myY + widget->myHeight * aY;
			myPointer.Settle();
			Frame();
			myPointer.Press(0);
			Frame();
			myPointer.Release(0);
			Frame();
			myPointer.Settle();
			Frame();
		}
		std::string Label(const char* aWidget)
		{
			auto* label = dynamic_cast<QG_TextLabel*>(myGuis->Widget("SelectRole", aWidget));
			if (!label || !label->GetText())
				return "";
			QC_Str<char> narrow;
			QC_WideToUtf8(narrow, label->GetText());
			return narrow.GetText() ? narrow.GetText() : "";
		}
		s32 State(const char* aWidget) { return myGuis->Widget("SelectRole", aWidget)->GetState(); }
		const PLCO_PlayerInfo& Record() const { return *myView->GetPlayerTable().GetPlayer(1); }

		std::unique_ptr<TVNP_MessagesGuis> myGuis;
		std::unique_ptr<PLP_Player> myView;
		std::unique_ptr<PLP_Player> myOther;
		std::unique_ptr<TVNP_ChoseTeamHandler> myTeamScreen;
		std::unique_ptr<TVNP_SelectRoleHandler> myScreen;
		PLP_TestPointer myPointer;
	};
}

TEST_F(TVNP_SelectRoleHandlerMatchTest, TheDemosRolesAreListedAndAClickedRoleReachesTheHost)
{
	BuildMatch();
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
		EXPECT_EQ(State(widget), QG_Widget::STATE_NORMAL) << widget;
	for (const char* widget : { "myButton_RoleBG004", "myLabel_Role009", "myLabel_DescriptionRole005", "myLabel_RecommendedRole000" })
		EXPECT_EQ(State(widget), QG_Widget::STATE_HIDDEN) << widget;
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
	BuildMatch();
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
	BuildMatch();
	ASSERT_FALSE(HasFatalFailure());
	// One player a role; a team-mate in slot 2 holds the armor.
	myBuilder->GetSettings().myRoleSelectionValue = 1;
	myOther = std::make_unique<PLP_Player>(HostedViewSetup(2));
	PLG_Game* game = myBuilder->GetGame();
	ASSERT_TRUE(game->AddPlayer(myOther.get()));
	ASSERT_TRUE(game->PlayerHaveFinishedLoading(myOther.get()));
	ASSERT_TRUE(game->PlayerJoinTeam(myOther.get(), myView->GetPlayingTeams().myFirstTeam, false, false));
	const u32 armor = QC_HashString("ROLE_ARMOR");
	ASSERT_TRUE(game->PlayerSetRole(myOther.get(), armor, 0));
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
