// Pixel-row conversion and whole compressed levels at a loose pitch.
#include "QR_D3D9DeviceChoice.h"
#include "QR_D3D9PixelRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Two pixels 0xAARRGGBB = 0x80FF4010 and 0x7F0820F8 in a row of a 2 x 1
// picture, at a pitch of 8 bytes beyond the row.
TEST(QR_D3D9PixelRows, ConvertPixelRowsPacksEachFormatAtThePitch)
{
	const u32 source[2] = {0x80ff4010u, 0x7f0820f8u};
	struct Case
	{
		s32 myFormat;
		s32 myPitch;
		s32 myExpectedBytes;
		std::vector<u8> myExpectedRow; // the row's bytes, little-endian
	};
	const Case cases[] = {
		{QR_D3D9FMT_A8R8G8B8, 8, 8, {0x10, 0x40, 0xff, 0x80, 0xf8, 0x20, 0x08, 0x7f}},
		{QR_D3D9FMT_X8R8G8B8, 16, 8, {0x10, 0x40, 0xff, 0x80, 0xf8, 0x20, 0x08, 0x7f}},
		// R 0xff>>3=31, G 0x40>>2=16, B 0x10>>3=2: 0xFA02; R 1, G 8, B 31: 0x091F.
		{QR_D3D9FMT_R5G6B5, 8, 4, {0x02, 0xfa, 0x1f, 0x09}},
		// A 1, R 31, G 8, B 2: 0xFD02; A 0, R 1, G 4, B 31: 0x049F.
		{QR_D3D9FMT_A1R5G5B5, 8, 4, {0x02, 0xfd, 0x9f, 0x04}},
		{QR_D3D9FMT_X1R5G5B5, 8, 4, {0x02, 0xfd, 0x9f, 0x04}},
		// A 8, R 15, G 4, B 1: 0x8F41; A 7, R 0, G 2, B 15: 0x702F.
		{QR_D3D9FMT_A4R4G4B4, 8, 4, {0x41, 0x8f, 0x2f, 0x70}},
		{QR_D3D9FMT_R8G8B8, 8, 0, {}},
		{QR_D3D9FMT_DXT1, 8, 0, {}},
	};
	for (const Case& c : cases)
	{
		std::vector<u8> destination(size_t(c.myPitch) * 2, 0xcd);
		const u32 twoRows[4] = {source[0], source[1], source[0], source[1]};
		EXPECT_EQ(QR_D3D9PixelRows::ConvertPixelRows(destination.data(), twoRows, c.myFormat, 2, 2, c.myPitch),
			c.myExpectedBytes * 2)
			<< c.myFormat;
		for (s32 row = 0; row < 2; ++row)
		{
			const u8* start = destination.data() + size_t(row) * size_t(c.myPitch);
			EXPECT_EQ(std::vector<u8>(start, start + c.myExpectedRow.size()), c.myExpectedRow) << c.myFormat;
			// Past the row up to the pitch nothing is written.
			for (size_t i = c.myExpectedRow.size(); i < size_t(c.myPitch); ++i)
				EXPECT_EQ(start[i], 0xcd) << c.myFormat << " byte " << i;
		}
	}
}

// A whole 8 x 8 level (2 x 2 blocks) into a lock whose pitch is wider than
// a block row: each block row lands at its pitch step, whole.
TEST(QR_D3D9PixelRows, WholeCompressedLevelAtALoosePitchCopiesBlockRows)
{
	struct Case
	{
		s32 myFormat;
		s32 myBlockBytes;
	};
	for (const Case& c : {Case{QR_D3D9FMT_DXT1, 8}, Case{QR_D3D9FMT_DXT3, 16}, Case{QR_D3D9FMT_DXT5, 16}})
	{
		const s32 rowBytes = 2 * c.myBlockBytes;
		std::vector<u8> source(size_t(rowBytes) * 2);
		for (size_t i = 0; i < source.size(); ++i)
			source[i] = u8(i + 1);
		for (s32 pitch : {rowBytes, rowBytes + 24})
		{
			std::vector<u8> destination(size_t(pitch) * 2, 0);
			EXPECT_EQ(QR_D3D9PixelRows::CopyCompressedLevel(destination.data(), pitch, source.data(), c.myFormat, 8, 8),
				rowBytes * 2);
			for (s32 row = 0; row < 2; ++row)
				EXPECT_EQ(0, std::memcmp(destination.data() + row * pitch, source.data() + row * rowBytes, size_t(rowBytes)))
					<< c.myFormat << " pitch " << pitch << " block row " << row;
		}
		std::vector<u8> small(size_t(rowBytes), 0);
		EXPECT_EQ(QR_D3D9PixelRows::CopyCompressedLevel(small.data(), rowBytes - 1, source.data(), c.myFormat, 8, 8), 0);
	}
}
