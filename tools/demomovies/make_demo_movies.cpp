// make_demo_movies: writes the demo content's intro movies with the movie
// writer (FFmpeg's own encoder and muxer): MPEG-4 part 2 video in Matroska,
// 160 x 90, 25 frames a second, a key frame every 25 frames, and a quiet tone
// as 16-bit PCM mono sound. Every picture and sample is computed from its frame number and the
// files are written bit-exact, so that two runs write the same bytes.
//
//   intro_dawn.bik  2 s: a sun rising over a harbor at dawn
//   intro_cove.bik  2 s: a lighthouse beam sweeping over a dark cove
//
// usage: make_demo_movies <folder>
#include "QG_MovieWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
	constexpr int locWidth = 160;
	constexpr int locHeight = 90;
	constexpr int locRate = 25;
	constexpr int locFrames = 50;
	constexpr int locSoundRate = 22050;
	constexpr double locPi = 3.14159265358979323846;

	std::uint8_t locClamp(double aValue)
	{
		return std::uint8_t(aValue < 0.0 ? 0.0 : aValue > 255.0 ? 255.0 : aValue);
	}

	// The sky brightens from deep blue to orange while the sun rises behind
	// the sea; the waves' stripes drift to the left.
	void locDawn(int aFrame, int anX, int aY, std::uint8_t aRgbOut[3])
	{
		const double t = double(aFrame) / double(locFrames - 1);
		const int horizon = 58;
		if (aY < horizon)
		{
			const double sunX = 110.0;
			const double sunY = 62.0 - 34.0 * t;
			const double distance = std::hypot(double(anX) - sunX, double(aY) - sunY);
			if (distance < 11.0)
			{
				aRgbOut[0] = 255;
				aRgbOut[1] = locClamp(200.0 + 40.0 * t);
				aRgbOut[2] = 90;
				return;
			}
			const double height = double(aY) / double(horizon);
			aRgbOut[0] = locClamp(30.0 + (200.0 * t) * height + 25.0 * (1.0 - height));
			aRgbOut[1] = locClamp(30.0 + 90.0 * t * height);
			aRgbOut[2] = locClamp(90.0 + 40.0 * (1.0 - height) - 30.0 * t);
			return;
		}
		const bool stripeFlag = ((anX + aFrame * 2 + (aY - horizon) * 3) / 12) % 2 == 0;
		aRgbOut[0] = locClamp(20.0 + 60.0 * t);
		aRgbOut[1] = locClamp(50.0 + 40.0 * t + (stripeFlag ? 18.0 : 0.0));
		aRgbOut[2] = locClamp(90.0 + 30.0 * t + (stripeFlag ? 18.0 : 0.0));
	}

	// A dark cove under a night sky; the lighthouse on the left throws a
	// beam that sweeps from left to right.
	void locCove(int aFrame, int anX, int aY, std::uint8_t aRgbOut[3])
	{
		const double angle = -0.6 + 1.2 * double(aFrame) / double(locFrames - 1);
		const double originX = 24.0;
		const double originY = 30.0;
		const bool towerFlag = anX >= 20 && anX < 28 && aY >= 30 && aY < 66;
		if (towerFlag)
		{
			const bool bandFlag = (aY / 6) % 2 == 0;
			aRgbOut[0] = bandFlag ? 220 : 200;
			aRgbOut[1] = bandFlag ? 60 : 200;
			aRgbOut[2] = bandFlag ? 50 : 200;
			return;
		}
		const double dx = double(anX) - originX;
		const double dy = double(aY) - originY;
		const double off = std::fabs(std::atan2(dy, dx < 1.0 ? 1.0 : dx) - angle);
		const double beam = dx > 0.0 && off < 0.12 ? 1.0 - off / 0.12 : 0.0;
		const bool landFlag = aY >= 66 || (aY >= 56 && anX > 120 + (66 - aY) * 3);
		if (landFlag)
		{
			aRgbOut[0] = locClamp(35.0 + 60.0 * beam);
			aRgbOut[1] = locClamp(30.0 + 55.0 * beam);
			aRgbOut[2] = locClamp(25.0 + 30.0 * beam);
			return;
		}
		aRgbOut[0] = locClamp(10.0 + 200.0 * beam);
		aRgbOut[1] = locClamp(14.0 + 190.0 * beam);
		aRgbOut[2] = locClamp(40.0 + 120.0 * beam);
	}

	bool locWriteMovie(const std::string& aPath, const QG_MoviePicture& aPicture, double aToneFrequency)
	{
		QG_MovieWriteSettings settings;
		settings.myWidth = locWidth;
		settings.myHeight = locHeight;
		settings.myRate = locRate;
		settings.myFrames = locFrames;
		settings.myKeyInterval = locRate;
		settings.myBitRate = 400000;
		settings.mySoundRate = locSoundRate;
		settings.myBitExactFlag = true;
		// The tone, faded in and out.
		const int total = locFrames * (locSoundRate / locRate);
		const auto tone = [aToneFrequency, total](s32 aSample) {
			const double fade = std::fmin(1.0, std::fmin(double(aSample), double(total - aSample)) / (0.25 * locSoundRate));
			return s16(std::lround(4000.0 * fade * std::sin(2.0 * locPi * aToneFrequency * double(aSample) / locSoundRate)));
		};
		return QG_WriteMovie(aPath, settings, aPicture, tone);
	}
}

int main(int aCount, char** aValues)
{
	if (aCount != 2)
	{
		std::fprintf(stderr, "usage: make_demo_movies <folder>\n");
		return 1;
	}
	const std::string folder = aValues[1];
	if (!locWriteMovie(folder + "/intro_dawn.bik", &locDawn, 330.0) ||
		!locWriteMovie(folder + "/intro_cove.bik", &locCove, 220.0))
	{
		std::fprintf(stderr, "make_demo_movies: the movies could not be written into %s\n", folder.c_str());
		return 1;
	}
	return 0;
}
