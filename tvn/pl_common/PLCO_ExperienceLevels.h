// PLCO_ExperienceLevels: a table of up to five experience levels, each with
// the experience a unit needs for it and seven multipliers that the level
// applies (lead percentage, deviance, movement penalty, reload time, view
// range, maximum speed, repair time interval). Unit types hold their own
// table ("myExperienceLevels"), the mission holds the global one
// ("GLOBAL_ExperienceLevelMultipliers").
//
// A plain value embedded in its owner; read-only after Read.
#pragma once

#include "QC_Types.h"

class Ice;

class PLCO_ExperienceLevels
{
public:
	enum : u32
	{
		MAX_LEVELS = 5,
	};

	struct Level
	{
		s32 myExperienceLimit;
		f32 myLeadPercentageMultiplier;
		f32 myDevianceMultiplier;
		f32 myMovementPenaltyMultiplier;
		f32 myReloadTimeMultiplier;
		f32 myViewRangeMultiplier;
		f32 myMaxSpeedMultiplier;
		f32 myRepairTimeIntervalMultiplier;
	};

	// One level per entry of aList, at most five; every missing member is
	// logged and reads 0. A null list gives no levels.
	void Read(const Ice* aList);
	void Clear() { myCount = 0; }

	u32 GetCount() const { return myCount; }
	// Null for a level at or beyond the count.
	const Level* GetLevel(s32 aLevel) const { return u32(aLevel) < myCount ? &myLevels[aLevel] : nullptr; }

	// A level at or beyond the count: limit 0, multipliers 1.0.
	s32 GetExperienceLimit(s32 aLevel) const;
	f32 GetLeadPercentageMultiplier(s32 aLevel) const;
	f32 GetDevianceMultiplier(s32 aLevel) const;
	f32 GetMovementPenaltyMultiplier(s32 aLevel) const;
	f32 GetReloadTimeMultiplier(s32 aLevel) const;
	f32 GetViewRangeMultiplier(s32 aLevel) const;
	f32 GetMaxSpeedMultiplier(s32 aLevel) const;
	f32 GetRepairTimeIntervalMultiplier(s32 aLevel) const;

private:
	f32 PrivMultiplier(s32 aLevel, f32 Level::*aField) const
	{
		const Level* level = GetLevel(aLevel);
		return level ? level->*aField : 1.0f;
	}

	u32 myCount = 0;
	Level myLevels[MAX_LEVELS] = {};
};

// The experience accessors of an owner of a level table: the mission over
// the global table, each unit type over its own. A level at or beyond the
// table's count: limit 0, multipliers 1.0. The owner reads its table into
// myExperienceLevels.
class PLCO_ExperienceLevelOwner
{
public:
	s32 GetExperienceLimit(s32 aLevel) const { return myExperienceLevels.GetExperienceLimit(aLevel); }
	f32 GetLeadPercentageMultiplier(s32 aLevel) const { return myExperienceLevels.GetLeadPercentageMultiplier(aLevel); }
	f32 GetDevianceMultiplier(s32 aLevel) const { return myExperienceLevels.GetDevianceMultiplier(aLevel); }
	f32 GetMovementPenaltyMultiplier(s32 aLevel) const { return myExperienceLevels.GetMovementPenaltyMultiplier(aLevel); }
	f32 GetReloadTimeMultiplier(s32 aLevel) const { return myExperienceLevels.GetReloadTimeMultiplier(aLevel); }
	f32 GetViewRangeMultiplier(s32 aLevel) const { return myExperienceLevels.GetViewRangeMultiplier(aLevel); }
	f32 GetMaxSpeedMultiplier(s32 aLevel) const { return myExperienceLevels.GetMaxSpeedMultiplier(aLevel); }
	f32 GetRepairTimeIntervalMultiplier(s32 aLevel) const { return myExperienceLevels.GetRepairTimeIntervalMultiplier(aLevel); }
	const PLCO_ExperienceLevels& GetExperienceLevels() const { return myExperienceLevels; }

protected:
	PLCO_ExperienceLevels myExperienceLevels;
};
