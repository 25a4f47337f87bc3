/*
 * Drives a master connection against a test service on loopback addresses and checks what it
 * dispatches, what Update answers and what it logs. The service is steered with JSON requests:
 * Packet has it build a packet and returns the bytes as hex, Send has it write such bytes to
 * client 1, and the next Update of the connection reads and dispatches them. Connect has to come
 * before Send, because it waits until the service knows the client. The fixture also swaps in a
 * test clock and turns type checking off, both process-wide, and undoes this after each test.
 */
#include "QVH_MasterConnection.h"

#include "LogCapture.h"
#include "QN_Message.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_IMasterService.h"
#include "QVH_OnlineSettings.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// A service that reads one u32 from each of its messages.
	class RecordingService : public QVH_IMasterService
	{
	public:
		bool HandleMessage(QN_ReadMessage& aMessage, u16 aMessageNumber) override
		{
			u32 value = 0;
			// A message too short for its u32 fails here, before anything is recorded.
			if (!aMessage.ReadUInt(value))
				return false;
			// Recorded before the failure check, so a refused message still shows: with
			// myFailingValue 77, message 23 holding 77 leaves "23:77" and then returns false.
			myMessages.push_back(std::to_string(aMessageNumber) + ":" + std::to_string(value));
			return value != myFailingValue;
		}
		void UpdateService() override { ++myUpdates; }

		std::vector<std::string> myMessages;
		u32 myFailingValue = 0xFFFFFFFFu;
		int myUpdates = 0;
	};

	// The value as eight hex digits, lowest byte first, the way it lies in a payload: 5 gives
	// "05000000" and 77 gives "4d000000".
	std::string U32Hex(u32 aValue)
	{
		// Eight digits and the terminating zero.
		char text[9];
		std::snprintf(text, sizeof(text), "%02x%02x%02x%02x", aValue & 0xFF, (aValue >> 8) & 0xFF, (aValue >> 16) & 0xFF,
			aValue >> 24);
		return text;
	}

	class QVH_MasterConnectionTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The setting is static and so shared by the whole process; the old value is kept for
			// TearDown.
			mySavedTypeChecking = QN_Message::GetTypeChecking();
			QN_Message::SetTypeChecking(false);
			QVH_Clock::Set(&myClock);
		}
		void TearDown() override
		{
			// The clock is a member of this fixture, so it has to be unhooked before the fixture
			// is destroyed.
			QVH_Clock::Set(nullptr);
			QN_Message::SetTypeChecking(mySavedTypeChecking);
		}

		QVH_OnlineSettings Settings(const char* aPrimary, const char* aBackup, u16 aPort)
		{
			QVH_OnlineSettings settings;
			settings.myPrimaryHost.Assign(aPrimary);
			settings.myBackupHost.Assign(aBackup);
			settings.myPort = aPort;
			return settings;
		}

		// Updates until connected and the service has the client.
		void Connect(QVH_MasterConnection& aConnection, QVH_TestService& aService)
		{
			aConnection.Start();
			// Every update on the way must answer true, also the ones that give up the primary
			// host and go on to the backup.
			EXPECT_TRUE(QVH_TestService::PumpUntil([&] { EXPECT_TRUE(aConnection.Update()); },
				[&] { return aConnection.IsConnected(); }));
			// The connection can report itself connected before the service has taken the client
			// in, and requests naming client 1 need it there.
			aService.Must(R"({"op": "wait_client", "timeout": 10})");
		}

		std::string Packet(QVH_TestService& aService, const std::string& aMessages, bool aCompressFlag = false)
		{
			// aMessages is a JSON list of number and payload pairs, such as [[23, "05000000"]].
			std::string reply = aService.Must(std::string(R"({"op": "packet", "messages": )") + aMessages
				+ (aCompressFlag ? R"(, "compress": true})" : "}"));
			return QVH_TestService::Field(reply, "hex");
		}

		void Send(QVH_TestService& aService, const std::string& aHex)
		{
			aService.Must(R"({"op": "send", "client": 1, "hex": ")" + aHex + "\"}");
		}

		QVH_TestClock myClock;
		bool mySavedTypeChecking = false;
	};

	TEST_F(QVH_MasterConnectionTest, PortComesFromTheOptions)
	{
		// Without an option the flag picks the default port; a given option wins over the flag.
		EXPECT_EQ(3001, QVH_OnlineSettings::PortFromOptions(nullptr, false));
		EXPECT_EQ(3003, QVH_OnlineSettings::PortFromOptions(nullptr, true));
		EXPECT_EQ(4000, QVH_OnlineSettings::PortFromOptions("4000", true));
		// The number is cut to 16 bits: 65537 - 65536 = 1.
		EXPECT_EQ(1, QVH_OnlineSettings::PortFromOptions("65537", false));
		QVH_OnlineSettings defaults;
		EXPECT_TRUE(defaults.myPrimaryHost.IsEmpty());
		EXPECT_TRUE(defaults.myBackupHost.IsEmpty());
	}

	TEST_F(QVH_MasterConnectionTest, MessageNumbersBelongToTheirServices)
	{
		struct Case
		{
			u32 myNumber;
			QVH_MasterService myService;
		};
		// Numbers at the ends of the ranges and in the gaps between them, so that a limit off by
		// one shows. The trackable server has two ranges, 147 to 165 and 213 to 237, with the
		// server tracker's 168 to 210 between them.
		const Case cases[] = {{0, QVH_SERVICE_NONE}, {1, QVH_SERVICE_ACCOUNT_PROXY}, {20, QVH_SERVICE_ACCOUNT_PROXY},
			{21, QVH_SERVICE_NONE}, {22, QVH_SERVICE_NONE}, {23, QVH_SERVICE_MESSAGING}, {144, QVH_SERVICE_MESSAGING},
			{145, QVH_SERVICE_NONE}, {147, QVH_SERVICE_TRACKABLE_SERVER}, {165, QVH_SERVICE_TRACKABLE_SERVER},
			{166, QVH_SERVICE_NONE}, {168, QVH_SERVICE_SERVER_TRACKER}, {210, QVH_SERVICE_SERVER_TRACKER},
			{212, QVH_SERVICE_NONE}, {213, QVH_SERVICE_TRACKABLE_SERVER}, {237, QVH_SERVICE_TRACKABLE_SERVER},
			{239, QVH_SERVICE_NONE}, {240, QVH_SERVICE_CHAT}, {253, QVH_SERVICE_CHAT}, {254, QVH_SERVICE_NONE},
			{256, QVH_SERVICE_NAT_NEGOTIATION}, {263, QVH_SERVICE_NAT_NEGOTIATION}, {264, QVH_SERVICE_NONE},
			{65535, QVH_SERVICE_NONE}};
		for (const Case& each : cases)
			EXPECT_EQ(each.myService, QVH_MasterConnection::GetServiceOfMessage(each.myNumber)) << each.myNumber;
	}

	// Crafted packets from the service: what is dispatched, what the update
	// answers and what is logged.
	TEST_F(QVH_MasterConnectionTest, CraftedPackets)
	{
		struct Case
		{
			const char* myName;
			std::vector<std::string> myPackets; // "messages" of each packet
			bool myCompressFlag;
			bool myResult;
			std::vector<std::string> myDispatched;
			// Null when no log line is checked.
			const char* myLogLine;
		};
		const std::string five = "[23, \"" + U32Hex(5) + "\"]";
		// Two ways to stop inside a packet are told apart. The chat message drops the rest of its
		// own packet but Update stays true and goes on, so of the two fives only the one in the
		// second packet arrives. A failing handler makes Update itself answer false, with 77
		// recorded and the five behind it not.
		const Case cases[] = {
			{"number 21", {"[[21, \"\"]]"}, false, false, {}, "delimiter out of range, 21"},
			{"number 260", {"[[260, \"\"]]"}, false, false, {},
				"nat neg delimiters in master connection, should be handled by it's own connection"},
			{"chat before chat exists", {"[[240, \"" + U32Hex(9) + "\"], " + five + "]", "[" + five + "]"}, false, true,
				{"23:5"}, "received data for non existing chat"},
			{"handler fails mid-packet", {"[[23, \"" + U32Hex(77) + "\"], " + five + "]"}, false, false, {"23:77"},
				nullptr},
			{"two messages, compressed", {"[" + five + ", " + five + ", " + five + ", " + five + "]"}, true, true,
				{"23:5", "23:5", "23:5", "23:5"}, nullptr},
		};
		for (const Case& each : cases)
		{
			SCOPED_TRACE(each.myName);
			LogCapture log;
			// A new service for each case, so that the connection is client 1 again.
			QVH_TestService service;
			ASSERT_TRUE(service.IsRunning());
			QVH_MasterConnection connection(Settings("127.0.0.1", "", service.GetPort()));
			RecordingService messaging;
			messaging.myFailingValue = 77;
			connection.SetService(QVH_SERVICE_MESSAGING, &messaging);
			Connect(connection, service);
			std::string bytes;
			for (const std::string& messages : each.myPackets)
				bytes += Packet(service, messages, each.myCompressFlag);
			if (each.myCompressFlag)
			{
				// Hex digits 2 and 3 are the second header byte, whose top bit marks compression.
				// Without this check the case could pass on a plain packet.
				EXPECT_NE(0, std::stoi(bytes.substr(2, 2), nullptr, 16) & 0x80) << "the packet is compressed";
			}
			Send(service, bytes);
			// All packets of the case went out in one send, and this single update has to deal
			// with them all.
			bool result = connection.Update();
			EXPECT_EQ(each.myResult, result) << log.Joined();
			EXPECT_EQ(each.myDispatched, messaging.myMessages);
			if (each.myLogLine)
			{
				EXPECT_EQ(1, log.CountContaining(each.myLogLine)) << log.Joined();
			}
		}
	}

	TEST_F(QVH_MasterConnectionTest, PacketSplitOverThreeSendsIsDispatchedWhole)
	{
		QVH_TestService service;
		QVH_MasterConnection connection(Settings("127.0.0.1", "", service.GetPort()));
		RecordingService messaging;
		connection.SetService(QVH_SERVICE_MESSAGING, &messaging);
		Connect(connection, service);
		// Fourteen bytes: two of header, then a u16 number and a u32 value for each message. The
		// pieces are 1, 4 and 9 bytes long, so the first cuts the header and the second ends one
		// byte into the value 11.
		std::string packet = Packet(service, "[[23, \"" + U32Hex(11) + "\"], [24, \"" + U32Hex(12) + "\"]]");
		// Header byte, then up to the middle of the first value, then the rest.
		const std::string pieces[] = {packet.substr(0, 2), packet.substr(2, 8), packet.substr(10)};
		for (int i = 0; i < 3; ++i)
		{
			Send(service, pieces[i]);
			EXPECT_TRUE(connection.Update());
			EXPECT_EQ(i < 2 ? 0u : 2u, messaging.myMessages.size()) << "after piece " << i;
		}
		EXPECT_EQ((std::vector<std::string>{"23:11", "24:12"}), messaging.myMessages);
		// The service is updated even when no packet is complete. Updates made while connecting
		// may count too, hence no exact number.
		EXPECT_GE(messaging.myUpdates, 3);
	}

	TEST_F(QVH_MasterConnectionTest, PrimaryUnreachableConnectsToTheBackup)
	{
		LogCapture log;
		// Port 0 lets the system pick a free port; the primary address is then tried on that same
		// port, where this service does not listen.
		QVH_TestService service({"--listen", "127.0.0.2:0"});
		QVH_MasterConnection connection(Settings("127.0.0.1", "127.0.0.2", service.GetPort()));
		Connect(connection, service);
		// The first letter is left out so that both "Could" and "could" match: a failed primary
		// alone is not logged as a failure.
		EXPECT_EQ(0, log.CountContaining("ould not connect")) << log.Joined();
		connection.GetOutgoingMessage().WriteDelimiter(2);
		EXPECT_TRUE(connection.Update());
		std::string reply = service.Must(R"({"op": "received", "client": 1, "count": 1})");
		EXPECT_EQ("2", QVH_TestService::Field(reply, "numbers"));
	}

	TEST_F(QVH_MasterConnectionTest, BothHostsUnreachableFailOnce)
	{
		LogCapture log;
		// The service listens on 127.0.0.2 only: its port is closed on the
		// other two addresses.
		QVH_TestService service({"--listen", "127.0.0.2:0"});
		QVH_MasterConnection connection(Settings("127.0.0.1", "127.0.0.3", service.GetPort()));
		connection.Start();
		bool failedFlag = false;
		// A failed primary must not end the attempt with an error of its own, so the failing
		// update comes with one line for both hosts.
		EXPECT_TRUE(QVH_TestService::PumpUntil([&] { failedFlag = !connection.Update(); }, [&] { return failedFlag; }));
		EXPECT_EQ(1, log.CountContaining("Could not connect.")) << log.Joined();
		EXPECT_FALSE(connection.IsConnected());
	}

	TEST_F(QVH_MasterConnectionTest, NoHostsConfiguredFailWithoutTryingAnything)
	{
		LogCapture log;
		QVH_MasterConnection connection{QVH_OnlineSettings()};
		connection.Start();
		// An empty primary host only moves the state on to the backup, and the update still
		// answers true. The next one finds no backup either and fails.
		EXPECT_TRUE(connection.Update());
		EXPECT_EQ(QVH_MasterConnection::CONNECT_BACKUP, connection.GetState());
		EXPECT_FALSE(connection.Update());
		EXPECT_EQ(1, log.CountContaining("Could not connect.")) << log.Joined();
	}

	TEST_F(QVH_MasterConnectionTest, FlushSendsOnceAndOnlyWhenThereIsSomething)
	{
		QVH_TestService service;
		QVH_MasterConnection connection(Settings("127.0.0.1", "", service.GetPort()));
		// Set before connecting, because connecting stamps the last send time.
		myClock.mySeconds = 1000;
		Connect(connection, service);
		EXPECT_EQ(1000, connection.GetLastSendTime());
		// Moved on so that a send would show as 2000 in the stamp.
		myClock.mySeconds = 2000;
		EXPECT_TRUE(connection.Update());
		EXPECT_EQ(1000, connection.GetLastSendTime()) << "an empty message sends nothing";
		connection.GetOutgoingMessage().WriteDelimiter(16);
		connection.GetOutgoingMessage().WriteUInt(1);
		// This update flushes the message: it stamps the time and leaves the message empty for the
		// next writer.
		EXPECT_TRUE(connection.Update());
		EXPECT_EQ(2000, connection.GetLastSendTime());
		EXPECT_EQ(0, connection.GetOutgoingMessage().GetSize());
		std::string reply = service.Must(R"({"op": "received", "client": 1, "count": 1})");
		EXPECT_EQ("16", QVH_TestService::Field(reply, "numbers"));
		EXPECT_EQ("account", QVH_TestService::Field(service.Must(R"({"op": "role", "client": 1})"), "role"));
	}

	TEST_F(QVH_MasterConnectionTest, StartingAgainClosesALiveConnection)
	{
		QVH_TestService service;
		QVH_MasterConnection connection(Settings("127.0.0.1", "", service.GetPort()));
		Connect(connection, service);
		// Starting over goes back to the primary host and resets the send stamp to 0.
		connection.Start();
		EXPECT_EQ(QVH_MasterConnection::CONNECT_PRIMARY, connection.GetState());
		EXPECT_EQ(0, connection.GetLastSendTime());
		// Seen from the service's side, which proves that the old connection was closed and not
		// just forgotten.
		service.Must(R"({"op": "closed", "client": 1, "timeout": 10})");
	}

	TEST_F(QVH_MasterConnectionTest, BrokenConnectionFails)
	{
		LogCapture log;
		QVH_TestService service;
		QVH_MasterConnection connection(Settings("127.0.0.1", "", service.GetPort()));
		Connect(connection, service);
		service.Must(R"({"op": "close", "client": 1})");
		bool failedFlag = false;
		// The close may take several updates to arrive, so they run until one fails.
		EXPECT_TRUE(QVH_TestService::PumpUntil([&] { failedFlag = !connection.Update(); }, [&] { return failedFlag; }));
		EXPECT_EQ(1, log.CountContaining("connection to vornhold broken")) << log.Joined();
	}
}
