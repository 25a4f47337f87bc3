/*
 * Runs a small dialog that sends one text to the whole clan and lists what was sent. The send
 * button (HandleEvent) and the Enter key (Update) both end in PrivSend, which trims the text,
 * hands it to the messaging service, echoes it and empties the input. PrivSetup runs at activation
 * and may leave widgets null, so the other methods test the pointers they use.
 */
#include "TVNVORN_ClanMessageAllScreenHandler.h"

#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextList.h"
#include "QVH_Clock.h"
#include "QVH_Messaging.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_GuestbookLines.h"
#include "TVNVORN_PlayerText.h"

#include <ctime>

TVNVORN_ClanMessageAllScreenHandler* TVNVORN_ClanMessageAllScreenHandler::ourInstance = nullptr;

TVNVORN_ClanMessageAllScreenHandler::TVNVORN_ClanMessageAllScreenHandler(QG_Manager* aManager, const Ice*, const Ice*)
	: QG_Handler(aManager, "VornholdCLANDialog_WIP")
{
	ourInstance = this;
}

TVNVORN_ClanMessageAllScreenHandler::~TVNVORN_ClanMessageAllScreenHandler()
{
	if (ourInstance == this)
		ourInstance = nullptr;
}

void TVNVORN_ClanMessageAllScreenHandler::PrivSetup()
{
	if (mySetupFlag || !myGui)
		return;
	// Set before the lookups, so they run once even if one fails; a missing widget is logged a
	// single time and stays null.
	mySetupFlag = true;
	const char* missing = nullptr;
	if (!(myList = myGui->GetWidget<QG_TextList>("myInstantMessageList", false)))
		missing = "myInstantMessageList";
	else if (!(myInput = myGui->GetWidget<QG_TextInput>("myInstantMessageInput", false)))
		missing = "myInstantMessageInput";
	else if (!(mySendButton = myGui->GetWidget<QG_Button>("myButton_Send", false)))
		missing = "myButton_Send";
	else if (!(myTitle = myGui->GetWidget<QG_Widget>("myInstantMessageWindowLabel", false)))
		missing = "myInstantMessageWindowLabel";
	if (missing)
		QC_LOG("Failed to find widget '%s'", missing);
	// Looked up apart from the chain above, so that the dialog can still be closed when another
	// widget is missing.
	myCloseButton = myGui->GetWidget<QG_Button>("myCloseButton", true);
	if (myInput)
		myInput->SetMaxLength(INPUT_LENGTH);
}

bool TVNVORN_ClanMessageAllScreenHandler::Activate()
{
	PrivSetup();
	Hide(true);
	if (myInput)
	{
		myInput->SetText(u"");
		(void)myManager->SetFocusWidget(myInput);
	}
	if (myList)
		myList->Clear();
	return true;
}

void TVNVORN_ClanMessageAllScreenHandler::Hide(bool aHideFlag)
{
	// Activate itself hides the dialog, so activation has to come before the flag and the widget
	// states are set below; the other way round a dialog just shown would end up hidden.
	if (myManager && !myManager->FindActiveGui(myGuiId))
		(void)myManager->ActivateGui(myGuiId, QG_Event::NoGuiId());
	// Shown, the dialog lies above the clan pop-up, which may have been
	// raised since the dialog was activated.
	if (myManager && !aHideFlag)
		(void)myManager->RaiseGui(myGuiId);
	myHiddenFlag = aHideFlag;
	if (!myGui)
		return;
	myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	if (!aHideFlag && myInput)
		(void)myManager->SetFocusWidget(myInput);
}

bool TVNVORN_ClanMessageAllScreenHandler::Update()
{
	if (myInput && !myHiddenFlag && myInput->GetInputState() == QG_Editable::INPUT_ENTER)
	{
		// Reset before sending, or the same Enter would be handled again at the next update.
		myInput->ResetInputState();
		PrivSend();
	}
	return true;
}

void TVNVORN_ClanMessageAllScreenHandler::PrivSend()
{
	if (!myInput || !myInput->GetText() || !*myInput->GetText())
		return;
	// The text is cut to TEXT_LENGTH first and trimmed after, so "  hi " goes out as "hi". If
	// nothing but blanks was typed, the method returns and leaves the input as it is.
	const std::u16string text = TVNVORN_GuestbookLines::Trim(TVNVORN_PlayerText::Cut(myInput->GetText(), TEXT_LENGTH).c_str());
	if (text.empty())
		return;
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->MessageAllClanMembers(text.c_str());
	if (myList)
	{
		// The time comes from the online clock and is shown in the player's time zone. If the
		// conversion fails, time stays empty and the line starts with the colon.
		const std::time_t now = std::time_t(QVH_Clock::Get().GetSeconds());
		std::tm local{};
		char time[16] = "";
		if (localtime_r(&now, &local))
			(void)std::strftime(time, sizeof(time), "%H:%M", &local);
		std::u16string line;
		// The formatted time holds only digits and a colon, so each char can be widened by itself.
		for (const char* c = time; *c; ++c)
			line.push_back(char16_t(*c));
		line += u": " + TVNVORN_PlayerText::Plain(text.c_str());
		(void)myList->AddItem(0, 0, line.c_str());
		myList->ScrollToBottom();
	}
	myInput->SetText(u"");
	(void)myManager->SetFocusWidget(myInput);
}

bool TVNVORN_ClanMessageAllScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (TVNVORN_IsPressed(anEvent, myCloseButton))
		Hide(true);
	else if (TVNVORN_IsPressed(anEvent, mySendButton))
		PrivSend();
	return true;
}
