// The icons over the units over a client unit table of the harbor's types,
// the demo data's "myPlayState.myUnitWorldIcons" and a camera straight above
// the map (screen x and y are world x and z over the 1536-unit map): the
// scale by distance, which units get icons or dots, and the rectangles the
// in-world pick reads.
#include "PLP_UnitIconTestSupport.h"

#include "PLP_UnitWorldIcons.h"

#include "PLCO_DataDirectory.h"
#include "TVNP_VisualConfig.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	constexpr f32 locMap = 1536.0f;

	class PLP_UnitWorldIconsTest : public PLP_UnitHarborTest
	{
	protected:
		void SetUp() override
		{
			PLP_UnitHarborTest::SetUp();
			if (HasFatalFailure())
				return;
			PLP_UnitWorldIcons::Links links;
			links.myDrawer = &myDrawer;
			links.myUnits = myTable.get();
			links.myLocalPlayer = myOwner;
			links.myLocalTeam = 1;
			links.myProject = [this](const QC_Vector3f& aPoint, f32 (&aScreen)[2], f32& aDistance) {
				aScreen[0] = aPoint.x / locMap;
				aScreen[1] = aPoint.z / locMap;
				aDistance = myDistance;
				return aScreen[0] >= 0.0f && aScreen[0] <= 1.0f && aScreen[1] >= 0.0f && aScreen[1] <= 1.0f;
			};
			links.myIsMegaMapOpen = [this]() { return myMegaMapFlag; };
			const Ice* data = Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myUnitWorldIcons", Ice::FAIL_SILENT);
			myIcons = PLP_UnitWorldIcons::Create(links, data);
			ASSERT_NE(myIcons, nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			myIcons.reset();
			PLP_UnitHarborTest::TearDown();
		}
		const PLP_UnitWorldIcons::Drawn* Find(u16 aUnit, PLP_UnitWorldIcons::DrawnKind aKind) const
		{
			for (const PLP_UnitWorldIcons::Drawn& drawn : myIcons->GetDrawn())
				if (drawn.myUnit == aUnit && drawn.myKind == aKind)
					return &drawn;
			return nullptr;
		}

		PLP_IconTestDrawer myDrawer;
		std::unique_ptr<PLP_UnitWorldIcons> myIcons;
		f32 myDistance = 100.0f;
		bool myMegaMapFlag = false;
	};
}

// Max scale near, min scale at 1000 and beyond, in steps of 1/32; the
// strategic map's scale while it is open; the HUD's scale multiplies.
TEST_F(PLP_UnitWorldIconsTest, TheIconScaleFollowsTheCameraDistance)
{
	myIcons->myUnitIconScaleMin = 0.5f;
	myIcons->myUnitIconScaleMax = 1.0f;
	myIcons->myUnitIconMegaMapScale = 0.25f;
	struct Case
	{
		f32 myDistance;
		f32 myHudScale;
		f32 myScale;
	};
	const Case cases[] = { { 500.0f, 1.0f, 0.75f }, { 1200.0f, 1.0f, 0.5f }, { 0.0f, 1.0f, 31.0f / 32.0f },
		{ 500.0f, 2.0f, 1.5f }, { 500.0f, -1.0f, 0.75f } };
	for (const Case& c : cases)
	{
		myIcons->SetScale(c.myHudScale);
		EXPECT_FLOAT_EQ(myIcons->GetIconScale(c.myDistance), c.myScale) << c.myDistance << " " << c.myHudScale;
	}
	myIcons->SetScale(1.0f);
	myMegaMapFlag = true;
	EXPECT_FLOAT_EQ(myIcons->GetIconScale(500.0f), 0.25f);
}

// An own tank gets a full icon (with its type's picture) and its rectangle;
// a seen enemy a dot; an
// enemy the local team does not see nothing, and no rectangle to pick; a
// squad one icon at its members' average place.
TEST_F(PLP_UnitWorldIconsTest, OwnUnitsGetIconsSeenEnemiesDotsAndHiddenUnitsNothing)
{
	ASSERT_NE(Make(1, "breakwaterTank", QC_Vector3f(700.0f, 0.0f, 600.0f), 0.0f, 1), nullptr);
	PLP_Unit* seen = Make(2, "breakwaterTank", QC_Vector3f(800.0f, 0.0f, 600.0f), 0.0f, 2, myOther);
	PLP_Unit* hidden = Make(3, "breakwaterTank", QC_Vector3f(900.0f, 0.0f, 600.0f), 0.0f, 3, myOther);
	ASSERT_NE(seen, nullptr);
	ASSERT_NE(hidden, nullptr);
	seen->SetTeam(2);
	hidden->SetTeam(2);
	for (u16 id = 10; id < 14; ++id)
		ASSERT_NE(Make(id, "pierRifles", QC_Vector3f(600.0f + 4.0f * (id - 10), 0.0f, 500.0f), 0.0f, 4), nullptr);
	// The local team's sight: every unit but the hidden enemy.
	for (u16 id : { 1, 2, 10, 11, 12, 13 })
		myTable->GetUnit(id)->SetVisible(true);
	// Stale rectangles from an earlier frame go.
	hidden->myScreenRect[0] = hidden->myScreenRect[1] = 1.0f;
	hidden->myScreenRect[2] = hidden->myScreenRect[3] = 2.0f;
	myIcons->Draw();

	const PLP_UnitWorldIcons::Drawn* own = Find(1, PLP_UnitWorldIcons::DRAWN_ICON);
	ASSERT_NE(own, nullptr);
	EXPECT_NEAR(own->myCentre[0], 700.0f / locMap, 1e-4f);
	const PLP_Unit& tank = *myTable->GetUnit(1);
	EXPECT_LT(tank.myScreenRect[0], own->myCentre[0] * 1024.0f);
	EXPECT_GT(tank.myScreenRect[2], own->myCentre[0] * 1024.0f);
	EXPECT_NE(Find(2, PLP_UnitWorldIcons::DRAWN_ENEMY_DOT), nullptr);
	EXPECT_EQ(Find(2, PLP_UnitWorldIcons::DRAWN_ICON), nullptr);
	for (const PLP_UnitWorldIcons::Drawn& drawn : myIcons->GetDrawn())
		EXPECT_NE(drawn.myUnit, 3) << drawn.myKind;
	EXPECT_EQ(hidden->myScreenRect[0], -1.0f);
	EXPECT_EQ(hidden->myScreenRect[3], -1.0f);
	// The squad: one icon, over the first man, at the average place.
	const PLP_UnitWorldIcons::Drawn* squad = Find(10, PLP_UnitWorldIcons::DRAWN_ICON);
	ASSERT_NE(squad, nullptr);
	EXPECT_NEAR(squad->myCentre[0], 606.0f / locMap, 1e-4f);
	for (u16 id = 11; id < 14; ++id)
		EXPECT_EQ(Find(id, PLP_UnitWorldIcons::DRAWN_ICON), nullptr) << id;
	// Each full icon shows its squad type's picture: one tank, one squad.
	EXPECT_EQ(myDrawer.Count("UnitTypeTank"), 1u);
	EXPECT_EQ(myDrawer.Count("UnitTypeInfantry"), 1u);
}

// A world object's single bar: its background white, the bar over it a
// quarter as wide in the given colour, at the bar's scale for the distance
// (31/32 at 0.1 in steps of 1/32, 0.75 at 1000); off screen nothing and false. A building's empty
// slot: its plate centred on the point at the icon scale.
TEST_F(PLP_UnitWorldIconsTest, ASingleBarShowsItsShareOverItsBackgroundAndAnEmptySlotItsPlate)
{
	const s32 back = myDrawer.GetPrefabIndex("UnitIconReload");
	const s32 bar = myDrawer.GetPrefabIndex("UnitIconHealth");
	for (f32 distance : { 0.1f, 999.9f })
	{
		SCOPED_TRACE(distance);
		myDistance = distance;
		myDrawer.myQueued.clear();
		f32 screen[2] = { -1.0f, -1.0f };
		ASSERT_TRUE(myIcons->DrawSingleBar(QC_Vector3f(768.0f, 0.0f, 384.0f), 0.25f, 0xFF00FF00, PLP_UnitWorldIcons::BAR_HEALTH, &screen));
		EXPECT_FLOAT_EQ(screen[0], 0.5f);
		EXPECT_FLOAT_EQ(screen[1], 0.25f);
		ASSERT_EQ(myDrawer.myQueued.size(), 2u);
		const PLP_IconTestDrawer::Queued& under = myDrawer.myQueued[0];
		const PLP_IconTestDrawer::Queued& over = myDrawer.myQueued[1];
		EXPECT_EQ(under.myPrefab, back);
		EXPECT_EQ(under.myColor, 0xFFFFFFFFu);
		EXPECT_EQ(over.myPrefab, bar);
		EXPECT_EQ(over.myColor, 0xFF00FF00u);
		EXPECT_FLOAT_EQ(over.myRect[0], under.myRect[0]);
		EXPECT_NEAR(over.myRect[2] - over.myRect[0], (under.myRect[2] - under.myRect[0]) * 0.25f, 1e-6f);
		f32 width = 0.0f;
		f32 height = 0.0f;
		myIcons->GetLayers().GetPrefabSize(back, width, height);
		EXPECT_NEAR(under.myRect[2] - under.myRect[0], width * (distance < 1.0f ? 31.0f / 32.0f : 0.75f), 1e-4f);
		EXPECT_NEAR((under.myRect[0] + under.myRect[2]) * 0.5f, 0.5f, 1e-5f) << "centred";
		EXPECT_GT(under.myRect[1], 0.25f - height) << "lowered by the bar's offset";
	}
	myDrawer.myQueued.clear();
	EXPECT_FALSE(myIcons->DrawSingleBar(QC_Vector3f(-50.0f, 0.0f, 384.0f), 1.0f, 0xFF00FF00, PLP_UnitWorldIcons::BAR_PROGRESS));
	EXPECT_TRUE(myDrawer.myQueued.empty());

	myDistance = 500.0f;
	const f32 point[2] = { 0.3f, 0.4f };
	myIcons->DrawEmptySlot(point, 500.0f);
	ASSERT_EQ(myDrawer.myQueued.size(), 1u);
	const PLP_IconTestDrawer::Queued& slot = myDrawer.myQueued[0];
	EXPECT_EQ(slot.myPrefab, myDrawer.GetPrefabIndex("UnitIconPlate"));
	EXPECT_NEAR((slot.myRect[0] + slot.myRect[2]) * 0.5f, 0.3f, 1e-5f);
	EXPECT_NEAR((slot.myRect[1] + slot.myRect[3]) * 0.5f, 0.4f, 1e-5f);
	f32 width = 0.0f;
	f32 height = 0.0f;
	myIcons->GetEmptySlotSize(width, height);
	EXPECT_NEAR(slot.myRect[2] - slot.myRect[0], width * myIcons->GetIconScale(500.0f), 1e-5f);
}

// A strategic-map icon: centred on its point at the map's scale while the
// map is open (the nearest scale while it is closed), its background
// (selected or not) and its combined type's picture in white at the given
// alpha, the health bar that share of its width in the icon colour; a
// talker's icon at full alpha in the voice colour; a combined type outside
// 0 to 8 shows no picture.
TEST_F(PLP_UnitWorldIconsTest, AStrategicMapIconShowsItsTypeItsHealthShareAndTheVoiceColourOfATalker)
{
	TVNP_VisualConfig& config = TVNP_VisualConfig::GetInstance();
	const u32 voiceBefore = config.myVOIPColor;
	config.myVOIPColor = 0x0000FF00u;
	const s32 health = myDrawer.GetPrefabIndex("UnitIconHealth");
	struct Case
	{
		s32 myCombinedType;
		f32 myHealth;
		bool myTalkingFlag;
		bool mySelectedFlag;
		const char* myPicture;
		const char* myBackground;
		u32 myHealthColor;
		u32 myWhite;
	};
	const Case cases[] = {
		{ 0, 0.25f, false, false, "UnitTypeTank", "UnitIconBack", 0x8040A0FFu, 0x80FFFFFFu },
		{ 5, 1.0f, true, true, "UnitTypeInfantry", "UnitIconBackSelected", 0xFF00FF00u, 0xFFFFFFFFu },
		{ 9, 0.5f, false, false, nullptr, "UnitIconBack", 0x8040A0FFu, 0x80FFFFFFu },
	};
	myIcons->myUnitIconScaleMin = 0.5f;
	myIcons->myUnitIconScaleMax = 1.0f;
	myIcons->myUnitIconMegaMapScale = 0.25f;
	const f32 point[2] = { 0.3f, 0.6f };
	for (const bool openFlag : { true, false })
		for (const Case& c : cases)
		{
			SCOPED_TRACE(testing::Message() << c.myCombinedType << (openFlag ? " open" : " closed"));
			myMegaMapFlag = openFlag;
			myDrawer.myQueued.clear();
			// The colour's own alpha gives way to the one handed over.
			myIcons->DrawMegaMapIcon(0x1240A0FFu, 0.5f, c.myCombinedType, point, 1, c.myTalkingFlag, c.myHealth, c.mySelectedFlag, 0);
			ASSERT_EQ(myDrawer.myQueued.size(), c.myPicture ? 3u : 2u);
			const PLP_IconTestDrawer::Queued& back = myDrawer.myQueued.front();
			const PLP_IconTestDrawer::Queued& bar = myDrawer.myQueued.back();
			EXPECT_EQ(back.myPrefab, myDrawer.GetPrefabIndex(c.myBackground));
			EXPECT_EQ(back.myColor, c.myWhite);
			if (c.myPicture)
			{
				EXPECT_EQ(myDrawer.myQueued[1].myPrefab, myDrawer.GetPrefabIndex(c.myPicture));
				EXPECT_EQ(myDrawer.myQueued[1].myColor, c.myWhite);
			}
			EXPECT_EQ(bar.myPrefab, health);
			EXPECT_EQ(bar.myColor, c.myHealthColor);
			// The icon's size at the scale, centred on the point; the bar's
			// share of its full width.
			const f32 scale = openFlag ? 0.25f : 31.0f / 32.0f;
			f32 size[2] = {};
			myIcons->GetMegaMapIconSize(size);
			EXPECT_NEAR(size[0], myIcons->GetLayers().myIconSize[0] * scale, 1e-6f);
			EXPECT_NEAR(back.myRect[0], point[0] - size[0] * 0.5f, 1e-6f);
			EXPECT_NEAR(back.myRect[1], point[1] - size[1] * 0.5f, 1e-6f);
			f32 width = 0.0f;
			f32 height = 0.0f;
			myIcons->GetLayers().GetPrefabSize(health, width, height);
			EXPECT_NEAR(bar.myRect[2] - bar.myRect[0], width * scale * c.myHealth, 1e-6f);
		}
	config.myVOIPColor = voiceBefore;
}
