/*
 * Finds game servers through the master connection and measures them with its own UDP pings. A
 * listed server is remembered by id and queued for a ping; PrivHandlePingers sends, repeats and
 * receives pings, and an answer is matched to its outstanding entry by address and port. A server
 * reaches the listeners once the maps of its cycle are known; until then it waits in a pending
 * list that the cycle's map list releases. The search sequence number ties answers to the ping
 * they belong to.
 */
#include "QVH_ServerTracker.h"

#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_UdpSocket.h"
#include "QN_WriteMessage.h"
#include "QVH_Clock.h"
#include "QVH_LogEntry.h"
#include "QVH_MasterConnection.h"
#include "QVH_OnlineOptions.h"
#include "QVH_ServerFilter.h"
#include "QVH_TrackableServerBriefInfo.h"
#include "QVH_TrackableServerFullInfo.h"

#include <arpa/inet.h>
#include <cstdio>

QVH_ServerTracker* QVH_ServerTracker::ourInstance = nullptr;
// The host pinged last. PrivSendPings uses it to avoid pinging one host twice in a row while
// others wait.
u32 QVH_ServerTracker::ourLastPingedAddress = 0;

namespace
{
// Numbers 168, 169, 174 and 175 travel in ping datagrams; the others are written to myOutgoing or
// arrive in HandleMessage.
enum : u16
{
	MSG_PING = 168,
	MSG_PING_ANSWER = 169,
	MSG_END_OF_SERVERS = 170,
	MSG_NUM_TOTAL_SERVERS = 171,
	MSG_BRIEF_INFO = 172,
	MSG_FULL_INFO = 173,
	MSG_EXTENDED_PING = 174,
	MSG_EXTENDED_PING_ANSWER = 175,
	MSG_SEARCH = 176,
	MSG_SERVER_BY_ID = 177,
	MSG_SERVERS_BY_ID = 178,
	MSG_REQUEST_CYCLE = 181,
	MSG_CYCLE_MAP_LIST = 182,
	MSG_PLAYER_SERVER = 194,
	MSG_ACCEPTED = 206,
};

constexpr s32 LISTENER_ROOM = 5;
constexpr s32 PING_QUEUE_ROOM = 512;
constexpr s32 OUTSTANDING_ROOM = 64;
constexpr s32 BEST_PING_ROOM = 64;
constexpr s32 PENDING_SERVER_ROOM = 64;
constexpr s32 PENDING_FULL_INFO_ROOM = 16;
constexpr s32 CYCLE_MAP_ROOM = 32;
constexpr u32 DATAGRAM_CAPACITY = 1024;
constexpr u32 ANSWER_READER_CAPACITY = 1364;
constexpr u32 RECEIVE_BUFFER_SIZE = 8192;
// Reported as the ping of a full information that came from the service, where no round trip was
// measured.
constexpr u32 SERVICE_FULL_INFO_PING = 1000;
constexpr u32 DEFAULT_PING_BASE = 10;
constexpr s32 MAX_SERVERS_BY_ID = 255;
// The largest number of maps a cycle takes (a 182 counts them in a u16).
constexpr u32 MAX_CYCLE_MAPS = 65535;

using MapNameTable = QC_HashMap<u64, QC_StaticLocString<QVH_ServerTracker::MAP_NAME_CAPACITY>>;

// Made on first use and shared beyond one tracker: the destructor leaves it alone, and
// ForgetMapNames frees it.
MapNameTable* ourMapNames = nullptr;

MapNameTable& MapNames()
{
	if (!ourMapNames)
		ourMapNames = new MapNameTable();
	return *ourMapNames;
}

// An address held as in a socket address, dotted.
struct AddressText
{
	explicit AddressText(u32 anAddress)
	{
		const u8* bytes = reinterpret_cast<const u8*>(&anAddress);
		std::snprintf(myText, sizeof(myText), "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
	}
	char myText[16];
};

u32 Clamp(u32 aValue, u32 aLow, u32 aHigh)
{
	return aValue < aLow ? aLow : (aValue > aHigh ? aHigh : aValue);
}
} // namespace

// ---------------------------------------------------------------------------
// Life

QVH_ServerTracker::QVH_ServerTracker(QN_WriteMessage& aOutgoing)
	: myOutgoing(&aOutgoing)
	, myListeners(LISTENER_ROOM)
	, myPlayerServerListener(nullptr)
	, myPingSocket(nullptr)
	, mySearchSequence(FIRST_SEARCH_SEQUENCE)
	, myDownloadingFlag(false)
	, mySearchStartTime(0)
	, myPingAnswerSeenFlag(false)
	, myServersListedFlag(false)
	, myLastPingTime(0)
{
	(void)myPingQueue.Init(PING_QUEUE_ROOM, PING_QUEUE_ROOM);
	(void)myOutstandingPings.Init(OUTSTANDING_ROOM, OUTSTANDING_ROOM);
	(void)myBestPings.Init(BEST_PING_ROOM, BEST_PING_ROOM);
	(void)myPendingServers.Init(PENDING_SERVER_ROOM, PENDING_SERVER_ROOM);
	(void)myPendingFullInfos.Init(PENDING_FULL_INFO_ROOM, PENDING_FULL_INFO_ROOM);
	ourInstance = this;
	QVH_MasterConnection* connection = QVH_MasterConnection::PeekInstance();
	// Only a tracker that writes into this connection's own message becomes its service; one made
	// with another message stays unattached.
	if (connection && &connection->GetOutgoingMessage() == &aOutgoing)
		connection->SetService(QVH_SERVICE_SERVER_TRACKER, this);
}

QVH_ServerTracker::~QVH_ServerTracker()
{
	QVH_MasterConnection* connection = QVH_MasterConnection::PeekInstance();
	// Detaches only if this tracker is still the registered one, so a successor is not unhooked.
	if (connection && connection->GetService(QVH_SERVICE_SERVER_TRACKER) == this)
		connection->SetService(QVH_SERVICE_SERVER_TRACKER, nullptr);
	if (ourInstance == this)
		ourInstance = nullptr;
	PrivDestroySocket();
	PrivClearMapCycles();
	myPendingFullInfos.DeleteAll();
	PrivForgetLadders();
}

QVH_ServerTracker* QVH_ServerTracker::Create(QN_WriteMessage& aOutgoing)
{
	// The constructor stores itself in ourInstance, so the result of new is not needed here. With
	// an instance in place aOutgoing is ignored.
	if (!ourInstance)
		new QVH_ServerTracker(aOutgoing);
	return ourInstance;
}

QVH_ServerTracker* QVH_ServerTracker::GetInstance()
{
	return ourInstance;
}

void QVH_ServerTracker::Destroy()
{
	delete ourInstance;
}

// ---------------------------------------------------------------------------
// Requests

bool QVH_ServerTracker::FindMatchingServers(const QVH_ServerFilter& aFilter)
{
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	if (myDownloadingFlag)
	{
		// True while the running search is younger than SEARCH_GIVE_UP_MS. A repeated refresh is
		// then dropped but still returns true; an older search counts as lost and is replaced.
		if (QVH_Clock::IsEarlier(now - SEARCH_GIVE_UP_MS, mySearchStartTime))
		{
			QC_LOG("Ignoring serverlistrefresh since we are already downloading a serverlist.");
			return true;
		}
		QC_LOG("Giving up the server search sent %u ms ago: its end of results never came.",
			unsigned(now - mySearchStartTime));
	}
	CancelFindMatchingServers();
	// Resends count up from this number by one, so a step of 3 keeps an old search's first ping
	// and its first two resends clear of the new numbers. The u8 wraps: 254 + 3 gives 1.
	mySearchSequence = u8(mySearchSequence + 3);
	QC_LOG("sending search query %u", unsigned(mySearchSequence));
	myDownloadingFlag = true;
	mySearchStartTime = now;
	myOutgoing->WriteDelimiter(MSG_SEARCH);
	aFilter.ToStream(*myOutgoing);
	return true;
}

void QVH_ServerTracker::CancelFindMatchingServers()
{
	(void)myPingQueue.SetSize(0);
	(void)myOutstandingPings.SetSize(0);
	// Makes the last ping look long past, so the next batch need not wait for the rate.
	// myDownloadingFlag is left as it is; the end-of-servers message clears it.
	myLastPingTime = 0;
}

void QVH_ServerTracker::GetServerIdentifiedBy(u32 aServerId)
{
	CancelFindMatchingServers();
	QC_LOG("server id: %u", unsigned(aServerId));
	myOutgoing->WriteDelimiter(MSG_SERVER_BY_ID);
	myOutgoing->WriteUInt(aServerId);
	myOutgoing->WriteUInt(GAME_VERSION);
	myOutgoing->WriteUInt(NETWORK_PROTOCOL_VERSION);
}

void QVH_ServerTracker::GetServersIdentifiedBy(const u32* someServerIds, s32 aCount)
{
	CancelFindMatchingServers();
	if (aCount > MAX_SERVERS_BY_ID)
	{
		QC_ERROR("Asking for the first %d of %d servers: the request counts them in a byte", MAX_SERVERS_BY_ID, aCount);
		aCount = MAX_SERVERS_BY_ID;
	}
	// A negative count or a null list still sends a request, one that asks for no servers. The
	// count byte must match the number of ids written below.
	if (aCount < 0 || !someServerIds)
		aCount = 0;
	myOutgoing->WriteDelimiter(MSG_SERVERS_BY_ID);
	myOutgoing->WriteUChar(u8(aCount));
	myOutgoing->WriteUInt(GAME_VERSION);
	myOutgoing->WriteUInt(NETWORK_PROTOCOL_VERSION);
	for (s32 i = 0; i < aCount; ++i)
		myOutgoing->WriteUInt(someServerIds[i]);
}

// anAddress is in network order as in a socket address, while the port is in host order and
// converted when the ping is sent. A full queue drops the new ping and keeps the queued ones.
void QVH_ServerTracker::AddPinger(u32 anAddress, u16 aCommunicationPort, bool anExtendedFlag)
{
	if (myPingQueue.Count() >= MAX_QUEUED_PINGS)
	{
		QC_ERROR("Ping queue full (%d): no ping to %s:%u", MAX_QUEUED_PINGS, AddressText(anAddress).myText,
			unsigned(aCommunicationPort));
		return;
	}
	(void)myPingQueue.Add(QueuedPing{anAddress, aCommunicationPort, anExtendedFlag});
}

// ---------------------------------------------------------------------------
// Map cycles

void QVH_ServerTracker::PrivClearMapCycles()
{
	// The table holds bare pointers that it owns, so the cycles are deleted before Clear drops
	// them.
	for (u32 slot = 0; slot < myMapCycles.GetSize(); ++slot)
	{
		if (myMapCycles.IsUsed(slot))
			delete myMapCycles.GetValue(slot);
	}
	myMapCycles.Clear();
}

const QVH_ServerTracker::MapCycle* QVH_ServerTracker::GetMapCycle(u64 aMapCycleHash) const
{
	MapCycle* cycle = nullptr;
	return myMapCycles.Find(aMapCycleHash, cycle) ? cycle : nullptr;
}

// An entry without maps is a cycle that was asked for but not answered yet, so being in the table
// is not enough.
bool QVH_ServerTracker::PrivCycleHasMaps(u64 aMapCycleHash) const
{
	const MapCycle* cycle = GetMapCycle(aMapCycleHash);
	return cycle && cycle->myMapHashes.Count() > 0;
}

// True only when a request was written by this call. False covers a known cycle, one already asked
// for and a full table, so a caller cannot read it as "the maps are here".
bool QVH_ServerTracker::PrivRequestCycleIfUnknown(u64 aMapCycleHash)
{
	if (GetMapCycle(aMapCycleHash))
		return false;
	if (myMapCycles.Count() >= MAX_MAP_CYCLES)
	{
		QC_ERROR("Map cycle table full (%u): cycle %llu not asked for", MAX_MAP_CYCLES,
			static_cast<unsigned long long>(aMapCycleHash));
		return false;
	}
	MapCycle* cycle = new MapCycle;
	cycle->myHash = aMapCycleHash;
	(void)cycle->myMapHashes.Init(CYCLE_MAP_ROOM, CYCLE_MAP_ROOM);
	// The empty entry goes in with the request and marks it as sent, so further servers with this
	// cycle do not ask again.
	myMapCycles[aMapCycleHash] = cycle;
	myOutgoing->WriteDelimiter(MSG_REQUEST_CYCLE);
	myOutgoing->WriteUInt64(aMapCycleHash);
	return true;
}

// Layout: the number of cycles, then for each its hash, its map count and its map hashes.
// ReadMapCycles expects the same order.
void QVH_ServerTracker::WriteMapCycles(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt(myMapCycles.Count());
	for (u32 slot = 0; slot < myMapCycles.GetSize(); ++slot)
	{
		if (!myMapCycles.IsUsed(slot))
			continue;
		const MapCycle* cycle = myMapCycles.GetValue(slot);
		aMessage.WriteUInt64(cycle->myHash);
		aMessage.WriteUInt(u32(cycle->myMapHashes.Count()));
		for (s32 i = 0; i < cycle->myMapHashes.Count(); ++i)
			aMessage.WriteUInt64(cycle->myMapHashes[i]);
	}
}

void QVH_ServerTracker::ReadMapCycles(QN_ReadMessage& aMessage)
{
	PrivClearMapCycles();
	u32 cycleCount = 0;
	if (!aMessage.ReadUInt(cycleCount))
		return;
	// The counts are read entry by entry, never trusted for room: a count
	// the file's bytes cannot hold ends at the file's end.
	for (u32 c = 0; c < cycleCount && myMapCycles.Count() < MAX_MAP_CYCLES; ++c)
	{
		u64 hash = 0;
		u32 mapCount = 0;
		// A failure here ends the reading, but the cycles completed before it stay in the table.
		if (!aMessage.ReadUInt64(hash) || !aMessage.ReadUInt(mapCount) || mapCount > MAX_CYCLE_MAPS)
		{
			QC_ERROR("Map cycles cut short after %u of %u", unsigned(c), unsigned(cycleCount));
			return;
		}
		MapCycle* cycle = new MapCycle;
		cycle->myHash = hash;
		(void)cycle->myMapHashes.Init(CYCLE_MAP_ROOM, CYCLE_MAP_ROOM);
		for (u32 m = 0; m < mapCount; ++m)
		{
			u64 map = 0;
			if (!aMessage.ReadUInt64(map))
			{
				QC_ERROR("Map cycle %llu cut short after %u of %u maps", static_cast<unsigned long long>(hash),
					unsigned(m), unsigned(mapCount));
				// The cycle is not in the table yet, so nothing else would free it.
				delete cycle;
				return;
			}
			(void)cycle->myMapHashes.Add(map);
		}
		// A hash that occurs twice keeps its later cycle; the earlier one is deleted so that it
		// does not leak.
		MapCycle*& slot = myMapCycles[hash];
		delete slot;
		slot = cycle;
	}
}

// Null when the name is not known. The text lies inside the table, so it ends with ForgetMapNames
// at the latest.
const char16_t* QVH_ServerTracker::GetMapName(u64 aMapHash)
{
	if (!ourMapNames)
		return nullptr;
	u32 slot = 0;
	return ourMapNames->FindSlot(aMapHash, slot) ? ourMapNames->GetValue(slot).GetText() : nullptr;
}

void QVH_ServerTracker::ForgetMapNames()
{
	delete ourMapNames;
	ourMapNames = nullptr;
}

// ---------------------------------------------------------------------------
// Received messages

bool QVH_ServerTracker::HandleMessage(QN_ReadMessage& aMessage, u16 aMessageNumber)
{
	switch (aMessageNumber)
	{
		case MSG_END_OF_SERVERS:
			// Lets the next FindMatchingServers start at once. Servers may still be waiting for
			// pings or cycles at this point.
			myDownloadingFlag = false;
			QC_LOG("no more servers");
			return true;
		case MSG_NUM_TOTAL_SERVERS:
			return PrivHandleNumTotalServers(aMessage);
		case MSG_BRIEF_INFO:
			return PrivHandleBriefInfo(aMessage);
		case MSG_FULL_INFO:
			return PrivHandleFullInfo(aMessage);
		case MSG_CYCLE_MAP_LIST:
			return PrivOnServerCycleMapList(aMessage);
		case MSG_PLAYER_SERVER:
			return PrivHandlePlayerServer(aMessage);
		case MSG_SEARCH:
			return PrivSkipMessage(aMessage, "Unsupported client side command.");
		case MSG_ACCEPTED:
			return PrivSkipMessage(aMessage, nullptr);
		default:
		{
			// The ladder code is offered the number first. Its return value says whether the
			// number was one of its own, and result carries the outcome of the reading.
			bool result = true;
			if (PrivHandleLadderMessage(aMessage, aMessageNumber, result))
				return result;
			return PrivSkipMessage(aMessage, "Unknown command.");
		}
	}
}

bool QVH_ServerTracker::PrivSkipMessage(QN_ReadMessage& aMessage, const char* aWhy)
{
	if (aWhy)
		QC_LOG("%s", aWhy);
	// Its fields would be read as message numbers: the rest of the packet
	// goes.
	(void)aMessage.NextPacket();
	return true;
}

bool QVH_ServerTracker::PrivHandleNumTotalServers(QN_ReadMessage& aMessage)
{
	u32 count = 0;
	if (!aMessage.ReadUInt(count))
	{
		QC_ERROR("number of servers protocol error");
		return false;
	}
	myListeners.ForEach([&](QVH_IServerTrackerListener& aListener) { aListener.ReceiveNumTotalServers(count); });
	return true;
}

void QVH_ServerTracker::PrivRememberServer(u32 aServerId, const char16_t* aName, u8 aServerType, u16 aCommunicationPort)
{
	u32 slot = 0;
	// The limit applies to new ids only; a server already in the table is updated even when it is
	// full.
	if (!myServers.FindSlot(aServerId, slot) && myServers.Count() >= MAX_SERVERS)
	{
		QC_ERROR("Server table full (%u): server %u not kept", MAX_SERVERS, unsigned(aServerId));
		return;
	}
	ServerEntry& entry = myServers[aServerId];
	entry.myName.Assign(aName);
	entry.myServerType = aServerType;
	entry.myCommunicationPort = aCommunicationPort;
}

const QVH_ServerTracker::ServerEntry* QVH_ServerTracker::PrivFindServer(u32 aServerId) const
{
	u32 slot = 0;
	return myServers.FindSlot(aServerId, slot) ? &myServers.GetValue(slot) : nullptr;
}

// Prepares everything the ping answer will need: the name, type and port are remembered by id, a
// plain ping is queued, and the map cycle is asked for if it is new. The server itself is not
// delivered here but in PrivHandlePingAnswer or PrivDeliverWaiting.
bool QVH_ServerTracker::PrivHandleBriefInfo(QN_ReadMessage& aMessage)
{
	myListeners.ForEach([](QVH_IServerTrackerListener& aListener) { aListener.IncrementMatchingServerCount(); });
	QVH_TrackableServerBriefInfo brief;
	if (!brief.FromStream(aMessage))
	{
		QC_ERROR("short server info protocol error");
		return false;
	}
	PrivRememberServer(brief.myServerId, brief.myServerName.GetText(), brief.myServerType, brief.myCommunicationPort);
	myServersListedFlag = true;
	AddPinger(brief.myAddress, brief.myCommunicationPort, false);
	(void)PrivRequestCycleIfUnknown(brief.myMapCycleHash);
	return true;
}

// info belongs to this method until myPendingFullInfos takes it over; every other way out deletes
// it.
bool QVH_ServerTracker::PrivHandleFullInfo(QN_ReadMessage& aMessage)
{
	QVH_TrackableServerFullInfo* info = new QVH_TrackableServerFullInfo;
	if (!info->FromStream(aMessage))
	{
		delete info;
		QC_ERROR("full server info protocol error");
		return false;
	}
	PrivRememberServer(info->myServerId, info->myServerName.GetText(), info->myServerType, info->myCommunicationPort);
	u32 zero = 1;
	// A zero must follow the record. If it is missing or different the information is dropped, yet
	// the result is true, unlike for a record that cannot be read.
	if (!aMessage.ReadUInt(zero) || zero != 0)
	{
		delete info;
		QC_ERROR("Got garbled data");
		return true;
	}
	// When the request for the cycle was written just now, the information waits for its map list.
	// Otherwise it is delivered straight away.
	if (PrivRequestCycleIfUnknown(info->myMapCycleHash))
	{
		if (myPendingFullInfos.Count() < MAX_PENDING_FULL_INFOS && myPendingFullInfos.Add(info))
			return true;
		QC_ERROR("Too many full informations wait for their cycles: server %u dropped", unsigned(info->myServerId));
		delete info;
		return true;
	}
	info->myPing = SERVICE_FULL_INFO_PING;
	PrivDeliverFullInfo(*info, nullptr, 0, true);
	delete info;
	return true;
}

// Takes the map list of a cycle. A list for an empty entry fills it, a list for a cycle that has
// maps changes nothing there, and an unrequested list with maps gets a new entry if there is room.
// Map names are learned in all three cases.
bool QVH_ServerTracker::PrivOnServerCycleMapList(QN_ReadMessage& aMessage)
{
	u64 cycleHash = 0;
	u16 mapCount = 0;
	if (!aMessage.ReadUInt64(cycleHash) || !aMessage.ReadUShort(mapCount))
	{
		QC_ERROR("cycle map list protocol error");
		return false;
	}
	MapCycle* cycle = nullptr;
	const bool knownFlag = myMapCycles.Find(cycleHash, cycle);
	bool fillFlag = false;
	if (knownFlag && cycle && cycle->myMapHashes.Count() > 0)
		QC_LOG("Received a duplicate cycle map list for %llu: its maps are known", static_cast<unsigned long long>(cycleHash));
	else if (knownFlag && cycle)
		fillFlag = true;
	else if (mapCount > 0)
	{
		QC_LOG("Received cycle map list that was not requested! This is odd.");
		if (myMapCycles.Count() < MAX_MAP_CYCLES || knownFlag)
		{
			delete cycle;
			cycle = new MapCycle;
			cycle->myHash = cycleHash;
			(void)cycle->myMapHashes.Init(CYCLE_MAP_ROOM, CYCLE_MAP_ROOM);
			myMapCycles[cycleHash] = cycle;
			fillFlag = true;
		}
	}
	MapNameTable& names = MapNames();
	bool readFlag = true;
	// The loop runs even when the cycle is not filled, because the fields have to be consumed
	// before the next message can be read, and they may hold new names.
	for (u32 i = 0; i < mapCount; ++i)
	{
		u64 mapHash = 0;
		QC_StaticLocString<MAP_NAME_CAPACITY> name;
		if (!aMessage.ReadUInt64(mapHash) || !aMessage.ReadLocStringChars(name.GetBuffer(), MAP_NAME_CAPACITY))
		{
			QC_ERROR("cycle map list cut short after %u of %u maps", unsigned(i), unsigned(mapCount));
			readFlag = false;
			break;
		}
		if (fillFlag)
			(void)cycle->myMapHashes.Add(mapHash);
		u32 slot = 0;
		// The first name seen for a map hash stays; later ones are ignored.
		if (!names.FindSlot(mapHash, slot))
		{
			if (names.Count() < MAX_MAP_NAMES)
				names[mapHash] = name;
			else
				QC_ERROR("Map name table full (%u)", MAX_MAP_NAMES);
		}
	}
	// Runs after the loop so that the waiting servers are released with the maps already in place.
	// A list cut short still releases them if at least one map was read.
	if (fillFlag && cycle->myMapHashes.Count() > 0)
		PrivDeliverWaiting(cycleHash);
	return readFlag;
}

bool QVH_ServerTracker::PrivHandlePlayerServer(QN_ReadMessage& aMessage)
{
	u32 found = 0;
	u32 value = 0;
	u32 last = 0;
	QVH_TrackableServerFullInfo info;
	// The record and its value are on the wire only when found is nonzero, but the last number
	// follows in both cases. Everything is read before the listener is called.
	if (!aMessage.ReadUInt(found) || (found != 0 && (!info.FromStream(aMessage) || !aMessage.ReadUInt(value)))
		|| !aMessage.ReadUInt(last))
	{
		QC_ERROR("player server protocol error");
		return false;
	}
	if (myPlayerServerListener)
	{
		if (found != 0)
			myPlayerServerListener->ReceivePlayerServer(info, value);
		else
			myPlayerServerListener->PlayerServerNotFound();
	}
	return true;
}

// ---------------------------------------------------------------------------
// Delivery

void QVH_ServerTracker::PrivDeliverServer(const ServerInfo& aServer)
{
	myListeners.ForEach([&](QVH_IServerTrackerListener& aListener) {
		// A listener that returns false is taken off the list during the walk, so ForEach must
		// cope with a removal from inside its callback.
		if (!aListener.ReceiveMatchingServer(aServer))
			myListeners.Remove(&aListener);
	});
}

void QVH_ServerTracker::PrivDeliverFullInfo(const QVH_TrackableServerFullInfo& anInfo, const u8* aRadarBytes,
	u32 aByteCount, bool aRemoveRefusingFlag)
{
	myListeners.ForEach([&](QVH_IServerTrackerListener& aListener) {
		// Refusal ends the listener's registration only for information from the service;
		// PrivHandleExtendedAnswer passes false and keeps the listener.
		if (!aListener.ReceiveExtendedGameInfo(anInfo, aRadarBytes, aByteCount) && aRemoveRefusingFlag)
			myListeners.Remove(&aListener);
	});
}

void QVH_ServerTracker::PrivDeliverWaiting(u64 aMapCycleHash)
{
	// Taken out first: a listener may ask for more while it is called.
	QC_GrowingArray<ServerInfo> servers;
	(void)servers.Init(PENDING_SERVER_ROOM, PENDING_SERVER_ROOM);
	// The index stays put after a removal, because the next entry has moved into its place.
	for (s32 i = 0; i < myPendingServers.Count();)
	{
		if (myPendingServers[i].myMapCycleHash == aMapCycleHash)
		{
			(void)servers.Add(myPendingServers[i]);
			(void)myPendingServers.RemoveAtIndex(i);
		}
		else
			++i;
	}
	QC_GrowingArray<QVH_TrackableServerFullInfo*> infos;
	(void)infos.Init(PENDING_FULL_INFO_ROOM, PENDING_FULL_INFO_ROOM);
	for (s32 i = 0; i < myPendingFullInfos.Count();)
	{
		if (myPendingFullInfos[i]->myMapCycleHash == aMapCycleHash)
		{
			(void)infos.Add(myPendingFullInfos[i]);
			(void)myPendingFullInfos.RemoveAtIndex(i);
		}
		else
			++i;
	}
	for (s32 i = 0; i < servers.Count(); ++i)
		PrivDeliverServer(servers[i]);
	for (s32 i = 0; i < infos.Count(); ++i)
	{
		infos[i]->myPing = SERVICE_FULL_INFO_PING;
		PrivDeliverFullInfo(*infos[i], nullptr, 0, true);
	}
	// The infos left the pending list above and are owned here, so listeners may use the reference
	// only during their call.
	infos.DeleteAll();
}

// ---------------------------------------------------------------------------
// Pingers

u32 QVH_ServerTracker::GetPingBase()
{
	// The later source wins: the built-in default, then the online options, then the command line.
	// A negative option becomes 0 before the cast, as it would otherwise turn into a huge rate.
	u32 base = DEFAULT_PING_BASE;
	if (const QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance())
		base = options->myPingsPerSecond;
	s32 option = 0;
	if (QC_CommandLine::GetIntValue("pingspersec", option))
		base = option < 0 ? 0u : u32(option);
	// The lower limit must stay above 0, since PrivSendPings divides by this value.
	return Clamp(base, QVH_OnlineOptions::MIN_PINGS_PER_SECOND, QVH_OnlineOptions::MAX_PINGS_PER_SECOND);
}

u32 QVH_ServerTracker::GetPingRate()
{
	u32 multiplier = 1;
	if (const QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance())
		multiplier = Clamp(options->myConnectionSetting, 1, MAX_RATE_MULTIPLIER);
	return GetPingBase() * multiplier;
}

u16 QVH_ServerTracker::GetPingSocketPort() const
{
	if (!myPingSocket)
		return 0;
	sockaddr_in local = {};
	socklen_t length = sizeof(local);
	if (getsockname(myPingSocket->GetSocket(), reinterpret_cast<sockaddr*>(&local), &length) != 0)
		return 0;
	// Converted to host order. 0 means that there is no socket or its name could not be read.
	return ntohs(local.sin_port);
}

void QVH_ServerTracker::PrivDestroySocket()
{
	delete myPingSocket;
	myPingSocket = nullptr;
}

// One round of ping work: send from the queue, repeat or expire what is outstanding, then read at
// most one datagram. The socket is made only when there is both a listener and a queued ping;
// without listeners the queue just waits.
void QVH_ServerTracker::PrivHandlePingers()
{
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	const bool sendingFlag = myListeners.Count() > 0 && myPingQueue.Count() > 0;
	if (sendingFlag && !myPingSocket)
	{
		QC_LOG("Creating pingsocket");
		myPingSocket = new QN_UdpSocket();
		if (!myPingSocket->Init(false) || !myPingSocket->Bind(0))
			QC_ERROR("Could not bind pingsocket");
	}
	if (sendingFlag)
	{
		PrivSendPings(now);
		if (!myPingSocket)
			return;
	}
	// False means a resend failed and the socket is gone, so there is nothing to read from.
	if (!PrivResendPings(now))
		return;
	PrivReceiveAnswer(now);
}

bool QVH_ServerTracker::PrivSendPing(const sockaddr_in& aDestination, bool anExtendedFlag, u8 aSequence)
{
	// Without a socket the ping counts as sent, so PrivResendPings can go on counting the entries
	// down to their time-out.
	if (!myPingSocket)
		return true;
	QN_WriteMessage datagram(DATAGRAM_CAPACITY);
	if (anExtendedFlag)
		datagram.WriteDelimiter(MSG_EXTENDED_PING);
	else
	{
		datagram.WriteDelimiter(MSG_PING);
		datagram.WriteUChar(aSequence);
	}
	// One packet, uncompressed, as one datagram.
	struct DatagramSink : QN_IWriteableDataStream
	{
		QN_ConnectionStatus Send(const void* aData, u32 aLength) override
		{
			return mySocket->SendTo(*myDestination, aData, s32(aLength)) ? QN_CONN_OK : QN_CONN_BROKEN;
		}
		u32 GetRecommendedBufferSize() override { return DATAGRAM_CAPACITY; }
		QN_UdpSocket* mySocket;
		const sockaddr_in* myDestination;
	} sink;
	// The sink only borrows the socket and the destination, which both outlive the SendMe call
	// below.
	sink.mySocket = myPingSocket;
	sink.myDestination = &aDestination;
	return datagram.SendMe(sink, true) == QN_CONN_OK;
}

void QVH_ServerTracker::PrivSendPings(u32 aNow)
{
	const u32 base = GetPingBase();
	const u32 rate = GetPingRate();
	// Time since the last ping times the rate, capped per call at rate / base. With a base of 10
	// and a rate of 30, 50 ms allow 1500 / 1000 = 1 ping, and a pause of a second allows 30, cut
	// to 3. The product is taken in 64 bits because a long pause would overflow 32.
	const u64 allowed = u64(aNow - myLastPingTime) * rate / 1000;
	const u32 count = allowed < rate / base ? u32(allowed) : rate / base;
	// The number of outstanding pings is held below the rate as well, so silent servers slow the
	// sending until their entries expire.
	for (u32 sent = 0; sent < count && u32(myOutstandingPings.Count()) < rate && myPingQueue.Count() > 0; ++sent)
	{
		s32 index = 0;
		// If the front entry is for the host pinged last, the first entry for another host goes
		// ahead of it. When the queue holds no other host, the front entry is used after all.
		if (myPingQueue[0].myAddress == ourLastPingedAddress)
		{
			for (s32 i = 1; i < myPingQueue.Count(); ++i)
			{
				if (myPingQueue[i].myAddress != ourLastPingedAddress)
				{
					index = i;
					break;
				}
			}
		}
		const QueuedPing ping = myPingQueue[index];
		ourLastPingedAddress = ping.myAddress;
		OutstandingPing outstanding = {};
		outstanding.mySentTime = aNow;
		outstanding.mySequence = mySearchSequence;
		outstanding.myExtendedFlag = ping.myExtendedFlag;
		outstanding.myDestination.sin_family = AF_INET;
		outstanding.myDestination.sin_port = htons(ping.myPort);
		outstanding.myDestination.sin_addr.s_addr = ping.myAddress;
		QC_LOG("Ping to %s:%u [%u]", AddressText(ping.myAddress).myText, unsigned(ping.myPort),
			unsigned(mySearchSequence));
		// The ping is taken off the queue only after it was sent, so after a failure it is still
		// there for the next socket.
		if (!PrivSendPing(outstanding.myDestination, ping.myExtendedFlag, mySearchSequence))
		{
			PrivDestroySocket();
			return;
		}
		myLastPingTime = aNow;
		(void)myOutstandingPings.Add(outstanding);
		(void)myPingQueue.RemoveAtIndex(index);
	}
}

bool QVH_ServerTracker::PrivResendPings(u32 aNow)
{
	for (s32 i = 0; i < myOutstandingPings.Count();)
	{
		OutstandingPing& entry = myOutstandingPings[i];
		// Entries sent within the last RESEND_INTERVAL_MS are left to wait.
		if (!QVH_Clock::IsEarlier(entry.mySentTime, aNow - RESEND_INTERVAL_MS))
		{
			++i;
			continue;
		}
		// The distance from the search number is the count of resends so far. The u8 cast keeps it
		// right across the wrap: search number 254 and entry number 0 give 2.
		const u8 resendsBefore = u8(entry.mySequence - mySearchSequence);
		entry.mySequence = u8(entry.mySequence + 1);
		const AddressText address(entry.myDestination.sin_addr.s_addr);
		const unsigned port = ntohs(entry.myDestination.sin_port);
		if (resendsBefore < RESENDS)
		{
			QC_LOG("Resend %u to server %s:%u", unsigned(u8(entry.mySequence - mySearchSequence)), address.myText, port);
			// The time restarts together with the raised sequence, so an answer bearing the new
			// number is measured from this send and not from the first.
			entry.mySentTime = aNow;
			if (!PrivSendPing(entry.myDestination, entry.myExtendedFlag, entry.mySequence))
			{
				PrivDestroySocket();
				return false;
			}
			++i;
			continue;
		}
		QC_LOG("Ping to server %s:%u timed out.", address.myText, port);
		// The last entry fills the gap, as the order does not matter here. The index stays so that
		// the moved entry is checked too; address and port were copied before the overwrite.
		myOutstandingPings[i] = myOutstandingPings[myOutstandingPings.Count() - 1];
		(void)myOutstandingPings.RemoveAtIndex(myOutstandingPings.Count() - 1);
	}
	return true;
}

// Damps the ping shown for a host by its best measurement, kept in an array sorted by address. The
// port plays no part, so servers on one host share the value. A first measurement is returned as
// it is, also when the table has no room to keep it.
u32 QVH_ServerTracker::PrivSmoothPing(u32 anAddress, u32 aMeasuredMs)
{
	s32 low = 0;
	s32 high = myBestPings.Count();
	while (low < high)
	{
		const s32 middle = (low + high) / 2;
		if (myBestPings[middle].myAddress < anAddress)
			low = middle + 1;
		else
			high = middle;
	}
	if (low >= myBestPings.Count() || myBestPings[low].myAddress != anAddress)
	{
		if (myBestPings.Count() < s32(MAX_SERVERS))
			(void)myBestPings.InsertAt(low, BestPing{anAddress, aMeasuredMs});
		return aMeasuredMs;
	}
	BestPing& best = myBestPings[low];
	if (aMeasuredMs < best.myBestMs)
	{
		best.myBestMs = aMeasuredMs;
		return aMeasuredMs;
	}
	// At most an eighth above the best: with a best of 80, a measured 200 gives 80 + 10 = 90,
	// while 85 stays 85.
	const u32 smoothed = best.myBestMs + best.myBestMs / 8;
	return smoothed < aMeasuredMs ? smoothed : aMeasuredMs;
}

void QVH_ServerTracker::PrivReceiveAnswer(u32 aNow)
{
	if (!myPingSocket)
		return;
	u8 buffer[RECEIVE_BUFFER_SIZE];
	sockaddr_in sender = {};
	s32 received = 0;
	if (!myPingSocket->RecvBuffer(sender, buffer, s32(sizeof(buffer)), received))
	{
		QC_ERROR("Pingsocket bad.");
		// The next PrivHandlePingers with something to send makes a new socket.
		PrivDestroySocket();
		return;
	}
	if (received <= 0)
		return;
	HandlePingDatagram(sender, buffer, u32(received), aNow);
}

// Matches a datagram to the outstanding ping of the same address and port and handles its
// messages. Datagrams from anyone else are ignored, so an answer counts only where a ping was
// sent. The order of the checks matters: the entry is taken out before the contents are parsed, so
// a garbled answer uses it up too.
void QVH_ServerTracker::HandlePingDatagram(const sockaddr_in& aSender, const u8* aBytes, u32 aCount, u32 aNow)
{
	s32 index = -1;
	for (s32 i = 0; i < myOutstandingPings.Count(); ++i)
	{
		const sockaddr_in& destination = myOutstandingPings[i].myDestination;
		if (destination.sin_addr.s_addr == aSender.sin_addr.s_addr && destination.sin_port == aSender.sin_port)
		{
			index = i;
			break;
		}
	}
	if (index < 0)
	{
		QC_LOG("Ignored unknown response.");
		return;
	}
	// A copy, because the array changes on the next lines and the listeners called further down
	// may change it again by starting or cancelling a search.
	OutstandingPing entry = myOutstandingPings[index];
	myOutstandingPings[index] = myOutstandingPings[myOutstandingPings.Count() - 1];
	(void)myOutstandingPings.RemoveAtIndex(myOutstandingPings.Count() - 1);

	QN_ReadMessage reader(ANSWER_READER_CAPACITY);
	// The packets must use up the datagram exactly; a remainder means that it was cut or
	// malformed.
	if (reader.ParseReceivedPackets(aBytes, aCount) != aCount)
	{
		QC_LOG("Got incomplete request. ignoring.");
		return;
	}
	// A stale answer puts the entry back (it waits for its own answer or
	// its time-out), unless the datagram answers it too.
	bool staleFlag = false;
	bool answeredFlag = false;
	while (!reader.AtEnd())
	{
		u16 number = 0;
		if (!reader.ReadDelimiter(number))
		{
			QC_LOG("Could not read command. Ignoring.");
			break;
		}
		if (number == MSG_PING_ANSWER)
		{
			const PingAnswer answer = PrivHandlePingAnswer(entry, reader, aNow);
			// After a garbled message the position of the next one is unknown, so the rest of the
			// datagram is given up.
			if (answer == PING_ANSWER_GARBLED)
				break;
			staleFlag = staleFlag || answer == PING_ANSWER_STALE;
			answeredFlag = answeredFlag || answer == PING_ANSWER_TAKEN;
		}
		else if (number == MSG_EXTENDED_PING_ANSWER)
		{
			if (!PrivHandleExtendedAnswer(entry, reader, aNow))
				break;
		}
		else
		{
			QC_LOG("Received unknown command. ignoring.");
			break;
		}
	}
	// Typical case: a ping was repeated and the answer to its first sending arrives late. The
	// entry returns with its sequence and send time unchanged, so the answer to the repeat can
	// still be measured.
	if (staleFlag && !answeredFlag)
		(void)myOutstandingPings.Add(entry);
}

QVH_ServerTracker::PingAnswer QVH_ServerTracker::PrivHandlePingAnswer(const OutstandingPing& anEntry,
	QN_ReadMessage& aReader, u32 aNow)
{
	myPingAnswerSeenFlag = true;
	u8 sequence = 0;
	ServerInfo server;
	if (!aReader.ReadUChar(sequence) || !server.FromShortStream(aReader))
	{
		QC_LOG("Got garbled infr. Ignoring.");
		return PING_ANSWER_GARBLED;
	}
	// The sequence must be that of the latest sending, or the time below would be measured from
	// the wrong one.
	if (sequence != anEntry.mySequence)
		return PING_ANSWER_STALE;
	const u32 address = anEntry.myDestination.sin_addr.s_addr;
	const u16 port = ntohs(anEntry.myDestination.sin_port);
	// A host does not know the address it is reached at (its own full
	// information has none): the one it answered on is where it is joined.
	if (server.myAddress == 0)
		server.myAddress = address;
	server.myPing = PrivSmoothPing(address, aNow - anEntry.mySentTime);
	server.myCommunicationPort = port;
	// What the service listed under this id takes precedence over the answer for the name, type
	// and communication port. An unlisted server keeps the port it was pinged on.
	if (const ServerEntry* known = PrivFindServer(server.myServerId))
	{
		server.myServerName = known->myName;
		server.myServerType = known->myServerType;
		server.myCommunicationPort = known->myCommunicationPort;
	}
	QC_LOG("Ping response %s:%u %ums (%u)", AddressText(address).myText, unsigned(port), unsigned(server.myPing),
		unsigned(u8(sequence - mySearchSequence)));
	// Listeners get a server only with the maps of its cycle at hand. Otherwise it is parked in
	// myPendingServers until PrivOnServerCycleMapList calls PrivDeliverWaiting.
	if (PrivCycleHasMaps(server.myMapCycleHash))
	{
		PrivDeliverServer(server);
		return PING_ANSWER_TAKEN;
	}
	// A server pinged without being listed (a favourite) may name a cycle
	// nobody asked for yet.
	(void)PrivRequestCycleIfUnknown(server.myMapCycleHash);
	if (myPendingServers.Count() < MAX_PENDING_SERVERS)
		(void)myPendingServers.Add(server);
	else
		QC_ERROR("Too many servers wait for their cycles: server %u dropped", unsigned(server.myServerId));
	return PING_ANSWER_TAKEN;
}

// Extended pings carry no sequence number, so there is no stale check and the time counts from the
// latest sending. The information is delivered without waiting for its map cycle.
bool QVH_ServerTracker::PrivHandleExtendedAnswer(const OutstandingPing& anEntry, QN_ReadMessage& aReader, u32 aNow)
{
	QVH_TrackableServerFullInfo info;
	s32 radarCount = 0;
	u8 radar[MAX_RADAR_BYTES];
	u16 radarLength = 0;
	// The raw block follows only when the count is nonzero. The length comes from ReadRawData,
	// with MAX_RADAR_BYTES as the room in the buffer.
	if (!info.FromStream(aReader) || !aReader.ReadInt(radarCount)
		|| (radarCount != 0 && !aReader.ReadRawData(radar, s32(MAX_RADAR_BYTES), &radarLength)))
	{
		QC_LOG("Got a garbled extended answer. Ignoring.");
		return false;
	}
	const u32 address = anEntry.myDestination.sin_addr.s_addr;
	info.myPing = PrivSmoothPing(address, aNow - anEntry.mySentTime);
	// The address the ping went to replaces the one in the record, since that is where the server
	// was reached.
	info.myAddress = address;
	if (const ServerEntry* known = PrivFindServer(info.myServerId))
	{
		info.myServerName = known->myName;
		info.myServerType = known->myServerType;
		info.myCommunicationPort = known->myCommunicationPort;
	}
	// The radar bytes as the block holds them, whatever the count said.
	PrivDeliverFullInfo(info, radarLength > 0 ? radar : nullptr, radarLength, false);
	return true;
}
