// PL_MultiplayerScreens: the rows of the multiplayer room in the screen set
// (PL_ScreenRows): the create-multiplayer screen with its server settings,
// the server browser, connect to address, connecting, and the four LAN bot
// screens, each at its place in the set's order.
#pragma once

class PL_ScreenRows;

void PL_AddMultiplayerScreens(PL_ScreenRows& aRows);
