// Reading the registers that a signal handler's context saved, for the
// crash report and the stack walker. Include only in sources.
#pragma once

#include "QC_Types.h"

#include <ucontext.h>

// The interrupted instruction.
inline u64 QC_GetContextInstruction(const ucontext_t* aContext)
{
#if defined(__x86_64__)
	return u64(aContext->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
	return u64(aContext->uc_mcontext.pc);
#else
#error "the registers of a signal context are not known for this processor"
#endif
}

inline u64 QC_GetContextStackPointer(const ucontext_t* aContext)
{
#if defined(__x86_64__)
	return u64(aContext->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
	return u64(aContext->uc_mcontext.sp);
#endif
}

// What a page fault tried: 0 reading, 1 writing, 8 executing, -1 unknown
// (the numbers of the access kinds in crash reports).
inline s32 QC_GetContextFaultAccess(const ucontext_t* aContext)
{
#if defined(__x86_64__)
	// The page-fault error code: bit 1 a write, bit 4 an instruction fetch.
	u64 errorCode = u64(aContext->uc_mcontext.gregs[REG_ERR]);
	if (errorCode & 0x10)
		return 8;
	return (errorCode & 0x2) ? 1 : 0;
#else
	(void)aContext;
	return -1;
#endif
}

// The page-fault error code, 0 where the processor has none.
inline u64 QC_GetContextErrorCode(const ucontext_t* aContext)
{
#if defined(__x86_64__)
	return u64(aContext->uc_mcontext.gregs[REG_ERR]);
#else
	(void)aContext;
	return 0;
#endif
}
