// QVH_IPCCMessagingListener: hears the lists of player-created content
// records (profile and clan pictures) the service answers a hosting
// server's requests with. The hosting registration (QVH_TrackableServer)
// calls every listener it holds, in the order they were added; the game
// host's player container is one. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QVH_PCCProtocol.h"

class QVH_IPCCMessagingListener
{
public:
	virtual ~QVH_IPCCMessagingListener() = default;
	virtual void ReceivePCCInfo(const QC_GrowingArray<QVH_PCCProtocol::PCCInfo>& someRecords) = 0;
};
