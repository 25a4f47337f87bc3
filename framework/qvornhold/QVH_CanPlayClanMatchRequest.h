// Which of these players may play a clan match (message 142).
//
//   field         value
//   request kind  u32
//   count n       u32 (at most 4084: the ids then fill a packet)
//   ids           n x u32 profile id
#pragma once

#include "QVH_IStreamable.h"
#include "QC_HybridArray.h"
#include "QC_Types.h"

class QVH_CanPlayClanMatchRequest : public QVH_IStreamable
{
public:
	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	static constexpr u32 MAX_IDS = 4084;

	u32 myKind = 0;
	QC_HybridArray<u32, 32> myProfileIds;
};
