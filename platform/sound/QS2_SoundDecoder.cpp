#include "QS2_SoundDecoder.h"

#include "QC_Debug.h"

#include <sndfile.h>
#include <speex/speex_resampler.h>

#include <cstring>
#include <new>

// Where libsndfile's virtual I/O reads: a memory block or a callback handle.
struct QS2_DecoderSource
{
	const u8* myData = nullptr;
	u32 mySize = 0;
	const QS2_FileCallbacks* myCallbacks = nullptr;
	u32 myHandle = 0;
	bool myHandleOpenFlag = false;
	s64 myPosition = 0;
	s64 myLength = 0;
};

namespace
{
	sf_count_t locLength(void* aUser)
	{
		return static_cast<QS2_DecoderSource*>(aUser)->myLength;
	}

	sf_count_t locSeek(sf_count_t anOffset, int aWhence, void* aUser)
	{
		QS2_DecoderSource* source = static_cast<QS2_DecoderSource*>(aUser);
		s64 base = aWhence == SEEK_SET ? 0 : aWhence == SEEK_CUR ? source->myPosition : source->myLength;
		s64 target = base + anOffset;
		if (target < 0 || target > source->myLength)
			return -1;
		if (source->myCallbacks && source->myCallbacks->mySeek(source->myHandle, s32(target), 0) != s32(target))
			return -1;
		source->myPosition = target;
		return target;
	}

	sf_count_t locRead(void* aBuffer, sf_count_t aCount, void* aUser)
	{
		QS2_DecoderSource* source = static_cast<QS2_DecoderSource*>(aUser);
		s64 left = source->myLength - source->myPosition;
		s64 count = aCount < left ? aCount : left;
		if (count <= 0)
			return 0;
		if (source->myCallbacks)
			count = source->myCallbacks->myRead(source->myHandle, aBuffer, u32(count));
		else
			std::memcpy(aBuffer, source->myData + source->myPosition, size_t(count));
		source->myPosition += count;
		return count;
	}

	sf_count_t locWrite(const void*, sf_count_t, void*)
	{
		return 0;
	}

	sf_count_t locTell(void* aUser)
	{
		return static_cast<QS2_DecoderSource*>(aUser)->myPosition;
	}

	SF_VIRTUAL_IO locVirtualIo = {&locLength, &locSeek, &locRead, &locWrite, &locTell};

	enum : u32
	{
		MIN_RATE = 1000,
		MAX_RATE = 192000,
		RESAMPLER_QUALITY = 5,
	};
}

QS2_SoundDecoder::QS2_SoundDecoder()
	: mySource(nullptr)
	, myFile(nullptr)
	, myRate(0)
	, myChannels(0)
	, myFrameCount(0)
{
}

QS2_SoundDecoder::~QS2_SoundDecoder()
{
	Close();
}

bool QS2_SoundDecoder::OpenMemory(const void* aData, u32 aSize, const char* aName)
{
	Close();
	mySource = new QS2_DecoderSource;
	mySource->myData = static_cast<const u8*>(aData);
	mySource->mySize = aSize;
	mySource->myLength = aData ? aSize : 0;
	return PrivOpen(aName);
}

bool QS2_SoundDecoder::OpenFile(const QS2_FileCallbacks* aCallbacks, const char* aName)
{
	Close();
	mySource = new QS2_DecoderSource;
	mySource->myCallbacks = aCallbacks;
	if (!aCallbacks->myOpen(aName, &mySource->myHandle))
	{
		QC_LOG("Sound file '%s' cannot be opened", aName);
		Close();
		return false;
	}
	mySource->myHandleOpenFlag = true;
	s32 length = aCallbacks->mySeek(mySource->myHandle, 0, 2);
	if (length <= 0 || aCallbacks->mySeek(mySource->myHandle, 0, 0) != 0)
	{
		QC_LOG("Sound file '%s' is empty or cannot be read", aName);
		Close();
		return false;
	}
	mySource->myLength = length;
	return PrivOpen(aName);
}

bool QS2_SoundDecoder::PrivOpen(const char* aName)
{
	SF_INFO info;
	std::memset(&info, 0, sizeof(info));
	SNDFILE* file = sf_open_virtual(&locVirtualIo, SFM_READ, &info, mySource);
	if (!file)
	{
		QC_LOG("Sound file '%s' is refused: %s", aName, sf_strerror(nullptr));
		Close();
		return false;
	}
	myFile = file;
	const s32 major = info.format & SF_FORMAT_TYPEMASK;
	if (major != SF_FORMAT_WAV && major != SF_FORMAT_MPEG)
	{
		QC_LOG("Sound file '%s' is refused: neither WAV nor MP3", aName);
		Close();
		return false;
	}
	if (info.channels < 1 || info.channels > 2 || info.samplerate < s32(MIN_RATE) || info.samplerate > s32(MAX_RATE) || info.frames <= 0)
	{
		QC_LOG("Sound file '%s' is refused: %d channels, %d Hz, %lld frames", aName, info.channels, info.samplerate, static_cast<long long>(info.frames));
		Close();
		return false;
	}
	myRate = u32(info.samplerate);
	myChannels = u32(info.channels);
	myFrameCount = u64(info.frames);
	return true;
}

void QS2_SoundDecoder::Close()
{
	if (myFile)
		sf_close(static_cast<SNDFILE*>(myFile));
	myFile = nullptr;
	if (mySource && mySource->myHandleOpenFlag)
		mySource->myCallbacks->myClose(mySource->myHandle);
	delete mySource;
	mySource = nullptr;
	myRate = 0;
	myChannels = 0;
	myFrameCount = 0;
}

u32 QS2_SoundDecoder::Read(s16* aOut, u32 aFrames)
{
	if (!myFile || aFrames == 0)
		return 0;
	sf_count_t got = sf_readf_short(static_cast<SNDFILE*>(myFile), aOut, aFrames);
	return got > 0 ? u32(got) : 0;
}

bool QS2_SoundDecoder::SeekFrame(u64 aFrame)
{
	if (!myFile)
		return false;
	if (aFrame > myFrameCount)
		aFrame = myFrameCount;
	return sf_seek(static_cast<SNDFILE*>(myFile), sf_count_t(aFrame), SEEK_SET) >= 0;
}

bool QS2_SoundDecoder::DecodeAll(const void* aData, u32 aSize, const char* aName, s16** aFramesOut, u32* aFrameCountOut, u32* aRateOut, u32* aChannelsOut)
{
	*aFramesOut = nullptr;
	*aFrameCountOut = 0;
	QS2_SoundDecoder decoder;
	if (!decoder.OpenMemory(aData, aSize, aName))
		return false;
	// The count a header claims is only trusted up to what the bytes can
	// hold (a compressed frame never takes less than a bit per channel).
	u64 frames = decoder.GetFrameCount();
	const u64 bound = u64(aSize) * 8 / decoder.GetChannels() + 4096;
	if (frames > bound)
		frames = bound;
	s16* out = new (std::nothrow) s16[size_t(frames * decoder.GetChannels())];
	if (!out)
	{
		QC_LOG("Sound file '%s' is refused: %llu frames do not fit in memory", aName, static_cast<unsigned long long>(frames));
		return false;
	}
	u32 total = 0;
	while (total < frames)
	{
		u32 got = decoder.Read(out + size_t(total) * decoder.GetChannels(), u32(frames - total));
		if (got == 0)
			break;
		total += got;
	}
	if (total == 0)
	{
		QC_LOG("Sound file '%s' is refused: no frame decodes", aName);
		delete[] out;
		return false;
	}
	*aFramesOut = out;
	*aFrameCountOut = total;
	*aRateOut = decoder.GetRate();
	*aChannelsOut = decoder.GetChannels();
	return true;
}

bool QS2_SoundDecoder::ConvertToMono(const s16* aFrames, u32 aFrameCount, u32 aChannels, u32 aSourceRate, u32 aRate, s16** aSamplesOut, u32* aSampleCountOut)
{
	*aSamplesOut = nullptr;
	*aSampleCountOut = 0;
	if (aFrameCount == 0 || aChannels == 0 || aSourceRate == 0 || aRate == 0)
		return false;
	s16* mono = new (std::nothrow) s16[aFrameCount];
	if (!mono)
		return false;
	for (u32 i = 0; i < aFrameCount; ++i)
	{
		s32 sum = 0;
		for (u32 c = 0; c < aChannels; ++c)
			sum += aFrames[size_t(i) * aChannels + c];
		mono[i] = s16(sum / s32(aChannels));
	}
	if (aSourceRate == aRate)
	{
		*aSamplesOut = mono;
		*aSampleCountOut = aFrameCount;
		return true;
	}
	int error = 0;
	SpeexResamplerState* resampler = speex_resampler_init(1, aSourceRate, aRate, RESAMPLER_QUALITY, &error);
	if (!resampler)
	{
		delete[] mono;
		return false;
	}
	const u64 capacity = u64(aFrameCount) * aRate / aSourceRate + 64;
	s16* out = new (std::nothrow) s16[size_t(capacity)];
	bool resultFlag = out != nullptr;
	u32 written = 0;
	if (resultFlag)
	{
		spx_uint32_t inLength = aFrameCount;
		spx_uint32_t outLength = spx_uint32_t(capacity);
		resultFlag = speex_resampler_process_int(resampler, 0, mono, &inLength, out, &outLength) == RESAMPLER_ERR_SUCCESS;
		written = outLength;
		// The filter's latency: feed silence to drain the last samples.
		const u32 latency = u32(speex_resampler_get_input_latency(resampler));
		if (resultFlag && latency > 0 && written < capacity)
		{
			s16* zeros = new s16[latency]();
			spx_uint32_t zeroLength = latency;
			spx_uint32_t tailLength = spx_uint32_t(capacity - written);
			if (speex_resampler_process_int(resampler, 0, zeros, &zeroLength, out + written, &tailLength) == RESAMPLER_ERR_SUCCESS)
				written += tailLength;
			delete[] zeros;
		}
	}
	speex_resampler_destroy(resampler);
	delete[] mono;
	if (!resultFlag || written == 0)
	{
		delete[] out;
		return false;
	}
	*aSamplesOut = out;
	*aSampleCountOut = written;
	return true;
}
