#include "QC_DellLightFX.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

TEST(QC_DellLightFX, WithoutTheLibraryInitLogsOnceAndColourChangesReachNothing)
{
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
