// PLVORN_Client: the online session the application owns (one per process,
// GetInstance). It holds the online screens' texts, owns the master
// connection and the account proxy of the current session, makes the
// messaging service after a successful login, answers the account proxy and
// the service's notifications, and is updated once per idle pass: the result
// tells the application to do nothing (0), quit (1), start the joined match
// (2) or go back to the login screen (3).
//
// A disconnect is a request (Disconnect) carried out by the next update,
// which deletes every service and marks the screens for re-creation; the
// update after that rebuilds them and answers 3. Destroying the session
// carries a requested disconnect out at once, so that no service outlives
// the session that listens to it.
//
// Texts: the file named by the data root's "myVornholdInfo.myVornholdTextFile",
// looked up by dotted key below its node "myVornholdText". Messages the user
// must acknowledge go to the application's error list (code 18 error, 19
// information) and are shown by "TvN_GenericErrorDialog".
//
// Screens: the login screen and the connecting screen are embedded (made
// with the session, GetLogin, GetConnecting); CreateAll makes the others.
// The places where the screens of the online main menu, the account
// creation and the profile manager hook in are the "screen hookups" of
// PLVORN_Client.cpp: CreateAll's list, PrivShowOnlineMainMenu,
// OpenCreateAccount, PrivShowAddProfile and PrivShowManageProfiles.
//
// CreateAll makes the terms, account, logos and online options screens, the
// patch download dialog, the banner manager with its banner strip, the
// online main menu (with its server list pages), the server queue, the
// automatic match, the contacts, the conversations, the clan message
// pop-up, the abuse report, the chat and the ladders. The chat, the
// process-wide server tracker and the content cache are made with the
// messaging service after a successful login and go with it at a
// disconnect; a join stops the tracker's search.
//
// A join (JoinServer) writes the last-server file, asks about a missing mod
// or missing maps (the generic question, cookies 1 and 2), waits for a
// running match to end, asks a group's exclusive join rights, fills the
// application's join settings and asks for a server's password
// ("MP_Password") or shows "Connecting"; the next update answers 2. After
// the online screens showed, the stored client metrics decide the weekly
// system report; the crash report of the previous run is sent once.
//
// Main thread only. Passwords are handed through, never logged; the new
// account's is kept only until the service answers its creation.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"
#include "QVH_AuthToken.h"
#include "QVH_ClientMetric.h"
#include "QVH_IAccountProxyCallbacks.h"
#include "QVH_IGangExclusiveJoinServerRights.h"
#include "QVH_IServerTrackerListener.h"
#include "QVH_Profile.h"
#include "QVH_VornholdNotifications.h"
#include "TVNVORN_GenericQuestion.h"
#include "TVNVORN_LoginLinks.h"
#include "TVNP_ClanMatchSource.h"
#include "TVNP_OnlineColorSource.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Ice;
class PLCO_OptionList;
class QG_Handler;
class QG_Manager;
class QVH_AccountProxy;
class QVH_Chat;
class QVH_MasterConnection;
class TVNO_GameSetup;
class TVNVORN_Connecting;
class TVNVORN_GangFollow;
class TVNVORN_LicenceScreenHandler;
class TVNVORN_LogosScreenHandler;
class TVNVORN_Notification;
class TVNVORN_ManageProfiles;
class TVNVORN_TvNCreateAccountScreenHandler;
class TVNVORN_TvNLoginScreenHandler;

class PLVORN_Client : public QVH_IAccountProxyCallbacks, public QVH_VornholdNotifications,
					  public QVH_ClientMetric::Listener, public QVH_IGangExclusiveJoinServerRights,
					  public TVNVORN_GenericQuestion::GenericQuestionListener, public TVNP_OnlineColorSource,
					  public TVNP_ClanMatchSource
{
public:
	// Results of Update.
	enum : s32
	{
		UPDATE_NOTHING = 0,
		UPDATE_QUIT = 1,
		UPDATE_START_MATCH = 2,
		UPDATE_DISCONNECTED = 3,
	};
	// Bits of the disconnect reason.
	enum : u32
	{
		REASON_LOGGED_OUT = 1,
		REASON_USER_AWARE = 2,
		REASON_ERROR = 4,
		REASON_ABUSE_KICKED = 8,
	};
	// Error list codes.
	enum : s32
	{
		MESSAGE_ERROR = 18,
		MESSAGE_INFORMATION = 19,
	};
	static constexpr u32 RANK_COUNT = 19;
	static constexpr u32 METRIC_COUNT = 32;
	// A master connection that sent nothing for this long is made anew.
	static constexpr s64 STALE_CONNECTION_SECONDS = 240;
	// The played server id while a hosted server waits for its own.
	static constexpr u32 SERVER_ID_PENDING = 4;

	struct RankDefinition
	{
		QC_StaticString<256> myIconFile;
		QC_StaticLocString<128> myName;
		u32 myLevel = 0;
	};
	struct Metric
	{
		QC_StaticString<32> myKey;
		QC_StaticString<64> myValue;
	};

	// The session over the application's data root, GUI manager, error
	// list and play settings (any may be null but the root) and what its
	// login screen needs of the application (copied; null: nothing); null
	// when its texts cannot be read (logged). The account hosts are the data
	// root's "myVornholdInfo.myPrimaryAccountHost" and "myBackupAccountHost"
	// (the option "vornholdhost" names one for both), the port the option
	// "vornholdport", else 3003 with "debugvornhold", else 3001.
	static PLVORN_Client* Create(const Ice* aRoot, QG_Manager* aManager, PLCO_OptionList* anErrors,
		TVNO_GameSetup* aPlaySettings, const TVNVORN_LoginLinks* aLinks = nullptr);
	~PLVORN_Client() override;
	PLVORN_Client(const PLVORN_Client&) = delete;
	PLVORN_Client& operator=(const PLVORN_Client&) = delete;

	static PLVORN_Client* GetInstance() { return ourInstance; }
	// The session's chat, from a successful login to the disconnect.
	QVH_Chat* GetChat() const { return myChat.get(); }

	// Once per idle pass of the application.
	s32 Update();
	bool IsConnected() const override;
	// The view's online name colours and rank icons (TVNP_VisualConfig,
	// which holds the session from its making to its end): the contacts
	// screen's colour of a cached profile, the rank table's icon of its
	// rank, and the urgent request of a profile the cache lacks.
	bool FindProfileColor(u32 aProfileId, u32& aColorOut) const override;
	const char* FindProfileRankIcon(u32 aProfileId) const override;
	void RequestProfile(u32 aProfileId) const override;
	// The view's clan match (PLP_DominationBar, which holds the session from
	// its making to its end): the match lobby's own and opposing clans.
	bool FindClanMatchClans(u32& aLocalClanOut, u32& anOpposingClanOut) const override;
	bool IsLoggedIn() const { return myLoggedInFlag; }
	bool IsDisconnectRequested() const { return myDisconnectRequestedFlag; }
	u32 GetDisconnectReason() const { return myDisconnectReason; }

	// Makes the services the screens need once and clears the reason;
	// DeleteAll drops them and requests a disconnect.
	bool CreateAll();
	void DeleteAll();
	// Keeps aRoot and (re)loads the texts; false when they cannot be read
	// (null: the root is let go until the next call).
	bool SetData(const Ice* aRoot);
	// The game text the login screen asks its questions from.
	void SetGameText(const Ice* aGameText) { myLinks.myGameText = aGameText; }
	const Ice* GetGameText() const { return myLinks.myGameText; }
	// After a match: the online main menu again, the question dialog
	// resumed. True.
	bool ReactivateGuis();

	// Account and profile requests; the answer comes through the callbacks.
	void Login(const char* anEmail, const char16_t* aPassword, u32 aProfileId);
	void RetrieveProfilesForAccount(const char* anEmail, const char16_t* aPassword);
	void PrepareCreateAccount();
	void CreateAccount(const char* anEmail, const char16_t* aPassword, const char* aCountryCode, bool aFirstFlag,
		bool aSecondFlag);
	// The login screen's e-mail and password; aProfileName the new one.
	void AddProfile(const char16_t* aProfileName);
	void DeleteProfile(u32 aProfileId);
	void Logout();
	// A start without a window, where nobody types: the login screen logs
	// in at its next update with the profile's saved log-in, or with the
	// e-mail address of the option "vornholdemail" and the password on the
	// first line of the standard input (a password is never an option: the
	// command line is readable by every user).
	void LoginWithoutWindow();
	// Logs out; the login screen then runs the benchmark.
	void LogoutAndRunBenchmark();
	void Disconnect();
	// The connecting screen with "myConnect.Connecting", then the account
	// creation screen.
	void OpenCreateAccount();
	// The connecting screen with the text of aKey; HideConnecting takes it
	// down.
	void ShowConnecting(const char* aKey);
	void HideConnecting();
	void DisplayConnectionErrorMessageIfNeeded();
	// The text of aKey to the error list with aCode, and the error dialog.
	void ShowMessage(const char* aKey, s32 aCode);
	// aText itself to the error list with aCode, and the error dialog.
	void ShowMessageText(const char16_t* aText, s32 aCode);
	// Opens the service's web page aPage ("/from_ingame/...") on the web
	// host of the texts ("myConnect.webHost") with the query aQuery (the
	// page's own "key=value&" pairs; null or empty: none) followed by the
	// session's token words 3 and 2 as p1 and p2 and the language, through
	// the links' browser; nothing without one or for an address that is no
	// web address.
	void OpenServicePage(const char* aPage, const char* aQuery);
	// Stores what the program opens after it quits; the next update answers 1.
	void ForceBrowserInvocation(const char* anAddress);
	// aDigest: the patch's Tiger digest as its list gave it (hex; null or
	// empty: none), without which the program will not start it.
	void ForcePatchInstallation(const char* aPatchFile, const char* aDigest = nullptr);
	static const char* GetPendingWebAddress() { return ourPendingWebAddress; }
	static const char* GetPendingPatchFile() { return ourPendingPatchFile; }
	// True only when the pending patch's list gave a digest and the file's
	// digest is that one now.
	static bool IsPendingPatchProven();

	// Joins the server at anAddress and aPort through the application's join
	// mode (join type 7): the next update answers 2. aSlotKey names the
	// slots a group's leader kept there (0 none), aPassword the server's
	// (null or empty: none; longer than the settings hold: cut). False
	// without play settings or with an address that does not fit them.
	bool JoinServerAt(const char* anAddress, u16 aPort, u32 aSlotKey, const char* aPassword = nullptr);
	// Following the group's leader onto his server (made with the screens).
	TVNVORN_GangFollow* GetGangFollow() { return myGangFollow.get(); }

	using ServerInfo = QVH_IServerTrackerListener::ServerInfo;
	// Generic question cookies of the session's own questions.
	static constexpr uintptr_t QUESTION_MISSING_MOD = 1;
	static constexpr uintptr_t QUESTION_MISSING_MAPS = 2;

	// Joins a listed server: aSlotCookie the slot reserved there (0: none),
	// aGroupFlag whether the group comes along, aPassword the server's (null
	// or empty: none), aSkipMapCheck after the missing maps were accepted.
	// True when the join goes on (now, after a question, after the running
	// match or after the group's rights); false without play settings or an
	// address. The next update answers 2 once the join is filled.
	bool JoinServer(const ServerInfo& aServer, u32 aSlotCookie, bool aGroupFlag, const char16_t* aPassword,
		bool aSkipMapCheck);
	// The same for a server known by its address (network byte order), game
	// port and name only.
	bool JoinServer(u32 anAddress, u16 aGamePort, const char16_t* aServerName, u32 aSlotCookie, bool aGroupFlag,
		const char16_t* aPassword, bool aSkipMapCheck);
	// The password prompt's answer: into the join settings and the server
	// queue; the next update answers 2.
	void SetPasswordAndJoin(const char16_t* aPassword);
	// The joined server answered that it is full (the join mode calls it):
	// the online screens' return (ReactivateGuis) offers its queue.
	void ServerFull();
	bool IsServerFull() const { return myServerFullFlag; }
	// The server being played (the last join's).
	const ServerInfo& GetCurrentServer() const { return myCurrentServer; }
	// The server being played among the server list's favourites (the
	// score sheet's button); nothing before a join.
	void AddCurrentServerToFavorites();
	bool IsJoinPostponed() const { return myPostponedJoinFlag; }
	// "vornhold/lastserver.qvh" of the user folder, and writing it with the
	// address (network byte order) as "%u.%u.%u.%u". False when it cannot
	// be written (logged).
	static std::string GetLastServerFilePath();
	static bool WriteLastServerFile(u32 anAddress);
	// The maps of the server's cycle (as the server tracker knows it) that
	// are not here, their names separated by ", " (empty: none missing).
	static std::u16string ListMissingMaps(const ServerInfo& aServer);
	bool IsJoinPending() const { return myJoinPendingFlag; }
	// A game hosted from the menu: the next update answers 2 as for a join.
	void SetStartJoinPending() { myJoinPendingFlag = true; }
	// The application's play settings (null: none).
	TVNO_GameSetup* GetPlaySettings() const { return myPlaySettings; }
	// The slot reservation of the last join (0: none).
	u32 GetJoinCookie() const { return myJoinCookie; }
	// The host approved a join that asked for the group's slots, with the
	// key of the slots it kept (0: none kept): the group hears the order to
	// follow with it (once a join); the members' joins give it back.
	void SetGroupSlotsKey(u32 aKey);

	// The match's state, which keeps a requested disconnect waiting.
	// Leaving a match also ends the clan match the lobby sent the player to.
	void SetInGame(bool aFlag);
	bool IsInGame() const { return myInGameFlag; }
	// The player leaves the match himself: the error messages pending then
	// are skipped when the online screens come back (ReactivateGuis).
	void SetMessageListAdvance() { mySkipPendingErrorsFlag = true; }
	// The match's play-now button: an automatch starts now and again when
	// the online screens come back, past the message that the match's end
	// left (ReactivateGuis).
	void RequestAutomatch();
	bool IsAutomatchPending() const { return myAutomatchPendingFlag; }
	// Called each frame while a map loads (the loading screen's): questions
	// and notifications wait, the service hears the player plays, the chat
	// rooms but the group's are left, map downloads pause unless the
	// download setting lets them run. False leaves the loading state at
	// once (as the update after SetMapLoadFinished does).
	void SetIsLoadingMap(bool aFlag = true);
	bool IsLoadingMap() const { return myLoadingMapFlag; }
	void SetMapLoadFinished() { myMapLoadFinishedFlag = true; }
	void OnGameConnectionLost();

	// The texts and ranks.
	const char16_t* GetText(const char* aKey) const;
	const char* GetRankIcon(u32 aRank) const;
	const char16_t* GetRankName(u32 aRank) const;
	// "langcode" in upper case when given, else the data's "myLanguageCode".
	const char* GetLanguageCode();
	const Ice* GetRoot() const { return myRoot; }
	const TVNVORN_LoginLinks& GetLinks() const { return myLinks; }

	const QVH_Profile& GetProfile() const { return myProfile; }
	const QVH_AuthToken& GetToken() const { return myToken; }
	u32 GetHostValue() const { return myHostValue; }
	const Metric* GetMetrics() const { return myMetrics; }
	u32 GetMetricCount() const { return myMetricCount; }
	TVNVORN_Connecting* GetConnecting() { return myConnecting.get(); }
	TVNVORN_TvNLoginScreenHandler* GetLogin() { return myLogin.get(); }
	bool IsAutologin() const { return myAutologinFlag; }

	// QVH_IAccountProxyCallbacks
	void OnIncorrectProtocolVersion(u32 aFirst, u32 aSecond, const char* aFirstText, const char* aSecondText) override;
	void OnFatalVornholdError() override;
	void OnLoginResponse(const Response& anAnswer) override;
	void OnCreateAccountResponse(const Response& anAnswer) override;
	void OnPrepareCreateAccountResponse(const Response& anAnswer) override;
	void OnCredentialsResponse(const Response& anAnswer) override;
	void OnLogoutAccountResponse(const Response& anAnswer) override;
	void OnRetrieveProfiles(const Response& anAnswer) override;
	void OnVornholdMaintenance() override;
	// QVH_VornholdNotifications
	void ReceiveNotification(u32 aCode) override;
	// QVH_ClientMetric::Listener: the stored metrics (aFailed not 0: the
	// request failed) decide the system report; the crash report follows.
	void ReceiveClientMetrics(u8 aFailed, const QVH_ClientMetric* aMetrics, u32 aCount) override;
	// QVH_IGangExclusiveJoinServerRights
	void ReceiveExlusiveJoinRights(bool aGrantedFlag) override;
	// TVNVORN_GenericQuestion::GenericQuestionListener
	void OnQuestionResponse(s32 /*aKind*/) override {}
	void OnQuestionResponseCookie(s32 aKind, uintptr_t aCookie) override;

	// The crash log of the previous run as client metrics (context 5), once;
	// the file is deleted. False when there is none or nothing was sent.
	bool SendCrashReport();
	// What the application tells of the machine for the reports: the
	// graphics adapter and the renderer (set at start-up; null: nothing
	// known), and the start of the graphics report and frame statistics
	// after a system report.
	using HardwareReader = std::function<void(std::string& aAdapterName, u32& aVideoMemoryMb, std::string& aVersion,
		std::string& aRendererSuffix)>;
	static void SetHardwareReader(HardwareReader aReader) { ourHardwareReader = std::move(aReader); }
	static void SetGraphicsReportStarter(std::function<void()> aStarter) { ourGraphicsReportStarter = std::move(aStarter); }
	// Seconds since 1970 the reports compare with (tests set a clock; null:
	// the system's).
	static void SetWallClock(std::function<u64()> aClock) { ourWallClock = std::move(aClock); }

private:
	PLVORN_Client(const Ice* aRoot, QG_Manager* aManager, PLCO_OptionList* anErrors, TVNO_GameSetup* aPlaySettings,
		const TVNVORN_LoginLinks* aLinks);
	bool PrivInit();
	void PrivCreateAllServices();
	void PrivDisconnectOnUpdate();
	void PrivBeginRequest(const char* aConnectingKey);
	void PrivShowOnlineScreens();
	void PrivAddMetric(const char* aKey, const char* aValue);
	void PrivApplyAccountHosts();
	// The screen hookups (PLVORN_Client.cpp).
	void PrivShowOnlineMainMenu();
	const QVH_Profile& PrivCurrentProfile() const;
	void PrivShowAddProfile();
	void PrivHideAddProfile();
	bool PrivIsProfileManagerActive() const;
	u32 PrivGetSelectedProfileId() const;
	void PrivShowManageProfiles(const Response& anAnswer);
	void PrivHideCreateAccount();
	void PrivEnableLoginInputs();
	// Appends the text of aKey (nothing when it is missing) with aCode.
	void PrivAddMessage(const char* aKey, s32 aCode);
	void PrivShowErrorDialog();
	void PrivSkipPendingErrors();
	bool PrivHasSelectedError() const;
	void PrivActivateGui(const char* aName);
	void PrivDeactivateGui(const char* aName);
	bool PrivIsGuiActive(const char* aName) const;
	// The join's last step: the join settings, then the password prompt or
	// the connecting screen.
	void PrivFillJoin(const ServerInfo& aServer, u32 aSlotCookie, const char16_t* aPassword);
	void PrivStoreJoin(const ServerInfo& aServer, u32 aSlotCookie, bool aGroupFlag, const char16_t* aPassword);
	void PrivLeaveLoadingState();
	void PrivOpenServicePage(const char* aPath);
	void PrivSendSystemReport(u64 aNowSeconds);

	u32 myDisconnectReason = 0;
	const Ice* myRoot = nullptr;
	const Ice* myInfo = nullptr;
	Ice* myTextFile = nullptr;
	// The data root's GUI file "OnlineContacts": the contacts' look.
	Ice* myContactsFile = nullptr;
	const Ice* myText = nullptr;
	QG_Manager* myManager;
	PLCO_OptionList* myErrors;
	TVNO_GameSetup* myPlaySettings;
	TVNVORN_LoginLinks myLinks;
	std::unique_ptr<TVNVORN_Connecting> myConnecting;
	std::unique_ptr<TVNVORN_TvNLoginScreenHandler> myLogin;
	std::unique_ptr<TVNVORN_Notification> myNotification;
	std::unique_ptr<TVNVORN_ManageProfiles> myManageProfiles;
	// The screens CreateAll makes.
	std::vector<std::unique_ptr<QG_Handler>> myScreens;
	std::unique_ptr<TVNVORN_GangFollow> myGangFollow;

	QVH_MasterConnection* myMasterConnection = nullptr;
	std::unique_ptr<QVH_AccountProxy> myAccountProxy;
	std::unique_ptr<QVH_Chat> myChat;
	QVH_AuthToken myToken;
	QVH_Profile myProfile;
	u32 myHostValue = 0;
	Metric myMetrics[METRIC_COUNT];
	u32 myMetricCount = 0;
	RankDefinition myRanks[RANK_COUNT];
	QC_StaticString<8> myLanguageCode;
	u32 myLoginStartMs = 0;
	u32 myLoginOkMs = 0;
	u32 myShownMs = 0;
	// The account being created, for the login screen once it is made.
	std::string myNewAccountEmail;
	std::u16string myNewAccountPassword;

	bool myLoggedInFlag = false;
	bool myOperationPendingFlag = false;
	bool myDisconnectRequestedFlag = false;
	bool myJoinPendingFlag = false;
	u32 myJoinCookie = 0;
	bool myFatalErrorFlag = false;
	bool myQuitRequestedFlag = false;
	bool myInGameFlag = false;
	bool myLoadingMapFlag = false;
	// From the end of a match's loading to the menus or the next loading:
	// the in-game contacts are kept active.
	bool myInMatchFlag = false;
	bool myRecreateScreensFlag = false;
	bool myMapLoadFinishedFlag = false;
	bool myNewAccountFlag = false;
	bool myAutomatchPendingFlag = false;
	bool mySkipPendingErrorsFlag = false;
	bool myAutologinFlag = false;
	u32 myPlayedServerId = 0;
	// The join that waits for a question, the running match or the group.
	struct StoredJoin
	{
		ServerInfo myServer;
		u32 mySlotCookie = 0;
		bool myGroupFlag = false;
		std::u16string myPassword;
	};
	StoredJoin myStoredJoin;
	ServerInfo myCurrentServer;
	bool myPostponedJoinFlag = false;
	bool myServerFullFlag = false;
	bool myGroupSlotsFlag = false;
	bool myCrashReportSentFlag = false;
	static HardwareReader ourHardwareReader;
	static std::function<void()> ourGraphicsReportStarter;
	static std::function<u64()> ourWallClock;

	static PLVORN_Client* ourInstance;
	static QC_StaticString<1024> ourPendingWebAddress;
	static QC_StaticString<1024> ourPendingPatchFile;
	static QC_StaticString<64> ourPendingPatchDigest;
};
