// The unit bar over a client unit table of the harbor's types and the demo
// data's "myPlayState.myUnitBarIcons" (40 x 32 icons, 4 pixels apart): its
// columns, which units get icons and in which order, the infantry members'
// dots, and the hovered icon.
#include "PLP_UnitIconTestSupport.h"

#include "PLP_UnitBar.h"

#include "PLCO_DataDirectory.h"
#include "QG_Device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
	class PLP_UnitBarTest : public PLP_UnitHarborTest
	{
	protected:
		void SetUp() override
		{
			PLP_UnitHarborTest::SetUp();
			if (HasFatalFailure())
				return;
			PLP_UnitBar::Links links;
			links.myDrawer = &myDrawer;
			links.myCursor = &myPointer;
			links.myUnits = myTable.get();
			links.myLocalPlayer = myOwner;
			links.myLocalTeam = 1;
			links.myIsSquadSelected = [this](s32 aSquad) { return aSquad == mySelectedSquad; };
			links.myPlayerAction = [this](u32 anAction) { myActions.push_back(anAction); };
			links.mySetHover = [this](u16 aUnit) { myHover = aUnit; };
			links.myReadScreenPixels = [this](f32 (&aPixelsOut)[2]) { std::copy(myScreen, myScreen + 2, aPixelsOut); };
			links.myTexts = Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myPlayer", Ice::FAIL_SILENT);
			const Ice* data = Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myUnitBarIcons", Ice::FAIL_SILENT);
			myBar = PLP_UnitBar::Create(links, data);
			ASSERT_NE(myBar, nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			myBar.reset();
			PLP_UnitHarborTest::TearDown();
		}
		// The units' ids of the slots in bar order.
		std::vector<u16> SlotUnits() const
		{
			std::vector<u16> units;
			for (const PLP_UnitBar::Slot& slot : myBar->GetSlots())
				units.push_back(slot.myState.myUnit->myId);
			return units;
		}

		PLP_IconTestDrawer myDrawer;
		PLP_TestPointer myPointer;
		std::unique_ptr<PLP_UnitBar> myBar;
		s32 mySelectedSquad = -1;
		std::vector<u32> myActions;
		s32 myHover = -1;
		f32 myScreen[2] = { 1024.0f, 768.0f };
	};
}

// The columns of an area: its width over (icon width + column space) x
// scale, truncated, and never none (a narrow area still shows one column);
// a scale of 0 or less counts as 1.
TEST_F(PLP_UnitBarTest, TheAreaGivesTwoRowsAndAtLeastOneColumn)
{
	struct Case
	{
		f32 myWidthPixels;
		f32 myScale;
		u32 myColumns;
	};
	const Case cases[] = { { 440.0f, 1.0f, 10u }, { 450.0f, 1.0f, 10u }, { 440.0f, 2.0f, 5u }, { 440.0f, 0.0f, 10u },
		{ 440.0f, -3.0f, 10u }, { 20.0f, 1.0f, 1u }, { 0.0f, 1.0f, 1u }, { 90.0f, 0.5f, 4u } };
	for (const Case& c : cases)
	{
		myBar->SetArea(0.2f, 0.8f, 0.2f + c.myWidthPixels / 1024.0f, 0.95f, c.myScale);
		EXPECT_EQ(myBar->GetNumColumns(), c.myColumns) << c.myWidthPixels << " " << c.myScale;
		EXPECT_EQ(myBar->GetNumRows(), 2u);
	}
	// One column of a narrow area places every icon (no division by none).
	myBar->SetArea(0.2f, 0.8f, 0.21f, 0.95f, 1.0f);
	for (u16 id = 0; id < 3; ++id)
		ASSERT_NE(Make(id, "breakwaterTank", QC_Vector3f(700.0f + 10.0f * id, 0.0f, 600.0f), 0.0f, 10 + id), nullptr);
	myBar->Draw();
	ASSERT_EQ(myBar->GetSlots().size(), 2u);
	EXPECT_FLOAT_EQ(myBar->GetSlots()[0].myRect[0], myBar->GetSlots()[1].myRect[0]);
	EXPECT_LT(myBar->GetSlots()[1].myRect[1], myBar->GetSlots()[0].myRect[1]);
}

// Own units only, one icon a squad, at most columns x rows of them; the
// icons of one type stand together in table order.
TEST_F(PLP_UnitBarTest, OwnUnitsGetOneIconEachUpToTheGridAndTypesStandTogether)
{
	myBar->SetArea(0.2f, 0.8f, 0.2f + 440.0f / 1024.0f, 0.95f, 1.0f);
	ASSERT_NE(Make(1, "breakwaterTank", QC_Vector3f(700.0f, 0.0f, 600.0f), 0.0f, 1), nullptr);
	for (u16 id = 2; id < 6; ++id)
		ASSERT_NE(Make(id, "pierRifles", QC_Vector3f(710.0f + id, 0.0f, 600.0f), 0.0f, 2), nullptr);
	ASSERT_NE(Make(6, "breakwaterTank", QC_Vector3f(730.0f, 0.0f, 600.0f), 0.0f, 3), nullptr);
	ASSERT_NE(Make(7, "breakwaterTank", QC_Vector3f(740.0f, 0.0f, 600.0f), 0.0f, 4, myOther), nullptr);
	myBar->Draw();
	const std::vector<u16> units = SlotUnits();
	ASSERT_EQ(units.size(), 3u);
	// The two tanks side by side, the squad's one icon over its first man.
	const bool tanksFirstFlag = units[0] == 1 && units[1] == 6 && units[2] == 2;
	const bool squadFirstFlag = units[0] == 2 && units[1] == 1 && units[2] == 6;
	EXPECT_TRUE(tanksFirstFlag || squadFirstFlag) << ::testing::PrintToString(units);

	for (u16 id = 10; id < 40; ++id)
		ASSERT_NE(Make(id, "breakwaterTank", QC_Vector3f(700.0f + id, 0.0f, 650.0f), 0.0f, id), nullptr);
	myBar->Draw();
	EXPECT_EQ(myBar->GetSlots().size(), 20u);
}

// A squad's icon shows one dot per member up to six, in the colour of the
// member's health; a seventh member gets none.
TEST_F(PLP_UnitBarTest, OnlyTheFirstSixMembersGetDots)
{
	for (u16 id = 0; id < 7; ++id)
		ASSERT_NE(Make(id, "pierRifles", QC_Vector3f(700.0f + id, 0.0f, 600.0f), 0.0f, 5), nullptr);
	myTable->GetUnit(1)->myHealth = 10;
	myBar->Draw();
	ASSERT_EQ(myBar->GetSlots().size(), 1u);
	const PLP_UnitIconState& state = myBar->GetSlots()[0].myState;
	EXPECT_EQ(state.myMemberStates[0], 2);
	EXPECT_EQ(state.myMemberStates[1], 0);
	for (s32 i = 2; i < PLP_UnitIconState::NUM_MEMBER_STATES; ++i)
		EXPECT_EQ(state.myMemberStates[i], 2) << i;
	EXPECT_EQ(myDrawer.Count("UnitIconDot"), 6u);

	// Four riflemen: four dots and two empty places.
	myDrawer.myQueued.clear();
	for (u16 id = 20; id < 24; ++id)
		ASSERT_NE(Make(id, "pierRifles", QC_Vector3f(750.0f + id, 0.0f, 600.0f), 0.0f, 6), nullptr);
	myBar->Draw();
	ASSERT_EQ(myBar->GetSlots().size(), 2u);
	const PLP_UnitIconState& four = myBar->GetSlots()[0].myState.myUnit->myId == 20 ? myBar->GetSlots()[0].myState : myBar->GetSlots()[1].myState;
	EXPECT_EQ(four.myMemberStates[3], 2);
	EXPECT_EQ(four.myMemberStates[4], -1);
	EXPECT_EQ(myDrawer.Count("UnitIconDot"), 10u);
}

// The pointer over an icon: the hover record takes the unit, the unit keeps
// the icon's rectangle (pixels of the screen's size at that frame) for the
// in-world pick, the game hears player action 33 once a hover, not once a
// frame, and the cursor's information record describes the unit.
TEST_F(PLP_UnitBarTest, HoveringAnIconStoresItsRectangleAndReportsTheHoverOnce)
{
	PLP_Unit* tank = Make(3, "breakwaterTank", QC_Vector3f(700.0f, 0.0f, 600.0f), 0.0f, 7);
	ASSERT_NE(tank, nullptr);
	tank->myFireBehaviour = 2; // hold fire
	myBar->Draw();
	ASSERT_EQ(myBar->GetSlots().size(), 1u);
	const f32* rect = myBar->GetSlots()[0].myRect;
	myPointer.myX = (rect[0] + rect[2]) * 0.5f;
	myPointer.myY = (rect[1] + rect[3]) * 0.5f;
	for (s32 frame = 0; frame < 3; ++frame)
		myBar->Draw();
	EXPECT_EQ(myActions, (std::vector<u32>{ PLP_UnitBar::ACTION_UNIT_BAR_HOVER }));
	EXPECT_EQ(myHover, 3);
	const PLP_Unit& unit = *myTable->GetUnit(3);
	EXPECT_FLOAT_EQ(unit.myScreenRect[0], rect[0] * 1024.0f);
	EXPECT_FLOAT_EQ(unit.myScreenRect[3], rect[3] * 768.0f);
	EXPECT_TRUE(unit.myHighlightFlag);
	const QG_ToolTipInfo& info = myPointer.myInfo;
	EXPECT_TRUE(info.myRichFlag);
	EXPECT_EQ(std::u16string(info.myText1.GetText()), u"Breakwater Tank");
	EXPECT_EQ(std::u16string(info.myText3.GetText()), u"Left click selects the unit; a right click gives the selected units their order to it.");
	EXPECT_EQ(std::u16string(info.myText4.GetText()), u"") << "neither transporting, transported, in a building nor in cover";
	EXPECT_EQ(std::u16string(info.myText5.GetText()), u"Holding fire");
	// The window grew: the next pass stores the rectangle in its pixels.
	myScreen[0] = 1920.0f;
	myScreen[1] = 1080.0f;
	myBar->Draw();
	EXPECT_FLOAT_EQ(unit.myScreenRect[0], rect[0] * 1920.0f);
	EXPECT_FLOAT_EQ(unit.myScreenRect[3], rect[3] * 1080.0f);
	// Away and back: a new hover.
	myPointer.myX = 0.01f;
	myBar->Draw();
	myPointer.myX = (rect[0] + rect[2]) * 0.5f;
	myBar->Draw();
	EXPECT_EQ(myActions.size(), 2u);
	// A selected squad's icon has the selected background; the icon shows
	// its type's picture.
	mySelectedSquad = 7;
	myDrawer.myQueued.clear();
	myBar->Draw();
	EXPECT_EQ(myDrawer.Count("UnitIconBackSelected"), 1u);
	EXPECT_EQ(myDrawer.Count("UnitIconBack"), 0u);
	EXPECT_EQ(myDrawer.Count("UnitTypeTank"), 1u);
}
