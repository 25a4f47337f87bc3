/*
 * Works out how units compare in a fight, from their types' armour and weapons and the match's
 * unit statistics. A base fire power is found per attacker and target type, adjusted for live
 * targets, and two such figures, one in each direction, give the exchange value.
 * PL_CAI_CombatRatings does this afresh per call, while PL_CAI_ExchangeTable sorts units into
 * kinds and keeps the two fire powers per pair of kinds, applying the health last. Both go through
 * the same local helpers, so a change to a formula there reaches them together. Kinds must come
 * from GetKind of the same table before values are asked for.
 */
#include "PL_CAI_CombatRatings.h"

#include "PL_CAI_Type.h"
#include "PL_CAI_UnitView.h"

#include <algorithm>
#include <cmath>

namespace
{
	// Pi / 360: turns a full opening angle in degrees into half that angle in radians, as the
	// tangent below needs.
	constexpr f32 locHalfDegreeInRadians = 0.008726646f;
	// The size every target is taken to have in the spread factor (the AI
	// types carry no size value of their own).
	constexpr f32 locRatedTargetSize = 2.0f;

	const PL_CAI_UnitStatistics::TypeEntry* locStatisticsEntry(const PL_CAI_Type& aType, const PL_CAI_UnitStatistics* someStatistics)
	{
		return someStatistics ? someStatistics->GetType(aType.myTypeId) : nullptr;
	}

	const PL_CAI_ShooterEntry* locMainWeapon(const PL_CAI_Type& aType)
	{
		// The negative test must come first, as the cast to size_t would turn -1 into a huge
		// index.
		if (aType.myBestShooterIndex < 0 || size_t(aType.myBestShooterIndex) >= aType.myShooters.size())
			return nullptr;
		return &aType.myShooters[size_t(aType.myBestShooterIndex)];
	}

	// The fire power before the target's linked value: 0 when anAttacker
	// cannot attack aTarget's class; without aLiveFlag the spread factor
	// counts.
	f32 locBaseFirePower(const PL_CAI_Type& anAttacker, const PL_CAI_Type& aTarget, bool aLiveFlag, const PL_CAI_UnitStatistics* someStatistics)
	{
		const s32 targetClass = aTarget.myTargetClass;
		if (targetClass < 0 || targetClass >= PL_CAI_Type::NUM_TARGET_CLASSES || !anAttacker.myCanHitClassFlags[targetClass])
			return 0.0f;
		// Stands in when no weapon is found for the class, so the formula below runs on the
		// entry's default values instead of a null pointer.
		const PL_CAI_ShooterEntry none;
		const PL_CAI_ShooterEntry* best = anAttacker.GetBestShooterForClass(targetClass);
		const PL_CAI_ShooterEntry& weapon = best ? *best : none;
		const f32 g = std::max(locRatedTargetSize * 0.5f, 1.0f);
		const f32 average = PL_CAI_CombatRatings::GetAverageArmor(aTarget);
		const f32 side = f32(aTarget.myArmor[1]);

		const f32 magazine = f32(weapon.myMagazineCapacity);
		// A magazine of m shots has m - 1 gaps between them. With 5 shots, 0.5 s apart, and a 3 s
		// reload, a cycle takes 3 + 0.5 * 4 = 5 s.
		const f32 cycle = weapon.myReloadTime + weapon.myFireRate * (magazine - 1.0f);
		// A weapon that never cycles deals nothing (rather than dividing by 0).
		f32 n = 0.0f;
		if (cycle > 0.0f)
		{
			// Direct hits are weighed against the average armour and blast against the side
			// armour. With 5 shots of 20 damage in a 5 s cycle and a ratio term of 0.9, the direct
			// part is 0.9 * 5 * 20 / 5 = 18 per second.
			n = PL_CAI_CombatRatings::RatioTerm(f32(weapon.myDirectArmorPiercing), average) * magazine * f32(weapon.myDirectDamage) / cycle +
				PL_CAI_CombatRatings::RatioTerm(f32(weapon.myBlastArmorPiercing), side) * magazine * f32(weapon.myBlastDamage) / cycle;
		}

		f32 h = 1.0f;
		const PL_CAI_ShooterEntry* main = locMainWeapon(anAttacker);
		// The main weapon decides whether spread counts at all; the spread itself is then computed
		// from the weapon chosen for the class, which may be another one.
		const bool mainAccuracyZero = !main || main->myAccuracy == 0.0f;
		if (!mainAccuracyZero && !aLiveFlag)
		{
			const f32 medianRange = someStatistics ? someStatistics->myMedianMaxRange : 0.0f;
			// Range is capped by the median. Without statistics that is 0, so the spread is 0 and
			// h stays 1.
			const f32 p = std::min(weapon.myMaxRange, medianRange);
			const f32 spread = 2.0f * p * std::tan(weapon.myAccuracy * locHalfDegreeInRadians);
			if (spread > 0.0f)
			{
				// With g = 1 and a spread of 4, s and u are 0.25 and h becomes 0.0625, so the
				// factor falls with the square of the spread. With a spread of 0.5 the product is
				// 2 and h is held at 1.
				const f32 s = g / spread;
				const f32 u = s * g;
				const f32 product = std::min(u, 1.0f) * s;
				h = product < 1.0f ? product : 1.0f;
			}
		}
		return h * n;
	}

	// The fire power from its base: a live target counts its linked value
	// (0.1 when not positive), or nothing without the armour mark.
	f32 locFirePower(f32 aBase, const PL_CAI_Type& aTarget, bool aLiveFlag, f32 aLinkedValue)
	{
		f32 f = aBase;
		if (aLiveFlag)
		{
			if (aTarget.myArmorMark == 1)
				f *= aLinkedValue > 0.0f ? aLinkedValue : 0.1f;
			else
				f = 0.0f;
		}
		return f;
	}

	// Whether anOther can attack anOwn's class: otherwise (or without both
	// types) the exchange value is 0.
	bool locOtherCanHitOwn(const PL_CAI_Type* anOwn, const PL_CAI_Type* anOther)
	{
		if (!anOwn || !anOther)
			return false;
		const s32 ownClass = anOwn->myTargetClass;
		return ownClass >= 0 && ownClass < PL_CAI_Type::NUM_TARGET_CLASSES && anOther->myCanHitClassFlags[ownClass];
	}

	bool locOwnCanHitOther(const PL_CAI_Type& anOwn, const PL_CAI_Type& anOther)
	{
		const s32 otherClass = anOther.myTargetClass;
		return otherClass >= 0 && otherClass < PL_CAI_Type::NUM_TARGET_CLASSES && anOwn.myCanHitClassFlags[otherClass];
	}

	// What a unit loses while it kills anOther of anOtherHealth: anOtherOnOwn
	// and anOwnOnOther the two fire powers.
	f32 locExchangeValue(f32 anOtherOnOwn, f32 anOwnOnOther, bool anOwnCanHitFlag, s32 anOtherHealth)
	{
		if (anOwnCanHitFlag && anOwnOnOther != 0.0f)
		{
			// x is the time needed to kill the other. With 200 health against a power of 10 that
			// is 20, and at 3 damage per second taken the loss is 60. Above 100, or when the other
			// cannot be hurt, the time counts as 100, so 2000 health gives 300.
			const f32 x = f32(anOtherHealth) / std::max(anOwnOnOther, 0.1f);
			if (x <= 100.0f)
				return x * anOtherOnOwn;
		}
		return 100.0f * anOtherOnOwn;
	}
}

f32 PL_CAI_CombatRatings::RatioTerm(f32 aThreshold, f32 aValue)
{
	// The floors of 1 keep zero armour from dividing by 0. A threshold of 50 against 100 gives
	// 0.4, 120 gives 0.9 and 10 gives 0. The upper end joins smoothly (r = 1 is 0.9 too), but at
	// 0.2 the term drops from 0.1 to 0.
	const f32 r = std::max(aThreshold, 1.0f) / std::max(aValue, 1.0f);
	if (r > 1.0f)
		return 0.9f;
	if (r < 0.2f)
		return 0.0f;
	return r - 0.1f;
}

f32 PL_CAI_CombatRatings::GetAverageArmor(const PL_CAI_Type& aType)
{
	// Armour index 2 takes no part. Dividing by 3.0f keeps the fraction: 10 + 5 + 5 gives 6.67.
	return f32(aType.myArmor[0] + aType.myArmor[1] + aType.myArmor[3]) / 3.0f;
}

f32 PL_CAI_CombatRatings::GetDefenceRating(const PL_CAI_Type& aType, const PL_CAI_UnitStatistics* someStatistics)
{
	const f32 average = GetAverageArmor(aType);
	const f32 side = f32(aType.myArmor[1]);
	f32 sum = 0.0f;
	for (s32 i = 0; i < 3; ++i)
		sum += RatioTerm(someStatistics ? f32(someStatistics->myDirectPiercing[i]) : 1.0f, average);
	for (s32 i = 0; i < 3; ++i)
		sum += RatioTerm(someStatistics ? f32(someStatistics->myBlastPiercing[i]) : 1.0f, side);
	const f32 level = sum * (1.0f / 6.0f);
	// The floor limits the rating to 100, reached when none of the six thresholds gets through. If
	// all six terms are 0.9 the rating is about 1.11.
	return 1.0f / std::max(level, 0.01f);
}

f32 PL_CAI_CombatRatings::GetFirePower(const PL_CAI_Type& anAttacker, const PL_CAI_Type& aTarget, bool aLiveFlag, f32 aLinkedValue,
	const PL_CAI_UnitStatistics* someStatistics)
{
	return locFirePower(locBaseFirePower(anAttacker, aTarget, aLiveFlag, someStatistics), aTarget, aLiveFlag, aLinkedValue);
}

f32 PL_CAI_CombatRatings::GetExchangeValue(const PL_CAI_RatedUnit& anOwn, const PL_CAI_RatedUnit& anOther, const PL_CAI_UnitStatistics* someStatistics)
{
	if (!locOtherCanHitOwn(anOwn.myType, anOther.myType))
		return 0.0f;
	const PL_CAI_Type& own = *anOwn.myType;
	const PL_CAI_Type& other = *anOther.myType;
	// The live flag belongs to the target of each direction: anOwn's attack target matters when it
	// is shot at, anOther's when it shoots back is being answered.
	const f32 b = GetFirePower(other, own, anOwn.myAttackTargetId != -1, anOwn.myLinkedValue, someStatistics);
	const f32 c = GetFirePower(own, other, anOther.myAttackTargetId != -1, anOther.myLinkedValue, someStatistics);
	return locExchangeValue(b, c, locOwnCanHitOther(own, other), anOther.myHealth);
}

f32 PL_CAI_CombatRatings::GetStrength(const PL_CAI_RatedUnit& aUnit, const PL_CAI_UnitStatistics* someStatistics)
{
	if (!aUnit.myType)
		return 0.0f;
	const f32 average = someStatistics && someStatistics->myMeanFirePower != 0.0f ? someStatistics->myMeanFirePower : 1.0f;
	// With health 100, a defence rating of 2 and an army mean of 4, v is 50; a fire power rating
	// of 3 makes it 150. A rating of 0 is skipped, so such a type keeps its defensive worth
	// instead of counting nothing.
	f32 v = std::max(f32(aUnit.myHealth), 0.1f) * GetTableDefenceRating(*aUnit.myType, someStatistics) / average;
	const f32 firePower = GetFirePowerRating(*aUnit.myType, someStatistics);
	if (aUnit.myType->myHasShooterFlag && firePower != 0.0f)
		v *= firePower;
	return v;
}

f32 PL_CAI_CombatRatings::GetHealthRatio(const PL_CAI_RatedUnit& aUnit)
{
	return aUnit.myStartingHealth == 0 ? 0.0f : f32(aUnit.myHealth) / f32(aUnit.myStartingHealth);
}

f32 PL_CAI_CombatRatings::GetFirePowerRating(const PL_CAI_Type& aType, const PL_CAI_UnitStatistics* someStatistics)
{
	const PL_CAI_UnitStatistics::TypeEntry* entry = locStatisticsEntry(aType, someStatistics);
	return entry ? entry->myWeightedFirePower : 0.0f;
}

f32 PL_CAI_CombatRatings::GetTableDefenceRating(const PL_CAI_Type& aType, const PL_CAI_UnitStatistics* someStatistics)
{
	const PL_CAI_UnitStatistics::TypeEntry* entry = locStatisticsEntry(aType, someStatistics);
	return entry ? entry->myToughness : GetDefenceRating(aType, someStatistics);
}

f32 PL_CAI_CombatRatings::GetScaledDefence(const PL_CAI_Type& aType, f32 aValue, const PL_CAI_UnitStatistics* someStatistics)
{
	return GetTableDefenceRating(aType, someStatistics) * std::max(aValue, 0.1f);
}

void PL_CAI_CombatRatings::ResetUnitTypeStats(PL_CAI_UnitStatistics& someStatistics)
{
	if (!someStatistics.myBuiltFlag)
		return;
	// Empties just the per-type table; the thresholds, median range and mean stay as they are.
	// Entries obtained from GetType earlier are gone after this.
	someStatistics.myTypes.clear();
	someStatistics.myTypes.shrink_to_fit();
	someStatistics.myBuiltFlag = false;
}

PL_CAI_RatedUnit PL_CAI_CombatRatings::Describe(const PL_CAI_GameUnit& aUnit)
{
	// myLinkedValue is not filled in, so it keeps its default of 1.
	PL_CAI_RatedUnit rated;
	rated.myType = PL_CAI_UnitView::Type(aUnit);
	rated.myHealth = PL_CAI_UnitView::Health(aUnit);
	rated.myStartingHealth = PL_CAI_UnitView::StartingHealth(aUnit);
	rated.myAttackTargetId = PL_CAI_UnitView::AttackTargetId(aUnit);
	return rated;
}

PL_CAI_ExchangeTable::PL_CAI_ExchangeTable(const PL_CAI_UnitStatistics* someStatistics)
	: myStatistics(someStatistics)
{
}

s32 PL_CAI_ExchangeTable::GetKind(const PL_CAI_RatedUnit& aUnit)
{
	const bool liveFlag = aUnit.myAttackTargetId != -1;
	// Kinds are appended and not removed, so an index once given out stays valid for the table's
	// life.
	for (size_t i = 0; i < myKinds.size(); ++i)
	{
		const Kind& kind = myKinds[i];
		if (kind.myType == aUnit.myType && kind.myLiveFlag == liveFlag && kind.myLinkedValue == aUnit.myLinkedValue)
			return s32(i);
	}
	myKinds.push_back({ aUnit.myType, liveFlag, aUnit.myLinkedValue });
	if (myKinds.size() > myStride)
	{
		// Twice the stride, the pairs known so far moved to their new places.
		const size_t stride = std::max<size_t>(8, 2 * myStride);
		std::vector<Pair> pairs(stride * stride);
		// The index is own * stride + other, so a wider stride moves the rows: going from 8 to 16,
		// the pair (1, 2) moves from place 10 to 18. Resizing in place would leave known pairs
		// under the wrong kinds.
		for (size_t own = 0; own < myStride; ++own)
			std::copy_n(myPairs.begin() + std::ptrdiff_t(own * myStride), myStride, pairs.begin() + std::ptrdiff_t(own * stride));
		myPairs.swap(pairs);
		myStride = stride;
	}
	return s32(myKinds.size() - 1);
}

f32 PL_CAI_ExchangeTable::GetExchangeValue(s32 anOwnKind, s32 anOtherKind, s32 anOtherHealth)
{
	return PrivValue(PrivPair(size_t(anOwnKind), size_t(anOtherKind)), anOtherHealth);
}

void PL_CAI_ExchangeTable::GetExchangeValuesAgainst(s32 anOtherKind, s32 anOtherHealth, std::vector<f32>& someValues)
{
	someValues.resize(myKinds.size());
	for (size_t own = 0; own < myKinds.size(); ++own)
		someValues[own] = PrivValue(PrivPair(own, size_t(anOtherKind)), anOtherHealth);
}

void PL_CAI_ExchangeTable::GetExchangeValuesAgainst(s32 anOtherKind, s32 anOtherHealth, u64 anOwnKinds, std::vector<f32>& someValues)
{
	// Entries added by the resize are 0, while older ones keep what the caller's vector held. A
	// mask of 5 writes kinds 0 and 2.
	someValues.resize(myKinds.size());
	for (size_t own = 0; own < myKinds.size() && own < 64; ++own)
	{
		if (anOwnKinds & (u64(1) << own))
			someValues[own] = PrivValue(PrivPair(own, size_t(anOtherKind)), anOtherHealth);
	}
}

const PL_CAI_ExchangeTable::Pair& PL_CAI_ExchangeTable::PrivPair(size_t anOwnKind, size_t anOtherKind)
{
	// The indices are not checked. The returned reference holds until GetKind next enlarges the
	// table.
	Pair& pair = myPairs[anOwnKind * myStride + anOtherKind];
	if (!pair.myKnownFlag)
		PrivFill(pair, myKinds[anOwnKind], myKinds[anOtherKind]);
	return pair;
}

void PL_CAI_ExchangeTable::PrivFill(Pair& aPair, const Kind& anOwn, const Kind& anOther) const
{
	// A missing type also sets the mark, which is what allows the pointers to be dereferenced
	// below.
	aPair.myNoneFlag = !locOtherCanHitOwn(anOwn.myType, anOther.myType);
	if (!aPair.myNoneFlag)
	{
		aPair.myOtherOnOwn = PL_CAI_CombatRatings::GetFirePower(*anOther.myType, *anOwn.myType, anOwn.myLiveFlag, anOwn.myLinkedValue, myStatistics);
		aPair.myOwnOnOther = PL_CAI_CombatRatings::GetFirePower(*anOwn.myType, *anOther.myType, anOther.myLiveFlag, anOther.myLinkedValue, myStatistics);
		aPair.myOwnCanHitFlag = locOwnCanHitOther(*anOwn.myType, *anOther.myType);
	}
	// Set for pairs without a value as well, so that they are not examined again.
	aPair.myKnownFlag = true;
}

f32 PL_CAI_ExchangeTable::PrivValue(const Pair& aPair, s32 anOtherHealth)
{
	if (aPair.myNoneFlag)
		return 0.0f;
	return locExchangeValue(aPair.myOtherOnOwn, aPair.myOwnOnOther, aPair.myOwnCanHitFlag, anOtherHealth);
}
