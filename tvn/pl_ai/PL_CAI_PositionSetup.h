// The unit-positioning rule table of one computer player: built once at the
// end of the commander data's initialisation from the AI's stance and the
// match's game mode, never changed afterwards, and read by the platoon
// states when they place a platoon's units around a target (Lookup).
//
// A rule serves some platoon kinds (ALL_KINDS: every kind) in one situation
// (0, 1 or 2) against some target kinds (ALL_TARGETS: every target kind);
// its placement pairs are used in order, and its final value (4 or 1)
// steers the placement. Main thread only.
#pragma once

#include "QC_Types.h"

#include <utility>
#include <vector>

class PL_CAI_PositionSetup
{
public:
	enum : s32
	{
		ALL_KINDS = 7,
		ALL_TARGETS = 8,
	};
	// The game modes the table tells apart (others: any other value).
	enum : s32
	{
		MODE_DOMINATION = 0,
		MODE_ASSAULT = 1,
		MODE_TUG_OF_WAR = 2,
		MODE_TEAM_DEATHMATCH = 3,
		MODE_NONE = -1,
	};

	struct Rule
	{
		std::vector<s32> myKinds;
		s32 mySituation = 0;
		std::vector<s32> myTargets;
		s32 mySpare = 0;
		std::vector<std::pair<s32, s32>> myPairs;
		s32 myFinalValue = 4;
	};

	// Builds the rows of aStance (0, 1 and 2 have rows of their own) and then
	// the rows every stance shares.
	void Build(s32 aStance, s32 aGameMode);

	// The first rule of situation aSituation that serves platoon kind aKind
	// and target kind aTarget; else the first of those rules that serves
	// every target; else the last rule. Null only for an empty table.
	const Rule* Lookup(s32 aKind, s32 aSituation, s32 aTarget) const;

	const std::vector<Rule>& GetRules() const { return myRules; }

private:
	void PrivAdd(std::vector<s32> someKinds, s32 aSituation, std::vector<s32> someTargets, std::vector<std::pair<s32, s32>> somePairs,
		s32 aFinalValue);

	std::vector<Rule> myRules;
};
