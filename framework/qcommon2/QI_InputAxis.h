// The state of one axis of an input device, as the device's last update left
// it. The device owns its axes; game code reads them between updates on the
// main thread.
#pragma once

#include "QC_Types.h"

struct QI_InputAxis
{
	enum { NAME_SIZE = 128 };

	// Display name, up to 127 characters.
	char16_t myName[NAME_SIZE] = {};
	// Movement during the last update, in scaled units.
	f32 myDelta = 0.0f;
	// Accumulated value, in scaled units.
	f32 myPosition = 0.0f;
	// Factor from the device's units to the scaled units.
	f32 myScale = 1.0f;
	// Raw value of the rest position (absolute axes).
	s32 myCentre = 0;
	// While set, an absolute axis reports a delta of 0.
	bool myFirstReadFlag = true;
};
