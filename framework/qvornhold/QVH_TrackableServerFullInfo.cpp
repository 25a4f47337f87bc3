/*
 * Holds a server's full record, packs its player counts and password bit into one word, and
 * converts the record to and from its wire form. The setters change their own bits of the shared
 * words, and FromStream goes through them to rebuild what ToStream unpacked into single bytes. The
 * player entries come last in the stream, and their number is the player count sent earlier.
 * Equality serves to tell whether a record has changed in substance.
 */
#include "QVH_TrackableServerFullInfo.h"

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

#include <cstring>

namespace
{
// The flag bytes 10-15 of the wire form, in their order.
constexpr QVH_TrackableServerFullInfo::Flag locWireFlags[] = {
	QVH_TrackableServerFullInfo::FLAG_DEDICATED,
	QVH_TrackableServerFullInfo::FLAG_RANKED,
	QVH_TrackableServerFullInfo::FLAG_RANK_BALANCED,
	QVH_TrackableServerFullInfo::FLAG_DOMINATION,
	QVH_TrackableServerFullInfo::FLAG_ASSAULT,
	QVH_TrackableServerFullInfo::FLAG_TUG_OF_WAR,
};

// Keeps just the masked bits of the byte: with mask 1, a byte of 3 gives 1 but a byte of 2 gives
// 0. On a failed read aValueOut stays as it was.
bool ReadMaskedByte(QN_ReadMessage& aMessage, u8 aMask, u32& aValueOut)
{
	u8 value = 0;
	if (!aMessage.ReadUChar(value))
		return false;
	aValueOut = value & aMask;
	return true;
}
} // namespace

// A new record counts as password-protected, with zero players, until SetPasswordRequired(false)
// or FromStream clears the bit.
QVH_TrackableServerFullInfo::QVH_TrackableServerFullInfo()
	: myMapHash(0)
	, myMapCycleHash(0)
	, myGamePort(0)
	, myGameVersion(0)
	, myHostWord(0)
	, myAddress(0)
	, myModId(0)
	, myCommunicationPort(0)
	, myGameTime(0.0f)
	, myPing(UNMEASURED_PING)
	, myServerId(0)
	, myFirstServerWord(0)
	, mySecondServerWord(0)
	, myCountsWord(PASSWORD_BIT)
	, myFlags(0)
	, myThirdServerWord(0)
	, myServerType(0)
{
}

// Clears the field's old bits before inserting the new ones, leaving the rest of the word alone. A
// count too large for the mask loses its high bits instead of being capped, so it can't spill into
// a neighbouring field.
void QVH_TrackableServerFullInfo::PrivSetCount(u32 aShift, u32 aCount)
{
	myCountsWord = u16((myCountsWord & ~(COUNT_MASK << aShift)) | ((aCount & COUNT_MASK) << aShift));
}

void QVH_TrackableServerFullInfo::SetPlayerCount(u32 aCount)
{
	PrivSetCount(0, aCount);
}

void QVH_TrackableServerFullInfo::SetMaxPlayers(u32 aCount)
{
	PrivSetCount(MAX_PLAYERS_SHIFT, aCount);
}

void QVH_TrackableServerFullInfo::SetSpectatorCount(u32 aCount)
{
	PrivSetCount(SPECTATORS_SHIFT, aCount);
}

void QVH_TrackableServerFullInfo::SetPasswordRequired(bool aFlag)
{
	myCountsWord = u16(aFlag ? (myCountsWord | PASSWORD_BIT) : (myCountsWord & ~PASSWORD_BIT));
}

void QVH_TrackableServerFullInfo::SetFlag(Flag aFlag, bool aValue)
{
	myFlags = u8(aValue ? (myFlags | aFlag) : (myFlags & ~aFlag));
}

// Neither the spectator count nor myPing is written, so they don't survive a round trip.
void QVH_TrackableServerFullInfo::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt(myGameVersion);
	aMessage.WriteUShort(myHostWord);
	aMessage.WriteUInt64(myMapHash);
	aMessage.WriteUInt64(myMapCycleHash);
	aMessage.WriteLocStringChars(myServerName.GetText(), u16(myServerName.GetLength()));
	aMessage.WriteUShort(myGamePort);
	aMessage.WriteUChar(u8(GetMaxPlayers()));
	aMessage.WriteUChar(u8(GetPlayerCount()));
	aMessage.WriteUChar(IsPasswordRequired() ? 1 : 0);
	for (Flag flag : locWireFlags)
		aMessage.WriteUChar(HasFlag(flag) ? 1 : 0);
	aMessage.WriteUChar(myServerType);
	aMessage.WriteUInt(myAddress);
	aMessage.WriteUInt(myModId);
	aMessage.WriteUShort(myCommunicationPort);
	aMessage.WriteFloat(myGameTime);
	aMessage.WriteUInt(myServerId);
	aMessage.WriteUInt(myFirstServerWord);
	// The third word goes before the second. FromStream mirrors this; as both are u32, a swap on
	// one side would exchange them without any read failing.
	aMessage.WriteUInt(myThirdServerWord);
	aMessage.WriteUInt(mySecondServerWord);
	for (u32 i = 0; i < GetPlayerCount(); ++i)
		myPlayers[i].ToStream(aMessage);
}

// On false the record is left partly overwritten. myPing keeps its earlier value even on success.
bool QVH_TrackableServerFullInfo::FromStream(QN_ReadMessage& aMessage)
{
	if (!aMessage.ReadUInt(myGameVersion) || !aMessage.ReadUShort(myHostWord) || !aMessage.ReadUInt64(myMapHash)
		|| !aMessage.ReadUInt64(myMapCycleHash) || !aMessage.ReadLocStringChars(myServerName.GetBuffer(), NAME_CAPACITY)
		|| !aMessage.ReadUShort(myGamePort))
		return false;
	u32 value = 0;
	if (!ReadMaskedByte(aMessage, COUNT_MASK, value))
		return false;
	SetMaxPlayers(value);
	if (!ReadMaskedByte(aMessage, COUNT_MASK, value))
		return false;
	SetPlayerCount(value);
	// The stream has no spectator count, so one left from earlier use of the object is cleared
	// here.
	SetSpectatorCount(0);
	if (!ReadMaskedByte(aMessage, 1, value))
		return false;
	SetPasswordRequired(value != 0);
	for (Flag flag : locWireFlags)
	{
		if (!ReadMaskedByte(aMessage, 1, value))
			return false;
		SetFlag(flag, value != 0);
	}
	if (!aMessage.ReadUChar(myServerType) || !aMessage.ReadUInt(myAddress) || !aMessage.ReadUInt(myModId)
		|| !aMessage.ReadUShort(myCommunicationPort) || !aMessage.ReadFloat(myGameTime)
		|| !aMessage.ReadUInt(myServerId) || !aMessage.ReadUInt(myFirstServerWord)
		|| !aMessage.ReadUInt(myThirdServerWord) || !aMessage.ReadUInt(mySecondServerWord))
		return false;
	// Relies on SetPlayerCount above having stored the received count.
	for (u32 i = 0; i < GetPlayerCount(); ++i)
	{
		if (!myPlayers[i].FromStream(aMessage))
			return false;
	}
	return true;
}

// Game time and ping are left out, so records differing in these alone are equal.
bool QVH_TrackableServerFullInfo::operator==(const QVH_TrackableServerFullInfo& anOther) const
{
	// Lengths are compared before the text, so memcmp covers the same span in both names; it
	// counts bytes, hence 5 characters make 10.
	const u32 nameLength = myServerName.GetLength();
	if (myMapCycleHash != anOther.myMapCycleHash || myMapHash != anOther.myMapHash
		|| nameLength != anOther.myServerName.GetLength()
		|| std::memcmp(myServerName.GetText(), anOther.myServerName.GetText(), nameLength * sizeof(char16_t)) != 0
		|| myGamePort != anOther.myGamePort || myGameVersion != anOther.myGameVersion
		|| myHostWord != anOther.myHostWord || (myFlags & FLAG_ALL) != (anOther.myFlags & FLAG_ALL)
		|| myServerType != anOther.myServerType || myAddress != anOther.myAddress || myModId != anOther.myModId
		|| myCommunicationPort != anOther.myCommunicationPort
		|| myCountsWord != anOther.myCountsWord
		|| myServerId != anOther.myServerId || myFirstServerWord != anOther.myFirstServerWord
		|| myThirdServerWord != anOther.myThirdServerWord || mySecondServerWord != anOther.mySecondServerWord)
		return false;
	// Equal count words mean equal player counts, so one bound fits both records. Entries are
	// compared by position: the same players in another order make the records differ.
	for (u32 i = 0; i < GetPlayerCount(); ++i)
	{
		if (!(myPlayers[i] == anOther.myPlayers[i]))
			return false;
	}
	return true;
}
