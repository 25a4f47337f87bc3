// Splits received bytes into packets (see QN_Packet.h for the framing and
// QN_WriteMessage.h for the value encodings), inflates the compressed ones
// and hands out the values one by one.
//
// Every read is bounded by the bytes its packet holds: a value that is not
// all there, a wrong type tag, a bool other than 0 or 1, a float that is not
// zero or a normal number, or a count beyond the bytes left fails that read
// (false, the message stays usable) and never touches memory outside the
// packet. A compressed packet is inflated to no more than ten times the
// reader's capacity. One thread at a time.
#pragma once

#include "QC_StrFwd.h"
#include "QC_Types.h"
#include "QN_Message.h"

class QC_BitVector;
class QC_Vector2f;
template <typename T>
class QC_Vector3;
typedef QC_Vector3<float> QC_Vector3f;

class QN_ReadMessage : public QN_Message, public QN_ReceiveFormat
{
public:
	// aCapacity: the largest packet taken, header included; at least the
	// writer's.
	explicit QN_ReadMessage(u32 aCapacity);
	~QN_ReadMessage() override;

	// Clears the message, then takes every whole packet of the bytes; returns
	// the bytes taken (headers included). The bytes of a packet that has not
	// arrived whole stay with the caller, who calls again with more. 0 when a
	// compressed packet does not inflate.
	u32 BuildMe(const void* aData, u32 aLength) override;
	bool AtEnd() override;

	bool ReadDelimiter(u16& aValueOut);
	bool ReadBool(bool& aValueOut);
	bool ReadChar(s8& aValueOut);
	bool ReadUChar(u8& aValueOut);
	bool ReadShort(s16& aValueOut);
	bool ReadUShort(u16& aValueOut);
	bool ReadInt(s32& aValueOut);
	bool ReadUInt(u32& aValueOut);
	bool ReadInt64(s64& aValueOut);
	bool ReadUInt64(u64& aValueOut);
	// Stores the value, then fails unless it is zero or a normal number of
	// magnitude up to 2^127.
	bool ReadFloat(f32& aValueOut);
	bool ReadAngle(f32& aRadiansOut);
	bool ReadPackedPosition(QC_Vector3f& aPositionOut);
	bool ReadVector2(QC_Vector2f& aValueOut);
	bool ReadVector3(QC_Vector3f& aValueOut);
	// aBuffer may be null (the bytes are skipped); aMaxLength -1 takes any
	// count; aLengthOut may be null.
	bool ReadRawData(void* aBuffer, s32 aMaxLength, u16* aLengthOut = nullptr);
	// Fills the vector's bytes; a count beyond its byte count fails.
	bool ReadBitVector(QC_BitVector& aBitsOut);
	// The characters before the first zero; the empty string when the count
	// is 0 (which fails).
	bool ReadString(QC_Str<char, 0>& aTextOut);
	bool ReadLocString(QC_Str<char16_t, 0>& aTextOut);
	// Copies the count's characters into aBuffer of aCapacity characters and
	// forces the last to 0; fails when they do not fit.
	bool ReadStringChars(char* aBuffer, u32 aCapacity);
	bool ReadLocStringChars(char16_t* aBuffer, u32 aCapacity);
	// Reads the count in front of the next string and keeps it pending (the
	// string reads call it themselves when no count is pending).
	bool PeekStringLength();

	// The current packet goes back to the pool and the next received one is
	// taken; false when none is left.
	bool NextPacket();
	// With type checking: consumes the 2-byte tag and fails (logged) when it
	// is missing or another.
	bool TypeCheck(u16 aTag);

	u16 GetLastDelimiter() const { return myDelimiter; }
	u32 GetCapacity() const { return myCapacity; }

	// Takes the whole packets of the bytes (BuildMe without clearing first);
	// returns the bytes taken, 0 when a compressed packet does not inflate.
	u32 ParseReceivedPackets(const u8* aData, u32 aLength);

	// The per-thread inflate buffer's size (tests).
	static u32 GetDecompressBufferSize();

private:
	// The value's bytes in the current packet after its tag, or null (the
	// read fails, nothing consumed but the tag).
	const u8* PrivTake(u16 aTag, u32 aSize);
	void PrivAdvance(u32 aSize);
	u32 PrivLeft() const;
	template <typename Unit>
	const u8* PrivTakeString(u32 aUnitSize, u16& aCountOut);

	u16 myReadOffset;
	u16 myPendingStringLength;
	u32 myCapacity;
	// Packets taken from the list (the list is emptied at the end).
	s32 myNextFinishedPacket;
};
