/*
 * Turns each whole 4 x 4 tile of a 32-bit image into an alpha half and a colour half, encoded
 * independently from one local copy of the pixels. Both halves take their endpoints from the
 * tile's extremes and then give each pixel an index into the values between them. The order of the
 * endpoints carries meaning: a0 > a1 tells a decoder to use eight interpolated alphas, a0 < a1 six
 * plus 0 and 255.
 */
#include "QC_DDSBlockCompression.h"

#include "QC_Image.h"

namespace
{
	struct Block
	{
		// The 16 pixels, row by row, as A, R, G, B.
		u8 myPixels[16][4];
	};

	// Alpha: eight interpolated values between max (a0) and min (a1) when no
	// pixel is 0 or 255; otherwise six between the other extremes, with 0 and
	// 255 as the explicit indices 6 and 7.
	void PrivEncodeAlpha(const Block& aBlock, u8* anOut)
	{
		// Maps a position in eighths above the minimum to a DXT5 index, where 0 is a0, 1 is a1 and
		// 2 to 7 step down from a0. With low 10 and high 90, alpha 50 gives 40 * 8 / 80 = 4, so
		// index 5, which decodes to 45.
		static const u8 ourEightValueIndex[9] = {1, 7, 6, 5, 4, 3, 2, 0, 0};
		static const u8 ourSixValueIndex[7] = {0, 2, 3, 4, 5, 1, 1};
		s32 low = 255;
		s32 high = 0;
		s32 inLow = 256;
		s32 inHigh = -1;
		bool extremeFlag = false;
		for (const u8* pixel : aBlock.myPixels)
		{
			s32 alpha = pixel[0];
			low = alpha < low ? alpha : low;
			high = alpha > high ? alpha : high;
			if (alpha == 0 || alpha == 255)
			{
				extremeFlag = true;
				continue;
			}
			inLow = alpha < inLow ? alpha : inLow;
			inHigh = alpha > inHigh ? alpha : inHigh;
		}
		s32 a0;
		s32 a1;
		u8 indices[16];
		if (!extremeFlag)
		{
			// A flat block would divide by zero below. Raising a0 by one avoids that and keeps a0
			// > a1; high is at most 254 here, so it still fits a byte.
			a0 = high == low ? high + 1 : high;
			a1 = low;
			for (s32 k = 0; k < 16; ++k)
				indices[k] = ourEightValueIndex[(aBlock.myPixels[k][0] - low) * 8 / (a0 - low)];
		}
		else
		{
			// A block of only 0 and 255 has no inner value; any a0 < a1 will do, since its pixels
			// use just indices 6 and 7.
			if (inHigh < 0)
			{
				a0 = 0;
				a1 = 1;
			}
			else
			{
				a0 = inLow;
				a1 = inHigh == inLow ? inHigh + 1 : inHigh;
			}
			for (s32 k = 0; k < 16; ++k)
			{
				s32 alpha = aBlock.myPixels[k][0];
				if (alpha == 0)
					indices[k] = 6;
				else if (alpha == 255)
					indices[k] = 7;
				else
					indices[k] = ourSixValueIndex[(alpha - a0) * 6 / (a1 - a0)];
			}
		}
		anOut[0] = u8(a0);
		anOut[1] = u8(a1);
		u64 bits = 0;
		for (s32 k = 0; k < 16; ++k)
			bits |= u64(indices[k]) << (3 * k);
		for (s32 i = 0; i < 6; ++i)
			anOut[2 + i] = u8(bits >> (8 * i));
	}

	u32 PrivQuantise(const u8* aRgb)
	{
		return (u32(aRgb[0] >> 3) << 11) | (u32(aRgb[1] >> 2) << 5) | u32(aRgb[2] >> 3);
	}

	// One 5-6-5 step in the first of blue, green and red that can move that
	// way (down: not 0; up: not at its maximum).
	u32 PrivNudge(u32 aColour, bool anUpFlag)
	{
		static const u32 ourShift[3] = {0, 5, 11};
		static const u32 ourMaximum[3] = {31, 63, 31};
		for (s32 c = 0; c < 3; ++c)
		{
			u32 field = (aColour >> ourShift[c]) & ourMaximum[c];
			if (anUpFlag ? field < ourMaximum[c] : field > 0)
				return anUpFlag ? aColour + (1u << ourShift[c]) : aColour - (1u << ourShift[c]);
		}
		// Reached only at the limit; the calls below nudge down from non-zero and up from zero, so
		// they get a changed value.
		return aColour;
	}

	void PrivEncodeColour(const Block& aBlock, u8* anOut)
	{
		s32 darkest = 0;
		s32 brightest = 0;
		// Sums run from 0 to 765, so the first pixel replaces both start values; of equal sums the
		// earliest pixel is kept.
		s32 darkSum = 1000;
		s32 brightSum = -1;
		for (s32 k = 0; k < 16; ++k)
		{
			const u8* pixel = aBlock.myPixels[k];
			s32 sum = pixel[1] + pixel[2] + pixel[3];
			if (sum < darkSum)
			{
				darkSum = sum;
				darkest = k;
			}
			if (sum > brightSum)
			{
				brightSum = sum;
				brightest = k;
			}
		}
		const u8* dark = aBlock.myPixels[darkest] + 1;
		const u8* bright = aBlock.myPixels[brightest] + 1;
		u32 darkValue = PrivQuantise(dark);
		u32 brightValue = PrivQuantise(bright);
		u32 c0;
		u32 c1;
		u32 indices = 0;
		// Equal endpoints are split so that c0 > c1 still holds. Non-black keeps its colour in c0
		// with index 0 everywhere; black becomes c0 = 1, c1 = 0, and the index pattern of sixteen
		// 01 pairs selects c1.
		if (darkValue == brightValue)
		{
			if (brightValue != 0)
			{
				c0 = darkValue;
				c1 = PrivNudge(brightValue, false);
			}
			else
			{
				c0 = PrivNudge(darkValue, true);
				c1 = brightValue;
				indices = 0x55555555u;
			}
		}
		else
		{
			// Order follows the packed value, not brightness: red 200 alone packs higher than blue
			// 255 alone, though its sum is lower.
			const u8* first = brightValue > darkValue ? bright : dark;
			const u8* second = brightValue > darkValue ? dark : bright;
			c0 = brightValue > darkValue ? brightValue : darkValue;
			c1 = brightValue > darkValue ? darkValue : brightValue;
			s32 palette[4][3];
			for (s32 c = 0; c < 3; ++c)
			{
				palette[0][c] = first[c];
				palette[1][c] = second[c];
				palette[2][c] = (2 * first[c] + second[c]) / 3;
				palette[3][c] = (first[c] + 2 * second[c]) / 3;
			}
			for (s32 k = 0; k < 16; ++k)
			{
				const u8* pixel = aBlock.myPixels[k] + 1;
				s32 best = 0;
				s32 bestDistance = 0x7FFFFFFF;
				for (s32 entry = 0; entry < 4; ++entry)
				{
					s32 distance = 0;
					for (s32 c = 0; c < 3; ++c)
						distance += (pixel[c] - palette[entry][c]) * (pixel[c] - palette[entry][c]);
					if (distance < bestDistance)
					{
						bestDistance = distance;
						best = entry;
					}
				}
				indices |= u32(best) << (2 * k);
			}
		}
		anOut[0] = u8(c0);
		anOut[1] = u8(c0 >> 8);
		anOut[2] = u8(c1);
		anOut[3] = u8(c1 >> 8);
		for (s32 i = 0; i < 4; ++i)
			anOut[4 + i] = u8(indices >> (8 * i));
	}
}

bool QC_EncodeDXT5(const QC_Image* anImage, u8* aBlocksOut)
{
	if (!anImage || !aBlocksOut || anImage->myBitsPerPixel != 32)
		return false;
	s32 across = anImage->myWidth / 4;
	s32 down = anImage->myHeight / 4;
	for (s32 by = 0; by < down; ++by)
	{
		for (s32 bx = 0; bx < across; ++bx)
		{
			Block block;
			for (s32 k = 0; k < 16; ++k)
			{
				// In an image 8 wide, block column 1, k = 5 is row 1, column 5: byte (8 + 5) * 4 =
				// 52.
				const u8* pixel = anImage->myData +
					(std::size_t(by * 4 + k / 4) * std::size_t(anImage->myWidth) + std::size_t(bx * 4 + k % 4)) * 4;
				for (s32 c = 0; c < 4; ++c)
					block.myPixels[k][c] = pixel[c];
			}
			u8* out = aBlocksOut + (std::size_t(by) * std::size_t(across) + std::size_t(bx)) * 16;
			PrivEncodeAlpha(block, out);
			PrivEncodeColour(block, out + 8);
		}
	}
	return true;
}
