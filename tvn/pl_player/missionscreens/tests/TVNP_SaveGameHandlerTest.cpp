// The in-game save pop-up of the harbor's single-player mission over the
// demo's GUI and a save folder of two saves: the list newest first with the
// save being played selected; a new name saved in two frames (thumbnail,
// then file), listed first and selected, the save being played and the
// match marked saved; an existing name asked first, only Yes overwriting;
// the save being played only gets a notice on Delete, another is deleted on
// Yes; a save that cannot be written is logged and changes nothing; a
// screen destroyed with its question up withdraws it.
#include "TVNP_MissionScreensTestSupport.h"

#include "PLCO_Profile.h"
#include "PLP_Objectives.h"
#include "PLP_UIHandler.h"
#include "QC_StrConvert.h"
#include "QG_EditableText.h"
#include "QG_MultiColumnTextList.h"
#include "TVNO_SaveGameManager.h"
#include "TVNP_SaveGameHandler.h"
#include "TestTempFolder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	s32 locSaveClock[6] = { 2026, 12, 30, 10, 0, 0 };
	void locReadSaveClock(s32* aDateOut)
	{
		std::copy(std::begin(locSaveClock), std::end(locSaveClock), aDateOut);
	}

	class TVNP_SaveGameHandlerTest : public TVNP_MissionScreensTest
	{
	protected:
		void SetUp() override
		{
			TVNP_MissionScreensTest::SetUp();
			TVNO_SaveGameManager::SetLocalTimeReader(locReadSaveClock);
			myFolder = myTemp.Path() + "/saves";
			ASSERT_TRUE(mySaves.Init(myFolder.c_str(), u"Autosave"));
			mySaves.SetCampaignName(u"Owner");
			for (const auto& [name, minute] : { std::pair(u"First", 10), std::pair(u"Second", 20) })
			{
				locSaveClock[4] = minute;
				ASSERT_TRUE(mySaves.Save(name, false, nullptr, 0, 0, nullptr, nullptr, nullptr)) << myLog.Joined();
			}
			locSaveClock[4] = 30;
			myCurrentSave = u"First";
			PLP_Player& view = StartMatch(false);
			PLP_PlayerTestAccess::SetCampaignState(view, &mySaves, &myCurrentSave);
			ASSERT_NE(view.GetSaveGameScreen(), nullptr);
			ASSERT_TRUE(Open("Ingame_SavePopup")) << myLog.Joined();
			myList = view.GetSaveGameScreen()->GetList();
			ASSERT_NE(myList, nullptr);
		}
		void TearDown() override
		{
			TVNP_MissionScreensTest::TearDown();
			TVNO_SaveGameManager::SetLocalTimeReader(nullptr);
		}
		std::u16string Row(s32 aRow) const
		{
			const auto* save = reinterpret_cast<const TVNO_SaveGameManager::SaveGame*>(myList->GetItemData(aRow));
			return save ? std::u16string(save->mySaveName.GetText()) : u"";
		}
		QG_TextInput& Input() { return *Widget<QG_TextInput>("Ingame_SavePopup", "myTextInput_SaveGame"); }
		std::u16string Typed() { return Input().GetText() ? Input().GetText() : u""; }
		// The name typed and Save pressed.
		void SaveAs(const char16_t* aName)
		{
			Input().SetText(aName);
			ASSERT_TRUE(myView->GetSaveGameScreen()->Update());
			Send("Ingame_SavePopup", "myButton_Save", QG_Event::FLAG_BUTTON_DOWN);
		}
		// The view's next two frames of the save.
		void SaveFrames()
		{
			myView->GetSaveGameScreen()->UpdateSave();
			myView->GetSaveGameScreen()->UpdateSave();
		}

		TestTempFolder myTemp;
		std::string myFolder;
		TVNO_SaveGameManager mySaves;
		std::u16string myCurrentSave;
		QG_MultiColumnTextList* myList = nullptr;
	};
}

// The list, newest first with the save being played selected and its name
// in the input; an empty name disables Save and Enter does nothing; a new
// name is written a frame after its thumbnail, listed first and selected.
TEST_F(TVNP_SaveGameHandlerTest, ANewSaveIsWrittenInTwoFramesListedFirstAndSelected)
{
	ASSERT_EQ(myList->GetItemCount(), 2);
	EXPECT_EQ(Row(0), u"Second");
	EXPECT_EQ(Row(1), u"First");
	EXPECT_EQ(myList->GetSelectedIndex(), 1);
	EXPECT_EQ(Typed(), u"First");
	QC_Str<char16_t> line;
	ASSERT_TRUE(myList->GetItemText(0, line));
	EXPECT_TRUE(line == u"Second\x08 \x08" u"2026-12-30 10:20.00");

	Input().SetText(u"");
	ASSERT_TRUE(myView->GetSaveGameScreen()->Update());
	EXPECT_EQ(Widget("Ingame_SavePopup", "myButton_Save")->GetState(), QG_Widget::STATE_DISABLED);
	Send("Ingame_SavePopup", "myTextInput_SaveGame", QG_Event::FLAG_ENTER);
	EXPECT_FALSE(myView->GetSaveGameScreen()->IsSaving());

	SaveAs(u"Harbor evening");
	EXPECT_EQ(myQuestions->GetQueuedCount(), 0);
	ASSERT_TRUE(myView->GetSaveGameScreen()->IsSaving());
	myView->GetSaveGameScreen()->UpdateSave();
	EXPECT_EQ(mySaves.FindSaveGame(u"Harbor evening"), nullptr);
	myView->GetSaveGameScreen()->UpdateSave();
	ASSERT_NE(mySaves.FindSaveGame(u"Harbor evening"), nullptr) << myLog.Joined();
	EXPECT_FALSE(myView->GetSaveGameScreen()->IsSaving());
	ASSERT_EQ(myList->GetItemCount(), 3);
	EXPECT_EQ(Row(0), u"Harbor evening");
	EXPECT_EQ(myList->GetSelectedIndex(), 0);
	EXPECT_EQ(myCurrentSave, u"Harbor evening");
	EXPECT_TRUE(myView->GetUIHandler()->IsGameSaved());
}

// An existing name is asked first: No keeps the old save, Yes writes it
// anew.
TEST_F(TVNP_SaveGameHandlerTest, AnExistingNameIsAskedFirstAndOnlyYesOverwrites)
{
	const s32 firstDate = mySaves.FindSaveGame(u"First")->myDate[4];
	for (const s32 answer : { s32(TVNVORN_GenericQuestion::KIND_NO), s32(TVNVORN_GenericQuestion::KIND_YES) })
	{
		SaveAs(u"First");
		ASSERT_EQ(myQuestions->GetQueuedCount(), 1);
		EXPECT_EQ(myView->GetSaveGameScreen()->GetPendingQuestion(), TVNP_SaveGameHandler::QUESTION_OVERWRITE);
		EXPECT_EQ(myQuestions->GetFrontKind(0), TVNVORN_GenericQuestion::KIND_YES);
		EXPECT_EQ(myQuestions->GetFrontKind(2), TVNVORN_GenericQuestion::KIND_NO);
		myQuestions->Answer(answer);
		EXPECT_EQ(myView->GetSaveGameScreen()->GetPendingQuestion(), TVNP_SaveGameHandler::QUESTION_NONE);
		SaveFrames();
	}
	ASSERT_NE(mySaves.FindSaveGame(u"First"), nullptr);
	EXPECT_NE(mySaves.FindSaveGame(u"First")->myDate[4], firstDate);
	EXPECT_EQ(myList->GetItemCount(), 2);
	EXPECT_EQ(Row(0), u"First");
}

// Delete: the save being played gets the notice with no confirming answer;
// another save goes on Yes only.
TEST_F(TVNP_SaveGameHandlerTest, TheSaveBeingPlayedIsNeverDeletedAnotherOnYesOnly)
{
	Send("Ingame_SavePopup", "myButton_Delete", QG_Event::FLAG_BUTTON_DOWN);
	ASSERT_EQ(myQuestions->GetQueuedCount(), 1);
	EXPECT_EQ(myView->GetSaveGameScreen()->GetPendingQuestion(), TVNP_SaveGameHandler::QUESTION_CURRENT_SAVE);
	EXPECT_EQ(myQuestions->GetFrontKind(0), TVNVORN_GenericQuestion::KIND_NONE);
	myQuestions->Answer(TVNVORN_GenericQuestion::KIND_YES);
	EXPECT_NE(mySaves.FindSaveGame(u"First"), nullptr);

	for (const s32 answer : { s32(TVNVORN_GenericQuestion::KIND_NO), s32(TVNVORN_GenericQuestion::KIND_YES) })
	{
		Choose("Ingame_SavePopup", "myMultiColumn_SavedGames", 0);
		EXPECT_EQ(Typed(), u"Second");
		Send("Ingame_SavePopup", "myButton_Delete", QG_Event::FLAG_BUTTON_DOWN);
		EXPECT_EQ(myView->GetSaveGameScreen()->GetPendingQuestion(), TVNP_SaveGameHandler::QUESTION_DELETE);
		myQuestions->Answer(answer);
		EXPECT_EQ(mySaves.FindSaveGame(u"Second") != nullptr, answer == TVNVORN_GenericQuestion::KIND_NO);
	}
	EXPECT_EQ(myList->GetItemCount(), 1);
}

// A save folder that refuses the file: the failure is logged, the save
// being played stays and the match is not marked saved.
TEST_F(TVNP_SaveGameHandlerTest, ASaveThatCannotBeWrittenLeavesTheFlagClearAndIsLogged)
{
	// A plain file where the save folder was: no file can go in it, for
	// any user.
	std::filesystem::remove_all(myFolder);
	{
		std::FILE* blocker = std::fopen(myFolder.c_str(), "wb");
		ASSERT_NE(blocker, nullptr);
		std::fclose(blocker);
	}
	SaveAs(u"Harbor evening");
	SaveFrames();
	EXPECT_TRUE(myLog.Contains("CODETEAM: Failed to save save game Harbor evening")) << myLog.Joined();
	EXPECT_EQ(myCurrentSave, u"First");
	EXPECT_FALSE(myView->GetUIHandler()->IsGameSaved());
	EXPECT_FALSE(myView->GetSaveGameScreen()->IsSaving());
}

// The match ends with the overwrite question up: the question goes with the
// screen, no answer reaches it.
TEST_F(TVNP_SaveGameHandlerTest, AScreenDestroyedWithItsQuestionUpWithdrawsIt)
{
	SaveAs(u"First");
	ASSERT_EQ(myQuestions->GetQueuedCount(), 1);
	myView.reset();
	EXPECT_EQ(myQuestions->GetQueuedCount(), 0);
}

// A save of the mission's objectives made through the pop-up loads back
// through the save manager's in-game load: the objectives are the same.
TEST_F(TVNP_SaveGameHandlerTest, ASaveMadeInThePopUpLoadsBackTheMissionAsItWas)
{
	using Objectives = PLP_Objectives;
	PLCO_Profile profile(&mySaves);
	ASSERT_TRUE(profile.LoadCampaigns("campaigns.ice")) << myLog.Joined();
	ASSERT_TRUE(profile.SetCurrentCampaign(0));
	mySaves.SetCampaignName(profile.GetCurrentCampaign()->GetName());
	PLP_Player::SetProfile(&profile);
	ASSERT_TRUE(myView->SetObjective(QC_HashString("holdThePier"), 3, true, -1, 0.0f, 0.0f, 0.0f,
		Objectives::OBJECTIVE_STATE_NEW, Objectives::OBJECTIVE_TYPE_PRIMARY));
	ASSERT_TRUE(myView->UpdateObjective(QC_HashString("holdThePier"), QC_HashString("holdThePier"), 2, true, -1, 0.0f, 0.0f,
		0.0f, Objectives::OBJECTIVE_TYPE_PRIMARY));
	ASSERT_TRUE(myView->SetObjective(QC_HashString("sinkTheBarge"), 0, true, -1, 0.0f, 0.0f, 0.0f,
		Objectives::OBJECTIVE_STATE_NEW, Objectives::OBJECTIVE_TYPE_SECONDARY));
	ASSERT_TRUE(myView->SetObjective(QC_HashString("sinkTheBarge"), 0, true, -1, 0.0f, 0.0f, 0.0f,
		Objectives::OBJECTIVE_STATE_COMPLETED, Objectives::OBJECTIVE_TYPE_SECONDARY));
	SaveAs(u"Harbor evening");
	SaveFrames();
	ASSERT_NE(mySaves.FindSaveGame(u"Harbor evening"), nullptr) << myLog.Joined();
	struct Kept
	{
		u32 myHash;
		s32 myType;
		s32 myState;
		u32 myCounter;
		u32 myTotal;
		bool operator==(const Kept&) const = default;
	};
	auto keptOf = [](const PLP_Player& aView) {
		std::vector<Kept> kept;
		for (s32 i = 0; i < aView.GetObjectives().GetCount(); ++i)
		{
			const Objectives::Objective& objective = *aView.GetObjectives().GetAt(i);
			kept.push_back({ objective.hashedName, objective.objectiveType, objective.objectiveState, objective.myCounter,
				objective.myTotalCount });
		}
		return kept;
	};
	const std::vector<Kept> saved = keptOf(*myView);
	ASSERT_EQ(saved.size(), 2u);

	myView.reset();
	ASSERT_EQ(mySaves.StartLoadingGame(profile, u"Harbor evening"), 2) << myLog.Joined();
	PLP_Player& loaded = LoadView(false);
	EXPECT_TRUE(mySaves.FinishLoad()) << myLog.Joined();
	EXPECT_TRUE(keptOf(loaded) == saved);
	PLP_Player::SetProfile(nullptr);
}
