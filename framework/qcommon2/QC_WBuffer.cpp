/*
 * Manages the heap storage of the record, where each Init discards the old characters, so earlier
 * pointers into myBuffer become stale.
 */
#include "QC_WBuffer.h"

#include "QC_Memory.h"

#include <cstring>

QC_WBuffer::~QC_WBuffer()
{
	QC_Free(myBuffer);
}

void QC_WBuffer::Init(u32 aSize)
{
	QC_Free(myBuffer);
	myBuffer = nullptr;
	if (aSize)
	{
		myBuffer = static_cast<char16_t*>(QC_Malloc(std::size_t(aSize) * sizeof(char16_t)));
		std::memset(myBuffer, 0, std::size_t(aSize) * sizeof(char16_t));
	}
	mySize = aSize;
	myUsed = 0;
}
