/*
 * Writes and reads a clan's name, tag and id in one fixed order; reading stops at the first field
 * that fails, so earlier fields may already be overwritten.
 */
#include "QVH_ClanBriefInfo.h"

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

void QVH_ClanBriefInfo::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteLocStringChars(myName.GetText(), u16(myName.GetLength()));
	aMessage.WriteLocStringChars(myTag.GetText(), u16(myTag.GetLength()));
	aMessage.WriteUInt(myClanId);
}

bool QVH_ClanBriefInfo::FromStream(QN_ReadMessage& aMessage)
{
	return aMessage.ReadLocStringChars(myName.GetBuffer(), NAME_CAPACITY)
		&& aMessage.ReadLocStringChars(myTag.GetBuffer(), TAG_CAPACITY) && aMessage.ReadUInt(myClanId);
}
