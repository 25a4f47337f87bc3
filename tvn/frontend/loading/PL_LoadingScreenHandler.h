// PL_LoadingScreenHandler: the loading screen "Loading" of a match. While
// the match loads on the play mode's loading thread it shows the mission's
// loading slides cross-fading on two layers, a gauge that follows the
// reported progress smoothly (the global loading-progress callback, which
// only stores the number) and, in multiplayer, a message of the day. When
// loading is done the match starts at once or after the user's click
// (LoadingComplete, ClickOK); a failed start leaves the match
// ("EVENT_GAME_EXIT").
//
// One instance (GetInstance, cleared by the destructor). The timers read
// the frame clock's real time (QI_Time::ourRealCurrentTime; its game time
// stands still while a match loads). While it runs until loading is complete the
// screen is a log listener that does nothing with the lines. The mission's
// loading music plays on the application's music track and fades out as
// the match starts; its voice-overs play one after another on the screen's
// own track until loading is complete. Main thread only, but for SetLoadingProgress.
#pragma once

#include "PL_FrontEndContext.h"
#include "QC_Debug.h"
#include "QG_Handler.h"

#include <atomic>
#include <memory>

class Ice;
class PLP_Player;
class PLP_SoundTrack;
class QG_Button;
class QG_TextInput;
class QG_TextList;
class QG_TextLabel;
class QG_Widget;

class PL_LoadingScreenHandler : public QG_Handler, public QC_DebugListener
{
public:
	explicit PL_LoadingScreenHandler(const PL_FrontEndContext& aContext);
	~PL_LoadingScreenHandler() override;

	static PL_LoadingScreenHandler* GetInstance() { return ourInstance.load(); }

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// The log listener: the lines are not used.
	void DebugMessage(const char* /*aText*/) override {}
	void Close() override {}
	void Flush() override {}
	bool IsListening() const { return myIsListeningFlag; }

	// Prepares the screen for one mission (after the GUI is active). While
	// the screen waits for the match's briefing (the context's
	// myTakeLoadingBriefing), a null briefing only prepares it: the
	// briefing sets it up again when the match hands it over.
	void Setup(const Ice* aBriefing, bool aIsMultiplayerFlag);
	// Loading is done: with aStartNowFlag the match starts now, otherwise
	// at the user's click. False when the start failed.
	bool LoadingComplete(bool aStartNowFlag, s32 aTeam);
	// The continue step; false on failure.
	bool ClickOK();

	// The end of a match's loading for its view, called by the play mode
	// that finished loading: while the loading screen runs it finishes the
	// view itself (LoadingComplete, ClickOK) and nothing happens here.
	// Without a running screen (a run without window) the view takes input,
	// is no longer loading and makes its in-game screens at once. False
	// when those cannot be made (logged).
	static bool FinishView(PLP_Player& aView);

	// The loading code's report (any thread): stored for the gauge.
	static void SetLoadingProgress(f32 aPercent);

	bool IsRunning() const { return myIsRunningFlag; }
	const Ice* GetBriefing() const { return myBriefing; }
	s32 GetSlideIndex() const { return mySlideIndex; }
	// The briefing's voice-over last started (-1 none) and its track.
	s32 GetVoiceOverIndex() const { return myVoiceOverIndex; }
	const PLP_SoundTrack& GetVoiceOverTrack() const { return *myVoiceOverTrack; }
	f32 GetLayerAlpha(s32 aLayer) const;
	bool IsLoadingComplete() const { return myLoadingCompleteFlag; }
	f32 GetShownProgress() const { return myShownProgress; }
	f32 GetTargetProgress() const { return myTargetProgress.load(); }
	// The gauge's width as drawn.
	f32 GetGaugeWidth() const;
	bool IsChatShown() const;
	bool IsTalking() const { return myIsTalkingFlag; }

private:
	void PrivSmoothProgress();
	void PrivUpdateSlides();
	void PrivStartSlide(s32 aLayer);
	void PrivFailContinue();
	// The next voice-over once the track plays none; the track's end.
	void PrivUpdateVoiceOvers();
	void PrivStopVoiceOvers();
	void PrivStopListening();
	// The loading music fades out (when the screen started it).
	void PrivFadeOutMusic();
	// The view of the match starts: input, loading done, its screens.
	static bool PrivStartView(PLP_Player* aView);
	// A key or mouse button went down this frame.
	static bool PrivAnyInputPressed();
	// The chat: shown while the match's voice-chat client is connected;
	// texts sent from the input and received from the client.
	void PrivUpdateChat();
	void PrivSendChat();
	void PrivAddChatLine(const std::u16string& aLine);
	void PrivSetTalking(bool aTalkingFlag);

	PL_FrontEndContext myContext;
	bool myIsMultiplayerFlag = false;
	QG_Widget* myBackgrounds[2] = {};
	QG_TextLabel* myInfoLabel = nullptr;
	QG_TextLabel* mySinglePlayerTextLabel = nullptr;
	QG_TextLabel* myMotdLabel = nullptr;
	QG_Widget* myGauge = nullptr;
	QG_Widget* myGaugeBackground = nullptr;
	f32 myGaugeWidth = 0.0f;
	f32 myGaugeHeight = 0.0f;
	QG_Button* myOkButton = nullptr;
	QG_Button* mySendChatButton = nullptr;
	QG_TextInput* myChatInput = nullptr;
	QG_TextList* myChatHistory = nullptr;
	QG_Widget* myChatBackground = nullptr;
	QG_Button* myPushToTalkButton = nullptr;
	QG_Widget* myChatBackground2 = nullptr;
	bool myIsTalkingFlag = false;
	bool myPushToTalkHoverFlag = false;
	std::atomic<f32> myTargetProgress{1.0f};
	f32 myShownProgress = 0.0f;
	f32 myLastProgressTime = 0.0f;
	bool myIsRunningFlag = false;
	bool myIsListeningFlag = false;
	bool myMusicFlag = false;
	s32 myTeam = -1;
	const Ice* myBriefing = nullptr;
	// Waiting for the match's briefing (set at activation when the context
	// can hand it over).
	bool myAwaitingBriefingFlag = false;
	Ice* myMotdData = nullptr;
	const Ice* myMotdMessages = nullptr;
	s32 mySlideIndex = -1;
	std::unique_ptr<PLP_SoundTrack> myVoiceOverTrack;
	s32 myVoiceOverIndex = -1;
	s32 mySlideState[2] = {3, 3};
	f32 mySlideStartTime[2] = {};
	f32 mySlideDuration[2] = {};
	bool myLoadingCompleteFlag = false;
	bool mySlidesFinishedFlag = false;

	static std::atomic<PL_LoadingScreenHandler*> ourInstance;
};
