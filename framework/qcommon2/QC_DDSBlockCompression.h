// Block compression of 32-bit images into DXT5 (S3TC) blocks in memory, for
// textures built at run time without any file (the ground shadow). Pure
// function of its input; any thread.
//
// Output: one 16-byte block per whole 4 x 4 pixels, blocks in rows from the
// top-left: alpha endpoints a0, a1 (a byte each), 48 bits of 3-bit alpha
// indices (pixel k of the block, row by row, at bit 3k), colour endpoints c0,
// c1 (5-6-5, little-endian), 32 bits of 2-bit colour indices (pixel k at
// bit 2k).
#pragma once

#include "QC_Types.h"

class QC_Image;

// Encodes the trunc(width / 4) x trunc(height / 4) whole blocks of a 32-bit
// image (A, R, G, B pixels) into aBlocksOut, which holds width / 4 x
// height / 4 x 16 bytes. False, with nothing written, for another depth;
// true with nothing written for an image under 4 rows or columns.
bool QC_EncodeDXT5(const QC_Image* anImage, u8* aBlocksOut);

// Other name for QC_EncodeDXT5.
inline bool QC_DXTCompress(const QC_Image* anImage, u8* aBlocksOut)
{
	return QC_EncodeDXT5(anImage, aBlocksOut);
}
