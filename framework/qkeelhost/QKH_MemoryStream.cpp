#include "QKH_MemoryStream.h"

#include "QC_Assert.h"
#include "QC_Memory.h"

#include <cstring>

QKH_MemoryStream::QKH_MemoryStream(const void* aData, u32 aSize, bool aOwnsDataFlag)
	: myData(static_cast<const u8*>(aData))
	, mySize(aData ? aSize : 0)
	, myOwnsDataFlag(aOwnsDataFlag)
{
}

QKH_MemoryStream::~QKH_MemoryStream()
{
	if (myOwnsDataFlag)
		QC_Free(const_cast<u8*>(myData));
}

u32 QKH_MemoryStream::Read(void* aDestination, u32 aCount)
{
	u32 count = Peek(aDestination, aCount);
	myReadPosition += count;
	return count;
}

u32 QKH_MemoryStream::Peek(void* aDestination, u32 aCount) const
{
	u32 left = mySize - myReadPosition;
	u32 count = aCount < left ? aCount : left;
	if (count > 0)
		std::memcpy(aDestination, myData + myReadPosition, count);
	return count;
}

u32 QKH_MemoryStream::Write(const void*, u32)
{
	QC_Assert(__FILE__, __LINE__, "Should never be called.");
	return 0;
}
