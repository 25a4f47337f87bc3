// The messaging service over byte buffers: what its creation and requests
// write into the outgoing message, and what its dispatch makes of crafted
// packets (the master connection's loop stands in as DispatchPacket).
#include "LogCapture.h"
#include "QVH_ClanListener.h"
#include "QVH_ClientMetric.h"
#include "QVH_IProfileListener.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_Profile.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"
#include "QVH_VornholdNotifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One outgoing message cut back into its messages: number and payload
// bytes, as a list of the numbers and a reader over everything.
struct Sent
{
	std::vector<u8> myBytes;
	// The payload of every packet, headers dropped.
	std::vector<u8> Payload() const
	{
		std::vector<u8> payload;
		size_t at = 0;
		while (at + 2 <= myBytes.size())
		{
			// The header is two bytes, low byte first, and its lower 14 bits are the payload
			// length; the top two bits are masked off. The four creation requests are 8 bytes of
			// payload, so their header is 08 00 and the next packet would start at byte 10.
			size_t length = (myBytes[at] | (myBytes[at + 1] << 8)) & 0x3FFF;
			payload.insert(payload.end(), myBytes.begin() + at + 2, myBytes.begin() + at + 2 + length);
			at += 2 + length;
		}
		return payload;
	}
};

// One object for all four listener interfaces, so a test can see in one place what the service
// reported. Callbacks that no test here checks do nothing.
class MessagingRecorder : public QVH_IProfileListener, public QVH_ClanListener, public QVH_VornholdNotifications, public QVH_ClientMetric::Listener
{
public:
	bool ReceiveProfileUpdate(const QVH_Profile& aProfile) override
	{
		// A copy, so later changes to the service's own record do not alter what was received.
		myProfiles.push_back(aProfile);
		return true;
	}
	void OnJoinedClan() override { myClanEvents.push_back("joined"); }
	void OnLeftClan() override { myClanEvents.push_back("left"); }
	bool OnCreateClanResponse(u8, u32) override { return true; }
	void OnFullClanInfoResponse(const QVH_ClanInfo&) override {}
	void OnBriefClanInfoResponse(const QVH_ClanBriefInfo&) override {}
	void ReceiveClanInvite(const char16_t*, const char16_t*, u32, u32) override {}
	void ReceiveNotification(u32 aCode) override { myCodes.push_back(aCode); }
	void ReceiveClientMetrics(u8 aContext, const QVH_ClientMetric* aMetrics, u32 aCount) override
	{
		myMetricContext = aContext;
		for (u32 i = 0; i < aCount; ++i)
			myMetrics.push_back(std::string(aMetrics[i].myKey) + "=" + aMetrics[i].myValue);
	}
	std::vector<QVH_Profile> myProfiles;
	std::vector<std::string> myClanEvents;
	std::vector<u32> myCodes;
	std::vector<std::string> myMetrics;
	// -1 until metrics arrive, which tells "nothing came" from context 0.
	int myMetricContext = -1;
};

// A profile with online status 1 and both ranks 0, for tests in which only name, id and clan
// matter.
QVH_Profile Player(const char16_t* aName, u32 anId, u32 aClanId)
{
	return QVH_Test::MakeProfile(aName, anId, aClanId, 1, 0, 0);
}

// Appends one profile record in the field order that messages 25 and 79 share. It returns the same
// payload, so calls can be nested to put several records in one packet. With a temporary made
// through Ref(), the result has to be used within the same expression, because the payload ends
// with it.
QVH_Test::Payload& AddProfile(QVH_Test::Payload& aPayload, u16 aNumber, const QVH_Profile& aProfile)
{
	return aPayload.U16(aNumber)
		.Wide(aProfile.myName.GetText())
		.U32(aProfile.myProfileId)
		.U32(aProfile.myClanId)
		.U32(aProfile.myOnlineStatus)
		.U8(aProfile.myRank)
		.U8(aProfile.myClanRank);
}

class QVH_MessagingTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		QVH_Clock::Set(&myClock);
		myOwn = Player(u"Me", 1000, 0);
		myMessaging = QVH_Messaging::Create(myOutgoing, &myOwn);
		ASSERT_NE(myMessaging, nullptr);
		myMessaging->AddProfileListener(&myRecorder);
		myMessaging->AddClanListener(&myRecorder);
		myMessaging->AddNotificationListener(&myRecorder);
		// Throws away the four requests written by creation, so that tests see only what they
		// cause themselves.
		TakeSent();
	}
	void TearDown() override
	{
		QVH_Messaging::Destroy();
		// Only some tests create the options, but they are process-wide and must not reach the
		// next test.
		QVH_OnlineOptions::Destroy();
		QVH_Clock::Set(nullptr);
	}

	// What was written since the last call; the outgoing message is cleared
	// as a flush would.
	Sent TakeSent()
	{
		Sent sent{QVH_Test::BytesOf(myOutgoing)};
		// Cleared, so that each call returns just what was written after the one before.
		myOutgoing.Clear();
		return sent;
	}

	// The master connection's loop over one packet.
	void DispatchPacket(const QVH_Test::Payload& aPayload)
	{
		std::unique_ptr<QN_ReadMessage> reader = aPayload.Reader();
		while (!reader->AtEnd())
		{
			u16 number = 0;
			ASSERT_TRUE(reader->ReadDelimiter(number));
			// This holds for cut messages too: a message that cannot be read is logged or dropped,
			// the answer stays true, and the loop ends because nothing is left in the reader.
			EXPECT_TRUE(myMessaging->HandleMessage(*reader, number));
		}
	}

	// The ids of each message 24 written since the last call.
	std::vector<std::vector<u32>> TakeRequests()
	{
		// Message 24 is its number, a u16 count and that many u32 ids. The bytes 18 00 02 00, 04
		// 00 00 00, 03 00 00 00 give one request with the ids 4 and 3.
		std::vector<u8> payload = TakeSent().Payload();
		std::vector<std::vector<u32>> requests;
		size_t at = 0;
		auto u16At = [&](size_t anAt) { return u32(payload[anAt] | (payload[anAt + 1] << 8)); };
		while (at + 4 <= payload.size())
		{
			// Call this only when nothing but requests was written: another message fails here,
			// and its bytes would be taken for a count and ids.
			EXPECT_EQ(u16At(at), 24u);
			u32 count = u16At(at + 2);
			at += 4;
			std::vector<u32> ids;
			// The second condition ends the list with the payload, even if the count promises more
			// ids.
			for (u32 i = 0; i < count && at + 4 <= payload.size(); ++i, at += 4)
				ids.push_back(u16At(at) | (u16At(at + 2) << 16));
			requests.push_back(ids);
		}
		return requests;
	}

	QVH_Test::BareValues myBare;
	LogCapture myLog;
	QVH_TestClock myClock;
	QN_WriteMessage myOutgoing{QVH_Test::CAPACITY};
	QVH_Profile myOwn;
	QVH_Messaging* myMessaging = nullptr;
	MessagingRecorder myRecorder;
};
} // namespace

TEST(QVH_MessagingCreate, WritesTheFourRequestsInOrderAndIsTheInstance)
{
	// This test has no fixture, so it holds the bare values itself; the comparison below expects
	// numbers and nothing else in the payload.
	QVH_Test::BareValues bare;
	QN_WriteMessage outgoing(QVH_Test::CAPACITY);
	QVH_Profile own;
	QVH_Messaging* messaging = QVH_Messaging::Create(outgoing, &own);
	ASSERT_NE(messaging, nullptr);
	EXPECT_EQ(QVH_Messaging::GetInstance(), messaging);
	// Compared with the header included: the four requests form a single packet.
	EXPECT_EQ(QVH_Test::BytesOf(outgoing), QVH_Test::Payload().U16(39).U16(41).U16(138).U16(126).Packet());
	EXPECT_EQ(messaging->GetStatus(), 0u);
	QVH_Messaging::Destroy();
	EXPECT_EQ(QVH_Messaging::GetInstance(), nullptr);
}

TEST_F(QVH_MessagingTest, ThreeHundredUrgentRequestsLeaveAs128128And44DescendingIds)
{
	for (u32 id = 1; id <= 300; ++id)
		myMessaging->RequestProfileName(id * 7, true);
	// Id 7 is already waiting, so this adds nothing and the total stays 300.
	myMessaging->RequestProfileName(7, true);
	std::vector<u32> sizes;
	std::vector<u32> all;
	// One update more than the three messages need, so a fourth message would show up in sizes.
	for (int update = 0; update < 4; ++update)
	{
		myMessaging->Update();
		for (const std::vector<u32>& ids : TakeRequests())
		{
			sizes.push_back(u32(ids.size()));
			all.insert(all.end(), ids.begin(), ids.end());
		}
	}
	EXPECT_EQ(sizes, (std::vector<u32>{128, 128, 44}));
	ASSERT_EQ(all.size(), 300u);
	// Newest first across all three messages: all[0] is 300 * 7 = 2100 and all[299] is 7.
	for (u32 i = 0; i < 300; ++i)
		EXPECT_EQ(all[i], (300 - i) * 7) << i;
	// Sending does not finish a request: an id stays in flight until its record arrives.
	EXPECT_EQ(myMessaging->GetProfilesInFlight().Count(), 300);

	// In flight: not asked again until its record came.
	myMessaging->RequestProfileName(70, true);
	myMessaging->Update();
	EXPECT_TRUE(TakeRequests().empty());
	// The record takes 70 out of flight, and from then on it can be asked for again, although it
	// is now cached.
	DispatchPacket(AddProfile(QVH_Test::Payload().Ref(), 25, Player(u"Seventy", 70, 0)));
	myMessaging->RequestProfileName(70, true);
	myMessaging->Update();
	EXPECT_EQ(TakeRequests(), (std::vector<std::vector<u32>>{{70}}));
}

TEST_F(QVH_MessagingTest, ARequestThatIsNotUrgentWaitsTenSecondsOrForAnUrgentOne)
{
	// 0x1000 = 4096 ms are left before the wrap, so a deadline ten seconds ahead reads 10000 -
	// 4096 = 5904. A plain comparison of the two numbers would call it passed at once.
	myClock.myMilliseconds = 0xFFFFF000u; // the deadline lies past the clock's wrap
	myMessaging->RequestProfileName(5, false);
	myClock.myMilliseconds += 5000;
	// A second request five seconds later joins the first and does not push the deadline back:
	// both leave ten seconds after the first.
	myMessaging->RequestProfileName(9, false);
	myMessaging->Update();
	EXPECT_TRUE(TakeRequests().empty());
	// Just short of the deadline and, below, just past it; the exact millisecond 10000 is left
	// open.
	myClock.myMilliseconds = 0xFFFFF000u + 9999;
	myMessaging->Update();
	EXPECT_TRUE(TakeRequests().empty());
	myClock.myMilliseconds = 0xFFFFF000u + 10001;
	myMessaging->Update();
	EXPECT_EQ(TakeRequests(), (std::vector<std::vector<u32>>{{9, 5}}));

	// An urgent request takes the waiting ones along at once.
	myMessaging->RequestProfileName(3, false);
	myMessaging->RequestProfileName(4, true);
	myMessaging->Update();
	EXPECT_EQ(TakeRequests(), (std::vector<std::vector<u32>>{{4, 3}}));
}

TEST_F(QVH_MessagingTest, Message79IsHandledAsAProfileRecord)
{
	for (u16 number : {u16(25), u16(79)})
	{
		myRecorder.myProfiles.clear();
		// Puts 42 in flight, so that the last check of the loop shows the record taking it out
		// again.
		myMessaging->RequestProfileName(42, true);
		myMessaging->Update();
		TakeSent();
		// The name differs between the rounds, so in the second one the cache must hold the new
		// record and not the one left by message 25.
		const QVH_Profile record = Player(number == 25 ? u"Answer" : u"Joined", 42, 8);
		DispatchPacket(AddProfile(QVH_Test::Payload().Ref(), number, record));
		ASSERT_EQ(myRecorder.myProfiles.size(), 1u) << number;
		EXPECT_EQ(myRecorder.myProfiles[0], record) << number;
		QVH_Profile cached;
		EXPECT_TRUE(myMessaging->GetProfile(42, cached));
		EXPECT_EQ(cached, record);
		EXPECT_FALSE(myMessaging->GetProfilesInFlight().Contains(42)) << number;
	}
}

TEST_F(QVH_MessagingTest, TheOwnProfileFollowsItsClan)
{
	// Joining: the clan's information is asked for and the listeners told.
	DispatchPacket(AddProfile(QVH_Test::Payload().Ref(), 79, Player(u"Me", 1000, 55)));
	EXPECT_EQ(myOwn.myClanId, 55u);
	EXPECT_EQ(myRecorder.myClanEvents, (std::vector<std::string>{"joined"}));
	// Joining writes exactly one message: 47 with the clan's id and a zero.
	EXPECT_EQ(TakeSent().Payload(), QVH_Test::Payload().U16(47).U32(55).U32(0).myBytes);

	// Members of the own clan are listed; one who leaves, or moves to
	// another clan, is dropped.
	DispatchPacket(AddProfile(AddProfile(AddProfile(QVH_Test::Payload().Ref(), 25, Player(u"A", 7, 55)), 25,
								  Player(u"B", 3, 55)),
		25, Player(u"C", 9, 56)));
	// A and B count, C belongs to clan 56 and does not. Id 3 stands at index 0 although 7 came
	// first, so the list is not in order of arrival.
	ASSERT_EQ(myMessaging->GetClanMembers().Count(), 2);
	EXPECT_EQ(myMessaging->GetClanMembers()[0], 3u);
	DispatchPacket(AddProfile(QVH_Test::Payload().Ref(), 25, Player(u"A", 7, 0)));
	EXPECT_TRUE(myLog.Contains("7 has left my clan."));
	DispatchPacket(AddProfile(QVH_Test::Payload().Ref(), 25, Player(u"B", 3, 60)));
	EXPECT_EQ(myMessaging->GetClanMembers().Count(), 0);
	// B comes back so that the list is not empty when the own profile leaves; otherwise the check
	// for 0 members below would prove nothing.
	DispatchPacket(AddProfile(QVH_Test::Payload().Ref(), 25, Player(u"B", 3, 55)));
	EXPECT_EQ(myMessaging->GetClanMembers().Count(), 1);

	// Leaving: the list emptied, the listeners told once.
	DispatchPacket(AddProfile(QVH_Test::Payload().Ref(), 25, Player(u"Me", 1000, 0)));
	EXPECT_EQ(myRecorder.myClanEvents, (std::vector<std::string>{"joined", "left"}));
	EXPECT_TRUE(myLog.Contains("I was in a clan but was kicked by leader."));
	EXPECT_EQ(myMessaging->GetClanMembers().Count(), 0);
	EXPECT_EQ(myOwn.myClanId, 0u);
	// The same record again changes nothing, so there is no second "left".
	DispatchPacket(AddProfile(QVH_Test::Payload().Ref(), 25, Player(u"Me", 1000, 0)));
	EXPECT_EQ(myRecorder.myClanEvents.size(), 2u);
	// Covers everything since the joining: neither the members' records nor the own leaving wrote
	// a message.
	EXPECT_TRUE(TakeSent().myBytes.empty());
}

TEST_F(QVH_MessagingTest, UnknownNumbersAreLoggedAndAFailedMessageDropsTheRestOfItsPacket)
{
	// Message 42 stores its pings in the options, so they have to exist before the packet is
	// dispatched.
	QVH_OnlineOptions::Create();
	QVH_Test::Payload packet;
	// An unknown number takes only its own two bytes, so the messages behind it are still read at
	// the right place: 42 stores 20, 78 raises code 3 and 106 raises 27.
	packet.U16(23).U16(40).U16(144).U16(42).U32(20).U16(78).U8(3).U16(106);
	DispatchPacket(packet);
	for (const char* line : {"unknown delim: 23", "unknown delim: 40", "unknown delim: 144"})
		EXPECT_TRUE(myLog.Contains(line)) << line;
	EXPECT_EQ(QVH_OnlineOptions::GetInstance()->myPingsPerSecond, 20u);
	EXPECT_EQ(myRecorder.myCodes, (std::vector<u32>{3, 27}));

	struct Case
	{
		const char* myWhat;
		QVH_Test::Payload myPayload;
		// Empty when no log line is checked.
		const char* myLine;
	};
	Case cases[] = {
		{"a cut profile", QVH_Test::Payload().U16(25).Wide(u"Cut").U32(5), "corrupt data."},
		{"33 metrics", QVH_Test::Payload().U16(89).U8(0).U32(33), "FATAL ERROR (33)."},
		{"a metric cut short", QVH_Test::Payload().U16(89).U8(0).U32(1).Narrow("key"), "corrupt data."},
		{"a relayed NAT request cut short", QVH_Test::Payload().U16(110).U32(1).U32(2),
			"Could not build connection request from stream"},
		{"a NAT answer cut short", QVH_Test::Payload().U16(112).U32(1).U32(2).U8(1), "Could not build connection response from stream"},
		{"a content record list cut short", QVH_Test::Payload().U16(108).U32(2).U32(4711).U32(3).U8(1).Narrow("http://x/a.dds").U32(5),
			"Failed to parse PCC response from server"},
		{"a friends list cut short", QVH_Test::Payload().U16(27).U32(3).U32(5), "corrupt data"},
		{"an instant message cut short", QVH_Test::Payload().U16(34).U32(9).Wide(u"Brann").U32(2000), ""},
	};
	// Not const, because each payload is extended below.
	for (Case& c : cases)
	{
		myRecorder.myCodes.clear();
		myLog.Clear();
		// Had the rest been read, 106 would raise notification 27.
		c.myPayload.U16(106).U16(106);
		// In the cut profile the appended four bytes are read as the missing clan id, and the
		// record then fails at the online status. Here too HandleMessage has to answer true.
		DispatchPacket(c.myPayload);
		// An instant message cut short goes without a line.
		if (*c.myLine)
		{
			EXPECT_TRUE(myLog.Contains(c.myLine)) << c.myWhat;
		}
		EXPECT_TRUE(myRecorder.myCodes.empty()) << c.myWhat;
		// Had the reader gone on inside the broken message, its leftover bytes could have been
		// taken for message numbers.
		EXPECT_FALSE(myLog.Contains("unknown delim")) << c.myWhat;
	}
}

TEST_F(QVH_MessagingTest, NotificationsOfTheServicesCodes)
{
	// 78 passes its status on as the code, except for 1, which raises nothing. 106 and 113 have
	// fixed codes, and 141 chooses by its flag: 1 gives 25 and 0 gives 26.
	const struct
	{
		QVH_Test::Payload myPayload;
		std::vector<u32> myCodes;
	} cases[] = {
		{QVH_Test::Payload().U16(78).U8(1), {}},
		{QVH_Test::Payload().U16(78).U8(0), {0}},
		{QVH_Test::Payload().U16(78).U8(9), {9}},
		{QVH_Test::Payload().U16(106), {27}},
		{QVH_Test::Payload().U16(113), {24}},
		{QVH_Test::Payload().U16(141).U8(1), {25}},
		{QVH_Test::Payload().U16(141).U8(0), {26}},
	};
	for (const auto& c : cases)
	{
		myRecorder.myCodes.clear();
		DispatchPacket(c.myPayload);
		EXPECT_EQ(myRecorder.myCodes, c.myCodes) << c.myPayload.myBytes[2];
	}
}

TEST_F(QVH_MessagingTest, ListenersRemovedInsideACallbackAreNotCalled)
{
	// Removes itself and a second listener from inside the callback, that is, while the service is
	// going through its list.
	struct Remover : QVH_IProfileListener
	{
		bool ReceiveProfileUpdate(const QVH_Profile&) override
		{
			++myCalls;
			QVH_Messaging::GetInstance()->RemoveProfileListener(this);
			QVH_Messaging::GetInstance()->RemoveProfileListener(myOther);
			return true;
		}
		QVH_IProfileListener* myOther = nullptr;
		int myCalls = 0;
	};
	Remover first;
	Remover second;
	first.myOther = &second;
	// Taken out and added again behind the other two, so that the removals happen in front of it
	// and must not make the service skip it.
	myMessaging->RemoveProfileListener(&myRecorder);
	myMessaging->AddProfileListener(&first);
	myMessaging->AddProfileListener(&second);
	myMessaging->AddProfileListener(&myRecorder);
	// Adding a listener twice has no effect: the two records below give two entries, not four.
	myMessaging->AddProfileListener(&myRecorder);
	DispatchPacket(AddProfile(AddProfile(QVH_Test::Payload().Ref(), 25, Player(u"X", 1, 0)), 25,
		Player(u"Y", 2, 0)));
	EXPECT_EQ(first.myCalls, 1);
	// It was still registered when the first record came in, but was removed before its turn.
	EXPECT_EQ(second.myCalls, 0);
	EXPECT_EQ(myRecorder.myProfiles.size(), 2u);
}

TEST_F(QVH_MessagingTest, SeventyMetricsLeaveAs3232And6TheLastFirst)
{
	std::vector<QVH_ClientMetric> metrics;
	for (int i = 0; i < 70; ++i)
		metrics.emplace_back(("k" + std::to_string(i)).c_str(), std::to_string(i * 10).c_str());
	myMessaging->UpdateClientMetrics(4, metrics.data(), u32(metrics.size()));
	QVH_Test::Payload expected;
	// Counts down through all three messages, 69 to 38, 37 to 6 and 5 to 0; each message repeats
	// the number and the context and has its own count.
	int next = 69;
	for (u32 count : {32u, 32u, 6u})
	{
		expected.U16(90).U8(4).U32(count);
		for (u32 i = 0; i < count; ++i, --next)
			expected.Narrow("k" + std::to_string(next)).Narrow(std::to_string(next * 10));
	}
	EXPECT_EQ(TakeSent().Payload(), expected.myBytes);

	// No metrics at all still make one message, with a count of 0.
	myMessaging->UpdateClientMetrics(4, nullptr, 0);
	EXPECT_EQ(TakeSent().Payload(), QVH_Test::Payload().U16(90).U8(4).U32(0).myBytes);
}

TEST_F(QVH_MessagingTest, StoredMetricsReachContextZerosListener)
{
	// Nobody has asked for metrics yet, so these are dropped with a log line.
	DispatchPacket(QVH_Test::Payload().U16(89).U8(0).U32(1).Narrow("a").Narrow("b"));
	EXPECT_TRUE(myLog.Contains("No listener. Ignoring."));

	// Does two things: it registers the listener and asks the service for the metrics of context
	// 0.
	myMessaging->GetClientMetrics(&myRecorder);
	EXPECT_EQ(TakeSent().Payload(), QVH_Test::Payload().U16(89).U8(0).myBytes);
	QVH_Test::Payload answer;
	// 32 is accepted in full, while a count of 33 is refused as a fatal error.
	answer.U16(89).U8(0).U32(32);
	for (int i = 0; i < 32; ++i)
		answer.Narrow("k" + std::to_string(i)).Narrow("v");
	DispatchPacket(answer);
	EXPECT_EQ(myRecorder.myMetricContext, 0);
	ASSERT_EQ(myRecorder.myMetrics.size(), 32u);
	EXPECT_EQ(myRecorder.myMetrics[31], "k31=v");
}

TEST_F(QVH_MessagingTest, TheCommunicationWordIsSentOnlyWhenItChanged)
{
	// Messages 38 and 42 below store what they bring in these options.
	QVH_OnlineOptions* options = QVH_OnlineOptions::Create();
	// Nothing sent yet: even a word of 0 goes.
	myMessaging->SetCommunicationsOptions(0);
	myMessaging->SetCommunicationsOptions(0);
	myMessaging->SetCommunicationsOptions(0x2001);
	myMessaging->SetCommunicationsOptions(0x2001);
	// Four calls but two messages, since each repeated word is held back.
	EXPECT_EQ(TakeSent().Payload(), QVH_Test::Payload().U16(36).U32(0).U16(36).U32(0x2001).myBytes);

	myMessaging->GetCommunicationOptions();
	EXPECT_EQ(TakeSent().Payload(), QVH_Test::Payload().U16(37).myBytes);
	// Bit 12 alone is set, so the invitation option turns on and the content flag, which has
	// another bit, is off.
	DispatchPacket(QVH_Test::Payload().U16(38).U32(1u << 12));
	EXPECT_EQ(options->myClanInvitesFromFriendsOnly, 1u);
	EXPECT_FALSE(options->myShowContentFlag);

	// Kept between 1 and 100. -3 travels as 0xFFFFFFFD and has to be read as signed: as an
	// unsigned number it would end up at 100 and not at 1.
	for (const auto& [given, kept] : {std::pair<s32, u32>{-3, 1}, {0, 1}, {55, 55}, {500, 100}})
	{
		DispatchPacket(QVH_Test::Payload().U16(42).U32(u32(given)));
		EXPECT_EQ(options->myPingsPerSecond, kept) << given;
	}
}

TEST_F(QVH_MessagingTest, TheSmallerRequestsAndKeptValues)
{
	myMessaging->SendOnlineReady();
	myMessaging->ReportAbuse(77, u"rude", 2);
	// 72 characters go in and the first 62 are sent, so the expected text is nothing but the
	// letter a.
	myMessaging->RecruitFriend((std::string(70, 'a') + "@x").c_str());
	QVH_Test::Payload expected;
	expected.U16(106).U32(0).U32(0).U16(113).U32(77).Wide(u"rude").U8(2).U16(140).Narrow(std::string(62, 'a'));
	EXPECT_EQ(TakeSent().Payload(), expected.myBytes);

	u8 settings[4];
	u32 values[3];
	// Until the service has sent these values, both getters answer false.
	EXPECT_FALSE(myMessaging->GetImSettings(settings));
	EXPECT_FALSE(myMessaging->GetKeptValues(values));
	// Both messages share one packet: 39 carries four single bytes, 130 three u32 values. The last
	// element of each is checked, which shows that they were read to their end.
	DispatchPacket(QVH_Test::Payload().U16(39).U8(1).U8(2).U8(3).U8(4).U16(130).U32(5).U32(6).U32(7));
	EXPECT_TRUE(myMessaging->GetImSettings(settings));
	EXPECT_EQ(settings[3], 4);
	EXPECT_TRUE(myMessaging->GetKeptValues(values));
	EXPECT_EQ(values[2], 7u);
}
