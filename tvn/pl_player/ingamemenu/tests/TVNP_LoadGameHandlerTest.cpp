// The in-game load page over the demo's in-game GUIs and a save folder of
// three saves written a minute apart: the list shows them newest first with
// the save being played selected; two selections of one row within 0.5 s of
// the (stepped) frame clock load it, further apart they only show it; the
// save being played gets the notice instead of the delete question, another
// save is deleted on Yes only; a save whose file lies outside the save
// folder is never deleted.
#include "PLP_PlayerViewTestSupport.h"

#include "PLCO_RecordingGame.h"
#include "PLP_ViewWidgets.h"
#include "QC_Hash.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QI_Time.h"
#include "TVNO_SaveGameManager.h"
#include "TVNP_LoadGameHandler.h"
#include "TVNVORN_GenericQuestion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
	s32 locClock[6] = { 2026, 12, 30, 10, 0, 0 };
	void locReadClock(s32* aDateOut)
	{
		std::copy(std::begin(locClock), std::end(locClock), aDateOut);
	}

	class TVNP_LoadGameHandlerTest : public PLP_PlayerViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			myFactory.RegisterDefaultKinds();
			PLP_RegisterViewWidgets(myFactory);
			myManager = std::make_unique<QG_Manager>(myFactory);
			ASSERT_TRUE(myManager->LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
			myQuestions = std::make_unique<TVNVORN_GenericQuestion>(myManager.get(), nullptr);
			TVNO_SaveGameManager::SetLocalTimeReader(locReadClock);
			myFolder = myTemp.Path() + "/saves";
			ASSERT_TRUE(mySaves.Init(myFolder.c_str(), u"Autosave"));
			mySaves.SetCampaignName(u"Owner");
			// "Second" is the newest, then "First", then "Oldest".
			for (const auto& [name, minute] : { std::pair(u"First", 10), std::pair(u"Oldest", 5), std::pair(u"Second", 20) })
			{
				locClock[4] = minute;
				ASSERT_TRUE(mySaves.Save(name, false, nullptr, 0, 0, nullptr, nullptr, nullptr)) << myLog.Joined();
			}
			myCurrentSave = u"First";
			PLP_Player& view = MakeView(false);
			PLP_PlayerTestAccess::SetGame(view, &myGame);
			PLP_PlayerTestAccess::SetCampaignState(view, &mySaves, &myCurrentSave);
			myPage = std::make_unique<TVNP_LoadGameHandler>(myManager.get(), view, nullptr);
			ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("Ingame_LoadPopup")), 0)) << myLog.Joined();
			myList = myPage->GetList();
			ASSERT_NE(myList, nullptr);
		}
		void TearDown() override
		{
			myPage.reset();
			myQuestions.reset();
			myManager.reset();
			TVNO_SaveGameManager::SetLocalTimeReader(nullptr);
			PLP_PlayerViewTest::TearDown();
		}
		std::u16string Row(s32 aRow) const
		{
			const auto* save = reinterpret_cast<const TVNO_SaveGameManager::SaveGame*>(myList->GetItemData(aRow));
			return save ? std::u16string(save->mySaveName.GetText()) : u"";
		}
		QG_Button* Button(const char* aName)
		{
			QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("Ingame_LoadPopup")));
			return dynamic_cast<QG_Button*>(gui->GetBaseWidget(aName, true));
		}
		// A selection of aRow in the list (the list's row-chosen event).
		bool ChooseRow(s32 aRow)
		{
			(void)myList->SetSelectedIndex(aRow);
			QG_Event event(myManager.get(), nullptr);
			event.myWidgetId = myList->GetId();
			event.myFlags = TVNP_LoadGameHandler::ourRowChosenFlag;
			return myPage->HandleEvent(event);
		}
		void Click(const char* aName)
		{
			QG_Event event(myManager.get(), nullptr);
			event.myWidgetId = Button(aName)->GetId();
			event.myFlags = TVNP_LoadGameHandler::ourClickFlag;
			EXPECT_TRUE(myPage->HandleEvent(event));
		}
		size_t Loads() const { return size_t(std::count(myGame.myCalls.begin(), myGame.myCalls.end(), std::string("LoadGame"))); }

		TestTempFolder myTemp;
		std::string myFolder;
		TVNO_SaveGameManager mySaves;
		std::u16string myCurrentSave;
		QG_Factory myFactory;
		std::unique_ptr<QG_Manager> myManager;
		std::unique_ptr<TVNVORN_GenericQuestion> myQuestions;
		std::unique_ptr<TVNP_LoadGameHandler> myPage;
		QG_MultiColumnTextList* myList = nullptr;
		PLCO_RecordingGame myGame{ false };
	};
}

TEST_F(TVNP_LoadGameHandlerTest, TheSavesAreListedNewestFirstWithThePlayedOneSelected)
{
	ASSERT_EQ(myList->GetItemCount(), 3);
	EXPECT_EQ(Row(0), u"Second");
	EXPECT_EQ(Row(1), u"First");
	EXPECT_EQ(Row(2), u"Oldest");
	EXPECT_EQ(myList->GetSelectedIndex(), 1);
	EXPECT_EQ(Button("myButton_Load")->GetState(), QG_Widget::STATE_NORMAL);
	EXPECT_EQ(Button("myButton_Delete")->GetState(), QG_Widget::STATE_NORMAL);
}

// Two selections of one row: 0.5 s or more apart they show its details, less
// than 0.5 s apart they load it (the save to load set, the game asked).
TEST_F(TVNP_LoadGameHandlerTest, ADoubleSelectionWithinHalfASecondLoadsTheSave)
{
	QI_Time::ourCurrentTime = 10.0f;
	EXPECT_TRUE(ChooseRow(0));
	QI_Time::ourCurrentTime = 10.5f;
	EXPECT_TRUE(ChooseRow(0));
	EXPECT_EQ(Loads(), 0u);
	EXPECT_EQ(myCurrentSave, u"First");
	QI_Time::ourCurrentTime = 10.75f;
	EXPECT_TRUE(ChooseRow(0));
	EXPECT_EQ(Loads(), 1u);
	EXPECT_EQ(myCurrentSave, u"Second");
	EXPECT_EQ(Button("myButton_Load")->GetState(), QG_Widget::STATE_DISABLED);
	// The load button loads the selected save too.
	QI_Time::ourCurrentTime = 20.0f;
	EXPECT_TRUE(ChooseRow(2));
	Click("myButton_Load");
	EXPECT_EQ(Loads(), 2u);
	EXPECT_EQ(myCurrentSave, u"Oldest");
}

// The save being played gets the notice (OK only) and stays; another save is
// asked about: No keeps it, Yes deletes it and its file.
TEST_F(TVNP_LoadGameHandlerTest, ThePlayedSaveShowsTheNoticeAndAnotherIsDeletedOnYes)
{
	ASSERT_EQ(Row(1), u"First");
	Click("myButton_Delete");
	ASSERT_EQ(myQuestions->GetQueuedCount(), 1);
	EXPECT_EQ(myPage->GetPendingQuestion(), TVNP_LoadGameHandler::QUESTION_CURRENT_SAVE);
	EXPECT_EQ(myQuestions->GetFrontKind(2), TVNVORN_GenericQuestion::KIND_OK);
	EXPECT_EQ(myQuestions->GetFrontKind(0), TVNVORN_GenericQuestion::KIND_NONE);
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_OK);
	EXPECT_EQ(myList->GetItemCount(), 3);

	QI_Time::ourCurrentTime = 30.0f;
	ASSERT_TRUE(ChooseRow(2));
	const std::string file = mySaves.FindSaveGame(u"Oldest")->myFilePath.GetText();
	for (const s32 answer : { s32(TVNVORN_GenericQuestion::KIND_NO), s32(TVNVORN_GenericQuestion::KIND_YES) })
	{
		Click("myButton_Delete");
		ASSERT_EQ(myQuestions->GetQueuedCount(), 1);
		EXPECT_EQ(myPage->GetPendingQuestion(), TVNP_LoadGameHandler::QUESTION_DELETE);
		EXPECT_EQ(myQuestions->GetFrontKind(0), TVNVORN_GenericQuestion::KIND_YES);
		myQuestions->Answer(answer);
		EXPECT_EQ(myPage->GetPendingQuestion(), TVNP_LoadGameHandler::QUESTION_NONE);
	}
	ASSERT_EQ(myList->GetItemCount(), 2) << myLog.Joined();
	EXPECT_EQ(Row(0), u"Second");
	EXPECT_EQ(Row(1), u"First");
	EXPECT_EQ(mySaves.FindSaveGame(u"Oldest"), nullptr);
	std::string path = file;
	std::replace(path.begin(), path.end(), '\\', '/');
	EXPECT_FALSE(std::filesystem::exists(path));
}

// A save record whose file names a place outside the save folder keeps its
// file: the deletion is refused with its line and the save stays listed.
TEST_F(TVNP_LoadGameHandlerTest, ASaveWhoseFileLiesOutsideTheFolderIsNotDeleted)
{
	const std::string outside = myTemp.Path() + "/keep.txt";
	TestTempFolder::Write(outside, "precious");
	for (const std::string& path : { outside, myFolder + "/../keep.txt" })
	{
		mySaves.FindSaveGame(u"Oldest")->myFilePath = path.c_str();
		QI_Time::ourCurrentTime += 5.0f;
		ASSERT_TRUE(ChooseRow(2));
		ASSERT_EQ(Row(2), u"Oldest");
		Click("myButton_Delete");
		myQuestions->Answer(TVNVORN_GenericQuestion::KIND_YES);
		EXPECT_TRUE(myLog.Contains("CODETEAM: Failed to delete save game")) << path;
		EXPECT_TRUE(std::filesystem::exists(outside)) << path;
		EXPECT_NE(mySaves.FindSaveGame(u"Oldest"), nullptr) << path;
	}
}
