/*
 * Runs the account creation form from the terms to the request sent through the session.
 * ShowCreateAccount empties the form and, while the terms are not accepted, asks the session to
 * prepare; OnPrepareCreateAccount then preselects a country and starts the terms screen, and
 * LicenceResult either shows the form or disconnects. While the form is shown, Update enables the
 * create button from the typed text, and HandleEvent relies on that button state before it sends.
 * The widget pointers may be used only once myReadyFlag is set, which PrivInit does last.
 */
#include "TVNVORN_TvNCreateAccountScreenHandler.h"

#include "Ice.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QF_File.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextList.h"
#include "TVNVORN_LicenceScreenHandler.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	const char* const locLoginGui = "New_TvN_Login_WIP";
	const char* const locConnectingGui = "New_LoggingIn";

	// The low byte of each character, '?' for one beyond 8 bits; at most
	// aCapacity - 1 characters.
	template <size_t N> void locNarrow(const char16_t* aText, char (&aOut)[N])
	{
		size_t at = 0;
		// A null text gives an empty string. The bound keeps one place for the terminator, so a
		// buffer of 4 takes 3 characters.
		for (; aText && aText[at] && at + 1 < N; ++at)
			aOut[at] = aText[at] < 0x100 ? char(aText[at]) : '?';
		aOut[at] = 0;
	}

	// A std::u16string must not be built from a null pointer, so null becomes the empty string
	// here.
	std::u16string locText(const char16_t* aText)
	{
		return aText ? std::u16string(aText) : std::u16string();
	}
}

QC_StaticString<4> TVNVORN_TvNCreateAccountScreenHandler::ourCountryCode;
TVNVORN_TvNCreateAccountScreenHandler* TVNVORN_TvNCreateAccountScreenHandler::ourInstance = nullptr;

TVNVORN_TvNCreateAccountScreenHandler::TVNVORN_TvNCreateAccountScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aDataNode)
	: QG_Handler(aManager, "VornholdCreateAccount_WIP")
	, mySession(aSession)
	, myData(aDataNode)
{
	ourInstance = this;
}

TVNVORN_TvNCreateAccountScreenHandler::~TVNVORN_TvNCreateAccountScreenHandler()
{
	// A newer instance may have taken the pointer over; only the current one clears it.
	if (ourInstance == this)
		ourInstance = nullptr;
}

// Packs the first two characters into a list entry's number, the first in the low byte: "NO"
// (0x4E, 0x4F) becomes 0x4F4E. Null or empty gives 0, which PrivSelectCountry treats as no
// country.
intptr_t TVNVORN_TvNCreateAccountScreenHandler::PackCountryCode(const char* aCode)
{
	if (!aCode || !aCode[0])
		return 0;
	// The casts to u8 keep a character above 0x7F from being sign-extended over the other byte.
	// For a one-character code the second byte read is the terminator.
	return intptr_t(u8(aCode[0])) | intptr_t(u8(aCode[1])) << 8;
}

void TVNVORN_TvNCreateAccountScreenHandler::UnpackCountryCode(intptr_t aValue, char (&aCodeOut)[3])
{
	aCodeOut[0] = char(aValue & 0xFF);
	aCodeOut[1] = char((aValue >> 8) & 0xFF);
	aCodeOut[2] = 0;
}

bool TVNVORN_TvNCreateAccountScreenHandler::CanCreate(const char16_t* anEmail, const char16_t* aVerifyEmail,
	const char16_t* aPassword, const char16_t* aVerifyPassword)
{
	const std::u16string email = locText(anEmail);
	const std::u16string password = locText(aPassword);
	return !password.empty() && email.size() > 5 && password == locText(aVerifyPassword)
		&& email == locText(aVerifyEmail) && email.find(u'@') != std::u16string::npos
		&& email.find(u'.') != std::u16string::npos;
}

bool TVNVORN_TvNCreateAccountScreenHandler::PrivInit()
{
	// The set-up succeeds once. After a failure the flag stays false, so the next Activate looks
	// everything up again.
	if (myReadyFlag)
		return true;
	if (!myGui)
		return false;
	myPasswordInput = myGui->GetWidget<QG_TextInput>("myPasswordInput", false);
	myVerifyPasswordInput = myGui->GetWidget<QG_TextInput>("myVerifyPasswordInput", false);
	myEmailInput = myGui->GetWidget<QG_TextInput>("myEmailInput", false);
	myVerifyEmailInput = myGui->GetWidget<QG_TextInput>("myVerifyEmailInput", false);
	myFirstOptionBox = myGui->GetWidget<QG_CheckBox>("mymyCheckBox", false);
	mySecondOptionBox = myGui->GetWidget<QG_CheckBox>("mymyCheckBox01", false);
	myCountryList = myGui->GetWidget<QG_ComboBox>("myDropDown_Menu", false);
	myCreateButton = myGui->GetWidget<QG_Button>("myCreateButton", false);
	if (!myPasswordInput || !myVerifyPasswordInput || !myEmailInput || !myVerifyEmailInput || !myFirstOptionBox
		|| !mySecondOptionBox || !myCountryList || !myCreateButton)
		return false;
	myPasswordInput->myPasswordFlag = true;
	myVerifyPasswordInput->myPasswordFlag = true;
	myPasswordInput->SetMaxLength(PASSWORD_LIMIT);
	myVerifyPasswordInput->SetMaxLength(PASSWORD_LIMIT);
	myEmailInput->SetMaxLength(EMAIL_LIMIT);
	myVerifyEmailInput->SetMaxLength(EMAIL_LIMIT);
	// Without the country list the screen does not become ready, and Activate fails.
	if (!PrivReadCountries())
		return false;
	myReadyFlag = true;
	return true;
}

// Fills the drop-down from a text file with one "name;code" line per country. The old entries go
// first, so a repeated attempt after a failure adds no duplicates.
bool TVNVORN_TvNCreateAccountScreenHandler::PrivReadCountries()
{
	if (myCountryList->GetList())
		myCountryList->GetList()->Clear();
	myCountryList->ClearText();
	myCountryList->mySelectedIndex = -1;
	const char* name = Ice::GetMemberValue(myData, "myCountryListFile", Ice::FAIL_SILENT);
	QF_File file;
	if (!name || !file.Open(name, QF_File::MODE_READ))
	{
		QC_LOG("Could not open countrylist file.");
		return false;
	}
	u8 mark[2] = {};
	// The file must start with the bytes FF FE, the little-endian UTF-16 byte order mark. Reading
	// them also moves past the mark, so it does not end up in the first country's name.
	if (file.GetSize() < 2 || !file.Read(mark, 2) || mark[0] != 0xFF || mark[1] != 0xFE)
	{
		QC_LOG("country file is not UNICODE. FAIL!");
		return false;
	}
	char16_t line[QF_File::WIDE_LINE_LENGTH + 1];
	while (file.ReadLineWide(line))
	{
		char16_t* separator = const_cast<char16_t*>(
			std::char_traits<char16_t>::find(line, std::char_traits<char16_t>::length(line), u';'));
		// A line without a semicolon is skipped. Otherwise the semicolon becomes a terminator and
		// splits the line in place: "Norge;NO" leaves "Norge" as the entry's text and "NO" behind
		// it.
		if (!separator)
			continue;
		*separator = 0;
		// The code: at most 4 characters read, each narrowed to 8 bits; the
		// entry keeps the first two.
		char code[5] = {};
		for (u32 at = 0; at < 4 && separator[1 + at]; ++at)
			code[at] = char(separator[1 + at]);
		myCountryList->AddItem(line, PackCountryCode(code));
	}
	return true;
}

void TVNVORN_TvNCreateAccountScreenHandler::PrivSelectCountry(const char* aCode)
{
	// The packed values are compared, so case matters. An empty code packs to 0 and skips the
	// loop; with no match the selection stays as it was.
	const intptr_t wanted = PackCountryCode(aCode);
	for (s32 index = 0; wanted && index < myCountryList->GetItemCount(); ++index)
		if (myCountryList->GetItemData(index) == wanted)
		{
			(void)myCountryList->SetSelectedIndex(index);
			return;
		}
}

bool TVNVORN_TvNCreateAccountScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	// An activated form starts hidden; it appears when Hide(false) is called, as after accepted
	// terms.
	PrivSetHidden(true);
	return true;
}

bool TVNVORN_TvNCreateAccountScreenHandler::Deactivate()
{
	// The acceptance lasts only while the screen is active; the next ShowCreateAccount asks for
	// the terms again.
	myTermsAcceptedFlag = false;
	return true;
}

void TVNVORN_TvNCreateAccountScreenHandler::PrivActivate()
{
	if (myManager && !myManager->FindActiveGui(GetGuiId()))
		(void)myManager->ActivateGui(GetGuiId(), QG_Event::NoGuiId());
}

void TVNVORN_TvNCreateAccountScreenHandler::Hide(bool aHideFlag)
{
	// Activation must come first: Activate hides the form, so the wanted state has to be set after
	// it.
	PrivActivate();
	PrivSetHidden(aHideFlag);
}

void TVNVORN_TvNCreateAccountScreenHandler::PrivSetHidden(bool aHideFlag)
{
	// The wish is kept even when there are no widgets to change yet.
	myHiddenFlag = aHideFlag;
	if (!myGui || !myReadyFlag)
		return;
	myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	if (!aHideFlag && myManager)
		(void)myManager->SetFocusWidget(myEmailInput);
}

void TVNVORN_TvNCreateAccountScreenHandler::ShowCreateAccount()
{
	PrivActivate();
	if (!myReadyFlag)
		return;
	ClearEmailInputs();
	ClearPasswordInputs();
	myFirstOptionBox->SetChecked(true);
	mySecondOptionBox->SetChecked(false);
	// Reset before the session is asked, because OnPrepareCreateAccount does nothing once this
	// flag is set.
	myTouchedFlag = false;
	if (!myTermsAcceptedFlag && mySession)
		mySession->PrepareCreateAccount();
}

void TVNVORN_TvNCreateAccountScreenHandler::ClearEmailInputs()
{
	if (!myReadyFlag)
		return;
	myEmailInput->SetText(u"");
	myVerifyEmailInput->SetText(u"");
}

void TVNVORN_TvNCreateAccountScreenHandler::ClearPasswordInputs()
{
	if (!myReadyFlag)
		return;
	myPasswordInput->SetText(u"");
	myVerifyPasswordInput->SetText(u"");
}

void TVNVORN_TvNCreateAccountScreenHandler::OnPrepareCreateAccount(const char* aCountryCode)
{
	// After a selection change in the shown form, a late answer neither replaces the player's
	// country nor starts the terms again.
	if (myTouchedFlag)
		return;
	ourCountryCode.Assign(aCountryCode ? aCountryCode : "");
	// An empty code or "--" counts as unknown, and the code from the screen's data node takes its
	// place.
	if (ourCountryCode.IsEmpty() || std::strcmp(ourCountryCode.GetText(), "--") == 0)
	{
		char fallback[4] = {};
		locNarrow(Ice::GetMemberValueLocString(myData, "myCountryCode", Ice::FAIL_SILENT), fallback);
		ourCountryCode.Assign(fallback);
	}
	// The code is stored in any case, but the list is touched only while the form is ready and
	// active.
	if (myReadyFlag && myManager && myManager->FindActiveGui(GetGuiId()))
		PrivSelectCountry(ourCountryCode.GetText());
	TVNVORN_LicenceScreenHandler* terms = TVNVORN_LicenceScreenHandler::GetInstance();
	if (!terms)
		return;
	std::vector<std::u16string> addresses;
	// The order is terms of use, then privacy. A missing text still takes its place as an empty
	// string.
	for (const char* key : {"myConnect.myTosUrl", "myConnect.myPrivacyUrl"})
		addresses.push_back(locText(mySession ? mySession->GetText(key) : nullptr));
	terms->Start(this, addresses, nullptr);
}

bool TVNVORN_TvNCreateAccountScreenHandler::Update()
{
	if (!myReadyFlag)
		return false;
	if (myHiddenFlag)
		return true;
	const bool ready = CanCreate(
		myEmailInput->GetText(), myVerifyEmailInput->GetText(), myPasswordInput->GetText(), myVerifyPasswordInput->GetText());
	// Set anew on each update, so the button follows every edit of the four inputs without change
	// events.
	myCreateButton->SetState(ready ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	return true;
}

bool TVNVORN_TvNCreateAccountScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myReadyFlag || myHiddenFlag)
		return true;
	if (anEvent.myFlags & QG_Event::FLAG_SELECTION_CHANGED)
		myTouchedFlag = true;
	if ((anEvent.myFlags & QG_Event::FLAG_TAB) && myManager)
	{
		QG_TextInput* const order[] = {myEmailInput, myVerifyEmailInput, myVerifyPasswordInput, myPasswordInput};
		for (u32 at = 0; at < 4; ++at)
			if (myManager->IsFocusWidget(order[at]))
			{
				(void)myManager->SetFocusWidget(order[(at + 1) % 4]);
				break;
			}
	}
	if (!(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
		return true;
	// The state is tested as well as the id, so a press on the disabled button creates nothing.
	if (anEvent.myWidgetId == myCreateButton->GetId() && myCreateButton->GetState() == QG_Widget::STATE_NORMAL)
		PrivCreate();
	else if (anEvent.myWidgetId == s32(QC_HashString("myCancelButton")))
	{
		if (mySession)
			mySession->Disconnect();
		if (myManager)
		{
			(void)myManager->DeactivateGui(GetGuiId());
			(void)myManager->ActivateGui(s32(QC_HashString(locLoginGui)), QG_Event::NoGuiId());
		}
	}
	return true;
}

void TVNVORN_TvNCreateAccountScreenHandler::PrivCreate()
{
	if (!mySession)
		return;
	char code[3];
	UnpackCountryCode(myCountryList->GetSelectedItemData(), code);
	// The password as typed (at most its limit), the e-mail in 8 bits.
	std::u16string password = locText(myPasswordInput->GetText()).substr(0, PASSWORD_LIMIT);
	char email[64];
	locNarrow(myEmailInput->GetText(), email);
	// The e-mail, password and code are locals, and the password copy is zeroed right after the
	// call. The pointers are therefore good only during CreateAccount.
	mySession->CreateAccount(email, password.c_str(), code, myFirstOptionBox->IsChecked(), mySecondOptionBox->IsChecked());
	std::fill(password.begin(), password.end(), u'\0');
}

void TVNVORN_TvNCreateAccountScreenHandler::LicenceResult(u32 aResult)
{
	TVNVORN_LicenceScreenHandler* terms = TVNVORN_LicenceScreenHandler::GetInstance();
	if (aResult == RESULT_ACCEPTED)
	{
		// Set before the form is shown, so that a later ShowCreateAccount in the same activation
		// does not prepare again.
		myTermsAcceptedFlag = true;
		if (terms)
			terms->Hide(true);
		Hide(false);
		return;
	}
	// Only a timeout or a failed download shows an error; any other refusal ends the attempt
	// without a message. Both ways close the connecting screen, disconnect and hide the terms.
	if ((aResult == RESULT_TIMED_OUT || aResult == RESULT_DOWNLOAD_FAILED) && mySession)
		mySession->ShowMessage("myConnect.myTosUnavailableError", PLVORN_Client::MESSAGE_ERROR);
	if (myManager)
		(void)myManager->DeactivateGui(s32(QC_HashString(locConnectingGui)));
	if (mySession)
		mySession->Disconnect();
	myTermsAcceptedFlag = false;
	if (terms)
		terms->Hide(true);
}
