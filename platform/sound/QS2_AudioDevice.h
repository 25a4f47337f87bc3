// QS2_AudioDevice: the sound engine's output, OpenAL Soft rendered through its
// loopback device (ALC_SOFT_loopback) at 44100 Hz stereo.
//
// Blocks of the mix are rendered either by a mixer thread of our own, which
// plays them through SDL2 audio (or, when SDL has no audio device, paces
// itself by the clock and plays nothing), or on demand by RenderBlock (tests
// and benchmarks: nothing runs by itself, so a test decides when time
// passes). Each rendered block goes to the post-mix hook as signed 16-bit
// interleaved stereo frames before it is played.
//
// Voices are the engine's playback handles (at most MAX_VOICES): a voice
// plays either a decoded buffer (a sample) or a stream decoded block by block
// in front of each render. A mono voice is panned by placing its source on
// the unit circle around the listener (pan −1 left, +1 right: ±90°); a
// stereo voice plays its channels straight to the outputs. A voice's end is
// found by polling its source (VoiceEnded).
//
// Threads: every operation takes the device lock, which the render holds too,
// so voices may be driven from the main thread while the mixer renders.
#pragma once

#include "QC_Types.h"
#include "QT_Mutex.h"

struct QS2_FileCallbacks;
struct QS2_Voice;
class QS2_MixerThread;

class QS2_AudioDevice
{
public:
	enum : u32
	{
		RATE = 44100,
		MAX_VOICES = 256,
		BLOCK_FRAMES = 1024,
	};
	// Called with each block, on the rendering thread, under the device lock.
	typedef void (*PostmixHook)(void* aUser, s16* aFrames, u32 aFrameCount);

	QS2_AudioDevice();
	~QS2_AudioDevice();
	QS2_AudioDevice(const QS2_AudioDevice&) = delete;
	QS2_AudioDevice& operator=(const QS2_AudioDevice&) = delete;

	// Opens the loopback device; without aRenderOnDemandFlag also the output
	// and the mixer thread (whose processors aAffinityMask picks when it is
	// not 0). False (logged) when OpenAL has no loopback device.
	[[nodiscard]] bool Open(bool aRenderOnDemandFlag, u64 anAffinityMask);
	void Close();
	bool IsOpen() const { return myDevice != nullptr; }
	// True when blocks reach an SDL audio device.
	bool HasOutput() const { return myOutputDevice != 0; }

	// Renders aFrameCount frames (any count) into the hook, in blocks of at
	// most BLOCK_FRAMES as the mixer thread does.
	void RenderBlock(u32 aFrameCount);
	void SetPostmixHook(PostmixHook aHook, void* aUser);

	// A buffer of interleaved 16-bit frames (1 or 2 channels): its id, 0 on
	// failure.
	u32 CreateBuffer(const s16* aFrames, u32 aFrameCount, u32 aChannels, u32 aRate);
	void DeleteBuffer(u32 aBuffer);

	// A free voice, or -1 when all are in use.
	s32 AllocateVoice();
	void ReleaseVoice(s32 aVoice);
	// A sample: plays aBuffer aLoopCount times (0 for ever).
	bool SetVoiceBuffer(s32 aVoice, u32 aBuffer, u32 aChannels, u32 aRate, u32 aLoopCount);
	// A stream of a file read through the callbacks (kept by pointer).
	bool SetVoiceStream(s32 aVoice, const QS2_FileCallbacks* aCallbacks, const char* aName, u32 aLoopCount);
	u32 GetVoiceNativeRate(s32 aVoice) const;
	// Volume 0..1 and pan 0 (left) .. 1 (right).
	void SetVoiceVolumePan(s32 aVoice, f32 aVolume, f32 aPan);
	void SetVoiceRate(s32 aVoice, u32 aRate);
	void StartVoice(s32 aVoice);
	void PauseVoice(s32 aVoice, bool aPauseFlag);
	void SetVoicePositionMs(s32 aVoice, u32 aMilliseconds);
	u32 GetVoicePositionMs(s32 aVoice) const;
	// True once a started voice has played all its loops.
	bool VoiceEnded(s32 aVoice);
	// A voice its owner feeds: two buffers of 16-bit mono at aRate loaded in
	// turn (a double-buffered sample). GetFreeFeedBuffer gives a buffer
	// (0 or 1) that may be loaded now, -1 while both wait to play;
	// LoadFeedBuffer queues the frames behind the other buffer, and a
	// started voice that ran dry plays on.
	bool SetVoiceFeed(s32 aVoice, u32 aRate);
	s32 GetFreeFeedBuffer(s32 aVoice);
	bool LoadFeedBuffer(s32 aVoice, s32 aBuffer, const s16* aFrames, u32 aFrameCount);
	u32 GetVoicesInUse() const { return myVoicesInUse; }

	// Milliseconds of a monotonic clock.
	static u32 GetTimeMs();

private:
	friend class QS2_MixerThread;
	void PrivRenderLocked(u32 aFrameCount);
	void PrivRefillStream(QS2_Voice& aVoice);
	void PrivUnqueueProcessed(QS2_Voice& aVoice);
	void PrivResetVoice(QS2_Voice& aVoice);
	bool PrivValid(s32 aVoice) const;

	mutable QT_Mutex myLock;
	void* myDevice;
	void* myContext;
	QS2_Voice* myVoices;
	u32 myVoicesInUse;
	f32* myFloatBlock;
	s16* myShortBlock;
	u32 myBlockCapacity;
	PostmixHook myHook;
	void* myHookUser;
	u32 myOutputDevice;
	QS2_MixerThread* myThread;
};
