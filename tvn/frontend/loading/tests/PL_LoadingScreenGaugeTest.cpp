// The loading screen's gauge on the demo's GUIs with a stepped frame clock
// (its real time; the game time stands at 0 while a match loads): it follows the reported progress at the rates of how far it is behind,
// shows 100 as soon as 99.9 is reported, and the progress callback is
// installed only while the screen runs and gone with the screen.
#include "PL_FrontEndTestSupport.h"

#include "PL_LoadingProgress.h"
#include "PL_FrontEndWidgets.h"
#include "PL_LoadingScreenHandler.h"
#include "QG_Button.h"
#include "QG_TextLabel.h"

#include <string>

namespace
{
	TEST_F(PL_FrontEndTest, TheGaugeCatchesUpWithTheReportedProgressAtItsRatesWhileTheGameTimeStands)
	{
		PL_GlobalGui& screens = MakeScreens("", "");
		QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("Loading")));
		ASSERT_NE(nullptr, gui);
		const f32 fullWidth = gui->GetBaseWidget("Gauge", true)->myWidth;
		QI_Time::ourCurrentTime = 0.0f;
		QI_Time::ourRealCurrentTime = 10.0;
		ASSERT_TRUE(screens.ShowLoadingScreen(nullptr, true)) << myLog.Joined();
		auto* loading = PL_LoadingScreenHandler::GetInstance();
		ASSERT_EQ(screens.Find<PL_LoadingScreenHandler>("Loading"), loading);
		ASSERT_EQ(&PL_LoadingScreenHandler::SetLoadingProgress, PL_LoadingProgress::GetCallback());
		EXPECT_TRUE(myLog.Contains("DESIGNTEAM: No multiplayer loading screen briefing found!"));

		struct Step
		{
			f32 myReport; // < 0: none this step
			f32 mySeconds;
			f32 myShown;
		};
		// More than 30 behind: at once; 20 to 30 behind: 15 a second; then
		// 3 a second under 10 behind; 99.9 reported: 100 at once.
		const Step steps[] = {
			{40.0f, 0.1f, 40.0f},
			{65.0f, 1.0f, 55.0f},
			{-1.0f, 1.0f, 58.0f},
			{-1.0f, 1.0f, 61.0f},
			{99.9f, 0.1f, 100.0f},
		};
		f32 now = 10.0f;
		for (const Step& step : steps)
		{
			if (step.myReport >= 0.0f)
				PL_LoadingProgress::Report(step.myReport);
			now += step.mySeconds;
			QI_Time::ourRealCurrentTime = now;
			EXPECT_TRUE(loading->Update());
			EXPECT_NEAR(step.myShown, loading->GetShownProgress(), 0.01f) << step.myReport;
			EXPECT_NEAR(fullWidth * step.myShown * 0.01f, loading->GetGaugeWidth(), 1e-4f) << step.myReport;
		}

		// Stopped: the callback is gone and a late report reaches nothing.
		(void)myManager->DeactivateAllGuis();
		EXPECT_EQ(nullptr, PL_LoadingProgress::GetCallback());
		PL_LoadingProgress::Report(5.0f);
		EXPECT_EQ(99.9f, loading->GetTargetProgress());
		myScreens.reset();
		EXPECT_EQ(nullptr, PL_LoadingScreenHandler::GetInstance());
	}

	TEST_F(PL_FrontEndTest, AMultiplayerLoadingScreenShowsAMessageOfTheDayAndWaitsForItsContinue)
	{
		PL_GlobalGui& screens = MakeScreens("", "");
		ASSERT_TRUE(screens.ShowLoadingScreen(nullptr, true));
		QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("Loading")));
		auto* motd = gui->GetWidget<QG_TextLabel>("Text", true);
		ASSERT_NE(nullptr, motd);
		EXPECT_NE(std::u16string(), std::u16string(motd->GetText()));
		EXPECT_EQ(PL_FrontEndWidgets::STATE_NORMAL, motd->GetState());
		// A log listener while loading runs.
		EXPECT_TRUE(PL_LoadingScreenHandler::GetInstance()->IsListening());
		// Complete without starting: the continue prompt shows; it starts.
		EXPECT_TRUE(screens.LoadingComplete(false, -1));
		EXPECT_FALSE(PL_LoadingScreenHandler::GetInstance()->IsListening());
		auto* ok = gui->GetWidget<QG_Button>("OkButton", true);
		EXPECT_EQ(PL_FrontEndWidgets::STATE_NORMAL, ok->GetState());
		EXPECT_TRUE(IsActive("Loading"));
		Send("Loading", "OkButton", PL_FrontEndWidgets::FLAG_ACTIVATED);
		EXPECT_FALSE(IsActive("Loading"));
		EXPECT_EQ(EVENT_OK, myNavigator.GetEvent());
	}

	TEST_F(PL_FrontEndTest, ASinglePlayerLoadingScreenWithoutSlidesGoesOnOnceLoadingIsComplete)
	{
		PL_GlobalGui& screens = MakeScreens("", "");
		ASSERT_TRUE(screens.ShowLoadingScreen(nullptr, false));
		auto* loading = PL_LoadingScreenHandler::GetInstance();
		QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("Loading")));
		EXPECT_EQ(PL_FrontEndWidgets::STATE_HIDDEN, gui->GetBaseWidget("Gauge", true)->GetState());
		EXPECT_TRUE(loading->Update());
		EXPECT_TRUE(IsActive("Loading"));
		EXPECT_TRUE(screens.LoadingComplete(false, -1));
		EXPECT_EQ(PL_FrontEndWidgets::STATE_HIDDEN, gui->GetWidget<QG_Button>("OkButton", true)->GetState());
		EXPECT_TRUE(loading->Update());
		EXPECT_FALSE(IsActive("Loading"));
		EXPECT_EQ(EVENT_OK, myNavigator.GetEvent());
	}
}
