// QC_WaveSaver: writes sound samples into a RIFF wave file, for recording
// the sound of a broadcast. Choose the sample format, Open the file, Write
// raw sample bytes as they arrive, and Close, which fills in the sizes.
//
// File layout (all integers little-endian):
//
// | offset | size | field              | value                                   |
// |--------|------|--------------------|-----------------------------------------|
// | 0      | 4    | chunk id           | "RIFF"                                  |
// | 4      | 4    | RIFF size          | 36 while writing; 36 + data size closed |
// | 8      | 4    | form type          | "WAVE"                                  |
// | 12     | 4    | chunk id           | "fmt "                                  |
// | 16     | 4    | format size        | 16                                      |
// | 20     | 2    | format tag         | from the caller (1 for PCM)             |
// | 22     | 2    | channels           | from the caller                         |
// | 24     | 4    | samples per second | from the caller                         |
// | 28     | 4    | bytes per second   | from the caller                         |
// | 32     | 2    | block alignment    | from the caller                         |
// | 34     | 2    | bits per sample    | from the caller                         |
// | 36     | 4    | chunk id           | "data"                                  |
// | 40     | 4    | data size          | 0 while writing; sample bytes closed    |
// | 44     | n    | samples            | as appended                             |
//
// Samples stream to the disk through a 64 KB buffer, so a long recording
// does not wait in memory. Every close patches the sizes: Close, opening
// another file, and the destructor alike. A recording that would pass the
// data size the format can hold (4 GB less the header) is stopped before
// it does: the file is closed valid, a line is logged and Write returns
// false. One thread at a time.
#pragma once

#include "QC_Types.h"

#include <cstddef>

// The sample format: offsets 20 to 35 of the file, in that order.
struct QC_WaveFormat
{
	u16 myFormatTag;
	u16 myChannels;
	u32 mySamplesPerSecond;
	u32 myBytesPerSecond;
	u16 myBlockAlign;
	u16 myBitsPerSample;
};
static_assert(sizeof(QC_WaveFormat) == 16, "the format record is stored as it is");
static_assert(offsetof(QC_WaveFormat, mySamplesPerSecond) == 4 && offsetof(QC_WaveFormat, myBitsPerSample) == 14,
	"the format record is stored as it is");

class QC_WaveSaver
{
public:
	enum : u32
	{
		HEADER_SIZE = 44,
		// The largest data size whose RIFF size (data + 36) fits 32 bits.
		MAX_DATA_SIZE = 0xFFFFFFFFu - 36,
		BUFFER_SIZE = 65536,
	};

	// aMaxDataSize lowers the data limit (tests); it never rises above
	// MAX_DATA_SIZE.
	explicit QC_WaveSaver(u32 aMaxDataSize = MAX_DATA_SIZE);
	// Closes an open file (sizes patched).
	~QC_WaveSaver();
	QC_WaveSaver(const QC_WaveSaver&) = delete;
	QC_WaveSaver& operator=(const QC_WaveSaver&) = delete;

	// Closes a file still open, then creates aPath (and its folders) and
	// writes the header with RIFF size 36 and data size 0. False, with the
	// line "Failed opening file: %s", when the file cannot be created.
	[[nodiscard]] bool Open(const QC_WaveFormat& aFormat, const char* aPath);
	// Appends aCount sample bytes. False without an open file, when the disk
	// refuses them (the file is then closed with what reached it), or when
	// they would pass the data limit (the file is closed without them).
	[[nodiscard]] bool Write(const void* aBytes, u32 aCount);
	// Writes the buffered samples and the sizes and closes the file. False
	// without an open file or when the disk refused a write.
	[[nodiscard]] bool Close();
	// Other name for Close.
	bool Finish() { return Close(); }

	bool IsOpen() const { return myHandle >= 0; }
	// Sample bytes written since Open.
	u32 GetDataSize() const { return myDataSize; }

private:
	// The first 36 bytes of the file, exactly as written.
	struct Header
	{
		char myRiffId[4];
		u32 myRiffSize;
		char myWaveId[4];
		char myFormatId[4];
		u32 myFormatSize;
		QC_WaveFormat myFormat;
	};
	static_assert(sizeof(Header) == 36, "the header is written as it is");

	bool PrivFlush();
	bool PrivStop(const char* aReason);

	Header myHeader;
	int myHandle;
	u8* myBuffer;
	u32 myBuffered;
	// Sample bytes appended (buffered or on the disk), and the bytes of the
	// file that reached the disk.
	u32 myDataSize;
	u64 myDiskSize;
	u32 myMaxDataSize;
	char* myPath;
};
