// The guidance screens as the player view makes and drives them over the
// demo's in-game GUIs: a mission script's timer through the view's event,
// the tutorial's lesson buttons reaching the game, the help box of the request
// mode, the event lights that stay off in the program.
#include "PLP_GuiViewTestSupport.h"

#include "PLP_ObjectiveTimerHandler.h"
#include "PL3D_PauseMode.h"
#include "TVNP_FirstTimeTipsHandler.h"
#include "TVNP_FullscreenTipTextHandler.h"
#include "TVNP_HelpBoxHandler.h"
#include "TVNP_TutorialHelperHandler.h"

#include "QC_DellLightFX.h"
#include "QC_Hash.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_TextLabel.h"
#include "PLP_TangibleUI.h"
#include "PLP_UIHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
	// The recording game of a single-player match.
	class SinglePlayerGame : public PLCO_RecordingGame
	{
	public:
		SinglePlayerGame() : PLCO_RecordingGame(true) { mySinglePlayerFlag = true; }
	};

	class PLP_PlayerGuidanceTest : public PLP_GuiViewTest
	{
	protected:
		// A loaded view over the in-game GUIs with its screens made, playing
		// in myGame.
		PLP_Player& LoadScreens(bool aNetworkFlag)
		{
			MakeManager();
			PLP_Player& view = MakeView(aNetworkFlag);
			view.SetGuiManager(myManager.get());
			view.SetGame(&myGame);
			EXPECT_TRUE(view.Init(PlayerData(), nullptr, false, true)) << myLog.Joined();
			PLP_PlayerTestAccess::SetMultiplayer(view, aNetworkFlag);
			EXPECT_TRUE(view.SetUpGuis()) << myLog.Joined();
			return view;
		}
		SinglePlayerGame myGame;
	};
}

// The view makes the five screens; a script's timer event starts timer 0
// (a wrong index is refused); the tutorial's buttons reach the game as
// player actions, Finish unpausing before it leaves.
TEST_F(PLP_PlayerGuidanceTest, TheViewsScreensTakeTheScriptsTimerAndTheTutorialsButtons)
{
	PLP_Player& view = LoadScreens(false);
	ASSERT_NE(view.GetObjectiveTimer(), nullptr);
	ASSERT_NE(view.GetHelpBox(), nullptr);
	ASSERT_NE(view.GetFirstTimeTips(), nullptr);
	ASSERT_NE(view.GetFullscreenTip(), nullptr);
	ASSERT_NE(view.GetTutorialHelper(), nullptr);
	ASSERT_TRUE(myManager->FindActiveGui(s32(QC_HashString("Singleplayer_Timer"))));

	EXPECT_TRUE(view.ShowTimer(0, "myHoldThePier", 90.0f));
	EXPECT_FALSE(view.ShowTimer(2, "myHoldThePier", 90.0f));
	ASSERT_TRUE(view.GetObjectiveTimer()->Update());
	EXPECT_TRUE(view.GetObjectiveTimer()->IsRunning(0));
	EXPECT_EQ(view.GetObjectiveTimer()->GetCounterText(0), u"1:30");

	ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("TutorialHelper")), 0)) << myLog.Joined();
	QG_Gui* tutorial = myManager->GetGuiById(s32(QC_HashString("TutorialHelper")));
	myGame.myCalls.clear();
	for (const char* button : { "myButton_Restart", "myButton_Skip", "myButton_Next", "myButton_Finish" })
	{
		QG_Event press(myManager.get(), nullptr);
		press.myWidgetId = tutorial->GetBaseWidget(button, true)->GetId();
		press.myFlags = QG_Event::FLAG_PRESS_TAKEN;
		ASSERT_TRUE(view.GetTutorialHelper()->HandleEvent(press));
	}
	EXPECT_EQ(myGame.myCalls, (std::vector<std::string>{ "PlayerAction", "PlayerAction", "PlayerAction", "SetPauseState", "ExitGame" }));
	EXPECT_FALSE(myManager->FindActiveGui(s32(QC_HashString("Combat"))));
	// Should the game not answer, the view leaves by itself.
	EXPECT_FLOAT_EQ(view.GetLeaveTime(), QI_Time::ourCurrentTime + 1.25f);

	// In the request mode the in-world interface shows the demo's line of
	// that mode in the help box (for a right-handed mouse).
	ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("HelpBox")), 0)) << myLog.Joined();
	ASSERT_NE(view.GetUIHandler(), nullptr);
	view.GetUIHandler()->SetOrderMode(PLP_TangibleUI::ORDER_MODE_REQUEST);
	ASSERT_TRUE(view.GetUIHandler()->GetTangibleUI()->Update());
	EXPECT_TRUE(view.GetHelpBox()->IsShown());
	ASSERT_TRUE(view.GetHelpBox()->Update());
	const auto* line = dynamic_cast<QG_TextLabel*>(myManager->GetGuiById(s32(QC_HashString("HelpBox")))->GetBaseWidget("myText_Message", true));
	ASSERT_NE(line, nullptr);
	EXPECT_EQ(std::u16string(line->GetText()), u"Left click where your team should look.");
}

// In a network match the program has no lighting device: the lights stay
// disabled and the match's events send nothing. The first-time tips arm
// from the demo's settings.
TEST_F(PLP_PlayerGuidanceTest, TheEventLightsStayOffInTheProgram)
{
	PLP_Player& view = LoadScreens(true);
	EXPECT_FALSE(QC_DellLightFX::IsLoaded());
	EXPECT_FALSE(view.GetEventLighting().IsEnabled());
	view.GetEventLighting().StartEffect(PLP_EventLighting::EFFECT_REQUEST);
	EXPECT_EQ(view.GetEventLighting().GetCurrentEffect(), PLP_EventLighting::EFFECT_NONE);
	// The demo's first-time tips arm from their delays.
	view.ArmFirstTimeTips(0);
	EXPECT_FLOAT_EQ(view.GetFirstTimeTips()->GetArmTime(0), QI_Time::ourCurrentTime + 5.0f);
	EXPECT_FLOAT_EQ(view.GetFirstTimeTips()->GetArmTime(2), QI_Time::ourCurrentTime + 60.0f);
}

// With the lighting device's test recorder a network view's lights start
// black, a team mate's request blinks them yellow, and the view's end turns
// them black.
TEST_F(PLP_PlayerGuidanceTest, ThroughTheDevicesRecorderARequestBlinksTheLights)
{
	std::vector<u32> sent;
	QC_DellLightFX::InstallTestRecorder(&sent);
	PLP_Player& view = LoadScreens(true);
	ASSERT_TRUE(view.GetEventLighting().IsEnabled());
	(void)view.RequestSent(0, 7, 3, 20.0f, -1, 10.0f, 10.0f, 0, nullptr);
	EXPECT_EQ(view.GetEventLighting().GetCurrentEffect(), PLP_EventLighting::EFFECT_REQUEST);
	for (s32 i = 0; i < 40; ++i)
	{
		QI_Time::ourCurrentTime += 0.05f;
		QI_Time::ourElapsedTime = 0.05f;
		view.GetEventLighting().Update(0);
	}
	// Two cycles of a second, two colours each.
	EXPECT_EQ(sent, (std::vector<u32>{ 0xFFFFFF00u, 0xFF000000u, 0xFFFFFF00u, 0xFF000000u }));
	view.GetEventLighting().StartEffect(PLP_EventLighting::EFFECT_ENEMY_TACTICAL_AID);
	view.GetEventLighting().Update(0);
	myView.reset();
	QC_DellLightFX::InstallTestRecorder(nullptr);
	ASSERT_EQ(sent.size(), 6u);
	EXPECT_EQ(sent.back(), 0xFF000000u);
}

// The full-screen tip pauses the view through the renderer's pause picture
// with the demo's objective-screen fades, over the whole screen, and its
// end lets the world draw again; over the objective browser it leaves the
// browser's picture alone.
TEST_F(PLP_PlayerGuidanceTest, TheFullscreenTipShowsThePausePictureOverTheWholeScreen)
{
	bool freeze = false;
	PL3D_PauseMode pause(&freeze);
	ASSERT_EQ(PL3D_PauseMode::GetInstance(), &pause);
	PLP_Player& view = LoadScreens(false);
	const s32 tip = s32(QC_HashString("FullscreenTipText"));
	ASSERT_TRUE(myManager->ActivateGui(tip, 0)) << myLog.Joined();
	EXPECT_TRUE(pause.IsStartPending());
	// The demo's "myObjectiveGuiInfo" fades the world to its target level.
	const Ice* info = Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myObjectiveGuiInfo", Ice::FAIL_SILENT);
	ASSERT_NE(info, nullptr);
	EXPECT_FLOAT_EQ(pause.GetFadeLevel().myTarget, Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTargetFadeLevel", info));
	pause.PostFrame();
	EXPECT_TRUE(pause.IsActive());
	EXPECT_TRUE(freeze);
	ASSERT_TRUE(myManager->DeactivateGui(tip));
	pause.PostFrame();
	EXPECT_FALSE(pause.IsActive());
	EXPECT_FALSE(freeze);

	ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("ObjectiveBrowser")), 0)) << myLog.Joined();
	pause.PostFrame();
	const bool browserPicture = pause.IsActive();
	ASSERT_TRUE(myManager->ActivateGui(tip, 0)) << myLog.Joined();
	ASSERT_TRUE(myManager->DeactivateGui(tip));
	pause.PostFrame();
	EXPECT_EQ(pause.IsActive(), browserPicture);
	ASSERT_TRUE(myManager->DeactivateGui(s32(QC_HashString("ObjectiveBrowser"))));

	// Kept sharp, a widget's rectangle lets the world draw on; without a
	// renderer there is no rectangle and the picture stops.
	const QG_Widget* kept = myManager->GetGuiById(tip)->GetBaseWidget("myPlate_Picture", true);
	ASSERT_NE(kept, nullptr);
	ASSERT_TRUE(view.StartGuiFocusBlur(kept));
	pause.PostFrame();
	EXPECT_TRUE(pause.IsActive());
	EXPECT_FALSE(freeze);
	view.EndGuiFocusBlur();
	pause.PostFrame();
	QR_Render::ourRenderer = nullptr;
	EXPECT_FALSE(view.StartGuiFocusBlur(kept));
	EXPECT_FALSE(pause.IsStartPending());
	QR_Render::ourRenderer = &myRender;
}

// The mission script's order restrictions (the view's GetOrderRestrictions,
// which its functions write) are the ones the in-world interface tests the
// player's orders and tactical aids against.
TEST_F(PLP_PlayerGuidanceTest, TheScriptsOrderRestrictionsAreTheInWorldInterfaces)
{
	PLP_Player& view = LoadScreens(false);
	ASSERT_NE(view.GetUIHandler(), nullptr);
	const PLP_TangibleUI* tangible = view.GetUIHandler()->GetTangibleUI();
	ASSERT_NE(tangible, nullptr);
	view.GetOrderRestrictions().SetTARectangle(QC_Vector3f(500.0f, 0.0f, 900.0f), QC_Vector3f(100.0f, 0.0f, 300.0f));
	EXPECT_TRUE(tangible->IsOutsideTacticalAidArea(QC_Vector3f(50.0f, 0.0f, 500.0f)));
	EXPECT_FALSE(tangible->IsOutsideTacticalAidArea(QC_Vector3f(200.0f, 0.0f, 500.0f)));
	view.GetOrderRestrictions().ClearTARectangle();
	EXPECT_FALSE(tangible->IsOutsideTacticalAidArea(QC_Vector3f(50.0f, 0.0f, 500.0f)));
}
