// One player of a hosting server as its full information carries it
// (QVH_TrackableServerFullInfo): a plain record.
//
//   field       type  meaning
//   profile id  u32   the player's profile
//   score       u32   the player's score in the current match
#pragma once

#include "QC_Types.h"
#include "QVH_IStreamable.h"

class QVH_TrackablePlayerVariables : public QVH_IStreamable
{
public:
	QVH_TrackablePlayerVariables() : myProfileId(0), myScore(0) {}

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	bool operator==(const QVH_TrackablePlayerVariables& anOther) const
	{
		return myProfileId == anOther.myProfileId && myScore == anOther.myScore;
	}

	u32 myProfileId;
	u32 myScore;
};
