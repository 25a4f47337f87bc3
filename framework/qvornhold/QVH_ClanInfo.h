// The full information of one clan (message 48): its texts, its members and
// the player of the week.
//
//   field               value                        meaning
//   name                wide string, count <= 32     up to 31 characters
//   tag                 wide string, count <= 11
//   motto               wide string, count <= 256
//   message of the day  wide string, count <= 256
//   homepage            wide string, count <= 256
//   member count n      u32
//   members             n x u32 profile id           the first 512 kept
//   clan id             u32
//   player of the week  u32 profile id               0 none
//
// A clan that lists more than 512 members keeps the first 512: the rest
// are read and dropped, so the clan id behind them is still found. The
// ids are read one by one as the message holds them, so a large count in a
// short message fails at its end without room being set aside for it.
#pragma once

#include "QC_HybridArray.h"
#include "QC_StaticString.h"
#include "QVH_IStreamable.h"

class QVH_ClanInfo : public QVH_IStreamable
{
public:
	static constexpr u32 NAME_CAPACITY = 32;
	static constexpr u32 TAG_CAPACITY = 11;
	static constexpr u32 TEXT_CAPACITY = 256;
	// Members kept of one message, at most.
	static constexpr u32 MAX_MEMBERS = 512;

	QVH_ClanInfo() : myClanId(0), myPlayerOfTheWeek(0) {}

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	QC_StaticLocString<NAME_CAPACITY> myName;
	QC_StaticLocString<TAG_CAPACITY> myTag;
	QC_StaticLocString<TEXT_CAPACITY> myMotto;
	QC_StaticLocString<TEXT_CAPACITY> myMessageOfTheDay;
	QC_StaticLocString<TEXT_CAPACITY> myHomepage;
	QC_HybridArray<u32, 32> myMembers;
	u32 myClanId;
	u32 myPlayerOfTheWeek;
};
