/*
 * Drives one player's online session from login to match and back. Account requests open the
 * master connection, answers arrive as callbacks, and a good login creates the messaging, chat and
 * server tracking that the screens use. A join passes checks and questions that can park it in
 * myStoredJoin until PrivFillJoin writes it into the game setup. Disconnecting, starting a match
 * and quitting are flags that Update carries out, so a callback that asks for a disconnect leaves
 * the connection standing until then. A finished disconnect makes the following Update rebuild the
 * screens.
 */
#include "PLVORN_Client.h"

#include "Ice.h"
#include "PLCO_Directory.h"
#include "PLCO_OptionList.h"
#include "PLVORN_ClientReports.h"
#include "PLP_DominationBar.h"
#include "PLP_ScoreSheetHandler.h"
#include "TVNP_IngameMenuExitHandler.h"
#include "TVNP_MatchMode_StartingScreenHandler.h"
#include "PL_JoinPasswordMPScreenHandler.h"
#include "QC_Crash.h"
#include "QF_File.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QC_SystemInfo.h"
#include "QG_Event.h"
#include "QG_Manager.h"
#include "QVH_AccountProxy.h"
#include "QVH_Clock.h"
#include "QVH_MasterConnection.h"
#include "QVH_Chat.h"
#include "QVH_Messaging.h"
#include "QVH_NATNegotiationKeepAlive.h"
#include "QVH_OnlineOptions.h"
#include "QVH_OnlineSettings.h"
#include "QVH_PCCCache.h"
#include "QVH_ServerTracker.h"
#include "QVH_TrackableServer.h"
#include "TVNVORN_AbuseReportScreenHandler.h"
#include "TVNVORN_BannerManager.h"
#include "TVNVORN_BannerScreenHandler.h"
#include "QVH_StatsTracking.h"
#include "TVNVORN_AutomatchSlimSearchScreen.h"
#include "TVNVORN_ButtonDownloader.h"
#include "TVNVORN_ClanMessagePopupScreenHandler.h"
#include "TVNVORN_ClanPopUpScreenHandler.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_HomeScreenHandler.h"
#include "TVNVORN_InstantMessageScreenHandler.h"
#include "TVNVORN_Connecting.h"
#include "TVNO_GameSetup.h"
#include "TVNVORN_GangFollow.h"
#include "TVNVORN_ContentDownloadDialog.h"
#include "TVNVORN_JoinSameServerScreenHandler.h"
#include "TVNVORN_GenericQuestion.h"
#include "TVNVORN_QuestionYesNo.h"
#include "TVNVORN_LicenceScreenHandler.h"
#include "TVNVORN_LogosScreenHandler.h"
#include "TVNVORN_Notification.h"
#include "TVNVORN_OptionsNetworkHandler.h"
#include "TVNVORN_OptionsScreenHandler.h"
#include "TVNVORN_ManageProfiles.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_ClanMatchChallengeHandler.h"
#include "TVNVORN_MatchLobbyScreenHandler.h"
#include "TVNVORN_TvNCreateAccountScreenHandler.h"
#include "TVNVORN_TvNChatScreenHandler.h"
#include "TVNVORN_TvNLoginScreenHandler.h"
#include "TVNVORN_ClanLadderScreenHandler.h"
#include "TVNVORN_ClanSearchScreenHandler.h"
#include "TVNVORN_ClanMessageAllScreenHandler.h"
#include "TVNVORN_ClanOverviewScreenHandler.h"
#include "TVNVORN_ClanWarsMapLists.h"
#include "TVNVORN_ClanWarsScreenHandler.h"
#include "TVNVORN_ClanWarsSignupScreenHandler.h"
#include "TVNVORN_CreateClanScreenHandler.h"
#include "TVNVORN_FriendsLadderScreenHandler.h"
#include "TVNVORN_ProfileFindScreenHandler.h"
#include "TVNVORN_ProfileLadderScreenHandler.h"
#include "TVNVORN_ProfilePopUpScreenHandler.h"
#include "TVNVORN_VornholdMainScreenHandler.h"
#include "TVNVORN_WebText.h"
#include "TVNP_VisualConfig.h"
#include "TVNVORN_HangOnTheLockScreenHandler.h"
#include "TVNVORN_Template.h"
#include "TVNVORN_ServerListScreenHandler.h"
#include "QN_NetRequester.h"
#include "QN_NetworkReport.h"
#include "PLCO_MissionMetaInfo.h"
#include "TVNO_GameSetup.h"
#include "TVNO_MapList.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

// The macro expands inside the calling method, so __func__ and __LINE__ name that method; a helper
// function in its place would log itself.
#define PLVORN_LOG_ENTRY() QC_LOG("%s(%u): %s()", __FILE__, unsigned(__LINE__), __func__)

namespace
{
	const char* const locErrorDialogGui = "TvN_GenericErrorDialog";
	const char* const locLoginGui = "New_TvN_Login_WIP";
	const char* const locMainMenuGui = "Menu_and_Background_KLX";
	const char* const locInGameContactsGui = "VornholdContacts_Ingame_WIP";

	// The question dialogs wait (their questions only queue) while a match
	// loads or runs, and show what waits when they go on.
	void locSuspendQuestions(bool aSuspendedFlag)
	{
		// Either dialog may not exist yet, so both are looked up on each call. Update (match
		// start) and SetIsLoadingMap suspend; PrivLeaveLoadingState and ReactivateGuis resume, the
		// latter also covering a match that ended before its map was loaded.
		if (TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance())
			questions->SetSuspended(aSuspendedFlag);
		if (TVNVORN_QuestionYesNo* questions = TVNVORN_QuestionYesNo::GetInstance())
			questions->SetSuspended(aSuspendedFlag);
	}

	// The clan operation codes the service reports and their texts.
	struct ClanText
	{
		u32 myCode;
		const char* myKey;
	};
	// ReceiveNotification searches this table after it has handled code 2, and the first match
	// ends the search. Codes 7 and 12 share one text. A code listed here no longer reaches the
	// tests for ABUSE_REPORTED and ONLINE_READY, so an added one must differ from both.
	const ClanText locClanTexts[] = {
		{4, "myClanStrings.FAIL_INVALID_NAME"},
		{5, "myClanStrings.FAIL_TAG_TAKEN"},
		{6, "myClanStrings.FAIL_OTHER"},
		{7, "myClanStrings.FAIL_VORNHOLD"},
		{8, "myClanStrings.InviteSent"},
		{9, "myClanStrings.FAIL_ALREADY_IN_CLAN"},
		{10, "myClanStrings.FAIL_DUPLICATE"},
		{11, "myClanStrings.FAIL_INVALID_PRIVILIGES"},
		{12, "myClanStrings.FAIL_VORNHOLD"},
		{13, "myClanStrings.INVITE_FAIL_PLAYER_IGNORE_MESSAGES"},
		{14, "myClanStrings.MODIFY_FAIL_INVALID_PRIVILIGES"},
		{15, "myClanStrings.MODIFY_FAIL_TOO_FEW_MEMBERS"},
		{16, "myClanStrings.MODIFY_FAIL_OTHER"},
		{17, "myClanStrings.MODIFY_FAIL_VORNHOLD"},
	};

	// The login answers that fail, their texts and what is logged.
	struct LoginFailure
	{
		u8 myStatus;
		const char* myKey;
		const char* myLog;
	};
	// OnLoginResponse walks the whole table without stopping, so if a status were listed twice the
	// last entry would win. A status without an entry is shown with the AuthFailed_General text
	// and logged as unknown.
	const LoginFailure locLoginFailures[] = {
		{104, "myVornholdStatusMessages.AuthFailed_General", "PLVORN_Client::OnLoginResponse: AuthFailed_General"},
		{105, "myVornholdStatusMessages.AuthFailed_NoSuchAccount",
			"PLVORN_Client::OnLoginResponse: AuthFailed_NoSuchAccount"},
		{106, "myVornholdStatusMessages.AuthFailed_BadCredentials",
			"PLVORN_Client::OnLoginResponse: AuthFailed_BadCredentials"},
		{107, "myVornholdStatusMessages.AuthFailed_AccountBanned",
			"PLVORN_Client::OnLoginResponse: AuthFailed_AccountBanned"},
		{123, "myVornholdStatusMessages.AuthFailed_AccountInUse",
			"PLVORN_Client::OnLoginResponse: AuthFailed_AccountInUse"},
		{124, "myVornholdStatusMessages.AuthFailed_ProfileInUse",
			"PLVORN_Client::OnLoginResponse: AuthFailed_ProfileInUse"},
		{129, "myVornholdStatusMessages.ServerError",
			"PLVORN_Client::OnLoginResponse### VORNHOLD SERVER ERROR ###\nDisconnecting."},
		{130, "myConnect.PasswordReminder", "PLVORN_Client::OnLoginResponse: PasswordReminder"},
	};

	// The account creation's answers.
	struct CreateResult
	{
		u8 myStatus;
		const char* myLog;
		const char* myKey;
		s32 myCode;
	};
	// myCode chooses between an information and an error message, nothing more. What follows, the
	// automatic login or the disconnect, is decided by the status in OnCreateAccountResponse, so a
	// new row here changes the text but not the behaviour.
	const CreateResult locCreateResults[] = {
		{116, "PLVORN_Client::OnCreateAccountResponse: Successfully created account",
			"myVornholdStatusMessages.CreateSuccess", PLVORN_Client::MESSAGE_INFORMATION},
		{117, "PLVORN_Client::OnCreateAccountResponse: CreateFailed_General",
			"myVornholdStatusMessages.CreateFailed_General", PLVORN_Client::MESSAGE_ERROR},
		{118, "PLVORN_Client::OnCreateAccountResponse: CreateFailed_EmailExists",
			"myVornholdStatusMessages.CreateFailed_EmailExists", PLVORN_Client::MESSAGE_ERROR},
		{119, "PLVORN_Client::OnCreateAccountResponse: CreateFailed_UsernameExists",
			"myVornholdStatusMessages.CreateFailed_UsernameExists", PLVORN_Client::MESSAGE_ERROR},
		{129, "PLVORN_Client::OnCreateAccountResponse ### VORNHOLD SERVER ERROR ###\nDisconnecting.",
			"myVornholdStatusMessages.ServerError", PLVORN_Client::MESSAGE_ERROR},
	};
} // namespace

PLVORN_Client* PLVORN_Client::ourInstance = nullptr;
// The pending address, patch file and digest are static so that they outlive the session: asking
// for one of them also asks to quit, and they can still be read once the session is deleted.
QC_StaticString<1024> PLVORN_Client::ourPendingWebAddress;
QC_StaticString<1024> PLVORN_Client::ourPendingPatchFile;
QC_StaticString<64> PLVORN_Client::ourPendingPatchDigest;
PLVORN_Client::HardwareReader PLVORN_Client::ourHardwareReader;
std::function<void()> PLVORN_Client::ourGraphicsReportStarter;
// When set, this replaces the system clock in ReceiveClientMetrics. It must return whole seconds
// since the epoch, as the fallback there does.
std::function<u64()> PLVORN_Client::ourWallClock;

// Construction has two steps so that a failed PrivInit can be undone by the ordinary destructor,
// which copes with a session whose screens were never made. The result is then null; otherwise the
// caller owns the session and deletes it.
PLVORN_Client* PLVORN_Client::Create(const Ice* aRoot, QG_Manager* aManager, PLCO_OptionList* anErrors,
	TVNO_GameSetup* aPlaySettings, const TVNVORN_LoginLinks* aLinks)
{
	PLVORN_Client* session = new PLVORN_Client(aRoot, aManager, anErrors, aPlaySettings, aLinks);
	if (!session->PrivInit())
	{
		delete session;
		return nullptr;
	}
	(void)session->CreateAll();
	return session;
}

PLVORN_Client::PLVORN_Client(const Ice* aRoot, QG_Manager* aManager, PLCO_OptionList* anErrors,
	TVNO_GameSetup* aPlaySettings, const TVNVORN_LoginLinks* aLinks)
	: myManager(aManager)
	, myErrors(anErrors)
	, myPlaySettings(aPlaySettings)
{
	if (aLinks)
		myLinks = *aLinks;
	// Without a manager the session runs with no screens of its own. myConnecting, myLogin and
	// myManageProfiles then stay null, which is why the methods below test them before use.
	if (aManager)
	{
		myConnecting = std::make_unique<TVNVORN_Connecting>(aManager);
		myLogin = std::make_unique<TVNVORN_TvNLoginScreenHandler>(aManager, this, &myLinks);
		myNotification = std::make_unique<TVNVORN_Notification>(aManager);
		myManageProfiles = std::make_unique<TVNVORN_ManageProfiles>(aManager, this);
	}
	(void)SetData(aRoot);
	// The keep-alive list of NAT-negotiated connections lives with the session.
	(void)QVH_NATNegotiationKeepAlive::GetInstance();
	ourInstance = this;
	TVNP_VisualConfig::SetOnlineColorSource(this);
	PLP_DominationBar::SetClanMatchSource(this);
}

// DeleteAll comes first because the screens and hooks still refer to the session's services. The
// disconnect must follow it directly: once the destructor has run there is no object left whose
// Update could carry out the request.
PLVORN_Client::~PLVORN_Client()
{
	DeleteAll();
	// DeleteAll only asks for the disconnect; no update follows, so carry
	// it out here: messaging must not outlive its listener.
	PrivDisconnectOnUpdate();
	// The options record the screens' creation made.
	QVH_OnlineOptions::Destroy();
	// A newer session may have registered itself by now. Comparing with this keeps the end of the
	// old session from clearing the newer one's instance pointer or, below, its colour and clan
	// match sources.
	if (ourInstance == this)
		ourInstance = nullptr;
	if (TVNP_VisualConfig::GetOnlineColorSource() == this)
		TVNP_VisualConfig::SetOnlineColorSource(nullptr);
	if (PLP_DominationBar::GetClanMatchSource() == this)
		PLP_DominationBar::SetClanMatchSource(nullptr);
	// The embedded screens, the login screen withdrawing its questions.
	myManageProfiles.reset();
	myLogin.reset();
	myConnecting.reset();
	Ice::DeleteOwned(&myTextFile);
	Ice::DeleteOwned(&myContactsFile);
	QVH_NATNegotiationKeepAlive::DeleteInstance();
	std::fill(myNewAccountPassword.begin(), myNewAccountPassword.end(), u'\0');
}

// Reads the session's data again and returns whether the texts were found, which PrivInit
// requires. The ranks are not read here but in PrivInit, from the myText and myInfo set here.
bool PLVORN_Client::SetData(const Ice* aRoot)
{
	myRoot = aRoot;
	Ice::DeleteOwned(&myTextFile);
	// myText pointed into the tree just deleted and myInfo into the former root, so both are
	// cleared before the early return below. myRoot and myInfo refer to the caller's tree, which
	// therefore has to outlive their use here.
	myText = nullptr;
	myInfo = nullptr;
	if (!aRoot)
		return false;
	myInfo = Ice::GetMember(aRoot, "myVornholdInfo", Ice::FAIL_LOG);
	const char* file = Ice::GetMemberValue(myInfo, "myVornholdTextFile", Ice::FAIL_LOG);
	if (file)
		myTextFile = Ice::Create(file);
	myText = Ice::GetMember(myTextFile, "myVornholdText", Ice::FAIL_LOG);
	// The contacts' colours and icons beside their GUIs (none: all 0),
	// read once: the contacts screens keep the node for their life.
	const char* contacts = Ice::GetMemberValue(aRoot, "myGuiFiles.OnlineContacts", Ice::FAIL_SILENT);
	// A second SetData keeps the contacts tree already read, since the contacts screens hold nodes
	// of it; replacing it would leave them with dangling pointers.
	if (contacts && !myContactsFile)
		myContactsFile = Ice::Create(contacts);
	PrivApplyAccountHosts();
	return myText != nullptr;
}

// The command line wins over the data file. With "vornholdhost" both the primary and the backup
// host become that one host, so no request falls back to the data file's backup. Without it, a
// host that is missing or empty in the data leaves the setting as it was.
void PLVORN_Client::PrivApplyAccountHosts()
{
	QVH_OnlineSettings& settings = QVH_OnlineSettings::Get();
	char host[256] = {};
	if (QC_CommandLine::GetStringValue("vornholdhost", host, sizeof(host)) && host[0])
	{
		settings.myPrimaryHost.Assign(host);
		settings.myBackupHost.Assign(host);
	}
	else
	{
		const char* primary = Ice::GetMemberValue(myInfo, "myPrimaryAccountHost", Ice::FAIL_SILENT);
		const char* backup = Ice::GetMemberValue(myInfo, "myBackupAccountHost", Ice::FAIL_SILENT);
		if (primary && primary[0])
			settings.myPrimaryHost.Assign(primary);
		if (backup && backup[0])
			settings.myBackupHost.Assign(backup);
	}
	char port[16] = {};
	const bool portFlag = QC_CommandLine::GetStringValue("vornholdport", port, sizeof(port));
	// The port is left alone unless one of the two options is given. "debugvornhold" by itself
	// passes null, so PortFromOptions chooses the port without a number from the command line.
	if (portFlag || QC_CommandLine::IsPresent("debugvornhold"))
		settings.myPort = QVH_OnlineSettings::PortFromOptions(portFlag ? port : nullptr, true);
}

// Checks the texts, then fills the rank table that GetRankIcon and GetRankName read. It fails
// without texts, because almost every message of the session is looked up there by key.
bool PLVORN_Client::PrivInit()
{
	myDisconnectReason = 0;
	myAutomatchPendingFlag = false;
	if (!myText)
	{
		const char* file = Ice::GetMemberValue(myInfo, "myVornholdTextFile", Ice::FAIL_SILENT);
		QC_LOG("PLVORN_Client::Init: PLVORN_Client::Init(): Failed to load VornholdText: %s", file ? file : "");
		return false;
	}
	for (u32 level = 0; level < RANK_COUNT; ++level)
	{
		// Level 3, for example, is looked up as "myRankDefinitions.level3", first in the text file
		// and then in the info node. A level found in neither still gets an entry, with an empty
		// name and icon, so the getters have a valid string for each index.
		char name[64];
		std::snprintf(name, sizeof(name), "myRankDefinitions.level%u", unsigned(level));
		const Ice* node = Ice::GetMember(myText, name, Ice::FAIL_SILENT);
		if (!node)
			node = Ice::GetMember(myInfo, name, Ice::FAIL_SILENT);
		RankDefinition& rank = myRanks[level];
		rank.myLevel = level;
		const char* icon = Ice::GetMemberValue(node, "myIconFile", Ice::FAIL_SILENT);
		rank.myIconFile.Assign(icon ? icon : "");
		const char16_t* uiName = Ice::GetMemberValueLocString(node, "myUiName", Ice::FAIL_SILENT);
		rank.myName.Assign(uiName ? uiName : u"");
	}
	if (myLogin)
		myLogin->StartStatusTextRequest();
	// The promotion picture, once a program run.
	static const bool ourButtonQueuedFlag = TVNVORN_ButtonDownloader::GetInstance()->Start(myText, GetLanguageCode());
	// The static is initialised on the first call, so Start runs once and each later session
	// returns that first result, whatever its own texts and language are.
	return ourButtonQueuedFlag;
}

// Builds the screens and connects them with callbacks; DeleteAll is its counterpart. Update runs
// the pair after a disconnect, so whatever is created or hooked up here must be able to be torn
// down and made again within one session.
bool PLVORN_Client::CreateAll()
{
	PLVORN_LOG_ENTRY();
	if (!QVH_OnlineOptions::GetInstance())
		(void)QVH_OnlineOptions::Create();
	// The profile and clan pictures, in the content download folder.
	if (!QVH_PCCCache::GetInstance())
		(void)QVH_PCCCache::Create(PLCO_Directory::GetContentDownloadDirectory());
	myDisconnectReason = 0;
	myAutomatchPendingFlag = false;
	// A repeated call leaves existing screens alone, as a second set would register the same GUIs
	// again. Without a manager the options record and the picture cache are still made, but no
	// screens.
	if (!myManager || !myScreens.empty())
		return true;
	// The screens in their order of creation, one line each; each is reached
	// through its own GetInstance.
	myScreens.push_back(std::make_unique<TVNVORN_LicenceScreenHandler>(myManager));
	myScreens.push_back(std::make_unique<TVNVORN_TvNCreateAccountScreenHandler>(myManager, this, myInfo));
	myScreens.push_back(std::make_unique<TVNVORN_LogosScreenHandler>(myManager, myInfo));
	myScreens.push_back(
		std::make_unique<TVNVORN_OptionsScreenHandler>(myManager, myText, myLinks.myGameText, myLinks.myLocalMaps));
	myScreens.push_back(std::make_unique<TVNVORN_ContentDownloadDialog>(myManager, myText, this));
	(void)TVNVORN_BannerManager::Create();
	myScreens.push_back(std::make_unique<TVNVORN_BannerScreenHandler>(myManager));
	myScreens.push_back(std::make_unique<TVNVORN_ClanLadderScreenHandler>(myManager, this, myText));
	myScreens.push_back(std::make_unique<TVNVORN_ProfileLadderScreenHandler>(myManager, this, myText));
	myScreens.push_back(std::make_unique<TVNVORN_FriendsLadderScreenHandler>(myManager, this, myText));
	myScreens.push_back(std::make_unique<TVNVORN_ClanSearchScreenHandler>(myManager, this, myText));
	myScreens.push_back(std::make_unique<TVNVORN_ProfileFindScreenHandler>(myManager, this, myText));
	myScreens.push_back(std::make_unique<TVNVORN_CreateClanScreenHandler>(myManager, this, myText));
	// The clan wars pages offer the application's local maps.
	TVNVORN_ClanWarsMapLists::SetMapSource([maps = myLinks.myLocalMaps] {
		// The lambda holds a plain pointer to the map list, so the list has to live as long as
		// this source may be called. A null list gives no maps, and a map without a name is
		// offered with an empty one.
		std::vector<TVNVORN_ClanWarsMapLists::Map> local;
		for (s32 at = 0; maps && at < maps->GetCount(); ++at)
			if (const PLCO_MissionMetaInfo* map = maps->GetMap(at))
				local.push_back({map->GetName() ? map->GetName() : u"", map->GetContentId()});
		return local;
	});
	// The raw pointer is kept because the menu needs the page below; ownership goes to myScreens
	// on the next line. The same pattern is used for the other screens that are configured after
	// their creation.
	auto* clanWarsSignup = new TVNVORN_ClanWarsSignupScreenHandler(myManager, this, myText);
	myScreens.push_back(std::unique_ptr<TVNVORN_ClanWarsSignupScreenHandler>(clanWarsSignup));
	auto* clanWars = new TVNVORN_ClanWarsScreenHandler(myManager, this, myText);
	myScreens.push_back(std::unique_ptr<TVNVORN_ClanWarsScreenHandler>(clanWars));
	// The clan pop-up with its pages; every screen opens it through
	// TVNVORN_LadderScreen::OpenClan.
	myScreens.push_back(std::make_unique<TVNVORN_ClanPopUpScreenHandler>(myManager, this, myText, myText));
	// The clan leader's message to every member, from the clan overview.
	myScreens.push_back(std::make_unique<TVNVORN_ClanMessageAllScreenHandler>(myManager, myInfo, myText));
	TVNVORN_ClanOverviewScreenHandler::SetMessageAllOpener([] {
		if (TVNVORN_ClanMessageAllScreenHandler* dialog = TVNVORN_ClanMessageAllScreenHandler::GetInstance())
			dialog->Hide(false);
	});
	// The menu takes the pages made before it.
	auto* menu = new TVNVORN_VornholdMainScreenHandler(myManager, myText);
	myScreens.push_back(std::unique_ptr<TVNVORN_VornholdMainScreenHandler>(menu));
	// The lambda captures the signup page itself. That holds because DeleteAll deletes the last
	// made screen first: the menu, made after both clan wars pages, is gone before they are.
	menu->SetClanWarsPages(clanWarsSignup, clanWars, [clanWarsSignup] { return clanWarsSignup->IsSignedUp(); });
	myScreens.push_back(std::make_unique<TVNVORN_InstantMessageScreenHandler>(myManager, "VornholdIMDialog_WIP", false));
	myScreens.push_back(std::make_unique<TVNVORN_InstantMessageScreenHandler>(myManager, "VornholdIM_Ingame_WIP", true));
	myScreens.push_back(
		std::make_unique<TVNVORN_ContactsScreenHandler>(myManager, "VornholdContacts_WIP", myText, myContactsFile, false));
	myScreens.push_back(std::make_unique<TVNVORN_ContactsScreenHandler>(
		myManager, locInGameContactsGui, myText, myContactsFile, true));
	myScreens.push_back(std::make_unique<TVNVORN_ClanMessagePopupScreenHandler>(myManager));
	myScreens.push_back(std::make_unique<TVNVORN_AbuseReportScreenHandler>(myManager));
	myScreens.push_back(std::make_unique<TVNVORN_TvNChatScreenHandler>(myManager, this, myText, myText));
	myScreens.push_back(std::make_unique<TVNVORN_JoinSameServerScreenHandler>(myManager, myText));
	// The profile pop-up with its pages; every screen of screens/ opens it
	// through the ladders' profile opener.
	myScreens.push_back(std::make_unique<TVNVORN_ProfilePopUpScreenHandler>(myManager, this, myText, myText));
	TVNVORN_LadderScreen::SetProfileOpener([](u32 aProfileId) {
		if (TVNVORN_ProfilePopUpScreenHandler* popUp = TVNVORN_ProfilePopUpScreenHandler::GetInstance())
			popUp->DisplayProfile(aProfileId);
	});
	// The clan match lobby with its challenge page; its maps are the
	// installed ones.
	TVNVORN_MatchLobbyScreenHandler::SetLocalMaps(myLinks.myLocalMaps ? myLinks.myLocalMaps : myLinks.myMatchMaps);
	myScreens.push_back(std::make_unique<TVNVORN_MatchLobbyScreenHandler>(myManager, this, myText));
	TVNVORN_ContactsScreenHandler::ClanMatchLinks clanMatch;
	// The clan match callbacks look the lobby up at each call instead of capturing it. They stay
	// registered while the screens are rebuilt, so a captured pointer would refer to a deleted
	// lobby; without a lobby they do nothing or answer false.
	clanMatch.myChallengeClan = [](u32 aClanId, u32 aProfileId) {
		if (TVNVORN_MatchLobbyScreenHandler* lobby = TVNVORN_MatchLobbyScreenHandler::GetInstance())
			lobby->GetChallengeScreen()->ChallengeClan(aClanId, aProfileId, false);
	};
	clanMatch.myLobbyShown = [] {
		const TVNVORN_MatchLobbyScreenHandler* lobby = TVNVORN_MatchLobbyScreenHandler::GetInstance();
		return lobby && !lobby->IsHidden();
	};
	clanMatch.myPlayingClanMatch = [] {
		const TVNVORN_MatchLobbyScreenHandler* lobby = TVNVORN_MatchLobbyScreenHandler::GetInstance();
		return lobby && lobby->IsPlayingClanTourMatch();
	};
	TVNVORN_ContactsScreenHandler::SetClanMatchLinks(std::move(clanMatch));
	// The main menu's clan-match invitations enter the lobby.
	TVNVORN_VornholdMainScreenHandler::ClanMatchLinks menuClanMatch;
	menuClanMatch.myLobbyBusy = [] {
		const TVNVORN_MatchLobbyScreenHandler* lobby = TVNVORN_MatchLobbyScreenHandler::GetInstance();
		return lobby && !lobby->IsIdle();
	};
	menuClanMatch.myHasMap = [](u64 aMapHash) { return TVNVORN_MatchLobbyScreenHandler::FindLocalMap(aMapHash) != nullptr; };
	menuClanMatch.myEnterLobby = [](const QVH_MatchInvite& anInvite) {
		if (TVNVORN_MatchLobbyScreenHandler* lobby = TVNVORN_MatchLobbyScreenHandler::GetInstance())
		{
			lobby->SetInfo(anInvite);
			lobby->Hide(false);
		}
	};
	TVNVORN_VornholdMainScreenHandler::SetClanMatchLinks(std::move(menuClanMatch));
	// The group's leader is followed to his server once the server tracker
	// has found it.
	myGangFollow = std::make_unique<TVNVORN_GangFollow>(
		myText, nullptr, [this](const TVNVORN_GangFollow::Server& aServer, u32 aKey) {
			(void)JoinServerAt(aServer.myAddress.c_str(), aServer.myPort, aKey);
		},
		[] {
			if (TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance())
				chat->LeaveGang();
		});
	myGangFollow->SetStatusListener([](const std::u16string& aText) {
		if (TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance())
			chat->AddGangStatusLine(aText);
	});
	if (TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance())
		chat->SetFollowGang([follow = myGangFollow.get()](const QVH_Profile& aLeader, u32 aServerId, u32 aKey) {
			follow->Follow(aLeader, aServerId, aKey);
		});
	auto* queue = new TVNVORN_HangOnTheLockScreenHandler(myManager, myText);
	myScreens.push_back(std::unique_ptr<TVNVORN_HangOnTheLockScreenHandler>(queue));
	queue->SetJoinFunction(
		[this](const QVH_IServerTrackerListener::ServerInfo& aServer, u32 aCookie, const char16_t* aPassword) {
			// The slot answer of the queue comes back as the cookie. With a cookie other than 0,
			// JoinServer does not ask the group for exclusive join rights and PrivFillJoin
			// requests no further slots.
			return JoinServer(aServer, aCookie, true, aPassword, false);
		});
	TVNVORN_ServerListScreenHandler::SetLocalMaps(myLinks.myMatchMaps);
	PLP_ScoreSheetHandler::SetAddToFavorites([this] { AddCurrentServerToFavorites(); });
	// The score sheet's player menu offers the contacts screen's profile
	// entries while the service is logged in.
	PLP_ScoreSheetHandler::OnlineMenu scoreSheetMenu;
	scoreSheetMenu.myConnected = [this] { return IsLoggedIn(); };
	scoreSheetMenu.myFill = [](QG_ContextMenu& aMenu, s32 aProfileId) {
		// The score sheet's id is signed and the contacts' unsigned, so the test must come before
		// the cast: -1 would turn into 4294967295 and pass for a real profile.
		if (TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance(); contacts && aProfileId > 0)
			contacts->FillProfileContextMenu(aMenu, u32(aProfileId), false);
	};
	scoreSheetMenu.myChoice = [](QG_ContextMenu& aMenu, s32 anEntry) {
		if (TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance())
			contacts->HandleContextMenuSelection(aMenu, anEntry);
	};
	PLP_ScoreSheetHandler::SetOnlineMenu(std::move(scoreSheetMenu));
	// A match-mode match still short of players offers the automatch.
	TVNP_MatchMode_StartingScreenHandler::PlayNow playNow;
	playNow.myAvailable = [] { return TVNVORN_HomeScreenHandler::GetInstance() && QVH_Messaging::GetInstance(); };
	playNow.myGroupSize = [] {
		const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		return messaging ? s32(messaging->GetGangSize()) : 0;
	};
	playNow.myStart = [this] {
		SetMessageListAdvance();
		RequestAutomatch();
	};
	TVNP_MatchMode_StartingScreenHandler::SetPlayNow(std::move(playNow));
	// A player who leaves the match by the in-game exit menu comes back to
	// the screens past the messages it left. With other members in his
	// group the chat screen asks whether the group leaves too; its answer
	// leaves the match (without a group room to ask in, the menu leaves).
	// The member list holds the room's users as the service reported them,
	// the player himself only where it listed him: another member is one
	// beside him.
	TVNP_IngameMenuExitHandler::SetLeavingMatch([this] {
		SetMessageListAdvance();
		const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		if (!messaging || !messaging->HasGangMembers())
			return false;
		// The count of reported members is compared with the player's own share of it. Two users
		// with the player listed give 2 > 1, so the chat asks; the player alone gives 1 > 1 and
		// the menu leaves at once; one user who is not the player gives 1 > 0 and asks.
		const u32 selfCount = messaging->IsGangMember(PrivCurrentProfile().myProfileId) ? 1 : 0;
		TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance();
		return messaging->GetGangSize() > selfCount && chat && chat->UserLeavesGangedServer();
	});
	auto* automatch = new TVNVORN_AutomatchSlimSearchScreen(myManager, myText);
	myScreens.push_back(std::unique_ptr<TVNVORN_AutomatchSlimSearchScreen>(automatch));
	automatch->SetJoinFunction([this](const QVH_IServerTrackerListener::ServerInfo& aServer) {
		return JoinServer(aServer, 0, true, nullptr, false);
	});
	automatch->SetNoticeFunction([this](const char* aKey) { ShowMessage(aKey, MESSAGE_INFORMATION); });
	// A listed server: every join is kept by the queue; a full dedicated
	// server offers the queue instead of the join.
	TVNVORN_ServerListScreenHandler::SetJoinFunction([this](const QVH_IServerTrackerListener::ServerInfo& aServer) {
		TVNVORN_HangOnTheLockScreenHandler* lock = TVNVORN_HangOnTheLockScreenHandler::GetInstance();
		// The server must be handed over before AskToJoinQueue, because the queue asks about the
		// server it was last given.
		if (lock)
			lock->SetLastJoinedServerDetails(aServer, nullptr);
		// A dedicated server with 8 of 8 players offers the queue. A maximum of 0 does not count
		// as full, otherwise a server that reports no limit, with 0 >= 0, could not be joined from
		// the list. The false returned below tells the list that no join was started.
		if (lock && aServer.HasFlag(QVH_IServerTrackerListener::ServerInfo::FLAG_DEDICATED)
			&& aServer.myMaxPlayers > 0 && aServer.myPlayerCount >= aServer.myMaxPlayers)
		{
			(void)lock->AskToJoinQueue();
			return false;
		}
		return JoinServer(aServer, 0, true, nullptr, false);
	});
	return true;
}

// The lobby is told of the end of a clan match on the change from in game to not in game, so
// repeated calls with false do not report it again. Other methods here write myInGameFlag directly
// and skip that report.
void PLVORN_Client::SetInGame(bool aFlag)
{
	if (myInGameFlag && !aFlag)
		if (TVNVORN_MatchLobbyScreenHandler* lobby = TVNVORN_MatchLobbyScreenHandler::GetInstance())
			lobby->StoppedPlayingClanTourMatch();
	myInGameFlag = aFlag;
}

// Joins by dotted IPv4 address, as the group follow does with its leader's server. A null or
// malformed address, a host name or port 0 is refused before any state is touched.
bool PLVORN_Client::JoinServerAt(const char* anAddress, u16 aPort, u32 aSlotKey, const char* aPassword)
{
	PLVORN_LOG_ENTRY();
	in_addr address{};
	if (!anAddress || aPort == 0 || inet_pton(AF_INET, anAddress, &address) != 1)
	{
		QC_LOG("PLVORN_Client::JoinServerAt: cannot join '%.64s':%u", anAddress ? anAddress : "", unsigned(aPort));
		return false;
	}
	QC_LOG("PLVORN_Client::JoinServerAt: %s:%u (slots %u)", anAddress, unsigned(aPort), unsigned(aSlotKey));
	// The map of an earlier match must not remain in the setup, since this join knows just an
	// address and no map.
	if (myPlaySettings)
		myPlaySettings->myMapName.clear();
	std::u16string password;
	// Each byte is widened through u8. Where char is signed, the byte 0xE9 would otherwise become
	// 0xFFE9 instead of 0x00E9 and the password would no longer match.
	for (const char* at = aPassword; at && *at; ++at)
		password += char16_t(u8(*at));
	return JoinServer(address.s_addr, aPort, nullptr, aSlotKey, true, password.c_str(), false);
}

bool PLVORN_Client::JoinServer(u32 anAddress, u16 aGamePort, const char16_t* aServerName, u32 aSlotCookie,
	bool aGroupFlag, const char16_t* aPassword, bool aSkipMapCheck)
{
	ServerInfo server;
	server.myAddress = anAddress;
	server.myGamePort = aGamePort;
	server.myServerName.Assign(aServerName ? aServerName : u"");
	return JoinServer(server, aSlotCookie, aGroupFlag, aPassword, aSkipMapCheck);
}

// The other ways to join end here. The tests run in a fixed order: mod, maps, a running match, the
// group's join rights; the first that applies stops the join and the rest wait. True means that
// the request was taken care of, perhaps by a question or a postponement, not that the join has
// begun.
bool PLVORN_Client::JoinServer(
	const ServerInfo& aServer, u32 aSlotCookie, bool aGroupFlag, const char16_t* aPassword, bool aSkipMapCheck)
{
	PLVORN_LOG_ENTRY();
	if (!myPlaySettings || aServer.myAddress == 0)
		return false;
	(void)WriteLastServerFile(aServer.myAddress);
	TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance();
	// A mod id of 0 is not compared, so a server that announces none passes. With the wrong mod
	// nothing is stored: the answer can open a page but not continue the join, unlike the question
	// about missing maps.
	if (aServer.myModId != 0 && aServer.myModId != u32(myPlaySettings->myModId))
	{
		QC_LOG("PLVORN_Client::JoinServer: the server runs mod %u", unsigned(aServer.myModId));
		if (questions)
			questions->Ask(GetText("myContentStrings.MissingModDialogHeader"),
				GetText("myContentStrings.MissingModDialogBody"), nullptr, TVNVORN_GenericQuestion::KIND_YES,
				TVNVORN_GenericQuestion::KIND_NONE, TVNVORN_GenericQuestion::KIND_NO, this, QUESTION_MISSING_MOD, false);
		return true;
	}
	if (!aSkipMapCheck)
	{
		const std::u16string missing = ListMissingMaps(aServer);
		if (!missing.empty())
		{
			const std::u16string body = TVNVORN_FillTemplate(
				GetText("myContentStrings.MissingMapDialogBody"), {{u"__REPLACE__", missing.c_str()}});
			// The join is stored before the question is put, since OnQuestionResponseCookie takes
			// it from myStoredJoin when the player chooses to join anyway.
			PrivStoreJoin(aServer, aSlotCookie, aGroupFlag, aPassword);
			if (questions)
				questions->Ask(GetText("myContentStrings.MissingMapDialogHeader"), body.c_str(), nullptr,
					TVNVORN_GenericQuestion::KIND_FORUMS, TVNVORN_GenericQuestion::KIND_JOIN,
					TVNVORN_GenericQuestion::KIND_CANCEL, this, QUESTION_MISSING_MAPS, false);
			return true;
		}
	}
	if (TVNVORN_HangOnTheLockScreenHandler* lock = TVNVORN_HangOnTheLockScreenHandler::GetInstance())
		lock->SetLastJoinedServerDetails(aServer, aPassword);
	// The mark belongs to the previous attempt. Left set, it would make ReactivateGuis offer a
	// queue although this server never answered that it was full.
	myServerFullFlag = false;
	// A match is running (or the online main menu is not shown over the
	// front end): the join waits for the online screens' return.
	const bool menuHiddenFlag = myManager && myManager->GetGuiById(s32(QC_HashString(locMainMenuGui)))
		&& !PrivIsGuiActive(locMainMenuGui);
	if (myInGameFlag || myLoadingMapFlag || menuHiddenFlag)
	{
		PrivStoreJoin(aServer, aSlotCookie, aGroupFlag, aPassword);
		myPostponedJoinFlag = true;
		QC_LOG("PLVORN_Client::JoinServer: postponed until the match ends");
		return true;
	}
	myPostponedJoinFlag = false;
	myMapLoadFinishedFlag = false;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// A group member without a reservation first asks for the exclusive right to join, so that two
	// members do not take the group to different servers. ReceiveExlusiveJoinRights continues with
	// the stored join. A cookie means that a slot is already held, and the request is skipped.
	if (aGroupFlag && aSlotCookie == 0 && messaging && messaging->HasGangMembers())
	{
		PrivStoreJoin(aServer, aSlotCookie, aGroupFlag, aPassword);
		messaging->RequestExclusiveJoinRights(this);
		return true;
	}
	PrivFillJoin(aServer, aSlotCookie, aPassword);
	return true;
}

const QVH_Profile& PLVORN_Client::PrivCurrentProfile() const
{
	// The messaging service's own profile, else the login's copy.
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		if (const QVH_Profile* own = messaging->GetOwnProfile())
			return *own;
	QC_LOG("PLVORN_Client::GetCurrentProfile: Warning, fallback to old copy.");
	return myProfile;
}

// Keeps a join that has to wait for an answer, for the group's rights or for the end of a match.
// There is room for one, so a later join replaces it.
void PLVORN_Client::PrivStoreJoin(const ServerInfo& aServer, u32 aSlotCookie, bool aGroupFlag, const char16_t* aPassword)
{
	// The old characters are overwritten before the new password is assigned, since a shorter one
	// would leave the rest in the buffer. For this reason aPassword must not point into
	// myStoredJoin: it would be zeroed before it is copied. Callers that resume a stored join
	// therefore work on a copy.
	std::fill(myStoredJoin.myPassword.begin(), myStoredJoin.myPassword.end(), u'\0');
	myStoredJoin.myServer = aServer;
	myStoredJoin.mySlotCookie = aSlotCookie;
	myStoredJoin.myGroupFlag = aGroupFlag;
	myStoredJoin.myPassword.assign(aPassword ? aPassword : u"");
}

// Writes the join into the game setup and then either opens the password prompt or marks the join
// as pending for Update. myPlaySettings must not be null, which JoinServer has tested. The
// server's id is kept as well, for the playing status and for telling the group.
void PLVORN_Client::PrivFillJoin(const ServerInfo& aServer, u32 aSlotCookie, const char16_t* aPassword)
{
	myPlayedServerId = aServer.myServerId;
	myCurrentServer = aServer;
	if (TVNVORN_OptionsScreenHandler* options = TVNVORN_OptionsScreenHandler::GetInstance())
	{
		if (QVH_OnlineOptions* record = QVH_OnlineOptions::GetInstance())
			QC_FixedText::Assign(record->myLastServerName, QVH_OnlineOptions::SERVER_NAME_LENGTH + 1,
				aServer.myServerName.GetText());
		(void)options->SaveOptions();
	}
	TVNO_GameSetup& join = *myPlaySettings;
	join.myPlayType = TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_JOIN;
	// The address is held in network byte order, as inet_pton delivers it, so its bytes in memory
	// are the dotted parts from left to right. Shifting the integer instead would reverse them on
	// a little-endian machine.
	const u8* parts = reinterpret_cast<const u8*>(&aServer.myAddress);
	std::snprintf(join.myJoinAddress, sizeof(join.myJoinAddress), "%u.%u.%u.%u", parts[0], parts[1], parts[2], parts[3]);
	join.myJoinPort = aServer.myGamePort;
	const std::u16string name = TVNVORN_PlayerText::Cell(aServer.myServerName.GetText());
	// The room is counted in characters with one kept for the terminator: an array of 32
	// characters takes 31 of the name. A longer name is cut, and the terminator always lands
	// inside the array. The password below is treated the same way.
	const size_t nameRoom = sizeof(join.myGameName) / sizeof(char16_t) - 1;
	const size_t nameLength = std::min(name.size(), nameRoom);
	std::copy(name.begin(), name.begin() + std::ptrdiff_t(nameLength), join.myGameName);
	join.myGameName[nameLength] = 0;
	const std::u16string password(aPassword ? aPassword : u"");
	const size_t passwordRoom = sizeof(join.myJoinPassword) / sizeof(char16_t) - 1;
	const size_t passwordLength = std::min(password.size(), passwordRoom);
	std::copy(password.begin(), password.begin() + std::ptrdiff_t(passwordLength), join.myJoinPassword);
	join.myJoinPassword[passwordLength] = 0;
	// The profile the host sees.
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	const QVH_Profile& own = PrivCurrentProfile();
	TVNO_GameSetup::OnlineJoin& online = join.myOnlineJoin;
	// Resetting the record first keeps values of an earlier join, such as its cookie or slot
	// count, out of this one when a field is not assigned below.
	online = TVNO_GameSetup::OnlineJoin();
	online.mySlotCookie = aSlotCookie;
	online.myProfileId = own.myProfileId;
	online.myRank = own.myRank;
	online.myClanId = own.myClanId;
	online.myClanRank = own.myClanRank;
	online.myServerId = aServer.myServerId;
	online.myModId = aServer.myModId;
	online.myThirdServerWord = aServer.myThirdServerWord;
	// A host behind a router announces its profile id there: the join goes
	// through NAT negotiation to that peer, else (0) to the address.
	join.myPeerId = aServer.myThirdServerWord;
	online.myServerTypeTwoFlag = aServer.myServerType == 2;
	const u32 groupSize = messaging ? messaging->GetGangSize() : 1;
	// With a reservation no slots are requested. Otherwise the group's size is sent in one byte: 3
	// members ask for 3 slots, an empty group for 1, and 300 would be held to 255 instead of
	// wrapping to 44.
	online.mySlotCount = aSlotCookie != 0 ? 0 : u8(std::clamp<u32>(groupSize, 1, 255));
	// Remembers that slots were asked for on behalf of others. SetGroupSlotsKey tells the group
	// where to follow if this is set, so a single player or a follower with a cookie tells nobody.
	myGroupSlotsFlag = aSlotCookie == 0 && groupSize >= 2;
	myJoinCookie = aSlotCookie;
	// A protected server without a password at hand opens the prompt and returns without
	// myJoinPendingFlag, so Update does not start the match yet. SetPasswordAndJoin sets the flag
	// later. A reserved slot goes ahead without the prompt.
	if (aServer.HasFlag(ServerInfo::FLAG_PASSWORD) && aSlotCookie == 0 && password.empty())
	{
		QC_LOG("PLVORN_Client::JoinServer: the server asks for its password");
		PrivActivateGui("MP_Password");
		if (PL_JoinPasswordMPScreenHandler* prompt = PL_JoinPasswordMPScreenHandler::GetInstance())
			prompt->SetOnlineJoin([this](const char16_t* aTyped) { SetPasswordAndJoin(aTyped); });
		return;
	}
	PrivActivateGui("Connecting");
	myJoinPendingFlag = true;
}

// Completes the join that PrivFillJoin prepared: the address, cookie and profile are already in
// the setup and just the password is added. Calling it without such a join would start whatever
// the setup last held. The queue gets the password as stored, after any cut.
void PLVORN_Client::SetPasswordAndJoin(const char16_t* aPassword)
{
	PLVORN_LOG_ENTRY();
	if (!myPlaySettings)
		return;
	const std::u16string password(aPassword ? aPassword : u"");
	const size_t room = sizeof(myPlaySettings->myJoinPassword) / sizeof(char16_t) - 1;
	const size_t length = std::min(password.size(), room);
	std::copy(password.begin(), password.begin() + std::ptrdiff_t(length), myPlaySettings->myJoinPassword);
	myPlaySettings->myJoinPassword[length] = 0;
	if (TVNVORN_HangOnTheLockScreenHandler* lock = TVNVORN_HangOnTheLockScreenHandler::GetInstance())
		lock->SetPassword(myPlaySettings->myJoinPassword);
	PrivDeactivateGui("MP_Password");
	PrivActivateGui("Connecting");
	myJoinPendingFlag = true;
}

void PLVORN_Client::AddCurrentServerToFavorites()
{
	PLVORN_LOG_ENTRY();
	if (myCurrentServer.myAddress != 0)
		TVNVORN_ServerListScreenHandler::AddFavourite(myCurrentServer);
}

// Notes the answer for later, because the queue question needs the online screens. ReactivateGuis
// asks it when they are back.
void PLVORN_Client::ServerFull()
{
	PLVORN_LOG_ENTRY();
	myServerFullFlag = true;
}

std::string PLVORN_Client::GetLastServerFilePath()
{
	QC_Str<char> folder;
	if (!PLCO_Directory::GetDocumentsPath(folder, "vornhold"))
		return std::string();
	return std::string(folder.GetText()) + "/lastserver.qvh";
}

// Writes the address as one dotted line ended by a carriage return and line feed, replacing the
// previous file. JoinServer ignores the result, so a failed write does not stop a join.
bool PLVORN_Client::WriteLastServerFile(u32 anAddress)
{
	const std::string path = GetLastServerFilePath();
	if (path.empty() || !QF_File::CreateFolderOf(path.c_str()))
	{
		QC_LOG("PLVORN_Client: no folder for the last server file");
		return false;
	}
	std::FILE* file = std::fopen(path.c_str(), "wb");
	const u8* parts = reinterpret_cast<const u8*>(&anAddress);
	const bool writtenFlag = file && std::fprintf(file, "%u.%u.%u.%u\r\n", parts[0], parts[1], parts[2], parts[3]) > 0;
	// Output is buffered, so a full disk may show up no earlier than at fclose. Success needs both
	// results, and the file is closed even when the write failed. If fopen failed, both are false
	// and neither call is made.
	const bool closedFlag = file && std::fclose(file) == 0;
	if (!writtenFlag || !closedFlag)
		QC_LOG("PLVORN_Client: cannot write '%s'", path.c_str());
	return writtenFlag && closedFlag;
}

// Lists the maps of the server's cycle that are not installed, separated by commas. Without a
// tracker or a known cycle the list is empty, which JoinServer takes as nothing missing, so the
// join goes on.
std::u16string PLVORN_Client::ListMissingMaps(const ServerInfo& aServer)
{
	const QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	const QVH_ServerTracker::MapCycle* cycle = tracker ? tracker->GetMapCycle(aServer.myMapCycleHash) : nullptr;
	std::u16string missing;
	for (s32 index = 0; cycle && index < cycle->myMapHashes.Count(); ++index)
	{
		const u64 hash = cycle->myMapHashes[index];
		if (TVNVORN_ServerListScreenHandler::GetLocalMapName(hash))
			continue;
		if (!missing.empty())
			missing += u", ";
		// Names come from other hosts: shown plain, as the server list does.
		const char16_t* name = QVH_ServerTracker::GetMapName(hash);
		if (name && name[0])
			missing += TVNVORN_PlayerText::Cell(name);
		else
		{
			char text[24];
			// A map whose name is unknown is shown by its hash as 16 hexadecimal digits: 0x1234
			// becomes 0000000000001234. The buffer of 24 has room for them and the terminator.
			std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
			missing.append(text, text + std::strlen(text));
		}
	}
	return missing;
}

// The cookie tells which question was answered and the kind which button was pressed; both must
// match, as different questions use the same buttons. Other combinations, such as cancel, do
// nothing and leave the stored join unused.
void PLVORN_Client::OnQuestionResponseCookie(s32 aKind, uintptr_t aCookie)
{
	if (aKind == TVNVORN_GenericQuestion::KIND_YES && aCookie == QUESTION_MISSING_MOD)
		PrivOpenServicePage("/from_ingame/redirect_missing_mod.php");
	else if (aKind == TVNVORN_GenericQuestion::KIND_FORUMS && aCookie == QUESTION_MISSING_MAPS)
		PrivOpenServicePage("/from_ingame/redirect_missing_map.php");
	else if (aKind == TVNVORN_GenericQuestion::KIND_JOIN && aCookie == QUESTION_MISSING_MAPS)
	{
		// A copy is needed because JoinServer may store the join again, and PrivStoreJoin zeroes
		// the stored password first. The final true skips the map check, which would otherwise put
		// the same question again.
		const StoredJoin join = myStoredJoin;
		(void)JoinServer(join.myServer, join.mySlotCookie, join.myGroupFlag, join.myPassword.c_str(), true);
	}
}

// Opens a page of the service with two words of the login token and the language. Without a
// browser hook the log gets the path alone, not the address with the token words.
void PLVORN_Client::PrivOpenServicePage(const char* aPath)
{
	const char* host = Ice::GetMemberValue(myText, "myConnect.webHost", Ice::FAIL_SILENT);
	char address[512];
	std::snprintf(address, sizeof(address), "http://%s%s?p1=%u&p2=%u&lang=%s", host ? host : "", aPath,
		unsigned(myToken.GetWord(3)), unsigned(myToken.GetWord(2)), GetLanguageCode());
	if (myLinks.myOpenWebPage)
		myLinks.myOpenWebPage(address);
	else
		QC_LOG("PLVORN_Client: no browser for %s", aPath);
}

// Answers the request that JoinServer made for a group. A refusal drops the join with a log line.
// A grant still gives up if a member is playing already, since the group would then be split
// between servers.
void PLVORN_Client::ReceiveExlusiveJoinRights(bool aGrantedFlag)
{
	if (!aGrantedFlag)
	{
		QC_LOG("PLVORN_Client::ReceiveExlusiveJoinRights: Cannot join a server since another gang member is trying to "
			   "join a server.");
		return;
	}
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (messaging && messaging->AnyGangMemberPlaying())
	{
		HideConnecting();
		PrivDeactivateGui("Connecting");
		ShowMessage("myGangStrings.InfoGangDivided", MESSAGE_INFORMATION);
		return;
	}
	// The group flag is now false, otherwise JoinServer would ask for the rights again without
	// end. The slots are still counted for the group, as PrivFillJoin reads its size from the
	// messaging service and not from this flag.
	const StoredJoin join = myStoredJoin;
	(void)JoinServer(join.myServer, 0, false, join.myPassword.c_str(), true);
}

// Takes down what CreateAll built and asks for the disconnect without carrying it out. In Update
// the next step is CreateAll; in the destructor it is PrivDisconnectOnUpdate.
void PLVORN_Client::DeleteAll()
{
	PLVORN_LOG_ENTRY();
	HideConnecting();
	myGangFollow.reset();
	// Last made, first deleted; each takes its GUI down.
	while (!myScreens.empty())
		myScreens.pop_back();
	TVNVORN_BannerManager::Destroy();
	// These hooks hold lambdas that capture the session, and they belong to classes that outlive
	// it. They are cleared so that none calls into a deleted session; CreateAll sets them anew.
	TVNVORN_ServerListScreenHandler::SetJoinFunction(nullptr);
	PLP_ScoreSheetHandler::SetAddToFavorites(nullptr);
	PLP_ScoreSheetHandler::SetOnlineMenu({});
	TVNP_MatchMode_StartingScreenHandler::SetPlayNow({});
	TVNP_IngameMenuExitHandler::SetLeavingMatch(nullptr);
	if (myAccountProxy)
		myAccountProxy->RemoveCallbacks(this);
	QVH_PCCCache::Destroy();
	Disconnect();
}

bool PLVORN_Client::IsConnected() const
{
	return myMasterConnection && myMasterConnection->IsConnected();
}

// Answers from the profiles the messaging service already holds. On false aColorOut is left as it
// was. RequestProfile asks the service for a profile that is missing here.
bool PLVORN_Client::FindProfileColor(u32 aProfileId, u32& aColorOut) const
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QVH_Profile profile;
	if (!messaging || !messaging->GetProfile(aProfileId, profile))
		return false;
	aColorOut = TVNVORN_ContactsScreenHandler::GetProfileRecordColor(profile);
	return true;
}

const char* PLVORN_Client::FindProfileRankIcon(u32 aProfileId) const
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QVH_Profile profile;
	if (!messaging || !messaging->GetProfile(aProfileId, profile))
		return nullptr;
	return GetRankIcon(profile.myRank);
}

void PLVORN_Client::RequestProfile(u32 aProfileId) const
{
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->RequestProfileName(aProfileId, true);
}

bool PLVORN_Client::FindClanMatchClans(u32& aLocalClanOut, u32& anOpposingClanOut) const
{
	const TVNVORN_MatchLobbyScreenHandler* lobby = TVNVORN_MatchLobbyScreenHandler::GetInstance();
	if (!lobby)
		return false;
	aLocalClanOut = lobby->GetMyTeamClanId();
	anOpposingClanOut = lobby->GetOpTeamClanId();
	return true;
}

// Called repeatedly by the main loop, it turns the flags set elsewhere into actions and tells the
// caller what to do next. The order counts: a rebuild comes first, and a requested disconnect
// comes before quitting, network work and the start of a match. Several steps return early, so the
// later ones wait for another call.
s32 PLVORN_Client::Update()
{
	if (myRecreateScreensFlag)
	{
		// CreateAll sets the reason to 0, but DisplayConnectionErrorMessageIfNeeded needs it to
		// explain the disconnect, so it is carried over the rebuild. The connection is already
		// gone at this point, so DeleteAll does not request another disconnect.
		const u32 reason = myDisconnectReason;
		DeleteAll();
		(void)CreateAll();
		myRecreateScreensFlag = false;
		myDisconnectReason = reason;
		if (myManager)
			(void)myManager->DeactivateAllGuis();
		if (PrivHasSelectedError())
			PrivShowErrorDialog();
		return UPDATE_DISCONNECTED;
	}
	if (myMapLoadFinishedFlag)
		PrivLeaveLoadingState();
	// The match's layouts take every GUI down when they change (side and
	// role choice, in-game menus): the in-game contacts come back, hidden,
	// so that they keep telling the HUD of waiting messages.
	if (myInMatchFlag && QVH_Messaging::GetInstance() && myManager && !PrivIsGuiActive(locInGameContactsGui))
		PrivActivateGui(locInGameContactsGui);
	if (myDisconnectRequestedFlag)
	{
		// The request stays set while a match loads or runs and is carried out by the first update
		// after it. Dropping the services earlier would take them from a match in progress.
		if (myInGameFlag || myLoadingMapFlag)
			return UPDATE_NOTHING;
		PrivDisconnectOnUpdate();
		return UPDATE_NOTHING;
	}
	if (myNewAccountFlag)
	{
		// The login screen's next update logs in with the new account.
		if (myLogin)
			myLogin->RequestLogin(0);
		myNewAccountFlag = false;
	}
	// Tested after the disconnect, so a quit asked for together with one waits until the services
	// have been closed. The flag is not cleared here: once reached, this answer is repeated on
	// later calls.
	if (myQuitRequestedFlag)
		return UPDATE_QUIT;
	if (PrivHasSelectedError())
	{
		HideConnecting();
		PrivShowErrorDialog();
	}
	if (!myMasterConnection)
		myDisconnectReason = 0;
	else if (!myMasterConnection->Update())
	{
		char memory[128];
		QC_GetMemoryStatusText(memory, sizeof(memory));
		QC_LOG("Masterconnection failed.\n%s", memory);
		// Disconnect just leaves a request, which the next call carries out. The error reason
		// makes DisplayConnectionErrorMessageIfNeeded show its message unless an abuse kick or a
		// disconnect known to the player takes precedence.
		Disconnect();
		myDisconnectReason |= REASON_ERROR;
		myFatalErrorFlag = true;
		return UPDATE_NOTHING;
	}
	if (myGangFollow)
		myGangFollow->Update();
	// The last step of a join: the session switches to in game and the caller is told to start the
	// match from the setup PrivFillJoin wrote. The flag is cleared first, so one join yields one
	// UPDATE_START_MATCH.
	if (myJoinPendingFlag)
	{
		if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
			tracker->CancelFindMatchingServers();
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
			messaging->SetAcceptGangInvites(false);
		myLoadingMapFlag = false;
		myInGameFlag = true;
		locSuspendQuestions(true);
		myJoinPendingFlag = false;
		// The match is played under the profile's name, not the front end's.
		if (myLinks.myPlayerName)
		{
			// An empty profile name leaves the front end's name in place, so the player does not
			// enter the match nameless.
			const QVH_Profile& profile = PrivCurrentProfile();
			if (profile.HasName())
				*myLinks.myPlayerName = profile.myName.GetText();
		}
		// A host learns its server id once its registration has one.
		if (myPlaySettings && myPlaySettings->myPlayType == TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST)
		{
			// The player's own host follows no reservation, so there is no key to pass to the
			// group. The pending id makes later updates look for the real one.
			myGroupSlotsFlag = false;
			myPlayedServerId = SERVER_ID_PENDING;
		}
		return UPDATE_START_MATCH;
	}
	if (myPlayedServerId == SERVER_ID_PENDING)
	{
		QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance();
		QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		// Ids up to SERVER_ID_PENDING are not real servers, so the comparison waits until the
		// registration has a proper one. Storing it ends the search, and the playing status is
		// reported with the real id, once.
		if (registration && messaging && registration->GetServerId() > SERVER_ID_PENDING)
		{
			myPlayedServerId = registration->GetServerId();
			messaging->SetStatusPlaying(myPlayedServerId);
		}
	}
	// After a fatal error the keep-alive and the requester stay idle until PrivDisconnectOnUpdate
	// clears the flag.
	if (myFatalErrorFlag)
		return UPDATE_NOTHING;
	(void)QVH_NATNegotiationKeepAlive::GetInstance().Update();
	if (myLinks.myRequester)
		(void)QN_NetRequester::Update(myLinks.myRequester);
	return UPDATE_NOTHING;
}

// Starts the search at once and keeps a mark as well. If the player is still in a match,
// ReactivateGuis finds the mark when the screens return and starts the search again. Loading a map
// clears it, as the search has then led to a match.
void PLVORN_Client::RequestAutomatch()
{
	myAutomatchPendingFlag = true;
	if (TVNVORN_HomeScreenHandler* home = TVNVORN_HomeScreenHandler::GetInstance())
		home->StartAutomatch();
}

// Brings the online screens back after a match. The main menu is shown first because the later
// steps depend on it: the queue question appears over it, and a postponed join would be postponed
// again while it is hidden.
bool PLVORN_Client::ReactivateGuis()
{
	PLVORN_LOG_ENTRY();
	HideConnecting();
	if (myManager)
		(void)myManager->DeactivateAllGuis();
	PrivShowOnlineMainMenu();
	// The joined server answered full: the player may wait in its queue.
	if (myServerFullFlag)
	{
		if (TVNVORN_HangOnTheLockScreenHandler* lock = TVNVORN_HangOnTheLockScreenHandler::GetInstance())
			(void)lock->AskToJoinQueue();
		myServerFullFlag = false;
	}
	if (mySkipPendingErrorsFlag)
	{
		PrivSkipPendingErrors();
		mySkipPendingErrorsFlag = false;
	}
	// The play-now button's automatch starts again, past the message the
	// match's end left.
	if (myAutomatchPendingFlag)
	{
		// This reads myInGameFlag as the match left it, so it must run before the flags are reset
		// below. One message is passed over if the match was still marked as running; otherwise
		// the list is left alone.
		if (myInGameFlag)
			(void)PLCO_OptionList::Next(myErrors);
		myAutomatchPendingFlag = false;
		myInGameFlag = false;
		if (TVNVORN_HomeScreenHandler* home = TVNVORN_HomeScreenHandler::GetInstance())
			home->StartAutomatch();
	}
	myAutologinFlag = false;
	myLoadingMapFlag = false;
	myInGameFlag = false;
	myInMatchFlag = false;
	myPlayedServerId = 0;
	locSuspendQuestions(false);
	// A join asked for while the match ran.
	if (myPostponedJoinFlag)
	{
		myPostponedJoinFlag = false;
		// By now the in-game and loading flags are false and the menu is active, so JoinServer
		// does not store the join a second time. The copy protects the password from
		// PrivStoreJoin, and the map check was already passed before the join was postponed.
		const StoredJoin join = myStoredJoin;
		(void)JoinServer(join.myServer, join.mySlotCookie, join.myGroupFlag, join.myPassword.c_str(), true);
	}
	return true;
}

// Logs in from the command line: the address comes from "vornholdemail" and the password from the
// first line of standard input, so it does not appear among the program's arguments. Without an
// address both are passed as null.
void PLVORN_Client::LoginWithoutWindow()
{
	if (!myLogin)
		return;
	char email[256] = {};
	if (!QC_CommandLine::GetStringValue("vornholdemail", email, sizeof(email)) || !email[0])
	{
		myLogin->RequestLoginWith(nullptr, nullptr);
		return;
	}
	char line[256] = {};
	if (!std::fgets(line, sizeof(line), stdin))
		line[0] = '\0';
	// Cuts the line at the first carriage return or line feed, so "abc\r\n" becomes "abc". A line
	// without an end, such as the last one of a pipe, is unchanged. If nothing could be read, the
	// password is empty.
	line[std::strcspn(line, "\r\n")] = '\0';
	QC_Str<char16_t> address;
	QC_Str<char16_t> password;
	QC_Utf8ToWide(address, email);
	QC_Utf8ToWide(password, line);
	// The buffer and, below, the converted text are cleared as soon as they have been handed over,
	// so the typed password does not stay on the stack or in this string.
	std::memset(line, 0, sizeof(line));
	myLogin->RequestLoginWith(address.GetText(), password.GetText());
	password.Wipe();
}

// Asks for the disconnect and returns with the connection still in place, since many callers are
// callbacks run by it. Repeated calls are harmless, and without a connection just the login inputs
// are enabled.
void PLVORN_Client::Disconnect()
{
	PLVORN_LOG_ENTRY();
	PrivEnableLoginInputs();
	if (myMasterConnection)
		myDisconnectRequestedFlag = true;
}

// Called with the host's key for the slots that PrivFillJoin requested. The flag is cleared before
// the key is looked at, so one join tells the group at most once, and a key of 0 uses up the
// chance as well.
void PLVORN_Client::SetGroupSlotsKey(u32 aKey)
{
	if (!myGroupSlotsFlag)
		return;
	myGroupSlotsFlag = false;
	// Without a key (a host that keeps no slots) the members would be
	// refused there: the group is not told.
	if (aKey == 0)
	{
		QC_LOG("PLVORN_Client::SetGroupSlotsKey: the host kept no slots for the group; not telling gangmates.");
		return;
	}
	QC_LOG("PLVORN_Client::SetGroupSlotsKey: Telling gangmates to join same server (I have allocated slots for them).");
	if (TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance())
		chat->TellGangToJoinServer(myPlayedServerId, aKey);
}

// Loading and in game are separate states here: true replaces the in-game flag that Update set by
// the loading flag, and Update tests both before it disconnects. A repeated true returns early, so
// the status is not sent and the rooms are not left twice.
void PLVORN_Client::SetIsLoadingMap(bool aFlag)
{
	if (!aFlag)
	{
		PrivLeaveLoadingState();
		return;
	}
	myAutomatchPendingFlag = false;
	if (myLoadingMapFlag)
		return;
	locSuspendQuestions(true);
	PrivDeactivateGui("Vornhold_Notification_WIP");
	myInGameFlag = false;
	myInMatchFlag = false;
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
	{
		messaging->SetStatusPlaying(myPlayedServerId);
		if (TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance())
			chat->LeaveAllRooms();
	}
	myLoadingMapFlag = true;
	// The group is told once the host approved the join with the key of
	// the slots it kept for it (SetGroupSlotsKey).
	if (TVNVORN_OptionsScreenHandler* options = TVNVORN_OptionsScreenHandler::GetInstance())
		options->GetNetwork().Pause(true);
}

// Ends the loading state, either directly from SetIsLoadingMap or from Update by way of
// myMapLoadFinishedFlag. Setting myInMatchFlag makes Update bring the in-game contacts back
// whenever a layout change has closed them, until the match ends.
void PLVORN_Client::PrivLeaveLoadingState()
{
	myMapLoadFinishedFlag = false;
	locSuspendQuestions(false);
	myLoadingMapFlag = false;
	myInMatchFlag = true;
	PrivActivateGui(locInGameContactsGui);
}

// --- the client reports ----------------------------------------------------

void PLVORN_Client::ReceiveClientMetrics(u8 aFailed, const QVH_ClientMetric* aMetrics, u32 aCount)
{
	PLVORN_LOG_ENTRY();
	// On a failed answer nothing is sent, the crash report included: without the stored metrics it
	// is unknown when the last system report was made.
	if (aFailed != 0)
		return;
	const u64 now = ourWallClock
		? ourWallClock()
		: u64(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
				  .count());
	if (PLVORN_ClientReports::IsSystemReportDue(aMetrics, aCount, now))
		PrivSendSystemReport(now);
	else
		QC_LOG("PLVORN_Client::ReceiveClientMetrics: the system report of this week was sent");
	(void)SendCrashReport();
}

// Sends three groups under separate contexts: the time stamp, the login metrics gathered by
// PrivShowOnlineScreens and the system data. The time goes first; it records when this report was
// sent, which IsSystemReportDue needs to decide on the next one.
void PLVORN_Client::PrivSendSystemReport(u64 aNowSeconds)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging)
		return;
	const QVH_ClientMetric stamp("#qvh_time", std::to_string(aNowSeconds).c_str());
	messaging->UpdateClientMetrics(PLVORN_ClientReports::CONTEXT_TIME, &stamp, 1);
	std::vector<QVH_ClientMetric> login;
	for (u32 index = 0; index < myMetricCount; ++index)
		login.emplace_back(myMetrics[index].myKey.GetText(), myMetrics[index].myValue.GetText());
	messaging->UpdateClientMetrics(PLVORN_ClientReports::CONTEXT_LOGIN, login.data(), u32(login.size()));
	const std::vector<QVH_ClientMetric> system = PLVORN_ClientReports::BuildSystemMetrics();
	messaging->UpdateClientMetrics(PLVORN_ClientReports::CONTEXT_SYSTEM, system.data(), u32(system.size()));
	if (ourGraphicsReportStarter)
		ourGraphicsReportStarter();
}

// Sends the log of the last crash at most once per session and returns whether something was sent.
// It needs the messaging service, so it does nothing before the login. Without a hardware reader
// the adapter fields keep their defaults.
bool PLVORN_Client::SendCrashReport()
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	const char* path = QC_GetCrashLogName();
	if (myCrashReportSentFlag || !messaging || !path || !path[0])
		return false;
	PLVORN_ClientReports::Hardware hardware;
	if (ourHardwareReader)
		ourHardwareReader(hardware.myAdapterName, hardware.myVideoMemoryMb, hardware.myVersion, hardware.myRendererSuffix);
	QC_MemoryStatus memory;
	QC_GetMemoryStatus(memory);
	hardware.myTotalPhysicalBytes = memory.myTotalPhysical;
	hardware.myTotalVirtualBytes = memory.myTotalVirtual;
	hardware.myOperatingSystem = QC_GetOSVersionText();
	PLVORN_ClientReports::CrashReport report;
	if (!PLVORN_ClientReports::BuildCrashReport(path, hardware, report))
		return false;
	// Set after the log has been read and before the file is deleted. If the deletion fails, this
	// keeps the same log from being sent again during this session. A log that could not be built
	// leaves the flag clear for another try.
	myCrashReportSentFlag = true;
	if (report.mySendFlag)
	{
		QC_LOG("PLVORN_Client::SendCrashReport: %u lines of the last crash", unsigned(report.myFilledCount));
		messaging->UpdateClientMetrics(
			PLVORN_ClientReports::CONTEXT_CRASH, report.myEntries, PLVORN_ClientReports::CRASH_ENTRY_COUNT);
	}
	// The file is removed even if the report was not worth sending, otherwise the same log would
	// be read again at the next start.
	if (std::remove(path) != 0)
		QC_LOG("PLVORN_Client::SendCrashReport: cannot delete '%s'", path);
	return report.mySendFlag;
}

// Carries out the disconnect that Disconnect asked for. Without a connection it returns at once,
// so a second call changes nothing. The network options are resumed first, as a match may have
// left them paused.
void PLVORN_Client::PrivDisconnectOnUpdate()
{
	if (!myMasterConnection)
		return;
	if (TVNVORN_OptionsScreenHandler* options = TVNVORN_OptionsScreenHandler::GetInstance())
		options->GetNetwork().Pause(false);
	myDisconnectRequestedFlag = false;
	myFatalErrorFlag = false;
	// Chat, messaging and tracker were created on the connection's outgoing message, and the
	// account proxy on the connection itself. They must be gone before it is closed and deleted
	// below. The profile is reset after messaging, which was created with its address.
	myChat.reset();
	QVH_Messaging::Destroy();
	QVH_PCCCache::Destroy();
	QVH_ServerTracker::Destroy();
	QVH_OnlineOptions::Destroy();
	myLoggedInFlag = false;
	myOperationPendingFlag = false;
	myInGameFlag = false;
	myAutologinFlag = false;
	myAccountProxy.reset();
	myProfile = QVH_Profile();
	myMasterConnection->CloseConnection();
	QVH_MasterConnection::DeleteInstance();
	myMasterConnection = nullptr;
	myPlayedServerId = 0;
	myInMatchFlag = false;
	// Leads the next Update to rebuild the screens and return UPDATE_DISCONNECTED, so none keeps
	// showing data of the closed session.
	myRecreateScreensFlag = true;
}

void PLVORN_Client::PrivCreateAllServices()
{
	// A connection on which nothing was sent for STALE_CONNECTION_SECONDS may be dead without
	// having reported it, so a new request does not rely on it. It is taken down here, and the
	// code below then builds a new one.
	if (myMasterConnection
		&& QVH_Clock::Get().GetSeconds() - myMasterConnection->GetLastSendTime() >= STALE_CONNECTION_SECONDS)
	{
		QC_LOG("FORCING DELETION OF MASTER CONNECTION");
		PrivDisconnectOnUpdate();
		// The connection is renewed for the request under way, not left:
		// rebuilding the screens now would end that request's session.
		myRecreateScreensFlag = false;
	}
	if (!myMasterConnection)
	{
		myDisconnectReason = 0;
		myMasterConnection = QVH_MasterConnection::GetInstance();
		myMasterConnection->Start();
	}
	s32 version = 0;
	if (QC_CommandLine::GetIntValue("version", version))
	{
		QVH_OnlineSettings& settings = QVH_OnlineSettings::Get();
		QC_LOG("Forcing protocol change from v%u to v%u", unsigned(settings.myProtocolVersion), unsigned(u16(version)));
		settings.myProtocolVersion = u16(version);
	}
	// Tested separately from the connection: a renewal above has reset the proxy, and it has to be
	// bound to the new connection. An existing proxy keeps its callbacks, so they are not
	// registered twice.
	if (!myAccountProxy)
	{
		myAccountProxy = std::make_unique<QVH_AccountProxy>(*myMasterConnection);
		myAccountProxy->AddCallbacks(this);
	}
}

// The common start of the account requests. It guarantees that myAccountProxy exists, and callers
// use it without a test right after. Old messages are dropped so that the dialog shows the outcome
// of this request. A null key shows no connecting window.
void PLVORN_Client::PrivBeginRequest(const char* aConnectingKey)
{
	PrivSkipPendingErrors();
	myOperationPendingFlag = true;
	PrivCreateAllServices();
	if (aConnectingKey)
		ShowConnecting(aConnectingKey);
}

void PLVORN_Client::Login(const char* anEmail, const char16_t* aPassword, u32 aProfileId)
{
	PLVORN_LOG_ENTRY();
	QC_LOG("vornhold protocol version: %u, lang code: %s", unsigned(QVH_OnlineSettings::Get().myProtocolVersion),
		GetLanguageCode());
	PrivBeginRequest("myConnect.Connecting");
	// The start of the "#timelogin" metric. It is taken after the services are set up, so their
	// creation is not part of the measured time.
	myLoginStartMs = QVH_Clock::Get().GetMilliseconds();
	myAccountProxy->Login(anEmail, aPassword, aProfileId);
}

// Clears the autologin flag so that the answer opens the profile manager. AddProfile leaves the
// flag alone: set by a login that needed a profile, it makes OnRetrieveProfiles log in instead.
void PLVORN_Client::RetrieveProfilesForAccount(const char* anEmail, const char16_t* aPassword)
{
	PLVORN_LOG_ENTRY();
	myAutologinFlag = false;
	PrivBeginRequest("myConnect.RetrievingProfiles");
	myAccountProxy->RetrieveProfiles(anEmail, aPassword);
}

void PLVORN_Client::PrepareCreateAccount()
{
	PLVORN_LOG_ENTRY();
	PrivBeginRequest(nullptr);
	myAccountProxy->PrepareCreateAccount();
}

void PLVORN_Client::CreateAccount(
	const char* anEmail, const char16_t* aPassword, const char* aCountryCode, bool aFirstFlag, bool aSecondFlag)
{
	PLVORN_LOG_ENTRY();
	PrivBeginRequest("myConnect.CreatingAccount");
	// The address and password are kept so that OnCreateAccountResponse can put them into the
	// login screen. They are cleared there whatever the answer is, and the previous password is
	// overwritten before the new one is assigned.
	myNewAccountEmail.assign(anEmail ? anEmail : "");
	std::fill(myNewAccountPassword.begin(), myNewAccountPassword.end(), u'\0');
	myNewAccountPassword.assign(aPassword ? aPassword : u"");
	myAccountProxy->CreateAccount(anEmail, aPassword, aCountryCode, aFirstFlag, aSecondFlag);
}

void PLVORN_Client::AddProfile(const char16_t* aProfileName)
{
	PLVORN_LOG_ENTRY();
	PrivBeginRequest("myConnect.CreatingProfile");
	// The service wants the account's credentials with each profile request, and the session keeps
	// none, so they are read from the login screen. Without that screen both are empty.
	const std::string email = myLogin ? myLogin->GetNarrowEmail() : std::string();
	const std::u16string password = myLogin ? myLogin->GetShortPassword() : std::u16string();
	myAccountProxy->AddProfile(email.c_str(), password.c_str(), aProfileName ? aProfileName : u"");
}

void PLVORN_Client::DeleteProfile(u32 aProfileId)
{
	PLVORN_LOG_ENTRY();
	PrivBeginRequest("myConnect.DeletingProfile");
	const std::string email = myLogin ? myLogin->GetNarrowEmail() : std::string();
	const std::u16string password = myLogin ? myLogin->GetShortPassword() : std::u16string();
	myAccountProxy->DeleteProfile(email.c_str(), password.c_str(), aProfileId);
}

// The reason is set after the request so that the coming disconnect counts as known to the player
// and brings up no error. A player who is not logged in keeps the connection, and just the two
// flags are cleared.
void PLVORN_Client::Logout()
{
	myAutologinFlag = false;
	myInGameFlag = false;
	PLVORN_LOG_ENTRY();
	if (myLoggedInFlag)
	{
		Disconnect();
		myDisconnectReason |= REASON_USER_AWARE;
	}
}

void PLVORN_Client::LogoutAndRunBenchmark()
{
	PLVORN_LOG_ENTRY();
	if (myLogin)
		myLogin->RequestBenchmark();
	Logout();
}

// One reason is shown even if several are set, in the order of the tests. OnFatalVornholdError,
// for example, sets error and user aware together: the second is found first and merely logged, as
// that method has already shown its own message. The reasons are then cleared, so a second call
// shows nothing.
void PLVORN_Client::DisplayConnectionErrorMessageIfNeeded()
{
	if (myDisconnectReason & REASON_ABUSE_KICKED)
	{
		PrivAddMessage("myVornholdStatusMessages.AbuseKicked", MESSAGE_ERROR);
		PrivShowErrorDialog();
	}
	else if (myDisconnectReason & REASON_USER_AWARE)
		QC_LOG("User aware disconnect");
	else if (myDisconnectReason & REASON_ERROR)
	{
		PrivAddMessage("myErrors.myKLXErrorOccured", MESSAGE_ERROR);
		PrivShowErrorDialog();
	}
	else if (myDisconnectReason & REASON_LOGGED_OUT)
		QC_LOG("Disconnecting after logout.");
	myDisconnectReason = 0;
}

// The page and the patch exclude each other, so each of the two methods empties the other's value.
// The quit waits until Update returns UPDATE_QUIT.
void PLVORN_Client::ForceBrowserInvocation(const char* anAddress)
{
	ourPendingWebAddress.Assign(anAddress ? anAddress : "");
	ourPendingPatchFile.Assign("");
	myQuitRequestedFlag = true;
	QC_LOG("Shutting down and opening webpage %s", ourPendingWebAddress.GetText());
}

void PLVORN_Client::ForcePatchInstallation(const char* aPatchFile, const char* aDigest)
{
	ourPendingPatchFile.Assign(aPatchFile ? aPatchFile : "");
	ourPendingPatchDigest.Assign(aDigest ? aDigest : "");
	ourPendingWebAddress.Assign("");
	myQuitRequestedFlag = true;
	QC_LOG("PLVORN_Client::ForcePatchInstallation: Shutting down and executing patch %s.", ourPendingPatchFile.GetText());
}

// True when the pending file's digest equals the expected one character by character, upper and
// lower case included. A missing file name, a missing expected digest or a file that yields no
// digest counts as a mismatch.
bool PLVORN_Client::IsPendingPatchProven()
{
	if (ourPendingPatchFile.IsEmpty() || ourPendingPatchDigest.IsEmpty())
		return false;
	const std::string digest = TVNVORN_ContentDownloadDialog::DigestOfFile(ourPendingPatchFile.GetText());
	return !digest.empty() && digest == ourPendingPatchDigest.GetText();
}

// With an automatch pending, the message about the lost connection is passed over, because the
// player is on the way to another match and did not suffer a failure.
void PLVORN_Client::OnGameConnectionLost()
{
	if (myAutomatchPendingFlag)
		(void)PLCO_OptionList::Next(myErrors);
	myInGameFlag = false;
}

void PLVORN_Client::OpenServicePage(const char* aPage, const char* aQuery)
{
	if (!myLinks.myOpenWebPage)
		return;
	std::string address;
	const char16_t* host = GetText("myConnect.webHost");
	// The host name comes from the wide texts and is reduced to the low byte of each character,
	// which is exact for the plain letters, digits and dots of a host name.
	for (const char16_t* at = host ? host : u""; *at; ++at)
		address.push_back(char(*at & 0xFF));
	char tail[128];
	std::snprintf(tail, sizeof(tail), "p1=%u&p2=%u&lang=%s", unsigned(myToken.GetWord(3)), unsigned(myToken.GetWord(2)),
		GetLanguageCode());
	// The fixed parameters are appended directly to aQuery, so a query has to end with its own
	// separator: "id=5&" gives "?id=5&p1=...", whereas "id=5" would run into "p1". Null leaves the
	// fixed parameters alone. If MakeUrl rejects the result, no page opens.
	address = address + aPage + "?" + (aQuery ? aQuery : "") + tail;
	QC_StaticString<512> url;
	if (TVNVORN_WebText::MakeUrl(address.c_str(), url))
		myLinks.myOpenWebPage(url.GetText());
}

// Returns null for an unknown key without logging it. PrivAddMessage then queues nothing, while
// ShowConnecting shows an empty text.
const char16_t* PLVORN_Client::GetText(const char* aKey) const
{
	return Ice::GetMemberValueLocString(myText, aKey, Ice::FAIL_SILENT);
}

// A rank beyond the table is shown as the highest one known: with 10 ranks, 10 and 200 both read
// entry 9. The service may therefore know more ranks than the data without an access past the end.
const char* PLVORN_Client::GetRankIcon(u32 aRank) const
{
	return myRanks[aRank < RANK_COUNT ? aRank : RANK_COUNT - 1].myIconFile.GetText();
}

const char16_t* PLVORN_Client::GetRankName(u32 aRank) const
{
	return myRanks[aRank < RANK_COUNT ? aRank : RANK_COUNT - 1].myName.GetText();
}

// The returned pointer belongs to myLanguageCode and its text is written anew by each call, so a
// caller that keeps it must copy it. "langcode" on the command line wins and is put in upper case,
// "en" becoming "EN"; the data's value is taken as it stands.
const char* PLVORN_Client::GetLanguageCode()
{
	char code[8] = {};
	if (QC_CommandLine::GetStringValue("langcode", code, sizeof(code)))
	{
		for (char& letter : code)
			letter = char(std::toupper(static_cast<unsigned char>(letter)));
		myLanguageCode.Assign(code);
	}
	else
	{
		const char* value = Ice::GetMemberValue(myInfo, "myLanguageCode", Ice::FAIL_SILENT);
		myLanguageCode.Assign(value ? value : "");
		// A localised text (the data root's type) is held by its number.
		if (value && *value && std::strspn(value, "0123456789") == std::strlen(value))
		{
			std::string narrow;
			for (const char16_t* at = Ice::GetMemberValueLocString(myInfo, "myLanguageCode", Ice::FAIL_SILENT);
				 at && *at; ++at)
				narrow.push_back(char(*at & 0xFF));
			myLanguageCode.Assign(narrow.c_str());
		}
	}
	return myLanguageCode.GetText();
}

// --- account answers -------------------------------------------------------

void PLVORN_Client::OnIncorrectProtocolVersion(u32 aFirst, u32 aSecond, const char* aFirstText, const char* aSecondText)
{
	PLVORN_LOG_ENTRY();
	HideConnecting();
	myLoggedInFlag = false;
	PrivEnableLoginInputs();
	if (myLogin)
		myLogin->QueryDownloadPatch(aFirst, aSecond, aFirstText, aSecondText);
	// The patch question already tells the player what is wrong, so the disconnect that may follow
	// must not add a general error.
	myDisconnectReason |= REASON_USER_AWARE;
}

// Disconnect leaves the connection in place until the next update, while the fatal flag stops
// network upkeep in Update straight away. The dialog is opened here, so the user-aware reason goes
// with the error to keep a second message from appearing.
void PLVORN_Client::OnFatalVornholdError()
{
	Disconnect();
	myDisconnectReason |= REASON_ERROR | REASON_USER_AWARE;
	myFatalErrorFlag = true;
	HideConnecting();
	QC_LOG("PLVORN_Client::OnFatalVornholdError: Fatal vornhold error.");
	PrivEnableLoginInputs();
	PrivAddMessage("myVornholdStatusMessages.ServerError", MESSAGE_ERROR);
	PrivShowErrorDialog();
}

// Three outcomes: a good login creates the services, a missing profile keeps the connection and
// opens the add page, and anything else is shown and disconnects. myLoggedInFlag is cleared first,
// so a refused login cannot leave it set from an earlier one.
void PLVORN_Client::OnLoginResponse(const Response& anAnswer)
{
	PLVORN_LOG_ENTRY();
	PrivEnableLoginInputs();
	myLoggedInFlag = false;
	const u8 status = anAnswer.myStatus;
	if (status == QVH_AccountProtocol::STATUS_LOGIN_SUCCEEDED)
	{
		myLoggedInFlag = true;
		myToken = anAnswer.myToken;
		myHostValue = anAnswer.myHostValue;
		myProfile = anAnswer.myProfile;
		QC_LOG("PLVORN_Client::OnLoginResponse: Login OK.");
		QVH_StatsTracking::GetInstance()->ReportLogin();
		// Messaging comes first and the tracker and chat depend on its success. All three write to
		// the connection's outgoing message, which is why PrivDisconnectOnUpdate destroys them
		// before the connection.
		QVH_Messaging* messaging = QVH_Messaging::Create(myMasterConnection->GetOutgoingMessage(), &myProfile);
		if (messaging)
		{
			messaging->AddNotificationListener(this);
			// It registers itself with the master connection.
			(void)QVH_ServerTracker::Create(myMasterConnection->GetOutgoingMessage());
			messaging->AddProfileToCache(myProfile);
			myChat = std::make_unique<QVH_Chat>(myMasterConnection->GetOutgoingMessage());
			messaging->RequestContactsFromServer();
			ShowConnecting("myConnect.LoggingIn");
			messaging->GetCommunicationOptions();
		}
		// Calls its own handler with the login code, as if the service had reported it. This sets
		// the player online, sends the ready message and starts the "#netlatency" clock. The
		// online screens wait for the service's ONLINE_READY.
		ReceiveNotification(2);
	}
	else if (status == QVH_AccountProtocol::STATUS_CHOOSE_PROFILE
		&& (!PrivIsProfileManagerActive() || PrivGetSelectedProfileId() == 0))
	{
		// A profile must be chosen: the connection stays for the profile
		// the player adds next, which logs in with the autologin flag.
		myAutologinFlag = true;
		PrivShowAddProfile();
		HideConnecting();
	}
	else
	{
		const LoginFailure* failure = nullptr;
		for (const LoginFailure& entry : locLoginFailures)
			if (entry.myStatus == status)
				failure = &entry;
		if (failure)
		{
			PrivAddMessage(failure->myKey, MESSAGE_ERROR);
			QC_LOG("%s", failure->myLog);
		}
		else
		{
			PrivAddMessage("myVornholdStatusMessages.AuthFailed_General", MESSAGE_ERROR);
			QC_LOG("PLVORN_Client::OnLoginResponseUnknown reponse status: %d", int(status));
		}
		HideConnecting();
	}
	if (!anAnswer.mySuccess)
		PrivShowErrorDialog();
	// The two statuses that go on need the connection. For the others the failure is already in
	// the message list, so the reason is marked as known to the player.
	if (status != QVH_AccountProtocol::STATUS_LOGIN_SUCCEEDED && status != QVH_AccountProtocol::STATUS_CHOOSE_PROFILE)
	{
		Disconnect();
		myDisconnectReason |= REASON_USER_AWARE;
	}
}

// Also handles the refusals of adding and deleting a profile, as the name-taken and clan member
// statuses show. Success returns early; each failure, maintenance included, falls through to the
// disconnect at the end.
void PLVORN_Client::OnRetrieveProfiles(const Response& anAnswer)
{
	HideConnecting();
	const u8 status = anAnswer.myStatus;
	const char* key = nullptr;
	if (status == 106)
		key = "myVornholdStatusMessages.AuthFailed_BadCredentials";
	else if (status == 128)
		key = "myVornholdStatusMessages.DeleteFailed_Clanned";
	else if (status == 134)
		key = "myVornholdStatusMessages.CreateFailed_UsernameExists";
	if (key)
	{
		PrivAddMessage(key, MESSAGE_ERROR);
		PrivShowErrorDialog();
	}
	else if (status == 107)
	{
		PrivAddMessage("myVornholdStatusMessages.AuthFailed_AccountBanned", MESSAGE_ERROR);
		QC_LOG("PLVORN_Client::OnRetrieveProfiles: AuthFailed_AccountBanned");
	}
	else if (status == 135)
		OnVornholdMaintenance();
	else if (anAnswer.mySuccess)
	{
		// The count must be tested before the first profile is read, since the answer may hold
		// none. An empty list with the autologin flag set opens the profile manager instead.
		if (myAutologinFlag && anAnswer.GetKeptProfileCount() > 0)
		{
			QC_LOG("PLVORN_Client::OnRetrieveProfiles: autologin");
			PrivHideAddProfile();
			const std::string email = myLogin ? myLogin->GetNarrowEmail() : std::string();
			const std::u16string password = myLogin ? myLogin->GetShortPassword() : std::u16string();
			Login(email.c_str(), password.c_str(), anAnswer.myProfiles[0].myProfileId);
		}
		else
		{
			QC_LOG("PLVORN_Client::OnRetrieveProfiles: display manage profiles");
			PrivShowManageProfiles(anAnswer);
		}
		return;
	}
	else
	{
		PrivAddMessage("myVornholdStatusMessages.ServerError", MESSAGE_ERROR);
		PrivShowErrorDialog();
	}
	Disconnect();
	myDisconnectReason |= REASON_USER_AWARE;
}

void PLVORN_Client::OnPrepareCreateAccountResponse(const Response& anAnswer)
{
	TVNVORN_TvNCreateAccountScreenHandler* form = TVNVORN_TvNCreateAccountScreenHandler::GetInstance();
	if (anAnswer.mySuccess && form)
		form->OnPrepareCreateAccount(anAnswer.myCountryCode.GetText());
}

// On success the login screen is filled before the stored credentials are wiped, as it takes them
// from there. The message is chosen by the status and not by mySuccess, so an unknown status still
// gets a general text.
void PLVORN_Client::OnCreateAccountResponse(const Response& anAnswer)
{
	HideConnecting();
	PLVORN_LOG_ENTRY();
	if (!anAnswer.mySuccess)
	{
		QC_LOG("PLVORN_Client::OnCreateAccountResponse: CREATE FAILED");
		Disconnect();
		myDisconnectReason |= REASON_USER_AWARE;
	}
	else
	{
		PrivHideCreateAccount();
		PrivActivateGui(locLoginGui);
		if (myLogin)
		{
			const std::u16string email(myNewAccountEmail.begin(), myNewAccountEmail.end());
			myLogin->SetEmailAndPassword(email.c_str(), myNewAccountPassword.c_str());
		}
	}
	myNewAccountEmail.clear();
	std::fill(myNewAccountPassword.begin(), myNewAccountPassword.end(), u'\0');
	myNewAccountPassword.clear();
	const CreateResult* result = nullptr;
	for (const CreateResult& entry : locCreateResults)
		if (entry.myStatus == anAnswer.myStatus)
			result = &entry;
	if (result)
	{
		QC_LOG("%s", result->myLog);
		PrivAddMessage(result->myKey, result->myCode);
	}
	else
	{
		QC_LOG("PLVORN_Client::OnCreateAccountResponse: Unknown status: %d", int(anAnswer.myStatus));
		PrivAddMessage("myVornholdStatusMessages.CreateFailed_General", MESSAGE_ERROR);
	}
	// The login does not start inside this callback: the flag makes the next update call
	// RequestLogin on the login screen, which by then holds the new account's address and
	// password.
	if (anAnswer.myStatus == QVH_AccountProtocol::STATUS_ACCOUNT_CREATED)
		myNewAccountFlag = true;
	else if (anAnswer.myStatus == QVH_AccountProtocol::STATUS_SERVICE_ERROR)
		Disconnect();
	PrivShowErrorDialog();
}

void PLVORN_Client::OnCredentialsResponse(const Response&)
{
	PLVORN_LOG_ENTRY();
}

void PLVORN_Client::OnLogoutAccountResponse(const Response&)
{
	HideConnecting();
	PLVORN_LOG_ENTRY();
	myLoggedInFlag = false;
}

void PLVORN_Client::OnVornholdMaintenance()
{
	PLVORN_LOG_ENTRY();
	PrivAddMessage("myVornholdStatusMessages.VornholdMaintenance", MESSAGE_ERROR);
	PrivShowErrorDialog();
	Disconnect();
}

// Sorts the service's codes: 2 is the accepted login, then come the clan texts, the abuse kick and
// the signal to show the screens. Anything else is logged and ignored, so a newer service can send
// further codes.
void PLVORN_Client::ReceiveNotification(u32 aCode)
{
	if (aCode == 2)
	{
		QC_LOG("QVH_ServerToClientStatusMessages::LOGIN_OK");
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		{
			messaging->SetStatusOnline();
			messaging->SendOnlineReady();
		}
		myLoginOkMs = QVH_Clock::Get().GetMilliseconds();
		return;
	}
	for (const ClanText& entry : locClanTexts)
		if (entry.myCode == aCode)
		{
			HideConnecting();
			PrivAddMessage(entry.myKey, MESSAGE_INFORMATION);
			PrivShowErrorDialog();
			return;
		}
	if (aCode == ABUSE_REPORTED)
	{
		// The reason is kept until the screens are rebuilt, where it takes precedence over the
		// others. The player thus learns of the kick and does not see a general error.
		myDisconnectReason |= REASON_ABUSE_KICKED;
		Disconnect();
	}
	else if (aCode == ONLINE_READY)
		PrivShowOnlineScreens();
	else
		QC_LOG("PLVORN_Client::ReceiveNotification: Got unknown notifications (%u). Ignoring.", unsigned(aCode));
}

void PLVORN_Client::PrivShowOnlineScreens()
{
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	myShownMs = now;
	QC_LOG("Showing vornhold GUI's");
	// The credentials are stored here, when the service has declared the session ready, and not
	// when they were typed, so a failed login does not replace the stored ones.
	if (myLogin)
		myLogin->StoreCredentials();
	HideConnecting();
	PrivDeactivateGui(locLoginGui);
	PrivShowOnlineMainMenu();
	// The login's part of the client metrics: its times and the network
	// interfaces found at start-up.
	myMetricCount = 0;
	const QN_NetFacts& network = QN_NetworkReport::GetFacts();
	// Both times are differences of unsigned 32-bit milliseconds and stay right when the counter
	// wraps: a start at 0xFFFFFF00 and now at 0x100 give 512. The largest value has 10 digits,
	// which fits the buffer of 16 below.
	const struct
	{
		const char* myKey;
		u32 myValue;
	} measured[] = {{"#timelogin", now - myLoginStartMs}, {"#netlatency", now - myLoginOkMs}, {"#mtu", network.myMtu},
		{"#numdns", network.myDnsServerCount}, {"#if_down", network.myAdaptersDown}, {"#if", network.myAdapterCount},
		{"#if_up", network.myAdaptersUp}};
	for (const auto& entry : measured)
	{
		char value[16];
		std::snprintf(value, sizeof(value), "%u", unsigned(entry.myValue));
		PrivAddMetric(entry.myKey, value);
	}
	PrivAddMetric("use_dhcp", network.myDhcpFlag ? "yes" : "no");
	PrivAddMetric("if_name", network.myAdapterName.GetText());
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
		messaging->GetClientMetrics(this);
}

// A metric beyond METRIC_COUNT is dropped without notice, so a longer list needs a larger table.
// PrivShowOnlineScreens sets the count to 0 before it fills the table, so a second login replaces
// the values.
void PLVORN_Client::PrivAddMetric(const char* aKey, const char* aValue)
{
	if (myMetricCount >= METRIC_COUNT)
		return;
	Metric& metric = myMetrics[myMetricCount++];
	metric.myKey.Assign(aKey);
	metric.myValue.Assign(aValue);
}

// --- helpers ---------------------------------------------------------------

void PLVORN_Client::PrivAddMessage(const char* aKey, s32 aCode)
{
	const char16_t* text = GetText(aKey);
	if (text)
		(void)PLCO_OptionList::AddItem(text, myErrors, aCode);
}

void PLVORN_Client::ShowMessage(const char* aKey, s32 aCode)
{
	PrivAddMessage(aKey, aCode);
	PrivShowErrorDialog();
}

void PLVORN_Client::ShowMessageText(const char16_t* aText, s32 aCode)
{
	if (aText)
		(void)PLCO_OptionList::AddItem(aText, myErrors, aCode);
	PrivShowErrorDialog();
}

void PLVORN_Client::PrivShowErrorDialog()
{
	PrivActivateGui(locErrorDialogGui);
	// The dialog's GUI file loads before the online screens': it is drawn
	// above them and takes the pointer first.
	if (myManager)
		(void)myManager->RaiseGui(s32(QC_HashString(locErrorDialogGui)));
}

// Next moves the selection on until no current message is left, the same condition that
// PrivHasSelectedError tests. Update therefore opens no dialog for messages skipped here.
void PLVORN_Client::PrivSkipPendingErrors()
{
	while (PLCO_OptionList::GetCurrent(myErrors))
		(void)PLCO_OptionList::Next(myErrors);
}

bool PLVORN_Client::PrivHasSelectedError() const
{
	return PLCO_OptionList::GetCurrent(myErrors) != nullptr;
}

void PLVORN_Client::PrivActivateGui(const char* aName)
{
	if (myManager && aName)
		(void)myManager->ActivateGui(s32(QC_HashString(aName)), QG_Event::NoGuiId());
}

void PLVORN_Client::PrivDeactivateGui(const char* aName)
{
	if (myManager && aName)
		(void)myManager->DeactivateGui(s32(QC_HashString(aName)));
}

bool PLVORN_Client::PrivIsGuiActive(const char* aName) const
{
	return myManager && aName && myManager->FindActiveGui(s32(QC_HashString(aName)));
}

// The GUI is activated before its text is set. HideConnecting closes it, so each path that ends a
// request has to call that, or the window stays over the screens.
void PLVORN_Client::ShowConnecting(const char* aKey)
{
	if (!myConnecting)
		return;
	PrivActivateGui("New_LoggingIn");
	const char16_t* text = GetText(aKey);
	myConnecting->SetText(text ? text : u"");
}

void PLVORN_Client::HideConnecting()
{
	PrivDeactivateGui("New_LoggingIn");
}

void PLVORN_Client::PrivEnableLoginInputs()
{
	if (myLogin)
		myLogin->EnableInputs();
}

// --- the screen hookups ----------------------------------------------------
// The online screens that are not built yet hook in here, one call each.

void PLVORN_Client::PrivShowOnlineMainMenu()
{
	// The online main menu's GUI, told to show its start page.
	PrivActivateGui(locMainMenuGui);
	if (TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance())
		menu->RestoreShownScreen();
	// The match lobby's panel, hidden until a clan match is set up; it hears
	// the clan match challenges from now on.
	if (TVNVORN_MatchLobbyScreenHandler::GetInstance() && myManager
		&& myManager->GetGuiById(s32(QC_HashString("VornholdMatchLobby_WIP"))))
		PrivActivateGui("VornholdMatchLobby_WIP");
}

void PLVORN_Client::OpenCreateAccount()
{
	PLVORN_LOG_ENTRY();
	ShowConnecting("myConnect.Connecting");
	if (TVNVORN_TvNCreateAccountScreenHandler* form = TVNVORN_TvNCreateAccountScreenHandler::GetInstance())
		form->ShowCreateAccount();
}

void PLVORN_Client::PrivHideCreateAccount()
{
	if (TVNVORN_TvNCreateAccountScreenHandler::GetInstance())
		PrivDeactivateGui("VornholdCreateAccount_WIP");
}

void PLVORN_Client::PrivShowAddProfile()
{
	if (myManageProfiles)
		myManageProfiles->ShowAddProfile();
}

void PLVORN_Client::PrivHideAddProfile()
{
	if (myManageProfiles)
		PrivDeactivateGui("New_ManageProfiles_Add");
}

// OnLoginResponse uses this with the selected profile id: a request to choose a profile opens the
// add page unless the manager is open and a profile is selected in it.
bool PLVORN_Client::PrivIsProfileManagerActive() const
{
	return myManageProfiles && myManager && myManager->FindActiveGui(myManageProfiles->GetGuiId());
}

u32 PLVORN_Client::PrivGetSelectedProfileId() const
{
	return myManageProfiles ? myManageProfiles->GetSelectedProfileId() : 0;
}

void PLVORN_Client::PrivShowManageProfiles(const Response& anAnswer)
{
	if (!myManageProfiles)
		return;
	PrivActivateGui("New_ManageProfiles");
	myManageProfiles->SetProfiles(anAnswer.myLastUsedProfileId, anAnswer.GetKeptProfileCount(), anAnswer.myProfiles);
}
