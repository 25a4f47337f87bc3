// What the entries of a unit type's "myParasites" list make: one record per
// block name that makes a part, found by the block's type name hash
// (QC_HashString). Each record names the unit's direct pointer the part is
// kept in (or none: the part is reached only through the unit's list), the
// name the infestation's failure message gives, and the factory of the
// class that makes the part. The classes of the unit behaviour register
// their factories here; until one has, its block is skipped by the unit
// with a log line. "SupportMoverAir" is refused: no unit mover moves it.
//
// The entries that only set values of the unit ("Squad", "Containable",
// "CPC_Containable", "ZoneCapturer", "Armor") are the unit's own business
// and have no record here; neither have the blocks that other readers take
// from the same list (shooters of the weapon set, sound sources, ...).
//
// The records are process-wide and live for the program. Main thread only.
#pragma once

#include "QC_Types.h"

class Ice;
class PLG_Unit;
class PLG_UnitParasite;

class PLG_UnitParasiteRegistry
{
public:
	// The unit's direct part pointer a part is kept in.
	enum Slot : s32
	{
		SLOT_NONE,
		SLOT_MOVER,
		SLOT_MULTIPLE_SHOOTER,
		SLOT_CONTAINER,
		SLOT_SEER,
		SLOT_STEALTH,
		SLOT_BRIDGE_LAYER,
		SLOT_BLOWER,
		SLOT_REPAIRER,
		SLOT_RESIDENT,
		SLOT_DIRECT_FIRE_MODE,
		SLOT_SPECIAL_ABILITY,
	};

	// Makes the part of one entry for aUnit: anInstanceId is the unit's
	// persistent instance id (a persistent part takes it as its own),
	// aBlock the entry's data. The unit owns the result. Null when the part
	// cannot be made; the unit then fails its infestation.
	typedef PLG_UnitParasite* (*Factory)(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);

	struct Entry
	{
		const char* myName;
		Slot mySlot;
		// The name in "PLG_Unit::Infest(): failed to create %s".
		const char* myFailureName;
		// The block can never make a part: the infestation fails.
		bool myRefusedFlag;
		// Null while no class makes the part.
		Factory myFactory;
		u32 myNameHash;
	};

	// The record of a block's type name hash, or null when the block makes
	// no part.
	static const Entry* Find(u32 aBlockNameHash);
	// True when aBlockNameHash names a block of a unit type's "myParasites"
	// list that makes no part but is read by another reader: the unit's own
	// values, sound sources, the cloud spawner, the damage immunity and the
	// empty order slot. Any other block without a record is a fault of the
	// content: its unit would go without what the block describes.
	static bool IsReadElsewhere(u32 aBlockNameHash);
	// Checks every entry of a unit type's "myParasites" list: false (logged
	// with the unit type's name hash and the entry's type hash) at the first
	// entry that makes no part and no other reader takes.
	static bool CheckUnitTypeEntries(u32 aUnitTypeNameHash, const Ice* someParasites);
	// Sets the class that makes aBlockName's part; a null factory takes it
	// away again. False (logged) for a name without a record or a refused
	// one.
	static bool Register(const char* aBlockName, Factory aFactory);
};
