// The session against a hostile service: the test service (tools/onlinesvc,
// its "hostile_send") sends the logged-in session one message no honest
// service sends, then a harmless profile record, the canary. Each case of
// the table says what the session must do with it: refuse it with its log
// line and read the canary after it, or, where the stream cannot be read on,
// end the connection, logged; it never crashes, never asks the player about
// it, never follows a stranger and never writes outside its folders. The
// GUIs are data/gui/online_menu.zadiv, online_chat.zadiv, online_contacts.zadiv
// and online_options.zadiv (the banner strip; without their skin, over the
// GUI tests' logging drawer), the texts the demo's online text file.
#include "PLVORN_Client.h"
#include "PLVORN_TestMenuSession.h"
#include "PLVORN_TestProcessState.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_OptionList.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TestSupport.h"
#include "QG_TextMarkup.h"
#include "QN_Message.h"
#include "QN_NetRequester.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineSettings.h"
#include "QVH_Profile.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"
#include "TVNO_GameSetup.h"
#include "TVNVORN_BannerManager.h"
#include "TVNVORN_Notification.h"
#include "TVNVORN_TvNChatScreenHandler.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
	constexpr u32 HOSTILE_CANARY = 5150;

	// What a case needs before it is sent.
	enum HostileSetup
	{
		SETUP_NONE,
		SETUP_CHAT,  // the chat shown, its public rooms joined
		SETUP_GROUP, // and a group of the player's with Alda (1000)
		SETUP_GROUP_ROOM, // as SETUP_GROUP, the case sent to the group's room
	};
	// What the session does with it.
	enum HostileOutcome
	{
		OUTCOME_READ_ON,    // refused, and the canary read after it
		OUTCOME_DISCONNECT, // the connection ended, the failure shown
	};

	struct HostileCase
	{
		const char* myName; // the service's case
		HostileSetup mySetup;
		HostileOutcome myOutcome;
		const char* myLogLine; // a line the session logs for it
		const char* myShown = ""; // the Lobby's last line as shown, without its time
	};

	const HostileCase ourHostileCases[] = {
		{"profile_long_name", SETUP_NONE, OUTCOME_READ_ON, "message 25 broken: the rest of its packet dropped"},
		{"profile_cut_string", SETUP_NONE, OUTCOME_READ_ON, "message 25 broken: the rest of its packet dropped"},
		{"profile_markup_name", SETUP_NONE, OUTCOME_READ_ON, ""},
		{"oversized_packet", SETUP_NONE, OUTCOME_DISCONNECT, "Too much data for packet"},
		{"clan_member_count", SETUP_NONE, OUTCOME_READ_ON, "message 48 broken: the rest of its packet dropped"},
		{"clan_names_count", SETUP_NONE, OUTCOME_READ_ON, "message 62 broken: the rest of its packet dropped"},
		{"clan_search_count", SETUP_NONE, OUTCOME_READ_ON, "message 87 broken: the rest of its packet dropped"},
		{"group_invite_clan_room", SETUP_NONE, OUTCOME_READ_ON,
			"Group invitation from 666 refused: '_clanchat_5' is no group room"},
		{"group_invite_long_room", SETUP_NONE, OUTCOME_READ_ON, "is no group room"},
		{"chat_unknown_room", SETUP_CHAT, OUTCOME_READ_ON, "chat line for room 999999, which is not listed, dropped"},
		{"chat_markup_line", SETUP_CHAT, OUTCOME_READ_ON, "", "Stranger: x[2J"},
		{"chat_member_unknown_room", SETUP_CHAT, OUTCOME_READ_ON, "chat line for room 999999, which is not listed, dropped"},
		{"chat_stranger_group_order", SETUP_GROUP, OUTCOME_READ_ON, "Ignoring gang order from 666 outside the gang room."},
		{"chat_stranger_group_order", SETUP_GROUP_ROOM, OUTCOME_READ_ON, "Ignoring gang order from 666, who is not in my gang."},
		{"chat_stranger_leave_order", SETUP_GROUP_ROOM, OUTCOME_READ_ON, "Ignoring gang order from 666, who is not in my gang."},
		{"im_clan_invite_without_clan", SETUP_NONE, OUTCOME_READ_ON, "invalid persistent control message (|clan|x|Stranger|Evil|)."},
		{"im_unknown_control_text", SETUP_NONE, OUTCOME_READ_ON, "invalid persistent control message (|zzzz|1|)."},
		{"im_flood", SETUP_NONE, OUTCOME_READ_ON, "Instant message 10256 refused: 256 unread messages wait"},
		{"ladder_count", SETUP_NONE, OUTCOME_DISCONNECT, "Failed to parse the player ladder from server"},
		{"ladder_profiles_count", SETUP_NONE, OUTCOME_DISCONNECT, "Failed to parse the player ladder from server"},
		{"clan_match_listing_negative", SETUP_NONE, OUTCOME_DISCONNECT,
			"failed to parse QVH_ClanMatchHistoryProtocol::GetListingRsp from server"},
		{"server_name_too_long", SETUP_NONE, OUTCOME_DISCONNECT, "full server info protocol error"},
		{"server_player_count", SETUP_NONE, OUTCOME_DISCONNECT, "full server info protocol error"},
		{"decorations_count", SETUP_NONE, OUTCOME_READ_ON, ""},
		{"tournament_table_count", SETUP_NONE, OUTCOME_READ_ON, ""},
		{"banner_list_count", SETUP_NONE, OUTCOME_READ_ON, "message 73 broken: the rest of its packet dropped"},
		{"contents_count", SETUP_NONE, OUTCOME_READ_ON, "message 115 broken: the rest of its packet dropped"},
		{"metrics_count", SETUP_NONE, OUTCOME_READ_ON, "message 89 broken: the rest of its packet dropped"},
		{"pings_negative", SETUP_NONE, OUTCOME_READ_ON, ""},
		{"clan_wars_listing_count", SETUP_NONE, OUTCOME_READ_ON, ""},
		{"clan_wars_weights_nan", SETUP_NONE, OUTCOME_READ_ON, ""},
		{"banner_wrong_digest", SETUP_NONE, OUTCOME_READ_ON, "is not the picture it was named for"},
		{"banner_escaping_address", SETUP_NONE, OUTCOME_READ_ON, "is not the picture it was named for"},
		{"unknown_number", SETUP_NONE, OUTCOME_DISCONNECT, "delimiter out of range, 16383"},
		{"inflate_bomb", SETUP_NONE, OUTCOME_DISCONNECT, "couldn't build message"},
		{"garbled_compressed", SETUP_NONE, OUTCOME_DISCONNECT, "couldn't build message"},
	};

	class PLVORN_HostileServiceTest : public QG_GuiTestBase, public ::testing::WithParamInterface<HostileCase>
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myService.IsRunning());
			PLVORN_TestMenuSession::UseMenuDrawing(myFactory, myDrawer);
			myProcess.Enter(myFixture.myFolder.Path(), myClock, myService.GetPort());
			myBanners = myFixture.myFolder.Path() + "/banners";
			TVNVORN_BannerManager::SetCacheFolder(myBanners.c_str());
			myRequester = QN_NetRequester::Create();
			// online_options holds the banner strip, which runs the banners.
			ASSERT_NO_FATAL_FAILURE(
				PLVORN_TestMenuSession::Prepare(myFixture, myManager, {"online_menu", "online_chat", "online_options", "online_contacts"}, myRoot));
			mySession.reset(PLVORN_Client::Create(myRoot, &myManager, &myErrors, &myPlaySettings));
			ASSERT_NE(mySession, nullptr);
			ASSERT_NO_FATAL_FAILURE(PLVORN_TestMenuSession::LogInAsTester(
				*mySession, myService, myLog, [this](const std::function<bool()>& aDone) { return Pump(aDone); }));
			myChat = TVNVORN_TvNChatScreenHandler::GetInstance();
			ASSERT_NE(myChat, nullptr);
		}
		void TearDown() override
		{
			mySession.reset();
			Ice::DeleteOwned(&myRoot);
			QN_NetRequester::Destroy();
			TVNVORN_BannerManager::SetCacheFolder(nullptr);
			myProcess.Leave();
		}

		bool Pump(const std::function<bool()>& aDone, int aLimitMs = 10000)
		{
			return QVH_TestService::PumpUntil(
				[this] {
					// The banners' work runs on the clock.
					myClock.myMilliseconds += 20;
					(void)mySession->Update();
					(void)QN_NetRequester::Update(myRequester);
					// A connection that ends makes the screens again.
					myChat = TVNVORN_TvNChatScreenHandler::GetInstance();
					if (myChat)
						(void)myChat->Update();
					// The banner strip, as the GUI's frame updates it.
					if (QG_Handler* strip = myManager.GetHandler(s32(QC_HashString("Vornhold_Banner"))))
						(void)strip->Update();
				},
				aDone, aLimitMs);
		}
		// The chat panel shown, its public rooms joined.
		void ShowChat()
		{
			QG_Event event(&myManager, nullptr);
			event.SetGuiId(s32(QC_HashString("Menu_and_Background_KLX")));
			event.myWidgetId = myManager.GetGuiById(s32(QC_HashString("Menu_and_Background_KLX")))
								   ->GetBaseWidget("myButton_Chat", true)
								   ->GetId();
			event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
			EXPECT_TRUE(TVNVORN_VornholdMainScreenHandler::GetInstance()->HandleEvent(event));
			ASSERT_TRUE(Pump([this] { return myChat->GetRoomCount() == 3; })) << myLog.Joined();
		}
		// A group of the player's own, its room joined, Alda (1000) in it.
		void FormGroup()
		{
			myChat->InviteToGang(1000);
			ASSERT_TRUE(Pump([this] { return !myChat->GetGangRoomName().empty(); })) << myLog.Joined();
			(void)myService.Must(R"({"op": "messaging_send", "client": 1, "messages": [{"number": 67,)"
								 R"( "profile": {"name": "Alda", "id": 1000, "status": 1}, "accepted": 1}]})");
			ASSERT_TRUE(Pump([] { return QVH_Messaging::GetInstance()->IsGangMember(1000); })) << myLog.Joined();
		}
		std::string RoomId(const char* aName)
		{
			return QVH_TestService::Field(myService.Must(std::string(R"({"op": "chat_state", "name": ")") + aName + "\"}"), "room");
		}
		static bool HasCanary()
		{
			QVH_Profile canary;
			QVH_Messaging* messaging = QVH_Messaging::GetInstance();
			return messaging && messaging->GetProfile(HOSTILE_CANARY, canary) && std::u16string(canary.myName.GetText()) == u"Canary5150";
		}

		LogCapture myLog;
		QVH_TestService myService;
		QG_FixtureFolder myFixture;
		QVH_TestClock myClock;
		PLVORN_TestProcessState myProcess;
		std::string myBanners;
		QN_NetRequester* myRequester = nullptr;
		PLCO_OptionList myErrors;
		TVNO_GameSetup myPlaySettings;
		QG_Manager myManager{myFactory};
		Ice* myRoot = nullptr;
		std::unique_ptr<PLVORN_Client> mySession;
		TVNVORN_TvNChatScreenHandler* myChat = nullptr;
	};
} // namespace

TEST_P(PLVORN_HostileServiceTest, TheSessionRefusesTheMessageAndStaysUp)
{
	const HostileCase& c = GetParam();
	if (c.mySetup >= SETUP_CHAT)
		ShowChat();
	if (c.mySetup >= SETUP_GROUP)
		FormGroup();
	ASSERT_FALSE(HasCanary());
	const std::string room = c.mySetup == SETUP_GROUP_ROOM
		? RoomId(std::string(myChat->GetGangRoomName().begin(), myChat->GetGangRoomName().end()).c_str())
		: c.mySetup >= SETUP_CHAT ? RoomId("Lobby")
								  : "0";
	const std::string reply = myService.Must(std::string(R"({"op": "hostile_send", "client": 1, "case": ")") + c.myName
		+ R"(", "room": )" + room + R"(, "canary": )" + std::to_string(HOSTILE_CANARY) + "}");
	ASSERT_EQ(QVH_TestService::Field(reply, "taken"), "true") << reply;

	if (c.myOutcome == OUTCOME_READ_ON)
	{
		EXPECT_TRUE(Pump([] { return HasCanary(); })) << myLog.Joined();
		EXPECT_TRUE(mySession->IsLoggedIn());
	}
	else
	{
		EXPECT_TRUE(Pump([this] { return !mySession->IsLoggedIn(); })) << myLog.Joined();
		EXPECT_TRUE(myLog.Contains("Masterconnection failed."));
		EXPECT_FALSE(HasCanary());
	}
	if (c.myLogLine[0])
	{
		EXPECT_TRUE(Pump([&] { return myLog.Contains(c.myLogLine); })) << myLog.Joined();
	}
	if (c.myShown[0])
	{
		const TVNVORN_TvNChatScreenHandler::ChatRoom* lobby = myChat->FindRoom(u"Lobby");
		ASSERT_NE(lobby, nullptr);
		ASSERT_FALSE(lobby->myLines.empty());
		const std::u16string& line = lobby->myLines.back();
		const std::u16string plain = QG_StripMarkup(line.c_str(), s32(line.size()));
		EXPECT_EQ(std::string(plain.begin() + 6, plain.end()), c.myShown);
		for (const char16_t unit : line)
			EXPECT_GE(unit, u' ');
	}
	// Nothing of it reaches the player as a question, and no group order of
	// a stranger's is followed.
	if (const TVNVORN_Notification* notifications = TVNVORN_Notification::GetInstance())
	{
		EXPECT_EQ(notifications->GetCount(), 0);
	}
	EXPECT_FALSE(myLog.Contains("Joining server"));
	// Whatever came, the session goes on updating, and nothing it was sent
	// was written outside the folders it keeps.
	for (int update = 0; update < 20; ++update)
	{
		myClock.myMilliseconds += 100;
		(void)mySession->Update();
	}
	for (const auto& entry : std::filesystem::recursive_directory_iterator(myFixture.myFolder.Path()))
		EXPECT_EQ(entry.path().filename().string().find("escaped"), std::string::npos) << entry.path();
	// A banner that is not the picture it was named for is not kept.
	for (const u64 id : {u64(0x1122334455667788ull), u64(0x0102030405060708ull)})
		EXPECT_FALSE(std::filesystem::exists(myBanners + "/" + TVNVORN_BannerManager::FileNameOf(id))) << id;
}

INSTANTIATE_TEST_SUITE_P(Cases, PLVORN_HostileServiceTest, ::testing::ValuesIn(ourHostileCases),
	[](const ::testing::TestParamInfo<HostileCase>& anInfo) {
		return std::string(anInfo.param.myName) + (anInfo.param.mySetup == SETUP_GROUP_ROOM ? "_in_the_group_room" : "");
	});
