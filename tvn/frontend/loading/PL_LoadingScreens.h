// PL_AddLoadingScreens: the rows of the loading screen and the loading
// banner in the front-end screen set.
#pragma once

class PL_ScreenRows;

void PL_AddLoadingScreens(PL_ScreenRows& aRows);
