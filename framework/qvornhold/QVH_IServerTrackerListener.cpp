/*
 * Fills a server list entry from a server's full information and carries it over the wire in the
 * short form. Both stream methods pass the flags through SwapWireFlags, so the record and the wire
 * keep their own bit orders. The two must handle the fields in the same order, since nothing on
 * the wire names them.
 */
#include "QVH_IServerTrackerListener.h"

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_TrackableServerFullInfo.h"

namespace
{
// Record bits 1-6 from the full information's flag bits 0-5.
constexpr QVH_TrackableServerFullInfo::Flag locFullInfoFlags[] = {
	QVH_TrackableServerFullInfo::FLAG_RANKED,
	QVH_TrackableServerFullInfo::FLAG_DEDICATED,
	QVH_TrackableServerFullInfo::FLAG_RANK_BALANCED,
	QVH_TrackableServerFullInfo::FLAG_DOMINATION,
	QVH_TrackableServerFullInfo::FLAG_ASSAULT,
	QVH_TrackableServerFullInfo::FLAG_TUG_OF_WAR,
};
} // namespace

using ServerInfo = QVH_IServerTrackerListener::ServerInfo;

void ServerInfo::SetFromFullInfo(const QVH_TrackableServerFullInfo& anInfo)
{
	myMapHash = anInfo.myMapHash;
	myMapCycleHash = anInfo.myMapCycleHash;
	myAddress = anInfo.myAddress;
	myModId = anInfo.myModId;
	myServerId = anInfo.myServerId;
	myGamePort = anInfo.myGamePort;
	// Assigned, not combined, so flags of an earlier fill are dropped before the loop adds its
	// bits.
	myFlags = anInfo.IsPasswordRequired() ? FLAG_PASSWORD : 0;
	for (u32 i = 0; i < sizeof(locFullInfoFlags) / sizeof(locFullInfoFlags[0]); ++i)
	{
		// The table's order decides the bit: index 0 gives 0x02 (ranked), index 5 gives 0x40 (tug
		// of war).
		if (anInfo.HasFlag(locFullInfoFlags[i]))
			myFlags = u8(myFlags | (2u << i));
	}
	myServerName = anInfo.myServerName;
	myThirdServerWord = anInfo.myThirdServerWord;
	myServerType = anInfo.myServerType;
	myCommunicationPort = anInfo.myCommunicationPort;
	myPlayerCount = u8(anInfo.GetPlayerCount());
	myMaxPlayers = u8(anInfo.GetMaxPlayers());
}

u8 ServerInfo::SwapWireFlags(u8 aFlags)
{
	// Bits 0 and 2 trade places and the rest stay: 0x03 becomes 0x06, and 0x06 becomes 0x03 again.
	const u8 low = aFlags & 0x01;
	const u8 high = (aFlags >> 2) & 0x01;
	return u8((aFlags & ~0x05) | high | (low << 2));
}

void ServerInfo::ToShortStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt64(myMapHash);
	aMessage.WriteUInt64(myMapCycleHash);
	aMessage.WriteUShort(myGamePort);
	aMessage.WriteUInt(myAddress);
	aMessage.WriteUInt(myServerId);
	aMessage.WriteUInt(myModId);
	aMessage.WriteUChar(SwapWireFlags(myFlags & FLAG_ALL));
	aMessage.WriteUChar(myPlayerCount);
	aMessage.WriteUChar(myMaxPlayers);
}

bool ServerInfo::FromShortStream(QN_ReadMessage& aMessage)
{
	u8 flags = 0;
	// The flags go into a local first, so myFlags changes only once their byte has arrived.
	if (!aMessage.ReadUInt64(myMapHash) || !aMessage.ReadUInt64(myMapCycleHash) || !aMessage.ReadUShort(myGamePort)
		|| !aMessage.ReadUInt(myAddress) || !aMessage.ReadUInt(myServerId) || !aMessage.ReadUInt(myModId)
		|| !aMessage.ReadUChar(flags))
		return false;
	// The mask drops bit 7, which the exchange leaves where it was.
	myFlags = u8(SwapWireFlags(flags) & FLAG_ALL);
	return aMessage.ReadUChar(myPlayerCount) && aMessage.ReadUChar(myMaxPlayers);
}
