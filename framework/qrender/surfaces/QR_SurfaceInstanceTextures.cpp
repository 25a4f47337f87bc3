/*
 * Turns a slot and a time into the frame to draw, or null for a bad or empty slot.
 */
#include "QR_Surface.h"

QR_Texture* QR_SurfaceInstance::GetCurrentTexture(s32 aSlot, f32 aTime) const
{
	if (aSlot < 0 || size_t(aSlot) >= mySlots.size())
		return nullptr;
	const std::vector<QR_Texture*>& frames = mySlots[size_t(aSlot)].myTextures;
	if (frames.empty())
		return nullptr;
	const s32 count = s32(frames.size());
	if (count < 2)
		return frames[0];
	s32 frame = s32(mySlots[size_t(aSlot)].myFramesPerSecond * aTime);
	if (frame < 0)
		frame = 0;
	// A missing surface or flag means looping. Frame 6 of 4 gives 6 % 4 = 2, otherwise the last,
	// 3.
	const bool loopFlag =
		!mySurface || size_t(aSlot) >= mySurface->myLoopFlags.size() || mySurface->myLoopFlags[size_t(aSlot)] != 0;
	if (!loopFlag && frame >= count)
		return frames[size_t(count - 1)];
	return frames[size_t(frame % count)];
}
