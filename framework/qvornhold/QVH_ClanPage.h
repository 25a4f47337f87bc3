// What a clan's leader edits of the clan page (QVH_Messaging::UpdateClanPage,
// message 45): motto, message of the day, homepage (each up to 255
// characters) and the player of the week (a profile id, 0 none).
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"

struct QVH_ClanPage
{
	static constexpr u32 TEXT_CAPACITY = 256;

	QC_StaticLocString<TEXT_CAPACITY> myMotto;
	QC_StaticLocString<TEXT_CAPACITY> myMessageOfTheDay;
	QC_StaticLocString<TEXT_CAPACITY> myHomepage;
	u32 myPlayerOfTheWeek = 0;
};
