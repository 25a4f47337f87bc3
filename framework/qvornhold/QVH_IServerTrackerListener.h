// What the server tracker (QVH_ServerTracker) tells a screen: the servers
// of a search with their pings, a server's full information, and the
// search's counts. The tracker calls its listeners in registration order
// with records that live only for the call; it never owns a listener.
//
// ServerInfo is one entry of the server list. Hosting servers send it in a
// short form when they answer a ping:
//
//   #  field               type  held in
//   1  map hash            u64   myMapHash
//   2  map-cycle hash      u64   myMapCycleHash
//   3  game port           u16   myGamePort
//   4  address             u32   myAddress (network byte order, as in a
//                                socket address; dotted order on the wire)
//   5  server id           u32   myServerId
//   6  mod id              u32   myModId
//   7  flags               byte  myFlags, bits 0 and 2 exchanged: wire bit
//                                0 dedicated, 1 ranked, 2 password required,
//                                3-6 as the record's (7 bits kept)
//   8  players             byte  myPlayerCount
//   9  maximum players     byte  myMaxPlayers
//
// The name, ping, server type and communication port are not in the short
// form: the receiver fills them in from what the service told it.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"

class QN_ReadMessage;
class QN_WriteMessage;
class QVH_TrackableServerFullInfo;

class QVH_IServerTrackerListener
{
public:
	struct ServerInfo
	{
		static constexpr u32 NAME_CAPACITY = 65;

		// Bits of myFlags.
		enum Flag : u8
		{
			FLAG_PASSWORD = 0x01,
			FLAG_RANKED = 0x02,
			FLAG_DEDICATED = 0x04,
			FLAG_RANK_BALANCED = 0x08,
			FLAG_DOMINATION = 0x10,
			FLAG_ASSAULT = 0x20,
			FLAG_TUG_OF_WAR = 0x40,
			FLAG_ALL = 0x7F,
		};

		// Every field of anInfo this entry has, but the ping, which stays.
		void SetFromFullInfo(const QVH_TrackableServerFullInfo& anInfo);
		void ToShortStream(QN_WriteMessage& aMessage) const;
		// False at the first missing field (the fields before keep their
		// new values).
		[[nodiscard]] bool FromShortStream(QN_ReadMessage& aMessage);
		bool HasFlag(Flag aFlag) const { return (myFlags & aFlag) != 0; }
		// The record's flags as the short form has them and back (the same
		// exchange of bits 0 and 2 both ways).
		static u8 SwapWireFlags(u8 aFlags);

		u64 myMapCycleHash = 0;
		u64 myMapHash = 0;
		u32 myAddress = 0;
		u32 myModId = 0;
		// Milliseconds; 9999 until measured.
		u32 myPing = 9999;
		u32 myServerId = 0;
		u16 myGamePort = 0;
		u8 myFlags = 0;
		QC_StaticLocString<NAME_CAPACITY> myServerName;
		u32 myThirdServerWord = 0;
		u32 myServerType = 0;
		u16 myCommunicationPort = 0;
		u8 myPlayerCount = 0;
		u8 myMaxPlayers = 0;
	};

	virtual ~QVH_IServerTrackerListener() {}

	// One server of a search with its measured ping; false removes the
	// listener from the tracker.
	virtual bool ReceiveMatchingServer(const ServerInfo& aServer) = 0;
	// A server's full information and the radar bytes of its ping answer
	// (none, aRadarBytes null, when it came from the service); false
	// removes the listener when the information came from the service.
	virtual bool ReceiveExtendedGameInfo(const QVH_TrackableServerFullInfo& anInfo, const u8* aRadarBytes,
		u32 aByteCount)
	{
		(void)anInfo;
		(void)aRadarBytes;
		(void)aByteCount;
		return true;
	}
	// Never called by the tracker: the entry point of the join-same-server
	// screen (a server id and the slot reserved on it).
	virtual void FindServer(u32 aServerId, u32 aReservation)
	{
		(void)aServerId;
		(void)aReservation;
	}
	// One more server arrived for the running search.
	virtual void IncrementMatchingServerCount() {}
	// How many servers match the running search.
	virtual void ReceiveNumTotalServers(u32 aCount) { (void)aCount; }
};
