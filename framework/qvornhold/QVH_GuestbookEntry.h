// One post of a clan's or a player's guestbook, the same on the wire:
//
//   field       value                       meaning
//   text        wide string, count <= 128   up to 127 characters
//   time        u32                         seconds since 1970 (UTC)
//   author      u32 profile id
//   message id  u32                         the service's id of the post
//
// FromStream fails (false) when a field is missing or the text is longer
// than its room.
#pragma once

#include "QC_StaticString.h"
#include "QVH_IStreamable.h"

class QVH_GuestbookEntry : public QVH_IStreamable
{
public:
	static constexpr u32 TEXT_CAPACITY = 128;

	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	QC_StaticLocString<TEXT_CAPACITY> myText;
	u32 myTime = 0;
	u32 myAuthorId = 0;
	u32 myMessageId = 0;
};
