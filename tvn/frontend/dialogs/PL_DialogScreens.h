// PL_AddDialogScreens: the rows of the join password, error message,
// disconnected and end splash screens in the front-end screen set.
#pragma once

class PL_ScreenRows;

void PL_AddDialogScreens(PL_ScreenRows& aRows);
