// A player's guestbook as the service answers a request for it (message
// 120), and its listener:
//
//   field             value
//   request id        u32
//   posting refused   u8 (1: the local player may not post here)
//   count n           u32
//   entries           n x guestbook entry (QVH_GuestbookEntry.h), in order
#pragma once

#include "QC_HybridArray.h"
#include "QVH_GuestbookEntry.h"

class QVH_ProfileGuestbookProtocol
{
public:
	class Guestbook : public QVH_IStreamable
	{
	public:
		void ToStream(QN_WriteMessage& aMessage) const override;
		[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage) override;

		u32 myRequestId = 0;
		bool myPostingRefusedFlag = false;
		QC_HybridArray<QVH_GuestbookEntry, 32> myEntries;
	};

	// Registered with QVH_Messaging::AddProfileGuestbookListener; not owned
	// by the service. The record lives only for the call.
	class QVH_IProfileGuestbookListener
	{
	public:
		virtual ~QVH_IProfileGuestbookListener() {}
		virtual void ReceiveProfileGuestbook(const Guestbook& aGuestbook) = 0;
	};
};
