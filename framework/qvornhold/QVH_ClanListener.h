// Hears the local player's clan changes as the messaging service learns
// them from the own profile's records. Registered with
// QVH_Messaging::AddClanListener; not owned by the service.
#pragma once

#include "QC_Types.h"

class QVH_ClanListener
{
public:
	virtual ~QVH_ClanListener() {}
	// An invitation into a clan, from a "|clan|" instant message (aMessageId,
	// which the answer acknowledges); the names are cut to 24 and 31
	// characters.
	virtual void ReceiveClanInvite(const char16_t* anInviterName, const char16_t* aClanName, u32 aMessageId, u32 aClanId)
	{
		(void)anInviterName;
		(void)aClanName;
		(void)aMessageId;
		(void)aClanId;
	}
	// The own profile came with a clan after none.
	virtual void OnJoinedClan() {}
	// The own profile came without a clan after one (left or kicked out).
	virtual void OnLeftClan() {}
};
