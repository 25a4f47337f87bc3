// The tug-of-war mode: the command points stand in a line by their
// "myToWCaptureOrder" (0 the centre, positive orders toward the first team's
// end, negative toward the second team's) and only the front is fought
// over. The front starts on the centre; a team that takes the front point
// pushes it one point toward the enemy's end (the point there goes to the
// enemy and becomes the second point of the contested pair); a pair
// collapses to one point when one of its points loses its owner. A team
// that takes the enemy's last point wins by breakthrough; at the end time
// the side the front stands on decides (on the centre, the team holding
// more of its perimeter points; on equal counts the match runs on).
//
// Every move of the front tells the players the balance (UpdateBalance, the
// points on each side) and each team's attack and defend objectives
// (SetObjective: kind 3 the new point, 0 achieved, 2 lost, 5 withdrawn;
// state 2 attack, 3 defend).
//
// The front, the second point and the objectives are kept as point ids
// and saved with the base's state together with the end time and the
// flags, so a loaded match goes on as the one that never stopped. Main
// thread only.
#pragma once

#include "TVNG_GameMode.h"

class TVNG_CommandPoint;

class TVNG_ModeTOW : public TVNG_GameMode
{
public:
	explicit TVNG_ModeTOW(const Ice* aSettings);

	// The settings of "TugOfWar"; false when the mode list has no entry.
	[[nodiscard]] bool Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* aModeName,
		bool aMultiplayerFlag) override;
	bool StartGameLogic() override;
	bool StartGameTime() override;
	// The starting areas, then the line: the home points of each side go
	// to that side's deployment and are switched off, the centre becomes
	// the front and both teams' attack objective. Nothing in single player.
	void InitDeploymentZones() override;
	void Update() override;
	// The team on whose side the front stands.
	s32 GetCurrentWinner() override;
	// The match ended by breakthrough and only one team ever pushed.
	bool WasFlawlessVictory() override;
	// The team's objectives to the player of aSlot.
	bool OnPlayerJoinsTeam(s32 aSlot, s32 aTeam) override;
	// The objectives of the team the player of aSlot left, withdrawn.
	bool OnPlayerChangedTeam(s32 aSlot, s32 aTeam) override;
	// The base's data, then the time left once more.
	bool SendPlayerStartData(PLCO_IPlayer& aPlayer) override;

	// Moves the front after captures (see the class comment); false when
	// there is no front point (none yet, or the front left the line).
	bool UpdateFront();

	TVNG_CommandPoint* GetFront() const { return FindPoint(myFront); }
	TVNG_CommandPoint* GetSecondPoint() const { return FindPoint(mySecondPoint); }
	bool IsBreakthrough() const { return myBreakthroughFlag; }
	s32 GetEndOrder() const { return myEndOrder; }
	s32 GetEndCount(s32 aTeamIndex) const { return aTeamIndex == 0 ? myEndTeam1Count : myEndTeam2Count; }
	f32 GetEndTime() const { return myEndTime; }

private:
	static TVNG_CommandPoint* PrivPointOfOrder(s32 anOrder);
	// Sets (aPoint null: clears) team aTeamIndex's objective slot with the
	// players told: the previous point achieved or lost, then withdrawn,
	// then the new one current.
	void PrivSetObjective(s32* aSlots, s32 aTeamIndex, const TVNG_CommandPoint* aPoint, s32 aState);
	void PrivSetAttack(s32 aTeamIndex, const TVNG_CommandPoint* aPoint) { PrivSetObjective(myAttackObjectives, aTeamIndex, aPoint, OBJECTIVE_ATTACK); }
	void PrivSetDefend(s32 aTeamIndex, const TVNG_CommandPoint* aPoint) { PrivSetObjective(myDefendObjectives, aTeamIndex, aPoint, OBJECTIVE_DEFEND); }
	static void PrivActivate(TVNG_CommandPoint& aPoint, bool anActiveFlag);
	void PrivSendBalance() const;
	// The objectives of team aTeamIndex to the player of aSlot as aKind.
	void PrivSendObjectives(s32 aSlot, s32 aTeamIndex, s32 aKind) const;
	// The deciding point's order and its perimeter points per team.
	void PrivNoteEnd(const TVNG_CommandPoint& aPoint);

	s32 myFront;
	s32 mySecondPoint;
	f32 myEndTime;
	s32 myAttackObjectives[2];
	s32 myDefendObjectives[2];
	bool myTeam1AdvancedFlag;
	bool myTeam2AdvancedFlag;
	bool myBreakthroughFlag;
	s32 myEndOrder;
	s32 myEndTeam1Count;
	s32 myEndTeam2Count;
};
