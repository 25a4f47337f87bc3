// The friends ladder over the server tracker: the request (message 185)
// names the local player's friends, the answer (message 186, handed over by
// the tracker) gives each friend's score.
//
//   185 out  u32 request id, u32 count n, n x u32 profile id (n <= 640)
//   186 in   u32 request id, u32 count n, n x {u32 profile id, u32 score}
//
// A request of more than 640 friends logs "too many friends in this
// FriendsLadderReq, bailing out" and writes nothing. An answer reads entry
// by entry (its count is not trusted for room) and fails at the first
// missing field, keeping the entries read so far.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class QN_ReadMessage;
class QN_WriteMessage;

class QVH_FriendsLadderProtocol
{
public:
	static constexpr u16 REQUEST_NUMBER = 185;
	static constexpr u16 ANSWER_NUMBER = 186;
	static constexpr s32 MAX_FRIENDS = 640;

	class FriendsLadderReq
	{
	public:
		FriendsLadderReq();

		// A profile already named is not added again.
		void AddFriend(u32 aProfileId);
		// The whole message 185, its number included.
		void ToStream(QN_WriteMessage& aMessage) const;

		u32 myRequestId;
		QC_GrowingArray<u32> myProfileIds;
	};

	class FriendsLadderRsp
	{
	public:
		struct Entry
		{
			u32 myProfileId;
			u32 myScore;
		};

		FriendsLadderRsp();

		// The fields of message 186 after its number.
		[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage);
		void AddEntry(u32 aProfileId, u32 aScore);
		// Highest score first; equal scores keep their order.
		void SortByScore();

		u32 myRequestId;
		QC_GrowingArray<Entry> myEntries;
	};
};
