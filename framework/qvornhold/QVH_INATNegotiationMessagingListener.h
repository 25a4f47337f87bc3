// What the messaging service hands its NAT-negotiation listeners: a
// request relayed to this player as the passive peer (110) and the answer
// to this player's own request (112). The records live only for the call.
#pragma once

#include "QVH_NATNegotiationProtocol.h"

class QVH_INATNegotiationMessagingListener
{
public:
	virtual ~QVH_INATNegotiationMessagingListener() {}
	virtual void HandleMessagingConnectionRequest(const QVH_NATNegotiationProtocol::MediatingToClientConnect& aRequest) = 0;
	virtual void HandleMessagingConnectionResponse(const QVH_NATNegotiationProtocol::MediatingToClientResponseConnect& aResponse) = 0;
};
