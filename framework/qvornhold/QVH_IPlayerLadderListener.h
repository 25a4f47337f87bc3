// QVH_IPlayerLadderListener: a page of the player ladder over the server
// tracker (asked with QVH_ServerTracker::GetPlayerLadder), given whole once
// its last message came. Listeners tell their pages apart by request id.
#pragma once

#include "QC_Types.h"
#include "QVH_Profile.h"

#include <vector>

class QVH_IPlayerLadderListener
{
public:
	struct Page
	{
		struct Entry
		{
			// Its profile id is NO_PROFILE until its record arrived.
			QVH_Profile myProfile;
			u32 myScore = 0;
		};
		static constexpr u32 NO_PROFILE = 0xFFFFFFFFu;

		u32 myFirstPlace = 0;
		u32 myRequestId = 0;
		u32 myTotal = 0;
		bool myDoneFlag = false;
		std::vector<Entry> myEntries;
	};

	virtual ~QVH_IPlayerLadderListener() = default;
	virtual void ReceivePlayerLadder(const Page& aPage) = 0;
};
