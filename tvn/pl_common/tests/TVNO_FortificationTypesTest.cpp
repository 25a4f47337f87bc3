/*
 * Checks how fortification types are read from a data file into a hash table and found again by
 * the hash of their name. Each test writes its definitions to a file, loads a root that names this
 * file and passes the root to Init, the step that fills the table. The cases cover the members of
 * one definition, the growth of the table, names defined twice, and roots or files from which no
 * list can be read.
 */
#include "TVNO_FortificationTypes.h"

#include "PLCO_CatalogueTestSupport.h"
#include "QC_Hash.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	class TVNO_FortificationTypesTest : public PLCO_CatalogueTest
	{
	protected:
		// A fortification file of the definitions given, and a root naming it.
		const Ice* WriteTypes(const std::string& aTag, const std::string& someDefinitions)
		{
			// The definitions are written as .zadiv text, while the root refers to the same name
			// with the ending .ice. The tag goes in front of the name so that several cases within
			// one test get files of their own.
			PLCO_DataFolder::Write(aTag + "forts.zadiv",
				"INCLUDE types/catalogues.zadiv\nFortificationTypeList myDefensiveFortificationTypeList\n{\n" + someDefinitions + "}\n");
			return LoadRoot(aTag, "TEXT myDefensiveFortificationTypeFile " + aTag + "forts.ice\n");
		}
	};

	std::string Definition(const std::string& aName, s32 aLevel, const std::string& someMembers = "")
	{
		return "\tFortificationType " + aName + "\n\t{\n\t\tmyLevel " + std::to_string(aLevel) + "\n" + someMembers + "\t}\n";
	}
}

TEST_F(TVNO_FortificationTypesTest, ADefinitionIsReadWithItsModelsAndFoundByName)
{
	const Ice* root = WriteTypes("",
		Definition("nest", 2,
			"\t\tmySpawnedAgentTypeTeam1 rifles\n\t\tmySpawnedAgentTypeTeam8 tanks\n\t\tmyInitialDelay 1.5\n\t\tmyDropDelay 2.5\n"
			"\t\tmyFortificationScore 30\n\t\tmyDropperModel\n\t\t{\n\t\t\tmyModelFile drop.lwo\n\t\t\tmySplineFile drop.spline\n"
			"\t\t\tmyTimeToLive 6.0\n\t\t\tmyFadeOutTime 1.0\n\t\t}\n"));
	TVNO_FortificationTypes types;
	EXPECT_EQ(types.Find(QC_HashString("nest")), nullptr);
	ASSERT_TRUE(types.Init(root)) << testing::PrintToString(myLog.Lines());
	const TVNO_FortificationTypes::Type* nest = types.Find(QC_HashString("nest"));
	ASSERT_NE(nest, nullptr);
	EXPECT_EQ(nest->myLevel, 2);
	EXPECT_FLOAT_EQ(nest->myInitialDelay, 1.5f);
	EXPECT_FLOAT_EQ(nest->myDropDelay, 2.5f);
	EXPECT_EQ(nest->myFortificationScore, 30);
	// The number at the end of the member's name is the index into the array, so team 1 is read
	// from entry 1, not 0.
	EXPECT_EQ(nest->mySpawnedAgentTypes[1], QC_HashString("rifles"));
	EXPECT_EQ(nest->mySpawnedAgentTypes[8], QC_HashString("tanks"));
	// Declared but empty: the hash of the empty text.
	EXPECT_EQ(nest->mySpawnedAgentTypes[0], QC_HashString(""));
	EXPECT_STREQ(nest->myDropper.myModelFile, "drop.lwo");
	EXPECT_STREQ(nest->myDropper.mySplineFile, "drop.spline");
	EXPECT_FLOAT_EQ(nest->myDropper.myTimeToLive, 6.0f);
	EXPECT_FLOAT_EQ(nest->myDropper.myFadeOutTime, 1.0f);
	// No timer model: empty texts and zero times.
	EXPECT_STREQ(nest->myTimer.myModelFile, "");
	EXPECT_STREQ(nest->myTimer.mySplineFile, "");
	EXPECT_EQ(nest->myTimer.myTimeToLive, 0.0f);
	EXPECT_EQ(types.Find(QC_HashString("bunker")), nullptr);
}

TEST_F(TVNO_FortificationTypesTest, TheTableGrowsBeforeTheFifthAndTheNinthDefinition)
{
	// Slots grow to twice their number plus one: 7, 15, 31, 63, 127. The expected limits are 4
	// definitions for 7 slots and 8 for 15, that is (slots + 1) / 2. By the same rule 63 slots
	// take 32, so 40 definitions need 127.
	struct Case
	{
		s32 myCount;
		s32 mySlots;
	} cases[] = {{4, 7}, {5, 15}, {8, 15}, {9, 31}, {40, 127}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myCount);
		std::string definitions;
		for (s32 i = 0; i < c.myCount; ++i)
			definitions += Definition("fort" + std::to_string(i), i);
		TVNO_FortificationTypes types;
		ASSERT_TRUE(types.Init(WriteTypes("n" + std::to_string(c.myCount), definitions)));
		EXPECT_EQ(types.GetCount(), c.myCount);
		EXPECT_EQ(types.GetNumSlots(), c.mySlots);
		for (s32 i = 0; i < c.myCount; ++i)
		{
			const TVNO_FortificationTypes::Type* type = types.Find(QC_HashString(("fort" + std::to_string(i)).c_str()));
			ASSERT_NE(type, nullptr) << i;
			// The level equals the number in the name, so an entry lost or mixed up while the
			// table grew shows here.
			EXPECT_EQ(type->myLevel, i);
		}
	}
}

TEST_F(TVNO_FortificationTypesTest, ADefinitionMetTwiceKeepsTheFirstAndIsLogged)
{
	const Ice* root = WriteTypes("", Definition("nest", 1) + Definition("pit", 2) + Definition("nest", 3));
	TVNO_FortificationTypes types;
	ASSERT_TRUE(types.Init(root));
	// The warning names the type by its hash, not by its text, so the expected line is built from
	// the same hash.
	const std::string warning = "Warning : Fortifiction is specified twice (" + std::to_string(QC_HashString("nest")) + ")";
	EXPECT_EQ(myLog.CountContaining(warning), 1);
	EXPECT_EQ(types.GetCount(), 2);
	EXPECT_EQ(types.Find(QC_HashString("nest"))->myLevel, 1);

	// Reading again adds nothing and warns for every definition.
	myLog.Clear();
	ASSERT_TRUE(types.Init(root));
	EXPECT_EQ(types.GetCount(), 2);
	// Three warnings for a table of two, because the file's second nest is counted again as well.
	EXPECT_EQ(myLog.CountContaining("Warning : Fortifiction is specified twice"), 3);
}

TEST_F(TVNO_FortificationTypesTest, AFileThatCannotBeReadFailsInit)
{
	// This file can be read but holds no list, so the case that names it gets past the loading and
	// must fail at the lookup of the list.
	PLCO_DataFolder::Write("other.zadiv", "TEXT somethingElse x\n");
	const struct
	{
		const char* myTag;
		const char* myMembers;
	} cases[] = {
		{"nofile", "TEXT myDefensiveFortificationTypeFile missing.ice\n"},
		{"nolist", "TEXT myDefensiveFortificationTypeFile other.ice\n"},
		{"escape", "TEXT myDefensiveFortificationTypeFile ../other.ice\n"},
		{"nomember", "TEXT somethingElse x\n"},
	};
	for (const auto& c : cases)
	{
		TVNO_FortificationTypes types;
		EXPECT_FALSE(types.Init(LoadRoot(c.myTag, c.myMembers))) << c.myTag;
		EXPECT_EQ(types.GetCount(), 0) << c.myTag;
	}
}
