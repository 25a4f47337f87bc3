// The multiplayer host mode on the harbor: the match loads while the
// connection factory listens, hands its multiplayer loading briefing to the
// loading screen once and names its map by the host's map list in its game
// information (what the LAN announcement carries), a remote player that
// joins gets its player object in the match, the end of the match is handled once, and the map
// cycle starts the next match without leaving the play state, the client
// following into it. The map choice runs over a table of lists.
#include "TVNP_Python.h"

#include "PL_MultiPlayerHostMode.h"

#include "Ice.h"
#include "PLR_AccountHostListener.h"
#include "PL_TrackedEvents.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLCO_GameOptions.h"
#include "PLG_GameTestSupport.h"
#include "PLG_PlayerContainer.h"
#include "PLCO_UnitType.h"
#include "TVNO_GameSetup.h"
#include "PLR_Client.h"
#include "TVNG_MatchBuilder.h"
#include "TVNO_MapList.h"
#include "PLR_KLXGameFinderServer.h"
#include "PLR_ScriptedClient.h"
#include "PL_CAI_BotContainer.h"
#include "PLP_Player.h"
#include "PL_AppStateNavigator.h"
#include "PL_CAI_HarborBotTest.h"
#include "PL_SinglePlayerMode.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "QN_Resolver.h"
#include "QN_TestSupport.h"
#include "QT_PooledThread.h"
#include "QT_Thread.h"
#include "QVH_StatsTracking.h"
#include "QVH_TrackableServer.h"
#include "TVNG_GameMode.h"
#include "TVNO_BotOptions.h"

#include <algorithm>
#include <memory>
#include <set>

namespace
{
	class PL_MultiPlayerHostModeTest : public PL_CAI_BuiltHarborMatchTest
	{
	protected:
		void SetUp() override
		{
			PL_CAI_BuiltHarborMatchTest::SetUp();
			if (HasFatalFailure())
				return;
			ASSERT_TRUE(QT_PooledThread::CreatePool());
			myNavigator.SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
		}
		void TearDown() override
		{
			myScripted.reset();
			myMode.reset();
			// Persistent, as the lobby's options are: gone before the types.
			myBotOptions.reset();
			QN_Resolver::Shutdown();
			QT_PooledThread::ShutdownPool();
			PL_CAI_BuiltHarborMatchTest::TearDown();
		}
		s32 UpdateUntilLoaded()
		{
			for (;;)
			{
				const s32 event = myMode->Update(true);
				if (event != EVENT_PLAY_STATE_LOADING_INTERNAL)
					return event;
				QT_Sleep(0);
			}
		}
		// A remote client connects and is approved, with the host's first
		// messages.
		void ConnectScriptedClient()
		{
			myScripted = std::make_unique<PLR_HostTest::ScriptedClient>();
			ASSERT_TRUE(myScripted->Connect(myMode->GetClientFactory()->GetBoundPort(), u"Remote"));
			ASSERT_TRUE(QN_Test::WaitFor([&] {
				Frame();
				return myScripted->myApprovedFlag && !myScripted->myMessages.empty();
			})) << myLog.Joined();
		}
		void Frame()
		{
			QI_Time::ourElapsedTime = 0.25f;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.25f;
			ASSERT_EQ(EVENT_OK, myMode->Update(true)) << myLog.Joined();
			EXPECT_TRUE(!myScripted || myScripted->Pump());
		}

		PL_AppStateNavigator myNavigator;
		QN_Test::ScriptedNetClock myClock;
		// The online registration's account host.
		PLR_AccountHostListener myAccountHost;
		std::unique_ptr<PL_MultiPlayerHostMode> myMode;
		std::unique_ptr<PLR_HostTest::ScriptedClient> myScripted;
		std::unique_ptr<TVNO_BotOptions> myBotOptions;
		// The user's bindings and options the mode hands to its view.
		PLCO_ControllerOptions myControls;
		PLCO_GameOptions myOptions;
	};

	TEST_F(PL_MultiPlayerHostModeTest, AJoinedClientFollowsTheMapCycleIntoTheNextMatch)
	{
		PL_MultiPlayerHostMode::Setup setup;
		setup.myNavigator = &myNavigator;
		setup.myMapFile = "maps/harbor/harbor.ice";
		setup.myBasePort = 0;
		// Announced on the online service: its registration, not the LAN.
		setup.myOnlineFlag = true;
		setup.myControllerOptions = &myControls;
		setup.myGameOptions = &myOptions;
		setup.myPlayerName = u"Harbormaster";
		myBotOptions = std::make_unique<TVNO_BotOptions>();
		myBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
		myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
		setup.myBotOptions = myBotOptions.get();
		// The host's map list: the harbor alone.
		TVNO_MapList maps;
		const PLCO_MissionMetaInfo* harbor = maps.FindOrAddMap("maps/harbor/harbor.ice");
		ASSERT_NE(nullptr, harbor) << myLog.Joined();
		setup.myMapList = &maps;
		QI_Time::ourCurrentTime = 0.0f;
		QC_SeedRand(1);
		QVH_StatsTracking::GetInstance()->ClearRecentEvents();
		myMode.reset(PL_MultiPlayerHostMode::Create(setup));
		ASSERT_NE(nullptr, myMode) << myLog.Joined();
		ASSERT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, UpdateUntilLoaded()) << myLog.Joined();
		PLG_Game* first = myMode->GetGame();
		ASSERT_NE(nullptr, first);
		// The loading screen gets the map's multiplayer briefing, once.
		const Ice* briefing = nullptr;
		ASSERT_TRUE(myMode->TakeLoadingBriefing(briefing));
		EXPECT_EQ(Ice::GetMember(myMode->GetMatch()->GetMatch()->GetMission().GetMapData(), "myMissionStats.myLoadingBriefing", Ice::FAIL_SILENT),
			briefing);
		EXPECT_NE(nullptr, briefing);
		EXPECT_FALSE(myMode->TakeLoadingBriefing(briefing));
		// The game information names the map by the host's list.
		TVNO_IGameInfo::GameInfo info;
		ASSERT_TRUE(first->GetGameInfo(info));
		EXPECT_EQ(harbor->GetContentId(), u64(info.myMapId.myLow) | (u64(info.myMapId.myHigh) << 32));
		// The host's own view runs the mission's client script; its cameras
		// read the user's bindings and options.
		EXPECT_NE(nullptr, TVNP_Python::ourInstance);
		ASSERT_NE(nullptr, myMode->GetMatch()->GetPlayer());
		EXPECT_EQ(&myControls, myMode->GetMatch()->GetPlayer()->GetControllerOptions());
		EXPECT_EQ(&myOptions, myMode->GetMatch()->GetPlayer()->GetGameOptions());
		// The host's own record has the host's name, which its view shows.
		const u32 hostSlot = myMode->GetMatch()->GetPlayer()->GetPlayerIndex();
		EXPECT_EQ(std::u16string(u"Harbormaster"), first->GetPlayers().GetRecord(hostSlot)->myName);
		EXPECT_EQ(std::u16string(u"Harbormaster"), myMode->GetMatch()->GetPlayer()->GetDisplayName(u8(hostSlot)));
		ASSERT_NE(nullptr, myMode->GetOnlineAnnouncer());
		EXPECT_EQ(nullptr, myMode->GetLANAnnouncer());
		// Its players are logged in to the service: a group's leader gets
		// the slots of his group.
		EXPECT_TRUE(myMode->GetClientFactory()->IsOnline());
		EXPECT_EQ(first, myMode->GetOnlineAnnouncer()->myProvider);

		ASSERT_NO_FATAL_FAILURE(ConnectScriptedClient());
		const u8 slot = myScripted->mySlot;
		PLR_Client* client = myMode->GetClientFactory()->GetClient(slot);
		ASSERT_NE(nullptr, client);
		ASSERT_NE(nullptr, client->GetPlayer());
		EXPECT_EQ(u32(slot), first->GetPlayers().FindSlot(client->GetPlayer()));
		ASSERT_TRUE(myScripted->SendCommands({PLR_WireMessage(275), PLR_WireMessage(283).Int(2)}));
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			Frame();
			return first->GetPlayers().GetRecord(slot)->myTeam == 2;
		})) << myLog.Joined();
		// Match mode: the players keep their teams from map to map.
		myMode->SetMatchMode(true);

		// The bots play the match to its end by the rules: handled once
		// however many frames follow.
		ASSERT_NE(nullptr, first->GetGameMode());
		for (int i = 0; i < 8000 && !first->GetGameMode()->IsGameOver(); ++i)
			Frame();
		ASSERT_TRUE(first->GetGameMode()->IsGameOver()) << "the match did not end";
		for (int i = 0; i < 4; ++i)
			Frame();
		EXPECT_EQ(1, myLog.CountContaining("myGame->Update() returned GAME_OVER"));
		auto count = [&](u16 anId) {
			return std::count_if(myScripted->myMessages.begin(), myScripted->myMessages.end(), [&](const PLR_WireMessage& aMessage) { return aMessage.myId == anId; });
		};
		EXPECT_EQ(1, count(PLR_MSG_MAP_CYCLE_NOTICE)) << "the client hears of the map cycle once";
		ASSERT_NE(nullptr, QVH_TrackableServer::GetInstance());
		EXPECT_TRUE(QVH_TrackableServer::GetInstance()->IsStarted()) << "the match is registered online";
		EXPECT_EQ(1, count(PLR_MSG_GAME_START));

		// The server's end-of-match vote passes and asks the host for the
		// next map: the same play mode loads the next match (the one map of
		// the list again).
		s32 event = EVENT_OK;
		int frames = 0;
		for (; frames < 4000 && event == EVENT_OK; ++frames)
		{
			QI_Time::ourElapsedTime = 0.25f;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.25f;
			event = myMode->Update(true);
			EXPECT_TRUE(!myScripted || myScripted->Pump());
		}
		EXPECT_EQ(EVENT_PLAY_STATE_LOADING_INTERNAL, event);
		ASSERT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, UpdateUntilLoaded()) << myLog.Joined();
		EXPECT_EQ(2u, myMode->GetNumMatchesStarted());
		PLG_Game* second = myMode->GetGame();
		ASSERT_NE(nullptr, second);
		ASSERT_EQ(client, myMode->GetClientFactory()->GetClient(slot)) << "the client stayed connected";
		ASSERT_NE(nullptr, client->GetPlayer());
		EXPECT_EQ(u32(slot), second->GetPlayers().FindSlot(client->GetPlayer()));
		EXPECT_EQ(1u, client->GetOutstandingGameStarts()) << "the next match's game start awaits the client";
		EXPECT_EQ((std::vector<std::pair<int, int>>{{5, 0}, {5, 0}}), PL_TrackedEvents())
			<< "the statistics hear of each hosted match";
		EXPECT_EQ(second, myMode->GetOnlineAnnouncer()->myProvider);
		Frame();
		EXPECT_EQ(2, count(PLR_MSG_GAME_START)) << "the client follows into the next match";
		// Loaded, the client is back in the team match mode kept for it.
		ASSERT_TRUE(myScripted->SendCommands({PLR_WireMessage(275)}));
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			Frame();
			return client->GetOutstandingGameStarts() == 0 && second->GetPlayers().GetRecord(slot)->myTeam == 2;
		})) << "the client keeps its team in the next match";
		EXPECT_EQ(0, second->GetPlayers().GetRecord(slot)->mySpectatorFlag);
		EXPECT_EQ(std::u16string(u"Harbormaster"), second->GetPlayers().GetRecord(hostSlot)->myName) << "the next match too";
		// The mode goes before the map list it borrows.
		myScripted.reset();
		myMode.reset();
	}

	// A host with bots, two a side, and two scripted remote players, one on
	// each team: each learns of an enemy unit only once its team sees it
	// (or an event names it), gets unit frames at the gate's rate and the
	// host's events in the order the game raised them.
	// A host told to hold for its clients runs the match at real time, the
	// console's faster scale waiting, until that many remote players have
	// loaded; then at that scale.
	// The host's own view is made with the FPM role in an FPM match (the game
	// set-up's flag) and with none otherwise; it plays a network match (made
	// as a single-player view it had neither the end screens of a network
	// match nor the save-replay dialog, so a hosted match kept no replay).
	TEST_F(PL_MultiPlayerHostModeTest, TheHostsViewHasTheFPMRoleInAnFPMMatchAndNoneOtherwise)
	{
		for (const bool fpmFlag : {true, false})
		{
			SCOPED_TRACE(fpmFlag ? "FPM" : "not FPM");
			PL_MultiPlayerHostMode::Setup setup;
			setup.myNavigator = &myNavigator;
			setup.myMapFile = "maps/harbor/harbor.ice";
			setup.myBasePort = 0;
			setup.myAnnounceFlag = false;
			setup.myFPMModeFlag = fpmFlag;
			QI_Time::ourCurrentTime = 0.0f;
			myNavigator.SetEvent(EVENT_PLAY_STATE_LOADING_INTERNAL);
			myMode.reset(PL_MultiPlayerHostMode::Create(setup));
			ASSERT_NE(nullptr, myMode) << myLog.Joined();
			ASSERT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, UpdateUntilLoaded()) << myLog.Joined();
			EXPECT_EQ(fpmFlag, myMode->GetGame()->GetSettings().myFPMModeFlag);
			ASSERT_NE(nullptr, myMode->GetMatch()->GetPlayer());
			EXPECT_EQ(fpmFlag ? PLCO_UnitType::GetFPMRoleHash() : 0u, myMode->GetMatch()->GetPlayer()->GetPlayerRole());
			EXPECT_TRUE(myMode->GetMatch()->GetPlayer()->IsNetworkPlay());
			// Not announced online: nobody asks for a group's slots.
			EXPECT_FALSE(myMode->GetClientFactory()->IsOnline());
			EXPECT_EQ(0, myLog.CountContaining("role!")) << myLog.Joined();
			// A host without a name of its own is named as a joining player
			// is: its row on the score sheet and the game end screen is
			// never blank.
			const u8 hostSlot = u8(myMode->GetMatch()->GetPlayer()->GetPlayerIndex());
			EXPECT_EQ(std::u16string(u"PLAYER"), myMode->GetMatch()->GetPlayer()->GetDisplayName(hostSlot));
			myMode.reset();
		}
	}

	TEST_F(PL_MultiPlayerHostModeTest, AHeldMatchRunsAtRealTimeUntilItsClientsHaveLoaded)
	{
		// The game clock, made here when no one made it (and gone with the
		// test).
		struct ClockScope
		{
			bool myMadeFlag = !QI_Time::GetInstance() && QI_Time::Create();
			~ClockScope()
			{
				if (myMadeFlag)
					QI_Time::Destroy();
			}
		} clockScope;
		QI_Time* clock = QI_Time::GetInstance();
		ASSERT_NE(nullptr, clock);
		PL_MultiPlayerHostMode::Setup setup;
		setup.myNavigator = &myNavigator;
		setup.myMapFile = "maps/harbor/harbor.ice";
		setup.myBasePort = 0;
		setup.myAnnounceFlag = false;
		setup.myHoldForClients = 1;
		QI_Time::ourCurrentTime = 0.0f;
		myMode.reset(PL_MultiPlayerHostMode::Create(setup));
		ASSERT_NE(nullptr, myMode) << myLog.Joined();
		ASSERT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, UpdateUntilLoaded()) << myLog.Joined();
		// The console asks for ten times real time.
		clock->myTimeScale = 10.0f;
		Frame();
		EXPECT_EQ(1.0f, clock->myTimeScale.load());

		ASSERT_NO_FATAL_FAILURE(ConnectScriptedClient());
		// In the match, not loaded yet: still held.
		Frame();
		EXPECT_EQ(1.0f, clock->myTimeScale.load());
		ASSERT_TRUE(myScripted->SendCommands({PLR_WireMessage(275)}));
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			Frame();
			return clock->myTimeScale.load() != 1.0f;
		})) << myLog.Joined();
		EXPECT_EQ(10.0f, clock->myTimeScale.load());
		EXPECT_EQ(1, myLog.CountContaining("1 clients have loaded: the match runs at time scale 10.00"));
		// The hold is over for good.
		clock->myTimeScale = 4.0f;
		Frame();
		EXPECT_EQ(4.0f, clock->myTimeScale.load());
		clock->myTimeScale = 1.0f;
		myScripted.reset();
		myMode.reset();
	}

	TEST_F(PL_MultiPlayerHostModeTest, BotsAndTwoScriptedClientsLearnOnlyWhatTheirTeamSees)
	{
		myBotOptions = std::make_unique<TVNO_BotOptions>();
		myBotOptions->myBotMode = TVNO_BotOptions::BOT_MODE_EVEN_TEAMS;
		myBotOptions->myAutoEvenTeamOptions.myPlayersPerTeam = 2;
		PL_MultiPlayerHostMode::Setup setup;
		setup.myNavigator = &myNavigator;
		setup.myMapFile = "maps/harbor/harbor.ice";
		setup.myBasePort = 0;
		setup.myAnnounceFlag = false;
		setup.myBotOptions = myBotOptions.get();
		QI_Time::ourCurrentTime = 0.0f;
		QC_SeedRand(1);
		myMode.reset(PL_MultiPlayerHostMode::Create(setup));
		ASSERT_NE(nullptr, myMode) << myLog.Joined();
		ASSERT_EQ(EVENT_PLAY_STATE_FINISHED_LOADING_INTERNAL, UpdateUntilLoaded()) << myLog.Joined();
		ASSERT_NE(nullptr, myMode->GetMatch()->GetAIPlayers());
		EXPECT_EQ(4u, myMode->GetMatch()->GetAIPlayers()->GetBots().size());

		PLR_HostTest::ScriptedClient clients[2];
		const s32 teams[2] = {1, 2};
		auto frame = [&](f32 aStep) {
			QI_Time::ourElapsedTime = aStep;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aStep;
			EXPECT_EQ(EVENT_OK, myMode->Update(true));
			for (PLR_HostTest::ScriptedClient& client : clients)
				EXPECT_TRUE(!client.myConnection || client.Pump());
		};
		for (u32 k = 0; k < 2; ++k)
		{
			ASSERT_TRUE(clients[k].Connect(myMode->GetClientFactory()->GetBoundPort(), k == 0 ? u"First" : u"Second"));
			ASSERT_TRUE(QN_Test::WaitFor([&] {
				frame(0.1f);
				return clients[k].myApprovedFlag && !clients[k].myMessages.empty();
			})) << myLog.Joined();
			ASSERT_TRUE(clients[k].SendCommands({PLR_WireMessage(320).Int(clients[k].mySlot).Wide(k == 0 ? u"First" : u"Second"),
				PLR_WireMessage(275), PLR_WireMessage(283).Int(teams[k])}));
		}
		for (int i = 0; i < 300; ++i)
			frame(0.1f);
		PLG_Game* game = myMode->GetGame();
		for (const char16_t* text : {u"one", u"two", u"three"})
			ASSERT_TRUE(game->SendChat(myMode->GetMatch()->GetPlayer(), text, false));
		for (int i = 0; i < 5; ++i)
			frame(0.1f);

		for (u32 k = 0; k < 2; ++k)
		{
			const PLR_HostTest::ScriptedClient& client = clients[k];
			SCOPED_TRACE(k);
			EXPECT_EQ(teams[k], game->GetPlayers().GetRecord(client.mySlot)->myTeam);
			// Every unit an enemy owns reached the client only inside its
			// team's sight, or with the event that named it.
			std::set<s64> seen;
			u32 ownTeamUnits = 0;
			u32 batches = 0;
			for (size_t i = 0; i < client.myMessages.size(); ++i)
			{
				const PLR_WireMessage& message = client.myMessages[i];
				if (message.myId == PLR_MSG_UPDATE_LOS)
					for (size_t bit = 0; bit < message.myValues[0].myBytes.size() * 8; ++bit)
						if (message.myValues[0].myBytes[bit / 8] & (1u << (bit % 8)))
							seen.insert(s64(bit));
				batches += message.myId == PLR_MSG_START_UNIT_FRAMES ? 1 : 0;
				if (message.myId != PLR_MSG_UNIT_CREATE)
					continue;
				const s64 unit = message.myValues[3].myInt;
				if (message.myValues[2].myInt == teams[k])
				{
					++ownTeamUnits;
					continue;
				}
				bool namedFlag = false;
				for (size_t j = i + 1; j < client.myMessages.size() && j <= i + 2 && !namedFlag; ++j)
					for (const PLR_WireMessage::Value& value : client.myMessages[j].myValues)
						namedFlag = namedFlag || (value.myClass == PLR_WireMessage::ValueClass::INTEGER && value.myInt == unit);
				// The mask that showed it follows in the same update.
				bool maskFlag = false;
				for (size_t j = i + 1; j < client.myMessages.size() && !maskFlag; ++j)
				{
					if (client.myMessages[j].myId != PLR_MSG_UPDATE_LOS)
						continue;
					const std::vector<u8>& bytes = client.myMessages[j].myValues[0].myBytes;
					maskFlag = size_t(unit / 8) < bytes.size() && (bytes[size_t(unit / 8)] >> (unit % 8)) & 1u;
					break;
				}
				EXPECT_TRUE(namedFlag || maskFlag || seen.count(unit)) << "enemy unit " << unit << " created unseen";
			}
			EXPECT_GT(ownTeamUnits, 0u) << "the team's own units reach it";
			// The gate opens every 0.3 s: with steps of 0.1 s, every fourth.
			EXPECT_GE(batches, 60u);
			EXPECT_LE(batches, 101u);
			std::vector<std::u16string> chat;
			for (const PLR_WireMessage& message : client.myMessages)
				if (message.myId == 20)
					chat.push_back(message.myValues[1].myWide);
			ASSERT_GE(chat.size(), 3u);
			EXPECT_EQ((std::vector<std::u16string>{u"one", u"two", u"three"}), std::vector<std::u16string>(chat.end() - 3, chat.end()));
		}
	}

	TEST(PL_MultiPlayerHostModeMapCycleTest, TheNextMapFollowsTheRequestTheOrderOrTheShuffleBag)
	{
		using Cycle = PL_MultiPlayerHostMode;
		const std::vector<std::string> three = {"a", "b", "c"};
		struct Case
		{
			const char* myWhat;
			std::vector<std::string> myMaps;
			std::string myRequested;
			bool myRandomFlag;
			std::vector<std::string> myExpected;
		};
		const Case cases[] = {
			{"sequential wraps to the first", three, "", false, {"b", "c", "a", "b"}},
			{"a listed request is taken", three, "c", false, {"c", "b", "c", "a"}},
			{"an unlisted request falls back to the order", three, "zzz", false, {"b", "c", "a", "b"}},
			{"one map in random order comes again", {"a"}, "", true, {"a", "a", "a"}},
			{"one map in order comes again", {"a"}, "", false, {"a", "a"}},
			{"an empty list chooses none", {}, "", false, {""}},
		};
		for (const Case& c : cases)
		{
			Cycle::MapCycleState state;
			std::string current = c.myMaps.empty() ? "" : c.myMaps[0];
			std::vector<std::string> chosen;
			for (size_t i = 0; i < c.myExpected.size(); ++i)
			{
				current = Cycle::ChooseMap(c.myMaps, current, i == 0 ? c.myRequested : "", c.myRandomFlag, state);
				chosen.push_back(current);
			}
			EXPECT_EQ(c.myExpected, chosen) << c.myWhat;
		}

		// Random order: every map once before any comes again, never the
		// current map twice in a row.
		QC_SeedRand(7);
		Cycle::MapCycleState state;
		std::string current = "a";
		for (int round = 0; round < 5; ++round)
		{
			std::set<std::string> seen;
			for (int i = 0; i < 3; ++i)
			{
				const std::string next = Cycle::ChooseMap(three, current, "", true, state);
				EXPECT_NE(current, next);
				seen.insert(next);
				current = next;
			}
			EXPECT_LE(2u, seen.size());
		}
	}
}
