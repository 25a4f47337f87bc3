/*
 * Packs values into pooled packets and sends them through a stream, raw or deflated. The public
 * writers pass their bytes to one of three private ones, for plain values, counted blocks and
 * strings, and each of these asks PrivMakeRoom for space before it appends. When space runs out,
 * WriteOverflow closes the packet and carries the current command over, starting at the offset
 * that WriteDelimiter recorded. SendMe walks the finished packets and then the current one, or
 * leaves that to PrivSendCompressed, which uses one deflate stream and a per-thread batch buffer.
 */
#include "QN_WriteMessage.h"

#include "QC_BitVector.h"
#include "QC_ByteReader.h"
#include "QC_Compression.h"
#include "QC_Debug.h"
#include "QC_Memory.h"
#include "QC_Str.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"
#include "QN_Packet.h"

#include <zlib.h>

#include <bit>
#include <cstring>

namespace
{
	// The encodings' constants, by their bit patterns.
	const f32 ANGLE_SCALE = std::bit_cast<f32>(0x457FFFFDu);    // 4095.9993
	const f32 POSITION_SCALE = std::bit_cast<f32>(0x422AAAA9u); // 42.66666

	// A packet header can say no more than this, and a sender stays below it.
	constexpr u32 MAX_SENT_PACKET = 16384;

	// The compression batch of one send: packets behind each other, each with
	// its own header. One per thread.
	constexpr u32 BATCH_SIZE = 65536;

	// Get allocates on a thread's first compressed send and reuses the block afterwards; it is
	// freed when the thread ends, so the pointer must not outlive the thread.
	struct BatchBuffer
	{
		u8* myBytes = nullptr;
		~BatchBuffer() { QC_Free(myBytes); }
		u8* Get()
		{
			if (!myBytes)
				myBytes = static_cast<u8*>(QC_Malloc(BATCH_SIZE));
			return myBytes;
		}
	};
	thread_local BatchBuffer ourBatch;

	// Float to integer as the processor truncates it: a value that no 32-bit
	// integer holds (NaN included) gives 0x80000000. The low 16 bits are kept.
	u16 TruncateLow16(f32 aValue)
	{
		// The test is negated so that NaN, for which both comparisons are false, ends up here too.
		// The cast below would be undefined for these values, and the low 16 bits of 0x80000000
		// are 0.
		if (!(aValue > -2147483648.0f && aValue < 2147483648.0f))
			return 0;
		return u16(u32(s32(aValue)));
	}

	// One deflate stream for all packets of one send.
	class Deflater
	{
	public:
		~Deflater()
		{
			if (myOpenFlag)
				deflateEnd(&myStream);
		}
		int Open()
		{
			std::memset(&myStream, 0, sizeof(myStream));
			myStream.zalloc = QC_ZlibAlloc;
			myStream.zfree = QC_ZlibFree;
			int result = deflateInit2(&myStream, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
			myOpenFlag = result == Z_OK;
			return result;
		}
		// Deflates aSize bytes into aRoom bytes as one finished stream; the
		// compressed size, or -1 when the room did not suffice.
		s32 Deflate(const u8* aSource, u32 aSize, u8* aOut, u32 aRoom)
		{
			// The reset drops the previous packet's history but keeps the allocated state, so each
			// packet can be inflated by itself. It also clears what a call that ran out of room
			// left behind.
			deflateReset(&myStream);
			myStream.next_in = const_cast<Bytef*>(aSource);
			myStream.avail_in = aSize;
			myStream.next_out = aOut;
			myStream.avail_out = aRoom;
			if (deflate(&myStream, Z_FINISH) != Z_STREAM_END)
				return -1;
			return s32(aRoom - myStream.avail_out);
		}

	private:
		z_stream myStream;
		bool myOpenFlag = false;
	};
}

QN_WriteMessage::QN_WriteMessage(u32 aCapacity)
	: myCapacity(aCapacity > MAX_CAPACITY ? MAX_CAPACITY : aCapacity)
{
}

QN_WriteMessage::~QN_WriteMessage()
{
	Clear();
}

// The shift by 8 makes angles from -8 upwards non-negative. The scale lies just under 4096, so
// even 8 gives 65535.99 and is kept as 65535 instead of wrapping to 0; an angle of 0 gives 32767.
u16 QN_WriteMessage::EncodeAngle(f32 aRadians)
{
	return TruncateLow16((aRadians + 8.0f) * ANGLE_SCALE);
}

// Without a shift, 100 is stored as 4266, while a negative coordinate wraps: -1 is stored as
// 65494.
u16 QN_WriteMessage::EncodePositionCoordinate(f32 aCoordinate)
{
	return TruncateLow16(aCoordinate * POSITION_SCALE);
}

void QN_WriteMessage::PrivMakeRoom(u32 aNeed)
{
	if (!myCurrentPacket)
		myCurrentPacket = QN_PacketPool::Get(myCapacity);
	// Two bytes of the capacity belong to the header. With a capacity of 1364 the payload may
	// reach 1361 bytes; a write that would bring it to 1362 or more starts a new packet.
	if (myCurrentPacket->GetLength() + aNeed >= myCapacity - 2)
		WriteOverflow(aNeed);
}

// With capacity 1364, a command begun at 1300, a length of 1350 and 14 bytes needed, 50 bytes
// move: the old packet ends at 1300 and the new one will hold 64.
void QN_WriteMessage::WriteOverflow(u32 aNeed)
{
	u32 length = myCurrentPacket->GetLength();
	u32 offset = myDelimiterOffset <= length ? myDelimiterOffset : length;
	u32 moved = length - offset;
	if (moved + aNeed >= myCapacity - 2)
	{
		QC_LOG("QN_WriteMessage::WriteOverflow(): Cannot create new packet, command data is larger than maximum buffer size\n\n"
			   "Delimiter: %d\nData length: %d\nMaximum buffer size: %d\n\nTHIS IS AN APPLICATION PROTOCOL DESIGN ERROR!",
			s32(myDelimiter), s32(moved + aNeed), s32(myCapacity - 2));
	}
	QN_Packet* packet = QN_PacketPool::Get(myCapacity);
	// The tail is copied before the old packet is truncated. If the command began at offset 0, the
	// old packet ends up empty but still joins the list; sending skips it.
	packet->AppendData(moved, myCurrentPacket->GetPayload() + offset);
	myCurrentPacket->Truncate(offset);
	myTotalSize += s32(myCurrentPacket->GetLength() + QN_Packet::HEADER_SIZE);
	myFinishedPackets.Add(myCurrentPacket);
	myCurrentPacket = packet;
	myDelimiterOffset = 0;
}

// Tag and value are joined first, so one room check covers both and no packet ends between them.
// The buffer takes values of at most 12 bytes, which WriteVector3 uses in full; a larger value
// type needs a larger buffer.
void QN_WriteMessage::PrivWriteValue(u16 aTag, const void* aBytes, u32 aSize)
{
	u8 bytes[2 + 12];
	u32 size = 0;
	if (myTypeCheckedFlag)
	{
		QC_StoreU16LE(bytes, aTag);
		size = 2;
	}
	std::memcpy(bytes + size, aBytes, aSize);
	size += aSize;
	PrivMakeRoom(size);
	myCurrentPacket->AppendData(size, bytes);
}

void QN_WriteMessage::WriteDelimiter(u16 aDelimiter)
{
	if (!myCurrentPacket)
		myCurrentPacket = QN_PacketPool::Get(myCapacity);
	myDelimiter = aDelimiter;
	// Recorded before the delimiter's own bytes go in, so an overflow carries the delimiter along
	// with its values. If the delimiter itself does not fit, 0 bytes move and it opens the new
	// packet.
	myDelimiterOffset = u16(myCurrentPacket->GetLength());
	u8 bytes[2];
	QC_StoreU16LE(bytes, aDelimiter);
	PrivWriteValue(TAG_DELIMITER, bytes, 2);
}

void QN_WriteMessage::WriteBool(bool aValue)
{
	u8 byte = aValue ? 1 : 0;
	PrivWriteValue(TAG_BOOL, &byte, 1);
}

void QN_WriteMessage::WriteChar(s8 aValue)
{
	u8 byte = u8(aValue);
	PrivWriteValue(TAG_CHAR, &byte, 1);
}

void QN_WriteMessage::WriteUChar(u8 aValue)
{
	PrivWriteValue(TAG_UCHAR, &aValue, 1);
}

void QN_WriteMessage::WriteShort(s16 aValue)
{
	u8 bytes[2];
	QC_StoreU16LE(bytes, u16(aValue));
	PrivWriteValue(TAG_SHORT, bytes, 2);
}

void QN_WriteMessage::WriteUShort(u16 aValue)
{
	u8 bytes[2];
	QC_StoreU16LE(bytes, aValue);
	PrivWriteValue(TAG_USHORT, bytes, 2);
}

void QN_WriteMessage::WriteInt(s32 aValue)
{
	u8 bytes[4];
	QC_StoreU32LE(bytes, u32(aValue));
	PrivWriteValue(TAG_INT, bytes, 4);
}

void QN_WriteMessage::WriteUInt(u32 aValue)
{
	u8 bytes[4];
	QC_StoreU32LE(bytes, aValue);
	PrivWriteValue(TAG_UINT, bytes, 4);
}

void QN_WriteMessage::WriteInt64(s64 aValue)
{
	u8 bytes[8];
	// The low half goes first: 0x0000000100000002 is sent as 02 00 00 00 01 00 00 00.
	QC_StoreU32LE(bytes, u32(u64(aValue)));
	QC_StoreU32LE(bytes + 4, u32(u64(aValue) >> 32));
	PrivWriteValue(TAG_INT64, bytes, 8);
}

void QN_WriteMessage::WriteUInt64(u64 aValue)
{
	u8 bytes[8];
	QC_StoreU32LE(bytes, u32(aValue));
	QC_StoreU32LE(bytes + 4, u32(aValue >> 32));
	PrivWriteValue(TAG_UINT64, bytes, 8);
}

void QN_WriteMessage::WriteFloat(f32 aValue)
{
	u8 bytes[4];
	QC_StoreF32LE(bytes, aValue);
	PrivWriteValue(TAG_FLOAT, bytes, 4);
}

void QN_WriteMessage::WriteAngle(f32 aRadians)
{
	u8 bytes[2];
	QC_StoreU16LE(bytes, EncodeAngle(aRadians));
	PrivWriteValue(TAG_ANGLE, bytes, 2);
}

void QN_WriteMessage::WritePackedPosition(const QC_Vector3f& aPosition)
{
	u8 bytes[6];
	QC_StoreU16LE(bytes, EncodePositionCoordinate(aPosition.x));
	QC_StoreU16LE(bytes + 2, EncodePositionCoordinate(aPosition.y));
	QC_StoreU16LE(bytes + 4, EncodePositionCoordinate(aPosition.z));
	PrivWriteValue(TAG_PACKED_POSITION, bytes, 6);
}

void QN_WriteMessage::WriteVector2(const QC_Vector2f& aValue)
{
	u8 bytes[8];
	QC_StoreF32LE(bytes, aValue.x);
	QC_StoreF32LE(bytes + 4, aValue.y);
	PrivWriteValue(TAG_VECTOR2, bytes, 8);
}

void QN_WriteMessage::WriteVector3(const QC_Vector3f& aValue)
{
	u8 bytes[12];
	QC_StoreF32LE(bytes, aValue.x);
	QC_StoreF32LE(bytes + 4, aValue.y);
	QC_StoreF32LE(bytes + 8, aValue.z);
	PrivWriteValue(TAG_VECTOR3, bytes, 12);
}

void QN_WriteMessage::PrivWriteCounted(u16 aTag, const void* aData, u16 aCount)
{
	u32 tagSize = myTypeCheckedFlag ? 2 : 0;
	PrivMakeRoom(tagSize + 2 + aCount);
	// All or nothing: a block that does not fit leaves no count behind.
	u16 header = myCurrentPacket->GetHeader();
	u8 bytes[4];
	QC_StoreU16LE(bytes, aTag);
	// Without type checking tagSize is 0, so the count overwrites the tag just stored and only 2
	// bytes are appended.
	QC_StoreU16LE(bytes + tagSize, aCount);
	// The header carries the packet's length, so restoring the saved one drops what was appended
	// since. For an empty block aData is not read.
	if (!myCurrentPacket->AppendData(tagSize + 2, bytes) || (aCount > 0 && !myCurrentPacket->AppendData(aCount, aData)))
		myCurrentPacket->SetHeader(header);
}

void QN_WriteMessage::WriteRawData(const void* aData, u16 aLength)
{
	PrivWriteCounted(TAG_RAW_DATA, aData, aLength);
}

void QN_WriteMessage::WriteBitVector(const QC_BitVector& aBits)
{
	s32 count = aBits.GetByteCount();
	if (count > 0xFFFF)
	{
		QC_LOG("Bit vector of %d bytes cut to 65535", count);
		count = 0xFFFF;
	}
	PrivWriteCounted(TAG_BIT_VECTOR, aBits.GetData(), u16(count));
}

void QN_WriteMessage::PrivWriteStringBytes(const void* aUnits, u16 aCount, u32 aUnitSize)
{
	// Room for the count and all units is requested at once, so the chunks below go into one
	// packet. aCount counts units, not bytes: "abc" with its terminator has count 4 and takes 6
	// bytes narrow or 10 wide.
	PrivMakeRoom(2 + u32(aCount) * aUnitSize);
	u16 header = myCurrentPacket->GetHeader();
	u8 bytes[256];
	QC_StoreU16LE(bytes, aCount);
	bool fitFlag = myCurrentPacket->AppendData(2, bytes);
	const u8* source = static_cast<const u8*>(aUnits);
	u32 left = u32(aCount) * aUnitSize;
	while (fitFlag && left > 0)
	{
		// A full chunk has 256 bytes, an even number, so no 16-bit unit is split between two
		// chunks.
		u32 chunk = left < sizeof(bytes) ? left : u32(sizeof(bytes));
		if (aUnitSize == 1)
		{
			std::memcpy(bytes, source, chunk);
		}
		else
		{
			// UTF-16 units, little-endian whatever the host.
			const char16_t* units = reinterpret_cast<const char16_t*>(source);
			for (u32 i = 0; i < chunk / 2; ++i)
				QC_StoreU16LE(bytes + 2 * i, u16(units[i]));
		}
		fitFlag = myCurrentPacket->AppendData(chunk, bytes);
		source += chunk;
		left -= chunk;
	}
	if (!fitFlag)
		myCurrentPacket->SetHeader(header);
}

void QN_WriteMessage::WriteString(const char* aText)
{
	const char* text = aText ? aText : "";
	size_t length = std::strlen(text);
	// The limit is one under 65535 because the terminator is counted too and length + 1 must fit
	// in a u16.
	if (length > 0xFFFE)
	{
		QC_LOG("String of %u characters cut to 65534", u32(length));
		length = 0xFFFE;
	}
	// The characters and a terminator, which the source may lack after a cut.
	if (length == std::strlen(text))
	{
		PrivWriteStringBytes(text, u16(length + 1), 1);
		return;
	}
	QC_Str<char> cut;
	cut.AppendCount(s32(length), text);
	PrivWriteStringBytes(cut.GetText(), u16(length + 1), 1);
}

void QN_WriteMessage::WriteLocString(const QC_Str<char16_t, 0>& aText)
{
	u32 length = aText.GetLength();
	if (length == 0)
	{
		const char16_t empty = 0;
		PrivWriteStringBytes(&empty, 1, 2);
		return;
	}
	WriteLocStringChars(aText.GetText(), u16(length > 0xFFFE ? 0xFFFE : length));
}

void QN_WriteMessage::WriteLocStringChars(const char16_t* aText, u16 aLength)
{
	// A null pointer is sent as count 1 and one zero unit, whatever aLength says.
	if (!aText)
	{
		const char16_t empty = 0;
		PrivWriteStringBytes(&empty, 1, 2);
		return;
	}
	PrivWriteStringBytes(aText, u16(aLength + 1), 2);
}

QN_ConnectionStatus QN_WriteMessage::SendMe(QN_IWriteableDataStream& aStream, bool aNoCompressionFlag)
{
	// Nothing written: nothing to send.
	if (!myCurrentPacket)
		return QN_CONN_NODATA;
	bool sentFlag = false;
	if (GetCompression() && !aNoCompressionFlag)
	{
		QN_ConnectionStatus status = PrivSendCompressed(aStream, sentFlag);
		if (status != QN_CONN_OK)
			return status;
		return sentFlag ? QN_CONN_OK : QN_CONN_NODATA;
	}
	u16 typeBit = myTypeCheckedFlag ? QN_Packet::TYPE_CHECKED_BIT : 0;
	s32 count = myFinishedPackets.Count();
	// The index one past the finished packets stands for the current packet, which therefore goes
	// last.
	for (s32 i = 0; i <= count; ++i)
	{
		QN_Packet* packet = i < count ? myFinishedPackets[i] : myCurrentPacket;
		u32 length = packet->GetLength();
		if (length == 0)
			continue;
		if (length + 2 >= MAX_SENT_PACKET)
		{
			QC_LOG("SIZE OF MESSAGE TOO LARGE. YOU HAVE A PROTOCOL ERROR.");
			return QN_CONN_BROKEN;
		}
		packet->SetHeader(u16(length | typeBit));
		QN_ConnectionStatus status = aStream.Send(packet->GetBuffer(), length + 2);
		if (status != QN_CONN_OK)
			return status;
		sentFlag = true;
	}
	return sentFlag ? QN_CONN_OK : QN_CONN_NODATA;
}

// Puts as many packets into one Send as the limit allows, each deflated separately. The result is
// QN_CONN_OK even when all packets were empty, so the caller needs aSentFlag to tell that nothing
// went out.
QN_ConnectionStatus QN_WriteMessage::PrivSendCompressed(QN_IWriteableDataStream& aStream, bool& aSentFlag)
{
	Deflater deflater;
	int result = deflater.Open();
	if (result != Z_OK)
	{
		QC_LOG("Could not init compression subsystem (%u).", u32(result));
		return QN_CONN_BROKEN;
	}
	u8* batch = ourBatch.Get();
	u16 typeBit = myTypeCheckedFlag ? QN_Packet::TYPE_CHECKED_BIT : 0;
	u32 limit = myCurrentPacket->GetCapacity() - 2;
	u32 size = 0;
	s32 count = myFinishedPackets.Count();
	for (s32 i = 0; i <= count; ++i)
	{
		QN_Packet* packet = i < count ? myFinishedPackets[i] : myCurrentPacket;
		u32 length = packet->GetLength();
		if (length == 0)
			continue;
		if (length + 2 >= MAX_SENT_PACKET)
		{
			QC_LOG("SIZE OF MESSAGE TOO LARGE. YOU HAVE A PROTOCOL ERROR.");
			return QN_CONN_BROKEN;
		}
		// Runs at most twice per packet: one that does not fit behind others is tried again after
		// the batch was sent, and if it fails in an empty batch too, it goes out alone and
		// uncompressed. Either way the packets keep their order.
		for (;;)
		{
			// Two bytes are kept for the header: with a limit of 1362 and 1000 bytes batched, 360
			// remain. The comparison prevents unsigned wraparound when the batch is nearly full.
			u32 room = limit > size + 2 ? limit - size - 2 : 0;
			s32 packed = deflater.Deflate(packet->GetPayload(), length, batch + size + 2, room);
			if (packed >= 0)
			{
				if (u32(packed) < length + 2)
				{
					QC_StoreU16LE(batch + size, u16(u32(packed) | QN_Packet::COMPRESSED_BIT | typeBit));
					size += u32(packed) + 2;
				}
				else
				{
					// Deflating has made the packet larger: 10 bytes that became 18 go out raw, as
					// 12 with the header. The copy needs no room check, since the larger form has
					// just fitted.
					QC_StoreU16LE(batch + size, u16(length | typeBit));
					std::memcpy(batch + size + 2, packet->GetPayload(), length);
					size += length + 2;
				}
				break;
			}
			if (size > 0)
			{
				QN_ConnectionStatus status = aStream.Send(batch, size);
				if (status != QN_CONN_OK)
					return status;
				aSentFlag = true;
				size = 0;
				continue;
			}
			QC_LOG("fallback to uncompressed");
			packet->SetHeader(u16(length | typeBit));
			QN_ConnectionStatus status = aStream.Send(packet->GetBuffer(), length + 2);
			if (status != QN_CONN_OK)
				return status;
			aSentFlag = true;
			break;
		}
	}
	if (size > 0)
	{
		QN_ConnectionStatus status = aStream.Send(batch, size);
		if (status != QN_CONN_OK)
			return status;
		aSentFlag = true;
	}
	return QN_CONN_OK;
}
