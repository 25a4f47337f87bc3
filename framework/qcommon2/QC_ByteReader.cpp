#include "QC_ByteReader.h"

bool QC_ByteReader::PrivHave(u32 aCount)
{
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

u8 QC_ByteReader::ReadU8()
{
	const u8* at = Take(1);
	return at ? at[0] : 0;
}

u16 QC_ByteReader::ReadU16LE()
{
	const u8* at = Take(2);
	return at ? QC_LoadU16LE(at) : 0;
}

u32 QC_ByteReader::ReadU32LE()
{
	const u8* at = Take(4);
	return at ? QC_LoadU32LE(at) : 0;
}

f32 QC_ByteReader::ReadF32LE()
{
	const u8* at = Take(4);
	return at ? QC_LoadF32LE(at) : 0.0f;
}

u16 QC_ByteReader::ReadU16BE()
{
	const u8* at = Take(2);
	return at ? QC_LoadU16BE(at) : 0;
}

u32 QC_ByteReader::ReadU32BE()
{
	const u8* at = Take(4);
	return at ? QC_LoadU32BE(at) : 0;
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

bool QC_ByteWriter::WriteU8(u32 aValue)
{
	u8* at = PrivTake(1);
	if (at)
		at[0] = u8(aValue);
	return at != nullptr;
}

bool QC_ByteWriter::WriteU16LE(u32 aValue)
{
	u8* at = PrivTake(2);
	if (at)
		QC_StoreU16LE(at, aValue);
	return at != nullptr;
}

bool QC_ByteWriter::WriteU32LE(u32 aValue)
{
	u8* at = PrivTake(4);
	if (at)
		QC_StoreU32LE(at, aValue);
	return at != nullptr;
}

bool QC_ByteWriter::WriteF32LE(f32 aValue)
{
	u8* at = PrivTake(4);
	if (at)
		QC_StoreF32LE(at, aValue);
	return at != nullptr;
}
