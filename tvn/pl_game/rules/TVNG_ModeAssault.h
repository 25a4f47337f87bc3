// The assault mode: a match of two rounds. In the first round the second
// team attacks and the first team defends, in the second round the roles are
// swapped. The defender starts each round holding every command point; the
// points fall one at a time in the order of their "myAssaultCaptureOrder",
// only the current target being active and capturable (its fortifications
// appear at once for its holder when it becomes the target; they never build
// over time in this mode). Each capture is timed from the round's first
// update. The first round ends when the second team holds every point or
// its time is up; then the game is reset (PLG_Game::ResetForNextRound), the
// players pause for 20 seconds with their spawners off, and the second round
// lasts as long as the first one took. The first team wins as soon as it has
// taken more points than the second team took, or as many with its latest
// capture sooner after its round's start; when the second round runs out of
// time the second team wins.
//
// The players learn the round phase as game-mode data item 10, the results
// of both rounds with SetRoundInfo (each list: the round's length first, then
// its capture times) and their objectives with SetObjective (kind 3 the new
// target, 0 taken, 2 lost, 5 withdrawn; state 2 attack, 3 defend).
//
// Saved with the base's state: the round phase, its times, the first round's
// length, the target (a point id), the pending flags and both rounds' lists
// (dynamic members "TVNG_ModeAssault::myRoundTimes", keyed from 1, with the
// round and the time), so a loaded match goes on in the round it was saved
// in. Saved state that no match can reach is refused (logged) and fails the
// load. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "TVNG_GameMode.h"

class PLG_TickBalance;
class TVNG_CommandPoint;

class TVNG_ModeAssault : public TVNG_GameMode
{
public:
	enum : s32
	{
		// The round phases (myRoundState).
		ROUND_NOT_STARTED = 0,
		ROUND_FIRST = 1,
		ROUND_PAUSE = 2,
		ROUND_SECOND = 3,
		ROUND_OVER = 4,
		// Game-mode data item of the round phase.
		DATA_ROUND_STATE = 10,
		// The most capture times a saved round may hold.
		MAX_SAVED_ROUND_TIMES = 4096,
	};
	// Seconds between the rounds.
	static constexpr f32 ourPauseLength = 20.0f;

	explicit TVNG_ModeAssault(const Ice* aSettings);
	~TVNG_ModeAssault() override;

	// The settings of "Assault" and the tick balance over the mission's
	// ticks per team; false when the mode list has no entry or the saved
	// state of a loading match is refused.
	[[nodiscard]] bool Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* aModeName,
		bool aMultiplayerFlag) override;
	// The first round (the second when the rounds had started).
	bool StartGameLogic() override;
	bool StartGameTime() override;
	// Every point goes to the defender of the coming round; only the
	// point of the lowest order is active and capturable.
	bool InitCommandPoints() override;
	// The starting areas for the coming round's defender and attacker;
	// the defender keeps the zones of the points behind the first one,
	// the attacker none. Nothing in single player.
	void InitDeploymentZones() override;
	void Update() override;
	// The leading team of the player container; the first team when none.
	s32 GetCurrentWinner() override;
	// One side took nothing and the other at least one point.
	bool WasFlawlessVictory() override;
	s32 GetTeam1Ticks() override;
	s32 GetTeam2Ticks() override;
	s32 GetDefaultCommandPointOwner() override;
	// The round results to everyone, the round phase and the objective to
	// the player of aSlot.
	bool OnPlayerJoinsTeam(s32 aSlot, s32 aTeam) override;
	// The target withdrawn for the player of aSlot.
	bool OnPlayerChangedTeam(s32 aSlot, s32 aTeam) override;
	// The base's data, then round phase 0 and the time left.
	bool SendPlayerStartData(PLCO_IPlayer& aPlayer) override;

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	// Takes back one saved time; false (logged) for another member, a
	// round other than 1 or 2, a time below 0 or not a number, or too many.
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// The target handling of a running round: a taken target gives way to
	// the next point (the capture timed), no target makes the point of the
	// lowest order the target. False (logged) when the match has no
	// command point.
	bool UpdateCommandPoints();
	// Announces a new target one update after it was chosen.
	void RefreshObjectives();

	// Whether the (loaded) state is one a match can reach: a known round
	// phase, a first round's length that is a number not below 0, and the
	// rounds' lists a match in that phase holds.
	bool IsSavedStateValid() const;

	s32 GetRoundState() const { return myRoundState; }
	TVNG_CommandPoint* GetTarget() const { return FindPoint(myTarget); }
	f32 GetRoundEndTime() const { return myRoundEndTime; }
	f32 GetFirstRoundDuration() const { return myFirstRoundDuration; }
	const QC_GrowingArray<f32>& GetRoundTimes(s32 aRound) const { return aRound == 1 ? myRound1Times : myRound2Times; }
	const PLG_TickBalance* GetTickBalance() const { return myTickBalance; }

private:
	void PrivUpdateFirstRound();
	void PrivUpdatePause();
	void PrivUpdateSecondRound();
	// The attacking and defending team ids of the running (or coming) round.
	s32 PrivAttacker() const;
	s32 PrivDefender() const;
	// The target as the attacker's achievement and the defender's loss.
	void PrivTellCompleted(const TVNG_CommandPoint& aPoint) const;
	// The point made capturable and active, players told.
	static void PrivOpen(TVNG_CommandPoint& aPoint);
	// The point's fortifications appear at once for its holder; the
	// defender loses its deployment zone.
	void PrivMakeTarget(TVNG_CommandPoint& aPoint);
	// Both lists to everyone.
	void PrivSendRoundInfo() const;
	// The point of the lowest capture order above anOrder (any, when
	// anAboveFlag is false); null when there is none.
	static TVNG_CommandPoint* PrivNextPoint(u32 anOrder, bool anAboveFlag);

	s32 myRoundState;
	f32 myRoundEndTime;
	f32 myRoundClockStart;
	f32 myFirstRoundDuration;
	PLG_TickBalance* myTickBalance;
	s32 myTarget;
	bool myRoundBeginPendingFlag;
	f32 myObjectiveTime;
	f32 myRoundStartTime;
	QC_GrowingArray<f32> myRound1Times;
	QC_GrowingArray<f32> myRound2Times;
};
