/*
 * Checks, row by row, which level tags GetPerfDefines returns for a surface detail setting and
 * renderer type, and in which order.
 */
#include "QR_QualityDefines.h"

#include <gtest/gtest.h>

#include <string>

TEST(QR_QualityDefines, PerfLevelsBySurfaceDetailAndRendererType)
{
	struct Case
	{
		s32 mySetting;
		bool myDirect3D10Flag;
		const char* myDefines;
	};
	// Settings outside 0 to 3 are covered too: 7 acts like 3, and -1 acts like 2, not like 0.
	const Case cases[] = {
		{0, false, "PERF_MIDEND PERF_HIGHEND PERF_VERYHIGHEND"},
		{1, false, "PERF_HIGHEND PERF_VERYHIGHEND"},
		{2, false, "PERF_VERYHIGHEND"},
		{3, false, ""},
		{7, false, ""},
		{-1, false, "PERF_VERYHIGHEND"},
		{0, true, "PERF_VERYHIGHEND"},
		{1, true, "PERF_VERYHIGHEND"},
		{2, true, "PERF_VERYHIGHEND"},
		{3, true, ""},
		{-5, true, "PERF_VERYHIGHEND"},
	};
	for (const Case& c : cases)
	{
		const char* defines[QR_QualityDefines::MAX_PERF_ADDED] = {};
		s32 count = QR_QualityDefines::GetPerfDefines(c.mySetting, c.myDirect3D10Flag, defines);
		std::string joined;
		// Joined with blanks, so one comparison covers count, names and order.
		for (s32 i = 0; i < count; ++i)
			joined += (i ? " " : "") + std::string(defines[i]);
		EXPECT_EQ(joined, c.myDefines) << "setting " << c.mySetting << (c.myDirect3D10Flag ? " on dx10" : " on dx9");
	}
}
