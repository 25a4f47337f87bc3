// QR_DdsFile: the checked reader of the ".dds" files that the device back
// ends load directly (QR_Render::LoadSpecialTexture): it opens the file
// through the thread's current texture file, reads the header (layout in
// QC_DDSFormat.h), names the format and walks the levels.
//
// The header is outside data: sizes are computed in 64 bits and the levels
// it announces must fit in the file, else the file is refused with a log
// line and the back end answers false (GetTexture then tries the ".tga" file
// and records error code 1 when that fails too).
//
// Formats (the renderer's numbering): flags exactly 0x80000 (bump map) V8U8;
// RGB with 16 bits by its masks R5G6B5, A1R5G5B5, A4R4G4B4 (other masks
// unknown); RGB with other bit counts A8R8G8B8 with the alpha-pixels flag,
// else R8G8B8; FourCC "DXT1" (alpha as the alpha-pixels flag), "DXT3",
// "DXT5" (alpha); any other FourCC unknown. Level bytes: 4 per pixel for
// A8R8G8B8 and 32-bit R8G8B8, 3 for 24-bit R8G8B8, 2 for the 16-bit formats
// and V8U8, 1/2 for DXT1, 1 for DXT3, DXT5 and unknown formats (guessed and
// logged). Uncompressed levels halve each side down to 1; block-compressed
// and unknown ones halve a side above 4 and never go below 4.
//
// Any thread; no state of its own.
#pragma once

#include "QC_Types.h"

class QF_File;

enum QR_DdsFormat : s32
{
	QR_DDS_UNKNOWN = 0,
	QR_DDS_R8G8B8 = 20,
	QR_DDS_A8R8G8B8 = 21,
	QR_DDS_R5G6B5 = 23,
	QR_DDS_A1R5G5B5 = 25,
	QR_DDS_A4R4G4B4 = 26,
	QR_DDS_V8U8 = 60,
	QR_DDS_DXT1 = 71,
	QR_DDS_DXT3 = 74,
	QR_DDS_DXT5 = 77,
};

struct QR_DdsHeader
{
	s32 myWidth = 0; // of the largest level
	s32 myHeight = 0;
	s32 myLevelCount = 0; // the header's mip-map count (0 counts as 1), else 1
	s32 myFormat = QR_DDS_UNKNOWN;
	s32 myBitCount = 0;
	bool myAlphaFlag = false;
	u64 myDataBytes = 0; // of all levels; the file holds at least these after the header
};

// The levels kept of a file: from myFirst on, myCount of them; the first
// one's size.
struct QR_DdsLevels
{
	s32 myFirst = 0;
	s32 myCount = 0;
	s32 myWidth = 0;
	s32 myHeight = 0;
};

class QR_DdsFile
{
public:
	static constexpr u32 FILE_HEADER_SIZE = 128;

	// "<aName>.dds": the thread's current texture file when it holds that file
	// already (rewound), else opened into the thread's file object, else into
	// aLocal. Null when it cannot be opened.
	static QF_File* Open(const char* aName, QF_File& aLocal);
	// Reads and checks the header of the file's bytes. False, with a log line
	// naming aName, for a missing magic or header, a side that is not 4 times
	// a power of two, or levels that do not fit in the file.
	[[nodiscard]] static bool ReadHeader(const u8* aData, u32 aSize, const char* aName, QR_DdsHeader& aHeaderOut);
	// Bytes of a level of that size, or ~0 for a level larger than any file.
	static u64 GetLevelBytes(const QR_DdsHeader& aHeader, s32 aWidth, s32 aHeight);
	// The size of the level after one of that size.
	static void NextLevelSize(const QR_DdsHeader& aHeader, s32& aWidth, s32& aHeight);
	// The kept levels: a level is kept when it is the last one, or when its
	// index is at least aFirstLevel (the texture's level override) when that
	// is not -1, else at least aQuality, or always with aKeepAllFlag; and
	// never while a side exceeds aMaxSize, unless it is the last.
	static QR_DdsLevels PickLevels(const QR_DdsHeader& aHeader, s32 aQuality, s32 aFirstLevel, bool aKeepAllFlag,
		s32 aMaxSize);
};
