// PLP_VoiceChat_StandIn: the voice chat holder of a match until the
// player-side game view exists. The play mode that embeds one publishes it
// as the current voice chat (GetCurrent) while a sound engine exists; the
// sound set-up sets its volumes and activation threshold, which it keeps
// (nothing is recorded or played).
//
// Threads: the main thread.
#pragma once

#include "QC_Types.h"

class PLP_VoiceChat_StandIn
{
public:
	// The published voice chat, or null.
	static PLP_VoiceChat_StandIn* GetCurrent() { return ourCurrent; }
	static void SetCurrent(PLP_VoiceChat_StandIn* aVoiceChat) { ourCurrent = aVoiceChat; }

	void SetInputVolume(f32 aVolume) { myInputVolume = aVolume; }
	void SetOutputVolume(f32 aVolume) { myOutputVolume = aVolume; }
	void SetActivationThreshold(s32 aPeak) { myActivationThreshold = aPeak; }
	f32 GetInputVolume() const { return myInputVolume; }
	f32 GetOutputVolume() const { return myOutputVolume; }
	s32 GetActivationThreshold() const { return myActivationThreshold; }

private:
	static inline PLP_VoiceChat_StandIn* ourCurrent = nullptr;
	f32 myInputVolume = 1.0f;
	f32 myOutputVolume = 1.0f;
	s32 myActivationThreshold = 0;
};
