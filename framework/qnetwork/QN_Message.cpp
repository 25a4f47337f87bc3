/*
 * Returns a message's packets to the shared pool, reports its size and holds two process-wide
 * switches.
 */
#include "QN_Message.h"

#include "QN_Packet.h"

std::atomic<bool> QN_Message::ourTypeCheckingFlag{true};
std::atomic<bool> QN_Message::ourCompressionFlag{false};

// The type-checking switch is copied here, so SetTypeChecking does not alter this copy in messages
// that already exist.
QN_Message::QN_Message()
	: myTypeCheckedFlag(GetTypeChecking()), myCurrentPacket(nullptr), myDelimiter(0), myDelimiterOffset(0), myTotalSize(0)
{
}

QN_Message::~QN_Message()
{
	Clear();
}

void QN_Message::Clear()
{
	QN_PacketPool::Release(myCurrentPacket);
	for (QN_Packet*& packet : myFinishedPackets)
		QN_PacketPool::Release(packet);
	myFinishedPackets.RemoveAll();
	myDelimiterOffset = 0;
	myTotalSize = 0;
}

s32 QN_Message::GetSize() const
{
	// The open packet is not in myTotalSize yet, so its length and header are added.
	return myTotalSize + (myCurrentPacket ? s32(myCurrentPacket->GetLength() + QN_Packet::HEADER_SIZE) : 0);
}

void QN_Message::SetTypeChecking(bool anOnFlag)
{
	// Relaxed order is enough, as the flag publishes no other data.
	ourTypeCheckingFlag.store(anOnFlag, std::memory_order_relaxed);
}

bool QN_Message::GetTypeChecking()
{
	return ourTypeCheckingFlag.load(std::memory_order_relaxed);
}

void QN_Message::SetCompression(bool anOnFlag)
{
	ourCompressionFlag.store(anOnFlag, std::memory_order_relaxed);
}

bool QN_Message::GetCompression()
{
	return ourCompressionFlag.load(std::memory_order_relaxed);
}
