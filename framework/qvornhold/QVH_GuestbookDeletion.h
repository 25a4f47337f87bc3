// The removal of guestbook posts (messages 56 and 121): u32 message id, u8
// flag (0 this post, 1 every post of this post's author).
#pragma once

#include "QC_Types.h"

struct QVH_GuestbookDeletion
{
	u32 myMessageId = 0;
	bool myAllOfAuthorFlag = false;
};
