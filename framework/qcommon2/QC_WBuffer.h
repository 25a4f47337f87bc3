// QC_WBuffer: a heap buffer of wide characters with its size and a count of
// the characters in use, for code that fills wide text piece by piece.
//
// The record owns its buffer (freed by the destructor or the next Init). Not
// synchronised.
#pragma once

#include "QC_Types.h"

class QC_WBuffer
{
public:
	QC_WBuffer() = default;
	~QC_WBuffer();
	QC_WBuffer(const QC_WBuffer&) = delete;
	QC_WBuffer& operator=(const QC_WBuffer&) = delete;

	// A zero-filled buffer of aSize characters (none for 0), used count 0.
	void Init(u32 aSize);

	char16_t* myBuffer = nullptr;
	u32 mySize = 0;
	u32 myUsed = 0;
};
