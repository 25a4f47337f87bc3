// Vertex formats: a 32-bit word describes the layout of one vertex stream.
// Which components a vertex has follows from its bits; their order, types
// and byte offsets follow from fixed rules. Pure functions; any thread.
//
// Bits of the word:
//   0x1     position, three floats (12 bytes)
//   0x400   screen-space position, four floats (16); only without 0x1
//   0x6     number of blend weights (0..3), a float each
//   0x800   blend indices, four bytes
//   0x8     normal, three floats
//   0x10    colour, 32 bits
//   0x20    second colour, 32 bits
//   0x3C0   number of texture coordinate sets (0..15)
//   0x2000  texture coordinates of three components (unless 0x4000)
//   0x4000  texture coordinates of four components (else two)
//   0x1000  a further colour after the texture coordinates
//
// Layout, with P the position size, n the weights, C the texture components,
// T the texture sets:
//
// | component      | present when                 | offset                         | size  |
// |----------------|------------------------------|--------------------------------|-------|
// | position       | 0x1 or 0x400                 | 0                              | P     |
// | blend weights  | n > 0                        | P, P + 4, P + 8                | 4 each|
// | blend indices  | n > 0 or 0x800               | P + 4n                         | 4     |
// | normal         | 0x8                          | N = P + 4n, + 4 with indices   | 12    |
// | colour         | 0x10                         | N, + 12 with a normal          | 4     |
// | second colour  | 0x20                         | after the colour               | 4     |
// | texture set t  | t < T                        | after the second colour + tC4  | 4C    |
// | further colour | 0x1000                       | after the last texture set     | 4     |
//
// The index slot is there whenever there are weights, with or without 0x800.
// With 0x800 and no weights the indices take their four bytes at P too and
// the later components follow them, so that sizes and offsets always agree.
#pragma once

#include "QC_Types.h"

enum : u32
{
	QR_VERTEXFLAG_XYZ = 0x1,
	QR_VERTEXFLAG_WEIGHTS_MASK = 0x6,
	QR_VERTEXFLAG_NORMAL = 0x8,
	QR_VERTEXFLAG_COLOR = 0x10,
	QR_VERTEXFLAG_COLOR2 = 0x20,
	QR_VERTEXFLAG_UV1 = 0x40,
	QR_VERTEXFLAG_UV_MASK = 0x3C0,
	QR_VERTEXFLAG_XYZRHW = 0x400,
	QR_VERTEXFLAG_INDICES = 0x800,
	QR_VERTEXFLAG_COLOR3 = 0x1000,
	QR_VERTEXFLAG_UV3 = 0x2000,
	QR_VERTEXFLAG_UV4 = 0x4000,
};

// Component codes of QR_GetVertexComponentOffset; they reuse the bit values.
// Blend weight w (0..2) is code 2 (w + 1); texture set t (0..7) is code
// 64 (t + 1); sets 8 to 15 have none.
enum : u32
{
	QR_VERTEXCOMP_POSITION = 1,
	QR_VERTEXCOMP_WEIGHT1 = 2,
	QR_VERTEXCOMP_WEIGHT2 = 4,
	QR_VERTEXCOMP_WEIGHT3 = 6,
	QR_VERTEXCOMP_NORMAL = 8,
	QR_VERTEXCOMP_COLOR = 16,
	QR_VERTEXCOMP_COLOR2 = 32,
	QR_VERTEXCOMP_UV0 = 64,
	QR_VERTEXCOMP_UV7 = 512,
	QR_VERTEXCOMP_POSITION_RHW = 1024,
	QR_VERTEXCOMP_INDICES = 2048,
	QR_VERTEXCOMP_COLOR3 = 4096,
};

// Bytes of one vertex.
s32 QR_GetVertexSize(u32 aFormat);
// Byte offset of a component; -1 when the format lacks it or the code is
// not a component code.
s32 QR_GetVertexComponentOffset(u32 aFormat, u32 aComponent);
// Components of each texture coordinate set: 2, 3 or 4.
s32 QR_GetVertexUVComponents(u32 aFormat);
// 0..3.
s32 QR_GetVertexBlendWeightCount(u32 aFormat);
// 0..15.
s32 QR_GetVertexTexCoordSets(u32 aFormat);
