/*
 * Picks device settings by ranking or stepping through plain numbers, with no state kept between
 * calls. GetFormatBits filters the modes for ChooseDisplayMode. The two lowering functions each
 * give one step, so a caller repeats them until the level is accepted or -1 comes back.
 */
#include "QR_D3D9DeviceChoice.h"

#include <cstdlib>

s32 QR_D3D9DeviceChoice::GetFormatBits(s32 aFormat)
{
	switch (aFormat)
	{
	case QR_D3D9FMT_A8R8G8B8:
	case QR_D3D9FMT_X8R8G8B8:
		return 32;
	case QR_D3D9FMT_R5G6B5:
	case QR_D3D9FMT_X1R5G5B5:
	case QR_D3D9FMT_A1R5G5B5:
		return 16;
	default:
		return 0;
	}
}

const QR_D3D9DisplayMode* QR_D3D9DeviceChoice::ChooseDisplayMode(const std::vector<QR_D3D9DisplayMode>& aModes,
	s32 aWidth, s32 aHeight, s32& aBitDepth, s32 aRefreshRate)
{
	for (;;)
	{
		const QR_D3D9DisplayMode* best = nullptr;
		for (const QR_D3D9DisplayMode& mode : aModes)
		{
			// An unlisted format counts 0 bits, so it matches neither a 32-bit nor a 16-bit
			// request.
			if (GetFormatBits(mode.myFormat) != aBitDepth)
				continue;
			if (!best)
			{
				best = &mode;
				continue;
			}
			// Width outranks height: for 1280 x 720, a 1280 x 1024 mode beats 1366 x 768, as 0 is
			// less than 86.
			const s32 width = std::abs(mode.myWidth - aWidth);
			const s32 bestWidth = std::abs(best->myWidth - aWidth);
			if (width != bestWidth)
			{
				if (width < bestWidth)
					best = &mode;
				continue;
			}
			const s32 height = std::abs(mode.myHeight - aHeight);
			const s32 bestHeight = std::abs(best->myHeight - aHeight);
			if (height != bestHeight)
			{
				if (height < bestHeight)
					best = &mode;
				continue;
			}
			if (aRefreshRate != 0
				&& std::abs(mode.myRefreshRate - aRefreshRate) <= std::abs(best->myRefreshRate - aRefreshRate))
				best = &mode;
		}
		// Only a failed 32-bit pass loops, and the retry runs at 16, so there are at most two
		// passes.
		if (best || aBitDepth != 32)
			return best;
		aBitDepth = 16;
	}
}

s32 QR_D3D9DeviceChoice::LowerRefusedMultiSample(s32 aLevel)
{
	if (aLevel > 2)
		return aLevel - 1;
	return aLevel == 2 ? 0 : -1;
}

s32 QR_D3D9DeviceChoice::LowerMultiSampleForMemory(s32 aLevel)
{
	// Drops faster than after a refusal: 8 goes to 2, then 0, then -1.
	if (aLevel > 2)
		return 2;
	return aLevel > 0 ? 0 : -1;
}

std::vector<s32> QR_D3D9DeviceChoice::GetDepthFormatCandidates(bool aStencilFlag, s32 aBitDepth)
{
	if (aStencilFlag)
		return {QR_D3D9FMT_D24S8, QR_D3D9FMT_D24X4S4, QR_D3D9FMT_D15S1};
	if (aBitDepth == 16)
		return {QR_D3D9FMT_D16, QR_D3D9FMT_D32, QR_D3D9FMT_D24X8, QR_D3D9FMT_D15S1, QR_D3D9FMT_D24S8};
	return {QR_D3D9FMT_D32, QR_D3D9FMT_D24X8, QR_D3D9FMT_D24S8, QR_D3D9FMT_D16};
}

u32 QR_D3D9DeviceChoice::ChoosePresentInterval(u32 anOfferedMask, bool aVSyncFlag)
{
	if ((anOfferedMask & PRESENT_INTERVAL_IMMEDIATE) && !aVSyncFlag)
		return PRESENT_INTERVAL_IMMEDIATE;
	if (anOfferedMask & PRESENT_INTERVAL_ONE)
		return PRESENT_INTERVAL_ONE;
	// Reached with vertical sync on when only the immediate interval is offered.
	return anOfferedMask & PRESENT_INTERVAL_IMMEDIATE;
}
