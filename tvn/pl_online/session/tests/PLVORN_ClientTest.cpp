// The session controller against the test service (tools/onlinesvc, a
// process of its own) on the scripted clock: the offline answers, a login
// to the online main menu, the failed logins, a logout, a killed service
// and the session destroyed while logged in. Its texts come from a data
// folder of the test's own.
#include "PLVORN_Client.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_OptionList.h"
#include "QC_CommandLine.h"
#include "QG_Factory.h"
#include "QG_Manager.h"
#include "QN_Message.h"
#include "QVH_AccountProxy.h"
#include "QVH_Chat.h"
#include "QVH_MasterConnection.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_OnlineSettings.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"
#include "TVNVORN_Connecting.h"
#include "TVNVORN_LogosScreenHandler.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace
{
	const char16_t* const locPassword = u"hunter2-secret";

	// The session's texts: the data root naming the text file, and the
	// texts the tests look for (their key as their text), with the ranks.
	void WriteSessionData(bool aWithTextFlag)
	{
		std::ofstream("roottypes.zadiv") << "CLASS VornholdInfo\n{\n\tTEXT myVornholdTextFile\n\tTEXT myLanguageCode\n}\n";
		std::ofstream("root.zadiv") << "INCLUDE roottypes.zadiv\nVornholdInfo myVornholdInfo\n{\n"
									   "\tmyVornholdTextFile vornholdtext.ice\n\tmyLanguageCode \"EN\"\n}\n";
		if (!aWithTextFlag)
			return;
		const char* const connect[] = {"Connecting", "LoggingIn", "PasswordReminder", "RetrievingProfiles"};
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
		for (int level = 0; level < 19; ++level)
			text += "\tRankDefinition level" + std::to_string(level) + "\n";
		text += "}\nCLASS VornholdText\n{\n\tConnectTexts myConnect\n\tStatusTexts myVornholdStatusMessages\n"
				"\tErrorTexts myErrors\n\tRankDefinitions myRankDefinitions\n}\n";
		std::ofstream("texttypes.zadiv") << text;
		text = "INCLUDE texttypes.zadiv\nVornholdText myVornholdText\n{\n\tmyConnect\n\t{\n";
		for (const char* key : connect)
			text += std::string("\t\t") + key + " \"myConnect." + key + "\"\n";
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

	class PLVORN_ClientTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myService->IsRunning());
			myOldFolder = std::filesystem::current_path();
			std::filesystem::current_path(myFolder.Path());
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
			QVH_OnlineSettings& settings = QVH_OnlineSettings::Get();
			mySavedSettings = settings;
			settings.myPrimaryHost.Assign("127.0.0.1");
			settings.myPort = myService->GetPort();
		}
		void TearDown() override
		{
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
			std::error_code ignored;
			std::filesystem::current_path(myOldFolder, ignored);
		}

		void MakeSession(bool aWithTextFlag = true)
		{
			WriteSessionData(aWithTextFlag);
			myRoot = Ice::Create("root.ice");
			ASSERT_NE(myRoot, nullptr) << LogText();
			mySession.reset(PLVORN_Client::Create(myRoot, &myManager, &myErrors, nullptr));
		}
		// Updates the session until aDone, each answer 0 (checked).
		bool Pump(const std::function<bool()>& aDone)
		{
			return QVH_TestService::PumpUntil([this] { EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update()); },
				aDone);
		}
		// Updates until one answers 3; the updates run.
		int UpdatesToLoginScreen()
		{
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
			return myService->Request(R"({"op": "journal"})").find(aText) != std::string::npos;
		}
		// A login with the test password up to the online main menu.
		void LogIn()
		{
			mySession->Login("player@example.org", locPassword, 7001);
			ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); }));
			// The online-ready message reaches the service, whose answer
			// shows the online screens.
			ASSERT_TRUE(Pump([this] { return JournalHas("sent 106"); }));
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
			PLCO_OptionList::Item* item = PLCO_OptionList::GetCurrent(&myErrors);
			return item ? std::string(item->myText.begin(), item->myText.end()) : std::string();
		}
		s32 CurrentCode()
		{
			PLCO_OptionList::Item* item = PLCO_OptionList::GetCurrent(&myErrors);
			return item ? item->myCode : 0;
		}

		LogCapture myLog;
		std::optional<QVH_TestService> myService{std::in_place};
		TestTempFolder myFolder;
		std::filesystem::path myOldFolder;
		std::string mySavedRuntime;
		bool mySavedTypeChecking = false;
		bool mySavedCompression = false;
		QVH_TestClock myClock;
		QVH_OnlineSettings mySavedSettings;
		PLCO_OptionList myErrors;
		QG_Factory myFactory;
		QG_Manager myManager{myFactory};
		Ice* myRoot = nullptr;
		std::unique_ptr<PLVORN_Client> mySession;
	};
} // namespace

TEST_F(PLVORN_ClientTest, OfflineItAnswersAsTheApplicationExpects)
{
	// Without its texts there is no session.
	MakeSession(false);
	EXPECT_EQ(mySession, nullptr);
	EXPECT_EQ(PLVORN_Client::GetInstance(), nullptr);
	EXPECT_EQ(1, myLog.CountContaining("PLVORN_Client::Init(): Failed to load VornholdText: vornholdtext.ice"));
	Ice::DeleteOwned(&myRoot);

	MakeSession();
	ASSERT_NE(mySession, nullptr);
	EXPECT_EQ(PLVORN_Client::GetInstance(), mySession.get());
	EXPECT_NE(QVH_OnlineOptions::GetInstance(), nullptr);
	EXPECT_NE(TVNVORN_Connecting::GetInstance(), nullptr);
	EXPECT_NE(TVNVORN_LogosScreenHandler::GetInstance(), nullptr);
	for (int update = 0; update < 3; ++update)
		EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update());
	EXPECT_FALSE(mySession->IsConnected());
	mySession->DisplayConnectionErrorMessageIfNeeded();
	EXPECT_EQ(myErrors.GetCount(), 0u);
	EXPECT_EQ(std::string(mySession->GetRankIcon(25)), "rank18.dds");
	EXPECT_EQ(std::u16string(mySession->GetRankName(3)), u"Rank 3");
	EXPECT_EQ(std::string(mySession->GetLanguageCode()), "EN");
	QC_CommandLine::Destroy();
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -langcode de"));
	EXPECT_EQ(std::string(mySession->GetLanguageCode()), "DE");
	QC_CommandLine::Destroy();

	mySession->ForceBrowserInvocation("http://example.org/page");
	EXPECT_EQ(PLVORN_Client::UPDATE_QUIT, mySession->Update());
	EXPECT_EQ(std::string(PLVORN_Client::GetPendingWebAddress()), "http://example.org/page");
	mySession->ForcePatchInstallation("patch.run");
	EXPECT_EQ(std::string(PLVORN_Client::GetPendingWebAddress()), "");
	EXPECT_EQ(std::string(PLVORN_Client::GetPendingPatchFile()), "patch.run");

	mySession.reset();
	EXPECT_EQ(PLVORN_Client::GetInstance(), nullptr);
	EXPECT_EQ(QVH_OnlineOptions::GetInstance(), nullptr);
	EXPECT_EQ(TVNVORN_LogosScreenHandler::GetInstance(), nullptr);
}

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
	EXPECT_EQ(std::string(mySession->GetMetrics()[0].myKey.GetText()), "#timelogin");
	EXPECT_EQ(std::string(mySession->GetMetrics()[1].myKey.GetText()), "#netlatency");
	EXPECT_EQ(1, myLog.CountContaining("PLVORN_Client::OnLoginResponse: Login OK."));
	EXPECT_EQ(1, myLog.CountContaining("QVH_ServerToClientStatusMessages::LOGIN_OK"));
	// What the service heard: the login, then messaging's requests, the
	// contacts, the communication options, online and the ready message.
	std::string journal = myService->Request(R"({"op": "journal"})");
	EXPECT_LT(journal.find("sent 2"), journal.find("sent 26"));
	EXPECT_LT(journal.find("sent 26"), journal.find("sent 37"));
	EXPECT_LT(journal.find("sent 37"), journal.find("sent 80 "));
	EXPECT_LT(journal.find("sent 80 "), journal.find("sent 106"));
	EXPECT_NE(mySession->GetChat(), nullptr);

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
	EXPECT_EQ(QVH_MasterConnection::PeekInstance(), nullptr);
	EXPECT_NE(QVH_OnlineOptions::GetInstance(), nullptr);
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
		EXPECT_EQ(line.find("h\0u\0n", 0, 5), std::string::npos) << line;
	}
}

TEST_F(PLVORN_ClientTest, AFailedLoginShowsItsTextAndReturnsToTheLoginScreen)
{
	MakeSession();
	ASSERT_NE(mySession, nullptr);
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
		++client;
		ASSERT_TRUE(Pump([this] { return mySession->IsDisconnectRequested(); }));
		EXPECT_EQ(CurrentError(), each.myText);
		EXPECT_EQ(1, myLog.CountContaining(each.myLog));
		EXPECT_FALSE(mySession->IsLoggedIn());
		EXPECT_EQ(2, UpdatesToLoginScreen());
		EXPECT_EQ(mySession->GetDisconnectReason() & PLVORN_Client::REASON_USER_AWARE,
			each.myScript.find("135") == std::string::npos ? PLVORN_Client::REASON_USER_AWARE : 0u);
		mySession->DisplayConnectionErrorMessageIfNeeded();
		myService->Must(R"({"op": "closed", "client": )" + std::to_string(client) + R"(, "timeout": 10})");
	}
	EXPECT_EQ(1, myLog.CountContaining("VORNHOLD SERVER ERROR ###\nDisconnecting."));

	// A profile to choose keeps the connection for the profile to come.
	myService->Must(R"({"op": "account_script", "query": 2, "status": 133, "success": 0})");
	const int answered = myLog.CountContaining("OnLoginResponse()") + 1;
	mySession->Login("player@example.org", locPassword, 0);
	ASSERT_TRUE(Pump([this, answered] { return myLog.CountContaining("OnLoginResponse()") == answered; }));
	EXPECT_FALSE(mySession->IsDisconnectRequested());
	EXPECT_TRUE(mySession->IsConnected());

	// A login soon after takes the same connection; one after 240 s
	// without sending makes a new one, and goes on to its end.
	mySession->Login("player@example.org", locPassword, 7001);
	ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); }));
	EXPECT_EQ(myService->Request(R"({"op": "journal"})").find("client " + std::to_string(client + 2)),
		std::string::npos);
	myClock.Advance(240);
	mySession->Login("player@example.org", locPassword, 7001);
	EXPECT_EQ(1, myLog.CountContaining("FORCING DELETION OF MASTER CONNECTION"));
	EXPECT_FALSE(mySession->IsLoggedIn());
	ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); }));
	EXPECT_NE(myService->Request(R"({"op": "journal"})").find("client " + std::to_string(client + 2)),
		std::string::npos);
}

TEST_F(PLVORN_ClientTest, AKilledServiceEndsTheSessionWithTheErrorText)
{
	MakeSession();
	ASSERT_NE(mySession, nullptr);
	LogIn();
	myService.reset();
	// The failing update answers 0; the next carries the disconnect out;
	// the one after answers 3.
	ASSERT_TRUE(QVH_TestService::PumpUntil([this] { EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update()); },
		[this] { return myLog.CountContaining("Masterconnection failed.\nVirtual mem: ") == 1; }));
	EXPECT_TRUE(mySession->GetDisconnectReason() & PLVORN_Client::REASON_ERROR);
	EXPECT_EQ(2, UpdatesToLoginScreen());
	EXPECT_EQ(QVH_Messaging::GetInstance(), nullptr);
	mySession->DisplayConnectionErrorMessageIfNeeded();
	EXPECT_EQ(CurrentError(), "myErrors.myKLXErrorOccured");
	EXPECT_EQ(mySession->GetDisconnectReason(), 0u);
}

TEST_F(PLVORN_ClientTest, DestroyedWhileLoggedInItTakesItsServicesAlong)
{
	MakeSession();
	ASSERT_NE(mySession, nullptr);
	LogIn();
	// A disconnect requested but not carried out by an update, as at
	// shutdown: the destructor carries it out.
	mySession->Logout();
	mySession.reset();
	EXPECT_EQ(QVH_Messaging::GetInstance(), nullptr);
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
		myService->Must(std::string(R"({"op": "account_script", "query": )") + (each.myCreateFlag ? "4" : "16") + ", "
			+ each.myScript + "}");
		if (each.myCreateFlag)
			mySession->CreateAccount("new@example.org", locPassword, "SE", true, false);
		else
			mySession->RetrieveProfilesForAccount("player@example.org", locPassword);
		EXPECT_EQ(CurrentError(), "");
		ASSERT_TRUE(Pump([this] { return !CurrentError().empty(); }));
		EXPECT_EQ(CurrentError(), each.myText);
		EXPECT_EQ(CurrentCode(), each.myCode);
		EXPECT_EQ(mySession->IsDisconnectRequested(), each.myDisconnectFlag);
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
