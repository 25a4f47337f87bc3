// The custom colour dialog over the demo's "CustomColorPicker" GUI for the
// players of a network view's table: one box ticked at a time, OK writing
// the ticked colour's number (or none) into the match's custom colour table,
// the stored choice shown again, nothing shown for an enemy, and no player
// (-1, or a slot outside the table) changing nothing.
#include "PLP_PlayerViewTestSupport.h"

#include "TVNP_CustomColorHandler.h"
#include "TVNP_MessagesTestSupport.h"
#include "TVNP_VisualConfig.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "QC_StrConvert.h"
#include "QG_CheckBox.h"
#include "QG_Event.h"
#include "QG_TextLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
	class TVNP_CustomColorHandlerTest : public PLP_PlayerViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			PLP_Player& view = MakeView(true);
			myGuis = std::make_unique<TVNP_MessagesGuis>();
			ASSERT_TRUE(myGuis->IsLoaded()) << myLog.Joined();
			myPicker = std::make_unique<TVNP_CustomColorHandler>(myGuis->GetManager(), view, PlayerData());
			ASSERT_TRUE(TVNP_VisualConfig::GetInstance().Reload()) << myLog.Joined();
			TVNP_VisualConfig::GetInstance().ClearCustomColors();
			// The local player and a team mate in team 1, an enemy in team 2.
			for (const auto& [slot, team] : { std::pair{ 0u, 1 }, std::pair{ 3u, 1 }, std::pair{ 5u, 2 } })
			{
				const std::u16string name = u"P" + std::u16string(1, char16_t(u'A' + slot));
				myTable->GetPlayer(slot)->Set(1, team, name.c_str(), "", 0, 0, -1, false);
			}
		}
		void TearDown() override
		{
			TVNP_VisualConfig::GetInstance().ClearCustomColors();
			myPicker.reset();
			myView.reset();
			myGuis.reset();
			PLP_PlayerViewTest::TearDown();
		}
		bool Open(s32 aSlot)
		{
			myPicker->SetPlayerSlot(aSlot);
			return myGuis->Activate(TVNP_CustomColorHandler::ourGuiName);
		}
		bool IsOpen() { return myGuis->GetManager()->FindActiveGui(s32(QC_HashString(TVNP_CustomColorHandler::ourGuiName))); }
		// The player's click: the widget's own change, then its event.
		void Press(QG_Widget* aWidget)
		{
			if (auto* box = dynamic_cast<QG_CheckBox*>(aWidget))
				box->SetChecked(!box->IsChecked());
			QG_Event event(myGuis->GetManager(), nullptr);
			event.myWidgetId = aWidget->GetId();
			event.myFlags = QG_Event::FLAG_PRESS_TAKEN;
			ASSERT_TRUE(myPicker->HandleEvent(event));
		}
		s32 Ticked() const
		{
			s32 ticked = -1;
			for (s32 n = 0; n < TVNP_CustomColorHandler::NUM_COLORS; ++n)
				if (myPicker->GetCheckBox(n)->IsChecked())
					ticked = ticked < 0 ? n : 99;
			return ticked;
		}
		s32 ColorOf(u32 aSlot) const
		{
			return TVNP_VisualConfig::GetInstance().GetCustomColor(*myTable, *myTable->GetPlayer(aSlot), 0);
		}
		std::string Header() const
		{
			QC_Str<char> narrow;
			const char16_t* text = myPicker->GetHeader()->GetText();
			QC_WideToUtf8(narrow, text ? text : u"");
			return narrow.GetText() ? narrow.GetText() : "";
		}

		std::unique_ptr<TVNP_MessagesGuis> myGuis;
		std::unique_ptr<TVNP_CustomColorHandler> myPicker;
	};
}

// Box 3, then box 5: only 5 stays ticked, and OK gives the team mate colour
// number 6 and closes the dialog; opened again the stored 5 is ticked;
// unticking it and OK leaves him no custom colour (number 0).
TEST_F(TVNP_CustomColorHandlerTest, OneBoxIsTickedAndOkWritesItsColourNumberOrNone)
{
	ASSERT_TRUE(Open(3)) << myLog.Joined();
	EXPECT_EQ(Header(), "Colour of PD");
	EXPECT_EQ(Ticked(), -1);
	// A plate without a stored colour of the user's shows its colour set's.
	EXPECT_EQ(myPicker->GetColorPlate(0)->myColor, TVNP_VisualConfig::GetInstance().myCustomColors[0].myHighlightColor);
	Press(myPicker->GetCheckBox(3));
	Press(myPicker->GetCheckBox(5));
	EXPECT_EQ(Ticked(), 5);
	EXPECT_EQ(myPicker->GetSelectedColor(), 5);
	Press(myPicker->GetOkButton());
	EXPECT_EQ(ColorOf(3), 6);
	EXPECT_FALSE(IsOpen());

	ASSERT_TRUE(Open(3));
	EXPECT_EQ(Ticked(), 5);
	Press(myPicker->GetCheckBox(5));
	EXPECT_EQ(myPicker->GetSelectedColor(), -1);
	Press(myPicker->GetOkButton());
	EXPECT_EQ(ColorOf(3), -1) << "no custom colour";
	for (const s32 (&entry)[2] : TVNP_VisualConfig::GetInstance().myEntries)
		EXPECT_NE(entry[0], 3);

	// Cancel stores nothing.
	ASSERT_TRUE(Open(3));
	Press(myPicker->GetCheckBox(2));
	Press(myPicker->GetCancelButton());
	EXPECT_FALSE(IsOpen());
	EXPECT_EQ(ColorOf(3), -1);
}

// An enemy's colour is not the local player's to read: no box is ticked
// whatever the table holds. No player (-1), or a slot the table does not
// hold, leaves the header as it was and OK stores nothing.
TEST_F(TVNP_CustomColorHandlerTest, AnEnemyShowsNoColourAndNoPlayerStoresNothing)
{
	ASSERT_GE(TVNP_VisualConfig::GetInstance().SetCustomColor(*myTable, *myTable->GetPlayer(5), 4), 0);
	ASSERT_TRUE(Open(5)) << myLog.Joined();
	EXPECT_EQ(Ticked(), -1);
	EXPECT_EQ(Header(), "Colour of PF");
	Press(myPicker->GetCancelButton());

	for (const s32 slot : { TVNP_CustomColorHandler::NO_PLAYER, 200, 16, -255 })
	{
		ASSERT_TRUE(Open(slot)) << slot;
		EXPECT_EQ(Header(), "Colour of PF") << slot;
		Press(myPicker->GetCheckBox(1));
		Press(myPicker->GetOkButton());
		s32 used = 0;
		for (const s32 (&entry)[2] : TVNP_VisualConfig::GetInstance().myEntries)
			used += entry[0] >= 0 ? 1 : 0;
		EXPECT_EQ(used, 1) << slot;
	}
}
