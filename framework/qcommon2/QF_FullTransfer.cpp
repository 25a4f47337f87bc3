/*
 * Three loops of one shape move what the kernel accepts, advance by that amount and repeat; a
 * count of 0 succeeds without a system call.
 */
#include "QF_FullTransfer.h"

#include <cerrno>
#include <unistd.h>

bool QF_ReadFullyAt(int aHandle, void* aDestination, u64 aCount, u64 aOffset)
{
	u8* destination = static_cast<u8*>(aDestination);
	while (aCount)
	{
		ssize_t got = pread(aHandle, destination, aCount, off_t(aOffset));
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
		{
			// At the end of the file pread returns 0 and leaves errno alone, so a value is set for
			// callers that print it.
			if (got == 0)
				errno = EIO;
			return false;
		}
		destination += got;
		aOffset += u64(got);
		aCount -= u64(got);
	}
	return true;
}

bool QF_WriteFullyAt(int aHandle, const void* aSource, u64 aCount, u64 aOffset)
{
	const u8* source = static_cast<const u8*>(aSource);
	while (aCount)
	{
		ssize_t put = pwrite(aHandle, source, aCount, off_t(aOffset));
		// Nothing has advanced yet, so the same request is simply repeated.
		if (put < 0 && errno == EINTR)
			continue;
		if (put <= 0)
		{
			if (put == 0)
				errno = EIO;
			return false;
		}
		source += put;
		aOffset += u64(put);
		aCount -= u64(put);
	}
	return true;
}

bool QF_WriteFully(int aHandle, const void* aSource, u64 aCount)
{
	const u8* source = static_cast<const u8*>(aSource);
	while (aCount)
	{
		ssize_t put = write(aHandle, source, aCount);
		if (put < 0 && errno == EINTR)
			continue;
		if (put <= 0)
		{
			if (put == 0)
				errno = EIO;
			return false;
		}
		source += put;
		aCount -= u64(put);
	}
	return true;
}
