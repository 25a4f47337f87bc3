// A service on the master connection (QVH_MasterConnection): the account
// proxy, the messaging service, the server tracker, the chat or a hosting
// server's registration. It registers itself for its range of message
// numbers with QVH_MasterConnection::SetService, writes its requests into
// the connection's outgoing message (GetOutgoingMessage) and is handed every
// received message of its range.
#pragma once

#include "QC_Types.h"

class QN_ReadMessage;

class QVH_IMasterService
{
public:
	virtual ~QVH_IMasterService() {}

	// The service's per-frame work, run by the master connection's update
	// before it flushes and receives (in the order account proxy, messaging,
	// server tracker, chat).
	virtual void UpdateService() {}

	// One received message whose number (aMessageNumber) has been read; the
	// message's fields follow in aMessage. True when the message was read
	// completely; false drops the rest of the packet and fails the update.
	virtual bool HandleMessage(QN_ReadMessage& aMessage, u16 aMessageNumber) = 0;
};
