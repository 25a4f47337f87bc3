/*
 * Runs the TCP client and server factories against each other over loopback, from the connect
 * request to a pair of live connections. The fixture puts the server on a port the system picks
 * and keeps that number for the client. A test starts an attempt with CreateConnection, then polls
 * AwaitConnection on one side and AcceptConnection on the other until both hand out a connection,
 * which the test closes itself. Failures are judged by return values together with the number of
 * log lines they leave, so the log capture must be in place before the factories act.
 */
#include "QN_TcpClientConnectionFactory.h"
#include "QN_TcpServerConnectionFactory.h"

#include "QN_Connection.h"
#include "QN_HostNamesTest.h"
#include "QN_Resolver.h"
#include "QN_TcpSocket.h"
#include "QN_TestSupport.h"

#include <gtest/gtest.h>

// Linux headers give it from 6.3 on; older kernels refuse the option.
#ifndef IP_LOCAL_PORT_RANGE
#define IP_LOCAL_PORT_RANGE 51
#endif

using namespace QN_Test;

namespace
{
	class QN_ConnectionFactories : public ::testing::Test
	{
	protected:
		// Port 0 lets the system pick a free port, so GetListenAddress has to be asked for the
		// real one. It comes back in network order; myPort holds it in host order, as
		// CreateConnection takes it.
		void SetUp() override
		{
			ASSERT_TRUE(myServer.EnableListening(0, false, htonl(INADDR_LOOPBACK)));
			sockaddr_in address = {};
			ASSERT_TRUE(myServer.GetListenAddress(address));
			myPort = ntohs(address.sin_port);
		}
		void TearDown() override { QN_Resolver::Shutdown(); }

		// Polls both factories until the client's connection is up and the
		// server has accepted it.
		void ConnectBoth(QN_Connection*& aClientOut, QN_Connection*& aServerOut)
		{
			aClientOut = nullptr;
			aServerOut = nullptr;
			// Neither side is asked again once it has delivered. An extra AwaitConnection on an
			// idle client would log "no connecting socket" and upset the tests that count log
			// lines.
			ASSERT_TRUE(WaitFor([&] {
				QN_Connection* connection = nullptr;
				if (!aClientOut && myClient.AwaitConnection(connection))
					aClientOut = connection;
				if (!aServerOut && myServer.AcceptConnection(connection, true))
					aServerOut = connection;
				return aClientOut && aServerOut;
			}));
		}

		// Members are built in this order and destroyed in reverse, so the log, the clock and the
		// host names outlive both factories.
		ThreadedLogCapture myLog;
		ScriptedNetClock myClock;
		TestHostNames myNames;
		QN_TcpServerConnectionFactory myServer;
		QN_TcpClientConnectionFactory myClient;
		u16 myPort = 0;
	};

	TEST_F(QN_ConnectionFactories, DottedAddressConnectsWithoutTheResolver)
	{
		QN_Connection* pending = nullptr;
		// Polling a listening server with nobody waiting is a normal false: the target stays null
		// and nothing is logged. AcceptConnection does log when the factory is not listening, as a
		// later test checks.
		EXPECT_FALSE(myServer.AcceptConnection(pending, true));
		EXPECT_EQ(nullptr, pending);
		EXPECT_EQ(0, myLog.CountContaining("AcceptConnection"));

		ASSERT_TRUE(myClient.CreateConnection("127.0.0.1", myPort));
		EXPECT_TRUE(myClient.IsConnecting());
		// A second request during an attempt is refused with one log line, and the first attempt
		// carries on undisturbed.
		EXPECT_FALSE(myClient.CreateConnection("127.0.0.1", myPort));
		EXPECT_EQ(1, myLog.CountContaining("already connecting"));
		EXPECT_TRUE(myClient.IsConnecting());

		QN_Connection* client = nullptr;
		QN_Connection* server = nullptr;
		ConnectBoth(client, server);
		EXPECT_FALSE(myClient.IsConnecting());
		// The resolver is still not running after the whole connect, so a dotted address never
		// started it.
		EXPECT_FALSE(QN_Resolver::IsRunning());
		EXPECT_STREQ("127.0.0.1", server->GetName());
		EXPECT_EQ(QN_CONN_OK, client->Send("ping", 4));
		// The bytes may take a few polls to cross, so Receive is repeated until all four are held.
		ASSERT_TRUE(WaitFor([&] { return server->Receive() == QN_CONN_OK && server->GetByteCount() == 4; }));
		EXPECT_EQ(0, std::memcmp("ping", server->GetData(), 4));
		QN_Connection::CloseAndDelete(client);
		QN_Connection::CloseAndDelete(server);
		EXPECT_EQ(nullptr, client);
	}

	TEST_F(QN_ConnectionFactories, HostNameConnectsOnceTheResolverHasAnswered)
	{
		ASSERT_TRUE(myClient.CreateConnection("host.loop.test", myPort));
		EXPECT_TRUE(QN_Resolver::IsRunning());
		QN_Connection* client = nullptr;
		QN_Connection* server = nullptr;
		ConnectBoth(client, server);
		EXPECT_EQ(1, ourLookupCount.load());
		QN_Connection::CloseAndDelete(client);
		QN_Connection::CloseAndDelete(server);
	}

	TEST_F(QN_ConnectionFactories, FailedAttemptIsReportedOnce)
	{
		u16 closedPort = 0;
		// Listening and closing at once yields a port number that was free a moment ago and has no
		// listener, so a connect to it is refused.
		close(ListenLoopback(closedPort));
		const char* hosts[] = {"127.0.0.1", "refused.loop.test", "missing.test"};
		const char* reports[] = {"Connection attempt failed.", "Connection attempt failed.", "Could not resolve target address missing.test"};
		for (int i = 0; i < 3; ++i)
		{
			// The log grows over all three rounds, so each round compares with counts taken at its
			// start. The first two hosts share a report text: the second round starts at 1 and
			// expects 2.
			int before = myLog.CountContaining("no connecting socket");
			int reportsBefore = myLog.CountContaining(reports[i]);
			if (myClient.CreateConnection(hosts[i], closedPort))
			{
				QN_Connection* connection = nullptr;
				ASSERT_TRUE(WaitFor([&] {
					EXPECT_FALSE(myClient.AwaitConnection(connection));
					return !myClient.IsConnecting();
				})) << hosts[i];
				EXPECT_EQ(reportsBefore + 1, myLog.CountContaining(reports[i])) << hosts[i];
			}
			else
			{
				// Refused at once, before any poll.
				EXPECT_EQ(1, myLog.CountContaining("failed to send connection request")) << hosts[i];
			}
			QN_Connection* connection = nullptr;
			EXPECT_FALSE(myClient.AwaitConnection(connection));
			EXPECT_EQ(nullptr, connection);
			// The count taken before the attempt grows by exactly one, from the idle call just
			// above. The polls made while the attempt was failing therefore did not log this line.
			EXPECT_EQ(before + 1, myLog.CountContaining("QN_TcpClientConnectionFactory::AwaitConnection(): no connecting socket"))
				<< hosts[i];
		}
	}

	TEST_F(QN_ConnectionFactories, ASharedPortCanBeBoundAgainWhileOtherConnectsGoElsewhere)
	{
		myClient.SetPortSharing(true);
		ASSERT_TRUE(myClient.CreateConnection("127.0.0.1", myPort));
		QN_Connection* client = nullptr;
		QN_Connection* server = nullptr;
		ConnectBoth(client, server);
		sockaddr_in local = {};
		ASSERT_TRUE(client->GetLocalAddress(local));
		// Another program's connect to another destination, held to the
		// connection's port: the system would give it that port when the
		// connect had picked the port by itself.
		u16 otherPort = 0;
		const int other = ListenLoopback(otherPort);
		const int stranger = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		// The option takes the lowest port in the low 16 bits and the highest in the high 16 bits,
		// both in host order. Multiplying by 0x10001 puts one port in both halves: 50000 is 0xC350
		// and gives 0xC350C350. The u32 cast keeps the product from overflowing a signed int.
		const u32 range = u32(ntohs(local.sin_port)) * 0x10001u;
		// When the kernel refuses the option the foreign connect is left out, and the second bind
		// is still tested against the live connection.
		if (setsockopt(stranger, IPPROTO_IP, IP_LOCAL_PORT_RANGE, &range, sizeof(range)) == 0)
		{
			sockaddr_in destination = {};
			destination.sin_family = AF_INET;
			destination.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			destination.sin_port = htons(otherPort);
			(void)connect(stranger, reinterpret_cast<sockaddr*>(&destination), sizeof(destination));
		}
		QN_TcpSocket* again = QN_TcpSocket::Create(false);
		ASSERT_NE(nullptr, again);
		// SharePort has to come before Bind, since address sharing is settled when the port is
		// bound. The port is passed on in network order, just as GetLocalAddress stored it.
		EXPECT_TRUE(again->SharePort() && again->Bind(htonl(INADDR_LOOPBACK), local.sin_port, false));
		EXPECT_EQ(0, myLog.CountContaining("WSAEADDRINUSE"));
		delete again;
		close(stranger);
		close(other);
		QN_Connection::CloseAndDelete(client);
		QN_Connection::CloseAndDelete(server);
	}

	TEST_F(QN_ConnectionFactories, ListeningOnAPortInUseFailsAndLeavesTheFactoryIdle)
	{
		QN_TcpServerConnectionFactory second;
		// The fixture's server already holds myPort, so the second bind must fail and leave no
		// half-open listener behind.
		EXPECT_FALSE(second.EnableListening(myPort, false, htonl(INADDR_LOOPBACK)));
		EXPECT_FALSE(second.IsListening());
		EXPECT_EQ(1, myLog.CountContaining("QN_TcpServerConnectionFactory::EnableListening(): myListenSocket->BindAndListen(" +
										   std::to_string(myPort) + ") failed"));
		EXPECT_EQ(1, myLog.CountContaining("WSAEADDRINUSE (10048)"));
		EXPECT_TRUE(myServer.DisableListening());
		EXPECT_FALSE(myServer.IsListening());
		QN_Connection* connection = nullptr;
		EXPECT_FALSE(myServer.AcceptConnection(connection, false));
		EXPECT_EQ(1, myLog.CountContaining("QN_TcpServerConnectionFactory::AcceptConnection(): !myListenSocket || !aConnectionTarget"));
	}

	TEST_F(QN_ConnectionFactories, ListenerBindsOnlyTheAddressItIsGiven)
	{
		// Bound to 127.0.0.1: another loopback address of the machine does not
		// reach it.
		QN_Connection* connection = nullptr;
		// The system may refuse the connect at once or later. Both outcomes are accepted, as long
		// as a failed start does not leave the factory connecting.
		ASSERT_TRUE(myClient.CreateConnection("127.0.0.2", myPort) || !myClient.IsConnecting());
		if (myClient.IsConnecting())
		{
			// The result of AwaitConnection is ignored because the end of the attempt is what is
			// awaited; a connection made by mistake would show in the pointer checked below.
			ASSERT_TRUE(WaitFor([&] {
				myClient.AwaitConnection(connection);
				return !myClient.IsConnecting();
			}));
		}
		EXPECT_EQ(nullptr, connection);
		EXPECT_FALSE(myServer.AcceptConnection(connection, false));
	}
}
