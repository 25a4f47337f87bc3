// PLP_UnitPresentation_StandIn: the building presentation (the client
// buildings' occupants, the physical representations' physics cache) until it exists.
// It offers only what the player view's built events call and does nothing;
// where it answers, it answers as a presentation with nothing to show: every
// building key is taken as a building. Main thread only.
#pragma once

#include "PLP_BuildingRelations.h"
#include "QC_Types.h"

#include <set>
#include <string>

class PLP_UnitPresentation_StandIn : public PLP_BuildingRelations::Occupants
{
public:
	// The building container.
	bool IsBuilding(s32 /*aBuilding*/) const { return true; }
	void AddOccupants(s32 /*aBuilding*/, u32 /*aCount*/, const u16* /*someUnits*/) override {}
	void UnitEnteredBuilding(u16 /*aUnit*/, s32 /*aBuilding*/) override {}
	void RemoveOccupant(s32 /*aBuilding*/, u16 /*aUnit*/) override {}
	void RemoveOccupantQuiet(s32 /*aBuilding*/, u16 /*aUnit*/) override {}

	// The physical representations' cache of physics data: an entry per
	// file (kept lower-cased), made on the first call; always an entry.
	bool FindOrCreatePhysCacheEntry(const char* aFile)
	{
		myPhysCache.insert(PrivPhysKey(aFile));
		return true;
	}
	bool HasPhysCacheEntry(const char* aFile) const { return myPhysCache.count(PrivPhysKey(aFile)) > 0; }

private:
	static std::string PrivPhysKey(const char* aFile)
	{
		std::string key(aFile ? aFile : "");
		for (char& c : key)
			c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
		return key;
	}

	std::set<std::string> myPhysCache;
};
