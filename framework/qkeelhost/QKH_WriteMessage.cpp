/*
 * Each section is built by reserving three header bytes under the stream's write mark, appending
 * the delimiter and values behind them, and filling the header in once the size is known.
 * WriteDelimiter closes the open section before it starts the next, and GetHeadBuffer closes the
 * last one. The value writers check the whole value against the limit first and then append it
 * through PrivWrite, whose running count becomes the size field.
 */
#include "QKH_WriteMessage.h"

#include "QC_Assert.h"
#include "QC_ByteReader.h"

#include <cstring>

QKH_WriteMessage::QKH_WriteMessage(Type aType)
	: myTypeCheckedFlag(aType == TYPE_CHECKED)
{
}

void QKH_WriteMessage::PrivCloseSection()
{
	// An open section counts at least its 2 delimiter bytes, so 0 means that none is open. This
	// also makes a second close in a row do nothing.
	if (myNumBytesOnCurrentDelim == 0)
		return;
	if (myNumOfDelimiters == 0)
	{
		QC_Assert(__FILE__, __LINE__, "You need to have atleast one delimiter in the message.");
		myNumBytesOnCurrentDelim = 0;
		return;
	}
	u8 header[3];
	// A type-checked section holding one Int counts 2 for the delimiter, 1 for the tag and 4 for
	// the value, so its header is 00 07 01.
	QC_StoreU16BE(header, myNumBytesOnCurrentDelim);
	header[2] = u8((myTypeCheckedFlag ? 1 : 0) | (mySystemFlag ? 2 : 0));
	(void)myStream.OverwriteAtWriteMark(header, sizeof(header), false);
	myStream.ClearWriteMark();
	myNumBytesOnCurrentDelim = 0;
}

bool QKH_WriteMessage::PrivFits(u32 aTotal)
{
	if (myNumBytesOnCurrentDelim + aTotal > MAX_DELIMITER_DATA_SIZE)
	{
		QC_Assert(__FILE__, __LINE__, "An QKH_WriteMessage can't be longer than 32k.");
		return false;
	}
	return true;
}

void QKH_WriteMessage::PrivWrite(const void* aData, u32 aLength)
{
	u32 written = myStream.Write(aData, aLength);
	if (written != aLength)
		QC_Assert(__FILE__, __LINE__, "len == aDataBufferLength");
	myNumBytesOnCurrentDelim += written;
}

void QKH_WriteMessage::PrivWriteTag(Tag aTag)
{
	if (myTypeCheckedFlag)
	{
		u8 tag = aTag;
		PrivWrite(&tag, 1);
	}
}

bool QKH_WriteMessage::PrivWriteValue(Tag aTag, const u8* aBytes, u32 aLength)
{
	// Tag and value are checked as one size before either is written, so a refused value leaves no
	// lone tag in the section.
	if (!PrivFits((myTypeCheckedFlag ? 1 : 0) + aLength))
		return false;
	PrivWriteTag(aTag);
	PrivWrite(aBytes, aLength);
	return true;
}

void QKH_WriteMessage::WriteDelimiter(u16 aDelimiter)
{
	// This must come before WriteMark: the stream remembers a single mark, and moving it would
	// lose the place of the previous header.
	PrivCloseSection();
	myStream.WriteMark();
	myStream.WriteSkip(3);
	if (myTypeCheckedFlag)
	{
		// The delimiter's tag is not counted in the section's size.
		u8 tag = TAG_DELIMITER;
		myStream.Write(&tag, 1);
	}
	++myNumOfDelimiters;
	myNumBytesOnCurrentDelim = 0;
	u8 bytes[2];
	QC_StoreU16BE(bytes, aDelimiter);
	PrivWrite(bytes, sizeof(bytes));
}

bool QKH_WriteMessage::WriteUChar(u8 aValue)
{
	return PrivWriteValue(TAG_UCHAR, &aValue, 1);
}

bool QKH_WriteMessage::WriteInt(s32 aValue)
{
	u8 bytes[4];
	QC_StoreU32BE(bytes, u32(aValue));
	return PrivWriteValue(TAG_INT, bytes, sizeof(bytes));
}

bool QKH_WriteMessage::WriteUInt(u32 aValue)
{
	u8 bytes[4];
	QC_StoreU32BE(bytes, aValue);
	return PrivWriteValue(TAG_UINT, bytes, sizeof(bytes));
}

bool QKH_WriteMessage::WriteUInt64(u64 aValue)
{
	u8 bytes[8];
	// The high half goes first, so that the two big-endian halves form one big-endian 64-bit
	// value.
	QC_StoreU32BE(bytes, u32(aValue >> 32));
	QC_StoreU32BE(bytes + 4, u32(aValue));
	return PrivWriteValue(TAG_UINT64, bytes, sizeof(bytes));
}

bool QKH_WriteMessage::WriteString(const char* aText)
{
	const char* text = aText ? aText : "";
	std::size_t length = std::strlen(text);
	// The length is tested before it is narrowed to u32 and added up. PrivFits reports its own
	// refusals, so the branch below reports just the lengths that never reached it.
	if (length > 0xFFFF || !PrivFits((myTypeCheckedFlag ? 1 : 0) + 2 + u32(length)))
	{
		if (length > 0xFFFF)
			QC_Assert(__FILE__, __LINE__, "An QKH_WriteMessage can't be longer than 32k.");
		return false;
	}
	u8 count[2];
	QC_StoreU16BE(count, u32(length));
	PrivWriteTag(TAG_STRING);
	PrivWrite(count, sizeof(count));
	PrivWrite(text, u32(length));
	return true;
}

bool QKH_WriteMessage::WriteRawData(const void* aData, u16 aLength)
{
	if (!PrivFits((myTypeCheckedFlag ? 1 : 0) + 2 + u32(aLength)))
		return false;
	u8 count[2];
	QC_StoreU16BE(count, aLength);
	PrivWriteTag(TAG_RAWDATA);
	PrivWrite(count, sizeof(count));
	PrivWrite(aData, aLength);
	return true;
}

QKH_WriteBuffer* QKH_WriteMessage::GetHeadBuffer()
{
	PrivCloseSection();
	return myStream.GetHeadBuffer();
}
