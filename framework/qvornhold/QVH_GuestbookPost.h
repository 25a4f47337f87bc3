// A post into a clan's or a player's guestbook (messages 53 and 118):
//
//   field       value
//   owner id    u32 (the clan's or the player's)
//   flag        u32 (1: posting as the owner, the clan's leader in the own
//               clan or the player on the own guestbook; else 0)
//   request id  u32
//   text        wide string, written whole (the pages cut it to 127)
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

struct QVH_GuestbookPost
{
	QC_Str<char16_t, 0> myText;
	u32 myOwnerId = 0;
	u32 myOwnerFlag = 0;
	u32 myRequestId = 0;
};
