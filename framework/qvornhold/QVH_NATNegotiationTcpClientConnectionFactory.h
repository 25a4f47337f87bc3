// One TCP connection to another player's machine through NAT negotiation,
// driven like any client connection factory: start it, then poll
// AwaitConnection every frame until a connection comes out or it fails.
//
// The active peer (the joining player) starts it with the profile id of the
// peer to reach; the passive peer (the hosting server) starts one with the
// request the service relayed to it (110). Both gather their endpoints (the
// private one beside the master connection's local address, the public one
// from the negotiation server), swap them through the messaging service
// (109, 111; 112 back to the active peer), try the direct paths at once and
// fall back to the relaying server (QVH_NATNegotiationRelayingServerConnection).
// Every path ends with the hello exchange (260) on the connection it found;
// the private path wins over the public one, and relaying is tried only
// when both direct paths failed.
//
// Each direct path (a NATConnector) connects out from its local endpoint
// and at the same time waits, on the process-wide listener
// (QVH_NATNegotiationTcpListener), for the peer's connection to that
// endpoint; whichever of the two completes first carries the hello.
// Every wait is polled with doubling intervals from 100 ms; a wait fails
// when the interval passes 2000 ms (about three seconds).
//
// Every state change is logged. Nothing blocks; main thread only. The
// factory has no time-out while it waits for the passive peer's answer:
// its owner cancels.
#pragma once

#include "QN_ConnectionFactory.h"
#include "QVH_INATNegotiationMessagingListener.h"
#include "QVH_NATNegotiationProtocol.h"

class QVH_AuthToken;
class QVH_MasterConnection;
class QVH_Messaging;
class QVH_NATNegotiationTcpConnection;

class QVH_NATNegotiationTcpClientConnectionFactory : public QN_ClientConnectionFactory, public QVH_INATNegotiationMessagingListener
{
public:
	using Endpoint = QVH_NATNegotiationProtocol::Endpoint;
	using Request = QVH_NATNegotiationProtocol::MediatingToClientConnect;
	using Response = QVH_NATNegotiationProtocol::MediatingToClientResponseConnect;

	enum Role : s32
	{
		ACTIVE = 0,
		PASSIVE = 1,
	};

	enum ConnectionState : s32
	{
		IDLE = 0,
		ACTIVE_GET_ENDPOINTS = 1,
		ACTIVE_SEND_REQUEST_TO_MEDIATING_SERVER = 2,
		ACTIVE_WAIT_FOR_MEDIATING_SERVER_RESPONSE = 3,
		ACTIVE_TRY_PRIVATE_PUBLIC_ENDPOINTS = 4,
		ACTIVE_TRY_RELAYING_SERVER = 5,
		PASSIVE_GET_ENDPOINTS = 6,
		PASSIVE_SEND_RESPONSE_TO_MEDIATING_SERVER = 7,
		PASSIVE_TRY_PUBLIC_PRIVATE_ENDPOINTS = 8,
		PASSIVE_TRY_RELAYING_SERVER = 9,
		CONNECTION_COMPLETED = 10,
		CONNECTION_FAILED = 11,
	};

	class NATConnector;
	class RelayingConnector;

	// None of the pointers is owned. aMaster's connection gives the private
	// address, aMessaging carries 109 and 111 and delivers 110 and 112, aToken
	// (the account proxy's) goes to the negotiation server.
	QVH_NATNegotiationTcpClientConnectionFactory(QVH_MasterConnection* aMaster, QVH_Messaging* aMessaging,
		const QVH_AuthToken* aToken, u32 anOwnProfileId, Role aRole);
	~QVH_NATNegotiationTcpClientConnectionFactory() override;
	QVH_NATNegotiationTcpClientConnectionFactory(const QVH_NATNegotiationTcpClientConnectionFactory&) = delete;
	QVH_NATNegotiationTcpClientConnectionFactory& operator=(const QVH_NATNegotiationTcpClientConnectionFactory&) = delete;

	bool IsConnecting() override { return myConnectionState != IDLE; }
	// A host and port: not for this factory (false).
	bool CreateConnection(const char* aHost, u16 aPort) override;
	// The active peer's start, towards aPeerId.
	bool CreateConnection(u32 aPeerId);
	// The passive peer's start with a relayed request; a request that leaves
	// no path is refused (111 with status 2) and false.
	bool CreateConnection(const Request& aRequest);
	bool AwaitConnection(QN_Connection*& aConnectionOut) override;
	// Back to IDLE, everything deleted, and failed from now on.
	void CancelConnection() override;

	// Requests go to the hosting side's own listener.
	void HandleMessagingConnectionRequest(const Request&) override {}
	void HandleMessagingConnectionResponse(const Response& aResponse) override;

	void DebugPrint() const;
	// The messaging service went (the session ended): never touched again.
	void DetachMessaging() { myMessager = nullptr; }

	bool HasFailed() const { return myConnectionFailedFlag; }
	ConnectionState GetState() const { return myConnectionState; }
	Role GetRole() const { return myActivePassive; }
	u32 GetPeerId() const { return myPeerId; }
	static const char* GetStateName(s32 aState);

	// 111 with status 2 for aRequest, through aMessaging.
	static void RefuseConnection(QVH_Messaging& aMessaging, const Request& aRequest);

private:
	// One step of the role's negotiation; false when it failed.
	bool PrivProcess();
	bool PrivGetEndpoints(ConnectionState aNext);
	bool PrivActiveSendConnectionRequest();
	bool PrivPassiveSendConnectionResponse();
	bool PrivTryPublicPrivateEndpoints(ConnectionState aNext);
	bool PrivTryRelayingServer();
	void PrivSetState(ConnectionState aState, const char* aFunction, s32 aLine);
	void PrivDeleteAll();
	const char* PrivRoleText() const { return myActivePassive == ACTIVE ? "ACTIVE " : "PASSIVE"; }

	QVH_MasterConnection* myMaster;
	QVH_Messaging* myMessager;
	const QVH_AuthToken* myToken;
	u32 myRequestId = 0;
	u32 myOwnProfileId;
	u32 myPeerId = 0;
	u32 mySessionCookie = 0;
	Role myActivePassive;
	ConnectionState myConnectionState = IDLE;
	bool myConnectionFailedFlag = false;
	bool myUsePrivateEndPoint = true;
	bool myUsePublicEndPoint = true;
	bool myUseRelayingServer = true;
	Endpoint myPrivateEndpoint;
	Endpoint myPublicEndpoint;
	Endpoint myPeersPrivateEndpoint;
	Endpoint myPeersPublicEndpoint;
	NATConnector* myPrivateConnector = nullptr;
	NATConnector* myPublicConnector = nullptr;
	RelayingConnector* myRelayingConnector = nullptr;
	QVH_NATNegotiationTcpConnection* myPrivateResult = nullptr;
	QVH_NATNegotiationTcpConnection* myPublicResult = nullptr;
	QVH_NATNegotiationTcpConnection* myFinalConnection = nullptr;
};
