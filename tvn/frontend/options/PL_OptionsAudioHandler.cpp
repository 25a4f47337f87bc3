/*
 * Copies the audio options into the page's widgets and back, and runs the microphone test.
 * Activate looks the widgets up and the other methods rely on myHasWidgetsFlag before touching
 * them. SetValues carries options to widgets, PrivStore carries widgets to options, and both pair
 * a widget with its option by index. HandleEvent toggles myTestFlag, which Update turns into a
 * moving meter and Deactivate clears after giving the voice-chat client its old voice state back.
 */
#include "PL_OptionsAudioHandler.h"

#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "PL_OptionsPages.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "PLP_UIHandler.h"
#include "QC_StringUtil.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Slider.h"
#include "QG_TextList.h"
#include "QI_Time.h"
#include "QVoip_AudioDevice.h"
#include "QVoip_Client.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace PL_FrontEndWidgets;

namespace
{
	// The order must match locAudioVolume: index 4, for example, ties "VoiceVolumeSlider01" to
	// myVoipInVolume. Reordering one list alone would make sliders edit the wrong option.
	const char* const locAudioSliderNames[PL_OptionsAudioHandler::VOLUME_SLIDER_COUNT] = {"EffectVolumeSlider",
		"MusicVolumeSlider", "VoiceVolumeSlider", "MovieVolumeSlider", "VoiceVolumeSlider01", "VoiceVolumeSlider02"};
	const char* const locAudioCheckNames[PL_OptionsAudioHandler::CHECK_COUNT] = {"myCheck_AutoActivateVoip",
		"myCheck_DisableVOIP", "myCheck_HighlightOnVOIP"};
	const char* const locAudioSubtitleKeys[3] = {"myOptions.Subs_none", "myOptions.Subs_ingameonly",
		"myOptions.Subs_allcutscenes"};

	// Returns a pointer into the options object, so one index serves both the read in SetValues
	// and the write in PrivStore. The index must lie within 0 to VOLUME_SLIDER_COUNT - 1.
	u32* locAudioVolume(PLCO_GameOptions& o, s32 anIndex)
	{
		u32* const fields[PL_OptionsAudioHandler::VOLUME_SLIDER_COUNT] = {&o.mySoundEffectsVolume, &o.myMusicVolume,
			&o.myVoiceVolume, &o.myMovieVolume, &o.myVoipInVolume, &o.myVoipOutVolume};
		return fields[anIndex];
	}

	bool* locAudioCheck(PLCO_GameOptions& o, s32 anIndex)
	{
		bool* const fields[PL_OptionsAudioHandler::CHECK_COUNT] = {&o.myAutoActivateVoipFlag, &o.myMuteVOIPFlag,
			&o.myHighlightOnVOIPFlag};
		return fields[anIndex];
	}
}

PL_OptionsAudioHandler::PL_OptionsAudioHandler(const PL_FrontEndContext& aContext, PLCO_GameOptions* aLive)
	: QG_Handler(aContext.myManager, "OptionsAudio")
	, myContext(aContext)
	, myLive(aLive)
{
}

s32 PL_OptionsAudioHandler::ThresholdToSlider(f32 aThreshold, s32 aMaximum)
{
	if (aMaximum <= 0)
		return 0;
	// Adding 0.5 before the cast rounds to the nearest position: 0.26 with a maximum of 10 gives
	// 2.6 + 0.5 = 3.1, so 3. Plain truncation would give 2.
	return std::min(aMaximum, s32(f32(aMaximum) * std::clamp(aThreshold, 0.0f, 1.0f) + 0.5f));
}

f32 PL_OptionsAudioHandler::SliderToThreshold(s32 aPosition, s32 aMaximum)
{
	if (aMaximum <= 0)
		return 0.0f;
	// Both operands become floats first, since an integer division would give 0 for every position
	// below the maximum. Position 3 of 10 gives 0.3.
	return std::clamp(f32(aPosition) / f32(aMaximum), 0.0f, 1.0f);
}

bool PL_OptionsAudioHandler::Activate()
{
	if (!myLive)
		return false;
	// The flag is set only once every widget was found, so a failed activation searches again next
	// time.
	if (!myHasWidgetsFlag)
	{
		bool foundFlag = true;
		// The lookup stands left of && so that it runs even after an earlier one failed.
		for (s32 i = 0; i < VOLUME_SLIDER_COUNT; ++i)
			foundFlag = Find(myGui, locAudioSliderNames[i], myVolumeSliders[i]) && foundFlag;
		foundFlag = Find(myGui, "VoiceVolumeSlider03", myThresholdSlider) && foundFlag;
		foundFlag = Find(myGui, "SubtitlesCombo", mySubtitles) && foundFlag;
		for (s32 i = 0; i < CHECK_COUNT; ++i)
			foundFlag = Find(myGui, locAudioCheckNames[i], myChecks[i]) && foundFlag;
		foundFlag = (myMeterBack = FindBase(myGui, "myPlate_VoiceTestBG")) && foundFlag;
		foundFlag = (myMeter = FindBase(myGui, "myPlate_VoiceTest")) && foundFlag;
		foundFlag = Find(myGui, "myButton_VoiceTest", myTestButton) && foundFlag;
		if (!foundFlag)
			return false;
		myHasWidgetsFlag = true;
	}
	myTestFlag = false;
	myMeter->SetState(STATE_HIDDEN);
	// The list is refilled on each activation, so without clearing it the three entries would pile
	// up. Their order gives the values 0 to 2 of myShowCutsceneSubtitles.
	mySubtitles->GetList()->Clear();
	for (s32 i = 0; i < 3; ++i)
	{
		const char16_t* text = Ice::GetMemberValueLocString(myContext.myGameText, locAudioSubtitleKeys[i], Ice::FAIL_SILENT);
		mySubtitles->AddItem(text ? text : u"", i);
	}
	// The page switches the device's input on itself only when there is no voice-chat client.
	// Deactivate tests the same condition before switching it off.
	QVoip_AudioDevice* device = myContext.myVoiceDevice ? myContext.myVoiceDevice() : nullptr;
	const QVoip_Client* client = myContext.myVoiceClient ? myContext.myVoiceClient() : nullptr;
	if (device && !client)
		(void)device->SetInputEnabled(true);
	return SetValues();
}

// A set myHasWidgetsFlag also means that myLive is not null, because Activate returns before the
// lookup without it. PrivStore and Update dereference myLive on the same ground.
bool PL_OptionsAudioHandler::SetValues()
{
	if (!myHasWidgetsFlag)
		return false;
	for (s32 i = 0; i < VOLUME_SLIDER_COUNT; ++i)
	{
		myVolumeSliders[i]->SetValue(s32(*locAudioVolume(*myLive, i)));
		myVolumeSliders[i]->UpdateKnobPosition();
	}
	myThresholdSlider->SetValue(ThresholdToSlider(myLive->myVoipThreshold, myThresholdSlider->myMaxValue));
	myThresholdSlider->UpdateKnobPosition();
	(void)mySubtitles->SetSelectedIndex(myLive->myShowCutsceneSubtitles);
	for (s32 i = 0; i < CHECK_COUNT; ++i)
		myChecks[i]->SetChecked(*locAudioCheck(*myLive, i));
	const char* key = myTestFlag ? "myFrontEnd.myEndVolumeTest" : "myFrontEnd.myStartVolumeTest";
	const char16_t* text = Ice::GetMemberValueLocString(myContext.myGameText, key, Ice::FAIL_SILENT);
	myTestButton->SetText(text ? text : u"");
	return true;
}

void PL_OptionsAudioHandler::PrivStore()
{
	// The clamp comes before the conversion to u32: a slider value of -1 would otherwise become
	// 4294967295.
	for (s32 i = 0; i < VOLUME_SLIDER_COUNT; ++i)
		*locAudioVolume(*myLive, i) = u32(std::clamp(myVolumeSliders[i]->GetValue(), 0, 10));
	myLive->myVoipThreshold = SliderToThreshold(myThresholdSlider->GetValue(), myThresholdSlider->myMaxValue);
	// An index outside 0 to 2 leaves the stored subtitle choice as it was.
	const s32 subtitles = mySubtitles->GetSelectedIndex();
	if (subtitles >= 0 && subtitles < 3)
		myLive->myShowCutsceneSubtitles = subtitles;
	for (s32 i = 0; i < CHECK_COUNT; ++i)
		*locAudioCheck(*myLive, i) = myChecks[i]->IsChecked();
}

void PL_OptionsAudioHandler::PrivSetTransmissionMode()
{
	QVoip_Client* client = myContext.myVoiceClient ? myContext.myVoiceClient() : nullptr;
	if (client)
		client->SetTransmissionMode(
			myLive->myAutoActivateVoipFlag ? QVoip_Client::MODE_VOICE_ACTIVATION : QVoip_Client::MODE_PUSH_TO_TALK);
}

bool PL_OptionsAudioHandler::HandleEvent(QG_Event& anEvent)
{
	if (PLP_UIHandler* ui = PLP_UIHandler::GetInstance())
	{
		if (ui->AreGuisInputBlocked())
			return true;
		ui->CaptureMouse();
	}
	if (!myHasWidgetsFlag || !(anEvent.myFlags & FLAG_ACTIVATED))
		return true;
	if (anEvent.myWidgetId == myTestButton->GetId())
	{
		// With a voice-chat client the test goes through it: the player's
		// voice is switched on while it runs and given back after.
		if (QVoip_Client* client = myContext.myVoiceClient ? myContext.myVoiceClient() : nullptr)
		{
			// myTestFlag still holds the state before this click, so true means that the test is
			// ending. The saved flag must be read before the voice is switched on, or the old
			// state would be lost.
			if (myTestFlag)
				client->SetLocalVoiceFlag(mySavedVoiceOffFlag);
			else
			{
				mySavedVoiceOffFlag = client->IsLocalVoiceOff();
				client->SetLocalVoiceFlag(false);
			}
		}
		myTestFlag = !myTestFlag;
		if (!myTestFlag)
			myMeter->SetState(STATE_HIDDEN);
		// Refreshes the button's label for the new state; returning here keeps a test click from
		// storing options or setting up the sound.
		return SetValues();
	}
	if (anEvent.myWidgetId == Id("myButton_Default"))
	{
		PL_OptionsPages::Ask(myContext, "myResetDefaults", this);
		return true;
	}
	// Stores the whole page whichever widget sent the event. This must come before
	// PrivSetTransmissionMode, which reads myAutoActivateVoipFlag from the live options. If the
	// sound setup fails, the new values stay stored but the mode is not sent.
	PrivStore();
	if (myContext.mySetupSound && !myContext.mySetupSound())
		return false;
	PrivSetTransmissionMode();
	return true;
}

bool PL_OptionsAudioHandler::Update()
{
	QVoip_AudioDevice* device = myContext.myVoiceDevice ? myContext.myVoiceDevice() : nullptr;
	if (!myHasWidgetsFlag || !myTestFlag || !device)
	{
		if (myHasWidgetsFlag)
			myMeter->SetState(STATE_HIDDEN);
		return true;
	}
	const f64 now = QI_Time::ourRealCurrentTime;
	if (now - myLastReadTime > 0.1)
	{
		// The capacity is counted in bytes, the array in 16-bit samples: 8192 bytes are 4096
		// samples.
		s16 samples[CAPTURE_BYTES / 2];
		QVoip_AudioDevice::CaptureRecord record;
		record.myDestination = samples;
		record.myCapacity = CAPTURE_BYTES;
		s32 peak = 0;
		if (device->FetchRecordedData(record))
			for (s32 i = 0; i < record.myBytesFetched / 2; ++i)
				peak = std::max(peak, std::abs(s32(samples[i])));
		// A peak of 16384 with an output volume of 5 gives 0.5 * 0.5 = 0.25. A failed or empty
		// fetch leaves the peak at 0, so the meter drops to zero.
		myLevel = std::min(1.0f, f32(peak) / 32768.0f * (f32(myLive->myVoipOutVolume) * 0.1f));
		myLastReadTime = now;
	}
	myMeter->SetState(STATE_NORMAL);
	myMeter->SetWidthRaw(myMeterBack->myWidth * myLevel);
	// The colour runs from green to red. Level 0.25 gives red 63 and green 191; their sum, 254,
	// fills the top byte and cannot pass 255 because the two shares add up to 1.
	const u32 red = u32(myLevel * 255.0f);
	const u32 green = u32((1.0f - myLevel) * 255.0f);
	myMeter->myColor = ((red + green) << 24) | (red << 16) | (green << 8);
	return true;
}

void PL_OptionsAudioHandler::OnQuestionResponse(s32 aKind)
{
	if (aKind == TVNVORN_GenericQuestion::KIND_YES)
		ResetToDefaults();
}

// Writes the defaults first, then passes them to the sound setup, the client and the widgets.
// Unlike in HandleEvent, a failed sound setup does not stop the later steps.
void PL_OptionsAudioHandler::ResetToDefaults()
{
	if (!myLive)
		return;
	myLive->ResetToDefaults(false, false, true);
	if (myContext.mySetupSound)
		(void)myContext.mySetupSound();
	PrivSetTransmissionMode();
	(void)SetValues();
}

bool PL_OptionsAudioHandler::Deactivate()
{
	QVoip_AudioDevice* device = myContext.myVoiceDevice ? myContext.myVoiceDevice() : nullptr;
	QVoip_Client* client = myContext.myVoiceClient ? myContext.myVoiceClient() : nullptr;
	if (device && !client)
		(void)device->SetInputEnabled(false);
	// Must run before myTestFlag is cleared: outside a running test mySavedVoiceOffFlag may be
	// stale, and restoring it would change the player's voice setting.
	if (myTestFlag && client)
		client->SetLocalVoiceFlag(mySavedVoiceOffFlag);
	myTestFlag = false;
	if (myContext.mySaveProfile)
		(void)myContext.mySaveProfile();
	return true;
}
