// The campaign's save-game list on the demo's front-end GUI with a profile
// of the demo campaigns and saves written at set dates: newest first with
// the current save selected, loading by a second selection within 0.5 s of
// the frame clock (and not later), deleting after Yes, and the current
// campaign's save never deleted.
#include "PL_CampaignScreenTestSupport.h"

#include "PL_SinglePlayerCampaign_SaveGamesHandler.h"

#include "QC_StrConvert.h"
#include "QG_MultiColumnTextList.h"

#include <string>
#include <vector>

namespace
{
	class PL_SaveGamesScreenTest : public PL_CampaignScreenTest::Fixture
	{
	protected:
		void SetUp() override
		{
			PL_CampaignScreenTest::Fixture::SetUp();
			myProfile->SetCampaignName(u"Coast");
			myScreen = std::make_unique<PL_SinglePlayerCampaign_SaveGamesHandler>(myContext);
		}
		void TearDown() override
		{
			myScreen.reset();
			PL_CampaignScreenTest::Fixture::TearDown();
		}

		// A save of entry 0's campaign part, after its first mission, at the
		// minute given (2007-09-18 14:mm:09).
		void WriteSave(const char16_t* aName, s32 aMinute)
		{
			PL_CampaignScreenTest::ourDate[4] = aMinute;
			PLCO_Campaign* campaign = myProfile->GetCampaigns().GetCampaign(0);
			ASSERT_TRUE(mySaves->Save(aName, false, "maps/harbor/harbor.ice", 2, 0, nullptr, nullptr, campaign))
				<< myLog.Joined();
		}
		QG_MultiColumnTextList& List()
		{
			return *Widget<QG_MultiColumnTextList>("Singleplayer_SaveGames", "myMultiColumn_SavedGames");
		}
		std::vector<std::string> Rows()
		{
			std::vector<std::string> rows;
			for (s32 i = 0; i < List().GetItemCount(); ++i)
			{
				QC_Str<char16_t> wide;
				List().GetItemText(i, wide);
				std::u16string row(wide.GetText());
				for (char16_t& c : row)
					c = c == PL_SinglePlayerCampaign_SaveGamesHandler::ourSeparator ? u'|' : c;
				QC_Str<char> text;
				QC_WideToUtf8(text, row.c_str());
				rows.push_back(text.GetText());
			}
			return rows;
		}
		void SelectRow(s32 aRow)
		{
			ASSERT_TRUE(List().SetSelectedIndex(aRow));
			Send(*myScreen, "myMultiColumn_SavedGames", QG_Event::FLAG_SELECTION_CHANGED);
		}
		bool Enabled(const char* aWidget) { return State("Singleplayer_SaveGames", aWidget) == QG_Widget::STATE_NORMAL; }

		std::unique_ptr<PL_SinglePlayerCampaign_SaveGamesHandler> myScreen;
	};
}

// The owner's saves newest first, each with its mission and time; the
// current campaign save is selected and shows its four lines; Load and
// Delete are enabled. Without saves nothing is selected and both are
// disabled.
TEST_F(PL_SaveGamesScreenTest, SavesAreListedNewestFirstWithTheCurrentOneSelected)
{
	ASSERT_TRUE(Activate("Singleplayer_SaveGames")) << myLog.Joined();
	EXPECT_EQ(0, List().GetItemCount());
	EXPECT_EQ(-1, List().GetSelectedIndex());
	EXPECT_FALSE(Enabled("myButton_Load"));
	EXPECT_FALSE(Enabled("myButton_Delete"));
	ASSERT_TRUE(myManager->DeactivateGui(Id("Singleplayer_SaveGames")));

	WriteSave(u"Early", 1);
	WriteSave(u"Late", 30);
	WriteSave(u"Middle", 15);
	myCurrentSaveName = u"Middle";
	ASSERT_TRUE(myProfile->SetCurrentCampaign(0));
	ASSERT_TRUE(Activate("Singleplayer_SaveGames")) << myLog.Joined();
	const std::vector<std::string> rows = Rows();
	ASSERT_EQ(3u, rows.size());
	EXPECT_EQ("Late|", rows[0].substr(0, 5));
	EXPECT_EQ("|2007-09-18 14:30.09", rows[0].substr(rows[0].size() - 20));
	EXPECT_EQ("Middle|", rows[1].substr(0, 7));
	EXPECT_EQ("Early|", rows[2].substr(0, 6));
	EXPECT_EQ(1, List().GetSelectedIndex());
	QG_TextList* info = Widget<QG_TextList>("Singleplayer_SaveGames", "myTextList_MissionInfo");
	ASSERT_EQ(4, info->GetItemCount());
	QC_Str<char16_t> line;
	info->GetItemText(0, line);
	EXPECT_TRUE(line == u"Campaign: Coast");
	info->GetItemText(2, line);
	EXPECT_TRUE(line == u"Time: 14:15:09");
	EXPECT_TRUE(Enabled("myButton_Load"));
	EXPECT_TRUE(Enabled("myButton_Delete"));
}

// The same row selected a second time 0.4 s after the first loads it (the
// campaign event for the save, the list and buttons disabled); 0.6 s after
// it only shows it again.
TEST_F(PL_SaveGamesScreenTest, ASecondSelectionLoadsWithinHalfASecond)
{
	struct
	{
		f32 myDelay;
		bool myLoadFlag;
	} const cases[] = {{0.4f, true}, {0.6f, false}};
	WriteSave(u"Early", 1);
	WriteSave(u"Late", 30);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myDelay);
		myNavigator.SetEvent(EVENT_OK);
		myCurrentSaveName = u"Early";
		ASSERT_TRUE(Activate("Singleplayer_SaveGames")) << myLog.Joined();
		Step(1.0f);
		SelectRow(0);
		EXPECT_EQ(EVENT_OK, myNavigator.GetEvent());
		Step(c.myDelay);
		SelectRow(0);
		EXPECT_EQ(c.myLoadFlag ? EVENT_SET_CAMPAIGN_STATE : EVENT_OK, myNavigator.GetEvent()) << myLog.Joined();
		EXPECT_EQ(c.myLoadFlag ? u"Late" : u"Early", myCurrentSaveName);
		EXPECT_EQ(!c.myLoadFlag, Enabled("myButton_Load"));
		EXPECT_EQ(!c.myLoadFlag, Enabled("myMultiColumn_SavedGames"));
		if (c.myLoadFlag)
		{
			EXPECT_EQ(2, myProfile->GetLastSelectedDifficulty());
			EXPECT_EQ(s32(TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER), mySettings.myPlayType);
		}
		ASSERT_TRUE(myManager->DeactivateGui(Id("Singleplayer_SaveGames")));
	}
}

// Delete on the current campaign's save gives the notice with one OK
// button and keeps the save; on another save it asks, keeps it after No
// and deletes it after Yes.
TEST_F(PL_SaveGamesScreenTest, TheCurrentSaveIsNotDeleted)
{
	WriteSave(u"Early", 1);
	WriteSave(u"Late", 30);
	myCurrentSaveName = u"Late";
	ASSERT_TRUE(Activate("Singleplayer_SaveGames")) << myLog.Joined();
	ASSERT_EQ(0, List().GetSelectedIndex());
	Send(*myScreen, "myButton_Delete", PL_FrontEndWidgets::FLAG_ACTIVATED);
	ASSERT_EQ(1, myQuestions->GetQueuedCount());
	EXPECT_EQ(PL_SinglePlayerCampaign_SaveGamesHandler::QUESTION_CURRENT_SAVE, myScreen->GetQuestionKind());
	EXPECT_EQ(u"Current Campaign", myQuestions->GetFrontHeadline());
	EXPECT_EQ(s32(TVNVORN_GenericQuestion::KIND_NONE), myQuestions->GetFrontKind(0));
	EXPECT_EQ(s32(TVNVORN_GenericQuestion::KIND_NONE), myQuestions->GetFrontKind(1));
	EXPECT_EQ(s32(TVNVORN_GenericQuestion::KIND_OK), myQuestions->GetFrontKind(2));
	// Whatever answer reaches the notice, the save stays.
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_NE(nullptr, mySaves->FindSaveGame(u"Late"));
	EXPECT_EQ(PL_SinglePlayerCampaign_SaveGamesHandler::QUESTION_NONE, myScreen->GetQuestionKind());

	SelectRow(1);
	Send(*myScreen, "myButton_Delete", PL_FrontEndWidgets::FLAG_ACTIVATED);
	EXPECT_EQ(u"Delete Save Game", myQuestions->GetFrontHeadline());
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_NO);
	EXPECT_NE(nullptr, mySaves->FindSaveGame(u"Early"));
	Send(*myScreen, "myButton_Delete", PL_FrontEndWidgets::FLAG_ACTIVATED);
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_EQ(nullptr, mySaves->FindSaveGame(u"Early"));
	EXPECT_EQ(1u, Rows().size());
	EXPECT_EQ(0, List().GetSelectedIndex());
}
