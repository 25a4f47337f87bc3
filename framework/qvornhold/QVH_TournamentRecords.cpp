// The tournament records as their headers lay them out.
#include "QC_ByteReader.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_TournamentInfo.h"
#include "QVH_TournamentMatch.h"
#include "QVH_TournamentParticipation.h"
#include "QVH_TournamentRecord.h"
#include "QVH_TournamentSummary.h"
#include "QVH_TournamentTable.h"

#include <cstring>

void QVH_TournamentSummary::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteLocStringChars(myName.GetText(), u16(myName.GetLength()));
	aMessage.WriteUInt(myTournamentId);
	aMessage.WriteUInt(mySecondNumber);
	for (u8 flag : myFlags)
		aMessage.WriteUChar(flag);
}

bool QVH_TournamentSummary::FromStream(QN_ReadMessage& aMessage)
{
	// The reads go straight into the members and stop at the first that fails, so a failure leaves
	// the earlier fields new and the later ones old.
	return aMessage.ReadLocStringChars(myName.GetBuffer(), NAME_CAPACITY) && aMessage.ReadUInt(myTournamentId)
		&& aMessage.ReadUInt(mySecondNumber) && aMessage.ReadUChar(myFlags[0]) && aMessage.ReadUChar(myFlags[1])
		&& aMessage.ReadUChar(myFlags[2]);
}

void QVH_TournamentParticipation::ToStream(QN_WriteMessage& aMessage) const
{
	mySummary.ToStream(aMessage);
	aMessage.WriteUInt(myParticipantNumber);
	aMessage.WriteLocStringChars(myParticipantName.GetText(), u16(myParticipantName.GetLength()));
	aMessage.WriteUInt(myFurtherNumber);
}

bool QVH_TournamentParticipation::FromStream(QN_ReadMessage& aMessage)
{
	// Must read in the order ToStream writes: the summary, the number, the name, the further
	// number.
	return mySummary.FromStream(aMessage) && aMessage.ReadUInt(myParticipantNumber)
		&& aMessage.ReadLocStringChars(myParticipantName.GetBuffer(), QVH_TournamentSummary::NAME_CAPACITY)
		&& aMessage.ReadUInt(myFurtherNumber);
}

void QVH_TournamentMatch::ToStream(QN_WriteMessage& aMessage) const
{
	// Sends the whole block, whatever length was received.
	aMessage.WriteRawData(myBlock, BLOCK_SIZE);
}

bool QVH_TournamentMatch::FromStream(QN_ReadMessage& aMessage)
{
	// Read into a zeroed local first: a shorter block then ends in zeros instead of bytes of the
	// previous match, and a failed read leaves myBlock untouched.
	u8 block[BLOCK_SIZE] = {};
	if (!aMessage.ReadRawData(block, BLOCK_SIZE))
		return false;
	std::memcpy(myBlock, block, BLOCK_SIZE);
	return true;
}

u32 QVH_TournamentMatch::PrivWord(u32 anOffset) const
{
	return QC_LoadU32LE(myBlock + anOffset);
}

void QVH_TournamentMatch::SetMatchValue(u32 aValue)
{
	// Offset 36 is the last word of the 40-byte block, the one GetMatchValue reads.
	QC_StoreU32LE(myBlock + 36, aValue);
}

bool QVH_TournamentInfo::ReadPart(QN_ReadMessage& aMessage, bool& aCompleteOut)
{
	aCompleteOut = false;
	u8 kind = 0;
	if (!aMessage.ReadUChar(kind))
		return false;
	// Derived from the stage count an earlier part stored: 3 stages give 7 matches, 6 give 63,
	// which is MAX_MATCHES, and none gives 0. A kind-0 part's own count therefore shows here from
	// the next part on.
	myMatchCount = (1u << myStageCount) - 1;
	if (kind == 0)
	{
		u8 stages = 0;
		if (!mySummary.FromStream(aMessage) || !aMessage.ReadUChar(stages) || stages > MAX_STAGES)
			return false;
		// Collected apart from the members so that a refused part leaves the old stage values; the
		// zeroed rest clears values left from a longer list.
		u64 values[STAGE_VALUE_ROOM] = {};
		for (u32 i = 0; i < stages; ++i)
		{
			if (!aMessage.ReadUInt64(values[i]))
				return false;
		}
		u8 participants = 0;
		if (!aMessage.ReadUChar(participants) || participants > MAX_PARTICIPANTS)
			return false;
		// Stored only now that both counts have passed their limits, since the other kinds use
		// them as loop bounds into fixed arrays.
		myStageCount = stages;
		std::memcpy(myStageValues, values, sizeof(values));
		myParticipantCount = participants;
		return true;
	}
	if (kind == 1)
	{
		// The part carries no count of its own; the one from the kind-0 part decides how much is
		// read, so that part has to come first.
		for (u32 i = 0; i < myParticipantCount; ++i)
		{
			Participant& participant = myParticipants[i];
			if (!aMessage.ReadUInt(participant.myParticipantId)
				|| !aMessage.ReadLocStringChars(participant.myName.GetBuffer(), QVH_TournamentSummary::NAME_CAPACITY))
				return false;
		}
		return true;
	}
	if (kind < 2 || kind > 5)
		return true;
	const u32 first = 16u * (kind - 2u);
	// Kind 5 starts at 48 and would end at 64, one past the array, hence the cut to 63.
	const u32 end = first + 16 < MAX_MATCHES ? first + 16 : MAX_MATCHES;
	bool lastFlag = false;
	// With 5 stages there are 31 matches: kind 3 reads 16 to 30 and finds the last one, while kind
	// 4 starts at 32, reads nothing and completes nothing.
	for (u32 index = first; index < end && index < myMatchCount; ++index)
	{
		for (u32& word : myMatches[index])
		{
			if (!aMessage.ReadUInt(word))
				return false;
		}
		lastFlag = index == myMatchCount - 1;
	}
	if (!lastFlag)
		return true;
	// The closing bytes follow only the part that held the last match; elsewhere they must not be
	// read.
	if (!aMessage.ReadUChar(myClosingBytes[0]) || !aMessage.ReadUChar(myClosingBytes[1]))
		return false;
	aCompleteOut = true;
	return true;
}

void QVH_TournamentTable::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt(u32(myEntries.Count()));
	for (s32 i = 0; i < myEntries.Count(); ++i)
	{
		aMessage.WriteUInt(myEntries[i].myFirst);
		aMessage.WriteUInt(myEntries[i].mySecond);
		aMessage.WriteUInt(myEntries[i].myThird);
	}
}

bool QVH_TournamentTable::FromStream(QN_ReadMessage& aMessage)
{
	// Emptied before the first read, so after a failure the table holds only entries of this
	// message.
	myEntries.RemoveAll();
	u32 count = 0;
	if (!aMessage.ReadUInt(count))
		return false;
	for (u32 i = 0; i < count; ++i)
	{
		Entry entry;
		// All three numbers are read before the duplicate check, as a dropped entry still takes
		// its place in the message.
		if (!aMessage.ReadUInt(entry.myFirst) || !aMessage.ReadUInt(entry.mySecond) || !aMessage.ReadUInt(entry.myThird))
			return false;
		bool knownFlag = false;
		for (s32 at = 0; at < myEntries.Count() && !knownFlag; ++at)
			knownFlag = myEntries[at].myFirst == entry.myFirst && myEntries[at].mySecond == entry.mySecond;
		// For a repeated pair the first entry's third number stays. A failed Add ends the read.
		if (!knownFlag && !myEntries.Add(entry))
			return false;
	}
	return true;
}

void QVH_TournamentRecord::ToStream(QN_WriteMessage& aMessage) const
{
	for (u32 word : myWords)
		aMessage.WriteUInt(word);
	aMessage.WriteUInt64(myValue);
}

bool QVH_TournamentRecord::FromStream(QN_ReadMessage& aMessage)
{
	for (u32& word : myWords)
	{
		if (!aMessage.ReadUInt(word))
			return false;
	}
	return aMessage.ReadUInt64(myValue);
}
