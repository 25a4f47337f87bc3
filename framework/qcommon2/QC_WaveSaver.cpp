/*
 * Streams sample bytes into a wave file through one heap buffer that also carries the header. Open
 * places the 44 header bytes at the front of the buffer, Write appends samples behind them, and
 * PrivFlush moves a full buffer to the position myDiskSize. Close flushes the rest and then
 * overwrites the two size fields in place, since the final size is known only then. A failed flush
 * or a passed limit goes through PrivStop, which closes the file, so later Writes return false
 * until the next Open.
 */
#include "QC_WaveSaver.h"

#include "QC_Debug.h"
#include "QC_Memory.h"
#include "QF_File.h"
#include "QF_FullTransfer.h"
#include "QF_Path.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

static_assert(std::endian::native == std::endian::little, "the header is written in the host's byte order");

namespace
{
	constexpr u32 FORMAT_CHUNK_SIZE = 16;
	constexpr u32 RIFF_SIZE_OFFSET = 4;
	constexpr u32 DATA_SIZE_OFFSET = 40;
}

// The limit is clamped so that data size + 36 still fits the 32-bit RIFF size.
QC_WaveSaver::QC_WaveSaver(u32 aMaxDataSize)
	: myHandle(-1)
	, myBuffer(nullptr)
	, myBuffered(0)
	, myDataSize(0)
	, myDiskSize(0)
	, myMaxDataSize(aMaxDataSize < MAX_DATA_SIZE ? aMaxDataSize : u32(MAX_DATA_SIZE))
	, myPath(nullptr)
{
	std::memset(&myHeader, 0, sizeof(myHeader));
	std::memcpy(myHeader.myRiffId, "RIFF", 4);
	std::memcpy(myHeader.myWaveId, "WAVE", 4);
	std::memcpy(myHeader.myFormatId, "fmt ", 4);
	myHeader.myFormatSize = FORMAT_CHUNK_SIZE;
}

QC_WaveSaver::~QC_WaveSaver()
{
	// A failed close is logged where it fails; nobody is left to tell here.
	if (IsOpen())
		(void)Close();
	QC_Free(myBuffer);
	QC_DeleteCString(&myPath);
}

bool QC_WaveSaver::Open(const QC_WaveFormat& aFormat, const char* aPath)
{
	// The recording that was open ends here; its failure is logged by Close.
	if (IsOpen())
		(void)Close();
	char path[QF_Path::MAX_DISK_PATH];
	if (!aPath || !aPath[0] || !QF_Path::Resolve(aPath, path, sizeof(path)) || !QF_File::CreatePath(path)
		|| (myHandle = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) < 0)
	{
		QC_LOG("Failed opening file: %s", aPath ? aPath : "");
		return false;
	}
	QC_CopyCString(&myPath, path);
	if (!myBuffer)
		myBuffer = static_cast<u8*>(QC_Malloc(BUFFER_SIZE));

	myHeader.myFormat = aFormat;
	// The RIFF size leaves out its own id and size field, 8 bytes, so an empty recording has 44 -
	// 8 = 36.
	myHeader.myRiffSize = HEADER_SIZE - 8;
	const u32 dataHeader[2] = {0x61746164, 0}; // "data", size 0
	std::memcpy(myBuffer, &myHeader, sizeof(myHeader));
	std::memcpy(myBuffer + sizeof(myHeader), dataHeader, sizeof(dataHeader));
	myBuffered = HEADER_SIZE;
	myDataSize = 0;
	myDiskSize = 0;
	return true;
}

// Writes the buffer at the end of what reached the disk.
bool QC_WaveSaver::PrivFlush()
{
	if (!myBuffered)
		return true;
	// Writing at an explicit offset leaves myDiskSize as the one record of how far the file is
	// good; it advances only after a full success.
	if (!QF_WriteFullyAt(myHandle, myBuffer, myBuffered, myDiskSize))
	{
		QC_ERROR("Writing the wave file %s failed: %s", myPath, std::strerror(errno));
		// Keep what the disk took before this write; cut what may be torn.
		if (ftruncate(myHandle, off_t(myDiskSize)) != 0)
			QC_ERROR("Could not cut the wave file %s", myPath);
		myBuffered = 0;
		// Close writes this count into the header, so it must match the cut file: with 65536 bytes
		// on the disk, 65536 - 44 = 65492 sample bytes remain.
		myDataSize = myDiskSize > HEADER_SIZE ? u32(myDiskSize - HEADER_SIZE) : 0;
		return false;
	}
	myDiskSize += myBuffered;
	myBuffered = 0;
	return true;
}

bool QC_WaveSaver::PrivStop(const char* aReason)
{
	QC_LOG("Recording stopped, %s: %s", aReason, myPath);
	(void)Close(); // the recording fails either way
	return false;
}

bool QC_WaveSaver::Write(const void* aBytes, u32 aCount)
{
	if (!IsOpen())
		return false;
	if (!aCount)
		return true;
	if (!aBytes)
		return false;
	// Subtracting avoids the overflow that myDataSize + aCount could have; myDataSize never
	// exceeds the limit, so the difference cannot wrap.
	if (aCount > myMaxDataSize - myDataSize)
		return PrivStop("the wave file reached the largest size its format can hold");

	const u8* bytes = static_cast<const u8*>(aBytes);
	myDataSize += aCount;
	while (aCount)
	{
		u32 room = BUFFER_SIZE - myBuffered;
		u32 part = aCount < room ? aCount : room;
		std::memcpy(myBuffer + myBuffered, bytes, part);
		myBuffered += part;
		bytes += part;
		aCount -= part;
		// Flushing as soon as the buffer is full keeps room above zero on the next pass and the
		// next call.
		if (myBuffered == BUFFER_SIZE && !PrivFlush())
			return PrivStop("the disk refused the samples");
	}
	return true;
}

bool QC_WaveSaver::Close()
{
	if (!IsOpen())
		return false;
	bool okFlag = PrivFlush();
	myHeader.myRiffSize = myDataSize + (HEADER_SIZE - 8);
	// The write stands before the && so that it is tried even when an earlier step failed.
	okFlag = QF_WriteFullyAt(myHandle, &myHeader.myRiffSize, 4, RIFF_SIZE_OFFSET) && okFlag;
	okFlag = QF_WriteFullyAt(myHandle, &myDataSize, 4, DATA_SIZE_OFFSET) && okFlag;
	if (close(myHandle) != 0)
		okFlag = false;
	// The handle is given up even when close fails, so the destructor does not close it a second
	// time.
	myHandle = -1;
	if (!okFlag)
		QC_ERROR("Closing the wave file %s failed", myPath);
	return okFlag;
}
