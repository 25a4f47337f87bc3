/*
 * Runs the loading screen of a match: a smoothed gauge, slides on two layers, voice-overs, chat
 * with push-to-talk, and the wait for the user at the end. Activate finds the widgets and resets
 * the state, Setup takes the mission's briefing, and Update moves everything on once a frame.
 * LoadingComplete either starts the player's view at once or leaves that to ClickOK, which a key,
 * a click or the end of the slides triggers. The percentage arrives through a static callback that
 * finds the screen by ourInstance and stores it in an atomic for Update to read.
 */
#include "PL_LoadingScreenHandler.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "PLCO_ProfileManager.h"
#include "PLP_ChatManager.h"
#include "PLP_Player.h"
#include "PLP_SoundTrack.h"
#include "PL_AppStateNavigator.h"
#include "PL_FrontEndWidgets.h"
#include "PL_LoadingProgress.h"
#include "QC_Random.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"
#include "QR_Render.h"
#include "QS2_Engine.h"
#include "QVoip_Client.h"

#include <algorithm>

// The screen that the static functions act on; null while there is none.
std::atomic<PL_LoadingScreenHandler*> PL_LoadingScreenHandler::ourInstance{nullptr};

namespace
{
	// The screen's timers run on the frame clock's real time: its game time
	// stands at 0 while a match loads.
	f32 locNow()
	{
		return f32(QI_Time::ourRealCurrentTime.load());
	}

	// Every sound category at its volume of the game options times aScale
	// (effects for categories 0 and 1, music for 2, voices for 3 to 5)
	// over aFadeTime; nothing with the voice chat's mute option.
	void locScaleSoundCategories(PLCO_ProfileManager* aProfiles, f32 aScale, f32 aFadeTime)
	{
		if (!QS2_Engine::ourEngine || !aProfiles)
			return;
		const PLCO_GameOptions& options = aProfiles->GetGameOptions();
		if (options.myMuteVOIPFlag)
			return;
		const f32 volumes[6] = {f32(options.mySoundEffectsVolume), f32(options.mySoundEffectsVolume), f32(options.myMusicVolume),
			f32(options.myVoiceVolume), f32(options.myVoiceVolume), f32(options.myVoiceVolume)};
		for (u32 category = 0; category < 6; ++category)
			QS2_Engine::ourEngine->SetCategoryVolume(category, volumes[category] * aScale, aFadeTime, true);
	}

	// The time in a slide's member, 0 where the member is missing. Callers replace a fade of 0
	// with 0.1, since the alpha is divided by it.
	f32 locSlideTime(const Ice* aSlide, const char* aMember)
	{
		const Ice* member = Ice::GetMember(aSlide, aMember, Ice::FAIL_SILENT);
		return member ? Ice::GetValueFloat(member) : 0.0f;
	}
}

PL_LoadingScreenHandler::PL_LoadingScreenHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Loading")
	, myContext(aContext)
	, myVoiceOverTrack(std::make_unique<PLP_SoundTrack>())
{
	ourInstance.store(this);
}

PL_LoadingScreenHandler::~PL_LoadingScreenHandler()
{
	// The listener and the callback go first, as both lead back to this screen. A callback that is
	// not this class's own stays set.
	PrivStopListening();
	if (PL_LoadingProgress::GetCallback() == &PL_LoadingScreenHandler::SetLoadingProgress)
		PL_LoadingProgress::SetCallback(nullptr);
	// Clears the pointer only while it names this screen: if a second screen was made before the
	// first is destroyed, the pointer stays on the second.
	PL_LoadingScreenHandler* self = this;
	(void)ourInstance.compare_exchange_strong(self, nullptr);
	Ice::Delete(myMotdData);
}

void PL_LoadingScreenHandler::SetLoadingProgress(f32 aPercent)
{
	// Only the target is stored here; the widgets are left to PrivSmoothProgress on the next
	// frame. Without a screen the percentage is dropped.
	if (PL_LoadingScreenHandler* screen = ourInstance.load())
		screen->myTargetProgress.store(aPercent);
}

bool PL_LoadingScreenHandler::Activate()
{
	// Every widget is tried, so that the log names each missing one.
	bool foundFlag = PL_FrontEndWidgets::Find(myGui, "Background", myBackgrounds[0]) != nullptr;
	// Find stands left of the && so that it still runs after an earlier widget was missing.
	foundFlag = PL_FrontEndWidgets::Find(myGui, "Background2", myBackgrounds[1]) && foundFlag;
	foundFlag = PL_FrontEndWidgets::Find(myGui, "Info", myInfoLabel) && foundFlag;
	foundFlag = PL_FrontEndWidgets::Find(myGui, "TextSinglePlayer", mySinglePlayerTextLabel) && foundFlag;
	foundFlag = PL_FrontEndWidgets::Find(myGui, "Text", myMotdLabel) && foundFlag;
	foundFlag = PL_FrontEndWidgets::Find(myGui, "Gauge", myGauge) && foundFlag;
	foundFlag = PL_FrontEndWidgets::Find(myGui, "GaugeBG", myGaugeBackground) && foundFlag;
	foundFlag = PL_FrontEndWidgets::Find(myGui, "OkButton", myOkButton) && foundFlag;
	foundFlag = PL_FrontEndWidgets::Find(myGui, "SendChatBtn", mySendChatButton) && foundFlag;
	foundFlag = PL_FrontEndWidgets::Find(myGui, "ChatBox", myChatInput) && foundFlag;
	foundFlag = PL_FrontEndWidgets::Find(myGui, "ChatHistory", myChatHistory) && foundFlag;
	foundFlag = PL_FrontEndWidgets::Find(myGui, "chatBg", myChatBackground) && foundFlag;
	foundFlag = PL_FrontEndWidgets::Find(myGui, "myButton_PushToTalk", myPushToTalkButton) && foundFlag;
	foundFlag = PL_FrontEndWidgets::Find(myGui, "chatBg03", myChatBackground2) && foundFlag;
	if (!foundFlag)
		return false;

	myTargetProgress.store(1.0f);
	myShownProgress = 0.0f;
	myGaugeWidth = myGauge->myWidth;
	myGaugeHeight = myGauge->myHeight;
	myGauge->SetSizeRaw(0.0001f, myGaugeHeight);
	for (QG_Widget* widget : {static_cast<QG_Widget*>(myOkButton), myGauge, myGaugeBackground, static_cast<QG_Widget*>(myInfoLabel),
			 static_cast<QG_Widget*>(mySinglePlayerTextLabel), static_cast<QG_Widget*>(myMotdLabel)})
		widget->SetState(PL_FrontEndWidgets::STATE_HIDDEN);
	for (QG_TextLabel* label : {myInfoLabel, mySinglePlayerTextLabel, myMotdLabel})
		label->SetTextAndColor(u"", label->GetTextColor());
	myPushToTalkButton->SetState(PL_FrontEndWidgets::STATE_HIDDEN);
	myChatBackground2->SetState(PL_FrontEndWidgets::STATE_HIDDEN);
	myChatInput->Clear();
	myChatHistory->Clear();
	// The match's chat so far, and the text left unsent last time.
	PLP_ChatManager::TrimChatLog(100);
	for (const std::u16string& line : PLP_ChatManager::GetChatLog())
		(void)myChatHistory->AddItem(0xff000000u, 0, line.c_str());
	myChatHistory->ScrollToBottom();
	if (const std::u16string* unsent = PLP_ChatManager::GetUnsentChatText())
		myChatInput->SetText(unsent->c_str());
	myIsTalkingFlag = false;

	PL_LoadingProgress::SetCallback(&PL_LoadingScreenHandler::SetLoadingProgress);
	myLastProgressTime = locNow();
	myIsRunningFlag = true;
	// True only if the context has such a function. Update tests this flag before the call, so an
	// empty function is never called.
	myAwaitingBriefingFlag = static_cast<bool>(myContext.myTakeLoadingBriefing);
	myBriefing = nullptr;
	myLoadingCompleteFlag = false;
	mySlidesFinishedFlag = false;
	// Registers once, however often the screen is activated, until PrivStopListening takes it
	// back.
	if (!myIsListeningFlag)
		myIsListeningFlag = QC_Debug::AddDebugListener(this);
	PrivUpdateChat();
	(void)myManager->ActivateGui(PL_FrontEndWidgets::Id("Vornhold_Loading_Banner"), QG_Event::NoGuiId());

	if (!myMotdData)
	{
		// Loaded at the first activation and kept until the destructor. myMotdMessages points into
		// this data, so the data must not be deleted while the messages are in use.
		const char* file = Ice::GetMemberValue(myContext.myRoot, "myMotdFile", Ice::FAIL_LOG);
		myMotdData = file ? Ice::Create(file) : nullptr;
		// The messages are the root's "myMessages", or its first record's.
		const Ice* holder = Ice::GetMember(myMotdData, "myMessages", Ice::FAIL_SILENT) ? myMotdData
			: Ice::GetMemberAtIndex(myMotdData, 0);
		myMotdMessages = holder ? Ice::GetMember(holder, "myMessages", Ice::FAIL_SILENT) : nullptr;
		if (!myMotdMessages)
		{
			QC_ERROR("No messages of the day in '%s'", file ? file : "");
			Ice::Delete(myMotdData);
			myMotdData = nullptr;
			// A failed activation takes back the callback, the running flag and the listener, so
			// that no progress or debug output comes in for a screen that did not open.
			PL_LoadingProgress::SetCallback(nullptr);
			myIsRunningFlag = false;
			PrivStopListening();
			return false;
		}
	}

	// Both backgrounds fill a 16:9 box on the display.
	const f32 aspect = QR_Render::GetAspectRatio();
	// Left, top, width and height as shares of the display. On a 21:9 display (2.333) the width is
	// 1.778 / 2.333 = 0.762 and the left edge 0.119; on 4:3 the height is 1.333 * 0.5625 = 0.75
	// and the top 0.125. An aspect of 0 or less keeps the full display.
	f32 box[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	if (aspect > 16.0f / 9.0f)
	{
		box[2] = (16.0f / 9.0f) / aspect;
		box[0] = (1.0f - box[2]) / 2.0f;
	}
	else if (aspect > 0.0f && aspect < 16.0f / 9.0f)
	{
		box[3] = aspect * 0.5625f;
		box[1] = (1.0f - box[3]) / 2.0f;
	}
	for (QG_Widget* background : myBackgrounds)
	{
		background->SetPositionRaw(box[0], box[1]);
		background->SetSizeRaw(box[2], box[3]);
	}
	return true;
}

bool PL_LoadingScreenHandler::Deactivate()
{
	// From here on FinishView starts a view itself instead of leaving it to this screen.
	myIsRunningFlag = false;
	// The briefing belongs to the match's data, which may go now.
	myAwaitingBriefingFlag = false;
	myBriefing = nullptr;
	PrivStopVoiceOvers();
	PL_LoadingProgress::SetCallback(nullptr);
	PrivStopListening();
	myLoadingCompleteFlag = false;
	mySlidesFinishedFlag = false;
	// Covers a screen that closes without ClickOK. After PrivStartView the player may get this
	// call a second time.
	if (myContext.myPlayer)
		if (PLP_Player* player = myContext.myPlayer())
			player->SetLoadingDone();
	(void)myManager->DeactivateGui(PL_FrontEndWidgets::Id("Vornhold_Loading_Banner"));
	if (myChatInput)
	{
		const std::u16string unsent = myChatInput->GetText() ? myChatInput->GetText() : u"";
		PLP_ChatManager::SetUnsentChatText(unsent.empty() ? nullptr : &unsent);
	}
	// A button still held while the screen closes would otherwise leave push-to-talk on and the
	// game's sounds lowered.
	if (myIsTalkingFlag)
		PrivSetTalking(false);
	return true;
}

bool PL_LoadingScreenHandler::IsChatShown() const
{
	return myChatInput && myChatInput->GetState() != PL_FrontEndWidgets::STATE_HIDDEN;
}

void PL_LoadingScreenHandler::PrivAddChatLine(const std::u16string& aLine)
{
	(void)myChatHistory->AddItem(0xff000000u, 0, aLine.c_str());
	myChatHistory->ScrollToBottom();
}

// Callers check myIsTalkingFlag first, so this runs only on a change. An option volume of 8
// becomes 8 * 0.05 = 0.4 while talking and 0.8 afterwards, going down over a fade of 0.1 and back
// over 1.0. The volumes change even without a voice client.
void PL_LoadingScreenHandler::PrivSetTalking(bool aTalkingFlag)
{
	myIsTalkingFlag = aTalkingFlag;
	// The game's sounds at half their volume while talking.
	if (aTalkingFlag)
		locScaleSoundCategories(myContext.myProfiles, 0.05f, 0.1f);
	else
		locScaleSoundCategories(myContext.myProfiles, 0.1f, 1.0f);
	QVoip_Client* client = myContext.myVoiceClient ? myContext.myVoiceClient() : nullptr;
	if (client)
		client->SetPushToTalk(aTalkingFlag);
}

void PL_LoadingScreenHandler::PrivSendChat()
{
	QVoip_Client* client = myContext.myVoiceClient ? myContext.myVoiceClient() : nullptr;
	const char16_t* text = myChatInput->GetText();
	// Without a client or without text nothing is sent, and the input keeps what was typed.
	if (client && text && *text)
	{
		const std::u16string name = myContext.myLocalPlayerName ? myContext.myLocalPlayerName() : std::u16string();
		std::u16string line = u"<" + name + u"> " + text;
		// The limit counts the name as well: a name of 10 characters takes 13 with its brackets
		// and space, which leaves 498 for the text.
		if (line.size() > 511)
			line.resize(511);
		// The line is only queued here. The history is filled from the received events in
		// PrivUpdateChat.
		client->QueueText(line.c_str());
		myChatInput->Clear();
	}
	(void)myManager->SetFocusWidget(myChatInput);
}

void PL_LoadingScreenHandler::PrivUpdateChat()
{
	QVoip_Client* client = myContext.myVoiceClient ? myContext.myVoiceClient() : nullptr;
	// The chat is shown in client state 4 alone; with no client it is hidden too.
	const bool shownFlag = client && client->GetState() == 4;
	// Has to come before the states are set below: the input is still hidden only on the frame the
	// chat appears, so the focus is taken once and not pulled back every frame.
	if (shownFlag && myChatInput->GetState() == PL_FrontEndWidgets::STATE_HIDDEN)
		(void)myManager->SetFocusWidget(myChatInput);
	const s32 state = shownFlag ? PL_FrontEndWidgets::STATE_NORMAL : PL_FrontEndWidgets::STATE_HIDDEN;
	for (QG_Widget* widget : {static_cast<QG_Widget*>(mySendChatButton), static_cast<QG_Widget*>(myChatInput),
			 static_cast<QG_Widget*>(myChatHistory), myChatBackground, myChatBackground2, static_cast<QG_Widget*>(myPushToTalkButton)})
		widget->SetState(state);
	if (!client)
		return;
	std::vector<QVoip_Client::TextEvent> received;
	// Lines are fetched even while the chat is hidden. They go to the list and to the chat log,
	// from which Activate refills the list.
	client->FetchReceivedEvents(received);
	for (const QVoip_Client::TextEvent& event : received)
	{
		PrivAddChatLine(event.myText);
		PLP_ChatManager::AppendToChatLog(event.myText);
	}
	// Talking lasts while the button is held and the pointer stays on it.
	if (myIsTalkingFlag && !myPushToTalkHoverFlag)
		PrivSetTalking(false);
	// A pointer-over event has to set this again before the next frame's check, or talking ends.
	myPushToTalkHoverFlag = false;
}

void PL_LoadingScreenHandler::Setup(const Ice* aBriefing, bool aIsMultiplayerFlag)
{
	myIsMultiplayerFlag = aIsMultiplayerFlag;
	myBriefing = aBriefing;
	// Before Activate has found the widgets only the two values above are kept.
	if (!myGauge)
		return;
	// In single player the gauge stays hidden until a key or click shows it. LoadingComplete looks
	// at this state to decide on the continue button.
	const s32 gaugeState = aIsMultiplayerFlag ? PL_FrontEndWidgets::STATE_NORMAL : PL_FrontEndWidgets::STATE_HIDDEN;
	myGauge->SetState(gaugeState);
	myGaugeBackground->SetState(gaugeState);
	for (QG_TextLabel* label : {myInfoLabel, mySinglePlayerTextLabel, myMotdLabel})
	{
		label->SetTextAndColor(u"", label->GetTextColor());
		label->SetState(PL_FrontEndWidgets::STATE_HIDDEN);
	}
	if (aIsMultiplayerFlag)
	{
		myInfoLabel->SetState(PL_FrontEndWidgets::STATE_NORMAL);
		myMotdLabel->SetState(PL_FrontEndWidgets::STATE_NORMAL);
		const Ice* messages = myMotdMessages;
		const u32 count = messages ? Ice::GetNumMembers(messages, true) : 0;
		if (count > 0)
		{
			// With 5 messages and a random 0.5 this is 16383 % 5 = 3. The count is above 0 here,
			// so the remainder is defined.
			const u32 pick = u32(QC_Random::GetFloat() * 32767.0f) % count;
			const char16_t* text = Ice::GetValueLocString(Ice::GetMemberAtIndex(messages, pick));
			myMotdLabel->SetTextAndColor(text ? text : u"", myMotdLabel->GetTextColor());
		}
	}
	// State 3 on both layers together with index -1 is what makes PrivUpdateSlides start the first
	// slide.
	for (s32 layer = 0; layer < 2; ++layer)
	{
		myBackgrounds[layer]->ClearImage();
		myBackgrounds[layer]->myAlpha = 0.0f;
		mySlideState[layer] = 3;
		mySlideStartTime[layer] = 0.0f;
		mySlideDuration[layer] = 0.0f;
	}
	mySlideIndex = -1;
	PrivStopVoiceOvers();
	myVoiceOverIndex = -1;
	// Without slides there is no slide show to wait for: a screen without
	// its continue prompt goes on as soon as loading is complete.
	const Ice* slides = Ice::GetMember(aBriefing, "myLoadingSlides", Ice::FAIL_SILENT);
	mySlidesFinishedFlag = !slides || Ice::GetNumMembers(slides, true) == 0;
	if (!aBriefing)
	{
		// While Update still waits for the match to hand its briefing over, a missing one is
		// expected and not logged.
		if (!myAwaitingBriefingFlag)
			QC_LOG("DESIGNTEAM: No %s loading screen briefing found! Please edit mission stats for map!",
				aIsMultiplayerFlag ? "multiplayer" : "single player");
		return;
	}
	if (!myContext.mySoundTrack)
		return;
	const Ice* music = Ice::GetMember(aBriefing, "myLoadingScreenMusic", Ice::FAIL_SILENT);
	// A briefing without music stops the current track, while no briefing at all, handled above,
	// leaves it playing.
	if (!music)
	{
		QC_LOG("SOUNDTEAM: Missing loading screen song data! Please edit the Zadiv instance %s.myLoadingBriefing.myLoadingScreenMusic",
			aIsMultiplayerFlag ? "myMissionStats" : "mySinglePlayerData.mySinglePlayerMissionStats");
		myContext.mySoundTrack->Stop(0.0f);
		return;
	}
	PLP_SoundTrackDef track;
	track.Read(music);
	// Remembers whether the track was taken, so that PrivFadeOutMusic has something to fade.
	myMusicFlag = myContext.mySoundTrack->SetTrack(track);
}

void PL_LoadingScreenHandler::PrivStopListening()
{
	// LoadingComplete, Deactivate and the destructor all come here, so a repeated call has to do
	// nothing.
	if (!myIsListeningFlag)
		return;
	(void)QC_Debug::RemoveDebugListener(this);
	myIsListeningFlag = false;
}

void PL_LoadingScreenHandler::PrivFadeOutMusic()
{
	if (!myMusicFlag || !myContext.mySoundTrack)
		return;
	(void)myContext.mySoundTrack->FadeOut(2.5f);
	myMusicFlag = false;
}

void PL_LoadingScreenHandler::PrivSmoothProgress()
{
	const f32 now = locNow();
	// A clock that was set back gives a step of 0 instead of moving the gauge backwards.
	const f32 dt = std::max(0.0f, now - myLastProgressTime);
	myLastProgressTime = now;
	const f32 t = myTargetProgress.load();
	f32 s = myShownProgress;
	// The shown value never falls. Ahead of the target it creeps on, slower the further ahead it
	// is; behind it, it catches up faster the wider the gap, stops at the target, and jumps there
	// when more than 30 behind. Shown 40 with target 65 is 25 behind, so it moves at 15 a second
	// and stands at 41.5 after 0.1 s.
	if (s >= t + 10.0f)
		s += 0.3f * dt;
	else if (s >= t + 5.0f)
		s += 0.75f * dt;
	else if (s >= t)
		s += 1.5f * dt;
	else if (s < t - 30.0f)
		s = t;
	else if (s < t - 20.0f)
		s = std::min(t, s + 15.0f * dt);
	else if (s < t - 15.0f)
		s = std::min(t, s + 6.0f * dt);
	else if (s < t - 10.0f)
		s = std::min(t, s + 4.5f * dt);
	else
		s = std::min(t, s + 3.0f * dt);
	// Also bounds the creeping above, which has no limit of its own: a shown value that reaches
	// 99.9 is held at 100 even if the target is lower.
	if (t >= 99.9f || s >= 99.9f)
		s = 100.0f;
	myShownProgress = s;
	// The gauge is no longer resized once the continue button shows. The lower limit keeps its
	// width above 0 at 0 %.
	if (myOkButton->GetState() == PL_FrontEndWidgets::STATE_HIDDEN)
		myGauge->SetSizeRaw(std::max(0.001f, myGaugeWidth * s * 0.01f), myGaugeHeight);
}

f32 PL_LoadingScreenHandler::GetLayerAlpha(s32 aLayer) const
{
	return aLayer >= 0 && aLayer < 2 && myBackgrounds[aLayer] ? myBackgrounds[aLayer]->myAlpha : 0.0f;
}

f32 PL_LoadingScreenHandler::GetGaugeWidth() const
{
	return myGauge ? myGauge->myWidth : 0.0f;
}

void PL_LoadingScreenHandler::PrivStartSlide(s32 aLayer)
{
	const Ice* slides = Ice::GetMember(myBriefing, "myLoadingSlides", Ice::FAIL_SILENT);
	// Looks one slide ahead and moves the index only if that slide exists, so a call after the
	// last one changes nothing. From index -1 this is slide 0.
	const Ice* slide = slides ? Ice::GetMemberAtIndex(slides, u32(mySlideIndex + 1)) : nullptr;
	if (!slide)
		return;
	++mySlideIndex;
	f32 fadeIn = locSlideTime(slide, "myFadeInTime");
	// Written as a negated comparison so that a NaN is replaced as well as 0 and negative times.
	if (!(fadeIn > 0.0f))
	{
		QC_LOG("DESIGNTEAM: myFadeInTime must be > 0.0 in slide number %u", unsigned(mySlideIndex));
		fadeIn = 0.1f;
	}
	mySlideDuration[aLayer] = fadeIn;
	mySlideStartTime[aLayer] = locNow();
	mySlideState[aLayer] = 0;
	(void)myBackgrounds[aLayer]->SetImage(Ice::GetMemberValue(slide, "myImage", Ice::FAIL_SILENT));
	const char16_t* text = Ice::GetMemberValueLocString(slide, "myText", Ice::FAIL_SILENT);
	QG_TextLabel* label = myIsMultiplayerFlag ? myInfoLabel : mySinglePlayerTextLabel;
	if (myIsMultiplayerFlag || label->GetState() != PL_FrontEndWidgets::STATE_HIDDEN)
		label->SetTextAndColor(text ? text : u"", label->GetTextColor());
	myBackgrounds[aLayer]->myAlpha = 0.0f;
}

// Each layer runs through the states 0 fade in, 1 shown, 2 fade out and 3 empty. A layer that
// reaches 2 starts the next slide on the other, empty layer, so the two overlap. Only layer 0
// changes its alpha during a fade; layer 1 stands at 1 through both of its fades.
void PL_LoadingScreenHandler::PrivUpdateSlides()
{
	if (!myBriefing)
		return;
	const f32 now = locNow();
	const Ice* slides = Ice::GetMember(myBriefing, "myLoadingSlides", Ice::FAIL_SILENT);
	for (s32 layer = 0; layer < 2; ++layer)
	{
		const s32 other = 1 - layer;
		const f32 end = mySlideStartTime[layer] + mySlideDuration[layer];
		// The index belongs to the slide started last, which is the one fading in or shown. A
		// layer that is fading out does not read it.
		const Ice* slide = slides && mySlideIndex >= 0 ? Ice::GetMemberAtIndex(slides, u32(mySlideIndex)) : nullptr;
		QG_Widget* background = myBackgrounds[layer];
		switch (mySlideState[layer])
		{
		case 0:
			// Half a second into a fade of 2 s, 1.5 s remain and layer 0 has alpha 1 - 1.5 / 2 =
			// 0.25.
			if (now < end)
				background->myAlpha = layer == 0 ? 1.0f - (end - now) / mySlideDuration[layer] : 1.0f;
			else
			{
				background->myAlpha = 1.0f;
				mySlideDuration[layer] = locSlideTime(slide, "myTimeToShow");
				mySlideStartTime[layer] = now;
				mySlideState[layer] = 1;
			}
			break;
		case 1:
			background->myAlpha = 1.0f;
			if (now >= end)
			{
				f32 fadeOut = locSlideTime(slide, "myFadeOutTime");
				if (!(fadeOut > 0.0f))
				{
					QC_LOG("DESIGNTEAM: myFadeOutTime must be > 0.0 in slide number %u", unsigned(mySlideIndex));
					fadeOut = 0.1f;
				}
				mySlideDuration[layer] = fadeOut;
				mySlideStartTime[layer] = now;
				mySlideState[layer] = 2;
			}
			break;
		case 2:
			// Starting a slide puts the other layer into state 0, so for a slide with a successor
			// this branch runs once and the fade-out follows. For the last slide the other layer
			// stays empty and the branch runs on every frame.
			if (mySlideState[other] == 3)
			{
				// The last slide stays shown.
				background->myAlpha = 1.0f;
				// Lets Update continue without a prompt once loading is complete; taken back below
				// if another slide follows.
				mySlidesFinishedFlag = true;
				if (slides && u32(mySlideIndex + 1) < Ice::GetNumMembers(slides, true))
				{
					mySlidesFinishedFlag = false;
					PrivStartSlide(other);
				}
			}
			else if (now < end)
				background->myAlpha = layer == 0 ? (end - now) / mySlideDuration[layer] : 1.0f;
			else
			{
				mySlideDuration[layer] = 0.0f;
				mySlideStartTime[layer] = 0.0f;
				mySlideState[layer] = 3;
			}
			break;
		default:
			// Both layers empty before any slide has started. Layer 0 is looked at first, so it
			// gets the first slide.
			if (mySlideState[other] == 3 && mySlideIndex < 0)
				PrivStartSlide(layer);
			else if (mySlideState[other] != 2)
				background->myAlpha = 0.0f;
			break;
		}
	}
}

bool PL_LoadingScreenHandler::Update()
{
	if (!myIsRunningFlag || !myGauge)
		return true;
	if (!myLoadingCompleteFlag && myContext.myOnlineMapLoading)
		myContext.myOnlineMapLoading();
	// The match hands its briefing over once it has read its mission.
	const Ice* briefing = nullptr;
	if (myAwaitingBriefingFlag && myContext.myTakeLoadingBriefing(briefing))
	{
		myAwaitingBriefingFlag = false;
		// Comes before the slides and voice-overs are updated, so that they start from the new
		// briefing on this same frame.
		Setup(briefing, myIsMultiplayerFlag);
	}
	PrivSmoothProgress();
	PrivUpdateSlides();
	PrivUpdateVoiceOvers();
	PrivUpdateChat();
	// A text typed while the chat input had the keyboard focus.
	if (myChatInput->myInputState == QG_Editable::INPUT_ENTER)
	{
		// Set back before sending, so that one Enter sends one line.
		myChatInput->myInputState = QG_Editable::INPUT_IDLE;
		PrivSendChat();
	}
	// Keys typed into the chat are not a continue.
	const bool inputFlag = PrivAnyInputPressed() && !myManager->IsFocusWidget(myChatInput);
	// Before loading completes a key or click shows the gauge.
	if (!myLoadingCompleteFlag && inputFlag)
	{
		myGauge->SetState(PL_FrontEndWidgets::STATE_NORMAL);
		myGaugeBackground->SetState(PL_FrontEndWidgets::STATE_NORMAL);
	}
	// Loading complete and waiting for the user: a key, a click, or the
	// slide show's end while no prompt is shown continues.
	const bool slidesEndFlag = mySlidesFinishedFlag && myOkButton->GetState() == PL_FrontEndWidgets::STATE_HIDDEN;
	// With the continue button shown only a key or click counts. If loading completed while the
	// gauge was hidden, there is no button and the end of the slides is enough.
	if (myLoadingCompleteFlag && (inputFlag || slidesEndFlag))
	{
		if (!ClickOK())
		{
			PrivFailContinue();
			return false;
		}
	}
	return true;
}

bool PL_LoadingScreenHandler::HandleEvent(QG_Event& anEvent)
{
	// The button's events end here, so that pressing it to talk neither shows the gauge nor
	// continues.
	if (myPushToTalkButton && anEvent.myWidgetId == myPushToTalkButton->GetId())
	{
		// Kept for PrivUpdateChat, which ends the talking on a frame without this event.
		if (anEvent.myFlags & PL_FrontEndWidgets::FLAG_POINTER_OVER)
			myPushToTalkHoverFlag = true;
		if ((anEvent.myFlags & PL_FrontEndWidgets::FLAG_PRESSED) && !myIsTalkingFlag)
			PrivSetTalking(true);
		else if ((anEvent.myFlags & PL_FrontEndWidgets::FLAG_RELEASED) && myIsTalkingFlag)
			PrivSetTalking(false);
		return true;
	}
	// The chat's own widgets do not continue.
	if (mySendChatButton && anEvent.myWidgetId == mySendChatButton->GetId())
	{
		if (anEvent.myFlags & PL_FrontEndWidgets::FLAG_ACTIVATED)
			PrivSendChat();
		return true;
	}
	if (myChatInput && anEvent.myWidgetId == myChatInput->GetId())
		return true;
	const bool inputFlag = (anEvent.myFlags & (PL_FrontEndWidgets::FLAG_ACTIVATED | PL_FrontEndWidgets::FLAG_PRESSED |
		PL_FrontEndWidgets::FLAG_ENTER | PL_FrontEndWidgets::FLAG_ESCAPE)) != 0;
	if (!inputFlag || !myGauge)
		return true;
	// The same two steps as in Update, for input that reaches the screen as a gui event: show the
	// gauge while loading, continue afterwards.
	if (!myLoadingCompleteFlag)
	{
		myGauge->SetState(PL_FrontEndWidgets::STATE_NORMAL);
		myGaugeBackground->SetState(PL_FrontEndWidgets::STATE_NORMAL);
		return true;
	}
	if (!ClickOK())
	{
		PrivFailContinue();
		return false;
	}
	return true;
}

void PL_LoadingScreenHandler::PrivUpdateVoiceOvers()
{
	const Ice* voiceOvers = Ice::GetMember(myBriefing, "myVoiceOvers", Ice::FAIL_SILENT);
	// Once loading is complete no further voice-over starts, as LoadingComplete has just stopped
	// the current one.
	if (!voiceOvers || myLoadingCompleteFlag)
		return;
	// The track returns to what it covered and lets a finished sound go;
	// its return time runs on the game time, which stands while a match
	// loads, so a voice-over that has ended counts as none.
	myVoiceOverTrack->Update();
	const QS2_SoundInstance* playing = myVoiceOverTrack->GetInstance();
	if (playing && playing->IsPlaying())
		return;
	const Ice* next = Ice::GetMemberAtIndex(voiceOvers, u32(myVoiceOverIndex + 1));
	if (!next)
		return;
	// Moves on before the track is set, so a voice-over that cannot be played is skipped instead
	// of being tried again every frame.
	++myVoiceOverIndex;
	PLP_SoundTrackDef track;
	track.Read(next);
	(void)myVoiceOverTrack->SetTrack(track);
}

void PL_LoadingScreenHandler::PrivStopVoiceOvers()
{
	myVoiceOverTrack->Stop(0.0f);
	myVoiceOverTrack->StopSound();
}

bool PL_LoadingScreenHandler::LoadingComplete(bool aStartNowFlag, s32 aTeam)
{
	// Makes Update and HandleEvent treat the next key or click as a continue and keeps voice-overs
	// from starting again.
	myLoadingCompleteFlag = true;
	PrivStopVoiceOvers();
	PrivStopListening();
	myTeam = aTeam;
	bool successFlag = true;
	PLP_Player* player = myContext.myPlayer ? myContext.myPlayer() : nullptr;
	if (aStartNowFlag)
	{
		PrivFadeOutMusic();
		// A view that fails to start still closes the screen here; the caller learns of it from
		// the result, and no exit event is set.
		successFlag = PrivStartView(player);
		(void)myManager->DeactivateGui(myGuiId);
	}
	else
	{
		// The player stays without input until PrivStartView enables it again.
		if (player)
			player->SetInputEnabled(false);
		// Has to be asked before the gauge is hidden below. The button appears only where the
		// gauge was visible: in multiplayer, or after a key or click in single player.
		if (myGauge && myGauge->GetState() != PL_FrontEndWidgets::STATE_HIDDEN)
			myOkButton->SetState(PL_FrontEndWidgets::STATE_NORMAL);
	}
	if (myGauge)
	{
		myGauge->SetState(PL_FrontEndWidgets::STATE_HIDDEN);
		myGaugeBackground->SetState(PL_FrontEndWidgets::STATE_HIDDEN);
	}
	return successFlag;
}

// Closes the screen only if the view started. On failure both callers go on to PrivFailContinue,
// which closes it and asks for the exit.
bool PL_LoadingScreenHandler::ClickOK()
{
	PrivFadeOutMusic();
	PLP_Player* player = myContext.myPlayer ? myContext.myPlayer() : nullptr;
	if (!PrivStartView(player))
		return false;
	(void)myManager->DeactivateGui(myGuiId);
	return true;
}

bool PL_LoadingScreenHandler::PrivStartView(PLP_Player* aView)
{
	// Without a player there is nothing to start, which counts as success.
	if (!aView)
		return true;
	aView->SetInputEnabled(true);
	aView->SetLoadingDone();
	// A view that keeps its core (made without its player data, as headless
	// runs make it) has no screens to make.
	if (!aView->IsInitialised() || aView->SetUpGuis())
		return true;
	QC_ERROR("Failed to init player's GUIs");
	return false;
}

bool PL_LoadingScreenHandler::FinishView(PLP_Player& aView)
{
	PL_LoadingScreenHandler* screen = ourInstance.load();
	// A running screen starts the view itself, in LoadingComplete or ClickOK, so this only reports
	// success; otherwise the view is started here.
	if (screen && screen->myIsRunningFlag)
		return true;
	return PrivStartView(&aView);
}

// Looks at every button of the keyboard and the mouse. A missing input system or device counts as
// nothing pressed.
bool PL_LoadingScreenHandler::PrivAnyInputPressed()
{
	QI_Input* input = QI_Input::GetInstance();
	if (!input)
		return false;
	for (s32 kind : {s32(QI_InputDevice::KIND_KEYBOARD), s32(QI_InputDevice::KIND_MOUSE)})
	{
		const QI_InputDevice* device = input->FindDevice(kind);
		for (s32 i = 0; device && i < device->GetButtonCount(); ++i)
			if (device->WasButtonPressed(i))
				return true;
	}
	return false;
}

void PL_LoadingScreenHandler::PrivFailContinue()
{
	QC_ERROR("FAILED! Setting event EVENT_GAME_EXIT from loading screen");
	(void)myManager->DeactivateGui(myGuiId);
	// Without a navigator the screen only closes and no exit is asked for.
	if (myContext.myNavigator)
		myContext.myNavigator->SetEvent(EVENT_GAME_EXIT);
}
