#include "QC_DellLightFX.h"

#include "QC_Debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	class LineListener : public QC_DebugListener
	{
	public:
		explicit LineListener(std::vector<std::string>* aLines) : myLines(aLines) {}
		void DebugMessage(const char* aText) override { myLines->push_back(aText); }
		void Close() override {}
		void Flush() override {}

	private:
		std::vector<std::string>* myLines;
	};
}

TEST(QC_DellLightFX, WithoutTheLibraryInitLogsOnceAndColourChangesReachNothing)
{
	std::vector<std::string> lines;
	ASSERT_TRUE(QC_Debug::Init(nullptr));
	ASSERT_TRUE(QC_Debug::AddDebugListener(new LineListener(&lines)));

	EXPECT_FALSE(QC_DellLightFX::Init());
	ASSERT_EQ(lines.size(), 1u);
	const std::string end = "LightFX: DLL not loaded.";
	EXPECT_EQ(lines[0].substr(lines[0].size() - end.size()), end) << lines[0];
	EXPECT_FALSE(QC_DellLightFX::IsLoaded());

	QC_DellLightFX::SetColor(0xFF102030u);
	QC_DellLightFX::SetColor(QC_DellLightFX::NO_COLOR);
	QC_DellLightFX::Release();
	EXPECT_FALSE(QC_DellLightFX::IsLoaded());
	EXPECT_EQ(lines.size(), 1u);
	QC_Debug::Shutdown();
}
