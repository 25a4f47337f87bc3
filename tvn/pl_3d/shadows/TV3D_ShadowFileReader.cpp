// The shadow file's bounded field reader.
#include "TV3D_ShadowFileReader.h"

#include "QF_File.h"

#include <cstring>

// Every read goes through PrivTake, which copies all the bytes asked for and moves on, or copies
// none and jumps to the end.
TV3D_ShadowFileReader::TV3D_ShadowFileReader(const u8* aData, u32 aSize, bool aSwappedFlag)
	: myData(aData)
	, mySize(aData ? aSize : 0)
	, mySwappedFlag(aSwappedFlag)
{
}

bool TV3D_ShadowFileReader::PrivTake(void* aOut, u32 aCount)
{
	// Comparing with what is left, not adding to the position, cannot wrap for a huge count, as
	// myPosition never passes mySize.
	if (aCount > BytesLeft())
	{
		myPosition = mySize;
		return false;
	}
	std::memcpy(aOut, myData + myPosition, aCount);
	myPosition += aCount;
	return true;
}

bool TV3D_ShadowFileReader::ReadU32(u32& aValue)
{
	if (!PrivTake(&aValue, 4))
		return false;
	if (mySwappedFlag)
		QC_SwapBytes32(&aValue);
	return true;
}

bool TV3D_ShadowFileReader::ReadF32(f32& aValue)
{
	// The bytes are swapped as an integer, so a float with its bytes in the wrong order never
	// exists.
	u32 bits = 0;
	if (!ReadU32(bits))
		return false;
	std::memcpy(&aValue, &bits, 4);
	return true;
}

bool TV3D_ShadowFileReader::ReadU16(u16& aValue)
{
	if (!PrivTake(&aValue, 2))
		return false;
	if (mySwappedFlag)
		QC_SwapBytes16(&aValue);
	return true;
}

bool TV3D_ShadowFileReader::ReadString(char (&aOut)[MAX_STRING_LENGTH + 1])
{
	u32 length = 0;
	while (length < MAX_STRING_LENGTH)
	{
		u8 byte = 0;
		if (!PrivTake(&byte, 1))
		{
			aOut[length] = 0;
			return false;
		}
		aOut[length] = char(byte);
		if (!byte)
			return true;
		++length;
	}
	aOut[length] = 0;
	return true;
}
