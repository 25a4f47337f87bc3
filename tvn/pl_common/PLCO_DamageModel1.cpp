/*
 * Turns a hit into whole-number damage in two stages: penetration against armour gives a share of
 * the raw damage, then at most one difficulty multiplier scales it. Create fills a model once from
 * the data file; after that the calculations only read its fields, while the current difficulty
 * level is read afresh from the game settings. CalculateDamage draws a random number for a hit
 * above the threshold, whereas ExpectedDamage puts the average in its place and so repeats its
 * result for the same input. Both use the same armour check and the same truncation.
 */
#include "PLCO_DamageModel1.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Random.h"
#include "TVNO_GameSetup.h"

#include <algorithm>
#include <cmath>

namespace
{
	const f32 locDegreesToRadians = 0.017453292f;
	// Indexed by difficulty level, so the order must match the DIFFICULTY_ values: Create stores
	// the section named by entry 2 as level 2, hard.
	const char* const locDifficultyNames[PLCO_DamageModel1::NUM_DIFFICULTIES] = {
		"myDifficultyEasy",
		"myDifficultyNormal",
		"myDifficultyHard",
		"myDifficultyVeryHard",
	};

	f32 locReadFloat(const Ice* aSection, const char* aName)
	{
		return Ice::GetMemberValueFloat(Ice::FAIL_LOG, aName, aSection);
	}

	// A damage cut to a whole number: nothing below 0 (a negative share or
	// multiplier takes no health away and gives none back), at most 2^32 - 1.
	u32 locTruncate(f32 aValue)
	{
		// Written as a negated comparison so that a NaN also gives 0.
		if (!(aValue > 0.0f))
			return 0;
		// Converting a float of 2^32 or more to u32 is undefined in C++, so the limit is tested
		// before the cast.
		if (aValue >= 4294967296.0f)
			return 0xFFFFFFFFu;
		return u32(aValue);
	}
}

// Private, so a model comes only from Create, which overwrites these starting values. The settings
// are kept by reference: a level changed during a match counts from the next hit on.
PLCO_DamageModel1::PLCO_DamageModel1(const TVNO_GameSetup& aSettings)
	: mySettings(aSettings)
	, myHighGroundMinAngle(0.0f)
	, myHighGroundMaxAngle(0.0f)
	, mySlopeBonusMinMultiplier(0.0f)
	, mySlopeBonusMaxMultiplier(0.0f)
	, myHighGroundAvoidDamageChance(0.0f)
	, myBuildingDamageMultiplier(0.0f)
	, myForestDamageMultiplier(0.0f)
	, myArmorVariance(0.0f)
	, myVarianceDices(1.0f)
	, myDamageCalcAbortTreshold(0.0f)
	, myDamageCalcRandomMakeUpRange(0.0f)
	, myAccuracyPenaltyWhenMovingFastMultiplier(0.0f)
	, myAccuracyPenaltyWhenMovingSlowMultiplier(0.0f)
	, myDifficulties()
{
}

PLCO_DamageModel1* PLCO_DamageModel1::Create(const char* aFileName, const TVNO_GameSetup& aSettings)
{
	IceOwner file(Ice::Create(aFileName));
	if (!file.Get())
		return nullptr;
	const Ice* section = Ice::GetMember(file, "DamageModel", Ice::FAIL_LOG);
	if (!section)
		return nullptr;

	// The fields receive plain numbers, so the model needs nothing from the file once Create
	// returns.
	PLCO_DamageModel1* model = new PLCO_DamageModel1(aSettings);
	// The file gives degrees; GetHighGroundMultiplier compares with the radians of atan2.
	model->myHighGroundMinAngle = locReadFloat(section, "myHighGroundMinAngle") * locDegreesToRadians;
	model->myHighGroundMaxAngle = locReadFloat(section, "myHighGroundMaxAngle") * locDegreesToRadians;
	model->mySlopeBonusMinMultiplier = locReadFloat(section, "mySlopeBonusMinMultiplier");
	model->mySlopeBonusMaxMultiplier = locReadFloat(section, "mySlopeBonusMaxMultiplier");
	model->myHighGroundAvoidDamageChance = locReadFloat(section, "myHighGroundAvoidDamageChance");
	model->myBuildingDamageMultiplier = locReadFloat(section, "myBuildingDamageMultiplier");
	model->myForestDamageMultiplier = locReadFloat(section, "myForestDamageMultiplier");
	model->myArmorVariance = locReadFloat(section, "myArmorVariance");
	model->myVarianceDices = std::max(locReadFloat(section, "myVarianceDices"), 1.0f);
	model->myDamageCalcAbortTreshold = locReadFloat(section, "myDamageCalcAbortTreshold");
	model->myDamageCalcRandomMakeUpRange = locReadFloat(section, "myDamageCalcRandomMakeUpRange");
	model->myAccuracyPenaltyWhenMovingFastMultiplier = locReadFloat(section, "myAccuracyPenaltyWhenMovingFastMultiplier");
	model->myAccuracyPenaltyWhenMovingSlowMultiplier = locReadFloat(section, "myAccuracyPenaltyWhenMovingSlowMultiplier");
	for (s32 level = 0; level < NUM_DIFFICULTIES; ++level)
	{
		const Ice* node = Ice::GetMember(section, locDifficultyNames[level], Ice::FAIL_LOG);
		Difficulty& difficulty = model->myDifficulties[level];
		// A multiplier of 0 wipes out the damage it applies to, unlike a level out of range, which
		// leaves the damage unscaled.
		difficulty.myPlayerDamageDealMultiplier = locReadFloat(node, "PlayerDamageDealMultiplier");
		difficulty.myPlayerDamageReceiveMultiplier = locReadFloat(node, "PlayerDamageReceiveMultiplier");
		difficulty.myBotVsBotDamageDealMultiplier = locReadFloat(node, "BotVsBotDamageDealMultiplier");
	}
	return model;
}

const PLCO_DamageModel1::Difficulty* PLCO_DamageModel1::GetDifficulty(s32 aLevel) const
{
	if (aLevel < 0 || aLevel >= NUM_DIFFICULTIES)
		return nullptr;
	return &myDifficulties[aLevel];
}

bool PLCO_DamageModel1::PrivGetArmor(const s32* someArmorValues, s32 anArmorIndex, f32& anArmorOut)
{
	// On failure anArmorOut stays as it was, and both callers then return 0 damage.
	if (!someArmorValues || anArmorIndex < 0 || anArmorIndex >= NUM_ARMOR_SIDES)
	{
		QC_ERROR("Armour side %d is not one of the %d sides", anArmorIndex, s32(NUM_ARMOR_SIDES));
		return false;
	}
	anArmorOut = f32(someArmorValues[anArmorIndex]);
	return true;
}

u32 PLCO_DamageModel1::CalculateDamage(u32 aDamage, f32 aPenetration, const QC_Vector3f& /*aPosition*/,
	s32 /*anExtraValue*/, const s32* someArmorValues, s32 anArmorIndex, bool anUnscaledFlag, bool aTargetIsPlayerFlag,
	bool anAttackerIsPlayerFlag, s32 aComputerDifficulty)
{
	f32 armor = 0.0f;
	if (!PrivGetArmor(someArmorValues, anArmorIndex, armor))
		return 0;
	// Raising both sides to at least 1 keeps armour of 0 or less from dividing by zero or turning
	// the ratio negative.
	const f32 ratio = std::max(aPenetration, 1.0f) / std::max(armor, 1.0f);
	if (!(ratio > myDamageCalcAbortTreshold))
		return 0;
	// Drawn only after the threshold test, so a hit that is stopped does not advance the random
	// sequence.
	const f32 random = QC_Random::GetFloat();
	// With penetration 150, armour 200, a range of 0.5 and a draw of 0.5, the share is 0.75 - 0.25
	// = 0.5, and 101 damage becomes 50. The cap keeps surplus penetration from raising the damage
	// above its raw value.
	const f32 share = std::min(ratio - myDamageCalcRandomMakeUpRange * random, 1.0f);
	const u32 damage = locTruncate(f32(aDamage) * share);

	const Difficulty* current = GetDifficulty(mySettings.myDifficultyLevel);
	// The order decides which multiplier counts: a player who hits a player's unit gets the
	// receive multiplier, and the unscaled flag matters only when neither side is the player. The
	// damage was already truncated, so 3 at a share of 0.5 is 1, and a multiplier of 1.5 still
	// gives 1, not 2.
	if (aTargetIsPlayerFlag)
		return current ? locTruncate(f32(damage) * current->myPlayerDamageReceiveMultiplier) : damage;
	if (anAttackerIsPlayerFlag)
		return current ? locTruncate(f32(damage) * current->myPlayerDamageDealMultiplier) : damage;
	if (anUnscaledFlag)
		return damage;
	const Difficulty* computer = GetDifficulty(aComputerDifficulty);
	return computer ? locTruncate(f32(damage) * computer->myBotVsBotDamageDealMultiplier) : damage;
}

u32 PLCO_DamageModel1::ExpectedDamage(u32 aDamage, const s32* someArmorValues, s32 anArmorIndex)
{
	f32 armor = 0.0f;
	if (!PrivGetArmor(someArmorValues, anArmorIndex, armor))
		return 0;
	// The raw damage doubles as the penetration here.
	const f32 ratio = std::max(f32(aDamage), 1.0f) / std::max(armor, 1.0f);
	if (!(ratio > myDamageCalcAbortTreshold))
		return 0;
	// Half the range is the average random loss: 100 damage against armour 200 with a range of 0.5
	// gives 0.5 - 0.25, so 25.
	const f32 share = std::min(ratio - myDamageCalcRandomMakeUpRange * 0.5f, 1.0f);
	return locTruncate(f32(aDamage) * share);
}

f32 PLCO_DamageModel1::GetAccuracyMultiplier(f32 aSpeedFraction)
{
	// Linear blend without clamping. With slow 0.8 and fast 0.4, a fraction of 0.25 gives 0.6 +
	// 0.1 = 0.7. A standing shooter gets the slow value, not 1.
	return (1.0f - aSpeedFraction) * myAccuracyPenaltyWhenMovingSlowMultiplier
		+ aSpeedFraction * myAccuracyPenaltyWhenMovingFastMultiplier;
}

f32 PLCO_DamageModel1::GetHighGroundMultiplier(const QC_Vector3f& aShooterPosition, const QC_Vector3f& aTargetPosition)
{
	const f32 dy = aTargetPosition.y - aShooterPosition.y;
	if (!(dy > 0.0f))
		return 1.0f;
	const f32 dx = aTargetPosition.x - aShooterPosition.x;
	const f32 dz = aTargetPosition.z - aShooterPosition.z;
	// Slope of the line to the target above the horizontal; atan2 also copes with a target
	// straight overhead, where the distance is 0.
	const f32 angle = std::atan2(dy, std::sqrt(dx * dx + dz * dz));
	if (angle < myHighGroundMinAngle)
		return 1.0f;
	if (angle >= myHighGroundMaxAngle)
		return 1.0f - mySlopeBonusMaxMultiplier;
	// Reached only with the angle from the minimum up to below the maximum, so the divisor is
	// above 0 even if the file gives equal angles. Halfway between them, bonuses of 0.1 and 0.3
	// give 0.45 + 0.35 = 0.8.
	const f32 e = (angle - myHighGroundMinAngle) / (myHighGroundMaxAngle - myHighGroundMinAngle);
	return (1.0f - mySlopeBonusMinMultiplier) * (1.0f - e) + e * (1.0f - mySlopeBonusMaxMultiplier);
}
