// The tooltip on a clock the test sets: the wait before showing, the fade,
// placement beside the pointer and at the screen's edges, what hides it,
// and keeping it while the pointer moves.
#include "QG_TestSupport.h"
#include "QG_ToolTip.h"
#include "QR_RecordingRender.h"

#include <memory>

namespace
{
	class QG_TestClock : public QG_ToolTip::Clock
	{
	public:
		double GetTime() override { return myTime; }
		f32 GetFrameTime() override { return myFrameTime; }
		double myTime = 100.0;
		f32 myFrameTime = 0.0625f; // exact in binary
	};

	// The render target, 1024 x 768, made before the drawer reads its size.
	struct QG_ToolTipScreen
	{
		QG_ToolTipScreen()
		{
			myRender.mySettings.myWidth = 1024;
			myRender.mySettings.myHeight = 768;
			QR_Render::ourRenderer = &myRender;
		}
		~QG_ToolTipScreen() { QR_Render::ourRenderer = nullptr; }
		QR_RecordingRender myRender;
	};

	class QG_ToolTipTest : public testing::Test
	{
	protected:
		QG_ToolTipTest()
		{
			myDrawer.myPrefabs = {"TipBack"};
			QG_GuiDrawer::SetInstance(&myDrawer);
			myToolTip.reset(QG_ToolTip::Create(&myDevice, "", "TipBack"));
			myToolTip->SetClock(&myClock);
		}
		~QG_ToolTipTest() override { QG_GuiDrawer::SetInstance(nullptr); }

		// One frame: the pointer (authoring units), the buttons, the clock
		// advanced by the frame time, then update and draw.
		void Frame(f32 anX, f32 aY, bool aLeftFlag = false)
		{
			myDevice.Frame(anX, aY, aLeftFlag, false);
			myClock.myTime += myClock.myFrameTime;
			myToolTip->Update();
			myDrawer.myLog.clear();
			myToolTip->Draw();
		}
		// The box in authoring units (left, top, right, bottom).
		std::vector<f32> Box() const
		{
			const f32* rect = myToolTip->myRect;
			return {rect[0] * 1024.0f, rect[1] * 768.0f, rect[2] * 1024.0f, rect[3] * 768.0f};
		}

		QG_ToolTipScreen myScreen;
		QG_LoggingDrawer myDrawer;
		QG_ScriptedDevice myDevice;
		QG_TestClock myClock;
		std::unique_ptr<QG_ToolTip> myToolTip;
	};
}

TEST_F(QG_ToolTipTest, NeedsAFontName)
{
	EXPECT_EQ(QG_ToolTip::Create(&myDevice, nullptr, "TipBack"), nullptr);
	ASSERT_NE(myToolTip, nullptr);
	EXPECT_EQ(myToolTip->myPrefab, 1);
}

TEST_F(QG_ToolTipTest, ShowsAfterTheWaitFadesInAndHidesOnAMove)
{
	myDevice.Frame(500, 400, false, false);
	myToolTip->SetHoverText(u"Fire");
	const double shown = myClock.myTime + 0.15;
	// Frames of 1/16 s: the box shows in the third frame, 0.1875 s after the
	// text was set.
	struct Step
	{
		const char* myTitle;
		f32 myX, myY;
		bool myLeftFlag;
		bool myVisibleFlag;
		const char* myPrefab; // null: nothing drawn
	};
	const Step steps[] = {
		{"waiting", 500, 400, false, false, nullptr},
		{"waiting", 500, 400, false, false, nullptr},
		{"shown, fading in", 500, 400, false, true, "prefab 1 532.0 432.0 544.0 438.0 0x5fffffff"},
		{"a move of 0.019 keeps it", 500 + 0.019f * 1024, 400, false, true,
			"prefab 1 532.0 432.0 544.0 438.0 0xbfffffff"},
		{"a button held hides it", 500, 400, true, false, nullptr},
	};
	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.myTitle);
		Frame(step.myX, step.myY, step.myLeftFlag);
		EXPECT_EQ(myToolTip->myVisibleFlag, step.myVisibleFlag);
		EXPECT_EQ(myDrawer.myLog, step.myPrefab ? QG_TestLog{step.myPrefab} : QG_TestLog{});
	}
	EXPECT_NEAR(myToolTip->myShowTime, shown, 1e-9);
	EXPECT_FALSE(myToolTip->myPendingFlag);

	// A release also counts as a move: it cancels a wait begun before it.
	myToolTip->SetHoverText(u"Fire!");
	Frame(500, 400);
	EXPECT_FALSE(myToolTip->myPendingFlag);
	// Shown again, a move of 0.021 of the screen hides it.
	myToolTip->SetHoverText(u"Fire!");
	for (s32 i = 0; i < 4; ++i)
		Frame(500, 400);
	ASSERT_TRUE(myToolTip->myVisibleFlag);
	Frame(500 + 0.021f * 1024, 400);
	EXPECT_FALSE(myToolTip->myVisibleFlag);
	// Fading out draws nothing and ends at 0.
	for (s32 i = 0; i < 4; ++i)
		Frame(500 + 0.021f * 1024, 400);
	EXPECT_EQ(myToolTip->myAlpha, 0.0f);
}

TEST_F(QG_ToolTipTest, TheSameTextKeepsTheWaitAndTheFade)
{
	myDevice.Frame(100, 100, false, false);
	myToolTip->SetText(u"Hold", false, false);
	Frame(100, 100);
	ASSERT_TRUE(myToolTip->myVisibleFlag);
	const f32 alpha = myToolTip->myAlpha;
	myToolTip->SetText(u"Hold", true, false);
	EXPECT_TRUE(myToolTip->myVisibleFlag);
	EXPECT_FALSE(myToolTip->myPendingFlag);
	Frame(100, 100);
	EXPECT_GT(myToolTip->myAlpha, alpha);
	// The hover text is cleared only while it is the hover text.
	myToolTip->ClearHoverText();
	EXPECT_EQ(myToolTip->myLines.size(), 1u);
	myToolTip->SetHoverText(u"Hover");
	myToolTip->ClearHoverText();
	EXPECT_TRUE(myToolTip->myLines.empty());
}

TEST_F(QG_ToolTipTest, PlacementBesideThePointerAndAtTheEdges)
{
	// Without glyphs the box is 12 x 6 pixels plus the lines' height (0).
	struct Case
	{
		const char* myTitle;
		f32 myX, myY;
		std::vector<f32> myBox;
	};
	const Case cases[] = {
		{"right of and below the pointer", 200, 300, {232, 332, 244, 338}},
		{"left of the right edge", 1010, 300, {1012, 332, 1024, 338}},
		{"above the pointer at the bottom", 200, 740, {232, 734, 244, 740}},
		{"in the bottom right corner", 1020, 766, {1012, 760, 1024, 766}},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myTitle);
		myToolTip->Clear();
		myToolTip->myPendingFlag = myToolTip->myVisibleFlag = false;
		myDevice.Frame(test.myX, test.myY, false, false);
		ASSERT_TRUE(myToolTip->SetText(u"One\nTwo", false, false));
		EXPECT_EQ(myToolTip->myLines.size(), 2u);
		const std::vector<f32> box = Box();
		for (size_t i = 0; i < 4; ++i)
			EXPECT_NEAR(box[i], test.myBox[i], 0.01f) << i;
	}
}

TEST_F(QG_ToolTipTest, KeptWhileMovingUntilTwoSecondsAfterTheShowTime)
{
	myDevice.Frame(100, 100, false, false);
	myToolTip->SetText(u"Kept", true, true);
	const double hide = myClock.myTime + 0.15 + 2.0;
	EXPECT_NEAR(myToolTip->myHideTime, hide, 1e-9);
	for (s32 i = 0; i < 4; ++i)
		Frame(100, 100);
	ASSERT_TRUE(myToolTip->myVisibleFlag);
	// It follows the pointer while it moves.
	Frame(300, 200);
	EXPECT_TRUE(myToolTip->myVisibleFlag);
	EXPECT_NEAR(Box()[0], 332.0f, 0.01f);
	myClock.myTime = hide - myClock.myFrameTime;
	Frame(400, 200);
	EXPECT_TRUE(myToolTip->myVisibleFlag);
	Frame(500, 200);
	EXPECT_FALSE(myToolTip->myVisibleFlag);
}
