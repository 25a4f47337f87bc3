#include "TV3D_AviWriter.h"

#include "QC_Debug.h"
#include "QF_File.h"
#include "QF_FullTransfer.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

static_assert(std::endian::native == std::endian::little, "the headers are written in the host's byte order");

// The file, all integers little-endian ([n] a size patched at close):
//
//   offset  size  contents (one video stream)
//   0       12    "RIFF" [first segment's size] "AVI "
//   12      12    "LIST" [4588] "hdrl"
//   24      64    "avih" 56, the main header (MainHeader below)
//   88      12    "LIST" [4244] "strl"
//   100     64    "strh" 56, the stream header (StreamHeader below)
//   164     48    "strf" 40, the bitmap header: 40, width, height, 1 plane,
//                 24 bits, compression 0, width x height x 3, four 0 words
//                 (a format of odd size gets one zero pad byte)
//   212     4128  "JUNK" 4120 and zeros, replaced at close by "indx" 4120:
//                 16-bit 4 (words per entry), 8-bit 0 (subtype), 8-bit 0
//                 (index of indexes), 32-bit entries in use, chunk id,
//                 three 0 words, then per index chunk {64-bit position,
//                 32-bit chunk size (8 x entries + 32), 32-bit duration}
//   4340    12    "LIST" [260] "odml"
//   4352    256   "dmlh" 248, 32-bit total frames of all segments, zeros
//   4608    12    "LIST" [size] "movi", then the chunks: chunk id ("00db"),
//                 32-bit size, the frame (no pad byte after an odd size)
//   ...           later segments: "RIFF" [size] "AVIX" "LIST" [size] "movi"
//   ...           behind the data, per stream, its standard index chunks:
//                 "ix00", 8 x entries + 24, 16-bit 2, 8-bit 0, 8-bit 1
//                 (index of chunks), 32-bit entries, chunk id, 64-bit base
//                 (first entry's position + 8), 32-bit 0, then per entry
//                 {32-bit offset of the data from the base, 32-bit size}
//
// Each stream adds its "strl" list; the chunk id is the stream's number in
// two hex digits and "db" (video), "dc" (video of a compressed format) or
// "wb" (other streams).

namespace
{
	struct MainHeader
	{
		u32 myMicroSecondsPerFrame;
		u32 myMaxBytesPerSecond;
		u32 myPaddingGranularity;
		u32 myFlags;
		u32 myTotalFrames;
		u32 myInitialFrames;
		u32 myStreams;
		u32 mySuggestedBufferSize;
		u32 myWidth;
		u32 myHeight;
		u32 myReserved[4];
	};
	static_assert(sizeof(MainHeader) == TV3D_AviWriter::MAIN_HEADER_SIZE, "the main header is written as it is");
	static_assert(offsetof(MainHeader, myTotalFrames) == 16 && offsetof(MainHeader, myWidth) == 32, "main header layout");

	struct BitmapHeader
	{
		u32 mySize;
		s32 myWidth;
		s32 myHeight;
		u16 myPlanes;
		u16 myBitCount;
		u32 myCompression;
		u32 myImageSize;
		u32 myRest[4];
	};
	static_assert(sizeof(BitmapHeader) == 40 && offsetof(BitmapHeader, myCompression) == 16, "bitmap header layout");

	constexpr u32 HAS_INDEX_FLAG = 0x10;
	constexpr u32 SEGMENT_SIZE_PLACEHOLDER = 0x7F000000;
	constexpr u32 FIRST_MOVI_PLACEHOLDER = 0x7FFFFFFF;
	constexpr u32 INDEX_BATCH = 128;

	void locPut32(std::vector<u8>& aBuffer, u32 aValue)
	{
		const u8 bytes[4] = {u8(aValue), u8(aValue >> 8), u8(aValue >> 16), u8(aValue >> 24)};
		aBuffer.insert(aBuffer.end(), bytes, bytes + 4);
	}

	void locPutCode(std::vector<u8>& aBuffer, const char* aCode)
	{
		aBuffer.insert(aBuffer.end(), aCode, aCode + 4);
	}

	void locPutBytes(std::vector<u8>& aBuffer, const void* aBytes, size_t aCount)
	{
		const u8* bytes = static_cast<const u8*>(aBytes);
		aBuffer.insert(aBuffer.end(), bytes, bytes + aCount);
	}

	void locPatch32(std::vector<u8>& aBuffer, size_t anOffset, u32 aValue)
	{
		std::memcpy(aBuffer.data() + anOffset, &aValue, 4);
	}
}

struct TV3D_AviWriter::Stream
{
	struct Header
	{
		char myType[4];
		char myHandler[4];
		u32 myFlags;
		u16 myPriority;
		u16 myLanguage;
		u32 myInitialFrames;
		u32 myScale;
		u32 myRate;
		u32 myStart;
		u32 myLength;
		u32 mySuggestedBufferSize;
		u32 myQuality;
		u32 mySampleSize;
		s16 myFrame[4];
	};
	static_assert(sizeof(Header) == STREAM_HEADER_SIZE && offsetof(Header, myLength) == 32, "stream header layout");

	struct Entry
	{
		u64 myPosition;
		u32 mySize;
		u32 myUnused;
	};

	Header myStreamHeader;
	std::vector<u8> myFormat;
	s32 myStreamHeaderOffset = 0;
	s32 myFormatOffset = 0;
	s32 myIndexOffset = 0;
	char myChunkId[4] = {};
	bool myVideoFlag = false;
	std::vector<Entry> myIndex;
	// The widest step between two successive chunks so far: any group of
	// g entries then spans at most (g - 1) steps.
	u64 myWidestStep = 0;
};

struct TV3D_AviWriter::Segment
{
	u64 myRiffStart;
	u64 myMoviStart;
	u32 myRiffSize;
	u32 myMoviSize;
};

u32 TV3D_AviWriter::ourSegmentLimit = TV3D_AviWriter::SEGMENT_LIMIT;
u64 TV3D_AviWriter::ourIndexSpanLimit = u64(1) << 32;

TV3D_AviWriter::TV3D_AviWriter()
	: myOpenFlag(false)
	, myFile(-1)
	, myPosition(0)
	, myFailedFlag(false)
	, mySegmentCount(0)
	, myFirstVideoStream(-1)
	, mySegmentBytes(0)
	, myMainHeader{}
	, myMainHeaderOffset(0)
	, myOdmlHeaderOffset(0)
{
	myHeaderBuffer.reserve(2048);
	myStreams.reserve(2);
}

TV3D_AviWriter::~TV3D_AviWriter()
{
	(void)Close();
}

s32 TV3D_AviWriter::GetStreamCount() const
{
	return s32(myStreams.size());
}

u32 TV3D_AviWriter::GetFrameSize(s32 aStream) const
{
	if (aStream < 0 || aStream >= s32(myStreams.size()))
		return 0;
	return myStreams[size_t(aStream)].myStreamHeader.mySuggestedBufferSize;
}

s32 TV3D_AviWriter::AddVideoStream(s32 aWidth, s32 aHeight, s32 aFrameRate)
{
	// A frame must fit a chunk's 32-bit size and the frame rectangle's
	// 16-bit corners; a rate of 0 would divide the frame time by zero.
	if (myOpenFlag || aWidth <= 0 || aHeight <= 0 || aWidth > 32767 || aHeight > 32767 || aFrameRate <= 0
		|| u64(aWidth) * u64(aHeight) * 3 > SEGMENT_LIMIT / 2 || myStreams.size() >= 100)
	{
		QC_ERROR("AVI writer: no stream of %d x %d at %d frames per second", aWidth, aHeight, aFrameRate);
		return -1;
	}
	Stream stream;
	std::memset(&stream.myStreamHeader, 0, sizeof(stream.myStreamHeader));
	std::memcpy(stream.myStreamHeader.myType, "vids", 4);
	std::memcpy(stream.myStreamHeader.myHandler, "DIB ", 4);
	stream.myStreamHeader.myScale = 1;
	stream.myStreamHeader.myRate = u32(aFrameRate);
	stream.myStreamHeader.mySuggestedBufferSize = u32(aWidth) * u32(aHeight) * 3;
	stream.myStreamHeader.myFrame[2] = s16(aWidth);
	stream.myStreamHeader.myFrame[3] = s16(aHeight);
	BitmapHeader format = {40, aWidth, aHeight, 1, 24, 0, u32(aWidth) * u32(aHeight) * 3, {}};
	stream.myFormat.resize(sizeof(format));
	std::memcpy(stream.myFormat.data(), &format, sizeof(format));
	stream.myVideoFlag = true;
	myStreams.push_back(std::move(stream));
	const s32 index = s32(myStreams.size()) - 1;
	if (myFirstVideoStream < 0)
		myFirstVideoStream = index;
	return index;
}

bool TV3D_AviWriter::PrivWriteAt(const void* aData, u64 aSize, u64 anOffset)
{
	if (myFailedFlag)
		return false;
	if (!QF_WriteFullyAt(myFile, aData, aSize, anOffset))
	{
		QC_ERROR("AVI writer: %s cannot be written", myFileName.c_str());
		myFailedFlag = true;
		return false;
	}
	return true;
}

bool TV3D_AviWriter::PrivWrite(const void* aData, u64 aSize)
{
	if (!PrivWriteAt(aData, aSize, myPosition))
		return false;
	myPosition += aSize;
	return true;
}

bool TV3D_AviWriter::Open(const char* aFileName)
{
	if (myOpenFlag || myStreams.empty() || !aFileName || !aFileName[0])
		return false;
	(void)QF_File::CreateFolderOf(aFileName);
	myFile = open(aFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if (myFile < 0)
	{
		QC_ERROR("AVI writer: %s cannot be created", aFileName);
		return false;
	}
	myFileName = aFileName;
	myPosition = 0;
	myFailedFlag = false;
	PrivWriteHeader();
	myOpenFlag = true;
	(void)PrivWrite(myHeaderBuffer.data(), myHeaderBuffer.size());
	PrivStartSegment();
	if (myFailedFlag)
	{
		myOpenFlag = false;
		(void)close(myFile);
		myFile = -1;
		PrivReset();
		return false;
	}
	return true;
}

void TV3D_AviWriter::PrivWriteHeader()
{
	std::vector<u8>& h = myHeaderBuffer;
	h.clear();
	const Stream& video = myStreams[size_t(myFirstVideoStream < 0 ? 0 : myFirstVideoStream)];
	BitmapHeader videoFormat = {};
	std::memcpy(&videoFormat, video.myFormat.data(), sizeof(videoFormat) < video.myFormat.size() ? sizeof(videoFormat) : video.myFormat.size());

	locPutCode(h, "RIFF");
	locPut32(h, 0);
	locPutCode(h, "AVI ");
	locPutCode(h, "LIST");
	const size_t hdrlSize = h.size();
	locPut32(h, 0);
	locPutCode(h, "hdrl");

	MainHeader main = {};
	main.myMicroSecondsPerFrame = u32(u64(video.myStreamHeader.myScale) * 1000000 / video.myStreamHeader.myRate);
	main.myFlags = HAS_INDEX_FLAG;
	main.myStreams = u32(myStreams.size());
	main.mySuggestedBufferSize = u32(videoFormat.myBitCount / 8) * u32(videoFormat.myHeight) * u32(videoFormat.myWidth);
	main.myWidth = u32(videoFormat.myWidth);
	main.myHeight = u32(videoFormat.myHeight);
	std::memcpy(myMainHeader, &main, sizeof(main));
	locPutCode(h, "avih");
	locPut32(h, MAIN_HEADER_SIZE);
	myMainHeaderOffset = s32(h.size());
	locPutBytes(h, &main, sizeof(main));

	for (size_t n = 0; n < myStreams.size(); ++n)
	{
		Stream& stream = myStreams[n];
		u32 compression = 0;
		if (stream.myFormat.size() >= 20)
			std::memcpy(&compression, stream.myFormat.data() + 16, 4);
		const char* kind = !stream.myVideoFlag ? "wb" : compression != 0 ? "dc" : "db";
		const char digits[] = "0123456789abcdef";
		stream.myChunkId[0] = digits[(n >> 4) & 15];
		stream.myChunkId[1] = digits[n & 15];
		stream.myChunkId[2] = kind[0];
		stream.myChunkId[3] = kind[1];

		locPutCode(h, "LIST");
		const size_t strlSize = h.size();
		locPut32(h, 0);
		locPutCode(h, "strl");
		locPutCode(h, "strh");
		locPut32(h, STREAM_HEADER_SIZE);
		stream.myStreamHeaderOffset = s32(h.size());
		locPutBytes(h, &stream.myStreamHeader, sizeof(stream.myStreamHeader));
		locPutCode(h, "strf");
		locPut32(h, u32(stream.myFormat.size()));
		stream.myFormatOffset = s32(h.size());
		locPutBytes(h, stream.myFormat.data(), stream.myFormat.size());
		if (stream.myFormat.size() & 1)
			h.push_back(0);
		stream.myIndexOffset = s32(h.size());
		locPutCode(h, "JUNK");
		locPut32(h, INDEX_PLACEHOLDER_SIZE);
		h.insert(h.end(), INDEX_PLACEHOLDER_SIZE, u8(0));
		locPatch32(h, strlSize, u32(h.size() - strlSize - 4));
	}

	locPutCode(h, "LIST");
	const size_t odmlSize = h.size();
	locPut32(h, 0);
	locPutCode(h, "odml");
	locPutCode(h, "dmlh");
	locPut32(h, ODML_HEADER_SIZE);
	myOdmlHeaderOffset = s32(h.size());
	h.insert(h.end(), ODML_HEADER_SIZE, u8(0));
	locPatch32(h, odmlSize, u32(h.size() - odmlSize - 4));
	locPatch32(h, hdrlSize, u32(h.size() - hdrlSize - 4));
}

void TV3D_AviWriter::PrivStartSegment()
{
	Segment segment = {};
	std::vector<u8> bytes;
	if (mySegments.empty())
	{
		segment.myRiffStart = 0;
		segment.myMoviStart = myPosition;
		locPutCode(bytes, "LIST");
		locPut32(bytes, FIRST_MOVI_PLACEHOLDER);
		locPutCode(bytes, "movi");
	}
	else
	{
		segment.myRiffStart = myPosition;
		segment.myMoviStart = myPosition + 12;
		locPutCode(bytes, "RIFF");
		locPut32(bytes, SEGMENT_SIZE_PLACEHOLDER);
		locPutCode(bytes, "AVIX");
		locPutCode(bytes, "LIST");
		locPut32(bytes, SEGMENT_SIZE_PLACEHOLDER);
		locPutCode(bytes, "movi");
	}
	mySegments.push_back(segment);
	(void)PrivWrite(bytes.data(), bytes.size());
}

void TV3D_AviWriter::PrivCloseSegment()
{
	Segment& segment = mySegments.back();
	segment.myMoviSize = u32(myPosition - segment.myMoviStart - 8);
	segment.myRiffSize = u32(myPosition - segment.myRiffStart - 8);
	if (mySegmentCount == 0 && myFirstVideoStream >= 0)
		std::memcpy(myMainHeader + offsetof(MainHeader, myTotalFrames), &myStreams[size_t(myFirstVideoStream)].myStreamHeader.myLength, 4);
	++mySegmentCount;
	mySegmentBytes = 0;
}

void TV3D_AviWriter::PrivSegmentRoomFor(u32 aBytes)
{
	if (u64(mySegmentBytes) + aBytes > ourSegmentLimit)
	{
		PrivCloseSegment();
		PrivStartSegment();
	}
	mySegmentBytes += aBytes;
}

bool TV3D_AviWriter::WriteFrame(const void* aData, u32 aSize, s32 aStream)
{
	if (!myOpenFlag || myFailedFlag || !aData || aStream < 0 || aStream >= s32(myStreams.size()))
		return false;
	Stream& stream = myStreams[size_t(aStream)];
	const u32 size = stream.myStreamHeader.mySuggestedBufferSize;
	if (aSize != size)
	{
		QC_ERROR("AVI writer: a frame of %u bytes for a stream of %u", aSize, size);
		return false;
	}
	// Every group of g entries spans at most g - 1 of the widest steps, so
	// the index chunks close will write number at most entries / g, g the
	// largest group that step allows. The frame that could need one more
	// than the super index holds is not written.
	// (A chunk's step is its 8 header bytes and data, and the 24 bytes of
	// a segment's start that may lie before it.)
	const u64 step = stream.myWidestStep > u64(size) + 32 ? stream.myWidestStep : u64(size) + 32;
	u64 group = (ourIndexSpanLimit - 1) / step + 1;
	if (group > GROUP_LIMIT)
		group = GROUP_LIMIT;
	if ((u64(stream.myIndex.size()) + 1 + group - 1) / group > SUPER_INDEX_ENTRIES)
	{
		QC_ERROR("AVI writer: %s holds as many frames as its index can (%u)", myFileName.c_str(), u32(stream.myIndex.size()));
		return false;
	}
	PrivSegmentRoomFor(size);
	if (!stream.myIndex.empty() && myPosition - stream.myIndex.back().myPosition > stream.myWidestStep)
		stream.myWidestStep = myPosition - stream.myIndex.back().myPosition;
	stream.myIndex.push_back({myPosition, size, 0});
	++stream.myStreamHeader.myLength;
	u8 chunk[8];
	std::memcpy(chunk, stream.myChunkId, 4);
	std::memcpy(chunk + 4, &size, 4);
	return PrivWrite(chunk, 8) && PrivWrite(aData, size);
}

u32 TV3D_AviWriter::PrivGroupSize(const Stream& aStream) const
{
	// reach[i]: how many entries from i on lie within the span of entry
	// i's position (one pass with two cursors). A group size g holds when
	// every group start i (a multiple of g) reaches the end of its group;
	// the largest such g from 8192 down, as a search that walks the whole
	// index for each g would find.
	const std::vector<Stream::Entry>& index = aStream.myIndex;
	const size_t count = index.size();
	if (count == 0)
		return GROUP_LIMIT;
	std::vector<u32> reach(count);
	size_t end = 0;
	for (size_t i = 0; i < count; ++i)
	{
		if (end < i + 1)
			end = i + 1;
		while (end < count && index[end].myPosition - index[i].myPosition < ourIndexSpanLimit)
			++end;
		reach[i] = u32(end - i);
	}
	for (u32 group = GROUP_LIMIT; group > 1; --group)
	{
		bool fitsFlag = true;
		for (size_t start = 0; start < count && fitsFlag; start += group)
		{
			const size_t members = count - start < group ? count - start : group;
			fitsFlag = reach[start] >= members;
		}
		if (fitsFlag)
			return group;
	}
	return 1;
}

void TV3D_AviWriter::PrivWriteIndexes(Stream& aStream)
{
	const std::vector<Stream::Entry>& index = aStream.myIndex;
	const u32 group = PrivGroupSize(aStream);
	struct SuperEntry
	{
		u64 myPosition;
		u32 mySize;
		u32 myDuration;
	};
	static_assert(sizeof(SuperEntry) == 16, "super index entries are written as they are");
	std::vector<SuperEntry> superIndex;
	for (size_t first = 0; first < index.size() && superIndex.size() < SUPER_INDEX_ENTRIES; first += group)
	{
		const u32 entries = u32(index.size() - first < group ? index.size() - first : group);
		const u32 chunkSize = 8 * entries + 24;
		PrivSegmentRoomFor(chunkSize);
		const u64 position = myPosition;
		const u64 base = index[first].myPosition + 8;
		std::vector<u8> bytes;
		bytes.reserve(32 + INDEX_BATCH * 8);
		const char id[4] = {'i', 'x', aStream.myChunkId[0], aStream.myChunkId[1]};
		locPutCode(bytes, id);
		locPut32(bytes, chunkSize);
		bytes.push_back(2);
		bytes.push_back(0);
		bytes.push_back(0);
		bytes.push_back(1);
		locPut32(bytes, entries);
		locPutCode(bytes, aStream.myChunkId);
		locPut32(bytes, u32(base));
		locPut32(bytes, u32(base >> 32));
		locPut32(bytes, 0);
		u64 dataBytes = 0;
		for (u32 e = 0; e < entries; ++e)
		{
			const Stream::Entry& entry = index[first + e];
			locPut32(bytes, u32(entry.myPosition + 8 - base));
			locPut32(bytes, entry.mySize);
			dataBytes += entry.mySize & 0x7FFFFFFFu;
			if (bytes.size() >= INDEX_BATCH * 8)
			{
				(void)PrivWrite(bytes.data(), bytes.size());
				bytes.clear();
			}
		}
		if (!bytes.empty())
			(void)PrivWrite(bytes.data(), bytes.size());
		const u32 sampleSize = aStream.myStreamHeader.mySampleSize;
		superIndex.push_back({position, 8 * entries + 32, sampleSize ? u32(dataBytes / sampleSize) : entries});
	}
	std::vector<u8> indx;
	locPutCode(indx, "indx");
	locPut32(indx, INDEX_PLACEHOLDER_SIZE);
	indx.push_back(4);
	indx.push_back(0);
	indx.push_back(0);
	indx.push_back(0);
	locPut32(indx, u32(superIndex.size()));
	locPutCode(indx, aStream.myChunkId);
	for (s32 i = 0; i < 3; ++i)
		locPut32(indx, 0);
	locPutBytes(indx, superIndex.data(), superIndex.size() * sizeof(SuperEntry));
	std::memcpy(myHeaderBuffer.data() + aStream.myIndexOffset, indx.data(), indx.size());
}

bool TV3D_AviWriter::Close()
{
	if (!myOpenFlag)
		return true;
	myOpenFlag = false;
	for (Stream& stream : myStreams)
		PrivWriteIndexes(stream);
	PrivCloseSegment();
	if (myFirstVideoStream >= 0)
		locPatch32(myHeaderBuffer, size_t(myOdmlHeaderOffset), myStreams[size_t(myFirstVideoStream)].myStreamHeader.myLength);
	for (const Stream& stream : myStreams)
		if (stream.myVideoFlag && stream.myStreamHeader.myLength > 0)
		{
			const u32 bytesPerSecond = stream.myStreamHeader.mySuggestedBufferSize * stream.myStreamHeader.myRate;
			std::memcpy(myMainHeader + offsetof(MainHeader, myMaxBytesPerSecond), &bytesPerSecond, 4);
			break;
		}
	std::memcpy(myHeaderBuffer.data() + myMainHeaderOffset, myMainHeader, sizeof(myMainHeader));
	for (const Stream& stream : myStreams)
	{
		std::memcpy(myHeaderBuffer.data() + stream.myStreamHeaderOffset, &stream.myStreamHeader, sizeof(stream.myStreamHeader));
		if (!stream.myVideoFlag)
			std::memcpy(myHeaderBuffer.data() + stream.myFormatOffset, stream.myFormat.data(), stream.myFormat.size());
	}
	(void)PrivWriteAt(myHeaderBuffer.data(), myHeaderBuffer.size(), 0);
	for (const Segment& segment : mySegments)
	{
		(void)PrivWriteAt(&segment.myRiffSize, 4, segment.myRiffStart + 4);
		(void)PrivWriteAt(&segment.myMoviSize, 4, segment.myMoviStart + 4);
	}
	const bool closedFlag = close(myFile) == 0;
	myFile = -1;
	const bool okFlag = closedFlag && !myFailedFlag;
	if (!closedFlag)
		QC_ERROR("AVI writer: %s cannot be written", myFileName.c_str());
	PrivReset();
	return okFlag;
}

void TV3D_AviWriter::PrivReset()
{
	myHeaderBuffer.clear();
	mySegments.clear();
	mySegmentCount = 0;
	mySegmentBytes = 0;
	myPosition = 0;
	myFailedFlag = false;
	for (Stream& stream : myStreams)
	{
		stream.myStreamHeader.myLength = 0;
		stream.myIndex.clear();
		stream.myWidestStep = 0;
	}
}
