// The sounds and the mood the player view's frame drives, until the sound
// engine's managed sounds, the war filter and the mood manager's frames are
// reached by the view:
// - PLP_Sound_StandIn: one sound handle (the geiger ticks, the managed
//   overlay sounds): it plays, fades, pauses and keeps its volume, making no
//   sound;
// - TV3D_MoodFrames_StandIn: the mood manager's frames as the destruction
//   mood sets them (frame count, current and previous frame, hold flag,
//   blend, transition value and start).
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

class TV3D_MoodFrames_StandIn
{
public:
	explicit TV3D_MoodFrames_StandIn(s32 aFrameCount)
		: myFrameCount(aFrameCount)
	{
	}
	// Not held and the index below the count: stores the transition value,
	// blend 0 and the start time, and switches to the frame when it differs
	// (the current becomes the previous).
	void SetFrame(s32 aFrame, f32 aTransitionValue, f32 aNow)
	{
		if (myHeldFlag || aFrame < 0 || aFrame >= myFrameCount)
			return;
		myTransitionValue = aTransitionValue;
		myBlend = 0.0f;
		myTransitionStart = aNow;
		if (aFrame != myCurrentFrame)
		{
			myPreviousFrame = myCurrentFrame;
			myCurrentFrame = aFrame;
		}
	}

	s32 myFrameCount;
	s32 myCurrentFrame = 0;
	s32 myPreviousFrame = 0;
	bool myHeldFlag = false;
	f32 myBlend = 0.0f;
	f32 myTransitionValue = -1.0f;
	f32 myTransitionStart = 0.0f;
};
