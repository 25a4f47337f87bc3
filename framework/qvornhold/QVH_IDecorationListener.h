// QVH_IDecorationListener: medals and badges of a player, medals of a clan,
// over the server tracker (QVH_ServerTracker::GetPlayerMedals and the
// others).
//
// A list on the wire: u32 profile or clan id, u32 number of entries, and a
// raw block of at most 1024 bytes (zero-filled to 1024): entry i is bits
// 4i to 4i+3 of the block (bit k is bit k mod 8 of byte k div 8), its level
// (0 none, 1 bronze, 2 silver, 3 gold) in the low two, its stars (0-3) in
// the high two. The block holds 2048 entries; a list that announces more
// is cut there.
#pragma once

#include "QC_Types.h"

#include <vector>

class QN_ReadMessage;

class QVH_IDecorationListener
{
public:
	struct DecorationList
	{
		struct Entry
		{
			u8 myLevel = 0;
			u8 myStars = 0;
		};
		static constexpr u32 BLOCK_BYTES = 1024;
		static constexpr u32 MAX_ENTRIES = BLOCK_BYTES * 8 / 4;

		[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage);

		u32 myId = 0;
		std::vector<Entry> myEntries;
	};

	virtual ~QVH_IDecorationListener() = default;
	virtual void ReceivePlayerMedals(const DecorationList& aList) = 0;
	virtual void ReceivePlayerBadges(const DecorationList& aList) = 0;
	virtual void ReceiveClanMedals(const DecorationList& aList) = 0;
};
