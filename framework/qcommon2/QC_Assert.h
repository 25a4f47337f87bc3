// Assertions: QC_Assert reports a failed check and lets the program go on.
// It writes the error line "<file>(<line>): Assert failed (<expression>)",
// appends the same line to the crash log (when one is named), and logs the
// calling thread's stack trace twice: as an error (its first 4000
// characters) and as a plain log line. No handler is called.
//
//     if (!(count <= capacity))
//         QC_Assert(__FILE__, __LINE__, "count <= capacity");
//
// Any thread may call; the stack walks of two threads follow one another,
// their log lines may interleave.
#pragma once

#include "QC_Types.h"

// Always false.
bool QC_Assert(const char* aSourceFile, s32 aLine, const char* aExpression);
