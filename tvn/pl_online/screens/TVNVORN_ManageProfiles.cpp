/*
 * Lists the player's profiles and turns clicks into session calls: log in, add, remove or
 * disconnect. SetProfiles fills the list and stores each profile's id as its row's data, which
 * GetSelectedProfileId reads back for the buttons. Adding runs in the nested dialog, which shares
 * the session and is closed again when SetProfiles brings a new list. Removing passes through a
 * yes/no question that answers in OnQuestionResponse. In both screens myReadyFlag guards the use
 * of widget pointers.
 */
#include "TVNVORN_ManageProfiles.h"

#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_StringUtil.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextLabel.h"
#include "QVH_Clock.h"
#include "QVH_Profile.h"
#include "TVNVORN_TvNLoginScreenHandler.h"

#include <algorithm>

namespace
{
	// Characters refused in a new profile's name. The backslash matters to the list itself, where
	// it parts a row's icon from its name.
	const char16_t locStrangeCharacters[] = u"()<=>[\\]^{}";
	// The question's text is cut here.
	constexpr size_t locQuestionLimit = 1023;

	std::u16string locText(const char16_t* aText)
	{
		// Constructing a string from a null pointer is undefined, so null becomes an empty text
		// here.
		return aText ? std::u16string(aText) : std::u16string();
	}

	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		// The state test drops presses on disabled or hidden buttons; a null widget counts as not
		// pressed.
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId()
			&& aWidget->GetState() == QG_Widget::STATE_NORMAL;
	}
}

u32 TVNVORN_ManageProfiles::ourLastClickedProfileId = 0;
u32 TVNVORN_ManageProfiles::ourLastClickMs = 0;
TVNVORN_ManageProfiles* TVNVORN_ManageProfiles::ourInstance = nullptr;

// --- the add-profile dialog --------------------------------------------------

TVNVORN_ManageProfiles::AddProfileScreenHandler::AddProfileScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession)
	: QG_Handler(aManager, "New_ManageProfiles_Add")
	, mySession(aSession)
{
}

bool TVNVORN_ManageProfiles::AddProfileScreenHandler::Activate()
{
	// The widgets are looked up until all are found, then kept; the input is emptied at every
	// activation.
	if (!myReadyFlag)
	{
		myNameInput = myGui ? myGui->GetWidget<QG_TextInput>("myTextInput_ProfileName", false) : nullptr;
		myOkButton = myGui ? myGui->GetWidget<QG_Button>("myButton_OK", false) : nullptr;
		myCancelButton = myGui ? myGui->GetWidget<QG_Button>("myButton_Cancel", false) : nullptr;
		if (!myNameInput || !myOkButton || !myCancelButton)
			return false;
		myNameInput->SetMaxLength(NAME_LIMIT);
		myReadyFlag = true;
	}
	myNameInput->SetText(u"");
	return true;
}

bool TVNVORN_ManageProfiles::AddProfileScreenHandler::Update()
{
	if (!myReadyFlag)
		return true;
	// Judged anew at each update, so OK follows the typing. Letters count, not the length of the
	// name.
	const bool enough = CountLetters(myNameInput->GetText()) >= MIN_NAME_LETTERS;
	myOkButton->SetState(enough ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	// Takes the focus back whenever it has gone elsewhere, so that typing lands in the name while
	// the dialog is open.
	if (myManager && !myManager->IsFocusWidget(myNameInput))
		(void)myManager->SetFocusWidget(myNameInput);
	return true;
}

bool TVNVORN_ManageProfiles::AddProfileScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myReadyFlag)
		return true;
	if (locPressed(anEvent, myCancelButton) && myManager)
		(void)myManager->DeactivateGui(GetGuiId());
	else if (locPressed(anEvent, myOkButton))
	{
		const char16_t* name = myNameInput->GetText();
		// Checked only on OK, with a message, whereas a name with too few letters just keeps the
		// button disabled.
		if (HasStrangeCharacter(name))
		{
			if (mySession)
				mySession->ShowMessage("myConnect.AlertStrangeProfileName", PLVORN_Client::MESSAGE_INFORMATION);
		}
		else if (CountLetters(name) >= MIN_NAME_LETTERS && mySession)
			mySession->AddProfile(locText(name).substr(0, NAME_SEND_LENGTH).c_str());
	}
	return true;
}

// --- the profile list -----------------------------------------------------------

TVNVORN_ManageProfiles::TVNVORN_ManageProfiles(QG_Manager* aManager, PLVORN_Client* aSession)
	: QG_Handler(aManager, "New_ManageProfiles")
	, myAddProfile(aManager, aSession)
	, mySession(aSession)
{
	ourInstance = this;
}

TVNVORN_ManageProfiles::~TVNVORN_ManageProfiles()
{
	if (ourInstance == this)
		ourInstance = nullptr;
}

u32 TVNVORN_ManageProfiles::CountLetters(const char16_t* aName)
{
	u32 letters = 0;
	for (const char16_t* at = aName; at && *at; ++at)
		if (QC_WideIsAlpha(*at))
			++letters;
	return letters;
}

bool TVNVORN_ManageProfiles::HasStrangeCharacter(const char16_t* aName)
{
	return locText(aName).find_first_of(locStrangeCharacters) != std::u16string::npos;
}

std::u16string TVNVORN_ManageProfiles::Fill(const char16_t* aText, const char16_t* aPlaceholder, const char16_t* aValue)
{
	const std::u16string text = locText(aText);
	const std::u16string placeholder = locText(aPlaceholder);
	if (placeholder.empty())
		return text;
	std::u16string filled;
	size_t from = 0;
	// Replaces every occurrence and goes on behind it in the source text, so a value that contains
	// the placeholder is not expanded again: "X, X!" with X as "XX" gives "XX, XX!". An empty
	// placeholder would match without moving forward and loop forever, hence the return above.
	for (size_t at; (at = text.find(placeholder, from)) != std::u16string::npos; from = at + placeholder.size())
		filled.append(text, from, at - from).append(locText(aValue));
	return filled.append(text, from, std::u16string::npos);
}

bool TVNVORN_ManageProfiles::PrivInit()
{
	if (myReadyFlag)
		return true;
	if (!myGui)
		return false;
	myActiveProfileLabel = myGui->GetWidget<QG_TextLabel>("myText_ActiveProfile", false);
	myProfileList = myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumn_Profiles", false);
	myAddButton = myGui->GetWidget<QG_Button>("myButton_Add", false);
	myRemoveButton = myGui->GetWidget<QG_Button>("myButton_Remove", false);
	myCancelButton = myGui->GetWidget<QG_Button>("myButton_Cancel", false);
	mySetActiveButton = myGui->GetWidget<QG_Button>("myButton_SetActive", false);
	if (!myActiveProfileLabel || !myProfileList || !myAddButton || !myRemoveButton || !myCancelButton
		|| !mySetActiveButton)
	{
		QC_LOG("could not load gui");
		return false;
	}
	// The label's own text is the template with the placeholder. It is kept now because
	// SetProfiles overwrites the label, after which the placeholder is gone.
	myLabelTemplate.Assign(myActiveProfileLabel->GetText() ? myActiveProfileLabel->GetText() : u"");
	myProfileList->SetColumnType(0, QG_MultiColumnTextList::COLUMN_TEXTURE, QG_MultiColumnTextList::ALIGN_RIGHT);
	myProfileList->SetColumnType(1, QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_LEFT);
	// Set only when every widget was found, so the other methods can use the pointers after
	// testing this flag alone.
	myReadyFlag = true;
	return true;
}

bool TVNVORN_ManageProfiles::Activate()
{
	// A missing widget leaves the screen without its lists and buttons; the
	// activation is kept so that Cancel's way out (the escape) stays.
	(void)PrivInit();
	return true;
}

bool TVNVORN_ManageProfiles::Deactivate()
{
	// The add dialog is a GUI of its own and would otherwise stay open without the list behind it.
	if (myManager)
		(void)myManager->DeactivateGui(myAddProfile.GetGuiId());
	return true;
}

void TVNVORN_ManageProfiles::SetProfiles(u32 aLastUsedProfileId, u32 aCount, const QVH_Profile* aProfiles)
{
	if (myManager)
		(void)myManager->DeactivateGui(myAddProfile.GetGuiId());
	// The list may arrive before the screen was first activated, so the widgets are looked up here
	// as well.
	if (!PrivInit())
		return;
	myProfileList->Clear();
	for (u32 index = 0; aProfiles && index < aCount; ++index)
	{
		const QVH_Profile& profile = aProfiles[index];
		std::u16string row;
		for (const char* icon = mySession ? mySession->GetRankIcon(profile.myRank) : ""; icon && *icon; ++icon)
			row.push_back(char16_t(u8(*icon)));
		row.push_back(u'\\');
		row.append(profile.myName.GetText());
		// The id travels with the row, so selection and clicks do not depend on the order of the
		// profiles.
		const s32 added = myProfileList->AddItem(0xFFFFFFFFu, intptr_t(profile.myProfileId), row.c_str());
		if (profile.myProfileId == aLastUsedProfileId)
		{
			myActiveProfileLabel->SetText(
				Fill(myLabelTemplate.GetText(), u"__PEERPROFILENAME__", profile.myName.GetText()).c_str());
			(void)myProfileList->SetSelectedIndex(added);
			myRemoveButton->SetState(QG_Widget::STATE_NORMAL);
			mySetActiveButton->SetState(QG_Widget::STATE_NORMAL);
		}
	}
	// Without profiles there is nothing to remove or activate, so both buttons are disabled and
	// the label is emptied.
	if (!aProfiles || aCount == 0)
	{
		myActiveProfileLabel->SetText(u"");
		myRemoveButton->SetState(QG_Widget::STATE_DISABLED);
		mySetActiveButton->SetState(QG_Widget::STATE_DISABLED);
	}
}

u32 TVNVORN_ManageProfiles::GetSelectedProfileId() const
{
	// 0 stands for no selection, and the removal tests for it.
	if (!myReadyFlag || myProfileList->GetSelectedIndex() < 0)
		return 0;
	return u32(myProfileList->GetItemData(myProfileList->GetSelectedIndex()));
}

std::u16string TVNVORN_ManageProfiles::PrivSelectedName() const
{
	QC_Str<char16_t> name;
	if (!myReadyFlag || !myProfileList->GetSelectedSecondColumn(name))
		return std::u16string();
	return locText(name.GetText());
}

void TVNVORN_ManageProfiles::ShowAddProfile()
{
	if (myManager)
		(void)myManager->ActivateGui(myAddProfile.GetGuiId(), QG_Event::NoGuiId());
}

bool TVNVORN_ManageProfiles::Update()
{
	// Add is disabled once the list holds MAX_PROFILES rows.
	if (myReadyFlag)
		myAddButton->SetState(
			myProfileList->GetItemCount() > s32(MAX_PROFILES - 1) ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_NORMAL);
	return true;
}

void TVNVORN_ManageProfiles::PrivLogInWith(u32 aProfileId)
{
	if (TVNVORN_TvNLoginScreenHandler* login = TVNVORN_TvNLoginScreenHandler::GetInstance())
		login->RequestLogin(aProfileId);
	if (myManager)
		(void)myManager->DeactivateGui(GetGuiId());
}

bool TVNVORN_ManageProfiles::HandleEvent(QG_Event& anEvent)
{
	if (!myReadyFlag)
		return true;
	if (locPressed(anEvent, mySetActiveButton))
		PrivLogInWith(GetSelectedProfileId());
	else if (locPressed(anEvent, myCancelButton))
	{
		if (mySession)
			mySession->Disconnect();
		if (myManager)
			(void)myManager->DeactivateGui(GetGuiId());
	}
	else if (locPressed(anEvent, myRemoveButton))
	{
		TVNVORN_QuestionYesNo* questions = TVNVORN_QuestionYesNo::GetInstance();
		// Nothing is deleted here: the question gets this object and QUESTION_DELETE, and both
		// come back in OnQuestionResponse. Without a selected profile no question is asked.
		if (GetSelectedProfileId() != 0 && questions)
		{
			std::u16string text = Fill(mySession ? mySession->GetText("myConnect.ConfirmDeleteProfile") : nullptr,
				u"__PROFILENAME__", PrivSelectedName().c_str());
			if (text.size() > locQuestionLimit)
				text.resize(locQuestionLimit);
			questions->Ask(text.c_str(), this, QUESTION_DELETE, true);
		}
	}
	else if (locPressed(anEvent, myAddButton))
		ShowAddProfile();
	else if ((anEvent.myFlags & QG_Event::FLAG_SELECTION_CHANGED) && anEvent.myWidgetId == myProfileList->GetId())
	{
		// A double click is seen as two selection events on the same profile less than
		// DOUBLE_CLICK_MS apart. The first stores id and time, the second logs in; a click on
		// another profile starts over with that one.
		const s32 row = myProfileList->GetSelectedIndex();
		const intptr_t value = row >= 0 ? myProfileList->GetItemData(row) : -1;
		// The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0
		// to 0x10 is 32.
		const u32 now = QVH_Clock::Get().GetMilliseconds();
		// No selected row forgets the earlier click, so it cannot pair with a later one.
		if (value == -1)
			ourLastClickedProfileId = 0;
		else if (u32(value) == ourLastClickedProfileId && now - ourLastClickMs < DOUBLE_CLICK_MS)
		{
			// Forgotten before the login, so that a quick third click counts as a first one and
			// does not log in again.
			ourLastClickedProfileId = 0;
			PrivLogInWith(u32(value));
		}
		else
		{
			ourLastClickedProfileId = u32(value);
			ourLastClickMs = now;
		}
	}
	return true;
}

void TVNVORN_ManageProfiles::OnQuestionResponse(s32 anAnswer, uintptr_t aUserValue)
{
	// Only the answer 1 to the delete question removes a profile; any other answer changes
	// nothing.
	if (aUserValue == QUESTION_DELETE && anAnswer == 1 && mySession)
		mySession->DeleteProfile(GetSelectedProfileId());
}
