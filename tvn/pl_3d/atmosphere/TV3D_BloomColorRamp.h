// TV3D_BloomColorRamp: a bloom phase's colour curve, three channels (red,
// green, blue) of eight values each. Its texture is 256 texels wide and 4
// rows high (32-bit ARGB): texel i has alpha i and, per channel with
// x = i / 255, v = (invert ? 1 - x : x) ^ exponent, the value minClampValue
// below minClampAt, maxClampValue above maxClampAt, else
// (v - 0.5) * scale + center; its byte is floor(value * 256) kept in 0..255
// (a value that is no number reads as 0, so a negative exponent at x = 0 is
// black and never undefined). The texture's name is "BloomRamp%08x%08x"
// over the two lanes of QC_HashBytesLCG2 of the ramp's 96 bytes.
#pragma once

#include "QC_Types.h"

struct TV3D_BloomColorRamp
{
	enum : s32
	{
		WIDTH = 256,
		HEIGHT = 4,
	};

	f32 myCenter[3] = {0.5f, 0.5f, 0.5f};
	f32 myScale[3] = {1.0f, 1.0f, 1.0f};
	s32 myInvertFlag[3] = {0, 0, 0};
	f32 myExponent[3] = {1.0f, 1.0f, 1.0f};
	f32 myMinClampAt[3] = {0.0f, 0.0f, 0.0f};
	f32 myMinClampValue[3] = {0.0f, 0.0f, 0.0f};
	f32 myMaxClampAt[3] = {1.0f, 1.0f, 1.0f};
	f32 myMaxClampValue[3] = {1.0f, 1.0f, 1.0f};

	// Byte-wise equality of the 96 bytes.
	bool Equals(const TV3D_BloomColorRamp& anOther) const;
	// The two hash lanes (start values 0) of the 96 bytes.
	void Hash(u32& aLane0Out, u32& aLane1Out) const;
	// "BloomRamp%08x%08x", lane 0 first.
	void MakeTextureName(char (&aNameOut)[32]) const;
	// WIDTH x HEIGHT pixels, 0xAARRGGBB, row after row.
	void BuildPixels(u32 (&aPixelsOut)[WIDTH * HEIGHT]) const;
};

static_assert(sizeof(TV3D_BloomColorRamp) == 96, "the ramp is its 24 values");
