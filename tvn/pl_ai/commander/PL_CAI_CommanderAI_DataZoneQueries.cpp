// The commander data's questions about a zone's sub-areas that the zone
// missions ask: whether someone else already covers a sub-area.
#include "PL_CAI_CommanderAI_Data.h"

#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_UnitView.h"

namespace
{
	// A missing unit, one without a type and one that cannot capture zones all count as not there.
	// The edge is included: with a radius of 10, offsets of 6 and 8 still match.
	bool locCapturerWithin(const PL_CAI_GameUnit* aUnit, f32 anX, f32 aZ, f32 aRadius)
	{
		const PL_CAI_Type* type = aUnit ? PL_CAI_UnitView::Type(*aUnit) : nullptr;
		if (!type || !type->myIsZoneCapturerFlag)
			return false;
		const f32 dx = PL_CAI_UnitView::X(*aUnit) - anX;
		const f32 dz = PL_CAI_UnitView::Z(*aUnit) - aZ;
		return dx * dx + dz * dz <= aRadius * aRadius;
	}
}

// Asks the bot's other platoons first, then the teammates' units. The excluded id lets a platoon
// ask without finding itself, and own units outside any platoon are not considered.
bool PL_CAI_CommanderAI_Data::FriendlyCapturerNear(f32 anX, f32 aZ, f32 aRadius, s32 anExcludedPlatoonId) const
{
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : myPlatoons)
	{
		if (!platoon || platoon->GetId() == anExcludedPlatoonId)
			continue;
		for (const PL_CAI_GameUnit* unit : platoon->myUnits)
		{
			if (locCapturerWithin(unit, anX, aZ, aRadius))
				return true;
		}
	}
	for (const PL_CAI_GameUnit* unit : myTeammateUnits)
	{
		if (locCapturerWithin(unit, anX, aZ, aRadius))
			return true;
	}
	return false;
}
