// The full information of one tournament, sent in parts (message 94). Each
// part starts with its kind byte:
//
//   kind  fields
//   0     summary (QVH_TournamentSummary.h), u8 stage count r (at most 6),
//         r x u64 stage value, u8 participant count (at most 64)
//   1     per participant: u32 participant id, wide string name (count <= 32)
//   2..5  the matches of index 0-15, 16-31, 32-47, 48-62, each 7 x u32,
//         stopping before the match count m = 2^r - 1; the part that reads
//         match m - 1 then carries two closing bytes and completes the
//         information
//   other nothing further
//
// A kind-0 part with more stages or participants than there is room for is
// refused (the counts stay as they were); what a failing part read before
// the failure stays.
#pragma once

#include "QC_StaticString.h"
#include "QVH_TournamentSummary.h"

class QVH_TournamentInfo
{
public:
	static constexpr u32 MAX_STAGES = 6;
	static constexpr u32 STAGE_VALUE_ROOM = 8;
	static constexpr u32 MAX_PARTICIPANTS = 64;
	static constexpr u32 MAX_MATCHES = 63;
	static constexpr u32 MATCH_WORDS = 7;

	struct Participant
	{
		QC_StaticLocString<QVH_TournamentSummary::NAME_CAPACITY> myName;
		u32 myParticipantId = 0;
	};

	// One part; false when it did not read (or was refused). aCompleteOut:
	// this part completed the information.
	bool ReadPart(QN_ReadMessage& aMessage, bool& aCompleteOut);
	u32 GetMatchCount() const { return myMatchCount; }

	QVH_TournamentSummary mySummary;
	u8 myStageCount = 0;
	u64 myStageValues[STAGE_VALUE_ROOM] = {};
	u8 myParticipantCount = 0;
	Participant myParticipants[MAX_PARTICIPANTS];
	u32 myMatches[MAX_MATCHES][MATCH_WORDS] = {};
	u8 myClosingBytes[2] = {};

private:
	u32 myMatchCount = 0;
};
