// The texture a slot shows at a time: still slots, looping and held
// animations, slots out of range.
#include "QR_Surface.h"

#include <gtest/gtest.h>

TEST(QR_SurfaceInstanceTextures, AnimatedSlotsPickTheirFrameByTime)
{
	QR_Texture* frames[3] = {reinterpret_cast<QR_Texture*>(0x10), reinterpret_cast<QR_Texture*>(0x20),
		reinterpret_cast<QR_Texture*>(0x30)};
	QR_Surface surface;
	surface.myLoopFlags = {1, 0, 1};
	QR_SurfaceInstance instance;
	instance.mySurface = &surface;
	instance.mySlots.resize(3);
	instance.mySlots[0].myTextures = {frames[0], frames[1], frames[2]};
	instance.mySlots[0].myFramesPerSecond = 2.0f;
	instance.mySlots[1].myTextures = {frames[0], frames[1], frames[2]};
	instance.mySlots[1].myFramesPerSecond = 2.0f;
	instance.mySlots[2].myTextures = {frames[2]};
	struct
	{
		s32 mySlot;
		f32 myTime;
		QR_Texture* myExpected;
	} const cases[] = {
		{0, 0.0f, frames[0]}, {0, 0.6f, frames[1]}, {0, 1.0f, frames[2]}, {0, 1.6f, frames[0]}, // loops
		{1, 1.0f, frames[2]}, {1, 5.0f, frames[2]}, // holds the last frame
		{2, 7.0f, frames[2]}, // one frame
		{3, 0.0f, nullptr}, {-1, 0.0f, nullptr}, // no such slot
	};
	for (const auto& c : cases)
		EXPECT_EQ(instance.GetCurrentTexture(c.mySlot, c.myTime), c.myExpected) << c.mySlot << " " << c.myTime;
	for (QR_SurfaceTextureSlot& slot : instance.mySlots)
		slot.myTextures.clear();
	instance.mySurface = nullptr;
}
