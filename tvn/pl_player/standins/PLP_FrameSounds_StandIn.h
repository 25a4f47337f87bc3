// The sounds the player view's frame drives, until the sound engine's
// managed sounds are reached by the view:
// - PLP_Sound_StandIn: one sound handle (the geiger ticks, the managed
//   overlay sounds): it plays, fades, pauses and keeps its volume, making no
//   sound.
// Main thread only.
#pragma once

#include "QC_Types.h"

class PLP_Sound_StandIn
{
public:
	// aFadeIn: seconds of fade-in (0: none).
	void Play(f32 aFadeIn)
	{
		myPlayingFlag = true;
		myFadingOutFlag = false;
		myLastFadeIn = aFadeIn;
		++myPlays;
	}
	void Stop()
	{
		myPlayingFlag = false;
		myFadingOutFlag = false;
	}
	// Fades out over aSeconds from aStartTime.
	void FadeOut(f32 /*aStartTime*/, f32 /*aSeconds*/) { myFadingOutFlag = true; }
	void Pause() { myPausedFlag = true; }
	void Resume() { myPausedFlag = false; }
	void SetVolume(f32 aVolume) { myVolume = aVolume; }

	bool IsPlaying() const { return myPlayingFlag; }
	bool IsFadingOut() const { return myFadingOutFlag; }
	bool IsPaused() const { return myPausedFlag; }
	f32 GetVolume() const { return myVolume; }
	u32 GetPlays() const { return myPlays; }
	f32 GetLastFadeIn() const { return myLastFadeIn; }

private:
	bool myPlayingFlag = false;
	bool myFadingOutFlag = false;
	bool myPausedFlag = false;
	f32 myVolume = 1.0f;
	f32 myLastFadeIn = 0.0f;
	u32 myPlays = 0;
};
