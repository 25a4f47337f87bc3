// The admin console on a hosted harbor match: "/ban" goes through the
// game's vote into the host factory's ban list and file, and any other line
// reaches the players as the administrator's message.
#include "PLG_GameTestSupport.h"

#include "PLCO_OptionList.h"
#include "PLR_Client.h"
#include "PLR_KLXGameFinderServer.h"
#include "QN_Resolver.h"
#include "PLR_AccountHostListener.h"
#include "QVH_TrackableServer.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "QN_TestSupport.h"
#include "TVNR_ClientFactory.h"
#include "TVNR_ServerFactory.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>

namespace
{
	// Runs both ends of a match connection in one process and on one thread: a host factory and a
	// joining client, which make progress only when Frame is called.
	class PLR_AdminMatchTest : public PLG_GameTest
	{
	protected:
		void TearDown() override
		{
			// The host keeps a raw pointer to the game and clients whose players sit in it, so
			// both ends go before the base fixture's own teardown.
			myJoiner.reset();
			myHost.reset();
			QN_Resolver::Shutdown();
			PLG_GameTest::TearDown();
		}
		void Frame()
		{
			// The host runs first, so what the joiner sends at the end of one frame is read by the
			// host in the next frame at the earliest; an exchange therefore takes several frames.
			myHost->ListenAll();
			(void)myHost->Receive(myGame.get());
			(void)myHost->Send(myGame.get());
			if (myJoiner)
			{
				(void)myJoiner->Receive();
				(void)myJoiner->Send();
			}
		}

		QN_Test::ScriptedNetClock myClock;
		TVNR_HostSettings mySettings;
		// Declared after mySettings because the host is handed a pointer to those settings and
		// keeps it.
		std::unique_ptr<TVNR_ClientFactory> myHost;
		std::unique_ptr<TVNR_ServerFactory> myJoiner;
	};

	TEST_F(PLR_AdminMatchTest, BanFromTheConsoleEndsInTheBanListAndItsFile)
	{
		const char* root = std::getenv("TVN_TEST_TMP");
		std::string folder = std::string(root ? root : "/tmp") + "/pl_replication/admin_match";
		std::filesystem::remove_all(folder);
		std::filesystem::create_directories(folder);
		std::string banFile = folder + "/banlist.txt";
		mySettings.myBanFileName = banFile.c_str();
		std::u16string password = u"adm1n";
		// The copy writes no terminator; the array's zero initialisation supplies it.
		std::copy(password.begin(), password.end(), mySettings.myAdminPassword);
		u16 adminPort = 0;
		// Opening and closing a loopback listener yields a free port number; it has to be closed
		// again so that the host can bind that port itself.
		close(QN_Test::ListenLoopback(adminPort));
		mySettings.myAdminPort = adminPort;

		// The host factory first: the game takes it as its client connections.
		myHost.reset(TVNR_ClientFactory::Create(&myMission.GetPlayerTable(), nullptr, 0, u"", false, &mySettings));
		ASSERT_NE(nullptr, myHost);
		ASSERT_NE(nullptr, MakeGame(false)) << myLog.Joined();
		myGame->myHostedFlag = true;
		myHost->myGame = myGame.get();

		TVNR_JoinParameters parameters;
		// The host was created with base port 0, so the port to join is read back from it.
		parameters.myPort = myHost->GetBoundPort();
		PLCO_OptionList errors;
		myJoiner = std::make_unique<TVNR_ServerFactory>(&parameters, u"Griefer", nullptr, &errors);
		ASSERT_TRUE(myJoiner->Connect(&parameters));
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			Frame();
			return myJoiner->GetState() == TVNR_ServerFactory::CONNECTED;
		})) << myLog.Joined();
		const u8 slot = myJoiner->GetApproval().mySlot;
		// The remote player's object is in the match from its approval on.
		ASSERT_NE(nullptr, myHost->GetClient(slot)->GetPlayer());
		EXPECT_EQ(u32(slot), myGame->GetPlayers().FindSlot(myHost->GetClient(slot)->GetPlayer()));
		// A second player in the next slot records the lines it receives, which later shows
		// whether the console's chat reached the players.
		PLG_RecordingPlayer& other = JoinWithLines(u8(slot + 1));

		int terminal = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		address.sin_port = htons(myHost->GetAdminPort());
		ASSERT_EQ(0, connect(terminal, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
		// Non-blocking only after the connect: from here an empty socket makes recv return at
		// once, so polling never stalls the frames that produce the answer.
		fcntl(terminal, F_SETFL, O_NONBLOCK);
		std::string received;
		// Searches everything received so far, so a text split over two reads is still found, and
		// one that arrived earlier counts at once.
		auto until = [&](const std::string& aText) {
			return QN_Test::WaitFor([&] {
				Frame();
				char buffer[4096];
				ssize_t got = recv(terminal, buffer, sizeof(buffer), 0);
				if (got > 0)
					received.append(buffer, size_t(got));
				return received.find(aText) != std::string::npos;
			});
		};
		ASSERT_TRUE(until("Enter password\r\n"));
		// Three lines in one send, each ended by a carriage return: the password, a chat line and
		// the ban. For slot 0 the last is "/ban 0 -1 griefing"; negative minutes mean a permanent
		// ban.
		std::string input = "adm1n\rhello\r/ban " + std::to_string(slot) + " -1 griefing\r";
		ASSERT_EQ(ssize_t(input.size()), send(terminal, input.data(), input.size(), MSG_NOSIGNAL));
		ASSERT_TRUE(until("There are")) << received;
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			Frame();
			return myHost->GetBanList().GetNumEntries() == 1;
		})) << received;
		// Every console gets the settings after the executed vote.
		ASSERT_TRUE(until("Settings: myGameType ")) << received;
		EXPECT_NE(std::string::npos, received.find("Settings: myAllowSpectatingFlag "));
		close(terminal);

		// The joiner came in over loopback and bans go by address, so loopback itself is now
		// refused.
		EXPECT_FALSE(myHost->GetBanList().IsAllowed("127.0.0.1"));
		std::ifstream file(banFile, std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		// Position 0 means that the entry opens the file, with nothing before it.
		EXPECT_EQ(0u, text.str().find("127.0.0.1 // ")) << text.str();
		EXPECT_NE(std::string::npos, text.str().find(" | griefing\r\n")) << text.str();
		bool messageFlag = false;
		for (const std::string& line : other.myLines)
			messageFlag = messageFlag || line.find("REMOTE ADMIN Administrator: hello ") != std::string::npos;
		EXPECT_TRUE(messageFlag);
	}
}

namespace
{
	using PLR_OnlineMatchTest = PLG_GameTest;

	// The online announcer's live view of a running harbor match: its
	// active command points, then each team's units with their health flags.
	TEST_F(PLR_OnlineMatchTest, TheLiveViewShowsTheMatchsPointsAndUnits)
	{
		// Scripted time lets the test cross the ten-second limit below without waiting.
		QN_Test::ScriptedNetClock clock;
		LoadUnitTypes();
		ASSERT_NE(nullptr, MakeGame(false)) << myLog.Joined();
		myGame->myHostedFlag = true;
		JoinInTeam(0, 1);
		JoinInTeam(1, 2);
		(void)Step();
		ASSERT_NE(nullptr, MakeUnitAt("pierRifles", 0, 300.0f));
		ASSERT_NE(nullptr, MakeUnitAt("duneRifles", 1, 340.0f));

		PLR_AccountHostListener accountHost;
		std::unique_ptr<PLR_KLXGameFinderServer> announcer(PLR_KLXGameFinderServer::Create(false, "", 48000, 0));
		ASSERT_NE(nullptr, announcer);
		announcer->myProvider = myGame.get();
		EXPECT_TRUE(announcer->Update());
		EXPECT_TRUE(announcer->Update());
		std::vector<u8> live = QVH_TrackableServer::GetInstance()->GetPingData();
		ASSERT_GE(live.size(), 2u);
		const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
		// Counted from the container on its own, to compare with the view's second byte; without a
		// container the count stays 0.
		u32 active = 0;
		for (s32 i = 0; points && i < points->GetCount(); ++i)
			active += points->GetCommandPoint(i)->IsActive() ? 1 : 0;
		ASSERT_EQ(active, live[1]);
		ASSERT_TRUE(myGame->GetSettings().myAllowFreeSpectatingFlag);
		// 300 m is byte 49 and 340 m byte 56; whole health sets both low bits.
		std::vector<u8> units(live.begin() + 2 + 2 * active, live.end());
		// Each team gives its unit count, then two position bytes per unit. The second team's 340
		// m is 56, and its set low bit makes 57; 49 is odd already and stays.
		EXPECT_EQ((std::vector<u8>{1, 49, 49, 1, 57, 49}), units);

		// Within ten seconds the view stays; after them it is built again.
		myGame->GetUnits().GetUnit(0)->myHealth = 1;
		EXPECT_TRUE(announcer->Update());
		// The unit's health has changed by now, so equal bytes prove that the update kept the old
		// view.
		EXPECT_EQ(live, QVH_TrackableServer::GetInstance()->GetPingData());
		clock.Advance(PLR_KLXGameFinderServer::ourLiveViewMilliseconds);
		EXPECT_TRUE(announcer->Update());
		live = QVH_TrackableServer::GetInstance()->GetPingData();
		// The last 6 bytes are two teams of one count and one two-byte unit each.
		ASSERT_EQ(2 + 2 * active + 6, live.size());
		// Skips the header, the points and the first team's count to reach its unit's first byte:
		// 49 with the low bit cleared by the lost health is 48.
		EXPECT_EQ(48, live[2 + 2 * active + 1]);
	}
}
