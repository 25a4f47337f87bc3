// PLP_2DAudio: the player view's non-positional sounds: interface sounds by
// file name, and the overlay tracks a replay carries as MP3 data. Each sound
// plays into a slot the caller owns (Slot: the sound instance, null when
// empty, and the bytes of a sound made from memory, which the sound layer
// reads for as long as the sound lives): playing into a slot destroys what
// it held before, and so does the slot's destruction.
//
// Overlay kinds:
//   kind  name given to the data        category  playback
//   0     "overlay::commentary.mp3"     0         once
//   1     "overlay::voip.mp3"           3         once
//   2     "overlay::music.mp3"          3         loops for ever
//
// Without a sound engine nothing happens and the answer is true. Main
// thread only.
#pragma once

#include "QC_Types.h"

#include <vector>

class QS2_SoundInstance;

class PLP_2DAudio
{
public:
	struct Slot
	{
		Slot() = default;
		~Slot() { Release(*this); }
		Slot(const Slot&) = delete;
		Slot& operator=(const Slot&) = delete;

		QS2_SoundInstance* mySound = nullptr;
		std::vector<u8> myData;
	};

	enum Kind : u32
	{
		KIND_COMMENTARY = 0,
		KIND_VOIP = 1,
		KIND_MUSIC = 2,
		NUM_KINDS = 3,
	};

	// A sound from a file, category 0, played once without fade; false
	// (logged) when it cannot be made. A null or empty name changes nothing.
	static bool PlaySound(Slot& aSlot, const char* aFileName);
	// The overlay of aKind from aSize bytes of MP3 data; no data or a size
	// of 0 changes nothing (the slot keeps its sound). False (logged) when
	// the sound cannot be made (the slot is then empty) or aKind is not 0
	// to 2. The bytes are copied into the slot.
	static bool PlayOverlaySound(u32 aKind, const void* someData, u32 aSize, Slot& aSlot);
	// Destroys the slot's sound, then frees its bytes.
	static void Release(Slot& aSlot);
};
