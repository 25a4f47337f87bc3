// The client side of the service's server registry (message numbers
// 168-210 on the master connection): searches for hosting servers with a
// filter, fetches servers by id, learns each server's map cycle, pings the
// servers it learns about over UDP, and hands every result to its
// listeners (QVH_IServerTrackerListener), never owned, called in
// registration order over a copy of their list (a listener may remove
// itself; one that answers false is removed).
//
//   number  dir  fields
//   170     in   - : the search's results are complete
//   171     in   u32 number of matching servers
//   172     in   one matching server (QVH_TrackableServerBriefInfo)
//   173     in   QVH_TrackableServerFullInfo, u32 that must be 0 (else the
//                message is dropped as garbled, no error)
//   176     out  the search: QVH_ServerFilter
//   177     out  u32 server id, u32 game version 34, u32 protocol 126
//   178     out  byte n, u32 game version, u32 protocol, n x u32 server id
//   181     out  u64 map-cycle hash: asks for that cycle's maps
//   182     in   u64 map-cycle hash, u16 n, n x {u64 map hash, wide string
//                map name <= 64 characters}
//   194     in   u32 found; when found, a full information and a u32; u32
//   206     in   accepted, its fields skipped
//   others  in   "Unknown command.", accepted, the rest of the packet skipped
//                (176 from the service: "Unsupported client side command.")
//
// A message that cannot be read answers false (a protocol error of the
// master connection). Servers reach the listeners once their map cycle's
// maps are known: a brief information queues a ping and the ping's answer
// waits for the cycle; a full information from the service waits only
// while its cycle is being asked for.
//
// Until 170 arrives a new search is refused; a search whose 170 has not
// come 30 s after it started is given up (logged) when the next one is
// asked for. What the service lists is bounded: the per-server tables, the
// ping queue, the waiting entries, the map cycles and the map-name table
// take no more than their caps (the rest is dropped and logged).
//
// Pings (PrivHandlePingers, run by the master connection's update through
// UpdateService): datagrams of the message framing straight to each
// server's communication port, over the project's UDP socket, paced by
// the pings per second (the options' value or "pingspersec", 1-100) times
// the connection setting (1-4), resent three times 1500 ms apart and given
// up 1500 ms after the last, one answer read a frame:
//
//   168  client to server  byte sequence
//   169  server to client  byte sequence, the short form of ServerInfo
//   174  client to server  - (extended ping)
//   175  server to client  full information, s32 radar byte count, and when
//                          it is not 0 a raw block of up to 483 bytes
//
// Every time, sending and resending alike, is the online client's one
// clock (QVH_Clock). One process-wide instance (Create, GetInstance),
// made by the session after login and deleted at its disconnect; the
// process-wide map-name table outlives it. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_HashMap.h"
#include "QC_StaticString.h"
#include "QC_Types.h"
#include "QVH_FriendsLadderProtocol.h"
#include "QVH_IMasterService.h"
#include "QVH_IServerTrackerListener.h"
#include "QVH_ListenerList.h"

#include <netinet/in.h>

class QN_ReadMessage;
class QN_UdpSocket;
class QN_WriteMessage;
class QVH_IClanLadderListener;
class QVH_IClanMatchHistoryListener;
class QVH_IDecorationListener;
class QVH_IFriendsLadderListener;
class QVH_IPlayerLadderListener;
class QVH_IStatsListerner;
class QVH_ServerFilter;
class QVH_TrackableServerFullInfo;

class QVH_ServerTracker : public QVH_IMasterService
{
public:
	using ServerInfo = QVH_IServerTrackerListener::ServerInfo;

	static constexpr u32 GAME_VERSION = 34;
	static constexpr u32 NETWORK_PROTOCOL_VERSION = 126;
	static constexpr u8 FIRST_SEARCH_SEQUENCE = 7;
	static constexpr u32 SEARCH_GIVE_UP_MS = 30000;
	static constexpr u32 RESEND_INTERVAL_MS = 1500;
	static constexpr u32 RESENDS = 3;
	static constexpr u32 MAX_RATE_MULTIPLIER = 4;
	static constexpr u32 MAX_RADAR_BYTES = 483;
	static constexpr u32 MAP_NAME_CAPACITY = 65;
	// Caps of what the service may list.
	static constexpr u32 MAX_SERVERS = 4096;
	static constexpr s32 MAX_QUEUED_PINGS = 4096;
	static constexpr s32 MAX_PENDING_SERVERS = 1024;
	static constexpr s32 MAX_PENDING_FULL_INFOS = 64;
	static constexpr u32 MAX_MAP_CYCLES = 4096;
	static constexpr u32 MAX_MAP_NAMES = 16384;

	struct MapCycle
	{
		u64 myHash = 0;
		QC_GrowingArray<u64> myMapHashes;
	};

	// The receiver of message 194 (a search for the server one player is
	// on); nothing of this client sets one yet.
	class IPlayerServerListener
	{
	public:
		virtual ~IPlayerServerListener() {}
		virtual void ReceivePlayerServer(const QVH_TrackableServerFullInfo& anInfo, u32 aValue) = 0;
		virtual void PlayerServerNotFound() = 0;
	};

	// Requests go into aOutgoing. When aOutgoing is the process-wide master
	// connection's, the tracker registers with it (and leaves it when
	// deleted).
	explicit QVH_ServerTracker(QN_WriteMessage& aOutgoing);
	~QVH_ServerTracker() override;
	QVH_ServerTracker(const QVH_ServerTracker&) = delete;
	QVH_ServerTracker& operator=(const QVH_ServerTracker&) = delete;

	// The process-wide tracker: Create makes it on aOutgoing unless one
	// exists, Destroy deletes it (nothing when there is none).
	static QVH_ServerTracker* Create(QN_WriteMessage& aOutgoing);
	static QVH_ServerTracker* GetInstance();
	static void Destroy();

	void AddListener(QVH_IServerTrackerListener* aListener) { myListeners.Add(aListener); }
	void RemoveListener(QVH_IServerTrackerListener* aListener) { myListeners.Remove(aListener); }
	s32 GetListenerCount() const { return myListeners.Count(); }
	void SetPlayerServerListener(IPlayerServerListener* aListener) { myPlayerServerListener = aListener; }

	// Sends the search (176) unless one is running; true either way.
	bool FindMatchingServers(const QVH_ServerFilter& aFilter);
	// Empties the ping queue and the outstanding pings; the running search
	// stays running until its 170.
	void CancelFindMatchingServers();
	void GetServerIdentifiedBy(u32 aServerId);
	// No more than 255 ids are sent.
	void GetServersIdentifiedBy(const u32* someServerIds, s32 aCount);
	// aAddress as in a socket address (network byte order), aPort in host
	// order.
	void AddPinger(u32 anAddress, u16 aCommunicationPort, bool anExtendedFlag);

	// The map-cycle table as the favourites file keeps it: u32 number of
	// cycles, then per cycle u64 hash, u32 number of maps, n x u64 map hash.
	void WriteMapCycles(QN_WriteMessage& aMessage) const;
	// Replaces the table with what the message holds; stops at the first
	// read that fails, and at a count the message's bytes cannot hold.
	void ReadMapCycles(QN_ReadMessage& aMessage);
	// Null when the cycle is not known.
	const MapCycle* GetMapCycle(u64 aMapCycleHash) const;
	// The process-wide name of a map hash; null when none came.
	static const char16_t* GetMapName(u64 aMapHash);
	// Empties the process-wide map-name table (tests, shutdown).
	static void ForgetMapNames();

	bool HasListedServers() const { return myServersListedFlag; }
	bool HasReceivedPingAnswer() const { return myPingAnswerSeenFlag; }
	// False only when servers were listed and no ping answer ever came
	// (a firewall may be in the way).
	bool CanReceivePingAnswers() const { return !myServersListedFlag || myPingAnswerSeenFlag; }
	bool IsDownloading() const { return myDownloadingFlag; }
	u8 GetSearchSequence() const { return mySearchSequence; }
	void SetSearchSequence(u8 aSequence) { mySearchSequence = aSequence; }

	// Ladders, statistics, decorations and clan-match histories
	// (QVH_ServerTrackerLadders.cpp). Each request stores its listener:
	// the clan ladder's until its end (190), the player ladders' and the
	// histories' in lists their owners leave, the others one pointer that
	// the next request replaces.
	//
	//   183 out u32 first place, u32 profile id, u32 places, u32 request id
	//   184 in  byte kind; 1: u32 first place, u32 request id, u32 total,
	//           u32 n, n x u32 score; 2: u32 n, n x profile; 3: the page
	//           is done and goes to the player-ladder listeners
	//   185 out / 186 in  the friends ladder (QVH_FriendsLadderProtocol)
	//   187 out u32 first place, u32 clan id (after 191, no fields)
	//   188 in  u32 first place, u32 total
	//   189 in  u32 score, wide name <= 32, wide tag <= 11, u32 clan id
	//   190 in  - : the clan ladder's end
	//   192 in  u32 n, n x {u32 clan id, u32 streak, wide name <= 32}
	//   195/197/199 out u32 profile id: statistics, medals, badges
	//   196 in  player statistics; 198, 200 in decoration lists
	//   201/203 out u32 clan id: statistics, medals; 202, 204 in
	//   207 out u32 clan id, u32 request id; 208 in the listing
	//   209 out u32 match id; 210 in the details
	//   (QVH_IStatsListerner, QVH_IDecorationListener,
	//   QVH_ClanMatchHistoryProtocol give the records.)
	//
	// A friends-ladder listener that answers false is cleared; the master
	// connection goes on. Counts are read entry by entry.
	// A first place of 1 asks for a ladder's top; 0 with an id, the page
	// around that clan or profile.
	void GetClanLadder(u32 aFirstPlace, u32 aClanId, QVH_IClanLadderListener* aListener);
	// Clears the clan-ladder listener while it is aListener.
	void ClearClanLadderListener(const QVH_IClanLadderListener* aListener);
	void GetPlayerLadder(QVH_IPlayerLadderListener* aListener, u32 aFirstPlace, u32 aRequestId, u32 aProfileId, u32 aPlaceCount);
	void RemovePlayerLadderListener(QVH_IPlayerLadderListener* aListener);
	// The next player-ladder request id of the program run (the first is 1).
	static u32 NextPlayerLadderRequestId();
	void GetPlayerStats(u32 aProfileId, QVH_IStatsListerner* aListener);
	void GetPlayerMedals(u32 aProfileId, QVH_IDecorationListener* aListener);
	void GetPlayerBadges(u32 aProfileId, QVH_IDecorationListener* aListener);
	void GetClanStats(u32 aClanId, QVH_IStatsListerner* aListener);
	void GetClanMedals(u32 aClanId, QVH_IDecorationListener* aListener);
	// Clears the decoration listener while it is aListener.
	void ClearDecorationListener(const QVH_IDecorationListener* aListener);
	// Clears the statistics listener while it is aListener.
	void ClearStatsListener(const QVH_IStatsListerner* aListener);
	void GetClanMatchListing(u32 aClanId, u32 aRequestId, QVH_IClanMatchHistoryListener* aListener);
	void GetClanMatchDetails(u32 aMatchId, QVH_IClanMatchHistoryListener* aListener);
	void RemoveClanMatchHistoryListener(QVH_IClanMatchHistoryListener* aListener);
	void GetFriendsLadder(const QVH_FriendsLadderProtocol::FriendsLadderReq& aRequest, QVH_IFriendsLadderListener* aListener);

	// QVH_IMasterService: the pingers each frame, and the messages.
	void UpdateService() override { PrivHandlePingers(); }
	bool HandleMessage(QN_ReadMessage& aMessage, u16 aMessageNumber) override;

	// One step of the pingers (see above).
	void PrivHandlePingers();
	// One datagram that came to the ping socket from aSender, at aNow on
	// the clock (the fuzz target feeds it too).
	void HandlePingDatagram(const sockaddr_in& aSender, const u8* aBytes, u32 aCount, u32 aNow);

	// The ping rate R and its base B from the options, "pingspersec" and
	// the connection setting.
	static u32 GetPingBase();
	static u32 GetPingRate();

	s32 GetQueuedPingCount() const { return myPingQueue.Count(); }
	s32 GetOutstandingPingCount() const { return myOutstandingPings.Count(); }
	s32 GetPendingServerCount() const { return myPendingServers.Count(); }
	s32 GetPendingFullInfoCount() const { return myPendingFullInfos.Count(); }
	bool HasPingSocket() const { return myPingSocket != nullptr; }
	// The local port of the ping socket (host order), 0 without one.
	u16 GetPingSocketPort() const;

private:
	struct QueuedPing
	{
		u32 myAddress;
		u16 myPort;
		bool myExtendedFlag;
	};
	struct OutstandingPing
	{
		u32 mySentTime;
		u8 mySequence;
		bool myExtendedFlag;
		sockaddr_in myDestination;
	};
	struct BestPing
	{
		u32 myAddress;
		u32 myBestMs;
	};
	struct ServerEntry
	{
		QC_StaticLocString<MAP_NAME_CAPACITY> myName;
		u8 myServerType = 0;
		u16 myCommunicationPort = 0;
	};

	bool PrivHandleNumTotalServers(QN_ReadMessage& aMessage);
	bool PrivHandleBriefInfo(QN_ReadMessage& aMessage);
	bool PrivHandleFullInfo(QN_ReadMessage& aMessage);
	bool PrivOnServerCycleMapList(QN_ReadMessage& aMessage);
	bool PrivHandlePlayerServer(QN_ReadMessage& aMessage);
	// True when aMessageNumber is a ladder message, with its result in
	// aResultOut.
	bool PrivHandleLadderMessage(QN_ReadMessage& aMessage, u16 aMessageNumber, bool& aResultOut);
	bool PrivHandlePlayerLadder(QN_ReadMessage& aMessage);
	bool PrivHandleFriendsLadder(QN_ReadMessage& aMessage);
	bool PrivHandleClanLadderEntry(QN_ReadMessage& aMessage);
	bool PrivHandleWinningStreaks(QN_ReadMessage& aMessage);
	bool PrivHandleDecorations(QN_ReadMessage& aMessage, u16 aMessageNumber);
	void PrivForgetLadders();
	// The rest of the packet of a message whose fields are not read.
	bool PrivSkipMessage(QN_ReadMessage& aMessage, const char* aWhy);

	void PrivRememberServer(u32 aServerId, const char16_t* aName, u8 aServerType, u16 aCommunicationPort);
	// What the service said of the server; null when nothing.
	const ServerEntry* PrivFindServer(u32 aServerId) const;
	// True when the cycle had to be asked for now (181 written).
	bool PrivRequestCycleIfUnknown(u64 aMapCycleHash);
	bool PrivCycleHasMaps(u64 aMapCycleHash) const;
	void PrivDeliverServer(const ServerInfo& aServer);
	void PrivDeliverFullInfo(const QVH_TrackableServerFullInfo& anInfo, const u8* aRadarBytes, u32 aByteCount,
		bool aRemoveRefusingFlag);
	void PrivDeliverWaiting(u64 aMapCycleHash);

	void PrivSendPings(u32 aNow);
	// False when a send failed (the socket is gone).
	bool PrivResendPings(u32 aNow);
	void PrivReceiveAnswer(u32 aNow);
	bool PrivSendPing(const sockaddr_in& aDestination, bool anExtendedFlag, u8 aSequence);
	enum PingAnswer
	{
		PING_ANSWER_GARBLED,
		// Of an earlier attempt: the entry waits on.
		PING_ANSWER_STALE,
		PING_ANSWER_TAKEN,
	};
	PingAnswer PrivHandlePingAnswer(const OutstandingPing& anEntry, QN_ReadMessage& aReader, u32 aNow);
	// False when the answer could not be read (nothing delivered).
	bool PrivHandleExtendedAnswer(const OutstandingPing& anEntry, QN_ReadMessage& aReader, u32 aNow);
	u32 PrivSmoothPing(u32 anAddress, u32 aMeasuredMs);
	void PrivDestroySocket();
	void PrivClearMapCycles();

	QN_WriteMessage* myOutgoing;
	QVH_ListenerList<QVH_IServerTrackerListener> myListeners;
	IPlayerServerListener* myPlayerServerListener;
	QC_GrowingArray<QueuedPing> myPingQueue;
	QC_GrowingArray<OutstandingPing> myOutstandingPings;
	// Ascending by address.
	QC_GrowingArray<BestPing> myBestPings;
	QN_UdpSocket* myPingSocket;
	// Owned.
	QC_HashMap<u64, MapCycle*> myMapCycles;
	u8 mySearchSequence;
	QC_GrowingArray<ServerInfo> myPendingServers;
	bool myDownloadingFlag;
	u32 mySearchStartTime;
	bool myPingAnswerSeenFlag;
	bool myServersListedFlag;
	// Owned.
	QC_GrowingArray<QVH_TrackableServerFullInfo*> myPendingFullInfos;
	QC_HashMap<u32, ServerEntry> myServers;
	u32 myLastPingTime;

	QVH_IClanLadderListener* myClanLadderListener = nullptr;
	QVH_ListenerList<QVH_IPlayerLadderListener> myPlayerLadderListeners{4};
	QVH_IDecorationListener* myDecorationListener = nullptr;
	QVH_IStatsListerner* myStatsListener = nullptr;
	QVH_IFriendsLadderListener* myFriendsLadderListener = nullptr;
	QVH_ListenerList<QVH_IClanMatchHistoryListener> myClanMatchHistoryListeners{2};
	// Owned; the page of the 184 messages being assembled.
	struct PlayerLadderPage;
	PlayerLadderPage* myPlayerLadderPage = nullptr;

	static QVH_ServerTracker* ourInstance;
	static u32 ourLastPingedAddress;
};
