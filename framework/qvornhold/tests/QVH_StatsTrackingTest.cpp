// The statistics tracker against the test service's statistics host: the
// events and their identification, the host's answer, the keep-alive on the
// client's clock, the option that sends nothing, and no host at all.
#include "QVH_StatsTracking.h"

#include "QC_CommandLine.h"
#include "QVH_OnlineSettings.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"
#include "QVH_Tiger.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
	// Runs the statistics tracker against a local host that answers over a connection and also
	// collects keep-alive datagrams. Each test starts the host with a chosen answer or sets an
	// address directly, creates the tracker singleton, reports events or moves a manual clock, and
	// then asks the host what it received. The host setting, clock and command line are global, so
	// they must be in place before the tracker is created and are reset after each test.
	class QVH_StatsTrackingTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			QC_CommandLine::Destroy();
			QVH_Clock::Set(&myClock);
		}

		void TearDown() override
		{
			// The tracker goes first, while the clock and settings it was made with are still in
			// place. The clock is taken back here because myClock is a member and is gone once the
			// fixture is destroyed.
			QVH_StatsTracking::Destroy();
			QVH_OnlineSettings::Get().myStatsHost.Assign("");
			QVH_Clock::Set(nullptr);
			QC_CommandLine::Destroy();
		}

		// The host answers aAnswer ("true", "false" or "null"); the
		// tracker is made with aIdentity pointed at it.
		QVH_StatsTracking* StartTracking(const char* anAnswer, const char* anIdentity = nullptr)
		{
			return StartTracking(myService, anAnswer, anIdentity);
		}

		// Takes the service as a parameter so that a table can use a new host for each case. The
		// tracker returned is the singleton: it is not the caller's to delete, and the pointer is
		// dead after Destroy().
		static QVH_StatsTracking* StartTracking(QVH_TestService& aService, const char* anAnswer, const char* anIdentity)
		{
			const std::string reply = aService.Request(std::string(R"({"op": "stats_start", "answer": )") + anAnswer + "}");
			const std::string port = QVH_TestService::Field(reply, "port");
			// An EXPECT because ASSERT macros return without a value and do not compile in a
			// function that returns one.
			EXPECT_FALSE(port.empty()) << reply;
			QVH_OnlineSettings::Get().myStatsHost.Assign(("127.0.0.1:" + port).c_str());
			return QVH_StatsTracking::GetInstance(anIdentity);
		}

		static bool WaitFor(const std::function<bool()>& aDone)
		{
			// The step is empty, so the tracker gets its answer and its socket without anybody
			// calling Update().
			return QVH_TestService::PumpUntil([] {}, aDone);
		}

		std::string Datagrams(int aCount)
		{
			return myService.Request(R"({"op": "stats_datagrams", "count": )" + std::to_string(aCount) + "}");
		}

		// Once the tracker's connection has closed, every byte it sent has
		// arrived: the state then tells what was sent.
		std::string StateAfterClose()
		{
			QVH_StatsTracking::Destroy();
			return myService.Request(R"({"op": "stats_state", "closed": 1})");
		}

		QVH_TestService myService;
		QVH_TestClock myClock;
	};
}

TEST_F(QVH_StatsTrackingTest, EventsCarryTheMachineAndTheInstallationFields)
{
	struct Case
	{
		const char* myCase;
		const char* myIdentity;
	} cases[] = {
		{"with an identity text", "TVN-7731-QX"},
		{"without one", nullptr},
	};
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(entry.myCase);
		// A new host per case starts with no events, so the six asked for below are all from this
		// case.
		QVH_TestService service;
		QVH_StatsTracking* tracking = StartTracking(service, "null", entry.myIdentity);
		// No answer yet: the events are sent all the same.
		tracking->ReportStart();
		tracking->ReportMission(103);
		tracking->ReportLogin();
		tracking->ReportHostStart();
		tracking->ReportGameStatistic(15, -2, 1, 77);
		// Five reports make six events, because the tracker sends one of type 0 by itself first. A
		// "-" stands for a field that an event does not carry.
		const std::string reply = service.Request(R"({"op": "stats_events", "count": 6})");
		EXPECT_EQ(QVH_TestService::Field(reply, "types"), "0 2 3 4 5 6") << reply;
		EXPECT_EQ(QVH_TestService::Field(reply, "missions"), "- - 103 - - -");
		EXPECT_EQ(QVH_TestService::Field(reply, "statistics"), "- - - - - 15");
		// The -2 travels as an unsigned 32-bit value: 4294967296 - 2 = 4294967294.
		EXPECT_EQ(QVH_TestService::Field(reply, "values"), "- - - - - 4294967294");
		EXPECT_EQ(QVH_TestService::Field(reply, "fourths"), "- - - - - 77");
		// Without an identity text all bits of the three installation fields are set.
		std::string first = "4294967295";
		std::string second = "4294967295";
		std::string last = "255";
		if (entry.myIdentity)
		{
			// With one, they are the first two words and byte 8 of the text's Tiger hash, taken
			// without the terminating zero.
			const QVH_CryptoHash digest = QVH_Tiger::Hash(entry.myIdentity, u32(std::strlen(entry.myIdentity)));
			first = std::to_string(digest.GetWord(0));
			second = std::to_string(digest.GetWord(1));
			last = std::to_string(digest.myData[8]);
		}
		const std::string five = " " + first + " " + first + " " + first + " " + first + " " + first;
		EXPECT_EQ(QVH_TestService::Field(reply, "install_as"), "-" + five);
		EXPECT_EQ(QVH_TestService::Field(reply, "install_bs"),
			"- " + second + " " + second + " " + second + " " + second + " " + second);
		EXPECT_EQ(QVH_TestService::Field(reply, "install_bytes"), "- " + last + " " + last + " " + last + " " + last + " " + last);
		// One machine id in every event.
		const std::string machines = QVH_TestService::Field(reply, "machines");
		// Skips the leading "- " and takes everything up to the next space: "- 42 42" gives "42".
		const std::string machine = machines.substr(2, machines.find(' ', 2) - 2);
		EXPECT_EQ(machines, "- " + machine + " " + machine + " " + machine + " " + machine + " " + machine);
		// Without this the next case would get the same tracker back, with the old identity and a
		// host that no longer exists.
		QVH_StatsTracking::Destroy();
	}
}

TEST_F(QVH_StatsTrackingTest, AFalseAnswerClosesTheConnectionAndTheKeepAliveGoesOn)
{
	QVH_StatsTracking* tracking = StartTracking("false");
	ASSERT_TRUE(WaitFor([&] { return tracking->HasAnswer(); }));
	EXPECT_FALSE(tracking->IsEnabled());
	EXPECT_EQ(QVH_TestService::Field(myService.Request(R"({"op": "stats_state", "closed": 1})"), "events"), "1")
		<< "the host heard the first message alone";
	tracking->ReportLogin();
	tracking->ReportMission(4);
	// Reports are recorded locally even when they are not sent; the tracker's own first message is
	// not among them.
	EXPECT_EQ(tracking->GetNumRecentEvents(), 2u);
	ASSERT_TRUE(WaitFor([&] { return tracking->HasDatagramSocket(); }));
	tracking->SetExtraText("DEU");
	myClock.Advance(60);
	tracking->Update();
	const std::string reply = Datagrams(1);
	EXPECT_EQ(QVH_TestService::Field(reply, "types"), "14") << reply;
	// Two characters of the extra text are sent, so "DEU" arrives as "DE".
	EXPECT_EQ(QVH_TestService::Field(reply, "extras"), "DE");
	EXPECT_EQ(QVH_TestService::Field(reply, "versions"), std::to_string(QVH_OnlineSettings::Get().myProtocolVersion));
	EXPECT_EQ(QVH_TestService::Field(reply, "identitys"), "0");
	const std::string state = StateAfterClose();
	EXPECT_EQ(QVH_TestService::Field(state, "events"), "1") << "later events are dropped";
	// Still one connection: the later reports did not make the tracker connect again.
	EXPECT_EQ(QVH_TestService::Field(state, "connections"), "1");
}

TEST_F(QVH_StatsTrackingTest, TheKeepAliveLeavesEverySixtySecondsOfTheClientsClock)
{
	QVH_StatsTracking* tracking = StartTracking("true");
	ASSERT_TRUE(WaitFor([&] { return tracking->HasDatagramSocket() && tracking->HasAnswer(); }));
	EXPECT_TRUE(tracking->IsEnabled());
	// The extra text tells which update sent a datagram.
	const struct
	{
		u32 mySeconds;
		// The clock stands at 59, 60, 119, 120 and 120 seconds after the steps, so the second and
		// fourth updates send. The last shows that an update without time passing does not send
		// again.
		const char* myText;
	} steps[] = {{59, "a1"}, {1, "a2"}, {59, "a3"}, {1, "a4"}, {0, "a5"}};
	for (const auto& step : steps)
	{
		myClock.Advance(step.mySeconds);
		tracking->SetExtraText(step.myText);
		tracking->Update();
	}
	const std::string reply = Datagrams(2);
	EXPECT_EQ(QVH_TestService::Field(reply, "extras"), "a2 a4") << reply;
	// Datagrams(2) asks for two and would not show a third; the total does.
	EXPECT_EQ(QVH_TestService::Field(StateAfterClose(), "datagrams"), "2");
}

TEST_F(QVH_StatsTrackingTest, NoStatsTrackingReadsTheAnswerAndSendsNothing)
{
	// Parsed before the tracker is created, so that the option is there from its start.
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -nostatstracking"));
	QVH_StatsTracking* tracking = StartTracking("true");
	ASSERT_TRUE(WaitFor([&] { return tracking->HasAnswer() && tracking->HasDatagramSocket(); }));
	// The option does not change what the answer says: the tracker counts as enabled and still
	// sends nothing.
	EXPECT_TRUE(tracking->IsEnabled());
	tracking->ReportStart();
	tracking->ReportLogin();
	myClock.Advance(60);
	tracking->Update();
	const std::string state = StateAfterClose();
	EXPECT_EQ(QVH_TestService::Field(state, "connections"), "1") << state;
	EXPECT_EQ(QVH_TestService::Field(state, "events"), "0");
	EXPECT_EQ(QVH_TestService::Field(state, "datagrams"), "0");
}

TEST_F(QVH_StatsTrackingTest, WithoutAHostSettingNothingIsTrackedButTheEventsAreKept)
{
	// Besides no setting at all: no port, port 0, a port above 65535, and a port without a host.
	for (const char* setting : {"", "127.0.0.1", "127.0.0.1:0", "127.0.0.1:70000", ":3006"})
	{
		SCOPED_TRACE(setting);
		QVH_OnlineSettings::Get().myStatsHost.Assign(setting);
		QVH_StatsTracking* tracking = QVH_StatsTracking::GetInstance();
		EXPECT_FALSE(tracking->IsEnabled());
		tracking->ReportMission(7);
		tracking->ReportHostStart();
		// Sixty seconds would bring a keep-alive if there were a socket to send it.
		myClock.Advance(60);
		tracking->Update();
		// An ASSERT, because the two entries are read next. They are kept oldest first, and the
		// mission's number is its value.
		ASSERT_EQ(tracking->GetNumRecentEvents(), 2u);
		EXPECT_EQ(tracking->GetRecentEvent(0).myType, QVH_StatsTracking::EVENT_MISSION);
		EXPECT_EQ(tracking->GetRecentEvent(0).myValue, 7);
		EXPECT_EQ(tracking->GetRecentEvent(1).myType, QVH_StatsTracking::EVENT_HOST_START);
		EXPECT_FALSE(tracking->HasDatagramSocket());
		// The setting is read when a tracker is created, so each one needs a new tracker.
		QVH_StatsTracking::Destroy();
	}
}
