// A clan's guestbook as the service answers a request for it (message 55):
//
//   field       value
//   request id  u32 (the request's, the answer names no clan)
//   count n     u32
//   entries     n x guestbook entry (QVH_GuestbookEntry.h), in order
//
// The entries grow beyond their inline room; they are read one by one as
// the message holds them, so a large count in a short message fails.
#pragma once

#include "QC_HybridArray.h"
#include "QVH_GuestbookEntry.h"

class QVH_ClanGuestbook : public QVH_IStreamable
{
public:
	void ToStream(QN_WriteMessage& aMessage) const override;
	[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

	u32 myRequestId = 0;
	QC_HybridArray<QVH_GuestbookEntry, 32> myEntries;
};
