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
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	myUpdateButton = myGui->GetWidget<QG_Button>("myButton_Update", false);
	myHomepageInput = myUpdateButton ? myGui->GetWidget<QG_TextInput>("myTextInput_HomepageLink", false) : nullptr;
	myMottoInput = myHomepageInput ? myGui->GetWidget<QG_TextInput>("myTextInput_ClanMotto", false) : nullptr;
	myEditButton = myMottoInput ? myGui->GetWidget<QG_Button>("myButton_Edit", false) : nullptr;
	if (!myEditButton)
	{
		QC_LOG("Failed to find widget '%s'", !myUpdateButton ? "myButton_Update" : !myHomepageInput ? "myTextInput_HomepageLink"
				: !myMottoInput ? "myTextInput_ClanMotto" : "myButton_Edit");
		return false;
	}
	using Page = TVNVORN_ProfileTabs::Page;
	if (!myTabs.Find(myGui, {Page::MEDALS, Page::BADGES, Page::STATS, Page::GUESTBOOK}))
		return false;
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
	if (TVNVORN_ProfilePopUpScreenHandler* popUp = TVNVORN_ProfilePopUpScreenHandler::GetInstance())
		popUp->HideSubscreens();
	myHomepage = TVNVORN_PlayerText::Cut(aHomepage, TEXT_LENGTH);
	myMotto = TVNVORN_PlayerText::Cut(aMotto, TEXT_LENGTH);
	Hide(false);
}

void TVNVORN_ProfileEditScreenHandler::Hide(bool aHideFlag)
{
	TVNVORN_SetOnlineTextFlag(!aHideFlag);
	myHiddenFlag = aHideFlag;
	if (!myWidgetsFlag)
		return;
	// The pop-up's Close deactivates the page's GUI before it hides the page;
	// the widgets outlive their GUI's activation.
	if (myGui)
		myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	if (aHideFlag)
	{
		for (QG_TextInput* input : {myHomepageInput, myMottoInput})
		{
			if (input->HasFocus())
				input->DropFocus();
			input->SetText(u"");
		}
		return;
	}
	(void)myManager->SetFocusWidget(myMottoInput);
	myMottoInput->SetText(myMotto.c_str());
	myHomepageInput->SetText(myHomepage.c_str());
}

void TVNVORN_ProfileEditScreenHandler::PrivSend()
{
	myHomepage = TVNVORN_InputText(myHomepageInput, TEXT_LENGTH);
	myMotto = TVNVORN_InputText(myMottoInput, TEXT_LENGTH);
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
	{
		QVH_ProfileEditableVariablesProtocol::Editables editables;
		editables.myHomepage.Assign(myHomepage.c_str());
		editables.myMotto.Assign(myMotto.c_str());
		messaging->SetProfileEditables(editables);
	}
	if (TVNVORN_ProfilePopUpScreenHandler* popUp = TVNVORN_ProfilePopUpScreenHandler::GetInstance())
		popUp->RefreshMottoAndHomepage(myHomepage, myMotto);
	(void)myManager->SetFocusWidget(myMottoInput);
}

bool TVNVORN_ProfileEditScreenHandler::Update()
{
	if (!myWidgetsFlag || myHiddenFlag)
		return true;
	bool sendFlag = false;
	for (QG_TextInput* input : {myHomepageInput, myMottoInput})
		if (input->GetInputState() == QG_Editable::INPUT_ENTER)
		{
			input->ResetInputState();
			sendFlag = true;
		}
	if (sendFlag)
		PrivSend();
	return true;
}

bool TVNVORN_ProfileEditScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFlag || myHiddenFlag)
		return true;
	if (anEvent.myFlags & QG_Event::FLAG_TAB)
	{
		if (myMottoInput->HasFocus())
			(void)myManager->SetFocusWidget(myHomepageInput);
		else if (myHomepageInput->HasFocus())
			(void)myManager->SetFocusWidget(myMottoInput);
		return true;
	}
	if (myTabs.HandleEvent(anEvent))
		return true;
	if (TVNVORN_IsPressed(anEvent, myUpdateButton))
		PrivSend();
	return true;
}
