// TVNO_Medal: one medal of a campaign mission, read from a medal definition
// of the item's "myMedalsForCompletion" list, and the check that decides
// whether the finished mission's statistics earn it.
//
// A plain, copyable record; the campaign item that read it owns it. Its id
// is the name hash of the data node it was read from (the medal's key: the
// earned medals of a campaign and the scripts name medals by it). A negative
// integer limit is not used. Main thread only.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"

class Ice;
class TVNO_StatsManager;

class TVNO_Medal
{
public:
	// Empty texts, no requirements and no limits.
	TVNO_Medal();

	// Fills the medal from its definition node; a member that is missing
	// reads as an empty text, false or 0. False, with the error
	// "TVNO_Medal::InitFromScript(): Could not init medal!", when there is no
	// node (or a reference that leads nowhere).
	[[nodiscard]] bool InitFromScript(const Ice* aNode);

	// Whether the medal at position anIndex (0..2) of its campaign item is
	// earned: marked by a script in the statistics, or met by the player's
	// archived record (archive entry 0) and the records archived after it.
	bool IsEarned(u32 anIndex, const TVNO_StatsManager& aStats) const;

	s32 myId;                                         // name hash of the definition node
	QC_StaticLocString<256> myName;                   // "myName"
	QC_StaticLocString<1024> myDescription;           // "myDescription"
	QC_StaticString<256> myImage;                     // "myImage"
	bool myScriptOnlyFlag;                            // "myCanOnlyBeCompletedViaPythonFlag"
	f32 myRequiredScore;                              // "myRequiredScore"
	f32 myRequiredKillDeathRatio;                     // "myRequiredKillDeathRatio"
	s32 myRequiredMaximumReinforcementsUsed;          // "myRequiredMaximumReinforcementsUsed"
	f32 myRequiredScoreWithTA;                        // "myRequiredScoreWithTA"
	s32 myRequiredMaxReinforcementLosses;             // "myRequiredMaxReinforcementLosses"
	s32 myRequiredMaxFriendlyReinforcementLosses;     // "myRequiredMaxFriendlyReinforcementLosses"
};
