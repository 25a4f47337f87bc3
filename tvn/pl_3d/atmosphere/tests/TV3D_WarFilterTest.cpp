// The war filter: its presets file (CR LF and LF alike, the size keys'
// rules, taken names), the areas' ageing and weights, the sound level, the
// blur and flash timelines and the constants of its pass.
#include "TV3D_WarFilter.h"

#include "LogCapture.h"
#include "QI_Time.h"
#include "QR_Surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
	class TV3D_WarFilterTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			mySavedTime = QI_Time::ourCurrentTime.load();
			mySavedStep = QI_Time::ourElapsedTime.load();
			mySavedTuning = TV3D_WarFilter::ourTuning;
			QI_Time::ourCurrentTime = 50.0f;
			QI_Time::ourElapsedTime = 0.1f;
		}
		void TearDown() override
		{
			QI_Time::ourCurrentTime = mySavedTime;
			QI_Time::ourElapsedTime = mySavedStep;
			TV3D_WarFilter::ourTuning = mySavedTuning;
		}

		static void Read(TV3D_WarFilter& aFilter, const std::string& aText)
		{
			aFilter.ReadPresets(aText.data(), u32(aText.size()));
		}

		// A filter whose grade starts at the defaults, updated without a mood
		// manager.
		static void Start(TV3D_WarFilter& aFilter)
		{
			TV3D_WarFilter::ourTuning.myMoodEnable = 0;
			aFilter.ReadBaseValues(nullptr);
		}

		f32 mySavedTime = 0.0f;
		f32 mySavedStep = 0.0f;
		TV3D_WarFilterTuning mySavedTuning;
	};

	constexpr f32 locOrigin[3] = {0.0f, 0.0f, 0.0f};

	std::string locCrLf(const std::string& aText)
	{
		std::string out;
		for (char c : aText)
			out += c == '\n' ? std::string("\r\n") : std::string(1, c);
		return out;
	}
}

TEST_F(TV3D_WarFilterTest, ANewFilterIsCurrentAndActiveOnlyWithASurfaceAndSomethingToShow)
{
	auto* first = new TV3D_WarFilter();
	EXPECT_EQ(TV3D_WarFilter::GetInstance(), first);
	{
		TV3D_WarFilter second;
		EXPECT_EQ(TV3D_WarFilter::GetInstance(), &second);
		EXPECT_EQ(second.myCurrentGrade.myLevelsHigh, 255.0f);
		EXPECT_EQ(second.myBaseGrade.mySaturation, 1.0f);
		EXPECT_FALSE(second.IsActive());
		QR_SurfaceInstance surface;
		second.mySurface = &surface;
		EXPECT_FALSE(second.IsActive());
		second.myCurrentGrade.myStrength = 0.0001f;
		EXPECT_TRUE(second.IsActive());
		second.SetEnabled(false);
		EXPECT_FALSE(second.IsActive());
		second.mySurface = nullptr;
	}
	EXPECT_EQ(TV3D_WarFilter::GetInstance(), nullptr);
	delete first;
}

// The presets of a CR LF file equal those of its LF form; the size keys'
// rules, case-blind keys, a taken name skipped with its line.
TEST_F(TV3D_WarFilterTest, PresetsReadAlikeFromCrLfAndLfFilesWithTheirSizeRules)
{
	const std::string text = "strength 9\n"
							 "[war]\n"
							 "Strength 0.5\n"
							 "levels 1.5\n"
							 "levels_b 0.25\n"
							 "NOISE 0.3\n"
							 "lifetime\n"
							 "unknown 4\n"
							 "[radius only]\n"
							 "radius 50\n"
							 "[sound after]\n"
							 "radius 50\n"
							 "soundradius 10\n"
							 "[sound before]\n"
							 "soundradius 10\n"
							 "radius 50\n"
							 "[WAR]\n"
							 "strength 1\n"
							 "[" + std::string(80, 'n') + "]\n"
							 "radius 7\n";
	LogCapture log;
	TV3D_WarFilter lf;
	Read(lf, text);
	EXPECT_EQ(log.CountContaining("War filter preset already added: WAR"), 1);
	TV3D_WarFilter crlf;
	Read(crlf, locCrLf(text));
	ASSERT_EQ(lf.myPresets.Count(), 5);
	ASSERT_EQ(crlf.myPresets.Count(), 5);
	for (s32 i = 0; i < 5; ++i)
	{
		const TV3D_WarFilterPreset& a = lf.myPresets[i];
		const TV3D_WarFilterPreset& b = crlf.myPresets[i];
		EXPECT_STREQ(a.myName, b.myName);
		EXPECT_EQ(std::memcmp(&a.myGrade, &b.myGrade, sizeof(a.myGrade)), 0) << a.myName;
		EXPECT_EQ(a.myRadius, b.myRadius);
		EXPECT_EQ(a.mySoundRadius, b.mySoundRadius);
		EXPECT_EQ(a.myLifetime, b.myLifetime);
	}
	const TV3D_WarFilterPreset& war = *lf.FindPreset("War");
	EXPECT_EQ(war.myGrade.myStrength, 0.5f);
	EXPECT_EQ(war.myGrade.myLevelRed, 1.5f);
	EXPECT_EQ(war.myGrade.myLevelGreen, 1.5f);
	EXPECT_EQ(war.myGrade.myLevelBlue, 0.25f);
	EXPECT_FLOAT_EQ(war.myGrade.myNoise, 0.3f);
	EXPECT_EQ(war.myGrade.myLevelsHigh, 255.0f);
	EXPECT_EQ(lf.FindPreset("radius only")->mySoundRadius, 50.0f);
	EXPECT_EQ(lf.FindPreset("sound after")->mySoundRadius, 10.0f);
	EXPECT_EQ(lf.FindPreset("sound before")->mySoundRadius, 10.0f);
	EXPECT_EQ(std::strlen(lf.myPresets[4].myName), 63u);
	// A byte of 0xA0 is no blank: that line starts no section.
	TV3D_WarFilter other;
	Read(other, "\xA0[high]\nstrength 1\n");
	EXPECT_EQ(other.myPresets.Count(), 0);
}

// An area without a lifetime goes on the first update; one without a
// radius is never aged, removed or felt; an area's weight falls to 0 at its
// radius and at the end of its life; the custom grade leaves the areas
// alone and silent.
TEST_F(TV3D_WarFilterTest, AreasAgeWeighByDistanceAndLifeAndVanishAtTheirEnd)
{
	TV3D_WarFilter filter;
	Start(filter);
	Read(filter, "[brief]\nstrength 1\nradius 10\n[still]\nstrength 1\nlifetime 5\n"
				 "[grey]\nstrength 1\nsaturation 0\nradius 100\nlifetime 10\n");
	ASSERT_TRUE(filter.AddArea(locOrigin, "brief"));
	ASSERT_TRUE(filter.AddArea(locOrigin, "still"));
	filter.Update(locOrigin);
	ASSERT_EQ(filter.myAreas.Count(), 1);
	EXPECT_STREQ(filter.myAreas[0].myName, "still");
	EXPECT_EQ(filter.myAreas[0].myAge, 0.0f);
	EXPECT_EQ(filter.myCurrentGrade.myStrength, 0.0f);
	filter.RemoveAllAreas();

	// The grey area at 60 of 100 units: inside 1 - 0.36; its weight w times
	// the area's values, the grade's (1 - w).
	const f32 camera[3] = {60.0f, 0.0f, 0.0f};
	ASSERT_TRUE(filter.AddArea(locOrigin, "grey"));
	filter.Update(camera);
	const f32 t = 0.1f / 10.0f;
	const f32 w = (1.0f - 0.36f) * (1.0f - t * t);
	EXPECT_NEAR(filter.myCurrentGrade.myStrength, w, 1e-5f);
	EXPECT_NEAR(filter.myCurrentGrade.mySaturation, 1.0f - w, 1e-5f);
	// At the radius nothing; at the end of its life the area goes.
	filter.myCurrentGrade = TV3D_WarFilterGrade();
	const f32 edge[3] = {100.0f, 0.0f, 0.0f};
	filter.Update(edge);
	EXPECT_NEAR(filter.myCurrentGrade.mySaturation, 1.0f, 1e-6f);
	filter.myAreas[0].myAge = 9.95f;
	filter.Update(locOrigin);
	EXPECT_EQ(filter.myAreas.Count(), 0);

	TV3D_WarFilter::ourTuning.myCustomEnable = 1;
	TV3D_WarFilter::ourTuning.myCustomToggleHighend = 7;
	TV3D_WarFilter::ourTuning.myHighend.myStrength = 0.75f;
	ASSERT_TRUE(filter.AddArea(locOrigin, "grey"));
	filter.Update(locOrigin);
	EXPECT_EQ(TV3D_WarFilter::ourTuning.myCustomToggleHighend, 1);
	EXPECT_EQ(filter.myCurrentGrade.myStrength, 0.75f);
	EXPECT_EQ(filter.myAreas[0].myAge, 0.0f);
	EXPECT_EQ(filter.mySoundLevel, 0.0f);
}

// The sound level: areas heard within their sound radius, summed, then
// (1.25 x level)^2 at most 1: 0.8 heard is 1.
TEST_F(TV3D_WarFilterTest, TheSoundLevelMapsEightTenthsHeardToFull)
{
	TV3D_WarFilter filter;
	Start(filter);
	Read(filter, "[loud]\nstrength 0.8\nradius 0.01\nsoundradius 1000\nlifetime 1000\n"
				 "[soft]\nstrength 0.4\nradius 0.01\nsoundradius 1000\nlifetime 1000\n");
	ASSERT_TRUE(filter.AddArea(locOrigin, "loud"));
	filter.Update(locOrigin);
	EXPECT_NEAR(filter.mySoundLevel, 1.0f, 1e-4f);
	filter.RemoveAllAreas();
	ASSERT_TRUE(filter.AddArea(locOrigin, "soft"));
	filter.Update(locOrigin);
	EXPECT_NEAR(filter.mySoundLevel, (1.25f * 0.4f) * (1.25f * 0.4f), 1e-4f);

	LogCapture log;
	EXPECT_FALSE(filter.AddArea(locOrigin, "calm"));
	EXPECT_EQ(log.CountContaining("Couldn't find war filter preset calm."), 1);
	EXPECT_EQ(filter.myAreas.Count(), 1);
}

// The blur restarts only when stronger than what is left of it and decays
// by its exponent; the flash's and the blur's constants; the grade clamped.
TEST_F(TV3D_WarFilterTest, TheBlurAndTheFlashShapeThePassesConstants)
{
	TV3D_WarFilter filter;
	Start(filter);
	TV3D_WarFilter::ourTuning.myInputIntensityScale = 100.0f;
	TV3D_WarFilter::ourTuning.myInputTimeScale = 2.0f;
	TV3D_WarFilter::ourTuning.myBlurFalloffExponent = 2.0f;
	filter.AddBlur(0.5f, 0.5f);
	EXPECT_EQ(filter.myBlurIntensity, 50.0f);
	EXPECT_EQ(filter.myBlurDuration, 1.0f);
	QI_Time::ourCurrentTime = 50.5f;
	filter.Update(locOrigin);
	EXPECT_FLOAT_EQ(filter.myBlurRemaining, 0.5f);
	EXPECT_FLOAT_EQ(filter.myBlurAmount, 0.5f * 50.0f / (1.5f * 1.5f));
	// 0.2 x 100 is below half of 50: nothing; 0.3 x 100 above: restarts.
	filter.AddBlur(0.2f, 0.5f);
	EXPECT_EQ(filter.myBlurStart, 50.0f);
	filter.AddBlur(0.3f, 0.5f);
	EXPECT_EQ(filter.myBlurStart, 50.5f);

	const f32 size[2] = {200.0f, 100.0f};
	filter.myCurrentGrade.mySaturation = 3.0f;
	filter.myCurrentGrade.myLevelsHigh = 300.0f;
	filter.myCurrentGrade.myLevelRed = 0.5f;
	filter.myCurrentGrade.myStrength = 0.25f;
	TV3D_WarFilter::Constants constants = filter.ComputeConstants(size);
	EXPECT_EQ(filter.myCurrentGrade.mySaturation, 2.0f);
	EXPECT_EQ(constants.mySlots[0][0], 1.5f);
	EXPECT_EQ(constants.mySlots[1][1], 1.0f);
	EXPECT_EQ(constants.mySlots[1][2], 2.0f);
	EXPECT_TRUE(constants.myBlurFlag);
	EXPECT_EQ(constants.mySlots[0][3], 1.0f);
	EXPECT_FLOAT_EQ(constants.mySlots[2][0], filter.myBlurAmount / 200.0f);
	EXPECT_FLOAT_EQ(constants.mySlots[2][1], filter.myBlurAmount / 100.0f);
	// Once the blur is over the strength shows.
	QI_Time::ourCurrentTime = 60.0f;
	filter.Update(locOrigin);
	filter.myCurrentGrade.myStrength = 0.25f;
	constants = filter.ComputeConstants(size);
	EXPECT_FALSE(constants.myBlurFlag);
	EXPECT_EQ(constants.mySlots[0][3], 0.25f);
	EXPECT_EQ(constants.mySlots[2][0], 0.0f);

	// A flash stronger than the grade: white levels, the flicker in 0.25..1.
	filter.Reset();
	filter.Update(locOrigin);
	filter.myCurrentGrade.myStrength = 0.25f;
	filter.StartFlash(0.5f, 2.0f);
	for (s32 i = 0; i < 20; ++i)
	{
		constants = filter.ComputeConstants(size);
		EXPECT_EQ(constants.mySlots[0][0], 1.0f);
		EXPECT_EQ(constants.mySlots[1][0], 0.2f);
		EXPECT_EQ(constants.mySlots[1][1], 0.8f);
		EXPECT_GE(constants.mySlots[0][3], 0.25f);
		EXPECT_LE(constants.mySlots[0][3], 1.0f);
	}
	QI_Time::ourCurrentTime = 63.0f;
	filter.myCurrentGrade.myStrength = 0.0f;
	EXPECT_FALSE(filter.IsActive());
	EXPECT_EQ(filter.ComputeConstants(size).mySlots[1][0], 0.0f);
}
