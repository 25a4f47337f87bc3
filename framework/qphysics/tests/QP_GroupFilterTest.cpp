/*
 * Checks the layer matrix from two starting points: the engine's start-up state, in which layers
 * meet only through layer 0, and a new filter with every pair enabled. The first serves the
 * pairing and filter info tests, the second shows exactly which bits a disable call clears.
 */
#include "QP_GroupFilter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
struct GroupFilterCase
{
	const char* myName;
	// Layer pairs enabled after the engine's start-up state.
	std::vector<std::pair<s32, s32>> myEnabled;
	s32 myLayerA;
	s32 myLayerB;
	bool myCollideFlag;
};

// The engine's start-up state: layer 0 meets everything, other layers only
// layer 0.
QP_GroupFilter MakeStartupFilter()
{
	QP_GroupFilter filter;
	// Both masks hold layers 1 to 31, so words 1 to 31 keep bit 0 alone and word 0 is not touched.
	filter.DisableCollisionsUsingBitfield(0xFFFFFFFEu, 0xFFFFFFFEu);
	return filter;
}
}

TEST(QP_GroupFilter, LayerPairsCollideByTheMatrixBothWays)
{
	const GroupFilterCase cases[] = {
		{"layer 0 with itself", {}, 0, 0, true},
		{"layer 0 with layer 5", {}, 0, 5, true},
		{"layer 31 with layer 0", {}, 31, 0, true},
		{"two layer-5 bodies", {}, 5, 5, false},
		{"layers 5 and 6 unpaired", {}, 5, 6, false},
		{"layers 5 and 6 paired", {{5, 6}}, 5, 6, true},
		{"pairing is symmetric", {{5, 6}}, 6, 5, true},
		{"pairing 5-6 leaves 5-5 apart", {{5, 6}}, 5, 5, false},
		{"a layer paired with itself", {{13, 13}}, 13, 13, true},
		{"pairing 13-20 leaves 14-20 apart", {{13, 20}}, 14, 20, false},
		{"a layer above 31 never collides", {}, 0, 32, false},
		{"a negative layer never collides", {}, -1, 0, false},
		{"enabling a layer above 31 changes nothing", {{5, 32}}, 5, 0, true},
	};
	for (const GroupFilterCase& c : cases)
	{
		// A new filter for each case, so pairs enabled by one do not reach the next.
		QP_GroupFilter filter = MakeStartupFilter();
		for (const auto& pair : c.myEnabled)
			filter.EnableCollisionsBetween(pair.first, pair.second);
		EXPECT_EQ(filter.IsCollisionEnabled(c.myLayerA, c.myLayerB), c.myCollideFlag) << c.myName;
	}
}

TEST(QP_GroupFilter, InfosCompareTheirLowFiveBitsOnly)
{
	QP_GroupFilter filter = MakeStartupFilter();
	filter.EnableCollisionsBetween(9, 13);
	EXPECT_EQ(QP_GroupFilter::MakeInfo(3, 13), (3u << 5) | 13u);
	// The infos are 3 * 32 + 13 = 109 and 7 * 32 + 9 = 233; their low five bits give layers 13 and
	// 9, which are paired.
	EXPECT_TRUE(filter.IsCollisionEnabledByInfo(QP_GroupFilter::MakeInfo(3, 13), QP_GroupFilter::MakeInfo(7, 9)));
	// The same group does not help: layer 13 was never paired with itself.
	EXPECT_FALSE(filter.IsCollisionEnabledByInfo(QP_GroupFilter::MakeInfo(3, 13), QP_GroupFilter::MakeInfo(3, 13)));
}

TEST(QP_GroupFilter, DisablingByMasksClearsOnlyTheCrossPairs)
{
	QP_GroupFilter filter;
	filter.DisableCollisionsUsingBitfield(1u << 1, (1u << 2) | (1u << 3));
	EXPECT_FALSE(filter.IsCollisionEnabled(1, 2));
	// Asked in the reverse order, to show that word 3 lost bit 1 as well.
	EXPECT_FALSE(filter.IsCollisionEnabled(3, 1));
	EXPECT_TRUE(filter.IsCollisionEnabled(1, 1));
	// Layers 2 and 3 share a mask, and pairs within one mask stay enabled.
	EXPECT_TRUE(filter.IsCollisionEnabled(2, 3));
	EXPECT_TRUE(filter.IsCollisionEnabled(1, 4));
}
