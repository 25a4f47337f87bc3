/*
 * Turns a stance and a game mode into an ordered list of placement rules and picks one of them for
 * each query. Build empties the list and refills it through PrivAdd, first the stance's own rows
 * and then the shared ones. Lookup walks the rows in that order, so the order of the PrivAdd calls
 * is the priority between rules that fit equally well. Lookup hands out pointers into the list,
 * which the next Build makes invalid.
 */
#include "PL_CAI_PositionSetup.h"

#include <algorithm>

namespace
{
	bool locHolds(const std::vector<s32>& someValues, s32 aValue)
	{
		return std::find(someValues.begin(), someValues.end(), aValue) != someValues.end();
	}
}

void PL_CAI_PositionSetup::PrivAdd(std::vector<s32> someKinds, s32 aSituation, std::vector<s32> someTargets,
	std::vector<std::pair<s32, s32>> somePairs, s32 aFinalValue)
{
	Rule rule;
	rule.myKinds = std::move(someKinds);
	rule.mySituation = aSituation;
	rule.myTargets = std::move(someTargets);
	rule.myPairs = std::move(somePairs);
	rule.myFinalValue = aFinalValue;
	myRules.push_back(std::move(rule));
}

void PL_CAI_PositionSetup::Build(s32 aStance, s32 aGameMode)
{
	myRules.clear();
	typedef std::vector<std::pair<s32, s32>> Pairs;
	const Pairs holdThenFlank = { {1, 0}, {1, 2} };
	if (aStance == 2)
	{
		// The attacking modes put one more holding pair first.
		Pairs attack;
		if (aGameMode == MODE_ASSAULT || aGameMode == MODE_TUG_OF_WAR)
			attack.push_back({1, 0});
		// Assault and tug of war get {1,0}, {1,0}, {1,2}; the other modes get {1,0}, {1,2}.
		attack.insert(attack.end(), holdThenFlank.begin(), holdThenFlank.end());
		PrivAdd({0}, 0, {2, 1}, attack, 4);
		// Target 2 is also in the row above, which wins for kind 0, so this row decides targets 3
		// and 4.
		PrivAdd({0}, 0, {2, 3, 4}, attack, 4);
		PrivAdd({ALL_KINDS}, 0, {0}, {{1, 0}}, 4);
		PrivAdd({ALL_KINDS}, 0, {5}, holdThenFlank, 4);
		PrivAdd({ALL_KINDS}, 1, {5}, holdThenFlank, 4);
		Pairs general;
		// Each test leaves out one holding pair for one mode: domination and team deathmatch end
		// with {1,0}, {1,2}, the others with {1,0}, {1,0}, {1,2}.
		if (aGameMode != MODE_TEAM_DEATHMATCH)
			general.push_back({1, 0});
		if (aGameMode != MODE_DOMINATION)
			general.push_back({1, 0});
		general.push_back({1, 2});
		PrivAdd({ALL_KINDS}, 0, {2, 3, 4, 5, ALL_TARGETS}, general, 4);
	}
	else if (aStance == 1)
	{
		// Standing first does not make this row hide the next two: Lookup prefers a row that names
		// the target, so target 0 still gets the single pair {1,0}.
		PrivAdd({ALL_KINDS}, 0, {ALL_TARGETS}, holdThenFlank, 4);
		PrivAdd({ALL_KINDS}, 0, {5}, holdThenFlank, 4);
		PrivAdd({ALL_KINDS}, 0, {0}, {{1, 0}}, 4);
		PrivAdd({ALL_KINDS}, 1, {5}, {{1, 0}, {1, 1}}, 4);
	}
	else if (aStance == 0)
	{
		PrivAdd({0}, 0, {2, 3, 4, 1}, {{1, 2}}, 4);
		PrivAdd({2, 1}, 0, {2, 1}, {{1, 2}}, 4);
		PrivAdd({2, 1}, 0, {3, 4}, {{1, 2}}, 4);
		PrivAdd({ALL_KINDS}, 0, {5}, holdThenFlank, 4);
		PrivAdd({ALL_KINDS}, 0, {0}, {{1, 0}}, 4);
		PrivAdd({ALL_KINDS}, 1, {5}, {{2, 0}, {1, 1}}, 4);
	}
	// The one row for situation 2, whatever the stance.
	PrivAdd({ALL_KINDS}, 2, {ALL_TARGETS}, {{2, 3}}, 4);
	PrivAdd({ALL_KINDS}, 1, {ALL_TARGETS}, holdThenFlank, 4);
	PrivAdd({ALL_KINDS}, 0, {5}, holdThenFlank, 4);
	PrivAdd({ALL_KINDS}, 1, {5}, holdThenFlank, 4);
	PrivAdd({ALL_KINDS}, 1, {5}, holdThenFlank, 1);
	PrivAdd({ALL_KINDS}, 1, {2}, {{1, 0}, {1, 1}, {1, 0}}, 1);
	PrivAdd({ALL_KINDS}, 1, {2}, {{1, 0}, {1, 2}, {1, 0}}, 1);
	PrivAdd({ALL_KINDS}, 1, {5}, {{1, 0}, {1, 1}}, 1);
	// Must stay last: Lookup falls back to the final row when nothing fits, for example for
	// situation 3.
	PrivAdd({ALL_KINDS}, 0, {ALL_TARGETS}, holdThenFlank, 4);
}

const PL_CAI_PositionSetup::Rule* PL_CAI_PositionSetup::Lookup(s32 aKind, s32 aSituation, s32 aTarget) const
{
	const Rule* anyTarget = nullptr;
	for (const Rule& rule : myRules)
	{
		if (rule.mySituation != aSituation || !(locHolds(rule.myKinds, aKind) || locHolds(rule.myKinds, ALL_KINDS)))
			continue;
		// A row naming the target ends the search at once, even when an earlier row for every
		// target was already noted.
		if (locHolds(rule.myTargets, aTarget))
			return &rule;
		if (!anyTarget && locHolds(rule.myTargets, ALL_TARGETS))
			anyTarget = &rule;
	}
	if (anyTarget)
		return anyTarget;
	return myRules.empty() ? nullptr : &myRules.back();
}
