// Hears clan-wars listings (message 137). Registered with
// QVH_Messaging::AddClanColosseumListener or by a listing request, and
// stays registered until removed; not owned by the service. The record
// lives only for the call.
#pragma once

class QVH_ClanColosseumListing;

class QVH_IClanColosseumListener
{
public:
	virtual ~QVH_IClanColosseumListener() {}
	virtual void ReceiveClanColosseumListing(const QVH_ClanColosseumListing& aListing) = 0;
};
