// Defence rating, fire power, exchange value and strength of the AI's
// combat ratings, on small hand-made AI types.
#include "PL_CAI_CombatRatings.h"
#include "PL_CAI_Type.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
	PL_CAI_Type locType(s32 aTypeId, s32 aTargetClass, s32 anArmor, s32 aSideArmor)
	{
		PL_CAI_Type type;
		type.myTypeId = aTypeId;
		type.myTargetClass = aTargetClass;
		type.myArmor[0] = anArmor;
		type.myArmor[1] = aSideArmor;
		type.myArmor[2] = aSideArmor;
		type.myArmor[3] = anArmor;
		type.myArmorMark = 1;
		return type;
	}

	// Gives aType one weapon that hits aClass and makes it the main one.
	void locArm(PL_CAI_Type& aType, s32 aClass, const PL_CAI_ShooterEntry& aWeapon)
	{
		aType.myShooters.push_back(aWeapon);
		aType.myHasShooterFlag = true;
		aType.myCanHitClassFlags[aClass] = true;
		aType.myBestShooterForClass[aClass] = s32(aType.myShooters.size()) - 1;
		aType.myBestShooterIndex = 0;
	}

	PL_CAI_ShooterEntry locWeapon(s32 aDirectAP, s32 aDirectDamage, s32 aMagazine, f32 aFireRate, f32 aReload, f32 anAccuracy, f32 aMaxRange)
	{
		PL_CAI_ShooterEntry weapon;
		weapon.myDirectArmorPiercing = aDirectAP;
		weapon.myDirectDamage = aDirectDamage;
		weapon.myMagazineCapacity = aMagazine;
		weapon.myFireRate = aFireRate;
		weapon.myReloadTime = aReload;
		weapon.myAccuracy = anAccuracy;
		weapon.myMaxRange = aMaxRange;
		return weapon;
	}
}

TEST(PL_CAI_CombatRatings, RatioTermFollowsItsThreeBands)
{
	struct Case
	{
		f32 myThreshold;
		f32 myValue;
		f32 myExpected;
	};
	const Case cases[] = {
		{ 10.0f, 5.0f, 0.9f },   // above 1
		{ 1.0f, 1.0f, 0.9f },    // exactly 1: r - 0.1
		{ 0.2f, 0.5f, 0.9f },    // both raised to 1
		{ 2.0f, 10.0f, 0.1f },   // exactly 0.2: r - 0.1
		{ 1.0f, 6.0f, 0.0f },    // below 0.2
		{ 5.0f, 10.0f, 0.4f },
	};
	for (const Case& c : cases)
		EXPECT_NEAR(PL_CAI_CombatRatings::RatioTerm(c.myThreshold, c.myValue), c.myExpected, 1e-6f) << c.myThreshold << " / " << c.myValue;
}

TEST(PL_CAI_CombatRatings, DefenceRatingRunsFromTheArmourAgainstBothThresholdTriples)
{
	PL_CAI_UnitStatistics statistics;
	statistics.myDirectPiercing[0] = 10, statistics.myDirectPiercing[1] = 20, statistics.myDirectPiercing[2] = 30;
	statistics.myBlastPiercing[0] = 10, statistics.myBlastPiercing[1] = 20, statistics.myBlastPiercing[2] = 30;
	// Far above every threshold: 1 / 0.01.
	EXPECT_FLOAT_EQ(PL_CAI_CombatRatings::GetDefenceRating(locType(0, 1, 1000, 1000), &statistics), 100.0f);
	// No armour: every term 0.9.
	EXPECT_FLOAT_EQ(PL_CAI_CombatRatings::GetDefenceRating(locType(0, 1, 0, 0), &statistics), 1.0f / 0.9f);
	// Average armour 20 (front 20, side 20, back 20): A terms 0.4, 0.9,
	// 0.9; B the same.
	EXPECT_NEAR(PL_CAI_CombatRatings::GetDefenceRating(locType(0, 1, 20, 20), &statistics), 1.0f / ((0.4f + 0.9f + 0.9f) * 2.0f / 6.0f), 1e-5f);
	// The average takes front, side and back once each.
	PL_CAI_Type uneven = locType(0, 1, 0, 0);
	uneven.myArmor[0] = 30, uneven.myArmor[1] = 60, uneven.myArmor[2] = 999, uneven.myArmor[3] = 0;
	EXPECT_FLOAT_EQ(PL_CAI_CombatRatings::GetAverageArmor(uneven), 30.0f);
}

TEST(PL_CAI_CombatRatings, FirePowerIsTheBestWeaponsDamageRateWithSpreadAndLiveFactors)
{
	PL_CAI_UnitStatistics statistics;
	statistics.myMedianMaxRange = 50.0f;
	const PL_CAI_Type target = locType(1, PL_CAI_Type::TARGET_GROUND, 50, 50);

	// Magazine 1: the cycle is the reload time. AP 100 against armour 50:
	// term 0.9; 0.9 x 1 x 10 / 2.
	PL_CAI_Type single = locType(0, PL_CAI_Type::TARGET_GROUND, 0, 0);
	locArm(single, PL_CAI_Type::TARGET_GROUND, locWeapon(100, 10, 1, 7.0f, 2.0f, 0.0f, 100.0f));
	EXPECT_FLOAT_EQ(PL_CAI_CombatRatings::GetFirePower(single, target, false, 1.0f, &statistics), 4.5f);

	// Magazine 4, fire rate 0.5, reload 1.5: cycle 3.
	PL_CAI_Type burst = locType(0, PL_CAI_Type::TARGET_GROUND, 0, 0);
	locArm(burst, PL_CAI_Type::TARGET_GROUND, locWeapon(100, 10, 4, 0.5f, 1.5f, 0.0f, 100.0f));
	EXPECT_FLOAT_EQ(PL_CAI_CombatRatings::GetFirePower(burst, target, false, 1.0f, &statistics), 0.9f * 4.0f * 10.0f / 3.0f);

	// Cannot attack the target's class.
	const PL_CAI_Type air = locType(2, PL_CAI_Type::TARGET_AIR, 50, 50);
	EXPECT_EQ(PL_CAI_CombatRatings::GetFirePower(single, air, false, 1.0f, &statistics), 0.0f);

	// Accuracy 2 degrees at range 100 capped at the median 50: S = 1 / (2 x
	// 50 x tan(1 degree)), h = S x S.
	PL_CAI_Type spread = locType(0, PL_CAI_Type::TARGET_GROUND, 0, 0);
	locArm(spread, PL_CAI_Type::TARGET_GROUND, locWeapon(100, 10, 1, 0.0f, 2.0f, 2.0f, 100.0f));
	const f32 s = 1.0f / (2.0f * 50.0f * std::tan(2.0f * 0.008726646f));
	EXPECT_NEAR(PL_CAI_CombatRatings::GetFirePower(spread, target, false, 1.0f, &statistics), s * s * 4.5f, 1e-4f);
	// Live: no spread factor, times the target's linked value (0.1 when
	// not positive); an unmarked target takes nothing.
	EXPECT_FLOAT_EQ(PL_CAI_CombatRatings::GetFirePower(spread, target, true, 0.5f, &statistics), 4.5f * 0.5f);
	EXPECT_FLOAT_EQ(PL_CAI_CombatRatings::GetFirePower(spread, target, true, 0.0f, &statistics), 4.5f * 0.1f);
	PL_CAI_Type unmarked = target;
	unmarked.myArmorMark = 0;
	EXPECT_EQ(PL_CAI_CombatRatings::GetFirePower(spread, unmarked, true, 1.0f, &statistics), 0.0f);

	// A weapon that never cycles deals nothing instead of dividing by 0.
	PL_CAI_Type broken = locType(0, PL_CAI_Type::TARGET_GROUND, 0, 0);
	locArm(broken, PL_CAI_Type::TARGET_GROUND, locWeapon(100, 10, 1, 0.0f, 0.0f, 0.0f, 100.0f));
	EXPECT_EQ(PL_CAI_CombatRatings::GetFirePower(broken, target, false, 1.0f, &statistics), 0.0f);
}

TEST(PL_CAI_CombatRatings, ExchangeValueWeighsTheOthersDamageByTheTimeToKillIt)
{
	PL_CAI_UnitStatistics statistics;
	// Both ground units; each deals 4.5 per second to the other.
	PL_CAI_Type a = locType(0, PL_CAI_Type::TARGET_GROUND, 50, 50);
	locArm(a, PL_CAI_Type::TARGET_GROUND, locWeapon(100, 10, 1, 0.0f, 2.0f, 0.0f, 100.0f));
	PL_CAI_Type b = a;
	b.myTypeId = 1;
	PL_CAI_Type harmless = locType(2, PL_CAI_Type::TARGET_GROUND, 50, 50);
	PL_CAI_Type flyer = locType(3, PL_CAI_Type::TARGET_AIR, 50, 50);
	locArm(flyer, PL_CAI_Type::TARGET_GROUND, locWeapon(100, 10, 1, 0.0f, 2.0f, 0.0f, 100.0f));

	struct Case
	{
		const char* myWhat;
		const PL_CAI_Type* myOwn;
		const PL_CAI_Type* myOther;
		s32 myOtherHealth;
		f32 myExpected;
	};
	const Case cases[] = {
		{ "other cannot attack the own class", &a, &harmless, 90, 0.0f },
		{ "killing takes 90 / 4.5 = 20 s", &a, &b, 90, 20.0f * 4.5f },
		{ "more than 100 s: capped", &a, &b, 900, 100.0f * 4.5f },
		{ "own cannot hurt the other: 100 x b", &a, &flyer, 90, 100.0f * 4.5f },
	};
	for (const Case& c : cases)
	{
		PL_CAI_RatedUnit own{ c.myOwn, 100, 100, -1, 1.0f };
		PL_CAI_RatedUnit other{ c.myOther, c.myOtherHealth, 100, -1, 1.0f };
		EXPECT_NEAR(PL_CAI_CombatRatings::GetExchangeValue(own, other, &statistics), c.myExpected, 1e-3f) << c.myWhat;
	}
}

TEST(PL_CAI_CombatRatings, StrengthAndHealthRatioReadTheStatisticsTable)
{
	PL_CAI_UnitStatistics statistics;
	statistics.myTypes.resize(2);
	statistics.myTypes[0].myToughness = 2.0f;
	statistics.myTypes[0].myWeightedFirePower = 3.0f;
	statistics.myTypes[1].myToughness = 2.0f;
	statistics.myMeanFirePower = 4.0f;
	statistics.myBuiltFlag = true;
	PL_CAI_Type armed = locType(0, 1, 0, 0);
	locArm(armed, 1, locWeapon(1, 1, 1, 0.0f, 1.0f, 0.0f, 10.0f));
	const PL_CAI_Type unarmed = locType(1, 1, 0, 0);

	EXPECT_FLOAT_EQ(PL_CAI_CombatRatings::GetStrength({ &unarmed, 50, 100, -1, 1.0f }, &statistics), 25.0f);
	EXPECT_FLOAT_EQ(PL_CAI_CombatRatings::GetStrength({ &armed, 50, 100, -1, 1.0f }, &statistics), 75.0f);
	// No health left still counts 0.1.
	EXPECT_FLOAT_EQ(PL_CAI_CombatRatings::GetStrength({ &unarmed, 0, 100, -1, 1.0f }, &statistics), 0.05f);
	EXPECT_FLOAT_EQ(PL_CAI_CombatRatings::GetHealthRatio({ &unarmed, 25, 100, -1, 1.0f }), 0.25f);
	EXPECT_EQ(PL_CAI_CombatRatings::GetHealthRatio({ &unarmed, 25, 0, -1, 1.0f }), 0.0f);
	EXPECT_FLOAT_EQ(PL_CAI_CombatRatings::GetScaledDefence(unarmed, 0.0f, &statistics), 0.2f);

	PL_CAI_CombatRatings::ResetUnitTypeStats(statistics);
	EXPECT_TRUE(statistics.myTypes.empty());
	EXPECT_FALSE(statistics.myBuiltFlag);
}

TEST(PL_CAI_CombatRatings, TheExchangeTableGivesThePlainFunctionsFiguresForEveryPairOfKindsAndEveryHealth)
{
	PL_CAI_UnitStatistics statistics;
	statistics.myMedianMaxRange = 60.0f;
	statistics.myTypes.resize(3);
	// Ids 0 to 2 are in the statistics' table; 7 and -1 are not.
	PL_CAI_Type rifle = locType(0, PL_CAI_Type::TARGET_GROUND, 10, 10);
	locArm(rifle, PL_CAI_Type::TARGET_GROUND, locWeapon(20, 8, 10, 0.2f, 2.0f, 1.5f, 80.0f));
	PL_CAI_Type tank = locType(1, PL_CAI_Type::TARGET_GROUND, 60, 40);
	locArm(tank, PL_CAI_Type::TARGET_GROUND, locWeapon(90, 60, 1, 0.0f, 4.0f, 0.5f, 120.0f));
	PL_CAI_Type flyer = locType(2, PL_CAI_Type::TARGET_AIR, 5, 5);
	locArm(flyer, PL_CAI_Type::TARGET_GROUND, locWeapon(40, 20, 4, 0.5f, 3.0f, 0.0f, 90.0f));
	flyer.myArmorMark = 0;
	// Another type object under the tank's id, with other armour and weapon.
	PL_CAI_Type otherTank = locType(1, PL_CAI_Type::TARGET_GROUND, 5, 5);
	locArm(otherTank, PL_CAI_Type::TARGET_GROUND, locWeapon(30, 10, 3, 0.4f, 1.0f, 3.0f, 50.0f));
	PL_CAI_Type outside = locType(7, PL_CAI_Type::TARGET_GROUND, 20, 20);
	locArm(outside, PL_CAI_Type::TARGET_GROUND, locWeapon(50, 30, 2, 0.5f, 2.5f, 2.0f, 100.0f));
	PL_CAI_Type negative = outside;
	negative.myTypeId = -1;

	// Every type (and none) with and without an attack target and with
	// three linked values: more kinds than the table's first stride.
	std::vector<PL_CAI_RatedUnit> units;
	for (const PL_CAI_Type* type : std::initializer_list<const PL_CAI_Type*>{ &rifle, &tank, &flyer, &otherTank, &outside, &negative, nullptr })
	{
		for (s32 target : { -1, 3 })
		{
			for (f32 linked : { 1.0f, 0.5f, 0.0f })
				units.push_back({ type, 70, 100, target, linked });
		}
	}
	for (const PL_CAI_UnitStatistics* someStatistics : { static_cast<const PL_CAI_UnitStatistics*>(&statistics),
			 static_cast<const PL_CAI_UnitStatistics*>(nullptr) })
	{
		PL_CAI_ExchangeTable table(someStatistics);
		// Twice: the second round reads what the first one kept, and every
		// unit keeps its kind.
		std::vector<s32> kinds;
		for (s32 round = 0; round < 2; ++round)
		{
			for (size_t i = 0; i < units.size(); ++i)
			{
				const s32 kind = table.GetKind(units[i]);
				if (round == 0)
					kinds.push_back(kind);
				EXPECT_EQ(kind, kinds[i]);
			}
			for (size_t own = 0; own < units.size(); ++own)
			{
				for (size_t other = 0; other < units.size(); ++other)
				{
					for (s32 health : { 0, 45, 900000 })
					{
						PL_CAI_RatedUnit otherUnit = units[other];
						otherUnit.myHealth = health;
						const f32 expected = PL_CAI_CombatRatings::GetExchangeValue(units[own], otherUnit, someStatistics);
						// One kind's bit, before anything else reads the pair in
						// the first round.
						std::vector<f32> oneKindAgainst;
						table.GetExchangeValuesAgainst(kinds[other], health, u64(1) << kinds[own], oneKindAgainst);
						ASSERT_LT(size_t(kinds[own]), oneKindAgainst.size());
						EXPECT_EQ(oneKindAgainst[size_t(kinds[own])], expected) << own << " against " << other << " of health " << health << ", one kind";
						EXPECT_EQ(table.GetExchangeValue(kinds[own], kinds[other], health), expected)
							<< own << " against " << other << " of health " << health;
						// Every kind's figure against the other at once.
						std::vector<f32> againstOther;
						table.GetExchangeValuesAgainst(kinds[other], health, againstOther);
						ASSERT_LT(size_t(kinds[own]), againstOther.size());
						EXPECT_EQ(againstOther[size_t(kinds[own])], expected) << own << " against " << other << " of health " << health << ", all kinds";
					}
				}
			}
		}
	}
}
