/*
 * Keeps one TCP connection to the account host and shares it among the online services. Update
 * first lets the services write their requests, then takes one step of a state machine: start a
 * connect, poll it, or, once connected, flush the shared outgoing message and read packets. Each
 * received packet is walked message by message, and the number in front of a message picks the
 * service that must read its fields. Handlers may close the connection while they run, so the
 * receive path tests myConnection again after calling them. A false result travels up through
 * Update to its caller.
 */
#include "QVH_MasterConnection.h"

#include "QC_Debug.h"
#include "QN_Connection.h"
#include "QN_Packet.h"
#include "QN_ReadMessage.h"
#include "QN_Resolver.h"
#include "QN_TcpClientConnectionFactory.h"
#include "QN_WriteMessage.h"
#include "QVH_Clock.h"
#include "QVH_IMasterService.h"
#include "QVH_OnlineSettings.h"

#include <netinet/in.h>

QVH_MasterConnection* QVH_MasterConnection::ourInstance = nullptr;

namespace
{
	// Indexed by QVH_MasterService, so the entries must stay in the enum's order;
	// PrivDispatchPacket refuses the two kinds past QVH_SERVICE_COUNT before it gets here.
	const char* const MISSING_SERVICE_TEXT[QVH_SERVICE_COUNT] = {
		"received data for non existing account proxy",
		"received data for non existing messaging server",
		"received data for non existing server tracker",
		"received data for non existing chat",
		"received data for non existing trackable server",
	};

	// Asks the resolver early, so the connect finds the name known.
	void AskResolver(const char* aHost, u16 aPort)
	{
		if (!aHost[0])
			return;
		// The resolved address is dropped; the call is made only to get the lookup going.
		sockaddr_in address;
		QN_Resolver::Resolve(aHost, aPort, address);
	}
}

// The state starts as IDLE, so nothing connects before Start or AdoptConnection. Services start as
// null, and both host names are copied out of the settings.
QVH_MasterConnection::QVH_MasterConnection(const QVH_OnlineSettings& aSettings)
	: myState(IDLE)
	, myOutgoing(new QN_WriteMessage(PACKET_CAPACITY))
	, myConnector(new QN_TcpClientConnectionFactory())
	, myConnection(nullptr)
	, myServices()
	, myLastSendTime(0)
	, myPort(aSettings.myPort)
{
	myPrimaryHost.Assign(aSettings.myPrimaryHost.GetText());
	myBackupHost.Assign(aSettings.myBackupHost.GetText());
	AskResolver(myPrimaryHost.GetText(), myPort);
	AskResolver(myBackupHost.GetText(), myPort);
}

// Ends both a live connection and a pending attempt before the connector goes. ourInstance is
// cleared only when it is this object, since other instances may exist beside the session's;
// DeleteInstance relies on this to reset the pointer.
QVH_MasterConnection::~QVH_MasterConnection()
{
	CloseConnection();
	myConnector->CancelConnection();
	delete myConnector;
	delete myOutgoing;
	if (ourInstance == this)
		ourInstance = nullptr;
}

void QVH_MasterConnection::Start()
{
	if (myConnection)
		CloseConnection();
	myConnector->CancelConnection();
	// Set after CloseConnection, which leaves the state ENDED. The outgoing message is not
	// cleared, so requests written earlier are sent once the connection stands.
	myState = CONNECT_PRIMARY;
	myLastSendTime = 0;
}

// May be called from inside a service's HandleMessage: the null pointer left here tells the
// dispatch and receive loops to stop. The state becomes ENDED even when there was nothing to
// close.
void QVH_MasterConnection::CloseConnection()
{
	if (myConnection)
	{
		myLastSendTime = 0;
		myConnection->Close();
		delete myConnection;
		myConnection = nullptr;
	}
	myState = ENDED;
}

void QVH_MasterConnection::AdoptConnection(QN_Connection* aConnection)
{
	// The second test keeps a repeated call with the same connection from deleting the object
	// about to be used.
	if (myConnection && myConnection != aConnection)
		CloseConnection();
	myConnection = aConnection;
	myState = CONNECTED;
	myLastSendTime = QVH_Clock::Get().GetSeconds();
}

void QVH_MasterConnection::SetService(QVH_MasterService aKind, QVH_IMasterService* aService)
{
	if (aKind < QVH_SERVICE_COUNT)
		myServices[aKind] = aService;
}

QVH_IMasterService* QVH_MasterConnection::GetService(QVH_MasterService aKind) const
{
	return aKind < QVH_SERVICE_COUNT ? myServices[aKind] : nullptr;
}

bool QVH_MasterConnection::GetLocalAddress(sockaddr_in& anAddressOut)
{
	return myConnection && myConnection->GetLocalAddress(anAddressOut);
}

// The ranges do not overlap, so the order of the tests does not matter. Numbers in the gaps fall
// through: 150 gives TRACKABLE_SERVER, 212 gives NONE, and so does 0.
QVH_MasterService QVH_MasterConnection::GetServiceOfMessage(u32 aMessageNumber)
{
	if (aMessageNumber >= 1 && aMessageNumber <= 20)
		return QVH_SERVICE_ACCOUNT_PROXY;
	if (aMessageNumber >= 23 && aMessageNumber <= 144)
		return QVH_SERVICE_MESSAGING;
	if ((aMessageNumber >= 147 && aMessageNumber <= 165) || (aMessageNumber >= 213 && aMessageNumber <= 237))
		return QVH_SERVICE_TRACKABLE_SERVER;
	if (aMessageNumber >= 168 && aMessageNumber <= 210)
		return QVH_SERVICE_SERVER_TRACKER;
	if (aMessageNumber >= 240 && aMessageNumber <= 253)
		return QVH_SERVICE_CHAT;
	if (aMessageNumber >= 256 && aMessageNumber <= 263)
		return QVH_SERVICE_NAT_NEGOTIATION;
	return QVH_SERVICE_NONE;
}

bool QVH_MasterConnection::Update()
{
	// Runs before the state step, so requests written here leave with this same update when
	// connected. The loop ends at CHAT; TRACKABLE_SERVER, which follows it in the enum, gets no
	// UpdateService call from here.
	for (u32 kind = QVH_SERVICE_ACCOUNT_PROXY; kind <= QVH_SERVICE_CHAT; ++kind)
		if (myServices[kind])
			myServices[kind]->UpdateService();
	switch (myState)
	{
		case IDLE:
		case ENDED:
			return true;
		case CONNECT_PRIMARY:
			return PrivStartConnect(WAIT_PRIMARY, myPrimaryHost.GetText());
		case CONNECT_BACKUP:
			return PrivStartConnect(WAIT_BACKUP, myBackupHost.GetText());
		case WAIT_PRIMARY:
		case WAIT_BACKUP:
			return PrivWaitForConnection();
		case CONNECTED:
			return PrivSendReceiveData();
	}
	QC_ERROR("Unknown state");
	return false;
}

// True means the attempt goes on, not that a connection exists. A primary host refused at once
// costs one update: this one sets CONNECT_BACKUP, the next starts the backup connect, and the one
// after that polls it.
bool QVH_MasterConnection::PrivStartConnect(State aWaitState, const char* aHost)
{
	myState = aWaitState;
	if (aHost[0] && myConnector->CreateConnection(aHost, myPort))
		return true;
	// A primary host refused at once (no name, or a connect refused on the
	// spot) still leaves the backup host to try.
	if (aWaitState == WAIT_PRIMARY)
	{
		myState = CONNECT_BACKUP;
		return true;
	}
	QC_ERROR("Could not connect.");
	return false;
}

bool QVH_MasterConnection::PrivWaitForConnection()
{
	if (!myConnector->IsConnecting())
	{
		QC_ERROR("could not connect");
		return false;
	}
	QN_Connection* connection = nullptr;
	if (myConnector->AwaitConnection(connection))
	{
		myConnection = connection;
		myState = CONNECTED;
		myLastSendTime = QVH_Clock::Get().GetSeconds();
		return true;
	}
	// Neither connected nor failed yet: the state stays and the next update polls again.
	if (!myConnector->HasFailed())
		return true;
	if (myState == WAIT_PRIMARY)
	{
		myState = CONNECT_BACKUP;
		return true;
	}
	QC_ERROR("Could not connect.");
	return false;
}

bool QVH_MasterConnection::PrivSendReceiveData()
{
	if (myOutgoing->GetSize() != 0)
	{
		if (myOutgoing->SendMe(*myConnection, false) != QN_CONN_OK)
		{
			QC_ERROR("Connection error talking to server.");
			return false;
		}
		myLastSendTime = QVH_Clock::Get().GetSeconds();
		// Cleared only after a successful send, so nothing goes out twice and a failed send leaves
		// the content in place.
		myOutgoing->Clear();
	}
	for (;;)
	{
		QN_ConnectionStatus status = myConnection->Receive();
		if (status == QN_CONN_BROKEN)
		{
			QC_ERROR("connection to vornhold broken");
			return false;
		}
		if (status == QN_CONN_NODATA)
			return true;
		u32 held = myConnection->GetByteCount();
		// An incomplete header or packet is left unconsumed in the connection's buffer until a
		// later update finds the rest.
		if (held < QN_Packet::HEADER_SIZE)
			return true;
		const u8* data = myConnection->GetData();
		// The length is stored low byte first and does not count the header. Bytes 0x34 0x01 give
		// 0x0134, or 308, before the mask; the header size is then added to get the bytes to
		// consume.
		u32 packetSize = (u32(data[0] | (data[1] << 8)) & QN_Packet::LENGTH_MASK) + QN_Packet::HEADER_SIZE;
		if (held < packetSize)
			return true;
		QN_ReadMessage packet(PACKET_CAPACITY);
		if (packet.ParseReceivedPackets(data, packetSize) == 0)
		{
			QC_ERROR("couldn't build message");
			myConnection->ConsumeData(packetSize);
			return false;
		}
		bool goodFlag = PrivDispatchPacket(packet);
		// A service may have closed the connection (the logout answer).
		if (!myConnection)
			return goodFlag;
		// Consumed before the flag is tested, so a refused packet also leaves the buffer.
		myConnection->ConsumeData(packetSize);
		if (!goodFlag)
			return false;
	}
}

// A packet may hold several messages back to back. Each handler must read exactly its own fields,
// or the next ReadDelimiter would take a field for a message number.
bool QVH_MasterConnection::PrivDispatchPacket(QN_ReadMessage& aPacket)
{
	while (!aPacket.AtEnd())
	{
		u16 number = 0;
		if (!aPacket.ReadDelimiter(number))
		{
			QC_ERROR("couldn't read delimiter");
			return false;
		}
		QVH_MasterService kind = GetServiceOfMessage(number);
		// This kind and NONE lie past the end of myServices, so both must be refused before the
		// lookup below.
		if (kind == QVH_SERVICE_NAT_NEGOTIATION)
		{
			QC_ERROR("nat neg delimiters in master connection, should be handled by it's own connection");
			return false;
		}
		if (kind == QVH_SERVICE_NONE)
		{
			QC_ERROR("delimiter out of range, %u", u32(number));
			return false;
		}
		QVH_IMasterService* service = myServices[kind];
		if (!service)
		{
			// Its fields would be read as message numbers: the rest of the
			// packet goes.
			QC_ERROR("%s", MISSING_SERVICE_TEXT[kind]);
			return true;
		}
		if (!service->HandleMessage(aPacket, number))
			return false;
		// The handler closed the connection: the remaining messages are dropped, which counts as
		// success.
		if (!myConnection)
			return true;
	}
	return true;
}

QVH_MasterConnection* QVH_MasterConnection::GetInstance()
{
	if (!ourInstance)
		ourInstance = new QVH_MasterConnection(QVH_OnlineSettings::Get());
	return ourInstance;
}

// Unlike GetInstance this never creates the connection, so callers must expect null.
QVH_MasterConnection* QVH_MasterConnection::PeekInstance()
{
	return ourInstance;
}

void QVH_MasterConnection::DeleteInstance()
{
	delete ourInstance;
}
