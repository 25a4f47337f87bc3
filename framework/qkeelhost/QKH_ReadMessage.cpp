#include "QKH_ReadMessage.h"

#include "QKH_WriteMessage.h"
#include "QKH_WriteableMemoryStream.h"

#include "QC_Assert.h"
#include "QC_ByteReader.h"
#include "QC_Str.h"

#include <cstddef>
#include <cstring>

namespace
{
	// The queued form's record; see the header.
	struct QueuedSection
	{
		u16 myPacketSize;
		u16 myDelimiter;
		u8 myTypeCheckedFlag;
		u8 mySystemFlag;
		u8 myPadding[2];
		u32 myExtraBits;
	};
	static_assert(sizeof(QueuedSection) == 12);
	static_assert(offsetof(QueuedSection, myDelimiter) == 2);
	static_assert(offsetof(QueuedSection, myTypeCheckedFlag) == 4);
	static_assert(offsetof(QueuedSection, mySystemFlag) == 5);
	static_assert(offsetof(QueuedSection, myExtraBits) == 8);

	constexpr u32 COPY_PIECE = 1024;

	// Moves aCount bytes from aFrom to aTo in pieces; the count moved.
	u32 CopyBytes(QKH_IStream& aFrom, QKH_IStream& aTo, u32 aCount)
	{
		u8 piece[COPY_PIECE];
		u32 moved = 0;
		while (moved < aCount)
		{
			u32 want = aCount - moved < COPY_PIECE ? aCount - moved : COPY_PIECE;
			u32 got = aFrom.Read(piece, want);
			if (got == 0)
				break;
			aTo.Write(piece, got);
			moved += got;
		}
		return moved;
	}
}

bool QKH_ReadMessage::IsComplete() const
{
	if (!myStream)
		return false;
	u64 used = myStream->GetUsed();
	if (used < 5)
		return false;
	u8 header[3];
	if (myStream->Peek(header, sizeof(header)) != sizeof(header))
		return false;
	u64 needed = u64(QC_LoadU16BE(header)) + ((header[2] & 1) ? 1 : 0);
	return used - 3 >= needed;
}

bool QKH_ReadMessage::ReadHeader()
{
	mySectionLeft = 0;
	u8 header[3];
	if (!myStream || myStream->Read(header, sizeof(header)) != sizeof(header))
		return false;
	myPacketSize = QC_LoadU16BE(header);
	if (myPacketSize < 2)
		return false;
	myTypeCheckedFlag = (header[2] & 1) != 0;
	mySystemFlag = (header[2] & 2) != 0;
	myExtraBits = header[2] >> 2;
	if (myTypeCheckedFlag)
	{
		u8 tag = 0;
		if (myStream->Read(&tag, 1) != 1 || tag != QKH_WriteMessage::TAG_DELIMITER)
			return false;
	}
	mySectionLeft = myPacketSize;
	return true;
}

bool QKH_ReadMessage::ReadDelimiter()
{
	u8 bytes[2];
	if (!PrivReadBytes(bytes, sizeof(bytes)))
		return false;
	myDelimiter = QC_LoadU16BE(bytes);
	return true;
}

QKH_ReadMessage::SectionState QKH_ReadMessage::BeginSection()
{
	if (!IsComplete())
		return SECTION_INCOMPLETE;
	if (!ReadHeader() || !ReadDelimiter())
		return SECTION_BROKEN;
	return SECTION_READY;
}

bool QKH_ReadMessage::EndSection()
{
	u8 scratch[256];
	while (mySectionLeft > 0)
	{
		u32 want = mySectionLeft < sizeof(scratch) ? mySectionLeft : u32(sizeof(scratch));
		u32 got = myStream ? myStream->Read(scratch, want) : 0;
		mySectionLeft -= got;
		if (got < want)
		{
			mySectionLeft = 0;
			return false;
		}
	}
	return true;
}

bool QKH_ReadMessage::PrivReadBytes(void* aDestination, u32 aCount)
{
	if (aCount > mySectionLeft || !myStream)
		return false;
	u32 got = myStream->Read(aDestination, aCount);
	mySectionLeft -= got;
	return got == aCount;
}

bool QKH_ReadMessage::PrivReadValue(u8 aTag, void* aDestination, u32 aCount)
{
	if (myTypeCheckedFlag)
	{
		if (aCount + 1 > mySectionLeft)
			return false;
		u8 tag = 0;
		if (!PrivReadBytes(&tag, 1) || tag != aTag)
			return false;
	}
	return PrivReadBytes(aDestination, aCount);
}

bool QKH_ReadMessage::PrivReadCount(u8 aTag, u32& aCountOut)
{
	u8 bytes[2];
	if (!PrivReadValue(aTag, bytes, sizeof(bytes)))
		return false;
	aCountOut = QC_LoadU16BE(bytes);
	return aCountOut <= mySectionLeft;
}

bool QKH_ReadMessage::ReadBool(bool& aValueOut)
{
	u8 byte;
	if (!PrivReadValue(QKH_WriteMessage::TAG_BOOL, &byte, 1))
		return false;
	aValueOut = byte == 1;
	return true;
}

bool QKH_ReadMessage::ReadUChar(u8& aValueOut)
{
	return PrivReadValue(QKH_WriteMessage::TAG_UCHAR, &aValueOut, 1);
}

bool QKH_ReadMessage::ReadInt(s32& aValueOut)
{
	u8 bytes[4];
	if (!PrivReadValue(QKH_WriteMessage::TAG_INT, bytes, sizeof(bytes)))
		return false;
	aValueOut = s32(QC_LoadU32BE(bytes));
	return true;
}

bool QKH_ReadMessage::ReadUInt(u32& aValueOut)
{
	u8 bytes[4];
	if (!PrivReadValue(QKH_WriteMessage::TAG_UINT, bytes, sizeof(bytes)))
		return false;
	aValueOut = QC_LoadU32BE(bytes);
	return true;
}

bool QKH_ReadMessage::ReadUInt64(u64& aValueOut)
{
	u8 bytes[8];
	if (!PrivReadValue(QKH_WriteMessage::TAG_UINT64, bytes, sizeof(bytes)))
		return false;
	aValueOut = (u64(QC_LoadU32BE(bytes)) << 32) | QC_LoadU32BE(bytes + 4);
	return true;
}

bool QKH_ReadMessage::ReadString(QC_Str<char>& aTextOut)
{
	u32 count;
	if (!PrivReadCount(QKH_WriteMessage::TAG_STRING, count))
		return false;
	if (count == 0)
	{
		aTextOut.Clear();
		return true;
	}
	aTextOut.SetLength(count);
	return PrivReadBytes(aTextOut.GetBuffer(), count);
}

bool QKH_ReadMessage::ReadRawData(void* aDestination, u32 aCapacity, u32& aLengthOut)
{
	u32 count;
	if (!PrivReadCount(QKH_WriteMessage::TAG_RAWDATA, count) || count > aCapacity)
		return false;
	aLengthOut = count;
	return PrivReadBytes(aDestination, count);
}

bool QKH_ReadMessage::QueueTo(QKH_WriteableMemoryStream& aQueue)
{
	if (myPacketSize < 2)
	{
		QC_Assert(__FILE__, __LINE__, "myPacketSize >= sizeof(myDelimiter)");
		return false;
	}
	u32 body = myPacketSize - 2;
	if (mySectionLeft != body || !myStream || myStream->GetUsed() < body)
		return false;
	QueuedSection record = {};
	record.myPacketSize = myPacketSize;
	record.myDelimiter = myDelimiter;
	record.myTypeCheckedFlag = myTypeCheckedFlag ? 1 : 0;
	record.mySystemFlag = mySystemFlag ? 1 : 0;
	record.myExtraBits = myExtraBits;
	aQueue.Write(&record, sizeof(record));
	mySectionLeft -= CopyBytes(*myStream, aQueue, body);
	return true;
}

bool QKH_ReadMessage::PopFrom(QKH_WriteableMemoryStream& aSource, QKH_WriteableMemoryStream& aBody)
{
	u64 used = aSource.GetUsed();
	if (used < sizeof(QueuedSection))
		return false;
	QueuedSection record;
	if (aSource.Peek(&record, sizeof(record)) != sizeof(record) || record.myPacketSize < 2)
		return false;
	if (used < u64(record.myPacketSize) + 10)
		return false;
	if (aBody.GetUsed() > 0)
		aBody.ReadSkip(u32(aBody.GetUsed()));
	aSource.Read(&record, sizeof(record));
	u32 body = record.myPacketSize - 2;
	CopyBytes(aSource, aBody, body);
	myPacketSize = record.myPacketSize;
	myDelimiter = record.myDelimiter;
	myTypeCheckedFlag = record.myTypeCheckedFlag != 0;
	mySystemFlag = record.mySystemFlag != 0;
	myExtraBits = record.myExtraBits;
	myStream = &aBody;
	mySectionLeft = body;
	return true;
}
