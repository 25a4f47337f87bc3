// QR_ObjectWriter: the byte buffer of a LightWave object (LWO2) being
// written. So far only the variable-length index form (VX) that polygons,
// vertex maps and polygon tags use; the chunks around it are the caller's.
//
// VX, big-endian:
//   index < 0xFF00: U2 index                          (2 bytes)
//   otherwise:      0xFF, bits 16-23, 8-15, 0-7        (4 bytes)
// Indices of 2^24 and above do not fit the format; callers pass smaller ones
// (their bits above 23 are dropped).
//
// One thread at a time; the writer owns its bytes.
#pragma once

#include "QC_Types.h"

#include <vector>

class QR_ObjectWriter
{
public:
	void WriteVX(u32 anIndex);

	const std::vector<u8>& GetBytes() const { return myBytes; }

private:
	std::vector<u8> myBytes;
};
