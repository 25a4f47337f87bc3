// Builds an outgoing message in pooled packets and sends it to a byte sink,
// each packet optionally as its own zlib stream.
//
// Value encodings (little-endian, each behind its type tag when the message
// is type-checked; strings never carry a tag):
//
//   value            tag   bytes after the tag
//   delimiter        DL    u16 command number
//   bool             BL    u8 0 or 1
//   char / uchar     CH/UC 8 bits
//   short / ushort   SH/US 16 bits
//   int / uint       IN/UI 32 bits
//   int64 / uint64   I6/U6 64 bits
//   float            FL    IEEE single
//   angle            AN    u16 truncate((x + 8) * 4095.9993), x in [-8, 8)
//   packed position  P3    3 x u16 truncate(c * 42.66666), c in [0, 1536)
//   vector2/vector3  V2/V3 2 or 3 singles
//   raw data         RD    u16 byte count n, n bytes
//   bit vector       BV    u16 byte count n, n bytes of bits
//   narrow string    -     u16 count n (terminator included), n bytes
//   wide string      -     u16 count n (terminator included), n UTF-16LE units
//
// A command that does not fit the rest of its packet moves, with the bytes of
// it already written, to a fresh packet; a command larger than a whole packet
// is a protocol design error: it is logged and cut short. One thread at a time.
#pragma once

#include "QC_StrFwd.h"
#include "QC_Types.h"
#include "QN_Message.h"

class QC_BitVector;
class QC_Vector2f;
template <typename T>
class QC_Vector3;
typedef QC_Vector3<float> QC_Vector3f;

class QN_WriteMessage : public QN_Message, public QN_SendFormat
{
public:
	// The largest capacity a packet header can describe (14 length bits) and
	// a sender may use: a payload stays below 16382 bytes.
	static constexpr u32 MAX_CAPACITY = 16383;

	// aCapacity: bytes per packet, header included (1364 for most game
	// traffic); cut to MAX_CAPACITY.
	explicit QN_WriteMessage(u32 aCapacity);
	~QN_WriteMessage() override;

	// Starts a command.
	void WriteDelimiter(u16 aDelimiter);
	// Written as 1 for any true value.
	void WriteBool(bool aValue);
	void WriteChar(s8 aValue);
	void WriteUChar(u8 aValue);
	void WriteShort(s16 aValue);
	void WriteUShort(u16 aValue);
	void WriteInt(s32 aValue);
	void WriteUInt(u32 aValue);
	void WriteInt64(s64 aValue);
	void WriteUInt64(u64 aValue);
	void WriteFloat(f32 aValue);
	void WriteAngle(f32 aRadians);
	void WritePackedPosition(const QC_Vector3f& aPosition);
	void WriteVector2(const QC_Vector2f& aValue);
	void WriteVector3(const QC_Vector3f& aValue);
	void WriteRawData(const void* aData, u16 aLength);
	// The vector's bytes (no more than 65535 of them).
	void WriteBitVector(const QC_BitVector& aBits);
	// A null string is written as the empty string.
	void WriteString(const char* aText);
	void WriteLocString(const QC_Str<char16_t, 0>& aText);
	// aLength characters and the one at index aLength as the terminator.
	void WriteLocStringChars(const char16_t* aText, u16 aLength);

	// Sends every packet in order; the message keeps them (it can be sent
	// again). QN_CONN_NODATA when nothing was sent (nothing written), else the
	// first status other than QN_CONN_OK that the sink returned, else
	// QN_CONN_OK.
	QN_ConnectionStatus SendMe(QN_IWriteableDataStream& aStream, bool aNoCompressionFlag) override;

	u32 GetCapacity() const { return myCapacity; }

	// The 16-bit forms of the angle and the packed position's coordinates.
	static u16 EncodeAngle(f32 aRadians);
	static u16 EncodePositionCoordinate(f32 aCoordinate);

private:
	// Starts a packet when there is none, and moves the current command on
	// when aNeed more bytes would not fit.
	void PrivMakeRoom(u32 aNeed);
	// Tag (when type-checked) and value bytes of one value.
	void PrivWriteValue(u16 aTag, const void* aBytes, u32 aSize);
	void PrivWriteCounted(u16 aTag, const void* aData, u16 aCount);
	void PrivWriteStringBytes(const void* aUnits, u16 aCount, u32 aUnitSize);
	void WriteOverflow(u32 aNeed);
	QN_ConnectionStatus PrivSendCompressed(QN_IWriteableDataStream& aStream, bool& aSentFlag);

	u32 myCapacity;
};
