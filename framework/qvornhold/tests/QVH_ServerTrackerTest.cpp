// The server tracker's messages laid out by hand: what each sends back,
// what a malformed one does, listeners that answer false, the map cycles
// of the favourites file and the caps on what the service lists.
#include "QVH_ServerTracker.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"
#include "QVH_TrackerHeard.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using QVH_Test::Payload;

// All four 16-bit parts differ, so halves written or read in the wrong order give another hash.
constexpr u64 LISTED_CYCLE = 0x1111222233334444ull;

// The low half goes first: LISTED_CYCLE is written as 0x33334444, then 0x11112222. The payload is
// returned so that calls can be chained.
Payload& PutU64(Payload& aPayload, u64 aValue)
{
	return aPayload.U32(u32(aValue)).U32(u32(aValue >> 32));
}

// A complete message 172. Nothing optional follows the last byte, so taking off that one byte is
// enough to make it malformed.
Payload BriefPayload(u32 aServerId, u64 aCycle)
{
	Payload payload;
	payload.Wide(u"Dock").U32(0x0100007Fu).U32(0).U32(aServerId).U16(22993);
	PutU64(payload, aCycle).U8(1).U8(0);
	return payload;
}

// A complete message 173. A trailer of 0 marks it as good; with 1 the tracker reads it to its end
// and drops it as garbled.
Payload FullPayload(u32 aServerId, u64 aCycle, u32 aTrailer)
{
	Payload payload;
	payload.U32(34).U16(0);
	PutU64(payload, 5);
	PutU64(payload, aCycle).Wide(u"Pier").U16(22991).U8(8).U8(1).U8(0);
	for (int flag = 0; flag < 6; ++flag)
		payload.U8(0);
	payload.U8(2).U32(0x0100007Fu).U32(0).U16(22993).U32(0).U32(aServerId).U32(0).U32(0).U32(0);
	// The first player: the 1001 is read back as myPlayers[0].myProfileId.
	payload.U32(1001).U32(7);
	return payload.U32(aTrailer);
}

// The 16-bit count always matches someMaps; tests that want a mismatch cut bytes off afterwards.
// Each name ends in the hash's last decimal digit, so map 4 is "Map4" and map 12 is "Map2".
Payload CyclePayload(u64 aCycle, std::vector<u64> someMaps)
{
	Payload payload;
	PutU64(payload, aCycle).U16(u16(someMaps.size()));
	for (u64 map : someMaps)
		PutU64(payload, map).Wide(u"Map" + std::u16string(1, char16_t(u'0' + map % 10)));
	return payload;
}

class QVH_ServerTrackerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		QVH_Clock::Set(&myClock);
		myTracker = std::make_unique<QVH_ServerTracker>(myOutgoing);
	}
	void TearDown() override
	{
		// The tracker goes first, while the clock is still set and myHeard, which is declared
		// after it, still exists.
		myTracker.reset();
		// Map names are static and outlive the tracker; left in place, they would let a later test
		// find names it never received.
		QVH_ServerTracker::ForgetMapNames();
		QVH_Clock::Set(nullptr);
	}
	// As the master connection hands a message over: its number read.
	bool Handle(const Payload& aPayload, u16 aNumber)
	{
		// Puts the number in front and reads it off again, so the tracker gets the reader just
		// behind it. myAtEndFlag then tells whether this message was read to its end, and is
		// overwritten by the next call.
		Payload message;
		message.U16(aNumber).myBytes.insert(message.myBytes.end(), aPayload.myBytes.begin(), aPayload.myBytes.end());
		std::unique_ptr<QN_ReadMessage> reader = message.Reader();
		u16 number = 0;
		EXPECT_TRUE(reader->ReadDelimiter(number));
		const bool handledFlag = myTracker->HandleMessage(*reader, aNumber);
		myAtEndFlag = reader->AtEnd();
		return handledFlag;
	}
	// What the tracker wrote since the last call, as payload bytes.
	std::vector<u8> Written()
	{
		std::vector<u8> bytes = QVH_Test::PayloadsOf(QVH_Test::BytesOf(myOutgoing));
		// Without this the next call would return the old requests again.
		myOutgoing.Clear();
		return bytes;
	}

	QVH_Test::BareValues myBare;
	LogCapture myLog;
	QVH_TestClock myClock;
	QN_WriteMessage myOutgoing{QVH_Test::CAPACITY};
	std::unique_ptr<QVH_ServerTracker> myTracker;
	QVH_Test::TrackerHeard myHeard;
	bool myAtEndFlag = false;
};
} // namespace

TEST_F(QVH_ServerTrackerTest, ListedServersAskForTheirCycleOnceAndWaitForItsMaps)
{
	// No listeners: the count and the servers are still read and pinged.
	Payload total;
	total.U32(2);
	ASSERT_TRUE(Handle(total, 171));
	EXPECT_TRUE(myAtEndFlag);
	ASSERT_TRUE(Handle(BriefPayload(41, LISTED_CYCLE), 172));
	EXPECT_TRUE(myAtEndFlag);
	ASSERT_TRUE(Handle(BriefPayload(42, LISTED_CYCLE), 172));
	// Both servers are queued although their cycle has no maps yet; it is the answers that have to
	// wait, as the false below shows.
	EXPECT_EQ(myTracker->GetQueuedPingCount(), 2);
	EXPECT_TRUE(myTracker->HasListedServers());
	EXPECT_FALSE(myTracker->CanReceivePingAnswers());
	// Two servers share the cycle but only one request 181 is written, the number and eight bytes
	// of hash.
	Payload ask;
	ask.U16(181);
	PutU64(ask, LISTED_CYCLE);
	EXPECT_EQ(Written(), ask.myBytes);

	// A full information of a cycle being asked for counts as known.
	myTracker->AddListener(&myHeard);
	ASSERT_TRUE(Handle(FullPayload(43, LISTED_CYCLE, 0), 173));
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"full 43 ping 1000 radar 0 none"}));
	EXPECT_EQ(myHeard.myLastFull.myPlayers[0].myProfileId, 1001u);
	// One of a new cycle waits for it, and is named by it.
	ASSERT_TRUE(Handle(FullPayload(44, 99, 0), 173));
	// Cycle 99 has not been asked for before, so the information is held back, and the cycle
	// message delivers it.
	EXPECT_EQ(myTracker->GetPendingFullInfoCount(), 1);
	ASSERT_TRUE(Handle(CyclePayload(99, {3, 4}), 182));
	EXPECT_EQ(myHeard.myLines.back(), "full 44 ping 1000 radar 0 none");
	EXPECT_EQ(myTracker->GetPendingFullInfoCount(), 0);
	EXPECT_EQ(std::u16string(QVH_ServerTracker::GetMapName(4)), u"Map4");

	// A repeated list adds no map twice; an unasked one is taken.
	ASSERT_TRUE(Handle(CyclePayload(99, {3, 4, 5}), 182));
	// Still 2 although map 5 is new: a cycle that already has its maps takes no more from a later
	// list.
	EXPECT_EQ(myTracker->GetMapCycle(99)->myMapHashes.Count(), 2);
	// Its names are learned all the same.
	EXPECT_EQ(std::u16string(QVH_ServerTracker::GetMapName(5)), u"Map5");
	ASSERT_TRUE(Handle(CyclePayload(77, {7}), 182));
	// Counted over the whole test, so the repeated list for 99, which had been asked for, did not
	// log this; only 77 did.
	EXPECT_EQ(1, myLog.CountContaining("Received cycle map list that was not requested! This is odd."));
	EXPECT_EQ(myTracker->GetMapCycle(77)->myMapHashes.Count(), 1);
}

TEST_F(QVH_ServerTrackerTest, MalformedMessagesAreProtocolErrorsAndOthersAreSkipped)
{
	// myHandledFlag false stands for a protocol error; true means the message was dealt with or
	// skipped. A null myLog leaves the log unchecked.
	struct Case
	{
		const char* myWhat;
		u16 myNumber;
		Payload myPayload;
		bool myHandledFlag;
		const char* myLog;
	};
	Payload cutBrief = BriefPayload(1, 2);
	cutBrief.myBytes.pop_back();
	Payload cutFull = FullPayload(1, 2, 0);
	// Six bytes take away the four of the trailer and half of the value before it.
	cutFull.myBytes.resize(cutFull.myBytes.size() - 6);
	Payload cutCycle = CyclePayload(5, {1, 2});
	// Three bytes end the message inside the second map's name, so the first map is still whole.
	cutCycle.myBytes.resize(cutCycle.myBytes.size() - 3);
	Payload fiveBytes;
	// Too short for the eight bytes of a cycle hash, which fails 182; for the skipped numbers it
	// is just content that has to be read past.
	fiveBytes.U32(1).U8(0);
	Payload found;
	found.U32(1);
	const Case cases[] = {
		{"171 without its count", 171, Payload(), false, "number of servers protocol error"},
		{"172 cut", 172, cutBrief, false, "short server info protocol error"},
		{"173 cut", 173, cutFull, false, "full server info protocol error"},
		{"173 with a trailer of 1", 173, FullPayload(9, 2, 1), true, "Got garbled data"},
		{"182 without its count", 182, fiveBytes, false, "cycle map list protocol error"},
		{"182 cut in its second map", 182, cutCycle, false, "cycle map list cut short after 1 of 2 maps"},
		{"194 found without the server", 194, found, false, "player server protocol error"},
		{"176 from the service", 176, fiveBytes, true, "Unsupported client side command."},
		{"an unknown number", 179, fiveBytes, true, "Unknown command."},
		{"206", 206, fiveBytes, true, nullptr},
	};
	myTracker->AddListener(&myHeard);
	for (const Case& c : cases)
	{
		EXPECT_EQ(Handle(c.myPayload, c.myNumber), c.myHandledFlag) << c.myWhat;
		if (c.myHandledFlag)
		{
			// Bytes left over would be taken for the next message's number.
			EXPECT_TRUE(myAtEndFlag) << c.myWhat << ": the rest is skipped";
		}
		if (c.myLog)
		{
			// The log is not cleared between rows, so each text has to come from its own row and
			// from no other.
			EXPECT_EQ(1, myLog.CountContaining(c.myLog)) << c.myWhat;
		}
	}
	EXPECT_EQ(myHeard.Count("full "), 0u);
	// The maps before the cut were taken.
	EXPECT_EQ(myTracker->GetMapCycle(5)->myMapHashes.Count(), 1);
}

TEST_F(QVH_ServerTrackerTest, AListenerThatAnswersFalseIsRemovedAndTheOthersStillHear)
{
	QVH_Test::TrackerHeard refusing;
	refusing.myKeepFlag = false;
	myTracker->AddListener(&refusing);
	myTracker->AddListener(&myHeard);
	myTracker->AddListener(&myHeard);
	// myHeard was added twice but is counted once, so it will not hear things double.
	EXPECT_EQ(myTracker->GetListenerCount(), 2);
	// The maps come first, so that the full informations are delivered at once and not held back.
	ASSERT_TRUE(Handle(CyclePayload(8, {1}), 182));
	ASSERT_TRUE(Handle(FullPayload(50, 8, 0), 173));
	ASSERT_TRUE(Handle(FullPayload(51, 8, 0), 173));
	// The refusing listener hears server 50 and is gone before 51. It stands ahead of myHeard,
	// whose two lines show that removing it during delivery skips nobody.
	EXPECT_EQ(refusing.myLines, (std::vector<std::string>{"full 50 ping 1000 radar 0 none"}));
	EXPECT_EQ(myHeard.Count("full "), 2u);
	EXPECT_EQ(myTracker->GetListenerCount(), 1);
}

TEST_F(QVH_ServerTrackerTest, RequestsCarryTheirNumbersAndVersions)
{
	myTracker->GetServerIdentifiedBy(0x01020304u);
	Payload one;
	// The id's four bytes all differ, which exposes a wrong byte order; 34 is also the number a
	// full information starts with.
	one.U16(177).U32(0x01020304u).U32(34).U32(126);
	EXPECT_EQ(Written(), one.myBytes);
	std::vector<u32> ids(300);
	for (u32 i = 0; i < ids.size(); ++i)
		ids[i] = i + 1;
	myTracker->GetServersIdentifiedBy(ids.data(), s32(ids.size()));
	std::vector<u8> many = Written();
	// The count is a single byte, so of 300 ids only the first 255 are sent: 2 bytes of number, 1
	// of count, 8 for two 32-bit values and 1020 of ids, 1031 in all. The last four bytes are 255,
	// 0, 0, 0, the id 255.
	ASSERT_EQ(many.size(), 2u + 1 + 8 + 255 * 4);
	EXPECT_EQ(many[2], 255);
	EXPECT_EQ(many.back(), 0);
	EXPECT_EQ(many[many.size() - 4], 255);
}

TEST_F(QVH_ServerTrackerTest, TheFavouritesMapCyclesTravelAndACountBeyondTheBytesStops)
{
	ASSERT_TRUE(Handle(CyclePayload(1, {11, 12}), 182));
	ASSERT_TRUE(Handle(CyclePayload(2, {}), 182));
	ASSERT_TRUE(Handle(BriefPayload(3, 2), 172));
	QN_WriteMessage file(QVH_Test::CAPACITY);
	// Stands in for the number that ReadBack reads off before it hands the reader to
	// ReadMapCycles.
	file.WriteDelimiter(2);
	myTracker->WriteMapCycles(file);
	std::vector<u8> bytes = QVH_Test::BytesOf(file);

	// Has its own cycle table, so whatever it knows can only come from the bytes read back.
	QVH_ServerTracker other(myOutgoing);
	auto ReadBack = [&](const std::vector<u8>& aBytes) {
		QN_ReadMessage reader(QVH_Test::CAPACITY);
		EXPECT_EQ(reader.BuildMe(aBytes.data(), u32(aBytes.size())), aBytes.size());
		u16 number = 0;
		EXPECT_TRUE(reader.ReadDelimiter(number));
		other.ReadMapCycles(reader);
	};
	ReadBack(bytes);
	ASSERT_NE(other.GetMapCycle(1), nullptr);
	EXPECT_EQ(other.GetMapCycle(1)->myMapHashes[1], 12u);
	// The cycle asked for and still empty travels too.
	ASSERT_NE(other.GetMapCycle(2), nullptr);
	EXPECT_EQ(other.GetMapCycle(2)->myMapHashes.Count(), 0);

	// 2 cycles of which the second announces 4 billion maps: the first
	// stays, the second goes, nothing reserves room for the count.
	Payload cut;
	// In the file the counts are 32 bits wide and maps are bare hashes without names, unlike
	// message 182.
	cut.U16(2).U32(2);
	PutU64(cut, 6).U32(1);
	PutU64(cut, 61);
	PutU64(cut, 7).U32(0xFFFFFFF0u);
	PutU64(cut, 71);
	ReadBack(cut.Packet());
	EXPECT_NE(other.GetMapCycle(6), nullptr);
	EXPECT_EQ(other.GetMapCycle(7), nullptr);
	// Cycle 1 came from the first ReadBack; reading replaces the table and does not add to it.
	EXPECT_EQ(other.GetMapCycle(1), nullptr);
	EXPECT_EQ(1, myLog.CountContaining("Map cycles cut short after 1 of 2"));
}

TEST_F(QVH_ServerTrackerTest, WhatTheServiceListsIsCapped)
{
	// The loop runs one past the limit, so exactly one pinger is refused and logged.
	for (s32 i = 0; i <= QVH_ServerTracker::MAX_QUEUED_PINGS; ++i)
		myTracker->AddPinger(0x0100007Fu, u16(i), false);
	EXPECT_EQ(myTracker->GetQueuedPingCount(), QVH_ServerTracker::MAX_QUEUED_PINGS);
	EXPECT_EQ(1, myLog.CountContaining("Ping queue full"));
	// Every server brings a new id and a new cycle, MAX_MAP_CYCLES + 1 in all. Each message must
	// still return true: a full table costs the entry, not the connection.
	for (u32 i = 0; i <= QVH_ServerTracker::MAX_MAP_CYCLES; ++i)
		ASSERT_TRUE(Handle(BriefPayload(i, 1000 + i), 172));
	EXPECT_EQ(1, myLog.CountContaining("Map cycle table full"));
	EXPECT_EQ(1, myLog.CountContaining("Server table full"));
	// The cycle refused is the last one; those already in the table are not pushed out for it.
	EXPECT_EQ(myTracker->GetMapCycle(1000 + QVH_ServerTracker::MAX_MAP_CYCLES), nullptr);
}
