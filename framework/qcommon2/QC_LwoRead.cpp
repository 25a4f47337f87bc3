/*
 * Turns big-endian bytes from the open file into host numbers, strings and blocks while counting
 * what was consumed. Bytes are copied out through PrivRead, which checks the failed state, the
 * bytes left in the file and the count's limit before it reads. Wider values build on narrower
 * readers, so a failure below surfaces through the shared context. QC_LwoSkip repeats the checks
 * because it seeks instead of reading. Callers can therefore run several reads in a row and test
 * HasFailed once.
 */
#include "QC_LwoRead.h"

#include "QF_File.h"

#include <cstdlib>
#include <cstring>

namespace
{
	// Reads exactly aCount bytes and counts them; fails the context when the
	// file holds fewer or the count would pass its limit.
	bool PrivRead(QC_LwoReadContext& aContext, void* aDestination, u32 aCount)
	{
		if (aContext.HasFailed())
			return false;
		QF_File& file = *aContext.myFile;
		// The count is not negative here, so the subtraction from 0x7FFFFFFF cannot overflow, and
		// the sum below cannot wrap into the negative range that marks failure.
		if (file.GetSize() - file.GetPosition() < aCount || u32(0x7FFFFFFF - aContext.myByteCount) < aCount ||
			(aCount && !file.Read(aDestination, aCount)))
		{
			aContext.Fail();
			return false;
		}
		aContext.myByteCount += s32(aCount);
		return true;
	}
}

u32 QC_LwoReadValueID4(QC_LwoReadContext& aContext)
{
	return QC_LwoReadValueU4(aContext);
}

u8 QC_LwoReadValueU1(QC_LwoReadContext& aContext)
{
	u8 value = 0;
	return PrivRead(aContext, &value, 1) ? value : 0;
}

u16 QC_LwoReadValueU2(QC_LwoReadContext& aContext)
{
	u8 bytes[2];
	if (!PrivRead(aContext, bytes, 2))
		return 0;
	return u16((bytes[0] << 8) | bytes[1]);
}

s16 QC_LwoReadValueI2(QC_LwoReadContext& aContext)
{
	return s16(QC_LwoReadValueU2(aContext));
}

u32 QC_LwoReadValueU4(QC_LwoReadContext& aContext)
{
	u8 bytes[4];
	if (!PrivRead(aContext, bytes, 4))
		return 0;
	return (u32(bytes[0]) << 24) | (u32(bytes[1]) << 16) | (u32(bytes[2]) << 8) | u32(bytes[3]);
}

f32 QC_LwoReadValueF4(QC_LwoReadContext& aContext)
{
	u32 bits = QC_LwoReadValueU4(aContext);
	f32 value;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

u32 QC_LwoReadValueVX(QC_LwoReadContext& aContext)
{
	u8 first = QC_LwoReadValueU1(aContext);
	// Bytes 00 05 give 5; FF 01 00 00 give 65536.
	if (first == 0xFF)
	{
		u8 rest[3];
		if (!PrivRead(aContext, rest, 3))
			return 0;
		return (u32(rest[0]) << 16) | (u32(rest[1]) << 8) | u32(rest[2]);
	}
	u8 second = QC_LwoReadValueU1(aContext);
	return (u32(first) << 8) | second;
}

char* QC_LwoReadValueS0(QC_LwoReadContext& aContext, bool anEmptyAsNullFlag)
{
	u32 capacity = 32;
	u32 length = 0;
	char* text = static_cast<char*>(std::malloc(capacity));
	for (;;)
	{
		u8 byte = 0;
		// Also reached by the continue below after a failed realloc, when text is already null.
		if (!text || !PrivRead(aContext, &byte, 1))
		{
			std::free(text);
			aContext.Fail();
			return nullptr;
		}
		if (length + 1 >= capacity)
		{
			capacity *= 2;
			char* grown = static_cast<char*>(std::realloc(text, capacity));
			if (!grown)
				std::free(text);
			text = grown;
			if (!text)
				continue;
		}
		text[length] = char(byte);
		if (!byte)
			break;
		++length;
	}
	// The terminator makes the length odd or even; strings end on an even count.
	if (!(length & 1) && !QC_LwoSkip(aContext, 1))
	{
		// "abcd" takes 4 characters, a terminator and one pad byte, 6 in all; "abc" takes 4 and
		// needs no pad.
		std::free(text);
		return nullptr;
	}
	if (length == 0)
	{
		if (anEmptyAsNullFlag)
		{
			std::free(text);
			return nullptr;
		}
		text[0] = 1;
		text[1] = 0;
	}
	return text;
}

void* QC_LwoReadValueBytes(QC_LwoReadContext& aContext, u32 aCount)
{
	if (aCount == 0 || aContext.HasFailed())
		return nullptr;
	QF_File& file = *aContext.myFile;
	// Checked before malloc so that a corrupt count cannot demand a block larger than the file.
	if (file.GetSize() - file.GetPosition() < aCount)
	{
		aContext.Fail();
		return nullptr;
	}
	void* block = std::malloc(aCount);
	if (!block || !PrivRead(aContext, block, aCount))
	{
		std::free(block);
		aContext.Fail();
		return nullptr;
	}
	return block;
}

bool QC_LwoSkip(QC_LwoReadContext& aContext, u32 aCount)
{
	if (aContext.HasFailed())
		return false;
	QF_File& file = *aContext.myFile;
	if (file.GetSize() - file.GetPosition() < aCount || u32(0x7FFFFFFF - aContext.myByteCount) < aCount)
	{
		aContext.Fail();
		return false;
	}
	file.Seek(s32(aCount), 1);
	aContext.myByteCount += s32(aCount);
	return true;
}
