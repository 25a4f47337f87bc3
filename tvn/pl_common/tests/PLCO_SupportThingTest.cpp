/*
 * Builds support things from the members of "support.ice" and checks what their getters return.
 * One thing has its optional blocks filled, one has none of them, and others each carry a fault
 * that must stop creation or, for a spline file, only be reported. Together the first two separate
 * three cases that are easily mixed up: a value that is given, a value missing from a present
 * block, and a block missing altogether.
 */
#include "PLCO_SupportThing.h"

#include "PLCO_UnitDataTestSupport.h"
#include "QC_Hash.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	using PLCO_UnitData::Narrow;
	using PLCO_UnitData::Wide;

	class PLCO_SupportThingTest : public PLCO_UnitData::Fixture
	{
	protected:
		// The base goes first, because it sets the working folder in which Load() finds the file.
		// The file stays loaded in the fixture's list, so myThings can be used throughout the
		// test.
		void SetUp() override
		{
			PLCO_UnitData::Fixture::SetUp();
			myThings = Ice::GetMember(Load("support.ice"), "Things", Ice::FAIL_LOG);
		}

		std::unique_ptr<PLCO_SupportThing> Make(const char* aName)
		{
			return std::unique_ptr<PLCO_SupportThing>(PLCO_SupportThing::Create(Ice::GetMember(myThings, aName, Ice::FAIL_LOG)));
		}

		const Ice* myThings = nullptr;
	};
}

TEST_F(PLCO_SupportThingTest, AThingReadsItsProjectileCostsRolePricesAndOptionalBlocks)
{
	std::unique_ptr<PLCO_SupportThing> thing = Make("fullThing");
	ASSERT_NE(thing, nullptr) << AllLines();
	EXPECT_EQ(thing->GetNameHash(), QC_HashString("fullThing"));
	EXPECT_TRUE(thing->IsNamed("fullThing"));
	EXPECT_EQ(thing->GetProjectileType(), PLCO_SupportThing::PROJECTILE_HOMING);
	EXPECT_EQ(thing->GetCategory(), PLCO_SupportThing::CATEGORY_3);
	EXPECT_EQ(thing->GetTeam(), 2);
	EXPECT_STREQ(thing->GetHitEffect(), "flash");
	EXPECT_EQ(Wide(thing->GetGuiName()), u"Fire!");
	EXPECT_FALSE(thing->RechargesOnRoleChange());
	EXPECT_FLOAT_EQ(thing->GetRechargeTime(0.5f), 20.0f);
	// The sides differ by 0.2 here and by 0.05 in "bareThing", which does not count as
	// rectangular, so the tolerance lies between the two.
	EXPECT_TRUE(thing->HasRectangularTargetArea()); // 100 by 100.2

	const PLCO_SoundDescription& firing = thing->GetFiringSound();
	// The description is packed: its fields are read out by value, as a
	// reference to a field would bind to a misaligned address.
	EXPECT_EQ(s32(firing.myBaseFrequency), 44100);
	EXPECT_EQ(u32(firing.mySound), QC_HashString("whoosh"));
	EXPECT_FALSE(firing.mySpeedShiftFlag);
	EXPECT_TRUE(firing.myDopplerShiftFlag);
	EXPECT_EQ(u32(thing->GetAnimationSound().mySound), 0u);
	EXPECT_EQ(thing->GetMuteSettings().myMutePercent, 40);
	EXPECT_FLOAT_EQ(thing->GetMuteSettings().myFadeInTime, 1.5f);

	// The first role-cost entry of a role gives its prices; levels clamp.
	const u32 roleA = QC_HashString("ROLE_A");
	struct Case
	{
		s32 myLevel;
		u32 myRole;
		f32 myValue;
	};
	// ROLE_A has prices of its own, 10 at level 0 and 30 at level 2. ROLE_Z and role 0 have none
	// and fall back to the general prices of 100, 200 and 300. Levels outside 0 to 2 take the
	// nearest end: 5 reads as 2 and -1 as 0.
	const Case cases[] = {
		{0, roleA, 10.0f}, {2, roleA, 30.0f}, {5, roleA, 30.0f}, {-1, roleA, 10.0f},
		{1, QC_HashString("ROLE_Z"), 200.0f}, {5, 0, 300.0f}, {-1, 0, 100.0f},
	};
	for (const Case& c : cases)
		EXPECT_FLOAT_EQ(thing->GetLevelValue(c.myLevel, c.myRole), c.myValue) << c.myLevel;
	ASSERT_EQ(thing->GetRoleCosts().Count(), 2);
	EXPECT_EQ(thing->GetRoleCosts()[0].myCostType, REBATE_UNIQUE);
	EXPECT_EQ(thing->GetRoleCosts()[1].myCostType, REBATE_NORMAL);
	EXPECT_FALSE(thing->IsRoleAllowed(QC_HashString("ROLE_X")));
	EXPECT_TRUE(thing->IsRoleAllowed(roleA));

	// The marker: an empty preview takes the ground marker; members missing
	// from a present block read 0.
	EXPECT_STREQ(thing->GetGroundMarker(), "ring");
	EXPECT_STREQ(thing->GetGroundPreviewMarker(), "ring");
	EXPECT_EQ(thing->GetGroundMarkerScale(), 0.0f);
	EXPECT_EQ(thing->GetGroundMarkerColor(), 0x80FF1001u);
	EXPECT_EQ(thing->GetAirMarkerSize(), 0.0f);
	EXPECT_EQ(thing->GetVisualCounterColor(), 0u);
	EXPECT_STREQ(thing->GetAirTargetMarker(), "cross");
	EXPECT_EQ(thing->GetAirTargetMarkerScale(), 3.0f);
	EXPECT_EQ(thing->GetWarningColor(), 0u);
	EXPECT_TRUE(thing->SnapsToUnits());
	EXPECT_FALSE(thing->SnapsToBridges());

	EXPECT_EQ(thing->GetLineOfSightKind(), PLCO_SupportThing::LOS_RECTANGLE);
	EXPECT_EQ(thing->GetLineOfSightRectWidth(), 12.0f);
	EXPECT_NE(thing->GetFeedback(PLCO_SupportThing::FEEDBACK_ENEMY_KILLED), nullptr);
	EXPECT_EQ(thing->GetFeedback(PLCO_SupportThing::FEEDBACK_DEPLOYED), nullptr);
	// NUM_FEEDBACKS is one past the last kind and gives null, just as a kind the thing has no
	// feedback for.
	EXPECT_EQ(thing->GetFeedback(PLCO_SupportThing::NUM_FEEDBACKS), nullptr);
	EXPECT_TRUE(thing->HasMiniMapIcon());
	EXPECT_STREQ(thing->GetMiniMapIcon(), "skull");
	EXPECT_EQ(thing->GetMiniMapIconWidth(), 8.0f);
	EXPECT_TRUE(thing->MiniMapIconRotates());
	EXPECT_EQ(thing->GetSplinePath(), nullptr);
	// Without a spline path the position can still be asked for, and reads 0 in x and z.
	const QC_Vector3f position = thing->GetSplinePosition(1.0f);
	EXPECT_EQ(position.x, 0.0f);
	EXPECT_EQ(position.z, 0.0f);
}

TEST_F(PLCO_SupportThingTest, WithoutItsOptionalBlocksAThingKeepsTheStatedDefaults)
{
	std::unique_ptr<PLCO_SupportThing> thing = Make("bareThing");
	ASSERT_NE(thing, nullptr) << AllLines();
	EXPECT_TRUE(thing->RechargesOnRoleChange());
	EXPECT_FALSE(thing->HasRectangularTargetArea()); // 100 by 100.05
	// With no marker block the scale is 1, whereas the full thing, whose block lacks this member,
	// reads 0. Code that changes the defaults has to keep these two cases apart; the colours below
	// behave alike, opaque white against 0.
	EXPECT_EQ(thing->GetGroundMarkerScale(), 1.0f);
	EXPECT_EQ(thing->GetGroundMarkerColor(), 0xFFFFFFFFu);
	EXPECT_EQ(thing->GetAirMarkerSize(), 1.0f);
	EXPECT_EQ(thing->GetAirMarkerDiscreteColor(), 0xB0FFFFFFu);
	EXPECT_EQ(thing->GetAirMarkerHighlightColor(), 0xFFFFFFFFu);
	EXPECT_FLOAT_EQ(thing->GetVisualCounterDiscreteAlpha(), 0.7f);
	EXPECT_STREQ(thing->GetAirTargetMarker(), "");
	EXPECT_EQ(thing->GetAirTargetMarkerScale(), 1.0f);
	EXPECT_EQ(thing->GetLethalColor(), 0xFFFFFFFFu);
	EXPECT_EQ(thing->GetLineOfSightKind(), PLCO_SupportThing::LOS_NONE);
	EXPECT_FALSE(thing->HasMiniMapIcon());
	EXPECT_EQ(thing->GetMuteSettings().myMutePercent, 0);
	// ROLE_A gets 200 at level 1, the same as a role without its own prices gets from the full
	// thing.
	EXPECT_FLOAT_EQ(thing->GetLevelValue(1, QC_HashString("ROLE_A")), 200.0f);
	// The preview marker is null here, while the air target marker above is an empty text, so
	// callers cannot treat the two getters alike.
	EXPECT_EQ(thing->GetGroundPreviewMarker(), nullptr);
}

TEST_F(PLCO_SupportThingTest, AThingFailsOnTextsOutsideItsValuesAndMissingRequiredMembers)
{
	// Most of these are named for the member that is absent or wrong. "lowerCaseType" stands for
	// the rule that value texts are matched with their case.
	const char* const names[] = {"lowerCaseType", "noType", "badCategory", "noProjectile", "noRoleCosts", "noBlackList", "badLineOfSight"};
	for (const char* name : names)
		EXPECT_EQ(Make(name), nullptr) << name;
	// Null is refused by both ways in: Create() returns null, and Init() on an object that already
	// exists returns false.
	EXPECT_EQ(PLCO_SupportThing::Create(nullptr), nullptr);
	PLCO_SupportThing empty(7);
	EXPECT_FALSE(empty.Init(nullptr));
}

TEST_F(PLCO_SupportThingTest, ASplineFileThatDoesNotLoadIsReportedAndLeftOut)
{
	// A spline file that cannot be loaded is not fatal, unlike the faults above: the thing is
	// made, its path stays null and the log gets one line.
	std::unique_ptr<PLCO_SupportThing> thing = Make("splineThing");
	ASSERT_NE(thing, nullptr) << AllLines();
	EXPECT_EQ(thing->GetSplinePath(), nullptr);
	EXPECT_EQ(CountLines("ARTTEAM: Failed to load spline paths/none.mot"), 1) << AllLines();
}

TEST_F(PLCO_SupportThingTest, AColourPacksAlphaRedGreenAndBlue)
{
	const Ice* marker = Ice::GetMember(myThings, "fullThing.myMarker", Ice::FAIL_LOG);
	// The bytes run from alpha at the top to blue at the bottom: 0x80 is alpha 128, 0xFF red 255,
	// 0x10 green 16 and 0x01 blue 1. A missing colour gives 0, which is fully transparent black.
	EXPECT_EQ(PLCO_SupportThing::ReadColor(Ice::GetMember(marker, "myGroundMarkerColor", Ice::FAIL_LOG)), 0x80FF1001u);
	EXPECT_EQ(PLCO_SupportThing::ReadColor(nullptr), 0u);
}
