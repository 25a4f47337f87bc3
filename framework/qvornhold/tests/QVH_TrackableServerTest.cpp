// The hosting registration against the test service's hosting role, on the
// client's clock: login, challenge and registration, the startup variables
// once, the map cycle, heartbeats 30 s apart while they change and 120 s
// when not, players after 300 s, banned words, black-listed maps, kicks and
// slot reservations that keep arriving after the match requests, and the
// pictures of the host's players asked for 10 s after the first request.
#include "QVH_TrackableServer.h"

#include "QVH_IPCCMessagingListener.h"

#include "LogCapture.h"
#include "QN_Message.h"
#include "QVH_MasterConnection.h"
#include "QVH_OnlineSettings.h"
#include "QVH_TestClock.h"
#include "QVH_TestService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// The game host's side: it reserves slots (cookie 500 + call) and
	// answers every match request false, as the host's connection factory
	// does.
	class RecordingCallbacks : public QVH_TrackableServer::Callbacks
	{
	public:
		bool HandleMessagingConnectionRequest(s32 aProfileId, s32 aValue, u32& aResultOut) override
		{
			myRequests.push_back(std::to_string(aProfileId) + "/" + std::to_string(aValue));
			aResultOut = 500 + u32(myRequests.size());
			return true;
		}
		bool PreloadMap(u64 aHash, u32, bool) override
		{
			myCalls.push_back("preload " + std::to_string(aHash));
			return false;
		}
		bool FinalMatchInit(const u8*, u32 aLength) override
		{
			myCalls.push_back("final " + std::to_string(aLength));
			return false;
		}
		bool KickPlayer(s32 aProfileId) override
		{
			myCalls.push_back("kick " + std::to_string(aProfileId));
			return true;
		}
		void RemoveMap(u64 aHash) override { myCalls.push_back("remove " + std::to_string(aHash)); }

		std::vector<std::string> myRequests;
		std::vector<std::string> myCalls;
	};

	// A content listener: each record as "id:type:sequence:address", the
	// lists apart by "|".
	class RecordingContentListener : public QVH_IPCCMessagingListener
	{
	public:
		void ReceivePCCInfo(const QC_GrowingArray<QVH_PCCProtocol::PCCInfo>& someRecords) override
		{
			std::string list;
			for (const QVH_PCCProtocol::PCCInfo& record : someRecords)
				list += (list.empty() ? "" : " ") + std::to_string(record.myContentId) + ":" + std::to_string(record.myContentType)
					+ ":" + std::to_string(record.mySequenceNumber) + ":" + record.myAddress.GetText();
			myLists.push_back(list);
		}
		std::vector<std::string> myLists;
	};

	class QVH_TrackableServerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			mySavedTypeChecking = QN_Message::GetTypeChecking();
			QN_Message::SetTypeChecking(false);
			QVH_Clock::Set(&myClock);
			QVH_OnlineSettings& settings = QVH_OnlineSettings::Get();
			mySavedSettings = settings;
			settings.myPrimaryHost.Assign("127.0.0.1");
			settings.myBackupHost.Assign("127.0.0.1");
			settings.myPort = myService.GetPort();
			myService.Must(R"({"op": "hosting_script", "banned": ["abc", "", "*"], "server_id": 7001})");
			ASSERT_TRUE(QVH_TrackableServer::Create());
			myServer = QVH_TrackableServer::GetInstance();
			myServer->AddCallbacks(&myCallbacks);
			myServer->SetServerKey(settings.myServerKeyText.GetText());
		}

		void TearDown() override
		{
			QVH_TrackableServer::Destroy();
			QVH_OnlineSettings::Get() = mySavedSettings;
			QVH_Clock::Set(nullptr);
			QN_Message::SetTypeChecking(mySavedTypeChecking);
		}

		static QVH_TrackableServerFullInfo Info(u32 aPlayers, f32 aGameTime)
		{
			QVH_TrackableServerFullInfo info;
			info.myServerName.AssignNarrow("Harbor");
			info.SetMaxPlayers(16);
			info.SetPlayerCount(aPlayers);
			info.myGameTime = aGameTime;
			info.myMapHash = 0x1111;
			for (u32 i = 0; i < aPlayers; ++i)
				info.myPlayers[i].myProfileId = 100 + i;
			return info;
		}

		void Update() { EXPECT_TRUE(myServer->Update()); }

		// Updates (the clock still) until aDone.
		bool UpdateUntil(const std::function<bool()>& aDone) { return QVH_TestService::PumpUntil([&] { Update(); }, aDone); }

		// The message numbers the host sent so far, waiting until there are
		// at least aAtLeast.
		std::string Numbers(int aAtLeast)
		{
			std::string numbers;
			const std::string total = QVH_TestService::Field(myService.Request(R"({"op": "message", "client": 1, "index": )"
				+ std::to_string(aAtLeast - 1) + R"(, "timeout": 10})"), "total");
			const int count = total.empty() ? 0 : std::stoi(total);
			for (int i = 0; i < count; ++i)
			{
				const std::string reply = myService.Request(R"({"op": "message", "client": 1, "index": )" + std::to_string(i) + "}");
				numbers += (numbers.empty() ? "" : " ") + QVH_TestService::Field(reply, "number");
			}
			return numbers;
		}

		std::string Message(int anIndex)
		{
			return myService.Request(R"({"op": "message", "client": 1, "index": )" + std::to_string(anIndex) + R"(, "timeout": 10})");
		}

		int Count(const std::string& someNumbers, const std::string& aNumber)
		{
			int count = 0;
			size_t at = 0;
			const std::string padded = " " + someNumbers + " ";
			while ((at = padded.find(" " + aNumber + " ", at)) != std::string::npos)
			{
				++count;
				++at;
			}
			return count;
		}

		// A marker (157) sent and seen by the service: everything sent
		// before it has arrived.
		void Barrier()
		{
			myServer->PlayerConnected(-7, ++myMarkers);
			ASSERT_TRUE(UpdateUntil([&] { return Count(Numbers(1), "157") == myMarkers; }));
		}

		void Send(const std::string& someMessages)
		{
			myService.Must(R"({"op": "hosting_send", "client": 1, "messages": [)" + someMessages + "]}");
		}

		// Registered: started, logged in, challenged, answered, registered,
		// the startup variables and the map cycle sent.
		void Register()
		{
			std::vector<QVH_TrackableServer::MapEntry> maps;
			for (u32 i = 0; i < 70; ++i)
				maps.push_back({0x5000u + i, u"map" + std::u16string(1, char16_t(u'A' + i % 26))});
			myServer->SetMapList(maps);
			ASSERT_EQ(myServer->GetMapCycle().size(), 64u);
			EXPECT_EQ(myLog.CountContaining("Map list too large. Only using the first 64 maps"), 1);
			QVH_ServerStartupVariables startup;
			startup.myServerName.AssignNarrow("Harbor");
			startup.SetMaxPlayers(16);
			myServer->ServerStarted(startup);
			myServer->UpdateServerInfo(Info(2, 1.0f));
			ASSERT_TRUE(UpdateUntil([&] { return myServer->IsRegistered(); })) << myLog.Joined();
			EXPECT_EQ(myServer->GetServerId(), 7001u);
		}

		bool mySavedTypeChecking = false;
		QVH_OnlineSettings mySavedSettings;
		QVH_TestClock myClock;
		QVH_TestService myService;
		LogCapture myLog;
		RecordingCallbacks myCallbacks;
		QVH_TrackableServer* myServer = nullptr;
		int myMarkers = 0;
	};
}

TEST_F(QVH_TrackableServerTest, RegistersThenSendsTheStartupOnceTheCycleAndHeartbeatsOnItsClock)
{
	ASSERT_NO_FATAL_FAILURE(Register());
	// The registration's answer carried the network words: the heartbeat
	// and the map cycle go out at the next updates.
	ASSERT_TRUE(UpdateUntil([&] { return Count(Numbers(1), "222") == 1 && Count(Numbers(1), "225") == 1; }));
	std::string numbers = Numbers(1);
	// With the key id 0 the challenge counts as answered at once: the
	// startup variables follow the login before the challenge's answer.
	EXPECT_EQ(numbers.substr(0, 11), "213 220 215") << numbers;
	EXPECT_EQ(Count(numbers, "220"), 1);
	EXPECT_EQ(Count(numbers, "148"), 1) << "the keep-alive follows the heartbeat while connected";
	const std::string cycle = Message(int(numbers.find("225") / 4));
	EXPECT_EQ(QVH_TestService::Field(cycle, "count"), "64") << cycle;
	EXPECT_EQ(QVH_TestService::Field(myService.Request(R"({"op": "hosting_state"})"), "registered"), "1");

	// Unchanged, the next heartbeat waits 120 s; a change sends one 30 s
	// after the last.
	const struct
	{
		u32 mySeconds;
		f32 myGameTime;
		int myHeartbeats;
	} steps[] = {
		{29, 1.0f, 1}, {90, 1.0f, 1}, {1, 1.0f, 2}, {29, 2.0f, 2}, {1, 2.0f, 3}, {30, 3.0f, 4}, {119, 3.0f, 4}, {1, 3.0f, 5},
	};
	int expected = 1;
	for (const auto& step : steps)
	{
		SCOPED_TRACE(std::to_string(step.mySeconds) + " s later, game time " + std::to_string(step.myGameTime));
		myClock.Advance(step.mySeconds);
		myServer->UpdateServerInfo(Info(2, step.myGameTime));
		Update();
		if (step.myHeartbeats > expected)
		{
			ASSERT_TRUE(UpdateUntil([&] { return Count(Numbers(1), "222") >= step.myHeartbeats; }));
		}
		expected = step.myHeartbeats;
		ASSERT_NO_FATAL_FAILURE(Barrier());
		EXPECT_EQ(Count(Numbers(1), "222"), step.myHeartbeats);
	}
	EXPECT_EQ(Count(Numbers(1), "220"), 1) << "the startup variables went once";
}

TEST_F(QVH_TrackableServerTest, PlayersAreReportedAfterThreeHundredSeconds)
{
	ASSERT_NO_FATAL_FAILURE(Register());
	myServer->AddPlayer(100, u"Ann");
	myServer->AddPlayer(101, u"Bob");
	myClock.Advance(299);
	Update();
	ASSERT_NO_FATAL_FAILURE(Barrier());
	EXPECT_EQ(Count(Numbers(1), "235"), 0) << "not yet at 299 s";
	myClock.Advance(1);
	ASSERT_TRUE(UpdateUntil([&] { return Count(Numbers(1), "235") == 2; }));
	const std::string numbers = Numbers(1);
	const std::string first = Message(int(numbers.find("235") / 4));
	EXPECT_EQ(QVH_TestService::Field(first, "name"), "Ann") << first;
	EXPECT_EQ(QVH_TestService::Field(first, "profile"), "100");
}

TEST_F(QVH_TrackableServerTest, BannedWordsAreStarredInAnyCaseAndEmptyOrStarWordsAreSkipped)
{
	ASSERT_NO_FATAL_FAILURE(Register());
	myClock.Advance(1);
	ASSERT_TRUE(UpdateUntil([&] { return !myServer->GetBannedWords().empty(); }));
	const struct
	{
		std::u16string myText;
		std::u16string myCensored;
	} cases[] = {
		{u"I say abc", u"I say ***"},
		{u"ABC and Abc", u"*** and ***"},
		{u"abcabc", u"******"},
		{u"nothing here", u"nothing here"},
		{u"", u""},
	};
	for (const auto& entry : cases)
	{
		std::u16string text = entry.myText;
		myServer->CensorText(text.data());
		EXPECT_EQ(text, entry.myCensored);
	}
	// A 162 twenty minutes later replaces the list.
	myService.Must(R"({"op": "hosting_script", "banned": ["xyz"]})");
	myClock.Advance(1200);
	ASSERT_TRUE(UpdateUntil([&] { return myServer->GetBannedWords() == std::vector<std::u16string>{u"xyz"}; }));
	const std::string tooMany = myService.Request(R"({"op": "hosting_script", "banned": [)" + [] {
		std::string words;
		for (int i = 0; i < 256; ++i)
			words += (i ? ", \"w" : "\"w") + std::to_string(i) + "\"";
		return words;
	}() + "]}");
	EXPECT_NE(tooMany.find("at most 255 banned words"), std::string::npos) << tooMany;
}

TEST_F(QVH_TrackableServerTest, ServiceRequestsReachTheCallbacksWhichStayRegistered)
{
	ASSERT_NO_FATAL_FAILURE(Register());
	// Every request answered false by the host, then a reservation.
	Send(R"({"number": 227, "map": 4660, "value": 1, "flag": true}, {"number": 155, "values": [7, 8, 9], "hex": "0102"}, )"
		 R"({"number": 150, "profile": 42, "kind": 0, "value": 41}, {"number": 158, "profile": 42}, {"number": 158, "profile": 0}, )"
		 R"({"number": 164, "hashes": [20481, 99]})");
	ASSERT_TRUE(UpdateUntil([&] { return myCallbacks.myCalls.size() >= 4; })) << myLog.Joined();
	EXPECT_EQ(myCallbacks.myCalls, (std::vector<std::string>{"preload 4660", "final 2", "kick 42", "remove 20481"}));
	EXPECT_EQ(myCallbacks.myRequests, std::vector<std::string>{"42/41"});
	EXPECT_TRUE(myServer->HasCallbacks(&myCallbacks));
	EXPECT_EQ(myServer->GetMapCycle().size(), 63u);
	EXPECT_EQ(myLog.CountContaining("is black listed by Vornhold and removed from your map cycle."), 1);
	ASSERT_TRUE(UpdateUntil([&] { return Count(Numbers(1), "151") == 1 && Count(Numbers(1), "225") == 2; }));
	const std::string numbers = Numbers(1);
	const std::string answer = Message(int(numbers.find("151") / 4));
	EXPECT_EQ(QVH_TestService::Field(answer, "result"), "501") << answer;
	const std::string final = Message(int(numbers.find("156") / 4));
	EXPECT_EQ(QVH_TestService::Field(final, "accepted"), "0") << final;
	// A queue spot gets the next free slot.
	Send(R"({"number": 159, "queue": 77})");
	ASSERT_TRUE(UpdateUntil([&] { return myServer->GetQueueSpots().size() == 1; }));
	myServer->UpdateServerInfo(Info(3, 1.0f));
	EXPECT_TRUE(myServer->GetQueueSpots().empty());
	EXPECT_EQ(myCallbacks.myRequests.back(), "-1/77");
	ASSERT_TRUE(UpdateUntil([&] { return Count(Numbers(1), "160") == 1; }));
}

TEST_F(QVH_TrackableServerTest, AWrongChallengeAnswerIsRefused)
{
	QVH_OnlineSettings::Get().myHostChallengeConstant ^= 1;
	QVH_ServerStartupVariables startup;
	myServer->ServerStarted(startup);
	ASSERT_TRUE(UpdateUntil([&] {
		return !QVH_TestService::Field(myService.Request(R"({"op": "hosting_state"})"), "failed").empty();
	}));
	ASSERT_TRUE(UpdateUntil([&] { return myLog.CountContaining("contact vornhold support") == 1; }));
	EXPECT_FALSE(myServer->IsRegistered());
}

TEST_F(QVH_TrackableServerTest, ContentRequestsGoTogetherTenSecondsAfterTheFirstAndTheListsReachEveryListener)
{
	myService.Must(R"({"op": "pcc_record", "id": 4711, "type": 1, "sequence": 3, "address": "http://127.0.0.1:9/clan.dds"})");
	RecordingContentListener first;
	RecordingContentListener second;
	myServer->AddContentListener(&first);
	myServer->AddContentListener(&second);
	myServer->AddContentListener(&first);
	// Asked before the registration: they wait for it.
	myServer->AddContentRequest(4711, QVH_PCCProtocol::TYPE_CLAN);
	myServer->AddContentRequest(7002, QVH_PCCProtocol::TYPE_PROFILE);
	myServer->AddContentRequest(4711, QVH_PCCProtocol::TYPE_CLAN);
	myServer->AddContentRequest(0, QVH_PCCProtocol::TYPE_CLAN);
	ASSERT_EQ(myServer->GetContentRequests().size(), 2u) << "a request waiting and id 0 are not queued";
	myClock.Advance(9);
	ASSERT_NO_FATAL_FAILURE(Register());
	ASSERT_NO_FATAL_FAILURE(Barrier());
	EXPECT_EQ(Count(Numbers(1), "152"), 0) << "not yet 10 s after the first";
	myClock.Advance(1);
	ASSERT_TRUE(UpdateUntil([&] { return !first.myLists.empty(); })) << myLog.Joined();
	EXPECT_TRUE(myServer->GetContentRequests().empty());
	const std::string numbers = Numbers(1);
	ASSERT_EQ(Count(numbers, "152"), 1) << numbers;
	const std::string asked = Message(int(numbers.find("152") / 4));
	EXPECT_EQ(QVH_TestService::Field(asked, "entries"), "4711:1 7002:0") << asked;
	EXPECT_EQ(first.myLists, std::vector<std::string>{"4711:1:3:http://127.0.0.1:9/clan.dds"});
	EXPECT_EQ(second.myLists, first.myLists) << "each listener once, in order";

	// A list cut inside its second record: the first is handed over all the
	// same, and the connection serves on. A listener taken out hears no more.
	myServer->RemoveContentListener(&second);
	Send(R"({"number": 153, "hex": "020000006812000005000000011900687474703a2f2f3132372e302e302e313a392f632e646473004d000000"})");
	ASSERT_TRUE(UpdateUntil([&] { return first.myLists.size() == 2; })) << myLog.Joined();
	EXPECT_EQ(first.myLists[1], "4712:1:5:http://127.0.0.1:9/c.dds");
	EXPECT_EQ(second.myLists.size(), 1u);
	ASSERT_NO_FATAL_FAILURE(Barrier());
}
