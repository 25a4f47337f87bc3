// The fire-power rating of one AI unit, and the unit statistics every rating
// rests on: one precalculation over all AI unit types of a match.
//
// The statistics (PL_CAI_UnitStatistics, which the commander's combat
// ratings read too) are made once per bot container, when its AI unit types
// are built (Precalculate), and hang on that type container, so that every
// bot of the match reads the same table and the container's end frees it.
// An analyser whose type container has none yet makes them on the spot
// (tests without a bot container).
//
// Quantiles are taken from the ascending list of n values at n/4, n/2,
// 3n/4 and n - 1 (integer division). An empty list gives 1 for the armour
// quantiles, 0 for the piercing quantiles and the median range; no counted
// type gives means of 0 (ratings divided by the mean fire power then read
// 0, never a division by 0).
//
// The toughness is the combat ratings' defence rating and a type's rating
// against another their fire power (PL_CAI_CombatRatings), both taken with
// the thresholds made here.
// Main thread only.
#pragma once

#include "PL_CAI_UnitStatistics.h"
#include "QC_Types.h"

class Ice;
class PL_CAI_BaseTypeContainer;
class PL_CAI_BaseUnit;
struct PL_CAI_ShooterEntry;
struct PL_CAI_Type;

class PL_CAI_BaseUnit_AnalyzerComponent
{
public:
	// The first blast term's weight, whatever the armour ratio.
	static constexpr f32 ourFirstBlastWeight = 0.9f;
	// The size of the target the accuracy is measured against (world units).
	static constexpr f32 ourTargetSize = 2.0f;

	// aUnit and aTypes are borrowed and outlive the component.
	PL_CAI_BaseUnit_AnalyzerComponent(const PL_CAI_BaseTypeContainer* aTypes, const PL_CAI_BaseUnit& aUnit);

	// Makes the statistics when the type container has none, reads
	// "Advanced"."myInfluenceMovementFadeOutBase" of the AI data file (null:
	// 0) and rates the unit. Always true.
	bool Init(const Ice* anAIFile);

	// The statistics of aTypes over all its types, hung on it (replacing
	// any made before). The bot container calls it once when it builds its
	// types.
	static void Precalculate(const PL_CAI_BaseTypeContainer& aTypes);
	// The statistics of aTypes; null while none were made.
	static const PL_CAI_UnitStatistics* GetStatistics(const PL_CAI_BaseTypeContainer* aTypes);
	// The weighted fire power of a type against the statistics' armour
	// quantiles; 0 without a shooter and for a best shooter that can never
	// fire or whose cycle takes no time (logged as badly scripted).
	static f32 GetFirePowerWeightedPrecalc(const PL_CAI_Type& aType, const PL_CAI_UnitStatistics& someStatistics);

	f32 GetFirePower() const { return myFirePower; }
	f32 GetMeanArmor() const { return myMeanArmor; }
	f32 GetInfluenceMovementFadeOutBase() const { return myInfluenceMovementFadeOutBase; }
	// Rates the unit again with its current health.
	void UpdateFirePower();

	f32 myFirePower = 0.0f;
	f32 myInfluenceMovementFadeOutBase = 0.0f;
	f32 myMeanArmor = 0.0f;

private:
	const PL_CAI_BaseTypeContainer* myTypes;
	const PL_CAI_BaseUnit& myUnit;
};
