// QVoip_AudioDevice: what the voice client records the microphone from and
// plays the received voice mix through, as 16000 Hz 16-bit mono.
//
// The program has one device; its owner keeps it alive while a voice
// client uses it. Update, WritePlayback and FetchRecordedData are called on
// the voice client's thread only; a capture callback of an implementation
// may run on another thread and shares only the capture ring with
// FetchRecordedData.
#pragma once

#include "QC_Types.h"

class QVoip_AudioDevice
{
public:
	struct PlaybackRecord
	{
		const s16* mySamples = nullptr;
		s32 myByteCount = 0;
		// Filled in: the bytes the device took.
		s32 myBytesWritten = 0;
	};

	struct CaptureRecord
	{
		s16* myDestination = nullptr;
		s32 myCapacity = 0;
		// Filled in: the bytes copied.
		s32 myBytesFetched = 0;
	};

	virtual ~QVoip_AudioDevice() {}
	// Pumps queued playback to the output; false on a device failure.
	[[nodiscard]] virtual bool Update() = 0;
	// Queues samples for playback; null marks the end of a talk (the mix
	// fell silent). False on a device failure.
	[[nodiscard]] virtual bool WritePlayback(PlaybackRecord* aRecord) = 0;
	// Copies recorded samples, oldest first, and drops them from the device.
	[[nodiscard]] virtual bool FetchRecordedData(CaptureRecord& aRecord) = 0;
	// Switches recording on or off; whether that took effect.
	virtual bool SetInputEnabled(bool anEnabledFlag) = 0;
};
