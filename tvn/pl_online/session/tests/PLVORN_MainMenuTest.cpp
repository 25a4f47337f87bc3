// The online main menu as the session shows it: a login against the test
// service (tools/onlinesvc, its account and web hosts) on the scripted clock
// reaches the menu with the home page, the player's profile name and the
// service's news; a cut connection with invitations pending rebuilds the
// screens, and neither the pending notification nor the question reaches
// the deleted menu. The GUIs are
// data/gui/online_menu.zadiv (without its skin, over the GUI tests' logging
// drawer), the texts the demo's online text file.
#include "PLVORN_Client.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_OptionList.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TestSupport.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QN_Message.h"
#include "QN_NetRequester.h"
#include "QVH_AccountProxy.h"
#include "QVH_OnlineSettings.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"
#include "TVNVORN_LoginLinks.h"
#include "TVNVORN_TvNLoginScreenHandler.h"
#include "TVNVORN_HomeScreenHandler.h"
#include "TVNVORN_Notification.h"
#include "TVNVORN_QuestionYesNo.h"
#include "TVNVORN_VornholdMainScreenHandler.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
	std::string locReadMenuSource(const std::string& aPath)
	{
		std::ifstream file(aPath, std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		return text.str();
	}

	class PLVORN_MainMenuTest : public QG_GuiTestBase
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myService.IsRunning());
			myFactory.RegisterKind<QG_Button>("PLP_Button");
			myDrawer.myFonts = {"Small", "Big"};
			myDrawer.myPrefabs = {"DialogBack", "TitlePlate", "ButtonUp", "ButtonInside", "ButtonDown", "TVN_logo"};
			const char* runtime = std::getenv("XDG_RUNTIME_DIR");
			mySavedRuntime = runtime ? runtime : "";
			setenv("XDG_RUNTIME_DIR", myFixture.myFolder.Path().c_str(), 1);
			mySavedCompression = QN_Message::GetCompression();
			mySavedTypeChecking = QN_Message::GetTypeChecking();
			QN_Message::SetTypeChecking(false);
			QN_Message::SetCompression(true);
			QVH_Clock::Set(&myClock);
			QVH_AccountProxy::SetComputerName("testhost");
			mySavedSettings = QVH_OnlineSettings::Get();
			QVH_OnlineSettings::Get().myPrimaryHost.Assign("127.0.0.1");
			QVH_OnlineSettings::Get().myPort = myService.GetPort();
			myRequester = QN_NetRequester::Create();

			// The menu's GUIs, the demo's texts with the news on the
			// service's web host and a data root naming them.
			std::string guis = locReadMenuSource(TVN_SOURCE_DIR "/data/gui/online_menu.zadiv");
			const size_t skin = guis.find("\tmySkinFile");
			guis.erase(skin, guis.find('\n', skin) + 1 - skin);
			ASSERT_TRUE(myFixture.CompileSource("online_menu", guis));
			ASSERT_TRUE(myManager.LoadScript("online_menu.ice", false));
			for (const char* types : {"launcher.zadiv", "onlinetext.zadiv"})
				std::filesystem::copy_file(std::string(TVN_SOURCE_DIR "/data/types/") + types,
					myFixture.myFolder.Path() + "/types/" + types);
			const std::string port = QVH_TestService::Field(myService.Must(R"({"op": "web_start"})"), "port");
			std::string texts = locReadMenuSource(TVN_SOURCE_DIR "/data/launcher/vornholdtext.zadiv");
			for (const char* key : {"newsDiaUrl", "primaryDiaUrl", "secondaryDiaUrl"})
			{
				const size_t at = texts.find(std::string("\t") + key + " ");
				ASSERT_NE(at, std::string::npos) << key;
				texts.replace(at, texts.find('\n', at) - at,
					std::string("\t") + key + " \"127.0.0.1:" + port + "/" + key + ".txt\"");
			}
			ASSERT_TRUE(myFixture.CompileSource("vornholdtext", texts));
			ASSERT_TRUE(myFixture.CompileSource("root",
				"INCLUDE types/launcher.zadiv\nVornholdInfo myVornholdInfo\n{\n\tmyVornholdTextFile vornholdtext.ice\n"
				"\tmyLanguageCode \"EN\"\n}\n"));
			myRoot = Ice::Create("root.ice");
			ASSERT_NE(myRoot, nullptr);
			(void)myService.Must(
				R"({"op": "web_page", "path": "/newsDiaUrl.txt", "text": "<#F00>Harbor</> tournament tonight"})");
			mySession.reset(PLVORN_Client::Create(myRoot, &myManager, &myErrors, nullptr));
			ASSERT_NE(mySession, nullptr);
		}
		void TearDown() override
		{
			mySession.reset();
			Ice::DeleteOwned(&myRoot);
			QN_NetRequester::Destroy();
			QVH_OnlineSettings::Get() = mySavedSettings;
			QVH_AccountProxy::SetComputerName(nullptr);
			QVH_Clock::Set(nullptr);
			QN_Message::SetTypeChecking(mySavedTypeChecking);
			QN_Message::SetCompression(mySavedCompression);
			if (mySavedRuntime.empty())
				unsetenv("XDG_RUNTIME_DIR");
			else
				setenv("XDG_RUNTIME_DIR", mySavedRuntime.c_str(), 1);
		}

		// The session's and the requester's updates (as the application
		// runs both) until aDone.
		bool Pump(const std::function<bool()>& aDone)
		{
			return QVH_TestService::PumpUntil(
				[this] {
					(void)mySession->Update();
					(void)QN_NetRequester::Update(myRequester);
				},
				aDone);
		}
		bool IsActive(const char* aName) { return myManager.FindActiveGui(s32(QC_HashString(aName))); }
		QG_Widget* Widget(const char* aGui, const char* aName)
		{
			return myManager.GetGuiById(s32(QC_HashString(aGui)))->GetBaseWidget(aName, true);
		}
		std::u16string News()
		{
			auto* list = static_cast<QG_TextList*>(Widget("VornholdMain_WIP", "myTextList_News"));
			QC_Str<char16_t> text;
			return list->GetItemCount() == 1 && list->GetItemText(0, text) ? std::u16string(text.GetText()) : u"";
		}
		void LogIn()
		{
			mySession->Login("player@example.org", u"hunter2-secret", 7001);
			ASSERT_TRUE(Pump([this] { return mySession->IsLoggedIn(); }));
			ASSERT_TRUE(Pump([this] {
				return myService.Request(R"({"op": "journal"})").find("sent 106") != std::string::npos;
			}));
			(void)myService.Must(R"({"op": "messaging_send", "client": 1, "messages": [{"number": 106}]})");
			ASSERT_TRUE(Pump([this] { return myLog.Contains("Showing vornhold GUI's"); }));
		}

		LogCapture myLog;
		QVH_TestService myService;
		QG_FixtureFolder myFixture;
		std::string mySavedRuntime;
		bool mySavedCompression = false;
		bool mySavedTypeChecking = false;
		QVH_TestClock myClock;
		QVH_OnlineSettings mySavedSettings;
		QN_NetRequester* myRequester = nullptr;
		PLCO_OptionList myErrors;
		QG_Manager myManager{myFactory};
		Ice* myRoot = nullptr;
		std::unique_ptr<PLVORN_Client> mySession;
	};
} // namespace

TEST_F(PLVORN_MainMenuTest, ALoginShowsTheMenuWithTheHomePageTheProfileNameAndTheNews)
{
	// The application's way to open pages, noted.
	std::vector<std::string> opened;
	TVNVORN_LoginLinks links;
	links.myOpenWebPage = [&opened](const char* anAddress) { opened.push_back(anAddress); };
	mySession.reset();
	mySession.reset(PLVORN_Client::Create(myRoot, &myManager, &myErrors, nullptr, &links));
	ASSERT_NE(TVNVORN_VornholdMainScreenHandler::GetInstance(), nullptr);
	ASSERT_NE(TVNVORN_Notification::GetInstance(), nullptr);
	LogIn();
	TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance();
	ASSERT_NE(menu, nullptr);
	EXPECT_TRUE(IsActive("Menu_and_Background_KLX"));
	EXPECT_TRUE(IsActive("VornholdMain_WIP"));
	EXPECT_TRUE(IsActive("Menu_VornholdMain_WIP"));
	EXPECT_FALSE(menu->IsHidden());
	EXPECT_FALSE(menu->GetHomeScreen()->IsHidden());
	EXPECT_EQ(Widget("Menu_and_Background_KLX", "myButton_Logout")->GetState(), QG_Widget::STATE_NORMAL);
	// The service's default profile.
	EXPECT_EQ(std::u16string(static_cast<QG_TextLabel*>(Widget("VornholdMain_WIP", "myText_PlayerInfo"))->GetText()),
		u"Welcome, Tester");
	ASSERT_TRUE(Pump([this] { return News() == u"Harbor tournament tonight"; })) << std::string(News().begin(), News().end());
	EXPECT_NE(myService.Request(R"({"op": "web_requests"})").find("/newsDiaUrl.txt"), std::string::npos);

	// The web-site button and a click on the banner open the service's
	// pages for this player (the token's words 3 and 2).
	const QVH_AuthToken& token = mySession->GetToken();
	const std::string player = "p1=" + std::to_string(token.GetWord(3)) + "&p2=" + std::to_string(token.GetWord(2));
	for (const auto& [widget, flag] : {std::pair{"myButton_Vornhold", u32(QG_Event::FLAG_PRESS_TAKEN)},
			 std::pair{"myPlate_Banner", u32(QG_Event::FLAG_BUTTON_DOWN)}})
	{
		QG_Event event(&myManager, nullptr);
		event.SetGuiId(s32(QC_HashString("VornholdMain_WIP")));
		event.myWidgetId = Widget("VornholdMain_WIP", widget)->GetId();
		event.myFlags = flag;
		EXPECT_TRUE(menu->GetHomeScreen()->HandleEvent(event));
	}
	EXPECT_EQ(opened, (std::vector<std::string>{
						  "http://vornhold.invalid/from_ingame/redirect_vornhold_net.php?" + player + "&lang=EN",
						  "http://vornhold.invalid/from_ingame/redirect_banner.php?product=0&" + player + "&lang=EN"}));
}

TEST_F(PLVORN_MainMenuTest, ACutConnectionWithAnInvitationPendingLeavesNothingToReachTheOldMenu)
{
	// The front end's question dialog, which outlives the session's screens.
	TVNVORN_QuestionYesNo questions(&myManager);
	LogIn();
	TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance();
	TVNVORN_Notification* notifications = TVNVORN_Notification::GetInstance();
	menu->OnGroupInvitation(7001, u"group");
	menu->OnClanInvitation(u"Ada", u"Wolves", 1, 2);
	ASSERT_EQ(notifications->GetCount(), 1);
	ASSERT_EQ(questions.GetQueuedCount(), 1);
	ASSERT_TRUE(IsActive("Vornhold_Notification_WIP"));

	(void)myService.Must(R"({"op": "close", "client": 1})");
	s32 result = PLVORN_Client::UPDATE_NOTHING;
	ASSERT_TRUE(QVH_TestService::PumpUntil([&] { result = mySession->Update(); },
		[&] { return result == PLVORN_Client::UPDATE_DISCONNECTED; }));
	// The screens are new; the pop-up (the session's own) kept nothing.
	EXPECT_NE(TVNVORN_VornholdMainScreenHandler::GetInstance(), nullptr);
	EXPECT_EQ(TVNVORN_Notification::GetInstance(), notifications);
	EXPECT_EQ(notifications->GetCount(), 0);
	EXPECT_EQ(questions.GetQueuedCount(), 0);
	questions.Answer(1);
	// A press and the 30 s on what is left reach nobody.
	QG_Event event(&myManager, nullptr);
	event.SetGuiId(s32(QC_HashString("Vornhold_Notification_WIP")));
	event.myWidgetId = Widget("Vornhold_Notification_WIP", "myButton_Notice")->GetId();
	event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
	EXPECT_TRUE(notifications->HandleEvent(event));
	myClock.myMilliseconds += 31000;
	EXPECT_TRUE(notifications->Update());
}

// The login screen's status line from the service's web host: the primary
// page, else once per program run the secondary one, else the failure
// text; at most 64 KiB of it, shown without its markup. (The fallback is
// used once per program run: the cases run in this order in one test.)
TEST_F(PLVORN_MainMenuTest, TheLoginScreensStatusTextFallsBackOnceAndIsShownAsPlainText)
{
	struct Case
	{
		const char* myName;
		std::string myPrimary; // fields of web_page
		std::string mySecondary;
		std::u16string myShown;
		std::string myRequests;
	};
	const Case cases[] = {
		{"the primary page down, the secondary one is shown", R"("status": 404)", R"("text": "Secondary: all well")",
			u"Secondary: all well", "/primaryDiaUrl.txt /secondaryDiaUrl.txt"},
		{"70 KiB are cut at 64 KiB", R"("text": "s", "repeat": 71680)", R"("status": 404)", std::u16string(65536, u's'),
			"/primaryDiaUrl.txt"},
		{"a colour tag is not shown, a lone one is plain text", R"("text": "<#F00>Maintenance</>\ntonight <#F00>")",
			R"("status": 404)", u"Maintenance tonight <#F00>", "/primaryDiaUrl.txt"},
		{"both down, once the fallback was used", R"("status": 404)", R"("status": 404)",
			u"The service status could not be read.", "/primaryDiaUrl.txt"},
	};
	TVNVORN_TvNLoginScreenHandler::ResetFallbackForTests();
	TVNVORN_LoginLinks links;
	links.myRequester = myRequester;
	size_t seen = 0;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		(void)myService.Must(R"({"op": "web_page", "path": "/primaryDiaUrl.txt", )" + c.myPrimary + "}");
		(void)myService.Must(R"({"op": "web_page", "path": "/secondaryDiaUrl.txt", )" + c.mySecondary + "}");
		mySession.reset();
		mySession.reset(PLVORN_Client::Create(myRoot, &myManager, &myErrors, nullptr, &links));
		ASSERT_NE(mySession, nullptr);
		TVNVORN_TvNLoginScreenHandler* login = TVNVORN_TvNLoginScreenHandler::GetInstance();
		ASSERT_NE(login, nullptr);
		EXPECT_TRUE(Pump([&] { return myRequester->GetActiveCount() == 0 && myRequester->GetUnresolvedCount() == 0; }));
		EXPECT_EQ(login->GetStatusText(), c.myShown);
		const std::string requests = QVH_TestService::Field(myService.Must(R"({"op": "web_requests"})"), "paths");
		EXPECT_EQ(requests.substr(seen), c.myRequests);
		seen = requests.size() + 1;
	}
}
