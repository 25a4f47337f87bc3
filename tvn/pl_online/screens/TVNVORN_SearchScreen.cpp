/*
 * Carries the common flow of a search page: input, request, result rows and opening a result.
 * OnFindButton sets mySearchingFlag and calls the derived class's PrivSend; the derived class
 * passes its answers to PrivAddRow and finally to PrivEnd, which clears the flag. Both ignore what
 * arrives while the flag is off, so answers after Deactivate have no effect.
 */
#include "TVNVORN_SearchScreen.h"

#include "Ice.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"

TVNVORN_SearchScreen::TVNVORN_SearchScreen(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts, const Names& aNames)
	: QG_Handler(aManager, aNames.myGuiName)
	, mySession(aSession)
	, myTexts(aTexts)
	, myNames(aNames)
{
}

bool TVNVORN_SearchScreen::PrivInit()
{
	// The set-up is done once; after a failure the next activation tries it again.
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	myList = myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumn_Results", false);
	myInput = myGui->GetWidget<QG_TextInput>(myNames.myInput, false);
	myFindButton = myGui->GetWidget<QG_Button>(myNames.myFindButton, false);
	myViewButton = myGui->GetWidget<QG_Button>("myButton_ViewProfile", false);
	myCancelButton = myGui->GetWidget<QG_Button>("myButton_Cancel", false);
	myTabButton = myGui->GetWidget<QG_Button>(myNames.myTabButton, false);
	// All six are required, so code that runs with myWidgetsFlag set can use them without null
	// checks.
	if (!myList || !myInput || !myFindButton || !myViewButton || !myCancelButton || !myTabButton)
	{
		QC_LOG("fail on widgets");
		return false;
	}
	myInput->SetMaxLength(s32(myNames.myLimit));
	PrivSetColumns();
	myList->Clear();
	myWidgetsFlag = true;
	return true;
}

bool TVNVORN_SearchScreen::Activate()
{
	if (!PrivInit())
		return false;
	(void)myManager->SetFocusWidget(myInput);
	return true;
}

bool TVNVORN_SearchScreen::Deactivate()
{
	if (mySearchingFlag)
		PrivStopListening();
	mySearchingFlag = false;
	return true;
}

bool TVNVORN_SearchScreen::PrivCanFind() const
{
	const char16_t* text = myInput->GetText();
	// At least two characters are needed: "a" is refused, "ab" is accepted. Testing text[0] first
	// keeps text[1] from being read past the end of an empty text.
	return !mySearchingFlag && text && text[0] && text[1];
}

bool TVNVORN_SearchScreen::Update()
{
	if (!myWidgetsFlag)
		return true;
	// Set anew at each update, so the buttons follow typing, selection and the end of a search
	// without further calls.
	myFindButton->SetState(PrivCanFind() ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	myViewButton->SetState(myList->GetSelectedIndex() >= 0 ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	return true;
}

void TVNVORN_SearchScreen::OnFindButton()
{
	QC_LOG("%s: OnFindButton()", myNames.myGuiName);
	if (mySearchingFlag || !myWidgetsFlag)
		return;
	myFindButton->SetState(QG_Widget::STATE_DISABLED);
	myList->Clear();
	// The flag must be set before PrivSend: rows delivered during the call would otherwise be
	// dropped, and a PrivSend that cannot search clears the flag itself.
	mySearchingFlag = true;
	PrivSend(std::u16string(myInput->GetText() ? myInput->GetText() : u"").substr(0, myNames.myLimit));
}

void TVNVORN_SearchScreen::PrivAddRow(const std::u16string& aText, u32 anId)
{
	// Rows beyond RESULT_LIMIT are dropped here, even if the service delivers more.
	if (!mySearchingFlag || !myWidgetsFlag || u32(myList->GetItemCount()) >= RESULT_LIMIT)
		return;
	(void)myList->AddItem(0xFFFFFFFFu, intptr_t(anId), aText.substr(0, 511).c_str());
}

void TVNVORN_SearchScreen::PrivEnd(bool aFoundFlag)
{
	if (!mySearchingFlag)
		return;
	// Cleared before the message, so a new search is possible whether or not something was found.
	mySearchingFlag = false;
	if (aFoundFlag)
		return;
	const char16_t* text = Ice::GetMemberValueLocString(myTexts, myNames.myNotFoundKey, Ice::FAIL_SILENT);
	const std::u16string shown = text ? text : u"";
	// An error shower, when set, takes the place of the session's message box.
	if (myErrorShower)
		myErrorShower(shown);
	else if (mySession)
		mySession->ShowMessageText(shown.c_str(), PLVORN_Client::MESSAGE_INFORMATION);
}

void TVNVORN_SearchScreen::PrivOpenRow(s32 aRow)
{
	if (aRow < 0)
		return;
	const u32 id = u32(myList->GetItemData(aRow));
	// Keyboard focus is taken from the page's own widgets before its GUI closes; focus held
	// elsewhere is not touched.
	for (QG_Widget* widget : {static_cast<QG_Widget*>(myInput), static_cast<QG_Widget*>(myList)})
		if (myManager->IsFocusWidget(widget))
			myManager->DropFocus(widget);
	if (myManager->FindActiveGui(myGuiId))
		(void)myManager->DeactivateGui(myGuiId);
	PrivOpen(id);
}

bool TVNVORN_SearchScreen::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFlag)
		return true;
	auto pressed = [&anEvent](const QG_Widget* aWidget) {
		// The widget id alone is not enough, since other events of the same button carry it too.
		return (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	};
	if ((anEvent.myFlags & QG_Event::FLAG_ENTER) && anEvent.myWidgetId == myInput->GetId())
	{
		if (PrivCanFind())
			OnFindButton();
		// Enter counts as used even when the text is too short to search, so whoever handles the
		// event next does not act on it.
		anEvent.myFlags &= ~u32(QG_Event::FLAG_ENTER);
	}
	else if (pressed(myFindButton))
	{
		if (PrivCanFind())
			OnFindButton();
	}
	else if (pressed(myCancelButton))
		anEvent.DeactivateCurrentGui();
	else if (pressed(myTabButton))
	{
		anEvent.DeactivateCurrentGui();
		// A GUI's id is the hash of its name, so the other page can be opened without knowing its
		// handler.
		const s32 other = s32(QC_HashString(myNames.myOtherGui));
		if (!myManager->FindActiveGui(other))
			(void)myManager->ActivateGui(other, QG_Event::NoGuiId());
	}
	else if (pressed(myViewButton))
		PrivOpenRow(myList->GetSelectedIndex());
	else if (anEvent.myWidgetId == myList->GetId() && (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN)
		&& !(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
	{
		const s32 row = myList->GetSelectedIndex();
		// Click comes first in the condition so that a click beside the rows is remembered too, as
		// id 0. Clicking row id 7, then empty space, then 7 again is therefore no double click.
		if (myClicks.Click(row >= 0 ? u32(myList->GetItemData(row)) : 0) && row >= 0)
			PrivOpenRow(row);
	}
	return true;
}
