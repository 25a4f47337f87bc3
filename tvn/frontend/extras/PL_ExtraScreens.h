// PL_AddExtraScreens: the rows of the script debug, wireless and credits
// screens in the front-end screen set.
#pragma once

class PL_ScreenRows;

void PL_AddExtraScreens(PL_ScreenRows& aRows);
