// The host's side of the handshake over loopback: joining clients get their
// slots; every denial comes from a crafted request of an independent peer
// (tools/fixtures/handshake_peer.py) and closes only that connection; a
// client that never finishes the handshake is dropped at the time-out.
#include "PLR_ReplicationTestSupport.h"

#include "PythonReference.h"
#include "QN_ReadMessage.h"

#include <atomic>
#include <set>
#include <sstream>
#include <thread>

using namespace PLR_Test;

namespace
{
	class TVNR_HostHandshake : public HostFixture
	{
	protected:
		// Runs the peer with aCases while the host runs its frames; returns
		// the peer's lines.
		std::vector<std::string> RunPeer(const std::vector<std::string>& aCases)
		{
			std::vector<std::string> arguments = {std::to_string(myHost->GetBoundPort())};
			arguments.insert(arguments.end(), aCases.begin(), aCases.end());
			std::atomic<bool> doneFlag{false};
			PythonResult result;
			std::thread peer([&] {
				result = RunPythonReference("handshake_peer.py", arguments);
				doneFlag = true;
			});
			EXPECT_TRUE(QN_Test::WaitFor([&] {
				Frame();
				return doneFlag.load();
			}, 60000));
			peer.join();
			EXPECT_EQ(0, result.myExitCode) << result.myOutput;
			std::vector<std::string> lines;
			std::istringstream stream(result.myOutput);
			for (std::string line; std::getline(stream, line);)
				lines.push_back(line);
			return lines;
		}

		// The command ids the host sent on a raw connection until it closed
		// it (the frames run meanwhile).
		std::vector<u16> AnswerUntilClosed(int aClient)
		{
			std::vector<u8> answer;
			u8 buffer[256];
			EXPECT_TRUE(QN_Test::WaitFor([&] {
				Frame();
				ssize_t got = recv(aClient, buffer, sizeof(buffer), MSG_DONTWAIT);
				if (got > 0)
					answer.insert(answer.end(), buffer, buffer + got);
				return got == 0;
			}));
			std::vector<u16> ids;
			QN_ReadMessage message(4096);
			if (answer.empty() || message.BuildMe(answer.data(), u32(answer.size())) != answer.size())
				return ids;
			for (u16 id = 0; !message.AtEnd() && message.ReadDelimiter(id);)
				ids.push_back(id);
			return ids;
		}

		// A raw TCP client of the host.
		int ConnectRaw()
		{
			int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
			sockaddr_in address = {};
			address.sin_family = AF_INET;
			address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			address.sin_port = htons(myHost->GetBoundPort());
			EXPECT_EQ(0, connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
			return client;
		}
	};

	TEST_F(TVNR_HostHandshake, ThreeClientsPassTheHandshakeAndGetTheirOwnSlots)
	{
		StartHost();
		AddJoiner(u"Anna");
		AddJoiner(u"Bert");
		AddJoiner(u"Cleo");
		ASSERT_TRUE(PumpUntil([&] {
			for (auto& joiner : myClients)
				if (joiner->myFactory->GetState() != TVNR_ServerFactory::CONNECTED)
					return false;
			return true;
		})) << myLog.Joined();
		std::set<u32> slots;
		std::set<u32> serials;
		for (auto& joiner : myClients)
		{
			const TVNR_Handshake::Approval& approval = joiner->myFactory->GetApproval();
			slots.insert(approval.mySlot);
			serials.insert(approval.mySerial);
			EXPECT_FLOAT_EQ(10.0f / 3.0f, approval.myUnitFrameRate);
			EXPECT_EQ(0u, approval.myReservedValue);
			EXPECT_EQ(0u, joiner->myErrors.GetCount());
		}
		EXPECT_EQ((std::set<u32>{0, 1, 2}), slots);
		EXPECT_EQ((std::set<u32>{1, 2, 3}), serials);
		EXPECT_EQ(3u, myHost->GetNumClients());
		EXPECT_EQ(0u, myHost->GetNumPending());
		// The leaders' own reservations went when their clients were made.
		EXPECT_EQ(0u, myHost->GetNumGangReservations());
		for (u32 slot : slots)
		{
			EXPECT_EQ(1, myTable.myPlayers[slot].mySpectatorFlag);
			EXPECT_NE(u'\0', myTable.myPlayers[slot].myName[0]);
		}
	}

	// The same with three clients of another process, all connected at once.
	TEST_F(TVNR_HostHandshake, ThreeClientsOfAnotherProcessGetTheirSlots)
	{
		StartHost();
		std::vector<std::string> lines = RunPeer({"--together", "3"});
		ASSERT_EQ(3u, lines.size()) << myLog.Joined();
		std::set<std::string> slots;
		std::set<std::string> serials;
		for (const std::string& line : lines)
		{
			slots.insert(line.substr(line.find("slot "), 6));
			serials.insert(line.substr(line.find("serial ")));
		}
		EXPECT_EQ((std::set<std::string>{"slot 0", "slot 1", "slot 2"}), slots);
		EXPECT_EQ((std::set<std::string>{"serial 1", "serial 2", "serial 3"}), serials);
		EXPECT_EQ(3, myLog.CountContaining("accepted on slot"));
		EXPECT_EQ(0, myLog.CountContaining("Got invalid handshake."));
	}

	// Each crafted request gets the answer the handshake gives it, and only
	// its own connection closes: the client admitted first keeps its slot.
	TEST_F(TVNR_HostHandshake, EachCraftedRequestGetsItsDenialAndOnlyItsConnectionCloses)
	{
		StartHost();
		Joiner& first = AddJoiner(u"Keeper");
		ASSERT_TRUE(PumpUntil([&] { return first.myFactory->GetState() == TVNR_ServerFactory::CONNECTED; }));

		struct Case
		{
			const char* myName;
			const char* myAnswer;
		};
		const Case cases[] = {
			{"wrong_version", "310 315 closed"},
			{"wrong_password", "312 closed"},
			{"out_of_order", "315 315 closed"},
			// Too long to read: a read failure, not a wrong password.
			{"long_password", "315 closed"},
			{"long_name", "315 closed"},
			{"cut_short", "315 closed"},
			// Packets the reader refuses are answered at once, not at the
			// time-out.
			{"not_a_packet", "315 closed"},
			{"oversized", "315 closed"},
			{"approved", "316 slot=1 serial=2 rate=3.3333 open"},
		};
		std::vector<std::string> names;
		for (const Case& c : cases)
			names.push_back(c.myName);
		std::vector<std::string> lines = RunPeer(names);
		ASSERT_EQ(std::size(cases), lines.size()) << myLog.Joined();
		for (size_t i = 0; i < lines.size(); ++i)
			EXPECT_EQ(std::string(cases[i].myName) + ": " + cases[i].myAnswer, lines[i]);

		EXPECT_EQ(1, myLog.CountContaining("Client tried to connect with wrong version."));
		EXPECT_EQ(1, myLog.CountContaining("Client connected with out of order delimiter?"));
		EXPECT_EQ(1, myLog.CountContaining("Client connected with invalid password."));
		EXPECT_EQ(0, myLog.CountContaining("guess"));
		EXPECT_EQ(0, myLog.CountContaining("secret"));
		// The peer's approved connection went when it closed; the first
		// client is still there.
		ASSERT_TRUE(PumpUntil([&] { return myHost->GetNumClients() == 1; }));
		Frame();
		EXPECT_EQ(TVNR_ServerFactory::CONNECTED, first.myFactory->GetState());
		EXPECT_NE(nullptr, myHost->GetClient(first.myFactory->GetApproval().mySlot));
		EXPECT_EQ(0u, myHost->GetNumPending());
	}

	// Gang members give the server password like everyone else, and an
	// address that keeps guessing is refused even with the right one.
	TEST_F(TVNR_HostHandshake, PasswordsHoldForGangMembersAndRepeatedGuessesLockTheAddress)
	{
		StartHost();
		u8 slot = 16;
		u32 gang = 0;
		ASSERT_TRUE(myHost->PrivGetFreeSlot(slot, 2, gang));
		Joiner& member = AddJoiner(u"Member", u"wrong");
		member.myParameters.myProfileId = 5;
		member.myParameters.mySlotCount = 0;
		member.myParameters.myGangId = gang;
		ASSERT_TRUE(PumpUntil([&] { return member.myFailedFlag; }));
		ASSERT_EQ(1u, member.myErrors.GetCount());
		EXPECT_EQ(11, PLCO_OptionList::GetCurrent(&member.myErrors)->myCode);

		std::vector<std::string> lines = RunPeer({"wrong_password", "wrong_password", "wrong_password", "wrong_password", "approved"});
		ASSERT_EQ(5u, lines.size());
		EXPECT_EQ("approved: 312 closed", lines[4]);
	}

	// On an announced host, a logged-in player's request for 9 slots is
	// taken as 8; a second gang of 8 finds the server full, and so does a
	// member of a gang the host never made. A player who is not logged in
	// gets one slot whatever it asks.
	TEST_F(TVNR_HostHandshake, AServerWithoutTheSlotsAskedForAnswersServerFull)
	{
		StartHost(u"secret", true);
		std::vector<std::string> lines = RunPeer({"online_nine_slots", "online_gang_of_eight", "online_unknown_gang", "nine_slots"});
		ASSERT_EQ(4u, lines.size());
		EXPECT_EQ("online_nine_slots: 316 slot=0 serial=1 rate=3.3333 open", lines[0]);
		EXPECT_EQ("online_gang_of_eight: 309 closed", lines[1]);
		EXPECT_EQ("online_unknown_gang: 309 closed", lines[2]);
		EXPECT_EQ(0u, lines[3].rfind("nine_slots: 316 slot=", 0)) << lines[3];
		EXPECT_EQ(1, myLog.CountContaining("Client requested 8 slots but we don't have that many available."));
		EXPECT_EQ(1, myLog.CountContaining("Client tried to connect as gangmember but no such gang allocated."));
		EXPECT_EQ(9, myLog.CountContaining("Preallocating gang"));
	}

	// A host that is not announced has no logged-in players: every gang
	// request, a leader's or a member's, is one ordinary slot, so none
	// holds slots against the others.
	TEST_F(TVNR_HostHandshake, AHostNotAnnouncedOnlineGivesEveryRequestOneSlot)
	{
		StartHost();
		const std::vector<std::string> cases = {"nine_slots", "online_gang_of_eight", "unknown_gang", "online_unknown_gang", "gang_of_eight"};
		std::vector<std::string> lines = RunPeer(cases);
		ASSERT_EQ(cases.size(), lines.size());
		for (size_t i = 0; i < cases.size(); ++i)
			EXPECT_EQ(0u, lines[i].rfind(cases[i] + ": 316 slot=", 0)) << lines[i];
		EXPECT_EQ(5, myLog.CountContaining("without being logged in to the online service; it gets one."));
		EXPECT_EQ(5, myLog.CountContaining("Preallocating gang"));
		EXPECT_EQ(0u, myHost->GetNumGangReservations());
	}

	TEST_F(TVNR_HostHandshake, BannedAddressesAndRangesGetBannedThenError)
	{
		const char* const bans[] = {"127.0.0.1", "127.0.0.0", "127.0.0.0-127.0.0.255", "126.0.0.0 - 128.0.0.0"};
		for (const char* ban : bans)
		{
			StartHost();
			ASSERT_TRUE(myHost->GetBanList().AddTimedBan(ban, 10));
			std::vector<std::string> lines = RunPeer({"approved"});
			ASSERT_EQ(1u, lines.size());
			EXPECT_EQ("approved: 314 315 closed", lines[0]) << ban;
			EXPECT_EQ(0u, myHost->GetNumClients());
			myHost.reset();
		}
		EXPECT_EQ(4, myLog.CountContaining("Client with banned IP tried to connect: 127.0.0.1."));
	}

	// A connection that sends nothing, or a byte a second, is answered 311
	// and closed 30 seconds after it was accepted, and holds no slot.
	TEST_F(TVNR_HostHandshake, ClientsThatNeverFinishTheRequestAreDroppedAtTheTimeOut)
	{
		StartHost();
		int silent = ConnectRaw();
		int trickle = ConnectRaw();
		ASSERT_TRUE(PumpUntil([&] { return myHost->GetNumPending() == 2; }));
		const u8 request[] = {0x40, 0x40, 0x4C, 0x44, 0x3D, 0x01};
		for (u32 second = 1; second <= 30; ++second)
		{
			QI_Time::ourCurrentTime = f32(second);
			if (second <= sizeof(request))
			{
				ASSERT_EQ(1, send(trickle, &request[second - 1], 1, MSG_NOSIGNAL));
			}
			Frame();
			ASSERT_EQ(2u, myHost->GetNumPending()) << second;
		}
		QI_Time::ourCurrentTime = 30.5f;
		Frame();
		EXPECT_EQ(0u, myHost->GetNumPending());
		EXPECT_EQ(0u, myHost->GetNumClients());
		EXPECT_EQ(0u, myHost->GetNumGangReservations());
		for (int client : {silent, trickle})
		{
			EXPECT_EQ((std::vector<u16>{CONN_DENIED_TIMEOUT}), AnswerUntilClosed(client));
			close(client);
		}
		EXPECT_EQ(2, myLog.CountContaining("Connection timeout on TCP connection"));
	}

	TEST_F(TVNR_HostHandshake, PendingConnectionsOfOneAddressAreBounded)
	{
		StartHost();
		std::vector<int> clients;
		for (u32 i = 0; i < TVNR_ClientFactory::ourMaxPendingPerAddress + 3; ++i)
			clients.push_back(ConnectRaw());
		for (int i = 0; i < 50; ++i)
			Frame();
		ASSERT_TRUE(PumpUntil([&] { return myHost->GetNumPending() == TVNR_ClientFactory::ourMaxPendingPerAddress; }));
		for (int i = 0; i < 20; ++i)
			Frame();
		EXPECT_EQ(TVNR_ClientFactory::ourMaxPendingPerAddress, myHost->GetNumPending());
		// The connections beyond the bound are told so (315) and closed.
		for (size_t i = TVNR_ClientFactory::ourMaxPendingPerAddress; i < clients.size(); ++i)
			EXPECT_EQ((std::vector<u16>{CONN_DENIED_ERROR}), AnswerUntilClosed(clients[i])) << i;
		for (int client : clients)
			close(client);
	}

	TEST_F(TVNR_HostHandshake, AHostWhoseBasePortIsTakenListensOnTheNextOne)
	{
		StartHost();
		u16 taken = myHost->GetBoundPort();
		std::unique_ptr<TVNR_ClientFactory> second(TVNR_ClientFactory::Create(&myTable, nullptr, taken, u"", false, &mySettings));
		ASSERT_NE(nullptr, second);
		// The next free port up (taken + 1 unless another program holds it).
		EXPECT_GT(second->GetBoundPort(), taken);
		EXPECT_LT(second->GetBoundPort(), taken + 100);
		EXPECT_EQ(second.get(), TVNR_ClientFactory::GetInstance());
	}
}
