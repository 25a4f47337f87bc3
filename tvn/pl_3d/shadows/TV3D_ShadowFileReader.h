// TV3D_ShadowFileReader: reads the fields of a shadow file's section from the
// file's bytes in memory, never past the section's end. Little-endian unless
// swapped (then every 32-bit and 16-bit value is byte-swapped after reading).
// Every read says whether it succeeded; a failed read leaves the reader at the
// end, so every later read fails too. BytesLeft bounds a count before anything
// is sized by it. Not owning; one thread.
#pragma once

#include "QC_Types.h"

class TV3D_ShadowFileReader
{
public:
	enum : u32
	{
		MAX_STRING_LENGTH = 255,
	};

	// The bytes from aData up to aData + aSize.
	TV3D_ShadowFileReader(const u8* aData, u32 aSize, bool aSwappedFlag);

	[[nodiscard]] bool ReadU32(u32& aValue);
	[[nodiscard]] bool ReadF32(f32& aValue);
	[[nodiscard]] bool ReadU16(u16& aValue);
	// Bytes up to and including a 0 byte; after MAX_STRING_LENGTH characters
	// without one the string is cut there and terminated (the next byte is the
	// next field). aOut holds MAX_STRING_LENGTH + 1. False at the end.
	[[nodiscard]] bool ReadString(char (&aOut)[MAX_STRING_LENGTH + 1]);
	// Skips the rest of the section.
	void SkipToEnd() { myPosition = mySize; }

	u32 BytesLeft() const { return mySize - myPosition; }
	bool IsSwapped() const { return mySwappedFlag; }

private:
	bool PrivTake(void* aOut, u32 aCount);

	const u8* myData;
	u32 mySize;
	u32 myPosition = 0;
	bool mySwappedFlag;
};
