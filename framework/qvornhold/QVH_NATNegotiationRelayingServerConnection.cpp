/*
 * Talks to the negotiation server as a state machine that its owner polls. IsRegistered and
 * GetEndpoints each advance registration by at most one exchange and report done once the server
 * has told the public endpoint; the state then returns to IDLE with the connection still open.
 * ConnectRelaying sends its request over that same connection, so registration comes first, and
 * AwaitConnectRelaying finally gives the connection away. False means failure, while true without
 * a result means call again.
 */
#include "QVH_NATNegotiationRelayingServerConnection.h"

#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_Resolver.h"
#include "QN_TcpConnection.h"
#include "QN_WriteMessage.h"
#include "QVH_AuthToken.h"
#include "QVH_OnlineSettings.h"

#include <netinet/in.h>

using Protocol = QVH_NATNegotiationProtocol;

// The token is kept as a pointer and read at each registration, so it must outlive the last of
// them.
QVH_NATNegotiationRelayingServerConnection::QVH_NATNegotiationRelayingServerConnection(const QVH_AuthToken* aToken)
	: myToken(aToken)
{
	(void)Protocol::TakeRelayingRequestId();
	// The port of this connection is the one the public path binds again.
	SetPortSharing(true);
	sockaddr_in address;
	(void)QN_Resolver::Resolve(GetServerHost(), GetServerPort(), address);
}

QVH_NATNegotiationRelayingServerConnection::~QVH_NATNegotiationRelayingServerConnection()
{
	// Covers a connection already taken over from AwaitConnection; an attempt still under way is
	// left to CancelConnection.
	QN_Connection* connection = myConnection;
	myConnection = nullptr;
	QN_Connection::CloseAndDelete(connection);
	CancelConnection();
}

const char* QVH_NATNegotiationRelayingServerConnection::GetServerHost()
{
	return QVH_OnlineSettings::Get().myPrimaryHost.GetText();
}

u16 QVH_NATNegotiationRelayingServerConnection::GetServerPort()
{
	return QVH_OnlineSettings::Get().myPort;
}

const char* QVH_NATNegotiationRelayingServerConnection::GetStateName(s32 aState)
{
	switch (aState)
	{
	case IDLE:
		return "IDLE";
	case REGISTER_CONNECTING_TO_SERVER:
		return "REGISTER_CONNECTING_TO_SERVER";
	case REGISTER_WAITING_FOR_RESPONSE:
		return "REGISTER_WAITING_FOR_RESPONSE";
	case CONNECT_WAIT_FOR_RESPONSE:
		return "CONNECT_WAIT_FOR_RESPONSE";
	default:
		return "unknown connection state";
	}
}

void QVH_NATNegotiationRelayingServerConnection::PrivSetState(State aState, s32 aLine)
{
	QC_LOG("mp %8d pp %8d NATDEBUG relaying connection changed state: %s -> %s, line: %d\n", s32(myOwnProfileId), s32(myPeerId),
		GetStateName(myState), GetStateName(aState), aLine);
	myState = aState;
}

bool QVH_NATNegotiationRelayingServerConnection::PrivSend(QN_WriteMessage& aMessage, const char* aBrokenText)
{
	// No connection counts as a broken one, which is why ConnectRelaying can send without checking
	// myConnection first.
	QN_ConnectionStatus status = myConnection ? aMessage.SendMe(*myConnection, false) : QN_CONN_BROKEN;
	if (status == QN_CONN_BROKEN)
	{
		QC_LOG("%s", aBrokenText);
		return false;
	}
	if (status != QN_CONN_OK)
	{
		QC_LOG("Utterly confused, bailing out, no data sent?");
		return false;
	}
	return true;
}

// Takes one step per call and does not block for the answer. CONNECT_WAIT_FOR_RESPONSE falls to
// the default, so registering fails while a relaying request is outstanding.
bool QVH_NATNegotiationRelayingServerConnection::PrivAwaitRegistration()
{
	switch (myState)
	{
	case IDLE:
		return PrivConnectToServer();
	case REGISTER_CONNECTING_TO_SERVER:
		return PrivWaitForServerConnection();
	case REGISTER_WAITING_FOR_RESPONSE:
		return PrivReceiveRegistrationResponse();
	default:
		QC_LOG("Implementation error, this should never happen");
		return false;
	}
}

bool QVH_NATNegotiationRelayingServerConnection::PrivConnectToServer()
{
	if (myConnection)
	{
		// Registered before on this connection: ask again over it.
		PrivSetState(REGISTER_CONNECTING_TO_SERVER, __LINE__);
		return PrivWaitForServerConnection();
	}
	if (!CreateConnection(GetServerHost(), GetServerPort()))
	{
		QC_LOG("Coulnd't connect to vornhold nat negotiation server");
		return false;
	}
	PrivSetState(REGISTER_CONNECTING_TO_SERVER, __LINE__);
	return true;
}

bool QVH_NATNegotiationRelayingServerConnection::PrivWaitForServerConnection()
{
	if (!myConnection)
	{
		QN_Connection* connection = nullptr;
		if (!AwaitConnection(connection))
		{
			// No connection yet is not a failure while the attempt still runs: true makes the
			// caller poll again.
			if (HasFailed() || !IsConnecting())
			{
				QC_LOG("Failed to connect to vornhold nat negotiation server");
				return false;
			}
			return true;
		}
		myConnection = static_cast<QN_TcpConnection*>(connection);
	}
	// A fresh id for each request; the answer must carry it back, so an answer to an earlier
	// request is not taken for this one.
	myRequestId = Protocol::TakeRelayingRequestId();
	QN_WriteMessage message(Protocol::MESSAGE_CAPACITY);
	message.WriteDelimiter(Protocol::REGISTER_REQUEST);
	message.WriteUInt(myRequestId);
	// Without a token a default one is written, which keeps the message's layout the same.
	QVH_AuthToken token;
	if (myToken)
		token = *myToken;
	token.ToStream(message);
	message.WriteUInt(0);
	if (!PrivSend(message, "Could not send register request to server, connection is broken"))
		return false;
	PrivSetState(REGISTER_WAITING_FOR_RESPONSE, __LINE__);
	return true;
}

bool QVH_NATNegotiationRelayingServerConnection::PrivReceiveRegistrationResponse()
{
	if (myConnection->Receive() == QN_CONN_BROKEN)
	{
		QC_LOG("Could not receive data from server, connection is broken");
		return false;
	}
	const u8* data = myConnection->GetData();
	u32 count = myConnection->GetByteCount();
	u32 offset = 0;
	// Only whole packets are parsed. With 30 bytes waiting and a first packet of 20, the loop
	// handles 20, finds the other 10 incomplete and stops; those 10 stay buffered for the next
	// call. With nothing complete, myPublic stays as it was and the caller keeps polling.
	for (u32 size = 0; (size = Protocol::CompletePacketSize(data + offset, count - offset)) != 0; offset += size)
	{
		QN_ReadMessage packet(Protocol::MESSAGE_CAPACITY);
		if (packet.ParseReceivedPackets(data + offset, size) != size)
		{
			QC_LOG("Could not build message, Data connection is broken");
			return false;
		}
		while (!packet.AtEnd())
		{
			u16 number = 0;
			if (!packet.ReadDelimiter(number))
			{
				QC_LOG("Could not build message, Data connection is broken");
				return false;
			}
			if (number != Protocol::REGISTER_RESPONSE)
			{
				QC_LOG("unknown message type in this state, someone is sending us crap data, got: %d", s32(number));
				return false;
			}
			u32 requestId = 0;
			Endpoint endpoint;
			u32 unused = 0;
			if (!packet.ReadUInt(requestId) || !packet.ReadUInt(endpoint.myAddress) || !packet.ReadUShort(endpoint.myPort)
				|| !packet.ReadUInt(unused))
			{
				QC_LOG("Broken data in response from server");
				return false;
			}
			if (requestId != myRequestId)
			{
				QC_LOG("Request ID miss-match from server");
				return false;
			}
			myPublic = endpoint;
		}
	}
	// Offsets count from the buffer's front as it was before the loop, so the bytes are released
	// once, after the last packet.
	myConnection->ConsumeData(offset);
	return true;
}

bool QVH_NATNegotiationRelayingServerConnection::IsRegistered(bool& aDoneOut)
{
	aDoneOut = false;
	if (!PrivAwaitRegistration())
		return false;
	if (myPublic.IsValid() && myState == REGISTER_WAITING_FOR_RESPONSE)
	{
		aDoneOut = true;
		PrivSetState(IDLE, __LINE__);
		// Without this the next registration would finish too early: its first call sends the
		// request and enters REGISTER_WAITING_FOR_RESPONSE, and the old endpoint, still valid,
		// would pass the test above before any answer came.
		myPublic.Clear();
	}
	return true;
}

bool QVH_NATNegotiationRelayingServerConnection::GetEndpoints(bool& aDoneOut, Endpoint& aPublicOut, Endpoint& aLocalOut)
{
	aDoneOut = false;
	if (!PrivAwaitRegistration())
		return false;
	if (!myPublic.IsValid() || myState != REGISTER_WAITING_FOR_RESPONSE)
		return true;
	sockaddr_in local;
	if (!myConnection->GetLocalAddress(local))
		return false;
	// Both endpoints are copied out before myPublic is cleared. The local one is this connection's
	// own address and port, the counterpart of the public one the server saw.
	aPublicOut = myPublic;
	aLocalOut = Endpoint::FromSocketAddress(local);
	aDoneOut = true;
	PrivSetState(IDLE, __LINE__);
	myPublic.Clear();
	return true;
}

// Replaces myRequestId, so a registration still awaiting its answer would no longer match; call it
// only after registration has reported done.
bool QVH_NATNegotiationRelayingServerConnection::ConnectRelaying(u32 anOwnProfileId, u32 aSessionCookie, u32 aPeerId)
{
	myRequestId = Protocol::TakeRelayingRequestId();
	myOwnProfileId = anOwnProfileId;
	myPeerId = aPeerId;
	QN_WriteMessage message(Protocol::MESSAGE_CAPACITY);
	message.WriteDelimiter(Protocol::RELAY_REQUEST);
	message.WriteUInt(myRequestId);
	message.WriteUInt(aSessionCookie);
	message.WriteUInt(anOwnProfileId);
	message.WriteUInt(aPeerId);
	message.WriteUInt(0);
	if (!PrivSend(message, "Could not send connection request to server, connection is broken"))
		return false;
	PrivSetState(CONNECT_WAIT_FOR_RESPONSE, __LINE__);
	return true;
}

// More lenient than the registration reader: a malformed packet, a foreign id or a result other
// than 1 is logged and passed over. The call then returns true with a null connection, just as
// when no answer has come yet; only a missing or broken connection gives false.
bool QVH_NATNegotiationRelayingServerConnection::AwaitConnectRelaying(QN_TcpConnection*& aConnectionOut)
{
	aConnectionOut = nullptr;
	if (!myConnection || myConnection->Receive() == QN_CONN_BROKEN)
	{
		QC_LOG("Could not receive data from server, connection is broken");
		return false;
	}
	const u8* data = myConnection->GetData();
	u32 count = myConnection->GetByteCount();
	u32 offset = 0;
	bool relayedFlag = false;
	// The flag is tested before the next size is taken, but the step still runs after the
	// accepting packet, so offset includes it. Bytes behind that packet are not parsed here: they
	// stay in the connection for whoever receives it.
	for (u32 size = 0; !relayedFlag && (size = Protocol::CompletePacketSize(data + offset, count - offset)) != 0; offset += size)
	{
		QN_ReadMessage packet(Protocol::MESSAGE_CAPACITY);
		if (packet.ParseReceivedPackets(data + offset, size) != size)
		{
			QC_LOG("Could not build message, Data connection is broken");
			continue;
		}
		while (!packet.AtEnd())
		{
			u16 number = 0;
			if (!packet.ReadDelimiter(number))
			{
				QC_LOG("Could not build message, Data connection is broken");
				break;
			}
			if (number != Protocol::RELAY_RESPONSE)
			{
				// Its fields cannot be told apart from the next numbers: the
				// rest of the packet goes.
				QC_LOG("unknown message type in this state, someone is sending us crap data, got: %d", s32(number));
				break;
			}
			u32 requestId = 0;
			u32 result = 0;
			u32 unused = 0;
			if (!packet.ReadUInt(requestId) || !packet.ReadUInt(result) || !packet.ReadUInt(unused))
			{
				QC_LOG("Broken data in response from server");
				break;
			}
			if (requestId != myRequestId)
				QC_LOG("Request ID miss-match from server");
			else if (result != 1)
				QC_LOG("Connection request failed");
			else
				relayedFlag = true;
		}
	}
	myConnection->ConsumeData(offset);
	if (relayedFlag)
	{
		aConnectionOut = myConnection;
		// Ownership passes to the caller. Clearing the member keeps the destructor from closing
		// the relayed connection, and a later registration opens a new one.
		myConnection = nullptr;
		PrivSetState(IDLE, __LINE__);
	}
	return true;
}
