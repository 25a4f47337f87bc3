// The guestbook records as their headers lay them out.
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanGuestbook.h"
#include "QVH_GuestbookEntry.h"
#include "QVH_ProfileEditableVariablesProtocol.h"
#include "QVH_ProfileGuestbookProtocol.h"

namespace
{
using Entries = QC_HybridArray<QVH_GuestbookEntry, 32>;

// The count goes first because ReadEntries relies on it to know where the list ends.
void WriteEntries(QN_WriteMessage& aMessage, const Entries& anEntries)
{
	aMessage.WriteUInt(u32(anEntries.Count()));
	for (s32 i = 0; i < anEntries.Count(); ++i)
		anEntries[i].ToStream(aMessage);
}

bool ReadEntries(QN_ReadMessage& aMessage, Entries& anEntriesOut)
{
	// Emptied before the first read, so a failure at the count leaves an empty list and not the
	// entries of an earlier message.
	anEntriesOut.RemoveAll();
	u32 count = 0;
	if (!aMessage.ReadUInt(count))
		return false;
	for (u32 i = 0; i < count; ++i)
	{
		QVH_GuestbookEntry entry;
		// An entry that cannot be read or added fails the whole list; those added before it
		// remain.
		if (!entry.FromStream(aMessage) || !anEntriesOut.Add(entry))
			return false;
	}
	return true;
}
} // namespace

void QVH_GuestbookEntry::ToStream(QN_WriteMessage& aMessage) const
{
	// The length fits the u16, as the text has room for only 128 characters.
	aMessage.WriteLocStringChars(myText.GetText(), u16(myText.GetLength()));
	aMessage.WriteUInt(myTime);
	aMessage.WriteUInt(myAuthorId);
	aMessage.WriteUInt(myMessageId);
}

bool QVH_GuestbookEntry::FromStream(QN_ReadMessage& aMessage)
{
	// The && chain reads in wire order and stops at the first failure, so the later fields keep
	// their old values.
	return aMessage.ReadLocStringChars(myText.GetBuffer(), TEXT_CAPACITY) && aMessage.ReadUInt(myTime)
		&& aMessage.ReadUInt(myAuthorId) && aMessage.ReadUInt(myMessageId);
}

void QVH_ClanGuestbook::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt(myRequestId);
	WriteEntries(aMessage, myEntries);
}

bool QVH_ClanGuestbook::FromStream(QN_ReadMessage& aMessage)
{
	return aMessage.ReadUInt(myRequestId) && ReadEntries(aMessage, myEntries);
}

void QVH_ProfileGuestbookProtocol::Guestbook::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt(myRequestId);
	aMessage.WriteUChar(myPostingRefusedFlag ? 1 : 0);
	WriteEntries(aMessage, myEntries);
}

bool QVH_ProfileGuestbookProtocol::Guestbook::FromStream(QN_ReadMessage& aMessage)
{
	u8 refused = 0;
	if (!aMessage.ReadUInt(myRequestId) || !aMessage.ReadUChar(refused))
		return false;
	// Only the value 1 sets the flag; a byte of 2, say, reads as not refused.
	myPostingRefusedFlag = refused == 1;
	return ReadEntries(aMessage, myEntries);
}

void QVH_ProfileEditableVariablesProtocol::Editables::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteLocStringChars(myMotto.GetText(), u16(myMotto.GetLength()));
	aMessage.WriteLocStringChars(myHomepage.GetText(), u16(myHomepage.GetLength()));
}

bool QVH_ProfileEditableVariablesProtocol::Editables::FromStream(QN_ReadMessage& aMessage)
{
	// Motto before homepage, as ToStream writes them; when the motto fails, the homepage is not
	// touched.
	return aMessage.ReadLocStringChars(myMotto.GetBuffer(), TEXT_CAPACITY)
		&& aMessage.ReadLocStringChars(myHomepage.GetBuffer(), TEXT_CAPACITY);
}
