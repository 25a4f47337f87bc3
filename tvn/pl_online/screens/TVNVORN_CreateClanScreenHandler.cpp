/*
 * Takes a clan name and tag from two text fields, previews four ways of combining tag and player
 * name, and sends one creation request at a time. Activate looks up the widgets once and registers
 * for clan answers; until that lookup succeeds, Update and HandleEvent do nothing. Both of them
 * rebuild the previews and recompute the OK button from the typed text. After PrivCreate sends,
 * myCreatingFlag locks the page until it is activated or deactivated again. The answer arrives in
 * OnCreateClanResponse, which leaves the page whatever the status.
 */
#include "TVNVORN_CreateClanScreenHandler.h"

#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextList.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "TVNVORN_HomeScreenHandler.h"
#include "TVNVORN_LadderScreen.h"
#include "TVNVORN_Template.h"
#include "TVNVORN_VornholdMainScreenHandler.h"
#include "TVNVORN_PlayerText.h"

#include <string>

TVNVORN_CreateClanScreenHandler* TVNVORN_CreateClanScreenHandler::ourInstance = nullptr;

namespace
{
	// In a pattern, 'C' stands for the tag and 'P' for the player's name; other characters are
	// copied as they are. The order matters: the combo box index chosen in the preview list is
	// used as the index here when the request is sent.
	const char* const locPatterns[] = {"[C]P", "P[C]", "-=C=-P", "C^P"};

	// Strips code units up to 32, so spaces, tabs and line breaks, from both ends only. Null or
	// all-blank text gives an empty string, and "  ab c " gives "ab c".
	std::u16string locTrimmed(const char16_t* aText)
	{
		std::u16string text = aText ? aText : u"";
		size_t first = 0;
		while (first < text.size() && text[first] <= 32)
			++first;
		size_t last = text.size();
		while (last > first && text[last - 1] <= 32)
			--last;
		return text.substr(first, last - first);
	}

	const QVH_Profile* locOwnProfile()
	{
		QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		return messaging ? messaging->GetOwnProfile() : nullptr;
	}

	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}
} // namespace

TVNVORN_CreateClanScreenHandler::TVNVORN_CreateClanScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts)
	: QG_Handler(aManager, "VornholdCreateClan_WIP")
	, mySession(aSession)
	, myTexts(aTexts)
{
	ourInstance = this;
}

TVNVORN_CreateClanScreenHandler::~TVNVORN_CreateClanScreenHandler()
{
	// The listener list holds a pointer to this object, so it has to be taken out before the
	// object goes.
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->RemoveClanListener(this);
	if (ourInstance == this)
		ourInstance = nullptr;
}

const char* TVNVORN_CreateClanScreenHandler::GetPattern(u32 anIndex)
{
	// An index past the last pattern gives an empty string, not null, so the result can be passed
	// on unchecked.
	return anIndex < std::size(locPatterns) ? locPatterns[anIndex] : "";
}

bool TVNVORN_CreateClanScreenHandler::IsStrangeName(const char16_t* aText)
{
	const std::u16string text = aText ? aText : u"";
	// Text counts as strange when Cell would change it, or when it contains a placeholder that the
	// preview templates substitute. Null is treated as empty text.
	return TVNVORN_PlayerText::Cell(text.c_str()) != text || text.find(u"__CLANNAME__") != std::u16string::npos
		|| text.find(u"__PROFILENAME__") != std::u16string::npos;
}

bool TVNVORN_CreateClanScreenHandler::PrivInit()
{
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	myNameInput = myGui->GetWidget<QG_TextInput>("myFullClanNameInput", false);
	myTagInput = myGui->GetWidget<QG_TextInput>("myShortClanTagInput", false);
	myOkButton = myGui->GetWidget<QG_Button>("myOkButton", false);
	myCancelButton = myGui->GetWidget<QG_Button>("myCancelButton", false);
	myDisplayAs = myGui->GetWidget<QG_ComboBox>("myDisplayAsComboBox", false);
	if (!myNameInput || !myTagInput || !myOkButton || !myCancelButton || !myDisplayAs)
	{
		QC_LOG(" could not init gui");
		return false;
	}
	myNameInput->SetMaxLength(s32(NAME_LIMIT));
	myTagInput->SetMaxLength(s32(TAG_LIMIT));
	// Set only once all five widgets are found, so a failed lookup is tried again at the next
	// activation and the other methods can use the pointers without testing them.
	myWidgetsFlag = true;
	return true;
}

bool TVNVORN_CreateClanScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	(void)myManager->SetFocusWidget(myNameInput);
	myNameInput->Clear();
	myTagInput->Clear();
	PrivEmptyPreviews();
	myOkButton->SetState(QG_Widget::STATE_DISABLED);
	myCancelButton->SetState(QG_Widget::STATE_NORMAL);
	myCreatingFlag = false;
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
	{
		// Removing first keeps a repeated activation from registering the page twice.
		messaging->RemoveClanListener(this);
		messaging->AddClanListener(this);
	}
	return true;
}

bool TVNVORN_CreateClanScreenHandler::Deactivate()
{
	myCreatingFlag = false;
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->RemoveClanListener(this);
	return true;
}

void TVNVORN_CreateClanScreenHandler::Hide(bool aHideFlag)
{
	if (!myManager)
		return;
	if (!aHideFlag && !myManager->FindActiveGui(myGuiId))
	{
		(void)myManager->ActivateGui(myGuiId, QG_Event::NoGuiId());
		return;
	}
	PrivClose();
}

void TVNVORN_CreateClanScreenHandler::PrivClose()
{
	// Focus is released before the GUI goes inactive, so typing does not stay directed at a field
	// of a closed page.
	for (QG_Widget* widget : {static_cast<QG_Widget*>(myNameInput), static_cast<QG_Widget*>(myTagInput)})
		if (widget && myManager->IsFocusWidget(widget))
			myManager->DropFocus(widget);
	if (myManager->FindActiveGui(myGuiId))
		(void)myManager->DeactivateGui(myGuiId);
}

void TVNVORN_CreateClanScreenHandler::PrivEmptyPreviews()
{
	myDisplayAs->ClearText();
	myDisplayAs->GetList()->Clear();
	(void)myDisplayAs->SetSelectedIndex(-1);
}

void TVNVORN_CreateClanScreenHandler::PrivRefreshPreviews()
{
	if (!myTagInput->GetText() || !*myTagInput->GetText())
	{
		PrivEmptyPreviews();
		return;
	}
	const QVH_Profile* own = locOwnProfile();
	if (own && own->myClanId != 0)
		return;
	// Clearing the list would lose the player's choice, so the index is kept and set again after
	// the rebuild. With nothing selected yet (-1), the first pattern is chosen.
	const s32 selected = myDisplayAs->GetSelectedIndex() < 0 ? 0 : myDisplayAs->GetSelectedIndex();
	myDisplayAs->GetList()->Clear();
	const std::u16string name = own ? TVNVORN_PlayerText::Plain(own->myName.GetText()) : std::u16string();
	for (const char* pattern : locPatterns)
	{
		std::u16string preview;
		// Works in two steps: letters become placeholders, then the placeholders become text. With
		// tag "ABC" and name "Max", "[C]P" turns into "[__CLANNAME__]__PROFILENAME__" and then
		// "[ABC]Max". The list entry is cut to 63 code units.
		for (const char* c = pattern; *c; ++c)
			preview += *c == 'C' ? u"__CLANNAME__" : *c == 'P' ? u"__PROFILENAME__" : std::u16string(1, char16_t(*c));
		preview = TVNVORN_FillTemplate(
			preview.c_str(), {{u"__CLANNAME__", myTagInput->GetText()}, {u"__PROFILENAME__", name.c_str()}});
		myDisplayAs->AddItem(preview.substr(0, 63).c_str(), 0);
	}
	(void)myDisplayAs->SetSelectedIndex(selected);
}

bool TVNVORN_CreateClanScreenHandler::PrivCanCreate() const
{
	// Blanks at the ends do not count towards the minimum: " abc " has five characters but trims
	// to three and is refused.
	return !locTrimmed(myTagInput->GetText()).empty() && locTrimmed(myNameInput->GetText()).size() >= MIN_NAME_LENGTH;
}

bool TVNVORN_CreateClanScreenHandler::Update()
{
	if (!myWidgetsFlag)
		return true;
	PrivRefreshPreviews();
	if (!myCreatingFlag)
		myOkButton->SetState(PrivCanCreate() ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	return true;
}

void TVNVORN_CreateClanScreenHandler::PrivCreate()
{
	const QVH_Profile* own = locOwnProfile();
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if ((own && own->myClanId != 0) || !messaging || !PrivCanCreate())
		return;
	// PrivCanCreate has passed, so both texts are non-null and hold visible characters; building a
	// string from a null pointer here would be undefined.
	const std::u16string name = std::u16string(myNameInput->GetText()).substr(0, NAME_LIMIT);
	const std::u16string tag = std::u16string(myTagInput->GetText()).substr(0, 10);
	if (IsStrangeName(name.c_str()) || IsStrangeName(tag.c_str()))
	{
		if (mySession)
			mySession->ShowMessage("myConnect.AlertStrangeProfileName", PLVORN_Client::MESSAGE_INFORMATION);
		return;
	}
	if (mySession)
		mySession->ShowConnecting("myConnect.CreatingClan");
	const s32 selected = myDisplayAs->GetSelectedIndex();
	// Raised before the request goes out. From here Update leaves the OK button alone and
	// HandleEvent ignores input, so a second press cannot send a second request.
	myCreatingFlag = true;
	messaging->CreateClan(name.c_str(), tag.c_str(), GetPattern(selected < 0 ? 0 : u32(selected)));
	myOkButton->SetState(QG_Widget::STATE_DISABLED);
	myCancelButton->SetState(QG_Widget::STATE_DISABLED);
}

bool TVNVORN_CreateClanScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFlag || myCreatingFlag)
		return true;
	if (anEvent.myFlags & QG_Event::FLAG_TAB)
		(void)myManager->SetFocusWidget(
			myManager->IsFocusWidget(myNameInput) ? static_cast<QG_Widget*>(myTagInput) : myNameInput);
	if (locPressed(anEvent, myOkButton))
		PrivCreate();
	else if (locPressed(anEvent, myCancelButton))
	{
		PrivClose();
		return true;
	}
	// PrivCreate may just have sent the request; going on would enable the OK button again while
	// the answer is pending.
	if (myCreatingFlag)
		return true;
	if (myTagInput->GetText() && *myTagInput->GetText() && PrivCanCreate())
		PrivRefreshPreviews();
	else
		PrivEmptyPreviews();
	myOkButton->SetState(PrivCanCreate() ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	return true;
}

bool TVNVORN_CreateClanScreenHandler::OnCreateClanResponse(u8 aStatus, u32 aClanId)
{
	// Joining the clan's chat room comes with the chat screen.
	if (mySession)
		mySession->HideConnecting();
	// The page is left first, through the menu when there is one, and the new clan's pop-up opens
	// afterwards, only for status 1.
	if (TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance())
		menu->ShowScreen(menu->GetHomeScreen());
	else
		PrivClose();
	if (aStatus == 1)
		TVNVORN_LadderScreen::OpenClan(aClanId);
	return true;
}

void TVNVORN_CreateClanScreenHandler::OnFullClanInfoResponse(const QVH_ClanInfo&)
{
	PrivClose();
}
