// Hears clan guestbooks (message 55), matched to their requests by the
// request id. Registered with QVH_Messaging::AddClanGuestbookListener; not
// owned by the service. The record lives only for the call.
#pragma once

class QVH_ClanGuestbook;

class QVH_IClanGuestbookListener
{
public:
	virtual ~QVH_IClanGuestbookListener() {}
	virtual void ReceiveClanGuestbook(const QVH_ClanGuestbook& aGuestbook) = 0;
};
