/*
 * Drives the main menu's first page: fetched news, a greeting, the last server, a banner and the
 * automatic match search. Activate finds the widgets through Init, hides the page and starts the
 * news request, whose answer returns through ReceiveData and then RequestComplete or
 * RequestFailed; these end in PrivShowNews. Hide(false) fills in everything that depends on the
 * profile and options, so it serves both to show the page and to refresh it. Button events lead to
 * the browser, the search screen or the same-server screen.
 */
#include "TVNVORN_HomeScreenHandler.h"

#include "Ice.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_Profile.h"
#include "TVNVORN_LoginLinks.h"
#include "TVNVORN_AutomatchSlimSearchScreen.h"
#include "TVNVORN_ButtonDownloader.h"
#include "TVNVORN_JoinSameServerScreenHandler.h"
#include "TVNVORN_Template.h"
#include "TVNVORN_WebText.h"

#include <cstdio>
#include <filesystem>

TVNVORN_HomeScreenHandler* TVNVORN_HomeScreenHandler::ourInstance = nullptr;

namespace
{
	const char* const locWebSitePage = "/from_ingame/redirect_vornhold_net.php";
	const char* const locBannerPage = "/from_ingame/redirect_banner.php";
	// The expansion's marker file in the working folder.
	const char* const locExpansionMarker = "ironfall.dat";
} // namespace
std::u16string TVNVORN_HomeScreenHandler::ourPlayerTemplate;

TVNVORN_HomeScreenHandler::TVNVORN_HomeScreenHandler(QG_Manager* aManager, const Ice* aTexts)
	: QG_Handler(aManager, "VornholdMain_WIP")
	, myTexts(aTexts)
	, myRequester(QN_NetRequester::Create())
	, myBody(std::make_unique<TVNVORN_WebText>())
{
	ourInstance = this;
}

TVNVORN_HomeScreenHandler::~TVNVORN_HomeScreenHandler()
{
	// The messaging service and the requester both know this object as a handler. It is removed
	// from the requester before Destroy gives that up.
	PrivListen(false);
	if (myRequester)
		QN_NetRequester::RemoveHandler(myRequester, this);
	QN_NetRequester::Destroy();
	if (ourInstance == this)
		ourInstance = nullptr;
}

const char16_t* TVNVORN_HomeScreenHandler::PrivText(const char* aKey) const
{
	const char16_t* text = Ice::GetMemberValueLocString(myTexts, aKey, Ice::FAIL_SILENT);
	return text ? text : u"";
}

bool TVNVORN_HomeScreenHandler::Init()
{
	// Once everything is found later calls return at once. After a failure the flag stays false,
	// so the next activation searches again from the start.
	if (myReadyFlag)
		return true;
	if (!myGui)
		return false;
	myWebSiteButton = myGui->GetWidget<QG_Button>("myButton_Vornhold", false);
	myAutomatchButton = myGui->GetWidget<QG_Button>("myAutomatchButton", false);
	myConfigureButton = myGui->GetWidget<QG_Button>("myButton_Configure", false);
	myLastServerButton = myGui->GetWidget<QG_Button>("myButton_LastServer", false);
	myBannerPlate = myGui->GetBaseWidget("myPlate_Banner", false);
	myPlayerLabel = myGui->GetWidget<QG_TextLabel>("myText_PlayerInfo", false);
	myNewsList = myGui->GetWidget<QG_TextList>("myTextList_News", false);
	if (!myWebSiteButton || !myAutomatchButton || !myConfigureButton || !myLastServerButton || !myBannerPlate
		|| !myPlayerLabel || !myNewsList)
	{
		QC_LOG("Could not find all widgets");
		return false;
	}
	// Has to be read before the label is blanked below. A later instance may meet a label that is
	// already empty or filled in, so the first text found is kept in the static and reused.
	if (ourPlayerTemplate.empty())
		ourPlayerTemplate = myPlayerLabel->GetText() ? myPlayerLabel->GetText() : u"";
	myPlayerLabel->SetText(u"");
	myWidgetsGui = myGui;
	myReadyFlag = true;
	return true;
}

bool TVNVORN_HomeScreenHandler::Activate()
{
	if (!Init())
		return false;
	// The page starts hidden even when activated; its contents are filled in when Hide(false) is
	// called.
	Hide(true);
	myNewsText = PrivText("myConnect.gettingNews");
	PrivShowNews();
	// An earlier request is detached before the body is reset, so that its remaining bytes do not
	// mix with the new answer.
	QN_NetRequester::RemoveHandler(myRequester, this);
	myBody->Reset();
	QC_StaticString<512> url;
	// An address that cannot be built and a request that cannot be started both end like a failed
	// download, with the failure text in the list. The activation itself still succeeds, as the
	// page is usable without news.
	if (!TVNVORN_WebText::MakeUrl(PrivText("myConnect.newsDiaUrl"), url)
		|| !QN_NetRequester::Get(url.GetText(), myRequester, this, 0))
		RequestFailed(0);
	return true;
}

bool TVNVORN_HomeScreenHandler::Deactivate()
{
	PrivListen(false);
	return true;
}

void TVNVORN_HomeScreenHandler::PrivListen(bool aFlag)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging)
		return;
	if (aFlag)
		messaging->AddProfileListener(this);
	else
		messaging->RemoveProfileListener(this);
}

void TVNVORN_HomeScreenHandler::Hide(bool aHideFlag)
{
	// Without widgets there is nothing to show or fill, so just the wish is recorded.
	if (!myReadyFlag)
	{
		myHiddenFlag = aHideFlag;
		return;
	}
	myWidgetsGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	// Listening follows visibility: a hidden page needs no updates, because the next Hide(false)
	// reads the profile afresh.
	PrivListen(!aHideFlag);
	if (!aHideFlag)
	{
		QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		const QVH_Profile* profile = messaging ? messaging->GetOwnProfile() : nullptr;
		// With no profile the placeholder is replaced by nothing, so the player never sees the raw
		// "__PROFILENAME__".
		myPlayerLabel->SetText(
			TVNVORN_FillTemplate(ourPlayerTemplate.c_str(), {{u"__PROFILENAME__", profile ? profile->myName.GetText() : u""}})
				.c_str());
		const QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance();
		std::u16string lastServer = options ? std::u16string(options->myLastServerName) : std::u16string();
		// Shortens the tooltip only: a name of 70 characters shows its first 63, while the
		// button's search in HandleEvent uses the full name.
		lastServer = lastServer.substr(0, 63);
		myLastServerButton->SetToolTip(lastServer.c_str());
		// Must come after SetAllWidgetsState, which has just set every widget to normal and would
		// undo the disabled state.
		myLastServerButton->SetState(lastServer.empty() ? QG_Widget::STATE_DISABLED : QG_Widget::STATE_NORMAL);
		QC_StaticString<256> picture;
		const TVNVORN_ButtonDownloader* downloader = TVNVORN_ButtonDownloader::FindInstance();
		// Without a picture path the plate keeps the image it has.
		if (downloader && downloader->GetPicturePath(picture))
			(void)myBannerPlate->SetImage(picture.GetText());
	}
	myHiddenFlag = aHideFlag;
}

bool TVNVORN_HomeScreenHandler::ReceiveProfileUpdate(const QVH_Profile& aProfile)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	const QVH_Profile* own = messaging ? messaging->GetOwnProfile() : nullptr;
	// Updates can concern other players, so the ids are compared. Showing the already visible page
	// again is how the new name reaches the label.
	if (!myHiddenFlag && own && own->myProfileId == aProfile.myProfileId)
		Hide(false);
	return true;
}

void TVNVORN_HomeScreenHandler::StartAutomatch()
{
	TVNVORN_AutomatchSlimSearchScreen* search = TVNVORN_AutomatchSlimSearchScreen::GetInstance();
	if (!search)
		return;
	QVH_ServerFilter filter;
	filter.SetNumber(QVH_ServerFilter::PLAYERS, 16);
	filter.SetNumber(QVH_ServerFilter::SLOTS, 1);
	const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	const QVH_Profile* own = messaging ? messaging->GetOwnProfile() : nullptr;
	// The starting value is the rank times 100: rank 7 starts the search at 700, and a missing
	// profile starts it at 0.
	search->Start(own ? own->myRank * 100 : 0, filter);
}

bool TVNVORN_HomeScreenHandler::HandleEvent(QG_Event& anEvent)
{
	// The widget pointers are null until Init succeeds, and the tests below use them directly.
	if (!myReadyFlag)
		return true;
	if ((anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == myWebSiteButton->GetId())
		PrivOpenPage(locWebSitePage, false);
	else if ((anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN) && anEvent.myWidgetId == myBannerPlate->GetId())
		PrivOpenPage(locBannerPage, true);
	else if ((anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == myAutomatchButton->GetId())
		StartAutomatch();
	else if ((anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == myLastServerButton->GetId())
	{
		const QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance();
		TVNVORN_JoinSameServerScreenHandler* join = TVNVORN_JoinSameServerScreenHandler::GetInstance();
		// Repeats the check behind the disabled button, since an empty name gives nothing to
		// search for.
		if (options && join && options->myLastServerName[0])
			join->FindServerByName(options->myLastServerName);
	}
	// The automatic match's settings open a screen the session does not
	// have yet.
	return true;
}

void TVNVORN_HomeScreenHandler::PrivOpenPage(const char* aPage, bool aProductFlag)
{
	PLVORN_Client* session = PLVORN_Client::GetInstance();
	if (!session)
		return;
	// With an error code given, exists does not throw; a failed check counts as absent and gives
	// "product=0&". The marker's path is relative, so the working folder at the time of the click
	// decides.
	std::error_code ignored;
	const char* product = !aProductFlag ? ""
		: std::filesystem::exists(locExpansionMarker, ignored) ? "product=1&"
															   : "product=0&";
	session->OpenServicePage(aPage, product);
}

bool TVNVORN_HomeScreenHandler::ReceiveData(const void* aData, s32 aByteCount, s64)
{
	// The answer may arrive in several pieces, which are collected here and read only in
	// RequestComplete.
	myBody->Append(aData, aByteCount);
	return true;
}

void TVNVORN_HomeScreenHandler::RequestComplete()
{
	if (myBody->GetCount() > 2)
		myNewsText = myBody->GetText();
	PrivShowNews();
}

void TVNVORN_HomeScreenHandler::RequestFailed(s32)
{
	QC_LOG("Failed to get news.");
	// The code is ignored: Activate passes 0 for a request that never started, and every failure
	// reads the same to the player.
	myNewsText = PrivText("myConnect.failedToGetNews");
	PrivShowNews();
}

void TVNVORN_HomeScreenHandler::PrivShowNews()
{
	// Deactivate does not stop the request, so an answer can arrive while the page is not active.
	// The text is then kept in myNewsText but the list is left alone.
	if (!myReadyFlag || !myManager || !myManager->FindActiveGui(GetGuiId()))
		return;
	// Cleared first so that the list holds one item, the current text, and not the waiting message
	// above the news.
	myNewsList->Clear();
	(void)myNewsList->AddItem(0, 0, myNewsText.c_str());
}
