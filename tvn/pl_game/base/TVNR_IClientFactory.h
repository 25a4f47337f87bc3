// The host's client connections as the simulation sees them: one
// instance per match (see PLG_MatchContext) on a network host, null
// otherwise. The host connection factory of the network game
// (TVNR_ClientFactory, tvn/pl_replication) implements it and sets
// ourInstance while it lives; every caller checks it. Main thread only.
#pragma once

#include "QC_Types.h"

class TVNR_IClientFactory
{
public:
	virtual ~TVNR_IClientFactory() = default;
	// Bans the address of the client in aSlot for aMinutes, naming the
	// player aName and the reason aReason.
	virtual void BanPlayer(s32 aMinutes, u32 aSlot, const char16_t* aName, const char* aReason) = 0;
	// Passes a chat line of the player in aSlot (255: the server's own
	// message) to every remote administration connection.
	virtual void SendToRemoteAdmins(u32 aSlot, const char16_t* aText) = 0;

	static inline thread_local TVNR_IClientFactory* ourInstance = nullptr;
};
