// What the community pages' event handling shares: a button's press as the
// GUI reports it, the local player's profile (null before the messaging
// service exists), the in-game input handler's text flag (set while a page
// that takes typed text is shown; nothing outside a match) and a text of
// the online texts ("" when missing), an input's text cut to a length, and
// the switch from one page of the online main menu to another. Main thread
// only.
#pragma once

#include "Ice.h"
#include "PLP_UIHandler.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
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
