// How the computer players compare units: a unit type's defence rating
// against the army's typical armour piercing, the damage per second one type
// deals to another (fire power), what a unit loses while it kills an
// opponent (exchange value) and what a unit counts in total (strength).
//
// The army-wide figures come from the unit statistics (PL_CAI_UnitStatistics,
// made once per match by the AI units' analyser over all AI unit types):
// the two threshold triples TA (direct armour piercing at one quarter, half
// and three quarters of the sorted list) and TB (blast armour piercing), the
// median weapon range, the army average that normalises strength (the mean
// weighted fire power), and per AI type (indexed by its type id) the fire
// power rating (weighted fire power) and the defence rating (toughness). A
// null statistics pointer reads as "not built": thresholds 1, median range
// 0, army average 1, every table rating 0 except the defence rating, which
// is computed.
//
// Pure functions of their arguments; any thread. PL_CAI_ExchangeTable gives
// the same figures for a pass over many pairs of units; one thread at a time.
#pragma once

#include "PL_CAI_UnitStatistics.h"
#include "QC_Types.h"

#include <vector>

class PL_CAI_GameUnit;
struct PL_CAI_ShooterEntry;
struct PL_CAI_Type;

// A unit as the ratings see it: its type, health, starting health, target
// class data and whether it has an attack target. Filled from an AI unit
// by PL_CAI_CombatRatings::Describe, or directly by tests and tools.
struct PL_CAI_RatedUnit
{
	const PL_CAI_Type* myType = nullptr;
	s32 myHealth = 0;
	u32 myStartingHealth = 0;
	// -1 for none.
	s32 myAttackTargetId = -1;
	// The current value of the type's linked object (live fire power).
	f32 myLinkedValue = 1.0f;
};

class PL_CAI_CombatRatings
{
public:
	// t(T, v): r = max(T, 1) / max(v, 1); 0.9 above 1, 0 below 0.2, r - 0.1
	// otherwise.
	static f32 RatioTerm(f32 aThreshold, f32 aValue);
	// (front + side + back) / 3.
	static f32 GetAverageArmor(const PL_CAI_Type& aType);
	// 1 / max(mean of the six ratio terms, 0.01).
	static f32 GetDefenceRating(const PL_CAI_Type& aType, const PL_CAI_UnitStatistics* someStatistics);
	// Damage per second of anAttacker's best weapon for aTarget's class; 0
	// when it cannot attack that class. aLiveFlag: the target is engaged
	// now (no spread factor; the target's armour mark and linked value
	// count), with aLinkedValue the target's linked object's value.
	static f32 GetFirePower(const PL_CAI_Type& anAttacker, const PL_CAI_Type& aTarget, bool aLiveFlag, f32 aLinkedValue,
		const PL_CAI_UnitStatistics* someStatistics);
	// What anOwn loses while it kills anOther; 0 when anOther cannot
	// attack anOwn's class.
	static f32 GetExchangeValue(const PL_CAI_RatedUnit& anOwn, const PL_CAI_RatedUnit& anOther, const PL_CAI_UnitStatistics* someStatistics);
	// max(health, 0.1) x defence rating / army average, x the fire power
	// rating when the type has weapons and that rating is not 0.
	static f32 GetStrength(const PL_CAI_RatedUnit& aUnit, const PL_CAI_UnitStatistics* someStatistics);
	// health / starting health; 0 for a starting health of 0.
	static f32 GetHealthRatio(const PL_CAI_RatedUnit& aUnit);

	// Table readers (0 for a type the table does not hold).
	static f32 GetFirePowerRating(const PL_CAI_Type& aType, const PL_CAI_UnitStatistics* someStatistics);
	static f32 GetTableDefenceRating(const PL_CAI_Type& aType, const PL_CAI_UnitStatistics* someStatistics);
	// The type's defence rating x max(aValue, 0.1).
	static f32 GetScaledDefence(const PL_CAI_Type& aType, f32 aValue, const PL_CAI_UnitStatistics* someStatistics);
	// When the table is built: empties it and clears the mark.
	static void ResetUnitTypeStats(PL_CAI_UnitStatistics& someStatistics);

	// An AI unit as the ratings see it (its AI type looked up in the
	// commander data's type container).
	static PL_CAI_RatedUnit Describe(const PL_CAI_GameUnit& aUnit);
};

// The exchange values of PL_CAI_CombatRatings for one pass over many pairs
// of units, by unit kind: units of one type object, attack state (an attack
// target or none) and linked value differ in the exchange value only by
// their health, so the two fire powers of each pair of kinds are worked out
// once and every figure is the one the plain function gives. The types and
// the statistics must not change while it lives; one thread at a time.
class PL_CAI_ExchangeTable
{
public:
	explicit PL_CAI_ExchangeTable(const PL_CAI_UnitStatistics* someStatistics);

	// aUnit's kind, a small index from 0 on (a kind is listed at its first
	// sight).
	s32 GetKind(const PL_CAI_RatedUnit& aUnit);
	// As PL_CAI_CombatRatings::GetExchangeValue for a unit of anOwnKind
	// against one of anOtherKind with anOtherHealth.
	f32 GetExchangeValue(s32 anOwnKind, s32 anOtherKind, s32 anOtherHealth);
	// The exchange value of a unit of every kind listed so far (by kind)
	// against one of anOtherKind with anOtherHealth.
	void GetExchangeValuesAgainst(s32 anOtherKind, s32 anOtherHealth, std::vector<f32>& someValues);
	// The same for the own kinds below 64 whose bit is set in anOwnKinds
	// (bit k for kind k); the entries of other kinds are not written.
	void GetExchangeValuesAgainst(s32 anOtherKind, s32 anOtherHealth, u64 anOwnKinds, std::vector<f32>& someValues);

private:
	struct Kind
	{
		const PL_CAI_Type* myType = nullptr;
		bool myLiveFlag = false;
		f32 myLinkedValue = 1.0f;
	};
	// What the exchange value of two kinds reads besides the other's
	// health.
	struct Pair
	{
		f32 myOtherOnOwn = 0.0f;
		f32 myOwnOnOther = 0.0f;
		bool myOwnCanHitFlag = false;
		// The other cannot attack own's class (or a type is missing): 0.
		bool myNoneFlag = true;
		bool myKnownFlag = false;
	};

	// The pair of two kinds, its figures worked out at its first use.
	const Pair& PrivPair(size_t anOwnKind, size_t anOtherKind);
	void PrivFill(Pair& aPair, const Kind& anOwn, const Kind& anOther) const;
	static f32 PrivValue(const Pair& aPair, s32 anOtherHealth);

	const PL_CAI_UnitStatistics* myStatistics;
	std::vector<Kind> myKinds;
	// Per own kind x myStride + other kind; the stride grows with the kinds.
	std::vector<Pair> myPairs;
	size_t myStride = 0;
};
