/*
 * Collects a room name and an optional password and passes them to the room list, whose JoinRoom
 * does the rest. Init finds the widgets once, and until it succeeds events and updates do nothing.
 * Each Activate starts with empty fields and the password switch off. From then on Update keeps
 * the create button in step with IsCreateEnabled, and HandleEvent moves the focus, follows the
 * switch and closes the dialog.
 */
#include "TVNVORN_ChatCreateRoomScreenHandler.h"

#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "TVNVORN_ChatListingScreenHandler.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_TvNChatScreenHandler.h"

namespace
{
	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}

	std::u16string locText(const QG_TextInput* anInput)
	{
		return anInput && anInput->GetText() ? anInput->GetText() : u"";
	}
} // namespace

TVNVORN_ChatCreateRoomScreenHandler::TVNVORN_ChatCreateRoomScreenHandler(
	QG_Manager* aManager, TVNVORN_ChatListingScreenHandler& aRoomList)
	: QG_Handler(aManager, "VornholdChatCreate_WIP")
	, myRoomList(aRoomList)
{
}

// Cuts the typed text first and drops the backslashes afterwards, so a name that held some can end
// up shorter than the limit. "ab\c#d" becomes "abc¤d".
std::u16string TVNVORN_ChatCreateRoomScreenHandler::MakeRoomName(const char16_t* aName)
{
	std::u16string name;
	for (char16_t character :
		TVNVORN_PlayerText::Cut(aName ? aName : u"", TVNVORN_TvNChatScreenHandler::ROOM_NAME_LENGTH))
		if (character != u'\\')
			name.push_back(character == u'#' ? char16_t(164) : character);
	return name;
}

bool TVNVORN_ChatCreateRoomScreenHandler::Init()
{
	if (myWidgetsFoundFlag)
		return true;
	if (myGui)
	{
		myNameInput = myGui->GetWidget<QG_TextInput>("myTextInput_ChatRoomName", false);
		myPasswordInput = myGui->GetWidget<QG_TextInput>("myTextInput_PasswordInput", false);
		myVerifyInput = myGui->GetWidget<QG_TextInput>("myTextInput_PasswordInputVerify", false);
		myPasswordSwitch = myGui->GetWidget<QG_CheckBox>("myCheck_Password", false);
		myCancelButton = myGui->GetWidget<QG_Button>("myButton_Cancel", false);
		myCreateButton = myGui->GetWidget<QG_Button>("myButton_Create", false);
		myPasswordLabel = myGui->GetWidget<QG_TextLabel>("myText_Password", false);
		myVerifyLabel = myGui->GetWidget<QG_TextLabel>("myText_PasswordVerify", false);
	}
	// All eight widgets or none: the other methods test only myWidgetsFoundFlag and then use the
	// pointers without further checks.
	if (!myNameInput || !myPasswordInput || !myVerifyInput || !myPasswordSwitch || !myCancelButton || !myCreateButton
		|| !myPasswordLabel || !myVerifyLabel)
	{
		QC_LOG("Could not load GUI");
		return false;
	}
	for (QG_TextInput* input : {myPasswordInput, myVerifyInput})
	{
		input->myPasswordFlag = true;
		input->SetMaxLength(MAX_PASSWORD_LENGTH);
		// Matches the switch, which starts unchecked.
		input->SetState(QG_Widget::STATE_DISABLED);
	}
	myPasswordSwitch->SetChecked(false);
	myWidgetsFoundFlag = true;
	return true;
}

bool TVNVORN_ChatCreateRoomScreenHandler::Activate()
{
	if (!Init())
		return false;
	// The dialog object outlives its showing, so the name and password of the previous room would
	// otherwise still be there.
	for (QG_TextInput* input : {myNameInput, myPasswordInput, myVerifyInput})
		input->Clear();
	myPasswordSwitch->SetChecked(false);
	PrivSetPasswordEnabled(false);
	myNameInput->SetMaxLength(MAX_NAME_LENGTH);
	(void)myManager->SetFocusWidget(myNameInput);
	return true;
}

void TVNVORN_ChatCreateRoomScreenHandler::PrivSetPasswordEnabled(bool anEnabledFlag)
{
	const s32 state = anEnabledFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED;
	// The element type is spelled out because the list mixes text inputs and labels, from which no
	// common type can be deduced.
	for (QG_Widget* widget : std::initializer_list<QG_Widget*>{myPasswordInput, myVerifyInput, myPasswordLabel, myVerifyLabel})
		widget->SetState(state);
}

bool TVNVORN_ChatCreateRoomScreenHandler::IsCreateEnabled() const
{
	// Counts the text as typed, before MakeRoomName changes it: three characters are refused, four
	// are enough.
	if (!myWidgetsFoundFlag || locText(myNameInput).size() < MIN_NAME_LENGTH)
		return false;
	if (!myPasswordSwitch->IsChecked())
		return true;
	const std::u16string verify = locText(myVerifyInput);
	// Two empty fields are equal too, so the empty test is what keeps a room from being made with
	// the switch on and no password.
	return !verify.empty() && verify == locText(myPasswordInput);
}

bool TVNVORN_ChatCreateRoomScreenHandler::Update()
{
	if (!myWidgetsFoundFlag)
		return true;
	myCreateButton->SetState(IsCreateEnabled() ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	// With the switch off the name is the only input in use, so the focus is brought back to it at
	// each update. With the switch on the focus is left alone, or Tab and the mouse could not
	// reach the password fields.
	if (!myPasswordSwitch->IsChecked() && !myManager->IsFocusWidget(myNameInput))
		(void)myManager->SetFocusWidget(myNameInput);
	return true;
}

void TVNVORN_ChatCreateRoomScreenHandler::PrivCreate()
{
	const std::u16string name = MakeRoomName(myNameInput->GetText());
	// Text in the password field counts only while the switch is on; otherwise the room is made
	// with an empty password.
	const std::u16string password = myPasswordSwitch->IsChecked() ? locText(myPasswordInput) : u"";
	myRoomList.JoinRoom(name.c_str(), password.c_str());
}

bool TVNVORN_ChatCreateRoomScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFoundFlag)
		return true;
	if ((anEvent.myFlags & QG_Event::FLAG_TAB) && myPasswordSwitch->IsChecked())
	{
		// Tab goes from name to password to verification and back to the name; from any other
		// widget, or with no focus at all, it also lands on the name.
		QG_TextInput* next = myManager->IsFocusWidget(myNameInput) ? myPasswordInput
			: myManager->IsFocusWidget(myPasswordInput)            ? myVerifyInput
																   : myNameInput;
		(void)myManager->SetFocusWidget(next);
	}
	else if (locPressed(anEvent, myCancelButton))
		anEvent.DeactivateCurrentGui();
	else if (locPressed(anEvent, myCreateButton))
	{
		// Tested again because the button's state dates from the last Update, and the text may
		// have changed since.
		if (IsCreateEnabled())
			PrivCreate();
		anEvent.DeactivateCurrentGui();
	}
	else if (anEvent.myWidgetId == myPasswordSwitch->GetId() && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
	{
		const bool on = myPasswordSwitch->IsChecked();
		PrivSetPasswordEnabled(on);
		if (on)
			(void)myManager->SetFocusWidget(myPasswordInput);
		else
		{
			// Switching the password off also forgets what was typed, so switching it on again
			// starts with two empty fields.
			myPasswordInput->Clear();
			myVerifyInput->Clear();
		}
	}
	else if ((anEvent.myFlags & QG_Event::FLAG_ESCAPE) && !myManager->myFocusWidget)
		anEvent.DeactivateCurrentGui();
	return true;
}
