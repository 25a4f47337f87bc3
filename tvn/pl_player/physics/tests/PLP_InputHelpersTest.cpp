// The angle helpers of the in-game input and the strategy camera.
#include "PLP_InputHelpers.h"

#include <gtest/gtest.h>

TEST(PLP_InputHelpers, AnglesInterpolateAlongTheShorterArcAndWrapOnce)
{
	struct
	{
		f32 myFrom;
		f32 myTo;
		f32 myFactor;
		f32 myResult;
	} const cases[] = {
		{6.0f, 0.4f, 0.5f, 0.0584147f},  // through 0: 6.3416 wrapped
		{6.0f, 0.2f, 0.5f, 6.2415929f},  // through 0, no wrap needed
		{0.4f, 6.0f, 0.5f, 0.0584073f},  // the other way round: the same midpoint, no wrap needed
		{1.0f, 2.0f, 0.5f, 1.5f},
		{1.0f, 4.0f, 1.0f, 4.0f},        // 3 apart, below pi: the direct way
	};
	for (const auto& entry : cases)
		EXPECT_NEAR(PLP_InterpolateAngle(entry.myFrom, entry.myTo, entry.myFactor), entry.myResult, 1e-5f)
			<< entry.myFrom << " to " << entry.myTo;
	// One correction only.
	EXPECT_NEAR(PLP_WrapAngle(-7.0f), -0.7168147f, 1e-5f);
	EXPECT_NEAR(PLP_WrapAngle(7.0f), 0.7168147f, 1e-5f);
	EXPECT_EQ(PLP_WrapAngle(6.2831855f), f32(double(6.2831855f) - 6.283185307179586));
	EXPECT_EQ(PLP_WrapAngle(3.0f), 3.0f);
}
