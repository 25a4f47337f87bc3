// The server tracker's ladders, statistics, decorations and clan-match
// histories: each request against the test service (tools/onlinesvc,
// ladders.py) and its answer at the listener; then crafted answers the
// service would not send, straight into the tracker's dispatch.
#include "LogCapture.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanMatchHistoryProtocol.h"
#include "QVH_IClanLadderListener.h"
#include "QVH_IClanMatchHistoryListener.h"
#include "QVH_IDecorationListener.h"
#include "QVH_IFriendsLadderListener.h"
#include "QVH_IPlayerLadderListener.h"
#include "QVH_IStatsListerner.h"
#include "QVH_MasterConnection.h"
#include "QVH_OnlineSettings.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestClock.h"
#include "QVH_TestConnection.h"
#include "QVH_TestMessages.h"
#include "QVH_TestService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Narrows each UTF-16 unit to one char, which keeps only ASCII text intact; the names these tests
// compare are ASCII. The loop reads through aText at once, so it must not be null.
std::string LadderText(const char16_t* aText)
{
	std::string text;
	for (; *aText; ++aText)
		text += char(*aText);
	return text;
}

// Writes the entries in list order as level/stars, so a test sees order and values in one string.
// An empty list ends at the colon, as in "clan medals 31:".
std::string Decorations(const char* aKind, const QVH_IDecorationListener::DecorationList& aList)
{
	std::string line = std::string(aKind) + " " + std::to_string(aList.myId) + ":";
	for (const QVH_IDecorationListener::DecorationList::Entry& entry : aList.myEntries)
		line += " " + std::to_string(entry.myLevel) + "/" + std::to_string(entry.myStars);
	return line;
}

// Every listener of the tracker's ladders; each call a line.
class LadderHeard : public QVH_IClanLadderListener,
					public QVH_IPlayerLadderListener,
					public QVH_IDecorationListener,
					public QVH_IStatsListerner,
					public QVH_IClanMatchHistoryListener,
					public QVH_IFriendsLadderListener
{
public:
	void ReceiveClanLadderEntry(u32 aPlace, u32 aTotal, u32 aScore, const LadderEntry& anEntry) override
	{
		// Gives place/total, score, name, [tag] and clan id, for example "clan 1/2 1200 Harbor
		// Rats [HR] 31".
		myLines.push_back("clan " + std::to_string(aPlace) + "/" + std::to_string(aTotal) + " " + std::to_string(aScore) + " "
			+ LadderText(anEntry.myName.GetText()) + " [" + LadderText(anEntry.myTag.GetText()) + "] " + std::to_string(anEntry.myClanId));
	}
	void ReceiveClanLadderEnd() override { myLines.push_back("clan end"); }
	void ReceiveWinningStreaks(const std::vector<WinningStreak>& someStreaks) override
	{
		// The whole vector goes into one line, so an empty one still leaves the bare word
		// "streaks" as proof of the call.
		std::string line = "streaks";
		for (const WinningStreak& streak : someStreaks)
			line += " " + std::to_string(streak.myClanId) + ":" + LadderText(streak.myName.GetText()) + ":" + std::to_string(streak.myStreak);
		myLines.push_back(line);
	}
	void ReceivePlayerLadder(const Page& aPage) override
	{
		// One line for each call, not for each player: a page handed over in pieces or twice would
		// show as several lines.
		std::string line = "players " + std::to_string(aPage.myRequestId) + " " + std::to_string(aPage.myFirstPlace) + "/"
			+ std::to_string(aPage.myTotal);
		for (const Page::Entry& entry : aPage.myEntries)
			line += " " + LadderText(entry.myProfile.myName.GetText()) + "=" + std::to_string(entry.myScore);
		myLines.push_back(line);
	}
	void ReceivePlayerMedals(const DecorationList& aList) override { myLines.push_back(Decorations("medals", aList)); }
	void ReceivePlayerBadges(const DecorationList& aList) override { myLines.push_back(Decorations("badges", aList)); }
	void ReceiveClanMedals(const DecorationList& aList) override { myLines.push_back(Decorations("clan medals", aList)); }
	void ReceivePlayerStats(const PlayerStats& aStats) override
	{
		// The values are too many for a line, so a copy is kept for the test to check and the line
		// only marks the arrival.
		myPlayerStats = aStats;
		myLines.push_back("player stats");
	}
	void ReceiveClanStats(const ClanStats& aStats) override
	{
		myClanStats = aStats;
		myLines.push_back("clan stats");
	}
	void ReceiveClanMatchListing(const QVH_ClanMatchHistoryProtocol::GetListingRsp& aListing) override
	{
		std::string line = "listing " + std::to_string(aListing.myRequestId);
		for (const QVH_ClanMatchHistoryProtocol::ListingEntry& entry : aListing.myEntries)
			line += " " + std::to_string(entry.myMatchId) + ":" + std::to_string(entry.myWinnerClanId) + ">"
				+ std::to_string(entry.myLoserClanId) + "@" + LadderText(entry.myMapName.GetText());
		myLines.push_back(line);
	}
	void ReceiveClanMatchDetails(const QVH_ClanMatchHistoryProtocol::GetDetailedRsp& aDetails) override
	{
		// Copied because the tests read the fields after the call has returned; the line carries
		// just the match id.
		myDetails = aDetails;
		myLines.push_back("details " + std::to_string(aDetails.myMatchId));
	}
	bool ReceiveFriendsLadder(const QVH_FriendsLadderProtocol::FriendsLadderRsp& anAnswer) override
	{
		std::string line = "friends " + std::to_string(anAnswer.myRequestId);
		for (s32 i = 0; i < anAnswer.myEntries.Count(); ++i)
			line += " " + std::to_string(anAnswer.myEntries[i].myProfileId) + "=" + std::to_string(anAnswer.myEntries[i].myScore);
		myLines.push_back(line);
		// False tells the tracker that this listener is done; a test sets the flag before the
		// answer is pumped in.
		return myFriendsAnswer;
	}

	// Swapping leaves myLines empty, so each expectation covers only what was heard since the last
	// Take, and a line nobody expected turns up in the next one.
	std::vector<std::string> Take()
	{
		std::vector<std::string> lines;
		lines.swap(myLines);
		return lines;
	}

	std::vector<std::string> myLines;
	PlayerStats myPlayerStats;
	ClanStats myClanStats;
	QVH_ClanMatchHistoryProtocol::GetDetailedRsp myDetails;
	bool myFriendsAnswer = true;
};

class QVH_ServerTrackerLaddersTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A fatal failure here makes gtest skip the test body, which would otherwise work on a
		// null connection and tracker.
		ASSERT_TRUE(myService.IsRunning());
		// The clock is installed before the connection is made. It is a member of the fixture, so
		// TearDown has to take the pointer out again before the fixture is destroyed.
		QVH_Clock::Set(&myClock);
		// An ASSERT inside ConnectToService only leaves that function. The wrapper makes SetUp
		// stop as well, before the next line dereferences myConnection.
		ASSERT_NO_FATAL_FAILURE(QVH_Test::ConnectToService(myService, mySettings, myConnection));
		myTracker = QVH_Test::AttachTracker(*myConnection);
	}
	void TearDown() override
	{
		// The tracker is detached while connection and clock are both still in place; only then
		// does the clock go.
		QVH_Test::DetachTracker(myConnection, myTracker);
		QVH_Clock::Set(nullptr);
	}
	// Updates until the listener heard aCount lines.
	std::vector<std::string> HearLines(size_t aCount)
	{
		// Waits for at least aCount lines but returns all of them, so a surplus line makes the
		// caller's comparison fail. On a time-out the tracker's log is printed and whatever did
		// arrive is returned. EXPECT is used because a gtest ASSERT cannot stand in a function
		// that returns a value.
		EXPECT_TRUE(QVH_TestService::PumpUntil([&] { EXPECT_TRUE(myConnection->Update()); },
			[&] { return myHeard.myLines.size() >= aCount; }))
			<< myLog.Joined();
		return myHeard.Take();
	}
	// aFields is the inside of a JSON object without its braces; it sets what the service will
	// answer, so it has to come before the request.
	void Script(const std::string& aFields) { myService.Must(R"({"op": "ladders_script", )" + aFields + "}"); }
	// Has the service send messages the tracker did not ask for; aMessages is a JSON array, each
	// element with its message number.
	void Send(const std::string& aMessages)
	{
		myService.Must(R"({"op": "messaging_send", "client": 1, "messages": )" + aMessages + "}");
	}

	QVH_Test::BareValues myBare;
	LogCapture myLog;
	QVH_TestService myService;
	QVH_TestClock myClock;
	QVH_OnlineSettings mySettings;
	std::unique_ptr<QVH_MasterConnection> myConnection;
	std::unique_ptr<QVH_ServerTracker> myTracker;
	LadderHeard myHeard;
};
} // namespace

// A page of five players comes as its places, the profiles two at a time
// and its end, and reaches the listener once, whole; the request ids of a
// program run rise from one.
TEST_F(QVH_ServerTrackerLaddersTest, APlayerLadderPageSpansSeveralMessages)
{
	// With a chunk of 2 the five profiles come as Ansgar and Brann, Cora and Dag, then Eir alone.
	// The total of 40 is deliberately unlike the page's 5, so mixing up the two would show.
	Script(R"("ladder": [[900, "Ansgar", 7], [850, "Brann", 8], [800, "Cora", 9], [700, "Dag", 10], [650, "Eir", 11]], "total": 40, "chunk": 2)");
	// The counter is static and other tests of the same run may have drawn from it, so the test
	// compares with the first id it gets and not with a fixed number.
	const u32 first = QVH_ServerTracker::NextPlayerLadderRequestId();
	EXPECT_EQ(QVH_ServerTracker::NextPlayerLadderRequestId(), first + 1);
	myTracker->GetPlayerLadder(&myHeard, 1, first, 1000, 5);
	// Scores come with the places and names with the profiles, so the line also proves that the
	// two were joined by position across messages.
	EXPECT_EQ(HearLines(1), std::vector<std::string>{"players " + std::to_string(first)
		+ " 1/40 Ansgar=900 Brann=850 Cora=800 Dag=700 Eir=650"});
	// The request as the service read it: message 183, then 1, 1000, the count 5 and last the
	// request id, although the id comes before the 1000 in the call.
	EXPECT_EQ(QVH_TestService::Field(myService.Must(R"({"op": "ladders_requests"})"), "requests"),
		"183:1,1000,5," + std::to_string(first));
	// A listener that left hears nothing more.
	myTracker->RemovePlayerLadderListener(&myHeard);
	// Two chances for a wrong call: a page requested without a listener, and an unasked clan
	// ladder end. Neither may reach myHeard.
	myTracker->GetPlayerLadder(nullptr, 1, first + 1, 1000, 5);
	Send(R"([{"number": 190}])");
	(void)QVH_TestService::PumpUntil([&] { EXPECT_TRUE(myConnection->Update()); }, [] { return false; }, 50);
	// The pump above waits for a condition that is never true, so it runs to its limit and its
	// result is discarded. Only after that does an empty list say anything.
	EXPECT_TRUE(myHeard.myLines.empty());
}

// The clan ladder: the streaks, each place counted from the first, the
// end; after its end the listener hears no more entries.
TEST_F(QVH_ServerTrackerLaddersTest, TheClanLadderCountsItsPlacesAndEnds)
{
	Script(R"("clans": [[1200, "Harbor Rats", "HR", 31], [1100, "Owls", "OWL", 32]], "streaks": [[31, 6, "Harbor Rats"]])");
	myTracker->GetClanLadder(1, 0, &myHeard);
	// Message 189 carries score, name, tag and clan id but no place, so 1/2 and 2/2 are the
	// tracker's own count. Four lines are awaited: the streaks, two entries and the end.
	EXPECT_EQ(HearLines(4), (std::vector<std::string>{"streaks 31:Harbor Rats:6", "clan 1/2 1200 Harbor Rats [HR] 31",
		"clan 2/2 1100 Owls [OWL] 32", "clan end"}));
	// A late entry and a second end. Both have to be dropped quietly: nothing heard, and the
	// connection still up, since an unexpected answer is no protocol error.
	Send(R"([{"number": 189, "score": 5, "name": "Late", "tag": "L", "clan": 40}, {"number": 190}])");
	(void)QVH_TestService::PumpUntil([&] { EXPECT_TRUE(myConnection->Update()); }, [] { return false; }, 50);
	EXPECT_TRUE(myHeard.myLines.empty());
	EXPECT_TRUE(myConnection->IsConnected());
}

// Statistics keep their values in the client's order (the player's come in
// another order on the wire); decorations are nibbles of their block.
TEST_F(QVH_ServerTrackerLaddersTest, StatisticsAndDecorationsReachTheirListener)
{
	// Each value is its own index plus 1000, or plus 2000 for the clan, so two statistics swapped
	// between wire order and client order cannot pass. The closing brackets of both arrays are
	// supplied by the Script call.
	std::string player = "[";
	for (u32 i = 0; i < QVH_IStatsListerner::PlayerStats::COUNT; ++i)
		player += (i ? ", " : "") + std::to_string(1000 + i);
	std::string clan = "[";
	for (u32 i = 0; i < QVH_IStatsListerner::ClanStats::COUNT; ++i)
		clan += (i ? ", " : "") + std::to_string(2000 + i);
	// Decorations are scripted as a count and a block in hex. "e401" holds four nibbles but the
	// count is 3, so the last one must not be reported.
	Script(R"("player_stats": )" + player + R"(], "clan_stats": )" + clan
		+ R"(], "medals": [3, "e401"], "badges": [2, "30"], "clan_medals": [0, ""])");
	myTracker->GetPlayerStats(1000, &myHeard);
	myTracker->GetClanStats(31, &myHeard);
	EXPECT_EQ(HearLines(2), (std::vector<std::string>{"player stats", "clan stats"}));
	// Value 0 is the id. Here the id asked for and the scripted value are both 1000; the clan's
	// check below tells them apart.
	EXPECT_EQ(myHeard.myPlayerStats.myValues[0], 1000u);
	for (u32 i = 1; i < QVH_IStatsListerner::PlayerStats::COUNT; ++i)
		EXPECT_EQ(myHeard.myPlayerStats.myValues[i], 1000 + i) << i;
	// The clan was asked for as 31 while the script's first value is 2000, so 31 shows that value
	// 0 is the clan's id and not the scripted number.
	EXPECT_EQ(myHeard.myClanStats.myValues[0], 31u);
	for (u32 i = 1; i < QVH_IStatsListerner::ClanStats::COUNT; ++i)
		EXPECT_EQ(myHeard.myClanStats.myValues[i], 2000 + i) << i;

	myTracker->GetPlayerMedals(7, &myHeard);
	myTracker->GetPlayerBadges(7, &myHeard);
	myTracker->GetClanMedals(31, &myHeard);
	// The low nibble of a byte comes first; its lower two bits are the level, its upper two the
	// stars. 0xe4 gives 4, binary 0100, so 0/1, then e, binary 1110, so 2/3; 0x01 gives 1/0. The
	// badge byte 0x30 gives 0/0 and 3/0. The clan's count of 0 leaves only the id.
	EXPECT_EQ(HearLines(3), (std::vector<std::string>{"medals 7: 0/1 2/3 1/0", "badges 7: 0/0 3/0", "clan medals 31:"}));
	// A cleared listener leaves the answer to nobody.
	myTracker->GetPlayerMedals(7, &myHeard);
	// The listener is cleared after the request went out but before the answer is pumped in.
	// Waiting for the log line proves that the answer did arrive, so the empty list below is not
	// just a matter of timing.
	myTracker->ClearDecorationListener(&myHeard);
	EXPECT_TRUE(QVH_TestService::PumpUntil([&] { EXPECT_TRUE(myConnection->Update()); },
		[&] { return myLog.Contains("no decoration listener, bailing"); }));
	EXPECT_TRUE(myHeard.myLines.empty());
}

// A clan's listing and a match's details reach every history listener;
// the details carry their game mode's results.
TEST_F(QVH_ServerTrackerLaddersTest, ClanMatchHistoriesReachEveryListener)
{
	// Mode 1 is read back as MODE_ASSAULT, and its results start with the winner's 4 command
	// points and end with the loser's time of 900.
	Script(R"("listing": [[501, 31, 32, 1700000000, "Harbor"], [502, 33, 31, 1700003600, "Quay"]], "details": {"date": 1700000000, "map": "Harbor", "winner": 31, "loser": 32, "winner_score": 5200, "loser_score": 4100, "winner_hits": 3, "loser_hits": 1, "mode": 1, "results": [4, 600, 2, 900], "time": 1500, "winners": [[7, 2100, 1], [8, 1900, 2]], "losers": [[9, 1500, 3]]})");
	LadderHeard other;
	// Both listeners register before anything is pumped, so each hears both answers: myHeard gets
	// listing 78 although that request named the other one. The request id tells a listener which
	// answer is its own.
	myTracker->GetClanMatchListing(31, 77, &myHeard);
	myTracker->GetClanMatchListing(31, 78, &other);
	EXPECT_EQ(HearLines(2), (std::vector<std::string>{"listing 77 501:31>32@Harbor 502:33>31@Quay",
		"listing 78 501:31>32@Harbor 502:33>31@Quay"}));
	// The other listener is a local object, so it must be out of the tracker before it goes out of
	// scope. Its lines are cleared because it heard the listings too.
	myTracker->RemoveClanMatchHistoryListener(&other);
	other.myLines.clear();
	// No listener is named here; myHeard hears the details because its listing request left it
	// registered.
	myTracker->GetClanMatchDetails(501, nullptr);
	EXPECT_EQ(HearLines(1), std::vector<std::string>{"details 501"});
	EXPECT_TRUE(other.myLines.empty());
	const QVH_ClanMatchHistoryProtocol::GetDetailedRsp& details = myHeard.myDetails;
	EXPECT_EQ(details.myWinnerScore, 5200);
	EXPECT_EQ(details.myLoserCriticalHits, 1);
	EXPECT_EQ(details.myGameMode, QVH_ClanMatchHistoryProtocol::MODE_ASSAULT);
	EXPECT_EQ(details.myWinnerCommandPoints, 4);
	EXPECT_EQ(details.myLoserTime, 900u);
	EXPECT_EQ(details.myGameTime, 1500);
	// The sizes are asserted, not expected, because the next lines index into the vectors.
	ASSERT_EQ(details.myWinners.size(), 2u);
	EXPECT_EQ(details.myWinners[1].myScore, 1900);
	ASSERT_EQ(details.myLosers.size(), 1u);
	EXPECT_EQ(details.myLosers[0].myRole, 3);
}

// The friends ladder: a listener that answers false is done and cleared,
// and the master connection goes on (the next request is answered).
TEST_F(QVH_ServerTrackerLaddersTest, AFriendsLadderListenerThatIsDoneKeepsTheConnection)
{
	// Friend 8 is requested below but has no score here, so the answer holds two entries for three
	// friends, and the tracker must go by the answer's own count.
	Script(R"("friends": {"7": 900, "9": 300}, "medals": [1, "02"])");
	QVH_FriendsLadderProtocol::FriendsLadderReq request;
	request.myRequestId = 5;
	request.AddFriend(7);
	request.AddFriend(8);
	request.AddFriend(9);
	// Has to be set before HearLines, as the flag is read while the answer is being delivered.
	myHeard.myFriendsAnswer = false;
	myTracker->GetFriendsLadder(request, &myHeard);
	EXPECT_EQ(HearLines(1), std::vector<std::string>{"friends 5 7=900 9=300"});
	// An unasked second answer, followed by a medals request. Were the listener still registered,
	// a "friends 6 7=1" line would join the medals line and fail the comparison. The nibble 2 of
	// the block "02" reads as level 2, no stars.
	Send(R"([{"number": 186, "request": 6, "entries": [[7, 1]]}])");
	myTracker->GetPlayerMedals(7, &myHeard);
	EXPECT_EQ(HearLines(1), std::vector<std::string>{"medals 7: 2/0"});
	EXPECT_TRUE(myConnection->IsConnected());
}

// Answers the service would not send, straight into the dispatch: each
// row's result, its log line and what the listener heard.
TEST(QVH_ServerTrackerLaddersCraftedTest, CraftedAnswersFailOrKeepToTheirBytes)
{
	QVH_Test::BareValues bare;
	LogCapture log;
	QN_WriteMessage outgoing(QVH_Test::CAPACITY);
	// No connection is needed: the tracker writes its requests into outgoing, where they stay
	// until the check at the end.
	QVH_ServerTracker tracker(outgoing);
	LadderHeard heard;
	// These requests register the listener for the player ladder, decorations and match histories.
	// Clan ladder, statistics and friends ladder get none on purpose, for the rows that test a
	// missing listener. The page asked for has id 3 and two places.
	tracker.GetPlayerLadder(&heard, 1, 3, 1000, 2);
	tracker.GetPlayerMedals(7, &heard);
	tracker.GetClanMatchListing(31, 1, &heard);
	tracker.GetClanMatchDetails(1, &heard);
	std::vector<u8> block(1025, 0x11);
	QVH_Test::Payload longBlock;
	// The count of 2 would fit easily; only the length of 1025, one byte over the limit of 1024,
	// makes this message fail, even though all its bytes are present.
	longBlock.U32(7).U32(2).U16(1025);
	for (u8 byte : block)
		longBlock.U8(byte);
	QVH_Test::Payload fullBlock;
	// Claims 5000 entries, but 1024 bytes hold only 2048 nibbles, so the list is cut there and
	// still delivered.
	fullBlock.U32(7).U32(5000).U16(1024);
	for (u32 i = 0; i < 1024; ++i)
		fullBlock.U8(0x55);

	// One row, one message to the same tracker. myResult is what HandleMessage returns, false for
	// a message that cannot be parsed. An empty myLine skips the log check; myHeard lists what
	// must be heard during this row alone.
	struct Case
	{
		const char* myWhat;
		u16 myNumber;
		QVH_Test::Payload myPayload;
		bool myResult;
		const char* myLine;
		std::vector<std::string> myHeard;
	};
	// Each byte 0x55 is two nibbles of 5, binary 0101, so level 1 and 1 star, 2048 times.
	const std::string fullList = [] {
		std::string line = "medals 7:";
		for (u32 i = 0; i < 2048; ++i)
			line += " 1/1";
		return line;
	}();
	// The order matters, since the 184 rows build one page between them. Their first byte is the
	// kind: 1 places, 2 profiles, 3 end. Early profiles are dropped, and a count of 1000000 with
	// two scores behind it fails without leaving a page. Then scores 9 and 8 are stored, A and B
	// take them, C finds no place, and the end delivers "players 3 1/10 A=9 B=8".
	Case cases[] = {
		{"profiles before any places", 184, QVH_Test::Payload().U8(2).U32(1).Wide(u"Early").U32(5).U32(0).U32(1).U8(0).U8(0), true,
			"", {}},
		{"a count of places the message cannot hold", 184, QVH_Test::Payload().U8(1).U32(1).U32(3).U32(10).U32(1000000).U32(9).U32(8),
			false, "", {}},
		{"two places", 184, QVH_Test::Payload().U8(1).U32(1).U32(3).U32(10).U32(2).U32(9).U32(8), true, "", {}},
		{"three profiles for two places", 184,
			QVH_Test::Payload().U8(2).U32(3).Wide(u"A").U32(5).U32(0).U32(1).U8(0).U8(0).Wide(u"B").U32(6).U32(0).U32(1).U8(0).U8(0)
				.Wide(u"C").U32(7).U32(0).U32(1).U8(0).U8(0),
			true, "", {}},
		{"the page's end", 184, QVH_Test::Payload().U8(3), true, "", {"players 3 1/10 A=9 B=8"}},
		{"an unknown kind", 184, QVH_Test::Payload().U8(9), true, "", {}},
		{"a clan ladder entry cut short", 189, QVH_Test::Payload().U32(5).Wide(u"Owls"), false, "Corrupt ladder entry.", {}},
		{"a clan ladder end with no listener", 190, QVH_Test::Payload().U16(0), true, "", {}},
		{"the example block", 198, QVH_Test::Payload().U32(7).U32(3).U16(2).U8(0xE4).U8(0x01), true, "", {"medals 7: 0/1 2/3 1/0"}},
		{"a block beyond 1024 bytes", 198, longBlock, false, "Failed to parse player medals from server", {}},
		{"more entries than the block holds", 198, fullBlock, true, "cut to 2048", {fullList}},
		{"player stats cut short", 196, QVH_Test::Payload().U32(1).U32(2), false, "Failed to parse player stats from server", {}},
		{"clan stats with no listener", 202, [] {
			 // The 39 values make a complete message, so the row gets past the parsing and ends at
			 // the missing listener.
			 QVH_Test::Payload stats;
			 for (u32 i = 0; i < 39; ++i)
				 stats.U32(i);
			 return stats;
		 }(),
			true, "no stats listener, bailing", {}},
		{"a negative listing count", 208, QVH_Test::Payload().U32(1).U32(0xFFFFFFFFu), false,
			"failed to parse QVH_ClanMatchHistoryProtocol::GetListingRsp from server", {}},
		{"a listing count beyond its bytes", 208, QVH_Test::Payload().U32(1).U32(3).U32(501).U32(31).U32(32).U32(0).Wide(u"Harbor"), false,
			"failed to parse QVH_ClanMatchHistoryProtocol::GetListingRsp from server", {}},
		{"details of a mode without results", 210,
			QVH_Test::Payload().U32(9).U32(0).Wide(u"Quay").U32(31).U32(32).U16(1).U16(0).U8(0).U8(0).U16(0).U16(0).U8(3).U16(60)
				.U8(0).U8(0),
			true, "", {"details 9"}},
		{"details cut short", 210, QVH_Test::Payload().U32(9).U32(0).Wide(u"Quay").U32(31), false,
			"failed to parse QVH_ClanMatchHistoryProtocol::GetDetailedRsp from server", {}},
		{"a friends ladder with no listener", 186, QVH_Test::Payload().U32(1).U32(1).U32(7).U32(3), true, "", {}},
	};
	for (Case& c : cases)
	{
		// Two listing rows expect the same log text; without clearing, the second would pass on
		// the first one's line.
		log.Clear();
		std::unique_ptr<QN_ReadMessage> reader = c.myPayload.Reader();
		EXPECT_EQ(tracker.HandleMessage(*reader, c.myNumber), c.myResult) << c.myWhat;
		if (*c.myLine)
		{
			EXPECT_TRUE(log.Contains(c.myLine)) << c.myWhat << log.Joined();
		}
		// Compared for the silent rows too, so an answer that should be dropped cannot slip
		// through; Take also empties the list for the next row.
		EXPECT_EQ(heard.Take(), c.myHeard) << c.myWhat;
	}
	// The requests as written: 183, 197, 207, 209.
	QVH_Test::Payload expected;
	// For each request the number, then its fields; the player ladder's id 3 comes last. As
	// outgoing was never cleared, the comparison also shows that none of the crafted answers made
	// the tracker write anything.
	expected.U16(183).U32(1).U32(1000).U32(2).U32(3).U16(197).U32(7).U16(207).U32(31).U32(1).U16(209).U32(1);
	// The packet's first two bytes stand ahead of the payload and are skipped, because PayloadsOf
	// returns the written bytes without them.
	const std::vector<u8> packet = expected.Packet();
	EXPECT_EQ(QVH_Test::PayloadsOf(QVH_Test::BytesOf(outgoing)), std::vector<u8>(packet.begin() + 2, packet.end()));
}
