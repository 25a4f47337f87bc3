// The chat panel, the room list and the group room as the session shows
// them: the session logs in to the test service (tools/onlinesvc) as
// "Tester" (7001) on the scripted clock; two scripted peers, Alda (1000)
// and Brann (2000), each with a master connection, messaging and chat of
// their own, talk to it through the service's chat and group modules. The
// GUIs are data/gui/online_menu.zadiv and online_chat.zadiv (without their
// skin, over the GUI tests' logging drawer), the texts the demo's online
// text file.
#include "PLVORN_Client.h"
#include "PLVORN_TestMenuSession.h"
#include "PLVORN_TestProcessState.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_OptionList.h"
#include "QC_Hash.h"
#include "QVH_OnlineOptions.h"
#include "QVH_Messaging.h"
#include "QC_Str.h"
#include "QC_StaticString.h"
#include "TestTempFolder.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ContextMenu.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TestSupport.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QG_TextMarkup.h"
#include "QN_Message.h"
#include "QN_NetRequester.h"
#include "QVH_AccountProxy.h"
#include "QVH_Chat.h"
#include "QVH_IGangListener.h"
#include "QVH_OnlineSettings.h"
#include "QVH_TestClock.h"
#include "QVH_TestPlayers.h"
#include "QVH_TestService.h"
#include "TVNVORN_ChatCreateRoomScreenHandler.h"
#include "TVNO_GameSetup.h"
#include "TVNVORN_ChatListingScreenHandler.h"
#include "TVNVORN_GangFollow.h"
#include "TVNVORN_HomeScreenHandler.h"
#include "TVNVORN_JoinSameServerScreenHandler.h"
#include "TVNVORN_LastClanMatch.h"
#include "TVNVORN_ProfileCommand.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_Notification.h"
#include "TVNVORN_GuiDriver.h"
#include "TVNVORN_OnlineGuiSource.h"
#include "TVNVORN_QuestionYesNo.h"
#include "TVNVORN_TvNChatScreenHandler.h"
#include "TVNVORN_VornholdMainScreenHandler.h"
#include "TVNP_IngameMenuExitHandler.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingGame.h"
#include "PLCO_TeamPair.h"
#include "PLP_Player.h"
#include "ZadivToIce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	using QVH_Test::Narrow;

	// A scripted peer's group invitations.
	struct GangHeard : QVH_IGangListener
	{
		void GangReceiveInviteToGang(const QVH_Profile& anInviter, const char16_t* aRoom) override
		{
			myLines.push_back("invited by " + Narrow(anInviter.myName) + " to " + Narrow(aRoom));
		}
		void GangReceiveInviteResponse(const QVH_Profile& anAnswering, bool anAcceptedFlag) override
		{
			myLines.push_back(Narrow(anAnswering.myName) + (anAcceptedFlag ? " accepted" : " declined"));
		}
		std::vector<std::string> myLines;
	};

	// A scripted peer with a chat.
	struct Peer
	{
		Peer(const QVH_OnlineSettings& aSettings, const char16_t* aName, u32 anId) : myPlayer(aSettings, aName, anId) {}
		~Peer()
		{
			myPlayer.myConnection.SetService(QVH_SERVICE_CHAT, nullptr);
			if (myPlayer.myMessaging)
				myPlayer.myMessaging->RemoveGangListener(&myGang);
		}
		QVH_Test::Player myPlayer;
		std::unique_ptr<QVH_Chat> myChat;
		QVH_Test::ChatHeard myHeard;
		GangHeard myGang;
	};

	// The view of a match the player plays on a server, over a game that
	// records its commands: what a leaving sends and the leave timer.
	struct MatchView
	{
		MatchView()
		{
			myTeams.myFirstTeam = 1;
			myTeams.mySecondTeam = 2;
			PLP_Player::Setup setup;
			setup.myPlayerTable = &myTable;
			setup.myPlayingTeams = &myTeams;
			setup.mySlot = 0;
			setup.myGame = &myGame;
			setup.myNetworkPlayFlag = true;
			setup.myMultiplayerFlag = true;
			myView = std::make_unique<PLP_Player>(setup);
		}
		size_t Calls(const char* aName) const { return size_t(std::count(myGame.myCalls.begin(), myGame.myCalls.end(), aName)); }
		// Unpaused and told that the player leaves, the leave timer armed.
		bool Left() const { return Calls("SetPauseState") == 1 && Calls("ExitGame") == 1 && myView->GetLeaveTime() > 0.0f; }

		PLCO_PlayerInfoTable myTable;
		PLCO_TeamPair myTeams;
		PLCO_RecordingGame myGame{false};
		std::unique_ptr<PLP_Player> myView;
	};

	class PLVORN_ChatTest : public QG_GuiTestBase
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myService.IsRunning());
			PLVORN_TestMenuSession::UseMenuDrawing(myFactory, myDrawer);
			myProcess.Enter(myFixture.myFolder.Path(), myClock, myService.GetPort());
			myRequester = QN_NetRequester::Create();

			ASSERT_NO_FATAL_FAILURE(
				PLVORN_TestMenuSession::Prepare(myFixture, myManager, {"online_menu", "online_chat", "online_joinsame"}, myRoot));
			mySession.reset(PLVORN_Client::Create(myRoot, &myManager, &myErrors, &myPlaySettings));
			ASSERT_NE(mySession, nullptr);
			LogIn();
			myPeerSettings.myPrimaryHost.Assign("127.0.0.1");
			myPeerSettings.myPort = myService.GetPort();
			myAlda = std::make_unique<Peer>(myPeerSettings, u"Alda", 1000);
			myBrann = std::make_unique<Peer>(myPeerSettings, u"Brann", 2000);
			Connect(*myAlda, 2);
			Connect(*myBrann, 3);
			myChat = TVNVORN_TvNChatScreenHandler::GetInstance();
			ASSERT_NE(myChat, nullptr);
		}
		void TearDown() override
		{
			myAlda.reset();
			myBrann.reset();
			mySession.reset();
			Ice::DeleteOwned(&myRoot);
			QN_NetRequester::Destroy();
			myProcess.Leave();
		}

		void LogIn()
		{
			ASSERT_NO_FATAL_FAILURE(PLVORN_TestMenuSession::LogInAsTester(
				*mySession, myService, myLog, [this](const std::function<bool()>& aDone) { return Pump(aDone); }));
		}
		void Connect(Peer& aPeer, int aClient)
		{
			QVH_Test::Player& player = aPeer.myPlayer;
			player.myConnection.Start();
			ASSERT_TRUE(Pump([&] { return player.myConnection.IsConnected(); }));
			ASSERT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "wait_client"})"), "client"), std::to_string(aClient));
			(void)myService.Must(R"({"op": "social_login", "client": )" + std::to_string(aClient) + R"(, "id": )"
				+ std::to_string(player.myOwn.myProfileId) + R"(, "name": ")" + Narrow(player.myOwn.myName) + "\"}");
			(void)myService.Must(R"({"op": "clans_login", "client": )" + std::to_string(aClient) + R"(, "id": )"
				+ std::to_string(player.myOwn.myProfileId) + R"(, "name": ")" + Narrow(player.myOwn.myName) + "\"}");
			player.Begin();
			player.myMessaging->SetAcceptGangInvites(true);
			player.myMessaging->AddGangListener(&aPeer.myGang);
			aPeer.myChat = std::make_unique<QVH_Chat>(player.myConnection.GetOutgoingMessage(), player.myMessaging.get());
			player.myConnection.SetService(QVH_SERVICE_CHAT, aPeer.myChat.get());
		}

		// The session's update and the peers' until aDone.
		bool Pump(const std::function<bool()>& aDone)
		{
			return QVH_TestService::PumpUntil(
				[this] {
					(void)mySession->Update();
					(void)QN_NetRequester::Update(myRequester);
					for (Peer* peer : {myAlda.get(), myBrann.get()})
					{
						if (peer)
						{
							EXPECT_TRUE(peer->myPlayer.myConnection.Update());
						}
					}
					(void)PrivUpdateChat();
				},
				aDone);
		}
		bool PrivUpdateChat() { return !myChat || myChat->Update(); }
		QG_Widget* Widget(const char* aGui, const char* aName) { return myGuis.Widget(aGui, aName); }
		template <class T> T* Get(const char* aGui, const char* aName) { return static_cast<T*>(Widget(aGui, aName)); }
		void Press(QG_Handler& aHandler, const char* aGui, const char* aName) { myGuis.Press(aHandler, aGui, aName); }
		bool IsActive(const char* aName) { return myGuis.IsActive(aName); }
		// The session's updates every 500 ms on the clock until it starts the
		// match (6 s at the most): the seconds aFollow counted; the last
		// update's answer in aResultOut.
		std::vector<u32> CountDown(const TVNVORN_GangFollow& aFollow, s32& aResultOut)
		{
			std::vector<u32> counted;
			for (u32 step = 0; step < 12 && aResultOut != PLVORN_Client::UPDATE_START_MATCH; ++step)
			{
				if (aFollow.IsCounting() && (counted.empty() || counted.back() != aFollow.GetSecondsLeft()))
					counted.push_back(aFollow.GetSecondsLeft());
				myClock.myMilliseconds += 500;
				aResultOut = mySession->Update();
			}
			return counted;
		}
		// Server anId in the service's tracker registry, named aName, its
		// games on aGamePort of 127.0.0.1, on the map "Harbor".
		void RegisterServer(u32 anId, const char* aName, u16 aGamePort)
		{
			(void)myService.Must(R"({"op": "tracker_cycle", "cycle": 77, "maps": [[88, "Harbor"]]})");
			(void)myService.Must(R"({"op": "tracker_server", "server": )" + std::to_string(anId) + R"(, "full": {"name": ")"
				+ aName + R"(", "address": "127.0.0.1", "game_port": )" + std::to_string(aGamePort)
				+ R"(, "cycle": 77, "map": 88, "max_players": 8, "players": [[1, 0], [2, 0]]}})");
		}
		std::string Label(const char* aName)
		{
			const char16_t* text = Get<QG_TextLabel>("VornholdJoinSameServer_WIP", aName)->GetText();
			return Narrow(text ? text : u"");
		}
		std::string Members(const std::string& aRoom)
		{
			return QVH_TestService::Field(myService.Must(R"({"op": "chat_state", "name": ")" + aRoom + "\"}"), "members");
		}
		// The chat panel shown, its default rooms joined.
		void ShowChat()
		{
			Press(*TVNVORN_VornholdMainScreenHandler::GetInstance(), "Menu_and_Background_KLX", "myButton_Chat");
			ASSERT_TRUE(Pump([this] { return myChat->GetRoomCount() == 3; })) << myLog.Joined();
		}
		// Alda's invitation into her group room, accepted through the menu's
		// notification and question.
		void JoinAldasGroup(TVNVORN_QuestionYesNo& aQuestions, const std::u16string& aRoom)
		{
			QVH_Test::Player& alda = myAlda->myPlayer;
			myAlda->myChat->JoinRoom(aRoom.c_str(), nullptr, &myAlda->myHeard);
			ASSERT_TRUE(Pump([&] { return myAlda->myHeard.Has("join " + Narrow(aRoom.c_str()) + " 1"); }));
			alda.myMessaging->SetGangRoom(aRoom.c_str());
			alda.myMessaging->InviteToGang(7001, aRoom.c_str());
			TVNVORN_Notification* notifications = TVNVORN_Notification::GetInstance();
			ASSERT_TRUE(Pump([&] { return notifications->GetCount() == 1; })) << myLog.Joined();
			Press(*notifications, "Vornhold_Notification_WIP", "myButton_Notice");
			ASSERT_EQ(aQuestions.GetQueuedCount(), 1);
			const size_t answers = myAlda->myGang.myLines.size();
			aQuestions.Answer(1);
			ASSERT_TRUE(Pump([&] { return myAlda->myGang.myLines.size() == answers + 1; }));
			EXPECT_EQ(myAlda->myGang.myLines.back(), "Tester accepted");
			ASSERT_TRUE(Pump([&] { return myChat->FindRoom(aRoom.c_str()) != nullptr; }));
			ASSERT_TRUE(Pump([&] { return QVH_Messaging::GetInstance()->IsGangMember(1000); }));
		}
		std::vector<std::string> ListTexts(QG_TextList* aList)
		{
			std::vector<std::string> texts;
			for (s32 row = 0; row < aList->GetItemCount(); ++row)
			{
				QC_Str<char16_t> text;
				(void)aList->GetItemText(row, text);
				texts.push_back(Narrow(text.GetText()));
			}
			return texts;
		}
		// A line as it is shown, without its "%H:%M " time and the name's
		// colour.
		static std::string Spoken(const std::u16string& aLine)
		{
			return Narrow(QG_StripMarkup(aLine.c_str(), s32(aLine.size())).c_str()).substr(6);
		}
		void Type(const char16_t* aText)
		{
			auto* input = Get<QG_TextInput>("VornholdChat_WIP", "myTextInput_UserTextInput");
			input->SetText(aText);
			myChat->DoSendCurrentChat();
		}

		LogCapture myLog;
		QVH_TestService myService;
		QG_FixtureFolder myFixture;
		QVH_TestClock myClock;
		PLVORN_TestProcessState myProcess;
		QVH_OnlineSettings myPeerSettings;
		QN_NetRequester* myRequester = nullptr;
		PLCO_OptionList myErrors;
		TVNO_GameSetup myPlaySettings;
		QG_Manager myManager{myFactory};
		TVNVORN_GuiDriver myGuis{myManager};
		Ice* myRoot = nullptr;
		std::unique_ptr<PLVORN_Client> mySession;
		std::unique_ptr<Peer> myAlda;
		std::unique_ptr<Peer> myBrann;
		TVNVORN_TvNChatScreenHandler* myChat = nullptr;
	};
} // namespace

// The first showing joins the three public rooms; a peer's line reaches the
// panel without its markup; the lines of a room stay within 251.
TEST_F(PLVORN_ChatTest, TheFirstShowJoinsTheDefaultRoomsAndAPeersLineIsShownAsText)
{
	EXPECT_EQ(myChat->GetRoomCount(), 0u);
	ShowChat();
	EXPECT_FALSE(myChat->IsHidden());
	for (const char* room : {"Lobby", "Clan wars", "Fast play"})
	{
		SCOPED_TRACE(room);
		EXPECT_NE(myChat->FindRoom(std::u16string(room, room + std::strlen(room)).c_str()), nullptr);
		EXPECT_EQ(Members(room), "7001");
	}
	// Hidden and shown again: nothing joined twice.
	TVNVORN_VornholdMainScreenHandler::GetInstance()->ShowScreen(TVNVORN_VornholdMainScreenHandler::GetInstance()->GetHomeScreen());
	EXPECT_TRUE(myChat->IsHidden());
	ShowChat();

	// Two clicks on a row of the rooms list within 500 ms select the room.
	auto* roomsList = Get<QG_MultiColumnTextList>("VornholdChat_WIP", "myMultiColumn_JoinedRooms");
	s32 lobby = -1;
	for (u32 index = 0; index < myChat->GetRoomCount(); ++index)
		if (myChat->GetRoom(index)->myName == u"Lobby")
			lobby = s32(index);
	ASSERT_GE(lobby, 0);
	for (const u32 later : {0u, 600u, 499u})
	{
		myClock.myMilliseconds += later;
		ASSERT_TRUE(roomsList->SetSelectedIndex(lobby));
		QG_Event event(&myManager, nullptr);
		event.SetGuiId(myChat->GetGuiId());
		event.myWidgetId = roomsList->GetId();
		event.myFlags = QG_Event::FLAG_BUTTON_DOWN;
		EXPECT_TRUE(myChat->HandleEvent(event));
		EXPECT_EQ(myChat->GetSelectedRoomName() == u"Lobby", later == 499u) << later;
	}

	myBrann->myChat->JoinRoom(u"Lobby", nullptr, &myBrann->myHeard);
	ASSERT_TRUE(Pump([&] { return myBrann->myHeard.Has("join Lobby 1"); }));
	myBrann->myChat->SendMessageToRoom(u"<#F00>x</> and <#0F0>y</>\x07", u"Lobby");
	ASSERT_TRUE(Pump([&] { return !myChat->FindRoom(u"Lobby")->myLines.empty(); }));
	EXPECT_EQ(Spoken(myChat->FindRoom(u"Lobby")->myLines.back()), "Brann: x and y");
	(void)myChat->Update();
	const std::vector<std::string> shown = ListTexts(Get<QG_TextList>("VornholdChat_WIP", "myTextList_ChatText"));
	ASSERT_EQ(shown.size(), 1u);
	EXPECT_EQ(shown[0].substr(6), "<#" + std::string(shown[0], 8, 3) + ">Brann</>: x and y");
	// The users of the room who came after the player, by name (the
	// rank's picture first).
	const std::vector<std::string> users = ListTexts(Get<QG_TextList>("VornholdChat_WIP", "myMultiColumn_UsersInRoom"));
	EXPECT_EQ(users, std::vector<std::string>{"gui/icons/objective_open.tga\\Brann"});
	// A right click on him fills the shared profile menu; one on a line of
	// the player's own flood warning would not.
	auto* usersList = Get<QG_MultiColumnTextList>("VornholdChat_WIP", "myMultiColumn_UsersInRoom");
	ASSERT_TRUE(usersList->SetSelectedIndex(0));
	QG_ContextMenu menu(usersList);
	EXPECT_TRUE(myChat->SetupContextMenu(menu));
	EXPECT_TRUE(menu.HasEntries());
	ASSERT_NE(TVNVORN_ContactsScreenHandler::GetInstance(), nullptr);
	EXPECT_FALSE(TVNVORN_ContactsScreenHandler::GetInstance()->GetCommands().empty());
	bool forBrann = false;
	for (const TVNVORN_ProfileCommandData& command : TVNVORN_ContactsScreenHandler::GetInstance()->GetCommands())
		forBrann = forBrann || command.myValue == 2000u;
	EXPECT_TRUE(forBrann);

	// 250 lines take one more; at 251 the next drops the oldest 50.
	QVH_Profile brann;
	brann.myName.Assign(u"Brann");
	brann.myProfileId = 2000;
	struct Case
	{
		size_t myBefore;
		size_t myAfter;
	};
	for (const Case c : {Case{250, 251}, Case{251, 202}})
	{
		SCOPED_TRACE(c.myBefore);
		while (myChat->FindRoom(u"Lobby")->myLines.size() < c.myBefore)
			myChat->ReceiveChatMessage(u"Lobby", brann, u"filler");
		myChat->ReceiveChatMessage(u"Lobby", brann, u"last");
		EXPECT_EQ(myChat->FindRoom(u"Lobby")->myLines.size(), c.myAfter);
		EXPECT_EQ(Spoken(myChat->FindRoom(u"Lobby")->myLines.back()), "Brann: last");
	}
	EXPECT_EQ(size_t(Get<QG_TextList>("VornholdChat_WIP", "myTextList_ChatText")->GetItemCount()),
		myChat->FindRoom(u"Lobby")->myLines.size());

	// A room's users are bounded: the one beyond is refused, logged.
	QVH_Profile user;
	for (u32 id = 1; id <= TVNVORN_TvNChatScreenHandler::MAX_USERS_PER_ROOM + 1; ++id)
	{
		user.myProfileId = 100000 + id;
		myChat->ReceiveChatUserInRoom(u"Lobby", user);
	}
	EXPECT_EQ(myChat->FindRoom(u"Lobby")->myUsers.size(), TVNVORN_TvNChatScreenHandler::MAX_USERS_PER_ROOM);
	EXPECT_TRUE(myLog.Contains("a user in 'Lobby' refused: the table is full"));
}

// Three lines in 5 s, no fourth: it stays in the input and the room says how
// long to wait; typed group markers never leave the screen.
TEST_F(PLVORN_ChatTest, TheFourthLineWithinFiveSecondsIsRefusedAndTypedMarkersAreRemoved)
{
	ShowChat();
	myBrann->myChat->JoinRoom(u"Lobby", nullptr, &myBrann->myHeard);
	ASSERT_TRUE(Pump([&] { return myBrann->myHeard.Has("join Lobby 1") && myBrann->myHeard.Has("Lobby in: Tester"); }));
	for (u32 index = 0; index < myChat->GetRoomCount(); ++index)
		if (myChat->GetRoom(index)->myName == u"Lobby")
			myChat->SelectRoom(s32(index), true);
	auto* input = Get<QG_TextInput>("VornholdChat_WIP", "myTextInput_UserTextInput");
	struct Case
	{
		u32 myAtMs;
		const char16_t* myTyped;
		const char* myHeard; // null: refused
		const char* myWarning;
	};
	const Case cases[] = {
		{0, u"one", "one", nullptr},
		{1000, u"two _%GANG%_  JOINSERVER 5 9", "two   JOINSERVER 5 9", nullptr},
		{2000, u"three _%GA_%GANG%_NG%_ x", "three  x", nullptr},
		{3000, u"four", nullptr, "Too many lines at once: wait 2.00 seconds."},
		{4990, u"four", nullptr, "Too many lines at once: wait 0.01 seconds."},
		{5000, u"four", "four", nullptr},
	};
	const u32 start = myClock.myMilliseconds;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myAtMs);
		myClock.myMilliseconds = start + c.myAtMs;
		Type(c.myTyped);
		const TVNVORN_TvNChatScreenHandler::ChatRoom* lobby = myChat->FindRoom(u"Lobby");
		if (c.myHeard)
		{
			EXPECT_EQ(Narrow(input->GetText()), "");
			ASSERT_TRUE(Pump([&] { return myBrann->myHeard.Has(std::string("Lobby Tester: ") + c.myHeard); }));
			EXPECT_EQ(lobby->myLineData.back().myTag, TVNVORN_TvNChatScreenHandler::TAG_USER);
		}
		else
		{
			EXPECT_EQ(input->GetText(), std::u16string(c.myTyped));
			EXPECT_EQ(Narrow(lobby->myLines.back().c_str()), c.myWarning);
			EXPECT_EQ(lobby->myLineData.back().myTag, TVNVORN_TvNChatScreenHandler::TAG_SPAM);
		}
	}
	// The marker lines were the player's own: no order came of them.
	EXPECT_FALSE(myLog.Contains("Joining server"));
}

// The room list shows a room whose name holds a backslash and joins it under
// its own name; a room with a password opens the password dialog, whose
// password goes with the join; a created room's name loses its backslashes
// and its "#" becomes "¤".
TEST_F(PLVORN_ChatTest, TheRoomListJoinsByTheListedNameWithAPasswordAndCreatesRooms)
{
	ShowChat();
	(void)myService.Must(R"({"op": "chat_room", "name": "back\\slash"})");
	(void)myService.Must(R"({"op": "chat_room", "name": "Locked", "password": "owl"})");
	(void)myService.Must(R"({"op": "chat_room", "name": "Twice"})");
	TVNVORN_ChatListingScreenHandler& list = myChat->GetRoomList();
	Press(*myChat, "VornholdChat_WIP", "myTab_ChatRooms");
	EXPECT_TRUE(myChat->IsHidden());
	EXPECT_FALSE(list.IsHidden());
	ASSERT_TRUE(Pump([&] { return !list.IsListRequested(); }));
	auto* rows = Get<QG_MultiColumnTextList>("VornholdChatRooms_WIP", "myMultiColumn_ChatRoomListing");
	const std::vector<std::string> texts = ListTexts(rows);
	s32 backslash = -1;
	s32 locked = -1;
	s32 twice = -1;
	s32 lobby = -1;
	for (s32 row = 0; row < s32(texts.size()); ++row)
	{
		if (texts[size_t(row)].find("\\Twice\\") != std::string::npos)
			twice = row;
		if (texts[size_t(row)].find("\\Lobby\\") != std::string::npos)
			lobby = row;
		if (texts[size_t(row)].find("back/slash\\") != std::string::npos)
			backslash = row;
		if (texts[size_t(row)].find("\\Locked\\") != std::string::npos)
			locked = row;
	}
	ASSERT_GE(backslash, 0) << ::testing::PrintToString(texts);
	ASSERT_GE(locked, 0);
	EXPECT_EQ(texts[size_t(locked)].substr(0, texts[size_t(locked)].find('\\')), "gui/icons/password.tga");
	// Two clicks on a row within 500 ms join it, 600 ms apart they do not;
	// a click on a room already open disables the join button.
	ASSERT_GE(twice, 0);
	ASSERT_GE(lobby, 0);
	auto click = [&](s32 aRow, u32 aLaterMs) {
		myClock.myMilliseconds += aLaterMs;
		(void)rows->SetSelectedIndex(aRow);
		QG_Event event(&myManager, nullptr);
		event.SetGuiId(list.GetGuiId());
		event.myWidgetId = rows->GetId();
		event.myFlags = QG_Event::FLAG_BUTTON_DOWN;
		EXPECT_TRUE(list.HandleEvent(event));
	};
	click(twice, 0);
	click(twice, 600);
	EXPECT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "chat_state", "name": "Twice"})"), "members"), "");
	EXPECT_EQ(Widget("VornholdChatRooms_WIP", "myButton_JoinChatRoom")->GetState(), QG_Widget::STATE_NORMAL);
	click(lobby, 100);
	EXPECT_EQ(Widget("VornholdChatRooms_WIP", "myButton_JoinChatRoom")->GetState(), QG_Widget::STATE_DISABLED);
	click(twice, 100);
	click(twice, 499);
	ASSERT_TRUE(Pump([&] { return myChat->FindRoom(u"Twice") != nullptr; }));
	EXPECT_FALSE(myChat->IsHidden());
	Press(*myChat, "VornholdChat_WIP", "myTab_ChatRooms");
	ASSERT_TRUE(Pump([&] { return !list.IsListRequested(); }));

	(void)rows->SetSelectedIndex(backslash);
	Press(list, "VornholdChatRooms_WIP", "myButton_JoinChatRoom");
	ASSERT_TRUE(Pump([&] { return myChat->FindRoom(u"back\\slash") != nullptr; }));
	EXPECT_EQ(Members("back\\\\slash"), "7001");
	EXPECT_FALSE(myChat->IsHidden());
	(void)myChat->Update();
	EXPECT_NE(ListTexts(Get<QG_TextList>("VornholdChat_WIP", "myMultiColumn_JoinedRooms")).back().find("\\back/slash"),
		std::string::npos);

	// A list longer than the table is cut, logged.
	std::vector<std::u16string> flood(TVNVORN_ChatListingScreenHandler::MAX_ROOMS + 1 - list.GetRoomNames().size(), u"more");
	bool taken = true;
	for (const std::u16string& more : flood)
		taken = list.ReceiveRoom(more.c_str(), 1, 0, false);
	EXPECT_FALSE(taken);
	EXPECT_EQ(list.GetRoomNames().size(), TVNVORN_ChatListingScreenHandler::MAX_ROOMS);
	EXPECT_TRUE(myLog.Contains("more than 1000 rooms listed, the rest refused"));

	// The locked room: the service's answer 242 opens the dialog.
	list.JoinRoom(u"Locked", nullptr);
	ASSERT_TRUE(Pump([&] { return IsActive("VornholdChatPasswordDialog_WIP"); }));
	auto* password = Get<QG_TextInput>("VornholdChatPasswordDialog_WIP", "myTextInput_Password");
	EXPECT_TRUE(password->myPasswordFlag);
	password->SetText(u"owl");
	QG_Handler* dialog = myManager.GetHandler(s32(QC_HashString("VornholdChatPasswordDialog_WIP")));
	ASSERT_NE(dialog, nullptr);
	Press(*dialog, "VornholdChatPasswordDialog_WIP", "myButton_Ok");
	ASSERT_TRUE(Pump([&] { return myChat->FindRoom(u"Locked") != nullptr; })) << myLog.Joined();
	EXPECT_EQ(Members("Locked"), "7001");

	// Creating a room.
	TVNVORN_ChatCreateRoomScreenHandler& create = list.GetCreateRoom();
	ASSERT_TRUE(myManager.ActivateGui(create.GetGuiId(), QG_Event::NoGuiId()));
	auto* name = Get<QG_TextInput>("VornholdChatCreate_WIP", "myTextInput_ChatRoomName");
	auto* secret = Get<QG_TextInput>("VornholdChatCreate_WIP", "myTextInput_PasswordInput");
	auto* verify = Get<QG_TextInput>("VornholdChatCreate_WIP", "myTextInput_PasswordInputVerify");
	auto* lock = Get<QG_CheckBox>("VornholdChatCreate_WIP", "myCheck_Password");
	struct Case
	{
		const char16_t* myName;
		bool myLockFlag;
		const char16_t* myPassword;
		const char16_t* myVerify;
		bool myEnabledFlag;
	};
	for (const Case& c : {Case{u"a#b", false, u"", u"", false}, Case{u"a#b\\c", true, u"pw", u"pW", false},
			 Case{u"a#b\\c", true, u"pw", u"", false}, Case{u"a#b\\c", true, u"pw", u"pw", true},
			 Case{u"a#b\\c", false, u"", u"", true}})
	{
		SCOPED_TRACE(Narrow(c.myName) + (c.myLockFlag ? " locked" : ""));
		name->SetText(c.myName);
		lock->SetChecked(c.myLockFlag);
		secret->SetText(c.myPassword);
		verify->SetText(c.myVerify);
		(void)create.Update();
		EXPECT_EQ(create.IsCreateEnabled(), c.myEnabledFlag);
		EXPECT_EQ(Widget("VornholdChatCreate_WIP", "myButton_Create")->GetState(),
			c.myEnabledFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	}
	Press(create, "VornholdChatCreate_WIP", "myButton_Create");
	EXPECT_FALSE(IsActive("VornholdChatCreate_WIP"));
	const std::u16string created = u"a\u00A4bc";
	ASSERT_TRUE(Pump([&] { return myChat->FindRoom(created.c_str()) != nullptr; })) << myLog.Joined();
	EXPECT_EQ(Members("a\u00a4bc"), "7001");
}

// Alda invites the player into her group (66), the player accepts (67) and
// joins her group room; orders count only there and only from her: a
// JOINSERVER line from Brann in a public room or, not a member, in the group
// room is ignored (logged); Alda's own is followed.
TEST_F(PLVORN_ChatTest, GroupOrdersCountOnlyInTheGroupRoomFromAMember)
{
	TVNVORN_QuestionYesNo questions(&myManager);
	ShowChat();
	const std::u16string room = u"_gangroom1000_4242";
	JoinAldasGroup(questions, room);
	EXPECT_EQ(myChat->GetGangRoomName(), room);
	// The group room is the one shown and its members are the room's users.
	EXPECT_EQ(myChat->GetSelectedRoomName(), room);
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	EXPECT_FALSE(messaging->IsGangMember(2000));

	std::vector<std::string> followed;
	myChat->SetFollowGang([&](const QVH_Profile& aLeader, u32 aServer, u32 aKey) {
		followed.push_back(Narrow(aLeader.myName) + " " + std::to_string(aServer) + " " + std::to_string(aKey));
	});
	myBrann->myChat->JoinRoom(u"Lobby", nullptr, &myBrann->myHeard);
	ASSERT_TRUE(Pump([&] { return myBrann->myHeard.Has("join Lobby 1"); }));
	const std::u16string order = u"_%GANG%_  JOINSERVER 5 9";
	myBrann->myChat->SendMessageToRoom(order.c_str(), u"Lobby");
	ASSERT_TRUE(Pump([&] { return myLog.Contains("Ignoring gang order from 2000 outside the gang room."); }));
	// Brann's line in the group room, which he never joined, as the service
	// would relay it.
	const std::string id = QVH_TestService::Field(myService.Must(R"({"op": "chat_state", "name": "_gangroom1000_4242"})"), "room");
	(void)myService.Must(R"({"op": "messaging_send", "client": 1, "messages": [{"number": 251, "room": )" + id
		+ R"(, "sender": 2000, "text": "_%GANG%_  JOINSERVER 5 9"}]})");
	ASSERT_TRUE(Pump([&] { return myLog.Contains("Ignoring gang order from 2000, who is not in my gang."); }));
	EXPECT_TRUE(followed.empty());
	// Neither was shown.
	EXPECT_TRUE(myChat->FindRoom(u"Lobby")->myLines.empty());
	EXPECT_TRUE(myChat->FindRoom(room.c_str())->myLines.empty());

	struct Case
	{
		const char16_t* myText;
		const char* myLog;
		const char* myFollowed; // null: not followed
	};
	const Case cases[] = {
		{u"_%GANG%_  JOINSERVER 5", "Got join order to unknown server (5,0)", nullptr},
		{u"_%GANG%_  JOINSERVER x 9", "Got join order to unknown server (0,9)", nullptr},
		{u"_%GANG%_  JOINSERVER 5 0", "Got join order to unknown server (5,0)", nullptr},
		{u"_%GANG%_  LEAVESERVER 1000", "Ignoring LEAVESERVER since I am not in a server.", nullptr},
		{u"_%GANG%_  LEAVESERVER x", "Ignoring LEAVESERVER from unknown person.", nullptr},
		{u"_%GANG%_  DANCE", "unknown gangorder. Ignoring.", nullptr},
		{u"_%GANG%_  JOINSERVER 5 9", "Joining server 5", "Alda 5 9"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myLog);
		myLog.Clear();
		followed.clear();
		myAlda->myChat->SendMessageToRoom(c.myText, room.c_str());
		ASSERT_TRUE(Pump([&] { return myLog.Contains(c.myLog); })) << myLog.Joined();
		EXPECT_EQ(followed, c.myFollowed ? std::vector<std::string>{c.myFollowed} : std::vector<std::string>{});
	}
	EXPECT_TRUE(myChat->FindRoom(room.c_str())->myLines.empty());

	// Leaving a server in a group asks whether the group goes too: yes
	// tells the others.
	EXPECT_TRUE(myChat->UserLeavesGangedServer());
	ASSERT_EQ(questions.GetQueuedCount(), 1);
	questions.Answer(1);
	ASSERT_TRUE(Pump([&] { return myAlda->myHeard.Has(Narrow(room.c_str()) + " Tester: _%GANG%_  LEAVESERVER 7001"); }));
	EXPECT_EQ(myChat->GetGangRoomName(), room);

	// Leaving the group room leaves the group; other rooms stay.
	myChat->LeaveRoom(room.c_str());
	EXPECT_EQ(myChat->GetGangRoomName(), u"");
	EXPECT_EQ(myChat->FindRoom(room.c_str()), nullptr);
	EXPECT_FALSE(messaging->HasGangMembers());
}

// An invitation's room is taken only in the group room's form, a stored
// selection past the rooms selects the first, and leaving every room keeps
// the group's.
TEST_F(PLVORN_ChatTest, OnlyGroupRoomNamesAreJoinedAndTheSelectionStaysInTheRooms)
{
	struct Case
	{
		const char16_t* myName;
		bool myGroupFlag;
	};
	for (const Case& c : {Case{u"_gangroom7_8", true}, Case{u"_clanchat_5", false}, Case{u"_gangroom7_", false},
			 Case{u"_gangroom_8", false}, Case{u"_gangroom7_8x", false}, Case{u"Lobby", false},
			 Case{u"_gangroom1234567890_12345678901234567890", false}, Case{u"_gangroom123456789_1234567890123456789", true}})
	{
		SCOPED_TRACE(Narrow(c.myName));
		EXPECT_EQ(TVNVORN_TvNChatScreenHandler::IsGangRoomName(c.myName), c.myGroupFlag);
	}
	ShowChat();
	myChat->JoinGangRoom(u"_clanchat_5");
	EXPECT_EQ(myChat->GetGangRoomName(), u"");
	EXPECT_TRUE(myLog.Contains("Will not join gang: '_clanchat_5' is no group room"));

	// A group of the player's own: its room is made with the player's id.
	myChat->InviteToGang(1000);
	ASSERT_TRUE(Pump([&] { return !myChat->GetGangRoomName().empty(); }));
	const std::u16string group = myChat->GetGangRoomName();
	EXPECT_TRUE(TVNVORN_TvNChatScreenHandler::IsGangRoomName(group.c_str()));
	EXPECT_EQ(group.rfind(u"_gangroom7001_", 0), 0u);
	ASSERT_TRUE(Pump([&] { return myAlda->myGang.myLines.size() == 1; }));
	EXPECT_EQ(myAlda->myGang.myLines[0], "invited by Tester to " + Narrow(group.c_str()));
	// A second invitation sends, but makes no second room.
	myChat->InviteToGang(2000);
	ASSERT_TRUE(Pump([&] { return myBrann->myGang.myLines.size() == 1; }));
	EXPECT_EQ(myChat->GetGangRoomName(), group);

	// Joining a clan joins its room, leaving it leaves the room.
	QVH_Profile own = *QVH_Messaging::GetInstance()->GetOwnProfile();
	own.myClanId = 55;
	EXPECT_TRUE(myChat->ReceiveProfileUpdate(own));
	ASSERT_TRUE(Pump([&] { return myChat->FindRoom(u"_clanchat_55") != nullptr; }));
	EXPECT_EQ(myChat->GetClanRoomName(), u"_clanchat_55");
	EXPECT_EQ(Members("_clanchat_55"), "7001");
	own.myClanId = 0;
	EXPECT_TRUE(myChat->ReceiveProfileUpdate(own));
	EXPECT_EQ(myChat->GetClanRoomName(), u"");
	EXPECT_EQ(myChat->FindRoom(u"_clanchat_55"), nullptr);

	myChat->SelectRoom(3, true);
	EXPECT_EQ(myChat->GetSelectedIndex(), 3);
	myChat->LeaveAllRooms();
	ASSERT_EQ(myChat->GetRoomCount(), 1u);
	EXPECT_EQ(myChat->GetRoom(0)->myName, group);
	myChat->SelectRoom(myChat->GetSelectedIndex(), true);
	EXPECT_EQ(myChat->GetSelectedIndex(), 0);
	EXPECT_EQ(myChat->GetSelectedRoomName(), group);
}

// Alda's order to join her server: the player counts 5 to 1 on the clock and
// joins the server through the application's join mode (the session answers
// 2 with the join settings); a server not found in 15 s leaves the group.
TEST_F(PLVORN_ChatTest, FollowingTheLeaderCountsFiveToOneAndJoinsHerServer)
{
	TVNVORN_QuestionYesNo questions(&myManager);
	ShowChat();
	const std::u16string room = u"_gangroom1000_99";
	JoinAldasGroup(questions, room);
	TVNVORN_GangFollow* follow = mySession->GetGangFollow();
	ASSERT_NE(follow, nullptr);
	follow->SetFinder([](u32 aServerId, TVNVORN_GangFollow::Server& aServerOut) {
		if (aServerId != 5)
			return false;
		aServerOut.myAddress = "127.0.0.1";
		aServerOut.myPort = 48001;
		return true;
	});
	myAlda->myChat->SendMessageToRoom(u"_%GANG%_  JOINSERVER 5 9", room.c_str());
	ASSERT_TRUE(Pump([&] { return follow->IsCounting(); })) << myLog.Joined();
	EXPECT_EQ(QVH_Test::Narrow(follow->GetStatus().c_str()), "Following Alda onto the server in 5 s");
	s32 result = PLVORN_Client::UPDATE_NOTHING;
	const std::vector<u32> counted = CountDown(*follow, result);
	EXPECT_EQ(counted, (std::vector<u32>{5, 4, 3, 2, 1}));
	// Each second's count is a line of the group room.
	std::vector<std::string> lines;
	for (const std::u16string& line : myChat->FindRoom(room.c_str())->myLines)
		lines.push_back(Narrow(line.c_str()));
	EXPECT_EQ(lines, (std::vector<std::string>{"Looking for the server of Alda...", "Following Alda onto the server in 5 s",
						 "Following Alda onto the server in 4 s", "Following Alda onto the server in 3 s",
						 "Following Alda onto the server in 2 s", "Following Alda onto the server in 1 s"}));
	ASSERT_EQ(result, PLVORN_Client::UPDATE_START_MATCH);
	EXPECT_EQ(myPlaySettings.myPlayType, TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_JOIN);
	EXPECT_STREQ(myPlaySettings.myJoinAddress, "127.0.0.1");
	EXPECT_EQ(myPlaySettings.myJoinPort, 48001);
	EXPECT_TRUE(myLog.Contains("Joining the group's server 5"));
	EXPECT_EQ(myChat->GetGangRoomName(), room);
	mySession->SetInGame(false);

	// A server that cannot be found: after 15 s the group is left.
	myAlda->myChat->SendMessageToRoom(u"_%GANG%_  JOINSERVER 6 9", room.c_str());
	ASSERT_TRUE(Pump([&] { return follow->IsActive(); }));
	EXPECT_EQ(QVH_Test::Narrow(follow->GetStatus().c_str()), "Looking for the server of Alda...");
	myClock.myMilliseconds += 14900;
	(void)mySession->Update();
	EXPECT_TRUE(follow->IsActive());
	myClock.myMilliseconds += 100;
	(void)mySession->Update();
	EXPECT_FALSE(follow->IsActive());
	EXPECT_EQ(QVH_Test::Narrow(follow->GetStatus().c_str()), "The server could not be found.");
	EXPECT_TRUE(myLog.Contains("Leaving gang since gang is joining a server I can't connect to"));
	EXPECT_EQ(myChat->GetGangRoomName(), u"");
	ASSERT_TRUE(Pump([&] { return myAlda->myHeard.Has(Narrow(room.c_str()) + " left: Tester"); }));
}

// Alda's order to join her server, which the service's server registry
// knows: the player finds it through the server tracker, counts 5 to 1 and
// joins it at its game port.
TEST_F(PLVORN_ChatTest, FollowingTheLeaderFindsHerServerThroughTheTracker)
{
	TVNVORN_QuestionYesNo questions(&myManager);
	ShowChat();
	const std::u16string room = u"_gangroom1000_98";
	JoinAldasGroup(questions, room);
	RegisterServer(5, "Alda's harbour", 48010);
	TVNVORN_GangFollow* follow = mySession->GetGangFollow();
	ASSERT_NE(follow, nullptr);
	myAlda->myChat->SendMessageToRoom(u"_%GANG%_  JOINSERVER 5 9", room.c_str());
	ASSERT_TRUE(Pump([&] { return follow->IsCounting(); })) << myLog.Joined();
	EXPECT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "tracker_requests", "client": 1})"), "ids"), "5");
	s32 result = PLVORN_Client::UPDATE_NOTHING;
	const std::vector<u32> counted = CountDown(*follow, result);
	EXPECT_EQ(counted, (std::vector<u32>{5, 4, 3, 2, 1}));
	ASSERT_EQ(result, PLVORN_Client::UPDATE_START_MATCH);
	EXPECT_STREQ(myPlaySettings.myJoinAddress, "127.0.0.1");
	EXPECT_EQ(myPlaySettings.myJoinPort, 48010);
	EXPECT_TRUE(myLog.Contains("Joining the group's server 5"));
	mySession->SetInGame(false);
}

// The player invites Alda into a group and leads it onto a server: the
// join asks for the group's exclusive join and for the group's slots, and
// once the host approved the join the group hears the order with the
// server and the key of the slots the host kept. A host that kept no slots gives no key:
// the members would be refused there, so the group is not told.
TEST_F(PLVORN_ChatTest, LeadingTheGroupSendsTheKeyOfTheSlotsTheHostKept)
{
	ShowChat();
	myChat->InviteToGang(1000);
	ASSERT_TRUE(Pump([&] { return myAlda->myGang.myLines.size() == 1; })) << myLog.Joined();
	const std::u16string room = myChat->GetGangRoomName();
	myAlda->myPlayer.myMessaging->AnswerGangInvite(7001, true);
	myAlda->myChat->JoinRoom(room.c_str(), nullptr, &myAlda->myHeard);
	ASSERT_TRUE(Pump([&] { return QVH_Messaging::GetInstance()->GetGangSize() == 2; })) << myLog.Joined();
	struct Case
	{
		u32 myKey;
		const char* myLog;
	};
	const Case cases[] = {
		{0, "the host kept no slots for the group; not telling gangmates."},
		{0x5EED, "Telling gangmates to join same server"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myKey);
		myLog.Clear();
		myPlaySettings.myOnlineJoin = TVNO_GameSetup::OnlineJoin();
		QVH_IServerTrackerListener::ServerInfo server;
		server.myAddress = 0x0100007F;
		server.myGamePort = 48100;
		server.myServerId = 31;
		server.myServerName.Assign(u"Harbor");
		ASSERT_TRUE(mySession->JoinServer(server, 0, true, nullptr, true));
		ASSERT_TRUE(Pump([&] { return myPlaySettings.myOnlineJoin.mySlotCount == 2; })) << myLog.Joined();
		EXPECT_EQ(myPlaySettings.myOnlineJoin.mySlotCookie, 0u);
		// The map loads before the host's approval gives the key.
		mySession->SetIsLoadingMap();
		EXPECT_FALSE(myLog.Contains("gangmates")) << myLog.Joined();
		mySession->SetGroupSlotsKey(c.myKey);
		EXPECT_TRUE(myLog.Contains(c.myLog)) << myLog.Joined();
		// Another map of the host's cycle tells nobody again.
		mySession->SetGroupSlotsKey(c.myKey);
		mySession->SetIsLoadingMap(false);
		mySession->SetInGame(false);
	}
	const std::string order = Narrow(room.c_str()) + " Tester: _%GANG%_  JOINSERVER 31 24301";
	ASSERT_TRUE(Pump([&] { return myAlda->myHeard.Has(order); })) << myLog.Joined();
	const std::vector<std::string>& heard = myAlda->myHeard.myLines;
	EXPECT_EQ(std::count_if(heard.begin(), heard.end(),
				  [](const std::string& aLine) { return aLine.find("JOINSERVER") != std::string::npos; }),
		1);
}

// Joining a friend's server from the profile context menu and the last
// server by its name from the home page: the registry's server is found and
// shown, Join joins it; no answer in 15 s shows the error; a server the last
// clan match file names for this player is joined at once with the match's
// password.
TEST_F(PLVORN_ChatTest, JoinSameServerFindsShowsAndJoinsTheServer)
{
	TVNVORN_JoinSameServerScreenHandler* join = TVNVORN_JoinSameServerScreenHandler::GetInstance();
	ASSERT_NE(join, nullptr);
	RegisterServer(5555, "Cid's <#F00>harbour</>", 48020);
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QVH_Profile cid;
	cid.myProfileId = 3000;
	cid.myName.Assign(u"Cid");
	cid.myOnlineStatus = 5555;
	messaging->AddProfileToCache(cid);

	// The menu's join command for Cid, who plays on server 5555.
	TVNVORN_ContactsScreenHandler* contacts = TVNVORN_ContactsScreenHandler::GetInstance();
	ASSERT_NE(contacts, nullptr);
	QG_ContextMenu menu(nullptr);
	contacts->FillProfileContextMenu(menu, 3000, true);
	s32 entry = -1;
	for (s32 at = 0; at < menu.myEntries.Count(); ++at)
	{
		const s32 value = menu.GetEntryValue(at);
		if (value >= 0 && size_t(value) < contacts->GetCommands().size()
			&& contacts->GetCommands()[size_t(value)].myCommand == PROFILECOMMAND_JOIN_SAME_SERVER)
			entry = at;
	}
	ASSERT_GE(entry, 0);
	contacts->HandleContextMenuSelection(menu, entry);
	EXPECT_TRUE(IsActive("VornholdJoinSameServer_WIP"));
	EXPECT_EQ(Label("myText_Status"), "Looking for the server...");
	EXPECT_EQ(Widget("VornholdJoinSameServer_WIP", "myButton_Join")->GetState(), QG_Widget::STATE_HIDDEN);
	ASSERT_TRUE(Pump([&] {
		(void)join->Update();
		return join->IsFound();
	})) << myLog.Joined();
	struct Shown
	{
		const char* myLabel;
		const char* myText;
	};
	for (const Shown& shown : {Shown{"myText_Status", "Your friend's server"}, Shown{"myText_Servername", "Cid's harbour"},
			 Shown{"myText_NumPlayers", "Players: 2/8"}, Shown{"myText_Password", "Password: No"},
			 Shown{"myText_Ranked", "Ranked: No"}, Shown{"myText_Map", "Map: Harbor"}})
	{
		SCOPED_TRACE(shown.myLabel);
		EXPECT_EQ(Label(shown.myLabel), shown.myText);
	}
	EXPECT_EQ(Widget("VornholdJoinSameServer_WIP", "myButton_Join")->GetState(), QG_Widget::STATE_NORMAL);
	Press(*join, "VornholdJoinSameServer_WIP", "myButton_Join");
	EXPECT_FALSE(IsActive("VornholdJoinSameServer_WIP"));
	ASSERT_EQ(mySession->Update(), PLVORN_Client::UPDATE_START_MATCH);
	EXPECT_STREQ(myPlaySettings.myJoinAddress, "127.0.0.1");
	EXPECT_EQ(myPlaySettings.myJoinPort, 48020);
	mySession->SetInGame(false);

	// The last server by its name: the registry answers the name's key.
	const char16_t* last = u"Harbor 24/7";
	RegisterServer(QC_HashWideString(last), "Harbor 24/7", 48030);
	std::char_traits<char16_t>::copy(QVH_OnlineOptions::GetInstance()->myLastServerName, last, 12);
	TVNVORN_HomeScreenHandler* home = TVNVORN_HomeScreenHandler::GetInstance();
	ASSERT_NE(home, nullptr);
	Press(*home, "VornholdMain_WIP", "myButton_LastServer");
	EXPECT_TRUE(IsActive("VornholdJoinSameServer_WIP")) << myLog.Joined();
	ASSERT_TRUE(Pump([&] {
		(void)join->Update();
		return join->IsFound();
	})) << myLog.Joined();
	EXPECT_EQ(Label("myText_Status"), "The server you played on last");
	EXPECT_EQ(Label("myText_Servername"), "Harbor 24/7");
	Press(*join, "VornholdJoinSameServer_WIP", "myButton_Join");
	ASSERT_EQ(mySession->Update(), PLVORN_Client::UPDATE_START_MATCH);
	EXPECT_EQ(myPlaySettings.myJoinPort, 48030);
	mySession->SetInGame(false);

	// A server nobody answers for: the error after 15 s on the clock.
	join->FindServer(6666, 0);
	ASSERT_TRUE(join->IsSearching());
	myClock.myMilliseconds += TVNVORN_JoinSameServerScreenHandler::SEARCH_MS - 1;
	(void)join->Update();
	EXPECT_TRUE(join->IsSearching());
	EXPECT_EQ(Label("myText_Status"), "Looking for the server...");
	myClock.myMilliseconds += 1;
	(void)join->Update();
	EXPECT_FALSE(join->IsSearching());
	EXPECT_EQ(Label("myText_Status"), "The server could not be found.");
	Press(*join, "VornholdJoinSameServer_WIP", "myButton_Cancel");
	EXPECT_FALSE(IsActive("VornholdJoinSameServer_WIP"));

	// This player's recent clan match on server 5555: joined at once with
	// its password; another player's file is only shown.
	TestTempFolder documents;
	const char* saved = std::getenv("XDG_DOCUMENTS_DIR");
	const std::string savedText = saved ? saved : "";
	setenv("XDG_DOCUMENTS_DIR", documents.Path().c_str(), 1);
	QC_Str<char> path;
	ASSERT_TRUE(TVNVORN_LastClanMatch::GetPath(path));
	for (const u32 writer : {7002u, 7001u})
	{
		SCOPED_TRACE(writer);
		TVNVORN_LastClanMatch match;
		match.myServerId = 5555;
		match.myPassword = 4321;
		match.myProfileId = writer;
		match.myTime = u64(myClock.GetSeconds());
		ASSERT_TRUE(match.Save(path.GetText()));
		join->FindServer(5555, 0);
		ASSERT_TRUE(Pump([&] {
			(void)join->Update();
			return !join->IsSearching();
		})) << myLog.Joined();
		EXPECT_EQ(join->IsFound(), writer != 7001);
		EXPECT_EQ(IsActive("VornholdJoinSameServer_WIP"), writer != 7001);
	}
	ASSERT_EQ(mySession->Update(), PLVORN_Client::UPDATE_START_MATCH);
	EXPECT_EQ(myPlaySettings.myJoinPort, 48020);
	EXPECT_EQ(std::u16string(myPlaySettings.myJoinPassword), u"4321");
	mySession->SetInGame(false);
	if (saved)
		setenv("XDG_DOCUMENTS_DIR", savedText.c_str(), 1);
	else
		unsetenv("XDG_DOCUMENTS_DIR");
}

// Leaving a server by the in-game exit menu: alone the menu leaves the
// match itself; in a group, joined or led (whose member list holds the
// player too), the chat asks whether the group leaves too. Yes tells the
// others (LEAVESERVER) and keeps the group, No leaves the group; both leave
// the match, and the online screens come back past the messages the match
// left.
TEST_F(PLVORN_ChatTest, LeavingAServerInAGroupAsksWhetherTheGroupLeavesToo)
{
	TVNVORN_QuestionYesNo questions(&myManager);
	ShowChat();
	EXPECT_FALSE(TVNP_IngameMenuExitHandler::NotifyLeavingMatch()) << "alone: the menu leaves";
	EXPECT_EQ(questions.GetQueuedCount(), 0);
	struct Case
	{
		bool myLeadFlag; // the player made the group and invited Alda
		s32 myAnswer;
		const char* myLog;
		const char* myAldaHears; // after the room's name
		bool myStaysFlag;
	};
	const Case cases[] = {
		{true, 1, "Telling others to leave server or leave gang.", " Tester: _%GANG%_  LEAVESERVER 7001", true},
		{false, 0, "leaving gang.", " left: Tester", false},
		{false, 1, "Telling others to leave server or leave gang.", " Tester: _%GANG%_  LEAVESERVER 7001", true},
	};
	u32 caseNumber = 0;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myLog);
		std::u16string room = u"_gangroom1000_7" + std::u16string(1, char16_t(u'0' + caseNumber++));
		if (c.myLeadFlag)
		{
			const size_t invitations = myAlda->myGang.myLines.size();
			myChat->InviteToGang(1000);
			ASSERT_TRUE(Pump([&] { return myAlda->myGang.myLines.size() == invitations + 1; })) << myLog.Joined();
			room = myChat->GetGangRoomName();
			myAlda->myPlayer.myMessaging->AnswerGangInvite(7001, true);
			myAlda->myChat->JoinRoom(room.c_str(), nullptr, &myAlda->myHeard);
			ASSERT_TRUE(Pump([&] { return QVH_Messaging::GetInstance()->GetGangSize() == 2; })) << myLog.Joined();
			EXPECT_TRUE(QVH_Messaging::GetInstance()->IsGangMember(7001));
		}
		else
		{
			ASSERT_NO_FATAL_FAILURE(JoinAldasGroup(questions, room));
		}
		MatchView match;
		mySession->ShowMessageText(u"host left", 1);
		myManager.DeactivateAllGuis();
		myLog.Clear();

		ASSERT_TRUE(TVNP_IngameMenuExitHandler::NotifyLeavingMatch());
		ASSERT_EQ(questions.GetQueuedCount(), 1);
		EXPECT_EQ(Narrow(questions.GetFrontText().c_str()), "You are in a group. Should the group leave the server with you?");
		EXPECT_EQ(questions.GetFrontUserValue(), TVNVORN_TvNChatScreenHandler::CONTEXT_LEAVE);
		EXPECT_EQ(match.Calls("ExitGame"), 0u) << "the answer leaves";
		questions.Answer(c.myAnswer);
		EXPECT_TRUE(myLog.Contains(c.myLog)) << myLog.Joined();
		EXPECT_TRUE(match.Left()) << myLog.Joined();
		EXPECT_EQ(myChat->GetGangRoomName(), c.myStaysFlag ? room : u"");
		ASSERT_TRUE(Pump([&] { return myAlda->myHeard.Has(Narrow(room.c_str()) + c.myAldaHears); })) << myLog.Joined();
		ASSERT_TRUE(mySession->ReactivateGuis());
		EXPECT_EQ(PLCO_OptionList::GetCurrent(&myErrors), nullptr) << "the match's message is passed";
		// Out of the group for the next case.
		myChat->LeaveGang();
	}
}

// A member who leaves the server while the player plays there: the player
// is asked whether to follow him. Yes leaves the match with the group and
// comes back past the match's messages; No stays on the server and leaves
// the group.
TEST_F(PLVORN_ChatTest, AMemberWhoLeavesTheServerIsFollowedToTheLobbyOrTheGroupIsLeft)
{
	TVNVORN_QuestionYesNo questions(&myManager);
	ShowChat();
	struct Case
	{
		s32 myAnswer;
		const char16_t* myRoom;
		const char* myLog;
		bool myFollowsFlag;
	};
	const Case cases[] = {
		{1, u"_gangroom1000_81", "Following gang member from server to lobby.", true},
		{0, u"_gangroom1000_82", "Ignoring gang leave server. I'm staying.", false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myLog);
		const std::u16string room = c.myRoom;
		ASSERT_NO_FATAL_FAILURE(JoinAldasGroup(questions, room));
		MatchView match;
		mySession->ShowMessageText(u"host left", 1);
		// On the server: the online menu is not shown.
		myManager.DeactivateAllGuis();
		myLog.Clear();

		myAlda->myChat->SendMessageToRoom(u"_%GANG%_  LEAVESERVER 1000", room.c_str());
		ASSERT_TRUE(Pump([&] { return questions.GetQueuedCount() == 1; })) << myLog.Joined();
		EXPECT_EQ(Narrow(questions.GetFrontText().c_str()), "Alda left the server. Leave it too and stay with the group?");
		EXPECT_EQ(questions.GetFrontUserValue(), TVNVORN_TvNChatScreenHandler::CONTEXT_FOLLOW);
		questions.Answer(c.myAnswer);
		EXPECT_TRUE(myLog.Contains(c.myLog)) << myLog.Joined();
		EXPECT_EQ(match.Left(), c.myFollowsFlag) << myLog.Joined();
		EXPECT_EQ(match.Calls("ExitGame"), c.myFollowsFlag ? 1u : 0u);
		EXPECT_EQ(myChat->GetGangRoomName(), c.myFollowsFlag ? room : u"");
		if (c.myFollowsFlag)
		{
			ASSERT_TRUE(mySession->ReactivateGuis());
			EXPECT_EQ(PLCO_OptionList::GetCurrent(&myErrors), nullptr) << "the match's message is passed";
			// Out of the group for the next case.
			myChat->LeaveGang();
		}
		else
		{
			ASSERT_TRUE(Pump([&] { return myAlda->myHeard.Has(Narrow(room.c_str()) + " left: Tester"); })) << myLog.Joined();
			ASSERT_TRUE(mySession->ReactivateGuis());
		}
	}
}
