// QC_ImageReader: a bounds-checked cursor over the bytes of an image file, for
// the image loaders. Reads past the end deliver zeros and mark the reader
// failed; nothing is ever read outside the buffer. The buffer stays owned by
// the caller and must outlive the reader. One thread at a time.
#pragma once

#include "QC_Types.h"

class QC_ImageReader
{
public:
	QC_ImageReader(const u8* aData, u32 aSize) : myData(aData), mySize(aSize), myPosition(0), myFailedFlag(false) {}

	u32 GetPosition() const { return myPosition; }
	u32 GetSize() const { return mySize; }
	u32 GetRemaining() const { return mySize - myPosition; }
	// True once any read, skip or seek went past the end.
	bool HasFailed() const { return myFailedFlag; }
	// The bytes at the position (valid for GetRemaining bytes).
	const u8* GetCurrent() const { return myData + myPosition; }

	// False (and the position unchanged) past the end.
	bool Seek(u64 aPosition);
	bool Skip(u64 aCount) { return Seek(u64(myPosition) + aCount); }
	// All aCount bytes or none (false, the destination untouched).
	bool ReadBytes(void* aDestination, u32 aCount);

	u8 ReadU8();
	u16 ReadU16LE();
	u32 ReadU32LE();
	u16 ReadU16BE();
	u32 ReadU32BE();

private:
	// True when aCount more bytes are there; marks the failure otherwise.
	bool PrivHave(u32 aCount);

	const u8* myData;
	u32 mySize;
	u32 myPosition;
	bool myFailedFlag;
};
