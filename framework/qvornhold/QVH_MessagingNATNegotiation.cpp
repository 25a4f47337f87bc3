// The messaging service's part of NAT negotiation: the requests 109 and 111
// into the master connection's outgoing message, and the relayed 110 and
// 112 handed to the NAT-negotiation listeners (layouts in
// QVH_NATNegotiationProtocol.h).
#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_INATNegotiationMessagingListener.h"
#include "QVH_Messaging.h"

// Appends to the pending message and nothing more: no send happens here, and the caller gets no
// result. myOutgoing is dereferenced without a check, so it has to exist before either Send method
// is called.
void QVH_Messaging::SendNATConnectionRequest(u32 aRequestId, u32 aPeerId, const QVH_NATNegotiationProtocol::Endpoint& aPrivate,
	const QVH_NATNegotiationProtocol::Endpoint& aPublic, bool aRelayingFlag)
{
	QVH_NATNegotiationProtocol::WriteConnectRequest(*myOutgoing, aRequestId, aPeerId, aPrivate, aPublic, aRelayingFlag);
}

// How much is written depends on aResponse.myStatus: cookie, endpoints and relaying flag follow
// only when it is STATUS_ACCEPTED.
void QVH_Messaging::SendNATConnectionResponse(const QVH_NATNegotiationProtocol::MediatingToClientResponseConnect& aResponse)
{
	aResponse.Write(*myOutgoing);
}

// The return value says whether the number belongs here, aReadFlag whether its fields could be
// read. A truncated 110 gives true with aReadFlag false; any number but 110 and 112 gives false
// and leaves aReadFlag and the message untouched.
bool QVH_Messaging::PrivHandleNATMessage(QN_ReadMessage& aMessage, u16 aNumber, bool& aReadFlag)
{
	if (aNumber == QVH_NATNegotiationProtocol::MEDIATED_CONNECT_REQUEST)
	{
		QVH_NATNegotiationProtocol::MediatingToClientConnect request;
		aReadFlag = request.Read(aMessage);
		if (!aReadFlag)
		{
			QC_ERROR("Could not build connection request from stream");
			return true;
		}
		// Reached only after a full read, so no listener is called with a half-filled request.
		myNATListeners.ForEach([&](QVH_INATNegotiationMessagingListener& aListener) { aListener.HandleMessagingConnectionRequest(request); });
		return true;
	}
	if (aNumber == QVH_NATNegotiationProtocol::MEDIATED_CONNECT_RESPONSE)
	{
		QVH_NATNegotiationProtocol::MediatingToClientResponseConnect response;
		aReadFlag = response.Read(aMessage);
		if (!aReadFlag)
		{
			QC_ERROR("Protocol error");
			QC_ERROR("Could not build connection response from stream");
			return true;
		}
		myNATListeners.ForEach([&](QVH_INATNegotiationMessagingListener& aListener) { aListener.HandleMessagingConnectionResponse(response); });
		return true;
	}
	return false;
}
