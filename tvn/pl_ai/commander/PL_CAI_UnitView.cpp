#include "PL_CAI_UnitView.h"

#include "PL_AIPlayerContainer.h"
#include "PL_CAI_BaseTypeContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_GameObjectContainer.h"
#include "PL_CAI_Type.h"

#include <numbers>

namespace
{
	const PL_CAI_BaseTypeContainer* locUnitViewTypes()
	{
		const PL_CAI_BotContainer* bots = dynamic_cast<const PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
		return bots ? bots->GetTypes() : nullptr;
	}
}

u16 PL_CAI_UnitView::Id(const PL_CAI_GameUnit& aUnit) { return aUnit.myId; }
f32 PL_CAI_UnitView::X(const PL_CAI_GameUnit& aUnit) { return aUnit.myPosition.x; }
f32 PL_CAI_UnitView::Y(const PL_CAI_GameUnit& aUnit) { return aUnit.myPosition.y; }
f32 PL_CAI_UnitView::Z(const PL_CAI_GameUnit& aUnit) { return aUnit.myPosition.z; }
s32 PL_CAI_UnitView::Team(const PL_CAI_GameUnit& aUnit) { return aUnit.myTeam; }
s32 PL_CAI_UnitView::OwnerKey(const PL_CAI_GameUnit& aUnit) { return s32(aUnit.myOwner); }

const PL_CAI_Type* PL_CAI_UnitView::Type(const PL_CAI_GameUnit& aUnit)
{
	const PL_CAI_BaseTypeContainer* types = locUnitViewTypes();
	return types ? types->GetType(aUnit.myAIType) : nullptr;
}

s32 PL_CAI_UnitView::Health(const PL_CAI_GameUnit& aUnit) { return aUnit.myHealth; }
u32 PL_CAI_UnitView::StartingHealth(const PL_CAI_GameUnit& aUnit) { return u32(aUnit.myHealth > 0 ? aUnit.myHealth : 0); }
f32 PL_CAI_UnitView::Heading(const PL_CAI_GameUnit& aUnit) { return f32(aUnit.myPackedHeading) * (2.0f * std::numbers::pi_v<f32> / 256.0f); }
f32 PL_CAI_UnitView::Speed(const PL_CAI_GameUnit& aUnit) { return f32(aUnit.myPackedSpeed); }
bool PL_CAI_UnitView::IsVisible(const PL_CAI_GameUnit& aUnit) { return aUnit.myVisibleFlag; }
bool PL_CAI_UnitView::HasBeenSeen(const PL_CAI_GameUnit& aUnit) { return aUnit.myVisibleFlag; }
f32 PL_CAI_UnitView::LastSeenTime(const PL_CAI_GameUnit&) { return 0.0f; }
f32 PL_CAI_UnitView::LastFireTime(const PL_CAI_GameUnit& aUnit) { return aUnit.myLastFireTime; }
s32 PL_CAI_UnitView::FortificationId(const PL_CAI_GameUnit&) { return -1; }
s32 PL_CAI_UnitView::SquadId(const PL_CAI_GameUnit&) { return -1; }
s32 PL_CAI_UnitView::AttackTargetId(const PL_CAI_GameUnit&) { return -1; }
bool PL_CAI_UnitView::HasForcedObjective(const PL_CAI_GameUnit& aUnit) { return aUnit.myForcedObjective != -1; }

s32 PL_CAI_UnitView::PathType(const PL_CAI_GameUnit& aUnit)
{
	const PL_CAI_Type* type = Type(aUnit);
	return type ? type->myMovementClass : PL_CAI_Type::MOVEMENT_OTHER;
}

bool PL_CAI_UnitView::IsCombatType(const PL_CAI_GameUnit& aUnit)
{
	const PL_CAI_Type* type = Type(aUnit);
	return type && (type->myHasShooterFlag || type->myIsZoneCapturerFlag);
}
