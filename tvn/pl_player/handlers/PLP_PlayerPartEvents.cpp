// The weapon, transport, garrison, repair, blower, bridge and special
// ability events of the player view. Many only check that their unit
// exists (the view's generic unit check: "failed to find unit %d" and
// false); the others reach the unit's parts: the multiple shooter and its
// shooters, the bridge layer. Unit ids name a unit only when below 512 and
// their slot holds one; nothing changes for a missing unit.
#include "PLP_Player.h"
#include "PLP_UnitFeedback.h"
#include "PLP_UnitRelations.h"

#include "PLCO_IGame.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLP_BridgeLayer.h"
#include "PLP_EffectContainer.h"
#include "PLP_MultipleShooter.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_Shooter.h"
#include "PLP_SquadContainer.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitSelection.h"
#include "QC_Debug.h"
#include "TVNP_SpecialAbility.h"

namespace
{
	// Bit 7 of a shooter number leaves the current weapon.
	constexpr u8 locKeepShooterBit = 0x80;
	// The horizontal distance beyond which a load order shows its pick-up
	// spot.
	constexpr f32 locPickupSpotDistance = 20.0f;
}

bool PLP_Player::PrivErrorFeedback(u16 aUnit)
{
	// Only the local player's units report; a missing unit plays nothing.
	PLP_Unit* unit = myUnitTable->GetUnit(aUnit);
	if (unit && unit->IsLocalPlayers())
		myUnitFeedback->PlayErrorFeedback(*unit);
	return true;
}

bool PLP_Player::PrivShooterAcquiredTarget(u16 aShooter, u16 aTargetUnit)
{
	PLP_Unit* unit = PrivFindUnit(aShooter, "PLP_Player::ShooterAcquiredTarget: unit '%d' did not exist.", true);
	if (!unit)
		return false;
	PLP_MultipleShooter* shooters = unit->GetMultipleShooter();
	if (!shooters)
		return false;
	const PLP_Unit* target = PrivFindUnit(aTargetUnit, "PLP_Player::ShooterAcquiredTarget: unit '%d' did not exist.", true);
	if (!target)
		return false;
	shooters->OnAcquiredTarget(u8(myPlayerTable.GetIndex(target->myOwner)));
	return true;
}

bool PLP_Player::PrivSwitchShooter(u16 aUnit, u8 aShooterNumber)
{
	PLP_Unit* unit = myUnitTable->GetUnit(aUnit);
	PLP_MultipleShooter* shooters = unit ? unit->GetMultipleShooter() : nullptr;
	if (!shooters)
		return false;
	if (!(aShooterNumber & locKeepShooterBit))
		(void)shooters->SetCurrentShooter(s32(aShooterNumber));
	return true;
}

bool PLP_Player::PrivShooterQueuedAttack(u16 aShooter, f32 aX, f32 aY, f32 aZ)
{
	PLP_Unit* unit = PrivFindUnit(aShooter, "PLP_Player::ShooterQueuedAttack: Failed: No unit (%d)", false);
	if (!unit)
		return false;
	return unit->AddQueuedOrder(1, QC_Vector3f(aX, aY, aZ));
}

bool PLP_Player::PrivSetShooterNumRounds(u16 aUnitId, u16 aShooterIndex, u16 aNumRounds)
{
	const PLP_Unit* unit = myUnitTable->GetUnit(aUnitId);
	PLP_Shooter* shooter = unit && unit->GetMultipleShooter() ? unit->GetMultipleShooter()->GetShooter(aShooterIndex) : nullptr;
	if (shooter)
		shooter->SetNumRounds(s32(aNumRounds));
	return true;
}

bool PLP_Player::PrivSetShooterAmmoType(u16 aUnitId, u16 aShooterIndex, u32 anAmmoName)
{
	const PLP_Unit* unit = myUnitTable->GetUnit(aUnitId);
	PLP_Shooter* shooter = unit && unit->GetMultipleShooter() ? unit->GetMultipleShooter()->GetShooter(aShooterIndex) : nullptr;
	if (shooter)
		(void)shooter->SetAmmoTypeByName(anAmmoName);
	return true;
}

bool PLP_Player::PrivContainerWillLoad(u16 aContainer, u16 aSquadId, f32 aX, f32 aY, f32 aZ)
{
	const PLP_PredefinedSquad* squad = mySquads->GetSquad(s32(aSquadId));
	if (squad)
	{
		// 2. Height differences do not count.
		const QC_Vector3f centre = squad->GetCenter();
		const f32 dx = centre.x - aX;
		const f32 dz = centre.z - aZ;
		if (dx * dx + dz * dz > locPickupSpotDistance * locPickupSpotDistance && mySelection)
			mySelection->ShowPickupSpotMarker(QC_Vector3f(aX, aY, aZ));
		// 3. Allies picked up in a match with other players.
		const PLP_Unit* member = squad->GetMemberCount() > 0 ? squad->GetMemberUnit(0) : nullptr;
		const PLP_Unit* container = myUnitTable->GetUnit(aContainer);
		if (member && container && member->myOwner != container->myOwner && !(myGame && myGame->IsSinglePlayer()))
			PostGameEvent(u"Picking up allies for transport", 10.0f);
	}
	return PrivUnitCheck(aContainer);
}

void PLP_Player::PrivInitUnitPartReports()
{
	// A squad all aboard its carrier: the last to board answers.
	myUnitRelations->myAllAboardVoice = [this](PLP_Unit& aUnit) {
		if (myUnitFeedback)
			myUnitFeedback->PlayAllAboardFeedback(aUnit);
	};
	// The local player's carriers tell the game who boards and leaves.
	myUnitRelations->myPlayerAction = [this](u32 anAction) {
		if (myGame)
			(void)myGame->PlayerAction(this, anAction);
	};
}

bool PLP_Player::PrivResidentWillEnterBuilding(u16 aResident, f32 anEnterX, f32 anEnterY, f32 anEnterZ)
{
	if (!myEnterBuildingMarkerEffect.empty())
		(void)myEffects->CreateGenericModel(myEnterBuildingMarkerEffect.c_str(), QC_Vector3f(anEnterX, anEnterY, anEnterZ),
			myEnterBuildingMarkerTimeToLive, QC_Vector3f(0.0f, 0.0f, 0.0f), nullptr, nullptr, -1);
	return PrivUnitCheck(aResident);
}

PLP_BridgeLayer* PLP_Player::PrivFindBridgeLayer(u16 aUnit, const char* anOrigin) const
{
	const PLP_Unit* unit = myUnitTable->GetUnit(aUnit);
	PLP_BridgeLayer* layer = unit ? unit->GetBridgeLayer() : nullptr;
	if (!layer)
		QC_ERROR("%s: unit '%d' did not exist.", anOrigin, s32(aUnit));
	return layer;
}

bool PLP_Player::PrivBridgeLayerWillLayBridge(u16 aUnit, f32 aHeading, f32 aX, f32 aY, f32 aZ)
{
	PLP_BridgeLayer* layer = PrivFindBridgeLayer(aUnit, "PLP_Player::BridgeLayerWillLayBridge");
	return layer && layer->WillLayBridge(QC_Vector3f(aX, aY, aZ), false, aHeading);
}

bool PLP_Player::PrivBridgeLayerIsBridge(u16 aUnit)
{
	PLP_BridgeLayer* layer = PrivFindBridgeLayer(aUnit, "PLP_Player::BridgeLayerIsBridge");
	if (!layer)
		return false;
	const PLP_Unit& unit = layer->GetUnit();
	return layer->WillLayBridge(unit.myPosition, true, unit.myHeading);
}

bool PLP_Player::PrivBridgeLayerWillRemoveBridge(u16 aUnit)
{
	PLP_BridgeLayer* layer = PrivFindBridgeLayer(aUnit, "PLP_Player::BridgeLayerWillRemoveBridge");
	return layer && layer->WillRemoveBridge();
}

bool PLP_Player::PrivSpecialAbilityEvent(u16 aUnitId, const char* anOrigin, s32 aKind, s32 anAbilityId, f32 aValue)
{
	PLP_Unit* unit = myUnitTable->GetUnit(aUnitId);
	if (!unit)
	{
		QC_ERROR("%s: unit '%d' did not exist.", anOrigin, s32(aUnitId));
		return false;
	}
	// A unit without abilities, or without that one (logged), changes nothing.
	TVNP_SpecialAbility* abilities = static_cast<TVNP_SpecialAbility*>(unit->GetSpecialAbility());
	if (!abilities)
		return true;
	const u32 id = u32(anAbilityId);
	switch (aKind)
	{
	case 0:
		(void)abilities->Enable(id);
		break;
	case 1:
		(void)abilities->Reset(id, aValue);
		break;
	case 2:
		(void)abilities->StartProcessing(id, aValue);
		break;
	default:
		(void)abilities->Pending(id);
		break;
	}
	return true;
}

bool PLP_Player::PrivDisableSpecialAbilities(u16 aUnitId, bool aDisableFlag)
{
	PLP_Unit* unit = myUnitTable->GetUnit(aUnitId);
	if (!unit)
		QC_ERROR("PLP_Player::DisableSpecialAbilities: unit '%d', didn't exist.", s32(aUnitId));
	else if (TVNP_SpecialAbility* abilities = static_cast<TVNP_SpecialAbility*>(unit->GetSpecialAbility()))
		abilities->Disable(aDisableFlag);
	return true;
}
