// PLP_SoundTrack_StandIn: the music track player until the player-side game
// view exists. It plays nothing; it keeps the name of the track it was
// asked to start ("nomusic" and the empty name mean silence) and logs
// "Starting track '%s'" as the player does.
//
// Threads: the main thread.
#pragma once

#include "QC_Debug.h"

#include <string>

class PLP_SoundTrack_StandIn
{
public:
	void SetTrack(const char* aName)
	{
		myTrack = aName ? aName : "";
		if (myTrack == "nomusic")
			myTrack.clear();
		QC_LOG("Starting track '%s'", myTrack.c_str());
	}
	bool IsPlaying() const { return !myTrack.empty(); }
	void StopSound() {}
	void FadeOut(f32 /*aSeconds*/) {}
	// Fades out and clears the track state.
	void Stop() { myTrack.clear(); }
	// The frame's update; false fails the frame.
	bool Update() { return true; }

	std::string myTrack;
};
