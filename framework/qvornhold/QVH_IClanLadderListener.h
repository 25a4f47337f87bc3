// QVH_IClanLadderListener: the clan ladder over the server tracker (asked
// with QVH_ServerTracker::GetClanLadder): one call a place, then the end;
// the winning streaks come on their own.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"

#include <vector>

class QVH_IClanLadderListener
{
public:
	struct LadderEntry
	{
		QC_StaticLocString<33> myName;
		QC_StaticLocString<12> myTag;
		u32 myClanId = 0;
	};
	struct WinningStreak
	{
		u32 myClanId = 0;
		QC_StaticLocString<33> myName;
		u32 myStreak = 0;
	};

	virtual ~QVH_IClanLadderListener() = default;
	virtual void ReceiveClanLadderEntry(u32 aPlace, u32 aTotal, u32 aScore, const LadderEntry& anEntry) = 0;
	virtual void ReceiveClanLadderEnd() = 0;
	virtual void ReceiveWinningStreaks(const std::vector<WinningStreak>& someStreaks) = 0;
};
