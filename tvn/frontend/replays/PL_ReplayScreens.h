// PL_AddReplayScreens: the rows of this room's screen handlers in the
// front-end screen set (the replay list).
#pragma once

class PL_ScreenRows;

void PL_AddReplayScreens(PL_ScreenRows& aRows);
