/*
 * Writes and reads a server entry as a plain run of fields; a field is known by its place alone,
 * so both functions must change together.
 */
#include "QVH_TrackableServerBriefInfo.h"

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

void QVH_TrackableServerBriefInfo::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteLocStringChars(myServerName.GetText(), u16(myServerName.GetLength()));
	aMessage.WriteUInt(myAddress);
	aMessage.WriteUInt(myFurtherValue);
	aMessage.WriteUInt(myServerId);
	aMessage.WriteUShort(myCommunicationPort);
	aMessage.WriteUInt64(myMapCycleHash);
	aMessage.WriteUChar(myServerType);
	aMessage.WriteBool(myFurtherFlag);
}

bool QVH_TrackableServerBriefInfo::FromStream(QN_ReadMessage& aMessage)
{
	// The && chain reads left to right and stops at a failure, by which time earlier members are
	// already overwritten.
	return aMessage.ReadLocStringChars(myServerName.GetBuffer(), NAME_CAPACITY) && aMessage.ReadUInt(myAddress)
		&& aMessage.ReadUInt(myFurtherValue) && aMessage.ReadUInt(myServerId)
		&& aMessage.ReadUShort(myCommunicationPort) && aMessage.ReadUInt64(myMapCycleHash)
		&& aMessage.ReadUChar(myServerType) && aMessage.ReadBool(myFurtherFlag);
}
