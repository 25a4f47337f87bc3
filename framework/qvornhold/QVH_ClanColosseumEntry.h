// One clan signed up for clan wars, inside a listing (message 137):
//
//   field            value
//   clan id          s32
//   contact          s32 profile id
//   ladder place     s32 (0 none)
//   rating           f32
//   settings         QVH_ClanColosseumSettings.h
#pragma once

#include "QVH_ClanColosseumSettings.h"

class QVH_ClanColosseumEntry : public QVH_IStreamable
{
public:
	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	s32 myClanId = 0;
	s32 myContactId = 0;
	s32 myLadderPlace = 0;
	f32 myRating = 0.0f;
	QVH_ClanColosseumSettings mySettings;
};
