// The base of the message writer and reader, and the two interfaces of
// things that are sent (QN_SendFormat) and built from received bytes
// (QN_ReceiveFormat).
//
// A message is a list of commands spread over packets (QN_Packet.h); a command
// is its 16-bit delimiter followed by typed values, and never spans two
// packets. With type checking on, every value but a string is preceded by a
// 2-byte type tag. The two process-wide switches below are set once at
// start-up, before the network threads run, and read without a lock.
#pragma once

#include "QC_HybridArray.h"
#include "QC_Types.h"
#include "QN_IWriteableDataStream.h"

#include <atomic>

class QN_Connection;
class QN_Packet;

class QN_Message
{
public:
	// Type tags: the two letters of the name, the first as the high byte
	// (so "DL" travels as the bytes 4C 44).
	enum Tag : u16
	{
		TAG_DELIMITER = 0x444C,     // "DL"
		TAG_BOOL = 0x424C,          // "BL"
		TAG_CHAR = 0x4348,          // "CH"
		TAG_UCHAR = 0x5543,         // "UC"
		TAG_SHORT = 0x5348,         // "SH"
		TAG_USHORT = 0x5553,        // "US"
		TAG_INT = 0x494E,           // "IN"
		TAG_UINT = 0x5549,          // "UI"
		TAG_INT64 = 0x4936,         // "I6"
		TAG_UINT64 = 0x5536,        // "U6"
		TAG_FLOAT = 0x464C,         // "FL"
		TAG_ANGLE = 0x414E,         // "AN"
		TAG_PACKED_POSITION = 0x5033, // "P3"
		TAG_VECTOR2 = 0x5632,       // "V2"
		TAG_VECTOR3 = 0x5633,       // "V3"
		TAG_RAW_DATA = 0x5244,      // "RD"
		TAG_BIT_VECTOR = 0x4256,    // "BV"
	};

	QN_Message();
	virtual ~QN_Message();
	QN_Message(const QN_Message&) = delete;
	QN_Message& operator=(const QN_Message&) = delete;

	// Returns every packet to the pool.
	void Clear();
	// Bytes of the finished packets (headers included), plus the current
	// packet's length + 2.
	s32 GetSize() const;
	// No packet has been started (or received).
	bool IsEmpty() const { return myCurrentPacket == nullptr; }
	bool IsTypeChecked() const { return myTypeCheckedFlag; }

	// The process-wide switches: type tags on new messages (on until
	// start-up turns them off) and compression of sent packets (off until
	// start-up turns it on).
	static void SetTypeChecking(bool anOnFlag);
	static bool GetTypeChecking();
	static void SetCompression(bool anOnFlag);
	static bool GetCompression();

protected:
	bool myTypeCheckedFlag;
	QN_Packet* myCurrentPacket;
	QC_HybridArray<QN_Packet*, 8> myFinishedPackets;
	u16 myDelimiter;
	u16 myDelimiterOffset;
	s32 myTotalSize;

private:
	static std::atomic<bool> ourTypeCheckingFlag;
	static std::atomic<bool> ourCompressionFlag;
};

class QN_SendFormat
{
public:
	virtual ~QN_SendFormat() {}
	// Sends the whole object to aStream; aNoCompressionFlag sends every packet
	// plain whatever the compression switch says.
	virtual QN_ConnectionStatus SendMe(QN_IWriteableDataStream& aStream, bool aNoCompressionFlag) = 0;
	// SendMe with compression allowed.
	QN_ConnectionStatus SendTo(QN_IWriteableDataStream& aStream) { return SendMe(aStream, false); }
};

class QN_ReceiveFormat
{
public:
	virtual ~QN_ReceiveFormat() {}
	// Builds the object from received bytes; returns the bytes consumed
	// (0 for nothing complete, or a refused build).
	virtual u32 BuildMe(const void* aData, u32 aLength) = 0;
	// Everything has been read.
	virtual bool AtEnd() = 0;

	// Receives once from aConnection and builds from what it holds: QN_CONN_OK
	// with the bytes taken consumed, QN_CONN_NODATA while no whole packet is
	// there, QN_CONN_BROKEN for a broken connection or a refused build.
	QN_ConnectionStatus ReceiveFromConnection(QN_Connection& aConnection);
	// Builds from what aConnection already holds, without receiving.
	QN_ConnectionStatus ParseBuffered(QN_Connection& aConnection);
};
