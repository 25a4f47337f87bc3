// Hears an invitation to the server another player plays on (message 70)
// once it passed the service's rules (a tracker exists, the inviter may
// invite, a slot is reserved). The join-same-server screen implements it:
// it looks the server up and asks the user before it joins, since any
// player may send one. Registered with QVH_Messaging::AddServerInviteListener;
// not owned by the service.
#pragma once

#include "QC_Types.h"

class QVH_IServerInviteListener
{
public:
	virtual ~QVH_IServerInviteListener() {}
	virtual void ReceiveServerInvite(u32 anInviterId, u32 aServerId, u32 aReservation) = 0;
};
