/*
 * Checks the LightFX wrapper without its library, where colour changes are ignored, and with a
 * test recorder that takes the place of the device and stores the colours sent.
 */
#include "QC_DellLightFX.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

TEST(QC_DellLightFX, WithoutTheLibraryInitLogsOnceAndColourChangesReachNothing)
{
	// Must exist before Init, whose single message it is to catch.
	LogCapture log(LogCapture::LOG_TABLE);

	EXPECT_FALSE(QC_DellLightFX::Init());
	ASSERT_EQ(log.Lines().size(), 1u);
	EXPECT_EQ(log.CountEndingWith("LightFX: DLL not loaded."), 1) << log.Joined();
	EXPECT_FALSE(QC_DellLightFX::IsLoaded());

	QC_DellLightFX::SetColor(0xFF102030u);
	QC_DellLightFX::SetColor(QC_DellLightFX::NO_COLOR);
	QC_DellLightFX::Release();
	EXPECT_FALSE(QC_DellLightFX::IsLoaded());
	EXPECT_EQ(log.Lines().size(), 1u);
}

// A test's recorder stands for a loaded device: only changes are sent,
// black counting as sent at installation; removing it unloads the device.
TEST(QC_DellLightFX, ATestRecorderTakesOnlyTheChangesOfColour)
{
	std::vector<u32> sent;
	QC_DellLightFX::InstallTestRecorder(&sent);
	EXPECT_TRUE(QC_DellLightFX::IsLoaded());
	// Of the five colours three are sent: the first NO_COLOR equals the initial black, and the
	// second red repeats the first.
	for (u32 color : { QC_DellLightFX::NO_COLOR, 0xFFFF0000u, 0xFFFF0000u, QC_DellLightFX::NO_COLOR, 0xFF00FF00u })
		QC_DellLightFX::SetColor(color);
	EXPECT_EQ(sent, (std::vector<u32>{ 0xFFFF0000u, QC_DellLightFX::NO_COLOR, 0xFF00FF00u }));
	QC_DellLightFX::InstallTestRecorder(nullptr);
	EXPECT_FALSE(QC_DellLightFX::IsLoaded());
	// The recorder is detached, so this new colour must not reach the list.
	QC_DellLightFX::SetColor(0xFF0000FFu);
	EXPECT_EQ(sent.size(), 3u);
}
