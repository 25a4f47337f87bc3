// The messaging service on a real master connection to the test service
// (tools/onlinesvc, a process of its own): what the service receives from
// it and what it makes of the service's messages.
#include "LogCapture.h"
#include "QVH_ClanListener.h"
#include "QVH_ClientMetric.h"
#include "QVH_MasterConnection.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_OnlineSettings.h"
#include "QVH_Profile.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"
#include "QVH_TestService.h"
#include "QVH_VornholdNotifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Listens for clan events and notifications at once, recording joins, leaves and codes in the
// order they come. The other callbacks are empty because no test here looks at them.
class Heard : public QVH_ClanListener, public QVH_VornholdNotifications
{
public:
	void OnJoinedClan() override { myClanEvents.push_back("joined"); }
	void OnLeftClan() override { myClanEvents.push_back("left"); }
	bool OnCreateClanResponse(u8, u32) override { return true; }
	void OnFullClanInfoResponse(const QVH_ClanInfo&) override {}
	void OnBriefClanInfoResponse(const QVH_ClanBriefInfo&) override {}
	void ReceiveClanInvite(const char16_t*, const char16_t*, u32, u32) override {}
	void ReceiveNotification(u32 aCode) override { myCodes.push_back(aCode); }
	std::vector<std::string> myClanEvents;
	std::vector<u32> myCodes;
};

class QVH_MessagingServiceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(myService.IsRunning());
		QVH_Clock::Set(&myClock);
		QVH_OnlineSettings& settings = QVH_OnlineSettings::Get();
		// The settings are one process-wide object changed in place, so a copy is kept for
		// TearDown. They are filled in before the connection is created and started, which then
		// finds the test service's address.
		mySavedSettings = settings;
		settings.myPrimaryHost.Assign("127.0.0.1");
		settings.myPort = myService.GetPort();
		myOptions = QVH_OnlineOptions::Create();
		myConnection = QVH_MasterConnection::GetInstance();
		myConnection->Start();
		ASSERT_TRUE(QVH_TestService::PumpUntil([this] { EXPECT_TRUE(myConnection->Update()); },
			[this] { return myConnection->IsConnected(); }));
		myService.Must(R"({"op": "wait_client"})");
		myOwn.myName.Assign(u"Me");
		myOwn.myProfileId = 1000;
		// Creation writes its first requests straight into the connection's outgoing message, and
		// later updates send them. The service keeps working on myOwn through the pointer, which
		// is why tests can watch clan changes in that member.
		myMessaging = QVH_Messaging::Create(myConnection->GetOutgoingMessage(), &myOwn);
		ASSERT_NE(myMessaging, nullptr);
		myMessaging->AddClanListener(&myHeard);
		myMessaging->AddNotificationListener(&myHeard);
	}
	void TearDown() override
	{
		// Messaging goes before the connection, since it is registered there and writes into that
		// connection's outgoing message.
		QVH_Messaging::Destroy();
		QVH_MasterConnection::DeleteInstance();
		QVH_OnlineOptions::Destroy();
		QVH_OnlineSettings::Get() = mySavedSettings;
		QVH_Clock::Set(nullptr);
	}

	// Every update has to succeed while waiting, so a connection that breaks fails the test even
	// if aDone is met later.
	bool Pump(const std::function<bool()>& aDone)
	{
		return QVH_TestService::PumpUntil([this] { EXPECT_TRUE(myConnection->Update()); }, aDone);
	}
	// Runs updates until the journal has aCount lines holding aText.
	std::string PumpUntilJournal(const std::string& aText, size_t aCount)
	{
		std::string journal;
		Pump([&] {
			// The journal is fetched anew after updates and counted from its start, so earlier
			// lines count towards aCount too.
			journal = myService.Request(R"({"op": "journal"})");
			size_t found = 0;
			for (size_t at = journal.find(aText); at != std::string::npos; at = journal.find(aText, at + 1))
				++found;
			return found >= aCount;
		});
		// If the wait runs out this is the journal as last seen, and the caller's own checks have
		// to notice.
		return journal;
	}
	void Send(const std::string& aMessages)
	{
		// Messages are given by number and named fields here, and the service builds the bytes
		// from them.
		myService.Must(R"({"op": "messaging_send", "client": 1, "messages": )" + aMessages + "}");
	}

	QVH_Test::BareValues myBare;
	LogCapture myLog;
	QVH_TestService myService;
	QVH_TestClock myClock;
	QVH_OnlineSettings mySavedSettings;
	QVH_OnlineOptions* myOptions = nullptr;
	QVH_MasterConnection* myConnection = nullptr;
	QVH_Profile myOwn;
	QVH_Messaging* myMessaging = nullptr;
	Heard myHeard;
};
} // namespace

TEST_F(QVH_MessagingServiceTest, CreationAndProfileRequestsReachTheServiceInOrder)
{
	EXPECT_EQ(myConnection->GetService(QVH_SERVICE_MESSAGING), myMessaging);
	// 126 is the last of the four creation requests, so the others have arrived once it has.
	PumpUntilJournal("client 1 sent 126", 1);
	std::string first = myService.Must(R"({"op": "received", "client": 1, "count": 1})");
	EXPECT_EQ(QVH_TestService::Field(first, "numbers"), "39 41 138 126");

	// 300 urgent requests, answered by the service as they come.
	myService.Must(R"({"op": "messaging_answer_profiles", "client": 1, "clan": 0})");
	// All 300 are queued before the next update. They leave newest first in messages of at most
	// 128 ids: 300 to 173, 172 to 45, then 44 to 1.
	for (u32 id = 1; id <= 300; ++id)
		myMessaging->RequestProfileName(id, true);
	QVH_Profile last;
	// Id 1 stands at the very end of the last message, so its answer is the one to wait for.
	ASSERT_TRUE(Pump([&] { return myMessaging->GetProfile(1, last); }));
	std::string requests = myService.Must(R"({"op": "messaging_requests", "client": 1})");
	EXPECT_EQ(QVH_TestService::Field(requests, "counts"), "128 128 44");
	std::string ids = QVH_TestService::Field(requests, "ids");
	EXPECT_EQ(ids.substr(0, 12), "300 299 298 ");
	EXPECT_EQ(ids.substr(ids.size() - 6), " 3 2 1");
	EXPECT_EQ(std::u16string(last.myName.GetText()), u"Player1");
	EXPECT_EQ(myMessaging->GetProfilesInFlight().Count(), 0);

	// Not urgent: asked for once its ten seconds on the clock have passed.
	myMessaging->RequestProfileName(4000, false);
	// The test clock stands still during these updates, so the time they really take does not
	// bring the request closer to its deadline.
	for (int update = 0; update < 20; ++update)
		EXPECT_TRUE(myConnection->Update());
	myClock.myMilliseconds += 10001;
	ASSERT_TRUE(Pump([&] { return myMessaging->GetProfile(4000, last); }));
	requests = myService.Must(R"({"op": "messaging_requests", "client": 1})");
	// The counts run on from the earlier requests; the new message adds the single 1.
	EXPECT_EQ(QVH_TestService::Field(requests, "counts"), "128 128 44 1");

	// Gone at logout: the connection no longer hands it anything.
	QVH_Messaging::Destroy();
	// Destroying the service must also take it out of the connection, or the update below would
	// still call it.
	EXPECT_EQ(myConnection->GetService(QVH_SERVICE_MESSAGING), nullptr);
	EXPECT_TRUE(myConnection->Update());
}

TEST_F(QVH_MessagingServiceTest, TheOwnProfileJoiningAndLeavingAClan)
{
	// Id 1000 is the own profile, so the record changes myOwn and is not just cached.
	Send(R"([{"number": 79, "name": "Me", "id": 1000, "clan": 9, "status": 1}])");
	ASSERT_TRUE(Pump([&] { return myOwn.myClanId == 9; }));
	EXPECT_EQ(myHeard.myClanEvents, (std::vector<std::string>{"joined"}));
	// Joining makes the service ask for the information of the new clan, here 9.
	PumpUntilJournal("client 1 sent 47 clan=9 zero=0", 1);
	Send(R"([{"number": 25, "name": "Me", "id": 1000, "clan": 0, "status": 1}])");
	ASSERT_TRUE(Pump([&] { return myOwn.myClanId == 0; }));
	EXPECT_EQ(myHeard.myClanEvents, (std::vector<std::string>{"joined", "left"}));
}

TEST_F(QVH_MessagingServiceTest, MetricsOptionsAndNotifications)
{
	std::vector<QVH_ClientMetric> metrics;
	// The metrics go out from the last to the first, 32 to a message: k69 to k38, k37 to k6, then
	// k5 to k0.
	for (int i = 0; i < 70; ++i)
		metrics.emplace_back(("k" + std::to_string(i)).c_str(), "v");
	myMessaging->UpdateClientMetrics(4, metrics.data(), u32(metrics.size()));
	std::string journal = PumpUntilJournal("sent 90 ", 3);
	size_t first = journal.find("sent 90 context=4 count=32 keys=k69 k68 ");
	// Each search starts at the hit before it, so the three messages must stand in this order.
	size_t second = journal.find("sent 90 context=4 count=32 keys=k37 ", first);
	size_t third = journal.find("sent 90 context=4 count=6 keys=k5 k4 k3 k2 k1 k0 ", second);
	EXPECT_NE(first, std::string::npos) << journal;
	EXPECT_NE(second, std::string::npos);
	EXPECT_NE(third, std::string::npos);

	// 33 stored metrics are refused, and the rest of their packet with them.
	Send(R"([{"number": 89, "context": 0, "metrics": [], "count": 33}, {"number": 106}])");
	// A packet of its own, so it is handled although the one before was dropped. 106 gives code
	// 27, status 1 gives none and status 5 gives 5. A 27 from the refused packet would be an extra
	// entry in front.
	Send(R"([{"number": 42, "pings": 500}, {"number": 106}, {"number": 78, "status": 1}, {"number": 78, "status": 5}])");
	ASSERT_TRUE(Pump([&] { return myHeard.myCodes.size() >= 2; }));
	EXPECT_TRUE(myLog.Contains("FATAL ERROR (33)."));
	EXPECT_EQ(myHeard.myCodes, (std::vector<u32>{27, 5}));
	// The 500 pings asked for are held to the upper limit of 100.
	EXPECT_EQ(myOptions->myPingsPerSecond, 100u);

	// The first word is sent whatever it is; the same word again is not.
	myMessaging->SetCommunicationsOptions(myOptions->GetCommunicationOptions());
	myMessaging->SetCommunicationsOptions(myOptions->GetCommunicationOptions());
	myMessaging->SendOnlineReady();
	// 106 is written after the options, so once it is in the journal any message 36 is there as
	// well.
	journal = PumpUntilJournal("sent 106 first=0 second=0", 1);
	// The first and the last hit are the same when the word went out once. They also agree when
	// there is none, which the search for the word below rules out.
	EXPECT_EQ(journal.find("sent 36 "), journal.rfind("sent 36 "));
	const std::string word = "sent 36 word=" + std::to_string(myOptions->GetCommunicationOptions());
	EXPECT_NE(journal.find(word), std::string::npos) << journal;
}
