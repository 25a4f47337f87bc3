/*
 * Runs the login form from two sides: HandleEvent acts on button presses at once, while calls from
 * outside leave flags and copied texts that the next Update consumes. Every login goes through
 * OnLoginButton, which locks the form until EnableInputs frees it again. The widgets are looked up
 * by the first Activate that succeeds, and the other methods check the ready flag or the pointer
 * before they use them. The status text travels from PrivRequestStatus through ReceiveData to
 * RequestComplete or RequestFailed and ends in the information list. Questions share one pending
 * slot, which tells OnQuestionResponse what a yes or no refers to.
 */
#include "TVNVORN_TvNLoginScreenHandler.h"

#include "TVNVORN_ContentDownloadDialog.h"

#include "Ice.h"
#include "PLCO_Profile.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextList.h"
#include "QI_Input.h"
#include "TVNVORN_LoginLinks.h"
#include "TVNVORN_WebText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

// A macro, not a function, so that the line and function name logged are those of the method that
// uses it.
#define TVNVORN_LOG_ENTRY() QC_LOG("%s(%u): %s()", __FILE__, unsigned(__LINE__), __func__)

TVNVORN_TvNLoginScreenHandler* TVNVORN_TvNLoginScreenHandler::ourInstance = nullptr;
// Shared by all instances, so a screen made later in the same run does not try the secondary
// address again: its first failure leads straight to the failure text.
bool TVNVORN_TvNLoginScreenHandler::ourFallbackUsedFlag = false;

namespace
{
	const char* const locLoginGui = "New_TvN_Login_WIP";
	const char* const locLogosGui = "TvN_Logos";
	const char* const locBannerPath = "/from_ingame/redirect_banner.php";
	const char* const locExpansionMarker = "ironfall.dat";

	// The values handed to SetState. PrivPressed accepts a press in the normal state only, so a
	// disabled or a hidden button does nothing.
	constexpr s32 locStateNormal = 0;
	constexpr s32 locStateDisabled = 1;
	constexpr s32 locStateHidden = 2;

	// Looks a widget up by name and type. The dynamic_cast makes a widget of another type count as
	// missing, just like an absent name or a null GUI: the pointer becomes null, the name is
	// logged and the result is false.
	template <class T>
	bool locFind(QG_Gui* aGui, const char* aName, T*& aWidgetOut)
	{
		aWidgetOut = aGui ? dynamic_cast<T*>(aGui->GetBaseWidget(aName, true)) : nullptr;
		if (!aWidgetOut)
			QC_LOG("Failed to find widget '%s'", aName);
		return aWidgetOut != nullptr;
	}

	bool locHasText(const QG_TextInput* anInput)
	{
		const char16_t* text = anInput ? anInput->GetText() : nullptr;
		return text && *text;
	}

	void locSetState(QG_Widget* aWidget, s32 aState)
	{
		if (aWidget)
			aWidget->SetState(aState);
	}

	// Keeps the low byte of each UTF-16 unit, so U+00E9 becomes the byte E9 and U+20AC becomes AC.
	// Null gives an empty string.
	std::string locNarrow(const char16_t* aText)
	{
		std::string out;
		for (const char16_t* at = aText; at && *at; ++at)
			out += char(*at & 0xFF);
		return out;
	}
} // namespace

TVNVORN_TvNLoginScreenHandler::TVNVORN_TvNLoginScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const TVNVORN_LoginLinks* aLinks)
	: QG_Handler(aManager, locLoginGui)
	, mySession(aSession)
	, myLinks(aLinks)
{
	// GetInstance returns the newest screen. The destructor resets the pointer only while it still
	// names the dying object, so the end of an older screen leaves a newer one reachable.
	ourInstance = this;
}

TVNVORN_TvNLoginScreenHandler::~TVNVORN_TvNLoginScreenHandler()
{
	// The question dialog outlives the screen: no answer may reach it.
	if (TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance())
		questions->Withdraw(this);
	// Overwrites the characters in place, since releasing the string does not erase them.
	std::fill(myLoginWithPassword.begin(), myLoginWithPassword.end(), u'\0');
	// The status request goes with the handler's base.
	if (ourInstance == this)
		ourInstance = nullptr;
}

// Never returns null: a missing session or text gives an empty string. Callers rely on this when
// they assign the result to a std::u16string, which must not be given null.
const char16_t* TVNVORN_TvNLoginScreenHandler::PrivText(const char* aKey) const
{
	const char16_t* text = mySession ? mySession->GetText(aKey) : nullptr;
	return text ? text : u"";
}

bool TVNVORN_TvNLoginScreenHandler::PrivInit()
{
	if (myWidgetsReadyFlag)
		return true;
	// The search ends at the first widget not found. The ready flag then stays false, Activate
	// fails, and the next Activate searches again.
	if (!locFind(myGui, "myEmailInput", myEmailInput) || !locFind(myGui, "myPasswordInput", myPasswordInput)
		|| !locFind(myGui, "myLoginButton", myLoginButton)
		|| !locFind(myGui, "myCreateAccountButton", myCreateAccountButton)
		|| !locFind(myGui, "myPasswordReminderButton", myPasswordReminderButton)
		|| !locFind(myGui, "myProfileButton", myProfileButton) || !locFind(myGui, "mySaveCheckBox", mySaveCheckBox)
		|| !locFind(myGui, "myTextList_Information", myInformationList)
		|| !locFind(myGui, "myPlate_Banner", myBannerPlate))
		return false;
	myEmailInput->SetMaxLength(EMAIL_LENGTH);
	myPasswordInput->SetMaxLength(PASSWORD_LENGTH);
	myPasswordInput->myPasswordFlag = true;
	PLCO_Profile* profile = myLinks ? myLinks->myProfile : nullptr;
	if (profile && profile->GetAccountSettings().GetSaveSettingsFlag())
	{
		// The saved log-in is filled in only here, at the first successful setup. Later showings
		// keep what the inputs hold, or empty them in Activate when saving is off.
		myEmailInput->SetText(profile->GetAccountSettings().GetEmail());
		myPasswordInput->SetText(profile->GetAccountSettings().GetPassword());
		mySaveCheckBox->SetChecked(true);
	}
	else
		mySaveCheckBox->SetChecked(false);
	myWidgetsReadyFlag = true;
	return true;
}

bool TVNVORN_TvNLoginScreenHandler::Activate()
{
	TVNVORN_LOG_ENTRY();
	if (myLinks && myLinks->myOnlineSuspendedFlag)
		*myLinks->myOnlineSuspendedFlag = false;
	if (!PrivInit())
		return false;
	PLCO_Profile* profile = myLinks ? myLinks->myProfile : nullptr;
	// A profile that is not null implies that myLinks is not null, so the links are used below
	// without another check. Without a profile the tutorial is not offered.
	if (profile && !profile->GetGameOptions().mySkipTutorialFlag)
	{
		TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance();
		if (questions)
		{
			myPendingQuestion = QUESTION_TUTORIAL;
			questions->AskPopupBox(myLinks->myGameText, "myFirstRunTutorial", TVNVORN_GenericQuestion::KIND_YES,
				TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_NO, this, 0, false);
		}
	}
	// Also ends a login still marked as in progress, so the form can be used each time it shows.
	EnableInputs();
	if (!profile || !profile->GetAccountSettings().GetSaveSettingsFlag())
	{
		myEmailInput->Clear();
		myPasswordInput->Clear();
	}
	// The focus goes to the first empty input, the e-mail before the password. With both filled it
	// stays where it is.
	if (!locHasText(myEmailInput))
		(void)myManager->SetFocusWidget(myEmailInput);
	else if (!locHasText(myPasswordInput))
		(void)myManager->SetFocusWidget(myPasswordInput);
	PrivShowStatusText();
	// The button downloader's picture goes on the banner plate once that
	// downloader holds one.
	return true;
}

bool TVNVORN_TvNLoginScreenHandler::Deactivate()
{
	TVNVORN_LOG_ENTRY();
	// The tutorial's question, asked by the showing, goes with it: left
	// unanswered it would stand over the screen the player went to (the
	// next showing asks again).
	TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance();
	if (myPendingQuestion == QUESTION_TUTORIAL && questions)
	{
		questions->Withdraw(this);
		myPendingQuestion = QUESTION_NONE;
	}
	const s32 logos = s32(QC_HashString(locLogosGui));
	if (myManager->FindActiveGui(logos))
		(void)myManager->DeactivateGui(logos);
	EnableInputs();
	return true;
}

bool TVNVORN_TvNLoginScreenHandler::Update()
{
	// Updates before a successful PrivInit do nothing, so the code below may use the widget
	// pointers unchecked. Requests made in the meantime keep their flags and wait.
	if (!myGui || !myWidgetsReadyFlag)
		return true;
	if (myBenchmarkPendingFlag)
	{
		// Cleared before the start, so one request runs the benchmark once. The update then
		// returns early, because the screen has just been deactivated.
		myBenchmarkPendingFlag = false;
		const char* file = Ice::GetMemberValue(mySession ? mySession->GetRoot() : nullptr, "myBenchmarkFile",
			Ice::FAIL_LOG);
		if (myLinks && myLinks->myStartBenchmark)
			myLinks->myStartBenchmark(file ? file : "");
		(void)myManager->DeactivateGui(myGuiId);
		return true;
	}
	TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance();
	// Checked at every update, so a question queued while the dialog was suspended comes up once
	// the suspension ends. The test for an active GUI avoids activating it twice.
	if (questions && questions->GetQueuedCount() > 0 && !questions->IsSuspended()
		&& !myManager->FindActiveGui(questions->GetGuiId()))
		(void)myManager->ActivateGui(questions->GetGuiId(), QG_Event::NoGuiId());

	const bool bothFlag = locHasText(myEmailInput) && locHasText(myPasswordInput);
	// During a login the button is hidden; setting its state here would bring it back before
	// EnableInputs does.
	if (!myLoginInProgressFlag)
		locSetState(myLoginButton, bothFlag ? locStateNormal : locStateDisabled);
	locSetState(myProfileButton, bothFlag ? locStateNormal : locStateDisabled);
	locSetState(myPasswordReminderButton, locHasText(myEmailInput) ? locStateNormal : locStateDisabled);

	// Tab swaps the focus between the inputs, unless another screen's
	// field has it (a dialog above this screen).
	const QI_Input* input = QI_Input::GetInstance();
	const char16_t* typed = input ? input->GetTypedText() : u"";
	QG_Widget* focus = myManager->myFocusWidget;
	// From the password the focus moves to the e-mail; from the e-mail, from any other widget of
	// this GUI or from no focus at all it moves to the password. Only the first typed character is
	// looked at.
	if (typed[0] == u'\t' && (!focus || focus->GetGui() == myGui))
		(void)myManager->SetFocusWidget(
			focus == myPasswordInput ? static_cast<QG_Widget*>(myEmailInput) : myPasswordInput);

	// Enter in a password field that holds text logs in.
	if (myPasswordInput->GetInputState() == QG_Editable::INPUT_ENTER)
	{
		// Reset before the login, so the same key press is not acted on again by the next update.
		// The button was given its state earlier in this update, so normal means that both inputs
		// hold text and no login is running.
		myPasswordInput->ResetInputState();
		if (locHasText(myPasswordInput) && myLoginButton->GetState() == locStateNormal)
		{
			myChosenProfileId = 0;
			OnLoginButton();
		}
	}
	if (myLoginRequestedFlag)
	{
		// Cleared before the call, so each request is tried once. OnLoginButton returns early
		// while a login is running, and a request consumed then has no further effect.
		myLoginRequestedFlag = false;
		OnLoginButton();
	}
	if (myLoginWithPendingFlag)
		PrivLoginWithPending();
	return true;
}

bool TVNVORN_TvNLoginScreenHandler::PrivPressed(const QG_Event& anEvent, const QG_Widget* aWidget) const
{
	return aWidget && anEvent.myWidgetId == aWidget->GetId() && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN)
		&& aWidget->GetState() == locStateNormal;
}

bool TVNVORN_TvNLoginScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsReadyFlag)
		return true;
	if (PrivPressed(anEvent, myLoginButton))
	{
		// Zero drops a profile left over from an earlier RequestLogin, so a login by button does
		// not reuse that choice.
		myChosenProfileId = 0;
		OnLoginButton();
	}
	else if (PrivPressed(anEvent, myProfileButton))
	{
		if (mySession)
		{
			const std::u16string password = GetShortPassword();
			mySession->RetrieveProfilesForAccount(GetNarrowEmail().c_str(), password.c_str());
		}
	}
	else if (PrivPressed(anEvent, myCreateAccountButton))
	{
		if (mySession)
			mySession->OpenCreateAccount();
	}
	else if (PrivPressed(anEvent, myPasswordReminderButton))
		PrivAsk(QUESTION_PASSWORD_REMINDER, PrivText("myConnect.PasswordReminderHeadline"),
			PrivText("myConnect.PasswordReminder"));
	else if (myBannerPlate && anEvent.myWidgetId == myBannerPlate->GetId()
		&& (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN))
		PrivOpenBanner();
	return true;
}

void TVNVORN_TvNLoginScreenHandler::PrivAsk(Question aQuestion, const char16_t* aHeadline, const char16_t* aMessage)
{
	TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance();
	if (!questions)
		return;
	// Set before Ask, so the answer finds the question it belongs to. There is one slot: a later
	// question takes the place of the one noted before.
	myPendingQuestion = aQuestion;
	questions->Ask(aHeadline, aMessage, "", TVNVORN_GenericQuestion::KIND_YES, TVNVORN_GenericQuestion::KIND_NONE,
		TVNVORN_GenericQuestion::KIND_NO, this, 0, false);
}

void TVNVORN_TvNLoginScreenHandler::PrivOpenBanner()
{
	std::error_code ignored;
	// A relative path, so the marker is looked for in the working directory. The overload with an
	// error code does not throw for a file system error; such an error reads as "not there" and
	// gives product=0.
	const bool expansionFlag = std::filesystem::exists(locExpansionMarker, ignored);
	const std::string host = locNarrow(PrivText("myConnect.webHost"));
	// With the marker present and the language "en" this becomes "?product=1&lang=en". The fixed
	// part takes 16 characters, which leaves 47 for the language code before the terminating zero;
	// snprintf cuts anything longer.
	char query[64];
	std::snprintf(query, sizeof(query), "?product=%d&lang=%s", expansionFlag ? 1 : 0,
		mySession ? mySession->GetLanguageCode() : "");
	// The web host is a host name: the page needs its scheme to open.
	const std::string address = WithScheme(host + locBannerPath + query);
	QC_LOG("Opening the banner page %s", address.c_str());
	if (myLinks && myLinks->myOpenWebPage)
		myLinks->myOpenWebPage(address.c_str());
}

std::string TVNVORN_TvNLoginScreenHandler::WithScheme(const std::string& anAddress)
{
	if (anAddress.find("://") != std::string::npos)
		return anAddress;
	return "http://" + anAddress;
}

void TVNVORN_TvNLoginScreenHandler::OnLoginButton()
{
	TVNVORN_LOG_ENTRY();
	if (myLoginInProgressFlag || !myWidgetsReadyFlag)
		return;
	// Set before the session is called, so a second press, Enter or request cannot start another
	// login. EnableInputs clears it.
	myLoginInProgressFlag = true;
	locSetState(myPasswordInput, locStateDisabled);
	locSetState(myEmailInput, locStateDisabled);
	locSetState(mySaveCheckBox, locStateDisabled);
	locSetState(myCreateAccountButton, locStateDisabled);
	locSetState(myLoginButton, locStateHidden);
	if (mySession)
	{
		// The named copy keeps the text alive while Login runs. The narrow e-mail is a temporary
		// that lasts until the end of the call statement, so neither pointer is valid after it.
		const std::u16string password = GetShortPassword();
		mySession->Login(GetNarrowEmail().c_str(), password.c_str(), myChosenProfileId);
	}
}

void TVNVORN_TvNLoginScreenHandler::RequestLogin(u32 aProfileId)
{
	// Only notes the request; Update carries it out. Two calls before the same update make one
	// login, with the later profile.
	myChosenProfileId = aProfileId;
	myLoginRequestedFlag = true;
}

void TVNVORN_TvNLoginScreenHandler::RequestLoginWith(const char16_t* anEmail, const char16_t* aPassword)
{
	myLoginWithEmail = anEmail ? anEmail : u"";
	// The old password is overwritten first, since the assignment may release its buffer or reuse
	// only part of it.
	std::fill(myLoginWithPassword.begin(), myLoginWithPassword.end(), u'\0');
	myLoginWithPassword = aPassword ? aPassword : u"";
	myLoginWithPendingFlag = true;
}

void TVNVORN_TvNLoginScreenHandler::PrivLoginWithPending()
{
	myLoginWithPendingFlag = false;
	// An empty e-mail leaves the inputs alone, so the login uses what they already hold, such as
	// the saved log-in filled in by PrivInit.
	if (!myLoginWithEmail.empty())
		SetEmailAndPassword(myLoginWithEmail.c_str(), myLoginWithPassword.c_str());
	// Wiped on every path, also when no login follows. The overwriting comes before clear(), which
	// only sets the length to zero.
	std::fill(myLoginWithPassword.begin(), myLoginWithPassword.end(), u'\0');
	myLoginWithPassword.clear();
	myLoginWithEmail.clear();
	if (!locHasText(myEmailInput) || !locHasText(myPasswordInput))
	{
		QC_LOG("No online log-in to start with: no e-mail address and password given or saved");
		return;
	}
	myChosenProfileId = 0;
	OnLoginButton();
}

const char16_t* TVNVORN_TvNLoginScreenHandler::GetEmail() const
{
	return myEmailInput ? myEmailInput->GetText() : u"";
}

const char16_t* TVNVORN_TvNLoginScreenHandler::GetPassword() const
{
	return myPasswordInput ? myPasswordInput->GetText() : u"";
}

std::string TVNVORN_TvNLoginScreenHandler::GetNarrowEmail() const
{
	std::string email = locNarrow(GetEmail());
	// One byte stands for one UTF-16 unit, so an address of 70 units is sent as its first 63
	// bytes.
	if (email.size() > EMAIL_SEND_LENGTH)
		email.resize(EMAIL_SEND_LENGTH);
	return email;
}

std::u16string TVNVORN_TvNLoginScreenHandler::GetShortPassword() const
{
	std::u16string password = GetPassword();
	if (password.size() > PASSWORD_LENGTH)
		password.resize(PASSWORD_LENGTH);
	return password;
}

void TVNVORN_TvNLoginScreenHandler::SetEmailAndPassword(const char16_t* anEmail, const char16_t* aPassword)
{
	if (!myWidgetsReadyFlag)
		return;
	myEmailInput->SetText(anEmail ? anEmail : u"");
	myPasswordInput->SetText(aPassword ? aPassword : u"");
}

void TVNVORN_TvNLoginScreenHandler::EnableInputs()
{
	// The profile and reminder buttons are left out because Update derives their states from the
	// inputs. The login button is set to normal here, and the next update disables it if a text is
	// missing.
	if (myWidgetsReadyFlag)
	{
		locSetState(myPasswordInput, locStateNormal);
		locSetState(myEmailInput, locStateNormal);
		locSetState(mySaveCheckBox, locStateNormal);
		locSetState(myLoginButton, locStateNormal);
		locSetState(myCreateAccountButton, locStateNormal);
	}
	myLoginInProgressFlag = false;
}

void TVNVORN_TvNLoginScreenHandler::StoreCredentials()
{
	PLCO_Profile* profile = myLinks ? myLinks->myProfile : nullptr;
	if (!profile || !myWidgetsReadyFlag)
		return;
	PLCO_AccountSettings& account = profile->GetAccountSettings();
	account.SetEmail(GetEmail());
	account.SetPassword(GetPassword());
	// PrivInit and Activate read this flag to decide whether the inputs are filled or emptied. The
	// profile is saved only after all three values are set.
	account.SetSaveSettingsFlag(mySaveCheckBox->IsChecked());
	if (myLinks->mySaveProfile)
		myLinks->mySaveProfile();
}

// --- the status text -------------------------------------------------------

void TVNVORN_TvNLoginScreenHandler::StartStatusTextRequest()
{
	myStatusText = PrivText("myConnect.gettingDia");
	PrivRequestStatus("myConnect.primaryDiaUrl");
}

void TVNVORN_TvNLoginScreenHandler::PrivRequestStatus(const char* aKey)
{
	// "host/path" is http on its default port; a whole address as it is.
	QC_StaticString<512> url;
	(void)TVNVORN_WebText::MakeUrl(PrivText(aKey), url);
	// Starting from a zeroed buffer and a count of 0 keeps bytes of a broken-off primary answer
	// out of the secondary one.
	myReceiveBuffer.assign(STATUS_BUFFER_SIZE, 0);
	myReceivedCount = 0;
	QN_NetRequester* requester = myLinks ? myLinks->myRequester : nullptr;
	if (!requester)
		return;
	// Drops this screen's earlier request before a new one starts, so two answers do not write
	// into the same buffer.
	QN_NetRequester::RemoveHandler(requester, this);
	(void)QN_NetRequester::Get(url.GetText(), requester, this, 0);
}

bool TVNVORN_TvNLoginScreenHandler::ReceiveData(const void* aData, s32 aByteCount, s64)
{
	if (myReceiveBuffer.size() != STATUS_BUFFER_SIZE)
		myReceiveBuffer.assign(STATUS_BUFFER_SIZE, 0);
	if (aData && aByteCount > 0 && myReceivedCount < STATUS_BUFFER_SIZE)
	{
		// Copies only what still fits: with 65,000 bytes held and 1,000 arriving, 536 are kept.
		// Later data is ignored, yet the method still returns true.
		const u32 count = std::min<u32>(u32(aByteCount), STATUS_BUFFER_SIZE - myReceivedCount);
		std::copy_n(static_cast<const u8*>(aData), count, myReceiveBuffer.begin() + myReceivedCount);
		myReceivedCount += count;
	}
	return true;
}

void TVNVORN_TvNLoginScreenHandler::RequestComplete()
{
	// An answer of two bytes or fewer, such as a bare FF FE, holds no text and leaves the current
	// one in place.
	if (myReceivedCount > 2)
		myStatusText = DecodeStatusText(myReceiveBuffer.data(), myReceivedCount);
	// The text is stored even while the screen is not active; the next Activate then shows it.
	if (myGui && myManager->FindActiveGui(myGuiId))
		PrivShowStatusText();
}

void TVNVORN_TvNLoginScreenHandler::RequestFailed(s32)
{
	if (!ourFallbackUsedFlag)
	{
		QC_LOG("Could not get primary vornhold status text. Falling back to secondary source.");
		// Set before the second request, so its failure takes the path below instead of requesting
		// the secondary address again.
		ourFallbackUsedFlag = true;
		myStatusText.clear();
		PrivRequestStatus("myConnect.secondaryDiaUrl");
		return;
	}
	QC_LOG("Failed to get primary and secondary vornhold status text. No net connection, or firewall is blocking.");
	myStatusText = PrivText("myConnect.failedToGetDia");
	if (myGui && myManager->FindActiveGui(myGuiId))
		PrivShowStatusText();
}

std::u16string TVNVORN_TvNLoginScreenHandler::DecodeStatusText(const u8* aBytes, u32 aCount)
{
	// One line of the information list.
	std::u16string shown = TVNVORN_WebText::Decode(aBytes, aCount);
	std::replace(shown.begin(), shown.end(), u'\n', u' ');
	return shown;
}

void TVNVORN_TvNLoginScreenHandler::PrivShowStatusText()
{
	if (!myInformationList)
		return;
	myInformationList->Clear();
	(void)myInformationList->AddItem(0xFFFFFFFFu, 0, myStatusText.c_str());
}

// --- questions -------------------------------------------------------------

std::string TVNVORN_TvNLoginScreenHandler::PercentEncode(const char16_t* aText)
{
	static const char locHex[] = "0123456789ABCDEF";
	QC_Str<char> utf8;
	QC_WideToUtf8(utf8, aText);
	std::string out;
	for (const char* byte = utf8.GetText(); *byte; ++byte)
	{
		// The cast matters where char is signed: a byte such as C3 would otherwise be negative and
		// index outside the digits. "@" becomes %40, and U+00E9, the UTF-8 bytes C3 A9, becomes
		// %C3%A9.
		const u8 value = u8(*byte);
		const bool keepFlag = (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z')
			|| (value >= '0' && value <= '9') || value == '-' || value == '.' || value == '_' || value == '~';
		if (keepFlag)
			out += char(value);
		else
		{
			out += '%';
			out += locHex[value >> 4];
			out += locHex[value & 15];
		}
	}
	return out;
}

void TVNVORN_TvNLoginScreenHandler::OnQuestionResponse(s32 aKind)
{
	// Any other kind of answer leaves the pending question as it is.
	if (aKind != TVNVORN_GenericQuestion::KIND_YES && aKind != TVNVORN_GenericQuestion::KIND_NO)
		return;
	const bool yesFlag = aKind == TVNVORN_GenericQuestion::KIND_YES;
	const Question question = myPendingQuestion;
	// Cleared before the answer is acted on, so a question asked as a result of it is not wiped
	// out afterwards.
	myPendingQuestion = QUESTION_NONE;
	if (question == QUESTION_PASSWORD_REMINDER && yesFlag)
	{
		std::string page = locNarrow(PrivText("myConnect.myPasswordReminderWebpage"));
		const std::string placeholder = "__INSERTEMAIL__";
		const size_t at = page.find(placeholder);
		// Without the placeholder the page opens as it stands, with no e-mail in its address.
		if (at != std::string::npos)
			page.replace(at, placeholder.size(), PercentEncode(GetEmail()));
		if (mySession)
			mySession->ForceBrowserInvocation(WithScheme(page).c_str());
	}
	else if (question == QUESTION_TUTORIAL)
	{
		PLCO_Profile* profile = myLinks ? myLinks->myProfile : nullptr;
		if (yesFlag)
		{
			const char* map = Ice::GetMemberValue(mySession ? mySession->GetRoot() : nullptr, "myTutorialMap",
				Ice::FAIL_SILENT);
			if (map && map[0] && myLinks && myLinks->myStartTutorial)
				myLinks->myStartTutorial(map);
		}
		// Yes and no both end the offer for this profile; only a question withdrawn unanswered
		// returns at the next showing.
		if (profile)
		{
			profile->GetGameOptions().mySkipTutorialFlag = true;
			if (myLinks->mySaveProfile)
				myLinks->mySaveProfile();
		}
	}
	else if (question == QUESTION_PATCH && yesFlag)
	{
		if (TVNVORN_ContentDownloadDialog* dialog = TVNVORN_ContentDownloadDialog::GetInstance())
			dialog->Start(myPatchList.c_str(), mySponsorText.c_str());
		else
			QC_LOG("The patch %s is offered; no download dialog takes it", myPatchList.c_str());
	}
}

void TVNVORN_TvNLoginScreenHandler::QueryDownloadPatch(
	u32 aFirst, u32 aSecond, const char* aPatchList, const char* aSponsorText)
{
	myPatchValues[0] = aFirst;
	myPatchValues[1] = aSecond;
	// Copied because the answer comes later, when the caller's strings may be gone. Null becomes
	// empty, as std::string must not be assigned from null.
	myPatchList.assign(aPatchList ? aPatchList : "");
	mySponsorText.assign(aSponsorText ? aSponsorText : "");
	PrivAsk(QUESTION_PATCH, u"", PrivText("myPatchText.QueryDownloadPatch"));
}
