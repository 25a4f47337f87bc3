// The clans signed up for clan wars (message 137):
//
//   field        value
//   listing id   s32 (the request's, or -1 for entries that changed)
//   own rating   f32
//   entries      s32 count n (a negative n fails), n x QVH_ClanColosseumEntry
//
// Read entry by entry; one that fails fails the whole listing.
#pragma once

#include "QC_HybridArray.h"
#include "QVH_ClanColosseumEntry.h"

class QVH_ClanColosseumListing : public QVH_IStreamable
{
public:
	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	s32 myListingId = 0;
	f32 myOwnRating = 0.0f;
	QC_HybridArray<QVH_ClanColosseumEntry, 100> myEntries;
};
