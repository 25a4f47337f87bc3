// The answer to a can-play-clan-match request (message 143).
//
//   field         value
//   request kind  u32
//   number        u32 (shown in the refusal texts)
//   count n       u32
//   pairs         n x {u32 profile id, u8 may play (1 yes)}
//
// The pairs grow beyond their inline room of 32; they are read one by one
// as the message holds them, so a large count in a short message fails at
// its end.
#pragma once

#include "QVH_IStreamable.h"
#include "QC_HybridArray.h"
#include "QC_Types.h"

class QVH_CanPlayClanMatchResponse : public QVH_IStreamable
{
public:
	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	struct Entry
	{
		u32 myProfileId = 0;
		bool myMayPlayFlag = false;
	};

	u32 myKind = 0;
	u32 myNumber = 0;
	QC_HybridArray<Entry, 32> myEntries;
};
