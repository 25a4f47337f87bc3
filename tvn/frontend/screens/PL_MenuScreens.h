// PL_AddMenuScreens: the rows of the menu column (background, main,
// single-player, multiplayer and options menus, the message box) in the
// front-end screen set.
#pragma once

class PL_ScreenRows;

void PL_AddMenuScreens(PL_ScreenRows& aRows);
