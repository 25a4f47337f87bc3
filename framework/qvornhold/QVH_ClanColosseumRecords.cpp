// The clan-wars records and the offered map, as their headers lay them out.
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanColosseumEntry.h"
#include "QVH_ClanColosseumListing.h"
#include "QVH_ClanColosseumSettings.h"
#include "QVH_OptionalContent.h"

void QVH_ClanColosseumSettings::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteChar(myProRules);
	aMessage.WriteInt(myLadderPlaceFrom);
	aMessage.WriteInt(myLadderPlaceTo);
	aMessage.WriteUChar(myTeamSize);
	// The count goes out ahead of the hashes because the reader takes exactly that many.
	aMessage.WriteInt(myWantedMaps.Count());
	for (s32 i = 0; i < myWantedMaps.Count(); ++i)
		aMessage.WriteUInt64(myWantedMaps[i]);
}

bool QVH_ClanColosseumSettings::FromStream(QN_ReadMessage& aMessage)
{
	// Emptied first, so that reading into a used record replaces its maps instead of adding to
	// them.
	myWantedMaps.RemoveAll();
	s32 count = 0;
	// The count is signed, so a negative one has to be refused here: the loop below would run zero
	// times and pass it off as an empty list.
	if (!aMessage.ReadChar(myProRules) || !aMessage.ReadInt(myLadderPlaceFrom) || !aMessage.ReadInt(myLadderPlaceTo)
		|| !aMessage.ReadUChar(myTeamSize) || !aMessage.ReadInt(count) || count < 0)
		return false;
	for (s32 i = 0; i < count; ++i)
	{
		u64 hash = 0;
		// A count of 5 with three hashes behind it fails at the fourth read, and the three already
		// added stay in the list.
		if (!aMessage.ReadUInt64(hash) || !myWantedMaps.Add(hash))
			return false;
	}
	return true;
}

void QVH_ClanColosseumEntry::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteInt(myClanId);
	aMessage.WriteInt(myContactId);
	aMessage.WriteInt(myLadderPlace);
	aMessage.WriteFloat(myRating);
	// The settings follow with no length of their own, so a change to their layout shifts every
	// later entry of a listing.
	mySettings.ToStream(aMessage);
}

bool QVH_ClanColosseumEntry::FromStream(QN_ReadMessage& aMessage)
{
	return aMessage.ReadInt(myClanId) && aMessage.ReadInt(myContactId) && aMessage.ReadInt(myLadderPlace)
		&& aMessage.ReadFloat(myRating) && mySettings.FromStream(aMessage);
}

void QVH_ClanColosseumListing::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteInt(myListingId);
	aMessage.WriteFloat(myOwnRating);
	aMessage.WriteInt(myEntries.Count());
	for (s32 i = 0; i < myEntries.Count(); ++i)
		myEntries[i].ToStream(aMessage);
}

bool QVH_ClanColosseumListing::FromStream(QN_ReadMessage& aMessage)
{
	myEntries.RemoveAll();
	s32 count = 0;
	if (!aMessage.ReadInt(myListingId) || !aMessage.ReadFloat(myOwnRating) || !aMessage.ReadInt(count) || count < 0)
		return false;
	for (s32 i = 0; i < count; ++i)
	{
		// A new entry for each pass, so nothing carries over from the one before.
		QVH_ClanColosseumEntry entry;
		// On failure the entries read so far stay in myEntries; a caller must not take them for
		// the full listing.
		if (!entry.FromStream(aMessage) || !myEntries.Add(entry))
			return false;
	}
	return true;
}

void QVH_OptionalContent::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt64(myMapHash);
	aMessage.WriteString(myName.GetText());
	aMessage.WriteString(myAddress.GetText());
	aMessage.WriteUInt(myMirrorId);
}

bool QVH_OptionalContent::FromStream(QN_ReadMessage& aMessage)
{
	return aMessage.ReadUInt64(myMapHash) && aMessage.ReadStringChars(myName.GetBuffer(), TEXT_CAPACITY)
		&& aMessage.ReadStringChars(myAddress.GetBuffer(), TEXT_CAPACITY) && aMessage.ReadUInt(myMirrorId);
}
