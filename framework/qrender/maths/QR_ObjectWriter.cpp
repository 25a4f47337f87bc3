#include "QR_ObjectWriter.h"

void QR_ObjectWriter::WriteVX(u32 anIndex)
{
	if (anIndex < 0xFF00u)
	{
		myBytes.push_back(u8(anIndex >> 8));
		myBytes.push_back(u8(anIndex));
		return;
	}
	myBytes.push_back(0xFF);
	myBytes.push_back(u8(anIndex >> 16));
	myBytes.push_back(u8(anIndex >> 8));
	myBytes.push_back(u8(anIndex));
}
