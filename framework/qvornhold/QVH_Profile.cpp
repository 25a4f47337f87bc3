#include "QVH_Profile.h"

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

#include <cstring>

void QVH_Profile::Clear()
{
	std::memset(myName, 0, sizeof(myName));
	myProfileId = 0;
	myClanId = 0;
	myOnlineStatus = 0;
	myRank = 0;
	myClanRank = 0;
}

void QVH_Profile::SetName(const char16_t* aName)
{
	std::memset(myName, 0, sizeof(myName));
	if (!aName)
		return;
	for (u32 i = 0; i + 1 < NAME_CAPACITY && aName[i]; ++i)
		myName[i] = aName[i];
}

u32 QVH_Profile::GetNameLength() const
{
	u32 length = 0;
	while (length + 1 < NAME_CAPACITY && myName[length])
		++length;
	return length;
}

void QVH_Profile::ToStream(QN_WriteMessage& aMessage) const
{
	// The terminator written is the one at the length, which the buffer
	// always holds.
	aMessage.WriteLocStringChars(myName, u16(GetNameLength()));
	aMessage.WriteUInt(myProfileId);
	aMessage.WriteUInt(myClanId);
	aMessage.WriteUInt(myOnlineStatus);
	aMessage.WriteUChar(myRank);
	aMessage.WriteUChar(myClanRank);
}

bool QVH_Profile::FromStream(QN_ReadMessage& aMessage)
{
	return aMessage.ReadLocStringChars(myName, NAME_CAPACITY)
		&& aMessage.ReadUInt(myProfileId)
		&& aMessage.ReadUInt(myClanId)
		&& aMessage.ReadUInt(myOnlineStatus)
		&& aMessage.ReadUChar(myRank)
		&& aMessage.ReadUChar(myClanRank);
}

bool QVH_Profile::operator==(const QVH_Profile& anOther) const
{
	return std::memcmp(myName, anOther.myName, sizeof(myName)) == 0 && myProfileId == anOther.myProfileId
		&& myClanId == anOther.myClanId && myOnlineStatus == anOther.myOnlineStatus && myRank == anOther.myRank
		&& myClanRank == anOther.myClanRank;
}
