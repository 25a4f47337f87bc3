// PL_OptionsAudioHandler: the audio page "OptionsAudio": the four sound
// volumes, the voice-chat volumes and activation threshold, the cutscene
// subtitles, the voice-chat switches and the microphone test with its level
// meter. Every change goes into the live options and is applied to the
// sound engine at once (and to a running voice-chat client's transmission
// mode); the profile is saved when the page is left.
//
// The meter reads the voice audio device's captured samples every 0.1
// seconds of the frame clock's real time; the level is their peak share of
// full scale times the output volume / 10. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

class PLCO_GameOptions;
class QG_Button;
class QG_CheckBox;
class QG_ComboBox;
class QG_Slider;
class QG_Widget;
struct PL_FrontEndContext;

class PL_OptionsAudioHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	enum : s32
	{
		VOLUME_SLIDER_COUNT = 6,
		CHECK_COUNT = 3,
		CAPTURE_BYTES = 8192,
	};

	PL_OptionsAudioHandler(const PL_FrontEndContext& aContext, PLCO_GameOptions* aLive);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	void OnQuestionResponse(s32 aKind) override;

	bool SetValues();
	void ResetToDefaults();

	// The threshold's slider position and a position's threshold; a maximum
	// of 0 gives position 0 and threshold 0.
	static s32 ThresholdToSlider(f32 aThreshold, s32 aMaximum);
	static f32 SliderToThreshold(s32 aPosition, s32 aMaximum);

	bool IsTestRunning() const { return myTestFlag; }
	f32 GetLevel() const { return myLevel; }

private:
	void PrivStore();
	void PrivSetTransmissionMode();

	const PL_FrontEndContext& myContext;
	PLCO_GameOptions* myLive;
	bool myHasWidgetsFlag = false;
	bool myTestFlag = false;
	// The voice-chat client's voice-off flag before the test switched the
	// voice on.
	bool mySavedVoiceOffFlag = false;
	f64 myLastReadTime = 0.0;
	f32 myLevel = 0.0f;
	QG_Slider* myVolumeSliders[VOLUME_SLIDER_COUNT] = {};
	QG_Slider* myThresholdSlider = nullptr;
	QG_ComboBox* mySubtitles = nullptr;
	QG_CheckBox* myChecks[CHECK_COUNT] = {};
	QG_Widget* myMeterBack = nullptr;
	QG_Widget* myMeter = nullptr;
	QG_Button* myTestButton = nullptr;
};
