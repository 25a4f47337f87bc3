// PLCO_SoundDescription: how a sound is played, as game data describes it: its
// base frequency, the sound (the name hash of its sound type), and whether its
// pitch follows the source's speed and the Doppler shift. Support things, unit
// types (their spawn model's sound) and placed sound sources share it.
//
// A plain 10-byte value; the caller owns it. Any thread may read one from a
// loaded data node.
#pragma once

#include "QC_Types.h"

class Ice;

#pragma pack(push, 1)
struct PLCO_SoundDescription
{
	s32 myBaseFrequency = 0;        // "myBaseFrequency"
	u32 mySound = 0;                // QC_HashString of "mySound"; 0 = no sound
	bool mySpeedShiftFlag = false;  // "mySpeedShiftFlag" not 0
	bool myDopplerShiftFlag = false; // "myDopplerShiftFlag" not 0

	// Fills the four fields from aNode; every missing member is logged and
	// reads 0 (a null node reads as no sound without a line). Always true.
	static bool Read(const Ice* aNode, PLCO_SoundDescription& aDescriptionOut);
};
#pragma pack(pop)

static_assert(sizeof(PLCO_SoundDescription) == 10, "a sound description is packed into 10 bytes");
