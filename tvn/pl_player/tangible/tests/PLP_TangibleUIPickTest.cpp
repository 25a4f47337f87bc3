// The in-world interface's set-up, its pick under the pointer and the
// order restrictions it keeps.
#include "PLP_TangibleTestSupport.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"

#include <gtest/gtest.h>

#include <string>

TEST_F(PLP_TangibleTest, WithoutAMarkerFileTheInterfaceIsNotMadeAndTheGlobalPointerFollowsTheInstance)
{
	// SetUp has already made one interface, and that is the current one.
	EXPECT_EQ(PLP_TangibleUI::GetCurrent(), myUI.get());
	PLP_TangibleUI::Links links;
	EXPECT_EQ(PLP_TangibleUI::Create(links, nullptr, nullptr, "", "building.nif", 1.0f), nullptr);
	EXPECT_TRUE(myLog.Contains("DESIGNTEAM: No filename set for group select marker model, can't load"));
	EXPECT_EQ(PLP_TangibleUI::Create(links, nullptr, nullptr, "group.nif", nullptr, 1.0f), nullptr);
	EXPECT_TRUE(myLog.Contains("DESIGNTEAM: No filename set for building select marker model, can't load"));
	myLog.Clear();
	// Destroys the fixture's instance early; the reset in TearDown then finds an empty pointer and
	// does nothing.
	myUI.reset();
	EXPECT_EQ(PLP_TangibleUI::GetCurrent(), nullptr);
}

TEST_F(PLP_TangibleTest, ThePickFindsTheUnitAndTheGroundUnderThePointer)
{
	ASSERT_NE(Place(1, "pierRifles", 300.0f, 300.0f, 10), nullptr);
	ASSERT_NE(Place(2, "breakwaterTank", 600.0f, 600.0f, 11, false), nullptr);
	struct Case
	{
		f32 myX, myZ;
		u32 myFlags;
		s32 myUnit;
	};
	// The first two points lie slightly off the unit's position, so the pick must accept a hit
	// near the centre; the third is midway between the units and finds only ground.
	const Case cases[] = {
		{ 300.0f, 300.5f, PLP_TangibleUI::PICK_UNIT | PLP_TangibleUI::PICK_GROUND, 1 },
		{ 600.0f, 601.0f, PLP_TangibleUI::PICK_UNIT | PLP_TangibleUI::PICK_GROUND, 2 },
		{ 450.0f, 450.0f, PLP_TangibleUI::PICK_GROUND, -1 },
	};
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(entry.myX);
		PointAt(entry.myX, entry.myZ);
		Step(); // the units' screen rectangles of this frame
		const u32 flags = myUI->PickUnderCursor(true, -1);
		EXPECT_EQ(flags, entry.myFlags);
		const std::vector<u16>& units = myUI->GetMouseOverUnits();
		// An empty list is written as -1, which no u16 id can equal; otherwise the last unit of
		// the list is compared.
		EXPECT_EQ(units.empty() ? -1 : s32(units.back()), entry.myUnit);
		// World to screen fraction and back goes through a division and a multiplication by 1536,
		// so the point is compared with a tolerance.
		EXPECT_NEAR(myUI->GetGroundPoint().x, entry.myX, 0.01f);
		EXPECT_NEAR(myUI->GetGroundPoint().z, entry.myZ, 0.01f);
	}
	// Off the map the ray misses: no ground, the point (0, 0, 0).
	myPointer.myX = 1.5f;
	// Only the ground bit is tested; the other pick bits are left open.
	EXPECT_EQ(myUI->PickUnderCursor(true, -1) & PLP_TangibleUI::PICK_GROUND, 0u);
	EXPECT_EQ(myUI->GetGroundPoint().x, 0.0f);
	EXPECT_EQ(myUI->GetDragSpread(), 1.0f);
}

TEST_F(PLP_TangibleTest, TheDragSpreadGrowsWithTheRightDragOnScreenWithinOneToFive)
{
	PointAt(400.0f, 400.0f);
	myPointer.Press(1);
	Step();
	f32 last = myUI->GetDragSpread();
	EXPECT_EQ(last, 1.0f);
	// The drag ends 20, 80, 300 and 1000 map units right of the press, about 13, 53, 200 and 667
	// pixels. Equal neighbours are accepted; only the last value must be exactly the limit of 5.
	for (f32 x : { 420.0f, 480.0f, 700.0f, 1400.0f })
	{
		PointAt(x, 400.0f);
		Step();
		EXPECT_GE(myUI->GetDragSpread(), last);
		last = myUI->GetDragSpread();
	}
	EXPECT_EQ(last, 5.0f);
}

TEST_F(PLP_TangibleTest, TheOrderMaskAndTheAidRectangleRestrictOnlyWhileSetAndEnabled)
{
	const QC_Vector3f far(1535.0f, 0.0f, 0.0f);
	// No mask: never restricted, whatever the flag says.
	myUI->SetOrderMaskEnabled(true);
	EXPECT_FALSE(myUI->IsOrderRestricted(&far));
	// A mask of side 256 with only column 255 of row 0 allowed.
	std::vector<u8> pixels(256 * 256, 0);
	// 256 columns over the 1536-unit map are 6 units each: x 1535 falls in column 255, x 1520 in
	// column 253, which is refused.
	pixels[255] = 1;
	ASSERT_TRUE(myUI->GetRestrictions().SetMask(pixels.data(), 256, 256));
	EXPECT_FALSE(myUI->IsOrderRestricted(&far));
	const QC_Vector3f near(1520.0f, 0.0f, 0.0f);
	EXPECT_TRUE(myUI->IsOrderRestricted(&near));
	// No frame runs after the query, so the cursor must show the refusal at once.
	EXPECT_EQ(myUI->GetCursorKind(), PLP_TangibleUI::CURSOR_MOVE_NOT_ALLOWED);
	// An off-map point is refused, not read past the mask.
	const QC_Vector3f off(1600.0f, 0.0f, -10.0f);
	EXPECT_TRUE(myUI->IsOrderRestricted(&off));
	// The mask stays set; only its use is turned off, and the point refused above passes.
	myUI->SetOrderMaskEnabled(false);
	EXPECT_FALSE(myUI->IsOrderRestricted(&near));

	// The aid rectangle from corners in either order.
	myUI->SetTacticalAidArea(QC_Vector3f(200.0f, 0.0f, 100.0f), QC_Vector3f(100.0f, 0.0f, 300.0f));
	EXPECT_FALSE(myUI->IsOutsideTacticalAidArea(QC_Vector3f(150.0f, 0.0f, 200.0f)));
	EXPECT_TRUE(myUI->IsOutsideTacticalAidArea(QC_Vector3f(250.0f, 0.0f, 200.0f)));
	myUI->ClearTacticalAidArea();
	// The point refused a moment ago passes: with no rectangle nothing is outside it.
	EXPECT_FALSE(myUI->IsOutsideTacticalAidArea(QC_Vector3f(250.0f, 0.0f, 200.0f)));
}

TEST_F(PLP_TangibleTest, APointOnThePlayfieldsEdgeIsOutside)
{
	struct Case
	{
		f32 myX, myZ;
		bool myInsideFlag;
	};
	// The edges become exactly 0 and 1 on the screen, so the comparison is strict and free of
	// rounding.
	for (const Case& entry : { Case{ 700.0f, 700.0f, true }, Case{ 0.0f, 700.0f, false }, Case{ 700.0f, 1536.0f, false } })
	{
		myPointer.myX = entry.myX / ourMap;
		myPointer.myY = entry.myZ / ourMap;
		(void)myUI->PickUnderCursor(true, -1);
		EXPECT_EQ(myUI->IsInsidePlayfield(), entry.myInsideFlag) << entry.myX << " " << entry.myZ;
	}
}

// Over a unit the pointer's tooltip names its owner (the neutral text for a
// unit without one), its type and its health; over the ground it goes.
TEST_F(PLP_TangibleTest, ThePointerOverAUnitShowsItsOwnerTypeAndHealthAndLosesThemOverTheGround)
{
	PLP_Unit* rifle = Place(1, "pierRifles", 300.0f, 300.0f, 10);
	PLP_Unit* neutral = Place(2, "pierRifles", 600.0f, 600.0f, 11);
	ASSERT_TRUE(rifle && neutral);
	// Place always gives an owner, so it is taken away afterwards to make the unit neutral.
	neutral->myOwner = nullptr;
	rifle->myHealth = 40;
	std::u16string maximum;
	// std::to_string gives narrow characters; digits can be widened one by one.
	for (char digit : std::to_string(rifle->myUnitType->GetHealth()))
		maximum += char16_t(digit);
	const std::u16string health = u"\n" + std::u16string(rifle->myUnitType->GetUIName()) + u"\nHealth 40/" + maximum;
	// The interface made in SetUp has no texts. It is destroyed before its successor is made, so
	// two instances do not exist at once.
	myUI.reset();
	PLP_TangibleUI::Links links = MakeLinks();
	links.myTexts = Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myPlayer", Ice::FAIL_SILENT);
	ASSERT_NE(links.myTexts, nullptr);
	myUI = PLP_TangibleUI::Create(links, nullptr, nullptr, "group.nif", "building.nif", 20.0f);
	ASSERT_NE(myUI, nullptr);

	PointAt(300.0f, 300.0f);
	Step();
	EXPECT_EQ(myPointer.myToolTip, std::u16string(myOwner->myName) + health);
	PointAt(600.0f, 600.0f);
	Step();
	// Seven letters and the line break make eight characters; the rest of the text is not checked
	// for this unit.
	EXPECT_EQ(myPointer.myToolTip.substr(0, 8), u"Neutral\n");
	PointAt(900.0f, 300.0f);
	Step();
	EXPECT_TRUE(myPointer.myToolTip.empty());
}
