// The positioning key of a unit class.
#include "PL_CAI_PlatoonStateHelpers.h"

#include <gtest/gtest.h>

TEST(PL_CAI_PlatoonStateHelpersTest, PositioningKeysByClass)
{
	const s32 keys[][2] = { { 0, 3 }, { 1, 4 }, { 2, 2 }, { 3, 6 }, { 4, 7 }, { 5, 9 }, { -1, 9 } };
	for (const auto& key : keys)
		EXPECT_EQ(PL_CAI_PlatoonStateHelpers::GetPositioningKey(key[0]), key[1]) << key[0];
}
