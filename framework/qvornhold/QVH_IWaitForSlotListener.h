// Hears the spot on a full server's queue (message 132: u32 server id, u32
// reservation value); the server queue screen implements it. Registered
// with QVH_Messaging::AddWaitForSlotListener; not owned by the service.
#pragma once

#include "QC_Types.h"

class QVH_IWaitForSlotListener
{
public:
	virtual ~QVH_IWaitForSlotListener() {}
	virtual void ReceiveSlotReservation(u32 aServerId, u32 aReservation) = 0;
};
