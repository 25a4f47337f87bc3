// The damage model: how much of a weapon's raw damage a target takes (armour
// against penetration with a random spread, the difficulty setting), the
// high-ground factor of shots fired downhill, the accuracy of moving shooters
// and the fixed factors for damage to buildings and in forest.
//
// PLCO_DamageModel is the interface the simulation's weapons and projectiles
// and the computer players' target evaluation call; PLCO_DamageModel1 is its
// implementation. The static helpers beside it tell which armour side a hit
// strikes and where the ground map marks forest.
//
// Main thread only (the random spread draws from the calling thread's
// generator, QC_Random).
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class QC_Matrix33;

class PLCO_DamageModel
{
public:
	// Armour sides of a unit, as GetArmorSide gives them and armour lists
	// hold them.
	enum : s32
	{
		ARMOR_FRONT = 0,
		ARMOR_LEFT = 1,
		ARMOR_RIGHT = 2,
		ARMOR_REAR = 3,
		ARMOR_TOP = 4,
		ARMOR_BOTTOM = 5,
		NUM_ARMOR_SIDES = 6,
	};

	// The ground map: one byte per 3 x 3 world cell, 512 x 512 of them.
	static constexpr u32 ourGroundMapSize = 512;
	// Bit of a ground-map byte that marks forest.
	static constexpr u8 ourForestBit = 0x80;

	virtual ~PLCO_DamageModel() {}

	// The damage a target takes from a hit of aDamage with aPenetration
	// against someArmorValues[anArmorIndex] (the six sides); 0 when the hit
	// does not get through. aPosition and anExtraValue do not change the
	// result. Scaling by difficulty: see PLCO_DamageModel1.
	[[nodiscard]] virtual u32 CalculateDamage(u32 aDamage, f32 aPenetration, const QC_Vector3f& aPosition, s32 anExtraValue,
		const s32* someArmorValues, s32 anArmorIndex, bool anUnscaledFlag, bool aTargetIsPlayerFlag,
		bool anAttackerIsPlayerFlag, s32 aComputerDifficulty) = 0;
	// The damage without randomness and without scaling, as a penetration
	// equal to the damage would deal on average.
	[[nodiscard]] virtual u32 ExpectedDamage(u32 aDamage, const s32* someArmorValues, s32 anArmorIndex) = 0;
	// aSpeedFraction: 0 standing, 1 at full speed.
	[[nodiscard]] virtual f32 GetAccuracyMultiplier(f32 aSpeedFraction) = 0;
	// 1 unless the target stands higher than the shooter; positions in world
	// units, y up.
	[[nodiscard]] virtual f32 GetHighGroundMultiplier(const QC_Vector3f& aShooterPosition, const QC_Vector3f& aTargetPosition) = 0;
	[[nodiscard]] virtual f32 GetBuildingDamageMultiplier() = 0;
	[[nodiscard]] virtual f32 GetForestDamageMultiplier() = 0;

	// The armour side struck on a unit with the orientation anOrientation
	// (rows: side, up, forward) by a hit whose world direction aDirection
	// points from the unit towards where the hit comes from: mostly up gives
	// the top, mostly down the bottom, mostly forward the front, mostly back
	// the rear, otherwise right for a side part not below 0, else left. A
	// zero direction gives the front.
	[[nodiscard]] static s32 GetArmorSide(const QC_Matrix33& anOrientation, const QC_Vector3f& aDirection);
	// The forest bit of the ground-map byte for aCell, a cell index of the
	// 513-wide height grid (column and row each capped at 511). aForestMap
	// holds 512 x 512 bytes.
	[[nodiscard]] static bool IsForestCell(u32 aCell, const u8* aForestMap);
	// True for cells whose column and row both lie from 1 to 511.
	[[nodiscard]] static bool IsInForestMap(s32 aColumn, s32 aRow);
};
