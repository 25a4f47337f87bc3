/*
 * Tests the audio options page by moving its widgets, sending the event a player's click would
 * send, and reading back the live options, the sound set-up copy and the capture device. A fake
 * voice device stands in for the microphone and makes a tone whose loudness the test sets, so the
 * level meter can be checked by number. The fixture hands the device and a voice client to the
 * page through context hooks and opens the page directly. Time moves by hand: a test advances the
 * real-time clock and then calls the page's Update, which reads the capture.
 */
#include "PL_OptionsTestSupport.h"

#include "PL_OptionsAudioHandler.h"

#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_Slider.h"
#include "QVoip_AudioDevice.h"
#include "QVoip_Client.h"

#include <cmath>
#include <memory>
#include <string>

namespace
{
	// Records a sine of the given amplitude while input is enabled.
	class locToneDevice : public QVoip_AudioDevice
	{
	public:
		bool Update() override { return true; }
		bool WritePlayback(PlaybackRecord*) override { return true; }
		// The capacity is halved because a sample is two bytes, and at most 1600 samples are given
		// at a time: a capacity of 1000 yields 500 samples and reports 1000 bytes. With the input
		// off the fetch still succeeds, but with zero bytes.
		bool FetchRecordedData(CaptureRecord& aRecord) override
		{
			const s32 count = myInputFlag ? std::min(aRecord.myCapacity / 2, 1600) : 0;
			for (s32 i = 0; i < count; ++i)
				aRecord.myDestination[i] = s16(myAmplitude * std::sin(f64(myPhase++) * 0.1));
			aRecord.myBytesFetched = count * 2;
			return true;
		}
		bool SetInputEnabled(bool anEnabledFlag) override
		{
			myInputFlag = anEnabledFlag;
			return true;
		}
		f64 myAmplitude = 0.0;
		bool myInputFlag = false;
		// Runs on across fetches, so the sine continues from one chunk to the next without a jump.
		u64 myPhase = 0;
	};
}

TEST(PL_OptionsAudioThreshold, SliderPositionsAndThresholds)
{
	// The conversion is a plain share of the slider's range: 0.5 of 20 is position 10, and 15 of
	// 20 is 0.75. Positions outside the range are clamped, so 25 gives 1 and -1 gives 0.
	EXPECT_EQ(10, PL_OptionsAudioHandler::ThresholdToSlider(0.5f, 20));
	EXPECT_FLOAT_EQ(0.75f, PL_OptionsAudioHandler::SliderToThreshold(15, 20));
	EXPECT_FLOAT_EQ(1.0f, PL_OptionsAudioHandler::SliderToThreshold(25, 20));
	EXPECT_FLOAT_EQ(0.0f, PL_OptionsAudioHandler::SliderToThreshold(-1, 20));
	// A slider without range neither divides by zero nor moves.
	EXPECT_EQ(0, PL_OptionsAudioHandler::ThresholdToSlider(0.5f, 0));
	EXPECT_FLOAT_EQ(0.0f, PL_OptionsAudioHandler::SliderToThreshold(5, 0));
}

class PL_OptionsAudioTest : public PL_OptionsTest
{
protected:
	void SetUp() override
	{
		PL_OptionsTest::SetUp();
		// The hooks are set before the screens are made from this context. They look the objects
		// up when called, so the client hook gives null until a test makes a client, even one made
		// after the page opened.
		myContext.myVoiceDevice = [this]() -> QVoip_AudioDevice* { return &myDevice; };
		myContext.myVoiceClient = [this]() -> QVoip_Client* { return myClient.get(); };
		MakeOptionsScreens("OptionsAudio");
	}
	// Declared before the client, and so destroyed after it, because the client is given a pointer
	// to this device.
	locToneDevice myDevice;
	// A voice-chat client (never connected) once a test makes one.
	std::unique_ptr<QVoip_Client> myClient;
};

TEST_F(PL_OptionsAudioTest, EverySliderAndBoxIsStoredAndAppliedToTheSoundEngine)
{
	ASSERT_TRUE(IsActive("OptionsAudio")) << myLog.Joined();
	const char* const sliders[] = {"EffectVolumeSlider", "MusicVolumeSlider", "VoiceVolumeSlider", "MovieVolumeSlider",
		"VoiceVolumeSlider01", "VoiceVolumeSlider02"};
	// Runs parallel to the slider names: entry i is the option that slider i must write, so the
	// two arrays have to keep the same order.
	u32 PLCO_GameOptions::* const fields[] = {&PLCO_GameOptions::mySoundEffectsVolume, &PLCO_GameOptions::myMusicVolume,
		&PLCO_GameOptions::myVoiceVolume, &PLCO_GameOptions::myMovieVolume, &PLCO_GameOptions::myVoipInVolume,
		&PLCO_GameOptions::myVoipOutVolume};
	for (s32 i = 0; i < 6; ++i)
	{
		const s32 setups = mySoundSetups;
		// The values 2 to 7 all differ, so a slider that wrote to a neighbour's option would be
		// noticed.
		Widget<QG_Slider>("OptionsAudio", sliders[i])->SetValue(i + 2);
		Activated("OptionsAudio", sliders[i]);
		EXPECT_EQ(setups + 1, mySoundSetups) << sliders[i];
		// Compares the copy that the sound hook took of the live options, which shows that the
		// value was stored before the engine was set up and not after.
		EXPECT_EQ(u32(i + 2), mySoundSetupOptions.*fields[i]) << sliders[i];
	}
	// No event is sent for this slider. The check box's event stores the threshold along with the
	// flag, and 15 becomes 0.75.
	Widget<QG_Slider>("OptionsAudio", "VoiceVolumeSlider03")->SetValue(15);
	Widget<QG_CheckBox>("OptionsAudio", "myCheck_DisableVOIP")->SetChecked(true);
	Activated("OptionsAudio", "myCheck_DisableVOIP");
	EXPECT_FLOAT_EQ(0.75f, myLive.myVoipThreshold);
	EXPECT_TRUE(myLive.myMuteVOIPFlag);
}

TEST_F(PL_OptionsAudioTest, TheMeterFollowsTheCapturedLevel)
{
	ASSERT_TRUE(IsActive("OptionsAudio")) << myLog.Joined();
	// Capture is on as soon as the page is active, before the test button is pressed.
	EXPECT_TRUE(myDevice.myInputFlag);
	myLive.myVoipOutVolume = 10;
	QG_Handler* page = Handler("OptionsAudio");
	auto* audio = static_cast<PL_OptionsAudioHandler*>(page);
	Activated("OptionsAudio", "myButton_VoiceTest");
	ASSERT_TRUE(audio->IsTestRunning());
	EXPECT_TRUE(std::u16string(Widget<QG_Button>("OptionsAudio", "myButton_VoiceTest")->GetText()) == u"Stop test");
	// The meter plate keeps state 2 until an update has read a level, and has state 0 after that.
	EXPECT_EQ(2, State("OptionsAudio", "myPlate_VoiceTest"));

	myDevice.myAmplitude = 16384.0;
	QI_Time::ourRealCurrentTime = QI_Time::ourRealCurrentTime + 0.2;
	EXPECT_TRUE(page->Update());
	// 16384 is half of the 16-bit full scale of 32768, hence 0.5. The tolerance is there because
	// the samples need not fall exactly on the sine's peak.
	EXPECT_NEAR(0.5f, audio->GetLevel(), 0.02f);
	EXPECT_EQ(0, State("OptionsAudio", "myPlate_VoiceTest"));
	QG_Widget* back = Gui("OptionsAudio")->GetBaseWidget("myPlate_VoiceTestBG", true);
	QG_Widget* meter = Gui("OptionsAudio")->GetBaseWidget("myPlate_VoiceTest", true);
	// The meter's width is the level's share of the background plate's width.
	EXPECT_NEAR(back->myWidth * 0.5f, meter->myWidth, back->myWidth * 0.02f);

	// Silence: the level falls back, the meter turns green.
	myDevice.myAmplitude = 0.0;
	QI_Time::ourRealCurrentTime = QI_Time::ourRealCurrentTime + 0.2;
	EXPECT_TRUE(page->Update());
	EXPECT_FLOAT_EQ(0.0f, audio->GetLevel());
	EXPECT_EQ(0xFF00FF00u, meter->myColor);

	// Leaving the page stops the capture.
	myScreens->SwitchGui("Menu_Options", "OptionsGame");
	EXPECT_FALSE(myDevice.myInputFlag);
}

TEST_F(PL_OptionsAudioTest, TheTestSwitchesTheVoiceOnThroughTheClientAndGivesTheFlagBack)
{
	ASSERT_TRUE(IsActive("OptionsAudio")) << myLog.Joined();
	myClient = std::make_unique<QVoip_Client>("127.0.0.1", u16(1), 1, nullptr, &myDevice, 1.0f, 1.0f);
	// Both starting values are tried, since ending the test must restore what was there before and
	// not a fixed setting. True means the voice is off.
	for (const bool offFlag : {true, false})
	{
		SCOPED_TRACE(offFlag ? "voice off before" : "voice on before");
		myClient->SetLocalVoiceFlag(offFlag);
		Activated("OptionsAudio", "myButton_VoiceTest");
		EXPECT_FALSE(myClient->IsLocalVoiceOff()) << "the test transmits";
		Activated("OptionsAudio", "myButton_VoiceTest");
		EXPECT_EQ(offFlag, myClient->IsLocalVoiceOff());
	}
	// Leaving the page while the test runs gives the flag back too.
	myClient->SetLocalVoiceFlag(true);
	Activated("OptionsAudio", "myButton_VoiceTest");
	EXPECT_FALSE(myClient->IsLocalVoiceOff());
	myScreens->SwitchGui("Menu_Options", "OptionsGame");
	EXPECT_TRUE(myClient->IsLocalVoiceOff());
	// The screens go first, so that no page is left to ask the hook for the client when it is
	// destroyed.
	myScreens.reset();
	myClient.reset();
}
