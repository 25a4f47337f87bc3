/*
 * Builds the friends ladder request and takes its answer apart. A request collects distinct
 * profile ids through AddFriend and ToStream then writes it whole; the answer is filled by
 * FromStream or AddEntry and put in order by SortByScore, which neither of them calls.
 */
#include "QVH_FriendsLadderProtocol.h"

#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

#include <algorithm>

namespace
{
constexpr s32 LADDER_ROOM = 32;
} // namespace

QVH_FriendsLadderProtocol::FriendsLadderReq::FriendsLadderReq() : myRequestId(0)
{
	(void)myProfileIds.Init(LADDER_ROOM, LADDER_ROOM);
}

void QVH_FriendsLadderProtocol::FriendsLadderReq::AddFriend(u32 aProfileId)
{
	for (s32 i = 0; i < myProfileIds.Count(); ++i)
	{
		if (myProfileIds[i] == aProfileId)
			return;
	}
	(void)myProfileIds.Add(aProfileId);
}

void QVH_FriendsLadderProtocol::FriendsLadderReq::ToStream(QN_WriteMessage& aMessage) const
{
	// Checked before the delimiter is written, so a refused request leaves no half message behind.
	// Exactly 640 friends still pass.
	if (myProfileIds.Count() > MAX_FRIENDS)
	{
		QC_ERROR("too many friends in this FriendsLadderReq, bailing out");
		return;
	}
	aMessage.WriteDelimiter(REQUEST_NUMBER);
	aMessage.WriteUInt(myRequestId);
	aMessage.WriteUInt(u32(myProfileIds.Count()));
	for (s32 i = 0; i < myProfileIds.Count(); ++i)
		aMessage.WriteUInt(myProfileIds[i]);
}

QVH_FriendsLadderProtocol::FriendsLadderRsp::FriendsLadderRsp() : myRequestId(0)
{
	(void)myEntries.Init(LADDER_ROOM, LADDER_ROOM);
}

bool QVH_FriendsLadderProtocol::FriendsLadderRsp::FromStream(QN_ReadMessage& aMessage)
{
	u32 count = 0;
	if (!aMessage.ReadUInt(myRequestId) || !aMessage.ReadUInt(count))
		return false;
	// Entries are appended to those already in myEntries; a count larger than the data ends at the
	// first failed read.
	for (u32 i = 0; i < count; ++i)
	{
		Entry entry = {};
		if (!aMessage.ReadUInt(entry.myProfileId) || !aMessage.ReadUInt(entry.myScore))
			return false;
		(void)myEntries.Add(entry);
	}
	return true;
}

void QVH_FriendsLadderProtocol::FriendsLadderRsp::AddEntry(u32 aProfileId, u32 aScore)
{
	(void)myEntries.Add(Entry{aProfileId, aScore});
}

void QVH_FriendsLadderProtocol::FriendsLadderRsp::SortByScore()
{
	// The strict comparison keeps ties in place: scores 5, 9, 5 become 9, 5, 5 with the earlier 5
	// still ahead.
	std::stable_sort(myEntries.GetData(), myEntries.GetData() + myEntries.Count(),
		[](const Entry& aFirst, const Entry& aSecond) { return aFirst.myScore > aSecond.myScore; });
}
