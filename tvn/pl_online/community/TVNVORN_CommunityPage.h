// What the community pages' event handling shares: a button's press as the
// GUI reports it, the local player's profile (null before the messaging
// service exists), the in-game input handler's text flag (set while a page
// that takes typed text is shown; nothing outside a match) and a text of
// the online texts ("" when missing), an input's text cut to a length, the
// widget lookup that logs the first one missing, the inputs' Return and Tab,
// and the switch from one page of the online main menu to another. Main
// thread only.
#pragma once

#include "Ice.h"
#include "PLP_UIHandler.h"
#include "QC_Debug.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TabView.h"
#include "QG_Widget.h"
#include "QVH_Messaging.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include <initializer_list>
#include <string>

inline bool TVNVORN_IsPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
{
	return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
}

inline const QVH_Profile* TVNVORN_LocalProfile()
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	return messaging ? messaging->GetOwnProfile() : nullptr;
}

inline void TVNVORN_SetOnlineTextFlag(bool aFlag)
{
	if (PLP_UIHandler* input = PLP_UIHandler::GetInstance())
		input->SetOnlineTextFlag(aFlag);
}

inline const char16_t* TVNVORN_OnlineText(const Ice* aTexts, const char* aKey)
{
	const char16_t* text = Ice::GetMemberValueLocString(aTexts, aKey, Ice::FAIL_SILENT);
	return text ? text : u"";
}

inline std::u16string TVNVORN_InputText(const QG_TextInput* anInput, size_t aLength)
{
	return TVNVORN_PlayerText::Cut(anInput && anInput->GetText() ? anInput->GetText() : u"", aLength);
}

// Widget aName of aGui into aWidgetOut; false, with "Failed to find widget
// '%s'", when aGui has no such widget of type T.
template <typename T> bool TVNVORN_FindWidget(QG_Gui* aGui, T*& aWidgetOut, const char* aName)
{
	aWidgetOut = aGui->GetWidget<T>(aName, false);
	if (aWidgetOut)
		return true;
	QC_LOG("Failed to find widget '%s'", aName);
	return false;
}

// Whether Return was pressed in any of aInputs (the commit state of each
// that was is reset).
inline bool TVNVORN_TakeReturn(std::initializer_list<QG_TextInput*> aInputs)
{
	bool returnFlag = false;
	for (QG_TextInput* input : aInputs)
		if (input->GetInputState() == QG_Editable::INPUT_ENTER)
		{
			input->ResetInputState();
			returnFlag = true;
		}
	return returnFlag;
}

// Tab: the focus goes from the first of aInputs that has it to the next
// (from the last to the first); nothing when none has it.
inline void TVNVORN_FocusNextInput(QG_Manager* aManager, std::initializer_list<QG_TextInput*> aInputs)
{
	for (auto at = aInputs.begin(); at != aInputs.end(); ++at)
		if ((*at)->HasFocus())
		{
			(void)aManager->SetFocusWidget(at + 1 == aInputs.end() ? *aInputs.begin() : *(at + 1));
			return;
		}
}

// A hidden page's input: without the focus and empty.
inline void TVNVORN_ClearInput(QG_TextInput* anInput)
{
	if (anInput->HasFocus())
		anInput->DropFocus();
	anInput->SetText(u"");
}

// aTo becomes the main menu's page; without the menu aFrom hides and aTo
// shows.
inline void TVNVORN_ShowMenuPage(QG_IHideableScreen* aFrom, QG_IHideableScreen* aTo)
{
	if (TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance())
		menu->ShowScreen(aTo);
	else if (aTo)
	{
		aFrom->Hide(true);
		aTo->Hide(false);
	}
}

// The active GUIs among anIds over every other, each over the ones before
// it: a pop-up, then its pages over its back, shown over the menu's pages of
// the files loaded after their own (the clan wars pages).
inline void TVNVORN_RaiseTogether(QG_Manager* aManager, std::initializer_list<s32> anIds)
{
	if (!aManager)
		return;
	for (const s32 id : anIds)
		if (aManager->FindActiveGui(id))
			(void)aManager->RaiseGui(id);
}
