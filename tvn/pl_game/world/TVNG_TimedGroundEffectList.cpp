/*
 * Counts ground effects down in an array that fills each gap with its last entry, so positions
 * change and an effect is known only by its id.
 */
#include "TVNG_TimedGroundEffectList.h"

TVNG_TimedGroundEffectList* TVNG_TimedGroundEffectList::ourInstance = nullptr;

TVNG_TimedGroundEffectList::TVNG_TimedGroundEffectList()
	: myNextId(0)
{
	myEffects.Init(50, 50);
	ourInstance = this;
}

TVNG_TimedGroundEffectList::~TVNG_TimedGroundEffectList()
{
	if (ourInstance == this)
		ourInstance = nullptr;
}

u32 TVNG_TimedGroundEffectList::Add(f32 aLifetime)
{
	Effect effect;
	effect.myId = myNextId++;
	effect.myTimeLeft = aLifetime;
	myEffects.Add(effect);
	return effect.myId;
}

void TVNG_TimedGroundEffectList::Update(f32 aFrameStep)
{
	// Running from the end, the effect moved into place i has already been counted down in this
	// step.
	for (s32 i = myEffects.Count() - 1; i >= 0; --i)
	{
		myEffects[i].myTimeLeft -= aFrameStep;
		if (myEffects[i].myTimeLeft > 0.0f)
			continue;
		// The last effect takes the place of the one that ran out.
		const s32 last = myEffects.Count() - 1;
		myEffects[i] = myEffects[last];
		myEffects.RemoveAtIndex(last);
	}
}
