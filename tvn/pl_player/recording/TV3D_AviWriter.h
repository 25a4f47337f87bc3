// TV3D_AviWriter: writes uncompressed video into an AVI file of the OpenDML
// layout, which grows past the 1 GiB and 4 GiB limits of the old layout:
// RIFF segments ("AVI " then "AVIX") of at most 0x7F000000 bytes of chunks,
// and a two-level index per stream (a super index "indx" in the header,
// standard index chunks "ix##" behind the data). The layout is tabled in
// TV3D_AviWriter.cpp. The frame recorder uses it when a recording asks for
// the program's own writer.
//
// Streams are added while closed, before the first Open, and stay for later
// files; Open, WriteFrame any number of times, Close. A write the disk
// refuses is logged and makes WriteFrame and Close answer false; the caller
// ends the recording. The super index holds 256 index chunks per stream:
// a frame that could need a 257th is refused (logged) before it is written,
// so the file closes whole. Main thread only.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class TV3D_AviWriter
{
public:
	struct Stream;
	struct Segment;

	enum : u32
	{
		SEGMENT_LIMIT = 0x7F000000,
		GROUP_LIMIT = 8192,
		SUPER_INDEX_ENTRIES = 256,
		INDEX_PLACEHOLDER_SIZE = 4120,
		MAIN_HEADER_SIZE = 56,
		STREAM_HEADER_SIZE = 56,
		ODML_HEADER_SIZE = 248,
	};

	TV3D_AviWriter();
	// Closes an open file.
	~TV3D_AviWriter();
	TV3D_AviWriter(const TV3D_AviWriter&) = delete;
	TV3D_AviWriter& operator=(const TV3D_AviWriter&) = delete;

	// A stream of 24-bit frames (blue, green, red, the bottom row first) of
	// aWidth x aHeight at aFrameRate per second; its index, or -1 (logged)
	// while a file is open or for a size or rate that is not above 0.
	s32 AddVideoStream(s32 aWidth, s32 aHeight, s32 aFrameRate);
	// Creates aFileName (and its folders), replacing a file of that name,
	// and writes the header. False when a file is open already, no stream
	// was added, or the file cannot be created.
	[[nodiscard]] bool Open(const char* aFileName);
	// One frame of aStream: aSize must be the stream's frame size. False
	// (logged, nothing written) for a wrong stream or size, without an open
	// file, when the index would overflow, or when the disk refused it.
	[[nodiscard]] bool WriteFrame(const void* aData, u32 aSize, s32 aStream);
	// Writes the indexes and the sizes and closes the file; true without an
	// open file. False when a write failed, during the recording or here.
	bool Close();

	bool IsOpen() const { return myOpenFlag; }
	s32 GetStreamCount() const;
	// The frame size of a stream (0 for a wrong index).
	u32 GetFrameSize(s32 aStream) const;

	// Test hooks: the bytes of chunks a segment holds, and the span a
	// standard index chunk's entries may cover.
	static u32 ourSegmentLimit;
	static u64 ourIndexSpanLimit;

private:
	void PrivStartSegment();
	void PrivCloseSegment();
	void PrivSegmentRoomFor(u32 aBytes);
	bool PrivWrite(const void* aData, u64 aSize);
	bool PrivWriteAt(const void* aData, u64 aSize, u64 anOffset);
	void PrivWriteHeader();
	void PrivWriteIndexes(Stream& aStream);
	u32 PrivGroupSize(const Stream& aStream) const;
	void PrivReset();

	bool myOpenFlag;
	int myFile;
	u64 myPosition;
	bool myFailedFlag;
	std::vector<u8> myHeaderBuffer;
	std::vector<Segment> mySegments;
	s32 mySegmentCount;
	std::vector<Stream> myStreams;
	s32 myFirstVideoStream;
	u32 mySegmentBytes;
	u8 myMainHeader[MAIN_HEADER_SIZE];
	s32 myMainHeaderOffset;
	s32 myOdmlHeaderOffset;
	std::string myFileName;
};
