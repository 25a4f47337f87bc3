/*
 * Fills the level table from a data list and answers lookups on it. Read copies the entries in
 * list order, so the entry index is the level number. The getters go through GetLevel, which hides
 * whatever lies beyond myCount.
 */
#include "PLCO_ExperienceLevels.h"

#include "Ice.h"

namespace
{
	s32 locInt(const Ice* aNode, const char* aName) { return Ice::GetMemberValueInt(Ice::FAIL_LOG, aName, aNode); }
	f32 locFloat(const Ice* aNode, const char* aName) { return Ice::GetMemberValueFloat(Ice::FAIL_LOG, aName, aNode); }
}

void PLCO_ExperienceLevels::Read(const Ice* aList)
{
	const u32 count = Ice::GetNumMembers(aList, true);
	// Entries past the fifth are dropped, as myLevels has no room for them: a list of 7 gives 5
	// levels.
	myCount = count < u32(MAX_LEVELS) ? count : u32(MAX_LEVELS);
	// Slots from myCount on keep what an earlier Read left there; only the count makes them
	// unreachable.
	for (u32 i = 0; i < myCount; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(aList, i);
		Level& level = myLevels[i];
		level.myExperienceLimit = locInt(entry, "myExperienceLimit");
		level.myLeadPercentageMultiplier = locFloat(entry, "myLeadPercentageMultiplier");
		level.myDevianceMultiplier = locFloat(entry, "myDevianceMultiplier");
		level.myMovementPenaltyMultiplier = locFloat(entry, "myMovementPenaltyMultiplier");
		level.myReloadTimeMultiplier = locFloat(entry, "myReloadTimeMultiplier");
		level.myViewRangeMultiplier = locFloat(entry, "myViewRangeMultiplier");
		level.myMaxSpeedMultiplier = locFloat(entry, "myMaxSpeedMultiplier");
		level.myRepairTimeIntervalMultiplier = locFloat(entry, "myRepairTimeIntervalMultiplier");
	}
}

s32 PLCO_ExperienceLevels::GetExperienceLimit(s32 aLevel) const
{
	const Level* level = GetLevel(aLevel);
	// GetLevel compares the level as unsigned, so -1 becomes 4294967295 and counts as beyond the
	// table, giving 0.
	return level ? level->myExperienceLimit : 0;
}

// The member pointer picks the field, so all seven getters share one fallback of 1.0, which
// changes nothing when multiplied.
f32 PLCO_ExperienceLevels::GetLeadPercentageMultiplier(s32 aLevel) const { return PrivMultiplier(aLevel, &Level::myLeadPercentageMultiplier); }
f32 PLCO_ExperienceLevels::GetDevianceMultiplier(s32 aLevel) const { return PrivMultiplier(aLevel, &Level::myDevianceMultiplier); }
f32 PLCO_ExperienceLevels::GetMovementPenaltyMultiplier(s32 aLevel) const { return PrivMultiplier(aLevel, &Level::myMovementPenaltyMultiplier); }
f32 PLCO_ExperienceLevels::GetReloadTimeMultiplier(s32 aLevel) const { return PrivMultiplier(aLevel, &Level::myReloadTimeMultiplier); }
f32 PLCO_ExperienceLevels::GetViewRangeMultiplier(s32 aLevel) const { return PrivMultiplier(aLevel, &Level::myViewRangeMultiplier); }
f32 PLCO_ExperienceLevels::GetMaxSpeedMultiplier(s32 aLevel) const { return PrivMultiplier(aLevel, &Level::myMaxSpeedMultiplier); }
f32 PLCO_ExperienceLevels::GetRepairTimeIntervalMultiplier(s32 aLevel) const { return PrivMultiplier(aLevel, &Level::myRepairTimeIntervalMultiplier); }
