// QVH_IPCCContentReadyListener: told by the content cache (QVH_PCCCache)
// when a picture of player-created content is on the disk, with the local
// file that holds it. Registered with AddContentReadyListener and taken
// out with RemoveContentReadyListener before the listener goes. Main
// thread only.
#pragma once

#include "QC_Types.h"

class QVH_IPCCContentReadyListener
{
public:
	virtual ~QVH_IPCCContentReadyListener() = default;
	virtual void ContentReady(u32 aContentId, u8 aContentType, const char* aLocalFileName) = 0;
};
