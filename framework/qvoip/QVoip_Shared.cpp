/*
 * Frames and unframes voice chat packets. Both directions rest on one table of magic ids and fixed
 * sizes: the writer's public methods work out a payload size and go through PrivBegin, which
 * reserves the packet and writes its header, while the reader's Init checks that header and
 * derives the packet's size. Once Init has succeeded and the packet is complete, the Read methods
 * consume the payload through Take, which moves one shared position forward, so reads must follow
 * the field order on the wire.
 */
#include "QVoip_Shared.h"

#include "QC_Debug.h"

#include <cstring>

namespace
{
	struct QVoip_TypeRow
	{
		const char* myMagic;
		// Includes the 7 header bytes, so 7 means no payload; for types 9, 17 and 18 it covers the
		// fixed int32 fields but not the counted bytes.
		s32 mySize;
	};

	// Indexed by type 1..18.
	const QVoip_TypeRow ourTypeRows[] = {
		{nullptr, 0},
		{"DEF", 15},
		{"GHI", 7},
		{"JKL", 11},
		{"MNO", 11},
		{"PQR", 11},
		{"STU", 8},
		{"VWX", 7},
		{"YZW", 7},
		{"WXY", 11},
		{"abc", 11},
		{"def", 12},
		{"ghi", 12},
		{"jkl", 15},
		{"mno", 7},
		{"pqr", 7},
		{"stu", 7},
		{"vwx", 15},
		{"yzw", 11},
	};
	constexpr s32 NUM_TYPE_ROWS = s32(sizeof(ourTypeRows) / sizeof(ourTypeRows[0]));

	bool QVoip_IsTableType(s32 aType)
	{
		// Row 0 only lets a type index the table directly, so type 0 is refused.
		return aType >= 1 && aType < NUM_TYPE_ROWS;
	}
}

const char* QVoip_PacketTypes::GetMagicNumberString(s32 aType)
{
	if (IsAudio(aType))
		return "ABC";
	if (!QVoip_IsTableType(aType))
	{
		QC_ERROR("Unknown QVoip_PacketTypes");
		return nullptr;
	}
	return ourTypeRows[aType].myMagic;
}

s32 QVoip_PacketTypes::GetPacketSize(s32 aType)
{
	// The 8 is the 7 header bytes plus the 1 taken off the stored length: type 0x80 gives 8 bytes,
	// 0xFF gives 135.
	if (IsAudio(aType))
		return (aType & 0x7F) + 8;
	if (!QVoip_IsTableType(aType))
	{
		QC_ERROR("Unknown QVoip_PacketTypes");
		return 0;
	}
	return ourTypeRows[aType].mySize;
}

bool QVoip_PacketWriter::PrivBegin(u8 aType, s32 aPayloadBytes, QC_ByteWriter& aWriterOut)
{
	const char* magic = QVoip_PacketTypes::GetMagicNumberString(aType);
	// These checks come before any byte is written or myLength moves, so a refused packet leaves
	// the buffer as it was. With 4090 bytes in use 6 are free, and even an empty packet is
	// refused.
	if (!magic || aPayloadBytes < 0 || QVoip_PacketTypes::HEADER_SIZE + aPayloadBytes > GetFree())
		return false;
	aWriterOut = QC_ByteWriter(myBuffer + myLength, u32(QVoip_PacketTypes::HEADER_SIZE + aPayloadBytes));
	aWriterOut.WriteBytes(magic, 3);
	aWriterOut.WriteU8(aType);
	aWriterOut.WriteBytes(magic, 3);
	// The payload is claimed before it is filled, so the caller must then write exactly
	// aPayloadBytes: WriteInt32Byte claims 5 and writes 4 + 1.
	myLength += QVoip_PacketTypes::HEADER_SIZE + aPayloadBytes;
	return true;
}

bool QVoip_PacketWriter::WriteEmpty(u8 aType)
{
	QC_ByteWriter writer(nullptr, 0);
	return PrivBegin(aType, 0, writer);
}

bool QVoip_PacketWriter::WriteU8(u8 aType, u8 aValue)
{
	QC_ByteWriter writer(nullptr, 0);
	if (!PrivBegin(aType, 1, writer))
		return false;
	writer.WriteU8(aValue);
	return true;
}

bool QVoip_PacketWriter::WriteInt32(u8 aType, s32 aValue)
{
	QC_ByteWriter writer(nullptr, 0);
	if (!PrivBegin(aType, 4, writer))
		return false;
	writer.WriteS32LE(aValue);
	return true;
}

bool QVoip_PacketWriter::WriteInt32Byte(u8 aType, s32 aValue, u8 aByte)
{
	QC_ByteWriter writer(nullptr, 0);
	if (!PrivBegin(aType, 5, writer))
		return false;
	writer.WriteS32LE(aValue);
	writer.WriteU8(aByte);
	return true;
}

bool QVoip_PacketWriter::WriteTwoInt32(u8 aType, s32 aFirst, s32 aSecond)
{
	QC_ByteWriter writer(nullptr, 0);
	if (!PrivBegin(aType, 8, writer))
		return false;
	writer.WriteS32LE(aFirst);
	writer.WriteS32LE(aSecond);
	return true;
}

bool QVoip_PacketWriter::WriteCounted(u8 aType, const u8* someBytes, s32 aCount)
{
	if (aCount < 0 || aCount > QVoip_PacketTypes::MAX_VARIABLE_BYTES)
		return false;
	QC_ByteWriter writer(nullptr, 0);
	if (!PrivBegin(aType, 4 + aCount, writer))
		return false;
	writer.WriteS32LE(aCount);
	writer.WriteBytes(someBytes, u32(aCount));
	return true;
}

bool QVoip_PacketWriter::WriteText(s32 aSenderId, const u8* someBytes, s32 aCount)
{
	if (aCount < 0 || aCount > QVoip_PacketTypes::MAX_VARIABLE_BYTES)
		return false;
	QC_ByteWriter writer(nullptr, 0);
	if (!PrivBegin(QVoip_PacketTypes::S2C_TEXT, 8 + aCount, writer))
		return false;
	// The count goes before the sender id because Init looks for it at offset 7 in each type with
	// a variable part.
	writer.WriteS32LE(aCount);
	writer.WriteS32LE(aSenderId);
	writer.WriteBytes(someBytes, u32(aCount));
	return true;
}

bool QVoip_PacketWriter::WriteAudio(const u8* someBytes, s32 aCount)
{
	if (aCount < 1 || aCount > QVoip_PacketTypes::MAX_AUDIO_PAYLOAD)
		return false;
	QC_ByteWriter writer(nullptr, 0);
	// 128 bytes give type 0xFF and 1 byte gives 0x80; a count of 0 has no encoding, hence the
	// lower bound of 1.
	if (!PrivBegin(u8(QVoip_PacketTypes::AUDIO | (aCount - 1)), aCount, writer))
		return false;
	writer.WriteBytes(someBytes, u32(aCount));
	return true;
}

bool QVoip_PacketReader::Init(const u8* someData, s32 anAvailable)
{
	myData = someData;
	myAvailable = anAvailable;
	myPosition = QVoip_PacketTypes::HEADER_SIZE;
	myPacketSize = 0;
	myType = 0;
	if (anAvailable < QVoip_PacketTypes::HEADER_SIZE)
		return false;
	myType = someData[3];
	myPacketSize = QVoip_PacketTypes::GetPacketSize(myType);
	// Size 0 marks an unknown type; leaving here also keeps a null magic from reaching memcmp.
	if (myPacketSize == 0)
	{
		QC_ERROR("myPacketSize == %d", myPacketSize);
		return false;
	}
	const char* magic = QVoip_PacketTypes::GetMagicNumberString(myType);
	if (std::memcmp(someData, magic, 3) != 0 || std::memcmp(someData + 4, magic, 3) != 0)
	{
		char got[4] = {char(someData[0]), char(someData[1]), char(someData[2]), 0};
		QC_ERROR("Magic id failed, got %s wanted %s", got, magic);
		return false;
	}
	// With 7 to 10 bytes the count is not there yet; the fixed size of at least 11 then keeps
	// IsComplete false, and Init has to run again when more has arrived. An S2C_TEXT with count 20
	// becomes 15 + 20 = 35 bytes.
	if (anAvailable >= QVoip_PacketTypes::HEADER_SIZE + 4 && QVoip_PacketTypes::HasVariablePart(myType))
	{
		// The count comes from the peer: a negative one or one above what
		// any packet may carry is refused rather than trusted.
		const s32 count = s32(QC_LoadU32LE(someData + QVoip_PacketTypes::HEADER_SIZE));
		if (count < 0 || count > QVoip_PacketTypes::MAX_VARIABLE_BYTES)
		{
			QC_ERROR("Packet type %d carries an invalid count (%d)", s32(myType), count);
			return false;
		}
		myPacketSize += count;
	}
	return true;
}

const u8* QVoip_PacketReader::Take(s32 aCount)
{
	// Taking the smaller bound stops a read from running into the next packet's bytes.
	const s32 end = myPacketSize < myAvailable ? myPacketSize : myAvailable;
	if (aCount < 0 || myPosition + aCount > end)
		return nullptr;
	const u8* at = myData + myPosition;
	myPosition += aCount;
	return at;
}

void QVoip_PacketReader::ReadInt32(s32& aValueOut)
{
	if (const u8* at = Take(4))
		aValueOut = s32(QC_LoadU32LE(at));
}

void QVoip_PacketReader::ReadU8(u8& aValueOut)
{
	if (const u8* at = Take(1))
		aValueOut = *at;
}

void QVoip_PacketReader::ReadBytes(u8* aDestination, s32 aCount)
{
	if (const u8* at = Take(aCount))
		std::memcpy(aDestination, at, size_t(aCount));
}

bool QVoip_PacketReader::AppendAudio(u8* aBuffer, s32& aLength, s32 aCapacity)
{
	const s32 payload = myPacketSize - QVoip_PacketTypes::HEADER_SIZE;
	// On overflow both the audio already queued and this packet's are dropped. Call this on a
	// complete packet with no payload read yet, since aLength advances by the whole payload.
	if (aLength + payload > aCapacity)
	{
		QC_LOG(": BUFFER FULL - FLUSH!");
		aLength = 0;
		return false;
	}
	ReadBytes(aBuffer + aLength, payload);
	aLength += payload;
	return true;
}
