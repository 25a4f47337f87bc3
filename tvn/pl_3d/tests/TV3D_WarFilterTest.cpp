// The war filter's state: defaults, presets by name, pulses, blurs and when
// it is drawn.
#include "TV3D_WarFilter.h"

#include "QI_Time.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	class TV3D_WarFilterTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			mySavedTime = QI_Time::ourCurrentTime.load();
			QI_Time::ourCurrentTime = 50.0f;
		}
		void TearDown() override { QI_Time::ourCurrentTime = mySavedTime; }

		// A render target the filter only tests for being there.
		QR_Texture* Target() { return reinterpret_cast<QR_Texture*>(&myTargetStorage); }

		f32 mySavedTime = 0.0f;
		long myTargetStorage = 0;
	};
}

TEST_F(TV3D_WarFilterTest, ANewFilterIsCurrentAndInactive)
{
	auto* first = new TV3D_WarFilter();
	EXPECT_EQ(TV3D_WarFilter::GetInstance(), first);
	{
		TV3D_WarFilter second;
		EXPECT_EQ(TV3D_WarFilter::GetInstance(), &second);
		EXPECT_EQ(second.myCurrentSettings.myLevelsHigh, 255.0f);
		EXPECT_EQ(second.myTargetSettings.mySaturation, 1.0f);
		EXPECT_FALSE(second.IsActive());
		// Enabled with a target and the defaults: no pulse or blur runs.
		second.myEnabled = true;
		second.myTarget = Target();
		EXPECT_FALSE(second.IsActive());
		second.myCurrentSettings.myStrength = 0.0001f;
		EXPECT_TRUE(second.IsActive());
	}
	EXPECT_EQ(TV3D_WarFilter::GetInstance(), nullptr);
	delete first;
}

TEST_F(TV3D_WarFilterTest, PresetsAreFoundByNameInAnyCase)
{
	TV3D_WarFilter filter;
	TV3D_WarFilter::Preset preset;
	std::strcpy(preset.myName, "CALM");
	(void)filter.myPresets.Add(preset);
	std::strcpy(preset.myName, "WAR");
	(void)filter.myPresets.Add(preset);
	ASSERT_NE(filter.FindPreset("war"), nullptr);
	EXPECT_STREQ(filter.FindPreset("war")->myName, "WAR");
	EXPECT_EQ(filter.FindPreset("peace"), nullptr);
	EXPECT_EQ(filter.FindPreset(nullptr), nullptr);
}

TEST_F(TV3D_WarFilterTest, PulsesAndStrongerBlursRunForTheirDuration)
{
	TV3D_WarFilter filter;
	filter.myEnabled = true;
	filter.myTarget = Target();
	filter.StartPulse(0.5f, 2.0f);
	EXPECT_EQ(filter.myPulseStart, 50.0f);
	EXPECT_TRUE(filter.IsActive());
	QI_Time::ourCurrentTime = 52.0f;
	EXPECT_FALSE(filter.IsActive());

	filter.myBlurTuning.myBlurIntensityScale = 2.0f;
	filter.myBlurTuning.myBlurTimeScale = 3.0f;
	filter.AddBlur(1.0f, 1.0f);
	EXPECT_EQ(filter.myBlurIntensity, 2.0f);
	EXPECT_EQ(filter.myBlurDuration, 3.0f);
	EXPECT_EQ(filter.myBlurStart, 52.0f);
	EXPECT_TRUE(filter.IsActive());
	// At full factor the same intensity changes nothing; a larger one
	// restarts the blur with its own duration.
	filter.myBlurFactor = 1.0f;
	QI_Time::ourCurrentTime = 53.0f;
	filter.AddBlur(1.0f, 5.0f);
	EXPECT_EQ(filter.myBlurStart, 52.0f);
	EXPECT_EQ(filter.myBlurDuration, 3.0f);
	filter.AddBlur(1.5f, 5.0f);
	EXPECT_EQ(filter.myBlurStart, 53.0f);
	EXPECT_EQ(filter.myBlurDuration, 15.0f);
	EXPECT_EQ(filter.myBlurIntensity, 3.0f);

	(void)filter.myAreas.Add(TV3D_WarFilter::Area());
	filter.ResetEffects();
	EXPECT_EQ(filter.myAreas.Count(), 0);
	EXPECT_EQ(filter.myBlurStart, -100.0f);
	EXPECT_EQ(filter.myPulseStart, -100.0f);
	EXPECT_FALSE(filter.IsActive());
}
