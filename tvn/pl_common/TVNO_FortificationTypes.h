// TVNO_FortificationTypes: the defensive fortification types, read from the
// file that the data root names ("myDefensiveFortificationTypeFile", list
// "myDefensiveFortificationTypeList") and found by the name hash of their
// definition: per team (0..8) the agent type each team spawns, the timing,
// the dropper and timer models shown while it is built and the score it
// earns.
//
// The simulation and the client each keep one. Init adds to what the table
// holds: a definition already present is logged and the first one kept.
// Main thread only; records handed out live as long as the table.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"
#include "TVNO_TypeHashTable.h"

class Ice;

class TVNO_FortificationTypes
{
public:
	enum : s32
	{
		NUM_TEAMS = 9,
	};

	// A model shown while the fortification goes up.
	struct Model
	{
		QC_Str<char> myModelFile;
		QC_Str<char> mySplineFile;
		f32 myTimeToLive = 0.0f;
		f32 myFadeOutTime = 0.0f;
	};

	// Missing members read 0 or an empty text.
	struct Type
	{
		u32 mySpawnedAgentTypes[NUM_TEAMS] = {};
		s32 myLevel = 0;
		f32 myInitialDelay = 0.0f;
		f32 myDropDelay = 0.0f;
		Model myDropper;
		Model myTimer;
		s32 myFortificationScore = 0;
	};

	// Reads the file into the table; false (logged) when the file does not
	// load or lacks the list. Definitions met twice are logged and skipped.
	[[nodiscard]] bool Init(const Ice* aDataRoot);
	// Null when absent.
	const Type* Find(u32 aNameHash) const { return myTypes.Find(aNameHash); }

	s32 GetCount() const { return myTypes.Count(); }
	s32 GetNumSlots() const { return myTypes.GetNumSlots(); }

private:
	TVNO_TypeHashTable<Type> myTypes;
};
