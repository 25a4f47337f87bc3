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
	bool IsActive() const { return myActiveFlag; }
	// A mood variable's current value, or aDefault when no mood sets it:
	// always aDefault without moods. Colours are blue, green, red bytes.
	void GetColor(const char* /*aName*/, const u8 (&aDefault)[3], u8 (&aColorOut)[3]) const
	{
		for (s32 i = 0; i < 3; ++i)
			aColorOut[i] = aDefault[i];
	}
	f32 GetDecimal(const char* /*aName*/, f32 aDefault) const { return aDefault; }
	// A colour variable's channels as decimals (the war filter's levels):
	// aDefault without moods.
	void GetColorValues(const char* /*aName*/, const f32 (&aDefault)[3], f32 (&aValuesOut)[3]) const
	{
		for (s32 i = 0; i < 3; ++i)
			aValuesOut[i] = aDefault[i];
	}
	void RegisterVariable(const char* aName, Kind /*aKind*/, bool /*anEnabledFlag*/) { myVariables.push_back(aName); }

	std::vector<std::string> myVariables;

	// The blend the frame update reads: the target and the previous mood,
	// the blend from the previous to the target (0..1) and the transition
	// time (below 0 while the blend is driven from outside). Without moods
	// the manager is inactive and nothing blends.
	struct SetupEntry
	{
		bool myPresentFlag = false;
		bool myUseDefaultFlag = false;
		f32 myP = 0.0f;
		f32 myF = 0.0f;
		std::string myFile;
		std::string myText;
	};
	void Update() {}
	// The number of moods loaded (none here).
	s32 GetMoodCount() const { return myMoodCount; }
	// Makes mood anIndex the target, blending over aBlendTime seconds from
	// aGameTime; ignored while the mood is held or for an index past the
	// moods.
	void SelectMood(s32 anIndex, f32 aBlendTime, f32 aGameTime)
	{
		if (myHeldFlag || anIndex < 0 || anIndex >= myMoodCount)
			return;
		myBlendStartTime = aGameTime;
		myTransitionDuration = aBlendTime;
		if (anIndex != myTargetMood)
		{
			myPreviousMood = myTargetMood;
			myTargetMood = anIndex;
		}
	}
	// A mood's entry of a set-up ("myBloom.mySetup",
	// "myCameraEffectObject.mySetup"), or null when the mood has none.
	const SetupEntry* FindSetup(s32 aMood, const std::string& aName) const
	{
		for (const auto& [mood, name, entry] : mySetups)
			if (mood == aMood && name == aName)
				return &entry;
		return nullptr;
	}
	bool myActiveFlag = false;
	bool myHeldFlag = false;
	s32 myMoodCount = 0;
	f32 myBlendStartTime = 0.0f;
	s32 myTargetMood = -1;
	s32 myPreviousMood = -1;
	f32 myBlend = 0.0f;
	f32 myTransitionDuration = -1.0f;
	struct Setup
	{
		s32 myMood;
		std::string myName;
		SetupEntry myEntry;
	};
	std::vector<Setup> mySetups;
};
