// One wire packet of the game's message format, and the process-wide pool
// that messages take their packets from and give them back to, so that steady
// traffic allocates nothing.
//
// Wire layout of a packet (little-endian):
//
//   offset  size  field
//   0       2     header: bits 0-13 payload length L, bit 14 type-checked
//                 (the values carry type tags), bit 15 compressed (the payload
//                 is one zlib stream whose inflated bytes are the message bytes)
//   2       L     payload
//
// The buffer holds the header in its first two bytes and the payload behind
// it; its capacity counts both. A packet is used by one thread at a time; the
// pool may be used from any thread.
#pragma once

#include "QC_Types.h"

class QN_Packet
{
public:
	static constexpr u16 LENGTH_MASK = 0x3FFF;
	static constexpr u16 TYPE_CHECKED_BIT = 0x4000;
	static constexpr u16 COMPRESSED_BIT = 0x8000;
	static constexpr u32 HEADER_SIZE = 2;

	// aCapacity bytes, header included (at least the header's two).
	explicit QN_Packet(u32 aCapacity);
	virtual ~QN_Packet();
	QN_Packet(const QN_Packet&) = delete;
	QN_Packet& operator=(const QN_Packet&) = delete;

	// Appends aCount bytes to the payload, all or nothing: bytes beyond the
	// capacity, or a length beyond the header's 14 bits, are refused with
	// "FATAL: Too much data for packet, discarding" and false.
	bool AppendData(u32 aCount, const void* aSource);
	// Empty payload, no flags.
	void Clear() { SetHeader(0); }
	// Copies header and payload of a packet of the same pool capacity.
	void CopyFrom(const QN_Packet& aOther);

	u16 GetHeader() const;
	void SetHeader(u16 aHeader);
	u32 GetLength() const { return GetHeader() & LENGTH_MASK; }
	// Cuts the payload back to aLength (no more than it holds) and clears the
	// flag bits.
	void Truncate(u32 aLength);

	// The header followed by the payload.
	u8* GetBuffer() { return myBuffer; }
	const u8* GetBuffer() const { return myBuffer; }
	const u8* GetPayload() const { return myBuffer + HEADER_SIZE; }
	u32 GetCapacity() const { return myCapacity; }
	// The key the pool matches packets by: the capacity as 16 bits.
	u16 GetPoolKey() const { return myPoolKey; }

private:
	u8* myBuffer;
	u32 myCapacity;
	u16 myPoolKey;
};

// The one packet pool. It keeps up to 128 free packets and hands out only a
// packet of exactly the capacity asked for, with an empty header.
namespace QN_PacketPool
{
	constexpr s32 MAX_FREE_PACKETS = 128;

	// Owned by the caller until Release.
	QN_Packet* Get(u32 aCapacity);
	// A packet of aPacket's capacity holding a copy of its header and payload.
	QN_Packet* GetCopy(const QN_Packet& aPacket);
	// Gives the packet back (deleting it when the pool is full) and sets the
	// caller's pointer to null; nothing for null.
	void Release(QN_Packet*& aPacket);
	// Deletes every free packet (shutdown, after every network object).
	void DeleteAll();
	s32 GetFreeCount();
}
