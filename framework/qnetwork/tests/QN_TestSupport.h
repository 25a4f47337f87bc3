// Helpers of the network tests: a log catcher that several threads may feed,
// a scripted network clock, loopback socket pairs and a bounded wait.
#pragma once

#include "QC_ClockSource.h"
#include "QC_Debug.h"
#include "QN_IWriteableDataStream.h"
#include "QN_WinsockNet.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QN_Test
{
	// The upper bound of every wait: only a broken run reaches it.
	constexpr int WAIT_LIMIT_MS = 20000;

	// Runs the logger for its lifetime and keeps every line, whichever thread
	// logs it.
	class ThreadedLogCapture
	{
	public:
		ThreadedLogCapture() : myState(std::make_shared<State>())
		{
			EXPECT_TRUE(QC_Debug::Init(nullptr));
			Listener* listener = new Listener(myState);
			EXPECT_TRUE(QC_Debug::AddDebugListener(listener));
			EXPECT_TRUE(QC_Debug::AddErrorListener(listener));
		}
		~ThreadedLogCapture() { QC_Debug::Shutdown(); }
		ThreadedLogCapture(const ThreadedLogCapture&) = delete;
		ThreadedLogCapture& operator=(const ThreadedLogCapture&) = delete;

		std::vector<std::string> Lines() const
		{
			std::lock_guard<std::mutex> lock(myState->myMutex);
			return myState->myLines;
		}
		int CountContaining(const std::string& aText) const
		{
			int count = 0;
			for (const std::string& line : Lines())
				count += line.find(aText) != std::string::npos ? 1 : 0;
			return count;
		}
		std::string Joined() const
		{
			std::string text;
			for (const std::string& line : Lines())
				text += line + "\n";
			return text;
		}

	private:
		struct State
		{
			mutable std::mutex myMutex;
			std::vector<std::string> myLines;
		};
		class Listener : public QC_DebugListener
		{
		public:
			explicit Listener(std::shared_ptr<State> aState) : myState(std::move(aState)) { mySkipErrorFramingFlag = true; }
			void DebugMessage(const char* aText) override
			{
				std::lock_guard<std::mutex> lock(myState->myMutex);
				myState->myLines.push_back(aText);
			}
			void Close() override {}
			void Flush() override {}

		private:
			std::shared_ptr<State> myState;
		};

		std::shared_ptr<State> myState;
	};

	// Network time that moves only by the sleeps of the code under test (and
	// by Advance); a sleep gives the processor up instead of waiting. With
	// several threads sleeping on it, time runs as fast as they spin and a
	// thread kept off the processor for a moment sees seconds go by: such a
	// test clears mySleepAdvancesFlag and moves time itself with Advance.
	class ScriptedNetClock : public QC_ClockSource
	{
	public:
		ScriptedNetClock() { QN_WinsockNet::SetClock(this); }
		~ScriptedNetClock() override { QN_WinsockNet::SetClock(nullptr); }

		u64 ReadCounter() override { return u64(myMilliseconds.load()) * 1000000ull; }
		u64 GetCounterFrequency() override { return 1000000000ull; }
		u32 ReadMilliseconds() override { return myMilliseconds.load(); }
		void Sleep(u32 aMilliseconds) override
		{
			if (mySleepAdvancesFlag.load())
				myMilliseconds.fetch_add(aMilliseconds);
			mySleeps.fetch_add(1);
			std::this_thread::yield();
		}
		void Advance(u32 aMilliseconds) { myMilliseconds.fetch_add(aMilliseconds); }

		std::atomic<u32> myMilliseconds{1000};
		std::atomic<u32> mySleeps{0};
		std::atomic<bool> mySleepAdvancesFlag{true};
	};

	// Waits until aCondition holds, re-checking it every millisecond; false
	// after the limit.
	inline bool WaitFor(const std::function<bool()>& aCondition, int aLimitMs = WAIT_LIMIT_MS)
	{
		auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(aLimitMs);
		while (!aCondition())
		{
			if (std::chrono::steady_clock::now() > end)
				return false;
			// A poll without descriptors: the wait for the other thread.
			poll(nullptr, 0, 1);
		}
		return true;
	}

	// A listening IPv4 socket on 127.0.0.1 at a free port.
	inline int ListenLoopback(u16& aPortOut)
	{
		int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		EXPECT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
		EXPECT_EQ(0, listen(listener, 8));
		socklen_t size = sizeof(address);
		getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
		aPortOut = ntohs(address.sin_port);
		return listener;
	}

	// A connected pair of blocking loopback TCP sockets.
	struct SocketPair
	{
		int myFirst = -1;
		int mySecond = -1;

		SocketPair()
		{
			u16 port = 0;
			int listener = ListenLoopback(port);
			myFirst = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
			sockaddr_in address = {};
			address.sin_family = AF_INET;
			address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			address.sin_port = htons(port);
			EXPECT_EQ(0, connect(myFirst, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
			mySecond = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
			EXPECT_GE(mySecond, 0);
			close(listener);
		}
		~SocketPair()
		{
			if (myFirst >= 0)
				close(myFirst);
			if (mySecond >= 0)
				close(mySecond);
		}
		SocketPair(const SocketPair&) = delete;
		SocketPair& operator=(const SocketPair&) = delete;

		// Hands the second socket over (its owner closes it).
		int TakeSecond()
		{
			int socket = mySecond;
			mySecond = -1;
			return socket;
		}
	};

	// A byte sink that keeps every send apart.
	class RecordingSink : public QN_IWriteableDataStream
	{
	public:
		QN_ConnectionStatus Send(const void* aData, u32 aLength) override
		{
			const u8* bytes = static_cast<const u8*>(aData);
			mySends.emplace_back(bytes, bytes + aLength);
			return myStatus;
		}
		u32 GetRecommendedBufferSize() override { return 1364; }

		// Every send, one after the other.
		std::vector<u8> All() const
		{
			std::vector<u8> bytes;
			for (const std::vector<u8>& send : mySends)
				bytes.insert(bytes.end(), send.begin(), send.end());
			return bytes;
		}

		std::vector<std::vector<u8>> mySends;
		QN_ConnectionStatus myStatus = QN_CONN_OK;
	};

	// Waits until aSocket can be read (or has an error); false after the limit.
	inline bool WaitReadable(int aSocket, int aLimitMs = WAIT_LIMIT_MS)
	{
		pollfd entry = {aSocket, POLLIN, 0};
		return poll(&entry, 1, aLimitMs) == 1;
	}
	// A local "python3 -m http.server" serving aFolder on a free loopback
	// port; Start answers once it accepts a connection. Stopped by Stop or
	// the destructor.
	class HttpServer
	{
	public:
		~HttpServer() { Stop(); }
		bool Start(const std::string& aFolder)
		{
			const int probe = ListenLoopback(myPort);
			close(probe);
			const std::string port = std::to_string(myPort);
			const char* arguments[]
				= {"python3", "-m", "http.server", port.c_str(), "--bind", "127.0.0.1", "--directory", aFolder.c_str(), nullptr};
			posix_spawn_file_actions_t actions;
			posix_spawn_file_actions_init(&actions);
			posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
			posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
			const bool startedFlag
				= posix_spawnp(&myProcess, "python3", &actions, nullptr, const_cast<char**>(arguments), environ) == 0;
			posix_spawn_file_actions_destroy(&actions);
			if (!startedFlag)
				myProcess = 0;
			const u16 serverPort = myPort;
			return startedFlag && WaitFor([serverPort] {
				const int probeSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
				sockaddr_in address = {};
				address.sin_family = AF_INET;
				address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
				address.sin_port = htons(serverPort);
				const bool connectedFlag = connect(probeSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
				close(probeSocket);
				return connectedFlag;
			});
		}
		void Stop()
		{
			if (myProcess > 0)
			{
				kill(myProcess, SIGTERM);
				int status = 0;
				waitpid(myProcess, &status, 0);
				myProcess = 0;
			}
		}
		u16 GetPort() const { return myPort; }

	private:
		pid_t myProcess = 0;
		u16 myPort = 0;
	};
}
