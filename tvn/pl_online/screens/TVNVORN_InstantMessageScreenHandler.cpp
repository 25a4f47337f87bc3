/*
 * Runs an instant message window, in one form for the menus and one for a match, chosen by
 * myInGameFlag. SetupConversation names the partner in the heading and redraws the lines kept in
 * the shared history. Received messages enter through AddIncomingMessage and typed ones through
 * SendTypedMessage; both build a line, store it and show it. Update watches the input field for
 * Enter and Escape, and HandleEvent watches the buttons. Activate must have found the widgets
 * before SetupConversation can do anything.
 */
#include "TVNVORN_InstantMessageScreenHandler.h"

#include "PLP_UIHandler.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QVH_Clock.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "TVNVORN_InstantMessageHistory.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_Template.h"

#include <ctime>

TVNVORN_InstantMessageScreenHandler* TVNVORN_InstantMessageScreenHandler::ourInstances[2] = {};

namespace
{
	// The first row is for the menu window, the second for the in-game one. The order in a row is
	// fixed by the indices in PrivInit: output, input, send, heading, close.
	const char* const locWidgets[2][5] = {
		{"myInstantMessageList", "myInstantMessageInput", "myButton_Send", "myInstantMessageWindowLabel", "myCloseButton"},
		{"myTextList_IMOutput", "myTextInput_IMInput", "myButton_IMSend", "myText_IMHeading", "myButton_CloseIM"},
	};

	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		// The null test lets events arrive before the widgets are found; they then match no
		// button.
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}

	std::u16string locLine(const std::u16string& aTime, const std::u16string& aName, const std::u16string& aText)
	{
		// The limit covers the whole line, time and name included, as in "14:05 Anna: hello"; an
		// overlong message loses its end.
		return (aTime + u" " + aName + u": " + aText).substr(0, TVNVORN_InstantMessageHistory::MAX_LINE_LENGTH);
	}
} // namespace

TVNVORN_InstantMessageScreenHandler::TVNVORN_InstantMessageScreenHandler(
	QG_Manager* aManager, const char* aGuiName, bool anInGameFlag)
	: QG_Handler(aManager, aGuiName)
	, myInGameFlag(anInGameFlag)
{
	// Does nothing if the other window has already made the history.
	TVNVORN_InstantMessageHistory::Create();
	ourInstances[anInGameFlag ? 1 : 0] = this;
}

TVNVORN_InstantMessageScreenHandler::~TVNVORN_InstantMessageScreenHandler()
{
	QC_LOG("~TVNVORN_InstantMessageScreenHandler");
	// Ends the history for both windows. A window that outlives this one gets null from
	// GetInstance, which is why each use tests for it.
	TVNVORN_InstantMessageHistory::Destroy();
	TVNVORN_InstantMessageScreenHandler*& instance = ourInstances[myInGameFlag ? 1 : 0];
	if (instance == this)
		instance = nullptr;
}

std::u16string TVNVORN_InstantMessageScreenHandler::FormatTime(s64 aTime)
{
	const std::time_t time = std::time_t(aTime);
	std::tm local = {};
	char text[64] = {};
	// If the time cannot be converted the buffer stays zeroed and the result is an empty string.
	if (localtime_r(&time, &local))
		(void)std::strftime(text, sizeof(text), "%H:%M", &local);
	return std::u16string(text, text + std::char_traits<char>::length(text));
}

bool TVNVORN_InstantMessageScreenHandler::PrivInit()
{
	if (myWidgetsFoundFlag)
		return true;
	const char* const* names = locWidgets[myInGameFlag ? 1 : 0];
	if (myGui)
	{
		myOutput = myGui->GetWidget<QG_TextList>(names[0], false);
		myInput = myGui->GetWidget<QG_TextInput>(names[1], false);
		mySendButton = myGui->GetWidget<QG_Button>(names[2], false);
		myHeading = myGui->GetWidget<QG_TextLabel>(names[3], false);
		myCloseButton = myGui->GetWidget<QG_Button>(names[4], false);
	}
	if (!myOutput || !myInput || !mySendButton || !myHeading || !myCloseButton)
	{
		QC_LOG("Could not init gui");
		return false;
	}
	// Read once, before Activate or SetupConversation overwrites the heading; it holds the
	// placeholders that each new conversation fills.
	myHeadingTemplate = myHeading->GetText() ? myHeading->GetText() : u"";
	myInput->SetMaxLength(MAX_INPUT_LENGTH);
	myWidgetsFoundFlag = true;
	return true;
}

bool TVNVORN_InstantMessageScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	myInput->Clear();
	myOutput->Clear();
	if (!myInGameFlag)
		myHeading->SetText(u"");
	(void)myManager->SetFocusWidget(myInput);
	return true;
}

bool TVNVORN_InstantMessageScreenHandler::Deactivate()
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	TVNVORN_InstantMessageHistory* history = TVNVORN_InstantMessageHistory::GetInstance();
	// Leaving the in-game window by any route sends the waiting acknowledgements. The menu window
	// sends them only on Close or when the player sends a message.
	if (myInGameFlag && messaging && history)
		history->SendAcknowledgements(messaging);
	// Puts the placeholders back in the label. The pointer is still null if the widgets were never
	// looked up.
	if (myHeading)
		myHeading->SetText(myHeadingTemplate.c_str());
	// Without this, reopening the window for the same partner would return early in
	// SetupConversation and leave the cleared list empty.
	myPartnerId = 0;
	return true;
}

void TVNVORN_InstantMessageScreenHandler::SetupConversation(u32 aPartnerId)
{
	// A repeated call for the current partner keeps the list as it stands. A null heading means
	// that PrivInit has not found the widgets.
	if (aPartnerId == myPartnerId || !myHeading)
		return;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QVH_Profile partner;
	// An unknown partner leaves the heading, the list and the current partner untouched.
	if (!messaging || !messaging->GetProfile(aPartnerId, partner))
	{
		QC_LOG("dunno who it is.");
		return;
	}
	const PLVORN_Client* session = PLVORN_Client::GetInstance();
	// Held in a local because the template call below takes a bare pointer into it.
	const std::u16string name = TVNVORN_PlayerText::Plain(partner.myName.GetText());
	const char16_t* rank = session ? session->GetRankName(partner.myRank) : u"";
	myHeading->SetText(
		TVNVORN_FillTemplate(myHeadingTemplate.c_str(), {{u"__RANKNAME__", rank}, {u"__PROFILENAME__", name.c_str()}})
			.c_str());
	// Rebuilt from the history, oldest line first, so lines of the previous partner disappear.
	myOutput->Clear();
	if (const TVNVORN_InstantMessageHistory* history = TVNVORN_InstantMessageHistory::GetInstance())
		if (const std::vector<TVNVORN_InstantMessageHistory::Line>* lines = history->GetLines(aPartnerId))
			for (const TVNVORN_InstantMessageHistory::Line& line : *lines)
				(void)myOutput->AddItem(0, 0, line.myText.c_str());
	myOutput->ScrollToBottom();
	const QVH_Profile* own = messaging->GetOwnProfile();
	QVH_Profile ownRecord;
	if (own && messaging->GetProfile(own->myProfileId, ownRecord))
	{
		mySenderName =
			TVNVORN_PlayerText::Plain(ownRecord.myName.GetText()).substr(0, SENDER_NAME_LENGTH);
		myPartnerId = aPartnerId;
	}
}

void TVNVORN_InstantMessageScreenHandler::PrivShowLine(const std::u16string& aLine)
{
	if (!myOutput)
		return;
	(void)myOutput->AddItem(0, 0, aLine.c_str());
	myOutput->ScrollToBottom();
}

s32 TVNVORN_InstantMessageScreenHandler::AddIncomingMessage(const QVH_InstantMessageListener::InstantMessage& aMessage)
{
	TVNVORN_InstantMessageHistory* history = TVNVORN_InstantMessageHistory::GetInstance();
	const std::u16string line = locLine(FormatTime(aMessage.myTime),
		TVNVORN_PlayerText::Plain(aMessage.mySender.myName.GetText()),
		TVNVORN_PlayerText::Plain(aMessage.myText.GetText()));
	if (history)
	{
		// The id only joins the waiting list here, unless that list is full. It is normally sent
		// when the player answers or closes the window.
		history->AddPendingAcknowledgement(aMessage.myMessageId);
		(void)history->AddLine(aMessage.mySender.myProfileId, aMessage.myMessageId, line);
	}
	PrivShowLine(line);
	s32 position = 0;
	// An active window gives back the position that FindActiveGui wrote. Otherwise the window is
	// opened, and the result is 1 on success and 0 on failure.
	if (myManager->FindActiveGui(GetGuiId(), &position))
		return position;
	return myManager->ActivateGui(GetGuiId(), QG_Event::NoGuiId()) ? 1 : 0;
}

void TVNVORN_InstantMessageScreenHandler::SendTypedMessage()
{
	if (!myInput || !myInput->GetText() || !*myInput->GetText())
		return;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	TVNVORN_InstantMessageHistory* history = TVNVORN_InstantMessageHistory::GetInstance();
	// Sent before the text is trimmed, so even a message of nothing but spaces acknowledges what
	// was received.
	if (messaging && history)
		history->SendAcknowledgements(messaging);
	// Cut before trimming: 3 spaces followed by 255 letters become 255 characters and then 252
	// letters.
	std::u16string text = std::u16string(myInput->GetText()).substr(0, 255);
	// Covers tabs, line breaks and other control characters as well as the space.
	const auto blank = [](char16_t aCharacter) { return aCharacter <= 32; };
	while (!text.empty() && blank(text.back()))
		text.pop_back();
	size_t first = 0;
	while (first < text.size() && blank(text[first]))
		++first;
	text.erase(0, first);
	// Returns before the input is cleared, so without a messaging service the typed text stays in
	// the field.
	if (text.empty() || !messaging)
		return;
	messaging->SendInstantMessage(myPartnerId, text.c_str());
	// The player's own line is made here from the local clock and the name that SetupConversation
	// stored. It goes into the history with id 0, which exempts it from the duplicate check.
	const std::u16string line = locLine(FormatTime(QVH_Clock::Get().GetSeconds()), mySenderName, text);
	if (history)
		(void)history->AddLine(myPartnerId, 0, line);
	PrivShowLine(line);
	myInput->Clear();
	(void)myManager->SetFocusWidget(myInput);
}

void TVNVORN_InstantMessageScreenHandler::Close()
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	TVNVORN_InstantMessageHistory* history = TVNVORN_InstantMessageHistory::GetInstance();
	// If closing then runs Deactivate, its own send finds the list already empty and sends nothing
	// twice.
	if (messaging && history)
		history->SendAcknowledgements(messaging);
	// Focus is released while the window is still active, so that typing does not stay tied to the
	// field of a closed window.
	if (myInput && myManager->IsFocusWidget(myInput))
		myManager->DropFocus(myInput);
	if (myManager->FindActiveGui(GetGuiId()))
		(void)myManager->DeactivateGui(GetGuiId());
}

bool TVNVORN_InstantMessageScreenHandler::HandleEvent(QG_Event& anEvent)
{
	// Over a match the click is the window's, not the 3D view's.
	if (PLP_UIHandler* input = PLP_UIHandler::GetInstance())
		input->CaptureMouse();
	if (locPressed(anEvent, myCloseButton))
		Close();
	else if (locPressed(anEvent, mySendButton))
		SendTypedMessage();
	return true;
}

bool TVNVORN_InstantMessageScreenHandler::Update()
{
	// The widget pointers below are used without tests, so nothing runs until PrivInit has
	// succeeded.
	if (!myWidgetsFoundFlag)
		return true;
	const bool emptyFlag = !myInput->GetText() || !*myInput->GetText();
	// Follows the raw field, so a lone space enables the button although SendTypedMessage then
	// sends no message.
	mySendButton->SetState(emptyFlag ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_NORMAL);
	if (myInput->GetInputState() == QG_Editable::INPUT_ENTER)
	{
		// Reset before sending, so one press of Enter is not handled again at the next update.
		myInput->ResetInputState();
		SendTypedMessage();
	}
	else if (myInput->GetInputState() == QG_Editable::INPUT_ESCAPE)
	{
		myInput->ResetInputState();
		// Escape discards the typed text but leaves the window open.
		myInput->Clear();
	}
	// Taken back at each update, so a click elsewhere in the window does not stop the player from
	// typing.
	if (!myManager->IsFocusWidget(myInput))
		(void)myManager->SetFocusWidget(myInput);
	return true;
}
