// libFuzzer target: any bytes as what a peer or the negotiation server sends
// during NAT negotiation. The first byte chooses the reader, the rest
// arrives as its stream:
//   0  a negotiated connection's Receive (game data consumed as it comes);
//   1  the relaying server connection waiting for its registration answer;
//   2  the relaying server connection waiting for the relay, and a relayed
//      connection it hands over receiving what follows.
// The server side is a loopback listener of the target's own. Nothing may
// crash, leak or read outside a packet. Built only with -DTVN_FUZZ=ON
// (make fuzz); seeded by tools/fixtures/make_natneg_seeds.py.
#include "QN_Message.h"
#include "QN_TcpConnection.h"
#include "QN_TcpSocket.h"
#include "QVH_AuthToken.h"
#include "QVH_NATNegotiationKeepAlive.h"
#include "QVH_NATNegotiationRelayingServerConnection.h"
#include "QVH_NATNegotiationTcpConnection.h"
#include "QVH_OnlineSettings.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	int ourListener = -1;

	// Writes every byte (the receiving side drains as it goes), then ends
	// the stream.
	void Feed(int aSocket, const u8* aData, size_t aSize)
	{
		for (size_t at = 0; at < aSize;)
		{
			ssize_t sent = send(aSocket, aData + at, aSize - at, MSG_NOSIGNAL | MSG_DONTWAIT);
			if (sent <= 0)
				break;
			at += size_t(sent);
		}
		shutdown(aSocket, SHUT_WR);
	}

	// Receives until the connection breaks or stops giving.
	void Drain(QVH_NATNegotiationTcpConnection& aConnection)
	{
		for (int turn = 0, idle = 0; turn < 256 && idle < 8; ++turn)
		{
			u32 before = aConnection.GetByteCount();
			QN_ConnectionStatus status = aConnection.Receive();
			if (status == QN_CONN_BROKEN)
				return;
			u32 value = 0;
			(void)aConnection.ReceiveHello(value);
			idle = aConnection.GetByteCount() == before ? idle + 1 : 0;
			aConnection.ConsumeData(aConnection.GetByteCount() / 2 + 1);
		}
	}

	void FuzzConnection(const u8* aData, size_t aSize)
	{
		int pair[2];
		if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
			return;
		fcntl(pair[0], F_SETFL, O_NONBLOCK);
		sockaddr_in peer = {};
		QVH_NATNegotiationTcpConnection connection(QN_TcpSocket::CreateFromAccepted(pair[0], peer, false), 2000);
		Feed(pair[1], aData, aSize);
		Drain(connection);
		close(pair[1]);
	}

	int AcceptServerSide()
	{
		pollfd entry = {ourListener, POLLIN, 0};
		if (poll(&entry, 1, 1000) != 1)
			return -1;
		return accept4(ourListener, nullptr, nullptr, SOCK_CLOEXEC);
	}

	void FuzzRelayingServer(bool aRelayFlag, const u8* aData, size_t aSize)
	{
		QVH_AuthToken token;
		QVH_NATNegotiationRelayingServerConnection server(&token);
		bool doneFlag = false;
		for (int turn = 0; turn < 1000 && server.GetState() != QVH_NATNegotiationRelayingServerConnection::REGISTER_WAITING_FOR_RESPONSE; ++turn)
		{
			if (!server.IsRegistered(doneFlag))
				return;
			poll(nullptr, 0, 0);
		}
		int serverSide = AcceptServerSide();
		if (serverSide < 0)
			return;
		if (aRelayFlag && !server.ConnectRelaying(1000, 77, 2000))
		{
			close(serverSide);
			return;
		}
		Feed(serverSide, aData, aSize);
		for (int turn = 0; turn < 64; ++turn)
		{
			if (!aRelayFlag)
			{
				if (!server.IsRegistered(doneFlag) || doneFlag)
					break;
				continue;
			}
			QN_TcpConnection* relayed = nullptr;
			if (!server.AwaitConnectRelaying(relayed))
				break;
			if (relayed)
			{
				QVH_NATNegotiationTcpConnection connection(relayed, 2000);
				Drain(connection);
				break;
			}
		}
		close(serverSide);
	}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	QN_Message::SetTypeChecking(false);
	QN_Message::SetCompression(true);
	ourListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t size = sizeof(address);
	if (bind(ourListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(ourListener, 16) != 0
		|| getsockname(ourListener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
		return 1;
	QVH_OnlineSettings::Get().myPrimaryHost.Assign("127.0.0.1");
	QVH_OnlineSettings::Get().myPort = ntohs(address.sin_port);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const u8* aData, size_t aSize)
{
	if (aSize < 1 || aSize > 65536)
		return 0;
	switch (aData[0] % 3)
	{
	case 0:
		FuzzConnection(aData + 1, aSize - 1);
		break;
	case 1:
		FuzzRelayingServer(false, aData + 1, aSize - 1);
		break;
	default:
		FuzzRelayingServer(true, aData + 1, aSize - 1);
		break;
	}
	QVH_NATNegotiationKeepAlive::DeleteInstance();
	return 0;
}
