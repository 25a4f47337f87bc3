/*
 * Turns whole zlib streams into plain bytes and back, and unpacks raw LZMA data, each in a single
 * call on the caller's buffers. The zlib paths share one sequence: prepare a z_stream with the
 * allocation hooks, init, run once with Z_FINISH, read the totals, end the stream, and only then
 * judge the result. The strict and the lenient inflate differ in one flag passed to a common
 * helper. LZMA goes through liblzma with its default allocator, so the block cache serves zlib
 * alone.
 */
#include "QC_Compression.h"

#include "QC_Debug.h"
#include "QC_Memory.h"

#include <lzma.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace
{
	enum : u32
	{
		ZLIB_BLOCK_SIZE = 65536,
		// Caps what an idle thread holds back at 16 x 65536 bytes, which is 1 MB.
		ZLIB_CACHED_BLOCKS = 16,
		LZMA_PROPERTY_BYTES = 5,
	};

	// Freed zlib blocks of one thread, handed out again before the heap.
	struct QC_ZlibBlockCache
	{
		void* myBlocks[ZLIB_CACHED_BLOCKS] = {};
		// Entries below this index are free blocks; those at or above it are stale and must not be
		// read.
		u32 myCount = 0;

		~QC_ZlibBlockCache()
		{
			for (u32 i = 0; i < myCount; ++i)
				QC_Free(myBlocks[i]);
			myCount = 0;
		}
	};

	thread_local QC_ZlibBlockCache ourZlibCache;

	void PrivInitStream(z_stream& aStream)
	{
		// Clearing also nulls the opaque pointer and the input fields, which inflateInit expects
		// to be set. The hooks must be in place before init, since init already allocates through
		// them.
		std::memset(&aStream, 0, sizeof(aStream));
		aStream.zalloc = QC_ZlibAlloc;
		aStream.zfree = QC_ZlibFree;
	}
}

void* QC_ZlibAlloc(void*, unsigned aItems, unsigned aSize)
{
	// Multiplied in 64 bits, as 65536 items of 65536 bytes would wrap to 0 in 32 bits and pass the
	// check. 32768 items of 2 bytes make exactly 65536 and still fit.
	u64 bytes = u64(aItems) * u64(aSize);
	if (bytes > ZLIB_BLOCK_SIZE)
		return Z_NULL;
	void* block = ourZlibCache.myCount ? ourZlibCache.myBlocks[--ourZlibCache.myCount] : QC_Malloc(ZLIB_BLOCK_SIZE);
	// A recycled block still holds an earlier stream's data, so it is cleared in full whatever
	// size was asked for.
	std::memset(block, 0, ZLIB_BLOCK_SIZE);
	return block;
}

void QC_ZlibFree(void*, void* aAddress)
{
	if (!aAddress)
		return;
	// The block joins the cache of the freeing thread. It is later reused as a full 65536 bytes,
	// so only blocks from QC_ZlibAlloc may come here.
	if (ourZlibCache.myCount < ZLIB_CACHED_BLOCKS)
		ourZlibCache.myBlocks[ourZlibCache.myCount++] = aAddress;
	else
		QC_Free(aAddress);
}

u32 QC_Uncompress(const void* aSource, void* aDestination, u32 aSourceSize, u32 aDestinationSize, u32* aConsumedSize)
{
	// Set first, so that every failure return below reports the whole source as consumed.
	if (aConsumedSize)
		*aConsumedSize = aSourceSize;
	if (!aSource || !aDestination || !aSourceSize || !aDestinationSize)
		return 0;

	z_stream stream;
	PrivInitStream(stream);
	stream.next_in = static_cast<Bytef*>(const_cast<void*>(aSource));
	stream.avail_in = aSourceSize;
	stream.next_out = static_cast<Bytef*>(aDestination);
	stream.avail_out = aDestinationSize;
	if (inflateInit(&stream) != Z_OK)
		return 0;
	// With Z_FINISH, one call must reach the end of the stream; a full destination or a cut source
	// gives another code and counts as failure.
	int result = inflate(&stream, Z_FINISH);
	u32 produced = u32(stream.total_out);
	u32 consumed = u32(stream.total_in);
	bool cleanFlag = inflateEnd(&stream) == Z_OK;
	if (result != Z_STREAM_END || !cleanFlag)
		return 0;
	// A valid empty stream also returns 0, but here the consumed size is its real length.
	if (aConsumedSize)
		*aConsumedSize = consumed;
	return produced;
}

namespace
{
	bool PrivUncompressStream(const void* aSource, u32 aSourceSize, void* aDestination, u32 aDestinationSize, u32* aProducedSize, bool aTrailingAllowedFlag)
	{
		if (aProducedSize)
			*aProducedSize = 0;
		// A null destination is accepted only with size 0, for a stream expected to be empty.
		if (!aSource || !aSourceSize || (!aDestination && aDestinationSize))
			return false;

		// zlib wants somewhere to write even when nothing is expected.
		u8 spare = 0;
		z_stream stream;
		PrivInitStream(stream);
		stream.next_in = static_cast<Bytef*>(const_cast<void*>(aSource));
		stream.avail_in = aSourceSize;
		stream.next_out = aDestinationSize ? static_cast<Bytef*>(aDestination) : &spare;
		stream.avail_out = aDestinationSize;
		if (inflateInit(&stream) != Z_OK)
			return false;
		int result = inflate(&stream, Z_FINISH);
		u32 produced = u32(stream.total_out);
		// If the stream ends after 100 of 120 source bytes, avail_in is 20: QC_UncompressWhole
		// fails and QC_UncompressLeading succeeds.
		bool wholeFlag = aTrailingAllowedFlag || stream.avail_in == 0;
		// Ended before any check, so a broken stream gives its blocks back too. After a failure
		// the destination may hold partial output although the produced size stays 0.
		bool cleanFlag = inflateEnd(&stream) == Z_OK;
		if (result != Z_STREAM_END || !cleanFlag || !wholeFlag)
			return false;
		if (aProducedSize)
			*aProducedSize = produced;
		return true;
	}
}

bool QC_UncompressWhole(const void* aSource, u32 aSourceSize, void* aDestination, u32 aDestinationSize, u32* aProducedSize)
{
	return PrivUncompressStream(aSource, aSourceSize, aDestination, aDestinationSize, aProducedSize, false);
}

bool QC_UncompressLeading(const void* aSource, u32 aSourceSize, void* aDestination, u32 aDestinationSize, u32* aProducedSize)
{
	return PrivUncompressStream(aSource, aSourceSize, aDestination, aDestinationSize, aProducedSize, true);
}

bool QC_UncompressLzma(const void* aSource, u32 aSourceSize, void* aDestination, u32 aDestinationSize)
{
	if (!aSource || !aDestination || aSourceSize < LZMA_PROPERTY_BYTES)
		return false;
	const u8* source = static_cast<const u8*>(aSource);

	lzma_filter filters[2];
	filters[0].id = LZMA_FILTER_LZMA1;
	filters[0].options = nullptr;
	// liblzma finds the end of the filter chain by this entry.
	filters[1].id = LZMA_VLI_UNKNOWN;
	filters[1].options = nullptr;
	if (lzma_properties_decode(&filters[0], nullptr, source, LZMA_PROPERTY_BYTES) != LZMA_OK)
		return false;
	// Matches never reach behind the start of the output, so a dictionary
	// larger than the output is never needed; a smaller one keeps a claimed
	// huge dictionary from costing memory.
	lzma_options_lzma* options = static_cast<lzma_options_lzma*>(filters[0].options);
	// For 1000 output bytes the limit is the library's minimum of 4096; for 100000 it is 100000. A
	// smaller dictionary named in the properties is kept.
	u32 neededDictionary = aDestinationSize < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN : aDestinationSize;
	if (options->dict_size > neededDictionary)
		options->dict_size = neededDictionary;

	lzma_stream stream = LZMA_STREAM_INIT;
	lzma_ret result = lzma_raw_decoder(&stream, filters);
	// lzma_properties_decode allocated the options with malloc, as it was given no allocator.
	// Freeing them before the result check covers both outcomes.
	std::free(filters[0].options);
	if (result != LZMA_OK)
		return false;

	stream.next_in = source + LZMA_PROPERTY_BYTES;
	stream.avail_in = aSourceSize - LZMA_PROPERTY_BYTES;
	stream.next_out = static_cast<u8*>(aDestination);
	stream.avail_out = aDestinationSize;
	// Stops once the output is full, so source bytes left over are not looked at. With size 0 the
	// loop is skipped and the call succeeds.
	while (stream.avail_out > 0)
	{
		size_t inBefore = stream.avail_in;
		size_t outBefore = stream.avail_out;
		result = lzma_code(&stream, LZMA_FINISH);
		if (result != LZMA_OK)
			break;
		// No progress on either side means the input ran out; avail_out is then above 0 and the
		// result is false.
		if (stream.avail_in == inBefore && stream.avail_out == outBefore)
			break;
	}
	bool completeFlag = stream.avail_out == 0 && (result == LZMA_OK || result == LZMA_STREAM_END);
	lzma_end(&stream);
	return completeFlag;
}

u32 QC_CompressDestinationSize(u32 aSourceSize)
{
	// 1010 bytes give 1060 + 16 = 1076, and an empty source gives 16.
	return u32(float(aSourceSize) * 1.05f) + 16;
}

s32 QC_Compress(u32 aSourceSize, const void* aSource, void* aDestination, s32 aLevel)
{
	// The size limit of 0x3FFFFFFF keeps the destination size, and so the packed size, within s32,
	// leaving -1 free to mean failure.
	if (!aSource || !aDestination || aSourceSize > 0x7FFFFFFFu / 2 || aLevel < QC_COMPRESS_DEFAULT_LEVEL || aLevel > 9)
		return -1;
	z_stream stream;
	PrivInitStream(stream);
	if (deflateInit(&stream, aLevel) != Z_OK)
	{
		QC_ERROR("Could not start zlib compression");
		return -1;
	}
	stream.next_in = static_cast<Bytef*>(const_cast<void*>(aSource));
	stream.avail_in = aSourceSize;
	stream.next_out = static_cast<Bytef*>(aDestination);
	stream.avail_out = QC_CompressDestinationSize(aSourceSize);
	int result = deflate(&stream, Z_FINISH);
	s32 packed = s32(stream.total_out);
	deflateEnd(&stream);
	if (result != Z_STREAM_END)
	{
		QC_ERROR("zlib compression of %u bytes failed (%d)", aSourceSize, result);
		return -1;
	}
	return packed;
}
