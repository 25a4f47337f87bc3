// PLP_GeneralFeedback: the announcer of a match. It speaks for the drop
// ship (on its way, units down, ready again), the remaining match time, the
// domination trend and thresholds, the start of assault rounds, a unit of
// the local player lost and nuclear strikes detected. Each announcement
// plays one entry, chosen at random, of a sound group of the local team's
// row: row 1 when the local player is on the match's second team, else row
// 0. A row's groups come from the "FeedbackData" block of that team's
// faction data, or from the game-wide block when the faction has none.
//
// The sounds play through the sound engine as interface sounds (none
// without an engine); every announcement is also kept in the order played
// (GetPlayed), which the match's record of what was said reads.
//
// Owned by the player view; main thread only.
#pragma once

#include "PLP_2DAudio.h"
#include "QC_Types.h"

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

class Ice;

class PLP_GeneralFeedback
{
public:
	enum Group : s32
	{
		DROPSHIP_AT_BASE,
		DROPSHIP_DROP_COMPLETE,
		DROPSHIP_GOING_TO_LZ,
		YOU_WON,
		YOU_LOST,
		YOU_WON_SP,
		YOU_LOST_SP,
		DOMINATION_GOING_UP,
		DOMINATION_GOING_DOWN,
		DOMINATION_90_UP,
		DOMINATION_75_UP,
		DOMINATION_25_DOWN,
		DOMINATION_10_DOWN,
		DOMINATION_90_DOWN,
		DOMINATION_75_DOWN,
		DOMINATION_25_UP,
		DOMINATION_10_UP,
		REMAIN_10_MIN,
		REMAIN_5_MIN,
		REMAIN_3_MIN,
		REMAIN_1_MIN,
		// Ten members, 10 seconds down to 1.
		REMAIN_10_SEC,
		REMAIN_01_SEC = REMAIN_10_SEC + 9,
		ARTILLERY_BARRAGE,
		UNIT_KILLED,
		KOTH_STARTS,
		ASSAULT_1_DEFENDER,
		ASSAULT_1_ATTACKER,
		ASSAULT_2_DEFENDER,
		ASSAULT_2_ATTACKER,
		NUKE_DETECTED,
		NUM_GROUPS,
	};
	// What the update reads of the match besides time and balance.
	struct MatchState
	{
		// 0 domination, 1 assault, other values other modes.
		s32 myGameModeType = -1;
		// The assault round state: 1 and 3 a round running, 2 a pause.
		s32 myRoundState = 0;
		// The local team: 0 the match's first team, 1 the second, 2 none.
		s32 myTeamIndex = 0;
		// The local player's record allows the round announcement.
		bool myRoundAnnouncementAllowedFlag = true;
	};
	// One announcement: its group and the sound file of the entry played.
	struct Played
	{
		s32 myGroup;
		std::string mySound;
	};

	static const char* const ourGroupNames[NUM_GROUPS];

	// aNow: the frame clock at creation.
	explicit PLP_GeneralFeedback(f32 aNow);
	~PLP_GeneralFeedback();

	// The row's groups and nuke names from its "FeedbackData" block.
	void ReadFeedbackData(s32 aRow, const Ice* aFeedbackData);
	// The local player's row (0 or 1).
	void SetRow(s32 aRow) { myRow = aRow == 1 ? 1 : 0; }
	// Whether the client game mode lets the drop-ship, time and nuke
	// announcements play.
	void SetAnnouncementsAllowed(bool anAllowedFlag) { myAllowedFlag = anAllowedFlag; }

	// Once a frame: aRemainingTime seconds left, aBalance the balance factor.
	void Update(f32 aRemainingTime, f32 aBalance, const MatchState& aState, f32 aNow);

	void PlaySpawnerReady();
	void PlaySpawnerDeploying();
	void PlaySpawnerSpawning();
	void PlayWon();
	void PlayLost();
	void PlayUnitKilled();
	// True when the nuke flash is to start (the announcement played).
	bool PlayNukeDetected(u32 aSupportWeaponNameHash, s32 aTeam);
	bool IsNuke(u32 aNameHash) const;

	const std::vector<Played>& GetPlayed() const { return myPlayed; }

private:
	void PrivPlay(s32 aGroup);

	std::array<std::array<std::vector<std::string>, NUM_GROUPS>, 2> myGroups;
	std::array<std::vector<u32>, 2> myNukeNames;
	s32 myRow = 0;
	bool myAllowedFlag = true;
	s32 myLastSecond;
	f32 myLastBalance = 0.5f;
	f32 myNextTrendTime;
	bool myTrendUpFlag = false;
	bool mySkipReadyFlag = true;
	bool myRoundAnnouncedFlag = false;
	std::vector<Played> myPlayed;
	std::mt19937 myRandom;
	PLP_2DAudio::Slot mySlot;
};
