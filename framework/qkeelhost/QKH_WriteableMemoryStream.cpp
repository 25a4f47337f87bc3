/*
 * The stream is a first-in, first-out byte queue: writes append to the last chunk and reads take
 * from the first. Read, mark and write positions are 64-bit totals counted from the stream's
 * start, while a chunk pointer and an offset say where the read position and the mark lie in
 * memory. The public read and write calls go through PrivRead and PrivWrite, where a null pointer
 * means skip or reserve.
 */
#include "QKH_WriteableMemoryStream.h"

#include "QKH_WriteBuffer.h"

#include "QC_Assert.h"

#include <cstring>

QKH_WriteableMemoryStream::~QKH_WriteableMemoryStream()
{
	QKH_WriteBuffer::ReleaseChain(myReadBuffer);
}

void QKH_WriteableMemoryStream::PrivStartChain()
{
	myWriteBuffer = QKH_WriteBuffer::Allocate();
	myReadBuffer = myWriteBuffer;
	myReadOffset = 0;
}

u32 QKH_WriteableMemoryStream::PrivWrite(const void* aSource, u32 aCount)
{
	if (!myWriteBuffer)
		PrivStartChain();
	const u8* source = static_cast<const u8*>(aSource);
	u32 left = aCount;
	while (left > 0)
	{
		QKH_WriteBuffer* chunk = myWriteBuffer;
		u32 room = chunk->myCapacity - chunk->myUsed;
		u32 count = left < room ? left : room;
		// Reserved bytes keep whatever the chunk's memory held until they are overwritten.
		if (source)
		{
			std::memcpy(chunk->myData + chunk->myUsed, source, count);
			source += count;
		}
		chunk->myUsed += count;
		left -= count;
		// Chaining as soon as the chunk is full means each pass starts with room for at least one
		// byte, so the loop always advances. Writing 5000 bytes to a new stream puts 4000 in the
		// first chunk and 1000 in the second.
		if (chunk->myUsed == chunk->myCapacity)
		{
			chunk->myNext = QKH_WriteBuffer::Allocate();
			myWriteBuffer = chunk->myNext;
		}
	}
	myWrite += aCount;
	return aCount;
}

u32 QKH_WriteableMemoryStream::Write(const void* aSource, u32 aCount)
{
	return PrivWrite(aSource, aCount);
}

u32 QKH_WriteableMemoryStream::WriteSkip(u32 aCount)
{
	return PrivWrite(nullptr, aCount);
}

u32 QKH_WriteableMemoryStream::PrivRead(void* aDestination, u32 aCount, bool aConsumeFlag)
{
	if (!myReadBuffer)
	{
		QC_Assert(__FILE__, __LINE__, "Don't Read() on an empty stream.");
		return 0;
	}
	u64 used = GetUsed();
	// The narrowing loses nothing, because it happens only when the bytes held are no more than
	// the 32-bit aCount.
	u32 count = aCount < used ? aCount : u32(used);
	if (myWMarkBuffer && myRead + count > myWMark)
	{
		// The bytes past the mark are not final yet, and reading on could
		// release the chunk the mark points into: stop at the mark.
		QC_Assert(__FILE__, __LINE__, "myWMarkBuffer == NULL || myRead + readSize <= myWMark");
		count = u32(myWMark - myRead);
	}
	// The copy moves local positions, so a peek leaves the stream's own read position where it
	// was.
	QKH_WriteBuffer* chunk = myReadBuffer;
	u32 offset = myReadOffset;
	QKH_WriteBuffer::CopyFromChain(chunk, offset, static_cast<u8*>(aDestination), count, aConsumeFlag);
	if (aConsumeFlag)
	{
		myReadBuffer = chunk;
		myReadOffset = offset;
		myRead += count;
	}
	return count;
}

u32 QKH_WriteableMemoryStream::Read(void* aDestination, u32 aCount)
{
	return PrivRead(aDestination, aCount, true);
}

u32 QKH_WriteableMemoryStream::ReadSkip(u32 aCount)
{
	return PrivRead(nullptr, aCount, true);
}

u32 QKH_WriteableMemoryStream::Peek(void* aDestination, u32 aCount) const
{
	// Without the consume flag PrivRead assigns no member, which is why this const method can
	// share it.
	return const_cast<QKH_WriteableMemoryStream*>(this)->PrivRead(aDestination, aCount, false);
}

void QKH_WriteableMemoryStream::WriteMark()
{
	if (!myWriteBuffer)
		PrivStartChain();
	myWMark = myWrite;
	myWMarkBuffer = myWriteBuffer;
	// A full write chunk has already been replaced, so the offset is below the capacity and names
	// a real byte.
	myWMarkOffset = myWriteBuffer->myUsed;
}

bool QKH_WriteableMemoryStream::OverwriteAtWriteMark(const void* aData, u32 aSize, bool aAdvanceFlag)
{
	if (!myWMarkBuffer)
	{
		QC_Assert(__FILE__, __LINE__, "Use WriteMark() before OverwriteAtWriteMark().");
		return false;
	}
	// Once this check passes, every byte to be overwritten exists, so the loop below never follows
	// a null next pointer.
	if (myWMark + aSize > myWrite)
	{
		QC_Assert(__FILE__, __LINE__, "Can't overwrite data not yet written.");
		return false;
	}
	const u8* source = static_cast<const u8*>(aData);
	QKH_WriteBuffer* chunk = myWMarkBuffer;
	u32 offset = myWMarkOffset;
	u32 left = aSize;
	while (left > 0)
	{
		// With the mark at offset 3998 and 3 bytes to copy, the first pass fills 3998 and 3999,
		// and the second goes on at offset 0 of the next chunk.
		if (offset == chunk->myCapacity)
		{
			chunk = chunk->myNext;
			offset = 0;
		}
		u32 inChunk = chunk->myCapacity - offset;
		u32 step = left < inChunk ? left : inChunk;
		std::memcpy(chunk->myData + offset, source, step);
		source += step;
		offset += step;
		left -= step;
	}
	if (aAdvanceFlag)
	{
		// The advanced mark is moved off a chunk's end, so that it again names the byte that
		// follows. The next chunk exists because a full chunk gets its successor at once.
		if (offset == chunk->myCapacity)
		{
			chunk = chunk->myNext;
			offset = 0;
		}
		myWMark += aSize;
		myWMarkBuffer = chunk;
		myWMarkOffset = offset;
	}
	return true;
}
