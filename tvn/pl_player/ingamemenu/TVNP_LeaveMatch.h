// TVNP_LeaveMatch: the way back to the main menu of the in-game exit menu,
// the end screens and the online group's leaving: the game is unpaused,
// told that the player leaves, and the view's leave timer armed.
//
// Main thread only.
#pragma once

#include "PLP_Player.h"

#include "PLCO_IGame.h"

inline void TVNP_LeaveMatch(PLP_Player& aView)
{
	if (PLCO_IGame* game = aView.GetGame())
	{
		(void)game->SetPauseState(&aView, false);
		(void)game->ExitGame(&aView);
	}
	aView.ArmMenuDelay();
}
