/*
 * Finds infantry animation names by stance, action and movement, and leaves posture transitions to
 * the animation manager.
 */
#include "PLP_InfantryAnimations.h"

#include "TVNP_AnimationManager.h"

const char* PLP_InfantryAnimations::FindAnimation(s32 aStance, s32 anAction, bool aMovingFlag) const
{
	if (!mySet || aStance < 0 || aStance >= TVNP_AnimationSet::NUM_POSTURES)
		return nullptr;
	for (const TVNP_AnimationEntry& entry : mySet->myEntries[size_t(aStance)])
	{
		if (entry.myAction != anAction)
			continue;
		const std::string& name = aMovingFlag ? entry.myMovingAnimation : entry.myNotMovingAnimation;
		// The first matching action ends the search even when its name is empty; the pointer
		// belongs to the set.
		return name.empty() ? nullptr : name.c_str();
	}
	return nullptr;
}

const char* PLP_InfantryAnimations::GetPostureTransition(s32 aCurrent, s32 aTarget) const
{
	return TVNP_AnimationManager::GetPostureTransitionName(aCurrent, aTarget);
}
