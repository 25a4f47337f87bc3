/*
 * Checks how player roles are read from data files, which of them can be selected, and which
 * inputs make the creation of the manager fail. Role builds the text of one role, CreateManager
 * writes the files and passes the root to TVNO_RoleManager::Create, and the tests then query the
 * one shared instance. As that instance outlives a test unless it is destroyed, each test holds a
 * ManagerGuard.
 */
#include "TVNO_RoleManager.h"

#include "Ice.h"
#include "PLCO_DataFolder.h"
#include "QC_Hash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	const char* const ROLE_TYPES =
		"CLASS AIRoleDescription\n{\n\tLOCTEXT myUISelectionName\n\tLOCTEXT myDescription\n}\n"
		"SCRIPTCLASS AIRoleDescriptionList\n{\n\tAIRoleDescription\n}\n"
		"SCRIPTCLASS TextList\n{\n\tTEXT\n}\n"
		"CLASS AIRoleDefinition\n{\n\tTEXT myTeam\n\tTextList myList\n}\n"
		"SCRIPTCLASS AIRoleDefinitionList\n{\n\tAIRoleDefinition\n}\n"
		"CLASS Role\n{\n\tTEXT myRole\n\tLOCTEXT myUIName\n\tLOCTEXT myDescription\n\tTEXT myToolTipRef\n"
		"\tTEXT myToolTipRefActive\n\tTEXT myToolTipRefFPM\n\tTEXT myUIIcon\n\tTEXT myUIChangeRoleIcon\n"
		"\tTEXT myUISelectRoleIcon\n\tTEXT myDZIcon\n\tTEXT myAIRoleType\n"
		"\tAIRoleDefinitionList myAIRoleDefinitions\n\tTEXT myMarkerModelFile\n}\n"
		"SCRIPTCLASS RoleList\n{\n\tRole\n}\n"
		"CLASS Color\n{\n\tDECIMAL myR\n\tDECIMAL myG\n\tDECIMAL myB\n}\n"
		"CLASS RebateColor\n{\n\tColor myColor\n\tLOCTEXT myRoleName\n}\n"
		"SCRIPTCLASS RebateColorList\n{\n\tRebateColor\n}\n";

	// There are two descriptions, and this number is the measure for the computer players: an
	// ordinary role needs at least two per faction, which is why Role writes two by default.
	const char* const DESCRIPTIONS =
		"AIRoleDescriptionList AIRoleDescriptions\n{\n"
		"\tAIRoleDescription\n\t{\n\t\tmyUISelectionName \"Careful\"\n\t\tmyDescription \"Holds back\"\n\t}\n"
		"\tAIRoleDescription\n\t{\n\t\tmyUISelectionName \"Bold\"\n\t\tmyDescription \"Rushes in\"\n\t}\n"
		"}\n";

	// One role entry; aNumAIs texts per faction for "US" and "USSR".
	std::string Role(const std::string& aRole, const std::string& anAIType, int aNumAIs = 2, bool aMarkerFlag = true)
	{
		std::string text = "\tRole\n\t{\n\t\tmyRole " + aRole + "\n\t\tmyUIName \"" + aRole + " name\"\n"
			"\t\tmyDescription \"About " + aRole + "\"\n\t\tmyToolTipRef tip_" + aRole + "\n"
			"\t\tmyUIIcon icons/" + aRole + ".tga\n\t\tmyAIRoleType " + anAIType + "\n";
		// Leaving the line out makes a role without a marker model, which is accepted but logged.
		if (aMarkerFlag)
			text += "\t\tmyMarkerModelFile markers/" + aRole + ".qrb\n";
		text += "\t\tmyAIRoleDefinitions\n\t\t{\n";
		for (const char* team : {"US", "USSR"})
		{
			text += std::string("\t\t\tAIRoleDefinition\n\t\t\t{\n\t\t\t\tmyTeam ") + team + "\n\t\t\t\tmyList\n\t\t\t\t{\n";
			// With the defaults, role ARMOR gets "ai/US_ARMOR_0.ice" and "ai/US_ARMOR_1.ice", so a
			// test can tell from a text which faction, role and position it came from. With 0 the
			// list is written but stays empty.
			for (int i = 0; i < aNumAIs; ++i)
				text += std::string("\t\t\t\t\tTEXT \"ai/") + team + "_" + aRole + "_" + std::to_string(i) + ".ice\"\n";
			text += "\t\t\t\t}\n\t\t\t}\n";
		}
		// These two brackets close myAIRoleDefinitions and the role itself, so that the results of
		// several calls can simply be joined.
		return text + "\t\t}\n\t}\n";
	}

	// Writes the data root "<tag>root" and the roles file "<tag>roles" (which
	// the root names unless aFileName is given) and builds the manager. Each
	// source gets a name of its own, since a source rewritten within the same
	// second as its compiled file would not be compiled again.
	bool CreateManager(const std::string& someRoles, const std::string& aDescriptions = DESCRIPTIONS,
		const std::string& aFileName = "", const std::string& aTag = "")
	{
		// A given file name changes just what the root refers to. The roles are still written
		// under the tag's name, so "other.ice" leads to a file that does not exist.
		const std::string fileName = aFileName.empty() ? aTag + "roles.ice" : aFileName;
		PLCO_DataFolder::Write("types.zadiv", ROLE_TYPES);
		PLCO_DataFolder::Write(aTag + "root.zadiv", "TEXT myPlayerRolesDefinitionFile " + fileName + "\nDECIMAL myRoleSelectWaitTime 7.5\n");
		PLCO_DataFolder::Write(aTag + "roles.zadiv", "INCLUDE types.zadiv\n" + aDescriptions + "RoleList Roles\n{\n" + someRoles + "}\n"
			"RebateColorList RebateColors\n{\n"
			"\tRebateColor\n\t{\n\t\tmyColor\n\t\t{\n\t\t\tmyR 255\n\t\t\tmyG 128.9\n\t\t\tmyB 0\n\t\t}\n"
			"\t\tmyRoleName \"Armor\"\n\t}\n}\n");
		IceOwner root(Ice::Create((aTag + "root.ice").c_str()));
		EXPECT_TRUE(root.Get());
		// The root's owner ends with this function while the tests go on reading the manager, so
		// the manager must not depend on the root after Create.
		return TVNO_RoleManager::Create(root);
	}

	// Destroys the manager at the end of the scope, also when a failed ASSERT leaves the test
	// early. It is declared after the folder and the log, so it runs before they are taken down.
	struct ManagerGuard
	{
		~ManagerGuard() { TVNO_RoleManager::Destroy(); }
	};
}

TEST(TVNO_RoleManager, ReadsRolesTheirTextsAndTheirComputerPlayers)
{
	PLCO_DataFolder folder;
	LogCapture log;
	ManagerGuard guard;
	// Each role stands for one variation: a plain one, a single-player role with no computer
	// players, one with three of them but no marker, and an FPM role with one. With two
	// descriptions, three computer players are accepted as well as two.
	ASSERT_TRUE(CreateManager(Role("ARMOR", "AIROLE_ARMOR") + Role("SINGLEPLAYER_ROLE", "AIROLE_AIR", 0)
		+ Role("INFANTRY", "AIROLE_INFANTRY", 3, false) + Role("FPM_ROLE", "AIROLE_SUPPORT", 1)));
	const TVNO_RoleManager* manager = TVNO_RoleManager::GetInstance();
	ASSERT_NE(manager, nullptr);

	EXPECT_EQ(manager->GetNumRoles(), 4);
	// The single-player and the FPM role carry flags, which leaves ARMOR and INFANTRY out of four.
	EXPECT_EQ(manager->GetNumRolesWithoutFlags(), 2);
	EXPECT_EQ(manager->GetNumSelectableRoles(), 2);
	EXPECT_FLOAT_EQ(manager->GetRoleSelectWaitTime(), 7.5f);
	ASSERT_EQ(manager->GetAIRoleDescriptions().Count(), 2);
	EXPECT_EQ(std::u16string(manager->GetAIRoleDescriptions()[1].mySelectionName.GetText()), u"Bold");

	const TVNO_RoleManager::PlayerRole* armor = manager->GetRole(QC_HashString("ARMOR"));
	ASSERT_NE(armor, nullptr);
	EXPECT_EQ(armor->myId, 0);
	EXPECT_EQ(std::u16string(armor->myUIName.GetText()), u"ARMOR name");
	EXPECT_EQ(std::u16string(armor->myDescription.GetText()), u"About ARMOR");
	EXPECT_STREQ(armor->myToolTipRef.GetText(), "tip_ARMOR");
	EXPECT_STREQ(armor->myUIIcon.GetText(), "icons/ARMOR.tga");
	EXPECT_EQ(armor->myAIRoleType, TVNO_RoleManager::AIROLE_ARMOR);
	// "US" is stored at index 1 and "USSR" at index 3. Index 0 belongs to neither of the factions
	// in the file and stays empty.
	ASSERT_EQ(armor->myAIDefinitions[1].Count(), 2);
	EXPECT_STREQ(armor->myAIDefinitions[1][1].GetText(), "ai/US_ARMOR_1.ice");
	ASSERT_EQ(armor->myAIDefinitions[3].Count(), 2);
	EXPECT_EQ(armor->myAIDefinitions[0].Count(), 0);

	const TVNO_RoleManager::PlayerRole* single = manager->GetRole(QC_HashString("SINGLEPLAYER_ROLE"));
	ASSERT_NE(single, nullptr);
	EXPECT_TRUE(single->mySinglePlayerFlag);
	// The file gives this role the type AIROLE_AIR, but a single-player role ends up with no
	// computer-player type.
	EXPECT_EQ(single->myAIRoleType, TVNO_RoleManager::AIROLE_NONE);
	const TVNO_RoleManager::PlayerRole* fpm = manager->GetRole(QC_HashString("FPM_ROLE"));
	ASSERT_NE(fpm, nullptr);
	EXPECT_TRUE(fpm->myFPMFlag);

	// The result is the role's id, which is its position in the file counted from 0 with flagged
	// roles included. INFANTRY comes third and gets 2, and an unknown name gives -1.
	EXPECT_EQ(manager->GetRoleForPlayer(QC_HashString("INFANTRY")), 2);
	EXPECT_EQ(manager->GetRoleForPlayer(QC_HashString("NAVY")), -1);
	EXPECT_TRUE(manager->IsValidRole(QC_HashString("FPM_ROLE")));
	EXPECT_FALSE(manager->IsValidRole(QC_HashString("NAVY")));
	for (s32 id = 0; id < 4; ++id)
	{
		ASSERT_NE(manager->GetRoleById(id), nullptr);
		EXPECT_EQ(manager->GetRoleById(id)->myId, id);
	}
	EXPECT_EQ(manager->GetRoleById(4), nullptr);
	EXPECT_EQ(manager->GetFirstRole(), armor);

	EXPECT_STREQ(manager->GetMarkerModelFile(QC_HashString("ARMOR")), "markers/ARMOR.qrb");
	QC_Str<char> marker;
	// The return value tells whether the role exists, not whether it has a marker. INFANTRY gives
	// true with an empty text, while the unknown NAVY gives false.
	EXPECT_TRUE(manager->GetMarkerModelFile(QC_HashString("INFANTRY"), marker));
	EXPECT_TRUE(marker.IsEmpty());
	EXPECT_EQ(manager->GetMarkerModelFile(QC_HashString("NAVY")), nullptr);
	EXPECT_FALSE(manager->GetMarkerModelFile(QC_HashString("NAVY"), marker));
	EXPECT_TRUE(log.Contains("DESIGNTEAM: Set myMarkerModelFile for role 'INFANTRY' in 'roles.ice'")) << log.Joined();

	ASSERT_EQ(manager->GetRoleColors().Count(), 1);
	// The colour is packed as alpha, red, green, blue with full alpha. Red 255 becomes FF, and
	// green 128.9 is cut to 128, which is 80 in hexadecimal; rounding would give 81.
	EXPECT_EQ(manager->GetRoleColors()[0].myColor, 0xFFFF8000u);
	EXPECT_EQ(std::u16string(manager->GetRoleColors()[0].myRoleName.GetText()), u"Armor");
}

TEST(TVNO_RoleManager, KeepsOnlyTheFirstFourRolesWithoutFlagsSelectable)
{
	PLCO_DataFolder folder;
	ManagerGuard guard;
	// The FPM role comes first but takes no selectable place, so A to D fill the places 0 to 3 and
	// E is left over. GetNumRolesWithoutFlags still counts E, hence 5 there against 4 selectable
	// roles.
	ASSERT_TRUE(CreateManager(Role("FPM_ROLE", "AIROLE_AIR") + Role("A", "AIROLE_SUPPORT") + Role("B", "AIROLE_AIR")
		+ Role("C", "AIROLE_SUPPORT") + Role("D", "AIROLE_AIR") + Role("E", "AIROLE_ARMOR")));
	const TVNO_RoleManager* manager = TVNO_RoleManager::GetInstance();
	ASSERT_NE(manager, nullptr);
	ASSERT_EQ(manager->GetNumSelectableRoles(), 4);
	EXPECT_EQ(manager->GetSelectableRole(0)->myKey, QC_HashString("A"));
	EXPECT_EQ(manager->GetSelectableRole(3)->myKey, QC_HashString("D"));
	EXPECT_EQ(manager->GetSelectableRole(4), nullptr);
	EXPECT_EQ(manager->GetNumRolesWithoutFlags(), 5);
	// The armor role is the fifth and not selectable.
	EXPECT_EQ(manager->GetDefaultRoleIndex(), 0);
}

TEST(TVNO_RoleManager, DefaultRoleIsTheFirstArmorElseTheFirstInfantryRole)
{
	struct Case
	{
		const char* myWhat;
		std::vector<const char*> myTypes;
		s32 myExpected;
	};
	// Armor wins over an earlier infantry role, and the first of two armor roles is taken, hence 2
	// in the third row. With neither type the result is 0. An unknown type does not make Create
	// fail; that role keeps its place, so the infantry role after it is number 1.
	const Case cases[] = {
		{"support, infantry, air", {"AIROLE_SUPPORT", "AIROLE_INFANTRY", "AIROLE_AIR"}, 1},
		{"support, air", {"AIROLE_SUPPORT", "AIROLE_AIR"}, 0},
		{"infantry, air, armor, armor", {"AIROLE_INFANTRY", "AIROLE_AIR", "AIROLE_ARMOR", "AIROLE_ARMOR"}, 2},
		{"an unknown type and infantry", {"AIROLE_NAVY", "AIROLE_INFANTRY"}, 1},
	};
	for (const Case& c : cases)
	{
		// Every pass writes the same file names with new contents, so each needs a folder of its
		// own for the sources to be compiled afresh.
		PLCO_DataFolder folder;
		ManagerGuard guard;
		std::string roles;
		// The roles are named R0, R1 and so on, because two roles with the same name would make
		// Create fail.
		for (std::size_t i = 0; i < c.myTypes.size(); ++i)
			roles += Role("R" + std::to_string(i), c.myTypes[i]);
		ASSERT_TRUE(CreateManager(roles)) << c.myWhat;
		EXPECT_EQ(TVNO_RoleManager::GetInstance()->GetDefaultRoleIndex(), c.myExpected) << c.myWhat;
	}
}

TEST(TVNO_RoleManager, AFailedInitLeavesNoManager)
{
	struct Case
	{
		const char* myWhat;
		std::string myRoles;
		std::string myDescriptions;
		std::string myFileName;
		// A text that the log must contain, so that a case cannot pass by failing for some other
		// reason.
		const char* myLog;
	};
	const Case cases[] = {
		{"two roles with the same name", Role("ARMOR", "AIROLE_ARMOR") + Role("ARMOR", "AIROLE_AIR"), DESCRIPTIONS, "roles.ice",
			"Role 'ARMOR' (#1) stands twice"},
		{"fewer computer players than descriptions", Role("ARMOR", "AIROLE_ARMOR") + Role("AIR", "AIROLE_AIR", 1), DESCRIPTIONS,
			"roles.ice", "Culprit: Role #1"},
		{"no computer-player descriptions", Role("ARMOR", "AIROLE_ARMOR"), "", "roles.ice", "AIRoleDescriptions"},
		{"a definition file outside the data folder", Role("ARMOR", "AIROLE_ARMOR"), DESCRIPTIONS, "../roles.ice",
			"No usable roles definition file"},
		{"a missing definition file", Role("ARMOR", "AIROLE_ARMOR"), DESCRIPTIONS, "other.ice", "other.ice"},
	};
	for (const Case& c : cases)
	{
		PLCO_DataFolder folder;
		LogCapture log;
		ManagerGuard guard;
		// A working manager is set up first, under its own tag so that the file names do not
		// collide. The failed call after it must also remove this older manager, which the null
		// instance shows.
		ASSERT_TRUE(CreateManager(Role("GOOD", "AIROLE_ARMOR"), DESCRIPTIONS, "", "good"));
		EXPECT_FALSE(CreateManager(c.myRoles, c.myDescriptions, c.myFileName)) << c.myWhat;
		EXPECT_EQ(TVNO_RoleManager::GetInstance(), nullptr) << c.myWhat;
		EXPECT_TRUE(log.Contains(c.myLog)) << c.myWhat << "\n" << log.Joined();
	}
}

TEST(TVNO_RoleManager, FPMRolesNeedNoFullListOfComputerPlayers)
{
	PLCO_DataFolder folder;
	ManagerGuard guard;
	// One computer player per faction against two descriptions is what makes the role AIR fail in
	// the test above. The FPM role is exempt from that rule.
	ASSERT_TRUE(CreateManager(Role("FPM_ROLE", "AIROLE_ARMOR", 1)));
	EXPECT_EQ(TVNO_RoleManager::GetInstance()->GetRole(QC_HashString("FPM_ROLE"))->myAIDefinitions[3].Count(), 1);
}
