/*
 * Turns the scripted armour, weapon and health values of the unit types into one shared table,
 * then rates a single unit against the averages in it. Precalculate works in a fixed order:
 * thresholds first, then each type's own values, then the ratings of type against type, and last
 * the means. The per-type values rest on the thresholds and the means on the per-type values, so
 * these stages can't be swapped. Init makes the table if the type container has none, then calls
 * UpdateFirePower, which reads the type's entry and the mean fire power.
 */
#include "PL_CAI_BaseUnit_AnalyzerComponent.h"

#include "PLCO_UnitType.h"
#include "PL_CAI_AIFileValues.h"
#include "PL_CAI_BaseTypeContainer.h"
#include "PL_CAI_BaseUnit.h"
#include "PL_CAI_CombatRatings.h"
#include "PL_CAI_Type.h"
#include "QC_Debug.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
	// Floor for the health factor in UpdateFirePower: a unit at 0 health is rated as if it had
	// 0.1.
	constexpr f32 locMinHealth = 0.1f;
	constexpr const char* locStarLine = "*******************************************************************************";

	// Indices into myArmor. The back sits at 3, so index 2 takes no part in the means made here.
	enum : s32
	{
		FRONT = 0,
		SIDE = 1,
		BACK = 3,
	};

	// Integer mean, so the fraction is cut: 10, 5 and 5 give 20 / 3 = 6, while the float mean in
	// Init gives 6.67.
	s32 locMeanArmor(const PL_CAI_Type& aType)
	{
		return (aType.myArmor[FRONT] + aType.myArmor[SIDE] + aType.myArmor[BACK]) / 3;
	}

	// Quantiles of an ascending list at n * aNumerator / aDenominator
	// (integer division); aEmpty for an empty list.
	template <typename T>
	T locQuantile(const std::vector<T>& someValues, size_t aNumerator, size_t aDenominator, T anEmpty)
	{
		// The numerator must stay below the denominator, or the index reaches the list's size.
		// Five values give index 1 for a quarter, 2 for a half and 3 for three quarters.
		if (someValues.empty())
			return anEmpty;
		return someValues[someValues.size() * aNumerator / aDenominator];
	}

	// The weight ramp of an armour ratio a / b, both first raised to 1.
	f32 locWeight(f32 anA, f32 aB)
	{
		// Piercing 50 against armour 100 gives 0.5 and a weight of 0.4; equal values give 0.9,
		// where the ramp meets the cap. Just under a ratio of 0.2 the weight drops from 0.1
		// straight to 0.
		const f32 x = std::max(anA, 1.0f) / std::max(aB, 1.0f);
		if (x > 1.0f)
			return 0.9f;
		if (x < 0.2f)
			return 0.0f;
		return x - 0.1f;
	}

	// Picks the types behind both the thresholds and the means. True also means that
	// GetBestShooter isn't null, which Precalculate relies on when it dereferences the result.
	bool locIsCounted(const PL_CAI_Type& aType)
	{
		const PL_CAI_ShooterEntry* shooter = aType.GetBestShooter();
		return aType.myHasMoverFlag && aType.myHasShooterFlag && shooter && (shooter->myDirectDamage != 0 || shooter->myBlastDamage != 0);
	}

	s32 locMaxHealth(const PL_CAI_Type& aType)
	{
		return aType.myUnitType ? aType.myUnitType->GetHealth() : 0;
	}
}

PL_CAI_BaseUnit_AnalyzerComponent::PL_CAI_BaseUnit_AnalyzerComponent(const PL_CAI_BaseTypeContainer* aTypes, const PL_CAI_BaseUnit& aUnit)
	: myTypes(aTypes)
	, myUnit(aUnit)
{
}

bool PL_CAI_BaseUnit_AnalyzerComponent::Init(const Ice* anAIFile)
{
	// Has to come before UpdateFirePower, which leaves the rating at 0 while there is no table.
	if (myTypes && !myTypes->GetStatistics())
		Precalculate(*myTypes);
	myInfluenceMovementFadeOutBase = PL_CAI_FloatValue(PL_CAI_FindValue(anAIFile, "Advanced"), "myInfluenceMovementFadeOutBase");
	if (const PL_CAI_Type* type = myUnit.myType)
		myMeanArmor = f32(type->myArmor[FRONT] + type->myArmor[SIDE] + type->myArmor[BACK]) / 3.0f;
	UpdateFirePower();
	return true;
}

void PL_CAI_BaseUnit_AnalyzerComponent::UpdateFirePower()
{
	// Cleared first, so that an early return leaves 0 and not the rating of an earlier call.
	myFirePower = 0.0f;
	const PL_CAI_Type* type = myUnit.myType;
	const PL_CAI_UnitStatistics* statistics = GetStatistics(myTypes);
	const PL_CAI_UnitStatistics::TypeEntry* entry = statistics ? statistics->GetType(myUnit.myTypeId) : nullptr;
	// No counted type: no mean to divide by, every unit rates 0.
	if (!type || !type->myHasShooterFlag || !entry || !(statistics->myMeanFirePower > 0.0f))
		return;
	// Toughness 2, health 100 and a mean of 50 give 4; a weighted fire power of 30 then makes it
	// 120. A type with exactly 0 skips that factor and keeps the 4.
	f32 power = entry->myToughness * std::max(f32(myUnit.myHealth), locMinHealth) / statistics->myMeanFirePower;
	if (entry->myWeightedFirePower != 0.0f)
		power *= entry->myWeightedFirePower;
	myFirePower = power;
}

const PL_CAI_UnitStatistics* PL_CAI_BaseUnit_AnalyzerComponent::GetStatistics(const PL_CAI_BaseTypeContainer* aTypes)
{
	return aTypes ? aTypes->GetStatistics() : nullptr;
}

void PL_CAI_BaseUnit_AnalyzerComponent::Precalculate(const PL_CAI_BaseTypeContainer& aTypes)
{
	// Filled on the side and handed over complete at the end; until then the rating calls get it
	// through an explicit pointer.
	std::unique_ptr<PL_CAI_UnitStatistics> made = std::make_unique<PL_CAI_UnitStatistics>();
	PL_CAI_UnitStatistics& statistics = *made;
	const s32 count = aTypes.GetCount();

	// The thresholds over the armed mobile types; infantry counts only for
	// the ranges.
	std::vector<s32> armor, side, direct, blast;
	std::vector<f32> ranges;
	for (s32 id = 0; id < count; ++id)
	{
		const PL_CAI_Type& type = *aTypes.GetType(id);
		if (!locIsCounted(type))
			continue;
		const PL_CAI_ShooterEntry& shooter = *type.GetBestShooter();
		if (type.myMovementClass != PL_CAI_Type::MOVEMENT_INFANTRY)
		{
			armor.push_back(locMeanArmor(type));
			side.push_back(type.myArmor[SIDE]);
			// A piercing of 0 is left out, so shooters without this kind don't pull its quantiles
			// down.
			if (shooter.myDirectArmorPiercing != 0)
				direct.push_back(shooter.myDirectArmorPiercing);
			if (shooter.myBlastArmorPiercing != 0)
				blast.push_back(shooter.myBlastArmorPiercing);
		}
		ranges.push_back(shooter.myMaxRange);
	}
	for (std::vector<s32>* list : { &armor, &side, &direct, &blast })
		std::sort(list->begin(), list->end());
	std::sort(ranges.begin(), ranges.end());
	statistics.myArmor[0] = locQuantile(armor, 1, 4, 1);
	statistics.myArmor[1] = locQuantile(armor, 1, 2, 1);
	statistics.myArmor[2] = armor.empty() ? 1 : armor.back();
	statistics.mySideArmor[0] = locQuantile(side, 1, 4, 1);
	statistics.mySideArmor[1] = locQuantile(side, 1, 2, 1);
	statistics.mySideArmor[2] = side.empty() ? 1 : side.back();
	for (s32 i = 0; i < 3; ++i)
	{
		// Eight values give indices 2, 4 and 6. Unlike the armour thresholds, the third one is the
		// upper quartile and not the largest value.
		statistics.myDirectPiercing[i] = locQuantile(direct, size_t(i) + 1, 4, 0);
		statistics.myBlastPiercing[i] = locQuantile(blast, size_t(i) + 1, 4, 0);
	}
	statistics.myMedianMaxRange = locQuantile(ranges, 1, 2, 0.0f);

	// Per type: its weighted fire power and toughness, then its ratings
	// against every type, with the thresholds above.
	statistics.myTypes.resize(size_t(count));
	for (s32 id = 0; id < count; ++id)
	{
		const PL_CAI_Type& type = *aTypes.GetType(id);
		PL_CAI_UnitStatistics::TypeEntry& entry = statistics.myTypes[size_t(id)];
		entry.myWeightedFirePower = GetFirePowerWeightedPrecalc(type, statistics);
		entry.myToughness = PL_CAI_CombatRatings::GetDefenceRating(type, &statistics);
	}
	for (s32 id = 0; id < count; ++id)
	{
		const PL_CAI_Type& type = *aTypes.GetType(id);
		std::vector<PL_CAI_UnitStatistics::Rating>& ratings = statistics.myTypes[size_t(id)].myRatings;
		// Position other holds the rating against type other. The work grows with the square of
		// the count: 100 types make 10,000 entries.
		ratings.reserve(size_t(count));
		for (s32 other = 0; other < count; ++other)
		{
			const PL_CAI_Type& target = *aTypes.GetType(other);
			ratings.push_back(PL_CAI_UnitStatistics::Rating{ other, PL_CAI_CombatRatings::GetFirePower(type, target, false, 1.0f, &statistics),
				PL_CAI_CombatRatings::GetFirePower(type, target, true, 1.0f, &statistics) });
		}
	}

	f32 firePower = 0.0f, rangeBand = 0.0f, toughnessHealth = 0.0f, speed = 0.0f;
	s32 counted = 0;
	for (s32 id = 0; id < count; ++id)
	{
		const PL_CAI_Type& type = *aTypes.GetType(id);
		if (!locIsCounted(type))
			continue;
		const PL_CAI_UnitStatistics::TypeEntry& entry = statistics.myTypes[size_t(id)];
		const PL_CAI_ShooterEntry& shooter = *type.GetBestShooter();
		firePower += entry.myWeightedFirePower;
		rangeBand += shooter.myMaxRange - shooter.myMinRange;
		toughnessHealth += entry.myToughness * f32(locMaxHealth(type));
		speed += type.mySpeed;
		++counted;
	}
	statistics.myCountedTypes = counted;
	// With no counted type the means stay 0, and UpdateFirePower returns before it divides.
	if (counted > 0)
	{
		statistics.myMeanFirePower = firePower / f32(counted);
		statistics.myMeanRangeBand = rangeBand / f32(counted);
		statistics.myMeanToughnessHealth = toughnessHealth / f32(counted);
		statistics.myMeanSpeed = speed / f32(counted);
	}
	statistics.myBuiltFlag = true;
	aTypes.SetStatistics(std::move(made));
}

f32 PL_CAI_BaseUnit_AnalyzerComponent::GetFirePowerWeightedPrecalc(const PL_CAI_Type& aType, const PL_CAI_UnitStatistics& someStatistics)
{
	const PL_CAI_ShooterEntry* shooter = aType.GetBestShooter();
	if (!shooter)
		return 0.0f;
	const f32 magazine = f32(shooter->myMagazineCapacity);
	// The fire rate is used as the time between two shots: a magazine of 5 has four gaps, so a
	// rate of 0.5 and a reload of 3 give 4 * 0.5 + 3 = 5.
	const f32 cycle = (magazine - 1.0f) * shooter->myFireRate + shooter->myReloadTime;
	// A shooter that can never fire, and one whose cycle takes no time (a
	// single shot with no reload), would divide by 0: badly scripted.
	if (((shooter->myFireRate == 0.0f || shooter->myMagazineCapacity == 0) && shooter->myReloadTime == 0.0f) || !(cycle > 0.0f))
	{
		QC_LOG("%s", locStarLine);
		QC_LOG("**PL_CAI_BaseUnit_AnalyzerComponent::GetFirePowerWeighted - Unit badly scripted");
		QC_LOG("**GetFiringRate, GetBulletsPerMag, GetReloadTime, %f, %i, %f", f64(shooter->myFireRate), shooter->myMagazineCapacity,
			f64(shooter->myReloadTime));
		QC_LOG("%s", locStarLine);
		return 0.0f;
	}
	const f32 directRate = f32(shooter->myDirectDamage) * magazine / cycle;
	const f32 blastRate = f32(shooter->myBlastDamage) * magazine / cycle;
	const f32 directPiercing = f32(shooter->myDirectArmorPiercing);
	const f32 blastPiercing = f32(shooter->myBlastArmorPiercing);
	// A direct rate of 20 with every ratio above 1 gives 0.9 * 5.5 * 20 / 3 = 33. The added 0.0001
	// keeps a shooter that pierces nothing just above 0; at exactly 0 UpdateFirePower would skip
	// the factor and rate its unit higher.
	f32 sum = 0.5f * locWeight(directPiercing, f32(someStatistics.myArmor[0])) * directRate + 0.0001f;
	sum += locWeight(directPiercing, f32(someStatistics.myArmor[1])) * directRate;
	sum += 4.0f * locWeight(directPiercing, f32(someStatistics.myArmor[2])) * directRate;
	sum += 0.5f * ourFirstBlastWeight * blastRate;
	sum += locWeight(blastPiercing, f32(someStatistics.mySideArmor[1])) * blastRate;
	sum += 4.0f * locWeight(blastPiercing, f32(someStatistics.mySideArmor[2])) * blastRate;
	const f32 firePower = sum / 3.0f;
	if (shooter->myAccuracy == 0.0f)
		return firePower;
	const f32 range = std::min(shooter->myMaxRange, someStatistics.myMedianMaxRange);
	// Accuracy is a full cone angle in degrees, so a larger value spreads wider. Range 100 and
	// accuracy 2 give 200 * tan(1 degree) = 3.49.
	const f32 spread = 2.0f * range * std::tan(shooter->myAccuracy * std::numbers::pi_v<f32> / 360.0f);
	// No range or no spread: every shot hits.
	if (!(spread > 0.0f))
		return firePower;
	const f32 hits = ourTargetSize / spread;
	// A spread of 3.49 gives hits = 0.573 and a factor of 0.287 * 0.573 = 0.164. The factor
	// reaches 1 once hits is about 1.41, and from there on accuracy costs nothing.
	const f32 factor = std::min(hits / 2.0f, 1.0f) * hits;
	return factor < 1.0f ? firePower * factor : firePower;
}
