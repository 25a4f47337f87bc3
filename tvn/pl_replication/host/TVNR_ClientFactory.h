// The host's side of every network connection of a match: listens on the
// first free TCP port from the base port up, runs the handshake
// (TVNR_Handshake.h) on each new connection, gives player slots (with the
// slots reserved for gangs and invitations), creates the client object of an
// approved connection, passes each frame's traffic of all clients and admin
// consoles, accepts admin consoles on the admin port and keeps the ban list.
//
// Everything a peer sends is hostile: a bad request gets its denial and only
// that connection closes. Pending connections are bounded (in all and per
// address), and an address that keeps sending wrong passwords is refused for
// the handshake time-out.
//
// One instance lives while a host play mode runs; the last created one is
// reachable through GetInstance, and to the simulation through
// TVNR_IClientFactory::ourInstance. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "TVNR_BanList.h"
#include "TVNR_Handshake.h"
#include "QN_TcpServerConnectionFactory.h"
#include "TVNR_IClientFactory.h"
#include "QVH_TrackableServer.h"
#include "QVH_INATNegotiationMessagingListener.h"
#include "TVNR_OnlineServices.h"
#include "PLCO_TeamPair.h"

#include <string>
#include <vector>

class PLCO_PlayerInfoTable;
class PLG_Game;
class PLR_Admin;
class PLR_Client;
class PLR_Player;
class QN_Connection;
class QVH_NATNegotiationTcpClientConnectionFactory;
class TVNO_MapList;
struct PLR_PlayerJoinRecord;

// The host settings the host play mode owns: the admin console's password
// and where it listens, and the ban file.
struct TVNR_HostSettings
{
	// Empty: no admin console is opened (an empty password would let anyone
	// in).
	char16_t myAdminPassword[TVNR_Handshake::ourPasswordChars] = {};
	u16 myAdminPort = 0;                   // 0 = no admin port
	char myAdminAddress[16] = "127.0.0.1"; // the address the admin port binds
	const char* myBanFileName = "banlist.txt";
	// Sent to every client after each game start, in segments of 512
	// characters.
	std::u16string myMessageOfTheDay;
};

class TVNR_ClientFactory : public TVNR_IClientFactory, public QVH_TrackableServer::Callbacks,
	public QVH_INATNegotiationMessagingListener
{
public:
	using Client = PLR_Client;

	// NAT-negotiated connections in progress at once; a request beyond is
	// refused. An attempt that has not produced its connection by the
	// handshake time-out is dropped.
	static constexpr s32 ourMaxNATAttempts = 8;

	static constexpr u32 ourPortRange = 5000;
	static constexpr u32 ourGangReservationMilliseconds = 60000;
	// Bounds of the handshake table.
	static constexpr u32 ourMaxPendingConnections = 64;
	static constexpr u32 ourMaxPendingPerAddress = 4;
	static constexpr u32 ourMaxPasswordFailures = 5;

	// A connection in the handshake.
	struct Pending
	{
		QN_Connection* myConnection = nullptr; // owned; null once a client owns it
		f32 myDeadline = 0.0f;                 // QI_Time seconds
		u32 mySerial = 0;
		u32 myGangId = 0xFFFFFFFFu;
		s32 myState = 0; // 0 handshaking, 1 approved
		u8 mySlot = 255;
	};
	struct GangReservation
	{
		u32 myTime = 0; // network milliseconds
		u32 myGangId = 0;
		u8 mySlot = 0;
	};

	// Constructs and Inits; null when Init fails. aPassword may be null.
	static TVNR_ClientFactory* Create(PLCO_PlayerInfoTable* aPlayerTable, void* aBuildingTypes, u16 aBasePort,
		const char16_t* aPassword, bool anOnlineFlag, const TVNR_HostSettings* aSettings);
	static TVNR_ClientFactory* GetInstance() { return ourLastCreated; }

	TVNR_ClientFactory(PLCO_PlayerInfoTable* aPlayerTable, void* aBuildingTypes, const TVNR_HostSettings* aSettings);
	~TVNR_ClientFactory() override;
	TVNR_ClientFactory(const TVNR_ClientFactory&) = delete;
	TVNR_ClientFactory& operator=(const TVNR_ClientFactory&) = delete;

	[[nodiscard]] bool Init(u16 aBasePort);
	// Once per frame: joins the hosting registration's callbacks when it
	// exists, then ListenReliable, AcceptAdmin, CheckConnectionTimeout.
	void ListenAll();
	void ListenReliable();
	// The handshake of one pending connection; true while it must be called
	// again (nothing received yet).
	[[nodiscard]] bool ConnectionUpdateCreated(Pending& aPending);
	// aSlotCount slots for a request; aGangId in (a gang member's) and out
	// (a new gang's). Slot 16 when none was given.
	[[nodiscard]] bool PrivGetFreeSlot(u8& aSlotOut, u32 aSlotCount, u32& aGangId);
	void CheckConnectionTimeout();
	void AcceptAdmin();
	// Per-frame traffic of all clients and admin consoles; false when the
	// match must end.
	[[nodiscard]] bool Receive(PLG_Game* aGame);
	[[nodiscard]] bool Send(PLG_Game* aGame);

	// Puts the client of aSlot into the running match (as a spectator; the
	// client goes back into the team the match slot memory kept for it once
	// it has loaded).
	[[nodiscard]] bool InitPlayer(u32 aSlot, const PLR_PlayerJoinRecord* anIdentity);
	[[nodiscard]] bool InitAllPlayers();
	void RemoveClient(u32 aSlot);
	void RemoveDroppedClients();
	void DetachPlayers();
	// An invitation through the online service (the hosting registration's
	// callback, registered by ListenAll once the registration exists).
	[[nodiscard]] bool ReserveSlot(s32 anInviterProfileId, s32 anInviteeProfileId, u32& aGangIdOut);
	// The registration's slot request: a reservation (150: aValue the
	// inviter, aProfileId the invitee) or a free slot for a queue spot
	// (aProfileId -1, aValue the queue id: no inviter to check). The other
	// requests keep the registration's declining defaults.
	[[nodiscard]] bool HandleMessagingConnectionRequest(s32 aProfileId, s32 aValue, u32& aResultOut) override;
	// The service's orders to the hosted match (the registration's
	// callbacks): the player of aProfileId leaves it, "Kicked by Vornhold"
	// (false when none plays); a black-listed map leaves the host's map
	// cycle, which asks IsMapRemoved.
	bool KickPlayer(s32 aProfileId) override;
	void RemoveMap(u64 aMapHash) override;
	bool IsMapRemoved(u64 aMapHash) const;
	// Another player asks, through the messaging service, to connect by NAT
	// negotiation: a passive negotiation whose connection then enters the
	// handshake like any other (registered by ListenAll once the session's
	// messaging service exists).
	void HandleMessagingConnectionRequest(const QVH_NATNegotiationProtocol::MediatingToClientConnect& aRequest) override;
	void HandleMessagingConnectionResponse(const QVH_NATNegotiationProtocol::MediatingToClientResponseConnect&) override {}
	// The online session's services for negotiated connections (tests; by
	// default the session's own, taken by ListenAll).
	void SetOnlineServices(const TVNR_OnlineServices& aServices);
	u32 GetNumNATAttempts() const { return u32(myNATAttempts.Count()); }

	// The server-admin right of a client: kept for the connection in that
	// slot (its serial), never for an address (every client behind one
	// address, or on the loopback, would share it); gone when the client
	// leaves.
	bool IsSlotAdmin(u32 aSlot) const;
	void SetSlotAdmin(bool aSetFlag, u32 aSlot);
	// minutes >= 0: a timed ban of the slot's address; < 0: permanent.
	void BanClient(s32 aMinutes, u32 aSlot, const char16_t* aPlayerName, const char* aReason);
	void SetPassword(const char16_t* aPassword);
	u32 GetNumClients() const;

	void ForwardChatToAdmins(const char16_t* aText, u32 aSlot);
	// The simulation's calls: a ban by vote (BanClient) and a chat line or
	// system message for the admin consoles.
	void BanPlayer(s32 aMinutes, u32 aSlot, const char16_t* aName, const char* aReason) override;
	void SendToRemoteAdmins(u32 aSlot, const char16_t* aText) override;
	void SendSettingsToAdmins();
	void NotifyAdminsMapStarted();

	// Match slot memory: the teams of the human players present in the
	// match and not spectating, which the next match of the map cycle puts
	// them back into. Saved when match mode starts and at a map cycle that
	// carries the players over, cleared when match mode ends.
	void SaveMatchSlots();
	void ClearMatchSlots();
	// The team kept for aSlot, -1 for none.
	s32 GetMatchSlotTeam(u32 aSlot) const { return aSlot < TVNR_Handshake::ourNumSlots ? myMatchSlotTeams[aSlot] : -1; }

	u16 GetBoundPort() const { return myBoundPort; }
	// Announced on the online service: groups get the slots they ask for.
	bool IsOnline() const { return myOnlineFlag; }
	u16 GetAdminPort() const;
	TVNR_BanList& GetBanList() { return *myBanList; }
	Client* GetClient(u32 aSlot) const { return aSlot < TVNR_Handshake::ourNumSlots ? myClients[aSlot] : nullptr; }
	u32 GetNumPending() const { return u32(myPending.Count()); }
	u32 GetNumAdmins() const { return u32(myAdmins.Count()); }
	u32 GetNumGangReservations() const { return u32(myGangReservations.Count()); }

	// A client's player object that its client let go of (GameExitGame, or
	// the client's end): kept until the game's player container no longer
	// holds it, then deleted (ReleaseOrphans; all of them when aGame is
	// null or the factory goes).
	void AdoptReleasedPlayer(PLR_Player* aPlayer);
	void ReleaseOrphans(PLG_Game* aGame);
	u32 GetNumOrphans() const { return u32(myOrphans.Count()); }

	PLCO_PlayerInfoTable* GetPlayerTable() const { return myPlayerTable; }
	// Each match of a map cycle has its own player table.
	void SetPlayerTable(PLCO_PlayerInfoTable* aTable) { myPlayerTable = aTable; }
	const std::u16string& GetMessageOfTheDay() const { return mySettings->myMessageOfTheDay; }

	PLG_Game* myGame = nullptr;
	void* myUnitTypes = nullptr;
	// The match's two playing teams, which the remote players' objects
	// refer to (set by the host play mode).
	PLCO_TeamPair myPlayingTeams;
	// Where the admin consoles look the map cycle's names up (set by the host
	// play mode; null: no names).
	TVNO_MapList* myMapList = nullptr;

private:
	// The maps the service black-listed, in the order it named them.
	std::vector<u64> myRemovedMaps;
	void PrivAddConnection(QN_Connection* aConnection);
	void PrivUpdateNATAttempts();
	void PrivJoinMessaging(const TVNR_OnlineServices& aServices);
	// Sends aReply, closes the connection; the pending record then goes.
	void PrivRefuse(Pending& aPending, QN_WriteMessage& aReply);
	// A client that takes the connection nulls aConnection (also when it
	// fails later and is deleted with it); otherwise the caller keeps it.
	bool DoNewClientConnection(const TVNR_Handshake::Request& aRequest, u32 aSerial, u8 aSlot, QN_Connection*& aConnection);
	Client* NewClient(u8 aSlot, const PLR_PlayerJoinRecord& anIdentity, u32 aSerial, QN_Connection*& aConnection);
	void PrivDeleteClient(u32 aSlot);
	// After a receive that took nothing: a whole first packet is held (which
	// the reader refused), or one announced larger than a request may be.
	static bool PrivHoldsRefusedPacket(QN_Connection& aConnection);
	bool PrivIsSlotReserved(u32 aSlot) const;
	bool PrivMatchHasPlayer(u32 aSlot) const;
	u32 PrivDrawGangId() const;
	// Wrong-password memory per address.
	bool PrivIsPasswordLocked(const char* anAddress);
	void PrivNotePasswordFailure(const char* anAddress);
	void PrivReleaseVoiceKey(u32 aSlot);

	struct PasswordFailures
	{
		char myAddress[16] = {};
		u32 myCount = 0;
		f32 myUntil = 0.0f; // QI_Time seconds the record lasts
	};

	static TVNR_ClientFactory* ourLastCreated;

	PLCO_PlayerInfoTable* myPlayerTable;
	s32 myMatchSlotTeams[TVNR_Handshake::ourNumSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
	void* myBuildingTypes;
	const TVNR_HostSettings* mySettings;
	TVNR_HostSettings myDefaultSettings;
	u16 myBoundPort = 0;
	u16 myBasePort = 48000;
	QN_TcpServerConnectionFactory myListener;
	QN_TcpServerConnectionFactory myAdminListener;
	bool myAdminListeningFlag = false;
	u16 myAdminPort = 0; // the port the admin listener is bound to
	QC_GrowingArray<Pending*> myPending;
	QC_GrowingArray<PLR_Admin*> myAdmins;
	Client* myClients[TVNR_Handshake::ourNumSlots] = {};
	u32 myVoiceKeys[TVNR_Handshake::ourNumSlots] = {};
	bool myOnlineFlag = false;
	u32 mySerialCounter = 1;
	char16_t myPassword[TVNR_Handshake::ourPasswordChars] = {};
	QC_GrowingArray<GangReservation> myGangReservations;
	// Per slot: the serial of the connection that holds the admin right, 0
	// for none.
	u32 myAdminSerials[TVNR_Handshake::ourNumSlots] = {};
	PasswordFailures myPasswordFailures[ourMaxPendingConnections];
	TVNR_BanList* myBanList;
	QC_GrowingArray<PLR_Player*> myOrphans;

	struct NATAttempt
	{
		QVH_NATNegotiationTcpClientConnectionFactory* myFactory = nullptr; // owned
		f32 myDeadline = 0.0f;                                           // QI_Time seconds
	};
	QC_GrowingArray<NATAttempt> myNATAttempts;
	TVNR_OnlineServices myServices;
	bool myServicesGivenFlag = false;
	// The messaging service this factory listens to (null: none yet).
	QVH_Messaging* myNATMessaging = nullptr;
};
