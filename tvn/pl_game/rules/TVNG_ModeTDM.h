// The team deathmatch mode: command points play no part (the first update
// switches off every point the mission made), the match runs for the mode's
// game length from the start of the game logic and then ends for the team
// the player container names as leading (PLG_PlayerContainer::GetBestTeam):
// the first team on equal scores, the second only with a higher score or
// when the first team has no present player. No overtime, no early end by
// the mode itself (the game's own rules may still end the match).
//
// The end time and the first-update flag are saved with the base's state,
// so a match loaded from a save ends when the one that never stopped would.
// Main thread only.
#pragma once

#include "TVNG_GameMode.h"

class TVNG_ModeTDM : public TVNG_GameMode
{
public:
	explicit TVNG_ModeTDM(const Ice* aSettings);

	// The settings of "TeamDeathmatch" (whatever aModeName), then the
	// starting deployment areas; false when the mode list has no entry.
	[[nodiscard]] bool Init(const PLCO_MissionInfo& aMission, const Ice* aModeList, const char* aModeName,
		bool aMultiplayerFlag) override;
	bool StartGameLogic() override;
	void Update() override;
	// The mode names no winner while the match runs.
	s32 GetCurrentWinner() override { return NO_WINNER; }

	f32 GetEndTime() const { return myEndTime; }

private:
	f32 myEndTime;
	bool myFirstUpdateFlag;
};
