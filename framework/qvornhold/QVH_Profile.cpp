/*
 * Writes, reads and compares profile records; ToStream and FromStream must keep the same field
 * order, as the stream carries no field names.
 */
#include "QVH_Profile.h"

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

#include <cstring>

void QVH_Profile::Clear()
{
	*this = QVH_Profile();
}

void QVH_Profile::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteLocStringChars(myName.GetText(), u16(myName.GetLength()));
	aMessage.WriteUInt(myProfileId);
	aMessage.WriteUInt(myClanId);
	aMessage.WriteUInt(myOnlineStatus);
	aMessage.WriteUChar(myRank);
	aMessage.WriteUChar(myClanRank);
}

bool QVH_Profile::FromStream(QN_ReadMessage& aMessage)
{
	// The chain stops at the first failed read, so later fields keep their former values.
	return aMessage.ReadLocStringChars(myName.GetBuffer(), NAME_CAPACITY) && aMessage.ReadUInt(myProfileId)
		&& aMessage.ReadUInt(myClanId) && aMessage.ReadUInt(myOnlineStatus) && aMessage.ReadUChar(myRank)
		&& aMessage.ReadUChar(myClanRank);
}

bool QVH_Profile::operator==(const QVH_Profile& anOther) const
{
	// Equal lengths are established first, so memcmp stays within both names; five characters
	// compare as ten bytes, and what lies behind them in the buffers does not count.
	const u32 length = myName.GetLength();
	return length == anOther.myName.GetLength()
		&& std::memcmp(myName.GetText(), anOther.myName.GetText(), length * sizeof(char16_t)) == 0
		&& myProfileId == anOther.myProfileId && myClanId == anOther.myClanId
		&& myOnlineStatus == anOther.myOnlineStatus && myRank == anOther.myRank && myClanRank == anOther.myClanRank;
}
