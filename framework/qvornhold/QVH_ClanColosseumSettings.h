// A clan's sign-up settings for clan wars (message 134, and inside every
// entry of a listing), the same on the wire:
//
//   field              value
//   pro rules          s8 (-1, 0 or 1)
//   ladder place from  s32
//   ladder place to    s32
//   team size          u8 (0 any)
//   wanted maps        s32 count n, n x u64 map hash (a negative n fails)
#pragma once

#include "QC_HybridArray.h"
#include "QC_Types.h"
#include "QVH_IStreamable.h"

class QVH_ClanColosseumSettings : public QVH_IStreamable
{
public:
	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	s8 myProRules = 0;
	s32 myLadderPlaceFrom = 0;
	s32 myLadderPlaceTo = 0;
	u8 myTeamSize = 0;
	QC_HybridArray<u64, 5> myWantedMaps;
};
