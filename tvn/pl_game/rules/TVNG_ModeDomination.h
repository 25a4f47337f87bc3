// The domination mode, the default game mode: the teams fight over the
// command points, and the tick balance (PLG_TickBalance) moves ticks from the
// team that holds fewer points to the team that holds more. A team that owns
// every tick wins at once; when the match time has run out the team with
// more ticks wins; a tie goes into overtime ("myExtendGameTime" minutes of
// the mode data), and a tie at the end of overtime is drawn by lot. A team
// that holds every active, capturable point has total domination: its points
// weigh "myDomTotalDominationFactor" more in the tick balance, and the
// players learn of it through game-mode data item 8.
//
// Rules are checked every 0.5 s of game time; the time left counts down by
// the frame time while the match runs and is not on hold. The mode's own
// state (time left, the next check, the starting zone sizes) is saved with
// the base's; a mode made while a save game loads keeps its saved time when
// the match starts again. Main thread only.
#pragma once

#include "TVNG_GameMode.h"

class PLG_TickBalance;

class TVNG_ModeDomination : public TVNG_GameMode
{
public:
	enum : s32
	{
		// Game seconds between two rule checks.
		CHECK_INTERVAL_MS = 500,
	};

	explicit TVNG_ModeDomination(const Ice* aSettings);
	~TVNG_ModeDomination() override;

	// The settings of "Domination" (whatever aModeName), the mission's ticks
	// per team and starting zone sizes, the total-domination factor and the
	// overtime; false when the mode list has no "Domination".
	[[nodiscard]] bool Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* aModeName,
		bool aMultiplayerFlag) override;
	bool StartGameLogic() override;
	void Update() override;
	// The team with more ticks; on equal ticks none.
	s32 GetCurrentWinner() override;
	s32 GetTeam1Ticks() override;
	s32 GetTeam2Ticks() override;
	s32 GetDeltaTick() override;
	void SetDomTotalDominationFactor(s32 aFactor) override { myDomTotalDominationFactor = aFactor; }
	void ExtendGameTime() override;
	bool WasFlawlessVictory() override;

	// Ends the match once the time is up: for the team with more ticks; on a
	// tie, overtime once, then the lot.
	void CheckTimeUp();

	f32 GetRemainingTime() const { return myRemainingTime; }
	const PLG_TickBalance* GetTickBalance() const { return myTickBalance; }

private:
	void PrivCheckTickLimit();
	void PrivCheckTotalDomination();

	f32 myRemainingTime;
	f32 myNextCheck;
	f32 myNextDeploymentZoneIncreaseTime;
	f32 myStartDeploymentZoneSize[2];
	PLG_TickBalance* myTickBalance;
	s32 myDomTotalDominationFactor;
	bool myLoadedFlag;
};
