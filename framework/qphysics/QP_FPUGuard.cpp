/*
 * Masks the thread's floating-point traps and later restores the saved ones.
 */
#include "QP_FPUGuard.h"

#include <cfenv>

QP_FPUGuard::QP_FPUGuard()
{
	std::feclearexcept(FE_ALL_EXCEPT);
	mySavedMask = fedisableexcept(FE_ALL_EXCEPT);
	// A failed call returns -1; zero leaves nothing to restore.
	if (mySavedMask < 0)
		mySavedMask = 0;
}

QP_FPUGuard::~QP_FPUGuard()
{
	std::feclearexcept(FE_ALL_EXCEPT);
	if (mySavedMask)
		feenableexcept(mySavedMask);
}
