// The tournaments of the messaging service over byte buffers: the full
// information in parts, participations and matches, and the acknowledgement
// rules of the match texts the instant-message handling hands over.
#include "QVH_ITournamentListener.h"
#include "QVH_MessagingBuffers.h"
#include "QVH_TournamentInfo.h"
#include "QVH_TournamentMatch.h"
#include "QVH_TournamentRecord.h"
#include "QVH_TournamentSummary.h"
#include "QVH_TournamentTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using QVH_Test::Payload;

// For ASCII test texts: each character is cut to a char, and null gives an empty string.
std::string Text(const char16_t* aText)
{
	std::string text;
	for (; aText && *aText; ++aText)
		text += char(*aText);
	return text;
}

// Writes the callbacks down as text lines, so a test can compare content, number and order of the
// events in one go.
class TournamentHeard : public QVH_ITournamentListener
{
public:
	// Refers to the fixture's pointer rather than copying it: the recorder is constructed before
	// SetUp runs, and the pointer is read when a callback needs it.
	explicit TournamentHeard(QVH_Messaging*& aMessaging) : myMessaging(aMessaging) {}
	void ReceiveTournamentInfo(const QVH_TournamentInfo& anInfo) override
	{
		// Word 6 of the last match shows that the matches landed in their places: MatchPart fills
		// a match with its index, so 63 matches must end in 62.
		Add("info " + std::to_string(anInfo.mySummary.myTournamentId) + " stages " + std::to_string(anInfo.myStageCount) + " matches "
			+ std::to_string(anInfo.GetMatchCount()) + " last " + std::to_string(anInfo.myMatches[anInfo.GetMatchCount() - 1][6])
			+ " closing " + std::to_string(anInfo.myClosingBytes[0]) + "," + std::to_string(anInfo.myClosingBytes[1]));
	}
	void ReceiveTournamentSummary(const QVH_TournamentSummary& aSummary) override
	{
		Add("summary " + Text(aSummary.myName.GetText()) + " " + std::to_string(aSummary.myTournamentId));
	}
	// The events the tests expect: 0 ready, 1 lost, 2 won, 3 missed. The answer says whether the
	// listener took the event, which decides whether a ready text is acknowledged.
	bool TournamentMatchEvent(u32 anEvent, const QVH_TournamentMatch& aMatch) override
	{
		Add("match event " + std::to_string(anEvent) + " match " + std::to_string(aMatch.GetMatchId()) + " value "
			+ std::to_string(aMatch.GetMatchValue()));
		return myTakeFlag;
	}
	void ReceiveTournamentApplicationAnswer(u32 aTournamentId, const char16_t* aText, u32 aMessageId, bool anAcceptedFlag) override
	{
		Add(std::string(anAcceptedFlag ? "accepted " : "rejected ") + std::to_string(aTournamentId) + " #" + std::to_string(aMessageId)
			+ " " + Text(aText));
	}
	void ReceiveTournamentApplyResponse(u32 aValue) override { Add("apply " + std::to_string(aValue)); }
	// The lists are counted inside the callback, so the line proves what had already been removed
	// when the listener was told.
	void ReceiveTournamentLeaveResponse(u32 aTournamentId) override
	{
		Add("left " + std::to_string(aTournamentId) + " with " + std::to_string(myMessaging->GetTournamentParticipations().Count())
			+ " participations and " + std::to_string(myMessaging->GetTournamentMatches().Count()) + " matches");
	}
	void ReceiveTournamentTable(const QVH_TournamentTable& aTable) override
	{
		std::string line = "table";
		for (s32 i = 0; i < aTable.myEntries.Count(); ++i)
			line += " " + std::to_string(aTable.myEntries[i].myFirst) + "/" + std::to_string(aTable.myEntries[i].mySecond) + "/"
				+ std::to_string(aTable.myEntries[i].myThird);
		Add(line);
	}
	void ReceiveTournamentRecord(const QVH_TournamentRecord& aRecord) override
	{
		Add("record " + std::to_string(aRecord.myWords[0]) + " " + std::to_string(aRecord.myValue));
	}

	std::vector<std::string> myLines;
	bool myTakeFlag = true;

private:
	void Add(const std::string& aLine) { myLines.push_back(aLine); }
	QVH_Messaging*& myMessaging;
};

// Appends the summary fields that several messages share and returns the same payload, so a caller
// can put its message number before them and more fields after them.
Payload& Summary(Payload& aPayload, u32 anId)
{
	return aPayload.Wide(u"Cup").U32(anId).U32(2).U8(1).U8(2).U8(3);
}

// A kind-0 part of r stages and p participants.
Payload HeadPart(u32 anId, u8 aStages, u8 aParticipants)
{
	// The participant count closes this part; the participants themselves follow in a part of kind
	// 1.
	Payload payload;
	Summary(payload.U16(94).U8(0), anId).U8(aStages);
	for (u32 i = 0; i < aStages; ++i)
		payload.U32(i).U32(0);
	return payload.U8(aParticipants);
}

// The matches [aFirst, anEnd) of a match part of aKind, each word its index,
// and the closing bytes when asked.
Payload MatchPart(u8 aKind, u32 aFirst, u32 anEnd, bool aClosingFlag)
{
	// The range is half-open, so the end of one part is the start of the next: 0 to 16, then 16 to
	// 32. Neither a count nor a start index is written.
	Payload payload;
	payload.U16(94).U8(aKind);
	for (u32 index = aFirst; index < anEnd; ++index)
	{
		for (u32 word = 0; word < QVH_TournamentInfo::MATCH_WORDS; ++word)
			payload.U32(index);
	}
	if (aClosingFlag)
		payload.U8(8).U8(9);
	return payload;
}

// A match block of 40 bytes (or aLength) with these words.
Payload& MatchBlock(Payload& aPayload, u32 aMatchId, u32 aTournamentId, u32 aValue, u16 aLength = 40)
{
	aPayload.U16(aLength);
	// At least 40 bytes even for a shorter block, so that the word put at offset 36 stays inside
	// the buffer; the loop below sends aLength of them.
	std::vector<u8> block(aLength > 40 ? aLength : 40, 0);
	auto put = [&block](size_t anAt, u32 aWord) {
		for (size_t i = 0; i < 4; ++i)
			block[anAt + i] = u8(aWord >> (8 * i));
	};
	// Little-endian words at fixed offsets; the bytes between them stay zero.
	put(8, aMatchId);
	put(20, aTournamentId);
	put(36, aValue);
	for (u16 i = 0; i < aLength; ++i)
		aPayload.U8(block[i]);
	return aPayload;
}

class QVH_TournamentTest : public QVH_Test::MessagingBuffers
{
protected:
	void SetUp() override
	{
		// The base goes first: the listener is registered on the messaging service through
		// myMessaging.
		MessagingBuffers::SetUp();
		myMessaging->AddTournamentListener(&myHeard);
	}
	// The match starts with value 0, which an event reports until a ready text sets another.
	void AddMatch(u32 aMatchId, u32 aTournamentId)
	{
		Payload payload;
		MatchBlock(payload.U16(96), aMatchId, aTournamentId, 0);
		Dispatch(payload);
	}
	// The bytes expected for an acknowledgement: the message number 35 in two bytes, then the
	// message id in four.
	static std::vector<u8> Ack(u32 aMessageId) { return Payload().U16(35).U32(aMessageId).myBytes; }

	TournamentHeard myHeard{myMessaging};
};
} // namespace

TEST_F(QVH_TournamentTest, OneAndSixStageInformationsComplete)
{
	// One stage: one match, carried with the closing bytes by the kind-2 part.
	Dispatch(HeadPart(5, 1, 2));
	// Id and name per participant, with no count of their own: the head part has announced two.
	Dispatch(Payload().U16(94).U8(1).U32(71).Wide(u"Ann").U32(72).Wide(u"Bo"));
	EXPECT_TRUE(myHeard.myLines.empty());
	Dispatch(MatchPart(2, 0, 1, true));
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"info 5 stages 1 matches 1 last 0 closing 8,9"}));
	EXPECT_EQ(Text(myMessaging->GetTournamentInfo()->myParticipants[1].myName.GetText()), "Bo");

	// Six stages: 63 matches over the parts of kinds 2 to 5.
	myHeard.myLines.clear();
	// A new head part starts over after a completed tournament. Six stages make 2^6 - 1 = 63
	// matches, sent as 16 + 16 + 16 + 15, and 64 participants are still accepted.
	Dispatch(HeadPart(6, 6, 64));
	Dispatch(MatchPart(2, 0, 16, false));
	Dispatch(MatchPart(3, 16, 32, false));
	Dispatch(MatchPart(4, 32, 48, false));
	// 48 of 63 matches are there, so the listener must not have been called yet.
	EXPECT_TRUE(myHeard.myLines.empty());
	Dispatch(MatchPart(5, 48, 63, true));
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"info 6 stages 6 matches 63 last 62 closing 8,9"}));
}

TEST_F(QVH_TournamentTest, PartsWithMoreThanThereIsRoomForAreRefused)
{
	struct Case
	{
		const char* myName;
		u8 myStages;
		u8 myParticipants;
	};
	const Case cases[] = {
		{"seven stages", 7, 2},
		{"255 stages", 255, 2},
		{"65 participants", 1, 65},
	};
	// A valid head part first, so that the refused ones have counts to leave untouched.
	Dispatch(HeadPart(5, 2, 3));
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		Dispatch(HeadPart(6, c.myStages, c.myParticipants));
		const QVH_TournamentInfo* info = myMessaging->GetTournamentInfo();
		ASSERT_NE(info, nullptr);
		EXPECT_EQ(info->myStageCount, 2);
		EXPECT_EQ(info->myParticipantCount, 3);
	}
	// The counts kept still make the match parts: three matches.
	Dispatch(MatchPart(2, 0, 3, true));
	ASSERT_EQ(myHeard.myLines.size(), 1u);
	// The id is 6 although the counts are those of tournament 5: a refused head part still
	// replaces the summary. The comparison stops after 28 characters, before the last match and
	// the closing bytes.
	EXPECT_EQ(myHeard.myLines[0].substr(0, 28), "info 6 stages 2 matches 3 la");

	// A participant part whose count equals the match count completes nothing.
	myHeard.myLines.clear();
	// Three participants against three matches: completion must depend on the match parts, not on
	// any count that happens to reach the same number.
	Payload participants;
	participants.U16(94).U8(1);
	for (u32 i = 0; i < 3; ++i)
		participants.U32(i).Wide(u"P");
	Dispatch(participants);
	EXPECT_TRUE(myHeard.myLines.empty());
}

TEST_F(QVH_TournamentTest, ParticipationsMatchesAndLeaving)
{
	Payload participation;
	Summary(participation.U16(95), 5).U32(3).Wide(u"Me").U32(4);
	Dispatch(participation);
	// The same participation again must not add a second entry.
	Dispatch(participation);
	EXPECT_EQ(myMessaging->GetTournamentParticipations().Count(), 1);
	AddMatch(31, 5);
	AddMatch(32, 5);
	AddMatch(31, 5);
	AddMatch(40, 6);
	// Matches 31, 32 and 40: the repeated 31 counts once.
	EXPECT_EQ(myMessaging->GetTournamentMatches().Count(), 3);

	// A short block is padded; a longer one fails ("Got fragged tournament info").
	Payload shortBlock;
	// Twelve bytes reach just past the match id at offset 8, so this is match 50, and its
	// tournament id at offset 20 is padded to 0.
	shortBlock.U16(96).U16(12).U32(0).U32(0).U32(50);
	Dispatch(shortBlock);
	EXPECT_EQ(myMessaging->GetTournamentMatches().Count(), 4);
	Payload longBlock;
	// One byte more than the 40 of a full block is enough to be refused, and match 51 is not
	// added.
	MatchBlock(longBlock.U16(96), 51, 5, 0, 41);
	Dispatch(longBlock);
	EXPECT_TRUE(myLog.Contains("Got fragged tournament info"));
	EXPECT_EQ(myMessaging->GetTournamentMatches().Count(), 4);

	// Leaving removes the tournament's participation and matches first.
	Dispatch(Payload().U16(100).U32(5).U16(98).U32(77));
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"left 5 with 0 participations and 2 matches", "apply 77"}));
	// The message number without its tournament id: reading fails and is logged.
	Dispatch(Payload().U16(100));
	EXPECT_TRUE(myLog.Contains("Protocol error"));

	// Tables keep the first of two entries with the same two numbers.
	Dispatch(Payload().U16(102).U32(3).U32(1).U32(2).U32(3).U32(1).U32(2).U32(9).U32(1).U32(4).U32(5));
	EXPECT_EQ(myHeard.myLines.back(), "table 1/2/3 1/4/5");
	Payload record;
	record.U16(104);
	for (u32 i = 0; i < 7; ++i)
		record.U32(i + 10);
	// The seven words 10 to 16 come first, then the value 6, so the line shows the first word and
	// the value.
	Dispatch(record.U32(6).U32(0));
	EXPECT_EQ(myHeard.myLines.back(), "record 10 6");
	Payload summary;
	Summary(summary.U16(92), 8);
	Dispatch(summary);
	EXPECT_EQ(myHeard.myLines.back(), "summary Cup 8");
}

TEST_F(QVH_TournamentTest, MatchTextsAreAcknowledgedByTheirRules)
{
	// One text with its surroundings and the outcome. myAckFlag says whether an acknowledgement
	// must go out; a null myHeard means that the listener must hear nothing.
	struct Case
	{
		const char* myName;
		const char16_t* myText;
		u32 myTime;
		bool myListenerFlag;
		bool myTakeFlag;
		bool myAckFlag;
		const char* myHeard;
	};
	// A ready text carries match, value, tournament and a time. With time 2000 and a message sent
	// at 1000 the match is ready; with 1000 it is missed, and acknowledged even though the
	// listener does not take it. Malformed ready texts are acknowledged without an event, an
	// unparsable lost text is not. The order matters: the cases share one match, so the lost event
	// still reports 703, the last value set, and it must come last because it removes the match.
	const Case cases[] = {
		{"ready, taken", u"|itmr|31|700|5|2000|", 1000, true, true, true, "match event 0 match 31 value 700"},
		{"ready, not taken", u"|itmr|31|701|5|2000|", 1000, true, false, false, "match event 0 match 31 value 701"},
		{"ready, no listener", u"|itmr|31|702|5|2000|", 1000, false, true, false, nullptr},
		{"ready at the message's time: missed", u"|itmr|31|703|5|1000|", 1000, true, false, true, "match event 3 match 31 value 703"},
		{"ready, three numbers", u"|itmr|31|704|5|", 1000, true, true, true, nullptr},
		{"ready, a number beyond 32 bits", u"|itmr|31|4294967296|5|2000|", 1000, true, true, true, nullptr},
		{"ready, unknown match", u"|itmr|99|705|5|2000|", 1000, true, true, true, nullptr},
		{"won, unknown match", u"|itmw|99|5|0|", 1000, true, true, true, nullptr},
		{"lost, unparsable", u"|itml|31|x|", 1000, true, true, false, nullptr},
		{"lost", u"|itml|31|5|0|", 1000, true, true, true, "match event 1 match 31 value 703"},
	};
	AddMatch(31, 5);
	u32 messageId = 500;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myHeard.myLines.clear();
		myHeard.myTakeFlag = c.myTakeFlag;
		if (!c.myListenerFlag)
			myMessaging->RemoveTournamentListener(&myHeard);
		// The result must be true in all cases, acknowledged or not: it tells that the text was a
		// tournament text, not that it was valid. A fresh id per case ties the acknowledgement to
		// its text.
		EXPECT_TRUE(myMessaging->HandleTournamentText(c.myText, ++messageId, c.myTime));
		EXPECT_EQ(TakeSent(), c.myAckFlag ? Ack(messageId) : std::vector<u8>());
		if (c.myHeard)
		{
			EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{c.myHeard}));
		}
		else
		{
			EXPECT_TRUE(myHeard.myLines.empty());
		}
		// Restores the listener for the next case. Where it had not been removed this adds it a
		// second time, and the single expected line shows that it is still called once.
		myMessaging->AddTournamentListener(&myHeard);
	}
	// The result removed the match.
	EXPECT_EQ(myMessaging->GetTournamentMatches().Count(), 0);
	EXPECT_TRUE(myLog.Contains("Won match I didn't know I should play (99, 5)"));
	EXPECT_TRUE(myLog.Contains("Could not parse itml"));
	// Another kind of control text is not claimed, so the caller can go on with it.
	EXPECT_FALSE(myMessaging->HandleTournamentText(u"|sysm|hello", 1, 0));
}

TEST_F(QVH_TournamentTest, ApplicationAnswers)
{
	Payload participation;
	Summary(participation.U16(95), 5).U32(3).Wide(u"Me").U32(4);
	Dispatch(participation);
	// An acceptance leaves the participation in place; the rejection below removes it and has one
	// more field before its text.
	EXPECT_TRUE(myMessaging->HandleTournamentText(u"|iait|5|Welcome to the cup", 61, 0));
	EXPECT_EQ(myMessaging->GetTournamentParticipations().Count(), 1);
	EXPECT_TRUE(myMessaging->HandleTournamentText(u"|irit|5|x|Full, sorry", 62, 0));
	EXPECT_EQ(myMessaging->GetTournamentParticipations().Count(), 0);
	// The tournament id is not a number: the text still counts as handled, but no third line
	// reaches the listener.
	EXPECT_TRUE(myMessaging->HandleTournamentText(u"|iait|cup|text", 63, 0));
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"accepted 5 #61 Welcome to the cup", "rejected 5 #62 Full, sorry"}));
	// Not acknowledged here.
	EXPECT_TRUE(TakeSent().empty());
}

TEST_F(QVH_TournamentTest, TournamentTextsOfInstantMessagesReachTheirRules)
{
	AddMatch(31, 5);
	// Wraps a control text in a complete instant message, so the test enters through the message
	// dispatch instead of calling HandleTournamentText directly.
	auto instantMessage = [](u32 aMessageId, const char16_t* aText) {
		Payload payload;
		payload.U16(34).U32(aMessageId).Wide(u"Ansgar").U32(7).U32(0).U32(1).U8(0).U8(0);
		payload.U32(1).Wide(aText).U32(1700000000);
		return payload;
	};
	Dispatch(instantMessage(71, u"|itmw|31|5|0|"));
	// Won is event 2; the value is 0 because no ready text came before. The win is acknowledged
	// and the match removed.
	EXPECT_EQ(myHeard.myLines, (std::vector<std::string>{"match event 2 match 31 value 0"}));
	EXPECT_EQ(TakeSent(), Ack(71));
	EXPECT_EQ(myMessaging->GetTournamentMatches().Count(), 0);
	// An answer to an application is left to the service.
	Dispatch(instantMessage(72, u"|irit|5|x|Full"));
	EXPECT_TRUE(TakeSent().empty());
	EXPECT_FALSE(myLog.Contains("invalid persistent control message"));
}
