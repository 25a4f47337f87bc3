// The online main menu as the session shows it: a login against the test
// service (tools/onlinesvc, its account and web hosts) on the scripted clock
// reaches the menu with the home page, the player's profile name and the
// service's news; a cut connection with invitations pending rebuilds the
// screens, and neither the pending notification nor the question reaches
// the deleted menu. The session answers the view's online name colours.
// The GUIs are data/gui/online_menu.zadiv (without its skin, over the GUI
// tests' logging drawer), the texts the demo's online text file.
#include "PLVORN_Client.h"
#include "PLVORN_TestMenuSession.h"
#include "PLVORN_TestProcessState.h"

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
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_OnlineSettings.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"
#include "TVNVORN_LoginLinks.h"
#include "TVNVORN_TvNLoginScreenHandler.h"
#include "TVNVORN_AbuseReportScreenHandler.h"
#include "TVNVORN_ClanMatchLogScreenHandler.h"
#include "TVNVORN_ClanOverviewScreenHandler.h"
#include "TVNVORN_ClanPopUpScreenHandler.h"
#include "TVNVORN_ClanStatsScreenHandler.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_LadderScreen.h"
#include "QG_EditableText.h"
#include "TVNVORN_HomeScreenHandler.h"
#include "TVNVORN_InstantMessageScreenHandler.h"
#include "QG_MultiColumnTextList.h"
#include "TVNVORN_Notification.h"
#include "TVNVORN_OptionsScreenHandler.h"
#include "TVNVORN_ProfileMedalsScreenHandler.h"
#include "TVNVORN_ProfilePopUpScreenHandler.h"
#include "TVNVORN_QuestionYesNo.h"
#include "TVNVORN_VornholdMainScreenHandler.h"
#include "PLP_Unit.h"
#include "QVH_OnlineOptions.h"
#include "QVH_PCCCache.h"
#include "QVH_PCCProtocol.h"
#include "TVNP_OnlineColorSource.h"
#include "TVNP_VisualConfig.h"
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
			PLVORN_TestMenuSession::UseMenuDrawing(myFactory, myDrawer);
			myProcess.Enter(myFixture.myFolder.Path(), myClock, myService.GetPort());
			myRequester = QN_NetRequester::Create();

			// The menu's GUIs, the demo's texts with the news on the
			// service's web host and a data root naming them.
			std::string guis = locReadMenuSource(TVN_SOURCE_DIR "/data/gui/online_menu.zadiv");
			const size_t skin = guis.find("\tmySkinFile");
			guis.erase(skin, guis.find('\n', skin) + 1 - skin);
			ASSERT_TRUE(myFixture.CompileSource("online_menu", guis));
			ASSERT_TRUE(myManager.LoadScript("online_menu.ice", false));
			for (const char* types : {"launcher.zadiv", "onlinetext.zadiv", "onlinecontacts.zadiv"})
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
			// The contacts' GUIs, named by the root as the application's are.
			std::string contacts = locReadMenuSource(TVN_SOURCE_DIR "/data/gui/online_contacts.zadiv");
			const size_t contactsSkin = contacts.find("\tmySkinFile");
			contacts.erase(contactsSkin, contacts.find('\n', contactsSkin) + 1 - contactsSkin);
			ASSERT_TRUE(myFixture.CompileSource("online_contacts", contacts));
			ASSERT_TRUE(myManager.LoadScript("online_contacts.ice", false));
			ASSERT_TRUE(myFixture.CompileSource("root",
				"INCLUDE types/launcher.zadiv\nVornholdInfo myVornholdInfo\n{\n\tmyVornholdTextFile vornholdtext.ice\n"
				"\tmyLanguageCode \"EN\"\n}\nCLASS GuiFiles\n{\n\tFILE OnlineContacts\n}\n"
				"GuiFiles myGuiFiles\n{\n\tOnlineContacts online_contacts.ice\n}\n"));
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
			myProcess.Leave();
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
		QVH_TestClock myClock;
		PLVORN_TestProcessState myProcess;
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

// From its making to its end the session is the view's source of online
// name colours and rank icons: connected after the login, it answers the
// colour the contact lists give the local player and a friend the service
// keeps, the friend's rank icon (a rank beyond the table takes the last
// one), and nothing for a profile it has not cached, which the view's
// request then brings into the cache.
TEST_F(PLVORN_MainMenuTest, TheSessionAnswersTheViewWithTheContactListsColours)
{
	const TVNP_OnlineColorSource* source = TVNP_VisualConfig::GetOnlineColorSource();
	ASSERT_EQ(source, static_cast<const TVNP_OnlineColorSource*>(mySession.get()));
	EXPECT_FALSE(source->IsConnected());
	LogIn();
	(void)myService.Must(R"({"op": "social_login", "client": 1, "id": 7001, "name": "Tester"})");
	(void)myService.Must(R"({"op": "social_profile", "id": 8002, "name": "Brann", "status": 1, "rank": 25})");
	(void)myService.Must(R"({"op": "social_profile", "id": 9999, "name": "Cobb", "status": 1})");
	(void)myService.Must(R"({"op": "social_lists", "id": 7001, "friends": [8002]})");
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	ASSERT_NE(messaging, nullptr);
	messaging->RequestContactsFromServer();
	messaging->RequestProfileName(7001, true);
	// The contact lists' colours of the demo's data (this root names no
	// contacts look; the menu's contacts read none).
	Ice* look = Ice::Create("online_contacts.ice");
	ASSERT_NE(look, nullptr);
	TVNVORN_ContactsScreenHandler::ReadColours(look);
	Ice::DeleteOwned(&look);
	ASSERT_TRUE(Pump([messaging] {
		QVH_Profile profile;
		return messaging->IsFriend(8002) && messaging->GetProfile(8002, profile) && messaging->GetProfile(7001, profile);
	}));
	EXPECT_TRUE(source->IsConnected());
	const struct
	{
		const char* myWho;
		u32 myProfileId;
		bool myFoundFlag;
		u32 myColour;
	} cases[] = {
		// The colours of data/gui/online_contacts.zadiv.
		{ "the local player", 7001, true, 0xFFDC60 },
		{ "a friend online", 8002, true, 0x60E060 },
		{ "a profile not cached", 9999, false, 0x5EED },
	};
	for (const auto& c : cases)
	{
		u32 colour = 0x5EED;
		EXPECT_EQ(source->FindProfileColor(c.myProfileId, colour), c.myFoundFlag) << c.myWho;
		EXPECT_EQ(colour, c.myColour) << c.myWho;
	}
	const char* rankIcon = source->FindProfileRankIcon(8002);
	ASSERT_NE(rankIcon, nullptr);
	EXPECT_STRNE(rankIcon, "");
	EXPECT_STREQ(rankIcon, mySession->GetRankIcon(PLVORN_Client::RANK_COUNT - 1));
	EXPECT_EQ(source->FindProfileRankIcon(9999), nullptr);
	source->RequestProfile(9999);
	ASSERT_TRUE(Pump([messaging] {
		QVH_Profile profile;
		return messaging->GetProfile(9999, profile);
	}));
	EXPECT_NE(source->FindProfileRankIcon(9999), nullptr);
	TVNVORN_ContactsScreenHandler::ReadColours(nullptr);
	mySession.reset();
	EXPECT_EQ(TVNP_VisualConfig::GetOnlineColorSource(), nullptr);
}

// The picture cache the session's screens made, its options record and the
// messaging's friends list after the login are what the view's choice of
// the players' pictures on their units reads: a picture already on the
// disk is shown as soon as its record arrives, the friends switch hides
// the friend's but not a stranger's, and with the session gone no picture
// is shown.
TEST_F(PLVORN_MainMenuTest, TheSessionsCacheOptionsAndFriendsDecideThePlayersPictures)
{
	ASSERT_NE(QVH_PCCCache::GetInstance(), nullptr);
	ASSERT_FALSE(QVH_PCCCache::GetInstance()->IsDisabled());
	LogIn();
	(void)myService.Must(R"({"op": "social_login", "client": 1, "id": 7001, "name": "Tester"})");
	(void)myService.Must(R"({"op": "social_lists", "id": 7001, "friends": [8002]})");
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	ASSERT_NE(messaging, nullptr);
	messaging->RequestContactsFromServer();
	ASSERT_TRUE(Pump([messaging] { return messaging->IsFriend(8002); }));

	const std::string folder = std::string(QVH_PCCCache::GetInstance()->GetRootPath()) + "/pcc";
	std::filesystem::create_directories(folder);
	const struct
	{
		u32 myProfileId;
		std::string myFile;
	} pictures[] = { { 8002, folder + "/000_000000008002_003.dds" }, { 9003, folder + "/000_000000009003_003.dds" } };
	for (const auto& picture : pictures)
	{
		std::ofstream(picture.myFile, std::ios::binary) << "DDS ";
		EXPECT_EQ(PLP_Unit::FindPlayerContent(picture.myProfileId), nullptr);
		QVH_PCCProtocol::PCCInfo record;
		record.myContentId = picture.myProfileId;
		record.mySequenceNumber = 3;
		record.myContentType = QVH_PCCProtocol::TYPE_PROFILE;
		record.myAddress.Assign("http://127.0.0.1:9/picture.dds");
		QVH_PCCCache::AddPCC(record);
		const char* found = PLP_Unit::FindPlayerContent(picture.myProfileId);
		ASSERT_NE(found, nullptr) << picture.myProfileId;
		EXPECT_EQ(std::filesystem::path(found), std::filesystem::path(picture.myFile));
	}

	QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance();
	ASSERT_NE(options, nullptr);
	options->myShowFriendsContentFlag = false;
	EXPECT_EQ(PLP_Unit::FindPlayerContent(8002), nullptr);
	EXPECT_NE(PLP_Unit::FindPlayerContent(9003), nullptr);
	mySession.reset();
	EXPECT_EQ(PLP_Unit::FindPlayerContent(9003), nullptr);
}

// The contacts panel shows in the menu with the friends the service keeps;
// a friend's message makes the menu's contacts button blink with his row,
// and reading it acknowledges it to the service, which then holds nothing.
TEST_F(PLVORN_MainMenuTest, TheMenusContactsShowAFriendsMessageAndReadingItAcknowledgesIt)
{
	LogIn();
	(void)myService.Must(R"({"op": "social_login", "client": 1, "id": 7001, "name": "Tester"})");
	(void)myService.Must(R"({"op": "social_profile", "id": 8002, "name": "Brann"})");
	(void)myService.Must(R"({"op": "social_lists", "id": 7001, "friends": [8002]})");
	QVH_Messaging::GetInstance()->RequestContactsFromServer();
	TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance();
	ASSERT_NE(contacts, nullptr);
	EXPECT_TRUE(IsActive("VornholdContacts_WIP"));
	EXPECT_FALSE(contacts->IsHidden());
	TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance();
	const auto rowOf = [contacts](u32 anId) {
		for (s32 row = 0; row < contacts->GetList()->GetItemCount(); ++row)
			if (u32(contacts->GetList()->GetItemData(row)) == anId)
				return row;
		return -1;
	};
	const auto frame = [&] {
		(void)mySession->Update();
		EXPECT_TRUE(contacts->Update());
		EXPECT_TRUE(menu->Update());
	};
	ASSERT_TRUE(QVH_TestService::PumpUntil(frame, [&] { return rowOf(8002) >= 0; }));

	const std::string id =
		QVH_TestService::Field(myService.Must(R"({"op": "social_im", "to": 7001, "from": 8002, "text": "hello"})"), "message_id");
	ASSERT_TRUE(QVH_TestService::PumpUntil(frame, [] { return TVNVORN_ContactsScreenHandler::GetPendingCount() == 1; }));
	auto* button = static_cast<QG_Button*>(Widget("Menu_and_Background_KLX", "myButton_Contacts_Active"));
	std::vector<bool> lit;
	for (int step = 0; step < 4; ++step)
	{
		frame();
		lit.push_back(button->mySelectedFlag);
		myClock.myMilliseconds += 500;
	}
	EXPECT_EQ(lit, (std::vector<bool>{true, false, true, false}));

	contacts->OpenConversation(8002);
	EXPECT_TRUE(IsActive("VornholdIMDialog_WIP"));
	TVNVORN_InstantMessageScreenHandler::GetInstance(false)->Close();
	ASSERT_TRUE(QVH_TestService::PumpUntil(frame, [&] {
		return QVH_TestService::Field(myService.Must(R"({"op": "social_state", "id": 7001})"), "held").empty();
	}));
	EXPECT_NE(myService.Request(R"({"op": "journal"})").find("sent 35 message_id=" + id), std::string::npos);
	frame();
	EXPECT_FALSE(button->mySelectedFlag);

	// A message to Brann's full store and a report on him: each confirmed in
	// the error list as information.
	const auto told = [this](const std::u16string& aText) {
		const PLCO_OptionList::Item* item = PLCO_OptionList::GetCurrent(&myErrors);
		return item && item->myText == aText && item->myCode == PLVORN_Client::MESSAGE_INFORMATION;
	};
	PLCO_OptionList::Clear(&myErrors);
	(void)myService.Must(R"({"op": "social_cap", "cap": 0})");
	QVH_Messaging::GetInstance()->SendInstantMessage(8002, u"are you there?");
	ASSERT_TRUE(QVH_TestService::PumpUntil(frame, [&] { return told(u"That player's message box is full."); }));
	TVNVORN_AbuseReportScreenHandler* report = TVNVORN_AbuseReportScreenHandler::GetInstance();
	ASSERT_NE(report, nullptr);
	PLCO_OptionList::Clear(&myErrors);
	report->Open(8002);
	ASSERT_TRUE(IsActive("VornholdAbuseReport"));
	static_cast<QG_TextInput*>(Widget("VornholdAbuseReport", "myInstantMessageInput"))->SetText(u"spam in every room");
	QG_Event event(&myManager, nullptr);
	event.SetGuiId(report->GetGuiId());
	event.myWidgetId = Widget("VornholdAbuseReport", "myButton_Send")->GetId();
	event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
	EXPECT_TRUE(report->HandleEvent(event));
	EXPECT_TRUE(told(u"Thank you, the report was sent."));
	ASSERT_TRUE(QVH_TestService::PumpUntil(frame, [&] {
		return myService.Request(R"({"op": "journal"})").find("sent 113") != std::string::npos;
	}));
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

// The online options are the options bar's last page: shown with their
// general tab, their network tab's GUI running hidden from the login on,
// and hidden again by the home button; the banner strip runs beside the
// menu's pages.
TEST_F(PLVORN_MainMenuTest, TheOptionsBarsLastPageShowsTheOnlineOptions)
{
	const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
	const std::string savedDocuments = documents ? documents : "";
	setenv("XDG_DOCUMENTS_DIR", myFixture.myFolder.Path().c_str(), 1);
	std::string guis = locReadMenuSource(TVN_SOURCE_DIR "/data/gui/online_options.zadiv");
	const size_t skin = guis.find("\tmySkinFile");
	guis.erase(skin, guis.find('\n', skin) + 1 - skin);
	ASSERT_TRUE(myFixture.CompileSource("online_options", guis));
	ASSERT_TRUE(myManager.LoadScript("online_options.ice", false));
	mySession.reset();
	mySession.reset(PLVORN_Client::Create(myRoot, &myManager, &myErrors, nullptr));
	LogIn();
	TVNVORN_VornholdMainScreenHandler* menu = TVNVORN_VornholdMainScreenHandler::GetInstance();
	ASSERT_NE(menu, nullptr);
	EXPECT_TRUE(IsActive("Vornhold_Banner"));
	EXPECT_TRUE(IsActive("Vornhold_Options_NETWORK_WIP"));
	EXPECT_EQ(Widget("Vornhold_Options_NETWORK_WIP", "myDropDown_Menu_Downloads")->GetState(), QG_Widget::STATE_HIDDEN);
	EXPECT_FALSE(IsActive("Vornhold_Options_WIP"));

	ASSERT_TRUE(myManager.ActivateGui(s32(QC_HashString("Menu_VornholdOptions_WIP")), QG_Event::NoGuiId()));
	menu->GetBar(TVNVORN_VornholdMainScreenHandler::BAR_OPTIONS).PressPage("myButton_LOGS");
	EXPECT_TRUE(IsActive("Vornhold_Options_WIP"));
	EXPECT_TRUE(IsActive("Vornhold_Options_GENERAL_WIP"));
	EXPECT_EQ(Widget("Vornhold_Options_NETWORK_WIP", "myDropDown_Menu_Downloads")->GetState(), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(menu->GetCurrentScreen(), static_cast<QG_IHideableScreen*>(TVNVORN_OptionsScreenHandler::GetInstance()));

	QG_Event home(&myManager, nullptr);
	home.myWidgetId = s32(QC_HashString("myButton_Home"));
	home.myFlags = QG_Event::FLAG_PRESS_TAKEN;
	(void)menu->HandleEvent(home);
	EXPECT_FALSE(IsActive("Vornhold_Options_WIP"));
	EXPECT_FALSE(IsActive("Vornhold_Options_GENERAL_WIP"));
	EXPECT_TRUE(IsActive("VornholdMain_WIP"));
	mySession.reset();
	if (savedDocuments.empty())
		unsetenv("XDG_DOCUMENTS_DIR");
	else
		setenv("XDG_DOCUMENTS_DIR", savedDocuments.c_str(), 1);
}

// A clan opened from any screen (the ladders' clan opener, which the
// session's clan pop-up takes) is asked of the service (47); its full
// information fills the header, and the overview shows with the medals the
// service answers to 203; the statistics (201) and the match log (207) come
// the same way when their tabs are chosen.
TEST_F(PLVORN_MainMenuTest, AClanOpenedFromAnyScreenIsFilledFromTheService)
{
	for (const char* gui : {"online_clan", "online_profile", "online_guestbook"})
	{
		std::string source = locReadMenuSource(std::string(TVN_SOURCE_DIR "/data/gui/") + gui + ".zadiv");
		const size_t skin = source.find("\tmySkinFile");
		source.erase(skin, source.find('\n', skin) + 1 - skin);
		ASSERT_TRUE(myFixture.CompileSource(gui, source)) << gui;
		ASSERT_TRUE(myManager.LoadScript((std::string(gui) + ".ice").c_str(), false)) << gui;
	}
	std::string stats = "[";
	for (int value = 0; value < 39; ++value)
		stats += std::string(value ? ", " : "") + (value == 2 ? "4" : value == 6 ? "4294967295" : "0");
	stats += "]";
	(void)myService.Must(R"({"op": "ladders_script", "clan_medals": [8, "ffffffff"], "clan_stats": )" + stats
		+ R"(, "listing": [[9001, 40, 41, 86400, "Harbor"]]})");
	(void)myService.Must(R"({"op": "clans_clan", "id": 40, "name": "Ravens", "tag": "RV", "motto": "Onwards", "leader": 7005})");
	std::vector<std::string> opened;
	TVNVORN_LoginLinks links;
	links.myOpenWebPage = [&opened](const char* anAddress) { opened.push_back(anAddress); };
	mySession.reset();
	mySession.reset(PLVORN_Client::Create(myRoot, &myManager, &myErrors, nullptr, &links));
	LogIn();
	(void)myService.Must(R"({"op": "clans_login", "client": 1, "id": 7001, "name": "Player"})");
	TVNVORN_ClanPopUpScreenHandler* popUp = TVNVORN_ClanPopUpScreenHandler::GetInstance();
	ASSERT_NE(popUp, nullptr);
	TVNVORN_LadderScreen::OpenClan(40);
	auto* overview = static_cast<TVNVORN_ClanOverviewScreenHandler*>(popUp->GetPage(TVNVORN_ClanPopUpScreenHandler::PAGE_OVERVIEW));
	ASSERT_TRUE(Pump([&] { return !overview->IsHidden(); })) << myService.Request(R"({"op": "journal"})");
	auto* name = static_cast<QG_TextLabel*>(Widget("VornholdClanPOPUP_WIP", "myText_ViewedClan"));
	EXPECT_EQ(std::u16string(name->GetText()), u"Ravens");
	EXPECT_EQ(overview->GetMedal(7).myLevel, 3);
	EXPECT_EQ(overview->GetMedal(7).myStars, 3);

	popUp->ShowStats();
	auto* statistics = static_cast<TVNVORN_ClanStatsScreenHandler*>(popUp->GetPage(TVNVORN_ClanPopUpScreenHandler::PAGE_STATS));
	ASSERT_TRUE(Pump([&] { return !statistics->IsHidden(); }));
	EXPECT_TRUE(overview->IsHidden());
	popUp->ShowMatchLog();
	auto* matches = static_cast<TVNVORN_ClanMatchLogScreenHandler*>(popUp->GetPage(TVNVORN_ClanPopUpScreenHandler::PAGE_MATCH_LOG));
	ASSERT_TRUE(Pump([&] { return matches->GetList()->GetItemCount() == 1; }));
	EXPECT_EQ(u32(matches->GetList()->GetItemData(0)), 9001u);

	// Yes to the picture's question opens the clan's page on the service's
	// web host for this player; the clan's own homepage is never opened.
	popUp->OnQuestionResponse(1, 0);
	const QVH_AuthToken& token = mySession->GetToken();
	EXPECT_EQ(opened, std::vector<std::string>{"http://vornhold.invalid/from_ingame/redirect_clan_clicked.php?clanid=40&p1="
						  + std::to_string(token.GetWord(3)) + "&p2=" + std::to_string(token.GetWord(2)) + "&lang=EN"});
	popUp->Close();
	EXPECT_TRUE(popUp->IsHidden());
}

// The menu's profile button opens the profile pop-up on the own profile;
// the service's answers (the ladder place, the medals, the editable texts)
// fill it over the session's master connection.
TEST_F(PLVORN_MainMenuTest, TheProfileButtonShowsTheOwnProfileAsTheServiceAnswers)
{
	// The pop-up's GUIs and the ladders' (its ladder button's page).
	for (const char* name : {"online_profile", "online_community", "online_guestbook"})
	{
		std::string source = locReadMenuSource((std::string(TVN_SOURCE_DIR "/data/gui/") + name + ".zadiv").c_str());
		const size_t skin = source.find("\tmySkinFile");
		source.erase(skin, source.find('\n', skin) + 1 - skin);
		ASSERT_TRUE(myFixture.CompileSource(name, source));
		ASSERT_TRUE(myManager.LoadScript((std::string(name) + ".ice").c_str(), false));
	}
	// Medal 1 gold with two stars (level 3, stars 2 in the high bits).
	// (The service's control requests are one line each.)
	(void)myService.Must(R"({"op": "ladders_script", "ladder": [[900, "Ada", 12], [800, "Tester", 7001]], )"
						 R"("medals": [19, "0b"], "clan_medals": [8, ""], "badges": [14, ""]})");
	LogIn();
	// The player as the service's community side knows him (it answers his
	// profile texts).
	(void)myService.Must(R"({"op": "clans_login", "client": 1, "id": 7001, "name": "Tester", "clan": 0})");
	TVNVORN_ProfilePopUpScreenHandler* popUp = TVNVORN_ProfilePopUpScreenHandler::GetInstance();
	ASSERT_NE(popUp, nullptr);
	EXPECT_TRUE(IsActive("VornholdProfilePOPUP_WIP"));
	EXPECT_TRUE(popUp->IsHidden());
	QG_Event event(&myManager, nullptr);
	event.SetGuiId(s32(QC_HashString("Menu_and_Background_KLX")));
	event.myWidgetId = Widget("Menu_and_Background_KLX", "myButton_Profile")->GetId();
	event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
	EXPECT_TRUE(TVNVORN_VornholdMainScreenHandler::GetInstance()->HandleEvent(event));
	EXPECT_FALSE(popUp->IsHidden());
	ASSERT_TRUE(Pump([popUp] {
		(void)popUp->Update();
		return !popUp->GetViewedProfile().myRefreshPendingFlag
			&& popUp->GetMedalsPage()->GetRecords()[0].myLevel == 3;
	})) << myService.Request(R"({"op": "journal"})");
	EXPECT_EQ(7001u, popUp->GetViewedProfile().myProfileId);
	EXPECT_EQ(2, popUp->GetViewedProfile().myLadderPosition);
	EXPECT_EQ(2, popUp->GetMedalsPage()->GetRecords()[0].myStars);
	EXPECT_EQ(u"Ladder position: 2",
		std::u16string(static_cast<QG_TextLabel*>(Widget("VornholdProfilePOPUP_WIP", "myText_Ladder"))->GetText()));
	EXPECT_EQ(0, popUp->GetWidgetState("myButton_Edit")) << "the own profile, everything in";
	EXPECT_EQ(2, popUp->GetWidgetState("myButton_FriendAdd"));
	const std::string requests = myService.Request(R"({"op": "ladders_requests"})");
	EXPECT_NE(requests.find("183:0,7001,1,"), std::string::npos) << requests;
	EXPECT_NE(requests.find("197:7001"), std::string::npos) << requests;

	// The ladder button: the leaderboards bar with the players' ladder
	// around the player.
	event.SetGuiId(popUp->GetGuiId());
	event.myWidgetId = Widget("VornholdProfilePOPUP_WIP", "myButton_ViewLadderPos")->GetId();
	EXPECT_TRUE(popUp->HandleEvent(event));
	EXPECT_TRUE(popUp->IsHidden());
	EXPECT_TRUE(IsActive("Menu_VornholdLeaderboards_WIP"));
	ASSERT_TRUE(Pump([this] {
		return myService.Request(R"({"op": "ladders_requests"})").find("183:0,7001,100,") != std::string::npos;
	})) << myService.Request(R"({"op": "ladders_requests"})");
}
