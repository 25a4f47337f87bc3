// The reading primitives of LightWave object files (big-endian IFF data):
// the QC_LwoReadValue family. Every read goes through a reader context, which
// the LWO2 reader and the older LWOB reader pass along: the open file and a
// running count of the bytes consumed since the caller last reset it (to
// measure a chunk). The first failed read (a short file) sets the count to
// QC_LWO_READ_FAILED; from then on every primitive returns 0 or null at once
// and adds nothing.
//
// Strings and blocks are allocated with std::malloc and freed by the owner
// with std::free. A context is used by one thread at a time.
#pragma once

#include "QC_Types.h"

class QF_File;

constexpr s32 QC_LWO_READ_FAILED = -0x7FFFFFFF - 1;

struct QC_LwoReadContext
{
	QF_File* myFile;
	s32 myByteCount;

	bool HasFailed() const { return myByteCount < 0; }
	void Fail() { myByteCount = QC_LWO_READ_FAILED; }
};

// A four-character identifier as a 32-bit integer, first character highest.
constexpr u32 QC_LwoID(char a, char b, char c, char d)
{
	return (u32(u8(a)) << 24) | (u32(u8(b)) << 16) | (u32(u8(c)) << 8) | u32(u8(d));
}

u32 QC_LwoReadValueID4(QC_LwoReadContext& aContext);
u8 QC_LwoReadValueU1(QC_LwoReadContext& aContext);
u16 QC_LwoReadValueU2(QC_LwoReadContext& aContext);
s16 QC_LwoReadValueI2(QC_LwoReadContext& aContext);
u32 QC_LwoReadValueU4(QC_LwoReadContext& aContext);
f32 QC_LwoReadValueF4(QC_LwoReadContext& aContext);
// A variable-length index: 2 bytes, or 4 when the first byte is 0xFF (the
// index is then the low 24 bits).
u32 QC_LwoReadValueVX(QC_LwoReadContext& aContext);
// A NUL-terminated string padded to an even length. An empty string gives
// "\x01", or null with anEmptyAsNullFlag (tag lists, vertex maps).
[[nodiscard]] char* QC_LwoReadValueS0(QC_LwoReadContext& aContext, bool anEmptyAsNullFlag = false);
// aCount bytes in a new block; null for 0 bytes or a failure.
[[nodiscard]] void* QC_LwoReadValueBytes(QC_LwoReadContext& aContext, u32 aCount);
// Skips aCount bytes (counted); false when the file ends first.
bool QC_LwoSkip(QC_LwoReadContext& aContext, u32 aCount);
