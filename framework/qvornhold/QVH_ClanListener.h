// Hears the local player's clan changes as the messaging service learns
// them from the own profile's records. Registered with
// QVH_Messaging::AddClanListener; not owned by the service.
#pragma once

class QVH_ClanListener
{
public:
	virtual ~QVH_ClanListener() {}
	// The own profile came with a clan after none.
	virtual void OnJoinedClan() {}
	// The own profile came without a clan after one (left or kicked out).
	virtual void OnLeftClan() {}
};
