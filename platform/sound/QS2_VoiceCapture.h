// QS2_VoiceCapture: the microphone, through OpenAL Soft's default capture
// device, as 16-bit mono at a rate its owner picks (the voice chat records at
// 16000 Hz). While capturing, a thread of its own collects what the device
// recorded every 10 ms and hands it to the owner's callback, on that thread.
//
// Open and Close on the owner's thread; SetCapturing from any thread.
#pragma once

#include "QC_Types.h"

#include <atomic>

class QS2_VoiceCaptureThread;

class QS2_VoiceCapture
{
public:
	// Called on the capture thread with the samples recorded since the last
	// call (aByteCount bytes).
	typedef void (*Callback)(void* aUser, const s16* someSamples, u32 aByteCount);

	QS2_VoiceCapture() = default;
	~QS2_VoiceCapture();
	QS2_VoiceCapture(const QS2_VoiceCapture&) = delete;
	QS2_VoiceCapture& operator=(const QS2_VoiceCapture&) = delete;

	// False, logged, when there is no capture device or no thread.
	[[nodiscard]] bool Open(u32 aRate, Callback aCallback, void* aUser);
	void Close();
	bool IsOpen() const { return myDevice != nullptr; }
	// Starts or stops recording; false when not open.
	bool SetCapturing(bool aCapturingFlag);

private:
	friend class QS2_VoiceCaptureThread;
	// One collection: what the device holds goes to the callback.
	void PrivCollect();

	void* myDevice = nullptr;
	Callback myCallback = nullptr;
	void* myUser = nullptr;
	QS2_VoiceCaptureThread* myThread = nullptr;
	std::atomic<bool> myCapturingFlag{false};
};
