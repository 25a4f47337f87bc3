// Any bytes as a movie file read through FFmpeg by the movie layer: opened,
// its first frames decoded and copied out as RGBA and BGRA rows (a target
// smaller and one larger than the frame), a quick seek back to the first key
// frame and one more frame; then its sound track decoded whole. FFmpeg's own
// log lines are silenced.
#include "QG_MovieSound.h"
#include "QG_MovieStream.h"

#include "FuzzFiles.h"

extern "C"
{
#include <libavutil/log.h>
}

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static const bool ourQuietFlag = [] {
		av_log_set_level(AV_LOG_QUIET);
		return true;
	}();
	(void)ourQuietFlag;
	const std::string name = FuzzFolder() + "/input.movie";
	if (aSize > (1u << 20) || !FuzzWriteInput(name, aData, aSize))
		return 0;
	if (QG_MovieStream* stream = QG_MovieStream::Open(name.c_str()))
	{
		std::vector<u8> pixels(size_t(64) * 64 * 4);
		for (s32 frame = 0; frame < 12 && stream->DecodeFrame(); ++frame)
		{
			(void)stream->IsKeyFrame();
			(void)stream->CopyFrame(pixels.data(), 16 * 4, 16, 16);
			(void)stream->CopyFrame(pixels.data(), 64 * 4, 64, 64, true);
		}
		if (stream->SeekToKeyFrame(1) != 0)
		{
			(void)stream->CopyFrame(pixels.data(), 64 * 4, 64, 64);
			(void)stream->DecodeFrame();
		}
		delete stream;
	}
	QG_MovieSound sound;
	(void)QG_DecodeMovieSound(name.c_str(), sound);
	return 0;
}
