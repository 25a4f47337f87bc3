/*
 * Exercises the per-thread temporary arena and its fallback to the heap. Blocks are carved upward
 * from the thread's arena, and space comes back only when the top block is freed, together with
 * freed blocks directly beneath it. Requests that do not fit, heap mode and a switched-off arena
 * all lead to heap blocks, which are still released through QC_TempFree. Tests that measure
 * addresses skip themselves in heap mode, while others adjust what they expect with a flag.
 */
#include "QC_Memory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
	s32 ourGlobal = 0;

	std::uintptr_t AddressOf(const void* aBlock)
	{
		return reinterpret_cast<std::uintptr_t>(aBlock);
	}

	// Every test here runs with temporary memory on, as after start-up.
	class QC_TempArena : public testing::Test
	{
	protected:
		void SetUp() override
		{
			QC_EnableTempMemory();
		}
	};
}

TEST_F(QC_TempArena, BlocksTakeTheRoundedRequestPlusAHeader)
{
	if (QC_IsHeapMode())
		GTEST_SKIP() << "no arena in heap mode";
	struct Case
	{
		std::size_t myRequest;
		std::uintptr_t myTaken;
	};
	// The size is rounded up to a multiple of 16, with at least 16 for an empty request, and a
	// 16-byte header is added: 17 becomes 32 + 16 = 48, and 1000 becomes 1008 + 16 = 1024.
	const Case cases[] = {{0, 32}, {1, 32}, {16, 32}, {17, 48}, {32, 48}, {33, 64}, {1000, 1024}};
	for (const Case& c : cases)
	{
		void* block = QC_TempAlloc(c.myRequest);
		// The second block marks where the first one ends. Both are freed newest first, so the
		// next case starts from the same top.
		void* next = QC_TempAlloc(1);
		EXPECT_TRUE(QC_IsInTempArena(block));
		EXPECT_EQ(AddressOf(block) % 16, 0u);
		EXPECT_EQ(AddressOf(next) - AddressOf(block), c.myTaken) << "request " << c.myRequest;
		QC_TempFree(next);
		QC_TempFree(block);
	}
}

TEST_F(QC_TempArena, FreedBlocksAreReclaimedWhenEverythingAboveThemIsFreed)
{
	if (QC_IsHeapMode())
		GTEST_SKIP() << "no arena in heap mode";
	u8* a = static_cast<u8*>(QC_TempAlloc(16));
	u8* b = static_cast<u8*>(QC_TempAlloc(17));
	u8* c = static_cast<u8*>(QC_TempAlloc(1));
	ASSERT_EQ(b, a + 32);
	ASSERT_EQ(c, b + 48);

	// b is only marked as free, because c still lies above it. The next block therefore lands
	// after c and not in the gap.
	QC_TempFree(b);
	u8* d = static_cast<u8*>(QC_TempAlloc(1));
	EXPECT_EQ(d, c + 32) << "freeing a block below the top leaves the top";
	QC_TempFree(d);

	QC_TempFree(c);
	u8* e = static_cast<u8*>(QC_TempAlloc(1));
	EXPECT_EQ(e, b) << "freeing the top reclaims the freed block below it too";
	QC_TempFree(e);

	// With e gone the top is back at b, so a is the last block left.
	QC_TempFree(a);
	u8* f = static_cast<u8*>(QC_TempAlloc(0));
	EXPECT_EQ(f, a) << "freeing the last live block empties the run";
	QC_TempFree(f);
	QC_TempFree(nullptr);
}

TEST_F(QC_TempArena, ARequestThatDoesNotFitComesFromTheHeapAndIsFreedThere)
{
	if (QC_IsHeapMode())
		GTEST_SKIP() << "no arena in heap mode";
	// Each block takes 30000 + 16 bytes. After both, too little is left above b for the 10016
	// bytes that c needs, and the hole left by a does not count.
	void* a = QC_TempAlloc(30000);
	void* b = QC_TempAlloc(30000);
	ASSERT_TRUE(QC_IsInTempArena(a));
	ASSERT_TRUE(QC_IsInTempArena(b));
	QC_TempFree(a);
	void* c = QC_TempAlloc(10000);
	EXPECT_FALSE(QC_IsInTempArena(c)) << "the freed block below the top is not reused";
	void* huge = QC_TempAlloc(70000);
	EXPECT_FALSE(QC_IsInTempArena(huge));
	std::memset(c, 1, 10000);
	std::memset(huge, 2, 70000);
	QC_TempFree(huge);
	QC_TempFree(c);
	QC_TempFree(b);
	// 60000 bytes fit only if the space of both a and b has come back, so this also shows that a,
	// freed early, was reclaimed along with b.
	void* d = QC_TempAlloc(60000);
	EXPECT_EQ(d, a) << "both blocks were reclaimed";
	QC_TempFree(d);
}

TEST_F(QC_TempArena, InHeapModeTemporaryBlocksComeFromTheHeap)
{
	if (!QC_IsHeapMode())
		GTEST_SKIP() << "the arena is in use";
	s32 local = 0;
	void* first = QC_TempAlloc(16);
	void* second = QC_AllocateForOwner(&local, 16);
	EXPECT_FALSE(QC_IsInTempArena(first));
	EXPECT_FALSE(QC_IsInTempArena(second));
	std::memset(first, 1, 16);
	std::memset(second, 2, 16);
	QC_TempFree(first);
	QC_TempFree(second);
}

TEST_F(QC_TempArena, IsTempMemoryHoldsForLiveFramesOfTheCallingThreadAndItsArena)
{
	volatile s32 local = 0;
	s32* heap = new s32(0);
	EXPECT_TRUE(QC_IsTempMemory(const_cast<s32*>(&local)));
	EXPECT_FALSE(QC_IsTempMemory(heap));
	EXPECT_FALSE(QC_IsTempMemory(&ourGlobal));
	EXPECT_FALSE(QC_IsTempMemory(nullptr));
	delete heap;

	// The address outlives its thread and is used only as a number after the join; it must not be
	// dereferenced.
	const void* otherLocal = nullptr;
	bool otherOwnFlag = false;
	std::thread other([&] {
		volatile s32 mine = 0;
		otherLocal = const_cast<s32*>(&mine);
		otherOwnFlag = QC_IsTempMemory(otherLocal);
	});
	other.join();
	EXPECT_TRUE(otherOwnFlag) << "a thread's own frame is temporary memory";
	EXPECT_FALSE(QC_IsTempMemory(otherLocal)) << "another thread's stack is not";

	if (!QC_IsHeapMode())
	{
		void* block = QC_TempAlloc(8);
		EXPECT_TRUE(QC_IsTempMemory(block));
		QC_TempFree(block);
	}
}

TEST_F(QC_TempArena, AllocateForOwnerTakesArenaBlocksOnlyForOwnersInTemporaryMemory)
{
	// In heap mode even stack and arena owners get heap blocks, so the expected value is false
	// throughout.
	const bool arenaFlag = !QC_IsHeapMode();
	s32 stackOwner = 0;
	s32* heapOwner = new s32(0);
	// This owner is allocated before the loop and freed after it, so the blocks made in the loop
	// sit above it and are reclaimed in stack order.
	void* arenaOwner = QC_TempAlloc(16);
	struct Case
	{
		const char* myName;
		const void* myOwner;
		bool myInArenaFlag;
	};
	const Case cases[] = {
		{"stack owner", &stackOwner, arenaFlag},
		{"owner in the arena", arenaOwner, arenaFlag},
		{"heap owner", heapOwner, false},
		{"global owner", &ourGlobal, false},
	};
	for (const Case& c : cases)
	{
		void* block = QC_AllocateForOwner(c.myOwner, 24);
		// The variant that takes a file and line must choose between arena and heap in the same
		// way.
		void* other = QC_AllocFor(c.myOwner, 24, __FILE__, __LINE__);
		EXPECT_EQ(QC_IsInTempArena(block), c.myInArenaFlag) << c.myName;
		EXPECT_EQ(QC_IsInTempArena(other), c.myInArenaFlag) << c.myName;
		std::memset(block, 3, 24);
		std::memset(other, 4, 24);
		QC_TempFree(other);
		QC_TempFree(block);
	}
	QC_TempFree(arenaOwner);
	delete heapOwner;
}

TEST_F(QC_TempArena, ThreadsUseArenasOfTheirOwnInStackOrder)
{
	constexpr s32 threadCount = 8;
	constexpr s32 stepCount = 5000;
	const bool arenaFlag = !QC_IsHeapMode();
	std::atomic<s32> failures{0};
	// All threads hold their first block before any goes on. Without this wait, an early thread
	// could finish and leave its empty arena to a later one, and the count of distinct arenas
	// would fall below 8.
	std::barrier allStarted(threadCount);
	std::vector<std::uintptr_t> arenaPages(threadCount);
	auto work = [&](s32 aThread) {
		// The first block of an empty arena sits just above its header.
		void* first = QC_TempAlloc(0);
		// Clearing the low 16 bits turns a block address into the 64 KiB page of its arena. Each
		// thread writes its own element, so no lock is needed.
		arenaPages[aThread] = AddressOf(first) & ~std::uintptr_t(0xFFFF);
		if (arenaFlag && (!QC_IsInTempArena(first) || (AddressOf(first) & 0xFFFF) != 16))
			failures.fetch_add(1);
		allStarted.arrive_and_wait();

		struct Live
		{
			u8* myBlock;
			std::size_t mySize;
			u8 myByte;
		};
		std::vector<Live> live;
		// A fixed seed per thread repeats the same sequence of sizes and frees in each run.
		std::mt19937 random(99u + static_cast<u32>(aThread));
		auto check = [&](const Live& aEntry) {
			for (std::size_t i = 0; i < aEntry.mySize; ++i)
				if (aEntry.myBlock[i] != aEntry.myByte)
					return false;
			return true;
		};
		for (s32 step = 0; step < stepCount; ++step)
		{
			// The cap forces a free once 40 blocks are live. At up to 2999 bytes each they can add
			// up to nearly 120000 bytes, so some requests may come from the heap and both kinds
			// get mixed.
			if (!live.empty() && (live.size() >= 40 || random() % 2 == 0))
			{
				// Mostly the latest block, sometimes one below it.
				std::size_t index = random() % 4 == 0 ? random() % live.size() : live.size() - 1;
				if (!check(live[index]))
					failures.fetch_add(1);
				QC_TempFree(live[index].myBlock);
				live.erase(live.begin() + static_cast<std::ptrdiff_t>(index));
				continue;
			}
			std::size_t size = random() % 3000;
			u8* block = static_cast<u8*>(QC_TempAlloc(size));
			// The thread fills the high four bits and the step the low four: thread 3 at step 18
			// writes 3 * 16 + 2 = 50. Threads thus never share a byte value, and a block overrun
			// by another thread is noticed.
			u8 byte = static_cast<u8>(aThread * 16 + step % 16);
			std::memset(block, byte, size);
			live.push_back({block, size, byte});
		}
		while (!live.empty())
		{
			if (!check(live.back()))
				failures.fetch_add(1);
			QC_TempFree(live.back().myBlock);
			live.pop_back();
		}
		QC_TempFree(first);
		// With everything freed the arena is empty, so the next block must land where the first
		// one did. Heap addresses carry no such promise, hence the flag below.
		void* again = QC_TempAlloc(0);
		if (again != first && arenaFlag)
			failures.fetch_add(1);
		QC_TempFree(again);
	};
	std::vector<std::thread> threads;
	for (s32 i = 0; i < threadCount; ++i)
		threads.emplace_back(work, i);
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(failures.load(), 0);
	if (arenaFlag)
	{
		EXPECT_EQ(std::set<std::uintptr_t>(arenaPages.begin(), arenaPages.end()).size(), std::size_t(threadCount));
	}
}

TEST_F(QC_TempArena, AnEndedThreadsArenaIsReusedOnlyWhenEmpty)
{
	if (QC_IsHeapMode())
		GTEST_SKIP() << "no arena in heap mode";
	auto arenaOfNewThread = [](bool aLeaveBlockFlag) {
		// The new thread writes this through the reference, and it is read only after the join.
		std::uintptr_t page = 0;
		std::thread thread([&] {
			void* block = QC_TempAlloc(100);
			page = AddressOf(block) & ~std::uintptr_t(0xFFFF);
			if (!aLeaveBlockFlag)
				QC_TempFree(block);
		});
		thread.join();
		return page;
	};
	std::uintptr_t emptied = arenaOfNewThread(false);
	EXPECT_EQ(arenaOfNewThread(false), emptied);
	// This thread ends with its block still live. The arena has to stay out of reuse, or a later
	// thread would allocate over that block.
	std::uintptr_t abandoned = arenaOfNewThread(true);
	EXPECT_NE(arenaOfNewThread(false), abandoned) << "an arena still in use is never handed to another thread";
}

TEST(QC_TempArenaDeathTest, ReleasingAnArenaBlockOutsideItsThreadsArenaStopsTheProcess)
{
	// The threadsafe style starts the test program anew for the child, instead of carrying on from
	// a fork of a process that may have run threads.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	QC_EnableTempMemory();
	if (QC_IsHeapMode())
		GTEST_SKIP() << "no arena in heap mode";
	EXPECT_DEATH(
		{
			void* block = QC_TempAlloc(32);
			std::thread other([block] { QC_TempFree(block); });
			other.join();
		},
		"temporary arena released outside its own thread's arena");
	// Staying on the owning thread is not enough: a plain operator delete of an arena block must
	// stop the process too, so these blocks have to go back through QC_TempFree.
	EXPECT_DEATH(
		{
			void* block = QC_TempAlloc(32);
			::operator delete(block);
		},
		"temporary arena released outside its own thread's arena");
}

TEST(QC_TempArenaDeathTest, WithTheSwitchOffNothingIsTemporaryMemory)
{
	// The switch is never cleared, so this runs in a fresh process where it
	// was never set.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// The child collects its checks in one flag and reports them by exit code, 0 for success and 2
	// for a failure. Both blocks are freed before the switch goes on, and _exit ends the child
	// without running exit handlers or static destructors.
	EXPECT_EXIT(
		{
			s32 local = 0;
			bool rightFlag = !QC_IsTempMemoryEnabled() && !QC_IsTempMemory(&local);
			void* temporary = QC_TempAlloc(16);
			void* forOwner = QC_AllocateForOwner(&local, 16);
			rightFlag = rightFlag && !QC_IsInTempArena(temporary) && !QC_IsInTempArena(forOwner);
			QC_TempFree(forOwner);
			QC_TempFree(temporary);
			QC_EnableTempMemory();
			rightFlag = rightFlag && QC_IsTempMemoryEnabled();
			_exit(rightFlag ? 0 : 2);
		},
		testing::ExitedWithCode(0), "");
}
