/*
 * Condenses a loaded set of unit types into the AI's records, prints each record as text lines and
 * compares the lines with a stored table. Describe and TableWriter do the printing, so the order
 * of their calls and arguments is the order the table's lines and columns must have. The table
 * also drives the comparison, since the names at the start of its lines decide which types are
 * looked up and in what sequence. The other tests look up types by hashed name, ask for prices by
 * role and resolve a type copied after the container was built. Each test makes its own container
 * from the types the fixture loads in SetUp.
 */
#include "PL_CAI_BaseTypeContainer.h"

#include "PLCO_UnitType.h"
#include "PLG_GameTestSupport.h"
#include "QC_Hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
	// Nine significant digits tell any two different floats apart, so equal text means an equal
	// value and the table needs no tolerance. The price is that rounding shows: 0.1f is written as
	// 0.100000001, and the table has to hold it that way.
	std::string Text(f32 aValue)
	{
		char buffer[32];
		std::snprintf(buffer, sizeof(buffer), "%.9g", f64(aValue));
		return buffer;
	}
	// A raw const char* would land in this overload and print as 1, because pointer to bool is a
	// standard conversion while std::string needs a user-defined one. Text fields therefore have
	// to reach Put as std::string.
	std::string Text(bool aValue) { return aValue ? "1" : "0"; }
	std::string Text(s32 aValue) { return std::to_string(aValue); }
	std::string Text(const std::string& aValue) { return aValue; }

	// The lines of the reference table: "name field value", a list's values
	// separated by blanks.
	class TableWriter
	{
	public:
		explicit TableWriter(std::string aName)
			: myName(std::move(aName))
		{
		}
		// The comma fold runs from left to right, so the values stand in the line in argument
		// order: for a type named x, Put("mySpeed", 5.5f) appends "x mySpeed 5.5".
		template <typename... V>
		void Put(const char* aField, const V&... someValues)
		{
			std::string line = myName + " " + aField;
			((line += " " + Text(someValues)), ...);
			myLines.push_back(line);
		}
		// An empty list still writes its line, just the name and field with no blank after them,
		// so the number of lines doesn't depend on the list's length. With a count of 0 the
		// pointer isn't read and may be null.
		template <typename V>
		void PutList(const char* aField, const V* someValues, size_t aCount)
		{
			std::string line = myName + " " + aField;
			for (size_t i = 0; i < aCount; ++i)
				line += " " + Text(someValues[i]);
			myLines.push_back(line);
		}
		void PutAbility(const char* aField, const PL_CAI_SpecialAbility& a)
		{
			// The values have no labels in the line, so a field added, dropped or moved here
			// shifts the columns and needs the same change in the table. An empty mySupportName
			// leaves two blanks in a row, which the comparison of whole lines expects in the table
			// too.
			Put(aField, a.myKind, a.myMinRange, a.myMaxRange, a.myCanTargetAirFlag, a.myCanTargetGroundFlag, a.myCanTargetInfantryFlag,
				a.myIsBallisticFlag, a.myIsHomingFlag, a.myAccuracy, a.myBlastRadius, a.myFireRate, a.myMagazineCapacity,
				a.myDirectArmorPiercing, a.myBlastArmorPiercing, a.myDirectDamage, a.myBlastDamage, a.myHealingValue, a.myBlockLOSFlag,
				a.myDestroyProjectilesFlag, a.myCloudRadius, a.myIsDeployableFlag, a.myIsDeployMovementNeededFlag, a.mySupportName,
				a.myRange, a.myMode, s32(a.myNameHash));
		}

		std::string myName;
		std::vector<std::string> myLines;
	};
}

class PL_CAI_BaseTypeContainerTest : public PLG_GameTest
{
protected:
	void SetUp() override
	{
		PLG_GameTest::SetUp();
		LoadUnitTypes();
	}

	// The container's view of one type as the reference writes it.
	static std::vector<std::string> Describe(const std::string& aName, const PL_CAI_Type& t)
	{
		TableWriter w(aName);
		w.Put("myTypeId", t.myTypeId);
		// An unsigned value would fit the f32, bool and s32 overloads of Text equally well and not
		// compile, hence the cast. A hash above 0x7fffffff is thus written as a negative number.
		w.Put("myGameTypeId", s32(t.myGameTypeId));
		w.Put("myDefaultCost", t.myDefaultCost);
		w.Put("myMetaCategory", t.myMetaCategory);
		w.PutList("myArmor", t.myArmor, PL_CAI_Type::NUM_ARMOR_FACINGS);
		w.PutList("mySquadMemberNames", t.mySquadMemberNames.data(), t.mySquadMemberNames.size());
		w.Put("myHasShooterFlag", t.myHasShooterFlag);
		w.Put("myHasMoverFlag", t.myHasMoverFlag);
		w.PutList("myCanHitClassFlags", t.myCanHitClassFlags, PL_CAI_Type::NUM_TARGET_CLASSES);
		w.PutList("myBestShooterForClass", t.myBestShooterForClass, PL_CAI_Type::NUM_TARGET_CLASSES);
		w.Put("myPrimaryTargetClass", t.myPrimaryTargetClass);
		w.Put("myBestShooterIndex", t.myBestShooterIndex);
		w.Put("myHasBallisticShooterFlag", t.myHasBallisticShooterFlag);
		w.Put("myHasHomingShooterFlag", t.myHasHomingShooterFlag);
		w.Put("myMovementClass", t.myMovementClass);
		w.Put("mySpeed", t.mySpeed);
		w.Put("myViewRange", t.myViewRange);
		w.Put("myIsZoneCapturerFlag", t.myIsZoneCapturerFlag);
		w.Put("myIsResidentFlag", t.myIsResidentFlag);
		w.Put("myIsRepairerFlag", t.myIsRepairerFlag);
		w.Put("myClaimableFlag", t.myClaimableFlag);
		w.Put("myContainableType", t.myContainableType);
		w.Put("myContainerType", t.myContainerType);
		w.Put("myIsBlowerFlag", t.myIsBlowerFlag);
		w.Put("myBlowerBlastRadius", t.myBlowerBlastRadius);
		w.Put("myRepairRadius", t.myRepairRadius);
		w.Put("myRepairedDamagePerTimeInterval", t.myRepairedDamagePerTimeInterval);
		w.Put("myTimeIntervalInSeconds", t.myTimeIntervalInSeconds);
		w.Put("myCapacity", t.myCapacity);
		w.Put("myTargetClass", t.myTargetClass);
		w.Put("myMaxRange", t.myMaxRange);
		w.Put("myAmphibiousTankMoverFlag", t.myAmphibiousTankMoverFlag);
		// Each shooter adds a line of its own, so types differ in length: 32 single lines, one per
		// shooter and two for the abilities, which makes 36 for a type with two shooters.
		for (size_t i = 0; i < t.myShooters.size(); ++i)
		{
			const PL_CAI_ShooterEntry& s = t.myShooters[i];
			// The string built for the field name lives until the end of the whole statement, so
			// the pointer from c_str() stays valid while Put uses it.
			w.Put(("shooter" + std::to_string(i)).c_str(), s.myMinRange, s.myMaxRange, s.myCanTargetAirFlag, s.myCanTargetGroundFlag,
				s.myCanTargetInfantryFlag, s.myIsBallisticFlag, s.myIsHomingFlag, s.myAccuracy, s.myBlastRadius, s.myFireRate,
				s.myMagazineCapacity, s.myDirectArmorPiercing, s.myBlastArmorPiercing, s.myDirectDamage, s.myBlastDamage, s.myReloadTime,
				s.myProjectileSpeed, s.myShooterOffsetY);
		}
		w.PutAbility("offensive", t.myOffensiveAbility);
		w.PutAbility("defensive", t.myDefensiveAbility);
		return w.myLines;
	}
};

TEST_F(PL_CAI_BaseTypeContainerTest, TheDemoUnitTypesCondenseToTheReferenceTable)
{
	// The two log checks at the end must see only what the container writes, not what loading the
	// types left behind.
	myLog.Clear();
	std::unique_ptr<PL_CAI_BaseTypeContainer> container = PL_CAI_BaseTypeContainer::Create(*myTypes);
	ASSERT_NE(container, nullptr) << myLog.Joined();
	EXPECT_EQ(container->GetCount(), myTypes->GetCount());

	std::ifstream file(TVN_AI_TYPES_TABLE);
	ASSERT_TRUE(file.good()) << TVN_AI_TYPES_TABLE;
	std::vector<std::string> expected;
	std::vector<std::string> names;
	for (std::string line; std::getline(file, line);)
	{
		expected.push_back(line);
		// The name is the text up to the first blank; a line without a blank counts as a name in
		// full. Only the last collected name is compared, so the lines of a type have to stand
		// together: a name that came back further down would be listed twice and break the count
		// below.
		const std::string name = line.substr(0, line.find(' '));
		if (names.empty() || names.back() != name)
			names.push_back(name);
	}
	ASSERT_EQ(s32(names.size()), container->GetCount());
	std::vector<std::string> actual;
	for (const std::string& name : names)
	{
		// An unknown name gives the id -1 and GetType answers that with null, so a name found only
		// in the table stops at the next check with the name in the message.
		const PL_CAI_Type* type = container->GetType(container->GetTypeIdForString(name.c_str()));
		ASSERT_NE(type, nullptr) << name;
		EXPECT_EQ(type->myGameTypeId, type->myUnitType->GetNameHash()) << name;
		const std::vector<std::string> lines = Describe(name, *type);
		actual.insert(actual.end(), lines.begin(), lines.end());
	}
	// The loop reads both lists with one index, so a difference in length must end the test first.
	// Within the loop a mismatch doesn't stop it, and one run shows all lines that differ.
	ASSERT_EQ(actual.size(), expected.size());
	for (size_t i = 0; i < expected.size(); ++i)
		EXPECT_EQ(actual[i], expected[i]);
	// Reading the demo data misses nothing and finds every ability's shooter.
	EXPECT_FALSE(myLog.Contains("Missing in")) << myLog.Joined();
	EXPECT_FALSE(myLog.Contains("DESIGNTEAM")) << myLog.Joined();
}

TEST_F(PL_CAI_BaseTypeContainerTest, NamesAreFoundByTheirAdlerHashAndAnUnknownNameIsLogged)
{
	std::unique_ptr<PL_CAI_BaseTypeContainer> container = PL_CAI_BaseTypeContainer::Create(*myTypes);
	ASSERT_NE(container, nullptr) << myLog.Joined();
	// Python: zlib.adler32(b"breakwaterTank") == 0x2afe05b7, zlib.adler32(b"") == 1.
	EXPECT_EQ(QC_HashString("breakwaterTank"), 0x2afe05b7u);
	EXPECT_EQ(QC_HashString(""), 1u);
	const s32 id = container->GetTypeIdForString("breakwaterTank");
	ASSERT_GE(id, 0);
	EXPECT_EQ(container->GetType(id)->myGameTypeId, 0x2afe05b7u);
	EXPECT_EQ(container->GetType(id)->myTypeId, id);
	EXPECT_EQ(container->GetType(id)->myContainer, container.get());

	// The hash is taken over the exact characters, so a name that differs only in the case of one
	// letter is a different name and isn't found.
	EXPECT_EQ(container->GetTypeIdForString("BreakwaterTank"), -1);
	EXPECT_EQ(container->GetTypeIdForString(""), -1);
	EXPECT_EQ(myLog.CountContaining("AI Unit does not exist in unittypes_tvn.zadiv, unit name: BreakwaterTank"), 1);
	// Valid ids run from 0 to GetCount() - 1; the values just outside on both sides give null,
	// which lets callers pass on a failed lookup's -1.
	EXPECT_EQ(container->GetType(-1), nullptr);
	EXPECT_EQ(container->GetType(container->GetCount()), nullptr);

	// The last role-cost entry of the role gives the price, else the cost.
	const PL_CAI_Type* rifles = container->GetType(container->GetTypeIdForString("pierRifles"));
	ASSERT_NE(rifles, nullptr);
	EXPECT_EQ(rifles->GetCost(QC_HashString("ROLE_INFANTRY")), 120);
	EXPECT_EQ(rifles->GetCost(QC_HashString("ROLE_ARMOR")), 150);
}

// A unit type a mission's script copies once the match runs (the tutorial's
// armoured tide runner) has the AI view of the type it copied: a bot that
// hears of a unit of the copy keeps playing, where without a view it would
// leave the match (and a single-player match would end). An index no type
// has stays without a view.
TEST_F(PL_CAI_BaseTypeContainerTest, AUnitTypeCopiedAfterTheViewsWereMadeHasTheViewOfItsSource)
{
	std::unique_ptr<PL_CAI_BaseTypeContainer> container = PL_CAI_BaseTypeContainer::Create(*myTypes);
	ASSERT_NE(container, nullptr) << myLog.Joined();
	// The copy has to be made after the container, or it would simply be condensed along with the
	// others. The new name comes first, the name of the source second.
	const PLCO_UnitType* copy = myTypes->CreateCopy("tideRunnerArmored", "tideRunner");
	ASSERT_NE(copy, nullptr);
	const s32 source = container->GetTypeIdForString("tideRunner");
	ASSERT_GE(source, 0);
	EXPECT_EQ(container->GetTypeIdForGameIndex(copy->GetIndex()), source);
	EXPECT_EQ(container->GetTypeIdForGameIndex(copy->GetIndex() + 1000), -1);
}
