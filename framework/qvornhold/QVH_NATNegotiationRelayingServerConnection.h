// One TCP connection from this player to the service's NAT negotiation
// server (the primary account host at the account port). Registering
// (256, answered by 257) tells the player its public endpoint as the server
// sees it, and by this connection's local address the local port that the
// router mapped to it; relaying (258, answered by 259 with result 1) has the
// server join this connection with the peer's, and the connection itself
// becomes the game's. Layouts in QVH_NATNegotiationProtocol.h.
//
// Driven by repeated calls from its owner; nothing blocks and nothing times
// out here (the owner decides how long to poll). A relayed connection is
// handed over as soon as its 259 is read: bytes behind it (the peer's
// first messages) stay in the connection for its new owner. Main thread
// only.
#pragma once

#include "QN_TcpClientConnectionFactory.h"
#include "QVH_NATNegotiationProtocol.h"

class QN_ReadMessage;
class QN_TcpConnection;
class QN_WriteMessage;
class QVH_AuthToken;

class QVH_NATNegotiationRelayingServerConnection : public QN_TcpClientConnectionFactory
{
public:
	using Endpoint = QVH_NATNegotiationProtocol::Endpoint;

	enum State : s32
	{
		IDLE = 0,
		REGISTER_CONNECTING_TO_SERVER = 1,
		REGISTER_WAITING_FOR_RESPONSE = 2,
		CONNECT_WAIT_FOR_RESPONSE = 3,
	};

	// aToken: the account's, not owned. Asks the resolver for the server.
	explicit QVH_NATNegotiationRelayingServerConnection(const QVH_AuthToken* aToken);
	~QVH_NATNegotiationRelayingServerConnection() override;

	// One step of registering; aDoneOut once the public endpoint is known
	// (the state is then IDLE again, the connection open).
	bool IsRegistered(bool& aDoneOut);
	// As IsRegistered, and on completion the public endpoint and this
	// connection's local endpoint; false when the local address cannot be
	// read.
	bool GetEndpoints(bool& aDoneOut, Endpoint& aPublicOut, Endpoint& aLocalOut);
	// Sends 258.
	bool ConnectRelaying(u32 anOwnProfileId, u32 aSessionCookie, u32 aPeerId);
	// One step of waiting for 259; aConnectionOut (then the caller's) once
	// the server relays.
	bool AwaitConnectRelaying(QN_TcpConnection*& aConnectionOut);

	State GetState() const { return myState; }
	static const char* GetStateName(s32 aState);
	// The server: the primary account host and port of the settings.
	static const char* GetServerHost();
	static u16 GetServerPort();

private:
	bool PrivAwaitRegistration();
	bool PrivConnectToServer();
	bool PrivWaitForServerConnection();
	bool PrivReceiveRegistrationResponse();
	bool PrivSend(QN_WriteMessage& aMessage, const char* aBrokenText);
	void PrivSetState(State aState, s32 aLine);

	const QVH_AuthToken* myToken;
	QN_TcpConnection* myConnection = nullptr;
	u32 myRequestId = 0;
	u32 myOwnProfileId = 0;
	u32 myPeerId = 0;
	Endpoint myPublic;
	State myState = IDLE;
};
