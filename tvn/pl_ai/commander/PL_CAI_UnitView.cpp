/*
 * Gives the commander code read access to a game unit through static functions, so that callers
 * such as PL_CAI_EnemyGroup need not include the unit's own header. Most functions return one
 * field as it is; PathType and IsCombatType go through the unit's type and cope with a unit that
 * has none.
 */
#include "PL_CAI_UnitView.h"

#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Type.h"

u16 PL_CAI_UnitView::Id(const PL_CAI_GameUnit& aUnit) { return aUnit.myId; }
f32 PL_CAI_UnitView::X(const PL_CAI_GameUnit& aUnit) { return aUnit.myPosition.x; }
f32 PL_CAI_UnitView::Z(const PL_CAI_GameUnit& aUnit) { return aUnit.myPosition.z; }
s32 PL_CAI_UnitView::Team(const PL_CAI_GameUnit& aUnit) { return aUnit.myTeam; }
s32 PL_CAI_UnitView::OwnerKey(const PL_CAI_GameUnit& aUnit) { return s32(aUnit.myOwner); }
const PL_CAI_Type* PL_CAI_UnitView::Type(const PL_CAI_GameUnit& aUnit) { return aUnit.myType; }
s32 PL_CAI_UnitView::Health(const PL_CAI_GameUnit& aUnit) { return aUnit.myHealth; }
u32 PL_CAI_UnitView::StartingHealth(const PL_CAI_GameUnit& aUnit) { return u32(aUnit.GetMaxHealth()); }
f32 PL_CAI_UnitView::Heading(const PL_CAI_GameUnit& aUnit) { return aUnit.myHeading; }
f32 PL_CAI_UnitView::Speed(const PL_CAI_GameUnit& aUnit) { return aUnit.myMeasuredSpeed; }
bool PL_CAI_UnitView::HasBeenSeen(const PL_CAI_GameUnit& aUnit) { return aUnit.myHasBeenSeenFlag; }
f32 PL_CAI_UnitView::LastSeenTime(const PL_CAI_GameUnit& aUnit) { return aUnit.myLastSeenTime; }
f32 PL_CAI_UnitView::LastFireTime(const PL_CAI_GameUnit& aUnit) { return aUnit.myLastFireTime; }
s32 PL_CAI_UnitView::FortificationId(const PL_CAI_GameUnit& aUnit) { return aUnit.myFortificaitonId; }
s32 PL_CAI_UnitView::AttackTargetId(const PL_CAI_GameUnit& aUnit) { return aUnit.myTargetId; }
// An objective of -1 means that none is forced.
bool PL_CAI_UnitView::HasForcedObjective(const PL_CAI_GameUnit& aUnit) { return aUnit.myForcedObjective != -1; }

s32 PL_CAI_UnitView::PathType(const PL_CAI_GameUnit& aUnit)
{
	const PL_CAI_Type* type = Type(aUnit);
	// A unit without a type falls into MOVEMENT_OTHER, so the path type 3 tests of
	// PL_CAI_EnemyGroup count it.
	return type ? type->myMovementClass : PL_CAI_Type::MOVEMENT_OTHER;
}

bool PL_CAI_UnitView::IsCombatType(const PL_CAI_GameUnit& aUnit)
{
	const PL_CAI_Type* type = Type(aUnit);
	// Either flag is enough: an unarmed type that captures zones is a combat type too.
	return type && (type->myHasShooterFlag || type->myIsZoneCapturerFlag);
}
