// TV3D_MoodManager_StandIn: the mood manager of the atmosphere (subsystem 27)
// until it is built: created by PL3D_World::Init and held in its global
// pointer, deleted by the world's destructor. It loads no mood and keeps the
// names of the variables registered with it, as a manager without moods
// does. TV3D_MoodManager replaces it.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class TV3D_MoodManager_StandIn
{
public:
	enum Kind : s32
	{
		KIND_COLOR = 0,
		KIND_DECIMAL = 1,
		KIND_FILE_AND_TEXT = 2,
	};

	static inline TV3D_MoodManager_StandIn* ourInstance = nullptr;

	// The mood files, the mission's or the map's list (may be null): no moods.
	void LoadMoods(const void* /*aFileList*/) {}
	// A manager without moods is never active: the fog comes from the
	// environment.
	bool IsActive() const { return false; }
	// A mood variable's current value, or aDefault when no mood sets it:
	// always aDefault without moods. Colours are blue, green, red bytes.
	void GetColor(const char* /*aName*/, const u8 (&aDefault)[3], u8 (&aColorOut)[3]) const
	{
		for (s32 i = 0; i < 3; ++i)
			aColorOut[i] = aDefault[i];
	}
	f32 GetDecimal(const char* /*aName*/, f32 aDefault) const { return aDefault; }
	void RegisterVariable(const char* aName, Kind /*aKind*/, bool /*anEnabledFlag*/) { myVariables.push_back(aName); }

	std::vector<std::string> myVariables;
};
