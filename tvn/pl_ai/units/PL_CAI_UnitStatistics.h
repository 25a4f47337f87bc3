// The unit statistics of a match's AI unit types: the thresholds and means
// over the armed mobile types and, per type, its weighted fire power, its
// toughness (defence rating) and its rating against every type. Made once
// per bot container by the AI units' analyser
// (PL_CAI_BaseUnit_AnalyzerComponent::Precalculate), kept by the type
// container it was made for and read-only afterwards; the commander's combat
// ratings read the thresholds. Main thread only.
#pragma once

#include "QC_Types.h"

#include <vector>

struct PL_CAI_UnitStatistics
{
	// One type's rating against another type: plain, and with the second
	// (live) mode.
	struct Rating
	{
		s32 myTypeId = -1;
		f32 myRating = 0.0f;
		f32 mySecondRating = 0.0f;
	};
	// Per AI type id.
	struct TypeEntry
	{
		f32 myWeightedFirePower = 0.0f;
		f32 myToughness = 0.0f;
		// One per AI type, in id order.
		std::vector<Rating> myRatings;
	};

	// Mean armour (front + side + back) / 3, truncated: A25, A50, Amax.
	s32 myArmor[3] = { 1, 1, 1 };
	// Side armour: S25, S50, Smax.
	s32 mySideArmor[3] = { 1, 1, 1 };
	// Direct and blast armour piercing: 25, 50 and 75 %.
	s32 myDirectPiercing[3] = {};
	s32 myBlastPiercing[3] = {};
	// The median of the best shooters' maximum ranges (world units).
	f32 myMedianMaxRange = 0.0f;
	// Means over the counted types.
	f32 myMeanFirePower = 0.0f;
	f32 myMeanRangeBand = 0.0f;
	f32 myMeanToughnessHealth = 0.0f;
	f32 myMeanSpeed = 0.0f;
	s32 myCountedTypes = 0;
	std::vector<TypeEntry> myTypes;
	// The table is built (the thresholds are set before it).
	bool myBuiltFlag = false;

	// Null for an id outside the table.
	const TypeEntry* GetType(s32 aTypeId) const { return aTypeId >= 0 && aTypeId < s32(myTypes.size()) ? &myTypes[size_t(aTypeId)] : nullptr; }
};
