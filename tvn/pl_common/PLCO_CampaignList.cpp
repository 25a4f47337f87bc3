/*
 * Answers index and mission lookups on a loaded campaign list. The mission test scans the item
 * sets of the first two campaigns, counting mission items alone, and compares file names exactly.
 */
#include "PLCO_CampaignList.h"

#include "PLCO_Campaign.h"

#include <cstring>

namespace
{
	bool locHasMission(const PLCO_Campaign& aCampaign, const char* aMapFile)
	{
		const PLCO_Campaign::ItemSet& items = aCampaign.GetItemSet();
		for (s32 i = 0; i < items.GetNumItems(); ++i)
		{
			const PLCO_Campaign::Item* item = items.GetItem(i);
			if (item->myType == PLCO_Campaign::ITEM_MISSION && std::strcmp(item->myFile, aMapFile) == 0)
				return true;
		}
		return false;
	}
}

PLCO_CampaignList::~PLCO_CampaignList()
{
	PLCO_Campaign::DestroyList(*this);
}

PLCO_Campaign* PLCO_CampaignList::GetCampaign(u32 anIndex) const
{
	return anIndex < myCount ? &myCampaigns[anIndex] : nullptr;
}

bool PLCO_CampaignList::IsSecondCampaignOnlyMission(const char* aMapFile) const
{
	if (myCount < 2 || !aMapFile)
		return false;
	// A map listed in both campaigns gives false, as does one in neither.
	return locHasMission(myCampaigns[1], aMapFile) && !locHasMission(myCampaigns[0], aMapFile);
}
