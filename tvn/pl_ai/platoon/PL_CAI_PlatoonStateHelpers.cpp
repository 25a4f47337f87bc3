#include "PL_CAI_PlatoonStateHelpers.h"

#include "PL_AIPlayerContainer.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_State.h"
#include "PL_CAI_Type.h"

#include <algorithm>

namespace
{
	constexpr f32 locFarReach = 100000.0f;

	f32 locReach(const std::vector<PL_CAI_GameUnit*>& someUnits)
	{
		f32 reach = -1.0f;
		for (const PL_CAI_GameUnit* unit : someUnits)
		{
			const PL_CAI_Type* type = unit ? unit->myType : nullptr;
			if (!type)
				continue;
			const s32 main = type->myBestShooterIndex;
			const f32 weaponRange = main >= 0 && size_t(main) < type->myShooters.size() ? type->myShooters[size_t(main)].myMaxRange : 0.0f;
			const f32 d = weaponRange > 0.0f && weaponRange <= type->myViewRange ? weaponRange : type->myViewRange;
			reach = std::max(reach, d);
		}
		return reach;
	}
}

s32 PL_CAI_PlatoonStateHelpers::GetPositioningKey(s32 aClass)
{
	switch (aClass)
	{
	case 0:
		return 3;
	case 1:
		return 4;
	case 2:
		return 2;
	case 3:
		return 6;
	case 4:
		return 7;
	default:
		return 9;
	}
}

void PL_CAI_PlatoonStateHelpers::GetRangeBand(s32 aKind, const PL_CAI_CommanderAI_Data& aData, const std::vector<PL_CAI_GameUnit*>& someUnits, f32 anX,
	f32 aY, f32& aMinimum, f32& aMaximum)
{
	const bool singlePlayerFlag = aData.GetSetup().mySinglePlayerFlag;
	switch (aKind)
	{
	case 0:
		aMinimum = 0.0f;
		aMaximum = anX;
		return;
	case 1:
		aMinimum = anX + 5.0f;
		aMaximum = anX + (singlePlayerFlag ? 35.0f : 25.0f);
		return;
	case 2:
		if (!singlePlayerFlag)
		{
			aMinimum = anX + 30.0f;
			aMaximum = anX + 60.0f;
			return;
		}
		{
			const f32 reach = locReach(someUnits);
			if (reach >= locFarReach)
			{
				aMinimum = 0.0f;
				aMaximum = 0.0f;
				return;
			}
			aMinimum = reach - 20.0f;
			aMaximum = reach;
		}
		return;
	case 3:
		aMinimum = aY + 10.0f;
		aMaximum = aY + 30.0f;
		return;
	default:
		return;
	}
}

void PL_CAI_PlatoonStateHelpers::RefreshEscortSupport(PL_CAI_Platoon_State& aState)
{
	PL_CAI_Platoon* platoon = aState.GetPlatoon();
	if (!platoon || platoon->myMission.myMissionType != PL_CAI_Platoon::MISSION_AIR_ESCORT)
		return;
	PL_CAI_Mission& mission = platoon->myMission;
	f32 x = -1.0f;
	f32 z = -1.0f;
	s32 value = -1;
	const PL_AIPlayerContainer* container = PL_AIPlayerContainer::ourInstance;
	const PL_CAI_GameWrapper* wrapper = platoon->GetGameWrapper();
	if (!container || !wrapper || !container->FindPositionReport(wrapper->GetOwnTeam(), mission.myTargetId, x, z, value))
	{
		x = -1.0f;
		z = -1.0f;
		value = -1;
	}
	mission.mySupportPosition[0] = x;
	mission.mySupportPosition[1] = z;
	mission.mySupportReportValue = value;
}
