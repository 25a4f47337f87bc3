// The bloom colour ramp's texture against numpy's (a table of ramps,
// tools/fixtures/bloom_ramp_reference.py): the channels' curves, the clamps,
// inverted channels and a negative exponent whose infinite values never
// reach a byte undefined; equal ramps name the same texture.
#include "TV3D_BloomColorRamp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// The table holds two lines per ramp. The first is the word "ramp" and 24 numbers, eight fields of
// three channels each. The second is the word "pixels" and one hexadecimal texel for each column
// of the texture.
TEST(TV3D_BloomColorRampTest, TheRampTextureMatchesNumpysForATableOfRamps)
{
	std::ifstream in(TVN_BLOOM_RAMP_TABLE);
	ASSERT_TRUE(in.good()) << TVN_BLOOM_RAMP_TABLE;
	std::string line;
	s32 ramps = 0;
	while (std::getline(in, line))
	{
		std::istringstream rampLine(line);
		std::string word;
		rampLine >> word;
		ASSERT_EQ(word, "ramp");
		TV3D_BloomColorRamp ramp;
		// The order is that of the table's columns. The null third entry stands for the invert
		// flags, which are integers and so cannot be reached through an f32 pointer.
		f32* const fields[8] = {ramp.myCenter, ramp.myScale, nullptr, ramp.myExponent, ramp.myMinClampAt,
			ramp.myMinClampValue, ramp.myMaxClampAt, ramp.myMaxClampValue};
		for (s32 f = 0; f < 8; ++f)
		{
			for (s32 c = 0; c < 3; ++c)
			{
				f32 value = 0.0f;
				rampLine >> value;
				if (fields[f])
					fields[f][c] = value;
				else
					ramp.myInvertFlag[c] = s32(value);
			}
		}
		ASSERT_TRUE(std::getline(in, line));
		std::istringstream pixelLine(line);
		pixelLine >> word;
		ASSERT_EQ(word, "pixels");
		static u32 pixels[TV3D_BloomColorRamp::WIDTH * TV3D_BloomColorRamp::HEIGHT];
		ramp.BuildPixels(pixels);
		for (s32 i = 0; i < TV3D_BloomColorRamp::WIDTH; ++i)
		{
			u32 expected = 0;
			pixelLine >> std::hex >> expected;
			// The table gives one row only, so every row of the texture has to repeat it: the
			// colour varies along the width alone.
			for (s32 row = 0; row < TV3D_BloomColorRamp::HEIGHT; ++row)
				ASSERT_EQ(pixels[row * TV3D_BloomColorRamp::WIDTH + i], expected)
					<< "ramp " << ramps << " texel " << i << " row " << row;
		}
		++ramps;
	}
	// Without this count an empty or shortened table would pass, as the loop would compare little
	// or nothing.
	EXPECT_EQ(ramps, 4);
}

TEST(TV3D_BloomColorRampTest, EqualRampsNameOneTextureAndAnyChangeAnother)
{
	TV3D_BloomColorRamp a;
	TV3D_BloomColorRamp b;
	char nameA[32];
	char nameB[32];
	a.MakeTextureName(nameA);
	b.MakeTextureName(nameB);
	EXPECT_TRUE(a.Equals(b));
	EXPECT_STREQ(nameA, nameB);
	EXPECT_EQ(std::string(nameA).rfind("BloomRamp", 0), 0u);
	// The nine letters of the prefix and 16 more characters make 25, which fits the 32 byte
	// buffers with the terminator.
	EXPECT_EQ(std::string(nameA).size(), 9u + 16u);
	b.myMaxClampValue[2] = 0.5f;
	b.MakeTextureName(nameB);
	EXPECT_FALSE(a.Equals(b));
	EXPECT_STRNE(nameA, nameB);
}
