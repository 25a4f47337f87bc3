/*
 * Unmasks two traps, divides by zero under the guard and checks what the guard leaves behind.
 */
#include "QP_FPUGuard.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

TEST(QP_FPUGuard, MasksTrapsInsideAndRestoresThemAfter)
{
	ASSERT_NE(feenableexcept(FE_DIVBYZERO | FE_INVALID), -1);
	float result = 0.0f;
	{
		QP_FPUGuard guard;
		EXPECT_EQ(fegetexcept(), 0);
		// Volatile keeps the division at run time.
		volatile float zero = 0.0f;
		result = 1.0f / zero;
	}
	const int restored = fegetexcept();
	const int flags = std::fetestexcept(FE_ALL_EXCEPT);
	// Traps go off again before the checks run.
	fedisableexcept(FE_ALL_EXCEPT);
	EXPECT_TRUE(std::isinf(result));
	EXPECT_EQ(restored, FE_DIVBYZERO | FE_INVALID);
	EXPECT_EQ(flags, 0);
}
