// The replay transport bar over the demo's GUI: the time label against the
// replay file's "TotalTime" as the game clock runs at the speed its buttons
// set (Stop freezes it, fast doubles it), normal speed again when it
// closes, a file without the total; the clamps of the total and of the
// elapsed time.
#include "TVNP_MissionScreensTestSupport.h"

#include "PLCO_BinTagFile.h"
#include "PLP_DemoRecorder.h"
#include "QC_StrConvert.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"
#include "TVNP_ReplayControlHandler.h"
#include "TestTempFolder.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
	class TVNP_ReplayControlHandlerTest : public TVNP_MissionScreensTest
	{
	protected:
		void SetUp() override
		{
			TVNP_MissionScreensTest::SetUp();
			ASSERT_TRUE(QI_Time::Create());
		}
		void TearDown() override
		{
			QI_Time::Destroy();
			TVNP_MissionScreensTest::TearDown();
		}
		// A recording of aSeconds of the game clock.
		std::string RecordReplay(f32 aSeconds)
		{
			PLP_DemoRecorder recorder(true);
			PLP_DemoRecorder::Header header;
			header.myMapFile = "maps/harbor/harbor.ice";
			EXPECT_TRUE(recorder.StartRecording(header));
			const f32 start = QI_Time::ourCurrentTime;
			QI_Time::ourCurrentTime = start + aSeconds;
			const std::string path = myFolder.File("played.tvndemo");
			EXPECT_TRUE(recorder.SaveReplayAs(path.c_str(), u"Harbor"));
			QI_Time::ourCurrentTime = start;
			return path;
		}
		// aSeconds of real time at the clock's speed, then the bar's frame.
		void Play(TVNP_ReplayControlHandler& aBar, f32 aSeconds)
		{
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + aSeconds * QI_Time::GetInstance()->myTimeScale;
			EXPECT_TRUE(aBar.Update());
		}
		std::string Label()
		{
			QG_TextLabel* label = Widget<QG_TextLabel>("ReplayControl", "myTextLabel_Time");
			QC_Str<char> text;
			QC_WideToUtf8(text, label && label->GetText() ? label->GetText() : u"");
			return text.GetText() ? text.GetText() : "";
		}
		TVNP_ReplayControlHandler& Bar()
		{
			return *static_cast<TVNP_ReplayControlHandler*>(myManager->GetHandler(s32(QC_HashString("ReplayControl"))));
		}

		TestTempFolder myFolder;
	};
}

// A replay of 2:10: the label counts the game clock from the bar's first
// opening; FF doubles it, Stop freezes it, FFF runs six times; it stops at
// the total; closing the bar plays on at normal speed.
TEST_F(TVNP_ReplayControlHandlerTest, TheButtonsSetTheClocksSpeedAndTheLabelCountsToTheTotal)
{
	PLP_Player& view = StartMatch(true);
	view.SetReplayFileName(RecordReplay(130.0f));
	ASSERT_TRUE(Open("ReplayControl")) << myLog.Joined();
	EXPECT_EQ(Bar().GetTotalSeconds(), 130);
	TVNP_ReplayControlHandler& bar = Bar();
	Play(bar, 0.0f);
	EXPECT_EQ(Label(), "0:00 / 2:10");
	struct Step
	{
		const char* myButton;
		f32 mySpeed;
		f32 myRealSeconds;
		const char* myLabel;
	};
	const Step steps[] = {
		{ "myButton_Play", 1.0f, 10.0f, "0:10 / 2:10" },
		{ "myButton_FF", 2.0f, 10.0f, "0:30 / 2:10" },
		{ "myButton_Stop", 0.0f, 10.0f, "0:30 / 2:10" },
		{ "myButton_FFF", 6.0f, 10.0f, "1:30 / 2:10" },
		{ "myButton_FFF", 6.0f, 10.0f, "2:10 / 2:10" },
	};
	for (const Step& step : steps)
	{
		Send("ReplayControl", step.myButton);
		EXPECT_FLOAT_EQ(QI_Time::GetInstance()->myTimeScale, step.mySpeed) << step.myButton;
		Play(bar, step.myRealSeconds);
		EXPECT_EQ(Label(), step.myLabel) << step.myButton;
	}
	ASSERT_TRUE(Close("ReplayControl"));
	EXPECT_FLOAT_EQ(QI_Time::GetInstance()->myTimeScale, 1.0f);
	// Opened again the bar keeps its start.
	ASSERT_TRUE(Open("ReplayControl"));
	Play(bar, 0.0f);
	EXPECT_EQ(Label(), "2:10 / 2:10");
}

// A file without "TotalTime" (and a missing file) show 0:00 / 0:00 however
// long the replay plays.
TEST_F(TVNP_ReplayControlHandlerTest, AFileWithoutTheTotalShowsZeroForBothTimes)
{
	PLP_Player& view = StartMatch(true);
	const std::string path = myFolder.File("untimed.tvndemo");
	{
		PLCO_BinTagFile file(path.c_str());
		ASSERT_TRUE(file.WriteInt("DemoFile", 1));
		ASSERT_TRUE(file.Save());
	}
	view.SetReplayFileName(path);
	ASSERT_TRUE(Open("ReplayControl")) << myLog.Joined();
	Play(Bar(), 30.0f);
	EXPECT_EQ(Label(), "0:00 / 0:00");
	EXPECT_EQ(Bar().GetTotalSeconds(), 0);
}

// The total from the file within 0 .. 10^7 s (NaN and below 0 give 0); the
// label with the elapsed time below 0 (a restarted clock) as 0 and capped
// at the total.
TEST(TVNP_ReplayControlTimeTest, TheTotalAndTheElapsedTimeAreClamped)
{
	struct Total
	{
		f32 mySeconds;
		s32 myWhole;
	};
	for (const Total& entry : { Total{ 130.9f, 130 }, Total{ 0.0f, 0 }, Total{ -4.0f, 0 },
			 Total{ std::numeric_limits<f32>::quiet_NaN(), 0 }, Total{ 1e30f, 10000000 },
			 Total{ std::numeric_limits<f32>::infinity(), 10000000 } })
		EXPECT_EQ(TVNP_ReplayControlHandler::ClampTotalSeconds(entry.mySeconds), entry.myWhole) << entry.mySeconds;
	struct Shown
	{
		s32 myElapsed;
		s32 myTotal;
		const char16_t* myText;
	};
	for (const Shown& entry : { Shown{ 65, 125, u"1:05 / 2:05" }, Shown{ -3, 60, u"0:00 / 1:00" },
			 Shown{ 200, 60, u"1:00 / 1:00" }, Shown{ 0, 0, u"0:00 / 0:00" },
			 Shown{ 10000000, 10000000, u"166666:40 / 166666:40" } })
		EXPECT_TRUE(TVNP_ReplayControlHandler::FormatTime(entry.myElapsed, entry.myTotal) == entry.myText) << entry.myElapsed;
}
