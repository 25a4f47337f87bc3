// A hosted harbor match with two scripted remote players over loopback: each
// connects with the handshake, reads every host message with the message
// table and sends commands written with it. The clients learn only of the
// units their team sees, get unit frames no more often than the gate
// allows, and get the host's events in the order the game raised them.
#include "PLR_HostTestSupport.h"
#include "PLR_ScriptedClient.h"

#include "PLCO_PlayerInfo.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QN_Resolver.h"

#include <map>
#include <set>

using namespace PLR_HostTest;

namespace
{
	class PLR_HostedMatchTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			mySettings.myBanFileName = "/nonexistent/banlist.txt";
			mySettings.myMessageOfTheDay = u"Welcome";
			myHost.reset(TVNR_ClientFactory::Create(&myMission.GetPlayerTable(), nullptr, 0, u"", false, &mySettings));
			ASSERT_NE(nullptr, myHost);
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myGame->myHostedFlag = true;
			myHost->myGame = myGame.get();
			myLocal = &JoinInTeam(0, 1);
		}
		void TearDown() override
		{
			myClients.clear();
			myHost->DetachPlayers();
			myHost->myGame = nullptr;
			myGame.reset();
			myHost.reset();
			QN_Resolver::Shutdown();
			PLG_GameTest::TearDown();
		}
		// One host frame as the host play mode runs it, then the clients.
		void Frame(f32 aStep = 0.1f)
		{
			myHost->ListenAll();
			ASSERT_TRUE(myHost->Receive(myGame.get()));
			(void)Step(aStep);
			myHost->RemoveDroppedClients();
			ASSERT_TRUE(myHost->Send(myGame.get()));
			for (auto& client : myClients)
				EXPECT_TRUE(client->Pump());
		}
		ScriptedClient& Join(const char16_t* aName, s32 aTeam)
		{
			myClients.push_back(std::make_unique<ScriptedClient>());
			ScriptedClient& client = *myClients.back();
			EXPECT_TRUE(client.Connect(myHost->GetBoundPort(), aName));
			EXPECT_TRUE(QN_Test::WaitFor([&] {
				myHost->ListenAll();
				(void)myHost->Receive(myGame.get());
				(void)myHost->Send(myGame.get());
				(void)client.Pump();
				return client.myApprovedFlag && !client.myMessages.empty();
			})) << myLog.Joined();
			EXPECT_TRUE(client.SendCommands({PLR_WireMessage(320).Int(client.mySlot).Wide(aName), PLR_WireMessage(275), PLR_WireMessage(283).Int(aTeam)}));
			EXPECT_TRUE(QN_Test::WaitFor([&] {
				Frame();
				const PLCO_PlayerInfo* record = myMission.GetPlayerTable().GetPlayer(client.mySlot);
				return record && record->myTeam == aTeam;
			})) << myLog.Joined();
			return client;
		}

		TVNR_HostSettings mySettings;
		std::unique_ptr<TVNR_ClientFactory> myHost;
		std::vector<std::unique_ptr<ScriptedClient>> myClients;
		PLG_RecordingPlayer* myLocal = nullptr;
		QN_Test::ScriptedNetClock myClock;
	};

	TEST_F(PLR_HostedMatchTest, ClientsSeeOnlyWhatTheirTeamSeesAtTheFrameRateAndEventsInOrder)
	{
		ScriptedClient& first = Join(u"First", 1);
		ScriptedClient& second = Join(u"Second", 2);
		ASSERT_NE(first.mySlot, second.mySlot);
		ASSERT_FALSE(HasFailure());
		// Only the map cycle comes before the game start, and the message
		// of the day right after it.
		size_t gameStart = 0;
		while (gameStart < first.myMessages.size() && first.myMessages[gameStart].myId != PLR_MSG_GAME_START)
		{
			EXPECT_TRUE(first.myMessages[gameStart].myId == 206 || first.myMessages[gameStart].myId == 207) << first.myMessages[gameStart].myId;
			++gameStart;
		}
		ASSERT_LT(gameStart + 1, first.myMessages.size());
		EXPECT_EQ(PLR_MSG_MOTD_SEGMENT, first.myMessages[gameStart + 1].myId);
		EXPECT_EQ(u"Welcome", first.myMessages[gameStart + 1].myValues[0].myWide);

		// Each team's units far from the other's.
		const u16 ownFirst = MakeUnitAt("pierRifles", first.mySlot, 300.0f)->GetUnitId();
		const u16 ownSecond = MakeUnitAt("duneRifles", second.mySlot, 1300.0f)->GetUnitId();
		const u16 local = MakeUnitAt("pierRifles", 0, 320.0f)->GetUnitId();
		const size_t firstStart = first.myMessages.size();
		const f32 start = QI_Time::ourCurrentTime.load();
		for (int i = 0; i < 100; ++i)
			Frame(0.1f);
		const f32 seconds = QI_Time::ourCurrentTime.load() - start;

		const std::set<s64> firstUnits = first.CreatedUnits();
		const std::set<s64> secondUnits = second.CreatedUnits();
		EXPECT_TRUE(firstUnits.count(ownFirst)) << "a player's own units reach it";
		EXPECT_TRUE(firstUnits.count(local)) << "and its team mate's";
		EXPECT_FALSE(firstUnits.count(ownSecond)) << "an enemy unit never seen is never created";
		EXPECT_TRUE(secondUnits.count(ownSecond));
		EXPECT_FALSE(secondUnits.count(ownFirst));
		EXPECT_FALSE(secondUnits.count(local));

		// Frame batches at the gate: no closer than 0.3 s, about 2.5 a
		// second with steps of 0.1 s (the gate opens on the step after it).
		u32 batches = 0;
		f32 last = -1.0f;
		for (size_t i = firstStart; i < first.myMessages.size(); ++i)
		{
			if (first.myMessages[i].myId != PLR_MSG_START_UNIT_FRAMES)
				continue;
			++batches;
			last = first.myTimes[i];
		}
		EXPECT_GT(last, start);
		EXPECT_GE(f32(batches), seconds * 2.0f);
		EXPECT_LE(f32(batches), seconds * first.myFrameRate + 1.0f);
		EXPECT_NEAR(10.0f / 3.0f, first.myFrameRate, 0.001f);

		// The game's events in the order it raised them.
		for (const char16_t* text : {u"one", u"two", u"three"})
			ASSERT_TRUE(myGame->SendChat(myLocal, text, false));
		for (int i = 0; i < 5; ++i)
			Frame(0.1f);
		for (ScriptedClient* client : {&first, &second})
		{
			std::vector<std::u16string> chat;
			for (const PLR_WireMessage& message : client->myMessages)
				if (message.myId == 20)
					chat.push_back(message.myValues[1].myWide);
			ASSERT_GE(chat.size(), 3u);
			EXPECT_EQ((std::vector<std::u16string>{u"one", u"two", u"three"}), std::vector<std::u16string>(chat.end() - 3, chat.end()));
		}
	}

	// A remote player's own order reaches the game through its connection;
	// an order for another player's unit is dropped by the host and the
	// client stays.
	TEST_F(PLR_HostedMatchTest, OrdersTravelFromTheClientAndForeignOrdersAreDropped)
	{
		ScriptedClient& first = Join(u"First", 1);
		const u16 own = MakeUnitAt("pierRifles", first.mySlot, 300.0f)->GetUnitId();
		const u16 other = MakeUnitAt("pierRifles", 0, 320.0f)->GetUnitId();
		ASSERT_TRUE(first.SendCommands({PLR_WireMessage(269).Int(own).Int(2), PLR_WireMessage(269).Int(other).Int(2)}));
		for (int i = 0; i < 10; ++i)
			Frame();
		EXPECT_EQ(2, myGame->GetUnits().GetUnit(own)->myFireBehaviour);
		EXPECT_NE(2, myGame->GetUnits().GetUnit(other)->myFireBehaviour);
		EXPECT_NE(nullptr, myHost->GetClient(first.mySlot));
	}

	// The online service's orders through the hosting registration's
	// callbacks: the named player leaves the match, "Kicked by Vornhold", a
	// profile that does not play here is refused with a line, and a
	// black-listed map is left out of the host's cycle.
	TEST_F(PLR_HostedMatchTest, TheServicesKickAndBlackListedMapReachTheMatch)
	{
		ScriptedClient& first = Join(u"First", 1);
		PLCO_PlayerInfo* record = myMission.GetPlayerTable().GetPlayer(first.mySlot);
		ASSERT_NE(nullptr, record);
		record->myProfileId = 7002;
		QVH_TrackableServer::Callbacks& callbacks = *myHost;
		EXPECT_FALSE(callbacks.KickPlayer(0));
		EXPECT_FALSE(callbacks.KickPlayer(4711));
		EXPECT_EQ(1, myLog.CountContaining("asked to kick player 4711, who does not play here"));
		EXPECT_TRUE(myGame->GetPlayers().IsPresent(first.mySlot));
		EXPECT_TRUE(callbacks.KickPlayer(7002));
		EXPECT_EQ(1, myLog.CountContaining("Kicked by Vornhold")) << myLog.Joined();
		EXPECT_FALSE(myGame->GetPlayers().IsPresent(first.mySlot) && !myGame->GetPlayers().IsLeavePending(first.mySlot));

		callbacks.RemoveMap(0x1122334455667788ull);
		callbacks.RemoveMap(0x1122334455667788ull);
		EXPECT_TRUE(myHost->IsMapRemoved(0x1122334455667788ull));
		EXPECT_FALSE(myHost->IsMapRemoved(0x8877665544332211ull));
	}
}
