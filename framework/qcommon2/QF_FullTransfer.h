// Whole transfers on an open file descriptor: pread / pwrite / write
// repeated until every byte moved, retrying on EINTR. False on an error or
// when nothing more moves (errno is then EIO). The "At" forms leave the file
// position alone; QF_WriteFully writes at it. Any thread, and safe inside a
// signal handler (they call nothing else); the caller owns the descriptor.
#pragma once

#include "QC_Types.h"

[[nodiscard]] bool QF_ReadFullyAt(int aHandle, void* aDestination, u64 aCount, u64 aOffset);
[[nodiscard]] bool QF_WriteFullyAt(int aHandle, const void* aSource, u64 aCount, u64 aOffset);
[[nodiscard]] bool QF_WriteFully(int aHandle, const void* aSource, u64 aCount);
