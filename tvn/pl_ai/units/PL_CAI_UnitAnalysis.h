// The precalculation over a match's AI unit types that the fire-power
// analyser of every AI unit rests on: armour, side-armour and armour-piercing
// quantiles over the armed mobile types, the median of their best shooters'
// maximum ranges, means over them, and per type its weighted fire power, its
// toughness (the combat ratings' defence rating) and its rating against
// every type. The part the commander's combat ratings read is the unit
// statistics (PL_CAI_UnitStatistics): the piercing thresholds, the median
// range, the army average (the mean weighted fire power) and per type the
// fire-power rating (entry value 5, the weighted fire power) and the defence
// rating (value 6, the toughness).
//
// Made once per bot container by PL_CAI_BaseUnit_AnalyzerComponent::
// Precalculate, kept by the type container it was made for (so it ends with
// the types) and read-only afterwards. Main thread only.
#pragma once

#include "PL_CAI_CombatRatings.h"
#include "QC_Types.h"

#include <vector>

struct PL_CAI_UnitAnalysis
{
	// One type's rating against another type: plain, and live (the
	// target engaged now).
	struct Rating
	{
		s32 myTypeId = -1;
		f32 myRating = 0.0f;
		f32 mySecondRating = 0.0f;
	};

	// Mean armour (front + side + back) / 3, truncated: A25, A50, Amax.
	s32 myArmor[3] = { 1, 1, 1 };
	// Side armour: S25, S50, Smax.
	s32 mySideArmor[3] = { 1, 1, 1 };
	// Direct and blast armour piercing at 25, 50 and 75 % (also the
	// statistics' thresholds A and B).
	s32 myDirectPiercing[3] = {};
	s32 myBlastPiercing[3] = {};
	// Means over the counted types (the mean weighted fire power is the
	// statistics' army average).
	f32 myMeanFirePower = 0.0f;
	f32 myMeanRangeBand = 0.0f;
	f32 myMeanToughnessHealth = 0.0f;
	f32 myMeanSpeed = 0.0f;
	s32 myCountedTypes = 0;
	// Per AI type id: its ratings against every type, in id order.
	std::vector<std::vector<Rating>> myRatings;
	PL_CAI_UnitStatistics myStatistics;

	// The weighted fire power and the toughness of a type id; 0 outside the
	// table.
	f32 GetWeightedFirePower(s32 aTypeId) const { return PrivValue(aTypeId, PL_CAI_UnitStatistics::VALUE_FIRE_POWER); }
	f32 GetToughness(s32 aTypeId) const { return PrivValue(aTypeId, PL_CAI_UnitStatistics::VALUE_DEFENCE); }

private:
	f32 PrivValue(s32 aTypeId, s32 aValue) const
	{
		return aTypeId >= 0 && size_t(aTypeId) < myStatistics.myEntries.size() ? myStatistics.myEntries[size_t(aTypeId)].myValues[aValue] : 0.0f;
	}
};
