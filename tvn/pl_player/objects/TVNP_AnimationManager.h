// The infantry animation tables: for each posture (stand, crouch, prone and
// a fourth that stays empty) the entries that name, for an action of the
// action table, the animation played while moving and while standing, and
// the names of posture transitions. TVNP_AnimationManager::Init loads a
// set from the "AnimationTable" member of a data file into the view's list
// of sets; the client unit's state change reads them.
//
// The sets own their entries; the list is the caller's. Main thread, or the
// loading thread while a match loads.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <array>
#include <string>

class Ice;

struct TVNP_AnimationEntry
{
	s32 myAction = 0;
	std::string myMovingAnimation;
	std::string myNotMovingAnimation;
};

struct TVNP_AnimationSet
{
	enum : s32
	{
		POSTURE_STAND = 0,
		POSTURE_CROUCH = 1,
		POSTURE_PRONE = 2,
		NUM_POSTURES = 4,
	};
	std::array<QC_GrowingArray<TVNP_AnimationEntry>, NUM_POSTURES> myEntries;
	// The name hash of the node the set was read from.
	u32 myKey = 0;

	TVNP_AnimationSet();
	// The three posture lists of aNode; reading always succeeds.
	void Read(const Ice* aNode);
};

class TVNP_AnimationManager
{
public:
	// The index of an action name: 0 "NO_ACTION" .. 10 "NO_ACTION_SMOOTH"
	// (11 is an empty entry); 12 for a name of none of them, compared by
	// the names' hashes (so in their letter case).
	static s32 GetActionIndex(const char* anAction);
	static constexpr s32 ourUnknownAction = 12;
	// The animation name of a posture change (0 stand, 1 crouch, 2 prone):
	// "STTC", "STTP", "CRTP", "PRTS", "PRTC", else "STND".
	static const char* GetPostureTransitionName(s32 aCurrent, s32 aTarget);
	// Loads aFile and appends its "AnimationTable" set to aSets; false
	// (logged) when the file does not load or lacks the member.
	[[nodiscard]] static bool Init(QC_GrowingArray<TVNP_AnimationSet*>& aSets, const char* aFile);
	// The first set keyed by the hash of "AnimationTable", or null.
	static const TVNP_AnimationSet* FindAnimationTable(const QC_GrowingArray<TVNP_AnimationSet*>& aSets);
};
