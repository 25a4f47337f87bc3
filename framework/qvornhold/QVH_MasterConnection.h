// The TCP connection to the online service's account host, carrying every
// service of the online session: the services register for their message
// numbers (SetService), write their requests into the one outgoing message
// (GetOutgoingMessage), and the update flushes it once and hands every
// received message to the service that owns its number:
//
//   numbers   service                      QVH_MasterService
//   1-20      account proxy                ACCOUNT_PROXY
//   23-144    messaging                    MESSAGING
//   147-165   hosting registration         TRACKABLE_SERVER
//   168-210   server tracker               SERVER_TRACKER
//   213-237   hosting registration         TRACKABLE_SERVER
//   240-253   chat                         CHAT
//   256-263   NAT negotiation: refused here (it has connections of its own)
//   others    nobody: refused
//
// A message is a 16-bit number (the writer's delimiter) followed by its
// fields; packets are QN_WriteMessage's (QN_Packet.h). Connects go to the
// primary host, then once to the backup host, on one port (QVH_OnlineSettings).
//
// Main thread only. The session's instance is process-wide (GetInstance); a
// hosting server's registration owns one of its own.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"

class QN_Connection;
class QN_ReadMessage;
class QN_TcpClientConnectionFactory;
class QN_WriteMessage;
class QVH_IMasterService;
struct QVH_OnlineSettings;

enum QVH_MasterService : u32
{
	// In the order of their per-frame work.
	QVH_SERVICE_ACCOUNT_PROXY,
	QVH_SERVICE_MESSAGING,
	QVH_SERVICE_SERVER_TRACKER,
	QVH_SERVICE_CHAT,
	QVH_SERVICE_TRACKABLE_SERVER,
	QVH_SERVICE_COUNT,
	// Numbers that belong to no service, and NAT negotiation's.
	QVH_SERVICE_NONE,
	QVH_SERVICE_NAT_NEGOTIATION,
};

struct sockaddr_in;

class QVH_MasterConnection
{
public:
	enum State : u32
	{
		IDLE = 0,
		CONNECT_PRIMARY = 1,
		CONNECT_BACKUP = 2,
		WAIT_PRIMARY = 3,
		WAIT_BACKUP = 4,
		CONNECTED = 5,
		ENDED = 6,
	};

	static constexpr u32 PACKET_CAPACITY = 4096;

	// Hosts and port from aSettings; asks the resolver for both hosts.
	explicit QVH_MasterConnection(const QVH_OnlineSettings& aSettings);
	~QVH_MasterConnection();
	QVH_MasterConnection(const QVH_MasterConnection&) = delete;
	QVH_MasterConnection& operator=(const QVH_MasterConnection&) = delete;

	// Once a frame; false when the connection failed or broke (logged).
	bool Update();
	bool IsConnected() const { return myState == CONNECTED; }
	State GetState() const { return myState; }
	// Seconds since 1970 of the last flush (or of the connect); 0 after
	// closing and after Start.
	s64 GetLastSendTime() const { return myLastSendTime; }

	// Starts a new session's connection: a live one is closed first, then
	// the primary host is tried on the next update.
	void Start();
	// Closes and deletes the connection when there is one; state ENDED.
	void CloseConnection();
	// The local address of the connection to the account host; false when
	// there is none.
	bool GetLocalAddress(sockaddr_in& anAddressOut);
	// Takes an established connection (owned from now on): state CONNECTED.
	void AdoptConnection(QN_Connection* aConnection);

	// aService (not owned; null: none) receives the numbers of aKind.
	void SetService(QVH_MasterService aKind, QVH_IMasterService* aService);
	QVH_IMasterService* GetService(QVH_MasterService aKind) const;
	// Where every service writes its requests; sent by the next update in
	// the state CONNECTED.
	QN_WriteMessage& GetOutgoingMessage() { return *myOutgoing; }

	// The service that owns a message number (QVH_SERVICE_NONE or
	// QVH_SERVICE_NAT_NEGOTIATION for the others).
	static QVH_MasterService GetServiceOfMessage(u32 aMessageNumber);

	// The session's instance, made on first demand from the process-wide
	// settings; DeleteInstance deletes it (nothing when there is none).
	static QVH_MasterConnection* GetInstance();
	static QVH_MasterConnection* PeekInstance();
	static void DeleteInstance();

private:
	bool PrivStartConnect(State aWaitState, const char* aHost);
	bool PrivWaitForConnection();
	bool PrivSendReceiveData();
	bool PrivDispatchPacket(QN_ReadMessage& aPacket);

	State myState;
	QN_WriteMessage* myOutgoing;
	QN_TcpClientConnectionFactory* myConnector;
	QN_Connection* myConnection;
	QVH_IMasterService* myServices[QVH_SERVICE_COUNT];
	s64 myLastSendTime;
	QC_StaticString<256> myPrimaryHost;
	QC_StaticString<256> myBackupHost;
	u16 myPort;

	static QVH_MasterConnection* ourInstance;
};
