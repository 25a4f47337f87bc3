// PLP_EffectSound: the sounds of the effects that a sound description
// (PLCO_SoundDescription) gives: a projectile's flight sound, a support
// weapon's launch sound, a marker's and a script model's looping sound. Each
// is a new instance of the description's managed sound, with the
// description's speed-shift and Doppler flags and the description attached
// as the instance's user data (the caller keeps the description alive while
// the instance lives).
//
// Every operation does nothing (null, false) while there is no sound engine.
// Main thread.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

struct PLCO_SoundDescription;
class QS2_SoundInstance;

namespace PLP_EffectSound
{
	// A new instance of aDescription's managed sound, not started; null for a
	// description without a sound, an unknown sound or when no instance can
	// be had.
	[[nodiscard]] QS2_SoundInstance* Create(const PLCO_SoundDescription& aDescription);
	// Moves anInstance (none: nothing) to aPosition and sets its speed value.
	void Follow(QS2_SoundInstance* anInstance, const QC_Vector3f& aPosition, f32 aSpeed);
	// Plays aDescription's sound once at aPosition; false when nothing plays.
	bool PlayOnce(const PLCO_SoundDescription& aDescription, const QC_Vector3f& aPosition);
	// Releases anInstance at once and clears the pointer.
	void Release(QS2_SoundInstance*& anInstance);
}
