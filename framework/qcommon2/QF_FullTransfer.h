// Whole transfers at an offset of an open file descriptor: pread / pwrite
// repeated until every byte moved, retrying on EINTR. False on an error or
// when the file ends first (errno is then EIO); the file position is not
// used. Any thread; the caller owns the descriptor.
#pragma once

#include "QC_Types.h"

[[nodiscard]] bool QF_ReadFullyAt(int aHandle, void* aDestination, u64 aCount, u64 aOffset);
[[nodiscard]] bool QF_WriteFullyAt(int aHandle, const void* aSource, u64 aCount, u64 aOffset);
