/*
 * Moves a position through a byte buffer, with PrivHave or Seek checking each step before the
 * position changes. The failure mark stays set, so a loader can read several fields and test
 * HasFailed once.
 */
#include "QC_ImageReader.h"

#include <cstring>

bool QC_ImageReader::PrivHave(u32 aCount)
{
	// The position never exceeds the size, so this subtraction cannot wrap, whereas position plus
	// count could.
	if (aCount <= mySize - myPosition)
		return true;
	myFailedFlag = true;
	return false;
}

bool QC_ImageReader::Seek(u64 aPosition)
{
	// The 64-bit position keeps Skip's sum from wrapping; a seek exactly to the end is allowed.
	if (aPosition > mySize)
	{
		myFailedFlag = true;
		return false;
	}
	myPosition = u32(aPosition);
	return true;
}

bool QC_ImageReader::ReadBytes(void* aDestination, u32 aCount)
{
	if (!PrivHave(aCount))
		return false;
	if (aCount)
		std::memcpy(aDestination, myData + myPosition, aCount);
	myPosition += aCount;
	return true;
}

u8 QC_ImageReader::ReadU8()
{
	if (!PrivHave(1))
		return 0;
	return myData[myPosition++];
}

u16 QC_ImageReader::ReadU16LE()
{
	if (!PrivHave(2))
		return 0;
	const u8* at = myData + myPosition;
	myPosition += 2;
	return u16(at[0] | (at[1] << 8));
}

u32 QC_ImageReader::ReadU32LE()
{
	if (!PrivHave(4))
		return 0;
	const u8* at = myData + myPosition;
	myPosition += 4;
	// Widened before shifting, since a byte of 128 or more shifted by 24 would not fit a signed
	// int.
	return u32(at[0]) | (u32(at[1]) << 8) | (u32(at[2]) << 16) | (u32(at[3]) << 24);
}

u16 QC_ImageReader::ReadU16BE()
{
	if (!PrivHave(2))
		return 0;
	const u8* at = myData + myPosition;
	myPosition += 2;
	return u16((at[0] << 8) | at[1]);
}

u32 QC_ImageReader::ReadU32BE()
{
	if (!PrivHave(4))
		return 0;
	const u8* at = myData + myPosition;
	myPosition += 4;
	return (u32(at[0]) << 24) | (u32(at[1]) << 16) | (u32(at[2]) << 8) | u32(at[3]);
}
