#include "QKH_Counters.h"
#include "QKH_IoCore.h"
#include "QKH_StatsContext.h"
#include "QKH_Log.h"
#include "QKH_MessageHandler.h"
#include "QKH_ReadMessage.h"
#include "QKH_Resolver.h"
#include "QKH_TCPConnection.h"
#include "QKH_TCPSocket.h"
#include "QKH_WriteBuffer.h"
#include "QKH_WriteMessage.h"

#include "KeelhostPeer.h"
#include "LogCapture.h"

#include "QC_Str.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace
{
	// A generous bound that only a broken run reaches.
	constexpr auto ourPatience = std::chrono::seconds(20);

	sockaddr_in Loopback(int aPort)
	{
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_port = htons(u16(aPort));
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		return address;
	}

	void StartCore()
	{
		ASSERT_EQ(QKH_IoCore::GetInstance().Start(4, 1), 0);
	}

	// Records what a socket tells its handler and lets the test wait for it.
	class RecordingHandler : public QKH_MessageHandler
	{
	public:
		bool OnInit(QKH_WriteMessage&) override
		{
			PrivNote([this] { ++myInits; });
			return true;
		}
		bool OnMessage(QKH_ReadMessage& aReader, QKH_WriteMessage&) override
		{
			u32 count = 0;
			std::vector<std::string> texts;
			if (aReader.GetDelimiter() == 101 && aReader.ReadUInt(count))
			{
				QC_Str<char> text;
				for (u32 i = 0; i < count && aReader.ReadString(text); ++i)
					texts.push_back(text.GetText());
			}
			u16 delimiter = aReader.GetDelimiter();
			PrivNote([&] {
				myDelimiters.push_back(delimiter);
				myTexts.insert(myTexts.end(), texts.begin(), texts.end());
			});
			return myAnswer;
		}
		void OnClose() override
		{
			PrivNote([this] { ++myCloses; });
		}
		void OnError(s32 aKind) override
		{
			PrivNote([&] { myErrors.push_back(aKind); });
		}

		// Waits until aDone holds (under the handler's lock).
		bool WaitFor(const std::function<bool()>& aDone)
		{
			std::unique_lock<std::mutex> lock(myMutex);
			return myCondition.wait_for(lock, ourPatience, aDone);
		}

		std::mutex myMutex;
		std::condition_variable myCondition;
		bool myAnswer = true;
		int myInits = 0;
		int myCloses = 0;
		std::vector<s32> myErrors;
		std::vector<u16> myDelimiters;
		std::vector<std::string> myTexts;

	private:
		void PrivNote(const std::function<void()>& aChange)
		{
			{
				std::lock_guard<std::mutex> lock(myMutex);
				aChange();
				// Notified under the lock: a waiter that wakes may destroy us.
				myCondition.notify_all();
			}
		}
	};

	// A socket of the test connected to the peer, with its handler.
	struct Client
	{
		explicit Client(int aPort)
		{
			mySocket = new QKH_TCPSocket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), 0, true);
			mySocket->Retain();
			mySocket->SetMessageHandler(&myHandler);
			EXPECT_EQ(mySocket->Connect(Loopback(aPort)), 0);
			EXPECT_TRUE(myHandler.WaitFor([this] { return myHandler.myInits == 1; }));
		}
		~Client()
		{
			mySocket->Close();
			mySocket->Release();
		}
		void Send(u16 aDelimiter, const char* aText = nullptr)
		{
			QKH_WriteMessage message;
			message.WriteDelimiter(aDelimiter);
			if (aText)
				message.WriteString(aText);
			EXPECT_EQ(mySocket->Send(message), 0);
		}

		RecordingHandler myHandler;
		QKH_TCPSocket* mySocket;
	};

	// Listens to the process's Keelhost log at every level while it lives.
	class KeelhostLogWaiter : public QKH_LogSink
	{
	public:
		KeelhostLogWaiter() : QKH_LogSink(false, false, 0, nullptr, 0)
		{
			QKH_Log& log = QKH_Log::GetInstance();
			myOldLevel = log.GetLevel();
			log.SetLevel(8);
			log.AddSink(this);
		}
		~KeelhostLogWaiter() override
		{
			QKH_Log& log = QKH_Log::GetInstance();
			log.RemoveSink(this);
			log.SetLevel(myOldLevel);
		}
		void Output(const char* aText) override
		{
			{
				std::lock_guard<std::mutex> lock(myMutex);
				myLines.push_back(aText);
				// Notified under the lock: a waiter that wakes may destroy us.
				myCondition.notify_all();
			}
		}
		s32 Format(char* aBuffer, u32 aSize, const char*, u32, const char*, const char*, const char* aMessage) override
		{
			return std::snprintf(aBuffer, aSize, "%s", aMessage);
		}
		// Waits for a line that starts with aText.
		bool WaitForLine(const std::string& aText)
		{
			std::unique_lock<std::mutex> lock(myMutex);
			return myCondition.wait_for(lock, ourPatience, [&] {
				for (const std::string& line : myLines)
				{
					if (line.rfind(aText, 0) == 0)
						return true;
				}
				return false;
			});
		}

	private:
		std::mutex myMutex;
		std::condition_variable myCondition;
		std::vector<std::string> myLines;
		s32 myOldLevel = 0;
	};

	class ResolveWaiter : public QKH_Resolver::Callback
	{
	public:
		void OnResolveComplete(const char* aHostName, const sockaddr_in* anAddress, u32 anAddressLength) override
		{
			{
				std::lock_guard<std::mutex> lock(myMutex);
				myNames.push_back(aHostName);
				myAddresses.push_back(anAddress ? anAddress->sin_addr.s_addr : 0);
				myLengths.push_back(anAddressLength);
				// Notified under the lock: a waiter that wakes may destroy us.
				myCondition.notify_all();
			}
		}
		bool WaitForAnswers(size_t aCount)
		{
			std::unique_lock<std::mutex> lock(myMutex);
			return myCondition.wait_for(lock, ourPatience, [&] { return myNames.size() >= aCount; });
		}

		std::mutex myMutex;
		std::condition_variable myCondition;
		std::vector<std::string> myNames;
		std::vector<u32> myAddresses;
		std::vector<u32> myLengths;
	};
}

TEST(QKH_TCPSocket, SendsSectionsAndReadsTheReplyOfThePeer)
{
	StartCore();
	KeelhostPeer peer("tcp");
	ASSERT_NE(peer.GetPort(), 0);
	Client client(peer.GetPort());
	client.Send(100, "one");
	client.Send(100, "two");
	client.Send(104);
	RecordingHandler& handler = client.myHandler;
	ASSERT_TRUE(handler.WaitFor([&] { return !handler.myDelimiters.empty(); }));
	std::lock_guard<std::mutex> lock(handler.myMutex);
	EXPECT_EQ(handler.myTexts, (std::vector<std::string>{"one", "two"}));
	EXPECT_TRUE(client.mySocket->HasReceivedFirstMessage());
}

TEST(QKH_TCPSocket, APeerThatClosesMidSectionGivesOneCloseAndNoSection)
{
	StartCore();
	KeelhostPeer peer("tcp");
	ASSERT_NE(peer.GetPort(), 0);
	Client client(peer.GetPort());
	client.Send(103);
	RecordingHandler& handler = client.myHandler;
	ASSERT_TRUE(handler.WaitFor([&] { return handler.myCloses > 0; }));
	EXPECT_TRUE(client.mySocket->IsClosed());
	std::lock_guard<std::mutex> lock(handler.myMutex);
	EXPECT_EQ(handler.myCloses, 1);
	EXPECT_TRUE(handler.myDelimiters.empty());
	EXPECT_TRUE(handler.myErrors.empty());
}

TEST(QKH_TCPSocket, AHandlerRefusingASectionEndsTheConnectionWithErrorKindOne)
{
	StartCore();
	KeelhostPeer peer("tcp");
	ASSERT_NE(peer.GetPort(), 0);
	LogCapture log;
	Client client(peer.GetPort());
	client.myHandler.myAnswer = false;
	client.Send(104);
	RecordingHandler& handler = client.myHandler;
	ASSERT_TRUE(handler.WaitFor([&] { return handler.myCloses > 0; }));
	std::lock_guard<std::mutex> lock(handler.myMutex);
	EXPECT_EQ(handler.myErrors, (std::vector<s32>{QKH_Socket_Win::ERROR_SECTION}));
	EXPECT_EQ(handler.myCloses, 1);
	EXPECT_EQ(client.mySocket->GetErrorKind(), QKH_Socket_Win::ERROR_SECTION);
	EXPECT_EQ(log.CountContaining("QKH_TCPSocket::OnSocketError Error=1"), 1);
}

TEST(QKH_TCPSocket, ElevenChunksLeaveInTwoGatheredSendsIntact)
{
	StartCore();
	KeelhostPeer peer("tcp");
	ASSERT_NE(peer.GetPort(), 0);
	Client client(peer.GetPort());
	std::string first(30000, 'a');
	std::string second(10000, 'b');
	QKH_WriteMessage big;
	for (const std::string* text : {&first, &second})
	{
		big.WriteDelimiter(100);
		big.WriteString(text->c_str());
	}
	big.WriteDelimiter(104);
	s32 chunks = 0;
	for (QKH_WriteBuffer* chunk = big.GetHeadBuffer(); chunk; chunk = chunk->myNext)
		++chunks;
	ASSERT_EQ(chunks, 11);
	u32 sendsBefore = client.mySocket->GetSendCount();
	EXPECT_EQ(client.mySocket->Send(big), 0);
	RecordingHandler& handler = client.myHandler;
	ASSERT_TRUE(handler.WaitFor([&] { return !handler.myDelimiters.empty(); }));
	EXPECT_EQ(client.mySocket->GetSendCount() - sendsBefore, 2u);
	std::lock_guard<std::mutex> lock(handler.myMutex);
	EXPECT_EQ(handler.myTexts, (std::vector<std::string>{first, second}));
}

TEST(QKH_TCPSocket, ASystemSectionNobodyHandlesEndsTheConnection)
{
	StartCore();
	KeelhostPeer peer("tcp");
	ASSERT_NE(peer.GetPort(), 0);
	LogCapture log;
	Client client(peer.GetPort());
	client.Send(108);
	RecordingHandler& handler = client.myHandler;
	ASSERT_TRUE(handler.WaitFor([&] { return handler.myCloses > 0; }));
	std::lock_guard<std::mutex> lock(handler.myMutex);
	EXPECT_TRUE(handler.myDelimiters.empty());
	EXPECT_EQ(handler.myErrors, (std::vector<s32>{QKH_Socket_Win::ERROR_SECTION}));
}

TEST(QKH_TCPSocket, AGreetingRefusedAtRegistrationClosesAndUnregistersTheSocket)
{
	StartCore();
	LogCapture log;
	int pair[2];
	ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
	const QKH_Counters& counters = QKH_Counters::Get();
	s32 registeredBefore = counters.myNumRegisteredConnections->Get();
	struct Refusing : RecordingHandler
	{
		bool OnInit(QKH_WriteMessage&) override { return false; }
	} refusing;
	QKH_TCPSocket* socket = new QKH_TCPSocket(pair[0], 0, false);
	socket->Retain();
	socket->SetMessageHandler(&refusing);
	EXPECT_EQ(socket->RegisterWithIoCore(), -1);
	EXPECT_TRUE(socket->IsClosed());
	EXPECT_FALSE(socket->IsRegistered());
	EXPECT_EQ(refusing.myErrors, (std::vector<s32>{QKH_Socket_Win::ERROR_SECTION}));
	EXPECT_EQ(refusing.myCloses, 1);
	EXPECT_EQ(counters.myNumRegisteredConnections->Get(), registeredBefore);
	socket->Release();
	::close(pair[1]);
}

TEST(QKH_TCPConnection, MessagesSentBeforeTheConnectArriveFirstAndInOrder)
{
	StartCore();
	KeelhostPeer peer("tcp");
	ASSERT_NE(peer.GetPort(), 0);
	QKH_TCPConnection* connection = new QKH_TCPConnection("127.0.0.1", u16(peer.GetPort()));
	for (const char* text : {"first", "second", "third"})
	{
		QKH_WriteMessage message;
		message.WriteDelimiter(100);
		message.WriteString(text);
		connection->Send(message);
	}
	QKH_WriteMessage flush;
	flush.WriteDelimiter(104);
	connection->Send(flush);

	ASSERT_TRUE(connection->WaitForEvent(20000));
	QKH_ReadMessage reader;
	ASSERT_TRUE(connection->GetNextMessage(reader));
	EXPECT_EQ(reader.GetDelimiter(), 101);
	u32 count = 0;
	ASSERT_TRUE(reader.ReadUInt(count));
	std::vector<std::string> texts;
	QC_Str<char> text;
	for (u32 i = 0; i < count && reader.ReadString(text); ++i)
		texts.push_back(text.GetText());
	EXPECT_EQ(texts, (std::vector<std::string>{"first", "second", "third"}));
	EXPECT_FALSE(connection->GetNextMessage(reader));
	EXPECT_FALSE(connection->IsDisconnected());
	EXPECT_EQ(connection->GetStatus(), 0);
	connection->Delete(false);
}

TEST(QKH_TCPConnection, APeerCloseDisconnectsAndLaterSendsAreIgnored)
{
	StartCore();
	KeelhostPeer peer("tcp");
	ASSERT_NE(peer.GetPort(), 0);
	QKH_TCPConnection* connection = new QKH_TCPConnection("127.0.0.1", u16(peer.GetPort()));
	QKH_WriteMessage closeMe;
	closeMe.WriteDelimiter(102);
	connection->Send(closeMe);
	ASSERT_TRUE(connection->WaitForEvent(20000));
	EXPECT_TRUE(connection->IsDisconnected());
	QKH_WriteMessage late;
	late.WriteDelimiter(100);
	late.WriteString("late");
	connection->Send(late);
	QKH_ReadMessage reader;
	EXPECT_FALSE(connection->GetNextMessage(reader));
	connection->Delete(true);
}

TEST(QKH_TCPConnection, SectionsNobodyPopsPastHalfAMegabyteLogTheQueueSize)
{
	StartCore();
	KeelhostPeer peer("tcp");
	ASSERT_NE(peer.GetPort(), 0);
	KeelhostLogWaiter log;
	QKH_TCPConnection* connection = new QKH_TCPConnection("127.0.0.1", u16(peer.GetPort()));
	QKH_WriteMessage request;
	request.WriteDelimiter(105);
	request.WriteUInt(600);
	connection->Send(request);
	EXPECT_TRUE(log.WaitForLine("QKH_TCPConnection::TcpHandler::OnMessage data queue is 5"));
	QKH_ReadMessage reader;
	ASSERT_TRUE(connection->GetNextMessage(reader));
	u32 index = 99;
	ASSERT_TRUE(reader.ReadUInt(index));
	EXPECT_EQ(index, 0u);
	connection->Delete(false);
}

TEST(QKH_TCPConnection, AnUnresolvedNameFailsWithStatusThreeAndADeletedConnectionIsFreed)
{
	StartCore();
	KeelhostLogWaiter log;
	QKH_TCPConnection* connection = new QKH_TCPConnection("", 9);
	ASSERT_TRUE(connection->WaitForEvent(20000));
	EXPECT_EQ(connection->GetStatus(), QKH_TCPConnection::STATUS_NOT_RESOLVED);
	EXPECT_TRUE(connection->IsDisconnected());
	QKH_WriteMessage ignored;
	ignored.WriteDelimiter(1);
	connection->Send(ignored);
	connection->Delete(true);
	EXPECT_TRUE(log.WaitForLine("QKH_TCPConnection deleted"));
}

TEST(QKH_TCPConnection, AConnectionDeletedBeforeItsConnectIsRefusedIsFreed)
{
	StartCore();
	// A port nobody listens on: bind one and close it again.
	int probe = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address = Loopback(0);
	ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
	socklen_t length = sizeof(address);
	ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
	::close(probe);
	KeelhostLogWaiter log;
	QKH_TCPConnection* connection = new QKH_TCPConnection("127.0.0.1", ntohs(address.sin_port));
	// A stored message makes a graceful delete still connect to send it.
	QKH_WriteMessage stored;
	stored.WriteDelimiter(100);
	stored.WriteString("never sent");
	connection->Send(stored);
	connection->Delete(true);
	// The connect was tried (a socket was made and went), and the
	// connection was freed.
	EXPECT_TRUE(log.WaitForLine("QKH_TCPSocket destroyed"));
	EXPECT_TRUE(log.WaitForLine("QKH_TCPConnection deleted"));
}

TEST(QKH_Resolver, AnswersDottedAddressesAndFailuresInTheOrderAsked)
{
	ResolveWaiter first;
	ResolveWaiter second;
	QKH_Resolver::GetInstance().Resolve("127.0.0.1", &first);
	QKH_Resolver::GetInstance().Resolve("", &second);
	QKH_Resolver::GetInstance().Resolve("127.0.0.1", &second);
	ASSERT_TRUE(first.WaitForAnswers(1));
	ASSERT_TRUE(second.WaitForAnswers(2));
	EXPECT_EQ(first.myAddresses[0], htonl(INADDR_LOOPBACK));
	EXPECT_EQ(first.myLengths[0], sizeof(sockaddr_in));
	EXPECT_EQ(second.myNames, (std::vector<std::string>{"", "127.0.0.1"}));
	EXPECT_EQ(second.myLengths, (std::vector<u32>{0u, u32(sizeof(sockaddr_in))}));
}

TEST(QKH_IoCore, StartsOnceWithACappedNumberOfWorkers)
{
	QKH_IoCore core;
	ASSERT_EQ(core.Start(4294967295u, 8), 0);
	u32 expected = 8 * QT_GetProcessorCount();
	if (expected > QKH_IoCore::MAX_WORKER_THREADS)
		expected = QKH_IoCore::MAX_WORKER_THREADS;
	EXPECT_EQ(core.GetWorkerCount(), expected);
	EXPECT_EQ(core.Start(2, 1), 0);
	EXPECT_EQ(core.GetWorkerCount(), expected);
	EXPECT_FALSE(core.IsStopped());
	core.Stop();
	EXPECT_TRUE(core.IsStopped());
}
