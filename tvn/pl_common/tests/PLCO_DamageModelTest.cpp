/*
 * Checks damage, armour, slope, accuracy and forest rules against numbers worked out by hand. Most
 * tests open a fresh data folder, have MakeModel write a type file and a values file into it, and
 * query the model built from them. The folder must therefore exist before the model is made, and
 * the settings object must outlive it, because the model reads the current difficulty from it at
 * each calculation. Where a random draw takes part, the test seeds the generator to know the draw
 * beforehand. The last two tests use static functions and need no data.
 */
#include "PLCO_DamageModel1.h"

#include "PLCO_DataFolder.h"
#include "QC_Math.h"
#include "QC_Matrix33.h"
#include "QC_Random.h"
#include "TVNO_GameSetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Source assigns values to these members by name, so a member renamed here has to be renamed
	// there as well.
	const char* const TYPES =
		"CLASS DifficultyValues\n{\n"
		"\tDECIMAL PlayerDamageDealMultiplier\n"
		"\tDECIMAL PlayerDamageReceiveMultiplier\n"
		"\tDECIMAL BotVsBotDamageDealMultiplier\n"
		"}\n"
		"CLASS DamageModelValues\n{\n"
		"\tDECIMAL myHighGroundMinAngle\n"
		"\tDECIMAL myHighGroundMaxAngle\n"
		"\tDECIMAL mySlopeBonusMinMultiplier\n"
		"\tDECIMAL mySlopeBonusMaxMultiplier\n"
		"\tDECIMAL myHighGroundAvoidDamageChance\n"
		"\tDECIMAL myBuildingDamageMultiplier\n"
		"\tDECIMAL myForestDamageMultiplier\n"
		"\tDECIMAL myArmorVariance\n"
		"\tDECIMAL myVarianceDices\n"
		"\tDECIMAL myDamageCalcAbortTreshold\n"
		"\tDECIMAL myDamageCalcRandomMakeUpRange\n"
		"\tDECIMAL myAccuracyPenaltyWhenMovingFastMultiplier\n"
		"\tDECIMAL myAccuracyPenaltyWhenMovingSlowMultiplier\n"
		"\tDifficultyValues myDifficultyEasy\n"
		"\tDifficultyValues myDifficultyNormal\n"
		"\tDifficultyValues myDifficultyHard\n"
		"\tDifficultyValues myDifficultyVeryHard\n"
		"}\n";

	// Deal, receive and bot-versus-bot multipliers: easy 2, 0.5, 1.5; normal
	// 1.5, 0.75, 1.25; hard 1, 1, 0.5; very hard 0.5, 2, 0.25.
	std::string Source(const std::string& aMakeUpRange, const std::string& anAbortThreshold)
	{
		// The leading std::string makes the plus signs join text, and both parameters go into the
		// file exactly as given. The variance dices are set to 0.5, below their minimum of 1, so
		// that a test can see the value being raised.
		return std::string("INCLUDE types.zadiv\n"
			"DamageModelValues DamageModel\n{\n"
			"\tmyHighGroundMinAngle 10\n"
			"\tmyHighGroundMaxAngle 40\n"
			"\tmySlopeBonusMinMultiplier 0.1\n"
			"\tmySlopeBonusMaxMultiplier 0.3\n"
			"\tmyHighGroundAvoidDamageChance 0.2\n"
			"\tmyBuildingDamageMultiplier 0.4\n"
			"\tmyForestDamageMultiplier 0.6\n"
			"\tmyArmorVariance 0.15\n"
			"\tmyVarianceDices 0.5\n"
			"\tmyDamageCalcAbortTreshold ") + anAbortThreshold + "\n"
			"\tmyDamageCalcRandomMakeUpRange " + aMakeUpRange + "\n"
			"\tmyAccuracyPenaltyWhenMovingFastMultiplier 0.5\n"
			"\tmyAccuracyPenaltyWhenMovingSlowMultiplier 1.0\n"
			"\tmyDifficultyEasy.PlayerDamageDealMultiplier 2\n"
			"\tmyDifficultyEasy.PlayerDamageReceiveMultiplier 0.5\n"
			"\tmyDifficultyEasy.BotVsBotDamageDealMultiplier 1.5\n"
			"\tmyDifficultyNormal.PlayerDamageDealMultiplier 1.5\n"
			"\tmyDifficultyNormal.PlayerDamageReceiveMultiplier 0.75\n"
			"\tmyDifficultyNormal.BotVsBotDamageDealMultiplier 1.25\n"
			"\tmyDifficultyHard.PlayerDamageDealMultiplier 1\n"
			"\tmyDifficultyHard.PlayerDamageReceiveMultiplier 1\n"
			"\tmyDifficultyHard.BotVsBotDamageDealMultiplier 0.5\n"
			"\tmyDifficultyVeryHard.PlayerDamageDealMultiplier 0.5\n"
			"\tmyDifficultyVeryHard.PlayerDamageReceiveMultiplier 2\n"
			"\tmyDifficultyVeryHard.BotVsBotDamageDealMultiplier 0.25\n"
			"}\n";
	}

	// A model from an agent types file written into the test's folder.
	std::unique_ptr<PLCO_DamageModel1> MakeModel(const TVNO_GameSetup& aSettings, const std::string& aMakeUpRange = "0",
		const std::string& anAbortThreshold = "0.5")
	{
		// The types are written first because the values file includes them. Create gives a plain
		// pointer that the caller owns, and null on failure, so each test asserts the model before
		// using it.
		PLCO_DataFolder::Write("types.zadiv", TYPES);
		PLCO_DataFolder::Write("agenttypes.zadiv", Source(aMakeUpRange, anAbortThreshold));
		return std::unique_ptr<PLCO_DamageModel1>(PLCO_DamageModel1::Create("agenttypes.ice", aSettings));
	}

	// The values cover the edges: 0 has to be raised to 1, 200 is stronger than any penetration
	// used, and 1 lets nearly everything through. The tests pick a side by its index, so the order
	// matters.
	const s32 ARMOR[PLCO_DamageModel::NUM_ARMOR_SIDES] = {0, 10, 20, 200, 1, 5};
	const QC_Vector3f NOWHERE(0.0f, 0.0f, 0.0f);
}

TEST(PLCO_DamageModel1, ReadsItsSectionWithAnglesInRadiansAndVarianceDicesAtLeastOne)
{
	PLCO_DataFolder folder;
	TVNO_GameSetup settings;
	std::unique_ptr<PLCO_DamageModel1> model = MakeModel(settings);
	ASSERT_TRUE(model);
	// The file holds degrees and the getter gives radians: 10 becomes about 0.1745.
	EXPECT_FLOAT_EQ(model->GetHighGroundMinAngle(), 10.0f * 0.017453292f);
	EXPECT_FLOAT_EQ(model->GetHighGroundMaxAngle(), 40.0f * 0.017453292f);
	EXPECT_FLOAT_EQ(model->GetBuildingDamageMultiplier(), 0.4f);
	EXPECT_FLOAT_EQ(model->GetForestDamageMultiplier(), 0.6f);
	EXPECT_FLOAT_EQ(model->GetHighGroundAvoidDamageChance(), 0.2f);
	EXPECT_FLOAT_EQ(model->GetArmorVariance(), 0.15f);
	EXPECT_FLOAT_EQ(model->GetVarianceDices(), 1.0f);
	ASSERT_NE(model->GetDifficulty(3), nullptr);
	// The difficulties are numbered from easy to very hard, 0 to 3. Index 3 gives the receive
	// multiplier 2 and index 1 the bot multiplier 1.25; index 4 is past the end and gives null
	// instead of a neighbouring value.
	EXPECT_FLOAT_EQ(model->GetDifficulty(3)->myPlayerDamageReceiveMultiplier, 2.0f);
	EXPECT_FLOAT_EQ(model->GetDifficulty(1)->myBotVsBotDamageDealMultiplier, 1.25f);
	EXPECT_EQ(model->GetDifficulty(4), nullptr);
}

TEST(PLCO_DamageModel1, GivesNoModelForAMissingFileOrAFileWithoutTheSection)
{
	PLCO_DataFolder folder;
	LogCapture log;
	TVNO_GameSetup settings;
	EXPECT_EQ(PLCO_DamageModel1::Create("nothing.ice", settings), nullptr);

	PLCO_DataFolder::Write("types.zadiv", TYPES);
	// The section has the right class but another name, so this shows that the model looks for the
	// name "DamageModel" and reports it when it is not there.
	PLCO_DataFolder::Write("other.zadiv", "INCLUDE types.zadiv\nDamageModelValues SomethingElse\n{\n}\n");
	EXPECT_EQ(PLCO_DamageModel1::Create("other.ice", settings), nullptr);
	EXPECT_TRUE(log.Contains("DamageModel")) << log.Joined();
}

// Make-up range 0 takes the randomness out; abort threshold 0.5; the current
// difficulty is normal unless a case sets it.
TEST(PLCO_DamageModel1, CalculatesDamageFromPenetrationArmourAndDifficulty)
{
	PLCO_DataFolder folder;
	LogCapture log;
	TVNO_GameSetup settings;
	std::unique_ptr<PLCO_DamageModel1> model = MakeModel(settings);
	ASSERT_TRUE(model);

	struct Case
	{
		const char* myWhat;
		u32 myDamage;
		f32 myPenetration;
		s32 myArmorIndex;
		bool myUnscaledFlag;
		bool myTargetIsPlayerFlag;
		bool myAttackerIsPlayerFlag;
		// Counts when neither side is the player. With a player on either side the current
		// difficulty decides instead: the first receive case passes 2 here, whose multiplier is 1,
		// and yet expects 75 from the 0.75 of current difficulty 1.
		s32 myComputerDifficulty;
		s32 myCurrentDifficulty;
		u32 myExpected;
	};
	// The ratio is penetration over armour, each counted as at least 1, and the share of the
	// damage is the ratio up to 1. So 15 against 20 gives 75 of 100, and 60 against 20 gives 100,
	// not 300. 100 against 200 is exactly 0.5, which is not above the threshold, and deals
	// nothing. In the rounding case 7 * 0.75 = 5.25 becomes 5.
	const Case cases[] = {
		{"penetration 10 against armour 0 counts the armour as 1", 100, 10.0f, 0, true, false, false, 0, 1, 100},
		{"a ratio of 3 is capped at the full damage", 100, 60.0f, 2, true, false, false, 0, 1, 100},
		{"a ratio below 1 deals its share", 100, 15.0f, 2, true, false, false, 0, 1, 75},
		{"a ratio at the abort threshold deals nothing", 100, 100.0f, 3, true, false, false, 0, 1, 0},
		{"a penetration below 1 counts as 1", 100, 0.25f, 4, true, false, false, 0, 1, 100},
		{"the player as target takes the receive multiplier", 100, 10.0f, 0, false, true, false, 2, 1, 75},
		{"the player as target wins over the player as attacker", 100, 10.0f, 0, false, true, true, 2, 3, 200},
		{"the player as attacker deals the deal multiplier", 100, 10.0f, 0, false, false, true, 2, 0, 200},
		{"an unscaled hit between computer players keeps its damage", 100, 10.0f, 0, true, false, false, 2, 1, 100},
		{"computer players use the bot multiplier of the difficulty given", 100, 10.0f, 0, false, false, false, 2, 1, 50},
		{"a computer difficulty above 3 scales nothing", 100, 10.0f, 0, false, false, false, 7, 1, 100},
		{"a negative computer difficulty scales nothing", 100, 10.0f, 0, false, false, false, -1, 1, 100},
		{"a current difficulty above 3 scales nothing", 100, 10.0f, 0, false, true, false, 0, 4, 100},
		{"scaled damage is cut to a whole number", 7, 10.0f, 0, false, true, false, 0, 1, 5},
		{"an armour side outside the six deals nothing", 100, 10.0f, 6, true, false, false, 0, 1, 0},
		{"a negative armour side deals nothing", 100, 10.0f, -1, true, false, false, 0, 1, 0},
	};
	for (const Case& c : cases)
	{
		// The model is not rebuilt between cases; it has to see this change through the settings
		// object it was created with.
		settings.myDifficultyLevel = c.myCurrentDifficulty;
		EXPECT_EQ(model->CalculateDamage(c.myDamage, c.myPenetration, NOWHERE, 0, ARMOR, c.myArmorIndex,
			c.myUnscaledFlag, c.myTargetIsPlayerFlag, c.myAttackerIsPlayerFlag, c.myComputerDifficulty), c.myExpected)
			<< c.myWhat;
	}
	// The sides run from 0 to 5, so 6 is the first invalid one. Such a hit deals nothing and
	// leaves a message.
	EXPECT_TRUE(log.Contains("Armour side 6")) << log.Joined();
}

TEST(PLCO_DamageModel1, AbortsAtTheThresholdExactly)
{
	PLCO_DataFolder folder;
	TVNO_GameSetup settings;
	// A threshold of 2 lies above the cap of the share, which shows that the ratio is compared
	// before it is capped: 20 / 10 = 2 is not above it and gives 0, while 21 / 10 = 2.1 passes and
	// deals the full 100.
	std::unique_ptr<PLCO_DamageModel1> model = MakeModel(settings, "0", "2");
	ASSERT_TRUE(model);
	const s32 armor[PLCO_DamageModel::NUM_ARMOR_SIDES] = {10, 10, 10, 10, 10, 10};
	EXPECT_EQ(model->CalculateDamage(100, 20.0f, NOWHERE, 0, armor, 0, true, false, false, 0), 0u);
	EXPECT_EQ(model->CalculateDamage(100, 21.0f, NOWHERE, 0, armor, 0, true, false, false, 0), 100u);
	// ExpectedDamage takes one number as both damage and penetration: 20 against 10 stops at the
	// threshold, and 30 against 10 gives the whole 30.
	EXPECT_EQ(model->ExpectedDamage(20, armor, 0), 0u);
	EXPECT_EQ(model->ExpectedDamage(30, armor, 0), 30u);
}

TEST(PLCO_DamageModel1, SpreadsTheDamageByOneDrawOfTheThreadsGenerator)
{
	PLCO_DataFolder folder;
	TVNO_GameSetup settings;
	std::unique_ptr<PLCO_DamageModel1> model = MakeModel(settings, "1", "0.5");
	ASSERT_TRUE(model);
	const s32 armor[PLCO_DamageModel::NUM_ARMOR_SIDES] = {10, 10, 10, 10, 10, 10};
	for (u32 seed : {1u, 77u, 4242u, 99991u})
	{
		// The seed is set twice: once to look at the draw the model is going to get, and again to
		// rewind the generator so that the model gets that same draw.
		QC_Random::Seed(seed);
		const f32 r = QC_Random::GetFloat();
		// The ratio is 15 / 10 = 1.5, and the draw times the make-up range of 1 is taken off
		// before the cap. A draw of 0.7 leaves a share of 0.8, about 800 of 1000, and a draw below
		// 0.5 still gives the full damage.
		const f32 share = std::min(1.5f - r, 1.0f);
		QC_Random::Seed(seed);
		EXPECT_EQ(model->CalculateDamage(1000, 15.0f, NOWHERE, 3, armor, 2, true, false, false, 0), u32(1000.0f * share))
			<< "seed " << seed;
	}
}

TEST(PLCO_DamageModel1, ADrawThatWouldMakeTheDamageNegativeDealsNothing)
{
	PLCO_DataFolder folder;
	TVNO_GameSetup settings;
	std::unique_ptr<PLCO_DamageModel1> model = MakeModel(settings, "100", "0.5");
	ASSERT_TRUE(model);
	const s32 armor[PLCO_DamageModel::NUM_ARMOR_SIDES] = {10, 10, 10, 10, 10, 10};
	QC_Random::Seed(5);
	const f32 r = QC_Random::GetFloat();
	// With a ratio of 1 and a range of 100 the share is 1 - 100 * r, negative for any draw above
	// 0.01. The assertion makes sure the seed really leads to that case; the result is unsigned,
	// so a negative share has to end as 0 before it is converted.
	ASSERT_GT(r, 0.02f);
	QC_Random::Seed(5);
	EXPECT_EQ(model->CalculateDamage(1000, 10.0f, NOWHERE, 0, armor, 0, true, false, false, 0), 0u);
}

TEST(PLCO_DamageModel1, ExpectedDamageTakesHalfTheMakeUpRangeAndNoScaling)
{
	PLCO_DataFolder folder;
	TVNO_GameSetup settings;
	// On easy the multipliers are 2, 0.5 and 1.5, so any scaling by difficulty would show in the
	// expected numbers.
	settings.myDifficultyLevel = 0;
	// Half of the range, 0.25, takes the place of a random draw, so the results need no seed.
	std::unique_ptr<PLCO_DamageModel1> model = MakeModel(settings, "0.5", "0.1");
	ASSERT_TRUE(model);
	// 100 against 200: ratio 0.5, share 0.5 - 0.25.
	EXPECT_EQ(model->ExpectedDamage(100, ARMOR, PLCO_DamageModel::ARMOR_REAR), 25u);
	// 100 against 1: ratio 100, capped at the whole damage.
	EXPECT_EQ(model->ExpectedDamage(100, ARMOR, PLCO_DamageModel::ARMOR_TOP), 100u);
	// 10 against 200: ratio 0.05, not above the threshold.
	EXPECT_EQ(model->ExpectedDamage(10, ARMOR, PLCO_DamageModel::ARMOR_REAR), 0u);
}

TEST(PLCO_DamageModel1, HighGroundAndAccuracyFollowTheirSettings)
{
	PLCO_DataFolder folder;
	TVNO_GameSetup settings;
	std::unique_ptr<PLCO_DamageModel1> model = MakeModel(settings);
	ASSERT_TRUE(model);

	// Angles 10 and 40 degrees, bonus 0.1 at the minimum and 0.3 at the maximum.
	const f32 degree = 0.017453292f;
	struct Case
	{
		const char* myWhat;
		QC_Vector3f myTarget;
		f32 myExpected;
	};
	// The multiplier is 1 minus the slope bonus, and y is height. 25 degrees is halfway between 10
	// and 40, so the bonus is halfway between 0.1 and 0.3 and the result is 0.8. That target lies
	// 6 along x and 8 along z, a ground distance of 10, so both axes must count. Straight above,
	// the ground distance is 0, and the steepest bonus still has to come out.
	const Case cases[] = {
		{"a target below the shooter", QC_Vector3f(10.0f, -5.0f, 0.0f), 1.0f},
		{"a target on the same level", QC_Vector3f(10.0f, 0.0f, 0.0f), 1.0f},
		{"5 degrees up, below the minimum", QC_Vector3f(0.0f, 10.0f * std::tan(5.0f * degree), 10.0f), 1.0f},
		{"45 degrees up, above the maximum", QC_Vector3f(10.0f, 10.0f, 0.0f), 0.7f},
		{"straight above", QC_Vector3f(0.0f, 10.0f, 0.0f), 0.7f},
		{"25 degrees up, halfway", QC_Vector3f(6.0f, 10.0f * std::tan(25.0f * degree), 8.0f), 0.8f},
	};
	const QC_Vector3f shooter(0.0f, 0.0f, 0.0f);
	for (const Case& c : cases)
		EXPECT_NEAR(model->GetHighGroundMultiplier(shooter, c.myTarget), c.myExpected, 1e-5f) << c.myWhat;

	// Slow 1.0, fast 0.5.
	EXPECT_FLOAT_EQ(model->GetAccuracyMultiplier(0.0f), 1.0f);
	// The multiplier runs in a straight line from slow to fast with the speed share: 1 - 0.25 *
	// 0.5 = 0.875.
	EXPECT_FLOAT_EQ(model->GetAccuracyMultiplier(0.25f), 0.875f);
	EXPECT_FLOAT_EQ(model->GetAccuracyMultiplier(1.0f), 0.5f);
}

TEST(PLCO_DamageModel, TellsTheArmourSideStruckFromTheLocalDirection)
{
	const QC_Matrix33 identity;
	// A unit turned a quarter to the right: its forward is world +x.
	const QC_Matrix33 turned = QC_Matrix33::YRotation(QC_PI * 0.5f);
	struct Case
	{
		const char* myWhat;
		const QC_Matrix33* myOrientation;
		QC_Vector3f myDirection;
		s32 myExpected;
	};
	// The direction points from the unit towards the side struck and need not have length 1. A
	// height of 0.8 against 0.6 on the ground is steeper than 45 degrees and hits the top;
	// swapped, it hits a side. The larger of the forward and sideways parts then decides. A zero
	// direction falls back to the front.
	const Case cases[] = {
		{"straight above", &identity, QC_Vector3f(0.0f, 1.0f, 0.0f), PLCO_DamageModel::ARMOR_TOP},
		{"straight below", &identity, QC_Vector3f(0.0f, -3.0f, 0.0f), PLCO_DamageModel::ARMOR_BOTTOM},
		{"ahead", &identity, QC_Vector3f(0.0f, 0.0f, 5.0f), PLCO_DamageModel::ARMOR_FRONT},
		{"behind", &identity, QC_Vector3f(0.0f, 0.0f, -1.0f), PLCO_DamageModel::ARMOR_REAR},
		{"right", &identity, QC_Vector3f(1.0f, 0.0f, 0.0f), PLCO_DamageModel::ARMOR_RIGHT},
		{"left", &identity, QC_Vector3f(-1.0f, 0.0f, 0.0f), PLCO_DamageModel::ARMOR_LEFT},
		{"steeply up and ahead", &identity, QC_Vector3f(0.0f, 0.8f, 0.6f), PLCO_DamageModel::ARMOR_TOP},
		{"up and ahead below 45 degrees", &identity, QC_Vector3f(0.0f, 0.6f, 0.8f), PLCO_DamageModel::ARMOR_FRONT},
		{"ahead and to the right within 45 degrees", &identity, QC_Vector3f(0.6f, 0.0f, 0.8f), PLCO_DamageModel::ARMOR_FRONT},
		{"behind and to the left beyond 45 degrees", &identity, QC_Vector3f(-0.8f, 0.0f, -0.6f), PLCO_DamageModel::ARMOR_LEFT},
		{"world +x ahead of a turned unit", &turned, QC_Vector3f(1.0f, 0.0f, 0.0f), PLCO_DamageModel::ARMOR_FRONT},
		{"world +z on the left of a turned unit", &turned, QC_Vector3f(0.0f, 0.0f, 1.0f), PLCO_DamageModel::ARMOR_LEFT},
		{"no direction at all", &identity, QC_Vector3f(0.0f, 0.0f, 0.0f), PLCO_DamageModel::ARMOR_FRONT},
	};
	for (const Case& c : cases)
		EXPECT_EQ(PLCO_DamageModel::GetArmorSide(*c.myOrientation, c.myDirection), c.myExpected) << c.myWhat;
}

TEST(PLCO_DamageModel, ReadsTheForestBitOfTheGroundMapCell)
{
	// 0x7F sets every bit of a cell but the highest, so a test of any other bit would find forest
	// everywhere. The three cells changed below are the ones with the highest bit set.
	std::vector<u8> map(PLCO_DamageModel::ourGroundMapSize * PLCO_DamageModel::ourGroundMapSize, 0x7F);
	map[2 * 512 + 3] = 0x80;
	map[511 * 512 + 3] = 0x81;
	map[511] = 0xFF;
	struct Case
	{
		const char* myWhat;
		u32 myCell;
		bool myExpected;
	};
	// Cells are numbered on a grid 513 wide, but the map has 512 columns and rows, so a cell is
	// split into row and column first. Cell 2 * 513 + 3 = 1029 reads map byte 2 * 512 + 3 = 1027.
	// Column 512 and row 600 are both brought back to 511.
	const Case cases[] = {
		{"row 2, column 3", 2 * 513 + 3, true},
		{"its neighbour", 2 * 513 + 4, false},
		{"other bits of the byte do not count", 0, false},
		{"the last column of the height grid reads column 511", 512, true},
		{"a row beyond the grid reads row 511", 600 * 513 + 3, true},
	};
	for (const Case& c : cases)
		EXPECT_EQ(PLCO_DamageModel::IsForestCell(c.myCell, map.data()), c.myExpected) << c.myWhat;
	// Without a map there is no forest, and the pointer must not be read.
	EXPECT_FALSE(PLCO_DamageModel::IsForestCell(0, nullptr));

	struct MapCase
	{
		s32 myColumn;
		s32 myRow;
		bool myExpected;
	};
	// Columns and rows count as inside from 1 to 511. Index 0 is outside although the map has a
	// cell there, and 512 is the first one past the end.
	const MapCase mapCases[] = {
		{1, 1, true}, {511, 511, true}, {0, 5, false}, {5, 0, false}, {512, 3, false}, {3, 512, false}, {-1, 3, false},
	};
	for (const MapCase& c : mapCases)
		EXPECT_EQ(PLCO_DamageModel::IsInForestMap(c.myColumn, c.myRow), c.myExpected) << c.myColumn << ", " << c.myRow;
}
