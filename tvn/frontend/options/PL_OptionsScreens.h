// The options room's screens: the graphics page with its confirmation
// screen (sharing one PL_GraphicsOptionsState), the game, mod and audio
// pages, the two controls pages with their binding conflict dialog. The pages edit the context's live options (a set of the room's own
// without a profile).
#pragma once

class PL_ScreenRows;

void PL_AddOptionsScreens(PL_ScreenRows& aRows);
