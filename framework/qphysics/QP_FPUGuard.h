// Scope object that masks every floating-point exception (invalid, divide by
// zero, overflow, underflow, inexact) while physics code runs, so that a
// program that unmasks some of them elsewhere does not trap inside the
// physics library. The constructor clears the status flags and masks all
// exceptions, keeping the previous mask; the destructor clears the flags
// again and restores that mask. The calling thread's state only.
#pragma once

class QP_FPUGuard
{
public:
	QP_FPUGuard();
	~QP_FPUGuard();
	QP_FPUGuard(const QP_FPUGuard&) = delete;
	QP_FPUGuard& operator=(const QP_FPUGuard&) = delete;

private:
	int mySavedMask;
};
