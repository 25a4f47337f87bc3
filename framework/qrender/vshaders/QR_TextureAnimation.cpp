// Texture-coordinate animation of the generated vertex shaders.
#include "QR_TextureAnimation.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f32 ourDegreesToRadians = 0.017453292f;
	constexpr f32 ourPi = 3.14159265f;
}

f32 QR_Waveform(s32 aType, f32 aPhase)
{
	switch (aType)
	{
	case 0:
		return std::sin(ourPi * aPhase);
	case 1:
		return aPhase >= 0.5f ? 1.0f : 0.0f;
	case 2:
		if (aPhase <= 0.5f)
			return std::clamp(2.0f * aPhase, 0.0f, 1.0f);
		return std::clamp(2.0f - 2.0f * aPhase, 0.0f, 1.0f);
	case 3:
		return aPhase;
	default:
		return 0.5f;
	}
}

void QR_ComputeTextureAnimation(s32 aSlot, QR_TextureTransform& aTransformOut, const QR_TextureAnimation& anAnimation)
{
	const QR_TextureSlotAnimation& slot = anAnimation.mySlots[aSlot];
	const f32 t = anAnimation.myTime * slot.mySpeedFactor;
	aTransformOut = QR_TextureTransform();
	aTransformOut.myPosition[0] = slot.myScrollU * t;
	aTransformOut.myPosition[2] = slot.myScrollV * t;
	aTransformOut.myHeading = slot.myRotationSpeed * ourDegreesToRadians * t;
	aTransformOut.myScale[1] = 0.0f;

	const f32 first = slot.myScaleWave[0];
	const f32 second = slot.myScaleWave[1];
	const f32 period = slot.myScaleWave[2];
	if (first > 0.0f && second > 0.0f && period > 0.0f)
	{
		const f32 cycles = t / period;
		const f32 phase = cycles - std::trunc(cycles);
		const f32 wave = QR_Waveform(slot.myWaveType, phase);
		const f32 scale = 1.0f / first + wave * (1.0f / second - 1.0f / first);
		aTransformOut.myScale[0] = scale;
		aTransformOut.myScale[2] = scale;
	}
}
