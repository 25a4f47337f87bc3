// Texture-coordinate animation of the generated vertex shaders.
#include "QR_TextureAnimation.h"

#include "QR_DrawObjectRecord.h"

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
		// Phases 0.25 and 0.75 both give 0.5, with the peak of 1 at 0.5. The clamp matters for
		// phases outside 0 to 1.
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
	// The speed factor scales scroll, rotation and the wave's time alike.
	const f32 t = anAnimation.myTime * slot.mySpeedFactor;
	aTransformOut = QR_TextureTransform();
	aTransformOut.myPosition[0] = slot.myScrollU * t;
	aTransformOut.myPosition[2] = slot.myScrollV * t;
	aTransformOut.myHeading = slot.myRotationSpeed * ourDegreesToRadians * t;
	aTransformOut.myScale[1] = 0.0f;

	const f32 first = slot.myScaleWave[0];
	const f32 second = slot.myScaleWave[1];
	const f32 period = slot.myScaleWave[2];
	// All three are divisors below, so this test also keeps zero out of the divisions.
	if (first > 0.0f && second > 0.0f && period > 0.0f)
	{
		const f32 cycles = t / period;
		// Keeps the fraction of the cycle: t = 3 with period 2 gives phase 0.5. A triangle wave is
		// then 1, and first 1 with second 2 gives scale 1 + 1 x (0.5 - 1) = 0.5.
		const f32 phase = cycles - std::trunc(cycles);
		const f32 wave = QR_Waveform(slot.myWaveType, phase);
		const f32 scale = 1.0f / first + wave * (1.0f / second - 1.0f / first);
		aTransformOut.myScale[0] = scale;
		aTransformOut.myScale[2] = scale;
	}
}

void QR_MakeTextureSetRows(
	const QR_DrawTextureAnimation& anAnimation, const f32* aMatrix, f32 (&someRows)[4 * QR_TEXTURE_SET_ROWS])
{
	f32* u = someRows;
	f32* v = someRows + 4;
	f32 angle = anAnimation.myAngle;
	if (aMatrix)
	{
		// Each row gathers a matrix column, so its dot product with (u, v, 1) equals the
		// row-vector product.
		const f32 rows[2][4] = {
			{aMatrix[0], aMatrix[4], aMatrix[8], 0.0f}, {aMatrix[1], aMatrix[5], aMatrix[9], 0.0f}};
		std::copy(rows[0], rows[0] + 4, u);
		std::copy(rows[1], rows[1] + 4, v);
		angle = std::atan2(aMatrix[1], aMatrix[0]);
	}
	else
	{
		const f32 c = std::cos(angle);
		const f32 s = std::sin(angle);
		const f32 su = anAnimation.myScale[0];
		const f32 sv = anAnimation.myScale[1];
		// Scaled and turned about the centre, then scrolled.
		const f32 uu = c * su;
		const f32 uv = -s * sv;
		const f32 vu = s * su;
		const f32 vv = c * sv;
		// The constant term holds the centre still: at angle 0 and scale 2 it is -0.5, so u = 0.5
		// gives 1 - 0.5 = 0.5. Scroll is added last and is therefore neither scaled nor turned.
		const f32 uRow[4] = {uu, uv, 0.5f + anAnimation.myScroll[0] - 0.5f * (uu + uv), 0.0f};
		const f32 vRow[4] = {vu, vv, 0.5f + anAnimation.myScroll[1] - 0.5f * (vu + vv), 0.0f};
		std::copy(uRow, uRow + 4, u);
		std::copy(vRow, vRow + 4, v);
	}
	const f32 c = std::cos(angle);
	const f32 s = std::sin(angle);
	// Built from the angle alone, without scale, so turned vectors keep their length. At 90
	// degrees the first two rows are about (0, 1, 0) and (-1, 0, 0).
	const f32 inverse[12] = {c, s, 0.0f, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
	std::copy(inverse, inverse + 12, someRows + 8);
}
