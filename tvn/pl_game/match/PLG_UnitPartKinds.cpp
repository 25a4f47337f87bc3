// The table of the unit part kinds: which block of a unit type's "myParasites"
// list makes which part, through the factory of the part's class. It lives
// with the match because it names the part classes of every folder; the unit
// part registry (PLG_UnitParasiteRegistry) looks blocks up in it.
#include "PLG_UnitParasiteRegistry.h"

#include "PLG_Blower.h"
#include "PLG_BridgeLayer.h"
#include "PLG_Container.h"
#include "PLG_ControlPointContainer.h"
#include "PLG_Death.h"
#include "PLG_Mover.h"
#include "PLG_MultipleShooter.h"
#include "PLG_Regenerator.h"
#include "PLG_Repair.h"
#include "PLG_Resident.h"
#include "PLG_Seer.h"
#include "PLG_SmallParasites.h"
#include "PLG_Stealth.h"
#include "TVNG_DirectFireMode_Parasite.h"
#include "TVNG_AbilityParasite.h"

namespace
{
	typedef PLG_UnitParasiteRegistry R;

	// The blocks that make parts, with their slots and failure names.
	R::Entry locEntries[] = {
		{"AmphibiousTankMover", R::SLOT_MOVER, "TankMover", false, &PLG_Mover::Create, 0},
		{"TankMover", R::SLOT_MOVER, "TankMover", false, &PLG_Mover::Create, 0},
		{"InfantryMover", R::SLOT_MOVER, "InfantryMover", false, &PLG_Mover::Create, 0},
		{"PythonMover", R::SLOT_MOVER, "PythonMover", false, nullptr, 0},
		// No unit mover exists for it.
		{"SupportMoverAir", R::SLOT_MOVER, "CopterMover", true, nullptr, 0},
		{"VehicleMover", R::SLOT_MOVER, "VehicleMover", false, &PLG_Mover::Create, 0},
		{"SteeringMover", R::SLOT_MOVER, "SteeringMover", false, &PLG_Mover::Create, 0},
		{"CopterMover", R::SLOT_MOVER, "CopterMover", false, &PLG_Mover::Create, 0},
		{"MultipleShooter", R::SLOT_MULTIPLE_SHOOTER, "MultipleShooter", false, &PLG_MultipleShooter::CreatePart, 0},
		{"NonShooter", R::SLOT_NONE, "NonShooter", false, &PLG_NonShooter::Create, 0},
		{"Container", R::SLOT_CONTAINER, "Container", false, &PLG_Container::Create, 0},
		{"Seer", R::SLOT_SEER, "Seer", false, &PLG_Seer::Create, 0},
		{"Stealth", R::SLOT_STEALTH, "Stealth", false, &PLG_Stealth::Create, 0},
		{"BridgeLayer", R::SLOT_BRIDGE_LAYER, "Bridge layer", false, &PLG_BridgeLayer::Create, 0},
		{"Regenerator", R::SLOT_NONE, "Regenerator", false, &PLG_Regenerator::Create, 0},
		{"Blower", R::SLOT_BLOWER, "Blower", false, &PLG_Blower::Create, 0},
		{"BlowerTrigger", R::SLOT_NONE, "BlowerTrigger", false, &PLG_BlowerTrigger::Create, 0},
		{"Repairer", R::SLOT_REPAIRER, "Repairer", false, &PLG_Repair::Create, 0},
		{"Resident", R::SLOT_RESIDENT, "Resident", false, &PLG_Resident::Create, 0},
		{"Death", R::SLOT_NONE, "DEATH", false, &PLG_Death::Create, 0},
		{"SelfDestruct", R::SLOT_NONE, "SELFDESTRUCT", false, &PLG_SelfDestruct::Create, 0},
		{"Landable", R::SLOT_NONE, "LANDABLE", false, &PLG_Landable::Create, 0},
		{"ControlPointContainer", R::SLOT_CONTAINER, "ControlPointContainer", false, &PLG_ControlPointContainer::Create, 0},
		{"DirectFireMode_Parasite", R::SLOT_DIRECT_FIRE_MODE, "TVNG_DirectFireMode_Parasite", false, &TVNG_DirectFireMode_Parasite::CreatePart, 0},
		{"SpecialAbility", R::SLOT_SPECIAL_ABILITY, "TVNG_SpecialAbility", false, &TVNG_SpecialAbility::CreatePart, 0},
	};
}

std::span<PLG_UnitParasiteRegistry::Entry> PLG_UnitParasiteRegistry::GetEntries()
{
	return locEntries;
}
