// The save replay dialog of a recorded network match over the demo's GUI:
// it proposes the replay folder's next free name, Save (or Enter) writes the
// replay under the mission's name, Cancel never saves, closing it or ending
// the view with it unanswered saves once.
#include "TVNP_MissionScreensTestSupport.h"

#include "PLCO_BinTagFile.h"
#include "PLP_DemoRecorder.h"
#include "PLP_UIHandler.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_EditableText.h"
#include "TVNP_ProducerGuiHandler.h"
#include "TVNP_SaveReplayHandler.h"
#include "TestTempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	class TVNP_SaveReplayHandlerTest : public TVNP_MissionScreensTest
	{
	protected:
		void SetUp() override
		{
			TVNP_MissionScreensTest::SetUp();
			const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
			myKeptFlag = documents != nullptr;
			myKeptDocuments = documents ? documents : "";
			ASSERT_EQ(setenv("XDG_DOCUMENTS_DIR", myFolder.Path().c_str(), 1), 0);
		}
		void TearDown() override
		{
			TVNP_MissionScreensTest::TearDown();
			if (myKeptFlag)
				(void)setenv("XDG_DOCUMENTS_DIR", myKeptDocuments.c_str(), 1);
			else
				(void)unsetenv("XDG_DOCUMENTS_DIR");
		}
		// A network match whose recorder has a header and one system line.
		PLP_Player& StartRecordedMatch()
		{
			PLP_Player& view = StartMatch(true);
			PLP_DemoRecorder::Header header;
			header.myMapFile = "maps/harbor/harbor.ice";
			header.myRecordingSlot = 0;
			EXPECT_TRUE(view.GetDemoRecorder().StartRecording(header));
			EXPECT_TRUE(view.GetDemoRecorder().SystemMessage(u"The tide turns", false));
			return view;
		}
		// The replays written, by file name.
		std::vector<std::string> Replays() const
		{
			std::vector<std::string> names;
			std::error_code error;
			for (const auto& entry : std::filesystem::recursive_directory_iterator(myFolder.Path(), error))
			{
				if (entry.path().extension() == ".tvndemo")
					names.push_back(entry.path().filename().string());
			}
			std::sort(names.begin(), names.end());
			return names;
		}
		std::string ShownName()
		{
			QG_TextInput* input = Widget<QG_TextInput>("SaveReplay", "myTextInput_ReplayName");
			QC_Str<char> text;
			QC_WideToUtf8(text, input ? input->GetText() : u"");
			return text.GetText() ? text.GetText() : "";
		}

		TestTempFolder myFolder;
		std::string myKeptDocuments;
		bool myKeptFlag = false;
	};
}

// Save writes the replay under the match's title line (the teams and the
// mission's name) and closes the dialog; the next opening proposes the next
// free name and saves once more; Enter saves as Save does.
TEST_F(TVNP_SaveReplayHandlerTest, SaveWritesTheReplayUnderTheTitleLineAndTheNextOpeningProposesTheNextName)
{
	PLP_Player& view = StartRecordedMatch();
	ASSERT_NE(view.GetSaveReplayScreen(), nullptr);
	ASSERT_TRUE(TVNP_SaveReplayHandler::Open(myManager.get())) << myLog.Joined();
	EXPECT_EQ(ShownName(), "demo01.tvndemo");
	EXPECT_FALSE(view.GetSaveReplayScreen()->IsFinished());
	Send("SaveReplay", "myButton_SaveReplay");
	EXPECT_FALSE(IsActive("SaveReplay"));
	EXPECT_TRUE(view.GetSaveReplayScreen()->IsFinished());
	EXPECT_EQ(Replays(), std::vector<std::string>{ "demo01.tvndemo" });
	EXPECT_TRUE(myLog.Contains("saving replay"));
	// The file holds the match under its title line with the date.
	PLCO_BinTagFile file(view.GetDemoRecorder().GetLastSavedPath());
	ASSERT_TRUE(file.Load()) << myLog.Joined();
	QC_Str<char> saved;
	QC_WideToUtf8(saved, file.ReadWideStringFromStart("SaveName", u"").GetText());
	const std::string name = saved.GetText() ? saved.GetText() : "";
	EXPECT_EQ(name.rfind("KOMB ", 0), 0u) << name;
	EXPECT_NE(name.find(" on Harbor Watch - "), std::string::npos) << name;

	ASSERT_TRUE(TVNP_SaveReplayHandler::Open(myManager.get()));
	EXPECT_EQ(ShownName(), "demo02.tvndemo");
	Send("SaveReplay", "myTextInput_ReplayName", QG_Event::FLAG_ENTER);
	EXPECT_FALSE(IsActive("SaveReplay"));
	EXPECT_EQ(Replays(), (std::vector<std::string>{ "demo01.tvndemo", "demo02.tvndemo" }));
}

// Closing the dialog without a button saves once; Cancel never, nor does
// the closing after it.
TEST_F(TVNP_SaveReplayHandlerTest, LeavingWithoutAButtonSavesOnceAndCancelNever)
{
	StartRecordedMatch();
	ASSERT_TRUE(TVNP_SaveReplayHandler::Open(myManager.get()));
	ASSERT_TRUE(Close("SaveReplay"));
	EXPECT_TRUE(myLog.Contains("semi-auto saving replay"));
	EXPECT_EQ(Replays().size(), 1u);
	(void)Close("SaveReplay");
	EXPECT_EQ(Replays().size(), 1u);

	ASSERT_TRUE(TVNP_SaveReplayHandler::Open(myManager.get()));
	Send("SaveReplay", "myButton_Cancel");
	EXPECT_FALSE(IsActive("SaveReplay"));
	(void)Close("SaveReplay");
	EXPECT_EQ(Replays().size(), 1u);
}

// The view ends with the dialog unanswered: the replay is saved once while
// the recorder is still there.
TEST_F(TVNP_SaveReplayHandlerTest, TheViewEndingWithTheDialogUnansweredSavesOnce)
{
	StartRecordedMatch();
	ASSERT_TRUE(TVNP_SaveReplayHandler::Open(myManager.get()));
	myView.reset();
	EXPECT_EQ(Replays(), std::vector<std::string>{ "demo01.tvndemo" });
	EXPECT_TRUE(myLog.Contains("semi-auto saving replay"));
}

// The end of a network match saves the replay under the title line while
// "Producer.AutosaveReplay" is on, and leaves the end screen's save button
// shown but not clickable; with it off the end saves nothing.
TEST_F(TVNP_SaveReplayHandlerTest, TheMatchsEndSavesTheReplayUnderTheTitleLineOnlyWithTheProducersAutosave)
{
	PLP_Player& view = StartRecordedMatch();
	PLP_UIHandler* handler = view.GetUIHandler();
	ASSERT_NE(handler, nullptr);
	TVNP_ProducerSettings& settings = TVNP_ProducerGuiHandler::EditSettings();
	const bool kept = settings.myAutosaveReplayFlag;
	settings.myAutosaveReplayFlag = false;
	handler->RequestLayout(PLP_UIHandler::LAYOUT_GAME_END);
	handler->CarryOutLayoutRequest();
	ASSERT_TRUE(IsActive("GameEnd")) << myLog.Joined();
	EXPECT_TRUE(Replays().empty());
	EXPECT_FALSE(myLog.Contains("saving replay"));
	QG_Button* save = Widget<QG_Button>("GameEnd", "SaveReplayButton");
	ASSERT_NE(save, nullptr);
	EXPECT_EQ(save->GetState(), QG_Widget::STATE_NORMAL);

	settings.myAutosaveReplayFlag = true;
	handler->RequestLayout(PLP_UIHandler::LAYOUT_GAME_END);
	handler->CarryOutLayoutRequest();
	settings.myAutosaveReplayFlag = kept;
	EXPECT_EQ(Replays(), std::vector<std::string>{ "demo01.tvndemo" });
	EXPECT_TRUE(myLog.Contains("saving replay"));
	EXPECT_EQ(save->GetState(), QG_Widget::STATE_DISABLED);
	PLCO_BinTagFile file(view.GetDemoRecorder().GetLastSavedPath());
	ASSERT_TRUE(file.Load()) << myLog.Joined();
	QC_Str<char> saved;
	QC_WideToUtf8(saved, file.ReadWideStringFromStart("SaveName", u"").GetText());
	const std::string name = saved.GetText() ? saved.GetText() : "";
	EXPECT_EQ(name.rfind("KOMB ", 0), 0u) << name;
}
