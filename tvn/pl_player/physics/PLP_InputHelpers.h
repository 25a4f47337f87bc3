// Small operations of the in-game input and the strategy camera: the order
// of unit types by what they cost the local player, and two angle helpers.
// Pure functions; any thread.
#pragma once

#include "QC_Types.h"

class PLCO_PlayerInfoTable;
class PLCO_UnitType;

// The angle brought towards [0, 2 pi) by one step: 2 pi (in double precision)
// is subtracted once from an angle of 2 pi or more and added once to a
// negative one; angles further out stay out (radians).
[[nodiscard]] f32 PLP_WrapAngle(f32 anAngle);
// From aFrom towards aTo by aFactor along the shorter arc; wrapped once only
// when the arc crosses 0 (radians).
[[nodiscard]] f32 PLP_InterpolateAngle(f32 aFrom, f32 aTo, f32 aFactor);
// The role of the local player in aSlot of the table (the observer record
// for slot 255); 0 without a record.
[[nodiscard]] u32 PLP_GetLocalRole(const PLCO_PlayerInfoTable& aTable, u8 aSlot);
// True when type a costs a player of role aRole less than type b: each
// type's cost, replaced by the price of its last role-cost entry for the
// role, compared as unsigned 32-bit numbers. A missing type costs 0.
[[nodiscard]] bool PLP_CompareUnitCost(const PLCO_UnitType* aFirst, const PLCO_UnitType* aSecond, u32 aRole);
