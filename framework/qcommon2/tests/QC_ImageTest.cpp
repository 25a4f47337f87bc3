/*
 * Pins down the pixel rules of QC_Image on images small enough to work out by hand. Grey takes one
 * byte, 16-bit pixels hold five bits per colour with the high byte first, 24-bit pixels are R, G,
 * B and 32-bit pixels A, R, G, B. Most of the tests run a table of cases, building a new image
 * where the call changes it. Two concerns recur: coordinates and sizes outside the image must be
 * clipped or refused, and a refused operation must leave the buffer as it was.
 */
#include "QC_Image.h"

#include "QC_ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

typedef std::vector<u8> Bytes;

TEST(QC_Image, CreateRefusesBadDepthsAndSizesBeforeSizingTheBuffer)
{
	struct Case
	{
		u32 myBits;
		s32 myWidth;
		s32 myHeight;
		bool myMadeFlag;
	};
	// An empty 0 x 0 image is valid, while a negative side is not. 40000 x 40000 x 4 is
	// 6,400,000,000, which 32 bits would cut to 2,105,032,704: a positive, plausible size, so
	// looking for a negative result would not catch it.
	const Case cases[] = {
		{8, 4, 4, true},
		{16, 3, 5, true},
		{24, 0, 0, true},
		{32, 1, 1, true},
		{12, 4, 4, false},
		{0, 4, 4, false},
		{64, 4, 4, false},
		{24, -1, 4, false},
		{24, 4, -1, false},
		{8, QC_Image::MAX_SIDE + 1, 1, false},
		// 65536 x 65536 x 4 wraps to 0 in 32 bits: refused, not a tiny buffer.
		{32, 65536, 65536, false},
		{32, 40000, 40000, false},
	};
	for (const Case& c : cases)
	{
		QC_TestImageOwner image(QC_Image::Create(c.myBits, c.myWidth, c.myHeight));
		EXPECT_EQ(image.get() != nullptr, c.myMadeFlag) << c.myBits << " " << c.myWidth << "x" << c.myHeight;
		if (image.get())
		{
			EXPECT_EQ(image->myBytesPerPixel, s32(c.myBits / 8));
			// Rows follow each other without padding, which the index sums in the other tests rely
			// on.
			EXPECT_EQ(image->mySize, c.myWidth * c.myHeight * s32(c.myBits / 8));
		}
	}
}

TEST(QC_Image, ConvertToFollowsThePerDepthTable)
{
	// Sources: grey 200; 16 bits R5 31, G5 16, B5 1, alpha bit clear;
	// R, G, B 200, 100, 50; A, R, G, B 7, 200, 100, 51.
	const Bytes grey = {200};
	// From the top: one alpha bit, five red, five green, five blue. Green straddles the bytes,
	// with its upper two bits in the first and its lower three in the second, so this pixel is
	// 0x7E, 0x01.
	const Bytes word = {u8((31 << 2) | (16 >> 3)), u8(((16 & 7) << 5) | 1)};
	const Bytes rgb = {200, 100, 50};
	const Bytes argb = {7, 200, 100, 51};
	struct Case
	{
		u32 myFrom;
		Bytes mySource;
		u32 myTo;
		Bytes myExpected;
	};
	// Going to 16 bits drops the low three bits, so 200, 100, 50 become 25, 12, 6, and sets the
	// alpha bit whatever the source alpha was. Coming back shifts left by three: 31 gives 248.
	// Grey is the truncated mean of the colours: 350 / 3 gives 116, and 351 / 3 gives 117 with
	// alpha 7 left out.
	const Case cases[] = {
		{8, grey, 16, {u8(0x80 | (25 << 2) | (25 >> 3)), u8(((25 & 7) << 5) | 25)}},
		{8, grey, 24, {200, 200, 200}},
		{8, grey, 32, {255, 200, 200, 200}},
		{16, word, 8, {u8((248 + 128 + 8) / 3)}},
		{16, word, 24, {248, 128, 8}},
		{16, word, 32, {255, 248, 128, 8}},
		{24, rgb, 8, {116}},
		{24, rgb, 16, {u8(0x80 | (25 << 2) | (12 >> 3)), u8(((12 & 7) << 5) | 6)}},
		{24, rgb, 32, {255, 200, 100, 50}},
		{32, argb, 8, {117}},
		{32, argb, 16, {u8(0x80 | (25 << 2) | (12 >> 3)), u8(((12 & 7) << 5) | 6)}},
		{32, argb, 24, {200, 100, 51}},
		{24, rgb, 24, {200, 100, 50}},
	};
	for (const Case& c : cases)
	{
		QC_TestImageOwner image(QC_Image::Create(c.myFrom, 2, 1));
		for (s32 x = 0; x < 2; ++x)
			std::copy(c.mySource.begin(), c.mySource.end(), image->myData + x * image->myBytesPerPixel);
		ASSERT_TRUE(image->ConvertTo(c.myTo)) << c.myFrom << " to " << c.myTo;
		EXPECT_EQ(image->myBitsPerPixel, c.myTo);
		EXPECT_EQ(image->mySize, 2 * s32(c.myTo / 8));
		// Looks at the second pixel, since a wrong step between pixels would not show in the
		// first.
		EXPECT_EQ(QC_TestPixel(image.get(), 1, 0), c.myExpected) << c.myFrom << " to " << c.myTo;
	}
}

TEST(QC_Image, ConvertToAnUnknownDepthLeavesTheImage)
{
	QC_TestImageOwner image(QC_TestImage(24, 2, 2, {1, 2, 3}));
	// An unchanged address shows that the depth is refused before the buffer is replaced.
	u8* before = image->myData;
	EXPECT_FALSE(image->ConvertTo(12));
	EXPECT_EQ(image->myData, before);
	EXPECT_EQ(image->myBitsPerPixel, 24u);
}

TEST(QC_Image, ConvertingTo16AndBackClearsTheLowThreeBits)
{
	QC_TestImageOwner image(QC_Image::Create(24, 16, 16));
	// 37 is odd, so each run of 256 bytes takes every value once, and the 768 bytes cover all
	// values three times. The first byte, 11, becomes 1 in five bits and comes back as 8.
	for (s32 i = 0; i < image->mySize; ++i)
		image->myData[i] = u8(i * 37 + 11);
	Bytes original(image->myData, image->myData + image->mySize);
	ASSERT_TRUE(image->ConvertTo(16));
	ASSERT_TRUE(image->ConvertTo(24));
	for (s32 i = 0; i < image->mySize; ++i)
		EXPECT_EQ(image->myData[i], original[std::size_t(i)] & 0xF8) << i;
}

TEST(QC_Image, SwapRedBlueTwiceRestoresAndMoveAlphaFirstRotatesOnly32Bits)
{
	for (u32 bits : {8u, 16u, 24u, 32u})
	{
		QC_TestImageOwner image(QC_TestImage(bits, 3, 2, {1, 2, 3, 4, 5, 6, 7}));
		Bytes original(image->myData, image->myData + image->mySize);
		image->SwapRedBlue();
		// Grey has no red or blue, so a change after a single swap is expected only above 8 bits.
		if (bits > 8)
		{
			EXPECT_NE(Bytes(image->myData, image->myData + image->mySize), original) << bits;
		}
		// The call returns the image itself, which allows chaining.
		EXPECT_EQ(image->SwapRedBlue(), image.get());
		EXPECT_EQ(Bytes(image->myData, image->myData + image->mySize), original) << bits;
	}
	QC_TestImageOwner rgb(QC_TestImage(24, 1, 1, {10, 20, 30}));
	rgb->MoveAlphaFirst();
	EXPECT_EQ(QC_TestPixel(rgb.get(), 0, 0), (Bytes{10, 20, 30}));
	// Turns R, G, B, A into the A, R, G, B order that the other operations expect.
	QC_TestImageOwner rgba(QC_TestImage(32, 1, 1, {10, 20, 30, 40}));
	rgba->MoveAlphaFirst();
	EXPECT_EQ(QC_TestPixel(rgba.get(), 0, 0), (Bytes{40, 10, 20, 30}));
	// At 32 bits the swap reverses the whole pixel, alpha included: A, R, G, B becomes B, G, R, A.
	// Code that needs alpha to stay in byte 0 cannot use it alone.
	QC_TestImageOwner swapped(QC_TestImage(32, 1, 1, {10, 20, 30, 40}));
	swapped->SwapRedBlue();
	EXPECT_EQ(QC_TestPixel(swapped.get(), 0, 0), (Bytes{40, 30, 20, 10}));
}

TEST(QC_Image, FlipAndMirrorMoveRowsAndColumns)
{
	QC_TestImageOwner image(QC_Image::Create(8, 3, 2));
	for (s32 i = 0; i < 6; ++i)
		image->myData[i] = u8(i);
	EXPECT_TRUE(image->FlipVertical());
	EXPECT_EQ(Bytes(image->myData, image->myData + 6), (Bytes{3, 4, 5, 0, 1, 2}));
	// Works on the rows already flipped, so the two steps together reverse the whole buffer.
	EXPECT_TRUE(image->MirrorHorizontal());
	EXPECT_EQ(Bytes(image->myData, image->myData + 6), (Bytes{5, 4, 3, 2, 1, 0}));
}

// At every depth a pixel's bytes move together.
TEST(QC_Image, MirrorMovesWholePixelsAtEveryDepth)
{
	for (const u32 depth : {8u, 16u, 24u, 32u})
	{
		QC_TestImageOwner image(QC_Image::Create(depth, 3, 2));
		const s32 bytes = image->mySize;
		for (s32 i = 0; i < bytes; ++i)
			image->myData[i] = u8(i);
		EXPECT_TRUE(image->MirrorHorizontal());
		const s32 pixelBytes = s32(depth / 8);
		// Columns run backwards while the bytes within a pixel run forwards. At 24 bits the first
		// row is expected as 6, 7, 8, 3, 4, 5, 0, 1, 2.
		Bytes expected;
		for (s32 y = 0; y < 2; ++y)
			for (s32 x = 2; x >= 0; --x)
				for (s32 b = 0; b < pixelBytes; ++b)
					expected.push_back(u8((y * 3 + x) * pixelBytes + b));
		EXPECT_EQ(Bytes(image->myData, image->myData + bytes), expected) << depth;
	}
}

TEST(QC_Image, ScaleToTheSameSizeKeepsTheBufferAndToWidthZeroFails)
{
	QC_TestImageOwner image(QC_TestImage(24, 4, 4, {9}));
	u8* before = image->myData;
	EXPECT_TRUE(image->Scale(4, 4, true, true));
	EXPECT_EQ(image->myData, before);
	// Sizes of zero or less are refused before anything changes, so the buffer and width from
	// before still hold.
	EXPECT_FALSE(image->Scale(0, 4, false, false));
	EXPECT_FALSE(image->Scale(4, -2, true, false));
	EXPECT_EQ(image->myData, before);
	EXPECT_EQ(image->myWidth, 4);
}

TEST(QC_Image, NearestScalingPicksTheSourcePixelAtEachStepsCentre)
{
	struct Case
	{
		s32 myWidth;
		Bytes myExpected;
	};
	// Source row 0, 10, 20, 30, 40, 50.
	const Case cases[] = {
		{3, {10, 30, 50}},
		{2, {10, 40}},
		{12, {0, 0, 10, 10, 20, 20, 30, 30, 40, 40, 50, 50}},
		{4, {0, 20, 30, 50}},
	};
	// The source position starts at half a step and is truncated. For width 4 the step is 1.5,
	// giving 0.75, 2.25, 3.75 and 5.25, hence columns 0, 2, 3 and 5. For width 12 the step is 0.5
	// and each column is taken twice.
	for (const Case& c : cases)
	{
		QC_TestImageOwner image(QC_TestImage(8, 6, 1, {0, 10, 20, 30, 40, 50}));
		ASSERT_TRUE(image->Scale(c.myWidth, 1, false, false));
		EXPECT_EQ(Bytes(image->myData, image->myData + image->mySize), c.myExpected) << c.myWidth;
	}
}

TEST(QC_Image, BoxShrinkAveragesTwoByTwoBilinearSamples)
{
	// Columns 0, 100, 200, 40 on every row: samples at x 0.5 and 1.5 give 50
	// and 150, at 2.5 and 3.5 give 120 and 40 (the last clamped to column 3).
	QC_TestImageOwner image(QC_TestImage(8, 4, 4, {0, 100, 200, 40}));
	ASSERT_TRUE(image->Scale(2, 2, true, true));
	EXPECT_EQ(Bytes(image->myData, image->myData + 4), (Bytes{100, 80, 100, 80}));

	QC_TestImageOwner big(QC_Image::Create(8, 256, 256));
	for (s32 i = 0; i < big->mySize; ++i)
		big->myData[i] = u8(i % 256);
	// The last pixel, 127, is left out of the check: its second sample falls at 255.5 and clamps
	// to column 255, so its mean is not 2k + 1.
	ASSERT_TRUE(big->Scale(128, 128, true, true));
	// Pixel k covers columns 2k and 2k+1: samples at 2k + 0.5 and 2k + 1.5.
	for (s32 k = 0; k < 127; ++k)
		EXPECT_EQ(big->myData[k], u8(2 * k + 1)) << k;
}

TEST(QC_Image, BilinearSamplingBlendsAndClampsAnyCoordinate)
{
	QC_TestImageOwner image(QC_TestImage(8, 2, 2, {0, 100, 50, 150}));
	struct Case
	{
		f32 myX;
		f32 myY;
		u8 myExpected;
	};
	const f32 nan = std::numeric_limits<f32>::quiet_NaN();
	const f32 inf = std::numeric_limits<f32>::infinity();
	// Whole coordinates hit pixels exactly, and halves blend evenly: the middle is (0 + 100 + 50 +
	// 150) / 4 = 75. NaN counts as 0, and infinities clamp to the nearer edge like other values
	// outside.
	const Case cases[] = {
		{0.0f, 0.0f, 0},
		{0.5f, 0.0f, 50},
		{0.5f, 0.5f, 75},
		{-3.0f, -1.0f, 0},
		{nan, nan, 0},
		{inf, inf, 150},
		{-inf, 1e30f, 50},
		{7.0f, 0.0f, 100},
	};
	for (const Case& c : cases)
	{
		// 77 is not among the expected results, so an output left unwritten fails.
		u8 out = 77;
		image->SampleBilinear(c.myX, c.myY, &out);
		EXPECT_EQ(out, c.myExpected) << c.myX << "," << c.myY;
	}
}

TEST(QC_Image, WrappedSamplingRepeatsAndSurvivesNonFiniteCoordinates)
{
	QC_TestImageOwner image(QC_TestImage(24, 4, 1, {0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255}));
	const f32 nan = std::numeric_limits<f32>::quiet_NaN();
	const f32 inf = std::numeric_limits<f32>::infinity();
	struct Case
	{
		f32 myU;
		f32 myExpectedRed;
	};
	// Only the fraction counts: 1.25 and -0.75 both land on 0.25, which is column 1 of four. 5e9
	// is a whole number too large for a 32-bit integer, and it must wrap to column 0; values that
	// are not finite give column 0 as well.
	const Case cases[] = {
		{0.25f, 1.0f}, {1.25f, 1.0f}, {-0.75f, 1.0f}, {1.0f, 0.0f}, {5e9f, 0.0f}, {nan, 0.0f}, {inf, 0.0f}, {-inf, 0.0f},
	};
	for (const Case& c : cases)
	{
		f32 out[4];
		image->SampleWrapped(c.myU, 0.0f, false, out);
		EXPECT_FLOAT_EQ(out[0], c.myExpectedRed) << c.myU;
		// The output is R, G, B, A from 0 to 1, and a 24-bit source reads as opaque.
		EXPECT_FLOAT_EQ(out[3], 1.0f);
	}
	// In an image of one colour, blending must return that colour at any position. Alpha is stored
	// first but comes out last.
	QC_TestImageOwner flat(QC_TestImage(32, 3, 3, {128, 51, 102, 153}));
	f32 smooth[4];
	flat->SampleWrapped(0.4f, 0.7f, true, smooth);
	EXPECT_NEAR(smooth[0], 0.2f, 1e-6f);
	EXPECT_NEAR(smooth[1], 0.4f, 1e-6f);
	EXPECT_NEAR(smooth[2], 0.6f, 1e-6f);
	EXPECT_NEAR(smooth[3], 128.0f / 255.0f, 1e-6f);
}

TEST(QC_Image, CropCutsTheRectangleToTheSource)
{
	struct Case
	{
		s32 myX, myY, myWidth, myHeight;
		s32 myExpectedWidth, myExpectedHeight;
		u8 myFirst;
	};
	// A rectangle that reaches past the right or bottom edge is shortened. One that starts
	// outside, even at -1, is not shifted inwards but gives an empty image, and a negative width
	// counts as 0.
	const Case cases[] = {
		{1, 1, 2, 2, 2, 2, 5},
		{2, 0, 10, 10, 2, 3, 2},
		{4, 0, 2, 2, 0, 0, 0},
		{-1, 0, 2, 2, 0, 0, 0},
		{0, 3, 2, 2, 0, 0, 0},
		{0, 0, -5, 2, 0, 2, 0},
	};
	QC_TestImageOwner image(QC_Image::Create(8, 4, 3));
	for (s32 i = 0; i < image->mySize; ++i)
		image->myData[i] = u8(i);
	for (const Case& c : cases)
	{
		QC_TestImageOwner part(QC_Image::Crop(image.get(), c.myX, c.myY, c.myWidth, c.myHeight));
		// An empty result is still an image and not null.
		ASSERT_NE(part.get(), nullptr);
		EXPECT_EQ(part->myWidth, c.myExpectedWidth) << c.myX << "," << c.myY;
		EXPECT_EQ(part->myHeight, c.myExpectedHeight) << c.myX << "," << c.myY;
		// An empty crop has no first byte to compare.
		if (part->mySize > 0)
		{
			EXPECT_EQ(part->myData[0], c.myFirst);
		}
	}
}

TEST(QC_Image, PixelReadsAndWritesFollowTheImageByteOrder)
{
	struct Case
	{
		u32 myBits;
		Bytes myPixel;
		bool myReadFlag;
		Bytes myRgba;
	};
	const Case cases[] = {
		{8, {90}, true, {90, 90, 90, 255}},
		{16, {0x81, 0x23}, false, {0, 0, 0, 0}},
		{24, {1, 2, 3}, true, {1, 2, 3, 255}},
		{32, {4, 1, 2, 3}, true, {1, 2, 3, 4}},
	};
	for (const Case& c : cases)
	{
		QC_TestImageOwner image(QC_Image::Create(c.myBits, 2, 2));
		// Offset 3 is the pixel at (1, 1) of the 2 x 2 image.
		std::copy(c.myPixel.begin(), c.myPixel.end(), image->myData + 3 * image->myBytesPerPixel);
		// The filler shows that the refused 16-bit read writes zeros instead of leaving the output
		// alone.
		u8 rgba[4] = {9, 9, 9, 9};
		EXPECT_EQ(image->GetPixelRGBA(1, 1, rgba), c.myReadFlag) << c.myBits;
		EXPECT_EQ(Bytes(rgba, rgba + 4), c.myRgba) << c.myBits;
		EXPECT_FALSE(image->GetPixelRGBA(2, 0, rgba));
		EXPECT_FALSE(image->GetPixelRGBA(0, -1, rgba));
	}
	// PutPixelFloat is the inverse of GetPixelFloat, also for alpha.
	QC_TestImageOwner argb(QC_TestImage(32, 2, 2, {0}));
	const f32 colour[4] = {1.0f, 0.5f, 0.25f, 0.75f};
	argb->PutPixelFloat(1, 0, colour);
	// Column 5 lies outside and must be ignored; taken as a plain index it would write past the
	// four pixels.
	argb->PutPixelFloat(5, 0, colour);
	// Alpha moves from last to first, and values are truncated: 0.75 x 255 is 191.25 and is stored
	// as 191.
	EXPECT_EQ(QC_TestPixel(argb.get(), 1, 0), (Bytes{191, 255, 127, 63}));
	f32 back[4];
	EXPECT_TRUE(argb->GetPixelFloat(1, 0, back));
	EXPECT_NEAR(back[3], 0.75f, 1.0f / 255.0f);
	// Values outside 0 to 1 are clamped, and NaN is stored as 0.
	const f32 wild[4] = {2.0f, -1.0f, std::numeric_limits<f32>::quiet_NaN(), 0.0f};
	argb->PutPixelFloat(0, 0, wild);
	EXPECT_EQ(QC_TestPixel(argb.get(), 0, 0), (Bytes{0, 255, 0, 0}));
	// PutPixel makes a 32-bit pixel opaque.
	const u8 put[4] = {0, 7, 8, 9};
	argb->PutPixel(0, 1, put);
	EXPECT_EQ(QC_TestPixel(argb.get(), 0, 1), (Bytes{255, 7, 8, 9}));
}

TEST(QC_Image, LinesIncludeBothEndsAndAreClippedHoweverFarTheyReach)
{
	const u8 white = 255;
	struct Case
	{
		s32 myX0, myY0, myX1, myY1;
		std::vector<const char*> myRows;
	};
	// Lines are rounded to the nearest pixel: from (1, 0) to (2, 3) the column is 1.33 in row 1
	// and 1.67 in row 2, so it changes between them. The far ends are 4,000,000,000 apart, more
	// than 32 signed bits hold, and clipping must keep both the slope and a bounded number of
	// steps.
	const Case cases[] = {
		{0, 0, 3, 0, {"####", "....", "....", "...."}},
		{3, 3, 0, 0, {"#...", ".#..", "..#.", "...#"}},
		{1, 0, 2, 3, {".#..", ".#..", "..#.", "..#."}},
		{2, 2, 2, 2, {"....", "....", "..#.", "...."}},
		{-2000000000, 1, 2000000000, 1, {"....", "####", "....", "...."}},
		{-2000000000, -2000000000, 2000000000, 2000000000, {"#...", ".#..", "..#.", "...#"}},
		{5, 5, 9, 9, {"....", "....", "....", "...."}},
	};
	for (const Case& c : cases)
	{
		QC_TestImageOwner image(QC_TestImage(8, 4, 4, {0}));
		image->DrawLine(c.myX0, c.myY0, c.myX1, c.myY1, &white, 1.0f);
		for (s32 y = 0; y < 4; ++y)
		{
			std::string row;
			for (s32 x = 0; x < 4; ++x)
				row += image->myData[y * 4 + x] ? '#' : '.';
			EXPECT_EQ(row, c.myRows[std::size_t(y)]) << c.myX0 << "," << c.myY0 << " " << c.myX1 << "," << c.myY1;
		}
	}
	QC_TestImageOwner blended(QC_TestImage(8, 2, 1, {100}));
	const u8 colour = 200;
	blended->DrawLine(0, 0, 1, 0, &colour, 0.25f);
	// A quarter of the way from 100 to 200.
	EXPECT_EQ(blended->myData[0], 125);
	EXPECT_EQ(blended->myData[1], 125);
}

TEST(QC_Image, SpansAndDotsStayInsideTheImage)
{
	const u8 mark = 1;
	struct Case
	{
		s32 myX, myY, myCount;
		const char* myRow;
	};
	// The count runs from the unclipped start: four pixels from -2 cover -2 to 1, so only columns
	// 0 and 1 are marked. In the last case the start plus the count is exactly 0, so the span ends
	// just before the image.
	const Case cases[] = {
		{1, 0, 2, ".##..."},
		{-2, 0, 4, "##...."},
		{4, 0, 9, "....##"},
		{6, 0, 1, "......"},
		{-5, 0, 4, "......"},
		{0, -1, 6, "......"},
		{0, 1, 6, "......"},
		{-2147483647, 0, 2147483647, "......"},
	};
	for (const Case& c : cases)
	{
		QC_TestImageOwner image(QC_TestImage(8, 6, 1, {0}));
		image->FillSpan(c.myX, c.myY, c.myCount, &mark);
		std::string row;
		for (s32 x = 0; x < 6; ++x)
			row += image->myData[x] ? '#' : '.';
		EXPECT_EQ(row, c.myRow) << c.myX << " " << c.myCount;
	}
	QC_TestImageOwner image(QC_TestImage(8, 4, 4, {0}));
	// A dot covers three by three pixels with the given point as its upper left corner. From (3,
	// 2) only column 3 of rows 2 and 3 is inside; from (-2, -2) only the pixel at (0, 0) is.
	image->FillDot(3, 2, &mark);
	image->FillDot(-2, -2, &mark);
	std::string all;
	for (s32 i = 0; i < 16; ++i)
		all += image->myData[i] ? '#' : '.';
	EXPECT_EQ(all, "#..." "...." "...#" "...#");
}

TEST(QC_Image, BlurAveragesTheRegionAndKeepsTheRest)
{
	// One bright pixel in the middle of a 3 x 3 region of a 5 x 3 image.
	QC_TestImageOwner image(QC_TestImage(8, 5, 3, {0}));
	// 252 / 9 is 28. The corners reach 28 too, because neighbours beyond the region repeat its
	// edge pixels and the divisor stays nine; averaging just the four pixels inside would give 63
	// there.
	image->myData[1 * 5 + 1] = 252;
	image->myData[1 * 5 + 4] = 77;
	u8* before = image->myData;
	EXPECT_TRUE(image->Blur(3, 3, 1));
	// Callers may keep the data pointer across a blur.
	EXPECT_EQ(image->myData, before);
	for (s32 y = 0; y < 3; ++y)
		for (s32 x = 0; x < 3; ++x)
			EXPECT_EQ(image->myData[y * 5 + x], 28) << x << "," << y;
	EXPECT_EQ(image->myData[1 * 5 + 4], 77);
	EXPECT_EQ(image->myData[0 * 5 + 3], 0);
	// Two passes end in the image's own buffer, three are copied back: both
	// leave the same blurred values in place.
	for (s32 passes : {2, 3})
	{
		QC_TestImageOwner flat(QC_TestImage(24, 5, 5, {40, 80, 120}));
		// A region larger than the image is cut to it, and blurring a flat colour changes nothing.
		EXPECT_TRUE(flat->Blur(99, 99, passes));
		EXPECT_EQ(QC_TestPixel(flat.get(), 2, 2), (Bytes{40, 80, 120})) << passes;
	}
	// Zero passes count as success.
	EXPECT_TRUE(image->Blur(3, 3, 0));
}

TEST(QC_Image, KeyedPixelsTakeTheMeanOfTheirUnkeyedNeighbours)
{
	// Key 0: the hole at (1, 1) has neighbours 10 (up), 20 (left), 30 (right),
	// 40 (down); (2, 0) has 10 and 30; (3, 0) sees only keyed neighbours
	// (edges clamp to itself) until the second pass fills (2, 0) and (3, 1).
	QC_TestImageOwner image(QC_Image::Create(8, 4, 3));
	const u8 start[12] = {1, 10, 0, 0, 20, 0, 30, 0, 5, 40, 6, 7};
	std::copy(start, start + 12, image->myData);
	// On an 8-bit image only the low byte of the key is compared, so this key acts as 0, like the
	// one in the second call.
	EXPECT_TRUE(image->FillKeyedPixels(0xFFFFFF00u, 1));
	EXPECT_EQ(image->myData[1 * 4 + 1], 25);
	// Each call reads the values from before it. Had the new 20 at (2, 0) been visible already,
	// this pixel would have been filled in the same call.
	EXPECT_EQ(image->myData[3], 0);
	EXPECT_EQ(image->myData[2], 20);
	// The mean is truncated: 30 and 7 give 18.5, stored as 18.
	EXPECT_EQ(image->myData[1 * 4 + 3], 18);
	EXPECT_TRUE(image->FillKeyedPixels(0, 1));
	// Its neighbours 20 and 18 were filled by the first call.
	EXPECT_EQ(image->myData[3], 19);
}

TEST(QC_Image, StampTintsTheIconClippedToTheTarget)
{
	QC_TestImageOwner icon(QC_TestImage(24, 2, 2, {0xF0, 0x0F, 0xFF}));
	// Weight 255 on a 24-bit target copies icon AND colour.
	QC_TestImageOwner target(QC_TestImage(24, 3, 3, {1, 1, 1}));
	// The colour's top byte is the weight. At (-1, 2) only the icon's upper right pixel falls
	// inside the target, and masking with 0x3C leaves 0x30, 0x0C, 0x3C.
	EXPECT_TRUE(QC_Image::Stamp(target.get(), icon.get(), -1, 2, 0xFF3C3C3Cu));
	EXPECT_EQ(QC_TestPixel(target.get(), 0, 2), (Bytes{0x30, 0x0C, 0x3C}));
	EXPECT_EQ(QC_TestPixel(target.get(), 1, 2), (Bytes{1, 1, 1}));
	EXPECT_EQ(QC_TestPixel(target.get(), 0, 1), (Bytes{1, 1, 1}));
	// Channels follow the colour's meaning: 0x00RRGGBB masks R, G, B.
	QC_TestImageOwner red(QC_TestImage(24, 1, 1, {0}));
	QC_TestImageOwner white(QC_TestImage(24, 1, 1, {255}));
	EXPECT_TRUE(QC_Image::Stamp(red.get(), white.get(), 0, 0, 0xFFFF0000u));
	EXPECT_EQ(QC_TestPixel(red.get(), 0, 0), (Bytes{255, 0, 0}));
	// Half weight blends; a 32-bit icon's alpha limits the weight.
	QC_TestImageOwner grey(QC_TestImage(24, 1, 1, {100}));
	EXPECT_TRUE(QC_Image::Stamp(grey.get(), white.get(), 0, 0, 0x80FFFFFFu));
	// About half of the 155 between 100 and 255 is added, truncated to 77.
	EXPECT_EQ(QC_TestPixel(grey.get(), 0, 0), (Bytes{177, 177, 177}));
	QC_TestImageOwner argbIcon(QC_TestImage(32, 1, 1, {0x0F, 200, 200, 200}));
	QC_TestImageOwner argbTarget(QC_TestImage(32, 1, 1, {0, 0, 0, 0}));
	EXPECT_TRUE(QC_Image::Stamp(argbTarget.get(), argbIcon.get(), 0, 0, 0xFFFFFFFFu));
	// The icon's alpha of 15 out of 255 overrides the full weight: 200 x 15 / 255 is 11.76, stored
	// as 11. The target's own alpha stays as it was.
	EXPECT_EQ(QC_TestPixel(argbTarget.get(), 0, 0), (Bytes{0, 11, 11, 11}));
	// Nothing drawn: wholly outside (true), other depth or no icon (false).
	QC_TestImageOwner untouched(QC_TestImage(24, 2, 2, {9}));
	EXPECT_TRUE(QC_Image::Stamp(untouched.get(), icon.get(), 2, 0, 0xFFFFFFFFu));
	EXPECT_TRUE(QC_Image::Stamp(untouched.get(), icon.get(), -2, -2, 0xFFFFFFFFu));
	EXPECT_FALSE(QC_Image::Stamp(untouched.get(), argbIcon.get(), 0, 0, 0xFFFFFFFFu));
	EXPECT_FALSE(QC_Image::Stamp(untouched.get(), nullptr, 0, 0, 0xFFFFFFFFu));
	EXPECT_EQ(Bytes(untouched->myData, untouched->myData + untouched->mySize), Bytes(12, 9));
}

TEST(QC_Image, CopyToBitmapScalesConvertsAndStoresBlueFirst)
{
	QC_TestImageOwner image(QC_TestImage(24, 2, 1, {10, 20, 30, 40, 50, 60}));
	u8 bits[4 * 3 * 2] = {};
	QC_ImageBitmap bitmap = {4, 2, 24, bits, sizeof(bits)};
	ASSERT_TRUE(QC_Image::CopyToBitmap(image.get(), bitmap));
	// Each source pixel is doubled in both directions, and the bytes within it turn from R, G, B
	// to B, G, R.
	EXPECT_EQ(Bytes(bits, bits + 12), (Bytes{30, 20, 10, 30, 20, 10, 60, 50, 40, 60, 50, 40}));
	EXPECT_EQ(Bytes(bits + 12, bits + 24), Bytes(bits, bits + 12));
	// 4 x 2 pixels of three bytes need 24, so a buffer one byte short is refused. The size is then
	// restored, so that the null pointer alone causes the next refusal.
	bitmap.myByteCount = 23;
	EXPECT_FALSE(QC_Image::CopyToBitmap(image.get(), bitmap));
	bitmap.myByteCount = 24;
	bitmap.myBits = nullptr;
	EXPECT_FALSE(QC_Image::CopyToBitmap(image.get(), bitmap));
	// Scaling and swapping must happen on a copy.
	EXPECT_EQ(QC_TestPixel(image.get(), 0, 0), (Bytes{10, 20, 30}));
}

TEST(QC_Image, SetDataWithoutPixelsOnlyWarns)
{
	LogCapture log;
	QC_TestImageOwner image(QC_TestImage(8, 2, 1, {4}));
	image->SetData(nullptr);
	EXPECT_TRUE(log.Contains("Warning: QC_Image::SetData() called with NULL pointer")) << log.Joined();
	// The old pixels stay in place when no data is given.
	EXPECT_EQ(image->myData[1], 4);
	const u8 pixels[2] = {7, 8};
	// The depth comes third here, whereas Create takes it first.
	QC_TestImageOwner made(QC_Image::CreateFromData(2, 1, 8, pixels));
	EXPECT_EQ(QC_TestPixel(made.get(), 1, 0), (Bytes{8}));
	QC_TestImageOwner copy(QC_Image::Clone(made.get()));
	EXPECT_NE(copy->myData, made->myData);
	EXPECT_EQ(QC_TestPixel(copy.get(), 1, 0), (Bytes{8}));
	QC_TestImageOwner scaled(QC_Image::ScaledCopy(made.get(), 0, 1));
	// A size that cannot be scaled to gives null, not an unscaled copy.
	EXPECT_EQ(scaled.get(), nullptr);
}
