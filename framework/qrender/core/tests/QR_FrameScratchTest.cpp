// The process-wide frame scratch block: offsets after a reset, and a growth
// that waits for another thread's use to end and keeps the content.
#include "QR_FrameScratch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

TEST(QR_FrameScratch, OffsetsAreRoundedTo64AndStartAgainAtZeroAfterReset)
{
	QR_FrameScratch::Reset();
	EXPECT_EQ(QR_FrameScratch::Alloc(10), 0u);
	EXPECT_EQ(QR_FrameScratch::Alloc(100), 64u);
	EXPECT_EQ(QR_FrameScratch::Alloc(64), 192u);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(QR_FrameScratch::GetPointer(64)) % 64, 0u);
	for (s32 i = 0; i < 3; ++i)
		QR_FrameScratch::EndUse();
	QR_FrameScratch::Reset();
	EXPECT_EQ(QR_FrameScratch::Alloc(1), 0u);
	QR_FrameScratch::EndUse();
}

TEST(QR_FrameScratch, GrowthWaitsForTheUsesToEndAndKeepsTheContent)
{
	QR_FrameScratch::Reset();
	const u32 first = QR_FrameScratch::Alloc(256);
	u8 pattern[256];
	for (s32 i = 0; i < 256; ++i)
		pattern[i] = u8(i * 7 + 3);
	std::memcpy(QR_FrameScratch::GetPointer(first), pattern, sizeof(pattern));
	const u32 capacityBefore = QR_FrameScratch::GetCapacity();

	// Another thread asks for more than the block holds while this thread
	// still holds its use: it must wait, so the block cannot move under us.
	std::atomic<bool> grownFlag{false};
	u32 bigOffset = 0;
	std::thread grower([&] {
		bigOffset = QR_FrameScratch::Alloc(capacityBefore + 1000);
		grownFlag = true;
	});
	while (QR_FrameScratch::GetUsed() < 256 + capacityBefore + 1000)
		std::this_thread::yield();
	EXPECT_FALSE(grownFlag.load());
	EXPECT_EQ(QR_FrameScratch::GetCapacity(), capacityBefore);
	// Written while the grower waits: the growth must copy it.
	QR_FrameScratch::GetPointer(first)[0] = 0xEE;
	pattern[0] = 0xEE;
	QR_FrameScratch::EndUse();
	grower.join();

	EXPECT_EQ(bigOffset, 256u);
	const u32 used = 256 + ((capacityBefore + 1000 + 63) & ~63u);
	EXPECT_EQ(QR_FrameScratch::GetCapacity(), used + QR_FrameScratch::GROWTH_HEADROOM);
	EXPECT_EQ(std::memcmp(QR_FrameScratch::GetPointer(first), pattern, sizeof(pattern)), 0);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(QR_FrameScratch::GetPointer(0)) % 64, 0u);
	QR_FrameScratch::EndUse();
}
