// The loading screen and the match's loading briefing: the screen waits for
// the briefing the loading match hands over once it has read its mission
// (no designer line while it waits), then runs its slides on the frame
// clock's real time while the game time stands: the first slide fades in on
// the top layer with its text, the second takes the lower layer as the first
// fades out, and the last stays shown. A mission without a briefing is
// named for the designers once it is handed over. Its voice-overs play one
// after another on the screen's own track (the test's sound engine renders
// on demand) until loading is complete, which ends the one playing.
#include "PL_FrontEndTestSupport.h"

#include "PLP_SoundTrack.h"
#include "PL_LoadingScreenHandler.h"
#include "QG_TextLabel.h"
#include "QS2_MilesEngine.h"
#include "QS2_Engine.h"
#include "ZadivToIce.h"

#include <fstream>
#include <string>

namespace
{
	class PL_LoadingBriefingTest : public PL_FrontEndTest
	{
	protected:
		void SetUp() override
		{
			PL_FrontEndTest::SetUp();
			std::ofstream("briefing_test.zadiv") << "INCLUDE types/missiondata.zadiv\n"
												   "LoadingBriefing myLoadingBriefing\n"
												   "{\n"
												   "\tmyLoadingSlides\n"
												   "\t{\n"
												   "\t\tLoadingSlide\n"
												   "\t\t{\n"
												   "\t\t\tmyFadeInTime 1.0\n"
												   "\t\t\tmyTimeToShow 2.0\n"
												   "\t\t\tmyFadeOutTime 1.0\n"
												   "\t\t\tmyText \"First slide\"\n"
												   "\t\t}\n"
												   "\t\tLoadingSlide\n"
												   "\t\t{\n"
												   "\t\t\tmyFadeInTime 1.0\n"
												   "\t\t\tmyTimeToShow 2.0\n"
												   "\t\t\tmyFadeOutTime 1.0\n"
												   "\t\t\tmyText \"Second slide\"\n"
												   "\t\t}\n"
												   "\t}\n"
												   "\tmyVoiceOvers\n"
												   "\t{\n"
												   "\t\tMusicTrackEvent\n"
												   "\t\t{\n"
												   "\t\t\tmyMusicFile sounds/match/voice_kill_1.wav\n"
												   "\t\t\tmyAction MUSIC_PLAY\n"
												   "\t\t\tmyNumLoops 1\n"
												   "\t\t}\n"
												   "\t\tMusicTrackEvent\n"
												   "\t\t{\n"
												   "\t\t\tmyMusicFile sounds/match/voice_kill_2.wav\n"
												   "\t\t\tmyAction MUSIC_PLAY\n"
												   "\t\t\tmyNumLoops 1\n"
												   "\t\t}\n"
												   "\t}\n"
												   "}\n";
			ASSERT_TRUE(ZadivToIce::Priv_ConvertZadivToIce("briefing_test.zadiv", "briefing_test.ice")) << myLog.Joined();
			myFile = Ice::Create("briefing_test.ice");
			myBriefing = Ice::GetMember(myFile, "myLoadingBriefing", Ice::FAIL_LOG);
			ASSERT_NE(nullptr, myBriefing) << myLog.Joined();
			// The hand-over: nothing until the test says the mission is read.
			myTakeLoadingBriefing = [this](const Ice*& aBriefing) {
				if (!myReadFlag || myTakenFlag)
					return false;
				myTakenFlag = true;
				aBriefing = myHandedBriefing;
				return true;
			};
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourRealCurrentTime = 50.0;
		}
		void TearDown() override
		{
			PL_FrontEndTest::TearDown();
			Ice::Delete(myFile);
		}
		// One frame of the screen at aSeconds of real time.
		void Frame(PL_LoadingScreenHandler& aScreen, f64 aSeconds)
		{
			QI_Time::ourRealCurrentTime = aSeconds;
			EXPECT_TRUE(aScreen.Update());
		}
		std::u16string Info()
		{
			QG_TextLabel* label = Widget<QG_TextLabel>("Loading", "Info");
			return label && label->GetText() ? label->GetText() : u"";
		}

		Ice* myFile = nullptr;
		const Ice* myBriefing = nullptr;
		const Ice* myHandedBriefing = nullptr;
		bool myReadFlag = false;
		bool myTakenFlag = false;
	};

	TEST_F(PL_LoadingBriefingTest, TheHandedOverBriefingsSlidesRunOnTheRealClockWhileTheGameTimeStands)
	{
		PL_GlobalGui& screens = MakeScreens("", "");
		ASSERT_TRUE(screens.ShowLoadingScreen(nullptr, true)) << myLog.Joined();
		PL_LoadingScreenHandler& screen = *PL_LoadingScreenHandler::GetInstance();
		// The mission is not read yet: no briefing, no designer line.
		Frame(screen, 50.5);
		EXPECT_EQ(nullptr, screen.GetBriefing());
		EXPECT_EQ(-1, screen.GetSlideIndex());
		EXPECT_FALSE(myLog.Contains("DESIGNTEAM"));

		myHandedBriefing = myBriefing;
		myReadFlag = true;
		Frame(screen, 51.0);
		ASSERT_EQ(myBriefing, screen.GetBriefing());
		EXPECT_EQ(0, screen.GetSlideIndex());
		EXPECT_EQ(u"First slide", Info());
		EXPECT_EQ(0.0f, screen.GetLayerAlpha(0));

		// Half-way through the fade-in, then shown; the game time stays 0.
		Frame(screen, 51.5);
		EXPECT_NEAR(0.5f, screen.GetLayerAlpha(0), 1e-4f);
		Frame(screen, 52.0);
		EXPECT_EQ(1.0f, screen.GetLayerAlpha(0));
		// Shown for two seconds, then its fade-out brings the second slide
		// in on the lower layer, which shows at once.
		Frame(screen, 54.0);
		Frame(screen, 54.1);
		EXPECT_EQ(1, screen.GetSlideIndex());
		EXPECT_EQ(u"Second slide", Info());
		EXPECT_EQ(1.0f, screen.GetLayerAlpha(1));
		Frame(screen, 54.6);
		EXPECT_NEAR(0.5f, screen.GetLayerAlpha(0), 0.1f);
		// The second slide, the last, stays shown on its layer.
		for (f64 now = 55.0; now < 62.0; now += 0.5)
			Frame(screen, now);
		EXPECT_EQ(1, screen.GetSlideIndex());
		EXPECT_EQ(1.0f, screen.GetLayerAlpha(1));
		EXPECT_EQ(0.0f, QI_Time::ourCurrentTime.load());
		EXPECT_FALSE(myLog.Contains("DESIGNTEAM"));
	}

	TEST_F(PL_LoadingBriefingTest, AMissionWithoutABriefingIsNamedForTheDesignersOnceHandedOver)
	{
		PL_GlobalGui& screens = MakeScreens("", "");
		ASSERT_TRUE(screens.ShowLoadingScreen(nullptr, false)) << myLog.Joined();
		PL_LoadingScreenHandler& screen = *PL_LoadingScreenHandler::GetInstance();
		Frame(screen, 50.5);
		EXPECT_FALSE(myLog.Contains("DESIGNTEAM"));
		myReadFlag = true;
		Frame(screen, 51.0);
		EXPECT_TRUE(myLog.Contains("DESIGNTEAM: No single player loading screen briefing found!"));
		EXPECT_EQ(nullptr, screen.GetBriefing());
		EXPECT_EQ(-1, screen.GetSlideIndex());
	}

	TEST_F(PL_LoadingBriefingTest, TheVoiceOversPlayOneAfterAnotherUntilLoadingIsComplete)
	{
		QS2_MilesEngine::ourRenderOnDemandFlag = true;
		ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr)) << myLog.Joined();
		auto* engine = static_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine);
		PL_GlobalGui& screens = MakeScreens("", "");
		ASSERT_TRUE(screens.ShowLoadingScreen(nullptr, true)) << myLog.Joined();
		PL_LoadingScreenHandler& screen = *PL_LoadingScreenHandler::GetInstance();
		myHandedBriefing = myBriefing;
		myReadFlag = true;
		Frame(screen, 51.0);
		EXPECT_EQ(0, screen.GetVoiceOverIndex());
		EXPECT_EQ("sounds\\match\\voice_kill_1.wav", screen.GetVoiceOverTrack().GetDefinition().myFile);
		ASSERT_NE(nullptr, screen.GetVoiceOverTrack().GetInstance()) << myLog.Joined();
		// The first plays to its end; the next frame starts the second.
		f64 now = 51.0;
		for (int i = 0; i < 2000 && screen.GetVoiceOverTrack().GetInstance() && screen.GetVoiceOverTrack().GetInstance()->IsPlaying(); ++i)
		{
			engine->RenderBlock(1024);
			engine->Update();
		}
		Frame(screen, now += 0.1);
		Frame(screen, now += 0.1);
		EXPECT_EQ(1, screen.GetVoiceOverIndex());
		EXPECT_EQ("sounds\\match\\voice_kill_2.wav", screen.GetVoiceOverTrack().GetDefinition().myFile);
		ASSERT_NE(nullptr, screen.GetVoiceOverTrack().GetInstance());
		EXPECT_TRUE(screen.GetVoiceOverTrack().GetInstance()->IsPlaying());
		// Loading complete: the voice-over ends and no other starts.
		EXPECT_TRUE(screens.LoadingComplete(false, -1));
		Frame(screen, now += 0.1);
		EXPECT_EQ(1, screen.GetVoiceOverIndex());
		const QS2_SoundInstance* ended = screen.GetVoiceOverTrack().GetInstance();
		EXPECT_TRUE(!ended || !ended->IsPlaying());
		myScreens.reset();
		QS2_Engine::Shutdown();
		QS2_MilesEngine::ourRenderOnDemandFlag = false;
	}
}
