// PL_AddSinglePlayerScreens: the rows of this room's screen handlers in the
// front-end screen set (the campaign screens, the campaign save games, my campaign and the medals).
#pragma once

class PL_ScreenRows;

void PL_AddSinglePlayerScreens(PL_ScreenRows& aRows);
