// PL_AddMultiplayerScreens: the rows of this room's screen handlers in the
// front-end screen set (the LAN server browser, joining by address, the connecting screen, the server creation with its settings and the LAN bot set-up).
#pragma once

class PL_ScreenRows;

void PL_AddMultiplayerScreens(PL_ScreenRows& aRows);
