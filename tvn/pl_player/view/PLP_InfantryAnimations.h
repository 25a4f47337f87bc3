// PLP_InfantryAnimations: the view's infantry animation table, the set the
// loading read from the game data's "myUnitAnimationTablesFile"
// (TVNP_AnimationManager) as the client units read it (PLP_AnimationTable).
// An entry is found by its action in its stance's list, the first of that
// action; the posture transitions are the animation manager's names.
//
// The set belongs to the view's list of sets; no set: no entries. Main
// thread only.
#pragma once

#include "PLP_AnimationTable.h"

struct TVNP_AnimationSet;

class PLP_InfantryAnimations final : public PLP_AnimationTable
{
public:
	void SetSet(const TVNP_AnimationSet* aSet) { mySet = aSet; }
	const TVNP_AnimationSet* GetSet() const { return mySet; }

	const char* FindAnimation(s32 aStance, s32 anAction, bool aMovingFlag) const override;
	const char* GetPostureTransition(s32 aCurrent, s32 aTarget) const override;

private:
	const TVNP_AnimationSet* mySet = nullptr;
};
