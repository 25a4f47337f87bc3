// The account screens in the session against the test service
// (tools/onlinesvc) and a local HTTP server for the terms, both processes
// of their own, on the scripted clock, with the account and online GUI
// files of data/gui (compiled without their skin, over the GUI tests'
// logging drawer) driven by the GUI manager: a login that needs a profile
// adds one and logs in with it, the profile list with five profiles and a
// removal, and an account made after its terms were read to their end.
#include "PLVORN_Client.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_OptionList.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TestSupport.h"
#include "QG_TextList.h"
#include "QN_Message.h"
#include "QN_NetRequester.h"
#include "QN_TestSupport.h"
#include "QVH_AccountProxy.h"
#include "QVH_OnlineSettings.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"
#include "TVNVORN_LicenceScreenHandler.h"
#include "TVNVORN_LoginLinks.h"
#include "TVNVORN_ManageProfiles.h"
#include "TVNVORN_OnlineGuiSource.h"
#include "TVNVORN_QuestionYesNo.h"
#include "TVNVORN_TvNCreateAccountScreenHandler.h"
#include "TVNVORN_TvNLoginScreenHandler.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace
{
	// The log checks at the end of two tests search for "hunter2", the start of this text. Change
	// both together, or those checks pass without testing anything.
	const char16_t* const locFlowPassword = u"hunter2-secret";
	// A terms text longer than the list: UTF-16 after FF FE.
	std::string locFlowWideFile(const std::u16string& aText)
	{
		// The low byte of a character goes first, to match the FF FE mark: U+00FC becomes FC 00
		// and "A" becomes 41 00. A character beyond 16 bits is already two units in a u16string,
		// and each unit is written the same way.
		std::string bytes = "\xff\xfe";
		for (const char16_t character : aText)
		{
			bytes.push_back(char(character & 0xFF));
			bytes.push_back(char(character >> 8));
		}
		return bytes;
	}

	// Runs one session in this process against the test service and the web server. SetUp changes
	// process-wide state (message flags, clock, computer name, online settings, XDG_RUNTIME_DIR),
	// so what it changes there has to be put back in TearDown, or later tests in the same process
	// inherit it. The tests script the service's answers, drive the screens with Press and Pump,
	// and then read with Queries what the service received.
	class PLVORN_AccountFlowsTest : public QG_GuiTestBase
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myService->IsRunning());
			// Registered before the scripts are loaded below, so that a PLP_Button named in them
			// can be made, here as a plain QG_Button.
			myFactory.RegisterKind<QG_Button>("PLP_Button");
			myDrawer.myFonts = {"Small", "Big"};
			ZadivToIce::Install();
			mySavedTypeChecking = QN_Message::GetTypeChecking();
			mySavedCompression = QN_Message::GetCompression();
			QN_Message::SetTypeChecking(false);
			QN_Message::SetCompression(true);
			QVH_Clock::Set(&myClock);
			QVH_AccountProxy::SetComputerName("testhost");
			QVH_OnlineSettings& settings = QVH_OnlineSettings::Get();
			// A copy of the whole settings, taken before the host and port are changed. TearDown
			// assigns it back, so a test may change other settings too.
			mySavedSettings = settings;
			settings.myPrimaryHost.Assign("127.0.0.1");
			settings.myPort = myService->GetPort();
			const char* runtime = std::getenv("XDG_RUNTIME_DIR");
			// Copied into a string because the pointer from getenv may not outlive the setenv
			// below. An unset variable is kept as empty text, which TearDown takes as the sign to
			// unset it again.
			mySavedRuntime = runtime ? runtime : "";
			setenv("XDG_RUNTIME_DIR", myFixture.myFolder.Path().c_str(), 1);

			// The pages: UTF-16 terms of many lines, an 8-bit privacy text.
			std::filesystem::create_directories("web");
			std::u16string terms = u"Nutzungsbedingungen \u00fcber alles\n";
			for (int line = 0; line < 40; ++line)
				terms += u"<b>Clause</> " + std::u16string(1, char16_t(u'A' + line % 26)) + u": play fair.\n";
			std::ofstream("web/terms.txt", std::ios::binary) << locFlowWideFile(terms);
			// The byte E9 stands alone here, with no FF FE in front, and has to be shown as
			// U+00E9. The escape ends before the "s" because "s" is no hex digit; a following
			// letter from a to f would be read as part of it.
			std::ofstream("web/privacy.txt", std::ios::binary) << "Privacy: caf\xe9s keep no data.\r\nThe end.";
			// The web server has to run before WriteData, which writes its port into the addresses
			// of the two pages.
			ASSERT_TRUE(myWeb.Start((std::filesystem::current_path() / "web").string()));
			ASSERT_NO_FATAL_FAILURE(WriteData());
			ASSERT_TRUE(myFixture.CompileSource("online", TVNVORN_OnlineGuiSource("online.zadiv")));
			ASSERT_TRUE(myFixture.CompileSource("account", TVNVORN_OnlineGuiSource("online_account.zadiv")));
			ASSERT_TRUE(myManager.LoadScript("online.ice", false));
			ASSERT_TRUE(myManager.LoadScript("account.ice", false));
			myLinks.myRequester = QN_NetRequester::Create();
			// WriteData writes only .zadiv sources, so opening root.ice by name relies on
			// ZadivToIce::Install having been called above. The same holds for the
			// vornholdtext.ice that the root names.
			myRoot = Ice::Create("root.ice");
			ASSERT_NE(myRoot, nullptr);
			mySession.reset(PLVORN_Client::Create(myRoot, &myManager, &myErrors, nullptr, &myLinks));
			ASSERT_NE(mySession, nullptr);
			// The login screen holds the account's e-mail and password.
			ASSERT_TRUE(myManager.ActivateGui(s32(QC_HashString("New_TvN_Login_WIP")), QG_Event::NoGuiId()));
			mySession->GetLogin()->SetEmailAndPassword(u"player@example.org", locFlowPassword);
		}
		// GoogleTest calls this even when an ASSERT ended SetUp early, so the requester is tested
		// before it is destroyed. The session goes first because it was created with the root, the
		// links and the manager, which must still exist while it shuts down.
		void TearDown() override
		{
			mySession.reset();
			if (myLinks.myRequester)
				QN_NetRequester::Destroy();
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
		}

		// The data root with the country list, and the texts the screens
		// read (their key as their text, the pages' addresses).
		void WriteData()
		{
			std::ofstream("countries.txt", std::ios::binary)
				<< locFlowWideFile(u"Deutschland;DE\r\nSverige;SE\r\nUnited Kingdom;GB\r\n");
			std::ofstream("roottypes.zadiv") << "CLASS VornholdInfo\n{\n\tTEXT myVornholdTextFile\n\tTEXT myLanguageCode\n"
												"\tTEXT myCountryListFile\n\tLOCTEXT myCountryCode\n}\n";
			std::ofstream("root.zadiv") << "INCLUDE roottypes.zadiv\nVornholdInfo myVornholdInfo\n{\n"
										   "\tmyVornholdTextFile vornholdtext.ice\n\tmyLanguageCode \"EN\"\n"
										   "\tmyCountryListFile countries.txt\n\tmyCountryCode \"GB\"\n}\n";
			const std::string web = "http://127.0.0.1:" + std::to_string(myWeb.GetPort());
			// An empty value stands for the key's own path: "Connecting" gets the text
			// "myConnect.Connecting". A test can then tell from a shown text which key was read.
			// The entries with a value are those whose content matters, such as the page addresses
			// and the question that becomes "Delete Bert?".
			const std::pair<std::string, std::string> connect[] = {{"Connecting", ""}, {"LoggingIn", ""},
				{"RetrievingProfiles", ""}, {"CreatingAccount", ""}, {"CreatingProfile", ""}, {"DeletingProfile", ""},
				{"myTosUrl", web + "/terms.txt"}, {"myPrivacyUrl", web + "/privacy.txt"},
				{"myTosUnavailableError", ""}, {"ConfirmDeleteProfile", "Delete __PROFILENAME__?"},
				{"AlertStrangeProfileName", ""}};
			const char* const status[] = {"AuthFailed_General", "ServerError", "CreateSuccess", "CreateFailed_General"};
			std::string types = "CLASS ConnectTexts\n{\n";
			// The class declarations and the values grow side by side in the same loops, so a key
			// added to one of the arrays is both declared and filled. The braces opened here are
			// closed by the pieces appended further down.
			std::string text = "INCLUDE texttypes.zadiv\nVornholdText myVornholdText\n{\n\tmyConnect\n\t{\n";
			for (const auto& [key, value] : connect)
			{
				types += "\tLOCTEXT " + key + "\n";
				text += "\t\t" + key + " \"" + (value.empty() ? "myConnect." + key : value) + "\"\n";
			}
			types += "}\nCLASS StatusTexts\n{\n";
			text += "\t}\n\tmyVornholdStatusMessages\n\t{\n";
			for (const char* key : status)
			{
				types += std::string("\tLOCTEXT ") + key + "\n";
				text += std::string("\t\t") + key + " \"myVornholdStatusMessages." + key + "\"\n";
			}
			types += "}\nCLASS RankDefinition\n{\n\tTEXT myIconFile\n\tLOCTEXT myUiName\n}\nCLASS RankDefinitions\n{\n";
			text += "\t}\n\tmyRankDefinitions\n\t{\n";
			// Levels 0 to 18. The profile list test gives Bert rank 30 and expects the picture of
			// level 18, so changing this count changes that expectation.
			for (int level = 0; level < 19; ++level)
			{
				types += "\tRankDefinition level" + std::to_string(level) + "\n";
				text += "\t\tlevel" + std::to_string(level) + "\n\t\t{\n\t\t\tmyIconFile gui/rank" + std::to_string(level)
					+ ".tga\n\t\t\tmyUiName \"Rank " + std::to_string(level) + "\"\n\t\t}\n";
			}
			types += "}\nCLASS VornholdText\n{\n\tConnectTexts myConnect\n\tStatusTexts myVornholdStatusMessages\n"
					 "\tRankDefinitions myRankDefinitions\n}\n";
			text += "\t}\n}\n";
			std::ofstream("texttypes.zadiv") << types;
			std::ofstream("vornholdtext.zadiv") << text;
		}

		bool IsActive(const char* aGui) { return myManager.FindActiveGui(s32(QC_HashString(aGui))); }
		// Gives null when no GUI has the id hashed from aGui, so callers can check the widgets
		// they look up before using them.
		template <typename T> T* Widget(const char* aGui, const char* aName)
		{
			QG_Gui* gui = myManager.GetGuiById(s32(QC_HashString(aGui)));
			return gui ? gui->GetWidget<T>(aName, true) : nullptr;
		}
		// Session and GUI updates until aDone, each session answer 0.
		bool Pump(const std::function<bool()>& aDone)
		{
			// The session must answer UPDATE_NOTHING on each round. Another answer is reported as
			// a failure but does not stop the loop; the result tells only whether aDone came true.
			return QVH_TestService::PumpUntil(
				[this]
				{
					EXPECT_EQ(PLVORN_Client::UPDATE_NOTHING, mySession->Update());
					(void)myManager.Update(&myDevice, true);
				},
				aDone);
		}
		// Hands the event straight to the handler, past the manager and the button. The button's
		// state is not looked at here, so the tests wait for STATE_NORMAL themselves before they
		// press one that can be disabled.
		void Press(QG_Handler& aHandler, const char* aName)
		{
			QG_Event event(&myManager, nullptr);
			event.myWidgetId = s32(QC_HashString(aName));
			event.myFlags = QG_Event::FLAG_BUTTON_DOWN | QG_Event::FLAG_PRESS_TAKEN;
			(void)aHandler.HandleEvent(event);
		}
		// The account queries the service read, by message number, in order.
		std::vector<std::string> Queries(u32 aNumber)
		{
			std::vector<std::string> found;
			const std::string first = myService->Request(R"({"op": "message", "client": 1, "index": 0})");
			// The answer for index 0 is requested just for its total. A missing or non-numeric
			// total becomes 0 through atoi, and the result is then empty.
			const int total = std::atoi(QVH_TestService::Field(first, "total").c_str());
			for (int index = 0; index < total; ++index)
			{
				const std::string message = myService->Request(
					R"({"op": "message", "client": 1, "index": )" + std::to_string(index) + "}");
				// The whole record is read again on each call, so the result covers the test from
				// its start: a count of 1 means one such query so far, not one since the last
				// call.
				if (QVH_TestService::Field(message, "number") == std::to_string(aNumber))
					found.push_back(message);
			}
			return found;
		}

		LogCapture myLog;
		std::optional<QVH_TestService> myService{std::in_place};
		QN_Test::HttpServer myWeb;
		QG_FixtureFolder myFixture;
		std::string mySavedRuntime;
		bool mySavedTypeChecking = false;
		bool mySavedCompression = false;
		QVH_TestClock myClock;
		QVH_OnlineSettings mySavedSettings;
		PLCO_OptionList myErrors;
		// Members are built in this order and destroyed in reverse. The manager therefore exists
		// before the question screen that takes its address, and outlives both that screen and the
		// session.
		QG_Manager myManager{myFactory};
		QG_ScriptedDevice myDevice;
		TVNVORN_QuestionYesNo myQuestions{&myManager};
		TVNVORN_LoginLinks myLinks;
		Ice* myRoot = nullptr;
		std::unique_ptr<PLVORN_Client> mySession;
	};
} // namespace

TEST_F(PLVORN_AccountFlowsTest, ALoginThatNeedsAProfileAddsOneAndLogsInWithIt)
{
	// This answer serves the first login alone: the later one, with the added profile, is expected
	// to succeed without a further script.
	myService->Must(R"({"op": "account_script", "query": 2, "status": 133, "success": 0})");
	myService->Must(
		R"({"op": "account_script", "query": 18, "profiles": [{"name": "abc", "id": 9001}], "last_used": 9001})");
	// Profile 0 means none is chosen yet. The service is expected to see 0 in this login and 9001,
	// the id it gave to "abc", in the next.
	mySession->Login("player@example.org", locFlowPassword, 0);
	ASSERT_TRUE(Pump([this] { return IsActive("New_ManageProfiles_Add"); }));
	EXPECT_FALSE(mySession->IsDisconnectRequested());
	EXPECT_TRUE(mySession->IsAutologin());

	QG_TextInput* name = Widget<QG_TextInput>("New_ManageProfiles_Add", "myTextInput_ProfileName");
	QG_Button* ok = Widget<QG_Button>("New_ManageProfiles_Add", "myButton_OK");
	ASSERT_TRUE(name && ok);
	// Both names have three characters, so the digit makes the difference. Trying the refused name
	// first matters: the wait for STATE_NORMAL then proves that the second name enabled the
	// button, not that it started out enabled.
	name->SetText(u"ab1");
	ASSERT_TRUE(Pump([ok] { return ok->GetState() == QG_Widget::STATE_DISABLED; }));
	name->SetText(u"abc");
	ASSERT_TRUE(Pump([ok] { return ok->GetState() == QG_Widget::STATE_NORMAL; }));
	Press(TVNVORN_ManageProfiles::GetInstance()->GetAddProfile(), "myButton_OK");
	ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); }));
	EXPECT_FALSE(IsActive("New_ManageProfiles_Add"));
	EXPECT_EQ(1, myLog.CountContaining("PLVORN_Client::OnRetrieveProfiles: autologin"));

	// What the service heard: the add, then the login with the new profile.
	const std::vector<std::string> adds = Queries(18);
	ASSERT_EQ(adds.size(), 1u);
	EXPECT_EQ(QVH_TestService::Field(adds[0], "name"), "abc");
	EXPECT_EQ(QVH_TestService::Field(adds[0], "operation"), std::to_string(0x00616464));
	EXPECT_EQ(QVH_TestService::Field(adds[0], "email"), "player@example.org");
	const std::vector<std::string> logins = Queries(2);
	ASSERT_EQ(logins.size(), 2u);
	EXPECT_EQ(QVH_TestService::Field(logins[0], "profile"), "0");
	EXPECT_EQ(QVH_TestService::Field(logins[1], "profile"), "9001");
	for (const std::string& line : myLog.Lines())
		EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST_F(PLVORN_AccountFlowsTest, FiveProfilesDisableAddAndRemoveAsksBeforeItDeletes)
{
	// Five profiles, with Bert (502) as the last used, which makes him the selected one below. His
	// rank of 30 lies past the defined levels.
	myService->Must(R"({"op": "account_script", "query": 16, "last_used": 502, "profiles": [)"
					R"({"name": "Anna", "id": 501, "rank": 2}, {"name": "Bert", "id": 502, "rank": 30},)"
					R"({"name": "Cleo", "id": 503}, {"name": "Dora", "id": 504}, {"name": "Emil", "id": 505}]})");
	// The answer to the removal carries the new list: Bert is gone and last_used is 501, so the
	// selection is expected to move to Anna.
	myService->Must(R"({"op": "account_script", "query": 18, "last_used": 501, "profiles": [)"
					R"({"name": "Anna", "id": 501}, {"name": "Cleo", "id": 503}, {"name": "Dora", "id": 504},)"
					R"({"name": "Emil", "id": 505}]})");
	mySession->RetrieveProfilesForAccount("player@example.org", locFlowPassword);
	ASSERT_TRUE(Pump([this] { return IsActive("New_ManageProfiles"); }));
	QG_Button* add = Widget<QG_Button>("New_ManageProfiles", "myButton_Add");
	QG_TextList* list = Widget<QG_TextList>("New_ManageProfiles", "myMultiColumn_Profiles");
	ASSERT_TRUE(add && list);
	ASSERT_TRUE(Pump([add] { return add->GetState() == QG_Widget::STATE_DISABLED; }));
	ASSERT_EQ(list->GetItemCount(), 5);
	// The rank's picture first, the name second; a rank beyond the
	// definitions shows the last one.
	QC_Str<char16_t> row;
	ASSERT_TRUE(list->GetItemText(1, row));
	// A row is one text with its columns parted by a backslash, the picture's file before the
	// name.
	EXPECT_EQ(std::u16string(row.GetText()), u"gui/rank18.tga\\Bert");
	ASSERT_TRUE(list->GetItemText(0, row));
	EXPECT_EQ(std::u16string(row.GetText()), u"gui/rank2.tga\\Anna");
	TVNVORN_ManageProfiles* profiles = TVNVORN_ManageProfiles::GetInstance();
	EXPECT_EQ(profiles->GetSelectedProfileId(), 502u);

	// Remove asks first; no is nothing, yes deletes.
	Press(*profiles, "myButton_Remove");
	ASSERT_EQ(myQuestions.GetQueuedCount(), 1);
	EXPECT_EQ(myQuestions.GetFrontText(), u"Delete Bert?");
	myQuestions.Answer(0);
	EXPECT_TRUE(Queries(18).empty());
	// The question answered with no is used up, so Remove has to be pressed again to get one that
	// can be answered with yes.
	Press(*profiles, "myButton_Remove");
	myQuestions.Answer(1);
	ASSERT_TRUE(Pump([this] { return Queries(18).size() == 1; }));
	const std::string removal = Queries(18)[0];
	EXPECT_EQ(QVH_TestService::Field(removal, "operation"), std::to_string(0x0064656C));
	EXPECT_EQ(QVH_TestService::Field(removal, "profile"), "502");
	// The list again, four profiles: Add is back.
	ASSERT_TRUE(Pump([add, list] { return list->GetItemCount() == 4 && add->GetState() == QG_Widget::STATE_NORMAL; }));
	EXPECT_EQ(profiles->GetSelectedProfileId(), 501u);
	EXPECT_FALSE(mySession->IsLoggedIn());

	// Two clicks on one row: 500 ms apart is no double click, less is one.
	QG_Event click(&myManager, nullptr);
	click.myWidgetId = list->GetId();
	click.myFlags = QG_Event::FLAG_SELECTION_CHANGED;
	// Row 2 of the four remaining profiles (Anna, Cleo, Dora, Emil) is Dora, whose id 504 the
	// login below must carry.
	ASSERT_TRUE(list->SetSelectedIndex(2));
	(void)profiles->HandleEvent(click);
	myClock.myMilliseconds += 500;
	(void)profiles->HandleEvent(click);
	EXPECT_TRUE(IsActive("New_ManageProfiles"));
	// The clicks fall at 0, 500 and 999 ms. The third counts as a double click because it is 499
	// ms after the second, so a click that came too late still starts a new interval.
	myClock.myMilliseconds += 499;
	(void)profiles->HandleEvent(click);
	EXPECT_FALSE(IsActive("New_ManageProfiles"));
	ASSERT_TRUE(Pump([this] { return Queries(2).size() == 1; }));
	EXPECT_EQ(QVH_TestService::Field(Queries(2)[0], "profile"), "504");
}

TEST_F(PLVORN_AccountFlowsTest, AnAccountIsMadeOnceBothTextsWereReadToTheirEnd)
{
	mySession->OpenCreateAccount();
	TVNVORN_LicenceScreenHandler* terms = TVNVORN_LicenceScreenHandler::GetInstance();
	TVNVORN_TvNCreateAccountScreenHandler* form = TVNVORN_TvNCreateAccountScreenHandler::GetInstance();
	ASSERT_TRUE(terms && form);
	QG_TextList* text = Widget<QG_TextList>("Licence_WIP", "myTextList_Licence");
	QG_Button* accept = Widget<QG_Button>("Licence_WIP", "myButton_Accept");
	ASSERT_TRUE(text && accept);

	// The terms (UTF-16), then the privacy text (8-bit), each accepted
	// only once it was scrolled to its end.
	const std::u16string starts[] = {u"Nutzungsbedingungen \u00fcber alles\nClause A: play fair.", u"Privacy: caf\u00e9s"};
	for (const std::u16string& start : starts)
	{
		// The first seven characters of both texts ("Nutzung" and "Privacy") are ASCII, so
		// narrowing them to char loses nothing. The umlaut comes later in the text.
		SCOPED_TRACE(std::string(start.begin(), start.begin() + 7));
		ASSERT_TRUE(Pump([text, &start] {
			QC_Str<char16_t> shown;
			// The page arrives as a single list item, and rfind from position 0 tests whether it
			// begins with the expected text. On the second pass this also waits until the privacy
			// text has replaced the terms.
			return text->GetItemCount() == 1 && text->GetItemText(0, shown)
				&& std::u16string(shown.GetText()).rfind(start, 0) == 0;
		}));
		// Further rounds give the screen the chance to enable the button by mistake. Being
		// disabled just once, right after the text arrived, would prove little.
		for (int update = 0; update < 3; ++update)
		{
			EXPECT_TRUE(Pump([] { return true; }));
			EXPECT_EQ(accept->GetState(), QG_Widget::STATE_DISABLED);
		}
		EXPECT_FALSE(IsActive("New_LoggingIn"));
		text->ScrollToBottom();
		ASSERT_TRUE(Pump([accept] { return accept->GetState() == QG_Widget::STATE_NORMAL; }));
		Press(*terms, "myButton_Accept");
	}
	EXPECT_TRUE(form->AreTermsAccepted());
	QG_TextInput* email = Widget<QG_TextInput>("VornholdCreateAccount_WIP", "myEmailInput");
	ASSERT_NE(email, nullptr);
	EXPECT_EQ(email->GetState(), QG_Widget::STATE_NORMAL);

	// The form: the rule, then the account with the suggested country.
	QG_Button* create = Widget<QG_Button>("VornholdCreateAccount_WIP", "myCreateButton");
	email->SetText(u"new@example.org");
	Widget<QG_TextInput>("VornholdCreateAccount_WIP", "myVerifyEmailInput")->SetText(u"new@example.org");
	Widget<QG_TextInput>("VornholdCreateAccount_WIP", "myPasswordInput")->SetText(locFlowPassword);
	// Three of the four fields are filled and the e-mails match, so the missing repeat of the
	// password is what keeps the button disabled.
	ASSERT_TRUE(Pump([create] { return create->GetState() == QG_Widget::STATE_DISABLED; }));
	Widget<QG_TextInput>("VornholdCreateAccount_WIP", "myVerifyPasswordInput")->SetText(locFlowPassword);
	ASSERT_TRUE(Pump([create] { return create->GetState() == QG_Widget::STATE_NORMAL; }));
	Press(*form, "myCreateButton");
	// 116: the login screen logs in with the new account.
	ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); }));
	EXPECT_FALSE(IsActive("VornholdCreateAccount_WIP"));
	const std::vector<std::string> creations = Queries(4);
	ASSERT_EQ(creations.size(), 1u);
	EXPECT_EQ(QVH_TestService::Field(creations[0], "email"), "new@example.org");
	// The code belongs to the Deutschland row of countries.txt; root.zadiv itself gives GB as
	// myCountryCode.
	EXPECT_EQ(QVH_TestService::Field(creations[0], "country"), "DE");
	EXPECT_EQ(QVH_TestService::Field(creations[0], "flags"), "1 0");
	const std::vector<std::string> logins = Queries(2);
	ASSERT_EQ(logins.size(), 1u);
	EXPECT_EQ(QVH_TestService::Field(logins[0], "email"), "new@example.org");
	EXPECT_EQ(1, myLog.CountContaining("PLVORN_Client::OnCreateAccountResponse: Successfully created account"));
	for (const std::string& line : myLog.Lines())
		EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST_F(PLVORN_AccountFlowsTest, TermsThatCannotBeDownloadedEndTheSessionWithTheirText)
{
	// Removed after SetUp wrote it and before the screen asks for it. The terms can still be
	// fetched, so this shows that one missing text is enough to end the session.
	std::filesystem::remove("web/privacy.txt");
	mySession->OpenCreateAccount();
	ASSERT_TRUE(Pump([this] { return mySession->IsDisconnectRequested(); }));
	PLCO_OptionList::Item* item = PLCO_OptionList::GetCurrent(&myErrors);
	ASSERT_NE(item, nullptr);
	// The key has an empty value in WriteData, so its own path is the text. The message arrives in
	// myErrors, the list that SetUp handed to the session.
	EXPECT_EQ(std::u16string(item->myText.begin(), item->myText.end()), u"myConnect.myTosUnavailableError");
	EXPECT_EQ(item->myCode, PLVORN_Client::MESSAGE_ERROR);
	EXPECT_EQ(1, myLog.CountContaining("Failed to get license data from server."));
	EXPECT_FALSE(TVNVORN_TvNCreateAccountScreenHandler::GetInstance()->AreTermsAccepted());
}
