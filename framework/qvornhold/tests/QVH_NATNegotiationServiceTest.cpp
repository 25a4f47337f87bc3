// NAT negotiation between two players of the loopback test service
// (tools/onlinesvc, its natneg module): the relaying server connection, and
// the connection factory of each side from the request to the connection:
// directly over the private endpoints, relayed when the service hands out
// endpoints nobody listens on, failed when it refuses relaying too. The
// client's clock moves 10 ms a turn, so each wait's three seconds pass in
// a few hundred turns.
#include "QN_ReadMessage.h"
#include "QN_TcpConnection.h"
#include "QVH_AuthToken.h"
#include "QVH_NATNegotiationKeepAlive.h"
#include "QVH_NATNegotiationRelayingServerConnection.h"
#include "QVH_NATNegotiationTcpClientConnectionFactory.h"
#include "QVH_NATNegotiationTcpConnection.h"
#include "QVH_NATNegotiationTcpListener.h"
#include "QVH_TestPlayers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>

namespace
{
	using Factory = QVH_NATNegotiationTcpClientConnectionFactory;
	using Protocol = QVH_NATNegotiationProtocol;

	// The hosting side's listener of relayed requests: a passive factory for
	// each (the game's host does the same).
	struct PassiveSide : QVH_INATNegotiationMessagingListener
	{
		// A new request replaces the factory of an earlier one. The factory is kept even if
		// CreateConnection refuses the request, so a factory with myStartedFlag false is how the
		// tests see a refusal.
		void HandleMessagingConnectionRequest(const Factory::Request& aRequest) override
		{
			myFactory = std::make_unique<Factory>(&myPlayer->myConnection, myPlayer->myMessaging.get(), &myToken,
				myPlayer->myOwn.myProfileId, Factory::PASSIVE);
			myStartedFlag = myFactory->CreateConnection(aRequest);
		}
		void HandleMessagingConnectionResponse(const Factory::Response&) override {}

		// Must be set before this listener is registered, since the request handler uses it
		// without a check.
		QVH_Test::Player* myPlayer = nullptr;
		QVH_AuthToken myToken;
		std::unique_ptr<Factory> myFactory;
		bool myStartedFlag = false;
	};

	class NATNegotiation : public QVH_Test::TwoPlayers
	{
	protected:
		void SetUp() override
		{
			// The base comes first: it provides the service whose port, and the players whose
			// connections, are used below.
			TwoPlayers::SetUp();
			// The settings are global, so they are saved before the change and put back in
			// TearDown; otherwise later tests would be pointed at this test's service.
			mySavedSettings = QVH_OnlineSettings::Get();
			QVH_OnlineSettings::Get().myPrimaryHost.Assign("127.0.0.1");
			QVH_OnlineSettings::Get().myPort = myService.GetPort();
			myPassive.myPlayer = myBrann.get();
			myBrann->myMessaging->AddNATNegotiationListener(&myPassive);
			myActive = std::make_unique<Factory>(&myAlda->myConnection, myAlda->myMessaging.get(), &myToken, 1000u, Factory::ACTIVE);
		}
		void TearDown() override
		{
			// The factories hold plain pointers to the players' connections and messaging, so they
			// go before the base tears the players down. The negotiated connections go before the
			// listener and keep-alive instances.
			myActive.reset();
			myPassive.myFactory.reset();
			delete myActiveConnection;
			delete myPassiveConnection;
			myBrann->myMessaging->RemoveNATNegotiationListener(&myPassive);
			QVH_NATNegotiationTcpListener::DeleteInstance();
			QVH_NATNegotiationKeepAlive::DeleteInstance();
			QVH_OnlineSettings::Get() = mySavedSettings;
			TwoPlayers::TearDown();
		}

		// Both factories until each produced a connection or failed.
		void Negotiate()
		{
			// Advances one side by a turn. A null factory is skipped, as the passive one does not
			// exist until the request has arrived, and so is a side that has finished: asking a
			// failed factory again would write more log lines.
			auto step = [this](Factory* aFactory, QN_Connection*& aConnection, bool& aFailedFlag) {
				if (!aFactory || aConnection || aFailedFlag)
					return;
				QN_Connection* connection = nullptr;
				// True with a null connection means still under way: aConnection stays null and
				// the side is stepped again next turn.
				if (aFactory->AwaitConnection(connection))
					aConnection = connection;
				else if (aFactory->HasFailed())
					aFailedFlag = true;
			};
			// Starts the active side alone; the passive side starts from the request that reaches
			// its messaging listener.
			ASSERT_TRUE(myActive->CreateConnection(2000));
			bool doneFlag = QVH_TestService::PumpUntil(
				[&] {
					myClock.myMilliseconds += 10;
					EXPECT_TRUE(myAlda->myConnection.Update());
					EXPECT_TRUE(myBrann->myConnection.Update());
					step(myActive.get(), myActiveConnection, myActiveFailedFlag);
					step(myPassive.myFactory.get(), myPassiveConnection, myPassiveFailedFlag);
				},
				[&] {
					bool activeFlag = myActiveConnection || myActiveFailedFlag;
					// A passive factory that refused to start counts as finished, or the loop
					// would wait out its time for a connection that cannot come.
					bool passiveFlag = myPassiveConnection || myPassiveFailedFlag || (myPassive.myFactory && !myPassive.myStartedFlag);
					return activeFlag && passiveFlag;
				},
				5000);
			ASSERT_TRUE(doneFlag);
		}

		// The state changes of one side's factory, in order.
		std::vector<std::string> States(const char* aRole)
		{
			// The role is matched anywhere in the line. "ACTIVE " needs its trailing space: the
			// log pads that role to the width of PASSIVE, and the space keeps state names such as
			// ACTIVE_GET_ENDPOINTS from matching.
			std::vector<std::string> states;
			for (const std::string& line : myLog.Lines())
			{
				size_t at = line.find(" Changed state: ");
				if (at == std::string::npos || line.find(aRole) == std::string::npos)
					continue;
				// The searched text is 16 characters long, so the transition starts at + 16, and
				// the length leaves out the line's newline. With at = 10 and "A -> B" at 26 to 31,
				// the length is 31 - 10 - 15 = 6.
				states.push_back(line.substr(at + 16, line.find_last_not_of("\n") - at - 15));
			}
			return states;
		}

		// aBytes from one connection arrive whole at the other.
		void ExpectCarries(QN_Connection& aFrom, QN_Connection& aTo, u32 aBytes)
		{
			// Multiplying by 7 runs through all 256 byte values before repeating, so lost or
			// swapped stretches of data show in the comparison.
			std::vector<u8> bytes(aBytes);
			for (u32 i = 0; i < aBytes; ++i)
				bytes[i] = u8(i * 7);
			ASSERT_EQ(QN_CONN_OK, aFrom.Send(bytes.data(), aBytes));
			ASSERT_TRUE(QVH_TestService::PumpUntil(
				[&] {
					(void)aFrom.Receive();
					(void)aTo.Receive();
				},
				[&] { return aTo.GetByteCount() >= aBytes; }, 3000));
			// The wait accepts more bytes than were sent; this check does not, so anything else
			// that ended up in the game data fails here.
			EXPECT_EQ(aBytes, aTo.GetByteCount());
			EXPECT_EQ(0, std::memcmp(bytes.data(), aTo.GetData(), aBytes));
			// Leaves the receiver empty, because the next call counts from zero.
			aTo.ConsumeData(aBytes);
		}

		QVH_OnlineSettings mySavedSettings;
		QVH_AuthToken myToken;
		PassiveSide myPassive;
		std::unique_ptr<Factory> myActive;
		// The fixture owns both connections once a factory has produced them, and deletes them in
		// TearDown.
		QN_Connection* myActiveConnection = nullptr;
		QN_Connection* myPassiveConnection = nullptr;
		bool myActiveFailedFlag = false;
		bool myPassiveFailedFlag = false;
	};

	// The relayed test replaces entries by index, 4 here and 3 in the passive list, so a change to
	// the order or length of either list must be carried over there.
	const std::vector<std::string> DIRECT_ACTIVE = {"IDLE -> ACTIVE_GET_ENDPOINTS", "ACTIVE_GET_ENDPOINTS -> ACTIVE_SEND_REQUEST_TO_MEDIATING_SERVER",
		"ACTIVE_SEND_REQUEST_TO_MEDIATING_SERVER -> ACTIVE_WAIT_FOR_MEDIATING_SERVER_RESPONSE",
		"ACTIVE_WAIT_FOR_MEDIATING_SERVER_RESPONSE -> ACTIVE_TRY_PRIVATE_PUBLIC_ENDPOINTS",
		"ACTIVE_TRY_PRIVATE_PUBLIC_ENDPOINTS -> CONNECTION_COMPLETED", "CONNECTION_COMPLETED -> IDLE"};
	const std::vector<std::string> DIRECT_PASSIVE = {"IDLE -> PASSIVE_GET_ENDPOINTS",
		"PASSIVE_GET_ENDPOINTS -> PASSIVE_SEND_RESPONSE_TO_MEDIATING_SERVER",
		"PASSIVE_SEND_RESPONSE_TO_MEDIATING_SERVER -> PASSIVE_TRY_PUBLIC_PRIVATE_ENDPOINTS",
		"PASSIVE_TRY_PUBLIC_PRIVATE_ENDPOINTS -> CONNECTION_COMPLETED", "CONNECTION_COMPLETED -> IDLE"};

	TEST_F(NATNegotiation, DirectOverThePrivateEndpoints)
	{
		Negotiate();
		ASSERT_TRUE(myActiveConnection && myPassiveConnection);
		EXPECT_EQ(DIRECT_ACTIVE, States("ACTIVE "));
		EXPECT_EQ(DIRECT_PASSIVE, States("PASSIVE"));
		EXPECT_EQ(2, myLog.CountContaining("NATDEBUG private path found"));
		// The passive side's paths were up first: the active side's connects
		// reached their listening sockets, which handed them over.
		EXPECT_EQ(1, myLog.CountContaining("NATDEBUG private path found (incoming)"));
		// The incoming connection is logged as well as the path it leads to; more than one may
		// arrive, hence the lower bound.
		EXPECT_GE(myLog.CountContaining("NATDEBUG private incoming connection"), 1);
		EXPECT_EQ(1, myLog.CountContaining("ACTIVE  NATDEBUG CONNECTION COMPLETETED"));
		EXPECT_EQ(1, myLog.CountContaining("PASSIVE NATDEBUG CONNECTION COMPLETETED"));
		// A direct connection is not an adopted one; the relayed test expects the opposite. Each
		// side names the other's profile as its peer.
		EXPECT_FALSE(static_cast<QVH_NATNegotiationTcpConnection*>(myActiveConnection)->IsAdopted());
		EXPECT_EQ(2000u, static_cast<QVH_NATNegotiationTcpConnection*>(myActiveConnection)->GetPeerId());
		EXPECT_EQ(1000u, static_cast<QVH_NATNegotiationTcpConnection*>(myPassiveConnection)->GetPeerId());
		// Both sizes exceed one DATA message of 4000 bytes: 10000 needs three, and 4001 leaves a
		// last one of a single byte.
		ExpectCarries(*myActiveConnection, *myPassiveConnection, 10000);
		ExpectCarries(*myPassiveConnection, *myActiveConnection, 4001);
		// The service must not have relayed anything; a direct path that quietly fell back to
		// relaying would pass the checks on the data alone.
		EXPECT_EQ("0", QVH_TestService::Field(myService.Must(R"({"op": "natneg_state"})"), "relays"));
	}

	TEST_F(NATNegotiation, RelayedWhenNoDirectPathAnswers)
	{
		// Set before the negotiation starts, so that the endpoints handed out in it are already
		// the unreachable ones.
		myService.Must(R"({"op": "natneg_mode", "unreachable": true})");
		Negotiate();
		ASSERT_TRUE(myActiveConnection && myPassiveConnection);
		std::vector<std::string> active = DIRECT_ACTIVE;
		// The step that completed directly now leads to the relaying server, and the inserted
		// entry completes from there. The closing return to IDLE moves back by one place.
		active[4] = "ACTIVE_TRY_PRIVATE_PUBLIC_ENDPOINTS -> ACTIVE_TRY_RELAYING_SERVER";
		active.insert(active.begin() + 5, "ACTIVE_TRY_RELAYING_SERVER -> CONNECTION_COMPLETED");
		EXPECT_EQ(active, States("ACTIVE "));
		std::vector<std::string> passive = DIRECT_PASSIVE;
		passive[3] = "PASSIVE_TRY_PUBLIC_PRIVATE_ENDPOINTS -> PASSIVE_TRY_RELAYING_SERVER";
		passive.insert(passive.begin() + 4, "PASSIVE_TRY_RELAYING_SERVER -> CONNECTION_COMPLETED");
		EXPECT_EQ(passive, States("PASSIVE"));
		EXPECT_EQ(4, myLog.CountContaining(" Timeout"));
		EXPECT_TRUE(static_cast<QVH_NATNegotiationTcpConnection*>(myActiveConnection)->IsAdopted());
		// Both sides share one relay.
		EXPECT_EQ("1", QVH_TestService::Field(myService.Must(R"({"op": "natneg_state"})"), "relays"));
		ExpectCarries(*myActiveConnection, *myPassiveConnection, 10000);
		// An idle relayed connection's keep-alive is answered once, and the
		// answer taken quietly.
		myClock.myMilliseconds += 10001;
		// The clock has passed the 10 s of silence, so this update makes the idle connections send
		// their keep-alives.
		EXPECT_TRUE(QVH_NATNegotiationKeepAlive::GetInstance().Update());
		// The condition is never true, so the pump runs for its full time and returns false. That
		// gives keep-alives and answers time to cross while both sides keep receiving.
		EXPECT_TRUE(QVH_TestService::PumpUntil(
			[&] {
				EXPECT_NE(QN_CONN_BROKEN, myPassiveConnection->Receive());
				EXPECT_NE(QN_CONN_BROKEN, myActiveConnection->Receive());
			},
			[] { return false; }, 100) == false);
		// Exactly 3 bytes must arrive, which also shows that neither keep-alives nor answers were
		// taken for game data.
		ExpectCarries(*myPassiveConnection, *myActiveConnection, 3);
	}

	TEST_F(NATNegotiation, FailsWhenRelayingIsRefusedToo)
	{
		myService.Must(R"({"op": "natneg_mode", "unreachable": true, "relay": false})");
		Negotiate();
		EXPECT_TRUE(myActiveFailedFlag);
		EXPECT_TRUE(myPassiveFailedFlag);
		// Each line is expected twice, once from each side.
		for (const char* line : {"Connection request failed", "NATDEBUG relaying Timeout", "opsi daisy", "Processing failed at top level"})
			EXPECT_EQ(2, myLog.CountContaining(line)) << line;
		EXPECT_EQ(1, myLog.CountContaining("ACTIVE  NATDEBUG CONNECTION FAILED"));
		EXPECT_EQ(1, myLog.CountContaining("PASSIVE NATDEBUG CONNECTION FAILED"));
		// A failed factory has taken itself off the messaging's listeners, so no later message is
		// passed to it.
		EXPECT_FALSE(myAlda->myMessaging->HasNATNegotiationListener(myActive.get()));
		// A failed factory stays failed.
		QN_Connection* connection = nullptr;
		EXPECT_FALSE(myActive->AwaitConnection(connection));
		EXPECT_TRUE(myLog.Contains("connection failed"));
	}

	TEST_F(NATNegotiation, APlayerWhoIsNotThereDoesNotAccept)
	{
		ASSERT_TRUE(myActive->CreateConnection(3000));
		// The second request is refused while the first is under way and does not disturb it: the
		// failure awaited below is still the first one's.
		EXPECT_FALSE(myActive->CreateConnection(3000));
		EXPECT_TRUE(myLog.Contains("Already connecting"));
		QN_Connection* connection = nullptr;
		ASSERT_TRUE(Pump([&] {
			(void)myActive->AwaitConnection(connection);
			return myActive->HasFailed();
		}));
		EXPECT_TRUE(myLog.Contains("peer did not accept connection request"));
		EXPECT_EQ(nullptr, connection);
	}

	TEST_F(NATNegotiation, ARequestWithoutAnyPathIsRefused)
	{
		// 110 from profile 1000 with no endpoint and no relaying.
		std::string body = "78563412" "e8030000" "01000000" "000000000000" "000000000000" "00" "00000000";
		// The service wraps the body into a packet and returns it as hex, which is then sent to
		// client 2 as if it had come from the negotiation.
		std::string packet = QVH_TestService::Field(myService.Must(R"({"op": "packet", "messages": [[110, ")" + body + R"("]]})"), "hex");
		myService.Must(R"({"op": "send", "client": 2, "hex": ")" + packet + "\"}");
		// The factory appears even though the request is refused, so its existence shows that the
		// request was handled.
		ASSERT_TRUE(Pump([&] { return myPassive.myFactory != nullptr; }));
		EXPECT_FALSE(myPassive.myStartedFlag);
		EXPECT_TRUE(myPassive.myFactory->HasFailed());
		EXPECT_TRUE(myLog.Contains("RefuseConnection: Connection refused by client!"));
		std::string reply;
		// Waits until the service has counted the refusal; before that, the last message of client
		// 2 could be an earlier one.
		ASSERT_TRUE(Pump([&] {
			reply = myService.Request(R"({"op": "natneg_state"})");
			return QVH_TestService::Field(reply, "responses") == "1";
		}));
		// The answer is the client's latest message, and indices start at 0, hence count - 1.
		std::string count = QVH_TestService::Field(myService.Must(R"({"op": "count", "client": 2})"), "messages");
		std::string answer = myService.Must(R"({"op": "message", "client": 2, "index": )" + std::to_string(std::stoi(count) - 1) + "}");
		EXPECT_EQ("111", QVH_TestService::Field(answer, "number"));
		EXPECT_EQ("2", QVH_TestService::Field(answer, "status"));
		// The request id comes back unchanged: the bytes 78 56 34 12, low byte first, are
		// 0x12345678, which is 305419896.
		EXPECT_EQ("305419896", QVH_TestService::Field(answer, "request"));
	}

	TEST_F(NATNegotiation, CancelledFactoryReportsFailureAtOnce)
	{
		ASSERT_TRUE(myActive->CreateConnection(2000));
		// No turn is pumped after this: the failure and the removal from the listeners must be
		// visible immediately.
		myActive->CancelConnection();
		EXPECT_FALSE(myActive->IsConnecting());
		QN_Connection* connection = nullptr;
		EXPECT_FALSE(myActive->AwaitConnection(connection));
		EXPECT_TRUE(myLog.Contains("connection failed"));
		EXPECT_FALSE(myAlda->myMessaging->HasNATNegotiationListener(myActive.get()));
	}

	// The negotiation server's answers as a hostile or confused server sends
	// them (the service's own answers are off); each connection is the
	// service's next client.
	class RelayingServerConnection : public NATNegotiation
	{
	protected:
		void SetUp() override
		{
			NATNegotiation::SetUp();
			// With its own answers off, the service sends this connection what ServerSends gives
			// it, so a test controls order and content.
			myService.Must(R"({"op": "natneg_mode", "answer": false})");
		}
		void TearDown() override
		{
			// The connection closes while the base's service is still running.
			myServer.reset();
			NATNegotiation::TearDown();
		}
		// A new connection, stepped until its 256 has left: the request id.
		u32 StartRegistration()
		{
			// Replaces the connection of an earlier call, so a test may register several times,
			// once per case.
			myServer = std::make_unique<QVH_NATNegotiationRelayingServerConnection>(&myToken);
			bool doneFlag = false;
			EXPECT_TRUE(QVH_TestService::PumpUntil([&] { EXPECT_TRUE(myServer->IsRegistered(doneFlag)); },
				[&] { return myServer->GetState() == QVH_NATNegotiationRelayingServerConnection::REGISTER_WAITING_FOR_RESPONSE; }, 2000));
			// The service's number for the new connection; NumberField and ServerSends address it
			// by this. The registration is that client's message 0.
			myClient = QVH_TestService::Field(myService.Must(R"({"op": "wait_client"})"), "client");
			return NumberField(0, "256");
		}
		// The request id of the client's message aIndex, which must be aNumber.
		u32 NumberField(int anIndex, const char* aNumber)
		{
			std::string message = myService.Must(R"({"op": "message", "client": )" + myClient + R"(, "index": )" + std::to_string(anIndex) + "}");
			EXPECT_EQ(aNumber, QVH_TestService::Field(message, "number"));
			// The leading 0 turns a missing field into 0 where std::stoul would throw on an empty
			// string. It does not change other values, since the conversion is decimal.
			return u32(std::stoul("0" + QVH_TestService::Field(message, "request")));
		}
		// One packet a message, all in one send.
		void ServerSends(const std::vector<std::pair<u16, std::string>>& aMessages)
		{
			// The packets are joined before sending, so several can reach the client in one
			// receive and it has to take them apart itself.
			std::string hex;
			for (const auto& message : aMessages)
				hex += QVH_TestService::Field(myService.Must(R"({"op": "packet", "messages": [[)" + std::to_string(message.first)
					+ R"(, ")" + message.second + "\"]]}"), "hex");
			myService.Must(R"({"op": "send", "client": )" + myClient + R"(, "hex": ")" + hex + "\"}");
		}
		static std::string Hex(u32 aValue)
		{
			// Eight digits and the terminator. The low byte comes first: 0xC00C1E becomes
			// 1e0cc000. The address and port in Registered are high byte first and do not go
			// through here: 15b3 is 5555.
			char text[9];
			std::snprintf(text, sizeof(text), "%02x%02x%02x%02x", aValue & 0xFF, (aValue >> 8) & 0xFF, (aValue >> 16) & 0xFF, aValue >> 24);
			return text;
		}
		// 257 for aRequestId with 127.0.0.1:5555.
		static std::string Registered(u32 aRequestId) { return Hex(aRequestId) + "7f000001" "15b3" "00000000"; }

		std::unique_ptr<QVH_NATNegotiationRelayingServerConnection> myServer;
		std::string myClient;
	};

	TEST_F(RelayingServerConnection, RegistrationTakesOnlyTheAnswerToItsRequest)
	{
		struct Case
		{
			const char* myName;
			// Added to the real request id; 1 yields an answer to a request that was not made.
			u32 myIdOffset;
			u16 myNumber;
			const char* myLine; // null: registered
		};
		const Case cases[] = {
			{"the answer", 0, 257, nullptr},
			{"a stale request id", 1, 257, "Request ID miss-match from server"},
			{"another number", 0, 300, "unknown message type in this state, someone is sending us crap data, got: 300"},
		};
		for (const Case& testCase : cases)
		{
			SCOPED_TRACE(testCase.myName);
			myLog.Clear();
			u32 request = StartRegistration();
			ServerSends({{testCase.myNumber, Registered(request + testCase.myIdOffset)}});
			bool doneFlag = false;
			// IsRegistered returns false when the registration has failed, while true without
			// doneFlag means still waiting. The loop ends on either outcome, so a rejected answer
			// does not use up the whole time.
			bool stepFlag = true;
			ASSERT_TRUE(QVH_TestService::PumpUntil([&] { stepFlag = myServer->IsRegistered(doneFlag); },
				[&] { return doneFlag || !stepFlag; }, 2000));
			// Registered exactly when the case expects no log line; a rejected answer must not set
			// the flag.
			EXPECT_EQ(testCase.myLine == nullptr, doneFlag);
			if (testCase.myLine)
				EXPECT_TRUE(myLog.Contains(testCase.myLine)) << testCase.myLine;
			else
				EXPECT_EQ(QVH_NATNegotiationRelayingServerConnection::IDLE, myServer->GetState());
		}
	}

	TEST_F(RelayingServerConnection, OnlyAGrantedRelayHandsTheConnectionOver)
	{
		u32 request = StartRegistration();
		ServerSends({{257, Registered(request)}});
		bool doneFlag = false;
		ASSERT_TRUE(QVH_TestService::PumpUntil([&] { EXPECT_TRUE(myServer->IsRegistered(doneFlag)); }, [&] { return doneFlag; }, 2000));
		ASSERT_TRUE(myServer->ConnectRelaying(1000, 0xC00C1E, 2000));
		// Message 0 was the registration, so the relay request is message 1. Its id has to be
		// repeated in the 259 answers below.
		u32 relay = NumberField(1, "258");
		// Refused, and a number that does not belong here: logged, and the
		// connection stays with its server.
		ServerSends({{259, Hex(relay) + Hex(2) + Hex(0)}, {300, "00"}});
		// Stays null until a relay is granted, which is what the later wait tests for.
		QN_TcpConnection* connection = nullptr;
		ASSERT_TRUE(QVH_TestService::PumpUntil([&] { EXPECT_TRUE(myServer->AwaitConnectRelaying(connection)); },
			[&] { return myLog.Contains("got: 300"); }, 2000));
		EXPECT_TRUE(myLog.Contains("Connection request failed"));
		EXPECT_EQ(nullptr, connection);
		// Still waiting after the refusal, which is why a second 259 with the same id can grant
		// the relay below.
		EXPECT_EQ(QVH_NATNegotiationRelayingServerConnection::CONNECT_WAIT_FOR_RESPONSE, myServer->GetState());
		// Granted, with the peer's hello right behind it: the hello stays in
		// the handed-over connection.
		ServerSends({{259, Hex(relay) + Hex(1) + Hex(0)}, {260, Hex(0xC00C1E) + Hex(0)}});
		ASSERT_TRUE(QVH_TestService::PumpUntil([&] { EXPECT_TRUE(myServer->AwaitConnectRelaying(connection)); },
			[&] { return connection != nullptr; }, 2000));
		EXPECT_EQ(QVH_NATNegotiationRelayingServerConnection::IDLE, myServer->GetState());
		// Wraps the handed-over connection as the negotiated one with peer 2000. It is local, so
		// it is gone before TearDown.
		QVH_NATNegotiationTcpConnection relayed(connection, 2000);
		u32 cookie = 0;
		// Called once, without pumping: the hello has to be available already. Had the server
		// connection dropped the bytes behind the 259, there would be none.
		EXPECT_EQ(QVH_NATNegotiationTcpConnection::HELLO_RECEIVED, relayed.ReceiveHello(cookie));
		EXPECT_EQ(0xC00C1Eu, cookie);
	}
}
