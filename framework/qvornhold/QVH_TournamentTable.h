// A tournament table (message 102): u32 count n, n x {u32 first, u32
// second, u32 third}; an entry whose first and second numbers are those of
// an entry already read is dropped.
#pragma once

#include "QC_HybridArray.h"
#include "QVH_IStreamable.h"

class QVH_TournamentTable : public QVH_IStreamable
{
public:
	struct Entry
	{
		u32 myFirst = 0;
		u32 mySecond = 0;
		u32 myThird = 0;
	};

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	QC_HybridArray<Entry, 8> myEntries;
};
