// Hears the tournaments the local player takes part in. No screen of the
// client registers one yet (QVH_Messaging::AddTournamentListener); records
// live only for the call.
#pragma once

#include "QC_Types.h"

class QVH_TournamentInfo;
class QVH_TournamentMatch;
class QVH_TournamentRecord;
class QVH_TournamentSummary;
class QVH_TournamentTable;

class QVH_ITournamentListener
{
public:
	enum MatchEvent : u32
	{
		MATCH_READY = 0,
		MATCH_LOST = 1,
		MATCH_WON = 2,
		MATCH_START_MISSED = 3,
	};

	virtual ~QVH_ITournamentListener() {}
	virtual void ReceiveTournamentInfo(const QVH_TournamentInfo& anInfo) = 0;
	virtual void ReceiveTournamentSummary(const QVH_TournamentSummary& aSummary) = 0;
	// For MATCH_READY only, true: this listener took the match.
	virtual bool TournamentMatchEvent(u32 anEvent, const QVH_TournamentMatch& aMatch) = 0;
	virtual void ReceiveTournamentApplicationAnswer(u32 aTournamentId, const char16_t* aText, u32 aMessageId, bool anAcceptedFlag) = 0;
	virtual void ReceiveTournamentApplyResponse(u32 aValue) = 0;
	virtual void ReceiveTournamentLeaveResponse(u32 aTournamentId) = 0;
	virtual void ReceiveTournamentTable(const QVH_TournamentTable& aTable) = 0;
	virtual void ReceiveTournamentRecord(const QVH_TournamentRecord& aRecord) = 0;
};
