// The local player's place in one tournament (message 95), kept by the
// messaging service by the summary's tournament id:
//
//   field               value
//   summary             QVH_TournamentSummary.h
//   participant number  u32
//   participant name    wide string, count <= 32
//   further number      u32
#pragma once

#include "QVH_TournamentSummary.h"

class QVH_TournamentParticipation : public QVH_IStreamable
{
public:
	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	QC_StaticLocString<QVH_TournamentSummary::NAME_CAPACITY> myParticipantName;
	u32 myParticipantNumber = 0;
	QVH_TournamentSummary mySummary;
	u32 myFurtherNumber = 0;
};
