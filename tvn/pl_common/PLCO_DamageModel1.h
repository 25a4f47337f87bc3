// The damage model filled from the "DamageModel" section of an agent types
// file (the file a mission names in "myAgentTypesFile"). Created when a
// mission starts; the game controller owns it and deletes it with the match.
//
// CalculateDamage:
//   ratio = max(penetration, 1) / max(armour, 1); not above the abort
//   threshold: 0. Otherwise h = min(ratio - make-up range x r, 1) with r a
//   random float in [0, 1), and d = trunc(damage x h). Then the first that
//   applies: the target is the player: d x receive multiplier of the current
//   difficulty; the attacker is the player: d x deal multiplier of the
//   current difficulty; unscaled: d; else d x bot-versus-bot multiplier of
//   the computer difficulty given. A difficulty outside 0 to 3 scales
//   nothing. Results are cut to whole numbers and kept from 0 to 2^32 - 1.
//
// Main thread only; see PLCO_DamageModel.
#pragma once

#include "PLCO_DamageModel.h"

class TVNO_GameSetup;

class PLCO_DamageModel1 : public PLCO_DamageModel
{
public:
	enum : s32
	{
		DIFFICULTY_EASY = 0,
		DIFFICULTY_NORMAL = 1,
		DIFFICULTY_HARD = 2,
		DIFFICULTY_VERY_HARD = 3,
		NUM_DIFFICULTIES = 4,
	};

	// The three multipliers of one difficulty level.
	struct Difficulty
	{
		f32 myPlayerDamageDealMultiplier = 0.0f;
		f32 myPlayerDamageReceiveMultiplier = 0.0f;
		f32 myBotVsBotDamageDealMultiplier = 0.0f;
	};

	// Reads the "DamageModel" section of aFileName; aSettings gives the
	// current difficulty (myDifficultyLevel) and must outlive the model.
	// Members that are missing read 0 (and are logged). Null, logged, when
	// the file cannot be read or has no such section; the caller owns the
	// model.
	[[nodiscard]] static PLCO_DamageModel1* Create(const char* aFileName, const TVNO_GameSetup& aSettings);

	u32 CalculateDamage(u32 aDamage, f32 aPenetration, const QC_Vector3f& aPosition, s32 anExtraValue,
		const s32* someArmorValues, s32 anArmorIndex, bool anUnscaledFlag, bool aTargetIsPlayerFlag,
		bool anAttackerIsPlayerFlag, s32 aComputerDifficulty) override;
	u32 ExpectedDamage(u32 aDamage, const s32* someArmorValues, s32 anArmorIndex) override;
	f32 GetAccuracyMultiplier(f32 aSpeedFraction) override;
	f32 GetHighGroundMultiplier(const QC_Vector3f& aShooterPosition, const QC_Vector3f& aTargetPosition) override;
	f32 GetBuildingDamageMultiplier() override { return myBuildingDamageMultiplier; }
	f32 GetForestDamageMultiplier() override { return myForestDamageMultiplier; }

	// Stored for the game, which uses them outside these operations.
	f32 GetHighGroundAvoidDamageChance() const { return myHighGroundAvoidDamageChance; }
	f32 GetArmorVariance() const { return myArmorVariance; }
	f32 GetVarianceDices() const { return myVarianceDices; }
	// Angles in radians.
	f32 GetHighGroundMinAngle() const { return myHighGroundMinAngle; }
	f32 GetHighGroundMaxAngle() const { return myHighGroundMaxAngle; }
	// Null for a level outside 0 to 3.
	const Difficulty* GetDifficulty(s32 aLevel) const;

private:
	explicit PLCO_DamageModel1(const TVNO_GameSetup& aSettings);

	// The armour value of the side, or false (logged) for a side outside
	// 0 to 5 or a null list.
	static bool PrivGetArmor(const s32* someArmorValues, s32 anArmorIndex, f32& anArmorOut);

	const TVNO_GameSetup& mySettings;
	f32 myHighGroundMinAngle;
	f32 myHighGroundMaxAngle;
	f32 mySlopeBonusMinMultiplier;
	f32 mySlopeBonusMaxMultiplier;
	f32 myHighGroundAvoidDamageChance;
	f32 myBuildingDamageMultiplier;
	f32 myForestDamageMultiplier;
	f32 myArmorVariance;
	f32 myVarianceDices;
	f32 myDamageCalcAbortTreshold;
	f32 myDamageCalcRandomMakeUpRange;
	f32 myAccuracyPenaltyWhenMovingFastMultiplier;
	f32 myAccuracyPenaltyWhenMovingSlowMultiplier;
	Difficulty myDifficulties[NUM_DIFFICULTIES];
};
