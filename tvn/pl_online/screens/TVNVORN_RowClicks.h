// TVNVORN_RowClicks: the double click of the online screens' lists: two
// clicks on rows with the same id less than 500 ms apart on the online clock
// (QVH_Clock). Each click remembers its row's id and its time.
#pragma once

#include "QC_Types.h"
#include "QVH_Clock.h"

struct TVNVORN_RowClicks
{
	static constexpr u32 DOUBLE_CLICK_MS = 500;

	// A click on the row of anId; true when it is the second of two.
	bool Click(u32 anId)
	{
		const u32 now = QVH_Clock::Get().GetMilliseconds();
		const bool twice = myClickedFlag && anId == myLastId && now - myLastTime < DOUBLE_CLICK_MS;
		myClickedFlag = true;
		myLastId = anId;
		myLastTime = now;
		return twice;
	}

	u32 myLastId = 0;
	u32 myLastTime = 0;
	bool myClickedFlag = false;
};
