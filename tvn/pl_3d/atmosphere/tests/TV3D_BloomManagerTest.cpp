// The bloom manager: "Bloom.Save" writes the active set-ups in the file's
// layout and what it wrote reads back to equal set-ups; the console's fades
// ("Bloom.FadeTo" with a negative time plays a set-up once); cross-fades and
// removals of the world and the briefing room.
#include "TV3D_BloomManager.h"

#include "LogCapture.h"
#include "QF_TestSupport.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "QR_Render.h"
#include "TV3D_BloomPhase.h"
#include "TV3D_BloomSetup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// Two set-ups: a blurred, masked phase with a ramp and a plain graded
	// one.
	const char* const locSetups = R"(<bloom myVersion="1">
	<setup name="night">
		<phase myNumBlurPasses="3" myBlurExtraPunch="0.25" myBlurMode="BLEED_DARK" myBlurMasking="1"
			myBlurMaskFactor="0.5" myColorMode="RGB" mySourceBlend="ONE" myDestBlend="INVSRCCOLOR"
			myColor="0.9 0.8 0.7 0.6">
			<colorramp myCenter="0.4 0.5 0.6" myInvertFlag="1 0 1" myExponent="2 1 0.5" myMinClampAt="0.1 0.2 0.3"
				myMaxClampValue="0.9 0.8 0.7"/>
		</phase>
		<phase myBloomType="HIRES" myEnable="0" mySourceBlend="DSTCOLOR" myDestBlend="ZERO"/>
	</setup>
	<setup name="flash">
		<phase myBloomType="HIRES" myColor="1 1 1 0.5"/>
	</setup>
</bloom>
)";

	std::string locRead(const std::string& aPath)
	{
		std::ifstream in(aPath, std::ios::binary);
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}

	class TV3D_BloomManagerTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			mySavedStep = QI_Time::ourElapsedTime.load();
			mySavedRenderer = QR_Render::ourRenderer;
			QR_Render::ourRenderer = nullptr;
			myFile = myFolder.Join("bloom_setups.ini");
			std::ofstream(myFile, std::ios::binary) << locSetups;
			TV3D_BloomManager::ourInstance = &myBloom;
			myBloom.myFileName = myFile;
		}
		void TearDown() override
		{
			TV3D_BloomManager::ourInstance = nullptr;
			QR_Render::ourRenderer = mySavedRenderer;
			QI_Time::ourElapsedTime = mySavedStep;
		}
		bool Run(const char* aCommand, const char* anArguments)
		{
			std::vector<const QR_ConsoleCommand*> commands;
			if (myConsole.FindCommands(aCommand, commands) != 1)
				return false;
			char text[QR_Console::TEXT_SIZE];
			std::snprintf(text, sizeof(text), "%s", anArguments);
			return commands[0]->myHandler(text);
		}
		// One frame of aStep seconds.
		void Frame(f32 aStep)
		{
			QI_Time::ourElapsedTime = aStep;
			myBloom.Render();
		}

		// Every test of the fixture writes its set-ups file: a folder of its own, as
		// the tests run side by side.
		QF_TestFolder myFolder;
		LogCapture myLog;
		QR_Console myConsole;
		TV3D_BloomManager myBloom;
		std::string myFile;
		f32 mySavedStep = 0.0f;
		QR_Render* mySavedRenderer = nullptr;
	};
}

TEST_F(TV3D_BloomManagerTest, SavedSetupsReadBackEqualAndInTheFilesLayout)
{
	TV3D_BloomManager::RegisterCommands(myConsole);
	ASSERT_TRUE(Run("Bloom.Set", "night"));
	ASSERT_TRUE(Run("Bloom.FadeTo", "flash 0.5"));
	ASSERT_EQ(myBloom.GetSetupCount(), 2) << myLog.Joined();
	const std::string saved = myFolder.Join("bloom_saved.ini");
	ASSERT_TRUE(Run("Bloom.Save", saved.c_str()));
	const std::string first = locRead(saved);

	// Read back set-up by set-up, then saved again: the same bytes.
	TV3D_BloomManager again;
	again.myFileName = saved;
	again.Set("night", "");
	again.PlayOnce("flash", 0.0f, 0.0f, 1e30f, 0.0f, "");
	ASSERT_EQ(again.GetSetupCount(), 2) << myLog.Joined();
	EXPECT_EQ(again.WriteText(), first);
	for (s32 s = 0; s < 2; ++s)
	{
		const TV3D_BloomSetup& a = *myBloom.GetSetup(s);
		const TV3D_BloomSetup& b = *again.GetSetup(s);
		ASSERT_EQ(a.myPhases.Count(), b.myPhases.Count());
		for (s32 p = 0; p < a.myPhases.Count(); ++p)
		{
			TV3D_BloomPhase left = *a.myPhases[p];
			TV3D_BloomPhase right = *b.myPhases[p];
			left.myId = right.myId = 0;
			EXPECT_EQ(std::memcmp(&left, &right, sizeof(left)), 0) << s << " " << p;
		}
	}

	// The layout of the first phase and its ramp, byte for byte.
	const std::string expected = "<bloom myVersion=\"1\">\n"
								 "\t<setup name=\"night\">\n"
								 "\t\t<phase\n"
								 "\t\t\tmyEnable         = \"1\"\n"
								 "\t\t\tmyBloomType      = \"TV3D_BLOOMTYPE_BLURRED\"\n"
								 "\t\t\tmyNumBlurPasses  = \"3\"\n"
								 "\t\t\tmyBlurExtraPunch = \"0.250\"\n"
								 "\t\t\tmyBlurMode       = \"BLEED_DARK\"\n"
								 "\t\t\tmyBlurMasking    = \"1\"\n"
								 "\t\t\tmyBlurMaskFactor = \"0.500\"\n"
								 "\t\t\tmyColorMode      = \"RGB\"\n"
								 "\t\t\tmySourceBlend    = \"ONE\"\n"
								 "\t\t\tmyDestBlend      = \"INVSRCCOLOR\"\n"
								 "\t\t\tmyColor          = \"0.900 0.800 0.700 0.600\"\n"
								 "\t\t>\n"
								 "\t\t\t<colorramp\n"
								 "\t\t\t\tmyCenter        = \"0.400 0.500 0.600\"\n"
								 "\t\t\t\tmyScale         = \"1.000 1.000 1.000\"\n"
								 "\t\t\t\tmyInvertFlag    = \"1 0 1\"\n"
								 "\t\t\t\tmyExponent      = \"2.000 1.000 0.500\"\n"
								 "\t\t\t\tmyMinClampAt    = \"0.100 0.200 0.300\"\n"
								 "\t\t\t\tmyMinClampValue = \"0.000 0.000 0.000\"\n"
								 "\t\t\t\tmyMaxClampAt    = \"1.000 1.000 1.000\"\n"
								 "\t\t\t\tmyMaxClampValue = \"0.900 0.800 0.700\"\n"
								 "\t\t\t/>\n"
								 "\t\t</phase>\n"
								 "\t\t<phase\n"
								 "\t\t\tmyEnable         = \"0\"\n"
								 "\t\t\tmyBloomType      = \"HIRES\"\n";
	EXPECT_EQ(first.substr(0, expected.size()), expected);
	EXPECT_NE(first.find("\t\t\tmySourceBlend    = \"DSTCOLOR\"\n\t\t\tmyDestBlend      = \"ZERO\"\n"), std::string::npos);
	EXPECT_EQ(first.substr(first.size() - 30), "\t\t</phase>\n\t</setup>\n</bloom>\n");
}

TEST_F(TV3D_BloomManagerTest, FadeToWithANegativeTimePlaysTheSetupOnce)
{
	TV3D_BloomManager::RegisterCommands(myConsole);
	ASSERT_TRUE(Run("Bloom.Set", "night"));
	ASSERT_TRUE(Run("Bloom.FadeTo", "flash -2"));
	ASSERT_EQ(myBloom.GetSetupCount(), 2);
	const TV3D_BloomSetup* flash = myBloom.GetSetup(1);
	EXPECT_FLOAT_EQ(flash->myDelay, 0.0f);
	EXPECT_FLOAT_EQ(flash->myFadeIn, 0.4f);
	EXPECT_FLOAT_EQ(flash->myHold, 0.0f);
	EXPECT_FLOAT_EQ(flash->myFadeOut, 2.0f);
	EXPECT_FALSE(myBloom.GetSetup(0)->IsFadingOut()) << "the others stay as they are";
	// Frames of 0.1 s: in over 0.4 s, out over 2 s, then removed.
	const struct
	{
		s32 myFrames;
		f32 myWeight;
	} timeline[] = {{1, 0.25f}, {1, 0.5f}, {1, 0.75f}, {3, 0.9f}, {8, 0.5f}, {8, 0.1f}};
	for (const auto& t : timeline)
	{
		for (s32 i = 0; i < t.myFrames; ++i)
			Frame(0.1f);
		ASSERT_EQ(myBloom.GetSetupCount(), 2);
		EXPECT_NEAR(myBloom.GetSetup(1)->myWeight, t.myWeight, 1e-4f) << myBloom.GetSetup(1)->myLocalTime;
	}
	for (s32 i = 0; i < 3; ++i)
		Frame(0.1f);
	ASSERT_EQ(myBloom.GetSetupCount(), 1);
	EXPECT_EQ(myBloom.GetSetup(0)->myName, "night");

	// The usage lines without a name.
	EXPECT_FALSE(Run("Bloom.FadeTo", ""));
	EXPECT_FALSE(Run("Bloom.Set", ""));
}

TEST_F(TV3D_BloomManagerTest, CrossFadesPutTheNewSetupFirstAndRemoveByName)
{
	myBloom.Set("night", "");
	myBloom.CrossFadeTo("", "night", 1.0f, 0.0f, 1.0f);
	EXPECT_EQ(myBloom.GetSetupCount(), 1) << "already in force";
	myBloom.CrossFadeTo(myFile.c_str(), "flash", 2.0f, 0.5f, 1.0f);
	ASSERT_EQ(myBloom.GetSetupCount(), 2);
	EXPECT_EQ(myBloom.GetSetup(0)->myName, "flash");
	EXPECT_FLOAT_EQ(myBloom.GetSetup(0)->myDelay, 2.5f);
	EXPECT_FLOAT_EQ(myBloom.GetSetup(1)->myFadeOutDuration, 2.0f);
	myBloom.RemoveSetup("night");
	ASSERT_EQ(myBloom.GetSetupCount(), 1);
	EXPECT_EQ(myBloom.GetSetup(0)->myName, "flash");
	// A set-up that cannot be had changes nothing but the fade of the first.
	myBloom.CrossFadeTo("", "missing", 1.0f, 0.0f, 1.0f);
	EXPECT_EQ(myBloom.GetSetupCount(), 1);
	EXPECT_TRUE(myLog.Contains("Bloom: could not find setup 'missing'"));
}
