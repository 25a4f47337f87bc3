// Any bytes as a sound file through the decoder entry of the engine's samples
// and DecodeToPcm: decoded whole, then converted to 44100 Hz mono.
#include "QS2_SoundDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize > (1u << 22))
		return 0;
	s16* frames = nullptr;
	u32 count = 0, rate = 0, channels = 0;
	if (!QS2_SoundDecoder::DecodeAll(aData, u32(aSize), "fuzz", &frames, &count, &rate, &channels))
		return 0;
	s16* mono = nullptr;
	u32 monoCount = 0;
	if (QS2_SoundDecoder::ConvertToMono(frames, count, channels, rate, 44100, &mono, &monoCount))
		delete[] mono;
	delete[] frames;
	return 0;
}
