// The DirectDraw Surface file: the 4-byte magic "DDS " and a 124-byte header
// (little-endian), then the pixel data of the largest level first.
//
//   offset | size | field
//   -------+------+---------------------------------------------------------
//      0   |  4   | magic "DDS "
//      4   |  4   | header size, 124
//      8   |  4   | flags (FLAG_*)
//     12   |  4   | height
//     16   |  4   | width
//     20   |  4   | pitch of a row (uncompressed) or byte size of the
//          |      | largest level (compressed)
//     24   |  4   | depth (0)
//     28   |  4   | mipmap count (0: one level)
//     32   | 44   | reserved, 0
//     76   |  4   | pixel format size, 32
//     80   |  4   | pixel format flags (PIXEL_*)
//     84   |  4   | FourCC: "DXT1", "DXT3", "DXT5" when compressed
//     88   |  4   | bits per pixel (uncompressed)
//     92   | 16   | red, green, blue and alpha bit masks (uncompressed)
//    108   |  4   | capabilities (CAPS_TEXTURE)
//    112   | 16   | more capabilities and reserved, 0
//
// Compressed data is one block per 4 x 4 pixels, ceil(width / 4) blocks a
// row, rows of blocks from the top: DXT1 8 bytes (colour), DXT3 and DXT5 16
// bytes (8 bytes of alpha, then the colour block).
#pragma once

#include "QC_Types.h"

namespace QC_DDSFormat
{
	enum : u32
	{
		FILE_HEADER_SIZE = 128,
		HEADER_SIZE = 124,
		PIXEL_FORMAT_SIZE = 32,

		OFFSET_FLAGS = 8,
		OFFSET_HEIGHT = 12,
		OFFSET_WIDTH = 16,
		OFFSET_PITCH_OR_SIZE = 20,
		OFFSET_PIXEL_FORMAT = 76,
		OFFSET_PIXEL_FLAGS = 80,
		OFFSET_FOURCC = 84,
		OFFSET_BIT_COUNT = 88,
		OFFSET_MASKS = 92,
		OFFSET_CAPS = 108,

		FLAG_CAPS = 0x1,
		FLAG_HEIGHT = 0x2,
		FLAG_WIDTH = 0x4,
		FLAG_PITCH = 0x8,
		FLAG_PIXEL_FORMAT = 0x1000,
		FLAG_LINEAR_SIZE = 0x80000,

		PIXEL_ALPHA_PIXELS = 0x1,
		PIXEL_ALPHA = 0x2,
		PIXEL_FOURCC = 0x4,
		PIXEL_RGB = 0x40,

		CAPS_TEXTURE = 0x1000,
	};
}
