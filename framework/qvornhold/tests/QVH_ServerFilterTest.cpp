// The server filter and the friends-ladder messages against the bytes of
// the test service's encoder (fixtures/tracked_records.hex), and the
// automatic match's choice of the best server and its settling on the
// test's clock.
#include "QVH_AutoMatch.h"
#include "QVH_FriendsLadderProtocol.h"
#include "QVH_RecordFixtures.h"
#include "QVH_ServerFilter.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestClock.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using QVH_Test::HexOfRecord;
using QVH_Test::ReaderOfHex;
using QVH_Test::RecordFixture;
using Filter = QVH_ServerFilter;
using ServerInfo = QVH_IServerTrackerListener::ServerInfo;
} // namespace

// Each filter is checked as a whole record in hex, so a criterion that is missing, added or moved
// fails the comparison. The getters then check the reading side on its own.
TEST(QVH_ServerFilter, WritesThePresentCriteriaInBitOrderAndReadsThemBack)
{
	QVH_Test::BareValues bare;
	const Filter empty;
	EXPECT_EQ(HexOfRecord(empty), RecordFixture("filter_empty"));

	Filter all;
	all.SetFlag(Filter::DEDICATED, true);
	all.SetFlag(Filter::RANKED, false);
	all.SetFlag(Filter::RANK_BALANCED, true);
	all.SetFlag(Filter::DOMINATION, true);
	all.SetFlag(Filter::ASSAULT, false);
	all.SetFlag(Filter::TUG_OF_WAR, true);
	all.SetNumber(Filter::PLAYERS, 16);
	all.SetNumber(Filter::SLOTS, 2);
	all.SetNumber(Filter::POPULATION, Filter::POPULATION_NOT_FULL_NOT_EMPTY);
	all.SetFlag(Filter::FURTHER_FLAG, true);
	all.SetText(Filter::MAP_NAME, u"Harbor");
	all.SetText(Filter::SERVER_NAME, u"  My Server  ");
	all.SetFlag(Filter::PASSWORD, false);
	all.SetFlag(Filter::MOD, true);
	// The name goes trimmed and lower-cased; the record keeps it as typed.
	EXPECT_EQ(HexOfRecord(all), RecordFixture("filter_all"));
	EXPECT_EQ(std::u16string(all.GetText(Filter::SERVER_NAME)), u"  My Server  ");

	Filter anyPopulation;
	// POPULATION_ANY is a criterion that is set, not the lack of one: it has a fixture of its own,
	// and Has(POPULATION) is true once that record is read back.
	anyPopulation.SetNumber(Filter::POPULATION, Filter::POPULATION_ANY);
	EXPECT_EQ(HexOfRecord(anyPopulation), RecordFixture("filter_population_any"));

	Filter read;
	// MOD starts out false here, so the true expected below can only have come from the record.
	read.SetFlag(Filter::MOD, false);
	ASSERT_TRUE(read.FromStream(*ReaderOfHex(RecordFixture("filter_all"))));
	EXPECT_EQ(std::u16string(read.GetText(Filter::SERVER_NAME)), u"my server");
	EXPECT_TRUE(read.GetFlag(Filter::MOD));
	EXPECT_EQ(read.GetNumber(Filter::SLOTS), 2);
	// The same object is read into twice. MOD, present after the first record, must be gone after
	// the second, so FromStream replaces the old criteria and does not merge into them.
	ASSERT_TRUE(read.FromStream(*ReaderOfHex(RecordFixture("filter_population_any"))));
	EXPECT_TRUE(read.Has(Filter::POPULATION));
	EXPECT_FALSE(read.Has(Filter::MOD));
	// A copy takes the source's criteria, absent ones included.
	Filter copy = all;
	copy = anyPopulation;
	EXPECT_EQ(HexOfRecord(copy), RecordFixture("filter_population_any"));

	const std::string whole = RecordFixture("filter_all");
	// Two hex digits are one byte, so this record lacks just its last byte and must be refused.
	EXPECT_FALSE(Filter().FromStream(*ReaderOfHex(whole.substr(0, whole.size() - 2))));
}

TEST(QVH_FriendsLadderProtocol, RequestAndAnswerTravelAsTheServiceHasThem)
{
	QVH_Test::BareValues bare;
	LogCapture log;
	QVH_FriendsLadderProtocol::FriendsLadderReq request;
	request.myRequestId = 9;
	// 1001 is added twice, so the comparison with the fixture also pins down how a repeated id is
	// written.
	for (u32 id : {1001u, 1002u, 1001u, 1003u})
		request.AddFriend(id);
	// The request is the whole message, its number first.
	{
		QN_WriteMessage message(QVH_Test::CAPACITY);
		request.ToStream(message);
		// The request writes its own number, so the payload is compared from its first byte;
		// HexWritten would frame it with RECORD_NUMBER and drop those two bytes.
		EXPECT_EQ(QVH_Test::HexOf(QVH_Test::PayloadsOf(QVH_Test::BytesOf(message))), "b900" + RecordFixture("friends_request"));
	}
	QVH_FriendsLadderProtocol::FriendsLadderReq tooMany;
	// With 641 friends ToStream writes no bytes at all, not a shortened list, and the log line is
	// the only sign of it.
	for (u32 id = 1; id <= 641; ++id)
		tooMany.AddFriend(id);
	QN_WriteMessage none(QVH_Test::CAPACITY);
	tooMany.ToStream(none);
	EXPECT_TRUE(QVH_Test::BytesOf(none).empty());
	EXPECT_TRUE(log.Contains("too many friends in this FriendsLadderReq, bailing out"));

	QVH_FriendsLadderProtocol::FriendsLadderRsp answer;
	ASSERT_TRUE(answer.FromStream(*ReaderOfHex(RecordFixture("friends_answer"))));
	EXPECT_EQ(answer.myRequestId, 9u);
	ASSERT_EQ(answer.myEntries.Count(), 2);
	EXPECT_EQ(answer.myEntries[1].myScore, 9u);
	// Cut in the second entry: the first stays.
	const std::string hex = RecordFixture("friends_answer");
	QVH_FriendsLadderProtocol::FriendsLadderRsp cut;
	// A false result does not mean an empty answer: entries read before the cut remain in
	// myEntries.
	EXPECT_FALSE(cut.FromStream(*ReaderOfHex(hex.substr(0, hex.size() - 2))));
	EXPECT_EQ(cut.myEntries.Count(), 1);

	// Highest score first, and equal scores keep the order they were added in: 5, 9, 5, 7 for ids
	// 1 to 4 gives 2, 4, 1, 3.
	QVH_FriendsLadderProtocol::FriendsLadderRsp sorted;
	sorted.AddEntry(1, 5);
	sorted.AddEntry(2, 9);
	sorted.AddEntry(3, 5);
	sorted.AddEntry(4, 7);
	sorted.SortByScore();
	const u32 order[] = {2, 4, 1, 3};
	for (s32 i = 0; i < 4; ++i)
		EXPECT_EQ(sorted.myEntries[i].myProfileId, order[i]) << i;
}

namespace
{
// Scores a server by its myModId, which Server() below fills from aScore, so a test picks each
// score directly. The default rejected id 0 matches none of the servers used here.
class Acceptor : public QVH_AutoMatch::ServerAcceptor
{
public:
	bool AcceptServer(const ServerInfo& aServer) override { return aServer.myServerId != myRejectedId; }
	s32 ScoreServer(const ServerInfo& aServer) override { return s32(aServer.myModId); }
	u32 myRejectedId = 0;
};

ServerInfo Server(u32 anId, s32 aScore, u8 aPlayers, u8 aMax)
{
	ServerInfo server;
	server.myServerId = anId;
	server.myModId = u32(aScore);
	server.myPlayerCount = aPlayers;
	server.myMaxPlayers = aMax;
	return server;
}

class QVH_AutoMatchTest : public ::testing::Test
{
protected:
	void SetUp() override { QVH_Clock::Set(&myClock); }
	// A match local to a test body is destroyed before this runs, so it can still take itself off
	// the tracker's listeners.
	void TearDown() override
	{
		QVH_ServerTracker::Destroy();
		QVH_Clock::Set(nullptr);
	}

	QVH_Test::BareValues myBare;
	LogCapture myLog;
	QVH_TestClock myClock;
	QN_WriteMessage myOutgoing{QVH_Test::CAPACITY};
	Acceptor myAcceptor;
};
} // namespace

TEST_F(QVH_AutoMatchTest, KeepsTheFirstBestNotFullServerAndSettlesAfterFiveQuietSeconds)
{
	QVH_AutoMatch match(&myAcceptor);
	// No tracker exists yet, so the search cannot begin; the same call succeeds once one is
	// created.
	EXPECT_FALSE(match.BeginAutomatchSearch(1200, Filter()));
	QVH_ServerTracker* tracker = QVH_ServerTracker::Create(myOutgoing);
	ASSERT_TRUE(match.BeginAutomatchSearch(1200, Filter()));
	EXPECT_EQ(tracker->GetListenerCount(), 1);
	EXPECT_TRUE(tracker->IsDownloading());

	EXPECT_TRUE(match.ReceiveMatchingServer(Server(1, 0, 2, 8)));  // -1 < 0: best
	EXPECT_TRUE(match.ReceiveMatchingServer(Server(2, 0, 3, 8)));  // equal: not
	// True does not mean the server was chosen: the equal and the full one get it too. It turns
	// false once the search has settled.
	EXPECT_TRUE(match.ReceiveMatchingServer(Server(3, 50, 8, 8))); // full: never
	f32 progress = 0.0f;
	ServerInfo best;
	ASSERT_TRUE(match.GetBestServer(progress, best));
	EXPECT_EQ(best.myServerId, 1u);
	EXPECT_EQ(progress, 1.0f);
	EXPECT_EQ(1, myLog.CountContaining("Best serverscore is 0 for server 1"));
	// Each score equals its id, so every server beats the one before and 9 ends up best.
	for (u32 id = 4; id < 10; ++id)
		(void)match.ReceiveMatchingServer(Server(id, s32(id), 1, 8));
	ASSERT_TRUE(match.GetBestServer(progress, best));
	EXPECT_EQ(best.myServerId, 9u);
	// The clock has not moved since the search began, so the drop from 1 to 1/3 comes from the
	// servers received, nine by now.
	EXPECT_FLOAT_EQ(progress, 1.0f / 3.0f);

	// Rejected servers keep no search alive: 5 s after the last accepted
	// one it settles and stops listening.
	myAcceptor.myRejectedId = 10;
	// Server 10 arrives 4999 ms after the last accepted one. If it restarted the wait, the search
	// would not settle 1 ms later; if it were scored, its 99 would beat server 9.
	myClock.myMilliseconds += 4999;
	(void)match.ReceiveMatchingServer(Server(10, 99, 1, 8));
	ASSERT_TRUE(match.GetBestServer(progress, best));
	EXPECT_GT(progress, 0.0f);
	myClock.myMilliseconds += 1;
	// The call that finds the five seconds over still returns the best server, with a progress of
	// -1 as the sign that the search has ended.
	ASSERT_TRUE(match.GetBestServer(progress, best));
	EXPECT_EQ(progress, -1.0f);
	EXPECT_EQ(best.myServerId, 9u);
	EXPECT_FALSE(match.IsSearching());
	EXPECT_EQ(tracker->GetListenerCount(), 0);
	EXPECT_FALSE(match.ReceiveMatchingServer(Server(11, 500, 1, 8)));
}

// Covers a search that no server has answered: just short of five seconds there is no best server,
// progress is still 1 and the match goes on listening.
TEST_F(QVH_AutoMatchTest, AYoungSearchNeverSettlesAndADestroyedOneLeavesTheTracker)
{
	QVH_ServerTracker* tracker = QVH_ServerTracker::Create(myOutgoing);
	{
		// The inner scope destroys the match in mid-search while the tracker lives on. Its
		// listener entry must go with it, or the tracker would keep a pointer to a dead object.
		QVH_AutoMatch match(&myAcceptor);
		ASSERT_TRUE(match.BeginAutomatchSearch(0, Filter()));
		f32 progress = 0.0f;
		ServerInfo best;
		myClock.myMilliseconds += 4999;
		EXPECT_FALSE(match.GetBestServer(progress, best));
		EXPECT_EQ(progress, 1.0f);
		EXPECT_TRUE(match.IsSearching());
		EXPECT_EQ(tracker->GetListenerCount(), 1);
	}
	EXPECT_EQ(tracker->GetListenerCount(), 0);
}
