// The game's message traffic over loopback TCP, beside a plain send/recv loop
// of the same sizes: messages and bytes a second. Each iteration sends a
// batch of 64 messages from the client to the host and reads them all back
// out of the host's connection; with compression each packet travels as its
// own zlib stream. Bytes count the message bytes (headers included, before
// compression), and the plain loop the same bytes.
#include "QN_Connection.h"
#include "QN_ReadMessage.h"
#include "QN_TcpClientConnectionFactory.h"
#include "QN_TcpServerConnectionFactory.h"
#include "QN_WriteMessage.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace
{
	constexpr int BATCH = 64;

	// A connected host and client over 127.0.0.1.
	struct LoopbackPair
	{
		QN_TcpServerConnectionFactory myServer;
		QN_TcpClientConnectionFactory myClient;
		QN_Connection* myHost = nullptr;
		QN_Connection* myGuest = nullptr;

		bool Connect()
		{
			sockaddr_in address = {};
			if (!myServer.EnableListening(0, false, htonl(INADDR_LOOPBACK)) || !myServer.GetListenAddress(address) ||
				!myClient.CreateConnection("127.0.0.1", ntohs(address.sin_port)))
				return false;
			for (int i = 0; i < 100000 && !(myHost && myGuest); ++i)
			{
				QN_Connection* connection = nullptr;
				if (!myGuest && myClient.AwaitConnection(connection))
					myGuest = connection;
				if (!myHost && myServer.AcceptConnection(connection, true))
					myHost = connection;
				if (!(myHost && myGuest))
					poll(nullptr, 0, 1);
			}
			return myHost && myGuest;
		}
		~LoopbackPair()
		{
			QN_Connection::CloseAndDelete(myHost);
			QN_Connection::CloseAndDelete(myGuest);
		}
	};

	std::vector<u8> Payload(s64 aSize)
	{
		// Game-like data: small numbers, repeated structure.
		std::vector<u8> payload(static_cast<size_t>(aSize));
		for (size_t i = 0; i < payload.size(); ++i)
			payload[i] = u8((i / 4) % 13);
		return payload;
	}

	void BM_GameMessages(benchmark::State& aState)
	{
		QN_Message::SetTypeChecking(false);
		QN_Message::SetCompression(aState.range(1) != 0);
		LoopbackPair pair;
		if (!pair.Connect())
		{
			aState.SkipWithError("no loopback connection");
			return;
		}
		std::vector<u8> payload = Payload(aState.range(0));
		QN_WriteMessage message(pair.myGuest->GetRecommendedBufferSize());
		message.WriteDelimiter(1);
		message.WriteRawData(payload.data(), u16(payload.size()));
		s64 messageBytes = message.GetSize();
		std::vector<u8> readBack(payload.size());
		for (auto _ : aState)
		{
			for (int i = 0; i < BATCH; ++i)
			{
				if (message.SendTo(*pair.myGuest) != QN_CONN_OK)
				{
					aState.SkipWithError("send failed");
					return;
				}
			}
			int received = 0;
			while (received < BATCH)
			{
				QN_ReadMessage reader(4096);
				QN_ConnectionStatus status = reader.ReceiveFromConnection(*pair.myHost);
				if (status == QN_CONN_BROKEN)
				{
					aState.SkipWithError("receive failed");
					return;
				}
				if (status != QN_CONN_OK)
				{
					// Bytes the client's socket stored go out on its receive.
					pair.myGuest->Receive();
					continue;
				}
				while (!reader.AtEnd())
				{
					u16 delimiter = 0;
					u16 size = 0;
					if (!reader.ReadDelimiter(delimiter) || !reader.ReadRawData(readBack.data(), s32(readBack.size()), &size))
					{
						aState.SkipWithError("bad message");
						return;
					}
					++received;
				}
			}
		}
		aState.SetItemsProcessed(aState.iterations() * BATCH);
		aState.SetBytesProcessed(aState.iterations() * BATCH * messageBytes);
		QN_Message::SetCompression(false);
	}

	void BM_PlainSendRecv(benchmark::State& aState)
	{
		int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t size = sizeof(address);
		if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 1) != 0 ||
			getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
		{
			aState.SkipWithError("no listener");
			close(listener);
			return;
		}
		int sender = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof(address));
		int receiver = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
		close(listener);
		int one = 1;
		setsockopt(sender, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
		// The same bytes as one game message: header, delimiter, count, payload.
		std::vector<u8> bytes(static_cast<size_t>(aState.range(0) + 6), 7);
		std::vector<u8> buffer(65536);
		for (auto _ : aState)
		{
			for (int i = 0; i < BATCH; ++i)
				send(sender, bytes.data(), bytes.size(), MSG_NOSIGNAL);
			size_t left = bytes.size() * BATCH;
			while (left > 0)
			{
				ssize_t got = recv(receiver, buffer.data(), buffer.size() < left ? buffer.size() : left, 0);
				if (got <= 0)
				{
					aState.SkipWithError("recv failed");
					break;
				}
				left -= size_t(got);
			}
		}
		aState.SetItemsProcessed(aState.iterations() * BATCH);
		aState.SetBytesProcessed(aState.iterations() * BATCH * s64(bytes.size()));
		close(sender);
		close(receiver);
	}
}

BENCHMARK(BM_GameMessages)->ArgNames({"payload", "compressed"})->ArgsProduct({{64, 512, 2048}, {0, 1}});
BENCHMARK(BM_PlainSendRecv)->ArgName("payload")->Arg(64)->Arg(512)->Arg(2048);
