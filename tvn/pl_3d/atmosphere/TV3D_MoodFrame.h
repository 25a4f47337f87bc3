// TV3D_MoodFrame: one mood frame of the mood manager, loaded from one mood
// change file: its id (the name hash of the list entry that named the file)
// and its variables, kept sorted by name in byte order (case-sensitive).
// Among equal names the one inserted first is found and stays first.
#pragma once

#include "TV3D_MoodVariable.h"

#include "QC_Types.h"

#include <vector>

class TV3D_MoodFrame
{
public:
	// Index of the first variable named aName, or -1.
	static s32 Find(const std::vector<TV3D_MoodVariable>& aTable, const char* aName);
	// Places aVariable after every variable whose name is not greater.
	static void Insert(std::vector<TV3D_MoodVariable>& aTable, const TV3D_MoodVariable& aVariable);

	u32 myId = 0;
	std::vector<TV3D_MoodVariable> myVariables;
};
