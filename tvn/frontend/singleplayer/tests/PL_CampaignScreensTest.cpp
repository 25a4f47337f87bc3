// The campaign screens beside the new-campaign screen and the save list, on
// the demo's front-end GUI with a profile of the demo campaigns: the
// resume screen with the notice of the larger campaign set; the cinematics;
// my campaign with its missions, medals and replay; the
// medal pages; the custom missions. (Every screen activating on its GUI
// is the screen set's test, PL_FrontEndGuisTest.)
#include "PL_CampaignScreenTestSupport.h"

#include "PL_SinglePlayerCampaign_MedalsHandler.h"
#include "PL_SinglePlayerCampaign_MyCampaignHandler.h"
#include "PL_SinglePlayerCinematicsHandler.h"
#include "PL_SinglePlayerRecommendNewCampaignHandler.h"
#include "PL_SinglePlayerCustomMissionHandler.h"
#include "PL_SinglePlayerResumeHandler.h"

#include "PLCO_MissionMetaInfo.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QG_Video.h"
#include "TVNO_MapList.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
	class PL_CampaignScreensTest : public PL_CampaignScreenTest::Fixture
	{
	protected:
		void SetUp() override
		{
			PL_CampaignScreenTest::Fixture::SetUp();
			myProfile->SetCampaignName(u"Coast");
		}
		bool Enabled(const char* aGui, const char* aWidget) { return State(aGui, aWidget) == QG_Widget::STATE_NORMAL; }
		// Campaign 0 current with its mission finished and the mission's
		// second medal earned.
		PLCO_Campaign& FinishedFirstCampaign()
		{
			EXPECT_TRUE(myProfile->SetCurrentCampaign(0));
			PLCO_Campaign& campaign = *myProfile->GetCurrentCampaign();
			campaign.SetProgressIndex(1);
			const PLCO_Campaign::Item* mission = campaign.GetItemSet().GetItem(1);
			EXPECT_EQ(2, mission->myMedals.Count());
			campaign.GetEarnedMedalIds().Add(mission->myMedals[1].myId);
			return campaign;
		}
	};

	std::string locNarrow(const char16_t* aText)
	{
		QC_Str<char> text;
		QC_WideToUtf8(text, aText);
		return text.GetText();
	}
}

// Resume is enabled only while the current campaign save exists; a press
// loads it and posts the campaign event for its next step, and the button
// stays disabled until the next activation.
TEST_F(PL_CampaignScreensTest, ResumeLoadsTheCurrentSaveOnce)
{
	PL_SinglePlayerResumeHandler screen(myContext);
	ASSERT_TRUE(Activate("Singleplayer_ResumeCampaign")) << myLog.Joined();
	ASSERT_TRUE(screen.Update());
	EXPECT_FALSE(Enabled("Singleplayer_ResumeCampaign", "myButton_Resume"));

	ASSERT_TRUE(mySaves->Save(u"Autosave", false, nullptr, 3, 0, nullptr, nullptr, myProfile->GetCampaigns().GetCampaign(0)))
		<< myLog.Joined();
	myCurrentSaveName = u"Autosave";
	ASSERT_TRUE(screen.Update());
	EXPECT_TRUE(Enabled("Singleplayer_ResumeCampaign", "myButton_Resume"));
	Send(screen, "myButton_Resume", PL_FrontEndWidgets::FLAG_PRESSED);
	EXPECT_EQ(EVENT_SET_CAMPAIGN_STATE, myNavigator.GetEvent()) << myLog.Joined();
	EXPECT_EQ(3, myProfile->GetLastSelectedDifficulty());
	EXPECT_EQ(3, mySettings.myDifficultyLevel);
	EXPECT_EQ(0, myProfile->GetCurrentCampaignIndex());
	EXPECT_EQ(myProfile->GetNextItemForSaveGame(u"Autosave"), myNavigator.myCampaignStep);
	ASSERT_TRUE(screen.Update());
	EXPECT_FALSE(Enabled("Singleplayer_ResumeCampaign", "myButton_Resume"));
	myNavigator.SetEvent(EVENT_OK);
	Send(screen, "myButton_Resume", PL_FrontEndWidgets::FLAG_PRESSED);
	EXPECT_EQ(EVENT_OK, myNavigator.GetEvent());

	ASSERT_TRUE(myManager->DeactivateGui(Id("Singleplayer_ResumeCampaign")));
	ASSERT_TRUE(Activate("Singleplayer_ResumeCampaign"));
	ASSERT_TRUE(screen.Update());
	EXPECT_TRUE(Enabled("Singleplayer_ResumeCampaign", "myButton_Resume"));
}

// The finished mission is listed; its second medal, the one earned, shows
// on the first medal button with its name, the second button stays blank
// and disabled, the third hidden. Replay starts at the cutscene before the
// campaign's first mission at the difficulty chosen, once.
TEST_F(PL_CampaignScreensTest, MyCampaignListsTheMissionsWithTheirMedalsAndReplaysOnce)
{
	PLCO_Campaign& campaign = FinishedFirstCampaign();
	PL_SinglePlayerCampaign_MyCampaignHandler screen(myContext);
	ASSERT_TRUE(Activate("Singleplayer_MyCampaign")) << myLog.Joined();
	QG_TextList* missions = Widget<QG_TextList>("Singleplayer_MyCampaign", "myTextList_ListOfMissions");
	ASSERT_EQ(1, missions->GetItemCount());
	EXPECT_EQ(0, missions->GetSelectedIndex());
	const PLCO_Campaign::Item* mission = campaign.GetItemSet().GetItem(1);
	EXPECT_EQ(intptr_t(mission), missions->GetItemData(0));
	EXPECT_TRUE(Enabled("Singleplayer_MyCampaign", "myButton_Medal_1"));
	EXPECT_EQ(locNarrow(mission->myMedals[1].myName.GetText()),
		locNarrow(Widget<QG_TextLabel>("Singleplayer_MyCampaign", "myText_MedalName_1")->GetText()));
	EXPECT_EQ(QG_Widget::STATE_DISABLED, State("Singleplayer_MyCampaign", "myButton_Medal_2"));
	EXPECT_EQ(QG_Widget::STATE_HIDDEN, State("Singleplayer_MyCampaign", "myButton_Medal_3"));
	EXPECT_TRUE(Enabled("Singleplayer_MyCampaign", "myButton_Replay"));

	ASSERT_TRUE(Widget<QG_ComboBox>("Singleplayer_MyCampaign", "myDropDown_Difficulty")->SetSelectedIndex(3));
	Send(screen, "myButton_Replay", PL_FrontEndWidgets::FLAG_ACTIVATED);
	EXPECT_EQ(EVENT_SET_CAMPAIGN_STATE, myNavigator.GetEvent());
	EXPECT_EQ(campaign.GetItemSet().GetItem(0), myNavigator.myCampaignStep);
	EXPECT_EQ(3, mySettings.myDifficultyLevel);
	myNavigator.SetEvent(EVENT_OK);
	Send(screen, "myButton_Replay", PL_FrontEndWidgets::FLAG_ACTIVATED);
	EXPECT_EQ(EVENT_OK, myNavigator.GetEvent());

	// Past the opening cutscene only, the list holds the mission to play
	// next.
	campaign.SetProgressIndex(0);
	ASSERT_TRUE(myManager->DeactivateGui(Id("Singleplayer_MyCampaign")));
	ASSERT_TRUE(Activate("Singleplayer_MyCampaign"));
	ASSERT_EQ(1, missions->GetItemCount());
	EXPECT_EQ(intptr_t(mission), missions->GetItemData(0));
}

// Each of a faction's missions takes as many buttons as it has medals; an
// earned medal's button is enabled at its own place. The second faction is
// offered only beyond the first campaign entry.
TEST_F(PL_CampaignScreensTest, TheMedalPagesShowTheEarnedMedalsOfTheirFaction)
{
	FinishedFirstCampaign();
	PL_SinglePlayerCampaign_MedalsHandler first(myContext, 0);
	PL_SinglePlayerCampaign_MedalsHandler second(myContext, 1);
	ASSERT_TRUE(Activate("Singleplayer_Medals")) << myLog.Joined();
	EXPECT_EQ(12, first.GetMedalButtonCount());
	EXPECT_EQ(QG_Widget::STATE_DISABLED, State("Singleplayer_Medals", "myButton_Medal_1"));
	EXPECT_EQ(QG_Widget::STATE_NORMAL, State("Singleplayer_Medals", "myButton_Medal_2"));
	EXPECT_EQ(QG_Widget::STATE_DISABLED, State("Singleplayer_Medals", "myButton_Medal_3"));
	EXPECT_EQ(1, Widget<QG_ComboBox>("Singleplayer_Medals", "myDropDown_Campaign")->GetItemCount());

	ASSERT_TRUE(myProfile->SetCurrentCampaign(1));
	PLCO_Campaign& inland = *myProfile->GetCurrentCampaign();
	inland.GetEarnedMedalIds().Add(inland.GetItemSet().GetItem(0)->myMedals[0].myId);
	ASSERT_TRUE(Activate("Singleplayer_Medals2")) << myLog.Joined();
	EXPECT_EQ(QG_Widget::STATE_NORMAL, State("Singleplayer_Medals2", "myButton_Medal_1"));
	EXPECT_EQ(QG_Widget::STATE_DISABLED, State("Singleplayer_Medals2", "myButton_Medal_2"));
	QG_ComboBox* factions = Widget<QG_ComboBox>("Singleplayer_Medals2", "myDropDown_Campaign");
	EXPECT_EQ(2, factions->GetItemCount());
	EXPECT_EQ(1, factions->GetSelectedIndex());
}

// Without custom maps nothing is selected, no briefing shows and Play is
// disabled and plays nothing; with the harbor as a custom map it is
// selected with its briefing, and Play starts it outside any campaign.
TEST_F(PL_CampaignScreensTest, ACustomMissionIsPlayedFromTheList)
{
	TVNO_MapList maps;
	myContext.myCustomMaps = &maps;
	PL_SinglePlayerCustomMissionHandler screen(myContext);
	ASSERT_TRUE(Activate("Singleplayer_CustomMission")) << myLog.Joined();
	QG_TextList* briefing = Widget<QG_TextList>("Singleplayer_CustomMission", "myTextListMissionBriefing");
	EXPECT_EQ(0, briefing->GetItemCount());
	EXPECT_FALSE(Enabled("Singleplayer_CustomMission", "PlayMissionButton"));
	Send(screen, "PlayMissionButton", PL_FrontEndWidgets::FLAG_ACTIVATED);
	EXPECT_EQ(EVENT_OK, myNavigator.GetEvent());
	ASSERT_TRUE(myManager->DeactivateGui(Id("Singleplayer_CustomMission")));

	PLCO_MissionMetaInfo* harbor = maps.FindOrAddMap("maps/harbor/harbor.ice");
	ASSERT_NE(nullptr, harbor) << myLog.Joined();
	ASSERT_TRUE(Activate("Singleplayer_CustomMission"));
	EXPECT_EQ(0, Widget<QG_TextList>("Singleplayer_CustomMission", "myCustomMissionList")->GetSelectedIndex());
	ASSERT_EQ(1, briefing->GetItemCount());
	EXPECT_TRUE(Enabled("Singleplayer_CustomMission", "PlayMissionButton"));
	Send(screen, "PlayMissionButton", PL_FrontEndWidgets::FLAG_ACTIVATED);
	EXPECT_EQ(EVENT_SET_PLAY_STATE, myNavigator.GetEvent());
	EXPECT_EQ(std::string(harbor->GetMapFile()), mySettings.myMapName);
	EXPECT_EQ(nullptr, myNavigator.myCampaignStep);
	EXPECT_EQ(s32(TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER), mySettings.myPlayType);
}

// With the larger campaign set installed and the first campaign current,
// the resume screen shows the notice over itself: Escape closes it
// unanswered (it comes back), continuing the old campaign closes it for
// good (the profile remembers), and starting the new one asks for the
// new-campaign screen as well.
TEST_F(PL_CampaignScreensTest, TheNewCampaignIsRecommendedUntilAnswered)
{
	PL_SinglePlayerResumeHandler resume(myContext);
	PL_SinglePlayerRecommendNewCampaignHandler notice(myContext);
	ASSERT_TRUE(myProfile->SetCurrentCampaign(0));
	ASSERT_TRUE(Activate("Singleplayer_ResumeCampaign")) << myLog.Joined();
	EXPECT_FALSE(IsActive("Singleplayer_RecommendNewCampaign"));
	ASSERT_TRUE(myManager->DeactivateGui(Id("Singleplayer_ResumeCampaign")));

	TestTempFolder::Write("ironfall.dat", "");
	ASSERT_TRUE(Activate("Singleplayer_ResumeCampaign")) << myLog.Joined();
	ASSERT_TRUE(IsActive("Singleplayer_RecommendNewCampaign")) << myLog.Joined();
	Send(notice, "Message", PL_FrontEndWidgets::FLAG_ESCAPE);
	EXPECT_FALSE(IsActive("Singleplayer_RecommendNewCampaign"));
	EXPECT_FALSE(myProfile->GetSADetectedFlag());

	ASSERT_TRUE(myManager->DeactivateGui(Id("Singleplayer_ResumeCampaign")));
	ASSERT_TRUE(Activate("Singleplayer_ResumeCampaign"));
	ASSERT_TRUE(IsActive("Singleplayer_RecommendNewCampaign"));
	Send(notice, "myButton_ContinueOldCampaign", PL_FrontEndWidgets::FLAG_PRESSED);
	EXPECT_FALSE(IsActive("Singleplayer_RecommendNewCampaign"));
	EXPECT_TRUE(myProfile->GetSADetectedFlag());
	ASSERT_TRUE(myManager->DeactivateGui(Id("Singleplayer_ResumeCampaign")));
	ASSERT_TRUE(Activate("Singleplayer_ResumeCampaign"));
	EXPECT_FALSE(IsActive("Singleplayer_RecommendNewCampaign"));
	std::filesystem::remove("ironfall.dat");
}

// The first campaign's opening cutscene, reached, fills the first slot with
// its name (its movie, missing from the demo, is logged and not shown); the
// other slots stay hidden. The pointer over the slot lets its preview play,
// away from it the preview pauses again; activating it plays the cutscene.
// The second campaign's closing cutscene is left off the screen by its data.
TEST_F(PL_CampaignScreensTest, TheCinematicsShowTheCutscenesReached)
{
	PLCO_Campaign& campaign = FinishedFirstCampaign();
	PL_SinglePlayerCinematicsHandler screen(myContext);
	ASSERT_TRUE(Activate("Singleplayer_Cinematics")) << myLog.Joined();
	EXPECT_EQ(campaign.GetItemSet().GetItem(0), screen.GetSlotItem(0));
	EXPECT_EQ(nullptr, screen.GetSlotItem(1));
	EXPECT_EQ("Fog on the Coast",
		locNarrow(Widget<QG_TextLabel>("Singleplayer_Cinematics", "myText_CinematicIntro000")->GetText()));
	EXPECT_TRUE(Enabled("Singleplayer_Cinematics", "myVideo_Cinematic000"));
	EXPECT_TRUE(Enabled("Singleplayer_Cinematics", "myPlate_HeaderBG000"));
	EXPECT_EQ(QG_Widget::STATE_HIDDEN, State("Singleplayer_Cinematics", "myVideo_Cinematic001"));
	EXPECT_EQ(QG_Widget::STATE_HIDDEN, State("Singleplayer_Cinematics", "myText_CinematicIntro019"));

	QG_Video* preview = Widget<QG_Video>("Singleplayer_Cinematics", "myVideo_Cinematic000");
	Send(screen, "myVideo_Cinematic000", QG_Event::FLAG_POINTER_OVER);
	ASSERT_TRUE(screen.Update());
	EXPECT_FALSE(preview->myPausedFlag);
	ASSERT_TRUE(screen.Update());
	EXPECT_TRUE(preview->myPausedFlag);
	Send(screen, "myVideo_Cinematic001", PL_FrontEndWidgets::FLAG_ACTIVATED);
	EXPECT_EQ(EVENT_OK, myNavigator.GetEvent());
	Send(screen, "myVideo_Cinematic000", PL_FrontEndWidgets::FLAG_ACTIVATED);
	EXPECT_EQ(EVENT_SET_CUTSCENE_STATE, myNavigator.GetEvent());
	EXPECT_EQ(campaign.GetItemSet().GetItem(0), myNavigator.myCampaignStep);
	EXPECT_EQ(s32(TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER), mySettings.myPlayType);

	ASSERT_TRUE(myManager->DeactivateGui(Id("Singleplayer_Cinematics")));
	ASSERT_TRUE(myProfile->SetCurrentCampaign(1));
	myProfile->GetCurrentCampaign()->SetProgressIndex(1);
	ASSERT_TRUE(Activate("Singleplayer_Cinematics"));
	EXPECT_EQ(nullptr, screen.GetSlotItem(0));
	EXPECT_EQ(QG_Widget::STATE_HIDDEN, State("Singleplayer_Cinematics", "myVideo_Cinematic000"));
}
