// What the game wrapper reads of the AI's view of a unit type when it puts
// together a drop: the game's unit type id, the price for each role and the
// default price, the type's meta category and whether its data has an
// "AmphibiousTankMover". The AI's unit type container fills the rest of the
// view when it is built.
#pragma once

#include "QC_Types.h"

#include <utility>
#include <vector>

struct PL_CAI_Type
{
	u32 myGameTypeId = 0;
	// {role key (name hash of the role), price}, in data order.
	std::vector<std::pair<u32, s32>> myRoleCosts;
	s32 myDefaultCost = 0;
	s32 myMetaCategory = 0;
	bool myAmphibiousTankMoverFlag = false;

	// The price of the first entry of aRole, else the default price.
	s32 GetCostForRole(u32 aRole) const
	{
		for (const std::pair<u32, s32>& entry : myRoleCosts)
		{
			if (entry.first == aRole)
				return entry.second;
		}
		return myDefaultCost;
	}
};
