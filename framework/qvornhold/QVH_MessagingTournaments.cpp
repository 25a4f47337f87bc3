// The tournaments the local player takes part in: summaries, the full
// information in parts, participations, upcoming matches, the answers to
// applying and leaving, tables, records, and the five instant-message
// texts the instant-message handling hands over (HandleTournamentText).
// The client sends no tournament message of its own.
//
//   number  dir  fields
//   92      in   summary (QVH_TournamentSummary.h)
//   94      in   one part of the full information (QVH_TournamentInfo.h)
//   95      in   participation (QVH_TournamentParticipation.h)
//   96      in   upcoming match (QVH_TournamentMatch.h)
//   98      in   u32 value (the answer to applying)
//   100     in   u32 tournament id (left: its participation and matches go)
//   102     in   table (QVH_TournamentTable.h)
//   104     in   record (QVH_TournamentRecord.h)
//   35      out  u32 instant-message id (a match text acknowledged)
//
//   text                        fields after the tag, "|" between them
//   "|iait|", "|irit|"          tournament id, ..., the text after the last "|"
//   "|itmr|"                    match id, match value, tournament id, start time
//   "|itmw|", "|itml|"          match id, tournament id, a third number
//
// Numbers are unsigned decimal digits that fit 32 bits; a text that does
// not hold them all is not read.
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QN_ReadMessage.h"
#include "QVH_ITournamentListener.h"
#include "QVH_LogEntry.h"
#include "QVH_Messaging.h"
#include "QVH_TournamentRecord.h"
#include "QVH_TournamentTable.h"

namespace
{
enum : u16
{
	MSG_TOURNAMENT_SUMMARY = 92,
	MSG_TOURNAMENT_INFO = 94,
	MSG_TOURNAMENT_PARTICIPATION = 95,
	MSG_TOURNAMENT_MATCH = 96,
	MSG_TOURNAMENT_APPLY = 98,
	MSG_TOURNAMENT_LEAVE = 100,
	MSG_TOURNAMENT_TABLE = 102,
	MSG_TOURNAMENT_RECORD = 104,
};

// Characters of a tag ("|itmr|") and of the answer's text, at most.
constexpr u32 TAG_LENGTH = 6;
constexpr u32 ANSWER_TEXT_LENGTH = 255;

bool HasTag(const char16_t* aText, const char16_t* aTag)
{
	for (u32 i = 0; i < TAG_LENGTH; ++i)
	{
		if (aText[i] != aTag[i])
			return false;
	}
	return true;
}

// Up to aWanted numbers after the tag, "|" and blanks between them; how many
// were read. A number that does not fit 32 bits, or anything else, ends
// the reading.
u32 ReadNumbers(const char16_t* aText, u32* aNumbersOut, u32 aWanted)
{
	const char16_t* at = aText + TAG_LENGTH - 1;
	u32 count = 0;
	while (count < aWanted)
	{
		while (*at == u'|' || *at == u' ')
			++at;
		if (*at < u'0' || *at > u'9')
			break;
		u64 value = 0;
		while (*at >= u'0' && *at <= u'9' && value <= 0xFFFFFFFFull)
			value = value * 10 + u64(*at++ - u'0');
		if (value > 0xFFFFFFFFull)
			break;
		aNumbersOut[count++] = u32(value);
	}
	return count;
}

// Drops the elements aDrop answers true for, keeping the order of the rest.
template <typename Array, typename Drop>
void RemoveWhere(Array& anArray, Drop aDrop)
{
	s32 kept = 0;
	for (s32 i = 0; i < anArray.Count(); ++i)
	{
		if (aDrop(anArray[i]))
			continue;
		if (kept != i)
			anArray[kept] = anArray[i];
		++kept;
	}
	anArray.Truncate(kept);
}

QC_Str<char, 0> Narrow(const char16_t* aText)
{
	QC_Str<char, 0> text;
	text.AssignWide(aText);
	return text;
}
} // namespace

bool QVH_Messaging::PrivHandleTournamentMessage(QN_ReadMessage& aMessage, u16 aNumber, bool& aReadFlag)
{
	switch (aNumber)
	{
	case MSG_TOURNAMENT_SUMMARY:
		aReadFlag = PrivHandleTournamentSummary(aMessage);
		return true;
	case MSG_TOURNAMENT_INFO:
		aReadFlag = PrivHandleTournamentInfo(aMessage);
		return true;
	case MSG_TOURNAMENT_PARTICIPATION:
		aReadFlag = PrivHandleTournamentParticipationInfo(aMessage);
		return true;
	case MSG_TOURNAMENT_MATCH:
		aReadFlag = PrivHandleTournamentUpcomingMatch(aMessage);
		return true;
	case MSG_TOURNAMENT_APPLY:
		aReadFlag = PrivHandleTournamentApplyResponse(aMessage);
		return true;
	case MSG_TOURNAMENT_LEAVE:
		aReadFlag = PrivHandleTournamentLeaveResponse(aMessage);
		return true;
	case MSG_TOURNAMENT_TABLE:
		aReadFlag = PrivHandleTournamentTable(aMessage);
		return true;
	case MSG_TOURNAMENT_RECORD:
		aReadFlag = PrivHandleTournamentRecord(aMessage);
		return true;
	default:
		return false;
	}
}

// ---------------------------------------------------------------------------
// Messages

bool QVH_Messaging::PrivHandleTournamentSummary(QN_ReadMessage& aMessage)
{
	QVH_TournamentSummary summary;
	if (!summary.FromStream(aMessage))
		return false;
	myTournamentListeners.ForEach([&summary](QVH_ITournamentListener& aListener) { aListener.ReceiveTournamentSummary(summary); });
	return true;
}

bool QVH_Messaging::PrivHandleTournamentInfo(QN_ReadMessage& aMessage)
{
	myTournamentInfoFlag = true;
	bool completeFlag = false;
	if (!myTournamentInfo.ReadPart(aMessage, completeFlag))
		return false;
	if (completeFlag)
	{
		myTournamentListeners.ForEach(
			[this](QVH_ITournamentListener& aListener) { aListener.ReceiveTournamentInfo(myTournamentInfo); });
	}
	return true;
}

bool QVH_Messaging::PrivHandleTournamentParticipationInfo(QN_ReadMessage& aMessage)
{
	QVH_LOG_ENTRY();
	QVH_TournamentParticipation participation;
	if (!participation.FromStream(aMessage))
	{
		QC_ERROR("Got fragged tour participation info");
		return false;
	}
	for (s32 i = 0; i < myTournamentParticipations.Count(); ++i)
	{
		if (myTournamentParticipations[i].mySummary.myTournamentId == participation.mySummary.myTournamentId)
		{
			myTournamentParticipations[i] = participation;
			return true;
		}
	}
	(void)myTournamentParticipations.Add(participation);
	return true;
}

bool QVH_Messaging::PrivHandleTournamentUpcomingMatch(QN_ReadMessage& aMessage)
{
	QVH_LOG_ENTRY();
	QVH_TournamentMatch match;
	if (!match.FromStream(aMessage))
	{
		QC_ERROR("Got fragged tournament info");
		return false;
	}
	for (s32 i = 0; i < myTournamentMatches.Count(); ++i)
	{
		if (myTournamentMatches[i].GetMatchId() == match.GetMatchId())
		{
			myTournamentMatches[i] = match;
			return true;
		}
	}
	(void)myTournamentMatches.Add(match);
	return true;
}

bool QVH_Messaging::PrivHandleTournamentApplyResponse(QN_ReadMessage& aMessage)
{
	u32 value = 0;
	if (!aMessage.ReadUInt(value))
	{
		QC_ERROR("Protocol error");
		return false;
	}
	myTournamentListeners.ForEach([value](QVH_ITournamentListener& aListener) { aListener.ReceiveTournamentApplyResponse(value); });
	return true;
}

bool QVH_Messaging::PrivHandleTournamentLeaveResponse(QN_ReadMessage& aMessage)
{
	u32 tournamentId = 0;
	if (!aMessage.ReadUInt(tournamentId))
	{
		QC_ERROR("Protocol error");
		return false;
	}
	RemoveWhere(myTournamentParticipations,
		[tournamentId](const QVH_TournamentParticipation& aParticipation) { return aParticipation.mySummary.myTournamentId == tournamentId; });
	RemoveWhere(myTournamentMatches,
		[tournamentId](const QVH_TournamentMatch& aMatch) { return aMatch.GetTournamentId() == tournamentId; });
	myTournamentListeners.ForEach(
		[tournamentId](QVH_ITournamentListener& aListener) { aListener.ReceiveTournamentLeaveResponse(tournamentId); });
	return true;
}

bool QVH_Messaging::PrivHandleTournamentTable(QN_ReadMessage& aMessage)
{
	QVH_TournamentTable table;
	if (!table.FromStream(aMessage))
		return false;
	myTournamentListeners.ForEach([&table](QVH_ITournamentListener& aListener) { aListener.ReceiveTournamentTable(table); });
	return true;
}

bool QVH_Messaging::PrivHandleTournamentRecord(QN_ReadMessage& aMessage)
{
	QVH_TournamentRecord record;
	if (!record.FromStream(aMessage))
		return false;
	myTournamentListeners.ForEach([&record](QVH_ITournamentListener& aListener) { aListener.ReceiveTournamentRecord(record); });
	return true;
}

// ---------------------------------------------------------------------------
// Instant-message texts

bool QVH_Messaging::HandleTournamentText(const char16_t* aText, u32 aMessageId, u32 aMessageTime)
{
	if (!aText || QC_Str<char16_t, 0>(aText).GetLength() < TAG_LENGTH)
		return false;
	if (HasTag(aText, u"|iait|"))
		PrivHandleTournamentAnswerText(aText, aMessageId, true);
	else if (HasTag(aText, u"|irit|"))
		PrivHandleTournamentAnswerText(aText, aMessageId, false);
	else if (HasTag(aText, u"|itmr|"))
		PrivHandleTournamentMatchReadyText(aText, aMessageId, aMessageTime);
	else if (HasTag(aText, u"|itmw|"))
		PrivHandleTournamentResultText(aText, aMessageId, true);
	else if (HasTag(aText, u"|itml|"))
		PrivHandleTournamentResultText(aText, aMessageId, false);
	else
		return false;
	return true;
}

QVH_TournamentMatch* QVH_Messaging::PrivFindTournamentMatch(u32 aMatchId, u32 aTournamentId)
{
	for (s32 i = 0; i < myTournamentMatches.Count(); ++i)
	{
		QVH_TournamentMatch& match = myTournamentMatches[i];
		if (match.GetMatchId() == aMatchId && match.GetTournamentId() == aTournamentId)
			return &match;
	}
	return nullptr;
}

void QVH_Messaging::PrivHandleTournamentAnswerText(const char16_t* aText, u32 aMessageId, bool anAcceptedFlag)
{
	QC_LOG(anAcceptedFlag ? "Inform accept in tournament!" : "Inform reject in tournament!");
	u32 tournamentId = 0;
	// The id right after the tag.
	if (aText[TAG_LENGTH] < u'0' || aText[TAG_LENGTH] > u'9' || ReadNumbers(aText, &tournamentId, 1) != 1)
	{
		QC_ERROR("Invalid message. Ignoring");
		return;
	}
	QC_Str<char16_t, 0> text(aText);
	QC_Str<char16_t, 0> after = text.Right(s32(text.GetLength()) - text.ReverseFind(u'|') - 1);
	if (after.GetLength() > ANSWER_TEXT_LENGTH)
		after.SetLength(ANSWER_TEXT_LENGTH);
	if (!anAcceptedFlag)
	{
		RemoveWhere(myTournamentParticipations,
			[tournamentId](const QVH_TournamentParticipation& aParticipation) { return aParticipation.mySummary.myTournamentId == tournamentId; });
	}
	myTournamentListeners.ForEach([&](QVH_ITournamentListener& aListener) {
		aListener.ReceiveTournamentApplicationAnswer(tournamentId, after.GetText(), aMessageId, anAcceptedFlag);
	});
}

void QVH_Messaging::PrivHandleTournamentMatchReadyText(const char16_t* aText, u32 aMessageId, u32 aMessageTime)
{
	QC_LOG("Inform tournament match ready!");
	u32 numbers[4] = {};
	if (ReadNumbers(aText, numbers, 4) != 4)
	{
		QC_ERROR("Invalid message. Ignoring");
		AcknowledgeInstantMessage(aMessageId);
		return;
	}
	const u32 matchId = numbers[0];
	const u32 startTime = numbers[3];
	QVH_TournamentMatch* match = PrivFindTournamentMatch(matchId, numbers[2]);
	if (!match)
	{
		QC_ERROR("QVH_Messaging::PrivHandleIncomingRecieveInstantMessage: Got tournament match ready for a tournament I do "
				 "not know of! msg was %s",
			Narrow(aText).GetText());
		AcknowledgeInstantMessage(aMessageId);
		return;
	}
	match->SetMatchValue(numbers[1]);
	// A copy: a listener may change the matches.
	const QVH_TournamentMatch ready = *match;
	if (s32(startTime - aMessageTime) < 1)
	{
		QC_LOG("Player missed tournamentmatchstart for tournament id %u", unsigned(ready.GetTournamentId()));
		AcknowledgeInstantMessage(aMessageId);
		myTournamentListeners.ForEach([&ready](QVH_ITournamentListener& aListener) {
			(void)aListener.TournamentMatchEvent(QVH_ITournamentListener::MATCH_START_MISSED, ready);
		});
		return;
	}
	bool takenFlag = false;
	myTournamentListeners.ForEach([&](QVH_ITournamentListener& aListener) {
		if (!takenFlag)
			takenFlag = aListener.TournamentMatchEvent(QVH_ITournamentListener::MATCH_READY, ready);
	});
	// Unanswered, the service sends it again.
	if (takenFlag)
		AcknowledgeInstantMessage(aMessageId);
}

void QVH_Messaging::PrivHandleTournamentResultText(const char16_t* aText, u32 aMessageId, bool aWonFlag)
{
	u32 numbers[3] = {};
	if (ReadNumbers(aText, numbers, 3) != 3)
	{
		QC_ERROR(aWonFlag ? "Could not parse itmw" : "Could not parse itml");
		return;
	}
	AcknowledgeInstantMessage(aMessageId);
	const u32 matchId = numbers[0];
	const u32 tournamentId = numbers[1];
	if (const QVH_TournamentMatch* match = PrivFindTournamentMatch(matchId, tournamentId))
	{
		const QVH_TournamentMatch result = *match;
		const u32 event = aWonFlag ? QVH_ITournamentListener::MATCH_WON : QVH_ITournamentListener::MATCH_LOST;
		myTournamentListeners.ForEach(
			[&](QVH_ITournamentListener& aListener) { (void)aListener.TournamentMatchEvent(event, result); });
	}
	else if (aWonFlag)
	{
		QC_LOG("Won match I didn't know I should play (%u, %u)", unsigned(matchId), unsigned(tournamentId));
	}
	else
	{
		QC_LOG("Lost match I didn't know I should play (%u, %u)", unsigned(matchId), unsigned(tournamentId));
	}
	RemoveWhere(myTournamentMatches, [matchId](const QVH_TournamentMatch& aMatch) { return aMatch.GetMatchId() == matchId; });
}
