// The admin console on a hosted harbor match: "/ban" goes through the
// game's vote into the host factory's ban list and file, and any other line
// reaches the players as the administrator's message.
#include "PLG_GameTestSupport.h"

#include "PLCO_OptionList.h"
#include "QN_Resolver.h"
#include "QN_TestSupport.h"
#include "TVNR_ClientFactory.h"
#include "TVNR_ServerFactory.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>

namespace
{
	class PLR_AdminMatchTest : public PLG_GameTest
	{
	protected:
		void TearDown() override
		{
			// The host holds a raw pointer to the game, so both factories go before the base class
			// tears down.
			myJoiner.reset();
			myHost.reset();
			QN_Resolver::Shutdown();
			PLG_GameTest::TearDown();
		}
		// One turn of the host, then of the client if there is one. Both ends run on the test's
		// thread, so every wait must call this or nothing would move.
		void Frame()
		{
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
		std::copy(password.begin(), password.end(), mySettings.myAdminPassword);
		u16 adminPort = 0;
		// ListenLoopback reports the port it got in adminPort; closing that socket frees the port
		// for the host.
		close(QN_Test::ListenLoopback(adminPort));
		mySettings.myAdminPort = adminPort;

		// The host factory first: the game takes it as its client connections.
		myHost.reset(TVNR_ClientFactory::Create(&myMission.GetPlayerTable(), nullptr, 0, u"", false, &mySettings));
		ASSERT_NE(nullptr, myHost);
		ASSERT_NE(nullptr, MakeGame(false)) << myLog.Joined();
		myGame->myHostedFlag = true;
		myHost->myGame = myGame.get();

		TVNR_JoinParameters parameters;
		parameters.myPort = myHost->GetBoundPort();
		PLCO_OptionList errors;
		myJoiner = std::make_unique<TVNR_ServerFactory>(&parameters, u"Griefer", nullptr, &errors);
		ASSERT_TRUE(myJoiner->Connect(&parameters));
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			Frame();
			return myJoiner->GetState() == TVNR_ServerFactory::CONNECTED;
		})) << myLog.Joined();
		// The ban command below names the player by this slot.
		const u8 slot = myJoiner->GetApproval().mySlot;
		// The remote player's object in the match.
		PLG_RecordingPlayer& griefer = JoinWithLines(slot);
		// A second player in the next slot, with no connection behind it; its recorded lines show
		// whether the console message reached the players.
		PLG_RecordingPlayer& other = JoinWithLines(u8(slot + 1));

		int terminal = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		address.sin_port = htons(myHost->GetAdminPort());
		ASSERT_EQ(0, connect(terminal, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
		// Set only after the connect. A blocking recv would stop the thread that also runs the
		// host, so the awaited answer could never be written.
		fcntl(terminal, F_SETFL, O_NONBLOCK);
		std::string received;
		// Runs frames until aText has arrived. The text is gathered over all reads, so a phrase
		// split between two of them is still found.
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
		// Password, chat line and ban go in one send, each ended by \r; for slot 0 the last is
		// "/ban 0 -1 griefing".
		std::string input = "adm1n\rhello\r/ban " + std::to_string(slot) + " -1 griefing\r";
		ASSERT_EQ(ssize_t(input.size()), send(terminal, input.data(), input.size(), MSG_NOSIGNAL));
		ASSERT_TRUE(until("There are")) << received;
		ASSERT_TRUE(QN_Test::WaitFor([&] {
			Frame();
			return myHost->GetBanList().GetNumEntries() == 1;
		})) << received;
		close(terminal);

		// The joiner came in over loopback, so this is the address the ban must hold.
		EXPECT_FALSE(myHost->GetBanList().IsAllowed("127.0.0.1"));
		std::ifstream file(banFile, std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		// Position 0: the entry opens the file, with nothing before it.
		EXPECT_EQ(0u, text.str().find("127.0.0.1 // ")) << text.str();
		EXPECT_NE(std::string::npos, text.str().find(" | griefing\r\n")) << text.str();
		bool messageFlag = false;
		for (const std::string& line : other.myLines)
			messageFlag = messageFlag || line.find("REMOTE ADMIN Administrator: hello ") != std::string::npos;
		EXPECT_TRUE(messageFlag);
		(void)griefer;
	}
}
