// The match's event lights through the lighting device's test recorder,
// with a stepped frame clock: priorities, dropped and interrupting
// effects, the credit reminder, the colours sent per blink cycle and a
// disabled state machine.
#include "PLP_EventLighting.h"

#include "QC_DellLightFX.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	constexpr u32 locBlack = 0xFF000000u;
	constexpr u32 locWhite = 0xFFFFFFFFu;
	constexpr u32 locRed = 0xFFFF0000u;
	constexpr u32 locGreen = 0xFF00FF00u;
	constexpr u32 locOrange = 0x80FF8000u;

	class PLP_EventLightingTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			QC_DellLightFX::InstallTestRecorder(&mySent);
			QI_Time::ourCurrentTime = 100.0f;
			QI_Time::ourElapsedTime = 0.0f;
		}
		void TearDown() override
		{
			QC_DellLightFX::InstallTestRecorder(nullptr);
			QI_Time::ourCurrentTime = 0.0f;
			QI_Time::ourElapsedTime = 0.0f;
		}
		// Frames of aStep seconds for aSeconds.
		void Run(f32 aSeconds, s32 aCredits = 0, f32 aStep = 0.05f)
		{
			for (f32 t = 0.0f; t < aSeconds - 0.0001f; t += aStep)
			{
				QI_Time::ourCurrentTime += aStep;
				QI_Time::ourElapsedTime = aStep;
				myLighting.Update(aCredits);
			}
		}

		std::vector<u32> mySent;
		PLP_EventLighting myLighting;
	};
}

TEST_F(PLP_EventLightingTest, AHigherEffectInterruptsALowerOneIsDroppedAndARepeatDoesNotProlong)
{
	myLighting.Start(true);
	ASSERT_TRUE(myLighting.IsEnabled());
	EXPECT_TRUE(mySent.empty()) << "black was the colour the device starts with";

	myLighting.StartEffect(PLP_EventLighting::EFFECT_ENEMY_TACTICAL_AID);
	Run(1.0f);
	myLighting.StartEffect(PLP_EventLighting::EFFECT_COMMAND_POINT_LOST);
	EXPECT_EQ(myLighting.GetCurrentEffect(), PLP_EventLighting::EFFECT_ENEMY_TACTICAL_AID);

	myLighting.Reset();
	myLighting.Start(true);
	myLighting.StartEffect(PLP_EventLighting::EFFECT_COMMAND_POINT_LOST);
	Run(0.5f);
	myLighting.StartEffect(PLP_EventLighting::EFFECT_ENEMY_TACTICAL_AID);
	EXPECT_EQ(myLighting.GetCurrentEffect(), PLP_EventLighting::EFFECT_ENEMY_TACTICAL_AID);
	EXPECT_FLOAT_EQ(myLighting.GetPhase(), 0.0f);

	// Two command points taken within two seconds: one effect of two seconds.
	myLighting.Reset();
	myLighting.Start(true);
	const f32 start = QI_Time::ourCurrentTime;
	myLighting.StartEffect(PLP_EventLighting::EFFECT_COMMAND_POINT_TAKEN);
	Run(1.5f);
	myLighting.StartEffect(PLP_EventLighting::EFFECT_COMMAND_POINT_TAKEN);
	EXPECT_FLOAT_EQ(myLighting.GetEndTime(), start + 2.0f);
	Run(0.6f);
	EXPECT_EQ(myLighting.GetCurrentEffect(), PLP_EventLighting::EFFECT_NONE);

	// No effect 4, and nothing outside the table.
	for (s32 effect : { 4, -1, 10, 11 })
	{
		myLighting.StartEffect(effect);
		EXPECT_EQ(myLighting.GetCurrentEffect(), PLP_EventLighting::EFFECT_NONE) << effect;
	}
}

// Each blink cycle sends its two colours once; the end sends black once
// and nothing follows until the next effect.
TEST_F(PLP_EventLightingTest, ACycleSendsAtMostTwoColoursAndTheEndBlackOnce)
{
	myLighting.Start(true);
	myLighting.StartEffect(PLP_EventLighting::EFFECT_OWN_TACTICAL_AID);
	// 3 cycles a second for 17 s, in frames of 1/60 s.
	Run(17.5f, 0, 1.0f / 60.0f);
	ASSERT_GE(mySent.size(), 40u);
	EXPECT_LE(mySent.size(), 2u * 17u * 3u + 2u);
	EXPECT_EQ(mySent.front(), locGreen);
	EXPECT_EQ(mySent[1], locOrange);
	EXPECT_EQ(mySent.back(), locBlack);
	EXPECT_EQ(myLighting.GetCurrentEffect(), PLP_EventLighting::EFFECT_NONE);
	const size_t sentAtEnd = mySent.size();
	Run(5.0f);
	EXPECT_EQ(mySent.size(), sentAtEnd);

	myLighting.StartEffect(PLP_EventLighting::EFFECT_COMMAND_POINT_LOST);
	// Its black half is what the lights show already.
	Run(0.2f);
	EXPECT_EQ(mySent.size(), sentAtEnd + 1u);
	EXPECT_EQ(mySent.back(), locRed);
}

// With 1200 credits or more the lights blink a second black, a second
// white; once some are held back the reminder runs out within a second.
TEST_F(PLP_EventLightingTest, CreditsLeftToSpendKeepTheLightsBlinking)
{
	myLighting.Start(true);
	myLighting.StartEffect(PLP_EventLighting::EFFECT_COMMAND_POINT_TAKEN);
	Run(2.2f, 1500);
	EXPECT_EQ(myLighting.GetCurrentEffect(), PLP_EventLighting::EFFECT_CREDITS_LEFT);
	mySent.clear();
	Run(6.0f, 1500);
	EXPECT_GE(mySent.size(), 5u);
	EXPECT_LE(mySent.size(), 7u);
	for (size_t i = 0; i < mySent.size(); ++i)
		EXPECT_TRUE(mySent[i] == locBlack || mySent[i] == locWhite) << i;
	EXPECT_EQ(myLighting.GetCurrentEffect(), PLP_EventLighting::EFFECT_CREDITS_LEFT);

	Run(1.05f, 1199);
	EXPECT_EQ(myLighting.GetCurrentEffect(), PLP_EventLighting::EFFECT_NONE);
}

// Without the device, or in single player, nothing changes and nothing is
// sent; the program never installs the recorder.
TEST_F(PLP_EventLightingTest, WithoutTheDeviceOrInSinglePlayerNothingChanges)
{
	for (bool deviceFlag : { false, true })
	{
		QC_DellLightFX::InstallTestRecorder(deviceFlag ? &mySent : nullptr);
		myLighting.Reset();
		myLighting.Start(!deviceFlag);
		EXPECT_FALSE(myLighting.IsEnabled());
		myLighting.StartEffect(PLP_EventLighting::EFFECT_ENEMY_TACTICAL_AID);
		Run(1.0f, 5000);
		myLighting.TurnOff();
		EXPECT_EQ(myLighting.GetCurrentEffect(), PLP_EventLighting::EFFECT_NONE);
		EXPECT_FLOAT_EQ(myLighting.GetEndTime(), 0.0f);
	}
	EXPECT_TRUE(mySent.empty());
}
