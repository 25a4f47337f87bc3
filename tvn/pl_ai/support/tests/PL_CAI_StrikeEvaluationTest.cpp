// Strike estimates and placements, worked out by hand. The weapons carry
// only blast damage (or a direct entry of efficiency 0 or 1), so no case
// depends on a random draw unless it says so.
#include "PL_CAI_StrikeEvaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
	constexpr f32 locEast = 1.5707964f;
	constexpr f32 locWest = -1.5707964f;

	PL_CAI_StrikeUnit StrikeUnit(f32 anX, f32 aZ, f32 aValue, s32 aHealth = 100, s32 anArmor = 0, f32 aHeading = 0.0f, f32 aSpeed = 0.0f)
	{
		PL_CAI_StrikeUnit unit;
		unit.myPosition = QC_Vector2f(anX, aZ);
		unit.myValue = aValue;
		unit.myHealth = aHealth;
		unit.myTopArmor = anArmor;
		unit.myHeading = aHeading;
		unit.mySpeed = aSpeed;
		return unit;
	}

	// Blast of damage 50 and armour piercing 100 at full efficiency.
	PL_CAI_StrikeWeapon Blast(f32 aRadius = 30.0f, f32 aLength = 0.0f, f32 aWidth = 0.0f, f32 aDelay = 0.0f)
	{
		PL_CAI_StrikeWeapon weapon;
		weapon.myRadius = aRadius;
		weapon.myStrikeLength = aLength;
		weapon.myStrikeWidth = aWidth;
		weapon.myDelay = aDelay;
		weapon.myBlastEfficiency = 1.0f;
		weapon.myPayloads.push_back({ 100.0f, 50, 10.0f });
		return weapon;
	}

	PL_CAI_StrikeEvaluation::UnitList All(const std::vector<PL_CAI_StrikeUnit>& someUnits)
	{
		PL_CAI_StrikeEvaluation::UnitList list;
		for (const PL_CAI_StrikeUnit& unit : someUnits)
			list.push_back(&unit);
		return list;
	}

	const std::vector<PL_CAI_StrikeUnit> locNobody;
}

TEST(PL_CAI_StrikeEvaluationTest, DamageValueFollowsArmourHealthAndPayloadKinds)
{
	struct Case
	{
		const char* myName;
		s32 myHealth;
		s32 myArmor;
		bool myDirectFlag;
		f32 myDirectEfficiency;
		s32 myBlastDamage;
		f32 myExpected;
	};
	const Case cases[] = {
		// 100 / 1000 = 0.1 is not above 0.3: no damage.
		{ "armour 1000 stops piercing 100", 100, 1000, false, 0.0f, 50, 0.0f },
		// Armour 0 counts as 1: 50 of 100 health lost, 0.5 x 0.8 x 10.
		{ "armour 0 counts as 1", 100, 0, false, 0.0f, 50, 4.0f },
		// min(0.5 - 0.3, 1) = 0.2 of 50: 10 of 100 lost.
		{ "partly pierced", 100, 200, false, 0.0f, 50, 0.8f },
		{ "health exactly 0 counts the whole value", 50, 0, false, 0.0f, 50, 10.0f },
		{ "direct hit of efficiency 1", 100, 0, true, 1.0f, 0, 2.4f },
		{ "direct hit of efficiency 0 never lands", 100, 0, true, 0.0f, 0, 0.0f },
		// Blast to 50, then the direct hit to 20: 80 lost.
		{ "blast then direct", 100, 0, true, 1.0f, 50, 6.4f },
		// A unit that starts with no health and is healed lost nothing; no
		// division by its starting health.
		{ "starting health 0 healed by a cloud", 0, 0, false, 0.0f, -20, 0.0f },
		{ "starting health 0 hit", 0, 0, false, 0.0f, 50, 10.0f },
	};
	for (const Case& c : cases)
	{
		PL_CAI_StrikeWeapon weapon;
		weapon.myBlastEfficiency = 1.0f;
		weapon.myDirectEfficiency = c.myDirectEfficiency;
		if (c.myBlastDamage != 0)
			weapon.myPayloads.push_back({ 100.0f, c.myBlastDamage, 10.0f });
		if (c.myDirectFlag)
			weapon.myPayloads.push_back({ 100.0f, 30, 0.0f });
		const std::vector<PL_CAI_StrikeUnit> units = { StrikeUnit(0.0f, 0.0f, 10.0f, c.myHealth, c.myArmor) };
		const PL_CAI_StrikeEvaluation evaluation(weapon, units, locNobody);
		const f32 value = evaluation.EstimateDamageValue(All(units));
		EXPECT_FALSE(std::isnan(value)) << c.myName;
		EXPECT_NEAR(value, c.myExpected, 1e-4f) << c.myName;
	}
}

TEST(PL_CAI_StrikeEvaluationTest, WeightedCentresAreInvalidWithoutValue)
{
	const std::vector<PL_CAI_StrikeUnit> units = { StrikeUnit(0.0f, 0.0f, 1.0f), StrikeUnit(4.0f, 0.0f, 3.0f, 100, 0, locEast, 2.0f) };
	const QC_Vector2f centre = PL_CAI_StrikeEvaluation::ValueWeightedCentre(All(units));
	EXPECT_FLOAT_EQ(centre.x, 3.0f);
	EXPECT_FLOAT_EQ(centre.y, 0.0f);
	// The second unit is at (10, 0) after 3 s: (0 + 30) / 4.
	EXPECT_NEAR(PL_CAI_StrikeEvaluation::PredictedValueWeightedCentre(All(units), 3.0f).x, 7.5f, 1e-4f);

	const std::vector<PL_CAI_StrikeUnit> worthless = { StrikeUnit(5.0f, 5.0f, 0.0f), StrikeUnit(7.0f, 5.0f, 0.0f) };
	for (const PL_CAI_StrikeEvaluation::UnitList& list : { All(worthless), PL_CAI_StrikeEvaluation::UnitList() })
	{
		const QC_Vector2f invalid = PL_CAI_StrikeEvaluation::ValueWeightedCentre(list);
		EXPECT_EQ(invalid, QC_Vector2f(-1.0f, -1.0f));
	}
}

TEST(PL_CAI_StrikeEvaluationTest, StripHoldsPointsStrictlyInside)
{
	struct Case
	{
		f32 myX, myZ;
		f32 myHeading, mySpeed;
		f32 myPredict;
		bool myInsideFlag;
	};
	// Centre (0, 0), direction (1, 0), half-length 10, width 4.
	const Case cases[] = {
		{ 9.9f, 0.0f, 0.0f, 0.0f, -1.0f, true },
		{ 10.0f, 0.0f, 0.0f, 0.0f, -1.0f, false },
		{ -9.9f, 1.9f, 0.0f, 0.0f, -1.0f, true },
		{ 0.0f, 2.0f, 0.0f, 0.0f, -1.0f, false },
		// At (-5, 0) after one second.
		{ -15.0f, 0.0f, locEast, 10.0f, 1.0f, true },
		// Tested where it stands when no prediction is asked.
		{ -15.0f, 0.0f, locEast, 10.0f, -1.0f, false },
	};
	for (const Case& c : cases)
	{
		const std::vector<PL_CAI_StrikeUnit> units = { StrikeUnit(c.myX, c.myZ, 1.0f, 100, 0, c.myHeading, c.mySpeed) };
		const size_t count =
			PL_CAI_StrikeEvaluation::CollectInStrip(All(units), QC_Vector2f(0.0f, 0.0f), QC_Vector2f(1.0f, 0.0f), 10.0f, 4.0f, c.myPredict).size();
		EXPECT_EQ(count, c.myInsideFlag ? 1u : 0u) << c.myX << " " << c.myZ;
	}
	const std::vector<PL_CAI_StrikeUnit> atCentre = { StrikeUnit(0.0f, 0.0f, 1.0f) };
	EXPECT_TRUE(PL_CAI_StrikeEvaluation::CollectInStrip(All(atCentre), QC_Vector2f(0.0f, 0.0f), QC_Vector2f(0.0f, 0.0f), 10.0f, 4.0f, -1.0f).empty());
}

TEST(PL_CAI_StrikeEvaluationTest, CircleStrikes)
{
	// Radius 30 and a blast radius of 45: the circle reaches 45.
	PL_CAI_StrikeWeapon weapon = Blast(30.0f);
	weapon.myLargestBlastRadius = 45.0f;
	const std::vector<PL_CAI_StrikeUnit> enemies = { StrikeUnit(144.0f, 100.0f, 10.0f), StrikeUnit(145.0f, 100.0f, 10.0f) };
	const PL_CAI_StrikeEvaluation evaluation(weapon, enemies, locNobody);
	EXPECT_FLOAT_EQ(evaluation.EvaluateCircleAt(QC_Vector2f(100.0f, 100.0f)), 4.0f);
	EXPECT_FLOAT_EQ(evaluation.EvaluateCircleAt(QC_Vector2f(500.0f, 500.0f)), 0.0f);

	// A group heading west at 10 per second, struck 2 s later: the aim
	// leads it; friends near the aim count twice against it.
	PL_CAI_StrikeWeapon delayed = Blast(30.0f, 0.0f, 0.0f, 2.0f);
	const std::vector<PL_CAI_StrikeUnit> moving = { StrikeUnit(200.0f, 100.0f, 10.0f, 100, 0, locWest, 10.0f), StrikeUnit(210.0f, 100.0f, 30.0f, 100, 0, locWest, 10.0f) };
	QC_Vector2f aim;
	EXPECT_FLOAT_EQ(PL_CAI_StrikeEvaluation(delayed, moving, locNobody).EvaluateCircleAtPredictedCentre(QC_Vector2f(205.0f, 100.0f), aim), 16.0f);
	EXPECT_NEAR(aim.x, 187.5f, 1e-4f);
	EXPECT_NEAR(aim.y, 100.0f, 1e-4f);
	const std::vector<PL_CAI_StrikeUnit> friends = { StrikeUnit(190.0f, 100.0f, 5.0f) };
	EXPECT_FLOAT_EQ(PL_CAI_StrikeEvaluation(delayed, moving, friends).EvaluateCircleAtPredictedCentre(QC_Vector2f(205.0f, 100.0f), aim), 12.0f);
	const std::vector<PL_CAI_StrikeUnit> manyFriends = { StrikeUnit(190.0f, 100.0f, 5.0f), StrikeUnit(185.0f, 100.0f, 50.0f) };
	EXPECT_FLOAT_EQ(PL_CAI_StrikeEvaluation(delayed, moving, manyFriends).EvaluateCircleAtPredictedCentre(QC_Vector2f(205.0f, 100.0f), aim), 0.0f);

	// Leaving the map's positive quadrant: nothing to strike.
	const std::vector<PL_CAI_StrikeUnit> leaving = { StrikeUnit(10.0f, 10.0f, 10.0f, 100, 0, locWest, 10.0f) };
	EXPECT_FLOAT_EQ(PL_CAI_StrikeEvaluation(delayed, leaving, locNobody).EvaluateCircleAtPredictedCentre(QC_Vector2f(10.0f, 10.0f), aim), 0.0f);
	EXPECT_LT(aim.x, 0.0f);
}

TEST(PL_CAI_StrikeEvaluationTest, LineStrikes)
{
	// Length 100 (half-length 50), width 20; every enemy is worth 4 when
	// hit (damage 50 of health 100, value 10).
	struct Case
	{
		const char* myName;
		std::vector<PL_CAI_StrikeUnit> myEnemies;
		std::vector<PL_CAI_StrikeUnit> myFriends;
		QC_Vector2f myA;
		QC_Vector2f myB;
		bool myGroupFlag;
		QC_Vector2f myGroupCentre;
		f32 myValue;
		QC_Vector2f myStart;
		QC_Vector2f myDirection;
	};
	const QC_Vector2f invalid(-1.0f, -1.0f);
	const Case cases[] = {
		{ "no enemy near A", { StrikeUnit(300.0f, 100.0f, 10.0f) }, {}, { 100.0f, 100.0f }, invalid, false, invalid, 0.0f, { 100.0f, 100.0f }, { 1.0f, 0.0f } },
		// Moving north at 5 for the 4 s delay: the strip runs along its
		// heading, centred on (500, 520).
		{ "one moving enemy of a group", { StrikeUnit(500.0f, 500.0f, 10.0f, 100, 0, 0.0f, 5.0f) }, {}, { 500.0f, 500.0f }, invalid, true, { 500.0f, 520.0f },
			4.0f, { 500.0f, 470.0f }, { 0.0f, 1.0f } },
		{ "group units all far from the predicted centre", { StrikeUnit(500.0f, 500.0f, 10.0f), StrikeUnit(510.0f, 500.0f, 10.0f) }, {}, { 500.0f, 500.0f }, invalid,
			true, { 700.0f, 700.0f }, 0.0f, { 700.0f, 700.0f }, { -1.0f, 0.0f } },
		// The only enemy stands within 2 of the centre: the single-unit rule,
		// along its heading (east).
		{ "one enemy at the centre", { StrikeUnit(101.0f, 100.0f, 10.0f, 100, 0, locEast) }, {}, { 100.0f, 100.0f }, invalid, false, invalid, 4.0f,
			{ 50.0f, 100.0f }, { 1.0f, 0.0f } },
		// Toward the more valuable unit first: east, through (115, 100).
		{ "point mode toward the best unit", { StrikeUnit(130.0f, 100.0f, 10.0f), StrikeUnit(100.0f, 130.0f, 5.0f) }, {}, { 100.0f, 100.0f }, invalid, false, invalid,
			4.0f, { 65.0f, 100.0f }, { 1.0f, 0.0f } },
		// A and B 100 apart (more than 80): the one strip through both.
		{ "far points", { StrikeUnit(120.0f, 100.0f, 10.0f), StrikeUnit(185.0f, 100.0f, 10.0f) }, {}, { 100.0f, 100.0f }, { 200.0f, 100.0f }, false, invalid, 8.0f,
			{ 100.0f, 100.0f }, { 1.0f, 0.0f } },
		// A and B 50 apart: a strip from A eastward reaches (180, 100), the
		// one through the middle (75 to 175) does not.
		{ "close points, strip from A", { StrikeUnit(180.0f, 100.0f, 10.0f) }, {}, { 100.0f, 100.0f }, { 150.0f, 100.0f }, false, invalid, 4.0f,
			{ 100.0f, 100.0f }, { 1.0f, 0.0f } },
		{ "close points, strip from B backward", { StrikeUnit(60.0f, 100.0f, 10.0f) }, {}, { 100.0f, 100.0f }, { 150.0f, 100.0f }, false, invalid, 4.0f,
			{ 150.0f, 100.0f }, { -1.0f, 0.0f } },
		// A friend in the strip counts twice: 4 - 2 x 4 is below 0.
		{ "a friend in the strip", { StrikeUnit(120.0f, 100.0f, 10.0f) }, { StrikeUnit(130.0f, 100.0f, 10.0f) }, { 100.0f, 100.0f }, { 200.0f, 100.0f }, false,
			invalid, 0.0f, { 100.0f, 100.0f }, { 1.0f, 0.0f } },
	};
	for (const Case& c : cases)
	{
		const PL_CAI_StrikeWeapon weapon = Blast(0.0f, 100.0f, 20.0f, 4.0f);
		const PL_CAI_StrikeEvaluation evaluation(weapon, c.myEnemies, c.myFriends);
		QC_Vector2f start;
		QC_Vector2f direction;
		const f32 value = evaluation.EvaluateLine(c.myA, c.myB, start, direction, c.myGroupFlag, c.myGroupCentre);
		EXPECT_NEAR(value, c.myValue, 1e-4f) << c.myName;
		EXPECT_NEAR(start.x, c.myStart.x, 1e-3f) << c.myName;
		EXPECT_NEAR(start.y, c.myStart.y, 1e-3f) << c.myName;
		EXPECT_NEAR(direction.x, c.myDirection.x, 1e-4f) << c.myName;
		EXPECT_NEAR(direction.y, c.myDirection.y, 1e-4f) << c.myName;
	}
}
