/*
 * Writes and reads a clan's full record; the writer sends every member it holds, while the reader
 * keeps only the first MAX_MEMBERS.
 */
#include "QVH_ClanInfo.h"

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

namespace
{
// N is deduced from the argument, so one helper serves all three text capacities.
template <u32 N>
void WriteText(QN_WriteMessage& aMessage, const QC_StaticLocString<N>& aText)
{
	aMessage.WriteLocStringChars(aText.GetText(), u16(aText.GetLength()));
}
} // namespace

void QVH_ClanInfo::ToStream(QN_WriteMessage& aMessage) const
{
	WriteText(aMessage, myName);
	WriteText(aMessage, myTag);
	WriteText(aMessage, myMotto);
	WriteText(aMessage, myMessageOfTheDay);
	WriteText(aMessage, myHomepage);
	aMessage.WriteUInt(u32(myMembers.Count()));
	for (s32 i = 0; i < myMembers.Count(); ++i)
		aMessage.WriteUInt(myMembers[i]);
	aMessage.WriteUInt(myClanId);
	aMessage.WriteUInt(myPlayerOfTheWeek);
}

bool QVH_ClanInfo::FromStream(QN_ReadMessage& aMessage)
{
	myMembers.RemoveAll();
	u32 count = 0;
	if (!aMessage.ReadLocStringChars(myName.GetBuffer(), NAME_CAPACITY)
		|| !aMessage.ReadLocStringChars(myTag.GetBuffer(), TAG_CAPACITY)
		|| !aMessage.ReadLocStringChars(myMotto.GetBuffer(), TEXT_CAPACITY)
		|| !aMessage.ReadLocStringChars(myMessageOfTheDay.GetBuffer(), TEXT_CAPACITY)
		|| !aMessage.ReadLocStringChars(myHomepage.GetBuffer(), TEXT_CAPACITY) || !aMessage.ReadUInt(count))
		return false;
	for (u32 i = 0; i < count; ++i)
	{
		u32 id = 0;
		if (!aMessage.ReadUInt(id))
			return false;
		// Ids past the limit are still read, which moves the message on to the clan id: of 600
		// ids, the last 88 are read and dropped.
		if (i < MAX_MEMBERS)
			(void)myMembers.Add(id);
	}
	return aMessage.ReadUInt(myClanId) && aMessage.ReadUInt(myPlayerOfTheWeek);
}
