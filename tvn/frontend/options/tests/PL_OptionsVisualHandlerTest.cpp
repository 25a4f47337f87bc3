/*
 * Tests the basic graphics page and the confirmation that follows Apply. Two tests check the
 * page's static rules for listed resolutions and for detail levels that need more memory. The
 * others run the page itself: Apply puts the working copy into the live options and sets up the
 * graphics at once, and the confirmation then keeps the result or restores the backup and sets up
 * again. The fixture keeps a copy of the options from before the change and counts the set-ups, so
 * both outcomes can be told apart. The countdown is driven by moving the real-time clock and
 * calling Update.
 */
#include "PL_OptionsTestSupport.h"

#include "PL_OptionsVisualHandler.h"
#include "PL_VerifyGfxOptionsHandler.h"

#include "QC_Str.h"
#include "QG_Slider.h"
#include "QG_TextList.h"

#include <string>

namespace
{
	using Mode = PL_FrontEndContext::DisplayMode;
}

TEST(PL_OptionsVisualModes, TheResolutionListKeeps32BitModesOfAtLeast800x600WithinTheLimits)
{
	struct Case
	{
		Mode myMode;
		bool myListedFlag;
	};
	// The bounds are inclusive at both ends: 800 x 600 and 1920 x 1200 are listed, while one pixel
	// less in either direction, or one line more than 1200, is not. The first case fails on its 16
	// bits alone.
	const Case cases[] = {
		{{1024, 768, 16}, false},
		{{640, 480, 32}, false},
		{{800, 600, 32}, true},
		{{799, 600, 32}, false},
		{{800, 599, 32}, false},
		{{1920, 1200, 32}, true},
		{{2560, 1600, 32}, false},
		{{1920, 1201, 32}, false},
	};
	for (const Case& c : cases)
	{
		// One mode is passed at a time, so a result of one entry or none is the verdict on that
		// mode.
		const auto modes = PL_OptionsVisualHandler::FilterModes({c.myMode}, 1920, 1200);
		EXPECT_EQ(c.myListedFlag, modes.size() == 1) << c.myMode.myWidth << "x" << c.myMode.myHeight << "x" << c.myMode.myBitDepth;
	}
	// The display's order is kept.
	const auto modes = PL_OptionsVisualHandler::FilterModes({{1280, 1024, 32}, {800, 600, 32}, {1024, 768, 32}}, 4096, 4096);
	ASSERT_EQ(3u, modes.size());
	EXPECT_EQ(PL_OptionsVisualHandler::ModeSize(1280, 1024), modes[0]);
	EXPECT_EQ(PL_OptionsVisualHandler::ModeSize(1024, 768), modes[2]);
}

TEST(PL_OptionsVisualModes, TooLittleMemoryDisablesTheMediumAndHigherDetailLines)
{
	struct Case
	{
		u64 myMemory;
		bool myDisabled[6];
	};
	const Case cases[] = {
		{512ull << 20, {false, false, true, true, true, false}},
		{800ull << 20, {false, false, false, true, true, false}},
		{734003200ull - 1, {false, false, true, true, true, false}},
		{734003200ull, {false, false, false, true, true, false}},
		{943718400ull, {false, false, false, false, false, false}},
		{8ull << 30, {false, false, false, false, false, false}},
	};
	for (const Case& c : cases)
	{
		const std::vector<bool> disabled = PL_OptionsVisualHandler::DisabledDetailLines(c.myMemory);
		for (s32 i = 0; i < 6; ++i)
			EXPECT_EQ(c.myDisabled[i], disabled[size_t(i)]) << c.myMemory << " line " << i;
	}
}

class PL_OptionsVisualTest : public PL_OptionsTest
{
protected:
	void SetUp() override
	{
		PL_OptionsTest::SetUp();
		// Together with the 1024 x 768 mode in use the display has three modes, one of which, 640
		// x 480, is too small to be listed.
		SetUpDisplay({{1280, 1024, 32}, {640, 480, 32}});
		// Taken after the display set-up, which writes the width and height, and before the page
		// can change anything. The restore tests compare against it.
		myOriginal = myLive;
		MakeOptionsScreens("OptionsGraphicsBasic");
	}
	// A new resolution and detail level, applied.
	void ApplyChange()
	{
		ASSERT_TRUE(IsActive("OptionsGraphicsBasic")) << myLog.Joined();
		QG_ComboBox* resolution = Widget<QG_ComboBox>("OptionsGraphicsBasic", "ResolutionDropdown");
		QG_ComboBox* detail = Widget<QG_ComboBox>("OptionsGraphicsBasic", "GraphicsDetail");
		ASSERT_NE(nullptr, resolution);
		ASSERT_NE(nullptr, detail);
		// Three modes less the filtered 640 x 480.
		ASSERT_EQ(2, resolution->GetItemCount());
		// The detail lines are the localised texts in upper case.
		QC_Str<char16_t> text;
		ASSERT_TRUE(detail->GetList()->GetItemText(PLCO_GameOptions::QUALITY_VERY_LOW, text));
		EXPECT_TRUE(std::u16string(text.GetText()) == u"VERY LOW");
		// Entry 0 is the 1024 x 768 in use and entry 1 is 1280 x 1024. In a test that applies more
		// than once this also requires the previous round to have been fully taken back.
		EXPECT_EQ(0, resolution->GetSelectedIndex());
		ASSERT_TRUE(resolution->SetSelectedIndex(1));
		ASSERT_TRUE(detail->SetSelectedIndex(PLCO_GameOptions::QUALITY_LOW));
		Activated("OptionsGraphicsBasic", "Apply");
		ASSERT_TRUE(IsActive("AcceptVideoSettings"));
		// The new values are live while the question is still open: the confirmation decides
		// whether they stay, not whether they are applied.
		EXPECT_EQ(1280u, myLive.myWidth);
		EXPECT_EQ(1024u, myLive.myHeight);
		EXPECT_EQ(PLCO_GameOptions::QUALITY_LOW, myLive.GetQualityLevel());
		EXPECT_FALSE(myLive == myOriginal);
		// Counts from zero, so a caller that applies repeatedly has to reset the counter first.
		EXPECT_EQ(1, myGraphicsSetups);
	}

	PLCO_GameOptions myOriginal;
};

TEST_F(PL_OptionsVisualTest, OkKeepsTheAppliedSettings)
{
	ApplyChange();
	Activated("AcceptVideoSettings", "OKButton");
	EXPECT_FALSE(IsActive("AcceptVideoSettings"));
	EXPECT_EQ(1280u, myLive.myWidth);
	EXPECT_EQ(PLCO_GameOptions::QUALITY_LOW, myLive.GetQualityLevel());
	// Running out afterwards changes nothing.
	QI_Time::ourRealCurrentTime = QI_Time::ourRealCurrentTime + 20.0;
	EXPECT_TRUE(Handler("OptionsGraphicsBasic")->Update());
	EXPECT_EQ(1280u, myLive.myWidth);
	EXPECT_EQ(1, myGraphicsSetups);
}

TEST_F(PL_OptionsVisualTest, CancelEscapeAndRunningOutRestoreTheBackup)
{
	enum Way { CANCEL, ESCAPE, TIME_OUT };
	// The three ways run one after another on the same screens, so a way that left something
	// behind would make the next ApplyChange fail.
	for (Way way : {CANCEL, ESCAPE, TIME_OUT})
	{
		SCOPED_TRACE(way);
		myGraphicsSetups = 0;
		ApplyChange();
		QG_Handler* verify = Handler("AcceptVideoSettings");
		ASSERT_NE(nullptr, verify);
		if (way == CANCEL)
			Activated("AcceptVideoSettings", "CancelButton");
		else if (way == ESCAPE)
			Send("AcceptVideoSettings", nullptr, QG_Event::FLAG_ESCAPE);
		else
		{
			// The two steps enclose the limit: at 14.9 seconds the question is still open, and at
			// 15.1 the update closes it and restores the backup.
			QI_Time::ourRealCurrentTime = QI_Time::ourRealCurrentTime + 14.9;
			EXPECT_TRUE(verify->Update());
			EXPECT_TRUE(IsActive("AcceptVideoSettings"));
			EXPECT_EQ(1280u, myLive.myWidth);
			QI_Time::ourRealCurrentTime = QI_Time::ourRealCurrentTime + 0.2;
			EXPECT_TRUE(verify->Update());
		}
		EXPECT_FALSE(IsActive("AcceptVideoSettings"));
		EXPECT_TRUE(myLive == myOriginal);
		// One set-up for the new settings and a second one for the restored ones.
		EXPECT_EQ(2, myGraphicsSetups);
		// The page shows the restored settings on its next update.
		EXPECT_TRUE(Handler("OptionsGraphicsBasic")->Update());
		auto* page = static_cast<PL_OptionsVisualHandler*>(Handler("OptionsGraphicsBasic"));
		// The working copy must go back as well as the live options, or the next Apply would bring
		// the rejected settings in again.
		EXPECT_TRUE(page->GetWorkingOptions() == myOriginal);
		EXPECT_EQ(0, Widget<QG_ComboBox>("OptionsGraphicsBasic", "ResolutionDropdown")->GetSelectedIndex());
	}
}

TEST_F(PL_OptionsVisualTest, AFailedSetUpRestoresThePreviousSettingsAndReportsIt)
{
	ASSERT_TRUE(IsActive("OptionsGraphicsBasic")) << myLog.Joined();
	ASSERT_TRUE(Widget<QG_ComboBox>("OptionsGraphicsBasic", "ResolutionDropdown")->SetSelectedIndex(1));
	// The hook now fails for whatever it is asked to set up, so both the new settings and the
	// attempt to go back to the old ones fail.
	myGraphicsSetupFlag = false;
	QG_Handler* page = Handler("OptionsGraphicsBasic");
	// The event is built by hand and given straight to the page, because the test needs the return
	// value: false reports that no working set-up was reached.
	QG_Event event(myManager.get(), nullptr);
	event.SetGuiId(Id("OptionsGraphicsBasic"));
	event.myWidgetId = Id("Apply");
	event.myFlags = FLAG_ACTIVATED;
	EXPECT_FALSE(page->HandleEvent(event));
	EXPECT_TRUE(myLive == myOriginal);
	EXPECT_TRUE(myLog.Contains("Failed to apply new settings, and failed to back out - bailing")) << myLog.Joined();
}

TEST_F(PL_OptionsVisualTest, TheBrightnessSliderShowsAndStoresTheGamma)
{
	myLive.myGammaValue = -10;
	auto* page = static_cast<PL_OptionsVisualHandler*>(Handler("OptionsGraphicsBasic"));
	// SetValues fills the widgets from the working copy, so the live options have to be copied
	// there first.
	page->GetWorkingOptions() = myLive;
	ASSERT_TRUE(page->SetValues());
	QG_Slider* slider = Widget<QG_Slider>("OptionsGraphicsBasic", "BrightnessSlider");
	// Slider position and gamma are different numbers: position 0 stands for a gamma of -10, and
	// position 10 for a gamma of 10.
	EXPECT_EQ(0, slider->GetValue());
	slider->SetValue(10);
	page->StoreValues();
	EXPECT_EQ(10, page->GetWorkingOptions().myGammaValue);
}

TEST_F(PL_OptionsVisualTest, ConfirmingARendererChangeShowsItsNoticeAndTooHighSettingsTheWarning)
{
	// Can be set after the screens exist, since the hook reads the flag when it is called.
	myTooHighFlag = true;
	auto* page = static_cast<PL_OptionsVisualHandler*>(Handler("OptionsGraphicsBasic"));
	// Changed directly in the working copy. The Apply that follows carries it to the live options
	// together with the new resolution and detail level.
	page->GetWorkingOptions().myDX10Flag.myValue = !myLive.myDX10Flag.myValue;
	ApplyChange();
	EXPECT_EQ(PL_FrontEndWidgets::STATE_NORMAL, State("AcceptVideoSettings", "Text2"));
	Activated("AcceptVideoSettings", "OKButton");
	// OK keeps the settings but also puts one warning into the error list, which the generic error
	// dialog then shows.
	ASSERT_EQ(1u, myErrors.GetCount());
	const PLCO_OptionList::Item* item = PLCO_OptionList::GetCurrent(&myErrors);
	ASSERT_NE(nullptr, item);
	EXPECT_EQ(19, item->myCode);
	EXPECT_FALSE(item->myText.empty());
	EXPECT_TRUE(IsActive("TvN_GenericErrorDialog"));
}

// The page's working copy holds the defaults until the page first shows:
// reached through the audio page (whose edits the page keeps) it must show
// the options in use all the same.
class PL_OptionsVisualFirstVisitTest : public PL_OptionsTest
{
};

TEST_F(PL_OptionsVisualFirstVisitTest, ThroughTheAudioPageTheFirstVisitShowsTheLiveOptionsAndLaterOnesKeepEdits)
{
	SetUpDisplay();
	myLive.myGammaValue = -10;
	// Makes the live options match no preset, as the next line confirms. Gamma and detail level
	// then both show whether the page was filled from these options or from the defaults.
	myLive.myAnisotropicFiltering.myValue = 0;
	ASSERT_EQ(PLCO_GameOptions::QUALITY_CUSTOM, myLive.GetQualityLevel());
	MakeOptionsScreens("OptionsAudio");
	myScreens->SwitchGui("Menu_Options", "OptionsGraphicsBasic");
	ASSERT_TRUE(IsActive("OptionsGraphicsBasic")) << myLog.Joined();
	QG_Slider* slider = Widget<QG_Slider>("OptionsGraphicsBasic", "BrightnessSlider");
	EXPECT_EQ(0, slider->GetValue()) << "the live gamma, not the defaults'";
	EXPECT_EQ(PLCO_GameOptions::QUALITY_CUSTOM, Widget<QG_ComboBox>("OptionsGraphicsBasic", "GraphicsDetail")->GetSelectedIndex());
	// An edit survives a visit of the audio page, not one of the game page.
	slider->SetValue(10);
	// The event is what stores the slider's value in the working copy; setting the slider alone
	// would not carry the edit over to the next visit.
	Activated("OptionsGraphicsBasic", "BrightnessSlider");
	myScreens->SwitchGui("Menu_Options", "OptionsAudio");
	myScreens->SwitchGui("Menu_Options", "OptionsGraphicsBasic");
	EXPECT_EQ(10, slider->GetValue());
	myScreens->SwitchGui("Menu_Options", "OptionsGame");
	myScreens->SwitchGui("Menu_Options", "OptionsGraphicsBasic");
	// Coming from the game page the working copy is taken from the live options again. The edit
	// was never applied, so the gamma is still -10 and the slider is back at 0.
	EXPECT_EQ(0, slider->GetValue());
}
