// The session controller against the test service (tools/onlinesvc, a
// process of its own) on the scripted clock: the offline answers, a login
// to the online main menu, the failed logins, a logout, a killed service
// and the session destroyed while logged in; its login screen on the
// online GUI file of data/gui (compiled without its skin, over the GUI
// tests' logging drawer). Its texts come from a data folder of the test's
// own.
#include "PLVORN_Client.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_Directory.h"
#include "PLCO_OptionList.h"
#include "PLCO_Profile.h"
#include "QC_CommandLine.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TestSupport.h"
#include "QG_TextList.h"
#include "QN_Message.h"
#include "QVH_AccountProxy.h"
#include "QVH_Chat.h"
#include "QVH_ServerTracker.h"
#include "QVH_MasterConnection.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_OnlineSettings.h"
#include "QVH_PCCCache.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"
#include "TVNVORN_Connecting.h"
#include "TVNVORN_ContentDownloadDialog.h"
#include "TVNVORN_GenericQuestion.h"
#include "TVNVORN_LoginLinks.h"
#include "TVNVORN_LogosScreenHandler.h"
#include "TVNVORN_TvNLoginScreenHandler.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace
{
	// The tests search the captured log for "hunter2", the first part of this password, to show
	// that it isn't written there. Whoever changes the text must change those searches too, or
	// they would pass without looking for anything real.
	const char16_t* const locPassword = u"hunter2-secret";

	// The session's texts: the data root naming the text file, and the
	// texts the tests look for (their key as their text), with the ranks.
	void WriteSessionData(bool aWithTextFlag)
	{
		// These files go into the current folder, so SetUp must have switched to the test's own
		// folder before this runs. The streams are temporaries that close at the end of their
		// statement, which leaves whole files on disk for the loader.
		std::ofstream("roottypes.zadiv") << "CLASS VornholdInfo\n{\n\tTEXT myVornholdTextFile\n\tTEXT myLanguageCode\n}\n";
		std::ofstream("root.zadiv") << "INCLUDE roottypes.zadiv\nVornholdInfo myVornholdInfo\n{\n"
									   "\tmyVornholdTextFile vornholdtext.ice\n\tmyLanguageCode \"EN\"\n}\n";
		// Stopping here leaves a root that still names vornholdtext.ice while no source for it has
		// been written. The root itself loads, so the session's creation is the step that fails,
		// as the first test expects.
		if (!aWithTextFlag)
			return;
		// Both key lists are walked twice, once to declare the members of a class and once to give
		// their values, so a key added here gets its declaration and its text together.
		const char* const connect[] = {"Connecting", "LoggingIn", "PasswordReminder", "RetrievingProfiles",
			"CreatingAccount", "CreatingProfile", "PasswordReminderHeadline", "gettingDia", "failedToGetDia",
			"primaryDiaUrl", "secondaryDiaUrl", "webHost", "myPasswordReminderWebpage"};
		const char* const status[] = {"AuthFailed_General", "AuthFailed_NoSuchAccount", "AuthFailed_BadCredentials",
			"AuthFailed_AccountBanned", "AuthFailed_AccountInUse", "AuthFailed_ProfileInUse", "ServerError",
			"VornholdMaintenance", "AbuseKicked", "DeleteFailed_Clanned", "CreateFailed_UsernameExists",
			"CreateFailed_General", "CreateFailed_EmailExists", "CreateSuccess"};
		std::string text = "CLASS ConnectTexts\n{\n";
		for (const char* key : connect)
			text += std::string("\tLOCTEXT ") + key + "\n";
		text += "}\nCLASS StatusTexts\n{\n";
		for (const char* key : status)
			text += std::string("\tLOCTEXT ") + key + "\n";
		text += "}\nCLASS ErrorTexts\n{\n\tLOCTEXT myKLXErrorOccured\n}\n"
				"CLASS RankDefinition\n{\n\tTEXT myIconFile\n\tLOCTEXT myUiName\n}\nCLASS RankDefinitions\n{\n";
		// Nineteen levels, 0 to 18, are declared here and given values further down; both loops
		// must use the same count. The first test asks for rank 25 and expects the icon of level
		// 18, the last one.
		for (int level = 0; level < 19; ++level)
			text += "\tRankDefinition level" + std::to_string(level) + "\n";
		text += "}\nCLASS VornholdText\n{\n\tConnectTexts myConnect\n\tStatusTexts myVornholdStatusMessages\n"
				"\tErrorTexts myErrors\n\tRankDefinitions myRankDefinitions\n}\n";
		std::ofstream("texttypes.zadiv") << text;
		text = "INCLUDE texttypes.zadiv\nVornholdText myVornholdText\n{\n\tmyConnect\n\t{\n";
		// A text is its own path, so gettingDia reads "myConnect.gettingDia" and a wrong lookup
		// shows in the failing comparison. The reminder page is the exception: it needs the
		// __INSERTEMAIL__ mark, which the reminder tests expect to be replaced by the escaped
		// address.
		for (const char* key : connect)
			text += std::string("\t\t") + key + " \""
				+ (std::string(key) == "myPasswordReminderWebpage" ? "example.org/remind?e=__INSERTEMAIL__"
																   : "myConnect." + std::string(key))
				+ "\"\n";
		text += "\t}\n\tmyVornholdStatusMessages\n\t{\n";
		for (const char* key : status)
			text += std::string("\t\t") + key + " \"myVornholdStatusMessages." + key + "\"\n";
		text += "\t}\n\tmyErrors\n\t{\n\t\tmyKLXErrorOccured \"myErrors.myKLXErrorOccured\"\n\t}\n"
				"\tmyRankDefinitions\n\t{\n";
		for (int level = 0; level < 19; ++level)
			text += "\t\tlevel" + std::to_string(level) + "\n\t\t{\n\t\t\tmyIconFile rank" + std::to_string(level)
				+ ".dds\n\t\t\tmyUiName \"Rank " + std::to_string(level) + "\"\n\t\t}\n";
		text += "\t}\n}\n";
		std::ofstream("vornholdtext.zadiv") << text;
	}

	// The online GUI file of data/gui without its skin, compiled into the
	// current folder.
	bool CompileOnlineGuis()
	{
		// The types file is put at the same relative place, types/gui.zadiv, that it has under
		// data, so that the script compiled from the current folder has it there.
		std::filesystem::create_directories("types");
		std::filesystem::copy_file(TVN_SOURCE_DIR "/data/types/gui.zadiv", "types/gui.zadiv",
			std::filesystem::copy_options::overwrite_existing);
		std::ifstream file(TVN_SOURCE_DIR "/data/gui/online.zadiv");
		std::stringstream text;
		text << file.rdbuf();
		std::string source = text.str();
		const size_t skin = source.find("\tmySkinFile");
		if (skin == std::string::npos)
			return false;
		// The count runs from the tab to just behind the line's end, which takes out the whole
		// skin line. If the line were the last one without a line end, npos + 1 wraps to 0 and the
		// count becomes huge, which erase cuts down to the rest of the text.
		source.erase(skin, source.find('\n', skin) + 1 - skin);
		std::ofstream("online.zadiv") << source;
		// The result goes back to SetUp, whose assertion then keeps a test from running without
		// its GUI script.
		return ZadivToIce::Priv_ConvertZadivToIce("online.zadiv", "online.ice");
	}

	// The fixture shared by the session tests: a running service, a scripted clock, a folder of
	// the test's own and a GUI manager, with the session made on demand by MakeSession. SetUp
	// changes settings that belong to the whole process and keeps their old values in the mySaved
	// fields, from which TearDown puts them back. The helpers drive the session by calling its
	// Update in turn with the service, so nothing advances unless a test pumps.
	class PLVORN_ClientTest : public QG_GuiTestBase
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myService->IsRunning());
			myOldFolder = std::filesystem::current_path();
			std::filesystem::current_path(myFolder.Path());
			// The value is copied into a string before setenv, since setenv may invalidate what
			// getenv pointed to. An empty copy stands for a variable that was not set, and
			// TearDown then removes it instead of setting it.
			const char* runtime = std::getenv("XDG_RUNTIME_DIR");
			mySavedRuntime = runtime ? runtime : "";
			setenv("XDG_RUNTIME_DIR", myFolder.Path().c_str(), 1);
			ZadivToIce::Install();
			mySavedTypeChecking = QN_Message::GetTypeChecking();
			mySavedCompression = QN_Message::GetCompression();
			QN_Message::SetTypeChecking(false);
			QN_Message::SetCompression(true);
			QVH_Clock::Set(&myClock);
			QVH_AccountProxy::SetComputerName("testhost");
			// This is a reference to the one settings object, so the host and port below take
			// effect for the session at once. The whole object is copied first, and the port is
			// the one the running service reports.
			QVH_OnlineSettings& settings = QVH_OnlineSettings::Get();
			mySavedSettings = settings;
			settings.myPrimaryHost.Assign("127.0.0.1");
			settings.myPort = myService->GetPort();
			myDrawer.myFonts = {"Small", "Big"};
			// The screens look their buttons up as buttons.
			myFactory.RegisterKind<QG_Button>("PLP_Button");
			// Whether the status text has fallen back to its secondary address outlives a single
			// handler. Without this reset the test that counts the fallback would depend on which
			// tests ran before it in the same process.
			TVNVORN_TvNLoginScreenHandler::ResetFallbackForTests();
			ASSERT_TRUE(CompileOnlineGuis());
			ASSERT_TRUE(myManager.LoadScript("online.ice", false));
		}
		void TearDown() override
		{
			// The session goes first, because it was built on the root, the GUI manager and the
			// scripted clock, and its destructor can still carry out a disconnect. Releasing any
			// of those before it would pull them from under that work.
			mySession.reset();
			Ice::DeleteOwned(&myRoot);
			QVH_OnlineSettings::Get() = mySavedSettings;
			QVH_AccountProxy::SetComputerName(nullptr);
			QVH_Clock::Set(nullptr);
			QN_Message::SetTypeChecking(mySavedTypeChecking);
			QN_Message::SetCompression(mySavedCompression);
			ZadivToIce::Uninstall();
			if (mySavedRuntime.empty())
				unsetenv("XDG_RUNTIME_DIR");
			else
				setenv("XDG_RUNTIME_DIR", mySavedRuntime.c_str(), 1);
			// The overload with an error code does not throw if the old folder can't be entered.
			// The switch is made here because myFolder is destroyed later, with the fixture's
			// members, and the process should not be standing in it then.
			std::error_code ignored;
			std::filesystem::current_path(myOldFolder, ignored);
		}

		// Writes the data, loads the root and creates the session on it. An assertion in a helper
		// leaves the helper alone, and Create can answer null, so the tests check mySession
		// themselves afterwards. Tests that need links fill myLinks before they call this.
		void MakeSession(bool aWithTextFlag = true)
		{
			WriteSessionData(aWithTextFlag);
			myRoot = Ice::Create("root.ice");
			ASSERT_NE(myRoot, nullptr) << LogText();
			mySession.reset(PLVORN_Client::Create(myRoot, &myManager, &myErrors, nullptr, &myLinks));
		}
		// Asked from the session at each use instead of being kept, as the session makes its
		// screens anew when it returns to the login and an older pointer would then be stale.
		TVNVORN_TvNLoginScreenHandler* Login() { return mySession ? mySession->GetLogin() : nullptr; }
		// GUIs and widgets are addressed by the hash of their name, taken as a signed 32-bit
		// value; the same conversion is needed wherever an id is compared or passed on.
		bool IsActive(const char* aGui) { return myManager.FindActiveGui(s32(QC_HashString(aGui))); }
		// The login screen shown with the inputs' texts.
		void ShowLogin(const char16_t* anEmail, const char16_t* aPassword)
		{
			// A test may call this repeatedly while the screen is up, as the table of button
			// states does, so activating an active GUI has to succeed too. The handler's Update
			// runs once at the end so that the screen has taken in the new texts before a test
			// looks at its widgets.
			ASSERT_TRUE(myManager.ActivateGui(s32(QC_HashString("New_TvN_Login_WIP")), QG_Event::NoGuiId()));
			ASSERT_TRUE(IsActive("New_TvN_Login_WIP"));
			Login()->SetEmailAndPassword(anEmail, aPassword);
			ASSERT_TRUE(Login()->Update());
		}
		QG_Widget* Widget(const char* aName)
		{
			QG_Gui* gui = myManager.GetGuiById(s32(QC_HashString("New_TvN_Login_WIP")));
			return gui ? gui->GetBaseWidget(aName, true) : nullptr;
		}
		// A press of a button of the login screen, as the GUI hands it on.
		void Press(const char* aButton)
		{
			// The event is built by hand and given straight to the handler, not sent through the
			// manager's input, so no pointer position or layout is involved. The handler tells
			// buttons apart by the hashed name in myWidgetId.
			QG_Event event(&myManager, nullptr);
			event.myWidgetId = s32(QC_HashString(aButton));
			event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
			ASSERT_TRUE(Login()->HandleEvent(event));
		}
		std::u16string InformationLine()
		{
			// The cast gives null both for a widget not found and for one of another kind. That, a
			// count other than one line, or an unreadable line all give "(none)", so a broken list
			// shows up as a text that differs and not as a crash.
			auto* list = dynamic_cast<QG_TextList*>(Widget("myTextList_Information"));
			QC_Str<char16_t> line;
			if (!list || list->GetItemCount() != 1 || !list->GetItemText(0, line))
				return u"(none)";
			return std::u16string(line.GetText());
		}
		// Updates the session until aDone, each answer 0 (checked).
		bool Pump(const std::function<bool()>& aDone)
		{
			// The answer is checked inside the step, so a wrong one is reported while the pumping
			// goes on. A phase in which the session may answer UPDATE_DISCONNECTED can't use this
			// helper; those tests call PumpUntil or UpdatesToLoginScreen instead.
			return QVH_TestService::PumpUntil([this] { EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update()); },
				aDone);
		}
		// Updates until one answers 3; the updates run.
		int UpdatesToLoginScreen()
		{
			// The count starts at 1, so the usual 2 means that one update carried the disconnect
			// out and the second reported it. The limit of five keeps a session that stays
			// connected from looping forever; 0 is then returned and fails the comparison.
			for (int update = 1; update <= 5; ++update)
			{
				const s32 result = mySession->Update();
				if (result == PLVORN_Client::UPDATE_DISCONNECTED)
					return update;
				EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, result);
			}
			return 0;
		}
		bool JournalHas(const std::string& aText)
		{
			// This is a plain substring search over everything the service has noted: "sent 2" is
			// also found in "sent 26". Where the difference matters a search needs more text, such
			// as the blank after "sent 80 ".
			return myService->Request(R"({"op": "journal"})").find(aText) != std::string::npos;
		}
		// A login with the test password up to the online main menu.
		void LogIn()
		{
			// Login only starts the exchange; the answers are taken in by the updates that Pump
			// runs, so each stage is waited for before the next one is triggered.
			mySession->Login("player@example.org", locPassword, 7001);
			ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); }));
			// The online-ready message reaches the service, whose answer
			// shows the online screens.
			ASSERT_TRUE(Pump([this] { return JournalHas("sent 106"); }));
			// The message is addressed to client 1, the service's first connection, and the wait
			// below wants the log line exactly once. LogIn therefore fits only the first login of
			// a test; later ones call Login and pump for themselves.
			myService->Must(R"({"op": "messaging_send", "client": 1, "messages": [{"number": 106}]})");
			ASSERT_TRUE(Pump([this] { return myLog.CountContaining("Showing vornhold GUI's") == 1; }));
		}
		std::string LogText() const
		{
			std::string text;
			for (const std::string& line : myLog.Lines())
				text += line + "\n";
			return text;
		}
		std::string CurrentError()
		{
			// Null means that the list has no current item, which is answered like an empty text;
			// the tests use that both to check that a login cleared the list and to wait for the
			// next message. The text is narrowed character by character, which suits the ASCII
			// texts written by WriteSessionData.
			PLCO_OptionList::Item* item = PLCO_OptionList::GetCurrent(&myErrors);
			return item ? std::string(item->myText.begin(), item->myText.end()) : std::string();
		}
		s32 CurrentCode()
		{
			PLCO_OptionList::Item* item = PLCO_OptionList::GetCurrent(&myErrors);
			return item ? item->myCode : 0;
		}

		LogCapture myLog;
		// The service is started as the fixture is constructed, and it is optional so that a test
		// can end it in the middle with reset(). After that the pointer syntax must not be used on
		// it again in the same test.
		std::optional<QVH_TestService> myService{std::in_place};
		TestTempFolder myFolder;
		std::filesystem::path myOldFolder;
		std::string mySavedRuntime;
		bool mySavedTypeChecking = false;
		bool mySavedCompression = false;
		QVH_TestClock myClock;
		QVH_OnlineSettings mySavedSettings;
		PLCO_OptionList myErrors;
		QG_Manager myManager{myFactory};
		// The session receives the address of this object, as it does for the manager and the
		// error list, so all three have to live longer than the session.
		TVNVORN_LoginLinks myLinks;
		Ice* myRoot = nullptr;
		std::unique_ptr<PLVORN_Client> mySession;
	};
} // namespace

// Goes through what the application can ask of a session that never connects: its creation with
// and without texts, the objects that come and go with it, the rank and language lookups, and the
// two ways in which it asks the application to quit.
TEST_F(PLVORN_ClientTest, OfflineItAnswersAsTheApplicationExpects)
{
	// Without its texts there is no session.
	MakeSession(false);
	EXPECT_EQ(mySession, nullptr);
	EXPECT_EQ(PLVORN_Client::GetInstance(), nullptr);
	EXPECT_EQ(1, myLog.CountContaining("PLVORN_Client::Init(): Failed to load VornholdText: vornholdtext.ice"));
	// MakeSession assigns myRoot again, so the first root is deleted here or its pointer would be
	// lost.
	Ice::DeleteOwned(&myRoot);

	MakeSession();
	ASSERT_NE(mySession, nullptr);
	EXPECT_EQ(PLVORN_Client::GetInstance(), mySession.get());
	EXPECT_NE(QVH_OnlineOptions::GetInstance(), nullptr);
	ASSERT_NE(QVH_PCCCache::GetInstance(), nullptr);
	EXPECT_EQ(std::string(QVH_PCCCache::GetInstance()->GetRootPath()), PLCO_Directory::GetContentDownloadDirectory());
	EXPECT_NE(TVNVORN_Connecting::GetInstance(), nullptr);
	EXPECT_NE(TVNVORN_LogosScreenHandler::GetInstance(), nullptr);
	for (int update = 0; update < 3; ++update)
		EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update());
	EXPECT_FALSE(mySession->IsConnected());
	// No disconnect has happened, so there is no reason to report and the list stays empty.
	mySession->DisplayConnectionErrorMessageIfNeeded();
	EXPECT_EQ(myErrors.GetCount(), 0u);
	// Ranks above the last level take the last one: the data ends at level 18, so 25 gives
	// "rank18.dds", while 3 lies inside the range and gives its own name.
	EXPECT_EQ(std::string(mySession->GetRankIcon(25)), "rank18.dds");
	EXPECT_EQ(std::u16string(mySession->GetRankName(3)), u"Rank 3");
	EXPECT_EQ(std::string(mySession->GetLanguageCode()), "EN");
	// The parsed command line is shared by the process, so it is destroyed before the new one is
	// parsed and again after the check, or later tests would run in German. The option wins over
	// the data's "EN" and comes back in capitals, "de" as "DE".
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -langcode de"));
	EXPECT_EQ(std::string(mySession->GetLanguageCode()), "DE");
	QC_CommandLine::Destroy();

	// The session opens nothing itself: it notes the address, and its next update tells the
	// application to quit. The note is read through static methods and so does not need the
	// session object.
	mySession->ForceBrowserInvocation("http://example.org/page");
	EXPECT_EQ(PLVORN_Client::UPDATE_QUIT, mySession->Update());
	EXPECT_EQ(std::string(PLVORN_Client::GetPendingWebAddress()), "http://example.org/page");
	// An address and a patch exclude each other: asking for the patch clears the address noted
	// before.
	mySession->ForcePatchInstallation("patch.run");
	EXPECT_EQ(std::string(PLVORN_Client::GetPendingWebAddress()), "");
	EXPECT_EQ(std::string(PLVORN_Client::GetPendingPatchFile()), "patch.run");

	// The session owns these single instances, so each of them has to answer null once it is gone.
	mySession.reset();
	EXPECT_EQ(PLVORN_Client::GetInstance(), nullptr);
	EXPECT_EQ(QVH_OnlineOptions::GetInstance(), nullptr);
	EXPECT_EQ(QVH_PCCCache::GetInstance(), nullptr);
	EXPECT_EQ(TVNVORN_LogosScreenHandler::GetInstance(), nullptr);
}

// Follows one session through a whole round: login, the state and traffic it leaves behind,
// logout, and a second login on the same session object. The log is searched for the password only
// at the end, so the search covers both logins.
TEST_F(PLVORN_ClientTest, ALoginReachesTheOnlineMenuAndALogoutTheLoginScreen)
{
	MakeSession();
	ASSERT_NE(mySession, nullptr);
	LogIn();
	EXPECT_TRUE(mySession->IsConnected());
	EXPECT_EQ(std::u16string(mySession->GetProfile().myName.GetText()), u"Tester");
	EXPECT_EQ(mySession->GetProfile().myProfileId, 7001u);
	EXPECT_EQ(mySession->GetHostValue(), 0x01020304u);
	ASSERT_NE(QVH_Messaging::GetInstance(), nullptr);
	QVH_Profile cached;
	EXPECT_TRUE(QVH_Messaging::GetInstance()->GetProfile(7001, cached));
	// The login's nine metrics: its times and the network interfaces.
	std::string keys;
	// Joining the keys into one string checks their number and their order in a single comparison;
	// the blank after the last key belongs to the expected text as well.
	for (u32 metric = 0; metric < mySession->GetMetricCount(); ++metric)
		keys += std::string(mySession->GetMetrics()[metric].myKey.GetText()) + " ";
	EXPECT_EQ(keys, "#timelogin #netlatency #mtu #numdns #if_down #if #if_up use_dhcp if_name ");
	EXPECT_EQ(1, myLog.CountContaining("PLVORN_Client::OnLoginResponse: Login OK."));
	EXPECT_EQ(1, myLog.CountContaining("QVH_ServerToClientStatusMessages::LOGIN_OK"));
	// What the service heard: the login, then messaging's requests, the
	// contacts, the communication options, online and the ready message.
	std::string journal = myService->Request(R"({"op": "journal"})");
	// find gives the first place, and a text that isn't there gives npos, the largest value, so a
	// gap breaks the chain of comparisons. If "sent 2" had no entry of its own, it would be found
	// inside "sent 26" at the same place, and the strict comparison would fail. The last entry,
	// "sent 106", was already waited for in LogIn.
	EXPECT_LT(journal.find("sent 2"), journal.find("sent 26"));
	EXPECT_LT(journal.find("sent 26"), journal.find("sent 37"));
	EXPECT_LT(journal.find("sent 37"), journal.find("sent 80 "));
	EXPECT_LT(journal.find("sent 80 "), journal.find("sent 106"));
	EXPECT_NE(mySession->GetChat(), nullptr);
	ASSERT_NE(QVH_ServerTracker::GetInstance(), nullptr);
	// Having a tracker is not enough: the master connection must also have it registered under its
	// service number. PeekInstance looks without making a connection, so it can also be used below
	// to show that there is none.
	EXPECT_EQ(QVH_MasterConnection::PeekInstance()->GetService(QVH_SERVICE_SERVER_TRACKER),
		QVH_ServerTracker::GetInstance());

	// Unknown notifications are logged and change nothing.
	mySession->ReceiveNotification(99);
	EXPECT_EQ(1, myLog.CountContaining("Got unknown notifications (99). Ignoring."));
	EXPECT_TRUE(mySession->IsLoggedIn());

	// A logout: carried out by the next update, the one after answers 3.
	mySession->Logout();
	EXPECT_TRUE(mySession->IsDisconnectRequested());
	EXPECT_EQ(2, UpdatesToLoginScreen());
	EXPECT_FALSE(mySession->IsConnected());
	EXPECT_FALSE(mySession->IsLoggedIn());
	EXPECT_EQ(QVH_Messaging::GetInstance(), nullptr);
	EXPECT_EQ(QVH_ServerTracker::GetInstance(), nullptr);
	EXPECT_EQ(QVH_MasterConnection::PeekInstance(), nullptr);
	// The online options belong to the session and not to the connection, so unlike messaging and
	// the tracker they live through a logout.
	EXPECT_NE(QVH_OnlineOptions::GetInstance(), nullptr);
	// Made anew with the screens.
	EXPECT_NE(QVH_PCCCache::GetInstance(), nullptr);
	// The client's objects being gone does not prove that the connection was ended, so the service
	// is asked to confirm that it saw client 1 close.
	myService->Must(R"({"op": "closed", "client": 1, "timeout": 10})");
	mySession->DisplayConnectionErrorMessageIfNeeded();
	EXPECT_EQ(1, myLog.CountContaining("User aware disconnect"));
	EXPECT_EQ(myErrors.GetCount(), 0u);
	EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update());

	// A second login on a new connection.
	mySession->Login("player@example.org", locPassword, 7001);
	ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); }));
	myService->Must(R"({"op": "wait_client", "timeout": 10})");

	for (const std::string& line : myLog.Lines())
	{
		EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
		// This looks for the password as two-byte characters, "h", "u" and "n" with zero bytes
		// between them. The form of find that takes a length is needed, because a search for a
		// plain C string would stop at the first zero and match any "h".
		EXPECT_EQ(line.find("h\0u\0n", 0, 5), std::string::npos) << line;
	}
}

// One session runs through all refusals in turn, which also shows that a failed login leaves
// nothing behind that disturbs the next. The second half covers the answer that is no failure, a
// profile still to be chosen, and how long its connection is reused.
TEST_F(PLVORN_ClientTest, AFailedLoginShowsItsTextAndReturnsToTheLoginScreen)
{
	MakeSession();
	ASSERT_NE(mySession, nullptr);
	// myScript is a piece of JSON that is set in behind the query number: the row for 106 gives
	// {"op": "account_script", "query": 2, "status": 106, "success": 0}. myText is the entry
	// expected in the error list, and myLog a part of the line expected in the log.
	struct Case
	{
		std::string myScript;
		const char* myText;
		const char* myLog;
	};
	const Case cases[] = {
		{R"("status": 104, "success": 0)", "myVornholdStatusMessages.AuthFailed_General", "AuthFailed_General"},
		{R"("status": 105, "success": 0)", "myVornholdStatusMessages.AuthFailed_NoSuchAccount", "NoSuchAccount"},
		{R"("status": 106, "success": 0)", "myVornholdStatusMessages.AuthFailed_BadCredentials", "BadCredentials"},
		{R"("status": 107, "success": 0)", "myVornholdStatusMessages.AuthFailed_AccountBanned", "AccountBanned"},
		{R"("status": 123, "success": 0)", "myVornholdStatusMessages.AuthFailed_AccountInUse", "AccountInUse"},
		{R"("status": 124, "success": 0)", "myVornholdStatusMessages.AuthFailed_ProfileInUse", "ProfileInUse"},
		{R"("status": 129, "success": 0)", "myVornholdStatusMessages.ServerError", "VORNHOLD SERVER ERROR"},
		{R"("status": 130, "success": 0)", "myConnect.PasswordReminder", "PasswordReminder"},
		{R"("status": 135)", "myVornholdStatusMessages.VornholdMaintenance", "OnVornholdMaintenance"},
		{R"("status": 150, "success": 0)", "myVornholdStatusMessages.AuthFailed_General", "Unknown reponse status: 150"},
	};
	int client = 0;
	for (const Case& each : cases)
	{
		SCOPED_TRACE(each.myText);
		myService->Must(R"({"op": "account_script", "query": 2, )" + each.myScript + "}");
		mySession->Login("player@example.org", locPassword, 7001);
		// A login clears what an earlier one left in the list.
		EXPECT_EQ(CurrentError(), "");
		// A refused login ends its connection, so each round makes a new one, and this counter
		// keeps step with the numbers the service gives out. After the ten cases it stands at 10.
		++client;
		ASSERT_TRUE(Pump([this] { return mySession->IsDisconnectRequested(); }));
		EXPECT_EQ(CurrentError(), each.myText);
		// The log is not emptied between the rounds, so a count of one at this moment means that
		// the line came from this case and not from one before it.
		EXPECT_EQ(1, myLog.CountContaining(each.myLog));
		EXPECT_FALSE(mySession->IsLoggedIn());
		EXPECT_EQ(2, UpdatesToLoginScreen());
		// Status 135, the maintenance notice, is the one row that leaves the user-aware bit unset.
		// The row is recognised by its number in the script, so a new row whose script contains
		// "135" would be judged by the same rule.
		EXPECT_EQ(mySession->GetDisconnectReason() & PLVORN_Client::REASON_USER_AWARE,
			each.myScript.find("135") == std::string::npos ? PLVORN_Client::REASON_USER_AWARE : 0u);
		// Back at the login, the user knows why: only logged.
		const int aware = myLog.CountContaining("User aware disconnect");
		mySession->DisplayConnectionErrorMessageIfNeeded();
		EXPECT_EQ(myLog.CountContaining("User aware disconnect") - aware,
			each.myScript.find("135") == std::string::npos ? 1 : 0);
		myService->Must(R"({"op": "closed", "client": )" + std::to_string(client) + R"(, "timeout": 10})");
	}
	EXPECT_EQ(1, myLog.CountContaining("VORNHOLD SERVER ERROR ###\nDisconnecting."));

	// A profile to choose keeps the connection for the profile to come.
	myService->Must(R"({"op": "account_script", "query": 2, "status": 133, "success": 0})");
	// The earlier rounds have already logged this line, so the goal is set one above the present
	// count before the login starts. Taking the count afterwards could miss an answer.
	const int answered = myLog.CountContaining("OnLoginResponse()") + 1;
	mySession->Login("player@example.org", locPassword, 0);
	ASSERT_TRUE(Pump([this, answered] { return myLog.CountContaining("OnLoginResponse()") == answered; }));
	EXPECT_FALSE(mySession->IsDisconnectRequested());
	EXPECT_TRUE(mySession->IsConnected());

	// A login soon after takes the same connection; one after 240 s
	// without sending makes a new one, and goes on to its end.
	mySession->Login("player@example.org", locPassword, 7001);
	ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); }));
	// With client at 10, the login that had to choose a profile is connection 11. A further one
	// would be 12, client + 2, so its absence here shows that 11 was taken again, and its presence
	// further down shows that a new one was made.
	EXPECT_EQ(myService->Request(R"({"op": "journal"})").find("client " + std::to_string(client + 2)),
		std::string::npos);
	// The session reads its time from myClock, so the 240 seconds pass at once. No update runs
	// between this and the login, so nothing is sent that would count as activity.
	myClock.Advance(240);
	mySession->Login("player@example.org", locPassword, 7001);
	EXPECT_EQ(1, myLog.CountContaining("FORCING DELETION OF MASTER CONNECTION"));
	// Deleting the old connection drops the logged-in state immediately, inside Login; without
	// that the wait below would be satisfied before the new login had been answered.
	EXPECT_FALSE(mySession->IsLoggedIn());
	ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); }));
	EXPECT_NE(myService->Request(R"({"op": "journal"})").find("client " + std::to_string(client + 2)),
		std::string::npos);
}

TEST_F(PLVORN_ClientTest, AKilledServiceEndsTheSessionWithTheErrorText)
{
	// Declared before the session is made and independent of the login screen, so a question can
	// stay queued while the session takes its screens down and builds new ones.
	TVNVORN_GenericQuestion questions(&myManager, nullptr);
	MakeSession();
	ASSERT_NE(mySession, nullptr);
	LogIn();
	// A question of the login screen waits through the cut connection.
	ShowLogin(u"player@example.org", locPassword);
	Press("myPasswordReminderButton");
	ASSERT_EQ(questions.GetQueuedCount(), 1);
	// This ends the service's process while the session is connected, so from here on the test may
	// use only the client's side.
	myService.reset();
	// The failing update answers 0; the next carries the disconnect out;
	// the one after answers 3.
	ASSERT_TRUE(QVH_TestService::PumpUntil([this] { EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update()); },
		[this] { return myLog.CountContaining("Masterconnection failed.\nVirtual mem: ") == 1; }));
	// The reason is a set of bits, so one is tested and not the whole value. The error bit is what
	// makes the display call below put a text in the list, where a disconnect the user knows of is
	// only logged.
	EXPECT_TRUE(mySession->GetDisconnectReason() & PLVORN_Client::REASON_ERROR);
	EXPECT_EQ(2, UpdatesToLoginScreen());
	EXPECT_EQ(QVH_Messaging::GetInstance(), nullptr);
	mySession->DisplayConnectionErrorMessageIfNeeded();
	EXPECT_EQ(CurrentError(), "myErrors.myKLXErrorOccured");
	// Reporting uses the reason up, so a second call would not show the same error again.
	EXPECT_EQ(mySession->GetDisconnectReason(), 0u);
	// Answered after the screens were made anew.
	ASSERT_EQ(questions.GetQueuedCount(), 1);
	questions.Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_EQ(std::string(PLVORN_Client::GetPendingWebAddress()), "http://example.org/remind?e=player%40example.org");
}

TEST_F(PLVORN_ClientTest, DestroyedWhileLoggedInItTakesItsServicesAlong)
{
	MakeSession();
	ASSERT_NE(mySession, nullptr);
	LogIn();
	// A disconnect requested but not carried out by an update, as at
	// shutdown: the destructor carries it out.
	mySession->Logout();
	// Carrying the disconnect out is left to the destructor, as no update has run since the
	// logout. The null checks then cover both what belongs to the connection and what belongs to
	// the session.
	mySession.reset();
	EXPECT_EQ(QVH_Messaging::GetInstance(), nullptr);
	EXPECT_EQ(QVH_ServerTracker::GetInstance(), nullptr);
	EXPECT_EQ(QVH_MasterConnection::PeekInstance(), nullptr);
	EXPECT_EQ(QVH_OnlineOptions::GetInstance(), nullptr);
	EXPECT_EQ(PLVORN_Client::GetInstance(), nullptr);
	myService->Must(R"({"op": "closed", "client": 1, "timeout": 10})");
}

TEST_F(PLVORN_ClientTest, ADisconnectDuringAMatchWaitsForItsEnd)
{
	MakeSession();
	ASSERT_NE(mySession, nullptr);
	LogIn();
	// While this flag is set, a requested disconnect is put off and not lost: updates go on
	// answering 0 and the connection stays up. Once it is cleared, the usual two updates lead to
	// the login screen without a second request.
	mySession->SetInGame(true);
	mySession->Disconnect();
	for (int update = 0; update < 3; ++update)
		EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update());
	EXPECT_TRUE(mySession->IsConnected());
	EXPECT_NE(QVH_Messaging::GetInstance(), nullptr);
	mySession->SetInGame(false);
	EXPECT_EQ(2, UpdatesToLoginScreen());
	EXPECT_FALSE(mySession->IsConnected());
}

TEST_F(PLVORN_ClientTest, AccountCreationAndProfileListAnswers)
{
	MakeSession();
	ASSERT_NE(mySession, nullptr);
	// myCreateFlag chooses between creating an account and asking for its profiles. myCode is the
	// code of the list's item, 19 for the creation that succeeded and 18 in the rows that failed,
	// and myDisconnectFlag tells whether the answer ends the connection.
	struct Case
	{
		bool myCreateFlag;
		std::string myScript;
		const char* myText;
		s32 myCode;
		bool myDisconnectFlag;
	};
	const Case cases[] = {
		{true, R"("status": 116)", "myVornholdStatusMessages.CreateSuccess", 19, false},
		{true, R"("status": 117, "success": 0)", "myVornholdStatusMessages.CreateFailed_General", 18, true},
		{true, R"("status": 118, "success": 0)", "myVornholdStatusMessages.CreateFailed_EmailExists", 18, true},
		{true, R"("status": 119, "success": 0)", "myVornholdStatusMessages.CreateFailed_UsernameExists", 18, true},
		{true, R"("status": 129, "success": 0)", "myVornholdStatusMessages.ServerError", 18, true},
		{true, R"("status": 140, "success": 0)", "myVornholdStatusMessages.CreateFailed_General", 18, true},
		{false, R"("status": 106, "success": 0)", "myVornholdStatusMessages.AuthFailed_BadCredentials", 18, true},
		{false, R"("status": 128, "success": 0)", "myVornholdStatusMessages.DeleteFailed_Clanned", 18, true},
		{false, R"("status": 134, "success": 0)", "myVornholdStatusMessages.CreateFailed_UsernameExists", 18, true},
		{false, R"("status": 107, "success": 0)", "myVornholdStatusMessages.AuthFailed_AccountBanned", 18, true},
		{false, R"("status": 103, "success": 0)", "myVornholdStatusMessages.ServerError", 18, true},
	};
	for (const Case& each : cases)
	{
		SCOPED_TRACE(each.myScript);
		// The query number has to fit the call made below, 4 for CreateAccount and 16 for
		// RetrieveProfilesForAccount, or the script would wait for a query that doesn't come. The
		// leading std::string makes the sum a string concatenation, as the literals alone could
		// not be added.
		myService->Must(std::string(R"({"op": "account_script", "query": )") + (each.myCreateFlag ? "4" : "16") + ", "
			+ each.myScript + "}");
		if (each.myCreateFlag)
			mySession->CreateAccount("new@example.org", locPassword, "SE", true, false);
		else
			mySession->RetrieveProfilesForAccount("player@example.org", locPassword);
		// Both calls clear the list at once. The wait that follows depends on this, since a text
		// left over from the case before would end it before the answer came.
		EXPECT_EQ(CurrentError(), "");
		ASSERT_TRUE(Pump([this] { return !CurrentError().empty(); }));
		EXPECT_EQ(CurrentError(), each.myText);
		EXPECT_EQ(CurrentCode(), each.myCode);
		EXPECT_EQ(mySession->IsDisconnectRequested(), each.myDisconnectFlag);
		// The failing cases are run through to the login screen so that the next one starts
		// without a disconnect pending. After the successful creation, one ordinary update shows
		// that nothing is on its way.
		if (each.myDisconnectFlag)
			EXPECT_EQ(2, UpdatesToLoginScreen());
		else
			EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update());
	}
	EXPECT_EQ(1, myLog.CountContaining("PLVORN_Client::OnCreateAccountResponse: Unknown status: 140"));
	EXPECT_EQ(1, myLog.CountContaining("PLVORN_Client::OnRetrieveProfiles: AuthFailed_AccountBanned"));
	for (const std::string& line : myLog.Lines())
		EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST_F(PLVORN_ClientTest, TheLoginScreenLogsInAndIsUsableAgainAfterAFailure)
{
	MakeSession();
	ASSERT_NE(mySession, nullptr);
	ASSERT_NE(Login(), nullptr);
	EXPECT_EQ(TVNVORN_TvNLoginScreenHandler::GetInstance(), Login());

	// The buttons follow the inputs: login and profiles want both texts,
	// the reminder the e-mail address.
	struct Case
	{
		const char16_t* myEmail;
		const char16_t* myPassword;
		s32 myLoginState;
		s32 myReminderState;
	};
	const Case cases[] = {
		{u"", u"", 1, 1},
		{u"player@example.org", u"", 1, 0},
		{u"", u"pw", 1, 1},
		{u"player@example.org", u"pw", 0, 0},
	};
	for (const Case& each : cases)
	{
		ShowLogin(each.myEmail, each.myPassword);
		EXPECT_EQ(Widget("myLoginButton")->GetState(), each.myLoginState);
		EXPECT_EQ(Widget("myProfileButton")->GetState(), each.myLoginState);
		EXPECT_EQ(Widget("myPasswordReminderButton")->GetState(), each.myReminderState);
	}

	// Login: the inputs locked, the button hidden, the connecting screen
	// up; a second press while it runs sends nothing more.
	myService->Must(R"({"op": "account_script", "query": 2, "status": 106, "success": 0})");
	ShowLogin(u"player@example.org", locPassword);
	Press("myLoginButton");
	EXPECT_TRUE(Login()->IsLoginInProgress());
	EXPECT_EQ(Widget("myLoginButton")->GetState(), 2);
	EXPECT_EQ(Widget("myEmailInput")->GetState(), 1);
	EXPECT_TRUE(IsActive("New_LoggingIn"));
	// The handler is called directly, because the button is hidden by now. The protocol version is
	// logged once for a login that is sent, so the count staying at one shows that the second call
	// was ignored.
	Login()->OnLoginButton();
	EXPECT_EQ(1, myLog.CountContaining("vornhold protocol version"));
	ASSERT_TRUE(Pump([this] { return mySession->IsDisconnectRequested(); }));
	// The refusal has to undo all that the press changed: connecting screen down, inputs unlocked,
	// button back. This is checked before the session has returned to the login screen, so it is
	// the answer itself that does it.
	EXPECT_FALSE(IsActive("New_LoggingIn"));
	EXPECT_FALSE(Login()->IsLoginInProgress());
	EXPECT_EQ(Widget("myLoginButton")->GetState(), 0);
	EXPECT_EQ(Widget("myEmailInput")->GetState(), 0);
	EXPECT_EQ(CurrentError(), "myVornholdStatusMessages.AuthFailed_BadCredentials");
	EXPECT_EQ(2, UpdatesToLoginScreen());
	mySession->DisplayConnectionErrorMessageIfNeeded();
	EXPECT_EQ(1, myLog.CountContaining("User aware disconnect"));
	const std::string journal = myService->Request(R"({"op": "journal"})");
	// Equal first and last places mean that there is no second occurrence. As "sent 26" would also
	// match, this shows as well that messaging had not begun.
	EXPECT_EQ(journal.find("sent 2"), journal.rfind("sent 2")) << "one login query";
	for (const std::string& line : myLog.Lines())
		EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST_F(PLVORN_ClientTest, AStartWithoutAWindowLogsInWithWhatItIsGivenOrNowhere)
{
	MakeSession();
	ASSERT_NE(mySession, nullptr);
	// Without an e-mail address or a password nothing is sent: given ones
	// fill the inputs, none given leave the inputs' (the saved log-in).
	struct Case
	{
		const char16_t* myInputEmail;
		const char16_t* myInputPassword;
		const char16_t* myEmail;
		const char16_t* myPassword;
	};
	const Case cases[] = {
		{u"", u"", nullptr, nullptr},
		{u"saved@example.org", u"", nullptr, nullptr},
		{u"", u"", u"given@example.org", u""},
		{u"", u"", u"", locPassword},
	};
	int refused = 0;
	for (const Case& each : cases)
	{
		ShowLogin(each.myInputEmail, each.myInputPassword);
		// The request is only noted here; the handler's next Update decides whether there is
		// enough to log in with.
		Login()->RequestLoginWith(each.myEmail, each.myPassword);
		ASSERT_TRUE(Login()->Update());
		EXPECT_FALSE(Login()->IsLoginInProgress());
		// The counter goes up by one in each round and is compared with the whole log, so each
		// case must be refused exactly once.
		EXPECT_EQ(++refused, myLog.CountContaining("No online log-in to start with"));
	}
	EXPECT_EQ(0, myLog.CountContaining("vornhold protocol version"));

	// Given ones over the inputs' texts: the login query carries them.
	ShowLogin(u"saved@example.org", u"saved-pw");
	Login()->RequestLoginWith(u"given@example.org", locPassword);
	ASSERT_TRUE(Login()->Update());
	EXPECT_TRUE(Login()->IsLoginInProgress());
	ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); }));
	// The journal shows what was really sent, which proves that the given address replaced the
	// saved one before the query was built and not merely on the screen.
	EXPECT_TRUE(JournalHas("email=given@example.org")) << myService->Request(R"({"op": "journal"})");
	EXPECT_EQ(std::u16string(Login()->GetPassword()), std::u16string(locPassword));
	for (const std::string& line : myLog.Lines())
		EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST_F(PLVORN_ClientTest, AProfileToChooseOpensAddProfileAndTheAddedProfileLogsIn)
{
	MakeSession();
	ASSERT_NE(mySession, nullptr);
	ShowLogin(u"player@example.org", locPassword);
	// Status 133 refuses the login because a profile is wanted, and as in the failed-login test it
	// keeps the connection. The login screen also leaves its in-progress display, so that the
	// player can name the profile.
	myService->Must(R"({"op": "account_script", "query": 2, "status": 133, "success": 0})");
	Press("myLoginButton");
	// The add-profile dialog opens (PLVORN_AccountFlowsTest sees it on its GUI).
	ASSERT_TRUE(Pump([this] { return mySession->IsAutologin(); }));
	EXPECT_FALSE(mySession->IsDisconnectRequested());
	EXPECT_FALSE(IsActive("New_LoggingIn"));

	// The profile added comes back in the account's list; the session logs
	// in with its first profile.
	myService->Must(R"({"op": "account_script", "query": 18, "profiles": [{"name": "abc", "id": 42}]})");
	mySession->AddProfile(u"abc");
	ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); }));
	EXPECT_EQ(1, myLog.CountContaining("PLVORN_Client::OnRetrieveProfiles: autologin"));
	const std::string journal = myService->Request(R"({"op": "journal"})");
	const size_t added = journal.find("sent 18");
	ASSERT_NE(added, std::string::npos);
	// The search starts at the added profile, because the journal already holds the "sent 2" of
	// the login that was refused; only one after that place proves the automatic login.
	EXPECT_NE(journal.find("sent 2", added), std::string::npos) << journal;
	for (const std::string& line : myLog.Lines())
		EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST_F(PLVORN_ClientTest, TheStatusTextIsReadOverTheBytesHeldAndFallsBackOnce)
{
	MakeSession();
	ASSERT_NE(mySession, nullptr);
	// The pointer can be kept for the whole test, as there is no connection here and so no
	// disconnect that would replace the screens. The download is played by calling the handler's
	// receiving methods directly.
	TVNVORN_TvNLoginScreenHandler* login = Login();
	ShowLogin(u"", u"");
	EXPECT_EQ(InformationLine(), u"myConnect.gettingDia");

	// A response of 2 bytes keeps the text; a longer one replaces it.
	login->StartStatusTextRequest();
	ASSERT_TRUE(login->ReceiveData("ab", 2, -1));
	login->RequestComplete();
	EXPECT_EQ(InformationLine(), u"myConnect.gettingDia");
	login->StartStatusTextRequest();
	// The 15 bytes are "Up ", the mark <#F00>, "now" and the closing </>; the marks are taken out
	// on decoding, which leaves "Up now".
	ASSERT_TRUE(login->ReceiveData("Up <#F00>now</>", 15, -1));
	login->RequestComplete();
	EXPECT_EQ(InformationLine(), u"Up now");

	// 70 KiB: the first 64 KiB are kept, no byte past them is read.
	login->StartStatusTextRequest();
	const std::string big(70 * 1024, 'x');
	for (size_t at = 0; at < big.size(); at += 4096)
		ASSERT_TRUE(login->ReceiveData(big.data() + at, 4096, -1));
	// Sixteen pieces of 4,096 bytes fill the 65,536 that are held. What comes later is still
	// answered with true, so the transfer isn't broken off, but it adds nothing to the count.
	EXPECT_EQ(login->GetReceivedCount(), 65536u);
	login->RequestComplete();
	EXPECT_EQ(login->GetStatusText().size(), 65536u);

	// The first failure falls back to the secondary address, the next one
	// gives up; after that a failure gives up at once.
	login->StartStatusTextRequest();
	login->RequestFailed(4);
	EXPECT_EQ(1, myLog.CountContaining("Falling back to secondary source."));
	EXPECT_EQ(login->GetStatusText(), u"");
	// Failing again during the same request ends it with the failure text. The request after it
	// shows that the fallback isn't tried twice: the fallback line stays at one, while the line
	// for giving up rises to two.
	login->RequestFailed(4);
	EXPECT_EQ(InformationLine(), u"myConnect.failedToGetDia");
	login->StartStatusTextRequest();
	login->RequestFailed(4);
	EXPECT_EQ(1, myLog.CountContaining("Falling back to secondary source."));
	EXPECT_EQ(2, myLog.CountContaining("Failed to get primary and secondary vornhold status text."));
	EXPECT_EQ(InformationLine(), u"myConnect.failedToGetDia");
}

TEST_F(PLVORN_ClientTest, TheLoginScreensQuestionsAndPages)
{
	TVNVORN_GenericQuestion questions(&myManager, nullptr);
	std::string opened;
	// The link is replaced by one that keeps the address, so no browser is started. It is set
	// before the session is made, and it holds a reference to the local string.
	myLinks.myOpenWebPage = [&opened](const char* anAddress) { opened = anAddress; };
	MakeSession();
	ASSERT_NE(mySession, nullptr);

	// The banner's page: the web host is a host name, the page gets its
	// scheme.
	ShowLogin(u"a+b@example.org", locPassword);
	QG_Event click(&myManager, nullptr);
	click.myWidgetId = s32(QC_HashString("myPlate_Banner"));
	click.myFlags = QG_Event::FLAG_BUTTON_DOWN;
	ASSERT_TRUE(Login()->HandleEvent(click));
	// The web host comes from the test's texts, where a value is its own path, hence
	// "myConnect.webHost" in the place of a host. The language at the end is the data's code.
	EXPECT_EQ(opened, "http://myConnect.webHost/from_ingame/redirect_banner.php?product=0&lang=EN");

	// The reminder asks first; No opens nothing, Yes quits to the page with
	// the address escaped.
	Press("myPasswordReminderButton");
	ASSERT_EQ(questions.GetQueuedCount(), 1);
	EXPECT_EQ(questions.GetFrontMessage(), u"myConnect.PasswordReminder");
	// No also has to clear the handler's pending question, or the second press of the reminder
	// would not be able to ask again.
	questions.Answer(TVNVORN_GenericQuestion::KIND_NO);
	EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update());
	Press("myPasswordReminderButton");
	questions.Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_EQ(std::string(PLVORN_Client::GetPendingWebAddress()), "http://example.org/remind?e=a%2Bb%40example.org");
	EXPECT_EQ(PLVORN_Client::UPDATE_QUIT, mySession->Update());

	// The patch offer asks; a screen that goes takes its questions along.
	Login()->QueryDownloadPatch(1, 2, "patches.txt", "sponsor.txt");
	// The pending question is read before the reminder is pressed, which asks one of its own; the
	// queue then holds both.
	EXPECT_EQ(Login()->GetPendingQuestion(), TVNVORN_TvNLoginScreenHandler::QUESTION_PATCH);
	Press("myPasswordReminderButton");
	EXPECT_EQ(questions.GetQueuedCount(), 2);
	mySession.reset();
	// Destroying the session destroys the login handler, which withdraws its questions. The answer
	// given afterwards finds an empty queue and must not reach a handler that no longer exists.
	EXPECT_EQ(questions.GetQueuedCount(), 0);
	questions.Answer(TVNVORN_GenericQuestion::KIND_YES);
}

TEST(TVNVORN_TvNLoginScreenHandler, TheStatusTextIsShownWithoutMarkupOrControls)
{
	struct Case
	{
		std::string myBytes;
		std::u16string myShown;
	};
	// Rows with zero bytes give their length, as a plain literal would end at the first zero. FF
	// FE at the start marks two-byte characters, whose odd last byte is dropped; without it a byte
	// is one character, E9 becoming U+00E9. A zero ends the text, a mark without its closing part
	// stays, and a line end or tab becomes one blank. The last literal is split so that "d" isn't
	// read as part of \x7F.
	const Case cases[] = {
		{"plain", u"plain"},
		{std::string("\xFF\xFEh\0i\0", 6), u"hi"},
		{std::string("\xFF\xFEh\0i\0!", 7), u"hi"},
		{std::string("\xFF\xFEh\0\0\0x\0", 8), u"h"},
		{std::string("ab\0cd", 5), u"ab"},
		{"\xE9t\xE9", u"\u00E9t\u00E9"},
		{"<#F00>red</> text", u"red text"},
		{"<#F00> alone", u"<#F00> alone"},
		{"a\r\nb\tc\x01\x7F" "d", u"a b cd"},
	};
	for (const Case& each : cases)
	{
		SCOPED_TRACE(each.myBytes);
		EXPECT_EQ(TVNVORN_TvNLoginScreenHandler::DecodeStatusText(
					  reinterpret_cast<const u8*>(each.myBytes.data()), u32(each.myBytes.size())),
			each.myShown);
	}
}

TEST(TVNVORN_TvNLoginScreenHandler, AddressesAreEscapedAndGetTheirScheme)
{
	// Letters, digits and "-._~" stay as they are and the rest is written as the bytes of its
	// UTF-8 form: U+00E9 is the two bytes C3 and A9, so it gives "%C3%A9".
	const std::pair<const char16_t*, const char*> escaped[] = {
		{u"a+b@c/d?e", "a%2Bb%40c%2Fd%3Fe"},
		{u"Az09-._~", "Az09-._~"},
		{u"x&y=z#w %", "x%26y%3Dz%23w%20%25"},
		{u"\u00E9", "%C3%A9"},
		{u"", ""},
	};
	for (const auto& [text, encoded] : escaped)
		EXPECT_EQ(TVNVORN_TvNLoginScreenHandler::PercentEncode(text), encoded);
	EXPECT_EQ(TVNVORN_TvNLoginScreenHandler::WithScheme("host/path"), "http://host/path");
	// An address that already has a scheme is left alone, so https is not turned into http.
	EXPECT_EQ(TVNVORN_TvNLoginScreenHandler::WithScheme("https://host/path"), "https://host/path");
}

TEST_F(PLVORN_ClientTest, TheFirstRunTutorialIsAskedOnceAndTheBenchmarkRunsAfterALogout)
{
	TVNVORN_GenericQuestion questions(&myManager, nullptr);
	PLCO_Profile profile(nullptr);
	int saves = 0;
	// A marker is used instead of an empty string so that a link called with an empty name can be
	// told from one that was not called.
	std::string tutorial = "(none)";
	std::string benchmark = "(none)";
	myLinks.myProfile = &profile;
	myLinks.mySaveProfile = [&saves] { ++saves; };
	myLinks.myStartTutorial = [&tutorial](const char* aMap) { tutorial = aMap; };
	myLinks.myStartBenchmark = [&benchmark](const char* aFile) { benchmark = aFile; };
	MakeSession();
	ASSERT_NE(mySession, nullptr);

	// Asked at the login's activation and gone, unanswered, with the login
	// screen; asked again at its next showing.
	ASSERT_FALSE(profile.GetGameOptions().mySkipTutorialFlag);
	ShowLogin(u"", u"");
	ASSERT_EQ(questions.GetQueuedCount(), 1);
	// Closing the screen withdraws the question without counting as an answer: the profile's skip
	// flag stays unset, and that flag is what decides at the next showing.
	ASSERT_TRUE(myManager.DeactivateGui(s32(QC_HashString("New_TvN_Login_WIP"))));
	EXPECT_EQ(questions.GetQueuedCount(), 0);
	// Yes without a tutorial map starts nothing, and the question is not
	// asked again.
	ShowLogin(u"", u"");
	ASSERT_EQ(questions.GetQueuedCount(), 1);
	EXPECT_EQ(Login()->GetPendingQuestion(), TVNVORN_TvNLoginScreenHandler::QUESTION_TUTORIAL);
	questions.Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_EQ(tutorial, "(none)");
	// The answer is what sets the flag, even though no tutorial could be started, and the profile
	// is saved once for it. The showing below then asks nothing.
	EXPECT_TRUE(profile.GetGameOptions().mySkipTutorialFlag);
	EXPECT_EQ(saves, 1);
	ASSERT_TRUE(myManager.DeactivateGui(s32(QC_HashString("New_TvN_Login_WIP"))));
	ShowLogin(u"", u"");
	EXPECT_EQ(questions.GetQueuedCount(), 0);

	// The benchmark asked for with a logout runs at the login's next update.
	LogIn();
	// The wish for the benchmark has to outlast the change of screens: it is made while logged in,
	// and it is carried out by the update inside ShowLogin, which also closes the login screen
	// again.
	mySession->LogoutAndRunBenchmark();
	EXPECT_EQ(2, UpdatesToLoginScreen());
	ShowLogin(u"", u"");
	EXPECT_EQ(benchmark, "");
	EXPECT_FALSE(IsActive("New_TvN_Login_WIP"));
}

// A client too old for the service (account answer 20) is offered the
// patch; yes opens the download dialog, which takes the list's longest step
// for its language and version, shows the sponsor text, resumes the part
// left from before 16,384 bytes before its end and offers to install. The
// list gives no matching digest, so Install quits and nothing is started;
// the patch is never executable.
TEST_F(PLVORN_ClientTest, AnOldClientDownloadsThePatchAndInstallStartsNothingUnproven)
{
	TVNVORN_GenericQuestion questions(&myManager, nullptr);
	const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
	const std::string savedDocuments = documents ? documents : "";
	// The download paths are built below the documents folder, so this keeps them inside the
	// test's own. The old value is copied first, as setenv may invalidate the pointer.
	setenv("XDG_DOCUMENTS_DIR", myFolder.Path().c_str(), 1);
	{
		std::ifstream file(TVN_SOURCE_DIR "/data/gui/online_options.zadiv");
		std::stringstream text;
		text << file.rdbuf();
		std::string source = text.str();
		const size_t skin = source.find("\tmySkinFile");
		source.erase(skin, source.find('\n', skin) + 1 - skin);
		std::ofstream("options.zadiv") << source;
		ASSERT_TRUE(ZadivToIce::Priv_ConvertZadivToIce("options.zadiv", "options.ice"));
		ASSERT_TRUE(myManager.LoadScript("options.ice", false));
	}
	std::string patch;
	// The letters repeat after 26 bytes, with neighbours seven apart, "A" then "H". If the resumed
	// piece were joined at 20,000 instead of 3,616, both the length and the order of the letters
	// would be wrong, so the final comparison finds it.
	for (int at = 0; at < 40000; ++at)
		patch.push_back(char('A' + at * 7 % 26));
	// Gives the bytes as hexadecimal digits, because the sponsor text holds zero bytes that could
	// not stand in the control line. The loop variable is unsigned so that FF prints as "ff" and
	// isn't widened to a negative number; the third character of pair is the closing zero.
	auto hex = [](const std::string& aBytes) {
		std::string text;
		char pair[3];
		for (const unsigned char byte : aBytes)
		{
			std::snprintf(pair, sizeof(pair), "%02x", byte);
			text += pair;
		}
		return text;
	};
	const std::string web = "http://127.0.0.1:" + QVH_TestService::Field(myService->Must(R"({"op": "web_start"})"), "port");
	const std::string wrongDigest(48, 'A');
	// For EN at version 134 the lines to 135 and 137 fit, with steps of 1 and 3, so the two 137
	// lines remain. DE and the line from 133 reach 140 but belong to another language and version,
	// and the last line has no target. One 137 line carries a wrong digest and the other none, so
	// neither can prove the patch.
	const std::string list = "# protocol 134\nEN 134 135 " + web + "/one/small.bin\nEN 134 137 " + web + "/a/patch137.bin "
		+ wrongDigest + "\nEN 134 137 " + web + "/b/patch137.bin\nDE 134 140 " + web + "/de/patch140.bin\nEN 133 140 "
		+ web + "/old/patch140.bin\nEN 134\n";
	for (const auto& [path, body] : std::vector<std::pair<std::string, std::string>>{
			 {"/list.txt", list}, {"/sponsor_EN.txt", std::string("\xFF\xFEH\0i\0", 6)}})
		(void)myService->Must(R"({"op": "download_file", "path": ")" + path + R"(", "hex": ")" + hex(body) + "\"}");
	// The patch from a file: the control line stays short.
	std::ofstream(myFolder.Path() + "/served.bin", std::ios::binary) << patch;
	for (const char* path : {"/a/patch137.bin", "/b/patch137.bin"})
		(void)myService->Must(std::string(R"({"op": "download_file", "path": ")") + path + R"(", "file": ")" + myFolder.Path()
			+ "/served.bin\"}");
	// The part of an earlier run: 20,000 bytes.
	const std::string temporary = TVNVORN_ContentDownloadDialog::GetContentDownloadTempPath("http://h/patch137.bin", "patches/");
	// Checked before anything is created, so that a wrong path stops the test instead of leaving
	// folders and files in a real documents folder.
	ASSERT_EQ(temporary.rfind(myFolder.Path(), 0), 0u) << temporary;
	std::filesystem::create_directories(std::filesystem::path(temporary).parent_path());
	std::ofstream(temporary, std::ios::binary) << patch.substr(0, 20000);

	MakeSession();
	ASSERT_NE(mySession, nullptr);
	myService->Must(R"({"op": "account_script", "query": 2, "type": 20, "values": [1, 2], "texts": [")" + web
		+ R"(/list.txt", ")" + web + R"(/sponsor_LANGCODE.txt"]})");
	ShowLogin(u"player@example.org", locPassword);
	mySession->Login("player@example.org", locPassword, 7001);
	// The service refuses the version and the session goes back to the
	// login screen; the question waits for the player.
	bool backFlag = false;
	// Pump doesn't fit here, since the answer UPDATE_DISCONNECTED is expected on the way. It is
	// given by a single update, so the flag holds on to it, and once it is set the session isn't
	// updated again while the question is waited for.
	ASSERT_TRUE(QVH_TestService::PumpUntil([this, &backFlag] { backFlag = backFlag || mySession->Update() == PLVORN_Client::UPDATE_DISCONNECTED; },
		[&questions, &backFlag] { return backFlag && questions.GetQueuedCount() == 1; }));
	questions.Answer(TVNVORN_GenericQuestion::KIND_YES);
	TVNVORN_ContentDownloadDialog* dialog = TVNVORN_ContentDownloadDialog::GetInstance();
	ASSERT_NE(dialog, nullptr);
	ASSERT_TRUE(IsActive("VornholdPatchDownloadScreen_WIP")) << LogText();
	// The dialog is driven from within the condition, so session and dialog advance in turn. A
	// failed state ends the wait too, and the assertion after it then reports the log at once.
	ASSERT_TRUE(Pump([dialog] {
		(void)dialog->Update();
		return dialog->IsFinished() || dialog->GetState() == TVNVORN_ContentDownloadDialog::STATE_FAILED;
	})) << LogText();
	ASSERT_TRUE(dialog->IsFinished()) << LogText();
	const std::string chosen = dialog->GetChosen().myAddress;
	EXPECT_TRUE(chosen == web + "/a/patch137.bin" || chosen == web + "/b/patch137.bin") << chosen;
	const std::string requests = QVH_TestService::Field(myService->Must(R"({"op": "download_requests"})"), "requests");
	// The part on disk has 20,000 bytes and the last 16,384 are fetched again, so the request must
	// start at 20,000 - 16,384 = 3,616.
	EXPECT_NE(requests.find(chosen.substr(web.size()) + "@3616"), std::string::npos) << requests;
	QG_TextList* sponsor =
		myManager.GetGuiById(s32(QC_HashString("VornholdPatchDownloadScreen_WIP")))->GetWidget<QG_TextList>("mySponsorTextList", true);
	QC_Str<char16_t> shown;
	ASSERT_TRUE(sponsor && sponsor->GetItemText(0, shown));
	EXPECT_EQ(std::u16string(shown.GetText()), u"Hi");

	// Install: the whole patch, owner read and write only, handed over
	// with the list's digest, which it does not match.
	QG_Event press(&myManager, nullptr);
	// Once the download is finished, the same button that cancels it serves as Install.
	press.myWidgetId = s32(QC_HashString("myButton_CancelButton"));
	press.myFlags = QG_Event::FLAG_PRESS_TAKEN;
	(void)dialog->HandleEvent(press);
	EXPECT_EQ(PLVORN_Client::UPDATE_QUIT, mySession->Update());
	// The finished file has the temporary path without its last four characters.
	const std::string installed = temporary.substr(0, temporary.size() - 4);
	EXPECT_EQ(std::string(PLVORN_Client::GetPendingPatchFile()), installed);
	std::ifstream file(installed, std::ios::binary);
	// The file is made of the first 3,616 bytes kept from the part and the rest from the server,
	// so comparing all of it checks the seam.
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), patch);
	// The comparison is for equality, so an execute bit, or any right for group or others, would
	// fail it.
	EXPECT_EQ(std::filesystem::status(installed).permissions(),
		std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
	EXPECT_FALSE(PLVORN_Client::IsPendingPatchProven());
	// Only the digest of the file itself would let it start.
	mySession->ForcePatchInstallation(installed.c_str(), TVNVORN_ContentDownloadDialog::DigestOfFile(installed.c_str()).c_str());
	EXPECT_TRUE(PLVORN_Client::IsPendingPatchProven());
	mySession->ForcePatchInstallation(installed.c_str(), "");
	EXPECT_FALSE(PLVORN_Client::IsPendingPatchProven());

	// Again with a part left and a server that ignores the range: that
	// transfer fails, its part is deleted and the retry starts at 0.
	std::filesystem::remove(installed);
	std::ofstream(temporary, std::ios::binary) << patch.substr(0, 20000);
	for (const char* path : {"/a/patch137.bin", "/b/patch137.bin"})
		(void)myService->Must(std::string(R"({"op": "download_file", "path": ")") + path + R"(", "file": ")" + myFolder.Path()
			+ "/served.bin\", \"ignore_range\": true}");
	// The dialog is still open from the first round; it is closed here so that Start begins from a
	// closed screen.
	ASSERT_TRUE(myManager.DeactivateGui(dialog->GetGuiId()));
	dialog->Start((web + "/list.txt").c_str(), (web + "/sponsor_LANGCODE.txt").c_str());
	// (The session wants to quit since Install: only the dialog runs.)
	ASSERT_TRUE(QVH_TestService::PumpUntil([dialog] { (void)dialog->Update(); },
		[dialog] { return dialog->IsFinished() || dialog->GetState() == TVNVORN_ContentDownloadDialog::STATE_FAILED; }))
		<< LogText();
	ASSERT_TRUE(dialog->IsFinished()) << LogText();
	EXPECT_EQ(dialog->GetRetryCount(), 1);
	// The service keeps adding to its list of requests, so the length of the earlier answer is cut
	// off and only the second round remains.
	const std::string again = QVH_TestService::Field(myService->Must(R"({"op": "download_requests"})"), "requests").substr(requests.size());
	// (Each round draws one of the two lines again.)
	const size_t resumed = again.find("/patch137.bin@3616");
	ASSERT_NE(resumed, std::string::npos) << again;
	// Searching from the resumed request onwards checks the order as well: first the attempt at
	// 3,616, then, after its part was deleted, the one at 0.
	EXPECT_NE(again.find("/patch137.bin@0", resumed), std::string::npos) << again;
	std::ifstream temporaryFile(temporary, std::ios::binary);
	// Install isn't pressed in this round, so the complete patch is still under its temporary
	// name.
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(temporaryFile), std::istreambuf_iterator<char>()), patch);
	if (savedDocuments.empty())
		unsetenv("XDG_DOCUMENTS_DIR");
	else
		setenv("XDG_DOCUMENTS_DIR", savedDocuments.c_str(), 1);
}

// The patch list: the longest step for the language (exact) and the
// running version; equal steps are all candidates, a step of 0 still counts.
TEST(TVNVORN_ContentDownloadDialog, ThePatchListGivesTheLongestStepForTheLanguageAndVersion)
{
	struct Case
	{
		const char* myName;
		std::string myList;
		std::vector<std::string> myAddresses;
	};
	const std::string digest(48, 'b');
	// In the first row the line to 135 loses to the two to 137, whose order is kept. The others
	// drop out by language, by starting version, by the "#" in front, or, for the line to 160,
	// because it has no address.
	const Case cases[] = {
		{"the two 137 lines of EN from 134",
			"EN 134 135 http://h/135\nEN 134 137 http://h/a137 " + digest + "\nEN 134 137 http://h/b137\nDE 134 140 http://h/de\n"
			"EN 133 140 http://h/old\n#EN 134 150 http://h/comment\nEN 134 160\n",
			{"http://h/a137", "http://h/b137"}},
		{"a step of 0", "EN 134 134 http://h/same\n", {"http://h/same"}},
		{"the language is exact", "en 134 137 http://h/lower\n", {}},
		{"a carriage return is no part of the address", "EN 134 135 http://h/crlf\r\n", {"http://h/crlf"}},
		{"nothing", "", {}},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		std::vector<std::string> addresses;
		for (const TVNVORN_ContentDownloadDialog::Candidate& candidate : TVNVORN_ContentDownloadDialog::FindPatches(test.myList, "EN", 134))
			addresses.push_back(candidate.myAddress);
		EXPECT_EQ(addresses, test.myAddresses);
	}
	const std::vector<TVNVORN_ContentDownloadDialog::Candidate> found =
		TVNVORN_ContentDownloadDialog::FindPatches(cases[0].myList, "EN", 134);
	ASSERT_EQ(found.size(), 2u);
	// Digests come back in capitals whatever the list wrote, so a later comparison need not mind
	// the case. A line without one still is a candidate, with an empty digest.
	EXPECT_EQ(found[0].myDigest, std::string(48, 'B'));
	EXPECT_EQ(found[1].myDigest, "");
}

// Names taken from download addresses stay inside their folder.
TEST(TVNVORN_ContentDownloadDialog, DownloadNamesKeepToTheirFolder)
{
	struct Case
	{
		const char* myAddress;
		const char* myName;
	};
	// The name is what follows the last slash, or the whole text if there is none. Names with a
	// backslash, a blank, a percent sign or a leading dot are refused as a whole and not repaired,
	// so "x.sdf%00" does not become "x.sdf".
	const Case cases[] = {
		{"http://h/maps/harbor.sdf", "harbor.sdf"},
		{"http://h/maps/..\\x.sdf", ""},
		{"http://h/maps/..\\..\\x.sdf", ""},
		{"http://h/maps/.hidden.sdf", ""},
		{"http://h/maps/", ""},
		{"http://h/maps/a b.sdf", ""},
		{"http://h/maps/x.sdf%00", ""},
		{"plain-name_1.0.sdf", "plain-name_1.0.sdf"},
	};
	for (const Case& test : cases)
		EXPECT_EQ(TVNVORN_SafeDownloadName(test.myAddress), test.myName) << test.myAddress;
	// The longest name taken has 200 characters; one more is refused and not cut to length, since
	// cutting could make two addresses share a file.
	EXPECT_EQ(TVNVORN_SafeDownloadName(("http://h/" + std::string(200, 'a')).c_str()), std::string(200, 'a'));
	EXPECT_EQ(TVNVORN_SafeDownloadName(("http://h/" + std::string(201, 'a')).c_str()), "");
}
