/*
 * Moves a bounds-checked position through a buffer. Reads go through Take and writes through
 * PrivTake, which check the room before stepping. Nothing resets the failure flag, so one check
 * after a series of calls covers them all.
 */
#include "QC_ByteReader.h"

bool QC_ByteReader::PrivHave(u32 aCount)
{
	// The position never exceeds the size, so this subtraction cannot wrap, while position plus
	// count could: at 8 of 10 bytes, a request for 4 compares 4 with 2 and fails.
	if (aCount <= mySize - myPosition)
		return true;
	myFailedFlag = true;
	return false;
}

bool QC_ByteReader::Seek(u64 aPosition)
{
	if (aPosition > mySize)
	{
		myFailedFlag = true;
		return false;
	}
	myPosition = u32(aPosition);
	return true;
}

bool QC_ByteReader::ReadBytes(void* aDestination, u32 aCount)
{
	const u8* from = Take(aCount);
	if (!from)
		return false;
	if (aCount)
		std::memcpy(aDestination, from, aCount);
	return true;
}

const u8* QC_ByteReader::Take(u32 aCount)
{
	if (!PrivHave(aCount))
		return nullptr;
	const u8* at = myData + myPosition;
	myPosition += aCount;
	return at;
}

u8* QC_ByteWriter::PrivTake(u32 aCount)
{
	if (aCount > myCapacity - myPosition)
	{
		myFailedFlag = true;
		return nullptr;
	}
	u8* at = myData + myPosition;
	myPosition += aCount;
	return at;
}

bool QC_ByteWriter::Seek(u64 aPosition)
{
	if (aPosition > myCapacity)
	{
		myFailedFlag = true;
		return false;
	}
	myPosition = u32(aPosition);
	return true;
}

bool QC_ByteWriter::WriteBytes(const void* aSource, u32 aCount)
{
	u8* at = PrivTake(aCount);
	if (at && aCount)
		std::memcpy(at, aSource, aCount);
	return at != nullptr;
}

bool QC_ByteWriter::WriteZeros(u32 aCount)
{
	u8* at = PrivTake(aCount);
	if (at && aCount)
		std::memset(at, 0, aCount);
	return at != nullptr;
}
