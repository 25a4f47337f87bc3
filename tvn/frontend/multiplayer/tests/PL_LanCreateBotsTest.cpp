// The LAN bot screens on the demo GUIs: the stored choices shown, Escape
// keeping the options, Enter saving them; the advanced screen's team and
// total limits, removing a bot, and stored slots whose role or description
// index lies beyond the role list or the AI role descriptions.
#include "PL_MultiplayerTestSupport.h"

#include "PL_LanCreateBots_AdvancedHandler.h"
#include "PL_LanCreateBots_EvenHandler.h"
#include "PL_LanCreateBots_NoneHandler.h"
#include "PL_LanCreateBots_PvsBHandler.h"

#include "QG_Button.h"
#include "QG_ComboBox.h"

#include <string>

namespace
{
	const char* const locAdvanced = "MultiplayerLANCreateBots_Advanced";

	// The tests build a handler, open its screen with Activate, then compare the widgets with
	// myBotOptions, the stored choices. An edit counts as saved when it shows up there.
	class PL_LanCreateBotsTest : public PL_MultiplayerTest
	{
	protected:
		std::string ComboText(const char* aGui, const char* aCombo)
		{
			// A missing combo box yields a text that matches no expectation, so the check fails
			// with a readable message instead of dereferencing null.
			QG_ComboBox* combo = Widget<QG_ComboBox>(aGui, aCombo);
			return combo ? Utf8(combo->GetText()) : "<none>";
		}
		std::string Slot(u32 aTeam, u32 aSlot)
		{
			// Team and slot count from zero here, as in myEntries, but from one in the widget
			// names: Slot(1, 6) gives myButton_SelectedBot7_Team2.
			return "myButton_SelectedBot" + std::to_string(aSlot + 1) + "_Team" + std::to_string(aTeam + 1);
		}
	};

	// The same change is made twice, once left with Escape and once with Enter, so the way of
	// leaving is what decides whether the options change.
	TEST_F(PL_LanCreateBotsTest, EscapeKeepsTheOptionsAndEnterSavesThem)
	{
		PL_LanCreateBots_EvenHandler& even = Make<PL_LanCreateBots_EvenHandler>();
		myBotOptions.myAutoEvenTeamOptions.myPlayersPerTeam = 3;
		myBotOptions.myAutoEvenTeamOptions.mySecondSetting = 2;
		ASSERT_TRUE(Activate("MultiplayerLANCreateBots_Even")) << myLog.Joined();
		EXPECT_EQ(Widget<QG_ComboBox>("MultiplayerLANCreateBots_Even", "myCombo_MinimumPlayers")->GetItemCount(), 7);
		EXPECT_EQ(ComboText("MultiplayerLANCreateBots_Even", "myCombo_MinimumPlayers"), "3");
		EXPECT_EQ(ComboText("MultiplayerLANCreateBots_Even", "myCombo_BotDifficulty"), "Hard");
		EXPECT_EQ(ComboText("MultiplayerLANCreateBots_Even", "myCombo_BotMode"), "Auto");

		Widget<QG_ComboBox>("MultiplayerLANCreateBots_Even", "myCombo_MinimumPlayers")->SetSelectedIndex(6);
		// The event carries no widget name, so it reaches the handler as a key for the screen as a
		// whole.
		ASSERT_TRUE(Send(even, nullptr, QG_Event::FLAG_ESCAPE));
		EXPECT_FALSE(IsActive("MultiplayerLANCreateBots_Even"));
		EXPECT_EQ(myBotOptions.myAutoEvenTeamOptions.myPlayersPerTeam, 3);
		// The mode must stay untouched too, or a cancelled screen would still switch the bots on.
		EXPECT_EQ(myBotOptions.myBotMode, TVNO_BotOptions::BOT_MODE_NONE);

		ASSERT_TRUE(Activate("MultiplayerLANCreateBots_Even"));
		// The choice is made again so that Enter has a change to save, whatever the reopened
		// screen shows.
		Widget<QG_ComboBox>("MultiplayerLANCreateBots_Even", "myCombo_MinimumPlayers")->SetSelectedIndex(6);
		ASSERT_TRUE(Send(even, nullptr, QG_Event::FLAG_ENTER));
		EXPECT_FALSE(IsActive("MultiplayerLANCreateBots_Even"));
		// Index 6 is the seventh entry and stands for 7 players: the list counts from 1.
		EXPECT_EQ(myBotOptions.myAutoEvenTeamOptions.myPlayersPerTeam, 7);
		EXPECT_EQ(myBotOptions.myBotMode, TVNO_BotOptions::BOT_MODE_EVEN_TEAMS);
	}

	TEST_F(PL_LanCreateBotsTest, AdvancedBotsStopAtEightATeamAndFifteenInAll)
	{
		PL_LanCreateBots_AdvancedHandler& advanced = Make<PL_LanCreateBots_AdvancedHandler>();
		ASSERT_TRUE(Activate(locAdvanced)) << myLog.Joined();
		EXPECT_EQ(ComboText(locAdvanced, "myCombo_BotDifficulty_Team1"), "Normal");
		for (int bot = 0; bot < 8; ++bot)
			ASSERT_TRUE(Click(advanced, "myButton_Infantry_Team1"));
		EXPECT_EQ(State(locAdvanced, "myButton_Infantry_Team1"), QG_Widget::STATE_DISABLED);
		EXPECT_EQ(State(locAdvanced, "myCombo_BotDifficulty_Team1"), QG_Widget::STATE_DISABLED);
		// The limit of eight belongs to one team, so the other can still add.
		EXPECT_EQ(State(locAdvanced, "myButton_Armor_Team2"), QG_Widget::STATE_NORMAL);
		// A ninth click on the disabled button must add nothing; the total of 15 below depends on
		// it.
		ASSERT_TRUE(Click(advanced, "myButton_Infantry_Team1"));
		for (int bot = 0; bot < 7; ++bot)
			ASSERT_TRUE(Click(advanced, "myButton_Armor_Team2"));
		// Team 2 holds seven bots, one short of its own limit, so it is the total of 8 + 7 = 15
		// that disables the button.
		EXPECT_EQ(State(locAdvanced, "myButton_Armor_Team2"), QG_Widget::STATE_DISABLED) << "fifteen bots in all";
		EXPECT_EQ(State(locAdvanced, Slot(1, 6).c_str()), QG_Widget::STATE_NORMAL);
		EXPECT_EQ(State(locAdvanced, Slot(1, 7).c_str()), QG_Widget::STATE_HIDDEN);
		u32 used = 0;
		// This counts the handler's edited options, as the stored ones do not change before OK.
		for (const auto& team : advanced.GetEditedOptions().myAdvancedOptions.myEntries)
			for (const auto& entry : team)
				used += entry.myEnabledFlag;
		EXPECT_EQ(used, 15u);
		EXPECT_EQ(advanced.GetEditedOptions().myAdvancedOptions.myEntries[1][0].mySecondValue, 2) << "armour is role 2";
		// The first value is the difficulty; 1 is the Normal shown in the combo box.
		EXPECT_EQ(advanced.GetEditedOptions().myAdvancedOptions.myEntries[1][0].myFirstValue, 1);

		// A removed bot lets its team add again.
		ASSERT_TRUE(Click(advanced, Slot(0, 3).c_str()));
		EXPECT_EQ(State(locAdvanced, Slot(0, 3).c_str()), QG_Widget::STATE_HIDDEN);
		EXPECT_EQ(State(locAdvanced, "myButton_Infantry_Team1"), QG_Widget::STATE_NORMAL);
		EXPECT_EQ(myBotOptions.myBotMode, TVNO_BotOptions::BOT_MODE_NONE) << "nothing stored before OK";
		ASSERT_TRUE(Click(advanced, "myButton_OK"));
		EXPECT_EQ(myBotOptions.myBotMode, TVNO_BotOptions::BOT_MODE_ADVANCED);
		// The removed slot stays empty. Had the later bots moved up, the seven left in team 1
		// would fill slots 0 to 6 and this flag would be set.
		EXPECT_EQ(myBotOptions.myAdvancedOptions.myEntries[0][3].myEnabledFlag, 0);
		EXPECT_EQ(myBotOptions.myAdvancedOptions.myEntries[1][6].myEnabledFlag, 1);
	}

	TEST_F(PL_LanCreateBotsTest, StoredIndexesBeyondTheRolesAndDescriptionsShowNothing)
	{
		// The demo roles' first icon, as the demo skin names it.
		myDrawer.myPrefabs.push_back("RoleArmor");
		Make<PL_LanCreateBots_AdvancedHandler>();
		const struct
		{
			s32 myRole;
			s32 myDescription;
			s32 myDifficulty;
		} slots[] = {{4, 0, 1}, {-1, 0, 1}, {0, 1000000, 7}, {1, -5, -2}, {0x7fffffff, 0x7fffffff, 0x7fffffff}};
		for (u32 slot = 0; slot < 5; ++slot)
		{
			// The values go straight into the stored options before the screen opens, so opening
			// it has to cope with them.
			TVNO_BotOptions::AdvancedEntry& entry = myBotOptions.myAdvancedOptions.myEntries[0][slot];
			entry.myEnabledFlag = 1;
			entry.mySecondValue = slots[slot].myRole;
			entry.myThirdValue = slots[slot].myDescription;
			entry.myFirstValue = slots[slot].myDifficulty;
		}
		ASSERT_TRUE(Activate(locAdvanced)) << myLog.Joined();
		for (u32 slot = 0; slot < 5; ++slot)
		{
			QG_Button* button = Widget<QG_Button>(locAdvanced, Slot(0, slot).c_str());
			ASSERT_NE(button, nullptr);
			EXPECT_EQ(button->GetState(), QG_Widget::STATE_NORMAL) << slot;
			// Slots 0 and 1 store difficulty 1 themselves; 7, -2 and 0x7fffffff must fall back to
			// it rather than index the colours.
			EXPECT_EQ(button->myColor, PL_LanCreateBots_AdvancedHandler::ourDifficultyColours[1])
				<< "an unknown difficulty shows as normal";
		}
		const s32 armor = myDrawer.GetPrefabIndex("RoleArmor");
		EXPECT_NE(Widget<QG_Button>(locAdvanced, Slot(0, 0).c_str())->myUpPrefab, armor) << "role 4 does not exist";
		EXPECT_NE(Widget<QG_Button>(locAdvanced, Slot(0, 1).c_str())->myUpPrefab, armor) << "nor role -1";
		// This valid role proves that icons are set at all; without it the two checks above would
		// also pass on a screen that sets none.
		EXPECT_EQ(Widget<QG_Button>(locAdvanced, Slot(0, 2).c_str())->myUpPrefab, armor) << "role 0 shows its icon";
		EXPECT_EQ(Widget<QG_Button>(locAdvanced, Slot(0, 2).c_str())->myDownPrefab, armor);
		// Description 1000000 has no text, so the tooltip stays empty although the role is valid.
		EXPECT_TRUE(Widget<QG_Button>(locAdvanced, Slot(0, 2).c_str())->myToolTip.IsEmpty());
	}
}
