// TVNP_GameChatHandler: the in-game text chat panel (see the header).
#include "TVNP_GameChatHandler.h"

#include "TVNP_ScreenWidget.h"
#include "PLP_ChatManager.h"
#include "PLP_Player.h"
#include "PLP_UIHandler.h"
#include "PLP_VoiceChat.h"
#include "TVNP_GameMode.h"
#include "TVNP_Request.h"
#include "TVNP_VoteHandler.h"

#include "PLCO_IGame.h"
#include "PLCO_PlayerInfo.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QG_Widget.h"
#include "QVoip_Client.h"

namespace
{
	constexpr s32 locShown = 0;
	constexpr s32 locHidden = 2;
	constexpr u32 locReleased = QG_Event::FLAG_BUTTON_UP;
	constexpr u32 locPressed = QG_Event::FLAG_BUTTON_DOWN;
	// The voice client's push-to-talk transmission mode.
	constexpr s32 locPushToTalkMode = 1;
}

TVNP_GameChatHandler::TVNP_GameChatHandler(QG_Manager* aManager, PLP_Player& aView)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
{
}

bool TVNP_GameChatHandler::PrivFindWidgets()
{
	bool foundFlag = true;
	// W is deduced from the member passed in, so each lookup asks for exactly the type of the
	// field it fills. There is no early exit: a miss only clears foundFlag and the remaining names
	// are still looked up.
	auto find = [this, &foundFlag]<typename W>(W*& aWidget, const char* aName) {
		TVNP_FindScreenWidget(myGui, aName, aWidget, foundFlag);
	};
	find(myHistory, "ChatHistory");
	find(myChatInput, "ChatBox");
	find(mySendButton, "SendChatBtn");
	find(myTeamCheck, "myTeamCheck");
	find(myAllCheck, "myAllCheck");
	find(myTeamLabel, "team");
	find(myAllLabel, "all");
	find(myBackground, "chatBg");
	find(myPushToTalk, "myButton_PushToTalk");
	find(myBackground03, "chatBg03");
	find(myPositionPlate, "myPlate_RequestWriteToPosBg");
	find(myPositionLabel, "myText_RequestWriteToPosLabel");
	find(myPositionInput, "myInput_RequestWriteToPos");
	return foundFlag;
}

bool TVNP_GameChatHandler::Activate()
{
	// The setup below runs once, at the first success. A later activation leaves the widgets and
	// the chat state as they are.
	if (myWidgetsFoundFlag)
		return true;
	if (!PrivFindWidgets())
		return false;
	for (QG_Widget* widget : std::initializer_list<QG_Widget*>{ myHistory, myChatInput, mySendButton, myPushToTalk, myBackground03,
			 myTeamCheck, myAllCheck, myTeamLabel, myAllLabel, myBackground })
		widget->SetState(locHidden);
	myPositionInput->SetMaxLength(POSITION_TEXT_LENGTH);
	myWidgetsFoundFlag = true;
	return true;
}

bool TVNP_GameChatHandler::Deactivate()
{
	// Ends a transmission begun with the button, which would otherwise stay on after the panel is
	// gone.
	if (myTalkingFlag)
		StopTalking();
	return true;
}

bool TVNP_GameChatHandler::IsPanelShown() const
{
	// The input line stands for the whole panel, because PrivSetChatOpen switches its widgets
	// together.
	return myWidgetsFoundFlag && myChatInput->GetState() == locShown;
}

s32 TVNP_GameChatHandler::PrivChatState() const
{
	// The handler's mode wins whenever there is a handler. PrivSetChatState writes both places,
	// but a change made by the handler itself does not reach myOwnChatState.
	const PLP_UIHandler* handler = myView.GetUIHandler();
	return handler ? handler->GetChatMode() : myOwnChatState;
}

void TVNP_GameChatHandler::PrivSetChatState(s32 aState)
{
	myOwnChatState = aState;
	if (PLP_UIHandler* handler = myView.GetUIHandler())
		handler->SetChatMode(aState);
}

bool TVNP_GameChatHandler::PrivIsGameOver() const
{
	TVNP_GameMode* mode = myView.GetClientGameMode();
	return mode && mode->IsGameOver();
}

// Sends nothing itself: the send button only moves the state to STATE_SEND, and the next Update
// that handles the chat state sends the line.
bool TVNP_GameChatHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFoundFlag)
		return true;
	const s32 id = anEvent.myWidgetId;
	const bool activatedFlag = (anEvent.myFlags & locReleased) != 0;
	if (activatedFlag && id == mySendButton->GetId() && PrivChatState() == STATE_OPEN)
		PrivSetChatState(STATE_SEND);
	else if (activatedFlag && id == myTeamCheck->GetId())
	{
		// After the match the team audience can't be chosen: the box is set back to the audience
		// in force, whatever the press did to it.
		if (PrivIsGameOver())
			myTeamCheck->SetChecked(myTeamAudienceFlag);
		else if (PrivChatState() == STATE_OPEN)
			PrivSetAudience(true);
	}
	else if (activatedFlag && id == myAllCheck->GetId() && PrivChatState() == STATE_OPEN)
		PrivSetAudience(false);
	else if (id == myPushToTalk->GetId())
	{
		// myTalkingFlag pairs the events, so a repeated press does not start twice and a release
		// without a start does nothing.
		if ((anEvent.myFlags & locPressed) && !myTalkingFlag)
			StartTalking();
		else if ((anEvent.myFlags & locReleased) && myTalkingFlag)
			StopTalking();
		// Has to be raised again between two updates, because Update clears it each time and stops
		// talking when it finds it unset.
		if (anEvent.myFlags & QG_Event::FLAG_POINTER_OVER)
			myPushToTalkHoveredFlag = true;
	}
	return true;
}

void TVNP_GameChatHandler::PrivSetAudience(bool aTeamFlag)
{
	myTeamAudienceFlag = aTeamFlag;
	myTeamCheck->SetChecked(aTeamFlag);
	myAllCheck->SetChecked(!aTeamFlag);
}

bool TVNP_GameChatHandler::Update()
{
	if (!myWidgetsFoundFlag)
		return true;
	PLP_UIHandler* handler = myView.GetUIHandler();
	// 1. The voice key held at opening talks until it is let go.
	if (PrivChatState() == STATE_OPEN && myTalkKeyHeldFlag && !(handler && handler->IsPushToTalkHeld()))
	{
		// myTalkKeyHeldFlag belongs to the key and myTalkingFlag to the button. Clearing the key's
		// flag below makes this release go out once. A view without a UI handler counts as the key
		// let go.
		if (PLP_VoiceChat* voice = PLP_VoiceChat::GetCurrent(); voice && voice->GetClient())
			voice->GetClient()->SetPushToTalk(false);
		myTalkKeyHeldFlag = false;
	}
	// 2. The position input takes the focus the frame after it was shown
	// (the key that opened it does not reach it).
	if (myPositionFocusPendingFlag && myManager)
	{
		(void)myManager->SetFocusWidget(myPositionInput);
		myPositionFocusPendingFlag = false;
	}
	// 3. The chat state, or the position text.
	if (myPositionInput->GetState() != locShown)
		PrivHandleChatState();
	else
	{
		// While the position input is shown, the chat state is not handled and waits. Enter counts
		// only with a text and a UI handler; otherwise the input stays open.
		const s32 state = myPositionInput->GetInputState();
		const char16_t* text = myPositionInput->GetText();
		if (state == QG_Editable::INPUT_ENTER && text && text[0] && handler)
		{
			myPositionInput->ResetInputState();
			// The text must be handed over before ShowPositionTextInput, which empties the input
			// it was read from.
			handler->CloseChatInput(text);
			ShowPositionTextInput(false);
		}
		else if (state == QG_Editable::INPUT_ESCAPE)
		{
			myPositionInput->ResetInputState();
			// Escape also drops the chosen request type, so no request is left waiting for a text.
			if (TVNP_Request* requests = myView.GetRequests())
				requests->SelectType(TVNP_Request::NO_TYPE);
			ShowPositionTextInput(false);
		}
	}
	// 4. New lines of the history.
	if (myHistory->GetState() == locShown)
		PrivAppendHistory();
	// 5. The pointer left the push-to-talk button.
	if (myTalkingFlag && !myPushToTalkHoveredFlag)
		StopTalking();
	// Cleared after the test above, so the flag covers one update. If no pointer event for the
	// button arrives before the next one, talking stops there.
	myPushToTalkHoveredFlag = false;
	return true;
}

void TVNP_GameChatHandler::PrivAppendHistory()
{
	const std::vector<std::u16string>& log = PLP_ChatManager::GetChatLog();
	const s32 shown = myHistory->GetItemCount();
	if (shown >= s32(log.size()))
		return;
	// Read before the new lines go in, as they can move the end away from the current view. A user
	// who has scrolled up to read keeps their place.
	const bool bottomFlag = myHistory->IsScrolledToBottom();
	for (size_t i = size_t(shown); i < log.size(); ++i)
		(void)myHistory->AddItem(0xFFFFFFFFu, 0, log[i].c_str());
	if (bottomFlag)
		myHistory->ScrollToBottom();
}

void TVNP_GameChatHandler::PrivSetChatOpen(bool anOpenFlag)
{
	QG_Widget* const panel[] = { myHistory, mySendButton, myTeamCheck, myAllCheck, myTeamLabel, myAllLabel, myBackground, myChatInput,
		myPushToTalk, myBackground03 };
	PLP_UIHandler* handler = myView.GetUIHandler();
	// Emptied on closing and on opening alike, so the refill below starts from an item count of 0
	// and no line appears twice.
	myHistory->Clear();
	if (!anOpenFlag)
	{
		for (QG_Widget* widget : panel)
			widget->SetState(locHidden);
		if (handler)
			handler->SetChatInputOpen(false);
		myTalkKeyHeldFlag = false;
		return;
	}
	PrivAppendHistory();
	for (QG_Widget* widget : panel)
		widget->SetState(locShown);
	// Needed besides PrivAppendHistory, which scrolls only if the list was at its end before the
	// lines were added.
	myHistory->ScrollToBottom();
	myChatInput->SetText(u"");
	myChatInput->ResetInputState();
	if (myManager)
		(void)myManager->SetFocusWidget(myChatInput);
	// Remembers a voice key already down, so that Update can end that transmission when the key is
	// let go.
	myTalkKeyHeldFlag = handler && handler->IsPushToTalkHeld();
}

void TVNP_GameChatHandler::PrivHandleChatState()
{
	switch (PrivChatState())
	{
	case STATE_OPEN_ALL:
	case STATE_OPEN_TEAM:
	{
		// Read before the state becomes STATE_OPEN below, after which the two ways of opening
		// can't be told apart.
		const bool teamFlag = PrivChatState() == STATE_OPEN_TEAM;
		PrivSetChatOpen(true);
		PrivSetAudience(teamFlag);
		PrivSetChatState(STATE_OPEN);
		// Must follow PrivSetChatOpen, which empties the input line.
		if (const std::u16string* pending = PLP_ChatManager::GetUnsentChatText(); pending && !pending->empty())
			myChatInput->SetText(pending->c_str());
		break;
	}
	case STATE_CLOSING:
		// Closed by the UI handler: the text typed stays for the next
		// opening.
		PrivSetChatOpen(false);
		PrivSetChatState(STATE_CLOSED);
		break;
	case STATE_OPEN:
	{
		const s32 state = myChatInput->GetInputState();
		if (state == QG_Editable::INPUT_EDITING)
		{
			// Saved on each update while the user types, so a close from outside through
			// STATE_CLOSING finds the text already kept.
			const char16_t* text = myChatInput->GetText();
			if (text && text[0])
			{
				const std::u16string pending(text);
				PLP_ChatManager::SetUnsentChatText(&pending);
			}
		}
		else if (state == QG_Editable::INPUT_ENTER || state == QG_Editable::INPUT_ESCAPE)
		{
			// PrivEndLine may leave the panel open after the match, and an Enter not reset here
			// would then be handled again at the next update.
			myChatInput->ResetInputState();
			if (state == QG_Editable::INPUT_ENTER)
				PrivSendLine();
			// Shared by Enter and Escape: both discard the unsent text, but only Enter has sent
			// the line first.
			PrivEndLine();
		}
		break;
	}
	case STATE_SEND:
		PrivSendLine();
		// Moves the state on to STATE_CLOSED or STATE_OPEN, so one press of the send button sends
		// one line.
		PrivEndLine();
		break;
	default:
		break;
	}
}

// Tries the routes in order: chat command, voice client, game. The first that applies ends the
// call, and an empty line goes nowhere.
void TVNP_GameChatHandler::PrivSendLine()
{
	const std::u16string line = myChatInput->GetText() ? myChatInput->GetText() : u"";
	if (line.empty())
		return;
	PLP_ChatManager* chat = PLP_ChatManager::GetInstance();
	if (chat && chat->ProcessChatLine(line.c_str()))
		return;
	const PLCO_PlayerInfo* own = myView.GetPlayerInfo();
	// Two cases take the voice route: a spectator who is no admin, and a match that both the game
	// mode and the vote handler report as over. Without a voice client the line still goes to the
	// game.
	const bool voiceRouteFlag =
		(myView.IsSpectator() && !(own && own->myAdminFlag)) || (PrivIsGameOver() && myView.GetVoteHandler().IsServerGameOver());
	PLP_VoiceChat* voice = PLP_VoiceChat::GetCurrent();
	if (voiceRouteFlag && voice && voice->GetClient())
	{
		// This route passes no sender, so the name is put into the text: "gg" from Ann becomes
		// "<Ann> gg". The audience flag plays no part here.
		const std::u16string text = u"<" + myView.GetDisplayName(myView.GetPlayerIndex()) + u"> " + line;
		voice->SetLocalName(text.c_str());
		return;
	}
	if (PLCO_IGame* game = myView.GetGame())
		(void)game->SendChat(&myView, line.c_str(), myTeamAudienceFlag);
}

void TVNP_GameChatHandler::PrivEndLine()
{
	PLP_VoiceChat* voice = PLP_VoiceChat::GetCurrent();
	const bool voiceClientFlag = voice && voice->GetClient();
	PLP_ChatManager::SetUnsentChatText(nullptr);
	// With the match over, the panel closes only if the server's game is over too and there is no
	// voice client. During play it closes after each line.
	if (PrivIsGameOver() && (!myView.GetVoteHandler().IsServerGameOver() || voiceClientFlag))
	{
		// The post-game chat: the panel stays open for everyone.
		myHistory->Clear();
		myChatInput->SetText(u"");
		if (myManager)
			(void)myManager->SetFocusWidget(myChatInput);
		// Matches HandleEvent, which refuses the team box once the match is over. The history
		// cleared above is refilled by the same Update, in its later history step.
		PrivSetAudience(false);
		PrivSetChatState(STATE_OPEN);
		return;
	}
	PrivSetChatOpen(false);
	PrivSetChatState(STATE_CLOSED);
}

void TVNP_GameChatHandler::ShowPositionTextInput(bool aShowFlag)
{
	if (!myWidgetsFoundFlag)
		return;
	// Emptied on showing and on hiding, so a text from an earlier request never reappears.
	myPositionInput->SetText(u"");
	for (QG_Widget* widget : std::initializer_list<QG_Widget*>{ myPositionPlate, myPositionLabel, myPositionInput })
		widget->SetState(aShowFlag ? locShown : locHidden);
	myPositionFocusPendingFlag = aShowFlag;
	// Applies to both directions: a hidden input must not keep the keys, and a shown one gets the
	// focus from the next Update through the pending flag.
	if (myManager && myManager->IsFocusWidget(myPositionInput))
		(void)myManager->SetFocusWidget(nullptr);
}

void TVNP_GameChatHandler::StartTalking()
{
	if (PLP_VoiceChat* voice = PLP_VoiceChat::GetCurrent(); voice && voice->GetClient()
		&& voice->GetClient()->GetTransmissionMode() == locPushToTalkMode)
		voice->GetClient()->SetPushToTalk(true);
	// Set even without a voice client or in another transmission mode, so the button's press and
	// release stay paired and IsTalking follows the button.
	myTalkingFlag = true;
}

void TVNP_GameChatHandler::StopTalking()
{
	// Other transmission modes are left alone, as in StartTalking. The mode is read afresh, so a
	// change of mode while talking means no release is sent here.
	if (PLP_VoiceChat* voice = PLP_VoiceChat::GetCurrent(); voice && voice->GetClient()
		&& voice->GetClient()->GetTransmissionMode() == locPushToTalkMode)
		voice->GetClient()->SetPushToTalk(false);
	myTalkingFlag = false;
}
