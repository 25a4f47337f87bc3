// The camera grid: the least-waste layout of the cell counts the producer's
// array meets, the array growing under settled pictures, and the refresh
// schedule counted at the renderer.
#include "TVNP_ProducerCameraGrid.h"

#include "QG_Gui.h"
#include "TVNP_ProducerCameraTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

using namespace TVNP_ProducerCameraTest;

namespace
{
	class TVNP_ProducerCameraGridTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			myGui = std::make_unique<QG_Gui>("Producer");
			myGrid = new TVNP_ProducerCameraGrid(1, 0.0f, 0.0f, 1024.0f, 768.0f, myGui.get());
			(void)myGui->AddWidget(myGrid);
			myGrid->SetRenderer(&myRenderer);
		}

		FixedCameraWidget* Add(s32 aSortKey, bool aTwoCamerasFlag = false)
		{
			const s32 index = myNextIndex++;
			FixedCameraWidget* widget = new FixedCameraWidget(MakeInfo(myGui.get(), 100 + index), index, aSortKey, aTwoCamerasFlag);
			myGrid->AddWidget(widget);
			return widget;
		}

		// One frame of the renderer's pass: the caches, then the pictures.
		void Frame()
		{
			myGrid->UpdateFrameCaches();
			myGrid->DrawCameras();
		}

		CountingRenderer myRenderer;
		std::unique_ptr<QG_Gui> myGui;
		TVNP_ProducerCameraGrid* myGrid = nullptr; // the GUI's
		s32 myNextIndex = 0;
	};
}

// 1024 x 768 for 16, 17, 4 and 1 cells; a count whose cells would come out
// empty is passed over rather than chosen.
TEST_F(TVNP_ProducerCameraGridTest, TheLayoutWastesTheLeastAreaForEachCellCount)
{
	struct Case
	{
		s32 myCells;
		s32 myColumns;
		s32 myRows;
		f32 myWidth;
		f32 myHeight;
	};
	const Case cases[] = {
		{16, 4, 4, 249.333f, 187.0f},
		{17, 5, 4, 199.8f, 149.85f},
		{4, 2, 2, 505.333f, 379.0f},
		{1, 1, 1, 1017.333f, 763.0f},
	};
	for (const Case& testCase : cases)
	{
		myGrid->Layout(testCase.myCells);
		EXPECT_EQ(myGrid->GetColumns(), testCase.myColumns) << testCase.myCells;
		EXPECT_EQ(myGrid->GetRows(), testCase.myRows) << testCase.myCells;
		EXPECT_NEAR(myGrid->GetCellWidth(), testCase.myWidth, 0.001f) << testCase.myCells;
		EXPECT_NEAR(myGrid->GetCellHeight(), testCase.myHeight, 0.001f) << testCase.myCells;
	}

	// A strip of a grid 30 units high: 300 cells in one column would have
	// no height; the columns that leave room win.
	QG_Gui gui("Strip");
	TVNP_ProducerCameraGrid strip(2, 0.0f, 0.0f, 1024.0f, 30.0f, &gui);
	strip.Layout(300);
	EXPECT_GT(strip.GetCellWidth(), 0.0f);
	EXPECT_GT(strip.GetCellHeight(), 0.0f);
	EXPECT_GE(strip.GetColumns() * strip.GetRows(), 300);
}

// A 17th picture on a settled, full 4 x 4 array: 5 x 4, every picture in its
// column and row, the new one in the first empty cell, the pinned broadcast
// picture in the last cell with number 20.
TEST_F(TVNP_ProducerCameraGridTest, AGrowingSettledArrayKeepsEveryPictureInItsCell)
{
	myGrid->SetMinCells(16);
	std::vector<FixedCameraWidget*> widgets;
	for (s32 i = 0; i < 15; ++i)
		widgets.push_back(Add(0x01000000 + i));
	FixedCameraWidget* broadcast = Add(0x0F000000);
	myGrid->Pin(broadcast);
	myGrid->Arrange();
	myGrid->Draw();
	ASSERT_TRUE(myGrid->IsLayoutSettled());
	ASSERT_EQ(myGrid->GetColumns(), 4);
	EXPECT_EQ(broadcast->GetNumber(), 16);
	std::map<const FixedCameraWidget*, std::pair<s32, s32>> places;
	for (const FixedCameraWidget* widget : widgets)
		places[widget] = {(widget->GetNumber() - 1) % 4, (widget->GetNumber() - 1) / 4};

	FixedCameraWidget* added = Add(0x08000000);
	myGrid->Draw();

	EXPECT_TRUE(myGrid->IsLayoutSettled());
	EXPECT_EQ(myGrid->GetColumns(), 5);
	EXPECT_EQ(myGrid->GetRows(), 4);
	for (const FixedCameraWidget* widget : widgets)
	{
		const s32 cell = widget->GetNumber() - 1;
		EXPECT_EQ(std::make_pair(cell % 5, cell / 5), places[widget]) << widget->myIndex;
		EXPECT_EQ(myGrid->GetCells()[cell], widget);
	}
	EXPECT_EQ(broadcast->GetNumber(), 20);
	EXPECT_EQ(added->GetNumber(), 5);
	EXPECT_EQ(myGrid->GetCells()[4], added);
	// The cells are placed with the gap before each: column 4, row 0.
	EXPECT_NEAR(added->myX * 1024.0f, 5.0f * 5.0f + 199.8f * 4.0f, 0.01f);
	EXPECT_NEAR(added->myY * 768.0f, 5.0f, 0.01f);

	// A fresh arrangement sorts them again by kind.
	myGrid->Arrange();
	EXPECT_EQ(added->GetNumber(), 16);
	EXPECT_EQ(broadcast->GetNumber(), 20);
}

// The periods and steps the delays give; delays below 1 count as 1 (no
// division by a zero period), and a grid without widgets schedules nothing.
TEST_F(TVNP_ProducerCameraGridTest, TheScheduleSharesThePeriodAmongTheWidgets)
{
	myGrid->Schedule();
	myGrid->Draw();
	struct Case
	{
		s32 myLocalDelay;
		s32 myGlobalDelay;
		s32 myWidgets;
		s32 myPeriod;
		s32 myStep;
	};
	const Case cases[] = {
		{1, 10, 1, 10, 10},
		{0, 0, 4, 4, 1},
		{-3, 5, 4, 5, 1},
		{2, 10, 8, 16, 2},
		{1, 10, 16, 16, 1},
	};
	for (const Case& testCase : cases)
	{
		while (myGrid->GetWidgetCount() < testCase.myWidgets)
			Add(0x01000000);
		myGrid->myLocalUpdateDelay = testCase.myLocalDelay;
		myGrid->myGlobalUpdateDelay = testCase.myGlobalDelay;
		for (TVNP_ProducerCameraWidget* widget : myGrid->GetWidgets())
		{
			widget->myDirtyFlag = false;
			widget->myRefreshCountdown = 0;
		}
		myGrid->Schedule();
		std::vector<s32> countdowns;
		for (const TVNP_ProducerCameraWidget* widget : myGrid->GetWidgets())
		{
			EXPECT_EQ(widget->myRefreshPeriod, testCase.myPeriod) << testCase.myWidgets;
			countdowns.push_back(widget->myRefreshCountdown);
		}
		for (size_t i = 1; i < countdowns.size(); ++i)
			EXPECT_EQ(countdowns[i] - countdowns[i - 1], testCase.myStep) << testCase.myWidgets;
	}
}

// 16 new pictures over 160 frames: each renders every 16 frames, 10 times,
// and a frame never renders more than two of them, the first frames too.
TEST_F(TVNP_ProducerCameraGridTest, SixteenWidgetsRenderTenTimesEachOverOneHundredSixtyFrames)
{
	myGrid->SetMinCells(16);
	for (s32 i = 0; i < 16; ++i)
		Add(0x01000000 + i);
	std::map<s32, s32> renders;
	size_t mostInAFrame = 0;
	for (s32 frame = 0; frame < 160; ++frame)
	{
		myRenderer.myRenderedIndices.clear();
		Frame();
		mostInAFrame = std::max(mostInAFrame, myRenderer.myRenderedIndices.size());
		for (s32 index : myRenderer.myRenderedIndices)
			++renders[index];
	}
	EXPECT_LE(mostInAFrame, 2u);
	ASSERT_EQ(renders.size(), 16u);
	for (const auto& [index, count] : renders)
		EXPECT_EQ(count, 10) << index;
	EXPECT_EQ(myRenderer.myCreatedCaches, 16);
	// Widget k gets its frame cache at frame k and is drawn from then on.
	EXPECT_EQ(myRenderer.myQuads, 160 * 16 - 120);

	// A picture whose frame cache cannot be made waits for its next turn
	// and holds up none of the others.
	FixedCameraWidget* refused = Add(0x08000000);
	myRenderer.myRefusedName = "TVNP_ProducerCameraWidget::myFrameCache: " + std::to_string(refused->GetId());
	renders.clear();
	for (s32 frame = 0; frame < 170; ++frame)
	{
		myRenderer.myRenderedIndices.clear();
		Frame();
		for (s32 index : myRenderer.myRenderedIndices)
			++renders[index];
	}
	EXPECT_FALSE(refused->HasFrameCache());
	EXPECT_EQ(renders.count(refused->myIndex), 0u);
	EXPECT_EQ(renders.size(), 16u);
	for (const auto& [index, count] : renders)
		EXPECT_GE(count, 9) << index;
	myRenderer.myRefusedName.clear();

	// A stored position that moved is rendered at the next frame, ahead of
	// the turn of the others.
	FixedCameraWidget* moved = static_cast<FixedCameraWidget*>(myGrid->GetCells()[7]);
	moved->myDirtyFlag = true;
	myRenderer.myRenderedIndices.clear();
	Frame();
	ASSERT_EQ(myRenderer.myRenderedIndices.size(), 1u);
	EXPECT_EQ(myRenderer.myRenderedIndices[0], moved->myIndex);
}

// Two cameras on a picture 100 pixels high: the upper view fills rows 0 to
// 47, the lower rows 53 to 100 (the bottom edge excluded), the strip between
// is cleared; no copy reaches row 100.
TEST_F(TVNP_ProducerCameraGridTest, TwoCamerasShareTheFrameCacheAboveAndBelowAClearedStrip)
{
	s32 upper[2], lower[2];
	TVNP_ProducerCameraWidget::GetSplitRows(100, upper, lower);
	EXPECT_EQ(upper[0], 0);
	EXPECT_EQ(upper[1], 47);
	EXPECT_EQ(lower[0], 53);
	EXPECT_EQ(lower[1], 100);

	FixedCameraWidget* widget = Add(0x08000000, true);
	myGrid->Draw();
	widget->SetPositionRaw(0.1f, 0.2f);
	widget->SetSizeRaw(200.0f / 1024.0f, 100.0f / 768.0f);
	widget->myRefreshCountdown = 0;
	widget->UpdateFrameCache(myRenderer);

	ASSERT_EQ(myRenderer.myRenderedIndices.size(), 2u);
	EXPECT_EQ(myRenderer.myRenderedIndices[0], widget->myIndex);
	EXPECT_EQ(myRenderer.myRenderedIndices[1], widget->myIndex + 1000);
	ASSERT_EQ(myRenderer.myCopies.size(), 3u);
	const s32 top = s32(0.2f * 768.0f + 0.5f);
	const std::array<s32, 4> expected[3][2] = {
		{{102, top, 200, 47}, {0, 0, 200, 47}},
		{{102, top + 53, 200, 47}, {0, 53, 200, 47}},
		{{102, top + 47, 200, 6}, {0, 47, 200, 6}},
	};
	for (size_t i = 0; i < 3; ++i)
	{
		EXPECT_EQ(myRenderer.myCopies[i].mySource, expected[i][0]) << i;
		EXPECT_EQ(myRenderer.myCopies[i].myDestination, expected[i][1]) << i;
		EXPECT_EQ(myRenderer.myCopies[i].myClearFlag, i == 2) << i;
		EXPECT_LE(myRenderer.myCopies[i].myDestination[1] + myRenderer.myCopies[i].myDestination[3], 100);
	}
	EXPECT_FALSE(widget->myDirtyFlag);
}
