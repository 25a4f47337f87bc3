/*
 * Streams a host's registration data in a fixed field order that ToStream and FromStream must
 * share, as the fields carry no tags. The player count and four flags are packed into myFlagsWord
 * in memory but travel as five separate bytes. locWireFlagBits gives the order of the flag bytes
 * to both directions, so a change to it changes the wire form.
 */
#include "QVH_ServerStartupVariables.h"

#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_OnlineSettings.h"

namespace
{
// The flag bytes 10-13 of the wire form, in their order.
constexpr u16 locWireFlagBits[] = {
	QVH_ServerStartupVariables::PASSWORD_BIT,
	QVH_ServerStartupVariables::DEDICATED_BIT,
	QVH_ServerStartupVariables::FURTHER_FLAG_BIT,
	QVH_ServerStartupVariables::RANKED_BIT,
};
} // namespace

QVH_ServerStartupVariables::QVH_ServerStartupVariables()
	: myProtocolVersion(QVH_OnlineSettings::Get().myProtocolVersion)
	, myMapHash(0)
	, myZeroValue(0)
	, myFirstHostValue(0)
	, myGamePort(0)
	, myCommunicationPort(0)
	, myGameVersion(0)
	, myHostWord(0)
	, myFlagsWord(0)
	, myServerType(0)
	, mySecondHostValue(0)
	, myHostByte(0)
	, myRankBalancedFlag(false)
	, myDominationFlag(false)
	, myAssaultFlag(false)
	, myTugOfWarFlag(false)
{
}

void QVH_ServerStartupVariables::SetMaxPlayers(u32 aCount)
{
	// Only the low five bits are replaced, so the flags above them survive. The range is 0 to 31;
	// a count of 40 would be kept as 8.
	myFlagsWord = u16((myFlagsWord & ~MAX_PLAYERS_MASK) | (aCount & MAX_PLAYERS_MASK));
}

void QVH_ServerStartupVariables::SetFlag(u16 aBit, bool aValue)
{
	myFlagsWord = u16(aValue ? (myFlagsWord | aBit) : (myFlagsWord & ~aBit));
}

void QVH_ServerStartupVariables::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt(myProtocolVersion);
	aMessage.WriteUInt(myGameVersion);
	aMessage.WriteUShort(myHostWord);
	aMessage.WriteUInt(myZeroValue);
	aMessage.WriteUInt(myFirstHostValue);
	aMessage.WriteUShort(myGamePort);
	aMessage.WriteUShort(myCommunicationPort);
	aMessage.WriteLocStringChars(myServerName.GetText(), u16(myServerName.GetLength()));
	// A flags word of 0xB0 (16 players, password, ranked) is written as the bytes 16, 1, 0, 0, 1.
	aMessage.WriteUChar(u8(GetMaxPlayers()));
	for (u16 bit : locWireFlagBits)
		aMessage.WriteUChar(HasFlag(bit) ? 1 : 0);
	aMessage.WriteUChar(myServerType);
	aMessage.WriteUInt64(myMapHash);
	aMessage.WriteString(myHostText.GetText());
	aMessage.WriteUInt(mySecondHostValue);
	aMessage.WriteUChar(myHostByte);
	aMessage.WriteBool(myRankBalancedFlag);
	aMessage.WriteBool(myDominationFlag);
	aMessage.WriteBool(myAssaultFlag);
	aMessage.WriteBool(myTugOfWarFlag);
}

bool QVH_ServerStartupVariables::FromStream(QN_ReadMessage& aMessage)
{
	u32 version = 0;
	if (!aMessage.ReadUInt(version))
		return false;
	// Checked before any member is written, so a message of another version leaves the record
	// untouched. A failure further on leaves the fields read up to then changed.
	if (version != myProtocolVersion)
	{
		QC_ERROR("invalid protocol version");
		return false;
	}
	if (!aMessage.ReadUInt(myGameVersion) || !aMessage.ReadUShort(myHostWord) || !aMessage.ReadUInt(myZeroValue)
		|| !aMessage.ReadUInt(myFirstHostValue) || !aMessage.ReadUShort(myGamePort)
		|| !aMessage.ReadUShort(myCommunicationPort)
		|| !aMessage.ReadLocStringChars(myServerName.GetBuffer(), NAME_CAPACITY))
		return false;
	u8 value = 0;
	if (!aMessage.ReadUChar(value))
		return false;
	SetMaxPlayers(value);
	for (u16 bit : locWireFlagBits)
	{
		if (!aMessage.ReadUChar(value))
			return false;
		// Only the lowest bit counts: a byte of 3 sets the flag and a byte of 2 clears it.
		SetFlag(bit, (value & 1) != 0);
	}
	// The && chain reads from left to right and stops at the first failure, so its order is the
	// wire order.
	return aMessage.ReadUChar(myServerType) && aMessage.ReadUInt64(myMapHash)
		&& aMessage.ReadStringChars(myHostText.GetBuffer(), HOST_TEXT_CAPACITY) && aMessage.ReadUInt(mySecondHostValue)
		&& aMessage.ReadUChar(myHostByte) && aMessage.ReadBool(myRankBalancedFlag) && aMessage.ReadBool(myDominationFlag)
		&& aMessage.ReadBool(myAssaultFlag) && aMessage.ReadBool(myTugOfWarFlag);
}
