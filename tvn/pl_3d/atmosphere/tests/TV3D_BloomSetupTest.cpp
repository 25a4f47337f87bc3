// Bloom set-ups: the set-up file's refusals and their messages, the phase
// attributes' readings (exact and case-free names, the blur passes kept in
// range, a phase with an unreadable ramp dropped) and a set-up's weight over
// its delay, fades and hold.
#include "TV3D_BloomSetup.h"

#include "LogCapture.h"
#include "TV3D_BloomPhase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
	// The stream is a temporary, so the file is flushed and closed before the path is returned and
	// a reader finds the whole text. A second call with the same name replaces the file.
	std::string locWrite(const char* aName, const std::string& aText)
	{
		const std::string path = testing::TempDir() + aName;
		std::ofstream(path, std::ios::binary) << aText;
		return path;
	}

	// Puts aPhases into the set-up "test", behind a set-up "other" that has one disabled phase. A
	// loader that took the first set-up, or the phases of both, would give wrong phase counts
	// below. aRoot lets a case change the version attribute.
	std::string locFile(const std::string& aPhases, const char* aRoot = "<bloom myVersion=\"1\">")
	{
		return std::string(aRoot) + "\n\t<setup name=\"other\">\n\t\t<phase myEnable=\"0\">\n\t\t</phase>\n\t</setup>\n"
			+ "\t<setup name=\"test\">\n" + aPhases + "\t</setup>\n</bloom>\n";
	}
}

TEST(TV3D_BloomSetupTest, ABadFileActivatesNothingAndSaysWhy)
{
	// An empty text means that no file is written and the path names a missing one. The version is
	// compared as text, since "1.0" is refused where "1" loads, and set-up names are
	// case-sensitive: the file has "test", not "Test".
	const struct
	{
		const char* myWhat;
		std::string myText;
		const char* myName;
		const char* myMessage;
	} cases[] = {
		{"no file", "", "test", "Bloom: Failed opening or reading"},
		{"broken markup", "<bloom myVersion=\"1\"><setup name=\"test\">", "test", "Bloom: Failed parsing"},
		{"another root", "<glow myVersion=\"1\"></glow>", "test", "Bloom: missing root <bloom> element"},
		{"version 1.0", locFile("", "<bloom myVersion=\"1.0\">"), "test", "Bloom: incompatible file version"},
		{"no version", locFile("", "<bloom>"), "test", "Bloom: incompatible file version"},
		{"no such set-up", locFile(""), "Test", "Bloom: could not find setup 'Test'"},
	};
	for (const auto& c : cases)
	{
		// A fresh capture for each case keeps a message of an earlier case from satisfying this
		// one.
		LogCapture log;
		const std::string path = c.myText.empty() ? testing::TempDir() + "no_such_bloom.ini"
												  : locWrite("bad_bloom.ini", c.myText);
		EXPECT_EQ(TV3D_BloomSetup::Create(path.c_str(), c.myName), nullptr) << c.myWhat;
		const std::string message = std::string(c.myMessage) + " (" + path + ")";
		EXPECT_TRUE(log.Contains(message)) << c.myWhat << ": " << log.Joined();
	}
}

TEST(TV3D_BloomSetupTest, PhaseAttributesReadAsTheirFields)
{
	const std::string path = locWrite("phases_bloom.ini",
		locFile("\t\t<phase\n\t\t\tmyBloomType = \"HIRES\"\n\t\t\tmyBlurMode = \"BLEED_LIGHT\"\n"
				"\t\t\tmyColorMode = \"RGB\"\n\t\t\tmySourceBlend = \"invsrcalpha\"\n\t\t\tmyDestBlend = \"SrcAlphaSat\"\n"
				"\t\t\tmyNumBlurPasses = \"99\"\n\t\t\tmyBlurMasking = \"2\"\n\t\t\tmyColor = \"0.5 0.25 1 0.75\"\n\t\t>\n"
				"\t\t</phase>\n"
				"\t\t<phase myBloomType=\"hires\" myBlurMode=\"bleed_dark\" myColorMode=\"rgb\" mySourceBlend=\"GLOW\" "
				"myNumBlurPasses=\"-3\" myEnable=\"0\">\n\t\t</phase>\n"
				"\t\t<phase myBlurMode=\"BLEED_DARK\">\n\t\t\t<colorramp myExponent=\"2 3 4\" myInvertFlag=\"1 0 1\"/>\n"
				"\t\t</phase>\n"));
	// The counter is static and shared by all set-ups, so it is set here to make the ids
	// predictable. The three phases get 40, 41 and 42: a disabled phase uses up an id, while the
	// phase of the skipped set-up "other" does not.
	TV3D_BloomSetup::ourNextPhaseId = 40;
	TV3D_BloomSetup* setup = TV3D_BloomSetup::Create(path.c_str(), "test");
	ASSERT_NE(setup, nullptr);
	ASSERT_EQ(setup->myPhases.Count(), 3);
	const TV3D_BloomPhase& exact = *setup->myPhases[0];
	EXPECT_FALSE(exact.myBlurredFlag);
	EXPECT_EQ(exact.myBlurMode, TV3D_BloomPhase::BLUR_BLEED_LIGHT);
	EXPECT_FALSE(exact.myDesaturatedFlag);
	EXPECT_EQ(exact.mySourceBlend, 6);
	EXPECT_EQ(exact.myDestBlend, 11);
	EXPECT_EQ(exact.myBlurPasses, 16) << "kept at most 16";
	// The attribute is "2", so a flag need not be exactly 1 to count as set.
	EXPECT_TRUE(exact.myMaskingFlag);
	EXPECT_FLOAT_EQ(exact.myColor[1], 0.25f);
	EXPECT_FLOAT_EQ(exact.myColor[3], 0.75f);
	EXPECT_EQ(exact.myId, 40);
	// Type, mode and colour names are case-sensitive, blend names are not;
	// an unknown blend reads as ZERO.
	const TV3D_BloomPhase& lower = *setup->myPhases[1];
	// "hires" is not recognised in lower case, so the phase stays blurred as by default. The mode
	// and the colour mode below fall back in the same way.
	EXPECT_TRUE(lower.myBlurredFlag);
	EXPECT_EQ(lower.myBlurMode, TV3D_BloomPhase::BLUR_NORMAL);
	EXPECT_TRUE(lower.myDesaturatedFlag);
	EXPECT_EQ(lower.mySourceBlend, 1);
	EXPECT_EQ(lower.myDestBlend, 2) << "the default";
	EXPECT_EQ(lower.myBlurPasses, 0) << "kept at least 0";
	EXPECT_FALSE(lower.myEnabledFlag);
	const TV3D_BloomPhase& ramped = *setup->myPhases[2];
	EXPECT_TRUE(ramped.myHasRampFlag);
	EXPECT_FLOAT_EQ(ramped.myRamp.myExponent[2], 4.0f);
	EXPECT_EQ(ramped.myRamp.myInvertFlag[0], 1);
	EXPECT_FLOAT_EQ(ramped.myRamp.myCenter[0], 0.5f) << "a missing attribute keeps its default";
	EXPECT_EQ(ramped.myId, 42);
	// Create hands the set-up over to its caller, who has to delete it.
	delete setup;
}

TEST(TV3D_BloomSetupTest, APhaseWithAnUnreadableRampIsDroppedAndTheLoadFails)
{
	const std::string path = locWrite("ramp_bloom.ini",
		locFile("\t\t<phase myNumBlurPasses=\"3\">\n\t\t</phase>\n"
				"\t\t<phase>\n\t\t\t<colorramp myScale=\"1 2\"/>\n\t\t</phase>\n"
				"\t\t<phase myNumBlurPasses=\"5\">\n\t\t</phase>\n"));
	// Load is called on a local set-up because Create returns null on failure and would hide what
	// was read. The scale "1 2" lacks its third channel, which drops the middle phase, yet reading
	// goes on: the phase with 5 passes behind it is kept although the result is false.
	TV3D_BloomSetup setup;
	EXPECT_FALSE(setup.Load(path.c_str(), "test"));
	ASSERT_EQ(setup.myPhases.Count(), 2);
	EXPECT_EQ(setup.myPhases[0]->myBlurPasses, 3);
	EXPECT_EQ(setup.myPhases[1]->myBlurPasses, 5);
	// Create keeps nothing of a failed load.
	EXPECT_EQ(TV3D_BloomSetup::Create(path.c_str(), "test"), nullptr);
}

TEST(TV3D_BloomSetupTest, TheWeightFollowsTheDelayFadesAndHold)
{
	TV3D_BloomSetup setup;
	// The times are delay, fade-in, hold and fade-out, 4.5 s together. At 0.75 s the fade-in has
	// run for 0.25 of its 1 s, so the weight is 0.25. It is full from 1.5 s to 3.5 s, and at 3.75
	// s it is down to 0.75.
	setup.SetTimes(0.5f, 1.0f, 2.0f, 1.0f);
	// Frame after frame of 0.25 s: local time 0.25, 0.5, ...
	const f32 expected[] = {0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
		0.75f, 0.5f, 0.25f};
	s32 frame = 0;
	for (f32 weight : expected)
	{
		// The result tells whether the set-up has finished, so it stays false through the delay as
		// well, though the weight is 0 there.
		EXPECT_FALSE(setup.UpdateWeight(0.25f, frame)) << frame;
		EXPECT_NEAR(setup.myWeight, weight, 1e-5f) << frame;
		// The same frame again changes nothing.
		(void)setup.UpdateWeight(0.25f, frame);
		EXPECT_NEAR(setup.myWeight, weight, 1e-5f) << frame;
		++frame;
	}
	// The 18th step reaches 4.5 s, the end of the fade-out.
	EXPECT_TRUE(setup.UpdateWeight(0.25f, frame));
	EXPECT_FLOAT_EQ(setup.myWeight, 0.0f);

	// A fade-out over 0 s ends on its first frame; one over 1 s runs down
	// from wherever the set-up was.
	TV3D_BloomSetup sudden;
	sudden.StartFadeOut(0.0f);
	EXPECT_TRUE(sudden.UpdateWeight(0.1f, 0));
	TV3D_BloomSetup gentle;
	// The second call has no effect: 0.25 s of a 1 s fade leaves 0.75, where a fade over 5 s would
	// have left 0.95. The last step needs a new frame number, as a repeated one would not advance
	// the time to the full second.
	gentle.StartFadeOut(1.0f);
	gentle.StartFadeOut(5.0f);
	EXPECT_FLOAT_EQ(gentle.myFadeOutDuration, 1.0f) << "a running fade-out is kept";
	EXPECT_FALSE(gentle.UpdateWeight(0.25f, 0));
	EXPECT_FLOAT_EQ(gentle.myWeight, 0.75f);
	EXPECT_TRUE(gentle.UpdateWeight(0.75f, 1));
}
