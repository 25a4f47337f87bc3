// Texture-coordinate animation and its waveforms.
#include "QR_TextureAnimation.h"

#include <gtest/gtest.h>

TEST(QR_TextureAnimation, WaveformsOverOnePeriod)
{
	struct Case
	{
		s32 myType;
		f32 myPhase;
		f32 myExpected;
	};
	// Type 0 is half a sine wave, so phase 1/6 gives sin(30 degrees) = 0.5. Type 1 steps from 0 to
	// 1 at 0.5, type 2 rises and falls as a triangle, and type 3 returns the phase. Other types,
	// negative ones included, give a constant 0.5.
	const Case cases[] = {
		{0, 0.0f, 0.0f}, {0, 0.5f, 1.0f}, {0, 1.0f / 6.0f, 0.5f},
		{1, 0.49f, 0.0f}, {1, 0.5f, 1.0f},
		{2, 0.25f, 0.5f}, {2, 0.5f, 1.0f}, {2, 0.75f, 0.5f}, {2, 1.0f, 0.0f},
		{3, 0.3f, 0.3f},
		{7, 0.0f, 0.5f}, {7, 0.9f, 0.5f}, {-1, 0.3f, 0.5f},
	};
	for (const Case& c : cases)
		EXPECT_NEAR(QR_Waveform(c.myType, c.myPhase), c.myExpected, 1e-5f) << "type " << c.myType << " phase " << c.myPhase;
}

TEST(QR_TextureAnimation, SlotTransformsFromScrollRotationAndScaleWave)
{
	struct Case
	{
		const char* myLabel;
		s32 mySlot;
		f32 myTime;
		QR_TextureSlotAnimation myAnimation;
		f32 myPosition[3];
		f32 myHeading;
		f32 myScale[3];
	};
	// Scale wave {2, 4, 2}: 1/2 at the wave's 0, 1/4 at its 1.
	const Case cases[] = {
		{"scroll and rotation at speed 1.5", 0, 2.0f, {1.5f, 0.5f, -0.25f, 90.0f, {0, 0, 0}, 0},
			{1.5f, 0.0f, -0.75f}, 4.712389f, {1.0f, 0.0f, 1.0f}},
		{"other slot, ramp at half a period", 5, 3.0f, {1.0f, 0.0f, 0.0f, 0.0f, {2, 4, 2}, 3},
			{0, 0, 0}, 0.0f, {0.375f, 0.0f, 0.375f}},
		{"step before its edge", 0, 0.5f, {1.0f, 0.0f, 0.0f, 0.0f, {2, 4, 2}, 1}, {0, 0, 0}, 0.0f, {0.5f, 0.0f, 0.5f}},
		{"sine at its top", 0, 1.0f, {1.0f, 0.0f, 0.0f, 0.0f, {2, 4, 2}, 0}, {0, 0, 0}, 0.0f, {0.25f, 0.0f, 0.25f}},
		{"period 0: no wave", 0, 1.0f, {1.0f, 0.0f, 0.0f, 0.0f, {2, 4, 0}, 0}, {0, 0, 0}, 0.0f, {1.0f, 0.0f, 1.0f}},
		{"second scale 0: no wave", 0, 1.0f, {1.0f, 0.0f, 0.0f, 0.0f, {2, 0, 2}, 0}, {0, 0, 0}, 0.0f, {1.0f, 0.0f, 1.0f}},
	};
	// In the first row, speed 1.5 times time 2 is 3, so the scrolls give 1.5 and -0.75 and 90
	// degrees become 270, or 4.712389 radians. In the ramp row, time 3 over period 2 leaves phase
	// 0.5, and the scale is halfway between the reciprocals 1/2 and 1/4, 0.375. A zero period or
	// zero second scale leaves the scale at 1.
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myLabel);
		QR_TextureAnimation animation;
		animation.myTime = c.myTime;
		animation.mySlots[c.mySlot] = c.myAnimation;
		QR_TextureTransform transform;
		// Nonzero starting values prove that the call writes both angles; a call that skipped them
		// would leave 9.
		transform.myPitch = transform.myBank = 9.0f; // overwritten
		QR_ComputeTextureAnimation(c.mySlot, transform, animation);
		for (s32 i = 0; i < 3; ++i)
		{
			EXPECT_NEAR(transform.myPosition[i], c.myPosition[i], 1e-5f) << i;
			EXPECT_NEAR(transform.myScale[i], c.myScale[i], 1e-5f) << i;
		}
		EXPECT_NEAR(transform.myHeading, c.myHeading, 1e-5f);
		EXPECT_EQ(transform.myPitch, 0.0f);
		EXPECT_EQ(transform.myBank, 0.0f);
	}
}
