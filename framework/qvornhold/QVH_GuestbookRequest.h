// A request for a clan's or a player's guestbook (messages 54 and 119):
// u32 request id, u32 owner id (the clan's or the player's).
#pragma once

#include "QC_Types.h"

struct QVH_GuestbookRequest
{
	u32 myRequestId = 0;
	u32 myOwnerId = 0;
};
