// The enumerations of unit types that game data writes as text (the value
// names below are those texts; PLCO_UnitType's parsers read them), shared by
// the unit types, the unit type set and the support things.
#pragma once

#include "QC_Types.h"

// "myPriceType" of a role cost: how a role pays for a type.
enum PLCO_PriceType : s32
{
	REBATE_UNIQUE = 0,
	REBATE_REBATED = 1,
	REBATE_NORMAL = 2,
	REBATE_PREMIUM = 3,
	REBATE_LIMITED = 4,
};

// "myCombinedType".
enum PLCO_CombinedType : s32
{
	COMBINED_HEAVYARMOR = 0,
	COMBINED_MEDIUMARMOR = 1,
	COMBINED_ARTILLERY = 2,
	COMBINED_HELI = 3,
	COMBINED_ATTACKHELI = 4,
	COMBINED_INFANTRY = 5,
	COMBINED_ANTIAIR = 6,
	COMBINED_ENGINEER = 7,
};

// "myUnitCategory".
enum PLCO_UnitCategory : s32
{
	CATEGORY_INFANTRY = 0,
	CATEGORY_VEHICLES = 1,
	CATEGORY_TANKS = 2,
	CATEGORY_COPTERS = 3,
	CATEGORY_MISC = 4,
	CATEGORY_DEEP_WATER = 5,
	CATEGORY_NONTARGETABLE = 6,
};

// "myType": the kind of unit.
enum PLCO_UnitKind : s32
{
	KIND_AIR = 0,
	KIND_GROUND = 1,
	KIND_INFANTRY = 2,
	KIND_HEAVYARMOR = 3,
};

// "myRoleType".
enum PLCO_RoleType : s32
{
	ROLE_COMBAT = 0,
	ROLE_FLANKER = 1,
	ROLE_SCOUT = 2,
	ROLE_SUPPORT = 3,
	ROLE_CARRIER = 4,
	ROLE_SPECIAL = 5,
	ROLE_STATIONARY = 6,
};

// The path network a unit moves on, set by its mover; -1 = none yet.
enum PLCO_PathType : s32
{
	PATH_NONE = -1,
	PATH_INFANTRY = 0,
	PATH_VEHICLES = 1,
	PATH_AMPHIBIANS = 2,
	PATH_HELICOPTERS = 3,
	PATH_STEERING_VEHICLES = 4,
};
