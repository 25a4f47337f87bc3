// moviedump: decodes a movie through the program's movie layer
// (platform/video) and writes what it decoded, for checks that compare a
// recording with what was recorded.
//
//   moviedump <movie> <out folder>
//
// Prints one line "video <width> <height> <rate> <frames decoded>" and, when
// the movie has sound, "sound <rate> <channels> <frames>"; writes the frames
// in presentation order as "<out>/frames.rgb" (rows from the top, 3 bytes a
// pixel: red, green, blue) and the sound as "<out>/sound.s16" (16-bit
// little-endian interleaved samples). Status 1, with a line on standard
// error, when the movie does not open or a file cannot be written.
#include "QG_MovieSound.h"
#include "QG_MovieStream.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
	struct locFileCloser
	{
		void operator()(std::FILE* aFile) const { std::fclose(aFile); }
	};
	using locFile = std::unique_ptr<std::FILE, locFileCloser>;

	locFile locOpen(const std::string& aPath)
	{
		locFile file(std::fopen(aPath.c_str(), "wb"));
		if (!file)
			std::fprintf(stderr, "moviedump: cannot write %s\n", aPath.c_str());
		return file;
	}
}

int main(int argc, char** argv)
{
	if (argc != 3)
	{
		std::fprintf(stderr, "usage: moviedump <movie> <out folder>\n");
		return 2;
	}
	const std::string folder = argv[2];
	std::unique_ptr<QG_MovieStream> movie(QG_MovieStream::Open(argv[1]));
	if (!movie)
	{
		std::fprintf(stderr, "moviedump: %s does not open as a movie\n", argv[1]);
		return 1;
	}
	const s32 width = movie->GetWidth();
	const s32 height = movie->GetHeight();
	locFile frames = locOpen(folder + "/frames.rgb");
	if (!frames)
		return 1;
	std::vector<u8> rgba(size_t(width) * size_t(height) * 4);
	std::vector<u8> rgb(size_t(width) * size_t(height) * 3);
	u32 decoded = 0;
	while (movie->DecodeFrame())
	{
		if (!movie->CopyFrame(rgba.data(), width * 4, width, height))
			break;
		for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
			for (size_t c = 0; c < 3; ++c)
				rgb[i * 3 + c] = rgba[i * 4 + c];
		if (std::fwrite(rgb.data(), 1, rgb.size(), frames.get()) != rgb.size())
		{
			std::fprintf(stderr, "moviedump: cannot write %s/frames.rgb\n", folder.c_str());
			return 1;
		}
		++decoded;
	}
	std::printf("video %d %d %.6f %u\n", width, height, movie->GetFrameRate(), decoded);
	QG_MovieSound sound;
	if (QG_DecodeMovieSound(argv[1], sound) && sound.myChannels > 0)
	{
		locFile out = locOpen(folder + "/sound.s16");
		if (!out)
			return 1;
		std::vector<u8> bytes(sound.mySamples.size() * 2);
		for (size_t i = 0; i < sound.mySamples.size(); ++i)
		{
			const u16 sample = u16(sound.mySamples[i]);
			bytes[i * 2] = u8(sample & 0xFF);
			bytes[i * 2 + 1] = u8(sample >> 8);
		}
		if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size())
		{
			std::fprintf(stderr, "moviedump: cannot write %s/sound.s16\n", folder.c_str());
			return 1;
		}
		std::printf("sound %d %d %zu\n", sound.myRate, sound.myChannels, sound.mySamples.size() / size_t(sound.myChannels));
	}
	return 0;
}
