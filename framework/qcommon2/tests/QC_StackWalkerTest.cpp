/*
 * Walks the live call stack from helper functions and checks the text that comes back, one line
 * for each frame. One helper leaves its trace in ourTrace for the test to read; the other recurses
 * first, so that the frame limit is reached.
 */
#include "QC_StackWalker.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	std::string ourTrace;

	// Kept out of line, since an inlined helper would have no frame of its own to find in the
	// trace.
	__attribute__((noinline)) void WalkFromANamedFunction()
	{
		char output[QC_StackWalker::OUTPUT_SIZE];
		EXPECT_TRUE(QC_CreateStackWalker()->WalkStack(output, sizeof(output), nullptr));
		ourTrace = output;
		asm volatile("" ::: "memory");
	}

	__attribute__((noinline)) void RecurseThenWalk(s32 aDepth, char* aOutput, u32 aOutputSize)
	{
		if (aDepth > 0)
			RecurseThenWalk(aDepth - 1, aOutput, aOutputSize);
		else
			QC_CreateStackWalker()->WalkStack(aOutput, aOutputSize, nullptr);
		// Work after the call keeps the recursion from becoming a jump, which would leave far
		// fewer than the 101 frames needed.
		asm volatile("" ::: "memory");
	}

	u32 CountLines(const std::string& aText)
	{
		u32 count = 0;
		for (char c : aText)
			count += c == '\n';
		return count;
	}
}

TEST(QC_StackWalker, TheFirstLineNamesTheCallerWithItsSourcePosition)
{
	WalkFromANamedFunction();
	std::string firstLine = ourTrace.substr(0, ourTrace.find('\n'));
	EXPECT_NE(firstLine.find("QC_StackWalkerTest.cpp ("), std::string::npos) << ourTrace;
	EXPECT_NE(firstLine.find("): (anonymous namespace)::WalkFromANamedFunction()"), std::string::npos) << ourTrace;
	EXPECT_NE(ourTrace.find("TheFirstLineNamesTheCallerWithItsSourcePosition"), std::string::npos) << ourTrace;
}

TEST(QC_StackWalker, ADeepStackIsCutAfterSixtyFourFrames)
{
	// Room for far more than 64 lines, so that only the frame limit cuts.
	static char output[16 * QC_StackWalker::OUTPUT_SIZE];
	RecurseThenWalk(100, output, sizeof(output));
	std::string trace = output;
	EXPECT_EQ(CountLines(trace), QC_StackWalker::MAX_FRAMES) << trace;
	EXPECT_LT(trace.find("RecurseThenWalk"), trace.find('\n')) << trace;
}

TEST(QC_StackWalker, LinesThatDoNotFitAreLeftOutWhole)
{
	char small[100];
	QC_CreateStackWalker()->WalkStack(small, sizeof(small), nullptr);
	std::string trace = small;
	EXPECT_LT(trace.size(), sizeof(small));
	// An empty trace is allowed, because even the first line may need more than 99 characters.
	EXPECT_TRUE(trace.empty() || trace.back() == '\n') << trace;
}
