// The replay list on the demo's front-end GUI over a replay folder inside
// the test's folder: a recorded match's replay listed, played and deleted
// after Yes (kept after No), a replay of a newer version grey and not
// playable, the list reached from the multiplayer menu of the screen set,
// and a folder with other files, a damaged replay and a
// sub-folder listed by name with the replays only.
#include "PL_CampaignScreenTestSupport.h"

#include "PL_ViewReplayScreenHandler.h"

#include "PLCO_BinTagFile.h"
#include "PL_GlobalGui.h"
#include "PLCO_Directory.h"
#include "PLP_DemoRecorder.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_TextList.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{
	class PL_ViewReplayScreenTest : public PL_CampaignScreenTest::Fixture
	{
	protected:
		void SetUp() override
		{
			PL_CampaignScreenTest::Fixture::SetUp();
			const char* folder = PLCO_Directory::GetReplayDirectory();
			ASSERT_NE(nullptr, folder);
			myReplays = folder;
			while (!myReplays.empty() && myReplays.back() == '/')
				myReplays.pop_back();
			std::filesystem::create_directories(myReplays);
			myScreen = std::make_unique<PL_ViewReplayScreenHandler>(myContext);
		}
		void TearDown() override
		{
			myScreen.reset();
			PL_CampaignScreenTest::Fixture::TearDown();
		}

		std::string Replay(const char* aName) const { return myReplays + "/" + aName; }
		// Activates the screen and reads every pending file.
		void Open()
		{
			ASSERT_TRUE(Activate("ViewReplay")) << myLog.Joined();
			for (s32 frame = 0; frame < 100 && myScreen->GetPendingCount() > 0; ++frame)
				ASSERT_TRUE(myScreen->Update());
		}
		QG_TextList& List() { return *Widget<QG_TextList>("ViewReplay", "ReplayList"); }
		std::vector<std::string> Lines()
		{
			std::vector<std::string> lines;
			for (s32 i = 0; i < List().GetItemCount(); ++i)
			{
				QC_Str<char16_t> wide;
				List().GetItemText(i, wide);
				QC_Str<char> text;
				QC_WideToUtf8(text, wide.GetText());
				lines.push_back(text.GetText());
			}
			return lines;
		}
		void Select(s32 aLine) { Select(*myScreen, aLine); }
		void Select(QG_Handler& aScreen, s32 aLine)
		{
			ASSERT_TRUE(List().SetSelectedIndex(aLine));
			Send(aScreen, "ReplayList", PL_FrontEndWidgets::FLAG_PRESSED);
		}
		bool Enabled(const char* aWidget) { return State("ViewReplay", aWidget) == QG_Widget::STATE_NORMAL; }
		void WriteReplay(const char* aName, s32 aVersion, const char16_t* aReplayName)
		{
			PLCO_BinTagFile file(Replay(aName).c_str());
			file.WriteInt("DemoFile", 1);
			file.WriteWideString("SaveName", u"Cove");
			file.WriteFloat("TotalTime", 61.0f);
			file.WriteInt("FileVersion", aVersion);
			file.WriteWideString("ReplayName", aReplayName);
			ASSERT_TRUE(file.Save());
		}

		std::string myReplays;
		std::unique_ptr<PL_ViewReplayScreenHandler> myScreen;
	};
}

// A match recorded for 125.5 s of the frame clock and saved by the
// recorder: listed by its file name, played as a replay (play type 2,
// EVENT_SET_REPLAY_STATE with its path), kept when the delete question is
// answered No and deleted after Yes.
TEST_F(PL_ViewReplayScreenTest, AMatchReplayIsListedPlayedAndDeletedAfterYes)
{
	{
		PLP_DemoRecorder recorder(true);
		PLP_DemoRecorder::Header header;
		header.myMapFile = "maps/harbor/harbor.ice";
		header.myRecordingSlot = 0;
		ASSERT_TRUE(recorder.StartRecording(header)) << myLog.Joined();
		Step(125.5f);
		ASSERT_TRUE(recorder.SaveReplayAs(Replay("demo01.tvndemo").c_str(), nullptr)) << myLog.Joined();
	}
	Open();
	ASSERT_EQ(std::vector<std::string>{"demo01 - (2m5s) - [demo01.tvndemo]"}, Lines());
	EXPECT_FALSE(Enabled("ViewReplayButton"));
	EXPECT_FALSE(Enabled("DeleteReplayButton"));

	Select(0);
	EXPECT_TRUE(Enabled("ViewReplayButton"));
	EXPECT_TRUE(Enabled("DeleteReplayButton"));
	Send(*myScreen, "ViewReplayButton", PL_FrontEndWidgets::FLAG_ACTIVATED);
	EXPECT_EQ(EVENT_SET_REPLAY_STATE, myNavigator.GetEvent());
	EXPECT_EQ(Replay("demo01.tvndemo"), myNavigator.myText);
	EXPECT_EQ(s32(TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER_REPLAY), mySettings.myPlayType);
	EXPECT_FALSE(Enabled("ViewReplayButton"));
	EXPECT_FALSE(Enabled("DeleteReplayButton"));

	ASSERT_TRUE(myManager->DeactivateGui(Id("ViewReplay")));
	Open();
	Select(0);
	Send(*myScreen, "DeleteReplayButton", PL_FrontEndWidgets::FLAG_ACTIVATED);
	ASSERT_EQ(1, myQuestions->GetQueuedCount());
	EXPECT_EQ(u"Delete Replay", myQuestions->GetFrontHeadline());
	EXPECT_EQ(s32(TVNVORN_GenericQuestion::KIND_YES), myQuestions->GetFrontKind(0));
	EXPECT_EQ(s32(TVNVORN_GenericQuestion::KIND_NONE), myQuestions->GetFrontKind(1));
	EXPECT_EQ(s32(TVNVORN_GenericQuestion::KIND_NO), myQuestions->GetFrontKind(2));
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_NO);
	EXPECT_TRUE(std::filesystem::exists(Replay("demo01.tvndemo")));
	EXPECT_EQ(1, List().GetItemCount());

	Send(*myScreen, "DeleteReplayButton", PL_FrontEndWidgets::FLAG_ACTIVATED);
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_FALSE(std::filesystem::exists(Replay("demo01.tvndemo")));
	EXPECT_EQ(0, List().GetItemCount());
	EXPECT_EQ(0, myScreen->GetPendingCount());
	EXPECT_FALSE(Enabled("DeleteReplayButton"));
}

// A replay of file version 2 is grey: selected, it can be deleted but not
// viewed, and the view button's event plays nothing.
TEST_F(PL_ViewReplayScreenTest, ANewerVersionIsGreyAndNotViewable)
{
	WriteReplay("future.tvndemo", 2, u"Future");
	Open();
	ASSERT_EQ(std::vector<std::string>{"Future - Cove(1m1s) - [future.tvndemo]"}, Lines());
	const QG_TextList& list = List();
	EXPECT_EQ(u32(PL_ViewReplayScreenHandler::UNPLAYABLE_COLOUR), list.myItemStyles[0].myColour);
	Select(0);
	EXPECT_FALSE(Enabled("ViewReplayButton"));
	EXPECT_TRUE(Enabled("DeleteReplayButton"));
	Send(*myScreen, "ViewReplayButton", PL_FrontEndWidgets::FLAG_ACTIVATED);
	EXPECT_EQ(EVENT_OK, myNavigator.GetEvent());
	EXPECT_TRUE(myNavigator.myText.empty());
}

// The folder listing is sorted by name; a text file, a damaged replay and a
// sub-folder are left out; a line grows per frame.
TEST_F(PL_ViewReplayScreenTest, OnlyReplaysAreListedOneAFrameInNameOrder)
{
	WriteReplay("b.tvndemo", 1, u"Second");
	WriteReplay("a.tvndemo", 1, u"First");
	TestTempFolder::Write(Replay("notes.txt"), "not a replay");
	TestTempFolder::Write(Replay("broken.tvndemo"), "BinTag? no");
	std::filesystem::create_directories(Replay("old.tvndemo"));

	ASSERT_TRUE(Activate("ViewReplay")) << myLog.Joined();
	EXPECT_EQ(4, myScreen->GetPendingCount());
	ASSERT_TRUE(myScreen->Update());
	EXPECT_EQ(std::vector<std::string>{"First - Cove(1m1s) - [a.tvndemo]"}, Lines());
	for (s32 frame = 0; frame < 3; ++frame)
		ASSERT_TRUE(myScreen->Update());
	EXPECT_EQ(0, myScreen->GetPendingCount());
	EXPECT_EQ((std::vector<std::string>{"First - Cove(1m1s) - [a.tvndemo]", "Second - Cove(1m1s) - [b.tvndemo]"}), Lines());
	Select(1);
	Send(*myScreen, "ViewReplayButton", PL_FrontEndWidgets::FLAG_ACTIVATED);
	EXPECT_EQ(Replay("b.tvndemo"), myNavigator.myText);
}

// The screen set's multiplayer menu opens the list beside it with its
// Replays entry; the set's question dialog asks before a deletion.
TEST_F(PL_ViewReplayScreenTest, TheMultiplayerMenusReplaysEntryOpensTheList)
{
	WriteReplay("a.tvndemo", 1, u"First");
	// The screen set makes the replay list and the question dialogs itself.
	myScreen.reset();
	myQuestions.reset();
	myContext.myQuestions = nullptr;
	std::unique_ptr<PL_GlobalGui> screens(PL_GlobalGui::Create(myContext, "Menu_Multiplayer", ""));
	ASSERT_NE(nullptr, screens) << myLog.Joined();
	QG_Handler* menu = screens->FindHandler("Menu_Multiplayer");
	ASSERT_NE(nullptr, menu);
	Send(*menu, "myButton_Replays", PL_FrontEndWidgets::FLAG_PRESSED);
	ASSERT_TRUE(IsActive("ViewReplay")) << myLog.Joined();
	auto* list = screens->Find<PL_ViewReplayScreenHandler>("ViewReplay");
	ASSERT_NE(nullptr, list);
	ASSERT_TRUE(list->Update());
	ASSERT_EQ(std::vector<std::string>{"First - Cove(1m1s) - [a.tvndemo]"}, Lines());
	Select(*list, 0);
	Send(*list, "DeleteReplayButton", PL_FrontEndWidgets::FLAG_ACTIVATED);
	ASSERT_EQ(1, screens->GetQuestions()->GetQueuedCount());
	screens->GetQuestions()->Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_FALSE(std::filesystem::exists(Replay("a.tvndemo")));
	screens.reset();
}
