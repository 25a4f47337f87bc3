// The state of one key or button of an input device, as the device's last
// update left it. The device owns its buttons; game code reads them between
// updates on the main thread and may set myBlockedFlag (the console's key
// freeing) on keyboard keys. The input layer never changes myBlockedFlag.
#pragma once

#include "QC_Types.h"

struct QI_InputButton
{
	enum { NAME_SIZE = 128 };

	// Display name, up to 127 characters.
	char16_t myName[NAME_SIZE] = {};
	// Went down during the last update but was up again at its end.
	bool myTapPressedFlag = false;
	// Went up during the last update but was down again at its end.
	bool myTapReleasedFlag = false;
	// Down at the end of the update before the last.
	bool myPreviousFlag = false;
	// Down at the end of the last update.
	bool myDownFlag = false;
	// While set the queries report the button as up and not pressed.
	bool myBlockedFlag = false;
};
