// The progress bar as a bar and as a pie chart: the fill and the slices for
// values inside, at and beyond the range, and ranges that are empty.
#include "QG_ProgressBar.h"
#include "QG_TestSupport.h"
#include "QG_WidgetDefinition.h"

namespace
{
	class QG_ProgressBarTest : public QG_GuiTestBase
	{
	protected:
		QG_ProgressBarTest() { myDrawer.myTextures = {"slice.tga"}; }
	};

	struct QG_ProgressCase
	{
		const char* myTitle;
		bool myPieFlag;
		bool myGradientFlag;
		const char* mySliceImage;
		s32 myMin, myMax, myValue;
		QG_TestLog myPrefabs; // the prefab lines, in order
		size_t mySlices;
		const char* myFirstSlice; // null: no slice
		const char* myLastSlice;
	};
}

TEST_F(QG_ProgressBarTest, BarFillAndPieSlicesFollowTheValueWithinTheRange)
{
	// A 400 x 40 bar at (100, 100): the inner rectangle runs from 104 to 496
	// across and from 100.4 to 139.6 down.
	const char* const back = "prefab 1 100.0 100.0 500.0 140.0 0xffffffff";
	const QG_ProgressCase cases[] = {
		{"bar a quarter", false, false, "", 0, 100, 25, {back, "prefab 2 104.0 100.4 202.0 139.6 0xffffffff"}, 0,
			nullptr, nullptr},
		{"bar at the minimum", false, false, "", 10, 20, 10, {back, "prefab 2 104.0 100.4 104.0 139.6 0xffffffff"}, 0,
			nullptr, nullptr},
		{"bar beyond the maximum stays inside", false, false, "", 0, 100, 250,
			{back, "prefab 2 104.0 100.4 496.0 139.6 0xffffffff"}, 0, nullptr, nullptr},
		{"bar with an empty range", false, false, "", 50, 50, 60,
			{back, "prefab 2 104.0 100.4 104.0 139.6 0xffffffff"}, 0, nullptr, nullptr},
		{"bar with an inverted range", false, false, "", 50, 40, 45,
			{back, "prefab 2 104.0 100.4 104.0 139.6 0xffffffff"}, 0, nullptr, nullptr},
		// A quarter: 25 slices, the last turned by -2 pi 24 / 100, all in
		// the colour of the value (each channel's two parts truncated).
		{"pie a quarter", true, false, "slice.tga", 0, 100, 25, {back}, 25, "texture 0 0xfe3f00bf",
			"texture 0 0xfe3f00bf rotated -1.5080"},
		{"pie with the gradient", true, true, "slice.tga", 0, 100, 25, {back}, 25, "texture 0 0xff0000ff",
			"texture 0 0xff3d00c1 rotated -1.5080"},
		{"pie at the minimum", true, false, "slice.tga", 5, 10, 5, {back}, 0, nullptr, nullptr},
		{"pie without its slice image", true, false, "missing.tga", 0, 100, 25, {back}, 0, nullptr, nullptr},
		{"pie with an empty range", true, false, "slice.tga", 7, 7, 9, {back}, 0, nullptr, nullptr},
		{"pie far beyond the maximum draws the full circle once", true, false, "slice.tga", 0, 4, 2000000000,
			{back}, 4, "texture 0 0xffff0000", "texture 0 0xffff0000 rotated -4.7124"},
	};
	for (const QG_ProgressCase& test : cases)
	{
		SCOPED_TRACE(test.myTitle);
		QG_WidgetDefinition definition;
		definition.myPrefab = "MenuBack";
		definition.myXPos = 100;
		definition.myYPos = 100;
		definition.myWidth = 400;
		definition.myHeight = 40;
		definition.myBarPrefab = "CornerPlate";
		definition.myIsPieChartFlag = test.myPieFlag;
		definition.myPieGradientFlag = test.myGradientFlag;
		definition.myPieStartColor = 0xFF0000FF;
		definition.myPieEndColor = 0xFFFF0000;
		definition.myPieSliceImage = test.mySliceImage;
		QG_ProgressBar bar(1, nullptr);
		ASSERT_TRUE(bar.Init(definition));
		bar.myMinValue = test.myMin;
		bar.myMaxValue = test.myMax;
		bar.myValue = test.myValue;
		myDrawer.myLog.clear();
		bar.Draw();
		QG_TestLog prefabs;
		QG_TestLog slices;
		for (const std::string& line : myDrawer.myLog)
			(line.rfind("texture", 0) == 0 ? slices : prefabs).push_back(line);
		EXPECT_EQ(prefabs, test.myPrefabs);
		ASSERT_EQ(slices.size(), test.mySlices);
		if (test.myFirstSlice)
		{
			EXPECT_EQ(slices.front(), test.myFirstSlice);
			EXPECT_EQ(slices.back(), test.myLastSlice);
		}
	}
}
