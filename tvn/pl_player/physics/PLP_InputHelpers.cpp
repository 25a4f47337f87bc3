/*
 * Orders unit types by cost and turns angles the short way round, treating a missing unit type or
 * player record as zero.
 */
#include "PLP_InputHelpers.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitType.h"

namespace
{
	constexpr double locTwoPiDouble = 6.283185307179586;
	constexpr f32 locInputPi = 3.1415927f;
	constexpr f32 locInputTwoPi = 6.2831855f;

	u32 CostFor(const PLCO_UnitType* aType, u32 aRole) { return aType ? u32(aType->GetCostForRole(aRole)) : 0u; }
}

f32 PLP_WrapAngle(f32 anAngle)
{
	if (double(anAngle) >= locTwoPiDouble)
		return f32(double(anAngle) - locTwoPiDouble);
	if (anAngle < 0.0f)
		return f32(double(anAngle) + locTwoPiDouble);
	return anAngle;
}

f32 PLP_InterpolateAngle(f32 aFrom, f32 aTo, f32 aFactor)
{
	// From 6.0 to 0.2 with factor 0.8 the gap exceeds pi, so the target becomes about 6.483; the
	// sum, 6.387, is wrapped to about 0.103 instead of swinging back through pi.
	if (aTo > aFrom && aTo - aFrom > locInputPi)
		return PLP_WrapAngle(aFrom + ((aTo - locInputTwoPi) - aFrom) * aFactor);
	if (aFrom > aTo && aFrom - aTo > locInputPi)
		return PLP_WrapAngle(aFrom + ((aTo + locInputTwoPi) - aFrom) * aFactor);
	return aFrom + (aTo - aFrom) * aFactor;
}

u32 PLP_GetLocalRole(const PLCO_PlayerInfoTable& aTable, u8 aSlot)
{
	const PLCO_PlayerInfo* record = aTable.GetPlayer(aSlot);
	return record ? record->myRoleId : 0u;
}

bool PLP_CompareUnitCost(const PLCO_UnitType* aFirst, const PLCO_UnitType* aSecond, u32 aRole)
{
	return CostFor(aFirst, aRole) < CostFor(aSecond, aRole);
}
