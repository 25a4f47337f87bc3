/*
 * Drives the sign-up page from its first activation to the taking off of an entry. Activation
 * finds the widgets and leaves the page hidden; each Hide(false) then rebuilds the widget states
 * and asks the service about the local player, and the answer enables the sign-up button or shows
 * an error. Signing up reads the settings from mySearch, sends them and hands the same copy to the
 * clan wars page. mySignedUpFlag decides the button text and whether an entry can be removed, and
 * myListeningFlag keeps the listener registered at most once.
 */
#include "TVNVORN_ClanWarsSignupScreenHandler.h"

#include "Ice.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextList.h"
#include "QVH_CanPlayClanMatchRequest.h"
#include "QVH_CanPlayClanMatchResponse.h"
#include "QVH_ClanColosseumSettings.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "TVNVORN_ClanWarsScreenHandler.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_Template.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include <string>

TVNVORN_ClanWarsSignupScreenHandler* TVNVORN_ClanWarsSignupScreenHandler::ourInstance = nullptr;

TVNVORN_ClanWarsSignupScreenHandler::TVNVORN_ClanWarsSignupScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts)
	: QG_Handler(aManager, "VornholdClanWars_Signup")
	, mySession(aSession)
	, myTexts(aTexts)
{
	ourInstance = this;
}

// Stops listening first, so that the messaging service does not keep a pointer to a destroyed
// page. The instance is cleared only if it is still this one, which leaves a page constructed
// later reachable.
TVNVORN_ClanWarsSignupScreenHandler::~TVNVORN_ClanWarsSignupScreenHandler()
{
	PrivListen(false);
	if (ourInstance == this)
		ourInstance = nullptr;
}

// The flag is set only after every lookup has succeeded, so a failed activation starts the search
// again next time, and Setup fills the combos just once.
bool TVNVORN_ClanWarsSignupScreenHandler::PrivInit()
{
	if (myWidgetsFlag)
		return true;
	if (!myGui)
		return false;
	if (!TVNVORN_FindWidget(myGui, mySearchButton, "myButton_Search") || !TVNVORN_FindWidget(myGui, myAddButton, "myButton_Add")
		|| !TVNVORN_FindWidget(myGui, myRemoveButton, "myButton_Refresh02")
		|| !TVNVORN_FindWidget(myGui, myInfoLabel, "myTextLabel_Info01")
		|| !TVNVORN_FindWidget(myGui, myLadderLabel, "myTextLabel_LadderPos")
		|| !TVNVORN_FindWidget(myGui, myProRulesLabel, "myTextLabel_ProRules"))
		return false;
	if (!mySearch.Find(*myGui))
		return false;
	mySearch.Setup(myTexts);
	myWidgetsFlag = true;
	return true;
}

bool TVNVORN_ClanWarsSignupScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	Hide(true);
	return true;
}

bool TVNVORN_ClanWarsSignupScreenHandler::Deactivate()
{
	Hide(true);
	PrivListen(false);
	return true;
}

// Asking for the state already held does nothing, which keeps adds and removes paired. Without the
// messaging service the flag stays as it is, so it records only what was really registered.
void TVNVORN_ClanWarsSignupScreenHandler::PrivListen(bool aFlag)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging || aFlag == myListeningFlag)
		return;
	if (aFlag)
		messaging->AddCanPlayClanMatchListener(this);
	else
		messaging->RemoveCanPlayClanMatchListener(this);
	myListeningFlag = aFlag;
}

void TVNVORN_ClanWarsSignupScreenHandler::Hide(bool aHideFlag)
{
	// Kept even when the widgets are not there yet, because HandleEvent and the answer handler
	// both test it.
	myHiddenFlag = aHideFlag;
	if (!myWidgetsFlag || !myGui)
		return;
	// Sets every widget alike, so all single states below must come after it. For a signed-up clan
	// the info label and the remove button simply keep the normal state given here.
	myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	if (aHideFlag)
		return;
	myAddButton->SetText(TVNVORN_OnlineText(myTexts, mySignedUpFlag ? "myClanStrings.CWUpdateClan" : "myClanStrings.CWAddClan"));
	if (!mySignedUpFlag)
	{
		myInfoLabel->SetState(QG_Widget::STATE_HIDDEN);
		myRemoveButton->SetState(QG_Widget::STATE_DISABLED);
	}
	mySearch.HideUnused(myProRulesLabel, myLadderLabel);
	// Disabled anew at each showing until the answer arrives. Without a local profile no request
	// goes out, and the button stays disabled for this showing.
	myAddButton->SetState(QG_Widget::STATE_DISABLED);
	const QVH_Profile* own = TVNVORN_LocalProfile();
	if (own)
	{
		QVH_CanPlayClanMatchRequest request;
		request.myKind = CAN_PLAY_KIND;
		(void)request.myProfileIds.Add(own->myProfileId);
		// Registered before the request is sent, so the answer finds a listener. GetInstance needs
		// no test on the next line, since a non-null own profile can only have come from an
		// existing service.
		PrivListen(true);
		QVH_Messaging::GetInstance()->RequestCanPlayClanMatch(request);
	}
	mySearch.GetMaps().EnsureDontCare();
	if (TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance())
		contacts->Hide(false);
}

void TVNVORN_ClanWarsSignupScreenHandler::ReceiveCanPlayClanMatchRsp(const QVH_CanPlayClanMatchResponse& aResponse)
{
	PrivListen(false);
	const QVH_Profile* own = TVNVORN_LocalProfile();
	// The count is tested before entry 0 is read. An answer of another kind, or about another
	// profile, changes nothing on the page.
	if (aResponse.myKind != CAN_PLAY_KIND || aResponse.myEntries.Count() == 0 || !own
		|| aResponse.myEntries[0].myProfileId != own->myProfileId)
		return;
	if (aResponse.myEntries[0].myMayPlayFlag)
	{
		// Hiding the page does not stop the listening, so an answer can come while it is hidden.
		// Hidden is itself a widget state, and setting the normal one then would bring the button
		// back on its own.
		if (myWidgetsFlag && !myHiddenFlag)
			myAddButton->SetState(QG_Widget::STATE_NORMAL);
		return;
	}
	std::u16string number;
	for (char digit : std::to_string(aResponse.myNumber))
		number.push_back(char16_t(digit));
	PrivShowError(
		TVNVORN_FillTemplate(TVNVORN_OnlineText(myTexts, "myClanStrings.AntiSmurfYouCantPlay"), {{u"__REPLACE__", number.c_str()}}));
}

void TVNVORN_ClanWarsSignupScreenHandler::PrivShowError(const std::u16string& aText)
{
	// The shower takes precedence over the session's dialog; with neither, the text is dropped.
	if (myErrorShower)
		myErrorShower(aText);
	else if (mySession)
		mySession->ShowMessageText(aText.c_str(), PLVORN_Client::MESSAGE_INFORMATION);
}

void TVNVORN_ClanWarsSignupScreenHandler::OnQuestionResponse(s32 anAnswer, uintptr_t)
{
	// Only 1 counts as yes; any other answer leaves the entry in place.
	if (anAnswer != 1)
		return;
	PrivTakeOff(true);
}

void TVNVORN_ClanWarsSignupScreenHandler::PrivSignUp()
{
	const QVH_Profile* own = TVNVORN_LocalProfile();
	// Clan id 0 means no clan, and only ranks 1 and 2 may sign up. Anyone else's press ends here
	// without a message.
	if (!own || own->myClanId == 0 || (own->myClanRank != 1 && own->myClanRank != 2))
		return;
	const QVH_ClanColosseumSettings settings = mySearch.GetSettings();
	QVH_Messaging::GetInstance()->RegisterClanColosseumEntry(settings);
	TVNVORN_ClanWarsScreenHandler* wars = TVNVORN_ClanWarsScreenHandler::GetInstance();
	TVNVORN_ShowMenuPage(this, wars);
	if (wars)
		wars->SetSearch(settings);
	// Set as soon as the entry is sent, without waiting for a reply. The info label and the remove
	// button follow at the next showing, when Hide reads this flag.
	mySignedUpFlag = true;
	myAddButton->SetText(TVNVORN_OnlineText(myTexts, "myClanStrings.CWUpdateClan"));
}

// aSendFlag tells a removal the service must hear about (the answered question) from one that only
// updates the page (ForgetEntry). The signed-up flag is cleared first, so a second call returns at
// once and sends nothing.
void TVNVORN_ClanWarsSignupScreenHandler::PrivTakeOff(bool aSendFlag)
{
	if (!mySignedUpFlag)
		return;
	mySignedUpFlag = false;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (messaging && aSendFlag)
		messaging->UnregisterClanColosseumEntry();
	if (!myWidgetsFlag)
		return;
	myInfoLabel->SetState(QG_Widget::STATE_HIDDEN);
	myRemoveButton->SetState(QG_Widget::STATE_DISABLED);
	myAddButton->SetText(TVNVORN_OnlineText(myTexts, "myClanStrings.CWAddClan"));
}

void TVNVORN_ClanWarsSignupScreenHandler::ForgetEntry()
{
	PrivTakeOff(false);
}

bool TVNVORN_ClanWarsSignupScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myWidgetsFlag || myHiddenFlag)
		return true;
	// The shared widgets get the event first, and only PRESS goes on to the page's own buttons.
	if (mySearch.HandleEvent(anEvent, *myManager) != TVNVORN_ClanWarsSearch::Handled::PRESS)
		return true;
	// Unlike PrivSignUp, this opens the clan wars page without handing over the settings entered
	// here.
	if (TVNVORN_IsPressed(anEvent, mySearchButton))
		TVNVORN_ShowMenuPage(this, TVNVORN_ClanWarsScreenHandler::GetInstance());
	else if (TVNVORN_IsPressed(anEvent, myAddButton))
		PrivSignUp();
	else if (TVNVORN_IsPressed(anEvent, myRemoveButton) && mySignedUpFlag)
	{
		// Only asks; the entry goes when OnQuestionResponse receives the answer.
		if (TVNVORN_QuestionYesNo* question = TVNVORN_QuestionYesNo::GetInstance())
			question->Ask(TVNVORN_OnlineText(myTexts, "myClanStrings.CWRemoveClanConfirmText"), this, 0, true);
	}
	return true;
}
