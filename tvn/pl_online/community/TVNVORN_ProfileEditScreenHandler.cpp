/*
 * Lets the local player edit a homepage and a motto and sends both to the messaging service.
 * ShowEdit stores the current texts and shows the page, and Hide copies them into the inputs or
 * clears those again. The update button in HandleEvent and the return key in Update both lead to
 * PrivSend, which reads the inputs back, sends them and refreshes the profile pop-up. Neither does
 * anything while the page is hidden or its widgets have not been found.
 */
#include "TVNVORN_ProfileEditScreenHandler.h"

#include "PLP_UIHandler.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QVH_Messaging.h"
#include "QVH_ProfileEditableVariablesProtocol.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_ProfilePopUpScreenHandler.h"

TVNVORN_ProfileEditScreenHandler* TVNVORN_ProfileEditScreenHandler::ourInstance = nullptr;

TVNVORN_ProfileEditScreenHandler::TVNVORN_ProfileEditScreenHandler(QG_Manager* aManager, PLVORN_Client*, const Ice*, const Ice*)
	: QG_Handler(aManager, "VornholdProfileEdit_WIP")
{
	ourInstance = this;
}

TVNVORN_ProfileEditScreenHandler::~TVNVORN_ProfileEditScreenHandler()
{
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNVORN_ProfileEditScreenHandler::PrivInit()
{
	// The flag is set once every widget and tab is found, so a failed search is repeated at the
	// next activation and later code can use the pointers without null checks.
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	if (!TVNVORN_FindWidget(myGui, myUpdateButton, "myButton_Update")
		|| !TVNVORN_FindWidget(myGui, myHomepageInput, "myTextInput_HomepageLink")
		|| !TVNVORN_FindWidget(myGui, myMottoInput, "myTextInput_ClanMotto")
		|| !TVNVORN_FindWidget(myGui, myEditButton, "myButton_Edit"))
		return false;
	using Page = TVNVORN_ProfileTabs::Page;
	if (!myTabs.Find(myGui, {Page::MEDALS, Page::BADGES, Page::STATS, Page::GUESTBOOK}))
		return false;
	// The inputs get the same limit that ShowEdit and PrivSend apply to the texts, so typing stops
	// where the text would be cut.
	for (QG_TextInput* input : {myHomepageInput, myMottoInput})
		input->SetMaxLength(s32(TEXT_LENGTH));
	myWidgetsFlag = true;
	return true;
}

bool TVNVORN_ProfileEditScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	TVNVORN_SetOnlineTextFlag(true);
	Hide(true);
	return true;
}

bool TVNVORN_ProfileEditScreenHandler::Deactivate()
{
	TVNVORN_SetOnlineTextFlag(false);
	return true;
}

void TVNVORN_ProfileEditScreenHandler::ShowEdit(const std::u16string& aHomepage, const std::u16string& aMotto)
{
	// The other pages are hidden before this one is shown. The texts are stored ahead of
	// Hide(false), because that call copies them into the inputs.
	if (TVNVORN_ProfilePopUpScreenHandler* popUp = TVNVORN_ProfilePopUpScreenHandler::GetInstance())
		popUp->HideSubscreens();
	myHomepage = TVNVORN_PlayerText::Cut(aHomepage, TEXT_LENGTH);
	myMotto = TVNVORN_PlayerText::Cut(aMotto, TEXT_LENGTH);
	Hide(false);
}

void TVNVORN_ProfileEditScreenHandler::Hide(bool aHideFlag)
{
	// The text flag and the hidden state are updated even when the widgets have not been found;
	// the rest needs them.
	TVNVORN_SetOnlineTextFlag(!aHideFlag);
	myHiddenFlag = aHideFlag;
	if (!myWidgetsFlag)
		return;
	// The pop-up's Close deactivates the page's GUI before it hides the page;
	// the widgets outlive their GUI's activation.
	if (myGui)
		myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	// Hiding empties the inputs but not myHomepage and myMotto. ShowEdit replaces those two before
	// it shows the page again.
	if (aHideFlag)
	{
		for (QG_TextInput* input : {myHomepageInput, myMottoInput})
			TVNVORN_ClearInput(input);
		return;
	}
	(void)myManager->SetFocusWidget(myMottoInput);
	myMottoInput->SetText(myMotto.c_str());
	myHomepageInput->SetText(myHomepage.c_str());
}

void TVNVORN_ProfileEditScreenHandler::PrivSend()
{
	// The members take over what was typed first, so the service and the pop-up receive the same
	// cut texts.
	myHomepage = TVNVORN_InputText(myHomepageInput, TEXT_LENGTH);
	myMotto = TVNVORN_InputText(myMottoInput, TEXT_LENGTH);
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
	{
		QVH_ProfileEditableVariablesProtocol::Editables editables;
		editables.myHomepage.Assign(myHomepage.c_str());
		editables.myMotto.Assign(myMotto.c_str());
		messaging->SetProfileEditables(editables);
	}
	// The pop-up is given the new texts directly, without waiting for an answer from the service.
	if (TVNVORN_ProfilePopUpScreenHandler* popUp = TVNVORN_ProfilePopUpScreenHandler::GetInstance())
		popUp->RefreshMottoAndHomepage(myHomepage, myMotto);
	(void)myManager->SetFocusWidget(myMottoInput);
}

bool TVNVORN_ProfileEditScreenHandler::Update()
{
	if (!myWidgetsFlag || myHiddenFlag)
		return true;
	// The return key is polled here each update, for either input, while the button arrives as an
	// event.
	if (TVNVORN_TakeReturn({myHomepageInput, myMottoInput}))
		PrivSend();
	return true;
}

bool TVNVORN_ProfileEditScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFlag || myHiddenFlag)
		return true;
	// The Tab key is used up here and moves the focus between the two inputs, so it reaches
	// neither the page tabs nor the button.
	if (anEvent.myFlags & QG_Event::FLAG_TAB)
	{
		TVNVORN_FocusNextInput(myManager, {myMottoInput, myHomepageInput});
		return true;
	}
	if (myTabs.HandleEvent(anEvent))
		return true;
	// Reached when no page tab has taken the event.
	if (TVNVORN_IsPressed(anEvent, myUpdateButton))
		PrivSend();
	return true;
}
