// QR_ObjectWriter: the byte buffer of one LightWave object (LWO2) chunk
// being written, children first: values big-endian as LWO2 requires, and
// the finished children appended as chunks or sub-chunks.
//
// | item      | encoding                                                          |
// |-----------|-------------------------------------------------------------------|
// | U2 / U4   | 16 / 32-bit unsigned                                              |
// | F4        | IEEE 754 single                                                   |
// | S0        | the bytes and a zero; one more zero when that count is odd        |
// | chunk     | id, U4 length, data, a zero pad byte when the length is odd       |
// | sub-chunk | id, U2 length, data, a zero pad byte when the length is odd       |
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
	QR_ObjectWriter() = default;
	// A chunk of the four-character id (its data still to write).
	explicit QR_ObjectWriter(const char anId[5]) : myId{anId[0], anId[1], anId[2], anId[3]} {}

	void WriteVX(u32 anIndex);
	void WriteU2(u32 aValue);
	void WriteU4(u32 aValue);
	void WriteF4(f32 aValue);
	void WriteString(const char* aText);
	void WriteId(const char anId[5]);
	// Appends the child with its id and a U4 (chunk) or U2 (sub-chunk)
	// length.
	void WriteChunk(const QR_ObjectWriter& aChild);
	void WriteSubChunk(const QR_ObjectWriter& aChild);
	// The id followed by the data (without length): the form's body is
	// written as a chunk with its id by the file writer.
	const char* GetId() const { return myId; }

	const std::vector<u8>& GetBytes() const { return myBytes; }

private:
	void PrivAppend(const QR_ObjectWriter& aChild, bool aSubChunkFlag);

	char myId[4] = {0, 0, 0, 0};
	std::vector<u8> myBytes;
};
