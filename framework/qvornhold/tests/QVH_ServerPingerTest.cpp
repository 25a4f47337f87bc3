// The server tracker's pingers against the test service's fake hosting
// servers (UDP ping answerers on loopback) on the test's clock: the rate
// and its bounds, the order of the pings, resends and the time-out, the
// smoothing of the ping time, stale, garbled and unknown answers, the
// extended ping with its radar bytes, and answers that wait for their
// cycle.
#include "QC_CommandLine.h"
#include "QVH_OnlineOptions.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"
#include "QVH_TestService.h"
#include "QVH_TrackerHeard.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <memory>
#include <string>

namespace
{
constexpr u64 PING_CYCLE = 0x0A0B0C0D01020304ull;
constexpr u32 PING_SERVER_ID = 31;

u32 PingAddressOf(const char* aDotted)
{
	return inet_addr(aDotted);
}

// A map cycle list (182) of one map.
std::unique_ptr<QN_ReadMessage> PingCycleList(u64 aCycle, u16 aCount)
{
	QVH_Test::Payload payload;
	payload.U32(u32(aCycle)).U32(u32(aCycle >> 32)).U16(aCount);
	for (u16 i = 0; i < aCount; ++i)
		payload.U32(100 + i).U32(0).Wide(u"Harbor");
	return payload.Reader();
}

class QVH_ServerPingerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(myService.IsRunning());
		QVH_Clock::Set(&myClock);
		myTracker = std::make_unique<QVH_ServerTracker>(myOutgoing);
	}
	void TearDown() override
	{
		myTracker.reset();
		QVH_ServerTracker::ForgetMapNames();
		QVH_OnlineOptions::Destroy();
		QC_CommandLine::Destroy();
		QVH_Clock::Set(nullptr);
	}

	// A fake server's port; its answers name PING_SERVER_ID and PING_CYCLE.
	// aHoldFlag: its answers wait for Release.
	u16 FakeServer(const char* aMode, const char* aHost = "127.0.0.1", const char* aRadar = "", bool aHoldFlag = false)
	{
		const std::string reply = myService.Must(R"({"op": "tracker_fake_server", "mode": ")" + std::string(aMode)
			+ R"(", "hold": )" + (aHoldFlag ? "true" : "false") + R"(, "host": ")" + aHost + R"(", "radar": ")" + aRadar + R"(", "info": {"server": )"
			+ std::to_string(PING_SERVER_ID) + R"(, "cycle": )" + std::to_string(PING_CYCLE)
			+ R"(, "address": "127.0.0.1", "players": 1, "max_players": 4}, "full": {"name": "Far", "server": )"
			+ std::to_string(PING_SERVER_ID) + R"(, "comm_port": 1, "address": "10.9.9.9"}})");
		return u16(std::stoi(QVH_TestService::Field(reply, "port")));
	}
	// Sends what aPort held, once aPings pings in all reached it.
	void Release(u16 aPort, int aPings)
	{
		myService.Must(R"({"op": "tracker_fake_release", "port": )" + std::to_string(aPort) + R"(, "pings": )"
			+ std::to_string(aPings) + "}");
	}
	std::string PingsOf(u16 aPort)
	{
		return QVH_TestService::Field(
			myService.Must(R"({"op": "tracker_fake_pings", "port": )" + std::to_string(aPort) + "}"), "pings");
	}
	void KnowCycle() { ASSERT_TRUE(myTracker->HandleMessage(*PingCycleList(PING_CYCLE, 1), 182)); }
	// Steps on a still clock until aDone (at most 5 s of polling).
	bool Step(const std::function<bool()>& aDone)
	{
		return QVH_TestService::PumpUntil([this] { myTracker->PrivHandlePingers(); }, aDone, 5000);
	}
	// The ping of one plain ping to aPort (a holding server, the aPings-th
	// ping it gets) whose answer comes aDelayMs later on the clock.
	std::string MeasuredPing(u16 aPort, int aPings, u32 aDelayMs)
	{
		const size_t before = myHeard.myLines.size();
		myClock.myMilliseconds += 1000;
		myTracker->AddPinger(PingAddressOf("127.0.0.1"), aPort, false);
		myTracker->PrivHandlePingers();
		myClock.myMilliseconds += aDelayMs;
		Release(aPort, aPings);
		EXPECT_TRUE(Step([&] { return myHeard.myLines.size() > before; }));
		return myHeard.myLines.empty() ? "" : myHeard.myLines.back();
	}

	LogCapture myLog;
	QVH_Test::BareValues myBare;
	QVH_TestService myService;
	QVH_TestClock myClock;
	QN_WriteMessage myOutgoing{QVH_Test::CAPACITY};
	std::unique_ptr<QVH_ServerTracker> myTracker;
	QVH_Test::TrackerHeard myHeard;
};
} // namespace

TEST_F(QVH_ServerPingerTest, TheRateComesFromTheOptionsAndTheOptionWithinItsBounds)
{
	struct Case
	{
		const char* myCommandLine;
		bool myOptionsFlag;
		u32 myOptionsPings;
		u32 myConnectionSetting;
		u32 myBase;
		u32 myRate;
	};
	const Case cases[] = {
		{nullptr, false, 0, 0, 10, 10},
		{"tvn -pingspersec 0", false, 0, 0, 1, 1},
		{"tvn -pingspersec 500", false, 0, 0, 100, 100},
		{"tvn -pingspersec 30", true, 20, 2, 30, 60},
		{nullptr, true, 20, 2, 20, 40},
		// The multiplier takes 1 to 4, whatever the setting says.
		{nullptr, true, 10, 0, 10, 10},
		{nullptr, true, 10, 9, 10, 40},
		{nullptr, true, 0, 3, 1, 3},
	};
	for (const Case& c : cases)
	{
		QC_CommandLine::Destroy();
		if (c.myCommandLine)
		{
			ASSERT_TRUE(QC_CommandLine::Parse(c.myCommandLine));
		}
		QVH_OnlineOptions::Destroy();
		if (c.myOptionsFlag)
		{
			QVH_OnlineOptions* options = QVH_OnlineOptions::Create();
			options->myPingsPerSecond = c.myOptionsPings;
			options->myConnectionSetting = c.myConnectionSetting;
		}
		EXPECT_EQ(QVH_ServerTracker::GetPingBase(), c.myBase) << (c.myCommandLine ? c.myCommandLine : "-");
		EXPECT_EQ(QVH_ServerTracker::GetPingRate(), c.myRate) << (c.myCommandLine ? c.myCommandLine : "-");
	}
}

TEST_F(QVH_ServerPingerTest, WithoutListenersNothingIsSentAndConsecutivePingsGoToOtherAddresses)
{
	// Both hold their answers: an answer that came back before the counts
	// below are read would take its ping out of the outstanding ones.
	const u16 first = FakeServer("normal", "127.0.0.1", "", true);
	const u16 second = FakeServer("normal", "127.0.0.2", "", true);
	myTracker->AddPinger(PingAddressOf("127.0.0.1"), first, false);
	myTracker->PrivHandlePingers();
	EXPECT_FALSE(myTracker->HasPingSocket());
	EXPECT_EQ(myTracker->GetQueuedPingCount(), 1);

	KnowCycle();
	myTracker->AddListener(&myHeard);
	myTracker->PrivHandlePingers();
	ASSERT_TRUE(myTracker->HasPingSocket());
	EXPECT_EQ(myTracker->GetOutstandingPingCount(), 1);
	// The base rate (10 a second) sends the next one 100 ms later, and the
	// queue {A, A, B} after A sends B first.
	myTracker->AddPinger(PingAddressOf("127.0.0.1"), first, false);
	myTracker->AddPinger(PingAddressOf("127.0.0.1"), first, false);
	myTracker->AddPinger(PingAddressOf("127.0.0.2"), second, false);
	myClock.myMilliseconds += 99;
	myTracker->PrivHandlePingers();
	EXPECT_EQ(myTracker->GetQueuedPingCount(), 3);
	for (int step = 0; step < 3; ++step)
	{
		myClock.myMilliseconds += 100;
		myTracker->PrivHandlePingers();
	}
	EXPECT_EQ(myTracker->GetQueuedPingCount(), 0);
	const std::string firstText = "Ping to 127.0.0.1:" + std::to_string(first);
	const std::vector<std::string> lines = myLog.Lines();
	std::vector<std::string> pings;
	for (const std::string& line : lines)
	{
		if (line.find("Ping to 127.0.0.") != std::string::npos)
			pings.push_back(line.find(firstText) != std::string::npos ? "A" : "B");
	}
	EXPECT_EQ(pings, (std::vector<std::string>{"A", "B", "A", "A"}));
	Release(first, 3);
	Release(second, 1);
	ASSERT_TRUE(Step([&] { return myHeard.myServers.size() == 4; }));
	EXPECT_EQ(PingsOf(second), "168:7");
}

TEST_F(QVH_ServerPingerTest, ASilentServerIsResentThreeTimesThenGivenUp)
{
	const u16 port = FakeServer("silent");
	myTracker->AddListener(&myHeard);
	myTracker->SetSearchSequence(254);
	myTracker->AddPinger(PingAddressOf("127.0.0.1"), port, false);
	myTracker->PrivHandlePingers();
	const std::string where = "127.0.0.1:" + std::to_string(port);
	for (u32 resend = 1; resend <= 3; ++resend)
	{
		// Not before the interval has passed.
		myClock.myMilliseconds += QVH_ServerTracker::RESEND_INTERVAL_MS;
		myTracker->PrivHandlePingers();
		EXPECT_EQ(0, myLog.CountContaining("Resend " + std::to_string(resend) + " to server " + where));
		myClock.myMilliseconds += 1;
		myTracker->PrivHandlePingers();
		EXPECT_EQ(1, myLog.CountContaining("Resend " + std::to_string(resend) + " to server " + where));
	}
	EXPECT_EQ(myTracker->GetOutstandingPingCount(), 1);
	myClock.myMilliseconds += QVH_ServerTracker::RESEND_INTERVAL_MS + 1;
	myTracker->PrivHandlePingers();
	EXPECT_EQ(1, myLog.CountContaining("Ping to server " + where + " timed out."));
	EXPECT_EQ(myTracker->GetOutstandingPingCount(), 0);
	ASSERT_TRUE(QVH_TestService::PumpUntil([] {}, [&] { return PingsOf(port) == "168:254 168:255 168:0 168:1"; }, 2000))
		<< PingsOf(port);
	EXPECT_TRUE(myHeard.myLines.empty());
}

TEST_F(QVH_ServerPingerTest, PingTimesAreSmoothedAgainstTheBestOfTheirAddress)
{
	const u16 port = FakeServer("normal", "127.0.0.1", "", true);
	KnowCycle();
	myTracker->AddListener(&myHeard);
	struct Case
	{
		u32 myDelayMs;
		const char* myHeardLine;
	};
	// The best so far is kept; a slower answer reports at most best + best / 8.
	const Case cases[] = {
		{100, "server 31 ping 100 "},
		{200, "server 31 ping 112 "},
		{105, "server 31 ping 105 "},
		{50, "server 31 ping 50 "},
		{60, "server 31 ping 56 "},
		{51, "server 31 ping 51 "},
	};
	int pings = 0;
	for (const Case& c : cases)
		EXPECT_EQ(MeasuredPing(port, ++pings, c.myDelayMs), c.myHeardLine) << c.myDelayMs;
	EXPECT_TRUE(myTracker->HasReceivedPingAnswer());
	EXPECT_EQ(myHeard.myServers.back().myCommunicationPort, port);
}

TEST_F(QVH_ServerPingerTest, StaleGarbledAndUnknownAnswersDeliverNothing)
{
	KnowCycle();
	myTracker->AddListener(&myHeard);
	// An answer of an earlier attempt: the ping waits on for its own.
	const u16 stale = FakeServer("stale");
	myTracker->AddPinger(PingAddressOf("127.0.0.1"), stale, false);
	ASSERT_TRUE(Step([&] { return myTracker->HasReceivedPingAnswer(); }));
	EXPECT_EQ(myTracker->GetOutstandingPingCount(), 1);
	myTracker->CancelFindMatchingServers();

	const u16 garbled = FakeServer("garbled");
	myTracker->AddPinger(PingAddressOf("127.0.0.1"), garbled, false);
	ASSERT_TRUE(Step([&] { return myLog.Contains("Got garbled infr. Ignoring."); }));
	EXPECT_EQ(myTracker->GetOutstandingPingCount(), 0);

	// Cancelled before its answer came: nobody waits for it.
	const u16 normal = FakeServer("normal", "127.0.0.1", "", true);
	myClock.myMilliseconds += 1000;
	myTracker->AddPinger(PingAddressOf("127.0.0.1"), normal, false);
	myTracker->PrivHandlePingers();
	myTracker->CancelFindMatchingServers();
	Release(normal, 1);
	ASSERT_TRUE(Step([&] { return myLog.Contains("Ignored unknown response."); }));
	EXPECT_TRUE(myHeard.myLines.empty());
}

TEST_F(QVH_ServerPingerTest, AnExtendedPingBringsTheFullInformationAndItsRadarBytes)
{
	myTracker->AddListener(&myHeard);
	const u16 plain = FakeServer("normal");
	const u16 radar = FakeServer("normal", "127.0.0.1", "0a0b0c");
	myTracker->AddPinger(PingAddressOf("127.0.0.1"), plain, true);
	ASSERT_TRUE(Step([&] { return myHeard.myLines.size() == 1; }));
	EXPECT_EQ(myHeard.myLines[0], "full 31 ping 0 radar 0 none");
	// The address is the one pinged, whatever the answer says.
	EXPECT_EQ(myHeard.myLastFull.myAddress, PingAddressOf("127.0.0.1"));
	EXPECT_EQ(std::u16string(myHeard.myLastFull.myServerName.GetText()), u"Far");
	myClock.myMilliseconds += 1000;
	myTracker->AddPinger(PingAddressOf("127.0.0.1"), radar, true);
	ASSERT_TRUE(Step([&] { return myHeard.myLines.size() == 2; }));
	EXPECT_EQ(myHeard.myLines[1], "full 31 ping 0 radar 3");
	EXPECT_EQ(myHeard.myRadar, (std::vector<u8>{0x0A, 0x0B, 0x0C}));
	EXPECT_EQ(PingsOf(radar), "174");
}

TEST_F(QVH_ServerPingerTest, AnAnswerWaitsForItsCyclesMaps)
{
	myTracker->AddListener(&myHeard);
	const u16 port = FakeServer("normal");
	// Listed by the service: the ping is queued and the cycle asked for.
	QVH_Test::Payload brief;
	brief.Wide(u"Listed").U32(PingAddressOf("127.0.0.1")).U32(0).U32(PING_SERVER_ID).U16(port).U32(u32(PING_CYCLE))
		.U32(u32(PING_CYCLE >> 32)).U8(2).U8(0);
	ASSERT_TRUE(myTracker->HandleMessage(*brief.Reader(), 172));
	ASSERT_NE(myTracker->GetMapCycle(PING_CYCLE), nullptr);
	ASSERT_TRUE(Step([&] { return myTracker->GetPendingServerCount() == 1; }));
	EXPECT_TRUE(myHeard.myLines.empty());
	// An empty list leaves it waiting; the maps let it through, named.
	ASSERT_TRUE(myTracker->HandleMessage(*PingCycleList(PING_CYCLE, 0), 182));
	EXPECT_TRUE(myHeard.myLines.empty());
	ASSERT_TRUE(myTracker->HandleMessage(*PingCycleList(PING_CYCLE, 2), 182));
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"server 31 ping 0 Listed"}));
	EXPECT_EQ(myHeard.myServers[0].myServerType, 2u);
	EXPECT_EQ(myTracker->GetPendingServerCount(), 0);
}
