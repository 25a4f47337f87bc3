// One clan in brief: the answer to a brief-information request (message 50)
// and one clan search result (message 87). A plain record.
//
//   field    value                              meaning
//   name     wide string, count <= 32           up to 31 characters
//   tag      wide string, count <= 11           up to 10 characters
//   clan id  u32
//
// FromStream fails (false) when a field is missing or a text is longer
// than its room.
#pragma once

#include "QC_StaticString.h"
#include "QVH_IStreamable.h"

class QVH_ClanBriefInfo : public QVH_IStreamable
{
public:
	// Characters of the buffers, terminator included.
	static constexpr u32 NAME_CAPACITY = 32;
	static constexpr u32 TAG_CAPACITY = 11;

	QVH_ClanBriefInfo() : myClanId(0) {}

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	QC_StaticLocString<NAME_CAPACITY> myName;
	QC_StaticLocString<TAG_CAPACITY> myTag;
	u32 myClanId;
};
