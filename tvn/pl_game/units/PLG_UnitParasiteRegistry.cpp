/*
 * Holds the process-wide table that maps the type name hash of a "myParasites" entry to a slot, a
 * failure name and a factory. Lookups in the table go through locFind(), which fills in the name
 * hashes before its first search, so no start-up call is needed. Find() hands the record read-only
 * to PLG_Unit::PrivInfestPart(), which calls the factory and stores the part. Register() changes
 * the factory in that same record, so it affects parts made afterwards and not those already made.
 * CheckUnitTypeEntries() tests a whole list against the table and the names in IsReadElsewhere().
 */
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
#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"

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

	// Searches the table in order and returns a writable record, which Register() needs; Find()
	// passes it on as const. If two names had the same hash, the earlier row would win.
	R::Entry* locFind(u32 aNameHash)
	{
		// The name hashes are made on first use.
		static const bool ourHashedFlag = []
		{
			// The rows are written with hash 0, so this loop must finish before the search below
			// compares anything. The static flag makes it run once only.
			for (R::Entry& entry : locEntries)
				entry.myNameHash = QC_HashString(entry.myName);
			return true;
		}();
		(void)ourHashedFlag;
		for (R::Entry& entry : locEntries)
		{
			if (entry.myNameHash == aNameHash)
				return &entry;
		}
		return nullptr;
	}
}

bool PLG_UnitParasiteRegistry::IsReadElsewhere(u32 aBlockNameHash)
{
	// A block that gains a reader but no record must be named here too, or CheckUnitTypeEntries()
	// turns down the unit types that use it.
	static const char* const ourNames[] = {"Squad", "Containable", "CPC_Containable", "ZoneCapturer", "Armor", "SoundSource",
		"EngineSoundSource", "AimerSoundSource", "AutoCloudSpawner", "ImmuneVsDamage", "EMPTY_ORDER_SLOT"};
	for (const char* name : ourNames)
	{
		if (QC_HashString(name) == aBlockNameHash)
			return true;
	}
	return false;
}

bool PLG_UnitParasiteRegistry::CheckUnitTypeEntries(u32 aUnitTypeNameHash, const Ice* someParasites)
{
	const u32 count = Ice::GetNumMembers(someParasites, true);
	for (u32 i = 0; i < count; ++i)
	{
		const u32 type = Ice::GetType(Ice::GetMemberAtIndex(someParasites, i));
		// Having a record is enough here, even one that is refused or has no factory;
		// PrivInfestPart() deals with those two cases when the unit is made. "Armor" has no record
		// but passes through the second test. An empty list passes as well.
		if (!locFind(type) && !IsReadElsewhere(type))
		{
			QC_ERROR("PLG_UnitParasiteRegistry: unit type 0x%08x: entry of type 0x%08x makes no part", aUnitTypeNameHash, type);
			return false;
		}
	}
	return true;
}

const PLG_UnitParasiteRegistry::Entry* PLG_UnitParasiteRegistry::Find(u32 aBlockNameHash)
{
	return locFind(aBlockNameHash);
}

bool PLG_UnitParasiteRegistry::Register(const char* aBlockName, Factory aFactory)
{
	Entry* entry = locFind(QC_HashString(aBlockName ? aBlockName : ""));
	if (!entry || entry->myRefusedFlag)
	{
		QC_ERROR("PLG_UnitParasiteRegistry::Register(): %s makes no unit part", aBlockName ? aBlockName : "");
		return false;
	}
	// A null factory is stored like any other. PrivInfestPart() then logs the entry and skips it,
	// and the unit is still made.
	entry->myFactory = aFactory;
	return true;
}
