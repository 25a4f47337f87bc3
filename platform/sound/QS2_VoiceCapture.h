// QS2_VoiceCapture: the microphone, through OpenAL Soft's default capture
// device, as 16-bit mono at a rate its owner picks (the voice chat records at
// 16000 Hz). While capturing, a thread of its own collects what the device
// recorded every 10 ms and hands it to the owner's callback, on that thread.
//
// A machine without a capture device has no microphone: Open fails, unless
// the process asked for a silent one (SetSilentWhenMissing, set by a
// headless run, which plays its sound through no output either): then the
// thread hands the owner silence at the rate asked, paced by the monotonic
// clock as a device would record it.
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
	bool IsOpen() const { return myDevice != nullptr || mySilentFlag; }
	// True when Open found no device and records silence.
	bool IsSilent() const { return mySilentFlag; }
	// Before Open: a missing device gives a silent microphone instead of a
	// failure. Off by default.
	static void SetSilentWhenMissing(bool aSilentFlag);
	// Starts or stops recording; false when not open.
	bool SetCapturing(bool aCapturingFlag);

private:
	friend class QS2_VoiceCaptureThread;
	// One collection: what the device holds goes to the callback.
	void PrivCollect();

	// The silent microphone's share of one collection: the samples its
	// clock says were recorded since the last one.
	u32 PrivSilentSamplesDue();

	void* myDevice = nullptr;
	bool mySilentFlag = false;
	u32 myRate = 0;
	// The silent microphone's clock: nanoseconds of the monotonic clock at
	// the last collection.
	std::atomic<s64> mySilentClockNs{0};
	Callback myCallback = nullptr;
	void* myUser = nullptr;
	QS2_VoiceCaptureThread* myThread = nullptr;
	std::atomic<bool> myCapturingFlag{false};
};
