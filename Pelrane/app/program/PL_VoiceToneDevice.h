// PL_VoiceToneDevice: the voice audio device of the program's voice checks
// (options "voicetone <Hz>" and "voicelog <file>"): in place of the
// microphone it records, while input is enabled, a steady sine of the given
// frequency, 16 samples per millisecond of the network clock; in place of
// the speakers it writes the voice it is given to the file as raw 16-bit
// mono samples at 16000 Hz (no file: the voice is dropped). The sound
// engine's output is not used.
//
// Threads: the voice client's thread only (the device interface's rule).
#pragma once

#include "QVoip_AudioDevice.h"

#include <cstdio>

class PL_VoiceToneDevice final : public QVoip_AudioDevice
{
public:
	enum : s32
	{
		RATE = 16000,
		AMPLITUDE = 8000,
	};

	// aPlaybackFile: where the played voice goes (null or empty: nowhere).
	PL_VoiceToneDevice(f32 aFrequency, const char* aPlaybackFile);
	~PL_VoiceToneDevice() override;
	PL_VoiceToneDevice(const PL_VoiceToneDevice&) = delete;
	PL_VoiceToneDevice& operator=(const PL_VoiceToneDevice&) = delete;

	bool Update() override { return true; }
	bool WritePlayback(PlaybackRecord* aRecord) override;
	bool FetchRecordedData(CaptureRecord& aRecord) override;
	bool SetInputEnabled(bool anEnabledFlag) override;

	bool HasPlaybackFile() const { return myPlaybackFile != nullptr; }

private:
	f32 myFrequency;
	FILE* myPlaybackFile = nullptr;
	// Samples of the sine recorded so far (their index is the phase), and
	// the clock's sample count they reach.
	u64 myRecordedCount = 0;
	u64 myRecordedUpTo = 0;
	bool myStartedFlag = false;
	bool myInputFlag = false;
};
