/*
 * Drives the allocator through its public calls and checks what callers can rely on: size classes,
 * alignment, the 0xCD fill, reuse of released blocks, lock handling and the out-of-memory exit.
 * Single-threaded tests look at block addresses and leftover bytes, while the threaded ones write
 * patterns into blocks and check them later to catch a block given out twice. In heap mode blocks
 * come from the C heap, so the tests skip whatever depends on page layout or reuse order.
 * Out-of-memory cases run in child processes because they end the process.
 */
#include "QC_AllocatorLockRelease.h"
#include "QC_Memory.h"
#include "QT_Mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <new>
#include <random>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
	// Selects the low 16 bits of an address, as pages here are 64 KB: address 0x12340 is offset
	// 0x2340 in the page at 0x10000.
	constexpr std::uintptr_t ourPageMask = 0xFFFF;

	// A size of 0 gives true without reading the block, so zero-byte requests pass the fill
	// checks.
	bool IsFilledWith(const void* aBlock, u8 aByte, std::size_t aSize)
	{
		const u8* bytes = static_cast<const u8*>(aBlock);
		for (std::size_t i = 0; i < aSize; ++i)
			if (bytes[i] != aByte)
				return false;
		return true;
	}

	std::uintptr_t BlockAddress(const void* aBlock)
	{
		return reinterpret_cast<std::uintptr_t>(aBlock);
	}
}

TEST(QC_Memory, SizeClassTableMapsRequestsToClassesAndRoundedSizes)
{
	struct Case
	{
		std::size_t myRequest;
		s32 myClass;
		std::size_t myRounded;
	};
	// The cases sit on both sides of each change in step. Classes go up in 16-byte steps to 1024
	// and in 64-byte steps to 4096: 1000 rounds to 1008, which is class 1008 / 16 + 1 = 64, while
	// 1025 rounds to 1088, class 66. Above 4096 there is no class, so the result is -1 and the
	// size comes back unrounded.
	const Case cases[] = {
		{0, 0, 4}, {1, 0, 4}, {4, 0, 4},
		{5, 1, 8}, {8, 1, 8},
		{9, 2, 16}, {16, 2, 16}, {17, 3, 32}, {48, 4, 48}, {49, 5, 64}, {1000, 64, 1008}, {1024, 65, 1024},
		{1025, 66, 1088}, {1088, 66, 1088}, {1089, 67, 1152}, {4095, 113, 4096}, {4096, 113, 4096},
		{4097, -1, 4097}, {1000000, -1, 1000000},
	};
	for (const Case& c : cases)
	{
		std::size_t rounded = 0;
		EXPECT_EQ(QC_GetSizeClass(c.myRequest, &rounded), c.myClass) << "request " << c.myRequest;
		EXPECT_EQ(rounded, c.myRounded) << "request " << c.myRequest;
	}
}

TEST(QC_Memory, EveryAllocationFormGivesAlignedBlocksFilledWithCD)
{
	struct Form
	{
		const char* myName;
		// The alignment the test demands, which is at least 16 even where the form asks for 8.
		std::size_t myAlignment;
		void* (*myAlloc)(std::size_t);
		void (*myFree)(void*, std::size_t);
	};
	// Each allocation is paired with the release form that matches it. A new entry must keep that
	// pairing, since mixing aligned and plain forms of new and delete is undefined behaviour.
	const Form forms[] = {
		{"new", 16, [](std::size_t n) { return ::operator new(n); }, [](void* p, std::size_t) { ::operator delete(p); }},
		{"new[]", 16, [](std::size_t n) { return ::operator new[](n); }, [](void* p, std::size_t) { ::operator delete[](p); }},
		{"sized delete", 16, [](std::size_t n) { return ::operator new(n); }, [](void* p, std::size_t n) { ::operator delete(p, n); }},
		{"nothrow new", 16, [](std::size_t n) { return ::operator new(n, std::nothrow); }, [](void* p, std::size_t) { ::operator delete(p, std::nothrow); }},
		{"nothrow new[]", 16, [](std::size_t n) { return ::operator new[](n, std::nothrow); }, [](void* p, std::size_t) { ::operator delete[](p, std::nothrow); }},
		{"aligned new 8", 16, [](std::size_t n) { return ::operator new(n, std::align_val_t(8)); }, [](void* p, std::size_t) { ::operator delete(p, std::align_val_t(8)); }},
		{"aligned new 64", 64, [](std::size_t n) { return ::operator new(n, std::align_val_t(64)); }, [](void* p, std::size_t n) { ::operator delete(p, n, std::align_val_t(64)); }},
		{"aligned new[] 4096", 4096, [](std::size_t n) { return ::operator new[](n, std::align_val_t(4096)); }, [](void* p, std::size_t) { ::operator delete[](p, std::align_val_t(4096)); }},
		{"QC_Malloc", 16, [](std::size_t n) { return QC_Malloc(n); }, [](void* p, std::size_t) { QC_Free(p); }},
	};
	const std::size_t sizes[] = {0, 1, 4, 5, 8, 9, 17, 48, 100, 1024, 1025, 4096, 4097, 100000};
	for (const Form& form : forms)
	{
		for (std::size_t size : sizes)
		{
			void* first = form.myAlloc(size);
			// Two blocks are live at once, so that even zero-byte requests are shown to get
			// distinct addresses.
			void* second = form.myAlloc(size);
			ASSERT_NE(first, nullptr);
			EXPECT_NE(first, second) << form.myName << " " << size;
			EXPECT_EQ(BlockAddress(first) % form.myAlignment, 0u) << form.myName << " " << size;
			// Only the requested bytes are checked; the rest of a rounded-up block is not promised
			// to hold 0xCD.
			EXPECT_TRUE(IsFilledWith(first, 0xCD, size)) << form.myName << " " << size;
			form.myFree(second, size);
			form.myFree(first, size);
		}
	}
}

TEST(QC_Memory, FillsOnlyTheRequestedBytesOfAReusedBlock)
{
	if (QC_IsHeapMode())
		GTEST_SKIP() << "blocks come from the C heap";
	u8* block = static_cast<u8*>(QC_Malloc(20));
	// 20 bytes round up to a 32-byte block, so this write reaches the block's end and marks the 12
	// bytes behind the request.
	std::memset(block, 0x11, 32);
	QC_Free(block);
	u8* again = static_cast<u8*>(QC_Malloc(20));
	ASSERT_EQ(again, block) << "a released block is the next one of its class";
	// Releasing overwrites the start of the block with list links, but the new fill covers bytes 0
	// to 19 again. Bytes 20 to 31 keep 0x11, which shows that the fill stops at the requested
	// size.
	EXPECT_TRUE(IsFilledWith(again, 0xCD, 20));
	EXPECT_TRUE(IsFilledWith(again + 20, 0x11, 12));
	QC_Free(again);
}

TEST(QC_Memory, BlocksForOverwriteAreAlignedWritableAndLeftUnfilled)
{
	// The sizes cover zero, the largest class at 4096 and requests just and far beyond it.
	const std::size_t sizes[] = {0, 1, 20, 4096, 4097, 100000};
	for (std::size_t size : sizes)
	{
		u8* block = static_cast<u8*>(QC_MallocForOverwrite(size));
		ASSERT_NE(block, nullptr) << size;
		EXPECT_EQ(BlockAddress(block) % 16, 0u) << size;
		std::memset(block, 0x5A, size);
		EXPECT_TRUE(IsFilledWith(block, 0x5A, size)) << size;
		QC_Free(block);
	}
	// What follows needs a released block to come back with its old bytes, which the C heap does
	// not promise.
	if (QC_IsHeapMode())
		return;
	u8* block = static_cast<u8*>(QC_Malloc(20));
	std::memset(block, 0x11, 20);
	QC_Free(block);
	u8* again = static_cast<u8*>(QC_MallocForOverwrite(20));
	ASSERT_EQ(again, block) << "a released block is the next one of its class";
	// The first two words held the free lists' links; the rest is as left.
	EXPECT_TRUE(IsFilledWith(again + 16, 0x11, 4)) << "no 0xCD fill";
	QC_Free(again);
}

TEST(QC_Memory, BlocksOfAClassLieOnStrideBoundariesOfPagesOfTheirOwn)
{
	if (QC_IsHeapMode())
		GTEST_SKIP() << "blocks come from the C heap";
	struct Case
	{
		std::size_t myRequest;
		std::size_t myStride;
	};
	// 48 bytes: 1365 blocks a page and 16 bytes left over.
	const Case cases[] = {{1, 16}, {8, 16}, {16, 16}, {48, 48}, {1000, 1008}, {1025, 1088}, {4096, 4096}};
	// Remembers which request first used a page. Requests 1, 8 and 16 share a stride of 16 but
	// belong to different classes, so they must not meet on one page either.
	std::map<std::uintptr_t, std::size_t> requestOfPage;
	std::vector<void*> blocks;
	for (const Case& c : cases)
	{
		// Enough blocks for more than three full pages: with stride 48 that is 196608 / 48 + 1 =
		// 4097, while three pages hold 3 * 1365 = 4095.
		std::size_t count = 3 * 65536 / c.myStride + 1;
		for (std::size_t i = 0; i < count; ++i)
		{
			void* block = QC_Malloc(c.myRequest);
			blocks.push_back(block);
			std::uintptr_t offset = BlockAddress(block) & ourPageMask;
			std::uintptr_t page = BlockAddress(block) & ~ourPageMask;
			ASSERT_EQ(offset % c.myStride, 0u) << "request " << c.myRequest;
			// A block must end inside its page, so the bytes left over at the end of a page stay
			// unused.
			ASSERT_LE(offset + c.myStride, 65536u) << "request " << c.myRequest;
			// emplace leaves an existing entry alone, so the next check compares with the request
			// that claimed the page first.
			auto [it, insertedFlag] = requestOfPage.emplace(page, c.myRequest);
			ASSERT_EQ(it->second, c.myRequest) << "a page shared by requests " << it->second << " and " << c.myRequest;
		}
	}
	// Blocks are released only after every case has run, so no address repeats and each page keeps
	// its owner during the checks.
	for (void* block : blocks)
		QC_Free(block);
}

TEST(QC_Memory, CStringHelpersCopyReplaceAndClear)
{
	char* text = nullptr;
	QC_CopyCString(&text, "first");
	ASSERT_NE(text, nullptr);
	EXPECT_STREQ(text, "first");

	QC_CopyCString(&text, "second, longer");
	EXPECT_STREQ(text, "second, longer");

	// Source and destination are the same block here, so the text has to survive the replacement
	// of the old string.
	QC_CopyCString(&text, text);
	EXPECT_STREQ(text, "second, longer") << "a string copied onto itself keeps its text";

	// A null source releases the old text and leaves the pointer null, whereas the empty string
	// below still gets a block of its own.
	QC_CopyCString(&text, nullptr);
	EXPECT_EQ(text, nullptr);

	QC_CopyCString(&text, "");
	ASSERT_NE(text, nullptr);
	EXPECT_STREQ(text, "");
	QC_DeleteCString(&text);
	EXPECT_EQ(text, nullptr);

	void* owned = QC_Malloc(40);
	void* const before = owned;
	// Unlike QC_DeleteCString, this call leaves the caller's pointer as it was, so the caller must
	// not use it afterwards.
	QC_FreeOwned(&owned);
	EXPECT_EQ(owned, before) << "the owner clears its own pointer";
}

TEST(QC_AllocatorLockRelease, ReleasesTheLockFullyAndRestoresItsDepth)
{
	QT_Mutex& mutex = QC_GetAllocatorMutex();
	// Three nested locks make the depth visible: a release that undid only one level would leave a
	// count of 2.
	for (s32 i = 0; i < 3; ++i)
		mutex.Lock();
	{
		QC_AllocatorLockRelease release;
		EXPECT_EQ(mutex.GetLockCount(), 0);
		bool allocatedFlag = false;
		// Another thread must be able to allocate while the lock is released. The join waits for
		// it, so an allocation that blocked on this thread's lock would hang the test.
		std::thread other([&] {
			delete new int(7);
			allocatedFlag = true;
		});
		other.join();
		EXPECT_TRUE(allocatedFlag);
		// Relocking early brings back all three levels; the destructor that follows must then add
		// none.
		release.Relock();
		EXPECT_EQ(mutex.GetLockCount(), 3);
	}
	EXPECT_EQ(mutex.GetLockCount(), 3) << "relocking twice takes nothing more";
	{
		QC_AllocatorLockRelease release;
		EXPECT_EQ(mutex.GetLockCount(), 0);
	}
	EXPECT_EQ(mutex.GetLockCount(), 3) << "the destructor relocks";
	for (s32 i = 0; i < 3; ++i)
		mutex.Unlock();

	{
		// With no lock held, the saved depth is 0, so the destructor has nothing to take back.
		QC_AllocatorLockRelease release;
		EXPECT_EQ(mutex.GetLockCount(), 0);
	}
	EXPECT_EQ(mutex.GetLockCount(), 0) << "a thread that did not hold it gets nothing back";
}

TEST(QC_Memory, ThreadsAllocatingAndFreeingRandomSizesKeepTheirContents)
{
	constexpr s32 threadCount = 8;
	constexpr s32 stepCount = 20000;
	constexpr std::size_t liveLimit = 200;
	// Threads only count failures in this atomic, and the main thread reports the total after
	// joining them.
	std::atomic<s32> failures{0};
	auto work = [&](s32 aThread) {
		struct Live
		{
			u8* myBlock;
			std::size_t mySize;
			u8 myByte;
		};
		std::vector<Live> live;
		// The live list is held at this limit by forcing a release when it is full, so the vector
		// does not grow again.
		live.reserve(liveLimit);
		// A fixed seed per thread repeats each thread's sequence of requests on every run, though
		// the interleaving of threads still varies.
		std::mt19937 random(1234u + static_cast<u32>(aThread));
		std::uniform_int_distribution<s32> sizeKind(0, 9);
		// Checks the pattern before freeing, as the block's contents are lost after that. The
		// entry is copied first because the last element then takes its slot; when the index is
		// the last one, the slot is assigned to itself and dropped.
		auto release = [&](std::size_t aIndex) {
			Live entry = live[aIndex];
			if (!IsFilledWith(entry.myBlock, entry.myByte, entry.mySize))
				failures.fetch_add(1);
			QC_Free(entry.myBlock);
			live[aIndex] = live.back();
			live.pop_back();
		};
		for (s32 step = 0; step < stepCount; ++step)
		{
			if (live.size() == liveLimit || (!live.empty() && random() % 3 == 0))
			{
				release(random() % live.size());
				continue;
			}
			// Mostly small blocks, some near the class limit and some larger.
			s32 kind = sizeKind(random);
			// Seven kinds in ten give 0 to 256 bytes, two give 1000 to 4199, which straddles the
			// class limit of 4096, and one gives 4097 to 24096.
			std::size_t size = kind < 7 ? random() % 257 : kind < 9 ? 1000 + random() % 3200 : 4097 + random() % 20000;
			u8* block = static_cast<u8*>(QC_Malloc(size));
			if (BlockAddress(block) % 16 != 0 || !IsFilledWith(block, 0xCD, size))
				failures.fetch_add(1);
			// The high four bits name the thread and the low four the step: thread 3 at step 20
			// writes 3 * 16 + 4 = 52. Eight threads stay below 128, so the pattern cannot be
			// mistaken for the 0xCD fill.
			u8 byte = static_cast<u8>(aThread * 16 + step % 16);
			std::memset(block, byte, size);
			live.push_back({block, size, byte});
		}
		while (!live.empty())
			release(live.size() - 1);
	};
	std::vector<std::thread> threads;
	for (s32 i = 0; i < threadCount; ++i)
		threads.emplace_back(work, i);
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(failures.load(), 0);
}

// Blocks taken on one thread and released on another go through both
// threads' own lists and back to the shared ones when the threads end with
// full lists: a third thread then reaches every one of them again, and no
// block is handed out twice (each live block keeps the pattern written into
// it). The counts pass several refills and give-backs of each class's list.
TEST(QC_Memory, BlocksReleasedOnAnotherThreadAreReachableOnceEachAfterBothThreadsEnd)
{
	struct Case
	{
		std::size_t mySize;
		std::size_t myCount;
	};
	const Case cases[] = {{1, 300}, {24, 5000}, {200, 700}, {1000, 90}, {3000, 20}, {4096, 17}};
	// The pattern depends on both block and offset: byte 3 of block 40 is (280 + 3) mod 256 = 27.
	// Indices 256 apart give equal patterns, so distinct addresses are checked separately.
	auto fill = [](u8* aBlock, std::size_t aSize, std::size_t aIndex) {
		for (std::size_t i = 0; i < aSize; ++i)
			aBlock[i] = static_cast<u8>(aIndex * 7 + i);
	};
	auto keeps = [](const u8* aBlock, std::size_t aSize, std::size_t aIndex) {
		for (std::size_t i = 0; i < aSize; ++i)
			if (aBlock[i] != static_cast<u8>(aIndex * 7 + i))
				return false;
		return true;
	};
	for (const Case& c : cases)
	{
		// Sized up front and written by one thread at a time. Each join makes the pointers visible
		// to the next thread, so no lock is needed.
		std::vector<u8*> taken(c.myCount);
		std::thread taker([&] {
			for (std::size_t i = 0; i < c.myCount; ++i)
			{
				taken[i] = static_cast<u8*>(QC_Malloc(c.mySize));
				fill(taken[i], c.mySize, i);
			}
			// Its list of the class ends part full, and one of another class too.
			QC_Free(QC_Malloc(c.mySize));
			QC_Free(QC_Malloc(c.mySize == 24 ? 200 : 24));
		});
		taker.join();
		ASSERT_EQ(std::set<u8*>(taken.begin(), taken.end()).size(), c.myCount) << "size " << c.mySize;

		std::size_t damaged = 0;
		std::thread freer([&] {
			for (std::size_t i = 0; i < c.myCount; ++i)
			{
				damaged += keeps(taken[i], c.mySize, i) ? 0 : 1;
				QC_Free(taken[i]);
			}
		});
		freer.join();
		EXPECT_EQ(damaged, 0u) << "size " << c.mySize;

		// A fresh thread takes blocks until it has met every released one,
		// allowing for the blocks the shared list held before them.
		std::size_t missing = c.myCount;
		std::size_t duplicates = 0;
		std::size_t overwritten = 0;
		std::thread again([&] {
			std::set<u8*> released(taken.begin(), taken.end());
			std::vector<u8*> live;
			std::set<u8*> seen;
			// The 2048 extra attempts leave room for blocks that were free before this case. In
			// heap mode nothing ensures that the same addresses return, so the count alone is
			// enough and the missing check below is left out.
			const std::size_t limit = QC_IsHeapMode() ? c.myCount : c.myCount + 2048;
			for (std::size_t i = 0; i < limit && !released.empty(); ++i)
			{
				u8* block = static_cast<u8*>(QC_Malloc(c.mySize));
				duplicates += seen.insert(block).second ? 0 : 1;
				fill(block, c.mySize, i);
				// Every block stays live until the end; freeing one inside the loop would let it
				// return legitimately and count as a duplicate.
				live.push_back(block);
				released.erase(block);
			}
			missing = released.size();
			for (std::size_t i = 0; i < live.size(); ++i)
				overwritten += keeps(live[i], c.mySize, i) ? 0 : 1;
			for (u8* block : live)
				QC_Free(block);
		});
		again.join();
		EXPECT_EQ(duplicates, 0u) << "size " << c.mySize;
		EXPECT_EQ(overwritten, 0u) << "size " << c.mySize;
		if (!QC_IsHeapMode())
		{
			EXPECT_EQ(missing, 0u) << "size " << c.mySize << ": blocks left in an ended thread's list";
		}
	}
}

// Threads that start one after another and each keep one block: the blocks
// an ended thread was given but never used are taken by the next ones, so
// the blocks stay on as few pages as their count needs.
TEST(QC_Memory, BlocksAThreadLeftUnusedAtItsEndGoToTheNextThreads)
{
	if (QC_IsHeapMode())
		GTEST_SKIP() << "blocks come from the C heap";
	struct Case
	{
		std::size_t mySize;
		std::size_t myStride;
	};
	const Case cases[] = {{200, 208}, {1000, 1008}};
	constexpr std::size_t threadCount = 200;
	for (const Case& c : cases)
	{
		std::vector<void*> kept(threadCount);
		// Joining at once makes each thread end before the next starts, so its unused blocks can
		// be passed on.
		for (std::size_t i = 0; i < threadCount; ++i)
			std::thread([&] { kept[i] = QC_Malloc(c.mySize); }).join();
		std::set<std::uintptr_t> pages;
		for (void* block : kept)
			pages.insert(BlockAddress(block) & ~ourPageMask);
		// The blocks themselves fill this many pages; the first and the last
		// may be shared with blocks taken before.
		std::size_t needed = (threadCount + 65536 / c.myStride - 1) / (65536 / c.myStride);
		EXPECT_LE(pages.size(), needed + 2) << "size " << c.mySize;
		for (void* block : kept)
			QC_Free(block);
	}
}

TEST(QC_MemoryDeathTest, ARequestTheSystemRefusesEndsTheProcessWithTheOutOfMemoryText)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
	GTEST_SKIP() << "the sanitizer's allocator reports an impossible request itself";
#else
	// In this style the child runs the test program afresh up to the statement, instead of going
	// on from a fork of a process that has already started threads.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const char* text = "There is not enough memory available to run this program. "
		"Quit one or more programs, and then try again.";
	// 2^62 bytes is more than any address space here can supply, so the request is certain to
	// fail.
	const std::size_t impossible = std::size_t(1) << 62;
	EXPECT_EXIT(
		{
			void* volatile block = ::operator new(impossible);
			(void)block;
		},
		testing::ExitedWithCode(1), text);
	// Even the nothrow form ends the process instead of returning null, so callers do not get a
	// null block to handle.
	EXPECT_EXIT(
		{
			void* volatile block = ::operator new[](impossible, std::nothrow);
			(void)block;
		},
		testing::ExitedWithCode(1), text);
#endif
}

TEST(QC_MemoryDeathTest, OutOfMemoryCallsTheInstalledHandlerFirst)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// The handler is installed in the child process only, so it does not stay behind for later
	// tests. Its own exit code 3 shows that it ran before the default exit with code 1.
	EXPECT_EXIT(
		{
			QC_SetOutOfMemoryHandler([] {
				const char text[] = "fatal box shown\n";
				if (write(STDERR_FILENO, text, sizeof(text) - 1) < 0)
					_exit(4);
				_exit(3);
			});
			QC_OutOfMemory();
		},
		testing::ExitedWithCode(3), "fatal box shown");
	// A handler that returns does not prevent the exit: the standard text and exit code 1 still
	// follow.
	EXPECT_EXIT(
		{
			QC_SetOutOfMemoryHandler([] {});
			QC_OutOfMemory();
		},
		testing::ExitedWithCode(1), "There is not enough memory available");
}
