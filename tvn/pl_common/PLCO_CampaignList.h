// The profile's campaign list: the campaign count and the owned array of
// entries that PLCO_Campaign::LoadList fills. The list destroys its entries
// when it goes. Main thread only.
#pragma once

#include "QC_Types.h"

class PLCO_Campaign;

struct PLCO_CampaignList
{
	PLCO_CampaignList() = default;
	~PLCO_CampaignList();
	PLCO_CampaignList(const PLCO_CampaignList&) = delete;
	PLCO_CampaignList& operator=(const PLCO_CampaignList&) = delete;

	// Null when anIndex is not below the count.
	PLCO_Campaign* GetCampaign(u32 anIndex) const;

	// True when there are at least two campaigns and aMapFile is the file of
	// a mission of the second that is no mission of the first (exact
	// comparison); such a map needs the second campaign's data installed.
	bool IsSecondCampaignOnlyMission(const char* aMapFile) const;

	u32 myCount = 0;
	PLCO_Campaign* myCampaigns = nullptr;
};
