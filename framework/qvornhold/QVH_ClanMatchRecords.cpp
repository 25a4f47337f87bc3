// The records of clan matches, groups' servers and match invitations, as
// their headers lay them out.
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_CanPlayClanMatchRequest.h"
#include "QVH_CanPlayClanMatchResponse.h"
#include "QVH_ClanMatchChallenge.h"
#include "QVH_GameServerReservation.h"
#include "QVH_MatchChallengeResponse.h"
#include "QVH_MatchInvite.h"
#include "QVH_MatchInviteResponse.h"
#include "QVH_MatchServerAck.h"

namespace
{
// Reads one byte as a flag. Any value but 0 counts as true, so a 2 is accepted and would be
// written back as 1. When the read fails, aFlagOut keeps its old value.
bool ReadFlag(QN_ReadMessage& aMessage, bool& aFlagOut)
{
	u8 byte = 0;
	if (!aMessage.ReadUChar(byte))
		return false;
	aFlagOut = byte != 0;
	return true;
}
} // namespace

void QVH_ClanMatchChallenge::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteLocStringChars(myClanName.GetText(), u16(myClanName.GetLength()));
	aMessage.WriteUInt64(myMapHash);
	aMessage.WriteUChar(myFlag);
	aMessage.WriteUInt(myCookie);
	aMessage.WriteUInt(myChallengerId);
	aMessage.WriteUInt(myChallengedId);
	aMessage.WriteUInt(myServerId);
	aMessage.WriteUInt(myFurtherValue);
	aMessage.WriteUChar(myFurtherByte);
	aMessage.WriteUChar(myFactionOne);
	aMessage.WriteUChar(myFactionTwo);
	aMessage.WriteUChar(myTeamSize);
}

bool QVH_ClanMatchChallenge::FromStream(QN_ReadMessage& aMessage)
{
	// The && chain runs left to right and stops at the first failure, so its order is the wire
	// order and must change together with ToStream. After a failure the fields before the failing
	// one hold new values and those behind it their old ones.
	return aMessage.ReadLocStringChars(myClanName.GetBuffer(), NAME_CAPACITY) && aMessage.ReadUInt64(myMapHash)
		&& aMessage.ReadUChar(myFlag) && aMessage.ReadUInt(myCookie) && aMessage.ReadUInt(myChallengerId)
		&& aMessage.ReadUInt(myChallengedId) && aMessage.ReadUInt(myServerId) && aMessage.ReadUInt(myFurtherValue)
		&& aMessage.ReadUChar(myFurtherByte) && aMessage.ReadUChar(myFactionOne) && aMessage.ReadUChar(myFactionTwo)
		&& aMessage.ReadUChar(myTeamSize);
}

void QVH_MatchChallengeResponse::ToStream(QN_WriteMessage& aMessage) const
{
	// Shorter than the challenge: no clan name, map hash or challenged id goes out, and the code
	// comes last.
	aMessage.WriteUInt(myCookie);
	aMessage.WriteUInt(myChallengerId);
	aMessage.WriteUInt(myServerId);
	aMessage.WriteUInt(myFurtherValue);
	aMessage.WriteUChar(myFactionOne);
	aMessage.WriteUChar(myFactionTwo);
	aMessage.WriteUChar(myCode);
}

bool QVH_MatchChallengeResponse::FromStream(QN_ReadMessage& aMessage)
{
	return aMessage.ReadUInt(myCookie) && aMessage.ReadUInt(myChallengerId) && aMessage.ReadUInt(myServerId)
		&& aMessage.ReadUInt(myFurtherValue) && aMessage.ReadUChar(myFactionOne) && aMessage.ReadUChar(myFactionTwo)
		&& aMessage.ReadUChar(myCode);
}

void QVH_MatchInvite::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt64(myMapHash);
	aMessage.WriteUInt(myMatchType);
	aMessage.WriteUInt(myInviterId);
	aMessage.WriteUInt(myOpposingLeaderId);
	aMessage.WriteUInt(myInvitedId);
	aMessage.WriteUInt(myMatchId);
	aMessage.WriteUInt(myServerId);
	aMessage.WriteUInt(myPassword);
	aMessage.WriteUInt(myOpposingClanId);
	aMessage.WriteUChar(myInviterFaction);
	aMessage.WriteUChar(myOpposingFaction);
	aMessage.WriteUChar(myTeamSize);
	// Sent as a byte of 1 or 0, the form ReadFlag turns back into a bool.
	aMessage.WriteUChar(myHostFlag ? 1 : 0);
	// The name closes this record, whereas in a challenge it comes first.
	aMessage.WriteLocStringChars(myOpposingClanName.GetText(), u16(myOpposingClanName.GetLength()));
}

bool QVH_MatchInvite::FromStream(QN_ReadMessage& aMessage)
{
	return aMessage.ReadUInt64(myMapHash) && aMessage.ReadUInt(myMatchType) && aMessage.ReadUInt(myInviterId)
		&& aMessage.ReadUInt(myOpposingLeaderId) && aMessage.ReadUInt(myInvitedId) && aMessage.ReadUInt(myMatchId)
		&& aMessage.ReadUInt(myServerId) && aMessage.ReadUInt(myPassword) && aMessage.ReadUInt(myOpposingClanId)
		&& aMessage.ReadUChar(myInviterFaction) && aMessage.ReadUChar(myOpposingFaction)
		&& aMessage.ReadUChar(myTeamSize) && ReadFlag(aMessage, myHostFlag)
		&& aMessage.ReadLocStringChars(myOpposingClanName.GetBuffer(), NAME_CAPACITY);
}

void QVH_MatchInviteResponse::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt(myProfileId);
	aMessage.WriteUChar(myAcceptedFlag ? 1 : 0);
	aMessage.WriteUChar(myDeclineReason);
}

bool QVH_MatchInviteResponse::FromStream(QN_ReadMessage& aMessage)
{
	// The decline reason is on the wire for an accepted invitation too, so it is read whatever the
	// flag says.
	return aMessage.ReadUInt(myProfileId) && ReadFlag(aMessage, myAcceptedFlag) && aMessage.ReadUChar(myDeclineReason);
}

void QVH_GameServerReservation::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt(myCookie);
	aMessage.WriteUInt(myServerId);
	// The count travels as one byte, so a longer list is cut: of 300 hashes the first 255 go out.
	// Without the cap, u8(300) would announce 44 while 300 hashes followed, and the reader would
	// take the rest for later data.
	const s32 count = myMapHashes.Count() < 255 ? myMapHashes.Count() : 255;
	aMessage.WriteUChar(u8(count));
	// Runs to the capped count, not to Count(), so the hashes sent match the byte before them.
	for (s32 i = 0; i < count; ++i)
		aMessage.WriteUInt64(myMapHashes[i]);
}

bool QVH_GameServerReservation::FromStream(QN_ReadMessage& aMessage)
{
	// Cleared before the first read, so even a message that fails at the cookie leaves no hashes
	// of an earlier reservation.
	myMapHashes.RemoveAll();
	u8 count = 0;
	if (!aMessage.ReadUInt(myCookie) || !aMessage.ReadUInt(myServerId) || !aMessage.ReadUChar(count))
		return false;
	for (u32 i = 0; i < count; ++i)
	{
		u64 hash = 0;
		// The count needs no check of its own, since a byte holds neither a negative number nor
		// more than 255.
		if (!aMessage.ReadUInt64(hash) || !myMapHashes.Add(hash))
			return false;
	}
	return true;
}

void QVH_MatchServerAck::ToStream(QN_WriteMessage& aMessage) const
{
	// Although named unused, the field has its place on the wire; without it the reader would take
	// the cookie for this value.
	aMessage.WriteUInt(myUnused);
	aMessage.WriteUInt(myCookie);
	aMessage.WriteUChar(myPositiveFlag ? 1 : 0);
}

bool QVH_MatchServerAck::FromStream(QN_ReadMessage& aMessage)
{
	return aMessage.ReadUInt(myUnused) && aMessage.ReadUInt(myCookie) && ReadFlag(aMessage, myPositiveFlag);
}

void QVH_CanPlayClanMatchRequest::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt(myKind);
	aMessage.WriteUInt(u32(myProfileIds.Count()));
	for (s32 i = 0; i < myProfileIds.Count(); ++i)
		aMessage.WriteUInt(myProfileIds[i]);
}

bool QVH_CanPlayClanMatchRequest::FromStream(QN_ReadMessage& aMessage)
{
	myProfileIds.RemoveAll();
	u32 count = 0;
	// A count above MAX_IDS is refused before any id is read, leaving the list empty; exactly
	// MAX_IDS passes. The list is not shortened, as a reservation's is on writing.
	if (!aMessage.ReadUInt(myKind) || !aMessage.ReadUInt(count) || count > MAX_IDS)
		return false;
	for (u32 i = 0; i < count; ++i)
	{
		u32 id = 0;
		if (!aMessage.ReadUInt(id) || !myProfileIds.Add(id))
			return false;
	}
	return true;
}

void QVH_CanPlayClanMatchResponse::ToStream(QN_WriteMessage& aMessage) const
{
	aMessage.WriteUInt(myKind);
	aMessage.WriteUInt(myNumber);
	aMessage.WriteUInt(u32(myEntries.Count()));
	// Each id is followed at once by its own flag, so the reader must take them in pairs, not as
	// two lists.
	for (s32 i = 0; i < myEntries.Count(); ++i)
	{
		aMessage.WriteUInt(myEntries[i].myProfileId);
		aMessage.WriteUChar(myEntries[i].myMayPlayFlag ? 1 : 0);
	}
}

bool QVH_CanPlayClanMatchResponse::FromStream(QN_ReadMessage& aMessage)
{
	myEntries.RemoveAll();
	u32 count = 0;
	// The count has no upper limit here; one larger than the message can fill fails at the first
	// entry that is missing.
	if (!aMessage.ReadUInt(myKind) || !aMessage.ReadUInt(myNumber) || !aMessage.ReadUInt(count))
		return false;
	for (u32 i = 0; i < count; ++i)
	{
		Entry entry;
		// The entry is added only after both its parts were read, so a message ending between id
		// and flag adds no half-filled entry.
		if (!aMessage.ReadUInt(entry.myProfileId) || !ReadFlag(aMessage, entry.myMayPlayFlag) || !myEntries.Add(entry))
			return false;
	}
	return true;
}
