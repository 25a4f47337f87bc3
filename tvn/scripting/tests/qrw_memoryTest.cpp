// The interpreter's memory port: its totals over direct allocations, over
// each of the interpreter's allocation domains, and over whole
// start-run-reset cycles.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "TVNO_PythonC.h"
#include "qrw_file.h"

#include "LogCapture.h"
#include "QF_PackedFile.h"
#include "QF_TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
	// Each block's byte total includes this much on top of the size asked for, so a request for 10
	// adds 26.
	constexpr u64 HEADER_SIZE = 16;

	// Leaves out myEver, which a free does not lower; comparing it would make a balanced malloc
	// and free look like a leak.
	bool SameUse(const qrw_totals& aFirst, const qrw_totals& aSecond)
	{
		return aFirst.myBytes == aSecond.myBytes && aFirst.myBlocks == aSecond.myBlocks;
	}

	std::string Describe(const qrw_totals& aTotals)
	{
		return std::to_string(aTotals.myBytes) + " bytes in " + std::to_string(aTotals.myBlocks) + " blocks, " +
			std::to_string(aTotals.myEver) + " ever";
	}

	// Copies the source first because RunString is given a writable char pointer, which a string
	// literal can't supply. False means the script failed, for example by an uncaught exception.
	bool RunScript(const char* aSource)
	{
		std::string text = aSource;
		return TVNO_PythonC::RunString(text.data());
	}
}

TEST(qrw_memory, BlocksAreCountedWithTheirHeaderAndReleasedToTheStart)
{
	const qrw_totals start = qrw_gettotals();
	void* block = qrw_malloc(10);
	ASSERT_NE(block, nullptr);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
	qrw_totals held = qrw_gettotals();
	EXPECT_EQ(held.myBytes, start.myBytes + 10 + HEADER_SIZE);
	EXPECT_EQ(held.myBlocks, start.myBlocks + 1);
	EXPECT_EQ(held.myEver, start.myEver + 1);

	qrw_free(block);
	// Freeing null must leave all the totals as they are; the checks below would show a block
	// counted off twice.
	qrw_free(nullptr);
	qrw_totals after = qrw_gettotals();
	EXPECT_TRUE(SameUse(after, start)) << Describe(after);
	EXPECT_EQ(after.myEver, start.myEver + 1);

	void* empty = qrw_malloc(0);
	EXPECT_NE(empty, nullptr);
	qrw_free(empty);
	EXPECT_TRUE(SameUse(qrw_gettotals(), start));
}

TEST(qrw_memory, ReallocKeepsTheBytesAndNeverShrinksABlock)
{
	const qrw_totals start = qrw_gettotals();
	char* block = static_cast<char*>(qrw_realloc(nullptr, 8));
	ASSERT_NE(block, nullptr);
	// Eight bytes take in the terminator, so the string comparison after the move also proves that
	// the last byte was carried over.
	std::memcpy(block, "abcdefg", 8);
	// A smaller request hands back the same pointer, so block is still valid for the next call.
	EXPECT_EQ(qrw_realloc(block, 4), block);
	char* grown = static_cast<char*>(qrw_realloc(block, 3000));
	ASSERT_NE(grown, nullptr);
	EXPECT_STREQ(grown, "abcdefg");
	// The old block's bytes must be gone from the total: 3016 more than at the start, not 3016
	// plus the first block.
	EXPECT_EQ(qrw_gettotals().myBytes, start.myBytes + 3000 + HEADER_SIZE);
	qrw_free(grown);
	EXPECT_TRUE(SameUse(qrw_gettotals(), start));
}

TEST(qrw_memory, CallocZeroFillsAndImpossibleSizesAreRefused)
{
	const qrw_totals start = qrw_gettotals();
	unsigned char* block = static_cast<unsigned char*>(qrw_calloc(25, 4));
	ASSERT_NE(block, nullptr);
	for (int i = 0; i < 100; ++i)
		ASSERT_EQ(block[i], 0) << i;
	qrw_free(block);
	// The product doesn't fit in size_t, so calloc has to catch the overflow before it multiplies.
	EXPECT_EQ(qrw_calloc(SIZE_MAX / 2, 4), nullptr);
	// Here the header causes the overflow: SIZE_MAX - 8 + 16 wraps to 7, which would pass as a
	// tiny allocation if unchecked.
	EXPECT_EQ(qrw_malloc(SIZE_MAX - 8), nullptr);
	EXPECT_TRUE(SameUse(qrw_gettotals(), start));
}

namespace
{
	class qrw_memoryInterpreter : public ::testing::Test
	{
	protected:
		qrw_memoryInterpreter() : myFolder(TVN_SCRIPT_FIXTURES) {}
		void SetUp() override { ASSERT_NE(QF_PackedFile::Mount("scripts.sdf", false), nullptr); }
		// The interpreter stops before its pack is unmounted. This also runs when a test ends
		// early on a failed ASSERT, and again after a test that has already called Shutdown.
		void TearDown() override
		{
			TVNO_PythonC::Shutdown();
			QF_PackedFile::Unmount("scripts.sdf");
		}

		LogCapture myLog;
		QF_TestCurrentFolder myFolder;
	};
}

TEST_F(qrw_memoryInterpreter, EveryAllocationDomainOfTheInterpreterIsCounted)
{
	ASSERT_TRUE(TVNO_PythonC::InitInterpreter(nullptr, nullptr, "packed/game.py"));
	struct Domain
	{
		const char* myName;
		void* (*myMalloc)(size_t);
		void (*myFree)(void*);
	};
	const Domain domains[] = {
		{"raw", PyMem_RawMalloc, PyMem_RawFree},
		{"general", PyMem_Malloc, PyMem_Free},
		{"object", PyObject_Malloc, PyObject_Free},
	};
	for (const Domain& domain : domains)
	{
		// Taken anew for each domain after the start-up, so the interpreter's own memory is part
		// of the baseline.
		const qrw_totals start = qrw_gettotals();
		void* block = domain.myMalloc(100);
		ASSERT_NE(block, nullptr) << domain.myName;
		// An exact rise of 116 shows that the request reached the port by itself. Python's
		// small-object allocator would carve 100 bytes out of a larger arena and miss this figure.
		EXPECT_EQ(qrw_gettotals().myBytes, start.myBytes + 100 + HEADER_SIZE) << domain.myName;
		domain.myFree(block);
		EXPECT_TRUE(SameUse(qrw_gettotals(), start)) << domain.myName;
	}
}

TEST_F(qrw_memoryInterpreter, AScriptAskingForTooMuchMemoryGetsAMemoryError)
{
	ASSERT_TRUE(TVNO_PythonC::InitInterpreter(nullptr, nullptr, "packed/game.py"));
	// The size fits Python's signed 64-bit index, so it fails as an allocation and not as an
	// OverflowError. The raise stands outside the try, so a wrong outcome makes RunScript return
	// false.
	EXPECT_TRUE(RunScript("try:\n"
					"    hoard = bytearray(1 << 60)\n"
					"    outcome = 'allocated'\n"
					"except MemoryError:\n"
					"    outcome = 'refused'\n"
					"if outcome != 'refused':\n"
					"    raise RuntimeError(outcome)\n"))
		<< myLog.Joined();
}

TEST_F(qrw_memoryInterpreter, StartingRunningAndResettingTwiceLeavesNothingBehind)
{
	// Read before the first start and kept for both cycles, so anything left by either one shows
	// up against the same baseline.
	const qrw_totals start = qrw_gettotals();
	for (int cycle = 0; cycle < 2; ++cycle)
	{
		ASSERT_TRUE(TVNO_PythonC::InitInterpreter(nullptr, "loose/", "packed/game.py"));
		EXPECT_TRUE(RunScript("import tools, loosepkg, b\n"
						"names = [str(i) for i in range(10000)]\n"
						"print(tools.helpers.Double(len(names)))\n"))
			<< myLog.Joined();
		// A failed script is part of the cycle on purpose: what its exception holds must be
		// released by the reset too.
		EXPECT_FALSE(RunScript("b.g()\n"));
		// The global list names still holds its strings after the script ends, which proves that
		// the reset has plenty to release.
		EXPECT_GT(qrw_gettotals().myBlocks, start.myBlocks + 10000);
		TVNO_PythonC::Shutdown();
		EXPECT_FALSE(TVNO_PythonC::IsInitialized());
		const qrw_totals after = qrw_gettotals();
		EXPECT_TRUE(SameUse(after, start)) << "cycle " << cycle << ": " << Describe(after) << " after the reset, "
										   << Describe(start) << " before the first start";
	}
	// Each cycle prints Double(10000) once and raises once, hence two of each in the log.
	EXPECT_EQ(myLog.CountContaining("Python stderr: 20000"), 2) << myLog.Joined();
	EXPECT_EQ(myLog.CountContaining("Exception message:\tbad"), 2);
}
