/*
 * Hosts the server side of joining: it turns raw TCP connections into clients bound to player
 * slots, then moves their traffic each frame. A connection arrives from the listener or from a NAT
 * negotiation, waits in the pending list until its request is read, and is then refused or handed
 * with its slot to a client object. Slot choice draws on the match's player container, the client
 * table and timed gang reservations, so these must stay consistent. Create and Init come first,
 * ListenAll then drives admission, and Receive and Send serve admitted clients and remote admins.
 * Players whose client is gone are kept as orphans until the game no longer refers to them.
 */
#include "TVNR_ClientFactory.h"

#include "PLCO_PlayerInfoTable.h"
#include "PLG_Game.h"
#include "PLCO_IPlayer.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLR_Admin.h"
#include "PLR_Client.h"
#include "PLR_Player.h"
#include "PLR_GameAdminMatch.h"
#include "PLR_PlayerJoinRecord.h"
#include "QC_Debug.h"
#include "QC_StrConvert.h"
#include "QI_Time.h"
#include "QN_Connection.h"
#include "QN_Packet.h"
#include "QN_ReadMessage.h"
#include "QN_WinsockNet.h"
#include "QN_WriteMessage.h"
#include "QVH_Messaging.h"
#include "QVH_NATNegotiationTcpClientConnectionFactory.h"
#include "QVoip_Server.h"
#include "TVNG_VoipServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <sys/random.h>

TVNR_ClientFactory* TVNR_ClientFactory::ourLastCreated = nullptr;

namespace
{
	// Returns a copy, because the converted text lives in a local buffer that ends with this call.
	std::string Narrow(const char16_t* aText)
	{
		QC_Str<char> text;
		QC_WideToUtf8(text, aText);
		return text.GetText();
	}

	// The target must hold ourPasswordChars characters. At most one fewer is copied, so a
	// terminator remains, and a longer password is cut. A null source yields an empty password.
	void CopyPassword(char16_t* aTarget, const char16_t* aSource)
	{
		// Clearing the whole buffer removes the tail of an earlier, longer password and supplies
		// the terminator that the loop does not write.
		std::memset(aTarget, 0, sizeof(char16_t) * TVNR_Handshake::ourPasswordChars);
		for (u32 i = 0; aSource && i + 1 < TVNR_Handshake::ourPasswordChars && aSource[i]; ++i)
			aTarget[i] = aSource[i];
	}

	QVoip_Server* VoiceServer()
	{
		// The admission ids are the server thread's own, issued under its
		// lock; the record hands the server out read-only.
		TVNG_VoipServer* record = TVNG_VoipServer::ourInstance;
		return record ? const_cast<QVoip_Server*>(record->GetServer()) : nullptr;
	}
}

// Returns null if the reliable port cannot be bound. Otherwise the caller owns the factory, and
// must keep the player table and any settings it passed alive for as long as the factory, which
// stores their pointers.
TVNR_ClientFactory* TVNR_ClientFactory::Create(PLCO_PlayerInfoTable* aPlayerTable, void* aBuildingTypes, u16 aBasePort,
	const char16_t* aPassword, bool anOnlineFlag, const TVNR_HostSettings* aSettings)
{
	TVNR_ClientFactory* factory = new TVNR_ClientFactory(aPlayerTable, aBuildingTypes, aSettings);
	factory->myOnlineFlag = anOnlineFlag;
	// The password is set before Init opens the port, so no request can be checked against an
	// unset one.
	factory->SetPassword(aPassword);
	if (!factory->Init(aBasePort))
	{
		// The constructor has already published this object through two global pointers; the
		// destructor withdraws them, so a failed start leaves neither dangling.
		delete factory;
		return nullptr;
	}
	return factory;
}

// Without settings from the caller, the factory points at its own default settings member, so
// mySettings can be used without a null check.
TVNR_ClientFactory::TVNR_ClientFactory(PLCO_PlayerInfoTable* aPlayerTable, void* aBuildingTypes, const TVNR_HostSettings* aSettings)
	: myPlayerTable(aPlayerTable), myBuildingTypes(aBuildingTypes), mySettings(aSettings ? aSettings : &myDefaultSettings)
{
	myPending.Init(8, 8);
	myAdmins.Init(4, 4);
	myGangReservations.Init(16, 16);
	myOrphans.Init(4, 4);
	myNATAttempts.Init(ourMaxNATAttempts, ourMaxNATAttempts);
	myBanList = new TVNR_BanList(mySettings->myBanFileName);
	ourLastCreated = this;
	TVNR_IClientFactory::ourInstance = this;
}

// The order matters: outside services drop their callbacks first, then connections and clients go,
// then the game releases the players, and the player objects are deleted after that.
TVNR_ClientFactory::~TVNR_ClientFactory()
{
	if (QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance())
		registration->RemoveCallbacks(this);
	// A session that ended took its messaging service with it.
	bool messagingLiveFlag = myNATMessaging && (myServicesGivenFlag || myNATMessaging == QVH_Messaging::GetInstance());
	// Both this call and the negotiation factories' own clean-up may touch the messaging service,
	// so a service that is gone is skipped here and detached from each factory below before the
	// delete.
	if (messagingLiveFlag)
		myNATMessaging->RemoveNATNegotiationListener(this);
	for (NATAttempt& attempt : myNATAttempts)
	{
		if (!messagingLiveFlag)
			attempt.myFactory->DetachMessaging();
		delete attempt.myFactory;
	}
	for (Pending* pending : myPending)
	{
		QN_Connection::CloseAndDelete(pending->myConnection);
		delete pending;
	}
	for (u32 slot = 0; slot < TVNR_Handshake::ourNumSlots; ++slot)
		PrivDeleteClient(slot);
	// A game that outlives the factory lets go of the remote players first.
	if (myGame)
	{
		for (PLR_Player* orphan : myOrphans)
			if (myGame->GetPlayers().FindSlot(orphan) < PLG_PlayerContainer::NUM_SLOTS)
				myGame->GetPlayers().RemovePlayer(orphan, true, "the host's connections closed");
		(void)myGame->GetPlayers().CheckPlayerStatus();
	}
	// A null game makes this delete the remaining orphans without asking a container, which is why
	// the removal and status check above must come first.
	ReleaseOrphans(nullptr);
	for (PLR_Admin* admin : myAdmins)
		delete admin;
	delete myBanList;
	// A newer factory may have replaced these pointers since; they are cleared just where they
	// still name this object.
	if (ourLastCreated == this)
		ourLastCreated = nullptr;
	if (TVNR_IClientFactory::ourInstance == this)
		TVNR_IClientFactory::ourInstance = nullptr;
}

// Fails just when no reliable port can be bound. Trouble with the admin port is logged and leaves
// the game server running without remote administration.
bool TVNR_ClientFactory::Init(u16 aBasePort)
{
	bool boundFlag = false;
	// The sum is taken in 32 bits so that it cannot wrap to low ports: from base 65534 at most
	// 65534 and 65535 are tried.
	for (u32 i = 0; i < ourPortRange && u32(aBasePort) + i <= 65535; ++i)
	{
		if (myListener.EnableListening(u16(aBasePort + i), false, htonl(INADDR_ANY)))
		{
			myBoundPort = u16(aBasePort + i);
			sockaddr_in bound = {};
			// Port 0 asks the system to choose a free port, so the real number has to be read back
			// from the socket.
			if (aBasePort == 0 && myListener.GetListenAddress(bound))
				myBoundPort = ntohs(bound.sin_port);
			QC_LOG("enabled reliable listening on port %d...", myBoundPort);
			boundFlag = true;
			break;
		}
	}
	if (!boundFlag)
	{
		QC_LOG("unable to bind server reliable port (too many servers running?).");
		return false;
	}
	if (mySettings->myAdminPort != 0)
	{
		in_addr address = {};
		// The password test comes before the bind, so an empty password means the admin socket is
		// not opened at all.
		if (mySettings->myAdminPassword[0] == 0)
			QC_ERROR("No admin password is set: the admin port stays closed.");
		else if (inet_pton(AF_INET, mySettings->myAdminAddress, &address) != 1
			|| !myAdminListener.EnableListening(mySettings->myAdminPort, false, address.s_addr))
			QC_ERROR("Unable to bind admin port.");
		else
		{
			myAdminListeningFlag = true;
			sockaddr_in bound = {};
			myAdminPort = mySettings->myAdminPort;
			// The configured number serves as the answer if the socket cannot report its own
			// address.
			if (myAdminListener.GetListenAddress(bound))
				myAdminPort = ntohs(bound.sin_port);
		}
	}
	myBasePort = aBasePort;
	return true;
}

// Returns 0 when the admin port is not listening, whatever the settings ask for.
u16 TVNR_ClientFactory::GetAdminPort() const
{
	return myAdminListeningFlag ? myAdminPort : 0;
}

// One round of admission work, meant to be repeated. The registrations are checked each time
// because the session and its services can appear or change after the factory was made.
void TVNR_ClientFactory::ListenAll()
{
	QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance();
	if (registration && !registration->HasCallbacks(this))
		registration->AddCallbacks(this);
	// Services given explicitly take precedence over those of the current session.
	PrivJoinMessaging(myServicesGivenFlag ? myServices : TVNR_OnlineServices::FromSession());
	ListenReliable();
	AcceptAdmin();
	CheckConnectionTimeout();
}

// Takes at most one new connection from the listener per call, adds those that finished NAT
// negotiation, then lets each pending record try to read its request. A connection added here can
// therefore be answered in the same call.
void TVNR_ClientFactory::ListenReliable()
{
	QN_Connection* connection = nullptr;
	if (myListener.AcceptConnection(connection, true) && connection)
		PrivAddConnection(connection);
	PrivUpdateNATAttempts();
	for (s32 i = 0; i < myPending.Count();)
	{
		Pending* pending = myPending[i];
		if (pending->myState == 0)
		{
			// False means the record is finished, not that the client was refused: after a
			// successful join the connection belongs to the client and the pointer here is null.
			if (!ConnectionUpdateCreated(*pending))
			{
				QN_Connection::CloseAndDelete(pending->myConnection);
				delete pending;
				(void)myPending.RemoveAtIndex(i);
				// The index stays put, because after the removal it refers to an entry that has
				// not been looked at yet.
				continue;
			}
		}
		else if (pending->myState != 1)
			QC_LOG("UNIMPLEMENTED STATE ('%d')!", pending->myState);
		++i;
	}
}

void TVNR_ClientFactory::SetOnlineServices(const TVNR_OnlineServices& aServices)
{
	// The old service is unregistered here because PrivJoinMessaging assumes that a replaced
	// service has ended and does not call it.
	if (myNATMessaging && myNATMessaging != aServices.myMessaging)
		myNATMessaging->RemoveNATNegotiationListener(this);
	myServices = aServices;
	myServicesGivenFlag = true;
	PrivJoinMessaging(aServices);
}

// Safe to repeat with the same service: the listener is added just once. A different or null
// service discards the negotiations that ran over the old one.
void TVNR_ClientFactory::PrivJoinMessaging(const TVNR_OnlineServices& aServices)
{
	if (myNATMessaging && myNATMessaging != aServices.myMessaging)
	{
		// The session that made the running negotiations ended with its
		// messaging service: they go, without touching it.
		for (NATAttempt& attempt : myNATAttempts)
		{
			attempt.myFactory->DetachMessaging();
			delete attempt.myFactory;
		}
		(void)myNATAttempts.RemoveFirst(myNATAttempts.Count());
	}
	myNATMessaging = aServices.myMessaging;
	if (myNATMessaging && !myNATMessaging->HasNATNegotiationListener(this))
		myNATMessaging->AddNATNegotiationListener(this);
}

// Starts a passive NAT negotiation for a client that reaches the host through the messaging
// service. It needs messaging, a profile and a token; lacking one of them, the request is logged
// and dropped without an answer.
void TVNR_ClientFactory::HandleMessagingConnectionRequest(const QVH_NATNegotiationProtocol::MediatingToClientConnect& aRequest)
{
	TVNR_OnlineServices services = myServicesGivenFlag ? myServices : TVNR_OnlineServices::FromSession();
	if (!services.myMessaging)
	{
		QC_LOG("TVNR_ClientFactory::HandleMessagingConnectionRequest: NO MESSAGING!?!");
		return;
	}
	if (services.myProfileId == 0)
	{
		QC_LOG("TVNR_ClientFactory::HandleMessagingConnectionRequest NO PROFILE!?!");
		return;
	}
	if (!services.myToken)
	{
		QC_LOG("TVNR_ClientFactory::HandleMessagingConnectionRequest: NO ACCOUNT PROXY!?!");
		return;
	}
	// Each negotiation owns a factory until it connects, fails or times out, so the number running
	// at once is capped. Beyond the cap the peer gets an explicit refusal.
	if (myNATAttempts.Count() >= ourMaxNATAttempts)
	{
		QC_LOG("TVNR_ClientFactory::HandleMessagingConnectionRequest: %d negotiations run already, request of %u refused",
			myNATAttempts.Count(), aRequest.myProfileId);
		QVH_NATNegotiationTcpClientConnectionFactory::RefuseConnection(*services.myMessaging, aRequest);
		return;
	}
	NATAttempt attempt;
	attempt.myFactory = new QVH_NATNegotiationTcpClientConnectionFactory(services.myMaster, services.myMessaging, services.myToken,
		services.myProfileId, QVH_NATNegotiationTcpClientConnectionFactory::PASSIVE);
	attempt.myDeadline = QI_Time::ourCurrentTime.load() + TVNR_Handshake::ourHandshakeSeconds;
	// A request it refuses fails it; the next frame deletes it.
	(void)attempt.myFactory->CreateConnection(aRequest);
	(void)myNATAttempts.Add(attempt);
}

// An attempt ends in one of three ways: connected, failed or past its deadline. In each case its
// factory is deleted; a connected one first hands over its connection, which then goes through the
// same handshake as a directly accepted one.
void TVNR_ClientFactory::PrivUpdateNATAttempts()
{
	f32 now = QI_Time::ourCurrentTime.load();
	for (s32 i = 0; i < myNATAttempts.Count();)
	{
		NATAttempt& attempt = myNATAttempts[i];
		QN_Connection* connection = nullptr;
		bool connectedFlag = !attempt.myFactory->HasFailed() && attempt.myFactory->AwaitConnection(connection) && connection;
		// A connection that arrives in the same frame as the deadline still counts as connected.
		bool expiredFlag = !connectedFlag && now > attempt.myDeadline;
		if (!connectedFlag && !attempt.myFactory->HasFailed() && !expiredFlag)
		{
			++i;
			continue;
		}
		// The peer id is read from the factory, so this has to come before the delete.
		if (expiredFlag)
			QC_LOG("TVNR_ClientFactory: NAT negotiation with %u timed out", attempt.myFactory->GetPeerId());
		delete attempt.myFactory;
		// The last entry fills the gap and the list shrinks by one. This overwrites what the
		// attempt reference names, so it must not be used after this point, and the index stays to
		// visit the moved entry.
		myNATAttempts[i] = myNATAttempts[myNATAttempts.Count() - 1];
		(void)myNATAttempts.RemoveAtIndex(myNATAttempts.Count() - 1);
		if (connectedFlag)
			PrivAddConnection(connection);
	}
}

// Takes ownership of the connection in every outcome: it is stored in a pending record, or closed
// here when a limit is reached or the list cannot grow.
void TVNR_ClientFactory::PrivAddConnection(QN_Connection* aConnection)
{
	// Bounded: a peer that opens connections and sends nothing holds no more
	// than a few records, and all of them together no more than the table.
	u32 sameAddress = 0;
	// Connections are grouped by the name the connection reports, which is also what the ban list
	// and the password failure records use as the address.
	for (Pending* pending : myPending)
		if (pending->myConnection && std::strcmp(pending->myConnection->GetName(), aConnection->GetName()) == 0)
			++sameAddress;
	if (u32(myPending.Count()) >= ourMaxPendingConnections || sameAddress >= ourMaxPendingPerAddress)
	{
		QC_LOG("Too many connections in the handshake (%s): refused.", aConnection->GetName());
		// The joining client hears a denial (its server error), not a
		// connection that closes without a word.
		QN_WriteMessage refusal(TVNR_Handshake::ourClientPacketCapacity);
		refusal.WriteDelimiter(CONN_DENIED_ERROR);
		(void)refusal.SendMe(*aConnection, false);
		QN_Connection::CloseAndDelete(aConnection);
		return;
	}
	Pending* pending = new Pending();
	pending->myConnection = aConnection;
	pending->myDeadline = QI_Time::ourCurrentTime.load() + TVNR_Handshake::ourHandshakeSeconds;
	if (!myPending.Add(pending))
	{
		QC_LOG("out of memory. Can not accept more connections.");
		QN_Connection::CloseAndDelete(pending->myConnection);
		delete pending;
	}
}

// Sends whatever the caller has put into the reply and then closes the connection. The caller must
// still return false so that ListenReliable deletes the record.
void TVNR_ClientFactory::PrivRefuse(Pending& aPending, QN_WriteMessage& aReply)
{
	QC_LOG("Something is wrong with the client. Disconnect him.");
	(void)aReply.SendMe(*aPending.myConnection, false);
	QN_Connection::CloseAndDelete(aPending.myConnection);
}

// Carries one pending connection through the whole handshake. True means keep waiting for data;
// false means the record is done, whether by refusal, a broken connection or a completed join. The
// checks run in the order packet, version, ban, request values, password and slot, so no slot is
// reserved for a request that fails an earlier one.
bool TVNR_ClientFactory::ConnectionUpdateCreated(Pending& aPending)
{
	QN_Connection& connection = *aPending.myConnection;
	QN_ReadMessage request(TVNR_Handshake::ourClientPacketCapacity);
	QN_ConnectionStatus status = request.ReceiveFromConnection(connection);
	// No data normally means the packet is still incomplete, and the record waits until
	// CheckConnectionTimeout removes it. A packet that can no longer become readable goes on to
	// the refusal below.
	if (status == QN_CONN_NODATA && !PrivHoldsRefusedPacket(connection))
		return true;
	if (status == QN_CONN_BROKEN)
	{
		QC_LOG("Failed to receive on connection.");
		return false;
	}

	QN_WriteMessage reply(TVNR_Handshake::ourClientPacketCapacity);
	bool validFlag = true;
	u16 delimiter = 0;
	if (status == QN_CONN_NODATA)
	{
		// A whole packet that the reader refuses (too large, or a payload that
		// does not inflate) would wait here until the time-out.
		QC_LOG("Got invalid handshake.");
		reply.WriteDelimiter(CONN_DENIED_ERROR);
		PrivRefuse(aPending, reply);
		return false;
	}
	if (!request.ReadDelimiter(delimiter))
		validFlag = false;
	else if (delimiter != CONN_REQUEST)
	{
		QC_LOG("Client connected with out of order delimiter?");
		reply.WriteDelimiter(CONN_DENIED_ERROR);
		validFlag = false;
	}
	if (!TVNR_Handshake::CheckVersion(request))
	{
		QC_LOG("Client tried to connect with wrong version.");
		reply.WriteDelimiter(CONN_DENIED_WRONG_VERSION);
		validFlag = false;
	}
	const char* address = connection.GetName();
	TVNR_Handshake::Request values;
	bool bannedFlag = !myBanList->IsAllowed(address);
	if (bannedFlag)
	{
		QC_LOG("Client with banned IP tried to connect: %s.", address);
		reply.WriteDelimiter(CONN_DENIED_BANNED_IP);
	}
	if (bannedFlag || !validFlag || !TVNR_Handshake::ReadRequestValues(request, values))
	{
		QC_LOG("Got invalid handshake.");
		reply.WriteDelimiter(CONN_DENIED_ERROR);
		PrivRefuse(aPending, reply);
		return false;
	}

	// Gang members give the server password like everyone else: a gang id
	// alone would let anyone who learns one past it.
	if (PrivIsPasswordLocked(address) || !TVNR_Handshake::PasswordsMatch(values.myPassword, myPassword))
	{
		// This also runs for an address that is already locked, so each further try, even with the
		// right password, restarts the lock's time.
		PrivNotePasswordFailure(address);
		QC_LOG("Client connected with invalid password.");
		reply.WriteDelimiter(CONN_DENIED_WRONG_PASSWORD);
		PrivRefuse(aPending, reply);
		return false;
	}

	QN_WriteMessage verdict(TVNR_Handshake::ourClientPacketCapacity);
	// The clamp gives an oversized request the largest permitted gang; without it PrivGetFreeSlot
	// would reject the count as a protocol error. Zero is kept, as it marks a member joining an
	// existing gang.
	u32 slotCount = values.mySlotCount > TVNR_Handshake::ourMaxSlotCount ? TVNR_Handshake::ourMaxSlotCount : values.mySlotCount;
	u32 gangId = values.myGangId;
	// Gangs (a leader's slots, a member's reservation) belong to players
	// logged in to the online service, which only an announced match has:
	// anyone else gets one slot, so a single request cannot hold the
	// other slots for a minute, again and again.
	if (slotCount != 1 && (!myOnlineFlag || values.myProfileId == 0))
	{
		QC_LOG("Client asked for %u slots without being logged in to the online service; it gets one.", slotCount);
		slotCount = 1;
		gangId = 0;
	}
	u8 slot = 16;
	// The gang id goes both ways: a member passes the id it was given and gets 0 back, while a
	// request for one or more slots gets a newly drawn id.
	if (!PrivGetFreeSlot(slot, slotCount, gangId))
	{
		QC_LOG("Client requested %u slots but we don't have that many available.", slotCount);
		verdict.WriteDelimiter(CONN_DENIED_SERVER_FULL);
		(void)verdict.SendMe(connection, false);
		QN_Connection::CloseAndDelete(aPending.myConnection);
		return false;
	}

	aPending.myDeadline = QI_Time::ourCurrentTime.load() + TVNR_Handshake::ourHandshakeSeconds;
	aPending.mySerial = mySerialCounter++;
	aPending.myState = 1;
	aPending.mySlot = slot;
	aPending.myGangId = gangId;
	QC_LOG("TVNR_ClientFactory::ListenUnreliable(): Sending CONN_APPROVED: %d", aPending.mySerial);
	TVNR_Handshake::Approval approval;
	approval.mySlot = slot;
	approval.mySerial = aPending.mySerial;
	approval.myGangId = gangId;
	// The admission id is made for this address and stored under the slot before the client is
	// created, because NewClient passes the stored value to the client. Without a voice server the
	// approval keeps its default voice fields.
	if (QVoip_Server* voice = VoiceServer())
	{
		approval.myVoicePort = TVNG_VoipServer::GetPort();
		s32 key = voice->GenerateAdmissionId(address);
		approval.myVoiceKey = u32(key);
		myVoiceKeys[slot] = u32(key);
	}
	// The approval goes out before the client is created, since creating it also sends the game
	// start, which the peer should read second.
	TVNR_Handshake::WriteApproval(verdict, approval);
	(void)verdict.SendMe(connection, false);

	if (DoNewClientConnection(values, aPending.mySerial, slot, aPending.myConnection))
		QC_LOG("Client ('%s') accepted on slot '%d'. ", Narrow(values.myPlayerName).c_str(), slot);
	else
	{
		// If the client object had already taken the connection, the pointer is null here and
		// removing that client dealt with it; otherwise the connection is still owned by the
		// pending record and is closed now.
		QC_LOG("Failed to DoNewConnection");
		QN_Connection::CloseAndDelete(aPending.myConnection);
	}
	return false;
}

// Looks at the buffered bytes after the reader has reported no data, to tell an incomplete packet
// from one that will not be accepted.
bool TVNR_ClientFactory::PrivHoldsRefusedPacket(QN_Connection& aConnection)
{
	u32 count = aConnection.GetByteCount();
	const u8* data = aConnection.GetData();
	// The length field takes two bytes; until both are in, nothing can be said about the packet.
	if (count < 2)
		return false;
	u32 length = u32(data[0] | (data[1] << 8)) & QN_Packet::LENGTH_MASK;
	// The length excludes its own two bytes. With a length of 100, the packet is complete at 102
	// bytes: at 60 buffered bytes it is still arriving, while at 102 the reader has had all of it
	// and still returned nothing. A packet larger than the capacity is reported at once, without
	// waiting for the rest.
	return length + 2 <= count || length + 2 > TVNR_Handshake::ourClientPacketCapacity;
}

bool TVNR_ClientFactory::PrivIsSlotReserved(u32 aSlot) const
{
	for (const GangReservation& reservation : myGangReservations)
		if (reservation.mySlot == aSlot)
			return true;
	return false;
}

// Asks the match rather than the client table, because a player can remain in the container for a
// while after its client is gone.
bool TVNR_ClientFactory::PrivMatchHasPlayer(u32 aSlot) const
{
	return myGame && myGame->GetPlayers().IsPresent(aSlot);
}

u32 TVNR_ClientFactory::PrivDrawGangId() const
{
	// Gang ids admit members: they come from the system's random source, not
	// from a generator whose next value can be worked out.
	for (;;)
	{
		u32 id = 0;
		if (getrandom(&id, sizeof(id), 0) != ssize_t(sizeof(id)))
			id = QN_WinsockNet::GetMilliseconds() * 2654435761u;
		// Zero stands for no gang elsewhere in the handshake, and an id in use would mix two
		// gangs' reservations, so both are drawn again.
		bool takenFlag = id == 0;
		for (const GangReservation& reservation : myGangReservations)
			takenFlag = takenFlag || reservation.myGangId == id;
		if (!takenFlag)
			return id;
	}
}

// Reserves slots and returns the first one. With a count of 0 it redeems one reservation of the
// given gang. Otherwise it reserves the requested number under a new id: a leader asking for 3
// gets the first free slot, DoNewClientConnection then drops that slot's reservation, and two
// remain for members who join with count 0 and this id.
bool TVNR_ClientFactory::PrivGetFreeSlot(u8& aSlotOut, u32 aSlotCount, u32& aGangId)
{
	aSlotOut = 16;
	if (aSlotCount > TVNR_Handshake::ourMaxSlotCount)
	{
		QC_LOG("protocol error.");
		aGangId = 0;
		return false;
	}
	u32 now = QN_WinsockNet::GetMilliseconds();
	// Expired reservations are removed first, so that an old gang neither blocks free slots nor
	// admits a late member.
	for (s32 i = 0; i < myGangReservations.Count();)
	{
		const GangReservation& reservation = myGangReservations[i];
		if (now - reservation.myTime > ourGangReservationMilliseconds)
		{
			QC_LOG("Removing unused gang %u slot %i.", reservation.myGangId, s32(reservation.mySlot));
			(void)myGangReservations.RemoveAtIndex(i);
			continue;
		}
		++i;
	}
	if (aSlotCount == 0)
	{
		for (s32 i = 0; i < myGangReservations.Count(); ++i)
		{
			if (myGangReservations[i].myGangId != aGangId)
				continue;
			aSlotOut = myGangReservations[i].mySlot;
			QC_LOG("Client joined at the hip with gang %u (slot %i)", aGangId, s32(aSlotOut));
			// The reservation is used up, so each admits one member, and the id is cleared because
			// the member leads no gang of its own.
			aGangId = 0;
			(void)myGangReservations.RemoveAtIndex(i);
			return true;
		}
		QC_LOG("Client tried to connect as gangmember but no such gang allocated.");
		return false;
	}
	u8 freeSlots[TVNR_Handshake::ourNumSlots];
	u32 numFree = 0;
	u32 numOccupied = 0;
	// A free slot has no player in the match, no client and no reservation. Testing the match
	// separately keeps a newcomer out of a slot whose former player the container has not yet
	// released.
	for (u32 slot = 0; slot < TVNR_Handshake::ourNumSlots; ++slot)
	{
		if (PrivMatchHasPlayer(slot))
			++numOccupied;
		else if (!myClients[slot] && !PrivIsSlotReserved(slot))
			freeSlots[numFree++] = u8(slot);
	}
	if (s32(numFree) - myGangReservations.Count() < s32(aSlotCount) || aSlotCount + numOccupied > TVNR_Handshake::ourNumSlots)
	{
		aGangId = 0;
		return false;
	}
	aSlotOut = freeSlots[0];
	aGangId = PrivDrawGangId();
	for (u32 k = 0; k < aSlotCount; ++k)
	{
		GangReservation reservation;
		reservation.myTime = now;
		reservation.myGangId = aGangId;
		reservation.mySlot = freeSlots[k];
		(void)myGangReservations.Add(reservation);
		QC_LOG("Preallocating gang %u slot %i", aGangId, s32(freeSlots[k]));
	}
	return true;
}

// Creates the client from the values in its request and turns the slot's reservation into real
// occupancy. On failure the reservation stays until it expires.
bool TVNR_ClientFactory::DoNewClientConnection(const TVNR_Handshake::Request& aRequest, u32 aSerial, u8 aSlot, QN_Connection*& aConnection)
{
	PLR_PlayerJoinRecord identity;
	for (u32 i = 0; i < PLCO_PlayerInfo::ourMaxNameLength && aRequest.myPlayerName[i]; ++i)
		identity.myName[i] = aRequest.myPlayerName[i];
	identity.myProfileId = s32(aRequest.myProfileId);
	identity.myRank = s32(aRequest.myRank);
	identity.myClanId = s32(aRequest.myClanId);
	identity.myClanRank = aRequest.myClanRank;
	// A new connection holds no admin right, whatever its address.
	identity.myAdminFlag = 0;
	Client* client = NewClient(aSlot, identity, aSerial, aConnection);
	if (!client)
	{
		QC_LOG("failed to create remote client (slot %d)", aSlot);
		return false;
	}
	QC_LOG("created remote client (slot: %d, ip: %s)", aSlot, client->GetAddress());
	// The slot is now held by its client, so the reservation has to go, or PrivGetFreeSlot would
	// count it until it expires. Order does not matter in this list, so the last entry takes its
	// place.
	for (s32 i = 0; i < myGangReservations.Count(); ++i)
	{
		if (myGangReservations[i].mySlot == aSlot)
		{
			myGangReservations[i] = myGangReservations[myGangReservations.Count() - 1];
			(void)myGangReservations.SetSize(myGangReservations.Count() - 1);
			break;
		}
	}
	// The online service hears who joined a registered server.
	QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance();
	// A profile id of 0 means the player is not logged in, so there is nobody to report.
	if (registration && aRequest.myProfileId != 0)
	{
		registration->PlayerConnected(s32(aRequest.myProfileId), s32(aRequest.myOnlineClientValue));
		// Its profile's and its clan's pictures, which the service answers
		// to the player container.
		registration->AddContentRequest(aRequest.myProfileId, QVH_PCCProtocol::TYPE_PROFILE);
		registration->AddContentRequest(aRequest.myClanId, QVH_PCCProtocol::TYPE_CLAN);
	}
	return true;
}

// Returns the client, still owned by the table, or null. The connection pointer is taken by
// reference so that the caller can see whether ownership has passed.
TVNR_ClientFactory::Client* TVNR_ClientFactory::NewClient(u8 aSlot, const PLR_PlayerJoinRecord& anIdentity, u32 aSerial, QN_Connection*& aConnection)
{
	if (myClients[aSlot])
	{
		QC_LOG("SYNC ERROR! Client's assigned slot has been assigned to someone else.");
		PrivReleaseVoiceKey(aSlot);
		return nullptr;
	}
	myClients[aSlot] = new Client(anIdentity.myName, aSlot, aSerial, aConnection, s32(myVoiceKeys[aSlot]), this);
	// The client owns the connection from here. Clearing the caller's pointer keeps the pending
	// record's clean-up from closing it a second time.
	aConnection = nullptr;
	if (!InitPlayer(aSlot, &anIdentity))
	{
		QC_LOG("InitPlayer() failed");
		// The client is already in the table, so it leaves through the regular removal, which also
		// takes a player it may have created out of the game.
		RemoveClient(aSlot);
		return nullptr;
	}
	return myClients[aSlot];
}

// Prepares the player record, then the player object, then the game start message. With an
// identity it fills the record for a newcomer; with null it keeps the known name and profile and
// refreshes just the type, admin flag and spectator flag, as InitAllPlayers needs.
bool TVNR_ClientFactory::InitPlayer(u32 aSlot, const PLR_PlayerJoinRecord* anIdentity)
{
	PLCO_PlayerInfo* record = myPlayerTable ? myPlayerTable->GetPlayer(aSlot) : nullptr;
	if (record)
	{
		if (anIdentity)
			(void)myPlayerTable->SetFromJoinRecord(anIdentity, aSlot);
		else
		{
			record->myPlayerType = 0;
			record->myAdminFlag = IsSlotAdmin(aSlot) ? 1 : 0;
		}
		// Every client enters (and at a match start re-enters) as a spectator.
		record->mySpectatorFlag = 1;
	}
	Client* client = GetClient(aSlot);
	if (!client)
	{
		QC_LOG("No client created?");
		return false;
	}
	// The order is fixed by the short circuit: no game start is sent if the player could not be
	// created.
	return client->CreatePlayer(myGame) && client->SendGameStart(myGame);
}

// Remembers the teams of those about to play. A slot qualifies when its record is ready, is not a
// spectator, has a type other than 1 and a team above 0; the others keep the -1 set by
// ClearMatchSlots.
void TVNR_ClientFactory::SaveMatchSlots()
{
	ClearMatchSlots();
	for (u32 slot = 0; slot < TVNR_Handshake::ourNumSlots && myPlayerTable; ++slot)
	{
		const PLCO_PlayerInfo* record = myPlayerTable->GetPlayer(slot);
		if (record && record->myReadyFlag && !record->mySpectatorFlag && record->myPlayerType != 1 && record->myTeam > 0)
			myMatchSlotTeams[slot] = record->myTeam;
	}
}

void TVNR_ClientFactory::ClearMatchSlots()
{
	for (s32& team : myMatchSlotTeams)
		team = -1;
}

// Stops at the first client that fails, so on false the slots after it have not been prepared.
bool TVNR_ClientFactory::InitAllPlayers()
{
	for (u32 slot = 0; slot < TVNR_Handshake::ourNumSlots; ++slot)
		if (myClients[slot] && !InitPlayer(slot, nullptr))
			return false;
	return true;
}

void TVNR_ClientFactory::PrivReleaseVoiceKey(u32 aSlot)
{
	u32 key = myVoiceKeys[aSlot];
	// Both 0 and all bits set are treated as no key and are not given back to the voice server.
	if (key != 0 && key != 0xFFFFFFFFu)
		if (QVoip_Server* voice = VoiceServer())
			voice->ReleaseAdmissionId(s32(key));
	myVoiceKeys[aSlot] = 0;
}

// Removes the client without telling the game, so callers with a running match must take the
// player out of the container first. Admin right and voice key go too, so that the next client in
// this slot inherits neither.
void TVNR_ClientFactory::PrivDeleteClient(u32 aSlot)
{
	if (!myClients[aSlot])
		return;
	delete myClients[aSlot];
	myClients[aSlot] = nullptr;
	myAdminSerials[aSlot] = 0;
	PrivReleaseVoiceKey(aSlot);
}

void TVNR_ClientFactory::RemoveClient(u32 aSlot)
{
	if (aSlot >= TVNR_Handshake::ourNumSlots)
		return;
	// The game's player container lets go of the player in its next status
	// check; until then the player object stays (as an orphan of this
	// factory) so that the container never holds a deleted player.
	if (myGame && myClients[aSlot] && myClients[aSlot]->GetPlayer())
		myGame->GetPlayers().RemovePlayer(myClients[aSlot]->GetPlayer(), true, "the client left");
	PrivDeleteClient(aSlot);
}

// Brings the client table in line with a match that has dropped players by itself. Clients without
// a player object are left alone, since for them absence from the match is normal.
void TVNR_ClientFactory::RemoveDroppedClients()
{
	for (u32 slot = 0; slot < TVNR_Handshake::ourNumSlots; ++slot)
		if (myClients[slot] && myClients[slot]->GetPlayer() && !PrivMatchHasPlayer(slot))
			RemoveClient(slot);
}

// Separates clients from the current game while keeping them connected. What is still queued is
// sent first, while the players exist; players the container still holds stay as orphans.
void TVNR_ClientFactory::DetachPlayers()
{
	for (Client* client : myClients)
	{
		if (!client)
			continue;
		(void)client->Send(myGame);
		client->ReleasePlayer();
	}
	ReleaseOrphans(myGame);
}

// Sends a time-out denial before closing, so the peer learns the reason. Being called last in
// ListenAll, it lets a request that has arrived by the deadline be read first.
void TVNR_ClientFactory::CheckConnectionTimeout()
{
	f32 now = QI_Time::ourCurrentTime.load();
	for (s32 i = 0; i < myPending.Count();)
	{
		Pending* pending = myPending[i];
		if (pending->myDeadline < now)
		{
			QC_LOG("TVNR_ClientFactory::CheckConnectionTimeout() - Connection timeout on TCP connection '%d'.", pending->mySerial);
			if (pending->myConnection)
			{
				QN_WriteMessage timeout(TVNR_Handshake::ourClientPacketCapacity);
				timeout.WriteDelimiter(CONN_DENIED_TIMEOUT);
				(void)timeout.SendMe(*pending->myConnection, false);
				QN_Connection::CloseAndDelete(pending->myConnection);
			}
			delete pending;
			(void)myPending.RemoveAtIndex(i);
			continue;
		}
		++i;
	}
}

void TVNR_ClientFactory::AcceptAdmin()
{
	if (!myAdminListeningFlag)
		return;
	QN_Connection* connection = nullptr;
	if (myAdminListener.AcceptConnection(connection, true) && connection)
		(void)myAdmins.Add(new PLR_Admin(connection, mySettings->myAdminPassword));
}

// Handles incoming data for clients, then for admins. A client whose receive fails loses its
// player and its slot. False means the player status check failed after such a loss; the remaining
// clients and admins are then not served in this call.
bool TVNR_ClientFactory::Receive(PLG_Game* aGame)
{
	for (u32 slot = 0; slot < TVNR_Handshake::ourNumSlots; ++slot)
	{
		Client* client = myClients[slot];
		if (!client)
			continue;
		// The flag is cleared after the game has been told, so loading is reported once; with no
		// game or player yet, it stays set for a later call.
		if (client->myFinishedLoadingFlag && aGame && client->GetPlayer())
		{
			aGame->PlayerHaveFinishedLoading(client->GetPlayer());
			client->myFinishedLoadingFlag = false;
		}
		if (client->Receive(aGame))
			continue;
		if (aGame && client->GetPlayer())
		{
			aGame->GetPlayers().RemovePlayer(client->GetPlayer(), false, "network error on TVNR_ClientFactory::Receive()");
			// The check runs at once so that the container acts on the removal before the client
			// is deleted.
			if (!aGame->GetPlayers().CheckPlayerStatus())
			{
				PrivDeleteClient(slot);
				return false;
			}
		}
		PrivDeleteClient(slot);
	}
	PLR_GameAdminMatch match(aGame, this);
	for (s32 i = 0; i < myAdmins.Count();)
	{
		// Without a game the admin gets null instead of the adapter, which lives on this stack
		// frame and is valid for this call alone.
		if (!myAdmins[i]->Receive(aGame ? &match : nullptr))
		{
			delete myAdmins[i];
			(void)myAdmins.RemoveAtIndex(i);
			continue;
		}
		++i;
	}
	return true;
}

// Mirrors Receive for outgoing data. On false it returns before the remaining clients are sent to
// and before orphans are released, which a later call makes up for.
bool TVNR_ClientFactory::Send(PLG_Game* aGame)
{
	for (u32 slot = 0; slot < TVNR_Handshake::ourNumSlots; ++slot)
	{
		Client* client = myClients[slot];
		if (!client || client->Send(aGame))
			continue;
		if (aGame && client->GetPlayer())
		{
			aGame->GetPlayers().RemovePlayer(client->GetPlayer(), false, "network error on TVNR_ClientFactory::Send()");
			if (!aGame->GetPlayers().CheckPlayerStatus())
			{
				PrivDeleteClient(slot);
				return false;
			}
		}
		PrivDeleteClient(slot);
	}
	ReleaseOrphans(aGame);
	return true;
}

// Takes ownership of the player object. It may still be in the game's container, so it is deleted
// later by ReleaseOrphans.
void TVNR_ClientFactory::AdoptReleasedPlayer(PLR_Player* aPlayer)
{
	if (aPlayer)
		(void)myOrphans.Add(aPlayer);
}

void TVNR_ClientFactory::ReleaseOrphans(PLG_Game* aGame)
{
	for (s32 i = 0; i < myOrphans.Count();)
	{
		PLR_Player* orphan = myOrphans[i];
		// An orphan found in the container must outlive this call, or the game would hold a
		// deleted player. With no game there is nothing to wait for.
		if (aGame && aGame->GetPlayers().FindSlot(orphan) < PLG_PlayerContainer::NUM_SLOTS)
		{
			++i;
			continue;
		}
		delete orphan;
		(void)myOrphans.RemoveAtIndex(i);
	}
}

// True means the game accepted the kick. Profile 0 is refused up front, because it does not
// identify a logged-in player.
bool TVNR_ClientFactory::KickPlayer(s32 aProfileId)
{
	if (aProfileId == 0 || !myGame)
		return false;
	if (!myGame->KickClient(aProfileId))
	{
		QC_LOG("The online service asked to kick player %d, who does not play here.", s32(aProfileId));
		return false;
	}
	return true;
}

void TVNR_ClientFactory::RemoveMap(u64 aMapHash)
{
	if (!IsMapRemoved(aMapHash))
		myRemovedMaps.push_back(aMapHash);
}

bool TVNR_ClientFactory::IsMapRemoved(u64 aMapHash) const
{
	return std::find(myRemovedMaps.begin(), myRemovedMaps.end(), aMapHash) != myRemovedMaps.end();
}

// The arguments change roles: with -1 as the first, the second is the invitee and no inviter has
// to be present; otherwise the first is the invitee and the second the inviter.
bool TVNR_ClientFactory::HandleMessagingConnectionRequest(s32 aProfileId, s32 aValue, u32& aResultOut)
{
	if (aProfileId == -1)
		return ReserveSlot(-1, aValue, aResultOut);
	return ReserveSlot(aValue, aProfileId, aResultOut);
}

// Holds one slot for an invited player and returns the gang id, which the invitee presents with a
// slot count of 0 to redeem it. The output is written just on success, and the hold expires like
// other gang reservations.
bool TVNR_ClientFactory::ReserveSlot(s32 anInviterProfileId, s32 anInviteeProfileId, u32& aGangIdOut)
{
	// An inviter of -1 counts as present from the start, so such a request passes even if no
	// record matches.
	bool inviterFlag = anInviterProfileId == -1;
	bool inviteePlayingFlag = false;
	for (u32 i = 0; myPlayerTable && i < PLCO_PlayerInfoTable::ourNumPlayers; ++i)
	{
		const PLCO_PlayerInfo& record = myPlayerTable->myPlayers[i];
		inviterFlag = inviterFlag || record.myProfileId == anInviterProfileId;
		inviteePlayingFlag = inviteePlayingFlag || record.myProfileId == anInviteeProfileId;
	}
	if (inviteePlayingFlag)
	{
		QC_LOG("Client %u tried to invite player %u that is already playing on this server. Ignoring.", u32(anInviterProfileId), u32(anInviteeProfileId));
		return false;
	}
	if (!inviterFlag)
	{
		QC_LOG("Inviter %u tried to invite invitee %u, but inviter is not on this server. Ignoring request.", u32(anInviterProfileId), u32(anInviteeProfileId));
		return false;
	}
	u8 slot = 16;
	u32 gangId = 0;
	if (!PrivGetFreeSlot(slot, 1, gangId))
	{
		QC_LOG("Client tried to reserve slot for invite but we don't have any slots available");
		return false;
	}
	aGangIdOut = gangId;
	return true;
}

// The right is tied to the connection's serial, not to the slot. If the client with serial 7 was
// admin and serial 9 now sits in the slot, the comparison fails and the newcomer has no right.
bool TVNR_ClientFactory::IsSlotAdmin(u32 aSlot) const
{
	const Client* client = GetClient(aSlot);
	return client && myAdminSerials[aSlot] != 0 && myAdminSerials[aSlot] == client->GetSerial();
}

void TVNR_ClientFactory::SetSlotAdmin(bool aSetFlag, u32 aSlot)
{
	const Client* client = GetClient(aSlot);
	if (client)
		myAdminSerials[aSlot] = aSetFlag ? client->GetSerial() : 0;
}

// Zero or more minutes make a timed ban, a negative number a permanent one. The ban applies to the
// address and is enforced at the next handshake; the client is not disconnected here.
void TVNR_ClientFactory::BanClient(s32 aMinutes, u32 aSlot, const char16_t* aPlayerName, const char* aReason)
{
	Client* client = GetClient(aSlot);
	if (!client)
		return;
	if (aMinutes >= 0)
		(void)myBanList->AddTimedBan(client->GetAddress(), aMinutes);
	else
		(void)myBanList->AddPermanentBan(client->GetAddress(), aPlayerName, aReason);
}

void TVNR_ClientFactory::BanPlayer(s32 aMinutes, u32 aSlot, const char16_t* aName, const char* aReason)
{
	BanClient(aMinutes, aSlot, aName, aReason);
}

void TVNR_ClientFactory::SendToRemoteAdmins(u32 aSlot, const char16_t* aText)
{
	ForwardChatToAdmins(aText, aSlot);
}

void TVNR_ClientFactory::SetPassword(const char16_t* aPassword)
{
	CopyPassword(myPassword, aPassword);
}

u32 TVNR_ClientFactory::GetNumClients() const
{
	u32 count = 0;
	for (Client* client : myClients)
		count += client ? 1 : 0;
	return count;
}

// An address is locked while its record is live and its count has reached ourMaxPasswordFailures.
// Once myUntil has passed, the record no longer counts, whatever its number.
bool TVNR_ClientFactory::PrivIsPasswordLocked(const char* anAddress)
{
	f32 now = QI_Time::ourCurrentTime.load();
	for (PasswordFailures& record : myPasswordFailures)
		if (record.myCount > 0 && record.myUntil >= now && std::strcmp(record.myAddress, anAddress) == 0)
			return record.myCount >= ourMaxPasswordFailures;
	return false;
}

// Counts a failure for the address and restarts its time. The table has a fixed size: a new
// address takes the first expired or unused record, or else the live one that would expire
// soonest.
void TVNR_ClientFactory::PrivNotePasswordFailure(const char* anAddress)
{
	f32 now = QI_Time::ourCurrentTime.load();
	PasswordFailures* free = nullptr;
	PasswordFailures* oldest = &myPasswordFailures[0];
	for (PasswordFailures& record : myPasswordFailures)
	{
		bool liveFlag = record.myCount > 0 && record.myUntil >= now;
		if (liveFlag && std::strcmp(record.myAddress, anAddress) == 0)
		{
			++record.myCount;
			record.myUntil = now + TVNR_Handshake::ourHandshakeSeconds;
			return;
		}
		if (!liveFlag && !free)
			free = &record;
		if (record.myUntil < oldest->myUntil)
			oldest = &record;
	}
	PasswordFailures* record = free ? free : oldest;
	std::snprintf(record->myAddress, sizeof(record->myAddress), "%s", anAddress);
	record->myCount = 1;
	record->myUntil = now + TVNR_Handshake::ourHandshakeSeconds;
}

// The sender's name is null when no game runs or the slot has no player. The name points into the
// local slot info, so it is valid just during these calls.
void TVNR_ClientFactory::ForwardChatToAdmins(const char16_t* aText, u32 aSlot)
{
	PLR_GameAdminMatch match(myGame, this);
	PLR_AdminMatch::SlotInfo info;
	bool presentFlag = myGame && match.GetSlot(aSlot, info);
	for (PLR_Admin* admin : myAdmins)
		admin->ForwardChat(aText, presentFlag ? info.myName.c_str() : nullptr);
}

// Without a game the admins get null in place of the match adapter, the same convention that
// Receive uses.
void TVNR_ClientFactory::SendSettingsToAdmins()
{
	PLR_GameAdminMatch match(myGame, this);
	for (PLR_Admin* admin : myAdmins)
		admin->SendSettings(myGame ? &match : nullptr);
}

void TVNR_ClientFactory::NotifyAdminsMapStarted()
{
	PLR_GameAdminMatch match(myGame, this);
	for (PLR_Admin* admin : myAdmins)
		admin->NotifyMapStarted(myGame ? &match : nullptr);
}
