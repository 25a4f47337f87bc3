// Keelhost messages per second over loopback: a client socket sends batches
// of sections to a server socket in the same process, whose handler answers
// each one; a batch ends when every answer is back. Items are round trips.
#include "QKH_IoCore.h"
#include "QKH_MessageHandler.h"
#include "QKH_ReadMessage.h"
#include "QKH_TCPSocket.h"
#include "QKH_WriteMessage.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <condition_variable>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	constexpr s32 ourBatch = 100;

	class EchoHandler : public QKH_MessageHandler
	{
	public:
		// Reads the fields in the order the benchmark loop writes them, an index and then up to 64
		// raw bytes. The answer carries only the index under delimiter 2, so the payload crosses
		// the loopback one way.
		bool OnMessage(QKH_ReadMessage& aReader, QKH_WriteMessage& aReply) override
		{
			u32 index = 0;
			u8 data[64];
			u32 length = 0;
			if (!aReader.ReadUInt(index) || !aReader.ReadRawData(data, sizeof(data), length))
				return false;
			aReply.WriteDelimiter(2);
			aReply.WriteUInt(index);
			return true;
		}
	};

	// Counts the init callback and each answer in one running total that is never reset, so
	// callers wait for a cumulative number.
	class CountingHandler : public QKH_MessageHandler
	{
	public:
		bool OnInit(QKH_WriteMessage&) override
		{
			Note();
			return true;
		}
		bool OnMessage(QKH_ReadMessage&, QKH_WriteMessage&) override
		{
			Note();
			return true;
		}
		void Note()
		{
			{
				// The lock ends before the notify, so a woken waiter does not block on a mutex
				// still held here.
				std::lock_guard<std::mutex> lock(myMutex);
				++myCount;
			}
			myCondition.notify_all();
		}
		void WaitFor(s64 aCount)
		{
			std::unique_lock<std::mutex> lock(myMutex);
			// The predicate covers spurious wake-ups and answers counted before the wait began.
			myCondition.wait(lock, [&] { return myCount >= aCount; });
		}

		std::mutex myMutex;
		std::condition_variable myCondition;
		s64 myCount = 0;
	};

	void BM_KeelhostRoundTrips(benchmark::State& aState)
	{
		QKH_IoCore::GetInstance().Start(4, 1);
		int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		// The port stays 0, so the system picks a free one; getsockname writes it back into
		// address for Connect.
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof(address);
		if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 1) != 0
			|| getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
		{
			aState.SkipWithError("no loopback listener");
			return;
		}
		CountingHandler clientHandler;
		QKH_TCPSocket* client = new QKH_TCPSocket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), 0, true);
		client->Retain();
		client->SetMessageHandler(&clientHandler);
		client->Connect(address);
		EchoHandler serverHandler;
		QKH_TCPSocket* server = new QKH_TCPSocket(accept4(listener, nullptr, nullptr, SOCK_CLOEXEC), 0, true);
		server->Retain();
		server->SetMessageHandler(&serverHandler);
		server->RegisterWithIoCore();
		// Waits for OnInit, which keeps the connection setup out of the timed loop.
		clientHandler.WaitFor(1);

		const u8 payload[64] = {};
		// Starts at 1 for the OnInit count; the first batch waits for 101, the second for 201.
		s64 expected = 1;
		for (auto _ : aState)
		{
			QKH_WriteMessage batch;
			for (s32 i = 0; i < ourBatch; ++i)
			{
				batch.WriteDelimiter(1);
				batch.WriteUInt(u32(i));
				batch.WriteRawData(payload, sizeof(payload));
			}
			client->Send(batch);
			expected += ourBatch;
			clientHandler.WaitFor(expected);
		}
		aState.SetItemsProcessed(aState.iterations() * ourBatch);
		client->Close();
		server->Close();
		client->Release();
		server->Release();
		::close(listener);
	}
}

// Wall time, because this thread's CPU time would leave out its sleep in WaitFor.
BENCHMARK(BM_KeelhostRoundTrips)->UseRealTime();
