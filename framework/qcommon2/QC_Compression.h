// Whole-buffer compression helpers shared by the archive reader, the bin-tag
// file and the network layer: zlib inflate and deflate of one stream in one
// call, and LZMA decoding of archive entries.
//
// Every function works on caller-owned buffers and keeps no state, so any
// thread may call them. zlib takes its work memory through QC_ZlibAlloc and
// QC_ZlibFree: 64 KB zeroed blocks kept in a small per-thread cache.
#pragma once

#include "QC_Types.h"

// Inflates one zlib stream (zlib header, deflate data, Adler-32 trailer).
// Returns the bytes produced, or 0 when the stream is broken, does not end
// within the destination or the source, or leaves trailing state. The
// consumed-size out (may be null) gets the source bytes used, or the whole
// source size on failure.
u32 QC_Uncompress(const void* aSource, void* aDestination, u32 aSourceSize, u32 aDestinationSize, u32* aConsumedSize);

// Inflates one zlib stream that must use exactly the aSourceSize bytes given
// and end within aDestinationSize (which may be 0). True with the bytes
// produced in *aProducedSize (0 for a valid empty stream); false for a broken
// stream, one that does not end in the destination, or trailing bytes.
[[nodiscard]] bool QC_UncompressWhole(const void* aSource, u32 aSourceSize, void* aDestination, u32 aDestinationSize, u32* aProducedSize);
// As QC_UncompressWhole, but the stream need only end within the aSourceSize
// bytes: bytes behind its end (a writer's padding) are ignored.
[[nodiscard]] bool QC_UncompressLeading(const void* aSource, u32 aSourceSize, void* aDestination, u32 aDestinationSize, u32* aProducedSize);

// Other name for QC_Uncompress.
inline u32 QC_Inflate(const void* aSource, void* aDestination, u32 aSourceSize, u32 aDestinationSize, u32* aConsumedSize)
{
	return QC_Uncompress(aSource, aDestination, aSourceSize, aDestinationSize, aConsumedSize);
}

// Decodes LZMA data laid out as the five property bytes followed by the
// compressed stream (no size field). True only when exactly aDestinationSize
// bytes were produced.
[[nodiscard]] bool QC_UncompressLzma(const void* aSource, u32 aSourceSize, void* aDestination, u32 aDestinationSize);

// The destination size QC_Compress needs for aSourceSize bytes: the source
// size times 1.05 (single precision, truncated) plus 16.
u32 QC_CompressDestinationSize(u32 aSourceSize);

// zlib's own default compression level.
constexpr s32 QC_COMPRESS_DEFAULT_LEVEL = -1;

// Deflates a whole buffer into a zlib stream in aDestination, which must hold
// QC_CompressDestinationSize(aSourceSize) bytes, at aLevel (0 to 9, or the
// default). Returns the packed size, or -1 on failure.
s32 QC_Compress(u32 aSourceSize, const void* aSource, void* aDestination, s32 aLevel = QC_COMPRESS_DEFAULT_LEVEL);

// zlib's allocation hooks (zalloc / zfree shape). Every request up to 65536
// bytes gets a zeroed 65536-byte block; larger requests are refused (null),
// which zlib reports as a memory error.
void* QC_ZlibAlloc(void* aOpaque, unsigned aItems, unsigned aSize);
void QC_ZlibFree(void* aOpaque, void* aAddress);
