// QVoip_AudioDeviceMiles: the voice audio device on the sound engine's
// output (QS2_AudioDevice, not owned) and the microphone (QS2_VoiceCapture).
//
// Playback: received voice is copied into a ring of 8 buffers of
// PLAYBACK_BUFFER_BYTES; Update hands each full one (and, after the end of a
// talk, a partly filled one) to one of the two buffers of a fed voice at
// 16000 Hz, and closes the gap between the sender's and the sound card's
// clocks by playing at 17600 Hz (pitch 1.1) while more than 1.6 buffers are
// queued, back at 16000 Hz (pitch 1.0) below 0.3 of a buffer.
//
// Capture: the capture thread's callback (OnCapture) writes a 32768-byte
// ring and its write counter; FetchRecordedData, on the voice client's
// thread, reads it and advances the read counter. The counters are
// free-running; a write publishes with release and a read observes with
// acquire, so each side sees the other's bytes complete.
//
// Update, WritePlayback and FetchRecordedData run on the voice client's
// thread; OnCapture on the capture thread; GetInputLevel on any thread.
#pragma once

#include "QVoip_AudioDevice.h"

#include <atomic>

class QS2_AudioDevice;
class QS2_VoiceCapture;

class QVoip_AudioDeviceMiles : public QVoip_AudioDevice
{
public:
	enum : s32
	{
		NUM_PLAYBACK_BUFFERS = 8,
		PLAYBACK_BUFFER_BYTES = 2048,
		CAPTURE_RING_BYTES = 32768,
		RATE = 16000,
		FAST_RATE = 17600,
	};

	QVoip_AudioDeviceMiles() = default;
	~QVoip_AudioDeviceMiles() override;
	QVoip_AudioDeviceMiles(const QVoip_AudioDeviceMiles&) = delete;
	QVoip_AudioDeviceMiles& operator=(const QVoip_AudioDeviceMiles&) = delete;

	// Opens the microphone at 16000 Hz (": myInputStream == NULL" when there
	// is none), enables it, then SetupPlayback.
	[[nodiscard]] bool Setup(QS2_AudioDevice* anOutput);
	// Playback only: a fed voice on anOutput and the buffers (false, logged
	// ": myOutputStream == NULL", when no voice is free).
	[[nodiscard]] bool SetupPlayback(QS2_AudioDevice* anOutput);

	bool Update() override;
	bool WritePlayback(PlaybackRecord* aRecord) override;
	bool FetchRecordedData(CaptureRecord& aRecord) override;
	bool SetInputEnabled(bool anEnabledFlag) override;

	// The capture callback (any thread but the reader's).
	static void OnCapture(void* aDevice, const s16* someSamples, u32 aByteCount);
	void UpdateInputLevel(s32 aPeak);
	// The microphone's level, 0..1.
	f32 GetInputLevel() const { return f32(myInputLevel.load(std::memory_order_relaxed)) / 32768.0f; }
	s32 GetPlaybackRate() const { return myPlaybackRate; }
	// Bytes waiting in the 8 playback buffers.
	s32 GetQueuedBytes() const;

	// Whether the system's recording source is the microphone. There is no
	// such mixer setting to ask here: the answer is unknown, false.
	static bool IsMicrophoneRecordingSource(bool& anIsMicrophoneOut);

private:
	void PrivCapture(const s16* someSamples, u32 aByteCount);

	u32 mySetupTime = 0;
	QS2_AudioDevice* myOutput = nullptr;
	s32 myVoice = -1;
	QS2_VoiceCapture* myInput = nullptr;
	s32 myReadIndex = 0;
	s32 myWriteIndex = 0;
	u8 myBuffers[NUM_PLAYBACK_BUFFERS][PLAYBACK_BUFFER_BYTES];
	s32 myFills[NUM_PLAYBACK_BUFFERS] = {};
	s32 myPlaybackRate = RATE;
	bool myStartedFlag = false;
	bool myEndOfTalkFlag = false;
	bool myInputEnabledFlag = false;
	u8 myCaptureRing[CAPTURE_RING_BYTES];
	std::atomic<u32> myCaptureRead{0};
	std::atomic<u32> myCaptureWrite{0};
	std::atomic<s32> myInputLevel{0};
};
