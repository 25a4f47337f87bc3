// PL_MultiplayerScreens: the rows of the multiplayer room in the screen set
// (PL_ScreenRows): the create-multiplayer screen with its server settings,
// the server browser, connect to address, connecting, and the four LAN bot
// screens, each at its place in the set's order; and the step of every
// button that leads to creating a server.
#pragma once

class PL_ScreenRows;
struct PL_FrontEndContext;

void PL_AddMultiplayerScreens(PL_ScreenRows& aRows);
// A hosted match without password comes next in the play settings, and the
// create-multiplayer screen shows beside the multiplayer menu.
void PL_ShowServerCreation(const PL_FrontEndContext& aContext);
