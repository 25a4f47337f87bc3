/*
 * Builds three 256-entry tables from one shared curve, shifted by each channel's brightness.
 */
#include "QR_D3D9GammaRamp.h"

#include <cmath>

void QR_D3D9GammaRamp::Compute(f32 aRed, f32 aGreen, f32 aBlue, f32 aContrast, f32 aGamma)
{
	const f32 slope = std::tan((aContrast + 1.0f) * 0.785398f);
	const f32 exponent = std::pow(2.0f, aGamma * -2.0f);
	const f32 offsets[3] = {aRed, aGreen, aBlue};
	u16* channels[3] = {myRed, myGreen, myBlue};
	for (s32 n = 0; n < 256; ++n)
	{
		const f32 v = std::pow(f32(n) * (1.0f / 255.0f), exponent);
		const f32 m = (v - 0.5f) * slope + 0.5f;
		for (s32 k = 0; k < 3; ++k)
		{
			const f32 u = offsets[k] + m;
			// Clamping comes before the cast, because converting a float outside the u16 range is
			// undefined.
			channels[k][n] = u <= 0.0f ? 0 : u >= 1.0f ? 65535 : u16(u * 65535.0f);
		}
	}
}
