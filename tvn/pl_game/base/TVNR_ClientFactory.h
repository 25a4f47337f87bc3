// The host's client connections as the simulation sees them: one
// process-wide instance on a network host, null otherwise. The connections
// themselves come with the network game; until then ourInstance stays null
// and every caller checks it. Main thread only.
#pragma once

#include "QC_Types.h"

class TVNR_ClientFactory
{
public:
	virtual ~TVNR_ClientFactory() = default;
	// Bans the address of the client in aSlot for aMinutes, naming the
	// player aName and the reason aReason.
	virtual void BanPlayer(s32 aMinutes, u32 aSlot, const char16_t* aName, const char* aReason) = 0;
	// Passes a chat line of the player in aSlot (255: the server's own
	// message) to every remote administration connection.
	virtual void SendToRemoteAdmins(u32 aSlot, const char16_t* aText) = 0;

	static TVNR_ClientFactory* ourInstance;
};
