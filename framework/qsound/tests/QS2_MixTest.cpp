// The mix that reaches the post-mix tap, compared with a numpy mix of the
// same inputs at the gains and pans the engine's rules give
// (tools/fixtures/sound_mix_reference.py).
#include "QS2_SoundTestSupport.h"

#include "Ice.h"
#include "PythonReference.h"
#include "QS2_File.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{
	const QS2_EnvelopePoint locMixEnvelope[] = {{0.0f, 1.0f}, {10.0f, 0.5f}, {20.0f, 0.0f}};
	// A flat envelope out to 100 m, for sounds whose distance only decides
	// which one a budget group keeps.
	const QS2_EnvelopePoint locFlatEnvelope[] = {{0.0f, 1.0f}, {100.0f, 1.0f}};

	class SoundMixTest : public SoundEngineTest
	{
	protected:
		void SetUp() override
		{
			SoundEngineTest::SetUp();
			myTap.Start();
			// The back end's pan law at the pans the tests use: a lone 2D
			// tone at volume 1, its output measured against its input.
			for (f32 pan : {0.0f, 1.0f})
			{
				QS2_SoundInstance* probe = QS2_Engine::CreateSoundFromFile(SoundFixture("tone_a_44k.wav").c_str(), 0, nullptr, 0);
				ASSERT_NE(probe, nullptr) << myLog.Joined();
				ASSERT_TRUE(probe->Play(false, 0.0f, 1));
				probe->myPan = pan;
				Frame(0.01f);
				myTap.myFrames.clear();
				Render(4096);
				const std::vector<s16> input = ReadSamples("tone_a_44k.s16");
				double left = 0.0, right = 0.0, power = 0.0;
				for (u32 i = 1024; i < 4096; ++i)
				{
					left += double(myTap.myFrames[i * 2]) * input[i];
					right += double(myTap.myFrames[i * 2 + 1]) * input[i];
					power += double(input[i]) * input[i];
				}
				char line[96];
				std::snprintf(line, sizeof(line), "panlaw %g %.6f %.6f\n", pan, left / power, right / power);
				myDescription << line;
				probe->Destroy();
			}
			myTap.myFrames.clear();
			// OpenAL glides to a new gain over its first mixing chunk (2048 frames).
			myDescription << "ramp 2048\n";
		}
		void TearDown() override
		{
			myTap.Stop();
			SoundEngineTest::TearDown();
		}
		static std::vector<s16> ReadSamples(const char* aName)
		{
			std::ifstream in(SoundFixture(aName), std::ios::binary);
			std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
			std::vector<s16> samples(bytes.size() / 2);
			std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
			return samples;
		}
		u32 Now() const { return myTap.FrameCount(); }
		void Source(const char* anId, const char* aSamples) { myDescription << "source " << anId << " " << SoundFixture(aSamples) << " " << Now() << "\n"; }
		void Gain(const char* anId, f32 aVolume, f32 aPan = 0.0f) { myDescription << "gain " << anId << " " << Now() << " " << aVolume << " " << aPan << "\n"; }
		// Hands the capture and the description to numpy.
		void ExpectNumpyMix()
		{
			const std::string capture = myFolder.Path() + "/capture.s16";
			const std::string description = myFolder.Path() + "/mix.txt";
			std::ofstream(capture, std::ios::binary).write(reinterpret_cast<const char*>(myTap.myFrames.data()), std::streamsize(myTap.myFrames.size() * 2));
			std::ofstream(description) << myDescription.str();
			const PythonResult result = RunPythonReference("sound_mix_reference.py", {description, capture});
			EXPECT_EQ(result.myExitCode, 0) << result.myOutput << myDescription.str();
		}
		QS2_Sound* MakeSound3D(const char* aFile, const QS2_EnvelopePoint* anEnvelope, s32 aPoints, u32 aLimit, s32 aBudgetGroup = 0)
		{
			const std::string path = SoundFixture(aFile);
			QS2_ChannelSpec spec;
			spec.myFileName = path.c_str();
			spec.myEnvelopePoints = anEnvelope;
			spec.myEnvelopePointCount = aPoints;
			spec.myBudgetGroupIndex = aBudgetGroup;
			QS2_SoundDesc desc;
			desc.myCategoryKey = 0;
			desc.myChannelSpecs = &spec;
			desc.myChannelSpecCount = 1;
			desc.myInstanceLimit = aLimit;
			return myEngine->CreateSound(desc, QS2_Engine::CREATE_CATEGORY | QS2_Engine::CREATE_LIMIT | QS2_Engine::CREATE_3D);
		}

		CapturingTap myTap;
		std::ostringstream myDescription;
		TestTempFolder myFolder;
	};
}

TEST_F(SoundMixTest, TwoWavsInTwoCategoriesAndAStreamedWavMixAtTheirCategoryVolumes)
{
	myEngine->SetCategoryVolume(2, 0.5f, 0.0f, false);
	QS2_SoundInstance* first = QS2_Engine::CreateSoundFromFile(SoundFixture("tone_a_44k.wav").c_str(), 0, nullptr, 0);
	QS2_SoundInstance* second = QS2_Engine::CreateSoundFromFile(SoundFixture("tone_b_44k.wav").c_str(), 2, nullptr, 0);
	// Above the WAV memory limit: played as a stream.
	QS2_SoundInstance* streamed = QS2_Engine::CreateSoundFromFile(SoundFixture("long_44k.wav").c_str(), 2, nullptr, 0);
	ASSERT_TRUE(first && second && streamed) << myLog.Joined();
	EXPECT_TRUE(streamed->mySound->myChannels[0].myFile->myStreamedFlag);
	ASSERT_TRUE(first->Play(false, 0.0f, 1));
	ASSERT_TRUE(second->Play(false, 0.0f, 1));
	ASSERT_TRUE(streamed->Play(false, 0.0f, 1));
	Frame(0.01f);
	EXPECT_TRUE(streamed->myHandles[0].myStreamFlag);
	Source("a", "tone_a_44k.s16");
	Source("b", "tone_b_44k.s16");
	Source("long", "long_44k.s16");
	Gain("a", 1.0f);
	Gain("b", 0.5f);
	Gain("long", 0.5f);
	// Past the stream's first buffers, so its refills are compared too.
	for (u32 i = 0; i < 24; ++i)
		Render(1024);
	ExpectNumpyMix();
	first->Destroy();
	second->Destroy();
	streamed->Destroy();
}

TEST_F(SoundMixTest, TheMp3PlaysItsToneIntoTheTap)
{
	QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(SoundFixture("tone_44k.mp3").c_str(), 0, nullptr, 0);
	ASSERT_NE(instance, nullptr) << myLog.Joined();
	EXPECT_EQ(instance->mySound->myChannels[0].myFile->myType, QS2_File::TYPE_MP3);
	ASSERT_TRUE(instance->Play(false, 0.0f, 1));
	Frame(0.01f);
	Render(16384);
	ASSERT_EQ(myTap.FrameCount(), 16384u);
	// A 440 Hz tone of amplitude 0.5 at the centre pan: its power at 440 Hz
	// is that of the WAV the MP3 was encoded from, and no other tone is in it.
	const double at440 = ToneMagnitude(myTap.myFrames, 4096, 8192, 440.0);
	const double at660 = ToneMagnitude(myTap.myFrames, 4096, 8192, 660.0);
	std::vector<s16> reference;
	{
		QS2_SoundInstance* wav = QS2_Engine::CreateSoundFromFile(SoundFixture("tone_a_44k.wav").c_str(), 0, nullptr, 0);
		instance->Destroy();
		ASSERT_TRUE(wav->Play(false, 0.0f, 1));
		Frame(0.01f);
		myTap.myFrames.clear();
		Render(16384);
		reference = myTap.myFrames;
		wav->Destroy();
	}
	const double wav440 = ToneMagnitude(reference, 4096, 8192, 440.0);
	// (the encoder's filters take a few per cent)
	EXPECT_NEAR(at440, wav440, wav440 * 0.1);
	EXPECT_LT(at660, at440 * 0.01);
}

TEST_F(SoundMixTest, AnMp3AboveItsMemoryLimitStreamsThroughTheFileCallbacks)
{
	QS2_File::ourMp3MemoryLimit = 16384;
	QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(SoundFixture("tone_44k.mp3").c_str(), 0, nullptr, 0);
	QS2_File::ourMp3MemoryLimit = QS2_File::MP3_MEMORY_LIMIT;
	ASSERT_NE(instance, nullptr) << myLog.Joined();
	EXPECT_TRUE(instance->mySound->myChannels[0].myFile->myStreamedFlag);
	EXPECT_EQ(instance->mySound->myChannels[0].myFile->myData, nullptr);
	ASSERT_TRUE(instance->Play(false, 0.0f, 1));
	Frame(0.01f);
	EXPECT_TRUE(instance->myHandles[0].myStreamFlag);
	Render(32768);
	EXPECT_GT(ToneMagnitude(myTap.myFrames, 20480, 8192, 440.0), 4000.0);
	EXPECT_LT(ToneMagnitude(myTap.myFrames, 20480, 8192, 660.0), 40.0);
	instance->Destroy();
}

// Two instances of one streamed file, the second started while the first
// plays: each reads the file from its own position (the second from the
// start), so the mix is the file twice, the second copy later.
TEST_F(SoundMixTest, TwoInstancesOfOneStreamedFileEachPlayFromTheirOwnPosition)
{
	QS2_SoundInstance* first = QS2_Engine::CreateSoundFromFile(SoundFixture("long_44k.wav").c_str(), 0, nullptr, 0);
	QS2_SoundInstance* second = QS2_Engine::CreateSoundFromFile(SoundFixture("long_44k.wav").c_str(), 0, nullptr, 0);
	ASSERT_TRUE(first && second) << myLog.Joined();
	ASSERT_TRUE(first->mySound->myChannels[0].myFile->myStreamedFlag);
	ASSERT_TRUE(first->Play(false, 0.0f, 1));
	Frame(0.01f);
	Source("first", "long_44k.s16");
	Gain("first", 1.0f);
	for (u32 i = 0; i < 12; ++i)
		Render(1024);
	ASSERT_TRUE(second->Play(false, 0.0f, 1));
	Frame(0.01f);
	ASSERT_TRUE(first->myHandles[0].myStreamFlag && second->myHandles[0].myStreamFlag);
	Source("second", "long_44k.s16");
	Gain("second", 1.0f);
	// Past both streams' first buffers, so their refills are compared.
	for (u32 i = 0; i < 24; ++i)
		Render(1024);
	// The first fades out within OpenAL's first mixing chunk and is
	// released by the engine at the fade's end; a third starts meanwhile,
	// from the start.
	QS2_SoundInstance* third = QS2_Engine::CreateSoundFromFile(SoundFixture("long_44k.wav").c_str(), 0, nullptr, 0);
	ASSERT_NE(nullptr, third);
	first->FadeOut(0.02f, true);
	ASSERT_TRUE(third->Play(false, 0.0f, 1));
	Frame(0.01f);
	Gain("first", 0.0f);
	Source("third", "long_44k.s16");
	Gain("third", 1.0f);
	for (u32 i = 0; i < 24; ++i)
	{
		Render(1024);
		Frame(0.02f);
	}
	ExpectNumpyMix();
	second->Destroy();
	third->Destroy();
}

TEST_F(SoundMixTest, EnvelopeGivesThreeQuartersAtFiveMetresAQuarterAtFifteenAndSilenceBeyond)
{
	QS2_Sound* sound = MakeSound3D("tone_a_44k.wav", locMixEnvelope, 3, 1);
	ASSERT_NE(sound, nullptr) << myLog.Joined();
	EXPECT_EQ(sound->myMaxDistance, 20.0f);
	QS2_SoundInstance* instance = myEngine->CreateInstance(sound);
	QS2_ReleaseSound(sound);
	// Straight ahead of the listener: pan 0.
	instance->myZ = 5.0f;
	ASSERT_TRUE(instance->Play(true, 0.0f, 0));
	Frame(0.01f);
	EXPECT_FLOAT_EQ(instance->myParams[0].myVolume, 0.75f);
	EXPECT_FLOAT_EQ(instance->myPan, 0.0f);
	Source("a", "tone_a_44k.s16");
	Gain("a", 0.75f);
	Render(4096);
	instance->myZ = 15.0f;
	Frame(0.01f);
	EXPECT_FLOAT_EQ(instance->myParams[0].myVolume, 0.25f);
	Gain("a", 0.25f);
	Render(4096);
	// Beyond the last point: out of range, silent, still playing.
	instance->myZ = 25.0f;
	Frame(0.01f);
	EXPECT_FALSE(instance->myAudibleFlag);
	EXPECT_TRUE(instance->IsPlaying());
	Gain("a", 0.0f);
	Render(4096);
	// Straight to the right: pan +1.
	instance->myZ = 0.0f;
	instance->myX = 5.0f;
	Frame(0.01f);
	EXPECT_TRUE(instance->myAudibleFlag);
	EXPECT_FLOAT_EQ(instance->myPan, 1.0f);
	ExpectNumpyMix();
	instance->Destroy();
}

TEST_F(SoundMixTest, FadeInIsHalfWayAfterOneSecondOfTwoAndFullAfterTwo)
{
	QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(SoundFixture("tone_a_44k.wav").c_str(), 0, nullptr, 0);
	ASSERT_NE(instance, nullptr);
	ASSERT_TRUE(instance->Play(false, 2.0f, 1));
	Frame(1.0f);
	EXPECT_FLOAT_EQ(instance->myParams[0].myVolume, 0.5f);
	Source("a", "tone_a_44k.s16");
	Gain("a", 0.5f);
	Render(4096);
	Frame(1.0f);
	EXPECT_FALSE(instance->myFadingFlag);
	Gain("a", 1.0f);
	Render(4096);
	// A fade-out over 1 s: a quarter of the way through, the factor is 3/4.
	instance->FadeOut(1.0f, false);
	Frame(0.25f);
	Gain("a", 0.75f);
	Render(4096);
	ExpectNumpyMix();
	instance->Destroy();
}

TEST_F(SoundMixTest, TimedMuteLowersItsCategoryToFourTenthsAndRestoresIt)
{
	QS2_SoundInstance* instance = QS2_Engine::CreateSoundFromFile(SoundFixture("tone_a_44k.wav").c_str(), 0, nullptr, 0);
	ASSERT_NE(instance, nullptr);
	ASSERT_TRUE(instance->Play(false, 0.0f, 1));
	myEngine->AddTimedMute(0, 0.0f, 0.5f, 2.0f, 0.5f, 1.0f, 60);
	// The first frame starts the category's fade towards 0.4 over 0.5 s.
	Frame(0.1f);
	EXPECT_FLOAT_EQ(myEngine->GetCategoryVolume(0), 1.0f);
	Frame(0.25f);
	EXPECT_NEAR(myEngine->GetCategoryVolume(0), 0.7f, 1e-5f);
	Frame(0.25f);
	EXPECT_FLOAT_EQ(myEngine->GetCategoryVolume(0), 0.4f);
	Source("a", "tone_a_44k.s16");
	Gain("a", 0.4f);
	Render(4096);
	// Past delay + fade-in + hold (2.5 s): back to 1.0 over 0.5 s, and the
	// mute is gone.
	Frame(2.0f);
	EXPECT_EQ(myEngine->myTimedMutes.Count(), 0);
	Frame(0.5f);
	EXPECT_NEAR(myEngine->GetCategoryVolume(0), 1.0f, 1e-5f);
	Gain("a", 1.0f);
	Render(4096);
	ExpectNumpyMix();
	instance->Destroy();
}

TEST_F(SoundMixTest, PitchOffsetOfFourPlaysA22050HzChannelAt24255Hz)
{
	QS2_Sound* sound = MakeSound3D("tone_22k.wav", locFlatEnvelope, 2, 1);
	ASSERT_NE(sound, nullptr);
	QS2_SoundInstance* instance = myEngine->CreateInstance(sound);
	QS2_ReleaseSound(sound);
	instance->myZ = 5.0f;
	instance->myPitchOffsetFlag = true;
	instance->myPitchOffset = 4.0f;
	ASSERT_TRUE(instance->Play(true, 0.0f, 0));
	// The first update starts the channel, which learns the base rate; the
	// next one applies the offset.
	Frame(0.01f);
	Frame(0.01f);
	EXPECT_EQ(instance->mySound->myChannels[0].myBaseRate, 22050u);
	EXPECT_EQ(instance->myParams[0].myRate, 24255u);
	Render(8192);
	// The 300 Hz tone now sounds at 330 Hz.
	EXPECT_GT(ToneMagnitude(myTap.myFrames, 2048, 6144, 330.0), 10.0 * ToneMagnitude(myTap.myFrames, 2048, 6144, 300.0));
	instance->Destroy();
}

TEST_F(SoundMixTest, ComputedRatesOutsideTheRangeFallBackToTheBaseRate)
{
	struct Case
	{
		f32 myOffset;
		u32 myRate;
	};
	// 22050 × (1 + 0.025 × offset), truncated; below 100 or above 100000 the
	// base rate.
	const Case cases[] = {{-39.82f, 22050}, {-39.8f, 110}, {140.0f, 99225}, {141.5f, 22050}, {0.0f, 22050}};
	QS2_Sound* sound = MakeSound3D("tone_22k.wav", locFlatEnvelope, 2, 1);
	ASSERT_NE(sound, nullptr);
	QS2_SoundInstance* instance = myEngine->CreateInstance(sound);
	QS2_ReleaseSound(sound);
	instance->myZ = 5.0f;
	instance->myPitchOffsetFlag = true;
	ASSERT_TRUE(instance->Play(true, 0.0f, 0));
	Frame(0.01f);
	for (const Case& c : cases)
	{
		instance->myPitchOffset = c.myOffset;
		Frame(0.01f);
		EXPECT_EQ(instance->myParams[0].myRate, c.myRate) << "offset " << c.myOffset;
	}
	instance->Destroy();
}

namespace
{
	class SoundBudgetMixTest : public SoundMixTest
	{
	protected:
		void SetUp() override
		{
			mySettingsSource = "QS_Settings settings\n{\n\tmySoundBudgetGroups\n\t{\n\t\tNUMBER 2\n\t}\n}\n";
			SoundMixTest::SetUp();
		}
		QS2_SoundInstance* StartLooping(const char* aFile, f32 aDistance)
		{
			QS2_Sound* sound = MakeSound3D(aFile, locFlatEnvelope, 2, 1, 0);
			EXPECT_NE(sound, nullptr) << myLog.Joined();
			if (!sound)
				return nullptr;
			QS2_SoundInstance* instance = myEngine->CreateInstance(sound);
			QS2_ReleaseSound(sound);
			instance->myZ = aDistance;
			EXPECT_TRUE(instance->Play(true, 0.0f, 0));
			return instance;
		}
	};
}

TEST_F(SoundBudgetMixTest, ABudgetOfTwoDisplacesTheFarthestSoundWhichRestartsWhenAPlaceFrees)
{
	ASSERT_EQ(myEngine->myBudgetGroups.Count(), 1);
	QS2_SoundInstance* nearA = StartLooping("tone_a_44k.wav", 3.0f);
	QS2_SoundInstance* farB = StartLooping("tone_b_44k.wav", 9.0f);
	ASSERT_TRUE(nearA && farB);
	Frame(0.01f);
	Source("a", "tone_a_44k.s16");
	Source("b", "tone_b_44k.s16");
	Gain("a", 1.0f);
	Gain("b", 1.0f);
	Render(4096);
	// A third sound nearer than B takes B's place; B waits without a voice.
	QS2_SoundInstance* middleC = StartLooping("tone_c_44k.wav", 6.0f);
	ASSERT_NE(middleC, nullptr);
	Frame(0.01f);
	EXPECT_EQ(farB->myHandles[0].myHandle, 0);
	EXPECT_NE(middleC->myHandles[0].myHandle, 0);
	EXPECT_EQ(myEngine->myBudgetGroups[0]->myWaiting.Count(), 1);
	Source("c", "tone_c_44k.s16");
	Gain("c", 1.0f);
	Gain("b", 0.0f);
	Render(4096);
	// A stops: B, the nearest waiting, starts again from its beginning.
	nearA->Destroy();
	Frame(0.01f);
	EXPECT_NE(farB->myHandles[0].myHandle, 0);
	Gain("a", 0.0f);
	Source("b2", "tone_b_44k.s16");
	Gain("b2", 1.0f);
	Render(4096);
	ExpectNumpyMix();
	farB->Destroy();
	middleC->Destroy();
}

TEST_F(SoundBudgetMixTest, OnEqualDistancesTheLaterActiveEntryIsDisplacedAndTheFirstWaitingOneWakes)
{
	QS2_SoundInstance* first = StartLooping("tone_a_44k.wav", 5.0f);
	QS2_SoundInstance* second = StartLooping("tone_b_44k.wav", 5.0f);
	Frame(0.01f);
	QS2_SoundInstance* nearer = StartLooping("tone_c_44k.wav", 4.0f);
	Frame(0.01f);
	ASSERT_TRUE(first && second && nearer);
	EXPECT_NE(first->myHandles[0].myHandle, 0);
	EXPECT_EQ(second->myHandles[0].myHandle, 0);
	QS2_SoundInstance* alsoNearer = StartLooping("tone_22k.wav", 4.5f);
	Frame(0.01f);
	EXPECT_EQ(first->myHandles[0].myHandle, 0);
	ASSERT_EQ(myEngine->myBudgetGroups[0]->myWaiting.Count(), 2);
	// Both waiting ones are 5 m away: the first to wait wakes.
	nearer->Destroy();
	EXPECT_NE(second->myHandles[0].myHandle, 0);
	EXPECT_EQ(first->myHandles[0].myHandle, 0);
	first->Destroy();
	second->Destroy();
	alsoNearer->Destroy();
}
