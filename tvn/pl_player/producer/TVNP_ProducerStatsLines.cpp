// The statistics line kinds' computations, their shared references and the
// process-wide counts behind "Kills", "TAs Used" and "Favorite TA".
#include "TVNP_PSL_AvailableCredits.h"
#include "TVNP_PSL_Domination.h"
#include "TVNP_PSL_FavoriteTA.h"
#include "TVNP_PSL_FortificationPercentage.h"
#include "TVNP_PSL_NumKills.h"
#include "TVNP_PSL_NumPerimeterPoints.h"
#include "TVNP_PSL_NumTAs.h"
#include "TVNP_PSL_NumVeterans.h"
#include "TVNP_PSL_ResetCounters.h"
#include "TVNP_PSL_ScoreFromTAs.h"
#include "TVNP_PSL_TAEfficiency.h"
#include "TVNP_PSL_TAPoints.h"
#include "TVNP_PSL_TAStats.h"
#include "TVNP_ProducerStatsOverlay.h"
#include "TVNP_ProducerStatsSource.h"

#include "PLCO_SupportThing.h"
#include "TVNO_SupportManager.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
	std::u16string locWiden(const char* aText)
	{
		std::u16string text;
		// Each byte becomes one UTF-16 unit, which is correct for ASCII such as the formatted
		// numbers here. The step through u8 keeps a byte above 127 from being sign-extended.
		for (const char* c = aText; *c; ++c)
			text.push_back(char16_t(u8(*c)));
		return text;
	}

	std::u16string locInteger(s32 aValue, const char* aSuffix)
	{
		char text[32];
		std::snprintf(text, sizeof(text), "%i%s", aValue, aSuffix);
		return locWiden(text);
	}

	// The integer pair rule: both values as "%i" with the suffix, the larger
	// leads.
	void locIntegerPair(TVNP_ProducerStatsLine& aLine, s32 aLeft, s32 aRight, const char* aSuffix = "")
	{
		aLine.myLeftValue = locInteger(aLeft, aSuffix);
		aLine.myRightValue = locInteger(aRight, aSuffix);
		aLine.myLeader = aLeft == aRight ? TVNP_ProducerStatsLine::NO_LEADER : aRight > aLeft ? 1 : 0;
	}

	// GetInstance falls back to a built-in source when none is installed, so the dereference needs
	// no null test.
	TVNP_ProducerStatsSource& locSource() { return *TVNP_ProducerStatsSource::GetInstance(); }

	// 0 for the left team, 1 for the right one, -1 for any other team.
	s32 locSide(s32 aTeam)
	{
		s32 left = 0, right = 0;
		// The teams are asked for on every call, so a side always refers to the current pair and
		// is not remembered between computations.
		locSource().GetTeams(left, right);
		return aTeam == left ? 0 : aTeam == right ? 1 : -1;
	}

	// The player sums of the four lines that need the game simulation.
	template <typename Value>
	void locPlayerSums(f32 aSumsOut[2], Value aValue)
	{
		// aValue fills in a player's amount and returns false to leave that player out. Players of
		// other teams are skipped, and with an empty player list both sums stay 0.
		aSumsOut[0] = aSumsOut[1] = 0.0f;
		std::vector<TVNP_ProducerStatsSource::Player> players;
		locSource().GetPlayers(players);
		for (const TVNP_ProducerStatsSource::Player& player : players)
		{
			f32 value = 0.0f;
			const s32 side = locSide(player.myTeam);
			if (side >= 0 && aValue(player, value))
				aSumsOut[side] += value;
		}
	}

	// Adds a half and cuts off the fraction, which rounds values from 0 upwards to the nearest
	// integer: 12.4 gives 12 and 12.5 gives 13.
	s32 locRound(f32 aValue) { return s32(aValue + 0.5f); }

	// "Reinforcement Points" and "TA Points": a value of every counted
	// player summed by side, rounded; no data without a simulation here.
	void locRoundedPlayerSums(TVNP_ProducerStatsLine& aLine, f32 TVNP_ProducerStatsSource::Player::*aValue)
	{
		aLine.myValidFlag = locSource().HasSimulation();
		// The texts and leader of an earlier computation remain in the line here, so readers must
		// test myValidFlag before using them.
		if (!aLine.myValidFlag)
			return;
		f32 sums[2];
		locPlayerSums(sums, [aValue](const TVNP_ProducerStatsSource::Player& aPlayer, f32& aValueOut) {
			// The member pointer picks which field is summed, so credits and TA points share this
			// one routine.
			aValueOut = aPlayer.*aValue;
			return true;
		});
		locIntegerPair(aLine, locRound(sums[0]), locRound(sums[1]));
	}
}

void TVNP_PSL_ResetCounters()
{
	// Only the raw counts are cleared. Favorites and value texts derived from them keep their last
	// state until the next Compute.
	std::memset(TVNP_PSL_NumKills::ourKills, 0, sizeof(TVNP_PSL_NumKills::ourKills));
	std::memset(TVNP_PSL_TAStats::ourTAUses, 0, sizeof(TVNP_PSL_TAStats::ourTAUses));
	std::memset(TVNP_PSL_TAStats::ourTAUseTable, 0, sizeof(TVNP_PSL_TAStats::ourTAUseTable));
}

// --- Domination ---

TVNP_PSL_Domination::TVNP_PSL_Domination() { myLabel = u"Domination"; }

void TVNP_PSL_Domination::Compute()
{
	myValidFlag = true;
	TVNP_ProducerStatsSource& source = locSource();
	s32 left = 0, right = 0;
	source.GetTeams(left, right);
	const f32 balance = source.GetDominationBalance();
	// The balance is taken as the local team's share and is flipped when that team is not the left
	// one. With the right team local, a balance of 0.3 gives the left side 0.7, shown as 70%
	// against 30%.
	const f32 share = source.GetLocalTeam() == left ? balance : 1.0f - balance;
	const s32 percent = s32(share * 100.0f + 0.5f);
	myLeftValue = locInteger(percent, "%");
	// The right value is the remainder, so the two add up to 100. Rounding both sides separately
	// would turn 62.5 and 37.5 into 63 and 38; this gives 63 and 37.
	myRightValue = locInteger(100 - percent, "%");
	// The rounded percentage decides, so two sides that both read 50% have no leader even if the
	// exact balance is slightly off the middle.
	myLeader = percent == 100 - percent ? NO_LEADER : percent > 100 - percent ? 0 : 1;
	// An Assault match has an attacker and a defender, no leader.
	if (source.GetGameModeType() == 1)
		myLeader = NO_LEADER;
}

// --- Perimeter Points ---

TVNP_PSL_NumPerimeterPoints::TVNP_PSL_NumPerimeterPoints() { myLabel = u"Perimeter Points"; }

void TVNP_PSL_NumPerimeterPoints::Compute()
{
	myValidFlag = true;
	myCounts[0] = myCounts[1] = 0;
	std::vector<TVNP_ProducerStatsSource::CommandPoint> points;
	locSource().GetCommandPoints(points);
	for (const TVNP_ProducerStatsSource::CommandPoint& point : points)
	{
		// Team 0 means no owner and is sorted out before the side lookup, so an unowned point is
		// never credited to a team.
		const s32 side = point.myOwnerTeam != 0 ? locSide(point.myOwnerTeam) : -1;
		if (point.myActiveFlag && side >= 0)
			myCounts[side] += point.myNumPerimeterPoints;
	}
	locIntegerPair(*this, myCounts[0], myCounts[1]);
}

// --- Fortification ---

TVNP_PSL_FortificationPercentage::TVNP_PSL_FortificationPercentage() { myLabel = u"Fortification"; }

// Works in two steps: tally the slots by owner, then turn each side's built share into a
// percentage. Built slots that belong to neither team are counted by the builder's team and serve
// only to break a tie.
void TVNP_PSL_FortificationPercentage::Compute()
{
	myValidFlag = true;
	for (s32 side = 0; side < 2; ++side)
		myBuiltSlots[side] = myOwnedSlots[side] = myNeutralBuilt[side] = 0;
	std::vector<TVNP_ProducerStatsSource::FortificationSlot> slots;
	locSource().GetFortificationSlots(slots);
	for (const TVNP_ProducerStatsSource::FortificationSlot& slot : slots)
	{
		// A slot counts as built only if its unit number is in 0 to 511 and the unit was actually
		// found in the table.
		const bool builtFlag = slot.myUnit >= 0 && slot.myUnit <= 511 && slot.myUnitPresentFlag;
		const s32 side = slot.myOwnerTeam != 0 ? locSide(slot.myOwnerTeam) : -1;
		if (side >= 0)
		{
			++myOwnedSlots[side];
			if (builtFlag)
				++myBuiltSlots[side];
		}
		else if (builtFlag)
		{
			// Reached for slots without an owner and for slots whose owner is neither of the two
			// teams.
			const s32 builder = locSide(slot.myUnitTeam);
			if (builder >= 0)
				++myNeutralBuilt[builder];
		}
	}
	f32 percentages[2] = {0.0f, 0.0f};
	std::u16string* texts[2] = {&myLeftValue, &myRightValue};
	for (s32 side = 0; side < 2; ++side)
	{
		texts[side]->clear();
		// A side without slots keeps an empty text and enters the comparison with 0 %; this also
		// avoids a division by zero.
		if (myOwnedSlots[side] <= 0)
			continue;
		// One built slot out of three gives 33.33, printed as "33%". The unrounded value is kept
		// for the comparison below.
		percentages[side] = f32(myBuiltSlots[side]) * 100.0f / f32(myOwnedSlots[side]);
		char text[32];
		std::snprintf(text, sizeof(text), "%.0f%%", double(percentages[side]));
		*texts[side] = locWiden(text);
	}
	// Exact percentages are compared, so a side can lead although both texts read the same, for
	// example 33.33 against 33.0.
	if (percentages[0] != percentages[1])
		myLeader = percentages[0] > percentages[1] ? 0 : 1;
	else
		myLeader = myNeutralBuilt[0] > myNeutralBuilt[1] ? 0 : myNeutralBuilt[1] > myNeutralBuilt[0] ? 1 : NO_LEADER;
}

// --- Veterans ---

TVNP_PSL_NumVeterans::TVNP_PSL_NumVeterans() { myLabel = u"Veterans"; }

void TVNP_PSL_NumVeterans::Compute()
{
	myValidFlag = true;
	myCounts[0] = myCounts[1] = 0;
	std::vector<TVNP_ProducerStatsSource::Unit> units;
	locSource().GetUnits(units);
	for (const TVNP_ProducerStatsSource::Unit& unit : units)
	{
		const s32 side = locSide(unit.myTeam);
		// A veteran is above two thirds of its type's levels, tested without division. Level 3 of
		// 4 counts (9 > 8), level 2 of 3 does not (6 > 6 fails), and neither does level 0 of a
		// unit without levels.
		if (side >= 0 && 3u * unit.myExperienceLevel > 2u * unit.myNumExperienceLevels)
			++myCounts[side];
	}
	locIntegerPair(*this, myCounts[0], myCounts[1]);
}

// --- Reinforcement Points, TA Points ---

TVNP_PSL_AvailableCredits::TVNP_PSL_AvailableCredits() { myLabel = u"Reinforcement Points"; }

void TVNP_PSL_AvailableCredits::Compute() { locRoundedPlayerSums(*this, &TVNP_ProducerStatsSource::Player::myCredits); }

TVNP_PSL_TAPoints::TVNP_PSL_TAPoints() { myLabel = u"TA Points"; }

void TVNP_PSL_TAPoints::Compute() { locRoundedPlayerSums(*this, &TVNP_ProducerStatsSource::Player::myTAPoints); }

// --- Score From TAs, TA Efficiency ---

TVNP_PSL_ScoreFromTAs::TVNP_PSL_ScoreFromTAs() { myLabel = u"Score From TAs"; }

void TVNP_PSL_ScoreFromTAs::Compute()
{
	myValidFlag = locSource().HasSimulation() && locSource().HasStatsManager();
	if (!myValidFlag)
		return;
	// myScores keeps the unrounded sums, because the efficiency line divides them; only the texts
	// are rounded. Players without statistics are left out.
	locPlayerSums(myScores, [](const TVNP_ProducerStatsSource::Player& aPlayer, f32& aValue) {
		aValue = aPlayer.myTAScore;
		return aPlayer.myStatsFlag;
	});
	locIntegerPair(*this, locRound(myScores[0]), locRound(myScores[1]));
}

// Takes a reference of its own, so the score line outlives this one in whatever order the overlay
// releases its lines.
TVNP_PSL_TAEfficiency::TVNP_PSL_TAEfficiency()
	: myScoreLine(TVNP_PSL_ScoreFromTAs::Get())
{
	myLabel = u"TA Efficiency";
}

TVNP_PSL_TAEfficiency::~TVNP_PSL_TAEfficiency()
{
	if (myScoreLine)
		myScoreLine->Release();
}

void TVNP_PSL_TAEfficiency::Compute()
{
	myValidFlag = locSource().HasSimulation() && locSource().HasStatsManager();
	if (!myValidFlag)
		return;
	f32 spent[2];
	locPlayerSums(spent, [](const TVNP_ProducerStatsSource::Player& aPlayer, f32& aValue) {
		aValue = aPlayer.myTAPointsSpent;
		return aPlayer.myStatsFlag;
	});
	f32 scores[2] = {0.0f, 0.0f};
	if (myScoreLine)
	{
		// The scores are read straight from the other line's fields, so it has to be updated
		// first.
		myScoreLine->Update();
		scores[0] = myScoreLine->myScores[0];
		scores[1] = myScoreLine->myScores[1];
	}
	f32 efficiency[2] = {0.0f, 0.0f};
	std::u16string* texts[2] = {&myLeftValue, &myRightValue};
	for (s32 side = 0; side < 2; ++side)
	{
		texts[side]->clear();
		// A side that has spent nothing shows an empty text and compares as efficiency 0; the test
		// also guards the division.
		if (spent[side] <= 0.0f)
			continue;
		// A score of 450 for 30 points spent gives "15.00". The leader is chosen from the
		// unrounded quotient.
		efficiency[side] = scores[side] / spent[side];
		char text[32];
		std::snprintf(text, sizeof(text), "%.2f", double(efficiency[side]));
		*texts[side] = locWiden(text);
	}
	myLeader = efficiency[0] > efficiency[1] ? 0 : efficiency[1] > efficiency[0] ? 1 : NO_LEADER;
}

// --- Tactical-aid uses ---

TVNP_PSL_TAStats::TVNP_PSL_TAStats() = default;

// Finds each side's most used index in one pass over its row of the table and notes whether
// another index ties with it. The counts 3, 5, 5, 2 give index 1, count 5 and not unique.
void TVNP_PSL_TAStats::Compute()
{
	myValidFlag = true;
	for (s32 side = 0; side < 2; ++side)
	{
		s32 index = -1;
		s32 count = 0;
		bool uniqueFlag = true;
		for (s32 i = 0; i < NUM_TA_INDICES; ++i)
		{
			const s32 uses = ourTAUseTable[side][i];
			// The strict comparison keeps the lowest index among equals, and a new maximum clears
			// a tie noted for a smaller count. If nothing was used, the index stays -1.
			if (uses > count)
			{
				index = i;
				count = uses;
				uniqueFlag = true;
			}
			else if (uses == count)
				uniqueFlag = false;
		}
		ourFavoriteIndex[side] = index;
		ourFavoriteCount[side] = count;
		ourFavoriteUniqueFlag[side] = uniqueFlag;
	}
}

void TVNP_PSL_TAStats::CountSupportThingUse(s32 aTeam, const PLCO_SupportThing* aThing)
{
	const TVNO_SupportManager* manager = TVNO_SupportManager::GetInstance();
	// A support thing with an empty description is not counted, neither in the total nor in the
	// table.
	if (!aThing || !manager || aThing->GetGuiDescription()[0] == 0)
		return;
	CountSupportThingUse(aTeam, manager->IndexOfSupportThing(aThing));
}

void TVNP_PSL_TAStats::CountSupportThingUse(s32 aTeam, s32 anIndex)
{
	const s32 side = locSide(aTeam);
	// The index goes straight into a fixed-size table, so anything outside it must be dropped
	// before the increments.
	if (side < 0 || anIndex < 0 || anIndex >= NUM_TA_INDICES)
		return;
	// Total and table entry go up together, which keeps the total in step with the sum of the
	// side's row.
	++ourTAUses[side];
	++ourTAUseTable[side][anIndex];
}

// This line and the favorite line share one TAStats object, each with its own reference, which the
// destructor gives back.
TVNP_PSL_NumTAs::TVNP_PSL_NumTAs()
	: myStats(TVNP_PSL_TAStats::Get())
{
	myLabel = u"TAs Used";
}

TVNP_PSL_NumTAs::~TVNP_PSL_NumTAs()
{
	if (myStats)
		myStats->Release();
}

void TVNP_PSL_NumTAs::Compute()
{
	myValidFlag = true;
	if (myStats)
		myStats->Update();
	locIntegerPair(*this, TVNP_PSL_TAStats::ourTAUses[0], TVNP_PSL_TAStats::ourTAUses[1]);
}

TVNP_PSL_FavoriteTA::TVNP_PSL_FavoriteTA()
	: myStats(TVNP_PSL_TAStats::Get())
{
	myLabel = u"Favorite TA";
	myValueFont = TVNP_ProducerStatsOverlay::ourSmallTextFont;
}

TVNP_PSL_FavoriteTA::~TVNP_PSL_FavoriteTA()
{
	if (myStats)
		myStats->Release();
}

void TVNP_PSL_FavoriteTA::Compute()
{
	myValidFlag = true;
	// The favorites are results of TAStats::Compute, not live counts, so the shared object is
	// updated before they are read.
	if (myStats)
		myStats->Update();
	std::u16string* texts[2] = {&myLeftValue, &myRightValue};
	for (s32 side = 0; side < 2; ++side)
	{
		texts[side]->clear();
		const s32 index = TVNP_PSL_TAStats::ourFavoriteIndex[side];
		std::u16string name;
		// No use has been counted for this side, so its text stays empty.
		if (index < 0)
			continue;
		// An index outside the support list is logged by the source and
		// shows nothing.
		if (!locSource().GetSupportThingName(index, name))
			continue;
		char count[32];
		// A plus sign marks a tie: four uses shared with another index print as "4: +" followed by
		// the name, a sole favorite as "4: " and the name.
		std::snprintf(count, sizeof(count), "%i: %s", TVNP_PSL_TAStats::ourFavoriteCount[side],
			TVNP_PSL_TAStats::ourFavoriteUniqueFlag[side] ? "" : "+");
		*texts[side] = locWiden(count) + name;
	}
}

// --- Kills ---

TVNP_PSL_NumKills::TVNP_PSL_NumKills() { myLabel = u"Kills"; }

void TVNP_PSL_NumKills::Compute()
{
	myValidFlag = true;
	locIntegerPair(*this, ourKills[0], ourKills[1]);
}

void TVNP_PSL_NumKills::CountKill(s32 aVictimTeam, s32 aKillerTeam)
{
	// Losses without a killing team and losses caused by the victim's own team are not counted.
	if (aKillerTeam == 0 || aKillerTeam == aVictimTeam)
		return;
	const s32 side = locSide(aVictimTeam);
	if (side >= 0)
		++ourKills[side];
}
