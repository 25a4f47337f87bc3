// The new-campaign screen on the demo's front-end GUI with a profile of the
// demo campaigns: OK only with a name; a new name asks the tutorial
// question and No starts the campaign at its first item with its first
// save; a name that differs from a save's campaign only by case asks the
// overwrite question first; Yes to the tutorial plays the tutorial map and
// keeps the name for the next activation; Escape starts nothing.
#include "PL_CampaignScreenTestSupport.h"

#include "PL_SinglePlayerNewHandler.h"

#include "PLCO_Campaign.h"
#include "PLCO_CampaignList.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_EditableText.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{
	class PL_NewCampaignScreenTest : public PL_CampaignScreenTest::Fixture
	{
	protected:
		void SetUp() override
		{
			PL_CampaignScreenTest::Fixture::SetUp();
			myScreen = std::make_unique<PL_SinglePlayerNewHandler>(myContext);
		}
		void TearDown() override
		{
			myScreen.reset();
			PL_CampaignScreenTest::Fixture::TearDown();
		}

		void Open()
		{
			ASSERT_TRUE(Activate("Singleplayer_StartNew")) << myLog.Joined();
		}
		QG_TextInput& Name() { return *Widget<QG_TextInput>("Singleplayer_StartNew", "myTextInput_Name"); }
		QG_ComboBox& Difficulty() { return *Widget<QG_ComboBox>("Singleplayer_StartNew", "myDropDown_Menu"); }
		bool OkEnabled()
		{
			EXPECT_TRUE(myScreen->Update());
			return State("Singleplayer_StartNew", "myButton_Ok") == QG_Widget::STATE_NORMAL;
		}
		void PressOk() { Send(*myScreen, "myButton_Ok", PL_FrontEndWidgets::FLAG_ACTIVATED); }

		std::unique_ptr<PL_SinglePlayerNewHandler> myScreen;
	};
}

// Empty, OK is disabled; named, OK asks the tutorial question (Escape
// allowed); No skips the tutorial for good and starts campaign entry 0 at
// its first item (the opening cutscene) at the chosen difficulty, the name
// becoming the campaign's, with the first save written and made current.
TEST_F(PL_NewCampaignScreenTest, ANewCampaignStartsAtItsFirstItemWithItsFirstSave)
{
	Open();
	EXPECT_EQ(1, Difficulty().GetSelectedIndex());
	EXPECT_EQ(s32(PL_SinglePlayerNewHandler::NAME_LENGTH), Name().myMaxLength);
	EXPECT_EQ(QG_Widget::STATE_NORMAL, State("Singleplayer_StartNew", "myVideo_Picture_00"));
	EXPECT_EQ(QG_Widget::STATE_HIDDEN, State("Singleplayer_StartNew", "myVideo_Picture_01"));
	EXPECT_FALSE(OkEnabled());
	PressOk();
	EXPECT_EQ(0, myQuestions->GetQueuedCount());

	Name().SetText(u"Coast");
	EXPECT_TRUE(OkEnabled());
	ASSERT_TRUE(Difficulty().SetSelectedIndex(2));
	PressOk();
	ASSERT_EQ(1, myQuestions->GetQueuedCount());
	EXPECT_EQ(u"Tutorial", myQuestions->GetFrontHeadline());
	EXPECT_EQ(PL_SinglePlayerNewHandler::QUESTION_TUTORIAL, myScreen->GetQuestionKind());
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_NO);

	EXPECT_EQ(PL_SinglePlayerNewHandler::QUESTION_NONE, myScreen->GetQuestionKind());
	EXPECT_TRUE(myProfile->GetGameOptions().mySkipTutorialFlag);
	EXPECT_EQ(EVENT_SET_CAMPAIGN_STATE, myNavigator.GetEvent());
	EXPECT_EQ(0, myProfile->GetCurrentCampaignIndex());
	const PLCO_Campaign* campaign = myProfile->GetCurrentCampaign();
	ASSERT_NE(nullptr, campaign);
	EXPECT_EQ(campaign->GetItemSet().GetItem(0), myNavigator.myCampaignStep);
	EXPECT_FALSE(myNavigator.myOldSaveFlag);
	EXPECT_EQ(s32(TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER), mySettings.myPlayType);
	EXPECT_EQ(2, mySettings.myDifficultyLevel);
	EXPECT_TRUE(mySettings.myMapName.empty());
	EXPECT_TRUE(QC_Str<char16_t>(myProfile->GetCampaignName()) == u"Coast");
	EXPECT_EQ(u"Autosave", myCurrentSaveName);
	const TVNO_SaveGameManager::SaveGame* save = mySaves->FindSaveGame(u"Autosave");
	ASSERT_NE(nullptr, save);
	EXPECT_TRUE(save->myCampaignName == u"Coast");
	EXPECT_EQ(2, save->myDifficulty);
	EXPECT_EQ(0, save->myCampaignIndex);
}

// A save of the campaign "Coast" exists: "cOAST" asks the overwrite
// question; No starts nothing, Yes starts the campaign anew over it.
TEST_F(PL_NewCampaignScreenTest, ANameDifferingOnlyByCaseAsksTheOverwriteQuestion)
{
	myProfile->SetCampaignName(u"Coast");
	ASSERT_TRUE(mySaves->Save(u"Autosave", false, nullptr, 1, 0, nullptr, nullptr, myProfile->GetCampaigns().GetCampaign(0)))
		<< myLog.Joined();
	Open();
	Name().SetText(u"cOAST");
	PressOk();
	EXPECT_EQ(PL_SinglePlayerNewHandler::QUESTION_OVERWRITE, myScreen->GetQuestionKind());
	EXPECT_EQ(u"Overwrite Campaign", myQuestions->GetFrontHeadline());
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_NO);
	EXPECT_EQ(EVENT_OK, myNavigator.GetEvent());
	EXPECT_TRUE(myCurrentSaveName.empty());

	PressOk();
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_EQ(EVENT_SET_CAMPAIGN_STATE, myNavigator.GetEvent());
	EXPECT_EQ(u"Autosave", myCurrentSaveName);
	const TVNO_SaveGameManager::SaveGame* save = mySaves->FindSaveGame(u"Autosave");
	ASSERT_NE(nullptr, save);
	EXPECT_TRUE(save->myCampaignName == u"cOAST");
}

// Escape answers the tutorial question with no button: nothing starts and
// OK asks again. Yes plays the data's tutorial map (a mission of its own)
// outside any campaign, skips the tutorial from then on and keeps the name
// for the next activation.
TEST_F(PL_NewCampaignScreenTest, TheTutorialAnswers)
{
	Open();
	Name().SetText(u"Coast");
	PressOk();
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_ESCAPE);
	EXPECT_EQ(EVENT_OK, myNavigator.GetEvent());
	EXPECT_FALSE(myProfile->GetGameOptions().mySkipTutorialFlag);

	PressOk();
	ASSERT_EQ(1, myQuestions->GetQueuedCount());
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_EQ(EVENT_SET_PLAY_STATE, myNavigator.GetEvent());
	EXPECT_EQ("maps\\harbor\\harbor_tutorial.ice", mySettings.myMapName);
	// The tutorial is a mission file of its own, none of the campaigns'
	// missions (the in-game menus save and load everywhere but on it), and
	// it compiles to a map.
	auto slashed = [](std::string aFile) {
		std::replace(aFile.begin(), aFile.end(), '\\', '/');
		return aFile;
	};
	const PLCO_CampaignList& campaigns = myProfile->GetCampaigns();
	for (u32 c = 0; c < campaigns.myCount; ++c)
	{
		const PLCO_Campaign::ItemSet& items = campaigns.GetCampaign(c)->GetItemSet();
		for (s32 i = 0; i < items.GetNumItems(); ++i)
			EXPECT_NE(slashed(items.GetItem(i)->myFile.GetText()), slashed(mySettings.myMapName)) << c << " " << i;
	}
	Ice* tutorial = Ice::Create(slashed(mySettings.myMapName).c_str());
	EXPECT_NE(Ice::GetMember(tutorial, "myTvnedMap", Ice::FAIL_LOG), nullptr) << myLog.Joined();
	Ice::DeleteOwned(&tutorial);
	EXPECT_EQ(nullptr, myNavigator.myCampaignStep);
	EXPECT_TRUE(myProfile->GetGameOptions().mySkipTutorialFlag);
	EXPECT_TRUE(myCurrentSaveName.empty());

	ASSERT_TRUE(myManager->DeactivateGui(Id("Singleplayer_StartNew")));
	Open();
	EXPECT_TRUE(QC_Str<char16_t>(Name().GetText()) == u"Coast");
	ASSERT_TRUE(myManager->DeactivateGui(Id("Singleplayer_StartNew")));
	Open();
	EXPECT_TRUE(Name().GetText()[0] == 0);
}

// With the larger campaign set installed ("ironfall.dat") the screen shows
// the second picture and starts the second campaign entry; a save of the
// first entry makes the whole second campaign reachable.
TEST_F(PL_NewCampaignScreenTest, WithTheLargerSetTheSecondCampaignStarts)
{
	myProfile->SetCampaignName(u"Old");
	ASSERT_TRUE(mySaves->Save(u"Old save", false, nullptr, 1, 0, nullptr, nullptr, myProfile->GetCampaigns().GetCampaign(0)))
		<< myLog.Joined();
	TestTempFolder::Write("ironfall.dat", "");
	Open();
	EXPECT_EQ(QG_Widget::STATE_HIDDEN, State("Singleplayer_StartNew", "myVideo_Picture_00"));
	EXPECT_EQ(QG_Widget::STATE_NORMAL, State("Singleplayer_StartNew", "myVideo_Picture_01"));
	Name().SetText(u"Inland");
	PressOk();
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_NO);
	EXPECT_EQ(1, myProfile->GetCurrentCampaignIndex());
	const PLCO_Campaign* campaign = myProfile->GetCurrentCampaign();
	ASSERT_NE(nullptr, campaign);
	EXPECT_EQ(campaign->GetItemSet().GetItem(0), myNavigator.myCampaignStep);
	EXPECT_EQ(campaign->GetItemSet().GetNumItems() - 1, s32(campaign->GetFurthestIndex()));
	const TVNO_SaveGameManager::SaveGame* save = mySaves->FindSaveGame(u"Autosave");
	ASSERT_NE(nullptr, save);
	EXPECT_EQ(1, save->myCampaignIndex);
	std::filesystem::remove("ironfall.dat");
}
