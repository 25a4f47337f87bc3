/*
 * Builds unit types from the nodes of units.ice and single_units.ice and compares what they answer
 * with values worked out from that data. The fixture loads the global unit values and both parent
 * nodes once per test, and Make turns a named child into a type that the test owns. Types that
 * must not be created come back as null, with the reason in the captured log, so these tests look
 * at both. Later tests change a type through role price overrides, limited purchases and health,
 * then reload it or carry it through a save and load.
 */
#include "PLCO_UnitType.h"

#include "PLCO_GlobalUnitValues.h"
#include "PLCO_UnitDataTestSupport.h"
#include "QC_Hash.h"
#include "TVNO_CollisionInstance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	using PLCO_UnitData::Wide;

	// Reads the full fixed number of slots rather than stopping at the first unused one, so the
	// expected lists have 11 entries and show unused slots as 19.
	std::vector<s32> Slots(const PLCO_UnitType& aType)
	{
		std::vector<s32> slots;
		for (s32 i = 0; i < PLCO_UnitType::NUM_ORDER_SLOTS; ++i)
			slots.push_back(aType.GetOrderSlot(i));
		return slots;
	}

	// A type keeps its sounds as name hashes, so expected names are hashed the same way before
	// comparing.
	std::vector<u32> Hashes(std::initializer_list<const char*> someNames)
	{
		std::vector<u32> hashes;
		for (const char* name : someNames)
			hashes.push_back(QC_HashString(name));
		return hashes;
	}

	class PLCO_UnitTypeTest : public PLCO_UnitData::Fixture
	{
	protected:
		void SetUp() override
		{
			// The base class supplies Load and myLog, so its set-up has to run before they are
			// used below.
			PLCO_UnitData::Fixture::SetUp();
			myGlobals.reset(PLCO_GlobalUnitValues::Create("units.ice"));
			// A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with
			// null global values.
			ASSERT_NE(myGlobals, nullptr);
			myTypes = Ice::GetMember(Load("units.ice"), "UnitTypes", Ice::FAIL_LOG);
			mySingles = Ice::GetMember(Load("single_units.ice"), "Singles", Ice::FAIL_LOG);
			// Drops what loading the two files logged, so that later line counts cover just the
			// types a test creates.
			myLog->Clear();
		}

		// A type read from a child of "UnitTypes" (or "Singles").
		std::unique_ptr<PLCO_UnitType> Make(const char* aName, bool aSingleFlag = false, bool aHealthMayChangeFlag = false)
		{
			const Ice* node = Ice::GetMember(aSingleFlag ? mySingles : myTypes, aName, Ice::FAIL_LOG);
			// ASSERT_NE cannot be used in a function that returns a value. A missing node is
			// therefore reported here, and Create is still called with null.
			EXPECT_NE(node, nullptr) << aName;
			// The 4 is the index that GetIndex later returns. A null result is passed on, and the
			// calling test has to check it.
			return std::unique_ptr<PLCO_UnitType>(PLCO_UnitType::Create(node, nullptr, 4, myGlobals.get(), aHealthMayChangeFlag));
		}

		// Types receive this as a raw pointer. As a fixture member it outlives the types, which
		// are locals of the test bodies.
		std::unique_ptr<PLCO_GlobalUnitValues> myGlobals;
		const Ice* myTypes = nullptr;
		const Ice* mySingles = nullptr;
	};
}

TEST_F(PLCO_UnitTypeTest, ATypeReadsItsClassificationSizePricesArmourAndOrders)
{
	std::unique_ptr<PLCO_UnitType> tank = Make("tank");
	ASSERT_NE(tank, nullptr) << AllLines();
	EXPECT_EQ(tank->GetNameHash(), QC_HashString("tank"));
	EXPECT_TRUE(tank->IsNamed("tank"));
	// Names are compared with their case.
	EXPECT_FALSE(tank->IsNamed("Tank"));
	EXPECT_EQ(tank->GetIndex(), 4);
	EXPECT_EQ(tank->GetTeam(), 1);
	EXPECT_EQ(tank->GetKind(), KIND_GROUND);
	EXPECT_EQ(tank->GetRoleType(), ROLE_SCOUT);
	EXPECT_EQ(tank->GetUnitCategory(), CATEGORY_TANKS);
	EXPECT_EQ(tank->GetCombinedType(), COMBINED_ARTILLERY);
	EXPECT_FLOAT_EQ(tank->GetRadius(), 2.0f);
	EXPECT_FLOAT_EQ(tank->GetRadiusSquared(), 4.0f);
	EXPECT_FLOAT_EQ(tank->GetSelectionRadius(), 2.0f);
	EXPECT_FLOAT_EQ(tank->GetWaterTrailWidth(), 1.5f);
	EXPECT_EQ(tank->GetHealth(), 100);
	EXPECT_EQ(tank->GetCost(), 300);
	EXPECT_EQ(tank->GetScore(), 40);
	EXPECT_TRUE(tank->IsSelectable());
	EXPECT_STREQ(tank->GetDefaultState(), "UnitNormal");
	EXPECT_EQ(Wide(tank->GetUIName()), u"Heavy Tank");
	// A localised index beyond the table gives an empty text.
	EXPECT_EQ(Wide(tank->GetToolTipText()), u"");
	EXPECT_EQ(tank->GetPathType(), PATH_VEHICLES);
	EXPECT_FALSE(tank->IsImmuneToDamage());
	EXPECT_EQ(tank->GetCollision().GetObject(), nullptr);
	// Nodes are compared by address: the plain name "Armor" leads to the entry stored as
	// "Armor(2)".
	EXPECT_EQ(tank->FindParasiteData("Armor"), Ice::GetMember(tank->GetParasites(), "Armor(2)", Ice::FAIL_LOG));
	EXPECT_EQ(tank->FindParasiteData("Repairer"), nullptr);

	// The later armour entry replaces the earlier one whole.
	EXPECT_EQ(tank->GetArmorValue(PLCO_UnitType::ARMOR_FRONT), 120);
	EXPECT_EQ(tank->GetArmorValue(PLCO_UnitType::ARMOR_LEFT), 0);
	EXPECT_FLOAT_EQ(tank->GetArmorSlope(PLCO_UnitType::ARMOR_FRONT), 0.0f);

	// The first entry of a role gives the price type, the last the price.
	const u32 roleA = QC_HashString("ROLE_A");
	const u32 roleB = QC_HashString("ROLE_B");
	EXPECT_EQ(tank->GetCostForRole(roleA), 250);
	EXPECT_EQ(tank->GetCostForRole(roleB), 20);
	EXPECT_EQ(tank->GetPriceTypeForRole(roleB), REBATE_LIMITED);
	// Being limited follows from the price type: ROLE_B has REBATE_LIMITED, ROLE_A has not.
	EXPECT_TRUE(tank->IsLimitedForRole(roleB));
	EXPECT_FALSE(tank->IsLimitedForRole(roleA));
	// A role without an entry falls back to the type's own cost, 300, and to REBATE_NORMAL.
	EXPECT_EQ(tank->GetCostForRole(QC_HashString("ROLE_Z")), 300);
	EXPECT_EQ(tank->GetPriceTypeForRole(QC_HashString("ROLE_Z")), REBATE_NORMAL);
	// Roles are allowed unless the black list names them, as it does ROLE_C.
	EXPECT_FALSE(tank->IsRoleAllowed(QC_HashString("ROLE_C")));
	EXPECT_TRUE(tank->IsRoleAllowed(roleA));

	// A tank mover, then a ballistic shooter whose second weapon attacks ground.
	EXPECT_EQ(Slots(*tank), (std::vector<s32>{0, 3, 8, 7, 2, 4, 1, 19, 19, 19, 19}));
	// The mover has already entered 0, so the shooter adds just 1. That makes seven values, and
	// the other four of the 11 slots read 19.
	EXPECT_TRUE(tank->HasOrderZero());
	// Valid slots are 0 to 10. An index on either side reads like an unused slot instead of
	// failing.
	EXPECT_EQ(tank->GetOrderSlot(11), 19);
	EXPECT_EQ(tank->GetOrderSlot(-1), 19);
	// Equal counts mean that each missing member was reported against units.ice. Missing members
	// as such are allowed here.
	EXPECT_EQ(CountLines("Missing in"), CountLines("Missing in units.ice")) << AllLines();
}

TEST_F(PLCO_UnitTypeTest, FallbacksOfScoreSelectionRadiusDefaultStateAndExperienceLevels)
{
	std::unique_ptr<PLCO_UnitType> rifles = Make("rifles");
	ASSERT_NE(rifles, nullptr) << AllLines();
	EXPECT_EQ(rifles->GetScore(), 300);
	EXPECT_FLOAT_EQ(rifles->GetSelectionRadius(), 1.25f);
	EXPECT_STREQ(rifles->GetDefaultState(), "InfantryNormal");
	EXPECT_EQ(rifles->GetPathType(), PATH_INFANTRY);
	EXPECT_EQ(Slots(*rifles), (std::vector<s32>{0, 3, 8, 7, 2, 19, 19, 19, 19, 19, 19}));

	// Seven levels in the data, five kept.
	EXPECT_EQ(rifles->GetExperienceLevelCount(), 5u);
	// The kept levels have indices 0 to 4. A limit asked for outside them, on either side, is 0.
	EXPECT_EQ(rifles->GetExperienceLimit(4), 50);
	EXPECT_EQ(rifles->GetExperienceLimit(5), 0);
	EXPECT_EQ(rifles->GetExperienceLimit(-1), 0);
	// Members missing from a level read 0; beyond the count 1.0.
	EXPECT_FLOAT_EQ(rifles->GetReloadTimeMultiplier(0), 0.0f);
	// With five levels kept, 5 is the first index past the end. A factor of 1.0 leaves whatever it
	// multiplies unchanged.
	for (f32 multiplier : {rifles->GetLeadPercentageMultiplier(5), rifles->GetDevianceMultiplier(5),
			 rifles->GetMovementPenaltyMultiplier(5), rifles->GetReloadTimeMultiplier(5), rifles->GetViewRangeMultiplier(5),
			 rifles->GetMaxSpeedMultiplier(5), rifles->GetRepairTimeIntervalMultiplier(5)})
		EXPECT_FLOAT_EQ(multiplier, 1.0f);
}

TEST_F(PLCO_UnitTypeTest, OnlyTheUSSRTeamTakesTheSinglePlayerHealthModifier)
{
	struct Case
	{
		const char* myName;
		s32 myHealth;
	};
	const Case cases[] = {
		{"tank", 100},     // 100 x 1.0
		{"ussrTank", 150}, // 100 x 1.5 x 1.0
	};
	for (const Case& c : cases)
	{
		std::unique_ptr<PLCO_UnitType> type = Make(c.myName);
		ASSERT_NE(type, nullptr) << c.myName << AllLines();
		EXPECT_EQ(type->GetHealth(), c.myHealth) << c.myName;
	}
	// Without global values no multiplier applies.
	const Ice* node = Ice::GetMember(myTypes, "tank", Ice::FAIL_LOG);
	// Null global values are accepted: the type is still created, and its health is the plain 100
	// of the data.
	std::unique_ptr<PLCO_UnitType> bare(PLCO_UnitType::Create(node, nullptr, 0, nullptr, false));
	ASSERT_NE(bare, nullptr);
	EXPECT_EQ(bare->GetHealth(), 100);
}

// Unrecognised texts do not stop a type from being created; each setting takes its own fallback.
// The slot list also shows that a 19 may stand between used slots, here between 4 and 6, so it
// does not mark the end of the orders.
TEST_F(PLCO_UnitTypeTest, TextsThatNameNoValueFallBackAndUnknownParasitesAreOnlyReported)
{
	std::unique_ptr<PLCO_UnitType> odd = Make("oddities");
	ASSERT_NE(odd, nullptr) << AllLines();
	EXPECT_EQ(odd->GetUnitCategory(), CATEGORY_COPTERS);
	EXPECT_EQ(odd->GetKind(), KIND_AIR);
	EXPECT_EQ(odd->GetRoleType(), ROLE_COMBAT);
	EXPECT_EQ(odd->GetCombinedType(), COMBINED_HEAVYARMOR);
	EXPECT_EQ(odd->GetPriceTypeForRole(QC_HashString("ROLE_A")), REBATE_NORMAL);
	// The log prints the hash as a signed number, hence the cast: a hash of 0xFFFFFFFF would
	// appear as -1.
	const std::string report = "PLCO_UnitType::ValidateParasiteTypes(): invalid parasite type encountered " + std::to_string(s32(QC_HashString("Hovercraft")));
	EXPECT_EQ(CountLines(report), 1) << AllLines();
	EXPECT_TRUE(odd->IsImmuneToDamage());
	EXPECT_EQ(odd->GetPathType(), PATH_AMPHIBIANS);
	// Python mover; an empty slot kept; a repairer. The shooter has no weapons.
	EXPECT_EQ(Slots(*odd), (std::vector<s32>{0, 3, 8, 7, 2, 4, 19, 6, 19, 19, 19}));
	// Sounds at any depth, in walk order, empty names skipped.
	const QC_GrowingArray<u32>& sounds = odd->GetSounds();
	EXPECT_EQ(std::vector<u32>(sounds.GetData(), sounds.GetData() + sounds.Count()), Hashes({"engine_on", "bang", "boom", "deep_hum"}));
	// Collecting again replaces the list instead of appending to it, so the count stays 4 and does
	// not become 8.
	EXPECT_TRUE(odd->RecollectSounds(odd->GetNode()));
	EXPECT_EQ(odd->GetSounds().Count(), 4);
}

// Orders are entered in the order in which the parasites contribute them, and 0 is entered once.
// "gunFirst" therefore ends up with the same seven values as "tank" in the test above, but starts
// with 1, 0 where the tank starts with 0 and ends with 1.
TEST_F(PLCO_UnitTypeTest, OrderValuesOfBuildersContainersAndGroundAttackingShooters)
{
	struct Case
	{
		const char* myName;
		std::vector<s32> mySlots;
	};
	const Case cases[] = {
		{"engineer", {9, 10, 5, 11, 6, 12, 19, 19, 19, 19, 19}},
		// The shooter's secondary weapon attacks ground: 1, then 0; the mover
		// after it adds no second 0.
		{"gunFirst", {1, 0, 3, 8, 7, 2, 4, 19, 19, 19, 19}},
	};
	for (const Case& c : cases)
	{
		std::unique_ptr<PLCO_UnitType> type = Make(c.myName, true);
		ASSERT_NE(type, nullptr) << c.myName << AllLines();
		EXPECT_EQ(Slots(*type), c.mySlots) << c.myName;
	}
}

TEST_F(PLCO_UnitTypeTest, MissingRequiredMembersTooManyOrdersAndBadSpawnPathsFailTheType)
{
	struct Case
	{
		const char* myName;
		// Text looked for in the captured log. For the spawn paths it includes the path as the
		// data spells it.
		const char* myLine;
	};
	const Case cases[] = {
		{"noRoleCosts", "Missing in single_units.ice: myRoleCosts"},
		{"noBlackList", "Missing in single_units.ice: myRoleBlackList"},
		{"noLevels", "Missing in single_units.ice: myExperienceLevels"},
		{"noRep", "Missing in single_units.ice: myRep"},
		{"noParasites", "Missing in single_units.ice: myParasites"},
		{"tooManyOrders", "PLCO_UnitType::InitOrderSlots(): unit had too many orders for the gui (more than 11)"},
		{"badSpawn", "Failed to create spline path 'paths/missing.mot' for spawn model for unit type"},
		{"escapingSpawn", "Failed to create spline path '../outside.mot' for spawn model for unit type"},
	};
	for (const Case& c : cases)
	{
		// Without this, a line logged for an earlier case could satisfy the check of a later one.
		myLog->Clear();
		// Make reports a name that is not in the file, so a null without that report means Create
		// refused the data.
		EXPECT_EQ(Make(c.myName, true), nullptr) << c.myName;
		EXPECT_GE(CountLines(c.myLine), 1) << c.myName << "\n" << AllLines();
	}
	// A spawn model without a spline list is no spawn model.
	std::unique_ptr<PLCO_UnitType> noSplines = Make("noSplines", true);
	// Unlike a spline path that cannot be loaded, a missing list does not fail the type. The model
	// name is then an empty string, not null.
	ASSERT_NE(noSplines, nullptr);
	EXPECT_STREQ(noSplines->GetSpawnModelName(), "");
	EXPECT_EQ(noSplines->GetSpawnModelPaths().Count(), 0);
}

TEST_F(PLCO_UnitTypeTest, RolePriceOverridesBlackListNegativePricesAndReplaceEveryEntryOfTheRole)
{
	std::unique_ptr<PLCO_UnitType> tank = Make("tank");
	ASSERT_NE(tank, nullptr);
	const u32 fpm = QC_HashString("FPM_ROLE");
	EXPECT_EQ(PLCO_UnitType::GetFPMRoleHash(), fpm);
	EXPECT_EQ(PLCO_UnitType::GetSPRoleHash(), QC_HashString("SINGLEPLAYER_ROLE"));
	EXPECT_EQ(PLCO_UnitType::GetSPRoleUSSRHash(), QC_HashString("SINGLEPLAYER_ROLE_USSR"));

	// A negative price puts the role on the black list. Its cost then reads 0, while the price
	// type passed in is still stored.
	EXPECT_TRUE(tank->SetCostForFPMRole(-1, REBATE_PREMIUM));
	EXPECT_FALSE(tank->IsRoleAllowed(fpm));
	EXPECT_EQ(tank->GetCostForRole(fpm), 0);
	EXPECT_EQ(tank->GetPriceTypeForRole(fpm), REBATE_PREMIUM);
	// The role is already black-listed, so a second negative price adds no further entry.
	EXPECT_TRUE(tank->SetCostForFPMRole(-5, REBATE_PREMIUM));
	EXPECT_EQ(tank->GetRoleBlackList().Count(), 2); // ROLE_C and FPM_ROLE once

	// A price that is not negative takes the role off the black list again and leaves ROLE_C on
	// it.
	EXPECT_TRUE(tank->SetCostForFPMRole(10, REBATE_LIMITED));
	EXPECT_TRUE(tank->IsRoleAllowed(fpm));
	EXPECT_FALSE(tank->IsRoleAllowed(QC_HashString("ROLE_C")));
	EXPECT_EQ(tank->GetCostForRole(fpm), 10);
	EXPECT_TRUE(tank->IsLimitedForRole(fpm));

	EXPECT_TRUE(tank->SetCostForSPRole(75, REBATE_UNIQUE));
	EXPECT_EQ(tank->GetCostForRole(PLCO_UnitType::GetSPRoleHash()), 75);

	// A reload reads the lists afresh: the overrides go, nothing doubles.
	ASSERT_TRUE(tank->Reload(tank->GetNode(), 4));
	// Back to the three entries of the data, without those for the two overridden roles. The black
	// list is likewise back to ROLE_C alone.
	EXPECT_EQ(tank->GetRoleCosts().Count(), 3);
	EXPECT_EQ(tank->GetRoleBlackList().Count(), 1);
	EXPECT_EQ(tank->GetCostForRole(QC_HashString("ROLE_B")), 20);
	EXPECT_TRUE(tank->IsRoleAllowed(fpm));

	// An override of a role the data lists twice reaches both entries, so
	// the price (last entry) and its type (first entry) agree.
	std::unique_ptr<PLCO_UnitType> twice = Make("fpmTwice", true);
	ASSERT_NE(twice, nullptr);
	// 6 is the price in the last of the two entries.
	EXPECT_EQ(twice->GetCostForRole(fpm), 6);
	EXPECT_TRUE(twice->SetCostForFPMRole(40, REBATE_PREMIUM));
	EXPECT_EQ(twice->GetCostForRole(fpm), 40);
	EXPECT_EQ(twice->GetPriceTypeForRole(fpm), REBATE_PREMIUM);
	// Both entries were rewritten in place, and none was added.
	EXPECT_EQ(twice->GetRoleCosts().Count(), 2);
}

TEST_F(PLCO_UnitTypeTest, LimitedPurchasesNeverGoBelowZeroAndOnlyCopiesChangeHealth)
{
	std::unique_ptr<PLCO_UnitType> tank = Make("tank");
	ASSERT_NE(tank, nullptr);
	EXPECT_EQ(tank->GetLimitedPurchasesLeft(), 0);
	// Taking from an empty counter reports false and leaves it at 0.
	EXPECT_FALSE(tank->TakeLimitedPurchase());
	EXPECT_EQ(tank->GetLimitedPurchasesLeft(), 0);
	// The return value is the new count, held at 0 when the sum would be negative.
	EXPECT_EQ(tank->AddLimitedPurchases(-5), 0);
	EXPECT_EQ(tank->AddLimitedPurchases(2), 2);
	EXPECT_TRUE(tank->TakeLimitedPurchase());
	EXPECT_EQ(tank->GetLimitedPurchasesLeft(), 1);
	// One purchase is left, so the plain sum would overflow an s32. The counter stops at the
	// largest value instead.
	EXPECT_EQ(tank->AddLimitedPurchases(0x7FFFFFFF), 0x7FFFFFFF);

	// Make passes false for the last argument of Create by default, which fixes the health:
	// SetHealth refuses and the old value stays.
	EXPECT_TRUE(tank->IsHealthFixed());
	EXPECT_FALSE(tank->SetHealth(5));
	EXPECT_EQ(tank->GetHealth(), 100);
	std::unique_ptr<PLCO_UnitType> copy = Make("tank", false, true);
	ASSERT_NE(copy, nullptr);
	EXPECT_TRUE(copy->SetHealth(5));
	EXPECT_EQ(copy->GetHealth(), 5);
}

TEST_F(PLCO_UnitTypeTest, TheLimitedPurchaseCounterIsTheOnePersistentMember)
{
	std::string stream;
	{
		std::unique_ptr<PLCO_UnitType> tank = Make("tank");
		ASSERT_NE(tank, nullptr);
		EXPECT_STREQ(tank->GetTypeName(), "PLCO_UnitType");
		EXPECT_EQ(tank->GetMemberCount(), 1);
		tank->AddLimitedPurchases(3);
		// The stream is taken while the tank is alive. The scope then destroys the tank, so the
		// loaded type is the only one when loading starts.
		stream = SaveStream();
	}
	ASSERT_TRUE(StartLoadFrom(stream));
	std::unique_ptr<PLCO_UnitType> loaded = Make("tank");
	ASSERT_NE(loaded, nullptr);
	// The saved count is already there before FinishLoad: the type picks it up while it is being
	// created.
	EXPECT_EQ(loaded->GetLimitedPurchasesLeft(), 3);
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad());
}
