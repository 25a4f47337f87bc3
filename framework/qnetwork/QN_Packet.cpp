#include "QN_Packet.h"

#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QC_GrowingArray.h"
#include "QC_Memory.h"
#include "QT_Mutex.h"

#include <cstring>

QN_Packet::QN_Packet(u32 aCapacity)
	: myBuffer(nullptr), myCapacity(aCapacity < HEADER_SIZE ? HEADER_SIZE : aCapacity), myPoolKey(u16(aCapacity))
{
	myBuffer = static_cast<u8*>(QC_Malloc(myCapacity));
	QC_StoreU16LE(myBuffer, 0);
}

QN_Packet::~QN_Packet()
{
	QC_Free(myBuffer);
}

u16 QN_Packet::GetHeader() const
{
	return QC_LoadU16LE(myBuffer);
}

void QN_Packet::SetHeader(u16 aHeader)
{
	QC_StoreU16LE(myBuffer, aHeader);
}

bool QN_Packet::AppendData(u32 aCount, const void* aSource)
{
	u32 length = GetLength();
	if (u64(length) + aCount + HEADER_SIZE > myCapacity || u64(length) + aCount > LENGTH_MASK)
	{
		QC_LOG("FATAL: Too much data for packet, discarding");
		return false;
	}
	if (aCount > 0)
		std::memcpy(myBuffer + HEADER_SIZE + length, aSource, aCount);
	SetHeader(u16(GetHeader() + aCount));
	return true;
}

void QN_Packet::CopyFrom(const QN_Packet& aOther)
{
	u32 size = aOther.GetLength() + HEADER_SIZE;
	if (size > myCapacity)
		size = myCapacity;
	std::memcpy(myBuffer, aOther.myBuffer, size);
	myPoolKey = aOther.myPoolKey;
}

void QN_Packet::Truncate(u32 aLength)
{
	u32 length = GetLength();
	SetHeader(u16(aLength < length ? aLength : length));
}

namespace
{
	QT_Mutex& PoolMutex()
	{
		static QT_Mutex* mutex = new QT_Mutex();
		return *mutex;
	}

	QC_GrowingArray<QN_Packet*>& FreePackets()
	{
		static QC_GrowingArray<QN_Packet*>* packets = nullptr;
		if (!packets)
		{
			packets = new QC_GrowingArray<QN_Packet*>();
			packets->Init(QN_PacketPool::MAX_FREE_PACKETS, QN_PacketPool::MAX_FREE_PACKETS);
		}
		return *packets;
	}

	// With the pool locked: a free packet of exactly that capacity, or a new one.
	QN_Packet* Find(u32 aCapacity)
	{
		QC_GrowingArray<QN_Packet*>& packets = FreePackets();
		u16 key = u16(aCapacity);
		for (s32 i = 0; i < packets.Count(); ++i)
		{
			QN_Packet* packet = packets[i];
			if (packet->GetPoolKey() == key && packet->GetCapacity() == aCapacity)
			{
				packets[i] = packets[packets.Count() - 1];
				packets.RemoveAtIndex(packets.Count() - 1);
				return packet;
			}
		}
		return new QN_Packet(aCapacity);
	}
}

QN_Packet* QN_PacketPool::Get(u32 aCapacity)
{
	QT_MutexLock lock(PoolMutex());
	QN_Packet* packet = Find(aCapacity);
	packet->Clear();
	return packet;
}

QN_Packet* QN_PacketPool::GetCopy(const QN_Packet& aPacket)
{
	QT_MutexLock lock(PoolMutex());
	QN_Packet* packet = Find(aPacket.GetCapacity());
	packet->CopyFrom(aPacket);
	return packet;
}

void QN_PacketPool::Release(QN_Packet*& aPacket)
{
	if (!aPacket)
		return;
	QT_MutexLock lock(PoolMutex());
	QC_GrowingArray<QN_Packet*>& packets = FreePackets();
	if (packets.Count() >= MAX_FREE_PACKETS || !packets.Add(aPacket))
		delete aPacket;
	aPacket = nullptr;
}

void QN_PacketPool::DeleteAll()
{
	QT_MutexLock lock(PoolMutex());
	QC_GrowingArray<QN_Packet*>& packets = FreePackets();
	for (QN_Packet* packet : packets)
		delete packet;
	while (packets.Count() > 0)
		packets.RemoveAtIndex(packets.Count() - 1);
}

s32 QN_PacketPool::GetFreeCount()
{
	QT_MutexLock lock(PoolMutex());
	return FreePackets().Count();
}
