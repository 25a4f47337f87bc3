// Writes small AI files for the tests: each section a class of its own with
// only the members given (as text), so a member left out is missing from the
// compiled file, and lists of decision-tree roots where a test needs trees.
#pragma once

#include "PLCO_DataFolder.h"

#include <string>
#include <utility>
#include <vector>

struct AIFileSection
{
	std::string myName;
	std::vector<std::pair<std::string, std::string>> myMembers;
};

// Writes aName.zadiv (aName without extension): its class declarations go
// to aName_types.zadiv, which it includes. aTypes: further declarations;
// aTopLevel: further instances (a "FILE ConstantsFile ..." line, trees).
inline void WriteAIFile(const std::string& aName, const std::vector<AIFileSection>& someSections, const std::string& aTypes = "",
	const std::string& aTopLevel = "")
{
	std::string types = aTypes;
	std::string text = "INCLUDE " + aName + "_types.zadiv\n";
	for (const AIFileSection& section : someSections)
	{
		types += "CLASS Section_" + section.myName + "\n{\n";
		for (const std::pair<std::string, std::string>& member : section.myMembers)
			types += "\tTEXT " + member.first + "\n";
		types += "}\n";
		text += "Section_" + section.myName + " " + section.myName + "\n{\n";
		for (const std::pair<std::string, std::string>& member : section.myMembers)
			text += "\t" + member.first + " " + member.second + "\n";
		text += "}\n";
	}
	PLCO_DataFolder::Write(aName + "_types.zadiv", types);
	PLCO_DataFolder::Write(aName + ".zadiv", text + aTopLevel);
}

// A one-root tree of one branching node without children: enough for the
// commander data to build both its trees. Its declarations, then its
// instance.
inline std::string MinimalTreeTypes()
{
	return "CLASS Root\n{\n\tTEXT myNodeType\n\tTEXT myNodeName\n\tDECIMAL myWeight\n}\n"
		   "SCRIPTCLASS RootList\n{\n\tRoot\n}\n"
		   "CLASS Roots\n{\n\tRootList myChilds\n}\n"
		   "CLASS Trees\n{\n\tRoots myTree\n\tRoots mySupportWeaponTree\n}\n";
}
inline std::string MinimalTrees()
{
	return "Trees myTrees\n{\n\tmyTree\n\t{\n\t\tmyChilds\n\t\t{\n\t\t\tRoot\n\t\t\t{\n\t\t\t\tmyNodeType BRANCHING_NODE\n\t\t\t\tmyWeight 1\n\t\t\t}\n\t\t}\n\t}\n"
		   "\tmySupportWeaponTree\n\t{\n\t\tmyChilds\n\t\t{\n\t\t\tRoot\n\t\t\t{\n\t\t\t\tmyNodeType BRANCHING_NODE\n\t\t\t\tmyWeight 1\n\t\t\t}\n\t\t}\n\t}\n}\n";
}

// The constants file (influence resolution 64, scout resolution 32) and a
// bot file "bot.ice" with the minimal trees, every zone base value 200 and
// someBrain's values besides, and someSections after "myBrain".
inline void WriteMinimalBotFiles(std::vector<std::pair<std::string, std::string>> someBrain = {}, const std::vector<AIFileSection>& someSections = {})
{
	WriteAIFile("constants", { { "Constants", { { "myInfluenceMapResolution", "64" }, { "myScoutMapResolution", "32" } } } });
	for (const char* name : { "myLZBaseValue", "myEnemyLZBaseValue", "myNeutralLZBaseValue", "myVLBaseValue", "myEnemyVLBaseValue", "myNeutralVLBaseValue" })
		someBrain.push_back({ name, "200" });
	std::vector<AIFileSection> sections = { { "myBrain", someBrain } };
	sections.insert(sections.end(), someSections.begin(), someSections.end());
	WriteAIFile("bot", sections, MinimalTreeTypes(), "FILE ConstantsFile constants.ice\n" + MinimalTrees());
}
