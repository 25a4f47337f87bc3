// The wire format of the voice chat connection between a voice client and the
// host's voice server, and its packet writer and reader, shared by both ends.
//
// The connection is one TCP byte stream of self-delimiting packets; all
// integers are little-endian:
//
//   offset  size  field
//   0       3     magic id of the type (3 ASCII characters, no terminator)
//   3       1     type byte
//   4       3     magic id of the type again
//   7       rest  payload
//
// The type byte is a control type 1..18 or, with bit 7 set, an audio packet
// whose low 7 bits are the payload length - 1 (1..128 bytes, magic "ABC").
// Size is the whole packet, header included; "+ n": n more bytes whose count
// is the payload's first int32 (types 9, 17, 18).
//
//   type  name                 magic  size    payload
//   1     C2S_AUTH_REQUEST     DEF    15      int32 version (1), int32 admission id
//   2     C2S_CLOSE            GHI    7       -
//   3     C2S_MUTE_MASK        JKL    11      int32 mask: bit k = the sender does not hear slot k
//   4     C2S_GROUP_MASK       MNO    11      int32 mask: the sender's private group
//   5     C2S_TALK_BLOCK_MASK  PQR    11      int32 mask: bit k = the sender's voice must not reach k
//   6     C2S_VOICE_OFF        STU    8       uint8: non-zero = neither talks nor listens
//   7     C2S_TALK_END         VWX    7       -
//   8     C2S_AUDIO_ACK        YZW    7       -
//   9     C2S_TEXT             WXY    11 + n  int32 n (0..1024), n bytes of UTF-16LE text with terminator
//   10    S2C_WELCOME          abc    11      int32 the client's slot (0..15)
//   11    S2C_PEER_JOINED      def    12      int32 peer's admission id, uint8 peer's slot
//   12    S2C_PEER_LEFT        ghi    12      int32 peer's admission id, uint8 peer's slot
//   13    S2C_TALK_STATUS      jkl    15      int32 talking mask, int32 muted-by mask
//   14    S2C_CLOSE            mno    7       -
//   15    S2C_TALK_END         pqr    7       -
//   16    S2C_AUDIO_ACK        stu    7       -
//   17    S2C_TEXT             vwx    15 + n  int32 n (0..1024), int32 sender's admission id, n bytes
//   18    S2C_DATA             yzw    11 + n  int32 n (0..1024), n bytes of host data
//   0x80+ audio                ABC    8 + (type & 0x7F)  (type & 0x7F) + 1 bytes of encoded frames
//
// Masks have bit k for slot k (0..15). An audio payload is a run of encoded
// frames, each a length byte L and L bytes; a sender may cut that run
// between packets, the receiver joins consecutive payloads.
//
// A packet is written whole or not at all: a writer never leaves part of a
// header in the stream when the buffer is full. A length field that comes
// from the peer is refused outside 0..MAX_VARIABLE_BYTES on receipt.
#pragma once

#include "QC_ByteReader.h"
#include "QC_Types.h"

enum : s32
{
	QVOIP_MAX_CLIENTS_PER_SERVER = 16,
};

// What each end keeps of a slot's peer: the server for every pair of
// clients, a client for the others and itself. The masks of the wire carry
// these flags, bit k for slot k.
struct QVoip_PeerFlags
{
	// This client does not want to hear the peer.
	bool myMuteFlag = true;
	// The peer is in this client's private group.
	bool myGroupFlag = false;
	// Own record only: neither talks nor listens.
	bool myVoiceOffFlag = false;
	// This client's voice must not reach the peer.
	bool myTalkBlockFlag = true;
	// Own record only: audio arrived in the last 500 ms.
	bool myTalkingFlag = false;
	// The peer has muted this client.
	bool myMutedByFlag = true;
};

class QVoip_PacketTypes
{
public:
	enum : u8
	{
		C2S_AUTH_REQUEST = 1,
		C2S_CLOSE = 2,
		C2S_MUTE_MASK = 3,
		C2S_GROUP_MASK = 4,
		C2S_TALK_BLOCK_MASK = 5,
		C2S_VOICE_OFF = 6,
		C2S_TALK_END = 7,
		C2S_AUDIO_ACK = 8,
		C2S_TEXT = 9,
		S2C_WELCOME = 10,
		S2C_PEER_JOINED = 11,
		S2C_PEER_LEFT = 12,
		S2C_TALK_STATUS = 13,
		S2C_CLOSE = 14,
		S2C_TALK_END = 15,
		S2C_AUDIO_ACK = 16,
		S2C_TEXT = 17,
		S2C_DATA = 18,
		// Bit 7: an audio packet.
		AUDIO = 0x80,
	};
	enum : s32
	{
		HEADER_SIZE = 7,
		PROTOCOL_VERSION = 1,
		MAX_AUDIO_PAYLOAD = 128,
		// The largest text or data run a packet may carry.
		MAX_VARIABLE_BYTES = 1024,
	};

	static bool IsAudio(s32 aType) { return (aType & AUDIO) != 0 && aType <= 0xFF; }
	// The 3-character magic id (not terminated); null, logged, for a type
	// outside the table.
	static const char* GetMagicNumberString(s32 aType);
	// The fixed size, header included; 0, logged, outside the table.
	static s32 GetPacketSize(s32 aType);
	// Types 9, 17 and 18 carry an int32 count at offset 7 of further bytes.
	static bool HasVariablePart(s32 aType) { return aType == C2S_TEXT || aType == S2C_TEXT || aType == S2C_DATA; }
};

// Packets appended to a 4096-byte buffer. Every Write appends one whole
// packet and returns true, or appends nothing and returns false when it does
// not fit (or its payload is out of range).
class QVoip_PacketWriter
{
public:
	enum : s32
	{
		CAPACITY = 4096,
	};

	const u8* GetData() const { return myBuffer; }
	s32 GetLength() const { return myLength; }
	s32 GetFree() const { return CAPACITY - myLength; }
	bool IsEmpty() const { return myLength == 0; }
	void Clear() { myLength = 0; }

	// A packet with no payload.
	[[nodiscard]] bool WriteEmpty(u8 aType);
	[[nodiscard]] bool WriteU8(u8 aType, u8 aValue);
	[[nodiscard]] bool WriteInt32(u8 aType, s32 aValue);
	[[nodiscard]] bool WriteInt32Byte(u8 aType, s32 aValue, u8 aByte);
	[[nodiscard]] bool WriteTwoInt32(u8 aType, s32 aFirst, s32 aSecond);
	// Types 9 and 18: int32 count, then the bytes (0..1024 of them).
	[[nodiscard]] bool WriteCounted(u8 aType, const u8* someBytes, s32 aCount);
	// S2C_TEXT: int32 count, the sender's admission id, the bytes.
	[[nodiscard]] bool WriteText(s32 aSenderId, const u8* someBytes, s32 aCount);
	// An audio packet of 1..128 payload bytes.
	[[nodiscard]] bool WriteAudio(const u8* someBytes, s32 aCount);

private:
	// Opens a writer over the free space when aPayloadBytes more fit after a
	// header, and writes the header.
	[[nodiscard]] bool PrivBegin(u8 aType, s32 aPayloadBytes, QC_ByteWriter& aWriterOut);

	u8 myBuffer[CAPACITY];
	s32 myLength = 0;
};

// One packet at the front of the bytes received so far.
class QVoip_PacketReader
{
public:
	// Reads the header of the packet at someData (anAvailable bytes, at least
	// 7). False, logged, for an unknown type, a magic id that does not match,
	// or a count outside 0..1024.
	[[nodiscard]] bool Init(const u8* someData, s32 anAvailable);

	u8 GetType() const { return myType; }
	// The whole packet's size, header and variable part included.
	s32 GetPacketSize() const { return myPacketSize; }
	// All of the packet has arrived.
	bool IsComplete() const { return myAvailable >= myPacketSize; }
	// Bytes of a further packet follow this one.
	bool IsMoreDataFollowing() const { return myPacketSize < myAvailable; }

	// Reads from offset 7 on; a read past the packet's end (or past what has
	// arrived) leaves its destination unchanged and does not advance.
	void ReadInt32(s32& aValueOut);
	void ReadU8(u8& aValueOut);
	void ReadBytes(u8* aDestination, s32 aCount);
	// The next aCount bytes, stepped over; null when they are not there.
	const u8* Take(s32 aCount);
	// Appends the audio after the header to aBuffer (aCapacity bytes,
	// aLength of them in use). Audio that does not fit empties the buffer
	// instead (logged): false.
	[[nodiscard]] bool AppendAudio(u8* aBuffer, s32& aLength, s32 aCapacity);

private:
	const u8* myData = nullptr;
	s32 myAvailable = 0;
	s32 myPacketSize = 0;
	s32 myPosition = 0;
	u8 myType = 0;
};
