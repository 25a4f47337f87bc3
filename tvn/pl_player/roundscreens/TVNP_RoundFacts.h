// TVNP_RoundFacts: what the match-mode and assault screens and the two bars
// read of the match each frame, filled by the player view (or by a test):
// the assault state (0 waiting, 1 round one, 2 pause, 3 round two, 4 ended),
// the local player's side (1 or 2 for the first or the second team, 0
// neither), the two round lists (element 0 the round's time, element i the
// capture time of command point i), the mode's clock, the client command
// points and the two teams' flag prefabs. A screen is given a source that
// fills the record.
//
// In round one the second team attacks; in round two the first.
#pragma once

#include "QC_Types.h"

#include <functional>
#include <string>
#include <vector>

struct TVNP_RoundPoint
{
	// The point's index (1 to 7) and its assault order number.
	s32 myIndex = 0;
	s32 myOrder = 0;
	bool myActiveFlag = false;
	// The owning team's id (0 none).
	s32 myOwner = 0;
	// The weight on the domination bar.
	s32 myWeight = 1;
	std::u16string myName;
};

struct TVNP_RoundFacts
{
	s32 myState = 0;
	// 1 the first team, 2 the second, 0 neither.
	s32 myLocalSide = 0;
	s32 myLocalTeam = 0;
	s32 myFirstTeam = 1;
	s32 mySecondTeam = 2;
	std::vector<f32> myRound1Times;
	std::vector<f32> myRound2Times;
	// The mode's time value and its float item 4 (seconds).
	f32 myTimeValue = 0.0f;
	f32 myFloat4 = 0.0f;
	// The mode's kind (1 assault, 2 tug of war) and whether its clock runs.
	s32 myModeKind = 0;
	bool myClockRunningFlag = false;
	bool mySinglePlayerFlag = false;
	// The UI handler's domination plates are shown.
	bool myPlatesShownFlag = true;
	bool myStrategicMapFlag = false;
	std::vector<TVNP_RoundPoint> myPoints;
	// The teams' "myIconFlagPrefab" (first, second).
	std::string myFlagPrefabs[2];

	bool IsPhaseOne() const { return myState == 1 || myState == 2; }
	// The local player attacks now (phase one on the second team, phase two
	// on the first) or defends now.
	bool IsAttackingNow() const { return IsPhaseOne() ? myLocalSide == 2 : myLocalSide == 1; }
	bool IsDefendingNow() const { return IsPhaseOne() ? myLocalSide == 1 : myLocalSide == 2; }
	// The local player attacked in round one.
	bool AttackedInRoundOne() const { return myLocalSide == 2; }
	const TVNP_RoundPoint* FindIndex(s32 anIndex) const
	{
		for (const TVNP_RoundPoint& point : myPoints)
			if (point.myIndex == anIndex)
				return &point;
		return nullptr;
	}
};

using TVNP_RoundSource = std::function<void(TVNP_RoundFacts& aFactsOut)>;

// "m:ss" texts: minutes and seconds of a truncated value.
inline s32 TVNP_Minutes(f32 aSeconds) { return s32(aSeconds) / 60; }
inline s32 TVNP_Seconds(f32 aSeconds) { return s32(aSeconds) % 60; }
