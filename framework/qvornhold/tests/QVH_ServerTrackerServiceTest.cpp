// The server tracker against the test service's registry
// (tools/onlinesvc/tracker.py) and its fake hosting servers: a search lists
// the servers of a filter, each answering server reaches the listener once,
// with its ping, after its map cycle arrived; the silent, stale and garbled
// servers never do; searches are refused while one runs, and a search whose
// end never came is given up 30 s after it started.
#include "QVH_MasterConnection.h"
#include "QVH_OnlineSettings.h"
#include "QVH_ServerFilter.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestClock.h"
#include "QVH_TestConnection.h"
#include "QVH_TestMessages.h"
#include "QVH_TestService.h"
#include "QVH_TrackerHeard.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
constexpr u64 SEARCH_CYCLE = 0x5151515151515151ull;
constexpr u64 SEARCH_MAP = 0x7777777777777777ull;

class QVH_ServerTrackerServiceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(myService.IsRunning());
		QVH_Clock::Set(&myClock);
		ASSERT_NO_FATAL_FAILURE(QVH_Test::ConnectToService(myService, mySettings, myConnection));
		myTracker = QVH_Test::AttachTracker(*myConnection);
		myTracker->AddListener(&myHeard);
		myHeard.myOnServer = [this](const QVH_IServerTrackerListener::ServerInfo& aServer) {
			const QVH_ServerTracker::MapCycle* cycle = myTracker->GetMapCycle(aServer.myMapCycleHash);
			if (!cycle || cycle->myMapHashes.Count() == 0)
				ADD_FAILURE() << "server " << aServer.myServerId << " came before its cycle's maps";
		};
		myService.Must(R"({"op": "tracker_cycle", "cycle": )" + std::to_string(SEARCH_CYCLE) + R"(, "maps": [[)"
			+ std::to_string(SEARCH_MAP) + R"(, "Harbor"], [12345, "Quay"]]})");
	}
	void TearDown() override
	{
		QVH_Test::DetachTracker(myConnection, myTracker);
		QVH_Clock::Set(nullptr);
	}

	// A fake hosting server of aMode registered as server anId; its port.
	std::string AddServer(u32 anId, const char* aMode, const char* aName, bool aDedicatedFlag = true)
	{
		const std::string id = std::to_string(anId);
		const std::string info = R"({"server": )" + id + R"(, "address": "127.0.0.1", "cycle": )" + std::to_string(SEARCH_CYCLE)
			+ R"(, "map": )" + std::to_string(SEARCH_MAP) + R"(, "dedicated": true, "players": 2, "max_players": 8})";
		const std::string port = QVH_TestService::Field(
			myService.Must(R"({"op": "tracker_fake_server", "mode": ")" + std::string(aMode) + R"(", "info": )" + info
				+ "}"),
			"port");
		myService.Must(R"({"op": "tracker_server", "server": )" + id + R"(, "full": {"name": ")" + aName
			+ R"(", "address": "127.0.0.1", "comm_port": )" + port + R"(, "cycle": )" + std::to_string(SEARCH_CYCLE)
			+ R"(, "map": )" + std::to_string(SEARCH_MAP) + R"(, "dedicated": )" + (aDedicatedFlag ? "true" : "false")
			+ R"(, "max_players": 8, "players": [[1, 0], [2, 0]]}})");
		return port;
	}

	// Updates (the pingers run in them), the clock a millisecond further
	// each, until aDone.
	bool Pump(const std::function<bool()>& aDone)
	{
		return QVH_TestService::PumpUntil(
			[this] {
				myClock.myMilliseconds += 1;
				EXPECT_TRUE(myConnection->Update());
			},
			aDone);
	}
	// Updates with the clock moved past the resend interval each time.
	void PumpResends(int aSteps)
	{
		for (int step = 0; step < aSteps; ++step)
		{
			myClock.myMilliseconds += QVH_ServerTracker::RESEND_INTERVAL_MS + 1;
			EXPECT_TRUE(myConnection->Update());
		}
	}
	int Searches()
	{
		return std::stoi(QVH_TestService::Field(myService.Must(R"({"op": "tracker_requests", "client": 1})"), "searches"));
	}

	QVH_Test::BareValues myBare;
	LogCapture myLog;
	QVH_TestService myService;
	QVH_TestClock myClock;
	QVH_OnlineSettings mySettings;
	std::unique_ptr<QVH_MasterConnection> myConnection;
	std::unique_ptr<QVH_ServerTracker> myTracker;
	QVH_Test::TrackerHeard myHeard;
};
} // namespace

TEST_F(QVH_ServerTrackerServiceTest, ASearchListsTheFiltersServersAndOnlyAnsweringOnesReachTheListenerOnce)
{
	const std::string silentPort = AddServer(12, "silent", "Silent");
	AddServer(11, "normal", "Quay Side");
	AddServer(13, "stale", "Stale");
	AddServer(14, "garbled", "Garbled");
	AddServer(15, "normal", "Not dedicated", false);

	QVH_ServerFilter filter;
	filter.SetFlag(QVH_ServerFilter::DEDICATED, true);
	ASSERT_TRUE(myTracker->FindMatchingServers(filter));
	// A second search while the first runs sends nothing.
	ASSERT_TRUE(myTracker->FindMatchingServers(filter));
	EXPECT_EQ(1, myLog.CountContaining("Ignoring serverlistrefresh since we are already downloading a serverlist."));
	ASSERT_TRUE(Pump([&] { return myHeard.Count("server 11 ") == 1 && !myTracker->IsDownloading(); }));
	EXPECT_EQ(myHeard.myIncrements, 4);
	EXPECT_EQ(myHeard.myLines.front(), "total 4");
	EXPECT_TRUE(myTracker->HasListedServers());
	EXPECT_TRUE(myTracker->HasReceivedPingAnswer());
	// Its name came with the search; the ping, on the test's clock, is the
	// milliseconds the answer took.
	ASSERT_EQ(myHeard.myServers.size(), 1u);
	EXPECT_EQ(std::u16string(myHeard.myServers[0].myServerName.GetText()), u"Quay Side");
	EXPECT_LT(myHeard.myServers[0].myPing, 9999u);
	EXPECT_EQ(myHeard.myServers[0].myAddress, 0x0100007Fu);
	EXPECT_EQ(std::u16string(QVH_ServerTracker::GetMapName(SEARCH_MAP)), u"Harbor");
	EXPECT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "tracker_requests", "client": 1})"), "cycles"),
		std::to_string(SEARCH_CYCLE));
	EXPECT_EQ(Searches(), 1);

	// Past every resend and time-out nothing more arrives.
	PumpResends(5);
	ASSERT_TRUE(Pump([&] { return myTracker->GetOutstandingPingCount() == 0; }));
	EXPECT_EQ(myHeard.Count("server "), 1u);
	EXPECT_GE(myLog.CountContaining("Got garbled infr. Ignoring."), 1);
	EXPECT_EQ(1, myLog.CountContaining("Ping to server 127.0.0.1:" + silentPort + " timed out."));
	EXPECT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "tracker_fake_pings", "port": )" + silentPort + "}"), "pings"),
		"168:10 168:11 168:12 168:13");
}

TEST_F(QVH_ServerTrackerServiceTest, ASearchWhoseEndIsLostIsGivenUpThirtySecondsAfterItStarted)
{
	myService.Must(R"({"op": "tracker_script", "lose_end": true})");
	AddServer(11, "normal", "Quay");
	QVH_ServerFilter filter;
	ASSERT_TRUE(myTracker->FindMatchingServers(filter));
	ASSERT_TRUE(Pump([&] { return myHeard.Count("server 11 ") == 1; }));
	EXPECT_TRUE(myTracker->IsDownloading());
	// Cancelling stops the pings, not the search.
	myTracker->CancelFindMatchingServers();
	myClock.myMilliseconds += QVH_ServerTracker::SEARCH_GIVE_UP_MS - 1000;
	ASSERT_TRUE(myTracker->FindMatchingServers(filter));
	EXPECT_EQ(1, myLog.CountContaining("Ignoring serverlistrefresh"));
	myClock.myMilliseconds += 1000;
	ASSERT_TRUE(myTracker->FindMatchingServers(filter));
	EXPECT_EQ(1, myLog.CountContaining("its end of results never came"));
	ASSERT_TRUE(Pump([&] { return myHeard.Count("server 11 ") == 2; }));
	EXPECT_EQ(Searches(), 2);
	// The second search's pings carry its own sequence.
	EXPECT_EQ(myTracker->GetSearchSequence(), QVH_ServerTracker::FIRST_SEARCH_SEQUENCE + 6);
}

TEST_F(QVH_ServerTrackerServiceTest, ServersByIdArriveAsFullInformationsAndAGarbledOneIsDropped)
{
	AddServer(21, "normal", "First");
	AddServer(22, "normal", "Second");
	// The cycle is not known yet: the first full information waits for it.
	myTracker->GetServerIdentifiedBy(21);
	ASSERT_TRUE(Pump([&] { return myHeard.Count("full 21 ") == 1; }));
	EXPECT_EQ(myHeard.myLines.back(), "full 21 ping 1000 radar 0 none");
	EXPECT_EQ(std::u16string(myHeard.myLastFull.myServerName.GetText()), u"First");
	const u32 ids[] = {22, 21, 99};
	myTracker->GetServersIdentifiedBy(ids, 3);
	ASSERT_TRUE(Pump([&] { return myHeard.Count("full ") == 3; }));
	EXPECT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "tracker_requests", "client": 1})"), "ids"), "21 22 21 99");

	myService.Must(R"({"op": "tracker_script", "garble_173": true})");
	myTracker->GetServerIdentifiedBy(22);
	ASSERT_TRUE(Pump([&] { return myLog.Contains("Got garbled data"); }));
	EXPECT_EQ(myHeard.Count("full "), 3u);
	EXPECT_TRUE(myConnection->IsConnected());
}
