// The sound engine of the tests: made with no output and no mixer thread, so
// a test renders the mix block by block when it wants time to pass, and a
// tap that keeps every block it receives.
#pragma once

#include "Ice.h"
#include "LogCapture.h"
#include "TestTempFolder.h"
#include "ZadivToIce.h"
#include "QI_Time.h"
#include "QS2_AudioDevice.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QS2_PostmixProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline std::string SoundFixture(const char* aName)
{
	return std::string(TVN_SOUND_FIXTURES) + "/" + aName;
}

// The classes of the sound definitions and of the engine's settings, as
// game data declares them.
inline const char* SoundDataClasses()
{
	return "CLASS QS_EnvelopePoint\n{\n\tDECIMAL myDistance\n\tDECIMAL myVolume\n}\n"
		   "SCRIPTCLASS QS_Envelope\n{\n\tQS_EnvelopePoint\n}\n"
		   "CLASS QS_SoundSpec\n{\n\tTEXT myFileName\n\tQS_Envelope myEnvelope\n\tNUMBER mySoundBudgetGroup\n}\n"
		   "SCRIPTCLASS QS_SoundSpecList\n{\n\tQS_SoundSpec\n}\n"
		   "CLASS QS_Sound\n{\n\tNUMBER myNumChannels\n\tQS_SoundSpecList mySpecs\n}\n"
		   "SCRIPTCLASS QS_SoundGroup\n{\n\tQS_Sound\n\tQS_SoundGroup\n}\n"
		   "SCRIPTCLASS QS_NumberList\n{\n\tNUMBER\n}\n"
		   "SCRIPTCLASS QS_DecimalList\n{\n\tDECIMAL\n}\n"
		   "CLASS QS_Settings\n{\n\tQS_NumberList mySoundBudgetGroups\n\tQS_DecimalList myStereoSeparationInterpolators\n}\n";
}

// Compiled game data: aSource (after the classes) written as a ".zadiv"
// file in the working folder (the test's data folder) and compiled; the
// ".ice" name to load.
inline std::string WriteSoundData(const char* aName, const std::string& aSource)
{
	std::ofstream("sound_classes.zadiv") << SoundDataClasses();
	std::ofstream(std::string(aName) + ".zadiv") << "INCLUDE sound_classes.zadiv\n" << aSource;
	return std::string(aName) + ".ice";
}

// Keeps the frames of every block (interleaved stereo).
class CapturingTap : public QS2_PostmixProcess
{
public:
	void OnPostmix(s16* aSamples, u32 aFrameCount) override
	{
		myFrames.insert(myFrames.end(), aSamples, aSamples + aFrameCount * 2);
		++myBlockCount;
	}
	u32 FrameCount() const { return u32(myFrames.size() / 2); }

	std::vector<s16> myFrames;
	u32 myBlockCount = 0;
};

class SoundEngineTest : public testing::Test
{
protected:
	void SetUp() override
	{
		QI_Time::ourCurrentTime = 0.0f;
		QI_Time::ourElapsedTime = 0.0f;
		QS2_MilesEngine::ourRenderOnDemandFlag = true;
		ZadivToIce::Install();
		myOldFolder = std::filesystem::current_path();
		std::filesystem::current_path(myDataFolder.Path());
		const Ice* settings = nullptr;
		if (!mySettingsSource.empty())
		{
			mySettingsRoot = Ice::Create(WriteSoundData("sound_settings", mySettingsSource).c_str());
			ASSERT_NE(mySettingsRoot, nullptr) << myLog.Joined();
			settings = Ice::GetMember(mySettingsRoot, "settings", Ice::FAIL_LOG);
		}
		ASSERT_TRUE(QS2_MilesEngine::Create("", 2, settings)) << myLog.Joined();
		myEngine = static_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine);
	}
	void TearDown() override
	{
		QS2_Engine::Shutdown();
		QS2_MilesEngine::ourRenderOnDemandFlag = false;
		Ice::Delete(mySettingsRoot);
		ZadivToIce::Uninstall();
		std::filesystem::current_path(myOldFolder);
	}
	// Moves the game clock by aStep seconds and runs the frame update.
	void Frame(f32 aStep)
	{
		QI_Time::ourElapsedTime = aStep;
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aStep;
		myEngine->Update();
	}
	void Render(u32 aFrames) { myEngine->RenderBlock(aFrames); }

	LogCapture myLog;
	TestTempFolder myDataFolder;
	std::filesystem::path myOldFolder;
	// Set before SetUp: the engine's settings ("QS_Settings settings {...}").
	std::string mySettingsSource;
	Ice* mySettingsRoot = nullptr;
	QS2_MilesEngine* myEngine = nullptr;
};

// The power of one frequency in the left channel of interleaved stereo
// frames (Goertzel).
inline double ToneMagnitude(const std::vector<s16>& aFrames, u32 aFirstFrame, u32 aFrameCount, double aFrequency)
{
	const double w = 2.0 * 3.14159265358979 * aFrequency / double(QS2_AudioDevice::RATE);
	double s1 = 0.0, s2 = 0.0;
	for (u32 i = 0; i < aFrameCount; ++i)
	{
		const double s0 = aFrames[size_t(aFirstFrame + i) * 2] + 2.0 * std::cos(w) * s1 - s2;
		s2 = s1;
		s1 = s0;
	}
	return std::sqrt(s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2) / aFrameCount;
}
