// The match's timed ground effects: each carries its remaining lifetime in
// game seconds; Update counts them down by the frame step and drops those
// that run out. The list publishes itself as the process-wide list while it
// lives (ourInstance). Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class TVNG_TimedGroundEffectList
{
public:
	struct Effect
	{
		u32 myId = 0;
		f32 myTimeLeft = 0.0f;
	};

	TVNG_TimedGroundEffectList();
	~TVNG_TimedGroundEffectList();
	TVNG_TimedGroundEffectList(const TVNG_TimedGroundEffectList&) = delete;
	TVNG_TimedGroundEffectList& operator=(const TVNG_TimedGroundEffectList&) = delete;

	// Adds an effect living aLifetime seconds; returns its id.
	u32 Add(f32 aLifetime);
	void Update(f32 aFrameStep);
	s32 Count() const { return myEffects.Count(); }

	static TVNG_TimedGroundEffectList* ourInstance;

private:
	QC_GrowingArray<Effect> myEffects;
	u32 myNextId;
};
