// Creating a LAN server on the demo GUIs: the settings screen's defaults
// and rules, the harbor chosen with a PvsB set-up of two bots giving the
// host's play settings and rotation, the double clicks on the map lists
// (frame clock), one start per activation, and a start without any map.
#include "PL_MultiplayerTestSupport.h"

#include "PL_CreateMPScreenHandler.h"
#include "PL_LanCreateBots_AdvancedHandler.h"
#include "PL_LanCreateBots_EvenHandler.h"
#include "PL_LanCreateBots_NoneHandler.h"
#include "PL_LanCreateBots_PvsBHandler.h"

#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_EditableText.h"
#include "QG_TextList.h"

namespace
{
	const char* const locSettings = "New_VornholdServersCreate_ServerSettings";

	class PL_ServerSettingsTest : public PL_MultiplayerTest
	{
	protected:
		void SetUp() override
		{
			PL_MultiplayerTest::SetUp();
			if (HasFatalFailure())
				return;
			myScreen = &Make<PL_CreateMPScreenHandler>();
			Make<PL_LanCreateBots_NoneHandler>();
			Make<PL_LanCreateBots_EvenHandler>();
			Make<PL_LanCreateBots_PvsBHandler>();
			Make<PL_LanCreateBots_AdvancedHandler>();
		}
		PL_CreateMPScreenHandler::ServerSettingsScreenHandler& Settings() { return myScreen->myServerSettings; }
		template <class T>
		T* SettingsWidget(const char* aName)
		{
			return Widget<T>(locSettings, aName);
		}
		void Open()
		{
			ASSERT_TRUE(Activate("Create_Multiplayer")) << myLog.Joined();
			ASSERT_TRUE(IsActive(locSettings)) << myLog.Joined();
			ASSERT_TRUE(Settings().Update());
		}
		// The text of line aLine of a list of the settings screen.
		std::string Line(const char* aList, s32 aLine)
		{
			QC_Str<char16_t> text;
			QG_TextList* list = SettingsWidget<QG_TextList>(aList);
			return list && list->GetItemText(aLine, text) ? Utf8(text.GetText()) : "<none>";
		}
		// Chooses a line of a map list as a click on it does.
		void ChooseLine(const char* aList, s32 aLine)
		{
			SettingsWidget<QG_TextList>(aList)->SetSelectedIndex(aLine);
			ASSERT_TRUE(Send(Settings(), aList, QG_Event::FLAG_SELECTION_CHANGED));
		}
		s32 AvailableLineOf(const char16_t* aName)
		{
			QG_TextList* list = SettingsWidget<QG_TextList>("myTextList_AvailableMaps");
			for (s32 line = 0; line < list->GetItemCount(); ++line)
			{
				QC_Str<char16_t> text;
				if (list->GetItemText(line, text) && std::u16string(text.GetText()) == aName)
					return line;
			}
			return -1;
		}
		// A combo's line chosen as the GUI reports it.
		void Choose(QG_Handler& aHandler, const char* aGui, const char* aCombo, s32 anIndex)
		{
			ASSERT_TRUE(Widget<QG_ComboBox>(aGui, aCombo)->SetSelectedIndex(anIndex));
			ASSERT_TRUE(Send(aHandler, aCombo, QG_Event::FLAG_SELECTION_CHANGED | QG_Event::FLAG_PRESS_TAKEN));
		}

		PL_CreateMPScreenHandler* myScreen = nullptr;
	};

	TEST_F(PL_ServerSettingsTest, ActivationShowsTheDefaultsAndTheMaps)
	{
		ASSERT_NO_FATAL_FAILURE(Open());
		EXPECT_EQ(Utf8(SettingsWidget<QG_ComboBox>("myCombo_MaxPlayers")->GetText()), "16");
		EXPECT_EQ(Utf8(SettingsWidget<QG_ComboBox>("myCombo_RoundTime")->GetText()), "Normal");
		EXPECT_EQ(Utf8(SettingsWidget<QG_ComboBox>("myCombo_AutoEven")->GetText()), "No");
		EXPECT_EQ(State(locSettings, "myCheckBox_FPMMode"), QG_Widget::STATE_DISABLED);
		EXPECT_EQ(State(locSettings, "myButton_CreateServer"), QG_Widget::STATE_DISABLED) << "no server name";
		EXPECT_EQ(Label(SettingsWidget<QG_TextLabel>("myText_BotsAdded")), "No bots");
		// The maps from the last to the first, the first line shown.
		EXPECT_EQ(Line("myTextList_AvailableMaps", 0), Utf8(myMaps.GetMap(1)->GetName()));
		EXPECT_EQ(Line("myTextList_AvailableMaps", 1), Utf8(myMaps.GetMap(0)->GetName()));
		EXPECT_EQ(Label(SettingsWidget<QG_TextLabel>("myText_MapName")), "Map: " + Utf8(myMaps.GetMap(1)->GetName()));

		// A name enables create; a backslash typed goes in the same frame.
		SettingsWidget<QG_TextInput>("myTextInput")->SetText(u"My\\ server");
		ASSERT_TRUE(Settings().Update());
		EXPECT_EQ(Utf8(SettingsWidget<QG_TextInput>("myTextInput")->GetText()), "My server");
		EXPECT_EQ(State(locSettings, "myButton_CreateServer"), QG_Widget::STATE_NORMAL);

		// Four players allow FPM mode, which disables auto even.
		Choose(Settings(), locSettings, "myCombo_MaxPlayers", 1);
		ASSERT_TRUE(Settings().Update());
		EXPECT_EQ(State(locSettings, "myCheckBox_FPMMode"), QG_Widget::STATE_NORMAL);
		SettingsWidget<QG_CheckBox>("myCheckBox_FPMMode")->SetChecked(true);
		ASSERT_TRUE(Settings().Update());
		EXPECT_EQ(State(locSettings, "myCombo_AutoEven"), QG_Widget::STATE_DISABLED);
		Choose(Settings(), locSettings, "myCombo_MaxPlayers", 2);
		ASSERT_TRUE(Settings().Update());
		EXPECT_FALSE(SettingsWidget<QG_CheckBox>("myCheckBox_FPMMode")->IsChecked());
		EXPECT_EQ(State(locSettings, "myCombo_AutoEven"), QG_Widget::STATE_NORMAL);
	}

	TEST_F(PL_ServerSettingsTest, TheHarborWithTwoBotsGivesTheHostsSettings)
	{
		ASSERT_NO_FATAL_FAILURE(Open());
		SettingsWidget<QG_TextInput>("myTextInput")->SetText(u"Harbor LAN");
		SettingsWidget<QG_TextInput>("myTextInput_Password")->SetText(u"secret");
		Choose(Settings(), locSettings, "myCombo_RoundTime", 4);
		// The harbor double-clicked into the rotation.
		const s32 harbor = AvailableLineOf(myMaps.GetMap(0)->GetName());
		ASSERT_GE(harbor, 0);
		QI_Time::ourCurrentTime = 5.0f;
		ChooseLine("myTextList_AvailableMaps", harbor);
		Step(0.2f);
		ChooseLine("myTextList_AvailableMaps", harbor);
		EXPECT_EQ(Line("myTextList_SelectedMaps", 0), Utf8(myMaps.GetMap(0)->GetName()));
		EXPECT_EQ(Label(SettingsWidget<QG_TextLabel>("myText_MapMatchLength")), "Match length: 30 min")
			<< "Very long: twice the default game mode's 15 minutes";

		// Add bots opens the screen of the current mode (none); its mode combo
		// switches to players against bots, where two bots are chosen.
		ASSERT_TRUE(Click(Settings(), "myButton_AddBots"));
		ASSERT_TRUE(IsActive("MultiplayerLANCreateBots_None"));
		Choose(*PL_LanCreateBots_NoneHandler::GetInstance(), "MultiplayerLANCreateBots_None", "myCombo_BotMode", 2);
		EXPECT_FALSE(IsActive("MultiplayerLANCreateBots_None"));
		ASSERT_TRUE(IsActive("MultiplayerLANCreateBots_PvsB"));
		EXPECT_EQ(myBotOptions.myBotMode, TVNO_BotOptions::BOT_MODE_NONE) << "switching screens stores nothing";
		PL_LanCreateBots_PvsBHandler& pvsb = *PL_LanCreateBots_PvsBHandler::GetInstance();
		EXPECT_EQ(Widget<QG_ComboBox>("MultiplayerLANCreateBots_PvsB", "myCombo_NumberOfBots")->GetItemCount(), 8);
		Choose(pvsb, "MultiplayerLANCreateBots_PvsB", "myCombo_NumberOfBots", 1);
		Choose(pvsb, "MultiplayerLANCreateBots_PvsB", "myCombo_BotTeam", 1);
		ASSERT_TRUE(Click(pvsb, "myButton_OK"));
		EXPECT_EQ(myBotOptions.myBotMode, TVNO_BotOptions::BOT_MODE_PLAYERS_VS_BOTS);
		EXPECT_EQ(myBotOptions.myPvsBOptions.myNumBots, 2);
		EXPECT_EQ(myBotOptions.myPvsBOptions.mySideFlag, 1);
		ASSERT_TRUE(Settings().Update());
		EXPECT_EQ(Label(SettingsWidget<QG_TextLabel>("myText_BotsAdded")), "Bots enabled");

		// Create, twice: the game starts once.
		ASSERT_TRUE(Click(Settings(), "myButton_CreateServer"));
		EXPECT_EQ(myNavigator.GetEvent(), EVENT_SET_PLAY_STATE);
		myNavigator.SetEvent(EVENT_OK);
		ASSERT_TRUE(Click(Settings(), "myButton_CreateServer"));
		ASSERT_TRUE(Send(Settings(), nullptr, QG_Event::FLAG_ENTER));
		EXPECT_EQ(myNavigator.GetEvent(), EVENT_OK);

		EXPECT_EQ(mySettings.myPlayType, TVNO_GameSetup::PLAY_TYPE_MULTI_PLAYER_HOST);
		EXPECT_EQ(mySettings.myMapName, myMaps.GetMap(0)->GetMapFile());
		EXPECT_EQ(mySettings.myMaxPlayers, 16);
		EXPECT_FLOAT_EQ(mySettings.myGameLengthFactor, 2.0f);
		EXPECT_EQ(std::u16string(mySettings.myGameName), u"Harbor LAN");
		EXPECT_EQ(std::u16string(mySettings.myJoinPassword), u"secret");
		EXPECT_EQ(mySettings.myHostPort, 48000);
		EXPECT_EQ(mySettings.myBotMode, TVNO_BotOptions::BOT_MODE_PLAYERS_VS_BOTS);
		EXPECT_FALSE(mySettings.myFPMModeFlag);
		EXPECT_FALSE(mySettings.myTeamBalanceFlag);
		EXPECT_TRUE(mySuspendedFlag);
		ASSERT_EQ(Settings().myMapRotation.GetCount(), 1);
		EXPECT_EQ(Settings().myMapRotation.GetMap(0), myMaps.GetMap(0));
		EXPECT_FALSE(IsActive("Create_Multiplayer")) << "every GUI closes for the match";
	}

	// Hosting online, the settings page is raised over the online screens'
	// frame: each bots screen it opens (and the one its mode combo switches
	// to) lies over the page, or the frame would hide it and take its clicks.
	TEST_F(PL_ServerSettingsTest, TheBotsScreensLieOverARaisedSettingsPage)
	{
		ASSERT_NO_FATAL_FAILURE(Open());
		ASSERT_TRUE(myManager->RaiseGui(Id(locSettings)));
		const auto position = [&](const char* aGui) {
			s32 at = -1;
			return myManager->FindActiveGui(Id(aGui), &at) ? at : -1;
		};
		ASSERT_TRUE(Click(Settings(), "myButton_AddBots"));
		EXPECT_GT(position("MultiplayerLANCreateBots_None"), position(locSettings));
		Choose(*PL_LanCreateBots_NoneHandler::GetInstance(), "MultiplayerLANCreateBots_None", "myCombo_BotMode", 2);
		EXPECT_GT(position("MultiplayerLANCreateBots_PvsB"), position(locSettings));
	}

	TEST_F(PL_ServerSettingsTest, TheMapListsFollowClicksAndButtons)
	{
		ASSERT_NO_FATAL_FAILURE(Open());
		QI_Time::ourCurrentTime = 1.0f;
		// Two clicks on different lines do not add; Add does.
		ChooseLine("myTextList_AvailableMaps", 0);
		Step(0.1f);
		ChooseLine("myTextList_AvailableMaps", 1);
		EXPECT_EQ(SettingsWidget<QG_TextList>("myTextList_SelectedMaps")->GetItemCount(), 0);
		ASSERT_TRUE(Click(Settings(), "myButton_AddMap"));
		ChooseLine("myTextList_AvailableMaps", 0);
		ASSERT_TRUE(Click(Settings(), "myButton_AddMap"));
		ASSERT_TRUE(Click(Settings(), "myButton_AddMap"));
		QG_TextList* selected = SettingsWidget<QG_TextList>("myTextList_SelectedMaps");
		ASSERT_EQ(selected->GetItemCount(), 3);
		const std::string first = Line("myTextList_AvailableMaps", 0);
		const std::string second = Line("myTextList_AvailableMaps", 1);
		// Up moves the selected line up.
		selected->SetSelectedIndex(1);
		ASSERT_TRUE(Click(Settings(), "myButton_MoveUp"));
		EXPECT_EQ(Line("myTextList_SelectedMaps", 0), first);
		EXPECT_EQ(Line("myTextList_SelectedMaps", 1), second);
		EXPECT_EQ(selected->GetSelectedIndex(), 0);
		ASSERT_TRUE(Settings().Update());
		EXPECT_EQ(State(locSettings, "myButton_MoveUp"), QG_Widget::STATE_DISABLED);
		// A double click removes one line, a third quick click no second one.
		Step(1.0f);
		ChooseLine("myTextList_SelectedMaps", 2);
		Step(0.1f);
		ChooseLine("myTextList_SelectedMaps", 2);
		ASSERT_EQ(selected->GetItemCount(), 2);
		Step(0.1f);
		ChooseLine("myTextList_SelectedMaps", 1);
		EXPECT_EQ(selected->GetItemCount(), 2);
		ASSERT_TRUE(Click(Settings(), "myButton_ClearAll"));
		EXPECT_EQ(selected->GetItemCount(), 0);
		ASSERT_TRUE(Settings().Update());
		EXPECT_EQ(State(locSettings, "myButton_RemoveMap"), QG_Widget::STATE_DISABLED);
	}

	TEST_F(PL_ServerSettingsTest, CreateWithoutAnyMapStartsNothing)
	{
		myMaps.ReleaseMaps();
		myMaps.Init();
		ASSERT_NO_FATAL_FAILURE(Open());
		EXPECT_EQ(SettingsWidget<QG_TextList>("myTextList_AvailableMaps")->GetItemCount(), 0);
		SettingsWidget<QG_TextInput>("myTextInput")->SetText(u"Empty");
		ASSERT_TRUE(Settings().Update());
		ASSERT_TRUE(Click(Settings(), "myButton_CreateServer"));
		EXPECT_EQ(myNavigator.GetEvent(), EVENT_OK);
		EXPECT_EQ(mySettings.myPlayType, TVNO_GameSetup::PLAY_TYPE_NONE);
		EXPECT_EQ(Settings().myMapRotation.GetCount(), 0);
		ASSERT_TRUE(Settings().Update());
		EXPECT_EQ(State(locSettings, "myButton_CreateServer"), QG_Widget::STATE_DISABLED);
	}

	TEST_F(PL_ServerSettingsTest, RoundTimesGiveTheirFactors)
	{
		const f32 factors[] = {0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 1.0f, 1.0f};
		const s32 indexes[] = {0, 1, 2, 3, 4, -1, 5};
		for (u32 i = 0; i < 7; ++i)
			EXPECT_FLOAT_EQ(PL_CreateMPScreenHandler::ServerSettingsScreenHandler::GetRoundTimeFactor(indexes[i]), factors[i]);
	}
}
