// Hears the service's system messages: instant messages whose text starts
// "|sysm|", handed over whole. The service does not want them acknowledged.
// Registered with QVH_Messaging::AddSystemMessageListener; not owned.
#pragma once

#include "QVH_InstantMessageListener.h"

class QVH_ISystemMessageListener
{
public:
	virtual ~QVH_ISystemMessageListener() {}
	virtual void ReceiveSystemMessage(const QVH_InstantMessageListener::InstantMessage& aMessage) = 0;
};
