// The set-up choices of renderer type 1: full-screen mode, multisample
// fallbacks, depth-stencil format and presentation interval.
#include "QR_D3D9DeviceChoice.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// The two formats stand for the two bit depths of the mode lists: the cases expect X8R8G8B8
	// modes for a request of 32 bits and R5G6B5 modes for one of 16.
	constexpr s32 theChoiceX8 = QR_D3D9FMT_X8R8G8B8;
	constexpr s32 theChoice565 = QR_D3D9FMT_R5G6B5;
}

TEST(QR_D3D9DeviceChoice, DisplayModeIsNearestInWidthThenHeightThenRefreshRate)
{
	// The cases name their expected mode by its index here, so a mode added anywhere but at the
	// end shifts them. Indexes 1 and 2 differ only in refresh rate.
	const std::vector<QR_D3D9DisplayMode> modes = {{800, 600, 60, theChoiceX8}, {1024, 768, 60, theChoiceX8},
		{1024, 768, 80, theChoiceX8}, {1280, 1024, 60, theChoiceX8}, {640, 480, 60, theChoice565}};
	const std::vector<QR_D3D9DisplayMode> only16 = {{640, 480, 60, theChoice565}, {800, 600, 60, theChoice565}};
	const std::vector<QR_D3D9DisplayMode> only32 = {{800, 600, 60, theChoiceX8}};
	struct Case
	{
		const char* myName;
		const std::vector<QR_D3D9DisplayMode>* myModes;
		s32 myWidth, myHeight, myBits, myRate;
		s32 myExpectedIndex; // -1: none
		s32 myExpectedBits;
	};
	// A rate of 70 is 10 away from both 60 and 80, and index 2 wins; 75 is 15 and 5 away. For 1200
	// x 600 the widths 1280 and 1024 are 80 and 176 away, so index 3 wins although its height is
	// 424 off and the 800 x 600 mode matches the height exactly.
	const Case cases[] = {
		{"equal rate distance: the later mode wins", &modes, 1024, 768, 32, 70, 2, 32},
		{"nearer rate", &modes, 1024, 768, 32, 75, 2, 32},
		{"no rate asked: the first of the equals", &modes, 1024, 768, 32, 0, 1, 32},
		{"nearest width, then height", &modes, 1000, 700, 32, 0, 1, 32},
		{"width before height", &modes, 1200, 600, 32, 0, 3, 32},
		{"16 bits takes only 16-bit modes", &modes, 1024, 768, 16, 0, 4, 16},
		{"no 32-bit mode: 16 bits", &only16, 800, 600, 32, 0, 1, 16},
		{"no 16-bit mode at 16 bits: none", &only32, 800, 600, 16, 0, -1, 16},
	};
	for (const Case& c : cases)
	{
		// A copy, because the choice writes the depth it settled on back into it: 32 becomes 16
		// when the list has only 16-bit modes.
		s32 bits = c.myBits;
		const QR_D3D9DisplayMode* mode =
			QR_D3D9DeviceChoice::ChooseDisplayMode(*c.myModes, c.myWidth, c.myHeight, bits, c.myRate);
		// The result points into the caller's list, so the comparison is by address and tells
		// apart modes of equal size.
		if (c.myExpectedIndex < 0)
			EXPECT_EQ(mode, nullptr) << c.myName;
		else
			EXPECT_EQ(mode, &(*c.myModes)[size_t(c.myExpectedIndex)]) << c.myName;
		EXPECT_EQ(bits, c.myExpectedBits) << c.myName;
	}
}

// The level after each refusal or lack of memory, until the device accepts
// or the set-up gives up (-1).
TEST(QR_D3D9DeviceChoice, MultiSampleLevelFallsBackStepByStep)
{
	struct Case
	{
		const char* myName;
		bool myMemoryFlag; // lowered for lack of memory, else refused by type
		s32 myStart;
		// With -1 even level 0 counts as refused, and the loop below ends only when the lowering
		// itself returns -1.
		s32 myAccepted; // the highest level the device takes (0 always taken)
		std::vector<s32> myExpectedTries;
	};
	const Case cases[] = {
		{"8 refused down to 4", false, 8, 4, {8, 7, 6, 5, 4}},
		{"2 refused becomes 0, never 1", false, 2, 0, {2, 0}},
		{"1 refused gives up", false, 1, -1, {1, -1}},
		{"out of memory: 2, then 0, then give up", true, 8, -1, {8, 2, 0, -1}},
	};
	for (const Case& c : cases)
	{
		std::vector<s32> tries = {c.myStart};
		s32 level = c.myStart;
		// Ends at the first level not above the accepted one: from 8 with 4 accepted the tries are
		// 8, 7, 6, 5, 4. Each lowering has to return a smaller level, or this loop would not end.
		while (level >= 0 && (c.myAccepted < 0 || level > c.myAccepted))
		{
			level = c.myMemoryFlag ? QR_D3D9DeviceChoice::LowerMultiSampleForMemory(level)
								   : QR_D3D9DeviceChoice::LowerRefusedMultiSample(level);
			tries.push_back(level);
		}
		EXPECT_EQ(tries, c.myExpectedTries) << c.myName;
	}
}

TEST(QR_D3D9DeviceChoice, DepthFormatIsTheFirstAcceptedAndDropsTheStencilBufferLast)
{
	struct Case
	{
		const char* myName;
		bool myStencilFlag;
		s32 myBits;
		std::vector<s32> myAccepted;
		s32 myExpectedFormat;
		bool myExpectedStencilFlag;
	};
	// The order inside an accepted list has no effect; the preference comes from
	// ChooseDepthFormat. The second case lists D15S1 first and still expects D24X4S4. Without a
	// stencil request D24S8 may be chosen for its depth alone, and the flag stays false.
	const Case cases[] = {
		{"stencil: D24S8 first", true, 32, {QR_D3D9FMT_D24S8, QR_D3D9FMT_D15S1}, QR_D3D9FMT_D24S8, true},
		{"stencil: D24X4S4 before D15S1", true, 32, {QR_D3D9FMT_D15S1, QR_D3D9FMT_D24X4S4}, QR_D3D9FMT_D24X4S4, true},
		{"no stencil format: the stencil buffer goes", true, 32, {QR_D3D9FMT_D16}, QR_D3D9FMT_D16, false},
		{"16 bits: D16 first", false, 16, {QR_D3D9FMT_D32, QR_D3D9FMT_D16}, QR_D3D9FMT_D16, false},
		{"32 bits: D32 first", false, 32, {QR_D3D9FMT_D32, QR_D3D9FMT_D16}, QR_D3D9FMT_D32, false},
		{"32 bits: D24S8 before D16", false, 32, {QR_D3D9FMT_D16, QR_D3D9FMT_D24S8}, QR_D3D9FMT_D24S8, false},
		{"nothing accepted", true, 32, {}, QR_D3D9FMT_UNKNOWN, false},
	};
	for (const Case& c : cases)
	{
		// Passed in as the wish and read back as the outcome: it turns false when no stencil
		// format is accepted, even if a plain depth format such as D16 then is.
		bool stencilFlag = c.myStencilFlag;
		const s32 format = QR_D3D9DeviceChoice::ChooseDepthFormat(stencilFlag, c.myBits, [&](s32 aFormat) {
			for (s32 accepted : c.myAccepted)
				if (accepted == aFormat)
					return true;
			return false;
		});
		EXPECT_EQ(format, c.myExpectedFormat) << c.myName;
		EXPECT_EQ(stencilFlag, c.myExpectedStencilFlag) << c.myName;
	}
}

TEST(QR_D3D9DeviceChoice, PresentIntervalIsImmediateOnlyWithoutVerticalSync)
{
	constexpr u32 one = QR_D3D9DeviceChoice::PRESENT_INTERVAL_ONE;
	constexpr u32 immediate = QR_D3D9DeviceChoice::PRESENT_INTERVAL_IMMEDIATE;
	struct Case
	{
		u32 myOffered;
		bool myVSyncFlag;
		u32 myExpected;
	};
	// The offered intervals are a bit mask. The wish counts only while its bit is offered:
	// vertical sync with nothing but the immediate interval still gives immediate, and an empty
	// mask gives 0.
	const Case cases[] = {{one | immediate, false, immediate}, {one | immediate, true, one}, {one, false, one},
		{immediate, true, immediate}, {0, false, 0}};
	for (const Case& c : cases)
		EXPECT_EQ(QR_D3D9DeviceChoice::ChoosePresentInterval(c.myOffered, c.myVSyncFlag), c.myExpected)
			<< c.myOffered << " " << c.myVSyncFlag;
}
