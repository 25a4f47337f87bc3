/*
 * Condenses a server's full information into a short report and carries it over the wire. ToStream
 * and FromStream handle the same fields in the same order, so a change to one needs the matching
 * change in the other.
 */
#include "QVH_TrackableServerHeartbeat.h"

#include "QC_ByteReader.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_TrackableServerFullInfo.h"

QVH_TrackableServerHeartbeat::QVH_TrackableServerHeartbeat()
	: myMapHash(0), myFirstServerWord(0), myMaxPlayers(0), myPlayerCount(0), myGameTime(0.0f), myReserved(), myProfileIds()
{
}

// The delegated constructor runs first, so the reserved words and the ids past the player count
// stay zero.
QVH_TrackableServerHeartbeat::QVH_TrackableServerHeartbeat(const QVH_TrackableServerFullInfo& anInfo)
	: QVH_TrackableServerHeartbeat()
{
	myMapHash = anInfo.myMapHash;
	myFirstServerWord = anInfo.myFirstServerWord;
	myMaxPlayers = u8(anInfo.GetMaxPlayers());
	myPlayerCount = u8(anInfo.GetPlayerCount());
	myGameTime = anInfo.myGameTime;
	// GetPlayerCount is masked to 5 bits, so at most 31 ids are copied, within both 64-entry
	// arrays.
	for (u32 i = 0; i < myPlayerCount; ++i)
		myProfileIds[i] = anInfo.myPlayers[i].myProfileId;
}

void QVH_TrackableServerHeartbeat::ToStream(QN_WriteMessage& aMessage) const
{
	const u32 count = myPlayerCount < MAX_PLAYERS ? myPlayerCount : MAX_PLAYERS;
	aMessage.WriteUInt64(myMapHash);
	aMessage.WriteUInt(myFirstServerWord);
	aMessage.WriteUChar(myMaxPlayers);
	aMessage.WriteUChar(u8(count));
	aMessage.WriteFloat(myGameTime);
	u8 reserved[sizeof(myReserved)];
	for (u32 i = 0; i < RESERVED_WORDS; ++i)
		QC_StoreU32LE(reserved + 4 * i, myReserved[i]);
	aMessage.WriteRawData(reserved, u16(sizeof(reserved)));
	for (u32 i = 0; i < count; ++i)
		aMessage.WriteUInt(myProfileIds[i]);
}

bool QVH_TrackableServerHeartbeat::FromStream(QN_ReadMessage& aMessage)
{
	u8 announced = 0;
	u8 reserved[sizeof(myReserved)] = {};
	if (!aMessage.ReadUInt64(myMapHash) || !aMessage.ReadUInt(myFirstServerWord) || !aMessage.ReadUChar(myMaxPlayers)
		|| !aMessage.ReadUChar(announced) || !aMessage.ReadFloat(myGameTime)
		|| !aMessage.ReadRawData(reserved, s32(sizeof(reserved))))
		return false;
	for (u32 i = 0; i < RESERVED_WORDS; ++i)
		myReserved[i] = QC_LoadU32LE(reserved + 4 * i);
	myPlayerCount = 0;
	// Ids past the 64th are still read, so the reader ends behind this message: 70 announced means
	// 70 read and 64 kept. If one is missing, myPlayerCount tells how many were stored before it.
	for (u32 i = 0; i < announced; ++i)
	{
		u32 id = 0;
		if (!aMessage.ReadUInt(id))
			return false;
		if (i < MAX_PLAYERS)
			myProfileIds[myPlayerCount++] = id;
	}
	return true;
}
