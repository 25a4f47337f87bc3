// The unit's parts: making them from the registry and telling them that the
// unit was destroyed or restored.
#include "PLG_Unit.h"

#include "PLCO_UnitType.h"
#include "PLG_UnitOwnParts.h"
#include "PLG_UnitParasite.h"
#include "PLG_UnitParasiteRegistry.h"
#include "QC_Debug.h"

// Returns true both for a part that was made and for an entry that was skipped; false means the
// infestation has failed. The tests run from unknown to refused to already filled to no factory,
// so the factory is called only when a part is wanted.
bool PLG_Unit::PrivInfestPart(const Ice* anEntry, u32 aType, u32 anInstanceId)
{
	typedef PLG_UnitParasiteRegistry Registry;
	const Registry::Entry* entry = Registry::Find(aType);
	if (!entry)
	{
		QC_LOG("PLG_Unit::Infest(): unit %d: entry of type 0x%08x makes no part, skipped", s32(myAgentId), aType);
		return true;
	}
	if (entry->myRefusedFlag)
	{
		QC_ERROR("PLG_Unit::Infest(): failed to create %s", entry->myFailureName);
		return false;
	}
	// Null for SLOT_NONE. The weapon set slot has a pointer of its own, which is why the next test
	// may read through it.
	PLG_UnitParasite** slot = PrivPartSlot(entry->mySlot);
	// The first weapon set is the unit's.
	if (entry->mySlot == Registry::SLOT_MULTIPLE_SHOOTER && *slot)
		return true;
	if (!entry->myFactory)
	{
		QC_LOG("PLG_Unit::Infest(): unit %d: no %s part in this build, entry skipped", s32(myAgentId), entry->myName);
		return true;
	}
	PLG_UnitParasite* part = entry->myFactory(*this, anInstanceId, anEntry);
	if (!part || !myParasites.Add(part))
	{
		// Reached with a null part or with one the list did not take. Deleting null does nothing,
		// so one branch serves both.
		delete part;
		QC_ERROR("PLG_Unit::Infest(): failed to create %s", entry->myFailureName);
		return false;
	}
	if (slot)
		*slot = part;
	// Keeps a typed view of the same part, null when the part does not implement that interface.
	if (slot == &myMover)
		myMoverPart = dynamic_cast<PLG_MoverPart*>(part);
	if (slot == &myShooter)
		myOrderShooter = dynamic_cast<PLG_OrderShooter*>(part);
	return true;
}

// The cast gives null both when the unit has no shooter and when its shooter is not a weapon set.
PLG_WeaponSetPart* PLG_Unit::GetWeaponSetPart() const
{
	return dynamic_cast<PLG_WeaponSetPart*>(myShooter);
}

PLG_ContainerPart* PLG_Unit::GetContainerPart() const
{
	return dynamic_cast<PLG_ContainerPart*>(myContainer);
}

// Gives the address of the member so that the caller can read and set it. A new slot needs a case
// here, or its part is kept in the list alone.
PLG_UnitParasite** PLG_Unit::PrivPartSlot(s32 aSlot)
{
	switch (aSlot)
	{
	case PLG_UnitParasiteRegistry::SLOT_MOVER:
		return &myMover;
	case PLG_UnitParasiteRegistry::SLOT_MULTIPLE_SHOOTER:
		return &myShooter;
	case PLG_UnitParasiteRegistry::SLOT_CONTAINER:
		return &myContainer;
	case PLG_UnitParasiteRegistry::SLOT_SEER:
		return &mySeer;
	case PLG_UnitParasiteRegistry::SLOT_STEALTH:
		return &myStealth;
	case PLG_UnitParasiteRegistry::SLOT_BRIDGE_LAYER:
		return &myBridgeLayer;
	case PLG_UnitParasiteRegistry::SLOT_BLOWER:
		return &myBlower;
	case PLG_UnitParasiteRegistry::SLOT_REPAIRER:
		return &myRepairer;
	case PLG_UnitParasiteRegistry::SLOT_RESIDENT:
		return &myResident;
	case PLG_UnitParasiteRegistry::SLOT_DIRECT_FIRE_MODE:
		return &myDirectFireModeParasite;
	case PLG_UnitParasiteRegistry::SLOT_SPECIAL_ABILITY:
		return &mySpecialAbility;
	default:
		return nullptr;
	}
}

void PLG_Unit::EnterKilledState()
{
	// A second kill does nothing, so parts hear of it once until EnterRestoredState() makes the
	// unit ALIVE again.
	if (myLifeState == DISABLED || myLifeState == DEAD)
		return;
	// The state is set before the parts are told, so a part that asks for it in OnUnitKilled()
	// sees the new one.
	myLifeState = myType->IsDisabledWhenKilled() ? DISABLED : DEAD;
	for (PLG_UnitParasite* part : myParasites)
		part->OnUnitKilled();
}

void PLG_Unit::EnterRestoredState()
{
	myLifeState = ALIVE;
	for (PLG_UnitParasite* part : myParasites)
		part->OnUnitRestored();
}
