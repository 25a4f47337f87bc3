// Mood change files for the mood manager's tests, written as Zadiv sources
// into the working folder (the ".zadiv" conversion must be installed, as
// PLCO_DataFolder and the demo map fixture do) with their own copy of the
// mood classes, and a list node naming them.
#pragma once

#include "Ice.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace TV3D_MoodTest
{
	// One "MoodVariable" element; an empty type leaves the member out.
	inline std::string Variable(const std::string& aName, const std::string& aType, f32 aD0, f32 aD1 = 0.0f,
		f32 aD2 = 0.0f, int anEnableFlag = 1, int anEnvFlag = 0, const std::string& aFile = "",
		const std::string& aText = "")
	{
		char decimals[160];
		std::snprintf(decimals, sizeof(decimals), "\t\t\tmyDecimal0 %g\n\t\t\tmyDecimal1 %g\n\t\t\tmyDecimal2 %g\n",
			double(aD0), double(aD1), double(aD2));
		std::string text = "\t\tMoodVariable\n\t\t{\n\t\t\tmyName \"" + aName + "\"\n";
		if (!aType.empty())
			text += "\t\t\tmyType \"" + aType + "\"\n";
		text += "\t\t\tmyEnableFlag " + std::to_string(anEnableFlag) + "\n\t\t\tmyUseEnvParamsFlag "
			+ std::to_string(anEnvFlag) + "\n" + decimals;
		if (!aFile.empty())
			text += "\t\t\tmyFile0 " + aFile + "\n";
		if (!aText.empty())
			text += "\t\t\tmyText0 \"" + aText + "\"\n";
		return text + "\t\t}\n";
	}

	inline void WriteTypes()
	{
		std::ofstream("moodtest_types.zadiv", std::ios::binary)
			<< "CLASS MoodVariable\n{\n\tTEXT myName\n\tTEXT myType\n\tNUMBER myEnableFlag\n\tNUMBER myUseEnvParamsFlag\n"
			   "\tDECIMAL myDecimal0\n\tDECIMAL myDecimal1\n\tDECIMAL myDecimal2\n\tTEXT myFile0\n\tTEXT myText0\n}\n"
			   "SCRIPTCLASS MoodVariableList\n{\n\tMoodVariable\n}\n"
			   "CLASS MoodSetup\n{\n\tMoodVariableList myMoodVariables\n}\n"
			   "CLASS OtherSetup\n{\n\tNUMBER myCount\n}\n"
			   "SCRIPTCLASS MoodFileList\n{\n\tFILE\n}\n"
			   "CLASS MoodLists\n{\n\tMoodFileList myList\n}\n";
	}

	// A mood change file aStem.zadiv with these variables; without a
	// variable list when someVariables is null, without "myMoodSetup" when
	// aSetupFlag is false.
	inline void WriteFile(const std::string& aStem, const std::string* someVariables, bool aSetupFlag = true)
	{
		WriteTypes();
		std::string text = "INCLUDE moodtest_types.zadiv\n";
		if (!aSetupFlag)
			text += "OtherSetup myOtherSetup\n{\n\tmyCount 1\n}\n";
		else if (!someVariables)
			text += "OtherSetup myMoodSetup\n{\n\tmyCount 1\n}\n";
		else
			text += "MoodSetup myMoodSetup\n{\n\tmyMoodVariables\n\t{\n" + *someVariables + "\t}\n}\n";
		std::ofstream(aStem + ".zadiv", std::ios::binary) << text;
	}

	// The list "myList" of aStem.zadiv: entries named by the first of each
	// pair, naming the file (".ice") of the second.
	inline Ice* WriteList(const std::string& aStem, const std::vector<std::pair<std::string, std::string>>& someEntries)
	{
		WriteTypes();
		std::string text = "INCLUDE moodtest_types.zadiv\nMoodLists myLists\n{\n\tmyList\n\t{\n";
		for (const auto& [name, file] : someEntries)
			text += "\t\tFILE " + name + " " + file + ".ice\n";
		std::ofstream(aStem + ".zadiv", std::ios::binary) << text + "\t}\n}\n";
		return Ice::Create((aStem + ".ice").c_str());
	}

	inline const Ice* List(const Ice* aRoot)
	{
		return Ice::GetMember(aRoot, "myLists.myList", Ice::FAIL_LOG);
	}
}
