/*
 * Drives the per-second byte counters of QN_NetStats with a scripted clock and reads them back as
 * histories of 120 slots, where slot 119 is the present second and slot 0 the oldest. The fixture
 * installs its clocks, creates the record and takes both down again, so a test only sets the time,
 * adds bytes and compares slots. The bandwidth log runs on a separate wall clock, and its totals
 * outlive the fixture.
 */
#include "QN_NetStats.h"

#include "LogCapture.h"
#include "QN_TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
	// NetStatsWallClock captures nothing, so the time it returns lives at namespace scope. It
	// keeps its value from one test to the next, so a test that depends on it has to set it first.
	std::atomic<s64> ourNetStatsWallSeconds{0};
	s64 NetStatsWallClock()
	{
		return ourNetStatsWallSeconds.load();
	}

	class QN_NetStatsTest : public ::testing::Test
	{
	protected:
		// Both clocks are in place before Create, so a time read while the record is set up is
		// already a scripted one.
		void SetUp() override
		{
			QN_NetStats::Clocks clocks;
			clocks.mySecondClock = &myClock;
			clocks.myWallClock = NetStatsWallClock;
			QN_NetStats::SetClocks(clocks);
			ASSERT_TRUE(QN_NetStats::Create());
		}
		// The default clocks go back in because myClock dies with the fixture and its pointer
		// would dangle. Switching the log off here also covers a test that stopped early.
		void TearDown() override
		{
			QN_NetStats::Destroy();
			QN_NetStats::SetBandwidthLog(false);
			QN_NetStats::SetClocks(QN_NetStats::Clocks());
		}

		std::vector<u32> Sent()
		{
			u32 history[QN_NetStats::SLOT_COUNT];
			EXPECT_TRUE(QN_NetStats::GetSentHistory(history));
			return std::vector<u32>(history, history + QN_NetStats::SLOT_COUNT);
		}
		std::vector<u32> Received()
		{
			u32 history[QN_NetStats::SLOT_COUNT];
			EXPECT_TRUE(QN_NetStats::GetReceivedHistory(history));
			return std::vector<u32>(history, history + QN_NetStats::SLOT_COUNT);
		}

		// Adding 0.5 rounds to the nearest millisecond. Without it a product that lands just below
		// a whole number, as decimal fractions can, would be cut to the millisecond before.
		void SetSeconds(f64 aSeconds) { myClock.myMilliseconds = u32(aSeconds * 1000.0 + 0.5); }

		QN_Test::ScriptedNetClock myClock;
	};
}

// Times 1000.2 and 1003.5 fall in whole seconds 1000 and 1003. With 1003 in slot 119, second 1000
// is slot 116, where the UDP and TCP bytes share one sum: 100 + 20 = 120.
TEST_F(QN_NetStatsTest, SendsThreeSecondsApartLeaveTheSecondsBetweenEmpty)
{
	SetSeconds(1000.2);
	QN_NetStats::AddUdpSent(100);
	QN_NetStats::AddTcpSent(20);
	SetSeconds(1003.5);
	QN_NetStats::AddTcpSent(7);

	const std::vector<u32> sent = Sent();
	EXPECT_EQ(sent[119], 7u);
	EXPECT_EQ(sent[118], 0u);
	EXPECT_EQ(sent[117], 0u);
	EXPECT_EQ(sent[116], 120u);
	EXPECT_EQ(Sent(), sent) << "a second read in the same second gives the same array";
	for (u32 value : Received())
		EXPECT_EQ(value, 0u);
}

TEST_F(QN_NetStatsTest, APauseOfMoreThanTwoMinutesClearsEverySlotButThePresent)
{
	for (s32 second = 0; second < 120; ++second)
	{
		SetSeconds(2000.0 + second);
		QN_NetStats::AddUdpReceived(10);
	}
	// The loop filled seconds 2000 to 2119, one for each slot. At 2249 the window starts at 2130,
	// so none of them may remain.
	SetSeconds(2119.0 + 130.0);
	QN_NetStats::AddTcpReceived(3);

	const std::vector<u32> received = Received();
	EXPECT_EQ(received[119], 3u);
	for (u32 i = 0; i < 119; ++i)
		EXPECT_EQ(received[i], 0u) << "slot " << i;
}

// Whatever slot the ring comes back to, two minutes of whole seconds since
// the last update clear it; fewer keep the seconds still inside the window.
TEST_F(QN_NetStatsTest, APauseOfTwoMinutesOfWholeSecondsClearsTheSlotItComesBackTo)
{
	struct PauseCase
	{
		f64 myLast;
		f64 myNow;
		// Bytes expected in slot 0: 1000 while second 880 is still inside the window, 0 once it
		// has left.
		u32 myOldest;
	};
	const PauseCase cases[] = {
		{880.9, 1000.5, 0},	 // 120 whole seconds, back in the same slot
		{880.1, 1000.0, 0},	 // 119.9 s, yet 120 whole seconds
		{880.9, 1001.2, 0},	 // 121 whole seconds, the next slot
		{880.9, 999.95, 1000}, // 119 whole seconds: second 880 is still the oldest
	};
	for (const PauseCase& entry : cases)
	{
		// The next case sets the clock back to 880, so the record of the previous case has to go
		// first.
		QN_NetStats::Reset();
		SetSeconds(entry.myLast);
		QN_NetStats::AddTcpSent(1000);
		SetSeconds(entry.myNow);
		QN_NetStats::AddTcpSent(7);
		const std::vector<u32> sent = Sent();
		EXPECT_EQ(sent[119], 7u) << entry.myLast << " to " << entry.myNow;
		EXPECT_EQ(sent[0], entry.myOldest) << entry.myLast << " to " << entry.myNow;
		// The sum finds old bytes left in a middle slot, which the checks of slots 119 and 0 would
		// miss.
		u32 total = 0;
		for (u32 value : sent)
			total += value;
		EXPECT_EQ(total, 7u + entry.myOldest) << entry.myLast << " to " << entry.myNow;
	}
}

TEST_F(QN_NetStatsTest, TheRingWrapsAndKeepsTheLastTwoMinutes)
{
	// 200 seconds of traffic, second k carrying k bytes: the history holds
	// seconds 81 to 200, oldest first.
	for (u32 second = 1; second <= 200; ++second)
	{
		SetSeconds(5000.0 + second);
		QN_NetStats::AddUdpSent(second);
	}
	const std::vector<u32> sent = Sent();
	for (u32 i = 0; i < QN_NetStats::SLOT_COUNT; ++i)
		EXPECT_EQ(sent[i], 81 + i) << "slot " << i;
}

TEST_F(QN_NetStatsTest, NetstatAveragesOverTheLast10_60And120Seconds)
{
	// 150 seconds: second k (1..150) sends 100 * k bytes over TCP and k bytes
	// as datagrams; the present second is 150.
	for (u32 second = 1; second <= 150; ++second)
	{
		SetSeconds(8000.0 + second + 0.25);
		QN_NetStats::AddTcpSent(100 * second);
		QN_NetStats::AddUdpSent(second);
	}
	u32 history[QN_NetStats::SLOT_COUNT];
	ASSERT_TRUE(QN_NetStats::GetSentHistory(history));
	const QN_NetStats::Averages averages = QN_NetStats::GetAverages(history);

	// Seconds a..150 carry 101 * (a + ... + 150) bytes.
	auto sumFrom = [](u32 aFirst) { return 101u * (aFirst + 150u) * (150u - aFirst + 1u) / 2u; };
	// The last second is the last complete one, 149, not the present one. The longer averages do
	// include the present: the last 10 are seconds 141 to 150, 146955 bytes, and the integer
	// division gives 14695.
	EXPECT_EQ(averages.myLastSecond, 101u * 149u);
	EXPECT_EQ(averages.myLast10, sumFrom(141) / 10);
	EXPECT_EQ(averages.myLast60, sumFrom(91) / 60);
	EXPECT_EQ(averages.myLast120, sumFrom(31) / 120);
}

TEST_F(QN_NetStatsTest, WithoutARecordAddsDoNothingAndReadsFail)
{
	QN_NetStats::Destroy();
	// Bytes added without a record are dropped, not kept for later: the record created below still
	// reads zero in each slot.
	QN_NetStats::AddUdpSent(5);
	u32 history[QN_NetStats::SLOT_COUNT] = {};
	EXPECT_FALSE(QN_NetStats::GetSentHistory(history));
	EXPECT_FALSE(QN_NetStats::GetReceivedHistory(history));
	ASSERT_TRUE(QN_NetStats::Create());
	for (u32 value : Sent())
		EXPECT_EQ(value, 0u);
}

TEST_F(QN_NetStatsTest, CountersAddUpFromManyThreads)
{
	SetSeconds(300.5);
	constexpr int threadCount = 6;
	constexpr int addsPerThread = 5000;
	std::vector<std::thread> threads;
	for (int t = 0; t < threadCount; ++t)
	{
		threads.emplace_back([] {
			for (int i = 0; i < addsPerThread; ++i)
			{
				QN_NetStats::AddUdpSent(3);
				QN_NetStats::AddTcpReceived(2);
			}
		});
	}
	// The clock moves to the next second while the threads add.
	SetSeconds(301.5);
	for (std::thread& thread : threads)
		thread.join();

	const std::vector<u32> sent = Sent();
	const std::vector<u32> received = Received();
	// Whether an add falls before or after the clock step is left to the scheduler, so only the
	// sum of both seconds is fixed: 3 * 6 * 5000 = 90000 sent and 60000 received.
	EXPECT_EQ(sent[118] + sent[119], 3u * threadCount * addsPerThread);
	EXPECT_EQ(received[118] + received[119], 2u * threadCount * addsPerThread);
}

TEST_F(QN_NetStatsTest, BandwidthLogReportsTheLastMinuteOnTheFirstCallOfTheNext)
{
	struct Direction
	{
		void (*myLog)(s32);
		const char* myLine;
	};
	const Direction directions[] = {
		{LogIncomingBandwidth, "RECEIVED 120Kb (16.00 Kbit/s) LAST MINUTE"},
		{LogOutgoingBandwidth, "SENT 120Kb (16.00 Kbit/s) LAST MINUTE"},
	};
	for (const Direction& direction : directions)
	{
		SCOPED_TRACE(direction.myLine);
		QN_NetStats::SetBandwidthLog(true);
		// The totals live for the whole process: start a minute of our own.
		ourNetStatsWallSeconds = 60 * 1000000;
		// The second call, one minute on, closes the minute before it and puts its single byte
		// into the new one.
		direction.myLog(1);
		ourNetStatsWallSeconds += 60;
		direction.myLog(1);

		// The capture starts after the two calls above, so a line they may write is not counted.
		LogCapture capture;
		for (int i = 0; i < 120; ++i)
		{
			// One second passes on every fourth call, 30 in all, so the loop stays inside its
			// minute. The bytes are 1 from the opening call, 1023, and 119 times 1024: 122880, or
			// 120 Kb, and 120 * 8 / 60 = 16 Kbit/s.
			ourNetStatsWallSeconds += i % 4 == 0 ? 1 : 0;
			direction.myLog(i == 0 ? 1023 : 1024);
		}
		direction.myLog(0);
		direction.myLog(-1);
		EXPECT_EQ(capture.Lines().size(), 0u) << capture.Joined();

		// Two minutes later: the first call reports the minute with traffic.
		ourNetStatsWallSeconds = 60 * 1000003 + 5;
		direction.myLog(500);
		EXPECT_EQ(capture.CountEndingWith(direction.myLine), 1) << capture.Joined();
		// The line names the function that wrote it. A sum of 1 shows that one direction reported
		// once and the other stayed silent.
		EXPECT_EQ(capture.CountContaining("LogIncomingBandwidth") + capture.CountContaining("LogOutgoingBandwidth"), 1);

		QN_NetStats::SetBandwidthLog(false);
		capture.Clear();
		// Ten minutes pass, so with the log on this call would have a finished minute to report.
		ourNetStatsWallSeconds += 600;
		direction.myLog(500);
		EXPECT_EQ(capture.Lines().size(), 0u) << "the log switched off writes nothing";
	}
}
