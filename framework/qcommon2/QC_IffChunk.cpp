/*
 * Walks nested chunks by handing out bounded views that share one counted data record. Opening
 * checks the outer header and yields the root view; NextChunk then cuts child views out of a
 * parent while the parent's position moves on, so siblings are read by calling it repeatedly.
 * Integer reads and chunk bodies are bounds-checked in PrivTake, and the static writers produce
 * the same layout in a file.
 */
#include "QC_IffChunk.h"

#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QF_File.h"

#include <cstring>

void QC_IffData::AddReference()
{
	myReferenceCount.fetch_add(1, std::memory_order_relaxed);
}

void QC_IffData::Release()
{
	// The thread that takes the count from 1 to 0 deletes; acquire-release makes the other
	// threads' earlier use of the record happen before that.
	if (myReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		delete this;
}

QC_IffChunk::QC_IffChunk()
	: myData(nullptr), myId(0), myPosition(nullptr), myEnd(nullptr), myDepth(0)
{
}

QC_IffChunk::QC_IffChunk(QC_IffData* aData, u32 anId, const u8* aStart, const u8* anEnd, u32 aDepth)
	: myData(aData), myId(anId), myPosition(aStart), myEnd(anEnd), myDepth(aDepth)
{
	if (myData)
		myData->AddReference();
}

QC_IffChunk::QC_IffChunk(const QC_IffChunk& anOther)
	: QC_IffChunk(anOther.myData, anOther.myId, anOther.myPosition, anOther.myEnd, anOther.myDepth)
{
}

QC_IffChunk& QC_IffChunk::operator=(const QC_IffChunk& anOther)
{
	// The new record is referenced before the old one is released, so assigning a view to itself
	// cannot delete the record in between.
	if (anOther.myData)
		anOther.myData->AddReference();
	if (myData)
		myData->Release();
	myData = anOther.myData;
	myId = anOther.myId;
	myPosition = anOther.myPosition;
	myEnd = anOther.myEnd;
	myDepth = anOther.myDepth;
	return *this;
}

QC_IffChunk::~QC_IffChunk()
{
	if (myData)
		myData->Release();
}

bool QC_IffChunk::PrivTake(u32 aCount, const u8*& aStartOut)
{
	// The start is handed out even on failure, since NextChunk measures the bytes left from it for
	// its error line.
	aStartOut = myPosition;
	if (!myData || GetRemaining() < aCount)
	{
		myPosition = myEnd;
		return false;
	}
	myPosition += aCount;
	return true;
}

QC_IffChunk QC_IffChunk::NextChunk()
{
	if (!myData || GetRemaining() < 8)
		return QC_IffChunk();
	const u8* header = myPosition;
	u32 id = QC_LoadU32BE(header);
	u32 size = QC_LoadU32BE(header + 4);
	myPosition += 8;
	const u8* body;
	if (!PrivTake(size, body))
	{
		QC_ERROR("IFF chunk of %u bytes is larger than the %u bytes left in its parent", size, u32(myEnd - body));
		return QC_IffChunk();
	}
	// The pad byte may be missing at the very end: a 5-byte body moves the position on by 6, or by
	// 5 when the parent ends there.
	if ((size & 1) && myPosition < myEnd)
		++myPosition;
	// The position is already past the refused chunk, so the parent can go on with the next
	// sibling.
	if (myDepth + 1 > MAX_DEPTH)
	{
		QC_ERROR("IFF chunks nested deeper than %u levels", u32(MAX_DEPTH));
		return QC_IffChunk();
	}
	return QC_IffChunk(myData, id, body, body + size, myDepth + 1);
}

u8 QC_IffChunk::ReadU8()
{
	const u8* at;
	return PrivTake(1, at) ? at[0] : 0;
}

u32 QC_IffChunk::ReadU32()
{
	const u8* at;
	return PrivTake(4, at) ? QC_LoadU32BE(at) : 0;
}

void QC_IffChunk::ReadVector(f32 (&aXyz)[3])
{
	for (f32& value : aXyz)
	{
		u32 bits = ReadU32();
		std::memcpy(&value, &bits, sizeof(value));
	}
}

const char* QC_IffChunk::ReadString()
{
	if (!myData)
		return "";
	const u8* terminator = static_cast<const u8*>(std::memchr(myPosition, 0, GetRemaining()));
	if (!terminator)
	{
		myPosition = myEnd;
		return "";
	}
	const char* text = reinterpret_cast<const char*>(myPosition);
	u32 length = u32(terminator - myPosition) + 1;
	myPosition = terminator + 1;
	// The length decides, not the offset in the data: "ab" takes 3 bytes and skips a fourth, "abc"
	// takes 4 and skips none.
	if ((length & 1) && myPosition < myEnd)
		++myPosition;
	return text;
}

bool QC_IffChunk::WriteU8(QF_File& aFile, u8 aValue)
{
	return aFile.Write(&aValue, 1);
}

bool QC_IffChunk::WriteU16(QF_File& aFile, u16 aValue)
{
	u8 bytes[2];
	QC_StoreU16BE(bytes, aValue);
	return aFile.Write(bytes, sizeof(bytes));
}

bool QC_IffChunk::WriteU32(QF_File& aFile, u32 aValue)
{
	u8 bytes[4];
	QC_StoreU32BE(bytes, aValue);
	return aFile.Write(bytes, sizeof(bytes));
}

u32 QC_IffChunk::WriteChunk(QF_File& aFile, u32 anId, const void* aData, u32 aSize)
{
	if (!aFile.IsOpen())
		return 0;
	// Leaves room for the 8 header bytes and a pad byte, so the returned count cannot wrap around.
	if (aSize > 0xFFFFFFFFu - 9 || (aSize && !aData))
	{
		QC_ERROR("IFF chunk of %u bytes cannot be written", aSize);
		return 0;
	}
	if (!WriteU32(aFile, anId) || !WriteU32(aFile, aSize) || (aSize && !aFile.Write(aData, aSize)))
		return 0;
	u32 written = aSize + 8;
	if (aSize & 1)
	{
		if (!WriteU8(aFile, 0))
			return 0;
		++written;
	}
	return written;
}

QC_IffChunk OpenIffCommon(QC_IffData* aData)
{
	if (!aData || !aData->myData || aData->mySize < 8)
	{
		QC_LOG("Failed to read broken IFF data!");
		return QC_IffChunk();
	}
	if (QC_LoadU32BE(aData->myData) != QC_IffChunk::ID_FORM)
	{
		QC_LOG("First chunk in IFF data not FORM!");
		return QC_IffChunk();
	}
	u32 size = QC_LoadU32BE(aData->myData + 4);
	if (size > aData->mySize - 8)
	{
		QC_LOG("Failed to read broken IFF data!");
		return QC_IffChunk();
	}
	const u8* body = aData->myData + 8;
	return QC_IffChunk(aData, QC_IffChunk::ID_FORM, body, body + size, 0);
}

QC_IffChunk OpenIffFromMemory(const void* aData, u32 aSize)
{
	QC_IffData* data = new QC_IffData{static_cast<const u8*>(aData), aSize, {1}};
	QC_IffChunk form = OpenIffCommon(data);
	// Drops the maker's reference: the record now lives as long as its views, or goes at once when
	// opening failed.
	data->Release();
	if (form.IsEmpty())
		QC_ERROR("Error while reading IFF data, see earlier debug message!");
	return form;
}
