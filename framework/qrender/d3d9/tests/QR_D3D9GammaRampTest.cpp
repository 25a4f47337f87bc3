// The gamma ramp of renderer type 1 (the back end's, 256 steps of 16 bits):
// its values for brightness, contrast and gamma.
#include "QR_RenderD3D10.h"

#include <gtest/gtest.h>

TEST(QR_D3D9GammaRamp, RampValuesFollowBrightnessContrastAndGamma)
{
	struct Case
	{
		const char* myName;
		f32 myRed, myGreen, myBlue, myContrast, myGamma;
		s32 myStep;
		f32 myExpected[3]; // red, green, blue before the ramp is clamped to 0..65535
		f32 myTolerance;
	};
	constexpr f32 low = -1.0e9f; // at or below 0: written as 0
	constexpr f32 high = 1.0e9f; // at or above 65535: written as 65535
	const Case cases[] = {
		{"identity at 0", 0, 0, 0, 0, 0, 0, {0, 0, 0}, 1},
		{"identity at the top", 0, 0, 0, 0, 0, 255, {65535, 65535, 65535}, 1},
		{"identity in the middle", 0, 0, 0, 0, 0, 128, {128 * 257, 128 * 257, 128 * 257}, 1},
		{"full brightness is white", 1, 1, 1, 0, 0, 0, {high, high, high}, 0},
		{"per-channel brightness", 0.5f, 0, -0.5f, 0, 0, 0, {32767.5f, 0, low}, 1},
		{"per-channel brightness in the middle", 0.25f, 0, -0.25f, 0, 0, 64, {64 * 257 + 16384, 64 * 257, 64 * 257 - 16384},
			2},
		// Gamma 0.5: v = x raised to 0.5; at 64 / 255 v = 0.50098.
		{"gamma", 0, 0, 0, 0, 0.5f, 64, {32832, 32832, 32832}, 2},
		// Contrast 0.5: the slope is tan(3 pi / 8), 2.41; step 64 falls below 0.
		{"contrast", 0, 0, 0, 0.5f, 0, 64, {low, low, low}, 0},
	};
	for (const Case& c : cases)
	{
		f32 ramp[3 * 256];
		QR_RenderD3D10::ComputeGammaRamp(c.myRed, c.myGreen, c.myBlue, c.myContrast, c.myGamma, 256, 0.0f, 65535.0f, ramp);
		for (s32 channel = 0; channel < 3; ++channel)
		{
			const f32 value = ramp[channel * 256 + c.myStep];
			if (c.myExpected[channel] == low)
				EXPECT_LE(value, 0.0f) << c.myName << " channel " << channel;
			else if (c.myExpected[channel] == high)
				EXPECT_GE(value, 65535.0f) << c.myName << " channel " << channel;
			else
				EXPECT_NEAR(value, c.myExpected[channel], c.myTolerance) << c.myName << " channel " << channel;
		}
	}
	// Without brightness, contrast or gamma every step is n x 257 within one.
	f32 identity[3 * 256];
	QR_RenderD3D10::ComputeGammaRamp(0, 0, 0, 0, 0, 256, 0.0f, 65535.0f, identity);
	for (s32 n = 0; n < 256; ++n)
		EXPECT_NEAR(identity[n], f32(n * 257), 1.0f) << n;
}
