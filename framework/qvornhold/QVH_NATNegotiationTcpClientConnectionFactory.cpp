/*
 * Sets up one TCP connection between two players, directly through their routers where that works
 * and through the relaying server otherwise. The owner starts with one of the CreateConnection
 * calls and then calls AwaitConnection repeatedly; one call does one non-blocking step of the
 * state machine in PrivProcess. The steps gather this player's endpoints, exchange them with the
 * peer by messaging, try the private and public paths side by side, and fall back to the relay.
 * Connectors own their sockets until a hello with the shared session cookie succeeds, then hand
 * the connection up. CancelConnection drops whatever is still held.
 */
#include "QVH_NATNegotiationTcpClientConnectionFactory.h"

#include "QC_Debug.h"
#include "QN_TcpConnection.h"
#include "QN_TcpSocket.h"
#include "QVH_AuthToken.h"
#include "QVH_Clock.h"
#include "QVH_INATNegotiationTcpListenerClient.h"
#include "QVH_MasterConnection.h"
#include "QVH_Messaging.h"
#include "QVH_NATNegotiationRelayingServerConnection.h"
#include "QVH_NATNegotiationTcpConnection.h"
#include "QVH_NATNegotiationTcpListener.h"

#include <netinet/in.h>

using Factory = QVH_NATNegotiationTcpClientConnectionFactory;
using Endpoint = QVH_NATNegotiationProtocol::Endpoint;

namespace
{
	// A wait polled at doubling intervals: due at once, then after 200, 400,
	// 800 and 1600 ms; the check after the interval passed 2000 ms is the
	// last (about three seconds in all).
	struct Backoff
	{
		static constexpr u32 FIRST_INTERVAL = 100;
		static constexpr u32 LAST_INTERVAL = 2000;

		void Restart()
		{
			myInterval = FIRST_INTERVAL;
			// Zero lies far behind a running clock, so the first Due after a restart is true as
			// soon as the clock reads more than 100 ms.
			myLastCheck = 0;
		}
		// True when a check is due now; anExpiredOut on the last one.
		bool Due(bool& anExpiredOut)
		{
			anExpiredOut = false;
			u32 now = QVH_Clock::Get().GetMilliseconds();
			// The unsigned difference stays right when the millisecond counter wraps: with the
			// last check at 4294967290 and now at 200 it gives 206.
			if (now - myLastCheck <= myInterval)
				return false;
			myLastCheck = now;
			myInterval *= 2;
			// Intervals of 200, 400, 800 and 1600 leave the flag false and 3200 sets it, so a wait
			// gets five checks, at about 0, 200, 600, 1400 and 3000 ms. Callers do the work of the
			// last check before they look at the flag, so a result found then still counts.
			anExpiredOut = myInterval > LAST_INTERVAL;
			return true;
		}

		u32 myInterval = FIRST_INTERVAL;
		u32 myLastCheck = 0;
	};

	// One step of the hello exchange on a found connection: the passive peer
	// says hello first, the active one answers the passive peer's. False
	// when the connection broke or the peer's cookie is another.
	bool HelloStep(QVH_NATNegotiationTcpConnection& aConnection, Factory::Role aRole, u32 aCookie, bool& aSentFlag, bool& aDoneOut)
	{
		// The flag belongs to the caller and outlives the call, so repeated steps send one hello
		// per connection.
		if (aRole == Factory::PASSIVE && !aSentFlag)
		{
			if (aConnection.SendHello(aCookie) == QN_CONN_BROKEN)
				return false;
			aSentFlag = true;
		}
		u32 value = 0;
		QVH_NATNegotiationTcpConnection::HelloResult result = aConnection.ReceiveHello(value);
		if (result == QVH_NATNegotiationTcpConnection::HELLO_BROKEN)
			return false;
		// Nothing has arrived yet. This is success without aDoneOut, so the caller keeps polling
		// until its own backoff expires.
		if (result == QVH_NATNegotiationTcpConnection::HELLO_NONE)
			return true;
		// The cookie proves that the other end belongs to this session; a stranger reaching the
		// same port, or a peer from another attempt, fails here.
		if (value != aCookie)
		{
			QC_LOG("NATDEBUG hello with another session cookie");
			return false;
		}
		// The active side answers after it has checked the cookie. It is therefore done once its
		// answer is sent, while the passive side is done once that answer has come in.
		if (aRole == Factory::ACTIVE && !aSentFlag)
		{
			if (aConnection.SendHello(aCookie) == QN_CONN_BROKEN)
				return false;
			aSentFlag = true;
		}
		aDoneOut = true;
		return true;
	}

	// Takes the pointer by reference and clears it, so a later call or a destructor finds null and
	// deletes nothing twice.
	void DeleteConnection(QVH_NATNegotiationTcpConnection*& aConnection)
	{
		delete aConnection;
		aConnection = nullptr;
	}
}

// ---------------------------------------------------------------------------
// A direct path: the outgoing connect from the local endpoint and the
// incoming connection from the peer's endpoint, then the hello on each.

class QVH_NATNegotiationTcpClientConnectionFactory::NATConnector : public QVH_INATNegotiationTcpListenerClient
{
public:
	enum Kind : s32
	{
		PRIVATE_KIND = 0,
		PUBLIC_KIND = 1,
	};
	enum State : s32
	{
		INIT = 0,
		CONNECTING = 1,
		HELLO = 2,
		DONE = 3,
		FAILED = 4,
	};

	// The kind selects the log texts here; which endpoint is gathered depends on whether the
	// factory calls GetPrivateEndpoint or GetPublicEndpoint. One of them has to succeed before
	// Process, because it binds mySocket and fills myLocal.
	NATConnector(Kind aKind, Role aRole, u32 aPeerId) : myPeerId(aPeerId), myRole(aRole), myKind(aKind) {}
	~NATConnector() override
	{
		// Leaves the listener first, since it holds a plain pointer to this object and could
		// otherwise hand a connection to a deleted connector.
		PrivUnregister();
		delete mySocket;
		delete myRelaying;
		DeleteConnection(myOutgoing);
		DeleteConnection(myIncoming);
		DeleteConnection(myChosen);
	}
	NATConnector(const NATConnector&) = delete;
	NATConnector& operator=(const NATConnector&) = delete;

	// Finishes within one call: it binds a socket to the local address of the master connection
	// with port 0, lets the system pick a free port and reads that port back. Later calls return
	// the stored endpoint and keep the same socket.
	bool GetPrivateEndpoint(const sockaddr_in& aMasterLocal, Endpoint& anEndpointOut)
	{
		if (myLocal.IsValid())
		{
			anEndpointOut = myLocal;
			return true;
		}
		mySocket = QN_TcpSocket::Create(false);
		sockaddr_in bound;
		if (!mySocket || !mySocket->SharePort() || !mySocket->Bind(aMasterLocal.sin_addr.s_addr, 0, false)
			|| !mySocket->GetLocalAddress(bound))
			return PrivFail();
		myLocal = Endpoint::FromSocketAddress(bound);
		myLocal.Print("NATDEBUG private endpoint");
		anEndpointOut = myLocal;
		return true;
	}

	// Needs repeated calls. True with a cleared endpoint means that the server has not answered
	// yet, so the caller has to test the endpoint and not just the result.
	bool GetPublicEndpoint(const QVH_AuthToken* aToken, Endpoint& anEndpointOut)
	{
		anEndpointOut.Clear();
		if (myPublic.IsValid())
		{
			anEndpointOut = myPublic;
			return true;
		}
		if (!myRelaying)
			myRelaying = new QVH_NATNegotiationRelayingServerConnection(aToken);
		bool doneFlag = false;
		Endpoint publicEndpoint;
		Endpoint local;
		if (!myRelaying->GetEndpoints(doneFlag, publicEndpoint, local))
			return PrivFail();
		if (!doneFlag || !publicEndpoint.IsValid())
			return true;
		myPublic = publicEndpoint;
		myPublic.Print("NATDEBUG public endpoint");
		// The outgoing connection leaves from the port whose public mapping
		// the server saw.
		mySocket = QN_TcpSocket::Create(false);
		// The registering connection is still open on this very local address and port, so sharing
		// has to be requested before the bind.
		if (!mySocket || !mySocket->SharePort() || !mySocket->Bind(local.myAddress, local.myPort, false))
			return PrivFail();
		myLocal = local;
		anEndpointOut = myPublic;
		return true;
	}

	// Advances the path by one step. False means that the path failed for good; true with a null
	// connection means that it is still under way or was already handed out; a non-null connection
	// belongs to the caller.
	bool Process(u32 aCookie, const Endpoint& aPeer, QVH_NATNegotiationTcpConnection*& aConnectionOut)
	{
		aConnectionOut = nullptr;
		if (myState == FAILED)
			return false;
		if (myState == DONE)
			return true;
		// Hands the peer's connections to whoever registered for them (this
		// connector among them).
		QVH_NATNegotiationTcpListener::GetInstance().AcceptPending();
		bool stepFlag = true;
		switch (myState)
		{
		case INIT:
			stepFlag = PrivInit(aPeer, aCookie);
			break;
		case CONNECTING:
			stepFlag = PrivWaitForConnection();
			break;
		default:
			stepFlag = PrivHelloExchange();
			break;
		}
		if (!stepFlag)
			return PrivFail();
		// The connection is given away once: myChosen is cleared, and later calls return early in
		// the DONE state with a null result.
		if (myState == DONE)
		{
			aConnectionOut = myChosen;
			myChosen = nullptr;
		}
		return true;
	}

	// Called by the listener, and takes ownership of the socket in both outcomes: it is wrapped as
	// myIncoming or deleted.
	void IncomingConnection(QN_TcpSocket* aSocket) override
	{
		// One incoming connection is enough, and one that comes after the hello has begun would
		// miss its window. INIT is accepted too, because PrivInit registers with the listener
		// before it moves on to CONNECTING.
		if (myIncoming || (myState != INIT && myState != CONNECTING))
		{
			delete aSocket;
			return;
		}
		QC_LOG("NATDEBUG %s incoming connection", PrivName());
		myIncoming = new QVH_NATNegotiationTcpConnection(aSocket, myPeerId);
		PrivUnregister();
	}

	State GetState() const { return myState; }

private:
	const char* PrivName() const { return myKind == PRIVATE_KIND ? "private" : "public"; }

	// Makes the failure permanent and stops listening. It returns false so that callers can fail
	// in one statement; sockets and connections stay until the destructor.
	bool PrivFail()
	{
		myState = FAILED;
		PrivUnregister();
		return false;
	}

	void PrivUnregister()
	{
		if (myListenerId < 0)
			return;
		// Peeks instead of calling GetInstance, so that cleaning up copes with a listener that
		// does not exist. The id is reset in either case, which makes a second call harmless.
		if (QVH_NATNegotiationTcpListener* listener = QVH_NATNegotiationTcpListener::PeekInstance())
			(void)listener->RemoveListener(myListenerId);
		myListenerId = -1;
	}

	// Runs once the peer's endpoint is known and starts both directions at the same time:
	// listening for the peer's connect and connecting to the peer from the bound local port.
	bool PrivInit(const Endpoint& aPeer, u32 aCookie)
	{
		myPeer = aPeer;
		aPeer.Print(myKind == PRIVATE_KIND ? "NATDEBUG peer's private" : "NATDEBUG peer's public");
		// For the public kind the registering connection has stayed open up to here, so the
		// router's mapping was in use while the endpoints travelled between the peers. For the
		// private kind the pointer is null and nothing happens.
		delete myRelaying;
		myRelaying = nullptr;
		myCookie = aCookie;
		myIncomingHelloDone = myOutgoingHelloDone = myIncomingFailed = myOutgoingFailed = false;
		myIncomingHelloSent = myOutgoingHelloSent = false;
		// Registered before the connect: when the peer's connect reached this
		// endpoint first, its connection waits on the listener, and the
		// system then refuses this connect (the pair of endpoints is taken).
		myListenerId = QVH_NATNegotiationTcpListener::GetInstance().AddListener(myLocal, aPeer, this);
		bool startedFlag = mySocket && mySocket->ConnectTo(aPeer.myAddress, aPeer.myPort);
		if (!startedFlag)
		{
			QC_LOG("NATDEBUG %s connect could not be started", PrivName());
			myConnectFailedFlag = true;
			// A connect that cannot start is not the end, since the peer's own connect may still
			// arrive at the listener. Without a registration there is no way left and the path
			// fails.
			if (myListenerId < 0)
				return false;
		}
		myState = CONNECTING;
		myBackoff.Restart();
		return true;
	}

	// Polls the outgoing connect; incoming connections arrive separately through
	// IncomingConnection, just before this step in Process. Both can therefore be present when the
	// hello starts.
	bool PrivWaitForConnection()
	{
		bool expiredFlag = false;
		if (!myBackoff.Due(expiredFlag))
			return true;
		if (!myConnectFailedFlag && mySocket)
		{
			sockaddr_in peer;
			myPeer.ToSocketAddress(peer);
			if (mySocket->IsConnected())
			{
				// The wrapper takes over the socket, so mySocket has to be cleared or the
				// destructor would delete it a second time.
				myOutgoing = new QVH_NATNegotiationTcpConnection(mySocket, myPeerId);
				mySocket = nullptr;
			}
			else if (!mySocket->Connect(peer))
			{
				QC_LOG("NATDEBUG %s outgoing connect failed", PrivName());
				// Remembers the failure so that the socket is not asked again, and goes on waiting
				// for the peer's connect until the backoff expires.
				myConnectFailedFlag = true;
			}
		}
		// One connection in either direction is enough to go on. The restart gives the hello its
		// own window of about three seconds, and unregistering ends the search for further
		// connections.
		if (myOutgoing || myIncoming)
		{
			myBackoff.Restart();
			myState = HELLO;
			PrivUnregister();
			return true;
		}
		if (expiredFlag)
		{
			QC_LOG("NATDEBUG %s Timeout", PrivName());
			return false;
		}
		return true;
	}

	bool PrivHelloExchange()
	{
		bool expiredFlag = false;
		if (!myBackoff.Due(expiredFlag))
			return true;
		// The two connections are stepped independently. One that breaks or shows a wrong cookie
		// is marked failed and left alone, while the other can still win; one that has finished
		// its hello is not stepped again.
		if (myIncoming && !myIncomingHelloDone && !myIncomingFailed
			&& !HelloStep(*myIncoming, myRole, myCookie, myIncomingHelloSent, myIncomingHelloDone))
			myIncomingFailed = true;
		if (myOutgoing && !myOutgoingHelloDone && !myOutgoingFailed
			&& !HelloStep(*myOutgoing, myRole, myCookie, myOutgoingHelloSent, myOutgoingHelloDone))
			myOutgoingFailed = true;
		// The whole window always passes, so that both peers settle on the
		// same connection: the active peer's outgoing one is the passive
		// peer's incoming one.
		if (!expiredFlag)
			return true;
		bool keepIncomingFlag = false;
		// With both hellos done, the active peer keeps its outgoing connection and the passive
		// peer its incoming one, which are the two ends of the same connection. With one done,
		// that one is kept; if it is the outgoing one, the flag simply stays false.
		if (myIncomingHelloDone && myOutgoingHelloDone)
			keepIncomingFlag = myRole == PASSIVE;
		else if (myIncomingHelloDone)
			keepIncomingFlag = true;
		else if (!myOutgoingHelloDone)
		{
			QC_LOG("NATDEBUG %s no hello", PrivName());
			DeleteConnection(myIncoming);
			DeleteConnection(myOutgoing);
			return false;
		}
		myChosen = keepIncomingFlag ? myIncoming : myOutgoing;
		(keepIncomingFlag ? myIncoming : myOutgoing) = nullptr;
		DeleteConnection(myIncoming);
		DeleteConnection(myOutgoing);
		QC_LOG("NATDEBUG %s path found (%s)", PrivName(), keepIncomingFlag ? "incoming" : "outgoing");
		myState = DONE;
		return true;
	}

	Endpoint myLocal;
	Endpoint myPublic;
	Endpoint myPeer;
	// Bound while the endpoints are gathered and owned here until the connect succeeds, when it
	// moves into myOutgoing.
	QN_TcpSocket* mySocket = nullptr;
	QVH_NATNegotiationRelayingServerConnection* myRelaying = nullptr;
	QVH_NATNegotiationTcpConnection* myOutgoing = nullptr;
	QVH_NATNegotiationTcpConnection* myIncoming = nullptr;
	// Holds the winner just between the end of the hello and its handover at the end of the same
	// Process call.
	QVH_NATNegotiationTcpConnection* myChosen = nullptr;
	u32 myPeerId;
	u32 myCookie = 0;
	State myState = INIT;
	Backoff myBackoff;
	Role myRole;
	// Negative while not registered with the listener.
	s32 myListenerId = -1;
	bool myIncomingHelloDone = false;
	bool myOutgoingHelloDone = false;
	bool myIncomingFailed = false;
	bool myOutgoingFailed = false;
	bool myIncomingHelloSent = false;
	bool myOutgoingHelloSent = false;
	bool myConnectFailedFlag = false;
	Kind myKind;
};

// ---------------------------------------------------------------------------
// The relayed path: register with the negotiation server, ask it to relay,
// then the hello over the relayed connection.

class QVH_NATNegotiationTcpClientConnectionFactory::RelayingConnector
{
public:
	enum State : s32
	{
		START = 0,
		REGISTERING = 1,
		WAITING_FOR_RELAY = 2,
		HELLO = 3,
		DONE = 4,
		FAILED = 5,
	};

	RelayingConnector(Role aRole, u32 anOwnProfileId, u32 aPeerId, const QVH_AuthToken* aToken)
		: myRole(aRole), myOwnProfileId(anOwnProfileId), myPeerId(aPeerId), myToken(aToken)
	{
	}
	~RelayingConnector()
	{
		delete myServer;
		DeleteConnection(myRelayed);
	}
	RelayingConnector(const RelayingConnector&) = delete;
	RelayingConnector& operator=(const RelayingConnector&) = delete;

	// Follows the same contract as the direct connector: false is final, true with a null
	// connection means call again, and a non-null connection belongs to the caller.
	bool Process(u32 aCookie, QVH_NATNegotiationTcpConnection*& aConnectionOut)
	{
		aConnectionOut = nullptr;
		if (myState == FAILED)
			return false;
		if (!PrivStep(aCookie))
		{
			myState = FAILED;
			return false;
		}
		if (myState == DONE)
		{
			aConnectionOut = myRelayed;
			myRelayed = nullptr;
			// The server object has done its work, as the relayed connection was taken out of it
			// when the relay answer came.
			delete myServer;
			myServer = nullptr;
		}
		return true;
	}

private:
	bool PrivStep(u32 aCookie)
	{
		bool expiredFlag = false;
		switch (myState)
		{
		case START:
			mySessionCookie = aCookie;
			if (!myServer)
				myServer = new QVH_NATNegotiationRelayingServerConnection(myToken);
			myRegisteredFlag = false;
			myState = REGISTERING;
			return true;
		// Registration is polled on every call, without the backoff. The backoff starts once the
		// relay request has been sent, so the time spent registering does not shorten the wait for
		// the answer.
		case REGISTERING:
			if (!myRegisteredFlag)
			{
				bool doneFlag = false;
				if (!myServer->IsRegistered(doneFlag))
					return false;
				if (!doneFlag)
					return true;
				myRegisteredFlag = true;
			}
			if (!myServer->ConnectRelaying(myOwnProfileId, mySessionCookie, myPeerId))
				return false;
			myBackoff.Restart();
			myState = WAITING_FOR_RELAY;
			return true;
		case WAITING_FOR_RELAY:
		{
			if (!myBackoff.Due(expiredFlag))
				return true;
			QN_TcpConnection* connection = nullptr;
			if (!myServer->AwaitConnectRelaying(connection))
				return false;
			if (connection)
			{
				// The connection now belongs to this connector, wrapped so that the same hello can
				// run over it as on a direct path.
				myRelayed = new QVH_NATNegotiationTcpConnection(connection, myPeerId);
				myBackoff.Restart();
				myState = HELLO;
				return true;
			}
			if (expiredFlag)
				QC_LOG("NATDEBUG relaying Timeout");
			// On the last check an answer would have returned above, so expiry here means that
			// none came and the step fails.
			return !expiredFlag;
		}
		case HELLO:
		{
			if (!myBackoff.Due(expiredFlag))
				return true;
			bool doneFlag = false;
			if (!HelloStep(*myRelayed, myRole, mySessionCookie, myHelloSentFlag, doneFlag))
				return false;
			// Tested before the expiry, so a hello that completes on the last check still
			// succeeds.
			if (doneFlag)
			{
				myState = DONE;
				return true;
			}
			if (expiredFlag)
				QC_LOG("NATDEBUG relaying no hello");
			return !expiredFlag;
		}
		case DONE:
			return true;
		default:
			return false;
		}
	}

	Role myRole;
	u32 myOwnProfileId;
	u32 myPeerId;
	u32 mySessionCookie = 0;
	const QVH_AuthToken* myToken;
	QVH_NATNegotiationRelayingServerConnection* myServer = nullptr;
	QVH_NATNegotiationTcpConnection* myRelayed = nullptr;
	State myState = START;
	bool myRegisteredFlag = false;
	Backoff myBackoff;
	bool myHelloSentFlag = false;
};

// ---------------------------------------------------------------------------
// The factory

QVH_NATNegotiationTcpClientConnectionFactory::QVH_NATNegotiationTcpClientConnectionFactory(QVH_MasterConnection* aMaster,
	QVH_Messaging* aMessaging, const QVH_AuthToken* aToken, u32 anOwnProfileId, Role aRole)
	: myMaster(aMaster), myMessager(aMessaging), myToken(aToken), myOwnProfileId(anOwnProfileId), myActivePassive(aRole)
{
	(void)QVH_NATNegotiationProtocol::TakeFactoryRequestId();
	// Messaging keeps a plain pointer to this factory until CancelConnection removes it, which the
	// destructor ensures.
	if (myMessager)
		myMessager->AddNATNegotiationListener(this);
	QC_LOG("NATDEBUG Creating new factory: private: %d, public: %d, relaying: %d", myUsePrivateEndPoint ? 1 : 0,
		myUsePublicEndPoint ? 1 : 0, myUseRelayingServer ? 1 : 0);
}

QVH_NATNegotiationTcpClientConnectionFactory::~QVH_NATNegotiationTcpClientConnectionFactory()
{
	CancelConnection();
}

const char* QVH_NATNegotiationTcpClientConnectionFactory::GetStateName(s32 aState)
{
	// Indexed by the state's number, so the names have to keep the order of ConnectionState, with
	// CONNECTION_FAILED as the last one.
	static const char* const names[] = {"IDLE", "ACTIVE_GET_ENDPOINTS", "ACTIVE_SEND_REQUEST_TO_MEDIATING_SERVER",
		"ACTIVE_WAIT_FOR_MEDIATING_SERVER_RESPONSE", "ACTIVE_TRY_PRIVATE_PUBLIC_ENDPOINTS", "ACTIVE_TRY_RELAYING_SERVER",
		"PASSIVE_GET_ENDPOINTS", "PASSIVE_SEND_RESPONSE_TO_MEDIATING_SERVER", "PASSIVE_TRY_PUBLIC_PRIVATE_ENDPOINTS",
		"PASSIVE_TRY_RELAYING_SERVER", "CONNECTION_COMPLETED", "CONNECTION_FAILED"};
	if (aState < 0 || aState > CONNECTION_FAILED)
		return "unknown state!!!";
	return names[aState];
}

void QVH_NATNegotiationTcpClientConnectionFactory::PrivSetState(ConnectionState aState, const char* aFunction, s32 aLine)
{
	QC_LOG("QVH_NATNegotiationTcpClientConnectionFactory::%s (%d) : mp %8d pp %8d %s Changed state: %s -> %s\n", aFunction,
		aLine, s32(myOwnProfileId), s32(myPeerId), PrivRoleText(), GetStateName(myConnectionState), GetStateName(aState));
	myConnectionState = aState;
}

// A host and port cannot name a player behind a router, so this form always refuses; use the one
// with a peer id or the one with a request.
bool QVH_NATNegotiationTcpClientConnectionFactory::CreateConnection(const char*, u16)
{
	return false;
}

// Starts the active side; the role itself comes from the constructor. It sends nothing yet, as the
// work happens in the following AwaitConnection calls.
bool QVH_NATNegotiationTcpClientConnectionFactory::CreateConnection(u32 aPeerId)
{
	if (myConnectionState != IDLE)
	{
		QC_LOG("Already connecting");
		DebugPrint();
		return false;
	}
	myPeerId = aPeerId;
	myPrivateEndpoint.Clear();
	myPublicEndpoint.Clear();
	myPeersPrivateEndpoint.Clear();
	myPeersPublicEndpoint.Clear();
	mySessionCookie = 0;
	myRequestId = QVH_NATNegotiationProtocol::TakeFactoryRequestId();
	myConnectionFailedFlag = false;
	// With neither direct path in use there are no endpoints to gather, and the request for
	// relaying goes out first.
	PrivSetState(myUsePrivateEndPoint || myUsePublicEndPoint ? ACTIVE_GET_ENDPOINTS : ACTIVE_SEND_REQUEST_TO_MEDIATING_SERVER,
		"CreateConnection", __LINE__);
	return true;
}

void QVH_NATNegotiationTcpClientConnectionFactory::RefuseConnection(QVH_Messaging& aMessaging, const Request& aRequest)
{
	QC_LOG("QVH_NATNegotiationTcpClientConnectionFactory::RefuseConnection: Connection refused by client!");
	Response response;
	// The request id and profile id are what the asking side compares, so both have to be set even
	// in a refusal.
	response.myRequestId = aRequest.myRequestId;
	response.myProfileId = aRequest.myProfileId;
	response.myStatus = QVH_NATNegotiationProtocol::STATUS_REFUSED;
	aMessaging.SendNATConnectionResponse(response);
}

// Starts the passive side from a peer's request. False means that the factory was busy or that no
// path suits both peers; in the second case the peer is sent a refusal if messaging is present.
bool QVH_NATNegotiationTcpClientConnectionFactory::CreateConnection(const Request& aRequest)
{
	if (myConnectionState != IDLE)
	{
		QC_LOG("This factory is busy doing something else");
		return false;
	}
	myRequestId = aRequest.myRequestId;
	myPeerId = aRequest.myProfileId;
	mySessionCookie = aRequest.mySessionCookie;
	myPeersPrivateEndpoint = aRequest.myPrivate;
	myPeersPublicEndpoint = aRequest.myPublic;
	// A path stays in use if this side allows it and the peer offers it. With all three allowed
	// here and a request that has a private endpoint, no public one and relaying on, private and
	// relaying remain. The flags can go from true to false here but not back.
	myUsePrivateEndPoint = myUsePrivateEndPoint && myPeersPrivateEndpoint.IsValid();
	myUsePublicEndPoint = myUsePublicEndPoint && myPeersPublicEndpoint.IsValid();
	myUseRelayingServer = myUseRelayingServer && aRequest.myRelayingFlag;
	if (!myUsePrivateEndPoint && !myUsePublicEndPoint && !myUseRelayingServer)
	{
		if (myMessager)
			RefuseConnection(*myMessager, aRequest);
		QC_LOG("QVH_NATNegotiationTcpClientConnectionFactory::CreateConnection: Peer will not accept either of the suggested "
			   "connection points, connection refused");
		myConnectionFailedFlag = true;
		return false;
	}
	myPrivateEndpoint.Clear();
	myPublicEndpoint.Clear();
	myActivePassive = PASSIVE;
	myConnectionFailedFlag = false;
	PrivSetState(PASSIVE_GET_ENDPOINTS, "CreateConnection", __LINE__);
	return true;
}

// Takes in the peer's answer to an active request. Failures are recorded in
// myConnectionFailedFlag, and the owner learns of them from its next AwaitConnection.
void QVH_NATNegotiationTcpClientConnectionFactory::HandleMessagingConnectionResponse(const Response& aResponse)
{
	// Other requests' answers can arrive here as well, so an id that does not match is passed over
	// silently and is no failure.
	if (aResponse.myRequestId != myRequestId || myActivePassive != ACTIVE)
		return;
	if (aResponse.myProfileId != myPeerId)
	{
		QC_LOG("request id / passive peer mismatch");
		CancelConnection();
		myConnectionFailedFlag = true;
		return;
	}
	if (myConnectionState != ACTIVE_WAIT_FOR_MEDIATING_SERVER_RESPONSE)
	{
		// An answer twice, or before the request left: the first one holds.
		QC_LOG("NATDEBUG answer in state %s ignored", GetStateName(myConnectionState));
		return;
	}
	if (aResponse.myStatus != QVH_NATNegotiationProtocol::STATUS_ACCEPTED)
	{
		QC_LOG("peer did not accept connection request");
		myConnectionFailedFlag = true;
		return;
	}
	// The active side learns the cookie here; the passive side got it with the request and sent it
	// back. Both hellos and the relay request depend on the two sides holding the same value.
	mySessionCookie = aResponse.mySessionCookie;
	myPeersPrivateEndpoint = aResponse.myPrivate;
	myPeersPublicEndpoint = aResponse.myPublic;
	myUsePrivateEndPoint = myUsePrivateEndPoint && myPeersPrivateEndpoint.IsValid();
	myUsePublicEndPoint = myUsePublicEndPoint && myPeersPublicEndpoint.IsValid();
	myUseRelayingServer = myUseRelayingServer && aResponse.myRelayingFlag;
	if (myUsePrivateEndPoint || myUsePublicEndPoint)
		PrivSetState(ACTIVE_TRY_PRIVATE_PUBLIC_ENDPOINTS, "HandleMessagingConnectionResponse", __LINE__);
	else if (myUseRelayingServer)
		PrivSetState(ACTIVE_TRY_RELAYING_SERVER, "HandleMessagingConnectionResponse", __LINE__);
	else
	{
		QC_LOG("QVH_NATNegotiationTcpClientConnectionFactory::HandleMessagingConnectionResponse: Peer will not accept either of "
			   "the suggested connection points, connection refused.");
		myConnectionFailedFlag = true;
	}
}

// False means failure. True with a null connection means that the owner should call again, and a
// non-null connection belongs to the caller, with the factory back in IDLE.
bool QVH_NATNegotiationTcpClientConnectionFactory::AwaitConnection(QN_Connection*& aConnectionOut)
{
	aConnectionOut = nullptr;
	if (myConnectionFailedFlag)
	{
		QC_LOG("connection failed");
		DebugPrint();
		return false;
	}
	bool stepFlag = PrivProcess();
	if (!stepFlag)
	{
		QC_LOG("Processing failed at top level");
		DebugPrint();
		// Cancelling leaves myPeerId alone, so the log line after it can still name the peer.
		CancelConnection();
		QC_LOG("mp %8d pp %8d %s NATDEBUG CONNECTION FAILED\n", s32(myOwnProfileId), s32(myPeerId), PrivRoleText());
		return false;
	}
	if (myConnectionState == CONNECTION_COMPLETED)
	{
		aConnectionOut = myFinalConnection;
		myFinalConnection = nullptr;
		PrivSetState(IDLE, "AwaitConnection", __LINE__);
		QC_LOG("mp %8d pp %8d %s NATDEBUG CONNECTION COMPLETETED\n", s32(myOwnProfileId), s32(myPeerId), PrivRoleText());
	}
	return stepFlag;
}

void QVH_NATNegotiationTcpClientConnectionFactory::PrivDeleteAll()
{
	// Results already taken from a connector belong to the factory and need their own delete; the
	// connectors' destructors free the rest and leave the listener. The pointers are cleared, so
	// calling this again does no harm.
	DeleteConnection(myFinalConnection);
	DeleteConnection(myPrivateResult);
	DeleteConnection(myPublicResult);
	delete myPrivateConnector;
	myPrivateConnector = nullptr;
	delete myPublicConnector;
	myPublicConnector = nullptr;
	delete myRelayingConnector;
	myRelayingConnector = nullptr;
}

void QVH_NATNegotiationTcpClientConnectionFactory::CancelConnection()
{
	if (myConnectionState != IDLE)
		PrivSetState(IDLE, "CancelConnection", __LINE__);
	PrivDeleteAll();
	// Makes AwaitConnection fail from now on, until a CreateConnection that starts an attempt
	// clears the flag.
	myConnectionFailedFlag = true;
	myPrivateEndpoint.Clear();
	myPublicEndpoint.Clear();
	myPeersPrivateEndpoint.Clear();
	myPeersPublicEndpoint.Clear();
	mySessionCookie = 0;
	myRequestId = 0;
	if (myMessager)
		myMessager->RemoveNATNegotiationListener(this);
}

bool QVH_NATNegotiationTcpClientConnectionFactory::PrivProcess()
{
	// Each role walks its own four states the same way; a state of the other
	// role is as unknown as one out of range. The passive side never waits
	// for the server, so its wait is IDLE again.
	struct RoleSteps
	{
		ConnectionState myGetEndpoints;
		ConnectionState mySend;
		ConnectionState myWait;
		ConnectionState myTryEndpoints;
		ConnectionState myTryRelay;
		bool (QVH_NATNegotiationTcpClientConnectionFactory::*mySendStep)();
	};
	static constexpr RoleSteps ourActiveSteps = {ACTIVE_GET_ENDPOINTS, ACTIVE_SEND_REQUEST_TO_MEDIATING_SERVER,
		ACTIVE_WAIT_FOR_MEDIATING_SERVER_RESPONSE, ACTIVE_TRY_PRIVATE_PUBLIC_ENDPOINTS, ACTIVE_TRY_RELAYING_SERVER,
		&QVH_NATNegotiationTcpClientConnectionFactory::PrivActiveSendConnectionRequest};
	static constexpr RoleSteps ourPassiveSteps = {PASSIVE_GET_ENDPOINTS, PASSIVE_SEND_RESPONSE_TO_MEDIATING_SERVER, IDLE,
		PASSIVE_TRY_PUBLIC_PRIVATE_ENDPOINTS, PASSIVE_TRY_RELAYING_SERVER,
		&QVH_NATNegotiationTcpClientConnectionFactory::PrivPassiveSendConnectionResponse};
	const RoleSteps& steps = myActivePassive == ACTIVE ? ourActiveSteps : ourPassiveSteps;
	const ConnectionState state = myConnectionState;
	// Has to come before the other tests: these states have no step of their own, and the active
	// side leaves its wait through HandleMessagingConnectionResponse.
	if (state == IDLE || state == CONNECTION_COMPLETED || state == steps.myWait)
		return true;
	if (state == CONNECTION_FAILED)
		return false;
	if (state == steps.myGetEndpoints)
		return PrivGetEndpoints(steps.mySend);
	if (state == steps.mySend)
		return (this->*steps.mySendStep)();
	if (state == steps.myTryEndpoints)
		return PrivTryPublicPrivateEndpoints(steps.myTryRelay);
	if (state == steps.myTryRelay)
		return PrivTryRelayingServer();
	QC_LOG("Implementation ERROR!!!, unknown state: %d\n", s32(myConnectionState));
	return false;
}

// Called again until the endpoints in use are known. The connectors made here keep their bound
// sockets and are used again for the attempts, since the peer is told exactly those ports.
bool QVH_NATNegotiationTcpClientConnectionFactory::PrivGetEndpoints(ConnectionState aNext)
{
	if (myUsePublicEndPoint)
	{
		if (!myPublicConnector)
			myPublicConnector = new NATConnector(NATConnector::PUBLIC_KIND, myActivePassive, myPeerId);
		if (!myPublicConnector->GetPublicEndpoint(myToken, myPublicEndpoint))
			return false;
	}
	if (myUsePrivateEndPoint)
	{
		if (!myPrivateConnector)
			myPrivateConnector = new NATConnector(NATConnector::PRIVATE_KIND, myActivePassive, myPeerId);
		sockaddr_in local;
		// The private endpoint uses the local address through which this computer reaches the
		// master server, so that connection has to be up.
		if (!myMaster || !myMaster->GetLocalAddress(local))
			return false;
		if (!myPrivateConnector->GetPrivateEndpoint(local, myPrivateEndpoint))
			return false;
	}
	// The public endpoint is the one that may take several calls; the private one is valid by now
	// or the function has already returned false. With neither in use, as in a relay-only passive
	// attempt, this is ready at once.
	bool readyFlag = myUsePublicEndPoint ? myPublicEndpoint.IsValid() : (!myUsePrivateEndPoint || myPrivateEndpoint.IsValid());
	if (readyFlag)
		PrivSetState(aNext, "PrivGetEndpoints", __LINE__);
	return true;
}

bool QVH_NATNegotiationTcpClientConnectionFactory::PrivActiveSendConnectionRequest()
{
	if (!myMessager)
		return false;
	// A path that is not in use is sent as an empty endpoint, which the peer finds invalid and so
	// drops that path on its side too.
	myMessager->SendNATConnectionRequest(myRequestId, myPeerId, myUsePrivateEndPoint ? myPrivateEndpoint : Endpoint(),
		myUsePublicEndPoint ? myPublicEndpoint : Endpoint(), myUseRelayingServer);
	PrivSetState(ACTIVE_WAIT_FOR_MEDIATING_SERVER_RESPONSE, "PrivActiveSendConnectionRequest", __LINE__);
	return true;
}

bool QVH_NATNegotiationTcpClientConnectionFactory::PrivPassiveSendConnectionResponse()
{
	if (!myMessager)
		return false;
	// One of the two branches applies, because CreateConnection refuses a request that leaves no
	// path in use.
	if (myUsePrivateEndPoint || myUsePublicEndPoint)
		PrivSetState(PASSIVE_TRY_PUBLIC_PRIVATE_ENDPOINTS, "PrivPassiveSendConnectionResponse", __LINE__);
	else if (myUseRelayingServer)
		PrivSetState(PASSIVE_TRY_RELAYING_SERVER, "PrivPassiveSendConnectionResponse", __LINE__);
	Response response;
	response.myRequestId = myRequestId;
	response.myProfileId = myPeerId;
	response.myStatus = QVH_NATNegotiationProtocol::STATUS_ACCEPTED;
	response.mySessionCookie = mySessionCookie;
	if (myUsePrivateEndPoint)
		response.myPrivate = myPrivateEndpoint;
	if (myUsePublicEndPoint)
		response.myPublic = myPublicEndpoint;
	response.myRelayingFlag = myUseRelayingServer;
	myMessager->SendNATConnectionResponse(response);
	return true;
}

// Steps both direct paths in the same call but prefers the private one, whichever finishes first.
// The peers share this rule, which steers them to the same kind of path.
bool QVH_NATNegotiationTcpClientConnectionFactory::PrivTryPublicPrivateEndpoints(ConnectionState aNext)
{
	bool privateFailedFlag = !myUsePrivateEndPoint || !myPrivateConnector;
	// The failed flags are worked out afresh on each call; a failed connector keeps returning
	// false, so a failure is not forgotten. A path that already has a result is not stepped again.
	if (!privateFailedFlag && !myPrivateResult)
		privateFailedFlag = !myPrivateConnector->Process(mySessionCookie, myPeersPrivateEndpoint, myPrivateResult);
	bool publicFailedFlag = !myUsePublicEndPoint || !myPublicConnector;
	if (!publicFailedFlag && !myPublicResult)
		publicFailedFlag = !myPublicConnector->Process(mySessionCookie, myPeersPublicEndpoint, myPublicResult);
	if (myPrivateResult)
	{
		myFinalConnection = myPrivateResult;
		myPrivateResult = nullptr;
		DeleteConnection(myPublicResult);
		PrivSetState(CONNECTION_COMPLETED, "PrivTryPublicPrivateEndpoints", __LINE__);
		return true;
	}
	// A public result has to wait while the private path is still open. If the public path is
	// ready first, it is held in myPublicResult and used in the call in which the private path
	// fails, or deleted if the private path succeeds.
	if (!privateFailedFlag)
		return true;
	if (myPublicResult)
	{
		myFinalConnection = myPublicResult;
		myPublicResult = nullptr;
		PrivSetState(CONNECTION_COMPLETED, "PrivTryPublicPrivateEndpoints", __LINE__);
		return true;
	}
	if (!publicFailedFlag)
		return true;
	PrivSetState(aNext, "PrivTryPublicPrivateEndpoints", __LINE__);
	return true;
}

bool QVH_NATNegotiationTcpClientConnectionFactory::PrivTryRelayingServer()
{
	if (!myUseRelayingServer)
	{
		PrivSetState(CONNECTION_FAILED, "PrivTryRelayingServer", __LINE__);
		return false;
	}
	if (!myRelayingConnector)
		myRelayingConnector = new RelayingConnector(myActivePassive, myOwnProfileId, myPeerId, myToken);
	// Process clears myFinalConnection at the start of its call and fills it when the relayed
	// hello is done, so a non-null value below means completion.
	if (!myRelayingConnector->Process(mySessionCookie, myFinalConnection))
	{
		QC_LOG("opsi daisy");
		return false;
	}
	if (myFinalConnection)
		PrivSetState(CONNECTION_COMPLETED, "PrivTryRelayingServer", __LINE__);
	return true;
}

void QVH_NATNegotiationTcpClientConnectionFactory::DebugPrint() const
{
	// One buffer serves all the endpoints, so each text has to be logged before the next Format
	// overwrites it.
	char text[32];
	QC_LOG("myMessager: 0x%.8X", unsigned(reinterpret_cast<uintptr_t>(myMessager)));
	QC_LOG("myUsePrivateEndPoint: %s", myUsePrivateEndPoint ? "true" : "false");
	QC_LOG("myUsePublicEndPoint: %s", myUsePublicEndPoint ? "true" : "false");
	QC_LOG("myUseRelayingServer: %s", myUseRelayingServer ? "true" : "false");
	QC_LOG("ourRequestId: %d, myRequestId: %d", s32(QVH_NATNegotiationProtocol::PeekFactoryRequestId()), s32(myRequestId));
	QC_LOG("myConnectionState: %d", s32(myConnectionState));
	QC_LOG("myConnectionFailed: %s", myConnectionFailedFlag ? "true" : "false");
	QC_LOG("myPeerId: %d", s32(myPeerId));
	QC_LOG("myActivePassive: %s", myActivePassive == ACTIVE ? "ACTIVE" : "PASSIVE");
	QC_LOG("mySessionCookie: %d", s32(mySessionCookie));
	myPrivateEndpoint.Format(text);
	QC_LOG("myPrivateEndpoint: %s", text);
	myPeersPrivateEndpoint.Format(text);
	QC_LOG("myPeersPrivateEndpoint: %s", text);
	myPeersPublicEndpoint.Format(text);
	QC_LOG("myPeersPublicEndpoint: %s", text);
}
