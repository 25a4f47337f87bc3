// A hostile host, written apart from the engine (tools/fixtures/hostile_host.py,
// its own process), approves the client and sends damaged messages: cut,
// counts beyond the bytes, unknown ids, unit ids of 512 and more, a mask too
// long, a map outside the map folder, a sender that is no player, half a
// delimiter. Each time the joining client's server proxy fails the message
// with its line, the connection factory records the lost connection and
// hangs up, and nothing crashes.
#include "PLR_ReplicationTestSupport.h"

#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLR_Server.h"

#include <algorithm>
#include <cstdio>

using namespace PLR_Test;

TEST(PLR_HostileHostTest, DamagedHostMessagesEndTheConnectionWithTheirLine)
{
	struct Case
	{
		const char* myName;
		const char* myLine;
	};
	const Case cases[] = {
		{"cut", "ParseUnitHealth() failed"},
		{"count", "ParseShooterIsAttackingTargetList() failed"},
		{"unknown", "unknown command 231"},
		{"unit", "bool ParseSetState_Unit() failed"},
		{"target", "ParseShooterIsAttackingTargetList() failed"},
		{"mask", "ParseUpdateLOS() failed"},
		{"map", "ParseGameControllerStartGame() failed"},
		{"sender", "ParsePlayerReceiveChat() failed"},
		{"delimiter", "Read incomplete delimiter!"},
	};
	QN_Test::ThreadedLogCapture log;
	QI_Time::ourCurrentTime = 0.0f;
	// The peer tells the port it listens on, then a line per case.
	std::string command = std::string("/usr/bin/python3 ") + TVN_SOURCE_DIR + "/tools/fixtures/hostile_host.py 0";
	for (const Case& c : cases)
		command += std::string(" ") + c.myName;
	std::FILE* peer = popen(command.c_str(), "r");
	ASSERT_NE(nullptr, peer);
	char first[64] = {};
	unsigned port = 0;
	ASSERT_TRUE(std::fgets(first, sizeof(first), peer) && std::sscanf(first, "port %u", &port) == 1) << first;
	// A player view for the messages that reach one.
	PLCO_PlayerInfoTable table;
	PLCO_TeamPair teams;
	PLCO_RecordingPlayer view(table, 3, teams, -1.0f);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		const int linesBefore = log.CountContaining("");
		TVNR_JoinParameters parameters;
		parameters.myPort = u16(port);
		PLCO_OptionList errors;
		std::unique_ptr<TVNR_ServerFactory> factory;
		// The peer listens once it has started: a refused attempt starts
		// over with a new connection.
		bool failedFlag = false;
		EXPECT_TRUE(QN_Test::WaitFor([&] {
			if (!factory)
			{
				factory = std::make_unique<TVNR_ServerFactory>(&parameters, u"Joiner", nullptr, &errors);
				factory->SetLocalPlayer(&view, nullptr);
				if (!factory->Connect(&parameters))
					factory.reset();
				return false;
			}
			if (!factory->Receive())
			{
				failedFlag = factory->GetConnectionSerial() != 0;
				factory.reset();
				return failedFlag;
			}
			(void)factory->Send();
			return false;
		}, 20000));
		const std::vector<std::string> all = log.Lines();
		const std::vector<std::string> lines(all.begin() + std::min<size_t>(size_t(linesBefore), all.size()), all.end());
		auto logged = [&](const char* aText) {
			return std::any_of(lines.begin(), lines.end(), [&](const std::string& aLine) { return aLine.find(aText) != std::string::npos; });
		};
		EXPECT_TRUE(failedFlag);
		EXPECT_TRUE(logged(c.myLine)) << log.Joined();
		EXPECT_TRUE(logged("PLR_Server::Update(): failed to receive reliably"));
		ASSERT_NE(nullptr, PLCO_OptionList::GetCurrent(&errors));
		EXPECT_EQ(3, PLCO_OptionList::GetCurrent(&errors)->myCode);
	}
	std::string output;
	char buffer[256];
	while (std::fgets(buffer, sizeof(buffer), peer))
		output += buffer;
	EXPECT_EQ(0, pclose(peer)) << output;
	for (const Case& c : cases)
		EXPECT_NE(std::string::npos, output.find(std::string(c.myName) + ": closed")) << output;
}
