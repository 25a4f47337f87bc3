/*
 * Collects clan messages as timed lines in a list and brings the pop-up into view with each one.
 * Activate finds the widgets and then leaves the GUI active with its widgets hidden, so
 * ShowMessage has only to add a line and unhide them. The close button empties the list and hides
 * the widgets again. Showing messages and handling events depend on myInitialisedFlag, which is
 * set once all three widgets are found.
 */
#include "TVNVORN_ClanMessagePopupScreenHandler.h"

#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "TVNVORN_InstantMessageScreenHandler.h"
#include "TVNVORN_PlayerText.h"

TVNVORN_ClanMessagePopupScreenHandler* TVNVORN_ClanMessagePopupScreenHandler::ourInstance = nullptr;

TVNVORN_ClanMessagePopupScreenHandler::TVNVORN_ClanMessagePopupScreenHandler(QG_Manager* aManager)
	: QG_Handler(aManager, "Vornhold_MessageAll")
{
	ourInstance = this;
}

TVNVORN_ClanMessagePopupScreenHandler::~TVNVORN_ClanMessagePopupScreenHandler()
{
	// Destroying an older instance leaves a newer one registered.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNVORN_ClanMessagePopupScreenHandler::PrivInit()
{
	if (myInitialisedFlag)
		return true;
	if (!myGui)
		return false;
	myList = myGui->GetWidget<QG_TextList>("myInstantMessageList", false);
	myLabel = myGui->GetWidget<QG_TextLabel>("myInstantMessageWindowLabel", false);
	myCloseButton = myGui->GetWidget<QG_Button>("myCloseButton", false);
	if (!myList || !myLabel || !myCloseButton)
		return false;
	myInitialisedFlag = true;
	return true;
}

bool TVNVORN_ClanMessagePopupScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	Hide(true);
	myList->Clear();
	return true;
}

void TVNVORN_ClanMessagePopupScreenHandler::Hide(bool aHideFlag)
{
	if (!myManager->FindActiveGui(GetGuiId()))
		(void)myManager->ActivateGui(GetGuiId(), QG_Event::NoGuiId());
	if (myGui)
		myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	myHiddenFlag = aHideFlag;
}

std::u16string TVNVORN_ClanMessagePopupScreenHandler::FormatLine(const char16_t* aText, u32 aTime)
{
	std::u16string line = TVNVORN_InstantMessageScreenHandler::FormatTime(aTime);
	line += u": ";
	// The service's marker in front of the text is not shown.
	const std::u16string marker = u"|clms|";
	// A null text counts as empty. The marker is skipped only at the very start: "|clms|hello"
	// becomes "hello", while "hello |clms|" keeps it for Plain to handle.
	const char16_t* text = aText ? aText : u"";
	if (std::u16string(text).compare(0, marker.size(), marker) == 0)
		text += marker.size();
	line += TVNVORN_PlayerText::Plain(text);
	return line;
}

void TVNVORN_ClanMessagePopupScreenHandler::ShowMessage(const char16_t* aText, u32 aTime)
{
	if (!myManager->FindActiveGui(GetGuiId()))
		(void)myManager->ActivateGui(GetGuiId(), QG_Event::NoGuiId());
	if (!myInitialisedFlag)
		return;
	// Room is made before the new line is added: with 100 lines, row 0 goes and the count ends at
	// 100 again.
	if (myList->GetItemCount() >= MAX_LINES)
	{
		QC_LOG("Clan messages: %d lines kept, the oldest goes", s32(MAX_LINES));
		(void)myList->RemoveItem(0);
	}
	(void)myList->AddItem(0, 0, FormatLine(aText, aTime).c_str());
	myList->ScrollToBottom();
	Hide(false);
}

bool TVNVORN_ClanMessagePopupScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (myInitialisedFlag && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == myCloseButton->GetId())
	{
		myList->Clear();
		Hide(true);
	}
	return true;
}
