// QS2_MilesEngine: the one implementation of QS2_Engine, over the sound layer
// of platform/sound (OpenAL Soft's loopback device, 44100 Hz 16-bit stereo).
// It reads every file through the engine's own file callbacks (so packed
// archives are read like loose files), starts and releases the voices of
// instance channels, limits simultaneous positional channels per budget
// group and implements the engine's operations.
#pragma once

#include "QS2_Engine.h"

#include <vector>

class Ice;
class QS2_AudioDevice;
class QS2_PostmixProcess;

class QS2_MilesEngine : public QS2_Engine
{
public:
	enum : s32
	{
		MIXER_CHANNELS = 256,
	};

	// Creates and initialises the engine and makes it the global one; false
	// (nothing left) on failure.
	static bool Create(const char* aRedistDirectory, s32 aQuality, const Ice* aSettings);
	bool Init(const char* aRedistDirectory, s32 aQuality, const Ice* aSettings);
	void SetQuality(s32 aQuality);
	void PlaySample(QS2_SoundInstance* anInstance, s32 aChannel);

	QS2_SoundInstance* CreateInstance(QS2_Sound* aSound) override;
	void Unmute() override { myMasterVolume = 1.0f; }
	void Mute() override { myMasterVolume = 0.0f; }
	void DestroyInstance(QS2_SoundInstance* anInstance) override;
	void PauseAll() override;
	void ResumeAll() override;
	u32 DecodeToPcm(u8** aBufferOut, QS2_File* aFile) override;
	u32 GetTimeMs() override;
	~QS2_MilesEngine() override;
	void PlayChannels(QS2_SoundInstance* anInstance) override;
	void StopChannels(QS2_SoundInstance* anInstance) override;
	void PauseInstance(QS2_SoundInstance* anInstance, bool aPauseFlag) override;
	f32 GetPosition(QS2_SoundInstance* anInstance) override;
	void SetPosition(QS2_SoundInstance* anInstance, f32 aSeconds) override;
	void UpdateInstances(QC_GrowingArray<QS2_SoundInstance*>& aList) override;
	void ReleaseDecodedBuffer(u32 aBuffer) override;

	// The file callbacks of the back end (under the back-end file lock).
	static u32 MilesFileOpenCallback(const char* aName, u32* aHandleOut);
	static void MilesFileCloseCallback(u32 aHandle);
	static s32 MilesFileSeekCallback(u32 aHandle, s32 anOffset, u32 anOrigin);
	static u32 MilesFileReadCallback(u32 aHandle, void* aBuffer, u32 aCount);

	// Renders aFrameCount frames of the mix now (engines made with
	// ourRenderOnDemandFlag: tests and benchmarks drive the mixer).
	void RenderBlock(u32 aFrameCount);
	QS2_AudioDevice* GetDevice() { return myDevice; }
	// The post-mix taps installed at the driver's processor stage 3, each
	// given every block in the order they were added; called by
	// QS2_PostmixProcess. Removing waits out a block being handed out.
	void AddPostmixStage(QS2_PostmixProcess* aTap);
	void RemovePostmixStage(QS2_PostmixProcess* aTap);

	// Set before Create: no mixer thread and no output; the mix is rendered
	// only by RenderBlock.
	static bool ourRenderOnDemandFlag;

	s32 myMixerChannels;
	f32 myMasterVolume;
	s32 myPreferenceQuality;

private:
	QS2_MilesEngine();
	bool PrivAdmit(QS2_SoundInstance* anInstance, s32 aChannel);
	void PrivLeaveBudget(QS2_SoundInstance* anInstance, s32 aChannel);
	void PrivReleaseHandle(QS2_SoundInstance* anInstance, s32 aChannel);
	void PrivChannelUpdate(QS2_SoundInstance* anInstance, s32 aChannel);
	f32 PrivSquaredDistance(const QS2_SoundInstance* anInstance) const;
	static void PrivPostmixHook(void* aUser, s16* aFrames, u32 aFrameCount);

	QS2_AudioDevice* myDevice;
	std::vector<QS2_PostmixProcess*> myPostmixStages;
	// The block each of several taps is given (under the device lock).
	std::vector<s16> myPostmixCopy;
};
