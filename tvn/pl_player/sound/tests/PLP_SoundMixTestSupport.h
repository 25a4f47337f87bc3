// The mix the view's sound makes, heard through the engine's post-mix tap
// and compared with a numpy mix of the demo's sound files at the gains a
// test expects (tools/fixtures/sound_mix_reference.py). The engine renders
// on demand: a test renders each frame's share of the mix after its update.
#pragma once

#include "PythonReference.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QS2_PostmixProcess.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One frame of 0.25 s of the mix at 44100 Hz.
constexpr u32 PLP_FRAMES_PER_STEP = 11025;

inline std::string PLP_MatchSoundSamples(const char* aName)
{
	return std::string(TVN_MATCH_SOUND_FIXTURES) + "/" + aName + ".s16";
}

inline std::vector<s16> PLP_ReadMatchSoundSamples(const char* aName)
{
	std::ifstream in(PLP_MatchSoundSamples(aName), std::ios::binary);
	std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	std::vector<s16> samples(bytes.size() / 2);
	std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
	return samples;
}

// Counts every frame of the mix; keeps those rendered while recording.
class PLP_SoundTap : public QS2_PostmixProcess
{
public:
	void OnPostmix(s16* aSamples, u32 aFrameCount) override
	{
		if (myRecordFlag)
			myFrames.insert(myFrames.end(), aSamples, aSamples + aFrameCount * 2);
		myTotalFrames += aFrameCount;
	}
	u32 FrameCount() const { return u32(myFrames.size() / 2); }

	std::vector<s16> myFrames;
	u64 myTotalFrames = 0;
	bool myRecordFlag = true;
};

// A description for the numpy mix, made as the frames are rendered.
class PLP_SoundMix
{
public:
	explicit PLP_SoundMix(PLP_SoundTap& aTap)
		: myTap(aTap)
	{
	}
	// The back end's gains of a 2D sound at pan 0 and volume 1, measured on
	// a lone tone of the sound set (the first 4096 frames of the tap).
	void MeasurePanLaw(QS2_MilesEngine& anEngine)
	{
		QS2_SoundInstance* probe = QS2_Engine::CreateSoundFromFile("sounds/match/music_calm.wav", 0, nullptr, 0);
		ASSERT_NE(probe, nullptr);
		ASSERT_TRUE(probe->Play(false, 0.0f, 1));
		anEngine.Update();
		myTap.myFrames.clear();
		anEngine.RenderBlock(4096);
		const std::vector<s16> input = PLP_ReadMatchSoundSamples("music_calm");
		double left = 0.0, right = 0.0, power = 0.0;
		for (u32 i = 1024; i < 4096; ++i)
		{
			left += double(myTap.myFrames[i * 2]) * input[i];
			right += double(myTap.myFrames[i * 2 + 1]) * input[i];
			power += double(input[i]) * input[i];
		}
		char line[96];
		std::snprintf(line, sizeof(line), "panlaw 0 %.6f %.6f\nramp 2048\n", left / power, right / power);
		myPanLaw = line;
		probe->Destroy();
		anEngine.Update();
		myTap.myFrames.clear();
		Restart();
	}
	// A new comparison from the tap's next frame on.
	void Restart()
	{
		myDescription.str("");
		myDescription << myPanLaw;
		myTap.myFrames.clear();
	}
	// Source anId plays aName's samples from the tap's next frame.
	void Source(const char* anId, const char* aName) { myDescription << "source " << anId << " " << PLP_MatchSoundSamples(aName) << " " << myTap.FrameCount() << "\n"; }
	// Source anId plays aName's samples looped, started aFramesAgo frames
	// before the tap's next frame: written as a file of its own.
	void LoopedSource(const char* anId, const char* aName, u64 aFramesAgo, u32 aFrameCount)
	{
		const std::vector<s16> samples = PLP_ReadMatchSoundSamples(aName);
		std::vector<s16> looped(aFrameCount);
		for (u32 i = 0; i < aFrameCount; ++i)
			looped[i] = samples[size_t((aFramesAgo + i) % samples.size())];
		const std::string path = myFolder.Path() + "/" + anId + ".s16";
		std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(looped.data()), std::streamsize(looped.size() * 2));
		myDescription << "source " << anId << " " << path << " " << myTap.FrameCount() << "\n";
	}
	// From the tap's next frame on, source anId plays at aVolume.
	void Gain(const char* anId, f32 aVolume) { myDescription << "gain " << anId << " " << myTap.FrameCount() << " " << aVolume << " 0\n"; }
	// Hands what the tap recorded and the description to numpy.
	void Expect(const char* aName)
	{
		const std::string capture = myFolder.Path() + "/" + aName + ".s16";
		const std::string description = myFolder.Path() + "/" + aName + ".txt";
		std::ofstream(capture, std::ios::binary)
			.write(reinterpret_cast<const char*>(myTap.myFrames.data()), std::streamsize(myTap.myFrames.size() * 2));
		std::ofstream(description) << myDescription.str();
		const PythonResult result = RunPythonReference("sound_mix_reference.py", { description, capture });
		EXPECT_EQ(result.myExitCode, 0) << aName << ": " << result.myOutput << myDescription.str();
	}

private:
	PLP_SoundTap& myTap;
	std::string myPanLaw;
	std::ostringstream myDescription;
	TestTempFolder myFolder;
};

// The share of the incoming track aSeconds into a cross-fade of aFade
// seconds; the outgoing one has the rest.
inline f32 PLP_FadeShare(f32 aSeconds, f32 aFade)
{
	return aSeconds <= 0.0f ? 0.0f : aSeconds >= aFade ? 1.0f : aSeconds / aFade;
}

// The strength of one frequency in the left channel of the last aFrameCount
// frames the tap recorded (Goertzel), in 16-bit steps.
inline double PLP_ToneMagnitude(const PLP_SoundTap& aTap, u32 aFrameCount, double aFrequency)
{
	const u32 first = aTap.FrameCount() - aFrameCount;
	const double w = 2.0 * 3.14159265358979 * aFrequency / 44100.0;
	double s1 = 0.0, s2 = 0.0;
	for (u32 i = 0; i < aFrameCount; ++i)
	{
		const double s0 = aTap.myFrames[size_t(first + i) * 2] + 2.0 * std::cos(w) * s1 - s2;
		s2 = s1;
		s1 = s0;
	}
	return std::sqrt(s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2) / aFrameCount;
}
