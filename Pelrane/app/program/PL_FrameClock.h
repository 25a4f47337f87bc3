#pragma once
// PL_FrameClock: how many times a frame updates the app state, and the game
// time each update sees.
//
// Without a fixed step (the game clock's minimum and maximum frame steps
// differ or are off) or outside a running match, a frame updates once with
// the time the game clock (QI_Time) published for it: the measured frame
// time, bounded by the two steps, times the time scale.
//
// While a match loads the game time stands at 0.
//
// With a fixed step ("Time.FixedStep": both steps equal and above 0) and a
// running match, the clock owns the match's time. Each frame owes the time
// scale's worth of steps (fractions carry to the next frame) and the app
// state is updated once per whole step, every update advancing the game time
// by exactly the step: the match's time is the number of steps times the
// step. A frame that owes no whole step (a scale below 1, or 0 while paused)
// updates once without advancing the game time. So a match plays the same
// steps at any time scale: the scale only says how many of them a frame runs,
// and a scale far above the frame rate runs the match as fast as the machine
// allows.
#include "QC_Types.h"

class PL_FrameClock
{
public:
	// At most this many updates a frame; what a higher scale owes beyond
	// them is dropped, so that a frame always ends.
	static constexpr u32 ourMaxUpdatesPerFrame = 4000;

	// A match starts loading: the game clock's time goes back to 0 and stands
	// still until the loading ends, so that what the match's objects read
	// while they are built does not hang on how long the loading took.
	void BeginLoading();
	// A match has finished loading: its time starts at 0.
	void StartMatch();
	// The match is over, its loading failed, or another state runs.
	void StopMatch();
	bool IsMatchRunning() const { return myRunningFlag; }
	// Between BeginLoading and the match's start (or its stop).
	bool IsMatchLoading() const { return myLoadingFlag; }

	// The number of updates this frame (1 or more).
	u32 BeginFrame();
	// Before each update of the frame: publishes its game time.
	void BeginUpdate();

	// Runs a frame: BeginFrame's count of updates, each after BeginUpdate,
	// anUpdate(input flag) returning the app's event. The frame's input (its
	// key presses and clicks, read once a frame) goes with its first update
	// alone: anInputFlag for that one, false for the rest, so that a key
	// pressed acts once however many steps the frame runs (a second Escape
	// in the same frame would close the menu the first opened). An update
	// that returns other than aPlainEvent ends the frame's updates; the last
	// update's event.
	template <class Update>
	s32 RunFrame(bool anInputFlag, s32 aPlainEvent, Update&& anUpdate)
	{
		const u32 updates = BeginFrame();
		s32 event = aPlainEvent;
		for (u32 i = 0; i < updates; ++i)
		{
			BeginUpdate();
			event = anUpdate(anInputFlag && i == 0);
			if (event != aPlainEvent)
				break;
		}
		return event;
	}

	// The steps the running match has advanced.
	u64 GetMatchSteps() const { return mySteps; }

private:
	void PrivEndLoading();

	bool myRunningFlag = false;
	bool myLoadingFlag = false;
	// Set by BeginFrame: this frame runs on the fixed step.
	bool myFixedFlag = false;
	// Set by BeginFrame: this frame's updates advance the game time.
	bool myAdvancingFlag = false;
	f32 myStep = 0.0f;
	f64 myOwedSteps = 0.0;
	u64 mySteps = 0;
};
