/*
 * Runs downloads through the shared QN_NetRequester, mostly against a small HTTP server on the
 * loopback address. Get only queues a request; repeated calls to Update carry it through the host
 * lookup and the transfer, and the handler then hears either RequestComplete or RequestFailed. The
 * fixture holds one reference to the requester per test, while server and files last for the whole
 * suite. Handlers write into a separate Heard record, which can be checked after the handler is
 * gone.
 */
#include "QN_NetRequester.h"

#include "QN_Resolver.h"
#include "QN_TestSupport.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <memory>
#include <string>

namespace
{
	// What a handler heard; it outlives the handler, so that a call on a
	// deleted handler would show.
	struct Heard
	{
		std::string myData;
		s64 myTotal = -2;
		int myFailures = 0;
		// Starts at a value that none of the tests expects as a failure code, so a failure that
		// was never reported can't pass for one.
		s32 myCode = -1;
		int myCompletions = 0;
	};

	class RecordingHandler : public QN_INetHandler
	{
	public:
		explicit RecordingHandler(Heard* aHeard, bool aAcceptFlag = true) : myHeard(aHeard), myAcceptFlag(aAcceptFlag) {}
		bool ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength) override
		{
			// The data is recorded before the answer is given, so a handler that refuses still
			// shows what it was offered.
			myHeard->myData.append(static_cast<const char*>(aData), size_t(aByteCount));
			myHeard->myTotal = aTotalLength;
			return myAcceptFlag;
		}
		void RequestFailed(s32 aCode) override
		{
			++myHeard->myFailures;
			myHeard->myCode = aCode;
		}
		void RequestComplete() override { ++myHeard->myCompletions; }

	private:
		Heard* myHeard;
		bool myAcceptFlag;
	};

	// A local "python3 -m http.server" on a free loopback port, serving a
	// temporary folder, for the whole suite.
	class QN_NetRequesterTest : public ::testing::Test
	{
	protected:
		static void SetUpTestSuite()
		{
			ourFolder = new TestTempFolder;
			TestTempFolder::Write(ourFolder->File("news.txt"), "Server news: the harbor map is up.\n");
			// Far above the 1000-byte limit of one failure case, and long enough to be still in
			// transfer after a single Update in the deletion test.
			ourBig.assign(200000, 'z');
			TestTempFolder::Write(ourFolder->File("big.bin"), ourBig);

			ourServer = new QN_Test::HttpServer;
			ourServerFlag = ourServer->Start(ourFolder->Path());
			ourPort = ourServer->GetPort();
		}
		static void TearDownTestSuite()
		{
			// The server goes before the folder it serves, and the resolver shuts down last.
			delete ourServer;
			ourServer = nullptr;
			delete ourFolder;
			ourFolder = nullptr;
			QN_Resolver::Shutdown();
		}
		void SetUp() override
		{
			// A fatal failure in SetUp makes googletest skip the test body, so no test runs
			// against a server that isn't there.
			ASSERT_TRUE(ourServerFlag) << "the local HTTP server did not start";
			myRequester = QN_NetRequester::Create();
		}
		void TearDown() override
		{
			QN_NetRequester::Destroy();
			// The limits are static and shared by later tests, so a lowered size or stall limit
			// has to be put back to the defaults.
			QN_NetRequester::SetLimits(QN_NetRequester::Limits());
		}

		static std::string Url(const char* aFile) { return "http://127.0.0.1:" + std::to_string(ourPort) + "/" + aFile; }

		// Updates until aHeard reports an end (bounded).
		bool UpdateUntilEnded(const Heard& aHeard)
		{
			return QN_Test::WaitFor([&] {
				EXPECT_TRUE(QN_NetRequester::Update(myRequester));
				return aHeard.myFailures + aHeard.myCompletions > 0;
			});
		}

		QN_NetRequester* myRequester = nullptr;
		static TestTempFolder* ourFolder;
		static std::string ourBig;
		static u16 ourPort;
		static QN_Test::HttpServer* ourServer;
		static bool ourServerFlag;
	};

	TestTempFolder* QN_NetRequesterTest::ourFolder = nullptr;
	std::string QN_NetRequesterTest::ourBig;
	u16 QN_NetRequesterTest::ourPort = 0;
	QN_Test::HttpServer* QN_NetRequesterTest::ourServer = nullptr;
	bool QN_NetRequesterTest::ourServerFlag = false;
}

TEST_F(QN_NetRequesterTest, DownloadsAFileFromTheLocalServer)
{
	Heard heard;
	RecordingHandler handler(&heard);
	ASSERT_TRUE(QN_NetRequester::Get(Url("news.txt").c_str(), myRequester, &handler, 0));
	// Even a numeric address passes through the queue of unresolved hosts first, and it stays
	// there until the first Update.
	EXPECT_EQ(myRequester->GetUnresolvedCount(), 1);
	ASSERT_TRUE(UpdateUntilEnded(heard));
	EXPECT_EQ(heard.myCompletions, 1);
	EXPECT_EQ(heard.myFailures, 0);
	EXPECT_EQ(heard.myData, "Server news: the harbor map is up.\n");
	// The total handed to the handler has to match the number of bytes it really received.
	EXPECT_EQ(heard.myTotal, s64(heard.myData.size()));
	EXPECT_EQ(myRequester->GetActiveCount(), 0);

}

TEST_F(QN_NetRequesterTest, FailuresReachTheHandlerWithTheirCodes)
{
	struct Case
	{
		const char* myName;
		std::string myUrl;
		bool myAcceptFlag;
		// 1 << 30 is far above both files, so the size limit plays no part in the cases that use
		// it.
		s64 myMaxBytes;
		s32 myCode;
	};
	const Case cases[] = {
		{"missing file (404)", Url("missing.txt"), true, s64(1) << 30, CURLE_HTTP_RETURNED_ERROR},
		{"host that does not resolve", "http://no-such-host.invalid/news.txt", true, s64(1) << 30, 4},
		{"file URL", "file://localhost/etc/hostname", true, s64(1) << 30, CURLE_UNSUPPORTED_PROTOCOL},
		{"other scheme", "ftp://127.0.0.1:" + std::to_string(ourPort) + "/news.txt", true, s64(1) << 30,
			CURLE_UNSUPPORTED_PROTOCOL},
		{"handler refuses the data", Url("news.txt"), false, s64(1) << 30, CURLE_WRITE_ERROR},
		{"download beyond the size limit", Url("big.bin"), true, 1000, CURLE_FILESIZE_EXCEEDED},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		QN_NetRequester::Limits limits;
		limits.myMaxBytes = test.myMaxBytes;
		// Set before Get, so that the request already runs under the limit of its case.
		QN_NetRequester::SetLimits(limits);
		Heard heard;
		RecordingHandler handler(&heard, test.myAcceptFlag);
		ASSERT_TRUE(QN_NetRequester::Get(test.myUrl.c_str(), myRequester, &handler, 0));
		ASSERT_TRUE(UpdateUntilEnded(heard));
		EXPECT_EQ(heard.myFailures, 1);
		EXPECT_EQ(heard.myCompletions, 0);
		EXPECT_EQ(heard.myCode, test.myCode);
		// A refusing handler sees at most the 35 bytes of news.txt, hence the 40. The others may
		// not get past their limit.
		EXPECT_LE(heard.myData.size(), size_t(test.myAcceptFlag ? test.myMaxBytes : 40));
		// Refusal is the one case in which data has to arrive first. Even the oversized file fails
		// before the first of its 200000 bytes reaches the handler.
		if (test.myCode != CURLE_WRITE_ERROR)
		{
			EXPECT_EQ(heard.myData, "") << "nothing is read";
		}
	}
}

TEST_F(QN_NetRequesterTest, ServerThatNeverAnswersTimesOut)
{
	// The connection opens (the system accepts it into the backlog) and
	// nothing ever comes back.
	u16 port = 0;
	// The socket listens but is never accepted from or read, so connecting succeeds and only the
	// stall limit can end the request.
	const int silent = QN_Test::ListenLoopback(port);
	QN_NetRequester::Limits limits;
	// One second keeps the test short.
	limits.myStallSeconds = 1;
	QN_NetRequester::SetLimits(limits);
	Heard heard;
	RecordingHandler handler(&heard);
	const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/news.txt";
	ASSERT_TRUE(QN_NetRequester::Get(url.c_str(), myRequester, &handler, 0));
	ASSERT_TRUE(UpdateUntilEnded(heard));
	EXPECT_EQ(heard.myFailures, 1);
	EXPECT_EQ(heard.myCode, CURLE_OPERATION_TIMEDOUT);
	close(silent);
}

// Deleting a handler has to withdraw its request by itself, in both stages: while the host is
// looked up and while data flows. RecordingHandler has no destructor of its own, so the work lies
// in the base class.
TEST_F(QN_NetRequesterTest, HandlerDeletedWhileItsHostResolvesIsNeverCalled)
{
	Heard heard;
	auto handler = std::make_unique<RecordingHandler>(&heard);
	// The top-level domain .invalid is reserved and never resolves, so the lookup can only end in
	// failure.
	const char* host = "deleted-early.invalid";
	const std::string url = std::string("http://") + host + "/news.txt";
	ASSERT_TRUE(QN_NetRequester::Get(url.c_str(), myRequester, handler.get(), 0));
	ASSERT_TRUE(QN_NetRequester::Update(myRequester));
	EXPECT_EQ(myRequester->GetUnresolvedCount(), 1) << "the host is still being looked up";
	handler.reset();
	EXPECT_EQ(myRequester->GetUnresolvedCount(), 0);

	// The lookup ends; the requester has nobody left to tell.
	sockaddr_in address = {};
	// Waits for the real end of the lookup. Without this the next Update might run too early to
	// prove that the late result goes nowhere.
	ASSERT_TRUE(QN_Test::WaitFor([&] { return QN_Resolver::Resolve(host, 80, address) != QN_Resolver::PENDING; }));
	ASSERT_TRUE(QN_NetRequester::Update(myRequester));
	EXPECT_EQ(heard.myFailures + heard.myCompletions, 0);

	// A handler deleted while its transfer runs is detached as well.
	auto running = std::make_unique<RecordingHandler>(&heard);
	ASSERT_TRUE(QN_NetRequester::Get(Url("big.bin").c_str(), myRequester, running.get(), 0));
	// One Update is enough to move a loopback request from the queue to the active transfers.
	ASSERT_TRUE(QN_NetRequester::Update(myRequester));
	EXPECT_EQ(myRequester->GetActiveCount(), 1);
	running.reset();
	EXPECT_EQ(myRequester->GetActiveCount(), 0);
	// Gives the detached transfer repeated chances to call the deleted handler. heard is shared by
	// both halves, so its counters must still be zero.
	for (int i = 0; i < 20; ++i)
		ASSERT_TRUE(QN_NetRequester::Update(myRequester));
	EXPECT_EQ(heard.myFailures + heard.myCompletions, 0);
}

TEST_F(QN_NetRequesterTest, QueuesTheUrlAndHostAsGiven)
{
	struct Case
	{
		const char* myUrl;
		const char* myHost;
	};
	// Scheme, port and path are cut off, and a URL without a scheme or a path is taken too.
	const Case cases[] = {
		{"http://files.example.org:8080/patch.bin", "files.example.org"},
		{"https://files.example.org/news/en.txt", "files.example.org"},
		{"files.example.org/news/en.txt", "files.example.org"},
		{"files.example.org", "files.example.org"},
	};
	for (const Case& test : cases)
	{
		QC_StaticString<512> host;
		QN_NetRequester::GetHostOfUrl(test.myUrl, host);
		EXPECT_STREQ(host, test.myHost) << test.myUrl;
	}

	QN_Test::ThreadedLogCapture capture;
	Heard heard;
	RecordingHandler handler(&heard);
	// GetFormatted builds the full URL from host and path, adding http and port 80. This requester
	// isn't updated afterwards, so nothing is downloaded, and the handler withdraws its request
	// when it goes out of scope.
	ASSERT_TRUE(QN_NetRequester::GetFormatted("files.example.org", "news/en.txt", myRequester, &handler));
	EXPECT_EQ(capture.CountContaining("adding http://files.example.org:80/news/en.txt to resolve queue"), 1) << capture.Joined();
	EXPECT_EQ(capture.CountContaining("resolving: files.example.org"), 1);

	// A null requester makes both calls return false and log the same line, which gives the count
	// of 2.
	EXPECT_FALSE(QN_NetRequester::Get("http://x/y", nullptr, &handler, 0));
	EXPECT_FALSE(QN_NetRequester::Update(nullptr));
	EXPECT_EQ(capture.CountContaining("QN_NetRequester not initialized!"), 2);
}

// Create hands out the same object again and adds a reference. The Destroy here balances the
// second Create, and TearDown releases the fixture's own.
TEST_F(QN_NetRequesterTest, OneRequesterCountedByReferences)
{
	EXPECT_EQ(QN_NetRequester::Create(), myRequester);
	QN_NetRequester::Destroy();
	// Still in place: a download goes through.
	Heard heard;
	RecordingHandler handler(&heard);
	ASSERT_TRUE(QN_NetRequester::Get(Url("news.txt").c_str(), myRequester, &handler, 0));
	ASSERT_TRUE(UpdateUntilEnded(heard));
	EXPECT_EQ(heard.myCompletions, 1);
}
