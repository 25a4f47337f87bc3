/*
 * Moves the shared game time of QI_Time through a match. Loading resets and pauses it, and
 * StartMatch and StopMatch both lift that pause. BeginFrame sets two flags which BeginUpdate
 * reads, so it has to run first in each frame.
 */
#include "PL_FrameClock.h"

#include "QI_Time.h"

#include <cmath>

namespace
{
	// What the game clock publishes for a frame that advances no game time.
	constexpr f32 locPausedElapsedTime = 0.00001f;
}

void PL_FrameClock::BeginLoading()
{
	myRunningFlag = false;
	QI_Time* time = QI_Time::GetInstance();
	if (!time)
		return;
	time->ResetGameTime();
	time->myPausedFlag = true;
	myLoadingFlag = true;
}

void PL_FrameClock::PrivEndLoading()
{
	// Without a loading in progress the pause flag is left as it is, so a StopMatch cannot lift a
	// pause that was set elsewhere.
	if (!myLoadingFlag)
		return;
	myLoadingFlag = false;
	if (QI_Time* time = QI_Time::GetInstance())
		time->myPausedFlag = false;
}

void PL_FrameClock::StartMatch()
{
	PrivEndLoading();
	myRunningFlag = true;
	myOwedSteps = 0.0;
	mySteps = 0;
}

void PL_FrameClock::StopMatch()
{
	PrivEndLoading();
	myRunningFlag = false;
}

u32 PL_FrameClock::BeginFrame()
{
	myFixedFlag = false;
	myAdvancingFlag = false;
	const QI_Time* time = QI_Time::GetInstance();
	if (!myRunningFlag || !time)
		return 1;
	const f32 minimum = time->myMinFrameTime.load(std::memory_order_relaxed);
	const f32 maximum = time->myMaxFrameTime.load(std::memory_order_relaxed);
	// The negated test also sends a NaN step to the single plain update.
	if (!(minimum > 0.0f) || minimum != maximum)
		return 1;
	myFixedFlag = true;
	myStep = minimum;
	const f32 scale = time->myPausedFlag.load(std::memory_order_relaxed) ? 0.0f : time->myTimeScale.load(std::memory_order_relaxed);
	if (scale > 0.0f && std::isfinite(scale))
		myOwedSteps += f64(scale);
	// At a scale of 2.5 the first frame owes 2.5 steps, runs 2 and keeps 0.5; the next owes 3.0
	// and runs 3.
	const f64 whole = std::floor(myOwedSteps);
	myOwedSteps -= whole;
	if (whole < 1.0)
		return 1;
	myAdvancingFlag = true;
	return whole > f64(ourMaxUpdatesPerFrame) ? ourMaxUpdatesPerFrame : u32(whole);
}

void PL_FrameClock::BeginUpdate()
{
	if (!myFixedFlag)
		return;
	if (myAdvancingFlag)
		++mySteps;
	// The match's time is its steps times the step (no sum of rounded
	// steps), as the match simulator keeps it.
	QI_Time::ourElapsedTime.store(myAdvancingFlag ? myStep : locPausedElapsedTime, std::memory_order_relaxed);
	QI_Time::ourCurrentTime.store(f32(f64(mySteps) * f64(myStep)), std::memory_order_relaxed);
}
