// TVNP_GameChatHandler: the in-game text chat panel (GUI "GameChat"): the
// history list, the line being typed, the send button, the two audience
// boxes (everyone, own team), the push-to-talk button and the small input
// for a text written at a map position that the request tools borrow.
//
// The UI handler opens and closes the panel through its chat mode (the chat
// state: 0 closed, 1 opening for everyone, 2 opening for the team, 3 open,
// 4 closing, 5 sending); the panel carries the state forward each frame. A
// view without a UI handler (a headless one) keeps the state in the panel.
// The history is the match's chat log (PLP_ChatManager::GetChatLog); the
// text typed and not sent is kept as the chat manager's unsent text and
// comes back the next time the panel opens. A line that is a chat command is
// run and never sent. After the match is decided the panel stays open for
// the post-game chat.
//
// Every widget of the table must exist with its type, else Activate fails
// ("Failed to find widget '%s'") and is tried again at the next activation.
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <string>

class PLP_Player;
class QG_Button;
class QG_CheckBox;
class QG_TextInput;
class QG_TextLabel;
class QG_TextList;
class QG_Widget;

class TVNP_GameChatHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "GameChat";
	enum : s32
	{
		STATE_CLOSED = 0,
		STATE_OPEN_ALL = 1,
		STATE_OPEN_TEAM = 2,
		STATE_OPEN = 3,
		STATE_CLOSING = 4,
		STATE_SEND = 5,
		POSITION_TEXT_LENGTH = 50,
	};

	TVNP_GameChatHandler(QG_Manager* aManager, PLP_Player& aView);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// The position-text input, shown when a request needs a text.
	void ShowPositionTextInput(bool aShowFlag);
	void StartTalking();
	void StopTalking();

	// The chat state (the UI handler's chat mode).
	s32 GetChatState() const { return PrivChatState(); }
	void SetChatState(s32 aState) { PrivSetChatState(aState); }
	bool AreWidgetsFound() const { return myWidgetsFoundFlag; }
	// 1: the line goes to the own team.
	bool IsTeamAudience() const { return myTeamAudienceFlag; }
	bool IsTalking() const { return myTalkingFlag; }
	bool IsPanelShown() const;
	QG_TextInput* GetChatInput() const { return myChatInput; }
	QG_TextList* GetHistoryList() const { return myHistory; }
	QG_CheckBox* GetTeamCheck() const { return myTeamCheck; }
	QG_CheckBox* GetAllCheck() const { return myAllCheck; }

private:
	bool PrivFindWidgets();
	s32 PrivChatState() const;
	void PrivSetChatState(s32 aState);
	bool PrivIsGameOver() const;
	void PrivSetChatOpen(bool anOpenFlag);
	void PrivSetAudience(bool aTeamFlag);
	void PrivHandleChatState();
	void PrivSendLine();
	void PrivEndLine();
	void PrivAppendHistory();

	PLP_Player& myView;
	QG_TextInput* myChatInput = nullptr;
	QG_Button* mySendButton = nullptr;
	QG_CheckBox* myTeamCheck = nullptr;
	QG_CheckBox* myAllCheck = nullptr;
	QG_TextLabel* myTeamLabel = nullptr;
	QG_TextLabel* myAllLabel = nullptr;
	QG_Widget* myBackground = nullptr;
	QG_TextList* myHistory = nullptr;
	QG_Button* myPushToTalk = nullptr;
	QG_Widget* myBackground03 = nullptr;
	QG_Widget* myPositionPlate = nullptr;
	QG_TextLabel* myPositionLabel = nullptr;
	QG_TextInput* myPositionInput = nullptr;
	bool myWidgetsFoundFlag = false;
	bool myTeamAudienceFlag = false;
	bool myPositionFocusPendingFlag = false;
	bool myTalkingFlag = false;
	bool myPushToTalkHoveredFlag = false;
	bool myTalkKeyHeldFlag = false;
	s32 myOwnChatState = STATE_CLOSED;
};
