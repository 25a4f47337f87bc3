/*
 * Cuts received bytes into pooled packet copies and then reads typed values out of them in order.
 * ParseReceivedPackets queues the packets in myFinishedPackets; NextPacket moves them one at a
 * time to myCurrentPacket, where myReadOffset marks the next unread byte. The fixed-size reads
 * follow one pattern: PrivTake checks tag and size and returns a pointer without moving, the read
 * loads the value, and PrivAdvance steps past it. PrivAdvance may switch packets, so the bytes
 * must be used before it is called. String reads go through a count that stays in
 * myPendingStringLength until the string is taken.
 */
#include "QN_ReadMessage.h"

#include "QC_BitVector.h"
#include "QC_ByteReader.h"
#include "QC_Compression.h"
#include "QC_Debug.h"
#include "QC_Memory.h"
#include "QC_Str.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"
#include "QN_Packet.h"

#include <bit>
#include <cstring>

namespace
{
	// 16 / 65535, so the sixteen bits of an angle span a range of 16 with both ends included.
	const f32 ANGLE_STEP = std::bit_cast<f32>(0x39800080u);    // 0.00024414435
	// 1536 / 65535: the largest 16-bit value lands on about 1536.
	const f32 POSITION_STEP = std::bit_cast<f32>(0x3CC000C0u); // 0.023437858

	// Inflated packets land here: one buffer per thread, grown to ten times
	// the largest reader capacity used on the thread and never shrunk.
	struct DecompressBuffer
	{
		u8* myBytes = nullptr;
		u32 mySize = 0;
		~DecompressBuffer() { QC_Free(myBytes); }
		void Reserve(u32 aSize)
		{
			if (aSize <= mySize)
				return;
			// The new block is filled before the old one is freed, and the size is raised last, so
			// mySize matches the block that myBytes points to.
			u8* bytes = static_cast<u8*>(QC_Malloc(aSize));
			if (myBytes)
				std::memcpy(bytes, myBytes, mySize);
			QC_Free(myBytes);
			myBytes = bytes;
			mySize = aSize;
		}
	};
	thread_local DecompressBuffer ourDecompressBuffer;

	u32 InflateLimit(u32 aCapacity)
	{
		// The product is formed in 64 bits because ten times a large u32 would wrap. A capacity of
		// 4096 gives 40960; 300000000 would give 3000000000 and is held at 0x7FFFFFFF.
		u64 limit = u64(aCapacity) * 10;
		return limit > 0x7FFFFFFF ? 0x7FFFFFFF : u32(limit);
	}
}

QN_ReadMessage::QN_ReadMessage(u32 aCapacity)
	: myReadOffset(0), myPendingStringLength(0), myCapacity(aCapacity), myNextFinishedPacket(0)
{
	ourDecompressBuffer.Reserve(InflateLimit(aCapacity));
}

QN_ReadMessage::~QN_ReadMessage()
{
	Clear();
}

u32 QN_ReadMessage::GetDecompressBufferSize()
{
	return ourDecompressBuffer.mySize;
}

u32 QN_ReadMessage::BuildMe(const void* aData, u32 aLength)
{
	// Clearing comes before the null check, so a call without data still leaves an empty message.
	Clear();
	myNextFinishedPacket = 0;
	myReadOffset = 0;
	myPendingStringLength = 0;
	if (!aData)
		return 0;
	return ParseReceivedPackets(static_cast<const u8*>(aData), aLength);
}

// Gathers each payload in one scratch packet, inflating it first if needed, and queues a pooled
// copy. Only packets that were queued, or an empty one that ends the parse, count as consumed.
// With a 10-byte payload followed by 15 bytes of a 20-byte one, the result is 12, and the caller
// keeps the second header with its 15 bytes.
u32 QN_ReadMessage::ParseReceivedPackets(const u8* aData, u32 aLength)
{
	// The buffer of the thread that parses: a reader made on another thread
	// still inflates into memory that is there.
	u32 inflateLimit = InflateLimit(myCapacity);
	ourDecompressBuffer.Reserve(inflateLimit);
	QN_Packet* scratch = QN_PacketPool::Get(myCapacity);
	QC_ByteReader reader(aData, aLength);
	u32 consumed = 0;
	while (reader.GetRemaining() > 2)
	{
		u16 header = reader.ReadU16LE();
		u32 length = header & QN_Packet::LENGTH_MASK;
		myTypeCheckedFlag = (header & QN_Packet::TYPE_CHECKED_BIT) != 0;
		// The header has been read here but not yet added to consumed, so the caller presents it
		// again together with the rest of the payload.
		if (reader.GetRemaining() < length)
			break;
		const u8* payload = reader.Take(length);
		if (header & QN_Packet::COMPRESSED_BIT)
		{
			u32 produced = 0;
			if (!QC_UncompressWhole(payload, length, ourDecompressBuffer.myBytes, inflateLimit, &produced) || produced == 0)
			{
				QN_PacketPool::Release(scratch);
				return 0;
			}
			scratch->AppendData(produced, ourDecompressBuffer.myBytes);
		}
		else if (length > 0)
		{
			scratch->AppendData(length, payload);
		}
		if (length == 0)
		{
			// An empty packet ends the parse; its header is taken.
			consumed += 2;
			break;
		}
		if (scratch->GetLength() == 0)
		{
			// Larger than this reader takes: the packet stays whole with the
			// caller (taking its header alone would start the next parse
			// inside its payload).
			break;
		}
		consumed += 2;
		QN_Packet* copy = QN_PacketPool::GetCopy(*scratch);
		myFinishedPackets.Add(copy);
		// Counts the inflated length, not the bytes received, so it can grow by more than consumed
		// does.
		myTotalSize += s32(copy->GetLength() + QN_Packet::HEADER_SIZE);
		consumed += length;
		// AppendData adds to what the scratch packet holds; without this the next packet would
		// begin with this one's bytes.
		scratch->Clear();
	}
	QN_PacketPool::Release(scratch);
	return consumed;
}

// Ownership of a packet passes from the list to myCurrentPacket, which is released on the
// following call. The read offset restarts at 0 for each packet.
bool QN_ReadMessage::NextPacket()
{
	QN_PacketPool::Release(myCurrentPacket);
	myReadOffset = 0;
	if (myNextFinishedPacket >= myFinishedPackets.Count())
	{
		// Every packet read: the list is emptied.
		myFinishedPackets.RemoveAll();
		myNextFinishedPacket = 0;
		return false;
	}
	myCurrentPacket = myFinishedPackets[myNextFinishedPacket];
	// The slot is emptied so that the list no longer refers to a packet that is released through
	// myCurrentPacket.
	myFinishedPackets[myNextFinishedPacket] = nullptr;
	++myNextFinishedPacket;
	return true;
}

// Not a pure query: when the current packet is read to its end and another is queued, it moves on
// to that one before answering. With no current packet, the answer depends on the queue alone.
bool QN_ReadMessage::AtEnd()
{
	bool queuedFlag = myNextFinishedPacket < myFinishedPackets.Count();
	if (!myCurrentPacket)
		return !queuedFlag;
	if (myReadOffset >= myCurrentPacket->GetLength() && queuedFlag)
		NextPacket();
	return myReadOffset >= myCurrentPacket->GetLength();
}

u32 QN_ReadMessage::PrivLeft() const
{
	if (!myCurrentPacket)
		return 0;
	u32 length = myCurrentPacket->GetLength();
	// The comparison keeps the unsigned subtraction from wrapping to a huge count when the offset
	// is past the end.
	return myReadOffset < length ? length - myReadOffset : 0;
}

// Needs a current packet. Reaching its end releases it and takes the next, so a pointer from
// PrivTake must not be used after this call.
void QN_ReadMessage::PrivAdvance(u32 aSize)
{
	myReadOffset = u16(myReadOffset + aSize);
	if (myReadOffset >= myCurrentPacket->GetLength())
		NextPacket();
}

bool QN_ReadMessage::TypeCheck(u16 aTag)
{
	if (!myTypeCheckedFlag)
		return true;
	// The high byte is logged as the first character: a tag of 0x4142 prints as AB, although its
	// low byte comes first in the packet.
	char expected0 = char(aTag >> 8);
	char expected1 = char(aTag & 0xFF);
	if (PrivLeft() < 2)
	{
		QC_LOG("Typecheck failed. Data type should have been %c%c but there was no data available. Last delimiter was %d",
			expected0, expected1, s32(myDelimiter));
		return false;
	}
	u16 found = QC_LoadU16LE(myCurrentPacket->GetPayload() + myReadOffset);
	// The tag is stepped over before it is compared, so a mismatch consumes it too and the next
	// read starts behind it.
	PrivAdvance(2);
	if (found != aTag)
	{
		QC_LOG("Typecheck failed. Data type was %c%c, should have been %c%c. Last delimiter was %d",
			char(found >> 8), char(found & 0xFF), expected0, expected1, s32(myDelimiter));
		return false;
	}
	return true;
}

// Fetches the first packet if there is none, then checks the tag, then the size. The size is
// compared with the current packet alone, so a value never continues into the next one. The caller
// must advance by the same size once it has loaded the value.
const u8* QN_ReadMessage::PrivTake(u16 aTag, u32 aSize)
{
	if (!myCurrentPacket && !NextPacket())
		return nullptr;
	if (!TypeCheck(aTag))
		return nullptr;
	if (PrivLeft() < aSize)
		return nullptr;
	return myCurrentPacket->GetPayload() + myReadOffset;
}

bool QN_ReadMessage::ReadDelimiter(u16& aValueOut)
{
	const u8* bytes = PrivTake(TAG_DELIMITER, 2);
	if (!bytes)
		return false;
	aValueOut = QC_LoadU16LE(bytes);
	// Kept so that a later type check failure can log the last delimiter read before it.
	myDelimiter = aValueOut;
	PrivAdvance(2);
	return true;
}

bool QN_ReadMessage::ReadBool(bool& aValueOut)
{
	const u8* bytes = PrivTake(TAG_BOOL, 1);
	if (!bytes)
		return false;
	u8 byte = bytes[0];
	// The byte is consumed before its value is judged, so a bad one is not read again; aValueOut
	// keeps its old value then.
	PrivAdvance(1);
	if (byte > 1)
		return false;
	aValueOut = byte == 1;
	return true;
}

bool QN_ReadMessage::ReadChar(s8& aValueOut)
{
	const u8* bytes = PrivTake(TAG_CHAR, 1);
	if (!bytes)
		return false;
	aValueOut = s8(bytes[0]);
	PrivAdvance(1);
	return true;
}

bool QN_ReadMessage::ReadUChar(u8& aValueOut)
{
	const u8* bytes = PrivTake(TAG_UCHAR, 1);
	if (!bytes)
		return false;
	aValueOut = bytes[0];
	PrivAdvance(1);
	return true;
}

bool QN_ReadMessage::ReadShort(s16& aValueOut)
{
	const u8* bytes = PrivTake(TAG_SHORT, 2);
	if (!bytes)
		return false;
	aValueOut = s16(QC_LoadU16LE(bytes));
	PrivAdvance(2);
	return true;
}

bool QN_ReadMessage::ReadUShort(u16& aValueOut)
{
	const u8* bytes = PrivTake(TAG_USHORT, 2);
	if (!bytes)
		return false;
	aValueOut = QC_LoadU16LE(bytes);
	PrivAdvance(2);
	return true;
}

bool QN_ReadMessage::ReadInt(s32& aValueOut)
{
	const u8* bytes = PrivTake(TAG_INT, 4);
	if (!bytes)
		return false;
	aValueOut = s32(QC_LoadU32LE(bytes));
	PrivAdvance(4);
	return true;
}

bool QN_ReadMessage::ReadUInt(u32& aValueOut)
{
	const u8* bytes = PrivTake(TAG_UINT, 4);
	if (!bytes)
		return false;
	aValueOut = QC_LoadU32LE(bytes);
	PrivAdvance(4);
	return true;
}

bool QN_ReadMessage::ReadInt64(s64& aValueOut)
{
	const u8* bytes = PrivTake(TAG_INT64, 8);
	if (!bytes)
		return false;
	aValueOut = s64(u64(QC_LoadU32LE(bytes)) | (u64(QC_LoadU32LE(bytes + 4)) << 32));
	PrivAdvance(8);
	return true;
}

bool QN_ReadMessage::ReadUInt64(u64& aValueOut)
{
	const u8* bytes = PrivTake(TAG_UINT64, 8);
	if (!bytes)
		return false;
	aValueOut = u64(QC_LoadU32LE(bytes)) | (u64(QC_LoadU32LE(bytes + 4)) << 32);
	PrivAdvance(8);
	return true;
}

bool QN_ReadMessage::ReadFloat(f32& aValueOut)
{
	const u8* bytes = PrivTake(TAG_FLOAT, 4);
	if (!bytes)
		return false;
	u32 bits = QC_LoadU32LE(bytes);
	aValueOut = std::bit_cast<f32>(bits);
	PrivAdvance(4);
	// Without the sign bit, the bit patterns of floats order by magnitude. Below 0x00800000 lie
	// the denormals and from 0x7F800000 up lie infinity and the NaNs. The last comparison is the
	// tightest upper bound: 1.0 (0x3F800000) passes, while anything above 0x7F000000 fails. A
	// failing value has already been stored and consumed.
	u32 magnitude = bits & 0x7FFFFFFF;
	bool denormalFlag = magnitude > 0 && magnitude < 0x00800000;
	return !denormalFlag && magnitude < 0x7F800000 && magnitude <= 0x7F000000;
}

bool QN_ReadMessage::ReadAngle(f32& aRadiansOut)
{
	const u8* bytes = PrivTake(TAG_ANGLE, 2);
	if (!bytes)
		return false;
	// Maps 0 to -8 and 65535 to about 8; 32768 comes out just above 0.
	aRadiansOut = f32(QC_LoadU16LE(bytes)) * ANGLE_STEP - 8.0f;
	PrivAdvance(2);
	return true;
}

bool QN_ReadMessage::ReadPackedPosition(QC_Vector3f& aPositionOut)
{
	const u8* bytes = PrivTake(TAG_PACKED_POSITION, 6);
	if (!bytes)
		return false;
	// There is no offset as there is for angles, so each coordinate runs from 0 to about 1536 and
	// cannot be negative.
	aPositionOut.x = f32(QC_LoadU16LE(bytes)) * POSITION_STEP;
	aPositionOut.y = f32(QC_LoadU16LE(bytes + 2)) * POSITION_STEP;
	aPositionOut.z = f32(QC_LoadU16LE(bytes + 4)) * POSITION_STEP;
	PrivAdvance(6);
	return true;
}

bool QN_ReadMessage::ReadVector2(QC_Vector2f& aValueOut)
{
	const u8* bytes = PrivTake(TAG_VECTOR2, 8);
	if (!bytes)
		return false;
	aValueOut.x = QC_LoadF32LE(bytes);
	aValueOut.y = QC_LoadF32LE(bytes + 4);
	PrivAdvance(8);
	return true;
}

bool QN_ReadMessage::ReadVector3(QC_Vector3f& aValueOut)
{
	const u8* bytes = PrivTake(TAG_VECTOR3, 12);
	if (!bytes)
		return false;
	aValueOut.x = QC_LoadF32LE(bytes);
	aValueOut.y = QC_LoadF32LE(bytes + 4);
	aValueOut.z = QC_LoadF32LE(bytes + 8);
	PrivAdvance(12);
	return true;
}

bool QN_ReadMessage::ReadRawData(void* aBuffer, s32 aMaxLength, u16* aLengthOut)
{
	const u8* bytes = PrivTake(TAG_RAW_DATA, 2);
	if (!bytes)
		return false;
	u16 count = QC_LoadU16LE(bytes);
	// The count is consumed; the block stays unless all of it is there.
	myReadOffset = u16(myReadOffset + 2);
	if (aMaxLength != -1 && s32(count) > aMaxLength)
		return false;
	if (PrivLeft() < count)
		return false;
	if (aBuffer && count > 0)
		std::memcpy(aBuffer, myCurrentPacket->GetPayload() + myReadOffset, count);
	if (aLengthOut)
		*aLengthOut = count;
	// Also run for a count of 0, where it still moves to the next packet if this one is used up.
	PrivAdvance(count);
	return true;
}

bool QN_ReadMessage::ReadBitVector(QC_BitVector& aBitsOut)
{
	const u8* bytes = PrivTake(TAG_BIT_VECTOR, 2);
	if (!bytes)
		return false;
	u16 count = QC_LoadU16LE(bytes);
	myReadOffset = u16(myReadOffset + 2);
	if (PrivLeft() < count)
		return false;
	// The caller sized the vector for its command; more bytes would not fit.
	if (s32(count) > aBitsOut.GetByteCount())
	{
		QC_LOG("Bit vector of %d bytes received for %d bytes", s32(count), aBitsOut.GetByteCount());
		// The whole block is skipped, so the next read starts at the value behind it. A count
		// smaller than the vector is accepted and leaves the vector's remaining bytes as they
		// were.
		PrivAdvance(count);
		return false;
	}
	if (count > 0)
		std::memcpy(aBitsOut.GetData(), myCurrentPacket->GetPayload() + myReadOffset, count);
	PrivAdvance(count);
	return true;
}

// The count is in characters, not bytes, and no type tag is checked in front of it. A stored 0
// reads the same as no count pending.
bool QN_ReadMessage::PeekStringLength()
{
	if (!myCurrentPacket && !NextPacket())
		return false;
	if (PrivLeft() < 2)
		return false;
	myPendingStringLength = QC_LoadU16LE(myCurrentPacket->GetPayload() + myReadOffset);
	myReadOffset = u16(myReadOffset + 2);
	return true;
}

// Reports two kinds of failure through aCountOut: 0 means that no count could be read or that it
// was zero, anything else means that the packet holds too few bytes. In the second case the count
// stays pending, because only the string reads reset it after success.
template <typename Unit>
const u8* QN_ReadMessage::PrivTakeString(u32 aUnitSize, u16& aCountOut)
{
	aCountOut = 0;
	if (myPendingStringLength == 0 && !PeekStringLength())
		return nullptr;
	aCountOut = myPendingStringLength;
	if (aCountOut == 0 || !myCurrentPacket || PrivLeft() < u32(aCountOut) * aUnitSize)
		return nullptr;
	return myCurrentPacket->GetPayload() + myReadOffset;
}

bool QN_ReadMessage::ReadString(QC_Str<char, 0>& aTextOut)
{
	u16 count = 0;
	const u8* bytes = PrivTakeString<char>(1, count);
	if (!bytes)
	{
		if (count == 0)
			aTextOut = "";
		return false;
	}
	u32 length = 0;
	// The last counted character is never taken, as it is the terminator's place. A count of 6
	// over "hello" and its zero gives 5 characters; a count of 3 over "abc" gives "ab".
	while (length + 1 < count && bytes[length] != 0)
		++length;
	aTextOut = "";
	aTextOut.AppendCount(s32(length), reinterpret_cast<const char*>(bytes));
	myPendingStringLength = 0;
	PrivAdvance(count);
	return true;
}

bool QN_ReadMessage::ReadLocString(QC_Str<char16_t, 0>& aTextOut)
{
	u16 count = 0;
	const u8* bytes = PrivTakeString<char16_t>(2, count);
	if (!bytes)
	{
		if (count == 0)
			aTextOut = u"";
		return false;
	}
	u32 length = 0;
	// Same rule as in ReadString, but counted in 2-byte units, which are loaded bytewise in
	// little-endian order.
	while (length + 1 < count && QC_LoadU16LE(bytes + 2 * length) != 0)
		++length;
	aTextOut = u"";
	aTextOut.Reserve(length);
	char16_t* text = aTextOut.GetBuffer();
	for (u32 i = 0; i < length; ++i)
		text[i] = char16_t(QC_LoadU16LE(bytes + 2 * i));
	aTextOut.SetLength(length);
	myPendingStringLength = 0;
	PrivAdvance(u32(count) * 2);
	return true;
}

bool QN_ReadMessage::ReadStringChars(char* aBuffer, u32 aCapacity)
{
	u16 count = 0;
	const u8* bytes = PrivTakeString<char>(1, count);
	// A string too long for the buffer is left unread with its count still pending, so the caller
	// can try again with a larger one.
	if (bytes && count > aCapacity)
		bytes = nullptr;
	if (!bytes)
	{
		if ((count == 0 || count > aCapacity) && aBuffer && aCapacity > 0)
			aBuffer[0] = 0;
		return false;
	}
	std::memcpy(aBuffer, bytes, count);
	// The count is at least 1 here, since PrivTakeString returns null for 0, so the index cannot
	// fall below the buffer.
	aBuffer[count - 1] = 0;
	myPendingStringLength = 0;
	PrivAdvance(count);
	return true;
}

bool QN_ReadMessage::ReadLocStringChars(char16_t* aBuffer, u32 aCapacity)
{
	u16 count = 0;
	const u8* bytes = PrivTakeString<char16_t>(2, count);
	// Unlike ReadStringChars, a failure here leaves aBuffer untouched.
	if (!bytes || count > aCapacity)
		return false;
	for (u32 i = 0; i < count; ++i)
		aBuffer[i] = char16_t(QC_LoadU16LE(bytes + 2 * i));
	aBuffer[count - 1] = 0;
	myPendingStringLength = 0;
	PrivAdvance(u32(count) * 2);
	return true;
}
