/*
 * Builds a chunk's data in a growing byte buffer, most significant byte first. Children are
 * finished first and then copied whole into their parent, so later writes to a child do not reach
 * it.
 */
#include "QR_ObjectWriter.h"

#include <cstring>

void QR_ObjectWriter::WriteVX(u32 anIndex)
{
	if (anIndex < 0xFF00u)
	{
		myBytes.push_back(u8(anIndex >> 8));
		myBytes.push_back(u8(anIndex));
		return;
	}
	// Below 0xFF00 the first byte is at most 0xFE, so a leading 0xFF marks the long form: 0x12345
	// gives FF 01 23 45.
	myBytes.push_back(0xFF);
	myBytes.push_back(u8(anIndex >> 16));
	myBytes.push_back(u8(anIndex >> 8));
	myBytes.push_back(u8(anIndex));
}

void QR_ObjectWriter::WriteU2(u32 aValue)
{
	myBytes.push_back(u8(aValue >> 8));
	myBytes.push_back(u8(aValue));
}

void QR_ObjectWriter::WriteU4(u32 aValue)
{
	WriteU2(aValue >> 16);
	WriteU2(aValue & 0xFFFFu);
}

void QR_ObjectWriter::WriteF4(f32 aValue)
{
	u32 bits;
	std::memcpy(&bits, &aValue, sizeof(bits));
	WriteU4(bits);
}

void QR_ObjectWriter::WriteString(const char* aText)
{
	const size_t length = aText ? std::strlen(aText) : 0;
	myBytes.insert(myBytes.end(), aText, aText + length);
	myBytes.push_back(0);
	// Null counts as empty text and gives two zeros; "abc" gives four bytes, "ab" also four.
	if ((length + 1) % 2 != 0)
		myBytes.push_back(0);
}

void QR_ObjectWriter::WriteId(const char anId[5])
{
	myBytes.insert(myBytes.end(), anId, anId + 4);
}

void QR_ObjectWriter::PrivAppend(const QR_ObjectWriter& aChild, bool aSubChunkFlag)
{
	myBytes.insert(myBytes.end(), aChild.myId, aChild.myId + 4);
	const u32 length = u32(aChild.myBytes.size());
	if (aSubChunkFlag)
		WriteU2(length);
	else
		WriteU4(length);
	myBytes.insert(myBytes.end(), aChild.myBytes.begin(), aChild.myBytes.end());
	// The pad is not in the child's length but does count in the parent's size.
	if (length % 2 != 0)
		myBytes.push_back(0);
}

void QR_ObjectWriter::WriteChunk(const QR_ObjectWriter& aChild)
{
	PrivAppend(aChild, false);
}

void QR_ObjectWriter::WriteSubChunk(const QR_ObjectWriter& aChild)
{
	PrivAppend(aChild, true);
}
