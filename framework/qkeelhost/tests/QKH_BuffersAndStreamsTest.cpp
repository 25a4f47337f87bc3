/*
 * These tests check the chunk pool's counting and both stream classes at their edges: chunk ends,
 * an empty stream, a set mark and a release below zero. The pool counters belong to the whole
 * process, so the pool test purges first and then compares with a snapshot taken at its start.
 * Stream tests compare contents byte for byte, and the error tests count the reported assertions
 * through LogCapture and carry on after them.
 */
#include "QKH_Counters.h"
#include "QKH_MemoryStream.h"
#include "QKH_StatsContext.h"
#include "QKH_TestBytes.h"
#include "QKH_WriteBuffer.h"
#include "QKH_WriteableMemoryStream.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
	struct PoolCounts
	{
		s32 myAllocated;
		s32 myFree;
		s32 myCheckedOut;
	};

	// The three counters are read one after the other, not as one snapshot, so the figures agree
	// only while no other thread uses the pool.
	PoolCounts ReadPoolCounts()
	{
		const QKH_Counters& counters = QKH_Counters::Get();
		return {counters.myNumAllocatedBuffers->Get(), counters.myNumFreeBuffers->Get(), counters.myNumCheckedOutBuffers->Get()};
	}

	std::vector<u8> Sequence(u32 aCount)
	{
		std::vector<u8> bytes(aCount);
		// A plain i * 7 would repeat every 256 bytes. The second term shifts each block, so index
		// 0 gives 0 but index 256 gives 1793, which is 1 as a byte, and data taken from the wrong
		// block shows up.
		for (u32 i = 0; i < aCount; ++i)
			bytes[i] = u8(i * 7 + i / 256);
		return bytes;
	}
}

TEST(QKH_WriteBuffer, PoolCountersBalanceThroughAllocationSharingReleaseAndPurge)
{
	// With the free list emptied, each of the five allocations below has to come from the heap, so
	// the allocated count must rise by exactly 5.
	s32 purgedBefore = QKH_WriteBufferPool::GetInstance().PurgeFreeBuffers();
	(void)purgedBefore;
	PoolCounts start = ReadPoolCounts();
	EXPECT_EQ(start.myFree, 0);

	std::vector<QKH_WriteBuffer*> chunks;
	for (s32 i = 0; i < 5; ++i)
		chunks.push_back(QKH_WriteBuffer::Allocate());
	PoolCounts busy = ReadPoolCounts();
	EXPECT_EQ(busy.myAllocated, start.myAllocated + 5);
	EXPECT_EQ(busy.myCheckedOut, start.myCheckedOut + 5);
	EXPECT_EQ(busy.myFree, 0);

	// A chunk held twice (queued elsewhere) stays out until the last release.
	chunks[0]->Retain();
	chunks[0]->Release();
	EXPECT_EQ(ReadPoolCounts().myCheckedOut, start.myCheckedOut + 5);
	for (QKH_WriteBuffer* chunk : chunks)
		chunk->Release();
	PoolCounts idle = ReadPoolCounts();
	EXPECT_EQ(idle.myCheckedOut, start.myCheckedOut);
	EXPECT_EQ(idle.myFree, 5);

	// Recycled chunks come back cleared and cost no new allocation.
	QKH_WriteBuffer* again = QKH_WriteBuffer::Allocate();
	EXPECT_EQ(again->myUsed, 0u);
	EXPECT_EQ(again->myNext, nullptr);
	EXPECT_EQ(again->GetRefCount(), 1);
	// NumAllocatedBuffers is a running total of heap allocations, so reusing a free chunk leaves
	// it unchanged.
	EXPECT_EQ(ReadPoolCounts().myAllocated, busy.myAllocated);
	again->Release();

	EXPECT_EQ(QKH_WriteBufferPool::GetInstance().PurgeFreeBuffers(), 5);
	PoolCounts purged = ReadPoolCounts();
	EXPECT_EQ(purged.myFree, 0);
	// A purge lowers the free count but not the running total of allocations.
	EXPECT_EQ(purged.myAllocated, busy.myAllocated);
	EXPECT_EQ(QKH_WriteBufferPool::GetInstance().PurgeFreeBuffers(), 0);
	PoolCounts unchanged = ReadPoolCounts();
	EXPECT_EQ(unchanged.myFree, purged.myFree);
	EXPECT_EQ(unchanged.myCheckedOut, purged.myCheckedOut);
	EXPECT_EQ(unchanged.myAllocated, purged.myAllocated);
}

TEST(QKH_WriteBuffer, AReleaseBelowZeroIsReportedAndFreesNothing)
{
	LogCapture log;
	// A chunk of no pool, never retained.
	QKH_WriteBuffer* loose = new QKH_WriteBuffer();
	// A chunk made with new starts at 0 references, not 1 as from Allocate, so this single release
	// takes it to -1.
	loose->Release();
	EXPECT_EQ(log.CountContaining("Assert failed (Invalid QKH_WriteBuffer ref count)"), 1);
	EXPECT_EQ(loose->GetRefCount(), -1);
	// The refused release freed nothing, so the test still owns the chunk.
	delete loose;
}

TEST(QKH_WriteableMemoryStream, FourThousandBytesLeaveASecondEmptyChunk)
{
	QKH_WriteableMemoryStream stream;
	std::vector<u8> bytes = Sequence(QKH_WriteBuffer::CAPACITY);
	EXPECT_EQ(stream.Write(bytes.data(), u32(bytes.size())), QKH_WriteBuffer::CAPACITY);
	// This is an ASSERT because the next line follows myNext, which would be null if the second
	// chunk were missing.
	ASSERT_EQ(QKH_ChainLength(stream.GetHeadBuffer()), 2);
	EXPECT_EQ(stream.GetHeadBuffer()->myNext->myUsed, 0u);
	EXPECT_EQ(QKH_ChainBytes(stream.GetHeadBuffer()), bytes);
}

TEST(QKH_WriteableMemoryStream, ReadsAreCutToTheBytesHeldAndPeekSeesWhatReadTakes)
{
	QKH_WriteableMemoryStream stream;
	std::vector<u8> bytes = Sequence(9000);
	stream.Write(bytes.data(), u32(bytes.size()));
	std::vector<u8> first(5000);
	// The 9000 bytes lie in three chunks of 4000, 4000 and 1000. Reading 5000 empties the first
	// and stops at offset 1000 of the second, which leaves two chunks in the chain.
	EXPECT_EQ(stream.Read(first.data(), 5000), 5000u);
	EXPECT_EQ(first, std::vector<u8>(bytes.begin(), bytes.begin() + 5000));
	// Reading left the first chunk behind and released it.
	EXPECT_EQ(QKH_ChainLength(stream.GetHeadBuffer()), 2);

	std::vector<u8> peeked(6000, 0);
	std::vector<u8> read(6000, 0);
	// The 4000 bytes left are 3000 in one chunk and 1000 in the next, so the peek also crosses a
	// chunk end before it is cut short.
	EXPECT_EQ(stream.Peek(peeked.data(), 6000), 4000u);
	EXPECT_EQ(stream.GetUsed(), 4000u);
	EXPECT_EQ(stream.Read(read.data(), 6000), 4000u);
	// Both vectors start as zeros, so their last 2000 bytes match only if neither call wrote
	// differently beyond the 4000 it returned.
	EXPECT_EQ(peeked, read);
	EXPECT_EQ(std::vector<u8>(read.begin(), read.begin() + 4000), std::vector<u8>(bytes.begin() + 5000, bytes.end()));
	EXPECT_EQ(stream.GetUsed(), 0u);
}

TEST(QKH_WriteableMemoryStream, AHeaderReservedAcrossAChunkEndIsFilledInBothChunks)
{
	QKH_WriteableMemoryStream stream;
	// 3998 bytes leave room for two more in the first chunk, so the 3-byte header is split two and
	// one.
	std::vector<u8> filler(QKH_WriteBuffer::CAPACITY - 2, 0x55);
	stream.Write(filler.data(), u32(filler.size()));
	stream.WriteMark();
	stream.WriteSkip(3);
	const u8 after = 0x77;
	// This byte directly behind the header would show an overwrite that runs too far.
	stream.Write(&after, 1);
	const u8 header[3] = {0xA1, 0xA2, 0xA3};
	EXPECT_TRUE(stream.OverwriteAtWriteMark(header, 3, true));
	const QKH_WriteBuffer* head = stream.GetHeadBuffer();
	EXPECT_EQ(head->myData[QKH_WriteBuffer::CAPACITY - 2], 0xA1);
	EXPECT_EQ(head->myData[QKH_WriteBuffer::CAPACITY - 1], 0xA2);
	EXPECT_EQ(head->myNext->myData[0], 0xA3);
	EXPECT_EQ(head->myNext->myData[1], 0x77);
	// With the mark advanced past the header it now stands on the next byte.
	const u8 replaced = 0x78;
	// The mark has moved from position 3998 to 4001, which is index 1 of the second chunk. Had it
	// stayed, this byte would have replaced 0xA1.
	EXPECT_TRUE(stream.OverwriteAtWriteMark(&replaced, 1, false));
	EXPECT_EQ(head->myNext->myData[1], 0x78);
}

TEST(QKH_WriteableMemoryStream, CallerErrorsAreReportedAndChangeNothing)
{
	LogCapture log;
	QKH_WriteableMemoryStream stream;
	u8 byte = 0;
	// A stream that was never written has no chunk at all, and that is the case the assertion
	// reports.
	EXPECT_EQ(stream.Read(&byte, 1), 0u);
	EXPECT_EQ(log.CountContaining("Assert failed (Don't Read() on an empty stream.)"), 1);
	EXPECT_FALSE(stream.OverwriteAtWriteMark(&byte, 1, false));
	EXPECT_EQ(log.CountContaining("Assert failed (Use WriteMark() before OverwriteAtWriteMark().)"), 1);

	const u8 bytes[4] = {1, 2, 3, 4};
	stream.Write(bytes, 2);
	stream.WriteMark();
	stream.Write(bytes + 2, 2);
	const u8 over[3] = {9, 9, 9};
	// The mark stands at 2 and 4 bytes are written, so 3 bytes from the mark would end at 5. The
	// content check below shows that not even the first two were copied.
	EXPECT_FALSE(stream.OverwriteAtWriteMark(over, 3, false));
	EXPECT_EQ(log.CountContaining("Assert failed (Can't overwrite data not yet written.)"), 1);
	EXPECT_EQ(QKH_ChainBytes(stream.GetHeadBuffer()), (QKH_Bytes{1, 2, 3, 4}));

	// Reading past a set mark stops at it.
	u8 read[4] = {};
	// The refused overwrite left the mark at position 2, so a read of 4 is cut to the 2 bytes
	// before it.
	EXPECT_EQ(stream.Read(read, 4), 2u);
	EXPECT_EQ(log.CountContaining("myRead + readSize <= myWMark"), 1);
}

TEST(QKH_MemoryStream, ReadsAndPeeksAtMostTheBytesLeftAndRefusesWrites)
{
	LogCapture log;
	const u8 bytes[5] = {1, 2, 3, 4, 5};
	QKH_MemoryStream stream(bytes, 5, false);
	u8 out[8] = {};
	EXPECT_EQ(stream.Peek(out, 2), 2u);
	// The peek did not move the position, so this read starts at the first byte again and its
	// third byte is 3.
	EXPECT_EQ(stream.Read(out, 3), 3u);
	EXPECT_EQ(out[2], 3);
	EXPECT_EQ(stream.GetUsed(), 2u);
	EXPECT_EQ(stream.Read(out, 8), 2u);
	EXPECT_EQ(out[1], 5);
	// At the end a read returns 0. Write and ReadSkip return 0 as well, and each is reported by
	// its own assertion.
	EXPECT_EQ(stream.Read(out, 8), 0u);
	EXPECT_EQ(stream.Write(bytes, 1), 0u);
	EXPECT_EQ(stream.ReadSkip(1), 0u);
	EXPECT_EQ(log.CountContaining("Assert failed (Should never be called.)"), 1);
	EXPECT_EQ(log.CountContaining("Assert failed (ReadSkip() on the this stream is not possible.)"), 1);
}
